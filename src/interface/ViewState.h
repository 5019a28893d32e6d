#pragma once
// A drawing state saved by YView::PushState, one heap record per push, owned by the view: the
// stack is linked from the newest record down. The view colour is not saved. Internal.

#include <yolxx/graphics/Font.h>
#include <yolxx/graphics/GraphicsDefs.h>
#include <yolxx/graphics/Point.h>
#include <yolxx/graphics/Region.h>
#include <yolxx/render/RenderDefs.h>

struct _yol_view_state {
	y_drawing_mode drawingMode;
	YPoint penLocation;
	float penSize;
	y_rgb_color highColor;
	y_rgb_color lowColor;
	bool highColorSet;
	bool lowColorSet;
	YFont font;
	YRegion constrainedClipping;
	bool clippingConstrained;
	bool squarePointStyle;
	// The state pushed before this one.
	_yol_view_state *previous;
};
