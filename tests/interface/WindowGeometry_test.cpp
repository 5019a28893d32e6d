// Window geometry, visibility, workspaces and grabs: moves and resizes with their engine calls,
// size limits, the relayout of top-level views by resizing mode, activation, minimizing,
// stacking, grabs and screen coordinates.

#include <gtest/gtest.h>

#include <yolxx/app/Message.h>
#include <yolxx/graphics/GuiEvents.h>
#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/interface/View.h>
#include <yolxx/interface/Window.h>

#include "interface/EventTestUtil.h"
#include "interface/InterfaceTestUtil.h"

using namespace interface_test;
using namespace event_test;
using recording::TheLog;
using Entries = std::vector<std::string>;

namespace {

// The engine works in whole pixels, so (30.5, 40.75) reaches it as (30, 40), while Frame() and the
// moved hook keep the fractions. Code that needs the exact position must read it from the window
// and not from the engine.
TEST(WindowGeometry, MoveToTellsTheEngineTheFlooredPointAndKeepsItsOwn)
{
	RecordingApp app;
	EventLog log;
	EventWindow window(YRect(10, 20, 109, 69), &log);
	size_t mark = TheLog().Mark();
	window.MoveTo(YPoint(30.5, 40.75));
	EXPECT_EQ(window.Frame(), YRect(30.5, 40.75, 129.5, 89.75));
	// Moving by -0.5 changes only the fraction. The engine gets the same floored point (30, 40) a
	// second time, because the window compares its own frame and not the rounded position.
	window.MoveBy(-0.5, 0);
	EXPECT_EQ(window.Frame().LeftTop(), YPoint(30, 40.75));
	// Where it is already: nothing, not even an engine call.
	window.MoveTo(YPoint(30, 40.75));
	// The failed call is still logged, as the last entry below shows, but the frame stays at (30,
	// 40.75) and no moved hook runs. The window takes over a new position only once the engine has
	// accepted it.
	TheLog().Fail("window.MoveTo", Y_ERROR, 1);
	window.MoveTo(YPoint(0, 0));
	EXPECT_EQ(window.Frame().LeftTop(), YPoint(30, 40.75));
	EXPECT_EQ(TheLog().TextsOf({"window1"}, mark), (Entries{"window1.MoveTo(30, 40)",
		"window1.MoveTo(30, 40)", "window1.MoveTo(0, 0)"}));
	EXPECT_EQ(log.Take(), (Entries{"window.moved(30.5,40.75)", "window.moved(30,40.75)"}));
}

// A rect from 10 to 70 is 60 wide here: sizes are right minus left, as the limits count them.
TEST(WindowGeometry, ResizeToKeepsToTheEngineLimitsAndResizesThePixmap)
{
	RecordingApp app;
	EventLog log;
	EventWindow window(YRect(10, 20, 109, 69), &log);
	window.SetSizeLimits(60, 300, 40, -1);
	size_t mark = TheLog().Mark();
	// Both values lie under the minima, so 10.5 becomes 60 and 10 becomes 40, giving a right edge
	// of 10 + 60 and a bottom of 20 + 40.
	window.ResizeTo(10.5, 10);
	EXPECT_EQ(window.Frame(), YRect(10, 20, 70, 60));
	// The width would be 60 + 400 = 460 and is cut to the maximum of 300. The height has no
	// maximum (-1) and becomes 40.5, which the engine and the pixmap see as 40.
	window.ResizeBy(400, 0.5);
	EXPECT_EQ(window.Frame(), YRect(10, 20, 310, 60.5));
	// The same size again: nothing.
	window.ResizeTo(300, 40.5);
	// With the engine refusing, neither the pixmap nor the frame may change, or the drawing
	// surface would no longer match the window on the screen.
	TheLog().Fail("window.MoveAndResizeTo", Y_ERROR, 1);
	window.ResizeTo(100, 100);
	EXPECT_EQ(window.Frame(), YRect(10, 20, 310, 60.5));
	// The order matters: limits are read first, then the engine window is resized, and the pixmap
	// follows only on success. The lone GetSizeLimits() is the repeated size, which is clamped
	// before it is compared and then goes no further.
	EXPECT_EQ(TheLog().TextsOf({"window1", "pixmap1"}, mark), (Entries{
		"window1.GetSizeLimits()", "window1.MoveAndResizeTo(10, 20, 60, 40)",
		"pixmap1.ResizeTo(60, 40)",
		"window1.GetSizeLimits()", "window1.MoveAndResizeTo(10, 20, 300, 40)",
		"pixmap1.ResizeTo(300, 40)",
		"window1.GetSizeLimits()",
		"window1.GetSizeLimits()", "window1.MoveAndResizeTo(10, 20, 100, 100)"}));
	EXPECT_EQ(log.Take(), (Entries{"window.resized(60,40)", "window.resized(300,40.5)"}));
	// After a resize the whole new bounds wait to be redrawn, with the fractional height kept.
	EXPECT_EQ(YWindowInspector::ExposeRect(&window), YRect(0, 0, 300, 40.5));
}

TEST(WindowGeometry, SizeLimitsRoundAndGrowTheWindowToTheMinima)
{
	RecordingApp app;
	EventLog log;
	EventWindow window(YRect(0, 0, 40, 30), &log);
	// The arguments run minimum width, maximum width, minimum height, maximum height. The window
	// is 40 by 30, below both minima, so setting them resizes it at once and calls the hook.
	window.SetSizeLimits(100, -1, 50, -1);
	EXPECT_EQ(window.Frame(), YRect(0, 0, 100, 50));
	EXPECT_EQ(log.Take(), Entries{"window.resized(100,50)"});
	float limits[4];
	window.GetSizeLimits(&limits[0], &limits[1], &limits[2], &limits[3]);
	EXPECT_EQ(limits[0], 100);
	EXPECT_EQ(limits[1], -1);
	EXPECT_EQ(limits[2], 50);
	EXPECT_EQ(limits[3], -1);

	// Halves away from zero; maxima never shrink the window here.
	window.SetSizeLimits(10.5, 20.4, -3, 0);
	// A negative limit such as -3 is stored as all bits set, the value for "no limit", while 0
	// stays a real limit of 0.
	recording::WindowAttributes attributes = recording::EngineWindow(&window)->Attributes();
	EXPECT_EQ(attributes.limits[0], 11u);
	EXPECT_EQ(attributes.limits[1], 20u);
	EXPECT_EQ(attributes.limits[2], 0xFFFFFFFFu);
	EXPECT_EQ(attributes.limits[3], 0u);
	EXPECT_EQ(window.Frame(), YRect(0, 0, 100, 50));
	// Callers may pass NULL for the limits they don't want. The value read back is the rounded 20,
	// not the 20.4 that was set.
	window.GetSizeLimits(NULL, &limits[1], NULL, NULL);
	EXPECT_EQ(limits[1], 20);
}

// An edge that follows the right or bottom side moves by the full growth, and centring moves a
// view by half of it: 20 / 2 = 10 across, 10 / 2 = 5 down. Centring combined with a side on the
// same axis stretches the view as if it followed both sides, so 29 becomes 49 across.
TEST(WindowGeometry, TopLevelViewsFollowTheResizeByTheirModes)
{
	struct Case {
		const char *name;
		uint32 mode;
		YRect expected;
	};
	// The window grows by 20 across and 10 down; every view starts at (10, 10, 29, 29).
	const Case cases[] = {
		{"none", Y_FOLLOW_NONE, YRect(10, 10, 29, 29)},
		{"left top", Y_FOLLOW_LEFT | Y_FOLLOW_TOP, YRect(10, 10, 29, 29)},
		{"right", Y_FOLLOW_RIGHT, YRect(30, 10, 49, 29)},
		{"left right", Y_FOLLOW_LEFT_RIGHT, YRect(10, 10, 49, 29)},
		{"bottom", Y_FOLLOW_BOTTOM, YRect(10, 20, 29, 39)},
		{"top bottom", Y_FOLLOW_TOP_BOTTOM, YRect(10, 10, 29, 39)},
		{"h centre", Y_FOLLOW_H_CENTER, YRect(20, 10, 39, 29)},
		{"v centre", Y_FOLLOW_V_CENTER, YRect(10, 15, 29, 34)},
		{"v centre top", Y_FOLLOW_V_CENTER | Y_FOLLOW_TOP, YRect(10, 10, 29, 39)},
		{"h centre right", Y_FOLLOW_H_CENTER | Y_FOLLOW_RIGHT, YRect(10, 10, 49, 29)},
		{"h centre left", Y_FOLLOW_H_CENTER | Y_FOLLOW_LEFT, YRect(10, 10, 49, 29)},
		{"all", Y_FOLLOW_ALL, YRect(10, 10, 49, 39)},
	};
	RecordingApp app;
	YWindow window(YRect(0, 0, 100, 100), "w", Y_TITLED_WINDOW, 0);
	// Kept in the order of the table, so that one index finds both a view and its expected frame.
	std::vector<YView *> views;
	for (const Case &c : cases) {
		YView *view = new YView(YRect(10, 10, 29, 29), c.name, c.mode, 0);
		window.AddChild(view);
		views.push_back(view);
	}
	// The window is not shown yet, and still the children are laid out before this call returns.
	window.ResizeBy(20, 10);
	for (size_t i = 0; i < views.size(); i++) {
		SCOPED_TRACE(cases[i].name);
		EXPECT_EQ(views[i]->Frame(), cases[i].expected);
	}
	EXPECT_FALSE(window.InUpdate());
}

TEST(WindowGeometry, ActivationIsRefusedWhileHiddenAndRaisesUnlessAvoidingFront)
{
	RecordingApp app;
	EventLog log;
	EventWindow *window = new EventWindow(YRect(0, 0, 99, 99), &log);
	window->AddChild(new EventView("V", &log, YRect(0, 0, 9, 9)));
	size_t mark = TheLog().Mark();
	// A hidden window ignores activation entirely: no hook runs and the engine is not asked.
	// Deactivation does go through, even though the window was not active.
	window->Activate(true);
	EXPECT_FALSE(window->IsActivate());
	window->Activate(false);
	EXPECT_EQ(log.Take(), (Entries{"window.activated(0)", "V.activated(0)"}));
	window->Show();
	ASSERT_TRUE(window->Lock());
	window->Activate(true);
	EXPECT_TRUE(window->IsActivate());
	EXPECT_EQ(log.Take(), (Entries{"window.activated(1)", "V.activated(1)"}));
	// With this flag the next activation still reaches the engine but brings no Raise().
	window->SetFlags(Y_AVOID_FRONT);
	window->Activate(true);
	TheLog().Fail("window.Activate", Y_ERROR, 1);
	// The engine refuses, so the window stays active.
	window->Activate(false);
	EXPECT_TRUE(window->IsActivate());
	// Only activation and raising are compared, which keeps the other engine calls of showing the
	// window out of the check.
	Entries calls;
	for (const std::string &text : TheLog().TextsOf({"window1"}, mark)) {
		if (text.find("Activate") != std::string::npos || text.find("Raise") != std::string::npos)
			calls.push_back(text);
	}
	EXPECT_EQ(calls, (Entries{"window1.Activate(false)", "window1.Activate(true)",
		"window1.Raise()", "window1.Activate(true)", "window1.Activate(false)"}));
	window->Quit();
}

TEST(WindowGeometry, GrabsNestAndHidingOrMinimizingReleasesThem)
{
	RecordingApp app;
	YWindow *window = new YWindow(YRect(0, 0, 99, 99), "w", Y_TITLED_WINDOW, 0);
	recording::RecordingWindow *engine = recording::EngineWindow(window);
	window->Show();
	ASSERT_TRUE(window->Lock());
	EXPECT_TRUE(window->GrabMouse());
	// Grabs are counted, so two grabs and one release leave the mouse grabbed once.
	EXPECT_TRUE(window->GrabMouse());
	window->UngrabMouse();
	EXPECT_EQ(engine->Attributes().mouseGrabs, 1);
	EXPECT_TRUE(window->IsMouseGrabbed());
	EXPECT_TRUE(window->GrabKeyboard());
	// Hiding drops every grab at once, however deep the nesting, since a hidden window must not
	// hold the input.
	window->Hide();
	EXPECT_EQ(engine->Attributes().mouseGrabs, 0);
	EXPECT_EQ(engine->Attributes().keyboardGrabs, 0);
	EXPECT_FALSE(window->IsMouseGrabbed());
	// A release too many is harmless to the count: it stays at 0 and doesn't go negative.
	window->UngrabMouse();
	EXPECT_EQ(engine->Attributes().mouseGrabs, 0);

	window->Show();
	EXPECT_TRUE(window->GrabKeyboard());
	window->Minimize(true);
	EXPECT_EQ(engine->Attributes().keyboardGrabs, 0);
	EXPECT_TRUE(engine->Attributes().iconified);
	EXPECT_TRUE(window->IsMinimized());
	// Activation waits until the window is restored.
	window->Activate(true);
	EXPECT_FALSE(window->IsActivate());
	window->Minimize(false);
	EXPECT_FALSE(engine->Attributes().iconified);
	EXPECT_FALSE(window->IsMinimized());
	// A grab the engine refuses isn't counted, so the caller has nothing to release.
	TheLog().Fail("window.GrabMouse", Y_ERROR, 1);
	EXPECT_FALSE(window->GrabMouse());
	EXPECT_FALSE(window->IsMouseGrabbed());
	window->Quit();
}

TEST(WindowGeometry, WorkspacesAndStacking)
{
	RecordingApp app;
	EventLog log;
	// Set before the window is made, because the constructor takes the engine's current workspace,
	// here 0x4.
	recording::TheEngine()->SetCurrentWorkspace(0x4);
	EventWindow window(YRect(0, 0, 99, 99), &log);
	EXPECT_EQ(window.Workspaces(), 0x4u);
	window.SetWorkspaces(0x3);
	// The same mask again calls no hook, which is why the log goes straight from (4,3) to (3,8).
	window.SetWorkspaces(0x3);
	recording::TheEngine()->SetCurrentWorkspace(0x8);
	// The constant is replaced by the actual mask at the time of the call. Workspaces() then gives
	// 0x8 and not the constant.
	window.SetWorkspaces(Y_CURRENT_WORKSPACE);
	EXPECT_EQ(window.Workspaces(), 0x8u);
	EXPECT_EQ(recording::EngineWindow(&window)->Attributes().workspaces, 0x8u);
	// The first setting, in the constructor, calls no hook.
	EXPECT_EQ(log.Take(), (Entries{"window.workspaces(4,3)", "window.workspaces(3,8)"}));

	YWindow front(YRect(0, 0, 9, 9), "front", Y_TITLED_WINDOW, 0);
	// This window has no engine window behind it, so it can be neither the one moved nor the one
	// to go behind. NULL is a valid argument, but only for a window that has been made.
	YWindow unmade(nullptr);
	EXPECT_EQ(window.SendBehind(&front), Y_OK);
	EXPECT_EQ(recording::EngineWindow(&window)->Attributes().behind, "window2");
	EXPECT_EQ(window.SendBehind(NULL), Y_OK);
	EXPECT_EQ(window.SendBehind(&unmade), Y_ERROR);
	EXPECT_EQ(unmade.SendBehind(NULL), Y_ERROR);
}

TEST(WindowGeometry, ScreenConversionsMoveByTheFrameLeftTop)
{
	RecordingApp app;
	YWindow window(YRect(100, 50, 199, 149), "w", Y_TITLED_WINDOW, 0);
	EXPECT_EQ(window.ConvertToScreen(YPoint(1, 2)), YPoint(101, 52));
	EXPECT_EQ(window.ConvertFromScreen(YPoint(101, 52)), YPoint(1, 2));
	EXPECT_EQ(window.ConvertToScreen(YRect(0, 0, 9, 9)), YRect(100, 50, 109, 59));
	EXPECT_EQ(window.ConvertFromScreen(YRect(100, 50, 109, 59)), YRect(0, 0, 9, 9));
	YPoint point(5, 5);
	window.ConvertToScreen(&point);
	EXPECT_EQ(point, YPoint(105, 55));
	window.ConvertFromScreen(&point);
	EXPECT_EQ(point, YPoint(5, 5));
	YRect rect(1, 1, 2, 2);
	window.ConvertToScreen(&rect);
	EXPECT_EQ(rect, YRect(101, 51, 102, 52));
	window.ConvertFromScreen(&rect);
	EXPECT_EQ(rect, YRect(1, 1, 2, 2));
	YRegion region(YRect(0, 0, 4, 4));
	// The form that returns a region leaves its argument as it was. Otherwise the conversion in
	// place that follows would end at (200, 100) instead of (100, 50).
	EXPECT_EQ(window.ConvertToScreen(region).Frame(), YRect(100, 50, 104, 54));
	window.ConvertToScreen(&region);
	EXPECT_EQ(region.Frame(), YRect(100, 50, 104, 54));
	EXPECT_EQ(window.ConvertFromScreen(region).Frame(), YRect(0, 0, 4, 4));
	window.ConvertFromScreen(&region);
	EXPECT_EQ(region.Frame(), YRect(0, 0, 4, 4));
	// NULL and empty regions are left alone.
	window.ConvertToScreen((YPoint *)NULL);
	window.ConvertFromScreen((YRect *)NULL);
	window.ConvertToScreen((YRegion *)NULL);
	YRegion empty;
	window.ConvertToScreen(&empty);
	EXPECT_EQ(empty.CountRects(), 0);
}

}	// namespace
