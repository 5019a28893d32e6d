#pragma once
// Float geometry to the engine's whole pixels, shared by the drawing calls and the window's
// screen copies. Every conversion refuses NaN and clamps to the target type's range first, so
// no geometry a program hands a view makes an out-of-range conversion. Internal.

#include <math.h>
#include <stddef.h>
#include <stdint.h>

#include <yolxx/graphics/Rect.h>
#include <yolxx/support/SupportDefs.h>

// The floor of v as an int32, clamped; false for NaN.
inline bool
yol_pixel_floor(float v, int32 *out)
{
	if (isnan(v))
		return false;
	double f = floor((double)v);
	if (f < (double)INT32_MIN)
		f = (double)INT32_MIN;
	else if (f > (double)INT32_MAX)
		f = (double)INT32_MAX;
	*out = (int32)f;
	return true;
}

// A rectangle floored as its left-top and extents (right - left, bottom - top); false for NaN
// edges or an invalid rectangle. Extents come from the clamped edges, so they fit a uint32.
inline bool
yol_pixel_rect(YRect r, int32 *x, int32 *y, uint32 *w, uint32 *h)
{
	int32 left, top, right, bottom;
	if (!yol_pixel_floor(r.left, &left) || !yol_pixel_floor(r.top, &top)
		|| !yol_pixel_floor(r.right, &right) || !yol_pixel_floor(r.bottom, &bottom)
		|| right < left || bottom < top)
		return false;
	*x = left;
	*y = top;
	*w = (uint32)((int64)right - (int64)left);
	*h = (uint32)((int64)bottom - (int64)top);
	return true;
}

// Rounded half away from zero (modf: a fraction of 0.5 or more adds one); 0 for NaN and for
// results not above 0, clamped to the uint32 range. Pen sizes and corner radii go this way.
inline uint32
yol_pixel_round(float v)
{
	if (isnan(v))
		return 0;
	double whole;
	double fraction = modf((double)v, &whole);
	if (fraction >= 0.5)
		whole += 1;
	else if (fraction <= -0.5)
		whole -= 1;
	if (whole <= 0)
		return 0;
	if (whole >= (double)UINT32_MAX)
		return UINT32_MAX;
	return (uint32)whole;
}

// The bytes of count elements of size bytes each; 0 when that does not fit a size_t.
inline size_t
yol_array_bytes(size_t count, size_t size)
{
	return count != 0 && size > SIZE_MAX / count ? 0 : count * size;
}
