#pragma once

#include <yolxx/graphics/Point.h>
#include <yolxx/support/SupportDefs.h>

// One step of the midpoint stepper over the upper half (y <= 0) of the ellipse with the given radii
// centred on the origin, from `from` to `to` with x increasing. Points are pixels: pixel (x, y) has
// its centre at (x + 0.5, y + 0.5). `squares` holds (rx^2, ry^2) once started and must be negative
// before the first call, which returns the pixel holding `from`; later calls move one pixel. False
// for radii not above 0 or above 2^22 (beyond what float steps exactly), for non-finite input, for
// to.x < from.x, for a from or to below the centre, and when the walk has passed `to`.
YOLXX_EXPORT bool yol_get_arc_12(const YPoint &radius, const YPoint &from, const YPoint &to,
	int32 &x, int32 &y, YPoint &squares, float &decision);

// The outline of an ellipse as yol_get_arc_12 steps it, column by column over its upper-left
// quarter, left to right: column x (from -rx to 0, relative to the centre pixel) holds the rows
// top .. bottom (top <= bottom <= 0), and the centre column 0 is the one pixel level with the top
// of column -1. The whole outline is these pixels and their mirror images about the centre column
// and the centre row, so it is always an odd number of pixels wide and high. No column's top lies
// below the top of the column left of it. A plain value used by one thread.
class YOLXX_EXPORT YEllipseColumns {
public:
	YEllipseColumns(float x_radius, float y_radius);

	// False once every column was given (or at once for a radius the stepper refuses).
	bool Next(int32 &x, int32 &top, int32 &bottom);

private:
	bool Step();

	YPoint fRadius;
	YPoint fFrom;
	YPoint fTo;
	YPoint fSquares;
	float fDecision;
	// The stepper's current point, not yet handed out when fPending is set.
	int32 fX;
	int32 fY;
	// The top of the last column given, which the centre column takes.
	int32 fLastTop;
	bool fPending;
	bool fHaveTop;
	bool fDone;
};
