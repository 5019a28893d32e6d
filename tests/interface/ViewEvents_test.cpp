// View event handling: key bytes, mouse messages down the tree, event masks and private event
// masks with their grabs (driven through the window's queue, since they read the message being
// dispatched), the mouse queries and the pulse.

#include <gtest/gtest.h>

#include <chrono>

#include <yolxx/app/AppDefs.h>
#include <yolxx/app/Message.h>
#include <yolxx/app/MessageQueue.h>
#include <yolxx/app/MessageRunner.h>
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

// Drives the view's event hooks in two ways: some tests hand a message straight to MessageReceived
// under a window that is never shown, others use a window that ShownWindow has shown and left
// idle. The hooks write text into an EventLog, which the tests compare and empty with Take; what
// must be checked while a hook runs goes into a MaskProbe. Tests that post input first lock the
// window, add the view and set its callbacks, then unlock, wait for the log and for an idle
// window, and compare. Shown windows end in Close, the others by delete.
EventWindow *
ShownWindow(EventLog *log)
{
	EventWindow *window = new EventWindow(YRect(0, 0, 199, 199), log);
	window->Show();
	EXPECT_TRUE(WaitForIdle(window));
	return window;
}

// Quit needs the window's lock. A failed ASSERT leaves only this helper, so Quit is then skipped
// while the calling test goes on. The tests call this last and do not use the window or its views
// afterwards.
void
Close(YWindow *window)
{
	ASSERT_TRUE(window->Lock());
	window->Quit();
}

// Through the window's queue, as the application forwards input.
void
Post(YWindow *window, const YMessage &message)
{
	ASSERT_EQ(window->PostMessage(&message, window), Y_OK);
}

// Repeat count of the window's pulse runner: the pulse test expects -1 while pulses run without
// limit and 0 while they are stopped. The starting value -2 matches neither, so a GetInfo that
// fills in nothing makes the comparison fail.
int32
RunnerCount(YWindow *window)
{
	int64 interval = 0;
	int32 count = -2;
	YWindowInspector::PulseRunner(window)->GetInfo(&interval, &count);
	return count;
}

// Each message goes directly to the view, so the log can be read as soon as MessageReceived
// returns. The expected text holds the bytes the hook got and their count.
TEST(ViewEvents, KeyBytesComeFromBytesOrTheByteFields)
{
	struct Case {
		const char *name;
		uint32 what;
		const char *bytes;			// NULL: no "bytes"
		std::vector<int8> byteFields;
		std::string expected;
	};
	// With '1', '2', '3', '4' as byte fields and no string, the hook gets "123" and 3. An unmapped
	// key takes its bytes from the string alone: 'z' as a byte field gives an empty text and 0.
	// The count is in bytes, not characters, so the two-byte UTF-8 sequence c3 a9 counts as 2.
	const Case cases[] = {
		{"two byte fields", Y_KEY_DOWN, NULL, {'a', 'b'}, "V.keydown(ab,2)"},
		{"unmapped without bytes", Y_UNMAPPED_KEY_DOWN, NULL, {'z'}, "V.keydown(,0)"},
		{"bytes win over byte fields", Y_KEY_UP, "\xc3\xa9", {'x'}, "V.keyup(\xc3\xa9,2)"},
		{"unmapped up with bytes", Y_UNMAPPED_KEY_UP, "q", {}, "V.keyup(q,1)"},
		{"three byte fields at most", Y_KEY_UP, NULL, {'1', '2', '3', '4'}, "V.keyup(123,3)"},
	};
	RecordingApp app;
	EventLog log;
	YWindow *window = new YWindow(YRect(0, 0, 99, 99), "w", Y_TITLED_WINDOW, 0);
	EventView *view = new EventView("V", &log, YRect(0, 0, 9, 9));
	window->AddChild(view);
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		YMessage message(c.what);
		for (int8 byte : c.byteFields)
			message.AddInt8(Y_GUI_FIELD_BYTE, byte);
		if (c.bytes != NULL)
			message.AddString(Y_GUI_FIELD_BYTES, c.bytes);
		view->MessageReceived(&message);
		EXPECT_EQ(log.Take(), Entries{c.expected});
	}
	// Outside a window a key reaches no hook.
	window->RemoveChild(view);
	YMessage key = Key(Y_KEY_DOWN, "a");
	view->MessageReceived(&key);
	EXPECT_EQ(log.Take(), Entries{});
	// After RemoveChild the window no longer owns the view, so deleting the window would not free
	// it.
	delete view;
	delete window;
}

// The parent's own hook runs first, then at most one child gets the press, with the point moved
// into its coordinates: (70,75) in P becomes (30,35) in B, whose corner is at (40,40).
TEST(ViewEvents, AMousePressGoesToTheFirstChildUnderThePointOnce)
{
	struct Case {
		const char *name;
		YPoint where;
		bool childMask;
		Entries expected;
	};
	// P at (10, 10) with scroll offset (0, -5); A (20, 20)-(59, 59) over B (40, 40)-(79, 79).
	const Case cases[] = {
		{"over A alone", YPoint(25, 25), false, {"P.down(25,25)", "A.down(5,5)"}},
		{"over both: the earlier only", YPoint(50, 50), false, {"P.down(50,50)", "A.down(30,30)"}},
		{"over B alone", YPoint(70, 75), false, {"P.down(70,75)", "B.down(30,35)"}},
		{"A holds the mask", YPoint(25, 25), true, {"P.down(25,25)"}},
		{"over no child", YPoint(90, 20), false, {"P.down(90,20)"}},
	};
	RecordingApp app;
	EventLog log;
	YWindow *window = new YWindow(YRect(0, 0, 199, 199), "w", Y_TITLED_WINDOW, 0);
	EventView *parent = new EventView("P", &log, YRect(10, 10, 109, 109));
	EventView *a = new EventView("A", &log, YRect(20, 20, 59, 59));
	EventView *b = new EventView("B", &log, YRect(40, 40, 79, 79));
	parent->AddChild(a);
	parent->AddChild(b);
	window->AddChild(parent);
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		// Set in every round, because the views are shared by all cases: without the 0, the mask
		// from "A holds the mask" would still be there in the case after it. While A has the
		// pointer mask, P does not pass the press down to it.
		a->SetEventMask(c.childMask ? Y_POINTER_EVENTS : 0);
		YMessage down(Y_MOUSE_DOWN);
		down.AddPoint(Y_GUI_FIELD_WHERE, c.where);
		parent->MessageReceived(&down);
		EXPECT_EQ(log.Take(), c.expected);
	}
	// Without "where" nothing happens.
	YMessage bare(Y_MOUSE_DOWN);
	parent->MessageReceived(&bare);
	EXPECT_EQ(log.Take(), Entries{});
	delete window;
}

TEST(ViewEvents, MovesOutsideInsideInsideOutsideGiveTheFourTransits)
{
	RecordingApp app;
	EventLog log;
	YWindow *window = new YWindow(YRect(0, 0, 199, 199), "w", Y_TITLED_WINDOW, 0);
	EventView *view = new EventView("V", &log, YRect(10, 10, 49, 49));
	window->AddChild(view);
	// The order matters, as each transit depends on the move before it. The view's bounds are
	// (0,0)-(39,39), so the points are outside, inside, inside, outside, which gives 3 (still
	// outside), 0 (entered), 1 (still inside) and 2 (left).
	for (YPoint where : {YPoint(-5, -5), YPoint(5, 5), YPoint(6, 6), YPoint(50, 50)}) {
		YMessage moved(Y_MOUSE_MOVED);
		moved.AddPoint(Y_GUI_FIELD_WHERE, where);
		view->MessageReceived(&moved);
	}
	EXPECT_EQ(log.Take(), (Entries{"V.moved(-5,-5,3)", "V.moved(5,5,0)", "V.moved(6,6,1)",
		"V.moved(50,50,2)"}));
	delete window;
}

TEST(ViewEvents, EventMasksJoinAndLeaveTheWindowLists)
{
	RecordingApp app;
	YWindow *window = new YWindow(YRect(0, 0, 99, 99), "w", Y_TITLED_WINDOW, 0);
	YView *view = new YView(YRect(0, 0, 9, 9), "v", 0, 0);
	window->AddChild(view);
	// The two bits make 1 | 2 = 3. The options 0x5 are kept apart from the mask and do not show in
	// EventMask.
	EXPECT_EQ(view->SetEventMask(Y_POINTER_EVENTS | Y_KEYBOARD_EVENTS, 0x5), Y_OK);
	EXPECT_EQ(view->EventMask(), 0x3u);
	EXPECT_TRUE(YWindowInspector::PointerMaskViews(window).HasItem(view));
	EXPECT_TRUE(YWindowInspector::KeyboardMaskViews(window).HasItem(view));
	EXPECT_EQ(view->SetEventMask(Y_KEYBOARD_EVENTS), Y_OK);
	EXPECT_FALSE(YWindowInspector::PointerMaskViews(window).HasItem(view));
	EXPECT_EQ(view->SetEventMask(0, 0), Y_OK);
	// The keyboard bit was set by two calls in a row. A view entered twice in the list would leave
	// one entry behind after a single removal, which the count would show.
	EXPECT_EQ(YWindowInspector::PointerMaskViews(window).CountItems(), 0);
	EXPECT_EQ(YWindowInspector::KeyboardMaskViews(window).CountItems(), 0);
	// Without a message being dispatched there is no private mask.
	EXPECT_EQ(view->SetPrivateEventMask(Y_KEYBOARD_EVENTS, 0), Y_ERROR);
	delete window;
}

// What the private masks of one view did, hook by hook, as the window's thread saw it.
struct MaskProbe {
	// Guards the notes, since hooks add them on the window's thread while the test's thread takes
	// them.
	std::mutex lock;
	std::vector<std::string> notes;
	void Note(const std::string &note)
	{
		std::lock_guard<std::mutex> guard(lock);
		notes.push_back(note);
	}
	std::vector<std::string> Take()
	{
		std::lock_guard<std::mutex> guard(lock);
		std::vector<std::string> taken;
		taken.swap(notes);
		return taken;
	}
};

// The status argument is evaluated before the body runs, so a call placed there has already
// changed the mask when EventMask is read. "pointer=0 mask 1" thus means that the call succeeded
// and left the mask at 1.
std::string
MaskNote(const char *what, y_status_t status, const YView *view)
{
	return std::string(what) + "=" + std::to_string(status) + " mask " +
		std::to_string(view->EventMask());
}

// The mask goes 2, 1, 2: the keyboard mask set beforehand, the private pointer mask that replaces
// it during the press, and the keyboard mask again once the release has ended the private one. The
// mouse grab is held for the same span.
TEST(ViewEvents, APrivatePointerMaskGrabsOnceAndEndsOnMouseUp)
{
	RecordingApp app;
	EventLog log;
	MaskProbe probe;
	EventWindow *window = ShownWindow(&log);
	recording::RecordingWindow *engine = recording::EngineWindow(window);
	ASSERT_TRUE(window->Lock());
	EventView *view = new EventView("G", &log, YRect(10, 10, 29, 29));
	window->AddChild(view);
	EXPECT_EQ(view->SetEventMask(Y_KEYBOARD_EVENTS), Y_OK);
	view->fOnDown = [&](EventView *v) {
		probe.Note(MaskNote("pointer", v->SetPrivateEventMask(Y_POINTER_EVENTS,
			Y_LOCK_WINDOW_FOCUS), v));
		probe.Note("grabs " + std::to_string(engine->Attributes().mouseGrabs));
		// Set during the private mask: comes into force when it ends.
		probe.Note(MaskNote("set", v->SetEventMask(Y_KEYBOARD_EVENTS, 0x4), v));
	};
	// A key message cannot start a private pointer mask: the call fails and the mask stays 2.
	view->fOnKey = [&](EventView *v) {
		probe.Note(MaskNote("pointer on key", v->SetPrivateEventMask(Y_POINTER_EVENTS, 0), v));
	};
	window->Unlock();

	Post(window, Key(Y_KEY_DOWN, "k"));
	Post(window, Mouse(Y_MOUSE_DOWN, YPoint(15, 15), YPoint(0, 0)));
	// Outside the view, yet it holds the pointer mask: it sees the move and the release.
	Post(window, Mouse(Y_MOUSE_MOVED, YPoint(100, 100), YPoint(0, 0)));
	Post(window, Mouse(Y_MOUSE_UP, YPoint(100, 100), YPoint(0, 0)));
	// Posted after the release, when the pointer mask is gone. The point is outside the view, so
	// no fifth log entry may appear.
	Post(window, Mouse(Y_MOUSE_MOVED, YPoint(120, 120), YPoint(0, 0)));
	ASSERT_TRUE(log.WaitFor(4));
	// Four entries only show that the release has reached its hook. Waiting for an idle window
	// also lets the last move be dispatched, so that a wrong extra entry would be seen.
	EXPECT_TRUE(WaitForIdle(window));
	EXPECT_EQ(log.Take(), (Entries{"G.keydown(k,1)", "G.down(5,5)", "G.moved(90,90,3)",
		"G.up(90,90)"}));
	EXPECT_EQ(probe.Take(), (std::vector<std::string>{"pointer on key=-1 mask 2",
		"pointer=0 mask 1", "grabs 1", "set=0 mask 1"}));
	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(engine->Attributes().mouseGrabs, 0);
	EXPECT_FALSE(window->IsMouseGrabbed());
	EXPECT_EQ(view->EventMask(), (uint32)Y_KEYBOARD_EVENTS);
	EXPECT_FALSE(YWindowInspector::PointerMaskViews(window).HasItem(view));
	EXPECT_TRUE(YWindowInspector::KeyboardMaskViews(window).HasItem(view));
	window->Unlock();
	Close(window);
}

// A second private mask adds to the first, 1 and then 3. The release ends the pointer part and its
// grab, and the key up ends the keyboard part.
TEST(ViewEvents, PointerThenKeyboardPrivateMasksEndPartByPart)
{
	RecordingApp app;
	EventLog log;
	MaskProbe probe;
	EventWindow *window = ShownWindow(&log);
	recording::RecordingWindow *engine = recording::EngineWindow(window);
	ASSERT_TRUE(window->Lock());
	EventView *view = new EventView("V", &log, YRect(10, 10, 29, 29));
	window->AddChild(view);
	view->fOnDown = [&](EventView *v) {
		probe.Note(MaskNote("pointer", v->SetPrivateEventMask(Y_POINTER_EVENTS,
			Y_LOCK_WINDOW_FOCUS), v));
		probe.Note(MaskNote("keyboard", v->SetPrivateEventMask(Y_KEYBOARD_EVENTS,
			Y_LOCK_WINDOW_FOCUS), v));
	};
	// Y_OK only fills the status place here; the mask is what counts. It reads 2 in the up hook
	// and 0 in the key hook, so each part has ended before its hook runs.
	view->fOnUp = [&](EventView *v) { probe.Note(MaskNote("up", Y_OK, v)); };
	view->fOnKey = [&](EventView *v) { probe.Note(MaskNote("key", Y_OK, v)); };
	window->Unlock();

	Post(window, Mouse(Y_MOUSE_DOWN, YPoint(15, 15), YPoint(0, 0)));
	Post(window, Mouse(Y_MOUSE_UP, YPoint(15, 15), YPoint(0, 0)));
	ASSERT_TRUE(log.WaitFor(2));
	EXPECT_TRUE(WaitForIdle(window));
	EXPECT_EQ(engine->Attributes().mouseGrabs, 0);
	EXPECT_EQ(engine->Attributes().keyboardGrabs, 1);
	Post(window, Key(Y_KEY_UP, "k"));
	ASSERT_TRUE(log.WaitFor(3));
	EXPECT_TRUE(WaitForIdle(window));
	EXPECT_EQ(probe.Take(), (std::vector<std::string>{"pointer=0 mask 1", "keyboard=0 mask 3",
		"up=0 mask 2", "key=0 mask 0"}));
	EXPECT_EQ(engine->Attributes().keyboardGrabs, 0);
	Close(window);
}

TEST(ViewEvents, AFailedGrabRefusesThePrivateMaskAndKeepsTheMask)
{
	RecordingApp app;
	EventLog log;
	MaskProbe probe;
	EventWindow *window = ShownWindow(&log);
	ASSERT_TRUE(window->Lock());
	EventView *view = new EventView("V", &log, YRect(10, 10, 29, 29));
	window->AddChild(view);
	view->fOnDown = [&](EventView *v) {
		probe.Note(MaskNote("pointer", v->SetPrivateEventMask(Y_POINTER_EVENTS,
			Y_LOCK_WINDOW_FOCUS), v));
	};
	// Armed before the press is posted, so that the grab made from the down hook meets the
	// failure.
	TheLog().Fail("window.GrabMouse", Y_ERROR, 1);
	window->Unlock();
	Post(window, Mouse(Y_MOUSE_DOWN, YPoint(15, 15), YPoint(0, 0)));
	ASSERT_TRUE(log.WaitFor(1));
	EXPECT_TRUE(WaitForIdle(window));
	EXPECT_EQ(probe.Take(), std::vector<std::string>{"pointer=-1 mask 0"});
	ASSERT_TRUE(window->Lock());
	EXPECT_FALSE(YWindowInspector::PointerMaskViews(window).HasItem(view));
	EXPECT_FALSE(window->IsMouseGrabbed());
	window->Unlock();
	Close(window);
}

TEST(ViewEvents, QueryCurrentMouseReadsTheMessageBeingDispatched)
{
	RecordingApp app;
	EventLog log;
	MaskProbe probe;
	EventWindow *window = ShownWindow(&log);
	ASSERT_TRUE(window->Lock());
	EventView *view = new EventView("V", &log, YRect(0, 0, 49, 49));
	window->AddChild(view);
	view->fOnDown = [&](EventView *v) {
		int32 clicks = -1;
		bool atLeast = v->QueryCurrentMouse(true, 1, false, &clicks);
		probe.Note("at least 1: " + std::to_string(atLeast) + " clicks " +
			std::to_string(clicks));
		probe.Note("exactly 1: " + std::to_string(v->QueryCurrentMouse(true, 1, true, NULL)));
		probe.Note("exactly 3: " + std::to_string(v->QueryCurrentMouse(true, 3, true, NULL)));
		probe.Note("released: " + std::to_string(v->QueryCurrentMouse(false, 1, false, NULL)));
	};
	// Called from the test itself, with no message being dispatched, so there is nothing to match.
	EXPECT_FALSE(view->QueryCurrentMouse(true, 1, false, NULL));
	window->Unlock();
	// The message has buttons 3 but no click count, and the query reports one click. Asked for at
	// least button 1, 3 matches because it contains that bit; asked for exactly 1 it does not, and
	// exactly 3 does. A press never matches a query for released buttons.
	YMessage down(Y_MOUSE_DOWN);
	down.AddInt32(Y_GUI_FIELD_BUTTONS, 3);
	down.AddPoint(Y_GUI_FIELD_WHERE, YPoint(5, 5));
	Post(window, down);
	ASSERT_TRUE(log.WaitFor(1));
	EXPECT_TRUE(WaitForIdle(window));
	EXPECT_EQ(probe.Take(), (std::vector<std::string>{"at least 1: 1 clicks 1", "exactly 1: 0",
		"exactly 3: 1", "released: 0"}));
	Close(window);
}

TEST(ViewEvents, GetMouseTakesAQueuedMoveElseAsksTheEngine)
{
	RecordingApp app;
	EventLog log;
	EventWindow *window = ShownWindow(&log);
	recording::RecordingWindow *engine = recording::EngineWindow(window);
	ASSERT_TRUE(window->Lock());
	EventView *view = new EventView("V", &log, YRect(10, 20, 59, 69));
	window->AddChild(view);
	// Queued behind the lock held here; the move is taken before the earlier release.
	Post(window, Mouse(Y_MOUSE_UP, YPoint(40, 40), YPoint(0, 0)));
	Post(window, Mouse(Y_MOUSE_MOVED, YPoint(30, 30), YPoint(0, 0), 1));
	YPoint where;
	uint32 buttons = 0;
	// The lock held here keeps the window's thread from dispatching the two messages. The move at
	// (30,30) becomes (20,10) in a view whose corner is at (10,20), and taking it removes it from
	// the queue.
	EXPECT_EQ(view->GetMouse(&where, &buttons, true), Y_OK);
	EXPECT_EQ(where, YPoint(20, 10));
	EXPECT_EQ(buttons, 1u);
	EXPECT_EQ(window->MessageQueue()->FindMessage(Y_MOUSE_MOVED, 0), nullptr);
	// The release carries no buttons: the engine answers.
	engine->SetMouse(15, 26, 2);
	EXPECT_EQ(view->GetMouse(&where, &buttons, true), Y_OK);
	EXPECT_EQ(where, YPoint(5, 6));
	EXPECT_EQ(buttons, 2u);
	// The release was passed over, not consumed, so the window can still dispatch it.
	EXPECT_NE(window->MessageQueue()->FindMessage(Y_MOUSE_UP, 0), nullptr);
	TheLog().Fail("window.QueryMouse", Y_ERROR, 1);
	EXPECT_EQ(view->GetMouse(&where, &buttons, false), Y_ERROR);
	EXPECT_EQ(view->GetMouse(NULL, &buttons, false), Y_ERROR);
	window->Unlock();
	Close(window);
}

TEST(ViewEvents, PulsesComeAtTheRateAndStopWhenTheViewOrWindowHides)
{
	// The application's loop drives the message runners.
	RecordingApp app(true);
	EventLog log;
	EventWindow *window = ShownWindow(&log);
	ASSERT_TRUE(window->Lock());
	const y_bigtime_t rate = 10000;
	window->SetPulseRate(rate);
	EventView *view = new EventView("V", &log, YRect(0, 0, 9, 9), Y_PULSE_NEEDED);
	EXPECT_EQ(RunnerCount(window), 0);
	// Taken before AddChild, which starts the runner. The measured time can therefore only be too
	// long, never too short, and the lower bound of 30 ms holds on a slow machine too.
	auto start = std::chrono::steady_clock::now();
	window->AddChild(view);
	EXPECT_EQ(RunnerCount(window), -1);
	// Pulses are delivered on the window's thread, which needs the lock, so waiting with it held
	// would block them.
	window->Unlock();
	ASSERT_TRUE(log.WaitFor(4));
	// The first may come at once; three more take three periods.
	EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::microseconds(3 * rate));

	ASSERT_TRUE(window->Lock());
	view->Hide();
	EXPECT_EQ(RunnerCount(window), 0);
	EXPECT_FALSE(YWindowInspector::PulseViews(window).HasItem(view));
	view->Show();
	EXPECT_EQ(RunnerCount(window), -1);
	window->Hide();
	EXPECT_EQ(RunnerCount(window), 0);
	window->Show();
	EXPECT_EQ(RunnerCount(window), -1);
	// A view without the flag stays off the list through Hide and Show.
	EventView *plain = new EventView("plain", &log, YRect(20, 0, 29, 9));
	window->AddChild(plain);
	plain->Hide();
	plain->Show();
	EXPECT_FALSE(YWindowInspector::PulseViews(window).HasItem(plain));
	// Clearing the flag on a visible view takes away the last one that wants pulses, and the
	// runner stops.
	view->SetFlags(0);
	EXPECT_EQ(RunnerCount(window), 0);
	window->Unlock();
	Close(window);
}

}	// namespace
