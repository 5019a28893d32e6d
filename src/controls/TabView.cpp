// YTabView: the tabs and their layout, the strip and the box, selection by press.
#include <yolxx/controls/TabView.h>

#include <yolxx/app/Message.h>
#include <yolxx/controls/Tab.h>
#include <yolxx/graphics/Font.h>
#include <yolxx/graphics/GuiEvents.h>
#include <yolxx/graphics/Region.h>
#include <yolxx/interface/InterfaceDefs.h>

YTabView::YTabView(YRect frame, const char *name, y_button_width width, uint32 resizingMode,
	uint32 flags)
	:
	YView(frame, name, resizingMode, flags),
	fTabWidth(width),
	fSelection(-1),
	fContainer(NULL)
{
	y_font_height height;
	GetFontHeight(&height);
	// Must be set before ContainerFrame is called, which reads it.
	fTabHeight = height.ascent + height.descent + 2;
	fContainer = new YView(ContainerFrame(), NULL, Y_FOLLOW_NONE, 0);
	AddChild(fContainer);
}

YTabView::~YTabView()
{
	while (YTab *tab = static_cast<YTab *>(fTabs.RemoveItem(0))) {
		// Clearing the link keeps the tab's destructor from calling RemoveTab on a tab that has
		// already left the list. That destructor also deletes the tab's view.
		tab->fTabView = NULL;
		delete tab;
	}
}

YRect
YTabView::ContainerFrame() const
{
	YRect frame = Bounds();
	// The container lies below the strip and 2 units inside the box: bounds 0,0,200,150 and a tab
	// height of 16 give 2,18,198,148.
	frame.top += fTabHeight;
	frame.InsetBy(2, 2);
	return frame;
}

// ---- tabs

void
YTabView::Select(int32 index)
{
	// A negative index means no selection, and the check on fSelection ensures there is a selected
	// tab to deselect below.
	if (index == fSelection || (index < 0 && fSelection < 0) || index >= CountTabs())
		return;
	if (index < 0)
		TabAt(fSelection)->Deselect();
	else
		TabAt(index)->Select();
}

int32 YTabView::Selection() const { return fSelection; }

bool
YTabView::AddTab(YView *view, YTab *tab)
{
	if (view != NULL && (view->Parent() != NULL || view->Window() != NULL))
		return false;
	// A tab can belong to one tab view at a time, and at least one of view and tab must be given.
	if ((tab != NULL && tab->fTabView != NULL) || (view == NULL && tab == NULL))
		return false;
	const bool made = tab == NULL;
	YView *previous = NULL;
	if (made) {
		tab = new YTab(view);
		tab->SetLabel(view->Name());
	} else if (view != NULL && !tab->SetView(view, &previous)) {
		return false;
	}
	if (!fTabs.AddItem(tab)) {
		// Undoes the work so the caller keeps what it passed in. A tab made here gives up the view
		// before it is deleted, since its destructor would delete the view too.
		if (made) {
			// The view stays the caller's.
			tab->fView = NULL;
			delete tab;
		} else if (view != NULL) {
			// The former view goes back into the tab, and the new one comes out through given
			// instead of being deleted.
			YView *given = NULL;
			tab->SetView(previous, &given);
		}
		return false;
	}
	// The tab's previous view is no one's once the new one took its place.
	delete previous;
	// Linked only once the list has accepted the tab; until then SetView sees no container and
	// attaches nothing.
	tab->fTabView = this;
	if (tab->fView != NULL && fContainer != NULL) {
		// Hidden before it is attached, so it does not appear over the selected tab's view. If
		// nothing is selected yet, Select shows it again.
		tab->fView->Hide();
		fContainer->AddChild(tab->fView);
		if (fSelection < 0)
			tab->Select();
	}
	return true;
}

// Hands the tab to the caller together with its view, which is detached but not deleted. Returns
// NULL if the list has no such index.
YTab *
YTabView::RemoveTab(int32 index)
{
	YTab *tab = static_cast<YTab *>(fTabs.RemoveItem(index));
	if (tab == NULL)
		return NULL;
	tab->fTabView = NULL;
	if (tab->fView != NULL && fContainer != NULL)
		fContainer->RemoveChild(tab->fView);
	// Keeps fSelection on the same tab: with tab 3 selected, removing tab 1 makes it 2. Removing
	// the selected tab leaves none selected, and no neighbour takes over.
	if (index == fSelection)
		fSelection = -1;
	else if (index < fSelection)
		fSelection--;
	return tab;
}

int32 YTabView::CountTabs() const { return fTabs.CountItems(); }
YTab *YTabView::TabAt(int32 index) const { return static_cast<YTab *>(fTabs.ItemAt(index)); }

YView *
YTabView::ViewForTab(int32 index) const
{
	const YTab *tab = TabAt(index);
	return tab != NULL ? tab->fView : NULL;
}

int32
YTabView::TabIndexOf(const YTab *tab) const
{
	// The back link is checked first, so a tab of another tab view, or one already unlinked, gives
	// -1 without a search.
	if (tab == NULL || tab->fTabView != this)
		return -1;
	return fTabs.IndexOf(const_cast<YTab *>(tab));
}

YView *YTabView::ContainerView() const { return fContainer; }

void
YTabView::ChildRemoving(YView *child)
{
	if (child == NULL || child != fContainer)
		return;
	// Every tab's view leaves with it: the container must not delete views the tabs own.
	const int32 count = CountTabs();
	for (int32 i = 0; i < count; i++) {
		YView *view = TabAt(i)->fView;
		if (view != NULL && view->Parent() == fContainer)
			fContainer->RemoveChild(view);
	}
	// With its container gone no tab can show a view, so the selection is dropped as well.
	fSelection = -1;
	fContainer = NULL;
}

// ---- layout and drawing

YRect
YTabView::TabFrame(int32 index) const
{
	const int32 count = CountTabs();
	if (index < 0 || index >= count)
		return YRect();
	YFont font;
	GetFont(&font);
	const YRect b = Bounds();
	float left = b.left, width = 0, widest = 0;
	for (int32 i = 0; i < count; i++) {
		const char *label = TabAt(i)->fLabel;
		const float lw = label != NULL ? font.StringWidth(label) : 0;
		// A tab is its label plus 2 units wide, and at least 10.
		const float tw = lw + 2 > 10 ? lw + 2 : 10;
		if (tw > widest)
			widest = tw;
		if (fTabWidth == Y_WIDTH_FROM_LABEL) {
			// Tabs before the one asked for push it right by their width and a gap of 5. With
			// labels 40 and 5 wide, tab 0 is 42 wide and tab 1 starts at 47 with the minimum width
			// of 10.
			if (i == index) {
				width = tw;
				break;
			}
			left += tw + 5;
		}
	}
	if (fTabWidth == Y_WIDTH_AS_USUAL) {
		// Here the widest tab sets the width for all: with a widest of 42, tab 2 starts 94 units
		// from the left edge.
		left = b.left + (widest + 5) * (float)index;
		width = widest;
	} else if (fTabWidth != Y_WIDTH_FROM_LABEL) {
		width = widest;
	}
	return YRect(left, b.top, left + width, b.top + fTabHeight);
}

YRect
YTabView::DrawTabs()
{
	const int32 count = CountTabs();
	for (int32 i = 0; i < count; i++) {
		if (i != fSelection)
			TabAt(i)->DrawTab(this, TabFrame(i), i == 0 ? Y_TAB_FIRST : Y_TAB_ANY, true);
	}
	// The selected tab is drawn after the others so that it lies on top. Its frame is returned
	// because DrawBox leaves the gap there.
	YTab *selected = TabAt(fSelection);
	if (selected == NULL)
		return YRect();
	const YRect frame = TabFrame(fSelection);
	selected->DrawTab(this, frame, Y_TAB_FRONT, true);
	return frame;
}

void
YTabView::DrawBox(YRect selectedTabFrame)
{
	YRect r = Bounds();
	r.top += fTabHeight;
	y_rgb_color light = y_ui_color(Y_SHINE_COLOR);
	y_rgb_color dark = y_ui_color(Y_SHADOW_COLOR);
	if (!IsEnabled()) {
		light.disable(ViewColor());
		dark.disable(ViewColor());
	}
	PushState();
	// The box's top edge stays open under the selected tab.
	YRegion clip(r);
	if (selectedTabFrame.IsValid())
		clip.Exclude(YRect(selectedTabFrame.left, selectedTabFrame.top - 1,
			selectedTabFrame.right, selectedTabFrame.bottom + 1));
	ConstrainClippingRegion(&clip);
	SetPenSize(0);
	SetDrawingMode(Y_OP_COPY);
	SetHighColor(light);
	StrokeRect(r);
	SetHighColor(dark);
	StrokeLine(YPoint(r.left, r.bottom), YPoint(r.right, r.bottom));
	StrokeLine(YPoint(r.right, r.bottom), YPoint(r.right, r.top));
	PopState();
}

void
YTabView::Draw(YRect)
{
	DrawBox(DrawTabs());
}

void
YTabView::MouseDown(YPoint where)
{
	int32 clicks = 1;
	// Only a single primary press on the strip of an enabled view counts. clicks is tested last
	// because the query has to fill it in first.
	if (where.y > fTabHeight + 1 || !IsEnabled()
		|| !QueryCurrentMouse(true, Y_PRIMARY_MOUSE_BUTTON, true, &clicks) || clicks > 1)
		return;
	int32 hit = -1;
	// Searches from the last tab back, so where frames overlap the later tab wins.
	for (int32 i = CountTabs() - 1; i >= 0; i--) {
		if (TabFrame(i).Contains(where)) {
			hit = i;
			break;
		}
	}
	if (hit < 0 || hit == fSelection)
		return;
	TabAt(hit)->Select();
	const YRect b = Bounds();
	// Select already shows and hides the views, so only the strip, down to the box's top edge, is
	// redrawn. Calling Select directly does not request this.
	Invalidate(YRect(b.left, b.top, b.right, b.top + fTabHeight));
}

void
YTabView::SetTabWidth(y_button_width width)
{
	if (width == fTabWidth)
		return;
	fTabWidth = width;
	const YRect b = Bounds();
	Invalidate(YRect(b.left, b.top, b.right, b.top + fTabHeight));
}

y_button_width YTabView::TabWidth() const { return fTabWidth; }

void
YTabView::SetTabHeight(float height)
{
	// The negated test refuses NaN as well as zero and negative heights.
	if (!(height > 0) || height == fTabHeight)
		return;
	fTabHeight = height;
	if (fContainer != NULL) {
		// Computed after fTabHeight has changed, so the container follows the new strip height.
		const YRect frame = ContainerFrame();
		fContainer->MoveTo(frame.LeftTop());
		fContainer->ResizeTo(frame.Width(), frame.Height());
	}
	Invalidate(true);
}

float YTabView::TabHeight() const { return fTabHeight; }
