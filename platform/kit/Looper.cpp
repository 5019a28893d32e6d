// BHandler and BLooper: tokens, the shared core (queue and recursive lock), the serving loop,
// quitting, and the idle bookkeeping behind Sync.

#include "platform/kit/Looper.h"

#include <stdio.h>

#include <algorithm>
#include <atomic>
#include <chrono>

#include "platform/kernel/Kernel.h"
#include "platform/kit/LooperCore.h"
#include "platform/kit/Message.h"

namespace yolkit {

namespace detail {

namespace {

// The last token handed out; 0 means none yet.
std::atomic<int32_t> sNextToken{0};

// State shared by all loopers for wait_all_idle. The cores are held weakly, so the list does not
// keep a finished looper's core alive. The activity counter grows with each post, handled message
// and looper end, and waiters lets note_activity skip the mutex while nobody waits.
struct CoreRegistry {
	std::mutex m;
	std::vector<std::weak_ptr<LooperCore>> cores;
	std::condition_variable changed;
	std::atomic<uint64_t> activity{0};
	std::atomic<int32_t> waiters{0};
};

CoreRegistry &registry()
{
	// Never destroyed: loopers may end while the process exits.
	static CoreRegistry *sRegistry = new CoreRegistry;
	return *sRegistry;
}

// Deadline in real-time-clock microseconds for a relative time-out.
bigtime_t deadline_after(bigtime_t timeout)
{
	if (timeout == B_INFINITE_TIMEOUT)
		return B_INFINITE_TIMEOUT;
	bigtime_t now = platform::kernel::real_time_clock_usecs();
	// Written as a subtraction because now + timeout could overflow; a time-out too large to
	// represent counts as infinite. A negative one gives a deadline of now, which has already
	// passed.
	if (timeout > B_INFINITE_TIMEOUT - now)
		return B_INFINITE_TIMEOUT;
	return now + (timeout < 0 ? 0 : timeout);
}

// Waits until pred holds, with g locked at each test; false means the deadline passed first. The
// time left is worked out anew on each turn, so spurious or unrelated wake-ups do not lengthen the
// wait.
template <typename Pred>
bool wait_until(std::condition_variable &cv, std::unique_lock<std::mutex> &g, bigtime_t deadline,
	Pred pred)
{
	if (deadline == B_INFINITE_TIMEOUT) {
		cv.wait(g, pred);
		return true;
	}
	while (!pred()) {
		bigtime_t left = deadline - platform::kernel::real_time_clock_usecs();
		if (left <= 0)
			return pred();
		cv.wait_for(g, std::chrono::microseconds(left));
	}
	return true;
}

}  // namespace

int32_t next_token()
{
	// fetch_add gives the old value, so the first token is 1. Tokens being positive leaves the
	// negative values free for _Post, which uses -1 for "no particular handler".
	return sNextToken.fetch_add(1, std::memory_order_relaxed) + 1;
}

thread_id current_thread()
{
	return platform::kernel::find_thread(NULL);
}

void note_activity()
{
	CoreRegistry &r = registry();
	// The count is raised before waiters is looked at, and the notification is sent under the
	// mutex a waiter holds while it compares the count. Should a wake-up still be missed, it costs
	// little, since wait_all_idle never sleeps longer than 2000 microseconds at a time.
	r.activity.fetch_add(1, std::memory_order_relaxed);
	if (r.waiters.load(std::memory_order_relaxed) > 0) {
		std::lock_guard<std::mutex> guard(r.m);
		r.changed.notify_all();
	}
}

std::shared_ptr<LooperCore> make_core(BLooper *looper)
{
	std::shared_ptr<LooperCore> core = std::make_shared<LooperCore>();
	core->looper = looper;
	CoreRegistry &r = registry();
	std::lock_guard<std::mutex> guard(r.m);
	// Expired entries are swept whenever a looper is made, which keeps the list from growing with
	// each looper that ever existed.
	r.cores.erase(std::remove_if(r.cores.begin(), r.cores.end(),
					  [](const std::weak_ptr<LooperCore> &w) { return w.expired(); }),
		r.cores.end());
	r.cores.push_back(core);
	return core;
}

// Needs two idle rounds in a row with an unchanged activity count, because cores are checked one
// after another. Say the count is 7 and A is found idle; then B posts to A (count 8) and finishes
// before B is checked. The round looks idle, but the next one reads at least 8 instead of 7 and
// starts counting again.
bool wait_all_idle(bigtime_t deadline)
{
	CoreRegistry &r = registry();
	thread_id self = current_thread();
	r.waiters.fetch_add(1, std::memory_order_relaxed);
	int quietRounds = 0;
	uint64_t lastActivity = 0;
	bool result = false;
	for (;;) {
		// Read before the scan, so that anything that happens during the scan makes the next
		// round's value differ.
		uint64_t activity = r.activity.load(std::memory_order_acquire);
		std::vector<std::shared_ptr<LooperCore>> cores;
		{
			std::lock_guard<std::mutex> guard(r.m);
			for (const std::weak_ptr<LooperCore> &w : r.cores) {
				// Strong references let the scan go on after the registry's mutex is released,
				// even if a looper ends meanwhile.
				if (std::shared_ptr<LooperCore> c = w.lock())
					cores.push_back(std::move(c));
			}
		}
		bool idle = true;
		for (const std::shared_ptr<LooperCore> &c : cores) {
			std::lock_guard<std::mutex> guard(c->m);
			// A queue nobody serves yet, and the caller's own, cannot become idle by waiting.
			if (!c->running || c->thread == self || c->closed)
				continue;
			// An empty queue is not enough: busy covers the message that was popped and is still
			// being handled.
			if (c->busy || !c->queue.empty()) {
				idle = false;
				break;
			}
		}
		cores.clear();
		if (idle && (quietRounds == 0 || activity == lastActivity)) {
			if (++quietRounds == 2) {
				result = true;
				break;
			}
		} else {
			quietRounds = idle ? 1 : 0;
		}
		lastActivity = activity;
		bigtime_t now = platform::kernel::real_time_clock_usecs();
		if (now >= deadline)
			break;
		std::unique_lock<std::mutex> g(r.m);
		// Compared again under the mutex: if something happened since the scan, the next round
		// starts at once. Otherwise the sleep is short after a quiet round (200 microseconds) and
		// longer while work is pending (2000), cut to what is left before the deadline.
		if (r.activity.load(std::memory_order_acquire) == activity) {
			bigtime_t wait = std::min<bigtime_t>(deadline - now, quietRounds > 0 ? 200 : 2000);
			r.changed.wait_for(g, std::chrono::microseconds(wait));
		}
	}
	r.waiters.fetch_sub(1, std::memory_order_relaxed);
	return result;
}

// Takes ownership of the message in either case. Setting the pointer to NULL marks it as queued;
// if it is still set after the block, the queue was closed and the message is deleted, outside the
// mutex.
status_t LooperCore::Post(BMessage *message)
{
	{
		std::lock_guard<std::mutex> guard(m);
		if (!closed) {
			queue.push_back(message);
			message = NULL;
		}
	}
	if (message != NULL) {
		delete message;
		return B_BAD_PORT_ID;
	}
	queued.notify_one();
	note_activity();
	return B_OK;
}

status_t LooperCore::Lock(bigtime_t timeout)
{
	thread_id self = current_thread();
	std::unique_lock<std::mutex> g(m);
	if (!alive)
		return B_BAD_VALUE;
	// The lock is recursive: the owner only raises the depth, and needs one Unlock for each Lock.
	if (owner == self) {
		depth++;
		return B_OK;
	}
	// Only a lock held by another thread gives B_WOULD_BLOCK; a free one is taken even with a
	// time-out of 0.
	if (owner != 0 && timeout <= 0 && timeout != B_INFINITE_TIMEOUT)
		return B_WOULD_BLOCK;
	bool got = wait_until(unlocked, g, deadline_after(timeout),
		[&] { return owner == 0 || !alive; });
	// Tested before the time-out and before taking the lock: the destructor sets owner to 0 as
	// well, so without this test a waiter would take the lock of a looper that is gone.
	if (!alive)
		return B_BAD_VALUE;
	if (!got)
		return B_TIMED_OUT;
	owner = self;
	depth = 1;
	return B_OK;
}

bool LooperCore::Unlock()
{
	thread_id self = current_thread();
	std::lock_guard<std::mutex> guard(m);
	if (owner != self)
		return false;
	// After two Locks the first Unlock leaves depth 1 and the same owner; the second frees the
	// lock and wakes other lockers and the serving loop, which each test owner again.
	if (--depth == 0) {
		owner = 0;
		unlocked.notify_all();
	}
	return true;
}

bool LooperCore::IsLockedByCaller()
{
	thread_id self = current_thread();
	std::lock_guard<std::mutex> guard(m);
	return owner == self;
}

// The caller holds m. Messages carry tokens and not pointers, so one addressed to a handler that
// has left finds NULL here instead of a dangling pointer.
BHandler *LooperCore::FindHandlerLocked(int32_t token) const
{
	for (const auto &entry : handlers) {
		if (entry.first == token)
			return entry.second;
	}
	return NULL;
}

}  // namespace detail

// ---- BHandler

BHandler::BHandler(const char *name) : fName(name != NULL ? name : ""), fToken(detail::next_token())
{
}

BHandler::~BHandler()
{
	if (fLooper != NULL)
		fLooper->RemoveHandler(this);
}

void BHandler::MessageReceived(BMessage *message)
{
	(void)message;
}

// ---- BLooper

BLooper::BLooper(const char *name, int32_t priority)
	: BHandler(name), fCore(detail::make_core(this)), fPriority(priority)
{
	// The looper is its own first handler. With fLooper pointing to itself, _Post accepts it as a
	// target like any other handler.
	fCore->looperToken = Token();
	fCore->handlers.emplace_back(Token(), this);
	BHandler::fLooper = this;
}

// The core can outlive the looper, as messages keep it for replies, so it is marked dead: closed
// refuses posts and alive makes lockers give up. Queue and handlers are swapped out under the
// mutex and dealt with after it is released.
BLooper::~BLooper()
{
	std::deque<BMessage *> left;
	std::vector<std::pair<int32_t, BHandler *>> handlers;
	{
		std::lock_guard<std::mutex> guard(fCore->m);
		fCore->closed = true;
		fCore->alive = false;
		fCore->owner = 0;
		fCore->depth = 0;
		fCore->looper = NULL;
		left.swap(fCore->queue);
		handlers.swap(fCore->handlers);
	}
	fCore->unlocked.notify_all();
	fCore->queued.notify_all();
	// The list includes the looper itself, so ~BHandler, which runs next, finds fLooper NULL and
	// does not call RemoveHandler.
	for (auto &entry : handlers)
		entry.second->fLooper = NULL;
	for (BMessage *message : left)
		delete message;
	detail::note_activity();
}

void BLooper::_InitFailed()
{
	std::lock_guard<std::mutex> guard(fCore->m);
	// Only closed is set and alive stays true, so the lock still works and Quit, which requires
	// it, can delete the looper.
	fCore->closed = true;
}

bool BLooper::_InitOK() const
{
	std::lock_guard<std::mutex> guard(fCore->m);
	return !fCore->closed;
}

thread_id BLooper::Run()
{
	{
		std::lock_guard<std::mutex> guard(fCore->m);
		if (fCore->closed)
			return B_ERROR;
		if (fCore->running)
			return B_BAD_VALUE;
	}
	thread_id thread = platform::kernel::spawn_thread(_Task, Name(), fPriority, this);
	if (thread < 0)
		return thread;
	{
		std::lock_guard<std::mutex> guard(fCore->m);
		// Set before the thread is resumed, so the loop never runs while running is still false.
		// If spawning failed, nothing was changed and Run can be called again.
		fCore->running = true;
		fCore->thread = thread;
	}
	platform::kernel::resume_thread(thread);
	return thread;
}

// A negative id marks the looper as not served. The quit flag is cleared so that one left from an
// earlier loop does not end the next at once.
void BLooper::_SetServingThread(thread_id thread)
{
	std::lock_guard<std::mutex> guard(fCore->m);
	fCore->running = thread >= 0;
	fCore->thread = thread;
	fCore->quitNow = false;
}

int32_t BLooper::_Task(void *data)
{
	BLooper *looper = static_cast<BLooper *>(data);
	looper->_Loop();
	// _Loop returns with the lock held, so no other thread gets in before the looper is deleted.
	// It must not be touched after this call.
	looper->_EndOfLife();
	return 0;
}

void BLooper::_Loop()
{
	std::shared_ptr<detail::LooperCore> core = fCore;
	thread_id self = detail::current_thread();
	std::unique_lock<std::mutex> g(core->m);
	for (;;) {
		core->queued.wait(g, [&] { return !core->queue.empty() || core->quitNow; });
		// Waits for work first and for the lock second, so an idle looper leaves its lock free for
		// other threads.
		core->unlocked.wait(g, [&] { return core->owner == 0; });
		core->owner = self;
		core->depth = 1;
		// Tested again after both waits, since a Quit from another thread sets it while holding
		// the lock. Quitting goes before queued messages; _EndOfLife deletes those.
		if (core->quitNow)
			return;
		BMessage *message = core->queue.front();
		core->queue.pop_front();
		// Set under the same mutex hold as the pop, so wait_all_idle cannot see an empty queue
		// without also seeing busy.
		core->busy = true;
		// The mutex is free during dispatch, so handlers can post and lock. The looper's lock,
		// which is owner and not the mutex, stays with this thread.
		g.unlock();
		_DispatchOne(message);
		g.lock();
		core->busy = false;
		// Ends the loop with the lock still held. If the handler gave the lock away, the loop goes
		// round once more, takes it back and returns above.
		if (core->quitNow && core->owner == self)
			break;
		// Frees the lock whatever its depth, so a Lock the handler did not undo does not outlast
		// the message.
		if (core->owner == self) {
			core->owner = 0;
			core->depth = 0;
			core->unlocked.notify_all();
		}
		// Released first because note_activity may take the registry's mutex; the two are not held
		// together.
		g.unlock();
		detail::note_activity();
		g.lock();
	}
	g.unlock();
	detail::note_activity();
}

// For a loop whose looper lives on: undoes _SetServingThread and frees the lock _Loop returned
// with, if this thread holds it.
void BLooper::_LeaveLoop()
{
	std::lock_guard<std::mutex> guard(fCore->m);
	fCore->running = false;
	fCore->thread = -1;
	fCore->quitNow = false;
	if (fCore->owner == detail::current_thread()) {
		fCore->owner = 0;
		fCore->depth = 0;
		fCore->unlocked.notify_all();
	}
}

void BLooper::_EndOfLife()
{
	// This reference keeps the mutex valid while the looper is torn down. The queue is closed in
	// the same step that empties it, so no message can slip in between.
	std::shared_ptr<detail::LooperCore> core = fCore;
	std::deque<BMessage *> left;
	{
		std::lock_guard<std::mutex> guard(core->m);
		core->closed = true;
		left.swap(core->queue);
	}
	for (BMessage *message : left)
		delete message;
	delete this;
}

void BLooper::_DispatchOne(BMessage *message)
{
	BHandler *handler;
	{
		std::lock_guard<std::mutex> guard(fCore->m);
		// A negative token means the preferred handler, or the looper itself when none is set.
		handler = message->fTargetToken < 0 ? (fPreferred != NULL ? fPreferred : this)
											: fCore->FindHandlerLocked(message->fTargetToken);
	}
	if (handler == NULL) {
		delete message;	// its handler left the looper
		return;
	}
	message->fDelivered = true;
	// A handler may dispatch another message from within this one; the outer message is put back
	// afterwards.
	BMessage *previous = fCurrent;
	fCurrent = message;
	DispatchMessage(message, handler);
	// DetachCurrentMessage sets fCurrent to NULL, and then the message belongs to whoever detached
	// it and is not deleted here.
	if (fCurrent == message)
		delete message;
	fCurrent = previous;
}

BMessage *BLooper::DetachCurrentMessage()
{
	BMessage *message = fCurrent;
	fCurrent = NULL;
	return message;
}

void BLooper::DispatchMessage(BMessage *message, BHandler *handler)
{
	// Only a quit request that reaches the looper itself is handled here. One posted without a
	// handler goes to the preferred handler, if another one is set, as an ordinary message.
	if (message->what == B_QUIT_REQUESTED && handler == this) {
		if (QuitRequested())
			Quit();
		return;
	}
	if (handler != NULL)
		handler->MessageReceived(message);
}

bool BLooper::QuitRequested()
{
	return true;
}

void BLooper::Quit()
{
	// Another thread may delete the looper as soon as the lock is free, so the core is held here
	// to keep its mutex valid.
	std::shared_ptr<detail::LooperCore> core = fCore;
	thread_id self = detail::current_thread();
	std::unique_lock<std::mutex> g(core->m);
	if (core->owner != self) {
		g.unlock();
		fprintf(stderr, "yolkit: Quit of looper \"%s\" by a thread that does not hold its lock\n",
			Name());
		return;
	}
	// No thread serves this looper, so it is deleted in the caller's thread; the pointer is
	// invalid on return.
	if (!core->running) {
		g.unlock();
		_EndOfLife();
		return;
	}
	core->quitNow = true;
	core->queued.notify_all();
	if (core->thread == self)
		return;	// the loop ends after the current message
	// The id is copied and the lock given up entirely, whatever its depth, because the loop needs
	// a free lock to see quitNow. When the wait ends, the looper has been deleted, so no member
	// may be used after it.
	thread_id thread = core->thread;
	core->owner = 0;
	core->depth = 0;
	core->unlocked.notify_all();
	g.unlock();
	status_t status;
	platform::kernel::wait_for_thread(thread, &status);
}

status_t BLooper::_Post(BMessage *message, BHandler *handler, BHandler *replyTo)
{
	if (message == NULL)
		return B_BAD_VALUE;
	if (handler != NULL && handler->Looper() != this)
		return B_MISMATCHED_VALUES;
	// The caller keeps its own message, which is why the PostMessage forms can pass one from the
	// stack.
	BMessage *copy = new BMessage(*message);
	copy->fTargetToken = handler != NULL ? handler->Token() : -1;
	copy->_StampSource();
	if (replyTo != NULL && replyTo->Looper() != NULL) {
		// The reply address is a core and a token, not pointers, so it stays valid to hold after
		// the looper is gone; a reply is then refused by the closed queue.
		copy->fReplyCore = replyTo->Looper()->fCore;
		copy->fReplyToken = replyTo->Token();
	}
	return fCore->Post(copy);
}

status_t BLooper::PostMessage(uint32_t command)
{
	BMessage message(command);
	return _Post(&message, NULL, NULL);
}

status_t BLooper::PostMessage(BMessage *message)
{
	return _Post(message, NULL, NULL);
}

status_t BLooper::PostMessage(uint32_t command, BHandler *handler, BHandler *replyTo)
{
	BMessage message(command);
	return _Post(&message, handler, replyTo);
}

status_t BLooper::PostMessage(BMessage *message, BHandler *handler, BHandler *replyTo)
{
	return _Post(message, handler, replyTo);
}

bool BLooper::Lock()
{
	// Without a time-out, false can only mean that the looper is gone.
	return fCore->Lock(B_INFINITE_TIMEOUT) == B_OK;
}

status_t BLooper::LockWithTimeout(bigtime_t timeout)
{
	return fCore->Lock(timeout);
}

void BLooper::Unlock()
{
	if (!fCore->Unlock())
		fprintf(stderr, "yolkit: Unlock of looper \"%s\" by a thread that does not hold its lock\n",
			Name());
}

bool BLooper::IsLocked() const
{
	return fCore->IsLockedByCaller();
}

thread_id BLooper::LockingThread() const
{
	std::lock_guard<std::mutex> guard(fCore->m);
	// An owner of 0 means the lock is free and is reported as -1.
	return fCore->owner > 0 ? fCore->owner : -1;
}

int32_t BLooper::CountLocks() const
{
	std::lock_guard<std::mutex> guard(fCore->m);
	return fCore->depth;
}

thread_id BLooper::Thread() const
{
	std::lock_guard<std::mutex> guard(fCore->m);
	return fCore->running ? fCore->thread : -1;
}

team_id BLooper::Team() const
{
	return platform::kernel::current_team();
}

void BLooper::AddHandler(BHandler *handler)
{
	// A handler that already belongs to a looper is ignored without an error; remove it from there
	// first.
	if (handler == NULL || handler->fLooper != NULL)
		return;
	handler->fLooper = this;
	std::lock_guard<std::mutex> guard(fCore->m);
	fCore->handlers.emplace_back(handler->Token(), handler);
}

bool BLooper::RemoveHandler(BHandler *handler)
{
	// The looper cannot be removed from its own list, so it stays at index 0 and CountHandlers
	// gives 1 for a looper without added handlers.
	if (handler == NULL || handler == this || handler->fLooper != this)
		return false;
	handler->fLooper = NULL;
	// Otherwise messages without a target would go to a handler that may soon be deleted. Messages
	// already queued for its token are dropped in _DispatchOne.
	if (fPreferred == handler)
		fPreferred = NULL;
	std::lock_guard<std::mutex> guard(fCore->m);
	auto &list = fCore->handlers;
	list.erase(std::remove_if(list.begin(), list.end(),
				   [&](const std::pair<int32_t, BHandler *> &e) { return e.second == handler; }),
		list.end());
	return true;
}

int32_t BLooper::CountHandlers() const
{
	std::lock_guard<std::mutex> guard(fCore->m);
	return (int32_t)fCore->handlers.size();
}

BHandler *BLooper::HandlerAt(int32_t index) const
{
	std::lock_guard<std::mutex> guard(fCore->m);
	if (index < 0 || (size_t)index >= fCore->handlers.size())
		return NULL;
	return fCore->handlers[(size_t)index].second;
}

}  // namespace yolkit
