// YListView: keeping the cursor in view inside a scroll view that targets the list.
#include <yolxx/controls/ListView.h>

#include "controls/ListRows.h"

// Redraws the row the cursor left and the row it reached; the scrolling step also needs a scroll
// view, and the lookup returns NULL.
YScrollView *
YListView::TargetingScrollView() const
{
	return NULL;
}

void
YListView::PositionMoved(int32 oldPosition, bool toBottom)
{
	const YRect frame = ItemFrame(fPosition);
	const YRect visible = VisibleBounds();
	YScrollView *scrollView = TargetingScrollView();
	if (frame.IsValid() && (frame.top < visible.top || frame.bottom > visible.bottom)
		&& scrollView != NULL) {
		const float x = ConvertToParent(YPoint(0, 0)).x - Frame().left;
		// Moving down lines up the lower edges: frame.bottom 300 in a visible height of 100 gives
		// y -200.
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
YListView::ScrollSideways(bool)
{
}

void
YListView::ScrollToSelection()
{
}
