#pragma once
// The handler registry behind the yol_*_handler functions. Internal.
//
// Every change of an entry is made under the handler-operator locker, so a thread that holds it
// sees a registry that nobody else changes. Reads need no lock: the messaging paths (posting
// through a messenger, resolving a queued message's target) read entries without the locker, so
// that loopers talking to each other do not all meet on one lock.
//
// - Entries live in a three-level table that only grows; an entry's memory is never freed, so a
//   reader may look at any entry at any time.
// - handler, looper, stamp and used form one snapshot, written under a per-entry sequence lock
//   and read by retrying until the sequence did not move. Stamps never repeat, so a snapshot
//   whose stamp matches a message's stamp is of the handler the message was addressed to.
// - refs is changed with compare-and-swap: taking a reference needs a count above 0; dropping one
//   that would free the slot is done under the handler-operator locker.
// - core is the message queue of a live looper, taken with a reference under the entry's spin
//   lock, so a poster keeps the queue's state after the looper is gone (the queue is then closed).
//
// Tokens are issued smallest first: a freed token is issued again before any larger one.

#include <atomic>

#include <yolxx/app/Handler.h>
#include <yolxx/kernel/Locker.h>

struct yol_queue_core;

namespace yol_registry {

constexpr uint64 kMaxToken = 0xFFFE0000ULL;	// 65535 lists of 65535 slots
constexpr int64 kNoStamp = INT64_MAX;

struct Entry {
	std::atomic<uint32> seq{0};
	std::atomic<uint32> coreLock{0};
	std::atomic<uint64> refs{0};
	std::atomic<int64> stamp{kNoStamp};
	std::atomic<YHandler *> handler{nullptr};
	std::atomic<YLooper *> looper{nullptr};
	std::atomic<bool> used{false};
	yol_queue_core *core = nullptr;	// under coreLock
};

struct Snapshot {
	bool used;
	int64 stamp;
	YHandler *handler;
	YLooper *looper;
};

// The entry of a token, NULL when the token is invalid or its part of the table was never made.
Entry *Find(uint64 token);
// A consistent view of the entry; used false when there is none.
void Read(uint64 token, Snapshot *snapshot);
// Lock-free forms of AttachHandler and DetachHandler.
bool Ref(uint64 token);
bool Unref(uint64 token);
// The creation stamp, kNoStamp without entry.
int64 Stamp(uint64 token);

// Under the handler-operator locker: a handler's looper changed.
void SetLooper(uint64 token, YLooper *looper);
// Under the handler-operator locker: the queue of a live looper (NULL when it goes). The entry
// keeps a reference on it.
void SetCore(uint64 token, yol_queue_core *core);
// The queue of the looper with that token, with a reference taken; NULL when there is none.
yol_queue_core *AcquireCore(uint64 token);

}	// namespace yol_registry

// The registry proper; its methods are called with the handler-operator locker held.
class YHandlers {
public:
	YHandlers();
	virtual ~YHandlers();

	uint64 AddHandler(YHandler *handler);
	bool RemoveHandler(YHandler *handler);
	bool AttachHandler(uint64 token);
	bool DetachHandler(uint64 token);
	YHandler *HandlerAt(uint64 token) const;
	int64 GetHandlerCreateTimeStamp(uint64 token) const;
	uint64 CountHandlers() const;

	// The one instance, made on first use and never destroyed (handlers and messengers may be
	// destroyed by other static destructors).
	static YHandlers *Get();
};

// The handler-operator locker, made on first use and never destroyed.
YLocker *yol_operator_locker();

// Holds the handler-operator locker for one scope.
class yol_operator_lock {
public:
	yol_operator_lock() { yol_operator_locker()->Lock(); }
	~yol_operator_lock() { yol_operator_locker()->Unlock(); }

	yol_operator_lock(const yol_operator_lock &) = delete;
	yol_operator_lock &operator=(const yol_operator_lock &) = delete;
};

// While it lives, the calling thread holds none of the levels it had of the handler-operator
// locker; they are all taken back when it goes. For every wait on a looper, a queue or a thread.
class yol_operator_levels_released {
public:
	yol_operator_levels_released();
	~yol_operator_levels_released();

	int64 Levels() const { return fLevels; }

private:
	int64 fLevels;
};
