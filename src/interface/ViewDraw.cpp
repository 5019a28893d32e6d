// YView: the drawing primitives. Each converts its geometry to window pixels, draws into the
// window's pixmap with the view's context and hands the window the area it changed, which the
// window copies to the screen at once or at the end of its update.

#include <yolxx/interface/View.h>

#include <new>

#include <yolxx/graphics/GraphicsContext.h>
#include <yolxx/graphics/GraphicsDrawable.h>
#include <yolxx/graphics/GraphicsEngine.h>
#include <yolxx/graphics/Polygon.h>
#include <yolxx/interface/Bitmap.h>
#include <yolxx/interface/Window.h>

#include "interface/PixelMath.h"

namespace {

// The frame of a point set, in the coordinates of the points.
YRect
FrameOf(const YPoint *pts, int32 count)
{
	// The first point starts the frame and is read without a test, so count must be at least 1;
	// the callers check that. Points (20, 5) and (4, 9) give the frame (4, 5, 20, 9).
	YRect frame(pts[0].x, pts[0].y, pts[0].x, pts[0].y);
	for (int32 i = 1; i < count; i++) {
		frame.left = pts[i].x < frame.left ? pts[i].x : frame.left;
		frame.top = pts[i].y < frame.top ? pts[i].y : frame.top;
		frame.right = pts[i].x > frame.right ? pts[i].x : frame.right;
		frame.bottom = pts[i].y > frame.bottom ? pts[i].y : frame.bottom;
	}
	return frame;
}

}	// namespace

// ---- the common path

YWindow *
YView::DrawingWindow() const
{
	// NULL tells a primitive that there is nothing to draw on: the view is hidden, has no visible
	// rectangle or has no window. The callers test for it before they touch the pixmap.
	if (IsHidden() || fVisibleRegion.CountRects() == 0)
		return NULL;
	return Window();
}

// Loads the colours into the context just before drawing. HighColor and LowColor may come from the
// view colour, which may come from a parent, so resolving them here picks up a change made
// anywhere up the tree since the last call.
void
YView::PrepareContext(y_pattern pattern)
{
	fContext->SetHighColor(HighColor());
	fContext->SetLowColor(LowColor());
	fContext->SetPattern(pattern);
}

float
YView::HalfPen() const
{
	// A stroke reaches half its width to each side of its path, so the changed area is the
	// geometry grown by this much. A pen of 3 gives 1.5; NaN gives 0, so that it can't spoil the
	// update rectangle.
	return isnan(fPenSize) ? 0 : fPenSize * 0.5f;
}

bool
YView::PixelRect(YRect rect, int32 *x, int32 *y, uint32 *w, uint32 *h) const
{
	return yol_pixel_rect(ConvertToWindow(rect), x, y, w, h);
}

int32 *
YView::PixelPoints(const YPoint *pts, int32 count) const
{
	// Two integers for each point, x before y. The cast makes the product a size_t, so a large
	// count does not overflow int32. The caller owns the array and frees it with delete[].
	int32 *pixels = new (std::nothrow) int32[(size_t)count * 2];
	if (pixels == NULL)
		return NULL;
	for (int32 i = 0; i < count; i++) {
		YPoint p = ConvertToWindow(pts[i]);
		// One coordinate that can't become a pixel refuses the whole shape: the array is freed
		// here and the caller sees the same NULL as after a failed allocation.
		if (!yol_pixel_floor(p.x, &pixels[2 * i]) || !yol_pixel_floor(p.y, &pixels[2 * i + 1])) {
			delete[] pixels;
			return NULL;
		}
	}
	return pixels;
}

// ---- points and lines

void
YView::StrokePoint(YPoint pt, y_pattern pattern)
{
	YWindow *window = DrawingWindow();
	YPoint at = ConvertToWindow(pt);
	int32 x, y;
	if (window == NULL || !yol_pixel_floor(at.x, &x) || !yol_pixel_floor(at.y, &y))
		return;
	PrepareContext(pattern);
	y_status_t status = YGraphicsEngine::GetPixmap(window)->StrokePoint(fContext, x, y);
	// The pen moves even if the engine reports an error, but not when the call returned early
	// above. It is kept in view coordinates, not in window pixels.
	fPenLocation = pt;
	// A negative inset grows the rectangle. A point at (10, 10) with a pen of 3 reports (8.5, 8.5,
	// 11.5, 11.5). Nothing is reported after a failed draw, since the window would copy an
	// unchanged area.
	if (status == Y_OK)
		window->_Update_(YRect(at.x, at.y, at.x, at.y).InsetByCopy(-HalfPen(), -HalfPen()), false);
}

void
YView::StrokePoints(const YPoint *pts, int32 count, const uint8 *alpha, y_pattern pattern)
{
	YWindow *window = DrawingWindow();
	if (window == NULL || pts == NULL || count <= 0)
		return;
	// After this allocation each path must reach the delete[] below; PixelPoints has already
	// cleaned up when it returns NULL.
	int32 *pixels = PixelPoints(pts, count);
	if (pixels == NULL)
		return;
	PrepareContext(pattern);
	YGraphicsDrawable *pixmap = YGraphicsEngine::GetPixmap(window);
	y_status_t status = alpha != NULL
		? pixmap->StrokePoints_Alphas(fContext, pixels, alpha, count)
		: pixmap->StrokePoints(fContext, pixels, count);
	delete[] pixels;
	// The pen ends on the last point given, whatever the order or the extent of the others.
	fPenLocation = pts[count - 1];
	if (status == Y_OK) {
		YRect frame = ConvertToWindow(FrameOf(pts, count));
		window->_Update_(frame.InsetByCopy(-HalfPen(), -HalfPen()), false);
	}
}

void
YView::StrokeLine(YPoint start, YPoint end, y_pattern pattern)
{
	YWindow *window = DrawingWindow();
	YPoint a = ConvertToWindow(start), b = ConvertToWindow(end);
	int32 x0, y0, x1, y1;
	if (window == NULL || !yol_pixel_floor(a.x, &x0) || !yol_pixel_floor(a.y, &y0)
		|| !yol_pixel_floor(b.x, &x1) || !yol_pixel_floor(b.y, &y1))
		return;
	PrepareContext(pattern);
	y_status_t status = YGraphicsEngine::GetPixmap(window)->StrokeLine(fContext, x0, y0, x1, y1);
	fPenLocation = end;
	if (status == Y_OK) {
		// The ends may come in either order, and FrameOf sorts them, so a line drawn from right to
		// left still gives left <= right.
		YPoint ends[2] = {a, b};
		window->_Update_(FrameOf(ends, 2).InsetByCopy(-HalfPen(), -HalfPen()), false);
	}
}

void
YView::StrokeLine(YPoint end, y_pattern pattern)
{
	// Starts where the last stroke left the pen. The other overload then moves the pen to the new
	// end, so a chain of these calls draws a connected path.
	StrokeLine(fPenLocation, end, pattern);
}

// ---- polygons

void
YView::DrawPolygon(const YPolygon *poly, bool closed, bool fill, y_pattern pattern)
{
	YWindow *window = DrawingWindow();
	// An empty polygon stops here, because PixelPoints and the frame need at least one point.
	if (window == NULL || poly == NULL || poly->CountPoints() < 1)
		return;
	int32 count = poly->CountPoints();
	int32 *pixels = PixelPoints(poly->Points(), count);
	if (pixels == NULL)
		return;
	PrepareContext(pattern);
	YGraphicsDrawable *pixmap = YGraphicsEngine::GetPixmap(window);
	// The closed flag matters for a stroke only; the fill call does not take it. Neither branch
	// moves the pen.
	y_status_t status = fill ? pixmap->FillPolygon(fContext, pixels, count)
		: pixmap->StrokePolygon(fContext, pixels, count, closed);
	delete[] pixels;
	if (status == Y_OK) {
		YRect frame = ConvertToWindow(poly->Frame());
		window->_Update_(frame.InsetByCopy(-HalfPen(), -HalfPen()), false);
	}
}

void
YView::StrokePolygon(const YPolygon *poly, bool closed, y_pattern pattern)
{
	DrawPolygon(poly, closed, false, pattern);
}

void
YView::FillPolygon(const YPolygon *poly, y_pattern pattern)
{
	DrawPolygon(poly, true, true, pattern);
}

void
YView::StrokePolygon(const YPoint *pts, int32 count, bool closed, y_pattern pattern)
{
	if (pts == NULL || count <= 0)
		return;
	// The temporary polygon supplies the point count and the frame that DrawPolygon needs. It
	// lives on the stack until the drawing is done, so nothing has to be freed.
	YPolygon poly(pts, count);
	DrawPolygon(&poly, closed, false, pattern);
}

void
YView::FillPolygon(const YPoint *pts, int32 count, y_pattern pattern)
{
	if (pts == NULL || count <= 0)
		return;
	YPolygon poly(pts, count);
	DrawPolygon(&poly, true, true, pattern);
}

void
YView::StrokeTriangle(YPoint p1, YPoint p2, YPoint p3, y_pattern pattern)
{
	YPoint pts[3] = {p1, p2, p3};
	StrokePolygon(pts, 3, true, pattern);
}

void
YView::FillTriangle(YPoint p1, YPoint p2, YPoint p3, y_pattern pattern)
{
	YPoint pts[3] = {p1, p2, p3};
	FillPolygon(pts, 3, pattern);
}

// ---- rectangles

void
YView::DrawRect(YRect r, bool fill, y_pattern pattern)
{
	YWindow *window = DrawingWindow();
	int32 x, y;
	uint32 w, h;
	// Besides checking, this condition fills x, y, w and h. They hold usable values only once
	// PixelRect has returned true, which is why it comes last.
	if (window == NULL || !r.IsValid() || !PixelRect(r, &x, &y, &w, &h))
		return;
	// The area is grown by half the pen for fills as well as strokes, so for a fill it can be
	// larger than the rectangle painted.
	YRect update = ConvertToWindow(r).InsetByCopy(-HalfPen(), -HalfPen());
	PrepareContext(pattern);
	YGraphicsDrawable *pixmap = YGraphicsEngine::GetPixmap(window);
	y_status_t status = fill ? pixmap->FillRect(fContext, x, y, w, h)
		: pixmap->StrokeRect(fContext, x, y, w, h);
	if (status == Y_OK)
		window->_Update_(update, false);
}

void
YView::StrokeRect(YRect r, y_pattern pattern)
{
	DrawRect(r, false, pattern);
}

void
YView::FillRect(YRect r, y_pattern pattern)
{
	DrawRect(r, true, pattern);
}

void
YView::DrawRects(const YRect *rects, int32 count, bool fill, y_pattern pattern)
{
	YWindow *window = DrawingWindow();
	if (window == NULL || rects == NULL || count <= 0)
		return;
	// Four integers for each rectangle: x, y, width, height. There is room for all of them, though
	// only the first "valid" groups are handed to the engine.
	int32 *quads = new (std::nothrow) int32[(size_t)count * 4];
	if (quads == NULL)
		return;
	int32 valid = 0;
	YRect update;
	for (int32 i = 0; i < count; i++) {
		// The slot follows the number kept, not the loop index, so the array stays packed. If the
		// second of three rectangles is refused, the third lands in slot 1 and valid ends at 2. A
		// refused rectangle may have written to its slot, which the next good one overwrites.
		int32 *q = quads + 4 * valid;
		uint32 w, h;
		if (!rects[i].IsValid() || !PixelRect(rects[i], &q[0], &q[1], &w, &h))
			continue;
		// The engine reads the extents back as uint32.
		q[2] = (int32)w;
		q[3] = (int32)h;
		// The first rectangle kept starts the union, so the initial value of update never widens
		// it. The union is built in view coordinates and converted once at the end.
		update = valid == 0 ? rects[i] : update | rects[i];
		valid++;
	}
	// Starting from an error means that when every rectangle was refused, no update is sent from
	// an update rectangle that was never set.
	y_status_t status = Y_ERROR;
	if (valid > 0) {
		PrepareContext(pattern);
		YGraphicsDrawable *pixmap = YGraphicsEngine::GetPixmap(window);
		status = fill ? pixmap->FillRects(fContext, quads, valid)
			: pixmap->StrokeRects(fContext, quads, valid);
	}
	delete[] quads;
	if (status == Y_OK)
		window->_Update_(ConvertToWindow(update).InsetByCopy(-HalfPen(), -HalfPen()), false);
}

void
YView::StrokeRects(const YRect *rects, int32 count, y_pattern pattern)
{
	DrawRects(rects, count, false, pattern);
}

void
YView::FillRects(const YRect *rects, int32 count, y_pattern pattern)
{
	DrawRects(rects, count, true, pattern);
}

void
YView::FillRegion(const YRegion *region, y_pattern pattern)
{
	YWindow *window = DrawingWindow();
	if (window == NULL || region == NULL || region->CountRects() == 0)
		return;
	// The converted copy serves twice: the engine fills it, and its frame bounds the area handed
	// to the window.
	YRegion converted = ConvertToWindow(*region);
	PrepareContext(pattern);
	if (YGraphicsEngine::GetPixmap(window)->FillRegion(fContext, converted) == Y_OK)
		window->_Update_(converted.Frame().InsetByCopy(-HalfPen(), -HalfPen()), false);
}

void
YView::DrawRoundRect(YRect r, float xRadius, float yRadius, bool fill, y_pattern pattern)
{
	YWindow *window = DrawingWindow();
	if (window == NULL || !r.IsValid() || isnan(xRadius) || isnan(yRadius) || xRadius < 0
		|| yRadius < 0)
		return;
	// Without extent or without any rounding the plain rectangle does the job, and DrawRect makes
	// its own checks and conversion. Both radii must be 0 for that: radii of 0 and 5 go on to the
	// round call.
	if (r.Width() == 0 || r.Height() == 0 || (xRadius == 0 && yRadius == 0)) {
		DrawRect(r, fill, pattern);
		return;
	}
	int32 x, y;
	uint32 w, h;
	if (!PixelRect(r, &x, &y, &w, &h))
		return;
	// Radii are lengths, not positions, so they are rounded on their own and not moved by the
	// view's origin.
	uint32 xr = yol_pixel_round(xRadius), yr = yol_pixel_round(yRadius);
	YRect update = ConvertToWindow(r).InsetByCopy(-HalfPen(), -HalfPen());
	PrepareContext(pattern);
	YGraphicsDrawable *pixmap = YGraphicsEngine::GetPixmap(window);
	y_status_t status = fill ? pixmap->FillRoundRect(fContext, x, y, w, h, xr, yr)
		: pixmap->StrokeRoundRect(fContext, x, y, w, h, xr, yr);
	if (status == Y_OK)
		window->_Update_(update, false);
}

void
YView::StrokeRoundRect(YRect r, float xRadius, float yRadius, y_pattern pattern)
{
	DrawRoundRect(r, xRadius, yRadius, false, pattern);
}

void
YView::FillRoundRect(YRect r, float xRadius, float yRadius, y_pattern pattern)
{
	DrawRoundRect(r, xRadius, yRadius, true, pattern);
}

// ---- arcs and ellipses

void
YView::DrawArc(YRect r, float startAngle, float arcAngle, bool fill, y_pattern pattern)
{
	YWindow *window = DrawingWindow();
	int32 x, y;
	uint32 w, h;
	if (window == NULL || !r.IsValid() || isnan(startAngle) || isnan(arcAngle)
		|| !PixelRect(r, &x, &y, &w, &h))
		return;
	YRect update = ConvertToWindow(r).InsetByCopy(-HalfPen(), -HalfPen());
	PrepareContext(pattern);
	YGraphicsDrawable *pixmap = YGraphicsEngine::GetPixmap(window);
	// Callers give a start and a sweep, while the engine takes a start and an end. A start of 300
	// with a sweep of 120 passes 420; the sum is not wrapped at 360.
	float endAngle = startAngle + arcAngle;
	y_status_t status = fill ? pixmap->FillArc(fContext, x, y, w, h, startAngle, endAngle)
		: pixmap->StrokeArc(fContext, x, y, w, h, startAngle, endAngle);
	if (status == Y_OK)
		window->_Update_(update, false);
}

namespace {

// Turns a centre and radii into the rectangle DrawArc works on: centre (50, 40) with radii 20 and
// 10 gives (30, 30, 70, 50).
YRect
AroundCentre(YPoint centre, float xRadius, float yRadius)
{
	return YRect(centre.x - xRadius, centre.y - yRadius, centre.x + xRadius, centre.y + yRadius);
}

}	// namespace

void
YView::StrokeArc(YRect r, float startAngle, float arcAngle, y_pattern pattern)
{
	DrawArc(r, startAngle, arcAngle, false, pattern);
}

void
YView::FillArc(YRect r, float startAngle, float arcAngle, y_pattern pattern)
{
	DrawArc(r, startAngle, arcAngle, true, pattern);
}

void
YView::StrokeArc(YPoint centre, float xRadius, float yRadius, float startAngle, float arcAngle,
	y_pattern pattern)
{
	// Zero and negative radii draw nothing. NaN fails the comparison too, so it never reaches the
	// rectangle.
	if (xRadius > 0 && yRadius > 0)
		DrawArc(AroundCentre(centre, xRadius, yRadius), startAngle, arcAngle, false, pattern);
}

void
YView::FillArc(YPoint centre, float xRadius, float yRadius, float startAngle, float arcAngle,
	y_pattern pattern)
{
	if (xRadius > 0 && yRadius > 0)
		DrawArc(AroundCentre(centre, xRadius, yRadius), startAngle, arcAngle, true, pattern);
}

void
YView::StrokeEllipse(YRect r, y_pattern pattern)
{
	// A whole ellipse is an arc that sweeps 360 degrees, so it shares the checks and the update
	// area of DrawArc.
	DrawArc(r, 0, 360, false, pattern);
}

void
YView::FillEllipse(YRect r, y_pattern pattern)
{
	DrawArc(r, 0, 360, true, pattern);
}

void
YView::StrokeEllipse(YPoint centre, float xRadius, float yRadius, y_pattern pattern)
{
	StrokeArc(centre, xRadius, yRadius, 0, 360, pattern);
}

void
YView::FillEllipse(YPoint centre, float xRadius, float yRadius, y_pattern pattern)
{
	FillArc(centre, xRadius, yRadius, 0, 360, pattern);
}

// ---- bitmaps

void
YView::DrawBitmap(const YBitmap *bitmap, YRect src, YRect dst)
{
	YWindow *window = DrawingWindow();
	if (window == NULL || bitmap == NULL || bitmap->fPixmap == NULL || !src.IsValid()
		|| !src.Intersect(bitmap->Bounds()) || !dst.IsValid())
		return;
	int32 sx, sy, dx, dy;
	uint32 sw, sh, dw, dh;
	// The source stays in the bitmap's coordinates.
	if (!yol_pixel_rect(src, &sx, &sy, &sw, &sh) || !PixelRect(dst, &dx, &dy, &dw, &dh))
		return;
	// Only the destination counts for the update, since the bitmap is read and not changed.
	YRect update = ConvertToWindow(dst).InsetByCopy(-HalfPen(), -HalfPen());
	// The high colour's alpha fades the whole bitmap, but in Y_OP_ALPHA mode only. With an alpha
	// of 128 that mode passes 128; the other modes pass 255.
	uint8 alpha = fDrawingMode == Y_OP_ALPHA ? HighColor().alpha : 255;
	// The context holds the view's clipping region in window coordinates.
	y_status_t status = bitmap->fPixmap->CopyTo(YGraphicsEngine::GetPixmap(window), sx, sy, sw,
		sh, dx, dy, dw, dh, alpha, fContext->Clipping());
	// Leaves the pen at the corner of the destination, even after a failed copy. The overload
	// without a position relies on restoring it afterwards.
	fPenLocation = dst.LeftTop();
	if (status == Y_OK)
		window->_Update_(update, false);
}

void
YView::DrawBitmap(const YBitmap *bitmap, YPoint where)
{
	if (bitmap == NULL)
		return;
	YRect bounds = bitmap->Bounds();
	// The destination is the bitmap's own bounds moved to the point, so source and destination
	// have the same size.
	DrawBitmap(bitmap, bounds, bounds.OffsetToCopy(where));
}

void
YView::DrawBitmap(const YBitmap *bitmap)
{
	// The pen is saved and put back because the call below writes it. Drawing twice in a row
	// therefore uses the same spot.
	YPoint pen = fPenLocation;
	DrawBitmap(bitmap, pen);
	fPenLocation = pen;
}
