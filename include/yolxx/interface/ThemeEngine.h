#pragma once
// The theme engine: boxes, buttons and scroll bars ask it for their margins, sizes and geometry
// and let it draw them. A theme is a plain record of function pointers; the library has one,
// yol_default_theme_engine, which yol_get_current_theme_engine returns. Every operation takes the
// record and the view it works for; the default operations do nothing unless the record is the
// default one and the view is not NULL (the drawing ones also need the view in a window). They
// run like any view operation: in the view's window thread with the window locked. Callers test
// an operation for NULL before calling it.

#include <yolxx/graphics/Point.h>
#include <yolxx/graphics/Rect.h>
#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/support/SupportDefs.h>

class YRegion;
class YView;

struct y_theme_engine {
	void *data;	// not read by the library

	void (*get_box_border_margins)(const y_theme_engine *engine, YView *view, float *left,
			float *top, float *right, float *bottom, y_border_style style, float penSize);
	void (*draw_box_border)(const y_theme_engine *engine, YView *view, YRect rect,
			y_border_style style, float penSize);

	void (*get_scrollbar_preferred_size)(const y_theme_engine *engine, YView *view, float *width,
			float *height, y_orientation orientation);
	// ratio: the pixels per value unit. Every output may be NULL.
	void (*get_scrollbar_parts)(const y_theme_engine *engine, YView *view, YRect bounds,
			y_orientation orientation, float minValue, float maxValue, float value, float *ratio,
			YRegion *thumb, YRegion *smallDecrement, YRegion *smallIncrement,
			YRegion *largeDecrement, YRegion *largeIncrement);
	void (*draw_scrollbar)(const y_theme_engine *engine, YView *view, YRect bounds,
			y_orientation orientation, float minValue, float maxValue, float value, bool pressed,
			YPoint point);

	void (*get_button_preferred_size)(const y_theme_engine *engine, YView *view, float *width,
			float *height, const char *label);
	bool (*is_button_focus_shown)(const y_theme_engine *engine, YView *view);
	void (*get_button_border_margins)(const y_theme_engine *engine, YView *view, float *left,
			float *top, float *right, float *bottom);
	void (*draw_button_border)(const y_theme_engine *engine, YView *view, YRect rect,
			bool pushed, bool pointerInside, bool alternate);
	void (*fill_button_content)(const y_theme_engine *engine, YView *view, YRect rect,
			bool pushed, bool pointerInside, bool alternate);
	void (*draw_button_label)(const y_theme_engine *engine, YView *view, YRect rect,
			const char *label, bool pushed, bool pointerInside, bool alternate);
	void (*draw_button)(const y_theme_engine *engine, YView *view, YRect rect, const char *label,
			bool pushed, bool pointerInside, bool alternate);

	void *reserved[2];	// not read by the library
};

extern YOLXX_EXPORT const y_theme_engine yol_default_theme_engine;

// The engine every box, button and scroll bar uses: yol_default_theme_engine.
YOLXX_EXPORT const y_theme_engine *yol_get_current_theme_engine();
