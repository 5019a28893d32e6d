// The handler registry: the entry table, the snapshot reads, the references and the token
// allocation; and the handler-operator locker with its release-while-waiting helper.

#include "app/HandlerRegistry.h"

#include <stdlib.h>

#include <new>

#include <yolxx/kernel/Locker.h>
#include <yolxx/kernel/Time.h>

#include "app/QueueCore.h"

namespace yol_registry {

namespace {

constexpr int kLeafBits = 8;
constexpr int kMidBits = 12;
constexpr int kTopBits = 12;
constexpr uint64 kLeafMask = (1u << kLeafBits) - 1;
constexpr uint64 kMidMask = (1u << kMidBits) - 1;

struct Leaf {
	Entry entries[1u << kLeafBits];
};

struct Mid {
	std::atomic<Leaf *> leaves[1u << kMidBits];
};

// Constant-initialised; parts are added under the handler-operator locker and never freed.
std::atomic<Mid *> sTop[1u << kTopBits];

inline void
Pause()
{
#if defined(__x86_64__) || defined(__i386__)
	__builtin_ia32_pause();
#endif
}

// The entry of a token, making the parts of the table it needs. Under the locker.
Entry *
Make(uint64 token)
{
	if (token > kMaxToken)
		return NULL;
	std::atomic<Mid *> &top = sTop[token >> (kLeafBits + kMidBits)];
	Mid *mid = top.load(std::memory_order_acquire);
	if (mid == NULL) {
		mid = new (std::nothrow) Mid();
		if (mid == NULL)
			return NULL;
		top.store(mid, std::memory_order_release);
	}
	std::atomic<Leaf *> &slot = mid->leaves[(token >> kLeafBits) & kMidMask];
	Leaf *leaf = slot.load(std::memory_order_acquire);
	if (leaf == NULL) {
		leaf = new (std::nothrow) Leaf();
		if (leaf == NULL)
			return NULL;
		slot.store(leaf, std::memory_order_release);
	}
	return &leaf->entries[token & kLeafMask];
}

// Writer side of the sequence lock; writers hold the handler-operator locker. The fields are
// stored with release order, so a reader that sees any new value also sees the odd sequence.
void
BeginWrite(Entry *e)
{
	e->seq.store(e->seq.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

void
EndWrite(Entry *e)
{
	e->seq.store(e->seq.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

void
LockCore(Entry *e)
{
	while (e->coreLock.exchange(1, std::memory_order_acquire) != 0) {
		while (e->coreLock.load(std::memory_order_relaxed) != 0)
			Pause();
	}
}

void
UnlockCore(Entry *e)
{
	e->coreLock.store(0, std::memory_order_release);
}

}	// namespace

Entry *
Find(uint64 token)
{
	if (token > kMaxToken)
		return NULL;
	Mid *mid = sTop[token >> (kLeafBits + kMidBits)].load(std::memory_order_acquire);
	if (mid == NULL)
		return NULL;
	Leaf *leaf = mid->leaves[(token >> kLeafBits) & kMidMask].load(std::memory_order_acquire);
	if (leaf == NULL)
		return NULL;
	return &leaf->entries[token & kLeafMask];
}

void
Read(uint64 token, Snapshot *s)
{
	Entry *e = Find(token);
	if (e == NULL) {
		*s = Snapshot{false, kNoStamp, NULL, NULL};
		return;
	}
	for (;;) {
		uint32 before = e->seq.load(std::memory_order_acquire);
		if ((before & 1) != 0) {
			Pause();
			continue;
		}
		s->used = e->used.load(std::memory_order_acquire);
		s->stamp = e->stamp.load(std::memory_order_acquire);
		s->handler = e->handler.load(std::memory_order_acquire);
		s->looper = e->looper.load(std::memory_order_acquire);
		if (e->seq.load(std::memory_order_relaxed) == before)
			break;
	}
	if (!s->used)
		*s = Snapshot{false, kNoStamp, NULL, NULL};
}

int64
Stamp(uint64 token)
{
	Snapshot s;
	Read(token, &s);
	return s.stamp;
}

bool
Ref(uint64 token)
{
	Entry *e = Find(token);
	if (e == NULL)
		return false;
	uint64 c = e->refs.load(std::memory_order_relaxed);
	do {
		if (c == 0 || c == Y_MAXUINT64)
			return false;
	} while (!e->refs.compare_exchange_weak(c, c + 1, std::memory_order_acq_rel,
		std::memory_order_relaxed));
	return true;
}

bool
Unref(uint64 token)
{
	Entry *e = Find(token);
	if (e == NULL)
		return false;
	uint64 c = e->refs.load(std::memory_order_relaxed);
	while (c > 1) {
		if (e->refs.compare_exchange_weak(c, c - 1, std::memory_order_acq_rel,
				std::memory_order_relaxed))
			return true;
	}
	if (c == 0)
		return false;
	// The last reference frees the slot, which only a holder of the locker may do.
	YLocker *locker = yol_operator_locker();
	locker->Lock();
	bool done = YHandlers::Get()->DetachHandler(token);
	locker->Unlock();
	return done;
}

void
SetLooper(uint64 token, YLooper *looper)
{
	Entry *e = Find(token);
	if (e == NULL)
		return;
	BeginWrite(e);
	e->looper.store(looper, std::memory_order_release);
	EndWrite(e);
}

void
SetCore(uint64 token, yol_queue_core *core)
{
	Entry *e = Find(token);
	if (e == NULL)
		return;
	if (core != NULL)
		yol_queue_core_acquire(core);
	LockCore(e);
	yol_queue_core *old = e->core;
	e->core = core;
	UnlockCore(e);
	if (old != NULL)
		yol_queue_core_release(old);
}

yol_queue_core *
AcquireCore(uint64 token)
{
	Entry *e = Find(token);
	if (e == NULL)
		return NULL;
	LockCore(e);
	yol_queue_core *core = e->core;
	if (core != NULL)
		yol_queue_core_acquire(core);
	UnlockCore(e);
	return core;
}

}	// namespace yol_registry

using namespace yol_registry;

namespace {

// Free tokens, smallest on top: a binary heap in a plain array (the library's own, so that no
// container template is instantiated into its interface).
class FreeTokens {
public:
	bool IsEmpty() const { return fCount == 0; }
	uint64 Top() const { return fItems[0]; }

	bool Push(uint64 token)
	{
		if (fCount == fCapacity) {
			size_t capacity = fCapacity == 0 ? 64 : fCapacity * 2;
			uint64 *items = static_cast<uint64 *>(realloc(fItems, capacity * sizeof(uint64)));
			if (items == NULL)
				return false;
			fItems = items;
			fCapacity = capacity;
		}
		size_t at = fCount++;
		while (at > 0 && fItems[(at - 1) / 2] > token) {
			fItems[at] = fItems[(at - 1) / 2];
			at = (at - 1) / 2;
		}
		fItems[at] = token;
		return true;
	}

	void Pop()
	{
		uint64 last = fItems[--fCount];
		size_t at = 0;
		for (;;) {
			size_t child = 2 * at + 1;
			if (child >= fCount)
				break;
			if (child + 1 < fCount && fItems[child + 1] < fItems[child])
				child++;
			if (fItems[child] >= last)
				break;
			fItems[at] = fItems[child];
			at = child;
		}
		if (fCount > 0)
			fItems[at] = last;
	}

private:
	uint64 *fItems = NULL;
	size_t fCount = 0;
	size_t fCapacity = 0;
};

// Guarded by the handler-operator locker.
struct RegistryState {
	uint64 count = 0;
	// Tokens below next that are free; next is the first never issued (or issued and freed
	// again at the end).
	FreeTokens freed;
	uint64 next = 0;
	int64 lastStamp = 0;
};

RegistryState &
State()
{
	static RegistryState *sState = new RegistryState;
	return *sState;
}

uint64
IssueToken()
{
	RegistryState &st = State();
	if (!st.freed.IsEmpty()) {
		uint64 token = st.freed.Top();
		st.freed.Pop();
		return token;
	}
	if (st.next > kMaxToken)
		return Y_MAXUINT64;
	return st.next++;
}

void
ReturnToken(uint64 token)
{
	RegistryState &st = State();
	if (token + 1 == st.next) {
		st.next--;
		while (!st.freed.IsEmpty() && st.freed.Top() + 1 == st.next) {
			st.freed.Pop();
			st.next--;
		}
		return;
	}
	// Without memory the token is lost to reuse; every other token still works.
	st.freed.Push(token);
}

// Frees the slot of an entry whose count just dropped to 0.
void
FreeSlot(uint64 token, Entry *e)
{
	BeginWrite(e);
	e->used.store(false, std::memory_order_release);
	e->handler.store(NULL, std::memory_order_release);
	e->looper.store(NULL, std::memory_order_release);
	e->stamp.store(kNoStamp, std::memory_order_release);
	EndWrite(e);
	ReturnToken(token);
	State().count--;
}

}	// namespace

YHandlers::YHandlers()
{
}

YHandlers::~YHandlers()
{
}

YHandlers *
YHandlers::Get()
{
	static YHandlers *sRegistry = new YHandlers;
	return sRegistry;
}

uint64
YHandlers::AddHandler(YHandler *handler)
{
	uint64 token = IssueToken();
	if (token == Y_MAXUINT64)
		return Y_MAXUINT64;
	Entry *e = Make(token);
	if (e == NULL) {
		ReturnToken(token);
		return Y_MAXUINT64;
	}
	// A stale messenger must never match a new handler that got the same token.
	RegistryState &st = State();
	int64 now = yol_real_time_clock_usecs();
	int64 stamp = now > st.lastStamp ? now : st.lastStamp + 1;
	st.lastStamp = stamp;

	BeginWrite(e);
	e->handler.store(handler, std::memory_order_release);
	e->looper.store(handler != NULL ? handler->Looper() : NULL, std::memory_order_release);
	e->stamp.store(stamp, std::memory_order_release);
	e->used.store(true, std::memory_order_release);
	EndWrite(e);
	e->refs.store(1, std::memory_order_release);
	st.count++;
	return token;
}

bool
YHandlers::RemoveHandler(YHandler *handler)
{
	if (handler == NULL)
		return false;
	uint64 token = handler->fToken.load(std::memory_order_relaxed);
	Entry *e = Find(token);
	if (e == NULL)
		return false;
	Snapshot s;
	Read(token, &s);
	if (!s.used || s.handler != handler)
		return false;
	uint64 c = e->refs.load(std::memory_order_relaxed);
	for (;;) {
		if (c == 0)
			return false;
		if (c == 1) {
			if (e->refs.compare_exchange_weak(c, 0, std::memory_order_acq_rel,
					std::memory_order_relaxed)) {
				FreeSlot(token, e);
				break;
			}
			continue;
		}
		if (e->refs.compare_exchange_weak(c, c - 1, std::memory_order_acq_rel,
				std::memory_order_relaxed)) {
			// The slot stays taken while references remain; lookups find no handler.
			BeginWrite(e);
			e->handler.store(NULL, std::memory_order_release);
			e->looper.store(NULL, std::memory_order_release);
			EndWrite(e);
			break;
		}
	}
	handler->fToken.store(Y_MAXUINT64, std::memory_order_relaxed);
	return true;
}

bool
YHandlers::AttachHandler(uint64 token)
{
	return Ref(token);
}

bool
YHandlers::DetachHandler(uint64 token)
{
	Entry *e = Find(token);
	if (e == NULL)
		return false;
	uint64 c = e->refs.load(std::memory_order_relaxed);
	for (;;) {
		if (c == 0)
			return false;
		if (e->refs.compare_exchange_weak(c, c - 1, std::memory_order_acq_rel,
				std::memory_order_relaxed))
			break;
	}
	if (c == 1)
		FreeSlot(token, e);
	return true;
}

YHandler *
YHandlers::HandlerAt(uint64 token) const
{
	Snapshot s;
	Read(token, &s);
	return s.handler;
}

int64
YHandlers::GetHandlerCreateTimeStamp(uint64 token) const
{
	return Stamp(token);
}

uint64
YHandlers::CountHandlers() const
{
	return State().count;
}

YLocker *
yol_operator_locker()
{
	static YLocker *sLocker = new YLocker;
	return sLocker;
}

yol_operator_levels_released::yol_operator_levels_released()
{
	YLocker *locker = yol_operator_locker();
	fLevels = locker->CountLocks();
	if (fLevels < 0)
		fLevels = 0;
	for (int64 i = 0; i < fLevels; i++)
		locker->Unlock();
}

yol_operator_levels_released::~yol_operator_levels_released()
{
	YLocker *locker = yol_operator_locker();
	for (int64 i = 0; i < fLevels; i++)
		locker->Lock();
}
