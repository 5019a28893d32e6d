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
	// The index of the first cut at or after from that meets the valid rectangle, or the cut
	// count when there is none.
	int32 FirstMeeting(const YRect &rect, int32 from) const;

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
