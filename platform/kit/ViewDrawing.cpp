// BView's drawing calls and the drawing state that needs the font and region types.
//
// Placeholders until the rasterizer lands: each call only notes itself in the screen log (keep
// the LogDraw calls: tests count what reached a window's backing store).

#include "platform/kit/View.h"

namespace yolkit {

namespace {

BRect rect_around(const BPoint *points, int32_t count)
{
	if (points == NULL || count <= 0)
		return BRect();
	BRect r(points[0], points[0]);
	for (int32_t i = 1; i < count; i++)
		r = r | BRect(points[i], points[i]);
	return r;
}

}  // namespace

void BView::SetFont(const BFont *font, uint32_t mask)
{
	(void)font;
	(void)mask;
}

void BView::GetFont(BFont *font) const
{
	(void)font;
}

void BView::ConstrainClippingRegion(BRegion *region)
{
	if (region == NULL)
		fClipping.reset();
}

void BView::StrokeLine(BPoint start, BPoint end, pattern p)
{
	(void)p;
	LogDraw(kOpStrokeLine, BRect(start, start) | BRect(end, end));
}

void BView::StrokeRect(BRect rect, pattern p)
{
	(void)p;
	LogDraw(kOpStrokeRect, rect);
}

void BView::FillRect(BRect rect, pattern p)
{
	(void)p;
	LogDraw(kOpFillRect, rect);
}

void BView::StrokeRoundRect(BRect rect, float xRadius, float yRadius, pattern p)
{
	(void)xRadius;
	(void)yRadius;
	(void)p;
	LogDraw(kOpStrokeRoundRect, rect);
}

void BView::FillRoundRect(BRect rect, float xRadius, float yRadius, pattern p)
{
	(void)xRadius;
	(void)yRadius;
	(void)p;
	LogDraw(kOpFillRoundRect, rect);
}

void BView::StrokeEllipse(BRect rect, pattern p)
{
	(void)p;
	LogDraw(kOpStrokeEllipse, rect);
}

void BView::FillEllipse(BRect rect, pattern p)
{
	(void)p;
	LogDraw(kOpFillEllipse, rect);
}

void BView::StrokeEllipse(BPoint center, float xRadius, float yRadius, pattern p)
{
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
	(void)startAngle;
	(void)arcAngle;
	(void)p;
	LogDraw(kOpStrokeArc, rect);
}

void BView::FillArc(BRect rect, float startAngle, float arcAngle, pattern p)
{
	(void)startAngle;
	(void)arcAngle;
	(void)p;
	LogDraw(kOpFillArc, rect);
}

void BView::StrokePolygon(const BPoint *points, int32_t numPoints, bool isClosed, pattern p)
{
	(void)isClosed;
	(void)p;
	LogDraw(kOpStrokePolygon, rect_around(points, numPoints));
}

void BView::FillPolygon(const BPoint *points, int32_t numPoints, pattern p)
{
	(void)p;
	LogDraw(kOpFillPolygon, rect_around(points, numPoints));
}

void BView::DrawBitmap(const BBitmap *bitmap, BRect srcRect, BRect dstRect)
{
	(void)bitmap;
	(void)srcRect;
	LogDraw(kOpDrawBitmap, dstRect);
}

void BView::DrawBitmap(const BBitmap *bitmap, BPoint where)
{
	(void)bitmap;
	LogDraw(kOpDrawBitmap, BRect(where, where));
}

void BView::DrawBitmap(const BBitmap *bitmap)
{
	DrawBitmap(bitmap, B_ORIGIN);
}

void BView::DrawString(const char *string, BPoint where, escapement_delta *delta)
{
	(void)string;
	(void)delta;
	LogDraw(kOpDrawString, BRect(where, where));
}

void BView::DrawString(const char *string, int32_t length, BPoint where, escapement_delta *delta)
{
	(void)length;
	DrawString(string, where, delta);
}

}  // namespace yolkit
