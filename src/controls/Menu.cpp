// YMenu: the item list, the three layouts, the preferred size, refitting, drawing and the
// enabled, radio and label-from-marked states.

#include <yolxx/controls/Menu.h>

#include <string.h>

#include <yolxx/app/Message.h>
#include <yolxx/controls/MenuItem.h>
#include <yolxx/controls/MenuSeparatorItem.h>
#include <yolxx/controls/SubmenuWindow.h>
#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/interface/Window.h>
#include <yolxx/kernel/Time.h>
#include <yolxx/support/Log.h>

#include "controls/MenuPrivate.h"

namespace {

// Keeps a list of items and turns it into frames, a preferred size and drawing, either stacked in
// a column, side by side in a row, or at frames given by the caller in a matrix. Adding or
// removing an item first changes the list and the item's back pointer, then shifts the stored
// indices, then calls Refresh, which refits and redraws once the menu is visible in a window.
// ItemFrame and WalkFrames compute the same geometry, so hit testing and drawing agree. A submenu
// and its superitem point at each other, and both links must be cut before either is deleted
// alone. Enabled state and the label of the marked item travel along that link.
float
Larger(float a, float b)
{
	return a > b ? a : b;
}

// Two NULL labels are equal and NULL differs from any text, so searching for a NULL label finds
// the first unlabelled item, such as a separator.
bool
SameLabel(const char *a, const char *b)
{
	if (a == NULL || b == NULL)
		return a == b;
	return strcmp(a, b) == 0;
}

}	// namespace

YMenu::YMenu(YRect frame, const char *name, uint32 resizingMode, uint32 flags,
	y_menu_layout layout, bool resizeToFit)
	: YView(frame, name, resizingMode, flags | Y_WILL_DRAW)
{
	// Must come before SetLayout, which reads the margins and overwrites the layout and fit flag
	// set here.
	InitData();
	SetLayout(layout, frame.Width(), frame.Height(), resizeToFit);
}

YMenu::YMenu(const char *name, y_menu_layout layout)
	: YView(YRect(0, 0, 10, 10), name, Y_FOLLOW_NONE, Y_WILL_DRAW)
{
	InitData();
	// A matrix keeps the size it is given; the row and column layouts follow their items.
	SetLayout(layout, 10, 10, layout != Y_ITEMS_IN_MATRIX);
}

YMenu::YMenu(const char *name, float width, float height)
	: YView(YRect(0, 0, Larger(width, 10), Larger(height, 10)), name, Y_FOLLOW_NONE, Y_WILL_DRAW)
{
	InitData();
	SetLayout(Y_ITEMS_IN_MATRIX, width, height, false);
}

YMenu::YMenu(YMessage *)
	: YMenu((const char *)NULL, 10.0f, 10.0f)
{
}

void
YMenu::InitData()
{
	fItemMargins = YRect(0, 0, 0, 0);
	fResizeToFit = false;
	fLayout = Y_ITEMS_IN_COLUMN;
	fSuperitem = NULL;
	fRadioMode = false;
	fLabelFromMarked = false;
	fSelectedIndex = -1;
	fPressedIndex = -1;
	fMarkedIndex = -1;
	fSubmenuOpen = false;
	SetViewColor(y_ui_color(Y_MENU_BACKGROUND_COLOR));
}

YMenu::~YMenu()
{
	// The item's back pointer is cleared before the delete, because an item that still has a menu
	// would warn and call RemoveItem on this half-destroyed one. Deleting an item deletes its
	// submenu too, so the whole tree goes.
	while (!fItems.IsEmpty()) {
		YMenuItem *item = static_cast<YMenuItem *>(fItems.RemoveItem(0));
		item->fMenu = NULL;
		delete item;
	}
	if (fSuperitem != NULL) {
		YOL_WARNING("[INTERFACE]: %s --- Menu still have super-item as deleting.", "YMenu");
		// Without this the superitem would delete the menu a second time. When the superitem
		// itself starts the deletion it has already cleared fSuperitem, and this branch is
		// skipped.
		fSuperitem->fSubmenu = NULL;
		fSuperitem = NULL;
	}
}

YArchivable *
YMenu::Instantiate(YMessage *archive)
{
	if (!y_validate_instantiation(archive, "YMenu"))
		return NULL;
	return new YMenu(archive);
}

y_status_t
YMenu::Archive(YMessage *archive, bool deep) const
{
	if (archive == NULL)
		return -1;
	YView::Archive(archive, deep);
	archive->AddString("class", "YMenu");
	return 0;
}

// ---- the item list

bool
YMenu::InsertItem(YMenuItem *item, int32 index)
{
	// On failure nothing has been changed yet, so the item still belongs to the caller.
	if (!fItems.AddItem(item, index))
		return false;
	item->fMenu = this;
	// The indices are shifted before Refresh so that they match the new list when the items are
	// drawn.
	AdjustForAdd(index);
	Refresh();
	return true;
}

bool
YMenu::AddItem(YMenuItem *item, int32 index)
{
	// An item can be in one menu at a time, and a matrix needs the overload that takes a frame.
	if (item == NULL || item->fMenu != NULL || fLayout == Y_ITEMS_IN_MATRIX)
		return false;
	return InsertItem(item, index);
}

bool
YMenu::AddItem(YMenuItem *item)
{
	return AddItem(item, CountItems());
}

bool
YMenu::AddItem(YMenuItem *item, YRect frame)
{
	if (item == NULL || item->fMenu != NULL || !frame.IsValid() || fLayout != Y_ITEMS_IN_MATRIX)
		return false;
	// Matrix items go to the end of the list, so no stored index has to move.
	if (!fItems.AddItem(item))
		return false;
	item->fMenu = this;
	item->fFrame = frame;
	Refresh();
	return true;
}

bool
YMenu::AddItem(YMenu *submenu, int32 index)
{
	if (submenu == NULL || submenu->fSuperitem != NULL || fLayout == Y_ITEMS_IN_MATRIX)
		return false;
	YMenuItem *item = new YMenuItem(submenu, NULL);
	if (InsertItem(item, index))
		return true;
	// The item's constructor linked the two. Both links are cut before the delete, since the
	// item's destructor would otherwise delete the caller's submenu.
	item->fSubmenu = NULL;
	submenu->fSuperitem = NULL;
	delete item;
	return false;
}

bool
YMenu::AddItem(YMenu *submenu)
{
	return AddItem(submenu, CountItems());
}

bool
YMenu::AddItem(YMenu *submenu, YRect frame)
{
	if (submenu == NULL || submenu->fSuperitem != NULL || !frame.IsValid()
		|| fLayout != Y_ITEMS_IN_MATRIX)
		return false;
	YMenuItem *item = new YMenuItem(submenu, NULL);
	// The failure path gives the submenu back unlinked, as in the overload that takes an index.
	if (!fItems.AddItem(item)) {
		item->fSubmenu = NULL;
		submenu->fSuperitem = NULL;
		delete item;
		return false;
	}
	item->fMenu = this;
	item->fFrame = frame;
	Invalidate(frame, true);
	return true;
}

bool
YMenu::AddSeparatorItem()
{
	if (fLayout == Y_ITEMS_IN_MATRIX)
		return false;
	YMenuItem *item = new YMenuSeparatorItem();
	if (AddItem(item, CountItems()))
		return true;
	delete item;
	return false;
}

// Takes the item out and hands it to the caller, who must delete it. Its submenu stays attached
// but is closed. An index outside the list gives NULL.
YMenuItem *
YMenu::RemoveItem(int32 index)
{
	if (index < 0 || index >= CountItems())
		return NULL;
	YMenuItem *item = static_cast<YMenuItem *>(fItems.RemoveItem(index));
	if (item == NULL)
		return NULL;
	item->fMenu = NULL;
	if (item->fSubmenu != NULL)
		item->fSubmenu->ClosePopUp();
	// Runs after the list has shrunk, because it may search the remaining items for a mark.
	AdjustForRemove(index);
	Refresh();
	return item;
}

bool
YMenu::RemoveItem(YMenuItem *item)
{
	const int32 index = IndexOf(item);
	return index >= 0 && RemoveItem(index) != NULL;
}

// Undoes AddItem for a submenu: the item wrapped around it is deleted, while the submenu is closed
// and stays alive for the caller. Only a submenu directly in this menu is accepted.
bool
YMenu::RemoveItem(YMenu *submenu)
{
	if (submenu == NULL || submenu->fSuperitem == NULL)
		return false;
	YMenuItem *item = submenu->fSuperitem;
	const int32 index = IndexOf(item);
	if (index < 0 || fItems.RemoveItem(index) == NULL)
		return false;
	submenu->fSuperitem = NULL;
	submenu->ClosePopUp();
	item->fMenu = NULL;
	// Keeps the item's destructor from deleting the submenu.
	item->fSubmenu = NULL;
	delete item;
	AdjustForRemove(index);
	Refresh();
	return true;
}

// Keeps the three stored indices on the same items after an insertion. With item 2 selected,
// inserting at 2 makes the selection 3, while inserting at 3 leaves it at 2. An unset index of -1
// stays unset.
void
YMenu::AdjustForAdd(int32 index)
{
	if (fSelectedIndex >= 0 && index <= fSelectedIndex)
		fSelectedIndex++;
	// The pressed item moves with its item too, so a release chooses the item pressed.
	if (fPressedIndex >= 0 && index <= fPressedIndex)
		fPressedIndex++;
	if (fMarkedIndex >= 0 && index <= fMarkedIndex)
		fMarkedIndex++;
}

// The reverse of AdjustForAdd: with item 3 selected, removing item 1 makes the selection 2, and
// removing item 3 clears it to -1.
void
YMenu::AdjustForRemove(int32 index)
{
	if (index == fSelectedIndex)
		fSelectedIndex = -1;
	else if (index < fSelectedIndex)
		fSelectedIndex--;
	if (index == fPressedIndex)
		fPressedIndex = -1;
	else if (index < fPressedIndex)
		fPressedIndex--;
	if (index == fMarkedIndex) {
		// Cleared before the search, so that FindMarked scans from the start and does not try the
		// stale index, where a different item now sits.
		fMarkedIndex = -1;
		if (fRadioMode)
			FindMarked(&fMarkedIndex);
	} else if (index < fMarkedIndex)
		fMarkedIndex--;
}

YMenuItem *
YMenu::ItemAt(int32 index) const
{
	return static_cast<YMenuItem *>(fItems.ItemAt(index));
}

YMenu *
YMenu::SubmenuAt(int32 index) const
{
	YMenuItem *item = ItemAt(index);
	return item != NULL ? item->Submenu() : NULL;
}

int32
YMenu::CountItems() const
{
	return fItems.CountItems();
}

// The back pointer is checked first, so an item of another menu, even of a submenu, gives -1
// without a search.
int32
YMenu::IndexOf(const YMenuItem *item) const
{
	if (item == NULL || item->fMenu != this)
		return -1;
	return fItems.IndexOf(const_cast<YMenuItem *>(item));
}

int32
YMenu::IndexOf(const YMenu *submenu) const
{
	if (submenu == NULL || submenu->fSuperitem == NULL)
		return -1;
	return IndexOf(submenu->fSuperitem);
}

// Searches depth first: an item is compared, then its whole submenu, before the next item. With
// equal labels the first in that order wins.
YMenuItem *
YMenu::FindItem(const char *label) const
{
	for (int32 i = 0; i < CountItems(); i++) {
		YMenuItem *item = ItemAt(i);
		if (SameLabel(item->Label(), label))
			return item;
		if (item->Submenu() != NULL) {
			if (YMenuItem *found = item->Submenu()->FindItem(label))
				return found;
		}
	}
	return NULL;
}

// Uses the same order as the search by label, so a superitem's own command is compared before
// those inside its submenu.
YMenuItem *
YMenu::FindItem(uint32 command) const
{
	for (int32 i = 0; i < CountItems(); i++) {
		YMenuItem *item = ItemAt(i);
		if (item->Command() == command)
			return item;
		if (item->Submenu() != NULL) {
			if (YMenuItem *found = item->Submenu()->FindItem(command))
				return found;
		}
	}
	return NULL;
}

// Compares addresses through all submenus and never reads through the wanted pointer, so it can be
// asked whether an item still exists.
bool
YMenu::InTree(const YMenuItem *wanted) const
{
	for (int32 i = 0; i < CountItems(); i++) {
		YMenuItem *item = ItemAt(i);
		if (item == wanted)
			return true;
		if (item->Submenu() != NULL && item->Submenu()->InTree(wanted))
			return true;
	}
	return false;
}

// In radio mode the remembered index is tried first, since several items may carry the flag;
// otherwise the first flagged item is taken. The index output, if given, becomes -1 when nothing
// is marked.
YMenuItem *
YMenu::FindMarked(int32 *index) const
{
	YMenuItem *marked = NULL;
	int32 found = -1;
	if (fRadioMode && fMarkedIndex >= 0) {
		YMenuItem *item = ItemAt(fMarkedIndex);
		if (item != NULL && item->IsMarked()) {
			marked = item;
			found = fMarkedIndex;
		}
	}
	for (int32 i = 0; marked == NULL && i < CountItems(); i++) {
		if (ItemAt(i)->IsMarked()) {
			marked = ItemAt(i);
			found = i;
		}
	}
	if (index != NULL)
		*index = found;
	return marked;
}

YMenuItem *
YMenu::Superitem() const
{
	return fSuperitem;
}

YMenu *
YMenu::Supermenu() const
{
	return fSuperitem != NULL ? fSuperitem->Menu() : NULL;
}

// A target that gives no valid messenger ends the call before any item is changed.
y_status_t
YMenu::SetTargetForItems(YHandler *target)
{
	y_status_t status = Y_OK;
	YMessenger messenger(target, NULL, &status);
	if (status != Y_OK)
		return status;
	return SetTargetForItems(messenger);
}

// Covers the direct items, not those in submenus. It stops at the first failure, and the items
// before it keep the new target.
y_status_t
YMenu::SetTargetForItems(YMessenger messenger)
{
	for (int32 i = 0; i < CountItems(); i++) {
		y_status_t status = ItemAt(i)->SetTarget(messenger);
		if (status != Y_OK)
			return status;
	}
	return Y_OK;
}

// ---- layout

void
YMenu::SetLayout(y_menu_layout layout, float width, float height, bool resizeToFit)
{
	fLayout = layout;
	fResizeToFit = resizeToFit;
	// A matrix is sized here, with room for at least 10 units inside the margins: left and right
	// margins of 5 give a width of at least 20.
	if (layout == Y_ITEMS_IN_MATRIX) {
		ResizeTo(Larger(width, fItemMargins.left + fItemMargins.right + 10),
			Larger(height, fItemMargins.top + fItemMargins.bottom + 10));
	}
	Refresh();
}

y_menu_layout
YMenu::Layout() const
{
	return fLayout;
}

void
YMenu::SetItemMargins(float left, float top, float right, float bottom)
{
	if (fItemMargins == YRect(left, top, right, bottom))
		return;
	fItemMargins = YRect(left, top, right, bottom);
	Refresh();
}

void
YMenu::GetItemMargins(float *left, float *top, float *right, float *bottom) const
{
	if (left != NULL)
		*left = fItemMargins.left;
	if (top != NULL)
		*top = fItemMargins.top;
	if (right != NULL)
		*right = fItemMargins.right;
	if (bottom != NULL)
		*bottom = fItemMargins.bottom;
}

// The sizes start at zero because an item may leave them unwritten; the minimum of 4 then keeps
// its frame from collapsing.
void
YMenu::ContentSize(const YMenuItem *item, float *width, float *height) const
{
	float w = 0, h = 0;
	item->GetContentSize(&w, &h);
	*width = Larger(w, 4);
	*height = Larger(h, 4);
}

// Adds up the sizes of the items before the index, with gaps of 5 in a row and 2 in a column. In a
// column with a top margin of 3 and heights 18 and 4, the third item starts at 3 + 18 + 2 + 4 + 2
// = 29. Across the other direction the frame fills the menu between its margins. Every call
// measures from the first item again, so use WalkFrames to visit them all.
YRect
YMenu::ItemFrame(int32 index) const
{
	if (index < 0 || index >= CountItems())
		return YRect();
	if (fLayout == Y_ITEMS_IN_MATRIX)
		return ItemAt(index)->fFrame;
	float x = fItemMargins.left, y = fItemMargins.top;
	float w = 0, h = 0;
	for (int32 i = 0; i <= index; i++) {
		ContentSize(ItemAt(i), &w, &h);
		if (i == index)
			break;
		if (fLayout == Y_ITEMS_IN_ROW)
			x += w + 5;
		else
			y += h + 2;
	}
	const YRect frame = Frame();
	if (fLayout == Y_ITEMS_IN_ROW)
		return YRect(x, fItemMargins.top, x + w, frame.Height() - fItemMargins.bottom);
	return YRect(fItemMargins.left, y, frame.Width() - fItemMargins.right, y + h);
}

// Calls visit with each index and frame until it returns false. The gaps and edges must stay the
// same as in ItemFrame, because FindItem locates clicks with this walk while items draw themselves
// with ItemFrame.
template <class F>
void
YMenu::WalkFrames(F visit) const
{
	if (fLayout == Y_ITEMS_IN_MATRIX) {
		for (int32 i = 0; i < CountItems(); i++) {
			if (!visit(i, ItemAt(i)->fFrame))
				return;
		}
		return;
	}
	// One walk: each frame follows from the one before, as ItemFrame computes them.
	const YRect frame = Frame();
	float x = fItemMargins.left, y = fItemMargins.top;
	for (int32 i = 0; i < CountItems(); i++) {
		float w, h;
		ContentSize(ItemAt(i), &w, &h);
		const YRect r = fLayout == Y_ITEMS_IN_ROW
			? YRect(x, fItemMargins.top, x + w, frame.Height() - fItemMargins.bottom)
			: YRect(fItemMargins.left, y, frame.Width() - fItemMargins.right, y + h);
		if (!visit(i, r))
			return;
		if (fLayout == Y_ITEMS_IN_ROW)
			x += w + 5;
		else
			y += h + 2;
	}
}

// Gives -1 for a point outside the visible part, in a margin or in a gap between items. Where
// matrix frames overlap, the earlier item wins.
int32
YMenu::FindItem(YPoint where)
{
	if (!VisibleBounds().Contains(where))
		return -1;
	int32 found = -1;
	WalkFrames([&](int32 index, YRect r) {
		if (!r.Contains(where))
			return true;
		found = index;
		return false;
	});
	return found;
}

void
YMenu::GetPreferredSize(float *width, float *height)
{
	if (width == NULL && height == NULL)
		return;
	float w = 0, h = 0;
	if (fLayout == Y_ITEMS_IN_MATRIX) {
		// The union starts at the origin, so empty space before the first frame counts: a frame
		// from 10 to 50 makes it reach from 0 to 50.
		YRect all(0, 0, 0, 0);
		for (int32 i = 0; i < CountItems(); i++) {
			if (ItemAt(i)->fFrame.IsValid())
				all |= ItemAt(i)->fFrame;
		}
		w = all.Width();
		h = all.Height();
	} else {
		for (int32 i = 0; i < CountItems(); i++) {
			float iw, ih;
			ContentSize(ItemAt(i), &iw, &ih);
			// Gaps lie between items, not after the last: three column items of height 20 need 20
			// + 2 + 20 + 2 + 20 = 64.
			const bool last = i == CountItems() - 1;
			if (fLayout == Y_ITEMS_IN_COLUMN) {
				h += ih + (last ? 0 : 2);
				w = Larger(w, iw);
			} else {
				w += iw + (last ? 0 : 5);
				h = Larger(h, ih);
			}
		}
	}
	if (width != NULL)
		*width = w + fItemMargins.left + fItemMargins.right;
	if (height != NULL)
		*height = h + fItemMargins.top + fItemMargins.bottom;
}

// Brings size and picture up to date after a change to the items, layout or margins. It does
// nothing while the menu is hidden or has no window, so a menu can be filled cheaply beforehand.
void
YMenu::Refresh()
{
	YWindow *window = Window();
	if (window == NULL || !IsVisible())
		return;
	YSubmenuWindow *submenuWindow = dynamic_cast<YSubmenuWindow *>(window);
	if (submenuWindow != NULL || fResizeToFit) {
		const YRect before = Frame();
		ResizeToPreferred();
		// The submenu window is told of the new frame only if it really changed, which avoids
		// needless messages.
		if (Frame() != before && submenuWindow != NULL) {
			YMessage refit(Y_MENU_EVENT);
			refit.AddInt64(yol_menu::kWhen, y_real_time_clock_usecs());
			refit.AddRect(yol_menu::kFrame, Frame());
			submenuWindow->PostMessage(&refit, submenuWindow);
		}
	}
	Invalidate(true);
}

void
YMenu::Draw(YRect update)
{
	if (!IsVisible())
		return;
	YRect c = Bounds();
	c.left += fItemMargins.left;
	c.top += fItemMargins.top;
	c.right -= fItemMargins.right;
	c.bottom -= fItemMargins.bottom;
	// Items are cut to the area inside the margins that also needs redrawing; those wholly outside
	// are skipped below.
	c = c & update;
	if (!c.IsValid())
		return;
	PushState();
	WalkFrames([&](int32 index, YRect r) {
		r = r & c;
		if (r.IsValid()) {
			ConstrainClippingRegion(r);
			ItemAt(index)->Draw();
		}
		return true;
	});
	PopState();
}

// ---- state

bool
YMenu::IsEnabled() const
{
	// A menu counts as enabled only if it and all the menus above it are.
	if (!YView::IsEnabled())
		return false;
	YMenu *supermenu = Supermenu();
	return supermenu == NULL || supermenu->IsEnabled();
}

void
YMenu::SetEnabled(bool enabled)
{
	// Compares the menu's own flag, not YMenu::IsEnabled, which would be false under a disabled
	// supermenu and hide a real change.
	if (YView::IsEnabled() == enabled)
		return;
	YView::SetEnabled(enabled);
	if (!enabled) {
		// The selected item's submenu would stay open with a dead menu in it.
		if (YMenuItem *selected = ItemAt(fSelectedIndex)) {
			if (selected->Submenu() != NULL)
				selected->Submenu()->ClosePopUp();
		}
		fSelectedIndex = -1;
		fPressedIndex = -1;
	}
	const y_rgb_color color = yol_menu::Background(enabled);
	SetViewColor(color);
	// The item calls back in the same way. Both sides set their own flag first and call only when
	// the other differs, so the exchange ends after one round.
	if (fSuperitem != NULL && fSuperitem->IsEnabled() != enabled)
		fSuperitem->SetEnabled(enabled);
	if (YSubmenuWindow *window = dynamic_cast<YSubmenuWindow *>(Window()))
		window->SetBackgroundColor(color);
}

void
YMenu::SetRadioMode(bool on)
{
	if (fRadioMode == on)
		return;
	fRadioMode = on;
	if (on) {
		// The index is -1 while radio mode is off, so this search takes the first flagged item.
		YMenuItem *marked = FindMarked(&fMarkedIndex);
		if (fLabelFromMarked && fSuperitem != NULL)
			fSuperitem->SetLabel(marked != NULL ? marked->Label() : Name());
	} else {
		fMarkedIndex = -1;
		// The label can follow the mark only in radio mode, so it goes back to the menu's name
		// here.
		SetLabelFromMarked(false);
		if (fLabelFromMarked) {
			fLabelFromMarked = false;
			if (fSuperitem != NULL)
				fSuperitem->SetLabel(Name());
		}
	}
	Invalidate(true);
}

bool
YMenu::IsRadioMode() const
{
	return fRadioMode;
}

void
YMenu::SetLabelFromMarked(bool on)
{
	if (fLabelFromMarked == on)
		return;
	if (on) {
		// Radio mode comes first because the label depends on it; if it did not come on, nothing
		// else is changed.
		SetRadioMode(true);
		if (!fRadioMode)
			return;
	}
	fLabelFromMarked = on;
	if (fSuperitem == NULL)
		return;
	if (!on) {
		fSuperitem->SetLabel(Name());
		return;
	}
	YMenuItem *marked = NULL;
	if (fRadioMode && fMarkedIndex >= 0 && ItemAt(fMarkedIndex) != NULL
		&& ItemAt(fMarkedIndex)->IsMarked())
		marked = ItemAt(fMarkedIndex);
	for (int32 i = 0; marked == NULL && i < CountItems(); i++) {
		if (ItemAt(i)->IsMarked())
			marked = ItemAt(i);
	}
	fSuperitem->SetLabel(marked != NULL ? marked->Label() : Name());
}

bool
YMenu::IsLabelFromMarked() const
{
	return fRadioMode && fLabelFromMarked;
}

// Marks the chosen item in radio mode; SetMarked then moves the radio index and the superitem's
// label. A NULL or disabled item is ignored.
void
YMenu::ItemInvoked(YMenuItem *item)
{
	if (fRadioMode && item != NULL && item->IsEnabled())
		item->SetMarked(true);
}

// Sets the superitem labels of the direct submenus again, falling back to the submenu's name when
// nothing is marked there.
void
YMenu::UpdateLabelsFromMarked()
{
	for (int32 i = 0; i < CountItems(); i++) {
		YMenu *submenu = ItemAt(i)->Submenu();
		if (submenu == NULL || !submenu->IsLabelFromMarked() || submenu->fSuperitem == NULL)
			continue;
		YMenuItem *marked = submenu->ItemAt(submenu->fMarkedIndex);
		submenu->fSuperitem->SetLabel(marked != NULL ? marked->Label() : submenu->Name());
	}
}
