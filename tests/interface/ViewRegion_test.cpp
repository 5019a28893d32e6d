// Visible regions and clipping: earlier siblings on top with a pixel of margin (the exact pieces
// the region operations give), hiding and showing, children outside their parents, hidden
// ancestors, and the constrained clipping, read from the recording engine's log and pixels.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <yolxx/graphics/GraphicsEngine.h>
#include <yolxx/interface/View.h>
#include <yolxx/interface/Window.h>

#include "interface/InterfaceTestUtil.h"

using namespace interface_test;
using recording::RegionText;
using recording::TheLog;
using Texts = std::vector<std::string>;
using Rows = std::vector<std::string>;

namespace {

const y_rgb_color kRed = {255, 0, 0, 255};

YWindow *
NewWindow(YRect frame)
{
	return new YWindow(frame, "regions", Y_TITLED_WINDOW, 0);
}

void
QuitWindow(YWindow *window)
{
	EXPECT_TRUE(window->Lock());
	window->Quit();
}

// The region of the points (x, y) with whole coordinates in the bounds that it contains, as rows
// of '#' and '.': what the pieces cover, whichever way they are cut.
Rows
Coverage(const YRegion &region, int32 width, int32 height)
{
	Rows rows;
	for (int32 y = 0; y < height; y++) {
		std::string row;
		for (int32 x = 0; x < width; x++)
			row += region.Contains(YPoint((float)x, (float)y)) ? '#' : '.';
		rows.push_back(row);
	}
	return rows;
}

// Fills the whole window pixmap in red through the view's own context, so only what the view's
// clipping lets through changes; the pixmap as rows ('#' red, '.' untouched white).
Rows
FillThroughContext(YWindow *window, YView *view)
{
	YGraphicsContext *context = YGraphicsEngine::GetContext(view);
	recording::RecordingPixmap *pixmap = recording::Pixmap(window);
	context->SetHighColor(kRed);
	context->SetPattern(Y_SOLID_HIGH);
	EXPECT_EQ(pixmap->FillRect(context, 0, 0, pixmap->Width() - 1, pixmap->Height() - 1), Y_OK);
	Rows rows = pixmap->Rows({{'#', kRed}, {'.', {255, 255, 255, 255}}});
	// Back to white for the next probe.
	YGraphicsContext plain;
	plain.SetHighColor(255, 255, 255);
	plain.SetClipping(YRegion(YRect(0, 0, 1000, 1000)));
	pixmap->FillRect(&plain, 0, 0, pixmap->Width() - 1, pixmap->Height() - 1);
	return rows;
}

// The clipping calls the view's context got since the mark.
Texts
ClippingCalls(YView *view, size_t mark)
{
	Texts calls;
	for (const std::string &text : TheLog().TextsOf({recording::ContextOf(view)->Name()}, mark)) {
		if (text.find(".SetClipping(") != std::string::npos)
			calls.push_back(text.substr(text.find('.') + 1));
	}
	return calls;
}

TEST(ViewRegion, AnEarlierTopLevelViewCutsItsFrameGrownByOneOutOfTheNext)
{
	RecordingApp app;
	YWindow *window = NewWindow(YRect(0, 0, 99, 99));
	YView *first = new YView(YRect(10, 10, 49, 49), "first", Y_FOLLOW_NONE, 0);
	YView *second = new YView(YRect(0, 0, 99, 99), "second", Y_FOLLOW_NONE, 0);
	window->AddChild(first);
	size_t mark = TheLog().Mark();
	window->AddChild(second);

	// The window's bounds less (9, 9, 50, 50), in the pieces the region's exclusion cuts: they
	// share the cut's edge lines, so the pixels left out are exactly the first view's.
	const std::string pieces = "[(0,0,99,9) (0,50,99,99) (0,9,9,50) (50,9,99,50)]";
	EXPECT_EQ(RegionText(YViewInspector::VisibleRegion(second)), pieces);
	Rows coverage = Coverage(YViewInspector::VisibleRegion(second), 100, 100);
	for (int32 y = 0; y < 100; y++) {
		for (int32 x = 0; x < 100; x++) {
			bool underFirst = x >= 10 && x <= 49 && y >= 10 && y <= 49;
			ASSERT_EQ(coverage[y][x], underFirst ? '.' : '#') << x << ", " << y;
		}
	}
	// A top-level view's view coordinates start at its frame: here the window's.
	EXPECT_EQ(ClippingCalls(second, mark), Texts{"SetClipping(" + pieces + ")"});
	EXPECT_EQ(RegionText(YViewInspector::VisibleRegion(first)), "[(10,10,49,49)]");
	EXPECT_TRUE(second->IsVisible());
	QuitWindow(window);
}

TEST(ViewRegion, HidingAnEarlierViewGivesTheLaterOneItsFrameAndShowingTakesItBack)
{
	RecordingApp app;
	YWindow *window = NewWindow(YRect(0, 0, 19, 9));
	YView *first = new YView(YRect(2, 2, 5, 5), "first", Y_FOLLOW_NONE, 0);
	YView *second = new YView(YRect(0, 0, 19, 9), "second", Y_FOLLOW_NONE, 0);
	window->AddChild(first);
	window->AddChild(second);
	const Rows covered = {
		"####################",
		"####################",
		"##....##############",
		"##....##############",
		"##....##############",
		"##....##############",
		"####################",
		"####################",
		"####################",
		"####################",
	};
	EXPECT_EQ(FillThroughContext(window, second), covered);

	size_t mark = TheLog().Mark();
	first->Hide();
	EXPECT_EQ(RegionText(YViewInspector::VisibleRegion(second)), "[(0,0,19,9)]");
	EXPECT_EQ(ClippingCalls(second, mark), Texts{"SetClipping([(0,0,19,9)])"});
	EXPECT_EQ(FillThroughContext(window, second), Rows(10, std::string(20, '#')));
	EXPECT_EQ(RegionText(YViewInspector::VisibleRegion(first)), "[]");
	EXPECT_FALSE(first->IsVisible());

	first->Show();
	EXPECT_EQ(FillThroughContext(window, second), covered);
	EXPECT_TRUE(first->IsVisible());
	QuitWindow(window);
}

TEST(ViewRegion, AnEarlierSiblingCoveringPartOfAViewClipsItsDrawing)
{
	RecordingApp app;
	YWindow *window = NewWindow(YRect(0, 0, 19, 9));
	YView *parent = new YView(YRect(0, 0, 19, 9), "parent", Y_FOLLOW_NONE, 0);
	YView *front = new YView(YRect(12, 1, 15, 4), "front", Y_FOLLOW_NONE, 0);
	YView *back = new YView(YRect(10, 0, 19, 9), "back", Y_FOLLOW_NONE, 0);
	parent->AddChild(front);
	parent->AddChild(back);
	window->AddChild(parent);
	// The front view's frame grown by one reaches above the back view's top edge: there is no
	// piece above the cut, so the top row under the front view is left out as well.
	EXPECT_EQ(FillThroughContext(window, back), (Rows{
		"..........##....####",
		"..........##....####",
		"..........##....####",
		"..........##....####",
		"..........##....####",
		"..........##########",
		"..........##########",
		"..........##########",
		"..........##########",
		"..........##########",
	}));
	// Children are drawn over their parent: the parent's own region keeps their area.
	EXPECT_EQ(FillThroughContext(window, parent), Rows(10, std::string(20, '#')));
	QuitWindow(window);
}

TEST(ViewRegion, AChildOutsideItsParentIsClippedToTheParentsVisibleRegion)
{
	RecordingApp app;
	YWindow *window = NewWindow(YRect(0, 0, 19, 9));
	YView *parent = new YView(YRect(2, 2, 11, 7), "parent", Y_FOLLOW_NONE, 0);
	YView *child = new YView(YRect(6, 2, 15, 11), "child", Y_FOLLOW_NONE, 0);
	parent->AddChild(child);
	window->AddChild(parent);
	// In the parent's coordinates, cut to the parent's bounds.
	EXPECT_EQ(RegionText(YViewInspector::VisibleRegion(child)), "[(6,2,9,5)]");
	EXPECT_EQ(child->VisibleBounds(), YRect(0, 0, 3, 3));
	EXPECT_EQ(child->VisibleFrame(), YRect(6, 2, 9, 5));
	EXPECT_EQ(FillThroughContext(window, child), (Rows{
		"....................",
		"....................",
		"....................",
		"....................",
		"........####........",
		"........####........",
		"........####........",
		"........####........",
		"....................",
		"....................",
	}));
	// Scrolling the parent moves the child down, still inside the parent's region only.
	parent->ScrollTo(0, 2);
	EXPECT_EQ(child->VisibleFrame(), YRect(6, 2, 9, 3));
	EXPECT_EQ(child->ConvertToWindow(YPoint(0, 0)), YPoint(8, 6));
	QuitWindow(window);
}

TEST(ViewRegion, AChildOfAHiddenParentIsHiddenWithAnEmptyRegion)
{
	RecordingApp app;
	YWindow *window = NewWindow(YRect(0, 0, 99, 99));
	YView *parent = new YView(YRect(0, 0, 49, 49), "parent", Y_FOLLOW_NONE, 0);
	YView *child = new YView(YRect(0, 0, 9, 9), "child", Y_FOLLOW_NONE, 0);
	YView *grandchild = new YView(YRect(0, 0, 4, 4), "grandchild", Y_FOLLOW_NONE, 0);
	child->AddChild(grandchild);
	parent->AddChild(child);
	window->AddChild(parent);
	size_t mark = TheLog().Mark();
	parent->Hide();
	for (YView *view : {child, grandchild}) {
		SCOPED_TRACE(view->Name());
		EXPECT_FALSE(YViewInspector::HiddenFlag(view));
		EXPECT_TRUE(view->IsHidden());
		EXPECT_FALSE(view->IsVisible());
		EXPECT_EQ(view->VisibleFrameRegion().CountRects(), 0);
		EXPECT_EQ(view->VisibleBounds(), YRect());
		EXPECT_EQ(ClippingCalls(view, mark), Texts{"SetClipping([])"});
	}
	parent->Show();
	EXPECT_EQ(grandchild->VisibleFrame(), YRect(0, 0, 4, 4));
	EXPECT_FALSE(grandchild->IsHidden());
	QuitWindow(window);
}

TEST(ViewRegion, AViewInNoWindowShowsNothing)
{
	RecordingApp app;
	YView parent(YRect(0, 0, 49, 49), "parent", Y_FOLLOW_NONE, 0);
	YView *child = new YView(YRect(0, 0, 9, 9), "child", Y_FOLLOW_NONE, 0);
	parent.AddChild(child);
	for (YView *view : {&parent, child}) {
		EXPECT_TRUE(view->IsHidden());
		EXPECT_FALSE(view->IsVisible());
		EXPECT_EQ(view->VisibleBounds(), YRect(0, 0, -1, -1));
		EXPECT_EQ(view->VisibleFrame(), YRect(0, 0, -1, -1));
		EXPECT_EQ(view->VisibleBoundsRegion().CountRects(), 0);
		YRegion clipping(YRect(0, 0, 5, 5));
		view->GetClippingRegion(&clipping);
		EXPECT_EQ(clipping.CountRects(), 0);
	}
	parent.GetClippingRegion(nullptr);
}

// ---- the constrained clipping

TEST(ViewRegion, AConstrainedClippingNarrowsTheContextsClipping)
{
	RecordingApp app;
	YWindow *window = NewWindow(YRect(0, 0, 19, 9));
	YView *view = new YView(YRect(4, 1, 15, 8), "view", Y_FOLLOW_NONE, 0);
	window->AddChild(view);
	// View coordinates: the view shows its content from y = 2 on.
	view->ScrollTo(0, -2);
	size_t mark = TheLog().Mark();
	YRegion constraint(YRect(0, 2, 3, 4));
	constraint.Include(YRect(8, 6, 20, 20));
	view->ConstrainClippingRegion(&constraint);
	EXPECT_EQ(ClippingCalls(view, mark), Texts{"SetClipping([(4,1,7,3) (12,5,15,8)])"});
	EXPECT_EQ(FillThroughContext(window, view), (Rows{
		"....................",
		"....####............",
		"....####............",
		"....####............",
		"....................",
		"............####....",
		"............####....",
		"............####....",
		"............####....",
		"....................",
	}));
	// The program gets its own region back, not cut to what the view shows.
	YRegion got;
	view->GetClippingRegion(&got);
	EXPECT_EQ(RegionText(got), RegionText(constraint));

	// The constraint stays through recomputations.
	view->MoveTo(5, 1);
	EXPECT_EQ(RegionText(*YGraphicsEngine::GetContext(view)->Clipping()),
		"[(5,1,8,3) (13,5,16,8)]");
	mark = TheLog().Mark();
	view->ConstrainClippingRegion(nullptr);
	EXPECT_EQ(ClippingCalls(view, mark), Texts{"SetClipping([(5,1,16,8)])"});
	view->GetClippingRegion(&got);
	EXPECT_EQ(RegionText(got), "[(0,2,11,9)]");
	QuitWindow(window);
}

TEST(ViewRegion, AConstraintOutsideTheVisibleRegionLeavesNothingToDrawIn)
{
	RecordingApp app;
	YWindow *window = NewWindow(YRect(0, 0, 19, 9));
	YView *view = new YView(YRect(0, 0, 9, 9), "view", Y_FOLLOW_NONE, 0);
	window->AddChild(view);
	size_t mark = TheLog().Mark();
	YRegion outside(YRect(50, 50, 60, 60));
	view->ConstrainClippingRegion(&outside);
	EXPECT_EQ(ClippingCalls(view, mark), Texts{"SetClipping([])"});
	EXPECT_EQ(FillThroughContext(window, view), Rows(10, std::string(20, '.')));
	YRegion got;
	view->GetClippingRegion(&got);
	EXPECT_EQ(RegionText(got), "[(50,50,60,60)]");

	// An invalid rectangle is an empty constraint.
	view->ConstrainClippingRegion(YRect(5, 5, 4, 4));
	view->GetClippingRegion(&got);
	EXPECT_EQ(got.CountRects(), 0);
	EXPECT_EQ(RegionText(*YGraphicsEngine::GetContext(view)->Clipping()), "[]");
	view->ConstrainClippingRegion(YRect(1, 1, 2, 2));
	EXPECT_EQ(RegionText(*YGraphicsEngine::GetContext(view)->Clipping()), "[(1,1,2,2)]");
	QuitWindow(window);
}

TEST(ViewRegion, LiftingAConstraintThatWasNeverSetDoesNotTouchTheContext)
{
	RecordingApp app;
	YWindow *window = NewWindow(YRect(0, 0, 19, 9));
	YView *view = new YView(YRect(0, 0, 9, 9), "view", Y_FOLLOW_NONE, 0);
	window->AddChild(view);
	size_t mark = TheLog().Mark();
	view->ConstrainClippingRegion(nullptr);
	EXPECT_EQ(TheLog().TextsOf({recording::ContextOf(view)->Name()}, mark), Texts{});
	// Lifting it twice touches the context once.
	YRegion constraint(YRect(0, 0, 1, 1));
	view->ConstrainClippingRegion(&constraint);
	view->ConstrainClippingRegion(nullptr);
	mark = TheLog().Mark();
	view->ConstrainClippingRegion(nullptr);
	EXPECT_EQ(TheLog().TextsOf({recording::ContextOf(view)->Name()}, mark), Texts{});
	QuitWindow(window);
}

}	// namespace
