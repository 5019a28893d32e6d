// Menu tracking on the recording engine: the key table with its searches, the mouse's press and
// release rule, SelectItem, and submenu windows opened and closed as engine calls, refitted when
// their menu grows; the faults of a disabled item's submenu, of disabling a menu with an open
// submenu and of a release after the pressed item moved.

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <yolxx/app/Message.h>
#include <yolxx/controls/Menu.h>
#include <yolxx/controls/MenuBar.h>
#include <yolxx/controls/MenuItem.h>
#include <yolxx/controls/MenuSeparatorItem.h>
#include <yolxx/controls/SubmenuWindow.h>
#include <yolxx/graphics/GraphicsWindowDefs.h>

#include "controls/MenuTestUtil.h"
#include "interface/InterfaceTestUtil.h"

using namespace menu_test;
using interface_test::RecordingApp;
using recording::TheLog;
using testing::ElementsAre;

namespace {

// A shown, active window at (100, 50) with extents 300 by 250 on a running application, with
// a keeper as the target of the menus' items.
class Tracking : public testing::Test {
protected:
	void SetUp() override
	{
		fApp.reset(new RecordingApp(true));
		fKeeper = new Keeper;
		fWindow = new YWindow(YRect(100, 50, 399, 299), "W", Y_TITLED_WINDOW, 0);
	}
	void TearDown() override
	{
		if (fWindow != nullptr) {
			fWindow->Lock();
			fWindow->Quit();
		}
		fKeeper->Stop();
		fApp.reset();
	}
	void Show(YView *focus = nullptr)
	{
		fWindow->Show();
		ASSERT_TRUE(fWindow->Lock());
		fWindow->Activate(true);
		if (focus != nullptr)
			focus->MakeFocus(true);
		fWindow->Unlock();
		ASSERT_TRUE(WaitForTreeIdle(fWindow));
	}
	// The key, then the selected index once the tree is idle.
	int32 KeyThenSelected(YMenu *menu, char key)
	{
		PostKey(fWindow, key);
		EXPECT_TRUE(WaitForTreeIdle(fWindow));
		fWindow->Lock();
		int32 selected = YMenuInspector::Selected(menu);
		fWindow->Unlock();
		return selected;
	}
	YMenuItem *Item(const char *label, uint32 what)
	{
		return new YMenuItem(label, new YMessage(what));
	}

	std::unique_ptr<RecordingApp> fApp;
	Keeper *fKeeper = nullptr;
	YWindow *fWindow = nullptr;
};

TEST_F(Tracking, TheKeyTableSkipsSeparatorsAndDisabledItemsAndWrapsOnlyWhereItShould)
{
	YMenu *menu = new YMenu(YRect(0, 0, 99, 199), "menu", Y_FOLLOW_NONE, 0, Y_ITEMS_IN_COLUMN,
		true);
	menu->AddSeparatorItem();
	menu->AddItem(Item("A", Code("a   ")));
	menu->AddSeparatorItem();
	YMenuItem *off = Item("off", Code("off "));
	off->SetEnabled(false);
	menu->AddItem(off);
	menu->AddItem(Item("C", Code("c   ")));
	menu->AddItem(Item("D", Code("d   ")));
	menu->AddSeparatorItem();
	menu->SetTargetForItems(fKeeper);
	fWindow->AddChild(menu);
	Show(menu);

	const struct {
		char key;
		int32 selected;
	} steps[] = {
		{kEnter, -1},	// nothing selected: nothing happens
		{kDown, 1},		// from nothing to the first selectable item
		{kDown, 4},		// past a separator and a disabled item
		{kDown, 5},
		{kDown, 1},		// past the last selectable item: wraps round
		{kUp, 5},		// and back
		{kLeft, 5},		// a column ignores Left and Right
		{kRight, 5},
		{kHome, 1},		// the first item is a separator: searched forward, no wrap
		{kEnd, 5},		// the last is one too: searched backward
		{kEsc, -1},		// the top menu of a window drops its selection
		{kUp, 5},		// from nothing, Up goes to the last selectable item
	};
	for (const auto &step : steps)
		EXPECT_EQ(KeyThenSelected(menu, step.key), step.selected) << (int)step.key;
	EXPECT_EQ(fKeeper->Total(), 0);

	// Enter chooses the selected item: its message with the stamps reaches the target.
	EXPECT_EQ(KeyThenSelected(menu, kEnter), 5);
	ASSERT_TRUE(fKeeper->WaitForTotal(1));
	int32 index = -1;
	EXPECT_EQ(fKeeper->Messages()[0].what, Code("d   "));
	EXPECT_TRUE(fKeeper->Messages()[0].FindInt32("index", &index));
	EXPECT_EQ(index, 5);
}

TEST_F(Tracking, HomeAndEndNeverWrapAndARowMovesWithLeftAndRight)
{
	YMenu *row = new YMenu(YRect(0, 0, 299, 19), "row", Y_FOLLOW_NONE, 0, Y_ITEMS_IN_ROW, true);
	YMenuItem *first = Item("first", Code("frst"));
	first->SetEnabled(false);
	row->AddItem(first);
	row->AddItem(Item("b", Code("b   ")));
	row->AddItem(Item("c", Code("c   ")));
	fWindow->AddChild(row);
	Show(row);
	EXPECT_EQ(KeyThenSelected(row, kRight), 1);
	EXPECT_EQ(KeyThenSelected(row, kRight), 2);
	EXPECT_EQ(KeyThenSelected(row, kRight), 1);	// wraps, past the disabled first item
	EXPECT_EQ(KeyThenSelected(row, kLeft), 2);	// wraps backward
	EXPECT_EQ(KeyThenSelected(row, kDown), 2);	// a row ignores Up and Down
	EXPECT_EQ(KeyThenSelected(row, kUp), 2);
	// Home finds the disabled first item and searches forward from it; End has no item past
	// the last to wrap to.
	EXPECT_EQ(KeyThenSelected(row, kHome), 1);
	EXPECT_EQ(KeyThenSelected(row, kEnd), 2);
}

TEST_F(Tracking, SelectItemAgainClearsTheSelectionAndIgnoresOtherMenusItems)
{
	YMenu *menu = new YMenu(YRect(0, 0, 99, 99), "menu", Y_FOLLOW_NONE, 0, Y_ITEMS_IN_COLUMN,
		true);
	menu->AddItem(Item("a", Code("a   ")));
	menu->AddItem(Item("b", Code("b   ")));
	fWindow->AddChild(menu);
	Show();
	YMenuItem foreign("foreign", NULL);
	ASSERT_TRUE(fWindow->Lock());
	menu->SelectItem(menu->ItemAt(1));
	EXPECT_EQ(menu->CurrentSelection(), menu->ItemAt(1));
	EXPECT_TRUE(menu->ItemAt(1)->IsSelected());
	menu->SelectItem(&foreign);
	EXPECT_EQ(menu->CurrentSelection(), menu->ItemAt(1));
	menu->SelectItem(menu->ItemAt(1));
	EXPECT_EQ(menu->CurrentSelection(), nullptr);
	menu->SelectItem(menu->ItemAt(0));
	menu->Hide();
	EXPECT_EQ(YMenuInspector::Selected(menu), -1);
	fWindow->Unlock();
}

TEST_F(Tracking, AReleaseChoosesOnlyTheItemPressedAndSelected)
{
	YMenu *menu = new YMenu(YRect(0, 0, 99, 99), "menu", Y_FOLLOW_NONE, 0, Y_ITEMS_IN_COLUMN,
		false);
	menu->AddItem(Item("a", Code("a   ")));
	menu->AddItem(Item("b", Code("b   ")));
	menu->SetTargetForItems(fKeeper);
	fWindow->AddChild(menu);
	Show();
	const YRect a = menu->ItemFrame(0), b = menu->ItemFrame(1);
	const YPoint inA((a.left + a.right) / 2, (a.top + a.bottom) / 2);
	const YPoint inB((b.left + b.right) / 2, (b.top + b.bottom) / 2);

	// Pressed on a, released on b: nothing.
	PostMouse(fWindow, Y_MOUSE_DOWN, inA);
	PostMouse(fWindow, Y_MOUSE_MOVED, inB);
	PostMouse(fWindow, Y_MOUSE_UP, inB);
	ASSERT_TRUE(WaitForTreeIdle(fWindow));
	EXPECT_EQ(fKeeper->Total(), 0);
	// A secondary press is ignored.
	PostMouse(fWindow, Y_MOUSE_DOWN, inA, Y_SECONDARY_MOUSE_BUTTON);
	PostMouse(fWindow, Y_MOUSE_UP, inA);
	ASSERT_TRUE(WaitForTreeIdle(fWindow));
	EXPECT_EQ(fKeeper->Total(), 0);
	// Pressed on a, away and back: a is chosen.
	PostMouse(fWindow, Y_MOUSE_DOWN, inA);
	PostMouse(fWindow, Y_MOUSE_MOVED, inB);
	PostMouse(fWindow, Y_MOUSE_MOVED, inA);
	PostMouse(fWindow, Y_MOUSE_UP, inA);
	ASSERT_TRUE(fKeeper->WaitForTotal(1));
	EXPECT_THAT(fKeeper->Whats(), ElementsAre(Code("a   ")));
}

TEST_F(Tracking, AnItemAddedInFrontOfThePressedOneDoesNotTurnTheReleaseIntoAnotherChoice)
{
	YMenu *menu = new YMenu(YRect(0, 0, 99, 99), "menu", Y_FOLLOW_NONE, 0, Y_ITEMS_IN_COLUMN,
		false);
	menu->AddItem(Item("a", Code("a   ")));
	menu->AddItem(Item("b", Code("b   ")));
	menu->SetTargetForItems(fKeeper);
	fWindow->AddChild(menu);
	Show();
	const YRect a = menu->ItemFrame(0);
	const YPoint inA((a.left + a.right) / 2, (a.top + a.bottom) / 2);
	PostMouse(fWindow, Y_MOUSE_DOWN, inA);
	ASSERT_TRUE(WaitForTreeIdle(fWindow));
	ASSERT_TRUE(fWindow->Lock());
	YMenuItem *inserted = Item("new", Code("new "));
	inserted->SetTarget(fKeeper);
	menu->AddItem(inserted, 0);
	// "a" is now second, still pressed and selected; the release over the first row hits the
	// new item, which was never pressed.
	EXPECT_EQ(YMenuInspector::Pressed(menu), 1);
	EXPECT_EQ(YMenuInspector::Selected(menu), 1);
	fWindow->Unlock();
	PostMouse(fWindow, Y_MOUSE_UP, inA);
	ASSERT_TRUE(WaitForTreeIdle(fWindow));
	EXPECT_EQ(fKeeper->Total(), 0);
}

// A bar with "File" opening {"Open", "Recent" opening {"a.txt"}, "Plain" without message} and a
// disabled "Gone" opening {"x"}.
class BarTracking : public Tracking {
protected:
	void SetUp() override
	{
		Tracking::SetUp();
		fBar = new YMenuBar(YRect(0, 0, 299, 19), "bar");
		fFile = new YMenu("File");
		fRecent = new YMenu("Recent");
		fRecent->AddItem(Item("a.txt", Code("rcnt")));
		fFile->AddItem(Item("Open", Code("open")));
		fFile->AddItem(fRecent);
		fFile->AddItem(new YMenuItem("Plain", NULL));
		fGone = new YMenu("Gone");
		fGone->AddItem(Item("x", Code("x   ")));
		fBar->AddItem(fFile);
		fBar->AddItem(fGone);
		fBar->ItemAt(1)->SetEnabled(false);
		for (YMenu *menu : {(YMenu *)fBar, fFile, fRecent, fGone})
			menu->SetTargetForItems(fKeeper);
		fWindow->AddChild(fBar);
		Show();
	}
	YPoint Centre(YMenu *menu, int32 index)
	{
		fWindow->Lock();
		YRect r = menu->ItemFrame(index);
		fWindow->Unlock();
		return YPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
	}
	YSubmenuWindow *WindowOf(YMenu *menu)
	{
		fWindow->Lock();
		YSubmenuWindow *window = dynamic_cast<YSubmenuWindow *>(menu->Window());
		fWindow->Unlock();
		return window;
	}

	YMenuBar *fBar;
	YMenu *fFile, *fRecent, *fGone;
};

TEST_F(BarTracking, OpeningASubmenuMakesAFloatingWindowBehindWhichTheBarsWindowGoes)
{
	const std::string w = recording::EngineWindow(fWindow)->Name();
	const size_t mark = TheLog().Mark();
	Click(fWindow, Centre(fBar, 0));
	ASSERT_TRUE(WaitForTreeIdle(fWindow));
	YSubmenuWindow *w1 = WindowOf(fFile);
	ASSERT_NE(w1, nullptr);
	recording::RecordingWindow *engine = recording::EngineWindow(w1);
	const recording::WindowAttributes attributes = engine->Attributes();
	EXPECT_EQ(attributes.look, (uint32)Y_NO_BORDER_WINDOW_LOOK);
	EXPECT_EQ(attributes.feel, (uint32)Y_FLOATING_WINDOW_FEEL);
	EXPECT_EQ(attributes.flags & Y_AVOID_FOCUS, (uint32)Y_AVOID_FOCUS);
	EXPECT_TRUE(attributes.shown);
	// Below "File": the item frame's left, one under the bar, on the screen.
	fWindow->Lock();
	float pw = 0, ph = 0;
	fFile->GetPreferredSize(&pw, &ph);
	const YRect fileFrame = fBar->ItemFrame(0);
	fWindow->Unlock();
	EXPECT_EQ(attributes.x, 100 + (int32)fileFrame.left);
	EXPECT_EQ(attributes.y, 50 + (int32)fileFrame.bottom + 1);
	EXPECT_EQ(attributes.w, (uint32)(pw + 4));
	EXPECT_EQ(attributes.h, (uint32)(ph + 4));
	EXPECT_EQ(recording::EngineWindow(fWindow)->Attributes().behind, engine->Name());
	// Shown before the bar's window went behind it.
	const std::vector<std::string> calls = TheLog().TextsOf({engine->Name(), w}, mark);
	auto at = [&](const std::string &text) {
		return std::find(calls.begin(), calls.end(), text) - calls.begin();
	};
	EXPECT_LT(at(engine->Name() + ".Show()"), at(w + ".Lower(" + engine->Name() + ")"));
	EXPECT_LT(at(w + ".Lower(" + engine->Name() + ")"), (long)calls.size());
	fWindow->Lock();
	EXPECT_EQ(fFile->CurrentSelection(), fFile->ItemAt(0));
	EXPECT_EQ(w1->Thread(), fWindow->Thread());
	EXPECT_FALSE(w1->IsActivate());
	fWindow->Unlock();

	// Closing: hidden, then the window destroyed.
	const size_t closing = TheLog().Mark();
	const std::string name = engine->Name();
	fWindow->Lock();
	fBar->SelectItem(NULL);
	fWindow->Unlock();
	ASSERT_TRUE(WaitForTreeIdle(fWindow));
	const std::vector<std::string> closed = TheLog().TextsOf({name}, closing);
	ASSERT_FALSE(closed.empty());
	EXPECT_EQ(closed.front(), name + ".Hide()");
	EXPECT_EQ(closed.back(), name + ".~()");
	EXPECT_EQ(WindowOf(fFile), nullptr);
}

TEST_F(BarTracking, ARefitAfterAnAddToAnOpenSubmenuResizesItsWindow)
{
	Click(fWindow, Centre(fBar, 0));
	ASSERT_TRUE(WaitForTreeIdle(fWindow));
	YSubmenuWindow *w1 = WindowOf(fFile);
	ASSERT_NE(w1, nullptr);
	const uint32 before = recording::EngineWindow(w1)->Attributes().h;
	fWindow->Lock();
	fFile->AddItem(Item("More", Code("more")));
	float pw = 0, ph = 0;
	fFile->GetPreferredSize(&pw, &ph);
	fWindow->Unlock();
	ASSERT_TRUE(WaitForTreeIdle(fWindow));
	const recording::WindowAttributes after = recording::EngineWindow(w1)->Attributes();
	EXPECT_GT(after.h, before);
	EXPECT_EQ(after.h, (uint32)(ph + 4));
	EXPECT_EQ(after.w, (uint32)(pw + 4));
}

TEST_F(BarTracking, ADisabledItemWithASubmenuNeverOpensIt)
{
	Click(fWindow, Centre(fBar, 0));
	ASSERT_TRUE(WaitForTreeIdle(fWindow));
	PostMouse(fWindow, Y_MOUSE_MOVED, Centre(fBar, 1));
	ASSERT_TRUE(WaitForTreeIdle(fWindow));
	fWindow->Lock();
	EXPECT_EQ(fGone->Window(), nullptr);
	EXPECT_EQ(fBar->CurrentSelection(), fBar->ItemAt(0));
	EXPECT_NE(fFile->Window(), nullptr);
	fWindow->Unlock();
}

TEST_F(BarTracking, DisablingAMenuClosesTheOpenSubmenuOfItsSelectedItem)
{
	Click(fWindow, Centre(fBar, 0));
	ASSERT_TRUE(WaitForTreeIdle(fWindow));
	PostMouse(WindowOf(fFile), Y_MOUSE_MOVED, Centre(fFile, 1));
	ASSERT_TRUE(WaitForTreeIdle(fWindow));
	YSubmenuWindow *w2 = WindowOf(fRecent);
	ASSERT_NE(w2, nullptr);
	const std::string name = recording::EngineWindow(w2)->Name();
	const size_t mark = TheLog().Mark();
	fWindow->Lock();
	fFile->SetEnabled(false);
	EXPECT_EQ(fRecent->Window(), nullptr);
	fWindow->Unlock();
	EXPECT_TRUE(TheLog().WaitFor(name + ".~", mark));
}

TEST_F(BarTracking, HoveringAnItemWithASubmenuOpensItAtOnceAndTellsTheSuperitemsTarget)
{
	fRecent->Superitem()->SetMessage(new YMessage(Code("rcnS")));
	Click(fWindow, Centre(fBar, 0));
	ASSERT_TRUE(WaitForTreeIdle(fWindow));
	PostMouse(WindowOf(fFile), Y_MOUSE_MOVED, Centre(fFile, 1));
	ASSERT_TRUE(WaitForTreeIdle(fWindow));
	ASSERT_NE(WindowOf(fRecent), nullptr);
	ASSERT_TRUE(fKeeper->WaitForTotal(1));
	const YMessage opened = fKeeper->Messages()[0];
	EXPECT_EQ(opened.what, Code("rcnS"));
	void *source = NULL;
	int32 index = -1;
	EXPECT_TRUE(opened.FindPointer("source", &source));
	EXPECT_EQ(source, fRecent->Superitem());
	EXPECT_TRUE(opened.FindInt32("index", &index));
	EXPECT_EQ(index, 1);
	EXPECT_TRUE(opened.HasInt64("when", 0));
}

TEST_F(BarTracking, ASubmenuWindowDeletedWithoutBeingAskedLeavesItsMenuToTheSuperitem)
{
	Click(fWindow, Centre(fBar, 0));
	ASSERT_TRUE(WaitForTreeIdle(fWindow));
	YSubmenuWindow *w1 = WindowOf(fFile);
	ASSERT_NE(w1, nullptr);
	ASSERT_TRUE(fWindow->Lock());
	ASSERT_TRUE(w1->Lock());
	w1->Quit();	// proxied, not dispatching: deleted at once, without QuitRequested
	EXPECT_EQ(fFile->Window(), nullptr);
	EXPECT_EQ(fBar->SubmenuAt(0), fFile);
	EXPECT_EQ(fFile->CountItems(), 3);
	fBar->SelectItem(NULL);
	fWindow->Unlock();
	// The menu opens again in a new window.
	Click(fWindow, Centre(fBar, 0));
	ASSERT_TRUE(WaitForTreeIdle(fWindow));
	EXPECT_NE(WindowOf(fFile), nullptr);
}

TEST_F(BarTracking, ChoosingAnItemWithoutAMessageClosesTheTreeAndSendsNothing)
{
	Click(fWindow, Centre(fBar, 0));
	ASSERT_TRUE(WaitForTreeIdle(fWindow));
	YSubmenuWindow *w1 = WindowOf(fFile);
	ASSERT_NE(w1, nullptr);
	const std::string name = recording::EngineWindow(w1)->Name();
	const size_t mark = TheLog().Mark();
	Click(w1, Centre(fFile, 2));
	ASSERT_TRUE(WaitForTreeIdle(fWindow));
	EXPECT_TRUE(TheLog().WaitFor(name + ".~", mark));
	EXPECT_EQ(WindowOf(fFile), nullptr);
	fWindow->Lock();
	EXPECT_EQ(fBar->CurrentSelection(), nullptr);
	EXPECT_FALSE(fBar->IsFocus());
	fWindow->Unlock();
	EXPECT_EQ(fKeeper->Total(), 0);
}

}	// namespace
