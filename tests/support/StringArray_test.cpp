/*
 * Exercises YStringArray, a list of strings that each carry a data pointer, by building, adding,
 * searching, removing, moving, sorting and copying. Many checks flatten the array with Texts and
 * compare the complete list, while Tag turns small integers into pointers so that a lost or
 * misplaced data pointer shows up as a wrong number. Two tests make a chosen allocation fail
 * through yol_alloc_fail and reset it before their expectations run. The last one sorts from four
 * threads at once, each on arrays of its own.
 */
#include <yolxx/support/StringArray.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/Alloc.h"

namespace {

// A string without a buffer becomes "" here, so lists compared through this helper cannot tell a
// null text from an empty one.
std::vector<std::string> Texts(const YStringArray &array)
{
	std::vector<std::string> texts;
	for (int i = 0; i < array.CountItems(); i++) {
		const char *text = array.ItemAt(i)->String();
		texts.push_back(text != nullptr ? text : "");
	}
	return texts;
}

// The pointer is only compared, never followed. Tag(0) is the null pointer, so an item tagged 0
// looks like one without data.
void *Tag(intptr_t n)
{
	return reinterpret_cast<void *>(n);
}

int Ascending(const YString *a, const YString *b)
{
	return a->Compare(*b);
}

// Swapping the operands reverses the order without negating the result, which would overflow for
// INT_MIN.
int Descending(const YString *a, const YString *b)
{
	return b->Compare(*a);
}

using Strings = std::vector<std::string>;

}	// namespace

TEST(StringArray, BuiltFromNullTerminatedTexts)
{
	const char *texts[] = {"a", "b", "c", nullptr};
	const YStringArray array(texts);
	EXPECT_EQ(Texts(array), (Strings{"a", "b", "c"}));
	// Starting from a non-null value proves that the successful lookup writes null for an item
	// without data. The failed lookup at index 3 must instead leave the value as it was.
	void *data = Tag(1);
	EXPECT_NE(array.ItemAt(2, &data), nullptr);
	EXPECT_EQ(data, nullptr);
	data = Tag(1);
	EXPECT_EQ(array.ItemAt(3, &data), nullptr);
	EXPECT_EQ(data, Tag(1));
	EXPECT_EQ(array.ItemAt(-1), nullptr);
	EXPECT_STREQ(array.FirstItem()->String(), "a");
	EXPECT_STREQ(array.LastItem()->String(), "c");

	const YStringArray empty((const char **)nullptr);
	EXPECT_TRUE(empty.IsEmpty());
	EXPECT_EQ(empty.FirstItem(), nullptr);
	EXPECT_EQ(empty.LastItem(), nullptr);
}

TEST(StringArray, AddingKeepsDataPointers)
{
	// The insertions are out of order on purpose: one, then one three, then one two three, then
	// zero in front, then the null text at the end. Each tag equals the final index, so the loop
	// below can expect Tag(i). With five items, index 6 is refused.
	YStringArray array("one", Tag(1));
	EXPECT_TRUE(array.AddItem(YString("three"), Tag(3)));
	EXPECT_TRUE(array.AddItem("two", 1, Tag(2)));
	EXPECT_TRUE(array.AddItem(YString("zero"), 0, Tag(0)));
	EXPECT_TRUE(array.AddItem((const char *)nullptr, Tag(4)));
	EXPECT_FALSE(array.AddItem("x", 6, nullptr));
	EXPECT_FALSE(array.AddItem("x", -1, nullptr));
	EXPECT_EQ(Texts(array), (Strings{"zero", "one", "two", "three", ""}));
	for (int i = 0; i < array.CountItems(); i++) {
		void *data = nullptr;
		array.ItemAt(i, &data);
		EXPECT_EQ(data, Tag(i));
	}
	array += "a";
	array += YString("b");
	const char *more[] = {"c", "d", nullptr};
	array += more;
	array += (const char **)nullptr;
	// Five items, two single texts and two from the list make nine; the null list adds nothing.
	EXPECT_EQ(array.CountItems(), 9);
	EXPECT_STREQ(array.LastItem()->String(), "d");
}

TEST(StringArray, FindStringForms)
{
	const char *texts[] = {"abc", "xbx", "", "ABC", nullptr};
	const YStringArray array(texts);
	// Without exact, a pattern may sit anywhere in an item, so "b" matches "abc" at 0 and,
	// searched backward from 1, "xbx" at 1. A null or empty pattern finds the empty item at 2 and
	// does not count as part of the others. A start of 4, the item count, or of -1 finds nothing.
	const struct {
		const char *text;
		int start;
		bool exact;
		bool backward;
		int found;
		int ifound;
	} cases[] = {
		{"b", 0, false, false, 0, 0},
		{"b", 1, false, true, 1, 1},
		{"b", 0, true, false, -1, -1},
		{"abc", 1, true, false, -1, 3},
		{"ABC", 0, true, false, 3, 0},
		{"B", 0, false, false, 3, 0},
		{"abc", 3, true, true, 0, 3},
		{nullptr, 0, true, false, 2, 2},
		{"", 3, false, true, 2, 2},
		{"abc", 4, true, false, -1, -1},
		{"abc", -1, true, false, -1, -1},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(std::string(c.text ? c.text : "NULL") + " from " + std::to_string(c.start));
		EXPECT_EQ(array.FindString(c.text, c.start, c.exact, c.backward), c.found);
		EXPECT_EQ(array.IFindString(c.text, c.start, c.exact, c.backward), c.ifound);
		EXPECT_EQ(array.FindString(YString(c.text), c.start, c.exact, c.backward), c.found);
		EXPECT_EQ(array.IFindString(YString(c.text), c.start, c.exact, c.backward), c.ifound);
	}
}

TEST(StringArray, RemovingRuns)
{
	const char *texts[] = {"a", "b", "c", "d", nullptr};
	YStringArray array(texts);
	EXPECT_FALSE(array.RemoveItems(4, 1));
	EXPECT_FALSE(array.RemoveItems(-1, 1));
	// Removing zero items from a valid index succeeds, whereas index 4, equal to the count, was
	// refused above.
	EXPECT_TRUE(array.RemoveItems(1, 0));
	EXPECT_EQ(array.CountItems(), 4);
	EXPECT_TRUE(array.RemoveItems(1, 2));
	EXPECT_EQ(Texts(array), (Strings{"a", "d"}));
	array = texts;
	// A negative count removes everything from the index on. A count that is too large, such as
	// 100 with two items left, is cut to what is there.
	EXPECT_TRUE(array.RemoveItems(1, -1));
	EXPECT_EQ(Texts(array), Strings{"a"});
	array = texts;
	EXPECT_TRUE(array.RemoveItems(2, 100));
	EXPECT_EQ(Texts(array), (Strings{"a", "b"}));
	EXPECT_TRUE(array.RemoveItem(0));
	EXPECT_FALSE(array.RemoveItem(1));
	EXPECT_EQ(Texts(array), Strings{"b"});
	array.MakeEmpty();
	EXPECT_TRUE(array.IsEmpty());
}

TEST(StringArray, AddArrayRules)
{
	const char *texts[] = {"x", "y", nullptr};
	YStringArray other(texts);
	other.ReplaceItem(1, "y", Tag(7));
	YStringArray array;
	EXPECT_FALSE(array.AddArray(other, 0));	// nothing to insert into
	EXPECT_TRUE(array.AddArray(other));
	EXPECT_FALSE(array.AddArray(YStringArray()));
	EXPECT_FALSE(array.AddArray(other, 2));	// not below the count
	EXPECT_FALSE(array.AddArray(other, -1));
	// Inserting x y at 1 into x y gives x x y y, so index 2 holds the inserted "y" and must carry
	// its tag 7.
	EXPECT_TRUE(array.AddArray(other, 1));
	EXPECT_EQ(Texts(array), (Strings{"x", "x", "y", "y"}));
	void *data = nullptr;
	array.ItemAt(2, &data);
	EXPECT_EQ(data, Tag(7));
	EXPECT_NE(array.ItemAt(0), other.ItemAt(0));	// copies, not shared strings

	EXPECT_TRUE(array.AddArray(array));	// into itself: doubles
	EXPECT_EQ(array.CountItems(), 8);
	array += other;
	EXPECT_EQ(array.CountItems(), 10);
}

TEST(StringArray, AddArrayIsAllOrNothing)
{
	const char *texts[] = {"alpha", "beta", "gamma", nullptr};
	const YStringArray other(texts);
	const char *start[] = {"one", "two", nullptr};
	// Each round fails an allocation further into the call. Success and failure are both accepted,
	// but a list with only some of the new items is not.
	for (int nth = 1; nth <= 20; nth++) {
		for (int index : {-1, 1}) {
			YStringArray array(start);
			yol_alloc_fail(nth);
			const bool added = index < 0 ? array.AddArray(other) : array.AddArray(other, index);
			// The reset comes before the expected lists are built, so that a pending failure
			// cannot hit the test's own allocations.
			yol_alloc_fail_reset();
			const Strings expected = !added ? Strings{"one", "two"}
				: index < 0 ? Strings{"one", "two", "alpha", "beta", "gamma"}
				: Strings{"one", "alpha", "beta", "gamma", "two"};
			EXPECT_EQ(Texts(array), expected) << "failing allocation " << nth << " index " << index;
		}
	}
}

TEST(StringArray, AddItemFailsCleanlyWhenMemoryRunsOut)
{
	YStringArray array("keep", nullptr);
	for (int nth = 1; nth <= 4; nth++) {
		yol_alloc_fail(nth);
		const bool added = array.AddItem("new text", nullptr);
		yol_alloc_fail_reset();
		EXPECT_EQ(array.CountItems(), added ? 2 : 1) << "failing allocation " << nth;
		if (added) {
			EXPECT_STREQ(array.LastItem()->String(), "new text");
		}
		// Cuts the array back to "keep" for the next round. After a failed add, index 1 equals the
		// count and the call changes nothing.
		array.RemoveItems(1, -1);
	}
}

TEST(StringArray, AssignmentAndCopies)
{
	const char *texts[] = {"a", "b", nullptr};
	YStringArray array(texts);
	YStringArray &self = array;
	// An assignment that emptied the target before reading the source would lose both items here.
	array = self;	// keeps its items
	EXPECT_EQ(Texts(array), (Strings{"a", "b"}));

	const YStringArray copy(array);
	EXPECT_EQ(Texts(copy), (Strings{"a", "b"}));
	array.ReplaceItem(0, "changed", nullptr);
	EXPECT_EQ(Texts(copy), (Strings{"a", "b"}));

	// Texts that point into the array's own strings.
	const char *own[] = {array.ItemAt(1)->String(), array.ItemAt(0)->String(), nullptr};
	// The array holds "changed", "b" and the list names them in reverse. Freeing or overwriting
	// the old strings before both texts are copied would leave own pointing at lost text.
	array = own;
	EXPECT_EQ(Texts(array), (Strings{"b", "changed"}));

	array = YStringArray();
	EXPECT_TRUE(array.IsEmpty());
}

TEST(StringArray, ReplaceMoveSwap)
{
	const char *texts[] = {"p", "q", "r", "s", nullptr};
	YStringArray array(texts);
	EXPECT_TRUE(array.ReplaceItem(0, YString("P"), Tag(9)));
	EXPECT_FALSE(array.ReplaceItem(4, "x", nullptr));
	EXPECT_TRUE(array.ReplaceItem(3, (const char *)nullptr, nullptr));
	EXPECT_TRUE(array.MoveItem(0, 3));
	EXPECT_EQ(Texts(array), (Strings{"q", "r", "", "P"}));
	void *data = nullptr;
	array.ItemAt(3, &data);
	EXPECT_EQ(data, Tag(9));
	EXPECT_TRUE(array.SwapItems(0, 1));
	EXPECT_EQ(Texts(array), (Strings{"r", "q", "", "P"}));
	// Equal indices succeed without a range check, even though 7 is outside the four items;
	// differing indices are checked.
	EXPECT_TRUE(array.MoveItem(7, 7));
	EXPECT_TRUE(array.SwapItems(7, 7));
	EXPECT_FALSE(array.MoveItem(0, 7));
	EXPECT_FALSE(array.SwapItems(0, 7));
}

TEST(StringArray, SortKeepsDataAttached)
{
	YStringArray array;
	const char *texts[] = {"pear", "apple", "fig", "banana"};
	for (int i = 0; i < 4; i++)
		array.AddItem(texts[i], Tag(i));
	array.SortItems(Ascending);
	EXPECT_EQ(Texts(array), (Strings{"apple", "banana", "fig", "pear"}));
	// These are the positions before sorting: apple was 1, banana 3, fig 2 and pear 0.
	const intptr_t tags[] = {1, 3, 2, 0};
	for (int i = 0; i < 4; i++) {
		void *data = nullptr;
		array.ItemAt(i, &data);
		EXPECT_EQ(data, Tag(tags[i]));
	}
	array.SortItems(nullptr);
	EXPECT_EQ(array.CountItems(), 4);
}

TEST(StringArray, SortsInSeveralThreadsAtOnce)
{
	// Each thread sorts its own arrays with its own order; a comparison kept in a static would
	// hand one thread the other's order.
	auto sorter = [](bool ascending, bool *ok) {
		for (int round = 0; round < 200 && *ok; round++) {
			YStringArray array;
			for (int i = 0; i < 64; i++) {
				char text[8];
				// 37 is odd and so shares no factor with 64, which makes the 64 values of a round
				// distinct: round 0 starts 00, 37, 10, 47. Two digits with a leading zero make
				// text order equal number order.
				snprintf(text, sizeof(text), "%02d", (i * 37 + round) % 64);
				array.AddItem(text, nullptr);
			}
			array.SortItems(ascending ? Ascending : Descending);
			for (int i = 1; i < array.CountItems(); i++) {
				const int order = array.ItemAt(i - 1)->Compare(*array.ItemAt(i));
				if (ascending ? order > 0 : order < 0)
					*ok = false;
			}
		}
	};
	// A plain array gives each thread a bool of its own to write. The packed bits of a
	// std::vector<bool> would share storage between threads.
	bool ok[4] = {true, true, true, true};
	std::vector<std::thread> threads;
	for (int t = 0; t < 4; t++)
		threads.emplace_back(sorter, t % 2 == 0, &ok[t]);
	for (std::thread &thread : threads)
		thread.join();
	for (bool each : ok)
		EXPECT_TRUE(each);
}
