#include <yolxx/render/EllipseColumns.h>

#include <math.h>

// Past 2^22 pixels float can no longer hold x + 0.5 and the decision terms exactly enough to step.
static const float kRadiusLimit = 4194304.0f;
static const float kPointLimit = 2 * kRadiusLimit + 1;

static bool
InLimit(float value, float limit)
{
	return fabsf(value) <= limit;
}


bool
yol_get_arc_12(const YPoint &radius, const YPoint &from, const YPoint &to, int32 &x, int32 &y,
	YPoint &squares, float &decision)
{
	const float rx = radius.x, ry = radius.y;
	if (!(rx > 0) || !(ry > 0) || !InLimit(rx, kRadiusLimit) || !InLimit(ry, kRadiusLimit))
		return false;
	if (!InLimit(from.x, kPointLimit) || !InLimit(from.y, kPointLimit)
			|| !InLimit(to.x, kPointLimit) || !InLimit(to.y, kPointLimit))
		return false;
	if (to.x < from.x || from.y > 0 || to.y > 0)
		return false;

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
		x = (int32)floorf(from.x);
		y = (int32)floorf(from.y);
		return true;
	}

	const float a2 = squares.x, b2 = squares.y, a2b2 = a2 * b2;
	float &d = decision;
	float px = x + 0.5f, py = y + 0.5f;
	// Where the outline runs at exactly 45 degrees the point goes to the part that moves along x,
	// which keeps circles as wide as they are high.
	if (x < 0) {
		if (a2 * py <= b2 * px) {
			// Upper left, flatter than 45 degrees: along x, sometimes up.
			if (d < 0) {
				d += 2 * a2 + 2 * b2 * px + 3 * b2 - 2 * a2 * py;
				x++;
				y--;
			} else {
				d += 2 * b2 * px + 3 * b2;
				x++;
			}
		} else {
			// Left, steeper than 45 degrees: up, sometimes along x.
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
			// Right, steeper than 45 degrees: down, sometimes along x.
			if (d < 0) {
				d += 2 * b2 + 2 * a2 * py + 3 * a2 + 2 * b2 * px;
				x++;
				y++;
			} else {
				d += 3 * a2 + 2 * a2 * py;
				y++;
			}
		} else {
			// Upper right, flatter than 45 degrees: along x, sometimes down.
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


YEllipseColumns::YEllipseColumns(float x_radius, float y_radius)
	:
	fRadius(x_radius, y_radius),
	fFrom(-x_radius, 0),
	fTo(x_radius, 0),
	fSquares(-1, -1),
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


// The walk ends on reaching the centre column: the stepper's ellipse is centred on a pixel corner,
// so its steps from there on already belong to the right half, which the mirror image gives.
bool
YEllipseColumns::Step()
{
	if (fX == 0 && fSquares.x >= 0)
		return false;
	return yol_get_arc_12(fRadius, fFrom, fTo, fX, fY, fSquares, fDecision) && fX <= 0;
}


bool
YEllipseColumns::Next(int32 &x, int32 &top, int32 &bottom)
{
	if (fDone || !fPending)
		return false;

	// On the left the stepper moves up, right or both, so a column's rows are consecutive.
	x = fX;
	top = bottom = fY;
	fPending = false;
	if (x == 0) {
		// The centre column is the one pixel level with the top of the column beside it: where
		// the outline is steep the stepper can only reach it by climbing a row too far.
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
