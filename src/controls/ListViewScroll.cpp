// YListView: keeping the cursor in view inside a scroll view that targets the list.
#include <yolxx/controls/ListView.h>

#include <yolxx/controls/ScrollBar.h>
#include <yolxx/controls/ScrollView.h>
#include <yolxx/interface/InterfaceDefs.h>

#include "controls/ListRows.h"

YScrollView *
YListView::TargetingScrollView() const
{
	YScrollView *scrollView = dynamic_cast<YScrollView *>(Parent());
	if (scrollView == NULL || scrollView->Target() != this)
		return NULL;
	return scrollView;
}

void
YListView::PositionMoved(int32 oldPosition, bool toBottom)
{
	const YRect frame = ItemFrame(fPosition);
	const YRect visible = VisibleBounds();
	if (frame.IsValid() && (frame.top < visible.top || frame.bottom > visible.bottom)
		&& TargetingScrollView() != NULL) {
		// The horizontal offset stays; the row comes to the bottom or to the top.
		const float x = ConvertToParent(YPoint(0, 0)).x - Frame().left;
		const float y = toBottom ? -(frame.bottom - (visible.bottom - visible.top)) : -frame.top;
		ScrollTo(x, y);
		Invalidate(true);
		return;
	}
	InvalidateItem(oldPosition);
	if (frame.IsValid())
		Invalidate(frame);
}

void
YListView::ScrollSideways(bool left)
{
	YScrollView *scrollView = TargetingScrollView();
	if (scrollView == NULL)
		return;
	const YRect visible = VisibleBounds();
	const YRect frame = Frame();
	YScrollBar *bar = scrollView->ScrollBar(Y_HORIZONTAL);
	if (bar == NULL || frame.Width() <= visible.Width())
		return;
	float large = 0;
	bar->GetSteps(NULL, &large);
	// From the scroll offset itself: measured against the visible bounds, which move with the
	// offset, every step after the first would count the offset twice.
	const YPoint offset = ConvertToParent(YPoint(0, 0)) - frame.LeftTop();
	float x = left ? offset.x + large : offset.x - large;
	const float least = visible.Width() - frame.Width();
	if (x < least)
		x = least;
	if (x > 0)
		x = 0;
	ScrollTo(YPoint(x, offset.y));
}

void
YListView::ScrollToSelection()
{
	if (fFirstSelected < 0 || TargetingScrollView() == NULL)
		return;
	const YRect frame = ItemFrame(fFirstSelected);
	if (frame.IsValid())
		ScrollTo(ConvertToParent(YPoint(0, 0)).x - Frame().left, -frame.top);
}
