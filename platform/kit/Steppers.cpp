/*
 * Walks lines and ellipse outlines pixel by pixel and tests pixels against an arc's sweep, with y
 * growing downwards. A line goes row by row: Start must come first, since it sets the count, slope
 * and offset that Next then advances. An ellipse goes column by column over its upper left
 * quarter, from the leftmost column to the centre, and callers mirror the rest. Coordinates or
 * radii that are out of range or not a number end a walk before its first pixel.
 */
#include "platform/kit/Steppers.h"

#include <float.h>
#include <math.h>

namespace yolkit {
namespace raster {

// Lines ---------------------------------------------------------------------------------------

// Ends further out are refused, so coordinates, distances and a step's overshoot fit int32.
static const double kCoordinateLimit = 1073741824.0;
static const float kSlopeLimit = 4294967296.0f;

static bool
FitsCoordinate(double value)
{
	return value >= -kCoordinateLimit && value <= kCoordinateLimit;
}


LineWalk::LineWalk(FloatPoint start, FloatPoint end)
	:
	fStart(start),
	fEnd(end),
	fDirection(0),
	fCount(0),
	fRemaining(0),
	fDelta(0),
	fAbsDelta(0),
	fSlope(0)
{
	// Counter-clockwise from east: 0 right (or no length), 1 up-right, 2 up, ..., 7 down-right.
	const float dx = fEnd.x - fStart.x;
	const float dy = fEnd.y - fStart.y;
	if (dy < 0)
		fDirection = dx > 0 ? 1 : (dx == 0 ? 2 : 3);
	else if (dy > 0)
		fDirection = dx < 0 ? 5 : (dx == 0 ? 6 : 7);
	else
		fDirection = dx < 0 ? 4 : 0;
}


bool
LineWalk::Start(int32_t &x, int32_t &y, int32_t &step, int32_t &run)
{
	const double limit = FLT_MAX;
	// The negated comparison also refuses NaN, which would pass a plain test for being too large.
	if (!(fabs(fStart.x) <= limit && fabs(fStart.y) <= limit && fabs(fEnd.x) <= limit
			&& fabs(fEnd.y) <= limit))
		return false;
	const FloatPoint s = fStart, e = fEnd;
	fCount = 0;

	double fsx = floor(s.x), fsy = floor(s.y), fex = floor(e.x), fey = floor(e.y);
	// A coordinate on a pixel boundary belongs to the pixel the line moves into (start) or
	// comes from (end).
	if (s.x != e.x || s.y != e.y) {
		// Going up-right from (2, 5) to (4, 3), the start takes row 4 and the end column 3, so the
		// walk covers (2, 4) and (3, 3).
		const uint8_t d = fDirection;
		if (fsy == s.y && d >= 1 && d <= 3)
			fsy -= 1;
		if (fsx == s.x && d >= 3 && d <= 5)
			fsx -= 1;
		if (fey == e.y && d >= 5 && d <= 7)
			fey -= 1;
		if (fex == e.x && (d == 7 || d == 0 || d == 1))
			fex -= 1;
	}
	if (!FitsCoordinate(fsx) || !FitsCoordinate(fsy) || !FitsCoordinate(fex)
			|| !FitsCoordinate(fey))
		return false;

	x = (int32_t)fsx;
	y = (int32_t)fsy;
	int32_t &minor = x;
	const int32_t major = y;
	const int32_t majorEnd = (int32_t)fey;
	const int32_t minorEnd = (int32_t)fex;

	step = majorEnd - major;
	// Within one row, x is returned at the far end and run points back: columns 2 to 6 give x 6
	// and run -4. fCount stays 0, so Next ends at once.
	if (step == 0) {
		run = minorEnd - minor;
		if (run != 0) {
			minor += run;
			run = -run;
		}
		return true;
	}

	fRemaining = minorEnd - minor;
	fCount = step;
	run = 0;

	const float sMajor = s.y, sMinor = s.x;
	const float dMajor = e.y - s.y, dMinor = e.x - s.x;
	fSlope = fabsf(dMinor / dMajor);
	if (!(fSlope <= kSlopeLimit))
		fSlope = kSlopeLimit;
	if (fDirection >= 3 && fDirection <= 5)
		fSlope = -fSlope;

	// t is the distance in rows from the start to the next row's centre. fDelta is therefore where
	// the line crosses that centre, measured from the current pixel's centre.
	float t = sMajor - ((float)major + 0.5f);
	t = step < 0 ? t + 1 : 1 - t;
	fDelta = (sMinor - ((float)minor + 0.5f)) + t * fSlope;
	fAbsDelta = fabsf(fDelta);

	// From (0.5, 0.5) to (15.5, 5.5) slope and offset are both 3. WideStep adds one column, so x
	// is 1 and run -1 (columns 0 to 1); the first Next gives x 4 and run -2 (columns 2 to 4).
	WideStep(run);
	if (run != 0) {
		minor += run;
		run = -run;
	}
	return true;
}


bool
LineWalk::Next(int32_t &minor, int32_t &run)
{
	if (fCount == 0)
		return false;

	const float abs = fabsf(fDelta);
	// A crossing exactly between two columns takes the right one: -0.5 stays, +0.5 moves on.
	if (abs < 0.5f || (abs == 0.5f && fDelta < 0)) {
		fDelta += fSlope;
	} else {
		const int32_t sigma = fDelta > 0 ? 1 : -1;
		minor += sigma;
		fRemaining -= sigma;
		fDelta = fDelta - sigma + fSlope;
	}

	run = 0;
	fAbsDelta = fabsf(fDelta);
	if (fAbsDelta >= 1.5f)
		WideStep(run);
	// fCount keeps the sign of the vertical direction and moves towards 0, one for each row after
	// the first.
	fCount += fCount > 0 ? -1 : 1;
	if (run != 0) {
		minor += run;
		run = -run;
	}
	return true;
}


// A line flatter than one pixel per row covers every pixel whose centre it passes in the row.
void
LineWalk::WideStep(int32_t &run)
{
	if (!(fAbsDelta > 1.5f || (fAbsDelta == 1.5f && fDelta >= 0)))
		return;
	// Half a slope back from the next row's centre is the border between the rows; the centres
	// passed before it belong to this row.
	const float d = fDelta - fSlope / 2;
	const double a = fabs((double)d);
	const int32_t sign = d > 0 ? 1 : -1;
	double steps = 0;
	if (a > 1 || (a == 1 && InTieSet())) {
		const double whole = floor(a);
		// When the border crossing falls exactly on a pixel centre, InTieSet decides whether this
		// row takes that pixel: 2 gives two columns or one.
		steps = a != whole ? whole : (InTieSet() ? a : a - 1);
	}
	// Capped at the columns left, so a flat line's last rows cannot run past its end pixel.
	const bool towardsEnd = sign > 0 ? fRemaining > 0 : fRemaining < 0;
	const double left = towardsEnd ? fabs((double)fRemaining) : 0;
	if (steps > left)
		steps = left;
	const int32_t count = (int32_t)steps;
	if (count == 0)
		return;
	run += sign * count;
	fRemaining -= sign * count;
	// Relies on run being 0 on entry, as both callers make it; otherwise columns would be
	// subtracted twice.
	fDelta -= run;
	fAbsDelta = fabsf(fDelta);
}


// Ellipses ------------------------------------------------------------------------------------

// Past 2^22 pixels float no longer holds x + 0.5 and the decision terms exactly enough to step.
static const float kRadiusLimit = 4194304.0f;
static const float kPointLimit = 2 * kRadiusLimit + 1;

static bool
InLimit(float value, float limit)
{
	return fabsf(value) <= limit;
}


// One midpoint step over the upper half of the ellipse, x increasing; the first call (squares
// negative) gives the pixel holding `from`.
static bool
ArcStep(const FloatPoint &radius, const FloatPoint &from, const FloatPoint &to, int32_t &x,
	int32_t &y, FloatPoint &squares, float &decision)
{
	const float rx = radius.x, ry = radius.y;
	if (!(rx > 0) || !(ry > 0) || !InLimit(rx, kRadiusLimit) || !InLimit(ry, kRadiusLimit))
		return false;
	if (!InLimit(from.x, kPointLimit) || !InLimit(from.y, kPointLimit)
			|| !InLimit(to.x, kPointLimit) || !InLimit(to.y, kPointLimit))
		return false;
	if (to.x < from.x || from.y > 0 || to.y > 0)
		return false;

	// The decision is the ellipse equation at the midpoint between the two candidate pixels,
	// negative inside. It must match the part of the curve the next step is in.
	if (squares.x < 0 || squares.y < 0) {
		squares.x = rx * rx;
		squares.y = ry * ry;
		const float a2 = squares.x, b2 = squares.y, a2b2 = a2 * b2;
		const float px = floorf(from.x) + 0.5f, py = floorf(from.y) + 0.5f;
		if (px < 0.5f) {
			if (b2 * px <= a2 * py)
				decision = b2 * (px + 0.5f) * (px + 0.5f) + a2 * (py - 1) * (py - 1) - a2b2;
			else
				decision = b2 * (px + 1) * (px + 1) + a2 * (py - 0.5f) * (py - 0.5f) - a2b2;
		} else {
			if (-a2 * py <= b2 * px)
				decision = b2 * (px + 0.5f) * (px + 0.5f) + a2 * (py + 1) * (py + 1) - a2b2;
			else
				decision = b2 * (px + 1) * (px + 1) + a2 * (py + 0.5f) * (py + 0.5f) - a2b2;
		}
		x = (int32_t)floorf(from.x);
		y = (int32_t)floorf(from.y);
		return true;
	}

	const float a2 = squares.x, b2 = squares.y, a2b2 = a2 * b2;
	float &d = decision;
	float px = x + 0.5f, py = y + 0.5f;
	// At exactly 45 degrees the point goes to the part moving along x: circles stay round.
	if (x < 0) {
		if (a2 * py <= b2 * px) {
			// Midpoint inside means the curve passes above it, so the step also goes up.
			if (d < 0) {
				d += 2 * a2 + 2 * b2 * px + 3 * b2 - 2 * a2 * py;
				x++;
				y--;
			} else {
				d += 2 * b2 * px + 3 * b2;
				x++;
			}
		} else {
			// On the steep part the candidates lie side by side in the row above; a midpoint
			// inside keeps the column.
			if (d < 0) {
				d += 3 * a2 - 2 * a2 * py;
				y--;
			} else {
				d += 2 * b2 * px + 2 * b2 - 2 * a2 * py + 3 * a2;
				x++;
				y--;
			}
			px = x + 0.5f;
			py = y + 0.5f;
			// Entering the flat part changes which midpoint is tested, so the decision is computed
			// afresh, not carried on.
			if (a2 * py <= b2 * px)
				d = b2 * (px + 1) * (px + 1) + a2 * (py - 0.5f) * (py - 0.5f) - a2b2;
		}
		if (x == 0) {
			px = x + 0.5f;
			py = y + 0.5f;
			d = b2 * (px + 1) * (px + 1) + a2 * (py + 0.5f) * (py + 0.5f) - a2b2;
		}
	} else {
		if (-a2 * py < b2 * px) {
			if (d < 0) {
				d += 2 * b2 + 2 * a2 * py + 3 * a2 + 2 * b2 * px;
				x++;
				y++;
			} else {
				d += 3 * a2 + 2 * a2 * py;
				y++;
			}
		} else {
			if (d < 0) {
				d += 2 * b2 * px + 3 * b2;
				x++;
			} else {
				d += 2 * a2 + 2 * a2 * py + 2 * b2 * px + 3 * b2;
				x++;
				y++;
			}
			px = x + 0.5f;
			py = y + 0.5f;
			if (-a2 * py < b2 * px)
				d = b2 * (px + 0.5f) * (px + 0.5f) + a2 * (py + 1) * (py + 1) - a2b2;
		}
	}

	px = x + 0.5f;
	py = y + 0.5f;
	if (px > to.x)
		return false;
	if (py > (from.y > to.y ? from.y : to.y))
		return false;
	return true;
}


EllipseWalk::EllipseWalk(float x_radius, float y_radius)
	:
	fRadius{x_radius, y_radius},
	fFrom{-x_radius, 0},
	fTo{x_radius, 0},
	fSquares{-1, -1},
	fDecision(0),
	fX(0),
	fY(0),
	fLastTop(0),
	fPending(false),
	fHaveTop(false),
	fDone(false)
{
	fPending = Step();
	fDone = !fPending;
}


// The walk ends at the centre column: from there on the steps belong to the right half.
bool
EllipseWalk::Step()
{
	// fX is also 0 before the first step; the squares, still negative then, tell that apart from
	// having reached the centre.
	if (fX == 0 && fSquares.x >= 0)
		return false;
	return ArcStep(fRadius, fFrom, fTo, fX, fY, fSquares, fDecision) && fX <= 0;
}


bool
EllipseWalk::Next(int32_t &x, int32_t &top, int32_t &bottom)
{
	// fPending marks a pixel already stepped to but not yet returned, the first of the next
	// column. Radius 3 both ways gives column -3 with rows -2 to 0, then row -3 alone for columns
	// -2, -1 and 0.
	if (fDone || !fPending)
		return false;
	x = fX;
	top = bottom = fY;
	fPending = false;
	if (x == 0) {
		// The centre column is the one pixel level with the top of the column beside it.
		if (fHaveTop)
			top = bottom = fLastTop;
		fDone = true;
		return true;
	}
	while (Step()) {
		if (fX != x) {
			fPending = true;
			break;
		}
		if (fY < top)
			top = fY;
		if (fY > bottom)
			bottom = fY;
	}
	if (!fPending)
		fDone = true;
	fLastTop = top;
	fHaveTop = true;
	return true;
}


// Arcs ----------------------------------------------------------------------------------------

static const double kDegrees = 180.0 / M_PI;
// A pixel this close to either end of the sweep belongs to it.
static const double kAngleSlack = 1e-4;

static double
NormalizedAngle(double degrees)
{
	double a = fmod(degrees, 360.0);
	if (a < 0)
		a += 360;
	// Adding 360 to a tiny negative remainder can round to exactly 360, which must become 0.
	if (a >= 360)
		a -= 360;
	return a;
}


ArcSweep::ArcSweep(float x_radius, float y_radius, float start, float sweep)
	:
	fRx(fabsf(x_radius)),
	fRy(fabsf(y_radius))
{
	if (!isfinite(start) || isnan(sweep)) {
		fEmpty = true;
		return;
	}
	fStart = NormalizedAngle(start);
	if (sweep >= 360 || sweep <= -360)
		fWhole = true;
	else
		fSweep = sweep >= 0 ? sweep : 360.0 + sweep;
}


bool
ArcSweep::Contains(int32_t dx, int32_t dy) const
{
	if (fEmpty)
		return false;
	if (fWhole)
		return true;
	// Dividing by the radii maps the ellipse to a circle, and negating dy makes angles run
	// counter-clockwise. With radii 20 and 10, the pixel (10, -5) is at 45 degrees.
	const double angle = atan2(-(double)dy / fRy, (double)dx / fRx) * kDegrees;
	const double from = NormalizedAngle(angle - fStart);
	// The second test catches pixels a hair before the start, whose angle wraps to just under 360.
	return from <= fSweep + kAngleSlack || from >= 360 - kAngleSlack;
}

}  // namespace raster
}  // namespace yolkit
