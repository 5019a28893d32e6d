// Named semaphores and ports stay usable whatever the processes using them die doing, and timed
// port calls keep their deadlines while others hold the port.

#include <gtest/gtest.h>

#include <signal.h>

#include <string>

#include <yolxx/kernel/Port.h>
#include <yolxx/kernel/Semaphore.h>
#include <yolxx/kernel/Time.h>

#include "kernel/IpcPeer.h"
#include "kernel/IpcTestUtil.h"

using ipc_test::CountOf;
using ipc_test::HoldsWithin;
using ipc_test::IpcPeer;
using ipc_test::kSecond;
using ipc_test::PortView;

TEST(KilledPeers, AHundredKilledWaitersAllComeOffTheSemaphore)
{
	const int kWaiters = 100;
	yol_sem *sem = yol_create_sem(0, "hundred waiters", 0);
	ASSERT_NE(sem, nullptr);
	{
		IpcPeer peer({"sem-waiters", "hundred waiters", std::to_string(kWaiters)});
		ASSERT_TRUE(peer.Started());
		for (int i = 0; i < kWaiters; i++)
			ASSERT_EQ(peer.ReadLine().compare(0, 8, "waiting "), 0) << i;
		ASSERT_TRUE(HoldsWithin(20 * kSecond, [&] { return CountOf(sem) == -kWaiters; }))
			<< CountOf(sem);
		// The waiters die with the process that forked them.
		peer.Kill();
		EXPECT_EQ(peer.Wait(), 128 + SIGKILL);
	}
	EXPECT_TRUE(HoldsWithin(20 * kSecond, [&] { return CountOf(sem) == 0; })) << CountOf(sem);
	EXPECT_EQ(yol_acquire_sem_etc(sem, 1, Y_RELATIVE_TIMEOUT, 0), Y_WOULD_BLOCK);
	EXPECT_EQ(yol_release_sem(sem), Y_OK);
	EXPECT_EQ(CountOf(sem), 1);
	EXPECT_EQ(yol_delete_sem(sem), Y_OK);
}

TEST(KilledPeers, ThousandProcessesKilledAtRandomMomentsLeaveThePortUsable)
{
	const int kKills = 1000;
	yol_port *port = yol_create_port(4, "killed users", 0);
	ASSERT_NE(port, nullptr);
	PortView view("killed users");
	{
		IpcPeer peer({"port-killer", "killed users", std::to_string(kKills)});
		ASSERT_TRUE(peer.Started());
		EXPECT_EQ(peer.ReadLine(120000), "killed " + std::to_string(kKills));
		EXPECT_EQ(peer.Wait(), 0);
	}
	int32 code = -1;
	char byte = 0;
	EXPECT_EQ(yol_write_port_etc(port, 5, "y", 1, Y_RELATIVE_TIMEOUT, 2 * kSecond), Y_OK);
	EXPECT_EQ(yol_read_port_etc(port, &code, &byte, 1, Y_RELATIVE_TIMEOUT, 2 * kSecond), Y_OK);
	EXPECT_EQ(code, 5);
	// What the dead waited for comes off the counters.
	EXPECT_TRUE(HoldsWithin(20 * kSecond, [&] {
		yol_port_count(port);
		return view.Readers() == 0 && view.Writers() == 0;
	})) << view.Readers() << " " << view.Writers();
	EXPECT_EQ(yol_delete_port(port), Y_OK);
}
