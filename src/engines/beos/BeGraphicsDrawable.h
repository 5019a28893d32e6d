#pragma once
// YBeGraphicsDrawable: every pixmap of the built-in engine (what its CreatePixmap returns). A
// 32-bit kit bitmap that accepts views, with one view drawing into it: windows' off-screen
// images and bitmaps' pixels live in one. Before each drawing call the view takes over the
// context's mode, pen, colours and clipping (__yol_prepare_beview); CopyTo brings the pixels
// into another pixmap or, by the window copy request, onto an engine window.
//
// Threads and locks: any thread, as the library calls it (a window's pixmap from the window's
// thread or with its looper lock). Every operation takes the engine lock, then the bitmap's
// lock, then, copying into another pixmap, the target bitmap's lock. A copy to a window holds
// the engine lock while the window's native thread draws the bitmap.
//
// | state    | made when                                          | operations        |
// | usable   | an engine and a bitmap of w + 1 by h + 1 pixels     | draw while the engine runs |
// | unusable | no engine, extents 0xFFFFFFFF, or a bitmap too large | every one gives -1 |
//
// The engine's CreatePixmap checks InitCheck and deletes an unusable pixmap. A failed ResizeTo
// keeps the old bitmap and its pixels.

#include <yolxx/graphics/GraphicsDrawable.h>
#include <yolxx/support/SupportDefs.h>

#include "platform/kit/Bitmap.h"

namespace yolkit {
class BView;
}

class YBeEngineLock;
class YGraphicsContext;

// The bitmap of a pixmap: BRect(0, 0, w, h), B_RGB32, accepting views, with its one view, white.
class YBeBitmapPriv : public yolkit::BBitmap {
public:
	YBeBitmapPriv(uint32 w, uint32 h);
	// Leaves the registry of live bitmaps first (waiting for a window copy reading it).
	~YBeBitmapPriv();

	// NULL when the bitmap could not be made (too large, no memory).
	yolkit::BView *View() const { return fView; }

private:
	yolkit::BView *fView;
};

class YBeGraphicsDrawable : public YGraphicsDrawable {
public:
	// YBeGraphicsEngine is a YBeEngineLock; NULL gives an unusable pixmap.
	YBeGraphicsDrawable(YBeEngineLock *engine, uint32 w, uint32 h);
	virtual ~YBeGraphicsDrawable();

	// Y_OK for a usable pixmap, else Y_NO_INIT.
	y_status_t InitCheck() const;

	y_status_t SetBackgroundColor(y_rgb_color color) override;
	using YGraphicsDrawable::SetBackgroundColor;
	// A new white bitmap of w + 1 by h + 1 pixels; the old content is not kept.
	y_status_t ResizeTo(uint32 w, uint32 h) override;
	// Opaque copies only (alpha 255); into another pixmap of this engine, or an engine window.
	y_status_t CopyTo(YGraphicsDrawable *dst, int32 x, int32 y, uint32 w, uint32 h, int32 dst_x,
		int32 dst_y, uint32 dst_w, uint32 dst_h, uint8 alpha, const YRegion *clipping) override;
	// Y_RGB32, Y_RGBA32 (alpha dropped), Y_RGB24 and Y_RGB24_BIG pixmaps; Y_CMAP8 is refused.
	y_status_t DrawPixmap(YGraphicsContext *context, const YPixmap *pixmap, int32 x, int32 y,
		uint32 w, uint32 h, int32 dst_x, int32 dst_y, uint32 dst_w, uint32 dst_h) override;
	y_status_t StrokePoint(YGraphicsContext *context, int32 x, int32 y) override;
	y_status_t StrokePoints(YGraphicsContext *context, const int32 *pts, int32 count) override;
	y_status_t StrokePoints_Colors(YGraphicsContext *context, const YList *lists, int32 count,
		const y_rgb_color *colors) override;
	y_status_t StrokePoints_Alphas(YGraphicsContext *context, const int32 *pts,
		const uint8 *alpha, int32 count) override;
	y_status_t StrokeLine(YGraphicsContext *context, int32 x0, int32 y0, int32 x1,
		int32 y1) override;
	y_status_t StrokePolygon(YGraphicsContext *context, const int32 *pts, int32 count,
		bool closed) override;
	y_status_t FillPolygon(YGraphicsContext *context, const int32 *pts, int32 count) override;
	y_status_t StrokeRect(YGraphicsContext *context, int32 x, int32 y, uint32 w,
		uint32 h) override;
	y_status_t FillRect(YGraphicsContext *context, int32 x, int32 y, uint32 w, uint32 h) override;
	y_status_t StrokeRects(YGraphicsContext *context, const int32 *rects, int32 count) override;
	y_status_t FillRects(YGraphicsContext *context, const int32 *rects, int32 count) override;
	y_status_t FillRegion(YGraphicsContext *context, const YRegion &region) override;
	y_status_t StrokeRoundRect(YGraphicsContext *context, int32 x, int32 y, uint32 w, uint32 h,
		uint32 x_radius, uint32 y_radius) override;
	y_status_t FillRoundRect(YGraphicsContext *context, int32 x, int32 y, uint32 w, uint32 h,
		uint32 x_radius, uint32 y_radius) override;
	y_status_t StrokeArc(YGraphicsContext *context, int32 x, int32 y, uint32 w, uint32 h,
		float start_angle, float end_angle) override;
	y_status_t FillArc(YGraphicsContext *context, int32 x, int32 y, uint32 w, uint32 h,
		float start_angle, float end_angle) override;

	// For the engine's font engines and window copies: the bitmap (NULL when unusable) and the
	// engine. Drawing into the bitmap takes the engine lock, then the bitmap's lock.
	YBeBitmapPriv *Bitmap() const { return fBitmap; }
	YBeEngineLock *Engine() const { return fEngine; }

private:
	YBeGraphicsDrawable(const YBeGraphicsDrawable &) = delete;
	YBeGraphicsDrawable &operator=(const YBeGraphicsDrawable &) = delete;

	template <typename Draw>
	y_status_t _Draw(YGraphicsContext *context, Draw draw);

	YBeBitmapPriv *fBitmap;
	YBeEngineLock *fEngine;
};

// Hands the context's state to the view: drawing mode, pen size, high and low colours, and its
// clipping as the view's clipping constraint. False (with a warning for Y_OP_XOR, which the kit
// cannot draw) when the view or context is missing, the clipping has no rectangles, or the mode
// is refused. The pattern and the point style are read by each operation.
bool __yol_prepare_beview(yolkit::BView *view, YGraphicsContext *context);
