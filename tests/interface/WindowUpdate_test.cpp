// The window's screen updates: invalidations merge into one update with one Draw per view and
// one copy to the screen, sibling stacking clips drawing, the hold on copies, a Draw that
// invalidates again, and queued resizes that make updates wait.

#include <thread>

#include <gtest/gtest.h>

#include <yolxx/app/Message.h>
#include <yolxx/app/MessageQueue.h>
#include <yolxx/graphics/GuiEvents.h>
#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/interface/View.h>
#include <yolxx/interface/Window.h>

#include "app/MessagingTestUtil.h"
#include "interface/DrawTestUtil.h"
#include "interface/InterfaceTestUtil.h"

using namespace interface_test;
using namespace draw_test;
using messaging_test::OutputCapture;
using recording::TheLog;
using Texts = std::vector<std::string>;

namespace {

// Rects include their last pixel, so the default frame is 100 by 50 pixels although its width and
// height read 99 and 49.
YWindow *
NewWindow(YRect frame = YRect(0, 0, 99, 49))
{
	return new YWindow(frame, "update", Y_TITLED_WINDOW, 0);
}

// Counts the waiting messages of one kind without taking them out, or gives -1 when the queue
// can't be locked. Callers hold the window's lock, so that its thread doesn't handle the messages
// between posting and counting.
int
CountQueued(YWindow *window, uint32 what)
{
	YMessageQueue *queue = window->MessageQueue();
	int count = 0;
	if (!queue->Lock())
		return -1;
	for (int32 i = 0; i < queue->CountMessages(); i++) {
		if (queue->FindMessage(i)->what == what)
			count++;
	}
	queue->Unlock();
	return count;
}

// Builds the message that announces a new window size. Put in the queue by hand, it stands for a
// resize that has arrived but has not been handled yet.
YMessage
Resized(float width, float height)
{
	YMessage resized(Y_WINDOW_RESIZED);
	resized.AddInt64(Y_GUI_FIELD_WHEN, 1);
	resized.AddFloat(Y_GUI_FIELD_WIDTH, width);
	resized.AddFloat(Y_GUI_FIELD_HEIGHT, height);
	return resized;
}

TEST(WindowUpdate, AViewThatFillsRedShowsOneDrawOfItsBoundsAndOneCopy)
{
	RecordingApp app;
	HookLog log;
	YWindow *window = NewWindow();
	DrawView *view = new DrawView("red", YRect(10, 10, 59, 39), &log);
	FillWith(view, kRed);
	window->AddChild(view);
	// Marked before Show(), so that the copy of the first display is counted.
	size_t mark = TheLog().Mark();
	window->Show();
	// Drawing happens in the window's own thread, so the logs and pixels may be read only once it
	// has nothing left to do.
	ASSERT_TRUE(WaitForIdle(window));

	// Draw gets the rect in the view's own coordinates: 59 - 10 = 49 and 39 - 10 = 29.
	EXPECT_EQ(log.Take(), Texts{"red.Draw(0,0,49,29)"});
	EXPECT_EQ(Copies(window, mark), Texts{CopyOf(window, 0, 0, 99, 49)});
	recording::RecordingWindow *screen = recording::EngineWindow(window);
	y_rgb_color background = window->BackgroundColor();
	// The right and bottom edges belong to the view: (59, 39) is still red, and one pixel further
	// either way shows the background.
	EXPECT_TRUE(SameColor(screen->Pixel(10, 10), kRed));
	EXPECT_TRUE(SameColor(screen->Pixel(59, 39), kRed));
	EXPECT_TRUE(SameColor(screen->Pixel(9, 10), background));
	EXPECT_TRUE(SameColor(screen->Pixel(60, 39), background));
	EXPECT_TRUE(SameColor(screen->Pixel(59, 40), background));
	ASSERT_TRUE(window->Lock());
	window->Quit();
}

TEST(WindowUpdate, TwoQueuedInvalidationsGiveOneUpdateOfTheirUnionClippedBySiblings)
{
	RecordingApp app;
	HookLog log;
	YWindow *window = NewWindow();
	// An earlier sibling lies on top of the middle of the drawing view.
	DrawView *cover = new DrawView("cover", YRect(40, 20, 59, 29), &log, 0);
	cover->SetViewColor(kBlue);
	DrawView *view = new DrawView("view", YRect(0, 0, 99, 49), &log);
	FillWith(view, kRed);
	window->AddChild(cover);
	window->AddChild(view);
	window->Show();
	ASSERT_TRUE(WaitForIdle(window));
	// Throws away the Draw of the first display, so that only the two invalidations are left to
	// compare.
	log.Take();

	size_t mark = TheLog().Mark();
	// Holding the lock keeps the window's thread from serving the first invalidation before the
	// second has been made.
	ASSERT_TRUE(window->Lock());
	view->Invalidate(YRect(10, 10, 45, 15));
	view->Invalidate(YRect(50, 25, 70, 40));
	// Each invalidation posts its own message, yet the first one handled serves the whole merged
	// area and the second finds nothing to do.
	EXPECT_EQ(CountQueued(window, Y_UPDATE_IF_NEEDED), 2);
	window->Unlock();
	ASSERT_TRUE(WaitForIdle(window));

	EXPECT_EQ(log.Take(), Texts{"view.Draw(10,10,70,40)"});
	// The union of both rects is (10, 10, 70, 40). Copies are given as a left top and a size,
	// hence 60 and 30.
	EXPECT_EQ(Copies(window, mark), Texts{CopyOf(window, 10, 10, 60, 30)});
	// The view's red stops at the cover: the cover's frame grown by one leaves the view the
	// edge lines next to it, so the two meet without a gap or an overlap.
	recording::RecordingWindow *screen = recording::EngineWindow(window);
	EXPECT_TRUE(SameColor(screen->Pixel(39, 25), kRed));
	EXPECT_TRUE(SameColor(screen->Pixel(40, 25), kBlue));
	EXPECT_TRUE(SameColor(screen->Pixel(59, 29), kBlue));
	EXPECT_TRUE(SameColor(screen->Pixel(60, 25), kRed));
	EXPECT_TRUE(SameColor(screen->Pixel(50, 30), kRed));
	ASSERT_TRUE(window->Lock());
	window->Quit();
}

TEST(WindowUpdate, UpdateWithRegionDrawsOncePerPieceElseOnceWithTheFrame)
{
	for (uint32 flags : {Y_WILL_DRAW | Y_UPDATE_WITH_REGION, Y_WILL_DRAW}) {
		SCOPED_TRACE(flags);
		RecordingApp app;
		HookLog log;
		YWindow *window = NewWindow();
		// Covering the left top corner leaves an L-shaped visible area, which takes more than one
		// rect to describe. With a single rect, both flag settings would give the same result.
		window->AddChild(new DrawView("cover", YRect(0, 0, 29, 29), &log, 0));
		DrawView *view = new DrawView("view", YRect(0, 0, 99, 49), &log, flags);
		window->AddChild(view);
		ASSERT_TRUE(window->Lock());
		YRegion visible = view->VisibleBoundsRegion();
		ASSERT_GT(visible.CountRects(), 1);
		Texts expected;
		// The expected rects come from the view's own visible region, so the test doesn't depend
		// on how the region splits the L into pieces.
		if ((flags & Y_UPDATE_WITH_REGION) != 0) {
			for (int32 i = 0; i < visible.CountRects(); i++)
				expected.push_back("view.Draw" + RectText(visible.RectAt(i)));
		} else
			expected.push_back("view.Draw" + RectText(visible.Frame()));
		size_t mark = TheLog().Mark();
		window->Unlock();
		window->Show();
		ASSERT_TRUE(WaitForIdle(window));
		EXPECT_EQ(log.Take(), expected);
		// Either way the background fills the frame of the area, clipped to its pieces.
		std::string context = recording::ContextOf(view)->Name();
		// The last fill is the one for the view, after the window's background and the cover.
		EXPECT_EQ(PixmapCalls(window, mark, {"FillRect"}).back(),
			recording::Pixmap(window)->Name() + ".FillRect(" + context + ", 0, 0, 99, 49)");
		ASSERT_TRUE(window->Lock());
		window->Quit();
	}
}

TEST(WindowUpdate, TheExposeFillsWithTheViewColourThenRestoresTheViewsState)
{
	RecordingApp app;
	YWindow *window = NewWindow();
	DrawView *view = new DrawView("view", YRect(10, 10, 29, 19), nullptr);
	window->AddChild(view);
	ASSERT_TRUE(window->Lock());
	view->SetViewColor(kGreen);
	// These settings differ from what the background fill uses, so the log shows them being
	// replaced and put back.
	view->SetDrawingMode(Y_OP_OVER);
	view->SetPenSize(1.6f);
	size_t mark = TheLog().Mark();
	// Adding the child has already marked an area for redrawing. Dropping it leaves exactly the
	// view's own rect to update.
	YWindowInspector::ForgetUpdates(window);
	view->Invalidate();
	window->UpdateIfNeeded();
	std::string c = recording::ContextOf(view)->Name();
	std::string p = recording::Pixmap(window)->Name();
	// For the fill, both colours are set to the view colour and pen size and drawing mode go to 0.
	// Afterwards the clipping, the mode (2, which is Y_OP_OVER) and the pen size return, the
	// latter as 1.6 rounded to 2. Without that, Draw would start with the settings of the
	// background fill.
	Texts expected = {
		// The window's background first, with its own context (the first one made).
		p + ".FillRect(context1, 10, 10, 19, 9)",
		c + ".SetHighColor((0,255,0,255))",
		c + ".SetLowColor((0,255,0,255))",
		c + ".SetPattern(solid-high)",
		c + ".SetPenSize(0)",
		c + ".SetDrawingMode(0)",
		c + ".SetClipping([(10,10,29,19)])",
		p + ".FillRect(" + c + ", 10, 10, 19, 9)",
		c + ".SetClipping([(10,10,29,19)])",
		c + ".SetDrawingMode(2)",
		c + ".SetPenSize(2)",
		p + ".CopyTo(" + CopyOf(window, 10, 10, 19, 9) + ")",
	};
	EXPECT_EQ(TheLog().TextsOf({c, p}, mark), expected);
	window->Quit();
}

TEST(WindowUpdate, DrawingUnderAHoldReachesTheScreenAsOneCopyAtTheLastEnable)
{
	RecordingApp app;
	YWindow *window = NewWindow();
	DrawView *view = new DrawView("view", YRect(0, 0, 99, 49), nullptr, 0);
	window->AddChild(view);
	window->Show();
	ASSERT_TRUE(WaitForIdle(window));

	ASSERT_TRUE(window->Lock());
	size_t mark = TheLog().Mark();
	// Without a hold every primitive's area goes to the screen at once, unclipped.
	view->FillRect(YRect(-5, -5, 3, 3));
	// The rect from -5 to 3 is passed on with its size of 8, although part of it lies outside the
	// window.
	EXPECT_EQ(Copies(window, mark), Texts{CopyOf(window, -5, -5, 8, 8)});

	mark = TheLog().Mark();
	// Holds nest: after two calls, the first EnableUpdates() copies nothing and only the second
	// does.
	window->DisableUpdates();
	window->DisableUpdates();
	view->FillRect(YRect(2, 2, 5, 5));
	view->FillRect(YRect(20.5f, 10, 30, 15.5f));
	window->EnableUpdates();
	EXPECT_TRUE(Copies(window, mark).empty());
	// While held, the drawn areas are merged into one rect: (2,2,5,5) and (20.5,10,30,15.5) give
	// (2,2,30,15.5). The copy takes whole pixels, so its height of 13.5 becomes 13.
	EXPECT_EQ(RectText(YWindowInspector::CopyRect(window)), "(2,2,30,15.5)");
	window->EnableUpdates();
	EXPECT_EQ(Copies(window, mark), Texts{CopyOf(window, 2, 2, 28, 13)});
	// Drawing directly only collects an area to copy. It doesn't ask for a redraw.
	EXPECT_FALSE(window->NeedsUpdate());

	// An update still copies under a hold.
	mark = TheLog().Mark();
	window->DisableUpdates();
	view->FillRect(YRect(0, 0, 4, 4));
	// An explicit update copies what was collected without waiting for the hold to end.
	window->UpdateIfNeeded();
	EXPECT_EQ(Copies(window, mark), Texts{CopyOf(window, 0, 0, 4, 4)});
	window->EnableUpdates();
	window->Quit();
}

TEST(WindowUpdate, EnableUpdatesWithoutAHoldWarnsAndChangesNothing)
{
	RecordingApp app;
	YWindow *window = NewWindow();
	ASSERT_TRUE(window->Lock());
	size_t mark = TheLog().Mark();
	std::string text;
	{
		// The capture lives only in this block, so the text is fetched before the block ends.
		OutputCapture capture;
		window->EnableUpdates();
		text = capture.Text();
	}
	EXPECT_NE(text.find("[INTERFACE]: EnableUpdates --- Must call \"DisableUpdates()\" before "
		"\"EnableUpdates()\"!"), std::string::npos) << text;
	// The unmatched call must not reach the engine or push the hold count below zero, or the next
	// DisableUpdates() would fail to hold anything.
	EXPECT_TRUE(TheLog().Texts(mark).empty());
	// The next hold works as usual.
	window->DisableUpdates();
	window->EnableUpdates();
	window->Quit();
}

TEST(WindowUpdateDeathTest, AHoldUsedFromTwoThreadsEndsTheProcess)
{
	// The statement starts threads, and this style runs the test afresh in a new process instead
	// of carrying on in a forked copy.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	for (bool enable : {false, true}) {
		// The first DisableUpdates() ties the hold to the calling thread. Either call from another
		// thread then ends the process, and the message names the call that was made. The
		// parentheses are escaped because the expected text is a regular expression.
		EXPECT_DEATH({
			RecordingApp app;
			YWindow *window = NewWindow();
			window->DisableUpdates();
			std::thread([&] {
				if (enable)
					window->EnableUpdates();
				else
					window->DisableUpdates();
			}).join();
		}, enable ? "EnableUpdates --- Must call \"DisableUpdates\\(\\)\" and \"EnableUpdates\\(\\)\" "
			"in a same thread!" : "DisableUpdates --- Must call \"DisableUpdates\\(\\)\" and "
			"\"EnableUpdates\\(\\)\" in a same thread!");
	}
}

TEST(WindowUpdate, ADrawThatInvalidatesGetsASecondPassCopiedWithTheFirst)
{
	RecordingApp app;
	HookLog log;
	YWindow *window = NewWindow();
	DrawView *view = new DrawView("view", YRect(0, 0, 99, 49), &log);
	bool first = true;
	// Only the first Draw invalidates again. The flag is cleared after that, so the second pass
	// ends the update.
	view->fDraw = [&](YView *self, YRect) {
		if (first)
			self->Invalidate(YRect(50, 30, 60, 40));
		first = false;
	};
	window->AddChild(view);
	ASSERT_TRUE(window->Lock());
	YWindowInspector::ForgetUpdates(window);
	size_t mark = TheLog().Mark();
	view->Invalidate(YRect(0, 0, 9, 9));
	window->UpdateIfNeeded();
	EXPECT_EQ(log.Take(), (Texts{"view.Draw(0,0,9,9)", "view.Draw(50,30,60,40)"}));
	// One copy covers both passes: (0,0,9,9) and (50,30,60,40) together span (0,0,60,40),
	// including the pixels between them.
	EXPECT_EQ(Copies(window, mark), Texts{CopyOf(window, 0, 0, 60, 40)});
	EXPECT_FALSE(window->NeedsUpdate());
	window->Quit();
}

TEST(WindowUpdate, AViewInvalidatingInEveryDrawLeavesTheRestToAPostedUpdate)
{
	RecordingApp app;
	HookLog log;
	YWindow *window = NewWindow();
	DrawView *view = new DrawView("view", YRect(0, 0, 99, 49), nullptr);
	int draws = 0;
	// Each Draw asks for another, so an update that ran until nothing was left would never return.
	view->fDraw = [&](YView *self, YRect) {
		draws++;
		self->Invalidate(YRect(0, 0, 9, 9));
	};
	window->AddChild(view);
	ASSERT_TRUE(window->Lock());
	YWindowInspector::ForgetUpdates(window);
	view->Invalidate(YRect(0, 0, 19, 19));
	// Counted beforehand, since earlier invalidations have left messages of their own in the
	// queue. Only the difference of one belongs to this update.
	int queued = CountQueued(window, Y_UPDATE_IF_NEEDED);
	size_t mark = TheLog().Mark();
	window->UpdateIfNeeded();
	// A bounded number of rounds, the finished ones on the screen, one more update asked for.
	EXPECT_EQ(draws, 16);
	EXPECT_EQ(Copies(window, mark), Texts{CopyOf(window, 0, 0, 19, 19)});
	EXPECT_EQ(RectText(YWindowInspector::ExposeRect(window)), "(0,0,9,9)");
	EXPECT_EQ(CountQueued(window, Y_UPDATE_IF_NEEDED), queued + 1);
	window->Quit();
}

TEST(WindowUpdate, AQueuedResizeOfAnotherSizeMakesTheUpdateWait)
{
	// One differing dimension is enough to wait, as the second case shows with an equal width.
	// Drawing at the old size would be wasted, because the resize redraws the window anyway.
	const struct {
		float width, height;
		bool draws;
	} cases[] = {
		{200, 100, false},
		{99, 100, false},
		{99, 49, true},		// the current size: nothing to wait for
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.width);
		RecordingApp app;
		HookLog log;
		YWindow *window = NewWindow();
		window->AddChild(new DrawView("view", YRect(0, 0, 99, 49), &log));
		ASSERT_TRUE(window->Lock());
		YWindowInspector::ForgetUpdates(window);
		YMessage resized = Resized(c.width, c.height);
		// The lock is held throughout, so the resize stays in the queue and UpdateIfNeeded() has
		// to find it there.
		window->PostMessage(&resized, window, NULL);
		size_t mark = TheLog().Mark();
		window->ChildAt(0)->Invalidate(YRect(0, 0, 9, 9));
		window->ChildAt(0)->Invalidate(YRect(20, 20, 29, 29), false);
		window->UpdateIfNeeded();
		EXPECT_EQ(log.Take().size(), c.draws ? 1u : 0u);
		EXPECT_EQ(Copies(window, mark).size(), c.draws ? 1u : 0u);
		// Waiting doesn't lose the area: the window still needs its update when nothing was drawn.
		EXPECT_EQ(window->NeedsUpdate(), !c.draws);
		window->Quit();
	}
}

TEST(WindowUpdate, AResizeArrivingDuringTheExposeStopsBeforeTheChildrenAndKeepsTheArea)
{
	RecordingApp app;
	HookLog log;
	YWindow *window = NewWindow();
	DrawView *parent = new DrawView("parent", YRect(0, 0, 99, 49), &log,
		Y_WILL_DRAW | Y_DRAW_ON_CHILDREN);
	parent->AddChild(new DrawView("child", YRect(0, 0, 9, 9), &log));
	// Posting from inside the parent's Draw lets the resize arrive when the update is already
	// under way, past the check at its start.
	parent->fDraw = [&](YView *, YRect) {
		YMessage resized = Resized(200, 100);
		window->PostMessage(&resized, window, NULL);
	};
	window->AddChild(parent);
	ASSERT_TRUE(window->Lock());
	YWindowInspector::ForgetUpdates(window);
	size_t mark = TheLog().Mark();
	parent->Invalidate(YRect(0, 0, 19, 19));
	window->UpdateIfNeeded();
	// Neither the child's Draw nor the parent's DrawAfterChildren follows. The half-finished
	// picture isn't copied, and the full area stays marked for the update after the resize.
	EXPECT_EQ(log.Take(), Texts{"parent.Draw(0,0,19,19)"});
	EXPECT_TRUE(Copies(window, mark).empty());
	EXPECT_EQ(RectText(YWindowInspector::ExposeRect(window)), "(0,0,19,19)");
	window->Quit();
}

TEST(WindowUpdate, ChildrenDrawAfterTheirParentAndDrawAfterChildrenLast)
{
	RecordingApp app;
	HookLog log;
	YWindow *window = NewWindow();
	// Y_DRAW_ON_CHILDREN is what brings the second call to the parent, once its children are done,
	// so that it can paint over them.
	DrawView *parent = new DrawView("parent", YRect(10, 10, 89, 39), &log,
		Y_WILL_DRAW | Y_DRAW_ON_CHILDREN);
	parent->AddChild(new DrawView("a", YRect(0, 0, 9, 9), &log));
	parent->AddChild(new DrawView("b", YRect(20, 0, 29, 9), &log));
	// Without Y_WILL_DRAW a view is only filled with its colour.
	parent->AddChild(new DrawView("c", YRect(40, 0, 49, 9), &log, 0));
	window->AddChild(parent);
	window->Show();
	ASSERT_TRUE(WaitForIdle(window));
	// Siblings draw in the order they were added, each with a rect in its own coordinates. The
	// parent's 79 and 29 come from 89 - 10 and 39 - 10.
	EXPECT_EQ(log.Take(), (Texts{"parent.Draw(0,0,79,29)", "a.Draw(0,0,9,9)", "b.Draw(0,0,9,9)",
		"parent.DrawAfterChildren(0,0,79,29)"}));
	ASSERT_TRUE(window->Lock());
	window->Quit();
}

}	// namespace
