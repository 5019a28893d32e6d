// YMenuField: a label and a menu bar with one item whose submenu is the field's menu; the field
// takes the focus and aims the mouse and the keys at the bar's item.

#include <yolxx/controls/MenuField.h>

#include <yolxx/controls/Menu.h>
#include <yolxx/controls/MenuBar.h>
#include <yolxx/controls/MenuItem.h>
#include <yolxx/graphics/Font.h>
#include <yolxx/graphics/GraphicsDefs.h>
#include <yolxx/support/String.h>

namespace {

// Places a label beside a one-item menu bar and passes input on to that bar. Mouse points go
// through AimAtItem, which can move them onto the item, and are then converted to the bar's
// coordinates. Changes of menu, font or divider end in PlaceBar, which positions the bar after the
// label. The bar pointer becomes NULL when the bar is removed as a child, so methods that use it
// test it first. Losing the focus or the window's activation clears the bar's selection.
constexpr char kDown = 31;

float
LabelWidth(const YView *view, const char *label)
{
	if (label == NULL)
		return 0;
	YFont font;
	view->GetFont(&font);
	const float width = font.StringWidth(label);
	return width > 0 ? width : 0;
}

}	// namespace

// The label is copied. A negative divider means that the label area is as wide as the label
// itself.
YMenuField::YMenuField(YRect frame, const char *name, const char *label, YMenu *menu,
	bool fixedSize, uint32 resizingMode, uint32 flags)
	: YView(frame, name, resizingMode, flags),
	  fFixedSize(fixedSize),
	  fAlignment(Y_ALIGN_LEFT),
	  fDivider(-1),
	  fLabel(label != NULL ? YStrdup(label) : NULL),
	  fMenuBar(NULL),
	  fMenu(NULL)
{
	// Unless the size is fixed, the bar fits itself to its item. It has to exist before SetMenu
	// runs.
	fMenuBar = new YMenuBar(frame, NULL, Y_FOLLOW_NONE, Y_ITEMS_IN_ROW, !fixedSize);
	AddChild(fMenuBar);
	// The field hands the bar the mouse itself.
	fMenuBar->SetEventMask(0, 0);
	fMenuBar->SetBorder(Y_BORDER_FRAME);
	SetMenu(menu);
}

YMenuField::~YMenuField()
{
	delete[] fLabel;
}

YMenuBar *
YMenuField::MenuBar() const
{
	return fMenuBar;
}

YMenu *
YMenuField::Menu() const
{
	return fMenu;
}

YMenuItem *
YMenuField::MenuItem() const
{
	return fMenu != NULL ? fMenu->Superitem() : NULL;
}

const char *
YMenuField::Label() const
{
	return fLabel;
}

float
YMenuField::Divider() const
{
	return fDivider;
}

y_alignment
YMenuField::Alignment() const
{
	return fAlignment;
}

// Replaces the field's menu and deletes the old one; NULL just removes it. The new menu is added
// first, so when the bar refuses it, for example because it already has a superitem, the old one
// stays in place.
bool
YMenuField::SetMenu(YMenu *menu)
{
	if (fMenuBar == NULL)
		return false;
	if (menu != NULL && !fMenuBar->AddItem(menu))
		return false;
	if (fMenu != NULL) {
		YMenu *old = fMenu;
		// This deletes the item around the old menu but not the menu itself. The new item moves
		// from index 1 to 0, where the mouse and key methods expect it.
		fMenuBar->RemoveItem(old);
		delete old;
	}
	fMenu = menu;
	fMenuBar->ResizeToPreferred();
	PlaceBar();
	Invalidate();
	return true;
}

void
YMenuField::SetLabel(const char *label)
{
	delete[] fLabel;
	fLabel = label != NULL ? YStrdup(label) : NULL;
	Invalidate();
}

void
YMenuField::SetAlignment(y_alignment alignment)
{
	if (alignment == fAlignment)
		return;
	fAlignment = alignment;
	if (fLabel != NULL)
		Invalidate();
}

void
YMenuField::SetDivider(float divider)
{
	// All negative dividers mean the same, so going from one to another changes nothing.
	if ((divider < 0 && fDivider < 0) || divider == fDivider)
		return;
	fDivider = divider;
	if (fMenuBar != NULL)
		PlaceBar();
	Invalidate();
}

float
YMenuField::LabelAreaWidth() const
{
	if (fDivider >= 0)
		return fDivider;
	return LabelWidth(this, fLabel);
}

void
YMenuField::PlaceBar()
{
	if (fMenuBar == NULL)
		return;
	// One pixel separates label and bar, and the bar is centred vertically: a bar of height 20 in
	// a field of 30 gets y 5.
	const float x = LabelAreaWidth() + UnitsPerPixel();
	const float y = (Frame().Height() - fMenuBar->Frame().Height()) * 0.5f;
	fMenuBar->MoveTo(x, y);
	// Done after the move, because the new width runs from the bar's new left edge to the field's
	// right edge.
	if (fFixedSize)
		fMenuBar->ResizeTo(Bounds().right - fMenuBar->Frame().left, fMenuBar->Frame().Height());
}

void
YMenuField::SetFont(const YFont *font, uint8 mask)
{
	YView::SetFont(font, mask);
	if (fMenuBar != NULL) {
		YFont own;
		GetFont(&own);
		// The mask may change only part of the font, so the bar gets the complete resulting font.
		// The bar is then placed again because the label's width may differ.
		fMenuBar->SetFont(&own, 255);
		PlaceBar();
	}
	Invalidate();
}

void
YMenuField::ResizeToPreferred()
{
	YView::ResizeToPreferred();
	PlaceBar();
}

void
YMenuField::GetPreferredSize(float *width, float *height)
{
	float w = 0, h = 0;
	if (fMenuBar != NULL)
		fMenuBar->GetPreferredSize(&w, &h);
	w += LabelAreaWidth() + 2 * UnitsPerPixel();
	y_font_height fh;
	GetFontHeight(&fh);
	// The field leaves 10 units around its text even if the bar is lower: ascent 12 and descent 4
	// give at least 26.
	const float least = fh.ascent + fh.descent + 10;
	if (h < least)
		h = least;
	if (width != NULL)
		*width = w;
	if (height != NULL)
		*height = h;
}

void
YMenuField::ChildRemoving(YView *child)
{
	if (child != NULL && child == fMenuBar) {
		// The menu belongs to the bar's item, so both pointers are dropped together.
		fMenuBar = NULL;
		fMenu = NULL;
	}
	YView::ChildRemoving(child);
}

void
YMenuField::Draw(YRect)
{
	// A divider of 0 leaves no label area, so no text is drawn.
	if (Window() == NULL || fLabel == NULL || fDivider == 0)
		return;
	y_font_height fh;
	GetFontHeight(&fh);
	const float h = fh.ascent + fh.descent;
	const YRect b = Bounds();
	const float w = LabelAreaWidth();
	const float lw = LabelWidth(this, fLabel);
	float x = 0;
	// Alignment matters only with a set divider. At 100 with a label of 60, right alignment starts
	// at 40 and centring at 20.
	if (fDivider >= 0 && fAlignment == Y_ALIGN_RIGHT)
		x = w - lw;
	else if (fDivider >= 0 && fAlignment == Y_ALIGN_CENTER)
		x = (w - lw) * 0.5f;
	// Centres the text and finds its baseline: height 30, ascent 12 and descent 4 give 15 - 8 + 12
	// + 1 = 20.
	const float y = b.top + (b.bottom - b.top) * 0.5f - h * 0.5f + fh.ascent + 1;

	PushState();
	// Keeps a label wider than the divider from running under the bar.
	ConstrainClippingRegion(YRect(b.left, b.top, w, b.bottom));
	const y_rgb_color view = ViewColor();
	const bool enabled = IsEnabled();
	SetHighColor(enabled ? y_ui_color(Y_PANEL_TEXT_COLOR)
		: y_ui_color(Y_SHINE_COLOR).disable_copy(view));
	SetLowColor(view);
	DrawString(fLabel, YPoint(x, y));
	if (!enabled) {
		// Etched: dark again one unit up and left.
		SetHighColor(y_ui_color(Y_SHADOW_COLOR).disable_copy(view));
		DrawString(fLabel, YPoint(x - 1, y - 1));
	}
	PopState();
}

// Moves a point outside the bar's item to the item's centre, so that the label acts as part of the
// button. Without always, this stops once an item is selected, and the bar can see a press outside
// and close. Releases pass always, so letting go over the label still counts as on the item. It
// gives false when there is no item to aim at.
bool
YMenuField::AimAtItem(YPoint *where, bool always) const
{
	if (fMenuBar == NULL || fMenuBar->ItemAt(0) == NULL)
		return false;
	const YRect f = fMenuBar->ItemFrame(0);
	const YPoint p = fMenuBar->ConvertFromParent(*where);
	if (!f.Contains(p) && (always || fMenuBar->CurrentSelection() == NULL)) {
		const YPoint centre((f.left + f.right) * 0.5f, (f.top + f.bottom) * 0.5f);
		*where = fMenuBar->ConvertToParent(centre);
	}
	return true;
}

void
YMenuField::MouseDown(YPoint where)
{
	if ((Flags() & Y_NAVIGABLE) != 0 && !IsFocus())
		MakeFocus(true);
	if (!AimAtItem(&where, false))
		return;
	fMenuBar->MouseDown(fMenuBar->ConvertFromParent(where));
}

void
YMenuField::MouseUp(YPoint where)
{
	if (!AimAtItem(&where, true))
		return;
	fMenuBar->MouseUp(fMenuBar->ConvertFromParent(where));
}

void
YMenuField::MouseMoved(YPoint where, uint32 transit, const YMessage *dragMessage)
{
	if (!AimAtItem(&where, false))
		return;
	fMenuBar->MouseMoved(fMenuBar->ConvertFromParent(where), transit, dragMessage);
}

void
YMenuField::KeyDown(const char *bytes, int32 numBytes)
{
	if (bytes == NULL || numBytes <= 0 || fMenuBar == NULL || fMenuBar->ItemAt(0) == NULL)
		return;
	// An idle bar ignores keys, so the down key must select the item before the bar is given the
	// key.
	if (numBytes == 1 && bytes[0] == kDown && fMenuBar->CurrentSelection() == NULL)
		fMenuBar->SelectItem(fMenuBar->ItemAt(0));
	fMenuBar->KeyDown(bytes, numBytes);
}

void
YMenuField::KeyUp(const char *bytes, int32 numBytes)
{
	if (bytes == NULL || numBytes <= 0 || fMenuBar == NULL || fMenuBar->ItemAt(0) == NULL)
		return;
	fMenuBar->KeyUp(bytes, numBytes);
}

void
YMenuField::MakeFocus(bool focus)
{
	if (focus == IsFocus())
		return;
	YView::MakeFocus(focus);
	// Asks for the focus state again, since the request may not have taken effect.
	if (!IsFocus() && fMenuBar != NULL)
		fMenuBar->SelectItem(NULL);
}

void
YMenuField::WindowActivated(bool active)
{
	if (!active && fMenuBar != NULL)
		fMenuBar->SelectItem(NULL);
}
