// Proxied loopers and nested message loops.

#include <yolxx/app/Looper.h>

#include <yolxx/app/Application.h>
#include <yolxx/app/Message.h>
#include <yolxx/app/MessageQueue.h>
#include <yolxx/kernel/KernelLocker.h>
#include <yolxx/kernel/Semaphore.h>
#include <yolxx/support/Locker.h>
#include <yolxx/support/Log.h>

#include "app/HandlerRegistry.h"
#include "app/MessageTrace.h"
#include "app/QueueCore.h"

namespace {

// Shortest cap, in microseconds, on one sleep of the application in NextLooperMessage. A smaller
// runner interval is raised to it, so very frequent runners do not turn the loop into a busy one.
constexpr y_bigtime_t kRunnerWaitFloor = 50000;

}	// namespace

YLooper *
YLooper::Proxy() const
{
	yol_operator_lock lock;
	return _Proxy();
}

// Follows fProxy up to the looper that has none, so the result is never NULL: with A proxied by B
// and B by C, all three give C. Two loopers belong to the same tree exactly when their results are
// equal.
YLooper *
YLooper::_Proxy() const
{
	const YLooper *looper = this;
	while (looper->fProxy != NULL)
		looper = looper->fProxy;
	return const_cast<YLooper *>(looper);
}

bool
YLooper::ProxyBy(YLooper *proxy)
{
	if (dynamic_cast<YApplication *>(this) != NULL) {
		YOL_WARNING("[APP]: %s --- Application can't proxy by other looper.", "ProxyBy");
		return proxy == NULL;
	}
	if (fLockCount.load(std::memory_order_relaxed) <= 0)
		YOL_ERROR("[APP]: %s --- Looper must LOCKED before this call!", "ProxyBy");
	yol_operator_lock lock;
	if (!HeldByCaller()) {
		YOL_WARNING("[APP]: %s -- Looper wasn't locked by current thread.", "ProxyBy");
		return false;
	}
	// An equal root counts as done, and it also keeps the tree free of cycles. If A is proxied by
	// B, B->ProxyBy(A) finds B on both sides and changes nothing; linking them would make _Proxy
	// run forever.
	if ((proxy != NULL && proxy->_Proxy() == _Proxy()) || (proxy == NULL && fProxy == NULL))
		return true;
	if (fThread != NULL) {
		YOL_WARNING("[APP]: %s --- The looper already run, proxy aborted.", "ProxyBy");
		return false;
	}
	if (proxy != NULL) {
		if (proxy->fLockCount.load(std::memory_order_relaxed) <= 0)
			YOL_ERROR("[APP]: %s --- Proxy must LOCKED before this call!", "ProxyBy");
		// Taking over a lock another thread holds would wait with the locker held.
		if (!proxy->HeldByCaller()) {
			YOL_WARNING("[APP]: %s -- Proxy wasn't locked by current thread.", "ProxyBy");
			return false;
		}
	}
	return _ProxyBy(proxy);
}

// Moves the looper to another client list, semaphore and locker, then does the same for its
// clients. Runs under the operator lock taken by ProxyBy or Unproxy. NULL gives the looper a
// semaphore and locker of its own.
bool
YLooper::_ProxyBy(YLooper *proxy)
{
	bool wasProxied = fProxy != NULL;
	// In the recursive calls proxy equals fProxy, so the lists stay as they are and only semaphore
	// and locker are renewed. The new list is extended first: if that fails, nothing has changed
	// yet.
	if (proxy != fProxy) {
		if (proxy != NULL && !proxy->fClients.AddItem(this))
			return false;
		if (fProxy != NULL)
			fProxy->fClients.RemoveItem(this);
	}

	// The semaphore changes under the queue's lock, so no post falls between the two: the new
	// one starts with one wake-up per queued message.
	yol_queue_core *core = Core();
	yol_locker *locker;
	if (proxy != NULL) {
		fProxy = proxy;
		if (core != NULL) {
			yol_queue_core_lock(core, Y_INFINITE_TIMEOUT);
			yol_queue_core_set_sem(core, yol_clone_sem_by_source(proxy->Core()->sem));
			if (core->sem != NULL && core->count > 0)
				yol_release_sem_etc(core->sem, core->count, 0);
			core->armed = core->sem != NULL && core->count > 0;
			yol_queue_core_unlock(core);
		}
		locker = yol_clone_locker(proxy->fLocker);
	} else {
		fProxy = NULL;
		if (core != NULL) {
			yol_queue_core_lock(core, Y_INFINITE_TIMEOUT);
			yol_queue_core_set_sem(core, yol_create_sem(core->count, NULL, 0));
			core->armed = core->sem != NULL && core->count > 0;
			yol_queue_core_unlock(core);
		}
		locker = yol_create_locker();
	}
	if (locker == NULL)
		YOL_ERROR("[APP]: %s --- Unable to create locker for looper.", "_ProxyBy");

	// Every level is held by the calling thread, on the old locker and, for a proxy, on the new
	// one too: nothing here waits.
	yol_locker *old = fLocker;
	// The new locker is locked as often as the old one was, two levels for a count of 2, so the
	// unlocks still owed by the caller balance on it.
	int64 count = fLockCount.load(std::memory_order_relaxed);
	for (int64 i = 0; i < count; i++)
		yol_lock_locker(locker);
	fLocker = locker;
	// The clients hold clones of the semaphore and locker just replaced. They clone again from
	// this looper, so both must already be the new ones here.
	for (int32 i = 0; i < fClients.CountItems(); i++)
		static_cast<YLooper *>(fClients.ItemAt(i))->_ProxyBy(this);
	// A proxied looper shared its old locker with the proxy, so the levels it took there are given
	// back. One of its own is closed instead.
	if (wasProxied) {
		for (int64 i = 0; i < count; i++)
			yol_unlock_locker(old);
	} else
		yol_close_locker(old);
	yol_delete_locker(old);
	return true;
}

void
YLooper::Unproxy()
{
	yol_operator_lock lock;
	if (fProxy != NULL)
		_ProxyBy(NULL);
}

// Walks the tree in depth-first order: first client, then next sibling, then the next sibling of
// the nearest ancestor that has one. For P with clients A and B, and A with client A1, the order
// is P, A, A1, B, NULL. A looper that has left the tree also gives NULL.
YLooper *
YLooper::_GetNextClient(YLooper *cur) const
{
	if (cur == NULL || cur->_Proxy() != _Proxy())
		return NULL;
	if (!cur->fClients.IsEmpty())
		return static_cast<YLooper *>(cur->fClients.FirstItem());
	YLooper *proxy = cur->fProxy;
	if (proxy == NULL)
		return NULL;
	int32 index = proxy->fClients.IndexOf(cur);
	if (index >= 0 && index < proxy->fClients.CountItems() - 1)
		return static_cast<YLooper *>(proxy->fClients.ItemAt(index + 1));
	for (YLooper *ancestor = proxy; ancestor->fProxy != NULL; ancestor = ancestor->fProxy) {
		YLooper *above = ancestor->fProxy;
		index = above->fClients.IndexOf(ancestor);
		if (index >= 0 && index < above->fClients.CountItems() - 1)
			return static_cast<YLooper *>(above->fClients.ItemAt(index + 1));
	}
	return NULL;
}

// Waits for a message of this looper while the calling thread, which must be the one running the
// root, serves the whole tree. Messages of other loopers are dispatched on the way. NULL means
// timeout, a closed semaphore, a pending quit or a changed root.
YMessage *
YLooper::NextLooperMessage(y_bigtime_t timeout)
{
	y_bigtime_t noted = yol_real_time_clock_usecs();
	if (fLockCount.load(std::memory_order_relaxed) <= 0)
		YOL_ERROR("[APP]: %s --- Looper must LOCKED before this call!", "NextLooperMessage");

	YLooper *proxy;
	yol_sem *sem;
	bool isApplication;
	{
		yol_operator_lock lock;
		if (yol_count_locker_locks(fLocker) <= 0) {
			YOL_WARNING("[APP]: %s -- Looper wasn't locked by current thread.",
				"NextLooperMessage");
			return NULL;
		}
		proxy = _Proxy();
		if (proxy->fThread == NULL || proxy->fThreadId != yol_get_current_thread_id())
			return NULL;
		// A handle of its own, deleted at the end, since _ProxyBy may replace the one in the core
		// during a dispatch.
		sem = yol_clone_sem_by_source(proxy->Core()->sem);
		if (sem == NULL)
			return NULL;
		isApplication = proxy == static_cast<YLooper *>(yol_app);
	}

	enum { kWait, kAgain, kDone };
	YMessage *result = NULL;
	// Counts the nested loops running on this looper; an enclosing or inner loop does not delete a
	// looper while its count is above zero.
	fBusy++;
	for (;;) {
		int state = kWait;
		proxy->LockHeld();
		YLooper *cur = proxy;
		while (cur->fQueue != NULL) {
			if (isApplication)
				YApplication::yol_dispatch_message_runners();
			yol_queue_core *core = cur->Core();
			yol_queue_core_lock(core, Y_INFINITE_TIMEOUT);
			YMessage *head = yol_queue_core_at(core, 0);
			// A quit request is only looked at, not popped. For the root or this looper it ends
			// the call and stays queued for the outer loop.
			if (head != NULL && head->what == _QUIT_) {
				yol_queue_core_unlock(core);
				if (cur == proxy || cur == this) {
					state = kDone;
					break;
				}
				cur->LockHeld();
				// Deleted only when the level just taken is the sole one and no nested loop runs
				// on it. Afterwards cur is gone, so the walk restarts at the root.
				if (cur->fLockCount.load(std::memory_order_relaxed) == 1 && cur->fBusy == 0) {
					cur->fQuitting = true;
					cur->Quit();
					delete cur;
					state = kAgain;
					break;
				}
				cur->UnlockHeld();
				cur = proxy->_GetNextClient(cur);
				if (cur == NULL)
					break;
				continue;
			}
			YMessage *message = yol_queue_core_pop(core);
			yol_queue_core_unlock(core);

			if (message != NULL) {
				YHandler *target;
				if (!cur->TakeTarget(message, &target))
					continue;
				if (cur == this) {
					result = message;
					state = kDone;
					break;
				}
				// If the dispatch fails or changes the root, cur is not touched again and the walk
				// starts over.
				if (cur->DispatchServed(message, target, proxy) && _Proxy() == proxy)
					continue;
				state = kAgain;
				break;
			}
			cur = proxy->_GetNextClient(cur);
			if (cur == NULL)
				break;
		}
		proxy->UnlockHeld();

		if (state == kDone)
			break;
		if (_Proxy() != proxy) {
			// Another thread serves this looper now: the wake-up is passed on to it.
			yol_release_sem(sem);
			break;
		}
		if (state == kAgain)
			continue;

		// A negative timeout skips the wait and leaves Y_ERROR, which ends the loop after one
		// round over the queues. With 1000 left and 1200 elapsed, timeout becomes -200 and one
		// last round is served.
		y_status_t status = Y_ERROR;
		y_bigtime_t wait = timeout;
		if (timeout >= 0) {
			if (isApplication) {
				yol_operator_lock lock;
				int64 pending = YApplication::sRunnerMinimumInterval;
				if (pending != 0) {
					// With an interval of 10000 and a timeout of 200000, the sleep lasts at most
					// 50000. The timeout check below then sees wait differ from timeout and goes
					// round again to dispatch the runners.
					y_bigtime_t most = pending > kRunnerWaitFloor ? pending : kRunnerWaitFloor;
					if (timeout > most)
						wait = most;
				}
			}
			// The application stays lockable by other threads while it sleeps: its levels
			// are released for the wait and taken back after it.
			int64 released = 0;
			if (isApplication && proxy == this) {
				released = fLockCount.load(std::memory_order_relaxed);
				for (int64 i = 0; i < released; i++)
					UnlockHeld();
			}
			status = yol_acquire_sem_etc(sem, 1, Y_RELATIVE_TIMEOUT, wait);
			for (int64 i = 0; i < released; i++)
				LockHeld();
		}
		yol_sem_info info;
		if (yol_get_sem_info(sem, &info) != Y_OK || info.closed)
			break;
		if (status != Y_OK && status != Y_TIMED_OUT)
			break;
		if (status == Y_TIMED_OUT && wait == timeout)
			break;
		if (timeout != Y_INFINITE_TIMEOUT) {
			y_bigtime_t now = yol_real_time_clock_usecs();
			timeout -= now - noted;
			noted = now;
		}
	}
	fBusy--;
	yol_delete_sem(sem);
	return result;
}

void
YLooper::DispatchLooperMessage(YMessage *message)
{
	if (message == NULL)
		return;
	if (fLockCount.load(std::memory_order_relaxed) <= 0)
		YOL_ERROR("[APP]: %s --- Looper must LOCKED before this call!", "DispatchLooperMessage");
	if (Thread() != yol_get_current_thread_id())
		YOL_ERROR("[APP]: %s --- Looper must call this within the task of looper!",
			"DispatchLooperMessage");
	// NextLooperMessage returns only the message, so its target is taken again here; without one
	// nothing is dispatched.
	YHandler *target;
	if (TakeTarget(message, &target))
		_FilterAndDispatchMessage(message, target);
}
