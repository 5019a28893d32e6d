// YLocker and YSimpleLocker.

#include <gtest/gtest.h>

#include <yolxx/kernel/Locker.h>
#include <yolxx/kernel/Time.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "common/Wait.h"

// Exercises two locks: one that the same thread can take again, level by level, and a plain one
// that a different thread may release. The first reports its depth with a sign, positive to the
// holder, negative to another thread and zero when free, so the tests read owner and depth from
// one call. Where a second thread has to hold a lock, atomic flags fix the order of the steps.
TEST(YLocker, CountsLevelsOfTheCallingThread)
{
	YLocker locker;
	int64 expected[] = {1, 2, 1, 0};
	EXPECT_TRUE(locker.Lock());
	EXPECT_EQ(locker.CountLocks(), expected[0]);
	EXPECT_EQ(locker.LockWithTimeout(0), Y_OK);
	EXPECT_EQ(locker.CountLocks(), expected[1]);
	EXPECT_TRUE(locker.IsLockedByCurrentThread());
	locker.Unlock();
	EXPECT_EQ(locker.CountLocks(), expected[2]);
	locker.Unlock();
	EXPECT_EQ(locker.CountLocks(), expected[3]);
	EXPECT_FALSE(locker.IsLockedByCurrentThread());
}

TEST(YLocker, UnlockByAThreadThatDoesNotHoldItWarnsAndChangesNothing)
{
	YLocker locker;
	// held tells the main thread that both levels are taken, and done keeps the holder from
	// letting go before the checks have run.
	std::atomic<bool> held{false}, done{false};
	std::thread holder([&] {
		locker.Lock();
		locker.Lock();
		held = true;
		EXPECT_TRUE(test_wait::WaitUntil([&] { return done.load(); }));
		locker.Unlock();
		locker.Unlock();
	});
	EXPECT_TRUE(test_wait::WaitUntil([&] { return held.load(); }));
	EXPECT_EQ(locker.CountLocks(), -2);
	EXPECT_FALSE(locker.IsLockedByCurrentThread());
	// Another thread owns the lock, so a try without waiting has to fail; both statuses count as
	// that failure.
	y_status_t r = locker.LockWithTimeout(0);
	EXPECT_TRUE(r == Y_TIMED_OUT || r == Y_WOULD_BLOCK) << r;
	testing::internal::CaptureStdout();
	locker.Unlock();
	std::string out = testing::internal::GetCapturedStdout();
	EXPECT_NE(out.find("[SUPPORT]: Unlock -- Locker didn't locked by current thread."),
		std::string::npos) << out;
	EXPECT_EQ(out.find("[KERNEL]"), std::string::npos) << out;
	EXPECT_EQ(locker.CountLocks(), -2);
	done = true;
	holder.join();
	EXPECT_EQ(locker.CountLocks(), 0);
	EXPECT_EQ(locker.LockWithTimeout(0), Y_OK);
	locker.Unlock();
}

TEST(YLocker, RefusesNegativeTimeOuts)
{
	YLocker locker;
	EXPECT_EQ(locker.LockWithTimeout(-1), Y_BAD_VALUE);
	EXPECT_EQ(locker.CountLocks(), 0);
}

TEST(YLocker, GuardsACounterUnderStress)
{
	YLocker locker;
	constexpr int kThreads = 6;
	constexpr int kRounds = 2000;
	// A plain integer on purpose: if two threads were ever inside together, increments could get
	// lost and the sum would miss 6 * 2000 = 12000.
	int64 counter = 0;
	std::vector<std::thread> threads;
	for (int i = 0; i < kThreads; i++)
		threads.emplace_back([&] {
			for (int k = 0; k < kRounds; k++) {
				ASSERT_TRUE(locker.Lock());
				counter++;
				locker.Unlock();
			}
		});
	for (std::thread &t : threads)
		t.join();
	EXPECT_EQ(counter, (int64)kThreads * kRounds);
}

TEST(YSimpleLocker, IsAPlainLockAnyThreadMayUnlock)
{
	YSimpleLocker locker;
	EXPECT_TRUE(locker.Lock());
	std::thread other([&] { locker.Unlock(); });
	other.join();
	EXPECT_TRUE(locker.Lock());
	locker.Unlock();
	YSimpleLocker quiet(false);
	EXPECT_TRUE(quiet.Lock());
	quiet.Unlock();
}
