#pragma once
// YMenu: a view that owns an ordered list of YMenuItems and lays them out in a row (menu bars),
// a column (submenus) or a matrix where each item keeps its own frame. It tracks the mouse and
// the keys, opens the submenus of its items in YSubmenuWindows and delivers a chosen item up the
// tree of open menus to the top menu, which sends the item's message. A menu shown as an item's
// submenu has that item as its superitem, and the item's menu as its supermenu.
//
// Threads: a whole tree of open menus runs on the thread of the window that holds the top menu:
// every submenu window is proxied by its supermenu's window, and what passes between the menus
// of a tree (deliveries, relayed keys, quit requests) is posted to their windows. Other threads
// hold that window's lock before they touch a menu of the tree.
//
// Tracking state:
// | field          | meaning                                                                 |
// | selected index | the item drawn as selected, -1 for none                                 |
// | pressed index  | where a press (or Enter, Space) began; a release chooses only the item  |
// |                | that is both pressed and selected; -1 when no press is pending          |
// | marked index   | in radio mode, the marked item; -1 for none                             |
// | submenu open   | a key-down left the selected item's submenu open: the key-up opens the  |
// |                | newly selected item's submenu                                           |
// Adding and removing items keeps all three indices on their items (-1 when theirs goes).
//
// Shortcuts are shown, never dispatched; SetTargetForItems sets the menu's own items only.

#include <yolxx/app/Messenger.h>
#include <yolxx/graphics/Point.h>
#include <yolxx/graphics/Rect.h>
#include <yolxx/interface/View.h>
#include <yolxx/support/List.h>
#include <yolxx/support/SupportDefs.h>

class YMenuItem;
class YMessage;

enum y_menu_layout : int32 {
	Y_ITEMS_IN_ROW = 0,
	Y_ITEMS_IN_COLUMN = 1,
	Y_ITEMS_IN_MATRIX = 2
};

class YOLXX_EXPORT YMenu : public YView {
public:
	YMenu(YRect frame, const char *name, uint32 resizingMode, uint32 flags, y_menu_layout layout,
		bool resizeToFit);
	// Frame (0, 0, 10, 10); resizes to fit in the row and column layouts.
	YMenu(const char *name, y_menu_layout layout = Y_ITEMS_IN_COLUMN);
	// A matrix menu of at least 10 by 10.
	YMenu(const char *name, float width, float height);
	// As YMenu(NULL, 10, 10); nothing is read.
	explicit YMenu(YMessage *archive);
	// Deletes the items (and with them their submenus).
	virtual ~YMenu();

	static YArchivable *Instantiate(YMessage *archive);
	virtual y_status_t Archive(YMessage *archive, bool deep = true) const;

	// ---- the item list: false or NULL, nothing changed, when refused
	// Not in the matrix layout.
	bool AddItem(YMenuItem *item, int32 index);
	bool AddItem(YMenuItem *item);
	// Only in the matrix layout; the frame is the item's own.
	bool AddItem(YMenuItem *item, YRect frame);
	// A new item for a submenu that has no superitem yet.
	bool AddItem(YMenu *submenu, int32 index);
	bool AddItem(YMenu *submenu);
	bool AddItem(YMenu *submenu, YRect frame);
	bool AddSeparatorItem();
	// The item is the caller's afterwards.
	YMenuItem *RemoveItem(int32 index);
	bool RemoveItem(YMenuItem *item);
	// Deletes the superitem; the submenu is the caller's.
	bool RemoveItem(YMenu *submenu);
	YMenuItem *ItemAt(int32 index) const;
	YMenu *SubmenuAt(int32 index) const;
	int32 CountItems() const;
	int32 IndexOf(const YMenuItem *item) const;
	int32 IndexOf(const YMenu *submenu) const;
	// Depth first, each item before its submenu's items.
	YMenuItem *FindItem(const char *label) const;
	YMenuItem *FindItem(uint32 command) const;
	YMenuItem *FindMarked(int32 *index = NULL) const;
	YMenuItem *Superitem() const;
	YMenu *Supermenu() const;
	// The first failing status stops; submenus are not touched.
	virtual y_status_t SetTargetForItems(YHandler *target);
	virtual y_status_t SetTargetForItems(YMessenger messenger);

	// ---- layout
	void SetLayout(y_menu_layout layout, float width, float height, bool resizeToFit);
	y_menu_layout Layout() const;
	void SetItemMargins(float left, float top, float right, float bottom);
	void GetItemMargins(float *left, float *top, float *right, float *bottom) const;
	// In the menu's coordinates; (0, 0, -1, -1) outside the list.
	YRect ItemFrame(int32 index) const;
	// The index of the item under the point, -1 for none.
	int32 FindItem(YPoint where);
	virtual void GetPreferredSize(float *width, float *height);
	// Resizes to fit (a submenu's window refits after it) and redraws.
	void Refresh();

	// ---- state
	// The view's state and every supermenu's.
	bool IsEnabled() const;
	virtual void SetEnabled(bool enabled);
	virtual void SetRadioMode(bool on);
	bool IsRadioMode() const;
	virtual void SetLabelFromMarked(bool on);
	bool IsLabelFromMarked() const;
	// After a delivery from this menu: in radio mode, marks the item.
	virtual void ItemInvoked(YMenuItem *item);

	// ---- tracking
	// NULL clears; the selected item again clears too. The flags have no effect.
	void SelectItem(YMenuItem *item, bool showSubmenu = false, bool selectFirstItem = false);
	YMenuItem *CurrentSelection() const;
	// Opens this submenu in a new YSubmenuWindow at the screen point.
	bool PopUp(YPoint where, bool selectFirst);
	// The screen point where this submenu opens; false when it may not open now.
	bool GetPopUpWhere(YPoint *where);
	// Closes the YSubmenuWindow that shows this menu.
	void ClosePopUp();

	// ---- view hooks
	virtual void MessageReceived(YMessage *message);
	virtual void AttachedToWindow();
	virtual void DetachedFromWindow();
	virtual void Draw(YRect updateRect);
	virtual void MouseDown(YPoint where);
	virtual void MouseUp(YPoint where);
	virtual void MouseMoved(YPoint where, uint32 transit, const YMessage *dragMessage);
	virtual void KeyDown(const char *bytes, int32 numBytes);
	virtual void KeyUp(const char *bytes, int32 numBytes);
	virtual void Hide();

private:
	friend class YMenuItem;
	friend class YPopUpMenu;
	friend class YSubmenuWindow;
	friend class YMenuInspector;	// tests

	YMenu(const YMenu &) = delete;
	YMenu &operator=(const YMenu &) = delete;

	void InitData();
	// The item's content size, at least 4 by 4.
	void ContentSize(const YMenuItem *item, float *width, float *height) const;
	// Calls visit(index, frame) for each item in order, each frame as ItemFrame gives it, in one
	// walk; visit returns false to stop.
	template <class F>
	void WalkFrames(F visit) const;
	bool InsertItem(YMenuItem *item, int32 index);
	// The indices after an item came in at, or left, index.
	void AdjustForAdd(int32 index);
	void AdjustForRemove(int32 index);
	// The common precondition of the mouse and key hooks.
	bool CanTrack() const;
	bool InSubmenuWindow() const;
	// The selection moves to index: the new item must agree, then the old one is told.
	void ChangeSelection(int32 index);
	// Tries each index from start towards the end (forward) or the front; with wrap, then the
	// rest. The first item that agrees stays selected.
	void SearchSelection(int32 start, bool forward, bool wrap);
	// The chosen item travels up the tree (or is sent here, at the top).
	void Deliver(YMenuItem *item);
	// The window's current message, posted (or relayed as a key pair) to another menu.
	void PostToMenu(YMenu *menu, const YMessage *message);
	void RelayKey(const YMessage *message);
	void QuitOwnWindow();
	// The item is in this menu's tree (depth first).
	bool InTree(const YMenuItem *item) const;
	// The superitems' labels of submenus that take theirs from the mark.
	void UpdateLabelsFromMarked();

	YRect fItemMargins;
	bool fResizeToFit;
	y_menu_layout fLayout;
	YList fItems;
	YMenuItem *fSuperitem;
	bool fRadioMode;
	bool fLabelFromMarked;
	int32 fSelectedIndex;
	int32 fPressedIndex;
	int32 fMarkedIndex;
	bool fSubmenuOpen;
};
