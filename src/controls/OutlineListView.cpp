// YOutlineListView: the full list, the shown list kept in step with it, the tree queries, and
// expanding and collapsing by mouse and key.
#include <yolxx/controls/OutlineListView.h>

#include <vector>

#include <yolxx/app/Message.h>
#include <yolxx/controls/ListItem.h>
#include <yolxx/graphics/GuiEvents.h>
#include <yolxx/support/Log.h>

#include "controls/ListKeys.h"

// Keeps a tree as a flat list in fFullList, where an item's subtree is the run of deeper levels
// right after it, and uses the YListView base for the items on show. An item's fFullOwner marks it
// as in the full list, its fOwner as shown. Adding, removing, expanding and collapsing change the
// full list or the item's flag first, then bring the shown list into line through ShowSubtree()
// and HideSubtree(). Indices of the two lists differ as soon as something is hidden, so they must
// not be mixed.
YOutlineListView::YOutlineListView(YRect frame, const char *name, y_list_view_type type,
	uint32 resizingMode, uint32 flags)
	:
	YListView(frame, name, type, resizingMode, flags),
	fIndexHint(0)
{
}

YOutlineListView::YOutlineListView(YMessage *archive)
	:
	YListView(archive),
	fIndexHint(0)
{
}

YOutlineListView::~YOutlineListView()
{
	YOutlineListView::MakeEmpty();
}

YArchivable *
YOutlineListView::Instantiate(YMessage *archive)
{
	if (!y_validate_instantiation(archive, "YOutlineListView"))
		return NULL;
	return new YOutlineListView(archive);
}

y_status_t
YOutlineListView::Archive(YMessage *archive, bool deep) const
{
	if (archive == NULL)
		return Y_ERROR;
	YListView::Archive(archive, deep);
	archive->AddString("class", "YOutlineListView");
	return Y_OK;
}

// ---- the full list and the shown list

int32
YOutlineListView::ShownIndexOf(const YListItem *item, int32 hint) const
{
	if (hint >= 0 && ItemAt(hint) == item)
		return hint;
	return IndexOf(item);
}

// The nearest shown item before fullIndex decides the place: right after it, or 0 if none is
// shown.
int32
YOutlineListView::ShownIndexFor(int32 fullIndex) const
{
	for (int32 i = fullIndex - 1; i >= 0; i--) {
		const YListItem *before = FullListItemAt(i);
		if (before->fOwner == this)
			return IndexOf(before) + 1;
	}
	return 0;
}

// Here at is the shown index of the last item placed, at first the subtree's root. Take A at level
// 0, then B (1, collapsed), C (2) and D (1), with A shown at 0: B goes to 1, C is skipped as
// deeper than B, and D, back at level 1, goes to 2.
void
YOutlineListView::ShowSubtree(int32 fullIndex, uint32 level, int32 at)
{
	// Visibility follows from the walk: a collapsed subitem hides what lies deeper than it
	// until the walk comes back up to its level.
	bool hiding = false;
	uint32 hiddenBelow = 0;
	const int32 count = FullListCountItems();
	for (int32 j = fullIndex + 1; j < count; j++) {
		YListItem *sub = FullListItemAt(j);
		if (sub->fLevel <= level)
			break;
		if (sub->fOwner == this) {
			const int32 shown = ShownIndexOf(sub, at + 1);
			YListView::RemoveItem(shown);
			// Removing an item from before the insertion point moves that point down by one.
			if (shown < at)
				at--;
		}
		if (hiding && sub->fLevel > hiddenBelow)
			continue;
		hiding = !sub->fExpanded;
		hiddenBelow = sub->fLevel;
		fIndexHint = j;
		YListView::AddItem(sub, at + 1);
		at++;
	}
}

void
YOutlineListView::HideSubtree(int32 fullIndex, uint32 level)
{
	const int32 count = FullListCountItems();
	int32 hint = -1;
	for (int32 j = fullIndex + 1; j < count; j++) {
		YListItem *sub = FullListItemAt(j);
		if (sub->fLevel <= level)
			break;
		if (sub->fOwner != this)
			continue;
		// After a removal the next shown subitem slides into the same index, so the hint normally
		// hits at once: a subtree shown at 3, 4 and 5 is removed as 3, 3, 3.
		hint = ShownIndexOf(sub, hint);
		YListView::RemoveItem(hint);
	}
}

bool
YOutlineListView::AddItem(YListItem *item)
{
	return AddItem(item, FullListCountItems());
}

bool
YOutlineListView::AddItem(YListItem *item, int32 fullIndex)
{
	if (item == NULL || item->fOwner != NULL || item->fFullOwner != NULL
		|| !fFullList.AddItem(item, fullIndex))
		return false;
	item->fFullOwner = this;
	fIndexHint = fullIndex;
	if (!item->IsVisible())
		return true;
	const int32 shown = fullIndex == 0 ? 0 : ShownIndexFor(fullIndex);
	fIndexHint = fullIndex;
	YListView::AddItem(item, shown);
	// A new item can take over the items after it. With levels 0, 1, 1, a collapsed level 0 item
	// inserted at index 1 becomes the parent of both level 1 items, which must then be hidden.
	if (item->fExpanded)
		ShowSubtree(fullIndex, item->fLevel, shown);
	else
		HideSubtree(fullIndex, item->fLevel);
	return true;
}

// The item becomes the first subitem, ahead of those already there. A superitem at the highest
// level is refused because level + 1 would wrap to 0. On failure the item gets its old level back.
bool
YOutlineListView::AddUnder(YListItem *item, YListItem *superitem)
{
	if (item == NULL || item->fOwner != NULL || item->fFullOwner != NULL || superitem == NULL
		|| superitem->fFullOwner != this || superitem->fLevel == 0xFFFFFFFFu)
		return false;
	const int32 superIndex = FullListIndexOf(superitem);
	if (superIndex < 0)
		return false;
	const uint32 oldLevel = item->fLevel;
	item->fLevel = superitem->fLevel + 1;
	const bool added = AddItem(item, superIndex + 1);
	if (!added)
		item->fLevel = oldLevel;
	return added;
}

// Takes the item and its whole subtree out of both lists. The item itself is returned undeleted
// and belongs to the caller; with deleteSubitems false the subitems are also left for the caller
// to free, and only their number is reported.
YListItem *
YOutlineListView::RemoveItem(int32 fullIndex, bool deleteSubitems, int32 *subitemCount)
{
	YListItem *item = static_cast<YListItem *>(fFullList.RemoveItem(fullIndex));
	if (item == NULL)
		return NULL;
	item->fFullOwner = NULL;
	int32 hint = -1;
	if (item->fOwner == this) {
		hint = IndexOf(item);
		YListView::RemoveItem(hint);
	}
	if (subitemCount != NULL)
		*subitemCount = 0;
	// The former subtree: out of both lists, then out of the full list in one step.
	const int32 count = FullListCountItems();
	int32 end = fullIndex;
	// The item is already gone, so its subtree starts at fullIndex itself: removing index 0 from
	// levels 0, 1, 2, 0 leaves 1, 2, 0 and end stops at 2.
	while (end < count && FullListItemAt(end)->fLevel > item->fLevel)
		end++;
	std::vector<YListItem *> subtree;
	subtree.reserve((size_t)(end - fullIndex));
	for (int32 j = fullIndex; j < end; j++) {
		YListItem *sub = FullListItemAt(j);
		sub->fFullOwner = NULL;
		if (sub->fOwner == this) {
			hint = ShownIndexOf(sub, hint);
			YListView::RemoveItem(hint);
		}
		subtree.push_back(sub);
	}
	if (end > fullIndex)
		fFullList.RemoveItems(fullIndex, end - fullIndex);
	if (subitemCount != NULL)
		*subitemCount = end - fullIndex;
	if (deleteSubitems) {
		for (YListItem *sub : subtree)
			delete sub;
	}
	return item;
}

YListItem *
YOutlineListView::RemoveItem(int32 fullIndex)
{
	return RemoveItem(fullIndex, true, NULL);
}

// An item of another list gives index -1 and so false. The subtree leaves with the item whatever
// deleteItem says; the flag only decides about deletion.
bool
YOutlineListView::RemoveItem(YListItem *item, bool deleteItem)
{
	YListItem *removed = RemoveItem(FullListIndexOf(item), deleteItem, NULL);
	if (removed == NULL)
		return false;
	if (deleteItem)
		delete removed;
	return true;
}

// A negative count means up to the end. Subtrees go whole, so more than count items may leave:
// with count 2 and 3 subitems under the first item, 4 are removed and count ends at -2. fullIndex
// stays put because later items move up to it.
bool
YOutlineListView::RemoveItems(int32 fullIndex, int32 count, bool deleteItems)
{
	const int32 remaining = FullListCountItems() - fullIndex;
	if (fullIndex < 0 || remaining <= 0)
		return false;
	if (count < 0 || count >= remaining)
		count = remaining;
	while (count > 0) {
		int32 subitems = 0;
		YListItem *item = RemoveItem(fullIndex, deleteItems, &subitems);
		if (item == NULL)
			return false;
		if (deleteItems)
			delete item;
		count -= 1 + subitems;
	}
	return true;
}

void
YOutlineListView::MakeEmpty()
{
	// The shown list first, from its end (no item moves), then each item deleted in full-list
	// order: taking them out from the front, each through its destructor, would move both arrays
	// for every item. The selection and the position follow the removals.
	for (int32 i = CountItems() - 1; i >= 0; i--)
		YListView::RemoveItem(i);
	// The copy holds the pointers while fFullList is already empty, so a destructor that looks
	// into the list finds no half-deleted items.
	const YList items(fFullList);
	fFullList.MakeEmpty();
	for (int32 i = 0; i < items.CountItems(); i++) {
		YListItem *item = static_cast<YListItem *>(items.ItemAt(i));
		item->fFullOwner = NULL;
		delete item;
	}
}

YListItem *
YOutlineListView::FullListItemAt(int32 fullIndex) const
{
	return static_cast<YListItem *>(fFullList.ItemAt(fullIndex));
}

// Tries the last index found and its two neighbours before searching, which makes stepping through
// the list cheap. The hint is written even in this const method, so concurrent lookups need the
// same locking as changes.
int32
YOutlineListView::FullListIndexOf(const YListItem *item) const
{
	if (item == NULL || item->fFullOwner != this)
		return -1;
	const int32 count = fFullList.CountItems();
	for (int32 i = fIndexHint - 1; i <= fIndexHint + 1; i++) {
		if (i >= 0 && i < count && fFullList.ItemAt(i) == item) {
			fIndexHint = i;
			return i;
		}
	}
	const int32 index = fFullList.IndexOf(const_cast<YListItem *>(item));
	if (index >= 0)
		fIndexHint = index;
	return index;
}

int32 YOutlineListView::FullListCountItems() const { return fFullList.CountItems(); }
bool YOutlineListView::FullListIsEmpty() const { return fFullList.IsEmpty(); }

YListItem *
YOutlineListView::FullListFirstItem() const
{
	return static_cast<YListItem *>(fFullList.FirstItem());
}

YListItem *
YOutlineListView::FullListLastItem() const
{
	return static_cast<YListItem *>(fFullList.LastItem());
}

bool
YOutlineListView::FullListHasItem(const YListItem *item) const
{
	return item != NULL && item->fFullOwner == this;
}

YListItem **
YOutlineListView::FullListItems() const
{
	return reinterpret_cast<YListItem **>(fFullList.Items());
}

void
YOutlineListView::FullListDoForEach(bool (*func)(YListItem *item))
{
	fFullList.DoForEach(reinterpret_cast<bool (*)(void *)>(func));
}

void
YOutlineListView::FullListDoForEach(bool (*func)(YListItem *item, void *data), void *data)
{
	fFullList.DoForEach(reinterpret_cast<bool (*)(void *, void *)>(func), data);
}

int32
YOutlineListView::FullListCurrentSelection(int32 n) const
{
	const YListItem *item = ItemAt(CurrentSelection(n));
	return item != NULL ? FullListIndexOf(item) : -1;
}

bool
YOutlineListView::IsExpanded(int32 fullIndex) const
{
	const YListItem *item = FullListItemAt(fullIndex);
	return item != NULL && item->fExpanded;
}

// ---- the tree

YListItem *
YOutlineListView::Superitem(const YListItem *item) const
{
	const int32 index = FullListIndexOf(item);
	if (index < 0)
		return NULL;
	// The nearest earlier item of lower level is the parent, even across a gap: for levels 0, 2, 1
	// the last item's superitem is the first.
	for (int32 i = index - 1; i >= 0; i--) {
		YListItem *before = FullListItemAt(i);
		if (before->fLevel < item->fLevel)
			return before;
	}
	return NULL;
}

bool
YOutlineListView::HasSubitems(const YListItem *item) const
{
	const int32 index = FullListIndexOf(item);
	if (index < 0 || index + 1 >= FullListCountItems())
		return false;
	return FullListItemAt(index + 1)->fLevel > item->fLevel;
}

// For levels 0, 1, 2, 1 the first item has 3 items under it, or 2 with oneLevelDeep.
int32
YOutlineListView::CountItemsUnder(YListItem *item, bool oneLevelDeep) const
{
	const int32 index = FullListIndexOf(item);
	if (index < 0)
		return 0;
	int32 found = 0;
	const int32 count = FullListCountItems();
	for (int32 j = index + 1; j < count; j++) {
		const uint32 level = FullListItemAt(j)->fLevel;
		if (level <= item->fLevel)
			break;
		if (!oneLevelDeep || level == item->fLevel + 1)
			found++;
	}
	return found;
}

YListItem *
YOutlineListView::ItemUnderAt(YListItem *item, bool oneLevelDeep, int32 index) const
{
	const int32 at = FullListIndexOf(item);
	if (at < 0 || index < 0)
		return NULL;
	const int32 count = FullListCountItems();
	for (int32 j = at + 1; j < count; j++) {
		YListItem *sub = FullListItemAt(j);
		if (sub->fLevel <= item->fLevel)
			break;
		// The index counts down only on items that qualify, since the level test comes first.
		if ((!oneLevelDeep || sub->fLevel == item->fLevel + 1) && index-- == 0)
			return sub;
	}
	return NULL;
}

YListItem *
YOutlineListView::EachItemUnder(YListItem *item, bool oneLevelDeep,
	YListItem *(*eachFunc)(YListItem *item, void *data), void *data)
{
	const int32 at = FullListIndexOf(item);
	if (at < 0 || eachFunc == NULL)
		return NULL;
	// The function may change the list: the level and the count are read again each step.
	const uint32 level = item->fLevel;
	for (int32 j = at + 1; j < FullListCountItems(); j++) {
		YListItem *sub = FullListItemAt(j);
		if (sub->fLevel <= level)
			break;
		if (oneLevelDeep && sub->fLevel != level + 1)
			continue;
		YListItem *result = eachFunc(sub, data);
		if (result == NULL)
			continue;
		// The result is dereferenced, so eachFunc must not return an item it has deleted. Only an
		// item of this list ends the walk; another is logged and passed over.
		if (result->fFullOwner == this)
			return result;
		YOL_WARNING("[INTERFACE]: %s --- \"eachFunc\" shouldn't return item which owner not this!",
			"EachItemUnder");
	}
	return NULL;
}

void
YOutlineListView::Expand(YListItem *item)
{
	if (item == NULL || item->fFullOwner != this || item->fExpanded)
		return;
	item->fExpanded = true;
	// Under a collapsed parent only the flag changes; ShowSubtree() reads it when the parent
	// expands.
	if (!item->IsVisible())
		return;
	const int32 fullIndex = FullListIndexOf(item);
	ShowSubtree(fullIndex, item->fLevel, IndexOf(item));
}

void
YOutlineListView::Collapse(YListItem *item)
{
	if (item == NULL || item->fFullOwner != this || !item->fExpanded)
		return;
	// The subitems keep their own flags, so expanding again restores the subtree as it was.
	item->fExpanded = false;
	if (!item->IsVisible())
		return;
	HideSubtree(FullListIndexOf(item), item->fLevel);
}

// ---- input

void
YOutlineListView::MouseDown(YPoint where)
{
	int32 clicks = 1;
	if (IsEnabled() && QueryCurrentMouse(true, Y_PRIMARY_MOUSE_BUTTON, true, &clicks)
		&& clicks < 2) {
		const int32 index = IndexOf(where, true);
		YListItem *item = ItemAt(index);
		if (item != NULL && item->IsEnabled() && HasSubitems(item)) {
			const YRect frame = ItemFrame(index);
			const float h = frame.bottom - frame.top;
			// The clickable square is as wide as the row is high and indented two heights per
			// level: with h 18 and level 2 it spans 72 to 90 from the frame's left edge. A hit is
			// used up here and does not reach YListView.
			const float left = frame.left + h * 2 * (float)item->fLevel;
			if (YRect(left, frame.top, left + h, frame.bottom).Contains(where)) {
				item->SetExpanded(!item->fExpanded);
				Invalidate(true);
				return;
			}
		}
	}
	YListView::MouseDown(where);
}

void YOutlineListView::MouseUp(YPoint where) { YListView::MouseUp(where); }

void
YOutlineListView::MouseMoved(YPoint where, uint32 transit, const YMessage *dragMessage)
{
	YListView::MouseMoved(where, transit, dragMessage);
}

void
YOutlineListView::KeyDown(const char *bytes, int32 numBytes)
{
	YListItem *item = ItemAt(Position());
	if (item != NULL && IsEnabled() && IsFocus() && numBytes == 1 && bytes != NULL) {
		// Only a key that changes the state is used up; Left on a collapsed item or Right on an
		// expanded one goes on to YListView.
		if ((bytes[0] == list_keys::kLeft && item->fExpanded)
			|| (bytes[0] == list_keys::kRight && !item->fExpanded)) {
			item->SetExpanded(!item->fExpanded);
			Invalidate(true);
			return;
		}
	}
	YListView::KeyDown(bytes, numBytes);
}

void YOutlineListView::KeyUp(const char *bytes, int32 numBytes) { YListView::KeyUp(bytes, numBytes); }
