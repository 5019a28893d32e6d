// YLocker against std::recursive_mutex, uncontended and contended, and a hand-off between two
// threads through the platform's semaphores against one through a std::condition_variable.

#include <benchmark/benchmark.h>

#include <yolxx/kernel/Locker.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/kernel/Kernel.h"

namespace pk = platform::kernel;

namespace {

// Measures the cost of a lock and unlock pair, then of a round trip between two threads. The
// contended benchmarks run the same function on several threads at once, so their locks live at
// file scope, while the uncontended ones use a local lock. The hand-off benchmarks start one
// helper thread, pass it a turn and wait for the answer in each iteration, then stop and join it
// before what it uses goes away.
YLocker sLocker;
std::recursive_mutex sMutex;
// Plain, not atomic: in the contended runs the lock being measured is what keeps the increments
// from racing.
int64_t sCounter = 0;

void BM_YLocker_Uncontended(benchmark::State &state)
{
	YLocker locker;
	for (auto _ : state) {
		locker.Lock();
		benchmark::DoNotOptimize(sCounter++);
		locker.Unlock();
	}
}
BENCHMARK(BM_YLocker_Uncontended);

void BM_RecursiveMutex_Uncontended(benchmark::State &state)
{
	std::recursive_mutex mutex;
	for (auto _ : state) {
		mutex.lock();
		benchmark::DoNotOptimize(sCounter++);
		mutex.unlock();
	}
}
BENCHMARK(BM_RecursiveMutex_Uncontended);

void BM_YLocker_Contended(benchmark::State &state)
{
	for (auto _ : state) {
		sLocker.Lock();
		benchmark::DoNotOptimize(sCounter++);
		sLocker.Unlock();
	}
}
// Wall time is used because a thread blocked on the lock uses no CPU time.
BENCHMARK(BM_YLocker_Contended)->Threads(2)->Threads(4)->UseRealTime();

void BM_RecursiveMutex_Contended(benchmark::State &state)
{
	for (auto _ : state) {
		sMutex.lock();
		benchmark::DoNotOptimize(sCounter++);
		sMutex.unlock();
	}
}
BENCHMARK(BM_RecursiveMutex_Contended)->Threads(2)->Threads(4)->UseRealTime();

// One iteration: this thread hands a token to the other and waits for it to come back.
void sem_hand_off(benchmark::State &state, pk::sem_id (*create)(int32_t, const char *))
{
	// Both semaphores start at 0, so each side blocks until the other releases.
	pk::sem_id ping = create(0, "ping");
	pk::sem_id pong = create(0, "pong");
	std::atomic<bool> stop{false};
	std::thread other([&] {
		while (pk::acquire_sem(ping) == pk::B_OK && !stop.load(std::memory_order_relaxed))
			pk::release_sem(pong);
	});
	for (auto _ : state) {
		pk::release_sem(ping);
		pk::acquire_sem(pong);
	}
	// The flag has to be set before the release below: the helper wakes from ping, sees it and
	// leaves without answering on pong.
	stop = true;
	pk::release_sem(ping);
	// Joined before the semaphores are deleted, since the helper still uses them until it returns.
	other.join();
	pk::delete_sem(ping);
	pk::delete_sem(pong);
}

void BM_SemaphoreHandOff_Local(benchmark::State &state)
{
	sem_hand_off(state, pk::create_sem);
}
BENCHMARK(BM_SemaphoreHandOff_Local)->UseRealTime();

void BM_SemaphoreHandOff_Shared(benchmark::State &state)
{
	sem_hand_off(state, pk::create_shared_sem);
}
BENCHMARK(BM_SemaphoreHandOff_Shared)->UseRealTime();

void BM_ConditionVariableHandOff(benchmark::State &state)
{
	std::mutex mutex;
	std::condition_variable changed;
	int turn = 0;	// 0: nobody, 1: the other thread, 2: this one
	bool stop = false;
	std::thread other([&] {
		std::unique_lock<std::mutex> lock(mutex);
		for (;;) {
			// The predicate is checked before sleeping, so a turn given before this thread first
			// gets here is not lost.
			changed.wait(lock, [&] { return turn == 1 || stop; });
			if (stop)
				return;
			turn = 2;
			changed.notify_all();
		}
	});
	for (auto _ : state) {
		std::unique_lock<std::mutex> lock(mutex);
		// Overwrites the 2 left by the previous round; otherwise the wait below would return at
		// once.
		turn = 1;
		changed.notify_all();
		changed.wait(lock, [&] { return turn == 2; });
	}
	{
		// Setting stop under the mutex keeps it from falling between the helper's check and its
		// sleep, where the notification would be missed.
		std::lock_guard<std::mutex> lock(mutex);
		stop = true;
	}
	changed.notify_all();
	other.join();
}
BENCHMARK(BM_ConditionVariableHandOff)->UseRealTime();

}  // namespace
