// YColorControl: the ramps, their marks, the component boxes, and the press that picks.

#include <yolxx/controls/ColorControl.h>

#include <initializer_list>
#include <new>

#include <yolxx/graphics/Font.h>
#include <yolxx/interface/Bitmap.h>
#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/render/Pixmap.h>
#include <yolxx/support/String.h>

namespace {

// Shows four ramps of 256 columns (grey, red, green, blue) beside three boxes with the components
// as numbers, and picks a colour from a press on a ramp. The colour is kept in the control's value
// as red, green and blue bytes. MouseDown unpacks it, changes the components of the ramp that was
// hit and passes the result to SetValue, which redraws and sends the message. ColorsFrame serves
// both the drawing and the hit test, so the two must go on sharing it.
constexpr float kFrameHeight = 61;
// Both edges of a rectangle count, so 257 covers 258 columns: 256 for the ramp and one of border
// on each side. The height works the same way: 61 covers four ramps of 15 and two border rows.
constexpr float kFrameWidth = 257;
constexpr float kDescriptionLeft = 267;
constexpr int32 kRampHeight = 15;

// Column i of ramp k (0 grey, 1 red, 2 green, 3 blue).
y_rgb_color
RampColor(int32 ramp, int32 i)
{
	uint8 v = (uint8)i;
	switch (ramp) {
		case 0:
			return y_rgb_color{v, v, v, 255};
		case 1:
			return y_rgb_color{v, 0, 0, 255};
		case 2:
			return y_rgb_color{0, v, 0, 255};
		default:
			return y_rgb_color{0, 0, v, 255};
	}
}

}	// namespace

YColorControl::YColorControl(YPoint leftTop, const char *name, YMessage *message,
	bool useOffscreen)
	:
	YControl(YRect(leftTop.x, leftTop.y, leftTop.x, leftTop.y), name, NULL, message, 0,
		Y_WILL_DRAW | Y_UPDATE_WITH_REGION),
	fBitmap(NULL)
{
	SetValue(0);
	ResizeToPreferred();
	if (!useOffscreen)
		return;
	// Renders the ramps once, so that a redraw needs one DrawBitmap, not a line for each column.
	YPixmap pixmap(256, 60, Y_RGB24);
	if (pixmap.InitCheck() != Y_OK)
		return;
	pixmap.SetDrawingMode(Y_OP_COPY);
	for (int32 ramp = 0; ramp < 4; ramp++) {
		for (int32 i = 0; i < 256; i++) {
			pixmap.SetHighColor(RampColor(ramp, i));
			pixmap.FillRect(i, ramp * kRampHeight, 1, kRampHeight);
		}
	}
	fBitmap = new (std::nothrow) YBitmap(&pixmap, false);
	if (fBitmap != NULL && !fBitmap->IsValid()) {
		delete fBitmap;
		// Left NULL, the bitmap is made up for by DrawColors, which strokes the ramps line by
		// line.
		fBitmap = NULL;
	}
}

YColorControl::~YColorControl()
{
	delete fBitmap;
}

// The leading is left out; either pointer may be NULL.
float
YColorControl::FontHeight(float *ascent, float *descent) const
{
	y_font_height height = {0, 0, 0};
	GetFontHeight(&height);
	if (ascent != NULL)
		*ascent = height.ascent;
	if (descent != NULL)
		*descent = height.descent;
	return height.ascent + height.descent;
}

float
YColorControl::LabelWidth() const
{
	YFont font;
	GetFont(&font);
	float widest = 0;
	for (const char *label : {"R:", "G:", "B:"}) {
		float width = font.StringWidth(label);
		if (width > widest)
			widest = width;
	}
	return widest;
}

YRect
YColorControl::ColorsFrame() const
{
	const YRect bounds = Bounds();
	if (!bounds.IsValid())
		return YRect();
	const float fh = FontHeight();
	// A font height of 12 gives 53, raised to 61, and the ramps start at the top. A height of 20
	// gives 77, and the ramps move down by 8 to stay centred.
	float band = 3 * fh + 17;
	if (band < kFrameHeight)
		band = kFrameHeight;
	YRect frame(bounds.left, bounds.top, bounds.left + kFrameWidth, bounds.top + band);
	if (band > kFrameHeight) {
		frame.top += (band - kFrameHeight) / 2;
		frame.bottom = frame.top + kFrameHeight;
	}
	return frame;
}

YRect
YColorControl::DescriptionFrame() const
{
	const YRect bounds = Bounds();
	YFont font;
	GetFont(&font);
	const float text = 3 * FontHeight() + 17;
	YRect frame;
	frame.left = bounds.left + kDescriptionLeft;
	frame.right = frame.left + LabelWidth() + 5 + font.StringWidth("255") + 8;
	frame.top = bounds.top;
	// The reverse of ColorsFrame: when the text is the shorter side it is the one centred, with 53
	// against 61 moving it down by 4.
	if (text < kFrameHeight)
		frame.top += (kFrameHeight - text) / 2;
	frame.bottom = frame.top + text;
	return frame;
}

void
YColorControl::GetPreferredSize(float *width, float *height)
{
	if (width == NULL && height == NULL)
		return;
	YFont font;
	GetFont(&font);
	if (width != NULL)
		*width = 280 + font.StringWidth("255") + LabelWidth();
	if (height != NULL) {
		float band = 3 * FontHeight() + 17;
		*height = band > kFrameHeight ? band : kFrameHeight;
	}
}

void
YColorControl::SetValue(int32 value)
{
	// Setting the same colour again neither redraws nor sends.
	if (value == Value())
		return;
	SetValueNoUpdate(value);
	Invalidate(true);
	if (Message() != NULL)
		Invoke(NULL);
}

void
YColorControl::SetValue(y_rgb_color color)
{
	// Red 255, green 128, blue 0 becomes 0xFF8000.
	SetValue((int32)((uint32)color.red << 16 | (uint32)color.green << 8 | color.blue));
}

y_rgb_color
YColorControl::ValueAsColor() const
{
	const uint32 value = (uint32)Value();
	// The top byte of the value is ignored and alpha is always 255.
	return y_rgb_color{(uint8)(value >> 16), (uint8)(value >> 8), (uint8)value, 255};
}

void
YColorControl::MouseDown(YPoint where)
{
	if (!IsEnabled())
		return;
	YRect ramps = ColorsFrame();
	// Takes off the border, so that x = 0 is the first column and y = 0 the first row of the grey
	// ramp.
	ramps.InsetBy(1, 1);
	if (!ramps.IsValid() || !ramps.Contains(where))
		return;
	const float x = where.x - ramps.left;
	const float y = where.y - ramps.top;
	// Keeps the column within 0 to 255, so the cast below cannot wrap.
	if (x > 255 || y >= 60)
		return;
	const uint8 c = (uint8)(int32)x;
	y_rgb_color color = ValueAsColor();
	// The grey ramp sets all three components, the others just their own: a press at x = 100, y =
	// 20 sets red to 100 and leaves green and blue.
	if (y < 15)
		color.red = color.green = color.blue = c;
	else if (y < 30)
		color.red = c;
	else if (y < 45)
		color.green = c;
	else
		color.blue = c;
	SetValue((int32)((uint32)color.red << 16 | (uint32)color.green << 8 | color.blue));
}

void
YColorControl::Draw(YRect updateRect)
{
	DrawColors(updateRect);
	DrawDescription(updateRect);
}

void
YColorControl::DrawColors(YRect updateRect)
{
	const YRect frame = ColorsFrame();
	const YRect rect = updateRect & frame;
	if (!frame.IsValid() || !rect.IsValid())
		return;
	const YRect ramps = frame.InsetByCopy(1, 1);
	PushState();
	SetPenSize(0);
	SetDrawingMode(Y_OP_COPY);
	ConstrainClippingRegion(rect);

	if (fBitmap != NULL) {
		if (ramps.Intersect(rect))
			DrawBitmap(fBitmap, ramps.LeftTop());
	} else {
		for (int32 ramp = 0; ramp < 4; ramp++) {
			const float top = frame.top + 1 + (float)(kRampHeight * ramp);
			const float bottom = top + kRampHeight - 1;
			// Ramps and columns outside the update area are skipped, which matters with up to 1024
			// lines to stroke.
			if (top > rect.bottom || bottom < rect.top)
				continue;
			for (int32 i = 0; i < 256; i++) {
				const float x = frame.left + 1 + (float)i;
				if (x < rect.left || x > rect.right)
					continue;
				SetHighColor(RampColor(ramp, i));
				StrokeLine(YPoint(x, top), YPoint(x, bottom));
			}
		}
	}

	const y_rgb_color value = ValueAsColor();
	const uint8 components[3] = {value.red, value.green, value.blue};
	SetHighColor(255, 255, 255, 255);
	for (int32 k = 0; k < 3; k++) {
		// The 23 is the border row, the 15 rows of the grey ramp and 7 more to the middle of the
		// red one. The grey ramp itself gets no ring.
		const YPoint centre(frame.left + 1 + components[k],
			frame.top + 23 + (float)(kRampHeight * k));
		const YRect mark(centre.x - 3, centre.y - 3, centre.x + 3, centre.y + 3);
		if (mark.Intersect(rect))
			StrokeEllipse(mark);
	}

	// The border needs drawing only when the update area reaches beyond the ramps.
	if (!ramps.Contains(rect)) {
		y_rgb_color dark = y_ui_color(Y_SHADOW_COLOR);
		y_rgb_color light = y_ui_color(Y_SHINE_COLOR);
		if (!IsEnabled()) {
			dark.disable(ViewColor());
			light.disable(ViewColor());
		}
		SetHighColor(dark);
		StrokeRect(frame);
		SetHighColor(light);
		// Light lines over the dark bottom and right edges give a sunken frame.
		StrokeLine(frame.LeftBottom(), frame.RightBottom());
		StrokeLine(frame.RightBottom(), frame.RightTop());
	}
	PopState();
}

void
YColorControl::DrawDescription(YRect updateRect)
{
	const YRect frame = DescriptionFrame();
	const YRect rect = updateRect & frame;
	if (!rect.IsValid())
		return;
	PushState();
	y_rgb_color light = y_ui_color(Y_SHINE_COLOR);
	y_rgb_color dark = y_ui_color(Y_SHADOW_COLOR);
	y_rgb_color text = y_ui_color(Y_PANEL_TEXT_COLOR);
	if (!IsEnabled()) {
		const y_rgb_color view = ViewColor();
		light.disable(view);
		dark.disable(view);
		text.disable(view);
	}
	SetPenSize(0);
	SetDrawingMode(Y_OP_COPY);
	ConstrainClippingRegion(rect);
	SetHighColor(text);

	float ascent, descent;
	FontHeight(&ascent, &descent);
	const float step = ascent + descent + 5;
	float baselines[3];
	baselines[0] = frame.top + ascent + 4;
	baselines[1] = baselines[0] + step;
	baselines[2] = baselines[1] + step;
	float x = frame.left;
	const char *labels[3] = {"R:", "G:", "B:"};
	for (int32 k = 0; k < 3; k++) {
		DrawString(labels[k], YPoint(frame.left, baselines[k]));
		// The pen stops where each label ends, so x becomes the end of the widest one and the
		// numbers line up.
		if (PenLocation().x > x)
			x = PenLocation().x;
	}
	x += 9;
	const y_rgb_color value = ValueAsColor();
	const uint8 components[3] = {value.red, value.green, value.blue};
	for (int32 k = 0; k < 3; k++) {
		YString number;
		number << (int)components[k];
		DrawString(number.String(), YPoint(x, baselines[k]));
	}

	const float height = ascent + descent + 4;
	// The left edge lies 4 before the numbers, which is 5 after the widest label, as
	// DescriptionFrame reckons.
	YRect box(x - 4, frame.top, frame.right, frame.top + height);
	for (int32 k = 0; k < 3; k++) {
		if (box.Intersect(rect)) {
			SetHighColor(dark);
			StrokeRect(box);
			SetHighColor(light);
			StrokeLine(box.LeftBottom(), box.RightBottom());
			StrokeLine(box.RightBottom(), box.RightTop());
		}
		// Moved on even when a box is skipped, so the next one still lands in its row.
		box.OffsetBy(0, height + 2);
	}
	PopState();
}
