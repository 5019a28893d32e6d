// YScrollBar: value, range, steps and target; the theme's parts under the mouse.

#include <yolxx/controls/ScrollBar.h>

#include <yolxx/app/Archivable.h>
#include <yolxx/app/Message.h>
#include <yolxx/controls/ScrollView.h>
#include <yolxx/graphics/GuiEvents.h>
#include <yolxx/interface/ThemeEngine.h>
#include <yolxx/interface/Window.h>
#include <yolxx/kernel/Time.h>
#include <yolxx/support/Log.h>

#include "interface/ScrollBarHooks.h"

namespace {

// The numbers follow the order of the regions in MouseDown, where index i means part i + 1. While
// a press is held, fPressedPart carries the negated number whenever the pointer is off the bar, so
// the values must stay positive and fit an int8.
enum {
	kNoPart = 0,
	kSmallDecrement = 1,
	kSmallIncrement = 2,
	kLargeDecrement = 3,
	kLargeIncrement = 4,
	kThumb = 5
};

// Expects low <= high. A NaN fails both tests and comes back unchanged.
float
Clamp(float value, float low, float high)
{
	if (value < low)
		return low;
	if (value > high)
		return high;
	return value;
}

}	// namespace

// The views' side of the links reaches bars and scroll views only through these.
struct YScrollBarLinks {
	// Offsets are the negated values: a vertical offset of -30 sets the value to 30. The view must
	// really be a bar, as the cast is unchecked.
	static void FollowOffset(YView *view, YPoint offset)
	{
		YScrollBar *bar = static_cast<YScrollBar *>(view);
		bar->SetValue(bar->fOrientation == Y_HORIZONTAL ? -offset.x : -offset.y);
	}
	static YView *BarTarget(const YView *view)
	{
		const YScrollBar *bar = dynamic_cast<const YScrollBar *>(view);
		return bar != NULL ? bar->fTarget : NULL;
	}
	// Just clears the pointer and does not call RemoveScrollBar, so the caller has to deal with
	// its own list.
	static void ForgetTarget(YView *view)
	{
		if (YScrollBar *bar = dynamic_cast<YScrollBar *>(view))
			bar->fTarget = NULL;
	}
	static YView *ScrollViewTarget(const YView *view)
	{
		const YScrollView *scrollView = dynamic_cast<const YScrollView *>(view);
		return scrollView != NULL ? scrollView->Target() : NULL;
	}
	// Unlike the lookups around it, this one does not test the type: the caller must already know
	// that the view is a scroll view.
	static YRect TargetValidFrame(const YView *view)
	{
		return static_cast<const YScrollView *>(view)->TargetValidFrame(false);
	}
	// Sitting inside a scroll view is not enough: the bar must be one of the two that the scroll
	// view itself reports, otherwise the answer is NULL.
	static YView *BarScrollViewTarget(const YView *view)
	{
		const YScrollView *scrollView = dynamic_cast<const YScrollView *>(view->Parent());
		if (scrollView == NULL || scrollView->Target() == NULL)
			return NULL;
		if (scrollView->ScrollBar(Y_HORIZONTAL) != view
			&& scrollView->ScrollBar(Y_VERTICAL) != view)
			return NULL;
		return scrollView->Target();
	}

	static const yol_scroll_bar_hooks kHooks;
};

// The entries are matched by position, so their order must follow the fields of
// yol_scroll_bar_hooks.
const yol_scroll_bar_hooks YScrollBarLinks::kHooks = {
	&YScrollBarLinks::FollowOffset,
	&YScrollBarLinks::BarTarget,
	&YScrollBarLinks::ForgetTarget,
	&YScrollBarLinks::ScrollViewTarget,
	&YScrollBarLinks::TargetValidFrame,
	&YScrollBarLinks::BarScrollViewTarget,
};

YScrollBar::YScrollBar(YRect frame, const char *name, float value, float minValue,
	float maxValue, y_orientation direction)
	:
	YView(frame, name, 0, Y_WILL_DRAW)
{
	// Has to come before the resizing mode is chosen, because that reads fOrientation.
	InitData(value, minValue, maxValue, direction);
	SetResizingMode(fOrientation == Y_HORIZONTAL ? Y_FOLLOW_LEFT_RIGHT | Y_FOLLOW_BOTTOM
		: Y_FOLLOW_RIGHT | Y_FOLLOW_TOP_BOTTOM);
}

YScrollBar::YScrollBar(YMessage *archive)
	:
	YView(archive)
{
	// The range starts empty at 0 to 0, and MouseDown ignores presses until SetRange gives it some
	// length.
	InitData(0, 0, 0, Y_HORIZONTAL);
}

void
YScrollBar::InitData(float value, float minValue, float maxValue, y_orientation direction)
{
	// No bar is on a list and no scroll view exists before the first bar.
	yol_set_scroll_bar_hooks(&YScrollBarLinks::kHooks);
	fOrientation = direction;
	// Ends given in the wrong order are swapped: a value of 150 with ends 100 and 0 gives the
	// range 0 to 100 and the value 100.
	fMinValue = minValue < maxValue ? minValue : maxValue;
	fMaxValue = minValue < maxValue ? maxValue : minValue;
	fValue = Clamp(value, fMinValue, fMaxValue);
	fSmallStep = 1;
	fLargeStep = 10;
	fTarget = NULL;
	fTracking = false;
	fPressedPart = kNoPart;
	// Outside the bounds, so no part shows the pointer before the pointer has come.
	fLastPoint = YPoint(-1, -1);
}

YScrollBar::~YScrollBar()
{
	// The target's side keeps a link to this bar, which must not outlive it.
	if (fTarget != NULL)
		YViewScrollLinks::RemoveScrollBar(fTarget, this);
	fTarget = NULL;
}

YArchivable *
YScrollBar::Instantiate(YMessage *archive)
{
	if (!y_validate_instantiation(archive, "YScrollBar"))
		return NULL;
	return new YScrollBar(archive);
}

y_status_t
YScrollBar::Archive(YMessage *archive, bool deep) const
{
	if (archive == NULL)
		return Y_ERROR;
	YView::Archive(archive, deep);
	archive->AddString("class", "YScrollBar");
	return Y_OK;
}

void YScrollBar::ValueChanged(float) {}

y_orientation
YScrollBar::Orientation() const
{
	return fOrientation;
}

YView *
YScrollBar::Target() const
{
	return fTarget;
}

float
YScrollBar::Value() const
{
	return fValue;
}

void
YScrollBar::ScrollTarget()
{
	if (fTarget == NULL)
		return;
	// Starting from the current offset keeps the other axis where it is, so a horizontal and a
	// vertical bar can share one target.
	YPoint offset = YViewScrollLinks::ScrollOffset(fTarget);
	if (fOrientation == Y_HORIZONTAL)
		offset.x = -fValue;
	else
		offset.y = -fValue;
	fTarget->ScrollTo(offset);
}

// All value changes by users and input pass through here, while SetRange adjusts the value itself.
// Returns whether the clamped value differs from the old one.
bool
YScrollBar::ApplyValue(float value)
{
	value = Clamp(value, fMinValue, fMaxValue);
	if (value == fValue)
		return false;
	// Stored before the target scrolls: if the scrolling comes back through FollowOffset with the
	// same value, the test above ends the loop.
	fValue = value;
	ScrollTarget();
	Invalidate(true);
	ValueChanged(fValue);
	return true;
}

void
YScrollBar::SetValue(float value)
{
	ApplyValue(value);
}

float
YScrollBar::Proportion() const
{
	// A range shorter than a tenth of a pixel counts as empty, which also keeps the division below
	// away from zero.
	if (fMaxValue - fMinValue <= 0.1f * UnitsPerPixel())
		return 0;
	return (fValue - fMinValue) / (fMaxValue - fMinValue);
}

void
YScrollBar::SetProportion(float ratio)
{
	// Written as a negation so that NaN is refused along with ratios outside 0 to 1.
	if (!(ratio >= 0 && ratio <= 1))
		return;
	float value;
	// The two ends are assigned directly, so rounding cannot miss them. In between, a ratio of
	// 0.25 on the range 20 to 120 gives 45.
	if (ratio == 0)
		value = fMinValue;
	else if (ratio == 1)
		value = fMaxValue;
	else
		value = fMinValue + ratio * (fMaxValue - fMinValue);
	ApplyValue(value);
}

void
YScrollBar::SetRange(float minValue, float maxValue)
{
	float low = minValue < maxValue ? minValue : maxValue;
	float high = minValue < maxValue ? maxValue : minValue;
	if (low == fMinValue && high == fMaxValue)
		return;
	fMinValue = low;
	fMaxValue = high;
	// Without a target the value may stay outside: nothing shows it scrolled.
	if (fTarget != NULL) {
		// With a target, a value of 80 becomes 50 when the range shrinks to 0 to 50, and the
		// target scrolls along. ValueChanged is not called for this adjustment.
		float value = Clamp(fValue, fMinValue, fMaxValue);
		if (value != fValue) {
			fValue = value;
			ScrollTarget();
		}
	}
	Invalidate(true);
}

void
YScrollBar::GetRange(float *minValue, float *maxValue) const
{
	if (minValue != NULL)
		*minValue = fMinValue;
	if (maxValue != NULL)
		*maxValue = fMaxValue;
}

void
YScrollBar::SetSteps(float smallStep, float largeStep)
{
	// Each step is checked alone: zero, a negative number or NaN leaves that step as it was.
	if (smallStep > 0)
		fSmallStep = smallStep;
	if (largeStep > 0)
		fLargeStep = largeStep;
}

void
YScrollBar::GetSteps(float *smallStep, float *largeStep) const
{
	if (smallStep != NULL)
		*smallStep = fSmallStep;
	if (largeStep != NULL)
		*largeStep = fLargeStep;
}

y_status_t
YScrollBar::SetTarget(YView *target)
{
	if (target == this)
		return Y_ERROR;
	if (target == fTarget)
		return Y_OK;
	// NULL lets the old target go (its ancestor cannot be asked).
	if (target != NULL && target->Ancestor() != Ancestor()) {
		YOL_WARNING("[INTERFACE]: %s --- target hasn't same ancestor as this.", "SetTarget");
		return Y_BAD_VALUE;
	}
	// The new link is made before the old one is dropped, so a failure here leaves the bar with
	// its old target.
	if (target != NULL && !YViewScrollLinks::AddScrollBar(target, this))
		return Y_ERROR;
	if (fTarget != NULL)
		YViewScrollLinks::RemoveScrollBar(fTarget, this);
	fTarget = target;
	// The new target takes the bar's position, not the other way round.
	ScrollTarget();
	return Y_OK;
}

void
YScrollBar::DetachedFromWindow()
{
	// A press cut short by leaving the window gets dropped, since a leftover fPressedPart would
	// make MouseDown refuse every later press.
	fTracking = false;
	fPressedPart = kNoPart;
}

// Callers pass NULL for parts they do not want. When the theme cannot tell the parts, the result
// is false and the outputs are left untouched.
bool
YScrollBar::GetParts(float *ratio, YRegion *thumb, YRegion *smallDecrement,
	YRegion *smallIncrement, YRegion *largeDecrement, YRegion *largeIncrement) const
{
	const y_theme_engine *theme = yol_get_current_theme_engine();
	if (theme == NULL || theme->get_scrollbar_parts == NULL)
		return false;
	theme->get_scrollbar_parts(theme, const_cast<YScrollBar *>(this), Bounds(), fOrientation,
		fMinValue, fMaxValue, fValue, ratio, thumb, smallDecrement, smallIncrement,
		largeDecrement, largeIncrement);
	return true;
}

void
YScrollBar::Draw(YRect updateRect)
{
	const y_theme_engine *theme = yol_get_current_theme_engine();
	if (!IsVisible() || theme == NULL || theme->draw_scrollbar == NULL)
		return;
	// The part looks pressed only while the pointer is over it; a negated part number, meaning the
	// pointer has left the bar, fails the second test.
	bool pressed = fTracking && fPressedPart > 0 && fPressedRegion.Contains(fLastPoint);
	PushState();
	ConstrainClippingRegion(updateRect);
	theme->draw_scrollbar(theme, this, Bounds(), fOrientation, fMinValue, fMaxValue, fValue,
		pressed, fLastPoint);
	PopState();
}

void
YScrollBar::Step(int8 part)
{
	// ApplyValue clamps the result, so a large step of 10 from 95 in the range 0 to 100 stops at
	// 100. The thumb and negated parts fall to the default and do nothing.
	switch (part) {
		case kSmallDecrement:
			ApplyValue(fValue - fSmallStep);
			break;
		case kSmallIncrement:
			ApplyValue(fValue + fSmallStep);
			break;
		case kLargeDecrement:
			ApplyValue(fValue - fLargeStep);
			break;
		case kLargeIncrement:
			ApplyValue(fValue + fLargeStep);
			break;
		default:
			break;
	}
}

void
YScrollBar::MouseDown(YPoint where)
{
	if (fMaxValue == fMinValue || !IsEnabled()
		|| !QueryCurrentMouse(true, Y_PRIMARY_MOUSE_BUTTON, true, NULL)
		|| !VisibleBounds().Contains(where) || fPressedPart != kNoPart)
		return;
	// Slots 0 to 3 hold the arrows and the trough, slot 4 the thumb, so that slot i matches part i
	// + 1.
	YRegion parts[5];
	// The order of the tests: arrows, trough, thumb.
	if (!GetParts(NULL, &parts[4], &parts[0], &parts[1], &parts[2], &parts[3]))
		return;
	fPressedPart = kNoPart;
	for (int8 i = 0; i < 5; i++) {
		if (parts[i].Contains(where)) {
			fPressedPart = (int8)(i + 1);
			fPressedRegion = parts[i];
			break;
		}
	}
	if (fPressedPart == kNoPart) {
		fPressedRegion.MakeEmpty();
		return;
	}
	fTracking = true;
	fLastPoint = where;

	// With the pointer events secured, the step itself waits for MouseUp.
	if (SetPrivateEventMask(Y_POINTER_EVENTS, Y_LOCK_WINDOW_FOCUS) == Y_OK) {
		Invalidate(true);
		return;
	}
	// Without the pointer, show the part pressed for a moment and act at once.
	int8 part = fPressedPart;
	Invalidate(true);
	// The pressed look has to be drawn before the sleep, which holds up this thread.
	if (Window() != NULL)
		Window()->UpdateIfNeeded();
	y_snooze(50000);
	fTracking = false;
	fPressedPart = kNoPart;
	Invalidate(true);
	Step(part);
}

void
YScrollBar::MouseMoved(YPoint where, uint32 transit, const YMessage *)
{
	if (fMaxValue == fMinValue || !IsEnabled())
		return;
	// Both signs count, so a thumb drag goes on while the pointer is off the bar.
	if ((fPressedPart == kThumb || fPressedPart == -kThumb) && where != fLastPoint) {
		float ratio = 0;
		GetParts(&ratio, NULL, NULL, NULL, NULL, NULL);
		// The ratio turns pointer distance into value: at 0.5, a move of 10 changes the value by
		// 20. It stays 0 when GetParts fails, and then nothing is divided.
		if (ratio > 0) {
			float delta = fOrientation == Y_HORIZONTAL ? where.x - fLastPoint.x
				: where.y - fLastPoint.y;
			ApplyValue(fValue + delta / ratio);
		}
		// The thumb has moved, so its region is fetched again; Draw would otherwise test the
		// pointer against the old place.
		GetParts(NULL, &fPressedRegion, NULL, NULL, NULL, NULL);
		Invalidate(true);
	}
	// Kept up to date without a press too, because Draw hands this point to the theme.
	fLastPoint = where;
	if (!fTracking)
		return;
	// Coming back restores the part: -2 becomes 2, and a release then steps again.
	if (transit == Y_ENTERED_VIEW && fPressedPart < 0) {
		fPressedPart = (int8)-fPressedPart;
		Invalidate(true);
	} else if ((transit == Y_EXITED_VIEW || transit == Y_OUTSIDE_VIEW) && fPressedPart > 0) {
		// A press with no move before it sees the pointer outside only as Y_OUTSIDE_VIEW.
		fPressedPart = (int8)-fPressedPart;
		Invalidate(true);
	}
}

void
YScrollBar::MouseUp(YPoint)
{
	if (!fTracking)
		return;
	fTracking = false;
	int8 part = fPressedPart;
	if (part == kNoPart)
		return;
	// The press is cleared before the step, so code reached through ValueChanged or the target
	// finds the bar at rest.
	fPressedPart = kNoPart;
	Invalidate(true);
	// Released outside the bar, or after a thumb drag, nothing more.
	if (part >= kSmallDecrement && part <= kLargeIncrement)
		Step(part);
}
