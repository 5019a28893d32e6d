#pragma once
// What programs asked of the virtual screen, one entry per request, for tests to count ("one
// copy of this rectangle to the screen"). Recording takes the screen's lock; any thread.

#include <stdint.h>

#include "platform/kit/Geometry.h"

namespace yolkit {

enum screen_op : int32_t {
	kOpShow = 1,
	kOpHide,
	kOpMinimize,	// value: 1 minimized, 0 restored
	kOpActivate,	// value: 1 activated, 0 deactivated
	kOpRaise,
	kOpSendBehind,	// value: the id of the window in front
	kOpMove,		// rect: the new frame
	kOpResize,		// rect: the new frame
	kOpSizeLimits,	// rect: (min width, min height, max width, max height)
	kOpLook,
	kOpFeel,
	kOpFlags,
	kOpTitle,
	kOpWorkspaces,
	kOpCurrentWorkspace,	// window 0; value: the new workspace
	kOpGrabPointer,	// value: 1 grabbed, 0 released
	kOpGrabKeyboard,
	kOpCursor,		// window 0; value: 1 shown, 0 hidden, 2 shape set
	kOpUpdate,		// a redraw round; rect: its area, window coordinates
	// Drawing that reached a window's backing store; rect: the call's area in window coordinates.
	kOpStrokeLine = 100,
	kOpStrokeRect,
	kOpFillRect,
	kOpStrokeRoundRect,
	kOpFillRoundRect,
	kOpStrokeEllipse,
	kOpFillEllipse,
	kOpStrokeArc,
	kOpFillArc,
	kOpStrokePolygon,
	kOpFillPolygon,
	kOpDrawBitmap,
	kOpDrawString,
	kOpSync,
};

struct ScreenLogEntry {
	int32_t window;	// the window's screen id; 0 for the screen itself
	screen_op op;
	BRect rect;
	int64_t value;
};

// Appends an entry (the log keeps the newest 65536).
void record_screen_op(int32_t window, screen_op op, BRect rect = BRect(), int64_t value = 0);

}  // namespace yolkit
