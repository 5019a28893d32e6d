// YListView: construction, items and their bookkeeping, selection and messages. Drawing, input
// and scrolling are in ListViewInput.cpp.
#include <yolxx/controls/ListView.h>

#include <yolxx/app/Message.h>
#include <yolxx/controls/ListItem.h>
#include <yolxx/graphics/Font.h>

#include "controls/ListRows.h"

namespace {

// The comparison SortItems was given, for the slot adapter below (qsort takes no user data).
thread_local int (*tItemCompare)(const YListItem *, const YListItem *) = NULL;

// Each argument is the address of an array slot, so one dereference yields the item pointer that
// the comparison expects.
int
CompareSlots(const void *a, const void *b)
{
	return tItemCompare(*static_cast<YListItem *const *>(a), *static_cast<YListItem *const *>(b));
}

}	// namespace

YListView::YListView(YRect frame, const char *name, y_list_view_type type, uint32 resizingMode,
	uint32 flags)
	:
	YView(frame, name, resizingMode, flags),
	YInvoker()
{
	InitData(type);
}

YListView::YListView(YMessage *archive)
	:
	YView(archive),
	YInvoker()
{
	InitData(Y_SINGLE_SELECTION_LIST);
}

// -1 in the two bounds means no selected range, and -1 in fPosition means no keyboard row. The
// range is inclusive and may contain unselected rows, so loops over it test each item's fSelected.
void
YListView::InitData(y_list_view_type type)
{
	fListType = type;
	fFirstSelected = -1;
	fLastSelected = -1;
	fPosition = -1;
	fSelectionMessage = NULL;
}

YListView::~YListView()
{
	// Items still in the list are deleted with it; one that must live on has to be taken out with
	// RemoveItem first.
	YListView::MakeEmpty();
	delete fSelectionMessage;
}

YArchivable *
YListView::Instantiate(YMessage *archive)
{
	if (!y_validate_instantiation(archive, "YListView"))
		return NULL;
	return new YListView(archive);
}

y_status_t
YListView::Archive(YMessage *archive, bool deep) const
{
	if (archive == NULL)
		return Y_ERROR;
	YView::Archive(archive, deep);
	archive->AddString("class", "YListView");
	return Y_OK;
}

// ---- items

bool
YListView::AddItem(YListItem *item)
{
	return AddItem(item, CountItems());
}

bool
YListView::AddItem(YListItem *item, int32 index)
{
	// The owner test comes before the insertion, so an item already in a list is refused with
	// nothing changed.
	if (item == NULL || item->fOwner != NULL || !fItems.AddItem(item, index))
		return false;
	item->fOwner = this;
	item->fSelected = false;
	// An insertion at or before the end of the range shifts it. With a range of 2 to 5, inserting
	// at 3 gives 2 to 6, and inserting at 1 gives 3 to 6.
	if (fFirstSelected >= 0 && fLastSelected >= index) {
		if (fFirstSelected >= index)
			fFirstSelected++;
		fLastSelected++;
		SelectionChanged();
	}
	YFont font;
	GetFont(&font);
	// Runs after fOwner is set and the item is in the array, so Update can already reach its list.
	item->Update(this, &font);
	if (fPosition >= index)
		fPosition++;
	return true;
}

bool
YListView::RemoveItem(YListItem *item, bool deleteItem)
{
	// This class's removal by index: a subclass's one counts other indices.
	YListItem *removed = YListView::RemoveItem(IndexOf(item));
	if (removed == NULL)
		return false;
	if (deleteItem)
		delete removed;
	return true;
}

// Hands the item back to the caller, who then owns it. Its fSelected flag is left as it was;
// AddItem clears it when the item is added again.
YListItem *
YListView::RemoveItem(int32 index)
{
	YListItem *item = static_cast<YListItem *>(fItems.RemoveItem(index));
	if (item == NULL)
		return NULL;
	item->fOwner = NULL;
	bool touched = false;
	if (item->fSelected && fFirstSelected >= 0) {
		touched = true;
		if (index == fFirstSelected) {
			fFirstSelected = -1;
			// The array has already closed the gap, so the old end of the range is now one lower.
			// With 2 and 5 selected, removing 2 makes the end 4, and the scan from 2 finds the
			// former item 5 there, giving 4 to 4. A single-selection list skips the scan and ends
			// with no range.
			fLastSelected--;
			if (fListType == Y_MULTIPLE_SELECTION_LIST) {
				for (int32 i = index; i <= fLastSelected; i++) {
					if (ItemAt(i)->fSelected) {
						fFirstSelected = i;
						break;
					}
				}
			}
			if (fFirstSelected < 0)
				fLastSelected = -1;
		} else if (index == fLastSelected) {
			// The start of the range is unaffected here, so only a new end is sought, walking
			// down. With 2 and 5 selected, removing 5 leaves 2 to 2.
			fLastSelected = -1;
			for (int32 i = index - 1; i >= fFirstSelected; i--) {
				if (ItemAt(i)->fSelected) {
					fLastSelected = i;
					break;
				}
			}
			if (fLastSelected < 0)
				fFirstSelected = -1;
		} else if (index > fFirstSelected && index < fLastSelected) {
			fLastSelected--;
		}
	} else if (fFirstSelected >= 0) {
		// An unselected item still moves the bounds: before the range both drop by one, inside it
		// only the end does, and after it neither changes.
		if (index < fFirstSelected) {
			fFirstSelected--;
			fLastSelected--;
			touched = true;
		} else if (index <= fLastSelected) {
			fLastSelected--;
			touched = true;
		}
	}
	if (touched)
		SelectionChanged();
	// The position goes away with its own row and otherwise follows the item it was on.
	if (fPosition == index)
		fPosition = -1;
	else if (fPosition > index)
		fPosition--;
	return item;
}

bool
YListView::RemoveItems(int32 index, int32 count, bool deleteItems)
{
	if (index < 0 || index >= CountItems())
		return false;
	// A negative or too large count means up to the end: with 10 items, index 7 and count 5, three
	// are removed.
	if (count < 0 || count > CountItems() - index)
		count = CountItems() - index;
	for (int32 i = 0; i < count; i++) {
		// The index stays the same on each pass because the following items move down into it.
		YListItem *item = YListView::RemoveItem(index);
		if (item == NULL)
			return false;
		if (deleteItems)
			delete item;
	}
	return true;
}

void
YListView::MakeEmpty()
{
	// Out of the list in one step, then deleted front first: removing one by one from the front
	// would move the whole array for every item.
	const YList items(fItems);
	fItems.MakeEmpty();
	fFirstSelected = -1;
	fLastSelected = -1;
	for (int32 i = 0; i < items.CountItems(); i++) {
		YListItem *item = static_cast<YListItem *>(items.ItemAt(i));
		// Cleared before the delete so that the item's destructor does not call back into this
		// list to remove itself.
		item->fOwner = NULL;
		delete item;
	}
}

bool
YListView::ReplaceItem(int32 index, YListItem *item, YListItem **oldItem)
{
	// An item held elsewhere (or this very one) would end up in two places or deleted in use.
	if (item == NULL || item->fOwner != NULL || item->fFullOwner != NULL)
		return false;
	YListItem *old = ItemAt(index);
	if (old == NULL || !fItems.ReplaceItem(index, item))
		return false;
	item->fOwner = this;
	item->fSelected = false;
	const bool wasSelected = old->fSelected;
	// The old item is detached before it is handed over or deleted, so its destructor leaves the
	// list alone.
	old->fOwner = NULL;
	old->fSelected = false;
	YFont font;
	GetFont(&font);
	item->Update(this, &font);
	// The other items keep their indices, so the bounds need rebuilding only if a selected item
	// left.
	if (wasSelected) {
		RecomputeSelection();
		SelectionChanged();
	}
	// With oldItem given, the caller receives the old item and owns it; with NULL it is deleted
	// here.
	if (oldItem != NULL)
		*oldItem = old;
	else
		delete old;
	return true;
}

bool
YListView::SwapItems(int32 a, int32 b)
{
	if (!fItems.SwapItems(a, b))
		return false;
	if (fFirstSelected < 0)
		return true;
	const bool aInside = a >= fFirstSelected && a <= fLastSelected;
	const bool bInside = b >= fFirstSelected && b <= fLastSelected;
	// With both indices inside the range, or both outside, no selected item has left it, so the
	// bounds still enclose them all.
	if (aInside == bInside)
		return true;
	// The index outside the range now holds an item from inside it.
	const int32 outside = aInside ? b : a;
	// The range is first widened to the outside index, then trimmed from both ends to selected
	// items. With only 2 selected, swapping 2 and 7 widens it to 2 to 7, and the start then
	// advances to 7.
	if (outside < fFirstSelected)
		fFirstSelected = outside;
	if (outside > fLastSelected)
		fLastSelected = outside;
	while (fFirstSelected <= fLastSelected && !ItemAt(fFirstSelected)->fSelected)
		fFirstSelected++;
	while (fLastSelected >= fFirstSelected && !ItemAt(fLastSelected)->fSelected)
		fLastSelected--;
	if (fFirstSelected > fLastSelected) {
		fFirstSelected = -1;
		fLastSelected = -1;
	}
	SelectionChanged();
	return true;
}

bool
YListView::MoveItem(int32 from, int32 to)
{
	if (!fItems.MoveItem(from, to))
		return false;
	// A move shifts the rows between the two indices, so the bounds matter only if that stretch
	// meets the range. For a range of 3 to 5, moving 0 to 2 changes nothing, while moving 1 to 8
	// needs a rebuild.
	if (fFirstSelected >= 0 && (from >= fFirstSelected || to >= fFirstSelected)
		&& (fLastSelected >= from || fLastSelected >= to)) {
		RecomputeSelection();
		SelectionChanged();
	}
	return true;
}

void
YListView::SortItems(int (*compare)(const YListItem *, const YListItem *))
{
	if (compare == NULL)
		return;
	// The comparison gets the items themselves; a nested sort restores the outer one's.
	int (*outer)(const YListItem *, const YListItem *) = tItemCompare;
	tItemCompare = compare;
	fItems.SortItems(CompareSlots);
	tItemCompare = outer;
	// The fSelected flags travel with the items, so the bounds can be rebuilt from them after the
	// sort.
	if (fFirstSelected >= 0) {
		RecomputeSelection();
		SelectionChanged();
	}
}

// Rebuilds the bounds from the items' flags with a pass over the whole list, and leaves both on
// selected items, or at -1 when there are none.
void
YListView::RecomputeSelection()
{
	fFirstSelected = -1;
	fLastSelected = -1;
	const int32 count = fItems.CountItems();
	for (int32 i = 0; i < count; i++) {
		if (ItemAt(i)->fSelected) {
			if (fFirstSelected < 0)
				fFirstSelected = i;
			fLastSelected = i;
		}
	}
}

YListItem *
YListView::ItemAt(int32 index) const
{
	return static_cast<YListItem *>(fItems.ItemAt(index));
}

YListItem *YListView::FirstItem() const { return static_cast<YListItem *>(fItems.FirstItem()); }
YListItem *YListView::LastItem() const { return static_cast<YListItem *>(fItems.LastItem()); }
int32 YListView::CountItems() const { return fItems.CountItems(); }
bool YListView::IsEmpty() const { return fItems.IsEmpty(); }

YListItem **
YListView::Items() const
{
	return reinterpret_cast<YListItem **>(fItems.Items());
}

bool
YListView::HasItem(const YListItem *item) const
{
	// Ownership answers this without a search, which is why fOwner must be kept exact.
	return item != NULL && item->fOwner == this;
}

int32
YListView::IndexOf(const YListItem *item) const
{
	// The owner test spares a search of the array for items held elsewhere.
	if (item == NULL || item->fOwner != this)
		return -1;
	return fItems.IndexOf(const_cast<YListItem *>(item));
}

void
YListView::DoForEach(bool (*func)(YListItem *item))
{
	fItems.DoForEach(reinterpret_cast<bool (*)(void *)>(func));
}

void
YListView::DoForEach(bool (*func)(YListItem *item, void *data), void *data)
{
	fItems.DoForEach(reinterpret_cast<bool (*)(void *, void *)>(func), data);
}

// ---- selection

void
YListView::Select(int32 start, int32 finish, bool extend)
{
	// The old flags are cleared before the new range is applied, so a negative start without
	// extend simply empties the selection.
	if (!extend && fFirstSelected >= 0) {
		for (int32 i = fFirstSelected; i <= fLastSelected; i++) {
			YListItem *item = ItemAt(i);
			if (item != NULL)
				item->fSelected = false;
		}
		fFirstSelected = -1;
		fLastSelected = -1;
	}
	bool grew = false;
	if (start >= 0) {
		const int32 last = CountItems() - 1;
		// A negative finish runs to the end: with 5 items, start 3 and finish -1 select 3 and 4. A
		// start past the end selects nothing.
		if (finish < 0 || finish > last)
			finish = last;
		for (int32 i = start; i <= finish; i++) {
			YListItem *item = ItemAt(i);
			if (item == NULL || item->fSelected)
				continue;
			item->fSelected = true;
			grew = true;
			if (fFirstSelected < 0 || i < fFirstSelected)
				fFirstSelected = i;
			if (i > fLastSelected)
				fLastSelected = i;
		}
	}
	// The selection message goes out only if some row became selected, never for merely clearing.
	// The SelectionChanged hook runs afterwards in either case.
	if (grew && fSelectionMessage != NULL)
		Invoke(fSelectionMessage);
	SelectionChanged();
}

void
YListView::Select(int32 index, bool extend)
{
	Select(index, index, extend);
}

void
YListView::Deselect(int32 index)
{
	YListItem *item = ItemAt(index);
	if (item == NULL || !item->fSelected)
		return;
	item->fSelected = false;
	// Losing a bound means looking inward for the next selected row. With 2 and 5 selected,
	// deselecting 2 gives 5 to 5, and deselecting 5 gives 2 to 2. A row strictly inside leaves the
	// bounds alone.
	if (index == fFirstSelected) {
		fFirstSelected = -1;
		const int32 last = fLastSelected < CountItems() ? fLastSelected : CountItems() - 1;
		for (int32 i = index + 1; i <= last; i++) {
			if (ItemAt(i)->fSelected) {
				fFirstSelected = i;
				break;
			}
		}
		if (fFirstSelected < 0)
			fLastSelected = -1;
	} else if (index == fLastSelected) {
		fLastSelected = -1;
		for (int32 i = index - 1; i >= fFirstSelected && i >= 0; i--) {
			if (ItemAt(i)->fSelected) {
				fLastSelected = i;
				break;
			}
		}
		if (fLastSelected < 0)
			fFirstSelected = -1;
	}
	SelectionChanged();
}

void
YListView::DeselectAll()
{
	if (fFirstSelected < 0)
		return;
	for (int32 i = fFirstSelected; i <= fLastSelected; i++) {
		YListItem *item = ItemAt(i);
		if (item != NULL)
			item->fSelected = false;
	}
	fFirstSelected = -1;
	fLastSelected = -1;
	SelectionChanged();
}

// Only narrows the selection: rows from start to finish keep their state and none becomes
// selected. A negative start deselects everything.
void
YListView::DeselectExcept(int32 start, int32 finish)
{
	if (fFirstSelected < 0)
		return;
	if (start < 0) {
		DeselectAll();
		return;
	}
	const int32 last = CountItems() - 1;
	if (finish < 0 || finish > last)
		finish = last;
	for (int32 i = fFirstSelected; i <= fLastSelected; i++) {
		YListItem *item = ItemAt(i);
		if (item != NULL && (i < start || i > finish))
			item->fSelected = false;
	}
	// The new range is the overlap of the old one with the kept rows: 2 to 8 with 5 to 10 kept
	// becomes 5 to 8.
	if (start <= fLastSelected && finish >= fFirstSelected) {
		if (start > fFirstSelected)
			fFirstSelected = start;
		if (finish < fLastSelected)
			fLastSelected = finish;
	} else {
		fFirstSelected = -1;
		fLastSelected = -1;
	}
	SelectionChanged();
}

bool
YListView::IsItemSelected(int32 index) const
{
	YListItem *item = ItemAt(index);
	return item != NULL && item->fSelected;
}

int32
YListView::CurrentSelection(int32 n) const
{
	if (n < 0 || fFirstSelected < 0)
		return -1;
	// Counts down over selected rows only. With 2, 4 and 7 selected, n of 1 passes 2 and returns
	// 4, while n of 3 runs out and returns -1. Each call starts again from the first bound.
	for (int32 i = fFirstSelected; i <= fLastSelected; i++) {
		YListItem *item = ItemAt(i);
		if (item != NULL && item->fSelected && n-- == 0)
			return i;
	}
	return -1;
}

y_list_view_type YListView::ListType() const { return fListType; }

void
YListView::SetListType(y_list_view_type type)
{
	if (type == fListType)
		return;
	fListType = type;
	// Keeps only the first selected row. As that row is cleared and selected again, the selection
	// message is sent once more; with no selection the -1 selects nothing.
	if (type == Y_SINGLE_SELECTION_LIST)
		Select(CurrentSelection(0), false);
}

void
YListView::SetSelectionMessage(YMessage *message)
{
	// The list owns its selection message, so setting the same pointer again must return before
	// the delete.
	if (message == fSelectionMessage)
		return;
	delete fSelectionMessage;
	fSelectionMessage = message;
}

void
YListView::SetInvocationMessage(YMessage *message)
{
	YInvoker::SetMessage(message);
}

YMessage *YListView::SelectionMessage() const { return fSelectionMessage; }

uint32
YListView::SelectionCommand() const
{
	return fSelectionMessage != NULL ? fSelectionMessage->what : 0;
}

YMessage *YListView::InvocationMessage() const { return YInvoker::Message(); }
uint32 YListView::InvocationCommand() const { return YInvoker::Command(); }

y_status_t
YListView::Invoke(const YMessage *message)
{
	if (fFirstSelected < 0)
		return YInvoker::Invoke(message);
	if (message == NULL)
		message = YInvoker::Message();
	if (message == NULL)
		return Y_BAD_VALUE;
	// The indices go into a copy, in ascending order, so the stored messages do not collect them
	// from one invocation to the next.
	YMessage copy(*message);
	for (int32 i = fFirstSelected; i <= fLastSelected; i++) {
		if (IsItemSelected(i))
			copy.AddInt32("index", i);
	}
	return YInvoker::Invoke(&copy);
}

void YListView::SelectionChanged() {}

// ---- geometry

YRect
YListView::ItemFrame(int32 index) const
{
	YRect frame;
	if (index < 0 || index >= CountItems())
		return frame;
	// With a unit of 1, bounds starting at 0 and heights of 10, the rows are 1 to 11, 12 to 22 and
	// 23 to 33. An item with a negative height is not visited, so the walk stops at the next one
	// and frame keeps its default.
	EachRow([&](int32 i, YRect row) {
		if (i < index)
			return true;
		if (i == index)
			frame = row;
		return false;
	});
	return frame;
}

int32
YListView::IndexOf(YPoint where, bool mustBeVisible) const
{
	YRect visible;
	if (mustBeVisible) {
		visible = VisibleBounds();
		if (!visible.Contains(where))
			return -1;
	}
	int32 found = -1;
	EachRow([&](int32 i, YRect row) {
		// Rows only go down, so once one starts below the visible part no later row can hold the
		// point.
		if (mustBeVisible && row.top > visible.bottom)
			return false;
		if (row.Contains(where)) {
			found = i;
			return false;
		}
		return true;
	});
	return found;
}

void
YListView::InvalidateItem(int32 index)
{
	const YRect frame = ItemFrame(index);
	if (frame.IsValid())
		Invalidate(frame);
}

int32 YListView::Position() const { return fPosition; }

void
YListView::SetPosition(int32 index)
{
	// An index past the end turns into -1. Nothing is redrawn here.
	fPosition = index < CountItems() ? index : -1;
}
