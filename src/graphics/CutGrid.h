#pragma once
// A lookup over a fixed sequence of rectangles: for a rectangle, the indexes of those that meet
// it, in sequence order. The large region operations ask it once for every piece, so the
// rectangles are bucketed in a grid over their frame, each cell listing its rectangles in
// sequence order; those that span many cells sit in one list that every lookup reads.
// Internal; built and used by one call on one thread.

#include <math.h>
#include <stddef.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <yolxx/graphics/Rect.h>
#include <yolxx/support/SupportDefs.h>

#include "graphics/RegionBuffer.h"

// Whether two valid rectangles share a point (edges and corners count): YRect::Intersect without
// the validity tests, for the inner loops where both sides are known to be valid.
inline bool
yol_rects_meet(const YRect &a, const YRect &b)
{
	// Without branches: in the filtering loops the answer is hard to predict.
	return (a.left <= b.right) & (b.left <= a.right) & (a.top <= b.bottom) & (b.top <= a.bottom);
}

// yol_rects_meet against one rectangle many times over, for the filtering loops: with SSE the four
// comparisons are one pair of vector compares (the two extra lanes compare with the infinities,
// which no coordinate of a valid rectangle exceeds).
static_assert(sizeof(YRect) == 4 * sizeof(float) && offsetof(YRect, top) == sizeof(float)
	&& offsetof(YRect, right) == 2 * sizeof(float) && offsetof(YRect, bottom) == 3 * sizeof(float),
	"the probe reads a rectangle's edges as four floats");

class YolMeetProbe {
public:
	explicit YolMeetProbe(const YRect &rect)
#ifdef __SSE2__
		:
		fHigh(_mm_setr_ps(rect.right, rect.bottom, INFINITY, INFINITY)),
		fLow(_mm_setr_ps(-INFINITY, -INFINITY, rect.left, rect.top))
#else
		: fRect(rect)
#endif
	{
	}

	bool Meets(const YRect &other) const
	{
#ifdef __SSE2__
		__m128 edges = _mm_loadu_ps(&other.left);
		return _mm_movemask_ps(_mm_and_ps(_mm_cmple_ps(edges, fHigh),
			_mm_cmpge_ps(edges, fLow))) == 15;
#else
		return yol_rects_meet(fRect, other);
#endif
	}

private:
#ifdef __SSE2__
	__m128 fHigh;
	__m128 fLow;
#else
	YRect fRect;
#endif
};

// The overlap of two valid rectangles that meet: the YRect operator without its validity tests,
// for the same inner loops.
inline YRect
yol_overlap(const YRect &a, const YRect &b)
{
	return YRect(b.left > a.left ? b.left : a.left, b.top > a.top ? b.top : a.top,
		b.right < a.right ? b.right : a.right, b.bottom < a.bottom ? b.bottom : a.bottom);
}

// Whether the valid rectangle outer contains the valid rectangle inner, edges included.
inline bool
yol_rect_contains(const YRect &outer, const YRect &inner)
{
	return (outer.left <= inner.left) & (outer.top <= inner.top) & (outer.right >= inner.right)
		& (outer.bottom >= inner.bottom);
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
	// Keeps the pointer: the rectangles must outlive the grid. Invalid ones never meet anything.
	YolCutGrid(const YRect *cuts, int32 count);
	~YolCutGrid();
	YolCutGrid(const YolCutGrid &) = delete;
	YolCutGrid &operator=(const YolCutGrid &) = delete;

	// False when memory runs out; the grid must not be used then.
	bool Build();

	// The union of the valid rectangles; nothing outside it meets one.
	const YRect &Frame() const { return fFrame; }
	int32 Count() const { return fCount; }
	const YRect *Cuts() const { return fCuts; }
	// Sets out to the indexes below limit of the rectangles that meet the valid rect, in
	// sequence order, each once. With contained, stops early when one of them contains rect
	// and says so there; out is then unfinished. False when memory runs out.
	bool Gather(const YRect &rect, int32 limit, YolBuffer<int32> &out,
		bool *contained = NULL) const;

private:
	int32 Column(float x) const;
	int32 Row(float y) const;

	const YRect *fCuts;
	int32 fCount;
	YRect fFrame;
	int32 fColumns;
	int32 fRows;
	double fColumnScale;	// cells per unit
	double fRowScale;
	int32 *fCellStart;	// fColumns * fRows + 1 offsets into fEntries
	int32 *fEntries;
	int32 *fFirstCell;	// per rectangle: its first row and column, packed as row << 16 | column;
						// then, in the same block, its last, used while building
	int32 *fWide;		// rectangles that span too many cells to list in each
	int32 fWideCount;
};
