#pragma once
// Window looks, feels, types and flags, workspaces, modifier keys, mouse buttons, event masks,
// view resizing modes and flags, and the key map of the kit's interface side.

#include <stdint.h>

namespace yolkit {

enum window_look : int32_t {
	B_BORDERED_WINDOW_LOOK = 20,
	B_NO_BORDER_WINDOW_LOOK = 19,
	B_TITLED_WINDOW_LOOK = 1,
	B_DOCUMENT_WINDOW_LOOK = 11,
	B_MODAL_WINDOW_LOOK = 3,
	B_FLOATING_WINDOW_LOOK = 7,
};

// Feels are kept and reported; the window manager orders windows without them.
enum window_feel : int32_t {
	B_NORMAL_WINDOW_FEEL = 0,
	B_MODAL_SUBSET_WINDOW_FEEL = 2,
	B_MODAL_APP_WINDOW_FEEL = 1,
	B_MODAL_ALL_WINDOW_FEEL = 3,
	B_FLOATING_SUBSET_WINDOW_FEEL = 5,
	B_FLOATING_APP_WINDOW_FEEL = 4,
	B_FLOATING_ALL_WINDOW_FEEL = 6,
};

// A type stands for a look and a feel.
enum window_type : int32_t {
	B_UNTYPED_WINDOW = 0,
	B_TITLED_WINDOW = 1,
	B_MODAL_WINDOW = 3,
	B_DOCUMENT_WINDOW = 11,
	B_BORDERED_WINDOW = 20,
	B_FLOATING_WINDOW = 21,
};

// Window flags.
constexpr uint32_t B_NOT_MOVABLE = 0x00000001;
constexpr uint32_t B_NOT_CLOSABLE = 0x00000020;
constexpr uint32_t B_NOT_ZOOMABLE = 0x00000040;
constexpr uint32_t B_NOT_MINIMIZABLE = 0x00004000;
constexpr uint32_t B_NOT_RESIZABLE = 0x00000002;
constexpr uint32_t B_NOT_H_RESIZABLE = 0x00000004;
constexpr uint32_t B_NOT_V_RESIZABLE = 0x00000008;
// Neither a program's Show or Activate nor a click brings the window in front of others.
constexpr uint32_t B_AVOID_FRONT = 0x00000080;
// Activate, Show and clicks never give the window the focus.
constexpr uint32_t B_AVOID_FOCUS = 0x00002000;
// Activating the window does not switch to its workspace: a window on another workspace stays
// inactive.
constexpr uint32_t B_NO_WORKSPACE_ACTIVATION = 0x00000100;
constexpr uint32_t B_WILL_ACCEPT_FIRST_CLICK = 0x00000010;
constexpr uint32_t B_ASYNCHRONOUS_CONTROLS = 0x00080000;

// Workspaces: bit n is workspace n.
constexpr uint32_t B_CURRENT_WORKSPACE = 0;
constexpr uint32_t B_ALL_WORKSPACES = 0xffffffff;
constexpr int32_t B_WORKSPACE_COUNT = 32;

int32_t current_workspace();
int32_t count_workspaces();
// Switches the screen to a workspace (0 to 31); other values are ignored.
void activate_workspace(int32_t workspace);

// Modifier keys.
constexpr uint32_t B_SHIFT_KEY = 0x00000001;
constexpr uint32_t B_COMMAND_KEY = 0x00000002;
constexpr uint32_t B_CONTROL_KEY = 0x00000004;
constexpr uint32_t B_CAPS_LOCK = 0x00000008;
constexpr uint32_t B_SCROLL_LOCK = 0x00000010;
constexpr uint32_t B_NUM_LOCK = 0x00000020;
constexpr uint32_t B_OPTION_KEY = 0x00000040;
constexpr uint32_t B_MENU_KEY = 0x00000080;
constexpr uint32_t B_LEFT_SHIFT_KEY = 0x00000100;
constexpr uint32_t B_RIGHT_SHIFT_KEY = 0x00000200;
constexpr uint32_t B_LEFT_COMMAND_KEY = 0x00000400;
constexpr uint32_t B_RIGHT_COMMAND_KEY = 0x00000800;
constexpr uint32_t B_LEFT_CONTROL_KEY = 0x00001000;
constexpr uint32_t B_RIGHT_CONTROL_KEY = 0x00002000;

uint32_t modifiers();

// Mouse buttons.
constexpr uint32_t B_PRIMARY_MOUSE_BUTTON = 0x1;
constexpr uint32_t B_SECONDARY_MOUSE_BUTTON = 0x2;
constexpr uint32_t B_TERTIARY_MOUSE_BUTTON = 0x4;

// Mouse transit values of B_MOUSE_MOVED ("be:transit").
enum {
	B_ENTERED_VIEW = 0,
	B_INSIDE_VIEW = 1,
	B_EXITED_VIEW = 2,
	B_OUTSIDE_VIEW = 3,
};

// Event masks of a view (SetEventMask): the kinds named in the mask are grabbed for the view's
// window with B_LOCK_WINDOW_FOCUS and released without it; kinds not named keep their state.
constexpr uint32_t B_POINTER_EVENTS = 0x00000001;
constexpr uint32_t B_KEYBOARD_EVENTS = 0x00000002;
constexpr uint32_t B_LOCK_WINDOW_FOCUS = 0x00000001;
constexpr uint32_t B_SUSPEND_VIEW_FOCUS = 0x00000002;
constexpr uint32_t B_NO_POINTER_HISTORY = 0x00000008;

// View resizing modes: four nibbles naming the parent edge each of the view's edges follows,
// from the high nibble: top edge, left edge, bottom edge, right edge; 1 top, 2 left, 3 bottom,
// 4 right, 5 centre. 0, 1 and 2 keep the edge's distance to the parent's left-top, 3 and 4
// move it with the parent's bottom or right edge, 5 by half of that.
constexpr uint32_t B_FOLLOW_NONE = 0;
constexpr uint32_t B_FOLLOW_ALL_SIDES = 0x1234;
constexpr uint32_t B_FOLLOW_ALL = B_FOLLOW_ALL_SIDES;
constexpr uint32_t B_FOLLOW_LEFT = 0x0202;
constexpr uint32_t B_FOLLOW_RIGHT = 0x0404;
constexpr uint32_t B_FOLLOW_LEFT_RIGHT = 0x0204;
constexpr uint32_t B_FOLLOW_H_CENTER = 0x0505;
constexpr uint32_t B_FOLLOW_TOP = 0x1010;
constexpr uint32_t B_FOLLOW_BOTTOM = 0x3030;
constexpr uint32_t B_FOLLOW_TOP_BOTTOM = 0x1030;
constexpr uint32_t B_FOLLOW_V_CENTER = 0x5050;

// View flags.
constexpr uint32_t B_FULL_UPDATE_ON_RESIZE = 0x80000000;
constexpr uint32_t B_WILL_DRAW = 0x20000000;
constexpr uint32_t B_PULSE_NEEDED = 0x08000000;
constexpr uint32_t B_NAVIGABLE_JUMP = 0x04000000;
constexpr uint32_t B_FRAME_EVENTS = 0x02000000;
constexpr uint32_t B_NAVIGABLE = 0x01000000;

// Screens.
struct screen_id {
	int32_t id;
};
constexpr screen_id B_MAIN_SCREEN_ID = {0};

// The key map: for each table 128 offsets (one per key code) into the character buffer, whose
// entry is a length byte followed by that many bytes (length 0: the key gives no character).
struct key_map {
	uint32_t version;
	uint32_t caps_key;
	uint32_t scroll_key;
	uint32_t num_key;
	uint32_t left_shift_key;
	uint32_t right_shift_key;
	uint32_t left_command_key;
	uint32_t right_command_key;
	uint32_t left_control_key;
	uint32_t right_control_key;
	uint32_t left_option_key;
	uint32_t right_option_key;
	uint32_t menu_key;
	uint32_t lock_settings;
	int32_t control_map[128];
	int32_t option_caps_shift_map[128];
	int32_t option_caps_map[128];
	int32_t option_shift_map[128];
	int32_t option_map[128];
	int32_t caps_shift_map[128];
	int32_t caps_map[128];
	int32_t shift_map[128];
	int32_t normal_map[128];
};

// A new copy of the key map and its character buffer, both from malloc: the caller frees them.
// Either is set to NULL when memory runs out.
void get_key_map(key_map **map, char **key_buffer);

}  // namespace yolkit
