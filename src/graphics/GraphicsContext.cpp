// YGraphicsContext: the drawing state views hand to engines.

#include <yolxx/graphics/GraphicsContext.h>

// A new context starts with opaque black as the high color, opaque white as the low color, the
// solid high pattern and a pen size of 0. The clipping isn't listed here, so it begins as a
// default-constructed region, which holds no rectangles.
YGraphicsContext::YGraphicsContext()
	:
	fDrawingMode(static_cast<y_drawing_mode>(0)),	// Y_OP_COPY, named by the renderer above
	fHighColor{0, 0, 0, 255},
	fLowColor{255, 255, 255, 255},
	fPattern(Y_SOLID_HIGH),
	fPenSize(0),
	fSquarePointStyle(false)
{
}

YGraphicsContext::~YGraphicsContext()
{
}

y_status_t
YGraphicsContext::SetDrawingMode(y_drawing_mode mode)
{
	fDrawingMode = mode;
	return Y_OK;
}

y_status_t
YGraphicsContext::SetClipping(const YRegion &clipping)
{
	fClipping = clipping;
	return Y_OK;
}

y_status_t
YGraphicsContext::SetHighColor(y_rgb_color color)
{
	fHighColor = color;
	return Y_OK;
}

y_status_t
YGraphicsContext::SetLowColor(y_rgb_color color)
{
	fLowColor = color;
	return Y_OK;
}

y_status_t
YGraphicsContext::SetPattern(y_pattern pattern)
{
	fPattern = pattern;
	return Y_OK;
}

y_status_t
YGraphicsContext::SetPenSize(uint32 pen_size)
{
	fPenSize = pen_size;
	return Y_OK;
}

y_status_t
YGraphicsContext::SetSquarePointStyle(bool state)
{
	fSquarePointStyle = state;
	return Y_OK;
}

// Packs the components, alpha last, and goes through the struct overload, so both forms end in the
// same assignment.
y_status_t
YGraphicsContext::SetHighColor(uint8 r, uint8 g, uint8 b, uint8 a)
{
	return SetHighColor(y_rgb_color{r, g, b, a});
}

y_status_t
YGraphicsContext::SetLowColor(uint8 r, uint8 g, uint8 b, uint8 a)
{
	return SetLowColor(y_rgb_color{r, g, b, a});
}

y_drawing_mode
YGraphicsContext::DrawingMode() const
{
	return fDrawingMode;
}

// Hands out the address of the context's own region, not a copy: it is never NULL, follows later
// SetClipping() calls and must not be used once the context is gone.
const YRegion *
YGraphicsContext::Clipping() const
{
	return &fClipping;
}

y_rgb_color
YGraphicsContext::HighColor() const
{
	return fHighColor;
}

y_rgb_color
YGraphicsContext::LowColor() const
{
	return fLowColor;
}

y_pattern
YGraphicsContext::Pattern() const
{
	return fPattern;
}

uint32
YGraphicsContext::PenSize() const
{
	return fPenSize;
}

bool
YGraphicsContext::IsSquarePointStyle() const
{
	return fSquarePointStyle;
}
