/*
 * Keeps an ordered list of strings, each paired with an opaque caller pointer. The list stores raw
 * pointers to heap items, and the array owns those items, so whatever leaves the list has to be
 * deleted here as well. Additions build a complete item before the list is touched; bulk additions
 * collect their copies in a separate list and hand them over in one step. Lookups return pointers
 * into the items rather than copies, while sorting and moving rearrange only the list's pointers.
 */
#include <yolxx/support/StringArray.h>

#include <stdlib.h>
#include <string.h>

#include <new>

#include "support/Alloc.h"

namespace {

// What the list holds: the array's own string and the caller's pointer.
struct Item {
	// Held by value, so its address stays the same while the list reorders; the pointers ItemAt()
	// returns depend on this.
	YString string;
	// Stored and handed back as it is; deleting an item leaves what it points to alone.
	void *data;
};

// The cast is unchecked: only Item pointers may go into the list. A NULL from the list passes
// through, and callers with an unchecked index must test for it.
Item *
record(const YList &items, int index)
{
	return static_cast<Item *>(items.ItemAt(index));
}

// A new item holding a copy of the text, or NULL when memory runs out.
Item *
new_item(const char *text, void *data)
{
	if (yol_alloc_refused())
		return NULL;
	Item *item = new (std::nothrow) Item;
	if (item == NULL)
		return NULL;
	item->data = data;
	// NULL and empty text both give an item with an empty string, which is a valid entry.
	if (text != NULL && text[0] != '\0') {
		item->string.SetTo(text);
		// SetTo() reports no failure, but a fresh string still empty after non-empty text means
		// that the copy was not made.
		if (item->string.Length() == 0) {
			delete item;
			return NULL;
		}
	}
	return item;
}

void
delete_items(YList *items)
{
	for (int i = 0; i < items->CountItems(); i++)
		delete static_cast<Item *>(items->ItemAt(i));
	items->MakeEmpty();
}

// Wraps the function pointer because qsort_r passes its context as a void pointer, which is meant
// for objects, not functions.
struct SortContext {
	int (*compare)(const YString *a, const YString *b);
};

int
compare_items(const void *a, const void *b, void *context)
{
	// The sorted elements are themselves pointers, so each argument is the address of an Item
	// pointer.
	const Item *first = *static_cast<Item *const *>(a);
	const Item *second = *static_cast<Item *const *>(b);
	return static_cast<SortContext *>(context)->compare(&first->string, &second->string);
}

}	// namespace

YStringArray::YStringArray()
{
}

YStringArray::YStringArray(const char *text, void *data)
{
	AddItem(text, data);
}

YStringArray::YStringArray(const YString &text, void *data)
{
	AddItem(text, data);
}

YStringArray::YStringArray(const char **texts)
{
	*this += texts;
}

YStringArray::YStringArray(const YStringArray &other)
{
	AddArray(other);
}

YStringArray::~YStringArray()
{
	MakeEmpty();
}

bool
YStringArray::AddItem(const char *text, void *data)
{
	Item *item = new_item(text, data);
	if (item == NULL)
		return false;
	// Ownership passes to the list only on success; until then the item must be deleted here.
	if (!fItems.AddItem(item)) {
		delete item;
		return false;
	}
	return true;
}

bool
YStringArray::AddItem(const char *text, int index, void *data)
{
	if (index < 0 || index > CountItems())
		return false;
	Item *item = new_item(text, data);
	if (item == NULL)
		return false;
	if (!fItems.AddItem(item, index)) {
		delete item;
		return false;
	}
	return true;
}

// The text travels as a C string, so the copy ends at the first NUL byte.
bool
YStringArray::AddItem(const YString &text, void *data)
{
	return AddItem(text.String(), data);
}

bool
YStringArray::AddItem(const YString &text, int index, void *data)
{
	return AddItem(text.String(), index, data);
}

bool
YStringArray::AddArray(const YStringArray &other)
{
	return AddCopies(other, CountItems());
}

bool
YStringArray::AddArray(const YStringArray &other, int index)
{
	// Unlike AddItem() with an index, this refuses an index equal to the count, so an empty array
	// refuses every index.
	if (index < 0 || index >= CountItems())
		return false;
	return AddCopies(other, index);
}

// The copies are made in a list of their own first, so a failure leaves this array untouched
// (and other may be this array). An index equal to the count appends.
bool
YStringArray::AddCopies(const YStringArray &other, int index)
{
	if (other.IsEmpty())
		return false;
	YList copies;
	for (int i = 0; i < other.CountItems(); i++) {
		const Item *source = record(other.fItems, i);
		Item *copy = new_item(source->string.String(), source->data);
		if (copy == NULL || !copies.AddItem(copy)) {
			// A copy the list did not accept is not reached by delete_items(), so it goes
			// separately; deleting NULL does nothing.
			delete copy;
			delete_items(&copies);
			return false;
		}
	}
	const bool added = index == CountItems() ? fItems.AddList(&copies)
		: fItems.AddList(&copies, index);
	if (!added) {
		delete_items(&copies);
		return false;
	}
	return true;
}

YStringArray &
YStringArray::operator+=(const char *text)
{
	AddItem(text, NULL);
	return *this;
}

YStringArray &
YStringArray::operator+=(const YString &text)
{
	AddItem(text, NULL);
	return *this;
}

YStringArray &
YStringArray::operator+=(const YStringArray &other)
{
	AddArray(other);
	return *this;
}

YStringArray &
YStringArray::operator+=(const char **texts)
{
	if (texts == NULL)
		return *this;
	// The texts end at a NULL entry. One that cannot be added is skipped and the rest are still
	// tried.
	for (const char **text = texts; *text != NULL; text++)
		AddItem(*text, NULL);
	return *this;
}

YStringArray &
YStringArray::operator=(const char **texts)
{
	// Built aside first: the texts may be this array's own strings.
	YStringArray fresh(texts);
	MakeEmpty();
	// Both lists now hold the same items, so fresh must forget them or its destructor would delete
	// them. If the handover fails, fresh keeps and deletes them, and this array stays empty.
	if (fItems.AddList(&fresh.fItems))
		fresh.fItems.MakeEmpty();
	return *this;
}

YStringArray &
YStringArray::operator=(const YStringArray &other)
{
	// Emptying first would destroy the source of a self-assignment. For another array, a failed
	// copy leaves this one empty.
	if (&other == this)
		return *this;
	MakeEmpty();
	AddArray(other);
	return *this;
}

bool
YStringArray::RemoveItem(int index)
{
	Item *item = static_cast<Item *>(fItems.RemoveItem(index));
	if (item == NULL)
		return false;
	delete item;
	return true;
}

bool
YStringArray::RemoveItems(int index, int count)
{
	const int total = CountItems();
	if (index < 0 || index >= total)
		return false;
	// With 5 items, index 3 and count 10, only 2 remain, so end is 5 and items 3 and 4 go; a
	// negative count does the same. Deletion comes first, while the list can still supply the
	// pointers.
	const int end = (count < 0 || count > total - index) ? total : index + count;
	for (int i = index; i < end; i++)
		delete record(fItems, i);
	return fItems.RemoveItems(index, count);
}

void
YStringArray::MakeEmpty()
{
	delete_items(&fItems);
}

bool
YStringArray::ReplaceItem(int index, const char *text, void *data)
{
	Item *item = record(fItems, index);
	if (item == NULL)
		return false;
	// The item is reused, so a pointer from ItemAt() stays valid but shows the new text. The data
	// pointer changes even when the text copy fails.
	item->string.SetTo(text);
	item->data = data;
	return text == NULL || text[0] == '\0' || item->string.Length() != 0;
}

bool
YStringArray::ReplaceItem(int index, const YString &text, void *data)
{
	return ReplaceItem(index, text.String(), data);
}

bool
YStringArray::MoveItem(int from, int to)
{
	// Equal indices succeed without consulting the list, so they are not range-checked.
	return from == to || fItems.MoveItem(from, to);
}

bool
YStringArray::SwapItems(int a, int b)
{
	return a == b || fItems.SwapItems(a, b);
}

void
YStringArray::SortItems(int (*compare)(const YString *a, const YString *b))
{
	if (compare == NULL || CountItems() < 2)
		return;
	// The comparison travels with the call, not in a static, so sorts may run at once.
	SortContext context = {compare};
	qsort_r(fItems.Items(), (size_t)CountItems(), sizeof(void *), compare_items, &context);
}

int
YStringArray::CountItems() const
{
	return fItems.CountItems();
}

bool
YStringArray::IsEmpty() const
{
	return fItems.IsEmpty();
}

// The result stays owned by the array and lasts until its item is deleted. When there is no item,
// *data is left unchanged.
const YString *
YStringArray::ItemAt(int index, void **data) const
{
	const Item *item = record(fItems, index);
	if (item == NULL)
		return NULL;
	if (data != NULL)
		*data = item->data;
	return &item->string;
}

const YString *
YStringArray::FirstItem(void **data) const
{
	return ItemAt(0, data);
}

const YString *
YStringArray::LastItem(void **data) const
{
	return ItemAt(CountItems() - 1, data);
}

int
YStringArray::Find(const char *text, int start, bool exact, bool backward, bool ignoreCase) const
{
	if (start < 0 || start >= CountItems())
		return -1;
	const bool empty = text == NULL || text[0] == '\0';
	const int step = backward ? -1 : 1;
	// Walks from start to one end without wrapping: backward from 2 it tests 2, 1 and 0.
	for (int i = start; i >= 0 && i < CountItems(); i += step) {
		const YString &string = record(fItems, i)->string;
		bool match;
		// Empty or NULL text matches only empty strings, whatever exact says.
		if (empty)
			match = string.Length() == 0;
		else if (exact)
			match = (ignoreCase ? string.ICompare(text) : string.Compare(text)) == 0;
		else
			match = (ignoreCase ? string.IFindFirst(text) : string.FindFirst(text)) >= 0;
		if (match)
			return i;
	}
	return -1;
}

int
YStringArray::FindString(const char *text, int start, bool exact, bool backward) const
{
	return Find(text, start, exact, backward, false);
}

int
YStringArray::FindString(const YString &text, int start, bool exact, bool backward) const
{
	return Find(text.String(), start, exact, backward, false);
}

int
YStringArray::IFindString(const char *text, int start, bool exact, bool backward) const
{
	return Find(text, start, exact, backward, true);
}

int
YStringArray::IFindString(const YString &text, int start, bool exact, bool backward) const
{
	return Find(text.String(), start, exact, backward, true);
}
