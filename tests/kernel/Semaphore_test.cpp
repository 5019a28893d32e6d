// Semaphores, local and named: counts, time-outs, waiters, closing, handles and names.

#include <gtest/gtest.h>

#include <time.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <yolxx/kernel/Semaphore.h>
#include <yolxx/kernel/Thread.h>
#include <yolxx/kernel/Time.h>

#include "kernel/IpcTestUtil.h"
#include "kernel/SharedLayout.h"
#include "platform/kernel/Kernel.h"
#include "support/Alloc.h"

using ipc_test::Captured;
using ipc_test::HoldsWithin;
using ipc_test::kSecond;
using ipc_test::NameOfLength;

namespace {

// While requests wait, the count is negative: the sum of what the waiters asked for, with the sign
// turned. The tests poll it to learn that their waiters have queued up. The status of the read is
// dropped here.
int64 count_of(yol_sem *sem)
{
	// A read that fails without writing leaves this value, which no test expects as a count.
	int64 count = 0x7fffffff;
	yol_get_sem_count(sem, &count);
	return count;
}

// Every behaviour holds for both kinds of semaphore.
class SemaphoreKinds : public testing::TestWithParam<bool> {
protected:
	// Named semaphores get "sem0", "sem1" and so on, so that several made in one test do not
	// clash. Each test has its own fixture, so the numbers start again at 0 and a name comes back
	// in the next test; a handle left undeleted could still hold it. The caller deletes what it
	// gets.
	yol_sem *Make(int64 count)
	{
		std::string name = "sem" + std::to_string(fMade++);
		return yol_create_sem(count, GetParam() ? name.c_str() : NULL, 0);
	}

private:
	int fMade = 0;
};

// Bool() yields false and true, so each TEST_P body runs once with a NULL name and once with a
// real one.
INSTANTIATE_TEST_SUITE_P(LocalAndNamed, SemaphoreKinds, testing::Bool(),
	[](const testing::TestParamInfo<bool> &info) { return info.param ? "Named" : "Local"; });

}  // namespace

TEST_P(SemaphoreKinds, RefusesBadArguments)
{
	EXPECT_EQ(Make(-1), nullptr);
	yol_sem *sem = Make(1);
	ASSERT_NE(sem, nullptr);
	EXPECT_EQ(yol_acquire_sem_etc(sem, 0, Y_RELATIVE_TIMEOUT, 0), Y_BAD_VALUE);
	EXPECT_EQ(yol_acquire_sem_etc(sem, -3, Y_RELATIVE_TIMEOUT, 0), Y_BAD_VALUE);
	EXPECT_EQ(yol_acquire_sem_etc(sem, 1, Y_RELATIVE_TIMEOUT, -1), Y_BAD_VALUE);
	EXPECT_EQ(yol_release_sem_etc(sem, -1, 0), Y_BAD_VALUE);
	// Releasing nothing is allowed, while acquiring nothing is refused above.
	EXPECT_EQ(yol_release_sem_etc(sem, 0, 0), Y_OK);
	EXPECT_EQ(yol_get_sem_count(sem, NULL), Y_BAD_VALUE);
	EXPECT_EQ(yol_get_sem_info(sem, NULL), Y_BAD_VALUE);
	// The refused calls and the release of 0 have left the first count as it was.
	EXPECT_EQ(count_of(sem), 1);
	EXPECT_EQ(yol_acquire_sem(NULL), Y_BAD_VALUE);
	EXPECT_EQ(yol_release_sem(NULL), Y_BAD_VALUE);
	EXPECT_EQ(yol_close_sem(NULL), Y_BAD_VALUE);
	EXPECT_EQ(yol_delete_sem(NULL), Y_BAD_VALUE);
	EXPECT_EQ(yol_delete_sem_etc(NULL, true), Y_BAD_VALUE);
	EXPECT_EQ(yol_clone_sem_by_source(NULL), nullptr);
	int64 count;
	EXPECT_EQ(yol_get_sem_count(NULL, &count), Y_BAD_VALUE);
	EXPECT_EQ(yol_delete_sem(sem), Y_OK);
}

TEST_P(SemaphoreKinds, TimeOutsOfZeroWouldBlockAndShortOnesTimeOut)
{
	yol_sem *sem = Make(0);
	ASSERT_NE(sem, nullptr);
	y_bigtime_t start = y_system_time();
	EXPECT_EQ(yol_acquire_sem_etc(sem, 1, Y_RELATIVE_TIMEOUT, 0), Y_WOULD_BLOCK);
	// A zero time-out has to return at once; the wide margin only allows for a loaded machine.
	EXPECT_LT(y_system_time() - start, kSecond / 2);
	start = y_system_time();
	EXPECT_EQ(yol_acquire_sem_etc(sem, 1, Y_RELATIVE_TIMEOUT, 1000), Y_TIMED_OUT);
	EXPECT_GE(y_system_time() - start, 1000);
	// Absolute deadlines are on the real time clock, not on the y_system_time() used for measuring
	// here. One that has already passed gives Y_TIMED_OUT, not the Y_WOULD_BLOCK of a zero
	// relative time-out.
	EXPECT_EQ(yol_acquire_sem_etc(sem, 1, Y_ABSOLUTE_TIMEOUT, y_real_time_clock_usecs() - 10),
		Y_TIMED_OUT);
	EXPECT_EQ(yol_acquire_sem_etc(sem, 1, Y_ABSOLUTE_TIMEOUT, y_real_time_clock_usecs() + 2000),
		Y_TIMED_OUT);
	// The waiters that gave up left nothing behind.
	EXPECT_EQ(count_of(sem), 0);
	// Had one of the timed-out requests stayed queued, this unit could be reserved for it and the
	// acquire without waiting would fail.
	EXPECT_EQ(yol_release_sem(sem), Y_OK);
	EXPECT_EQ(yol_acquire_sem_etc(sem, 1, Y_RELATIVE_TIMEOUT, 0), Y_OK);
	EXPECT_EQ(yol_delete_sem(sem), Y_OK);
}

TEST_P(SemaphoreKinds, CountsAreSixtyFourBits)
{
	// This is 2 to the power of 32; kept in 32 bits it would become 0.
	yol_sem *sem = Make(0x100000000LL);
	ASSERT_NE(sem, nullptr);
	EXPECT_EQ(count_of(sem), 0x100000000LL);
	EXPECT_EQ(yol_acquire_sem_etc(sem, 0xFFFFFFFFLL, Y_RELATIVE_TIMEOUT, 0), Y_OK);
	EXPECT_EQ(count_of(sem), 1);
	// The count is 1 here, so this release reaches the largest int64 exactly: 1 +
	// 0x7ffffffffffffffe.
	EXPECT_EQ(yol_release_sem_etc(sem, 0x7ffffffffffffffeLL, 0), Y_OK);
	EXPECT_EQ(count_of(sem), 0x7fffffffffffffffLL);
	// One more would overflow. The release is refused as a whole, and the next acquire can still
	// take the full amount.
	EXPECT_EQ(yol_release_sem_etc(sem, 1, 0), Y_ERROR);
	EXPECT_EQ(yol_acquire_sem_etc(sem, 0x7fffffffffffffffLL, Y_RELATIVE_TIMEOUT, 0), Y_OK);
	EXPECT_EQ(count_of(sem), 0);
	EXPECT_EQ(yol_delete_sem(sem), Y_OK);
}

TEST_P(SemaphoreKinds, ReleaseServesTheWaiterItCovers)
{
	yol_sem *sem = Make(1);
	ASSERT_NE(sem, nullptr);
	std::atomic<int> servedFive{0}, servedThree{0};
	std::thread five([&] {
		if (yol_acquire_sem_etc(sem, 5, Y_RELATIVE_TIMEOUT, 20 * kSecond) == Y_OK)
			servedFive++;
	});
	std::thread three([&] {
		if (yol_acquire_sem_etc(sem, 3, Y_RELATIVE_TIMEOUT, 20 * kSecond) == Y_OK)
			servedThree++;
	});
	// The requests for 5 and 3 make -8, although one unit is still available: free units do not
	// show while anybody waits. Waiting for -8 also makes sure both threads are queued, in
	// whichever order they came.
	ASSERT_TRUE(HoldsWithin(10 * kSecond, [&] { return count_of(sem) == -8; }));
	// With the unit left over, 1 + 2 = 3 units are there: enough for the request for 3, too few
	// for the one for 5. The smaller request must not be held up by the larger, even if that came
	// first.
	EXPECT_EQ(yol_release_sem_etc(sem, 2, 0), Y_OK);
	ASSERT_TRUE(HoldsWithin(10 * kSecond, [&] { return servedThree.load() == 1; }));
	// Serving the 3 used up all units, so the release of 5 below has to cover the other request
	// alone.
	EXPECT_EQ(count_of(sem), -5);
	EXPECT_EQ(servedFive.load(), 0);
	EXPECT_EQ(yol_release_sem_etc(sem, 5, 0), Y_OK);
	five.join();
	three.join();
	EXPECT_EQ(servedFive.load(), 1);
	EXPECT_EQ(count_of(sem), 0);
	EXPECT_EQ(yol_delete_sem(sem), Y_OK);
}

TEST_P(SemaphoreKinds, ClosingFailsEveryWaiterAndLaterReleases)
{
	yol_sem *sem = Make(0);
	ASSERT_NE(sem, nullptr);
	std::atomic<int> failed{0};
	std::vector<std::thread> waiters;
	for (int i = 0; i < 3; i++) {
		waiters.emplace_back([&] {
			// Only Y_ERROR counts as failed by closing; a waiter that was overlooked would end
			// with a time-out after 20 seconds instead.
			if (yol_acquire_sem_etc(sem, 1, Y_RELATIVE_TIMEOUT, 20 * kSecond) == Y_ERROR)
				failed++;
		});
	}
	ASSERT_TRUE(HoldsWithin(10 * kSecond, [&] { return count_of(sem) == -3; }));
	EXPECT_EQ(yol_close_sem(sem), Y_OK);
	for (std::thread &t : waiters)
		t.join();
	EXPECT_EQ(failed.load(), 3);
	EXPECT_EQ(yol_close_sem(sem), Y_ERROR);
	EXPECT_EQ(yol_release_sem(sem), Y_ERROR);
	// With no count left, a closed semaphore answers with Y_ERROR and not with Y_TIMED_OUT.
	EXPECT_EQ(yol_acquire_sem_etc(sem, 1, Y_RELATIVE_TIMEOUT, kSecond), Y_ERROR);
	yol_sem_info info;
	ASSERT_EQ(yol_get_sem_info(sem, &info), Y_OK);
	EXPECT_TRUE(info.closed);
	// Closing does not give back the handle, which still has to be deleted.
	EXPECT_EQ(yol_delete_sem(sem), Y_OK);

	// Count that is there is still handed out.
	sem = Make(2);
	EXPECT_EQ(yol_close_sem(sem), Y_OK);
	EXPECT_EQ(yol_acquire_sem(sem), Y_OK);
	// One unit is left and two are wanted. As nothing can be released any more, the acquire has to
	// fail despite its infinite time-out, and the unit must stay for the next line.
	EXPECT_EQ(yol_acquire_sem_etc(sem, 2, Y_RELATIVE_TIMEOUT, Y_INFINITE_TIMEOUT), Y_ERROR);
	EXPECT_EQ(yol_acquire_sem(sem), Y_OK);
	EXPECT_EQ(yol_delete_sem(sem), Y_OK);
}

TEST_P(SemaphoreKinds, InformationNamesTheLatestAcquirer)
{
	yol_sem *sem = Make(3);
	ASSERT_NE(sem, nullptr);
	yol_sem_info info;
	ASSERT_EQ(yol_get_sem_info(sem, &info), Y_OK);
	// Team and thread are 0 until somebody has acquired.
	EXPECT_EQ(info.team, 0);
	EXPECT_EQ(info.thread, 0);
	EXPECT_EQ(info.count, 3);
	EXPECT_FALSE(info.closed);
	// This is the first Make() of the fixture, hence "sem0".
	EXPECT_STREQ(info.name, GetParam() ? "sem0" : "");
	EXPECT_EQ(yol_acquire_sem(sem), Y_OK);
	ASSERT_EQ(yol_get_sem_info(sem, &info), Y_OK);
	EXPECT_EQ(info.team, yol_get_current_team_id());
	EXPECT_EQ(info.thread, yol_get_current_thread_id());
	EXPECT_EQ(info.count, 2);
	EXPECT_EQ(yol_delete_sem(sem), Y_OK);
}

TEST_P(SemaphoreKinds, ReleaseWithoutReschedulingWakesNobody)
{
	yol_sem *sem = Make(0);
	ASSERT_NE(sem, nullptr);
	std::atomic<y_status_t> result{1};
	std::thread waiter([&] {
		// The quarter second has to be long enough for the release to happen while this thread
		// still waits.
		result = yol_acquire_sem_etc(sem, 1, Y_RELATIVE_TIMEOUT, kSecond / 4);
	});
	ASSERT_TRUE(HoldsWithin(10 * kSecond, [&] { return count_of(sem) == -1; }));
	// The unit is added but the sleeper is not told, so it times out. The acquire without waiting
	// below then finds the unit untouched.
	EXPECT_EQ(yol_release_sem_etc(sem, 1, Y_DO_NOT_RESCHEDULE), Y_OK);
	waiter.join();
	EXPECT_EQ(result.load(), Y_TIMED_OUT);
	EXPECT_EQ(yol_acquire_sem_etc(sem, 1, Y_RELATIVE_TIMEOUT, 0), Y_OK);
	EXPECT_EQ(yol_delete_sem(sem), Y_OK);
}

TEST_P(SemaphoreKinds, GuardsUnderContention)
{
	const int kThreads = 6, kRounds = 1500;
	yol_sem *sem = Make(2);
	ASSERT_NE(sem, nullptr);
	std::atomic<int> inside{0}, most{0}, done{0};
	std::vector<std::thread> threads;
	for (int i = 0; i < kThreads; i++) {
		threads.emplace_back([&] {
			for (int k = 0; k < kRounds; k++) {
				// A thread that leaves here skips done++, so a failed acquire shows in the check
				// against kThreads.
				if (yol_acquire_sem(sem) != Y_OK)
					return;
				int now = ++inside;
				int seen = most.load();
				// Raises the maximum to now unless another thread has stored a larger one. A
				// failed exchange reloads seen, so the comparison is made afresh.
				while (now > seen && !most.compare_exchange_weak(seen, now)) {
				}
				// This must come before the release. Otherwise the next thread could enter while
				// this one is still counted, and a correct semaphore would seem to let in three.
				inside--;
				yol_release_sem(sem);
			}
			done++;
		});
	}
	for (std::thread &t : threads)
		t.join();
	EXPECT_EQ(done.load(), kThreads);
	// Not an equality: two threads need not ever overlap.
	EXPECT_LE(most.load(), 2);
	EXPECT_EQ(count_of(sem), 2);
	EXPECT_EQ(yol_delete_sem(sem), Y_OK);
}

TEST_P(SemaphoreKinds, DeletingTheLastHandleWakesItsWaiters)
{
	yol_sem *sem = Make(0);
	ASSERT_NE(sem, nullptr);
	std::atomic<y_status_t> result{1};
	std::thread waiter([&] { result = yol_acquire_sem(sem); });
	ASSERT_TRUE(HoldsWithin(10 * kSecond, [&] { return count_of(sem) == -1; }));
	// The handle goes while the other thread is blocked on it. The waiter must come back with
	// Y_ERROR, and nobody may use sem afterwards.
	EXPECT_EQ(yol_delete_sem(sem), Y_OK);
	waiter.join();
	EXPECT_EQ(result.load(), Y_ERROR);
}

TEST(LocalSemaphore, ClonesBySourceAreTheSameHandle)
{
	yol_sem *sem = yol_create_sem(1, "", 0);
	ASSERT_NE(sem, nullptr);
	// A local clone is the same pointer with one more owner. One creation and two clones need
	// three deletions, and the semaphore works until the third.
	EXPECT_EQ(yol_clone_sem_by_source(sem), sem);
	EXPECT_EQ(yol_clone_sem_by_source(sem), sem);
	EXPECT_EQ(yol_delete_sem(sem), Y_OK);
	EXPECT_EQ(yol_delete_sem(sem), Y_OK);
	EXPECT_EQ(yol_acquire_sem(sem), Y_OK);
	EXPECT_EQ(yol_release_sem(sem), Y_OK);
	EXPECT_EQ(yol_delete_sem(sem), Y_OK);

	// The flag of yol_delete_sem_etc refuses further clones.
	sem = yol_create_sem(0, NULL, 0);
	EXPECT_EQ(yol_clone_sem_by_source(sem), sem);
	EXPECT_EQ(yol_delete_sem_etc(sem, true), Y_OK);
	// One handle is still open, so the refusal comes from the flag; that handle goes on working.
	EXPECT_EQ(yol_clone_sem_by_source(sem), nullptr);
	EXPECT_EQ(yol_release_sem(sem), Y_OK);
	EXPECT_EQ(yol_delete_sem_etc(sem, false), Y_OK);
}

TEST(NamedSemaphore, NamesOfTwentyEightCharactersWork)
{
	const std::string banner = "\n======================================================================="
							   "\n[KERNEL]: yol_create_sem_for_IPC --- Length of semaphore's name exceeds "
							   "28.\n======================================================================="
							   "\n";
	// Names up to 28 characters work, 29 and 32 fail with a warning, and 33 fails without printing
	// anything.
	struct Case {
		size_t length;
		bool works;
		bool warns;
	} cases[] = {{1, true, false}, {28, true, false}, {29, false, true}, {32, false, true},
		{33, false, false}};
	for (const Case &c : cases) {
		std::string name = NameOfLength("s", c.length);
		yol_sem *sem = NULL;
		std::string out = Captured([&] { sem = yol_create_sem(1, name.c_str(), 0); });
		EXPECT_EQ(sem != NULL, c.works) << c.length;
		EXPECT_EQ(out, c.warns ? "\x1b[32mWarning: " + banner + "\x1b[0m\n" : "") << c.length;
		yol_sem *clone = NULL;
		// The semaphore is still open here, so cloning succeeds for just those lengths that could
		// be created.
		out = Captured([&] { clone = yol_clone_sem(name.c_str()); });
		EXPECT_EQ(clone != NULL, c.works) << c.length;
		EXPECT_EQ(out, c.warns ? "\x1b[32mWarning: [KERNEL]: yol_clone_sem --- Length of "
								 "semaphore's name exceeds 28.\x1b[0m\n"
							   : "")
			<< c.length;
		if (clone != NULL)
			yol_delete_sem(clone);
		if (sem != NULL)
			yol_delete_sem(sem);
	}
	EXPECT_EQ(yol_clone_sem(NULL), nullptr);
	EXPECT_EQ(yol_clone_sem(""), nullptr);
	EXPECT_EQ(yol_clone_sem("nobody made me"), nullptr);
}

TEST(NamedSemaphore, AnExistingNameFails)
{
	yol_sem *sem = yol_create_sem(1, "taken", 0);
	ASSERT_NE(sem, nullptr);
	yol_sem *second = NULL;
	std::string out = Captured([&] { second = yol_create_sem(1, "taken", 0); });
	EXPECT_EQ(second, nullptr);
	EXPECT_NE(out.find("area already exists."), std::string::npos) << out;
	// Ports and semaphores have names of their own.
	EXPECT_EQ(yol_delete_sem(sem), Y_OK);
}

TEST(NamedSemaphore, HandlesShareOneCount)
{
	yol_sem *sem = yol_create_sem(0, "counted", 0);
	yol_sem *byName = yol_clone_sem("counted");
	yol_sem *bySource = yol_clone_sem_by_source(byName);
	ASSERT_TRUE(sem != NULL && byName != NULL && bySource != NULL);
	// Unlike a local clone, a named one is a handle of its own, yet all of them work on one count:
	// 5 released through one, 4 acquired through another, 1 seen through the third.
	EXPECT_NE(bySource, byName);
	EXPECT_EQ(yol_release_sem_etc(sem, 5, 0), Y_OK);
	EXPECT_EQ(count_of(byName), 5);
	EXPECT_EQ(yol_acquire_sem_etc(bySource, 4, Y_RELATIVE_TIMEOUT, 0), Y_OK);
	EXPECT_EQ(count_of(sem), 1);
	yol_sem_info info;
	ASSERT_EQ(yol_get_sem_info(bySource, &info), Y_OK);
	EXPECT_STREQ(info.name, "counted");

	// A waiter on one handle is served by a release through another.
	std::atomic<y_status_t> result{1};
	std::thread waiter([&] { result = yol_acquire_sem_etc(byName, 3, Y_RELATIVE_TIMEOUT, 20 * kSecond); });
	ASSERT_TRUE(HoldsWithin(10 * kSecond, [&] { return count_of(sem) == -3; }));
	// The unit left from before and these 2 make the 3 that the waiter on byName wants.
	EXPECT_EQ(yol_release_sem_etc(bySource, 2, 0), Y_OK);
	waiter.join();
	EXPECT_EQ(result.load(), Y_OK);
	EXPECT_EQ(count_of(sem), 0);
	EXPECT_EQ(yol_delete_sem(bySource), Y_OK);
	EXPECT_EQ(yol_delete_sem(byName), Y_OK);
	EXPECT_EQ(yol_delete_sem(sem), Y_OK);
}

TEST(NamedSemaphore, ClonesEndWithTheCreatorsHandleWhileOldOnesWork)
{
	yol_sem *sem = yol_create_sem(0, "creator", 0);
	yol_sem *early = yol_clone_sem("creator");
	ASSERT_TRUE(sem != NULL && early != NULL);
	// Deleting the creator's handle this way ends cloning, both by name and by source, while
	// handles opened earlier keep working.
	EXPECT_EQ(yol_delete_sem(sem), Y_OK);
	yol_sem *late = NULL;
	std::string out = Captured([&] { late = yol_clone_sem("creator"); });
	EXPECT_EQ(late, nullptr);
	EXPECT_NE(out.find("area(ssemcreator) already deleted and not allowed to clone."),
		std::string::npos) << out;
	EXPECT_EQ(yol_clone_sem_by_source(early), nullptr);
	EXPECT_EQ(yol_release_sem(early), Y_OK);
	EXPECT_EQ(yol_acquire_sem_etc(early, 1, Y_RELATIVE_TIMEOUT, 0), Y_OK);
	EXPECT_EQ(yol_delete_sem(early), Y_OK);
}

TEST(NamedSemaphore, DeletingWithoutTheFlagKeepsTheNameClonable)
{
	yol_sem *sem = yol_create_sem(2, "kept", 0);
	yol_sem *other = yol_clone_sem("kept");
	ASSERT_TRUE(sem != NULL && other != NULL);
	// With false, even the creator's handle can go and the name stays clonable as long as another
	// handle is open.
	EXPECT_EQ(yol_delete_sem_etc(sem, false), Y_OK);
	yol_sem *again = yol_clone_sem("kept");
	ASSERT_NE(again, nullptr);
	EXPECT_EQ(count_of(again), 2);
	EXPECT_EQ(yol_delete_sem(again), Y_OK);
	EXPECT_EQ(yol_delete_sem_etc(other, true), Y_OK);
}

TEST_P(SemaphoreKinds, RunningOutOfMemoryLeavesNothingBehind)
{
	int failures = 0;
	for (int nth = 1; nth <= 8; nth++) {
		yol_sem *sem;
		{
			// The inner block ends the failure before the semaphore is used, so that only its
			// creation is disturbed.
			YolAllocFailure failing(nth);
			sem = Make(1);
		}
		if (sem == NULL) {
			failures++;
			continue;
		}
		EXPECT_EQ(yol_acquire_sem(sem), Y_OK);
		EXPECT_EQ(yol_delete_sem(sem), Y_OK);
	}
	// If no creation failed, the loop has tested nothing.
	EXPECT_GT(failures, 0);
}

TEST(NamedSemaphore, ADeadWaitersSmallRequestDoesNotKeepTheOthersBusy)
{
	yol_sem *sem = yol_create_sem(0, "dead small", 0);
	ASSERT_NE(sem, nullptr);
	std::atomic<y_status_t> result{1};
	std::thread waiter([&] { result = yol_acquire_sem_etc(sem, 3, Y_RELATIVE_TIMEOUT, 20 * kSecond); });
	ASSERT_TRUE(HoldsWithin(10 * kSecond, [&] { return count_of(sem) == -3; }));

	// A process that is gone left a request of 1 behind, and the last look at the teams was
	// just now, so the release below does not look again.
	void *address = NULL;
	// Maps the semaphore's own shared block, found by its name with the prefix "ssem", so that its
	// fields can be changed directly.
	yol_area *raw = yol_clone_area("dead small", &address, Y_READ_AREA | Y_WRITE_AREA, "ssem");
	ASSERT_NE(raw, nullptr);
	yol_shared::SharedSem *shared = static_cast<yol_shared::SharedSem *>(address);
	const int32 kGone = 0x3ffffff1;
	ASSERT_FALSE(platform::kernel::is_team_alive(kGone));
	pthread_mutex_t *lock = reinterpret_cast<pthread_mutex_t *>(shared->lock);
	pthread_mutex_lock(lock);
	// The live request for 3 and the forged one for 1 make 4, and the smallest is now 1. Totals
	// and share have to agree, so all are set under the semaphore's lock.
	shared->block.acquiring.Set(4);
	shared->block.smallest.Set(1);
	shared->waiters.shares[20].team.Set(kGone);
	shared->waiters.shares[20].kind.Set(yol_shared::kShareAcquiring);
	shared->waiters.shares[20].count.Set(1);
	// Slot 20 is in use only if the used range reaches past it, hence 21.
	shared->waiters.used.Set(21);
	shared->waiters.lastLook.Set(y_real_time_clock_usecs());
	pthread_mutex_unlock(lock);

	// The wake-up for 1 goes round without a taker; the waiter finds the dead share and sleeps.
	EXPECT_EQ(yol_release_sem(sem), Y_OK);
	ASSERT_TRUE(HoldsWithin(10 * kSecond, [&] {
		pthread_mutex_lock(lock);
		bool reaped = shared->waiters.shares[20].team.Get() == 0;
		pthread_mutex_unlock(lock);
		return reaped;
	}));
	struct timespec before, after;
	// This clock adds up the processor time of all threads in the process, so a waiter spinning
	// instead of sleeping would show: close to 200000 microseconds over the snooze, twice the
	// limit.
	clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &before);
	y_snooze(200000);
	clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &after);
	double busy = (double)(after.tv_sec - before.tv_sec) * 1e6
		+ (double)(after.tv_nsec - before.tv_nsec) / 1e3;
	EXPECT_LT(busy, 100000.0);
	// Still the starting value, so the waiter has not returned.
	EXPECT_EQ(result.load(), 1);
	// The dead request has left the sum: 4 - 1 = 3.
	EXPECT_EQ(count_of(sem), -3);
	// The unit released earlier was kept, so 1 + 2 covers the waiter's 3.
	EXPECT_EQ(yol_release_sem_etc(sem, 2, 0), Y_OK);
	waiter.join();
	EXPECT_EQ(result.load(), Y_OK);
	EXPECT_EQ(count_of(sem), 0);
	yol_delete_area(raw);
	EXPECT_EQ(yol_delete_sem(sem), Y_OK);
}
