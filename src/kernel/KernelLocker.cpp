// The kernel locker on one platform semaphore: the holder and the depth are atomics that only the
// holder writes, so a thread that holds the locker relocks and unlocks without the semaphore, and
// a thread that does not hold it waits on the semaphore alone.

#include <yolxx/kernel/KernelLocker.h>
#include <yolxx/kernel/SimpleLocker.h>
#include <yolxx/support/Log.h>

#include <atomic>
#include <new>

#include "kernel/Timeout.h"
#include "platform/kernel/Kernel.h"

namespace pk = platform::kernel;

// A holder of 0 means the locker is free. The thread that gets the semaphore sets holder and
// depth, and clears both before giving it back. References starts at 1 for the creator.
struct yol_locker {
	std::atomic<int64> holder{0};
	std::atomic<int64> depth{0};
	std::atomic<bool> closed{false};
	std::atomic<uint32> references{1};
	pk::sem_id lock = -1;	// count 1 while free
};

struct yol_simple_locker {
	pk::sem_id sem;
};

namespace {

// A relock at this depth fails instead of overflowing the signed counter.
constexpr int64 kMaxDepth = 0x7fffffffffffffffLL;

// Releases the lock semaphore until its count is above 0: every waiter wakes, sees the flag and
// passes the wake-up on.
void wake_all(yol_locker *locker)
{
	int32 count;
	// An error from either call ends the loop, so a semaphore that is gone cannot keep it
	// spinning.
	while (pk::get_sem_count(locker->lock, &count) == pk::B_OK && count <= 0) {
		if (pk::release_sem(locker->lock) != pk::B_OK)
			break;
	}
}

}  // namespace

yol_locker *yol_create_locker(void)
{
	yol_locker *locker = new (std::nothrow) yol_locker;
	if (locker == NULL)
		return NULL;
	locker->lock = pk::create_sem(1, NULL);
	if (locker->lock < 0) {
		delete locker;
		return NULL;
	}
	return locker;
}

y_status_t yol_lock_locker_etc(yol_locker *locker, uint32 flags, int64 timeout)
{
	if (locker == NULL || timeout < 0)
		return Y_BAD_VALUE;
	// The deadline is fixed on entry, so a relative timeout counts from the call and not from the
	// start of the wait.
	yol_deadline d;
	yol_compute_deadline(flags, timeout, &d);
	// Checked before the holder test: once closed, even the holder cannot relock, though it can
	// still unlock.
	if (locker->closed.load(std::memory_order_acquire))
		return Y_ERROR;
	int64 self = pk::find_thread(NULL);
	// A thread finds its own id here only if it stored it itself, so relaxed order is enough; any
	// other value leads to the semaphore.
	if (locker->holder.load(std::memory_order_relaxed) == self) {
		int64 depth = locker->depth.load(std::memory_order_relaxed);
		if (depth == kMaxDepth)
			return Y_ERROR;
		locker->depth.store(depth + 1, std::memory_order_relaxed);
		return Y_OK;
	}
	uint32 platformFlags;
	y_bigtime_t platformTimeout;
	yol_deadline_to_platform(d, &platformFlags, &platformTimeout);
	y_status_t r = pk::acquire_sem_etc(locker->lock, 1, platformFlags, platformTimeout);
	if (r != pk::B_OK)
		return yol_wait_failure(r);
	// The locker may have been closed during the wait. The count just taken has to go back, or the
	// next sleeper would never wake.
	if (locker->closed.load(std::memory_order_acquire)) {
		wake_all(locker);
		return Y_ERROR;
	}
	locker->depth.store(1, std::memory_order_relaxed);
	locker->holder.store(self, std::memory_order_relaxed);
	return Y_OK;
}

y_status_t yol_lock_locker(yol_locker *locker)
{
	return yol_lock_locker_etc(locker, Y_RELATIVE_TIMEOUT, Y_INFINITE_TIMEOUT);
}

// Only the holder may unlock. At depth 3 a call just stores 2; at depth 1 it clears the holder and
// releases the semaphore.
y_status_t yol_unlock_locker(yol_locker *locker)
{
	if (locker == NULL)
		return Y_BAD_VALUE;
	int64 self = pk::find_thread(NULL);
	if (locker->holder.load(std::memory_order_relaxed) != self) {
		YOL_WARNING("[KERNEL]: %s -- Can't unlock when didn't hold it in current thread!",
			"yol_unlock_locker");
		return Y_ERROR;
	}
	int64 depth = locker->depth.load(std::memory_order_relaxed);
	if (depth > 1) {
		locker->depth.store(depth - 1, std::memory_order_relaxed);
		return Y_OK;
	}
	// The next holder must not find this thread's id still set.
	locker->holder.store(0, std::memory_order_relaxed);
	locker->depth.store(0, std::memory_order_relaxed);
	if (pk::release_sem(locker->lock) != pk::B_OK) {
		// The semaphore was not released, so the caller is made the holder again at its old depth.
		locker->depth.store(depth, std::memory_order_relaxed);
		locker->holder.store(self, std::memory_order_relaxed);
		return Y_ERROR;
	}
	return Y_OK;
}

// The sign tells whose locks they are: at depth 2 the holder gets 2 and other threads get -2.
// Holder and depth are read separately, so for other threads the result is only a snapshot.
int64 yol_count_locker_locks(yol_locker *locker)
{
	if (locker == NULL)
		return 0;
	int64 holder = locker->holder.load(std::memory_order_relaxed);
	if (holder == 0)
		return 0;
	int64 depth = locker->depth.load(std::memory_order_relaxed);
	return holder == pk::find_thread(NULL) ? depth : -depth;
}

y_status_t yol_close_locker(yol_locker *locker)
{
	if (locker == NULL)
		return Y_BAD_VALUE;
	// The exchange lets exactly one caller close; later calls get Y_ERROR.
	if (locker->closed.exchange(true, std::memory_order_acq_rel))
		return Y_ERROR;
	wake_all(locker);
	return Y_OK;
}

// Returns the same pointer with one more reference, so each successful clone needs its own
// yol_delete_locker.
yol_locker *yol_clone_locker(yol_locker *locker)
{
	if (locker == NULL)
		return NULL;
	uint32 references = locker->references.load(std::memory_order_relaxed);
	do {
		// Tested again on each round, because a failed exchange reloads references. The upper
		// limit keeps the count from wrapping to 0.
		if (locker->closed.load(std::memory_order_acquire) || references == 0
			|| references == 0xFFFFFFFFu)
			return NULL;
	} while (!locker->references.compare_exchange_weak(references, references + 1,
		std::memory_order_acq_rel));
	return locker;
}

y_status_t yol_delete_locker(yol_locker *locker)
{
	if (locker == NULL)
		return Y_BAD_VALUE;
	// fetch_sub gives the value before the subtraction: with two references the first delete sees
	// 2 and returns, the second sees 1 and frees.
	if (locker->references.fetch_sub(1, std::memory_order_acq_rel) != 1)
		return Y_OK;
	pk::delete_sem(locker->lock);
	delete locker;
	return Y_OK;
}

yol_simple_locker *yol_create_simple_locker(void)
{
	yol_simple_locker *locker = new (std::nothrow) yol_simple_locker;
	if (locker == NULL)
		return NULL;
	locker->sem = pk::create_sem(1, NULL);
	if (locker->sem < 0) {
		delete locker;
		return NULL;
	}
	return locker;
}

// No holder is recorded, so a thread that locks twice without unlocking blocks on itself.
bool yol_lock_simple_locker(yol_simple_locker *locker)
{
	return locker != NULL && pk::acquire_sem(locker->sem) == pk::B_OK;
}

void yol_unlock_simple_locker(yol_simple_locker *locker)
{
	if (locker != NULL)
		pk::release_sem(locker->sem);
}

// There is no reference count: the first delete frees the locker, so no thread may still be using
// it.
y_status_t yol_delete_simple_locker(yol_simple_locker *locker)
{
	if (locker == NULL)
		return Y_ERROR;
	pk::delete_sem(locker->sem);
	delete locker;
	return Y_OK;
}
