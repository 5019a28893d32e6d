/*
 * Rounds, clamps and prints points. The plain rounding methods change the point in place, the Self
 * forms call them and return the same object for chaining, and the Copy forms work on a duplicate.
 */
#include <yolxx/graphics/Point.h>

#include <math.h>

#include <yolxx/graphics/Rect.h>
#include <yolxx/support/Log.h>

#include "graphics/Rounding.h"

const YPoint Y_ORIGIN(0, 0);

void
YPoint::Round()
{
	x = yol_round_coordinate(x);
	y = yol_round_coordinate(y);
}

YPoint &
YPoint::RoundSelf()
{
	Round();
	return *this;
}

YPoint
YPoint::RoundCopy() const
{
	YPoint copy(*this);
	copy.Round();
	return copy;
}

void
YPoint::Ceil()
{
	x = ceilf(x);
	y = ceilf(y);
}

YPoint &
YPoint::CeilSelf()
{
	Ceil();
	return *this;
}

YPoint
YPoint::CeilCopy() const
{
	YPoint copy(*this);
	copy.Ceil();
	return copy;
}

void
YPoint::Floor()
{
	x = floorf(x);
	y = floorf(y);
}

YPoint &
YPoint::FloorSelf()
{
	Floor();
	return *this;
}

YPoint
YPoint::FloorCopy() const
{
	YPoint copy(*this);
	copy.Floor();
	return copy;
}

namespace {

// Written so that a NaN coordinate fails the inside test and lands on the low edge.
float
constrain_axis(float c, float low, float high)
{
	if (c >= low && c <= high)
		return c;
	// Outside the range the nearer edge wins and a tie goes to low. For 10 to 20, 25 is 15 from
	// low and 5 from high, so it becomes 20.
	return fabsf(low - c) > fabsf(high - c) ? high : low;
}

}

void
YPoint::ConstrainTo(YRect r)
{
	x = constrain_axis(x, r.left, r.right);
	y = constrain_axis(y, r.top, r.bottom);
}

void
YPoint::PrintToStream() const
{
	YOL_OUTPUT("YPoint(%g, %g)", (double)x, (double)y);
}
