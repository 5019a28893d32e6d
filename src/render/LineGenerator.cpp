#include <yolxx/render/LineGenerator.h>

#include <float.h>
#include <math.h>

// Ends further out are refused, so that coordinates, distances and the one-pixel overshoot of a
// step all stay inside int32.
static const double kCoordinateLimit = 1073741824.0;
// A steeper slope says nothing more: a run never outgrows the minor distance.
static const float kSlopeLimit = 4294967296.0f;

YLineGenerator::YLineGenerator(YPoint start, YPoint end)
	:
	fStart(start),
	fEnd(end),
	fDirection(0),
	fCount(0),
	fRemaining(0),
	fLoopX(false),
	fDelta(0),
	fAbsDelta(0),
	fSlope(0)
{
	InitDirection();
}


void
YLineGenerator::InitDirection()
{
	const float dx = fEnd.x - fStart.x;
	const float dy = fEnd.y - fStart.y;
	if (dy < 0)
		fDirection = dx > 0 ? 1 : (dx == 0 ? 2 : 3);
	else if (dy > 0)
		fDirection = dx < 0 ? 5 : (dx == 0 ? 6 : 7);
	else
		fDirection = dx < 0 ? 4 : 0;
}


// The directions in which a line that reaches the next pixel centre exactly at a row (column)
// boundary takes that pixel into the current run.
bool
YLineGenerator::InTieSet() const
{
	if (fLoopX)
		return fDirection >= 3 && fDirection <= 5;
	return fDirection >= 1 && fDirection <= 3;
}


static bool
FitsCoordinate(double value)
{
	return value >= -kCoordinateLimit && value <= kCoordinateLimit;
}


bool
YLineGenerator::Start(int32 &x, int32 &y, int32 &step, int32 &run, bool loop_x, float pixel_size)
{
	if (!(pixel_size > 0))
		return false;
	const double limit = (double)pixel_size * FLT_MAX;
	if (!(fabs(fStart.x) <= limit && fabs(fStart.y) <= limit && fabs(fEnd.x) <= limit
			&& fabs(fEnd.y) <= limit))
		return false;

	YPoint s = fStart;
	YPoint e = fEnd;
	if (pixel_size != 1) {
		s.x /= pixel_size;
		s.y /= pixel_size;
		e.x /= pixel_size;
		e.y /= pixel_size;
	}
	fLoopX = loop_x;
	fCount = 0;

	double fsx = floor(s.x), fsy = floor(s.y), fex = floor(e.x), fey = floor(e.y);
	// A coordinate on a pixel boundary belongs to the pixel the line moves into (start) or comes
	// from (end). A line of no length is the one pixel that holds its point.
	if (s.x != e.x || s.y != e.y) {
		const uint8 d = fDirection;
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

	x = (int32)fsx;
	y = (int32)fsy;
	int32 &minor = loop_x ? y : x;
	const int32 major = loop_x ? x : y;
	const int32 majorEnd = (int32)(loop_x ? fex : fey);
	const int32 minorEnd = (int32)(loop_x ? fey : fex);

	step = majorEnd - major;
	if (step == 0) {
		// One run reported from its far end back to the start.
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

	const float sMajor = loop_x ? s.x : s.y;
	const float sMinor = loop_x ? s.y : s.x;
	const float dMajor = loop_x ? e.x - s.x : e.y - s.y;
	const float dMinor = loop_x ? e.y - s.y : e.x - s.x;
	fSlope = fabsf(dMinor / dMajor);
	if (!(fSlope <= kSlopeLimit))
		fSlope = kSlopeLimit;
	const bool negative = loop_x ? fDirection <= 4 : (fDirection >= 3 && fDirection <= 5);
	if (negative)
		fSlope = -fSlope;

	// From the start to the next row's (column's) centre along the major axis.
	float t = sMajor - ((float)major + 0.5f);
	t = step < 0 ? t + 1 : 1 - t;
	fDelta = (sMinor - ((float)minor + 0.5f)) + t * fSlope;
	fAbsDelta = fabsf(fDelta);

	WideStep(run);
	if (run != 0) {
		minor += run;
		run = -run;
	}
	return true;
}


bool
YLineGenerator::Next(int32 &minor, int32 &run)
{
	if (fCount == 0)
		return false;

	const float abs = fabsf(fDelta);
	if (abs < 0.5f || (abs == 0.5f && fDelta < 0)) {
		fDelta += fSlope;
	} else {
		const int32 sigma = fDelta > 0 ? 1 : -1;
		minor += sigma;
		fRemaining -= sigma;
		fDelta = fDelta - sigma + fSlope;
	}

	run = 0;
	fAbsDelta = fabsf(fDelta);
	if (fAbsDelta >= 1.5f)
		WideStep(run);
	fCount += fCount > 0 ? -1 : 1;
	if (run != 0) {
		minor += run;
		run = -run;
	}
	return true;
}


// A line flatter than one pixel per row covers more pixels of the row than the one it enters:
// every pixel whose centre it passes before it leaves the row.
void
YLineGenerator::WideStep(int32 &run)
{
	if (!(fAbsDelta > 1.5f || (fAbsDelta == 1.5f && fDelta >= 0)))
		return;

	const float d = fDelta - fSlope / 2;
	const double a = fabs((double)d);
	const int32 sign = d > 0 ? 1 : -1;
	// "While a > 1, or a == 1 on a tie: one more pixel, a -= 1", counted at once.
	double steps = 0;
	if (a > 1 || (a == 1 && InTieSet())) {
		const double whole = floor(a);
		steps = a != whole ? whole : (InTieSet() ? a : a - 1);
	}
	// The run never passes the end of the line.
	const bool towardsEnd = sign > 0 ? fRemaining > 0 : fRemaining < 0;
	const double left = towardsEnd ? fabs((double)fRemaining) : 0;
	if (steps > left)
		steps = left;
	const int32 count = (int32)steps;
	if (count == 0)
		return;

	run += sign * count;
	fRemaining -= sign * count;
	fDelta -= run;
	fAbsDelta = fabsf(fDelta);
}
