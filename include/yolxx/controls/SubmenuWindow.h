#pragma once
// YSubmenuWindow: the window that shows an open submenu, below or beside its superitem. It has
// no border, floats, avoids the focus and is proxied by the window of its supermenu: it has no
// thread of its own and is never Run, its lock is a clone of the proxy's, and the whole tree of
// open menus is served by the thread of the window holding the top menu. It holds one border view
// (2 units of its background between the border and the menu), which holds the menu.
//
// Threads: the thread serving its proxy; the constructor needs the supermenu's window locked
// by the calling thread and returns with the new window locked.
//
// | state   | reached by                                       | shows the menu |
// | built   | the constructor (locked, hidden)                 | yes            |
// | shown   | YMenu::PopUp                                     | yes            |
// | closing | YMenu::ClosePopUp or QuitRequested: hidden, the  | no             |
// |         | menu removed; a quit request is queued           |                |
// | deleted | its proxy's thread serves the quit request       |                |
// The menu outlives every window that showed it: it belongs to its superitem.

#include <yolxx/graphics/Point.h>
#include <yolxx/interface/Window.h>

class YMenu;

class YOLXX_EXPORT YSubmenuWindow : public YWindow {
public:
	// Shows the menu (a submenu whose supermenu is in a window) at the screen point, sized to the
	// menu's preferred size + 4. Without such a menu the window shows nothing.
	YSubmenuWindow(YPoint where, YMenu *menu);
	// A menu still shown is taken out first: it is never deleted with the window.
	virtual ~YSubmenuWindow();

	// Lets the menu go (hidden, removed from the window); always agrees.
	virtual bool QuitRequested();
	// The refit message addressed to the window resizes it to the menu's new frame + 4.
	virtual void DispatchMessage(YMessage *message, YHandler *handler);
	// Keeps the supermenu's window behind this one.
	virtual void FrameMoved(YPoint where);

	// NULL once the window let it go.
	YMenu *ShownMenu() const;

private:
	friend class YMenu;

	YSubmenuWindow(const YSubmenuWindow &) = delete;
	YSubmenuWindow &operator=(const YSubmenuWindow &) = delete;

	// Hides, forgets the menu and takes it out of its view, when it is still here.
	void LetMenuGo();

	YMenu *fMenu;
};
