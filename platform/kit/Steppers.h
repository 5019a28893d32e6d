#pragma once
// The stepping of one-pixel lines and ellipse outlines. These walks are the same, operation for
// operation in the same float precision, as the library's renderer does them, so that a line,
// ellipse or arc the engine draws through the kit and one the library draws in a pixmap are the
// same pixels. Private to the kit; plain values used by one thread.

#include <stdint.h>

#include "platform/kit/Raster.h"

namespace yolkit {
namespace raster {

// A line between two points in pixel-corner coordinates (pixel (i, j) covers [i, i + 1) x
// [j, j + 1)), one run of pixels per row. Start gives the first row's start and run (a run r
// covers x .. x + r inclusive, r may be negative); each Next the next row's, the row moving by
// -1 when step < 1, else +1. An end exactly on a pixel boundary leaves out the pixel beyond.
class LineWalk {
public:
	LineWalk(FloatPoint start, FloatPoint end);

	bool Start(int32_t &x, int32_t &y, int32_t &step, int32_t &run);
	bool Next(int32_t &x, int32_t &run);

private:
	bool InTieSet() const { return fDirection >= 1 && fDirection <= 3; }
	void WideStep(int32_t &run);

	FloatPoint fStart;
	FloatPoint fEnd;
	uint8_t fDirection;
	int32_t fCount;
	int32_t fRemaining;
	float fDelta;
	float fAbsDelta;
	float fSlope;
};

// The outline of an ellipse centred on a pixel, column by column over its upper-left quarter:
// column x (from -rx to 0, relative to the centre pixel) holds rows top .. bottom <= 0. The
// whole outline is these pixels mirrored about the centre column and the centre row.
class EllipseWalk {
public:
	EllipseWalk(float x_radius, float y_radius);

	bool Next(int32_t &x, int32_t &top, int32_t &bottom);

private:
	bool Step();

	FloatPoint fRadius;
	FloatPoint fFrom;
	FloatPoint fTo;
	FloatPoint fSquares;
	float fDecision;
	int32_t fX;
	int32_t fY;
	int32_t fLastTop;
	bool fPending;
	bool fHaveTop;
	bool fDone;
};

// Which pixels around an ellipse's centre pixel an arc sweeps.
class ArcSweep {
public:
	// Counter-clockwise from start over sweep degrees (see AddArc); radii are absolute values.
	ArcSweep(float x_radius, float y_radius, float start, float sweep);

	bool IsEmpty() const { return fEmpty; }
	bool Contains(int32_t dx, int32_t dy) const;

private:
	double fRx, fRy;
	double fStart = 0;
	double fSweep = 0;
	bool fWhole = false;
	bool fEmpty = false;
};

}  // namespace raster
}  // namespace yolkit
