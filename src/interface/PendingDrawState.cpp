// Least drawing-state and conversion calls the drawing needs until the drawing state and the
// geometry land (they replace this file).

#include <yolxx/interface/View.h>

#include <yolxx/graphics/GraphicsContext.h>
#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/interface/Window.h>

#include "interface/InterfaceUtil.h"
#include "interface/PixelMath.h"

y_drawing_mode YView::DrawingMode() const { return fDrawingMode; }
float YView::PenSize() const { return fPenSize; }
YPoint YView::PenLocation() const { return fPenLocation; }
void YView::MovePenTo(YPoint where) { fPenLocation = where; }
void YView::ForceFontAliasing(bool enable) { fForceFontAliasing = enable; }

void
YView::SetDrawingMode(y_drawing_mode mode)
{
	if (mode == fDrawingMode)
		return;
	fDrawingMode = mode;
	if (fContext != NULL)
		fContext->SetDrawingMode(mode);
}

void
YView::SetPenSize(float size)
{
	if (size < 0 || size == fPenSize)
		return;
	fPenSize = size;
	// The view keeps the exact size while the context gets whole pixels: 1.5 goes out as 2, 0.4 as
	// 0.
	if (fContext != NULL)
		fContext->SetPenSize(yol_pixel_round(size));
}

// The nearest view up the parent chain with a color of its own decides, starting with this one;
// failing that the window's background, and without a window the panel color.
y_rgb_color
YView::ViewColor() const
{
	if (fViewColorSet)
		return fViewColor;
	if (fParent != NULL)
		return fParent->ViewColor();
	YWindow *window = Window();
	if (window != NULL)
		return window->BackgroundColor();
	return y_ui_color(Y_PANEL_BACKGROUND_COLOR);
}

y_rgb_color
YView::HighColor() const
{
	if (fHighColorSet)
		return fHighColor;
	y_rgb_color c = ViewColor();
	// Each color channel is inverted and alpha is kept: 216 becomes 39. The casts drop the high
	// bits that ~ sets after promotion to int.
	return y_rgb_color{(uint8)~c.red, (uint8)~c.green, (uint8)~c.blue, c.alpha};
}

y_rgb_color
YView::LowColor() const
{
	return fLowColorSet ? fLowColor : ViewColor();
}

void
YView::SetViewColor(y_rgb_color color)
{
	bool changed = color != fViewColor;
	// Set even when the color is the same, so that ViewColor stops following the parent.
	fViewColorSet = true;
	if (!changed)
		return;
	fViewColor = color;
	Invalidate(true);
}

void
YView::SetHighColor(y_rgb_color color)
{
	fHighColorSet = true;
	fHighColor = color;
}

void
YView::SetLowColor(y_rgb_color color)
{
	fLowColorSet = true;
	fLowColor = color;
}

// With origin (10, 20) and scroll offset (0, -5), point (3, 4) becomes (13, 19).
YPoint
YView::ConvertToWindow(YPoint pt) const
{
	return pt + fScrollOffset + fOrigin;
}

YRect
YView::ConvertToWindow(YRect rect) const
{
	return rect.OffsetByCopy(fScrollOffset + fOrigin);
}

YRegion
YView::ConvertToWindow(const YRegion &region) const
{
	YRegion converted(region);
	yol_offset_region(&converted, fScrollOffset + fOrigin);
	return converted;
}

YRegion
YView::ConvertFromParent(const YRegion &region) const
{
	YRegion converted(region);
	// Both offsets are taken away by adding their negation: a frame at (10, 20) with scroll offset
	// (0, -5) moves the region by (-10, -15).
	yol_offset_region(&converted, YPoint(0, 0) - fFrame.LeftTop() - fScrollOffset);
	return converted;
}
