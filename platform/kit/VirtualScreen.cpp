// The virtual screen: window records, the window-manager policy, input routing, the log and the
// composition of screenshots.

#include "platform/kit/VirtualScreen.h"

#include "platform/kit/Screenshot.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "platform/kernel/Kernel.h"
#include "platform/kit/Canvas.h"
#include "platform/kit/KeyMapData.h"
#include "platform/kit/LooperCore.h"
#include "platform/kit/Message.h"
#include "platform/kit/Mirror.h"
#include "platform/kit/Window.h"

namespace yolkit {
namespace detail {

namespace {

// When the log reaches this many entries, _Log drops the oldest one for each new one, so a long
// run keeps only the recent history.
constexpr size_t kLogLimit = 65536;

bigtime_t now()
{
	return platform::kernel::real_time_clock_usecs();
}

// "WIDTHxHEIGHT", each 1 to 16384; anything else keeps the default.
void screen_size_from_environment(int32_t *width, int32_t *height)
{
	const char *value = getenv("YOLKIT_SCREEN_SIZE");
	if (value == NULL)
		return;
	char *end;
	// For "800x600" the first strtol stops at the x with w = 800, and the second must consume the
	// rest of the string. Trailing text such as "800x600 " is therefore refused. Both numbers are
	// checked before either output is written, so a bad height cannot leave a new width beside the
	// default height.
	long w = strtol(value, &end, 10);
	if (end == value || (*end != 'x' && *end != 'X'))
		return;
	const char *rest = end + 1;
	long h = strtol(rest, &end, 10);
	if (end == rest || *end != '\0' || w < 1 || h < 1 || w > 16384 || h > 16384)
		return;
	*width = (int32_t)w;
	*height = (int32_t)h;
}

uint32_t lowest_workspace(uint32_t mask)
{
	// __builtin_ctz is undefined for 0, so an empty mask is answered with workspace 0. A mask of
	// binary 1100 gives 2.
	return mask == 0 ? 0 : (uint32_t)__builtin_ctz(mask);
}

// Fits one window dimension to its limits. The low limit is applied before the high one, so the
// high limit wins when the two conflict: 150 with low 200 and high 100 becomes 200, then 100. The
// fixed extent caps whatever the window's own limits allow, and the last line lifts a result that
// a negative high limit pushed below 0.
float clamp_extent(float value, float low, float high)
{
	if (!(value >= 0))	// NaN and negative extents
		value = 0;
	if (value < low)
		value = low;
	if (value > high)
		value = high;
	if (value > kMaxWindowExtent)
		value = kMaxWindowExtent;
	return value < 0 ? 0 : value;
}

}  // namespace

VirtualScreen &VirtualScreen::Get()
{
	// Never destroyed: window threads may still end while the process exits.
	static VirtualScreen *sScreen = [] {
		VirtualScreen *screen = new VirtualScreen;
		// The screen is passed as an argument because the static is still being initialised here.
		// Calling Get() from this function on the same thread would re-enter that initialisation.
		start_mirror_from_environment(*screen);
		return screen;
	}();
	return *sScreen;
}

VirtualScreen::VirtualScreen() : fWidth(1024), fHeight(768), fDesktop({0x33, 0x66, 0x98, 0xff})
{
	screen_size_from_environment(&fWidth, &fHeight);
}

// ---- helpers (screen lock held)

bool VirtualScreen::_Visible(const WindowRecord *r) const
{
	// A NULL record counts as not visible. The shift needs fCurrent to be a valid workspace
	// number, which _SwitchWorkspace checks before storing it.
	return r != NULL && !r->hidden && !r->minimized && (r->workspaces & (1u << fCurrent)) != 0;
}

WindowRecord *VirtualScreen::_Find(int32_t id) const
{
	for (const auto &r : fWindows) {
		if (r->id == id)
			return r.get();
	}
	return NULL;
}

// fZ is ordered front first, so the first visible hit is the topmost window. NULL means the
// pointer is over the bare desktop.
WindowRecord *VirtualScreen::_Under(BPoint where) const
{
	for (WindowRecord *r : fZ) {
		if (_Visible(r) && r->frame.Contains(where))
			return r;
	}
	return NULL;
}

// fButtonOwner counts only while a button is held, so a drag keeps reporting to the window it
// started in even after the pointer leaves that window's frame.
WindowRecord *VirtualScreen::_MouseTarget() const
{
	if (fPointerGrab != NULL)
		return fPointerGrab;
	if (fButtons != 0 && fButtonOwner != NULL)
		return fButtonOwner;
	return _Under(fPointer);
}

WindowRecord *VirtualScreen::_KeyTarget() const
{
	return fKeyboardGrab != NULL ? fKeyboardGrab : fActive;
}

// Takes over the message: it goes to the window's queue, or is deleted when there is no window or
// Remove has already dropped the core. Callers must not touch the message afterwards.
void VirtualScreen::_Post(WindowRecord *r, BMessage *message)
{
	if (r == NULL || !r->core) {
		delete message;
		return;
	}
	r->core->Post(message);
}

// Appends to the log and tells the damage hook what the operation changed. It looks at the
// record's present state, so callers change the record first and log second. Window 0 stands for
// operations on the screen itself.
void VirtualScreen::_Log(int32_t window, screen_op op, BRect rect, int64_t value)
{
	if (fLog.size() >= kLogLimit)
		fLog.pop_front();
	fLog.push_back(ScreenLogEntry{window, op, rect, value});
	if (fDamageHook != NULL)
		_Damage(window != 0 ? _Find(window) : NULL, op, rect);
}

// The hook runs with fLock held, and fLock is not recursive, so a hook that called a public method
// of the screen would deadlock.
void VirtualScreen::_Damage(BRect rect)
{
	if (fDamageHook != NULL && rect.IsValid())
		fDamageHook(fDamageCookie, rect);
}

// What a logged request changed on the screen.
void VirtualScreen::_Damage(const WindowRecord *r, screen_op op, BRect rect)
{
	// A workspace switch can change every pixel, and it is logged with window 0, so it has to be
	// handled before the NULL test below.
	if (op == kOpCurrentWorkspace) {
		_Damage(BRect(0, 0, (float)fWidth - 1, (float)fHeight - 1));
		return;
	}
	if (r == NULL)
		return;
	switch (op) {
	case kOpShow:
	case kOpHide:
	case kOpMinimize:
	case kOpWorkspaces:
		// Visible before or now.
		_Damage(r->frame);
		break;
	// These operations report only the new place, and only if the window can be seen. _MoveTo and
	// _ResizeTo report the old frame themselves before they change it.
	case kOpRaise:
	case kOpSendBehind:
	case kOpMove:
	case kOpResize:
		// The frame left is reported before the change.
		if (_Visible(r))
			_Damage(r->frame);
		break;
	case kOpUpdate:
		// The logged rectangle is in window coordinates and is shifted to screen coordinates. With
		// the frame at (100, 50), an update of (0, 0, 9, 9) damages (100, 50, 109, 59).
		if (_Visible(r))
			_Damage(rect.OffsetByCopy(r->frame.LeftTop()));
		break;
	// The test depends on the order of the screen_op values: those from kOpStrokeLine up, apart
	// from kOpSync, are treated as drawing. Inserting a new value in the enum can change what gets
	// reported here.
	default:
		// A drawing call's logged area does not bound its pixels (text, wide pens): the window does.
		if (op >= kOpStrokeLine && op != kOpSync && _Visible(r))
			_Damage(r->frame);
		break;
	}
}

// Moves the focus and tells both sides, the old window first. NULL leaves no window active.
// Returning early when nothing changes keeps windows from receiving repeated activation messages.
void VirtualScreen::_SetActive(WindowRecord *r)
{
	if (r == fActive)
		return;
	WindowRecord *old = fActive;
	fActive = r;
	if (old != NULL) {
		BMessage *message = new BMessage(B_WINDOW_ACTIVATED);
		message->AddInt64("when", now());
		message->AddBool("active", false);
		_Post(old, message);
		_Log(old->id, kOpActivate, BRect(), 0);
	}
	if (r != NULL) {
		BMessage *message = new BMessage(B_WINDOW_ACTIVATED);
		message->AddInt64("when", now());
		message->AddBool("active", true);
		_Post(r, message);
		_Log(r->id, kOpActivate, BRect(), 1);
	}
}

// Call this after the record has changed, because it decides by _Visible. An active window that is
// still visible keeps the focus. If no window was active, the focus stays empty unless
// pickWhenNone is set, so hiding some other window does not hand focus to a bystander. If no
// window qualifies, the focus is cleared.
void VirtualScreen::_Refocus(bool pickWhenNone)
{
	if (fActive != NULL && _Visible(fActive))
		return;
	if (fActive == NULL && !pickWhenNone)
		return;
	WindowRecord *next = NULL;
	for (WindowRecord *r : fZ) {
		if (_Visible(r) && (r->flags & B_AVOID_FOCUS) == 0) {
			next = r;
			break;
		}
	}
	_SetActive(next);
}

// Moves the window to the head of fZ, ahead of hidden windows too. A window already at the head is
// left alone and produces no log entry.
void VirtualScreen::_Raise(WindowRecord *r)
{
	if ((r->flags & B_AVOID_FRONT) != 0)
		return;
	auto it = std::find(fZ.begin(), fZ.end(), r);
	if (it == fZ.begin())
		return;
	if (it != fZ.end())
		fZ.erase(it);
	fZ.insert(fZ.begin(), r);
	_Log(r->id, kOpRaise);
}

// Raise and focus, each unless the window's flags avoid it.
void VirtualScreen::_Focus(WindowRecord *r)
{
	_Raise(r);
	if ((r->flags & B_AVOID_FOCUS) == 0)
		_SetActive(r);
}

// Drops every input role the window holds, logging only grabs it really had. Remove relies on this
// to leave no pointer to a record that may be freed.
void VirtualScreen::_ReleaseGrabs(WindowRecord *r)
{
	if (fPointerGrab == r) {
		fPointerGrab = NULL;
		_Log(r->id, kOpGrabPointer, BRect(), 0);
	}
	if (fKeyboardGrab == r) {
		fKeyboardGrab = NULL;
		_Log(r->id, kOpGrabKeyboard, BRect(), 0);
	}
	if (fButtonOwner == r)
		fButtonOwner = NULL;
	if (fHover == r)
		fHover = NULL;
}

void VirtualScreen::_SwitchWorkspace(int32_t workspace)
{
	// The range check must come first, because the number is used as a shift count from here on.
	if (workspace < 0 || workspace >= B_WORKSPACE_COUNT || workspace == fCurrent)
		return;
	int32_t old = fCurrent;
	fCurrent = workspace;
	_Log(0, kOpCurrentWorkspace, BRect(), workspace);
	for (const auto &r : fWindows) {
		// Only windows that are on exactly one of the two workspaces are told. Going from 0 to 2,
		// a window with mask 101 hears nothing, mask 100 gets workspace 2 with active true, and
		// mask 001 gets workspace 0 with active false. Hidden and minimized windows are told as
		// well.
		bool onOld = (r->workspaces & (1u << old)) != 0;
		bool onNew = (r->workspaces & (1u << workspace)) != 0;
		if (onOld == onNew)
			continue;
		BMessage *message = new BMessage(B_WORKSPACE_ACTIVATED);
		message->AddInt64("when", now());
		message->AddInt32("workspace", onNew ? workspace : old);
		message->AddBool("active", onNew);
		_Post(r.get(), message);
	}
	// Passing true lets a window on the new workspace take the focus even if none had it before
	// the switch.
	_Refocus(true);
}

void VirtualScreen::_MoveTo(WindowRecord *r, BPoint where)
{
	if (r->frame.LeftTop() == where)
		return;
	// The area being left is reported while the frame still holds it; the log call below then
	// reports the area moved to.
	if (_Visible(r))
		_Damage(r->frame);
	r->frame.OffsetTo(where);
	_Log(r->id, kOpMove, r->frame);
	BMessage *message = new BMessage(B_WINDOW_MOVED);
	message->AddInt64("when", now());
	message->AddPoint("where", where);
	_Post(r, message);
}

// The size is clamped first and compared afterwards, so a request that the limits cancel out posts
// nothing. The top left corner stays put, and the frame that results is returned in either case.
BRect VirtualScreen::_ResizeTo(WindowRecord *r, float width, float height)
{
	width = clamp_extent(width, r->minWidth, r->maxWidth);
	height = clamp_extent(height, r->minHeight, r->maxHeight);
	if (r->frame.Width() == width && r->frame.Height() == height)
		return r->frame;
	if (_Visible(r))
		_Damage(r->frame);
	r->frame.right = r->frame.left + width;
	r->frame.bottom = r->frame.top + height;
	_Log(r->id, kOpResize, r->frame);
	BMessage *message = new BMessage(B_WINDOW_RESIZED);
	message->AddInt64("when", now());
	message->AddFloat("width", width);
	message->AddFloat("height", height);
	_Post(r, message);
	return r->frame;
}

void VirtualScreen::_SetWorkspaces(WindowRecord *r, uint32_t workspaces)
{
	// The symbolic value is turned into a real bit before it is compared or stored, so the record
	// holds a plain mask. On workspace 3 it becomes 8.
	if (workspaces == B_CURRENT_WORKSPACE)
		workspaces = 1u << fCurrent;
	if (workspaces == r->workspaces)
		return;
	uint32_t old = r->workspaces;
	r->workspaces = workspaces;
	_Log(r->id, kOpWorkspaces, BRect(), workspaces);
	BMessage *message = new BMessage(B_WORKSPACES_CHANGED);
	message->AddInt64("when", now());
	message->AddInt32("old", (int32_t)old);
	message->AddInt32("new", (int32_t)workspaces);
	_Post(r, message);
	// A window that is no longer visible must not keep receiving input through a grab. Passing
	// false to _Refocus means that a window merely becoming visible is not given the focus.
	if (!_Visible(r))
		_ReleaseGrabs(r);
	_Refocus(false);
}

// Repeating the present state does nothing and posts nothing. Restoring focuses the window only if
// it is visible, so one that is hidden or on another workspace just loses its minimized mark. The
// B_MINIMIZE message is sent for user actions only.
void VirtualScreen::_Minimize(WindowRecord *r, bool minimize, bool byUser)
{
	if (r->minimized == minimize)
		return;
	r->minimized = minimize;
	_Log(r->id, kOpMinimize, BRect(), minimize ? 1 : 0);
	if (minimize) {
		_ReleaseGrabs(r);
		_Refocus(false);
	} else if (_Visible(r)) {
		_Focus(r);
	}
	if (byUser) {
		BMessage *message = new BMessage(B_MINIMIZE);
		message->AddInt64("when", now());
		message->AddBool("minimize", minimize);
		_Post(r, message);
	}
}

// ---- windows

std::shared_ptr<WindowRecord> VirtualScreen::Add(BWindow *window,
	const std::shared_ptr<LooperCore> &core, BRect frame, window_look look, window_feel feel,
	uint32_t flags, uint32_t workspaces, const char *title)
{
	std::shared_ptr<WindowRecord> r = std::make_shared<WindowRecord>();
	r->window = window;
	r->core = core;
	r->look = look;
	r->feel = feel;
	r->flags = flags;
	r->title = title != NULL ? title : "";
	// A new record has no limits of its own yet, so only the fixed extent applies. Negative or NaN
	// extents become 0.
	float width = clamp_extent(frame.Width(), 0, kMaxWindowExtent);
	float height = clamp_extent(frame.Height(), 0, kMaxWindowExtent);
	r->frame = BRect(frame.left, frame.top, frame.left + width, frame.top + height);
	std::lock_guard<std::mutex> guard(fLock);
	// Ids start at 1, which leaves 0 free to mean "no window" in the log and in the query methods.
	r->id = ++fNextId;
	r->workspaces = workspaces == B_CURRENT_WORKSPACE ? 1u << fCurrent : workspaces;
	fWindows.push_back(r);
	// New windows start hidden, behind the windows already shown.
	fZ.push_back(r.get());
	return r;
}

// A record that is no longer in fZ is ignored, so a second call has no effect. The damage is
// reported before anything is taken apart, while _Visible still gives the right answer.
void VirtualScreen::Remove(WindowRecord *r)
{
	std::lock_guard<std::mutex> guard(fLock);
	auto it = std::find(fZ.begin(), fZ.end(), r);
	if (it == fZ.end())
		return;
	if (_Visible(r))
		_Damage(r->frame);
	fZ.erase(it);
	_ReleaseGrabs(r);
	bool wasActive = fActive == r;
	// The pointer is cleared directly instead of through _SetActive, so the departing window is
	// sent no deactivation message.
	if (wasActive)
		fActive = NULL;
	r->core.reset();
	r->window = NULL;
	// This may release the last reference to the record, so r is not read again below. The refocus
	// passes true because fActive is already NULL and false would return at once.
	fWindows.erase(std::remove_if(fWindows.begin(), fWindows.end(),
					   [&](const std::shared_ptr<WindowRecord> &w) { return w.get() == r; }),
		fWindows.end());
	if (wasActive)
		_Refocus(true);
}

void VirtualScreen::Show(WindowRecord *r)
{
	std::lock_guard<std::mutex> guard(fLock);
	if (!r->hidden)
		return;
	r->hidden = false;
	_Log(r->id, kOpShow, r->frame);
	// A minimized window is marked as shown but gets neither raised nor focused. One on another
	// workspace is raised, yet not focused, since it cannot be seen.
	if (!r->minimized) {
		_Raise(r);
		if (_Visible(r) && (r->flags & B_AVOID_FOCUS) == 0)
			_SetActive(r);
	}
	// The update request covers the whole window in its own coordinates, whatever its place on the
	// screen.
	BMessage *message = new BMessage(B_UPDATE_REQUESTED);
	message->AddRect("frame", BRect(0, 0, r->frame.Width(), r->frame.Height()));
	_Post(r, message);
}

void VirtualScreen::Hide(WindowRecord *r)
{
	std::lock_guard<std::mutex> guard(fLock);
	if (r->hidden)
		return;
	r->hidden = true;
	_Log(r->id, kOpHide, r->frame);
	// The hidden mark is already set at this point, so the refocus passes over this window when it
	// looks for a successor.
	_ReleaseGrabs(r);
	_Refocus(false);
}

void VirtualScreen::Minimize(WindowRecord *r, bool minimize, bool byUser)
{
	std::lock_guard<std::mutex> guard(fLock);
	_Minimize(r, minimize, byUser);
}

// Deactivating clears the focus without choosing a successor, and does nothing for a window that
// is not active.
void VirtualScreen::Activate(WindowRecord *r, bool active)
{
	std::lock_guard<std::mutex> guard(fLock);
	if (!active) {
		if (fActive == r)
			_SetActive(NULL);
		return;
	}
	if (r->hidden || r->minimized)
		return;
	if ((r->workspaces & (1u << fCurrent)) == 0) {
		if ((r->flags & B_NO_WORKSPACE_ACTIVATION) != 0)
			return;
		// A window on several workspaces is shown on the lowest one, so mask 1100 switches to
		// workspace 2. The switch may briefly focus another window there before _Focus below moves
		// the focus to this one.
		_SwitchWorkspace((int32_t)lowest_workspace(r->workspaces));
	}
	_Focus(r);
}

void VirtualScreen::MoveTo(WindowRecord *r, BPoint where)
{
	std::lock_guard<std::mutex> guard(fLock);
	_MoveTo(r, where);
}

BRect VirtualScreen::ResizeTo(WindowRecord *r, float width, float height)
{
	std::lock_guard<std::mutex> guard(fLock);
	return _ResizeTo(r, width, height);
}

void VirtualScreen::SetSizeLimits(WindowRecord *r, float minW, float maxW, float minH, float maxH)
{
	std::lock_guard<std::mutex> guard(fLock);
	r->minWidth = minW;
	r->maxWidth = maxW;
	r->minHeight = minH;
	r->maxHeight = maxH;
	// The rectangle only carries the four limits: left and top hold the minimums, right and bottom
	// the maximums.
	_Log(r->id, kOpSizeLimits, BRect(minW, minH, maxW, maxH));
	// Applies the new limits to the present size at once, which can resize the window and post
	// B_WINDOW_RESIZED.
	_ResizeTo(r, r->frame.Width(), r->frame.Height());
}

void VirtualScreen::GetSizeLimits(WindowRecord *r, float *minW, float *maxW, float *minH,
	float *maxH)
{
	std::lock_guard<std::mutex> guard(fLock);
	if (minW != NULL)
		*minW = r->minWidth;
	if (maxW != NULL)
		*maxW = r->maxWidth;
	if (minH != NULL)
		*minH = r->minHeight;
	if (maxH != NULL)
		*maxH = r->maxHeight;
}

void VirtualScreen::SetLook(WindowRecord *r, window_look look)
{
	std::lock_guard<std::mutex> guard(fLock);
	r->look = look;
	_Log(r->id, kOpLook, BRect(), look);
}

void VirtualScreen::SetFeel(WindowRecord *r, window_feel feel)
{
	std::lock_guard<std::mutex> guard(fLock);
	r->feel = feel;
	_Log(r->id, kOpFeel, BRect(), feel);
}

void VirtualScreen::SetFlags(WindowRecord *r, uint32_t flags)
{
	std::lock_guard<std::mutex> guard(fLock);
	r->flags = flags;
	// Flags steer later decisions only: an active window that now avoids the focus keeps it
	// (the engine sets B_AVOID_FOCUS around Show and Activate calls).
	_Log(r->id, kOpFlags, BRect(), flags);
}

void VirtualScreen::SetTitle(WindowRecord *r, const char *title)
{
	std::lock_guard<std::mutex> guard(fLock);
	r->title = title != NULL ? title : "";
	_Log(r->id, kOpTitle);
}

void VirtualScreen::SetWorkspaces(WindowRecord *r, uint32_t workspaces)
{
	std::lock_guard<std::mutex> guard(fLock);
	_SetWorkspaces(r, workspaces);
}

// Places r directly behind front in the z-order. Both must still be on the screen, or the order is
// left untouched.
status_t VirtualScreen::SendBehind(WindowRecord *r, WindowRecord *front)
{
	std::lock_guard<std::mutex> guard(fLock);
	if (front == NULL)
		return B_BAD_VALUE;
	if (front == r)
		return B_OK;
	auto it = std::find(fZ.begin(), fZ.end(), r);
	if (it == fZ.end() || std::find(fZ.begin(), fZ.end(), front) == fZ.end())
		return B_BAD_VALUE;
	fZ.erase(it);
	// front is searched for again because the erase shifts the entries after it. Sending A behind
	// C in [A, B, C] first leaves [B, C], then gives [B, C, A].
	auto at = std::find(fZ.begin(), fZ.end(), front);
	fZ.insert(at + 1, r);
	_Log(r->id, kOpSendBehind, BRect(), front->id);
	return B_OK;
}

// Only the event kinds named in mask are affected. With the lock option the window takes the grab,
// even from another holder; without it, the window gives up its own grab and leaves one held by
// another window alone.
status_t VirtualScreen::SetEventMask(WindowRecord *r, uint32_t mask, uint32_t options)
{
	std::lock_guard<std::mutex> guard(fLock);
	bool lock = (options & B_LOCK_WINDOW_FOCUS) != 0;
	if ((mask & B_POINTER_EVENTS) != 0) {
		if (lock && fPointerGrab != r) {
			fPointerGrab = r;
			_Log(r->id, kOpGrabPointer, BRect(), 1);
		} else if (!lock && fPointerGrab == r) {
			fPointerGrab = NULL;
			_Log(r->id, kOpGrabPointer, BRect(), 0);
		}
	}
	if ((mask & B_KEYBOARD_EVENTS) != 0) {
		if (lock && fKeyboardGrab != r) {
			fKeyboardGrab = r;
			_Log(r->id, kOpGrabKeyboard, BRect(), 1);
		} else if (!lock && fKeyboardGrab == r) {
			fKeyboardGrab = NULL;
			_Log(r->id, kOpGrabKeyboard, BRect(), 0);
		}
	}
	return B_OK;
}

bool VirtualScreen::State(const WindowRecord *r, WindowState *state)
{
	std::lock_guard<std::mutex> guard(fLock);
	// The pointer is looked up before it is dereferenced, so it may belong to a window that has
	// gone. Windows() depends on this.
	if (std::find(fZ.begin(), fZ.end(), r) == fZ.end())
		return false;
	state->id = r->id;
	state->frame = r->frame;
	state->look = r->look;
	state->feel = r->feel;
	state->flags = r->flags;
	state->workspaces = r->workspaces;
	state->title = r->title;
	state->hidden = r->hidden;
	state->minimized = r->minimized;
	state->active = fActive == r;
	state->visible = _Visible(r);
	state->front = false;
	for (WindowRecord *w : fZ) {
		if (_Visible(w)) {
			state->front = w == r;
			break;
		}
	}
	state->thread = -1;
	// Without a core, or with a looper that is not running, the thread is reported as -1.
	if (r->core) {
		std::lock_guard<std::mutex> coreGuard(r->core->m);
		state->thread = r->core->running ? r->core->thread : -1;
	}
	state->minWidth = r->minWidth;
	state->maxWidth = r->maxWidth;
	state->minHeight = r->minHeight;
	state->maxHeight = r->maxHeight;
	return true;
}

BRect VirtualScreen::Frame(const WindowRecord *r)
{
	std::lock_guard<std::mutex> guard(fLock);
	return r->frame;
}

bool VirtualScreen::IsActive(const WindowRecord *r)
{
	std::lock_guard<std::mutex> guard(fLock);
	return fActive == r;
}

bool VirtualScreen::IsFront(const WindowRecord *r)
{
	std::lock_guard<std::mutex> guard(fLock);
	for (WindowRecord *w : fZ) {
		if (_Visible(w))
			return w == r;
	}
	return false;
}

// ---- the screen

BRect VirtualScreen::ScreenFrame()
{
	std::lock_guard<std::mutex> guard(fLock);
	// Rectangle edges are inclusive, so a 1024 by 768 screen gives (0, 0, 1023, 767).
	return BRect(0, 0, (float)fWidth - 1, (float)fHeight - 1);
}

int32_t VirtualScreen::CurrentWorkspace()
{
	std::lock_guard<std::mutex> guard(fLock);
	return fCurrent;
}

void VirtualScreen::SwitchWorkspace(int32_t workspace)
{
	std::lock_guard<std::mutex> guard(fLock);
	_SwitchWorkspace(workspace);
}

void VirtualScreen::GetPointer(BPoint *where, uint32_t *buttons)
{
	std::lock_guard<std::mutex> guard(fLock);
	if (where != NULL)
		*where = fPointer;
	if (buttons != NULL)
		*buttons = fButtons;
}

uint32_t VirtualScreen::Modifiers()
{
	std::lock_guard<std::mutex> guard(fLock);
	return fModifiers;
}

void VirtualScreen::ShowCursor(bool show)
{
	std::lock_guard<std::mutex> guard(fLock);
	fCursorShown = show;
	_Log(0, kOpCursor, BRect(), show ? 1 : 0);
}

void VirtualScreen::SetCursor(const void *data)
{
	const uint8_t *bytes = static_cast<const uint8_t *>(data);
	// Only 16x16 one-bit cursors exist.
	if (bytes == NULL || bytes[0] != 16 || bytes[1] != 1 || bytes[2] > 15 || bytes[3] > 15)
		return;
	std::lock_guard<std::mutex> guard(fLock);
	// Copies the full size of fCursor, so the caller's data must be at least B_CURSOR_DATA_SIZE
	// bytes long.
	memcpy(fCursor, bytes, sizeof(fCursor));
	fCursorSet = true;
	// The value 2 marks a new cursor shape, as opposed to 0 for hidden and 1 for shown in
	// ShowCursor.
	_Log(0, kOpCursor, BRect(), 2);
}

// ---- input

BMessage *VirtualScreen::_MouseMessage(uint32_t what, WindowRecord *r, BPoint where) const
{
	BMessage *message = new BMessage(what);
	message->AddInt64("when", now());
	// The position is sent relative to the window and again in screen coordinates. With the frame
	// at (100, 50), a pointer at (130, 70) gives (30, 20). The buttons and modifiers are those
	// stored at the time of the call, so callers must update them first.
	message->AddPoint("where", where - r->frame.LeftTop());
	message->AddPoint("be:screen_where", where);
	message->AddInt32("modifiers", (int32_t)fModifiers);
	message->AddInt32("buttons", (int32_t)fButtons);
	return message;
}

void VirtualScreen::MouseMove(BPoint where)
{
	std::lock_guard<std::mutex> guard(fLock);
	fPointer = where;
	WindowRecord *target = _MouseTarget();
	// The window being left hears of it before the one being entered.
	if (fHover != NULL && fHover != target) {
		BMessage *message = _MouseMessage(B_MOUSE_MOVED, fHover, where);
		message->AddInt32("be:transit", B_EXITED_VIEW);
		_Post(fHover, message);
	}
	if (target != NULL) {
		BMessage *message = _MouseMessage(B_MOUSE_MOVED, target, where);
		// The outside case arises when a grab or a held button keeps the target while the pointer
		// is beyond its frame. fHover must not be updated until this comparison is done.
		int32_t transit = target != fHover ? B_ENTERED_VIEW
			: target->frame.Contains(where)	 ? B_INSIDE_VIEW
											 : B_OUTSIDE_VIEW;
		message->AddInt32("be:transit", transit);
		_Post(target, message);
	}
	fHover = target;
}

void VirtualScreen::MouseDown(BPoint where, uint32_t button, int32_t clicks)
{
	std::lock_guard<std::mutex> guard(fLock);
	fPointer = where;
	bool first = fButtons == 0;
	fButtons |= button;
	// _MouseTarget cannot be used here, because fButtons already includes the new button. On a
	// first press any earlier owner is ignored, and the window under the pointer, or the grab,
	// becomes the new owner. Further presses stay with that owner.
	WindowRecord *target = fPointerGrab != NULL ? fPointerGrab
		: (!first && fButtonOwner != NULL)		? fButtonOwner
												: _Under(where);
	if (first)
		fButtonOwner = target;
	if (target == NULL)
		return;
	// Focusing comes before the press is posted, so the activation message is queued ahead of
	// B_MOUSE_DOWN. A grab holder that is not visible gets the press without being raised.
	if (_Visible(target))
		_Focus(target);
	BMessage *message = _MouseMessage(B_MOUSE_DOWN, target, where);
	message->AddInt32("clicks", clicks < 1 ? 1 : clicks);
	_Post(target, message);
}

void VirtualScreen::MouseUp(BPoint where, uint32_t button)
{
	std::lock_guard<std::mutex> guard(fLock);
	fPointer = where;
	// The target is chosen before the button is cleared, otherwise the last release would go to
	// whatever lies under the pointer and not to the window that got the press. The message is
	// built afterwards and lists the buttons still held: releasing 1 out of 3 reports 2.
	WindowRecord *target = _MouseTarget();
	fButtons &= ~button;
	if (target != NULL)
		_Post(target, _MouseMessage(B_MOUSE_UP, target, where));
	if (fButtons == 0)
		fButtonOwner = NULL;
}

void VirtualScreen::_KeyMessage(bool down, int32_t key, const char *bytes, int32_t length,
	bool mapped)
{
	WindowRecord *target = _KeyTarget();
	if (target == NULL)
		return;
	uint32_t what = mapped ? (down ? B_KEY_DOWN : B_KEY_UP)
						   : (down ? B_UNMAPPED_KEY_DOWN : B_UNMAPPED_KEY_UP);
	BMessage *message = new BMessage(what);
	message->AddInt64("when", now());
	message->AddInt32("key", key);
	message->AddInt32("modifiers", (int32_t)fModifiers);
	if (mapped) {
		// At most three separate byte items are added, while the string below carries the whole
		// sequence.
		for (int32_t i = 0; i < length && i < 3; i++)
			message->AddInt8("byte", (int8_t)bytes[i]);
		// Text() passes a pointer into a longer string, so the character is copied out to get a
		// terminator right after it.
		std::string text(bytes, (size_t)length);
		message->AddString("bytes", text.c_str());
		message->AddInt32("raw_char", (uint8_t)bytes[0]);
	}
	_Post(target, message);
}

void VirtualScreen::Key(bool down, int32_t key)
{
	std::lock_guard<std::mutex> guard(fLock);
	const char *bytes = NULL;
	int32_t length = 0;
	// The same key yields different bytes under different modifiers. A key without a mapping is
	// sent as an unmapped event that carries no bytes.
	bool mapped = key_bytes(fModifiers, key, &bytes, &length);
	_KeyMessage(down, key, bytes, length, mapped);
}

void VirtualScreen::Text(const char *utf8)
{
	if (utf8 == NULL)
		return;
	std::lock_guard<std::mutex> guard(fLock);
	const unsigned char *p = reinterpret_cast<const unsigned char *>(utf8);
	while (*p != 0) {
		// The first byte tells the length of the UTF-8 sequence: 0xC3, which begins "é", lies
		// between 0x80 and 0xe0 and gives 2. The loop below stops at the terminator, so a sequence
		// cut short at the end of the string is not read past it.
		int32_t length = *p < 0x80 ? 1 : *p < 0xe0 ? 2 : *p < 0xf0 ? 3 : 4;
		int32_t have = 0;
		while (have < length && p[have] != 0)
			have++;
		bool shifted;
		int32_t key = key_for_character(reinterpret_cast<const char *>(p), have, &shifted);
		// A character of the shift layer is typed with shift held, as a person would, so the
		// modifiers and the key map agree on it.
		const uint32_t held = fModifiers;
		if (shifted && (held & B_SHIFT_KEY) == 0)
			fModifiers = held | B_SHIFT_KEY | B_LEFT_SHIFT_KEY;
		_KeyMessage(true, key, reinterpret_cast<const char *>(p), have, true);
		_KeyMessage(false, key, reinterpret_cast<const char *>(p), have, true);
		// Shift was held for this one character only. It is set and restored directly, so no
		// B_MODIFIERS_CHANGED is posted for it.
		fModifiers = held;
		p += have;
	}
}

void VirtualScreen::SetModifiers(uint32_t modifiers)
{
	std::lock_guard<std::mutex> guard(fLock);
	if (modifiers == fModifiers)
		return;
	uint32_t old = fModifiers;
	// The new state is stored even when no window can be told, so later input messages carry it.
	fModifiers = modifiers;
	WindowRecord *target = _KeyTarget();
	if (target == NULL)
		return;
	BMessage *message = new BMessage(B_MODIFIERS_CHANGED);
	message->AddInt64("when", now());
	message->AddInt32("modifiers", (int32_t)modifiers);
	message->AddInt32("be:old_modifiers", (int32_t)old);
	_Post(target, message);
}

// ---- user actions

bool VirtualScreen::UserClose(int32_t id)
{
	std::lock_guard<std::mutex> guard(fLock);
	WindowRecord *r = _Find(id);
	if (r == NULL)
		return false;
	// This only asks: the record stays on the screen until Remove is called for it.
	_Post(r, new BMessage(B_QUIT_REQUESTED));
	return true;
}

bool VirtualScreen::UserMove(int32_t id, BPoint where)
{
	std::lock_guard<std::mutex> guard(fLock);
	WindowRecord *r = _Find(id);
	if (r == NULL)
		return false;
	_MoveTo(r, where);
	return true;
}

bool VirtualScreen::UserResize(int32_t id, float width, float height)
{
	std::lock_guard<std::mutex> guard(fLock);
	WindowRecord *r = _Find(id);
	if (r == NULL)
		return false;
	_ResizeTo(r, width, height);
	return true;
}

bool VirtualScreen::UserMinimize(int32_t id, bool minimize)
{
	std::lock_guard<std::mutex> guard(fLock);
	WindowRecord *r = _Find(id);
	if (r == NULL)
		return false;
	_Minimize(r, minimize, true);
	return true;
}

bool VirtualScreen::UserActivate(int32_t id)
{
	std::lock_guard<std::mutex> guard(fLock);
	WindowRecord *r = _Find(id);
	// Unlike Activate, this does not switch workspaces; a window that cannot be seen is refused.
	if (r == NULL || !_Visible(r))
		return false;
	_Focus(r);
	return true;
}

bool VirtualScreen::UserSetWorkspaces(int32_t id, uint32_t workspaces)
{
	std::lock_guard<std::mutex> guard(fLock);
	WindowRecord *r = _Find(id);
	if (r == NULL)
		return false;
	_SetWorkspaces(r, workspaces);
	return true;
}

bool VirtualScreen::Expose(int32_t id, BRect rect)
{
	std::lock_guard<std::mutex> guard(fLock);
	WindowRecord *r = _Find(id);
	if (r == NULL || !rect.IsValid())
		return false;
	BMessage *message = new BMessage(B_UPDATE_REQUESTED);
	message->AddRect("frame", rect);
	_Post(r, message);
	return true;
}

// ---- inspection

std::vector<WindowState> VirtualScreen::Windows()
{
	// State() takes fLock itself, so the lock has to be released before it is called. Only the
	// pointers are copied here, and a window removed in the meantime is skipped when State() fails
	// to find it. The states may therefore come from slightly different moments.
	std::vector<const WindowRecord *> records;
	{
		std::lock_guard<std::mutex> guard(fLock);
		records.assign(fZ.begin(), fZ.end());
	}
	std::vector<WindowState> states;
	for (const WindowRecord *r : records) {
		WindowState state;
		if (State(r, &state))
			states.push_back(std::move(state));
	}
	return states;
}

int32_t VirtualScreen::IdOf(const BWindow *window)
{
	std::lock_guard<std::mutex> guard(fLock);
	for (const auto &r : fWindows) {
		if (r->window == window)
			return r->id;
	}
	return 0;
}

std::vector<std::pair<std::shared_ptr<LooperCore>, BWindow *>> VirtualScreen::WindowsInOrder()
{
	std::lock_guard<std::mutex> guard(fLock);
	// The shared pointers keep the cores alive after the lock is released, but the BWindow
	// pointers carry no such guarantee.
	std::vector<std::pair<std::shared_ptr<LooperCore>, BWindow *>> list;
	for (const auto &r : fWindows) {
		if (r->core)
			list.emplace_back(r->core, r->window);
	}
	return list;
}

int32_t VirtualScreen::PointerGrab()
{
	std::lock_guard<std::mutex> guard(fLock);
	return fPointerGrab != NULL ? fPointerGrab->id : 0;
}

int32_t VirtualScreen::KeyboardGrab()
{
	std::lock_guard<std::mutex> guard(fLock);
	return fKeyboardGrab != NULL ? fKeyboardGrab->id : 0;
}

int32_t VirtualScreen::ActiveWindow()
{
	std::lock_guard<std::mutex> guard(fLock);
	return fActive != NULL ? fActive->id : 0;
}

bool VirtualScreen::CursorShown()
{
	std::lock_guard<std::mutex> guard(fLock);
	return fCursorShown;
}

bool VirtualScreen::CursorData(uint8_t data[B_CURSOR_DATA_SIZE])
{
	std::lock_guard<std::mutex> guard(fLock);
	memcpy(data, fCursor, sizeof(fCursor));
	return fCursorSet;
}

void VirtualScreen::SetDesktopColor(rgb_color color)
{
	std::lock_guard<std::mutex> guard(fLock);
	fDesktop = color;
	_Damage(BRect(0, 0, (float)fWidth - 1, (float)fHeight - 1));
}

void VirtualScreen::SetDamageHook(DamageHook hook, void *cookie)
{
	std::lock_guard<std::mutex> guard(fLock);
	// Hook and cookie change together under the lock that is held when the hook is called, so a
	// call never sees one without the other.
	fDamageHook = hook;
	fDamageCookie = cookie;
}

std::vector<uint32_t> VirtualScreen::Compose(int32_t *width, int32_t *height)
{
	int32_t w, h;
	{
		// The size is read in a scope of its own because ComposeRect takes the same lock again.
		std::lock_guard<std::mutex> guard(fLock);
		w = fWidth;
		h = fHeight;
	}
	if (width != NULL)
		*width = w;
	if (height != NULL)
		*height = h;
	std::vector<uint32_t> pixels((size_t)w * (size_t)h);
	ComposeRect(Canvas{pixels.data(), w, h, w}, 0, 0);
	return pixels;
}

void VirtualScreen::ComposeRect(const Canvas &target, int32_t x, int32_t y)
{
	struct Layer {
		std::shared_ptr<LooperCore> core;
		BWindow *window;
		BRect frame;
	};
	std::vector<Layer> layers;
	uint32_t desktop;
	{
		std::lock_guard<std::mutex> guard(fLock);
		// Packs the colour as alpha, red, green, blue from the highest byte down: red 0x33, green
		// 0x66, blue 0x98 and alpha 0xff become 0xff336698.
		desktop = (uint32_t)fDesktop.alpha << 24 | (uint32_t)fDesktop.red << 16
			| (uint32_t)fDesktop.green << 8 | fDesktop.blue;
		// Walks fZ backwards to list the layers back to front. The screen lock is released before
		// any window is locked below, since window threads call the screen while holding their own
		// window's lock and the opposite order could deadlock.
		for (auto it = fZ.rbegin(); it != fZ.rend(); ++it) {
			if (_Visible(*it) && (*it)->core)
				layers.push_back(Layer{(*it)->core, (*it)->window, (*it)->frame});
		}
	}
	// Every backing store is held by its window's lock while the screen is composed; a window
	// that is going away fails the lock and is left out.
	std::vector<Canvas> parts;
	std::vector<ScreenLayer> order;
	std::vector<LooperCore *> held;
	// order keeps pointers to elements of parts, so parts must never reallocate while it is
	// filled.
	parts.reserve(layers.size());
	for (const Layer &layer : layers) {
		if (layer.core->Lock(1000000) != B_OK)
			continue;
		// Recorded before the bitmap is checked, so a window without pixels is unlocked at the end
		// as well.
		held.push_back(layer.core.get());
		const Canvas &canvas = layer.window->fCanvas;
		if (canvas.bits == NULL)
			continue;
		Canvas part = canvas;
		// A frame of width 99 spans 100 pixels, hence the + 1. The backing store follows its frame
		// later, on the window's thread, so the smaller of the two sizes is used to stay within
		// both.
		part.width = std::min(canvas.width, layer.frame.IntegerWidth() + 1);
		part.height = std::min(canvas.height, layer.frame.IntegerHeight() + 1);
		parts.push_back(part);
		// The layer's position is relative to the target's origin: a window at left 100.5 composed
		// with x = 64 starts at column 36.
		order.push_back(ScreenLayer{&parts.back(), (int32_t)floorf(layer.frame.left) - x,
			(int32_t)floorf(layer.frame.top) - y});
	}
	ComposeScreen(target, desktop, order.data(), order.size());
	for (LooperCore *core : held)
		core->Unlock();
}

void VirtualScreen::Record(int32_t window, screen_op op, BRect rect, int64_t value)
{
	std::lock_guard<std::mutex> guard(fLock);
	_Log(window, op, rect, value);
}

std::vector<ScreenLogEntry> VirtualScreen::Log()
{
	std::lock_guard<std::mutex> guard(fLock);
	return std::vector<ScreenLogEntry>(fLog.begin(), fLog.end());
}

void VirtualScreen::ClearLog()
{
	std::lock_guard<std::mutex> guard(fLock);
	fLog.clear();
}

void VirtualScreen::Reset()
{
	std::lock_guard<std::mutex> guard(fLock);
	fCurrent = 0;
	fButtons = 0;
	fModifiers = 0;
	fPointer = BPoint();
	fButtonOwner = NULL;
	fHover = NULL;
	fPointerGrab = NULL;
	fKeyboardGrab = NULL;
	fCursorShown = true;
	fCursorSet = false;
	memset(fCursor, 0, sizeof(fCursor));
	fLog.clear();
	// The current workspace was set directly and without a log entry, so the whole screen is
	// reported as changed here.
	_Damage(BRect(0, 0, (float)fWidth - 1, (float)fHeight - 1));
}

}  // namespace detail

// Lets code outside the class add to the log. It takes the screen lock, so it must not be called
// from the damage hook.
void record_screen_op(int32_t window, screen_op op, BRect rect, int64_t value)
{
	detail::VirtualScreen::Get().Record(window, op, rect, value);
}

}  // namespace yolkit
