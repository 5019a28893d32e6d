#pragma once
// The state of a message queue, shared by reference: the YMessageQueue holds one reference, the
// registry entry of a live looper another, and every poster one while it posts. So a poster that
// waits for the queue's lock while the looper is deleted finds a closed queue (and gives up)
// instead of freed memory. Internal.
//
// Everything but refs is guarded by the queue's lock: recursive, held by one thread (owner and
// depth, like a kernel locker), waited for with a time-out. It is the library's own rather than a
// kernel locker because every post and every dispatched message takes it; a kernel locker reads
// the clock on each lock. The messages sit in a ring whose size is a power of two: appending and
// taking the oldest cost the same whatever the length.

#include <atomic>
#include <mutex>

#include <yolxx/support/SupportDefs.h>

class YMessage;
struct yol_locker;
struct yol_sem;

struct yol_queue_core {
	std::atomic<int32> refs{1};
	std::timed_mutex lock;
	std::atomic<int64> owner{0};	// thread id of the holder, 0 when free
	int64 depth = 0;				// the holder's levels
	YMessage **ring = nullptr;
	uint32 capacity = 0;
	uint32 head = 0;
	int32 count = 0;
	// Set when the queue is deleted; a closed queue refuses messages.
	bool closed = false;
	// A post released the semaphore and nobody has found the queue empty since: the round that
	// wake-up starts will take every message added meanwhile, which then need no wake-up.
	bool armed = false;
	// The looper's wake-up semaphore, released once per post (a clone of the proxy's while the
	// looper is proxied); NULL for a queue without looper.
	yol_sem *sem = nullptr;
	// The looper's own token: a Y_MESSAGE_PENDING for it only wakes the looper.
	uint64 looperToken = Y_MAXUINT64;
	// Posters release the semaphore after they let go of the queue's lock, so the woken thread
	// does not run into that lock. A handle replaced meanwhile stays alive until no poster is
	// between the two steps.
	std::atomic<int32> releasing{0};
	yol_sem *retired[4] = {};
	int32 retiredCount = 0;
};

// A new core with one reference, or NULL.
yol_queue_core *yol_queue_core_create();
void yol_queue_core_acquire(yol_queue_core *core);
// The last reference frees the core and any message still in it.
void yol_queue_core_release(yol_queue_core *core);

// Locks the queue (relative time-out), releasing the caller's levels of the handler-operator
// locker while it has to wait: 0, Y_WOULD_BLOCK (time-out 0), Y_TIMED_OUT or Y_BAD_VALUE.
y_status_t yol_queue_core_lock(yol_queue_core *core, y_bigtime_t timeout);
void yol_queue_core_unlock(yol_queue_core *core);
// The calling thread holds the queue's lock.
bool yol_queue_core_is_locked(yol_queue_core *core);

// Under the lock.
bool yol_queue_core_push(yol_queue_core *core, YMessage *message);
// NULL when empty, which also disarms the queue.
YMessage *yol_queue_core_pop(yol_queue_core *core);
inline YMessage *
yol_queue_core_at(const yol_queue_core *core, int32 index)
{
	if (index < 0 || index >= core->count)
		return nullptr;
	return core->ring[(core->head + (uint32)index) & (core->capacity - 1)];
}
int32 yol_queue_core_index_of(const yol_queue_core *core, const YMessage *message);
// Takes the message at index out (not deleted).
void yol_queue_core_remove_at(yol_queue_core *core, int32 index);
// Marks the queue closed and deletes what it holds; under the lock. The semaphore handle is
// retired, not deleted.
void yol_queue_core_close(yol_queue_core *core);

// Under the lock: the semaphore handle becomes sem; the old one is deleted, or kept until no
// poster may still release it.
void yol_queue_core_set_sem(yol_queue_core *core, yol_sem *sem);
// Under the lock, after a push: the semaphore a poster releases once it has unlocked (with
// yol_queue_core_wake), or NULL when no wake-up is needed (the queue is armed). A wake-up
// without message (always) is always passed.
yol_sem *yol_queue_core_begin_wake(yol_queue_core *core, bool always = false);
// Not under the lock: releases the semaphore from yol_queue_core_begin_wake.
void yol_queue_core_wake(yol_queue_core *core, yol_sem *sem);
