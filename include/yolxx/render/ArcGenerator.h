#pragma once

#include <yolxx/graphics/Point.h>
#include <yolxx/render/EllipseColumns.h>
#include <yolxx/support/SupportDefs.h>

// Walks an elliptical arc as vertical runs of pixels: exactly those pixels of the outline that
// YRender::StrokeEllipse draws for the same ellipse whose angle from the centre lies in the swept
// range, each pixel once. Angles are in degrees, 0 at the right-hand end of the horizontal axis,
// counter-clockwise on the screen (upwards first). A plain value used by one thread.
//
// Each result is one run: the pixels (x, y) to (x, y + run), run >= 0. The runs come column pair
// by column pair from the outside in (a column left of the centre, then its mirror image).
class YOLXX_EXPORT YArcGenerator {
public:
	// The arc from the point `start` counter-clockwise to the point `end`, each taken by its
	// direction from the centre; equal points sweep nothing but the pixels at that angle.
	YArcGenerator(YPoint center, float x_radius, float y_radius, YPoint start, YPoint end);
	// The arc from start_angle over arc_angle degrees counter-clockwise; a negative arc_angle
	// sweeps the remaining 360 + arc_angle degrees, and 360 or more (or -360 or less) the whole
	// ellipse. Non-finite angles give no arc.
	YArcGenerator(YPoint center, float x_radius, float y_radius, float start_angle,
		float arc_angle);

	// Only column runs exist: loop_x false warns and gives false, as does a pixel size not above
	// 0, a centre that is not finite or lies more than 2^30 pixels out, and a radius the stepper
	// refuses (yol_get_arc_12).
	bool Start(int32 &x, int32 &y, int32 &run, bool loop_x, float pixel_size);
	bool Next(int32 &x, int32 &y, int32 &run);

private:
	struct Piece {
		int32 x;
		int32 top;
		int32 bottom;
	};

	bool LoadColumn();
	bool Contains(int32 dx, int32 dy) const;

	YPoint fCenter;
	YPoint fRadius;
	// Start of the sweep in [0, 360) and its size in [0, 360]; fWhole for the full ellipse.
	double fStartAngle = 0;
	double fSweep = 0;
	bool fWhole = false;
	bool fEmpty = false;
	bool fLoopX = false;

	YEllipseColumns fColumns = YEllipseColumns(0, 0);
	int32 fCx = 0;
	int32 fCy = 0;
	// The current column pair's pieces of outline, relative to the centre pixel, and the next
	// row of fPieces[fPiece] to look at.
	Piece fPieces[4] = {};
	int32 fPieceCount = 0;
	int32 fPiece = 0;
	int32 fRow = 0;
};
