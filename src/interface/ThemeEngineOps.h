#pragma once
// The operations of the default theme engine, shared by the files that draw its elements:
// ThemeEngine.cpp (the record, boxes), ThemeButton.cpp and ThemeScrollBar.cpp. Internal.
//
// Every operation does nothing (outputs untouched, nothing drawn, false returned) unless the
// record is yol_default_theme_engine and the view is not NULL; drawing ones also need the view
// in a window. They run in the view's window thread with the window locked, as any drawing does.

#include <yolxx/graphics/GraphicsDefs.h>
#include <yolxx/graphics/Point.h>
#include <yolxx/graphics/Rect.h>
#include <yolxx/graphics/Region.h>
#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/interface/ThemeEngine.h>
#include <yolxx/interface/View.h>

// The record is the default one and the view is given (and, with drawing, in a window).
bool yol_theme_accepts(const y_theme_engine *engine, YView *view, bool drawing);

// The colour mixed with (r, g, b) by n: the theme's way of shading one colour towards another.
inline y_rgb_color
yol_theme_mix(y_rgb_color color, uint8 r, uint8 g, uint8 b, uint8 n)
{
	return color.mix_copy(r, g, b, n);
}

// The content rectangle of a button: inside its border.
inline YRect
yol_theme_button_content(YRect rect)
{
	return YRect(rect.left + 3, rect.top + 3, rect.right - 5, rect.bottom - 5);
}

// The view's clipping cut to the rectangle: the only area an element paints.
YRegion yol_theme_paint_region(YView *view, YRect rect);

void yol_theme_get_box_border_margins(const y_theme_engine *engine, YView *view, float *left,
	float *top, float *right, float *bottom, y_border_style style, float penSize);
void yol_theme_draw_box_border(const y_theme_engine *engine, YView *view, YRect rect,
	y_border_style style, float penSize);

void yol_theme_get_scrollbar_preferred_size(const y_theme_engine *engine, YView *view,
	float *width, float *height, y_orientation orientation);
void yol_theme_get_scrollbar_parts(const y_theme_engine *engine, YView *view, YRect bounds,
	y_orientation orientation, float minValue, float maxValue, float value, float *ratio,
	YRegion *thumb, YRegion *smallDecrement, YRegion *smallIncrement, YRegion *largeDecrement,
	YRegion *largeIncrement);
void yol_theme_draw_scrollbar(const y_theme_engine *engine, YView *view, YRect bounds,
	y_orientation orientation, float minValue, float maxValue, float value, bool pressed,
	YPoint point);

void yol_theme_get_button_preferred_size(const y_theme_engine *engine, YView *view,
	float *width, float *height, const char *label);
bool yol_theme_is_button_focus_shown(const y_theme_engine *engine, YView *view);
void yol_theme_get_button_border_margins(const y_theme_engine *engine, YView *view,
	float *left, float *top, float *right, float *bottom);
void yol_theme_draw_button_border(const y_theme_engine *engine, YView *view, YRect rect,
	bool pushed, bool pointerInside, bool alternate);
void yol_theme_fill_button_content(const y_theme_engine *engine, YView *view, YRect rect,
	bool pushed, bool pointerInside, bool alternate);
void yol_theme_draw_button_label(const y_theme_engine *engine, YView *view, YRect rect,
	const char *label, bool pushed, bool pointerInside, bool alternate);
void yol_theme_draw_button(const y_theme_engine *engine, YView *view, YRect rect,
	const char *label, bool pushed, bool pointerInside, bool alternate);
