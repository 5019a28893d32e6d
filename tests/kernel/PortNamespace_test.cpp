// Named ports take their semaphores' names: ports and semaphores share one namespace.

#include <gtest/gtest.h>

#include <yolxx/kernel/Port.h>
#include <yolxx/kernel/Semaphore.h>

#include "kernel/IpcTestUtil.h"

TEST(PortNamespace, APortTakesItsNameAndTheNamesWithRAndW)
{
	const char *const taken[] = {"ns", "nsr", "nsw"};
	for (const char *name : taken) {
		// A semaphore of one of the names keeps the port from being made.
		yol_sem *sem = yol_create_sem(0, name, 0);
		ASSERT_NE(sem, nullptr) << name;
		ipc_test::Captured([&] { EXPECT_EQ(yol_create_port(1, "ns", 0), nullptr) << name; });
		EXPECT_EQ(yol_delete_sem(sem), Y_OK);
	}
	yol_port *port = yol_create_port(1, "ns", 0);
	ASSERT_NE(port, nullptr);
	for (const char *name : taken)
		ipc_test::Captured([&] { EXPECT_EQ(yol_create_sem(0, name, 0), nullptr) << name; });
	// The port "nsr" would need the semaphore "nsr" that the port "ns" holds.
	ipc_test::Captured([&] { EXPECT_EQ(yol_create_port(1, "nsr", 0), nullptr); });
	EXPECT_EQ(yol_delete_port(port), Y_OK);
}
