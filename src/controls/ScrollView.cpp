// YScrollView: the target, its two bars and their layout.

#include <yolxx/controls/ScrollView.h>

#include <yolxx/app/Archivable.h>
#include <yolxx/app/Message.h>
#include <yolxx/controls/ScrollBar.h>
#include <yolxx/support/Log.h>

#include "interface/ScrollBarHooks.h"

YScrollView::YScrollView(YRect frame, const char *name, YView *target, uint32 resizingMode,
	uint32 flags, bool horizontal, bool vertical, y_border_style border)
	:
	YView(frame, name, resizingMode, 0)
{
	// InitData has to run first: SetFlags reads fBorder through TransformFlags, and SetTarget
	// reads fTarget and both bar pointers.
	InitData(border, horizontal, vertical);
	SetFlags(flags);
	if (target != NULL)
		SetTarget(target);
}

YScrollView::YScrollView(YMessage *archive)
	:
	YView(archive)
{
	InitData(Y_NO_BORDER, false, false);
	SetFlags(Flags());
}

void
YScrollView::InitData(y_border_style border, bool horizontal, bool vertical)
{
	fBorder = border;
	fHorizontalAuto = horizontal;
	fVerticalAuto = vertical;
	fTarget = NULL;
	fHorizontal = NULL;
	fVertical = NULL;

	YRect b = Bounds();
	// h is the thickness of the horizontal bar and w that of the vertical one, despite the names
	// of the two calls. FrameResized and TargetValidFrame keep the same pairing.
	float h = y_ui_get_scrollbar_horizontal_width();
	float w = y_ui_get_scrollbar_vertical_height();
	// The bars stop short of the bottom right corner: with bounds 0,0,200,100 and both thicknesses
	// 14, this one is 0,86,186,100 and the vertical one 186,0,200,86.
	fHorizontal = new YScrollBar(YRect(b.left, b.bottom - h, b.right - w, b.bottom), NULL, 0, 0,
		0, Y_HORIZONTAL);
	fVertical = new YScrollBar(YRect(b.right - w, b.top, b.right, b.bottom - h), NULL, 0, 0, 0,
		Y_VERTICAL);
	YScrollBar **bars[2] = {&fHorizontal, &fVertical};
	for (YScrollBar **bar : bars) {
		(*bar)->Hide();
		AddChild(*bar);
		// A bar that could not be attached is deleted and its pointer cleared, which is why the
		// other methods test both bars for NULL.
		if ((*bar)->Parent() != this) {
			delete *bar;
			*bar = NULL;
		}
	}
}

YScrollView::~YScrollView()
{
	// Detaches and deletes a target that is still held; without one the call returns at its first
	// check.
	SetTarget(NULL);
}

YArchivable *
YScrollView::Instantiate(YMessage *archive)
{
	if (!y_validate_instantiation(archive, "YScrollView"))
		return NULL;
	return new YScrollView(archive);
}

y_status_t
YScrollView::Archive(YMessage *archive, bool deep) const
{
	if (archive == NULL)
		return Y_ERROR;
	YView::Archive(archive, deep);
	archive->AddString("class", "YScrollView");
	return Y_OK;
}

void YScrollView::Draw(YRect) {}

uint32
YScrollView::TransformFlags(uint32 flags, y_border_style border)
{
	// Forced on whatever the caller asks for, because the ranges and the bar layout are worked out
	// in FrameResized.
	flags |= Y_FRAME_EVENTS;
	// Y_WILL_DRAW follows the border alone, so the caller's own setting of that bit is overridden.
	if (border == Y_NO_BORDER)
		flags &= ~Y_WILL_DRAW;
	else
		flags |= Y_WILL_DRAW;
	return flags;
}

void
YScrollView::SetFlags(uint32 flags)
{
	YView::SetFlags(TransformFlags(flags, fBorder));
}

void
YScrollView::SetBorder(y_border_style border)
{
	fBorder = border;
	YView::SetFlags(TransformFlags(Flags(), fBorder));
	Invalidate(true);
}

y_border_style
YScrollView::Border() const
{
	return fBorder;
}

void
YScrollView::GetScrollBarAutoState(bool *horizontal, bool *vertical) const
{
	if (horizontal != NULL)
		*horizontal = fHorizontalAuto;
	if (vertical != NULL)
		*vertical = fVerticalAuto;
}

void
YScrollView::SetScrollBarAutoState(bool horizontal, bool vertical)
{
	fHorizontalAuto = horizontal;
	fVerticalAuto = vertical;
	// FrameResized ignores its arguments and reads Bounds again, so this simply redoes the layout.
	// Without a target it changes nothing until SetTarget lays out the new one.
	YRect frame = Frame();
	FrameResized(frame.Width(), frame.Height());
}

YScrollBar *
YScrollView::ScrollBar(y_orientation direction) const
{
	return direction != Y_HORIZONTAL ? fVertical : fHorizontal;
}

YView *
YScrollView::Target() const
{
	return fTarget;
}

bool
YScrollView::IsShown(const YScrollBar *bar)
{
	return bar != NULL && !bar->IsHidden();
}

YRect
YScrollView::TargetValidFrame(bool ignoreBars) const
{
	if (fTarget == NULL)
		return YRect();
	YRect frame = Bounds();
	if (!ignoreBars) {
		// A shown bar costs its thickness plus one pixel: bounds 200 wide and a bar of 14 at one
		// unit per pixel leave right at 185, just clear of the bar's left edge at 186.
		if (IsShown(fVertical))
			frame.right -= y_ui_get_scrollbar_vertical_height() + UnitsPerPixel();
		if (IsShown(fHorizontal))
			frame.bottom -= y_ui_get_scrollbar_horizontal_width() + UnitsPerPixel();
	}
	return frame;
}

y_status_t
YScrollView::SetTarget(YView *target)
{
	// Refuses a view that is attached elsewhere, this view itself and the present target. Clearing
	// when there is no target therefore also returns Y_ERROR.
	if (target == fTarget || target == this
		|| (target != NULL && (target->Window() != NULL || target->Parent() != NULL)))
		return Y_ERROR;

	if (fTarget != NULL) {
		YView *old = fTarget;
		// Cleared before the removal, so that ChildRemoving no longer takes the old view for the
		// target.
		fTarget = NULL;
		old->RemoveSelf();
		// The scroll view owns its target: replacing or clearing it destroys the old one, and
		// pointers kept by callers go stale.
		delete old;
	}

	if (target == NULL) {
		if (fHorizontal != NULL) {
			// A bar whose auto flag is set stays visible without a target, but its range still
			// drops to zero.
			if (!fHorizontalAuto)
				fHorizontal->Hide();
			fHorizontal->SetRange(0, 0);
		}
		if (fVertical != NULL) {
			if (!fVerticalAuto)
				fVertical->Hide();
			fVertical->SetRange(0, 0);
		}
		return Y_OK;
	}

	// Set before AddChild and taken back if attaching fails. On failure the new view is not
	// deleted here, while the old target is already gone.
	fTarget = target;
	AddChild(target);
	if (target->Parent() != this) {
		YOL_WARNING("[INTERFACE]: %s --- Unable to add target.", "SetTarget");
		fTarget = NULL;
		return Y_ERROR;
	}
	if (fHorizontal != NULL)
		fHorizontal->SetTarget(target);
	if (fVertical != NULL)
		fVertical->SetTarget(target);
	YRect frame = Frame();
	FrameResized(frame.Width(), frame.Height());
	// Told last, once the bars point at the target and have their ranges.
	target->TargetedByScrollView(this);
	return Y_OK;
}

void
YScrollView::FrameResized(float, float)
{
	if (fTarget == NULL)
		return;
	YRect bounds = Bounds();
	YRect target = fTarget->Bounds();

	// Each range uses the other bar's state as it stands at that moment: the vertical bar's
	// from before this call for the horizontal range.
	if (fHorizontal != NULL) {
		// The auto flag keeps the bar up even when the target fits; otherwise the bar appears only
		// when the target is wider than the whole bounds.
		if (fHorizontalAuto || target.Width() > bounds.Width())
			fHorizontal->Show();
		else
			fHorizontal->Hide();
		// The range is the part of the target that does not fit. A target 300 wide in bounds of
		// 200, with a vertical bar of 14 shown, has 185 visible, so the range ends at 115; a
		// target that fits gets 0.
		float d = target.Width() - TargetValidFrame(false).Width();
		fHorizontal->SetRange(0, d > 0 ? d : 0);
	}
	if (fVertical != NULL) {
		if (fVerticalAuto || target.Height() > bounds.Height())
			fVertical->Show();
		else
			fVertical->Hide();
		float d = target.Height() - TargetValidFrame(false).Height();
		fVertical->SetRange(0, d > 0 ? d : 0);
	}

	float h = y_ui_get_scrollbar_horizontal_width();
	float w = y_ui_get_scrollbar_vertical_height();
	bool horizontalShown = IsShown(fHorizontal);
	bool verticalShown = IsShown(fVertical);
	// A bar shown alone runs along its full edge. With both shown, or neither, the corner between
	// them is left free.
	if (horizontalShown && !verticalShown) {
		fHorizontal->ResizeTo(bounds.Width(), h);
		fHorizontal->MoveTo(bounds.left, bounds.bottom - h);
	} else if (verticalShown && !horizontalShown) {
		fVertical->ResizeTo(w, bounds.Height());
		fVertical->MoveTo(bounds.right - w, bounds.top);
	} else {
		if (fHorizontal != NULL) {
			fHorizontal->ResizeTo(bounds.Width() - w, h);
			fHorizontal->MoveTo(bounds.left, bounds.bottom - h);
		}
		if (fVertical != NULL) {
			fVertical->ResizeTo(w, bounds.Height() - h);
			fVertical->MoveTo(bounds.right - w, bounds.top);
		}
	}
}

void
YScrollView::ChildRemoving(YView *child)
{
	if (child == NULL)
		return;
	// The pointer is dropped as the bar leaves, so later layouts skip it, and the target's visible
	// region is brought up to date.
	if (child == fHorizontal || child == fVertical) {
		if (child == fHorizontal)
			fHorizontal = NULL;
		else
			fVertical = NULL;
		if (fTarget != NULL)
			YViewScrollLinks::UpdateVisibleRegion(fTarget);
	} else if (child == fTarget) {
		// The target is told and forgotten but not deleted: whoever removes it keeps it.
		fTarget->TargetedByScrollView(NULL);
		fTarget = NULL;
	}
}
