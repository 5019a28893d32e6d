// Message runners, sent by the application thread, and the application's loop.

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <thread>

#include <yolxx/app/Application.h>
#include <yolxx/app/Looper.h>
#include <yolxx/app/Message.h>
#include <yolxx/app/MessageRunner.h>
#include <yolxx/kernel/Time.h>

#include "MessagingTestUtil.h"

using namespace messaging_test;
using testing::ElementsAre;

namespace {

constexpr uint32 kTick = Code("tick");

// Pulse only counts, so the test thread can wait for pulses that arrive on the application's
// thread.
class PulsingApplication : public YApplication {
public:
	PulsingApplication() : YApplication("application/x-vnd.yolxx-test", false) {}
	void Pulse() override { fPulses.Add(); }
	Counter fPulses;
};

// An application running on a thread of its own, and a target looper. Between runner rounds the
// application waits at least 50000 microseconds unless a message wakes it, so the short intervals
// here send about that often: the tests count sends and wait for them, never time them.
struct WithApplication : testing::Test {
	void SetUp() override
	{
		Counter ready;
		// The application is constructed, run and deleted on this one thread. The signal comes
		// after the pointer is stored and before Run, which returns only once the application
		// quits.
		appThread = std::thread([&] {
			app = new PulsingApplication;
			ready.Add();
			app->Run();
			delete app;
		});
		ASSERT_TRUE(ready.WaitFor(1));
		target = new RecordingLooper("target");
		ASSERT_NE(target->Run(), nullptr);
		messenger = YMessenger(target, nullptr, nullptr);
	}
	void TearDown() override
	{
		messenger = YMessenger();
		yol_app_messenger.SendMessage(Y_QUIT_REQUESTED);	// quits the target too
		// Joining waits for Run to return and for the delete after it, so the check of yol_app
		// below cannot race with the destructor.
		appThread.join();
		EXPECT_EQ(yol_app, nullptr);
	}
	// The pending interval, read under the handler-operator locker.
	static int64 Pending()
	{
		yol_operator_lock lock;
		return YApplication::sRunnerMinimumInterval;
	}
	// Waits, within the deadline, until the runner has no sends left.
	static bool RunsOut(YMessageRunner &runner)
	{
		return WaitUntil([&] {
			// Starts at -1 so that a GetInfo that fills nothing keeps the poll going instead of
			// looking like a finished runner. A runner made with count 0 reports 0 from the start,
			// so waiting on one proves nothing.
			int32 count = -1;
			runner.GetInfo(nullptr, &count);
			return count == 0;
		});
	}

	std::thread appThread;
	PulsingApplication *app = nullptr;
	RecordingLooper *target = nullptr;
	YMessenger messenger;
};

TEST_F(WithApplication, ARunnerOfCountThreeSendsThreeMessagesThenStops)
{
	YMessage tick(kTick);
	YMessageRunner runner(messenger, &tick, 5000, 3);
	ASSERT_TRUE(runner.IsValid());
	ASSERT_TRUE(target->fReceived.WaitFor(3));
	ASSERT_TRUE(RunsOut(runner));
	// Another runner running out proves the application went round more than once since.
	YMessageRunner other(YMessenger(app, nullptr, nullptr), &tick, 1000, 4);
	// The other runner targets the application, so its four ticks leave the target's count alone.
	ASSERT_TRUE(RunsOut(other));
	// WaitFor shows that at least three messages came; only this equality, checked after the extra
	// rounds, would catch a fourth.
	EXPECT_EQ(target->fReceived.Value(), 3);
	int64 interval = 0;
	int32 count = -1;
	EXPECT_EQ(runner.GetInfo(&interval, &count), Y_OK);
	// GetInfo gives back the interval as requested, 5000, although the loop's 50000 microsecond
	// wait spaces the sends further apart.
	EXPECT_EQ(interval, 5000);
	EXPECT_EQ(count, 0);
}

TEST_F(WithApplication, ARunnerWithoutIntervalNeverSendsUntilItGetsOne)
{
	YMessage tick(kTick);
	YMessageRunner runner(messenger, &tick, 0, 2);
	YMessageRunner other(YMessenger(app, nullptr, nullptr), &tick, 1000, 3);
	ASSERT_TRUE(RunsOut(other));
	EXPECT_EQ(target->fReceived.Value(), 0);
	// The idle rounds used up none of the count: both sends are still due once the interval is
	// positive.
	ASSERT_EQ(runner.SetInterval(2000), Y_OK);
	ASSERT_TRUE(target->fReceived.WaitFor(2));
	ASSERT_TRUE(RunsOut(runner));
}

TEST_F(WithApplication, PendingIsZeroOnceEveryRunnerStopped)
{
	YMessage tick(kTick);
	{
		YMessageRunner runner(messenger, &tick, 1000, 2);
		ASSERT_TRUE(RunsOut(runner));
	}
	// Polled rather than read once, because the application's thread may settle the value only on
	// a later round.
	EXPECT_TRUE(WaitUntil([] { return Pending() == 0; }));
}

TEST_F(WithApplication, GetInfoFillsWhatItIsGiven)
{
	YMessage tick(kTick);
	tick.AddInt32("n", 9);
	YMessenger replyTo(app, nullptr, nullptr);
	YMessageRunner runner(messenger, &tick, 1000000, 0, replyTo);
	int64 interval = 0;
	EXPECT_EQ(runner.GetInfo(nullptr, nullptr, &interval, nullptr, nullptr), Y_OK);
	EXPECT_EQ(interval, 1000000);
	// With nothing to fill, the call is an error; a single non-null argument is enough for Y_OK.
	EXPECT_EQ(runner.GetInfo(nullptr, nullptr, nullptr, nullptr, nullptr), Y_ERROR);
	YMessenger gotTarget, gotReply;
	// Filled with another code and a field beforehand, to show that GetInfo replaces the whole
	// message and does not merge into it.
	YMessage gotMessage(Code("junk"));
	gotMessage.AddBool("old", true);
	int32 count = -1;
	EXPECT_EQ(runner.GetInfo(&gotTarget, &gotMessage, nullptr, &count, &gotReply), Y_OK);
	EXPECT_EQ(gotTarget, messenger);
	EXPECT_EQ(gotReply, replyTo);
	EXPECT_EQ(gotMessage.what, kTick);
	EXPECT_FALSE(gotMessage.HasBool("old", 0));
	EXPECT_EQ(count, 0);
	EXPECT_EQ(runner.SetTarget(YMessenger()), Y_OK);
	EXPECT_EQ(runner.GetInfo(&gotTarget, nullptr, nullptr, nullptr, nullptr), Y_OK);
	EXPECT_FALSE(gotTarget.IsValid());
}

TEST_F(WithApplication, DeletingARunnerFromItsOwnMessageIsSafe)
{
	YMessage tick(kTick);
	std::atomic<YMessageRunner *> victim{nullptr};
	// The exchange hands the pointer to one tick only; later ticks delete null, which does
	// nothing. A tick handled before the assignment below also finds null and leaves the delete to
	// a later one.
	target->fAction = [&](RecordingLooper *, YMessage *) {
		delete victim.exchange(nullptr);
	};
	victim = new YMessageRunner(messenger, &tick, 1000, -1);
	ASSERT_TRUE(target->fReceived.WaitFor(1));
	YMessageRunner other(YMessenger(app, nullptr, nullptr), &tick, 1000, 3);
	ASSERT_TRUE(RunsOut(other));
	EXPECT_EQ(victim.load(), nullptr);
}

TEST_F(WithApplication, PulsesStartWithAPositiveRateAndStopWithZero)
{
	EXPECT_EQ(app->PulseRate(), 500000);
	EXPECT_EQ(app->fPulses.Value(), 0);
	app->SetPulseRate(2000);
	EXPECT_EQ(app->PulseRate(), 2000);
	ASSERT_TRUE(app->fPulses.WaitFor(3));
	app->SetPulseRate(0);
	EXPECT_EQ(app->PulseRate(), 0);
}

TEST_F(WithApplication, QuitRequestedAsksTheLoopersInTurn)
{
	target->fAgreeToQuit = false;
	YMessage reply;
	// Y_OK says only that the request was delivered, not that anyone agreed to quit.
	ASSERT_EQ(yol_app_messenger.SendMessage(Y_QUIT_REQUESTED), Y_OK);
	// The target refused: the application runs on and still answers.
	YMessageRunner runner(YMessenger(app, nullptr, nullptr), nullptr, 1000, 1);
	YMessage tick(kTick);
	runner.SetMessage(&tick);
	// The application's thread does the sending, so a runner that runs out shows its loop still
	// turning after the refusal.
	ASSERT_TRUE(RunsOut(runner));
	EXPECT_NE(yol_app, nullptr);
	// TearDown sends the quit request again; if the target still refused, the application would
	// run on and the join would not return.
	target->fAgreeToQuit = true;
}

TEST(Application, ASecondApplicationEndsTheProcess)
{
	// The threadsafe style runs the test binary afresh for the child instead of only forking. Both
	// applications exist in that child, so yol_app stays null here for later tests.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_DEATH({
		new YApplication("application/x-first", false);
		new YApplication("application/x-second", false);
	}, "Init --- Another application running!");
}

TEST(Application, WithoutApplicationRunnersRegisterButDoNotSend)
{
	ASSERT_EQ(yol_app, nullptr);
	RecordingLooper *looper = new RecordingLooper("lonely");
	YMessage tick(kTick);
	YMessageRunner runner(YMessenger(looper, nullptr, nullptr), &tick, 1000, 1);
	EXPECT_TRUE(runner.IsValid());
	// The looper was never run, so it is locked and quit directly, while the runner that targets
	// it still exists.
	looper->Lock();
	looper->Quit();
	YMessageRunner noMessage(YMessenger(), nullptr, 1000, 1);
	EXPECT_TRUE(noMessage.IsValid());
}

}	// namespace
