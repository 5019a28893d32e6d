// YView: coordinates and their conversions, moving and resizing with the children's relayout,
// preferred sizes and scrolling.

#include <yolxx/interface/View.h>

#include <yolxx/app/Message.h>
#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/interface/Window.h>
#include <yolxx/kernel/Time.h>

#include "interface/ScrollBarHooks.h"
#include "interface/ViewLayout.h"

// ---- conversions
//
// Every pair is a translation: the point form says by how much, and the other five forms of a
// conversion follow from it the same way, so they are written once here.
#define YOL_VIEW_CONVERSION_FORMS(Convert) \
	void \
	YView::Convert(YPoint *point) const \
	{ \
		if (point != NULL) \
			*point = Convert(*point); \
	} \
	YRect \
	YView::Convert(YRect rect) const \
	{ \
		return rect.OffsetToCopy(Convert(rect.LeftTop())); \
	} \
	void \
	YView::Convert(YRect *rect) const \
	{ \
		if (rect != NULL) \
			rect->OffsetTo(Convert(rect->LeftTop())); \
	} \
	YRegion \
	YView::Convert(const YRegion &region) const \
	{ \
		YRegion copy(region); \
		Convert(&copy); \
		return copy; \
	} \
	void \
	YView::Convert(YRegion *region) const \
	{ \
		if (region == NULL || region->CountRects() == 0) \
			return; \
		YPoint corner = region->Frame().LeftTop(); \
		region->OffsetBy(Convert(corner) - corner); \
	}

// Turns the view's own coordinates into its parent's: the scroll offset plus the frame's corner.
// With the corner at (10, 20) and an offset of (0, -50) this is (10, -30), so the view's point (0,
// 50) shows at (10, 20).
YPoint
YView::ParentOffset() const
{
	return fScrollOffset + fFrame.LeftTop();
}

// fOrigin already sums the frame corners up to the window and the ancestors' scroll offsets, but
// not this view's own offset, which is added here. Without a window fOrigin is (0, 0), so only the
// scroll offset remains.
YPoint
YView::WindowOffset() const
{
	return fScrollOffset + fOrigin;
}

YPoint
YView::ConvertToParent(YPoint point) const
{
	return point + ParentOffset();
}

YPoint
YView::ConvertFromParent(YPoint point) const
{
	return point - ParentOffset();
}

YPoint
YView::ConvertToWindow(YPoint point) const
{
	return point + WindowOffset();
}

YPoint
YView::ConvertFromWindow(YPoint point) const
{
	return point - WindowOffset();
}

YPoint
YView::ConvertToScreen(YPoint point) const
{
	// The screen forms pass through window coordinates. With no window there is no screen
	// position, and the point comes back unchanged.
	YWindow *window = Window();
	if (window == NULL)
		return point;
	return window->ConvertToScreen(ConvertToWindow(point));
}

YPoint
YView::ConvertFromScreen(YPoint point) const
{
	YWindow *window = Window();
	if (window == NULL)
		return point;
	return ConvertFromWindow(window->ConvertFromScreen(point));
}

// A rectangle keeps its size because only its corner is converted. A region moves by the
// difference its frame's corner makes, and an empty one is left alone. This holds only while the
// point forms stay pure translations.
YOL_VIEW_CONVERSION_FORMS(ConvertToParent)
YOL_VIEW_CONVERSION_FORMS(ConvertFromParent)
YOL_VIEW_CONVERSION_FORMS(ConvertToWindow)
YOL_VIEW_CONVERSION_FORMS(ConvertFromWindow)
YOL_VIEW_CONVERSION_FORMS(ConvertToScreen)
YOL_VIEW_CONVERSION_FORMS(ConvertFromScreen)

#undef YOL_VIEW_CONVERSION_FORMS

// ---- moving and resizing

void
YView::MoveTo(YPoint where)
{
	if (where == fFrame.LeftTop())
		return;
	_SetFrame_(fFrame.OffsetToCopy(where), false);
	// The view now covers (or no longer covers) parts of its later siblings.
	if (IsShowing())
		UpdateLaterSiblings(fNextSibling);
}

void
YView::MoveTo(float x, float y)
{
	MoveTo(YPoint(x, y));
}

void
YView::MoveBy(float dx, float dy)
{
	MoveTo(fFrame.LeftTop() + YPoint(dx, dy));
}

void
YView::ResizeTo(float width, float height)
{
	if (width == fFrame.Width() && height == fFrame.Height())
		return;
	// The left top corner stays fixed, so _SetFrame_ sees a resize and no move.
	_SetFrame_(YRect(fFrame.left, fFrame.top, fFrame.left + width, fFrame.top + height), false);
	if (IsShowing())
		UpdateLaterSiblings(fNextSibling);
}

void
YView::ResizeBy(float dx, float dy)
{
	ResizeTo(fFrame.Width() + dx, fFrame.Height() + dy);
}

// Every frame change ends here. parentResized is true only when a parent lays out its children,
// which is how the call runs down the tree.
void
YView::_SetFrame_(YRect frame, bool parentResized)
{
	if (frame == fFrame) {
		// A child that kept its frame may still show more or less of itself, or sit elsewhere in
		// the window, after its parent changed. Its origin and region are therefore refreshed
		// along with its descendants'.
		if (parentResized)
			_UpdateOriginAndVisibleRegion(true);
		return;
	}
	float width = frame.Width();
	float height = frame.Height();
	bool moved = frame.LeftTop() != fFrame.LeftTop();
	bool resized = width != fFrame.Width() || height != fFrame.Height();

	YRect old = fFrame;
	// The corner moves first, because the right and bottom edges below are computed from the new
	// left and top.
	if (moved)
		fFrame.OffsetTo(frame.LeftTop());
	if (resized) {
		fFrame.right = fFrame.left + width;
		fFrame.bottom = fFrame.top + height;
		// The view alone first: its children are laid out against its new origin and region.
		_UpdateOriginAndVisibleRegion(false);
		float dw = width - old.Width();
		float dh = height - old.Height();
		// Each child gets the growth, not the new size, and refreshes its own origin and region
		// inside the call. That is why the update above does not recurse.
		for (YView *child = ChildAt(0); child != NULL; child = child->fNextSibling)
			child->_SetFrame_(yol_follow_resize(child->fFrame, child->fResizingMode, dw, dh), true);
	} else
		_UpdateOriginAndVisibleRegion(true);

	// What the frame covered before and covers now is drawn again.
	if (IsShowing()) {
		YWindow *window = Window();
		bool exposed = false;
		YRect areas[] = {old, fFrame};
		for (YRect area : areas) {
			// Both areas are in the parent's coordinates. Going into the view and out to the
			// window cancels the view's own position and offset, so the old area converts
			// correctly after the move. With the parent at 100 and the view moved from 10 to 30,
			// fOrigin is 130 and the old left edge gives 10 - 30 + 130 = 110.
			area = ConvertToWindow(ConvertFromParent(area));
			if (area.IsValid()) {
				window->AddToExpose(area);
				exposed = true;
			}
		}
		if (exposed)
			window->PostUpdateIfNeeded();
	}

	// The frame is already final here, so both messages carry the same size and position. When
	// both apply, the move goes out before the resize.
	if ((fFlags & Y_FRAME_EVENTS) != 0) {
		YMessage message(Y_VIEW_MOVED);
		message.AddInt64("when", y_real_time_clock_usecs());
		message.AddFloat("width", fFrame.Width());
		message.AddFloat("height", fFrame.Height());
		message.AddPoint("where", fFrame.LeftTop());
		if (moved)
			DeliverFrameMessage(&message);
		if (resized) {
			message.what = Y_VIEW_RESIZED;
			DeliverFrameMessage(&message);
		}
	}
}

void
YView::DeliverFrameMessage(YMessage *message)
{
	// With a window the message goes through its queue. Without one the view handles it at once,
	// before the call that changed the frame returns.
	YWindow *window = Window();
	if (window != NULL)
		window->PostMessage(message, this, NULL);
	else
		MessageReceived(message);
}

YRect
yol_follow_resize(YRect frame, uint32 mode, float dw, float dh)
{
	if (mode == Y_FOLLOW_NONE || mode == (Y_FOLLOW_LEFT | Y_FOLLOW_TOP))
		return frame;

	// The pointers lead into the by-value copy of the frame, so one loop adjusts both axes and the
	// caller's rectangle stays as it was.
	struct Axis {
		float *low;
		float *high;
		float growth;
		uint32 lowBit;
		uint32 highBit;
		uint32 centreBit;
	} axes[] = {
		{&frame.left, &frame.right, dw, Y_FOLLOW_LEFT, Y_FOLLOW_RIGHT, Y_FOLLOW_H_CENTER},
		{&frame.top, &frame.bottom, dh, Y_FOLLOW_TOP, Y_FOLLOW_BOTTOM, Y_FOLLOW_V_CENTER},
	};
	for (const Axis &axis : axes) {
		float &low = *axis.low;
		float &high = *axis.high;
		bool followsLow = (mode & axis.lowBit) != 0;
		bool followsHigh = (mode & axis.highBit) != 0;
		// The centre bit counts only while at most one edge is followed. For edges 10 and 50 and a
		// growth of 20 the centre goes from 30 to 40: alone the bit gives 20 to 60. With the right
		// bit, high becomes 70 and low 70 - 2 * 30 = 10.
		if ((mode & axis.centreBit) != 0 && !(followsLow && followsHigh)) {
			// The parent's centre moves by half its growth; the view keeps its place to it.
			float centre = low + (high - low) * 0.5f + axis.growth * 0.5f;
			if (followsHigh) {
				high += axis.growth;
				low = high - 2 * (high - centre);
			} else if (followsLow)
				high = low + 2 * (centre - low);
			else {
				float half = (high - low) * 0.5f;
				low = centre - half;
				high = centre + half;
			}
		} else if (followsHigh) {
			// For edges 10 and 50 and a growth of 20, the high bit alone shifts the view to 30 and
			// 70, while both bits stretch it to 10 and 70.
			high += axis.growth;
			if (!followsLow)
				low += axis.growth;
		}
	}
	return frame;
}

void
YView::ResizeToPreferred()
{
	if (!fFrame.IsValid())
		return;
	// A negative extent means no preference, so an axis that GetPreferredSize leaves at -1 keeps
	// its current size.
	float width = -1;
	float height = -1;
	GetPreferredSize(&width, &height);
	if (width < 0)
		width = fFrame.Width();
	if (height < 0)
		height = fFrame.Height();
	if (width == fFrame.Width() && height == fFrame.Height())
		return;

	YRect r = fFrame;
	struct Axis {
		float *low;
		float *high;
		float size;
		uint32 lowBit;
		uint32 highBit;
		uint32 centreBit;
	} axes[] = {
		{&r.left, &r.right, width, Y_FOLLOW_LEFT, Y_FOLLOW_RIGHT, Y_FOLLOW_H_CENTER},
		{&r.top, &r.bottom, height, Y_FOLLOW_TOP, Y_FOLLOW_BOTTOM, Y_FOLLOW_V_CENTER},
	};
	// The resizing mode decides which part of the frame stays put: the centre, the right or bottom
	// edge, or otherwise the left or top edge.
	for (const Axis &axis : axes) {
		float &low = *axis.low;
		float &high = *axis.high;
		bool followsLow = (fResizingMode & axis.lowBit) != 0;
		bool followsHigh = (fResizingMode & axis.highBit) != 0;
		if ((fResizingMode & axis.centreBit) != 0 && !followsLow && !followsHigh) {
			float centre = low + (high - low) * 0.5f;
			low = centre - axis.size * 0.5f;
			high = centre + axis.size * 0.5f;
		} else if (followsLow && followsHigh) {
			// A view that follows both edges keeps them.
		} else if (followsHigh)
			low = high - axis.size;
		else
			high = low + axis.size;
	}
	if (!r.IsValid() || r == fFrame)
		return;
	// ResizeTo grows from the left top corner, so a frame with another anchor needs the move
	// afterwards. A right-following view at 100 to 150 that prefers 80 first becomes 100 to 180,
	// then moves to 70 to 150.
	if (r.Width() != fFrame.Width() || r.Height() != fFrame.Height())
		ResizeTo(r.Width(), r.Height());
	if (r.LeftTop() != fFrame.LeftTop())
		MoveTo(r.LeftTop());
}

// ---- scrolling

void
YView::ScrollTo(YPoint where)
{
	if (where == fScrollOffset)
		return;
	// The offset is stored before anything reads it: the children's origins, the invalidation and
	// the bars. A bar that scrolls the view back to this value then stops at the comparison above.
	fScrollOffset = where;
	// The children's origins move with the offset.
	_UpdateOriginAndVisibleRegion(true);
	Invalidate(true);
	// The bars targeting the view take the negated offset; setting their value scrolls this
	// view to the same offset again, which changes nothing.
	const yol_scroll_bar_hooks *hooks = yol_scroll_bar_hooks_get();
	for (int32 i = 0; hooks != NULL && i < fScrollBars.CountItems(); i++)
		hooks->follow_offset(static_cast<YView *>(fScrollBars.ItemAt(i)), where);
}

void
YView::ScrollTo(float x, float y)
{
	ScrollTo(YPoint(x, y));
}

void
YView::ScrollBy(float dx, float dy)
{
	// The offset is added to the content's coordinates, so a negative dy moves the content up.
	ScrollTo(fScrollOffset + YPoint(dx, dy));
}
