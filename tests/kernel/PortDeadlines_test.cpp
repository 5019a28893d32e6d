// Timed port calls end by their deadlines while another thread or process holds the port's lock,
// even one that is stopped; a waiter that times out behind the lock is counted out later.

#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include <yolxx/kernel/Port.h>
#include <yolxx/kernel/Time.h>

#include "kernel/IpcPeer.h"
#include "kernel/IpcTestUtil.h"

using ipc_test::HoldsWithin;
using ipc_test::IpcPeer;
using ipc_test::kSecond;
using ipc_test::PortView;

namespace {

// Longer than the 150 ms any call waits for a held lock.
constexpr y_bigtime_t kTimeOut = 200000;
// Past the deadline a call may take this long to return (sanitizer builds are slow).
constexpr y_bigtime_t kLate = kSecond / 2;

pthread_mutex_t *lock_of(const PortView &view)
{
	return reinterpret_cast<pthread_mutex_t *>(view.Tail()->lock);
}

// A thread that holds the port's lock until told to let go.
class LockHolder {
public:
	explicit LockHolder(pthread_mutex_t *lock)
		: fThread([this, lock] {
			  pthread_mutex_lock(lock);
			  fHeld = true;
			  HoldsWithin(20 * kSecond, [&] { return fRelease.load(); });
			  pthread_mutex_unlock(lock);
		  })
	{
		HoldsWithin(20 * kSecond, [&] { return fHeld.load(); });
	}
	~LockHolder() { Release(); }

	bool Held() const { return fHeld; }
	void Release()
	{
		fRelease = true;
		if (fThread.joinable())
			fThread.join();
	}

private:
	std::atomic<bool> fHeld{false};
	std::atomic<bool> fRelease{false};
	std::thread fThread;
};

struct TimedCall {
	const char *what;
	std::function<y_status_t(yol_port *, uint32 flags, y_bigtime_t timeout)> call;
};

const TimedCall kTimedCalls[] = {
	{"write", [](yol_port *port, uint32 flags, y_bigtime_t timeout) {
		 return yol_write_port_etc(port, 1, "x", 1, flags, timeout);
	 }},
	{"read", [](yol_port *port, uint32 flags, y_bigtime_t timeout) {
		 int32 code;
		 char byte;
		 return yol_read_port_etc(port, &code, &byte, 1, flags, timeout);
	 }},
	{"buffer size", [](yol_port *port, uint32 flags, y_bigtime_t timeout) {
		 return (y_status_t)yol_port_buffer_size_etc(port, flags, timeout);
	 }},
};

// Every timed call on the held port: a relative time-out of 0 would block (after the moment a
// live holder may keep the lock), a relative and an absolute one end at their deadline.
void expect_deadlines_kept(yol_port *port)
{
	for (const TimedCall &c : kTimedCalls) {
		y_bigtime_t start = y_real_time_clock_usecs();
		EXPECT_EQ(c.call(port, Y_RELATIVE_TIMEOUT, 0), Y_WOULD_BLOCK) << c.what;
		EXPECT_LT(y_real_time_clock_usecs() - start, kLate) << c.what;

		start = y_real_time_clock_usecs();
		EXPECT_EQ(c.call(port, Y_RELATIVE_TIMEOUT, kTimeOut), Y_TIMED_OUT) << c.what;
		y_bigtime_t took = y_real_time_clock_usecs() - start;
		EXPECT_GE(took, kTimeOut - 1000) << c.what;
		EXPECT_LT(took, kTimeOut + kLate) << c.what;

		start = y_real_time_clock_usecs();
		EXPECT_EQ(c.call(port, Y_ABSOLUTE_TIMEOUT, start + kTimeOut), Y_TIMED_OUT) << c.what;
		EXPECT_LT(y_real_time_clock_usecs() - start, kTimeOut + kLate) << c.what;
	}
}

}  // namespace

TEST(PortDeadlines, AnotherThreadHoldingTheLockDelaysNoCallPastItsDeadline)
{
	yol_port *port = yol_create_port(2, "held by a thread", 0);
	ASSERT_NE(port, nullptr);
	PortView view("held by a thread", Y_READ_AREA | Y_WRITE_AREA);
	ASSERT_NE(view.area, nullptr);
	{
		LockHolder holder(lock_of(view));
		ASSERT_TRUE(holder.Held());
		expect_deadlines_kept(port);
	}
	EXPECT_EQ(yol_write_port_etc(port, 1, "x", 1, Y_RELATIVE_TIMEOUT, 0), Y_OK);
	EXPECT_EQ(yol_port_count(port), 1);
	EXPECT_EQ(yol_delete_port(port), Y_OK);
}

TEST(PortDeadlines, AStoppedProcessHoldingTheLockDelaysNoCallPastItsDeadline)
{
	yol_port *port = yol_create_port(2, "held by a stopped peer", 0);
	ASSERT_NE(port, nullptr);
	{
		IpcPeer peer({"port-lock-holder", "held by a stopped peer"});
		ASSERT_EQ(peer.ReadLine(), "holding");
		ASSERT_EQ(kill(peer.Pid(), SIGSTOP), 0);
		expect_deadlines_kept(port);
		peer.Kill();
		EXPECT_EQ(peer.Wait(), 128 + SIGKILL);
	}
	// The lock comes back from the dead holder.
	EXPECT_EQ(yol_write_port_etc(port, 1, "x", 1, Y_RELATIVE_TIMEOUT, 0), Y_OK);
	EXPECT_EQ(yol_port_count(port), 1);
	EXPECT_EQ(yol_delete_port(port), Y_OK);
}

TEST(PortDeadlines, AWaiterTimedOutBehindTheLockIsCountedOutByTheNextCall)
{
	yol_port *port = yol_create_port(1, "late waiter", 0);
	ASSERT_NE(port, nullptr);
	PortView view("late waiter", Y_READ_AREA | Y_WRITE_AREA);
	ASSERT_NE(view.area, nullptr);
	std::atomic<bool> done{false};
	std::atomic<y_status_t> result{1};
	std::atomic<y_bigtime_t> took{0};
	std::thread reader([&] {
		int32 code;
		y_bigtime_t start = y_real_time_clock_usecs();
		result = yol_read_port_etc(port, &code, NULL, 0, Y_RELATIVE_TIMEOUT, 2 * kTimeOut);
		took = y_real_time_clock_usecs() - start;
		done = true;
	});
	ASSERT_TRUE(HoldsWithin(20 * kSecond, [&] { return view.Readers() == 1; }));
	{
		// The reader wakes at its deadline and finds the lock taken.
		LockHolder holder(lock_of(view));
		ASSERT_TRUE(HoldsWithin(20 * kSecond, [&] { return done.load(); }));
		EXPECT_EQ(result.load(), Y_TIMED_OUT);
		EXPECT_LT(took.load(), 2 * kTimeOut + kLate);
		EXPECT_EQ(view.Readers(), 1);
	}
	reader.join();
	EXPECT_EQ(yol_port_count(port), 0);
	EXPECT_EQ(view.Readers(), 0);
	EXPECT_EQ(yol_delete_port(port), Y_OK);
}

TEST(PortDeadlines, LocalPortsKeepTheirDeadlinesToo)
{
	yol_port *port = yol_create_port(1, NULL, 0);
	ASSERT_NE(port, nullptr);
	ASSERT_EQ(yol_write_port(port, 1, NULL, 0), Y_OK);
	// A full port: the writer waits until its deadline, relative or absolute.
	y_bigtime_t start = y_real_time_clock_usecs();
	EXPECT_EQ(yol_write_port_etc(port, 2, NULL, 0, Y_ABSOLUTE_TIMEOUT, start + kTimeOut),
		Y_TIMED_OUT);
	y_bigtime_t took = y_real_time_clock_usecs() - start;
	EXPECT_GE(took, kTimeOut - 1000);
	EXPECT_LT(took, kTimeOut + kLate);
	EXPECT_EQ(yol_write_port_etc(port, 2, NULL, 0, Y_RELATIVE_TIMEOUT, 0), Y_WOULD_BLOCK);
	EXPECT_EQ(yol_delete_port(port), Y_OK);
}
