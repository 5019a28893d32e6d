// The drawing primitives: each one's engine call with its geometry in window pixels (floored,
// clamped, NaN refused), the area it hands the window, where the pen ends, and the refusals.

#include <math.h>

#include <functional>

#include <gtest/gtest.h>

#include <yolxx/graphics/Polygon.h>
#include <yolxx/interface/Bitmap.h>
#include <yolxx/interface/View.h>
#include <yolxx/interface/Window.h>

#include "interface/DrawTestUtil.h"
#include "interface/InterfaceTestUtil.h"
#include "interface/PixelMath.h"

using namespace interface_test;
using namespace draw_test;
using recording::TheLog;
using Texts = std::vector<std::string>;

namespace {

const float kNaN = nanf("");

TEST(ViewDraw, EveryPrimitiveCallsTheEngineWithFlooredWindowPixels)
{
	RecordingApp app;
	// The view begins at (10,10) in the window, so every expected call is the view's geometry
	// moved by 10. The pen size of 2 shows in the update areas.
	DrawFixture fixture(YRect(0, 0, 99, 99), YRect(10, 10, 89, 89), 2);
	// The fraction is dropped only for the engine: 3.5 + 10 = 13.5 goes out as 13, while the
	// update area keeps it, 13.5 + 1 = 14.5.
	const YPoint twoPoints[] = {YPoint(1, 1), YPoint(3.5f, 4)};
	const uint8 alphas[] = {10, 200};
	// One NaN coordinate refuses the whole call; the valid first point is not drawn either.
	const YPoint nanPoints[] = {YPoint(1, 1), YPoint(kNaN, 2)};
	const YPoint triangle[] = {YPoint(0, 0), YPoint(10, 0), YPoint(5, 8)};
	// The middle rectangle has its right edge left of its left one and is skipped, so the engine
	// is told of 2. The update area spans both others, 10 to 24, plus 1 on each side.
	const YRect rects[] = {YRect(0, 0, 4, 4), YRect(5, 5, 4, 4), YRect(10, 10, 14, 14)};
	const YRect badRects[] = {YRect(), YRect(3, 3, 2, 2)};
	const YRect r(0, 0, 9, 9);
	// The text of an invalid rectangle: no area was handed to the window.
	const char *kNone = "(0,0,-1,-1)";
	const struct {
		const char *name;
		// Rectangles go to the engine as left, top and the difference of the edges, so 0 to 9
		// becomes 9, not 10. Arcs are given as start and span but sent as start and end: 90 and
		// 180 become 90 and 270. An ellipse with centre (5,5) and radii 3 and 2 becomes the
		// rectangle from (2,3) to (8,7), sent as 12, 13, 6, 4.
		std::function<void(YView *)> draw;
		// The @ stands where the logged call names the context, as the unshortened entry in the
		// next test shows. Corner radii are rounded, not floored: 2.5 gives 3, 1.4 and 0.5 both
		// give 1. Without radii or without width a plain rectangle is drawn instead, and a
		// negative or NaN radius refuses the call.
		const char *call;		// "" for no call
		// With pen 2 the area is the geometry grown by 1 on each side, for fills as well: 10 to 19
		// becomes 9 to 20.
		const char *update;
		// Also used for the huge rectangles, where only the clamped numbers matter. The width is
		// limited so that left plus width still fits: 2147483647 - 10 = 2147483637. From a left
		// edge of -2147483648 the unsigned width 2147483648 reaches exactly 0.
		const char *fail;		// a drawable call told to fail once
	} cases[] = {
		{"FillRect", [&](YView *v) { v->FillRect(r); }, "FillRect(@, 10, 10, 9, 9)",
			"(9,9,20,20)", nullptr},
		{"FillRect fractions", [&](YView *v) { v->FillRect(YRect(0.5f, 0.5f, 3.4f, 3.4f)); },
			"FillRect(@, 10, 10, 3, 3)", "(9.5,9.5,14.4,14.4)", nullptr},
		{"StrokeRect", [&](YView *v) { v->StrokeRect(r); }, "StrokeRect(@, 10, 10, 9, 9)",
			"(9,9,20,20)", nullptr},
		{"StrokePoint", [&](YView *v) { v->StrokePoint(YPoint(5, 5)); },
			"StrokePoint(@, 15, 15)", "(14,14,16,16)", nullptr},
		{"StrokeLine", [&](YView *v) { v->StrokeLine(YPoint(0, 0), YPoint(20, 5)); },
			"StrokeLine(@, 10, 10, 30, 15)", "(9,9,31,16)", nullptr},
		{"StrokePoints", [&](YView *v) { v->StrokePoints(twoPoints, 2); },
			"StrokePoints(@, [11,11; 13,14], 2)", "(10,10,14.5,15)", nullptr},
		{"StrokePoints alphas", [&](YView *v) { v->StrokePoints(twoPoints, 2, alphas); },
			"StrokePoints_Alphas(@, [11,11; 13,14], [10,200], 2)", "(10,10,14.5,15)", nullptr},
		{"StrokePolygon open", [&](YView *v) { v->StrokePolygon(triangle, 3, false); },
			"StrokePolygon(@, [10,10; 20,10; 15,18], 3, open)", "(9,9,21,19)", nullptr},
		{"StrokeTriangle", [&](YView *v) { v->StrokeTriangle(triangle[0], triangle[1],
			triangle[2]); }, "StrokePolygon(@, [10,10; 20,10; 15,18], 3, closed)",
			"(9,9,21,19)", nullptr},
		{"FillTriangle", [&](YView *v) { v->FillTriangle(triangle[0], triangle[1],
			triangle[2]); }, "FillPolygon(@, [10,10; 20,10; 15,18], 3)", "(9,9,21,19)", nullptr},
		{"FillPolygon empty", [&](YView *v) { YPolygon none; v->FillPolygon(&none); }, "", kNone,
			nullptr},
		{"StrokeRects skips invalid", [&](YView *v) { v->StrokeRects(rects, 3); },
			"StrokeRects(@, [10,10,4,4; 20,20,4,4], 2)", "(9,9,25,25)", nullptr},
		{"FillRects none valid", [&](YView *v) { v->FillRects(badRects, 2); }, "", kNone, nullptr},
		{"FillRegion", [&](YView *v) {
				// Both rectangles go out in one FillRegion call, and the update is the rectangle
				// around both, the gap between them included.
				YRegion region(YRect(0, 0, 4, 4));
				region.Include(YRect(10, 0, 14, 4));
				v->FillRegion(&region);
			}, "FillRegion(@, [(10,10,14,14) (20,10,24,14)])", "(9,9,25,15)", nullptr},
		{"FillRegion empty", [&](YView *v) { YRegion none; v->FillRegion(&none); }, "", kNone,
			nullptr},
		{"StrokeRoundRect", [&](YView *v) { v->StrokeRoundRect(r, 2.5f, 2.5f); },
			"StrokeRoundRect(@, 10, 10, 9, 9, 3, 3)", "(9,9,20,20)", nullptr},
		{"FillRoundRect rounding", [&](YView *v) { v->FillRoundRect(r, 1.4f, 0.5f); },
			"FillRoundRect(@, 10, 10, 9, 9, 1, 1)", "(9,9,20,20)", nullptr},
		{"StrokeRoundRect no radii", [&](YView *v) { v->StrokeRoundRect(r, 0, 0); },
			"StrokeRect(@, 10, 10, 9, 9)", "(9,9,20,20)", nullptr},
		{"FillRoundRect no width", [&](YView *v) { v->FillRoundRect(YRect(0, 0, 0, 9), 2, 2); },
			"FillRect(@, 10, 10, 0, 9)", "(9,9,11,20)", nullptr},
		{"StrokeRoundRect negative radius", [&](YView *v) { v->StrokeRoundRect(r, -1, 2); },
			"", kNone, nullptr},
		{"StrokeArc", [&](YView *v) { v->StrokeArc(r, 90, 180); },
			"StrokeArc(@, 10, 10, 9, 9, 90, 270)", "(9,9,20,20)", nullptr},
		{"FillEllipse", [&](YView *v) { v->FillEllipse(r); }, "FillArc(@, 10, 10, 9, 9, 0, 360)",
			"(9,9,20,20)", nullptr},
		{"StrokeEllipse centred", [&](YView *v) { v->StrokeEllipse(YPoint(5, 5), 3, 2); },
			"StrokeArc(@, 12, 13, 6, 4, 0, 360)", "(11,12,19,18)", nullptr},
		{"FillArc centred", [&](YView *v) { v->FillArc(YPoint(5, 5), 2, 2, 0, 90); },
			"FillArc(@, 13, 13, 4, 4, 0, 90)", "(12,12,18,18)", nullptr},
		{"StrokeEllipse no radius", [&](YView *v) { v->StrokeEllipse(YPoint(5, 5), 0, 5); },
			"", kNone, nullptr},
		// NaN geometry draws nothing; huge geometry is clamped to the engine's integers.
		{"FillRect NaN", [&](YView *v) { v->FillRect(YRect(kNaN, 0, 5, 5)); }, "", kNone,
			nullptr},
		{"StrokeLine NaN", [&](YView *v) { v->StrokeLine(YPoint(0, 0), YPoint(kNaN, 1)); }, "",
			kNone, nullptr},
		{"StrokePoints NaN", [&](YView *v) { v->StrokePoints(nanPoints, 2); }, "", kNone,
			nullptr},
		{"FillRoundRect NaN radius", [&](YView *v) { v->FillRoundRect(r, kNaN, 2); }, "", kNone,
			nullptr},
		{"StrokeArc NaN angle", [&](YView *v) { v->StrokeArc(r, kNaN, 90); }, "", kNone,
			nullptr},
		{"StrokeEllipse NaN radius", [&](YView *v) { v->StrokeEllipse(YPoint(5, 5), kNaN, 5); },
			"", kNone, nullptr},
		{"StrokePoint huge", [&](YView *v) { v->StrokePoint(YPoint(1e12f, -1e12f)); },
			"StrokePoint(@, 2147483647, -2147483648)", "(1e+12,-1e+12,1e+12,-1e+12)", nullptr},
		{"FillRect huge", [&](YView *v) { v->FillRect(YRect(0, 0, 1e12f, 1e12f)); },
			"FillRect(@, 10, 10, 2147483637, 2147483637)", kNone, "FillRect"},
		// Moved as left-top plus size, the right edge is lost to float precision at -1e12.
		{"FillRect huge negative", [&](YView *v) { v->FillRect(YRect(-1e12f, 0, 5, 5)); },
			"FillRect(@, -2147483648, 10, 2147483648, 5)", kNone, "FillRect"},
		// A drawable that fails leaves its area out of the update.
		{"StrokeRect failing", [&](YView *v) { v->StrokeRect(r); },
			"StrokeRect(@, 10, 10, 9, 9)", kNone, "StrokeRect"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		if (c.fail != nullptr)
			TheLog().Fail(std::string("pixmap.") + c.fail, Y_ERROR, 1);
		// A new string per case, so an area reported earlier cannot be mistaken for this one's.
		std::string update;
		Texts calls = fixture.Run(c.draw, &update);
		// An empty call text means that the refusal happens before the engine is reached, not that
		// the engine was asked and declined.
		EXPECT_EQ(calls, *c.call != '\0' ? Texts{c.call} : Texts{});
		EXPECT_EQ(update, c.update);
	}
}

TEST(ViewDraw, EachCallSetsTheColoursAndItsPatternBeforeDrawing)
{
	RecordingApp app;
	DrawFixture fixture(YRect(0, 0, 99, 99), YRect(10, 10, 89, 89), 2);
	YView *view = fixture.fView;
	view->SetHighColor(kRed);
	view->SetLowColor(kBlue);
	size_t mark = TheLog().Mark();
	view->FillRect(YRect(0, 0, 4, 4), Y_MIXED_COLORS);
	std::string c = recording::ContextOf(view)->Name();
	std::string p = recording::Pixmap(fixture.fWindow)->Name();
	// Context and pixmap are read from the same log, so this also checks the order: had the
	// drawing come first, it would have used the colours and the pattern of an earlier call.
	EXPECT_EQ(TheLog().TextsOf({c, p}, mark), (Texts{c + ".SetHighColor((255,0,0,255))",
		c + ".SetLowColor((0,0,255,255))", c + ".SetPattern(mixed)",
		p + ".FillRect(" + c + ", 10, 10, 4, 4)"}));
	std::vector<recording::Call> calls = TheLog().Calls();
	// The last recorded call is the FillRect, and its state is the context as it was at that
	// moment. Clipping and pen size were not sent again by this call but must still be in force.
	EXPECT_EQ(calls.back().state, "mode 0 clip [(10,10,89,89)] high (255,0,0,255) low "
		"(0,0,255,255) pattern mixed pen 2");
}

TEST(ViewDraw, ThePenFollowsLinesPointsAndFailuresButNotRefusals)
{
	RecordingApp app;
	DrawFixture fixture(YRect(0, 0, 99, 99), YRect(10, 10, 89, 89), 2);
	YView *view = fixture.fView;
	std::string update;
	// A line with a single point starts at the pen and leaves it at its end, so the second line
	// begins at (5,5), pixel 15. The update joins both lines: 10 to 25 across and 10 to 15 down,
	// plus 1 around.
	Texts calls = fixture.Run([](YView *v) {
		v->MovePenTo(YPoint(0, 0));
		v->StrokeLine(YPoint(5, 5));
		v->StrokeLine(YPoint(15, 0));
	}, &update);
	EXPECT_EQ(calls, (Texts{"StrokeLine(@, 10, 10, 15, 15)", "StrokeLine(@, 15, 15, 25, 10)"}));
	EXPECT_EQ(update, "(9,9,26,16)");
	EXPECT_EQ(view->PenLocation(), YPoint(15, 0));

	const YPoint pts[] = {YPoint(1, 2), YPoint(3, 4)};
	view->StrokePoints(pts, 2);
	// After a list of points the pen rests on the last one.
	EXPECT_EQ(view->PenLocation(), YPoint(3, 4));
	view->StrokePoint(YPoint(7, 8));
	EXPECT_EQ(view->PenLocation(), YPoint(7, 8));
	// A failed drawing still moves the pen; a refused one does not.
	TheLog().Fail("pixmap.StrokeLine", Y_ERROR, 1);
	// The engine is asked and fails, so the geometry was accepted and the pen moves. The NaN line
	// below is turned down before the engine is asked and leaves the pen where it was.
	view->StrokeLine(YPoint(9, 9));
	EXPECT_EQ(view->PenLocation(), YPoint(9, 9));
	view->StrokeLine(YPoint(kNaN, 1));
	EXPECT_EQ(view->PenLocation(), YPoint(9, 9));
	// Rectangles never move it.
	view->FillRect(YRect(0, 0, 30, 30));
	EXPECT_EQ(view->PenLocation(), YPoint(9, 9));
}

// The bitmap copies a drawing call made, as "CopyTo(<target>, ...)" with the window's pixmap
// written as "W", and the area it handed the window.
Texts
BitmapCopies(DrawFixture &fixture, const std::function<void(YView *)> &f, std::string *update)
{
	size_t mark = TheLog().Mark();
	// The copy is logged as a call of the bitmap's own pixmap with the window's as its target, so
	// the window's pixmap itself must show no calls.
	Texts windowCalls = fixture.Run(f, update);
	EXPECT_EQ(windowCalls, Texts{});
	std::string target = recording::Pixmap(fixture.fWindow)->Name();
	Texts copies;
	std::vector<recording::Call> calls = TheLog().Calls();
	// The mark is used as an index into the recorded calls, which skips everything logged before
	// this drawing.
	for (size_t i = mark; i < calls.size(); i++) {
		if (calls[i].method != "CopyTo")
			continue;
		std::string args = calls[i].args;
		// Only the window's pixmap is shortened to "W". A copy into another target keeps its full
		// name and so fails the comparison.
		if (args.compare(0, target.size(), target) == 0)
			args.replace(0, target.size(), "W");
		copies.push_back("CopyTo(" + args + ")");
	}
	return copies;
}

TEST(ViewDraw, ABitmapIsCopiedIntoTheWindowPixmapClippedToTheView)
{
	RecordingApp app;
	DrawFixture fixture(YRect(0, 0, 99, 99), YRect(10, 10, 89, 89), 2);
	YView *view = fixture.fView;
	// Edges are inclusive: the bitmap is 8 by 6 pixels, and columns after 7 or rows after 5 are
	// outside.
	YBitmap bitmap(YRect(0, 0, 7, 5));
	ASSERT_TRUE(bitmap.IsValid());
	const char *kNone = "(0,0,-1,-1)";
	const char *kClip = "[(10,10,89,89)]";
	const struct {
		const char *name;
		std::function<void(YView *)> draw;
		// Reads as target, source left, top, width and height, the same four for the destination
		// in window pixels, alpha and clipping.
		std::string copy;		// "" for no call
		const char *update;
		// A drawn bitmap leaves the pen at the destination's left top, with its fraction. The
		// refused cases must keep the (1,1) set before each run.
		YPoint pen;
	} cases[] = {
		{"src and dst", [&](YView *v) {
				// Source 1.5 to 5.5 starts at 1 and is 4 wide; 1.5 to 4.9 is 3.4 high and goes out
				// as 3. The destination 2.5 + 10 = 12.5 is sent as 12, while the update begins at
				// 12.5 - 1 = 11.5.
				v->DrawBitmap(&bitmap, YRect(1.5f, 1.5f, 5.5f, 4.9f), YRect(2.5f, 3, 12.5f, 9));
			}, std::string("CopyTo(W, 1, 1, 4, 3, 12, 13, 10, 6, 255, ") + kClip + ")",
			"(11.5,12,23.5,20)", YPoint(2.5f, 3)},
		{"where", [&](YView *v) { v->DrawBitmap(&bitmap, YPoint(20, 30)); },
			std::string("CopyTo(W, 0, 0, 7, 5, 30, 40, 7, 5, 255, ") + kClip + ")",
			"(29,39,38,46)", YPoint(20, 30)},
		{"at the pen", [&](YView *v) { v->MovePenTo(YPoint(4, 6)); v->DrawBitmap(&bitmap); },
			std::string("CopyTo(W, 0, 0, 7, 5, 14, 16, 7, 5, 255, ") + kClip + ")",
			"(13,15,22,22)", YPoint(4, 6)},
		{"src partly outside", [&](YView *v) {
				// The source overlaps the bitmap, which is enough to be accepted. It is passed on
				// uncut, with its negative start.
				v->DrawBitmap(&bitmap, YRect(-2, -2, 3, 3), YRect(0, 0, 5, 5));
			}, std::string("CopyTo(W, -2, -2, 5, 5, 10, 10, 5, 5, 255, ") + kClip + ")",
			"(9,9,16,16)", YPoint(0, 0)},
		{"NULL bitmap", [&](YView *v) { v->DrawBitmap(nullptr, YPoint(20, 30)); }, "", kNone,
			YPoint(1, 1)},
		{"NULL bitmap rects", [&](YView *v) {
				v->DrawBitmap(nullptr, YRect(0, 0, 3, 3), YRect(0, 0, 3, 3));
			}, "", kNone, YPoint(1, 1)},
		{"invalid src", [&](YView *v) {
				v->DrawBitmap(&bitmap, YRect(3, 3, 2, 2), YRect(0, 0, 3, 3));
			}, "", kNone, YPoint(1, 1)},
		{"src outside the bitmap", [&](YView *v) {
				// Valid as a rectangle but sharing no pixel with the bitmap, so there is nothing
				// to copy.
				v->DrawBitmap(&bitmap, YRect(10, 10, 12, 12), YRect(0, 0, 3, 3));
			}, "", kNone, YPoint(1, 1)},
		{"invalid dst", [&](YView *v) {
				v->DrawBitmap(&bitmap, YRect(0, 0, 3, 3), YRect(5, 5, 4, 4));
			}, "", kNone, YPoint(1, 1)},
		{"NaN dst", [&](YView *v) {
				v->DrawBitmap(&bitmap, YRect(0, 0, 3, 3), YRect(0, 0, kNaN, 4));
			}, "", kNone, YPoint(1, 1)},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		// Gives every case the same start, since the accepted ones move the pen.
		view->MovePenTo(YPoint(1, 1));
		std::string update;
		Texts copies = BitmapCopies(fixture, c.draw, &update);
		EXPECT_EQ(copies, !c.copy.empty() ? Texts{c.copy} : Texts{});
		EXPECT_EQ(update, c.update);
		EXPECT_EQ(view->PenLocation(), c.pen);
	}
}

TEST(ViewDraw, ABitmapTakesTheHighColoursAlphaOnlyInAlphaMode)
{
	RecordingApp app;
	// With pen size 0 the update is not grown: the copied area is exactly (10,10,13,13).
	DrawFixture fixture(YRect(0, 0, 99, 99), YRect(10, 10, 89, 89), 0);
	YView *view = fixture.fView;
	YBitmap bitmap(YRect(0, 0, 3, 3));
	ASSERT_TRUE(bitmap.IsValid());
	view->SetHighColor(255, 0, 0, 128);
	const char *kClip = "[(10,10,89,89)]";
	std::string update;
	// The high colour's alpha is 128, but in copy mode it must not count, so the copy is still
	// made with 255.
	EXPECT_EQ(BitmapCopies(fixture, [&](YView *v) { v->DrawBitmap(&bitmap, YPoint(0, 0)); },
		&update), Texts{std::string("CopyTo(W, 0, 0, 3, 3, 10, 10, 3, 3, 255, ") + kClip + ")"});
	view->SetDrawingMode(Y_OP_ALPHA);
	EXPECT_EQ(BitmapCopies(fixture, [&](YView *v) { v->DrawBitmap(&bitmap, YPoint(0, 0)); },
		&update), Texts{std::string("CopyTo(W, 0, 0, 3, 3, 10, 10, 3, 3, 128, ") + kClip + ")"});
	EXPECT_EQ(update, "(10,10,13,13)");

	// A narrower clipping reaches the copy in window coordinates; the colours are left alone.
	view->ConstrainClippingRegion(YRect(0, 0, 4, 4));
	size_t mark = TheLog().Mark();
	// The clipping (0,0,4,4) becomes (10,10,14,14) in the window. The destination from 12 to 15
	// reaches past it and is still passed on whole, so the cutting is left to the copy.
	EXPECT_EQ(BitmapCopies(fixture, [&](YView *v) { v->DrawBitmap(&bitmap, YPoint(2, 2)); },
		&update), Texts{"CopyTo(W, 0, 0, 3, 3, 12, 12, 3, 3, 128, [(10,10,14,14)])"});
	std::string context = recording::ContextOf(view)->Name();
	for (const std::string &text : TheLog().TextsOf({context}, mark))
		EXPECT_EQ(text.find("SetHighColor"), std::string::npos) << text;

	// A failed copy leaves the screen alone but still moves the pen.
	TheLog().Fail("pixmap.CopyTo", Y_ERROR, 1);
	// One copy is logged even though it fails: the attempt was made, which is what allows the pen
	// to move.
	EXPECT_EQ(BitmapCopies(fixture, [&](YView *v) { v->DrawBitmap(&bitmap, YPoint(5, 6)); },
		&update).size(), 1u);
	EXPECT_EQ(update, "(0,0,-1,-1)");
	EXPECT_EQ(view->PenLocation(), YPoint(5, 6));
}

TEST(ViewDraw, HiddenDetachedAndCoveredViewsDrawNothing)
{
	RecordingApp app;
	YWindow *window = new YWindow(YRect(0, 0, 99, 99), "draw", Y_TITLED_WINDOW, 0);
	YView *cover = new YView(YRect(0, 0, 99, 99), "cover", Y_FOLLOW_NONE, 0);
	YView *covered = new YView(YRect(10, 10, 19, 19), "covered", Y_FOLLOW_NONE, 0);
	YView *parent = new YView(YRect(0, 0, 49, 49), "parent", Y_FOLLOW_NONE, 0);
	YView *child = new YView(YRect(0, 0, 9, 9), "child", Y_FOLLOW_NONE, 0);
	YView *hidden = new YView(YRect(0, 0, 9, 9), "hidden", Y_FOLLOW_NONE, 0);
	YView detached(YRect(0, 0, 9, 9), "detached", Y_FOLLOW_NONE, 0);
	parent->AddChild(child);
	window->AddChild(hidden);
	window->AddChild(parent);
	// Added before "covered", this view lies in front of it, so among these siblings the earlier
	// one is on top. The two added still earlier are hidden and cover nothing.
	window->AddChild(cover);
	window->AddChild(covered);
	ASSERT_TRUE(window->Lock());
	hidden->Hide();
	// Hides the child along with it. The child was not hidden itself, so drawing has to look at
	// the parents too.
	parent->Hide();
	// A precondition: if any part of the view were visible, the drawing below would rightly reach
	// the engine and the test would blame the wrong thing.
	ASSERT_EQ(covered->VisibleBoundsRegion().CountRects(), 0);
	// Hiding asked for the area to be redrawn; drop that.
	YWindowInspector::ForgetUpdates(window);
	size_t mark = TheLog().Mark();
	// Four different reasons for not drawing: hidden itself, hidden through the parent, covered by
	// a sibling, and without a window.
	for (YView *view : {hidden, child, covered, &detached}) {
		SCOPED_TRACE(view->Name());
		view->MovePenTo(YPoint(1, 1));
		view->FillRect(YRect(0, 0, 5, 5));
		view->StrokeLine(YPoint(5, 5));
		view->StrokePoint(YPoint(3, 3));
		view->FillEllipse(YPoint(4, 4), 2, 2);
		// MovePenTo() works on all four views, but the line and the point would have moved the pen
		// on to (5,5) or (3,3). It stays, so they count as refused, not as failed.
		EXPECT_EQ(view->PenLocation(), YPoint(1, 1));
	}
	EXPECT_TRUE(PixmapCalls(window, mark).empty());
	EXPECT_FALSE(window->NeedsUpdate());
	window->Quit();
}

TEST(ViewDraw, AScrolledViewDrawsAndInvalidatesWhatItShows)
{
	RecordingApp app;
	DrawFixture fixture(YRect(0, 0, 99, 99), YRect(10, 10, 89, 89), 2);
	YView *view = fixture.fView;
	// Content at y = 500 is now shown at the view's top. The region from 500 to 509 lands at 500 -
	// 500 + 10 = 10 to 19 in the window, and the update area has to make the same move.
	YViewInspector::SetScrollOffset(view, YPoint(0, -500));
	std::string update;
	Texts calls = fixture.Run([](YView *v) {
		YRegion region(YRect(0, 500, 9, 509));
		v->FillRegion(&region);
	}, &update);
	EXPECT_EQ(calls, Texts{"FillRegion(@, [(10,10,19,19)])"});
	EXPECT_EQ(update, "(9,9,20,20)");

	// Updates are switched on only for the Invalidate() check and off again at the end, which puts
	// the window back as the fixture had it.
	fixture.fWindow->EnableUpdates();
	YWindowInspector::ForgetUpdates(fixture.fWindow);
	view->Invalidate();
	// The area is the view's frame in the window. Had the scroll offset been left out or applied
	// twice, it would lie 500 pixels away.
	EXPECT_EQ(RectText(YWindowInspector::ExposeRect(fixture.fWindow)), "(10,10,89,89)");
	fixture.fWindow->DisableUpdates();
}

TEST(ViewDraw, PixelConversionsRefuseNaNAndClampToTheirRange)
{
	// Any value that is not a likely result; it has to survive the refused NaN unchanged.
	int32 v = 7;
	EXPECT_FALSE(yol_pixel_floor(kNaN, &v));
	EXPECT_EQ(v, 7);
	const struct {
		float in;
		// Rounds down, not towards zero: -0.5 becomes -1. Values beyond the integer range,
		// infinities included, are clamped and still reported as converted; only NaN is refused.
		int32 out;
	} floors[] = {{2.5f, 2}, {-0.5f, -1}, {3e9f, INT32_MAX}, {-3e9f, INT32_MIN},
		{INFINITY, INT32_MAX}, {-INFINITY, INT32_MIN}};
	for (const auto &f : floors) {
		ASSERT_TRUE(yol_pixel_floor(f.in, &v));
		EXPECT_EQ(v, f.out) << f.in;
	}
	const struct {
		float in;
		// Rounding has no way to refuse, so NaN and negative sizes become 0. Halves go up, 2.5 to
		// 3, and large values stop at the top of the range.
		uint32 out;
	} rounds[] = {{0.4f, 0}, {0.5f, 1}, {1.49f, 1}, {2.5f, 3}, {-2.5f, 0}, {kNaN, 0},
		{1e20f, UINT32_MAX}};
	for (const auto &r : rounds)
		EXPECT_EQ(yol_pixel_round(r.in), r.out) << r.in;
	// The product would be one more than size_t can hold, and 0 is the answer for that. A caller
	// therefore has to treat 0 as "no such array" and not allocate with it.
	EXPECT_EQ(yol_array_bytes(SIZE_MAX / 2 + 1, 2), 0u);
	EXPECT_EQ(yol_array_bytes(1000, 8), 8000u);
}

}	// namespace
