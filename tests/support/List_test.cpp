/*
 * Checks YList, an array of untyped pointers, through its public calls and two peeks at its
 * private fields. Most tests build a list with make, change it, and compare it as a whole through
 * items; expect_exact_storage then looks at the array behind it. The items are addresses inside
 * one char array and are never dereferenced, so only pointer identity and address order count. The
 * last tests make chosen allocations fail and check what the list kept.
 */
#include <yolxx/support/List.h>

#include <gtest/gtest.h>

#include <vector>

#include "support/Alloc.h"

// Looks at the storage behind a list, and fakes huge counts to reach the limits cheaply.
class YListInspector {
public:
	// Counts the slot of the closing NULL too: a list of three items gives 4.
	static int Slots(const YList &list) { return list.fAllocatedSlots; }
	// The array is not resized, so the true count must be put back before the items are read or
	// the list is destroyed.
	static void SetCount(YList &list, int count) { list.fItemCount = count; }
};

namespace {

// Being elements of one array, the addresses have a defined order, P < Q < R < S, which the sort
// test relies on.
char gItems[8];
void *const P = &gItems[0];
void *const Q = &gItems[1];
void *const R = &gItems[2];
void *const S = &gItems[3];
void *const X = &gItems[4];
void *const Y = &gItems[5];
void *const Z = &gItems[6];

YList
make(std::vector<void *> items)
{
	YList list;
	for (void *item : items)
		list.AddItem(item);
	return list;
}

// For an empty list this adds 0 to a NULL pointer, which C++ allows and which gives an empty
// range.
std::vector<void *>
items(const YList &list)
{
	return std::vector<void *>(list.Items(), list.Items() + list.CountItems());
}

// The storage invariant: exact size with the NULL slot, or no array at all when empty.
void
expect_exact_storage(const YList &list)
{
	if (list.CountItems() == 0) {
		EXPECT_EQ(list.Items(), nullptr);
		EXPECT_EQ(YListInspector::Slots(list), 0);
		return;
	}
	// Leaves only this helper when it fails, which is enough to keep the lines below from indexing
	// a NULL array.
	ASSERT_NE(list.Items(), nullptr);
	EXPECT_EQ(YListInspector::Slots(list), list.CountItems() + 1);
	EXPECT_EQ(list.Items()[list.CountItems()], nullptr);
}

}

TEST(List, StorageIsExactWithOneNullSlotAndNoArrayWhenEmpty)
{
	YList list(0);
	expect_exact_storage(list);
	list.AddItem(P);
	list.AddItem(Q);
	list.AddItem(R);
	EXPECT_EQ(YListInspector::Slots(list), 4);
	expect_exact_storage(list);
	// The literal 0 picks the overload that takes an index and returns the removed pointer; the
	// overload taking a pointer returns a bool.
	EXPECT_EQ(list.RemoveItem(0), P);
	EXPECT_EQ(YListInspector::Slots(list), 3);
	expect_exact_storage(list);
	list.MakeEmpty();
	EXPECT_EQ(list.Items(), nullptr);
	expect_exact_storage(list);
}

TEST(List, CountConstructorStartsWithNullItems)
{
	YList list(3);
	EXPECT_EQ(list.CountItems(), 3);
	EXPECT_EQ(list.ItemAt(2), nullptr);
	EXPECT_EQ(list.ItemAt(3), nullptr);
	expect_exact_storage(list);

	// A negative count gives an empty list, without an array.
	YList negative(-4);
	EXPECT_TRUE(negative.IsEmpty());
	expect_exact_storage(negative);
	// Past the limit the count is refused and the list stays empty.
	YList huge(0x7fffffff);
	EXPECT_TRUE(huge.IsEmpty());
	expect_exact_storage(huge);
}

TEST(List, AddItemAtIndexAcceptsZeroToCount)
{
	// With two items, index 2 equals the count and appends; index 3 would leave a gap and is
	// refused.
	struct Case {
		int index;
		bool result;
		std::vector<void *> after;
	} cases[] = {
		{0, true, {X, P, Q}},
		{1, true, {P, X, Q}},
		{2, true, {P, Q, X}},
		{3, false, {P, Q}},
		{-1, false, {P, Q}},
	};
	for (const Case &c : cases) {
		YList list = make({P, Q});
		EXPECT_EQ(list.AddItem(X, c.index), c.result) << c.index;
		EXPECT_EQ(items(list), c.after) << c.index;
		expect_exact_storage(list);
	}
	// NULL is an ordinary item here: it is stored and counted.
	YList list;
	EXPECT_TRUE(list.AddItem(NULL));
	EXPECT_TRUE(list.AddItem(NULL, 0));
	EXPECT_EQ(list.CountItems(), 2);
}

TEST(List, AddListAppendsOrInsertsBeforeAnExistingItem)
{
	YList other = make({X, Y, Z});
	YList empty;

	YList list = make({P, Q});
	EXPECT_TRUE(list.AddList(&other, 1));
	EXPECT_EQ(items(list), (std::vector<void *>{P, X, Y, Z, Q}));
	expect_exact_storage(list);

	YList first = make({P, Q});
	EXPECT_TRUE(first.AddList(&other, 0));
	EXPECT_EQ(items(first), (std::vector<void *>{X, Y, Z, P, Q}));

	// An empty list takes another list at index 0, although that index equals its count.
	YList start;
	EXPECT_TRUE(start.AddList(&other, 0));
	EXPECT_EQ(items(start), items(other));

	YList appended = make({P});
	EXPECT_TRUE(appended.AddList(&other));
	EXPECT_EQ(items(appended), (std::vector<void *>{P, X, Y, Z}));

	struct Refusal {
		const char *what;
		bool result;
	};
	YList target = make({P, Q});
	// The calls run one after another on the same target while the array is initialised, so a
	// refusal that still changed something shows in the checks behind the loop. Index 2 is refused
	// although AddItem would take it for a list of two.
	const Refusal refusals[] = {
		{"at a non-zero count", target.AddList(&other, 2)},
		{"at a negative index", target.AddList(&other, -1)},
		{"an empty list", target.AddList(&empty)},
		{"an empty list at an index", target.AddList(&empty, 0)},
		{"NULL", target.AddList(NULL)},
		{"NULL at an index", target.AddList(NULL, 0)},
		{"at 1 into an empty list", empty.AddList(&other, 1)},
	};
	for (const Refusal &r : refusals)
		EXPECT_FALSE(r.result) << r.what;
	EXPECT_EQ(items(target), (std::vector<void *>{P, Q}));
	EXPECT_TRUE(empty.IsEmpty());
}

TEST(List, AddingAListToItselfCopiesItsItems)
{
	// The source is also the target: growing may move the array being read, and the count rises
	// while it is in use. Each original item must be added exactly once.
	YList list = make({P, Q});
	EXPECT_TRUE(list.AddList(&list));
	EXPECT_EQ(items(list), (std::vector<void *>{P, Q, P, Q}));
	expect_exact_storage(list);

	// The tail Q, R has to move behind the gap while it is still part of the source: P, then the
	// copy P, Q, R, then Q, R.
	YList inserted = make({P, Q, R});
	EXPECT_TRUE(inserted.AddList(&inserted, 1));
	EXPECT_EQ(items(inserted), (std::vector<void *>{P, P, Q, R, Q, R}));
	expect_exact_storage(inserted);
}

TEST(List, CopiesShareTheItemPointersAndSelfAssignmentKeepsThem)
{
	YList list = make({P, Q, R});
	YList copy(list);
	EXPECT_EQ(items(copy), items(list));
	// The arrays are separate, so changing one list leaves the other alone; the items are the same
	// pointers.
	EXPECT_NE(copy.Items(), list.Items());

	YList assigned = make({S});
	assigned = list;
	EXPECT_EQ(items(assigned), items(list));

	// Source and target are the same object here, so releasing the old array before copying would
	// lose the items.
	YList &alias = list;
	list = alias;
	EXPECT_EQ(items(list), (std::vector<void *>{P, Q, R}));
	expect_exact_storage(list);

	YList empty;
	assigned = empty;
	EXPECT_TRUE(assigned.IsEmpty());
	expect_exact_storage(assigned);
}

TEST(List, RemoveItemsRunsToTheEndForNegativeOrLongCounts)
{
	// A count of 0 succeeds and removes nothing, a negative one removes up to the end, and one
	// that is too long is cut. For index 3 and count 0x7fffffff the sum does not fit an int, so
	// the cut cannot rest on index + count. The index itself must name an existing item.
	struct Case {
		int index;
		int count;
		bool result;
		std::vector<void *> after;
	} cases[] = {
		{1, 0, true, {P, Q, R, S, X}},
		{1, -5, true, {P}},
		{1, 2, true, {P, S, X}},
		{3, 100, true, {P, Q, R}},
		{3, 0x7fffffff, true, {P, Q, R}},
		{0, 5, true, {}},
		{5, 1, false, {P, Q, R, S, X}},
		{-1, 1, false, {P, Q, R, S, X}},
	};
	for (const Case &c : cases) {
		YList list = make({P, Q, R, S, X});
		EXPECT_EQ(list.RemoveItems(c.index, c.count), c.result) << c.index << " " << c.count;
		EXPECT_EQ(items(list), c.after) << c.index << " " << c.count;
		expect_exact_storage(list);
	}
}

TEST(List, RemoveItemByIndexOrPointer)
{
	YList list = make({P, NULL, Q, P});
	// A bad index gives NULL, just as removing a stored NULL would; only the count tells them
	// apart.
	EXPECT_EQ(list.RemoveItem(4), nullptr);
	EXPECT_EQ(list.RemoveItem(-1), nullptr);
	EXPECT_EQ(list.CountItems(), 4);

	// A stored NULL is not found by HasItem or by removal through a pointer, yet IndexOf reports
	// its position.
	EXPECT_FALSE(list.HasItem(NULL));
	// The cast selects the pointer overload.
	EXPECT_FALSE(list.RemoveItem((void *)NULL));
	EXPECT_EQ(list.IndexOf(NULL), 1);
	EXPECT_FALSE(list.RemoveItem(R));

	// Only the first match goes: the P at the end stays and is then removed by its index.
	EXPECT_TRUE(list.RemoveItem(P));
	EXPECT_EQ(items(list), (std::vector<void *>{NULL, Q, P}));
	EXPECT_TRUE(list.HasItem(P));
	EXPECT_EQ(list.RemoveItem(2), P);
	EXPECT_EQ(items(list), (std::vector<void *>{NULL, Q}));
	expect_exact_storage(list);
}

TEST(List, MoveItemShiftsTheItemsBetween)
{
	// "to" is the index the item has after the move: from 0 to 3, P ends at index 3 and Q, R, S
	// each move down by one. Both indexes must name existing items.
	struct Case {
		int from;
		int to;
		bool result;
		std::vector<void *> after;
	} cases[] = {
		{0, 3, true, {Q, R, S, P}},
		{3, 0, true, {S, P, Q, R}},
		{1, 2, true, {P, R, Q, S}},
		{2, 2, true, {P, Q, R, S}},
		{4, 0, false, {P, Q, R, S}},
		{0, 4, false, {P, Q, R, S}},
		{-1, 0, false, {P, Q, R, S}},
	};
	for (const Case &c : cases) {
		YList list = make({P, Q, R, S});
		EXPECT_EQ(list.MoveItem(c.from, c.to), c.result) << c.from << " " << c.to;
		EXPECT_EQ(items(list), c.after) << c.from << " " << c.to;
	}
}

TEST(List, ReplaceAndSwapCheckTheirIndexes)
{
	YList list = make({P, Q, R});
	void *old = NULL;
	EXPECT_TRUE(list.ReplaceItem(1, X, &old));
	EXPECT_EQ(old, Q);
	// The place for the old item may be NULL when the caller does not want it.
	EXPECT_TRUE(list.ReplaceItem(0, Y, NULL));
	EXPECT_FALSE(list.ReplaceItem(3, Z, &old));
	EXPECT_FALSE(list.ReplaceItem(-1, Z, &old));
	// The refused calls did not write to old, which still holds the item from the first
	// replacement.
	EXPECT_EQ(old, Q);
	EXPECT_EQ(items(list), (std::vector<void *>{Y, X, R}));

	EXPECT_TRUE(list.SwapItems(0, 2));
	EXPECT_TRUE(list.SwapItems(1, 1));
	EXPECT_FALSE(list.SwapItems(0, 3));
	EXPECT_FALSE(list.SwapItems(-1, 0));
	EXPECT_EQ(items(list), (std::vector<void *>{R, X, Y}));
}

TEST(List, ReadingOutOfRangeGivesNull)
{
	YList empty;
	EXPECT_EQ(empty.FirstItem(), nullptr);
	EXPECT_EQ(empty.LastItem(), nullptr);
	EXPECT_EQ(empty.ItemAt(0), nullptr);
	EXPECT_EQ(empty.IndexOf(P), -1);
	EXPECT_TRUE(empty.IsEmpty());

	YList list = make({P, Q, R});
	EXPECT_EQ(list.FirstItem(), P);
	EXPECT_EQ(list.LastItem(), R);
	EXPECT_EQ(list.ItemAt(-1), nullptr);
	EXPECT_EQ(list.ItemAt(1), Q);
	EXPECT_EQ(list.IndexOf(R), 2);
	EXPECT_FALSE(list.IsEmpty());
}

namespace {

int gCompared;

// Gets the addresses of two array slots, not the items, so each argument is dereferenced once
// before the pointers are compared. It orders by address and counts its calls in gCompared.
int
compare_slots(const void *a, const void *b)
{
	gCompared++;
	const char *x = *(const char *const *)a;
	const char *y = *(const char *const *)b;
	return x < y ? -1 : x > y ? 1 : 0;
}

}

TEST(List, SortItemsComparesItemSlots)
{
	YList list = make({S, P, R, Q});
	gCompared = 0;
	list.SortItems(compare_slots);
	EXPECT_GT(gCompared, 0);
	EXPECT_EQ(items(list), (std::vector<void *>{P, Q, R, S}));

	// A single item needs no comparison, so the callback must not run at all.
	YList one = make({P});
	gCompared = 0;
	one.SortItems(compare_slots);
	EXPECT_EQ(gCompared, 0);
	list.SortItems(NULL);
}

namespace {

struct Visit {
	YList *list;
	std::vector<void *> seen;
	// The walk stops when this many items were seen; 0 never matches, because visit compares after
	// adding an item.
	int stopAt;
	bool removeFirst;
};

// Records the item before the optional removal, which shifts the remaining items down under the
// running walk.
bool
visit(void *item, void *data)
{
	Visit *v = (Visit *)data;
	v->seen.push_back(item);
	if (v->removeFirst)
		v->list->RemoveItem(0);
	return (int)v->seen.size() == v->stopAt;
}

int gVisits;

bool
second_stops(void *)
{
	return ++gVisits == 2;
}

}

TEST(List, DoForEachStopsAtTheFirstTrueAndRereadsTheCount)
{
	YList list = make({P, Q, R, S});
	gVisits = 0;
	list.DoForEach(second_stops);
	EXPECT_EQ(gVisits, 2);

	Visit all{&list, {}, 0, false};
	list.DoForEach(visit, &all);
	EXPECT_EQ(all.seen, (std::vector<void *>{P, Q, R, S}));

	// Removing the first item on each call: the walk sees the shrinking list, never past its end.
	Visit shrinking{&list, {}, 0, true};
	list.DoForEach(visit, &shrinking);
	// At index 0 the walk sees P and removes it, leaving Q, R, S. At index 1 it sees R and removes
	// Q, leaving R, S. Index 2 now equals the count, so it ends.
	EXPECT_EQ(shrinking.seen, (std::vector<void *>{P, R}));
	EXPECT_EQ(list.CountItems(), 2);

	// A NULL callback must be harmless in both forms.
	list.DoForEach(static_cast<bool (*)(void *)>(NULL));
	list.DoForEach(NULL, &all);
}

TEST(List, CountLimitRefusesGrowth)
{
	// At most 0x7ffffffe items fit, since the NULL slot brings the slot count to 0x7fffffff, the
	// largest int.
	YList list = make({P, Q});
	YList other = make({X});
	// Only the count is faked: every refusal must come before the array is touched.
	YListInspector::SetCount(list, 0x7ffffffe);
	EXPECT_FALSE(list.AddItem(X));
	EXPECT_FALSE(list.AddItem(X, 0));
	EXPECT_FALSE(list.AddList(&other));
	EXPECT_FALSE(list.AddList(&other, 0));
	// One below the limit: a single item would still fit, but the two items of the list do not.
	YListInspector::SetCount(list, 0x7ffffffd);
	YList two = make({X, Y});
	EXPECT_FALSE(list.AddList(&two));
	EXPECT_FALSE(list.AddList(&two, 1));
	// The array still has room for two items only, so the real count returns before anything reads
	// it.
	YListInspector::SetCount(list, 2);
	EXPECT_EQ(items(list), (std::vector<void *>{P, Q}));
}

TEST(List, FailedGrowthLeavesTheListAsItWas)
{
	YList list = make({P, Q});
	YList other = make({X, Y});
	// Kept to show below that the failed calls left the very same array in place.
	void **array = list.Items();
	{
		// Covers a run of attempts from the first on, as several calls in this block must fail. It
		// ends with the block.
		YolAllocFailure failure(1, 100);
		EXPECT_FALSE(list.AddItem(R));
		EXPECT_FALSE(list.AddItem(R, 0));
		EXPECT_FALSE(list.AddList(&other));
		EXPECT_FALSE(list.AddList(&other, 1));
		YList empty;
		EXPECT_FALSE(empty.AddItem(R));
		EXPECT_EQ(empty.Items(), nullptr);
	}
	EXPECT_EQ(list.Items(), array);
	EXPECT_EQ(items(list), (std::vector<void *>{P, Q}));
	expect_exact_storage(list);
}

TEST(List, FailedShrinkStillRemovesAndKeepsTheLargerArray)
{
	YList list = make({P, Q, R, S});
	{
		YolAllocFailure failure(1);
		EXPECT_EQ(list.RemoveItem(1), Q);
	}
	EXPECT_EQ(items(list), (std::vector<void *>{P, R, S}));
	// Still the 5 slots of four items and the NULL; both slots behind the three remaining items
	// must be NULL.
	EXPECT_EQ(YListInspector::Slots(list), 5);
	EXPECT_EQ(list.Items()[3], nullptr);
	EXPECT_EQ(list.Items()[4], nullptr);
	{
		YolAllocFailure failure(1);
		EXPECT_TRUE(list.RemoveItems(0, 2));
	}
	EXPECT_EQ(items(list), (std::vector<void *>{S}));
	for (int i = 1; i < 5; i++)
		EXPECT_EQ(list.Items()[i], nullptr) << i;

	// The list goes on working and returns to exact size at the next change.
	EXPECT_TRUE(list.AddItem(P));
	EXPECT_EQ(items(list), (std::vector<void *>{S, P}));
	expect_exact_storage(list);
	list.MakeEmpty();
	expect_exact_storage(list);
}

TEST(List, AddListAtIndexWithoutWorkingBufferKeepsTheItems)
{
	YList list = make({P, Q});
	YList other = make({X, Y, Z});
	{
		// The first attempt grows the array, the second is the working buffer.
		YolAllocFailure failure(2);
		EXPECT_FALSE(list.AddList(&other, 1));
	}
	EXPECT_EQ(items(list), (std::vector<void *>{P, Q}));
	// Two items, three to insert and the NULL slot make 6: the array had already grown when the
	// working buffer failed.
	EXPECT_EQ(YListInspector::Slots(list), 6);
	for (int i = 2; i < 6; i++)
		EXPECT_EQ(list.Items()[i], nullptr) << i;
	EXPECT_TRUE(list.AddList(&other, 1));
	EXPECT_EQ(items(list), (std::vector<void *>{P, X, Y, Z, Q}));
	expect_exact_storage(list);
}
