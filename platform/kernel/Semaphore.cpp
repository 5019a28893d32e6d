// Semaphores of the platform stand-in: one algorithm (SemCore) over two stores, process memory for
// local semaphores and the shared table for shared ones.

#include <pthread.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <mutex>

#include "platform/kernel/Clock.h"
#include "platform/kernel/Futex.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Table.h"
#include "platform/kernel/ThreadId.h"

namespace platform {
namespace kernel {

namespace {

// The word of a semaphore: available count (31 bits), queued waiters (22 bits), generation of the
// id (10 bits; 0 while the slot is free). One compare-and-swap takes or gives count while nobody
// is queued; everything else happens under the semaphore's lock.
constexpr uint64_t kAvailMask = 0x7fffffff;
constexpr int kQueuedShift = 31;
// At most 0x3fffff waiters (4194303) fit in the word. sem_acquire refuses a further one with
// B_NO_MORE_SEMS, because one more increment would carry into the generation bits and turn the id
// into another.
constexpr uint64_t kQueuedMask = 0x3fffff;
constexpr int kGenShift = 53;
constexpr uint64_t kGenMask = 0x3ff;
constexpr int32_t kMaxCount = 0x7fffffff;

inline uint32_t w_avail(uint64_t w) { return (uint32_t)(w & kAvailMask); }
inline uint32_t w_queued(uint64_t w) { return (uint32_t)((w >> kQueuedShift) & kQueuedMask); }
inline uint32_t w_gen(uint64_t w) { return (uint32_t)((w >> kGenShift) & kGenMask); }

// Masks nothing, so each part must already fit its field. For gen 3, two waiters and count 5 the
// word is 3 << 53 | 2 << 31 | 5, and w_gen, w_queued and w_avail give back 3, 2 and 5.
inline uint64_t w_make(uint32_t gen, uint32_t queued, uint32_t avail)
{
	return ((uint64_t)gen << kGenShift) | ((uint64_t)queued << kQueuedShift) | avail;
}

// Applies a change of the available count and the queue length; the caller holds the lock, so
// only lock-free takers and givers (who never touch a word with waiters) race with it.
inline uint64_t w_adjust(std::atomic<uint64_t> &word, int64_t availDelta, int32_t queuedDelta)
{
	uint64_t w = word.load(std::memory_order_relaxed);
	for (;;) {
		// Rebuilt on each round from the w that the failed exchange reloaded, so a racing
		// lock-free change is kept and not overwritten. The deltas must not take a field below
		// zero or past its width.
		uint64_t n = w_make(w_gen(w), (uint32_t)((int64_t)w_queued(w) + queuedDelta),
			(uint32_t)((int64_t)w_avail(w) + availDelta));
		if (word.compare_exchange_weak(w, n, std::memory_order_acq_rel))
			return n;
	}
}

// ---- the algorithm, over a store S (LocalStore or SharedStore below)

template <class S>
void grant_waiters(S &s)
{
	for (;;) {
		// Strictly first come, first served: when the head needs more than is available, the loop
		// stops, even if a later waiter would fit. With 2 available and needs of 3 and 1 nobody is
		// granted, so a large request cannot starve behind small ones.
		typename S::Node h = s.Head();
		if (!s.Valid(h))
			return;
		uint64_t w = s.Word().load(std::memory_order_acquire);
		int32_t need = s.Need(h);
		if ((int64_t)w_avail(w) < need)
			return;
		// The node must leave the list, and its need must have been read, before the state is
		// exchanged below. Once a waiter sees kNodeGranted it may return from sem_acquire, which
		// ends the life of a local node and gives a shared one back to the pool.
		s.PopHead();
		// The count is taken on the waiter's behalf in the same exchange that shortens the queue.
		// Were the queue shortened first, a lock-free taker could see an empty queue and grab the
		// count meant for this waiter.
		w_adjust(s.Word(), -need, -1);
		s.Waitsum() -= need;
		std::atomic<uint32_t> &state = s.State(h);
		tsan_release(&state);
		// The old state tells whether a wake is needed: a waiter that is still spinning sees the
		// new value by itself, and only one that announced kNodeSleeping costs a system call.
		if (state.exchange(kNodeGranted, std::memory_order_acq_rel) == kNodeSleeping)
			futex_wake(&state, 1, S::kShared);
	}
}

// Spinning only pays where another processor can release meanwhile.
bool worth_spinning()
{
	// Asked once per process. A failed sysconf gives -1, which counts as a single processor and
	// turns spinning off.
	static const bool sMany = sysconf(_SC_NPROCESSORS_ONLN) > 1;
	return sMany;
}

// Rounds spent watching the semaphore's word before the lock is taken; the next constant counts
// rounds spent watching the waiter's own node after it has queued.
constexpr int kSpinBeforeQueueing = 100;
constexpr int kSpinBeforeSleeping = 2000;

// Tries in rising order of cost: one exchange on the word, a short spin, then queueing under the
// lock and sleeping on the node's state. A queued waiter never takes count itself; grant_waiters
// takes it for the waiter and marks the node granted.
template <class S>
status_t sem_acquire(S &s, uint32_t gen, int32_t count, uint32_t flags, bigtime_t timeout)
{
	if (count < 1)
		return B_BAD_VALUE;
	std::atomic<uint64_t> &word = s.Word();
	uint64_t w = word.load(std::memory_order_acquire);
	for (;;) {
		if (w_gen(w) != gen)
			return B_BAD_SEM_ID;
		// A newcomer must not take count past queued waiters, even when enough is available, or
		// the order kept by grant_waiters would be broken.
		if (w_queued(w) != 0 || w_avail(w) < (uint32_t)count)
			break;
		// Plain subtraction touches only the count bits, since the check above rules out a borrow
		// from the queue bits: with 5 available and count 2 the low field becomes 3 and the rest
		// stays. On failure w is reloaded and all checks run again, including the generation.
		if (word.compare_exchange_weak(w, w - (uint64_t)count, std::memory_order_acq_rel)) {
			tsan_acquire(&word);
			s.SetLatest();
			return B_OK;
		}
	}

	bool tryOnly;
	int64_t deadline = deadline_from(flags, timeout, &tryOnly);
	// While nobody is queued, a holder that lets go within a moment is cheaper to wait for here.
	if (!tryOnly && worth_spinning()) {
		// Ends as soon as somebody queues or the id goes stale; the locked path below then decides
		// what to return.
		for (int i = 0; i < kSpinBeforeQueueing; i++) {
			cpu_relax();
			w = word.load(std::memory_order_relaxed);
			if (w_gen(w) != gen || w_queued(w) != 0)
				break;
			if (w_avail(w) >= (uint32_t)count
				&& word.compare_exchange_weak(w, w - (uint64_t)count, std::memory_order_acq_rel)) {
				tsan_acquire(&word);
				s.SetLatest();
				return B_OK;
			}
		}
	}
	// From here on the queue cannot change under us, but the count still can while the queue is
	// empty, because lock-free takers and givers do not take this lock.
	if (!s.Lock())
		return B_BAD_SEM_ID;
	// For local semaphores this is the waiter node itself, living in this stack frame, so the
	// function may not return while the node is linked. For shared ones it is empty and the node
	// comes from the table's pool.
	typename S::NodeStorage storage;
	typename S::Node node = s.None();
	w = word.load(std::memory_order_acquire);
	// Taking the count and joining the queue are both one compare-and-swap on the word, so a
	// lock-free release can never slip between the look and the queueing.
	for (;;) {
		// Here B_OK means the queue was joined and 1 means the count was taken at once. The 1 is
		// only a marker inside this loop and is turned into B_OK before returning; any other value
		// is the error to return.
		status_t fail = B_OK;
		if (w_gen(w) != gen)
			fail = B_BAD_SEM_ID;
		else if (w_queued(w) == 0 && w_avail(w) >= (uint32_t)count) {
			if (!word.compare_exchange_weak(w, w - (uint64_t)count, std::memory_order_acq_rel))
				continue;
			fail = 1;
		} else if (tryOnly)
			fail = B_WOULD_BLOCK;
		else if (deadline != kNoDeadline && deadline <= real_time_clock_usecs())
			fail = B_TIMED_OUT;
		else if (w_queued(w) == kQueuedMask)
			fail = B_NO_MORE_SEMS;
		else if (!s.Valid(node)) {
			// The node is obtained before the queue length is raised, so a full pool can still be
			// reported without undoing anything. Going round again with the same w does no harm:
			// if it is stale, the next exchange fails and reloads it.
			node = s.NewNode(storage, count);
			if (!s.Valid(node))
				fail = B_NO_MORE_SEMS;
			else
				continue;
		} else if (!word.compare_exchange_weak(w, w + ((uint64_t)1 << kQueuedShift),
			std::memory_order_acq_rel))
			continue;
		if (fail == B_OK)
			break;
		// A node may have been obtained in an earlier round before the count became available or
		// the deadline passed. It was never linked, so freeing it is enough.
		if (s.Valid(node))
			s.FreeNode(node);
		s.Unlock();
		if (fail != 1)
			return fail;
		tsan_acquire(&word);
		s.SetLatest();
		return B_OK;
	}
	// The word already counts this waiter although the list does not hold it yet. Nobody can
	// notice: a releaser that sees a nonzero queue must first get the lock, which is held until
	// the node is linked.
	s.Enqueue(node);
	// Sum of what all queued waiters need. sem_count subtracts it from the available count, so
	// each path that removes a waiter has to take its need off again.
	s.Waitsum() += count;
	std::atomic<uint32_t> &state = s.State(node);
	s.Unlock();

	if (worth_spinning()) {
		// Watches only this waiter's own node, so spinning here does not contend for the
		// semaphore's word.
		for (int i = 0; i < kSpinBeforeSleeping; i++) {
			if (state.load(std::memory_order_acquire) != kNodeWaiting)
				break;
			cpu_relax();
		}
	}
	for (;;) {
		// The waiter announces sleep by moving the state from kNodeWaiting to kNodeSleeping. If a
		// grant or deletion gets in first, the exchange fails and the loop reads the new state; if
		// it comes later, it finds kNodeSleeping and wakes the futex. Either way no wake is lost,
		// and a spurious wake just goes round again.
		uint32_t st = state.load(std::memory_order_acquire);
		if (st == kNodeWaiting
			&& !state.compare_exchange_strong(st, kNodeSleeping, std::memory_order_acq_rel))
			continue;
		if (!node_waits(st))
			break;
		// A shared store may cut the wait into slices. A timeout that is not the caller's deadline
		// only leads to a look at the other teams, whose death could otherwise leave this waiter
		// asleep, and then the wait goes on.
		int64_t until = s.SliceDeadline(deadline);
		int r = futex_wait(&state, kNodeSleeping, S::kShared, until);
		if (r == ETIMEDOUT) {
			if (until == deadline)
				break;
			s.CheckPeers();
		}
	}

	uint32_t st = state.load(std::memory_order_acquire);
	if (node_waits(st)) {
		// Timed out, unless a release reached us meanwhile.
		bool locked = s.Lock();
		// Grants and deletions happen under the lock, so the state read here is final. A grant
		// that arrived just before the lock was taken counts as success even though the deadline
		// has passed, since the count has already been deducted for us.
		st = state.load(std::memory_order_acquire);
		if (node_waits(st) && locked) {
			// Leaving undoes the three parts of joining: list, queue length and wait sum. The next
			// waiters must then be looked at, because this one may have been blocking them: with 2
			// available, a head needing 5 that gives up lets a follower needing 1 proceed.
			s.Unlink(node);
			w_adjust(word, 0, -1);
			s.Waitsum() -= count;
			grant_waiters(s);
			s.Unlock();
			s.FreeNode(node);
			return B_TIMED_OUT;
		}
		if (locked)
			s.Unlock();
	}
	s.FreeNode(node);
	// Any other final state, such as kNodeDeleted set by sem_destroy, means the semaphore went
	// away while we waited.
	if (st == kNodeGranted) {
		tsan_acquire(&state);
		s.SetLatest();
		return B_OK;
	}
	return B_BAD_SEM_ID;
}

// With an empty queue the count is added by one exchange on the word. With waiters it is added
// under the lock and handed on at once, so a release of 2 on top of 1 available satisfies a waiter
// needing 3 and leaves 0.
template <class S>
status_t sem_release(S &s, uint32_t gen, int32_t count)
{
	if (count < 1)
		return B_BAD_VALUE;
	std::atomic<uint64_t> &word = s.Word();
	tsan_release(&word);
	uint64_t w = word.load(std::memory_order_acquire);
	for (;;) {
		if (w_gen(w) != gen)
			return B_BAD_SEM_ID;
		if (w_queued(w) != 0)
			break;
		// Written as a subtraction so that nothing overflows: count is at least 1, so the limit
		// lies between 0 and kMaxCount - 1. Without the check the sum could carry into the queue
		// bits.
		if (w_avail(w) > (uint32_t)(kMaxCount - count))
			return B_BAD_VALUE;
		if (word.compare_exchange_weak(w, w + (uint64_t)count, std::memory_order_acq_rel))
			return B_OK;
	}
	if (!s.Lock())
		return B_BAD_SEM_ID;
	// The semaphore may have been deleted, or the queue emptied, while we waited for the lock, so
	// generation and limit are checked again on a fresh word.
	w = word.load(std::memory_order_acquire);
	status_t result = B_OK;
	if (w_gen(w) != gen)
		result = B_BAD_SEM_ID;
	else if (w_avail(w) > (uint32_t)(kMaxCount - count))
		result = B_BAD_VALUE;
	else {
		// While the added count is briefly visible, the nonzero queue length keeps lock-free
		// takers away from it until grant_waiters has served the head.
		w_adjust(word, count, 0);
		grant_waiters(s);
	}
	s.Unlock();
	return result;
}

// Frees the semaphore and wakes every waiter with B_BAD_SEM_ID.
template <class S>
status_t sem_destroy(S &s, uint32_t gen)
{
	if (!s.Lock())
		return B_BAD_SEM_ID;
	std::atomic<uint64_t> &word = s.Word();
	uint64_t w = word.load(std::memory_order_acquire);
	if (w_gen(w) != gen) {
		s.Unlock();
		return B_BAD_SEM_ID;
	}
	// Clearing the word first sets the generation to 0, so new calls with the old id fail before
	// any waiter is woken. The loop only has to outrun lock-free changes of the count; the
	// generation itself changes only under the lock.
	while (!word.compare_exchange_weak(w, 0, std::memory_order_acq_rel)) {
	}
	for (;;) {
		typename S::Node h = s.Head();
		if (!s.Valid(h))
			break;
		// As in grant_waiters, the node is unlinked before its state changes, because its owner
		// may leave with it right after. Each waiter frees its own node; nothing is freed here.
		s.PopHead();
		std::atomic<uint32_t> &state = s.State(h);
		if (state.exchange(kNodeDeleted, std::memory_order_acq_rel) == kNodeSleeping)
			futex_wake(&state, 1, S::kShared);
	}
	s.Waitsum() = 0;
	s.Unlock();
	return B_OK;
}

// Reports a negative number while waiters are queued: 1 available and one waiter needing 3 gives
// -2. Without waiters the word alone is enough and no lock is taken.
template <class S>
status_t sem_count(S &s, uint32_t gen, int32_t *count)
{
	if (count == NULL)
		return B_BAD_VALUE;
	uint64_t w = s.Word().load(std::memory_order_acquire);
	if (w_gen(w) != gen)
		return B_BAD_SEM_ID;
	if (w_queued(w) == 0) {
		*count = (int32_t)w_avail(w);
		return B_OK;
	}
	if (!s.Lock())
		return B_BAD_SEM_ID;
	w = s.Word().load(std::memory_order_acquire);
	status_t result = B_OK;
	if (w_gen(w) != gen)
		result = B_BAD_SEM_ID;
	else {
		// The sum of needs is 64 bits wide and can go beyond what the result holds, so the value
		// is held at -kMaxCount.
		int64_t c = (int64_t)w_avail(w) - s.Waitsum();
		*count = (int32_t)std::max<int64_t>(c, -(int64_t)kMaxCount);
	}
	s.Unlock();
	return result;
}

// Clears the whole field first, because get_sem_info copies all of its bytes out. Longer names are
// cut and stay terminated; NULL gives an empty name.
void copy_name(char *to, const char *name)
{
	memset(to, 0, B_OS_NAME_LENGTH);
	if (name != NULL)
		strncpy(to, name, B_OS_NAME_LENGTH - 1);
}

// ---- local semaphores: process memory, waiter nodes on the waiters' stacks

struct LocalNode {
	std::atomic<uint32_t> state{kNodeWaiting};
	int32_t need = 0;
	LocalNode *next = NULL;
};

// The lock guards waitsum, the list and the name, while word and latest can be touched without it.
// lastGeneration belongs to creation and is guarded by the table's lock. The memory is never given
// back, so a stale id still leads to a valid object whose generation no longer matches.
struct LocalSem {
	FutexLock lock;
	std::atomic<uint64_t> word{0};
	int64_t waitsum = 0;
	LocalNode *head = NULL;
	LocalNode *tail = NULL;
	std::atomic<int32_t> latest{0};
	uint32_t lastGeneration = 0;
	char name[B_OS_NAME_LENGTH] = {};
};

// Slots are allocated 1024 at a time: index 2500 lies in chunk 2 at position 452.
constexpr int32_t kChunkShift = 10;
constexpr int32_t kChunkSize = 1 << kChunkShift;
// An id is the generation shifted left by this many bits, plus the slot index: generation 3 and
// index 5 give 0x300005. Shared ids use the same split and add kSharedSemFlag.
constexpr int32_t kLocalIndexBits = 20;
// Freed slots wait in a queue this long before reuse, so a stale id rarely meets a new semaphore.
constexpr size_t kReuseDelay = 1024;

struct LocalTable {
	// Filled in under the lock but read without it by resolve_local. A chunk pointer goes from
	// NULL to its final value once and never changes again.
	std::atomic<LocalSem *> chunks[kMaxLocalSems / kChunkSize] = {};
	std::mutex lock;	// creation and deletion
	std::deque<int32_t> freeSlots;
	int32_t nextSlot = 0;
};

LocalTable &local_table()
{
	// Never destroyed: threads may still use semaphores while the process exits.
	static LocalTable *sTable = new LocalTable;
	return *sTable;
}

// One of the two stores the algorithm is written against. The algorithm calls Waitsum, Head, Need,
// PopHead, Enqueue and Unlink only with the lock held, so none of them locks by itself.
class LocalStore {
public:
	typedef LocalNode *Node;
	typedef LocalNode NodeStorage;
	static constexpr bool kShared = false;

	explicit LocalStore(LocalSem *sem) : fSem(sem) {}

	std::atomic<uint64_t> &Word() { return fSem->word; }
	int64_t &Waitsum() { return fSem->waitsum; }
	bool Lock() { fSem->lock.Lock(); return true; }
	void Unlock() { fSem->lock.Unlock(); }
	Node None() { return NULL; }
	bool Valid(Node n) { return n != NULL; }
	Node Head() { return fSem->head; }
	int32_t Need(Node n) { return n->need; }
	std::atomic<uint32_t> &State(Node n) { return n->state; }

	// Cannot fail, as the node is the caller's own stack storage; FreeNode therefore has nothing
	// to do.
	Node NewNode(NodeStorage &storage, int32_t need)
	{
		storage.need = need;
		return &storage;
	}

	void FreeNode(Node) {}

	void Enqueue(Node n)
	{
		n->next = NULL;
		if (fSem->tail != NULL)
			fSem->tail->next = n;
		else
			fSem->head = n;
		fSem->tail = n;
	}

	void PopHead()
	{
		Node h = fSem->head;
		fSem->head = h->next;
		if (fSem->head == NULL)
			fSem->tail = NULL;
	}

	void Unlink(Node n)
	{
		Node prev = NULL;
		// The list has no back links, so the predecessor is tracked on the way. Removing the last
		// node moves the tail to that predecessor, or to NULL when the list becomes empty.
		for (Node c = fSem->head; c != NULL; prev = c, c = c->next) {
			if (c != n)
				continue;
			if (prev != NULL)
				prev->next = c->next;
			else
				fSem->head = c->next;
			if (fSem->tail == c)
				fSem->tail = prev;
			return;
		}
	}

	// All waiters and releasers are threads of this process, so there are no peers to check and
	// the wait is not sliced.
	int64_t SliceDeadline(int64_t deadline) { return deadline; }
	void CheckPeers() {}
	void SetLatest() { fSem->latest.store(current_thread_id(), std::memory_order_relaxed); }
	thread_id Latest() { return fSem->latest.load(std::memory_order_relaxed); }
	team_id Owner() { return current_team(); }
	const char *Name() { return fSem->name; }
	void ReclaimOwnerIfDead() {}

private:
	LocalSem *fSem;
};

// Only splits the id and finds the slot. Whether the semaphore is still the same one is not
// decided here: the caller has to compare gen with the word, as each operation of the algorithm
// does.
LocalSem *resolve_local(sem_id id, uint32_t *gen)
{
	uint32_t index = (uint32_t)id & ((1u << kLocalIndexBits) - 1);
	*gen = ((uint32_t)id >> kLocalIndexBits) & kGenMask;
	if (id <= 0 || *gen == 0)
		return NULL;
	LocalSem *chunk = local_table().chunks[index >> kChunkShift].load(std::memory_order_acquire);
	if (chunk == NULL)
		return NULL;
	return &chunk[index & (kChunkSize - 1)];
}

sem_id create_local_sem(int32_t count, const char *name)
{
	if (count < 0)
		return B_BAD_VALUE;
	LocalTable &t = local_table();
	std::lock_guard<std::mutex> guard(t.lock);
	int32_t index;
	// A freed slot is reused only when more than kReuseDelay are waiting, or when no unused slot
	// remains. Otherwise a fresh index is taken.
	if (t.freeSlots.size() > kReuseDelay || (t.nextSlot >= kMaxLocalSems && !t.freeSlots.empty())) {
		index = t.freeSlots.front();
		t.freeSlots.pop_front();
	} else if (t.nextSlot < kMaxLocalSems) {
		index = t.nextSlot;
		std::atomic<LocalSem *> &chunk = t.chunks[index >> kChunkShift];
		if (chunk.load(std::memory_order_relaxed) == NULL) {
			LocalSem *fresh = new (std::nothrow) LocalSem[kChunkSize];
			if (fresh == NULL)
				return B_NO_MEMORY;
			// The release store makes the constructed semaphores visible to resolve_local, which
			// loads the pointer without the table's lock. nextSlot advances only afterwards, so a
			// failed allocation loses no index.
			chunk.store(fresh, std::memory_order_release);
		}
		t.nextSlot++;
	} else
		return B_NO_MORE_SEMS;
	LocalSem *sem = &t.chunks[index >> kChunkShift].load(std::memory_order_relaxed)
		[index & (kChunkSize - 1)];
	// Derived from the generation last used in this slot, which deletion leaves alone although it
	// clears the word. Ids given out earlier for the slot therefore stop matching.
	uint32_t gen = next_generation(sem->lastGeneration, (uint32_t)kGenMask);
	sem->lastGeneration = gen;
	// A thread with an old id may still be inside an operation on this slot, so the fields are
	// reset under the semaphore's own lock. The word is stored last: until then its generation is
	// 0 and each operation refuses it.
	sem->lock.Lock();
	copy_name(sem->name, name);
	sem->waitsum = 0;
	sem->head = sem->tail = NULL;
	sem->latest.store(0, std::memory_order_relaxed);
	sem->word.store(w_make(gen, 0, (uint32_t)count), std::memory_order_release);
	sem->lock.Unlock();
	return (sem_id)((gen << kLocalIndexBits) | (uint32_t)index);
}

status_t delete_local_sem(sem_id id)
{
	uint32_t gen;
	LocalSem *sem = resolve_local(id, &gen);
	if (sem == NULL)
		return B_BAD_SEM_ID;
	LocalStore s(sem);
	status_t r = sem_destroy(s, gen);
	// Only the caller whose sem_destroy succeeded returns the slot. Of two threads deleting the
	// same id one gets B_BAD_SEM_ID, so a slot cannot enter the queue twice.
	if (r == B_OK) {
		LocalTable &t = local_table();
		std::lock_guard<std::mutex> guard(t.lock);
		t.freeSlots.push_back((int32_t)((uint32_t)id & ((1u << kLocalIndexBits) - 1)));
	}
	return r;
}

// ---- shared semaphores: in the table, waiter nodes in the table's pool

inline bool is_shared_id(sem_id id)
{
	return id > 0 && (id & kSharedSemFlag) != 0;
}

// Like resolve_local, it leaves the generation check to the caller. The index is compared with the
// table size because an id may hold any bits, and a NULL table is accepted and gives NULL.
SharedSem *resolve_shared(sem_id id, uint32_t *gen, Table *t)
{
	uint32_t index = (uint32_t)id & ((1u << kLocalIndexBits) - 1);
	*gen = ((uint32_t)id >> kLocalIndexBits) & kGenMask;
	if (!is_shared_id(id) || *gen == 0 || index >= (uint32_t)kMaxSharedSems || t == NULL)
		return NULL;
	return &t->sems[index];
}

// Rebuilds a semaphore's queue from the waiter nodes after a holder of its lock died mid-change.
void repair_shared(Table *t, SharedSem *sem, sem_id id)
{
	int32_t found[kMaxWaiters];
	int32_t n = 0;
	int64_t sum = 0;
	for (int32_t i = 0; i < kMaxWaiters; i++) {
		WaitNode &node = t->nodes[i];
		if (node.team.load(std::memory_order_acquire) != 0 && node.sem == id
			&& node_waits(node.state.load(std::memory_order_acquire))) {
			found[n++] = i;
			sum += node.need;
		}
	}
	// Tickets give the order of arrival. Comparing the signed difference survives a wrap:
	// 0xfffffffe against 1 gives -3, so the older ticket still sorts first.
	std::sort(found, found + n, [t](int32_t a, int32_t b) {
		return (int32_t)(t->nodes[a].ticket - t->nodes[b].ticket) < 0;
	});
	for (int32_t i = 0; i < n; i++)
		t->nodes[found[i]].next = i + 1 < n ? found[i + 1] : -1;
	sem->head = n > 0 ? found[0] : -1;
	sem->tail = n > 0 ? found[n - 1] : -1;
	sem->waitsum = sum;
	uint64_t w = sem->word.load(std::memory_order_relaxed);
	while (!sem->word.compare_exchange_weak(w, w_make(w_gen(w), (uint32_t)n, w_avail(w)),
		std::memory_order_acq_rel)) {
	}
}

// The store for semaphores in the mapped table. Links are node indexes with -1 as the end, because
// each process may map the table at a different address.
class SharedStore {
public:
	typedef int32_t Node;
	struct NodeStorage {};
	static constexpr bool kShared = true;

	SharedStore(Table *t, SharedSem *sem, sem_id id) : fTable(t), fSem(sem), fId(id) {}

	std::atomic<uint64_t> &Word() { return fSem->word; }
	int64_t &Waitsum() { return fSem->waitsum; }

	bool Lock()
	{
		bool died = false;
		if (!lock_robust(&fSem->lock, &died))
			return false;
		// The previous holder died inside its critical section, so the queue is rebuilt before the
		// caller looks at it. A free slot is left alone, as creation resets these fields.
		if (died && w_gen(fSem->word.load(std::memory_order_acquire)) != 0)
			repair_shared(fTable, fSem, fId);
		return true;
	}

	void Unlock() { pthread_mutex_unlock(&fSem->lock); }
	Node None() { return -1; }
	bool Valid(Node n) { return n >= 0 && n < kMaxWaiters; }
	Node Head() { return fSem->head; }
	int32_t Need(Node n) { return fTable->nodes[n].need; }
	std::atomic<uint32_t> &State(Node n) { return fTable->nodes[n].state; }

	// The pool serves all semaphores, so this semaphore's lock does not protect it; a node is
	// claimed by exchanging its team from 0 to ours. The ticket, in contrast, belongs to the
	// semaphore and does rely on its lock. Returns -1 when the pool is full.
	Node NewNode(NodeStorage &, int32_t need)
	{
		team_id me = my_team();
		int32_t start = fTable->header.nodeHint.load(std::memory_order_relaxed);
		for (int32_t k = 0; k < kMaxWaiters; k++) {
			int32_t i = (int32_t)(((uint32_t)start + (uint32_t)k) % kMaxWaiters);
			WaitNode &node = fTable->nodes[i];
			int32_t expected = 0;
			if (node.team.load(std::memory_order_relaxed) != 0
				|| !node.team.compare_exchange_strong(expected, me, std::memory_order_acq_rel))
				continue;
			// Only a starting point for the next search. It may equal kMaxWaiters, which the
			// modulo above brings back to 0.
			fTable->header.nodeHint.store(i + 1, std::memory_order_relaxed);
			node.sem = fId;
			node.need = need;
			node.next = -1;
			node.ticket = ++fSem->ticket;
			node.thread = current_thread_id();
			node.state.store(kNodeWaiting, std::memory_order_release);
			return i;
		}
		return -1;
	}

	void FreeNode(Node n)
	{
		WaitNode &node = fTable->nodes[n];
		// Cleared before the team is, because from the moment the team reads 0 another process may
		// claim the node and write its own values.
		node.sem = 0;
		node.team.store(0, std::memory_order_release);
	}

	void Enqueue(Node n)
	{
		fTable->nodes[n].next = -1;
		if (Valid(fSem->tail))
			fTable->nodes[fSem->tail].next = n;
		else
			fSem->head = n;
		fSem->tail = n;
	}

	void PopHead()
	{
		Node h = fSem->head;
		fSem->head = fTable->nodes[h].next;
		if (!Valid(fSem->head))
			fSem->tail = -1;
	}

	void Unlink(Node n)
	{
		Node prev = -1;
		int32_t steps = 0;
		// The step limit ends the walk even if the links form a loop.
		for (Node c = fSem->head; Valid(c) && steps < kMaxWaiters;
			prev = c, c = fTable->nodes[c].next, steps++) {
			if (c != n)
				continue;
			if (Valid(prev))
				fTable->nodes[prev].next = fTable->nodes[c].next;
			else
				fSem->head = fTable->nodes[c].next;
			if (fSem->tail == c)
				fSem->tail = prev;
			return;
		}
	}

	// The earlier of the caller's deadline and one check interval from now. When the deadline is
	// the nearer one it is returned unchanged, which is how sem_acquire recognises a real timeout.
	int64_t SliceDeadline(int64_t deadline)
	{
		int64_t slice = saturating_add(real_time_clock_usecs(), kPeerCheckInterval);
		return std::min(deadline, slice);
	}

	// Looks at the teams around the semaphore; a dead one is reclaimed, which gives back count
	// handed to its waiters or deletes the semaphore it owned.
	void CheckPeers()
	{
		team_id me = my_team();
		team_id teams[16];
		int32_t n = 0;
		auto note = [&](team_id t) {
			// Gathers distinct teams, at most 16 per call; others can be met in a later slice. Our
			// own team and the system team are never candidates.
			if (t == 0 || t == me || t == kSystemTeam || n == 16)
				return;
			for (int32_t i = 0; i < n; i++) {
				if (teams[i] == t)
					return;
			}
			teams[n++] = t;
		};
		note(fSem->owner.load(std::memory_order_relaxed));
		for (int32_t i = 0; i < kMaxWaiters; i++) {
			WaitNode &node = fTable->nodes[i];
			team_id t = node.team.load(std::memory_order_acquire);
			if (t != 0 && node.sem == fId)
				note(t);
		}
		// Must run without the semaphore's lock: reclaiming takes the table lock first and
		// semaphore locks inside it, so the opposite order could deadlock.
		for (int32_t i = 0; i < n; i++) {
			if (!team_alive(teams[i]))
				reclaim_if_dead(teams[i]);
		}
	}

	void SetLatest() { fSem->latest.store(current_thread_id(), std::memory_order_relaxed); }
	thread_id Latest() { return fSem->latest.load(std::memory_order_relaxed); }
	team_id Owner() { return fSem->owner.load(std::memory_order_relaxed); }
	const char *Name() { return fSem->name; }
	void ReclaimOwnerIfDead()
	{
		if (!team_alive(Owner()))
			reclaim_if_dead(Owner());
	}

private:
	Table *fTable;
	SharedSem *fSem;
	sem_id fId;
};

// Runs an operation on the semaphore an id names, in whichever store holds it.
template <class F>
status_t with_sem(sem_id id, F op)
{
	uint32_t gen;
	if (is_shared_id(id)) {
		Table *t = table();
		SharedSem *sem = resolve_shared(id, &gen, t);
		if (sem == NULL)
			return B_BAD_SEM_ID;
		SharedStore s(t, sem, id);
		return op(s, gen);
	}
	LocalSem *sem = resolve_local(id, &gen);
	if (sem == NULL)
		return B_BAD_SEM_ID;
	LocalStore s(sem);
	return op(s, gen);
}

}  // namespace

// ---- shared semaphores under the table lock

sem_id create_shared_sem_locked(int32_t count, const char *name, team_id owner)
{
	// The caller holds the table lock, which keeps two creators from choosing the same free slot.
	Table *t = mapped_table();
	for (int32_t i = 0; i < kMaxSharedSems; i++) {
		SharedSem &sem = t->sems[i];
		if (w_gen(sem.word.load(std::memory_order_acquire)) != 0)
			continue;
		bool died;
		// Whether the last holder died does not matter here, since the fields its death could have
		// left half changed are set anew below. A slot whose lock cannot be taken is passed over.
		if (!lock_robust(&sem.lock, &died))
			continue;
		uint32_t gen = next_generation(sem.lastGeneration, (uint32_t)kGenMask);
		sem.lastGeneration = gen;
		copy_name(sem.name, name);
		sem.waitsum = 0;
		sem.head = sem.tail = -1;
		sem.owner.store(owner, std::memory_order_relaxed);
		sem.latest.store(0, std::memory_order_relaxed);
		sem.word.store(w_make(gen, 0, (uint32_t)count), std::memory_order_release);
		pthread_mutex_unlock(&sem.lock);
		return (sem_id)(kSharedSemFlag | (gen << kLocalIndexBits) | (uint32_t)i);
	}
	return B_NO_MORE_SEMS;
}

// Uses mapped_table() because it also runs from join, before the table is published; table() would
// try to take the state lock that its own caller already holds.
status_t delete_shared_sem_locked(sem_id id)
{
	uint32_t gen;
	SharedSem *sem = resolve_shared(id, &gen, mapped_table());
	if (sem == NULL)
		return B_BAD_SEM_ID;
	SharedStore s(mapped_table(), sem, id);
	return sem_destroy(s, gen);
}

status_t set_shared_sem_owner_locked(sem_id id, team_id team)
{
	uint32_t gen;
	SharedSem *sem = resolve_shared(id, &gen, mapped_table());
	if (sem == NULL || w_gen(sem->word.load(std::memory_order_acquire)) != gen)
		return B_BAD_SEM_ID;
	sem->owner.store(team, std::memory_order_relaxed);
	return B_OK;
}

// Rebuilds each id from slot and generation, so deletion goes through the usual path and wakes
// waiters of living teams with B_BAD_SEM_ID.
void reclaim_team_sems(team_id team)
{
	Table *t = mapped_table();
	for (int32_t i = 0; i < kMaxSharedSems; i++) {
		SharedSem &sem = t->sems[i];
		uint32_t gen = w_gen(sem.word.load(std::memory_order_acquire));
		if (gen == 0 || sem.owner.load(std::memory_order_relaxed) != team)
			continue;
		delete_shared_sem_locked((sem_id)(kSharedSemFlag | (gen << kLocalIndexBits) | (uint32_t)i));
	}
}

// A dead team's waiters leave their queues; count already handed to them goes back.
void reclaim_team_nodes(team_id team)
{
	Table *t = mapped_table();
	for (int32_t i = 0; i < kMaxWaiters; i++) {
		WaitNode &node = t->nodes[i];
		if (node.team.load(std::memory_order_acquire) != team)
			continue;
		uint32_t gen;
		SharedSem *sem = resolve_shared(node.sem, &gen, t);
		if (sem != NULL) {
			SharedStore s(t, sem, node.sem);
			if (s.Lock()) {
				if (w_gen(sem->word.load(std::memory_order_acquire)) == gen) {
					uint32_t st = node.state.load(std::memory_order_acquire);
					if (node_waits(st)) {
						s.Unlink(i);
						w_adjust(sem->word, 0, -1);
						sem->waitsum -= node.need;
						grant_waiters(s);
					} else if (st == kNodeGranted) {
						uint64_t w = sem->word.load(std::memory_order_acquire);
						int64_t give = std::min<int64_t>(node.need, kMaxCount - (int64_t)w_avail(w));
						w_adjust(sem->word, give, 0);
						grant_waiters(s);
					}
				}
				s.Unlock();
			}
		}
		node.state.store(kNodeDeleted, std::memory_order_release);
		node.sem = 0;
		node.team.store(0, std::memory_order_release);
	}
}

// ---- the calls

sem_id create_sem(int32_t count, const char *name)
{
	return create_local_sem(count, name);
}

sem_id create_shared_sem(int32_t count, const char *name)
{
	if (count < 0)
		return B_BAD_VALUE;
	// Comes before lock_table, which uses the mapping without checking it; table() is what maps
	// the file and joins.
	if (table() == NULL)
		return B_NO_TABLE;
	lock_table();
	sem_id id = create_shared_sem_locked(count, name, my_team());
	unlock_table();
	return id;
}

status_t delete_sem(sem_id id)
{
	if (!is_shared_id(id))
		return delete_local_sem(id);
	uint32_t gen;
	if (resolve_shared(id, &gen, table()) == NULL)
		return B_BAD_SEM_ID;
	lock_table();
	status_t r = delete_shared_sem_locked(id);
	unlock_table();
	return r;
}

status_t acquire_sem(sem_id id)
{
	return acquire_sem_etc(id, 1, 0, 0);
}

status_t acquire_sem_etc(sem_id id, int32_t count, uint32_t flags, bigtime_t timeout)
{
	return with_sem(id, [&](auto &s, uint32_t gen) {
		return sem_acquire(s, gen, count, flags, timeout);
	});
}

status_t release_sem(sem_id id)
{
	return release_sem_etc(id, 1, 0);
}

status_t release_sem_etc(sem_id id, int32_t count, uint32_t flags)
{
	(void)flags;
	return with_sem(id, [&](auto &s, uint32_t gen) { return sem_release(s, gen, count); });
}

status_t get_sem_count(sem_id id, int32_t *count)
{
	return with_sem(id, [&](auto &s, uint32_t gen) { return sem_count(s, gen, count); });
}

status_t get_sem_info(sem_id id, sem_info *info)
{
	if (info == NULL)
		return B_BAD_VALUE;
	return with_sem(id, [&](auto &s, uint32_t gen) {
		// Done before the lock is taken, since reclaiming may delete this very semaphore, which
		// the count below then reports as a bad id.
		s.ReclaimOwnerIfDead();
		int32_t count;
		status_t r = sem_count(s, gen, &count);
		if (r != B_OK || !s.Lock())
			return r != B_OK ? r : B_BAD_SEM_ID;
		// sem_count takes the lock itself and so has to finish before it is taken here. The
		// semaphore may be deleted in between, hence the second check.
		if (w_gen(s.Word().load(std::memory_order_acquire)) != gen)
			r = B_BAD_SEM_ID;
		else {
			info->sem = id;
			info->team = s.Owner();
			memcpy(info->name, s.Name(), B_OS_NAME_LENGTH);
			info->count = count;
			info->latest_holder = s.Latest();
		}
		s.Unlock();
		return r;
	});
}

status_t set_sem_owner(sem_id id, team_id team)
{
	uint32_t gen;
	if (!is_shared_id(id)) {
		if (resolve_local(id, &gen) == NULL)
			return B_BAD_SEM_ID;
		// A local semaphore cannot leave its process, so the current team is the only owner it can
		// have.
		return team == current_team() ? B_OK : B_NOT_ALLOWED;
	}
	if (resolve_shared(id, &gen, table()) == NULL)
		return B_BAD_SEM_ID;
	if (team <= 0 || !team_alive(team))
		return B_BAD_TEAM_ID;
	// From now on the semaphore lives as long as the new owner: reclaim_team_sems deletes it when
	// that team is found dead.
	lock_table();
	status_t r = set_shared_sem_owner_locked(id, team);
	unlock_table();
	return r;
}

}  // namespace kernel
}  // namespace platform
