// YWindow: moving and resizing with the relayout of the top-level views, size limits,
// minimizing, activation, stacking, grabs and screen coordinates.

#include <yolxx/interface/Window.h>

#include <math.h>

#include <yolxx/app/AppDefs.h>
#include <yolxx/app/Message.h>
#include <yolxx/graphics/GraphicsContext.h>
#include <yolxx/graphics/GraphicsDrawable.h>
#include <yolxx/graphics/GraphicsWindow.h>
#include <yolxx/graphics/GuiEvents.h>
#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/interface/View.h>
#include <yolxx/kernel/Time.h>

#include "interface/InterfaceUtil.h"
#include "interface/ViewLayout.h"

namespace {

// Keeps fFrame, the window's frame in screen coordinates, in step with the engine window. MoveTo,
// ResizeTo and Activate ask the engine first and change the window's own state only once it
// answers Y_OK; then come the hooks, and for moves and resizes the notices to observers. The times
// stored on the way let the dispatch code drop engine reports that are older than the last change.
// Screen conversions shift by the unrounded corner of fFrame.
constexpr uint32 kNoLimit = 0xFFFFFFFF;

// A size limit as the engine keeps it: negative is none, else the nearest integer (halves away
// from zero), at most the largest limit.
uint32
LimitOf(float value)
{
	// Tested before rounding, so -0.4 means no limit and not a limit of 0.
	if (value < 0)
		return kNoLimit;
	float rounded = roundf(value);
	// 4294967040 is the largest float below 2^32; anything above it would overflow the cast. The
	// cap stays one below kNoLimit, so a huge limit is not mistaken for none.
	return rounded >= 4294967040.0f ? kNoLimit - 1 : (uint32)rounded;
}

}	// namespace

// ---- moving and resizing

void
YWindow::MoveTo(YPoint where)
{
	if (where == fFrame.LeftTop() || fWindow == NULL)
		return;
	// The engine takes whole pixels while fFrame keeps the fraction. floorf rather than a plain
	// cast, so that -0.5 goes to -1 and not to 0.
	if (fWindow->MoveTo((int32)floorf(where.x), (int32)floorf(where.y)) != Y_OK)
		return;
	// DispatchMovedOrResized ignores a queued move whose time is before this one, so a late report
	// cannot put the old position back.
	fMovedTime = y_real_time_clock_usecs();
	fFrame.OffsetTo(where);
	FrameMoved(where);
	NoticeMoved(Y_WINDOW_MOVED, fMovedTime, where);
}

void
YWindow::MoveBy(float dx, float dy)
{
	MoveTo(fFrame.LeftTop() + YPoint(dx, dy));
}

void
YWindow::ResizeTo(float width, float height)
{
	if (fWindow == NULL)
		return;
	// Order is minimum and maximum width, then minimum and maximum height. Prefilled, so a limit
	// the query leaves untouched does not clamp.
	uint32 limits[4] = {kNoLimit, kNoLimit, kNoLimit, kNoLimit};
	fWindow->GetSizeLimits(&limits[0], &limits[1], &limits[2], &limits[3]);
	if (limits[0] != kNoLimit && (float)limits[0] > width)
		width = (float)limits[0];
	else if (limits[1] != kNoLimit && (float)limits[1] < width)
		width = (float)limits[1];
	if (limits[2] != kNoLimit && (float)limits[2] > height)
		height = (float)limits[2];
	else if (limits[3] != kNoLimit && (float)limits[3] < height)
		height = (float)limits[3];
	// Compared after clamping: asking for 80 with a minimum of 100 ends here if the window is
	// already 100 wide and its height stays.
	if (width == fFrame.Width() && height == fFrame.Height())
		return;

	// The edges are floored, not the size: left 10.5 and width 100 give edges 10 and 110.
	YRect target(fFrame.left, fFrame.top, fFrame.left + width, fFrame.top + height);
	target.Floor();
	if (fWindow->MoveAndResizeTo((int32)target.left, (int32)target.top,
			yol_extent(target.left, target.right), yol_extent(target.top, target.bottom))
		!= Y_OK)
		return;
	fResizedTime = y_real_time_clock_usecs();
	// Applied before the hook, so FrameResized finds the new frame and the views already laid out.
	ApplyResize(width, height);
	FrameResized(width, height);
	NoticeResized(Y_WINDOW_RESIZED, fResizedTime, width, height);
}

void
YWindow::ResizeBy(float dw, float dh)
{
	ResizeTo(fFrame.Width() + dw, fFrame.Height() + dh);
}

// Shared by ResizeTo and the dispatch of reported resizes. The engine window has its new size by
// then; this brings the pixmap, the clipping and the views after it.
void
YWindow::ApplyResize(float width, float height)
{
	YRect old = fFrame;
	fFrame.right = fFrame.left + width;
	fFrame.bottom = fFrame.top + height;
	YRect floored = fFrame.FloorCopy();
	if (fPixmap != NULL)
		fPixmap->ResizeTo(yol_extent(floored.left, floored.right),
			yol_extent(floored.top, floored.bottom));
	if (fContext != NULL)
		fContext->SetClipping(YRegion(floored.OffsetToCopy(0, 0)));
	// Replaces the pending area instead of merging with it, since the whole window covers whatever
	// was waiting.
	fExposeRect = Bounds();
	PostMessage(Y_UPDATE_IF_NEEDED, this, NULL);

	// While this is set, _Update_ only gathers areas and PostUpdateIfNeeded posts nothing, so the
	// relayout of many views costs no copy each; the update posted above serves them all. The
	// earlier value is put back because a caller may be inside an update already.
	bool inUpdate = fInUpdate;
	fInUpdate = true;
	RelayoutViews(old);
	fInUpdate = inUpdate;
}

void
YWindow::RelayoutViews(YRect oldFrame)
{
	// Only the change in size counts: from 200 to 260 wide gives dx 60, which each view's resizing
	// mode turns into a new frame.
	float dx = fFrame.Width() - oldFrame.Width();
	float dy = fFrame.Height() - oldFrame.Height();
	for (int32 i = 0; i < fTopViews.CountItems(); i++) {
		YView *view = ChildAt(i);
		YRect frame = yol_follow_resize(view->Frame(), view->ResizingMode(), dx, dy);
		view->_SetFrame_(frame, true);
	}
}

void
YWindow::NoticeMoved(uint32 watched, int64 when, YPoint where)
{
	if (!IsWatched(watched))
		return;
	YMessage notice(Y_WINDOW_MOVED);
	notice.AddInt64(Y_GUI_FIELD_WHEN, when);
	notice.AddPoint(Y_GUI_FIELD_WHERE, where);
	SendNotices(Y_WINDOW_MOVED, &notice);
}

void
YWindow::NoticeResized(uint32 watched, int64 when, float width, float height)
{
	if (!IsWatched(watched))
		return;
	YMessage notice(Y_WINDOW_RESIZED);
	notice.AddInt64(Y_GUI_FIELD_WHEN, when);
	notice.AddFloat(Y_GUI_FIELD_WIDTH, width);
	notice.AddFloat(Y_GUI_FIELD_HEIGHT, height);
	SendNotices(Y_WINDOW_RESIZED, &notice);
}

// ---- size limits

void
YWindow::SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight)
{
	if (fWindow == NULL)
		return;
	uint32 minW = LimitOf(minWidth);
	uint32 minH = LimitOf(minHeight);
	if (fWindow->SetSizeLimits(minW, LimitOf(maxWidth), minH, LimitOf(maxHeight)) != Y_OK)
		return;
	// Only a minimum starts a resize here. A window beyond a new maximum keeps its frame unless
	// the ResizeTo below runs and clamps it.
	if (minWidth < 0 && minHeight < 0)
		return;
	// Grown in a copy: ResizeTo compares the wanted size with the frame it still has.
	YRect frame = fFrame;
	// Uses the rounded limit: a minimum of 99.5 is kept as 100, so a frame 80 wide grows to 100.
	if (minWidth >= 0 && frame.Width() < (float)minW)
		frame.right = frame.left + (float)minW;
	if (minHeight >= 0 && frame.Height() < (float)minH)
		frame.bottom = frame.top + (float)minH;
	if (frame != fFrame)
		ResizeTo(frame.Width(), frame.Height());
}

void
YWindow::GetSizeLimits(float *minWidth, float *maxWidth, float *minHeight,
	float *maxHeight) const
{
	uint32 limits[4] = {kNoLimit, kNoLimit, kNoLimit, kNoLimit};
	if (fWindow != NULL)
		fWindow->GetSizeLimits(&limits[0], &limits[1], &limits[2], &limits[3]);
	float *out[4] = {minWidth, maxWidth, minHeight, maxHeight};
	for (int i = 0; i < 4; i++) {
		// A limit that is not set comes back as -1, which SetSizeLimits takes as none again. Null
		// outputs are skipped.
		if (out[i] != NULL)
			*out[i] = limits[i] == kNoLimit ? -1 : (float)limits[i];
	}
}

// ---- minimizing, activation and stacking

void
YWindow::Minimize(bool minimize)
{
	// Comes before the comparison because the dispatch sets fMinimized first for a change the
	// platform made, and calls this just to drop the grabs.
	ReleaseGrabs();
	if (minimize == fMinimized)
		return;
	fMinimized = minimize;
	if (!fHidden && fWindow != NULL) {
		if (minimize)
			fWindow->Iconify();
		else
			fWindow->Show();
	}
}

void
YWindow::Activate(bool state)
{
	// Only activation is refused for a hidden or minimized window; deactivation still goes to the
	// engine.
	if (state && (fHidden || fMinimized))
		return;
	if (fWindow == NULL || fWindow->Activate(state) != Y_OK)
		return;
	SetActivated(state, y_real_time_clock_usecs());
}

void
YWindow::SetActivated(bool state, int64 when)
{
	// State and time are stored before the hooks run, so a hook sees the new state and
	// DispatchActivated can reject older messages.
	fActivatedTime = when;
	fActivated = state;
	if (state && (fFlags & Y_AVOID_FRONT) == 0 && fWindow != NULL)
		fWindow->Raise();
	WindowActivated(state);
	YList views(fTopViews);
	for (int32 i = 0; i < views.CountItems(); i++) {
		YView *view = static_cast<YView *>(views.ItemAt(i));
		// A hook may remove or delete views, so the copy is walked and list membership is tested
		// before the pointer is used.
		if (fTopViews.HasItem(view) && view->Window() == this)
			view->_WindowActivated(state);
	}
}

y_status_t
YWindow::SendBehind(const YWindow *front)
{
	if (fWindow == NULL)
		return Y_ERROR;
	// With no window given, this one goes to the top; otherwise it is lowered relative to the
	// other's engine window.
	if (front == NULL)
		return fWindow->Raise();
	if (front->fWindow == NULL)
		return Y_ERROR;
	return fWindow->Lower(front->fWindow);
}

// ---- grabs

bool YWindow::GrabMouse() { return _GrabMouse_(); }
// Grabs are counted: the first one reaches the engine, and the ungrab that brings the count to
// zero releases it.
bool YWindow::GrabKeyboard() { return _GrabKeyboard_(); }
void YWindow::UngrabMouse() { _UngrabMouse_(); }
void YWindow::UngrabKeyboard() { _UngrabKeyboard_(); }

// ---- screen coordinates

YPoint
YWindow::ConvertToScreen(YPoint point) const
{
	// With the frame at (100, 50), the window point (5, 5) becomes (105, 55); ConvertFromScreen
	// subtracts the same corner.
	return point + fFrame.LeftTop();
}

void
YWindow::ConvertToScreen(YPoint *point) const
{
	if (point != NULL)
		*point = ConvertToScreen(*point);
}

YRect
YWindow::ConvertToScreen(YRect rect) const
{
	return rect.OffsetByCopy(fFrame.LeftTop());
}

void
YWindow::ConvertToScreen(YRect *rect) const
{
	if (rect != NULL)
		rect->OffsetBy(fFrame.LeftTop());
}

YRegion
YWindow::ConvertToScreen(const YRegion &region) const
{
	YRegion copy(region);
	ConvertToScreen(&copy);
	return copy;
}

void
YWindow::ConvertToScreen(YRegion *region) const
{
	if (region != NULL)
		yol_offset_region(region, fFrame.LeftTop());
}

YPoint
YWindow::ConvertFromScreen(YPoint point) const
{
	return point - fFrame.LeftTop();
}

void
YWindow::ConvertFromScreen(YPoint *point) const
{
	if (point != NULL)
		*point = ConvertFromScreen(*point);
}

YRect
YWindow::ConvertFromScreen(YRect rect) const
{
	return rect.OffsetByCopy(YPoint(0, 0) - fFrame.LeftTop());
}

void
YWindow::ConvertFromScreen(YRect *rect) const
{
	if (rect != NULL)
		rect->OffsetBy(YPoint(0, 0) - fFrame.LeftTop());
}

YRegion
YWindow::ConvertFromScreen(const YRegion &region) const
{
	YRegion copy(region);
	ConvertFromScreen(&copy);
	return copy;
}

void
YWindow::ConvertFromScreen(YRegion *region) const
{
	if (region != NULL)
		yol_offset_region(region, YPoint(0, 0) - fFrame.LeftTop());
}
