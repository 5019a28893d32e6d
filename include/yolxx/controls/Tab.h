#pragma once
// YTab: one tab of a YTabView: a label, enabled and focus flags, and the view it shows in the tab
// view's container while it is the selected tab. It draws itself (DrawTab) where the tab view
// lays it out.
//
// Threads: a tab in a tab view belongs to that view's window thread; callers hold its lock.
//
// | state    | TabView() | its view                                        |
// | free     | NULL      | owned, in no tree                               |
// | held     | the view  | a child of the container, hidden                |
// | selected | the view  | a child of the container, shown                 |
//
// Ownership: a tab owns its view; deleting a tab that is still held removes it from its tab view
// first.

#include <yolxx/app/Archivable.h>
#include <yolxx/controls/TabView.h>
#include <yolxx/graphics/Rect.h>
#include <yolxx/support/SupportDefs.h>

class YMessage;
class YTabView;
class YView;

class YOLXX_EXPORT YTab : public YArchivable {
public:
	// No label, enabled, not focused; the view (may be NULL) is owned.
	explicit YTab(YView *view = NULL);
	virtual ~YTab();

	// Stores a copy (NULL: none); nothing is redrawn.
	virtual void SetLabel(const char *label);
	const char *Label() const;

	// In a tab view: this tab becomes the selection (the old one deselected), its view shown.
	virtual void Select();
	// Only for the selected tab: nothing is selected, its view hidden.
	virtual void Deselect();
	bool IsSelected() const;

	// Only stored. A disabled tab draws greyed and can still be selected.
	virtual void SetEnabled(bool enabled);
	bool IsEnabled() const;
	virtual void MakeFocus(bool focus = true);
	bool IsFocus() const;

	// False for a view in a tree or window. The old view leaves its parent and goes to
	// previous, or is deleted when previous is NULL; the new one joins the container.
	virtual bool SetView(YView *view, YView **previous = NULL);
	YView *View() const;
	YTabView *TabView() const;

	// Empty here.
	virtual void DrawFocusMark(YView *owner, YRect frame);
	// Centred in the owner's font; nothing without a label.
	virtual void DrawLabel(YView *owner, YRect frame);
	// The edges (no bottom edge), the fill for the front tab, then the label and focus mark.
	virtual void DrawTab(YView *owner, YRect frame, y_tab_position position, bool full = true);

private:
	friend class YTabView;

	YTab(const YTab &) = delete;
	YTab &operator=(const YTab &) = delete;

	char *fLabel;
	bool fEnabled;
	bool fFocus;
	YView *fView;
	YTabView *fTabView;
};
