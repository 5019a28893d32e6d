/*
 * Keeps a picture in one heap block, rows back to back without padding, and serves pixel reads,
 * pixel writes and solid fills from it. ResizeTo sets the geometry and replaces the block. A null
 * fBits alone marks an empty pixmap: the stored size and stride go stale then, so they are read
 * only after testing it. Single pixels go through PixelAt for bounds and Encode for byte order,
 * while PutRect in Y_OP_COPY clips once and fills with encoded bytes.
 */
#include <yolxx/render/Pixmap.h>

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <yolxx/support/Log.h>

#include "render/PixelFill.h"

// In bytes and inclusive: 2000 by 2000 pixels at 4 bytes is exactly 16000000 and still passes.
static const unsigned long kAllocLimit = 16000000;

static uint32
BytesPerPixel(y_color_space cs)
{
	switch (cs) {
		case Y_CMAP8:
			return 1;
		case Y_RGB32:
		case Y_RGBA32:
			return 4;
		case Y_RGB24:
		case Y_RGB24_BIG:
			return 3;
	}
	// Zero means unsupported; ResizeTo refuses such a space before it allocates anything.
	return 0;
}


// The pixel's bytes in memory order for the colour space; the number of bytes is returned.
static uint32
Encode(y_color_space cs, const y_rgb_color &c, uint8 *out)
{
	switch (cs) {
		case Y_CMAP8:
			out[0] = yol_find_index_for_color(c.red, c.green, c.blue);
			return 1;
		case Y_RGB32:
		case Y_RGBA32:
			out[0] = c.blue;
			out[1] = c.green;
			out[2] = c.red;
			// Y_RGB32 drops the caller's alpha, and GetPixel likewise reports 255 for it without
			// reading this byte.
			out[3] = cs == Y_RGB32 ? 255 : c.alpha;
			return 4;
		case Y_RGB24:
			out[0] = c.blue;
			out[1] = c.green;
			out[2] = c.red;
			return 3;
		case Y_RGB24_BIG:
			out[0] = c.red;
			out[1] = c.green;
			out[2] = c.blue;
			return 3;
	}
	return 0;
}


YPixmap::YPixmap()
	:
	fBits(NULL),
	fColorSpace(Y_RGB32),
	fRows(0),
	fColumns(0),
	fBytesPerRow(0)
{
}


YPixmap::YPixmap(uint32 w, uint32 h, y_color_space cs)
	:
	YPixmap()
{
	// The result is dropped here, so a caller learns of a refused size through InitCheck.
	ResizeTo(w, h, cs);
}


YPixmap::YPixmap(YRect rect, y_color_space cs)
	:
	YPixmap()
{
	ResizeTo(rect, cs);
}


YPixmap::~YPixmap()
{
	MakeEmpty();
}


y_status_t
YPixmap::InitCheck() const
{
	return fBits != NULL ? Y_OK : Y_ERROR;
}


void
YPixmap::GetFrame(int32 *x, int32 *y, uint32 *w, uint32 *h) const
{
	if (x != NULL)
		*x = 0;
	if (y != NULL)
		*y = 0;
	if (w != NULL)
		*w = fBits != NULL ? fColumns : 0;
	if (h != NULL)
		*h = fBits != NULL ? fRows : 0;
}


void *
YPixmap::AllocData(unsigned long size)
{
	if (size < 1 || size > kAllocLimit)
		return NULL;
	return malloc(size);
}


void
YPixmap::FreeData(void *data)
{
	if (data != NULL)
		free(data);
}


bool
YPixmap::ResizeTo(uint32 w, uint32 h, y_color_space cs)
{
	// An empty size counts as success, whatever the colour space, although InitCheck then reports
	// Y_ERROR.
	if (w == 0 || h == 0) {
		MakeEmpty();
		return true;
	}
	const uint32 bpp = BytesPerPixel(cs);
	if (bpp == 0) {
		YOL_WARNING("[RENDER]: %s --- color space(%d) not supported!", "ResizeTo", (int)cs);
		return false;
	}
	// Lengths are uint32 throughout, so no buffer may reach 4 GiB whatever AllocData allows.
	const uint64 rowBytes = (uint64)w * bpp;
	// For example 40000 by 30000 at 4 bytes makes 160000 bytes a row and 4800000000 in all, which
	// is above UINT32_MAX and refused.
	const uint64 size = rowBytes * h;
	if (rowBytes > UINT32_MAX || size / h != rowBytes || size > UINT32_MAX)
		return false;

	// The new block is obtained before the old one goes, so a failed resize leaves the old picture
	// intact.
	void *bits = AllocData((unsigned long)size);
	if (bits == NULL)
		return false;
	// Must come before fBits is assigned, or it would free the new block.
	MakeEmpty();
	memset(bits, 0, (size_t)size);
	fBits = bits;
	fColorSpace = cs;
	fRows = h;
	fColumns = w;
	fBytesPerRow = (uint32)rowBytes;
	return true;
}


// Both edges are inclusive: 0 to 9 gives 10 pixels, 0 to 9.5 gives 11. NaN, or a high edge a whole
// pixel or more below the low one, gives 0, which ResizeTo takes as empty.
static uint32
PixelCount(float low, float high)
{
	const double extent = ceil((double)high - low);
	if (!(extent >= 0 && extent <= 2147483646.0))
		return 0;
	return (uint32)extent + 1;
}


bool
YPixmap::ResizeTo(YRect rect, y_color_space cs)
{
	return ResizeTo(PixelCount(rect.left, rect.right), PixelCount(rect.top, rect.bottom), cs);
}


void
YPixmap::MakeEmpty()
{
	if (fBits != NULL)
		FreeData(fBits);
	fBits = NULL;
}


YRect
YPixmap::Bounds() const
{
	if (fBits == NULL)
		return YRect();
	return YRect(0, 0, (float)fColumns - 1, (float)fRows - 1);
}


uint32
YPixmap::BytesPerRow() const
{
	return fBits != NULL ? fBytesPerRow : 0;
}


uint32
YPixmap::BitsLength() const
{
	// The product cannot wrap, because ResizeTo refuses sizes above UINT32_MAX.
	return fBits != NULL ? fBytesPerRow * fRows : 0;
}


uint8 *
YPixmap::PixelAt(int32 x, int32 y) const
{
	if (fBits == NULL || x < 0 || y < 0 || (uint32)x >= fColumns || (uint32)y >= fRows)
		return NULL;
	// With 10 columns of Y_RGB24, pixel (2, 1) lies at byte 30 + 6 = 36.
	return (uint8 *)fBits + (size_t)y * fBytesPerRow + (size_t)x * BytesPerPixel(fColorSpace);
}


void
YPixmap::GetPixel(int32 x, int32 y, y_rgb_color &color) const
{
	const uint8 *p = PixelAt(x, y);
	// Outside the pixmap the colour stays as the caller set it, so callers preset a default.
	if (p == NULL)
		return;
	if (fColorSpace == Y_CMAP8) {
		color = yol_find_color_for_index(p[0]);
		return;
	}
	const bool big = fColorSpace == Y_RGB24_BIG;
	color.red = p[big ? 0 : 2];
	color.green = p[1];
	color.blue = p[big ? 2 : 0];
	color.alpha = fColorSpace == Y_RGBA32 ? p[3] : 255;
}


y_rgb_color
YPixmap::GetPixel(int32 x, int32 y) const
{
	y_rgb_color color = {0, 0, 0, 0};
	GetPixel(x, y, color);
	return color;
}


void
YPixmap::PutPixel(int32 x, int32 y, y_rgb_color color)
{
	uint8 *p = PixelAt(x, y);
	if (p != NULL)
		Encode(fColorSpace, color, p);
}


void
YPixmap::PutRect(int32 x, int32 y, uint32 w, uint32 h, y_rgb_color color)
{
	if (fBits == NULL || x < 0 || y < 0 || (uint32)x >= fColumns || (uint32)y >= fRows)
		return;
	// Subtracting from the column count avoids the overflow x + w could cause: x = 90, w = 20 in
	// 100 columns leaves 10.
	if (w > fColumns - (uint32)x)
		w = fColumns - (uint32)x;
	if (h > fRows - (uint32)y)
		h = fRows - (uint32)y;
	if (w == 0 || h == 0)
		return;

	if (DrawingMode() != Y_OP_COPY) {
		for (uint32 row = 0; row < h; row++) {
			for (uint32 column = 0; column < w; column++)
				PutPixel(x + (int32)column, y + (int32)row, color);
		}
		return;
	}

	uint8 pixel[4];
	const uint32 bpp = Encode(fColorSpace, color, pixel);
	uint8 *start = (uint8 *)fBits + (size_t)y * fBytesPerRow + (size_t)x * bpp;
	// Whole rows lie back to back: one fill for the block.
	if (w == fColumns) {
		yol_fill_pixels(start, pixel, bpp, (size_t)w * h);
		return;
	}
	// The short runs of lines and outlines, without the call.
	if (w == 1) {
		for (uint32 row = 0; row < h; row++)
			memcpy(start + (size_t)row * fBytesPerRow, pixel, bpp);
		return;
	}
	for (uint32 row = 0; row < h; row++)
		yol_fill_pixels(start + (size_t)row * fBytesPerRow, pixel, bpp, w);
}


void
YPixmap::SetBits(const void *data, int32 length, int32 offset, y_color_space cs)
{
	if (data == NULL || length <= 0 || offset < 0 || fBits == NULL)
		return;
	if (cs != fColorSpace) {
		YOL_WARNING("[RENDER]: %s --- color space must same as the pixmap.", "SetBits");
		return;
	}
	// Offset and length count bytes, not pixels; with 400 bytes in all, offset 390 and length 20
	// copy only 10.
	const uint32 total = BitsLength();
	if ((uint32)offset >= total)
		return;
	uint32 count = (uint32)length;
	if (count > total - (uint32)offset)
		count = total - (uint32)offset;
	memcpy((uint8 *)fBits + offset, data, count);
}
