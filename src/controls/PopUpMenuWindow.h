#pragma once
// The window of a pop-up menu open through YPopUpMenu::Go, and its border view. The window has
// no border, a modal feel (while shown it is on the application's modal list and gets all
// input) and never takes the focus; it is fitted to the menu as a submenu window is. It runs in
// a thread of its own or, proxied by the caller's looper, in the caller's thread, where
// WaitToClose serves it until it has agreed to quit.
//
// Threads: built and locked by Go's thread; then its own thread or the caller's.
//
// | state   | reached by                                           | shows the menu |
// | built   | the constructor (locked, hidden, running or proxied) | yes            |
// | shown   | Go                                                   | yes            |
// | closing | QuitRequested: hidden, the menu let go               | no             |
// | deleted | its thread's end, or Quit at the end of WaitToClose  |                |
// The menu outlives the window unless it is asynchronous with auto-destruct.

#include <yolxx/graphics/Point.h>
#include <yolxx/interface/View.h>
#include <yolxx/interface/Window.h>

class YPopUpMenu;

class YPopUpMenuWindow : public YWindow {
public:
	YPopUpMenuWindow(YPoint where, YPopUpMenu *menu, bool deliversMessage, bool openAnyway,
		bool async, bool useCallerLooper);
	virtual ~YPopUpMenuWindow();

	// Lets the menu go, deleting it when asynchronous with auto-destruct; always agrees.
	virtual bool QuitRequested();

	// The nested loop of a proxied window, for Go only: serves it until it agreed to quit (or a
	// quit message heads the caller's queue), then deletes it.
	void WaitToClose();

	YPopUpMenu *ShownMenu() const { return fMenu; }
	bool IsAsync() const { return fAsync; }
	bool OpenAnyway() const { return fOpenAnyway; }
	bool DeliversMessage() const { return fDeliversMessage; }
	// Hides, forgets the menu and takes it out of its view, when it is still here.
	void LetMenuGo();

private:
	friend class YPopUpMenu;

	YPopUpMenuWindow(const YPopUpMenuWindow &) = delete;
	YPopUpMenuWindow &operator=(const YPopUpMenuWindow &) = delete;

	YPopUpMenu *fMenu;
	bool fAsync;
	bool fOpenAnyway;
	bool fDeliversMessage;
};

// The one view of a pop-up window: its border, 2 units of the window's background, the menu.
class YPopUpMenuView : public YView {
public:
	explicit YPopUpMenuView(YRect frame);
	virtual ~YPopUpMenuView();

	virtual void Draw(YRect update);
};
