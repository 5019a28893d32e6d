#pragma once
// Coordinate rounding shared by points and rectangles. Internal.

#include <math.h>

// Halves go away from zero; the fraction is taken in double precision. NaN and the infinities
// pass through (their fraction is NaN or 0).
inline float
yol_round_coordinate(float c)
{
	double integral;
	double fraction = modf(c, &integral);
	if (fraction >= 0.5)
		return (float)(integral + 1);
	if (fraction <= -0.5)
		return (float)(integral - 1);
	return (float)integral;
}
