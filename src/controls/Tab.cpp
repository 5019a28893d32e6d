/*
 * Implements one tab of a tab view: its label, its state and the view it owns and shows while
 * selected. Selection is not stored in the tab but as an index in the tab view, which Select and
 * Deselect change while showing or hiding the views. SetView swaps the owned view and attaches the
 * new one to the tab view's container. Drawing is done on an owner view passed in, with DrawTab
 * painting the frame and then calling DrawLabel and DrawFocusMark inside it.
 */
#include <yolxx/controls/Tab.h>

#include <yolxx/controls/TabView.h>
#include <yolxx/graphics/Font.h>
#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/interface/View.h>
#include <yolxx/support/String.h>

YTab::YTab(YView *view)
	:
	fLabel(NULL),
	fEnabled(true),
	fFocus(false),
	fView(view),
	fTabView(NULL)
{
}

YTab::~YTab()
{
	// Leaves the tab view before the view is deleted, so that the list, the selection and the
	// container let go of it. The tab view's destructor clears fTabView first, which skips this
	// step.
	if (fTabView != NULL)
		fTabView->RemoveTab(fTabView->TabIndexOf(this));
	delete[] fLabel;
	if (fView != NULL) {
		fView->RemoveSelf();
		delete fView;
	}
}

void
YTab::SetLabel(const char *label)
{
	delete[] fLabel;
	fLabel = label != NULL ? YStrdup(label) : NULL;
}

const char *YTab::Label() const { return fLabel; }

void
YTab::Select()
{
	if (fTabView == NULL || IsSelected())
		return;
	// The old tab must be deselected before the index changes: Deselect does nothing unless its
	// tab is the selected one, and the old view would stay visible.
	YTab *selected = fTabView->TabAt(fTabView->fSelection);
	if (selected != NULL)
		selected->Deselect();
	fTabView->fSelection = fTabView->TabIndexOf(this);
	if (fView != NULL)
		fView->Show();
}

void
YTab::Deselect()
{
	if (!IsSelected())
		return;
	fTabView->fSelection = -1;
	if (fView != NULL)
		fView->Hide();
}

bool
YTab::IsSelected() const
{
	// The test for a negative selection is needed because TabIndexOf returns -1 for a tab it does
	// not find, which would match an empty selection.
	return fTabView != NULL && fTabView->fSelection >= 0
		&& fTabView->TabIndexOf(this) == fTabView->fSelection;
}

void YTab::SetEnabled(bool enabled) { fEnabled = enabled; }
bool YTab::IsEnabled() const { return fEnabled; }
void YTab::MakeFocus(bool focus) { fFocus = focus; }
bool YTab::IsFocus() const { return fFocus; }

bool
YTab::SetView(YView *view, YView **previous)
{
	if (previous != NULL)
		*previous = NULL;
	// The view it holds already: storing it again would hand it out or delete it while kept.
	if (view != NULL && view == fView)
		return true;
	// Refuses a view attached elsewhere before anything changes, so after a false result the tab
	// still has its old view.
	if (view != NULL && (view->Parent() != NULL || view->Window() != NULL))
		return false;
	if (fView != NULL) {
		fView->RemoveSelf();
		// Ownership of the old view passes to a caller that asks for it; otherwise the view is
		// deleted.
		if (previous != NULL)
			*previous = fView;
		else
			delete fView;
	}
	fView = view;
	YView *container = fTabView != NULL ? fTabView->fContainer : NULL;
	if (view != NULL && container != NULL) {
		if (IsSelected())
			view->Show();
		else
			view->Hide();
		container->AddChild(view);
	}
	return true;
}

YView *YTab::View() const { return fView; }
YTabView *YTab::TabView() const { return fTabView; }

void YTab::DrawFocusMark(YView *, YRect) {}

void
YTab::DrawLabel(YView *owner, YRect frame)
{
	if (owner == NULL || fLabel == NULL)
		return;
	y_rgb_color color = y_ui_color(Y_PANEL_TEXT_COLOR);
	if (!fEnabled)
		color.disable(owner->ViewColor());
	owner->SetHighColor(color);
	YFont font;
	owner->GetFont(&font);
	y_font_height height;
	font.GetHeight(&height);
	const float width = font.StringWidth(fLabel);
	// Centred across the frame: a label 40 wide in a frame 60 wide starting at 10 begins at 20. A
	// wider label starts left of the frame and is cut by the clipping DrawTab sets.
	owner->DrawString(fLabel,
		YPoint(frame.left + (frame.Width() - width) * 0.5f, frame.top + height.ascent + 1));
}

void
YTab::DrawTab(YView *owner, YRect frame, y_tab_position position, bool)
{
	if (owner == NULL)
		return;
	y_rgb_color light = y_ui_color(Y_SHINE_COLOR);
	y_rgb_color dark = y_ui_color(Y_SHADOW_COLOR);
	owner->PushState();
	const y_rgb_color fill =
		position == Y_TAB_FRONT ? y_rgb_color{235, 220, 30, 255} : owner->ViewColor();
	if (!fEnabled) {
		light.disable(fill);
		dark.disable(fill);
	}
	owner->SetPenSize(0);
	owner->SetDrawingMode(Y_OP_COPY);
	if (position == Y_TAB_FRONT) {
		owner->SetHighColor(fill);
		owner->FillRect(frame);
	}
	// Only the left, top and right edges are drawn; the bottom stays open towards the box.
	owner->SetHighColor(light);
	owner->StrokeLine(YPoint(frame.left, frame.bottom), YPoint(frame.left, frame.top));
	owner->StrokeLine(YPoint(frame.left, frame.top), YPoint(frame.right, frame.top));
	owner->SetHighColor(dark);
	owner->StrokeLine(YPoint(frame.right, frame.top), YPoint(frame.right, frame.bottom));
	// Set after the edges are drawn, so that the label and focus mark cannot paint over them.
	// PopState lifts it.
	owner->ConstrainClippingRegion(frame.InsetByCopy(1, 1));
	DrawLabel(owner, frame);
	DrawFocusMark(owner, frame);
	owner->PopState();
}
