// Every shape the kit draws, as spans (see Raster.h for the coordinate rules).

#include <math.h>

#include <algorithm>
#include <vector>

#include "platform/kit/Raster.h"
#include "platform/kit/Steppers.h"

namespace yolkit {
namespace raster {

static const double kCenterLimit = 1073741824.0;
// Lines reaching far beyond the rows are cut to them and this margin, as the library does.
static const double kRowMargin = 16384;
static const double kFloatClamp = 1099511627776.0;

static int64_t
Clamped(double v)
{
	if (!(v >= -kFloatClamp))
		return (int64_t)-kFloatClamp;
	if (v > kFloatClamp)
		return (int64_t)kFloatClamp;
	return (int64_t)v;
}


static bool
CutToRows(FloatPoint &a, FloatPoint &b, int64_t top, int64_t bottom)
{
	const double low = top - kRowMargin, high = bottom + 1 + kRowMargin;
	if (a.y >= low && a.y <= high && b.y >= low && b.y <= high)
		return true;
	if (!(a.y == a.y && b.y == b.y && a.x == a.x && b.x == b.x))
		return true;
	const double ay = a.y, by = b.y;
	if ((ay < low && by < low) || (ay > high && by > high))
		return false;
	const double ax = a.x, dx = (double)b.x - ax, dy = by - ay;
	FloatPoint *ends[2] = {&a, &b};
	for (FloatPoint *end : ends) {
		const double y = end->y < low ? low : (end->y > high ? high : end->y);
		if (y != end->y)
			*end = FloatPoint{(float)(ax + (y - ay) / dy * dx), (float)y};
	}
	return true;
}


// Thin lines: the row runs of the line between the two pixel centres.
void
AddLine(SpanList &spans, FloatPoint a, FloatPoint b)
{
	FloatPoint from = {(float)(a.x + 0.5), (float)(a.y + 0.5)};
	FloatPoint to = {(float)(b.x + 0.5), (float)(b.y + 0.5)};
	if (spans.Top() > spans.Bottom() || !CutToRows(from, to, spans.Top(), spans.Bottom()))
		return;
	LineWalk line(from, to);
	int32_t x, y, step, run;
	if (!line.Start(x, y, step, run))
		return;
	const int32_t dy = step < 1 ? -1 : 1;
	for (bool more = true; more;) {
		if ((dy < 0 && y < spans.Top()) || (dy > 0 && y > spans.Bottom()))
			break;
		spans.Add(y, run < 0 ? (int64_t)x + run : x, run < 0 ? x : (int64_t)x + run);
		more = line.Next(x, run);
		if (more)
			y += dy;
	}
}


// The pixels whose centres lie in a convex polygon, edges included.
void
AddConvexPolygon(SpanList &spans, const FloatPoint *points, size_t count)
{
	if (count == 0)
		return;
	double top = points[0].y, bottom = points[0].y;
	for (size_t i = 1; i < count; i++) {
		top = std::min(top, (double)points[i].y);
		bottom = std::max(bottom, (double)points[i].y);
	}
	if (!(top == top && bottom == bottom))
		return;
	const int64_t first = std::max<int64_t>(Clamped(ceil(top)), spans.Top());
	const int64_t last = std::min<int64_t>(Clamped(floor(bottom)), spans.Bottom());
	for (int64_t y = first; y <= last; y++) {
		double lo = INFINITY, hi = -INFINITY;
		for (size_t i = 0; i < count; i++) {
			const FloatPoint &p = points[i], &q = points[(i + 1) % count];
			const double y0 = p.y, y1 = q.y;
			if ((y < y0 && y < y1) || (y > y0 && y > y1))
				continue;
			if (y0 == y1) {
				lo = std::min(lo, (double)std::min(p.x, q.x));
				hi = std::max(hi, (double)std::max(p.x, q.x));
				continue;
			}
			const double x = p.x + (y - y0) / (y1 - y0) * ((double)q.x - p.x);
			lo = std::min(lo, x);
			hi = std::max(hi, x);
		}
		if (lo <= hi)
			spans.Add((int32_t)y, Clamped(ceil(lo)), Clamped(floor(hi)));
	}
}


// The pixels whose centres lie within radius of a point.
void
AddDisc(SpanList &spans, FloatPoint center, float radius)
{
	if (!(radius > 0))
		return;
	const double r = radius, cx = center.x, cy = center.y;
	const int64_t first = std::max<int64_t>(Clamped(ceil(cy - r)), spans.Top());
	const int64_t last = std::min<int64_t>(Clamped(floor(cy + r)), spans.Bottom());
	for (int64_t y = first; y <= last; y++) {
		const double dy = y - cy, w = r * r - dy * dy;
		if (w < 0)
			continue;
		const double half = sqrt(w);
		spans.Add((int32_t)y, Clamped(ceil(cx - half)), Clamped(floor(cx + half)));
	}
}


static void
Offsets(FloatPoint a, FloatPoint b, double half, double &nx, double &ny, double &ux, double &uy)
{
	const double dx = (double)b.x - a.x, dy = (double)b.y - a.y;
	const double length = sqrt(dx * dx + dy * dy);
	ux = dx / length;
	uy = dy / length;
	nx = -uy * half;
	ny = ux * half;
}


static FloatPoint
Point(double x, double y)
{
	return FloatPoint{(float)x, (float)y};
}


static void
AddCap(SpanList &spans, FloatPoint end, double ux, double uy, double half, Cap cap)
{
	if (cap == kRoundCap) {
		AddDisc(spans, end, (float)half);
	} else if (cap == kSquareCap) {
		const double nx = -uy * half, ny = ux * half, ex = ux * half, ey = uy * half;
		const FloatPoint quad[4] = {Point(end.x + nx, end.y + ny),
			Point(end.x + nx + ex, end.y + ny + ey), Point(end.x - nx + ex, end.y - ny + ey),
			Point(end.x - nx, end.y - ny)};
		AddConvexPolygon(spans, quad, 4);
	}
}


// A wide segment: the butt-ended quad around it, sampled at pixel centres.
static bool
AddQuad(SpanList &spans, FloatPoint a, FloatPoint b, double half)
{
	if (a.x == b.x && a.y == b.y)
		return false;
	double nx, ny, ux, uy;
	Offsets(a, b, half, nx, ny, ux, uy);
	const FloatPoint quad[4] = {Point(a.x + nx, a.y + ny), Point(b.x + nx, b.y + ny),
		Point(b.x - nx, b.y - ny), Point(a.x - nx, a.y - ny)};
	AddConvexPolygon(spans, quad, 4);
	return true;
}


void
AddWideLine(SpanList &spans, FloatPoint a, FloatPoint b, const State &state)
{
	const double half = state.pen / 2.0;
	if (!AddQuad(spans, a, b, half)) {
		if (state.cap == kRoundCap)
			AddDisc(spans, a, (float)half);
		else if (state.cap == kSquareCap) {
			const FloatPoint square[4] = {Point(a.x - half, a.y - half),
				Point(a.x + half, a.y - half), Point(a.x + half, a.y + half),
				Point(a.x - half, a.y + half)};
			AddConvexPolygon(spans, square, 4);
		}
		return;
	}
	double nx, ny, ux, uy;
	Offsets(a, b, half, nx, ny, ux, uy);
	AddCap(spans, a, -ux, -uy, half, state.cap);
	AddCap(spans, b, ux, uy, half, state.cap);
}


// The join at p between the segment arriving along (ux0, uy0) and the one leaving along
// (ux1, uy1): a miter while it is at most `miter` half-widths long, else a bevel.
static void
AddJoin(SpanList &spans, FloatPoint p, double ux0, double uy0, double ux1, double uy1,
	double half, const State &state)
{
	const double cross = ux0 * uy1 - uy0 * ux1;
	if (cross == 0 && ux0 * ux1 + uy0 * uy1 > 0)
		return;
	if (state.join == kRoundJoin) {
		AddDisc(spans, p, (float)half);
		return;
	}
	// The outer side is the one the turn leaves behind.
	const double side = cross > 0 ? -1 : 1;
	const double ax = p.x + side * -uy0 * half, ay = p.y + side * ux0 * half;
	const double bx = p.x + side * -uy1 * half, by = p.y + side * ux1 * half;
	const double cosTheta = -(ux0 * ux1 + uy0 * uy1);
	// Miter length over the half width is 1 / sin(theta / 2).
	const double sinHalf = sqrt(std::max(0.0, (1 - cosTheta) / 2));
	if (state.join == kMiterJoin && sinHalf > 0 && 1 / sinHalf <= state.miter) {
		const double mx = -uy0 - uy1, my = ux0 + ux1;
		const double ml = sqrt(mx * mx + my * my);
		if (ml > 0) {
			const double length = half / sinHalf;
			const FloatPoint quad[4] = {p, Point(ax, ay),
				Point(p.x + side * mx / ml * length, p.y + side * my / ml * length),
				Point(bx, by)};
			AddConvexPolygon(spans, quad, 4);
			return;
		}
	}
	const FloatPoint triangle[3] = {p, Point(ax, ay), Point(bx, by)};
	AddConvexPolygon(spans, triangle, 3);
}


void
AddPolyline(SpanList &spans, const FloatPoint *points, size_t count, bool closed,
	const State &state)
{
	if (count == 0)
		return;
	const size_t segments = closed ? count : count - 1;
	if (!(state.pen > 1)) {
		if (count == 1)
			AddLine(spans, points[0], points[0]);
		for (size_t i = 0; i < segments; i++)
			AddLine(spans, points[i], points[(i + 1) % count]);
		return;
	}
	if (count == 1) {
		AddWideLine(spans, points[0], points[0], state);
		return;
	}
	const double half = state.pen / 2.0;
	// Segments of no length are left out; joins link the ones around them.
	std::vector<FloatPoint> p;
	for (size_t i = 0; i < count; i++) {
		if (p.empty() || points[i].x != p.back().x || points[i].y != p.back().y)
			p.push_back(points[i]);
	}
	if (closed && p.size() > 1 && p.front().x == p.back().x && p.front().y == p.back().y)
		p.pop_back();
	if (p.size() == 1) {
		AddWideLine(spans, p[0], p[0], state);
		return;
	}
	const size_t n = p.size();
	const size_t segs = closed ? n : n - 1;
	for (size_t i = 0; i < segs; i++)
		AddQuad(spans, p[i], p[(i + 1) % n], half);
	for (size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); i++) {
		const FloatPoint &prev = p[(i + n - 1) % n], &at = p[i], &next = p[(i + 1) % n];
		double nx, ny, ux0, uy0, ux1, uy1;
		Offsets(prev, at, half, nx, ny, ux0, uy0);
		Offsets(at, next, half, nx, ny, ux1, uy1);
		AddJoin(spans, at, ux0, uy0, ux1, uy1, half, state);
	}
	if (!closed) {
		double nx, ny, ux, uy;
		Offsets(p[0], p[1], half, nx, ny, ux, uy);
		AddCap(spans, p[0], -ux, -uy, half, state.cap);
		Offsets(p[n - 2], p[n - 1], half, nx, ny, ux, uy);
		AddCap(spans, p[n - 1], ux, uy, half, state.cap);
	}
}


// Even-odd at pixel centres, centres on an edge inside (an edge counts for the rows from its
// upper end to just above its lower end), then the outline.
void
AddPolygonFill(SpanList &spans, const FloatPoint *points, size_t count)
{
	if (count == 0)
		return;
	double top = points[0].y, bottom = points[0].y;
	for (size_t i = 1; i < count; i++) {
		top = std::min(top, (double)points[i].y);
		bottom = std::max(bottom, (double)points[i].y);
	}
	if (top == top && bottom == bottom) {
		const int64_t first = std::max<int64_t>(Clamped(ceil(top)), spans.Top());
		const int64_t last = std::min<int64_t>(Clamped(floor(bottom)), spans.Bottom());
		std::vector<double> xs;
		for (int64_t y = first; y <= last; y++) {
			xs.clear();
			for (size_t i = 0; i < count; i++) {
				const FloatPoint &p = points[i], &q = points[(i + 1) % count];
				const double y0 = p.y, y1 = q.y;
				if (!((y0 <= y && y < y1) || (y1 <= y && y < y0)))
					continue;
				xs.push_back(p.x + (y - y0) / (y1 - y0) * ((double)q.x - p.x));
			}
			std::sort(xs.begin(), xs.end());
			for (size_t i = 0; i + 1 < xs.size(); i += 2) {
				const int64_t l = Clamped(ceil(xs[i])), r = Clamped(floor(xs[i + 1]));
				if (l <= r)
					spans.Add((int32_t)y, l, r);
			}
		}
	}
	State thin;
	thin.pen = 1;
	AddPolyline(spans, points, count, true, thin);
}


void
AddRectOutline(SpanList &spans, const FloatRect &rect, const State &state)
{
	if (!(rect.right >= rect.left && rect.bottom >= rect.top))
		return;
	if (!(state.pen > 1)) {
		const int64_t l = Clamped(floor(rect.left)), t = Clamped(floor(rect.top));
		const int64_t r = Clamped(floor(rect.right)), b = Clamped(floor(rect.bottom));
		spans.AddRect(l, t, r, t);
		spans.AddRect(l, b, r, b);
		spans.AddRect(l, t, l, b);
		spans.AddRect(r, t, r, b);
		return;
	}
	// Four butt lines through the edge pixels' centres with mitred corners: the block grown by
	// half the pen, less the block shrunk by it.
	const double half = state.pen / 2.0;
	const double l = floor(rect.left), t = floor(rect.top);
	const double r = floor(rect.right), b = floor(rect.bottom);
	const int64_t ol = Clamped(ceil(l - half)), ot = Clamped(ceil(t - half));
	const int64_t orr = Clamped(floor(r + half)), ob = Clamped(floor(b + half));
	const int64_t il = Clamped(floor(l + half)) + 1, it = Clamped(floor(t + half)) + 1;
	const int64_t ir = Clamped(ceil(r - half)) - 1, ib = Clamped(ceil(b - half)) - 1;
	for (int64_t y = std::max<int64_t>(ot, spans.Top());
			y <= std::min<int64_t>(ob, spans.Bottom()); y++) {
		if (y < it || y > ib || il > ir) {
			spans.Add((int32_t)y, ol, orr);
		} else {
			spans.Add((int32_t)y, ol, il - 1);
			spans.Add((int32_t)y, ir + 1, orr);
		}
	}
}


namespace {

// The ellipse of a rectangle as the library's renderer takes it: radii half the extents, the
// centre pixel the floored centre.
struct EllipseFrame {
	float rx, ry;
	int64_t cx, cy;
	double ccx, ccy;	// the centre of the centre pixel

	bool Set(const FloatRect &rect)
	{
		if (!(rect.right >= rect.left && rect.bottom >= rect.top))
			return false;
		rx = (rect.right - rect.left) / 2;
		ry = (rect.bottom - rect.top) / 2;
		const double fcx = floor(rect.left + (rect.right - rect.left) / 2);
		const double fcy = floor(rect.top + (rect.bottom - rect.top) / 2);
		if (!(fabs(fcx) <= kCenterLimit && fabs(fcy) <= kCenterLimit))
			return false;
		cx = (int64_t)fcx;
		cy = (int64_t)fcy;
		ccx = fcx + 0.5;
		ccy = fcy + 0.5;
		return true;
	}
};


// Calls f(dx, top, bottom) for every piece of the outline, relative to the centre pixel.
template <typename F>
void
ForOutline(float rx, float ry, F f)
{
	EllipseWalk walk(rx, ry);
	int32_t column, top, bottom;
	while (walk.Next(column, top, bottom)) {
		const int32_t sides = column != 0 ? 2 : 1;
		for (int32_t side = 0; side < sides; side++) {
			const int32_t px = side == 0 ? column : -column;
			if (bottom == 0) {
				f(px, top, -top);
			} else {
				f(px, top, bottom);
				f(px, -bottom, -top);
			}
		}
	}
}


// The filled ellipse's rows as (dy, dx0, dx1) relative to the centre pixel: column x of the
// left half reaches from its top to that top's reflection.
template <typename F>
void
ForFillRows(float rx, float ry, F f)
{
	EllipseWalk walk(rx, ry);
	int32_t x, top, bottom;
	int64_t drawn = 1;
	while (walk.Next(x, top, bottom)) {
		const int64_t t = top;
		if (t > 0 || t >= drawn)
			continue;
		for (int64_t dy = t; dy <= (drawn > 0 ? -t : drawn - 1); dy++)
			f(dy, x, -x);
		if (drawn <= 0) {
			for (int64_t dy = -drawn + 1; dy <= -t; dy++)
				f(dy, x, -x);
		}
		drawn = t;
	}
}


// Whether a pixel centre lies inside the ellipse (cx, cy, a, b); radii 0 or less hold nothing.
inline bool
InsideEllipse(double x, double y, double cx, double cy, double a, double b)
{
	if (!(a > 0) || !(b > 0))
		return false;
	const double u = (x - cx) / a, v = (y - cy) / b;
	return u * u + v * v <= 1;
}


// The ring of a wide outline: centres inside the ellipse grown by half the pen and outside the
// one shrunk by it; keep(dx, dy) filters by angle.
template <typename K>
void
AddRing(SpanList &spans, const EllipseFrame &e, float pen, K keep)
{
	const double half = pen / 2.0;
	const double oa = e.rx + half, ob = e.ry + half, ia = e.rx - half, ib = e.ry - half;
	const int64_t first = std::max<int64_t>(Clamped(floor(e.ccy - ob)), spans.Top());
	const int64_t last = std::min<int64_t>(Clamped(ceil(e.ccy + ob)), spans.Bottom());
	const int64_t left = Clamped(floor(e.ccx - oa)), right = Clamped(ceil(e.ccx + oa));
	for (int64_t y = first; y <= last; y++) {
		int64_t start = -1;
		bool open = false;
		for (int64_t x = left; x <= right + 1; x++) {
			const bool in = x <= right && InsideEllipse(x + 0.5, y + 0.5, e.ccx, e.ccy, oa, ob)
				&& !InsideEllipse(x + 0.5, y + 0.5, e.ccx, e.ccy, ia, ib)
				&& keep((int32_t)(x - e.cx), (int32_t)(y - e.cy));
			if (in && !open) {
				start = x;
				open = true;
			} else if (!in && open) {
				spans.Add((int32_t)y, start, x - 1);
				open = false;
			}
		}
	}
}

}  // namespace


void
AddEllipse(SpanList &spans, const FloatRect &rect, bool fill, const State &state)
{
	AddArc(spans, rect, 0, 360, fill, state);
}


void
AddArc(SpanList &spans, const FloatRect &rect, float start, float sweep, bool fill,
	const State &state)
{
	EllipseFrame e;
	if (!e.Set(rect))
		return;
	const ArcSweep arc(e.rx, e.ry, start, sweep);
	if (arc.IsEmpty())
		return;
	const bool whole = sweep >= 360 || sweep <= -360;
	if (fill) {
		ForFillRows(e.rx, e.ry, [&](int64_t dy, int32_t dx0, int32_t dx1) {
			const int64_t y = e.cy + dy;
			if (whole) {
				spans.Add((int32_t)y, e.cx + dx0, e.cx + dx1);
				return;
			}
			// A pie: the pixels whose direction from the centre pixel lies in the sweep.
			int64_t open = INT64_MIN;
			for (int32_t dx = dx0; dx <= dx1 + 1; dx++) {
				const bool in = dx <= dx1
					&& ((dx == 0 && dy == 0) || arc.Contains(dx, (int32_t)dy));
				if (in && open == INT64_MIN)
					open = dx;
				else if (!in && open != INT64_MIN) {
					spans.Add((int32_t)y, e.cx + open, e.cx + dx - 1);
					open = INT64_MIN;
				}
			}
		});
		return;
	}
	if (state.pen > 1) {
		AddRing(spans, e, state.pen, [&](int32_t dx, int32_t dy) { return arc.Contains(dx, dy); });
		return;
	}
	ForOutline(e.rx, e.ry, [&](int32_t dx, int32_t top, int32_t bottom) {
		for (int32_t dy = top; dy <= bottom; dy++) {
			if (arc.Contains(dx, dy))
				spans.Add((int32_t)(e.cy + dy), e.cx + dx, e.cx + dx);
		}
	});
}


// Round rectangles: the block of the rectangle with each corner cut to the quarter of the
// ellipse of radii (xr, yr) the library's stepper walks; the outline is the filled shape's
// pixels that touch the outside.
void
AddRoundRect(SpanList &spans, const FloatRect &rect, float xr, float yr, bool fill,
	const State &state)
{
	if (!(rect.right >= rect.left && rect.bottom >= rect.top))
		return;
	const int64_t l = Clamped(floor(rect.left)), t = Clamped(floor(rect.top));
	const int64_t r = Clamped(floor(rect.right)), b = Clamped(floor(rect.bottom));
	const double maxX = (r - l) / 2.0, maxY = (b - t) / 2.0;
	const float ax = (float)std::min<double>(fabsf(xr), maxX);
	const float ay = (float)std::min<double>(fabsf(yr), maxY);
	if (!(ax >= 1) || !(ay >= 1) || r - l > 1 << 24) {
		if (fill)
			spans.AddRect(l, t, r, b);
		else
			AddRectOutline(spans, rect, state);
		return;
	}
	if (!fill && state.pen > 1) {
		// A wide outline: centres inside the shape grown by half the pen and outside the one
		// shrunk by it.
		const double half = state.pen / 2.0;
		auto inside = [&](double x, double y, double grow) {
			const double L = l + 0.5 - grow, T = t + 0.5 - grow, R = r + 0.5 + grow,
				B = b + 0.5 + grow;
			const double a = ax + grow, c = ay + grow;
			if (x < L || x > R || y < T || y > B)
				return false;
			if (!(a > 0) || !(c > 0))
				return true;
			const double cx = x < L + a ? L + a : (x > R - a ? R - a : x);
			const double cy = y < T + c ? T + c : (y > B - c ? B - c : y);
			if (cx == x || cy == y)
				return true;
			return InsideEllipse(x, y, cx, cy, a, c);
		};
		for (int64_t y = std::max<int64_t>(Clamped(floor(t - half)), spans.Top());
				y <= std::min<int64_t>(Clamped(ceil(b + half)), spans.Bottom()); y++) {
			int64_t start = 0;
			bool open = false;
			const int64_t left = Clamped(floor(l - half)), right = Clamped(ceil(r + half));
			for (int64_t x = left; x <= right + 1; x++) {
				const bool in = x <= right && inside(x + 0.5, y + 0.5, half)
					&& !inside(x + 0.5, y + 0.5, -half);
				if (in && !open) {
					start = x;
					open = true;
				} else if (!in && open) {
					spans.Add((int32_t)y, start, x - 1);
					open = false;
				}
			}
		}
		return;
	}

	// Column tops of the upper-left corner, from the stepper of the corner's ellipse.
	const int64_t width = r - l + 1;
	std::vector<int64_t> tops((size_t)width, INT64_MAX);
	const int64_t ccx = l + (int64_t)floor(ax), ccy = t + (int64_t)floor(ay);
	ForOutline(ax, ay, [&](int32_t dx, int32_t top, int32_t) {
		if (dx > 0)
			return;
		const int64_t column = ccx + dx;
		if (column < l || column >= l + width)
			return;
		const int64_t row = std::max<int64_t>(ccy + top, t);
		int64_t &slot = tops[(size_t)(column - l)];
		slot = std::min(slot, row);
	});
	// Columns the corner does not reach run the whole height.
	for (int64_t &top : tops) {
		if (top == INT64_MAX)
			top = t;
	}
	// The right side mirrors the left.
	for (int64_t k = 0; k < width / 2; k++)
		tops[(size_t)(width - 1 - k)] = tops[(size_t)k];
	auto span = [&](int64_t y, int64_t &a, int64_t &c) {
		// Rows below the middle mirror those above it.
		const int64_t row = y - t <= b - y ? y : t + (b - y);
		a = l;
		while (a <= r && tops[(size_t)(a - l)] > row)
			a++;
		c = l + r - a;
		return a <= c;
	};
	const int64_t first = std::max<int64_t>(t, spans.Top());
	const int64_t last = std::min<int64_t>(b, spans.Bottom());
	for (int64_t y = first; y <= last; y++) {
		int64_t a, c;
		if (!span(y, a, c))
			continue;
		if (fill || y == t || y == b) {
			spans.Add((int32_t)y, a, c);
			continue;
		}
		int64_t pa, pc, na, nc;
		const bool hasPrev = span(y - 1, pa, pc), hasNext = span(y + 1, na, nc);
		if (!hasPrev || !hasNext) {
			spans.Add((int32_t)y, a, c);
			continue;
		}
		// The pixels with a neighbour outside: the ends and what the rows around leave out.
		const int64_t ia = std::max(std::max(a + 1, pa), na);
		const int64_t ic = std::min(std::min(c - 1, pc), nc);
		if (ia > ic) {
			spans.Add((int32_t)y, a, c);
			continue;
		}
		spans.Add((int32_t)y, a, ia - 1);
		spans.Add((int32_t)y, ic + 1, c);
	}
}

}  // namespace raster
}  // namespace yolkit
