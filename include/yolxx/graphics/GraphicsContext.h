#pragma once
// YGraphicsContext: the drawing state a view hands to its graphics engine with every drawing call
// (drawing mode, clipping, high and low colours, pattern, pen size, point style). Views write it,
// engines read it through the getters; the library never subclasses it. Each setter is virtual,
// stores its value and returns Y_OK, so an engine that made the context may override them to
// react to changes (an engine that overrides one form of SetHighColor or SetLowColor brings the
// other back with a using-declaration).
//
// Threads: not locked. A window's context belongs to the window's thread; other code that
// touches it holds the window's looper lock.
//
// Initial state:
// | drawing mode       | Y_OP_COPY (0)               |
// | clipping           | empty, in pixmap (window) coordinates |
// | high colour        | (0, 0, 0, 255)              |
// | low colour         | (255, 255, 255, 255)        |
// | pattern            | Y_SOLID_HIGH                |
// | pen size           | 0                           |
// | square point style | false (wide points are circles) |

#include <yolxx/graphics/GraphicsDefs.h>
#include <yolxx/graphics/Region.h>
#include <yolxx/support/SupportDefs.h>

// The drawing modes, values 0 to 11; the names (Y_OP_COPY ...) are in <yolxx/render/RenderDefs.h>.
enum y_drawing_mode : int32;

class YOLXX_EXPORT YGraphicsContext {
public:
	YGraphicsContext();
	virtual ~YGraphicsContext();

	virtual y_status_t SetDrawingMode(y_drawing_mode mode);
	// Keeps a copy: later changes of the caller's region do not reach the context.
	virtual y_status_t SetClipping(const YRegion &clipping);
	virtual y_status_t SetHighColor(y_rgb_color color);
	virtual y_status_t SetLowColor(y_rgb_color color);
	virtual y_status_t SetPattern(y_pattern pattern);
	virtual y_status_t SetPenSize(uint32 pen_size);
	virtual y_status_t SetSquarePointStyle(bool state);

	// Pack the colour and call the virtual forms.
	y_status_t SetHighColor(uint8 r, uint8 g, uint8 b, uint8 a = 255);
	y_status_t SetLowColor(uint8 r, uint8 g, uint8 b, uint8 a = 255);

	y_drawing_mode DrawingMode() const;
	// The context's own region; every drawing operation is clipped to it.
	const YRegion *Clipping() const;
	y_rgb_color HighColor() const;
	y_rgb_color LowColor() const;
	y_pattern Pattern() const;
	uint32 PenSize() const;
	bool IsSquarePointStyle() const;

private:
	y_drawing_mode fDrawingMode;
	YRegion fClipping;
	y_rgb_color fHighColor;
	y_rgb_color fLowColor;
	y_pattern fPattern;
	uint32 fPenSize;
	bool fSquarePointStyle;
};
