// YMenuBar: the menu of a window's top edge: idle until a click, closed again after a delivery,
// a click elsewhere or the window's deactivation, and drawn with a frame.

#include <yolxx/controls/MenuBar.h>

#include <yolxx/app/AppDefs.h>
#include <yolxx/app/Message.h>
#include <yolxx/controls/MenuField.h>
#include <yolxx/controls/MenuItem.h>
#include <yolxx/graphics/GuiEvents.h>
#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/interface/Window.h>

#include "controls/MenuPrivate.h"

// Adds to a menu the idle and open states of a bar, where open means that an item is selected. The
// base class handles a press or release first, then CloseUnlessInTree decides whether the point
// belongs to the bar or its open submenus. Moves and keys pass through only while an item is
// selected. Close drops selection and focus together, and is reached from outside clicks, invoked
// items and messages about deliveries or the window's state.
YMenuBar::YMenuBar(YRect frame, const char *name, uint32 resizingMode, y_menu_layout layout,
	bool resizeToFit)
	: YMenu(frame, name, resizingMode, Y_WILL_DRAW, layout, resizeToFit),
	  fBorder(Y_BORDER_FRAME)
{
	// Asks for pointer events outside the bar as well; without them a click elsewhere in the
	// window could not close it.
	SetEventMask(Y_POINTER_EVENTS, 0);
}

YMenuBar::YMenuBar(YMessage *)
	: YMenu((const char *)NULL, Y_ITEMS_IN_ROW),
	  fBorder(Y_BORDER_FRAME)
{
}

YMenuBar::~YMenuBar()
{
}

YArchivable *
YMenuBar::Instantiate(YMessage *archive)
{
	if (!y_validate_instantiation(archive, "YMenuBar"))
		return NULL;
	return new YMenuBar(archive);
}

y_status_t
YMenuBar::Archive(YMessage *archive, bool deep) const
{
	if (archive == NULL)
		return -1;
	YMenu::Archive(archive, deep);
	archive->AddString("class", "YMenuBar");
	return 0;
}

void
YMenuBar::SetBorder(y_menu_bar_border border)
{
	if (border == fBorder)
		return;
	fBorder = border;
	Invalidate(true);
}

y_menu_bar_border
YMenuBar::Border() const
{
	return fBorder;
}

void
YMenuBar::Draw(YRect update)
{
	// Items are drawn first so that the frame lies over them.
	YMenu::Draw(update);
	if (fBorder != Y_BORDER_FRAME)
		return;
	y_rgb_color light = y_ui_color(Y_SHINE_COLOR);
	y_rgb_color dark = y_ui_color(Y_SHADOW_COLOR);
	if (!IsEnabled()) {
		light.disable(ViewColor());
		dark.disable(ViewColor());
	}
	const YRect r = Bounds();
	PushState();
	SetHighColor(dark);
	// Dark goes all the way round, then light covers the left and top edges. The last call
	// continues from the point where the line before it ended.
	StrokeRect(r, Y_SOLID_HIGH);
	SetHighColor(light);
	StrokeLine(YPoint(r.left, r.bottom), YPoint(r.left, r.top), Y_SOLID_HIGH);
	StrokeLine(YPoint(r.right, r.top), Y_SOLID_HIGH);
	PopState();
}

void
YMenuBar::Close()
{
	SelectItem(NULL);
	MakeFocus(false);
}

void
YMenuBar::CloseUnlessInTree(YPoint where)
{
	// An idle bar has nothing to close, so it leaves the focus alone.
	if (Window() == NULL || CurrentSelection() == NULL)
		return;
	if (VisibleBounds().Contains(where)) {
		bool onItem = false;
		for (int32 i = 0; i < CountItems() && !onItem; i++)
			onItem = ItemFrame(i).Contains(where);
		if (!onItem)
			Close();
	} else {
		// Outside the bar: the click belongs to the open submenu whose window holds it.
		const YPoint screen = ConvertToScreen(where);
		YMenuItem *item = CurrentSelection();
		// Follows the open chain from the bar's selected item to its submenu, then to that menu's
		// selected item, and so on. A window holding the point keeps everything open; reaching the
		// end of the chain closes the bar.
		for (;;) {
			YMenu *submenu = item != NULL ? item->Submenu() : NULL;
			if (submenu == NULL || submenu->Window() == NULL) {
				Close();
				break;
			}
			if (submenu->Window()->Frame().Contains(screen))
				break;
			item = submenu->CurrentSelection();
		}
	}
	// The bar takes the focus only if it is still open.
	if (CurrentSelection() != NULL)
		MakeFocus(true);
}

void
YMenuBar::MouseDown(YPoint where)
{
	YMenu::MouseDown(where);
	CloseUnlessInTree(where);
}

void
YMenuBar::MouseUp(YPoint where)
{
	YMenu::MouseUp(where);
	CloseUnlessInTree(where);
}

// An idle bar ignores the pointer, so passing over it opens nothing.
void
YMenuBar::MouseMoved(YPoint where, uint32 transit, const YMessage *dragMessage)
{
	if (CurrentSelection() != NULL)
		YMenu::MouseMoved(where, transit, dragMessage);
}

void
YMenuBar::KeyDown(const char *bytes, int32 numBytes)
{
	if (CurrentSelection() != NULL)
		YMenu::KeyDown(bytes, numBytes);
}

void
YMenuBar::KeyUp(const char *bytes, int32 numBytes)
{
	if (CurrentSelection() != NULL)
		YMenu::KeyUp(bytes, numBytes);
}

void
YMenuBar::MessageReceived(YMessage *message)
{
	YMenu::MessageReceived(message);
	YWindow *window = Window();
	if (window == NULL || message == NULL)
		return;
	// A minimize or activation notice closes the bar unless the window is active, shown and not
	// minimized.
	if (message->what == Y_OBSERVER_NOTICE_CHANGE) {
		int32 orig = 0;
		if (message->FindInt32("yol:observe_orig_what", &orig)
			&& ((uint32)orig == Y_MINIMIZED || (uint32)orig == Y_WINDOW_ACTIVATED)
			&& !(window->IsActivate() && !window->IsHidden() && !window->IsMinimized()))
			Close();
	} else if (message->what == Y_MENU_EVENT) {
		// Deliveries carry the item that sent them. A menu event without that pointer leaves the
		// bar open.
		void *source = NULL;
		if (message->FindPointer(yol_menu::kSource, &source) && source != NULL)
			Close();
	}
}

void
YMenuBar::MakeFocus(bool focus)
{
	// The field holding the bar keeps the focus itself.
	YMenuField *field = dynamic_cast<YMenuField *>(Parent());
	if (focus && field != NULL && field->MenuBar() == this)
		return;
	YView::MakeFocus(focus);
	// Losing the focus also ends the selection, whoever took the focus away.
	if (!IsFocus() && CurrentSelection() != NULL)
		SelectItem(NULL);
}

void
YMenuBar::ItemInvoked(YMenuItem *item)
{
	// The radio mark is set before the bar closes.
	YMenu::ItemInvoked(item);
	Close();
}
