#pragma once
// An area of the plane made of rectangles: the clipping region of a graphics context, the visible
// region of a view, the update region of a window.
//
// The region keeps an unsorted list of valid rectangles (its pieces) and their bounding frame.
// Pieces are never merged or sorted; neighbours may share an edge line, so a point can lie in two
// pieces. Which pieces a region holds after each operation is fixed, since views and windows clip
// by them: Include appends the new area as pieces beside the old ones, Exclude replaces each piece
// it cuts by up to four strips (top, bottom, left, right) in the piece's place. A piece of zero
// width or height that gets cut (a stored one by an exclusion, a new one by the pieces it meets)
// leaves zero-size strips behind, which may repeat it, so such pieces can multiply.
//
// Operations that return bool report a failed allocation with false and leave the region as it
// was; the assignment and the operators that work on copies leave an empty result instead. A
// region holds at most 1,048,576 pieces: an operation that would need more fails the same way.
// The pieces lie in one array; a region of up to four needs no allocation.
// Not locked: one thread at a time, its holder (a view, a window, a context) guards it.

#include <yolxx/graphics/Point.h>
#include <yolxx/graphics/Rect.h>
#include <yolxx/support/List.h>
#include <yolxx/support/SupportDefs.h>

class YOLXX_EXPORT YRegion {
public:
	YRegion();
	YRegion(const YRect &rect);
	YRegion(const YRegion &other);
	virtual ~YRegion();

	YRegion &operator=(const YRegion &other);

	// An invalid rectangle leaves the region empty.
	void Set(YRect rect);
	void MakeEmpty();

	int32 CountRects() const;
	// A copy of the piece, or (0, 0, -1, -1) for an index out of range.
	YRect RectAt(int32 index) const;
	// The union of all pieces; (0, 0, -1, -1) while the region is empty.
	YRect Frame() const { return fFrame; }

	// The frame's PrintToStream, then each piece's.
	void PrintToStream() const;

	// True when done or when there was nothing to do. Including an invalid rectangle, NULL or an
	// empty region is false.
	bool Include(YRect rect);
	bool Include(const YRegion *other);
	bool Exclude(YRect rect);
	bool Exclude(const YRegion *other);

	// In place: Include, and intersection. An intersection with a region that cannot be finished
	// for want of memory leaves this region empty, never larger than the true result.
	YRegion &operator|=(YRect rect);
	YRegion &operator|=(const YRegion &other);
	YRegion &operator&=(YRect rect);
	YRegion &operator&=(const YRegion &other);
	YRegion operator|(YRect rect) const;
	YRegion operator|(const YRegion &other) const;
	YRegion operator&(YRect rect) const;
	YRegion operator&(const YRegion &other) const;

	// Edges included; touching counts as intersecting.
	bool Contains(float x, float y) const;
	bool Contains(YPoint point) const;
	bool Intersect(float l, float t, float r, float b) const;
	bool Intersect(YRect rect) const;
	bool Intersect(const YRegion *other) const;
	// Whether every point of the other lies in this region; false for NULL or an empty other.
	bool Contains(const YRegion *other) const;
	bool Contains(YRect rect) const;
	bool Contains(float l, float t, float r, float b) const;

	// Moves every piece. An empty region, or a NaN or infinite offset, changes nothing.
	void OffsetBy(float dx, float dy);
	void OffsetBy(YPoint delta);
	YRegion &OffsetBySelf(float dx, float dy);
	YRegion &OffsetBySelf(YPoint delta);
	YRegion OffsetByCopy(float dx, float dy);
	YRegion OffsetByCopy(YPoint delta);

	// Multiplies every coordinate by a factor above 0; exactly 0 makes the one piece (0, 0, 0, 0).
	// An empty region, a negative, NaN or infinite factor, and 1 change nothing.
	void Scale(float factor);
	YRegion &ScaleSelf(float factor);
	YRegion ScaleCopy(float factor);

private:
	// Whether this region, a copy of source, came out whole.
	bool IsCopyOf(const YRegion &source) const;
	// A copy for the operators to work on; empty when the copy failed.
	YRegion CopyOrEmpty() const;
	void RecomputeFrame();
	// Room for at least count pieces, the stored ones kept; false, with nothing changed, when
	// memory runs out.
	bool Reserve(int32 count);
	// Appends the rectangles and grows the frame; false, with nothing changed, on a failure.
	bool AppendPieces(const YRect *rects, int32 count);
	// Cuts the region by each rectangle in turn; false, with nothing changed, on a failure.
	bool ExcludeRects(const YRect *cuts, int32 cutCount);

	static const int32 kInlinePieces = 4;

	// The pieces in order: fInline while they fit, else an array of fCapacity from the
	// allocation hook.
	YRect *fPieces;
	int32 fCount;
	int32 fCapacity;
	YRect fFrame;
	YRect fInline[kInlinePieces];
};
