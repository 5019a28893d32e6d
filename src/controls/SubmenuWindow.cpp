// YSubmenuWindow and its border view: the window of an open submenu, proxied by its supermenu's
// window, fitted to the menu and refitted when the menu changes size.

#include <yolxx/controls/SubmenuWindow.h>

#include <yolxx/app/Message.h>
#include <yolxx/controls/Menu.h>
#include <yolxx/interface/InterfaceDefs.h>

#include "controls/MenuPrivate.h"

YSubmenuWindow::YSubmenuWindow(YPoint where, YMenu *menu)
	: YWindow(YRect(0, 0, 1, 1), NULL, Y_NO_BORDER_WINDOW_LOOK, Y_FLOATING_WINDOW_FEEL,
		Y_AVOID_FOCUS, Y_CURRENT_WORKSPACE),
	  fMenu(NULL)
{
	Lock();
	if (menu == NULL || menu->Supermenu() == NULL || menu->Supermenu()->Window() == NULL)
		return;
	// The whole tree runs on the thread of the window holding the top menu.
	if (!ProxyBy(menu->Supermenu()->Window()))
		return;
	YSubmenuView *view = new YSubmenuView(Bounds());
	AddChild(view);
	if (view->Window() != this) {
		delete view;
		return;
	}
	view->AddChild(menu);
	if (menu->Window() != this)
		return;

	fMenu = menu;
	yol_menu::FitWindowToMenu(this, menu, where);
}

YSubmenuWindow::~YSubmenuWindow()
{
	// A window deleted without being asked (the application quitting every looper left) must not
	// take the menu with its views: the menu belongs to its superitem.
	if (fMenu != NULL && fMenu->Window() == this)
		fMenu->RemoveSelf();
	fMenu = NULL;
}

YMenu *
YSubmenuWindow::ShownMenu() const
{
	return fMenu;
}

void
YSubmenuWindow::LetMenuGo()
{
	if (fMenu == NULL || fMenu->Window() != this)
		return;
	Hide();
	YMenu *menu = fMenu;
	fMenu = NULL;
	menu->RemoveSelf();
}

bool
YSubmenuWindow::QuitRequested()
{
	LetMenuGo();
	return true;
}

void
YSubmenuWindow::DispatchMessage(YMessage *message, YHandler *handler)
{
	if (message == NULL || message->what != Y_MENU_EVENT || handler != this) {
		YWindow::DispatchMessage(message, handler);
		return;
	}
	// The refit: the menu changed its size.
	if (fMenu == NULL) {
		PostMessage(Y_QUIT_REQUESTED);
		return;
	}
	YRect frame;
	if (message->FindRect(yol_menu::kFrame, &frame) && frame.IsValid())
		ResizeTo(frame.Width() + 4, frame.Height() + 4);
	YPoint where;
	if (fMenu->GetPopUpWhere(&where))
		MoveTo(where);
}

void
YSubmenuWindow::FrameMoved(YPoint)
{
	if (IsHidden() || fMenu == NULL)
		return;
	YMenu *supermenu = fMenu->Supermenu();
	if (supermenu != NULL && supermenu->Window() != NULL)
		supermenu->Window()->SendBehind(this);
}

// ---- YSubmenuView

YSubmenuView::YSubmenuView(YRect frame)
	: YView(frame, NULL, Y_FOLLOW_ALL, Y_WILL_DRAW)
{
}

YSubmenuView::~YSubmenuView()
{
}

void
YSubmenuView::Draw(YRect update)
{
	YSubmenuWindow *window = dynamic_cast<YSubmenuWindow *>(Window());
	yol_menu::DrawWindowBorder(this, update, window != NULL ? window->ShownMenu() : NULL);
}

void
yol_menu::FitWindowToMenu(YWindow *window, YMenu *menu, YPoint where)
{
	const uint32 mode = menu->ResizingMode();
	menu->SetResizingMode(Y_FOLLOW_NONE);
	menu->ResizeToPreferred();
	menu->MoveTo(2, 2);
	window->ResizeTo(menu->Frame().Width() + 4, menu->Frame().Height() + 4);
	window->MoveTo(where);
	window->SetBackgroundColor(Background(menu->IsEnabled()));
	menu->SetResizingMode(mode);
}

void
yol_menu::DrawWindowBorder(YView *view, YRect update, YMenu *shown)
{
	if (view->Bounds().InsetByCopy(1, 1).Contains(update))
		return;
	y_rgb_color color = y_ui_color(Y_MENU_BORDER_COLOR);
	if (shown == NULL || !shown->IsEnabled())
		color.mix(0, 0, 0, 20);
	view->SetDrawingMode(Y_OP_COPY);
	view->SetPenSize(1);
	view->SetHighColor(color);
	view->StrokeRect(view->Bounds(), Y_SOLID_HIGH);
}
