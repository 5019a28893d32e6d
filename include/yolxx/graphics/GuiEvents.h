#pragma once
// The GUI event messages: what a graphics engine reports about its windows, as library messages.
// Engines write them, the application and windows read them, so codes and field names live here
// once. Two kinds:
// - Window events go straight to the library window, through the messenger its engine window
//   was given with ContactTo: YMessenger::SendMessage(message, NULL, Y_INFINITE_TIMEOUT), no
//   reply awaited.
// - Input events are posted to the application (yol_app->PostMessage) with the window's messenger
//   as their last field, Y_GUI_FIELD_TARGET; the application forwards them to that window, or to
//   the newest modal window when there is one.
// Nothing is sent while the window's messenger is invalid (before ContactTo, after
// ContactTo(NULL)).
//
// Every message but the user's close request starts with two fields, in this order:
//   bool Y_GUI_FIELD_FROM_GUI ("yol:msg_from_gui") = true (the window removes it before routing);
//   int64 Y_GUI_FIELD_WHEN ("when") = y_real_time_clock_usecs() when the engine made it.
// The close request is a bare Y_QUIT_REQUESTED ('_QRQ', <yolxx/app/AppDefs.h>), without fields.
//
// Window events, further fields in order:
// | Y_UPDATE_REQUESTED   | YRect "yol:frame": window area to bring to the screen from the pixmap.  |
// |                      | An engine never adds "yol:expose"; the window posts itself the same    |
// |                      | code with bool "yol:expose" = true to have its views redraw.           |
// | Y_WINDOW_MOVED       | YPoint "where": new left-top in screen coordinates                      |
// | Y_WINDOW_RESIZED     | float "width", float "height": new extents (right - left, bottom - top) |
// | Y_WORKSPACES_CHANGED | int32 "new": new workspace mask                                         |
// | Y_WINDOW_ACTIVATED   | none: the window asks its engine window (GetActivatedState)            |
// | Y_MINIMIZED          | bool "minimize": the new minimized state                                |
//
// Input events, further fields in order, then messenger "yol:msg_for_target":
// | Y_MOUSE_DOWN          | int32 "buttons"; int32 "clicks" = 1; YPoint "where"; YPoint "screen_where" |
// | Y_MOUSE_MOVED         | int32 "buttons"; YPoint "where"; YPoint "screen_where"                     |
// | Y_MOUSE_UP            | YPoint "where"; YPoint "screen_where" (an engine may add int32 "buttons")  |
// | Y_MOUSE_WHEEL_CHANGED | YPoint "where" when the engine has one                                     |
// | Y_KEY_DOWN            | int32 "key"; int32 "modifiers"; int32 "yol:key_repeat" = 0;               |
// |                       | three int8 "byte"; string "bytes" (when there are bytes)                   |
// | Y_KEY_UP              | int32 "key"; int32 "modifiers"; three int8 "byte"; string "bytes" (ditto)  |
// | Y_UNMAPPED_KEY_DOWN   | int32 "key"; int32 "modifiers"; for a character key one int8 "byte" and    |
// | Y_UNMAPPED_KEY_UP     | string "bytes"                                                             |
// | Y_MODIFIERS_CHANGED   | int32 "modifiers"; int32 "yol:old_modifiers"                               |
//
// "where" is in the window's coordinates, "screen_where" the same point on the screen (a window
// rebuilds a missing "where" from it). "byte" holds the first three bytes of the character the
// key made, "bytes" the character as UTF-8; with the control key "bytes" holds the plain
// character of the key while the "byte" fields keep the control code. "key" is the engine's key
// code; no reader in the library uses it or "yol:key_repeat".

#include <yolxx/support/SupportDefs.h>

// ---- window events
constexpr uint32 Y_UPDATE_REQUESTED = 0x5F555044;		// '_UPD'
constexpr uint32 Y_WINDOW_MOVED = 0x5F574D56;			// '_WMV'
constexpr uint32 Y_WINDOW_RESIZED = 0x5F575253;			// '_WRS'
constexpr uint32 Y_WORKSPACES_CHANGED = 0x5F574347;		// '_WCG'
constexpr uint32 Y_WINDOW_ACTIVATED = 0x5F414354;		// '_ACT'
constexpr uint32 Y_MINIMIZED = 0x5F574D44;				// '_WMD'

// ---- input events
constexpr uint32 Y_MOUSE_DOWN = 0x5F4D444E;				// '_MDN'
constexpr uint32 Y_MOUSE_MOVED = 0x5F4D4D56;			// '_MMV'
constexpr uint32 Y_MOUSE_UP = 0x5F4D5550;				// '_MUP'
constexpr uint32 Y_MOUSE_WHEEL_CHANGED = 0x5F4D5743;	// '_MWC'
constexpr uint32 Y_KEY_DOWN = 0x5F4B5944;				// '_KYD'
constexpr uint32 Y_KEY_UP = 0x5F4B5955;					// '_KYU'
constexpr uint32 Y_UNMAPPED_KEY_DOWN = 0x5F554B44;		// '_UKD'
constexpr uint32 Y_UNMAPPED_KEY_UP = 0x5F554B55;		// '_UKU'
constexpr uint32 Y_MODIFIERS_CHANGED = 0x5F4D4348;		// '_MCH'

// The codes the application forwards to a window.
constexpr bool
y_is_input_event(uint32 what)
{
	return what == Y_KEY_DOWN || what == Y_KEY_UP || what == Y_UNMAPPED_KEY_DOWN
		|| what == Y_UNMAPPED_KEY_UP || what == Y_MODIFIERS_CHANGED || what == Y_MOUSE_DOWN
		|| what == Y_MOUSE_MOVED || what == Y_MOUSE_UP || what == Y_MOUSE_WHEEL_CHANGED;
}

// ---- field names
// Common to every GUI event message but the close request.
constexpr const char *Y_GUI_FIELD_FROM_GUI = "yol:msg_from_gui";	// bool, true
constexpr const char *Y_GUI_FIELD_WHEN = "when";					// int64
// Window events.
constexpr const char *Y_GUI_FIELD_FRAME = "yol:frame";				// YRect
constexpr const char *Y_GUI_FIELD_EXPOSE = "yol:expose";			// bool, posted by windows only
constexpr const char *Y_GUI_FIELD_WIDTH = "width";					// float
constexpr const char *Y_GUI_FIELD_HEIGHT = "height";				// float
constexpr const char *Y_GUI_FIELD_NEW_WORKSPACES = "new";			// int32
constexpr const char *Y_GUI_FIELD_MINIMIZE = "minimize";			// bool
// Input events.
constexpr const char *Y_GUI_FIELD_TARGET = "yol:msg_for_target";	// messenger, the last field
constexpr const char *Y_GUI_FIELD_WHERE = "where";					// YPoint, also Y_WINDOW_MOVED
constexpr const char *Y_GUI_FIELD_SCREEN_WHERE = "screen_where";	// YPoint
constexpr const char *Y_GUI_FIELD_BUTTONS = "buttons";				// int32
constexpr const char *Y_GUI_FIELD_CLICKS = "clicks";				// int32
constexpr const char *Y_GUI_FIELD_KEY = "key";						// int32
constexpr const char *Y_GUI_FIELD_MODIFIERS = "modifiers";			// int32
constexpr const char *Y_GUI_FIELD_KEY_REPEAT = "yol:key_repeat";	// int32, 0
constexpr const char *Y_GUI_FIELD_BYTE = "byte";					// int8, up to three
constexpr const char *Y_GUI_FIELD_BYTES = "bytes";					// string
constexpr const char *Y_GUI_FIELD_OLD_MODIFIERS = "yol:old_modifiers";	// int32

// ---- values
// "buttons": the buttons held.
constexpr int32 Y_PRIMARY_MOUSE_BUTTON = 0x1;
constexpr int32 Y_SECONDARY_MOUSE_BUTTON = 0x2;
constexpr int32 Y_TERTIARY_MOUSE_BUTTON = 0x4;
// "modifiers", "yol:old_modifiers": the modifier keys held. Menu-item shortcuts may add
// Y_FUNCTIONS_KEY, which marks the shortcut character as a function-key code.
constexpr uint32 Y_SHIFT_KEY = 0x2;
constexpr uint32 Y_COMMAND_KEY = 0x4;
constexpr uint32 Y_CONTROL_KEY = 0x8;
constexpr uint32 Y_FUNCTIONS_KEY = 0x20000;
