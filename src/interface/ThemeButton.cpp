// The default theme's buttons: their sizes and margins, the border in its states, the face and
// the label. Scroll bars draw their arrows and thumb as buttons too.

#include <yolxx/graphics/Font.h>

#include "interface/ThemeEngineOps.h"

// Either output may be NULL. An empty label counts like NULL, as no text, leaving just the
// padding. Text 40 wide with ascent 9 and descent 3 gives 60 by 22; no label gives 20 by 10.
void
yol_theme_get_button_preferred_size(const y_theme_engine *engine, YView *view, float *width,
	float *height, const char *label)
{
	if (!yol_theme_accepts(engine, view, false) || (width == NULL && height == NULL))
		return;
	const bool hasLabel = label != NULL && *label != '\0';
	YFont font;
	view->GetFont(&font);
	if (width != NULL)
		*width = (hasLabel ? font.StringWidth(label) : 0) + 20;
	if (height != NULL) {
		float text = 0;
		if (hasLabel) {
			y_font_height fh;
			font.GetHeight(&fh);
			text = fh.ascent + fh.descent;
		}
		*height = text + 10;
	}
}

// Disabled views report false, matching the border, which takes the focus colour in its enabled
// branch alone.
bool
yol_theme_is_button_focus_shown(const y_theme_engine *engine, YView *view)
{
	return yol_theme_accepts(engine, view, false) && view->IsFocus() && view->IsEnabled();
}

// These margins must agree with yol_theme_button_content, which places the fill and the label.
// Right and bottom are 2 larger because the shade lies there, outside the edge line.
void
yol_theme_get_button_border_margins(const y_theme_engine *engine, YView *view, float *left,
	float *top, float *right, float *bottom)
{
	if (!yol_theme_accepts(engine, view, false) || left == NULL || top == NULL || right == NULL
		|| bottom == NULL)
		return;
	*left = 3;
	*top = 3;
	*right = 5;
	*bottom = 5;
}

namespace {

// Both helpers paint in the current high colour, so set it before calling them.
void
Line(YView *view, float x0, float y0, float x1, float y1)
{
	view->StrokeLine(YPoint(x0, y0), YPoint(x1, y1), Y_SOLID_HIGH);
}

void
Point(YView *view, float x, float y)
{
	view->StrokePoint(YPoint(x, y), Y_SOLID_HIGH);
}

}	// namespace

// Paints in layers, later ones covering earlier ones: surroundings, face strips, shade, edge, then
// the pushed or focus marks. For a rectangle from 0 to 20 the edge lines run at 0 and 18, the
// shade at 19 and 20, and the content from 3 to 15 is left to yol_theme_fill_button_content.
void
yol_theme_draw_button_border(const y_theme_engine *engine, YView *view, YRect rect,
	bool pushed, bool /*pointerInside*/, bool alternate)
{
	if (!yol_theme_accepts(engine, view, true) || !rect.IsValid())
		return;
	const float l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
	const bool enabled = view->IsEnabled();
	const bool focused = view->IsFocus();
	const y_rgb_color v = view->ViewColor();
	y_rgb_color face = y_ui_color(Y_BUTTON_BACKGROUND_COLOR);
	y_rgb_color edge = y_ui_color(Y_BUTTON_BORDER_COLOR);
	if (enabled) {
		if (pushed)
			face = yol_theme_mix(face, 0, 0, 0, 5);
		if (focused)
			edge = y_ui_color(alternate ? Y_FOCUS_INDICATOR_ALT_COLOR : Y_FOCUS_INDICATOR_COLOR);
	} else {
		// A disabled button derives both colours from the view colour and ignores pushed and
		// focused.
		face = yol_theme_mix(v, 0, 0, 0, 20);
		edge = yol_theme_mix(v, 0, 0, 0, 80);
	}

	view->PushState();
	view->SetDrawingMode(Y_OP_COPY);
	view->SetPenSize(1);
	view->SetSquarePointStyle(true);

	// Outside the face: the view colour, which the rounded corners and the shade leave showing.
	YRegion outside(rect);
	// The hole is one pixel larger than the content on each side. With 0 to 20 it spans 2 to 16,
	// and the strips below paint its outermost ring.
	outside.Exclude(YRect(l + 2, t + 2, r - 4, b - 4));
	view->SetHighColor(v);
	view->FillRegion(&outside, Y_SOLID_HIGH);

	// The left and right strips run the full height and the other two fit between them, so
	// together they form a closed ring two pixels wide around the content.
	const YRect strips[] = {YRect(l + 1, t + 1, l + 2, b - 3), YRect(r - 4, t + 1, r - 3, b - 3),
		YRect(l + 3, t + 1, r - 5, t + 2), YRect(l + 3, b - 4, r - 5, b - 3)};
	view->SetHighColor(face);
	view->FillRects(strips, 4, Y_SOLID_HIGH);

	// The shade at the right and bottom; a pushed button sinks and has none.
	if (!enabled) {
		// Disabled buttons get a single paler line of shade, without the outer one at r and b.
		view->SetHighColor(yol_theme_mix(edge, 255, 255, 255, 127));
		Line(view, l + 4, b - 1, r - 3, b - 1);
		Line(view, r - 1, t + 3, r - 1, b - 3);
		Point(view, r - 2, b - 3);
		Point(view, r - 2, b - 2);
		Point(view, r - 3, b - 2);
	} else if (!pushed) {
		// Two lines deep: dark next to the edge, mid outside it. They start 3 to 5 pixels in from
		// the top or left, so the shade looks cast down-right, and the points carry it round the
		// bottom right corner.
		const y_rgb_color dark = yol_theme_mix(v, 0, 0, 0, 80);
		const y_rgb_color mid = yol_theme_mix(v, 0, 0, 0, 20);
		view->SetHighColor(dark);
		Line(view, l + 4, b - 1, r - 3, b - 1);
		view->SetHighColor(mid);
		Line(view, l + 5, b, r - 4, b);
		view->SetHighColor(dark);
		Line(view, r - 1, t + 3, r - 1, b - 3);
		view->SetHighColor(mid);
		Line(view, r, t + 4, r, b - 4);
		view->SetHighColor(dark);
		Point(view, r - 2, b - 3);
		Point(view, r - 2, b - 2);
		Point(view, r - 3, b - 2);
		view->SetHighColor(mid);
		Point(view, r - 1, b - 2);
		Point(view, r - 2, b - 1);
	}

	// The lines stop two pixels short of the corners and the points sit one pixel in, which rounds
	// them. With 0 to 20 the top line covers x 2 to 16, and its corner points are (1, 1) and (17,
	// 1).
	view->SetHighColor(edge);
	Line(view, l + 2, t, r - 4, t);
	Line(view, l + 2, b - 2, r - 4, b - 2);
	Line(view, l, t + 2, l, b - 4);
	Line(view, r - 2, t + 2, r - 2, b - 4);
	Point(view, l + 1, t + 1);
	Point(view, r - 3, t + 1);
	Point(view, l + 1, b - 3);
	Point(view, r - 3, b - 3);

	// Pushed wins over focused: the inner ring is not drawn then, though the edge keeps the focus
	// colour. The shadow moves inside, to the top and left, and ends before the content at l + 3,
	// so the later fill does not cover it.
	if (enabled && pushed) {
		const y_rgb_color dark = yol_theme_mix(face, 0, 0, 0, 80);
		const y_rgb_color mid = yol_theme_mix(face, 0, 0, 0, 20);
		view->SetHighColor(dark);
		Line(view, l + 2, t + 1, r - 4, t + 1);
		Line(view, l + 1, t + 2, l + 1, b - 4);
		view->SetHighColor(mid);
		Line(view, l + 2, t + 2, r - 3, t + 2);
		Line(view, l + 2, t + 3, l + 2, b - 3);
	} else if (enabled && focused) {
		// edge is the focus colour here.
		view->StrokeRect(YRect(l + 1, t + 1, r - 3, b - 3), Y_SOLID_HIGH);
		// These thicken the ring's corners. They lie just outside the content and survive its
		// fill.
		Point(view, l + 2, t + 2);
		Point(view, r - 4, t + 2);
		Point(view, l + 2, b - 4);
		Point(view, r - 4, b - 4);
	}
	view->PopState();
}

// Disabled comes before pushed, and pushed before hover. The first two must use the same mixes as
// the border's face, or a seam would show around the content. Hover lightens the content alone.
void
yol_theme_fill_button_content(const y_theme_engine *engine, YView *view, YRect rect,
	bool pushed, bool pointerInside, bool /*alternate*/)
{
	if (!yol_theme_accepts(engine, view, true) || !rect.IsValid())
		return;
	y_rgb_color color = y_ui_color(Y_BUTTON_BACKGROUND_COLOR);
	if (!view->IsEnabled())
		color = yol_theme_mix(view->ViewColor(), 0, 0, 0, 20);
	else if (pushed)
		color = yol_theme_mix(color, 0, 0, 0, 5);
	else if (pointerInside)
		color = yol_theme_mix(color, 255, 255, 255, 150);
	view->PushState();
	view->SetDrawingMode(Y_OP_COPY);
	view->SetHighColor(color);
	view->SetPenSize(0);
	view->FillRect(yol_theme_button_content(rect), Y_SOLID_HIGH);
	view->PopState();
}

void
yol_theme_draw_button_label(const y_theme_engine *engine, YView *view, YRect rect,
	const char *label, bool pushed, bool /*pointerInside*/, bool /*alternate*/)
{
	if (!yol_theme_accepts(engine, view, true) || !rect.IsValid() || label == NULL
		|| *label == '\0')
		return;
	view->PushState();
	YFont font;
	view->GetFont(&font);
	y_font_height fh;
	font.GetHeight(&fh);

	// The pen marks where the label may start (draw_button puts it at the content's left-top);
	// a pushed label moves down-right with the face.
	YRect content = yol_theme_button_content(rect);
	YPoint pen = view->PenLocation();
	if (pushed)
		pen += YPoint(2, 2);
	// A pen outside the content is ignored. Inside, it trims the left and top before centring, so
	// the pushed shift of 2 moves the text by 1.
	if (content.Contains(pen)) {
		content.left = content.left > pen.x ? content.left : pen.x;
		content.top = content.top > pen.y ? content.top : pen.y;
	}
	// Centres the text box, then adds the ascent to reach the baseline. For content (3, 3, 35,
	// 25), text 20 wide, ascent 9 and descent 3, the result is (9, 18). Text wider than the
	// content starts left of it; the clipping set by yol_theme_draw_button cuts it.
	const YPoint at((content.left + content.right) / 2 - font.StringWidth(label) / 2,
		(content.top + content.bottom) / 2 - (fh.ascent + fh.descent) / 2 + fh.ascent + 1);

	view->SetDrawingMode(Y_OP_COPY);
	if (view->IsEnabled()) {
		view->SetHighColor(y_ui_color(Y_BUTTON_TEXT_COLOR));
		view->SetLowColor(y_ui_color(Y_BUTTON_BACKGROUND_COLOR));
		view->DrawString(label, at);
	} else {
		// Embossed: a light copy one pixel down-right under the dark one.
		const y_rgb_color v = view->ViewColor();
		const y_rgb_color light = yol_theme_mix(v, 255, 255, 255, 80);
		view->SetHighColor(light);
		view->SetLowColor(yol_theme_mix(v, 0, 0, 0, 20));
		view->DrawString(label, at + YPoint(1, 1));
		view->SetHighColor(yol_theme_mix(v, 0, 0, 0, 80));
		view->SetLowColor(light);
		view->DrawString(label, at);
	}
	view->PopState();
}

void
yol_theme_draw_button(const y_theme_engine *engine, YView *view, YRect rect, const char *label,
	bool pushed, bool pointerInside, bool alternate)
{
	if (!yol_theme_accepts(engine, view, true))
		return;
	YRegion paint = yol_theme_paint_region(view, rect);
	if (paint.CountRects() == 0)
		return;
	view->PushState();
	view->ConstrainClippingRegion(&paint);
	yol_theme_draw_button_border(engine, view, rect, pushed, pointerInside, alternate);
	yol_theme_fill_button_content(engine, view, rect, pushed, pointerInside, alternate);
	const YRect content = yol_theme_button_content(rect);
	// Narrowed so that a long label cannot run over the border.
	paint &= content;
	if (paint.CountRects() > 0) {
		view->ConstrainClippingRegion(&paint);
		// With the pen here the label is centred in the whole content, wherever the caller had
		// left the pen.
		view->MovePenTo(content.LeftTop());
		yol_theme_draw_button_label(engine, view, rect, label, pushed, pointerInside,
			alternate);
	}
	view->PopState();
}
