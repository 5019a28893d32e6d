#pragma once
// YLooper: a handler that owns a message queue, a wake-up semaphore, a recursive lock and, once
// Run is called, a thread that takes the messages from the queue one by one and dispatches them
// to their handlers. Every window is a looper, and so is the application (which runs its loop in
// the thread that calls its Run). A looper that has not been run can instead be served by the
// thread of another looper, its proxy; it then shares the proxy's lock and semaphore.
//
// Threads: the looper's thread (or its final proxy's) holds the looper's lock while it drains
// the queue and the queues of the loopers it proxies, and releases it only to sleep. Any thread
// may post (posting takes only the queue's lock). Other threads that touch the looper or its
// handlers hold its lock (Lock). Unlock, Quit and ProxyBy by a thread that does not hold the
// lock are refused with a warning; calling Quit or ProxyBy on a looper nobody locked ends the
// process.
//
// For each message the thread checks the target (the token's creation stamp and that the
// handler belongs to this looper; a message whose target is gone is deleted undelivered, one
// without target goes to the preferred handler), runs the common filters and then the target's
// own filters (not for Y_QUIT_REQUESTED and _QUIT_), and calls DispatchMessage.
//
// | state       | reached by                                                               |
// | constructed | the constructor; posted messages wait in the queue                       |
// | running     | Run (refused for a proxied looper; a running looper cannot be proxied)   |
// | quitting    | its thread finds _QUIT_ at the head of the queue: Quit, then deletion    |
// Quit on a looper without thread deletes it at once, unless the looper is being dispatched
// right now (a proxied looper quit by one of its handlers): then _QUIT_ is posted and the loop
// serving it deletes it once that dispatch is over.

#include <yolxx/app/Handler.h>
#include <yolxx/kernel/Thread.h>
#include <yolxx/kernel/Time.h>
#include <yolxx/support/List.h>
#include <yolxx/support/SupportDefs.h>

#include <atomic>

class YMessage;
class YMessageFilter;
class YMessageQueue;
struct yol_locker;
struct yol_queue_core;
struct yol_sem;
struct yol_thread;

class YOLXX_EXPORT YLooper : public YHandler {
public:
	YLooper(const char *name = NULL, int32 priority = Y_NORMAL_PRIORITY);
	// No name, Y_NORMAL_PRIORITY; nothing is read.
	explicit YLooper(YMessage *archive);
	// Handlers still in it are taken out (not deleted), with a warning; proxy links are undone
	// (a proxied looper hands its clients to its own proxy, otherwise they get their own lock
	// and semaphore back); the queue is closed with the messages still in it.
	virtual ~YLooper();

	static YArchivable *Instantiate(YMessage *archive);
	virtual y_status_t Archive(YMessage *archive, bool deep = true) const;

	// --- handlers (the looper is the first; callers hold the lock)
	void AddHandler(YHandler *handler);
	bool RemoveHandler(YHandler *handler);
	int32 CountHandlers() const;
	YHandler *HandlerAt(int32 index) const;
	// -1 for a handler of another looper.
	int32 IndexOf(YHandler *handler) const;
	// NULL or a handler of this looper; anything else is ignored.
	void SetPreferredHandler(YHandler *handler);
	YHandler *PreferredHandler() const;

	// --- locking
	bool Lock();
	y_status_t LockWithTimeout(y_bigtime_t timeout);
	void Unlock();
	// The calling thread holds the lock.
	bool IsLockedByCurrentThread() const;
	// The levels taken with Lock and not yet released.
	int64 CountLocks() const;

	// --- posting: 0, Y_BAD_VALUE for NULL, -1 when the message could not be queued
	// A copy goes to handler (NULL: the preferred handler at dispatch); replies go to reply_to.
	y_status_t PostMessage(const YMessage *message, YHandler *handler,
		YHandler *reply_to = NULL);
	y_status_t PostMessage(uint32 what, YHandler *handler, YHandler *reply_to = NULL);
	// To the looper itself.
	y_status_t PostMessage(const YMessage *message);
	y_status_t PostMessage(uint32 what);
	// The one enqueue path: 0 or -1. The time-out bounds the wait for the queue's lock.
	y_status_t _PostMessage(const YMessage *message, uint64 handler_token, uint64 reply_token,
		y_bigtime_t timeout);

	// --- running
	// Starts the thread: its handle, or NULL (a proxied looper warns).
	virtual yol_thread *Run();
	// Locked by the caller. With a thread: posts _QUIT_, releases every level of the lock and
	// waits until the thread has deleted the looper. Without: deletes the looper.
	virtual void Quit();
	virtual bool QuitRequested();
	bool IsRunning() const;
	// The id of the thread that serves the looper (its final proxy's), 0 when none.
	int64 Thread() const;
	static YLooper *LooperForThread(int64 thread_id);
	YMessageQueue *MessageQueue() const;

	// --- dispatch
	virtual void DispatchMessage(YMessage *message, YHandler *handler);
	virtual void MessageReceived(YMessage *message);
	// The message being dispatched, for the serving thread only.
	YMessage *CurrentMessage() const;
	// The caller takes the message being dispatched; it is then not deleted after dispatch.
	YMessage *DetachCurrentMessage();
	YHandler *_MessageTarget(const YMessage *message, bool *preferred) const;
	void _FilterAndDispatchMessage(YMessage *message, YHandler *target);

	// --- common filters: run before every handler's own filters; owned by the looper
	virtual bool AddCommonFilter(YMessageFilter *filter);
	virtual bool RemoveCommonFilter(YMessageFilter *filter);
	// As YHandler::SetFilterList: the list may be CommonFilterList() itself.
	virtual bool SetCommonFilterList(const YList *list);
	const YList *CommonFilterList() const;

	// --- proxies and nested loops
	// The final proxy (the looper itself when not proxied).
	YLooper *Proxy() const;
	YLooper *_Proxy() const;
	// Serve this looper by proxy's thread (NULL: by its own again). The calling thread holds
	// both loopers' locks; a running looper cannot be proxied.
	bool ProxyBy(YLooper *proxy);
	bool _ProxyBy(YLooper *proxy);
	YLooper *_GetNextClient(YLooper *cur) const;
	// For the serving thread: dispatches everything it serves until a message for this looper
	// arrives (returned, for DispatchLooperMessage) or the time-out ends (NULL). NULL too when
	// _QUIT_ heads this looper's queue (it stays queued).
	YMessage *NextLooperMessage(y_bigtime_t timeout = Y_INFINITE_TIMEOUT);
	void DispatchLooperMessage(YMessage *message);

private:
	friend class YApplication;
	friend class YHandler;
	friend class YMessenger;
	friend class YLooperInspector;	// tests
	friend y_status_t yol_lock_looper_of_handler(uint64 token, y_bigtime_t timeout);
	friend bool yol_is_current_at_looper_thread(uint64 token);

	YLooper(const YLooper &) = delete;
	YLooper &operator=(const YLooper &) = delete;

	void InitData(int32 priority);
	yol_queue_core *Core() const;
	uint64 OwnToken() const;
	// The calling thread holds this looper's locker (under the handler-operator locker).
	bool HeldByCaller() const;
	// Lock and unlock for a thread that knows it holds the locker already (the serving loop):
	// one more level, no wait.
	void LockHeld();
	void UnlockHeld();
	void Unproxy();
	void QueueQuit();
	YHandler *ResolveTarget(const YMessage *message, bool *preferred) const;
	// For a message a serving loop took out of this looper's queue: false (the message deleted)
	// when its target is gone.
	bool TakeTarget(YMessage *message, YHandler **target);
	// Filters and dispatches with one more level of the lock; whether server still serves this
	// looper afterwards.
	bool DispatchServed(YMessage *message, YHandler *target, YLooper *server);
	// Appends the message (already a private copy, owned from now on) for handler_token.
	static y_status_t Enqueue(yol_queue_core *core, YMessage *copy, const YMessage *source,
		uint64 handler_token, uint64 reply_token, y_bigtime_t timeout);

	static int32 _task_(void *looper);
	static int32 _taskLooper_(YLooper *looper, yol_sem *sem);
	static void _taskError_(void *cell);

	bool fQuitting;
	YLooper *fProxy;
	YList fClients;
	int32 fThreadPriority;
	YList fHandlers;
	YHandler *fPreferredHandler;
	yol_locker *fLocker;
	std::atomic<int64> fLockCount;
	yol_thread *fThread;
	int64 fThreadId;
	YMessageQueue *fQueue;
	YMessage *fCurrentMessage;
	YList fCommonFilters;
	// Frames of the serving thread that use this looper right now (a dispatch to it, a nested
	// loop for it): Quit then defers the deletion to the loop.
	int32 fBusy;

	static YList sLooperList;
};
