// Windows: construction with its exact engine calls, attributes, showing, hiding, quitting from
// their own and from other threads, deletion, and many windows at once.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include <yolxx/app/AppDefs.h>
#include <yolxx/app/Message.h>
#include <yolxx/app/MessageQueue.h>
#include <yolxx/graphics/GraphicsEngine.h>
#include <yolxx/graphics/GuiEvents.h>
#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/interface/View.h>
#include <yolxx/interface/Window.h>
#include <yolxx/kernel/Thread.h>

#include "app/MessagingTestUtil.h"
#include "interface/InterfaceTestUtil.h"

using namespace interface_test;
using messaging_test::Counter;
using recording::TheLog;
using Texts = std::vector<std::string>;

namespace {

// A window that counts its deletions and records the codes its thread dispatches to it.
class CountedWindow : public YWindow {
public:
	// The counter belongs to the test and must outlive the window, since the destructor writes to
	// it. Tests that only watch messages pass null.
	CountedWindow(YRect frame, uint32 flags, std::atomic<int> *deleted)
		: YWindow(frame, "counted", Y_TITLED_WINDOW, flags), fDeleted(deleted) {}
	// This body runs before the destructor of YWindow, so a count of 1 does not yet mean that the
	// base part is gone. A test that polls the counter can see it before the engine has logged the
	// end of the window.
	~CountedWindow() override
	{
		if (fDeleted != nullptr)
			fDeleted->fetch_add(1);
	}
	// Records first and then hands the message to YWindow, so a code is already listed while the
	// base class still works on it. Messages for other handlers, such as child views, are passed
	// on without being recorded.
	void DispatchMessage(YMessage *message, YHandler *handler) override
	{
		if (handler == this || handler == nullptr) {
			// Messages arrive on the window's thread while the test reads from its own, so the
			// codes and the kept update are touched under this lock only.
			std::lock_guard<std::mutex> guard(fLock);
			fCodes.push_back(message->what);
			if (message->what == Y_UPDATE_REQUESTED)
				fUpdate = *message;
			// Raised after the code and the update are stored, so a test released by WaitFor finds
			// both in place.
			fDispatched.Add();
		}
		// The guard ended with the block above, so the base class runs without fLock and the test
		// can call Codes() or Update() meanwhile.
		YWindow::DispatchMessage(message, handler);
	}
	// Gives out a copy made under the lock, so the caller can go through it while the window's
	// thread adds more codes.
	std::vector<uint32> Codes()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fCodes;
	}
	// The latest update request. Until one has been dispatched this is a default message, so wait
	// on fDispatched before asking.
	YMessage Update()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fUpdate;
	}
	// Counts the same messages as fCodes and is not set back, so a test that has seen n messages
	// waits for n + 1 to catch the next one.
	Counter fDispatched;

private:
	std::atomic<int> *fDeleted;
	std::mutex fLock;
	std::vector<uint32> fCodes;
	YMessage fUpdate;
};

// The engine works in whole numbers and the window in fractions. The corner (10.5, 20.7) goes to
// the engine as (10, 20), and the extents 99.7 and 50.2 go as 100 and 50.
TEST(Window, ConstructionCallsTheEngineInItsOrder)
{
	RecordingApp app;
	// Marked after the application exists, so that nothing logged by its start gets into the
	// comparison.
	size_t mark = TheLog().Mark();
	YWindow *window = new YWindow(YRect(10.5, 20.7, 110.2, 70.9), "Title", Y_DOCUMENT_WINDOW,
		Y_AVOID_FRONT);
	// The whole list is compared, so an added, missing or reordered call fails the test. The three
	// engine objects come first, then the state of the context, then the window's attributes, and
	// only then the contact through which events arrive.
	EXPECT_EQ(TheLog().Texts(mark), (Texts{
		"engine.CreateWindow(10, 20, 100, 50)",
		"engine.CreatePixmap(100, 50)",
		"engine.CreateContext()",
		"context1.SetClipping([(0,0,100,50)])",
		"context1.SetDrawingMode(0)",
		"context1.SetPattern(solid-high)",
		"context1.SetHighColor((240,240,235,255))",
		"context1.SetPenSize(0)",
		"window1.SetFlags(128)",
		"window1.SetLook(4)",
		"window1.SetFeel(1)",
		"window1.SetBackgroundColor((240,240,235,255))",
		"window1.SetTitle(\"Title\")",
		"window1.ContactTo(messenger)",
		"engine.GetCurrentWorkspace()",
		"window1.SetWorkspaces(1)",
	}));
	// The frame stays as given; the engine window keeps every attribute.
	EXPECT_EQ(window->Frame(), YRect(10.5, 20.7, 110.2, 70.9));
	// Bounds start at zero and keep the fractions: 110.2 - 10.5 = 99.7 and 70.9 - 20.7 = 50.2.
	EXPECT_EQ(window->Bounds(), YRect(0, 0, 99.7f, 50.2f));
	recording::WindowAttributes attributes = recording::EngineWindow(window)->Attributes();
	EXPECT_EQ(attributes.x, 10);
	EXPECT_EQ(attributes.y, 20);
	EXPECT_EQ(attributes.w, 100u);
	EXPECT_EQ(attributes.h, 50u);
	EXPECT_EQ(attributes.title, "Title");
	EXPECT_TRUE(attributes.contacted);
	EXPECT_FALSE(attributes.shown);
	EXPECT_EQ(attributes.workspaces, 1u);
	EXPECT_EQ(window->Workspaces(), 1u);
	EXPECT_STREQ(window->Title(), "Title");
	EXPECT_EQ(window->Type(), Y_DOCUMENT_WINDOW);
	EXPECT_EQ(window->BackgroundColor(), y_ui_color(Y_PANEL_BACKGROUND_COLOR));
	EXPECT_TRUE(window->IsHidden());
	// Construction starts no thread; that is left to the first Show().
	EXPECT_FALSE(window->IsRunning());
	EXPECT_FALSE(window->NeedsUpdate());
	// The looper's name is built from the handler token and not from the title, so the expected
	// text has to be put together at run time.
	char name[64];
	snprintf(name, sizeof(name), "Window %llu",
		(unsigned long long)yol_get_handler_token(window));
	EXPECT_STREQ(window->Name(), name);
	EXPECT_EQ(YGraphicsEngine::GetPixmap(window), recording::Pixmap(window));
	EXPECT_NE(recording::Pixmap(window), nullptr);
	EXPECT_EQ(YGraphicsEngine::GetWindow(nullptr), nullptr);
	EXPECT_EQ(YGraphicsEngine::GetPixmap(nullptr), nullptr);
	// Quit() aborts unless the calling thread holds the lock. The pointer is not used after
	// Quit(), and no Unlock() follows it.
	ASSERT_TRUE(window->Lock());
	window->Quit();
}

// Each extent is held at zero on its own. For (50, 60, 10, 70) the width 10 - 50 = -40 becomes 0
// while the height 70 - 60 = 10 stays. Only the engine sees these values; Frame() still returns
// the inverted rectangle.
TEST(Window, AnEmptyOrInvertedFrameGivesExtentsOfZero)
{
	RecordingApp app;
	const struct {
		YRect frame;
		const char *create;
	} cases[] = {
		{YRect(), "engine.CreateWindow(0, 0, 0, 0)"},
		{YRect(50, 60, 10, 70), "engine.CreateWindow(50, 60, 0, 10)"},
		{YRect(5, 5, 5, 5), "engine.CreateWindow(5, 5, 0, 0)"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.create);
		size_t mark = TheLog().Mark();
		YWindow *window = new YWindow(c.frame, NULL, Y_TITLED_WINDOW, 0);
		Texts texts = TheLog().Texts(mark);
		ASSERT_GE(texts.size(), 2u);
		EXPECT_EQ(texts[0], c.create);
		EXPECT_EQ(window->Frame(), c.frame);
		ASSERT_TRUE(window->Lock());
		window->Quit();
	}
}

// A window type stands for a pair of look and feel. Of the five types only the modal and the
// floating one bring a feel of their own; the other three share the normal feel.
TEST(Window, TypesNameLooksAndFeels)
{
	RecordingApp app;
	const struct {
		// A plain integer, because 0 and 99 are no members of y_window_type; the cast happens at
		// the constructor call.
		uint32 type;
		y_window_look look;
		y_window_feel feel;
		y_window_type reported;
	} cases[] = {
		{Y_TITLED_WINDOW, Y_TITLED_WINDOW_LOOK, Y_NORMAL_WINDOW_FEEL, Y_TITLED_WINDOW},
		{Y_MODAL_WINDOW, Y_MODAL_WINDOW_LOOK, Y_MODAL_WINDOW_FEEL, Y_MODAL_WINDOW},
		{Y_DOCUMENT_WINDOW, Y_DOCUMENT_WINDOW_LOOK, Y_NORMAL_WINDOW_FEEL, Y_DOCUMENT_WINDOW},
		{Y_BORDERED_WINDOW, Y_BORDERED_WINDOW_LOOK, Y_NORMAL_WINDOW_FEEL, Y_BORDERED_WINDOW},
		{Y_FLOATING_WINDOW, Y_FLOATING_WINDOW_LOOK, Y_FLOATING_WINDOW_FEEL, Y_FLOATING_WINDOW},
		// Outside 1 to 5: a titled window.
		{0, Y_TITLED_WINDOW_LOOK, Y_NORMAL_WINDOW_FEEL, Y_TITLED_WINDOW},
		{99, Y_TITLED_WINDOW_LOOK, Y_NORMAL_WINDOW_FEEL, Y_TITLED_WINDOW},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.type);
		YWindow *window = new YWindow(YRect(0, 0, 9, 9), "t", (y_window_type)c.type, 0);
		EXPECT_EQ(window->Look(), c.look);
		EXPECT_EQ(window->Feel(), c.feel);
		EXPECT_EQ(window->Type(), c.reported);
		ASSERT_TRUE(window->Lock());
		window->Quit();
	}
	// This constructor takes look and feel directly. The pair matches no row of the table, so the
	// window reports itself as untyped.
	YWindow *window = new YWindow(YRect(0, 0, 9, 9), "t", Y_NO_BORDER_WINDOW_LOOK,
		Y_FLOATING_WINDOW_FEEL, 0);
	EXPECT_EQ(window->Type(), Y_UNTYPED_WINDOW);
	// A titled window cannot be asked for: -1 and nothing changes.
	EXPECT_EQ(window->SetType(Y_TITLED_WINDOW), Y_ERROR);
	// The constructor turns an unknown type into a titled window, but SetType() refuses it. 6 is
	// the first value past the valid range.
	EXPECT_EQ(window->SetType((y_window_type)6), Y_ERROR);
	EXPECT_EQ(window->Look(), Y_NO_BORDER_WINDOW_LOOK);
	EXPECT_EQ(window->SetType(Y_BORDERED_WINDOW), Y_OK);
	EXPECT_EQ(window->Type(), Y_BORDERED_WINDOW);
	EXPECT_EQ(recording::EngineWindow(window)->Attributes().look, (uint32)Y_BORDERED_WINDOW_LOOK);
	// A refused feel puts the old look back.
	TheLog().Fail("window.SetFeel", Y_BAD_VALUE);
	// The floating type needs a feel other than the present normal one, so the call does reach the
	// failing engine function. Its error code comes back unchanged, and both the window's copy of
	// the look and the engine's are checked afterwards.
	EXPECT_EQ(window->SetType(Y_FLOATING_WINDOW), Y_BAD_VALUE);
	EXPECT_EQ(window->Look(), Y_BORDERED_WINDOW_LOOK);
	EXPECT_EQ(window->Feel(), Y_NORMAL_WINDOW_FEEL);
	EXPECT_EQ(recording::EngineWindow(window)->Attributes().look, (uint32)Y_BORDERED_WINDOW_LOOK);
	TheLog().ClearFailures();
	ASSERT_TRUE(window->Lock());
	window->Quit();
}

// The window's copy of an attribute has to agree with the engine's. On a refusal the setter
// returns the engine's error and the getter keeps showing the old value.
TEST(Window, AttributeSettersChangeNothingWhenTheEngineRefuses)
{
	RecordingApp app;
	YWindow *window = new YWindow(YRect(0, 0, 9, 9), "", Y_TITLED_WINDOW, 0);
	recording::RecordingWindow *engine = recording::EngineWindow(window);
	// The last argument limits the failure to one call, which is why the same setters succeed when
	// they are repeated below.
	TheLog().Fail("window.SetLook", Y_ERROR, 1);
	TheLog().Fail("window.SetFlags", Y_NO_MEMORY, 1);
	EXPECT_EQ(window->SetLook(Y_FLOATING_WINDOW_LOOK), Y_ERROR);
	EXPECT_EQ(window->Look(), Y_TITLED_WINDOW_LOOK);
	EXPECT_EQ(window->SetFlags(Y_AVOID_FOCUS), Y_NO_MEMORY);
	EXPECT_EQ(window->Flags(), 0u);
	EXPECT_EQ(window->SetLook(Y_FLOATING_WINDOW_LOOK), Y_OK);
	EXPECT_EQ(window->Look(), Y_FLOATING_WINDOW_LOOK);
	EXPECT_EQ(window->SetFlags(Y_AVOID_FOCUS), Y_OK);
	EXPECT_EQ(engine->Attributes().flags, Y_AVOID_FOCUS);

	// The same value again, and NULL for "", ask the engine nothing.
	size_t mark = TheLog().Mark();
	// Every value set here is the one already in force. The title was given as "" at construction,
	// so both NULL and "" count as no change.
	EXPECT_EQ(window->SetLook(Y_FLOATING_WINDOW_LOOK), Y_OK);
	EXPECT_EQ(window->SetFlags(Y_AVOID_FOCUS), Y_OK);
	window->SetTitle(NULL);
	window->SetTitle("");
	window->SetBackgroundColor(y_ui_color(Y_PANEL_BACKGROUND_COLOR));
	EXPECT_EQ(TheLog().Texts(mark), Texts{});
	window->SetTitle("New");
	window->SetTitle("New");
	EXPECT_STREQ(window->Title(), "New");
	window->SetTitle(NULL);
	EXPECT_EQ(window->Title(), nullptr);
	// The mark dates from before the calls that change nothing, so this list covers them too.
	// Setting "New" twice gives one engine call, and clearing the title gives one with NULL.
	EXPECT_EQ(TheLog().TextsOf({"window1"}, mark), (Texts{"window1.SetTitle(\"New\")",
		"window1.SetTitle(NULL)"}));

	// A new background reaches the engine window and the context, and redraws everything.
	mark = TheLog().Mark();
	// The form with three numbers makes an opaque color, so both calls show an alpha of 255.
	window->SetBackgroundColor(10, 20, 30);
	EXPECT_EQ(TheLog().Texts(mark), (Texts{"window1.SetBackgroundColor((10,20,30,255))",
		"context1.SetHighColor((10,20,30,255))"}));
	EXPECT_EQ(YWindowInspector::ExposeRect(window), window->Bounds());
	// The window was never shown and has no thread to empty its queue, so the posted update
	// request is still there to be found.
	ASSERT_TRUE(window->MessageQueue()->Lock());
	EXPECT_NE(window->MessageQueue()->FindMessage(Y_UPDATE_IF_NEEDED, 0), nullptr);
	window->MessageQueue()->Unlock();
	ASSERT_TRUE(window->Lock());
	window->Quit();
}

// The first Show() does three things: it starts the window's thread, shows the engine window and
// posts an update request for the whole frame with the expose flag set.
TEST(Window, ShowingStartsTheThreadAndAsksForAFullUpdateOnce)
{
	RecordingApp app;
	CountedWindow *window = new CountedWindow(YRect(0, 0, 49, 29), 0, nullptr);
	size_t mark = TheLog().Mark();
	window->Show();
	EXPECT_FALSE(window->IsHidden());
	EXPECT_TRUE(window->IsRunning());
	// The request is handled on the window's thread, so the test must wait for it before reading
	// it. It is the first message dispatched to the window.
	ASSERT_TRUE(window->fDispatched.WaitFor(1));
	YMessage update = window->Update();
	EXPECT_EQ(update.what, Y_UPDATE_REQUESTED);
	YRect frame;
	bool expose = false;
	EXPECT_TRUE(update.FindRect(Y_GUI_FIELD_FRAME, &frame));
	EXPECT_TRUE(update.FindBool(Y_GUI_FIELD_EXPOSE, &expose));
	EXPECT_EQ(frame, YRect(0, 0, 49, 29));
	EXPECT_TRUE(expose);
	ASSERT_TRUE(window->Lock());
	window->Show();
	// Show() has been called twice by now, but the engine heard of it once: showing a window that
	// is already visible asks nothing.
	EXPECT_EQ(TheLog().TextsOf({"window1"}, mark), Texts{"window1.Show()"});
	EXPECT_TRUE(recording::EngineWindow(window)->Attributes().shown);
	window->Hide();
	EXPECT_TRUE(window->IsHidden());
	EXPECT_FALSE(recording::EngineWindow(window)->Attributes().shown);
	// Later Show and Hide pairs only toggle; the thread keeps running.
	window->Show();
	EXPECT_TRUE(recording::EngineWindow(window)->Attributes().shown);
	// Given back before waiting, since the window's thread has to work off its queue for
	// WaitForIdle() to succeed.
	window->Unlock();
	EXPECT_TRUE(WaitForIdle(window));
	ASSERT_TRUE(window->Lock());
	window->Quit();
}

// Quitting first hides the window, then cuts the engine's contact, and destroys the engine window
// at the end. Cutting the contact early keeps new events from being sent to a looper that is going
// away.
TEST(Window, QuitFromAnotherThreadHidesDisconnectsAndDeletes)
{
	RecordingApp app;
	std::atomic<int> deleted{0};
	CountedWindow *window = new CountedWindow(YRect(0, 0, 49, 29), 0, &deleted);
	// The window owns the view once it is added and deletes it with itself, so the test never
	// does.
	YView *view = new YView(YRect(0, 0, 9, 9), "view", 0, 0);
	window->AddChild(view);
	window->Show();
	recording::RecordingWindow *engine = recording::EngineWindow(window);
	EXPECT_TRUE(engine->Contact().IsValid());
	size_t mark = TheLog().Mark();
	ASSERT_TRUE(window->Lock());
	window->Quit();
	// Quit returns once the window's thread deleted it.
	EXPECT_EQ(deleted.load(), 1);
	Texts texts = TheLog().TextsOf({"window1"}, mark);
	ASSERT_GE(texts.size(), 3u);
	EXPECT_EQ(texts[0], "window1.Hide()");
	EXPECT_EQ(texts[1], "window1.ContactTo(NULL)");
	// Only the first two calls and the last are fixed; what the window does between them is left
	// open.
	EXPECT_EQ(texts.back(), "window1.~()");
}

// No one calls Quit() here. The close request travels through the contact to the window's thread,
// which takes the window down itself.
TEST(Window, QuitRequestedOnItsOwnThreadQuitsTheWindow)
{
	RecordingApp app;
	std::atomic<int> deleted{0};
	CountedWindow *window = new CountedWindow(YRect(0, 0, 49, 29), Y_QUIT_ON_WINDOW_CLOSE,
		&deleted);
	window->Show();
	// Fetched before the event goes out, because the window may be deleted at any moment after
	// that.
	recording::RecordingWindow *engine = recording::EngineWindow(window);
	size_t mark = TheLog().Mark();
	// The user's close request, as an engine sends it.
	EXPECT_EQ(engine->SendEvent(YMessage(Y_QUIT_REQUESTED)), Y_OK);
	// The counter rises before the base destructor runs, so the engine window's own end may not be
	// logged yet. The checks below therefore stop at the hiding and the disconnecting.
	ASSERT_TRUE(WaitUntil([&] { return deleted.load() == 1; }));
	Texts texts = TheLog().TextsOf({"window1"}, mark);
	ASSERT_GE(texts.size(), 2u);
	EXPECT_EQ(texts[0], "window1.Hide()");
	EXPECT_EQ(texts[1], "window1.ContactTo(NULL)");
	// The window asked the application to quit, once.
	YMessageQueue *queue = app->MessageQueue();
	ASSERT_TRUE(queue->Lock());
	int quits = 0;
	// The application's loop is not run here, so the request stays in the queue and can be
	// counted.
	for (int32 i = 0; i < queue->CountMessages(); i++) {
		if (queue->FindMessage(i)->what == Y_QUIT_REQUESTED)
			quits++;
	}
	queue->Unlock();
	EXPECT_EQ(quits, 1);
}

TEST(Window, EngineEventsReachTheWindowOnlyWhileContacted)
{
	RecordingApp app;
	CountedWindow *window = new CountedWindow(YRect(0, 0, 49, 29), 0, nullptr);
	window->Show();
	// The first update (the request Show posts and the update it asks for) runs first.
	ASSERT_TRUE(WaitForIdle(window));
	int dispatched = (int)window->Codes().size();
	recording::RecordingWindow *engine = recording::EngineWindow(window);
	YMessage moved(Y_WINDOW_MOVED);
	moved.AddBool(Y_GUI_FIELD_FROM_GUI, true);
	moved.AddInt64(Y_GUI_FIELD_WHEN, 1);
	moved.AddPoint(Y_GUI_FIELD_WHERE, YPoint(5, 5));
	EXPECT_EQ(engine->SendEvent(moved), Y_OK);
	// The counter goes on from the messages already seen: after two dispatched ones this waits for
	// the third, which is the move.
	ASSERT_TRUE(window->fDispatched.WaitFor(dispatched + 1));
	EXPECT_EQ(window->Codes().back(), Y_WINDOW_MOVED);
	ASSERT_TRUE(window->Lock());
	// Once quitting has disconnected it, the engine window has nowhere to send.
	engine->ContactTo(NULL);
	EXPECT_EQ(engine->SendEvent(moved), Y_ERROR);
	window->Quit();
}

// The window was never shown, so no thread of its own is running and it is deleted directly. The
// view added last goes first, and each view hears both detach hooks before its destructor runs.
TEST(Window, DeletedWithViewsAttachedItDeletesThemAndItsEngineObjects)
{
	RecordingApp app;
	HookLog log;
	YWindow *window = new YWindow(YRect(0, 0, 49, 29), "w", Y_TITLED_WINDOW, 0);
	window->AddChild(new HookView("a", &log));
	window->AddChild(new HookView("b", &log));
	// Empties the log, so the hooks called while attaching stay out of the list compared below.
	log.Take();
	size_t mark = TheLog().Mark();
	delete window;
	EXPECT_EQ(log.Take(), (std::vector<std::string>{"b.AllDetached", "b.DetachedFromWindow",
		"b.~", "a.AllDetached", "a.DetachedFromWindow", "a.~"}));
	Texts texts = TheLog().Texts(mark);
	EXPECT_NE(std::find(texts.begin(), texts.end(), "window1.~()"), texts.end());
}

namespace {

// Keeps its window busy: while the flag is set, each Draw() invalidates the view and so causes the
// next one.
class AgainView : public YView {
public:
	explicit AgainView(std::atomic<bool> *again)
		: YView(YRect(0, 0, 9, 9), "again", Y_FOLLOW_NONE, Y_WILL_DRAW), fAgain(again) {}
	void Draw(YRect) override
	{
		if (*fAgain)
			Invalidate();
	}

private:
	// Owned by the test. It is atomic because the test's thread clears it while the window's
	// thread reads it in Draw().
	std::atomic<bool> *fAgain;
};

}	// namespace

TEST(Window, WaitForIdleSeesAPendingUpdate)
{
	RecordingApp app;
	YWindow *window = new YWindow(YRect(0, 0, 49, 29), "w", Y_TITLED_WINDOW, 0);
	window->Show();
	for (int i = 0; i < 50; i++)
		window->PostMessage('tick');
	EXPECT_TRUE(WaitForIdle(window));
	ASSERT_TRUE(window->Lock());
	EXPECT_TRUE(window->MessageQueue()->IsEmpty());
	// A view that asks to be drawn again from every Draw keeps an update pending.
	std::atomic<bool> again(true);
	// The window deletes this view when it quits, and that happens before the flag goes out of
	// scope.
	window->AddChild(new AgainView(&again));
	window->Unlock();
	// Updates keep following each other, so the wait runs into its 50 ms limit and reports
	// failure.
	EXPECT_FALSE(WaitForIdle(window, std::chrono::milliseconds(50)));
	// The next Draw() sees the cleared flag and asks for nothing more, so the window settles.
	again = false;
	EXPECT_TRUE(WaitForIdle(window));
	ASSERT_TRUE(window->Lock());
	window->Quit();
}

TEST(Window, ForeignThreadsHaveThreadIds)
{
	int64 main = yol_get_current_thread_id();
	int64 other = 0;
	// A std::thread is not created by the library and must still get an id. The join makes the
	// result visible here without a lock.
	std::thread([&] { other = yol_get_current_thread_id(); }).join();
	EXPECT_NE(main, 0);
	EXPECT_NE(other, 0);
	EXPECT_NE(main, other);
}

// Each thread opens, shows and quits its windows on its own, so windows of four threads are
// created and destroyed at the same time.
TEST(Window, AHundredWindowsOpenAndCloseFromSeveralThreads)
{
	RecordingApp app;
	std::atomic<int> deleted{0};
	constexpr int kThreads = 4, kEach = 25;
	std::vector<std::thread> threads;
	for (int t = 0; t < kThreads; t++) {
		threads.emplace_back([&] {
			for (int i = 0; i < kEach; i++) {
				CountedWindow *window = new CountedWindow(YRect(0, 0, 19, 19), 0, &deleted);
				YView *top = new YView(YRect(0, 0, 9, 9), "top", 0, Y_PULSE_NEEDED);
				window->AddChild(top);
				top->AddChild(new YView(YRect(0, 0, 4, 4), "child", 0, 0));
				window->Show();
				window->PostMessage('tick');
				if (!window->Lock())
					continue;
				// Returns only after the window has been deleted, so once the threads are joined
				// the counter is complete: 4 * 25 = 100.
				window->Quit();
			}
		});
	}
	for (std::thread &thread : threads)
		thread.join();
	EXPECT_EQ(deleted.load(), kThreads * kEach);
	int destroyed = 0;
	for (const std::string &text : TheLog().Texts()) {
		// The number in a window's name depends on how the threads interleave, so only the start
		// and the end are matched, as in "window37.~()".
		if (text.compare(0, 6, "window") == 0 && text.size() > 4
			&& text.compare(text.size() - 4, 4, ".~()") == 0)
			destroyed++;
	}
	EXPECT_EQ(destroyed, kThreads * kEach);
}

TEST(WindowDeathTest, ConstructionNeedsAnEngineThatMakesItsObjects)
{
	// In this style the child process starts the test program afresh instead of continuing from a
	// fork, which is the dependable way once threads are involved.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	// The block runs in a child process, so the changed HOME does not reach the other tests. With
	// it the application comes up without a graphics engine.
	EXPECT_DEATH({
		setenv("HOME", "/nonexistent", 1);
		YApplication app(kSignature, false);
		YWindow window(YRect(0, 0, 9, 9), "w", Y_TITLED_WINDOW, 0);
	}, "YWindow --- Window must created within a application which has graphics-engine!");
	// One engine object fails per row, in the order in which the constructor makes them, and each
	// has its own message.
	const struct {
		const char *call, *message;
	} cases[] = {
		{"engine.CreateWindow", "YWindow --- Unable to create window!"},
		{"engine.CreatePixmap", "YWindow --- Unable to create pixmap!"},
		{"engine.CreateContext", "YWindow --- Unable to create graphics context!"},
	};
	for (const auto &c : cases) {
		EXPECT_DEATH({
			RecordingApp app;
			TheLog().Fail(c.call);
			YWindow window(YRect(0, 0, 9, 9), "w", Y_TITLED_WINDOW, 0);
		}, c.message);
	}
}

// It is not enough that the window is locked: in the second block a thread that has already ended
// took the lock, and Quit() still aborts. The expected text is a regular expression, hence the
// escaped parentheses.
TEST(WindowDeathTest, QuitNeedsTheLockHeldByTheCallingThread)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_DEATH({
		RecordingApp app;
		YWindow *window = new YWindow(YRect(0, 0, 9, 9), "w", Y_TITLED_WINDOW, 0);
		window->Quit();
	}, "Quit --- Window must LOCKED before \"Quit\\(\\)\" call!");
	// Another thread's lock is not the caller's.
	EXPECT_DEATH({
		RecordingApp app;
		YWindow *window = new YWindow(YRect(0, 0, 9, 9), "w", Y_TITLED_WINDOW, 0);
		std::thread([&] { window->Lock(); }).join();
		window->Quit();
	}, "Quit --- Window must LOCKED before \"Quit\\(\\)\" call!");
}

}	// namespace
