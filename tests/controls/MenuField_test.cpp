// Menu fields: the bar placed right of the label area as the divider and the label's width give
// it, fixed size reaching the right edge, menus taken and refused, the bar removed; then on the
// virtual screen a press on the label opening the menu once, a choice shown in the bar's item,
// Down on the focused field, deactivation closing it, and goldens of the field closed, open and
// disabled.

#include <gtest/gtest.h>

#include <yolxx/app/Message.h>
#include <yolxx/controls/Menu.h>
#include <yolxx/controls/MenuBar.h>
#include <yolxx/controls/MenuField.h>
#include <yolxx/controls/MenuItem.h>
#include <yolxx/graphics/Font.h>

#include "controls/ControlTestUtil.h"
#include "controls/MenuTestUtil.h"
#include "engines/beos/EndToEndTestUtil.h"

namespace {

namespace kit = yolkit::test;

constexpr int32 kDownKey = 0x62;
// The edges are inclusive, so the field covers 200 by 30 pixels. The offset of 10 keeps field
// coordinates distinct from window coordinates, so a forgotten conversion shows up.
const YRect kFieldFrame(10, 10, 209, 39);

// {"10", "12", "14"} in radio mode, the label from the marked item.
YMenu *
SizeMenu()
{
	YMenu *menu = new YMenu("Size");
	// The items carry no message, so choosing one shows only through its mark and the label in the
	// bar.
	for (const char *label : {"10", "12", "14"})
		menu->AddItem(new YMenuItem(label, NULL));
	menu->SetRadioMode(true);
	// Nothing is marked yet, so a new field's bar shows the menu's name, "Size", until a choice is
	// made.
	menu->SetLabelFromMarked(true);
	return menu;
}

float
LabelWidth(YView *view, const char *label)
{
	// The string is measured with the view's own font, so the expected positions follow whatever
	// font the field has rather than a fixed number.
	YFont font;
	view->GetFont(&font);
	return font.StringWidth(label);
}

class MenuFieldLayout : public control_test::RecordingControls {};

TEST_F(MenuFieldLayout, TheDividerPlacesTheBarRightOfTheLabelArea)
{
	YMenuField *field = new YMenuField(kFieldFrame, "field", "Size:", SizeMenu());
	Add(field);
	Locked([&] {
		const float label = LabelWidth(field, "Size:");
		ASSERT_GT(label, 0);
		// A negative divider means that the label's measured width sets the label area. Either way
		// the bar starts one past that area: a divider of 80 gives a left edge of 81, and -1 gives
		// the label's width plus 1.
		EXPECT_EQ(field->Divider(), -1);
		EXPECT_EQ(field->MenuBar()->Frame().left, label + 1);
		// Centred vertically.
		const YRect bar = field->MenuBar()->Frame();
		EXPECT_FLOAT_EQ(bar.top, (kFieldFrame.Height() - bar.Height()) * 0.5f);

		field->SetDivider(80);
		EXPECT_EQ(field->MenuBar()->Frame().left, 81);
		field->SetDivider(-5);
		EXPECT_EQ(field->Divider(), -5);
		EXPECT_EQ(field->MenuBar()->Frame().left, label + 1);
		// Both negative: nothing changes.
		field->SetDivider(-3);
		// Going from one negative value to another is ignored, so the getter still returns -5.
		// Going from 80 to -5 was stored, because that changed how the bar is placed.
		EXPECT_EQ(field->Divider(), -5);
		// Without fixed size the bar fits its item.
		EXPECT_LT(field->MenuBar()->Frame().right, field->Bounds().right);
	});
}

TEST_F(MenuFieldLayout, WithFixedSizeTheBarEndsAtTheFieldsRightEdge)
{
	YMenuField *field = new YMenuField(kFieldFrame, "field", "Size:", SizeMenu(), true);
	Add(field);
	Locked([&] {
		EXPECT_EQ(field->MenuBar()->Frame().right, field->Bounds().right);
		// Only the left edge follows the divider in fixed size. With 50 it moves to 51 while the
		// right edge stays, so the bar's width takes up the difference.
		field->SetDivider(50);
		EXPECT_EQ(field->MenuBar()->Frame().left, 51);
		EXPECT_EQ(field->MenuBar()->Frame().right, field->Bounds().right);
	});
}

TEST_F(MenuFieldLayout, MenusTakenRefusedAndTheBarRemoved)
{
	YMenu *first = SizeMenu();
	YMenuField *field = new YMenuField(kFieldFrame, "field", "Size:", first);
	Add(field);
	Locked([&] {
		EXPECT_EQ(field->Menu(), first);
		EXPECT_EQ(field->MenuItem(), first->Superitem());
		EXPECT_EQ(field->MenuBar()->ItemAt(0), field->MenuItem());
		EXPECT_STREQ(field->Label(), "Size:");
		EXPECT_EQ(field->Alignment(), Y_ALIGN_LEFT);

		// A menu that belongs to another item is refused; the old one stays.
		YMenu other("other");
		YMenu *taken = new YMenu("taken");
		// Adding the menu here gives it a superitem, which is what makes the field refuse it
		// below.
		other.AddItem(taken);
		EXPECT_FALSE(field->SetMenu(taken));
		EXPECT_EQ(field->Menu(), first);

		YMenu *second = SizeMenu();
		EXPECT_TRUE(field->SetMenu(second));
		EXPECT_EQ(field->Menu(), second);
		// A count of one shows that the second menu replaced the first instead of being added
		// beside it. NULL is accepted as well and leaves the bar in place but empty.
		EXPECT_EQ(field->MenuBar()->CountItems(), 1);
		EXPECT_TRUE(field->SetMenu(NULL));
		EXPECT_EQ(field->Menu(), nullptr);
		EXPECT_EQ(field->MenuItem(), nullptr);
		EXPECT_EQ(field->MenuBar()->CountItems(), 0);

		field->SetLabel(NULL);
		EXPECT_EQ(field->Label(), nullptr);
		field->SetAlignment(Y_ALIGN_RIGHT);
		EXPECT_EQ(field->Alignment(), Y_ALIGN_RIGHT);

		// The pointer is kept because the field stops returning the bar once it is removed. The
		// bar is taken out through its own RemoveSelf, so the field has to notice the loss itself;
		// afterwards the test owns the bar and deletes it.
		YMenuBar *bar = field->MenuBar();
		bar->RemoveSelf();
		EXPECT_EQ(field->MenuBar(), nullptr);
		EXPECT_EQ(field->Menu(), nullptr);
		delete bar;
		// Without a bar nothing is taken.
		YMenu *orphan = SizeMenu();
		// A refused menu stays with the caller, which is why the test deletes it. The divider is
		// still stored when there is no bar to move.
		EXPECT_FALSE(field->SetMenu(orphan));
		delete orphan;
		field->SetDivider(30);
		EXPECT_EQ(field->Divider(), 30);
	});
}

TEST_F(MenuFieldLayout, ThePreferredSizeHoldsTheLabelAreaTheBarAndTheFont)
{
	YMenuField *field = new YMenuField(kFieldFrame, "field", "Size:", SizeMenu());
	Add(field);
	Locked([&] {
		float barWidth = 0, barHeight = 0, width = 0, height = 0;
		field->MenuBar()->GetPreferredSize(&barWidth, &barHeight);
		field->GetPreferredSize(&width, &height);
		// The divider is still at its negative default, so the label's width counts as the label
		// area. The height is checked only from below, against both the font and the bar.
		EXPECT_FLOAT_EQ(width, barWidth + LabelWidth(field, "Size:") + 2);
		y_font_height fh;
		field->GetFontHeight(&fh);
		EXPECT_GE(height, fh.ascent + fh.descent + 10);
		EXPECT_GE(height, barHeight);
	});
}

// ---- on the virtual screen

class MenuFieldScreen : public control_test::ScreenControls {
protected:
	void Build(bool enabled = true)
	{
		fMenu = SizeMenu();
		fField = new YMenuField(kFieldFrame, "field", "Size:", fMenu);
		fField->SetEnabled(enabled);
		Add(fField);
		// Counted while the menu is closed, so one more than this means exactly one submenu
		// window.
		fBaseWindows = kit::CountWindows();
	}
	// The field's point on the screen.
	yolkit::BPoint Screen(YPoint where)
	{
		// The point becomes relative to the field's parent before OnScreen takes it: (5, 15) in
		// the field is passed on as (15, 25).
		return OnScreen(where + kFieldFrame.LeftTop());
	}
	// The menu has a window only while it is open. The tests call this inside Locked.
	bool Open() { return fMenu->Window() != nullptr; }
	bool WaitForWindows(int32 count)
	{
		// Each poll syncs first, so the count is taken after pending work; a failed sync counts as
		// not yet there.
		return test_wait::WaitUntil([&] { return kit::Sync() && kit::CountWindows() == count; });
	}
	void ClickAt(yolkit::BPoint p)
	{
		kit::MouseMove(p);
		kit::MouseDown(p);
		kit::MouseUp(p);
		EXPECT_TRUE(menu_test::WaitForTreeIdle(fWindow, [] { return kit::Sync(); }));
	}

	YMenu *fMenu = nullptr;
	YMenuField *fField = nullptr;
	int32 fBaseWindows = 0;
};

TEST_F(MenuFieldScreen, AClickOnTheLabelOpensTheMenuOnceAndAChoiceShowsInTheBar)
{
	Build();
	ClickAt(Screen(YPoint(5, 15)));
	ASSERT_TRUE(WaitForWindows(fBaseWindows + 1));
	YPoint twelve;
	Locked([&] {
		EXPECT_TRUE(Open());
		EXPECT_TRUE(fField->IsFocus());
		EXPECT_FALSE(fField->MenuBar()->IsFocus());
		const YRect r = fMenu->ItemFrame(1);
		// The point is worked out inside Locked but clicked outside it, because ClickAt waits for
		// the tree to become idle.
		twelve = fMenu->ConvertToScreen(YPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
	});
	ClickAt(yolkit::BPoint(twelve.x, twelve.y));
	ASSERT_TRUE(WaitForWindows(fBaseWindows));
	Locked([&] {
		EXPECT_FALSE(Open());
		EXPECT_EQ(fMenu->FindMarked(), fMenu->ItemAt(1));
		EXPECT_STREQ(fField->MenuItem()->Label(), "12");
		EXPECT_EQ(fField->MenuBar()->CurrentSelection(), nullptr);
	});
}

// The bar sees a press on it twice (from the field and as the child under the point).
TEST_F(MenuFieldScreen, AClickOnTheBarOpensOneSubmenuWindow)
{
	Build();
	YPoint centre;
	Locked([&] {
		const YRect item = fField->MenuBar()->ItemFrame(0);
		// Screen expects field coordinates, so the bar's point goes up just one level; converting
		// it to the screen here would add the offsets twice.
		centre = fField->MenuBar()->ConvertToParent(
			YPoint((item.left + item.right) / 2, (item.top + item.bottom) / 2));
	});
	ClickAt(Screen(centre));
	ASSERT_TRUE(WaitForWindows(fBaseWindows + 1));
	// Running into the timeout is the passing result: a second window gets 50 milliseconds to
	// appear and must not.
	EXPECT_FALSE(test_wait::WaitUntil([&] { return kit::CountWindows() > fBaseWindows + 1; },
		std::chrono::milliseconds(50)));
	Locked([&] { EXPECT_TRUE(Open()); });
}

TEST_F(MenuFieldScreen, DownOnTheFocusedFieldOpensTheMenuAndDeactivationClosesIt)
{
	Build();
	Locked([&] { fField->MakeFocus(true); });
	kit::Key(kDownKey);
	ASSERT_TRUE(WaitForWindows(fBaseWindows + 1));
	Locked([&] {
		EXPECT_TRUE(Open());
		EXPECT_EQ(fMenu->CurrentSelection(), fMenu->ItemAt(0));
	});
	Locked([&] { fWindow->Activate(false); });
	ASSERT_TRUE(WaitForWindows(fBaseWindows));
	Locked([&] {
		EXPECT_FALSE(Open());
		EXPECT_EQ(fField->MenuBar()->CurrentSelection(), nullptr);
	});
}

TEST_F(MenuFieldScreen, LosingTheFocusClosesTheMenu)
{
	Build();
	ClickAt(Screen(YPoint(5, 15)));
	ASSERT_TRUE(WaitForWindows(fBaseWindows + 1));
	Locked([&] { fField->MakeFocus(false); });
	ASSERT_TRUE(WaitForWindows(fBaseWindows));
	Locked([&] { EXPECT_FALSE(Open()); });
}

TEST_F(MenuFieldScreen, GoldensClosedOpenAndDisabled)
{
	Build();
	// Ten pixels of the surroundings are included on every side of the field. The open picture
	// reaches down to 119 to take in the menu below.
	const YRect closed(0, 0, 219, 49);
	EXPECT_TRUE(MatchesGolden(closed, "field-closed"));
	ClickAt(Screen(YPoint(5, 15)));
	ASSERT_TRUE(WaitForWindows(fBaseWindows + 1));
	ASSERT_TRUE(WaitIdle());
	EXPECT_TRUE(MatchesGolden(YRect(0, 0, 219, 119), "field-open"));
	YRect menuFrame;
	// The menu's window reports its frame on the screen, while Pixel is given window coordinates.
	Locked([&] { menuFrame = fWindow->ConvertFromScreen(fMenu->Window()->Frame()); });
	// The open menu's border is below the bar.
	EXPECT_TRUE(control_test::SameColor(Pixel((int32)menuFrame.left, (int32)menuFrame.top),
		y_ui_color(Y_MENU_BORDER_COLOR)));
	// The menu is closed before the field is disabled, so that the last picture shows the disabled
	// look alone.
	Locked([&] { fField->MakeFocus(false); });
	ASSERT_TRUE(WaitForWindows(fBaseWindows));
	Locked([&] { fField->SetEnabled(false); });
	ASSERT_TRUE(WaitIdle());
	EXPECT_TRUE(MatchesGolden(closed, "field-disabled"));
}

}	// namespace
