// Areas, named semaphores and named ports between processes, with the peer program ipc_peer.

#include <gtest/gtest.h>

#include <signal.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <yolxx/kernel/Area.h>
#include <yolxx/kernel/Port.h>
#include <yolxx/kernel/Semaphore.h>
#include <yolxx/kernel/Time.h>

#include "kernel/IpcPeer.h"
#include "kernel/IpcProtocol.h"
#include "kernel/IpcTestUtil.h"
#include "kernel/SharedLayout.h"
#include "kernel/TeamLedger.h"
#include "platform/kernel/Kernel.h"

using ipc_test::HoldsWithin;
using ipc_test::kSecond;

using ipc_test::IpcPeer;
using ipc_test::PortView;

namespace {

// The count goes below zero while someone waits: it then shows the size of the outstanding
// requests, so -7 means that 7 are still wanted.
int64 count_of(yol_sem *sem)
{
	return ipc_test::CountOf(sem);
}

}  // namespace

// The peer is a separate process that gets its role and the object's name as arguments. Its lines
// tell the parent how far it has come, and Go() lets it take the next step.
TEST(CrossProcessIpc, NamedSemaphoreCountsFromBothSides)
{
	yol_sem *sem = yol_create_sem(0, "both sides", 0);
	ASSERT_NE(sem, nullptr);
	IpcPeer peer({"sem-count", "both sides", "7"});
	ASSERT_TRUE(peer.Started());
	EXPECT_EQ(peer.ReadLine(), "released");
	EXPECT_EQ(count_of(sem), 7);
	// Takes the peer's 7 back without waiting, so the count is 0 when the roles change.
	EXPECT_EQ(yol_acquire_sem_etc(sem, 7, Y_RELATIVE_TIMEOUT, 0), Y_OK);
	// The peer now waits for 7 that the parent gives in two parts.
	peer.Go();
	// Waiting for -7 makes sure that the peer is already blocked. The releases then bring the
	// count to -4 and to 0, and only the second one can satisfy the whole request.
	ASSERT_TRUE(HoldsWithin(10 * kSecond, [&] { return count_of(sem) == -7; }));
	EXPECT_EQ(yol_release_sem_etc(sem, 3, 0), Y_OK);
	EXPECT_EQ(yol_release_sem_etc(sem, 4, 0), Y_OK);
	EXPECT_EQ(peer.ReadLine(), "acquired 0");
	EXPECT_EQ(peer.Wait(), 0);
	EXPECT_EQ(count_of(sem), 0);
	EXPECT_EQ(yol_delete_sem(sem), Y_OK);
}

TEST(CrossProcessIpc, PortMessagesArriveInOrderAndAFullPortBlocksTheWriter)
{
	const int kMessages = 40;
	yol_port *port = yol_create_port(3, "in order", 0);
	ASSERT_NE(port, nullptr);
	IpcPeer peer({"port-writer", "in order", std::to_string(kMessages)});
	ASSERT_EQ(peer.ReadLine(), "opened");
	// The port has room for three messages, so these writes finish although nobody reads yet.
	for (int i = 0; i < 3; i++)
		EXPECT_EQ(peer.ReadLine(), "wrote " + std::to_string(i) + " 0");
	// The fourth write waits for room.
	PortView view("in order");
	// The blocked writer is observed in the port itself, so no fixed delay has to be guessed.
	ASSERT_TRUE(HoldsWithin(10 * kSecond, [&] { return view.Writers() == 1; }));
	// The waiting message is not counted until there is room for it.
	EXPECT_EQ(yol_port_count(port), 3);
	for (int i = 0; i < kMessages; i++) {
		char buffer[4096];
		int32 code = -1;
		// Each read makes room for the peer's next write. The time limit turns a peer that has
		// stopped into a failure instead of a hang.
		ASSERT_EQ(yol_read_port_etc(port, &code, buffer, sizeof(buffer), Y_RELATIVE_TIMEOUT,
			10 * kSecond), Y_OK);
		std::string expected = ipc_test::MessageBytes(i);
		EXPECT_EQ(code, i);
		EXPECT_EQ(std::string(buffer, expected.size()), expected) << i;
	}
	EXPECT_EQ(peer.Wait(), 0);
	EXPECT_EQ(view.Writers(), 0);
	EXPECT_EQ(yol_port_count(port), 0);
	EXPECT_EQ(yol_delete_port(port), Y_OK);
}

TEST(CrossProcessIpc, PeerReadsWhatTheParentWrites)
{
	const int kMessages = 60;
	yol_port *port = yol_create_port(2, "to the peer", 0);
	ASSERT_NE(port, nullptr);
	IpcPeer peer({"port-reader", "to the peer", std::to_string(kMessages)});
	ASSERT_EQ(peer.ReadLine(), "reading");
	// The port holds two messages, so most of these writes depend on the peer reading at the same
	// time.
	for (int i = 0; i < kMessages; i++) {
		std::string bytes = ipc_test::MessageBytes(i);
		ASSERT_EQ(yol_write_port_etc(port, i, bytes.data(), bytes.size(), Y_RELATIVE_TIMEOUT,
			10 * kSecond), Y_OK);
	}
	EXPECT_EQ(peer.ReadLine(), "read " + std::to_string(kMessages));
	EXPECT_EQ(peer.Wait(), 0);
	EXPECT_EQ(yol_delete_port(port), Y_OK);
}

// Here the peer creates the area and the parent clones it, and each checks the bytes written by
// the other.
TEST(CrossProcessIpc, AreaWrittenByOneProcessIsReadByTheOther)
{
	IpcPeer peer({"area-writer", "pattern"});
	ASSERT_EQ(peer.ReadLine(), "filled");
	void *address = NULL;
	yol_area *area = yol_clone_area("pattern", &address, Y_READ_AREA | Y_WRITE_AREA, "test");
	ASSERT_NE(area, nullptr);
	yol_area_info info;
	ASSERT_EQ(yol_get_area_info(area, &info), Y_OK);
	EXPECT_EQ(info.size, 10000u);
	uint8 *bytes = static_cast<uint8 *>(address);
	bool same = true;
	// Each byte is checked before it is replaced. The values wrap at 256: byte 100 must be 300 -
	// 256 = 44 and becomes 255 - 44 = 211.
	for (int i = 0; i < 10000; i++) {
		same = same && bytes[i] == (uint8)(i * 3);
		bytes[i] = (uint8)(255 - i * 3);
	}
	EXPECT_TRUE(same);
	// Sent only after the last byte is written, so the peer never looks at a half-changed pattern.
	peer.Go();
	EXPECT_EQ(peer.ReadLine(), "saw the parent's bytes");
	EXPECT_EQ(peer.Wait(), 0);
	// The creator's end marked the area deleted; this clone keeps the memory.
	EXPECT_EQ(bytes[1], (uint8)252);
	EXPECT_EQ(yol_delete_area(area), Y_OK);
}

TEST(CrossProcessIpc, FourProcessesCountUnderOneLock)
{
	const int kPeers = 4, kRounds = 10000;
	// With a count of 1 the semaphore works as a lock: one process at a time gets through.
	yol_sem *lock = yol_create_sem(1, "counter lock", 0);
	void *address = NULL;
	yol_area *area = yol_create_area("counter", &address, sizeof(int64),
		Y_READ_AREA | Y_WRITE_AREA, "test", 0);
	ASSERT_TRUE(lock != NULL && area != NULL);
	std::vector<std::unique_ptr<IpcPeer>> peers;
	for (int i = 0; i < kPeers; i++) {
		peers.emplace_back(new IpcPeer({"counter", "counter lock", "counter",
			std::to_string(kRounds)}));
		// Waits until each peer is ready, so that all four start counting at about the same time
		// and really compete for the lock.
		ASSERT_EQ(peers.back()->ReadLine(), "ready");
	}
	for (auto &peer : peers)
		peer->Go();
	for (auto &peer : peers) {
		EXPECT_EQ(peer->ReadLine(60000), "counted");
		EXPECT_EQ(peer->Wait(), 0);
	}
	// 4 * 10000 = 40000. If two processes had been inside the lock together, an increment could be
	// lost and the sum would be smaller.
	EXPECT_EQ(static_cast<yol_shared::Le<int64> *>(address)->Get(), (int64)kPeers * kRounds);
	EXPECT_EQ(count_of(lock), 1);
	EXPECT_EQ(yol_delete_area(area), Y_OK);
	EXPECT_EQ(yol_delete_sem(lock), Y_OK);
}

// A process killed by a signal cannot take back its request, so the semaphore has to notice the
// death and correct its count.
TEST(CrossProcessIpc, PeerKilledWhileWaitingLeavesTheSemaphoreUsable)
{
	yol_sem *sem = yol_create_sem(0, "survivor", 0);
	ASSERT_NE(sem, nullptr);
	{
		IpcPeer peer({"sem-waiter", "survivor"});
		ASSERT_EQ(peer.ReadLine().compare(0, 8, "waiting "), 0);
		// The peer is killed only after its request shows in the count; earlier there would be
		// nothing to clean up.
		ASSERT_TRUE(HoldsWithin(10 * kSecond, [&] { return count_of(sem) == -1; }));
		peer.Kill();
		EXPECT_EQ(peer.Wait(), 128 + SIGKILL);
	}
	// The dead waiter's request comes off the count.
	EXPECT_TRUE(HoldsWithin(10 * kSecond, [&] { return count_of(sem) == 0; }));
	// The count must be exactly 0: a release made up for the dead process would let this succeed.
	EXPECT_EQ(yol_acquire_sem_etc(sem, 1, Y_RELATIVE_TIMEOUT, 0), Y_WOULD_BLOCK);
	EXPECT_EQ(yol_release_sem(sem), Y_OK);
	EXPECT_EQ(yol_acquire_sem_etc(sem, 1, Y_RELATIVE_TIMEOUT, 10 * kSecond), Y_OK);
	// A waiter of this process is served by a release as before.
	std::thread waiter([&] {
		EXPECT_EQ(yol_acquire_sem_etc(sem, 2, Y_RELATIVE_TIMEOUT, 20 * kSecond), Y_OK);
	});
	ASSERT_TRUE(HoldsWithin(10 * kSecond, [&] { return count_of(sem) == -2; }));
	EXPECT_EQ(yol_release_sem_etc(sem, 2, 0), Y_OK);
	waiter.join();
	EXPECT_EQ(count_of(sem), 0);
	EXPECT_EQ(yol_delete_sem(sem), Y_OK);
}

TEST(CrossProcessIpc, PeerKilledWhileBlockedLeavesThePortUsable)
{
	yol_port *port = yol_create_port(1, "survivor port", 0);
	ASSERT_NE(port, nullptr);
	PortView view("survivor port");
	{
		IpcPeer peer({"blocked-reader", "survivor port"});
		ASSERT_EQ(peer.ReadLine(), "reading");
		ASSERT_TRUE(HoldsWithin(10 * kSecond, [&] { return view.Readers() == 1; }));
		peer.Kill();
		EXPECT_EQ(peer.Wait(), 128 + SIGKILL);
	}
	// Each round fills and empties the only place in the port. A message or a wake-up spent on the
	// dead reader would make one of the rounds run out of time.
	for (int i = 0; i < 20; i++) {
		ASSERT_EQ(yol_write_port_etc(port, i, &i, sizeof(i), Y_RELATIVE_TIMEOUT, 10 * kSecond),
			Y_OK);
		int32 code = -1, value = -1;
		ASSERT_EQ(yol_read_port_etc(port, &code, &value, sizeof(value), Y_RELATIVE_TIMEOUT,
			10 * kSecond), Y_OK);
		EXPECT_EQ(code, i);
	}
	EXPECT_TRUE(HoldsWithin(10 * kSecond, [&] { return view.Readers() == 0; }));
	// A reader of this process blocks and is woken by a write, without delays.
	std::thread reader([&] {
		int32 code = -1;
		EXPECT_EQ(yol_read_port_etc(port, &code, NULL, 0, Y_RELATIVE_TIMEOUT, 20 * kSecond), Y_OK);
		EXPECT_EQ(code, 99);
	});
	// The clock starts only once the reader is blocked, so what is measured is the waking and not
	// the start of the thread.
	ASSERT_TRUE(HoldsWithin(10 * kSecond, [&] { return view.Readers() == 1; }));
	y_bigtime_t start = y_system_time();
	EXPECT_EQ(yol_write_port(port, 99, NULL, 0), Y_OK);
	reader.join();
	// Half a second is far below the reader's limit of 20 seconds, so it was the write that woke
	// it.
	EXPECT_LT(y_system_time() - start, kSecond / 2);
	EXPECT_EQ(yol_port_count(port), 0);
	EXPECT_EQ(yol_delete_port(port), Y_OK);
}

TEST(CrossProcessIpc, PeerKilledHoldingThePortLockLeavesThePortUsable)
{
	yol_port *port = yol_create_port(2, "held port", 0);
	ASSERT_NE(port, nullptr);
	{
		IpcPeer peer({"port-lock-holder", "held port"});
		ASSERT_EQ(peer.ReadLine(), "holding");
		peer.Kill();
		EXPECT_EQ(peer.Wait(), 128 + SIGKILL);
	}
	// The next call finds the holder dead and takes the lock back.
	EXPECT_EQ(yol_write_port_etc(port, 1, "x", 1, Y_RELATIVE_TIMEOUT, 0), Y_OK);
	EXPECT_EQ(yol_port_count(port), 1);
	int32 code;
	char byte;
	EXPECT_EQ(yol_read_port(port, &code, &byte, 1), Y_OK);
	EXPECT_EQ(byte, 'x');
	EXPECT_EQ(yol_delete_port(port), Y_OK);
}

// The peer dies while it holds the semaphore's inner block, not while it waits. The count is
// intact afterwards: 1 - 1 + 2 = 2.
TEST(CrossProcessIpc, PeerKilledInsideASemaphoreCallLeavesItUsable)
{
	yol_sem *sem = yol_create_sem(1, "robust block", 0);
	ASSERT_NE(sem, nullptr);
	{
		IpcPeer peer({"block-holder", "robust block"});
		ASSERT_EQ(peer.ReadLine(), "holding");
		peer.Kill();
		EXPECT_EQ(peer.Wait(), 128 + SIGKILL);
	}
	EXPECT_EQ(yol_acquire_sem_etc(sem, 1, Y_RELATIVE_TIMEOUT, 0), Y_OK);
	EXPECT_EQ(yol_release_sem_etc(sem, 2, 0), Y_OK);
	EXPECT_EQ(count_of(sem), 2);
	EXPECT_EQ(yol_delete_sem(sem), Y_OK);
}

TEST(CrossProcessIpc, ProcessesOpeningOnePortTogetherAllGetIt)
{
	const int kPeers = 4;
	std::vector<std::unique_ptr<IpcPeer>> peers;
	for (int i = 0; i < kPeers; i++)
		peers.emplace_back(new IpcPeer({"create-or-open", "first port"}));
	for (auto &peer : peers)
		peer->Go();
	int created = 0, opened = 0;
	for (auto &peer : peers) {
		std::string line = peer->ReadLine();
		// A line that is neither of the two raises neither sum, so a peer that failed shows up in
		// the checks below.
		created += line == "created";
		opened += line == "opened";
	}
	EXPECT_EQ(created, 1);
	EXPECT_EQ(opened, kPeers - 1);
	for (auto &peer : peers) {
		// The peers keep the port open until this second signal, which comes after all of them
		// have reported. One that left early could otherwise take the port away from a slower one.
		peer->Go();
		EXPECT_EQ(peer->Wait(), 0);
	}
}

TEST(TeamLedger, SharesOfDeadProcessesComeOffOnce)
{
	yol_shared::TeamLedger ledger;
	// All zero is the empty ledger: a share whose team is 0 is free.
	memset(&ledger, 0, sizeof(ledger));
	yol_ledger_add(&ledger, 1, 3);
	yol_ledger_add(&ledger, 2, 1);
	EXPECT_FALSE(yol_ledger_has_others(&ledger));
	// A process that never was (or is gone) holds shares of both kinds.
	const int32 kGone = 0x3ffffff0;
	ASSERT_FALSE(platform::kernel::is_team_alive(kGone));
	// Written straight into the slots, because yol_ledger_add() books shares for the calling
	// process only.
	ledger.shares[10].team.Set(kGone);
	ledger.shares[10].kind.Set(1);
	ledger.shares[10].count.Set(5);
	ledger.shares[11].team.Set(kGone);
	ledger.shares[11].kind.Set(2);
	ledger.shares[11].count.Set(7);
	// One past the last slot in use, which is slot 11.
	ledger.used.Set(12);
	EXPECT_TRUE(yol_ledger_has_others(&ledger));
	int64 dropped[3] = {0, 0, 0};
	// Adds up what is dropped by kind, so kinds 1 and 2 use their own index and place 0 stays
	// unused.
	auto drop = [](void *context, int32 kind, int64 count) {
		static_cast<int64 *>(context)[kind] += count;
	};
	EXPECT_TRUE(yol_ledger_reap(&ledger, true, drop, dropped));
	EXPECT_EQ(dropped[1], 5);
	EXPECT_EQ(dropped[2], 7);
	EXPECT_FALSE(yol_ledger_has_others(&ledger));
	// The first pass cleared the dead shares, so a second one finds nothing to drop and says so.
	EXPECT_FALSE(yol_ledger_reap(&ledger, true, drop, dropped));
	// This process's shares stay, and go when given back.
	yol_ledger_add(&ledger, 1, -3);
	yol_ledger_add(&ledger, 2, -1);
	for (const yol_shared::TeamShare &share : ledger.shares)
		EXPECT_EQ(share.team.Get(), 0);
	// Without force a look waits for its interval.
	ledger.shares[0].team.Set(kGone);
	ledger.shares[0].kind.Set(1);
	ledger.shares[0].count.Set(1);
	ledger.used.Set(1);
	// The last look is set to now, so the pass without force returns at once although a dead share
	// is waiting. The forced pass then takes it.
	ledger.lastLook.Set(y_real_time_clock_usecs());
	EXPECT_FALSE(yol_ledger_reap(&ledger, false, drop, dropped));
	EXPECT_TRUE(yol_ledger_reap(&ledger, true, drop, dropped));
	// The result stops at zero: 3 - 5 gives 0 and not -2. The second case would leave the range of
	// int64 and gives 0 as well.
	EXPECT_EQ(yol_ledger_subtract(3, 5), 0);
	EXPECT_EQ(yol_ledger_subtract(-0x7fffffffffffffffLL, 5), 0);
	EXPECT_EQ(yol_ledger_subtract(9, 5), 4);
}
