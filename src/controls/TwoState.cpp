// The shared drawing and input rules of check boxes and radio buttons.

#include "controls/TwoState.h"

#include <yolxx/graphics/Font.h>
#include <yolxx/graphics/GuiEvents.h>
#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/interface/Window.h>

namespace {

// Fills *height as well as returning the sum, so a caller that needs the ascent asks for the
// metrics only once.
float
FontHeight(const YControl *control, y_font_height *height)
{
	control->GetFontHeight(height);
	return height->ascent + height->descent;
}

float
LabelWidth(const YControl *control)
{
	if (control->Label() == NULL)
		return 0;
	YFont font;
	control->GetFont(&font);
	return font.StringWidth(control->Label());
}

}	// namespace

// Taking bounds 0,0 to 100,20, a Height() of 20, ascent 11 and descent 3: the inset rectangle runs
// from y 3 to 17, the box from x 5 to 19, the pen sits at (24, 15) and the focus line at y 18.
bool
yol_two_state_layout_of(const YControl *control, yol_two_state_layout *layout)
{
	if (control->Window() == NULL)
		return false;
	y_font_height height;
	const float fh = FontHeight(control, &height);
	YRect rect = control->Bounds();
	// When the font is higher than the control the vertical inset is negative and the rectangle
	// grows instead, so the box keeps the font's height.
	rect.InsetBy(5, (rect.Height() - fh) / 2);
	if (!rect.IsValid())
		return false;
	layout->box = YRect(rect.left, rect.top, rect.left + (rect.bottom - rect.top), rect.bottom);
	const float centre = (rect.top + rect.bottom) / 2;
	layout->labelPen = YPoint(layout->box.right + 5, centre - fh / 2 + height.ascent + 1);
	layout->focusLineY = centre + fh / 2 + 1;
	return true;
}

void
yol_two_state_draw_focus_mark(YControl *control, const yol_two_state_layout &layout)
{
	if (!(control->IsFocus() || control->IsFocusChanging()) || !control->IsEnabled()
		|| control->Label() == NULL)
		return;
	const YWindow *window = control->Window();
	// A control that is losing the focus, or whose window is inactive, still gets here and paints
	// over its old line.
	const bool shown = control->IsFocus() && window != NULL && window->IsActivate();
	control->SetHighColor(shown ? y_ui_color(Y_FOCUS_INDICATOR_COLOR) : control->ViewColor());
	const float x = layout.box.right + 5;
	control->StrokeLine(YPoint(x, layout.focusLineY),
		YPoint(x + LabelWidth(control), layout.focusLineY));
}

void
yol_two_state_edge_colors(const YControl *control, y_rgb_color *light, y_rgb_color *dark)
{
	*light = y_ui_color(Y_SHINE_COLOR);
	*dark = y_ui_color(Y_SHADOW_COLOR);
	if (!control->IsEnabled()) {
		const y_rgb_color view = control->ViewColor();
		light->disable(view);
		dark->disable(view);
	}
}

void
yol_two_state_draw_label(YControl *control, const yol_two_state_layout &layout)
{
	const char *label = control->Label();
	if (label == NULL)
		return;
	const y_rgb_color view = control->ViewColor();
	control->SetLowColor(view);
	if (control->IsEnabled()) {
		control->SetHighColor(y_ui_color(Y_PANEL_TEXT_COLOR));
		control->DrawString(label, layout.labelPen);
		return;
	}
	// The light copy goes first and the dark one over it, one pixel up and left, so light shows
	// only along the lower right of the strokes.
	control->SetHighColor(y_ui_color(Y_SHINE_COLOR).disable_copy(view));
	control->DrawString(label, layout.labelPen);
	control->SetHighColor(y_ui_color(Y_SHADOW_COLOR).disable_copy(view));
	control->DrawString(label, layout.labelPen - YPoint(1, 1));
}

void
yol_two_state_preferred_size(const YControl *control, float *width, float *height)
{
	if (width == NULL && height == NULL)
		return;
	y_font_height metrics;
	const float fh = FontHeight(control, &metrics);
	// The layout uses 5 on each side, fh for the box and 5 before the label; the 20 leaves 5 to
	// spare. The height of fh + 4 gives a vertical inset of 2.
	if (width != NULL)
		*width = LabelWidth(control) + fh + 20;
	if (height != NULL)
		*height = fh + 4;
}

bool
yol_two_state_takes_press(YControl *control)
{
	if (!control->IsEnabled()
		|| !control->QueryCurrentMouse(true, (uint32)Y_PRIMARY_MOUSE_BUTTON, true, NULL))
		return false;
	if ((control->Flags() & Y_NAVIGABLE) != 0 && !control->IsFocus())
		control->MakeFocus(true);
	return true;
}

bool
yol_two_state_takes_key(const YControl *control, const char *bytes, int32 numBytes)
{
	// The length is tested before the byte is read, and a longer sequence that merely begins with
	// a space is refused.
	return control->IsEnabled() && control->IsFocus() && bytes != NULL && numBytes == 1
		&& (bytes[0] == '\n' || bytes[0] == ' ');
}
