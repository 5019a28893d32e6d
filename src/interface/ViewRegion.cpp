// YView: the origin, the visible region and the context's clipping that follows from them.

#include <yolxx/interface/View.h>

#include <yolxx/graphics/GraphicsContext.h>
#include <yolxx/interface/Window.h>

#include "interface/InterfaceUtil.h"
#include "interface/ScrollBarHooks.h"

void
YView::_UpdateOriginAndVisibleRegion(bool recurse)
{
	YWindow *window = Window();
	if (window == NULL) {
		fOrigin = YPoint(0, 0);
		fVisibleRegion.MakeEmpty();
	} else {
		fOrigin = fFrame.LeftTop();
		if (fParent != NULL)
			fOrigin += fParent->fOrigin + fParent->fScrollOffset;

		if (fHidden || (fParent != NULL && fParent->IsHidden()))
			fVisibleRegion.MakeEmpty();
		else {
			YRegion region;
			YView *sibling;
			if (fParent != NULL) {
				// The parent's region, in the parent's view coordinates (ours as a child). A
				// scroll view's target also stops short of the scroll view's bars.
				region = fParent->fVisibleRegion;
				const yol_scroll_bar_hooks *hooks = yol_scroll_bar_hooks_get();
				if (hooks != NULL && hooks->scroll_view_target(fParent) == this) {
					YRect valid = hooks->target_valid_frame(fParent);
					valid.OffsetBy(fParent->fScrollOffset + fParent->fFrame.LeftTop());
					region &= valid;
				}
				yol_offset_region(&region, YPoint(0, 0) - fParent->fFrame.LeftTop()
					- fParent->fScrollOffset);
				sibling = fParent->ChildAt(0);
			} else {
				region.Set(window->Bounds());
				sibling = window->ChildAt(0);
			}
			// Earlier siblings lie on top, each with a pixel of margin.
			for (; sibling != NULL && sibling != this && region.CountRects() > 0;
				sibling = sibling->fNextSibling) {
				if (!sibling->fHidden)
					region.Exclude(sibling->fFrame.InsetByCopy(-1, -1));
			}
			region &= fFrame;
			fVisibleRegion = region;
		}
	}
	ApplyClipping();

	if (recurse) {
		for (YView *child = ChildAt(0); child != NULL; child = child->fNextSibling)
			child->_UpdateOriginAndVisibleRegion(true);
	}
}

void
YView::UpdateLaterSiblings(YView *from)
{
	for (YView *sibling = from; sibling != NULL; sibling = sibling->fNextSibling) {
		if (!sibling->fHidden)
			sibling->_UpdateOriginAndVisibleRegion(true);
	}
}

void
YView::ApplyClipping()
{
	// A view built from an archive has no context and nothing to clip.
	if (fContext == NULL)
		return;
	YRegion clipping(fVisibleRegion);
	yol_offset_region(&clipping, YPoint(0, 0) - fFrame.LeftTop() - fScrollOffset);
	if (fClippingConstrained)
		clipping &= fConstrainedClipping;
	yol_offset_region(&clipping, fScrollOffset + fOrigin);
	fContext->SetClipping(clipping);
}

bool
YView::IsShowing() const
{
	return !IsHidden();
}

void
YView::ConstrainClippingRegion(const YRegion *region)
{
	if (region != NULL) {
		fClippingConstrained = true;
		fConstrainedClipping = *region;
	} else if (fClippingConstrained) {
		fClippingConstrained = false;
		fConstrainedClipping.MakeEmpty();
	} else
		return;
	ApplyClipping();
}

void
YView::ConstrainClippingRegion(YRect rect)
{
	// An invalid rectangle leaves nothing to draw in.
	YRegion region;
	if (rect.IsValid())
		region.Set(rect);
	ConstrainClippingRegion(&region);
}

bool
YView::IsHidden() const
{
	return fHidden || Window() == NULL || (fParent != NULL && fParent->IsHidden());
}

bool
YView::IsVisible() const
{
	return !IsHidden() && fVisibleRegion.CountRects() > 0;
}

YRegion
YView::VisibleFrameRegion() const
{
	if (IsHidden())
		return YRegion();
	return fVisibleRegion;
}

YRegion
YView::VisibleBoundsRegion() const
{
	YRegion region = VisibleFrameRegion();
	yol_offset_region(&region, YPoint(0, 0) - fFrame.LeftTop() - fScrollOffset);
	return region;
}

YRect
YView::VisibleFrame() const
{
	return VisibleFrameRegion().Frame();
}

YRect
YView::VisibleBounds() const
{
	return VisibleBoundsRegion().Frame();
}

void
YView::GetClippingRegion(YRegion *region) const
{
	if (region == NULL)
		return;
	if (fClippingConstrained)
		*region = fConstrainedClipping;
	else
		*region = VisibleBoundsRegion();
}
