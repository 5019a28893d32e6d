// YListView: attaching, drawing, focus, the mouse and the keys, and scrolling inside a scroll
// view that targets the list.
#include <yolxx/controls/ListView.h>

#include <yolxx/app/Message.h>
#include <yolxx/controls/ListItem.h>
#include <yolxx/graphics/Font.h>
#include <yolxx/graphics/GuiEvents.h>
#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/interface/Window.h>

#include "controls/ListKeys.h"
#include "controls/ListRows.h"

// ---- attaching and fonts

void
YListView::AttachedToWindow()
{
	// The list fills in the window only if the invoker has no target yet.
	if (YInvoker::Target(NULL) == NULL)
		SetTarget(Window(), NULL);
}

void
YListView::DetachedFromWindow()
{
	if (Window() != NULL && YInvoker::Target(NULL) == static_cast<YHandler *>(Window()))
		SetTarget(NULL, NULL);
}

void
YListView::SetFont(const YFont *font, uint8 mask)
{
	if (font == NULL)
		return;
	YView::SetFont(font, mask);
	YFont now;
	// The font is read back because the mask may have applied only part of the one passed in.
	// Items must be measured with the font now in effect.
	GetFont(&now);
	const int32 count = CountItems();
	for (int32 i = 0; i < count; i++)
		ItemAt(i)->Update(this, &now);
}

// ---- drawing

void
YListView::Draw(YRect updateRect)
{
	YWindow *window = Window();
	if (window == NULL)
		return;
	const bool active = window->IsActivate();
	const bool focus = IsFocus();
	// The frame is drawn only in the active window; WindowActivated repaints it when that changes.
	if (focus && active)
		StrokeFocusFrame(true);
	const float u = UnitsPerPixel();
	const YRect inset = Bounds().InsetByCopy(u, u);
	const bool cursorShown = IsEnabled() && focus && active;
	EachRow([&](int32 i, YRect row) {
		// Rows only go down: none after this one meets the update.
		if (row.top > updateRect.bottom)
			return false;
		if (!row.Intersect(updateRect))
			return true;
		if (row.top > inset.bottom)
			return false;
		// The item receives its full row to lay itself out in, while drawing is clipped to the
		// inset so that it cannot paint over the focus frame.
		const YRect clip = row & inset;
		if (!clip.IsValid())
			return true;
		PushState();
		ConstrainClippingRegion(clip);
		ItemAt(i)->DrawItem(this, row, true);
		// Stroked after DrawItem so that the item does not paint over it. The surrounding push and
		// pop keep the pen, color and clipping from reaching the next row.
		if (i == fPosition && cursorShown) {
			SetPenSize(0);
			SetDrawingMode(Y_OP_COPY);
			SetHighColor(0, 0, 0, 255);
			StrokeRect(row);
		}
		PopState();
		return true;
	});
}

// Hiding works by stroking the same rectangle in the view color.
void
YListView::StrokeFocusFrame(bool shown)
{
	PushState();
	SetPenSize(0);
	SetDrawingMode(Y_OP_COPY);
	SetHighColor(shown ? y_ui_color(Y_FOCUS_INDICATOR_COLOR) : ViewColor());
	StrokeRect(Bounds());
	PopState();
}

void
YListView::MakeFocus(bool focus)
{
	if (focus == IsFocus())
		return;
	YView::MakeFocus(focus);
	if (IsVisible() && (Flags() & Y_WILL_DRAW) != 0) {
		StrokeFocusFrame(focus);
		// Draw outlines the position row only while the list has focus, so that row must be
		// repainted as well. A position of -1 has no frame and invalidates nothing.
		InvalidateItem(fPosition);
	}
}

void
YListView::WindowActivated(bool active)
{
	InvalidateItem(fPosition);
	if (IsFocus() && (Flags() & Y_WILL_DRAW) != 0)
		StrokeFocusFrame(active);
}

// Finds its rows through their selected flags, so it has to run before a Select that clears them.
void
YListView::InvalidateSelection()
{
	if (fFirstSelected < 0)
		return;
	for (int32 i = fFirstSelected; i <= fLastSelected; i++) {
		if (IsItemSelected(i))
			InvalidateItem(i);
	}
}

// ---- the mouse

void
YListView::ToggleItem(int32 index)
{
	// A selected row is deselected whatever the list type. Redrawing the toggled row is left to
	// the callers.
	if (IsItemSelected(index)) {
		Deselect(index);
		return;
	}
	const bool extend = fListType == Y_MULTIPLE_SELECTION_LIST;
	// The rows losing their selection are redrawn too.
	if (!extend)
		InvalidateSelection();
	Select(index, extend);
}

void
YListView::MouseDown(YPoint where)
{
	int32 clicks = 1;
	if (!IsEnabled() || !QueryCurrentMouse(true, Y_PRIMARY_MOUSE_BUTTON, true, &clicks)
		|| clicks > 2)
		return;
	if ((Flags() & Y_NAVIGABLE) != 0 && !IsFocus())
		MakeFocus(true);
	// A double click invokes with the present selection and toggles nothing, wherever the pointer
	// is.
	if (clicks == 2) {
		if (fFirstSelected >= 0)
			Invoke(NULL);
		return;
	}
	const int32 index = IndexOf(where, true);
	// A click outside the rows gives index -1 and no item, so selection and position stay as they
	// are.
	YListItem *item = ItemAt(index);
	if (item == NULL || !item->IsEnabled())
		return;
	ToggleItem(index);
	if (index != fPosition) {
		// The old row is invalidated while fPosition still names it, which removes its outline.
		InvalidateItem(fPosition);
		fPosition = index;
	}
	InvalidateItem(index);
}

void YListView::MouseUp(YPoint) {}
void YListView::MouseMoved(YPoint, uint32, const YMessage *) {}

// ---- the keys

void
YListView::KeyDown(const char *bytes, int32 numBytes)
{
	if (!IsEnabled() || !IsFocus() || numBytes != 1 || bytes == NULL)
		return;
	// The old position is kept because PositionMoved is given it after fPosition has changed.
	const int32 position = fPosition;
	const int32 count = CountItems();
	switch (bytes[0]) {
		case list_keys::kHome:
			if (position >= 1) {
				fPosition = 0;
				PositionMoved(position, false);
			}
			break;
		case list_keys::kEnd:
			// In an empty list count - 1 is -1, so a position of -1 does not move.
			if (position < count - 1) {
				fPosition = count - 1;
				PositionMoved(position, true);
			}
			break;
		case list_keys::kEnter:
			if (fFirstSelected >= 0)
				Invoke(NULL);
			break;
		case list_keys::kEscape:
			// Escape works in two steps: the first press drops the position, and a press without
			// one clears the selection.
			if (position >= 0) {
				InvalidateItem(position);
				fPosition = -1;
			} else if (fFirstSelected >= 0) {
				DeselectAll();
				Invalidate(true);
			}
			break;
		case list_keys::kUp:
			if (position >= 1) {
				fPosition = position - 1;
				PositionMoved(position, false);
			}
			break;
		case list_keys::kDown:
			// From no position, -1, the first press lands on row 0.
			if (position < count - 1) {
				fPosition = position + 1;
				PositionMoved(position, true);
			}
			break;
		case list_keys::kSpace: {
			YListItem *item = ItemAt(position);
			// The position may be -1 here, and a disabled item cannot be toggled.
			if (position >= 0 && item != NULL && item->IsEnabled()) {
				ToggleItem(position);
				InvalidateItem(position);
			}
			break;
		}
		case list_keys::kLeft:
		case list_keys::kRight:
			ScrollSideways(bytes[0] == list_keys::kLeft);
			break;
		default:
			break;
	}
}

void YListView::KeyUp(const char *, int32) {}
