#pragma once
// YGraphicsDrawable: a drawing target of a graphics engine, an off-screen pixmap (made by the
// engine's CreatePixmap) or, as the base of YGraphicsWindow, an engine window. Every window owns
// one pixmap of its size that its views draw into; bitmaps have one each. An engine implements
// the pure operations; the library calls them and never looks inside.
//
// Coordinates are whole pixels of this drawable. A rectangle passes as its left-top corner and
// its extents w = right - left, h = bottom - top: edges are inclusive, so (0, 0, 9, 9) covers
// 10 by 10 pixels. Every drawing call reads the colours, pattern, mode, pen size and point style
// from the context and is clipped to the context's clipping region. Every operation that returns
// y_status_t gives Y_OK on success; callers treat anything else as failure (a view then skips its
// window update for that primitive).
//
// Threads: not locked by the library. A window's pixmap belongs to the window's thread; other
// code holds the window's looper lock. An engine that shares state between drawables guards it
// itself.

#include <yolxx/graphics/GraphicsDefs.h>
#include <yolxx/support/SupportDefs.h>

class YGraphicsContext;
class YList;
class YPixmap;
class YRegion;

class YOLXX_EXPORT YGraphicsDrawable {
public:
	// Background (255, 255, 255, 255).
	YGraphicsDrawable();
	// Frees nothing.
	virtual ~YGraphicsDrawable();

	// The base stores the colour and gives Y_OK; an engine applies the colour, then calls the base.
	virtual y_status_t SetBackgroundColor(y_rgb_color color);

	virtual y_status_t ResizeTo(uint32 w, uint32 h) = 0;
	// Copies the source rectangle of this drawable to the destination rectangle of dst, scaling
	// when the extents differ, with the opacity alpha (255 opaque), limited to clipping unless it
	// is NULL.
	virtual y_status_t CopyTo(YGraphicsDrawable *dst, int32 x, int32 y, uint32 w, uint32 h,
		int32 dst_x, int32 dst_y, uint32 dst_w, uint32 dst_h, uint8 alpha,
		const YRegion *clipping) = 0;
	// Draws a rectangle of an in-memory pixmap into the destination rectangle.
	virtual y_status_t DrawPixmap(YGraphicsContext *context, const YPixmap *pixmap, int32 x,
		int32 y, uint32 w, uint32 h, int32 dst_x, int32 dst_y, uint32 dst_w, uint32 dst_h) = 0;
	virtual y_status_t StrokePoint(YGraphicsContext *context, int32 x, int32 y) = 0;
	// pts holds count pairs x, y.
	virtual y_status_t StrokePoints(YGraphicsContext *context, const int32 *pts, int32 count) = 0;
	// lists is an array of count lists; list i holds pointers to points (two int32, x then y)
	// drawn in colors[i], or in the context's high colour when colors is NULL.
	virtual y_status_t StrokePoints_Colors(YGraphicsContext *context, const YList *lists,
		int32 count, const y_rgb_color *colors) = 0;
	// Point i in the high colour with the opacity alpha[i].
	virtual y_status_t StrokePoints_Alphas(YGraphicsContext *context, const int32 *pts,
		const uint8 *alpha, int32 count) = 0;
	virtual y_status_t StrokeLine(YGraphicsContext *context, int32 x0, int32 y0, int32 x1,
		int32 y1) = 0;
	// pts holds count pairs x, y; closed joins the last point to the first.
	virtual y_status_t StrokePolygon(YGraphicsContext *context, const int32 *pts, int32 count,
		bool closed) = 0;
	virtual y_status_t FillPolygon(YGraphicsContext *context, const int32 *pts, int32 count) = 0;
	virtual y_status_t StrokeRect(YGraphicsContext *context, int32 x, int32 y, uint32 w,
		uint32 h) = 0;
	virtual y_status_t FillRect(YGraphicsContext *context, int32 x, int32 y, uint32 w,
		uint32 h) = 0;
	// rects holds count groups x, y, w, h.
	virtual y_status_t StrokeRects(YGraphicsContext *context, const int32 *rects, int32 count) = 0;
	virtual y_status_t FillRects(YGraphicsContext *context, const int32 *rects, int32 count) = 0;
	virtual y_status_t FillRegion(YGraphicsContext *context, const YRegion &region) = 0;
	virtual y_status_t StrokeRoundRect(YGraphicsContext *context, int32 x, int32 y, uint32 w,
		uint32 h, uint32 x_radius, uint32 y_radius) = 0;
	virtual y_status_t FillRoundRect(YGraphicsContext *context, int32 x, int32 y, uint32 w,
		uint32 h, uint32 x_radius, uint32 y_radius) = 0;
	// The arc of the ellipse inscribed in the rectangle, from start_angle to end_angle in degrees.
	virtual y_status_t StrokeArc(YGraphicsContext *context, int32 x, int32 y, uint32 w, uint32 h,
		float start_angle, float end_angle) = 0;
	virtual y_status_t FillArc(YGraphicsContext *context, int32 x, int32 y, uint32 w, uint32 h,
		float start_angle, float end_angle) = 0;

	y_rgb_color BackgroundColor() const;
	// Packs the colour and calls the virtual form.
	y_status_t SetBackgroundColor(uint8 r, uint8 g, uint8 b, uint8 a = 255);

private:
	y_rgb_color fBackground;
};
