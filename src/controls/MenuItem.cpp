// YMenuItem and YMenuSeparatorItem: shortcut texts, measuring, drawing, selection and invoking.

#include <yolxx/controls/MenuItem.h>

#include <math.h>
#include <ctype.h>
#include <string.h>

#include <yolxx/app/Message.h>
#include <yolxx/controls/Menu.h>
#include <yolxx/controls/MenuSeparatorItem.h>
#include <yolxx/graphics/Font.h>
#include <yolxx/graphics/GuiEvents.h>
#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/interface/Window.h>
#include <yolxx/kernel/Time.h>
#include <yolxx/support/Log.h>
#include <yolxx/support/String.h>

#include "controls/MenuPrivate.h"

namespace {

// Function-key codes 2 to 16.
const char *const kFunctionKeys[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10",
	"F11", "F12", "Print", "Scroll", "Pause"};

// Names the keys whose codes have no visible character. NULL tells SetShortcut to use the
// character itself.
const char *
NamedKey(uint8 key)
{
	switch (key) {
		case 1: return "Home";
		case 4: return "End";
		case 5: return "Insert";
		case 8: return "Backspace";
		case 9: return "Tab";
		case 10: return "Enter";
		case 11: return "PageUp";
		case 12: return "PageDown";
		case 27: return "Esc";
		case 28: return "Left";
		case 29: return "Right";
		case 30: return "Up";
		case 31: return "Down";
		case 32: return "Space";
		case 127: return "Delete";
		default: return NULL;
	}
}

// Measuring and drawing both take this font, so the computed widths fit the text. Without a shared
// plain font, a default one is used.
YFont
PlainFont()
{
	return yol_plain_font != NULL ? YFont(*yol_plain_font) : YFont();
}

// Treats NULL and an empty string as equal, so switching between them causes no redraw.
bool
SameText(const char *a, const char *b)
{
	if (a == NULL || *a == '\0')
		return b == NULL || *b == '\0';
	return b != NULL && strcmp(a, b) == 0;
}

}	// namespace

YMenuItem::YMenuItem(const char *label, YMessage *message, char shortcut, uint32 modifiers)
	: YArchivable(), YInvoker(message, NULL, NULL)
{
	// SetShortcut compares with the old fields and frees the old text, so they must be initialised
	// first.
	InitData();
	SetShortcut(shortcut, modifiers);
	if (label != NULL)
		fLabel = YStrdup(label);
}

// The item takes over the submenu and deletes it in its own destructor. The submenu's name becomes
// the label, and a NULL submenu leaves an empty item.
YMenuItem::YMenuItem(YMenu *submenu, YMessage *message)
	: YArchivable(), YInvoker(message, NULL, NULL)
{
	InitData();
	if (submenu == NULL)
		return;
	if (submenu->fSuperitem != NULL)
		YOL_ERROR("[INTERFACE]: %s --- The menu already attached to other item.", "YMenuItem");
	fSubmenu = submenu;
	if (submenu->Name() != NULL)
		fLabel = YStrdup(submenu->Name());
	submenu->fSuperitem = this;
	// Copies the view's own flag, because YMenu::IsEnabled would also ask the menus above.
	fEnabled = submenu->YView::IsEnabled();
}

YMenuItem::YMenuItem(YMessage *)
	: YArchivable(), YInvoker(NULL, NULL, NULL)
{
	InitData();
}

void
YMenuItem::InitData()
{
	fShortcut = 0;
	fModifiers = 0;
	fFrame = YRect();
	fMarked = false;
	fEnabled = true;
	fLabel = NULL;
	fShortcutText = NULL;
	fSubmenu = NULL;
	fMenu = NULL;
}

YMenuItem::~YMenuItem()
{
	if (fMenu != NULL) {
		YOL_WARNING("[INTERFACE]: %s --- Item still attach to menu, detaching from menu "
			"automatically.", "YMenuItem");
		// Removal clears the back pointer and corrects the menu's indices, so the menu is not left
		// with a dead entry.
		if (!fMenu->RemoveItem(this))
			YOL_ERROR("[INTERFACE]: %s --- Detaching from menu failed.", "YMenuItem");
	}
	delete[] fLabel;
	delete[] fShortcutText;
	if (fSubmenu != NULL) {
		YMenu *submenu = fSubmenu;
		// Both links are cut before the delete; otherwise the menu's destructor would warn and
		// write to this item while it is being destroyed. An open menu is closed first.
		fSubmenu = NULL;
		submenu->fSuperitem = NULL;
		submenu->ClosePopUp();
		delete submenu;
	}
}

YArchivable *
YMenuItem::Instantiate(YMessage *archive)
{
	if (!y_validate_instantiation(archive, "YMenuItem"))
		return NULL;
	return new YMenuItem(archive);
}

y_status_t
YMenuItem::Archive(YMessage *archive, bool deep) const
{
	if (archive == NULL)
		return -1;
	YArchivable::Archive(archive, deep);
	archive->AddString("class", "YMenuItem");
	return 0;
}

const char *
YMenuItem::Label() const
{
	return fLabel;
}

bool
YMenuItem::IsEnabled() const
{
	return fEnabled;
}

bool
YMenuItem::IsMarked() const
{
	return fMarked;
}

char
YMenuItem::Shortcut(uint32 *modifiers) const
{
	if (modifiers != NULL)
		*modifiers = fModifiers;
	return fShortcut;
}

YMenu *
YMenuItem::Submenu() const
{
	return fSubmenu;
}

YMenu *
YMenuItem::Menu() const
{
	return fMenu;
}

// Not stored for rows and columns but computed on each call from the item's current index, so it
// changes when earlier items change.
YRect
YMenuItem::Frame() const
{
	if (fMenu == NULL)
		return YRect();
	return fMenu->ItemFrame(fMenu->IndexOf(this));
}

bool
YMenuItem::IsSelected() const
{
	return fMenu != NULL && fMenu->CurrentSelection() == this;
}

// Takes the frame from before the change, because a fitted menu refreshes as a whole while another
// redraws just the area covered by the old and new frames.
void
YMenuItem::RedrawInMenu(YRect oldFrame)
{
	if (fMenu == NULL)
		return;
	if (fMenu->fResizeToFit)
		fMenu->Refresh();
	else
		fMenu->Invalidate(oldFrame | Frame());
}

void
YMenuItem::SetLabel(const char *label)
{
	if (SameText(fLabel, label))
		return;
	// Must be read before the label changes, since the frame is computed from the label's width.
	YRect oldFrame = Frame();
	delete[] fLabel;
	fLabel = label != NULL ? YStrdup(label) : NULL;
	RedrawInMenu(oldFrame);
}

void
YMenuItem::SetEnabled(bool enabled)
{
	if (fEnabled == enabled)
		return;
	// Set before the submenu is called, because the submenu compares this flag when it reports
	// back to its superitem.
	fEnabled = enabled;
	if (fSubmenu != NULL && fSubmenu->YView::IsEnabled() != enabled)
		fSubmenu->SetEnabled(enabled);
	if (fMenu != NULL)
		fMenu->Invalidate(Frame());
}

// Stores the key and builds the text shown beside the label: 'o' with control and shift gives
// "Ctrl+Shift+O". Without a key or without modifiers there is no text.
void
YMenuItem::SetShortcut(char shortcut, uint32 modifiers)
{
	if (shortcut == fShortcut && modifiers == fModifiers)
		return;
	YRect oldFrame = Frame();
	fShortcut = shortcut;
	fModifiers = modifiers;

	delete[] fShortcutText;
	fShortcutText = NULL;
	if (shortcut != 0 && modifiers != 0) {
		YString text;
		if (modifiers & Y_CONTROL_KEY)
			text.Append("Ctrl+");
		if (modifiers & Y_SHIFT_KEY)
			text.Append("Shift+");
		if (modifiers & Y_COMMAND_KEY)
			text.Append("Alt+");
		// Characters at 0x80 and above are negative as char: toupper takes them unsigned.
		const uint8 key = (uint8)shortcut;
		// Code 2 is the first table entry, so code 6 gives index 4, "F5". A code outside 2 to 16
		// clears the text, prefixes included, and no shortcut is shown.
		if (modifiers & Y_FUNCTIONS_KEY) {
			if (key >= 2 && key <= 16)
				text.Append(kFunctionKeys[key - 2]);
			else
				text = YString();
		} else if (const char *name = NamedKey(key))
			text.Append(name);
		else
			text.Append((char)toupper(key), 1);
		if (text.Length() > 0)
			fShortcutText = YStrdup(text.String());
	}
	RedrawInMenu(oldFrame);
}

void
YMenuItem::GetContentSize(float *width, float *height) const
{
	// Outside a menu nothing is written, so callers should set the values beforehand.
	if ((width == NULL && height == NULL) || fMenu == NULL)
		return;
	const YFont font = PlainFont();
	y_font_height fh;
	font.GetHeight(&fh);
	const float lineHeight = fh.ascent + fh.descent;
	if (width != NULL) {
		float w = fLabel != NULL ? ceilf(font.StringWidth(fLabel)) : 0;
		// Only a column makes room for an arrow or a shortcut, and the arrow takes precedence.
		// With a label of 40 and line height 16, a submenu item needs 40 + 8 + 10 + 20 = 78, and
		// one with a shortcut of 30 needs 40 + 30 + 30 + 20 = 120. A row or matrix item needs 50.
		// The last 20 equals what Draw takes off: 2 on each side and 16 for the mark.
		if (fMenu->Layout() == Y_ITEMS_IN_COLUMN) {
			if (fSubmenu != NULL)
				w += ceilf(lineHeight * 0.5f) + 10;
			else if (fShortcutText != NULL)
				w += ceilf(font.StringWidth(fShortcutText)) + 30;
			w += 20;
		} else
			w += 10;
		*width = w;
	}
	if (height != NULL)
		*height = (fLabel != NULL ? ceilf(lineHeight) : 0) + 4;
}

// Needs an item that is in a menu, as fMenu is used without a test. The selected colours apply
// only when both item and menu are enabled.
void
YMenuItem::GetColors(y_rgb_color *background, y_rgb_color *text) const
{
	const bool menuEnabled = fMenu->IsEnabled();
	if (fEnabled && menuEnabled) {
		const bool selected = IsSelected();
		*background = y_ui_color(selected ? Y_MENU_SELECTED_BACKGROUND_COLOR
			: Y_MENU_BACKGROUND_COLOR);
		*text = y_ui_color(selected ? Y_MENU_SELECTED_ITEM_TEXT_COLOR : Y_MENU_ITEM_TEXT_COLOR);
		return;
	}
	*background = yol_menu::Background(menuEnabled);
	// The disabled text colour is the normal one mixed with the background at alpha 127, so it
	// fades towards whatever lies behind it.
	y_rgb_color faded = *background;
	faded.alpha = 127;
	*text = y_ui_color(Y_MENU_ITEM_TEXT_COLOR);
	text->mix(faded);
}

void
YMenuItem::Draw()
{
	if (fMenu == NULL || fMenu->Window() == NULL || !fMenu->IsVisible())
		return;
	const int32 index = fMenu->IndexOf(this);
	YRect r = fMenu->ItemFrame(index);
	// An index of -1 means that the item is not in the menu's list, so there is no place to draw
	// it.
	if (index < 0 || !r.IsValid())
		return;
	y_rgb_color background, text;
	GetColors(&background, &text);
	const bool selected = IsSelected();
	const bool enabled = fEnabled && fMenu->IsEnabled();

	YMenu *menu = fMenu;
	menu->PushState();
	menu->SetDrawingMode(Y_OP_COPY);
	menu->SetPenSize(1);
	menu->SetHighColor(background);
	menu->FillRect(r, Y_SOLID_HIGH);
	if (enabled && selected) {
		menu->SetHighColor(y_ui_color(Y_MENU_SELECTED_BORDER_COLOR));
		menu->StrokeRect(r, Y_SOLID_HIGH);
	}
	r.InsetBy(2, 2);
	// In radio mode the menu's index decides, so one item at most shows the mark even if several
	// carry the flag.
	const bool marked = menu->IsRadioMode() ? menu->fMarkedIndex == index : fMarked;
	if (menu->Layout() == Y_ITEMS_IN_COLUMN) {
		if (marked) {
			// The mark is a tick of two strokes. With r from 2, 2 and bottom 20, m becomes 5, 5 to
			// 14, 17, and the strokes run from (5, 11) to (9.5, 17) and up to (14, 5).
			YRect m(r.left, r.top, r.left + 15, r.bottom);
			m.InsetBy(3, 3);
			menu->SetHighColor(text);
			menu->MovePenTo(m.left, m.top + (m.bottom - m.top) * 0.5f);
			menu->StrokeLine(YPoint(m.left + (m.right - m.left) * 0.5f, m.bottom), Y_SOLID_HIGH);
			menu->StrokeLine(YPoint(m.right, m.top), Y_SOLID_HIGH);
		}
		// The mark's space is kept even without a mark, so that all labels in a column line up.
		r.left += 16;
	}
	// The pen tells DrawContent where the content starts, and the clipping keeps a long label
	// inside the item.
	menu->MovePenTo(r.left, r.top);
	menu->ConstrainClippingRegion(r);
	DrawContent();
	menu->PopState();
	// Called after the state is restored, so the clipping and colours used above no longer apply.
	Highlight(selected);
}

void
YMenuItem::DrawContent()
{
	if (fMenu == NULL || fMenu->Window() == NULL)
		return;
	YMenu *menu = fMenu;
	y_rgb_color background, text;
	GetColors(&background, &text);
	menu->PushState();
	const YFont font = PlainFont();
	menu->SetFont(&font, Y_FONT_ALL);
	y_font_height fh;
	font.GetHeight(&fh);
	const float h = fh.ascent + fh.descent;
	const bool column = menu->Layout() == Y_ITEMS_IN_COLUMN;

	const YRect frame = Frame();
	YRect c = frame.InsetByCopy(2, 2);
	if (column)
		c.left += 16;
	const YPoint pen = menu->PenLocation();
	// Draw leaves the pen at the content's left edge, which changes nothing here. A pen further
	// right, but still inside the item, moves the start of the content.
	if (pen.x > c.left && pen.x < c.right)
		c.left = pen.x;

	const float labelWidth = fLabel != NULL ? font.StringWidth(fLabel) : 0;
	// Columns align labels left, other layouts centre them: an area from 10 to 110 and a label of
	// 40 give x 40.
	const float x = column ? c.left : (c.left + c.right) * 0.5f - labelWidth * 0.5f;
	const float y = (c.top + c.bottom) * 0.5f - h * 0.5f + fh.ascent + 1;
	menu->SetDrawingMode(Y_OP_COPY);
	menu->SetHighColor(text);
	menu->SetLowColor(background);
	if (fLabel != NULL)
		menu->DrawString(fLabel, YPoint(x, y));

	if (column) {
		if (fSubmenu != NULL) {
			const YRect a = frame.InsetByCopy(5, 2);
			const float cy = (a.top + a.bottom) * 0.5f;
			// The arrow's size follows the text height: for 16 it is 8 long and reaches 5 above
			// and below its middle, with the tip at the right.
			const float t = ceilf(h * 0.5f);
			const float u = ceilf(h / 3.5f);
			menu->FillTriangle(YPoint(a.right, cy), YPoint(a.right - t, cy - u),
				YPoint(a.right - t, cy + u), Y_SOLID_HIGH);
		} else if (fShortcutText != NULL) {
			menu->DrawString(fShortcutText, YPoint(c.right - font.StringWidth(fShortcutText), y));
		}
	}
	menu->PopState();
}

void
YMenuItem::Highlight(bool)
{
}

// Reacts to being selected or deselected and returns whether the item accepts it. Without a window
// there is nothing to redraw or open, so only the enabled flag counts.
bool
YMenuItem::SelectChanged()
{
	if (fMenu == NULL)
		return false;
	YWindow *window = fMenu->Window();
	if (window == NULL)
		return fEnabled;
	const bool selected = fMenu->CurrentSelection() == this;
	// A disabled item never opens its submenu: it would refuse the selection at once, and
	// nothing would close the window again.
	if (!fEnabled) {
		if (fSubmenu != NULL && !selected)
			fSubmenu->ClosePopUp();
		return false;
	}
	fMenu->Invalidate(Frame());
	if (fSubmenu != NULL) {
		if (selected) {
			// The submenu opens from here only while the window is handling a mouse move. A
			// selection made by key or by code highlights the item and leaves the submenu closed.
			YMessage *current = window->CurrentMessage();
			if (current != NULL && current->what == Y_MOUSE_MOVED)
				ShowSubmenu(true);
		} else
			fSubmenu->ClosePopUp();
	}
	return true;
}

// Copies the message and adds the time, this item and, inside a menu, its index. The original
// stays unstamped for the next use, and the caller must delete the copy.
YMessage *
YMenuItem::StampedCopy(const YMessage *message) const
{
	YMessage *copy = new YMessage(*message);
	copy->AddInt64(yol_menu::kWhen, y_real_time_clock_usecs());
	copy->AddPointer(yol_menu::kSource, this);
	if (fMenu != NULL)
		copy->AddInt32(yol_menu::kIndex, fMenu->IndexOf(this));
	return copy;
}

void
YMenuItem::ShowSubmenu(bool selectFirst)
{
	if (fSubmenu == NULL)
		return;
	// The submenu is already open, so the parent menu's window is just moved behind it and no
	// message goes out again.
	if (YWindow *shown = fSubmenu->Window()) {
		if (fMenu != NULL && fMenu->Window() != NULL)
			fMenu->Window()->SendBehind(shown);
		return;
	}
	YPoint where;
	if (!fSubmenu->GetPopUpWhere(&where))
		return;
	// The message is sent only if the submenu really opened and the item has one.
	if (!fSubmenu->PopUp(where, selectFirst) || Message() == NULL)
		return;
	// Opening a submenu tells the superitem's target.
	YMessage *copy = StampedCopy(Message());
	// The base method is called directly because the copy is already stamped; this class's Invoke
	// would add the fields a second time.
	YInvoker::Invoke(copy);
	delete copy;
}

y_status_t
YMenuItem::Invoke(const YMessage *message)
{
	// Without an argument the item's own message is used. With neither, the result is an error and
	// nothing is sent.
	if (message == NULL)
		message = Message();
	if (message == NULL)
		return Y_ERROR;
	YMessage *copy = StampedCopy(message);
	y_status_t status = YInvoker::Invoke(copy);
	delete copy;
	return status;
}

void
YMenuItem::SetMarked(bool marked)
{
	const bool radio = fMenu != NULL && fMenu->IsRadioMode();
	// In radio mode an unchanged flag is not enough to stop, because the menu's index may still
	// point to another item.
	if (marked == fMarked && !radio)
		return;
	fMarked = marked;
	if (fMenu == NULL)
		return;
	YMenu *menu = fMenu;
	const int32 index = menu->IndexOf(this);
	if (radio) {
		YMenuItem *superitem = menu->Superitem();
		// Marking moves the index here and redraws the item that had it. Going from 1 to 3, item 1
		// loses its tick though its own flag is not touched, and a superitem that follows the mark
		// takes this label.
		if (marked && menu->fMarkedIndex != index) {
			const int32 old = menu->fMarkedIndex;
			menu->fMarkedIndex = index;
			if (old >= 0)
				menu->Invalidate(menu->ItemFrame(old));
			if (menu->IsLabelFromMarked() && superitem != NULL)
				superitem->SetLabel(fLabel);
		} else if (!marked && menu->fMarkedIndex == index) {
			// Unmarking the current item leaves the menu with no choice, so the superitem shows
			// the menu's name again.
			menu->fMarkedIndex = -1;
			menu->Invalidate(Frame());
			if (menu->IsLabelFromMarked() && superitem != NULL)
				superitem->SetLabel(menu->Name());
		}
	}
	menu->Invalidate(Frame());
}

// ---- YMenuSeparatorItem

YMenuSeparatorItem::YMenuSeparatorItem()
	: YMenuItem(NULL, NULL, 0, 0)
{
}

YMenuSeparatorItem::~YMenuSeparatorItem()
{
}

// Refuses every selection, so a separator is never accepted as the current item.
bool
YMenuSeparatorItem::SelectChanged()
{
	return false;
}

// A fixed 4 by 4 replaces the text measurement; ItemFrame then stretches it across the menu in a
// row or column.
void
YMenuSeparatorItem::GetContentSize(float *width, float *height) const
{
	if (Menu() == NULL)
		return;
	if (width != NULL)
		*width = 4;
	if (height != NULL)
		*height = 4;
}

void
YMenuSeparatorItem::Draw()
{
	YMenu *menu = Menu();
	if (menu == NULL || menu->Window() == NULL)
		return;
	const YRect r = Frame();
	if (!r.IsValid())
		return;
	menu->PushState();
	menu->SetDrawingMode(Y_OP_COPY);
	menu->SetPenSize(1);
	menu->SetHighColor(yol_menu::Background(menu->IsEnabled()));
	menu->FillRect(r, Y_SOLID_HIGH);
	const y_rgb_color light = menu->ViewColor().mix_copy(255, 255, 255, 100);
	const y_rgb_color dark = menu->ViewColor().mix_copy(0, 0, 0, 100);
	// The line runs across the direction of the items: upright in a row, level in a column. In a
	// matrix the frame's longer side decides.
	const bool vertical = menu->Layout() == Y_ITEMS_IN_ROW
		|| (menu->Layout() == Y_ITEMS_IN_MATRIX && r.Width() < r.Height());

	// The second state confines the clipping to the line drawing.
	menu->PushState();
	menu->ConstrainClippingRegion(r);
	if (vertical) {
		const YRect v = r.InsetByCopy(0, 2);
		const float cx = (v.left + v.right) * 0.5f;
		menu->SetHighColor(light);
		menu->StrokeLine(YPoint(cx, v.top + 1), YPoint(cx, v.bottom - 1), Y_SOLID_HIGH);
		menu->SetHighColor(dark);
		menu->StrokeLine(YPoint(cx + 1, v.top + 1), YPoint(cx + 1, v.bottom - 1), Y_SOLID_HIGH);
	} else {
		const YRect h = r.InsetByCopy(2, 0);
		const float cy = (h.top + h.bottom) * 0.5f;
		// A light line with a dark one a unit below looks engraved: a frame from 20 to 24 gets
		// them at 22 and 23.
		menu->SetHighColor(light);
		menu->StrokeLine(YPoint(h.left + 1, cy), YPoint(h.right - 1, cy), Y_SOLID_HIGH);
		menu->SetHighColor(dark);
		menu->StrokeLine(YPoint(h.left + 1, cy + 1), YPoint(h.right - 1, cy + 1), Y_SOLID_HIGH);
	}
	menu->PopState();
	menu->PopState();
}
