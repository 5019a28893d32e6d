#pragma once
// Small helpers shared by views and windows. Internal.

#include <math.h>
#include <string.h>

#include <yolxx/graphics/Point.h>
#include <yolxx/graphics/Rect.h>
#include <yolxx/graphics/Region.h>
#include <yolxx/support/SupportDefs.h>

// Names and titles compare as strings where NULL is the empty string.
inline bool
yol_same_name(const char *a, const char *b)
{
	return strcmp(a != NULL ? a : "", b != NULL ? b : "") == 0;
}

// The region moved by the offset; a region without rectangles stays as it is.
inline void
yol_offset_region(YRegion *region, YPoint offset)
{
	if (region->CountRects() > 0)
		region->OffsetBy(offset);
}

// An extent of a floored frame; an inverted edge pair gives 0, as a resize does.
inline uint32
yol_extent(float low, float high)
{
	return high > low ? (uint32)(high - low) : 0;
}

// A window tells its engine its frame with the edges floored. A report of a place or size other
// than the window's own is a move or resize by the engine; the floored frame coming back is not,
// or a window at fractional coordinates would shift its views by a fraction depending on when the
// report arrives.
inline bool
yol_reported_move(YRect frame, YPoint where)
{
	return where != frame.LeftTop() && where != frame.FloorCopy().LeftTop();
}

inline bool
yol_reported_resize(YRect frame, float width, float height)
{
	if (width == frame.Width() && height == frame.Height())
		return false;
	const YRect floored = frame.FloorCopy();
	return width != (float)yol_extent(floored.left, floored.right)
		|| height != (float)yol_extent(floored.top, floored.bottom);
}

// A size for the engine (pen sizes, radii): rounded half away from zero, 0 for NaN and for
// anything not above 0, and at most the largest uint32, so no value converts out of range.
inline uint32
yol_round_to_uint32(float value)
{
	if (!(value > 0))
		return 0;
	double whole;
	double fraction = modf(value, &whole);
	if (fraction >= 0.5)
		whole += 1;
	if (whole >= 4294967295.0)
		return 0xFFFFFFFFu;
	return whole > 0 ? (uint32)whole : 0;
}
