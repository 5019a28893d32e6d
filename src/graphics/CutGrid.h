#pragma once
// A lookup over a fixed sequence of cutting rectangles: for a rectangle and a position in the
// sequence, the first cut from there on that meets the rectangle. Region exclusion asks it for
// every strip it makes, so the cuts are bucketed in a grid over their frame, each cell listing
// its cuts in sequence order; cuts that span many cells sit in one list that every lookup reads.
// Internal; built and used by one call on one thread.

#include <yolxx/graphics/Rect.h>
#include <yolxx/support/SupportDefs.h>

// Whether two valid rectangles share a point (edges and corners count): YRect::Intersect without
// the validity tests, for the inner loops where both sides are known to be valid.
inline bool
yol_rects_meet(const YRect &a, const YRect &b)
{
	return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The overlap of two valid rectangles that meet, and the union of two valid rectangles: the
// YRect operators without their validity tests, for the same inner loops.
inline YRect
yol_overlap(const YRect &a, const YRect &b)
{
	return YRect(b.left > a.left ? b.left : a.left, b.top > a.top ? b.top : a.top,
		b.right < a.right ? b.right : a.right, b.bottom < a.bottom ? b.bottom : a.bottom);
}

// frame | piece for a valid piece, frame being valid or the empty rectangle.
inline void
yol_grow_frame(YRect &frame, const YRect &piece)
{
	if (!(frame.right >= frame.left && frame.bottom >= frame.top)) {
		frame = piece;
		return;
	}
	if (piece.left < frame.left)
		frame.left = piece.left;
	if (piece.top < frame.top)
		frame.top = piece.top;
	if (piece.right > frame.right)
		frame.right = piece.right;
	if (piece.bottom > frame.bottom)
		frame.bottom = piece.bottom;
}

class YolCutGrid {
public:
	// Keeps the pointer: the cuts must outlive the grid. Invalid cuts never meet anything.
	YolCutGrid(const YRect *cuts, int32 count);
	~YolCutGrid();
	YolCutGrid(const YolCutGrid &) = delete;
	YolCutGrid &operator=(const YolCutGrid &) = delete;

	// False when memory runs out; the grid must not be used then.
	bool Build();

	// The union of the valid cuts; nothing outside it meets a cut.
	const YRect &Frame() const { return fFrame; }
	int32 Count() const { return fCount; }
	const YRect *Cuts() const { return fCuts; }
	// The index of the first cut at or after from that meets the valid rectangle, or the cut
	// count when there is none.
	int32 FirstMeeting(const YRect &rect, int32 from) const;
	// How many cells the valid rectangle reaches, clipped to the frame; 0 when it misses the
	// frame. A grid without cells counts as one.
	int32 CellSpan(const YRect &rect) const;
	// Calls visit(index) for every cut at or after from that meets the valid rectangle, in no
	// particular order; a cut listed in several of its cells may come more than once. Gives up,
	// returning false, once it has looked at more than budget entries.
	template <typename Visit>
	bool ForEachMeeting(const YRect &rect, int32 from, int32 budget, Visit visit) const;

private:
	int32 Column(float x) const;
	int32 Row(float y) const;
	// The first index at or after from in a sorted run that meets rect and lies below limit, or
	// limit.
	int32 FirstIn(const int32 *indexes, int32 count, const YRect &rect, int32 from,
		int32 limit) const;

	const YRect *fCuts;
	int32 fCount;
	YRect fFrame;
	int32 fColumns;
	int32 fRows;
	double fCellWidth;
	double fCellHeight;
	int32 *fCellStart;	// fColumns * fRows + 1 offsets into fEntries
	int32 *fEntries;
	int32 *fWide;		// cuts that span too many cells to list in each
	int32 fWideCount;
};

template <typename Visit>
bool
YolCutGrid::ForEachMeeting(const YRect &rect, int32 from, int32 budget, Visit visit) const
{
	if (from >= fCount || !fFrame.IsValid() || !yol_rects_meet(rect, fFrame))
		return true;
	if (fCellStart == NULL) {
		for (int32 k = from; k < fCount; k++) {
			if (fCuts[k].IsValid() && yol_rects_meet(rect, fCuts[k]))
				visit(k);
		}
		return true;
	}
	if (fWideCount > budget)
		return false;
	budget -= fWideCount;
	for (int32 k = 0; k < fWideCount; k++) {
		if (fWide[k] >= from && yol_rects_meet(rect, fCuts[fWide[k]]))
			visit(fWide[k]);
	}
	int32 c0 = Column(rect.left < fFrame.left ? fFrame.left : rect.left);
	int32 c1 = Column(rect.right > fFrame.right ? fFrame.right : rect.right);
	int32 r0 = Row(rect.top < fFrame.top ? fFrame.top : rect.top);
	int32 r1 = Row(rect.bottom > fFrame.bottom ? fFrame.bottom : rect.bottom);
	for (int32 r = r0; r <= r1; r++) {
		for (int32 c = c0; c <= c1; c++) {
			int32 cell = r * fColumns + c;
			int32 entries = fCellStart[cell + 1] - fCellStart[cell];
			if (entries > budget)
				return false;
			budget -= entries;
			for (int32 e = fCellStart[cell]; e < fCellStart[cell + 1]; e++) {
				int32 k = fEntries[e];
				if (k >= from && yol_rects_meet(rect, fCuts[k]))
					visit(k);
			}
		}
	}
	return true;
}
