/*
 * Checks regions, which are ordered lists of rectangles with a frame around them. Table tests fix
 * the exact pieces, their order and the frame after each operation, and another group makes one
 * allocation after another fail. Random runs then apply the same operation to a region, to a plain
 * list model and, in the smaller runs, to a bitmap of cells. The model shows that the list is
 * exactly the expected one, and the bitmap, built independently of it, shows that the covered area
 * is right. The model functions therefore define the order of strips that the tables spell out by
 * hand.
 */
#include <yolxx/graphics/Region.h>

#include <math.h>

#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/GeometryTestUtil.h"
#include "support/Alloc.h"

namespace {

// Comparing two of these compares order and repeats as well as the rectangles, so a region with
// the right area but differently cut pieces fails.
typedef std::vector<YRect> Rects;

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// A region with exactly these pieces: each one, meeting the earlier ones on edge lines at most, is
// taken in whole by Include.
YRegion
RegionWith(const Rects &pieces)
{
	YRegion region;
	for (const YRect &piece : pieces)
		EXPECT_TRUE(region.Include(piece));
	// Include would cut a piece that overlaps an earlier one, and the list would no longer equal
	// the input. That exposes a badly written table row before the operation under test runs. A
	// function returning a value cannot use ASSERT, hence EXPECT.
	EXPECT_EQ(Pieces(region), pieces) << "the pieces overlap";
	return region;
}

void
ExpectRegion(const YRegion &region, const Rects &pieces, YRect frame)
{
	// The frame is passed in rather than computed from the pieces, so a frame left stale after a
	// change is found even when the pieces are right.
	EXPECT_EQ(Pieces(region), pieces);
	EXPECT_EQ(region.Frame(), frame);
}

TEST(Region, ConstructionAndAccess)
{
	YRegion empty;
	ExpectRegion(empty, {}, YRect(0, 0, -1, -1));
	EXPECT_EQ(empty.RectAt(0), YRect(0, 0, -1, -1));

	YRegion one(YRect(1, 2, 3, 4));
	ExpectRegion(one, {YRect(1, 2, 3, 4)}, YRect(1, 2, 3, 4));
	// An index out of range, below zero or equal to the count, gives the empty rectangle rather
	// than reading past the list.
	EXPECT_EQ(one.RectAt(-1), YRect(0, 0, -1, -1));
	EXPECT_EQ(one.RectAt(one.CountRects()), YRect(0, 0, -1, -1));

	YRegion invalid(YRect(5, 5, 4, 4));
	ExpectRegion(invalid, {}, YRect(0, 0, -1, -1));

	YRegion copy(one);
	ExpectRegion(copy, {YRect(1, 2, 3, 4)}, YRect(1, 2, 3, 4));
	YRegion copyOfEmpty(empty);
	ExpectRegion(copyOfEmpty, {}, YRect(0, 0, -1, -1));

	copy.Set(YRect(0, 0, 1, 1));
	ExpectRegion(copy, {YRect(0, 0, 1, 1)}, YRect(0, 0, 1, 1));
	// Set with an invalid rectangle empties the region; it does not keep the earlier pieces as a
	// refused Include does.
	copy.Set(YRect(kNaN, 0, 1, 1));
	ExpectRegion(copy, {}, YRect(0, 0, -1, -1));

	YRegion two = RegionWith({YRect(0, 0, 1, 1), YRect(5, 5, 6, 6)});
	two.MakeEmpty();
	ExpectRegion(two, {}, YRect(0, 0, -1, -1));
}

TEST(Region, AssignmentCopiesEveryPieceInOrder)
{
	// The last piece lies left of the others, so a copy that sorted its pieces would be noticed.
	YRegion source = RegionWith({YRect(0, 0, 10, 10), YRect(12, 5, 15, 15), YRect(-3, 2, -1, 4)});
	YRegion target(YRect(100, 100, 200, 200));
	target = source;
	ExpectRegion(target, Pieces(source), YRect(-3, 0, 15, 15));

	// Through the alias this is a self-assignment, which must not clear the list before reading
	// it.
	YRegion &self = target;
	target = self;
	ExpectRegion(target, Pieces(source), YRect(-3, 0, 15, 15));

	target = YRegion();
	ExpectRegion(target, {}, YRect(0, 0, -1, -1));
}

TEST(Region, IncludeAppendsOnlyTheNewArea)
{
	// The new rectangle is cut by the existing pieces, and what remains is appended in the order
	// top, bottom, left, right. In "overlapping a corner" the overlap is (5, 5, 10, 10): the top
	// and left strips have no size and are dropped, the bottom one is (5, 10, 15, 15) and the
	// right one (10, 5, 15, 10). Existing pieces keep their place and shape. A rectangle that is
	// already covered still counts as success.
	struct Row {
		const char *name;
		Rects start;
		YRect include;
		bool result;
		Rects pieces;
		YRect frame;
	} rows[] = {
		{"into an empty region", {}, YRect(0, 0, 10, 10), true,
			{YRect(0, 0, 10, 10)}, YRect(0, 0, 10, 10)},
		{"again, already covered", {YRect(0, 0, 10, 10)}, YRect(0, 0, 10, 10), true,
			{YRect(0, 0, 10, 10)}, YRect(0, 0, 10, 10)},
		{"inside a piece", {YRect(0, 0, 10, 10)}, YRect(2, 2, 3, 3), true,
			{YRect(0, 0, 10, 10)}, YRect(0, 0, 10, 10)},
		{"overlapping a corner", {YRect(0, 0, 10, 10)}, YRect(5, 5, 15, 15), true,
			{YRect(0, 0, 10, 10), YRect(5, 10, 15, 15), YRect(10, 5, 15, 10)},
			YRect(0, 0, 15, 15)},
		{"beside, sharing an edge", {YRect(0, 0, 10, 10)}, YRect(10, 0, 20, 10), true,
			{YRect(0, 0, 10, 10), YRect(10, 0, 20, 10)}, YRect(0, 0, 20, 10)},
		{"apart", {YRect(0, 0, 10, 10)}, YRect(20, 20, 30, 30), true,
			{YRect(0, 0, 10, 10), YRect(20, 20, 30, 30)}, YRect(0, 0, 30, 30)},
		{"around a piece", {YRect(4, 4, 6, 6)}, YRect(0, 0, 10, 10), true,
			{YRect(4, 4, 6, 6), YRect(0, 0, 10, 4), YRect(0, 6, 10, 10), YRect(0, 4, 4, 6),
				YRect(6, 4, 10, 6)}, YRect(0, 0, 10, 10)},
		// Covered by two pieces together, so nothing is pending after the second.
		{"covered by two pieces", {YRect(0, 0, 10, 10), YRect(10, 0, 20, 10)},
			YRect(5, 0, 15, 10), true,
			{YRect(0, 0, 10, 10), YRect(10, 0, 20, 10)}, YRect(0, 0, 20, 10)},
		// The pending strips are cut again by later pieces, each in its own place.
		{"across two pieces",
			{YRect(0, 0, 4, 4), YRect(6, 0, 10, 4)}, YRect(2, 2, 8, 6), true,
			{YRect(0, 0, 4, 4), YRect(6, 0, 10, 4), YRect(2, 4, 8, 6), YRect(4, 2, 6, 4)},
			YRect(0, 0, 10, 6)},
		{"an invalid rectangle", {YRect(0, 0, 10, 10)}, YRect(5, 5, 4, 4), false,
			{YRect(0, 0, 10, 10)}, YRect(0, 0, 10, 10)},
		{"a NaN rectangle", {}, YRect(0, 0, kNaN, 1), false, {}, YRect(0, 0, -1, -1)},
		// A flat rectangle touching a piece keeps its zero-height strips, three of them.
		{"a line", {YRect(0, 0, 10, 10)}, YRect(10, 2, 14, 2), true,
			{YRect(0, 0, 10, 10), YRect(10, 2, 14, 2), YRect(10, 2, 14, 2), YRect(10, 2, 14, 2)},
			YRect(0, 0, 14, 10)},
		{"a line inside", {YRect(0, 0, 10, 10)}, YRect(2, 2, 8, 2), true,
			{YRect(0, 0, 10, 10)}, YRect(0, 0, 10, 10)},
		{"a partly touching rectangle", {YRect(0, 0, 10, 10)}, YRect(10, 5, 15, 15), true,
			{YRect(0, 0, 10, 10), YRect(10, 10, 15, 15), YRect(10, 5, 15, 10)},
			YRect(0, 0, 15, 15)},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.name);
		YRegion region = RegionWith(row.start);
		EXPECT_EQ(region.Include(row.include), row.result);
		ExpectRegion(region, row.pieces, row.frame);

		YRegion viaOperator = RegionWith(row.start);
		EXPECT_EQ(&(viaOperator |= row.include), &viaOperator);
		ExpectRegion(viaOperator, row.pieces, row.frame);

		// The binary operator has to leave its left operand alone, which the const start and the
		// check after it confirm.
		const YRegion start = RegionWith(row.start);
		ExpectRegion(start | row.include, row.pieces, row.frame);
		ExpectRegion(start, row.start, RegionWith(row.start).Frame());
	}
}

TEST(Region, IncludeOfARegionIncludesEachPieceInTurn)
{
	YRegion region(YRect(0, 0, 10, 10));
	// The first piece overlaps the region's corner and comes in as two strips; the second lies
	// apart and comes in whole, which makes four pieces together with the original.
	YRegion other = RegionWith({YRect(5, 5, 15, 15), YRect(20, 0, 25, 5)});
	EXPECT_TRUE(region.Include(&other));
	ExpectRegion(region,
		{YRect(0, 0, 10, 10), YRect(5, 10, 15, 15), YRect(10, 5, 15, 10), YRect(20, 0, 25, 5)},
		YRect(0, 0, 25, 15));

	// Each later piece of the other is cut by the earlier ones already taken in: the two repeated
	// flat pieces an exclusion left in the other come in once.
	YRegion flat(YRect(0, 5, 10, 5));
	// The overlap with the line is (3, 5, 6, 5). The strips above and below it are both the whole
	// line again, and the two ends follow, which gives the four pieces expected next.
	EXPECT_TRUE(flat.Exclude(YRect(3, 0, 6, 10)));
	ASSERT_EQ(flat.CountRects(), 4);
	YRegion into;
	EXPECT_TRUE(into.Include(&flat));
	ExpectRegion(into, {YRect(0, 5, 10, 5)}, YRect(0, 5, 10, 5));

	YRegion empty;
	// Including an empty region or a null pointer answers false, like including an invalid
	// rectangle, and leaves the pieces alone. Exclude answers true in the same cases.
	EXPECT_FALSE(region.Include(&empty));
	EXPECT_FALSE(region.Include((const YRegion *)NULL));
	EXPECT_EQ(region.CountRects(), 4);

	// Here the list being read is also the list being extended, so it must neither grow without
	// end nor repeat its piece.
	YRegion self(YRect(0, 0, 10, 10));
	EXPECT_TRUE(self.Include(&self));
	ExpectRegion(self, {YRect(0, 0, 10, 10)}, YRect(0, 0, 10, 10));

	YRegion viaOperator(YRect(0, 0, 10, 10));
	EXPECT_EQ(&(viaOperator |= other), &viaOperator);
	ExpectRegion(viaOperator, Pieces(region), region.Frame());
	const YRegion start(YRect(0, 0, 10, 10));
	ExpectRegion(start | other, Pieces(region), region.Frame());
}

TEST(Region, ExcludeReplacesEachCutPieceByItsStrips)
{
	// The strips take the place of the piece they were cut from, again in the order top, bottom,
	// left, right. In "the middle piece of three", (10, 0, 15, 5) turns into (10, 0, 12, 5) and
	// (13, 0, 15, 5) between its unchanged neighbours. In "a line across", the cut has no width,
	// so the piece is split in two without losing area.
	struct Row {
		const char *name;
		Rects start;
		YRect exclude;
		Rects pieces;
		YRect frame;
	} rows[] = {
		{"a hole", {YRect(0, 0, 100, 100)}, YRect(10, 10, 20, 20),
			{YRect(0, 0, 100, 10), YRect(0, 20, 100, 100), YRect(0, 10, 10, 20),
				YRect(20, 10, 100, 20)}, YRect(0, 0, 100, 100)},
		{"a whole piece and part of the next",
			{YRect(0, 0, 10, 10), YRect(20, 0, 30, 10)}, YRect(0, 0, 25, 10),
			{YRect(25, 0, 30, 10)}, YRect(25, 0, 30, 10)},
		{"nothing it meets", {YRect(0, 0, 10, 10)}, YRect(20, 20, 30, 30),
			{YRect(0, 0, 10, 10)}, YRect(0, 0, 10, 10)},
		{"the whole frame", {YRect(0, 0, 10, 10), YRect(10, 0, 20, 10)}, YRect(0, 0, 20, 10),
			{}, YRect(0, 0, -1, -1)},
		{"an invalid rectangle", {YRect(0, 0, 10, 10)}, YRect(5, 5, 4, 4),
			{YRect(0, 0, 10, 10)}, YRect(0, 0, 10, 10)},
		// The strips share their inner edges with the excluded area.
		{"a touching rectangle", {YRect(0, 0, 10, 10)}, YRect(10, 0, 20, 10),
			{YRect(0, 0, 10, 10)}, YRect(0, 0, 10, 10)},
		{"the middle piece of three",
			{YRect(0, 0, 5, 5), YRect(10, 0, 15, 5), YRect(20, 0, 25, 5)},
			YRect(12, 0, 13, 5),
			{YRect(0, 0, 5, 5), YRect(10, 0, 12, 5), YRect(13, 0, 15, 5), YRect(20, 0, 25, 5)},
			YRect(0, 0, 25, 5)},
		{"a line across", {YRect(0, 0, 10, 10)}, YRect(5, -5, 5, 15),
			{YRect(0, 0, 5, 10), YRect(5, 0, 10, 10)}, YRect(0, 0, 10, 10)},
		// A flat piece keeps zero-size strips, two of which repeat it.
		{"a cut through a flat piece", {YRect(0, 5, 10, 5)}, YRect(3, 0, 6, 10),
			{YRect(0, 5, 10, 5), YRect(0, 5, 10, 5), YRect(0, 5, 3, 5), YRect(6, 5, 10, 5)},
			YRect(0, 5, 10, 5)},
		{"a cut through a thin column", {YRect(4, 0, 4, 10)}, YRect(0, 3, 10, 6),
			{YRect(4, 0, 4, 3), YRect(4, 6, 4, 10), YRect(4, 3, 4, 6), YRect(4, 3, 4, 6)},
			YRect(4, 0, 4, 10)},
		{"a point piece", {YRect(4, 4, 4, 4)}, YRect(0, 0, 10, 10), {}, YRect(0, 0, -1, -1)},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.name);
		YRegion region = RegionWith(row.start);
		// The answer is true also when nothing was met or the rectangle was invalid, since there
		// was nothing to remove.
		EXPECT_TRUE(region.Exclude(row.exclude));
		ExpectRegion(region, row.pieces, row.frame);

		YRegion viaRegion = RegionWith(row.start);
		// A region made from an invalid rectangle is empty, so in that row this form excludes
		// nothing and matches the rectangle form.
		YRegion excluded(row.exclude);
		EXPECT_TRUE(viaRegion.Exclude(&excluded));
		ExpectRegion(viaRegion, row.pieces, row.frame);
	}
}

TEST(Region, ExcludeOfARegionCutsByEachPieceInTurn)
{
	YRegion region(YRect(0, 0, 100, 100));
	YRegion holes = RegionWith({YRect(10, 10, 20, 20), YRect(50, 0, 60, 100)});
	// The first hole leaves four strips. The second, a full-height column, then splits the top,
	// bottom and right strips in two and misses the left one, which gives 3 * 2 + 1 = 7 pieces.
	EXPECT_TRUE(region.Exclude(&holes));
	ExpectRegion(region,
		{YRect(0, 0, 50, 10), YRect(60, 0, 100, 10), YRect(0, 20, 50, 100),
			YRect(60, 20, 100, 100), YRect(0, 10, 10, 20), YRect(20, 10, 50, 20),
			YRect(60, 10, 100, 20)},
		YRect(0, 0, 100, 100));

	YRegion untouched(YRect(0, 0, 5, 5));
	EXPECT_TRUE(untouched.Exclude(&holes));
	EXPECT_TRUE(untouched.Exclude((const YRegion *)NULL));
	ExpectRegion(untouched, {YRect(0, 0, 5, 5)}, YRect(0, 0, 5, 5));

	// The pieces to remove are read from the same list that shrinks while they are removed, yet
	// nothing may be left behind.
	YRegion self = RegionWith({YRect(0, 0, 10, 10), YRect(20, 0, 30, 10)});
	EXPECT_TRUE(self.Exclude(&self));
	ExpectRegion(self, {}, YRect(0, 0, -1, -1));
}

TEST(Region, IntersectionWithARectangleClipsEachPiece)
{
	// Pieces are clipped in their order and the frame is computed anew from what remains. A clip
	// that just touches a piece leaves a piece of zero width, unlike exclusion, which drops empty
	// strips of a piece with area. The clip in "in a gap" meets the frame but no piece, so a test
	// of the frame alone would not be enough.
	struct Row {
		const char *name;
		Rects start;
		YRect clip;
		Rects pieces;
		YRect frame;
	} rows[] = {
		{"inside", {YRect(0, 0, 10, 10), YRect(20, 0, 30, 10)}, YRect(5, 5, 25, 8),
			{YRect(5, 5, 10, 8), YRect(20, 5, 25, 8)}, YRect(5, 5, 25, 8)},
		{"drops a piece it misses", {YRect(0, 0, 10, 10), YRect(20, 0, 30, 10)},
			YRect(0, 0, 15, 10), {YRect(0, 0, 10, 10)}, YRect(0, 0, 10, 10)},
		{"touching leaves a line", {YRect(0, 0, 10, 10)}, YRect(10, 0, 20, 10),
			{YRect(10, 0, 10, 10)}, YRect(10, 0, 10, 10)},
		{"outside the frame", {YRect(0, 0, 10, 10)}, YRect(11, 0, 20, 10),
			{}, YRect(0, 0, -1, -1)},
		{"in a gap", {YRect(0, 0, 10, 10), YRect(20, 0, 30, 10)}, YRect(12, 0, 18, 10),
			{}, YRect(0, 0, -1, -1)},
		{"an invalid rectangle", {YRect(0, 0, 10, 10)}, YRect(5, 5, 4, 4),
			{}, YRect(0, 0, -1, -1)},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.name);
		YRegion region = RegionWith(row.start);
		EXPECT_EQ(&(region &= row.clip), &region);
		ExpectRegion(region, row.pieces, row.frame);
		const YRegion start = RegionWith(row.start);
		ExpectRegion(start & row.clip, row.pieces, row.frame);
		EXPECT_EQ(Pieces(start), row.start);
	}
}

TEST(Region, IntersectionWithARegionCutsAwayWhatTheOtherLacks)
{
	// The frame of the other region is (0, 0, 10, 10) and its pieces leave the gap (4, 0, 6, 10)
	// in it. Cutting that gap out of the region leaves the strips to its left and right.
	YRegion region(YRect(0, 0, 10, 10));
	YRegion other = RegionWith({YRect(0, 0, 4, 10), YRect(6, 0, 10, 10)});
	region &= other;
	ExpectRegion(region, {YRect(0, 0, 4, 10), YRect(6, 0, 10, 10)}, YRect(0, 0, 10, 10));

	// A one-piece other only clips.
	YRegion clipped = RegionWith({YRect(0, 0, 10, 10), YRect(20, 0, 30, 10)});
	clipped &= YRegion(YRect(5, 0, 25, 10));
	ExpectRegion(clipped, {YRect(5, 0, 10, 10), YRect(20, 0, 25, 10)}, YRect(5, 0, 25, 10));

	YRegion apart(YRect(0, 0, 10, 10));
	apart &= YRegion(YRect(20, 20, 30, 30));
	ExpectRegion(apart, {}, YRect(0, 0, -1, -1));
	YRegion withEmpty(YRect(0, 0, 10, 10));
	withEmpty &= YRegion();
	ExpectRegion(withEmpty, {}, YRect(0, 0, -1, -1));

	const YRegion start(YRect(0, 0, 10, 10));
	ExpectRegion(start & other, {YRect(0, 0, 4, 10), YRect(6, 0, 10, 10)}, YRect(0, 0, 10, 10));
	ExpectRegion(start, {YRect(0, 0, 10, 10)}, YRect(0, 0, 10, 10));

	// The gap between the pieces, (10, 0, 20, 10), touches both of them. The overlap is a line on
	// the edge, so the one strip with area is the whole piece, and both pieces come back unchanged
	// and in order.
	YRegion self = RegionWith({YRect(0, 0, 10, 10), YRect(20, 0, 30, 10)});
	const YRegion &same = self;
	self &= same;
	ExpectRegion(self, {YRect(0, 0, 10, 10), YRect(20, 0, 30, 10)}, YRect(0, 0, 30, 10));
}

TEST(Region, PointAndRectangleTests)
{
	YRegion region = RegionWith({YRect(0, 0, 10, 10), YRect(20, 0, 30, 10)});
	// Edges belong to the pieces, so x = 10 and x = 20 are inside. The point (15, 5) is inside the
	// frame but between the pieces.
	struct PointRow {
		float x, y;
		bool inside;
	} points[] = {
		{0, 0, true}, {10, 10, true}, {15, 5, false}, {20, 5, true}, {30.5f, 5, false},
		{kNaN, 5, false},
	};
	for (const PointRow &row : points) {
		SCOPED_TRACE(testing::PrintToString(YPoint(row.x, row.y)));
		EXPECT_EQ(region.Contains(row.x, row.y), row.inside);
		EXPECT_EQ(region.Contains(YPoint(row.x, row.y)), row.inside);
	}

	// Sharing an edge or a corner counts as meeting. The first rectangle fits in the gap between
	// the pieces and meets neither, although it lies within the frame.
	struct RectRow {
		YRect rect;
		bool meets;
	} rects[] = {
		{YRect(12, 0, 18, 10), false},
		{YRect(10, 5, 12, 6), true},
		{YRect(18, 5, 20, 6), true},
		{YRect(-5, -5, 0, 0), true},
		{YRect(31, 0, 40, 10), false},
		{YRect(5, 5, 4, 4), false},
	};
	for (const RectRow &row : rects) {
		SCOPED_TRACE(testing::PrintToString(row.rect));
		EXPECT_EQ(region.Intersect(row.rect), row.meets);
		EXPECT_EQ(region.Intersect(row.rect.left, row.rect.top, row.rect.right, row.rect.bottom),
			row.meets);
		YRegion other(row.rect);
		EXPECT_EQ(region.Intersect(&other), row.meets);
	}
	YRegion empty;
	EXPECT_FALSE(region.Intersect(&empty));
	EXPECT_FALSE(region.Intersect((const YRegion *)NULL));
	EXPECT_FALSE(empty.Contains(0, 0));
	// However large the rectangle is, it cannot meet a region without pieces.
	EXPECT_FALSE(empty.Intersect(YRect(-100, -100, 100, 100)));
}

TEST(Region, ContainsNeedsEveryPointCoveredByTheUnion)
{
	// In the first row neither piece holds the rectangle alone, but together they do. In the
	// second, the strip from x = 9 to x = 10 is uncovered; coordinates are continuous, so the
	// rectangle is not contained even though no whole number lies between the pieces.
	struct Row {
		const char *name;
		Rects start;
		YRect rect;
		bool inside;
	} rows[] = {
		{"two pieces with a shared edge", {YRect(0, 0, 10, 10), YRect(10, 0, 20, 10)},
			YRect(5, 0, 15, 10), true},
		{"a gap of one column", {YRect(0, 0, 9, 10), YRect(10, 0, 20, 10)},
			YRect(5, 0, 15, 10), false},
		{"the exact piece", {YRect(0, 0, 10, 10)}, YRect(0, 0, 10, 10), true},
		{"a point on the edge", {YRect(0, 0, 10, 10)}, YRect(10, 10, 10, 10), true},
		{"past the frame", {YRect(0, 0, 10, 10)}, YRect(0, 0, 11, 10), false},
		{"an invalid rectangle", {YRect(0, 0, 10, 10)}, YRect(5, 5, 4, 4), false},
		{"in an empty region", {}, YRect(0, 0, 1, 1), false},
		{"inside the frame but in a hole",
			{YRect(0, 0, 10, 3), YRect(0, 7, 10, 10), YRect(0, 3, 3, 7), YRect(7, 3, 10, 7)},
			YRect(4, 4, 6, 6), false},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.name);
		YRegion region = RegionWith(row.start);
		EXPECT_EQ(region.Contains(row.rect), row.inside);
		EXPECT_EQ(region.Contains(row.rect.left, row.rect.top, row.rect.right, row.rect.bottom),
			row.inside);
		YRegion other(row.rect);
		EXPECT_EQ(region.Contains(&other), row.inside);
	}

	YRegion region = RegionWith({YRect(0, 0, 10, 10), YRect(10, 0, 20, 10)});
	YRegion two = RegionWith({YRect(1, 1, 2, 2), YRect(15, 5, 20, 10)});
	EXPECT_TRUE(region.Contains(&two));
	// A region contains itself, but an empty region is contained in none of these, just as an
	// invalid rectangle is not.
	EXPECT_TRUE(region.Contains(&region));
	EXPECT_FALSE(two.Contains(&region));
	YRegion empty;
	EXPECT_FALSE(region.Contains(&empty));
	EXPECT_FALSE(region.Contains((const YRegion *)NULL));
}

TEST(Region, OffsetMovesPiecesAndFrame)
{
	YRegion region = RegionWith({YRect(0, 0, 10, 10), YRect(20, 0, 30, 10)});
	region.OffsetBy(5, -5);
	ExpectRegion(region, {YRect(5, -5, 15, 5), YRect(25, -5, 35, 5)}, YRect(5, -5, 35, 5));
	region.OffsetBy(YPoint(-5, 5));
	ExpectRegion(region, {YRect(0, 0, 10, 10), YRect(20, 0, 30, 10)}, YRect(0, 0, 30, 10));
	EXPECT_EQ(&region.OffsetBySelf(1, 1), &region);
	EXPECT_EQ(&region.OffsetBySelf(YPoint(-1, -1)), &region);
	ExpectRegion(region.OffsetByCopy(0.5f, 0),
		{YRect(0.5f, 0, 10.5f, 10), YRect(20.5f, 0, 30.5f, 10)},
		YRect(0.5f, 0, 30.5f, 10));
	ExpectRegion(region.OffsetByCopy(YPoint(0, 2)), {YRect(0, 2, 10, 12), YRect(20, 2, 30, 12)},
		YRect(0, 2, 30, 12));
	// The copying forms left the region alone, and the two moves by (1, 1) and (-1, -1) before
	// them cancelled out.
	ExpectRegion(region, {YRect(0, 0, 10, 10), YRect(20, 0, 30, 10)}, YRect(0, 0, 30, 10));

	// Offsets that would make NaN pieces change nothing.
	for (float bad : {kNaN, kInf, -kInf}) {
		region.OffsetBy(bad, 0);
		region.OffsetBy(0, bad);
		ExpectRegion(region, {YRect(0, 0, 10, 10), YRect(20, 0, 30, 10)}, YRect(0, 0, 30, 10));
	}
	YRegion empty;
	// An empty region keeps its frame (0, 0, -1, -1); moving that frame along would give (3, 3, 2,
	// 2).
	empty.OffsetBy(3, 3);
	ExpectRegion(empty, {}, YRect(0, 0, -1, -1));
}

TEST(Region, ScaleMultipliesOrCollapses)
{
	// Scaling multiplies coordinates from the origin, so it moves a piece as well as resizing it:
	// with factor 2, (1, 1, 2, 2) becomes (2, 2, 4, 4). Negative, NaN and infinite factors change
	// nothing.
	struct Row {
		float factor;
		Rects pieces;
		YRect frame;
	} rows[] = {
		{2, {YRect(2, 2, 4, 4)}, YRect(2, 2, 4, 4)},
		{0.5f, {YRect(0.5f, 0.5f, 1, 1)}, YRect(0.5f, 0.5f, 1, 1)},
		{0, {YRect(0, 0, 0, 0)}, YRect(0, 0, 0, 0)},
		{1, {YRect(1, 1, 2, 2)}, YRect(1, 1, 2, 2)},
		{-2, {YRect(1, 1, 2, 2)}, YRect(1, 1, 2, 2)},
		{kNaN, {YRect(1, 1, 2, 2)}, YRect(1, 1, 2, 2)},
		{kInf, {YRect(1, 1, 2, 2)}, YRect(1, 1, 2, 2)},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.factor);
		YRegion region(YRect(1, 1, 2, 2));
		region.Scale(row.factor);
		ExpectRegion(region, row.pieces, row.frame);
		YRegion self(YRect(1, 1, 2, 2));
		EXPECT_EQ(&self.ScaleSelf(row.factor), &self);
		ExpectRegion(self, row.pieces, row.frame);
		YRegion source(YRect(1, 1, 2, 2));
		ExpectRegion(source.ScaleCopy(row.factor), row.pieces, row.frame);
		ExpectRegion(source, {YRect(1, 1, 2, 2)}, YRect(1, 1, 2, 2));
	}

	YRegion two = RegionWith({YRect(0, 0, 10, 10), YRect(20, 0, 30, 10)});
	// With factor zero the pieces would become the same point, so a single one is kept. An empty
	// region has nothing to collapse and stays empty.
	two.Scale(0);
	ExpectRegion(two, {YRect(0, 0, 0, 0)}, YRect(0, 0, 0, 0));
	YRegion empty;
	empty.Scale(0);
	ExpectRegion(empty, {}, YRect(0, 0, -1, -1));
}

TEST(Region, HugeCoordinatesStayValid)
{
	const float big = std::numeric_limits<float>::max();
	YRegion region(YRect(-kInf, -kInf, kInf, kInf));
	EXPECT_TRUE(region.Exclude(YRect(0, 0, 10, 10)));
	EXPECT_EQ(region.CountRects(), 4);
	EXPECT_FALSE(region.Contains(5, 5));
	EXPECT_TRUE(region.Contains(-1e30f, 1e30f));
	// In float arithmetic 10 + max is max, and max * max is infinity, so edges can fall together
	// or overflow here. What has to hold afterwards is that they are still in order and free of
	// NaN.
	region.OffsetBy(big, big);
	region.Scale(big);
	for (const YRect &piece : Pieces(region))
		EXPECT_TRUE(piece.IsValid()) << testing::PrintToString(piece);
	EXPECT_TRUE(region.Frame().IsValid());
}

TEST(Region, RepeatedLinePiecesAreBoundedNotEndless)
{
	// A line cut by a piece keeps itself twice (its top and bottom strips are the line), so a
	// line including along many pieces would double with each; past the bound it fails cleanly.
	YRegion row;
	// Lays down forty separate lines at y = 5, from 0 to 1, from 2 to 3 and so on up to 78 to 79.
	// If the copies of a long line doubled at each of them, there would be about 2 to the 40th
	// pieces.
	for (int i = 0; i < 40; i++)
		ASSERT_TRUE(row.Include(YRect(2 * i, 5, 2 * i + 1, 5)));
	const Rects before = Pieces(row);
	EXPECT_FALSE(row.Include(YRect(0, 5, 80, 5)));
	ExpectRegion(row, before, YRect(0, 5, 79, 5));
	YRegion line(YRect(0, 5, 80, 5));
	EXPECT_FALSE(row.Include(&line));
	EXPECT_EQ(Pieces(row), before);

	// One such cut is kept, repeated line and all.
	YRegion one(YRect(2, 5, 3, 5));
	EXPECT_TRUE(one.Include(YRect(0, 5, 4, 5)));
	// The existing piece stays first. The new line follows twice, as its own top and bottom strip,
	// and then come its two ends on either side of (2, 5, 3, 5).
	ExpectRegion(one,
		{YRect(2, 5, 3, 5), YRect(0, 5, 4, 5), YRect(0, 5, 4, 5), YRect(0, 5, 2, 5),
			YRect(3, 5, 4, 5)},
		YRect(0, 5, 4, 5));
}

TEST(Region, PrintToStreamPrintsTheFrameThenEachPiece)
{
	YRegion region = RegionWith({YRect(0, 0, 1, 1), YRect(2, 2, 3, 3)});
	EXPECT_EQ(CapturedOutput([&] { region.PrintToStream(); }),
		"YRect(0, 0, 3, 3)YRect(0, 0, 1, 1)YRect(2, 2, 3, 3)");
	EXPECT_EQ(CapturedOutput([] { YRegion().PrintToStream(); }), "YRect(0, 0, -1, -1)");
}

// Runs an operation with the nth allocation failing, for every n until it runs without meeting a
// failure. An operation that reports failures must give the full result when it says true and one
// of the allowed results when it says false; one that does not report them must give the full
// result or an allowed one.
void
ExpectFailuresAreClean(const char *name, const YRegion &start,
	const std::function<bool(YRegion &)> &operation, bool reportsFailure,
	const std::vector<Rects> &allowed)
{
	SCOPED_TRACE(name);
	// The first run has no failure set and supplies the full result that later runs are compared
	// with.
	YRegion expected(start);
	ASSERT_TRUE(operation(expected));
	const Rects expectedPieces = Pieces(expected);
	const YRect expectedFrame = expected.Frame();

	for (int nth = 1; nth < 10000; nth++) {
		YRegion region(start);
		// Set after the copy of start has been made, so the count begins with the operation
		// itself. The number of attempts is read before the reset, and the checks run after it.
		yol_alloc_fail(nth);
		bool done = operation(region);
		int attempts = yol_alloc_attempts();
		yol_alloc_fail_reset();
		SCOPED_TRACE("allocation " + std::to_string(nth) + " failing");
		// Fewer attempts than nth mean that the failure was never reached, so this run was
		// undisturbed: it must succeed in full, and larger values of nth would bring nothing new.
		if (attempts < nth) {
			EXPECT_TRUE(done);
			ExpectRegion(region, expectedPieces, expectedFrame);
			return;
		}
		Rects got = Pieces(region);
		// Whatever pieces a failed run leaves, the frame has to match them, so it is rebuilt here
		// from the pieces actually found.
		YRect frame;
		for (const YRect &piece : got)
			frame = frame | piece;
		EXPECT_EQ(region.Frame(), frame);
		// An operation may get over a failed allocation and still produce the full result, which
		// is accepted here.
		if ((done || !reportsFailure) && got == expectedPieces)
			continue;
		if (reportsFailure) {
			EXPECT_FALSE(done);
		}
		bool isAllowed = false;
		for (const Rects &result : allowed)
			isAllowed = isAllowed || got == result;
		EXPECT_TRUE(isAllowed) << "got " << testing::PrintToString(got);
	}
	ADD_FAILURE() << "never ran to the end";
}

TEST(Region, FailedAllocationsLeaveTheRegionAsItWas)
{
	// The rectangle and the first piece of the other region reach into all three of these pieces,
	// so the operations have several cuts to make and several points at which to fail.
	const YRegion start = RegionWith({YRect(0, 0, 10, 10), YRect(20, 0, 30, 10),
		YRect(0, 20, 30, 30)});
	const Rects unchanged = Pieces(start);
	const YRegion other = RegionWith({YRect(5, 5, 25, 25), YRect(40, 40, 50, 50)});

	ExpectFailuresAreClean("Include(YRect)", start,
		[](YRegion &r) { return r.Include(YRect(5, 5, 25, 25)); }, true, {unchanged});
	ExpectFailuresAreClean("Include(YRegion)", start,
		[&](YRegion &r) { return r.Include(&other); }, true, {unchanged});
	ExpectFailuresAreClean("Exclude(YRect)", start,
		[](YRegion &r) { return r.Exclude(YRect(5, 5, 25, 25)); }, true, {unchanged});
	ExpectFailuresAreClean("Exclude(YRegion)", start,
		[&](YRegion &r) { return r.Exclude(&other); }, true, {unchanged});

	// Enough pieces on both sides that the cuts are looked up in cells.
	Rects grid;
	Rects crossing;
	for (int i = 0; i < 12; i++) {
		// Each grid square overlaps the crossing square of the same index in a 3 by 3 corner: for
		// i = 0 that is (3, 3, 6, 6). It reaches no other, since crossing squares end at 10 * i +
		// 9.
		grid.push_back(YRect(10 * i, 0, 10 * i + 6, 6));
		crossing.push_back(YRect(10 * i + 3, 3, 10 * i + 9, 9));
	}
	const YRegion gridStart = RegionWith(grid);
	const YRegion gridOther = RegionWith(crossing);
	ExpectFailuresAreClean("Include(YRegion) with many pieces", gridStart,
		[&](YRegion &r) { return r.Include(&gridOther); }, true, {grid});
	ExpectFailuresAreClean("Exclude(YRegion) with many pieces", gridStart,
		[&](YRegion &r) { return r.Exclude(&gridOther); }, true, {grid});
	// The operator has no result, so the lambda returns true and reportsFailure is false. The
	// argument {{}} is a list with one allowed result, the empty region, not an empty list.
	ExpectFailuresAreClean("operator&=(YRegion) with many pieces", gridStart,
		[&](YRegion &r) { r &= gridOther; return true; }, false, {{}});

	// These leave an empty result instead; an operator on a failed copy works on an empty one.
	ExpectFailuresAreClean("Set", start,
		[](YRegion &r) { r.Set(YRect(1, 1, 2, 2)); return true; }, false, {{}});
	ExpectFailuresAreClean("operator=", start,
		[&](YRegion &r) { r = other; return true; }, false, {{}});
	ExpectFailuresAreClean("operator&=(YRegion)", start,
		[&](YRegion &r) { r &= other; return true; }, false, {{}});
	ExpectFailuresAreClean("operator&(YRegion)", start,
		[&](YRegion &r) { r = r & other; return true; }, false, {{}});
	// Three results are possible besides the full one: empty if nothing could be stored, the
	// rectangle alone if the copy failed but the Include after it worked, and the start if the
	// copy worked and the Include failed.
	ExpectFailuresAreClean("operator|(YRect)", start,
		[](YRegion &r) { r = r | YRect(5, 5, 25, 25); return true; }, false,
		{{}, {YRect(5, 5, 25, 25)}, unchanged});

	// A test that cannot finish its work answers false.
	for (int nth = 1; nth < 1000; nth++) {
		YRegion region(start);
		YRegion inner(YRect(1, 1, 9, 9));
		yol_alloc_fail(nth);
		bool contains = region.Contains(&inner);
		int attempts = yol_alloc_attempts();
		yol_alloc_fail_reset();
		if (attempts < nth) {
			EXPECT_TRUE(contains);
			break;
		}
	}
}

// ---- Random operation sequences against a bitmap and a model ----
//
// With whole-number edges, a piece (l, t, r, b) covers the cells whose centres (x + 0.5, y + 0.5)
// it contains: x from l to r - 1, y from t to b - 1. Shared edge lines and zero-size pieces cover
// no centre, so a plain set of cells follows every operation exactly: union, difference,
// intersection.

const int kGridMin = -16;
const int kGridSize = 80;	// cells -16 to 63 on each axis
// Random rectangles have edges from 0 to 40, which leaves a margin of 16 cells before them and 24
// after them for the random moves.
const int kCoordinateMax = 40;

// A set of covered cells on a fixed grid, the simple counterpart that region operations are
// checked against. The set operations go through Combine, and cell access through Index or over
// the whole vector. Rectangles passed in must have whole-number edges, because they are cast to
// int.
class Bitmap {
public:
	Bitmap() : fCells(kGridSize * kGridSize, 0) {}

	bool At(int x, int y) const { return fCells[Index(x, y)] != 0; }
	// The loops stop before right and bottom, so (0, 0, 2, 1) sets the cells (0, 0) and (1, 0),
	// and a line or point sets none.
	void Fill(const YRect &r, bool value)
	{
		for (int y = (int)r.top; y < (int)r.bottom; y++) {
			for (int x = (int)r.left; x < (int)r.right; x++)
				fCells[Index(x, y)] = value;
		}
	}
	void Include(const Bitmap &other) { Combine(other, [](bool a, bool b) { return a || b; }); }
	void Exclude(const Bitmap &other) { Combine(other, [](bool a, bool b) { return a && !b; }); }
	void Intersect(const Bitmap &other) { Combine(other, [](bool a, bool b) { return a && b; }); }
	// Clips by intersecting with a bitmap that holds just the rectangle. An invalid one leaves
	// that bitmap blank and so clears everything, as operator&= does for a region.
	void Clip(const YRect &r)
	{
		Bitmap keep;
		if (r.IsValid())
			keep.Fill(r, true);
		Intersect(keep);
	}
	// Builds the result in a second bitmap, because moving cells in place would overwrite some
	// before they are read. The caller has to choose a move that keeps the set cells on the grid.
	void Offset(int dx, int dy)
	{
		Bitmap moved;
		for (int y = kGridMin; y < kGridMin + kGridSize; y++) {
			for (int x = kGridMin; x < kGridMin + kGridSize; x++) {
				if (At(x, y))
					moved.fCells[Index(x + dx, y + dy)] = 1;
			}
		}
		*this = moved;
	}
	// A rectangle without area has no cells to check and counts as covered, which is why the
	// caller skips such probes.
	bool Covers(const YRect &r) const
	{
		for (int y = (int)r.top; y < (int)r.bottom; y++) {
			for (int x = (int)r.left; x < (int)r.right; x++) {
				if (!At(x, y))
					return false;
			}
		}
		return true;
	}

private:
	// Row-major position of a cell: (0, 0) is 16 cells in from both sides, so it lands at 16 * 80
	// + 16 = 1296. A cell off the grid records a test failure and is then clamped to the border,
	// so the vector is not read or written outside its range.
	static int Index(int x, int y)
	{
		int cx = x - kGridMin;
		int cy = y - kGridMin;
		EXPECT_TRUE(cx >= 0 && cx < kGridSize && cy >= 0 && cy < kGridSize) << x << ", " << y;
		return (cy < 0 ? 0 : cy >= kGridSize ? kGridSize - 1 : cy) * kGridSize
			+ (cx < 0 ? 0 : cx >= kGridSize ? kGridSize - 1 : cx);
	}
	// Applies f to the two states of a cell, this bitmap's first. The order matters for Exclude,
	// which keeps a cell that is set here and not in the other.
	template <typename F>
	void Combine(const Bitmap &other, F f)
	{
		for (size_t i = 0; i < fCells.size(); i++)
			fCells[i] = f(fCells[i] != 0, other.fCells[i] != 0);
	}

	// Rows of kGridSize cells one after another, starting at y = kGridMin, with 1 for a covered
	// cell and 0 for an uncovered one.
	std::vector<char> fCells;
};

// Every piece valid, the frame their union, no two pieces sharing area (pieces meet on edge lines
// at most), and the covered cells those of the bitmap.
void
ExpectMatches(const YRegion &region, const Bitmap &bitmap)
{
	// Counts rather than flags, since two pieces over the same cell would look right in a set of
	// flags.
	std::vector<int> counts(kGridSize * kGridSize, 0);
	YRect frame;
	for (const YRect &piece : Pieces(region)) {
		ASSERT_TRUE(piece.IsValid()) << testing::PrintToString(piece);
		frame = frame | piece;
		for (int y = (int)piece.top; y < (int)piece.bottom; y++) {
			for (int x = (int)piece.left; x < (int)piece.right; x++) {
				// Guards the index below, which is not clamped as in Bitmap. An ASSERT leaves just
				// this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
				ASSERT_TRUE(x >= kGridMin && x < kGridMin + kGridSize && y >= kGridMin
					&& y < kGridMin + kGridSize);
				counts[(y - kGridMin) * kGridSize + (x - kGridMin)]++;
			}
		}
	}
	EXPECT_EQ(region.Frame(), frame);
	for (int y = kGridMin; y < kGridMin + kGridSize; y++) {
		for (int x = kGridMin; x < kGridMin + kGridSize; x++) {
			int count = counts[(y - kGridMin) * kGridSize + (x - kGridMin)];
			ASSERT_LE(count, 1) << "pieces overlap at " << x << ", " << y;
			ASSERT_EQ(count == 1, bitmap.At(x, y)) << "cell " << x << ", " << y;
		}
	}
}

// ---- A literal model of the piece lists ----
//
// The region operations written the plain way, on vectors, step by step as the region's contract
// gives them: the library finds the same pieces faster, and must find exactly these.

YRect
ModelFrame(const Rects &pieces)
{
	// The default rectangle is invalid and | drops an invalid left side, so the first piece
	// replaces it. Without pieces the result is (0, 0, -1, -1), the frame of an empty region.
	YRect frame;
	for (const YRect &piece : pieces)
		frame = frame | piece;
	return frame;
}

// Returns what is left of p after cutting out x, which must be the overlap of p with something it
// meets. Top and bottom strips take the full width of p, left and right ones the height of x:
// cutting (10, 10, 20, 20) from (0, 0, 100, 100) gives (0, 0, 100, 10), (0, 20, 100, 100), (0, 10,
// 10, 20) and (20, 10, 100, 20). That order is part of the expected result.
Rects
ModelSplit(const YRect &p, const YRect &x)
{
	// A piece that is cut away whole leaves nothing. Without this, the point (4, 4, 4, 4) would
	// come back as four strips equal to itself, because the size tests below do not drop flat
	// strips of a flat piece.
	if (x == p)
		return {};
	Rects strips;
	for (const YRect &c : {YRect(p.left, p.top, p.right, x.top),
			YRect(p.left, x.bottom, p.right, p.bottom), YRect(p.left, x.top, x.left, x.bottom),
			YRect(x.right, x.top, p.right, x.bottom)}) {
		// A strip without width means that x reaches that side of p, so it is dropped. If p itself
		// has no width, its strips have none either and must stay, or the rest of the line would
		// be lost. The height test below does the same for the other axis, which is why a cut line
		// keeps itself as both top and bottom strip.
		if (c.Width() == 0 && p.Width() > 0)
			continue;
		if (c.Height() == 0 && p.Height() > 0)
			continue;
		if (c.IsValid())
			strips.push_back(c);
	}
	return strips;
}

// Adds r to the list by letting the existing pieces cut it in turn, then appending what remains.
// Including (2, 2, 8, 6) into (0, 0, 4, 4) and (6, 0, 10, 4) leaves (2, 4, 8, 6) and (4, 2, 8, 4)
// after the first piece; the second shortens the latter to (4, 2, 6, 4) and leaves the former as
// it is.
Rects
ModelInclude(Rects region, const YRect &r)
{
	if (!r.IsValid())
		return region;
	Rects pending{r};
	for (const YRect &s : region) {
		// Parts are copied over in order, with strips in the place of the part they came from, so
		// the list grows in the same order as the region's.
		Rects next;
		bool met = false;
		for (const YRect &p : pending) {
			if (!p.Intersect(s)) {
				next.push_back(p);
				continue;
			}
			met = true;
			for (const YRect &strip : ModelSplit(p, p & s))
				next.push_back(strip);
		}
		pending = next;
		// Nothing of r is left uncovered, so the region stays as it was.
		if (met && pending.empty())
			return region;
	}
	region.insert(region.end(), pending.begin(), pending.end());
	return region;
}

// Removes r from the list, replacing the pieces it meets by their strips in the same position. An
// invalid r meets nothing and changes nothing.
Rects
ModelExclude(Rects region, const YRect &r)
{
	size_t i = 0;
	while (i < region.size()) {
		// A copy, since the insert below may move the elements of the vector.
		YRect s = region[i];
		if (!s.Intersect(r)) {
			i++;
			continue;
		}
		Rects strips = ModelSplit(s, s & r);
		// The strips go in front of the cut piece, and i then steps over them onto that piece,
		// which is erased. With two strips for the piece at index 1, it moves to index 3, and
		// after the erase the next original piece stands there. The strips are not tested again:
		// they still touch r along their edges and would count as meeting it.
		region.insert(region.begin() + i, strips.begin(), strips.end());
		i += strips.size();
		region.erase(region.begin() + i);
	}
	return region;
}

// Clips the pieces to r in order. The frame test comes first and also settles an invalid r, which
// meets nothing and so gives an empty list.
Rects
ModelClip(const Rects &region, const YRect &r)
{
	Rects result;
	if (!ModelFrame(region).Intersect(r))
		return result;
	for (const YRect &s : region) {
		YRect clipped = s & r;
		// A piece that misses r gives an invalid overlap and is dropped, while one that touches it
		// gives a line or point, which is kept.
		if (clipped.IsValid())
			result.push_back(clipped);
	}
	return result;
}

// Takes the pieces in one at a time, so a later one is also cut by what the earlier ones added.
// Cutting by the original region alone would let overlaps within other through.
Rects
ModelIncludeAll(Rects region, const Rects &other)
{
	for (const YRect &q : other)
		region = ModelInclude(region, q);
	return region;
}

// Excludes piece after piece. The order does not change the area that remains, but it decides how
// that area is divided into strips.
Rects
ModelExcludeAll(Rects region, const Rects &other)
{
	for (const YRect &q : other)
		region = ModelExclude(region, q);
	return region;
}

// Intersects without pairing the pieces: the region is clipped to the frame of other, and then the
// gaps of other, its frame minus its pieces, are cut out. Pieces therefore follow the order of
// region, so swapping the arguments keeps the area but can change the list.
Rects
ModelIntersect(Rects region, const Rects &other)
{
	YRect otherFrame = ModelFrame(other);
	if (!ModelFrame(region).Intersect(otherFrame))
		return {};
	region = ModelClip(region, otherFrame);
	// A single piece fills its own frame and leaves no gaps, so the clip has done everything.
	if (other.size() > 1)
		region = ModelExcludeAll(region, ModelExcludeAll({otherFrame}, other));
	return region;
}

// Supplies the rectangles and choices of the random runs. The draws share one engine, so adding,
// removing or reordering a draw changes everything that follows it under the same seed.
class Random {
public:
	// Without lines, only areas: cut lines keep strips that repeat them, so over long runs they
	// would multiply up to the bound on pieces.
	explicit Random(unsigned seed, bool lines = true) : fEngine(seed), fLines(lines) {}
	// Both ends are included. The standard fixes the numbers of the engine but not how the
	// distribution maps them, so a seed repeats its run with the same library, not necessarily
	// with another.
	int Between(int low, int high)
	{
		return std::uniform_int_distribution<int>(low, high)(fEngine);
	}
	// Mostly areas, sometimes lines and points, whose coverage is empty.
	YRect Rect(bool flat = true)
	{
		// Left and top stop at 39, so there is room for an extent of at least one up to the limit
		// of 40.
		int l = Between(0, kCoordinateMax - 1);
		int t = Between(0, kCoordinateMax - 1);
		// Out of ten shapes, 0 has no width, 1 has no height and the others have area. When lines
		// are not wanted, 9 stands in and no number is drawn.
		int shape = flat && fLines ? Between(0, 9) : 9;
		int r = shape == 0 ? l : Between(l + 1, std::min(kCoordinateMax, l + 20));
		int b = shape == 1 ? t : Between(t + 1, std::min(kCoordinateMax, t + 20));
		return YRect(l, t, r, b);
	}

private:
	std::mt19937 fEngine;
	bool fLines;
};

// Usually a few rectangles; now and then enough of them that exclusion and inclusion of the
// region look their cuts up in cells, some big enough to span many cells. Those many are all
// areas: lines among them would multiply as they cut each other.
void
BuildRandom(Random &random, YRegion &region, Bitmap &bitmap, Rects &model)
{
	region.MakeEmpty();
	bitmap = Bitmap();
	model.clear();
	// Seven kinds in ten give 1 to 4 rectangles, two give 9 to 40 and the last gives 70 to 110.
	int kind = random.Between(0, 9);
	int count = kind < 7 ? random.Between(1, 4) : kind < 9 ? random.Between(9, 40)
		: random.Between(70, 110);
	for (int i = 0; i < count; i++) {
		YRect r = random.Rect(kind < 7);
		// In the largest kind about one rectangle in sixteen is replaced by one at least 26 wide
		// and high, from an edge of at most 4 to one of at least 30.
		if (kind == 9 && random.Between(0, 15) == 0)
			r = YRect(random.Between(0, 4), random.Between(0, 4), random.Between(30, 40),
				random.Between(30, 40));
		ASSERT_TRUE(region.Include(r));
		bitmap.Fill(r, true);
		model = ModelInclude(model, r);
	}
	// Checked before the region is used as an operand, so that a mismatch made while building it
	// is not blamed on the operation that follows.
	ASSERT_EQ(Pieces(region), model);
}

// Sequences of random operations, each step checked list for list against the model and cell for
// cell against the bitmap.
void
RunRandomSequences(unsigned seed, int sequences, int steps, bool lines = true)
{
	// One generator serves the whole run, so a failing sequence depends on those before it and has
	// to be repeated from the first one.
	Random random(seed, lines);
	for (int sequence = 0; sequence < sequences; sequence++) {
		SCOPED_TRACE("sequence " + std::to_string(sequence));
		YRegion region;
		Bitmap bitmap;
		Rects model;
		for (int step = 0; step < steps; step++) {
			YRect r = random.Rect();
			YRegion other;
			Bitmap otherBitmap;
			Rects otherModel;
			// The second operand is built in each step, even for operations that do not use it,
			// and arrives as region, bitmap and model of the same area.
			ASSERT_NO_FATAL_FAILURE(BuildRandom(random, other, otherBitmap, otherModel));
			Bitmap rBitmap;
			rBitmap.Fill(r, true);
			// Including and excluding a rectangle take two numbers each and so come up twice as
			// often as the other operations.
			int operation = random.Between(0, 11);
			SCOPED_TRACE("step " + std::to_string(step) + ", operation "
				+ std::to_string(operation) + ", " + testing::PrintToString(r));
			switch (operation) {
				case 0:
				case 1:
					ASSERT_TRUE(region.Include(r));
					bitmap.Include(rBitmap);
					model = ModelInclude(model, r);
					break;
				case 2:
				case 3:
					ASSERT_TRUE(region.Exclude(r));
					bitmap.Exclude(rBitmap);
					model = ModelExclude(model, r);
					break;
				case 4:
					region &= r;
					bitmap.Clip(r);
					model = ModelClip(model, r);
					break;
				case 5:
					ASSERT_TRUE(region.Include(&other));
					bitmap.Include(otherBitmap);
					model = ModelIncludeAll(model, otherModel);
					break;
				case 6:
					ASSERT_TRUE(region.Exclude(&other));
					bitmap.Exclude(otherBitmap);
					model = ModelExcludeAll(model, otherModel);
					break;
				case 7:
					region &= other;
					bitmap.Intersect(otherBitmap);
					model = ModelIntersect(model, otherModel);
					break;
				case 8:
					region = region | other;
					bitmap.Include(otherBitmap);
					model = ModelIncludeAll(model, otherModel);
					break;
				case 9:
					// The operands are swapped here, so the pieces follow the order of other and
					// the model takes its list first. For the bitmap the order makes no
					// difference.
					region = other & region;
					bitmap.Intersect(otherBitmap);
					model = ModelIntersect(otherModel, model);
					break;
				case 10: {
					// Moves that keep the region on the bitmap.
					YRect frame = region.Frame();
					int dx = random.Between(-8, 8);
					int dy = random.Between(-8, 8);
					// A move that would push the frame off the bitmap is replaced by no move: a
					// left edge of -12 and dx = -8 would reach -20, below -16. Right and bottom
					// may equal 64, because that edge closes cell 63.
					if (frame.IsValid() && (frame.left + dx < kGridMin
						|| frame.right + dx > kGridMin + kGridSize
						|| frame.top + dy < kGridMin
						|| frame.bottom + dy > kGridMin + kGridSize)) {
						dx = 0;
						dy = 0;
					}
					region.OffsetBy((float)dx, (float)dy);
					bitmap.Offset(dx, dy);
					for (YRect &piece : model)
						piece.OffsetBy((float)dx, (float)dy);
					break;
				}
				default:
					region = other;
					bitmap = otherBitmap;
					model = otherModel;
					break;
			}
			// The list is compared first. The bitmap check after it does not depend on the model's
			// cutting, so it also catches a mistake that model and region have in common.
			ASSERT_EQ(Pieces(region), model);
			ASSERT_NO_FATAL_FAILURE(ExpectMatches(region, bitmap));

			// The tests agree with the bitmap: cell centres, and rectangles of whole cells.
			for (int probe = 0; probe < 8; probe++) {
				int x = random.Between(kGridMin, kGridMin + kGridSize - 1);
				int y = random.Between(kGridMin, kGridMin + kGridSize - 1);
				// Cell centres lie at halves and edges at whole numbers, so a probe cannot fall on
				// an edge, where region and bitmap would differ.
				ASSERT_EQ(region.Contains(x + 0.5f, y + 0.5f), bitmap.At(x, y)) << x << ", " << y;
			}
			YRect probe = random.Rect();
			// The bitmap counts a rectangle without area as covered wherever it lies, so such a
			// probe says nothing about the region.
			if (probe.Width() > 0 && probe.Height() > 0) {
				ASSERT_EQ(region.Contains(probe), bitmap.Covers(probe))
					<< testing::PrintToString(probe);
			}
			YRegion copy(region);
			ASSERT_EQ(Pieces(copy), Pieces(region));
			// An empty region is not contained in anything, itself included, so the check needs at
			// least one piece.
			if (region.CountRects() > 0) {
				ASSERT_TRUE(region.Contains(&copy));
			}
		}
	}
}

TEST(Region, RandomOperationsMatchABitmapAndTheModel)
{
	RunRandomSequences(20240601, 80, 30);
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Under the address or thread sanitizer the long runs shrink to a sixth, for example from 60
// sequences per seed to 10. The __has_feature test below is nested, because a compiler without it
// could not parse it as part of one combined condition.
const int kLongRunScale = 1;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
const int kLongRunScale = 1;
#else
const int kLongRunScale = 6;
#endif
#else
const int kLongRunScale = 6;
#endif

// Longer sequences of areas from other seeds, so regions grow larger and go through more of each
// path.
TEST(Region, LongRandomRunsMatchABitmapAndTheModel)
{
	for (unsigned seed = 1; seed <= 4; seed++) {
		SCOPED_TRACE("seed " + std::to_string(seed));
		// Lines are turned off here, so the region can grow over 60 steps without repeated lines
		// filling it up. A fatal failure ends the test at the first seed that fails.
		ASSERT_NO_FATAL_FAILURE(RunRandomSequences(seed * 7919u, 10 * kLongRunScale, 60, false));
	}
}

}

// Large regions, hundreds of pieces on each side, so that every operation looks its cuts up in
// cells and filters long lists: each result list for list the model's, and a region combined
// with itself or a copy of itself as the model has it too. A few short lines come along, which
// stay few since each meets only a few pieces.
Rects
LargeRandomRects(std::mt19937 &engine, int count)
{
	std::uniform_int_distribution<int> position(0, 520);
	std::uniform_int_distribution<int> size(4, 80);
	std::uniform_int_distribution<int> shape(0, 59);
	Rects rects;
	for (int i = 0; i < count; i++) {
		int l = position(engine);
		int t = position(engine);
		// One rectangle in sixty on average is a vertical line, one a horizontal line and one a
		// large area of 300 by 200. The length of a line is divided as an integer, so sizes 4 to 7
		// give a single point and 80 gives 10.
		int kind = shape(engine);
		if (kind == 0)
			rects.push_back(YRect(l, t, l, t + size(engine) / 8));
		else if (kind == 1)
			rects.push_back(YRect(l, t, l + size(engine) / 8, t));
		else if (kind == 2)
			rects.push_back(YRect(l / 4, t / 4, l / 4 + 300, t / 4 + 200));
		else
			rects.push_back(YRect(l, t, l + size(engine), t + size(engine)));
	}
	return rects;
}

TEST(Region, LargeRandomRegionsMatchTheModel)
{
	std::mt19937 engine(977);
	// Two rounds under a sanitizer and twelve otherwise, with 40 to 260 source rectangles on each
	// side.
	for (int round = 0; round < 2 * kLongRunScale; round++) {
		SCOPED_TRACE("round " + std::to_string(round));
		std::uniform_int_distribution<int> count(40, 260);
		Rects aRects = LargeRandomRects(engine, count(engine));
		Rects bRects = LargeRandomRects(engine, count(engine));
		YRegion a;
		YRegion b;
		for (const YRect &r : aRects)
			ASSERT_TRUE(a.Include(r));
		for (const YRect &r : bRects)
			ASSERT_TRUE(b.Include(r));
		// The models are built from the same source rectangles and compared first, so the
		// combinations below start from operands known to match.
		const Rects aModel = ModelIncludeAll({}, aRects);
		const Rects bModel = ModelIncludeAll({}, bRects);
		ASSERT_EQ(Pieces(a), aModel);
		ASSERT_EQ(Pieces(b), bModel);

		YRegion unionResult(a);
		ASSERT_TRUE(unionResult.Include(&b));
		EXPECT_EQ(Pieces(unionResult), ModelIncludeAll(aModel, bModel));
		YRegion excluded(a);
		ASSERT_TRUE(excluded.Exclude(&b));
		EXPECT_EQ(Pieces(excluded), ModelExcludeAll(aModel, bModel));
		// Both orders are checked, because they cover the same area with differently ordered and
		// divided pieces.
		EXPECT_EQ(Pieces(a & b), ModelIntersect(aModel, bModel));
		EXPECT_EQ(Pieces(b & a), ModelIntersect(bModel, aModel));
		EXPECT_EQ(Pieces(b | a), ModelIncludeAll(bModel, aModel));

		// With itself and with copies of itself.
		YRegion self(a);
		// The reference makes both operands the same object. The region is then set back to a
		// before the next operation on itself, since each one changes it.
		const YRegion &same = self;
		self &= same;
		EXPECT_EQ(Pieces(self), ModelIntersect(aModel, aModel));
		self = a;
		ASSERT_TRUE(self.Exclude(&self));
		EXPECT_EQ(self.CountRects(), 0);
		self = a;
		ASSERT_TRUE(self.Include(&self));
		EXPECT_EQ(Pieces(self), ModelIncludeAll(aModel, aModel));
		YRegion copy(a);
		EXPECT_TRUE(a.Contains(&copy));
		// One region contains another exactly when nothing of the second is left after excluding
		// the first, so the model answers this through its exclusion.
		EXPECT_EQ(a.Contains(&b), ModelExcludeAll(bModel, aModel).empty());

		// Rectangles into and out of the large region.
		Rects rectModel = aModel;
		YRegion rectRegion(a);
		for (const YRect &r : LargeRandomRects(engine, 20)) {
			// Rectangles with area are cut out and lines and points are put in, so both operations
			// alternate on one large list. Comparing after each step points to the first rectangle
			// that makes the lists differ.
			if (r.Width() > 0 && r.Height() > 0) {
				ASSERT_TRUE(rectRegion.Exclude(r));
				rectModel = ModelExclude(rectModel, r);
			} else {
				ASSERT_TRUE(rectRegion.Include(r));
				rectModel = ModelInclude(rectModel, r);
			}
			ASSERT_EQ(Pieces(rectRegion), rectModel);
		}
	}
}
