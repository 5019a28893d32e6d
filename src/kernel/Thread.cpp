// Threads of the kernel layer. The thread list's lock guards the list and every record's handle
// list; a record's mutex guards its other fields and its callbacks. The list lock is never held
// while taking a record mutex or waiting.

#include <yolxx/kernel/Thread.h>

#include <yolxx/kernel/Time.h>
#include <yolxx/support/List.h>
#include <yolxx/support/Locker.h>
#include <yolxx/support/Log.h>

#include <atomic>
#include <new>

#include "kernel/Timeout.h"
#include "platform/kernel/Kernel.h"

namespace pk = platform::kernel;

namespace {

struct ExitCallback {
	yol_thread_exit_callback callback;
	void *argument;
};

}  // namespace

struct yol_thread_record {
	int32 priority = -1;
	bool running = false;
	bool exited = false;
	int32 status = 0;
	int64 id = 0;
	yol_thread_func function = NULL;
	void *argument = NULL;
	YList callbacks;	// ExitCallback *, newest first
	pk::sem_id mutex = -1;	// count 1
	pk::sem_id exitSem = -1;	// count 0; signalled when the thread ends
	bool adopted = false;
	YList handles;	// yol_thread *
	// One for the handles together, plus one for each deleter that still works on the record
	// after giving its handle back; the last one out frees it.
	std::atomic<int32> references{1};
};

struct yol_thread {
	yol_thread_record *record;
	bool opened;
};

namespace {

void free_record(yol_thread_record *record);

// The thread list, made at library load and never destroyed: threads may still be ending (running
// their exit callbacks, which use it) while the process runs its static destructors.
struct ThreadList {
	YSimpleLocker locker{false};
	YList records;	// yol_thread_record *, newest first
};

ThreadList &thread_list()
{
	static ThreadList *sList = new ThreadList;
	return *sList;
}

ThreadList &sLoadTimeList = thread_list();

// At unload the records still listed are reported. They are not freed: a thread that has just
// ended may still be inside its exit callbacks, using its record.
struct ThreadLeakReport {
	~ThreadLeakReport()
	{
		ThreadList &list = thread_list();
		if (!list.locker.Lock())
			return;
		for (int32 i = 0; i < list.records.CountItems(); i++) {
			yol_thread_record *record = static_cast<yol_thread_record *>(list.records.ItemAt(i));
			YOL_WARNING("[KERNEL]: Thread %I64i leaked.", record->id);
		}
		list.locker.Unlock();
	}
} sLeakReport;

void lock_record(yol_thread_record *record)
{
	while (pk::acquire_sem(record->mutex) == pk::B_INTERRUPTED) {
	}
}

void unlock_record(yol_thread_record *record)
{
	pk::release_sem(record->mutex);
}

// Every thread waiting on it wakes, and it stays signalled for later waiters.
void signal_exit(yol_thread_record *record)
{
	int32 count;
	while (pk::get_sem_count(record->exitSem, &count) == pk::B_OK && count <= 0) {
		if (pk::release_sem(record->exitSem) != pk::B_OK)
			break;
	}
}

yol_thread_record *new_record()
{
	yol_thread_record *record = new (std::nothrow) yol_thread_record;
	if (record == NULL)
		return NULL;
	record->mutex = pk::create_sem(1, NULL);
	record->exitSem = pk::create_sem(0, NULL);
	if (record->mutex < 0 || record->exitSem < 0) {
		free_record(record);
		return NULL;
	}
	return record;
}

void free_callbacks(YList *callbacks, bool call)
{
	for (int32 i = 0; i < callbacks->CountItems(); i++) {
		ExitCallback *node = static_cast<ExitCallback *>(callbacks->ItemAt(i));
		if (call)
			node->callback(node->argument);
		delete node;
	}
	callbacks->MakeEmpty();
}

void free_record(yol_thread_record *record)
{
	free_callbacks(&record->callbacks, false);
	if (record->mutex >= 0)
		pk::delete_sem(record->mutex);
	if (record->exitSem >= 0)
		pk::delete_sem(record->exitSem);
	delete record;
}

// Another user of the record; under the list lock, while a handle still holds it.
void retain_record(yol_thread_record *record)
{
	record->references.fetch_add(1, std::memory_order_relaxed);
}

void release_record(yol_thread_record *record)
{
	if (record->references.fetch_sub(1, std::memory_order_acq_rel) == 1)
		free_record(record);
}

// Under the record mutex: the callbacks go to the caller, the record keeps an empty list.
void take_callbacks(yol_thread_record *record, YList *to)
{
	*to = record->callbacks;
	record->callbacks.MakeEmpty();
}

// Ends the record's thread in the record (under its mutex) and gives its callbacks.
void end_record(yol_thread_record *record, int32 status, YList *callbacks)
{
	record->running = false;
	record->exited = true;
	record->status = status;
	signal_exit(record);
	take_callbacks(record, callbacks);
}

// Under the list lock.
bool listed(yol_thread_record *record)
{
	return thread_list().records.HasItem(record);
}

yol_thread *new_handle(yol_thread_record *record, bool opened)
{
	yol_thread *handle = new (std::nothrow) yol_thread;
	if (handle == NULL)
		return NULL;
	handle->record = record;
	handle->opened = opened;
	return handle;
}

void delete_handle_callback(void *handle)
{
	yol_delete_thread(static_cast<yol_thread *>(handle));
}

bool add_callback(yol_thread_record *record, yol_thread_exit_callback callback, void *argument)
{
	ExitCallback *node = new (std::nothrow) ExitCallback{callback, argument};
	if (node == NULL)
		return false;
	if (!record->callbacks.AddItem(node, 0)) {
		delete node;
		return false;
	}
	return true;
}

// The entry of every spawned thread.
int32 yol_spawn_thread_func(void *data)
{
	yol_thread_record *record = static_cast<yol_thread_record *>(data);
	ThreadList &list = thread_list();
	if (!list.locker.Lock())
		return 0;
	yol_thread *self = NULL;
	if (record->handles.CountItems() > 0 && listed(record)) {
		self = new_handle(record, true);
		if (self != NULL && !record->handles.AddItem(self, 0)) {
			delete self;
			self = NULL;
		}
	}
	list.locker.Unlock();
	if (self == NULL)
		return 0;

	lock_record(record);
	bool registered = add_callback(record, delete_handle_callback, self);
	if (!registered) {
		YOL_WARNING("[KERNEL]: %s --- Unexpected error! Thread WON'T RUN!", "yol_spawn_thread_func");
		record->function = NULL;
		YList callbacks;
		end_record(record, record->status, &callbacks);
		unlock_record(record);
		free_callbacks(&callbacks, false);
		yol_delete_thread(self);
		return 0;
	}
	yol_thread_func function = record->function;
	void *argument = record->argument;
	record->function = NULL;
	record->running = true;
	unlock_record(record);

	int32 status = function != NULL ? function(argument) : -1;

	YList callbacks;
	lock_record(record);
	end_record(record, status, &callbacks);
	unlock_record(record);
	// The last callback may free the record: nothing touches it afterwards.
	free_callbacks(&callbacks, true);
	return status;
}

// Finds the record of a platform thread id; under the list lock.
yol_thread_record *find_record(int64 id)
{
	ThreadList &list = thread_list();
	for (int32 i = 0; i < list.records.CountItems(); i++) {
		yol_thread_record *record = static_cast<yol_thread_record *>(list.records.ItemAt(i));
		if (record->id == id)
			return record;
	}
	return NULL;
}

}  // namespace

yol_thread *yol_create_thread(yol_thread_func function, int32 priority, void *argument, int64 *id)
{
	if (function == NULL)
		return NULL;
	yol_thread_record *record = new_record();
	if (record == NULL)
		return NULL;
	record->function = function;
	record->argument = argument;
	pk::thread_id tid = pk::spawn_thread(yol_spawn_thread_func, NULL, priority, record);
	if (tid < 0) {
		free_record(record);
		return NULL;
	}

	ThreadList &list = thread_list();
	yol_thread *handle = new_handle(record, false);
	bool locked = list.locker.Lock();
	bool added = false;
	if (locked && handle != NULL) {
		record->id = tid;
		record->adopted = false;
		if (list.records.AddItem(record, 0)) {
			if (record->handles.AddItem(handle, 0))
				added = true;
			else
				list.records.RemoveItem(record);
		}
	}
	if (locked)
		list.locker.Unlock();
	if (!added) {
		YOL_WARNING("[KERNEL]: %s --- Unexpected error! Thread WON'T RUN!", "yol_create_thread");
		delete handle;
		record->function = NULL;
		pk::resume_thread(tid);
		pk::status_t ignored;
		pk::wait_for_thread(tid, &ignored);
		free_record(record);
		return NULL;
	}
	yol_set_thread_priority(handle, priority);
	if (id != NULL)
		*id = tid;
	return handle;
}

yol_thread *yol_create_thread_by_current_thread(void)
{
	int64 self = yol_get_current_thread_id();
	ThreadList &list = thread_list();
	if (!list.locker.Lock())
		return NULL;
	yol_thread *handle = NULL;
	if (self == 0 || find_record(self) == NULL) {
		yol_thread_record *record = new_record();
		handle = record != NULL ? new_handle(record, false) : NULL;
		if (handle != NULL) {
			record->priority = 0;
			record->running = true;
			record->id = self;
			record->adopted = true;
			if (!list.records.AddItem(record, 0)) {
				delete handle;
				handle = NULL;
			} else if (!record->handles.AddItem(handle, 0)) {
				list.records.RemoveItem(record);
				delete handle;
				handle = NULL;
			}
		}
		if (handle == NULL && record != NULL)
			free_record(record);
	}
	list.locker.Unlock();
	return handle;
}

yol_thread *yol_open_thread(int64 id)
{
	if (id == 0)
		return NULL;
	ThreadList &list = thread_list();
	if (!list.locker.Lock())
		return NULL;
	yol_thread_record *record = find_record(id);
	yol_thread *handle = record != NULL ? new_handle(record, true) : NULL;
	if (handle != NULL && !record->handles.AddItem(handle, 0)) {
		delete handle;
		handle = NULL;
	}
	list.locker.Unlock();
	return handle;
}

y_status_t yol_delete_thread(yol_thread *thread)
{
	if (thread == NULL || thread->record == NULL)
		return Y_BAD_VALUE;
	yol_thread_record *record = thread->record;
	ThreadList &list = thread_list();
	if (!list.locker.Lock())
		return Y_ERROR;
	if (!record->handles.HasItem(thread) || !listed(record)) {
		list.locker.Unlock();
		return Y_ERROR;
	}
	// Once the list lock is released without a handle, another thread may delete the last
	// handle and free the record: what is read of it later is read now, or the record is retained.
	bool adopted = record->adopted;
	int64 id = record->id;
	bool endsAdoption = adopted && !thread->opened;
	record->handles.RemoveItem(thread);
	delete thread;
	bool last = record->handles.IsEmpty();
	if (last)
		list.records.RemoveItem(record);
	else if (endsAdoption)
		retain_record(record);
	list.locker.Unlock();

	int64 self = yol_get_current_thread_id();
	if (endsAdoption) {
		YList callbacks;
		lock_record(record);
		if (id == self)
			end_record(record, 0, &callbacks);
		unlock_record(record);
		free_callbacks(&callbacks, true);
	}
	if (!last) {
		if (endsAdoption)
			release_record(record);
		return Y_OK;
	}

	if (id != self && !adopted) {
		lock_record(record);
		bool neverStarted = record->function != NULL && !record->running;
		if (neverStarted) {
			record->function = NULL;
			pk::resume_thread((pk::thread_id)record->id);
		}
		unlock_record(record);
		pk::status_t ignored;
		pk::wait_for_thread((pk::thread_id)id, &ignored);
	}
	YList callbacks;
	lock_record(record);
	take_callbacks(record, &callbacks);
	unlock_record(record);
	free_callbacks(&callbacks, true);
	release_record(record);
	return Y_OK;
}

y_status_t yol_resume_thread(yol_thread *thread)
{
	if (thread == NULL || thread->record == NULL)
		return Y_BAD_VALUE;
	yol_thread_record *record = thread->record;
	y_status_t result = Y_ERROR;
	lock_record(record);
	if (record->function != NULL && !record->running
		&& pk::resume_thread((pk::thread_id)record->id) == pk::B_OK) {
		record->running = true;
		result = Y_OK;
	}
	unlock_record(record);
	return result;
}

y_status_t yol_wait_for_thread_etc(yol_thread *thread, int32 *status, uint32 flags, int64 timeout)
{
	if (thread == NULL || thread->record == NULL || timeout < 0 || status == NULL)
		return Y_BAD_VALUE;
	yol_deadline d;
	yol_compute_deadline(flags, timeout, &d);
	yol_thread_record *record = thread->record;

	lock_record(record);
	if (record->id == yol_get_current_thread_id()) {
		unlock_record(record);
		YOL_WARNING("[KERNEL]: %s --- Can't wait self.", "yol_wait_for_thread_etc");
		return Y_ERROR;
	}
	if (record->exited) {
		*status = record->status;
		unlock_record(record);
		return Y_OK;
	}
	if (yol_deadline_is_now(d)) {
		unlock_record(record);
		return Y_WOULD_BLOCK;
	}
	if (record->function != NULL && !record->running
		&& pk::resume_thread((pk::thread_id)record->id) == pk::B_OK)
		record->running = true;
	unlock_record(record);

	uint32 platformFlags;
	y_bigtime_t platformTimeout;
	yol_deadline_to_platform(d, &platformFlags, &platformTimeout);
	pk::status_t r = pk::acquire_sem_etc(record->exitSem, 1, platformFlags, platformTimeout);
	if (r != pk::B_OK)
		return yol_wait_failure(r);
	// Pass the signal on, so that it stays for every other waiter.
	pk::release_sem(record->exitSem);
	// Wait for the end of the platform thread before taking the mutex: its callbacks may still
	// need the record.
	if (!record->adopted) {
		pk::status_t ignored;
		pk::wait_for_thread((pk::thread_id)record->id, &ignored);
	}
	lock_record(record);
	y_status_t result = Y_ERROR;
	if (record->exited) {
		*status = record->status;
		result = Y_OK;
	}
	unlock_record(record);
	return result;
}

y_status_t yol_wait_for_thread(yol_thread *thread, int32 *status)
{
	return yol_wait_for_thread_etc(thread, status, Y_RELATIVE_TIMEOUT, Y_INFINITE_TIMEOUT);
}

y_status_t yol_on_exit_thread(yol_thread_exit_callback callback, void *argument)
{
	if (callback == NULL)
		return Y_BAD_VALUE;
	yol_thread *self = yol_open_thread(yol_get_current_thread_id());
	if (self == NULL) {
		YOL_WARNING("[KERNEL]: %s --- Thread wasn't created by this toolkit!", "yol_on_exit_thread");
		return Y_ERROR;
	}
	yol_thread_record *record = self->record;
	y_status_t result;
	ExitCallback *node = new (std::nothrow) ExitCallback{callback, argument};
	if (node == NULL)
		result = Y_NO_MEMORY;
	else {
		lock_record(record);
		if (record->exited)
			result = Y_ERROR;
		else
			result = record->callbacks.AddItem(node, 0) ? Y_OK : Y_NO_MEMORY;
		unlock_record(record);
		if (result != Y_OK)
			delete node;
	}
	yol_delete_thread(self);
	return result;
}

void yol_exit_thread(int32 status)
{
	yol_thread *self = yol_open_thread(yol_get_current_thread_id());
	if (self == NULL) {
		YOL_WARNING("[KERNEL]: %s --- thread wasn't created by this toolkit!", "yol_exit_thread");
		return;
	}
	YList callbacks;
	lock_record(self->record);
	end_record(self->record, status, &callbacks);
	unlock_record(self->record);
	free_callbacks(&callbacks, true);
	yol_delete_thread(self);
	pk::exit_thread(0);
}

y_status_t yol_set_thread_name(yol_thread *thread, const char *name)
{
	if (thread == NULL || thread->record == NULL || name == NULL)
		return Y_BAD_VALUE;
	return pk::rename_thread((pk::thread_id)thread->record->id, name) == pk::B_OK ? Y_OK
		: Y_ERROR;
}

int32 yol_get_thread_priority(yol_thread *thread)
{
	if (thread == NULL || thread->record == NULL)
		return -1;
	lock_record(thread->record);
	int32 priority = thread->record->priority;
	unlock_record(thread->record);
	return priority;
}

int32 yol_set_thread_priority(yol_thread *thread, int32 priority)
{
	if (thread == NULL || thread->record == NULL)
		return -1;
	if (priority < 0)
		priority = Y_DISPLAY_PRIORITY;
	yol_thread_record *record = thread->record;
	int32 result = -1;
	lock_record(record);
	if (pk::set_thread_priority((pk::thread_id)record->id, priority) >= 0) {
		result = record->priority;
		record->priority = priority;
	}
	unlock_record(record);
	return result;
}

int32 yol_get_thread_run_state(yol_thread *thread)
{
	if (thread == NULL || thread->record == NULL)
		return Y_THREAD_INVALID;
	yol_thread_record *record = thread->record;
	lock_record(record);
	int32 state;
	if (record->exited && record->running)
		state = Y_THREAD_INVALID;
	else if (record->exited)
		state = Y_THREAD_EXITED;
	else if (record->running)
		state = Y_THREAD_RUNNING;
	else
		state = Y_THREAD_READY;
	unlock_record(record);
	return state;
}

int64 yol_get_thread_id(yol_thread *thread)
{
	if (thread == NULL || thread->record == NULL)
		return 0;
	return thread->record->id;
}

int64 yol_get_current_thread_id(void)
{
	return pk::find_thread(NULL);
}

int64 yol_get_current_team_id(void)
{
	// The calling thread's team is its process: asking for the whole thread record would read
	// the main thread's stack bounds from /proc on every call.
	return pk::current_team();
}
