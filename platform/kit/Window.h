#pragma once
// BWindow: a looper with its own thread (started by Run, a kernel stand-in thread whose id
// wait_for_thread accepts), a place on the virtual screen and a 32-bit backing store that its
// views draw into. The screen's record of the window (frame, look, feel, flags, title,
// workspaces, hidden, minimized) is the truth; every query reads it.
//
// Threads: the window's thread runs every hook and handles every message with the window
// locked. Other threads call the window only with it locked (Lock); the queries are safe from
// any thread. Program calls and user actions alike change the state first and then post the
// hook's message, so FrameMoved, FrameResized, WorkspacesChanged, WindowActivated and
// WorkspaceActivated always run on the window's thread and see the new state. The thread waits
// for nothing but its queue and its own lock.
//
// | state       | reached by                                                              |
// | hidden      | the constructor (not locked, not running)                               |
// | running     | Run                                                                     |
// | shown       | Show (raises and focuses unless B_AVOID_FRONT / B_AVOID_FOCUS)          |
// | quitting    | Quit (lock held): see BLooper; the window leaves the screen, then its   |
// |             | thread deletes it                                                       |
// A window whose making failed (fault hook) has an invalid messenger, refuses Run, and Quit
// deletes it.

#include <memory>
#include <string>
#include <vector>

#include "platform/kit/Canvas.h"
#include "platform/kit/Geometry.h"
#include "platform/kit/InterfaceDefs.h"
#include "platform/kit/Looper.h"

namespace yolkit {

class BView;

namespace detail {
struct WindowRecord;
class VirtualScreen;
}  // namespace detail

class BWindow : public BLooper {
public:
	BWindow(BRect frame, const char *title, window_type type, uint32_t flags,
		uint32_t workspaces = B_CURRENT_WORKSPACE);
	BWindow(BRect frame, const char *title, window_look look, window_feel feel, uint32_t flags,
		uint32_t workspaces = B_CURRENT_WORKSPACE);
	// Deletes the views; the window leaves the screen.
	virtual ~BWindow();

	status_t InitCheck() const;

	thread_id Run() override;
	void Quit() override;
	bool QuitRequested() override;
	// The base form: window events call their hooks, input goes to the views (the pointer grab's
	// view or the one under the pointer; the focus view for keys), a redraw round draws the
	// views; the rest goes to BLooper::DispatchMessage.
	void DispatchMessage(BMessage *message, BHandler *handler) override;
	void MessageReceived(BMessage *message) override;

	// ---- hooks (the window's thread, after the state changed)
	virtual void FrameMoved(BPoint newPosition);
	virtual void FrameResized(float newWidth, float newHeight);
	virtual void WorkspacesChanged(uint32_t oldWorkspaces, uint32_t newWorkspaces);
	virtual void WorkspaceActivated(int32_t workspace, bool active);
	virtual void WindowActivated(bool active);
	// A program call and the hook of a user's minimize alike.
	virtual void Minimize(bool minimize);

	// ---- visibility and order
	virtual void Show();
	virtual void Hide();
	bool IsHidden() const;
	bool IsMinimized() const;
	void Activate(bool active = true);
	bool IsActive() const;
	// Topmost visible window of the current workspace.
	bool IsFront() const;
	// Directly behind `window`; B_BAD_VALUE for NULL or a window that is gone.
	status_t SendBehind(const BWindow *window);

	// ---- geometry (extents: right - left)
	BRect Frame() const;
	BRect Bounds() const;
	void MoveTo(BPoint where);
	void MoveTo(float x, float y) { MoveTo(BPoint(x, y)); }
	void MoveBy(float dx, float dy);
	// Clamped to the size limits and to 16384.
	void ResizeTo(float width, float height);
	void ResizeBy(float dw, float dh);
	// Kept as given and returned unchanged; the frame is clamped to them at once.
	void SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight);
	void GetSizeLimits(float *minWidth, float *maxWidth, float *minHeight,
		float *maxHeight) const;
	BPoint ConvertToScreen(BPoint point) const;
	BRect ConvertToScreen(BRect rect) const;
	BPoint ConvertFromScreen(BPoint point) const;
	BRect ConvertFromScreen(BRect rect) const;

	// ---- appearance and workspaces
	status_t SetLook(window_look look);
	window_look Look() const;
	status_t SetFeel(window_feel feel);
	window_feel Feel() const;
	status_t SetFlags(uint32_t flags);
	uint32_t Flags() const;
	void SetTitle(const char *title);
	// The caller holds the lock.
	const char *Title() const { return fTitle.c_str(); }
	// 0 (B_CURRENT_WORKSPACE) stands for the current workspace.
	void SetWorkspaces(uint32_t workspaces);
	uint32_t Workspaces() const;

	// ---- views (the caller holds the lock)
	void AddChild(BView *child, BView *before = NULL);
	bool RemoveChild(BView *child);
	int32_t CountChildren() const { return (int32_t)fViews.size(); }
	BView *ChildAt(int32_t index) const;
	BView *CurrentFocus() const { return fFocus; }

	// ---- kit-internal
	// The backing store (the caller holds the lock).
	Canvas *BackingStore() { return &fCanvas; }
	// Records the area to draw again and starts one redraw round for all of it.
	void _InvalidateCanvasRect(BRect rect);
	void _SetFocus(BView *view, bool focus);
	void _ViewLeaving(BView *view);
	status_t _SetEventMask(BView *view, uint32_t mask, uint32_t options);
	int32_t _ScreenId() const;

private:
	friend class detail::VirtualScreen;

	void _Init(BRect frame, const char *title, window_look look, window_feel feel,
		uint32_t flags, uint32_t workspaces);
	void _FollowFrame();
	void _Update(BRect rect);
	void _DrawView(BView *view, BRect rect);
	BView *_ViewAt(BView *view, BPoint where) const;
	BView *_MouseView(BPoint where) const;
	void _LeaveScreen();

	std::shared_ptr<detail::WindowRecord> fRecord;
	std::string fTitle;
	Canvas fCanvas;
	std::vector<BView *> fViews;
	BView *fFocus = nullptr;
	BRect fPendingUpdate;
	// The frame the backing store and the views were last laid out for.
	BRect fKnownFrame;
	bool fUpdatePosted = false;
	bool fInitOK = true;
};

}  // namespace yolkit
