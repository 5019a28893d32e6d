#pragma once
// YBeGraphicsWindow: the engine window the built-in engine's CreateWindow returns. It never
// touches its native window (a kit BWindow, YBePrivateWin) itself: every operation is a request
// message sent synchronously to the native window's thread, which carries it out and replies
// (the window request protocol, NativeWindow.h). Pixmaps reach it by the copy request (code 23)
// through CopyMessenger; its own drawing operations fail.
//
// Threads: the library window's thread, or any thread holding that window's looper lock; each
// call blocks until the native thread answered, so one window's requests run one at a time and
// in order. No engine lock is taken here.
//
// | state     | reached by                             | requests                   |
// | usable    | construction with an engine and sizes  | sent; 0 once answered      |
// | failed    | no engine, an extent of 0xFFFFFFFF, or | -1 at once                 |
// |           | a native window that could not be made |                            |
// | gone      | the native window ended (engine        | -1 at once (messenger      |
// |           | cancelled)                             | invalid)                   |
// The destructor asks the native window to quit and waits for its thread, so nothing of it runs
// once the engine window is deleted.

#include <yolxx/graphics/GraphicsWindow.h>
#include <yolxx/support/SupportDefs.h>

#include "engines/beos/BitmapRegistry.h"
#include "platform/kit/Messenger.h"

namespace yolkit {
class BMessage;
}

class YBeGraphicsEngine;

class YBeGraphicsWindow : public YGraphicsWindow, public YBeCopyTarget {
public:
	// Hidden, at (x, y) with extents w, h.
	YBeGraphicsWindow(YBeGraphicsEngine *engine, int32 x, int32 y, uint32 w, uint32 h);
	~YBeGraphicsWindow() override;

	// Y_OK when the native window runs, else Y_NO_INIT.
	y_status_t InitCheck() const;

	y_status_t SetBackgroundColor(y_rgb_color color) override;
	using YGraphicsDrawable::SetBackgroundColor;
	y_status_t ResizeTo(uint32 w, uint32 h) override;

	// Nothing draws into an engine window: these give -1.
	y_status_t CopyTo(YGraphicsDrawable *dst, int32 x, int32 y, uint32 w, uint32 h, int32 dst_x,
		int32 dst_y, uint32 dst_w, uint32 dst_h, uint8 alpha, const YRegion *clipping) override;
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

	y_status_t ContactTo(const YMessenger *messenger) override;
	// Nothing to do on this platform: 0.
	y_status_t SetFlags(uint32 flags) override;
	y_status_t SetLook(y_window_look look) override;
	// Nothing to do on this platform: 0.
	y_status_t SetFeel(y_window_feel feel) override;
	y_status_t SetTitle(const char *title) override;
	y_status_t SetWorkspaces(uint32 workspaces) override;
	y_status_t GetWorkspaces(uint32 *workspaces) override;
	y_status_t Iconify() override;
	// Also brings a minimized window back.
	y_status_t Show() override;
	y_status_t Hide() override;
	y_status_t Raise() override;
	// -1 without a request for a front that is not a window of this engine.
	y_status_t Lower(YGraphicsWindow *front) override;
	y_status_t Activate(bool state) override;
	y_status_t GetActivatedState(bool *state) const override;
	y_status_t MoveTo(int32 x, int32 y) override;
	y_status_t MoveAndResizeTo(int32 x, int32 y, uint32 w, uint32 h) override;
	y_status_t SetSizeLimits(uint32 min_w, uint32 max_w, uint32 min_h, uint32 max_h) override;
	// 0xFFFFFFFF for a limit the native window does not have (at or above 4294967295, or not a
	// number).
	y_status_t GetSizeLimits(uint32 *min_w, uint32 *max_w, uint32 *min_h,
		uint32 *max_h) override;
	y_status_t GrabMouse() override;
	y_status_t UngrabMouse() override;
	y_status_t GrabKeyboard() override;
	y_status_t UngrabKeyboard() override;
	y_status_t QueryMouse(int32 *x, int32 *y, int32 *buttons) override;

	// The native window's messenger, NULL once it is gone (pixmap copies, tests).
	const yolkit::BMessenger *CopyMessenger() const override;
	YBeGraphicsEngine *Engine() const { return fEngine; }

private:
	YBeGraphicsWindow(const YBeGraphicsWindow &) = delete;
	YBeGraphicsWindow &operator=(const YBeGraphicsWindow &) = delete;

	// Sends the request with code `code` (its fields already added) and waits; true when it
	// was answered (the reply is in the request then). False at once without a native window.
	bool _Request(yolkit::BMessage *request, int32 code) const;
	bool _Request(int32 code) const;

	yolkit::BMessenger fMessenger;
	YBeGraphicsEngine *fEngine;
	// The native window's thread, waited for by the destructor.
	int64 fThread;
};
