/*
 * Does the arithmetic of rectangles: intersection, union, hit tests, moving, insetting and
 * rounding. Edges count as part of the rectangle in the tests. As with points, the plain methods
 * modify the object, the Self forms return it and the Copy forms leave it alone. Overloads taking
 * a point or rectangle unpack it and call the one taking floats.
 */
#include <yolxx/graphics/Rect.h>

#include <math.h>

#include <yolxx/support/Log.h>

#include "graphics/Rounding.h"

namespace {

// Plain comparisons: both operands are valid rectangles' edges here, never NaN.
inline float
min_of(float a, float b)
{
	return b < a ? b : a;
}

inline float
max_of(float a, float b)
{
	return b > a ? b : a;
}

// Each edge goes through f on its own, so the size may change: under ceilf, edges 0.2 and 1.0 both
// become 1 and the width drops from 0.8 to 0.
void
map_edges(YRect &r, float (*f)(float))
{
	r.left = f(r.left);
	r.top = f(r.top);
	r.right = f(r.right);
	r.bottom = f(r.bottom);
}

}

YRect
YRect::operator&(YRect other) const
{
	if (!IsValid() || !other.IsValid())
		return YRect();
	// Disjoint operands give crossed edges: 0..10 and 20..30 yield left 20 and right 10. Callers
	// tell an empty overlap by testing the result's validity.
	return YRect(max_of(left, other.left), max_of(top, other.top),
		min_of(right, other.right), min_of(bottom, other.bottom));
}

YRect &
YRect::operator&=(YRect other)
{
	*this = *this & other;
	return *this;
}

YRect
YRect::operator|(YRect other) const
{
	// An invalid rectangle adds nothing to a union, so the other operand is returned unchanged,
	// even if it is invalid too.
	if (!IsValid())
		return other;
	if (!other.IsValid())
		return *this;
	return YRect(min_of(left, other.left), min_of(top, other.top),
		max_of(right, other.right), max_of(bottom, other.bottom));
}

YRect &
YRect::operator|=(YRect other)
{
	*this = *this | other;
	return *this;
}

bool
YRect::Intersect(YRect other) const
{
	return Intersect(other.left, other.top, other.right, other.bottom);
}

bool
YRect::Intersect(float l, float t, float r, float b) const
{
	// The negated comparisons also turn away NaN edges, for which l <= r is false.
	if (!IsValid() || !(l <= r) || !(t <= b))
		return false;
	// Sharing just an edge is enough: 0..10 and 10..20 meet, since 10 <= 10.
	return max_of(left, l) <= min_of(right, r) && max_of(top, t) <= min_of(bottom, b);
}

bool
YRect::Contains(YPoint p) const
{
	return Contains(p.x, p.y);
}

bool
YRect::Contains(float x, float y) const
{
	return IsValid() && left <= x && x <= right && top <= y && y <= bottom;
}

bool
YRect::Contains(YRect other) const
{
	return Contains(other.left, other.top, other.right, other.bottom);
}

bool
YRect::Contains(float l, float t, float r, float b) const
{
	// An invalid inner rectangle is contained in nothing, rather than counting as an empty one
	// that fits anywhere.
	return l <= r && t <= b && IsValid()
		&& l >= left && r <= right && t >= top && b <= bottom;
}

bool
YRect::operator==(YRect other) const
{
	return left == other.left && top == other.top && right == other.right
		&& bottom == other.bottom;
}

bool
YRect::operator!=(YRect other) const
{
	return !(*this == other);
}

void
YRect::OffsetTo(float x, float y)
{
	// The far edges come first because they need the old left and top to keep the size. Moving
	// 10..30 to 5 gives 30 - 10 + 5 = 25, then left becomes 5.
	right = right - left + x;
	bottom = bottom - top + y;
	left = x;
	top = y;
}

void
YRect::OffsetTo(YPoint p)
{
	OffsetTo(p.x, p.y);
}

YRect &
YRect::OffsetToSelf(float x, float y)
{
	OffsetTo(x, y);
	return *this;
}

YRect &
YRect::OffsetToSelf(YPoint p)
{
	OffsetTo(p.x, p.y);
	return *this;
}

YRect
YRect::OffsetToCopy(float x, float y) const
{
	YRect copy(*this);
	copy.OffsetTo(x, y);
	return copy;
}

YRect
YRect::OffsetToCopy(YPoint p) const
{
	return OffsetToCopy(p.x, p.y);
}

void
YRect::OffsetBy(float dx, float dy)
{
	left += dx;
	right += dx;
	top += dy;
	bottom += dy;
}

void
YRect::OffsetBy(YPoint p)
{
	OffsetBy(p.x, p.y);
}

YRect &
YRect::OffsetBySelf(float dx, float dy)
{
	OffsetBy(dx, dy);
	return *this;
}

YRect &
YRect::OffsetBySelf(YPoint p)
{
	OffsetBy(p.x, p.y);
	return *this;
}

YRect
YRect::OffsetByCopy(float dx, float dy) const
{
	YRect copy(*this);
	copy.OffsetBy(dx, dy);
	return copy;
}

YRect
YRect::OffsetByCopy(YPoint p) const
{
	return OffsetByCopy(p.x, p.y);
}

void
YRect::InsetBy(float dx, float dy)
{
	// Both sides move, so the width shrinks by twice dx, and a negative dx widens it. Nothing
	// stops the edges from crossing: 0..10 inset by 6 becomes 6..4.
	left += dx;
	top += dy;
	right -= dx;
	bottom -= dy;
}

void
YRect::InsetBy(YPoint p)
{
	InsetBy(p.x, p.y);
}

YRect &
YRect::InsetBySelf(float dx, float dy)
{
	InsetBy(dx, dy);
	return *this;
}

YRect &
YRect::InsetBySelf(YPoint p)
{
	InsetBy(p.x, p.y);
	return *this;
}

YRect
YRect::InsetByCopy(float dx, float dy) const
{
	YRect copy(*this);
	copy.InsetBy(dx, dy);
	return copy;
}

YRect
YRect::InsetByCopy(YPoint p) const
{
	return InsetByCopy(p.x, p.y);
}

void
YRect::Round()
{
	map_edges(*this, yol_round_coordinate);
}

YRect &
YRect::RoundSelf()
{
	Round();
	return *this;
}

YRect
YRect::RoundCopy() const
{
	YRect copy(*this);
	copy.Round();
	return copy;
}

void
YRect::Ceil()
{
	map_edges(*this, ceilf);
}

YRect &
YRect::CeilSelf()
{
	Ceil();
	return *this;
}

YRect
YRect::CeilCopy() const
{
	YRect copy(*this);
	copy.Ceil();
	return copy;
}

void
YRect::Floor()
{
	map_edges(*this, floorf);
}

YRect &
YRect::FloorSelf()
{
	Floor();
	return *this;
}

YRect
YRect::FloorCopy() const
{
	YRect copy(*this);
	copy.Floor();
	return copy;
}

void
YRect::PrintToStream() const
{
	YOL_OUTPUT("YRect(%g, %g, %g, %g)", (double)left, (double)top, (double)right,
		(double)bottom);
}
