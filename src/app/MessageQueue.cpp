// YMessageQueue over its shared state.

#include <yolxx/app/MessageQueue.h>

#include <yolxx/app/Message.h>
#include <yolxx/kernel/Time.h>
#include <yolxx/support/Log.h>

#include "app/QueueCore.h"

// Wraps a shared core that holds the messages, their count, the lock and a closed flag. The list
// methods make no lock call of their own, so callers bracket them with Lock and Unlock.
YMessageQueue::YMessageQueue()
	:
	fCore(yol_queue_core_create())
{
	if (fCore == NULL)
		YOL_ERROR("[APP]: %s --- Unable to create locker for looper.", "YMessageQueue");
}

YMessageQueue::~YMessageQueue()
{
	// The core is closed with its lock held, and unlocked before the release because the unlock
	// still uses it.
	yol_queue_core_lock(fCore, Y_INFINITE_TIMEOUT);
	yol_queue_core_close(fCore);
	yol_queue_core_unlock(fCore);
	yol_queue_core_release(fCore);
}

bool
YMessageQueue::AddMessage(YMessage *message)
{
	if (message == NULL)
		return false;
	// A refused message is deleted here, so after a false result the caller must not use or delete
	// a non-NULL message.
	if (fCore->closed || !yol_queue_core_push(fCore, message)) {
		delete message;
		return false;
	}
	return true;
}

bool
YMessageQueue::RemoveMessage(YMessage *message)
{
	if (message == NULL)
		return false;
	// A message that is not in this queue is left alone and stays with the caller.
	int32 index = yol_queue_core_index_of(fCore, message);
	if (index < 0)
		return false;
	yol_queue_core_remove_at(fCore, index);
	delete message;
	return true;
}

YMessage *
YMessageQueue::NextMessage()
{
	return yol_queue_core_pop(fCore);
}

YMessage *
YMessageQueue::FindMessage(int32 index) const
{
	return yol_queue_core_at(fCore, index);
}

YMessage *
YMessageQueue::FindMessage(uint32 what, int32 from) const
{
	return FindMessage(what, from, fCore->count);
}

YMessage *
YMessageQueue::FindMessage(uint32 what, int32 from, int32 count) const
{
	if (from < 0 || count <= 0)
		return NULL;
	int32 end = fCore->count;
	// Comparing with end - from avoids overflow in from + count. With 5 messages, from 2 and a
	// huge count, the limit of 3 keeps end at 5.
	if (count < end - from)
		end = from + count;
	for (int32 i = from; i < end; i++) {
		YMessage *message = yol_queue_core_at(fCore, i);
		if (message->what == what)
			return message;
	}
	return NULL;
}

int32
YMessageQueue::IndexOfMessage(YMessage *message) const
{
	return message == NULL ? -1 : yol_queue_core_index_of(fCore, message);
}

int32
YMessageQueue::CountMessages() const
{
	return fCore->count;
}

bool
YMessageQueue::IsEmpty() const
{
	return fCore->count == 0;
}

bool
YMessageQueue::Lock()
{
	return yol_queue_core_lock(fCore, Y_INFINITE_TIMEOUT) == Y_OK;
}

y_status_t
YMessageQueue::LockWithTimeout(y_bigtime_t timeout)
{
	return yol_queue_core_lock(fCore, timeout);
}

void
YMessageQueue::Unlock()
{
	// Unlocking from a thread that does not hold the lock only logs a warning.
	if (!yol_queue_core_is_locked(fCore)) {
		YOL_WARNING("[APP]: %s -- MessageQueue wasn't locked by current thread.", "Unlock");
		return;
	}
	yol_queue_core_unlock(fCore);
}
