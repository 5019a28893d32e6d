#pragma once
// The window attributes a library window hands its engine window: looks (decoration), feels
// (behaviour), the window types that name a look and feel pair, the window flags and the
// workspace mask. The values are the library's own; an engine maps them to its platform's.
// Plain constants, safe from any thread.

#include <yolxx/support/SupportDefs.h>

// Decoration. The fixed underlying type keeps any value representable; an engine ignores a look
// it does not know.
enum y_window_look : uint32 {
	Y_BORDERED_WINDOW_LOOK = 1,
	Y_NO_BORDER_WINDOW_LOOK = 2,
	Y_TITLED_WINDOW_LOOK = 3,
	Y_DOCUMENT_WINDOW_LOOK = 4,
	Y_MODAL_WINDOW_LOOK = 5,
	Y_FLOATING_WINDOW_LOOK = 6
};

// Behaviour.
enum y_window_feel : uint32 {
	Y_NORMAL_WINDOW_FEEL = 1,
	// While shown, the window is on the application's modal-window list and gets every input event.
	Y_MODAL_WINDOW_FEEL = 3,
	Y_FLOATING_WINDOW_FEEL = 6
};

// A look and feel pair by name:
// | type                | look                      | feel                     |
// | Y_UNTYPED_WINDOW    | (a pair matching no type) |                          |
// | Y_TITLED_WINDOW     | Y_TITLED_WINDOW_LOOK      | Y_NORMAL_WINDOW_FEEL     |
// | Y_MODAL_WINDOW      | Y_MODAL_WINDOW_LOOK       | Y_MODAL_WINDOW_FEEL      |
// | Y_DOCUMENT_WINDOW   | Y_DOCUMENT_WINDOW_LOOK    | Y_NORMAL_WINDOW_FEEL     |
// | Y_BORDERED_WINDOW   | Y_BORDERED_WINDOW_LOOK    | Y_NORMAL_WINDOW_FEEL     |
// | Y_FLOATING_WINDOW   | Y_FLOATING_WINDOW_LOOK    | Y_FLOATING_WINDOW_FEEL   |
enum y_window_type : uint32 {
	Y_UNTYPED_WINDOW = 0,
	Y_TITLED_WINDOW = 1,
	Y_MODAL_WINDOW = 2,
	Y_DOCUMENT_WINDOW = 3,
	Y_BORDERED_WINDOW = 4,
	Y_FLOATING_WINDOW = 5
};

// Window flags (bits of the flags word).
// Activation does not raise the window.
constexpr uint32 Y_AVOID_FRONT = 0x80;
// The window never takes the focus; setting the flag deactivates an active window.
constexpr uint32 Y_AVOID_FOCUS = 0x100;
// Quitting the window asks the application to quit (posts Y_QUIT_REQUESTED to it).
constexpr uint32 Y_QUIT_ON_WINDOW_CLOSE = 0x2000;

// Workspaces are a bit mask, bit n for workspace n; this value stands for the engine's current one.
constexpr uint32 Y_CURRENT_WORKSPACE = 0;
