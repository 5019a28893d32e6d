// The default theme engine: its record, the checks every operation starts with, and boxes.
// Buttons are drawn in ThemeButton.cpp, scroll bars in ThemeScrollBar.cpp.

#include <yolxx/interface/ThemeEngine.h>

#include "interface/ThemeEngineOps.h"

const y_theme_engine yol_default_theme_engine = {
	NULL,
	yol_theme_get_box_border_margins,
	yol_theme_draw_box_border,
	yol_theme_get_scrollbar_preferred_size,
	yol_theme_get_scrollbar_parts,
	yol_theme_draw_scrollbar,
	yol_theme_get_button_preferred_size,
	yol_theme_is_button_focus_shown,
	yol_theme_get_button_border_margins,
	yol_theme_draw_button_border,
	yol_theme_fill_button_content,
	yol_theme_draw_button_label,
	yol_theme_draw_button,
	{NULL, NULL},
};

const y_theme_engine *
yol_get_current_theme_engine()
{
	return &yol_default_theme_engine;
}

bool
yol_theme_accepts(const y_theme_engine *engine, YView *view, bool drawing)
{
	if (engine != &yol_default_theme_engine || view == NULL)
		return false;
	return !drawing || view->Window() != NULL;
}

YRegion
yol_theme_paint_region(YView *view, YRect rect)
{
	YRegion region;
	view->GetClippingRegion(&region);
	region &= rect;
	return region;
}

namespace {

// The pen a border is drawn with: at least 2 units for a fancy border, 1 for a plain one. A NaN
// pen counts as too thin.
float
BorderPen(y_border_style style, float penSize, float unit)
{
	const float least = style == Y_FANCY_BORDER ? 2 * unit : unit;
	return penSize >= least ? penSize : least;
}

}	// namespace

void
yol_theme_get_box_border_margins(const y_theme_engine *engine, YView *view, float *left,
	float *top, float *right, float *bottom, y_border_style style, float penSize)
{
	if (!yol_theme_accepts(engine, view, false) || left == NULL || top == NULL || right == NULL
		|| bottom == NULL)
		return;
	const float margin = style == Y_NO_BORDER ? 0
		: BorderPen(style, penSize, view->UnitsPerPixel());
	*left = *top = *right = *bottom = margin;
}

void
yol_theme_draw_box_border(const y_theme_engine *engine, YView *view, YRect rect,
	y_border_style style, float penSize)
{
	if (!yol_theme_accepts(engine, view, true) || !rect.IsValid() || style == Y_NO_BORDER)
		return;
	YRegion paint = yol_theme_paint_region(view, rect);
	if (paint.CountRects() == 0)
		return;
	const float u = view->UnitsPerPixel();
	const float pen = BorderPen(style, penSize, u);
	const float w = style == Y_FANCY_BORDER ? pen * 0.5f : pen;

	view->PushState();
	view->SetDrawingMode(Y_OP_COPY);
	view->ConstrainClippingRegion(&paint);
	view->SetPenSize(w);
	const y_rgb_color viewColor = view->ViewColor();
	const y_rgb_color light = yol_theme_mix(viewColor, 255, 255, 255, 200);
	const y_rgb_color dark = yol_theme_mix(viewColor, 0, 0, 0, 100);
	YRect frame = rect.InsetByCopy((w - u) * 0.5f, (w - u) * 0.5f);
	if (style == Y_FANCY_BORDER) {
		// Etched: the light frame lies one line down-right of the dark one.
		frame.left += w;
		frame.top += w;
		view->SetHighColor(light);
		view->StrokeRect(frame, Y_SOLID_HIGH);
		frame.OffsetBy(-w, -w);
	}
	view->SetHighColor(dark);
	view->StrokeRect(frame, Y_SOLID_HIGH);
	view->PopState();
}
