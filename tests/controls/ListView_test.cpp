// YListView: the index bookkeeping of every item operation as a table, rows and hits, the
// selection operations, the two messages, the mouse and the keys on the recording engine, and a
// list of 50 items in a scroll view on the virtual screen.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <yolxx/app/Message.h>
#include <yolxx/controls/ListView.h>
#include <yolxx/controls/ScrollBar.h>
#include <yolxx/controls/ScrollView.h>
#include <yolxx/controls/StringItem.h>
#include <yolxx/interface/InterfaceDefs.h>

#include "app/MessagingTestUtil.h"
#include "controls/ControlTestUtil.h"
#include "controls/ListTestUtil.h"
#include "controls/QueuedInput.h"
#include "support/Alloc.h"

namespace list_test {
namespace {

using control_test::RecordingControls;
using control_test::SameColor;
using control_test::ScreenControls;
using Ints = std::vector<int32>;

// Empty fixture whose name groups the tests of the list itself. Several keep the list on the
// stack, in no window, because indices and flags need no drawing. Others build it with new and
// pass it to Add, as drawing, targets and messages need the window.
class ListBookkeeping : public RecordingControls {};

// A positive result puts b before a, and the larger number gives one: for "0" and "3" it returns 3
// - 0 = 3, so "3" comes first. The casts are unchecked, so a list sorted with it must hold string
// items, and their texts must be numbers, since atoi gives 0 for a word.
int
ByTextDescending(const YListItem *a, const YListItem *b)
{
	const int x = atoi(static_cast<const YStringItem *>(a)->Text());
	const int y = atoi(static_cast<const YStringItem *>(b)->Text());
	return y - x;
}

// One case: a list of size items with the texts "0" to size - 1, the selection and cursor position
// before op, and what must hold after it. first and last are -1 when nothing stays selected, and
// changes counts the SelectionChanged calls made by op alone.
struct BookRow {
	const char *name;
	int32 size;
	Ints selected;
	int32 position;
	std::function<bool(YListView *)> op;
	bool result;
	Ints selectedAfter;
	int32 first, last, positionAfter;
	int changes;
};

// A successful add or replace hands the item over to the list. After a refusal the caller still
// owns it.
YStringItem *
Extra()
{
	return new YStringItem("extra");
}

TEST_F(ListBookkeeping, EachOperationMovesTheSelectedRangeAndThePositionAsTheTableSays)
{
	// An insert or removal carries the position along with its item: adding at 2 with 1 and 3
	// selected and the position on 3 gives {1, 4} and 4, and removing the item under the position
	// gives -1. Swap, move and sort leave the position at its index although the items change
	// places. The two changes of "remove items up to the end" match taking items away one by one
	// at index 2: the first removal shifts the selected 3 to 2, the second removes it, the third
	// touches nothing.
	const BookRow rows[] = {
		{"add before the selection", 5, {2, 3}, 2,
			[](YListView *l) { return l->AddItem(Extra(), 0); }, true, {3, 4}, 3, 4, 3, 1},
		{"add after the selection", 5, {1, 2}, 0,
			[](YListView *l) { return l->AddItem(Extra(), 4); }, true, {1, 2}, 1, 2, 0, 0},
		{"add inside the range", 5, {1, 3}, 3,
			[](YListView *l) { return l->AddItem(Extra(), 2); }, true, {1, 4}, 1, 4, 4, 1},
		{"add at a refused index", 5, {1}, 1,
			[](YListView *l) {
				// Index 6 lies beyond the end of a list of 5. The refused item never joins the
				// list, so it is deleted here, after the result has been kept.
				YStringItem *item = Extra();
				const bool added = l->AddItem(item, 6);
				delete item;
				return added;
			}, false, {1}, 1, 1, 1, 0},
		{"remove between two selected", 5, {1, 3}, 2,
			[](YListView *l) { delete l->RemoveItem(2); return true; }, true, {1, 2}, 1, 2, -1, 1},
		{"remove the first selected", 5, {1, 3}, 4,
			[](YListView *l) { delete l->RemoveItem(1); return true; }, true, {2}, 2, 2, 3, 1},
		{"remove the last selected", 5, {1, 3}, 0,
			[](YListView *l) { delete l->RemoveItem(3); return true; }, true, {1}, 1, 1, 0, 1},
		{"remove the only selected", 5, {2}, 2,
			[](YListView *l) { delete l->RemoveItem(2); return true; }, true, {}, -1, -1, -1, 1},
		{"remove before the selection", 5, {2, 3}, 4,
			[](YListView *l) { delete l->RemoveItem(0); return true; }, true, {1, 2}, 1, 2, 3, 1},
		{"remove after the selection", 5, {1}, 3,
			[](YListView *l) { delete l->RemoveItem(3); return true; }, true, {1}, 1, 1, -1, 0},
		{"remove at a refused index", 5, {1}, 1,
			[](YListView *l) { return l->RemoveItem(9) != nullptr; }, false, {1}, 1, 1, 1, 0},
		{"remove items up to the end", 5, {0, 3}, 1,
			[](YListView *l) { return l->RemoveItems(2, -1, true); }, true, {0}, 0, 0, 1, 2},
		{"swap one inside with one outside", 5, {1, 2}, 1,
			[](YListView *l) { return l->SwapItems(2, 4); }, true, {1, 4}, 1, 4, 1, 1},
		{"swap the first out to the front", 5, {1, 2}, 1,
			[](YListView *l) { return l->SwapItems(1, 0); }, true, {0, 2}, 0, 2, 1, 1},
		{"swap two inside", 5, {1, 3}, 1,
			[](YListView *l) { return l->SwapItems(1, 3); }, true, {1, 3}, 1, 3, 1, 0},
		{"swap two outside", 5, {1}, 1,
			[](YListView *l) { return l->SwapItems(3, 4); }, true, {1}, 1, 1, 1, 0},
		{"swap a refused index", 5, {1}, 1,
			[](YListView *l) { return l->SwapItems(1, 7); }, false, {1}, 1, 1, 1, 0},
		{"move the selected to the end", 5, {1}, 1,
			[](YListView *l) { return l->MoveItem(1, 4); }, true, {4}, 4, 4, 1, 1},
		{"move after the selection", 5, {1}, 1,
			[](YListView *l) { return l->MoveItem(4, 3); }, true, {1}, 1, 1, 1, 0},
		{"sort with item 0 selected", 5, {0}, 0,
			[](YListView *l) { l->SortItems(ByTextDescending); return true; }, true, {4}, 4, 4, 0,
			1},
		{"single selection keeps the first", 6, {2, 5}, 5,
			[](YListView *l) { l->SetListType(Y_SINGLE_SELECTION_LIST); return true; }, true, {2},
			2, 2, 5, 1},
		{"replace a selected item", 5, {1, 2}, 1,
			[](YListView *l) { return l->ReplaceItem(1, Extra(), nullptr); }, true, {2}, 2, 2, 1,
			1},
		{"replace an unselected item", 5, {1, 2}, 3,
			[](YListView *l) { return l->ReplaceItem(3, Extra(), nullptr); }, true, {1, 2}, 1, 2,
			3, 0},
	};
	for (const BookRow &row : rows) {
		SCOPED_TRACE(row.name);
		// A new list for each row, so no selection or position carries over from the row before.
		// It takes multiple selection because many rows start with two selected items, and the row
		// that tests single selection switches the type itself.
		CountingList list(YRect(0, 0, 99, 99), "list", Y_MULTIPLE_SELECTION_LIST);
		for (int32 i = 0; i < row.size; i++)
			ASSERT_TRUE(list.AddItem(new YStringItem(std::to_string(i).c_str())));
		for (int32 i : row.selected)
			list.Select(i, true);
		list.SetPosition(row.position);
		// The Select calls above have counted changes too. Without this reset the expected number
		// would include the setup.
		list.fChanges = 0;
		EXPECT_EQ(row.result, row.op(&list));
		EXPECT_EQ(row.selectedAfter, SelectedOf(&list));
		EXPECT_EQ(row.first, list.CurrentSelection(0));
		const int32 count = (int32)row.selectedAfter.size();
		// CurrentSelection takes a rank among the selected items, not an item index, so the last
		// one is asked for with count - 1. With {1, 4} that is rank 1, which gives 4. With nothing
		// selected there is no rank to ask for, and -1 stands in.
		EXPECT_EQ(row.last, count > 0 ? list.CurrentSelection(count - 1) : -1);
		EXPECT_EQ(row.positionAfter, list.Position());
		EXPECT_EQ(row.changes, list.fChanges);
	}
}

TEST_F(ListBookkeeping, ReplaceItemHandsBackTheOldItemFreeAndUnselected)
{
	// Declared before the list because the counting items write to it from their destructors, so
	// it must outlive them.
	Deletions deletions;
	YListView list(YRect(0, 0, 99, 99), "list", Y_MULTIPLE_SELECTION_LIST);
	// Set before the items are added, since adding measures them with the list's font. The height
	// of 13 checked below comes from here.
	list.SetFontSize(13);
	CountingItem *old = new CountingItem(1, &deletions);
	ASSERT_TRUE(list.AddItem(new CountingItem(0, &deletions)));
	ASSERT_TRUE(list.AddItem(old));
	list.Select(1, false);
	list.SetPosition(1);
	YStringItem *fresh = new YStringItem("fresh");
	YListItem *back = nullptr;
	// The replaced item comes back through the third argument and then belongs to the caller,
	// which is why the test deletes old itself. The new item takes over neither the selection nor
	// the focus on a former state: index 1 was selected and ends up unselected, while the position
	// stays at 1.
	ASSERT_TRUE(list.ReplaceItem(1, fresh, &back));
	EXPECT_EQ(old, back);
	EXPECT_FALSE(old->IsSelected());
	EXPECT_FALSE(list.HasItem(old));
	EXPECT_EQ(-1, list.IndexOf(old));
	EXPECT_TRUE(list.HasItem(fresh));
	EXPECT_FALSE(fresh->IsSelected());
	EXPECT_EQ(13, fresh->Height()) << "measured as an added item is";
	EXPECT_EQ(-1, list.CurrentSelection(0));
	EXPECT_EQ(1, list.Position());
	// Deleting the free item touches the list no more.
	delete old;
	EXPECT_EQ(2, list.CountItems());
	EXPECT_EQ(1, deletions.Of(1));

	// Refused: NULL, an index outside, an item held by this or another list.
	EXPECT_FALSE(list.ReplaceItem(0, nullptr, &back));
	YStringItem *other = new YStringItem("other");
	EXPECT_FALSE(list.ReplaceItem(2, other, &back));
	// fresh already sits at index 1 of this list, so placing it at 0 as well would hold one item
	// twice.
	EXPECT_FALSE(list.ReplaceItem(0, fresh, &back)) << "its own item would be deleted in place";
	YListView second(YRect(0, 0, 9, 9), "second");
	ASSERT_TRUE(second.AddItem(other));
	EXPECT_FALSE(list.ReplaceItem(0, other, &back));
	EXPECT_EQ(fresh, list.ItemAt(1));

	// Without oldItem the replaced item is deleted.
	ASSERT_TRUE(list.ReplaceItem(0, new YStringItem("zero"), nullptr));
	EXPECT_EQ(1, deletions.Of(0));
}

TEST_F(ListBookkeeping, SortGivesTheComparisonTheItemsThemselves)
{
	YListView list(YRect(0, 0, 99, 99), "list");
	std::vector<YListItem *> items;
	for (int i = 0; i < 4; i++) {
		items.push_back(new YStringItem(std::to_string(i).c_str()));
		list.AddItem(items.back());
	}
	// The lambda below captures nothing, so it can reach this vector only because it is static. A
	// static also keeps its contents when the test is run again in the same process, hence the
	// clear.
	static std::vector<const YListItem *> seen;
	seen.clear();
	list.SortItems([](const YListItem *a, const YListItem *b) {
		seen.push_back(a);
		seen.push_back(b);
		return ByTextDescending(a, b);
	});
	ASSERT_FALSE(seen.empty());
	// Each recorded argument must be one of the item pointers. A sort that passed the addresses of
	// its array slots, as qsort does, would fail here.
	for (const YListItem *item : seen)
		EXPECT_NE(std::find(items.begin(), items.end(), item), items.end());
	EXPECT_EQ("3 2 1 0", ShownTexts(&list));
	// Sorting without a comparison must leave the order alone rather than call through null.
	list.SortItems(nullptr);
	EXPECT_EQ("3 2 1 0", ShownTexts(&list));
}

TEST_F(ListBookkeeping, TheSelectionOperationsKeepTheRangeOnSelectedItems)
{
	CountingList list(YRect(0, 0, 99, 99), "list", Y_MULTIPLE_SELECTION_LIST);
	for (int i = 0; i < 8; i++)
		list.AddItem(new YStringItem(std::to_string(i).c_str()));
	// Both ends of the range count, so 2 to 4 selects three items. In the next call -1 as the end
	// means the last item, which adds 6 and 7 to the selection.
	list.Select(2, 4, false);
	EXPECT_EQ((Ints{2, 3, 4}), SelectedOf(&list));
	list.Select(6, -1, true);
	EXPECT_EQ((Ints{2, 3, 4, 6, 7}), SelectedOf(&list));
	// With {2, 3, 4, 6, 7} selected, rank 3 is item 6. Rank 5 is one past the last and gives -1,
	// as a negative rank does.
	EXPECT_EQ(6, list.CurrentSelection(3));
	EXPECT_EQ(-1, list.CurrentSelection(5));
	EXPECT_EQ(-1, list.CurrentSelection(-1));
	list.Deselect(2);
	EXPECT_EQ(3, list.CurrentSelection(0));
	list.Deselect(7);
	EXPECT_EQ((Ints{3, 4, 6}), SelectedOf(&list));
	// From {3, 4, 6} the items outside 4 to 5 are deselected. Item 5 was not selected and stays
	// so, because the call never selects anything.
	list.DeselectExcept(4, 5);
	EXPECT_EQ((Ints{4}), SelectedOf(&list));
	EXPECT_EQ(4, list.CurrentSelection(0));
	list.fChanges = 0;
	list.DeselectAll();
	EXPECT_EQ(Ints{}, SelectedOf(&list));
	EXPECT_EQ(1, list.fChanges);
	list.DeselectAll();
	EXPECT_EQ(1, list.fChanges) << "nothing to deselect";
	list.Select(1, false);
	// Item 1 lies outside the range -1 to 0, so it goes, and the negative start does no harm.
	list.DeselectExcept(-1, 0);
	EXPECT_EQ(Ints{}, SelectedOf(&list));
	// A selected item selected again alone stays selected; Select(-1) only deselects.
	list.Select(3, false);
	list.Select(3, false);
	EXPECT_EQ((Ints{3}), SelectedOf(&list));
	list.Select(-1, false);
	EXPECT_EQ(Ints{}, SelectedOf(&list));
	// The item's own calls go through its list.
	list.ItemAt(5)->Select();
	EXPECT_EQ((Ints{5}), SelectedOf(&list));
	list.ItemAt(5)->Deselect();
	EXPECT_EQ(Ints{}, SelectedOf(&list));
}

TEST_F(ListBookkeeping, RowsOfHeight13AndItemsWithoutRows)
{
	YListView *list = new YListView(YRect(0, 0, 99, 99), "list");
	FixedItem *items[] = {new FixedItem(13, 0), new FixedItem(13, 1), new FixedItem(-1, 2),
		new FixedItem(13, 3)};
	for (FixedItem *item : items)
		ASSERT_TRUE(list->AddItem(item));
	Add(list);
	Locked([&] {
		// Rows start one pixel inside the bounds, and a frame includes its last pixel line. Height
		// 13 therefore runs from 1 to 14, the next row starts at 15, and the step from row to row
		// is 14.
		EXPECT_EQ(YRect(1, 1, 98, 14), list->ItemFrame(0));
		EXPECT_EQ(YRect(1, 15, 98, 28), list->ItemFrame(1));
		EXPECT_FALSE(list->ItemFrame(2).IsValid());
		EXPECT_EQ(YRect(1, 29, 98, 42), list->ItemFrame(3)) << "the row without height moves nothing";
		EXPECT_FALSE(list->ItemFrame(4).IsValid());
		EXPECT_FALSE(list->ItemFrame(-1).IsValid());
		const struct {
			float y;
			int32 index;
		} hits[] = {{0, -1}, {1, 0}, {14, 0}, {15, 1}, {28, 1}, {29, 3}, {42, 3}, {43, -1}};
		for (const auto &hit : hits) {
			EXPECT_EQ(hit.index, list->IndexOf(YPoint(10, hit.y), true)) << hit.y;
			EXPECT_EQ(hit.index, list->IndexOf(YPoint(10, hit.y), false)) << hit.y;
		}
		EXPECT_EQ(-1, list->IndexOf(YPoint(150, 5), true)) << "outside the visible bounds";
	});
	EXPECT_FALSE(items[0]->fFrames.empty());
	EXPECT_EQ(YRect(1, 29, 98, 42), items[3]->fFrames.back());
	EXPECT_TRUE(items[2]->fFrames.empty()) << "an item without row is never drawn";
}

TEST_F(ListBookkeeping, InvokeAddsOneIndexPerSelectedItemAndNeedsAMessage)
{
	YListView *list = new YListView(YRect(0, 0, 99, 99), "list", Y_MULTIPLE_SELECTION_LIST);
	for (int i = 0; i < 5; i++)
		list->AddItem(new YStringItem(std::to_string(i).c_str()));
	Add(list);
	Locked([&] {
		// Invoke with null falls back on the invocation message, and none is set yet. The first
		// failure is thus seen without a selection and the second with one, which shows that a
		// selection cannot make up for the missing message.
		EXPECT_EQ(Y_BAD_VALUE, list->Invoke(nullptr)) << "no message, no selection";
		list->Select(1, false);
		list->Select(3, true);
		EXPECT_EQ(Y_BAD_VALUE, list->Invoke(nullptr)) << "a selection, no message";
		list->SetInvocationMessage(new YMessage('inv '));
		EXPECT_EQ('inv ', list->InvocationCommand());
		EXPECT_EQ(Y_OK, list->Invoke(nullptr));
		YMessage other('oth ');
		// A message given by the caller is sent in place of the stored one and still reaches the
		// target with the selected indices. It is a local of this block, yet the window may pick
		// up what was sent after the block has ended.
		EXPECT_EQ(Y_OK, list->Invoke(&other));
	});
	YMessage got;
	ASSERT_TRUE(fWindow->WaitFor('inv ', &got)) << "the window is the default target";
	EXPECT_EQ((Ints{1, 3}), IndicesOf(got));
	ASSERT_TRUE(fWindow->WaitFor('oth ', &got));
	EXPECT_EQ((Ints{1, 3}), IndicesOf(got));
}

TEST_F(ListBookkeeping, SetFontMeasuresEveryItemAgain)
{
	YListView list(YRect(0, 0, 99, 99), "list");
	YStringItem *item = new YStringItem("abcd");
	// An item in no list has not been measured, and -1 marks that for both sizes.
	EXPECT_EQ(-1, item->Width());
	EXPECT_EQ(-1, item->Height());
	list.SetFontSize(12);
	ASSERT_TRUE(list.AddItem(item));
	EXPECT_EQ(12, item->Height());
	// The recording font gives each character half the font size: four characters at 12 make 4 * 6
	// = 24, and at 20 they make 4 * 10 = 40.
	EXPECT_EQ(24, item->Width());
	list.SetFontSize(20);
	EXPECT_EQ(20, item->Height());
	EXPECT_EQ(40, item->Width());
	// A null font must leave the measured sizes as they are.
	list.SetFont((const YFont *)nullptr);
	EXPECT_EQ(20, item->Height());
}

TEST_F(ListBookkeeping, ARefusedAllocationLeavesTheListAsItWas)
{
	CountingList list(YRect(0, 0, 99, 99), "list", Y_MULTIPLE_SELECTION_LIST);
	for (int i = 0; i < 4; i++)
		list.AddItem(new YStringItem(std::to_string(i).c_str()));
	list.Select(2, false);
	list.SetPosition(3);
	list.fChanges = 0;
	YStringItem *item = new YStringItem("refused");
	{
		// The item was created before this object, so the failure strikes inside AddItem. The
		// block ends the failing state, which lets the same call succeed further down.
		YolAllocFailure failing(1, 4);
		EXPECT_FALSE(list.AddItem(item, 0));
	}
	EXPECT_FALSE(list.HasItem(item));
	EXPECT_EQ(4, list.CountItems());
	EXPECT_EQ((Ints{2}), SelectedOf(&list));
	EXPECT_EQ(3, list.Position());
	EXPECT_EQ(0, list.fChanges);
	// The refused item still belongs to the test and can be added again. This insert at 0 moves
	// the selected index from 2 to 3, as the failed one must not have done.
	EXPECT_TRUE(list.AddItem(item, 0));
	EXPECT_EQ((Ints{3}), SelectedOf(&list));
}

TEST_F(ListBookkeeping, DetachingLetsTheWindowGoAsTarget)
{
	YListView *list = new YListView(YRect(0, 0, 99, 99), "list");
	Add(list);
	Locked([&] {
		EXPECT_EQ(static_cast<YHandler *>(fWindow), list->Target());
		// After this the window no longer holds the list, so the test deletes it itself.
		list->RemoveSelf();
		EXPECT_EQ(nullptr, list->Target());
	});
	delete list;
	// A target of its own stays.
	control_test::KeeperHandler handler;
	YListView *own = new YListView(YRect(0, 0, 99, 99), "own");
	Locked([&] {
		fWindow->AddHandler(&handler);
		own->SetTarget(&handler);
		fWindow->AddChild(own);
		EXPECT_EQ(static_cast<YHandler *>(&handler), own->Target());
		own->RemoveSelf();
		EXPECT_EQ(static_cast<YHandler *>(&handler), own->Target());
		// The handler lives on the stack, so it has to leave the window before the test returns.
		fWindow->RemoveHandler(&handler);
	});
	delete own;
}

TEST_F(ListBookkeeping, DeletingAHeldItemRemovesItAndItsSelection)
{
	YListView list(YRect(0, 0, 99, 99), "list");
	YStringItem *held = new YStringItem("held");
	list.AddItem(new YStringItem("first"));
	list.AddItem(held);
	list.Select(1, false);
	// The item leaves its list while being deleted, and the selection it carried goes with it. The
	// remaining item is at index 0 and was never selected.
	delete held;
	EXPECT_EQ(1, list.CountItems());
	EXPECT_EQ(-1, list.CurrentSelection(0));
	EXPECT_FALSE(held == list.ItemAt(0));
}

// ---- the mouse and the keys on the recording engine

class ListInput : public control_test::QueuedControls {
protected:
	// Ten rows of 13 (font size 13) in a list at (10, 10) of the window.
	YListView *MakeList(y_list_view_type type)
	{
		// The list is taller than its rows. Row i starts at window y 11 + 14 * i, so row 9 ends at
		// 150 while the frame goes on to 209, which leaves room for clicks below the rows.
		YListView *list = new YListView(YRect(10, 10, 109, 209), "list", type);
		list->SetFontSize(13);
		for (int i = 0; i < 10; i++)
			list->AddItem(new YStringItem(std::to_string(i).c_str()));
		list->SetSelectionMessage(new YMessage('sel '));
		list->SetInvocationMessage(new YMessage('inv '));
		Add(list);
		return list;
	}
	// The middle of row i in window coordinates.
	static YPoint Row(int32 i) { return YPoint(40, 10 + 8 + 14 * (float)i); }
};

TEST_F(ListInput, ASingleSelectionListReplacesItsSelectionAndSendsTheNewIndexOnly)
{
	YListView *list = MakeList(Y_SINGLE_SELECTION_LIST);
	QClick(Row(2));
	QClick(Row(4));
	std::vector<YMessage> sent = fWindow->Messages('sel ');
	ASSERT_EQ(2u, sent.size());
	EXPECT_EQ((Ints{2}), IndicesOf(sent[0]));
	EXPECT_EQ((Ints{4}), IndicesOf(sent[1]));
	Locked([&] {
		EXPECT_EQ((Ints{4}), SelectedOf(list));
		EXPECT_EQ(4, list->Position());
		EXPECT_TRUE(list->IsFocus()) << "a navigable list takes the focus on a press";
	});
	// Row 2 was redrawn unselected: the document highlight is gone from it.
	EXPECT_FALSE(SameColor(y_ui_color(Y_DOCUMENT_HIGHLIGHT_COLOR), Pixel(60, (int32)Row(2).y)));
	EXPECT_TRUE(SameColor(y_ui_color(Y_DOCUMENT_HIGHLIGHT_COLOR), Pixel(60, (int32)Row(4).y)));
}

TEST_F(ListInput, AMultipleSelectionListAddsOnClickAndAClickOnASelectedItemOnlyDeselects)
{
	YListView *list = MakeList(Y_MULTIPLE_SELECTION_LIST);
	QClick(Row(1));
	QClick(Row(3));
	std::vector<YMessage> sent = fWindow->Messages('sel ');
	ASSERT_EQ(2u, sent.size());
	EXPECT_EQ((Ints{1}), IndicesOf(sent[0]));
	EXPECT_EQ((Ints{1, 3}), IndicesOf(sent[1]));
	// This click takes item 1 out of the selection without a selection message, so the count stays
	// at 2.
	QClick(Row(1));
	EXPECT_EQ(2, fWindow->Count('sel '));
	Locked([&] { EXPECT_EQ((Ints{3}), SelectedOf(list)); });
	// The modifiers change nothing: no range selection.
	YMessage shifted = event_test::Mouse(Y_MOUSE_DOWN, Row(6), control_test::kWindowLeftTop);
	shifted.AddInt32(Y_GUI_FIELD_MODIFIERS, Y_SHIFT_KEY);
	// Press and release are posted apart because the press has to carry the modifier field. With 3
	// already selected, a range selection would also have taken 4 and 5.
	Post(shifted);
	QRelease(Row(6));
	Locked([&] { EXPECT_EQ((Ints{3, 6}), SelectedOf(list)); });
}

TEST_F(ListInput, ADoubleClickInvokesAndKeepsTheSelection)
{
	YListView *list = MakeList(Y_MULTIPLE_SELECTION_LIST);
	QClick(Row(1));
	QClick(Row(3));
	// Row 3 is already selected, and a single press there would deselect it. The press with two
	// clicks must invoke instead, with both selected indices in the message.
	Post(PressWithClicks(Row(3), 2));
	QRelease(Row(3));
	YMessage invoked;
	ASSERT_TRUE(fWindow->WaitFor('inv ', &invoked));
	EXPECT_EQ((Ints{1, 3}), IndicesOf(invoked));
	Locked([&] { EXPECT_EQ((Ints{1, 3}), SelectedOf(list)); });
	// Three clicks, another button, or a disabled list: nothing.
	Post(PressWithClicks(Row(5), 3));
	QPress(Row(5), Y_SECONDARY_MOUSE_BUTTON);
	Locked([&] { list->SetEnabled(false); });
	QClick(Row(5));
	Locked([&] { EXPECT_EQ((Ints{1, 3}), SelectedOf(list)); });
	EXPECT_EQ(1, fWindow->Count('inv '));
}

TEST_F(ListInput, ClicksOnADisabledItemOrBelowTheRowsChangeNothing)
{
	YListView *list = MakeList(Y_SINGLE_SELECTION_LIST);
	Locked([&] { list->ItemAt(2)->SetEnabled(false); });
	QClick(Row(2));
	// Window y 200 is still inside the list, whose frame ends at 209, but below row 9.
	QClick(YPoint(40, 200));
	Locked([&] {
		EXPECT_EQ(Ints{}, SelectedOf(list));
		EXPECT_EQ(-1, list->Position());
	});
	EXPECT_EQ(0, fWindow->Count('sel '));
}

TEST_F(ListInput, TheKeysMoveTheCursorSelectInvokeAndClear)
{
	YListView *list = MakeList(Y_MULTIPLE_SELECTION_LIST);
	Locked([&] { list->MakeFocus(true); });
	QKeyDown("\x1f");	// Down from no position
	Locked([&] {
		EXPECT_EQ(0, list->Position());
		EXPECT_EQ(Ints{}, SelectedOf(list));
	});
	QKeyDown(" ");
	Locked([&] { EXPECT_EQ((Ints{0}), SelectedOf(list)); });
	QKeyDown("\x04");	// End
	Locked([&] { EXPECT_EQ(9, list->Position()); });
	QKeyDown("\x1f");	// Down at the end: nothing
	// Space selects the item under the cursor. The cursor stayed on 9 after Down, so the 9 in the
	// invoked message below proves that it neither moved on nor wrapped round to 0.
	QKeyDown(" ");
	QKeyDown("\x1e");	// Up
	Locked([&] { EXPECT_EQ(8, list->Position()); });
	QKeyDown("\x01");	// Home
	Locked([&] { EXPECT_EQ(0, list->Position()); });
	QKeyDown("\n");
	YMessage invoked;
	ASSERT_TRUE(fWindow->WaitFor('inv ', &invoked));
	EXPECT_EQ((Ints{0, 9}), IndicesOf(invoked));
	// The first Esc gives up the cursor and keeps the selection. It takes a second one, with no
	// cursor left, to clear the selection.
	QKeyDown("\x1b");
	Locked([&] {
		EXPECT_EQ(-1, list->Position());
		EXPECT_EQ((Ints{0, 9}), SelectedOf(list));
	});
	QKeyDown("\x1b");
	Locked([&] { EXPECT_EQ(Ints{}, SelectedOf(list)); });
	// Space without a position does nothing; a list without the focus takes no key.
	QKeyDown(" ");
	Locked([&] {
		EXPECT_EQ(Ints{}, SelectedOf(list));
		list->MakeFocus(false);
	});
	QKeyDown("\x1f");
	Locked([&] { EXPECT_EQ(-1, list->Position()); });
}

TEST_F(ListInput, TheFocusAndCursorFramesShowOnlyInAnActiveWindow)
{
	YListView *list = MakeList(Y_SINGLE_SELECTION_LIST);
	Locked([&] {
		list->Select(1, false);
		list->ItemAt(2)->SetEnabled(false);
		list->ItemAt(3)->SetEnabled(false);
		// The extending call on a disabled item leaves row 1 highlighted, as the probe at (100,
		// 30) checks.
		list->Select(3, true);
		list->SetPosition(1);
		list->MakeFocus(true);
		list->Invalidate();
	});
	ASSERT_TRUE(WaitIdle());
	const y_rgb_color focus = y_ui_color(Y_FOCUS_INDICATOR_COLOR);
	const y_rgb_color black = {0, 0, 0, 255};
	// Focus frame on the bounds, cursor frame on row 1 (window y 25 .. 38).
	EXPECT_TRUE(SameColor(focus, Pixel(10, 10)));
	EXPECT_TRUE(SameColor(focus, Pixel(109, 209)));
	EXPECT_TRUE(SameColor(black, Pixel(11, 25)));
	EXPECT_TRUE(SameColor(black, Pixel(108, 38)));
	EXPECT_TRUE(SameColor(y_ui_color(Y_DOCUMENT_HIGHLIGHT_COLOR), Pixel(100, 30)));
	EXPECT_TRUE(MatchesGolden(YRect(0, 0, 119, 79), "list-focus-active"));

	Locked([&] { fWindow->Activate(false); });
	ASSERT_TRUE(WaitIdle());
	// Invalidated under a lock of its own, once the window has settled after losing activation, so
	// the rows are drawn in the inactive state.
	Locked([&] { list->Invalidate(); });
	ASSERT_TRUE(WaitIdle());
	EXPECT_FALSE(SameColor(focus, Pixel(10, 10)));
	EXPECT_FALSE(SameColor(black, Pixel(11, 25)));
	EXPECT_TRUE(MatchesGolden(YRect(0, 0, 119, 79), "list-focus-inactive"));
}

TEST_F(ListInput, StringItemsSelectedDisabledAndBoth)
{
	YListView *list = MakeList(Y_MULTIPLE_SELECTION_LIST);
	Locked([&] {
		list->Select(1, true);
		list->ItemAt(2)->SetEnabled(false);
		list->Select(3, true);
		list->ItemAt(3)->SetEnabled(false);
		list->Invalidate();
	});
	ASSERT_TRUE(WaitIdle());
	const y_rgb_color view = list->ViewColor();
	const y_rgb_color highlight = y_ui_color(Y_DOCUMENT_HIGHLIGHT_COLOR);
	// Rows: 1 at 25..38, 2 at 39..52, 3 at 53..66 (window coordinates), probed right of the text.
	EXPECT_TRUE(SameColor(highlight, Pixel(100, 25)));
	EXPECT_TRUE(SameColor(highlight, Pixel(100, 38)));
	// The disabled row takes the view colour faded against itself, the disabled and selected one
	// the highlight faded against the view colour. Row 4, probed at y 70, keeps the plain view
	// colour, so the state does not spill into the next row.
	EXPECT_TRUE(SameColor(view.disable_copy(view), Pixel(100, 45)));
	EXPECT_TRUE(SameColor(highlight.disable_copy(view), Pixel(100, 53)));
	EXPECT_TRUE(SameColor(highlight.disable_copy(view), Pixel(100, 66)));
	EXPECT_TRUE(SameColor(view, Pixel(100, 70)));
	EXPECT_TRUE(MatchesGolden(YRect(10, 10, 109, 80), "list-string-items"));
}

// Left and Right scroll by the horizontal bar's large step from the scroll offset, and keep the
// vertical offset.
TEST_F(ListInput, LeftAndRightScrollByTheLargeStepAndKeepTheVerticalOffset)
{
	// Much wider and taller than the scroll view that will hold it, so there is room to scroll
	// both ways.
	YListView *list = new YListView(YRect(0, 0, 399, 299), "wide");
	list->SetFontSize(13);
	for (int i = 0; i < 20; i++)
		list->AddItem(new YStringItem(std::to_string(i).c_str()));
	YScrollView *scroll = new YScrollView(YRect(0, 0, 149, 99), "scroll", nullptr, Y_FOLLOW_NONE,
		0, true, true);
	Add(scroll);
	Locked([&] {
		ASSERT_EQ(Y_OK, scroll->SetTarget(list));
		list->MakeFocus(true);
		list->ScrollTo(0, -20);
	});
	float large = 0;
	Locked([&] { scroll->ScrollBar(Y_HORIZONTAL)->GetSteps(nullptr, &large); });
	ASSERT_GT(large, 0);
	QKeyDown("\x1d");
	QKeyDown("\x1d");
	Locked([&] {
		// The list's origin as seen by its parent, less the frame's corner, is the scroll offset.
		// It turns negative as the content moves left or up.
		const YPoint offset = list->ConvertToParent(YPoint(0, 0)) - list->Frame().LeftTop();
		EXPECT_EQ(YPoint(-2 * large, -20), offset);
	});
	QKeyDown("\x1c");
	Locked([&] {
		const YPoint offset = list->ConvertToParent(YPoint(0, 0)) - list->Frame().LeftTop();
		EXPECT_EQ(YPoint(-large, -20), offset);
	});
	// Never past either end.
	for (int i = 0; i < 40; i++)
		QKeyDown("\x1d");
	Locked([&] {
		const YPoint offset = list->ConvertToParent(YPoint(0, 0)) - list->Frame().LeftTop();
		// The furthest offset is the visible width less the full width, a negative number at which
		// the right edges meet. Forty large steps would go past it without a limit.
		EXPECT_EQ(list->VisibleBounds().Width() - list->Frame().Width(), offset.x);
	});
	Locked([&] {
		list->Select(12, false);
		list->ScrollToSelection();
		const YPoint offset = list->ConvertToParent(YPoint(0, 0)) - list->Frame().LeftTop();
		// Row 12 starts at 1 + 14 * 12 = 169, so the offset becomes -169. The list is tall enough
		// for the row to reach the top of the view.
		EXPECT_EQ(-list->ItemFrame(12).top, offset.y);
	});
}

// ---- end to end on the virtual screen

class ListOnScreen : public ScreenControls {};

TEST_F(ListOnScreen, FiftyItemsInAScrollViewByMouseAndKeys)
{
	// The recorder runs as a looper of its own, so the messages go to a target other than the
	// window.
	control_test::KeeperLooper *recorder = new control_test::KeeperLooper("recorder");
	recorder->Run();
	YListView *list = new YListView(YRect(0, 0, 183, 699), "list", Y_MULTIPLE_SELECTION_LIST,
		Y_FOLLOW_NONE);
	for (int i = 0; i < 50; i++)
		list->AddItem(new YStringItem(("item " + std::to_string(i)).c_str()));
	// As tall as its rows and the bottom inset.
	list->ResizeTo(183, list->ItemFrame(49).bottom + 1);
	list->SetSelectionMessage(new YMessage('sel '));
	list->SetInvocationMessage(new YMessage('inv '));
	list->SetTarget(recorder);
	YScrollView *scroll = new YScrollView(YRect(10, 10, 209, 209), "scroll", nullptr);
	Add(scroll);
	YRect row1, row3, last;
	Locked([&] {
		ASSERT_EQ(Y_OK, scroll->SetTarget(list));
		row1 = list->ItemFrame(1);
		row3 = list->ItemFrame(3);
		last = list->ItemFrame(49);
	});
	ASSERT_TRUE(WaitIdle());
	// Turns a row frame in list coordinates into a window point, the scroll view being at (10,
	// 10). It holds only while the list is not scrolled, so the clicks come before the End key.
	auto middle = [](YRect r) { return YPoint(10 + 50, 10 + (r.top + r.bottom) / 2); };
	Click(middle(row1));
	// Screen input arrives some time after the call. Each effect is awaited before the next input,
	// or a check could look too early.
	ASSERT_TRUE(Eventually(fWindow, [&] { return list->IsItemSelected(1); }));
	Click(middle(row3));
	ASSERT_TRUE(Eventually(fWindow, [&] { return list->IsItemSelected(3); }));
	YMessage got;
	// The last argument is an index, so 1 waits for the second message. The first has then arrived
	// as well.
	ASSERT_TRUE(recorder->WaitFor('sel ', &got, 1));
	std::vector<YMessage> sent = recorder->Messages('sel ');
	ASSERT_EQ(2u, sent.size());
	EXPECT_EQ((Ints{1}), IndicesOf(sent[0]));
	EXPECT_EQ((Ints{1, 3}), IndicesOf(sent[1]));
	Click(middle(row1));
	ASSERT_TRUE(Eventually(fWindow, [&] { return !list->IsItemSelected(1); }));
	Locked([&] {
		EXPECT_EQ((Ints{3}), SelectedOf(list));
		EXPECT_TRUE(list->IsFocus());
	});
	KeyDown(control_test::kEnterKey);
	ASSERT_TRUE(recorder->WaitFor('inv ', &got));
	EXPECT_EQ((Ints{3}), IndicesOf(got));
	// Counted after the invocation has arrived. A selection message from the deselecting click
	// would have been sent before it and would be in the count.
	EXPECT_EQ(2, recorder->Count('sel '));

	// End: the last row comes to the bottom of the scroll view.
	KeyDown(0x35);
	ASSERT_TRUE(Eventually(fWindow, [&] { return list->Position() == 49; }));
	// The position changes before the drawing is finished, so the picture is compared only once
	// the window is idle.
	ASSERT_TRUE(WaitIdle());
	Locked([&] {
		EXPECT_EQ(49, list->Position());
		EXPECT_EQ(last.bottom, list->VisibleBounds().bottom);
	});
	EXPECT_TRUE(MatchesGolden(YRect(10, 10, 209, 209), "list-scrolled-to-end"));
	KeyDown(0x20);	// Home
	ASSERT_TRUE(Eventually(fWindow, [&] { return list->Position() == 0; }));
	Locked([&] {
		EXPECT_EQ(0, list->Position());
		EXPECT_EQ(list->ItemFrame(0).top, list->VisibleBounds().top) << "row 0 at the top";
	});

	// Esc clears the cursor, a second Esc the selection; Down from no position then Space.
	KeyDown(0x01);
	ASSERT_TRUE(Eventually(fWindow, [&] { return list->Position() == -1; }));
	KeyDown(0x01);
	ASSERT_TRUE(Eventually(fWindow, [&] { return list->CurrentSelection(0) == -1; }));
	Locked([&] {
		EXPECT_EQ(-1, list->Position());
		EXPECT_EQ(Ints{}, SelectedOf(list));
	});
	KeyDown(0x62);
	ASSERT_TRUE(Eventually(fWindow, [&] { return list->Position() == 0; }));
	Locked([&] {
		EXPECT_EQ(0, list->Position());
		EXPECT_EQ(Ints{}, SelectedOf(list));
	});
	KeyDown(control_test::kSpaceKey);
	EXPECT_TRUE(Eventually(fWindow, [&] { return list->IsItemSelected(0); }));
	// Index 2 is the third selection message since the start. It names item 0 alone, because Esc
	// had cleared the earlier selection.
	ASSERT_TRUE(recorder->WaitFor('sel ', &got, 2));
	EXPECT_EQ((Ints{0}), IndicesOf(got));
	messaging_test::QuitLooper(recorder);
}

}	// namespace
}	// namespace list_test
