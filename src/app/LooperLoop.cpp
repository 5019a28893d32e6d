// The looper's thread: its entry and loop, target resolution, the filters and dispatch.
//
// The loop holds the lock of the looper it serves for a whole round and walks that looper's
// proxy tree; every looper of the tree shares that lock, so inside a round nobody else can
// change the tree, and the loop locks and unlocks the loopers it dispatches to without asking
// the registry again.

#include <yolxx/app/Looper.h>

#include <new>

#include <yolxx/app/Message.h>
#include <yolxx/app/MessageFilter.h>
#include <yolxx/app/MessageQueue.h>
#include <yolxx/kernel/KernelLocker.h>
#include <yolxx/kernel/Locker.h>
#include <yolxx/kernel/Semaphore.h>
#include <yolxx/support/Log.h>

#include "app/CurrentTeam.h"
#include "app/FatalBox.h"
#include "app/HandlerRegistry.h"
#include "app/MessageTrace.h"
#include "app/QueueCore.h"

namespace {

void
DeleteSemHook(void *sem)
{
	yol_delete_sem(static_cast<yol_sem *>(sem));
}

// Takes the looper's lock for the loop, releasing the thread's levels of the handler-operator
// locker (a handler may have left some) while it waits.
void
LockForLoop(yol_locker *locker)
{
	if (yol_lock_locker_etc(locker, Y_RELATIVE_TIMEOUT, 0) == Y_OK)
		return;
	yol_operator_levels_released released;
	yol_lock_locker(locker);
}

// Whether the head of the queue is _QUIT_ (the queue stays locked either way).
inline bool
QuitHeads(yol_queue_core *core)
{
	YMessage *head = yol_queue_core_at(core, 0);
	return head != NULL && head->what == _QUIT_;
}

}	// namespace

int32
YLooper::_task_(void *argument)
{
	YLooper *looper = static_cast<YLooper *>(argument);
	if (looper == NULL)
		return Y_ERROR;
	yol_sem *sem = yol_clone_sem_by_source(looper->Core()->sem);
	if (sem == NULL)
		return Y_ERROR;
	bool *alive = new (std::nothrow) bool(false);
	if (alive == NULL) {
		yol_delete_sem(sem);
		return Y_NO_MEMORY;
	}
	if (yol_on_exit_thread(_taskError_, alive) != Y_OK) {
		delete alive;
		yol_delete_sem(sem);
		return Y_ERROR;
	}
	if (yol_on_exit_thread(DeleteSemHook, sem) != Y_OK) {
		*alive = true;
		yol_delete_sem(sem);
		return Y_ERROR;
	}
	int32 result = _taskLooper_(looper, sem);
	*alive = true;
	return result;
}

void
YLooper::_taskError_(void *cell)
{
	bool *alive = static_cast<bool *>(cell);
	bool ended = *alive;
	delete alive;
	if (!ended) {
		yol_fatal_box("[APP]: YLooper", "Task must call \"PostMessage(Y_QUIT_REQUESTED)\" "
			"instead of", "\"yol_exit_thread\" within the looper!!!", true);
	}
}

int32
YLooper::_taskLooper_(YLooper *looper, yol_sem *sem)
{
	{
		yol_operator_lock lock;
		if (looper->fThread == NULL || looper->fThreadId != yol_get_current_thread_id()
			|| sem == NULL)
			return Y_ERROR;
	}

	enum { kWait, kAgain, kGone };
	for (;;) {
		LockForLoop(looper->fLocker);
		looper->fLockCount.fetch_add(1, std::memory_order_relaxed);
		int state = kWait;
		YLooper *cur = looper;
		while (cur->fQueue != NULL) {
			yol_queue_core *core = cur->Core();
			yol_queue_core_lock(core, Y_INFINITE_TIMEOUT);
			if (QuitHeads(core)) {
				yol_queue_core_unlock(core);
				state = cur == looper ? kGone : kAgain;
				cur->LockHeld();
				cur->fQuitting = true;
				cur->Quit();
				delete cur;
				break;
			}
			YMessage *message = yol_queue_core_pop(core);
			yol_queue_core_unlock(core);

			if (message != NULL) {
				YHandler *target;
				if (!cur->TakeTarget(message, &target)
					|| cur->DispatchServed(message, target, looper))
					continue;
				state = kAgain;
				break;
			}
			cur = looper->_GetNextClient(cur);
			if (cur == NULL)
				break;
		}
		if (state == kGone)
			return Y_OK;
		looper->UnlockHeld();

		if (state == kAgain)
			continue;
		if (yol_acquire_sem(sem) != Y_OK)
			return Y_OK;
		yol_sem_info info;
		if (yol_get_sem_info(sem, &info) != Y_OK || info.closed)
			return Y_OK;
		// Posts made while this thread was busy each left one wake-up; one round serves them
		// all, so the rest are taken now instead of costing an empty round each.
		if (info.count > 0)
			yol_acquire_sem_etc(sem, info.count, Y_RELATIVE_TIMEOUT, 0);
	}
}

YHandler *
YLooper::ResolveTarget(const YMessage *message, bool *preferred) const
{
	*preferred = false;
	if (message->fTeam != yol_message_current_team())
		return NULL;
	YHandler *target = NULL;
	uint64 token = message->fTargetToken;
	if (token != Y_MAXUINT64) {
		yol_registry::Snapshot s;
		yol_registry::Read(token, &s);
		if (s.used && s.handler != NULL && s.stamp == message->fTargetStamp && s.looper == this)
			target = s.handler;
	}
	*preferred = token == Y_MAXUINT64;
	return target;
}

bool
YLooper::TakeTarget(YMessage *message, YHandler **target)
{
	bool preferred;
	*target = ResolveTarget(message, &preferred);
	if (*target != NULL || preferred)
		return true;
	yol_trace_message(YOL_MESSAGE_DROPPED, message);
	delete message;
	return false;
}

bool
YLooper::DispatchServed(YMessage *message, YHandler *target, YLooper *server)
{
	LockHeld();
	_FilterAndDispatchMessage(message, target);
	bool served = _Proxy() == server;
	UnlockHeld();
	return served;
}

YHandler *
YLooper::_MessageTarget(const YMessage *message, bool *preferred) const
{
	bool dummy;
	if (preferred == NULL)
		preferred = &dummy;
	if (message == NULL) {
		*preferred = false;
		return NULL;
	}
	return ResolveTarget(message, preferred);
}

void
YLooper::_FilterAndDispatchMessage(YMessage *message, YHandler *target)
{
	if (message == NULL)
		return;
	fBusy++;
	if (message->what != Y_QUIT_REQUESTED && message->what != _QUIT_) {
		for (int32 i = 0; i < fCommonFilters.CountItems(); i++) {
			YMessageFilter *filter = static_cast<YMessageFilter *>(fCommonFilters.ItemAt(i));
			if (filter->doFilter(message, &target) == Y_SKIP_MESSAGE) {
				yol_trace_message(YOL_MESSAGE_FILTERED, message);
				delete message;
				fBusy--;
				return;
			}
		}
		YHandler *handler = target != NULL ? target : fPreferredHandler;
		if (handler != NULL) {
			const YList *filters = handler->FilterList();
			for (int32 i = 0; i < filters->CountItems(); i++) {
				YMessageFilter *filter = static_cast<YMessageFilter *>(filters->ItemAt(i));
				if (filter->doFilter(message, &target) == Y_SKIP_MESSAGE) {
					yol_trace_message(YOL_MESSAGE_FILTERED, message);
					delete message;
					fBusy--;
					return;
				}
			}
		}
	}

	YMessage *saved = fCurrentMessage;
	fCurrentMessage = message;
	yol_trace_message(YOL_MESSAGE_DISPATCHED, message);
	DispatchMessage(message, target);
	if (fCurrentMessage == message)
		delete message;
	fCurrentMessage = saved;
	fBusy--;
}

void
YLooper::DispatchMessage(YMessage *message, YHandler *handler)
{
	if (message == NULL)
		return;
	if (handler == NULL)
		handler = fPreferredHandler;
	if (handler == NULL || handler->Looper() != this)
		return;
	if (message->what == Y_QUIT_REQUESTED && handler == this) {
		if (QuitRequested())
			PostMessage(_QUIT_);
		return;
	}
	handler->MessageReceived(message);
}

void
YLooper::MessageReceived(YMessage *)
{
}

YMessage *
YLooper::CurrentMessage() const
{
	// Only the serving thread may look: it is the one that changes the current message.
	if (fQueue == NULL || Thread() != yol_get_current_thread_id())
		return NULL;
	return fCurrentMessage;
}

YMessage *
YLooper::DetachCurrentMessage()
{
	YMessage *message = CurrentMessage();
	if (message != NULL)
		fCurrentMessage = NULL;
	return message;
}
