// The stand-in's semaphores, local and shared: one set of tests run on both kinds.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/kernel/Kernel.h"

namespace pk = platform::kernel;

namespace {

// Runs one set of semaphore tests on two kinds, local and shared, by passing the creating function
// as the test parameter. The tests lean on the signed count: a positive value is what can still be
// acquired, a negative one is the total that queued waiters have asked for. Helper threads block
// in an acquire, the main thread polls the count until they are known to be queued, and only then
// releases, deletes or lets them time out. Each test deletes what it made.
typedef pk::sem_id (*Factory)(int32_t count, const char *name);

class PlatformSemaphore : public ::testing::TestWithParam<Factory> {
protected:
	// Calls the factory under test, so a test body never names the kind it runs on. The caller
	// owns the semaphore and deletes it.
	pk::sem_id Make(int32_t count)
	{
		pk::sem_id sem = GetParam()(count, "test");
		EXPECT_GT(sem, 0);
		return sem;
	}
};

int32_t count_of(pk::sem_id sem)
{
	// Preset to a value that no test expects, so a failed query cannot pass for a real count.
	int32_t count = 0x7fffffff;
	EXPECT_EQ(pk::get_sem_count(sem, &count), pk::B_OK);
	return count;
}

// Waits (bounded) until the semaphore shows the count, which means that many waiters queued.
bool reaches(pk::sem_id sem, int32_t count)
{
	// Times are in microseconds, so this gives the waiters ten seconds before the caller's
	// assertion fails instead of hanging.
	pk::bigtime_t end = pk::system_time() + 10000000;
	while (count_of(sem) != count) {
		if (pk::system_time() > end)
			return false;
		std::this_thread::yield();
	}
	return true;
}

}  // namespace

TEST_P(PlatformSemaphore, CountsAndTries)
{
	pk::sem_id sem = Make(2);
	EXPECT_EQ(count_of(sem), 2);
	// Taking 2 of 2 leaves 0, so the next try is refused at once; releasing 3 then makes the count
	// 3.
	EXPECT_EQ(pk::acquire_sem_etc(sem, 2, pk::B_RELATIVE_TIMEOUT, 0), pk::B_OK);
	EXPECT_EQ(pk::acquire_sem_etc(sem, 1, pk::B_RELATIVE_TIMEOUT, 0), pk::B_WOULD_BLOCK);
	EXPECT_EQ(pk::release_sem_etc(sem, 3, 0), pk::B_OK);
	EXPECT_EQ(count_of(sem), 3);
	// The three refused calls must not touch the count, which is still 3 when the info is read
	// below.
	EXPECT_EQ(pk::acquire_sem_etc(sem, 0, 0, 0), pk::B_BAD_VALUE);
	EXPECT_EQ(pk::release_sem_etc(sem, 0, 0), pk::B_BAD_VALUE);
	// With 3 already there, adding this many would run past the range of a 32-bit count.
	EXPECT_EQ(pk::release_sem_etc(sem, 0x7fffffff, 0), pk::B_BAD_VALUE);
	pk::sem_info info;
	ASSERT_EQ(pk::get_sem_info(sem, &info), pk::B_OK);
	EXPECT_EQ(info.sem, sem);
	EXPECT_EQ(info.team, pk::current_team());
	EXPECT_STREQ(info.name, "test");
	EXPECT_EQ(info.count, 3);
	// This thread made the last successful acquire, the one for 2 units above.
	EXPECT_EQ(info.latest_holder, pk::find_thread(NULL));
	EXPECT_EQ(pk::delete_sem(sem), pk::B_OK);
}

TEST_P(PlatformSemaphore, TimeOutsFollowTheirFlags)
{
	pk::sem_id sem = Make(0);
	pk::bigtime_t start = pk::system_time();
	EXPECT_EQ(pk::acquire_sem_etc(sem, 1, pk::B_RELATIVE_TIMEOUT, 1000), pk::B_TIMED_OUT);
	EXPECT_GE(pk::system_time() - start, 1000);
	// A deadline already in the past reports a time-out, whereas a relative time-out of 0 reports
	// that the call would block.
	EXPECT_EQ(pk::acquire_sem_etc(sem, 1, pk::B_ABSOLUTE_TIMEOUT, pk::system_time() - 10),
		pk::B_TIMED_OUT);
	start = pk::system_time();
	EXPECT_EQ(pk::acquire_sem_etc(sem, 1, pk::B_ABSOLUTE_TIMEOUT, start + 2000), pk::B_TIMED_OUT);
	EXPECT_GE(pk::system_time(), start + 2000);
	// Each of the three failed waits has to take its request back; one left behind would show here
	// as -1.
	EXPECT_EQ(count_of(sem), 0);
	EXPECT_EQ(pk::delete_sem(sem), pk::B_OK);
}

TEST_P(PlatformSemaphore, StaleAndBadIdsAreRefused)
{
	pk::sem_id sem = Make(1);
	ASSERT_EQ(pk::delete_sem(sem), pk::B_OK);
	int32_t count;
	// The first id was valid until the deletion above; the others were never handed out by this
	// test.
	for (pk::sem_id id : {sem, (pk::sem_id)0, (pk::sem_id)-5, (pk::sem_id)0x3fffffff}) {
		EXPECT_EQ(pk::acquire_sem(id), pk::B_BAD_SEM_ID);
		EXPECT_EQ(pk::release_sem(id), pk::B_BAD_SEM_ID);
		EXPECT_EQ(pk::get_sem_count(id, &count), pk::B_BAD_SEM_ID);
		EXPECT_EQ(pk::delete_sem(id), pk::B_BAD_SEM_ID);
	}
	EXPECT_EQ(pk::create_sem(-1, NULL), pk::B_BAD_VALUE);
	EXPECT_EQ(pk::create_shared_sem(-1, NULL), pk::B_BAD_VALUE);
}

TEST_P(PlatformSemaphore, DeleteWakesEveryWaiterWithAnError)
{
	pk::sem_id sem = Make(0);
	std::atomic<int> failed{0};
	std::vector<std::thread> waiters;
	for (int i = 0; i < 3; i++)
		waiters.emplace_back([&] {
			if (pk::acquire_sem(sem) == pk::B_BAD_SEM_ID)
				failed++;
		});
	// Three waiters asking for one unit each bring the count to -3. Waiting for that makes sure
	// the deletion meets queued threads and not late callers.
	ASSERT_TRUE(reaches(sem, -3));
	EXPECT_EQ(pk::delete_sem(sem), pk::B_OK);
	for (std::thread &t : waiters)
		t.join();
	EXPECT_EQ(failed.load(), 3);
}

// Strict arrival order: a release serves the oldest waiter or nobody, and newcomers queue behind.
TEST_P(PlatformSemaphore, WaitersAreServedInArrivalOrderWithoutBarging)
{
	pk::sem_id sem = Make(0);
	std::mutex lock;
	std::vector<int> order;
	// The first in line asks for the most, 5 units, so that a smaller request behind it would be
	// tempting to serve early.
	std::thread five([&] {
		EXPECT_EQ(pk::acquire_sem_etc(sem, 5, 0, 0), pk::B_OK);
		std::lock_guard<std::mutex> g(lock);
		order.push_back(5);
	});
	ASSERT_TRUE(reaches(sem, -5));
	std::thread three([&] {
		EXPECT_EQ(pk::acquire_sem_etc(sem, 3, 0, 0), pk::B_OK);
		std::lock_guard<std::mutex> g(lock);
		order.push_back(3);
	});
	ASSERT_TRUE(reaches(sem, -8));
	// Three units go towards the request for 5: the count rises from -8 to -5, but the head still
	// lacks 2 and the waiter for 3 must not be served in its place.
	EXPECT_EQ(pk::release_sem_etc(sem, 3, 0), pk::B_OK);
	EXPECT_EQ(count_of(sem), -5);
	// A newcomer wanting a single unit is refused as well, although three were just released.
	EXPECT_EQ(pk::acquire_sem_etc(sem, 1, pk::B_RELATIVE_TIMEOUT, 0), pk::B_WOULD_BLOCK);
	// The missing 2 complete the head's 5, which leaves the request for 3 as the count of -3.
	EXPECT_EQ(pk::release_sem_etc(sem, 2, 0), pk::B_OK);
	// Joining before the next release fixes the order of the two entries; otherwise both threads
	// could be awake and race to push.
	five.join();
	EXPECT_EQ(count_of(sem), -3);
	EXPECT_EQ(pk::release_sem_etc(sem, 3, 0), pk::B_OK);
	three.join();
	EXPECT_EQ(order, (std::vector<int>{5, 3}));
	EXPECT_EQ(count_of(sem), 0);
	EXPECT_EQ(pk::delete_sem(sem), pk::B_OK);
}

TEST_P(PlatformSemaphore, TimedOutWaiterLeavesTheQueue)
{
	pk::sem_id sem = Make(0);
	// Long enough for the second waiter to queue behind it on a loaded machine.
	std::thread late([&] {
		EXPECT_EQ(pk::acquire_sem_etc(sem, 2, pk::B_RELATIVE_TIMEOUT, 200000), pk::B_TIMED_OUT);
	});
	ASSERT_TRUE(reaches(sem, -2));
	// Queued behind the request for 2, which brings the count to -3. When the first waiter gives
	// up, its 2 units leave the count and -1 remains.
	std::thread patient([&] { EXPECT_EQ(pk::acquire_sem(sem), pk::B_OK); });
	ASSERT_TRUE(reaches(sem, -3));
	late.join();
	// The one behind the one that left is at the head now.
	EXPECT_EQ(count_of(sem), -1);
	// One unit is enough now; had the timed-out request stayed at the head, this release would go
	// to it and the join below would hang.
	EXPECT_EQ(pk::release_sem(sem), pk::B_OK);
	patient.join();
	EXPECT_EQ(count_of(sem), 0);
	EXPECT_EQ(pk::delete_sem(sem), pk::B_OK);
}

TEST_P(PlatformSemaphore, GuardsACounterUnderStress)
{
	// A count of 1 makes the semaphore a mutex around the plain counter, so a lost increment shows
	// as a sum below 6 * 3000 = 18000.
	pk::sem_id sem = Make(1);
	constexpr int kThreads = 6;
	constexpr int kRounds = 3000;
	int64_t counter = 0;
	std::vector<std::thread> threads;
	for (int i = 0; i < kThreads; i++)
		threads.emplace_back([&] {
			for (int k = 0; k < kRounds; k++) {
				ASSERT_EQ(pk::acquire_sem(sem), pk::B_OK);
				counter++;
				ASSERT_EQ(pk::release_sem(sem), pk::B_OK);
			}
		});
	for (std::thread &t : threads)
		t.join();
	EXPECT_EQ(counter, (int64_t)kThreads * kRounds);
	// Acquires and releases were paired, so the count must be back where it started.
	EXPECT_EQ(count_of(sem), 1);
	EXPECT_EQ(pk::delete_sem(sem), pk::B_OK);
}

TEST_P(PlatformSemaphore, HandsOffBetweenTwoThreads)
{
	// Both start at 0, so neither side can run ahead: each round needs one release from the other
	// thread. A single lost wake-up would leave both threads blocked.
	pk::sem_id ping = Make(0);
	pk::sem_id pong = Make(0);
	constexpr int kRounds = 5000;
	std::thread other([&] {
		for (int k = 0; k < kRounds; k++) {
			ASSERT_EQ(pk::acquire_sem(ping), pk::B_OK);
			ASSERT_EQ(pk::release_sem(pong), pk::B_OK);
		}
	});
	for (int k = 0; k < kRounds; k++) {
		ASSERT_EQ(pk::release_sem(ping), pk::B_OK);
		ASSERT_EQ(pk::acquire_sem(pong), pk::B_OK);
	}
	other.join();
	EXPECT_EQ(pk::delete_sem(ping), pk::B_OK);
	EXPECT_EQ(pk::delete_sem(pong), pk::B_OK);
}

// Instantiates each parameterized test twice, and the function pointer decides whether its name
// ends in Local or Shared.
INSTANTIATE_TEST_SUITE_P(Kinds, PlatformSemaphore,
	::testing::Values(&pk::create_sem, &pk::create_shared_sem),
	[](const ::testing::TestParamInfo<Factory> &info) {
		return std::string(info.param == &pk::create_sem ? "Local" : "Shared");
	});

TEST(PlatformSemaphoreOwner, OnlySharedSemaphoresChangeTeams)
{
	pk::sem_id local = pk::create_sem(0, NULL);
	pk::sem_id shared = pk::create_shared_sem(0, NULL);
	EXPECT_EQ(local & pk::kSharedSemFlag, 0);
	EXPECT_NE(shared & pk::kSharedSemFlag, 0);
	// A local semaphore accepts just the team it already belongs to; handing it to another is
	// refused.
	EXPECT_EQ(pk::set_sem_owner(local, pk::kSystemTeam), pk::B_NOT_ALLOWED);
	EXPECT_EQ(pk::set_sem_owner(local, pk::current_team()), pk::B_OK);
	EXPECT_EQ(pk::set_sem_owner(shared, pk::kSystemTeam), pk::B_OK);
	// The refused team must leave the owner as it was, so the info below still shows the system
	// team set just before.
	EXPECT_EQ(pk::set_sem_owner(shared, 0x3ffffff0), pk::B_BAD_TEAM_ID);
	pk::sem_info info;
	ASSERT_EQ(pk::get_sem_info(shared, &info), pk::B_OK);
	EXPECT_EQ(info.team, pk::kSystemTeam);
	EXPECT_EQ(pk::delete_sem(local), pk::B_OK);
	EXPECT_EQ(pk::delete_sem(shared), pk::B_OK);
}
