// Menu items and separators: shortcut texts, content sizes in the three layouts, the mark in and
// out of radio mode, the enabled state kept in step with a submenu, archiving and the fatal and
// warning texts.

#include <math.h>

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <yolxx/app/Message.h>
#include <yolxx/controls/Menu.h>
#include <yolxx/controls/MenuItem.h>
#include <yolxx/controls/MenuSeparatorItem.h>
#include <yolxx/graphics/Font.h>
#include <yolxx/graphics/GuiEvents.h>

#include "controls/MenuTestUtil.h"
#include "interface/InterfaceTestUtil.h"

using namespace menu_test;
using interface_test::RecordingApp;
using testing::HasSubstr;

namespace {

// The recording engine's plain font: every character as wide as half the size.
float
CharWidth()
{
	return yol_plain_font->Size() / 2;
}

float
LineHeight()
{
	// Leading is left out, since the expected item heights are built from ascent and descent only.
	y_font_height h;
	yol_plain_font->GetHeight(&h);
	return h.ascent + h.descent;
}

TEST(MenuItemShortcut, TextsFollowTheModifiersAndTheKeyTables)
{
	RecordingApp app;
	// With Y_FUNCTIONS_KEY the character is read as a function-key code, so 2 gives "F1" and 16
	// gives "Pause"; that flag adds no word of its own. Without it, 1 is "Home" and letters are
	// shown in upper case. The inspector returns "(none)" for an item without shortcut text.
	const struct {
		char shortcut;
		uint32 modifiers;
		const char *text;
	} table[] = {
		{'q', Y_CONTROL_KEY | Y_SHIFT_KEY, "Ctrl+Shift+Q"},
		{2, Y_COMMAND_KEY | Y_FUNCTIONS_KEY, "Alt+F1"},
		{16, Y_FUNCTIONS_KEY, "Pause"},
		{14, Y_CONTROL_KEY | Y_FUNCTIONS_KEY, "Ctrl+Print"},
		{27, Y_CONTROL_KEY, "Ctrl+Esc"},
		{1, Y_SHIFT_KEY, "Shift+Home"},
		{127, Y_COMMAND_KEY, "Alt+Delete"},
		{32, Y_CONTROL_KEY | Y_COMMAND_KEY, "Ctrl+Alt+Space"},
		{'7', Y_SHIFT_KEY, "Shift+7"},
		// Function-key codes outside 2 to 16 empty the whole text.
		{17, Y_FUNCTIONS_KEY | Y_CONTROL_KEY, "(none)"},
		{1, Y_FUNCTIONS_KEY | Y_CONTROL_KEY, "(none)"},
		// No modifiers, or no key: no text.
		{'x', 0, "(none)"},
		{0, Y_CONTROL_KEY, "(none)"},
		// At 0x80 and above a char is negative: passed on unchanged, never sign-extended.
		{(char)0xE9, Y_CONTROL_KEY, "Ctrl+\xE9"},
		{(char)0xFF, Y_SHIFT_KEY, "Shift+\xFF"},
	};
	for (const auto &row : table) {
		YMenuItem item("item", NULL, row.shortcut, row.modifiers);
		// The cast through uint8 prints the key as a positive number on failure, 233 for 0xE9
		// rather than a negative value.
		EXPECT_EQ(YMenuItemInspector::ShortcutText(&item), row.text)
			<< (int)(uint8)row.shortcut << " " << row.modifiers;
		uint32 modifiers = 0;
		// The key and modifiers come back as given even when they produce no text, as with 'x' and
		// no modifiers.
		EXPECT_EQ(item.Shortcut(&modifiers), row.shortcut);
		EXPECT_EQ(modifiers, row.modifiers);
	}
}

TEST(MenuItemShortcut, SetShortcutRebuildsTheTextAndUnchangedDoesNothing)
{
	RecordingApp app;
	YMenuItem item("item", NULL);
	EXPECT_EQ(YMenuItemInspector::ShortcutText(&item), "(none)");
	item.SetShortcut('o', Y_CONTROL_KEY);
	EXPECT_EQ(YMenuItemInspector::ShortcutText(&item), "Ctrl+O");
	item.SetShortcut('o', Y_CONTROL_KEY);
	EXPECT_EQ(YMenuItemInspector::ShortcutText(&item), "Ctrl+O");
	// Dropping the modifiers is enough to empty the text, although the key is still set.
	item.SetShortcut('o', 0);
	EXPECT_EQ(YMenuItemInspector::ShortcutText(&item), "(none)");
}

TEST(MenuItemContentSize, WidthsAndHeightsInEachLayout)
{
	RecordingApp app;
	YMenu column("column", Y_ITEMS_IN_COLUMN);
	YMenu row("row", Y_ITEMS_IN_ROW);
	YMenu *sub = new YMenu("Sub");
	YMenuItem *plain = new YMenuItem("Open", NULL);
	YMenuItem *shortcut = new YMenuItem("Open", NULL, 'o', Y_CONTROL_KEY);
	YMenuItem *noText = new YMenuItem("Open", NULL, 'x', 0);
	// This item takes its label from the submenu, so its expected width below counts the three
	// characters of "Sub", not four.
	YMenuItem *both = new YMenuItem(sub, NULL);
	both->SetShortcut('s', Y_CONTROL_KEY);
	// The cast picks the constructor that takes a label, since a bare NULL could also stand for a
	// menu.
	YMenuItem *unlabelled = new YMenuItem((const char *)NULL, NULL);
	for (YMenuItem *item : {plain, shortcut, noText, both, unlabelled})
		ASSERT_TRUE(column.AddItem(item));
	YMenuItem *inRow = new YMenuItem("File", NULL, 'f', Y_CONTROL_KEY);
	ASSERT_TRUE(row.AddItem(inRow));

	const float c = CharWidth(), line = LineHeight();
	const float label = ceilf(4 * c);
	// In a column the content gets 20 of extra width, in a row 10, and the height gets 4 in both.
	// With a font size of 12, for example, a character is 6 wide: "Open" alone gives 24 + 20 = 44,
	// and with "Ctrl+O" it gives 24 + 36 + 30 + 20 = 110. The row item gives 24 + 10 = 34, because
	// a row leaves out the shortcut.
	const struct {
		YMenuItem *item;
		float width, height;
	} table[] = {
		{plain, label + 20, ceilf(line) + 4},
		{shortcut, label + ceilf(6 * c) + 30 + 20, ceilf(line) + 4},	// "Ctrl+O"
		{noText, label + 20, ceilf(line) + 4},
		// A submenu takes the arrow's room, never the shortcut's.
		{both, ceilf(3 * c) + ceilf(line * 0.5f) + 10 + 20, ceilf(line) + 4},
		{unlabelled, 20, 4},
		{inRow, label + 10, ceilf(line) + 4},
	};
	for (const auto &entry : table) {
		// No real size is negative, so a -1 left in place shows that the outputs were never
		// written. The loose item below relies on this.
		float w = -1, h = -1;
		entry.item->GetContentSize(&w, &h);
		EXPECT_EQ(w, entry.width) << (entry.item->Label() ? entry.item->Label() : "NULL");
		EXPECT_EQ(h, entry.height);
	}
	// Out of a menu nothing is measured.
	YMenuItem loose("Open", NULL);
	float w = -1, h = -1;
	loose.GetContentSize(&w, &h);
	EXPECT_EQ(w, -1);
	EXPECT_EQ(h, -1);
}

TEST(MenuSeparator, IsFourByFourAndNeverSelectable)
{
	RecordingApp app;
	YMenu menu("menu");
	YMenuSeparatorItem *separator = new YMenuSeparatorItem;
	float w = -1, h = -1;
	// A separator outside a menu leaves the outputs alone, just as a plain item does; its fixed
	// size is reported only once it has been added.
	separator->GetContentSize(&w, &h);
	EXPECT_EQ(w, -1);
	ASSERT_TRUE(menu.AddItem(separator));
	separator->GetContentSize(&w, &h);
	EXPECT_EQ(w, 4);
	EXPECT_EQ(h, 4);
	EXPECT_FALSE(separator->SelectChanged());
	EXPECT_EQ(separator->Label(), nullptr);
	// It archives as a plain item.
	YMessage archive;
	EXPECT_EQ(separator->Archive(&archive), 0);
	const char *name = NULL;
	// With "YMenuItem" at index 1 and nothing at index 2, the separator adds no class name of its
	// own, so the archive cannot tell it from a plain item.
	EXPECT_TRUE(archive.FindString("class", 1, &name));
	EXPECT_STREQ(name, "YMenuItem");
	EXPECT_FALSE(archive.HasString("class", 2));
}

TEST(MenuItemArchive, ArchivesTheClassNameOnlyAndRebuildsAnEmptyItem)
{
	RecordingApp app;
	YMenuItem item("Open", new YMessage(Code("open")), 'o', Y_CONTROL_KEY);
	EXPECT_EQ(item.Archive(NULL), -1);
	YMessage archive;
	ASSERT_EQ(item.Archive(&archive), 0);
	// The label is not stored, and the rebuilt item has no message or shortcut either. Code that
	// needs these after unarchiving must set them again.
	EXPECT_FALSE(archive.HasString("label", 0));
	YArchivable *built = YMenuItem::Instantiate(&archive);
	YMenuItem *rebuilt = dynamic_cast<YMenuItem *>(built);
	ASSERT_NE(rebuilt, nullptr);
	EXPECT_EQ(rebuilt->Label(), nullptr);
	EXPECT_EQ(rebuilt->Message(), nullptr);
	EXPECT_EQ(rebuilt->Shortcut(), 0);
	delete built;
	YMessage other;
	other.AddString("class", "YView");
	// The class name in the archive is checked first, and one that does not match gives null
	// instead of an empty item.
	EXPECT_EQ(YMenuItem::Instantiate(&other), nullptr);
}

TEST(MenuItemSubmenu, TakesTheSubmenusNameAndStateAndRefusesASecondOwner)
{
	RecordingApp app;
	YMenu *sub = new YMenu("Recent");
	// Disabled before the item exists, so the item's state can only come from its constructor
	// reading the submenu.
	sub->SetEnabled(false);
	YMenuItem *item = new YMenuItem(sub, NULL);
	EXPECT_STREQ(item->Label(), "Recent");
	EXPECT_FALSE(item->IsEnabled());
	EXPECT_EQ(sub->Superitem(), item);
	// The death test runs the statement in a child process, so the submenu and its first item are
	// unaffected here.
	EXPECT_DEATH({ YMenuItem second(sub, NULL); },
		"\\[INTERFACE\\]: YMenuItem --- The menu already attached to other item.");
	delete item;
}

TEST(MenuItemEnabled, DisablingTheItemDisablesItsSubmenuAndBackWithoutLooping)
{
	RecordingApp app;
	YMenu *sub = new YMenu("Sub");
	YMenuItem *item = new YMenuItem(sub, NULL);
	item->SetEnabled(false);
	EXPECT_FALSE(sub->YView::IsEnabled());
	// The state travels both ways: the item passed it down above, and now the submenu passes it
	// up. Each setter has to stop when nothing changes, or the two would call each other without
	// end, so merely returning from here is part of the test.
	sub->SetEnabled(true);
	EXPECT_TRUE(item->IsEnabled());
	delete item;
}

TEST(MenuItemDelete, AnItemStillInAMenuDetachesWithAWarning)
{
	RecordingApp app;
	YMenu menu("menu");
	YMenuItem *first = new YMenuItem("one", NULL);
	ASSERT_TRUE(menu.AddItem(first));
	ASSERT_TRUE(menu.AddItem(new YMenuItem("two", NULL)));
	// The capture starts before the delete, because the warning is written while the destructor
	// runs.
	messaging_test::OutputCapture capture;
	delete first;
	EXPECT_THAT(capture.Text(), HasSubstr("[INTERFACE]: YMenuItem --- Item still attach to menu, "
		"detaching from menu automatically."));
	// The deleted item has left the list and "two" has moved up to index 0, so the menu keeps no
	// pointer to freed memory.
	EXPECT_EQ(menu.CountItems(), 1);
	EXPECT_STREQ(menu.ItemAt(0)->Label(), "two");
}

TEST(MenuItemDelete, AMenuStillASubmenuWarnsAndLetsTheItemGo)
{
	RecordingApp app;
	YMenu *sub = new YMenu("Sub");
	YMenuItem item(sub, NULL);
	messaging_test::OutputCapture capture;
	delete sub;
	EXPECT_THAT(capture.Text(),
		HasSubstr("[INTERFACE]: YMenu --- Menu still have super-item as deleting."));
	// The item outlives its submenu here and is destroyed at the end of the scope. The link must
	// be cleared by then, or its destructor would find a deleted menu.
	EXPECT_EQ(item.Submenu(), nullptr);
}

TEST(MenuItemInvoke, WithoutAMessageNothingIsSentAndTheResultIsAnError)
{
	RecordingApp app;
	YMenuItem item("none", NULL);
	EXPECT_EQ(item.Invoke(), Y_ERROR);
}

TEST(MenuItemInvoke, AddsWhenSourceAndIndexToACopy)
{
	RecordingApp app;
	Keeper *keeper = new Keeper;
	YMenu menu("menu");
	// This item takes index 0, so the one invoked has index 1 and cannot be confused with a
	// default of zero. It has no message, yet setting the target for all items still succeeds.
	menu.AddItem(new YMenuItem("zero", NULL));
	YMenuItem *item = new YMenuItem("one", new YMessage(Code("one ")));
	menu.AddItem(item);
	ASSERT_EQ(menu.SetTargetForItems(keeper), Y_OK);
	const int64 before = y_real_time_clock_usecs();
	ASSERT_EQ(item->Invoke(), Y_OK);
	// The message is delivered to another looper, so it may not have arrived when Invoke returns.
	ASSERT_TRUE(keeper->WaitForTotal(1));
	const YMessage sent = keeper->Messages()[0];
	EXPECT_EQ(sent.what, Code("one "));
	int64 when = 0;
	void *source = NULL;
	int32 index = -1;
	EXPECT_TRUE(sent.FindInt64("when", &when));
	EXPECT_GE(when, before);
	EXPECT_TRUE(sent.FindPointer("source", &source));
	EXPECT_EQ(source, item);
	EXPECT_TRUE(sent.FindInt32("index", &index));
	EXPECT_EQ(index, 1);
	// The item's own message is untouched.
	EXPECT_FALSE(item->Message()->HasInt64("when", 0));
	keeper->Stop();
}

TEST(MenuItemMark, OutsideRadioModeEachItemKeepsItsOwnMark)
{
	RecordingApp app;
	YMenu menu("menu");
	YMenuItem *a = new YMenuItem("a", NULL), *b = new YMenuItem("b", NULL);
	menu.AddItem(a);
	menu.AddItem(b);
	a->SetMarked(true);
	b->SetMarked(true);
	EXPECT_TRUE(a->IsMarked());
	EXPECT_TRUE(b->IsMarked());
	int32 index = -1;
	// When several items are marked, the search returns the first in menu order along with its
	// index.
	EXPECT_EQ(menu.FindMarked(&index), a);
	EXPECT_EQ(index, 0);
}

TEST(MenuItemMark, InRadioModeTheMarkedIndexMovesAndTheLabelFollows)
{
	RecordingApp app;
	YMenu top("top");
	YMenu *choices = new YMenu("Size");
	YMenuItem *small = new YMenuItem("Small", NULL), *large = new YMenuItem("Large", NULL);
	choices->AddItem(small);
	choices->AddItem(large);
	top.AddItem(choices);
	// Adding a menu to another menu wraps it in an item, and that item's label is what the rest of
	// the test watches.
	YMenuItem *superitem = choices->Superitem();
	choices->SetLabelFromMarked(true);
	// Taking the label from the marked item turns radio mode on by itself. The label stays "Size"
	// as long as nothing is marked.
	EXPECT_TRUE(choices->IsRadioMode());
	EXPECT_STREQ(superitem->Label(), "Size");
	small->SetMarked(true);
	EXPECT_EQ(YMenuInspector::Marked(choices), 0);
	EXPECT_STREQ(superitem->Label(), "Small");
	large->SetMarked(true);
	EXPECT_EQ(YMenuInspector::Marked(choices), 1);
	EXPECT_STREQ(superitem->Label(), "Large");
	// The other item keeps its own flag; drawing takes the mark from the index.
	EXPECT_TRUE(small->IsMarked());
	large->SetMarked(false);
	// Clearing the current mark sets the index to -1 and brings back the menu's name. It does not
	// fall back to "Small", although that item's own flag is still set.
	EXPECT_EQ(YMenuInspector::Marked(choices), -1);
	EXPECT_STREQ(superitem->Label(), "Size");
	// Radio mode off: label from marked goes too, and the superitem shows the menu's name.
	small->SetMarked(true);
	choices->SetRadioMode(false);
	EXPECT_FALSE(choices->IsLabelFromMarked());
	EXPECT_STREQ(superitem->Label(), "Size");
}

TEST(MenuItemLabel, EqualTextsChangeNothingAndNullEqualsEmpty)
{
	RecordingApp app;
	YMenuItem item((const char *)NULL, NULL);
	// An empty string counts as equal to the missing label, so the label stays null and does not
	// become "".
	item.SetLabel("");
	EXPECT_EQ(item.Label(), nullptr);
	item.SetLabel("x");
	EXPECT_STREQ(item.Label(), "x");
	item.SetLabel(NULL);
	EXPECT_EQ(item.Label(), nullptr);
}

}	// namespace
