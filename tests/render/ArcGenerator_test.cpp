/*
 * Checks the ellipse-arc walkers by the pixels they give: the stepper yol_get_arc_12, the column
 * grouping of YEllipseColumns and the complete YArcGenerator. ArcPixels calls Start once, then
 * Next until it is false, and flattens the vertical runs into a set, so arcs are compared without
 * regard to drawing order. Whole ellipses serve as the reference for partial arcs. Pixel y grows
 * downward while angles grow counter-clockwise, so y offsets change sign wherever an angle is
 * worked out.
 */
#include <yolxx/render/ArcGenerator.h>
#include <yolxx/render/EllipseColumns.h>

#include <math.h>

#include <limits>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "render/RenderTestUtil.h"

namespace {

typedef std::set<std::pair<int32, int32>> PixelSet;

// Every pixel the generator gives; duplicates counted.
PixelSet
ArcPixels(YArcGenerator arc, int *duplicates = NULL)
{
	// Start already gives a run, so it is recorded before Next is asked; if Start refuses, the set
	// stays empty. A run counts the pixels below y: y = 47 with run = 3 covers 47 to 50. The size
	// limit ends a walk that keeps giving new pixels.
	PixelSet pixels;
	int32 x, y, run;
	int repeated = 0;
	if (arc.Start(x, y, run, true, 1)) {
		do {
			EXPECT_GE(run, 0);
			for (int32 i = 0; i <= run; i++) {
				if (!pixels.insert({x, y + i}).second)
					repeated++;
			}
		} while (arc.Next(x, y, run) && pixels.size() < 1000000);
	}
	if (duplicates != NULL)
		*duplicates = repeated;
	return pixels;
}

// Angles are in degrees, 0 pointing right. The centre 50.5 is the middle of pixel 50, so the shape
// mirrors evenly about pixel (50, 50).
PixelSet
Arc(float radius_x, float radius_y, float start, float sweep)
{
	return ArcPixels(YArcGenerator(YPoint(50.5f, 50.5f), radius_x, radius_y, start, sweep));
}

PixelSet
Ellipse(float radius_x, float radius_y)
{
	return Arc(radius_x, radius_y, 0, 360);
}

TEST(ArcStepper, RefusesRadiiAndRangesItCannotStep)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	struct Row {
		const char *what;
		YPoint radius, from, to;
	} rows[] = {
		{"zero x radius", YPoint(0, 5), YPoint(-5, 0), YPoint(5, 0)},
		{"zero y radius", YPoint(5, 0), YPoint(-5, 0), YPoint(5, 0)},
		{"negative radius", YPoint(-5, 5), YPoint(-5, 0), YPoint(5, 0)},
		{"NaN radius", YPoint(nan, 5), YPoint(-5, 0), YPoint(5, 0)},
		{"radius beyond 2^22", YPoint(5e6f, 5), YPoint(-5, 0), YPoint(5, 0)},
		{"a start below the centre", YPoint(5, 5), YPoint(-5, 1), YPoint(5, 0)},
		{"an end below the centre", YPoint(5, 5), YPoint(-5, 0), YPoint(5, 1)},
		{"an end left of the start", YPoint(5, 5), YPoint(3, 0), YPoint(-3, 0)},
		{"a NaN start", YPoint(5, 5), YPoint(nan, 0), YPoint(5, 0)},
	};
	// Each row spoils one condition of an otherwise steppable call. The points are relative to the
	// centre, with y up to 0 for the upper half, so a y of 1 lies below it.
	for (const Row &row : rows) {
		SCOPED_TRACE(row.what);
		int32 x = 0, y = 0;
		YPoint squares(-1, -1);
		float decision = 0;
		EXPECT_FALSE(yol_get_arc_12(row.radius, row.from, row.to, x, y, squares, decision));
	}
}

TEST(ArcStepper, WalksTheUpperHalfOnePixelAtATimeLeftToRight)
{
	const YPoint radius(5, 5), from(-5, 0), to(5, 0);
	YPoint squares(-1, -1);
	float decision = 0;
	int32 x = 99, y = 99;
	ASSERT_TRUE(yol_get_arc_12(radius, from, to, x, y, squares, decision));
	EXPECT_EQ(x, -5);
	EXPECT_EQ(y, 0);
	// The first call places x, y on the start and turns squares from (-1, -1) into the squared
	// radii, 5 * 5 = 25. The later calls need squares and decision handed back unchanged.
	EXPECT_EQ(squares, YPoint(25, 25));
	int steps = 0;
	// The condition itself takes the step, so px and py still hold the previous pixel inside the
	// body.
	for (int32 px = x, py = y; yol_get_arc_12(radius, from, to, x, y, squares, decision);
			px = x, py = y) {
		ASSERT_LT(++steps, 100);
		EXPECT_LE(y, 0);
		EXPECT_GE(x, px);
		EXPECT_LE(abs(x - px), 1);
		EXPECT_LE(abs(y - py), 1);
		EXPECT_TRUE(x != px || y != py);
	}
	// Going from x = -5 to 5 takes 10 steps even if each one moves sideways; more than 10 shows
	// that some steps are purely vertical, as on the steep sides.
	EXPECT_GT(steps, 10);
}

TEST(EllipseColumns, GroupsTheLeftQuarterByColumn)
{
	struct Column {
		int32 x, top, bottom;
	};
	// Top and bottom are inclusive and relative to the centre: column -5 holds the four pixels
	// from y = -3 to 0. The centre column 0 belongs to the quarter too.
	const std::vector<Column> expected = {
		{-5, -3, 0}, {-4, -4, -4}, {-3, -5, -5}, {-2, -5, -5}, {-1, -5, -5}, {0, -5, -5},
	};
	YEllipseColumns columns(5, 5);
	for (const Column &c : expected) {
		int32 x, top, bottom;
		ASSERT_TRUE(columns.Next(x, top, bottom));
		EXPECT_EQ(x, c.x);
		EXPECT_EQ(top, c.top);
		EXPECT_EQ(bottom, c.bottom);
	}
	int32 x, top, bottom;
	EXPECT_FALSE(columns.Next(x, top, bottom));
	EXPECT_FALSE(YEllipseColumns(0, 5).Next(x, top, bottom));
}

TEST(ArcGenerator, CirclesAreAsWideAsTheyAreHigh)
{
	for (int r = 1; r <= 40; r++) {
		SCOPED_TRACE(testing::Message() << "radius " << r);
		const PixelSet circle = Ellipse((float)r, (float)r);
		// Extremes start inverted, so an empty circle gives a width of -2^31, which still fits
		// int32 and fails the checks below.
		int32 left = 1 << 30, right = -(1 << 30), top = 1 << 30, bottom = -(1 << 30);
		for (const auto &p : circle) {
			left = std::min(left, p.first);
			right = std::max(right, p.first);
			top = std::min(top, p.second);
			bottom = std::max(bottom, p.second);
			// Symmetric about the diagonal through the centre (50, 50).
			EXPECT_TRUE(circle.count({50 + (p.second - 50), 50 + (p.first - 50)}))
				<< p.first << ", " << p.second;
		}
		// Both extremes are drawn pixels, so radius 5 reaches from 45 to 55: a difference of 10,
		// but 11 pixels.
		EXPECT_EQ(right - left, 2 * r);
		EXPECT_EQ(bottom - top, 2 * r);
	}
}

TEST(ArcGenerator, GivesEveryPixelOnce)
{
	// The angles put the seams where repeats could arise: 170 with sweep 20 crosses the left end
	// at 180, and 100 with sweep 340 ends at 440 = 80, leaving only a gap around the top.
	const float arcs[][4] = {
		{7, 4, 0, 360}, {3, 9, 0, 360}, {10, 10, 10, 80}, {10, 10, 170, 20}, {10, 10, 100, 340},
		{0.5f, 0.5f, 0, 360}, {1, 6, 90, 180},
	};
	for (const auto &a : arcs) {
		int duplicates = -1;
		ArcPixels(YArcGenerator(YPoint(50.5f, 50.5f), a[0], a[1], a[2], a[3]), &duplicates);
		EXPECT_EQ(duplicates, 0) << a[0] << " " << a[1] << " " << a[2] << " " << a[3];
	}
}

TEST(ArcGenerator, SweepsOf360OrMoreDrawTheWholeEllipse)
{
	const PixelSet whole = Ellipse(9, 6);
	// Fixing the count keeps the comparisons below from passing on two empty sets.
	EXPECT_EQ(whole.size(), 48u);
	for (float sweep : {360.0f, 720.0f, -360.0f, -400.0f, 1e30f}) {
		for (float start : {0.0f, 45.0f, -90.0f, 1000.0f})
			EXPECT_EQ(Arc(9, 6, start, sweep), whole) << start << " " << sweep;
	}
}

TEST(ArcGenerator, QuartersMakeUpTheEllipse)
{
	for (const YPoint radius : {YPoint(9, 6), YPoint(4, 11), YPoint(12, 12)}) {
		// Neighbouring quarters may share the pixel on the axis between them, so the quadrant
		// checks admit 0 and the set absorbs the repeat.
		PixelSet all;
		for (float start : {0.0f, 90.0f, 180.0f, 270.0f}) {
			const PixelSet quarter = Arc(radius.x, radius.y, start, 90);
			for (const auto &p : quarter) {
				all.insert(p);
				// Each quarter stays in its own quadrant about the centre pixel (50, 50).
				const int32 dx = p.first - 50, dy = 50 - p.second;
				if (start == 0)
					EXPECT_TRUE(dx >= 0 && dy >= 0);
				else if (start == 90)
					EXPECT_TRUE(dx <= 0 && dy >= 0);
				else if (start == 180)
					EXPECT_TRUE(dx <= 0 && dy <= 0);
				else
					EXPECT_TRUE(dx >= 0 && dy <= 0);
			}
		}
		EXPECT_EQ(all, Ellipse(radius.x, radius.y));
	}
}

TEST(ArcGenerator, ArcsAreTheEllipsePixelsInTheSweptAngles)
{
	const float rx = 20, ry = 13;
	const PixelSet ellipse = Ellipse(rx, ry);
	const float arcs[][2] = {{10, 80}, {200, 50}, {300, 120}, {-90, 45}, {30, -60}, {135, 0.5f}};
	for (const auto &a : arcs) {
		SCOPED_TRACE(testing::Message() << "start " << a[0] << " sweep " << a[1]);
		const PixelSet arc = Arc(rx, ry, a[0], a[1]);
		// Brings the start into 0 to 360, so -90 becomes 270. A negative sweep counts as its
		// complement: 30 with -60 covers 300 degrees counter-clockwise, from 30 to 330.
		const double start = fmod(fmod(a[0], 360.0) + 360.0, 360.0);
		const double sweep = a[1] >= 0 ? a[1] : 360.0 + a[1];
		for (const auto &p : ellipse) {
			// Dividing by the radii first gives the angle on the ellipse's parameter circle, not
			// the plain geometric angle.
			const double angle = atan2(-(p.second - 50) / (double)ry, (p.first - 50) / (double)rx)
				* 180 / M_PI;
			// Distance counter-clockwise from the start; adding 720 keeps it positive before fmod.
			// With start 300 and sweep 120, angle 30 gives 450, hence 90 and inside, while angle
			// 100 gives 160 and outside.
			const double from = fmod(angle - start + 720.0, 360.0);
			// The second test catches a pixel that rounding puts just before the start, where the
			// distance wraps to nearly 360.
			const bool inside = from <= sweep + 1e-4 || from >= 360 - 1e-4;
			EXPECT_EQ(arc.count(p) == 1, inside) << p.first << ", " << p.second;
		}
		// The loop above visits only ellipse pixels, so stray pixels of the arc need this check
		// the other way.
		for (const auto &p : arc)
			EXPECT_TRUE(ellipse.count(p)) << p.first << ", " << p.second;
	}
}

TEST(ArcGenerator, AnArcInTheLowerHalfStaysThere)
{
	const PixelSet arc = Arc(10, 10, 200, 50);
	// Without this an empty arc would pass the loop unnoticed.
	ASSERT_FALSE(arc.empty());
	for (const auto &p : arc) {
		EXPECT_LE(p.first, 50);
		EXPECT_GT(p.second, 50);
	}
}

TEST(ArcGenerator, NegativeStartsAndSweepsWrapAround)
{
	EXPECT_EQ(Arc(10, 7, -90, 60), Arc(10, 7, 270, 60));
	EXPECT_EQ(Arc(10, 7, 30, -60), Arc(10, 7, 30, 300));
	EXPECT_EQ(Arc(10, 7, 725, 10), Arc(10, 7, 5, 10));
}

TEST(ArcGenerator, AZeroSweepIsThePixelsAtThatAngle)
{
	// At angle 0 the pixel is (50 + 10, 50); at 90 it is (50, 50 - 7), since up means a smaller y.
	EXPECT_EQ(Arc(10, 7, 0, 0), PixelSet({{60, 50}}));
	EXPECT_EQ(Arc(10, 7, 90, 0), PixelSet({{50, 43}}));
}

TEST(ArcGenerator, PointsAreTakenByTheirDirection)
{
	const YPoint c(50.5f, 50.5f);
	const float rx = 12, ry = 8;
	for (float start : {0.0f, 30.0f, 100.0f, 200.0f, 300.0f}) {
		for (float sweep : {15.0f, 90.0f, 250.0f}) {
			const double s = start * M_PI / 180, e = (start + sweep) * M_PI / 180;
			// The points on the ellipse, and the same directions further out.
			const YPoint a(c.x + rx * cos(s), c.y - ry * sin(s)), b(c.x + rx * cos(e),
				c.y - ry * sin(e));
			// Scaling both offsets by 3 keeps the direction: for start 0 the point moves from x =
			// 62.5 to 86.5 at the same y.
			const YPoint far_a(c.x + 3 * rx * cos(s), c.y - 3 * ry * sin(s));
			const PixelSet byAngle = ArcPixels(YArcGenerator(c, rx, ry, start, sweep));
			EXPECT_EQ(ArcPixels(YArcGenerator(c, rx, ry, a, b)), byAngle);
			EXPECT_EQ(ArcPixels(YArcGenerator(c, rx, ry, far_a, b)), byAngle);
		}
	}
}

TEST(ArcGenerator, RefusesRowRunsWithAWarning)
{
	YArcGenerator arc(YPoint(5, 5), 3, 3, 0.0f, 90.0f);
	int32 x, y, run;
	std::string out = render_test::CapturedOutput([&] { EXPECT_FALSE(arc.Start(x, y, run, false, 1)); });
	EXPECT_EQ(out, "\x1b[32mWarning: [RENDER]: Start --- LoopY not supported yet!\x1b[0m\n");
	// Next refuses by itself after the failed Start, with its own name in the warning.
	out = render_test::CapturedOutput([&] { EXPECT_FALSE(arc.Next(x, y, run)); });
	EXPECT_EQ(out, "\x1b[32mWarning: [RENDER]: Next --- LoopY not supported yet!\x1b[0m\n");
}

TEST(ArcGenerator, RefusesWhatItCannotWalk)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	int32 x, y, run;
	// A pixel size of 0 is refused; the calls after it spoil a radius, an angle or the centre
	// instead. A centre at 3e9 does not fit int32.
	EXPECT_FALSE(YArcGenerator(YPoint(5, 5), 3, 3, 0.0f, 90.0f).Start(x, y, run, true, 0));
	EXPECT_FALSE(YArcGenerator(YPoint(5, 5), 0, 3, 0.0f, 90.0f).Start(x, y, run, true, 1));
	EXPECT_FALSE(YArcGenerator(YPoint(5, 5), 3, 3, nan, 90.0f).Start(x, y, run, true, 1));
	EXPECT_FALSE(YArcGenerator(YPoint(5, 5), 3, 3, 0.0f, nan).Start(x, y, run, true, 1));
	EXPECT_FALSE(YArcGenerator(YPoint(3e9f, 5), 3, 3, 0.0f, 90.0f).Start(x, y, run, true, 1));
	EXPECT_FALSE(YArcGenerator(YPoint(nan, 5), 3, 3, 0.0f, 90.0f).Start(x, y, run, true, 1));
}

TEST(ArcGenerator, RadiiAreTakenAsAbsoluteValues)
{
	// Unlike yol_get_arc_12, which refuses a negative radius, the generator drops the sign.
	EXPECT_EQ(ArcPixels(YArcGenerator(YPoint(50.5f, 50.5f), -6, -4, 10.0f, 100.0f)),
		Arc(6, 4, 10, 100));
}

}
