#pragma once
// BMessenger: the address of a handler in a looper, valid while that looper lives. Any thread
// may use one; a messenger is a value (copying shares the looper's core).
//
// Sending: posts return at once; the form with a reply message waits until the target answers
// (SendReply), deletes the message unanswered (B_NO_REPLY; the reply becomes an empty
// B_NO_REPLY_MESSAGE that is not IsReply) or the reply time-out passes (B_TIMED_OUT). The reply
// is assigned into the reply message, which may be the sent message itself. A synchronous send
// to the looper whose thread is calling, or whose lock the caller holds, could never be answered
// and is refused with B_NOT_ALLOWED.
//
// be_app_messenger addresses whichever application exists when it is used.

#include <memory>

#include "platform/kit/AppDefs.h"

namespace yolkit {

class BHandler;
class BLooper;
class BMessage;

namespace detail {
struct LooperCore;
}

class BMessenger {
public:
	BMessenger();
	// A handler in a looper, or (handler NULL) a looper's preferred handler. *result: B_OK,
	// B_BAD_VALUE (neither given), B_BAD_HANDLER (the handler is in no looper), or
	// B_MISMATCHED_VALUES (the handler is in another looper).
	BMessenger(const BHandler *handler, const BLooper *looper = NULL, status_t *result = NULL);
	BMessenger(const BMessenger &other);
	BMessenger &operator=(const BMessenger &other);
	~BMessenger();

	bool IsValid() const;
	bool IsTargetLocal() const { return true; }
	// The handler (NULL for the preferred handler) and its looper, while the looper lives.
	BHandler *Target(BLooper **looper) const;
	bool LockTarget() const;
	status_t LockTargetWithTimeout(bigtime_t timeout) const;

	// Posts. A reply to them goes to replyTo when given.
	status_t SendMessage(uint32_t command, BHandler *replyTo = NULL) const;
	status_t SendMessage(BMessage *message, BHandler *replyTo = NULL,
		bigtime_t timeout = B_INFINITE_TIMEOUT) const;
	// Synchronous send: returns once the reply is in *reply (see above).
	status_t SendMessage(BMessage *message, BMessage *reply,
		bigtime_t deliveryTimeout = B_INFINITE_TIMEOUT,
		bigtime_t replyTimeout = B_INFINITE_TIMEOUT) const;

	bool operator==(const BMessenger &other) const;
	bool operator!=(const BMessenger &other) const { return !(*this == other); }

	// The messenger that follows the application (be_app_messenger).
	struct ApplicationTag {};
	explicit constexpr BMessenger(ApplicationTag) : fToken(-1), fApplication(true) {}

private:
	std::shared_ptr<detail::LooperCore> _Core() const;

	std::shared_ptr<detail::LooperCore> fCore;
	int32_t fToken = -1;
	bool fApplication = false;
};

extern const BMessenger be_app_messenger;

}  // namespace yolkit
