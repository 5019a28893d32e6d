#include "graphics/CutGrid.h"

#include <math.h>
#include <string.h>

#include "support/Alloc.h"

namespace {

// Up to 64 by 64 cells, about one per cut; a cut that would be listed in more cells than this
// goes to the list every lookup reads.
const int32 kMaxCellsPerAxis = 64;
const int32 kMaxCellsPerCut = 64;
// Cuts tried one by one before a lookup goes through the cells; no cells for this many or fewer.
const int32 kProbeCount = 8;

// The cell holding a position measured in cells. Clamped before the conversion: NaN, the
// infinities and far positions land on an edge cell.
int32
cell_index(double position, int32 cells)
{
	if (!(position > 0))
		return 0;
	if (position >= cells)
		return cells - 1;
	return (int32)position;
}

}

YolCutGrid::YolCutGrid(const YRect *cuts, int32 count)
	:
	fCuts(cuts),
	fCount(count < 0 ? 0 : count),
	fColumns(1),
	fRows(1),
	fCellWidth(1),
	fCellHeight(1),
	fCellStart(NULL),
	fEntries(NULL),
	fWide(NULL),
	fWideCount(0)
{
}

YolCutGrid::~YolCutGrid()
{
	yol_free(fCellStart);
	yol_free(fEntries);
	yol_free(fWide);
}

int32
YolCutGrid::Column(float x) const
{
	return cell_index(((double)x - fFrame.left) / fCellWidth, fColumns);
}

int32
YolCutGrid::Row(float y) const
{
	return cell_index(((double)y - fFrame.top) / fCellHeight, fRows);
}

bool
YolCutGrid::Build()
{
	int32 valid = 0;
	for (int32 i = 0; i < fCount; i++) {
		if (fCuts[i].IsValid()) {
			yol_grow_frame(fFrame, fCuts[i]);
			valid++;
		}
	}
	// So few cuts are all tried in turn.
	if (fCount <= kProbeCount)
		return true;

	// A frame without a finite, positive extent on an axis gets one cell on that axis.
	int32 side = 1;
	while (side < kMaxCellsPerAxis && side * side < valid)
		side++;
	double width = (double)fFrame.right - fFrame.left;
	double height = (double)fFrame.bottom - fFrame.top;
	if (valid > 0 && isfinite(width) && width > 0) {
		fColumns = side;
		fCellWidth = width / side;
	}
	if (valid > 0 && isfinite(height) && height > 0) {
		fRows = side;
		fCellHeight = height / side;
	}

	// Two passes over the cuts: count each cell's entries, then fill them in sequence order.
	int32 cells = fColumns * fRows;
	fCellStart = (int32 *)yol_malloc((size_t)(cells + 1) * sizeof(int32));
	if (fCellStart == NULL)
		return false;
	memset(fCellStart, 0, (size_t)(cells + 1) * sizeof(int32));
	int64 entries = 0;
	for (int pass = 0; pass < 2; pass++) {
		for (int32 i = 0; i < fCount; i++) {
			const YRect &cut = fCuts[i];
			if (!cut.IsValid())
				continue;
			int32 c0 = Column(cut.left), c1 = Column(cut.right);
			int32 r0 = Row(cut.top), r1 = Row(cut.bottom);
			int64 spanned = (int64)(c1 - c0 + 1) * (r1 - r0 + 1);
			if (spanned > kMaxCellsPerCut) {
				if (pass == 1)
					fWide[fWideCount++] = i;
				else
					fWideCount++;
				continue;
			}
			for (int32 r = r0; r <= r1; r++) {
				for (int32 c = c0; c <= c1; c++) {
					int32 cell = r * fColumns + c;
					if (pass == 1)
						fEntries[fCellStart[cell + 1]++] = i;
					else
						fCellStart[cell + 1]++;
				}
			}
			if (pass == 0)
				entries += spanned;
		}
		if (pass == 0) {
			// Offsets: cell k's entries start at fCellStart[k]; the fill pass counts them up
			// again from there, ending at the next cell's start.
			for (int32 k = 0; k < cells; k++)
				fCellStart[k + 1] += fCellStart[k];
			for (int32 k = cells; k > 0; k--)
				fCellStart[k] = fCellStart[k - 1];
			fCellStart[0] = 0;
			fEntries = (int32 *)yol_malloc((size_t)(entries > 0 ? entries : 1) * sizeof(int32));
			fWide = (int32 *)yol_malloc((size_t)(fWideCount > 0 ? fWideCount : 1)
				* sizeof(int32));
			if (fEntries == NULL || fWide == NULL)
				return false;
			fWideCount = 0;
		}
	}
	return true;
}

int32
YolCutGrid::CellSpan(const YRect &rect) const
{
	if (!fFrame.IsValid() || !yol_rects_meet(rect, fFrame))
		return 0;
	if (fCellStart == NULL)
		return 1;
	int32 c0 = Column(rect.left < fFrame.left ? fFrame.left : rect.left);
	int32 c1 = Column(rect.right > fFrame.right ? fFrame.right : rect.right);
	int32 r0 = Row(rect.top < fFrame.top ? fFrame.top : rect.top);
	int32 r1 = Row(rect.bottom > fFrame.bottom ? fFrame.bottom : rect.bottom);
	return (c1 - c0 + 1) * (r1 - r0 + 1);
}

int32
YolCutGrid::FirstIn(const int32 *indexes, int32 count, const YRect &rect, int32 from,
	int32 limit) const
{
	// The run is sorted: skip to from, by bisection when the run is long, then test in order.
	int32 low = 0;
	int32 high = count;
	while (high - low > 8) {
		int32 middle = low + (high - low) / 2;
		if (indexes[middle] < from)
			low = middle + 1;
		else
			high = middle;
	}
	while (low < count && indexes[low] < from)
		low++;
	for (int32 k = low; k < count && indexes[k] < limit; k++) {
		if (yol_rects_meet(rect, fCuts[indexes[k]]))
			return indexes[k];
	}
	return limit;
}

int32
YolCutGrid::FirstMeeting(const YRect &rect, int32 from) const
{
	if (from >= fCount || !fFrame.IsValid() || !yol_rects_meet(rect, fFrame))
		return fCount;
	// Every point the rectangle shares with a cut lies in the frame, so the cells of the clipped
	// rectangle hold every cut that can meet it.
	int32 c0 = Column(rect.left < fFrame.left ? fFrame.left : rect.left);
	int32 c1 = Column(rect.right > fFrame.right ? fFrame.right : rect.right);
	int32 r0 = Row(rect.top < fFrame.top ? fFrame.top : rect.top);
	int32 r1 = Row(rect.bottom > fFrame.bottom ? fFrame.bottom : rect.bottom);
	// A large rectangle usually meets one of the next few cuts: trying them costs less than
	// reading its many cells.
	int32 probe = (c1 - c0 + 1) * (r1 - r0 + 1) * 2;
	if (probe < kProbeCount)
		probe = kProbeCount;
	int32 probeEnd = fCount - from > probe ? from + probe : fCount;
	for (int32 k = from; k < probeEnd; k++) {
		if (fCuts[k].IsValid() && yol_rects_meet(rect, fCuts[k]))
			return k;
	}
	from = probeEnd;
	if (from == fCount)
		return fCount;
	int32 best = FirstIn(fWide, fWideCount, rect, from, fCount);
	for (int32 r = r0; r <= r1; r++) {
		for (int32 c = c0; c <= c1; c++) {
			int32 cell = r * fColumns + c;
			const int32 *run = fEntries + fCellStart[cell];
			best = FirstIn(run, fCellStart[cell + 1] - fCellStart[cell], rect, from, best);
		}
	}
	return best;
}
