#pragma once
// The display mirror: the virtual screen shown in one X11 window, and that window's pointer,
// button, key and close events fed back to the screen as user input, exactly as the test
// interface injects them. Window management stays the screen's own, so a program behaves the
// same headless and on a display.
//
// Off unless YOLXX_DISPLAY=1 and DISPLAY names a display when the screen is first used (or a
// caller starts it). Xlib and its shared-memory extension are loaded at run time, and only then:
// a headless machine needs no X libraries. Without the extension (or when attaching the memory
// fails, as on a remote display) the pixels go by plain XPutImage.
//
// Threads: the mirror's own thread owns the X connection. The screen reports each changed
// rectangle to it with the screen lock held (noted in a few steps, then the thread is woken); the
// thread takes the screen's and the windows' locks only to compose those rectangles, and never
// holds one while it talks to the display. Start, Stop and the queries are safe from any thread
// but the mirror's own.
//
// | state    | reached by                                                           |
// | off      | the start; Stop; a Start that failed (a warning on stderr says why)  |
// | running  | Start: the window is up and follows every change of the screen       |
// | lost     | the display closed under it: a warning, the screen goes on headless  |
// |          | (Running is false; Stop or the next Start clears it)                 |
// The process's exit stops a running mirror.

#include <stdint.h>

#include "platform/kit/AppDefs.h"

namespace yolkit {

namespace detail {
class VirtualScreen;
// The screen's first use: starts the mirror when YOLXX_DISPLAY asks for it (a warning when the
// setting cannot be followed). The screen is the one being made, so this never calls Get.
void start_mirror_from_environment(VirtualScreen &screen);
}  // namespace detail

namespace mirror {

// Mirrors the screen onto a display (NULL: $DISPLAY). True when running (also when it already
// was); false, with a warning on stderr, when that display cannot be used.
bool Start(const char *display = NULL);
// Ends the mirror, closes its window and waits for its thread.
void Stop();
bool Running();
// True once every change the screen reported before the call is on the display; false after
// the time-out, or at once when the mirror is not running.
bool WaitShown(bigtime_t timeout = 5000000);

struct Info {
	bool running = false;
	bool sharedMemory = false;	// false: plain XPutImage
	uint64_t window = 0;		// the X11 window's id
	int32_t width = 0;
	int32_t height = 0;
	int64_t frames = 0;	// rounds of changes copied to the display
	int64_t rects = 0;	// rectangles copied
	int64_t pixels = 0;	// pixels copied
};
Info GetInfo();

}  // namespace mirror
}  // namespace yolkit
