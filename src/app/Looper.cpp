// YLooper: construction and destruction, handlers, locking, posting, common filters, running
// and quitting.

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

YList YLooper::sLooperList;

namespace {

const char *const kQuitLine = "Task must call \"PostMessage(Y_QUIT_REQUESTED)\" instead of";

}	// namespace

YLooper::YLooper(const char *name, int32 priority)
	:
	YHandler(name)
{
	InitData(priority);
}

YLooper::YLooper(YMessage *)
	:
	YHandler((const char *)NULL)
{
	InitData(Y_NORMAL_PRIORITY);
}

void
YLooper::InitData(int32 priority)
{
	fQuitting = false;
	fProxy = NULL;
	fThreadPriority = priority;
	fPreferredHandler = NULL;
	fLocker = NULL;
	fLockCount.store(0, std::memory_order_relaxed);
	fThread = NULL;
	fThreadId = 0;
	fQueue = NULL;
	fCurrentMessage = NULL;
	fBusy = 0;

	yol_operator_lock lock;
	fLocker = yol_create_locker();
	if (fLocker == NULL)
		YOL_ERROR("[APP]: %s --- Unable to create locker for looper.", "YLooper");
	AddHandler(this);
	fQueue = new YMessageQueue;
	yol_queue_core *core = fQueue->fCore;
	core->looperToken = OwnToken();
	core->sem = yol_create_sem(0, NULL, 0);
	sLooperList.AddItem(this);
	yol_registry::SetCore(OwnToken(), core);
}

YLooper::~YLooper()
{
	if (fHandlers.CountItems() > 1) {
		YOL_WARNING("[APP]: %s --- It's some handlers in the loop, memory would leak.",
			"YLooper");
		while (fHandlers.CountItems() > 1)
			RemoveHandler(static_cast<YHandler *>(fHandlers.LastItem()));
	}

	// A proxied looper hands its clients to its own proxy, which serves them from now on: a
	// client set free here would be left without a thread, its queued quit never served.
	{
		yol_operator_lock lock;
		if (fProxy != NULL) {
			YList handed(fClients);
			for (int32 i = 0; i < handed.CountItems(); i++)
				static_cast<YLooper *>(handed.ItemAt(i))->_ProxyBy(fProxy);
		}
	}
	Unproxy();
	YList clients(fClients);
	for (int32 i = 0; i < clients.CountItems(); i++) {
		YLooper *client = static_cast<YLooper *>(clients.ItemAt(i));
		if (client->Lock()) {
			client->ProxyBy(NULL);
			client->Unlock();
		}
		yol_operator_lock lock;
		if (client->fProxy == this)
			client->_ProxyBy(NULL);
	}

	while (!fCommonFilters.IsEmpty()) {
		YMessageFilter *filter = static_cast<YMessageFilter *>(fCommonFilters.LastItem());
		RemoveCommonFilter(filter);
		delete filter;
	}

	yol_operator_lock lock;
	uint64 token = OwnToken();
	yol_registry::SetCore(token, NULL);
	// Closing the queue retires the semaphore handle with it.
	delete fQueue;
	fQueue = NULL;
	delete fCurrentMessage;
	fCurrentMessage = NULL;
	if (fThread != NULL)
		yol_delete_thread(fThread);
	fThread = NULL;
	sLooperList.RemoveItem(this);
	yol_remove_handler(this);
	yol_close_locker(fLocker);
	yol_delete_locker(fLocker);
	fLocker = NULL;
	// The looper is its own first handler; the handler part must not try to leave it.
	fHandlers.MakeEmpty();
	fLooper.store(NULL, std::memory_order_relaxed);
}

YArchivable *
YLooper::Instantiate(YMessage *archive)
{
	if (!y_validate_instantiation(archive, "YLooper"))
		return NULL;
	return new YLooper(archive);
}

y_status_t
YLooper::Archive(YMessage *archive, bool deep) const
{
	if (archive == NULL)
		return Y_ERROR;
	YHandler::Archive(archive, deep);
	archive->AddString("class", "YLooper");
	return Y_OK;
}

yol_queue_core *
YLooper::Core() const
{
	return fQueue != NULL ? fQueue->fCore : NULL;
}

uint64
YLooper::OwnToken() const
{
	return fToken.load(std::memory_order_relaxed);
}

// ---- handlers

void
YLooper::AddHandler(YHandler *handler)
{
	if (handler == NULL || handler->Looper() != NULL)
		return;
	if (!fHandlers.AddItem(handler))
		return;
	handler->SetLooper(this);
	if (handler == this)
		return;
	handler->RelinkNextHandler(this);
	YHandler *previous = static_cast<YHandler *>(fHandlers.ItemAt(fHandlers.CountItems() - 2));
	previous->RelinkNextHandler(handler);
}

bool
YLooper::RemoveHandler(YHandler *handler)
{
	if (handler == NULL || handler == this || handler->Looper() != this)
		return false;
	int32 index = fHandlers.IndexOf(handler);
	if (index < 0)
		return false;
	fHandlers.RemoveItem(index);
	YHandler *formerNext = handler->fNextHandler;
	handler->RelinkNextHandler(NULL);
	handler->SetLooper(NULL);
	if (fHandlers.CountItems() == 1)
		RelinkNextHandler(NULL);
	else
		static_cast<YHandler *>(fHandlers.ItemAt(index - 1))->RelinkNextHandler(formerNext);
	if (fPreferredHandler == handler)
		fPreferredHandler = NULL;
	return true;
}

int32
YLooper::CountHandlers() const
{
	return fHandlers.CountItems();
}

YHandler *
YLooper::HandlerAt(int32 index) const
{
	return static_cast<YHandler *>(fHandlers.ItemAt(index));
}

int32
YLooper::IndexOf(YHandler *handler) const
{
	if (handler == NULL || handler->Looper() != this)
		return -1;
	return fHandlers.IndexOf(handler);
}

void
YLooper::SetPreferredHandler(YHandler *handler)
{
	if (handler == NULL || handler->Looper() == this)
		fPreferredHandler = handler;
}

YHandler *
YLooper::PreferredHandler() const
{
	return fPreferredHandler;
}

// ---- locking

bool
YLooper::HeldByCaller() const
{
	yol_operator_lock lock;
	return fLocker != NULL && yol_count_locker_locks(fLocker) > 0;
}

bool
YLooper::Lock()
{
	return LockWithTimeout(Y_INFINITE_TIMEOUT) == Y_OK;
}

y_status_t
YLooper::LockWithTimeout(y_bigtime_t timeout)
{
	y_status_t status = yol_lock_looper_of_handler(OwnToken(), timeout);
	if (status == Y_OK)
		fLockCount.fetch_add(1, std::memory_order_relaxed);
	return status;
}

void
YLooper::Unlock()
{
	// The looper's own locker tells whether this thread holds it; the handler-operator locker
	// stays out of it, so a thread holding that one may wait for a thread that unlocks a looper.
	// The locker only changes under the looper's lock (while proxying), so the holder reads it
	// safely.
	if (fLockCount.load(std::memory_order_relaxed) <= 0 || fLocker == NULL
		|| yol_count_locker_locks(fLocker) <= 0) {
		YOL_WARNING("[APP]: %s -- Looper wasn't locked by current thread.", "Unlock");
		return;
	}
	UnlockHeld();
}

void
YLooper::LockHeld()
{
	yol_lock_locker(fLocker);
	fLockCount.fetch_add(1, std::memory_order_relaxed);
}

void
YLooper::UnlockHeld()
{
	if (fLockCount.load(std::memory_order_relaxed) <= 0) {
		YOL_WARNING("[APP]: %s -- Looper wasn't locked by current thread.", "Unlock");
		return;
	}
	fLockCount.fetch_sub(1, std::memory_order_relaxed);
	yol_unlock_locker(fLocker);
}

bool
YLooper::IsLockedByCurrentThread() const
{
	return fLockCount.load(std::memory_order_relaxed) > 0 && HeldByCaller();
}

int64
YLooper::CountLocks() const
{
	return fLockCount.load(std::memory_order_relaxed);
}

y_status_t
yol_lock_looper_of_handler(uint64 token, y_bigtime_t timeout)
{
	YLocker *operatorLocker = yol_operator_locker();
	operatorLocker->Lock();
	yol_registry::Snapshot s;
	yol_registry::Read(token, &s);
	YLooper *looper = s.handler != NULL ? s.handler->Looper() : NULL;
	YLooper *proxy = looper != NULL ? looper->_Proxy() : NULL;
	// The clone keeps the lock alive should the looper be deleted while we wait.
	yol_locker *clone = looper != NULL ? yol_clone_locker(looper->fLocker) : NULL;

	int64 levels = operatorLocker->CountLocks();
	for (int64 i = 0; i < levels; i++)
		operatorLocker->Unlock();
	// levels - 1 are the caller's.
	if (clone == NULL) {
		for (int64 i = 1; i < levels; i++)
			operatorLocker->Lock();
		return Y_ERROR;
	}
	y_status_t status = yol_lock_locker_etc(clone, Y_RELATIVE_TIMEOUT, timeout);
	if (status != Y_OK) {
		yol_delete_locker(clone);
		for (int64 i = 1; i < levels; i++)
			operatorLocker->Lock();
		return status;
	}
	operatorLocker->Lock();
	yol_registry::Read(token, &s);
	YLooper *now = s.handler != NULL ? s.handler->Looper() : NULL;
	if (now != looper || looper->_Proxy() != proxy) {
		status = Y_ERROR;
		yol_unlock_locker(clone);
	}
	if (levels - 1 == 0)
		operatorLocker->Unlock();
	yol_delete_locker(clone);
	for (int64 i = 2; i < levels; i++)
		operatorLocker->Lock();
	return status;
}

bool
yol_is_current_at_looper_thread(uint64 token)
{
	yol_operator_lock lock;
	YLooper *looper = dynamic_cast<YLooper *>(YHandlers::Get()->HandlerAt(token));
	return looper != NULL && looper->Thread() == yol_get_current_thread_id();
}

// ---- posting

y_status_t
YLooper::PostMessage(const YMessage *message, YHandler *handler, YHandler *reply_to)
{
	if (message == NULL) {
		YOL_WARNING("[APP]: %s --- Can't post empty message.", "PostMessage");
		return Y_BAD_VALUE;
	}
	yol_queue_core *core = Core();
	if (core == NULL)
		return Y_ERROR;
	YMessage *copy = YMessage::NewCopy(*message);
	if (copy == NULL)
		return Y_ERROR;
	copy->fIsReply = false;
	copy->ReleaseReplyPort();
	uint64 handlerToken = handler != NULL ? handler->fToken.load(std::memory_order_relaxed)
		: Y_MAXUINT64;
	uint64 replyToken = reply_to != NULL ? reply_to->fToken.load(std::memory_order_relaxed)
		: Y_MAXUINT64;
	// The looper may be deleted by its thread while this post is still waking it.
	yol_queue_core_acquire(core);
	y_status_t status = Enqueue(core, copy, copy, handlerToken, replyToken, Y_INFINITE_TIMEOUT);
	yol_queue_core_release(core);
	return status;
}

y_status_t
YLooper::PostMessage(uint32 what, YHandler *handler, YHandler *reply_to)
{
	YMessage message(what);
	return PostMessage(&message, handler, reply_to);
}

y_status_t
YLooper::PostMessage(const YMessage *message)
{
	return PostMessage(message, this, NULL);
}

y_status_t
YLooper::PostMessage(uint32 what)
{
	YMessage message(what);
	return PostMessage(&message, this, NULL);
}

y_status_t
YLooper::_PostMessage(const YMessage *message, uint64 handler_token, uint64 reply_token,
	y_bigtime_t timeout)
{
	yol_queue_core *core = Core();
	if (core == NULL || message == NULL)
		return Y_ERROR;
	yol_queue_core_acquire(core);
	y_status_t status = Enqueue(core, NULL, message, handler_token, reply_token, timeout);
	yol_queue_core_release(core);
	return status;
}

y_status_t
YLooper::Enqueue(yol_queue_core *core, YMessage *copy, const YMessage *source,
	uint64 handler_token, uint64 reply_token, y_bigtime_t timeout)
{
	if (source->what == Y_MESSAGE_PENDING && handler_token == core->looperToken) {
		// A wake-up: nothing is queued.
		bool ownsPort = source->fOwnsPort;
		delete copy;
		if (yol_queue_core_lock(core, timeout) != Y_OK)
			return Y_ERROR;
		y_status_t status = Y_ERROR;
		yol_sem *sem = NULL;
		if (!core->closed && core->sem != NULL) {
			sem = yol_queue_core_begin_wake(core, true);
			status = ownsPort ? Y_ERROR : Y_OK;
		}
		yol_queue_core_unlock(core);
		yol_queue_core_wake(core, sem);
		return status;
	}

	bool ownsPort = source->fOwnsPort;
	int64 handlerStamp = yol_registry::Stamp(handler_token);
	int64 replyStamp = reply_token != Y_MAXUINT64 ? yol_registry::Stamp(reply_token) : 0;
	// The copy is made before the lock is taken: the looper's thread never waits for it.
	if (copy == NULL) {
		copy = YMessage::NewCopy(*source);
		if (copy == NULL)
			return Y_ERROR;
	}
	copy->fTeam = yol_message_current_team();
	copy->fTargetToken = handler_token;
	copy->fTargetStamp = handlerStamp;
	if (reply_token != Y_MAXUINT64) {
		copy->fReplyToken = reply_token;
		copy->fReplyStamp = replyStamp;
		copy->ReleaseReplyPort();
	}

	if (yol_queue_core_lock(core, timeout) != Y_OK) {
		delete copy;
		return Y_ERROR;
	}
	if (core->closed || core->sem == NULL || !yol_queue_core_push(core, copy)) {
		yol_queue_core_unlock(core);
		delete copy;
		return Y_ERROR;
	}
	copy->fOwnsPort = ownsPort;
	yol_trace_message(YOL_MESSAGE_QUEUED, copy);
	yol_sem *sem = yol_queue_core_begin_wake(core);
	yol_queue_core_unlock(core);
	yol_queue_core_wake(core, sem);
	return Y_OK;
}

// ---- common filters

bool
YLooper::AddCommonFilter(YMessageFilter *filter)
{
	if (filter == NULL || filter->fHandler != NULL || filter->fLooper != NULL)
		return false;
	if (!fCommonFilters.AddItem(filter))
		return false;
	filter->fHandler = this;
	filter->fLooper = this;
	return true;
}

bool
YLooper::RemoveCommonFilter(YMessageFilter *filter)
{
	if (filter == NULL || filter->fHandler != this || !fCommonFilters.RemoveItem(filter))
		return false;
	filter->fHandler = NULL;
	filter->fLooper = NULL;
	return true;
}

bool
YLooper::SetCommonFilterList(const YList *list)
{
	ReplaceFilters(&fCommonFilters, list, true);
	return true;
}

const YList *
YLooper::CommonFilterList() const
{
	return &fCommonFilters;
}

// ---- running and quitting

yol_thread *
YLooper::Run()
{
	yol_operator_lock lock;
	if (fProxy != NULL) {
		YOL_WARNING("[APP]: %s --- The Looper has proxy, run aborted.", "Run");
		return NULL;
	}
	if (fThread == NULL) {
		int64 id = 0;
		fThread = yol_create_thread(_task_, fThreadPriority, this, &id);
		if (fThread == NULL)
			YOL_ERROR("[APP]: %s -- Unable to create thread!", "Run");
		fThreadId = id;
		yol_set_thread_name(fThread, Name() != NULL ? Name() : "looper");
	}
	if (yol_get_thread_run_state(fThread) != Y_THREAD_READY)
		YOL_ERROR("[APP]: %s --- Thread must run only one time!", "Run");
	return yol_resume_thread(fThread) == Y_OK ? fThread : NULL;
}

void
YLooper::Quit()
{
	if (fLockCount.load(std::memory_order_relaxed) <= 0)
		YOL_ERROR("[APP]: %s --- Looper must LOCKED before this call!", "Quit");
	if (!HeldByCaller()) {
		YOL_WARNING("[APP]: %s -- Looper wasn't locked by current thread.", "Quit");
		return;
	}
	if (fQuitting)
		return;

	yol_thread *thread = NULL;
	bool defer = false;
	{
		yol_operator_lock lock;
		if (fThread != NULL && fThreadId == yol_get_current_thread_id())
			yol_fatal_box("[APP]: YLooper", kQuitLine, "\"Quit()\" within the looper!!!", true);
		if (fThread != NULL) {
			thread = yol_open_thread(fThreadId);
			if (thread == NULL)
				YOL_ERROR("[APP]: %s --- Unable to duplicate the thread!", "Quit");
		} else {
			// A loop of this thread is using the looper: it deletes it once it can.
			defer = fBusy > 0;
		}
	}
	if (thread == NULL && !defer) {
		delete this;
		return;
	}
	if (PostMessage(_QUIT_) != Y_OK)
		YOL_ERROR("[APP]: %s --- Send \"_QUIT_\" to looper error!", "Quit");
	if (defer)
		return;

	uint64 token = OwnToken();
	fLockCount.store(0, std::memory_order_relaxed);
	for (int64 held = yol_count_locker_locks(fLocker); held > 0; held--)
		yol_unlock_locker(fLocker);

	{
		yol_operator_levels_released released;
		int32 status;
		yol_wait_for_thread(thread, &status);
		if (yol_get_thread_run_state(thread) != Y_THREAD_EXITED
			&& yol_lock_looper_of_handler(token, Y_INFINITE_TIMEOUT) == Y_OK)
			delete this;
	}
	yol_delete_thread(thread);
}

bool
YLooper::QuitRequested()
{
	return true;
}

bool
YLooper::IsRunning() const
{
	yol_operator_lock lock;
	const YLooper *proxy = _Proxy();
	return proxy->fThread != NULL && yol_get_thread_run_state(proxy->fThread) != Y_THREAD_READY;
}

int64
YLooper::Thread() const
{
	yol_operator_lock lock;
	return _Proxy()->fThreadId;
}

YLooper *
YLooper::LooperForThread(int64 thread_id)
{
	yol_thread *thread = yol_open_thread(thread_id);
	if (thread == NULL)
		return NULL;
	yol_delete_thread(thread);
	yol_operator_lock lock;
	for (int32 i = 0; i < sLooperList.CountItems(); i++) {
		YLooper *looper = static_cast<YLooper *>(sLooperList.ItemAt(i));
		if (looper->fThread != NULL && looper->fThreadId == thread_id)
			return looper;
	}
	return NULL;
}

YMessageQueue *
YLooper::MessageQueue() const
{
	return fQueue;
}
