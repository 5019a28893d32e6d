#pragma once
// YOutlineListView: a list view that shows a tree. The tree is kept flat, as the full list: every
// item in depth-first order with its outline level, an item's subitems being the items after it
// with a greater level, up to the next one whose level is not greater. The list view's own list
// is the shown list: the full-list items whose superitems are all expanded, in full-list order.
// Selection, drawing, keys and messages work on the shown list as in YListView; this class keeps
// the shown list in step when items are added, removed, expanded and collapsed, which it does
// only through YListView's own AddItem and RemoveItem so that the selection and the position
// follow. A click in an item's expander square, and Left and Right, collapse and expand it.
//
// Threads: as YListView. Indices of this class's item operations are full-list indices.
//
// Ownership: the full list owns every item (deleted with the view).

#include <yolxx/controls/ListView.h>
#include <yolxx/support/List.h>
#include <yolxx/support/SupportDefs.h>

class YOLXX_EXPORT YOutlineListView : public YListView {
public:
	YOutlineListView(YRect frame, const char *name,
		y_list_view_type type = Y_SINGLE_SELECTION_LIST,
		uint32 resizingMode = Y_FOLLOW_LEFT | Y_FOLLOW_TOP,
		uint32 flags = Y_WILL_DRAW | Y_NAVIGABLE | Y_FRAME_EVENTS);
	explicit YOutlineListView(YMessage *archive);
	virtual ~YOutlineListView();

	static YArchivable *Instantiate(YMessage *archive);
	// -1 for NULL; the list view's fields and "class" = "YOutlineListView".
	virtual y_status_t Archive(YMessage *archive, bool deep = true) const;

	// ---- items (full-list indices)
	// False for NULL, an item held by a view already, or an index outside 0 .. count. Items
	// after it with a greater level become its subitems.
	virtual bool AddItem(YListItem *item);
	virtual bool AddItem(YListItem *item, int32 fullIndex);
	// As the first subitem of superitem, one level deeper.
	virtual bool AddUnder(YListItem *item, YListItem *superitem);
	// The item and its subtree leave both lists; the subitems are deleted with deleteSubitems
	// and counted into subitemCount. The item goes to the caller.
	virtual YListItem *RemoveItem(int32 fullIndex, bool deleteSubitems, int32 *subitemCount);
	// Subitems deleted.
	virtual YListItem *RemoveItem(int32 fullIndex);
	virtual bool RemoveItem(YListItem *item, bool deleteItem = false);
	// count full-list items (subtrees included) from fullIndex, each with its subtree.
	virtual bool RemoveItems(int32 fullIndex, int32 count, bool deleteItems = false);
	virtual void MakeEmpty();

	YListItem *FullListItemAt(int32 fullIndex) const;
	int32 FullListIndexOf(const YListItem *item) const;
	int32 FullListCountItems() const;
	bool FullListIsEmpty() const;
	YListItem *FullListFirstItem() const;
	YListItem *FullListLastItem() const;
	bool FullListHasItem(const YListItem *item) const;
	YListItem **FullListItems() const;
	void FullListDoForEach(bool (*func)(YListItem *item));
	void FullListDoForEach(bool (*func)(YListItem *item, void *data), void *data);
	// The full-list index of CurrentSelection(n); -1 when none.
	int32 FullListCurrentSelection(int32 n = 0) const;
	bool IsExpanded(int32 fullIndex) const;

	// ---- the tree
	YListItem *Superitem(const YListItem *item) const;
	bool HasSubitems(const YListItem *item) const;
	int32 CountItemsUnder(YListItem *item, bool oneLevelDeep) const;
	YListItem *ItemUnderAt(YListItem *item, bool oneLevelDeep, int32 index) const;
	// Hands the subitems to eachFunc in order; the first result of this view ends the walk and
	// is returned (results of other views are refused with a warning).
	YListItem *EachItemUnder(YListItem *item, bool oneLevelDeep,
		YListItem *(*eachFunc)(YListItem *item, void *data), void *data);
	void Expand(YListItem *item);
	void Collapse(YListItem *item);

	// ---- input
	virtual void MouseDown(YPoint where);
	virtual void MouseUp(YPoint where);
	virtual void MouseMoved(YPoint where, uint32 transit, const YMessage *dragMessage);
	virtual void KeyDown(const char *bytes, int32 numBytes);
	virtual void KeyUp(const char *bytes, int32 numBytes);

private:
	YOutlineListView(const YOutlineListView &) = delete;
	YOutlineListView &operator=(const YOutlineListView &) = delete;

	// The shown index after which a visible item at fullIndex enters the shown list.
	int32 ShownIndexFor(int32 fullIndex) const;
	// The items after fullIndex deeper than level come back into the shown list after shown
	// index at, as far as they are visible; the subitems of collapsed ones stay out.
	void ShowSubtree(int32 fullIndex, uint32 level, int32 at);
	// Those shown leave the shown list.
	void HideSubtree(int32 fullIndex, uint32 level);
	// The item's shown index, looked for at hint first.
	int32 ShownIndexOf(const YListItem *item, int32 hint) const;

	YList fFullList;
	// Where the last full-list lookup found its item: walks over the tree look up each item
	// right after the one before.
	mutable int32 fIndexHint;
};
