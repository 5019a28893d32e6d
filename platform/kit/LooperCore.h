#pragma once
// The state of a looper shared by reference: the looper holds one reference and every messenger
// another, so a post or a lock after the looper was deleted finds a closed core instead of freed
// memory. Private to the kit.
//
// One mutex `m` guards everything here; it is held only for a few steps and never while calling
// out. The looper's lock is `owner` and `depth` (recursive, owner-checked); the serving thread
// waits on `queued` for messages and on `unlocked` for the lock, both under `m`, so taking the
// next message and the lock is one critical section.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/kit/AppDefs.h"

namespace yolkit {

class BHandler;
class BLooper;
class BMessage;

namespace detail {

struct ReplySlot {
	std::mutex m;
	std::condition_variable answered;
	bool done = false;
	bool abandoned = false;	// the sender stopped waiting (time-out)
	std::unique_ptr<BMessage> reply;
};

struct LooperCore {
	std::mutex m;
	std::condition_variable queued;
	std::condition_variable unlocked;
	thread_id owner = 0;
	int32_t depth = 0;
	bool alive = true;		// false once the looper is deleted
	bool closed = false;	// posts are refused
	bool quitNow = false;	// the loop ends before the next message
	bool busy = false;		// a message is being dispatched
	bool running = false;	// a thread serves the queue
	thread_id thread = -1;
	std::deque<BMessage *> queue;
	BLooper *looper = nullptr;
	int32_t looperToken = -1;
	// Handlers of the looper by token (the looper itself included).
	std::vector<std::pair<int32_t, BHandler *>> handlers;

	// Takes the message; B_BAD_PORT_ID (and deletes it) when closed.
	status_t Post(BMessage *message);
	status_t Lock(bigtime_t timeout);
	// False when the calling thread does not hold the lock.
	bool Unlock();
	bool IsLockedByCaller();
	// Under m.
	BHandler *FindHandlerLocked(int32_t token) const;
};

// A new core, known to Sync.
std::shared_ptr<LooperCore> make_core(BLooper *looper);

// Counts posts and dispatches, so Sync can tell a quiet kit from a busy one.
void note_activity();
// True once every core is idle twice in a row with nothing happening between, false at the
// deadline (real-time-clock microseconds).
bool wait_all_idle(bigtime_t deadline);

// The calling thread's kernel stand-in id.
thread_id current_thread();

}  // namespace detail
}  // namespace yolkit
