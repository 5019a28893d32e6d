// YMenu under the mouse and the keyboard: the selection, the submenu windows opening and closing,
// keys passed down to the innermost open submenu or relayed up, and the delivery of a chosen item
// up the tree of open menus.

#include <yolxx/controls/Menu.h>

#include <yolxx/app/AppDefs.h>
#include <yolxx/app/Message.h>
#include <yolxx/controls/MenuItem.h>
#include <yolxx/controls/PopUpMenu.h>
#include <yolxx/controls/SubmenuWindow.h>
#include <yolxx/graphics/GuiEvents.h>
#include <yolxx/interface/Window.h>
#include <yolxx/kernel/Time.h>

#include "controls/MenuPrivate.h"

namespace {

// Tracks one selection, fSelectedIndex, and acts on it at the release. A mouse press or Enter
// records fPressedIndex; a release on the same item opens its submenu or hands the item to
// Deliver(). An open submenu can sit in a window of its own, so the menus talk by posted messages:
// keys go down to the innermost one, and a choice climbs through MessageReceived(), submenu
// windows closing behind it, until the root menu invokes the item. fSubmenuOpen remembers that a
// submenu was showing while the selection moves on.
enum : char {
	kHome = 1,
	kEnd = 4,
	kEnter = 10,
	kEsc = 27,
	kLeft = 28,
	kRight = 29,
	kUp = 30,
	kDown = 31,
	kSpace = 32
};

bool
IsKeyDown(const YMessage *message)
{
	return message != NULL && (message->what == Y_KEY_DOWN || message->what == Y_UNMAPPED_KEY_DOWN);
}

bool
IsKeyUp(const YMessage *message)
{
	return message != NULL && (message->what == Y_KEY_UP || message->what == Y_UNMAPPED_KEY_UP);
}

bool
Relayed(const YMessage *message)
{
	bool relayed = false;
	return message->FindBool(yol_menu::kRelayed, &relayed) && relayed;
}

bool
SubmenuShown(const YMenuItem *item)
{
	return item != NULL && item->Submenu() != NULL && item->Submenu()->Window() != NULL;
}

// Not the negation of SubmenuShown(): both are false for NULL and for an item without a submenu,
// so a true result also vouches for the item.
bool
SubmenuClosed(const YMenuItem *item)
{
	return item != NULL && item->Submenu() != NULL && item->Submenu()->Window() == NULL;
}

}	// namespace

// The gate of the input handlers. Once it returns true there is a window and at least one item, so
// KeyDown() can use Window() unchecked.
bool
YMenu::CanTrack() const
{
	if (!YView::IsEnabled() || Window() == NULL || CountItems() == 0)
		return false;
	YMenu *supermenu = Supermenu();
	return supermenu == NULL || supermenu->IsEnabled();
}

bool
YMenu::InSubmenuWindow() const
{
	return dynamic_cast<YSubmenuWindow *>(Window()) != NULL;
}

YMenuItem *
YMenu::CurrentSelection() const
{
	if (Window() == NULL)
		return NULL;
	return ItemAt(fSelectedIndex);
}

// The index is set before SelectChanged(), so code run from there already sees the new one. If the
// new item answers false, or there is no item at index (as for -1), the old index comes back and
// the old item is not told.
void
YMenu::ChangeSelection(int32 index)
{
	const int32 old = fSelectedIndex;
	if (index == old)
		return;
	YMenuItem *oldItem = ItemAt(old);
	YMenuItem *newItem = ItemAt(index);
	YWindow *window = Window();
	fSelectedIndex = index;
	if (window != NULL)
		window->DisableUpdates();
	if (newItem == NULL || !newItem->SelectChanged())
		fSelectedIndex = old;
	else if (oldItem != NULL)
		oldItem->SelectChanged();
	if (window != NULL)
		window->EnableUpdates();
}

// Selects the first item that accepts, or leaves fSelectedIndex at -1. With 5 items, start 3,
// forward and wrap, it tries 3, 4, 0, 1, 2; without wrap it stops after 4. The previously selected
// item is not told: that is the caller's part.
void
YMenu::SearchSelection(int32 start, bool forward, bool wrap)
{
	const int32 count = CountItems();
	auto tryIndex = [this](int32 i) {
		fSelectedIndex = i;
		YMenuItem *item = ItemAt(i);
		if (item != NULL && item->SelectChanged())
			return true;
		fSelectedIndex = -1;
		return false;
	};
	if (forward) {
		for (int32 i = start; i < count; i++) {
			if (tryIndex(i))
				return;
		}
		for (int32 i = 0; wrap && i < start; i++) {
			if (tryIndex(i))
				return;
		}
	} else {
		for (int32 i = start; i >= 0; i--) {
			if (tryIndex(i))
				return;
		}
		for (int32 i = count - 1; wrap && i > start; i--) {
			if (tryIndex(i))
				return;
		}
	}
}

void
YMenu::SelectItem(YMenuItem *item, bool, bool)
{
	if (item != NULL && item->Menu() != this)
		return;
	const int32 index = item != NULL ? IndexOf(item) : -1;
	// NULL and the item already selected both clear the selection; the index is -1 before the old
	// item is told.
	if (index == fSelectedIndex || index < 0) {
		YMenuItem *old = ItemAt(fSelectedIndex);
		fSelectedIndex = -1;
		if (old != NULL)
			old->SelectChanged();
	} else
		ChangeSelection(index);
	fPressedIndex = -1;
}

// ---- mouse

void
YMenu::MouseDown(YPoint where)
{
	if (!CanTrack() || !QueryCurrentMouse(true, Y_PRIMARY_MOUSE_BUTTON, true, NULL))
		return;
	if (!VisibleBounds().Contains(where) || fPressedIndex >= 0)
		return;
	const int32 index = FindItem(where);
	if (index < 0)
		return;
	ChangeSelection(index);
	fSubmenuOpen = false;
	// Taken from fSelectedIndex, not index: if the item under the mouse refused the selection, the
	// press belongs to the old one, and a release over the refused item fails the frame test in
	// MouseUp().
	fPressedIndex = fSelectedIndex;
}

void
YMenu::MouseMoved(YPoint where, uint32, const YMessage *)
{
	if (!CanTrack() || !VisibleBounds().Contains(where))
		return;
	const int32 index = FindItem(where);
	if (index < 0)
		return;
	ChangeSelection(index);
	fSubmenuOpen = false;
}

void
YMenu::MouseUp(YPoint where)
{
	if (fPressedIndex < 0)
		return;
	const int32 pressed = fPressedIndex;
	// Cleared before the tests, so every way out ends the press; MouseDown() ignores new presses
	// until then.
	fPressedIndex = -1;
	if (!CanTrack() || pressed != fSelectedIndex || !ItemFrame(pressed).Contains(where))
		return;
	YMenuItem *item = ItemAt(pressed);
	if (item == NULL || !item->IsEnabled())
		return;
	if (item->Submenu() != NULL)
		item->ShowSubmenu(true);
	else
		Deliver(item);
}

// ---- delivery

void
YMenu::QuitOwnWindow()
{
	if (Window() != NULL)
		Window()->PostMessage(Y_QUIT_REQUESTED);
}

void
YMenu::PostToMenu(YMenu *menu, const YMessage *message)
{
	if (menu != NULL && menu->Window() != NULL)
		menu->Window()->PostMessage(message, menu);
}

void
YMenu::Deliver(YMenuItem *item)
{
	const bool inSubmenuWindow = InSubmenuWindow();
	// A pop-up menu records the choice itself, from the delivery posted to its own window.
	const bool popUp = !inSubmenuWindow && dynamic_cast<YPopUpMenu *>(this) != NULL;
	if (inSubmenuWindow || popUp) {
		YMessage delivery(Y_MENU_EVENT);
		if (const YMessage *own = item->Message()) {
			// The copy keeps the item's own fields, and its real what travels in kOrigWhat until
			// the root restores it. Without a message there is no kOrigWhat, and the root sends
			// nothing.
			delivery = *own;
			delivery.what = Y_MENU_EVENT;
			delivery.AddInt32(yol_menu::kOrigWhat, (int32)own->what);
		}
		delivery.AddInt64(yol_menu::kWhen, y_real_time_clock_usecs());
		delivery.AddPointer(yol_menu::kSource, item);
		delivery.AddInt32(yol_menu::kIndex, IndexOf(item));
		if (popUp)
			PostToMenu(this, &delivery);
		else {
			PostToMenu(Supermenu(), &delivery);
			QuitOwnWindow();
		}
	} else
		item->Invoke(NULL);
	ItemInvoked(item);
}

void
YMenu::MessageReceived(YMessage *message)
{
	if (message == NULL)
		return;
	if (message->what == Y_OBSERVER_NOTICE_CHANGE && Window() != NULL) {
		int32 orig = 0;
		if (message->FindInt32("yol:observe_orig_what", &orig)
			&& ((uint32)orig == Y_WINDOW_MOVED || (uint32)orig == Y_WINDOW_RESIZED
				|| (uint32)orig == Y_MINIMIZED || (uint32)orig == Y_WINDOW_ACTIVATED)) {
			YMenuItem *selected = CurrentSelection();
			if (SubmenuShown(selected)) {
				YWindow *window = Window();
				YWindow *shown = selected->Submenu()->Window();
				// A submenu in a YSubmenuWindow closes on each of these changes. One in another
				// kind of window stays while this window is visible and one of the two is active.
				const bool keep = dynamic_cast<YSubmenuWindow *>(shown) == NULL
					&& !window->IsHidden() && !window->IsMinimized()
					&& (InSubmenuWindow() || window->IsActivate() || shown->IsActivate());
				if (!keep)
					selected->Submenu()->ClosePopUp();
			}
			return;
		}
	}
	if (message->what == Y_MENU_EVENT && Window() != NULL) {
		void *pointer = NULL;
		if (message->FindPointer(yol_menu::kSource, &pointer) && pointer != NULL) {
			// One step of the climb. With a bar, a submenu and a submenu inside that, a choice in
			// the innermost is posted to the middle menu, which passes it on here and closes; the
			// bar then invokes the item.
			if (InSubmenuWindow()) {
				PostToMenu(Supermenu(), message);
				QuitOwnWindow();
				return;
			}
			// The pointer was posted a while ago: a handler may have removed and deleted the
			// item since. Only an item still in this tree is sent.
			YMenuItem *source = static_cast<YMenuItem *>(pointer);
			int32 orig;
			if (InTree(source) && message->FindInt32(yol_menu::kOrigWhat, &orig)) {
				YMessage copy(*message);
				copy.what = (uint32)orig;
				source->YInvoker::Invoke(&copy);
			}
			return;
		}
	}
	YView::MessageReceived(message);
}

// ---- keys

void
YMenu::RelayKey(const YMessage *message)
{
	YMenu *supermenu = Supermenu();
	if (supermenu == NULL || supermenu->Window() == NULL)
		return;
	YMessage relayed(*message);
	// Without this mark the supermenu would find its submenu still showing and post the key back
	// down.
	relayed.AddBool(yol_menu::kRelayed, true);
	const int64 now = y_real_time_clock_usecs();
	if (!relayed.ReplaceInt64(yol_menu::kWhen, now)) {
		relayed.RemoveData(yol_menu::kWhen);
		relayed.AddInt64(yol_menu::kWhen, now);
	}
	// KeyUp() does the relaying, so the supermenu has seen neither half of the stroke: it needs
	// the down to move its selection and the up to open a submenu there.
	relayed.what = Y_KEY_DOWN;
	PostToMenu(supermenu, &relayed);
	relayed.what = Y_KEY_UP;
	PostToMenu(supermenu, &relayed);
}

void
YMenu::KeyDown(const char *bytes, int32 numBytes)
{
	if (!CanTrack() || numBytes != 1 || bytes == NULL)
		return;
	YMessage *current = Window()->CurrentMessage();
	if (!IsKeyDown(current))
		return;
	YMenuItem *selected = CurrentSelection();
	// Keys always go to the innermost open submenu.
	if (SubmenuShown(selected) && !Relayed(current)) {
		PostToMenu(selected->Submenu(), current);
		return;
	}
	// Noted before the selection moves: when a relayed Right leaves an item whose submenu is
	// showing, KeyUp() finds the flag set and opens the next item's submenu.
	if (!fSubmenuOpen)
		fSubmenuOpen = SubmenuShown(selected);

	const int32 s = fSelectedIndex;
	const int32 last = CountItems() - 1;
	bool forward = true, wrap = false;
	int32 n = s;
	switch (bytes[0]) {
		case kHome:
			n = 0;
			break;
		case kEnd:
			n = last;
			forward = false;
			break;
		case kEnter:
		case kSpace:
			if (s >= 0 && fPressedIndex < 0)
				fPressedIndex = s;
			break;
		case kEsc:
			if (!InSubmenuWindow()) {
				n = -1;
				fPressedIndex = -1;
			}
			break;
		case kLeft:
		case kUp:
			// An arrow across the layout leaves n at s; KeyUp() then treats it as back or ahead.
			if (fLayout == (bytes[0] == kLeft ? Y_ITEMS_IN_COLUMN : Y_ITEMS_IN_ROW))
				break;
			n = s <= 0 ? last : s - 1;
			forward = false;
			wrap = true;
			break;
		case kRight:
		case kDown:
			if (fLayout == (bytes[0] == kRight ? Y_ITEMS_IN_COLUMN : Y_ITEMS_IN_ROW))
				break;
			n = s >= last ? 0 : s + 1;
			wrap = true;
			break;
		default:
			break;
	}
	fSelectedIndex = n;

	if (n == s && s >= 0)
		return;
	if (n >= 0) {
		Window()->DisableUpdates();
		// The old item is told while the index points elsewhere. A wrapping search also covers the
		// old index: with 3 items of which only item 1 accepts, Down from 1 tries 2, 0, 1 and
		// selects it again.
		if (YMenuItem *old = ItemAt(s))
			old->SelectChanged();
		fSelectedIndex = -1;
		SearchSelection(n, forward, wrap);
		Window()->EnableUpdates();
		return;
	}
	if (YMenuItem *old = ItemAt(s))
		old->SelectChanged();
	fSubmenuOpen = false;
}

void
YMenu::KeyUp(const char *bytes, int32 numBytes)
{
	if (!CanTrack() || numBytes != 1 || bytes == NULL)
		return;
	YMessage *current = Window()->CurrentMessage();
	if (!IsKeyUp(current))
		return;
	YMenuItem *r = CurrentSelection();
	if (SubmenuShown(r) && !Relayed(current)) {
		PostToMenu(r->Submenu(), current);
		return;
	}

	YMenu *supermenu = Supermenu();
	const bool inSubmenuWindow = InSubmenuWindow();
	const char key = bytes[0];
	// Left and Right act along a column, Up and Down along a row.
	const bool back = (key == kLeft && fLayout == Y_ITEMS_IN_COLUMN)
		|| (key == kUp && fLayout == Y_ITEMS_IN_ROW);
	const bool ahead = (key == kRight && fLayout == Y_ITEMS_IN_COLUMN)
		|| (key == kDown && fLayout == Y_ITEMS_IN_ROW);
	if (key == kEnter || key == kSpace) {
		// Enter and Space count only if the selection is still where KeyDown() recorded the press.
		if (fPressedIndex >= 0 && fPressedIndex == fSelectedIndex && r != NULL
			&& r->IsEnabled()) {
			if (r->Submenu() != NULL) {
				if (r->Submenu()->Window() == NULL)
					r->ShowSubmenu(true);
			} else
				Deliver(r);
		}
	} else if (key == kEsc) {
		if (inSubmenuWindow)
			QuitOwnWindow();
		if (supermenu != NULL)
			supermenu->fSubmenuOpen = false;
	} else if (back) {
		if (inSubmenuWindow) {
			// A column opened from a row hands Left up, and the row moves to its previous item. If
			// both menus run the same way, Left only closes this window.
			if (supermenu != NULL && supermenu->fLayout != fLayout && supermenu->Window() != NULL)
				RelayKey(current);
			else
				QuitOwnWindow();
		}
	} else if (ahead) {
		if (r != NULL) {
			if (inSubmenuWindow && supermenu != NULL && supermenu->fLayout != fLayout) {
				if (r->Submenu() != NULL)
					r->ShowSubmenu(true);
				else
					RelayKey(current);
			} else if (r->Submenu() != NULL)
				r->ShowSubmenu(true);
		}
	} else if (fSubmenuOpen && SubmenuClosed(r))
		r->ShowSubmenu(true);
	fPressedIndex = -1;
}

// ---- showing and hiding

void
YMenu::Hide()
{
	YView::Hide();
	if (!IsHidden())
		return;
	YMenuItem *old = ItemAt(fSelectedIndex);
	fSelectedIndex = -1;
	if (old != NULL)
		old->SelectChanged();
	fPressedIndex = -1;
}

void
YMenu::AttachedToWindow()
{
	YWindow *window = Window();
	const bool inSubmenuWindow = InSubmenuWindow();
	// The mask also brings in events from outside the view, so the mouse handlers must test
	// VisibleBounds() themselves.
	if (inSubmenuWindow)
		SetEventMask(Y_POINTER_EVENTS | Y_KEYBOARD_EVENTS, 0);
	window->DisableUpdates();
	Refresh();
	window->EnableUpdates();
	if (!inSubmenuWindow) {
		window->StartWatching(this, Y_MINIMIZED);
		window->StartWatching(this, Y_WINDOW_ACTIVATED);
	}
	window->StartWatching(this, Y_WINDOW_MOVED);
	window->StartWatching(this, Y_WINDOW_RESIZED);
	UpdateLabelsFromMarked();
}

void
YMenu::DetachedFromWindow()
{
	if (Window() != NULL)
		Window()->StopWatchingAll(this);
	for (int32 i = 0; i < CountItems(); i++) {
		if (YMenu *submenu = ItemAt(i)->Submenu())
			submenu->ClosePopUp();
	}
	fPressedIndex = -1;
}

bool
YMenu::GetPopUpWhere(YPoint *where)
{
	YMenu *supermenu = Supermenu();
	if (where == NULL || fSuperitem == NULL || supermenu == NULL)
		return false;
	YWindow *window = supermenu->Window();
	if (window == NULL || window->IsHidden() || window->IsMinimized())
		return false;
	if (!window->IsActivate() && dynamic_cast<YSubmenuWindow *>(window) == NULL) {
		// A pop-up window never is active: it avoids the focus. A subclass of a pop-up menu
		// opens its submenus too.
		YPopUpMenu *popUp = dynamic_cast<YPopUpMenu *>(supermenu);
		if (popUp == NULL || !popUp->IsPopUpByGo())
			return false;
	}
	YRect r = fSuperitem->Frame();
	r.left -= supermenu->fItemMargins.left;
	r.top -= supermenu->fItemMargins.top;
	r.right += supermenu->fItemMargins.right;
	r.bottom += supermenu->fItemMargins.bottom;
	r = r & supermenu->VisibleBounds();
	if (!r.IsValid())
		return false;
	// For an item frame of (4, 20) to (100, 38), margins of 2 and no clipping, r is (2, 18) to
	// (102, 40): a column opens its submenu at (103, 18), a row at (2, 41).
	YPoint point = supermenu->fLayout == Y_ITEMS_IN_COLUMN ? YPoint(r.right + 1, r.top)
		: YPoint(r.left, r.bottom + 1);
	*where = supermenu->ConvertToScreen(point);
	return true;
}

bool
YMenu::PopUp(YPoint where, bool selectFirst)
{
	YMenu *supermenu = Supermenu();
	if (Window() != NULL || fSuperitem == NULL || supermenu == NULL || supermenu->Window() == NULL)
		return false;
	YSubmenuWindow *window = new YSubmenuWindow(where, this);
	if (Window() != window) {
		window->Quit();
		return false;
	}
	fSelectedIndex = -1;
	if (selectFirst)
		SearchSelection(0, true, false);
	window->Show();
	supermenu->Window()->SendBehind(window);
	window->Unlock();
	return true;
}

// Acts only on the window that was opened for this menu. The menu must leave the window before the
// quit request is posted, or it would go down with it; it can then be popped up again. The local
// pointer is needed because Window() no longer leads there after RemoveSelf().
void
YMenu::ClosePopUp()
{
	YSubmenuWindow *window = dynamic_cast<YSubmenuWindow *>(Window());
	if (window == NULL || window->fMenu != this)
		return;
	window->Hide();
	window->fMenu = NULL;
	RemoveSelf();
	window->PostMessage(Y_QUIT_REQUESTED);
}
