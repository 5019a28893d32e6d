/*
 * Checks that a polygon keeps its points in order together with the rectangle that bounds them,
 * through construction, appending, mapping and copying. The tests read the state back through
 * CountPoints, Points and Frame. Refused calls are followed by such reads too, so a refusal that
 * left half a change behind would show.
 */
#include <yolxx/graphics/Polygon.h>

#include <limits.h>

#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/GeometryTestUtil.h"
#include "support/Alloc.h"

namespace {

// Copies the points into a vector, so that order, count and values are compared at once. An empty
// polygon would give nullptr + 0, which C++ allows, and an empty vector.
std::vector<YPoint>
PointsOf(const YPolygon &polygon)
{
	return std::vector<YPoint>(polygon.Points(), polygon.Points() + polygon.CountPoints());
}

void
ExpectEmpty(const YPolygon &polygon)
{
	// The frame (0, 0, -1, -1) is invalid, which sets a polygon without points apart from one with
	// a single point at the origin, whose frame (0, 0, 0, 0) is valid.
	EXPECT_EQ(polygon.CountPoints(), 0);
	EXPECT_EQ(polygon.Points(), nullptr);
	EXPECT_EQ(polygon.Frame(), YRect(0, 0, -1, -1));
}

TEST(Polygon, FrameBoundsEveryPoint)
{
	// In the first row left 1 and bottom 7 come from the second point, right 5 and top 2 from the
	// third, so the edges are found separately. A single point gives a valid frame of zero size.
	struct Row {
		std::vector<YPoint> points;
		YRect frame;
	} rows[] = {
		{{YPoint(3, 4), YPoint(1, 7), YPoint(5, 2)}, YRect(1, 2, 5, 7)},
		{{YPoint(3, 4)}, YRect(3, 4, 3, 4)},
		{{YPoint(-1, -1), YPoint(-1, -1)}, YRect(-1, -1, -1, -1)},
		{{YPoint(0, 10), YPoint(10, 0), YPoint(-5, 5)}, YRect(-5, 0, 10, 10)},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(testing::PrintToString(row.frame));
		YPolygon polygon(row.points.data(), (int32)row.points.size());
		EXPECT_EQ(polygon.CountPoints(), (int32)row.points.size());
		EXPECT_EQ(PointsOf(polygon), row.points);
		EXPECT_EQ(polygon.Frame(), row.frame);
	}
}

TEST(Polygon, AddPointsAppendsInOrderAndGrowsTheFrame)
{
	const YPoint first[] = {YPoint(1, 1), YPoint(2, 3)};
	const YPoint second[] = {YPoint(-4, 2), YPoint(0, 9)};
	YPolygon polygon(first, 2);
	EXPECT_TRUE(polygon.AddPoints(second, 2));
	EXPECT_EQ(PointsOf(polygon),
		(std::vector<YPoint>{YPoint(1, 1), YPoint(2, 3), YPoint(-4, 2), YPoint(0, 9)}));
	EXPECT_EQ(polygon.Frame(), YRect(-4, 1, 2, 9));

	// Its own points, which the growth moves, come out whole.
	EXPECT_TRUE(polygon.AddPoints(polygon.Points(), polygon.CountPoints()));
	EXPECT_EQ(polygon.CountPoints(), 8);
	EXPECT_EQ(polygon.Points()[7], YPoint(0, 9));
	EXPECT_EQ(polygon.Frame(), YRect(-4, 1, 2, 9));
}

TEST(Polygon, AddPointsRefusesBadInputAndChangesNothing)
{
	const YPoint points[] = {YPoint(1, 1), YPoint(2, 3)};
	YPolygon empty;
	EXPECT_FALSE(empty.AddPoints(NULL, 2));
	EXPECT_FALSE(empty.AddPoints(points, 0));
	EXPECT_FALSE(empty.AddPoints(points, -3));
	ExpectEmpty(empty);
	// A constructor has no result to report a refusal with, so a null array shows as an empty
	// polygon.
	YPolygon fromNull(NULL, 4);
	ExpectEmpty(fromNull);

	// The call below asks for 2 + (INT_MAX - 1) points, one more than an int32 can count, from an
	// array of two.
	YPolygon polygon(points, 2);
	// A total past the largest int32 is refused before anything is allocated.
	EXPECT_FALSE(polygon.AddPoints(points, INT_MAX - 1));
	EXPECT_EQ(polygon.CountPoints(), 2);

	// Makes the next allocation fail. The reset comes before the checks so that the failure stays
	// confined to AddPoints.
	yol_alloc_fail(1);
	bool added = polygon.AddPoints(points, 1);
	yol_alloc_fail_reset();
	EXPECT_FALSE(added);
	EXPECT_EQ(PointsOf(polygon), (std::vector<YPoint>{YPoint(1, 1), YPoint(2, 3)}));
	EXPECT_EQ(polygon.Frame(), YRect(1, 1, 2, 3));
}

TEST(Polygon, MapToScalesEachAxis)
{
	const YPoint points[] = {YPoint(0, 0), YPoint(10, 5), YPoint(2.5f, 10)};
	YPolygon polygon(points, 3);
	// The scales are 20 / 10 = 2 across and 40 / 10 = 4 down, so (10, 5) becomes (20, 20).
	EXPECT_TRUE(polygon.MapTo(YRect(0, 0, 10, 10), YRect(0, 0, 20, 40)));
	EXPECT_EQ(PointsOf(polygon),
		(std::vector<YPoint>{YPoint(0, 0), YPoint(20, 20), YPoint(5, 40)}));
	EXPECT_EQ(polygon.Frame(), YRect(0, 0, 20, 40));

	// Moving and shrinking onto an offset rectangle.
	EXPECT_TRUE(polygon.MapTo(YRect(0, 0, 20, 40), YRect(100, 50, 110, 60)));
	EXPECT_EQ(PointsOf(polygon),
		(std::vector<YPoint>{YPoint(100, 50), YPoint(110, 55), YPoint(102.5f, 60)}));
	EXPECT_EQ(polygon.Frame(), YRect(100, 50, 110, 60));

	// A flat target rectangle is allowed and flattens the polygon.
	EXPECT_TRUE(polygon.MapTo(YRect(100, 50, 110, 60), YRect(0, 3, 10, 3)));
	EXPECT_EQ(polygon.Frame(), YRect(0, 3, 10, 3));
}

TEST(Polygon, MapToRefusesDegenerateRectangles)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const YPoint points[] = {YPoint(1, 2), YPoint(3, 4)};
	// A flat source has no size to divide by, so it is refused although a flat target is not.
	// Invalid and NaN rectangles are refused on either side.
	struct Row {
		YRect from, to;
	} rows[] = {
		{YRect(5, 0, 5, 10), YRect(0, 0, 10, 10)},
		{YRect(0, 5, 10, 5), YRect(0, 0, 10, 10)},
		{YRect(0, 0, -1, -1), YRect(0, 0, 10, 10)},
		{YRect(0, 0, 10, 10), YRect(0, 0, -1, -1)},
		{YRect(0, 0, 10, nan), YRect(0, 0, 10, 10)},
		{YRect(0, 0, 10, 10), YRect(nan, 0, 10, 10)},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(testing::PrintToString(row.from) + " to " + testing::PrintToString(row.to));
		YPolygon polygon(points, 2);
		EXPECT_FALSE(polygon.MapTo(row.from, row.to));
		EXPECT_EQ(PointsOf(polygon), (std::vector<YPoint>{YPoint(1, 2), YPoint(3, 4)}));
		EXPECT_EQ(polygon.Frame(), YRect(1, 2, 3, 4));
	}
	YPolygon empty;
	EXPECT_FALSE(empty.MapTo(YRect(0, 0, 10, 10), YRect(0, 0, 20, 20)));
	ExpectEmpty(empty);
}

TEST(Polygon, CopiesAndAssignmentCopyThePoints)
{
	const YPoint points[] = {YPoint(1, 2), YPoint(3, 4)};
	YPolygon source(points, 2);

	YPolygon fromPointer(&source);
	YPolygon copied(source);
	YPolygon assigned;
	assigned = source;
	for (const YPolygon *polygon : {&fromPointer, &copied, &assigned}) {
		EXPECT_EQ(PointsOf(*polygon), PointsOf(source));
		EXPECT_EQ(polygon->Frame(), source.Frame());
		// Different addresses show that the points were copied, not shared.
		EXPECT_NE(polygon->Points(), source.Points());
	}

	YPolygon fromNullPointer((const YPolygon *)NULL);
	ExpectEmpty(fromNullPointer);

	assigned = YPolygon();
	ExpectEmpty(assigned);

	// The alias makes this a self-assignment, which would lose the points if they were freed
	// before being copied.
	YPolygon &self = source;
	source = self;
	EXPECT_EQ(PointsOf(source), (std::vector<YPoint>{YPoint(1, 2), YPoint(3, 4)}));
	EXPECT_EQ(source.Frame(), YRect(1, 2, 3, 4));
}

TEST(Polygon, PrintToStreamPrintsEachPoint)
{
	const YPoint points[] = {YPoint(1, 2), YPoint(-3.5f, 4)};
	YPolygon polygon(points, 2);
	EXPECT_EQ(CapturedOutput([&] { polygon.PrintToStream(); }),
		"YPoint(1, 2)YPoint(-3.5, 4)");
	YPolygon empty;
	EXPECT_EQ(CapturedOutput([&] { empty.PrintToStream(); }), "");
}

}
