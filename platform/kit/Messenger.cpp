// BMessenger: posts and synchronous sends through a looper's shared core.

#include "platform/kit/Messenger.h"

#include <chrono>

#include "platform/kernel/Kernel.h"
#include "platform/kit/AppState.h"
#include "platform/kit/Handler.h"
#include "platform/kit/Looper.h"
#include "platform/kit/LooperCore.h"
#include "platform/kit/Message.h"

namespace yolkit {

const BMessenger be_app_messenger{BMessenger::ApplicationTag()};

BMessenger::BMessenger() = default;

BMessenger::BMessenger(const BHandler *handler, const BLooper *looper, status_t *result)
{
	status_t status = B_OK;
	if (handler == NULL && looper == NULL) {
		status = B_BAD_VALUE;
	} else if (handler != NULL) {
		BLooper *owner = handler->Looper();
		if (owner == NULL)
			status = B_BAD_HANDLER;
		else if (looper != NULL && looper != owner)
			status = B_MISMATCHED_VALUES;
		else {
			fCore = owner->fCore;
			fToken = handler->Token();
		}
	} else {
		fCore = looper->fCore;
		fToken = -1;
	}
	if (result != NULL)
		*result = status;
}

BMessenger::BMessenger(const BMessenger &other) = default;
BMessenger &BMessenger::operator=(const BMessenger &other) = default;
BMessenger::~BMessenger() = default;

std::shared_ptr<detail::LooperCore> BMessenger::_Core() const
{
	return fApplication ? detail::application_core() : fCore;
}

bool BMessenger::IsValid() const
{
	std::shared_ptr<detail::LooperCore> core = _Core();
	if (!core)
		return false;
	std::lock_guard<std::mutex> guard(core->m);
	return !core->closed;
}

BHandler *BMessenger::Target(BLooper **looper) const
{
	std::shared_ptr<detail::LooperCore> core = _Core();
	BHandler *handler = NULL;
	BLooper *owner = NULL;
	if (core) {
		std::lock_guard<std::mutex> guard(core->m);
		if (!core->closed) {
			owner = core->looper;
			if (fToken >= 0)
				handler = core->FindHandlerLocked(fToken);
		}
	}
	if (looper != NULL)
		*looper = owner;
	return handler;
}

bool BMessenger::LockTarget() const
{
	return LockTargetWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

status_t BMessenger::LockTargetWithTimeout(bigtime_t timeout) const
{
	std::shared_ptr<detail::LooperCore> core = _Core();
	if (!core)
		return B_BAD_VALUE;
	return core->Lock(timeout);
}

status_t BMessenger::SendMessage(uint32_t command, BHandler *replyTo) const
{
	BMessage message(command);
	return SendMessage(&message, replyTo);
}

status_t BMessenger::SendMessage(BMessage *message, BHandler *replyTo, bigtime_t timeout) const
{
	(void)timeout;	// queues are unbounded: delivery never waits
	if (message == NULL)
		return B_BAD_VALUE;
	std::shared_ptr<detail::LooperCore> core = _Core();
	if (!core)
		return B_BAD_PORT_ID;
	BMessage *copy = new BMessage(*message);
	copy->fTargetToken = fToken;
	copy->_StampSource();
	if (replyTo != NULL && replyTo->Looper() != NULL) {
		copy->fReplyCore = replyTo->Looper()->_Core();
		copy->fReplyToken = replyTo->Token();
	}
	return core->Post(copy);
}

status_t BMessenger::SendMessage(BMessage *message, BMessage *reply, bigtime_t deliveryTimeout,
	bigtime_t replyTimeout) const
{
	(void)deliveryTimeout;
	if (message == NULL || reply == NULL)
		return B_BAD_VALUE;
	std::shared_ptr<detail::LooperCore> core = _Core();
	if (!core)
		return B_BAD_PORT_ID;
	thread_id self = detail::current_thread();
	{
		std::lock_guard<std::mutex> guard(core->m);
		if (core->closed)
			return B_BAD_PORT_ID;
		if ((core->running && core->thread == self) || core->owner == self)
			return B_NOT_ALLOWED;
	}
	std::shared_ptr<detail::ReplySlot> slot = std::make_shared<detail::ReplySlot>();
	BMessage *copy = new BMessage(*message);
	copy->fTargetToken = fToken;
	copy->_StampSource();
	copy->fReplySlot = slot;
	status_t status = core->Post(copy);
	if (status != B_OK)
		return status;

	std::unique_lock<std::mutex> g(slot->m);
	if (replyTimeout == B_INFINITE_TIMEOUT) {
		slot->answered.wait(g, [&] { return slot->done; });
	} else {
		bigtime_t deadline = platform::kernel::real_time_clock_usecs()
			+ (replyTimeout < 0 ? 0 : replyTimeout);
		while (!slot->done) {
			bigtime_t left = deadline - platform::kernel::real_time_clock_usecs();
			if (left <= 0)
				break;
			slot->answered.wait_for(g, std::chrono::microseconds(left));
		}
		if (!slot->done) {
			slot->abandoned = true;
			return B_TIMED_OUT;
		}
	}
	std::unique_ptr<BMessage> answer = std::move(slot->reply);
	g.unlock();
	if (!answer) {
		*reply = BMessage(B_NO_REPLY_MESSAGE);
		return B_NO_REPLY;
	}
	*reply = *answer;
	return B_OK;
}

bool BMessenger::operator==(const BMessenger &other) const
{
	return _Core() == other._Core() && fToken == other.fToken;
}

}  // namespace yolkit
