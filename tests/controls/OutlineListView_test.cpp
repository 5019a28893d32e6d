// YOutlineListView: the full and the shown list against a model over seeded random operations,
// the edge cases of adding, removing and collapsing, the tree queries, the expander square and
// the keys, and an outline on the virtual screen.

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <yolxx/controls/OutlineListView.h>
#include <yolxx/controls/StringItem.h>
#include <yolxx/interface/InterfaceDefs.h>

#include "controls/ControlTestUtil.h"
#include "controls/ListTestUtil.h"
#include "controls/QueuedInput.h"

namespace list_test {
namespace {

using control_test::QueuedControls;
using control_test::RecordingControls;
using control_test::ScreenControls;
using Ints = std::vector<int32>;

class Outline : public RecordingControls {};

YStringItem *
Item(const char *text, uint32 level = 0, bool expanded = true)
{
	return new YStringItem(text, level, expanded);
}

TEST_F(Outline, AddingShowsItemsUnderExpandedSuperitemsOnly)
{
	YOutlineListView list(YRect(0, 0, 99, 99), "outline");
	YStringItem *second = Item("b");
	ASSERT_TRUE(list.AddItem(Item("a")));
	ASSERT_TRUE(list.AddItem(second));
	ASSERT_TRUE(list.AddItem(Item("c")));
	EXPECT_EQ("a b c", ShownTexts(&list));
	ASSERT_TRUE(list.AddItem(Item("b1", 1), 2));
	EXPECT_EQ("a b b1 c", ShownTexts(&list));
	list.Collapse(second);
	EXPECT_EQ("a b c", ShownTexts(&list));
	ASSERT_TRUE(list.AddItem(Item("b2", 1), 3));
	EXPECT_EQ("a b c", ShownTexts(&list)) << "under a collapsed item it stays hidden";
	EXPECT_EQ(5, list.FullListCountItems());
	second->SetExpanded(true);
	EXPECT_EQ("a b b1 b2 c", ShownTexts(&list));

	// AddUnder: right after the superitem, one level deeper, in both lists.
	YStringItem *under = Item("b0", 7);
	ASSERT_TRUE(list.AddUnder(under, second));
	EXPECT_EQ(1u, under->OutlineLevel());
	EXPECT_EQ("a b b0 b1 b2 c", ShownTexts(&list));
	EXPECT_EQ(2, list.FullListIndexOf(under));
	EXPECT_EQ(second, list.Superitem(under));
	EXPECT_EQ(second, under->SuperItem());

	// Refused: NULL, held items, a foreign or missing superitem; the level stays.
	YStringItem *loose = Item("loose", 4);
	YOutlineListView other(YRect(0, 0, 9, 9), "other");
	YStringItem *foreign = Item("foreign");
	other.AddItem(foreign);
	EXPECT_FALSE(list.AddItem(nullptr));
	EXPECT_FALSE(list.AddItem(under));
	EXPECT_FALSE(list.AddItem(foreign));
	EXPECT_FALSE(list.AddItem(loose, 99));
	EXPECT_FALSE(list.AddUnder(loose, foreign));
	EXPECT_FALSE(list.AddUnder(loose, nullptr));
	EXPECT_EQ(4u, loose->OutlineLevel());
	YStringItem deepest("deepest", 0xFFFFFFFFu);
	YListView plain(YRect(0, 0, 9, 9), "plain");
	YStringItem *listed = Item("listed");
	plain.AddItem(listed);
	EXPECT_FALSE(list.AddItem(listed)) << "held by a plain list";
	delete loose;
}

TEST_F(Outline, ANewTopItemAdoptsTheDeeperItemsAfterIt)
{
	YOutlineListView list(YRect(0, 0, 99, 99), "outline");
	list.AddItem(Item("x1", 1));
	list.AddItem(Item("x2", 1));
	list.AddItem(Item("y"));
	EXPECT_EQ("x1 x2 y", ShownTexts(&list));
	YStringItem *top = Item("x", 0, false);
	ASSERT_TRUE(list.AddItem(top, 0));
	EXPECT_EQ("x y", ShownTexts(&list));
	EXPECT_TRUE(list.HasSubitems(top));
	EXPECT_EQ(2, list.CountItemsUnder(top, true));
	top->SetExpanded(true);
	EXPECT_EQ("x x1 x2 y", ShownTexts(&list));
}

TEST_F(Outline, CollapsingHidesTheSubtreeAndExpandingLeavesCollapsedSubitemsClosed)
{
	YOutlineListView list(YRect(0, 0, 99, 99), "outline");
	YStringItem *a = Item("a"), *a1 = Item("a1", 1), *a2 = Item("a2", 1);
	list.AddItem(a);
	list.AddItem(a1);
	list.AddItem(Item("a11", 2));
	list.AddItem(Item("a12", 2));
	list.AddItem(a2);
	list.AddItem(Item("b"));
	EXPECT_EQ("a a1 a11 a12 a2 b", ShownTexts(&list));
	list.Collapse(a1);
	list.Collapse(a);
	EXPECT_EQ("a b", ShownTexts(&list));
	list.Expand(a);
	EXPECT_EQ("a a1 a2 b", ShownTexts(&list));
	EXPECT_FALSE(list.IsExpanded(1));
	EXPECT_TRUE(list.IsExpanded(0));
	EXPECT_FALSE(list.IsExpanded(99));
	EXPECT_TRUE(a2->IsVisible());
	EXPECT_FALSE(list.FullListItemAt(2)->IsVisible());

	// The tree queries.
	EXPECT_EQ(4, list.CountItemsUnder(a, false));
	EXPECT_EQ(2, list.CountItemsUnder(a, true));
	EXPECT_EQ(a2, list.ItemUnderAt(a, true, 1));
	EXPECT_EQ(list.FullListItemAt(3), list.ItemUnderAt(a, false, 2));
	EXPECT_EQ(nullptr, list.ItemUnderAt(a, true, 2));
	EXPECT_EQ(nullptr, list.ItemUnderAt(a, true, -1));
	EXPECT_EQ(nullptr, list.Superitem(a));
	EXPECT_EQ(a1, list.Superitem(list.FullListItemAt(2)));
	EXPECT_FALSE(list.HasSubitems(list.FullListLastItem()));
	EXPECT_EQ(0, list.CountItemsUnder(nullptr, false));

	// The selection follows the shown list: the full index of a selected item.
	list.Select(2, false);
	EXPECT_EQ(4, list.FullListCurrentSelection(0));
	EXPECT_EQ(-1, list.FullListCurrentSelection(1));
}

TEST_F(Outline, RemovingTakesTheSubtreeAndCountsIt)
{
	Deletions deletions;
	YOutlineListView list(YRect(0, 0, 99, 99), "outline");
	list.AddItem(new CountingItem(0, &deletions));
	for (int i = 1; i <= 3; i++)
		list.AddItem(new CountingItem(i, &deletions, 1));
	list.AddItem(new CountingItem(4, &deletions));
	CountingItem *shownSub = new CountingItem(5, &deletions, 1, false);
	CountingItem *hiddenSub = new CountingItem(6, &deletions, 2);
	list.AddItem(shownSub);
	list.AddItem(hiddenSub);
	list.AddItem(new CountingItem(7, &deletions));
	EXPECT_EQ("0 1 2 3 4 5 7", ShownTexts(&list));

	// RemoveItems(0, 2, true): the first item with its subtree is four full-list items.
	ASSERT_TRUE(list.RemoveItems(0, 2, true));
	EXPECT_EQ("4 5 7", ShownTexts(&list));
	EXPECT_EQ(4, deletions.Total());

	// Without deletion the subtree is only taken out, shown or hidden.
	int32 count = -1;
	YListItem *removed = list.RemoveItem(0, false, &count);
	ASSERT_NE(nullptr, removed);
	EXPECT_EQ(2, count);
	EXPECT_EQ("7", ShownTexts(&list));
	EXPECT_FALSE(list.FullListHasItem(removed));
	EXPECT_FALSE(list.HasItem(removed));
	EXPECT_EQ(4, deletions.Total());
	delete removed;
	EXPECT_EQ(5, deletions.Total()) << "a free item deletes alone";
	// The subitems are in neither list and no one's: only a caller that kept them can delete them.
	for (CountingItem *sub : {shownSub, hiddenSub}) {
		EXPECT_FALSE(list.FullListHasItem(sub));
		EXPECT_FALSE(list.HasItem(sub));
		delete sub;
	}
	EXPECT_EQ(7, deletions.Total());
	EXPECT_EQ(nullptr, list.RemoveItem(5, true, &count));
	EXPECT_FALSE(list.RemoveItems(3, 1, true));
	EXPECT_TRUE(list.RemoveItems(0, 0, true)) << "a count of 0 does nothing";
	EXPECT_EQ(1, list.FullListCountItems());
}

TEST_F(Outline, DeletingAHeldItemLeavesBothListsAndEachItemUnderWarnsOfForeignResults)
{
	YOutlineListView list(YRect(0, 0, 99, 99), "outline");
	YStringItem *a = Item("a"), *a1 = Item("a1", 1), *a2 = Item("a2", 1);
	list.AddItem(a);
	list.AddItem(a1);
	list.AddItem(a2);
	list.AddItem(Item("b"));
	static YListItem *foreignItem;
	YStringItem foreign("foreign");
	foreignItem = &foreign;
	static int visits;
	visits = 0;
	EXPECT_EQ(nullptr, list.EachItemUnder(a, true, [](YListItem *, void *) -> YListItem * {
		visits++;
		return foreignItem;
	}, nullptr));
	EXPECT_EQ(2, visits) << "a foreign result is refused and the walk goes on";
	EXPECT_EQ(a2, list.EachItemUnder(a, true, [](YListItem *item, void *data) -> YListItem * {
		return item == data ? item : nullptr;
	}, a2));
	EXPECT_EQ(nullptr, list.EachItemUnder(nullptr, true, nullptr, nullptr));

	delete a1;
	EXPECT_EQ("a a2 b", ShownTexts(&list));
	EXPECT_EQ(3, list.FullListCountItems());
}

// ---- the model

// A seeded sequence of operations against a plain model of the full list: after each one the
// shown list is exactly the visible model items in order, the owners are right, and at the end
// every item was deleted exactly once.
TEST_F(Outline, RandomOperationsKeepBothListsAsTheModelSays)
{
	struct Node {
		CountingItem *item;
	};
	for (unsigned seed : {1u, 2u, 3u}) {
		SCOPED_TRACE(seed);
		std::mt19937 random(seed);
		auto pick = [&](int n) { return (int)(random() % (unsigned)n); };
		Deletions deletions;
		int nextId = 0;
		std::vector<CountingItem *> model;
		std::vector<CountingItem *> freed;	// out of the view, still to delete
		YOutlineListView *list = new YOutlineListView(YRect(0, 0, 99, 99), "outline",
			Y_MULTIPLE_SELECTION_LIST);
		auto subtreeEnd = [&](int at) {
			int end = at + 1;
			while (end < (int)model.size()
				&& model[end]->OutlineLevel() > model[at]->OutlineLevel())
				end++;
			return end;
		};
		for (int step = 0; step < 2000; step++) {
			const int op = model.empty() ? 0 : pick(8);
			const int n = (int)model.size();
			switch (op) {
				case 0:
				case 1: {
					const int at = pick(n + 1);
					CountingItem *item = new CountingItem(nextId++, &deletions, (uint32)pick(4),
						pick(2) == 0);
					ASSERT_TRUE(list->AddItem(item, at));
					model.insert(model.begin() + at, item);
					break;
				}
				case 2: {
					const int super = pick(n);
					CountingItem *item = new CountingItem(nextId++, &deletions, 0, pick(2) == 0);
					ASSERT_TRUE(list->AddUnder(item, model[super]));
					model.insert(model.begin() + super + 1, item);
					break;
				}
				case 3:
				case 4: {
					const int at = pick(n);
					const bool deleteSubitems = op == 3;
					const int end = subtreeEnd(at);
					int32 count = -1;
					YListItem *removed = list->RemoveItem(at, deleteSubitems, &count);
					ASSERT_EQ(model[at], removed);
					EXPECT_EQ(end - at - 1, count);
					freed.push_back(model[at]);
					if (!deleteSubitems)
						freed.insert(freed.end(), model.begin() + at + 1, model.begin() + end);
					model.erase(model.begin() + at, model.begin() + end);
					break;
				}
				case 5: {
					// A count of full-list items covering whole subtrees.
					const int at = pick(n);
					int end = subtreeEnd(at);
					if (pick(2) == 0 && end < n)
						end = subtreeEnd(end);
					ASSERT_TRUE(list->RemoveItems(at, end - at, true));
					model.erase(model.begin() + at, model.begin() + end);
					break;
				}
				default: {
					CountingItem *item = model[pick(n)];
					item->SetExpanded(!item->IsExpanded());
					break;
				}
			}
			// The shown list: the model's items under expanded superitems only.
			std::vector<YListItem *> expected;
			std::vector<uint32> closedAbove;	// levels of collapsed ancestors on the path
			bool hiding = false;
			uint32 hiddenBelow = 0;
			for (CountingItem *item : model) {
				if (hiding && item->OutlineLevel() > hiddenBelow)
					continue;
				hiding = !item->IsExpanded();
				hiddenBelow = item->OutlineLevel();
				expected.push_back(item);
			}
			ASSERT_EQ((int32)expected.size(), list->CountItems()) << "step " << step;
			for (int32 i = 0; i < list->CountItems(); i++)
				ASSERT_EQ(expected[(size_t)i], list->ItemAt(i)) << "step " << step << " row " << i;
			ASSERT_EQ((int32)model.size(), list->FullListCountItems());
			for (size_t i = 0; i < model.size(); i++) {
				ASSERT_EQ(model[i], list->FullListItemAt((int32)i));
				ASSERT_TRUE(list->FullListHasItem(model[i]));
			}
			for (YListItem *item : expected)
				ASSERT_TRUE(list->HasItem(item));
			for (CountingItem *item : freed) {
				ASSERT_FALSE(list->HasItem(item));
				ASSERT_FALSE(list->FullListHasItem(item));
			}
			// Removed items without deletion go now; the deleted ones went already.
			for (CountingItem *item : freed) {
				if (deletions.Of(item->fId) == 0)
					delete item;
			}
			freed.clear();
		}
		delete list;
		EXPECT_EQ(nextId, deletions.Total());
		for (int id = 0; id < nextId; id++)
			ASSERT_EQ(1, deletions.Of(id)) << "item " << id;
	}
}

// ---- leaders, the expander square and the keys

class OutlineInput : public QueuedControls {
protected:
	// Rows 14 high (font size 14) in an outline at (10, 10).
	YOutlineListView *MakeOutline()
	{
		YOutlineListView *list = new YOutlineListView(YRect(10, 10, 159, 159), "outline",
			Y_SINGLE_SELECTION_LIST);
		list->SetFontSize(14);
		list->SetSelectionMessage(new YMessage('sel '));
		Add(list);
		return list;
	}
};

TEST_F(OutlineInput, LeadersIndentTwiceTheRowHeightPerLevelAndTheExpanderTakesOneMore)
{
	YOutlineListView *list = MakeOutline();
	YStringItem *withSubitems = nullptr, *without = nullptr;
	Locked([&] {
		list->AddItem(Item("A"));
		list->AddItem(Item("B", 1));
		withSubitems = Item("C", 2);
		list->AddItem(withSubitems);
		list->AddItem(Item("D", 3));
		without = Item("E", 2);
		list->AddItem(without);
		list->AddItem(Item("F", 1, false));
		list->AddItem(Item("G", 2));
		list->Invalidate();
		float width = 0, height = 0;
		withSubitems->GetLeaderSize(&width, &height);
		EXPECT_EQ(70, width);
		EXPECT_EQ(14, height);
		without->GetLeaderSize(&width, nullptr);
		EXPECT_EQ(56, width);
		YRect frame = list->ItemFrame(2);
		const float left = frame.left;
		withSubitems->DrawLeader(list, &frame);
		EXPECT_EQ(left + 70, frame.left);
		frame = list->ItemFrame(4);
		without->DrawLeader(list, &frame);
		EXPECT_EQ(left + 56, frame.left);
		// Outside an outline view an item has no leader and is not visible.
		YStringItem free("free", 2);
		frame = YRect(0, 0, 99, 13);
		free.DrawLeader(list, &frame);
		EXPECT_EQ(0, frame.left);
		EXPECT_FALSE(free.IsVisible());
		EXPECT_EQ("A B C D E F", ShownTexts(list));
	});
	ASSERT_TRUE(WaitIdle());
	// The text of C (row 2, window y 39 .. 53) starts 70 right of the row's left (window x 11).
	const y_rgb_color text = y_ui_color(Y_DOCUMENT_TEXT_COLOR);
	const y_rgb_color view = list->ViewColor();
	EXPECT_TRUE(control_test::SameColor(text, Pixel(11 + 70, 46)));
	EXPECT_TRUE(control_test::SameColor(view, Pixel(11 + 69, 46)));
	// E (row 4, y 67 .. 81) at 56.
	EXPECT_TRUE(control_test::SameColor(text, Pixel(11 + 56, 74)));
	EXPECT_TRUE(control_test::SameColor(view, Pixel(11 + 55, 74)));
	EXPECT_TRUE(MatchesGolden(YRect(10, 10, 159, 110), "list-leaders"));
}

TEST_F(OutlineInput, AClickInTheExpanderTogglesWithoutTouchingTheSelection)
{
	YOutlineListView *list = MakeOutline();
	YStringItem *a = Item("A", 0, false);
	Locked([&] {
		list->AddItem(a);
		list->AddItem(Item("a1", 1));
		list->AddItem(Item("a2", 1));
		list->AddItem(Item("B"));
		list->Select(1, false);
	});
	ASSERT_TRUE(fWindow->WaitFor('sel '));
	// A's expander: the row's left 11 .. 25, y 11 .. 25.
	QClick(YPoint(18, 18));
	Locked([&] {
		EXPECT_EQ("A a1 a2 B", ShownTexts(list));
		EXPECT_EQ((Ints{3}), SelectedOf(list)) << "B moved down and stays selected";
		EXPECT_EQ(-1, list->Position());
	});
	EXPECT_EQ(1, fWindow->Count('sel '));
	// Elsewhere on the row the click selects.
	QClick(YPoint(60, 18));
	Locked([&] {
		EXPECT_EQ((Ints{0}), SelectedOf(list));
		EXPECT_EQ(0, list->Position());
	});
	EXPECT_EQ(2, fWindow->Count('sel '));
	// Left collapses, Right expands, with the cursor on A.
	QKeyDown("\x1c");
	Locked([&] { EXPECT_EQ("A B", ShownTexts(list)); });
	QKeyDown("\x1c");
	Locked([&] { EXPECT_EQ("A B", ShownTexts(list)); });
	QKeyDown("\x1d");
	Locked([&] { EXPECT_EQ("A a1 a2 B", ShownTexts(list)); });
	// A double click in the square is the list's: it invokes, and toggles nothing.
	Post(PressWithClicks(YPoint(18, 18), 2));
	Locked([&] { EXPECT_EQ("A a1 a2 B", ShownTexts(list)); });
}

// ---- end to end

class OutlineOnScreen : public ScreenControls {};

TEST_F(OutlineOnScreen, TheExpanderAndTheArrowKeysOnTheScreen)
{
	YOutlineListView *list = new YOutlineListView(YRect(10, 10, 159, 159), "outline");
	list->SetSelectionMessage(new YMessage('sel '));
	YStringItem *a = Item("A", 0, false);
	list->AddItem(a);
	list->AddItem(Item("a1", 1));
	list->AddItem(Item("a2", 1));
	list->AddItem(Item("B"));
	Add(list);
	YRect row;
	Locked([&] {
		list->Select(1, false);
		row = list->ItemFrame(0);
	});
	ASSERT_TRUE(fWindow->WaitFor('sel '));
	const int32 sent = fWindow->Count('sel ');
	const float h = row.bottom - row.top;
	Click(YPoint(10 + row.left + h / 2, 10 + (row.top + row.bottom) / 2));
	ASSERT_TRUE(Eventually(fWindow, [&] { return list->CountItems() == 4; }));
	Locked([&] {
		EXPECT_EQ("A a1 a2 B", ShownTexts(list));
		EXPECT_EQ((Ints{3}), SelectedOf(list));
	});
	EXPECT_EQ(sent, fWindow->Count('sel '));
	Locked([&] {
		list->MakeFocus(true);
		list->SetPosition(0);
	});
	KeyDown(0x61);	// Left
	EXPECT_TRUE(Eventually(fWindow, [&] { return ShownTexts(list) == "A B"; }));
	KeyDown(0x63);	// Right
	EXPECT_TRUE(Eventually(fWindow, [&] { return ShownTexts(list) == "A a1 a2 B"; }));
}

}	// namespace
}	// namespace list_test
