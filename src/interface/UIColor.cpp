// The user interface's palette and the scroll-bar thickness.

#include <yolxx/interface/InterfaceDefs.h>

namespace {

// Red, green, blue by index; every colour is opaque.
const uint8 kPalette[][3] = {
	{118, 132, 143},	// 0
	{240, 240, 235},	// Y_PANEL_BACKGROUND_COLOR
	{0, 0, 0},			// Y_PANEL_TEXT_COLOR
	{250, 250, 250},	// Y_DOCUMENT_BACKGROUND_COLOR
	{0, 0, 0},			// Y_DOCUMENT_TEXT_COLOR
	{170, 210, 240},	// Y_DOCUMENT_HIGHLIGHT_COLOR
	{0, 0, 0},			// Y_DOCUMENT_CURSOR_COLOR
	{245, 245, 245},	// Y_BUTTON_BACKGROUND_COLOR
	{0, 0, 0},			// Y_BUTTON_TEXT_COLOR
	{200, 150, 150},	// Y_BUTTON_BORDER_COLOR
	{225, 140, 190},	// Y_FOCUS_INDICATOR_COLOR
	{190, 120, 160},	// Y_FOCUS_INDICATOR_ALT_COLOR
	{245, 245, 245},	// Y_MENU_BACKGROUND_COLOR
	{200, 150, 150},	// Y_MENU_BORDER_COLOR
	{225, 170, 170},	// Y_MENU_SELECTED_BACKGROUND_COLOR
	{80, 80, 80},		// Y_MENU_ITEM_TEXT_COLOR
	{0, 0, 0},			// Y_MENU_SELECTED_ITEM_TEXT_COLOR
	{225, 140, 190},	// Y_MENU_SELECTED_BORDER_COLOR
	{235, 220, 30},		// 18
	{0, 0, 0},			// 19
	{250, 250, 250},	// Y_SHINE_COLOR
	{50, 50, 50},		// Y_SHADOW_COLOR
	{235, 220, 30},		// Y_STATUS_BAR_COLOR
};

const int32 kPaletteSize = (int32)(sizeof(kPalette) / sizeof(kPalette[0]));

}	// namespace

y_rgb_color
y_ui_color(y_ui_color_index index)
{
	int32 i = (int32)index;
	// Negative indexes too: the table has nothing below 0.
	if (i < 0 || i >= kPaletteSize)
		return y_rgb_color{0, 0, 0, 255};
	return y_rgb_color{kPalette[i][0], kPalette[i][1], kPalette[i][2], 255};
}

float
y_ui_get_scrollbar_vertical_height()
{
	return 16.0f;
}

float
y_ui_get_scrollbar_horizontal_width()
{
	return 16.0f;
}
