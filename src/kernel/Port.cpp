// Ports: a header and capacity slots, the port lock, and two semaphores that blocked writers and
// readers sleep on. A local port keeps them in the process (the lock is a kernel locker); a named
// one keeps header and slots in a shared area, with three named semaphores found by name, and a
// tail after the slots that holds the port lock and the waiting teams' shares.
//
// A named port's lock is a robust mutex in the tail, so that a process killed at any instant,
// holding the lock or taking or leaving it, frees it for the others. The semaphore named like the
// port is made and opened all the same: it keeps the port's name taken among the semaphores.
//
// Every wait, for the lock too, ends at the call's deadline. A waiter that cannot retake the lock
// in time to count itself out owes that correction; its handle settles it the next time it holds
// the lock.
//
// A named port's header is shared memory any process of the user can write: every call checks it
// under the port lock before using it, and a port whose header does not hold gives -1.

#include <yolxx/kernel/Port.h>

#include <pthread.h>
#include <string.h>

#include <atomic>
#include <new>

#include <yolxx/kernel/KernelLocker.h>
#include <yolxx/kernel/Semaphore.h>
#include <yolxx/kernel/Time.h>
#include <yolxx/support/Locker.h>

#include "kernel/GlobalLock.h"
#include "kernel/SharedLayout.h"
#include "kernel/SharedLock.h"
#include "kernel/TeamLedger.h"
#include "kernel/Timeout.h"
#include "platform/kernel/Kernel.h"
#include "support/Alloc.h"

namespace pk = platform::kernel;
using yol_shared::PortHeader;
using yol_shared::PortSlot;
using yol_shared::PortTail;

struct yol_port {
	yol_locker *locker;	// the port lock of a local port
	pthread_mutex_t *mutex;	// the port lock of a named port, in the tail
	yol_sem *lock;	// named only: the semaphore named like the port
	yol_sem *writers;	// blocked writers sleep on it ("r")
	yol_sem *readers;	// blocked readers sleep on it ("w")
	yol_area *area;	// NULL for a local port
	PortSlot *slots;
	PortHeader *header;
	PortTail *tail;	// named only
	int32 capacity;	// as created or found on opening
	bool freeOnDelete;
	uint32 references;	// local only: handles opened by source, under the bookkeeping lock
	// Calls running on the handle, plus one until it is deleted; the last one out frees.
	std::atomic<int32> users;
	// Waiters of this handle that timed out before they could count themselves out, by kind.
	std::atomic<int64> owedReaders;
	std::atomic<int64> owedWriters;
};

namespace {

constexpr size_t kLongestName = 31;
constexpr int32 kPollRounds = 100;
constexpr y_bigtime_t kPollPause = 1000;
// The longest a live holder keeps the port lock: a poll of kPollRounds pauses, and some room.
constexpr y_bigtime_t kLockGrace = kPollRounds * kPollPause + 50000;
// How long a deleted handle tries to settle what its waiters owe.
constexpr y_bigtime_t kSettleTime = 100000;

YSimpleLocker &bookkeeping()
{
	// Never destroyed: threads may still use ports while the process exits.
	static YSimpleLocker *sLocker = new YSimpleLocker(false);
	return *sLocker;
}

struct LoadInit {
	LoadInit() { bookkeeping(); }
} sLoadInit;

bool is_named(const yol_port *port)
{
	return port->area != NULL;
}

yol_port *new_handle()
{
	void *memory = yol_malloc(sizeof(yol_port));
	if (memory == NULL)
		return NULL;
	yol_port *port = new (memory) yol_port;
	port->locker = NULL;
	port->mutex = NULL;
	port->lock = port->writers = port->readers = NULL;
	port->area = NULL;
	port->slots = NULL;
	port->header = NULL;
	port->tail = NULL;
	port->capacity = 0;
	port->freeOnDelete = true;
	port->references = 1;
	port->users.store(1, std::memory_order_relaxed);
	port->owedReaders.store(0, std::memory_order_relaxed);
	port->owedWriters.store(0, std::memory_order_relaxed);
	return port;
}

void settle_owed(yol_port *port);
bool take_lock(yol_port *port, const yol_deadline *d);
void release_lock(yol_port *port);

// Everything the handle holds goes; for the named port's creator the area is marked deleted.
void free_handle(yol_port *port)
{
	if (port->header != NULL
		&& (port->owedReaders.load(std::memory_order_relaxed) != 0
			|| port->owedWriters.load(std::memory_order_relaxed) != 0)) {
		yol_deadline d;
		yol_compute_deadline(Y_RELATIVE_TIMEOUT, kSettleTime, &d);
		if (take_lock(port, &d))
			release_lock(port);
	}
	if (port->readers != NULL)
		yol_delete_sem(port->readers);
	if (port->writers != NULL)
		yol_delete_sem(port->writers);
	if (port->lock != NULL)
		yol_delete_sem(port->lock);
	if (port->locker != NULL)
		yol_delete_locker(port->locker);
	if (is_named(port))
		yol_delete_area(port->area);
	else
		yol_free(port->header);
	port->~yol_port();
	yol_free(port);
}

void release_use(yol_port *port)
{
	if (port->users.fetch_sub(1, std::memory_order_acq_rel) == 1 && port->freeOnDelete)
		free_handle(port);
}

class Use {
public:
	explicit Use(yol_port *port) : fPort(port)
	{
		port->users.fetch_add(1, std::memory_order_relaxed);
	}
	~Use() { release_use(fPort); }

	Use(const Use &) = delete;
	Use &operator=(const Use &) = delete;

private:
	yol_port *fPort;
};

// ---- the port lock

void reap(yol_port *port, bool force);

// Y_OK, or why the lock was not had by the deadline (NULL: no limit). A live holder keeps the
// lock a moment, or for a named port's poll of up to 100 ms: a call with a shorter time-out, 0
// too, waits that long for the lock, as it would wait for the lock without limit otherwise.
y_status_t try_lock(yol_port *port, const yol_deadline *d)
{
	yol_deadline until;
	if (d != NULL) {
		until = *d;
		if (!until.unlimited && until.deadline - until.now < kLockGrace)
			until.deadline = until.now + kLockGrace;
	}
	y_status_t r;
	if (!is_named(port)) {
		if (d == NULL || d->unlimited)
			r = yol_lock_locker(port->locker);
		else
			r = yol_lock_locker_etc(port->locker, Y_ABSOLUTE_TIMEOUT, until.deadline);
	} else {
		bool ownerDied;
		r = yol_take_shared_lock(port->mutex, d != NULL ? &until : NULL, &ownerDied);
		// The header is as the dead holder left it; its waiting shares come off.
		if (r == Y_OK && ownerDied)
			reap(port, true);
	}
	if (r == Y_OK)
		settle_owed(port);
	else if (r == Y_TIMED_OUT && d != NULL && yol_deadline_is_now(*d))
		r = Y_WOULD_BLOCK;
	return r;
}

bool take_lock(yol_port *port, const yol_deadline *d)
{
	return try_lock(port, d) == Y_OK;
}

void release_lock(yol_port *port)
{
	if (is_named(port))
		pthread_mutex_unlock(port->mutex);
	else
		yol_unlock_locker(port->locker);
}

// ---- header and slots, under the port lock

// More threads than the system can run: a waiting counter above it was written by someone else,
// and releasing a semaphore by it would hand out wake-ups that keep waiters busy for ever.
constexpr int64 kMostWaiting = 1 << 22;

bool waiting_holds(int64 waiting)
{
	return waiting >= 0 && waiting <= kMostWaiting;
}

// Whether the header can be used: the capacity the handle was made with, a count within it,
// waiting counters a system could have.
bool header_holds(yol_port *port)
{
	int32 count = port->header->count.Get();
	return port->header->capacity.Get() == port->capacity && count >= 0 && count <= port->capacity
		&& waiting_holds(port->header->readers.Get()) && waiting_holds(port->header->writers.Get());
}

void drop_share(void *context, int32 kind, int64 count)
{
	PortHeader *header = static_cast<PortHeader *>(context);
	yol_shared::Le<int64> &counter =
		kind == yol_shared::kShareReaders ? header->readers : header->writers;
	counter.Set(yol_ledger_subtract(counter.Get(), count));
}

void reap(yol_port *port, bool force)
{
	if (is_named(port))
		yol_ledger_reap(&port->tail->waiters, force, drop_share, port->header);
}

yol_shared::Le<int64> &waiting_counter(yol_port *port, int32 kind)
{
	return kind == yol_shared::kShareReaders ? port->header->readers : port->header->writers;
}

void add_waiting(yol_port *port, int32 kind, int64 delta)
{
	yol_shared::Le<int64> &counter = waiting_counter(port, kind);
	int64 value = counter.Get();
	counter.Set(delta > 0 ? (value < 0 ? 0 : value) + delta : yol_ledger_subtract(value, -delta));
	if (is_named(port))
		yol_ledger_add(&port->tail->waiters, kind, delta);
}

std::atomic<int64> &owed(yol_port *port, int32 kind)
{
	return kind == yol_shared::kShareReaders ? port->owedReaders : port->owedWriters;
}

// Under the port lock: the waiters of this handle that could not count themselves out.
void settle_owed(yol_port *port)
{
	if (!header_holds(port))
		return;
	const int32 kinds[] = {yol_shared::kShareReaders, yol_shared::kShareWriters};
	for (int32 kind : kinds) {
		int64 n = owed(port, kind).exchange(0, std::memory_order_acq_rel);
		if (n > 0)
			add_waiting(port, kind, -n);
	}
}

// Wakes every thread waiting as kind.
void wake_waiting(yol_port *port, int32 kind)
{
	int64 waiting = waiting_counter(port, kind).Get();
	if (waiting > kMostWaiting)
		waiting = kMostWaiting;
	if (waiting > 0)
		yol_release_sem_etc(kind == yol_shared::kShareReaders ? port->readers : port->writers,
			waiting, 0);
}

// The count is the one read that was checked: shared memory can change between two reads.
void store(yol_port *port, int32 count, int32 code, const void *buffer, size_t size)
{
	PortSlot &slot = port->slots[count];
	slot.code.Set(code);
	slot.size.Set((uint32)size);
	if (size > 0)
		memcpy(slot.data, buffer, size);
	port->header->count.Set(count + 1);
	reap(port, false);
	wake_waiting(port, yol_shared::kShareReaders);
}

// The meaningful bytes of a slot (a size from shared memory is cut to the slot).
uint32 slot_bytes(const PortSlot &slot)
{
	uint32 size = slot.size.Get();
	return size <= yol_shared::kPortMaxMessage ? size : yol_shared::kPortMaxMessage;
}

// Takes the oldest message; false when its size does not hold.
bool take(yol_port *port, int32 count, int32 *code, void *buffer, size_t size)
{
	PortSlot *slots = port->slots;
	uint32 length = slots[0].size.Get();
	if (length > yol_shared::kPortMaxMessage)
		return false;
	*code = slots[0].code.Get();
	size_t copied = size < length ? size : length;
	if (copied > 0)
		memcpy(buffer, slots[0].data, copied);
	// Only the bytes that mean something move down.
	for (int32 i = 1; i < count; i++)
		memcpy(&slots[i - 1], &slots[i], offsetof(PortSlot, data) + slot_bytes(slots[i]));
	port->header->count.Set(count - 1);
	reap(port, false);
	wake_waiting(port, yol_shared::kShareWriters);
	return true;
}

// A named port's waiter, woken with nothing for it, lets the others of its kind go first (until
// its deadline at the latest).
void poll_others(yol_port *port, yol_sem *sem, const yol_deadline &d)
{
	if (!is_named(port))
		return;
	for (int32 i = 0; i < kPollRounds; i++) {
		if (!d.unlimited && yol_real_time_clock_usecs() >= d.deadline)
			return;
		int64 count;
		if (yol_get_sem_count(sem, &count) != Y_OK || count >= 0)
			return;
		yol_snooze(kPollPause);
	}
}

// What a writer or reader does under the port lock: the first try, and each try after a wake-up.
enum class Try { kDone, kWait };

class Writer {
public:
	Writer(int32 code, const void *buffer, size_t size)
		: fCode(code), fBuffer(buffer), fSize(size) {}

	static constexpr int32 kKind = yol_shared::kShareWriters;
	static yol_sem *Semaphore(yol_port *port) { return port->writers; }

	Try Attempt(yol_port *port, y_status_t *result)
	{
		if (port->header->closed != 0) {
			*result = Y_ERROR;
			return Try::kDone;
		}
		int32 count = port->header->count.Get();
		if (count >= 0 && count < port->capacity) {
			store(port, count, fCode, fBuffer, fSize);
			*result = Y_OK;
			return Try::kDone;
		}
		return Try::kWait;
	}

private:
	int32 fCode;
	const void *fBuffer;
	size_t fSize;
};

// Reads the oldest message, or with peek gives its size and leaves it.
class Reader {
public:
	Reader(int32 *code, void *buffer, size_t size, bool peek)
		: fCode(code), fBuffer(buffer), fSize(size), fPeek(peek) {}

	static constexpr int32 kKind = yol_shared::kShareReaders;
	static yol_sem *Semaphore(yol_port *port) { return port->readers; }

	Try Attempt(yol_port *port, y_status_t *result)
	{
		int32 count = port->header->count.Get();
		if (count > 0 && count <= port->capacity) {
			uint32 length = port->slots[0].size.Get();
			if (fPeek)
				*result = length <= yol_shared::kPortMaxMessage ? (y_status_t)length : Y_ERROR;
			else
				*result = take(port, count, fCode, fBuffer, fSize) ? Y_OK : Y_ERROR;
			return Try::kDone;
		}
		if (port->header->closed != 0) {
			*result = Y_ERROR;
			return Try::kDone;
		}
		return Try::kWait;
	}

private:
	int32 *fCode;
	void *fBuffer;
	size_t fSize;
	bool fPeek;
};

// The one wait of writers and readers: try, and while the port is open and the time allows, sleep
// on the kind's semaphore and try again.
template <class Side>
y_status_t transfer(yol_port *port, Side &side, uint32 flags, int64 timeout)
{
	yol_deadline d;
	yol_compute_deadline(flags, timeout, &d);
	Use use(port);
	y_status_t locked = try_lock(port, &d);
	if (locked != Y_OK)
		return locked;
	y_status_t result = Y_ERROR;
	if (!header_holds(port) || side.Attempt(port, &result) == Try::kDone) {
		release_lock(port);
		return result;
	}
	if (yol_deadline_is_now(d)) {
		release_lock(port);
		return Y_WOULD_BLOCK;
	}
	add_waiting(port, Side::kKind, 1);
	yol_sem *sem = Side::Semaphore(port);
	for (;;) {
		release_lock(port);
		y_status_t r = yol_acquire_sem_etc(sem, 1, d.unlimited ? Y_RELATIVE_TIMEOUT
			: Y_ABSOLUTE_TIMEOUT, d.unlimited ? Y_INFINITE_TIMEOUT : d.deadline);
		locked = try_lock(port, &d);
		if (locked != Y_OK) {
			// Counted out later, by the next call on this handle that holds the lock.
			owed(port, Side::kKind).fetch_add(1, std::memory_order_acq_rel);
			return r != Y_OK ? r : locked == Y_WOULD_BLOCK ? Y_TIMED_OUT : locked;
		}
		if (r != Y_OK) {
			result = r;
			break;
		}
		if (!header_holds(port)) {
			result = Y_ERROR;
			break;
		}
		if (side.Attempt(port, &result) == Try::kDone)
			break;
		// Wake-ups can outnumber the waiters (a release by the waiting count while some of them
		// were already awake): one that found nothing must not carry a waiter past its time.
		if (!d.unlimited && yol_real_time_clock_usecs() >= d.deadline) {
			result = Y_TIMED_OUT;
			break;
		}
		poll_others(port, sem, d);
	}
	if (header_holds(port))
		add_waiting(port, Side::kKind, -1);
	release_lock(port);
	return result;
}

// ---- creation

bool valid_port_name(const char *name)
{
	size_t length = strnlen(name, kLongestName + 1);
	return length > 0 && length <= kLongestName;
}

yol_port *create_for_local(int32 capacity)
{
	yol_port *port = new_handle();
	if (port == NULL)
		return NULL;
	port->capacity = capacity;
	port->locker = yol_create_locker();
	port->writers = yol_create_sem(0, NULL, 0);
	port->readers = yol_create_sem(0, NULL, 0);
	port->header = static_cast<PortHeader *>(yol_malloc(yol_shared::port_body_size(capacity)));
	if (port->locker == NULL || port->writers == NULL || port->readers == NULL
		|| port->header == NULL) {
		free_handle(port);
		return NULL;
	}
	memset(port->header, 0, sizeof(PortHeader));
	port->header->capacity.Set(capacity);
	port->slots = yol_shared::port_slots(port->header);
	return port;
}

// The semaphores of a named port: its lock and the ones of its writers and readers.
bool attach_semaphores(yol_port *port, const char *name, bool create, yol_area_access access)
{
	char derived[kLongestName + 2];
	size_t length = strlen(name);
	memcpy(derived, name, length);
	derived[length + 1] = '\0';
	yol_sem **sems[] = {&port->lock, &port->writers, &port->readers};
	const char suffixes[] = {'\0', 'r', 'w'};
	for (int32 i = 0; i < 3; i++) {
		derived[length] = suffixes[i];
		*sems[i] = create ? yol_create_sem(i == 0 ? 1 : 0, derived, access)
						  : yol_clone_sem(derived);
		if (*sems[i] == NULL)
			return false;
	}
	return true;
}

static_assert(sizeof(pthread_mutex_t) <= yol_shared::kSharedMutexSize, "shared mutex");

// False when the area's memory cannot hold the lock (it is never so for this library's areas).
bool attach_area(yol_port *port, yol_area *area, void *address, int32 capacity)
{
	port->area = area;
	port->capacity = capacity;
	port->header = static_cast<PortHeader *>(address);
	port->slots = yol_shared::port_slots(port->header);
	port->tail = reinterpret_cast<PortTail *>(
		static_cast<uint8 *>(address) + yol_shared::port_body_size(capacity));
	port->mutex = reinterpret_cast<pthread_mutex_t *>(port->tail->lock);
	return reinterpret_cast<uintptr_t>(port->mutex) % alignof(pthread_mutex_t) == 0;
}

yol_port *create_for_ipc(int32 capacity, const char *name, yol_area_access access)
{
	if (!valid_port_name(name))
		return NULL;
	yol_port *port = new_handle();
	if (port == NULL)
		return NULL;
	YolGlobalLock lock(kYolPortLock);
	void *address;
	size_t size = yol_shared::port_body_size(capacity) + sizeof(PortTail);
	yol_area *area = yol_create_area(name, &address, size, Y_READ_AREA | Y_WRITE_AREA, "spot",
		access);
	if (area == NULL) {
		free_handle(port);
		return NULL;
	}
	bool aligned = attach_area(port, area, address, capacity);
	memset(port->header, 0, sizeof(PortHeader));
	memset(port->tail, 0, sizeof(PortTail));
	strcpy(port->header->name, name);
	port->header->capacity.Set(capacity);
	if (aligned)
		yol_init_shared_lock(port->mutex);
	if (!aligned || !attach_semaphores(port, name, true, access)) {
		free_handle(port);
		return NULL;
	}
	return port;
}

}  // namespace

yol_port *yol_create_port(int32 capacity, const char *name, yol_area_access access)
{
	if (capacity <= 0 || capacity > yol_shared::kPortMaxCapacity)
		return NULL;
	if (name != NULL && name[0] != '\0')
		return create_for_ipc(capacity, name, access);
	return create_for_local(capacity);
}

yol_port *yol_open_port(const char *name)
{
	if (name == NULL || !valid_port_name(name))
		return NULL;
	yol_port *port = new_handle();
	if (port == NULL)
		return NULL;
	YolGlobalLock lock(kYolPortLock);
	void *address = NULL;
	yol_area *area = yol_clone_area(name, &address, Y_READ_AREA | Y_WRITE_AREA, "spot");
	yol_area_info info;
	if (area == NULL || yol_get_area_info(area, &info) != Y_OK) {
		if (area != NULL)
			yol_delete_area(area);
		free_handle(port);
		return NULL;
	}
	// The header comes from another process: it must describe a port that fits the area.
	const PortHeader *header = static_cast<const PortHeader *>(address);
	int32 capacity = header->capacity.Get();
	int32 count = header->count.Get();
	bool holds = capacity >= 1 && capacity <= yol_shared::kPortMaxCapacity
		&& info.size >= yol_shared::port_body_size(capacity) + sizeof(PortTail) && count >= 0
		&& count <= capacity && waiting_holds(header->readers.Get())
		&& waiting_holds(header->writers.Get())
		&& strncmp(header->name, name, sizeof(header->name)) == 0;
	if (!holds) {
		yol_delete_area(area);
		free_handle(port);
		return NULL;
	}
	if (!attach_area(port, area, address, capacity) || !attach_semaphores(port, name, false, 0)) {
		free_handle(port);
		return NULL;
	}
	return port;
}

yol_port *yol_open_port_by_source(yol_port *port)
{
	if (port == NULL || port->header == NULL)
		return NULL;
	if (is_named(port)) {
		char name[yol_shared::kNameField];
		yol_shared::copy_name_field(name, port->header->name);
		return yol_open_port(name);
	}
	if (!bookkeeping().Lock())
		return NULL;
	bool opened = port->references != 0 && port->references != 0xFFFFFFFFu;
	if (opened)
		port->references++;
	bookkeeping().Unlock();
	return opened ? port : NULL;
}

y_status_t yol_delete_port(yol_port *port)
{
	if (port == NULL)
		return Y_BAD_VALUE;
	if (!is_named(port)) {
		if (!bookkeeping().Lock())
			return Y_ERROR;
		uint32 references = port->references;
		if (references > 0)
			port->references--;
		bookkeeping().Unlock();
		if (references == 0)
			return Y_ERROR;
		if (references > 1)
			return Y_OK;
		// Threads still blocked in the port wake and fail before it goes.
		yol_close_port(port);
	}
	release_use(port);
	return Y_OK;
}

y_status_t yol_close_port(yol_port *port)
{
	if (port == NULL)
		return Y_BAD_VALUE;
	Use use(port);
	if (!take_lock(port, NULL))
		return Y_ERROR;
	y_status_t result = Y_ERROR;
	if (header_holds(port) && port->header->closed == 0) {
		port->header->closed = 1;
		reap(port, true);
		wake_waiting(port, yol_shared::kShareReaders);
		wake_waiting(port, yol_shared::kShareWriters);
		result = Y_OK;
	}
	release_lock(port);
	return result;
}

y_status_t yol_write_port_etc(yol_port *port, int32 code, const void *buffer, size_t size,
	uint32 flags, int64 timeout)
{
	if (port == NULL || (buffer == NULL && size > 0) || size > yol_shared::kPortMaxMessage
		|| timeout < 0)
		return Y_BAD_VALUE;
	Writer writer(code, buffer, size);
	return transfer(port, writer, flags, timeout);
}

y_status_t yol_write_port(yol_port *port, int32 code, const void *buffer, size_t size)
{
	return yol_write_port_etc(port, code, buffer, size, Y_RELATIVE_TIMEOUT, Y_INFINITE_TIMEOUT);
}

y_status_t yol_read_port_etc(yol_port *port, int32 *code, void *buffer, size_t size,
	uint32 flags, int64 timeout)
{
	if (port == NULL || code == NULL || (buffer == NULL && size > 0) || timeout < 0)
		return Y_BAD_VALUE;
	Reader reader(code, buffer, size, false);
	return transfer(port, reader, flags, timeout);
}

y_status_t yol_read_port(yol_port *port, int32 *code, void *buffer, size_t size)
{
	return yol_read_port_etc(port, code, buffer, size, Y_RELATIVE_TIMEOUT, Y_INFINITE_TIMEOUT);
}

int32 yol_port_buffer_size_etc(yol_port *port, uint32 flags, int64 timeout)
{
	if (port == NULL || timeout < 0)
		return Y_BAD_VALUE;
	Reader reader(NULL, NULL, 0, true);
	return transfer(port, reader, flags, timeout);
}

int32 yol_port_buffer_size(yol_port *port)
{
	return yol_port_buffer_size_etc(port, Y_RELATIVE_TIMEOUT, Y_INFINITE_TIMEOUT);
}

int32 yol_port_count(yol_port *port)
{
	if (port == NULL)
		return Y_BAD_VALUE;
	Use use(port);
	if (!take_lock(port, NULL))
		return Y_ERROR;
	int32 count = header_holds(port) ? port->header->count.Get() : Y_ERROR;
	release_lock(port);
	return count;
}
