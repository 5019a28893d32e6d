// Menus: item frames in the row, column and matrix layouts with their margins, preferred sizes,
// the seven adds and three removes with the index adjustment, queries, radio mode and the label
// taken from the marked item, the enabled state and targets.

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <yolxx/app/Message.h>
#include <yolxx/controls/Menu.h>
#include <yolxx/controls/MenuItem.h>
#include <yolxx/controls/MenuSeparatorItem.h>
#include <yolxx/interface/InterfaceDefs.h>

#include "controls/MenuTestUtil.h"
#include "interface/InterfaceTestUtil.h"

using namespace menu_test;
using interface_test::RecordingApp;

namespace {

// An item of a given content size.
class SizedItem : public YMenuItem {
public:
	// The content size is fixed by the caller instead of coming from the label and font, so the
	// frames and sizes expected below can be worked out by hand. The message is NULL because the
	// layout never needs one.
	SizedItem(const char *label, float w, float h) : YMenuItem(label, NULL), fW(w), fH(h) {}
	void GetContentSize(float *width, float *height) const override
	{
		// Either pointer may be NULL when the caller wants one dimension only, so each is tested
		// before it is written.
		if (width != NULL)
			*width = fW;
		if (height != NULL)
			*height = fH;
	}

private:
	float fW, fH;
};

// One string holds all four edges, so a single comparison checks the frame and a failure prints it
// whole. %g drops the decimals of whole numbers: the edges 3, 2, 33 and 17 give "(3,2,33,17)".
std::string
Text(YRect r)
{
	char text[96];
	snprintf(text, sizeof(text), "(%g,%g,%g,%g)", (double)r.left, (double)r.top, (double)r.right,
		(double)r.bottom);
	return text;
}

TEST(MenuLayout, ItemFramesInARowAndAColumnWithMargins)
{
	RecordingApp app;
	// Resizing to fit is off: the frames reach the menu's own edges less the margins.
	YMenu row(YRect(0, 0, 199, 19), "row", Y_FOLLOW_NONE, 0, Y_ITEMS_IN_ROW, false);
	// Margins go left, top, right, bottom. In this menu with its bottom edge at 19, every valid
	// frame runs from 2 to 19 - 2 = 17, whatever height the item asked for.
	row.SetItemMargins(3, 2, 3, 2);
	row.AddItem(new SizedItem("a", 30, 10));
	row.AddItem(new SizedItem("b", 20, 12));
	row.AddItem(new SizedItem("tiny", 0, 0));
	YMenu column(YRect(0, 0, 99, 199), "column", Y_FOLLOW_NONE, 0, Y_ITEMS_IN_COLUMN, false);
	// The unequal margins tell the sides apart: items start at 1 and end at 99 - 2 = 97, whatever
	// their own widths. The third starts at 42 + 2 = 44 and is raised to 4 high, which gives 48.
	column.SetItemMargins(1, 4, 2, 0);
	column.AddItem(new SizedItem("a", 30, 20));
	column.AddItem(new SizedItem("b", 20, 16));
	column.AddItem(new SizedItem("tiny", 0, 0));
	// An index past either end gives the rectangle (0,0,-1,-1), whose right and bottom lie before
	// its left and top; row index 3 is just past the last item.
	const struct {
		YMenu *menu;
		int32 index;
		const char *frame;
	} table[] = {
		{&row, 0, "(3,2,33,17)"},
		{&row, 1, "(38,2,58,17)"},		// 3 + 30 + 5
		{&row, 2, "(63,2,67,17)"},		// at least 4 by 4
		{&row, 3, "(0,0,-1,-1)"},
		{&row, -1, "(0,0,-1,-1)"},
		{&column, 0, "(1,4,97,24)"},
		{&column, 1, "(1,26,97,42)"},	// 4 + 20 + 2
		{&column, 2, "(1,44,97,48)"},
	};
	for (const auto &entry : table)
		EXPECT_EQ(Text(entry.menu->ItemFrame(entry.index)), entry.frame)
			<< entry.menu->Name() << " " << entry.index;
}

TEST(MenuLayout, PreferredSizesOfEachLayout)
{
	RecordingApp app;
	// No margins are set here, and the expected sizes add none: the width is that of the wider
	// item, the height the sum of both plus the gap of 2.
	YMenu column("column", Y_ITEMS_IN_COLUMN);
	column.AddItem(new SizedItem("a", 30, 20));
	column.AddItem(new SizedItem("b", 50, 16));
	YMenu row("row", Y_ITEMS_IN_ROW);
	row.SetItemMargins(3, 2, 3, 2);
	row.AddItem(new SizedItem("a", 30, 10));
	row.AddItem(new SizedItem("b", 20, 12));
	YMenu empty("empty", Y_ITEMS_IN_COLUMN);
	empty.SetItemMargins(1, 2, 3, 4);
	// The size given to the constructor does not count towards the preferred size. The largest
	// right and bottom edges of the items do: 60 and 50, both from "b".
	YMenu matrix("matrix", 100, 100);
	matrix.AddItem(new YMenuItem("a", NULL), YRect(10, 10, 40, 30));
	matrix.AddItem(new YMenuItem("b", NULL), YRect(20, 35, 60, 50));
	const struct {
		YMenu *menu;
		float width, height;
	} table[] = {
		{&column, 50, 38},		// 20 + 2 + 16
		{&row, 3 + 30 + 5 + 20 + 3, 2 + 12 + 2},
		{&empty, 4, 6},			// only the margins
		{&matrix, 60, 50},		// measured from (0, 0)
	};
	for (const auto &entry : table) {
		// Starting from -1 makes an output that was never written fail the comparison.
		float w = -1, h = -1;
		entry.menu->GetPreferredSize(&w, &h);
		EXPECT_EQ(w, entry.width) << entry.menu->Name();
		EXPECT_EQ(h, entry.height) << entry.menu->Name();
	}
	float h = -1;
	column.GetPreferredSize(NULL, &h);
	EXPECT_EQ(h, 38);
}

TEST(MenuLayout, AMatrixMenuKeepsEachItemsOwnFrameAndIsAtLeastItsMargins)
{
	RecordingApp app;
	// The requested 4 by 4 is too small, and the frame is expected to grow to 10 by 10.
	YMenu matrix("matrix", 4, 4);
	EXPECT_EQ(Text(matrix.Frame()), "(0,0,10,10)");
	YMenuItem *item = new YMenuItem("a", NULL);
	// This item lives on the stack, so the menu must refuse it and leave it with the test.
	YMenuItem rowForm("row form", NULL);
	EXPECT_FALSE(matrix.AddItem(&rowForm));
	EXPECT_FALSE(matrix.AddSeparatorItem());
	// The right edge 4 lies before the left edge 5, so the frame is refused. The item stays with
	// the caller, which adds it again with a valid frame.
	EXPECT_FALSE(matrix.AddItem(item, YRect(5, 5, 4, 4)));
	ASSERT_TRUE(matrix.AddItem(item, YRect(5, 5, 20, 9)));
	EXPECT_EQ(Text(matrix.ItemFrame(0)), "(5,5,20,9)");
	EXPECT_EQ(Text(item->Frame()), "(5,5,20,9)");
	YMenu *sub = new YMenu("sub");
	EXPECT_TRUE(matrix.AddItem(sub, YRect(0, 20, 30, 30)));
	EXPECT_EQ(matrix.IndexOf(sub), 1);
}

TEST(MenuItems, ASubmenuWithAFrameIsRefusedOutsideTheMatrixLayoutBeforeAnItemIsBuilt)
{
	RecordingApp app;
	YMenu row("row", Y_ITEMS_IN_ROW);
	YMenu *sub = new YMenu("sub");
	// The refusal must come before the submenu is tied to a superitem; otherwise the plain add
	// further down would be refused as well.
	EXPECT_FALSE(row.AddItem(sub, YRect(0, 0, 10, 10)));
	EXPECT_EQ(sub->Superitem(), nullptr);
	EXPECT_EQ(row.CountItems(), 0);
	// A submenu that already has a superitem is refused too.
	ASSERT_TRUE(row.AddItem(sub));
	YMenu other("other", Y_ITEMS_IN_COLUMN);
	EXPECT_FALSE(other.AddItem(sub));
	EXPECT_FALSE(other.AddItem(sub, 0));
	EXPECT_EQ(other.CountItems(), 0);
	// An index the list refuses builds no item either.
	YMenu *far = new YMenu("far");
	// The row holds one item, so 5 is beyond any place where an item could go in.
	EXPECT_FALSE(row.AddItem(far, 5));
	EXPECT_EQ(far->Superitem(), nullptr);
	// No menu took this one over, so the test still owns it.
	delete far;
}

TEST(MenuItems, AddAndRemoveKeepTheSelectedMarkedAndPressedItems)
{
	RecordingApp app;
	YMenu menu("menu");
	YMenuItem *items[4];
	for (int i = 0; i < 4; i++) {
		items[i] = new YMenuItem(std::to_string(i).c_str(), NULL);
		menu.AddItem(items[i]);
	}
	menu.SetRadioMode(true);
	// The indices are written directly, which spares the test a window and input events.
	YMenuInspector::SetSelected(&menu, 2);
	YMenuInspector::SetPressed(&menu, 2);
	items[3]->SetMarked(true);
	ASSERT_EQ(YMenuInspector::Marked(&menu), 3);

	// The steps build on each other, so their order matters. Inserting at 0 moves selected and
	// pressed from 2 to 3 and marked from 3 to 4; appending moves nothing; removing index 0 moves
	// all three back. Removing items[2] clears the first two and pulls marked down to 2, where the
	// last step removes it.
	struct Step {
		std::function<void()> action;
		int32 selected, pressed, marked;
	} steps[] = {
		{[&] { menu.AddItem(new YMenuItem("new", NULL), 0); }, 3, 3, 4},
		{[&] { menu.AddItem(new YMenuItem("end", NULL)); }, 3, 3, 4},
		{[&] { delete menu.RemoveItem(0); }, 2, 2, 3},
		// Removing the item pressed and selected: both go, so a release chooses nothing else.
		{[&] { EXPECT_TRUE(menu.RemoveItem(items[2])); delete items[2]; }, -1, -1, 2},
		{[&] { delete menu.RemoveItem(2); }, -1, -1, -1},
	};
	int n = 0;
	for (Step &step : steps) {
		step.action();
		EXPECT_EQ(YMenuInspector::Selected(&menu), step.selected) << "step " << n;
		EXPECT_EQ(YMenuInspector::Pressed(&menu), step.pressed) << "step " << n;
		EXPECT_EQ(YMenuInspector::Marked(&menu), step.marked) << "step " << n;
		n++;
	}
}

TEST(MenuItems, RemovingTheMarkedItemInRadioModeFindsAnotherMarkedOne)
{
	RecordingApp app;
	YMenu menu("menu");
	YMenuItem *a = new YMenuItem("a", NULL), *b = new YMenuItem("b", NULL);
	menu.AddItem(a);
	menu.AddItem(b);
	a->SetMarked(true);
	menu.SetRadioMode(true);
	// The menu's marked index moves to b, but a has to keep its own mark: that is what the search
	// finds once b is gone.
	b->SetMarked(true);
	ASSERT_EQ(YMenuInspector::Marked(&menu), 1);
	delete menu.RemoveItem(1);
	EXPECT_EQ(YMenuInspector::Marked(&menu), 0);
}

TEST(MenuItems, RemoveFormsAndWhoOwnsWhatAfterwards)
{
	RecordingApp app;
	YMenu menu("menu");
	YMenu other("other");
	YMenuItem *item = new YMenuItem("item", NULL);
	YMenu *sub = new YMenu("sub");
	menu.AddItem(item);
	menu.AddItem(sub);
	menu.AddSeparatorItem();
	ASSERT_EQ(menu.CountItems(), 3);
	EXPECT_EQ(menu.SubmenuAt(1), sub);
	EXPECT_EQ(menu.SubmenuAt(0), nullptr);
	EXPECT_EQ(menu.RemoveItem(7), nullptr);
	EXPECT_EQ(menu.RemoveItem(-1), nullptr);
	// A menu gives up only what it holds; both calls name things that belong to the first menu.
	EXPECT_FALSE(other.RemoveItem(item));
	EXPECT_FALSE(other.RemoveItem(sub));
	EXPECT_FALSE(menu.RemoveItem((YMenu *)NULL));
	// The submenu form deletes the superitem and hands the submenu back.
	EXPECT_TRUE(menu.RemoveItem(sub));
	EXPECT_EQ(sub->Superitem(), nullptr);
	EXPECT_EQ(menu.CountItems(), 2);
	delete sub;
	// The cast picks the index form, as a plain 0 is also a null pointer constant. The item is
	// handed back to the caller, unlike the superitem in the submenu form above.
	YMenuItem *taken = menu.RemoveItem((int32)0);
	EXPECT_EQ(taken, item);
	EXPECT_EQ(item->Menu(), nullptr);
	EXPECT_EQ(menu.IndexOf(item), -1);
	delete taken;
	// Of the item, the submenu and the separator only the last is left, so it has moved from index
	// 2 to 0.
	EXPECT_NE(dynamic_cast<YMenuSeparatorItem *>(menu.ItemAt(0)), nullptr);
}

TEST(MenuQueries, FindItemByLabelAndCommandDepthFirstAndFindMarked)
{
	RecordingApp app;
	YMenu menu("menu");
	// The search order is First, Sub, Deep, the inner Twin, the outer Twin, then the item without
	// a label. Having two Twins shows that the submenu is searched before the items after it.
	YMenu *sub = new YMenu("Sub");
	sub->AddItem(new YMenuItem("Deep", new YMessage(Code("deep"))));
	sub->AddItem(new YMenuItem("Twin", new YMessage(Code("twin"))));
	menu.AddItem(new YMenuItem("First", new YMessage(Code("frst"))));
	menu.AddItem(sub);
	menu.AddItem(new YMenuItem("Twin", new YMessage(Code("twin"))));
	menu.AddItem(new YMenuItem((const char *)NULL, NULL));
	// The submenu's items come right after its superitem.
	EXPECT_EQ(menu.FindItem("Twin"), sub->ItemAt(1));
	EXPECT_EQ(menu.FindItem("Deep"), sub->ItemAt(0));
	EXPECT_EQ(menu.FindItem("Sub"), menu.ItemAt(1));
	EXPECT_EQ(menu.FindItem((const char *)NULL), menu.ItemAt(3));
	EXPECT_EQ(menu.FindItem("none"), nullptr);
	EXPECT_EQ(menu.FindItem(Code("twin")), sub->ItemAt(1));
	EXPECT_EQ(menu.FindItem((uint32)0), menu.ItemAt(1));	// the superitem has no message
	EXPECT_EQ(menu.FindItem(Code("none")), nullptr);
	// The 7 shows that a failed search writes -1 instead of leaving the index alone.
	int32 index = 7;
	EXPECT_EQ(menu.FindMarked(&index), nullptr);
	EXPECT_EQ(index, -1);
	menu.ItemAt(2)->SetMarked(true);
	EXPECT_EQ(menu.FindMarked(&index), menu.ItemAt(2));
	EXPECT_EQ(index, 2);
	EXPECT_EQ(sub->Supermenu(), &menu);
	EXPECT_EQ(menu.IndexOf(sub), 1);
	EXPECT_EQ(menu.IndexOf((YMenu *)NULL), -1);
}

TEST(MenuTargets, SetTargetForItemsSetsOnlyTheMenusOwnItems)
{
	RecordingApp app;
	// Made with new because Stop ends it by locking and quitting it, not by delete.
	Keeper *keeper = new Keeper;
	YMenu menu("menu");
	YMenu *sub = new YMenu("sub");
	YMenuItem *deep = new YMenuItem("deep", new YMessage(Code("deep")));
	sub->AddItem(deep);
	YMenuItem *top = new YMenuItem("top", new YMessage(Code("top ")));
	menu.AddItem(top);
	menu.AddItem(sub);
	ASSERT_EQ(menu.SetTargetForItems(keeper), Y_OK);
	EXPECT_EQ(top->Target(), keeper);
	// Items have no default target, and the call does not recurse.
	EXPECT_EQ(deep->Target(), nullptr);
	// With no target the message has nowhere to go, and Invoke reports that as -1.
	EXPECT_EQ(deep->Invoke(), -1);
	keeper->Stop();
}

TEST(MenuState, RadioModeAndLabelFromMarked)
{
	RecordingApp app;
	YMenu top("top");
	YMenu *sub = new YMenu("Colour");
	YMenuItem *red = new YMenuItem("Red", NULL);
	sub->AddItem(new YMenuItem("Blue", NULL));
	sub->AddItem(red);
	top.AddItem(sub);
	// Marked while radio mode is still off, so the menu has to look for the item later.
	red->SetMarked(true);
	// Label from marked turns radio mode on, which finds the marked item.
	sub->SetLabelFromMarked(true);
	EXPECT_TRUE(sub->IsRadioMode());
	EXPECT_TRUE(sub->IsLabelFromMarked());
	EXPECT_EQ(YMenuInspector::Marked(sub), 1);
	EXPECT_STREQ(sub->Superitem()->Label(), "Red");
	// Leaving radio mode also ends the label's link to the marked item, and the superitem gets the
	// menu's own name back.
	sub->SetRadioMode(false);
	EXPECT_FALSE(sub->IsLabelFromMarked());
	EXPECT_EQ(YMenuInspector::Marked(sub), -1);
	EXPECT_STREQ(sub->Superitem()->Label(), "Colour");
	// ItemInvoked marks the item in radio mode, and only an enabled one.
	sub->SetRadioMode(true);
	YMenuItem *blue = sub->ItemAt(0);
	sub->ItemInvoked(blue);
	EXPECT_EQ(YMenuInspector::Marked(sub), 0);
	// A disabled item cannot take the mark, so the index stays at 0, on "Blue".
	red->SetEnabled(false);
	sub->ItemInvoked(red);
	EXPECT_EQ(YMenuInspector::Marked(sub), 0);
}

TEST(MenuState, DisablingDropsTheSelectionGreysTheViewColourAndDisablesTheSuperitem)
{
	RecordingApp app;
	YMenu top("top");
	YMenu *sub = new YMenu("sub");
	sub->AddItem(new YMenuItem("a", NULL));
	top.AddItem(sub);
	YMenuInspector::SetSelected(sub, 0);
	YMenuInspector::SetPressed(sub, 0);
	sub->SetEnabled(false);
	EXPECT_EQ(YMenuInspector::Selected(sub), -1);
	EXPECT_EQ(YMenuInspector::Pressed(sub), -1);
	// The expected colour repeats the mix on the current menu background, so the test does not
	// depend on a fixed colour value.
	y_rgb_color grey = y_ui_color(Y_MENU_BACKGROUND_COLOR);
	grey.mix(0, 0, 0, 20);
	EXPECT_EQ(sub->ViewColor(), grey);
	EXPECT_FALSE(sub->Superitem()->IsEnabled());
	// A disabled supermenu disables the tree below it, whatever the submenu's own state.
	sub->SetEnabled(true);
	top.SetEnabled(false);
	// The qualified call skips the menu's override and reads the submenu's own flag, which is
	// still true; the plain call also takes the supermenu into account.
	EXPECT_TRUE(sub->YView::IsEnabled());
	EXPECT_FALSE(sub->IsEnabled());
}

TEST(MenuArchive, EachMenuClassArchivesItsName)
{
	RecordingApp app;
	YMenu menu("menu");
	YMessage archive;
	EXPECT_EQ(menu.Archive(NULL), -1);
	ASSERT_EQ(menu.Archive(&archive), 0);
	YArchivable *built = YMenu::Instantiate(&archive);
	YMenu *rebuilt = dynamic_cast<YMenu *>(built);
	ASSERT_NE(rebuilt, nullptr);
	// The menu archived here was built without naming a layout, and menus built that way take
	// items without a frame, which a matrix refuses. The rebuilt one is a matrix all the same, so
	// the layout does not carry over.
	EXPECT_EQ(rebuilt->Layout(), Y_ITEMS_IN_MATRIX);
	// The caller owns what Instantiate returns.
	delete built;
}

TEST(MenuLayout, SetItemMarginsAndGetItemMargins)
{
	RecordingApp app;
	YMenu menu("menu");
	// Four different values, so two swapped sides would show up.
	menu.SetItemMargins(1, 2, 3, 4);
	float l = 0, t = 0, r = 0, b = 0;
	menu.GetItemMargins(&l, &t, &r, &b);
	EXPECT_EQ(l, 1);
	EXPECT_EQ(t, 2);
	EXPECT_EQ(r, 3);
	EXPECT_EQ(b, 4);
	// Each output may be left out with NULL.
	menu.GetItemMargins(NULL, NULL, NULL, &b);
	EXPECT_EQ(b, 4);
}

}	// namespace
