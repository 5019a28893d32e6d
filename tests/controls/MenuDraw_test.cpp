// Menu drawing on the recording engine, probed pixel by pixel where the geometry puts each part:
// a column menu with a marked, a disabled and the selected item, a shortcut, a submenu arrow and
// a separator; a bar with and without its frame; a disabled menu.

#include <math.h>

#include <gtest/gtest.h>

#include <yolxx/app/Message.h>
#include <yolxx/controls/Menu.h>
#include <yolxx/controls/MenuBar.h>
#include <yolxx/controls/MenuItem.h>
#include <yolxx/controls/MenuSeparatorItem.h>
#include <yolxx/graphics/Font.h>
#include <yolxx/interface/InterfaceDefs.h>

#include "controls/MenuTestUtil.h"
#include "interface/InterfaceTestUtil.h"

using namespace menu_test;
using interface_test::RecordingApp;

namespace {

y_rgb_color
Mixed(y_rgb_color base, y_rgb_color over)
{
	return base.mix(over);
}

class MenuDraw : public testing::Test {
protected:
	void SetUp() override
	{
		fApp.reset(new RecordingApp(true));
		fWindow = new YWindow(YRect(100, 50, 399, 299), "W", Y_TITLED_WINDOW, 0);
	}
	void TearDown() override
	{
		fWindow->Lock();
		fWindow->Quit();
		fApp.reset();
	}
	void Show()
	{
		fWindow->Show();
		ASSERT_TRUE(WaitForTreeIdle(fWindow));
	}
	std::string At(float x, float y)
	{
		return ColorText(recording::Pixmap(fWindow)->Pixel((int32)floorf(x), (int32)floorf(y)));
	}

	std::unique_ptr<RecordingApp> fApp;
	YWindow *fWindow = nullptr;
};

TEST_F(MenuDraw, AColumnMenuDrawsMarksStatesShortcutsArrowsAndSeparators)
{
	YMenu *menu = new YMenu(YRect(0, 0, 199, 199), "menu", Y_FOLLOW_NONE, 0, Y_ITEMS_IN_COLUMN,
		false);
	YMenuItem *marked = new YMenuItem("Marked", NULL);
	marked->SetMarked(true);
	YMenuItem *off = new YMenuItem("Off", NULL);
	off->SetEnabled(false);
	menu->AddItem(marked);
	menu->AddItem(off);
	menu->AddItem(new YMenuItem("Selected", NULL));
	menu->AddItem(new YMenuItem("Short", NULL, 's', Y_CONTROL_KEY));
	YMenu *sub = new YMenu("Sub");
	sub->AddItem(new YMenuItem("x", NULL));
	menu->AddItem(sub);
	menu->AddSeparatorItem();
	fWindow->AddChild(menu);
	ASSERT_TRUE(fWindow->Lock());
	menu->SelectItem(menu->ItemAt(2));
	YRect frames[6];
	for (int32 i = 0; i < 6; i++)
		frames[i] = menu->ItemFrame(i);
	const y_rgb_color viewColor = menu->ViewColor();
	fWindow->Unlock();
	Show();

	y_font_height fh;
	yol_plain_font->GetHeight(&fh);
	const float h = fh.ascent + fh.descent;
	const y_rgb_color background = y_ui_color(Y_MENU_BACKGROUND_COLOR);
	const y_rgb_color text = y_ui_color(Y_MENU_ITEM_TEXT_COLOR);
	y_rgb_color faded = background;
	faded.alpha = 127;
	const y_rgb_color disabledText = Mixed(text, faded);
	auto labelPixel = [&](YRect f, float x) {
		// The first character's box: its middle column, the middle row of the line.
		const YRect c = f.InsetByCopy(2, 2);
		const float baseline = (c.top + c.bottom) * 0.5f - h * 0.5f + fh.ascent + 1;
		return At(x, baseline - fh.ascent * 0.5f);
	};

	// The marked item: the check mark's first point, in the text colour.
	{
		const YRect r = frames[0].InsetByCopy(2, 2);
		YRect m(r.left, r.top, r.left + 15, r.bottom);
		m.InsetBy(3, 3);
		EXPECT_EQ(At(m.left, m.top + (m.bottom - m.top) * 0.5f), ColorText(text));
		EXPECT_EQ(At(frames[0].left + 1, frames[0].top + 1), ColorText(background));
		EXPECT_EQ(labelPixel(frames[0], frames[0].left + 2 + 16 + 1), ColorText(text));
	}
	// The disabled item: plain background, faded text.
	EXPECT_EQ(At(frames[1].right - 1, frames[1].top + 1), ColorText(background));
	EXPECT_EQ(labelPixel(frames[1], frames[1].left + 2 + 16 + 1), ColorText(disabledText));
	// The selected item: its border, its background and its text.
	EXPECT_EQ(At(frames[2].left, frames[2].top),
		ColorText(y_ui_color(Y_MENU_SELECTED_BORDER_COLOR)));
	EXPECT_EQ(At(frames[2].right - 1, frames[2].top + 1),
		ColorText(y_ui_color(Y_MENU_SELECTED_BACKGROUND_COLOR)));
	EXPECT_EQ(labelPixel(frames[2], frames[2].left + 2 + 16 + 1),
		ColorText(y_ui_color(Y_MENU_SELECTED_ITEM_TEXT_COLOR)));
	// The shortcut text ends at the content's right edge.
	EXPECT_EQ(labelPixel(frames[3], frames[3].right - 2 - 3), ColorText(text));
	EXPECT_EQ(labelPixel(frames[3], frames[3].right - 1), ColorText(background));
	// The arrow's tip, at the item frame inset by 5.
	{
		const YRect a = frames[4].InsetByCopy(5, 2);
		EXPECT_EQ(At(a.right - 1, (a.top + a.bottom) * 0.5f), ColorText(text));
		EXPECT_EQ(At(a.right + 2, (a.top + a.bottom) * 0.5f), ColorText(background));
	}
	// The separator: light over dark, inset by 3 at each end.
	{
		const YRect r = frames[5];
		const float cy = (r.top + r.bottom) * 0.5f;
		const y_rgb_color light = viewColor.mix_copy(255, 255, 255, 100);
		const y_rgb_color dark = viewColor.mix_copy(0, 0, 0, 100);
		EXPECT_EQ(At(r.left + 3, cy), ColorText(light));
		EXPECT_EQ(At(r.left + 3, cy + 1), ColorText(dark));
		EXPECT_EQ(At(r.left + 1, cy), ColorText(background));
		EXPECT_EQ(At(r.right - 3, cy), ColorText(light));
	}
}

TEST_F(MenuDraw, ABarDrawsItsFrameOnlyWithTheFrameBorderAndGreysItWhenDisabled)
{
	YMenuBar *bar = new YMenuBar(YRect(0, 0, 299, 19), "bar", Y_FOLLOW_NONE, Y_ITEMS_IN_ROW,
		false);
	bar->AddItem(new YMenuItem("File", NULL));
	fWindow->AddChild(bar);
	Show();
	const y_rgb_color light = y_ui_color(Y_SHINE_COLOR), dark = y_ui_color(Y_SHADOW_COLOR);
	EXPECT_EQ(At(0, 0), ColorText(light));
	EXPECT_EQ(At(0, 19), ColorText(light));
	EXPECT_EQ(At(299, 0), ColorText(light));
	EXPECT_EQ(At(299, 19), ColorText(dark));
	EXPECT_EQ(At(150, 19), ColorText(dark));
	// The item lies under the frame: its background shows inside it.
	EXPECT_EQ(At(2, 10), ColorText(y_ui_color(Y_MENU_BACKGROUND_COLOR)));

	ASSERT_TRUE(fWindow->Lock());
	bar->SetBorder(Y_BORDER_NONE);
	fWindow->Unlock();
	ASSERT_TRUE(WaitForTreeIdle(fWindow));
	EXPECT_EQ(At(299, 19), ColorText(y_ui_color(Y_MENU_BACKGROUND_COLOR)));
	EXPECT_EQ(At(0, 10), ColorText(y_ui_color(Y_MENU_BACKGROUND_COLOR)));
	ASSERT_TRUE(fWindow->Lock());
	bar->SetBorder((y_menu_bar_border)5);
	EXPECT_EQ(bar->Border(), (y_menu_bar_border)5);
	fWindow->Unlock();
	ASSERT_TRUE(WaitForTreeIdle(fWindow));
	EXPECT_EQ(At(299, 19), ColorText(y_ui_color(Y_MENU_BACKGROUND_COLOR)));

	// Disabled: the frame greyed against the darker view colour, the item background darker.
	ASSERT_TRUE(fWindow->Lock());
	bar->SetBorder(Y_BORDER_FRAME);
	bar->SetEnabled(false);
	const y_rgb_color viewColor = bar->ViewColor();
	fWindow->Unlock();
	ASSERT_TRUE(WaitForTreeIdle(fWindow));
	y_rgb_color grey = y_ui_color(Y_MENU_BACKGROUND_COLOR);
	grey.mix(0, 0, 0, 20);
	EXPECT_EQ(ColorText(viewColor), ColorText(grey));
	EXPECT_EQ(At(299, 19), ColorText(dark.disable_copy(viewColor)));
	EXPECT_EQ(At(0, 0), ColorText(light.disable_copy(viewColor)));
	EXPECT_EQ(At(2, 10), ColorText(grey));
}

}	// namespace
