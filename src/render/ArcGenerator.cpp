#include <yolxx/render/ArcGenerator.h>

#include <math.h>

#include <yolxx/support/Log.h>

static const double kCenterLimit = 1073741824.0;
static const double kDegrees = 180.0 / M_PI;
// Ends given as float points, or through sines and cosines, miss exact angles by rounding; a pixel
// this close to either end of the sweep belongs to it (a ten-thousandth of a degree moves less
// than a pixel up to a radius of 500,000).
static const double kAngleSlack = 1e-4;

static double
NormalizedAngle(double degrees)
{
	double a = fmod(degrees, 360.0);
	if (a < 0)
		a += 360;
	if (a >= 360)
		a -= 360;
	return a;
}


YArcGenerator::YArcGenerator(YPoint center, float x_radius, float y_radius, YPoint start,
	YPoint end)
	:
	fCenter(center),
	fRadius(fabsf(x_radius), fabsf(y_radius))
{
	// Directions are compared on the ellipse scaled to a circle, which keeps their order.
	const double rx = fRadius.x > 0 ? fRadius.x : 1, ry = fRadius.y > 0 ? fRadius.y : 1;
	const double s = atan2(-((double)start.y - center.y) / ry, ((double)start.x - center.x) / rx);
	const double e = atan2(-((double)end.y - center.y) / ry, ((double)end.x - center.x) / rx);
	if (!isfinite(s) || !isfinite(e)) {
		fEmpty = true;
		return;
	}
	fStartAngle = NormalizedAngle(s * kDegrees);
	fSweep = NormalizedAngle(e * kDegrees - fStartAngle);
}


YArcGenerator::YArcGenerator(YPoint center, float x_radius, float y_radius, float start_angle,
	float arc_angle)
	:
	fCenter(center),
	fRadius(fabsf(x_radius), fabsf(y_radius))
{
	if (!isfinite(start_angle) || isnan(arc_angle)) {
		fEmpty = true;
		return;
	}
	fStartAngle = NormalizedAngle(start_angle);
	if (arc_angle >= 360 || arc_angle <= -360)
		fWhole = true;
	else
		fSweep = arc_angle >= 0 ? arc_angle : 360.0 + arc_angle;
}


bool
YArcGenerator::Start(int32 &x, int32 &y, int32 &run, bool loop_x, float pixel_size)
{
	fLoopX = loop_x;
	if (!loop_x) {
		YOL_WARNING("[RENDER]: %s --- LoopY not supported yet!", "Start");
		return false;
	}
	fPieceCount = fPiece = fRow = 0;
	fColumns = YEllipseColumns(0, 0);
	if (fEmpty || !(pixel_size > 0))
		return false;

	double cx = fCenter.x, cy = fCenter.y;
	YPoint radius = fRadius;
	if (pixel_size != 1) {
		cx /= pixel_size;
		cy /= pixel_size;
		radius.x /= pixel_size;
		radius.y /= pixel_size;
	}
	cx = floor(cx);
	cy = floor(cy);
	if (!(fabs(cx) <= kCenterLimit && fabs(cy) <= kCenterLimit))
		return false;
	fCx = (int32)cx;
	fCy = (int32)cy;
	fColumns = YEllipseColumns(radius.x, radius.y);
	return Next(x, y, run);
}


bool
YArcGenerator::Next(int32 &x, int32 &y, int32 &run)
{
	if (!fLoopX) {
		YOL_WARNING("[RENDER]: %s --- LoopY not supported yet!", "Next");
		return false;
	}

	for (;;) {
		while (fPiece < fPieceCount) {
			const Piece &piece = fPieces[fPiece];
			// Angles run monotonically along a piece, so the swept pixels of it are at most two
			// runs (when the unswept gap lies inside it).
			int32 row = fRow;
			while (row <= piece.bottom && !Contains(piece.x, row))
				row++;
			if (row > piece.bottom) {
				fPiece++;
				fRow = fPiece < fPieceCount ? fPieces[fPiece].top : 0;
				continue;
			}
			int32 last = row;
			while (last < piece.bottom && Contains(piece.x, last + 1))
				last++;
			fRow = last + 1;
			x = fCx + piece.x;
			y = fCy + row;
			run = last - row;
			return true;
		}
		if (!LoadColumn())
			return false;
	}
}


// The next column of the upper-left quarter and its three mirror images, as up to four pieces.
bool
YArcGenerator::LoadColumn()
{
	int32 column, top, bottom;
	if (!fColumns.Next(column, top, bottom))
		return false;

	fPieceCount = 0;
	const int32 sides = column != 0 ? 2 : 1;
	for (int32 side = 0; side < sides; side++) {
		const int32 px = side == 0 ? column : -column;
		if (bottom == 0) {
			// The column reaches the centre row: one piece through it.
			fPieces[fPieceCount++] = Piece{px, top, -top};
		} else {
			fPieces[fPieceCount++] = Piece{px, top, bottom};
			fPieces[fPieceCount++] = Piece{px, -bottom, -top};
		}
	}
	fPiece = 0;
	fRow = fPieces[0].top;
	return true;
}


bool
YArcGenerator::Contains(int32 dx, int32 dy) const
{
	if (fWhole)
		return true;
	const double angle = atan2(-(double)dy / fRadius.y, (double)dx / fRadius.x) * kDegrees;
	const double from = NormalizedAngle(angle - fStartAngle);
	return from <= fSweep + kAngleSlack || from >= 360 - kAngleSlack;
}
