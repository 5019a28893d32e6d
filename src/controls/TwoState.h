#pragma once
// What check boxes and radio buttons share: the geometry of the mark and the label, the focus
// line, the edge colours, the label drawing and the input tests. Internal.
//
// Geometry (fh = ascent + descent of the view's font): the bounds inset by 5 horizontally and by
// (height - fh) / 2 vertically; the mark's box is the square at that rectangle's left-top whose
// side is its height; the label's pen at box.right + 5 on the baseline c - fh / 2 + ascent + 1,
// c the rectangle's vertical centre; the focus line at c + fh / 2 + 1 under the label.

#include <yolxx/controls/Control.h>
#include <yolxx/graphics/GraphicsDefs.h>

struct yol_two_state_layout {
	YRect box;
	YPoint labelPen;
	float focusLineY;
};

// False when nothing is to be drawn (outside a window, or an inset rectangle that is not valid).
bool yol_two_state_layout_of(const YControl *control, yol_two_state_layout *layout);
// The focus line when the control is focused or its focus is changing (enabled, with a label):
// the focus colour while focused in an active window, else the view colour, which erases it.
void yol_two_state_draw_focus_mark(YControl *control, const yol_two_state_layout &layout);
// The light and dark edge colours, greyed against the view colour when disabled.
void yol_two_state_edge_colors(const YControl *control, y_rgb_color *light, y_rgb_color *dark);
// The label at the layout's pen: plain, or embossed when disabled.
void yol_two_state_draw_label(YControl *control, const yol_two_state_layout &layout);
// width = label width + fh + 20, height = fh + 4; either may be NULL.
void yol_two_state_preferred_size(const YControl *control, float *width, float *height);
// A press of exactly the primary button on an enabled control; a navigable control without the
// focus takes it.
bool yol_two_state_takes_press(YControl *control);
// Enter or Space alone on an enabled, focused control.
bool yol_two_state_takes_key(const YControl *control, const char *bytes, int32 numBytes);
