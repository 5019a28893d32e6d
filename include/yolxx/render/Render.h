#pragma once

#include <yolxx/graphics/GraphicsDefs.h>
#include <yolxx/graphics/Point.h>
#include <yolxx/graphics/Rect.h>
#include <yolxx/render/RenderDefs.h>
#include <yolxx/support/SupportDefs.h>

class YArcGenerator;

// The software renderer: draws points, lines, rectangles, triangles, ellipses and elliptical arcs
// with a pattern and a drawing mode (RenderDefs.h) into any pixel store that can get and put single
// pixels. A subclass supplies the store (YPixmap is the library's one); the store's own PutRect is
// the fast path for solid blocks.
//
// Every drawing call first asks InitCheck() and does nothing when it fails; pixels outside
// GetFrame() are never touched. Lines, ellipse outlines and arcs refuse pens wider than one pixel
// with the warning "[RENDER]: %s --- not support large pen yet.". Not locked: a renderer belongs
// to the thread that draws with it.
//
// A drawn pixel's source colour is the high colour where the pattern bit for (x, y) is set and the
// low colour where it is clear.
class YOLXX_EXPORT YRender {
public:
	YRender();
	virtual ~YRender();

	// Y_OK when the store can be drawn into.
	virtual y_status_t InitCheck() const = 0;
	// The drawable area: pixels x .. x + w - 1 and y .. y + h - 1.
	virtual void GetFrame(int32 *x, int32 *y, uint32 *w, uint32 *h) const = 0;
	virtual void GetPixel(int32 x, int32 y, y_rgb_color &color) const = 0;
	virtual void PutPixel(int32 x, int32 y, y_rgb_color color) = 0;
	// Stores one colour into a block, row by row; the default puts each pixel of the block that
	// lies in the frame.
	virtual void PutRect(int32 x, int32 y, uint32 w, uint32 h, y_rgb_color color);

	y_drawing_mode DrawingMode() const { return fDrawingMode; }
	void SetDrawingMode(y_drawing_mode mode) { fDrawingMode = mode; }
	y_rgb_color HighColor() const { return fHighColor; }
	void SetHighColor(y_rgb_color color) { fHighColor = color; }
	void SetHighColor(uint8 r, uint8 g, uint8 b, uint8 a = 255);
	y_rgb_color LowColor() const { return fLowColor; }
	void SetLowColor(y_rgb_color color) { fLowColor = color; }
	void SetLowColor(uint8 r, uint8 g, uint8 b, uint8 a = 255);
	float PenSize() const { return fPenSize; }
	void SetPenSize(float size) { fPenSize = size; }
	bool IsSquarePointStyle() const { return fSquarePointStyle; }
	void SetSquarePointStyle(bool square) { fSquarePointStyle = square; }
	bool IsValid() const { return InitCheck() == Y_OK; }

	// One pixel through the pattern and the drawing mode: the building block of everything else.
	void drawPixel(int32 x, int32 y, y_pattern pattern = Y_SOLID_HIGH);

	// The block (x, y) to (x + w - 1, y + h - 1), cut to the frame (any w and h up to 2^32 - 1).
	void FillRect(int32 x, int32 y, uint32 w, uint32 h, y_pattern pattern = Y_SOLID_HIGH);
	// The rectangle floored, edges included.
	void FillRect(YRect rect, y_pattern pattern = Y_SOLID_HIGH);

	// A pen of one pixel or less draws the pixel; a wider one a square block (square point style)
	// or a round dot of the pen's size around the pixel's centre.
	void StrokePoint(int32 x, int32 y, y_pattern pattern = Y_SOLID_HIGH);
	void StrokePoint(YPoint point, y_pattern pattern = Y_SOLID_HIGH);

	// The integer forms take the pixel centres (x + 0.5, y + 0.5).
	void StrokeLine(YPoint from, YPoint to, y_pattern pattern = Y_SOLID_HIGH);
	void StrokeLine(int32 x0, int32 y0, int32 x1, int32 y1, y_pattern pattern = Y_SOLID_HIGH);

	// Without edges the pixels that the three sides would draw as lines are left out.
	void FillTriangle(YPoint p0, YPoint p1, YPoint p2, bool with_edges,
		y_pattern pattern = Y_SOLID_HIGH);
	void FillTriangle(int32 x0, int32 y0, int32 x1, int32 y1, int32 x2, int32 y2,
		bool with_edges, y_pattern pattern = Y_SOLID_HIGH);

	// The ellipse inscribed in the rectangle, around its floored centre (so always an odd number
	// of pixels wide and high).
	void StrokeEllipse(YRect rect, y_pattern pattern = Y_SOLID_HIGH);
	// Centre (cx + 0.5, cy + 0.5), radii taken as absolute values.
	void StrokeEllipse(int32 cx, int32 cy, int32 rx, int32 ry, y_pattern pattern = Y_SOLID_HIGH);
	// The pixel block (x, y, w, h); nothing for w or h of 0.
	void StrokeEllipse(int32 x, int32 y, uint32 w, uint32 h, y_pattern pattern = Y_SOLID_HIGH);
	void FillEllipse(YRect rect, bool with_edges, y_pattern pattern = Y_SOLID_HIGH);
	void FillEllipse(int32 cx, int32 cy, int32 rx, int32 ry, bool with_edges,
		y_pattern pattern = Y_SOLID_HIGH);
	void FillEllipse(int32 x, int32 y, uint32 w, uint32 h, bool with_edges,
		y_pattern pattern = Y_SOLID_HIGH);

	// Arcs are the pixels of the StrokeEllipse outline whose angle lies in the swept range (see
	// YArcGenerator). Angles in degrees, 0 at the right, counter-clockwise on the screen; a
	// negative arc_angle sweeps the remaining 360 + arc_angle degrees, and 360 or more (or -360 or
	// less) draws the whole ellipse.
	void StrokeArc(YRect rect, float start_angle, float arc_angle,
		y_pattern pattern = Y_SOLID_HIGH);
	// From the point start counter-clockwise to the point end, taken by their directions from the
	// centre.
	void StrokeArc(YRect rect, YPoint start, YPoint end, y_pattern pattern = Y_SOLID_HIGH);
	void StrokeArc(YPoint center, float x_radius, float y_radius, float start_angle,
		float arc_angle, y_pattern pattern = Y_SOLID_HIGH);
	// Angles in 64ths of a degree: start64 / 64, over (end64 - start64) / 64.
	void StrokeArc(int32 cx, int32 cy, int32 rx, int32 ry, int32 start64, int32 end64,
		y_pattern pattern = Y_SOLID_HIGH);
	void StrokeArc(int32 x, int32 y, uint32 w, uint32 h, int32 start64, int32 end64,
		y_pattern pattern = Y_SOLID_HIGH);

private:
	// Inclusive pixel edges; a shape asks for the frame once and fills its blocks against it.
	struct Edges {
		int64 left;
		int64 top;
		int64 right;
		int64 bottom;
	};

	bool Frame(Edges &frame) const;
	void PlotPixel(int32 x, int32 y, const y_pattern &pattern);
	void FillBlock(const Edges &frame, int64 left, int64 top, int64 right, int64 bottom,
		const y_pattern &pattern);
	bool PenRefused(const char *operation) const;
	bool OutlineOf(const YRect &rect, const char *operation, YPoint &center, float &rx,
		float &ry) const;
	void DrawArc(YArcGenerator &arc, const y_pattern &pattern);

	y_drawing_mode fDrawingMode;
	y_rgb_color fHighColor;
	y_rgb_color fLowColor;
	float fPenSize;
	bool fSquarePointStyle;
};
