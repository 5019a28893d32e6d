// The shared state of a message queue: references, the lock with the release-while-waiting rule,
// and the ring of messages.

#include "app/QueueCore.h"

#include <stdlib.h>
#include <string.h>

#include <new>

#include <yolxx/app/Message.h>
#include <yolxx/kernel/Locker.h>
#include <yolxx/kernel/Semaphore.h>
#include <yolxx/kernel/Thread.h>
#include <yolxx/kernel/Time.h>

#include "app/HandlerRegistry.h"
#include "app/MessageTrace.h"

namespace {

constexpr uint32 kFirstCapacity = 8;

// Deletes the retired handles once no poster can still use them; under the lock.
void
DropRetired(yol_queue_core *core)
{
	// releasing rises only in yol_queue_core_begin_wake, under this same lock, so once it reads 0
	// here no poster can start using a retired handle.
	if (core->retiredCount == 0 || core->releasing.load(std::memory_order_acquire) != 0)
		return;
	for (int32 i = 0; i < core->retiredCount; i++) {
		yol_delete_sem(core->retired[i]);
		core->retired[i] = nullptr;
	}
	core->retiredCount = 0;
}

void
Retire(yol_queue_core *core, yol_sem *sem)
{
	if (sem == nullptr)
		return;
	DropRetired(core);
	if (core->releasing.load(std::memory_order_acquire) == 0) {
		yol_delete_sem(sem);
		return;
	}
	// Full: wait for the posters in flight (each is a few instructions from done).
	while (core->retiredCount == (int32)(sizeof(core->retired) / sizeof(core->retired[0]))) {
		// The caller holds the queue's lock, so no new poster can begin a wake-up, while
		// yol_queue_core_wake lowers the count without that lock; this lets the wait end.
		while (core->releasing.load(std::memory_order_acquire) != 0) {
#if defined(__x86_64__) || defined(__i386__)
			__builtin_ia32_pause();
#endif
		}
		DropRetired(core);
	}
	core->retired[core->retiredCount++] = sem;
}

void
DeleteAll(yol_queue_core *core, bool trace)
{
	while (core->count > 0) {
		YMessage *message = yol_queue_core_pop(core);
		if (trace)
			yol_trace_message(YOL_MESSAGE_DELETED_WITH_QUEUE, message);
		delete message;
	}
	free(core->ring);
	core->ring = nullptr;
	core->capacity = 0;
	core->head = 0;
}

}	// namespace

yol_queue_core *
yol_queue_core_create()
{
	return new (std::nothrow) yol_queue_core;
}

void
yol_queue_core_acquire(yol_queue_core *core)
{
	core->refs.fetch_add(1, std::memory_order_relaxed);
}

void
yol_queue_core_release(yol_queue_core *core)
{
	// fetch_sub returns the count before the change, so 1 means this was the last reference. No
	// poster can then be using a retired handle, as each holds a reference while it posts.
	if (core->refs.fetch_sub(1, std::memory_order_acq_rel) != 1)
		return;
	DeleteAll(core, true);
	for (int32 i = 0; i < core->retiredCount; i++)
		yol_delete_sem(core->retired[i]);
	delete core;
}

namespace {

// Beyond this a relative time-out waits without limit (and cannot overflow the clock).
constexpr y_bigtime_t kLongestWait = 1000000000000LL;

// The lock is held for a few stores at a time: trying again for a moment is cheaper than
// sleeping and being woken.
bool
SpinForLock(yol_queue_core *core)
{
	for (int i = 0; i < 64; i++) {
#if defined(__x86_64__) || defined(__i386__)
		__builtin_ia32_pause();
#endif
		if (core->owner.load(std::memory_order_relaxed) == 0 && core->lock.try_lock())
			return true;
	}
	return false;
}

y_status_t
WaitForLock(yol_queue_core *core, y_bigtime_t timeout)
{
	if (timeout >= kLongestWait) {
		core->lock.lock();
		return Y_OK;
	}
	// A deadline on the real-time clock, the library's one clock (and a wait every tool knows).
	auto deadline = std::chrono::system_clock::now() + std::chrono::microseconds(timeout);
	return core->lock.try_lock_until(deadline) ? Y_OK : Y_TIMED_OUT;
}

}	// namespace

y_status_t
yol_queue_core_lock(yol_queue_core *core, y_bigtime_t timeout)
{
	if (timeout < 0)
		return Y_BAD_VALUE;
	int64 self = yol_get_current_thread_id();
	// A relaxed load is enough: only this thread stores its own id, so a match proves that it is
	// the holder. Recursive holds just raise depth.
	if (core->owner.load(std::memory_order_relaxed) == self) {
		core->depth++;
		return Y_OK;
	}
	if (!core->lock.try_lock() && !SpinForLock(core)) {
		if (timeout == 0)
			return Y_WOULD_BLOCK;
		// Nobody waits for a queue while holding levels of the handler-operator locker.
		y_status_t status;
		if (yol_operator_locker()->CountLocks() > 0) {
			yol_operator_levels_released released;
			status = WaitForLock(core, timeout);
		} else
			status = WaitForLock(core, timeout);
		if (status != Y_OK)
			return status;
	}
	core->owner.store(self, std::memory_order_relaxed);
	core->depth = 1;
	return Y_OK;
}

void
yol_queue_core_unlock(yol_queue_core *core)
{
	if (core->owner.load(std::memory_order_relaxed) != yol_get_current_thread_id())
		return;
	if (--core->depth > 0)
		return;
	// Cleared before the unlock; afterwards it could overwrite the id stored by the next holder.
	core->owner.store(0, std::memory_order_relaxed);
	core->lock.unlock();
}

bool
yol_queue_core_is_locked(yol_queue_core *core)
{
	return core->owner.load(std::memory_order_relaxed) == yol_get_current_thread_id();
}

// On false, at the size limit or without memory, the message is not stored and remains the
// caller's.
bool
yol_queue_core_push(yol_queue_core *core, YMessage *message)
{
	if ((uint32)core->count == core->capacity) {
		if (core->capacity >= 0x40000000u)
			return false;
		uint32 capacity = core->capacity == 0 ? kFirstCapacity : core->capacity * 2;
		YMessage **ring = static_cast<YMessage **>(malloc(capacity * sizeof(YMessage *)));
		if (ring == nullptr)
			return false;
		// Copying in queue order unwraps the ring: with 8 slots and head 6, old slots 6, 7, 0 land
		// in new slots 0, 1, 2, and head can restart at 0.
		for (int32 i = 0; i < core->count; i++)
			ring[i] = yol_queue_core_at(core, i);
		free(core->ring);
		core->ring = ring;
		core->capacity = capacity;
		core->head = 0;
	}
	// The mask wraps the index, which needs a power-of-two capacity: head 6 plus count 3 is 9, and
	// 9 & 7 gives slot 1.
	core->ring[(core->head + (uint32)core->count) & (core->capacity - 1)] = message;
	core->count++;
	return true;
}

YMessage *
yol_queue_core_pop(yol_queue_core *core)
{
	if (core->count == 0) {
		// Disarmed by finding the queue empty, not by taking the last message: a reader has to
		// call until it gets NULL, or later posts bring no wake-up.
		core->armed = false;
		return nullptr;
	}
	YMessage *message = core->ring[core->head];
	core->head = (core->head + 1) & (core->capacity - 1);
	if (--core->count == 0)
		core->head = 0;
	return message;
}

int32
yol_queue_core_index_of(const yol_queue_core *core, const YMessage *message)
{
	for (int32 i = 0; i < core->count; i++) {
		if (yol_queue_core_at(core, i) == message)
			return i;
	}
	return -1;
}

// index must lie in 0 to count - 1. Later messages move up one place to keep their order: with 5
// messages and index 2, those at 3 and 4 go to 2 and 3.
void
yol_queue_core_remove_at(yol_queue_core *core, int32 index)
{
	uint32 mask = core->capacity - 1;
	for (int32 i = index; i < core->count - 1; i++)
		core->ring[(core->head + (uint32)i) & mask] = core->ring[(core->head + (uint32)i + 1) & mask];
	if (--core->count == 0)
		core->head = 0;
}

void
yol_queue_core_close(yol_queue_core *core)
{
	core->closed = true;
	yol_queue_core_set_sem(core, nullptr);
	DeleteAll(core, true);
}

void
yol_queue_core_set_sem(yol_queue_core *core, yol_sem *sem)
{
	yol_sem *old = core->sem;
	core->sem = sem;
	Retire(core, old);
}

yol_sem *
yol_queue_core_begin_wake(yol_queue_core *core, bool always)
{
	yol_sem *sem = core->sem;
	if (sem == nullptr)
		return nullptr;
	if (!always) {
		if (core->armed)
			return nullptr;
		core->armed = true;
	}
	// Counted while the lock is still held, so a semaphore swap right after sees this poster and
	// keeps the old handle. A non-NULL result must go to yol_queue_core_wake, or the count never
	// falls.
	core->releasing.fetch_add(1, std::memory_order_acq_rel);
	return sem;
}

void
yol_queue_core_wake(yol_queue_core *core, yol_sem *sem)
{
	if (sem == nullptr)
		return;
	// Release first, then count down: at 0 the handle may be deleted.
	yol_release_sem(sem);
	core->releasing.fetch_sub(1, std::memory_order_acq_rel);
}

std::atomic<yol_message_trace_hook> yol_message_trace{nullptr};
