#pragma once
// YMenuSeparatorItem: the item that draws an etched line between its neighbours and can never be
// selected (the keys and the mouse move past it). Vertical in a row menu, horizontal in a column
// menu, and in a matrix menu along the longer side of its frame. Archives as "YMenuItem".
//
// Threads: as YMenuItem.

#include <yolxx/controls/MenuItem.h>

class YOLXX_EXPORT YMenuSeparatorItem : public YMenuItem {
public:
	YMenuSeparatorItem();
	virtual ~YMenuSeparatorItem();

	// Always false.
	virtual bool SelectChanged();
	// 4 by 4 in a menu.
	virtual void GetContentSize(float *width, float *height) const;
	virtual void Draw();
};
