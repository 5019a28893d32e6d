#pragma once

#include <yolxx/graphics/GraphicsDefs.h>
#include <yolxx/graphics/Rect.h>
#include <yolxx/render/Render.h>
#include <yolxx/render/RenderDefs.h>
#include <yolxx/support/SupportDefs.h>

// An image in memory: rows of pixels in one of the five colour spaces of RenderDefs.h, packed
// without padding (BytesPerRow() is the width times the bytes per pixel), drawn into with the
// software renderer it derives from and filled from XPM pictures with DrawXPM. Controls build
// pictures this way and hand them to a bitmap. Reading and writing outside the pixmap does nothing.
// Not locked: a pixmap belongs to the thread that draws into it.
//
// The buffer comes from AllocData, which takes 1 to 16,000,000 bytes; a subclass may supply its
// own memory (and a larger limit) by overriding AllocData and FreeData, and then calls MakeEmpty()
// in its own destructor, since ~YPixmap can only reach YPixmap::FreeData.
class YOLXX_EXPORT YPixmap : public YRender {
public:
	YPixmap();
	YPixmap(uint32 w, uint32 h, y_color_space cs);
	YPixmap(YRect rect, y_color_space cs);
	virtual ~YPixmap();

	YPixmap(const YPixmap &) = delete;
	YPixmap &operator=(const YPixmap &) = delete;

	// Y_OK with a buffer, Y_ERROR without.
	virtual y_status_t InitCheck() const;
	// (0, 0, columns, rows); each output only when its pointer is not NULL.
	virtual void GetFrame(int32 *x, int32 *y, uint32 *w, uint32 *h) const;
	// The colour leaves unchanged without a buffer or outside the pixmap; Y_CMAP8 pixels read
	// through the colour map.
	virtual void GetPixel(int32 x, int32 y, y_rgb_color &color) const;
	virtual void PutPixel(int32 x, int32 y, y_rgb_color color);
	// Nothing for a negative x or y or one beyond the pixmap; w and h are cut to it. In Y_OP_COPY
	// rows are filled directly (32-bit spaces at memory speed), otherwise pixel by pixel.
	virtual void PutRect(int32 x, int32 y, uint32 w, uint32 h, y_rgb_color color);
	virtual void *AllocData(unsigned long size);
	virtual void FreeData(void *data);

	// A pixmap of w x h pixels, zero-filled; w or h of 0 frees the buffer and succeeds. False for
	// an unsupported colour space (with a warning), a size beyond AllocData or 4 GiB, or a failed
	// allocation, the pixmap then unchanged.
	bool ResizeTo(uint32 w, uint32 h, y_color_space cs);
	// w = ceil(right - left) + 1, h likewise; a ceiling that is negative or above 2147483646 is 0.
	bool ResizeTo(YRect rect, y_color_space cs);
	void MakeEmpty();

	// (0, 0, columns - 1, rows - 1), or (0, 0, -1, -1) without a buffer.
	YRect Bounds() const;
	y_color_space ColorSpace() const { return fColorSpace; }
	// 0 without a buffer.
	uint32 BytesPerRow() const;
	uint32 BitsLength() const;
	void *Bits() const { return fBits; }

	using YRender::GetPixel;
	// The colour read into (0, 0, 0, 0).
	y_rgb_color GetPixel(int32 x, int32 y) const;
	void SetPixel(int32 x, int32 y, y_rgb_color color) { PutPixel(x, y, color); }

	// Copies raw bytes to a byte offset of the buffer, cut to its end. Nothing for NULL data, a
	// length not above 0, a negative offset or no buffer; a colour space other than the pixmap's
	// warns "[RENDER]: %s --- color space must same as the pixmap." and copies nothing.
	void SetBits(const void *data, int32 length, int32 offset, y_color_space cs);

	// Draws an XPM picture given as its array of lines (the quoted strings of an XPM file, without
	// the C syntax around them; a NULL entry ends the array early): a header "width height colours
	// chars-per-pixel", one line per colour ("<key> c #RRGGBB" or "<key> c None"), one line per
	// row. The picture's part from (src_x, src_y), w x h pixels (negative: to the picture's edge),
	// goes to (dest_x, dest_y); "None" pixels stay unchanged; with alpha below 255 the colours are
	// mixed into the pixmap. Pixels outside the pixmap are left out.
	// False when nothing could be drawn (bad arguments, a malformed header, an incomplete colour
	// table) or when a row that reached the pixmap was broken (a key missing from the table, a
	// short line, a missing line); the pixels before the fault stay drawn.
	bool DrawXPM(const char **xpm, int32 dest_x = 0, int32 dest_y = 0, int32 src_x = 0,
		int32 src_y = 0, int32 w = -1, int32 h = -1, uint8 alpha = 255);

private:
	uint8 *PixelAt(int32 x, int32 y) const;

	void *fBits;
	y_color_space fColorSpace;
	uint32 fRows;
	uint32 fColumns;
	uint32 fBytesPerRow;
};
