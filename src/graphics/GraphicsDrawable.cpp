// YGraphicsDrawable and YGraphicsWindow: what the base classes of engine drawables keep.

#include <yolxx/graphics/GraphicsDrawable.h>
#include <yolxx/graphics/GraphicsWindow.h>

// The background is opaque white until SetBackgroundColor() replaces it.
YGraphicsDrawable::YGraphicsDrawable()
	:
	fBackground{255, 255, 255, 255}
{
}

YGraphicsDrawable::~YGraphicsDrawable()
{
}

y_status_t
YGraphicsDrawable::SetBackgroundColor(y_rgb_color color)
{
	fBackground = color;
	return Y_OK;
}

y_rgb_color
YGraphicsDrawable::BackgroundColor() const
{
	return fBackground;
}

// Builds the color with alpha last and leaves the storing to the struct overload, so fBackground
// is written in one place after construction.
y_status_t
YGraphicsDrawable::SetBackgroundColor(uint8 r, uint8 g, uint8 b, uint8 a)
{
	return SetBackgroundColor(y_rgb_color{r, g, b, a});
}

YGraphicsWindow::YGraphicsWindow()
{
}

YGraphicsWindow::~YGraphicsWindow()
{
}
