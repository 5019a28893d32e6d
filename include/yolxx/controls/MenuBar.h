#pragma once
// YMenuBar: the menu that sits in a window, usually along its top edge, its items side by side,
// with a frame border. It sees every mouse message of its window (pointer event mask) but stays
// idle until a click selects one of its items; it then follows the mouse and takes the keyboard
// focus. It closes (SelectItem(NULL), then MakeFocus(false)) after an item has been delivered,
// on a click between its items or outside the bar and every open submenu window, and when its
// window is deactivated or minimized.
//
// Threads: as YMenu: its window's thread, which also serves every open submenu window.
//
// | state  | reached by                                  | mouse moves, keys |
// | idle   | construction, closing                       | ignored           |
// | open   | a press on an item (the bar takes the focus) | tracked           |

#include <yolxx/controls/Menu.h>

enum y_menu_bar_border : int32 {
	Y_BORDER_NONE = 0,
	Y_BORDER_FRAME = 1
};

class YOLXX_EXPORT YMenuBar : public YMenu {
public:
	YMenuBar(YRect frame, const char *name, uint32 resizingMode = Y_FOLLOW_LEFT_RIGHT | Y_FOLLOW_TOP,
		y_menu_layout layout = Y_ITEMS_IN_ROW, bool resizeToFit = true);
	// A row menu with a frame border; nothing is read and no event mask is set.
	explicit YMenuBar(YMessage *archive);
	virtual ~YMenuBar();

	static YArchivable *Instantiate(YMessage *archive);
	virtual y_status_t Archive(YMessage *archive, bool deep = true) const;

	// Every value but Y_BORDER_FRAME draws no border.
	virtual void SetBorder(y_menu_bar_border border);
	y_menu_bar_border Border() const;

	virtual void MessageReceived(YMessage *message);
	virtual void Draw(YRect updateRect);
	virtual void MouseDown(YPoint where);
	virtual void MouseUp(YPoint where);
	virtual void MouseMoved(YPoint where, uint32 transit, const YMessage *dragMessage);
	virtual void KeyDown(const char *bytes, int32 numBytes);
	virtual void KeyUp(const char *bytes, int32 numBytes);
	virtual void MakeFocus(bool focus = true);
	virtual void ItemInvoked(YMenuItem *item);

private:
	YMenuBar(const YMenuBar &) = delete;
	YMenuBar &operator=(const YMenuBar &) = delete;

	// SelectItem(NULL), then MakeFocus(false).
	void Close();
	// After a press or release: closes on a point between the items or outside the tree.
	void CloseUnlessInTree(YPoint where);

	y_menu_bar_border fBorder;
};
