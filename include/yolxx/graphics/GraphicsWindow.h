#pragma once
// YGraphicsWindow: the native window behind a library window, made by the engine's CreateWindow.
// It is a drawable too, but the library draws only into pixmaps and copies them here with the
// pixmap's CopyTo(engine window, x, y, w, h, x, y, w, h, 255, NULL). The engine reports what
// happens to the window as GUI event messages (<yolxx/graphics/GuiEvents.h>) through the
// messenger given by ContactTo: window events sent to it, input events posted to the application.
// Flags, looks, feels and workspaces mean what they mean for library windows
// (<yolxx/graphics/GraphicsWindowDefs.h>).
//
// Threads: not locked by the library; the library window calls it from its own thread or with
// its looper lock held. A call may block until the engine has carried it out, so an engine's
// native window threads never wait for the library.
//
// | state        | reached by                                     | events sent          |
// | not contacted| CreateWindow, or ContactTo(NULL)               | none                 |
// | contacted    | ContactTo(valid messenger)                     | window and input     |

#include <yolxx/graphics/GraphicsDrawable.h>
#include <yolxx/graphics/GraphicsWindowDefs.h>
#include <yolxx/support/SupportDefs.h>

class YMessenger;

class YOLXX_EXPORT YGraphicsWindow : public YGraphicsDrawable {
public:
	// Background (255, 255, 255, 255).
	YGraphicsWindow();
	virtual ~YGraphicsWindow();

	// The messenger of the library window that receives this window's events (NULL: none).
	virtual y_status_t ContactTo(const YMessenger *messenger) = 0;
	virtual y_status_t SetFlags(uint32 flags) = 0;
	virtual y_status_t SetLook(y_window_look look) = 0;
	virtual y_status_t SetFeel(y_window_feel feel) = 0;
	virtual y_status_t SetTitle(const char *title) = 0;
	virtual y_status_t SetWorkspaces(uint32 workspaces) = 0;
	virtual y_status_t GetWorkspaces(uint32 *workspaces) = 0;
	virtual y_status_t Iconify() = 0;
	virtual y_status_t Show() = 0;
	virtual y_status_t Hide() = 0;
	virtual y_status_t Raise() = 0;
	// Places this window behind front.
	virtual y_status_t Lower(YGraphicsWindow *front) = 0;
	virtual y_status_t Activate(bool state) = 0;
	virtual y_status_t GetActivatedState(bool *state) const = 0;
	// Screen coordinates of the left-top corner; sizes are extents (right - left, bottom - top).
	virtual y_status_t MoveTo(int32 x, int32 y) = 0;
	virtual y_status_t MoveAndResizeTo(int32 x, int32 y, uint32 w, uint32 h) = 0;
	// The four size limits in the order YWindow takes them: minimum width, maximum width,
	// minimum height, maximum height; 0xFFFFFFFF means no limit.
	virtual y_status_t SetSizeLimits(uint32 min_w, uint32 max_w, uint32 min_h, uint32 max_h) = 0;
	virtual y_status_t GetSizeLimits(uint32 *min_w, uint32 *max_w, uint32 *min_h,
		uint32 *max_h) = 0;
	virtual y_status_t GrabMouse() = 0;
	virtual y_status_t UngrabMouse() = 0;
	virtual y_status_t GrabKeyboard() = 0;
	virtual y_status_t UngrabKeyboard() = 0;
	// The pointer in window coordinates and the buttons held (bit 0x1 primary, 0x2 secondary,
	// 0x4 tertiary).
	virtual y_status_t QueryMouse(int32 *x, int32 *y, int32 *buttons) = 0;
};
