// The user interface's palette.

#include <gtest/gtest.h>

#include <yolxx/interface/InterfaceDefs.h>

namespace {

struct ColorCase {
	// A plain integer instead of the enumeration, so that the table can also name positions
	// without a constant, such as 18, and values outside the palette, such as -1.
	int32 index;
	uint8 red, green, blue;
};

TEST(UIColor, EveryIndexGivesItsOpaqueColour)
{
	const ColorCase cases[] = {
		{0, 118, 132, 143}, {Y_PANEL_BACKGROUND_COLOR, 240, 240, 235},
		{Y_PANEL_TEXT_COLOR, 0, 0, 0}, {Y_DOCUMENT_BACKGROUND_COLOR, 250, 250, 250},
		{Y_DOCUMENT_TEXT_COLOR, 0, 0, 0}, {Y_DOCUMENT_HIGHLIGHT_COLOR, 170, 210, 240},
		{Y_DOCUMENT_CURSOR_COLOR, 0, 0, 0}, {Y_BUTTON_BACKGROUND_COLOR, 245, 245, 245},
		{Y_BUTTON_TEXT_COLOR, 0, 0, 0}, {Y_BUTTON_BORDER_COLOR, 200, 150, 150},
		{Y_FOCUS_INDICATOR_COLOR, 225, 140, 190}, {Y_FOCUS_INDICATOR_ALT_COLOR, 190, 120, 160},
		{Y_MENU_BACKGROUND_COLOR, 245, 245, 245}, {Y_MENU_BORDER_COLOR, 200, 150, 150},
		{Y_MENU_SELECTED_BACKGROUND_COLOR, 225, 170, 170}, {Y_MENU_ITEM_TEXT_COLOR, 80, 80, 80},
		{Y_MENU_SELECTED_ITEM_TEXT_COLOR, 0, 0, 0}, {Y_MENU_SELECTED_BORDER_COLOR, 225, 140, 190},
		{18, 235, 220, 30}, {19, 0, 0, 0}, {Y_SHINE_COLOR, 250, 250, 250},
		{Y_SHADOW_COLOR, 50, 50, 50}, {Y_STATUS_BAR_COLOR, 235, 220, 30},
		// Outside the table, negative indexes included: opaque black.
		{23, 0, 0, 0}, {1000, 0, 0, 0}, {-1, 0, 0, 0}, {INT32_MIN, 0, 0, 0},
	};
	for (const ColorCase &c : cases) {
		SCOPED_TRACE(c.index);
		y_rgb_color color = y_ui_color((y_ui_color_index)c.index);
		// The table leaves alpha out; 255 is expected for all rows, the black ones outside the
		// palette included.
		EXPECT_EQ(color, (y_rgb_color{c.red, c.green, c.blue, 255}));
	}
}

TEST(UIColor, TheResultIsAValue)
{
	y_rgb_color first = y_ui_color(Y_PANEL_BACKGROUND_COLOR);
	// Changes only the caller's copy. If the function handed out a reference into its table, the
	// two lookups that follow would see red 1 instead of 240.
	first.red = 1;
	EXPECT_NE(first, y_ui_color(Y_PANEL_BACKGROUND_COLOR));
	EXPECT_EQ(y_ui_color(Y_PANEL_BACKGROUND_COLOR), (y_rgb_color{240, 240, 235, 255}));
}

TEST(UIColor, ScrollBarsAreSixteenThick)
{
	// Exact comparison works because 16 has an exact float value.
	EXPECT_EQ(y_ui_get_scrollbar_vertical_height(), 16.0f);
	EXPECT_EQ(y_ui_get_scrollbar_horizontal_width(), 16.0f);
}

}	// namespace
