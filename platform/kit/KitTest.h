#pragma once
// The kit's test interface: input at screen coordinates, user actions, inspection of every
// window and of the screen, the log of what programs asked of the screen, screenshots as
// pixels, Sync, and the fault hooks. For tests and a display mirror only; any thread.
//
// Windows are named by their screen ids (IdOf), which stay valid, and simply stop matching,
// once a window is gone.

#include <stddef.h>

#include <string>
#include <vector>

#include "platform/kit/AppDefs.h"
#include "platform/kit/Geometry.h"
#include "platform/kit/GraphicsDefs.h"
#include "platform/kit/InterfaceDefs.h"
#include "platform/kit/ScreenLog.h"

namespace yolkit {

class BWindow;

namespace test {

// ---- input
void MouseMove(BPoint where);
void MouseDown(BPoint where, uint32_t button = B_PRIMARY_MOUSE_BUTTON, int32_t clicks = 1);
void MouseUp(BPoint where, uint32_t button = B_PRIMARY_MOUSE_BUTTON);
// A move, a press and a release at one place.
void Click(BPoint where, uint32_t button = B_PRIMARY_MOUSE_BUTTON);
// Keys by key code: the key map gives the bytes for the modifiers held; a key without bytes
// comes as B_UNMAPPED_KEY_DOWN / _UP.
void KeyDown(int32_t key);
void KeyUp(int32_t key);
void Key(int32_t key);
// Each UTF-8 character as a key press and release.
void Type(const char *utf8);
void SetModifiers(uint32_t modifiers);

// ---- user actions (false when the window is unknown or the action is impossible)
bool UserClose(int32_t window);
bool UserMove(int32_t window, BPoint where);
bool UserResize(int32_t window, float width, float height);
bool UserMinimize(int32_t window, bool minimize = true);
bool UserActivate(int32_t window);
bool UserSetWorkspaces(int32_t window, uint32_t workspaces);
void UserSwitchWorkspace(int32_t workspace);
// Asks the window to redraw a rectangle (window coordinates).
bool Expose(int32_t window, BRect rect);

// ---- inspection
struct WindowInfo {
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

int32_t IdOf(const BWindow *window);
// Front to back.
std::vector<WindowInfo> Windows();
bool Window(int32_t window, WindowInfo *info);
int32_t CountWindows();
// Messages waiting in a window's queue (not the one being handled).
int32_t QueuedMessages(int32_t window);
int32_t ActiveWindow();
int32_t FrontWindow();
int32_t PointerGrab();
int32_t KeyboardGrab();
BPoint Pointer();
uint32_t Buttons();
uint32_t Modifiers();
int32_t CurrentWorkspace();
bool CursorShown();
// False while no shape was set.
bool CursorData(uint8_t data[B_CURSOR_DATA_SIZE]);
// The "text/plain" bytes of a clipboard ("" when none) and its commit count.
std::string ClipboardText(const char *name = "system");
uint32_t ClipboardCount(const char *name = "system");
// Puts text on a clipboard as another program would (marked with nothing else); watchers are
// notified.
void SetClipboardText(const char *text, const char *name = "system");

// ---- the log
std::vector<ScreenLogEntry> ScreenLog();
void ClearScreenLog();
// Entries of an op, for a window (0: any) and, when given, with exactly this rect.
int32_t CountScreenOps(screen_op op, int32_t window = 0, const BRect *rect = NULL);

// ---- screenshots: 0xAARRGGBB pixels, rows of `width`
struct Screenshot {
	int32_t width = 0;
	int32_t height = 0;
	std::vector<uint32_t> pixels;
	uint32_t At(int32_t x, int32_t y) const { return pixels[(size_t)y * (size_t)width + (size_t)x]; }
};
Screenshot TakeScreenshot();
// The screenshot as an RGB PNG file; B_ERROR when it cannot be written.
status_t WriteScreenshotPng(const char *path);
void SetDesktopColor(rgb_color color);

// ---- waiting: true once every kit queue was idle twice in a row, false after the time-out
bool Sync(bigtime_t timeout = 5000000);

// ---- faults: `times` next occasions (-1: until disarmed, 0: disarm)
void FailApplicationStart(int32_t times = 1);
void FailWindowCreation(int32_t times = 1);
void RefuseEventMasks(int32_t times = -1);
// The next messages sent or posted (by any thread) look as if another team sent them
// (BMessage::IsSourceRemote).
void SendFromOtherTeam(int32_t times = 1);
// Bitmaps above this many bytes of bits are invalid (0: no limit).
void SetBitmapByteLimit(size_t bytes);

// ---- leaks and reset
int64_t LiveMessages();
int32_t LiveWindows();
// Forgets input state, workspace, cursor, the log and the faults (between tests).
void Reset();

}  // namespace test
}  // namespace yolkit
