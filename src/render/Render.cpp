#include <yolxx/render/Render.h>

#include <math.h>

#include <yolxx/render/ArcGenerator.h>
#include <yolxx/render/EllipseColumns.h>
#include <yolxx/render/LineGenerator.h>
#include <yolxx/support/Log.h>

// Float rectangles are clamped to this before they become integers; every frame lies well inside.
static const double kFloatClamp = 1099511627776.0;
static const double kCenterLimit = 1073741824.0;

// Lines are walked a row at a time, so one that reaches far above or below the frame is first cut
// to the frame's rows and this margin; within it a line is walked exactly as given.
static const double kRowMargin = 16384;

static int64
Min64(int64 a, int64 b)
{
	return a < b ? a : b;
}


static int64
Max64(int64 a, int64 b)
{
	return a > b ? a : b;
}


static int64
ClampedInteger(float value)
{
	const double v = value;
	if (!(v >= -kFloatClamp))
		return (int64)-kFloatClamp;
	if (v > kFloatClamp)
		return (int64)kFloatClamp;
	return (int64)v;
}


static bool
IsSolid(const y_pattern &pattern, uint8 row)
{
	for (int i = 0; i < 8; i++) {
		if (pattern.data[i] != row)
			return false;
	}
	return true;
}


// Cuts the segment to the rows top .. bottom (pixel rows, inclusive) and the margin around them;
// false when nothing of it lies there.
static bool
CutToRows(YPoint &a, YPoint &b, int64 top, int64 bottom)
{
	const double low = top - kRowMargin, high = bottom + 1 + kRowMargin;
	if (a.y >= low && a.y <= high && b.y >= low && b.y <= high)
		return true;
	// NaN ends are left to the line generator, which refuses them.
	if (!(a.y == a.y && b.y == b.y && a.x == a.x && b.x == b.x))
		return true;
	const double ay = a.y, by = b.y;
	if ((ay < low && by < low) || (ay > high && by > high))
		return false;
	const double ax = a.x, dx = (double)b.x - ax, dy = by - ay;
	YPoint *ends[2] = {&a, &b};
	for (YPoint *end : ends) {
		const double y = end->y < low ? low : (end->y > high ? high : end->y);
		if (y != end->y)
			*end = YPoint((float)(ax + (y - ay) / dy * dx), (float)y);
	}
	return true;
}


static y_rgb_color
Color(uint8 r, uint8 g, uint8 b, uint8 a)
{
	y_rgb_color color = {r, g, b, a};
	return color;
}


// The rectangle (cx - rx, cy - ry, cx + rx, cy + ry), worked out in double.
static YRect
CenteredRect(double cx, double cy, double rx, double ry)
{
	return YRect((float)(cx - rx), (float)(cy - ry), (float)(cx + rx), (float)(cy + ry));
}


// The pixel block (x, y, w, h) as a rectangle through the centres of its edge pixels.
static YRect
BlockRect(int32 x, int32 y, uint32 w, uint32 h)
{
	return YRect((float)(x + 0.5), (float)(y + 0.5), (float)((double)x + w - 0.5),
		(float)((double)y + h - 0.5));
}


static void
EllipseOf(const YRect &rect, YPoint &center, float &rx, float &ry)
{
	rx = (rect.right - rect.left) / 2;
	ry = (rect.bottom - rect.top) / 2;
	center = YPoint(rect.left + (rect.right - rect.left) / 2,
		rect.top + (rect.bottom - rect.top) / 2);
}


YRender::YRender()
	:
	fDrawingMode(Y_OP_COPY),
	fHighColor(Color(0, 0, 0, 255)),
	fLowColor(Color(255, 255, 255, 255)),
	fPenSize(0),
	fSquarePointStyle(false)
{
}


YRender::~YRender()
{
}


void
YRender::SetHighColor(uint8 r, uint8 g, uint8 b, uint8 a)
{
	fHighColor = Color(r, g, b, a);
}


void
YRender::SetLowColor(uint8 r, uint8 g, uint8 b, uint8 a)
{
	fLowColor = Color(r, g, b, a);
}


// The frame as inclusive int64 edges, cut to what int32 coordinates reach; false when empty.
bool
YRender::Frame(Edges &frame) const
{
	int32 x = 0, y = 0;
	uint32 w = 0, h = 0;
	GetFrame(&x, &y, &w, &h);
	if (w == 0 || h == 0)
		return false;
	frame.left = x;
	frame.top = y;
	frame.right = Min64((int64)x + w - 1, INT32_MAX);
	frame.bottom = Min64((int64)y + h - 1, INT32_MAX);
	return true;
}


bool
YRender::PenRefused(const char *operation) const
{
	if (!(fPenSize > 1))
		return false;
	YOL_WARNING("[RENDER]: %s --- not support large pen yet.", operation);
	return true;
}


void
YRender::PutRect(int32 x, int32 y, uint32 w, uint32 h, y_rgb_color color)
{
	if (w == 0 || h == 0)
		return;
	Edges frame;
	if (!Frame(frame))
		return;
	const int64 right = Min64((int64)x + w - 1, frame.right);
	const int64 bottom = Min64((int64)y + h - 1, frame.bottom);
	for (int64 row = Max64(y, frame.top); row <= bottom; row++) {
		for (int64 column = Max64(x, frame.left); column <= right; column++)
			PutPixel((int32)column, (int32)row, color);
	}
}


void
YRender::drawPixel(int32 x, int32 y, y_pattern pattern)
{
	if (InitCheck() != Y_OK)
		return;
	Edges frame;
	if (!Frame(frame) || x < frame.left || x > frame.right || y < frame.top || y > frame.bottom)
		return;
	PlotPixel(x, y, pattern);
}


// One pixel of the frame through the pattern and the drawing mode.
void
YRender::PlotPixel(int32 x, int32 y, const y_pattern &pattern)
{
	const y_rgb_color s = pattern.IsHigh(x, y) ? fHighColor : fLowColor;
	if (fDrawingMode == Y_OP_COPY) {
		// Alpha included, as PutRect stores it, so that a shape's pixels agree however they
		// were reached.
		PutPixel(x, y, s);
		return;
	}

	y_rgb_color d = Color(0, 0, 0, 255);
	GetPixel(x, y, d);
	const bool skipped = s == Y_TRANSPARENT_COLOR || s == fLowColor;
	y_rgb_color out = d;
	switch (fDrawingMode) {
		case Y_OP_XOR:
			out.red = d.red ^ s.red;
			out.green = d.green ^ s.green;
			out.blue = d.blue ^ s.blue;
			break;
		case Y_OP_OVER:
			if (skipped)
				return;
			out = Color(s.red, s.green, s.blue, d.alpha);
			break;
		case Y_OP_ERASE:
			if (skipped)
				return;
			out = Color(fLowColor.red, fLowColor.green, fLowColor.blue, d.alpha);
			break;
		case Y_OP_INVERT:
			if (skipped)
				return;
			out = Color(~d.red, ~d.green, ~d.blue, d.alpha);
			break;
		case Y_OP_ADD:
			if (skipped)
				return;
			out = Color(d.red + s.red, d.green + s.green, d.blue + s.blue, d.alpha);
			break;
		case Y_OP_SUBTRACT:
			if (skipped)
				return;
			out = Color(d.red - s.red, d.green - s.green, d.blue - s.blue, d.alpha);
			break;
		case Y_OP_BLEND:
			if (skipped)
				return;
			out = Color((d.red + s.red) / 2, (d.green + s.green) / 2, (d.blue + s.blue) / 2,
				d.alpha);
			break;
		case Y_OP_MIN:
			if (skipped)
				return;
			out = Color(d.red < s.red ? d.red : s.red, d.green < s.green ? d.green : s.green,
				d.blue < s.blue ? d.blue : s.blue, d.alpha);
			break;
		case Y_OP_MAX:
			if (skipped)
				return;
			out = Color(d.red > s.red ? d.red : s.red, d.green > s.green ? d.green : s.green,
				d.blue > s.blue ? d.blue : s.blue, d.alpha);
			break;
		case Y_OP_SELECT: {
			if (skipped)
				return;
			const y_rgb_color &h = fHighColor, &l = fLowColor;
			if (d.red == h.red && d.green == h.green && d.blue == h.blue)
				out = Color(l.red, l.green, l.blue, d.alpha);
			else if (d.red == l.red && d.green == l.green && d.blue == l.blue)
				out = Color(h.red, h.green, h.blue, d.alpha);
			else
				return;
			break;
		}
		case Y_OP_ALPHA:
			if (s.alpha == 0)
				return;
			out.mix(s);
			break;
		default:
			out = Color(s.red, s.green, s.blue, d.alpha);
			break;
	}
	PutPixel(x, y, out);
}


void
YRender::FillRect(int32 x, int32 y, uint32 w, uint32 h, y_pattern pattern)
{
	Edges frame;
	if (InitCheck() != Y_OK || w == 0 || h == 0 || !Frame(frame))
		return;
	FillBlock(frame, x, y, (int64)x + w - 1, (int64)y + h - 1, pattern);
}


void
YRender::FillRect(YRect rect, y_pattern pattern)
{
	if (InitCheck() != Y_OK)
		return;
	rect.Floor();
	Edges frame;
	if (!rect.IsValid() || !Frame(frame))
		return;
	FillBlock(frame, ClampedInteger(rect.left), ClampedInteger(rect.top),
		ClampedInteger(rect.right), ClampedInteger(rect.bottom), pattern);
}


// The block of inclusive edges, cut to the frame. Solid rows in Y_OP_COPY go to PutRect, the
// store's fast path; everything else pixel by pixel.
void
YRender::FillBlock(const Edges &frame, int64 left, int64 top, int64 right, int64 bottom,
	const y_pattern &pattern)
{
	left = Max64(left, frame.left);
	top = Max64(top, frame.top);
	right = Min64(right, frame.right);
	bottom = Min64(bottom, frame.bottom);
	if (left > right || top > bottom)
		return;

	const uint32 w = (uint32)(right - left + 1);
	if (fDrawingMode == Y_OP_COPY) {
		const bool high = IsSolid(pattern, 0xFF);
		if (high || IsSolid(pattern, 0x00)) {
			PutRect((int32)left, (int32)top, w, (uint32)(bottom - top + 1),
				high ? fHighColor : fLowColor);
			return;
		}
	}
	for (int64 row = top; row <= bottom; row++) {
		const uint8 bits = pattern.data[row & 7];
		if (fDrawingMode == Y_OP_COPY && (bits == 0xFF || bits == 0x00)) {
			PutRect((int32)left, (int32)row, w, 1, bits != 0 ? fHighColor : fLowColor);
			continue;
		}
		for (int64 column = left; column <= right; column++)
			PlotPixel((int32)column, (int32)row, pattern);
	}
}


void
YRender::StrokePoint(int32 x, int32 y, y_pattern pattern)
{
	if (InitCheck() != Y_OK)
		return;
	if (!(fPenSize > 1)) {
		drawPixel(x, y, pattern);
		return;
	}
	const double left = x + 0.5 - fPenSize / 2.0, top = y + 0.5 - fPenSize / 2.0;
	YRect r((float)left, (float)top, (float)(left + fPenSize), (float)(top + fPenSize));
	if (fSquarePointStyle)
		FillRect(r, pattern);
	else
		FillEllipse(r, true, pattern);
}


void
YRender::StrokePoint(YPoint point, y_pattern pattern)
{
	if (InitCheck() != Y_OK)
		return;
	if (!(fPenSize > 1)) {
		point.Floor();
		if (point.x >= -2147483648.0f && point.x < 2147483648.0f && point.y >= -2147483648.0f
				&& point.y < 2147483648.0f)
			drawPixel((int32)point.x, (int32)point.y, pattern);
		return;
	}
	const float left = point.x - fPenSize / 2, top = point.y - fPenSize / 2;
	YRect r(left, top, left + fPenSize, top + fPenSize);
	if (fSquarePointStyle)
		FillRect(r, pattern);
	else
		FillEllipse(r, true, pattern);
}


void
YRender::StrokeLine(YPoint from, YPoint to, y_pattern pattern)
{
	if (InitCheck() != Y_OK || PenRefused("StrokeLine"))
		return;
	Edges frame;
	if (!Frame(frame) || !CutToRows(from, to, frame.top, frame.bottom))
		return;
	YLineGenerator line(from, to);
	int32 x, y, step, run;
	if (!line.Start(x, y, step, run, false, 1))
		return;
	const int32 dy = step < 1 ? -1 : 1;
	for (bool more = true; more;) {
		// Rows only move one way: once past the frame the line never comes back.
		if ((dy < 0 && y < frame.top) || (dy > 0 && y > frame.bottom))
			break;
		FillBlock(frame, run < 0 ? (int64)x + run : x, y, run < 0 ? x : (int64)x + run, y,
			pattern);
		more = line.Next(x, run);
		if (more)
			y += dy;
	}
}


void
YRender::StrokeLine(int32 x0, int32 y0, int32 x1, int32 y1, y_pattern pattern)
{
	StrokeLine(YPoint((float)(x0 + 0.5), (float)(y0 + 0.5)),
		YPoint((float)(x1 + 0.5), (float)(y1 + 0.5)), pattern);
}


namespace {

// One side of a triangle walked upwards from its lower end: the span it covers in each row, rows
// asked for from the bottom up. Cut to the rows top .. bottom (and the margin) first, like a line;
// an edge wholly outside them has no spans and does not bound the rows.
class TriangleEdge {
public:
	TriangleEdge(YPoint lower, YPoint upper, int64 top, int64 bottom)
		:
		fLine(lower, upper),
		fX(0),
		fY(0),
		fRun(0),
		fFirstRow(INT32_MIN),
		fLastRow(INT32_MAX),
		fAlive(false),
		fValid(true)
	{
		if (!CutToRows(lower, upper, top, bottom))
			return;
		fLine = YLineGenerator(lower, upper);
		int32 step = 0;
		fAlive = fValid = fLine.Start(fX, fY, step, fRun, false, 1) && step <= 0;
		if (fAlive) {
			fFirstRow = fY;
			fLastRow = fY + step;
		}
	}

	bool IsValid() const { return fValid; }
	int32 FirstRow() const { return fFirstRow; }
	int32 LastRow() const { return fLastRow; }

	// Adds the edge's span in the row to [lo, hi]; false when the edge has none there.
	bool AddSpan(int32 row, int32 &lo, int32 &hi, bool any)
	{
		while (fAlive && fY > row) {
			if (fLine.Next(fX, fRun))
				fY--;
			else
				fAlive = false;
		}
		if (!fAlive || fY != row)
			return false;
		const int32 a = fRun < 0 ? fX + fRun : fX, b = fRun < 0 ? fX : fX + fRun;
		lo = any && lo < a ? lo : a;
		hi = any && hi > b ? hi : b;
		return true;
	}

private:
	YLineGenerator fLine;
	int32 fX;
	int32 fY;
	int32 fRun;
	int32 fFirstRow;
	int32 fLastRow;
	bool fAlive;
	bool fValid;
};

}


// Row by row from the lowest vertex up: one side is the edge to the top vertex, the other the
// two edges through the middle vertex; each row spans from the leftmost to the rightmost pixel
// the sides cover there, and without edges from just after the left side to just before the
// right one.
void
YRender::FillTriangle(YPoint p0, YPoint p1, YPoint p2, bool with_edges, y_pattern pattern)
{
	Edges frame;
	if (InitCheck() != Y_OK || !Frame(frame))
		return;

	if (p1.y > p0.y) {
		const YPoint t = p0;
		p0 = p1;
		p1 = t;
	}
	if (p2.y > p0.y) {
		const YPoint t = p0;
		p0 = p2;
		p2 = t;
	}
	const YPoint middle = p1.y >= p2.y ? p1 : p2, apex = p1.y >= p2.y ? p2 : p1;
	const int64 ft = frame.top, fb = frame.bottom;
	TriangleEdge lower(p0, middle, ft, fb), upper(middle, apex, ft, fb), side(p0, apex, ft, fb);
	if (!lower.IsValid() || !upper.IsValid() || !side.IsValid())
		return;

	const int64 first = Min64(Max64(Max64(lower.FirstRow(), upper.FirstRow()), side.FirstRow()),
		fb);
	const int64 last = Min64(Min64(lower.LastRow(), upper.LastRow()), side.LastRow());
	for (int64 r = first; r >= last && r >= ft; r--) {
		const int32 row = (int32)r;
		int32 alo = 0, ahi = 0, blo = 0, bhi = 0;
		bool haveA = lower.AddSpan(row, alo, ahi, false);
		haveA = upper.AddSpan(row, alo, ahi, haveA) || haveA;
		const bool haveB = side.AddSpan(row, blo, bhi, false);
		if (!haveA && !haveB)
			continue;

		int64 l, o;
		if (with_edges) {
			l = !haveB || (haveA && alo < blo) ? alo : blo;
			o = !haveB || (haveA && ahi > bhi) ? ahi : bhi;
		} else {
			if (!haveA || !haveB)
				continue;
			const bool aLeft = alo <= blo;
			l = (int64)(aLeft ? ahi : bhi) + 1;
			o = (int64)(aLeft ? blo : alo) - 1;
			if (o < l)
				continue;
		}
		FillBlock(frame, l, row, o, row, pattern);
	}
}


void
YRender::FillTriangle(int32 x0, int32 y0, int32 x1, int32 y1, int32 x2, int32 y2,
	bool with_edges, y_pattern pattern)
{
	FillTriangle(YPoint((float)(x0 + 0.5), (float)(y0 + 0.5)),
		YPoint((float)(x1 + 0.5), (float)(y1 + 0.5)),
		YPoint((float)(x2 + 0.5), (float)(y2 + 0.5)), with_edges, pattern);
}


void
YRender::DrawArc(YArcGenerator &arc, const y_pattern &pattern)
{
	Edges frame;
	int32 x, y, run;
	if (!Frame(frame) || !arc.Start(x, y, run, true, 1))
		return;
	do {
		FillBlock(frame, x, y, x, (int64)y + run, pattern);
	} while (arc.Next(x, y, run));
}


// The ellipse of an outline or arc: false (with the pen warning for a wide pen) when there is
// nothing to draw.
bool
YRender::OutlineOf(const YRect &rect, const char *operation, YPoint &center, float &rx,
	float &ry) const
{
	if (InitCheck() != Y_OK || !rect.IsValid() || PenRefused(operation))
		return false;
	EllipseOf(rect, center, rx, ry);
	return true;
}


void
YRender::StrokeEllipse(YRect rect, y_pattern pattern)
{
	YPoint center;
	float rx, ry;
	if (!OutlineOf(rect, "StrokeEllipse", center, rx, ry))
		return;
	YArcGenerator arc(center, rx, ry, 0.0f, 360.0f);
	DrawArc(arc, pattern);
}


void
YRender::StrokeEllipse(int32 cx, int32 cy, int32 rx, int32 ry, y_pattern pattern)
{
	StrokeEllipse(CenteredRect(cx + 0.5, cy + 0.5, fabs((double)rx), fabs((double)ry)), pattern);
}


void
YRender::StrokeEllipse(int32 x, int32 y, uint32 w, uint32 h, y_pattern pattern)
{
	if (w == 0 || h == 0)
		return;
	StrokeEllipse(BlockRect(x, y, w, h), pattern);
}


// Column x of the outline's left half (and its mirror image -x) is filled from its top pixel down
// to that pixel's reflection about the centre row (without edges, from below its bottom pixel).
// Those tops never rise towards the centre column, so the same pixels are drawn as rows: the rows
// a column adds to the ones before it span from it to its mirror image.
void
YRender::FillEllipse(YRect rect, bool with_edges, y_pattern pattern)
{
	Edges frame;
	if (InitCheck() != Y_OK || !rect.IsValid() || !Frame(frame))
		return;
	YPoint center;
	float rx, ry;
	EllipseOf(rect, center, rx, ry);
	const double fcx = floor(center.x), fcy = floor(center.y);
	if (!(fabs(fcx) <= kCenterLimit && fabs(fcy) <= kCenterLimit))
		return;
	const int64 cx = (int64)fcx, cy = (int64)fcy;

	YEllipseColumns columns(rx, ry);
	int32 x, top, bottom;
	// The top of the rows already drawn, relative to the centre row; 1 while there are none.
	int64 drawn = 1;
	while (columns.Next(x, top, bottom)) {
		const int64 t = with_edges ? top : (int64)bottom + 1;
		if (t > 0 || t >= drawn)
			continue;
		if (drawn > 0) {
			FillBlock(frame, cx + x, cy + t, cx - x, cy - t, pattern);
		} else {
			FillBlock(frame, cx + x, cy + t, cx - x, cy + drawn - 1, pattern);
			FillBlock(frame, cx + x, cy - drawn + 1, cx - x, cy - t, pattern);
		}
		drawn = t;
	}
}


void
YRender::FillEllipse(int32 cx, int32 cy, int32 rx, int32 ry, bool with_edges,
	y_pattern pattern)
{
	FillEllipse(CenteredRect(cx + 0.5, cy + 0.5, fabs((double)rx), fabs((double)ry)),
		with_edges, pattern);
}


void
YRender::FillEllipse(int32 x, int32 y, uint32 w, uint32 h, bool with_edges, y_pattern pattern)
{
	if (w == 0 || h == 0)
		return;
	FillEllipse(BlockRect(x, y, w, h), with_edges, pattern);
}


void
YRender::StrokeArc(YRect rect, float start_angle, float arc_angle, y_pattern pattern)
{
	YPoint center;
	float rx, ry;
	if (!OutlineOf(rect, "StrokeArc", center, rx, ry))
		return;
	YArcGenerator arc(center, rx, ry, start_angle, arc_angle);
	DrawArc(arc, pattern);
}


void
YRender::StrokeArc(YRect rect, YPoint start, YPoint end, y_pattern pattern)
{
	YPoint center;
	float rx, ry;
	if (!OutlineOf(rect, "StrokeArc", center, rx, ry))
		return;
	YArcGenerator arc(center, rx, ry, start, end);
	DrawArc(arc, pattern);
}


void
YRender::StrokeArc(YPoint center, float x_radius, float y_radius, float start_angle,
	float arc_angle, y_pattern pattern)
{
	StrokeArc(CenteredRect(center.x, center.y, fabsf(x_radius), fabsf(y_radius)), start_angle,
		arc_angle, pattern);
}


void
YRender::StrokeArc(int32 cx, int32 cy, int32 rx, int32 ry, int32 start64, int32 end64,
	y_pattern pattern)
{
	StrokeArc(CenteredRect(cx + 0.5, cy + 0.5, fabs((double)rx), fabs((double)ry)),
		(float)(start64 / 64.0), (float)(((double)end64 - start64) / 64.0), pattern);
}


void
YRender::StrokeArc(int32 x, int32 y, uint32 w, uint32 h, int32 start64, int32 end64,
	y_pattern pattern)
{
	if (w == 0 || h == 0)
		return;
	StrokeArc(BlockRect(x, y, w, h), (float)(start64 / 64.0),
		(float)(((double)end64 - start64) / 64.0), pattern);
}
