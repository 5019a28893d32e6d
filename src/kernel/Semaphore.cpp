// Semaphores with 64-bit counts: an information block guarded by a mutex, and a platform
// semaphore that sleepers take wake-ups from. The block of a local semaphore is on the heap with a
// process mutex; a named one's is in a shared area with a robust process-shared mutex and two
// ledgers behind it, so that the shares of a process that died while waiting or holding handles
// come off the block again, and a process that died holding the block does not lock out the
// others. (A mutex, unlike a semaphore handing itself from one sleeper to the next, lets a running
// thread take it again at once: four processes taking turns stay fast.)
//
// The wait semaphore of a named semaphore belongs to team 2 from its creation, so that no
// process's end takes it away from the others; the last handle deletes it.

#include <yolxx/kernel/Semaphore.h>

#include <pthread.h>
#include <string.h>

#include <atomic>
#include <new>

#include <yolxx/support/Log.h>

#include "kernel/GlobalLock.h"
#include "kernel/SharedLayout.h"
#include "kernel/SharedLock.h"
#include "kernel/TeamLedger.h"
#include "kernel/Timeout.h"
#include "platform/kernel/Kernel.h"
#include "support/Alloc.h"

namespace pk = platform::kernel;
using yol_shared::SemBlock;
using yol_shared::SharedSem;
using yol_shared::TeamLedger;

struct yol_sem {
	yol_area *area;	// NULL for a local semaphore
	SemBlock *block;
	TeamLedger *waiters;	// named only
	TeamLedger *handles;	// named only
	pthread_mutex_t *lock;	// guards the block: in the shared area, or localLock
	pthread_mutex_t localLock;
	pk::sem_id wait;
	bool freeOnDelete;
	bool noMoreClones;	// local only
	bool markArea;	// how the area goes with the handle
	// Calls running on the handle, plus one until the handle is deleted; the last one out frees.
	std::atomic<int32> users;
};

namespace {

constexpr size_t kLongestName = 28;
constexpr size_t kLongestField = 32;
constexpr int64 kMaxCount = 0x7fffffffffffffffLL;
constexpr uint32 kMaxReferences = 0xFFFFFFFFu;
// How long a sleeper on a named semaphore sleeps before it looks for dead processes.
constexpr y_bigtime_t kLookSlice = 1000000;

struct LoadCheck {
	LoadCheck()
	{
		if (!yol_global_lock_usable(kYolSemaphoreLock))
			YOL_ERROR("[KERNEL]: Can't initialize global semaphore!");
	}
} sLoadCheck;

bool is_named(const yol_sem *sem)
{
	return sem->area != NULL;
}

void init_block(SemBlock *block)
{
	memset(block, 0, sizeof(*block));
	block->mutex.Set(-1);
	block->wait.Set(-1);
}

yol_sem *new_handle()
{
	void *memory = yol_malloc(sizeof(yol_sem));
	if (memory == NULL)
		return NULL;
	yol_sem *sem = new (memory) yol_sem;
	sem->area = NULL;
	sem->block = NULL;
	sem->waiters = sem->handles = NULL;
	sem->lock = NULL;
	pthread_mutex_init(&sem->localLock, NULL);
	sem->wait = -1;
	sem->freeOnDelete = true;
	sem->noMoreClones = false;
	sem->markArea = true;
	sem->users.store(1, std::memory_order_relaxed);
	return sem;
}

void free_handle(yol_sem *sem)
{
	if (is_named(sem)) {
		if (sem->markArea)
			yol_delete_area(sem->area);
		else
			yol_delete_area_etc(sem->area, false);
	} else
		yol_free(sem->block);
	pthread_mutex_destroy(&sem->localLock);
	sem->~yol_sem();
	yol_free(sem);
}

void release_use(yol_sem *sem)
{
	if (sem->users.fetch_sub(1, std::memory_order_acq_rel) == 1 && sem->freeOnDelete)
		free_handle(sem);
}

// Holds the handle for the span of a call.
class Use {
public:
	explicit Use(yol_sem *sem) : fSem(sem) { sem->users.fetch_add(1, std::memory_order_relaxed); }
	~Use() { release_use(fSem); }

	Use(const Use &) = delete;
	Use &operator=(const Use &) = delete;

private:
	yol_sem *fSem;
};

// Platform waits are retried only when they were interrupted; a semaphore that is gone ends them.
pk::status_t platform_acquire(pk::sem_id sem, uint32 flags, y_bigtime_t timeout)
{
	for (;;) {
		pk::status_t r = pk::acquire_sem_etc(sem, 1, flags, timeout);
		if (r != pk::B_INTERRUPTED)
			return r;
	}
}

void reap_waiters(yol_sem *sem, bool force);

bool take_block(yol_sem *sem)
{
	bool ownerDied;
	if (yol_take_shared_lock(sem->lock, NULL, &ownerDied) != Y_OK)
		return false;
	// A process died holding it: the block is as it left it, its shares come off.
	if (ownerDied)
		reap_waiters(sem, true);
	return true;
}

void release_block(yol_sem *sem)
{
	pthread_mutex_unlock(sem->lock);
}

void wake_one(yol_sem *sem)
{
	pk::release_sem(sem->wait);
}

void drop_share(void *context, int32 kind, int64 count)
{
	SemBlock *block = static_cast<SemBlock *>(context);
	if (kind == yol_shared::kShareAcquiring) {
		block->acquiring.Set(yol_ledger_subtract(block->acquiring.Get(), count));
		// The request may have been the dead waiter's: let the live ones record theirs again.
		block->smallest.Set(0);
	} else if (kind == yol_shared::kShareHandles) {
		// The caller holds a handle itself.
		int64 left = yol_ledger_subtract(block->references.Get(), count);
		block->references.Set((uint32)(left > 0 ? left : 1));
	}
}

// Under the block: takes the shares of dead waiters off the block.
void reap_waiters(yol_sem *sem, bool force)
{
	if (is_named(sem))
		yol_ledger_reap(sem->waiters, force, drop_share, sem->block);
}

void note_waiter(yol_sem *sem, int64 delta)
{
	if (is_named(sem))
		yol_ledger_add(sem->waiters, yol_shared::kShareAcquiring, delta);
}

// Under the block: takes c when the count holds it.
bool take_count(yol_sem *sem, int64 c)
{
	SemBlock *block = sem->block;
	int64 left;
	if (__builtin_sub_overflow(block->count.Get(), c, &left) || left < 0)
		return false;
	block->count.Set(left);
	// Straight from the platform: asking for the thread's information is far slower.
	block->team.Set(pk::current_team());
	block->thread.Set(pk::find_thread(NULL));
	return true;
}

void record_smallest(SemBlock *block, int64 c)
{
	int64 smallest = block->smallest.Get();
	if (smallest <= 0 || smallest > c)
		block->smallest.Set(c);
}

// One sleep on the wait semaphore. A named semaphore sleeps in slices: Y_OK with *slice set when
// a slice ended before the deadline.
pk::status_t sleep_once(yol_sem *sem, const yol_deadline &d, bool *slice)
{
	*slice = false;
	yol_deadline until = d;
	if (is_named(sem)) {
		y_bigtime_t end;
		if (__builtin_add_overflow(yol_real_time_clock_usecs(), kLookSlice, &end))
			end = kMaxCount;
		if (d.unlimited || end < d.deadline) {
			until.unlimited = false;
			until.deadline = end;
			*slice = true;
		}
	}
	uint32 flags;
	y_bigtime_t timeout;
	yol_deadline_to_platform(until, &flags, &timeout);
	pk::status_t r = platform_acquire(sem->wait, flags, timeout);
	if (r == pk::B_TIMED_OUT && *slice)
		return pk::B_OK;
	*slice = false;
	return r;
}

bool valid_ipc_name(const char *name, const char *caller, bool banner)
{
	size_t length = strnlen(name, kLongestField + 1);
	if (length > kLongestField || length == 0)
		return false;
	if (length > kLongestName) {
		if (banner)
			YOL_WARNING("\n======================================================================="
						"\n[KERNEL]: %s --- Length of semaphore's name exceeds %d.\n"
						"=======================================================================\n",
				caller, (int)kLongestName);
		else
			YOL_WARNING("[KERNEL]: %s --- Length of semaphore's name exceeds %d.", caller,
				(int)kLongestName);
		return false;
	}
	return true;
}

pk::sem_id new_shared_sem(int32 count, const char *name)
{
	pk::sem_id id = pk::create_shared_sem(count, name);
	if (id >= 0 && pk::set_sem_owner(id, pk::kSystemTeam) != pk::B_OK) {
		pk::delete_sem(id);
		return -1;
	}
	return id;
}

yol_sem *create_for_local(int64 count)
{
	if (count < 0)
		return NULL;
	yol_sem *sem = new_handle();
	if (sem == NULL)
		return NULL;
	sem->lock = &sem->localLock;
	sem->block = static_cast<SemBlock *>(yol_malloc(sizeof(SemBlock)));
	if (sem->block != NULL) {
		init_block(sem->block);
		sem->wait = pk::create_sem(0, NULL);
	}
	if (sem->wait < 0) {
		free_handle(sem);
		return NULL;
	}
	sem->block->count.Set(count);
	sem->block->references.Set(1);
	return sem;
}

static_assert(sizeof(pthread_mutex_t) <= yol_shared::kSharedMutexSize, "shared mutex");

// False when the area's memory cannot hold the lock (it is never so for this library's areas).
bool attach_area(yol_sem *sem, yol_area *area, void *address)
{
	SharedSem *shared = static_cast<SharedSem *>(address);
	sem->area = area;
	sem->block = &shared->block;
	sem->waiters = &shared->waiters;
	sem->handles = &shared->handles;
	sem->lock = reinterpret_cast<pthread_mutex_t *>(shared->lock);
	return reinterpret_cast<uintptr_t>(shared->lock) % alignof(pthread_mutex_t) == 0;
}

yol_sem *create_for_ipc(int64 count, const char *name, yol_area_access access)
{
	if (count < 0 || name == NULL || !valid_ipc_name(name, "yol_create_sem_for_IPC", true))
		return NULL;
	yol_sem *sem = new_handle();
	if (sem == NULL)
		return NULL;
	YolGlobalLock lock(kYolSemaphoreLock);
	void *address;
	yol_area *area = yol_create_area(name, &address, sizeof(SharedSem),
		Y_READ_AREA | Y_WRITE_AREA, "ssem", access);
	if (area == NULL) {
		free_handle(sem);
		return NULL;
	}
	bool aligned = attach_area(sem, area, address);
	memset(address, 0, sizeof(SharedSem));
	init_block(sem->block);
	strcpy(sem->block->name, name);
	sem->wait = aligned ? new_shared_sem(0, name) : -1;
	if (sem->wait < 0) {
		free_handle(sem);
		return NULL;
	}
	yol_init_shared_lock(sem->lock);
	sem->block->count.Set(count);
	sem->block->wait.Set(sem->wait);
	sem->block->references.Set(1);
	yol_ledger_add(sem->handles, yol_shared::kShareHandles, 1);
	return sem;
}

// With the last reference the wait semaphore goes; waiters still sleeping on it wake and fail.
void delete_platform_sems(yol_sem *sem)
{
	pk::delete_sem(sem->wait);
}

// A named handle goes in any case.
y_status_t delete_named(yol_sem *sem, bool etc, bool flag)
{
	y_status_t result = Y_ERROR;
	{
		YolGlobalLock lock(kYolSemaphoreLock);
		SemBlock *block = sem->block;
		yol_ledger_reap(sem->handles, true, drop_share, block);
		uint32 references = block->references.Get();
		if (references > 0) {
			block->references.Set(references - 1);
			yol_ledger_add(sem->handles, yol_shared::kShareHandles, -1);
			if (references == 1 && (!etc || flag))
				delete_platform_sems(sem);
			result = Y_OK;
		}
	}
	sem->markArea = !etc || flag;
	release_use(sem);
	return result;
}

y_status_t delete_local(yol_sem *sem, bool etc, bool flag)
{
	if (!take_block(sem))
		return Y_ERROR;
	SemBlock *block = sem->block;
	uint32 references = block->references.Get();
	if (references == 0) {
		release_block(sem);
		return Y_ERROR;
	}
	block->references.Set(references - 1);
	if (etc && flag)
		sem->noMoreClones = true;
	release_block(sem);
	if (references == 1) {
		delete_platform_sems(sem);
		release_use(sem);
	}
	return Y_OK;
}

y_status_t delete_sem(yol_sem *sem, bool etc, bool flag)
{
	if (sem == NULL || sem->block == NULL)
		return Y_BAD_VALUE;
	return is_named(sem) ? delete_named(sem, etc, flag) : delete_local(sem, etc, flag);
}

}  // namespace

yol_sem *yol_create_sem(int64 count, const char *name, yol_area_access access)
{
	if (name != NULL && name[0] != '\0')
		return create_for_ipc(count, name, access);
	return create_for_local(count);
}

yol_sem *yol_clone_sem(const char *name)
{
	if (name == NULL || !valid_ipc_name(name, "yol_clone_sem", false))
		return NULL;
	yol_sem *sem = new_handle();
	if (sem == NULL)
		return NULL;
	YolGlobalLock lock(kYolSemaphoreLock);
	void *address = NULL;
	yol_area *area = yol_clone_area(name, &address, Y_READ_AREA | Y_WRITE_AREA, "ssem");
	yol_area_info info;
	if (area == NULL || yol_get_area_info(area, &info) != Y_OK || info.size < sizeof(SharedSem)) {
		if (area != NULL)
			yol_delete_area_etc(area, false);
		free_handle(sem);
		return NULL;
	}
	bool aligned = attach_area(sem, area, address);
	SemBlock *block = sem->block;
	uint32 references = block->references.Get();
	// A semaphore whose last handle went, or that holds another name, is not this one.
	if (!aligned || references == 0 || references == kMaxReferences
		|| strncmp(block->name, name, sizeof(block->name)) != 0) {
		sem->markArea = false;
		free_handle(sem);
		return NULL;
	}
	sem->wait = block->wait.Get();
	block->references.Set(references + 1);
	yol_ledger_add(sem->handles, yol_shared::kShareHandles, 1);
	return sem;
}

yol_sem *yol_clone_sem_by_source(yol_sem *sem)
{
	if (sem == NULL || sem->block == NULL)
		return NULL;
	if (is_named(sem)) {
		char name[yol_shared::kNameField];
		yol_shared::copy_name_field(name, sem->block->name);
		return yol_clone_sem(name);
	}
	if (!take_block(sem))
		return NULL;
	uint32 references = sem->block->references.Get();
	bool cloned = !sem->noMoreClones && references != 0 && references != kMaxReferences;
	if (cloned)
		sem->block->references.Set(references + 1);
	release_block(sem);
	return cloned ? sem : NULL;
}

y_status_t yol_delete_sem(yol_sem *sem)
{
	return delete_sem(sem, false, false);
}

y_status_t yol_delete_sem_etc(yol_sem *sem, bool deleteObjects)
{
	return delete_sem(sem, true, deleteObjects);
}

y_status_t yol_close_sem(yol_sem *sem)
{
	if (sem == NULL)
		return Y_BAD_VALUE;
	Use use(sem);
	if (!take_block(sem))
		return Y_ERROR;
	y_status_t result = Y_ERROR;
	if (sem->block->closed == 0) {
		sem->block->closed = 1;
		// The one wake-up travels from waiter to waiter: each wakes, fails and passes it on.
		wake_one(sem);
		result = Y_OK;
	}
	release_block(sem);
	return result;
}

y_status_t yol_acquire_sem_etc(yol_sem *sem, int64 count, uint32 flags, int64 timeout)
{
	if (sem == NULL || timeout < 0 || count <= 0)
		return Y_BAD_VALUE;
	yol_deadline d;
	yol_compute_deadline(flags, timeout, &d);
	Use use(sem);
	if (!take_block(sem))
		return Y_ERROR;
	SemBlock *block = sem->block;
	if (take_count(sem, count)) {
		release_block(sem);
		return Y_OK;
	}
	if (block->closed != 0) {
		release_block(sem);
		return Y_ERROR;
	}
	if (yol_deadline_is_now(d)) {
		release_block(sem);
		return Y_WOULD_BLOCK;
	}
	int64 acquiring;
	if (__builtin_add_overflow(block->acquiring.Get(), count, &acquiring)) {
		release_block(sem);
		return Y_ERROR;
	}
	block->acquiring.Set(acquiring);
	note_waiter(sem, count);
	record_smallest(block, count);

	y_status_t result = Y_ERROR;
	int32 passes = 0;
	int64 passedAt = -1;
	for (;;) {
		release_block(sem);
		bool slice;
		pk::status_t r = sleep_once(sem, d, &slice);
		if (!take_block(sem))
			return Y_ERROR;	// gone: nothing left to correct
		if (slice) {
			reap_waiters(sem, true);
			if (take_count(sem, count)) {
				result = Y_OK;
				break;
			}
			if (block->closed != 0)
				break;
			continue;
		}
		if (r == pk::B_TIMED_OUT || r == pk::B_WOULD_BLOCK) {
			result = r;
			break;
		}
		if (r != pk::B_OK)
			break;
		if (take_count(sem, count)) {
			result = Y_OK;
			break;
		}
		if (block->closed != 0)
			break;
		int64 available = block->count.Get();
		if (block->smallest.Get() > available)
			continue;
		// A wake-up that comes back with the count unchanged went round without anyone taking
		// it: the smallest request may be a dead process's. Sleepers on a named semaphore look
		// at the count again every slice, so it need not go round again.
		passes = available == passedAt ? passes + 1 : 1;
		passedAt = available;
		if (is_named(sem) && passes > 1) {
			reap_waiters(sem, true);
			if (passes > 2)
				continue;
		}
		record_smallest(block, count);
		wake_one(sem);
	}
	block->acquiring.Set(yol_ledger_subtract(block->acquiring.Get(), count));
	note_waiter(sem, -count);
	if (block->smallest.Get() == count)
		block->smallest.Set(0);
	wake_one(sem);
	release_block(sem);
	return result;
}

y_status_t yol_acquire_sem(yol_sem *sem)
{
	return yol_acquire_sem_etc(sem, 1, Y_RELATIVE_TIMEOUT, Y_INFINITE_TIMEOUT);
}

y_status_t yol_release_sem_etc(yol_sem *sem, int64 count, uint32 flags)
{
	if (sem == NULL || count < 0)
		return Y_BAD_VALUE;
	Use use(sem);
	if (!take_block(sem))
		return Y_ERROR;
	SemBlock *block = sem->block;
	int64 sum;
	y_status_t result = Y_ERROR;
	if (block->closed == 0 && !__builtin_add_overflow(block->count.Get(), count, &sum)) {
		block->count.Set(sum);
		if (flags != Y_DO_NOT_RESCHEDULE && block->acquiring.Get() > 0) {
			reap_waiters(sem, false);
			if (block->acquiring.Get() > 0)
				wake_one(sem);
		}
		result = Y_OK;
	}
	release_block(sem);
	return result;
}

y_status_t yol_release_sem(yol_sem *sem)
{
	return yol_release_sem_etc(sem, 1, 0);
}

y_status_t yol_get_sem_count(yol_sem *sem, int64 *count)
{
	if (sem == NULL || count == NULL)
		return Y_BAD_VALUE;
	Use use(sem);
	if (!take_block(sem))
		return Y_ERROR;
	SemBlock *block = sem->block;
	if (block->acquiring.Get() > 0)
		reap_waiters(sem, false);
	int64 acquiring = block->acquiring.Get();
	*count = acquiring > 0 ? -acquiring : block->count.Get();
	release_block(sem);
	return Y_OK;
}

y_status_t yol_get_sem_info(yol_sem *sem, yol_sem_info *info)
{
	if (sem == NULL || info == NULL)
		return Y_BAD_VALUE;
	memset(info->name, 0, sizeof(info->name));
	Use use(sem);
	if (!take_block(sem))
		return Y_ERROR;
	SemBlock *block = sem->block;
	if (is_named(sem))
		yol_shared::copy_name_field(info->name, block->name);
	if (block->acquiring.Get() > 0)
		reap_waiters(sem, false);
	info->team = block->team.Get();
	info->thread = block->thread.Get();
	int64 available;
	if (__builtin_sub_overflow(block->count.Get(), block->acquiring.Get(), &available))
		available = block->acquiring.Get() > 0 ? -kMaxCount - 1 : kMaxCount;
	info->count = available;
	info->closed = block->closed != 0;
	release_block(sem);
	return Y_OK;
}
