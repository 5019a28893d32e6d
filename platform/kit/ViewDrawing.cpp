// BView's drawing calls: each takes the view's state (mode, colours, pattern, pen, line mode,
// font, aliasing) and its clip (the view within its parents and the canvas, the area being
// redrawn, and the constraining region, each rectangle floored) to the rasterizer, then notes
// the call in the screen log (tests count what reached a window's backing store).

#include <math.h>
#include <string.h>

#include <memory>

#include <vector>

#include "platform/kit/Bitmap.h"
#include "platform/kit/Font.h"
#include "platform/kit/Raster.h"
#include "platform/kit/Region.h"
#include "platform/kit/View.h"

namespace yolkit {

namespace {

using raster::FloatPoint;
using raster::FloatRect;
using raster::IntRect;

BRect
rect_around(const BPoint *points, int32_t count)
{
	// An empty or NULL list gives the default rectangle, so the polygon calls can log without
	// checking their arguments first.
	if (points == NULL || count <= 0)
		return BRect();
	BRect r(points[0], points[0]);
	for (int32_t i = 1; i < count; i++)
		r = r | BRect(points[i], points[i]);
	return r;
}


// Floored inclusive edges, cut to what int32 holds; false for an invalid or NaN rectangle.
bool
Floored(const BRect &r, IntRect &out)
{
	if (!r.IsValid())
		return false;
	// The limit is 2^30, well inside int32, because converting an out-of-range float to an integer
	// is undefined. Flooring differs from a plain cast below zero: -0.5 becomes -1, not 0.
	const double limit = 1073741824.0;
	auto cut = [&](float v) {
		const double f = floor((double)v);
		return (int32_t)(f < -limit ? -limit : (f > limit ? limit : f));
	};
	out = IntRect{cut(r.left), cut(r.top), cut(r.right), cut(r.bottom)};
	return true;
}


raster::Color
ColorOf(rgb_color c)
{
	return raster::Color{c.red, c.green, c.blue, c.alpha};
}


// What one drawing call needs: the canvas, the clip and the state, in canvas coordinates.
class Drawing {
public:
	// Each early return leaves fPainter null, which is what IsValid reports; callers then skip
	// drawing but still log the call.
	Drawing(const BView &view, const pattern &p)
	{
		fCanvas = view.TargetCanvas();
		const BRect area = view.CanvasClip();
		IntRect bounds;
		if (fCanvas == NULL || fCanvas->bits == NULL || !Floored(area, bounds))
			return;
		fOrigin = view.CanvasOrigin();
		std::vector<IntRect> rects;
		// The region is in view coordinates, so each rectangle is shifted by the origin and cut to
		// the bounds: with bounds 10 .. 50, a rectangle covering 40 .. 80 becomes 40 .. 50. A
		// region without rectangles leaves the list empty and nothing is drawn, whereas no region
		// at all allows the full bounds.
		if (const BRegion *region = view.ClippingConstraint()) {
			for (int32_t i = 0; i < region->CountRects(); i++) {
				IntRect r;
				if (!Floored(region->RectAt(i).OffsetByCopy(fOrigin), r))
					continue;
				r.left = r.left > bounds.left ? r.left : bounds.left;
				r.top = r.top > bounds.top ? r.top : bounds.top;
				r.right = r.right < bounds.right ? r.right : bounds.right;
				r.bottom = r.bottom < bounds.bottom ? r.bottom : bounds.bottom;
				// Edges are inclusive, so equal ones still hold one pixel; crossed ones mean the
				// rectangle lies outside the bounds.
				if (r.left <= r.right && r.top <= r.bottom)
					rects.push_back(r);
			}
		} else {
			rects.push_back(bounds);
		}
		fClip.Set(rects.data(), rects.size(), fCanvas->width, fCanvas->height);
		if (fClip.IsEmpty())
			return;

		const drawing_mode mode = view.DrawingMode();
		// The cast relies on raster::Mode numbering its modes as drawing_mode does, so the two
		// must be changed together. A value outside the range draws as a plain copy.
		fState.mode = mode >= B_OP_COPY && mode <= B_OP_ALPHA ? (raster::Mode)mode : raster::kCopy;
		fState.high = ColorOf(view.HighColor());
		fState.low = ColorOf(view.LowColor());
		for (int i = 0; i < 8; i++)
			fState.pattern.data[i] = p.data[i];
		fState.pen = view.PenSize();
		switch (view.LineCapMode()) {
			case B_ROUND_CAP:
				fState.cap = raster::kRoundCap;
				break;
			case B_SQUARE_CAP:
				fState.cap = raster::kSquareCap;
				break;
			default:
				fState.cap = raster::kButtCap;
				break;
		}
		switch (view.LineJoinMode()) {
			case B_ROUND_JOIN:
				fState.join = raster::kRoundJoin;
				break;
			case B_BEVEL_JOIN:
				fState.join = raster::kBevelJoin;
				break;
			default:
				fState.join = raster::kMiterJoin;
				break;
		}
		fState.miter = view.LineMiterLimit();
		// Built last, once the clip and the state are complete.
		fPainter.reset(new raster::Painter(*fCanvas, fClip, fState));
	}

	bool IsValid() const { return fPainter != nullptr; }
	raster::Painter &Painter() { return *fPainter; }
	// The shape calls add their spans to the painter's own scratch list and Paint then paints that
	// same list. Painter, Spans and Paint dereference fPainter, so IsValid must have been checked.
	raster::SpanList &Spans() { return fPainter->Scratch(); }
	const raster::State &State() const { return fState; }
	// A pen of 1 or less, or NaN, counts as thin; 1.5 does not.
	bool Thin() const { return !(fState.pen > 1); }

	FloatPoint Point(BPoint p) const { return FloatPoint{p.x + fOrigin.x, p.y + fOrigin.y}; }
	// Edges keep their fractions here; unlike in FillRect, turning them into pixels is left to the
	// rasterizer.
	FloatRect Rect(BRect r) const
	{
		return FloatRect{r.left + fOrigin.x, r.top + fOrigin.y, r.right + fOrigin.x,
			r.bottom + fOrigin.y};
	}
	std::vector<FloatPoint> Points(const BPoint *points, int32_t count) const
	{
		std::vector<FloatPoint> out;
		for (int32_t i = 0; i < count; i++)
			out.push_back(Point(points[i]));
		return out;
	}
	void Paint() { fPainter->Paint(fPainter->Scratch()); }

private:
	Canvas *fCanvas = nullptr;
	BPoint fOrigin;
	raster::Clip fClip;
	raster::State fState;
	// Declared after the clip and the state, so it is destroyed before the members it was built
	// from.
	std::unique_ptr<raster::Painter> fPainter;
};

}  // namespace


void BView::SetFont(const BFont *font, uint32_t mask)
{
	if (font == NULL)
		return;
	// Starting from the current font, or the plain one before any SetFont, keeps the attributes
	// the mask leaves out. With only B_FONT_SIZE set, the family, shear and face stay as they
	// were.
	BFont merged(fFont != nullptr ? fFont.get() : be_plain_font);
	if ((mask & B_FONT_ALL) == B_FONT_ALL) {
		merged = *font;
	} else {
		if ((mask & B_FONT_FAMILY_AND_STYLE) != 0) {
			font_family family;
			font_style style;
			font->GetFamilyAndStyle(&family, &style);
			merged.SetFamilyAndStyle(family, style);
		}
		if ((mask & B_FONT_SIZE) != 0)
			merged.SetSize(font->Size());
		if ((mask & B_FONT_SHEAR) != 0)
			merged.SetShear(font->Shear());
		if ((mask & B_FONT_FACE) != 0)
			merged.SetFace(font->Face());
	}
	// The font is replaced, not edited in place, so a pointer taken from CurrentFont earlier may
	// no longer be valid after this. Passing that pointer in is fine, as it has been copied by
	// now.
	fFont = std::make_shared<const BFont>(merged);
}

void BView::GetFont(BFont *font) const
{
	if (font != NULL)
		*font = fFont != nullptr ? *fFont : *be_plain_font;
}

void BView::ConstrainClippingRegion(BRegion *region)
{
	// The copy means later changes to the caller's region have no effect until it is set again.
	if (region == NULL)
		fClipping.reset();
	else
		fClipping = std::make_shared<const BRegion>(*region);
}

void BView::StrokeLine(BPoint start, BPoint end, pattern p)
{
	Drawing d(*this, p);
	if (d.IsValid()) {
		if (d.Thin())
			raster::AddLine(d.Spans(), d.Point(start), d.Point(end));
		else
			raster::AddWideLine(d.Spans(), d.Point(start), d.Point(end), d.State());
		d.Paint();
	}
	// Joining two point rectangles gives a valid box whichever way the line runs: (10, 5) to (2,
	// 8) logs as (2, 5, 10, 8). The call is logged even when the clip left nothing to draw.
	LogDraw(kOpStrokeLine, BRect(start, start) | BRect(end, end));
}

void BView::StrokeRect(BRect rect, pattern p)
{
	Drawing d(*this, p);
	if (d.IsValid()) {
		raster::AddRectOutline(d.Spans(), d.Rect(rect), d.State());
		d.Paint();
	}
	LogDraw(kOpStrokeRect, rect);
}

void BView::FillRect(BRect rect, pattern p)
{
	Drawing d(*this, p);
	IntRect r;
	// The origin is added before flooring, so fractions combine: left 0.5 in a view at 0.5 starts
	// at pixel 1. Both edges are included, so 0 .. 9 fills ten pixels. The block goes straight to
	// the painter without the span list.
	if (d.IsValid() && Floored(rect.OffsetByCopy(CanvasOrigin()), r))
		d.Painter().FillBlock(r.left, r.top, r.right, r.bottom);
	LogDraw(kOpFillRect, rect);
}

void BView::StrokeRoundRect(BRect rect, float xRadius, float yRadius, pattern p)
{
	Drawing d(*this, p);
	if (d.IsValid()) {
		// The flag before the state chooses between outline (false) and filled shape (true), as it
		// does for ellipses and arcs below.
		raster::AddRoundRect(d.Spans(), d.Rect(rect), xRadius, yRadius, false, d.State());
		d.Paint();
	}
	LogDraw(kOpStrokeRoundRect, rect);
}

void BView::FillRoundRect(BRect rect, float xRadius, float yRadius, pattern p)
{
	Drawing d(*this, p);
	if (d.IsValid()) {
		raster::AddRoundRect(d.Spans(), d.Rect(rect), xRadius, yRadius, true, d.State());
		d.Paint();
	}
	LogDraw(kOpFillRoundRect, rect);
}

void BView::StrokeEllipse(BRect rect, pattern p)
{
	Drawing d(*this, p);
	if (d.IsValid()) {
		raster::AddEllipse(d.Spans(), d.Rect(rect), false, d.State());
		d.Paint();
	}
	LogDraw(kOpStrokeEllipse, rect);
}

void BView::FillEllipse(BRect rect, pattern p)
{
	Drawing d(*this, p);
	if (d.IsValid()) {
		raster::AddEllipse(d.Spans(), d.Rect(rect), true, d.State());
		d.Paint();
	}
	LogDraw(kOpFillEllipse, rect);
}

void BView::StrokeEllipse(BPoint center, float xRadius, float yRadius, pattern p)
{
	// A centre of (50, 40) with radii 10 and 5 becomes (40, 35, 60, 45). Going through the
	// rectangle version also makes the log entry, so none is added here.
	StrokeEllipse(
		BRect(center.x - xRadius, center.y - yRadius, center.x + xRadius, center.y + yRadius), p);
}

void BView::FillEllipse(BPoint center, float xRadius, float yRadius, pattern p)
{
	FillEllipse(
		BRect(center.x - xRadius, center.y - yRadius, center.x + xRadius, center.y + yRadius), p);
}

void BView::StrokeArc(BRect rect, float startAngle, float arcAngle, pattern p)
{
	Drawing d(*this, p);
	if (d.IsValid()) {
		raster::AddArc(d.Spans(), d.Rect(rect), startAngle, arcAngle, false, d.State());
		d.Paint();
	}
	LogDraw(kOpStrokeArc, rect);
}

void BView::FillArc(BRect rect, float startAngle, float arcAngle, pattern p)
{
	Drawing d(*this, p);
	if (d.IsValid()) {
		raster::AddArc(d.Spans(), d.Rect(rect), startAngle, arcAngle, true, d.State());
		d.Paint();
	}
	LogDraw(kOpFillArc, rect);
}

void BView::StrokePolygon(const BPoint *points, int32_t numPoints, bool isClosed, pattern p)
{
	Drawing d(*this, p);
	if (d.IsValid() && points != NULL && numPoints > 0) {
		const std::vector<FloatPoint> pts = d.Points(points, numPoints);
		raster::AddPolyline(d.Spans(), pts.data(), pts.size(), isClosed, d.State());
		d.Paint();
	}
	LogDraw(kOpStrokePolygon, rect_around(points, numPoints));
}

void BView::FillPolygon(const BPoint *points, int32_t numPoints, pattern p)
{
	Drawing d(*this, p);
	if (d.IsValid() && points != NULL && numPoints > 0) {
		const std::vector<FloatPoint> pts = d.Points(points, numPoints);
		// Unlike the outline, a fill is given no state, so pen size, caps and joins don't affect
		// its shape.
		raster::AddPolygonFill(d.Spans(), pts.data(), pts.size());
		d.Paint();
	}
	LogDraw(kOpFillPolygon, rect_around(points, numPoints));
}

void BView::DrawBitmap(const BBitmap *bitmap, BRect srcRect, BRect dstRect)
{
	Drawing d(*this, B_SOLID_HIGH);
	if (d.IsValid() && bitmap != NULL && bitmap->IsValid()) {
		// The source stays in the bitmap's own coordinates; only the destination is shifted by the
		// view's origin.
		const FloatRect src = {srcRect.left, srcRect.top, srcRect.right, srcRect.bottom};
		d.Painter().DrawCanvas(bitmap->CanvasOf(), src, d.Rect(dstRect));
	}
	LogDraw(kOpDrawBitmap, dstRect);
}

void BView::DrawBitmap(const BBitmap *bitmap, BPoint where)
{
	// Tested before CanvasOf is used for the size. The call is still logged, as a single point.
	if (bitmap == NULL || !bitmap->IsValid()) {
		LogDraw(kOpDrawBitmap, BRect(where, where));
		return;
	}
	const Canvas &bits = bitmap->CanvasOf();
	// Inclusive edges again: a bitmap 32 wide spans 0 .. 31. The destination is the same rectangle
	// moved, so the pixels are drawn at their own size.
	const BRect src(0, 0, (float)bits.width - 1, (float)bits.height - 1);
	DrawBitmap(bitmap, src, src.OffsetByCopy(where));
}

void BView::DrawBitmap(const BBitmap *bitmap)
{
	DrawBitmap(bitmap, B_ORIGIN);
}

// Glyphs sit on the baseline at `where`, origins rounded to whole pixels; the pen moves by the
// fonts' linear advances, as StringWidth counts them.
void BView::DrawString(const char *string, BPoint where, escapement_delta *delta)
{
	// strlen must not be given NULL, so a NULL string gets length 0, which draws nothing but is
	// still logged.
	DrawString(string, string != NULL ? (int32_t)strlen(string) : 0, where, delta);
}

void BView::DrawString(const char *string, int32_t length, BPoint where, escapement_delta *delta)
{
	(void)delta;
	Drawing d(*this, B_SOLID_HIGH);
	if (d.IsValid() && string != NULL && length > 0) {
		const BFont &font = fFont != nullptr ? *fFont : *be_plain_font;
		const FloatPoint origin = d.Point(where);
		raster::Painter &painter = d.Painter();
		fonts::ForEachGlyph(font, string, length, IsFontAliasingForced(),
			[&](const fonts::Glyph &g, float x) {
				// The sum of origin and pen position is rounded, not each advance, so rounding
				// errors don't build up along the string. An origin of 10.3 plus 4.4 gives 14.7,
				// hence pixel 15, to which the glyph's left offset is added.
				const int32_t gx = (int32_t)floor(origin.x + x + 0.5) + g.left;
				// Rows grow downwards, so the glyph's top offset is subtracted: a baseline at 20
				// with top 9 puts the first row at 11.
				const int32_t gy = (int32_t)floor(origin.y + 0.5) - g.top;
				painter.BlendCoverage(g.coverage, g.pitch, g.width, g.rows, gx, gy);
			});
	}
	// Just the starting point is logged, not the area the text covers.
	LogDraw(kOpDrawString, BRect(where, where));
}

}  // namespace yolkit
