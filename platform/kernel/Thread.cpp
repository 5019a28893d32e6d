// Threads of the platform stand-in: pthreads that start suspended, with ids from a per-process
// counter, an end that any number of threads can wait for, and stored priorities.

#include <limits.h>
#include <pthread.h>
#include <string.h>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/kernel/Futex.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/ThreadId.h"

namespace platform {
namespace kernel {

// Runs threads as detached pthreads, each described by a reference-counted record that a registry
// finds by id. spawn_thread registers a record and starts thread_entry, which sleeps on the
// record's resumed word until resume_thread or wait_for_thread sets it. When the function returns
// or exit_thread unwinds, the status is stored first and mark_ended then sets and wakes the ended
// word, so waiters read a finished status. Threads created elsewhere get a record through
// adopt_current_thread and are marked ended by a thread-local destructor.
thread_local thread_id tls_thread_id __attribute__((tls_model("initial-exec"))) = 0;

namespace {

// Both resumed and ended are futex words that go from 0 to 1 once and never back. Whoever uses a
// record holds a RecordRef, so it outlives its removal from the registry.
struct ThreadRecord {
	thread_id id = 0;
	bool spawned = false;
	std::atomic<uint32_t> resumed{0};
	std::atomic<uint32_t> ended{0};
	std::atomic<int32_t> status{0};
	std::atomic<int32_t> priority{B_NORMAL_PRIORITY};
	thread_func func = NULL;
	void *data = NULL;
	// The name and the pthread that shows it, while the thread runs (live).
	std::mutex nameLock;
	char name[B_OS_NAME_LENGTH] = {};
	pthread_t pthread = pthread_t();
	bool live = false;
};

typedef std::shared_ptr<ThreadRecord> RecordRef;

// The lock guards threads and ended; next is atomic and is advanced without it. Ended threads stay
// in the map for a while so that a late wait_for_thread still gets their status.
struct Registry {
	std::mutex lock;
	std::unordered_map<thread_id, RecordRef> threads;
	std::deque<thread_id> ended;	// oldest first; the oldest are forgotten past kMaxEndedThreads
	std::atomic<thread_id> next{0};
};

Registry &registry()
{
	// Never destroyed: threads may still end while the process exits.
	static Registry *sRegistry = new Registry;
	return *sRegistry;
}

// Holds the calling thread's record; a thread the stand-in did not create ends with it.
struct CurrentThread {
	RecordRef record;
	~CurrentThread();
};

thread_local CurrentThread tCurrent;

// What the operating system shows of a name: 15 bytes, cut before a character split by the cut.
void show_name(pthread_t thread, const char *name)
{
	// With 14 ASCII bytes and then a two-byte character, length starts at 15, byte 15 is a
	// continuation byte, so it drops to 14 and the whole character is left out.
	char shown[16];
	size_t length = strnlen(name, sizeof(shown));
	if (length >= sizeof(shown)) {
		length = sizeof(shown) - 1;
		while (length > 0 && ((unsigned char)name[length] & 0xC0) == 0x80)
			length--;
	}
	memcpy(shown, name, length);
	shown[length] = '\0';
	pthread_setname_np(thread, shown);
}

// The thread is running as pthread_self(): it shows its name, if it has one.
void go_live(ThreadRecord *record)
{
	std::lock_guard<std::mutex> guard(record->nameLock);
	record->pthread = pthread_self();
	record->live = true;
	if (record->name[0] != '\0')
		show_name(record->pthread, record->name);
}

// The caller must hold a reference, since the loop below may erase the registry's own. The name
// lock is released before the registry lock is taken, because find_thread nests them the other way
// round and holding both here could deadlock.
void mark_ended(ThreadRecord *record)
{
	{
		// After this no one names the pthread, which may be gone soon.
		std::lock_guard<std::mutex> guard(record->nameLock);
		record->live = false;
	}
	tsan_release(&record->ended);
	record->ended.store(1, std::memory_order_release);
	futex_wake(&record->ended, INT_MAX, false);
	Registry &r = registry();
	std::lock_guard<std::mutex> guard(r.lock);
	r.ended.push_back(record->id);
	while (r.ended.size() > (size_t)kMaxEndedThreads) {
		r.threads.erase(r.ended.front());
		r.ended.pop_front();
	}
}

CurrentThread::~CurrentThread()
{
	// A spawned thread was already marked by EndGuard in thread_entry; marking it again would
	// queue its id twice in the ended list.
	if (record && !record->spawned && record->ended.load(std::memory_order_acquire) == 0)
		mark_ended(record.get());
}

int32_t clamp_priority(int32_t priority)
{
	if (priority < 0)
		return 0;
	return priority > B_REAL_TIME_PRIORITY ? B_REAL_TIME_PRIORITY : priority;
}

thread_id register_record(const RecordRef &record)
{
	Registry &r = registry();
	// The counter starts at 0, so the first id is 1 and 0 stays free to mean "no id yet" in
	// tls_thread_id. Past the largest positive value the sum wraps to a negative number and is
	// refused.
	thread_id id = r.next.fetch_add(1, std::memory_order_relaxed) + 1;
	if (id <= 0)
		return B_NO_MORE_THREADS;	// ids are never reused, even after 2^31 threads
	record->id = id;
	std::lock_guard<std::mutex> guard(r.lock);
	r.threads[id] = record;
	return id;
}

RecordRef lookup(thread_id id)
{
	if (id <= 0)
		return RecordRef();
	// The caller's own record comes from thread-local storage, without the registry lock.
	if (id == tls_thread_id)
		return tCurrent.record;
	Registry &r = registry();
	std::lock_guard<std::mutex> guard(r.lock);
	auto it = r.threads.find(id);
	return it == r.threads.end() ? RecordRef() : it->second;
}

struct EndGuard {
	ThreadRecord *record;
	~EndGuard() { mark_ended(record); }
};

void *thread_entry(void *argument)
{
	RecordRef *ref = static_cast<RecordRef *>(argument);
	// Takes over the heap-allocated reference from spawn_thread. The local record is declared
	// before the guard, so it is destroyed after it and stays valid throughout mark_ended.
	RecordRef record = std::move(*ref);
	delete ref;
	tls_thread_id = record->id;
	tCurrent.record = record;
	go_live(record.get());
	// The loop checks the word again after each wake-up, as a futex wait can return without a
	// resume.
	while (record->resumed.load(std::memory_order_acquire) == 0)
		futex_wait(&record->resumed, 0, false, kNoDeadline);
	tsan_acquire(&record->resumed);
	// Runs on return and on exit_thread's unwinding alike.
	EndGuard guard{record.get()};
	// A function that leaves through exit_thread never gets to this store, so the status set there
	// stands.
	record->status.store(record->func(record->data), std::memory_order_relaxed);
	return NULL;
}

bool resume(ThreadRecord *record)
{
	uint32_t expected = 0;
	tsan_release(&record->resumed);
	// Only one caller can change 0 to 1. A second resume_thread therefore gets B_BAD_THREAD_STATE,
	// while wait_for_thread ignores the result and simply waits.
	if (!record->resumed.compare_exchange_strong(expected, 1, std::memory_order_acq_rel))
		return false;
	futex_wake(&record->resumed, 1, false);
	return true;
}

}  // namespace

thread_id adopt_current_thread()
{
	if (tls_thread_id != 0)
		return tls_thread_id;
	RecordRef record = std::make_shared<ThreadRecord>();
	// The thread is already running, so get_thread_info must not report it as suspended.
	record->resumed.store(1, std::memory_order_relaxed);
	thread_id id = register_record(record);
	if (id < 0)
		return id;
	tCurrent.record = record;
	tls_thread_id = id;
	go_live(record.get());
	return id;
}

thread_id spawn_thread(thread_func func, const char *name, int32_t priority, void *data)
{
	if (func == NULL)
		return B_BAD_VALUE;
	RecordRef record = std::make_shared<ThreadRecord>();
	record->spawned = true;
	record->func = func;
	record->data = data;
	record->priority.store(clamp_priority(priority), std::memory_order_relaxed);
	if (name != NULL)
		strncpy(record->name, name, B_OS_NAME_LENGTH - 1);
	// Registered before the pthread exists, because thread_entry copies record->id into its
	// thread-local id straight away.
	thread_id id = register_record(record);
	if (id < 0)
		return id;
	pthread_attr_t attr;
	pthread_attr_init(&attr);
	// Nobody joins the pthread; its end is announced through the record, which is what lets
	// several threads wait for the same one.
	pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
	RecordRef *ref = new RecordRef(record);
	pthread_t thread;
	int r = pthread_create(&thread, &attr, thread_entry, ref);
	pthread_attr_destroy(&attr);
	if (r != 0) {
		// thread_entry never ran, so the reference is still owned here, and the id must leave the
		// registry or a waiter would sleep on it for ever.
		delete ref;
		Registry &reg = registry();
		std::lock_guard<std::mutex> guard(reg.lock);
		reg.threads.erase(id);
		return r == ENOMEM ? B_NO_MEMORY : B_NO_MORE_THREADS;
	}
	{
		// It waits to be resumed, so the pthread is there to be named before it starts.
		std::lock_guard<std::mutex> guard(record->nameLock);
		// Either this thread or go_live gets here first, and both store the same handle. A rename
		// before that only changes the record, and go_live shows the newer name.
		if (!record->live) {
			record->pthread = thread;
			record->live = true;
		}
	}
	return id;
}

status_t resume_thread(thread_id thread)
{
	RecordRef record = lookup(thread);
	if (!record || record->ended.load(std::memory_order_acquire) != 0)
		return B_BAD_THREAD_ID;
	return resume(record.get()) ? B_OK : B_BAD_THREAD_STATE;
}

status_t wait_for_thread(thread_id thread, status_t *status)
{
	if (status == NULL)
		return B_BAD_VALUE;
	// A thread waiting for its own end would never wake.
	if (thread > 0 && thread == current_thread_id())
		return B_NOT_ALLOWED;
	RecordRef record = lookup(thread);
	if (!record)
		return B_BAD_THREAD_ID;
	// A thread that is still suspended is started here, since otherwise it could not end.
	resume(record.get());
	while (record->ended.load(std::memory_order_acquire) == 0)
		futex_wait(&record->ended, 0, false, kNoDeadline);
	tsan_acquire(&record->ended);
	*status = record->status.load(std::memory_order_relaxed);
	return B_OK;
}

void exit_thread(status_t status)
{
	// Called for its side effect: a thread without a record is adopted, so tCurrent.record is not
	// empty below.
	current_thread_id();
	tCurrent.record->status.store(status, std::memory_order_relaxed);
	pthread_exit(NULL);
}

status_t rename_thread(thread_id thread, const char *name)
{
	if (name == NULL)
		return B_BAD_VALUE;
	if (thread == 0)
		thread = current_thread_id();
	RecordRef record = lookup(thread);
	if (!record)
		return B_BAD_THREAD_ID;
	std::lock_guard<std::mutex> guard(record->nameLock);
	if (record->ended.load(std::memory_order_acquire) != 0)
		return B_BAD_THREAD_ID;
	memset(record->name, 0, sizeof(record->name));
	strncpy(record->name, name, B_OS_NAME_LENGTH - 1);
	// mark_ended clears live under this same lock before the thread goes away, so the handle is
	// valid while live is true.
	if (record->live)
		show_name(record->pthread, record->name);
	return B_OK;
}

status_t set_thread_priority(thread_id thread, int32_t priority)
{
	if (thread == 0)
		thread = current_thread_id();
	RecordRef record = lookup(thread);
	if (!record || record->ended.load(std::memory_order_acquire) != 0)
		return B_BAD_THREAD_ID;
	// On success the result is the previous priority, not B_OK. The value is only stored and the
	// scheduler is not told; a request of -5 is stored as 0.
	return record->priority.exchange(clamp_priority(priority), std::memory_order_relaxed);
}

status_t get_thread_info(thread_id thread, thread_info *info)
{
	if (info == NULL)
		return B_BAD_VALUE;
	RecordRef record = lookup(thread);
	if (!record || record->ended.load(std::memory_order_acquire) != 0)
		return B_BAD_THREAD_ID;
	memset(info, 0, sizeof(*info));
	info->thread = record->id;
	info->team = current_team();
	{
		std::lock_guard<std::mutex> guard(record->nameLock);
		memcpy(info->name, record->name, B_OS_NAME_LENGTH);
	}
	// Any other resumed thread is reported as ready, even if it is blocked at the moment.
	if (record->resumed.load(std::memory_order_acquire) == 0)
		info->state = B_THREAD_SUSPENDED;
	else
		info->state = thread == tls_thread_id ? B_THREAD_RUNNING : B_THREAD_READY;
	info->priority = record->priority.load(std::memory_order_relaxed);
	info->sem = -1;
	// The stack is filled in just for the caller; for other threads both fields keep the zeros
	// from memset. A base of 0x10000 and a size of 0x4000 give an end of 0x14000.
	if (thread == tls_thread_id) {
		pthread_attr_t attr;
		void *base;
		size_t size;
		if (pthread_getattr_np(pthread_self(), &attr) == 0) {
			if (pthread_attr_getstack(&attr, &base, &size) == 0) {
				info->stack_base = base;
				info->stack_end = static_cast<char *>(base) + size;
			}
			pthread_attr_destroy(&attr);
		}
	}
	return B_OK;
}

thread_id find_thread(const char *name)
{
	if (name == NULL)
		return current_thread_id();
	Registry &r = registry();
	std::lock_guard<std::mutex> guard(r.lock);
	thread_id found = B_NAME_NOT_FOUND;
	for (auto &entry : r.threads) {
		ThreadRecord *record = entry.second.get();
		// The map has no order, so the lowest id among equal names is kept: after a match on 7,
		// thread 9 is skipped and a matching thread 4 replaces it.
		if (record->ended.load(std::memory_order_acquire) != 0 || (found >= 0 && record->id > found))
			continue;
		std::lock_guard<std::mutex> nameGuard(record->nameLock);
		if (strncmp(record->name, name, B_OS_NAME_LENGTH - 1) == 0)
			found = record->id;
	}
	return found;
}

}  // namespace kernel
}  // namespace platform
