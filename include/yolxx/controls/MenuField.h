#pragma once
// YMenuField: a labelled view that offers one menu. The label sits on the left in a label area
// (the divider wide, or as wide as the label while the divider is negative); right of it a menu
// bar whose only item has the field's menu as its submenu, so the item shows the menu's name (or
// its marked choice) and a click opens the menu below it. The field keeps the keyboard focus
// itself and hands mouse and key events to its bar as if they were aimed at the bar's item: a
// press anywhere on the field, the label included, opens the menu.
//
// Threads: the window's; other threads hold the window's lock.
//
// | state  | reached by                                           | the bar               |
// | closed | construction, a choice, losing the focus, the window | no selection          |
// |        | deactivated                                          |                       |
// | open   | a click on the field, or Down while it has the focus | its item selected and |
// |        |                                                      | the menu open below   |
// The bar and the menu belong to the field (the bar is its child; the bar's item owns the menu).

#include <yolxx/graphics/Rect.h>
#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/interface/View.h>
#include <yolxx/support/SupportDefs.h>

class YMenu;
class YMenuBar;
class YMenuItem;

class YOLXX_EXPORT YMenuField : public YView {
public:
	// The label is copied; the menu becomes the field's (see SetMenu). With fixed size the bar
	// reaches the field's right edge instead of fitting its item.
	YMenuField(YRect frame, const char *name, const char *label, YMenu *menu,
		bool fixedSize = false, uint32 resizingMode = Y_FOLLOW_LEFT | Y_FOLLOW_TOP,
		uint32 flags = Y_WILL_DRAW | Y_NAVIGABLE);
	virtual ~YMenuField();

	YMenuBar *MenuBar() const;
	YMenu *Menu() const;
	// The bar's item, whose submenu is the menu; NULL without menu.
	YMenuItem *MenuItem() const;
	const char *Label() const;
	float Divider() const;
	y_alignment Alignment() const;

	// False without a bar, or when the bar refuses the menu (it has a superitem already): the
	// old menu stays. Otherwise the old menu is deleted and the new one (NULL: none) offered.
	virtual bool SetMenu(YMenu *menu);
	virtual void SetLabel(const char *label);
	virtual void SetAlignment(y_alignment alignment);
	// Negative: the label area is as wide as the label.
	virtual void SetDivider(float divider);

	virtual void SetFont(const YFont *font, uint8 mask = Y_FONT_ALL);
	virtual void GetPreferredSize(float *width, float *height);
	virtual void ResizeToPreferred();
	virtual void ChildRemoving(YView *child);
	virtual void Draw(YRect updateRect);
	virtual void MouseDown(YPoint where);
	virtual void MouseUp(YPoint where);
	virtual void MouseMoved(YPoint where, uint32 transit, const YMessage *dragMessage);
	virtual void KeyDown(const char *bytes, int32 numBytes);
	virtual void KeyUp(const char *bytes, int32 numBytes);
	virtual void MakeFocus(bool focus = true);
	virtual void WindowActivated(bool active);

private:
	YMenuField(const YMenuField &) = delete;
	YMenuField &operator=(const YMenuField &) = delete;

	// The width of the label area.
	float LabelAreaWidth() const;
	// Right of the label area, centred vertically; with fixed size to the right edge.
	void PlaceBar();
	// The point in the field's coordinates aimed at the bar's item: the point itself when over
	// the item (or, unless always, while the bar has a selection), else the item's centre.
	// False without bar or item.
	bool AimAtItem(YPoint *where, bool always) const;

	bool fFixedSize;
	y_alignment fAlignment;
	float fDivider;
	char *fLabel;
	YMenuBar *fMenuBar;
	YMenu *fMenu;
};
