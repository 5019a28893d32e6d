#pragma once
// The row layout of YListView, shared by its bookkeeping and its drawing and input files.
//
// Rows lie in the bounds inset by one unit: each item with a height of 0 or more gets the rows
// top .. top + height starting at the previous row's bottom, moved down by a unit when its top is
// past the first unit so that rows never share a pixel row. The walk always starts at the first
// item: rows carry no cached tops, so a height changed by Update needs no bookkeeping.

#include <yolxx/controls/ListItem.h>
#include <yolxx/controls/ListView.h>

template <class Visit>
void
YListView::EachRow(Visit visit) const
{
	const float u = UnitsPerPixel();
	const YRect inset = Bounds().InsetByCopy(u, u);
	YRect row(inset.left, inset.top, inset.right, inset.top);
	YListItem *const *items = reinterpret_cast<YListItem *const *>(fItems.Items());
	const int32 count = fItems.CountItems();
	for (int32 i = 0; i < count; i++) {
		const float height = items[i]->fHeight;
		if (height < 0)
			continue;
		row.top = row.bottom;
		row.bottom = row.top + height;
		if (row.top > u) {
			row.top += u;
			row.bottom += u;
		}
		if (!visit(i, row))
			return;
	}
}
