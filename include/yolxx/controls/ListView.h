#pragma once
// YListView: a vertical list of YListItems, one row per item, with a selection the mouse and the
// keys change, a keyboard cursor (the position) and two messages: the selection message whenever
// the selection grows, and the invocation message (the YInvoker part's) on a double click or
// Enter. Both carry one int32 "index" per selected item, in increasing order. Items draw
// themselves; the list stacks them, clips each to its row and marks the focus and the cursor.
// Inside a YScrollView that targets it, the keys scroll it to keep the cursor in view.
//
// Threads: an attached list belongs to its window's thread; other threads hold the window's lock.
//
// Selection: each item's selected flag is the truth; the first and last selected index bound the
// selected items (both -1 when nothing is selected). The position is -1 when there is no cursor.
//
// | type                      | a click on an unselected item | a click on a selected one |
// | Y_SINGLE_SELECTION_LIST   | selects it alone              | deselects it              |
// | Y_MULTIPLE_SELECTION_LIST | adds it                       | deselects it              |
//
// Rows: inside the bounds inset by 1, one after the other, every row after the first moved down
// by 1 so that rows never share a pixel row; an item of negative height takes no row.
//
// Ownership: the list owns its items (deleted with it) and its selection message.

#include <yolxx/app/Invoker.h>
#include <yolxx/graphics/Point.h>
#include <yolxx/graphics/Rect.h>
#include <yolxx/interface/View.h>
#include <yolxx/support/List.h>
#include <yolxx/support/SupportDefs.h>

class YFont;
class YListItem;
class YMessage;

enum y_list_view_type : int32 {
	Y_SINGLE_SELECTION_LIST = 0,
	Y_MULTIPLE_SELECTION_LIST = 1
};

class YOLXX_EXPORT YListView : public YView, public YInvoker {
public:
	YListView(YRect frame, const char *name, y_list_view_type type = Y_SINGLE_SELECTION_LIST,
		uint32 resizingMode = Y_FOLLOW_LEFT | Y_FOLLOW_TOP,
		uint32 flags = Y_WILL_DRAW | Y_NAVIGABLE | Y_FRAME_EVENTS);
	// A single-selection list; nothing of its own is read.
	explicit YListView(YMessage *archive);
	// Deletes the items and the selection message.
	virtual ~YListView();

	static YArchivable *Instantiate(YMessage *archive);
	// -1 for NULL; the view's fields and "class" = "YListView" (items and messages are not kept).
	virtual y_status_t Archive(YMessage *archive, bool deep = true) const;

	// ---- items
	// False for NULL, an item in a list already, or an index outside 0 .. CountItems(). The
	// item is measured (Update); the selection and the position follow.
	virtual bool AddItem(YListItem *item);
	virtual bool AddItem(YListItem *item, int32 index);
	// The item leaves (deleted with deleteItem); false when it is not in this list.
	virtual bool RemoveItem(YListItem *item, bool deleteItem = false);
	// The item, which the caller then owns; NULL when there is none.
	virtual YListItem *RemoveItem(int32 index);
	// count items from index (a negative count, or one past the end: up to the end).
	virtual bool RemoveItems(int32 index, int32 count, bool deleteItems = false);
	// Every item deleted; nothing stays selected (the position stays).
	virtual void MakeEmpty();
	// The item takes the place, unselected; the replaced item goes to oldItem with its owner
	// and selected flag cleared, or is deleted when oldItem is NULL. The selected range is
	// recomputed, the position stays.
	bool ReplaceItem(int32 index, YListItem *item, YListItem **oldItem = NULL);
	bool SwapItems(int32 a, int32 b);
	bool MoveItem(int32 from, int32 to);
	// The function gets two items (not list slots).
	void SortItems(int (*compare)(const YListItem *, const YListItem *));

	YListItem *ItemAt(int32 index) const;
	YListItem *FirstItem() const;
	YListItem *LastItem() const;
	int32 CountItems() const;
	bool IsEmpty() const;
	// The items' array, NULL-terminated (NULL while empty).
	YListItem **Items() const;
	bool HasItem(const YListItem *item) const;
	// -1 for NULL or an item of another list.
	int32 IndexOf(const YListItem *item) const;
	void DoForEach(bool (*func)(YListItem *item));
	void DoForEach(bool (*func)(YListItem *item, void *data), void *data);

	// ---- selection; nothing is redrawn here, callers invalidate what they change
	// Without extend the old selection goes first. A finish that is negative or past the end
	// means the last item. Sends the selection message when an item became selected.
	void Select(int32 start, int32 finish, bool extend = false);
	void Select(int32 index, bool extend = false);
	void Deselect(int32 index);
	void DeselectAll();
	// Deselects what lies outside start .. finish (a negative start: everything).
	void DeselectExcept(int32 start, int32 finish);
	bool IsItemSelected(int32 index) const;
	// The index of the n-th selected item (from 0), -1 when there is none.
	int32 CurrentSelection(int32 n = 0) const;

	y_list_view_type ListType() const;
	// Becoming a single-selection list keeps only the first selected item.
	virtual void SetListType(y_list_view_type type);

	// Takes ownership; the old one is deleted.
	virtual void SetSelectionMessage(YMessage *message);
	virtual void SetInvocationMessage(YMessage *message);
	YMessage *SelectionMessage() const;
	uint32 SelectionCommand() const;
	YMessage *InvocationMessage() const;
	uint32 InvocationCommand() const;
	// With a selection: a copy of message (NULL: the invocation message) with one "index" per
	// selected item, Y_BAD_VALUE when there is no message. Without one: YInvoker::Invoke.
	virtual y_status_t Invoke(const YMessage *message = NULL);
	// After every change of the selection (empty here).
	virtual void SelectionChanged();

	// ---- geometry
	// (0, 0, -1, -1) outside the list or for an item without row.
	YRect ItemFrame(int32 index) const;
	// The row holding the point; with mustBeVisible only among the visible rows. -1: none.
	int32 IndexOf(YPoint where, bool mustBeVisible = false) const;
	void InvalidateItem(int32 index);
	// Inside a scroll view that targets the list: the first selected row comes to the top.
	void ScrollToSelection();

	int32 Position() const;
	// An index past the end clears the position; nothing is redrawn.
	void SetPosition(int32 index);

	// ---- view hooks
	// Without a local target the window becomes the target (and stops being it on detaching).
	virtual void AttachedToWindow();
	virtual void DetachedFromWindow();
	// Every item measures itself again.
	virtual void SetFont(const YFont *font, uint8 mask = Y_FONT_ALL);
	using YView::SetFont;
	virtual void Draw(YRect updateRect);
	virtual void MouseDown(YPoint where);
	virtual void MouseUp(YPoint where);
	virtual void MouseMoved(YPoint where, uint32 transit, const YMessage *dragMessage);
	virtual void KeyDown(const char *bytes, int32 numBytes);
	virtual void KeyUp(const char *bytes, int32 numBytes);
	virtual void MakeFocus(bool focus = true);
	virtual void WindowActivated(bool active);

private:
	YListView(const YListView &) = delete;
	YListView &operator=(const YListView &) = delete;

	void InitData(y_list_view_type type);
	// Walks the rows from the first: calls visit(index, row) for each item with a row until it
	// returns false.
	template <class Visit>
	void EachRow(Visit visit) const;
	// Both selected indices from the items' flags over the whole list.
	void RecomputeSelection();
	// The cursor moved by a key: the new row scrolled into view, or the rows redrawn.
	void PositionMoved(int32 oldPosition, bool toBottom);
	// The scroll view around the list when it targets the list, else NULL.
	YScrollView *TargetingScrollView() const;
	// Left and Right: a large step of the horizontal bar.
	void ScrollSideways(bool left);
	// The focus frame, in the focus colour or the view colour.
	void StrokeFocusFrame(bool shown);
	// A click or Space on an enabled item: toggled, or selected as the list type says.
	void ToggleItem(int32 index);
	// The rows of the selected range.
	void InvalidateSelection();

	YList fItems;
	y_list_view_type fListType;
	int32 fFirstSelected;
	int32 fLastSelected;
	int32 fPosition;
	YMessage *fSelectionMessage;
};
