// The kernel locker and the simple locker.

#include <gtest/gtest.h>

#include <yolxx/kernel/KernelLocker.h>
#include <yolxx/kernel/SimpleLocker.h>
#include <yolxx/kernel/Time.h>

#include <atomic>
#include <thread>
#include <vector>

#include "common/Wait.h"

namespace {

// Runs a body in another thread while this one holds the locker twice.
template <class F>
void while_held_elsewhere(yol_locker *locker, F body)
{
	// The flag held lets the body start, and done lets the holder release, so the body runs
	// entirely while the locker is at depth 2.
	std::atomic<bool> held{false}, done{false};
	std::thread holder([&] {
		// A failed assertion here leaves only the thread's lambda. Then held stays false and the
		// wait below reports the failure without running the body.
		ASSERT_EQ(yol_lock_locker(locker), Y_OK);
		ASSERT_EQ(yol_lock_locker(locker), Y_OK);
		held = true;
		EXPECT_TRUE(test_wait::WaitUntil([&] { return done.load(); }));
		EXPECT_EQ(yol_unlock_locker(locker), Y_OK);
		EXPECT_EQ(yol_unlock_locker(locker), Y_OK);
	});
	if (test_wait::WaitUntil([&] { return held.load(); }))
		body();
	else
		ADD_FAILURE() << "the holder never took the locker";
	// Set whether or not the body ran, so that the holder stops waiting and can be joined.
	done = true;
	holder.join();
}

}  // namespace

TEST(KernelLocker, CountsTheHoldersLevels)
{
	yol_locker *locker = yol_create_locker();
	ASSERT_NE(locker, nullptr);
	EXPECT_EQ(yol_count_locker_locks(locker), 0);
	// Depths after the lock, the nested lock and the two unlocks.
	int64 expected[] = {1, 2, 1, 0};
	EXPECT_EQ(yol_lock_locker(locker), Y_OK);
	EXPECT_EQ(yol_count_locker_locks(locker), expected[0]);
	// A timeout of 0 is enough, since the holder never waits for its own locker.
	EXPECT_EQ(yol_lock_locker_etc(locker, Y_RELATIVE_TIMEOUT, 0), Y_OK);
	EXPECT_EQ(yol_count_locker_locks(locker), expected[1]);
	EXPECT_EQ(yol_unlock_locker(locker), Y_OK);
	EXPECT_EQ(yol_count_locker_locks(locker), expected[2]);
	EXPECT_EQ(yol_unlock_locker(locker), Y_OK);
	EXPECT_EQ(yol_count_locker_locks(locker), expected[3]);
	// One unlock too many must fail and also print a warning, so the output is captured and
	// searched for the text, whatever surrounds it.
	testing::internal::CaptureStdout();
	EXPECT_EQ(yol_unlock_locker(locker), Y_ERROR);
	std::string out = testing::internal::GetCapturedStdout();
	EXPECT_NE(out.find("[KERNEL]: yol_unlock_locker -- Can't unlock when didn't hold it in current "
		"thread!"), std::string::npos) << out;
	EXPECT_EQ(yol_delete_locker(locker), Y_OK);
}

TEST(KernelLocker, RefusesNullAndNegativeTimeOuts)
{
	EXPECT_EQ(yol_lock_locker(NULL), Y_BAD_VALUE);
	EXPECT_EQ(yol_unlock_locker(NULL), Y_BAD_VALUE);
	// Null counts as 0, the same answer as for a free locker.
	EXPECT_EQ(yol_count_locker_locks(NULL), 0);
	EXPECT_EQ(yol_close_locker(NULL), Y_BAD_VALUE);
	EXPECT_EQ(yol_clone_locker(NULL), nullptr);
	EXPECT_EQ(yol_delete_locker(NULL), Y_BAD_VALUE);
	yol_locker *locker = yol_create_locker();
	// The locker is free, so only the negative timeout can be the reason for the refusal, and the
	// depth stays 0.
	EXPECT_EQ(yol_lock_locker_etc(locker, Y_RELATIVE_TIMEOUT, -1), Y_BAD_VALUE);
	EXPECT_EQ(yol_count_locker_locks(locker), 0);
	EXPECT_EQ(yol_delete_locker(locker), Y_OK);
}

TEST(KernelLocker, OthersSeeTheDepthNegatedAndTimeOut)
{
	yol_locker *locker = yol_create_locker();
	while_held_elsewhere(locker, [&] {
		// The holder would read 2 here; the minus sign tells the caller that another thread holds
		// the locker.
		EXPECT_EQ(yol_count_locker_locks(locker), -2);
		y_bigtime_t start = y_system_time();
		// With a timeout of 0 either code is accepted, but the call must return within half a
		// second.
		y_status_t r = yol_lock_locker_etc(locker, Y_RELATIVE_TIMEOUT, 0);
		EXPECT_TRUE(r == Y_TIMED_OUT || r == Y_WOULD_BLOCK) << r;
		EXPECT_LT(y_system_time() - start, 500000);
		EXPECT_EQ(yol_lock_locker_etc(locker, Y_RELATIVE_TIMEOUT, 2000), Y_TIMED_OUT);
		// The absolute deadline is taken from the real-time clock, not from y_system_time(), which
		// only measures the elapsed time above.
		EXPECT_EQ(yol_lock_locker_etc(locker, Y_ABSOLUTE_TIMEOUT,
			y_real_time_clock_usecs() + 2000), Y_TIMED_OUT);
		// Captured only to keep the expected warning out of the test log. The refused unlock must
		// not take a level from the holder, whose own two unlocks still have to succeed.
		testing::internal::CaptureStdout();
		EXPECT_EQ(yol_unlock_locker(locker), Y_ERROR);
		testing::internal::GetCapturedStdout();
	});
	EXPECT_EQ(yol_lock_locker_etc(locker, Y_RELATIVE_TIMEOUT, 0), Y_OK);
	EXPECT_EQ(yol_unlock_locker(locker), Y_OK);
	EXPECT_EQ(yol_delete_locker(locker), Y_OK);
}

TEST(KernelLocker, ClosingFailsEveryWaiterAndLaterLocks)
{
	yol_locker *locker = yol_create_locker();
	// Held by this thread until after the close, so no waiter can get the locker.
	ASSERT_EQ(yol_lock_locker(locker), Y_OK);
	std::atomic<int> failed{0}, started{0};
	std::vector<std::thread> waiters;
	for (int i = 0; i < 3; i++)
		waiters.emplace_back([&] {
			// Counted before the lock call, so a thread may not be waiting yet when the close
			// comes. The result is the same, because locking a closed locker fails with Y_ERROR
			// too.
			started++;
			if (yol_lock_locker(locker) == Y_ERROR)
				failed++;
		});
	EXPECT_TRUE(test_wait::WaitUntil([&] { return started.load() == 3; }));
	EXPECT_EQ(yol_close_locker(locker), Y_OK);
	for (std::thread &t : waiters)
		t.join();
	EXPECT_EQ(failed.load(), 3);
	EXPECT_EQ(yol_close_locker(locker), Y_ERROR);
	EXPECT_EQ(yol_lock_locker(locker), Y_ERROR);
	EXPECT_EQ(yol_clone_locker(locker), nullptr);
	// The holder still unlocks.
	EXPECT_EQ(yol_count_locker_locks(locker), 1);
	EXPECT_EQ(yol_unlock_locker(locker), Y_OK);
	EXPECT_EQ(yol_count_locker_locks(locker), 0);
	EXPECT_EQ(yol_delete_locker(locker), Y_OK);
}

TEST(KernelLocker, ClonesNeedAsManyDeletions)
{
	yol_locker *locker = yol_create_locker();
	// A clone is the same pointer with one more reference: the creation and two clones make three,
	// so three deletions are needed.
	EXPECT_EQ(yol_clone_locker(locker), locker);
	EXPECT_EQ(yol_clone_locker(locker), locker);
	EXPECT_EQ(yol_delete_locker(locker), Y_OK);
	EXPECT_EQ(yol_delete_locker(locker), Y_OK);
	// Still alive: the last reference.
	EXPECT_EQ(yol_lock_locker(locker), Y_OK);
	EXPECT_EQ(yol_unlock_locker(locker), Y_OK);
	EXPECT_EQ(yol_delete_locker(locker), Y_OK);
}

TEST(KernelLocker, GuardsACounterUnderStress)
{
	yol_locker *locker = yol_create_locker();
	constexpr int kThreads = 6;
	constexpr int kRounds = 2000;
	// Deliberately not atomic: only the locker keeps the threads' increments apart.
	int64 counter = 0;
	std::vector<std::thread> threads;
	for (int i = 0; i < kThreads; i++)
		threads.emplace_back([&, i] {
			for (int k = 0; k < kRounds; k++) {
				// Every seventh round, shifted by the thread's index, waits at most 100
				// microseconds: thread 0 in rounds 0, 7, 14 and thread 1 in rounds 6, 13, 20. This
				// mixes expiring waits with unlimited ones.
				y_status_t r = (k + i) % 7 == 0
					? yol_lock_locker_etc(locker, Y_RELATIVE_TIMEOUT, 100)
					: yol_lock_locker(locker);
				if (r == Y_TIMED_OUT)
					continue;
				ASSERT_EQ(r, Y_OK);
				ASSERT_EQ(yol_lock_locker(locker), Y_OK);
				ASSERT_EQ(yol_count_locker_locks(locker), 2);
				counter++;
				ASSERT_EQ(yol_unlock_locker(locker), Y_OK);
				// Still at depth 1, so this increment checks that the inner unlock did not let
				// another thread in.
				counter++;
				ASSERT_EQ(yol_unlock_locker(locker), Y_OK);
			}
		});
	for (std::thread &t : threads)
		t.join();
	// A completed round adds 2 and a timed-out one nothing, so the total is even and at most 2 * 6
	// * 2000 = 24000. The exact value depends on how many waits expired.
	EXPECT_EQ(counter % 2, 0);
	EXPECT_GT(counter, 0);
	EXPECT_LE(counter, (int64)2 * kThreads * kRounds);
	EXPECT_EQ(yol_count_locker_locks(locker), 0);
	EXPECT_EQ(yol_delete_locker(locker), Y_OK);
}

TEST(SimpleLocker, LocksAndAnyThreadUnlocks)
{
	EXPECT_FALSE(yol_lock_simple_locker(NULL));
	yol_unlock_simple_locker(NULL);
	EXPECT_EQ(yol_delete_simple_locker(NULL), Y_ERROR);
	yol_simple_locker *locker = yol_create_simple_locker();
	ASSERT_NE(locker, nullptr);
	EXPECT_TRUE(yol_lock_simple_locker(locker));
	// Unlike the kernel locker, this one accepts an unlock from a thread that did not lock it. The
	// lock after the join can succeed only because that unlock took effect.
	std::thread other([&] { yol_unlock_simple_locker(locker); });
	other.join();
	EXPECT_TRUE(yol_lock_simple_locker(locker));
	yol_unlock_simple_locker(locker);
	EXPECT_EQ(yol_delete_simple_locker(locker), Y_OK);
}
