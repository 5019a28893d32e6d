#pragma once
// The recording graphics engine of the views and windows tests. It is loaded the way any engine
// is, through the application's engine search (the add-on in engine/RecordingAddon.cpp hands out
// the engine this test program defines), and it writes every engine, window, drawable and
// context call, in order, with its arguments, into one log that every test reads
// (recording::TheLog()). Drawing calls also record the state of the context they were given.
//
// Objects are named by kind and number in the order they are made, counting from 1 for each
// new engine (so from the start of each test's application): "engine", "window1", "pixmap1",
// "context1". A call reads "window1.SetTitle(\"Hello\")"; a drawing call's state reads
// "mode 0 clip [(0,0,99,49)] high (0,0,0,255) low (255,255,255,255) pattern solid-high pen 0".
//
// Drawables (pixmaps and windows) keep a memory image drawn with the library's renderer and
// clipped to the context's clipping, so tests can probe pixels; windows keep every attribute they
// were given. Every call that returns a status (and every Create call) can be told to fail
// (Fail). Windows give tests the messenger they were contacted with, to send engine events.
//
// Threads: the log has its own lock; windows and drawables are called by the library window's
// thread or with its lock held, and lock their own attributes for the tests that read them.

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <yolxx/app/Messenger.h>
#include <yolxx/graphics/FontEngine.h>
#include <yolxx/graphics/GraphicsContext.h>
#include <yolxx/graphics/GraphicsDrawable.h>
#include <yolxx/graphics/GraphicsEngine.h>
#include <yolxx/graphics/GraphicsWindow.h>
#include <yolxx/graphics/Region.h>
#include <yolxx/render/Pixmap.h>

namespace recording {

struct Call {
	std::string object;		// "engine", "window1", "pixmap2", "context3"
	std::string method;		// "CreateWindow", "FillRect"
	std::string args;		// "10, 20, 99, 49"
	std::string state;		// drawing calls: the context's state; empty otherwise

	std::string Text() const { return object + "." + method + "(" + args + ")"; }
};

class Log {
public:
	void Add(Call call);
	std::vector<Call> Calls();
	// Text() of every call since the mark (0: all).
	std::vector<std::string> Texts(size_t since = 0);
	// Those of the calls on the named objects.
	std::vector<std::string> TextsOf(const std::vector<std::string> &objects, size_t since = 0);
	// The position a later Texts(since) starts from.
	size_t Mark();
	// Waits, bounded, until a call whose text starts with prefix is logged after the mark.
	bool WaitFor(const std::string &prefix, size_t since = 0);

	// Calls and numbering start again (a new engine does this).
	void Reset();
	int NextNumber(const std::string &kind);

	// The call "kind.Method" (any object of the kind: "window.SetLook") or "object.Method"
	// ("window2.SetLook") returns status from now on, times times (-1: for ever). Create calls
	// then return NULL. Kinds: engine, window, pixmap, context.
	void Fail(const std::string &call, y_status_t status = Y_ERROR, int times = -1);
	void ClearFailures();
	// Whether this call is to fail, and with what.
	bool Failing(const std::string &kind, const std::string &object, const std::string &method,
		y_status_t *status);

private:
	struct Failure {
		y_status_t status;
		int times;
	};
	std::mutex fLock;
	std::condition_variable fChanged;
	std::vector<Call> fCalls;
	std::map<std::string, int> fNumbers;
	std::map<std::string, Failure> fFailures;
};

// The one log of the process.
Log &TheLog();

// The context's state as drawing calls record it.
std::string StateOf(const YGraphicsContext *context);
std::string ColorText(y_rgb_color color);
std::string RegionText(const YRegion &region);

// A context that logs every setter.
class RecordingContext : public YGraphicsContext {
public:
	RecordingContext();
	const std::string &Name() const { return fName; }

	using YGraphicsContext::SetHighColor;
	using YGraphicsContext::SetLowColor;
	y_status_t SetDrawingMode(y_drawing_mode mode) override;
	y_status_t SetClipping(const YRegion &clipping) override;
	y_status_t SetHighColor(y_rgb_color color) override;
	y_status_t SetLowColor(y_rgb_color color) override;
	y_status_t SetPattern(y_pattern pattern) override;
	y_status_t SetPenSize(uint32 pen_size) override;
	y_status_t SetSquarePointStyle(bool state) override;

private:
	bool Record(const char *method, const std::string &args, y_status_t *status);
	std::string fName;
};

// The memory image of a drawable: a 32-bit pixmap whose pixel writes keep to a clipping region
// (none: everywhere).
class Image : public YPixmap {
public:
	Image(uint32 w, uint32 h, y_rgb_color background);
	void SetClip(const YRegion *clip) { fClip = clip; }
	void PutPixel(int32 x, int32 y, y_rgb_color color) override;
	void PutRect(int32 x, int32 y, uint32 w, uint32 h, y_rgb_color color) override;
	// The renderer's state from the context.
	void Take(const YGraphicsContext *context);

private:
	const YRegion *fClip = nullptr;
};

// What both kinds of drawable share: the name, the image and the logging drawing calls.
class Canvas {
public:
	virtual ~Canvas() {}
	const std::string &Name() const { return fName; }
	// A copy of the pixel; a test probe.
	y_rgb_color Pixel(int32 x, int32 y);
	// The whole image as rows of characters, one per pixel, from a colour key (others: '?').
	std::vector<std::string> Rows(const std::map<char, y_rgb_color> &key);
	uint32 Width();
	uint32 Height();

protected:
	friend class CanvasCalls;
	template <class> friend class Drawable;
	Canvas(const std::string &kind, uint32 w, uint32 h);
	std::string fKind;
	std::string fName;
	std::mutex fImageLock;
	std::unique_ptr<Image> fImage;
};

// The drawing calls of YGraphicsDrawable, logged and drawn into the canvas; Base is the engine
// class (YGraphicsDrawable or YGraphicsWindow).
template <class Base>
class Drawable : public Base, public Canvas {
public:
	Drawable(const std::string &kind, uint32 w, uint32 h) : Canvas(kind, w, h) {}

	using Base::SetBackgroundColor;
	y_status_t SetBackgroundColor(y_rgb_color color) override;
	y_status_t ResizeTo(uint32 w, uint32 h) override;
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
};

class RecordingPixmap : public Drawable<YGraphicsDrawable> {
public:
	RecordingPixmap(uint32 w, uint32 h) : Drawable("pixmap", w, h) {}
};

// Every attribute an engine window was given.
struct WindowAttributes {
	int32 x = 0, y = 0;
	uint32 w = 0, h = 0;
	uint32 flags = 0;
	uint32 look = 0;
	uint32 feel = 0;
	bool hasTitle = false;
	std::string title;
	uint32 workspaces = 0;
	bool shown = false;
	bool iconified = false;
	int raised = 0;
	std::string behind;		// the window it was lowered behind
	bool activated = false;
	uint32 limits[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
	int mouseGrabs = 0;		// grabs minus ungrabs
	int keyboardGrabs = 0;
	bool contacted = false;
	y_rgb_color background = {255, 255, 255, 255};
};

class RecordingWindow : public Drawable<YGraphicsWindow> {
public:
	RecordingWindow(int32 x, int32 y, uint32 w, uint32 h);
	~RecordingWindow() override;

	WindowAttributes Attributes();
	// The messenger the window was contacted with (invalid: none).
	YMessenger Contact();
	// Sends a window event as an engine does; Y_ERROR while not contacted.
	y_status_t SendEvent(const YMessage &event);
	// Posts an input event to the application with this window as its target.
	y_status_t PostInput(const YMessage &event);
	// What QueryMouse reports.
	void SetMouse(int32 x, int32 y, int32 buttons);

	y_status_t SetBackgroundColor(y_rgb_color color) override;
	y_status_t ContactTo(const YMessenger *messenger) override;
	y_status_t SetFlags(uint32 flags) override;
	y_status_t SetLook(y_window_look look) override;
	y_status_t SetFeel(y_window_feel feel) override;
	y_status_t SetTitle(const char *title) override;
	y_status_t SetWorkspaces(uint32 workspaces) override;
	y_status_t GetWorkspaces(uint32 *workspaces) override;
	y_status_t Iconify() override;
	y_status_t Show() override;
	y_status_t Hide() override;
	y_status_t Raise() override;
	y_status_t Lower(YGraphicsWindow *front) override;
	y_status_t Activate(bool state) override;
	y_status_t GetActivatedState(bool *state) const override;
	y_status_t MoveTo(int32 x, int32 y) override;
	y_status_t MoveAndResizeTo(int32 x, int32 y, uint32 w, uint32 h) override;
	y_status_t SetSizeLimits(uint32 min_w, uint32 max_w, uint32 min_h, uint32 max_h) override;
	y_status_t GetSizeLimits(uint32 *min_w, uint32 *max_w, uint32 *min_h,
		uint32 *max_h) override;
	y_status_t GrabMouse() override;
	y_status_t UngrabMouse() override;
	y_status_t GrabKeyboard() override;
	y_status_t UngrabKeyboard() override;
	y_status_t QueryMouse(int32 *x, int32 *y, int32 *buttons) override;

private:
	// Logs the call; false (with the status) when it is told to fail.
	bool Record(const char *method, const std::string &args, y_status_t *status) const;

	mutable std::mutex fLock;
	WindowAttributes fAttributes;
	YMessenger fContact;
	int32 fMouse[3] = {0, 0, 0};
};

// The fonts of the recording engine: fixed metrics, so text sizes are known exactly. Every
// character (UTF-8 sequence) advances size / 2; ascent size * 3 / 4, descent size / 4, leading 0.
// It renders through a pixel buffer (Y_FONT_RENDER_PIXMAP, the mode it starts in): each
// character a box of its advance less one column, one row shorter than the line at top and
// bottom, of one coverage (255 unless a test sets another). Switched to Y_FONT_RENDER_DIRECTLY
// it draws the same boxes itself: one FillRect per character into the view's window pixmap with
// the view's context, the box's top at the pen's baseline less the ascent. The engine registers
// "helvetica" "medium", "helvetica" "bold" and "times" "medium", so the default fonts are the
// registry's usual ones.
class FixedFontEngine : public YFontEngine {
public:
	FixedFontEngine(const char *family, const char *style);

	using YFontEngine::RenderString;
	using YFontEngine::StringWidth;
	bool IsValid() const override { return true; }
	bool IsScalable() const override { return true; }
	float StringWidth(const char *string, float size, float spacing, float shear, bool bold,
		int32 length) const override;
	void GetHeight(y_font_height *height, float size, float shear, bool bold) const override;
	uint8 *RenderString(const char *string, int32 *width, int32 *height, bool *aliasing,
		float size, float spacing, float shear, bool bold, int32 length) override;
	YRect RenderString(YHandler *view, const char *string, float size, float spacing,
		float shear, bool bold, int32 length) override;
	// The aliasing flag ForceFontAliasing was last given (with the engine locked).
	bool ForcedAliasing() const { return fForced; }

	// The coverage of the boxes in the buffer, and what the buffer form says of aliasing:
	// 1 aliased, 0 anti-aliased, -1 leaves the flag as the view passed it.
	void SetCoverage(uint8 coverage, int aliased = -1);
	void ForceFontAliasing(bool force) override { fForced = force; }

	static int32 Characters(const char *string, int32 length);

private:
	uint8 fCoverage = 255;
	int fAliased = -1;
	bool fForced = false;
};

class RecordingEngine : public YGraphicsEngine {
public:
	RecordingEngine();
	~RecordingEngine() override;

	y_status_t Initalize() override;
	void Cancel() override;
	YGraphicsContext *CreateContext() override;
	YGraphicsDrawable *CreatePixmap(uint32 w, uint32 h) override;
	YGraphicsWindow *CreateWindow(int32 x, int32 y, uint32 w, uint32 h) override;
	y_status_t InitalizeFonts() override;
	void DestroyFonts() override;
	y_status_t UpdateFonts(bool check_only) override;
	y_status_t GetDesktopBounds(uint32 *w, uint32 *h) override;
	y_status_t GetCurrentWorkspace(uint32 *workspace) override;
	y_status_t SetCursor(const void *cursor_data) override;
	y_status_t GetDefaultCursor(YCursor *cursor) override;

	// The mask GetCurrentWorkspace reports (1: the first workspace).
	void SetCurrentWorkspace(uint32 mask) { fWorkspace = mask; }

private:
	bool Record(const char *method, const std::string &args, y_status_t *status);
	uint32 fWorkspace = 1;
};

// The engine of yol_app when it is the recording one, else NULL.
RecordingEngine *TheEngine();
// The engine objects of a window and a view, as the recording engine made them.
RecordingWindow *EngineWindow(YWindow *window);
RecordingPixmap *Pixmap(YWindow *window);
RecordingContext *ContextOf(YView *view);

}	// namespace recording
