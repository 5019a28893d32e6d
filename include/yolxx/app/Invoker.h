#pragma once
// YInvoker: the mix-in that lets an object send a stored message to a target (controls, menu
// items and list views have it as their second base and call Invoke when the user acts). It
// keeps the message, the target messenger, the handler that gets replies (yol_app unless
// changed), a send time-out and an invoke kind with a stack for nested notification sends. It
// adds no fields to the message; its subclasses do.
//
// Used by the thread that owns the object it is part of (for a control, its window's thread).

#include <yolxx/app/AppDefs.h>
#include <yolxx/app/Messenger.h>
#include <yolxx/support/List.h>
#include <yolxx/support/SupportDefs.h>

class YHandler;
class YLooper;
class YMessage;

class YOLXX_EXPORT YInvoker {
public:
	YInvoker();
	// Takes the message; the target is YMessenger(handler, looper).
	YInvoker(YMessage *message, const YHandler *handler, const YLooper *looper = NULL);
	// Takes the message; the target is a copy.
	YInvoker(YMessage *message, YMessenger target);
	virtual ~YInvoker();

	// Deletes the old message and takes the new one; 0.
	virtual y_status_t SetMessage(YMessage *message);
	YMessage *Message() const;
	// The message's what, 0 without message.
	uint32 Command() const;

	// Y_BAD_HANDLER (target unchanged) when no messenger can be made for what was given; two
	// NULLs empty the target.
	virtual y_status_t SetTarget(const YHandler *handler, const YLooper *looper = NULL);
	virtual y_status_t SetTarget(YMessenger messenger);
	YHandler *Target(YLooper **looper = NULL) const;
	bool IsTargetLocal() const;
	YMessenger Messenger() const;

	// NULL: replies go nowhere.
	virtual y_status_t SetHandlerForReply(const YHandler *handler);
	YHandler *HandlerForReply() const;

	// Bounds the wait for the target queue's lock.
	y_status_t SetTimeout(y_bigtime_t timeout);
	y_bigtime_t Timeout() const;

	// Sends message, else the invoker's own: Y_BAD_VALUE without either, else the send's
	// status (-1 for an empty target).
	virtual y_status_t Invoke(const YMessage *message = NULL);
	// Invoke inside BeginInvokeNotify(kind) and EndInvokeNotify; Y_BAD_VALUE for NULL.
	y_status_t InvokeNotify(const YMessage *message, uint32 kind = Y_CONTROL_INVOKED);

	// The kind of the current Invoke, and through notify whether it is a notification.
	uint32 InvokeKind(bool *notify = NULL);
	void BeginInvokeNotify(uint32 kind = Y_CONTROL_INVOKED);
	void EndInvokeNotify();

private:
	YInvoker(const YInvoker &) = delete;
	YInvoker &operator=(const YInvoker &) = delete;

	void InitData();

	YMessage *fMessage;
	YMessenger fTarget;
	uint64 fReplyToken;
	y_bigtime_t fTimeout;
	uint32 fKind;
	bool fNotify;
	YList fKindStack;
};
