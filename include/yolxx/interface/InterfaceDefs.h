#pragma once
// The user interface's fixed palette, the standard scroll-bar thickness and the message codes
// views and windows send themselves. Views, windows, controls and the theme engine ask
// y_ui_color for the colour of a role instead of keeping colours of their own; nothing changes
// the palette at run time. Plain values and functions, safe from any thread.

#include <yolxx/graphics/GraphicsDefs.h>
#include <yolxx/support/SupportDefs.h>

// The roles of y_ui_color. Indexes 0, 18 and 19 have colours but no name and no reader.
enum y_ui_color_index : int32 {
	Y_PANEL_BACKGROUND_COLOR = 1,			// default view colour and window background
	Y_PANEL_TEXT_COLOR = 2,					// labels
	Y_DOCUMENT_BACKGROUND_COLOR = 3,		// text fields, text views, list items
	Y_DOCUMENT_TEXT_COLOR = 4,
	Y_DOCUMENT_HIGHLIGHT_COLOR = 5,			// selection background
	Y_DOCUMENT_CURSOR_COLOR = 6,			// text cursor
	Y_BUTTON_BACKGROUND_COLOR = 7,
	Y_BUTTON_TEXT_COLOR = 8,				// also scroll-bar arrows
	Y_BUTTON_BORDER_COLOR = 9,
	Y_FOCUS_INDICATOR_COLOR = 10,
	Y_FOCUS_INDICATOR_ALT_COLOR = 11,		// the focus mark in the border's alternate phase
	Y_MENU_BACKGROUND_COLOR = 12,
	Y_MENU_BORDER_COLOR = 13,
	Y_MENU_SELECTED_BACKGROUND_COLOR = 14,
	Y_MENU_ITEM_TEXT_COLOR = 15,
	Y_MENU_SELECTED_ITEM_TEXT_COLOR = 16,
	Y_MENU_SELECTED_BORDER_COLOR = 17,
	Y_SHINE_COLOR = 20,						// light edge of etched and raised borders
	Y_SHADOW_COLOR = 21,					// dark edge
	Y_STATUS_BAR_COLOR = 22					// filled part of a status bar
};

// The opaque colour of the role; any index outside 0 to 22, negative ones included, gives opaque
// black (0, 0, 0, 255). A value, never a reference into the table.
YOLXX_EXPORT y_rgb_color y_ui_color(y_ui_color_index index);

// The width of a vertical scroll bar and the height of a horizontal one: 16.
YOLXX_EXPORT float y_ui_get_scrollbar_vertical_height();
YOLXX_EXPORT float y_ui_get_scrollbar_horizontal_width();

// The border of a box (and of the theme's box drawing).
enum y_border_style : int32 {
	Y_PLAIN_BORDER = 0,
	Y_FANCY_BORDER = 1,
	Y_NO_BORDER = 2
};

// The axis of a scroll bar, a menu layout or any control laid out along one direction.
enum y_orientation : int32 {
	Y_HORIZONTAL = 0,
	Y_VERTICAL = 1
};

// Horizontal placement of text and labels; any other value places like Y_ALIGN_LEFT.
enum y_alignment : int32 {
	Y_ALIGN_LEFT = 0,
	Y_ALIGN_RIGHT = 1,
	Y_ALIGN_CENTER = 2
};

// ---- messages of views and windows
// To a view with Y_FRAME_EVENTS after its frame moved or changed size: int64 "when", float
// "width", float "height" (the new frame's extents), YPoint "where" (its new left-top in the
// parent's coordinates).
constexpr uint32 Y_VIEW_MOVED = 0x5F564D56;			// '_VMV'
constexpr uint32 Y_VIEW_RESIZED = 0x5F565253;		// '_VRS'
// To a window: run the update (int64 "when").
constexpr uint32 Y_UPDATE_IF_NEEDED = 0x5F55504E;	// '_UPN'
// To a window: minimize (bool "minimize" true) or restore it.
constexpr uint32 Y_MINIMIZE = 0x5F574D4E;			// '_WMN'
