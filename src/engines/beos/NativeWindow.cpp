// YBePrivateWin: the window requests, the native events as GUI event messages, and the
// registry of live native windows.

#include "engines/beos/NativeWindow.h"

#include <stdlib.h>
#include <string.h>

#include <vector>

#include <yolxx/app/AppDefs.h>
#include <yolxx/app/Message.h>
#include <yolxx/graphics/GraphicsWindowDefs.h>
#include <yolxx/graphics/GuiEvents.h>
#include <yolxx/graphics/Point.h>
#include <yolxx/graphics/Rect.h>
#include <yolxx/kernel/Locker.h>
#include <yolxx/kernel/Time.h>
#include <yolxx/support/List.h>

#include "engines/beos/BeGraphicsEngine.h"
#include "engines/beos/BitmapRegistry.h"
#include "platform/kit/InterfaceDefs.h"
#include "platform/kit/Message.h"
#include "platform/kit/Messenger.h"

using namespace yolkit;

namespace {

// ---- the registry of live native windows

struct NativeEntry {
	// The key of the entry. Lookups compare this address without following it.
	BWindow *window;
	const YBeGraphicsEngine *engine;
	// Taken while the window is alive, so that quitting can reach the window later without
	// following the pointer.
	BMessenger messenger;
};

// The lock guards the list, and Find relies on its caller holding it. The entries belong to the
// registry: add creates them, remove deletes them.
struct NativeRegistry {
	YLocker lock;
	YList entries;	// NativeEntry *

	// Since addresses are merely compared, a pointer to a window that has already been deleted may
	// be asked about; it yields NULL unless a live window has that address.
	NativeEntry *Find(const void *window) const
	{
		for (int32 i = 0; i < entries.CountItems(); i++) {
			NativeEntry *entry = static_cast<NativeEntry *>(entries.ItemAt(i));
			if (entry->window == window)
				return entry;
		}
		return NULL;
	}
};

// Made at the first use and never destroyed: windows may end during static destruction.
NativeRegistry &
Registry()
{
	static NativeRegistry *sRegistry = new NativeRegistry;
	return *sRegistry;
}

// ---- conversions

YPoint
ToPoint(BPoint p)
{
	return YPoint(p.x, p.y);
}

YRect
ToRect(BRect r)
{
	return YRect(r.left, r.top, r.right, r.bottom);
}

// The library's look (request 4) as the kit's; false for a look the table lacks.
bool
NativeLook(int32 look, window_look *native)
{
	// *native is written only for a known look, so callers must test the result before using it.
	switch (look) {
	case Y_BORDERED_WINDOW_LOOK:
		*native = B_BORDERED_WINDOW_LOOK;
		return true;
	case Y_NO_BORDER_WINDOW_LOOK:
		*native = B_NO_BORDER_WINDOW_LOOK;
		return true;
	case Y_TITLED_WINDOW_LOOK:
		*native = B_TITLED_WINDOW_LOOK;
		return true;
	case Y_DOCUMENT_WINDOW_LOOK:
		*native = B_DOCUMENT_WINDOW_LOOK;
		return true;
	case Y_MODAL_WINDOW_LOOK:
		*native = B_MODAL_WINDOW_LOOK;
		return true;
	case Y_FLOATING_WINDOW_LOOK:
		*native = B_FLOATING_WINDOW_LOOK;
		return true;
	default:
		return false;
	}
}

// The two fields every GUI event message but the close request starts with.
void
AddCommon(YMessage *message)
{
	message->AddBool(Y_GUI_FIELD_FROM_GUI, true);
	// The time is that of the conversion; the native event's own time is not read.
	message->AddInt64(Y_GUI_FIELD_WHEN, y_real_time_clock_usecs());
}

int32
NativeInt32(const BMessage *native, const char *name)
{
	// A missing field reads as 0, because the result of FindInt32 is ignored and the value starts
	// at 0.
	int32_t value = 0;
	native->FindInt32(name, &value);
	return value;
}

}	// namespace

// ---- registry

void
yol_be_native_window_add(BWindow *window, const YBeGraphicsEngine *engine)
{
	NativeRegistry &registry = Registry();
	if (window == NULL || !registry.lock.Lock())
		return;
	// Adding a window twice keeps the first entry, so one removal is enough. An entry the list
	// cannot take is deleted at once and the window stays unregistered.
	if (registry.Find(window) == NULL) {
		NativeEntry *entry = new NativeEntry{window, engine, BMessenger(window)};
		if (!registry.entries.AddItem(entry))
			delete entry;
	}
	registry.lock.Unlock();
}

void
yol_be_native_window_remove(const BWindow *window)
{
	NativeRegistry &registry = Registry();
	if (window == NULL || !registry.lock.Lock())
		return;
	// Not finding the window is normal: the destructor calls this also for a window whose thread
	// never started and which was therefore not added.
	NativeEntry *entry = registry.Find(window);
	if (entry != NULL) {
		registry.entries.RemoveItem(entry);
		delete entry;
	}
	registry.lock.Unlock();
}

void
yol_be_native_windows_quit(const YBeGraphicsEngine *engine)
{
	NativeRegistry &registry = Registry();
	// The messengers are copied out under the lock and used after it is released. Quit waits for
	// the window's thread, and the window's destructor takes the registry lock to remove itself;
	// holding it here would deadlock the two.
	std::vector<BMessenger> windows;
	if (!registry.lock.Lock())
		return;
	for (int32 i = 0; i < registry.entries.CountItems(); i++) {
		NativeEntry *entry = static_cast<NativeEntry *>(registry.entries.ItemAt(i));
		if (entry->engine == engine)
			windows.push_back(entry->messenger);
	}
	registry.lock.Unlock();
	// Quit from this thread returns once the window's thread has ended.
	for (const BMessenger &messenger : windows) {
		// LockTarget fails for a window that has ended since the copy was made. On success it
		// leaves the looper locked, which Quit requires.
		if (!messenger.LockTarget())
			continue;	// gone meanwhile
		BLooper *looper = NULL;
		messenger.Target(&looper);
		if (looper != NULL)
			looper->Quit();
	}
}

int32
yol_be_count_native_windows()
{
	NativeRegistry &registry = Registry();
	if (!registry.lock.Lock())
		return 0;
	const int32 count = registry.entries.CountItems();
	registry.lock.Unlock();
	return count;
}

// The registry lock is held for the life of this object, not just for the lookup. A window being
// deleted has to wait in yol_be_native_window_remove, so the pointer found stays usable until the
// scope ends; keep that scope short.
YBeLiveNativeWindow::YBeLiveNativeWindow(const void *pointer)
	:
	fWindow(NULL),
	fLocked(Registry().lock.Lock())
{
	if (fLocked && pointer != NULL) {
		NativeEntry *entry = Registry().Find(pointer);
		if (entry != NULL)
			fWindow = entry->window;
	}
}

YBeLiveNativeWindow::~YBeLiveNativeWindow()
{
	if (fLocked)
		Registry().lock.Unlock();
}

// ---- native values

uint32
yol_be_map_modifiers(uint32 native)
{
	// Bits other than shift, command and control are dropped, so caps lock alone maps to 0.
	uint32 modifiers = 0;
	if ((native & B_SHIFT_KEY) != 0)
		modifiers |= Y_SHIFT_KEY;
	if ((native & B_COMMAND_KEY) != 0)
		modifiers |= Y_COMMAND_KEY;
	if ((native & B_CONTROL_KEY) != 0)
		modifiers |= Y_CONTROL_KEY;
	return modifiers;
}

bool
__yol_key_map_char(uint32 modifiers, int32 key, char *out)
{
	// The kit's key tables have 128 entries, so a key outside 0 to 127 would index past them.
	if (out == NULL || key < 0 || key > 127)
		return false;
	key_map *map = NULL;
	char *chars = NULL;
	get_key_map(&map, &chars);
	bool found = false;
	if (map != NULL && chars != NULL) {
		// Only shift and caps lock choose the table. Control is ignored, which is what lets
		// _ConvertKey find the plain character behind a control character.
		const bool shift = (modifiers & B_SHIFT_KEY) != 0;
		const bool caps = (modifiers & B_CAPS_LOCK) != 0;
		const int32_t *table = shift && caps ? map->caps_shift_map
			: shift							 ? map->shift_map
			: caps							 ? map->caps_map
											 : map->normal_map;
		// The table holds offsets into chars, where a length byte comes before the character's
		// bytes. An entry of 1, 'a' gives 'a'; a length of 0 or of 2 and more does not fit the
		// single char of out and gives false.
		const char *entry = chars + table[key];
		if (entry[0] == 1) {
			out[0] = entry[1];
			found = true;
		}
	}
	// get_key_map allocates both blocks for its caller, so they are freed here whether or not a
	// character was found.
	free(map);
	free(chars);
	return found;
}

// ---- the top view

YBePrivateWinTopView::YBePrivateWinTopView(YBePrivateWin *window, BRect frame)
	:
	BView(frame, NULL, B_FOLLOW_ALL_SIDES, B_WILL_DRAW),
	fOwner(window)
{
	// White until a background request sets another color.
	SetViewColor(255, 255, 255);
}

void
YBePrivateWinTopView::Draw(BRect update)
{
	// The top view lies at the window's origin: its coordinates are the window's.
	fOwner->_SendUpdate(update);
}

// ---- the window

YBePrivateWin::YBePrivateWin(YBeGraphicsEngine *engine, int32 x, int32 y, uint32 w, uint32 h)
	:
	BWindow(BRect(0, 0, 10, 10), NULL, B_TITLED_WINDOW, 0, B_CURRENT_WORKSPACE),
	fTop(NULL),
	fEngine(engine),
	fApplication(engine->_ApplicationMessenger())
{
	// The top view starts at the small placeholder size and follows all sides, so it has to be a
	// child before ResizeTo for it to grow with the window.
	fTop = new YBePrivateWinTopView(this, Bounds());
	AddChild(fTop);
	MoveTo((float)x, (float)y);
	ResizeTo((float)w, (float)h);
	Lock();
	const thread_id thread = Run();
	// A window whose thread did not start is left out of the registry, since it could neither
	// answer requests nor be quit through its thread.
	if (thread > 0) {
		fThreadId = thread;
		yol_be_native_window_add(this, engine);
	}
}

YBePrivateWin::~YBePrivateWin()
{
	yol_be_native_window_remove(this);
}

// Runs in the window's thread for each message. Requests of the library are served and answered,
// mouse, key and modifier events are converted and end here, and the rest goes on to BWindow.
// Whether a case returns or breaks decides if the kit sees the message as well.
void
YBePrivateWin::DispatchMessage(BMessage *message, BHandler *handler)
{
	switch (message->what) {
	case kYolBeRequestWhat: {
		int32_t code = 0;
		// A request without a code, or with one outside the known range, is handed to BWindow like
		// a foreign message and gets no answer from here.
		if (message->FindInt32("yol:what", &code) != B_OK || code < kYolBeQuit
			|| code > kYolBeCopy)
			break;
		// Private to this process: unanswered, the sender sees -1.
		if (message->IsSourceRemote())
			return;
		_Serve(message, code);
		// The answer is a copy of the request as it is now.
		message->SendReply(message, NULL, B_INFINITE_TIMEOUT);
		return;
	}
	case B_WINDOW_ACTIVATED: {
		YMessage activated(Y_WINDOW_ACTIVATED);
		AddCommon(&activated);
		_SendToWindow(&activated);
		// Unlike input, activation goes on to BWindow, which keeps its own active state.
		break;
	}
	case B_MOUSE_DOWN:
	case B_MOUSE_MOVED:
	case B_MOUSE_UP:
		_ConvertMouse(message);
		return;
	case B_KEY_DOWN:
	case B_KEY_UP:
	case B_UNMAPPED_KEY_DOWN:
	case B_UNMAPPED_KEY_UP:
		_ConvertKey(message);
		return;
	case B_MODIFIERS_CHANGED:
		_ConvertModifiers(message);
		return;
	default:
		break;
	}
	BWindow::DispatchMessage(message, handler);
}

// Carries out one request in the window's thread. Results are added to the request itself, which
// DispatchMessage then sends back. A request lacking its field changes nothing, and the sender
// learns of it just where a "done" or "state" field is part of the answer.
void
YBePrivateWin::_Serve(BMessage *request, int32 code)
{
	switch (code) {
	case kYolBeQuit:
		// Set before the message is posted, because QuitRequested reads it to tell this quit from
		// the user's close. Posting instead of quitting here lets the answer go out first.
		fQuitAsked = true;
		PostMessage(B_QUIT_REQUESTED);
		break;
	case kYolBeContact: {
		// Reset first, so that a request without messenger data disconnects the library window and
		// later events are dropped.
		fWindow = YMessenger();
		const void *data = NULL;
		ssize_t size = 0;
		if (request->FindData("yol:messenger", B_ANY_TYPE, &data, &size) == B_OK && size > 0)
			fWindow.Unflatten(static_cast<const char *>(data), (uint32)size);
		break;
	}
	case kYolBeBackground: {
		int32_t packed;
		if (request->FindInt32("background", &packed) == B_OK) {
			rgb_color color;
			// The four bytes of the integer are taken as the color in memory order; no channel is
			// shifted or swapped. Invalidate then repaints the view with it.
			memcpy(&color, &packed, sizeof(color));
			fTop->SetViewColor(color);
			fTop->Invalidate();
		}
		break;
	}
	case kYolBeLook: {
		int8_t look;
		window_look native;
		if (request->FindInt8("look", &look) == B_OK && NativeLook(look, &native))
			SetLook(native);
		break;
	}
	case kYolBeTitle: {
		const char *title = NULL;
		if (request->FindString("title", &title) == B_OK)
			SetTitle(title);
		break;
	}
	case kYolBeSetWorkspaces: {
		int32_t workspaces;
		if (request->FindInt32("workspaces", &workspaces) == B_OK) {
			// 0 stands for the workspace now shown: with index 2 current, the mask becomes 1 << 2
			// = 4.
			if (workspaces == 0)
				workspaces = (int32_t)(1U << current_workspace());
			SetWorkspaces((uint32_t)workspaces);
		}
		break;
	}
	case kYolBeGetWorkspaces:
		request->AddInt32("workspaces", (int32_t)Workspaces());
		break;
	case kYolBeIconify:
		if (!IsMinimized())
			Minimize(true);
		break;
	case kYolBeShow: {
		// Shown without taking the focus; a minimized window comes back as well.
		const bool hidden = IsHidden();
		const bool minimized = IsMinimized();
		if (hidden || minimized) {
			const uint32 flags = Flags();
			SetFlags(flags | B_AVOID_FOCUS);
			if (hidden)
				Show();
			if (minimized)
				Minimize(false);
			// A borderless window keeps B_AVOID_FOCUS from its first showing on; other looks get
			// back the flags they had.
			if (Look() != B_NO_BORDER_WINDOW_LOOK)
				SetFlags(flags);
		}
		break;
	}
	case kYolBeHide:
		if (!IsHidden())
			Hide();
		break;
	case kYolBeRaise:
		if (!IsFront()) {
			// Raising goes through Activate, with B_AVOID_FOCUS set meanwhile so that the window
			// comes forward without taking the focus.
			const uint32 flags = Flags();
			SetFlags(flags | B_AVOID_FOCUS);
			Activate(true);
			if (Look() != B_NO_BORDER_WINDOW_LOOK)
				SetFlags(flags);
		}
		break;
	case kYolBeLower: {
		void *front = NULL;
		if (request->FindPointer("front", &front) != B_OK)
			break;
		// Keeps the registry locked until SendBehind is done, so the other window cannot go away
		// in between. An unknown pointer, or this window itself, leaves "done" out of the answer.
		const YBeLiveNativeWindow live(front);
		if (live.Window() != NULL && live.Window() != this) {
			SendBehind(live.Window());
			request->AddBool("done", true);
		}
		break;
	}
	case kYolBeActivate: {
		bool state;
		if (request->FindBool("state", &state) == B_OK && state != IsActive())
			Activate(state);
		break;
	}
	case kYolBeActivatedState:
		request->AddBool("state", IsActive());
		break;
	case kYolBeMoveResize: {
		BPoint where;
		// Position and size are independent: either may be missing. The size needs both values,
		// neither of them negative, while 0 is accepted.
		if (request->FindPoint("where", &where) == B_OK)
			MoveTo(where);
		float width, height;
		if (request->FindFloat("width", &width) == B_OK
			&& request->FindFloat("height", &height) == B_OK && width >= 0 && height >= 0)
			ResizeTo(width, height);
		break;
	}
	case kYolBeSetSizeLimits: {
		BRect limits;
		if (request->FindRect("limits", &limits) == B_OK) {
			// The rectangle is a carrier for four limits, not an area: left and right are the
			// least and greatest width, top and bottom those of the height. (100, 50, 800, 600)
			// allows widths of 100 to 800 and heights of 50 to 600. kYolBeGetSizeLimits packs its
			// answer the same way.
			SetSizeLimits(limits.left, limits.right, limits.top, limits.bottom);
			request->AddBool("done", true);
		}
		break;
	}
	case kYolBeGetSizeLimits: {
		float minWidth, maxWidth, minHeight, maxHeight;
		GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight);
		request->AddRect("limits", BRect(minWidth, minHeight, maxWidth, maxHeight));
		break;
	}
	case kYolBeGrabMouse:
	case kYolBeUngrabMouse:
	case kYolBeGrabKeyboard:
	case kYolBeUngrabKeyboard: {
		const bool grab = code == kYolBeGrabMouse || code == kYolBeGrabKeyboard;
		const uint32 mask = code == kYolBeGrabMouse || code == kYolBeUngrabMouse
			? B_POINTER_EVENTS
			: B_KEYBOARD_EVENTS;
		// "state" is true after a grab and false after an ungrab; an answer without it means that
		// the kit refused the mask.
		if (fTop->SetEventMask(mask, grab ? B_LOCK_WINDOW_FOCUS : 0) == B_OK)
			request->AddBool("state", grab);
		break;
	}
	case kYolBeQueryMouse: {
		BPoint point;
		uint32_t buttons = 0;
		// The false asks for the mouse as it is now instead of the next mouse message in the
		// queue. Fractions are cut off below, so 12.7 is reported as 12.
		fTop->GetMouse(&point, &buttons, false);
		request->AddInt32("x", (int32_t)point.x);
		request->AddInt32("y", (int32_t)point.y);
		request->AddInt32("buttons", (int32_t)buttons);
		break;
	}
	case kYolBeCopy:
		yol_be_serve_copy_request(fTop, request);
		break;
	default:
		break;
	}
}

bool
YBePrivateWin::QuitRequested()
{
	// True only after a kYolBeQuit request. In any other case the window stays open, and the
	// library window, if one is connected, is told of the wish to close.
	if (fQuitAsked)
		return true;
	// The user closed the window: the library window decides.
	YMessage close(Y_QUIT_REQUESTED);
	if (fWindow.IsValid())
		fWindow.SendMessage(&close, (YHandler *)NULL, Y_INFINITE_TIMEOUT);
	return false;
}

// ---- window events

void
YBePrivateWin::_SendToWindow(YMessage *message)
{
	// Window events go straight to the library window, whereas input takes the way through the
	// application in _PostInput. Without a valid messenger the event is dropped.
	if (fWindow.IsValid())
		fWindow.SendMessage(message, (YHandler *)NULL, Y_INFINITE_TIMEOUT);
}

void
YBePrivateWin::_SendUpdate(BRect update)
{
	YMessage message(Y_UPDATE_REQUESTED);
	AddCommon(&message);
	message.AddRect(Y_GUI_FIELD_FRAME, ToRect(update));
	_SendToWindow(&message);
}

void
YBePrivateWin::FrameMoved(BPoint where)
{
	BWindow::FrameMoved(where);
	YMessage message(Y_WINDOW_MOVED);
	AddCommon(&message);
	message.AddPoint(Y_GUI_FIELD_WHERE, ToPoint(where));
	_SendToWindow(&message);
}

void
YBePrivateWin::FrameResized(float width, float height)
{
	BWindow::FrameResized(width, height);
	YMessage message(Y_WINDOW_RESIZED);
	AddCommon(&message);
	message.AddFloat(Y_GUI_FIELD_WIDTH, width);
	message.AddFloat(Y_GUI_FIELD_HEIGHT, height);
	_SendToWindow(&message);
}

void
YBePrivateWin::WorkspacesChanged(uint32_t oldWorkspaces, uint32_t newWorkspaces)
{
	BWindow::WorkspacesChanged(oldWorkspaces, newWorkspaces);
	YMessage message(Y_WORKSPACES_CHANGED);
	AddCommon(&message);
	// The former workspaces are not passed on.
	message.AddInt32(Y_GUI_FIELD_NEW_WORKSPACES, (int32)newWorkspaces);
	_SendToWindow(&message);
}

// ---- input events

void
YBePrivateWin::_PostInput(YMessage *message)
{
	// Once the engine is cancelling, the application may be going: nothing more is routed.
	if (!fWindow.IsValid() || !fEngine->_RoutesInput())
		return;
	// The application receives the input with the library window named as its target.
	message->AddMessenger(Y_GUI_FIELD_TARGET, fWindow);
	fApplication.SendMessage(message);
}

void
YBePrivateWin::_ConvertMouse(const BMessage *native)
{
	const uint32 what = native->what == B_MOUSE_DOWN ? Y_MOUSE_DOWN
		: native->what == B_MOUSE_UP				 ? Y_MOUSE_UP
													 : Y_MOUSE_MOVED;
	BPoint where;
	if (native->FindPoint("where", &where) != B_OK)
		where = BPoint();
	YMessage message(what);
	AddCommon(&message);
	// A release carries no buttons: the native field is not read for it.
	if (what != Y_MOUSE_UP)
		message.AddInt32(Y_GUI_FIELD_BUTTONS, NativeInt32(native, "buttons"));
	// Each press is reported as a single click; the native click count is not read.
	if (what == Y_MOUSE_DOWN)
		message.AddInt32(Y_GUI_FIELD_CLICKS, 1);
	message.AddPoint(Y_GUI_FIELD_WHERE, ToPoint(where));
	// The native point is in window coordinates, so the screen position has to be computed here,
	// while the window's frame is at hand.
	message.AddPoint(Y_GUI_FIELD_SCREEN_WHERE, ToPoint(ConvertToScreen(where)));
	_PostInput(&message);
}

void
YBePrivateWin::_ConvertKey(const BMessage *native)
{
	const bool mapped = native->what == B_KEY_DOWN || native->what == B_KEY_UP;
	const bool down = native->what == B_KEY_DOWN || native->what == B_UNMAPPED_KEY_DOWN;
	const uint32 what = mapped ? (down ? Y_KEY_DOWN : Y_KEY_UP)
							   : (down ? Y_UNMAPPED_KEY_DOWN : Y_UNMAPPED_KEY_UP);
	const int32 key = NativeInt32(native, "key");
	const uint32 nativeModifiers = (uint32)NativeInt32(native, "modifiers");
	const char *bytes = NULL;
	if (native->FindString("bytes", &bytes) != B_OK)
		bytes = NULL;
	const size_t length = bytes != NULL ? strlen(bytes) : 0;

	YMessage message(what);
	AddCommon(&message);
	message.AddInt32(Y_GUI_FIELD_KEY, key);
	message.AddInt32(Y_GUI_FIELD_MODIFIERS, (int32)yol_be_map_modifiers(nativeModifiers));
	// An unmapped key carries at most one byte value, and its text only if there is any. It leaves
	// before the repeat count and the three byte fields that mapped keys get.
	if (!mapped) {
		int8_t byte;
		if (native->FindInt8("byte", 0, &byte) == B_OK)
			message.AddInt8(Y_GUI_FIELD_BYTE, byte);
		if (length > 0)
			message.AddString(Y_GUI_FIELD_BYTES, bytes);
		_PostInput(&message);
		return;
	}
	if (what == Y_KEY_DOWN)
		message.AddInt32(Y_GUI_FIELD_KEY_REPEAT, 0);
	// Three bytes of input and a last one that stays 0, so the array can be passed on as a string.
	char byte[4] = {0, 0, 0, 0};
	for (int32 i = 0; i < 3; i++) {
		int8_t value = 0;
		// A byte the native message lacks counts as 0, so a mapped key always carries three byte
		// fields.
		native->FindInt8("byte", i, &value);
		byte[i] = (char)value;
		message.AddInt8(Y_GUI_FIELD_BYTE, value);
	}
	// Control with C arrives as the single byte 3; the key's table entry without shift gives 'c',
	// and that becomes the text. The byte fields added above keep the 3. If the key has no
	// one-byte entry, the text stays as it came.
	if (length == 1 && bytes[0] == byte[0]) {
		// A control character arrives as the plain character of its key.
		char plain;
		if (__yol_key_map_char(nativeModifiers, key, &plain))
			byte[0] = plain;
		message.AddString(Y_GUI_FIELD_BYTES, byte);
	} else if (length > 0) {
		message.AddString(Y_GUI_FIELD_BYTES, bytes);
	}
	_PostInput(&message);
}

void
YBePrivateWin::_ConvertModifiers(const BMessage *native)
{
	// Both states pass through the same mapping, so a change of caps lock alone is still sent,
	// with equal old and new modifiers.
	YMessage message(Y_MODIFIERS_CHANGED);
	AddCommon(&message);
	message.AddInt32(Y_GUI_FIELD_MODIFIERS,
		(int32)yol_be_map_modifiers((uint32)NativeInt32(native, "modifiers")));
	message.AddInt32(Y_GUI_FIELD_OLD_MODIFIERS,
		(int32)yol_be_map_modifiers((uint32)NativeInt32(native, "be:old_modifiers")));
	_PostInput(&message);
}
