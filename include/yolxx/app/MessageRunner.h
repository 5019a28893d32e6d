#pragma once
// YMessageRunner: sends a copy of a message to a target at a fixed interval, a given number of
// times or without end. Runners have no threads: every runner of the process stands in one list
// (YApplication::sRunnerList), and the application thread sends the due ones each time it looks
// at its queues. While runners are pending it waits for its next message at most until the next
// one is due, but never less than 50000 microseconds between rounds unless a message wakes it:
// a runner with a shorter interval sends about every 50000 microseconds, not at its interval.
// So runners send only while an application runs, and no finer than that floor.
//
// Any thread may make, change and delete runners; all of it runs under the handler-operator
// locker. A new or changed runner that can run is due at once. A positive count runs down by
// successful sends only; 0 stops the runner (it stays registered); a negative count never ends.

#include <yolxx/support/SupportDefs.h>

class YMessage;
class YMessenger;

class YOLXX_EXPORT YMessageRunner {
public:
	// The message is copied. An invalid target registers a runner that does not send until
	// SetTarget gives it one.
	YMessageRunner(const YMessenger &target, const YMessage *message, int64 interval,
		int32 count);
	// The reply-to is kept and reported, not used when sending.
	YMessageRunner(const YMessenger &target, const YMessage *message, int64 interval,
		int32 count, const YMessenger &reply_to);
	virtual ~YMessageRunner();

	// Registered in the runner list.
	bool IsValid() const;

	// Each 0, or -1 when the runner is not registered or a copy fails; each forgets the last
	// send, so a runner that can run sends at the next look.
	y_status_t SetTarget(const YMessenger &target);
	y_status_t SetReplyTo(const YMessenger &reply_to);
	y_status_t SetMessage(const YMessage *message);
	y_status_t SetInterval(int64 interval);
	y_status_t SetCount(int32 count);

	// 0, or -1 when not registered or when every pointer is NULL.
	y_status_t GetInfo(int64 *interval, int32 *count) const;
	y_status_t GetInfo(YMessenger *target, YMessage *message, int64 *interval, int32 *count,
		YMessenger *reply_to) const;

private:
	friend class YApplication;

	YMessageRunner(const YMessageRunner &) = delete;
	YMessageRunner &operator=(const YMessageRunner &) = delete;

	void InitData(const YMessenger &target, const YMessage *message, int64 interval,
		int32 count, const YMessenger *reply_to);
	// Under the handler-operator locker.
	bool CanRun() const;
	void WakeIfRunnable();

	int32 fToken;
	YMessenger *fTarget;
	YMessenger *fReplyTo;
	YMessage *fMessage;
	int64 fInterval;
	int64 fLastSend;
	int32 fCount;
};
