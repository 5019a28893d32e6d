#pragma once
// YTabView: a row of tabs along the top edge and, below it, a framed box holding a container
// view; each YTab has a label and a view, and only the selected tab's view shows in the
// container. A press on a tab selects it. The tabs are laid out by a width mode, drawn unselected
// first and the selected one last (filled with a fixed yellow), then the box, whose top edge stays
// open under the selected tab.
//
// Threads: an attached tab view belongs to its window's thread; other threads hold the window's
// lock.
//
// | width mode          | tab i spans (W: the widest tab, tw: its own width, both >= 10) |
// | Y_WIDTH_FROM_LABEL  | side by side, 5 apart, each tw wide                            |
// | Y_WIDTH_AS_USUAL    | left + (W + 5) x i, W wide                                     |
// | Y_WIDTH_FROM_WIDEST | every tab the same frame, left .. left + W                     |
//
// Ownership: the tab view owns its tabs, a tab its view; every tab's view is a child of the
// container, shown only for the selected tab.

#include <yolxx/graphics/Rect.h>
#include <yolxx/interface/View.h>
#include <yolxx/support/List.h>
#include <yolxx/support/SupportDefs.h>

class YTab;

// The width rule of tabs (and of alert buttons).
enum y_button_width : int32 {
	Y_WIDTH_AS_USUAL = 0,
	Y_WIDTH_FROM_LABEL = 1,
	Y_WIDTH_FROM_WIDEST = 2
};

// Where a tab is drawn: the first, the selected one in front, or any other.
enum y_tab_position : int32 {
	Y_TAB_FIRST = 0,
	Y_TAB_FRONT = 1,
	Y_TAB_ANY = 2
};

class YOLXX_EXPORT YTabView : public YView {
public:
	// The tab height is the font's ascent + descent + 2; the container fills the box below it,
	// inset by 2.
	YTabView(YRect frame, const char *name, y_button_width width = Y_WIDTH_AS_USUAL,
		uint32 resizingMode = Y_FOLLOW_ALL,
		uint32 flags = Y_WILL_DRAW | Y_NAVIGABLE | Y_FRAME_EVENTS);
	// Deletes the tabs (and so their views), then the other children.
	virtual ~YTabView();

	// Nothing for the current selection, a negative index without a selection or an index past
	// the last tab; a negative index deselects. The strip is not redrawn.
	virtual void Select(int32 index);
	int32 Selection() const;

	// A new tab for the view (labelled with its name) when tab is NULL, else the tab given, with
	// the view when given (the tab's previous view is deleted). The first tab added is selected.
	// False for a view in a tree or window, a tab in a tab view, or neither given.
	virtual bool AddTab(YView *view, YTab *tab = NULL);
	// The tab, whose view leaves the container; the caller owns it. NULL without a tab there.
	virtual YTab *RemoveTab(int32 index);
	int32 CountTabs() const;
	YTab *TabAt(int32 index) const;
	YView *ViewForTab(int32 index) const;
	// -1 for NULL or a tab of another tab view.
	int32 TabIndexOf(const YTab *tab) const;
	YView *ContainerView() const;

	// (0, 0, -1, -1) outside the list.
	virtual YRect TabFrame(int32 index) const;
	// The selected tab's frame, (0, 0, -1, -1) when none.
	virtual YRect DrawTabs();
	virtual void DrawBox(YRect selectedTabFrame);
	virtual void Draw(YRect updateRect);
	virtual void MouseDown(YPoint where);
	virtual void ChildRemoving(YView *child);

	virtual void SetTabWidth(y_button_width width);
	y_button_width TabWidth() const;
	// Nothing unless above 0 and different; the container follows.
	virtual void SetTabHeight(float height);
	float TabHeight() const;

private:
	friend class YTab;

	YTabView(const YTabView &) = delete;
	YTabView &operator=(const YTabView &) = delete;

	// The container's frame for the current bounds and tab height.
	YRect ContainerFrame() const;

	YList fTabs;
	y_button_width fTabWidth;
	float fTabHeight;
	int32 fSelection;
	YView *fContainer;
};
