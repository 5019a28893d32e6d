// Window message dispatch: input from the engine through the application to the views (the road
// of a click), keys to the focus view and the keyboard list, transits across views, the pulse,
// and the engine's window events with queued moves and resizes coalesced.

#include <gtest/gtest.h>

#include <yolxx/app/AppDefs.h>
#include <yolxx/app/Message.h>
#include <yolxx/app/MessageQueue.h>
#include <yolxx/graphics/GuiEvents.h>
#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/interface/View.h>
#include <yolxx/interface/Window.h>

#include "app/MessagingTestUtil.h"
#include "interface/EventTestUtil.h"
#include "interface/InterfaceTestUtil.h"

using namespace interface_test;
using namespace event_test;
using recording::TheLog;
using Entries = std::vector<std::string>;

namespace {

const YPoint kScreen(100, 50);

// A shown window at kScreen, 200 by 200, on a running application.
EventWindow *
ShownWindow(EventLog *log, YRect frame = YRect(100, 50, 299, 249))
{
	EventWindow *window = new EventWindow(frame, log);
	window->Show();
	EXPECT_TRUE(WaitForIdle(window));
	return window;
}

void
Close(YWindow *window)
{
	ASSERT_TRUE(window->Lock());
	window->Quit();
}

// The codes of the notices an observer looper received.
class Notices {
public:
	explicit Notices(messaging_test::RecordingLooper *looper)
	{
		looper->fAction = [this](messaging_test::RecordingLooper *, YMessage *notice) {
			int32 what = 0;
			notice->FindInt32("yol:observe_change_what", &what);
			YPoint where(-1, -1);
			notice->FindPoint(Y_GUI_FIELD_WHERE, &where);
			std::lock_guard<std::mutex> guard(fLock);
			fWhats.push_back((uint32)what);
			fPlaces.push_back(PointText(where));
		};
	}
	std::vector<uint32> Whats()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fWhats;
	}
	// The "where" of each notice ("-1,-1" without).
	Entries Places()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fPlaces;
	}

private:
	std::mutex fLock;
	std::vector<uint32> fWhats;
	Entries fPlaces;
};

// Injected as the engine does: posted to the application with the window as its target.
void
Inject(YWindow *window, const YMessage &input)
{
	ASSERT_EQ(recording::EngineWindow(window)->PostInput(input), Y_OK);
}

TEST(WindowDispatch, AClickDescendsTheTreeAndReachesPointerMaskViewsOnce)
{
	struct Case {
		bool childHoldsMask;
		Entries expected;
	};
	const Case cases[] = {
		// A converts (35,35) to (25,25) and hands (5,5) to its child; the mask view gets the
		// window point in its own coordinates.
		{false, {"A.down(25,25)", "B.down(5,5)", "M.down(-115,-115)"}},
		// B holds the mask itself: A does not pass it on, the mask list gives it once.
		{true, {"A.down(25,25)", "M.down(-115,-115)", "B.down(5,5)"}},
	};
	RecordingApp app(true);
	for (const Case &c : cases) {
		SCOPED_TRACE(c.childHoldsMask ? "child holds the mask" : "child without mask");
		EventLog log;
		EventWindow *window = ShownWindow(&log);
		ASSERT_TRUE(window->Lock());
		EventView *a = new EventView("A", &log, YRect(10, 10, 109, 109));
		EventView *b = new EventView("B", &log, YRect(20, 20, 59, 59));
		EventView *m = new EventView("M", &log, YRect(150, 150, 189, 189));
		window->AddChild(a);
		a->AddChild(b);
		window->AddChild(m);
		EXPECT_EQ(m->SetEventMask(Y_POINTER_EVENTS), Y_OK);
		if (c.childHoldsMask) {
			EXPECT_EQ(b->SetEventMask(Y_POINTER_EVENTS), Y_OK);
		}
		window->Unlock();

		Inject(window, Mouse(Y_MOUSE_DOWN, YPoint(35, 35), kScreen));
		ASSERT_TRUE(log.WaitFor(c.expected.size()));
		EXPECT_TRUE(WaitForIdle(window));
		EXPECT_EQ(log.Take(), c.expected);
		Close(window);
	}
}

TEST(WindowDispatch, TheNewestModalWindowTakesInputAndRebuildsWhereFromTheScreen)
{
	RecordingApp app(true);
	EventLog log;
	EventWindow *window = ShownWindow(&log);
	EventWindow *modal = new EventWindow(YRect(400, 300, 499, 399), &log, Y_MODAL_WINDOW_FEEL);
	ASSERT_TRUE(modal->Lock());
	modal->AddChild(new EventView("modal", &log, YRect(0, 0, 49, 49)));
	modal->Show();
	modal->Unlock();
	ASSERT_TRUE(window->Lock());
	window->AddChild(new EventView("under", &log, YRect(0, 0, 199, 199)));
	window->Unlock();

	// Aimed at the first window, at screen (420, 320): inside the modal one at (20, 20).
	Inject(window, Mouse(Y_MOUSE_DOWN, YPoint(320, 270), kScreen));
	ASSERT_TRUE(log.WaitFor(1));
	EXPECT_TRUE(WaitForIdle(modal));
	EXPECT_EQ(log.Take(), Entries{"modal.down(20,20)"});
	Close(modal);
	Close(window);
}

TEST(WindowDispatch, MouseMessagesNeedAPointAndTakeOneFromTheScreen)
{
	RecordingApp app;
	EventLog log;
	EventWindow *window = ShownWindow(&log);
	ASSERT_TRUE(window->Lock());
	window->AddChild(new EventView("V", &log, YRect(0, 0, 199, 199)));
	YMessage bare(Y_MOUSE_DOWN);
	bare.AddInt32(Y_GUI_FIELD_BUTTONS, 1);
	window->PostMessage(&bare, window);
	YMessage screenOnly(Y_MOUSE_DOWN);
	screenOnly.AddPoint(Y_GUI_FIELD_SCREEN_WHERE, YPoint(130, 90));
	window->PostMessage(&screenOnly, window);
	window->Unlock();
	ASSERT_TRUE(log.WaitFor(1));
	EXPECT_TRUE(WaitForIdle(window));
	EXPECT_EQ(log.Take(), Entries{"V.down(30,40)"});
	Close(window);
}

TEST(WindowDispatch, KeysReachTheFocusViewAndTheKeyboardListOnceEach)
{
	RecordingApp app(true);
	EventLog log;
	EventWindow *window = ShownWindow(&log);
	ASSERT_TRUE(window->Lock());
	EventView *focus = new EventView("F", &log, YRect(0, 0, 9, 9));
	EventView *listed = new EventView("K", &log, YRect(20, 0, 29, 9));
	EventView *other = new EventView("O", &log, YRect(40, 0, 49, 9));
	window->AddChild(focus);
	window->AddChild(listed);
	window->AddChild(other);
	focus->MakeFocus(true);
	// The focus view is on the keyboard list as well: still once.
	EXPECT_EQ(focus->SetEventMask(Y_KEYBOARD_EVENTS), Y_OK);
	EXPECT_EQ(listed->SetEventMask(Y_KEYBOARD_EVENTS), Y_OK);
	window->Unlock();

	Inject(window, Key(Y_KEY_DOWN, "a"));
	Inject(window, Key(Y_KEY_UP, "a"));
	ASSERT_TRUE(log.WaitFor(4));
	EXPECT_TRUE(WaitForIdle(window));
	EXPECT_EQ(log.Take(), (Entries{"F.keydown(a,1)", "K.keydown(a,1)", "F.keyup(a,1)",
		"K.keyup(a,1)"}));
	Close(window);
}

TEST(WindowDispatch, AKeyHandlerThatDetachesTheMessageEndsItsRoad)
{
	RecordingApp app;
	EventLog log;
	EventWindow *window = ShownWindow(&log);
	ASSERT_TRUE(window->Lock());
	EventView *focus = new EventView("F", &log, YRect(0, 0, 9, 9));
	EventView *listed = new EventView("K", &log, YRect(20, 0, 29, 9));
	window->AddChild(focus);
	window->AddChild(listed);
	focus->MakeFocus(true);
	listed->SetEventMask(Y_KEYBOARD_EVENTS);
	focus->fOnKey = [](EventView *view) { delete view->Window()->DetachCurrentMessage(); };
	// Watched by everything: no notice may be made of the message that is gone.
	auto *observer = new messaging_test::RecordingLooper("observer");
	Notices notices(observer);
	observer->Run();
	window->StartWatchingAll(observer);
	YMessage key = Key(Y_KEY_DOWN, "q");
	window->PostMessage(&key, window);
	window->Unlock();
	ASSERT_TRUE(log.WaitFor(1));
	EXPECT_TRUE(WaitForIdle(window));
	EXPECT_EQ(log.Take(), Entries{"F.keydown(q,1)"});
	// A notice made after the dispatch waits in the observer's queue behind nothing else.
	observer->PostMessage('done');
	ASSERT_TRUE(observer->fReceived.WaitFor(1));
	EXPECT_EQ(notices.Whats(), std::vector<uint32>{0});
	Close(window);
	messaging_test::QuitLooper(observer);
}

TEST(WindowDispatch, ThePointerEntersMovesInsideAndLeavesAcrossTwoViews)
{
	RecordingApp app(true);
	EventLog log;
	EventWindow *window = ShownWindow(&log);
	ASSERT_TRUE(window->Lock());
	window->AddChild(new EventView("A", &log, YRect(0, 0, 49, 49)));
	window->AddChild(new EventView("B", &log, YRect(60, 0, 109, 49)));
	EventView *mask = new EventView("M", &log, YRect(0, 150, 9, 159));
	window->AddChild(mask);
	mask->SetEventMask(Y_POINTER_EVENTS);
	window->Unlock();

	const YPoint path[] = {YPoint(20, 20), YPoint(25, 25), YPoint(80, 20), YPoint(150, 100)};
	for (YPoint point : path)
		Inject(window, Mouse(Y_MOUSE_MOVED, point, kScreen));
	const Entries expected = {
		"A.moved(20,20,0)", "M.moved(20,-130,3)",
		"A.moved(25,25,1)", "M.moved(25,-125,3)",
		// The exit notice comes first, then the view now under the pointer.
		"A.moved(80,20,2)", "B.moved(20,20,0)", "M.moved(80,-130,3)",
		"B.moved(90,100,2)", "M.moved(150,-50,3)",
	};
	ASSERT_TRUE(log.WaitFor(expected.size()));
	EXPECT_TRUE(WaitForIdle(window));
	EXPECT_EQ(log.Take(), expected);
	Close(window);
}

TEST(WindowDispatch, PulsesSkipViewsThatAnEarlierPulseRemoved)
{
	RecordingApp app;
	EventLog log;
	EventWindow *window = ShownWindow(&log);
	ASSERT_TRUE(window->Lock());
	EventView *first = new EventView("first", &log, YRect(0, 0, 9, 9), Y_PULSE_NEEDED);
	EventView *second = new EventView("second", &log, YRect(20, 0, 29, 9), Y_PULSE_NEEDED);
	EventView *third = new EventView("third", &log, YRect(40, 0, 49, 9), Y_PULSE_NEEDED);
	window->AddChild(first);
	window->AddChild(second);
	window->AddChild(third);
	// The first pulse takes the second view away and deletes it, and hides the third.
	first->fOnPulse = [&](EventView *) {
		if (second != nullptr) {
			second->RemoveSelf();
			delete second;
			second = nullptr;
			third->Hide();
		}
	};
	window->PostMessage(Y_PULSE, window);
	window->PostMessage(Y_PULSE, window);
	window->Unlock();
	ASSERT_TRUE(log.WaitFor(2));
	EXPECT_TRUE(WaitForIdle(window));
	EXPECT_EQ(log.Take(), (Entries{"first.pulse", "first.pulse"}));
	Close(window);
}

TEST(WindowDispatch, TwoQueuedResizesGiveOneRelayoutAndOneFrameResized)
{
	RecordingApp app;
	EventLog log;
	EventWindow *window = ShownWindow(&log, YRect(100, 50, 199, 149));
	recording::RecordingWindow *engine = recording::EngineWindow(window);
	ASSERT_TRUE(window->Lock());
	EventView *right = new EventView("R", &log, YRect(80, 10, 89, 19), 0, Y_FOLLOW_RIGHT);
	window->AddChild(right);
	size_t mark = TheLog().Mark();
	int64 now = y_real_time_clock_usecs();
	YMessage first = WindowEvent(Y_WINDOW_RESIZED, now);
	first.AddFloat(Y_GUI_FIELD_WIDTH, 119);
	first.AddFloat(Y_GUI_FIELD_HEIGHT, 99);
	YMessage second = WindowEvent(Y_WINDOW_RESIZED, now + 1);
	second.AddFloat(Y_GUI_FIELD_WIDTH, 139);
	second.AddFloat(Y_GUI_FIELD_HEIGHT, 109);
	EXPECT_EQ(engine->SendEvent(first), Y_OK);
	EXPECT_EQ(engine->SendEvent(second), Y_OK);
	window->PostMessage(Y_UPDATE_IF_NEEDED, window);
	window->Unlock();
	ASSERT_TRUE(log.WaitForEntry("window.resized(139,109)"));
	EXPECT_TRUE(WaitForIdle(window));
	EXPECT_EQ(log.Take(), Entries{"window.resized(139,109)"});
	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(window->Frame(), YRect(100, 50, 239, 159));
	// Re-laid once, by the whole change of width.
	EXPECT_EQ(right->Frame(), YRect(120, 10, 129, 19));
	// One pixmap resize, and the updates queued behind it dropped for one full redraw.
	Entries resizes, copies;
	for (const std::string &text : TheLog().TextsOf({"pixmap1"}, mark)) {
		if (text.find(".ResizeTo(") != std::string::npos)
			resizes.push_back(text);
		if (text.find(".CopyTo(") != std::string::npos)
			copies.push_back(text);
	}
	EXPECT_EQ(resizes, Entries{"pixmap1.ResizeTo(139, 109)"});
	EXPECT_EQ(copies, Entries{"pixmap1.CopyTo(window1, 0, 0, 139, 109, 0, 0, 139, 109, 255, NULL)"});
	window->Unlock();
	Close(window);
}

TEST(WindowDispatch, EngineMovesKeepTheNewestAndALoneResizeKeepsItsPlace)
{
	RecordingApp app;
	EventLog log;
	EventWindow *window = ShownWindow(&log, YRect(100, 50, 199, 149));
	recording::RecordingWindow *engine = recording::EngineWindow(window);
	int64 now = y_real_time_clock_usecs();
	// One at a time, so that none is coalesced behind another.
	auto send = [&](const YMessage &event) {
		EXPECT_EQ(engine->SendEvent(event), Y_OK);
		EXPECT_TRUE(WaitForIdle(window));
	};
	YMessage move = WindowEvent(Y_WINDOW_MOVED, now);
	move.AddPoint(Y_GUI_FIELD_WHERE, YPoint(10, 20));
	send(move);
	YMessage stale = WindowEvent(Y_WINDOW_MOVED, now - 1);
	stale.AddPoint(Y_GUI_FIELD_WHERE, YPoint(500, 500));
	send(stale);
	YMessage resize = WindowEvent(Y_WINDOW_RESIZED, now);
	resize.AddFloat(Y_GUI_FIELD_WIDTH, 49);
	resize.AddFloat(Y_GUI_FIELD_HEIGHT, 39);
	resize.AddPoint(Y_GUI_FIELD_WHERE, YPoint(300, 300));
	send(resize);
	ASSERT_TRUE(log.WaitFor(2));
	EXPECT_EQ(log.Take(), (Entries{"window.moved(10,20)", "window.resized(49,39)"}));
	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(window->Frame(), YRect(10, 20, 59, 59));
	window->Unlock();
	Close(window);
}

// The engine knows the window's frame with its edges floored: that frame coming back is not a
// move or a resize, so a window at fractional coordinates keeps them (and its views their
// places) whenever the report arrives; another place or size still is one.
TEST(WindowDispatch, TheFlooredFrameComingBackFromTheEngineChangesNothing)
{
	RecordingApp app;
	EventLog log;
	const YRect frame(100.5, 50.25, 199.75, 149.5);
	EventWindow *window = ShownWindow(&log, frame);
	recording::RecordingWindow *engine = recording::EngineWindow(window);
	auto send = [&](const YMessage &event) {
		EXPECT_EQ(engine->SendEvent(event), Y_OK);
		EXPECT_TRUE(WaitForIdle(window));
	};
	const int64 now = y_real_time_clock_usecs();
	YMessage move = WindowEvent(Y_WINDOW_MOVED, now);
	move.AddPoint(Y_GUI_FIELD_WHERE, YPoint(100, 50));
	send(move);
	YMessage resize = WindowEvent(Y_WINDOW_RESIZED, now);
	resize.AddFloat(Y_GUI_FIELD_WIDTH, 99);
	resize.AddFloat(Y_GUI_FIELD_HEIGHT, 99);
	send(resize);
	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(window->Frame(), frame);
	window->Unlock();
	EXPECT_EQ(log.Take(), Entries{});

	YMessage elsewhere = WindowEvent(Y_WINDOW_MOVED, now + 1);
	elsewhere.AddPoint(Y_GUI_FIELD_WHERE, YPoint(101, 50));
	send(elsewhere);
	ASSERT_TRUE(log.WaitFor(1));
	EXPECT_EQ(log.Take(), Entries{"window.moved(101,50)"});
	Close(window);
}

TEST(WindowDispatch, EngineAndProgramMovesNotifyTheirWatchers)
{
	RecordingApp app;
	EventLog log;
	EventWindow *window = ShownWindow(&log, YRect(0, 0, 99, 99));
	auto *all = new messaging_test::RecordingLooper("all");
	auto *moves = new messaging_test::RecordingLooper("moves");
	Notices allNotices(all), moveNotices(moves);
	all->Run();
	moves->Run();
	ASSERT_TRUE(window->Lock());
	window->StartWatchingAll(all);
	window->StartWatching(moves, Y_WINDOW_MOVED);
	window->Unlock();
	YMessage move = WindowEvent(Y_WINDOW_MOVED, y_real_time_clock_usecs());
	move.AddPoint(Y_GUI_FIELD_WHERE, YPoint(7, 8));
	EXPECT_EQ(recording::EngineWindow(window)->SendEvent(move), Y_OK);
	ASSERT_TRUE(all->fReceived.WaitFor(1));
	EXPECT_TRUE(WaitForIdle(window));

	// A program's move notifies the watchers of the code.
	ASSERT_TRUE(window->Lock());
	window->MoveTo(YPoint(30, 40));
	window->Unlock();
	ASSERT_TRUE(all->fReceived.WaitFor(2));
	ASSERT_TRUE(moves->fReceived.WaitFor(2));
	// The engine's move is noticed because someone watches the window at all, the program's
	// because someone watches moves; both reach both watchers.
	EXPECT_EQ(allNotices.Whats(), (std::vector<uint32>{Y_WINDOW_MOVED, Y_WINDOW_MOVED}));
	EXPECT_EQ(allNotices.Places(), (Entries{"7,8", "30,40"}));
	EXPECT_EQ(moveNotices.Places(), (Entries{"7,8", "30,40"}));
	Close(window);
	messaging_test::QuitLooper(all);
	messaging_test::QuitLooper(moves);
}

TEST(WindowDispatch, ActivationWorkspacesAndMinimizingFromTheEngine)
{
	RecordingApp app;
	EventLog log;
	EventWindow *window = ShownWindow(&log, YRect(0, 0, 99, 99));
	recording::RecordingWindow *engine = recording::EngineWindow(window);
	ASSERT_TRUE(window->Lock());
	window->AddChild(new EventView("V", &log, YRect(0, 0, 9, 9)));
	window->Unlock();

	// The platform activated it; the window asks its engine window for the state.
	engine->Activate(true);
	int64 now = y_real_time_clock_usecs();
	EXPECT_EQ(engine->SendEvent(WindowEvent(Y_WINDOW_ACTIVATED, now)), Y_OK);
	EXPECT_TRUE(WaitForIdle(window));
	engine->Activate(false);
	EXPECT_EQ(engine->SendEvent(WindowEvent(Y_WINDOW_ACTIVATED, now - 10)), Y_OK);
	YMessage workspaces = WindowEvent(Y_WORKSPACES_CHANGED, now);
	workspaces.AddInt32(Y_GUI_FIELD_NEW_WORKSPACES, 6);
	EXPECT_EQ(engine->SendEvent(workspaces), Y_OK);
	ASSERT_TRUE(log.WaitFor(3));
	EXPECT_TRUE(WaitForIdle(window));
	// The older deactivation is ignored.
	EXPECT_EQ(log.Take(), (Entries{"window.activated(1)", "V.activated(1)",
		"window.workspaces(1,6)"}));
	ASSERT_TRUE(window->Lock());
	EXPECT_TRUE(window->IsActivate());
	EXPECT_EQ(window->Workspaces(), 6u);
	EXPECT_GE(engine->Attributes().raised, 1);
	EXPECT_TRUE(window->GrabMouse());
	window->Unlock();

	YMessage minimized = WindowEvent(Y_MINIMIZED, now);
	minimized.AddBool(Y_GUI_FIELD_MINIMIZE, true);
	EXPECT_EQ(engine->SendEvent(minimized), Y_OK);
	EXPECT_TRUE(WaitUntil([&] { return engine->Attributes().mouseGrabs == 0; }));
	EXPECT_TRUE(WaitForIdle(window));
	ASSERT_TRUE(window->Lock());
	EXPECT_TRUE(window->IsMinimized());
	EXPECT_FALSE(window->IsMouseGrabbed());
	// The platform iconified it already: the window does not ask again.
	EXPECT_FALSE(engine->Attributes().iconified);
	window->Unlock();

	// A request to restore, then to minimize, goes through Minimize.
	size_t mark = TheLog().Mark();
	YMessage restore(Y_MINIMIZE);
	restore.AddBool(Y_GUI_FIELD_MINIMIZE, false);
	window->PostMessage(&restore, window);
	EXPECT_TRUE(TheLog().WaitFor("window1.Show()", mark));
	YMessage minimize(Y_MINIMIZE);
	minimize.AddBool(Y_GUI_FIELD_MINIMIZE, true);
	window->PostMessage(&minimize, window);
	EXPECT_TRUE(WaitUntil([&] { return engine->Attributes().iconified; }));
	EXPECT_TRUE(WaitForIdle(window));
	Close(window);
}

}	// namespace
