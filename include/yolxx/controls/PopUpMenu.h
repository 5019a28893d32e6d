#pragma once
// YPopUpMenu: a menu attached to no view of the program. Go shows it at a screen point in a
// window of its own (a pop-up window with no border, a modal feel that sends it all input, and no
// focus), lets the user choose and, when asked to wait, returns the chosen item. Its submenus open
// beside it in submenu windows as for every menu, and a choice made in any of them travels up to
// this menu, which records it.
//
// Threads: Go runs the pop-up window either in a thread of its own or, for a synchronous Go on a
// looper's thread that asks for it (and always on the application's thread, which must go on
// forwarding input), in the caller's thread: the caller's looper then proxies the window and Go
// runs a nested loop that also dispatches the caller's other messages, until the menu closes or a
// quit message heads the caller's queue. Call Go unlocked from a plain thread, or from the
// dispatch of a looper; the menu is the window's while it is open.
//
// | mode                          | Go returns                 | the caller meanwhile          |
// | own thread, synchronous       | the chosen item or NULL    | waits for the window's thread |
// | caller's looper (synchronous) | the chosen item or NULL    | runs the nested loop          |
// | asynchronous                  | NULL at once; the chosen   | goes on; with auto-destruct   |
// |                               | item's message is sent     | the menu is deleted on close  |
// While open the menu also takes the keys: the arrows, Enter and Space choose as in a submenu.

#include <yolxx/controls/Menu.h>

class YOLXX_EXPORT YPopUpMenu : public YMenu {
public:
	// A column menu resizing to fit; it sees every mouse message of its window.
	YPopUpMenu(const char *name, bool radioMode = true, bool labelFromMarked = true,
		y_menu_layout layout = Y_ITEMS_IN_COLUMN);
	// Nothing is read.
	explicit YPopUpMenu(YMessage *archive);
	virtual ~YPopUpMenu();

	static YArchivable *Instantiate(YMessage *archive);
	virtual y_status_t Archive(YMessage *archive, bool deep = true) const;

	// Opens the menu at the screen point. A menu already open or attached to a view or an item
	// warns and gives NULL. See the table above for what it returns.
	YMenuItem *Go(YPoint where, bool deliversMessage = false, bool openAnyway = false,
		bool async = false, bool useCallerLooper = false);

	void SetAsyncAutoDestruct(bool on);
	bool AsyncAutoDestruct() const;
	// Open through Go right now.
	bool IsPopUpByGo() const;

	virtual void MessageReceived(YMessage *message);
	virtual void MouseUp(YPoint where);

private:
	friend class YPopUpMenuWindow;

	YPopUpMenu(const YPopUpMenu &) = delete;
	YPopUpMenu &operator=(const YPopUpMenu &) = delete;

	// The open submenu of the tree whose window's frame holds the screen point, or NULL.
	YMenu *OpenSubmenuAt(YPoint screen) const;

	YMenuItem *fChosenItem;
	bool fAutoDestruct;
};
