#pragma once
// YMessageQueue: the messages waiting for a looper, oldest first, owned by the queue, and the
// queue's own recursive lock. The looper's enqueue path appends under that lock from any thread;
// the looper's thread takes messages out one at a time under it.
//
// Callers hold the queue's lock (Lock) around every other operation. Lock and LockWithTimeout
// release the caller's levels of the handler-operator locker while they wait and take them all
// back before they return. Unlock by a thread that does not hold the lock warns and does nothing.
//
// The queue's state is shared with whoever is posting at the moment: deleting the queue closes
// it (posters that were waiting for its lock then fail) and deletes the messages still in it.

#include <yolxx/support/SupportDefs.h>

class YMessage;
struct yol_queue_core;

class YOLXX_EXPORT YMessageQueue {
public:
	YMessageQueue();
	virtual ~YMessageQueue();

	// Appends; false for NULL, or when appending fails, and the message is then deleted.
	bool AddMessage(YMessage *message);
	// Takes the message out and deletes it; false when it is not queued.
	bool RemoveMessage(YMessage *message);
	// Takes out the oldest message (NULL when empty); the caller owns it.
	YMessage *NextMessage();

	// The message stays queued.
	YMessage *FindMessage(int32 index) const;
	// The first message with that what at or after index from (among at most count messages).
	YMessage *FindMessage(uint32 what, int32 from) const;
	YMessage *FindMessage(uint32 what, int32 from, int32 count) const;
	int32 IndexOfMessage(YMessage *message) const;
	int32 CountMessages() const;
	bool IsEmpty() const;

	bool Lock();
	// 0, or the status of the wait (Y_TIMED_OUT, Y_WOULD_BLOCK, -1).
	y_status_t LockWithTimeout(y_bigtime_t timeout);
	void Unlock();

private:
	friend class YLooper;
	friend class YMessageQueueInspector;	// tests

	YMessageQueue(const YMessageQueue &) = delete;
	YMessageQueue &operator=(const YMessageQueue &) = delete;

	yol_queue_core *fCore;
};
