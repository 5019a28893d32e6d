#include "graphics/CutGrid.h"

#include <math.h>
#include <string.h>

#include <algorithm>

#include "support/Alloc.h"

namespace {

// Up to 64 by 64 cells, about one per rectangle; one that would be listed in more cells than this
// goes to the list every lookup reads.
const int32 kMaxCellsPerAxis = 64;
const int32 kMaxCellsPerCut = 64;
// No cells for this many rectangles or fewer: they are all tried in turn.
const int32 kLinearCount = 8;

// The cell holding a position measured in cells. Clamped before the conversion: NaN, the
// infinities and far positions land on an edge cell.
inline int32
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
	fColumnScale(0),
	fRowScale(0),
	fCellStart(NULL),
	fEntries(NULL),
	fFirstCell(NULL),
	fWide(NULL),
	fWideCount(0)
{
}

YolCutGrid::~YolCutGrid()
{
	// A grid of few rectangles allocates nothing.
	if (fCellStart == NULL && fFirstCell == NULL)
		return;
	yol_free(fCellStart);
	yol_free(fEntries);
	yol_free(fFirstCell);
	yol_free(fWide);
}

inline int32
YolCutGrid::Column(float x) const
{
	return cell_index(((double)x - fFrame.left) * fColumnScale, fColumns);
}

inline int32
YolCutGrid::Row(float y) const
{
	return cell_index(((double)y - fFrame.top) * fRowScale, fRows);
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
	if (fCount <= kLinearCount)
		return true;

	// A frame without a finite, positive extent on an axis gets one cell on that axis.
	int32 side = 1;
	while (side < kMaxCellsPerAxis && side * side < valid)
		side++;
	double width = (double)fFrame.right - fFrame.left;
	double height = (double)fFrame.bottom - fFrame.top;
	if (valid > 0 && isfinite(width) && width > 0) {
		fColumns = side;
		fColumnScale = side / width;
	}
	if (valid > 0 && isfinite(height) && height > 0) {
		fRows = side;
		fRowScale = side / height;
	}

	// Two passes over the rectangles: count each cell's entries, then fill them in sequence
	// order. The first pass keeps each rectangle's cell span (as its first cell and its last
	// cell, or -1 for an invalid or wide one) for the second.
	int32 cells = fColumns * fRows;
	fCellStart = (int32 *)yol_malloc((size_t)(cells + 1) * sizeof(int32));
	fFirstCell = (int32 *)yol_malloc((size_t)fCount * 2 * sizeof(int32));
	if (fCellStart == NULL || fFirstCell == NULL)
		return false;
	int32 *lastCell = fFirstCell + fCount;
	memset(fCellStart, 0, (size_t)(cells + 1) * sizeof(int32));
	int64 entries = 0;
	for (int32 i = 0; i < fCount; i++) {
		const YRect &cut = fCuts[i];
		if (!cut.IsValid()) {
			fFirstCell[i] = -1;
			lastCell[i] = -1;
			continue;
		}
		int32 c0 = Column(cut.left), c1 = Column(cut.right);
		int32 r0 = Row(cut.top), r1 = Row(cut.bottom);
		fFirstCell[i] = r0 << 16 | c0;
		lastCell[i] = r1 << 16 | c1;
		int64 spanned = (int64)(c1 - c0 + 1) * (r1 - r0 + 1);
		if (spanned > kMaxCellsPerCut) {
			lastCell[i] = -1;
			fWideCount++;
			continue;
		}
		for (int32 r = r0; r <= r1; r++) {
			for (int32 c = c0; c <= c1; c++)
				fCellStart[r * fColumns + c + 1]++;
		}
		entries += spanned;
	}
	// Offsets: cell k's entries start at fCellStart[k]; the fill pass counts them up again from
	// there, ending at the next cell's start.
	for (int32 k = 0; k < cells; k++)
		fCellStart[k + 1] += fCellStart[k];
	for (int32 k = cells; k > 0; k--)
		fCellStart[k] = fCellStart[k - 1];
	fCellStart[0] = 0;
	fEntries = (int32 *)yol_malloc((size_t)(entries > 0 ? entries : 1) * sizeof(int32));
	fWide = (int32 *)yol_malloc((size_t)(fWideCount > 0 ? fWideCount : 1) * sizeof(int32));
	if (fEntries == NULL || fWide == NULL)
		return false;
	fWideCount = 0;
	for (int32 i = 0; i < fCount; i++) {
		if (fFirstCell[i] < 0)
			continue;
		if (lastCell[i] < 0) {
			fWide[fWideCount++] = i;
			continue;
		}
		int32 r0 = fFirstCell[i] >> 16, c0 = fFirstCell[i] & 0xffff;
		int32 r1 = lastCell[i] >> 16, c1 = lastCell[i] & 0xffff;
		for (int32 r = r0; r <= r1; r++) {
			for (int32 c = c0; c <= c1; c++) {
				int32 cell = r * fColumns + c;
				fEntries[fCellStart[cell + 1]++] = i;
			}
		}
	}
	return true;
}

bool
YolCutGrid::Gather(const YRect &rect, int32 limit, YolBuffer<int32> &out, bool *contained) const
{
	out.Clear();
	if (contained != NULL)
		*contained = false;
	if (limit > fCount)
		limit = fCount;
	if (!fFrame.IsValid() || !yol_rects_meet(rect, fFrame))
		return true;
	if (fCellStart == NULL) {
		for (int32 k = 0; k < limit; k++) {
			if (fCuts[k].IsValid() && yol_rects_meet(rect, fCuts[k]) && !out.Append(k))
				return false;
		}
		return true;
	}
	const YolMeetProbe probe(rect);
	for (int32 k = 0; k < fWideCount && fWide[k] < limit; k++) {
		const YRect &cut = fCuts[fWide[k]];
		if (!probe.Meets(cut))
			continue;
		if (contained != NULL && yol_rect_contains(cut, rect)) {
			*contained = true;
			return true;
		}
		if (!out.Append(fWide[k]))
			return false;
	}
	// Every point the rectangle shares with a cut lies in the frame, so the cells of the clipped
	// rectangle hold every cut that can meet it. A cut listed in several of them is taken in the
	// first cell it shares with the rectangle alone.
	int32 c0 = Column(rect.left < fFrame.left ? fFrame.left : rect.left);
	int32 c1 = Column(rect.right > fFrame.right ? fFrame.right : rect.right);
	int32 r0 = Row(rect.top < fFrame.top ? fFrame.top : rect.top);
	int32 r1 = Row(rect.bottom > fFrame.bottom ? fFrame.bottom : rect.bottom);
	for (int32 r = r0; r <= r1; r++) {
		for (int32 c = c0; c <= c1; c++) {
			int32 cell = r * fColumns + c;
			for (int32 e = fCellStart[cell]; e < fCellStart[cell + 1]; e++) {
				int32 k = fEntries[e];
				if (k >= limit)
					break;
				if (!probe.Meets(fCuts[k]))
					continue;
				if (contained != NULL && yol_rect_contains(fCuts[k], rect)) {
					*contained = true;
					return true;
				}
				int32 first = fFirstCell[k];
				int32 firstRow = first >> 16;
				int32 firstColumn = first & 0xffff;
				if ((firstColumn > c0 ? firstColumn : c0) != c
					|| (firstRow > r0 ? firstRow : r0) != r)
					continue;
				if (!out.Append(k))
					return false;
			}
		}
	}
	int32 *items = out.Edit();
	int32 count = out.Count();
	if (count > 16) {
		std::sort(items, items + count);
		return true;
	}
	for (int32 i = 1; i < count; i++) {
		int32 value = items[i];
		int32 at = i;
		while (at > 0 && items[at - 1] > value) {
			items[at] = items[at - 1];
			at--;
		}
		items[at] = value;
	}
	return true;
}
