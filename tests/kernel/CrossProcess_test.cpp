// The platform stand-in across processes, with a real peer program.

#include <gtest/gtest.h>

#include <string>

#include "common/Wait.h"
#include "kernel/Peer.h"
#include "platform/kernel/Kernel.h"

namespace pk = platform::kernel;

namespace {

// Each test starts one peer process for a single scenario, passes it an id or reads back the ids
// it reports, and then checks what this process sees through the kernel calls. The peer's lines
// are the points of synchronisation: reading one proves that the peer has come at least that far,
// and scenarios with a second step hold there until Go(). Peers end either by themselves or by
// Kill(), so the tests cover both orderly exit and sudden death. Time limits are in microseconds
// and keep a lost wake-up from hanging the run.
constexpr pk::bigtime_t kSecond = 1000000;

// A limit of 0 takes a unit only if one is free at once.
pk::status_t acquire_within(pk::sem_id sem, pk::bigtime_t limit)
{
	return pk::acquire_sem_etc(sem, 1, pk::B_RELATIVE_TIMEOUT, limit);
}

// Polls a condition until it holds or the limit passes.
template <class F>
bool holds_within(pk::bigtime_t limit, F condition)
{
	return test_wait::WaitUntil(condition, std::chrono::microseconds(limit));
}

int32_t count_of(pk::sem_id sem)
{
	// If the call fails without writing a count, the caller gets this value, which no test
	// expects, instead of a plausible 0.
	int32_t count = 0x7fffffff;
	pk::get_sem_count(sem, &count);
	return count;
}

}  // namespace

TEST(CrossProcess, SemaphoreReleasedByPeerWakesParent)
{
	pk::sem_id sem = pk::create_shared_sem(0, "wake me");
	ASSERT_GT(sem, 0);
	Peer peer;
	ASSERT_TRUE(peer.Start({"release", std::to_string(sem)}));
	ASSERT_EQ(peer.ReadLine(), "ready");
	peer.Go();
	// The release may come before or after this wait begins; both orders pass, because an early
	// release leaves a count of 1 to take.
	EXPECT_EQ(acquire_within(sem, 10 * kSecond), pk::B_OK);
	EXPECT_EQ(peer.ReadLine(), "released 0");
	EXPECT_EQ(peer.Wait(), 0);
	EXPECT_EQ(pk::delete_sem(sem), pk::B_OK);
}

TEST(CrossProcess, PeerKilledWhileWaitingLeavesSemaphoreUsable)
{
	pk::sem_id sem = pk::create_shared_sem(0, "contended");
	ASSERT_GT(sem, 0);
	Peer peer;
	ASSERT_TRUE(peer.Start({"wait", std::to_string(sem)}));
	std::vector<long> team = peer.ReadNumbers("waiting");
	ASSERT_EQ(team.size(), 1u);
	// The peer prints its line before it calls acquire_sem, so the line alone doesn't prove that
	// it waits. The count falling from 0 to -1 does, and only then does the kill hit a queued
	// waiter.
	ASSERT_TRUE(holds_within(10 * kSecond, [&] { return count_of(sem) == -1; }));
	peer.Kill();
	EXPECT_EQ(peer.Wait(), 128 + SIGKILL);

	// The release goes to the dead waiter first; the parent's wait finds it dead and gets the
	// count back.
	EXPECT_EQ(pk::release_sem(sem), pk::B_OK);
	EXPECT_EQ(acquire_within(sem, 10 * kSecond), pk::B_OK);
	EXPECT_FALSE(pk::is_team_alive((pk::team_id)team[0]));
	// Neither the dead waiter's -1 nor the unit released to it may linger, so the count is back at
	// exactly 0.
	EXPECT_EQ(count_of(sem), 0);
	EXPECT_EQ(pk::release_sem(sem), pk::B_OK);
	EXPECT_EQ(acquire_within(sem, 0), pk::B_OK);
	EXPECT_EQ(pk::delete_sem(sem), pk::B_OK);
}

TEST(CrossProcess, PeerKilledHoldingAGlobalLockLeavesItUsable)
{
	for (int32_t which : {pk::kGlobalSemaphoreLock, pk::kGlobalAreaLock}) {
		Peer peer;
		ASSERT_TRUE(peer.Start({"hold-global", std::to_string(which)}));
		// The peer reports only after lock_global returned, so the kill is sure to hit the holder.
		ASSERT_EQ(peer.ReadLine(), "locked 0");
		peer.Kill();
		EXPECT_EQ(peer.Wait(), 128 + SIGKILL);
		// B_OWNER_DIED still hands over the lock, which is why it is unlocked next. The second
		// round must give plain B_OK, showing that the dead owner is reported once.
		EXPECT_EQ(pk::lock_global(which), pk::B_OWNER_DIED);
		EXPECT_EQ(pk::unlock_global(which), pk::B_OK);
		EXPECT_EQ(pk::lock_global(which), pk::B_OK);
		EXPECT_EQ(pk::unlock_global(which), pk::B_OK);
	}
}

TEST(CrossProcess, PeerObjectsEndWithItExceptThoseGivenToTeam2)
{
	Peer peer;
	ASSERT_TRUE(peer.Start({"create"}));
	std::vector<long> ids = peer.ReadNumbers("created");
	// The order is semaphore, kept semaphore, port, kept port; the peer gave the two kept ones to
	// kSystemTeam before reporting.
	ASSERT_EQ(ids.size(), 4u);
	std::vector<long> area = peer.ReadNumbers("area");
	ASSERT_EQ(area.size(), 1u);
	pk::sem_info si;
	pk::port_info pi;
	pk::area_info ai;
	// The peer blocks until Go(), so these checks run while the owner is alive.
	ASSERT_EQ(pk::get_sem_info((pk::sem_id)ids[0], &si), pk::B_OK);
	EXPECT_EQ((pid_t)si.team, peer.Pid());
	ASSERT_EQ(pk::get_area_info((pk::area_id)area[0], &ai), pk::B_OK);
	EXPECT_GT(pk::find_port("peer port"), 0);
	peer.Go();
	EXPECT_EQ(peer.Wait(), 0);

	// Removal may show only some time after the exit, so all three lookups are polled until they
	// fail together.
	EXPECT_TRUE(holds_within(2 * kSecond, [&] {
		return pk::get_sem_info((pk::sem_id)ids[0], &si) != pk::B_OK
			&& pk::get_port_info((pk::port_id)ids[2], &pi) != pk::B_OK
			&& pk::get_area_info((pk::area_id)area[0], &ai) != pk::B_OK;
	}));
	EXPECT_EQ(pk::find_port("peer port"), pk::B_NAME_NOT_FOUND);
	EXPECT_EQ(pk::find_area("peer area"), pk::B_NAME_NOT_FOUND);

	ASSERT_EQ(pk::get_sem_info((pk::sem_id)ids[1], &si), pk::B_OK);
	EXPECT_EQ(si.team, pk::kSystemTeam);
	EXPECT_EQ(si.count, 2);
	ASSERT_EQ(pk::get_port_info((pk::port_id)ids[3], &pi), pk::B_OK);
	EXPECT_EQ(pi.team, pk::kSystemTeam);
	EXPECT_EQ(pi.capacity, 4);
	EXPECT_EQ(pk::find_port("kept port"), (pk::port_id)ids[3]);
	// One message fits the empty port of capacity 4, so the write needs no reader.
	EXPECT_EQ(pk::write_port((pk::port_id)ids[3], 7, "x", 1), pk::B_OK);
	EXPECT_EQ(pk::delete_sem((pk::sem_id)ids[1]), pk::B_OK);
	EXPECT_EQ(pk::delete_port((pk::port_id)ids[3]), pk::B_OK);
}

TEST(CrossProcess, WaiterOfADeadOwnersSemaphoreFails)
{
	Peer peer;
	ASSERT_TRUE(peer.Start({"own-sem"}));
	std::vector<long> sem = peer.ReadNumbers("sem");
	ASSERT_EQ(sem.size(), 1u);
	peer.Kill();
	EXPECT_EQ(peer.Wait(), 128 + SIGKILL);
	pk::bigtime_t start = pk::system_time();
	EXPECT_EQ(acquire_within((pk::sem_id)sem[0], 10 * kSecond), pk::B_BAD_SEM_ID);
	// The semaphore has a count of 0, so the wait can't succeed. Failing in under 3 s of the 10 s
	// allowed shows that the dead owner was noticed, not that the limit ran out.
	EXPECT_LT(pk::system_time() - start, 3 * kSecond);
}

TEST(CrossProcess, PortMessageFromPeerArrives)
{
	pk::port_id port = pk::create_port(1, "to parent");
	ASSERT_GT(port, 0);
	Peer peer;
	ASSERT_TRUE(peer.Start({"write-port", std::to_string(port)}));
	int32_t code = 0;
	char buffer[16] = {};
	// The result is the message size, 5. The peer sends no terminator; the zeroed buffer supplies
	// it for the string comparison.
	EXPECT_EQ(pk::read_port_etc(port, &code, buffer, sizeof(buffer), pk::B_RELATIVE_TIMEOUT,
		10 * kSecond), 5);
	EXPECT_EQ(code, 42);
	EXPECT_STREQ(buffer, "hello");
	EXPECT_EQ(peer.ReadLine(), "wrote 0");
	EXPECT_EQ(peer.Wait(), 0);
	EXPECT_EQ(pk::delete_port(port), pk::B_OK);
}

TEST(CrossProcess, AreaWrittenByPeerIsSeenHereAndOutlivesItsClone)
{
	void *address;
	pk::area_id area = pk::create_area("shared page", &address, pk::B_ANY_ADDRESS,
		pk::B_PAGE_SIZE, pk::B_NO_LOCK, pk::B_READ_AREA | pk::B_WRITE_AREA);
	ASSERT_GT(area, 0);
	Peer peer;
	ASSERT_TRUE(peer.Start({"write-area", std::to_string(area)}));
	std::vector<long> clone = peer.ReadNumbers("cloned");
	ASSERT_EQ(clone.size(), 1u);
	EXPECT_GT(clone[0], 0);
	// The peer writes before it reports the clone, so the text is already there once the line has
	// been read.
	EXPECT_STREQ(static_cast<char *>(address), "written by the peer");
	peer.Go();
	EXPECT_EQ(peer.Wait(), 0);
	pk::area_info info;
	// The clone goes with its process, while the original area and its contents stay.
	EXPECT_NE(pk::get_area_info((pk::area_id)clone[0], &info), pk::B_OK);
	EXPECT_STREQ(static_cast<char *>(address), "written by the peer");
	EXPECT_EQ(pk::delete_area(area), pk::B_OK);
}
