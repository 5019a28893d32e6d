#pragma once
// The one in-process virtual screen: every window's place and state, z-order, the active
// window, the current workspace, the pointer, buttons, modifiers, grabs and the cursor, with
// the window-manager policy. Private to the kit; tests reach it through KitTest.h.
//
// One mutex guards it all. Calls come from window threads (holding their window's lock), from
// the application and from test threads; the screen never waits for a window: it posts the
// events and hooks' messages to the window queues (screen lock, then a core's mutex). Frames
// here are the truth; a window's backing store follows its frame on the window's thread.
//
// Policy (the same with and without a display):
// - Visible = shown, not minimized, on the current workspace.
// - Mouse events go to the pointer grab, else to the window where the held buttons went down,
//   else to the topmost visible window under the pointer. A press activates the window it goes
//   to (unless B_AVOID_FOCUS) and raises it (unless B_AVOID_FRONT).
// - Keys go to the keyboard grab, else to the active window.
// - Activate(true) is ignored while hidden or minimized; a window on another workspace switches
//   the screen there first unless B_NO_WORKSPACE_ACTIVATION (then it is ignored). Show and a
//   restore from minimized raise and focus the same way. Every focus change reaches the old and
//   the new window (B_WINDOW_ACTIVATED). When the active window stops being visible or goes
//   away, the topmost visible window that accepts the focus gets it.
// - Program calls and user actions change the state first, then post the hook's message.

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/kit/AppDefs.h"
#include "platform/kit/Geometry.h"
#include "platform/kit/GraphicsDefs.h"
#include "platform/kit/InterfaceDefs.h"
#include "platform/kit/ScreenLog.h"

namespace yolkit {

class BMessage;
class BWindow;
struct Canvas;

namespace detail {

struct LooperCore;

constexpr float kMaxWindowExtent = 16384;

struct WindowRecord {
	int32_t id = 0;
	BWindow *window = nullptr;
	std::shared_ptr<LooperCore> core;
	BRect frame;
	window_look look = B_TITLED_WINDOW_LOOK;
	window_feel feel = B_NORMAL_WINDOW_FEEL;
	uint32_t flags = 0;
	uint32_t workspaces = 1;
	std::string title;
	bool hidden = true;
	bool minimized = false;
	float minWidth = 0;
	float maxWidth = kMaxWindowExtent;
	float minHeight = 0;
	float maxHeight = kMaxWindowExtent;
};

struct WindowState {
	int32_t id;
	BRect frame;
	window_look look;
	window_feel feel;
	uint32_t flags;
	uint32_t workspaces;
	std::string title;
	bool hidden;
	bool minimized;
	bool active;
	bool front;
	bool visible;
	thread_id thread;
	float minWidth, maxWidth, minHeight, maxHeight;
};

class VirtualScreen {
public:
	static VirtualScreen &Get();

	// ---- windows (called by BWindow)
	std::shared_ptr<WindowRecord> Add(BWindow *window, const std::shared_ptr<LooperCore> &core,
		BRect frame, window_look look, window_feel feel, uint32_t flags, uint32_t workspaces,
		const char *title);
	void Remove(WindowRecord *record);
	void Show(WindowRecord *record);
	void Hide(WindowRecord *record);
	void Minimize(WindowRecord *record, bool minimize, bool byUser);
	void Activate(WindowRecord *record, bool active);
	void MoveTo(WindowRecord *record, BPoint where);
	// The new frame (clamped to the limits and the largest extent).
	BRect ResizeTo(WindowRecord *record, float width, float height);
	void SetSizeLimits(WindowRecord *record, float minW, float maxW, float minH, float maxH);
	void GetSizeLimits(WindowRecord *record, float *minW, float *maxW, float *minH, float *maxH);
	void SetLook(WindowRecord *record, window_look look);
	void SetFeel(WindowRecord *record, window_feel feel);
	void SetFlags(WindowRecord *record, uint32_t flags);
	void SetTitle(WindowRecord *record, const char *title);
	void SetWorkspaces(WindowRecord *record, uint32_t workspaces);
	status_t SendBehind(WindowRecord *record, WindowRecord *front);
	status_t SetEventMask(WindowRecord *record, uint32_t mask, uint32_t options);
	bool State(const WindowRecord *record, WindowState *state);
	BRect Frame(const WindowRecord *record);
	bool IsActive(const WindowRecord *record);
	bool IsFront(const WindowRecord *record);

	// ---- the screen
	BRect ScreenFrame();
	int32_t CurrentWorkspace();
	void SwitchWorkspace(int32_t workspace);
	void GetPointer(BPoint *where, uint32_t *buttons);
	uint32_t Modifiers();
	void ShowCursor(bool show);
	void SetCursor(const void *data);

	// ---- input and user actions (tests, a display mirror)
	void MouseMove(BPoint where);
	void MouseDown(BPoint where, uint32_t button, int32_t clicks);
	void MouseUp(BPoint where, uint32_t button);
	void Key(bool down, int32_t key);
	void Text(const char *utf8);
	void SetModifiers(uint32_t modifiers);
	bool UserClose(int32_t id);
	bool UserMove(int32_t id, BPoint where);
	bool UserResize(int32_t id, float width, float height);
	bool UserMinimize(int32_t id, bool minimize);
	bool UserActivate(int32_t id);
	bool UserSetWorkspaces(int32_t id, uint32_t workspaces);
	bool Expose(int32_t id, BRect rect);

	// ---- inspection
	std::vector<WindowState> Windows();	// front to back
	int32_t IdOf(const BWindow *window);
	// Every window with its core, in creation order.
	std::vector<std::pair<std::shared_ptr<LooperCore>, BWindow *>> WindowsInOrder();
	int32_t PointerGrab();
	int32_t KeyboardGrab();
	int32_t ActiveWindow();
	bool CursorShown();
	bool CursorData(uint8_t data[B_CURSOR_DATA_SIZE]);
	void SetDesktopColor(rgb_color color);
	// Visible windows composed back to front over the desktop colour.
	std::vector<uint32_t> Compose(int32_t *width, int32_t *height);
	// The same for the screen's rectangle at (x, y) of the target's size, into the target.
	void ComposeRect(const Canvas &target, int32_t x, int32_t y);

	// ---- the display mirror (Mirror.h): the hook hears of every screen rectangle whose
	// pixels may have changed, with the screen lock held, so it only notes it. NULL: nobody.
	using DamageHook = void (*)(void *cookie, BRect rect);
	void SetDamageHook(DamageHook hook, void *cookie);

	void Record(int32_t window, screen_op op, BRect rect, int64_t value);
	std::vector<ScreenLogEntry> Log();
	void ClearLog();
	// Forgets windows, input state and the log (between tests).
	void Reset();

private:
	VirtualScreen();

	bool _Visible(const WindowRecord *r) const;
	WindowRecord *_Find(int32_t id) const;
	WindowRecord *_Under(BPoint where) const;
	WindowRecord *_MouseTarget() const;
	WindowRecord *_KeyTarget() const;
	void _Post(WindowRecord *r, BMessage *message);
	void _SetActive(WindowRecord *r);
	void _Refocus(bool pickWhenNone);
	void _Raise(WindowRecord *r);
	void _Focus(WindowRecord *r);
	void _SwitchWorkspace(int32_t workspace);
	void _ReleaseGrabs(WindowRecord *r);
	void _MoveTo(WindowRecord *r, BPoint where);
	BRect _ResizeTo(WindowRecord *r, float width, float height);
	void _SetWorkspaces(WindowRecord *r, uint32_t workspaces);
	void _Minimize(WindowRecord *r, bool minimize, bool byUser);
	void _Log(int32_t window, screen_op op, BRect rect = BRect(), int64_t value = 0);
	void _Damage(BRect rect);
	void _Damage(const WindowRecord *r, screen_op op, BRect rect);
	BMessage *_MouseMessage(uint32_t what, WindowRecord *r, BPoint where) const;
	void _KeyMessage(bool down, int32_t key, const char *bytes, int32_t length, bool mapped);

	std::mutex fLock;
	int32_t fWidth;
	int32_t fHeight;
	rgb_color fDesktop;
	int32_t fCurrent = 0;
	int32_t fNextId = 0;
	std::vector<std::shared_ptr<WindowRecord>> fWindows;	// creation order
	std::vector<WindowRecord *> fZ;	// front first
	WindowRecord *fActive = nullptr;
	WindowRecord *fPointerGrab = nullptr;
	WindowRecord *fKeyboardGrab = nullptr;
	WindowRecord *fButtonOwner = nullptr;
	WindowRecord *fHover = nullptr;
	BPoint fPointer;
	uint32_t fButtons = 0;
	uint32_t fModifiers = 0;
	bool fCursorShown = true;
	bool fCursorSet = false;
	uint8_t fCursor[B_CURSOR_DATA_SIZE] = {};
	std::deque<ScreenLogEntry> fLog;
	DamageHook fDamageHook = nullptr;
	void *fDamageCookie = nullptr;
};

}  // namespace detail
}  // namespace yolkit
