#pragma once
// BLooper: a handler with a message queue and a recursive lock, served by a thread: its own,
// started by Run (a kernel stand-in thread, so wait_for_thread accepts its id), or, for the
// application, the thread that calls BApplication::Run. The thread holds the lock while it
// handles each message.
//
// Threads and locks: any thread may post (PostMessage, BMessenger). Other threads that touch the
// looper or its handlers hold its lock (Lock); the lock is recursive and owner-checked: Unlock
// and Quit by a thread that does not hold it are refused with a warning. A looper's thread waits
// only for its queue and its own lock.
//
// | state       | reached by                                                             |
// | constructed | the constructor; posted messages wait in the queue                     |
// | running     | Run                                                                    |
// | quitting    | Quit: on the looper's thread the loop ends after the current message;  |
// |             | from another thread (holding the lock) the caller waits for the end    |
// | deleted     | the looper's thread deletes it once its loop ended; Quit on a looper    |
// |             | that never ran deletes it at once. Lock then fails; posts are refused  |

#include <memory>

#include "platform/kit/Handler.h"

namespace yolkit {

class BMessage;

namespace detail {
struct LooperCore;
}

constexpr int32_t B_LOW_PRIORITY = 5;
constexpr int32_t B_NORMAL_PRIORITY = 10;
constexpr int32_t B_DISPLAY_PRIORITY = 15;
constexpr int32_t B_URGENT_DISPLAY_PRIORITY = 20;

class BLooper : public BHandler {
public:
	explicit BLooper(const char *name = NULL, int32_t priority = B_NORMAL_PRIORITY);
	// Messages still queued are deleted (waiting senders get no reply).
	virtual ~BLooper();

	// Starts the thread; its id, or an error (a second Run gives B_BAD_VALUE).
	virtual thread_id Run();
	// Called with the lock held; see the state table.
	virtual void Quit();
	virtual bool QuitRequested();
	// The base form: B_QUIT_REQUESTED for the looper itself asks QuitRequested and quits on
	// agreement; everything else goes to the handler's MessageReceived.
	virtual void DispatchMessage(BMessage *message, BHandler *handler);

	// The message is copied. A NULL handler means the preferred handler.
	status_t PostMessage(uint32_t command);
	status_t PostMessage(BMessage *message);
	status_t PostMessage(uint32_t command, BHandler *handler, BHandler *replyTo = NULL);
	status_t PostMessage(BMessage *message, BHandler *handler, BHandler *replyTo = NULL);

	bool Lock();
	// B_OK, B_TIMED_OUT, or B_BAD_VALUE once the looper is gone.
	status_t LockWithTimeout(bigtime_t timeout);
	void Unlock();
	// Whether the calling thread holds the lock.
	bool IsLocked() const;
	thread_id LockingThread() const;
	int32_t CountLocks() const;

	// The serving thread, or -1 before Run.
	thread_id Thread() const;
	team_id Team() const;

	// The message being dispatched (NULL outside dispatch); detaching keeps it from deletion.
	BMessage *CurrentMessage() const { return fCurrent; }
	BMessage *DetachCurrentMessage();

	// Handlers: the caller holds the lock.
	void AddHandler(BHandler *handler);
	bool RemoveHandler(BHandler *handler);
	int32_t CountHandlers() const;
	BHandler *HandlerAt(int32_t index) const;
	BHandler *PreferredHandler() const { return fPreferred; }
	void SetPreferredHandler(BHandler *handler) { fPreferred = handler; }

protected:
	// The constructor of a subclass failed: the looper refuses posts and Run, and Quit deletes it.
	void _InitFailed();
	bool _InitOK() const;
	// Serves the queue in the calling thread until Quit; returns holding the lock.
	void _Loop();
	// Releases the lock the loop returned with.
	void _LeaveLoop();
	// Closes the queue, deletes what is left in it, and deletes the looper (on its own thread).
	void _EndOfLife();
	// Marks the calling thread as the serving one (the application's Run).
	void _SetServingThread(thread_id thread);
	std::shared_ptr<detail::LooperCore> _Core() const { return fCore; }

private:
	friend class BMessenger;
	friend struct detail::LooperCore;

	static int32_t _Task(void *data);
	void _DispatchOne(BMessage *message);
	status_t _Post(BMessage *message, BHandler *handler, BHandler *replyTo);

	std::shared_ptr<detail::LooperCore> fCore;
	BMessage *fCurrent = nullptr;
	BHandler *fPreferred = nullptr;
	int32_t fPriority;
};

}  // namespace yolkit
