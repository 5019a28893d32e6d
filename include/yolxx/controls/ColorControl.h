#pragma once
// YColorControl: picks a colour. Four horizontal ramps of 256 steps (grey, red, green, blue)
// with a white ring on the red, green and blue ramps at the current component, and on the right
// the three components as decimal numbers in sunken boxes labelled "R:", "G:" and "B:". A press
// on a ramp sets one component, or all three on the grey ramp; there is no dragging. The value
// is the colour as 0xRRGGBB, and every change of it sends the control's message, changes by the
// program included.
//
// Geometry (fh = ascent + descent of the view's font, band = max(61, 3 fh + 17)): the colours
// frame is 257 x 61 (extents) at the bounds' left, centred in the band; ramp k (0 grey .. 3 blue)
// covers y = frame.top + 1 + 15 k to + 14, column i at x = frame.left + 1 + i. The description
// frame starts at x = bounds.left + 267.
//
// With the off-screen picture the ramps are rendered once into a bitmap and copied on every
// draw; without it each ramp column is a line. Both draw the same pixels.
//
// Threads: a control; attached, it belongs to its window's thread, and other threads hold the
// window's lock.

#include <yolxx/controls/Control.h>
#include <yolxx/graphics/GraphicsDefs.h>
#include <yolxx/graphics/Point.h>
#include <yolxx/graphics/Rect.h>
#include <yolxx/support/SupportDefs.h>

class YBitmap;
class YMessage;

class YOLXX_EXPORT YColorControl : public YControl {
public:
	// At leftTop, value 0, resized to its preferred size; the message is taken.
	YColorControl(YPoint leftTop, const char *name, YMessage *message,
		bool useOffscreen = false);
	virtual ~YColorControl();

	virtual void Draw(YRect updateRect);
	// Enabled only: a press in the ramps (the colours frame inset by 1) sets the component of
	// its ramp, or all three on the grey one, through SetValue.
	virtual void MouseDown(YPoint where);
	// Width: 280 + the width of "255" + the widest of "R:", "G:", "B:"; height: the band.
	virtual void GetPreferredSize(float *width, float *height);
	// Nothing for the current value; else stored, redrawn and, with a message, invoked.
	virtual void SetValue(int32 value);
	// The red, green and blue bytes (alpha ignored).
	void SetValue(y_rgb_color color);
	// Alpha 255.
	y_rgb_color ValueAsColor() const;

	// The frames of the geometry above, in view coordinates.
	YRect ColorsFrame() const;
	YRect DescriptionFrame() const;

private:
	YColorControl(const YColorControl &) = delete;
	YColorControl &operator=(const YColorControl &) = delete;

	void DrawColors(YRect updateRect);
	void DrawDescription(YRect updateRect);
	// ascent + descent of the view's font, and the ascent.
	float FontHeight(float *ascent = NULL, float *descent = NULL) const;
	float LabelWidth() const;

	// The ramps rendered once; NULL when drawn line by line. Owned.
	YBitmap *fBitmap;
};
