// The stand-in's threads, clocks, sleeping, ports, areas, add-on images and global locks.

#include <gtest/gtest.h>

#include <string.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/kernel/Kernel.h"

namespace pk = platform::kernel;

namespace {

// Checks threads, clocks, ports, areas, loaded images and global locks of the kernel layer, mostly
// through returned ids and status codes. The small thread functions below give the thread tests
// something to observe: a run counter, a semaphore to block on and an early exit. Tests that need
// a second party start a std::thread and join it before they judge the outcome. Ids are used again
// after deletion to see that they are refused.
std::atomic<int> sRuns{0};

// The argument is a number carried in the pointer, and it comes back as the thread's exit status.
int32_t count_run(void *data)
{
	sRuns++;
	return (int32_t)(intptr_t)data;
}

// The pointer carries a semaphore id. The thread ends with the result of the acquire, so a status
// of 0 tells the waiter that the gate was opened and not deleted.
int32_t wait_at_gate(void *gate)
{
	return pk::acquire_sem((pk::sem_id)(intptr_t)gate);
}

int32_t exit_early(void *)
{
	// Does not return, which is why the function has no return statement.
	pk::exit_thread(77);
}

}  // namespace

TEST(PlatformThread, StartsSuspendedAndEndsOnceForEveryWaiter)
{
	// The counter outlives the test, so it is reset here for repeated runs in one process.
	sRuns = 0;
	pk::thread_id t = pk::spawn_thread(count_run, "counter", 150, (void *)(intptr_t)9);
	ASSERT_GT(t, 0);
	pk::thread_info info;
	ASSERT_EQ(pk::get_thread_info(t, &info), pk::B_OK);
	EXPECT_EQ(info.state, pk::B_THREAD_SUSPENDED);
	EXPECT_EQ(info.team, pk::current_team());
	// The requested 150 was cut down to the highest priority.
	EXPECT_EQ(info.priority, pk::B_REAL_TIME_PRIORITY);
	EXPECT_STREQ(info.name, "counter");
	EXPECT_EQ(sRuns.load(), 0);
	// Setting a priority returns the one before it: first the capped value, then 12. The
	// out-of-range -4 is accepted too.
	EXPECT_EQ(pk::set_thread_priority(t, 12), pk::B_REAL_TIME_PRIORITY);
	EXPECT_EQ(pk::set_thread_priority(t, -4), 12);
	// Changing the priority of a suspended thread must not start it.
	EXPECT_EQ(sRuns.load(), 0);
	EXPECT_EQ(pk::resume_thread(t), pk::B_OK);
	std::vector<std::thread> waiters;
	std::atomic<int> good{0};
	// The thread is already running, so some of these waiters may arrive after it has ended; each
	// of them must still get the status 9.
	for (int i = 0; i < 4; i++)
		waiters.emplace_back([&] {
			pk::status_t status;
			if (pk::wait_for_thread(t, &status) == pk::B_OK && status == 9)
				good++;
		});
	for (std::thread &w : waiters)
		w.join();
	EXPECT_EQ(good.load(), 4);
	EXPECT_EQ(sRuns.load(), 1);
	pk::status_t status = 0;
	// The exit status stays readable after the end, while the same id is refused for resuming and
	// for info below.
	EXPECT_EQ(pk::wait_for_thread(t, &status), pk::B_OK);
	EXPECT_EQ(status, 9);
	EXPECT_EQ(pk::resume_thread(t), pk::B_BAD_THREAD_ID);
	EXPECT_EQ(pk::get_thread_info(t, &info), pk::B_BAD_THREAD_ID);
}

TEST(PlatformThread, WaitResumesAndExitThreadGivesItsStatus)
{
	// Never resumed explicitly: waiting for a suspended thread starts it, or the wait below would
	// not end.
	pk::thread_id t = pk::spawn_thread(exit_early, NULL, pk::B_NORMAL_PRIORITY, NULL);
	pk::status_t status = 0;
	EXPECT_EQ(pk::wait_for_thread(t, &status), pk::B_OK);
	EXPECT_EQ(status, 77);
	pk::sem_id gate = pk::create_sem(0, "gate");
	pk::thread_id u = pk::spawn_thread(wait_at_gate, NULL, pk::B_NORMAL_PRIORITY,
		(void *)(intptr_t)gate);
	EXPECT_EQ(pk::resume_thread(u), pk::B_OK);
	// The closed gate keeps the thread alive here. Had it been able to finish, the second resume
	// could report a bad id instead of a bad state.
	EXPECT_EQ(pk::resume_thread(u), pk::B_BAD_THREAD_STATE);
	EXPECT_EQ(pk::release_sem(gate), pk::B_OK);
	EXPECT_EQ(pk::wait_for_thread(u, &status), pk::B_OK);
	EXPECT_EQ(status, 0);
	EXPECT_EQ(pk::delete_sem(gate), pk::B_OK);
	// Ids grow with each spawn, so the later thread has the larger one.
	EXPECT_GT(u, t);
}

TEST(PlatformThread, RefusesBadCalls)
{
	pk::status_t status;
	EXPECT_EQ(pk::spawn_thread(NULL, NULL, 10, NULL), pk::B_BAD_VALUE);
	// A thread waiting for itself would never wake, so the call is refused.
	EXPECT_EQ(pk::wait_for_thread(pk::find_thread(NULL), &status), pk::B_NOT_ALLOWED);
	EXPECT_EQ(pk::wait_for_thread(0x7ffffff0, &status), pk::B_BAD_THREAD_ID);
	EXPECT_EQ(pk::resume_thread(-1), pk::B_BAD_THREAD_ID);
	EXPECT_EQ(pk::set_thread_priority(0x7ffffff0, 10), pk::B_BAD_THREAD_ID);
}

TEST(PlatformThread, ThreadsItDidNotCreateGetIdsOfTheirOwn)
{
	pk::thread_id main = pk::find_thread(NULL);
	pk::thread_id other = 0;
	// A thread started by the C++ library gets an id when it first asks; the join makes the plain
	// variable ready to read.
	std::thread t([&] { other = pk::find_thread(NULL); });
	t.join();
	EXPECT_GT(main, 0);
	EXPECT_GT(other, 0);
	EXPECT_NE(main, other);
	EXPECT_EQ(pk::find_thread(NULL), main);
	pk::thread_info info;
	ASSERT_EQ(pk::get_thread_info(main, &info), pk::B_OK);
	EXPECT_EQ(info.state, pk::B_THREAD_RUNNING);
	EXPECT_NE(info.stack_base, nullptr);
}

TEST(PlatformClock, SystemTimeIsRealTimeLessBootTime)
{
	pk::bigtime_t boot = pk::boot_time();
	pk::system_info info;
	ASSERT_EQ(pk::get_system_info(&info), pk::B_OK);
	EXPECT_EQ(info.boot_time, boot);
	EXPECT_GT(info.cpu_count, 0);
	// The system clock is read between two readings of the real-time clock. Adding the boot time
	// must land between them, for example 1000 <= system + boot <= 1004 if those were the outer
	// readings.
	pk::bigtime_t before = pk::real_time_clock_usecs();
	pk::bigtime_t system = pk::system_time();
	pk::bigtime_t after = pk::real_time_clock_usecs();
	EXPECT_GE(system + boot, before);
	EXPECT_LE(system + boot, after);
	// One second of slack, because the second may change between the two readings.
	EXPECT_NEAR((double)pk::real_time_clock(), (double)(after / 1000000), 1.0);
}

TEST(PlatformClock, SleepsUntilTheirDeadlines)
{
	pk::bigtime_t start = pk::system_time();
	EXPECT_EQ(pk::snooze(2000), pk::B_OK);
	EXPECT_GE(pk::system_time() - start, 2000);
	EXPECT_EQ(pk::snooze(0), pk::B_OK);
	EXPECT_EQ(pk::snooze_until(pk::system_time() + 1000, pk::B_SYSTEM_TIMEBASE), pk::B_OK);
	// A deadline in the past returns at once with success; the unknown time base 2 is refused.
	EXPECT_EQ(pk::snooze_until(0, pk::B_REAL_TIME_TIMEBASE), pk::B_OK);
	EXPECT_EQ(pk::snooze_until(0, 2), pk::B_BAD_VALUE);
	// The sleeps ask for about 3 milliseconds together, so a whole second means that one of them
	// misread its deadline.
	EXPECT_LT(pk::system_time() - start, 1000000);
}

TEST(PlatformPort, QueuesMessagesInOrderAndFailsWhenDeleted)
{
	pk::port_id port = pk::create_port(2, "queue");
	ASSERT_GT(port, 0);
	EXPECT_EQ(pk::find_port("queue"), port);
	EXPECT_EQ(pk::write_port(port, 1, "one", 3), pk::B_OK);
	EXPECT_EQ(pk::write_port(port, 2, NULL, 0), pk::B_OK);
	// Two messages fill the port of capacity 2, so a third is refused without waiting.
	EXPECT_EQ(pk::write_port_etc(port, 3, "x", 1, pk::B_RELATIVE_TIMEOUT, 0), pk::B_WOULD_BLOCK);
	// The port is full and these writes have no time-out, so the arguments must be checked before
	// waiting for room; otherwise the calls would hang.
	EXPECT_EQ(pk::write_port(port, 3, NULL, 1), pk::B_BAD_VALUE);
	EXPECT_EQ(pk::write_port(port, 3, "x", pk::kMaxPortMessage + 1), pk::B_BAD_VALUE);
	EXPECT_EQ(pk::port_count(port), 2);
	pk::port_info info;
	ASSERT_EQ(pk::get_port_info(port, &info), pk::B_OK);
	EXPECT_EQ(info.capacity, 2);
	EXPECT_EQ(info.queue_count, 2);
	int32_t code;
	char buffer[2];
	// Two of the three bytes fit, and the return value is the number copied. The remaining byte is
	// dropped with its message, since the next read gets code 2.
	EXPECT_EQ(pk::read_port(port, &code, buffer, sizeof(buffer)), 2);
	EXPECT_EQ(code, 1);
	EXPECT_EQ(memcmp(buffer, "on", 2), 0);
	EXPECT_EQ(pk::read_port(port, &code, NULL, 0), 0);
	EXPECT_EQ(code, 2);
	EXPECT_EQ(pk::read_port_etc(port, &code, buffer, 2, pk::B_RELATIVE_TIMEOUT, 1000),
		pk::B_TIMED_OUT);
	std::thread reader([&] {
		int32_t c;
		EXPECT_EQ(pk::read_port(port, &c, NULL, 0), pk::B_BAD_PORT_ID);
	});
	// Whether the reader sleeps already or comes late, it fails the same way.
	EXPECT_EQ(pk::delete_port(port), pk::B_OK);
	reader.join();
	EXPECT_EQ(pk::write_port(port, 1, NULL, 0), pk::B_BAD_PORT_ID);
	EXPECT_EQ(pk::create_port(0, NULL), pk::B_BAD_VALUE);
	EXPECT_EQ(pk::create_port(pk::kMaxPortCapacity + 1, NULL), pk::B_BAD_VALUE);
	EXPECT_EQ(pk::find_port("queue"), pk::B_NAME_NOT_FOUND);
}

TEST(PlatformArea, ClonesShareMemoryThatOutlivesTheCreatorsArea)
{
	void *address = NULL;
	pk::area_id area = pk::create_area("memory", &address, pk::B_ANY_ADDRESS, pk::B_PAGE_SIZE,
		pk::B_NO_LOCK, pk::B_READ_AREA | pk::B_WRITE_AREA);
	ASSERT_GT(area, 0);
	strcpy(static_cast<char *>(address), "shared");
	EXPECT_EQ(pk::find_area("memory"), area);
	void *copy = NULL;
	pk::area_id clone = pk::clone_area("memory", &copy, pk::B_ANY_ADDRESS, pk::B_READ_AREA, area);
	ASSERT_GT(clone, 0);
	// Both mappings exist at once, so they need different addresses, yet they show the same bytes.
	EXPECT_NE(copy, address);
	EXPECT_STREQ(static_cast<char *>(copy), "shared");
	pk::area_info info;
	ASSERT_EQ(pk::get_area_info(area, &info), pk::B_OK);
	EXPECT_EQ(info.address, address);
	EXPECT_EQ(info.size, pk::B_PAGE_SIZE);
	EXPECT_EQ(info.team, pk::current_team());
	EXPECT_STREQ(info.name, "memory");
	EXPECT_EQ(pk::resize_area(area, 3 * pk::B_PAGE_SIZE), pk::B_OK);
	ASSERT_EQ(pk::get_area_info(area, &info), pk::B_OK);
	EXPECT_EQ(info.size, 3 * pk::B_PAGE_SIZE);
	// The address is taken from the fresh info, and writing the last byte of the third page shows
	// that the added pages are really mapped.
	static_cast<char *>(info.address)[3 * pk::B_PAGE_SIZE - 1] = 1;
	// Areas grow but do not shrink.
	EXPECT_EQ(pk::resize_area(area, pk::B_PAGE_SIZE), pk::B_NOT_ALLOWED);
	EXPECT_EQ(pk::set_area_protection(area, pk::B_READ_AREA), pk::B_OK);
	EXPECT_EQ(pk::delete_area(area), pk::B_OK);
	EXPECT_STREQ(static_cast<char *>(copy), "shared");
	// Both areas carry the same name; with the first gone, the lookup finds the clone.
	EXPECT_EQ(pk::find_area("memory"), clone);
	EXPECT_EQ(pk::delete_area(clone), pk::B_OK);
	EXPECT_EQ(pk::find_area("memory"), pk::B_NAME_NOT_FOUND);
	// 100 is not a multiple of the page size; the next call has a proper size but no place to
	// store the address.
	EXPECT_EQ(pk::create_area("x", &address, pk::B_ANY_ADDRESS, 100, 0, 3), pk::B_BAD_VALUE);
	EXPECT_EQ(pk::create_area("x", NULL, pk::B_ANY_ADDRESS, 4096, 0, 3), pk::B_BAD_VALUE);
	EXPECT_EQ(pk::delete_area(area), pk::B_BAD_VALUE);
	EXPECT_EQ(pk::clone_area("x", &copy, pk::B_ANY_ADDRESS, 3, area), pk::B_BAD_VALUE);
}

TEST(PlatformImage, LoadsAndLooksUpSymbols)
{
	// The C math library, with cos as a symbol that it is known to export.
	pk::image_id image = pk::load_add_on("libm.so.6");
	ASSERT_GT(image, 0);
	void *address = NULL;
	EXPECT_EQ(pk::get_image_symbol(image, "cos", pk::B_SYMBOL_TYPE_ANY, &address), pk::B_OK);
	EXPECT_NE(address, nullptr);
	EXPECT_EQ(pk::get_image_symbol(image, "no_such_symbol_here", pk::B_SYMBOL_TYPE_ANY, &address),
		pk::B_MISSING_SYMBOL);
	EXPECT_EQ(pk::unload_add_on(image), pk::B_OK);
	EXPECT_EQ(pk::unload_add_on(image), pk::B_BAD_IMAGE_ID);
	EXPECT_EQ(pk::load_add_on("/nonexistent/lib.so"), pk::B_ERROR);
}

TEST(PlatformGlobalLock, IsExclusiveAndRefusesTheSameThreadTwice)
{
	ASSERT_EQ(pk::lock_global(pk::kGlobalPortLock), pk::B_OK);
	// A second lock by the holder returns an error instead of waiting for itself.
	EXPECT_EQ(pk::lock_global(pk::kGlobalPortLock), pk::B_NOT_ALLOWED);
	std::atomic<bool> inside{false};
	std::thread other([&] {
		EXPECT_EQ(pk::lock_global(pk::kGlobalPortLock), pk::B_OK);
		inside = true;
		EXPECT_EQ(pk::unlock_global(pk::kGlobalPortLock), pk::B_OK);
	});
	// The other thread can set the flag only after the release below.
	EXPECT_FALSE(inside.load());
	EXPECT_EQ(pk::unlock_global(pk::kGlobalPortLock), pk::B_OK);
	other.join();
	EXPECT_TRUE(inside.load());
	// The other thread took the lock last and gave it back, so this thread no longer holds
	// anything to unlock.
	EXPECT_EQ(pk::unlock_global(pk::kGlobalPortLock), pk::B_NOT_ALLOWED);
	EXPECT_EQ(pk::lock_global(pk::kGlobalLockCount), pk::B_BAD_VALUE);
	EXPECT_NE(pk::table_directory(), nullptr);
}
