#pragma once
// Small helpers shared by views and windows. Internal.

#include <string.h>

#include <yolxx/graphics/Point.h>
#include <yolxx/graphics/Rect.h>
#include <yolxx/graphics/Region.h>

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
