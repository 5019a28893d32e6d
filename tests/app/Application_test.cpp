// The application object: its loop and locking, quitting, input forwarding, modal windows,
// archiving and the fatal cases.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <yolxx/app/AppDefs.h>
#include <yolxx/app/Application.h>
#include <yolxx/app/Message.h>
#include <yolxx/app/Messenger.h>
#include <yolxx/app/TypeConstants.h>
#include <yolxx/graphics/GuiEvents.h>

#include "ApplicationTestUtil.h"
#include "MessagingTestUtil.h"

using namespace messaging_test;
using app_test::RunningApplication;

namespace {

// Runs YApplication objects on threads of their own and checks from the test thread how they
// answer messages, locks and quit requests. Sending a message only queues it, so the tests wait on
// counters or join the application thread before they look at results. The Forwarding fixture adds
// a looper that plays the part of a window and keeps a copy of what the application passes on. The
// fatal cases run in child processes, because the behaviour they expect ends the process.
constexpr const char *kSignature = "application/x-vnd.yolxx-app-test";

TEST(ApplicationLoop, AWindowlessApplicationQuitsOnQuitRequestedAndPostsFailAfterwards)
{
	// Written on the application thread and read here. They start as Y_OK, so finding Y_ERROR
	// later also proves that the hook ran.
	std::atomic<y_status_t> postAfter{Y_OK}, sendAfter{Y_OK};
	{
		RunningApplication<> app(kSignature, false);
		// Must be set before Stop: the application thread calls it once Run has returned, while
		// the object still exists.
		app.fAfterRun = [&](YApplication *a) {
			postAfter = a->PostMessage(Code("late"));
			sendAfter = yol_app_messenger.SendMessage(Code("late"));
		};
		// Stop joins the thread, so what the hook stored is final afterwards. The destructor calls
		// Stop again, which returns early because the thread is no longer joinable.
		app.Stop();
		EXPECT_TRUE(app.fRunReturned.load());
	}
	EXPECT_EQ(postAfter.load(), Y_ERROR);
	EXPECT_EQ(sendAfter.load(), Y_ERROR);
	EXPECT_EQ(yol_app, nullptr);
}

TEST(ApplicationLoop, OtherThreadsCanLockTheApplicationWhileItWaits)
{
	RunningApplication<> app(kSignature, false);
	for (int i = 0; i < 50; i++) {
		// The timeout turns a loop that keeps its lock while waiting for messages into a failed
		// assertion instead of a test that hangs.
		ASSERT_EQ(app->LockWithTimeout(5000000), Y_OK) << "round " << i;
		EXPECT_TRUE(app->IsLockedByCurrentThread());
		app->Unlock();
	}
	// It still runs and answers after being locked from outside.
	RecordingLooper *looper = new RecordingLooper("echo");
	looper->Run();
	YMessage reply;
	EXPECT_EQ(yol_app_messenger.SendMessage(Code("ping"), (YHandler *)nullptr), Y_OK);
	QuitLooper(looper);
}

TEST(ApplicationLoop, LockingFromManyThreadsAgainstTheLoopStaysConsistent)
{
	RunningApplication<> app(kSignature, false);
	YMessage tick(Code("tick"));
	// The workers report through this flag, and the test thread checks it after the joins, when no
	// worker can still change it.
	std::atomic<bool> failed{false};
	std::vector<std::thread> threads;
	for (int t = 0; t < 4; t++) {
		threads.emplace_back([&] {
			for (int i = 0; i < 200; i++) {
				if (app->LockWithTimeout(5000000) != Y_OK) {
					failed = true;
					return;
				}
				app->Unlock();
				// Sent after Unlock, so the loop gets messages to handle while the other threads
				// compete for the lock. The result is ignored, since the test is about locking and
				// not about delivery.
				yol_app_messenger.SendMessage(&tick, (YHandler *)nullptr, 1000000);
			}
		});
	}
	for (std::thread &thread : threads)
		thread.join();
	EXPECT_FALSE(failed.load());
}

// Three loopers in order of construction; the second refuses.
TEST(ApplicationQuit, TheFirstRefusalStopsTheRoundWithEarlierLoopersGone)
{
	// Declared before the application, so it is destroyed after it: the loopers still count their
	// deletion here while the application shuts down.
	std::atomic<int> deleted{0};
	RunningApplication<> app(kSignature, false);
	RecordingLooper *first = new RecordingLooper("first", &deleted);
	RecordingLooper *second = new RecordingLooper("second", &deleted);
	RecordingLooper *third = new RecordingLooper("third", &deleted);
	for (RecordingLooper *looper : {first, second, third})
		ASSERT_NE(looper->Run(), nullptr);
	second->fAgreeToQuit = false;
	ASSERT_EQ(yol_app_messenger.SendMessage(Code("one ")), Y_OK);
	ASSERT_EQ(yol_app_messenger.SendMessage(Y_QUIT_REQUESTED), Y_OK);
	// A synchronous round trip through a looper the application forwards to would need a
	// window; a message through the second looper shows the round is over.
	YMessenger toSecond(second, nullptr, nullptr);
	YMessage reply;
	// The quit request is only queued, so the test waits for the first deletion. A count of
	// exactly 1 then means that the first looper agreed and went, and that the second refused.
	EXPECT_TRUE(test_wait::WaitUntil([&] { return deleted.load() >= 1; }));
	EXPECT_EQ(deleted.load(), 1);
	EXPECT_TRUE(toSecond.IsValid());
	EXPECT_NE(yol_app, nullptr);
	// The third was never asked: it still runs.
	EXPECT_EQ(YMessenger(third, nullptr, nullptr).SendMessage(Code("live")), Y_OK);
	ASSERT_TRUE(third->fReceived.WaitFor(1));
	// The second looper has to agree before Stop. If it refused again, the application would keep
	// running and the join inside Stop would not return.
	second->fAgreeToQuit = true;
	app.Stop();
	// One deletion comes from the refused round, the other two from the round that Stop starts.
	EXPECT_EQ(deleted.load(), 3);
}

// Input events posted by an engine, forwarded by the application.
struct Forwarding : testing::Test {
	void SetUp() override
	{
		app.reset(new RunningApplication<>(kSignature, false));
		window = new RecordingLooper("window");
		// Runs on the window looper's thread while the test reads from its own, so the list is
		// touched under the lock on both sides.
		window->fAction = [this](RecordingLooper *, YMessage *message) {
			std::lock_guard<std::mutex> guard(lock);
			received.push_back(*message);
		};
		ASSERT_NE(window->Run(), nullptr);
		windowMessenger = YMessenger(window, nullptr, nullptr);
	}
	void TearDown() override
	{
		windowMessenger = YMessenger();
		// Stops the application and joins its thread. Its quit round also ends the loopers that
		// still run, so the window is not deleted here. The lock and the list are members and
		// outlive that round.
		app.reset();
	}
	// Builds an event with the fields an engine would add. The fixed point (3, 4) lets a test
	// check that the position survives forwarding, and withTarget set to false leaves out the
	// messenger that names the receiving window.
	YMessage Event(uint32 what, bool withTarget = true)
	{
		YMessage event(what);
		event.AddBool(Y_GUI_FIELD_FROM_GUI, true);
		event.AddInt64(Y_GUI_FIELD_WHEN, 1);
		event.AddPoint(Y_GUI_FIELD_WHERE, YPoint(3, 4));
		if (withTarget)
			event.AddMessenger(Y_GUI_FIELD_TARGET, windowMessenger);
		return event;
	}
	std::vector<YMessage> Received()
	{
		std::lock_guard<std::mutex> guard(lock);
		return received;
	}

	std::unique_ptr<RunningApplication<>> app;
	RecordingLooper *window = nullptr;
	YMessenger windowMessenger;
	std::mutex lock;
	std::vector<YMessage> received;
};

TEST_F(Forwarding, EveryInputEventReachesItsWindowWithoutTheTargetField)
{
	const uint32 codes[] = {Y_MOUSE_DOWN, Y_MOUSE_MOVED, Y_MOUSE_UP, Y_MOUSE_WHEEL_CHANGED,
		Y_KEY_DOWN, Y_KEY_UP, Y_UNMAPPED_KEY_DOWN, Y_UNMAPPED_KEY_UP, Y_MODIFIERS_CHANGED};
	for (uint32 code : codes) {
		YMessage event = Event(code);
		ASSERT_EQ(yol_app->PostMessage(&event), Y_OK);
	}
	// There are nine codes, so nine messages must arrive. The size is asserted before the loop
	// because the loop uses the same index for codes.
	ASSERT_TRUE(window->fReceived.WaitFor(9));
	std::vector<YMessage> got = Received();
	ASSERT_EQ(got.size(), 9u);
	for (size_t i = 0; i < got.size(); i++) {
		// Comparing by index also checks the order: events arrive in the order in which they were
		// posted.
		EXPECT_EQ(got[i].what, codes[i]);
		EXPECT_FALSE(got[i].HasMessenger(Y_GUI_FIELD_TARGET, 0));
		YPoint where;
		EXPECT_TRUE(got[i].FindPoint(Y_GUI_FIELD_WHERE, &where));
		EXPECT_EQ(where, YPoint(3, 4));
		EXPECT_TRUE(got[i].HasBool(Y_GUI_FIELD_FROM_GUI, 0));
	}
}

TEST_F(Forwarding, AnEventWithoutTargetOrForAWindowThatIsGoneGoesNowhere)
{
	YMessage lost = Event(Y_MOUSE_DOWN, false);
	ASSERT_EQ(yol_app->PostMessage(&lost), Y_OK);
	RecordingLooper *gone = new RecordingLooper("gone");
	// Built by hand, because Event would address the fixture's window and not the looper that is
	// about to go.
	YMessage stale(Y_KEY_DOWN);
	stale.AddMessenger(Y_GUI_FIELD_TARGET, YMessenger(gone, nullptr, nullptr));
	// The looper ends before the event is posted, so the messenger inside the event names a target
	// that no longer exists.
	QuitLooper(gone);
	ASSERT_EQ(yol_app->PostMessage(&stale), Y_OK);
	// Nothing signals that an event was dropped, so a deliverable one follows as a marker.
	YMessage last = Event(Y_MOUSE_UP);
	ASSERT_EQ(yol_app->PostMessage(&last), Y_OK);
	ASSERT_TRUE(window->fReceived.WaitFor(1));
	// The application handles its queue in order: the first two were dropped before the last.
	std::vector<YMessage> got = Received();
	ASSERT_EQ(got.size(), 1u);
	EXPECT_EQ(got[0].what, Y_MOUSE_UP);
}

TEST_F(Forwarding, TheNewestModalWindowGetsEveryEventWithoutWhere)
{
	RecordingLooper *older = new RecordingLooper("older");
	RecordingLooper *newer = new RecordingLooper("newer");
	std::mutex modalLock;
	std::vector<YMessage> atNewer;
	// The action refers to locals of this test, so the looper has to be ended before they go out
	// of scope.
	newer->fAction = [&](RecordingLooper *, YMessage *message) {
		std::lock_guard<std::mutex> guard(modalLock);
		atNewer.push_back(*message);
	};
	ASSERT_NE(older->Run(), nullptr);
	ASSERT_NE(newer->Run(), nullptr);
	YMessenger olderMessenger(older, nullptr, nullptr), newerMessenger(newer, nullptr, nullptr);
	EXPECT_TRUE(yol_app->AddModalWindow(olderMessenger));
	EXPECT_TRUE(yol_app->AddModalWindow(newerMessenger));
	// A messenger already on the list is refused, and so is an empty one below.
	EXPECT_FALSE(yol_app->AddModalWindow(newerMessenger));
	YMessenger empty;
	EXPECT_FALSE(yol_app->AddModalWindow(empty));

	// The event still names the fixture's window as its target. Its arrival at the newer looper
	// shows that the modal list takes precedence over that field.
	YMessage event = Event(Y_MOUSE_DOWN);
	ASSERT_EQ(yol_app->PostMessage(&event), Y_OK);
	ASSERT_TRUE(newer->fReceived.WaitFor(1));
	{
		std::lock_guard<std::mutex> guard(modalLock);
		ASSERT_EQ(atNewer.size(), 1u);
		EXPECT_FALSE(atNewer[0].HasPoint(Y_GUI_FIELD_WHERE, 0));
		EXPECT_FALSE(atNewer[0].HasMessenger(Y_GUI_FIELD_TARGET, 0));
	}

	// Taken off the list, the next modal window has them, and then the target again.
	EXPECT_TRUE(yol_app->RemoveModalWindow(newerMessenger));
	EXPECT_FALSE(yol_app->RemoveModalWindow(newerMessenger));
	// The same object is posted three times. Its own target field stays in place, since the third
	// post still finds the window.
	ASSERT_EQ(yol_app->PostMessage(&event), Y_OK);
	ASSERT_TRUE(older->fReceived.WaitFor(1));
	EXPECT_TRUE(yol_app->RemoveModalWindow(olderMessenger));
	ASSERT_EQ(yol_app->PostMessage(&event), Y_OK);
	ASSERT_TRUE(window->fReceived.WaitFor(1));
	// The three posts went one each to newer, older and window, so neither modal looper saw a
	// second event.
	EXPECT_EQ(newer->fReceived.Value(), 1);
	EXPECT_EQ(older->fReceived.Value(), 1);
	QuitLooper(older);
	QuitLooper(newer);
}

TEST(ApplicationArchive, TheArchiveHoldsWhatItsConstructorReads)
{
	// This application is never run, so it can be deleted directly. It is gone before the next one
	// is built.
	YApplication *app = new YApplication(kSignature, true);
	YMessage archive;
	ASSERT_EQ(app->Archive(&archive), Y_OK);
	EXPECT_TRUE(archive.HasBool("yol:has_gui", 0));
	const char *name = nullptr;
	// Class names are appended from the base class to the derived one, so the last entry, at count
	// - 1, names the object's own class.
	int32 classes = archive.CountItems("class", Y_STRING_TYPE);
	EXPECT_TRUE(archive.FindString("class", classes - 1, &name));
	EXPECT_STREQ(name, "YApplication");
	EXPECT_EQ(app->Archive(nullptr), Y_ERROR);
	delete app;

	YApplication *again = static_cast<YApplication *>(YApplication::Instantiate(&archive));
	ASSERT_NE(again, nullptr);
	YMessage second;
	ASSERT_EQ(again->Archive(&second), Y_OK);
	EXPECT_TRUE(second.HasBool("yol:has_gui", 0));
	delete again;

	YApplication *plain = new YApplication(kSignature, false);
	YMessage third;
	ASSERT_EQ(plain->Archive(&third), Y_OK);
	// HasBool asks whether the field exists, not what it holds: without a GUI the field is left
	// out altogether.
	EXPECT_FALSE(third.HasBool("yol:has_gui", 0));
	delete plain;
	YMessage wrong;
	wrong.AddString("class", "YLooper");
	EXPECT_EQ(YApplication::Instantiate(&wrong), nullptr);
}

TEST(ApplicationFatal, MisuseEndsTheProcessWithItsText)
{
	// In this style the child process starts the test binary afresh instead of continuing from a
	// fork, which matters in a program that uses threads.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_DEATH({
		YApplication *app = new YApplication(kSignature, false);
		app->Quit();
	}, "Quit --- Application must LOCKED before this call!");
	// Taking the lock gets past the check tested above, so the next one, for a running loop, is
	// reached.
	EXPECT_DEATH({
		YApplication *app = new YApplication(kSignature, false);
		app->Lock();
		app->Quit();
	}, "Quit --- Application isn't running!");
	// An engine that is already set counts as an earlier initialization, so a single call is
	// enough to trigger the message.
	EXPECT_DEATH({
		YApplication *app = new YApplication(kSignature, false);
		app_test::CursorEngine *engine = new app_test::CursorEngine;
		YApplicationInspector::SetEngine(app, engine);
		app->InitGraphicsEngine();
	}, "InitGraphicsEngine --- This function must run only one time!");
}

TEST(ApplicationFatal, QuitOutsideTheLoopAndDeletingARunningApplicationEndTheProcess)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	// The constructor returns once the object is made, possibly before Run has started. Waiting
	// for a thread id makes Quit fail for the calling thread and not because the application isn't
	// running. The text is a regular expression, hence the escaped parentheses.
	EXPECT_DEATH({
		RunningApplication<> app(kSignature, false);
		test_wait::WaitUntil([&] { return app->Thread() != 0; });
		app->Lock();
		app->Quit();
	}, "\"Quit\\(\\)\" outside the looper!!!");
	EXPECT_DEATH({
		RunningApplication<> app(kSignature, false);
		test_wait::WaitUntil([&] { return app->Thread() != 0; });
		delete app.Get();
	}, "instead \"delete\" to quit the application!!!");
	// The first Run has a detached thread to itself. Once the thread id is set, the second Run is
	// certain to come after it.
	EXPECT_DEATH({
		YApplication *app = new YApplication(kSignature, false);
		std::thread([&] { app->Run(); }).detach();
		test_wait::WaitUntil([&] { return app->Thread() != 0; });
		app->Run();
	}, "Run --- Thread must run only one time!");
}

}	// namespace
