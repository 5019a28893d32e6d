#pragma once
// The one way tests wait: until a condition holds, within a limit that defaults to the deadline no
// test step may pass. Reaching the limit is a failure the caller reports, never a guess at how
// long something takes; a thread that failed an assertion therefore cannot hang the suite.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace test_wait {

// No test step may take longer than this.
constexpr std::chrono::seconds kDeadline(20);

inline std::chrono::steady_clock::time_point
Deadline(std::chrono::microseconds limit = kDeadline)
{
	return std::chrono::steady_clock::now() + limit;
}

// Polls the condition every millisecond until it holds: true; false when the limit passed first.
template <class F>
bool
WaitUntil(F condition, std::chrono::microseconds limit = kDeadline)
{
	const auto end = Deadline(limit);
	while (!condition()) {
		if (std::chrono::steady_clock::now() >= end)
			return condition();
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	return true;
}

// The same for a condition guarded by a mutex and announced through a condition variable; the
// caller holds the lock.
template <class F>
bool
WaitUntil(std::condition_variable &changed, std::unique_lock<std::mutex> &lock, F condition,
	std::chrono::microseconds limit = kDeadline)
{
	return changed.wait_until(lock, Deadline(limit), condition);
}

}	// namespace test_wait
