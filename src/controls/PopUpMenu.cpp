// YPopUpMenu: Go opens the menu in a pop-up window of its own, run by a thread of its own or by
// the caller's looper, and returns the item chosen in it or in one of its submenus.

#include <yolxx/controls/PopUpMenu.h>

#include <typeinfo>

#include <yolxx/app/AppDefs.h>
#include <yolxx/app/Application.h>
#include <yolxx/app/Message.h>
#include <yolxx/controls/MenuItem.h>
#include <yolxx/graphics/GuiEvents.h>
#include <yolxx/interface/Window.h>
#include <yolxx/kernel/Thread.h>
#include <yolxx/support/Log.h>

#include "controls/MenuPrivate.h"
#include "controls/PopUpMenuWindow.h"

namespace {

// The window is exactly a pop-up window (not some subclass of one).
YPopUpMenuWindow *
PopUpWindowOf(const YView *view)
{
	YWindow *window = view->Window();
	if (window == NULL || typeid(*window) != typeid(YPopUpMenuWindow))
		return NULL;
	return static_cast<YPopUpMenuWindow *>(window);
}

bool
ButtonsReleased(const YMessage *message)
{
	int32 buttons = 0;
	return message != NULL && message->FindInt32(Y_GUI_FIELD_BUTTONS, &buttons) && buttons <= 0;
}

bool
IsPointer(uint32 what)
{
	return what == Y_MOUSE_DOWN || what == Y_MOUSE_UP || what == Y_MOUSE_MOVED;
}

}	// namespace

YPopUpMenu::YPopUpMenu(const char *name, bool radioMode, bool labelFromMarked,
	y_menu_layout layout)
	: YMenu(name, layout),
	  fChosenItem(NULL),
	  fAutoDestruct(false)
{
	SetEventMask(Y_POINTER_EVENTS, 0);
	SetRadioMode(radioMode);
	if (radioMode)
		SetLabelFromMarked(labelFromMarked);
}

YPopUpMenu::YPopUpMenu(YMessage *)
	: YMenu((const char *)NULL, Y_ITEMS_IN_COLUMN),
	  fChosenItem(NULL),
	  fAutoDestruct(false)
{
}

YPopUpMenu::~YPopUpMenu()
{
}

YArchivable *
YPopUpMenu::Instantiate(YMessage *archive)
{
	if (!y_validate_instantiation(archive, "YPopUpMenu"))
		return NULL;
	return new YPopUpMenu(archive);
}

y_status_t
YPopUpMenu::Archive(YMessage *archive, bool deep) const
{
	if (archive == NULL)
		return -1;
	YMenu::Archive(archive, deep);
	archive->AddString("class", "YPopUpMenu");
	return 0;
}

void
YPopUpMenu::SetAsyncAutoDestruct(bool on)
{
	fAutoDestruct = on;
}

bool
YPopUpMenu::AsyncAutoDestruct() const
{
	return fAutoDestruct;
}

bool
YPopUpMenu::IsPopUpByGo() const
{
	return PopUpWindowOf(this) != NULL;
}

YMenuItem *
YPopUpMenu::Go(YPoint where, bool deliversMessage, bool openAnyway, bool async,
	bool useCallerLooper)
{
	if (Window() != NULL || Parent() != NULL || Supermenu() != NULL) {
		YOL_WARNING("[INTERFACE]: %s --- Menu already pop-up or attached to others.", "Go");
		return NULL;
	}
	SelectItem(NULL);
	fChosenItem = NULL;

	YPopUpMenuWindow *window = new YPopUpMenuWindow(where, this, deliversMessage, openAnyway,
		async, useCallerLooper);
	if (window->IsRunning() && Window() == window) {
		const bool proxied = window->Proxy() != window;
		yol_thread *thread = proxied ? NULL : yol_open_thread(window->Thread());
		if (proxied || thread != NULL) {
			window->Show();
			window->SendBehind(NULL);
			if (proxied) {
				window->WaitToClose();
				return fChosenItem;
			}
			window->Unlock();
			// From here on an asynchronous menu may be gone already (auto-destruct).
			if (!async) {
				int32 status;
				yol_wait_for_thread(thread, &status);
			}
			yol_delete_thread(thread);
			return async ? NULL : fChosenItem;
		}
	}
	YOL_WARNING("[INTERFACE]: %s --- Unable to create pop-up window.", "Go");
	if (Window() == window) {
		window->fMenu = NULL;
		RemoveSelf();
	}
	window->Quit();
	return NULL;
}

YMenu *
YPopUpMenu::OpenSubmenuAt(YPoint screen) const
{
	YMenuItem *item = CurrentSelection();
	while (item != NULL && item->Submenu() != NULL && item->Submenu()->Window() != NULL) {
		YMenu *submenu = item->Submenu();
		if (submenu->Window()->Frame().Contains(screen))
			return submenu;
		item = submenu->CurrentSelection();
	}
	return NULL;
}

void
YPopUpMenu::MessageReceived(YMessage *message)
{
	YPopUpMenuWindow *window = message != NULL ? PopUpWindowOf(this) : NULL;
	if (window == NULL) {
		YMenu::MessageReceived(message);
		return;
	}
	if (message->what == Y_MENU_EVENT) {
		void *pointer = NULL;
		if (message->FindPointer(yol_menu::kSource, &pointer) && pointer != NULL) {
			// The pointer was posted a while ago: only an item still in this tree counts.
			YMenuItem *source = static_cast<YMenuItem *>(pointer);
			if (InTree(source)) {
				fChosenItem = source;
				int32 orig;
				if (window->DeliversMessage() && message->FindInt32(yol_menu::kOrigWhat, &orig)) {
					YMessage copy(*message);
					copy.what = (uint32)orig;
					source->YInvoker::Invoke(&copy);
				}
			}
			window->PostMessage(Y_QUIT_REQUESTED);
			return;
		}
	}
	if (IsPointer(message->what)) {
		if (message->what == Y_MOUSE_MOVED && !window->OpenAnyway()
			&& ButtonsReleased(message)) {
			window->PostMessage(Y_QUIT_REQUESTED);
			return;
		}
		// All input comes to the pop-up window: what lies over an open submenu goes on to it.
		// A release there is handed over by MouseUp while the pop-up closes on it.
		YPoint where;
		const bool handedByMouseUp = message->what == Y_MOUSE_UP && !window->OpenAnyway();
		if (!handedByMouseUp && message->FindPoint(Y_GUI_FIELD_WHERE, &where)
			&& !Bounds().Contains(where)) {
			if (YMenu *submenu = OpenSubmenuAt(ConvertToScreen(where))) {
				YMessage copy(*message);
				copy.RemoveData(Y_GUI_FIELD_WHERE);
				YWindow *target = submenu->Window();
				target->PostMessage(&copy, target);
			}
		}
	}
	YMenu::MessageReceived(message);
}

void
YPopUpMenu::MouseUp(YPoint where)
{
	YPopUpMenuWindow *window = PopUpWindowOf(this);
	YMessage *current = window != NULL ? window->CurrentMessage() : NULL;
	const bool closing = window != NULL && !window->OpenAnyway() && current != NULL
		&& current->what == Y_MOUSE_UP;
	if (closing) {
		// The press may have happened elsewhere (the one that opened the pop-up): the release
		// chooses what lies under it.
		if (Bounds().Contains(where))
			fPressedIndex = fSelectedIndex;
		else if (YMenu *submenu = OpenSubmenuAt(ConvertToScreen(where))) {
			const YPoint point = submenu->ConvertFromScreen(ConvertToScreen(where));
			submenu->fPressedIndex = submenu->fSelectedIndex;
			submenu->MouseUp(point);
		}
	}
	YMenu::MouseUp(where);
	if (closing && ButtonsReleased(current))
		window->PostMessage(Y_QUIT_REQUESTED);
}

// ---- the pop-up window

YPopUpMenuWindow::YPopUpMenuWindow(YPoint where, YPopUpMenu *menu, bool deliversMessage,
	bool openAnyway, bool async, bool useCallerLooper)
	: YWindow(YRect(0, 0, 1, 1), NULL, Y_NO_BORDER_WINDOW_LOOK, Y_MODAL_WINDOW_FEEL,
		Y_AVOID_FOCUS, Y_CURRENT_WORKSPACE),
	  fMenu(NULL),
	  fAsync(async),
	  fOpenAnyway(openAnyway),
	  fDeliversMessage(async || deliversMessage)
{
	Lock();
	YPopUpMenuView *view = new YPopUpMenuView(Bounds());
	AddChild(view);
	if (view->Window() != this) {
		delete view;
		return;
	}
	if (menu == NULL)
		return;
	view->AddChild(menu);
	if (menu->Window() != this)
		return;

	fMenu = menu;
	yol_menu::FitWindowToMenu(this, menu, where);
	// Keys reach the menu while it is here, as they reach a submenu in its window.
	menu->SetEventMask(Y_POINTER_EVENTS | Y_KEYBOARD_EVENTS, 0);

	// The application's thread forwards all input: it must never wait for the pop-up's thread,
	// so there a synchronous pop-up always runs in the nested loop.
	const int64 current = yol_get_current_thread_id();
	const bool onApplication = yol_app != NULL && yol_app->Thread() == current;
	if (!async && (useCallerLooper || onApplication)) {
		if (YLooper *caller = YLooper::LooperForThread(current)) {
			if (caller->Lock()) {
				ProxyBy(caller);
				caller->Unlock();
			}
		}
	}
	if (Proxy() == this)
		Run();
}

YPopUpMenuWindow::~YPopUpMenuWindow()
{
	// Deleted without being asked (the application quitting every looper left): the menu is
	// never deleted with the window's views.
	if (fMenu != NULL && fMenu->Window() == this) {
		fMenu->SetEventMask(Y_POINTER_EVENTS, 0);
		fMenu->RemoveSelf();
	}
	fMenu = NULL;
}

void
YPopUpMenuWindow::LetMenuGo()
{
	if (fMenu == NULL || fMenu->Window() != this)
		return;
	Hide();
	YPopUpMenu *menu = fMenu;
	fMenu = NULL;
	// The open submenu windows share this window's thread: they go now, not after it, which
	// would leave them without anyone to serve their quit requests.
	YList windows;
	for (YMenuItem *item = menu->CurrentSelection(); item != NULL && item->Submenu() != NULL
		 && item->Submenu()->Window() != NULL;
		 item = item->Submenu()->CurrentSelection())
		windows.AddItem(item->Submenu());
	for (int32 i = windows.CountItems() - 1; i >= 0; i--) {
		YMenu *submenu = static_cast<YMenu *>(windows.ItemAt(i));
		YWindow *shown = submenu->Window();
		submenu->ClosePopUp();
		if (shown != NULL && shown->Proxy() == Proxy() && shown->Lock())
			shown->Quit();
	}
	menu->SetEventMask(Y_POINTER_EVENTS, 0);
	menu->RemoveSelf();
}

bool
YPopUpMenuWindow::QuitRequested()
{
	YPopUpMenu *menu = fMenu;
	const bool here = menu != NULL && menu->Window() == this;
	LetMenuGo();
	if (here && fAsync && menu->AsyncAutoDestruct())
		delete menu;
	return true;
}

void
YPopUpMenuWindow::WaitToClose()
{
	if (fAsync || Proxy() == this || !IsLockedByCurrentThread())
		YOL_ERROR("[INTERFACE]: %s --- Usage error!!!", "WaitToClose");
	while (YMessage *message = NextLooperMessage(Y_INFINITE_TIMEOUT))
		DispatchLooperMessage(message);
	LetMenuGo();
	// Proxied and not being dispatched: deleted at once, on this thread.
	Quit();
}

// ---- the border view

YPopUpMenuView::YPopUpMenuView(YRect frame)
	: YView(frame, NULL, Y_FOLLOW_ALL, Y_WILL_DRAW)
{
}

YPopUpMenuView::~YPopUpMenuView()
{
}

void
YPopUpMenuView::Draw(YRect update)
{
	YPopUpMenuWindow *window = dynamic_cast<YPopUpMenuWindow *>(Window());
	yol_menu::DrawWindowBorder(this, update, window != NULL ? window->ShownMenu() : NULL);
}
