/*
 * Checks the arithmetic of rectangles and points: validity, overlap, union, containment, moving,
 * insetting, rounding and printing. Most tests run a table of inputs and exact expected values
 * through the several forms of one operation, which have to agree. Edges belong to a rectangle, so
 * one with equal edges is valid and has size zero, while reversed or NaN edges make it invalid.
 * The region tests build on these rules, above all on how overlap and union treat an invalid side.
 */
#include <yolxx/graphics/Point.h>
#include <yolxx/graphics/Rect.h>

#include <math.h>

#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/GeometryTestUtil.h"

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Exact comparison that also treats NaN as equal to NaN, for the rounding tables.
bool
SameFloat(float a, float b)
{
	// The plain comparison also takes 0.0 and -0.0 as equal, so the sign of a zero result is not
	// checked.
	return (isnan(a) && isnan(b)) || a == b;
}

TEST(Rect, DefaultIsTheEmptyRectangle)
{
	YRect r;
	EXPECT_EQ(r, YRect(0, 0, -1, -1));
	EXPECT_FALSE(r.IsValid());
	// Width is right minus left with nothing added, so the empty rectangle has -1 and a single
	// point has 0.
	EXPECT_EQ(r.Width(), -1);
	EXPECT_EQ(r.Height(), -1);
}

TEST(Rect, ValidityNeedsOrderedEdges)
{
	// Equal edges are valid, and so are infinite ones in order. Ordered comparisons with NaN are
	// false, so a NaN edge makes the rectangle invalid.
	struct Row {
		YRect rect;
		bool valid;
	} rows[] = {
		{YRect(0, 0, 0, 0), true},
		{YRect(0, 0, -1, -1), false},
		{YRect(5, 5, 4, 9), false},
		{YRect(5, 5, 9, 4), false},
		{YRect(-3, -3, 2.5f, 7), true},
		{YRect(kNaN, 0, 10, 10), false},
		{YRect(0, 0, 10, kNaN), false},
		{YRect(-kInf, -kInf, kInf, kInf), true},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(testing::PrintToString(row.rect));
		EXPECT_EQ(row.rect.IsValid(), row.valid);
	}
}

TEST(Rect, IntersectionKeepsTheOverlapEvenWhenItIsInvalid)
{
	// The overlap takes the larger left and top and the smaller right and bottom. For (0, 0, 10,
	// 10) and (11, 0, 20, 10) that is (11, 0, 10, 10), returned as it comes out although it is
	// invalid. If an operand is itself invalid, the result is the empty rectangle instead.
	// Rectangles that share just an edge or a corner do meet.
	struct Row {
		YRect a, b, overlap;
		bool meet;
	} rows[] = {
		{YRect(0, 0, 10, 10), YRect(10, 10, 20, 20), YRect(10, 10, 10, 10), true},
		{YRect(0, 0, 10, 10), YRect(11, 0, 20, 10), YRect(11, 0, 10, 10), false},
		{YRect(0, 0, 10, 10), YRect(2, 3, 4, 5), YRect(2, 3, 4, 5), true},
		{YRect(0, 0, 10, 10), YRect(-5, 5, 5, 15), YRect(0, 5, 5, 10), true},
		{YRect(0, 0, 10, 10), YRect(10, 0, 20, 10), YRect(10, 0, 10, 10), true},
		{YRect(0, 0, 10, 10), YRect(0, 0, -1, -1), YRect(0, 0, -1, -1), false},
		{YRect(0, 0, -1, -1), YRect(0, 0, 10, 10), YRect(0, 0, -1, -1), false},
		{YRect(5, 5, 4, 9), YRect(0, 0, 10, 10), YRect(0, 0, -1, -1), false},
		{YRect(kNaN, 0, 10, 10), YRect(0, 0, 10, 10), YRect(0, 0, -1, -1), false},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(testing::PrintToString(row.a) + " & " + testing::PrintToString(row.b));
		EXPECT_EQ(row.a & row.b, row.overlap);
		YRect inPlace = row.a;
		// The address check shows that the operator returns its left operand, not a copy with the
		// same value.
		EXPECT_EQ(&(inPlace &= row.b), &inPlace);
		EXPECT_EQ(inPlace, row.overlap);
		EXPECT_EQ(row.a.Intersect(row.b), row.meet);
		EXPECT_EQ(row.a.Intersect(row.b.left, row.b.top, row.b.right, row.b.bottom), row.meet);
		EXPECT_EQ(row.b.Intersect(row.a), row.meet);
	}
}

TEST(Rect, UnionSkipsAnInvalidSide)
{
	// Two valid sides give the smallest rectangle around both: (0, 0, 1, 1) and (5, -2, 6, 0) give
	// (0, -2, 6, 1). Because an invalid left side is dropped, a default YRect can start a running
	// union, as the region tests do to compute frames.
	struct Row {
		YRect a, b, bounds;
	} rows[] = {
		{YRect(0, 0, -1, -1), YRect(3, 3, 5, 5), YRect(3, 3, 5, 5)},
		{YRect(3, 3, 5, 5), YRect(0, 0, -1, -1), YRect(3, 3, 5, 5)},
		{YRect(0, 0, 1, 1), YRect(5, -2, 6, 0), YRect(0, -2, 6, 1)},
		// An invalid left side gives the right side whatever it is.
		{YRect(5, 5, 4, 9), YRect(7, 7, 6, 6), YRect(7, 7, 6, 6)},
		{YRect(kNaN, 0, 1, 1), YRect(2, 2, 3, 3), YRect(2, 2, 3, 3)},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(testing::PrintToString(row.a) + " | " + testing::PrintToString(row.b));
		EXPECT_EQ(row.a | row.b, row.bounds);
		YRect inPlace = row.a;
		EXPECT_EQ(&(inPlace |= row.b), &inPlace);
		EXPECT_EQ(inPlace, row.bounds);
	}
}

TEST(Rect, ContainsIncludesTheEdgesAndNeedsValidRectangles)
{
	YRect r(0, 0, 10, 10);
	// An invalid rectangle holds nothing, not even a point on its own corner: (5, 5, 4, 9) does
	// not hold (5, 5).
	struct PointRow {
		YRect rect;
		float x, y;
		bool inside;
	} points[] = {
		{r, 10, 10, true},
		{r, 0, 0, true},
		{r, 10.5f, 0, false},
		{r, 5, -0.1f, false},
		{r, kNaN, 5, false},
		{YRect(0, 0, -1, -1), 0, 0, false},
		{YRect(5, 5, 4, 9), 5, 5, false},
	};
	for (const PointRow &row : points) {
		SCOPED_TRACE(testing::PrintToString(row.rect) + " holds "
			+ testing::PrintToString(YPoint(row.x, row.y)));
		EXPECT_EQ(row.rect.Contains(row.x, row.y), row.inside);
		EXPECT_EQ(row.rect.Contains(YPoint(row.x, row.y)), row.inside);
	}

	// The inner rectangle has to be valid as well: (3, 3, 2, 2) is refused although its four edges
	// lie within r.
	struct RectRow {
		YRect rect, inner;
		bool inside;
	} rects[] = {
		{r, r, true},
		{r, YRect(2, 2, 3, 3), true},
		{r, YRect(10, 10, 10, 10), true},
		{r, YRect(5, 5, 11, 6), false},
		{r, YRect(-1, 0, 5, 5), false},
		{r, YRect(0, 0, -1, -1), false},
		{r, YRect(3, 3, 2, 2), false},
		{YRect(0, 0, -1, -1), YRect(0, 0, -1, -1), false},
		{YRect(5, 5, 4, 9), YRect(5, 5, 5, 5), false},
	};
	for (const RectRow &row : rects) {
		SCOPED_TRACE(testing::PrintToString(row.rect) + " holds "
			+ testing::PrintToString(row.inner));
		EXPECT_EQ(row.rect.Contains(row.inner), row.inside);
		EXPECT_EQ(row.rect.Contains(row.inner.left, row.inner.top, row.inner.right,
			row.inner.bottom), row.inside);
	}
}

TEST(Rect, EqualityIsExact)
{
	EXPECT_TRUE(YRect(1, 2, 3, 4) == YRect(1, 2, 3, 4));
	EXPECT_TRUE(YRect(1, 2, 3, 4) != YRect(1, 2, 3, 4.0001f));
	// NaN is unequal to itself, so a rectangle with a NaN edge does not even equal an identical
	// one. Tables with NaN therefore need SameFloat or a check of validity.
	EXPECT_FALSE(YRect(kNaN, 2, 3, 4) == YRect(kNaN, 2, 3, 4));
	EXPECT_TRUE(YPoint(1, 2) == YPoint(1, 2));
	EXPECT_TRUE(YPoint(1, 2) != YPoint(2, 1));
}

// The three forms of an operation must agree: in place, in place returning itself, and a copy
// that leaves the original alone.
template <typename Plain, typename Self, typename Copy>
void
ExpectThreeForms(YRect start, YRect expected, Plain plain, Self self, Copy copy)
{
	YRect a = start;
	plain(a);
	EXPECT_EQ(a, expected);
	YRect b = start;
	// Comparing addresses catches a form that returns some other rectangle holding the right
	// values.
	YRect &returned = self(b);
	EXPECT_EQ(&returned, &b);
	EXPECT_EQ(b, expected);
	// Being const, c also proves that the copying form can be called on a const rectangle.
	const YRect c = start;
	EXPECT_EQ(copy(c), expected);
	EXPECT_EQ(c, start);
}

TEST(Rect, OffsetAndInsetInAllThreeForms)
{
	// The second lambda in each group spells out its YRect & result. A deduced result type would
	// return a copy, which could not bind to the reference in ExpectThreeForms.
	YRect r(1, 2, 3, 6);
	ExpectThreeForms(r, YRect(5, 5, 7, 9),
		[](YRect &x) { x.OffsetTo(5, 5); },
		[](YRect &x) -> YRect & { return x.OffsetToSelf(5, 5); },
		[](const YRect &x) { return x.OffsetToCopy(5, 5); });
	ExpectThreeForms(r, YRect(5, 5, 7, 9),
		[](YRect &x) { x.OffsetTo(YPoint(5, 5)); },
		[](YRect &x) -> YRect & { return x.OffsetToSelf(YPoint(5, 5)); },
		[](const YRect &x) { return x.OffsetToCopy(YPoint(5, 5)); });
	ExpectThreeForms(r, YRect(-1, 5, 1, 9),
		[](YRect &x) { x.OffsetBy(-2, 3); },
		[](YRect &x) -> YRect & { return x.OffsetBySelf(-2, 3); },
		[](const YRect &x) { return x.OffsetByCopy(-2, 3); });
	ExpectThreeForms(r, YRect(-1, 5, 1, 9),
		[](YRect &x) { x.OffsetBy(YPoint(-2, 3)); },
		[](YRect &x) -> YRect & { return x.OffsetBySelf(YPoint(-2, 3)); },
		[](const YRect &x) { return x.OffsetByCopy(YPoint(-2, 3)); });
	// A negative inset grows the rectangle: left 1 + -1 = 0, right 3 - -1 = 4. The inset of (1, 3)
	// further down gives top 2 + 3 = 5 and bottom 6 - 3 = 3, which are left in the wrong order.
	ExpectThreeForms(r, YRect(0, 1, 4, 7),
		[](YRect &x) { x.InsetBy(-1, -1); },
		[](YRect &x) -> YRect & { return x.InsetBySelf(-1, -1); },
		[](const YRect &x) { return x.InsetByCopy(-1, -1); });
	// Insetting past the middle gives an invalid rectangle, kept as it comes out.
	ExpectThreeForms(r, YRect(2, 5, 2, 3),
		[](YRect &x) { x.InsetBy(YPoint(1, 3)); },
		[](YRect &x) -> YRect & { return x.InsetBySelf(YPoint(1, 3)); },
		[](const YRect &x) { return x.InsetByCopy(YPoint(1, 3)); });
}

TEST(Rect, CornerSettersAndGetters)
{
	// The setters run one after another on the same rectangle, and each moves the two edges that
	// meet in its corner. SetRightTop(8, 3) changes right and top and leaves left 1 and bottom 10
	// as they were.
	YRect r(0, 0, 10, 10);
	r.SetLeftTop(YPoint(1, 2));
	EXPECT_EQ(r, YRect(1, 2, 10, 10));
	r.SetRightTop(YPoint(8, 3));
	EXPECT_EQ(r, YRect(1, 3, 8, 10));
	r.SetLeftBottom(YPoint(0, 9));
	EXPECT_EQ(r, YRect(0, 3, 8, 9));
	r.SetRightBottom(YPoint(7, 6));
	EXPECT_EQ(r, YRect(0, 3, 7, 6));
	EXPECT_EQ(r.LeftTop(), YPoint(0, 3));
	EXPECT_EQ(r.RightTop(), YPoint(7, 3));
	EXPECT_EQ(r.LeftBottom(), YPoint(0, 6));
	EXPECT_EQ(r.RightBottom(), YPoint(7, 6));
}

TEST(Rect, RoundingSendsHalvesAwayFromZero)
{
	// Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3. Floats as large as 16777216, 2
	// to the 24th, have no fraction left, so the three roundings have to return it unchanged.
	struct Row {
		float in, round, ceil, floor;
	} rows[] = {
		{2.5f, 3, 3, 2},
		{-2.5f, -3, -2, -3},
		{2.49f, 2, 3, 2},
		{-2.49f, -2, -2, -3},
		{0.5f, 1, 1, 0},
		{-0.5f, -1, -0.0f, -1},
		{1.49f, 1, 2, 1},
		{-1.5f, -2, -1, -2},
		{7, 7, 7, 7},
		{16777216.0f, 16777216.0f, 16777216.0f, 16777216.0f},
		{kInf, kInf, kInf, kInf},
		{-kInf, -kInf, -kInf, -kInf},
		{kNaN, kNaN, kNaN, kNaN},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.in);
		// The y coordinate takes the negated input. Rounding away from zero is symmetric, so y
		// must be the negated result; ceil and floor are not symmetric and are checked on x alone.
		YPoint p(row.in, -row.in);
		EXPECT_TRUE(SameFloat(p.RoundCopy().x, row.round));
		EXPECT_TRUE(SameFloat(p.RoundCopy().y, -row.round));
		EXPECT_TRUE(SameFloat(p.CeilCopy().x, row.ceil));
		EXPECT_TRUE(SameFloat(p.FloorCopy().x, row.floor));

		YRect r(row.in, row.in, row.in, row.in);
		YRect rounded = r.RoundCopy();
		YRect ceiled = r.CeilCopy();
		YRect floored = r.FloorCopy();
		for (float c : {rounded.left, rounded.top, rounded.right, rounded.bottom})
			EXPECT_TRUE(SameFloat(c, row.round));
		for (float c : {ceiled.left, ceiled.top, ceiled.right, ceiled.bottom})
			EXPECT_TRUE(SameFloat(c, row.ceil));
		for (float c : {floored.left, floored.top, floored.right, floored.bottom})
			EXPECT_TRUE(SameFloat(c, row.floor));
	}
	// Edges are rounded separately and not put in order: top -0.5 goes to -1 and bottom -1.5 to
	// -2.
	EXPECT_EQ(YRect(0.5f, -0.5f, 1.49f, -1.5f).RoundCopy(), YRect(1, -1, 1, -2));
}

TEST(Rect, RoundingFormsAgree)
{
	// The right edge lies left of the left one, so this also shows that rounding works on an
	// invalid rectangle without swapping or refusing it.
	const YRect r(0.4f, 1.6f, -2.5f, 3.5f);
	ExpectThreeForms(r, YRect(0, 2, -3, 4),
		[](YRect &x) { x.Round(); },
		[](YRect &x) -> YRect & { return x.RoundSelf(); },
		[](const YRect &x) { return x.RoundCopy(); });
	ExpectThreeForms(r, YRect(1, 2, -2, 4),
		[](YRect &x) { x.Ceil(); },
		[](YRect &x) -> YRect & { return x.CeilSelf(); },
		[](const YRect &x) { return x.CeilCopy(); });
	ExpectThreeForms(r, YRect(0, 1, -3, 3),
		[](YRect &x) { x.Floor(); },
		[](YRect &x) -> YRect & { return x.FloorSelf(); },
		[](const YRect &x) { return x.FloorCopy(); });

	// Rounding and ceiling both take 2.5 to 3 and -0.4 to zero; floor alone differs, with 2 and
	// -1. q is set back to p between the forms, since they change it in place.
	YPoint p(2.5f, -0.4f);
	YPoint q = p;
	q.Round();
	EXPECT_EQ(q, YPoint(3, 0));
	q = p;
	EXPECT_EQ(&q.RoundSelf(), &q);
	EXPECT_EQ(q, YPoint(3, 0));
	q = p;
	q.Ceil();
	EXPECT_EQ(q, YPoint(3, 0));
	q = p;
	EXPECT_EQ(&q.CeilSelf(), &q);
	q = p;
	q.Floor();
	EXPECT_EQ(q, YPoint(2, -1));
	q = p;
	EXPECT_EQ(q.FloorSelf(), YPoint(2, -1));
	EXPECT_EQ(p, YPoint(2.5f, -0.4f));
}

TEST(Point, ArithmeticAndSet)
{
	YPoint a(1, 2);
	YPoint b(0.5f, -4);
	EXPECT_EQ(a + b, YPoint(1.5f, -2));
	EXPECT_EQ(a - b, YPoint(0.5f, 6));
	YPoint c = a;
	EXPECT_EQ(&(c += b), &c);
	EXPECT_EQ(c, YPoint(1.5f, -2));
	EXPECT_EQ(&(c -= b), &c);
	// The values used here are exact in binary, so adding and subtracting b returns to a without
	// rounding error.
	EXPECT_EQ(c, a);
	c.Set(7, 8);
	EXPECT_EQ(c, YPoint(7, 8));
	EXPECT_EQ(YPoint(), YPoint(0, 0));
	EXPECT_EQ(Y_ORIGIN, YPoint(0, 0));
}

TEST(Point, ConstrainToMovesOntoTheNearerEdge)
{
	// An axis already within its range stays as it is, and a NaN coordinate goes to left or top.
	// In the last row x = 0 is 10 away from left 10 and 4 away from right 4, so it becomes 4,
	// while y = 20 is nearer to top 10 than to bottom 4 and becomes 10. In the row before, 7 is 3
	// away from both edges, the tie.
	struct Row {
		YPoint in;
		YRect rect;
		YPoint out;
	} rows[] = {
		{YPoint(-3, 4), YRect(0, 0, 10, 10), YPoint(0, 4)},
		{YPoint(13, 12), YRect(0, 0, 10, 10), YPoint(10, 10)},
		{YPoint(4, 6), YRect(0, 0, 10, 10), YPoint(4, 6)},
		{YPoint(10, 0), YRect(0, 0, 10, 10), YPoint(10, 0)},
		{YPoint(5, -1), YRect(0, 0, 10, 10), YPoint(5, 0)},
		{YPoint(kNaN, kNaN), YRect(0, 0, 10, 10), YPoint(0, 0)},
		// The rectangle is not checked: outside an inverted one, a tie goes to left and top.
		{YPoint(7, 7), YRect(10, 10, 4, 4), YPoint(10, 10)},
		{YPoint(0, 20), YRect(10, 10, 4, 4), YPoint(4, 10)},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(testing::PrintToString(row.in) + " in " + testing::PrintToString(row.rect));
		YPoint p = row.in;
		p.ConstrainTo(row.rect);
		EXPECT_EQ(p, row.out);
	}
}

TEST(Point, PrintToStreamWritesTheValues)
{
	EXPECT_EQ(CapturedOutput([] { YPoint(1.5f, -2).PrintToStream(); }), "YPoint(1.5, -2)");
	// Whole values print without a fraction, while 1e7 switches to exponent form with five digits.
	// No line break follows.
	EXPECT_EQ(CapturedOutput([] { YRect(0, 0.25f, 100, 1e7f).PrintToStream(); }),
		"YRect(0, 0.25, 100, 1.00000e+07)");
}

}
