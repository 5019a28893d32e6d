// YView: invalidation, which only records an area in the window and asks for an update, and
// the view's part of the update, the expose pass that fills and draws it.

#include <yolxx/interface/View.h>

#include <yolxx/graphics/GraphicsContext.h>
#include <yolxx/graphics/GraphicsDrawable.h>
#include <yolxx/graphics/GraphicsEngine.h>
#include <yolxx/interface/Window.h>

#include "interface/PixelMath.h"

void
YView::Invalidate(YRect rect, bool redraw)
{
	if (IsHidden() || fVisibleRegion.CountRects() == 0)
		return;
	YWindow *window = Window();
	YRect shown = fVisibleRegion.Frame();
	shown.OffsetBy(YPoint(0, 0) - fFrame.LeftTop() - fScrollOffset);
	rect = rect & shown;
	rect.OffsetBy(fScrollOffset + fOrigin);
	if (!rect.IsValid())
		return;
	if (redraw)
		window->AddToExpose(rect);
	else
		window->AddToCopy(rect);
	window->PostUpdateIfNeeded();
}

void
YView::Invalidate(bool redraw)
{
	Invalidate(VisibleBounds(), redraw);
}

void
YView::_Expose_(YRegion region)
{
	YWindow *window = Window();
	if (window == NULL || !fFrame.IsValid())
		return;
	bool byRegion = (fFlags & Y_UPDATE_WITH_REGION) != 0;
	if (!byRegion)
		region.Set(region.Frame());
	region &= VisibleBoundsRegion();
	if (region.CountRects() == 0)
		return;

	// The background, clipped to the exposed area; the window copies the area after the pass.
	y_rgb_color viewColor = ViewColor();
	fContext->SetHighColor(viewColor);
	fContext->SetLowColor(viewColor);
	fContext->SetPattern(Y_SOLID_HIGH);
	fContext->SetPenSize(0);
	fContext->SetDrawingMode(Y_OP_COPY);
	fContext->SetClipping(ConvertToWindow(region));
	int32 x, y;
	uint32 w, h;
	if (PixelRect(region.Frame(), &x, &y, &w, &h))
		YGraphicsEngine::GetPixmap(window)->FillRect(fContext, x, y, w, h);

	// The view's own state back for its Draw; each drawing call sets colours and pattern.
	ApplyClipping();
	fContext->SetDrawingMode(fDrawingMode);
	fContext->SetPenSize(yol_pixel_round(fPenSize));

	if ((fFlags & Y_WILL_DRAW) != 0) {
		if (byRegion) {
			for (int32 i = 0; i < region.CountRects(); i++)
				Draw(region.RectAt(i));
		} else
			Draw(region.Frame());
	}

	// By index: a Draw may change the children.
	for (int32 i = 0; i < CountChildren(); i++) {
		// A queued resize redraws everything anyway.
		if (window->_HasResizeMessage_(true))
			return;
		YView *child = ChildAt(i);
		if (region.Intersect(&child->fVisibleRegion))
			child->_Expose_(child->ConvertFromParent(region));
	}

	if ((fFlags & Y_DRAW_ON_CHILDREN) != 0) {
		if (byRegion) {
			for (int32 i = 0; i < region.CountRects(); i++)
				DrawAfterChildren(region.RectAt(i));
		} else
			DrawAfterChildren(region.Frame());
	}
}
