// Least forms of view geometry used by event routing until the geometry code lands.

#include <yolxx/interface/View.h>

void
YView::_SetFrame_(YRect frame, bool)
{
	fFrame = frame;
	_UpdateOriginAndVisibleRegion(true);
}

YPoint
YView::ConvertFromParent(YPoint point) const
{
	return point - fFrame.LeftTop() - fScrollOffset;
}

YPoint
YView::ConvertFromWindow(YPoint point) const
{
	return point - fOrigin - fScrollOffset;
}
