#pragma once
// YListItem: the abstract entry of a YListView and of a YOutlineListView. It holds its selected
// and enabled state, its outline level and expanded flag, its measured width and height (-1 until
// measured) and free user flags, and knows the two views that hold it: the list view whose shown
// list holds it and the outline view whose full list holds it. Subclasses draw it (DrawItem) and
// measure it for a font (Update).
//
// Threads: an item in a view belongs to that view's window thread; callers hold the window's lock.
//
// Ownership: the views own the items they hold. Deleting an item that is still held removes it
// first: from the outline view (with YOutlineListView::RemoveItem(this, false)) when it has one,
// else from the list view (YListView::RemoveItem(this, false)).
//
// | state        | list-view owner | outline owner | reached by                           |
// | free         | NULL            | NULL          | construction, removal                |
// | listed       | the view        | NULL          | YListView::AddItem                   |
// | in a tree    | NULL            | the outline   | YOutlineListView::AddItem, collapsed |
// |              |                 |               | superitem                            |
// | in, shown    | the outline     | the outline   | YOutlineListView::AddItem, visible   |

#include <yolxx/app/Archivable.h>
#include <yolxx/graphics/Point.h>
#include <yolxx/graphics/Rect.h>
#include <yolxx/support/SupportDefs.h>

class YFont;
class YListView;
class YMessage;
class YOutlineListView;
class YView;

class YOLXX_EXPORT YListItem : public YArchivable {
public:
	explicit YListItem(uint32 outlineLevel = 0, bool expanded = true, uint32 flags = 0);
	// Level 0, expanded, flags 0; nothing is read.
	explicit YListItem(YMessage *archive);
	// Leaves the view that still holds it (see the header comment).
	virtual ~YListItem();

	// -1 for NULL; "class" = "YListItem".
	virtual y_status_t Archive(YMessage *archive, bool deep = true) const;

	// Only stored; nothing is redrawn.
	virtual void SetEnabled(bool enabled);
	bool IsEnabled() const;
	virtual void SetFlags(uint32 flags);
	uint32 Flags() const;

	// A negative value is ignored. -1 until measured; a negative height takes no row.
	void SetWidth(float width);
	void SetHeight(float height);
	float Width() const;
	float Height() const;

	bool IsSelected() const;
	// Through the list-view owner: the only selected item, deselected, its row redrawn.
	void Select();
	void Deselect();
	void Invalidate();

	uint32 OutlineLevel() const;
	bool IsExpanded() const;
	// Without outline owner only the flag changes; with one, its Expand or Collapse.
	void SetExpanded(bool expanded);
	bool HasSubitems() const;
	YListItem *SuperItem() const;
	// In an outline view, and every superitem above it expanded.
	bool IsVisible() const;

	// The indent (height x 2 x level) plus the expander square when it has subitems; either
	// pointer may be NULL.
	void GetLeaderSize(float *width, float *height) const;
	// Draws the expander (in the owner's high colour) and moves frame->left past the leader.
	void DrawLeader(YView *owner, YRect *frame);

	virtual void DrawItem(YView *owner, YRect frame, bool complete = false) = 0;
	// Measures the item for the font; the list view calls it on adding and on font changes.
	virtual void Update(YView *owner, const YFont *font) = 0;

	// Event hooks: empty, and not called by the list views of this library.
	virtual void MouseDown(YView *owner, YPoint where);
	virtual void MouseUp(YView *owner, YPoint where);
	virtual void MouseMoved(YView *owner, YPoint where, uint32 code, const YMessage *message);
	virtual void KeyDown(YView *owner, const char *bytes, int32 numBytes);
	virtual void KeyUp(YView *owner, const char *bytes, int32 numBytes);

private:
	friend class YListView;
	friend class YOutlineListView;

	YListItem(const YListItem &) = delete;
	YListItem &operator=(const YListItem &) = delete;

	YListView *fOwner;
	YOutlineListView *fFullOwner;
	uint32 fLevel;
	bool fExpanded;
	uint32 fFlags;
	float fWidth;
	float fHeight;
	bool fSelected;
	bool fEnabled;
};
