#pragma once
// YWindow: the library's top-level window. A looper whose thread the first Show starts; it owns
// three objects of the application's graphics engine: the engine window (the native window),
// an off-screen pixmap of the window's size into which every view draws, and a graphics context
// it paints its background with. It holds the top-level views (front first), the focus view,
// the views that asked for every pointer or keyboard event, the pending screen-update
// rectangles and a pulse runner.
//
// Threads: the window's thread (from the first Show) dispatches its messages with the window
// locked. Other threads lock the window (YLooper::Lock) before they call anything here; no lock
// of the window's own guards its fields. Every call to the engine window is synchronous: it may
// wait until the engine has carried it out.
//
// | state     | reached by                              | thread  | engine window        |
// | hidden    | construction, Hide                      | none    | made, not shown      |
// |           |                                         | (until  |                      |
// |           |                                         | Show)   |                      |
// | shown     | Show (the first one starts the thread)  | running | shown, contacted     |
// | quitting  | Quit with the lock held by the caller   | ends    | hidden, not contacted|
// | deleted   | the thread after Quit, or Quit without  |         | deleted              |
// |           | a thread                                |         |                      |
//
// Deleting a window removes and deletes its top-level views (last first), then the engine
// window, the pixmap and the context. In ~YWindow the window is no longer a derived class: its
// own virtual operations reached from there (Hide) run their YWindow versions only. Quit a window
// rather than delete it; a window deleted directly must not be running.
//
// Fatal (the process ends): a window made without an application that has a graphics engine,
// an engine that cannot make the window's pixmap or context, and Quit from a thread that does
// not hold the window's lock.

#include <yolxx/app/Looper.h>
#include <yolxx/app/Messenger.h>
#include <yolxx/graphics/GraphicsDefs.h>
#include <yolxx/graphics/GraphicsWindowDefs.h>
#include <yolxx/graphics/Point.h>
#include <yolxx/graphics/Rect.h>
#include <yolxx/graphics/Region.h>
#include <yolxx/support/List.h>
#include <yolxx/support/SupportDefs.h>

class YGraphicsContext;
class YGraphicsDrawable;
class YGraphicsEngine;
class YGraphicsWindow;
class YMessage;
class YMessageRunner;
class YView;

class YOLXX_EXPORT YWindow : public YLooper {
public:
	// The type names a look and feel; a type outside 1 to 5 counts as Y_TITLED_WINDOW. The frame
	// is in screen coordinates and kept as given; the engine gets it floored, as extents (an
	// invalid frame gives extents of 0).
	YWindow(YRect frame, const char *title, y_window_type type, uint32 flags,
		uint32 workspaces = Y_CURRENT_WORKSPACE);
	YWindow(YRect frame, const char *title, y_window_look look, y_window_feel feel,
		uint32 flags, uint32 workspaces = Y_CURRENT_WORKSPACE);
	// Reads nothing, makes no engine objects; such a window cannot be shown.
	explicit YWindow(YMessage *archive);
	virtual ~YWindow();

	static YArchivable *Instantiate(YMessage *archive);
	// -1 for NULL; the looper's fields and "class" = "YWindow".
	virtual y_status_t Archive(YMessage *archive, bool deep = true) const;

	// With the window locked by the calling thread: hides and disconnects the engine window,
	// asks the application to quit when the flags hold Y_QUIT_ON_WINDOW_CLOSE, then ends the
	// thread, which deletes the window (without a thread it is deleted at once).
	virtual void Quit();

	// The first Show starts the thread and posts the first full update.
	virtual void Show();
	virtual void Hide();

	// Hooks (empty here); WorkspaceActivated is never called by the library.
	virtual void WindowActivated(bool active);
	virtual void FrameMoved(YPoint newPosition);
	virtual void FrameResized(float newWidth, float newHeight);
	virtual void WorkspacesChanged(uint32 oldWorkspaces, uint32 newWorkspaces);
	virtual void WorkspaceActivated(int32 workspace, bool active);

	// Tells the engine window and the context, and redraws the whole window.
	virtual void SetBackgroundColor(y_rgb_color color);
	void SetBackgroundColor(uint8 r, uint8 g, uint8 b, uint8 a = 255);
	y_rgb_color BackgroundColor() const;

	// ---- engine-window attributes: 0, or the engine window's error (nothing changed)
	// NULL and "" are the same title.
	void SetTitle(const char *title);
	const char *Title() const;
	y_status_t SetLook(y_window_look look);
	y_window_look Look() const;
	y_status_t SetFeel(y_window_feel feel);
	y_window_feel Feel() const;
	// -1 for a type outside 2 to 5 (Y_TITLED_WINDOW included).
	y_status_t SetType(y_window_type type);
	// Y_UNTYPED_WINDOW when the look and feel match no type.
	y_window_type Type() const;
	y_status_t SetFlags(uint32 flags);
	uint32 Flags() const;
	// 0 (Y_CURRENT_WORKSPACE) asks the engine for the current workspace.
	void SetWorkspaces(uint32 workspaces);
	uint32 Workspaces() const;

	// ---- top-level views, front first
	// In front of before (a top-level view of this window), last without it. False, with a
	// warning, for NULL, a view in a tree or a window, or a before that is not one of ours.
	bool AddChild(YView *child, YView *before = NULL);
	// False for anything but one of this window's top-level views.
	bool RemoveChild(YView *child);
	int32 CountChildren() const;
	YView *ChildAt(int32 index) const;
	// The top-level view of that name, else the first found depth first below them.
	YView *FindView(const char *name) const;
	// The first top-level view whose visible region holds the point (window coordinates).
	YView *FindView(YPoint where) const;
	YView *CurrentFocus() const;

	// ---- pulse
	// -1 without pulse runner.
	int64 PulseRate() const;
	void SetPulseRate(y_bigtime_t rate);

	// ---- state
	bool IsHidden() const;
	bool IsActivate() const;
	bool InUpdate() const;
	// Shown and minimized.
	bool IsMinimized() const;
	bool IsMouseGrabbed() const;
	bool IsKeyboardGrabbed() const;
	// Screen coordinates, as given.
	YRect Frame() const;
	YRect Bounds() const;
	// Something waits to be redrawn or copied to the screen.
	bool NeedsUpdate() const;

	// ---- Screen updates: views draw into the pixmap; the pending areas reach the screen here
	// Redraws the expose rectangle through the views, then copies it with the copy rectangle to
	// the screen in one copy. Nothing while a size-changing resize is queued.
	void UpdateIfNeeded();
	// A hold on the copies drawing makes at once, owned by the calling thread and nested; the
	// last EnableUpdates copies what was drawn meanwhile as one rectangle. Using the hold from two
	// threads ends the process.
	void DisableUpdates();
	void EnableUpdates();

	// ---- message dispatch
	// Messages for a view go to the looper's dispatch; the window's own routes input to the focus
	// view, the view under the pointer and the views holding an event mask, and handles the
	// engine's window events, coalescing queued moves and resizes.
	virtual void DispatchMessage(YMessage *message, YHandler *handler);

	// ---- geometry, visibility, workspaces and grabs
	// Each asks the engine window first and changes nothing when it refuses. Screen coordinates.
	void MoveTo(YPoint where);
	void MoveBy(float dx, float dy);
	// Extents (right - left, bottom - top), clamped to the engine window's size limits; the
	// pixmap follows, the whole window is redrawn and the top-level views are re-laid.
	void ResizeTo(float width, float height);
	void ResizeBy(float dw, float dh);
	// A negative value is no limit; the window grows to the minima at once.
	void SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight);
	// -1 for no limit; NULL pointers are skipped.
	void GetSizeLimits(float *minWidth, float *maxWidth, float *minHeight,
		float *maxHeight) const;
	// Releases the grabs; iconifies or restores the engine window while shown.
	virtual void Minimize(bool minimize);
	// Activation is refused while hidden or minimized.
	void Activate(bool state = true);
	// Behind front, or to the front for NULL; the engine's result.
	y_status_t SendBehind(const YWindow *front);
	// Nested by count: the engine window grabs on the first and lets go on the last.
	bool GrabMouse();
	bool GrabKeyboard();
	void UngrabMouse();
	void UngrabKeyboard();
	// Adding (to) or subtracting (from) the frame's left-top; in-place forms skip NULL.
	YPoint ConvertToScreen(YPoint point) const;
	void ConvertToScreen(YPoint *point) const;
	YRect ConvertToScreen(YRect rect) const;
	void ConvertToScreen(YRect *rect) const;
	YRegion ConvertToScreen(const YRegion &region) const;
	void ConvertToScreen(YRegion *region) const;
	YPoint ConvertFromScreen(YPoint point) const;
	void ConvertFromScreen(YPoint *point) const;
	YRect ConvertFromScreen(YRect rect) const;
	void ConvertFromScreen(YRect *rect) const;
	YRegion ConvertFromScreen(const YRegion &region) const;
	void ConvertFromScreen(YRegion *region) const;

private:
	friend class YGraphicsEngine;
	friend class YView;
	friend class YWindowInspector;	// tests

	YWindow(const YWindow &) = delete;
	YWindow &operator=(const YWindow &) = delete;

	// Looper name, background colour, pulse runner: what every constructor does.
	void InitData();
	// The engine objects and attributes of the two public constructors.
	void InitEngine(YRect frame, const char *title, y_window_look look, y_window_feel feel,
		uint32 flags, uint32 workspaces);

	// Attaches, or detaches deepest first, the subtree below view (not view itself).
	static void AddViewChildrenToHandlersList(YWindow *window, YView *view);
	static void RemoveViewChildrenFromHandlersList(YWindow *window, YView *view);

	// Merges the rectangle (window coordinates) into the expose or copy rectangle.
	void AddToExpose(YRect rect);
	void AddToCopy(YRect rect);
	// Asks the window's thread for an update unless the window is in one.
	void PostUpdateIfNeeded();
	// The pulse runner sends while the rate is positive, a view needs pulses and the window shows.
	void RearmPulse();

	// Grabs on the engine window, nested by count.
	bool _GrabMouse_();
	bool _GrabKeyboard_();
	void _UngrabMouse_();
	void _UngrabKeyboard_();
	// Releases every level of both grabs (Hide).
	void ReleaseGrabs();

	// Message dispatch
	void DispatchActivated(YMessage *message);
	void DispatchKey(YMessage *message, bool wasCurrent);
	void DispatchMouse(YMessage *message, bool wasCurrent);
	void DispatchPulse(YMessage *message);
	void DispatchUpdateRequested(YMessage *message, bool wasCurrent);
	void DispatchMovedOrResized(YMessage *message, bool wasCurrent);
	// The head of the queue is an update message (seen under the queue lock).
	bool UpdateQueuedNext() const;
	// The current message, dispatched on entry, has been taken by a handler.
	bool Detached(bool wasCurrent) const;

	// Geometry
	// The activation change every path shares: the flag, the raise, the hooks of window and views.
	void SetActivated(bool state, int64 when);
	// The frame takes the new extents: pixmap, clipping, a full redraw, the views re-laid.
	void ApplyResize(float width, float height);
	// Every top-level view follows the change from old to the new frame by its resizing mode.
	void RelayoutViews(YRect oldFrame);
	// The notices of a move and a resize, sent when the code watched is.
	void NoticeMoved(uint32 watched, int64 when, YPoint where);
	void NoticeResized(uint32 watched, int64 when, float width, float height);

	YGraphicsWindow *fWindow;
	YGraphicsDrawable *fPixmap;
	YGraphicsContext *fContext;
	YRect fFrame;
	char *fTitle;
	y_window_look fLook;
	y_window_feel fFeel;
	uint32 fFlags;
	uint32 fWorkspaces;
	YList fTopViews;
	YView *fFocus;
	YList fPointerMaskViews;
	YList fKeyboardMaskViews;
	YList fViewsUnderPointer;
	int64 fUpdateHoldThread;
	int64 fUpdateHoldCount;
	YRect fCopyRect;
	YRect fExposeRect;
	bool fInUpdate;
	y_rgb_color fBackgroundColor;
	bool fHidden;
	bool fMinimized;
	bool fActivated;
	int64 fActivatedTime;
	int64 fMovedTime;
	int64 fResizedTime;
	uint32 fMouseGrabCount;
	uint32 fKeyboardGrabCount;
	bool fResizePending;
	int64 fPulseRate;
	YMessageRunner *fPulseRunner;
	YList fPulseViews;
	YMessenger fMessenger;
	// Quit has hidden and disconnected the engine window: the thread's own Quit call that
	// follows only ends the looper.
	bool fQuitDone;

	// Screen updates
	// A drawn area (window coordinates) for the screen: copied at once unless the window is in
	// an update or, without force, a thread holds the updates.
	void _Update_(YRect rect, bool force);
	// Fills the area with the background and has the top-level views draw it.
	void _Expose_(YRect rect);
	// A size-changing Y_WINDOW_RESIZED among the first queued messages; with set_pending it
	// also marks the resize pending.
	bool _HasResizeMessage_(bool set_pending);
	// Floors the rectangle and copies that part of the pixmap to the engine window.
	void CopyToScreen(YRect rect);
	// The copy rectangle, cut to the bounds, to the screen; it empties.
	void CopyPending();
};
