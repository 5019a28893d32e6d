#pragma once
// YBePrivateWin: the native window (a kit BWindow) behind an engine window. Its thread carries
// out the window requests and turns the window's native events into the library's GUI event
// messages (<yolxx/graphics/GuiEvents.h>). Internal to the engine.
//
// The window request protocol: a kit message 'yol_' with int32 "yol:what" = the code and the
// fields below, sent synchronously with the request itself as the reply holder; the native
// thread handles it and answers with a copy of it, so the sender reads the results from the
// request. A request from another team is not served (deleted unanswered: the sender sees -1):
// the protocol is private to the engine, and some requests carry raw pointers. "front" must name
// a live native window (the registry below); "bitmap" a live pixmap bitmap (BitmapRegistry.h).
//
// | code | request fields                 | the native thread                      | reply adds         |
// | 1    |                                | quit asked; posts itself B_QUIT_...    |                    |
// | 2    | data "yol:messenger" (flat)    | the library window's messenger         |                    |
// | 3    | int32 "background" (r,g,b,a)   | view colour, redraw                    |                    |
// | 4    | int8 "look"                    | SetLook by the look table              |                    |
// | 5    | string "title"                 | SetTitle                               |                    |
// | 6    | int32 "workspaces"             | SetWorkspaces (0: the current one)     |                    |
// | 7    |                                |                                        | int32 "workspaces" |
// | 8    |                                | Minimize unless minimized              |                    |
// | 9    |                                | Show, without focus; un-minimizes      |                    |
// | 10   |                                | Hide unless hidden                     |                    |
// | 11   |                                | Activate (without focus) unless front  |                    |
// | 12   | pointer "front"                | SendBehind(front)                      | bool "done"        |
// | 13   | bool "state"                   | Activate(state) when it differs        |                    |
// | 14   |                                |                                        | bool "state"       |
// | 15   | point "where", floats "width", | MoveTo, ResizeTo (both >= 0)           |                    |
// |      | "height"                       |                                        |                    |
// | 16   | rect "limits" (min_w, min_h,   | SetSizeLimits                          | bool "done"        |
// |      | max_w, max_h)                  |                                        |                    |
// | 17   |                                | GetSizeLimits                          | rect "limits"      |
// | 18-21|                                | grab/ungrab pointer/keyboard           | bool "state"       |
// | 22   |                                | GetMouse                               | int32 "x", "y",    |
// |      |                                |                                        | "buttons"          |
// | 23   | pointer "bitmap", rects "src", | draws the bitmap (BitmapRegistry.h)    |                    |
// |      | "dest", pointer "clipping"     |                                        |                    |
//
// Threads: the window's own thread runs everything here and waits for nothing but its own lock
// and, briefly, the registries' locks and the library's queue locks: window events are sent to
// the library window's queue, input posted to the application, never awaited.

#include <yolxx/app/Messenger.h>
#include <yolxx/support/SupportDefs.h>

#include "platform/kit/View.h"
#include "platform/kit/Window.h"

class YBeGraphicsEngine;

// Request codes.
enum : int32 {
	kYolBeQuit = 1,
	kYolBeContact = 2,
	kYolBeBackground = 3,
	kYolBeLook = 4,
	kYolBeTitle = 5,
	kYolBeSetWorkspaces = 6,
	kYolBeGetWorkspaces = 7,
	kYolBeIconify = 8,
	kYolBeShow = 9,
	kYolBeHide = 10,
	kYolBeRaise = 11,
	kYolBeLower = 12,
	kYolBeActivate = 13,
	kYolBeActivatedState = 14,
	kYolBeMoveResize = 15,
	kYolBeSetSizeLimits = 16,
	kYolBeGetSizeLimits = 17,
	kYolBeGrabMouse = 18,
	kYolBeUngrabMouse = 19,
	kYolBeGrabKeyboard = 20,
	kYolBeUngrabKeyboard = 21,
	kYolBeQueryMouse = 22,
	kYolBeCopy = 23,
};

class YBePrivateWin;

// The window's one view, covering it; its redraws become Y_UPDATE_REQUESTED.
class YBePrivateWinTopView : public yolkit::BView {
public:
	YBePrivateWinTopView(YBePrivateWin *window, yolkit::BRect frame);
	void Draw(yolkit::BRect update) override;

private:
	YBePrivateWin *fOwner;
};

class YBePrivateWin : public yolkit::BWindow {
public:
	// Hidden at (x, y) with extents w, h; locked and running when InitCheck passes (the engine
	// window unlocks it). Registered as a live native window of the engine.
	YBePrivateWin(YBeGraphicsEngine *engine, int32 x, int32 y, uint32 w, uint32 h);
	~YBePrivateWin() override;

	// The kit thread's id (0 when it did not start).
	int64 ThreadId() const { return fThreadId; }

	void DispatchMessage(yolkit::BMessage *message, yolkit::BHandler *handler) override;
	bool QuitRequested() override;
	void FrameMoved(yolkit::BPoint where) override;
	void FrameResized(float width, float height) override;
	void WorkspacesChanged(uint32_t oldWorkspaces, uint32_t newWorkspaces) override;

	// From the top view's Draw.
	void _SendUpdate(yolkit::BRect update);

private:
	void _Serve(yolkit::BMessage *request, int32 code);
	// Sends a window event to the library window (only while its messenger is valid).
	void _SendToWindow(YMessage *message);
	// Posts an input event to the application (only while the window's messenger is valid and
	// the engine still routes input).
	void _PostInput(YMessage *message);
	void _ConvertMouse(const yolkit::BMessage *native);
	void _ConvertKey(const yolkit::BMessage *native);
	void _ConvertModifiers(const yolkit::BMessage *native);

	YMessenger fWindow;
	YBePrivateWinTopView *fTop;
	bool fQuitAsked = false;
	YBeGraphicsEngine *fEngine;
	YMessenger fApplication;
	int64 fThreadId = 0;
};

// ---- live native windows, so a pointer in a request is used only while it names one. Any
// thread; a small lock of its own, the last lock anyone takes (its holder only asks the screen).
void yol_be_native_window_add(yolkit::BWindow *window, const YBeGraphicsEngine *engine);
// Waits while a request is using the window through a YBeLiveNativeWindow.
void yol_be_native_window_remove(const yolkit::BWindow *window);
// Asks every native window of the engine to quit and waits for each thread's end.
void yol_be_native_windows_quit(const YBeGraphicsEngine *engine);
int32 yol_be_count_native_windows();

// The native window a pointer names while it is alive: the registry stays locked for the scope,
// so the window cannot leave it meanwhile.
class YBeLiveNativeWindow {
public:
	explicit YBeLiveNativeWindow(const void *pointer);
	~YBeLiveNativeWindow();

	// NULL when the pointer names no live native window.
	yolkit::BWindow *Window() const { return fWindow; }

private:
	YBeLiveNativeWindow(const YBeLiveNativeWindow &) = delete;
	YBeLiveNativeWindow &operator=(const YBeLiveNativeWindow &) = delete;

	yolkit::BWindow *fWindow;
	bool fLocked;
};

// ---- native values to the library's
// Shift, command and control bits of the kit's modifiers as the library's (all else dropped).
uint32 yol_be_map_modifiers(uint32 native);
// The key map's one-byte character for a key with the kit's modifiers (shift and caps lock
// choose the table); false for a NULL out, a key outside 0..127, or an entry that is not one
// byte.
bool __yol_key_map_char(uint32 modifiers, int32 key, char *out);
