// The default theme's scroll bars: the areas of a bar for its range and value (arrows, thumb,
// and the track either side of the thumb), and the bar drawn as three buttons with arrows.

#include "interface/ThemeEngineOps.h"

namespace {

// The areas of a bar. A missing thumb is the empty rectangle and leaves both large areas empty.
struct ScrollBarAreas {
	YRect smallDecrement;
	YRect smallIncrement;
	YRect thumb;
	YRect largeDecrement;
	YRect largeIncrement;
	bool hasThumb;
	float ratio;
};

// One axis of a bar: the start and end of each area along it.
struct Span {
	float start;
	float end;
};

// Along the bar's axis from low to high, the bar being thick across it.
void
AreasAlong(float low, float high, float thick, float unit, float minValue, float maxValue,
	float value, Span *dec, Span *inc, Span *thumb, bool *hasThumb, float *ratio)
{
	*dec = Span{low, low + thick};
	*inc = Span{high - thick, high};
	const float t0 = low + thick, t1 = high - thick;
	const float track = t1 - t0 - 2 * unit;
	*ratio = 0;
	if (maxValue > minValue) {
		*ratio = track / (maxValue - minValue);
		if (*ratio > 1)
			*ratio = 1;
	}
	*hasThumb = false;
	if (minValue < maxValue) {
		const float range = maxValue - minValue;
		if (range < track - thick) {
			// Room for one pixel per unit.
			*thumb = Span{t0 + unit + (value - minValue), t1 - unit - (maxValue - value)};
			*hasThumb = true;
		} else {
			Span square;
			square.start = t0 + unit + track * (value - minValue) / range - thick * 0.5f;
			square.end = square.start + thick;
			const bool startsInside = square.start > t0;
			const bool endsInside = square.end < t1;
			if (startsInside && !endsInside) {
				square.end = t1 - unit;
				square.start = square.end - thick;
			} else if (!startsInside && endsInside) {
				square.start = t0 + unit;
				square.end = square.start + thick;
			}
			if (startsInside || endsInside) {
				*thumb = square;
				*hasThumb = true;
			}
		}
	}
}

// The areas of a bar; false when the bounds, range or value make none.
bool
ComputeAreas(YRect bounds, y_orientation orientation, float minValue, float maxValue,
	float value, float unit, ScrollBarAreas *areas)
{
	if (!bounds.IsValid() || !(minValue <= maxValue) || !(minValue <= value)
		|| !(value <= maxValue))
		return false;
	const bool horizontal = orientation == Y_HORIZONTAL;
	Span dec, inc, thumb = {0, 0};
	if (horizontal) {
		AreasAlong(bounds.left, bounds.right, bounds.Height(), unit, minValue, maxValue, value,
			&dec, &inc, &thumb, &areas->hasThumb, &areas->ratio);
	} else {
		AreasAlong(bounds.top, bounds.bottom, bounds.Width(), unit, minValue, maxValue, value,
			&dec, &inc, &thumb, &areas->hasThumb, &areas->ratio);
	}
	// A rectangle from a span along the axis, across the whole bar.
	auto across = [&](float start, float end) {
		return horizontal ? YRect(start, bounds.top, end, bounds.bottom)
			: YRect(bounds.left, start, bounds.right, end);
	};
	areas->smallDecrement = across(dec.start, dec.end);
	areas->smallIncrement = across(inc.start, inc.end);
	areas->thumb = YRect();
	areas->largeDecrement = YRect();
	areas->largeIncrement = YRect();
	if (areas->hasThumb) {
		areas->thumb = across(thumb.start, thumb.end);
		areas->largeDecrement = across(dec.end + unit, thumb.start - unit);
		areas->largeIncrement = across(thumb.end + unit, inc.start - unit);
	}
	return true;
}

void
SetRegion(YRegion *region, YRect rect)
{
	if (region != NULL)
		region->Set(rect);
}

enum ArrowDirection { kArrowLeft, kArrowRight, kArrowUp, kArrowDown };

// An open chevron of three points inside the rectangle.
void
DrawArrow(YView *view, YRect rect, ArrowDirection direction)
{
	if (!rect.IsValid())
		return;
	const float l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
	const float w5 = rect.Width() / 5, h5 = rect.Height() / 5;
	YPoint pts[3];
	switch (direction) {
		case kArrowRight:
			pts[0] = YPoint(l + w5, t + h5);
			pts[1] = YPoint(r - w5, t + rect.Height() / 2);
			pts[2] = YPoint(l + w5, b - h5);
			break;
		case kArrowLeft:
			pts[0] = YPoint(r - w5, t + h5);
			pts[1] = YPoint(l + w5, t + rect.Height() / 2);
			pts[2] = YPoint(r - w5, b - h5);
			break;
		case kArrowDown:
			pts[0] = YPoint(l + w5, t + h5);
			pts[1] = YPoint(l + rect.Width() / 2, b - h5);
			pts[2] = YPoint(r - w5, t + h5);
			break;
		case kArrowUp:
			pts[0] = YPoint(l + w5, b - h5);
			pts[1] = YPoint(l + rect.Width() / 2, t + h5);
			pts[2] = YPoint(r - w5, b - h5);
			break;
	}
	view->StrokePolygon(pts, 3, false, Y_SOLID_HIGH);
}

}	// namespace

void
yol_theme_get_scrollbar_preferred_size(const y_theme_engine *engine, YView *view, float *width,
	float *height, y_orientation orientation)
{
	if (!yol_theme_accepts(engine, view, false) || (width == NULL && height == NULL))
		return;
	float w, h;
	if (orientation == Y_HORIZONTAL) {
		w = y_ui_get_scrollbar_horizontal_width();
		h = 2 * w + 10;
	} else {
		h = y_ui_get_scrollbar_vertical_height();
		w = 2 * h + 10;
	}
	if (width != NULL)
		*width = w;
	if (height != NULL)
		*height = h;
}

void
yol_theme_get_scrollbar_parts(const y_theme_engine *engine, YView *view, YRect bounds,
	y_orientation orientation, float minValue, float maxValue, float value, float *ratio,
	YRegion *thumb, YRegion *smallDecrement, YRegion *smallIncrement, YRegion *largeDecrement,
	YRegion *largeIncrement)
{
	if (!yol_theme_accepts(engine, view, false))
		return;
	if (ratio == NULL && thumb == NULL && smallDecrement == NULL && smallIncrement == NULL
		&& largeDecrement == NULL && largeIncrement == NULL)
		return;
	ScrollBarAreas areas;
	if (!ComputeAreas(bounds, orientation, minValue, maxValue, value, view->UnitsPerPixel(),
			&areas))
		return;
	if (ratio != NULL)
		*ratio = areas.ratio;
	SetRegion(thumb, areas.thumb);
	SetRegion(smallDecrement, areas.smallDecrement);
	SetRegion(smallIncrement, areas.smallIncrement);
	SetRegion(largeDecrement, areas.largeDecrement);
	SetRegion(largeIncrement, areas.largeIncrement);
}

void
yol_theme_draw_scrollbar(const y_theme_engine *engine, YView *view, YRect bounds,
	y_orientation orientation, float minValue, float maxValue, float value, bool pressed,
	YPoint point)
{
	if (!yol_theme_accepts(engine, view, true))
		return;
	ScrollBarAreas areas;
	if (!ComputeAreas(bounds, orientation, minValue, maxValue, value, view->UnitsPerPixel(),
			&areas))
		return;
	// The arrows and the thumb are buttons without a label; the trough stays as it is.
	const YRect buttons[] = {areas.smallDecrement, areas.smallIncrement, areas.thumb};
	for (const YRect &area : buttons) {
		if (!area.IsValid())
			continue;
		const bool inside = area.Contains(point);
		yol_theme_draw_button(engine, view, area, "", pressed && inside, inside, false);
	}

	const bool enabled = view->IsEnabled();
	YRect decArrow = yol_theme_button_content(areas.smallDecrement);
	YRect incArrow = yol_theme_button_content(areas.smallIncrement);
	if (enabled && pressed) {
		// A pressed arrow sinks with its button.
		if (areas.smallDecrement.Contains(point))
			decArrow.OffsetBy(1, 1);
		if (areas.smallIncrement.Contains(point))
			incArrow.OffsetBy(1, 1);
	}
	const bool horizontal = orientation == Y_HORIZONTAL;
	const ArrowDirection dec = horizontal ? kArrowLeft : kArrowUp;
	const ArrowDirection inc = horizontal ? kArrowRight : kArrowDown;

	view->PushState();
	view->SetDrawingMode(Y_OP_COPY);
	if (enabled) {
		view->SetHighColor(y_ui_color(Y_BUTTON_TEXT_COLOR));
		DrawArrow(view, decArrow, dec);
		DrawArrow(view, incArrow, inc);
	} else {
		const y_rgb_color v = view->ViewColor();
		view->SetHighColor(yol_theme_mix(v, 255, 255, 255, 80));
		DrawArrow(view, decArrow.OffsetByCopy(1, 1), dec);
		DrawArrow(view, incArrow.OffsetByCopy(1, 1), inc);
		view->SetHighColor(yol_theme_mix(v, 0, 0, 0, 80));
		DrawArrow(view, decArrow, dec);
		DrawArrow(view, incArrow, inc);
	}
	view->PopState();
}
