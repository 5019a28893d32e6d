/*
 * Does the arithmetic for points and rectangles, in place or on copies. Offsets and insets change
 * the rectangle and return it, so calls can be chained, and the copying forms apply the same steps
 * to a temporary. Reversed edges are neither swapped nor refused: InsetBy and & can yield an
 * invalid rectangle, and IsValid tells the caller so.
 */
#pragma once
// Points and rectangles of the kit: float coordinates, inclusive edges. A rectangle is valid when
// right >= left and bottom >= top; (0, 0, -1, -1) is the empty one. Plain values, no lock.

#include <math.h>
#include <stdint.h>

namespace yolkit {

class BPoint {
public:
	float x;
	float y;

	constexpr BPoint() : x(0), y(0) {}
	constexpr BPoint(float px, float py) : x(px), y(py) {}

	void Set(float px, float py)
	{
		x = px;
		y = py;
	}
	BPoint operator+(const BPoint &p) const { return BPoint(x + p.x, y + p.y); }
	BPoint operator-(const BPoint &p) const { return BPoint(x - p.x, y - p.y); }
	BPoint &operator+=(const BPoint &p)
	{
		x += p.x;
		y += p.y;
		return *this;
	}
	BPoint &operator-=(const BPoint &p)
	{
		x -= p.x;
		y -= p.y;
		return *this;
	}
	// Exact float comparison with no tolerance, so results of different roundings may differ.
	bool operator==(const BPoint &p) const { return x == p.x && y == p.y; }
	bool operator!=(const BPoint &p) const { return !(*this == p); }
};

constexpr BPoint B_ORIGIN(0, 0);

class BRect {
public:
	float left;
	float top;
	float right;
	float bottom;

	constexpr BRect() : left(0), top(0), right(-1), bottom(-1) {}
	constexpr BRect(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
	constexpr BRect(BPoint leftTop, BPoint rightBottom)
		: left(leftTop.x), top(leftTop.y), right(rightBottom.x), bottom(rightBottom.y)
	{
	}

	void Set(float l, float t, float r, float b)
	{
		left = l;
		top = t;
		right = r;
		bottom = b;
	}
	bool IsValid() const { return right >= left && bottom >= top; }
	// The distance between the edges, not a pixel count: (0, 0, 9, 9) gives 9, a single point 0,
	// and the empty rectangle -1.
	float Width() const { return right - left; }
	float Height() const { return bottom - top; }
	// Whole pixels covered, as the backing stores count them.
	int32_t IntegerWidth() const { return (int32_t)ceilf(right - left); }
	int32_t IntegerHeight() const { return (int32_t)ceilf(bottom - top); }
	BPoint LeftTop() const { return BPoint(left, top); }
	BPoint RightBottom() const { return BPoint(right, bottom); }
	BPoint LeftBottom() const { return BPoint(left, bottom); }
	BPoint RightTop() const { return BPoint(right, top); }

	BRect &OffsetBy(float dx, float dy)
	{
		left += dx;
		right += dx;
		top += dy;
		bottom += dy;
		return *this;
	}
	BRect &OffsetBy(BPoint d) { return OffsetBy(d.x, d.y); }
	// Turns the target into a distance, so right and bottom move along: (10, 20, 30, 50) sent to
	// (0, 0) moves by -10, -20 and becomes (0, 0, 20, 30).
	BRect &OffsetTo(float x, float y) { return OffsetBy(x - left, y - top); }
	BRect &OffsetTo(BPoint p) { return OffsetTo(p.x, p.y); }
	BRect OffsetByCopy(float dx, float dy) const { return BRect(*this).OffsetBy(dx, dy); }
	BRect OffsetByCopy(BPoint d) const { return BRect(*this).OffsetBy(d); }
	BRect OffsetToCopy(float x, float y) const { return BRect(*this).OffsetTo(x, y); }
	// Negative values grow the rectangle. Each side moves, so the width shrinks by twice dx; (0,
	// 0, 10, 10) inset by 6 ends as (6, 6, 4, 4), which is invalid.
	BRect &InsetBy(float dx, float dy)
	{
		left += dx;
		right -= dx;
		top += dy;
		bottom -= dy;
		return *this;
	}
	BRect InsetByCopy(float dx, float dy) const { return BRect(*this).InsetBy(dx, dy); }

	bool Contains(BPoint p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
	bool Contains(const BRect &r) const
	{
		return r.left >= left && r.right <= right && r.top >= top && r.bottom <= bottom;
	}
	// Shared edges count: (0, 0, 10, 10) and (10, 10, 20, 20) intersect, and & gives the one point
	// (10, 10, 10, 10).
	bool Intersects(const BRect &r) const
	{
		return IsValid() && r.IsValid() && r.left <= right && r.right >= left && r.top <= bottom
			&& r.bottom >= top;
	}
	// The common part; invalid when the two do not meet.
	BRect operator&(const BRect &r) const
	{
		return BRect(fmaxf(left, r.left), fmaxf(top, r.top), fminf(right, r.right),
			fminf(bottom, r.bottom));
	}
	// The smallest rectangle holding both; an invalid side is ignored.
	BRect operator|(const BRect &r) const
	{
		// Lets a union be gathered from an empty start. Without this test (0, 0, -1, -1) joined
		// with (5, 5, 8, 8) would wrongly reach to the origin as (0, 0, 8, 8).
		if (!IsValid())
			return r;
		if (!r.IsValid())
			return *this;
		return BRect(fminf(left, r.left), fminf(top, r.top), fmaxf(right, r.right),
			fmaxf(bottom, r.bottom));
	}
	bool operator==(const BRect &r) const
	{
		return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
	}
	bool operator!=(const BRect &r) const { return !(*this == r); }
};

}  // namespace yolkit
