#pragma once
// A rectangle in float coordinates with inclusive edges: on whole numbers it covers
// right - left + 1 columns and bottom - top + 1 rows.
//
// Valid when right >= left and bottom >= top (a NaN edge makes it invalid); (0, 0, 0, 0) is one
// pixel. The empty rectangle (0, 0, -1, -1) is what the default constructor and every operation
// without a result give. The intersection of two valid rectangles that do not meet is kept as it
// comes out (right left of left, or bottom above top): callers test it with IsValid().
// A plain value, copied freely and passed by value; not locked.

#include <yolxx/graphics/Point.h>
#include <yolxx/support/SupportDefs.h>

class YOLXX_EXPORT YRect {
public:
	constexpr YRect() : left(0), top(0), right(-1), bottom(-1) {}
	constexpr YRect(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
	YRect(const YRect &other) = default;
	YRect &operator=(const YRect &other) = default;

	bool IsValid() const { return right >= left && bottom >= top; }
	float Width() const { return right - left; }
	float Height() const { return bottom - top; }

	YPoint LeftTop() const { return YPoint(left, top); }
	YPoint RightTop() const { return YPoint(right, top); }
	YPoint LeftBottom() const { return YPoint(left, bottom); }
	YPoint RightBottom() const { return YPoint(right, bottom); }
	void SetLeftTop(YPoint p) { left = p.x; top = p.y; }
	void SetRightTop(YPoint p) { right = p.x; top = p.y; }
	void SetLeftBottom(YPoint p) { left = p.x; bottom = p.y; }
	void SetRightBottom(YPoint p) { right = p.x; bottom = p.y; }

	// Intersection: the empty rectangle when either side is invalid, otherwise the overlap, which
	// is invalid when the two do not meet.
	YRect operator&(YRect other) const;
	YRect &operator&=(YRect other);
	// Bounding union; an invalid side gives the other side unchanged.
	YRect operator|(YRect other) const;
	YRect &operator|=(YRect other);

	// Whether the two share at least one point (a shared edge or corner counts).
	bool Intersect(YRect other) const;
	bool Intersect(float l, float t, float r, float b) const;
	// Edges included; always false on an invalid rectangle.
	bool Contains(YPoint p) const;
	bool Contains(float x, float y) const;
	bool Contains(YRect other) const;
	bool Contains(float l, float t, float r, float b) const;

	// Exact float comparison.
	bool operator==(YRect other) const;
	bool operator!=(YRect other) const;

	// Moves the left-top corner to (x, y), keeping the size.
	void OffsetTo(float x, float y);
	void OffsetTo(YPoint p);
	YRect &OffsetToSelf(float x, float y);
	YRect &OffsetToSelf(YPoint p);
	YRect OffsetToCopy(float x, float y) const;
	YRect OffsetToCopy(YPoint p) const;

	void OffsetBy(float dx, float dy);
	void OffsetBy(YPoint p);
	YRect &OffsetBySelf(float dx, float dy);
	YRect &OffsetBySelf(YPoint p);
	YRect OffsetByCopy(float dx, float dy) const;
	YRect OffsetByCopy(YPoint p) const;

	// Moves left and top in by (dx, dy) and right and bottom out by it; negative values grow.
	void InsetBy(float dx, float dy);
	void InsetBy(YPoint p);
	YRect &InsetBySelf(float dx, float dy);
	YRect &InsetBySelf(YPoint p);
	YRect InsetByCopy(float dx, float dy) const;
	YRect InsetByCopy(YPoint p) const;

	// On all four edges, rounding as YPoint::Round does.
	void Round();
	YRect &RoundSelf();
	YRect RoundCopy() const;
	void Ceil();
	YRect &CeilSelf();
	YRect CeilCopy() const;
	void Floor();
	YRect &FloorSelf();
	YRect FloorCopy() const;

	// Writes "YRect(left, top, right, bottom)" through YOL_OUTPUT, without a newline.
	void PrintToStream() const;

	float left;
	float top;
	float right;
	float bottom;
};
