#pragma once
// The kit's rasterizer: every stroke, fill, bitmap and glyph a view draws ends here, on a Canvas.
// Private to the kit; plain values used by the one thread that holds the canvas owner's lock.
//
// Rules (the same everywhere, so pictures are exact and repeatable):
// - A primitive first becomes spans, one or more inclusive runs per row. They are sorted and
//   merged per row, then cut by the clip, so no pixel is painted twice by one primitive.
// - The clip is the union of integer rectangles cut to the canvas, kept as bands of disjoint,
//   sorted runs: rectangles sharing an edge or overlapping still paint each pixel once.
// - 8x8 patterns: a set bit is the high colour; row y & 7, bit 7 - (x & 7), from the canvas's
//   top left. Modes follow one table (see Painter::Apply), that of the library's renderer.
// - Coordinates: a point on integer coordinates is the centre of that pixel for lines and
//   polygons; rectangles are floored to the pixels they cover, inclusive; ellipses, arcs and
//   round corners step their outline from the floored centre of the rectangle, like the
//   library's renderer, and filled shapes take the pixels whose centres lie inside.
// - Nothing is anti-aliased but text, which blends by glyph coverage.

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "platform/kit/Canvas.h"

namespace yolkit {
namespace raster {

struct Color {
	uint8_t red, green, blue, alpha;

	bool operator==(const Color &o) const
	{
		return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
	}
	bool operator!=(const Color &o) const { return !(*this == o); }
};

// The kit's drawing modes, numbered as the platform numbers them.
enum Mode : int32_t {
	kCopy = 0,
	kOver,
	kErase,
	kInvert,
	kAdd,
	kSubtract,
	kBlend,
	kMin,
	kMax,
	kSelect,
	kAlpha
};

enum Cap { kButtCap, kSquareCap, kRoundCap };
enum Join { kMiterJoin, kBevelJoin, kRoundJoin };

struct Pattern {
	uint8_t data[8];

	bool IsHigh(int32_t x, int32_t y) const { return (data[y & 7] >> (7 - (x & 7))) & 1; }
	bool IsSolid(uint8_t row) const
	{
		for (int i = 0; i < 8; i++) {
			if (data[i] != row)
				return false;
		}
		return true;
	}
};

extern const Pattern kSolidHigh;
extern const Color kTransparent;	// (233, 233, 233, 255): the colour skipping modes leave out

struct State {
	Mode mode = kCopy;
	Color high = {0, 0, 0, 255};
	Color low = {255, 255, 255, 255};
	Pattern pattern = {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
	float pen = 1;
	Cap cap = kButtCap;
	Join join = kMiterJoin;
	float miter = 10;
};

// Inclusive integer edges.
struct IntRect {
	int32_t left, top, right, bottom;
};

struct FloatPoint {
	float x, y;
};

// Inclusive float edges, as the platform's rectangles.
struct FloatRect {
	float left, top, right, bottom;
};

// The union of rectangles within the canvas, as bands of rows sharing the same sorted, disjoint
// runs.
class Clip {
public:
	struct Run {
		int32_t left, right;
	};
	struct Band {
		int32_t top, bottom;
		uint32_t first, count;
	};

	// The whole canvas.
	void SetBounds(int32_t width, int32_t height);
	// Rectangles already floored; each is cut to the canvas first.
	void Set(const IntRect *rects, size_t count, int32_t width, int32_t height);

	bool IsEmpty() const { return fBands.empty(); }
	// The band holding row y, or NULL.
	const Band *BandAt(int32_t y) const;
	const Run *Runs(const Band &band) const { return fRuns.data() + band.first; }
	// The bounding box; false when empty.
	bool Bounds(IntRect &bounds) const;

private:
	std::vector<Band> fBands;
	std::vector<Run> fRuns;
};

// Spans of one primitive: rows with inclusive runs, merged before painting.
class SpanList {
public:
	struct Span {
		int32_t y, left, right;
	};

	void Add(int32_t y, int64_t left, int64_t right);
	void AddRect(int64_t left, int64_t top, int64_t right, int64_t bottom);
	// Sorts by row and column and merges runs that overlap or touch.
	void Normalize();
	bool Contains(int32_t x, int32_t y) const;	// after Normalize

	const std::vector<Span> &Spans() const { return fSpans; }
	void Clear() { fSpans.clear(); }

	// Rows of interest; spans outside are dropped (they would be clipped anyway).
	void SetRowLimit(int32_t top, int32_t bottom)
	{
		fTop = top;
		fBottom = bottom;
	}
	void SetColumnLimit(int32_t left, int32_t right)
	{
		fLeft = left;
		fRight = right;
	}
	int32_t Top() const { return fTop; }
	int32_t Bottom() const { return fBottom; }

private:
	std::vector<Span> fSpans;
	int32_t fTop = INT32_MIN, fBottom = INT32_MAX;
	int32_t fLeft = INT32_MIN, fRight = INT32_MAX;
};

// Draws through the clip with a state's mode, colours and pattern.
class Painter {
public:
	Painter(const Canvas &canvas, const Clip &clip, const State &state);

	// Spans are normalised first.
	void Paint(SpanList &spans);
	// One inclusive block, floored edges; the fast path of fills.
	void FillBlock(int64_t left, int64_t top, int64_t right, int64_t bottom);

	// A coverage image (one byte per pixel, rows of `pitch` bytes) of w x h placed at (x, y) in
	// the high colour: blended by coverage in copy, over and alpha modes, elsewhere painted
	// through the mode where coverage >= 128.
	void BlendCoverage(const uint8_t *coverage, int32_t pitch, int32_t w, int32_t h, int32_t x,
		int32_t y);

	// Pixels of a source canvas, nearest neighbour: src (inclusive, in source pixels) scaled onto
	// dst (inclusive, floored), each destination pixel through the mode with the source pixel as
	// the drawing colour.
	void DrawCanvas(const Canvas &source, const FloatRect &src, const FloatRect &dst);

	// One pixel through the mode with colour s.
	static void Apply(uint32_t &pixel, Color s, const State &state);

	// Scratch reused between primitives.
	SpanList &Scratch() { return fScratch; }
	void PrepareScratch();

private:
	void PaintRun(int32_t y, int32_t left, int32_t right);

	const Canvas &fCanvas;
	const Clip &fClip;
	const State &fState;
	SpanList fScratch;
};

inline uint32_t
PackColor(Color c)
{
	return ((uint32_t)c.alpha << 24) | ((uint32_t)c.red << 16) | ((uint32_t)c.green << 8)
		| c.blue;
}

inline Color
UnpackColor(uint32_t p)
{
	Color c = {(uint8_t)(p >> 16), (uint8_t)(p >> 8), (uint8_t)p, (uint8_t)(p >> 24)};
	return c;
}

// Stores count copies of value from dst on: memory speed for long runs.
void FillPixels(uint32_t *dst, uint32_t value, size_t count);

// Shapes as spans (Shapes.cpp). Lines and polygons use pixel-centre coordinates; the rectangle
// forms as said above. Pen sizes above 1 stroke with the state's cap, join and miter limit.
void AddLine(SpanList &spans, FloatPoint a, FloatPoint b);
void AddWideLine(SpanList &spans, FloatPoint a, FloatPoint b, const State &state);
void AddPolyline(SpanList &spans, const FloatPoint *points, size_t count, bool closed,
	const State &state);
void AddPolygonFill(SpanList &spans, const FloatPoint *points, size_t count);
void AddConvexPolygon(SpanList &spans, const FloatPoint *points, size_t count);
void AddDisc(SpanList &spans, FloatPoint center, float radius);
void AddRectOutline(SpanList &spans, const FloatRect &rect, const State &state);
void AddEllipse(SpanList &spans, const FloatRect &rect, bool fill, const State &state);
// Counter-clockwise from start over sweep degrees; 360 or more (or -360 or less) is the whole
// ellipse, a negative sweep the rest of the turn.
void AddArc(SpanList &spans, const FloatRect &rect, float start, float sweep, bool fill,
	const State &state);
void AddRoundRect(SpanList &spans, const FloatRect &rect, float xr, float yr, bool fill,
	const State &state);

}  // namespace raster
}  // namespace yolkit
