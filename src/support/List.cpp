/*
 * A growable array of untyped pointers; the list stores the pointers and does not free what they
 * point to. Changes in length go through Resize, which reallocates to count + 1 slots, so the slot
 * behind the last item stays NULL, while an empty list has no array. Insertions grow before they
 * shift items, removals shift before they shrink.
 */
#include <yolxx/support/List.h>

#include <stdlib.h>
#include <string.h>

#include "support/Alloc.h"

namespace {

// One below the largest int, so that count + 1 slots still fits an int.
const int kMaxItems = 0x7ffffffe;

}

YList::YList(int count)
	:
	fItems(NULL),
	fItemCount(0),
	fAllocatedSlots(0)
{
	if (count > 0)
		Resize(count);
}

YList::YList(const YList &other)
	:
	fItems(NULL),
	fItemCount(0),
	fAllocatedSlots(0)
{
	AddList(&other);
}

YList::~YList()
{
	MakeEmpty();
}

YList &
YList::operator=(const YList &other)
{
	// Emptying first would lose the items of a self-assignment.
	if (&other == this)
		return *this;
	MakeEmpty();
	AddList(&other);
	return *this;
}

// New items read as NULL until a caller writes them. A growth that fails changes nothing, and a
// shrink cannot fail, which is why the removing methods ignore the result.
bool
YList::Resize(int count)
{
	if (count <= 0) {
		yol_free(fItems);
		fItems = NULL;
		fItemCount = 0;
		fAllocatedSlots = 0;
		return true;
	}
	if (count > kMaxItems)
		return false;
	int slots = count + 1;
	// Also met when a failed shrink left a larger array: its spare slots are NULL already, so only
	// the count moves.
	if (slots == fAllocatedSlots) {
		fItemCount = count;
		return true;
	}

	void **items = (void **)yol_realloc(fItems, (size_t)slots * sizeof(void *));
	if (items == NULL) {
		if (slots > fAllocatedSlots)
			return false;
		// A failed shrink keeps the larger array; only the count goes down.
		for (int i = count; i < fAllocatedSlots; i++)
			fItems[i] = NULL;
		fItemCount = count;
		return true;
	}
	if (slots > fAllocatedSlots) {
		for (int i = fAllocatedSlots; i < slots; i++)
			items[i] = NULL;
	} else
		items[count] = NULL;
	fItems = items;
	fItemCount = count;
	fAllocatedSlots = slots;
	return true;
}

bool
YList::AddItem(void *item)
{
	if (fItemCount > kMaxItems - 1 || !Resize(fItemCount + 1))
		return false;
	fItems[fItemCount - 1] = item;
	return true;
}

bool
YList::AddItem(void *item, int index)
{
	if (index < 0 || index > fItemCount || fItemCount > kMaxItems - 1)
		return false;
	int oldCount = fItemCount;
	if (!Resize(oldCount + 1))
		return false;
	// The oldCount - index items from index on move up one; at index == oldCount there are none
	// and this is a plain append.
	memmove(fItems + index + 1, fItems + index, (size_t)(oldCount - index) * sizeof(void *));
	fItems[index] = item;
	return true;
}

bool
YList::AddList(const YList *list)
{
	if (list == NULL || list->fItemCount == 0 || list->fItemCount > kMaxItems - fItemCount)
		return false;
	int oldCount = fItemCount;
	int addCount = list->fItemCount;
	if (!Resize(oldCount + addCount))
		return false;
	// Read the source after growing: for a list added to itself it is this very array, whose
	// first oldCount items the reallocation kept.
	memcpy(fItems + oldCount, list->fItems, (size_t)addCount * sizeof(void *));
	return true;
}

bool
YList::AddList(const YList *list, int index)
{
	if (fItemCount == 0 && index == 0)
		return AddList(list);
	if (index < 0 || index >= fItemCount || list == NULL || list->fItemCount == 0
		|| list->fItemCount > kMaxItems - fItemCount)
		return false;

	int oldCount = fItemCount;
	int addCount = list->fItemCount;
	if (!Resize(oldCount + addCount))
		return false;

	// The buffer holds the new items followed by the tail they push back. Inserting x, y at index
	// 1 of a, b, c gathers x, y, b, c and writes that from index 1, giving a, x, y, b, c.
	// Gathering first keeps a list inserted into itself from overwriting items not yet read.
	size_t bufferCount = (size_t)addCount + (size_t)(oldCount - index);
	void **buffer = (void **)yol_malloc(bufferCount * sizeof(void *));
	if (buffer == NULL) {
		// The array keeps its new size; the slots behind the old items are already NULL.
		fItemCount = oldCount;
		return false;
	}
	// The other list's items are still in place (for this list itself: its first oldCount slots).
	memcpy(buffer, list->fItems, (size_t)addCount * sizeof(void *));
	memcpy(buffer + addCount, fItems + index, (size_t)(oldCount - index) * sizeof(void *));
	memcpy(fItems + index, buffer, bufferCount * sizeof(void *));
	yol_free(buffer);
	return true;
}

void *
YList::RemoveItem(int index)
{
	if (index < 0 || index >= fItemCount)
		return NULL;
	// Read before Resize, which may free the array or clear slots. A NULL result can mean a bad
	// index or a stored NULL.
	void *item = fItems[index];
	if (index < fItemCount - 1) {
		memmove(fItems + index, fItems + index + 1,
			(size_t)(fItemCount - index - 1) * sizeof(void *));
	}
	Resize(fItemCount - 1);
	return item;
}

bool
YList::RemoveItem(void *item)
{
	if (item == NULL)
		return false;
	int index = IndexOf(item);
	if (index < 0)
		return false;
	RemoveItem(index);
	return true;
}

bool
YList::RemoveItems(int index, int count)
{
	if (index < 0 || index >= fItemCount)
		return false;
	if (count == 0)
		return true;
	// A negative or overlong count means everything from index on.
	if (count < 0 || count > fItemCount - index)
		count = fItemCount - index;
	int end = index + count;
	if (end < fItemCount)
		memmove(fItems + index, fItems + end, (size_t)(fItemCount - end) * sizeof(void *));
	Resize(fItemCount - count);
	return true;
}

void
YList::MakeEmpty()
{
	Resize(0);
}

bool
YList::ReplaceItem(int index, void *item, void **old)
{
	if (index < 0 || index >= fItemCount)
		return false;
	if (old != NULL)
		*old = fItems[index];
	fItems[index] = item;
	return true;
}

bool
YList::MoveItem(int from, int to)
{
	if (from == to)
		return true;
	if (from < 0 || from >= fItemCount || to < 0 || to >= fItemCount)
		return false;
	// The items between the two places shift by one to close the gap. Moving index 1 to 3 in a, b,
	// c, d gives a, c, d, b.
	void *item = fItems[from];
	if (from < to)
		memmove(fItems + from, fItems + from + 1, (size_t)(to - from) * sizeof(void *));
	else
		memmove(fItems + to + 1, fItems + to, (size_t)(from - to) * sizeof(void *));
	fItems[to] = item;
	return true;
}

bool
YList::SwapItems(int a, int b)
{
	if (a < 0 || a >= fItemCount || b < 0 || b >= fItemCount)
		return false;
	void *item = fItems[a];
	fItems[a] = fItems[b];
	fItems[b] = item;
	return true;
}

// compare gets pointers to the slots, so it must read through a void ** to reach an item; qsort
// promises no order among equal items.
void
YList::SortItems(int (*compare)(const void *, const void *))
{
	if (compare == NULL || fItemCount < 2)
		return;
	qsort(fItems, (size_t)fItemCount, sizeof(void *), compare);
}

void *
YList::ItemAt(int index) const
{
	if (index < 0 || index >= fItemCount)
		return NULL;
	return fItems[index];
}

void *
YList::FirstItem() const
{
	return fItemCount > 0 ? fItems[0] : NULL;
}

void *
YList::LastItem() const
{
	return fItemCount > 0 ? fItems[fItemCount - 1] : NULL;
}

// Finds the first match by pointer value, a stored NULL included; HasItem and RemoveItem turn NULL
// away before asking.
int
YList::IndexOf(void *item) const
{
	for (int i = 0; i < fItemCount; i++) {
		if (fItems[i] == item)
			return i;
	}
	return -1;
}

bool
YList::HasItem(void *item) const
{
	return item != NULL && IndexOf(item) != -1;
}

// A true result from func ends the walk. When func removes the current item, the next one slides
// into its index and is passed over.
void
YList::DoForEach(bool (*func)(void *item))
{
	if (func == NULL)
		return;
	// The function may change the list: count and array are read afresh each time.
	for (int i = 0; i < fItemCount; i++) {
		if (func(fItems[i]))
			return;
	}
}

void
YList::DoForEach(bool (*func)(void *item, void *user_data), void *user_data)
{
	if (func == NULL)
		return;
	for (int i = 0; i < fItemCount; i++) {
		if (func(fItems[i], user_data))
			return;
	}
}
