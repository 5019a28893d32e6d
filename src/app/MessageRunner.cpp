// YMessageRunner and the application's scan of the runner list.

#include <yolxx/app/MessageRunner.h>

#include <new>

#include <yolxx/app/AppDefs.h>
#include <yolxx/app/Application.h>
#include <yolxx/app/Message.h>
#include <yolxx/app/Messenger.h>
#include <yolxx/kernel/Time.h>
#include <yolxx/support/Log.h>

#include "app/HandlerRegistry.h"

namespace {

// Each send waits at most this long for the target queue's lock.
constexpr y_bigtime_t kSendTimeout = 50000;

// A valid messenger is copied into *slot (false, slot unchanged, when the copy is not
// valid); an invalid one empties the slot.
bool
ReplaceMessenger(YMessenger **slot, const YMessenger &messenger)
{
	// Stays NULL for an invalid messenger, so the slot is emptied and the call still succeeds.
	YMessenger *copy = NULL;
	if (messenger.IsValid()) {
		copy = new (std::nothrow) YMessenger(messenger);
		if (copy == NULL || !copy->IsValid()) {
			delete copy;
			return false;
		}
	}
	// The old messenger goes only after the new copy has proved valid, so a failure leaves the
	// slot as it was.
	delete *slot;
	*slot = copy;
	return true;
}

}	// namespace

YMessageRunner::YMessageRunner(const YMessenger &target, const YMessage *message,
	int64 interval, int32 count)
{
	InitData(target, message, interval, count, NULL);
}

YMessageRunner::YMessageRunner(const YMessenger &target, const YMessage *message,
	int64 interval, int32 count, const YMessenger &reply_to)
{
	InitData(target, message, interval, count, &reply_to);
}

void
YMessageRunner::InitData(const YMessenger &target, const YMessage *message, int64 interval,
	int32 count, const YMessenger *reply_to)
{
	// A token of -1 marks a runner that is not in the list. All fields are set before any early
	// return, because the destructor deletes the copies whatever happened here.
	fToken = -1;
	fTarget = NULL;
	fReplyTo = NULL;
	fMessage = NULL;
	fLastSend = -1;
	fInterval = interval;
	fCount = count;

	// Only a failed copy clears ok and leaves the runner unlisted. An invalid target or a NULL
	// message is accepted: the runner is listed but idle until SetTarget or SetMessage supplies
	// one.
	bool ok = true;
	if (message != NULL) {
		fMessage = new (std::nothrow) YMessage(*message);
		ok = fMessage != NULL;
	}
	if (ok && target.IsValid()) {
		fTarget = new (std::nothrow) YMessenger(target);
		ok = fTarget != NULL && fTarget->IsValid();
	}
	if (ok && reply_to != NULL && reply_to->IsValid()) {
		fReplyTo = new (std::nothrow) YMessenger(*reply_to);
		ok = fReplyTo != NULL && fReplyTo->IsValid();
	}
	if (!ok)
		return;

	yol_operator_lock lock;
	YList &list = YApplication::sRunnerList;
	// The token is the runner's index in the list, and holes are reused first. With A, NULL, C the
	// new runner gets token 1; with no hole in a list of three it is appended as token 3.
	int32 slot = list.IndexOf(NULL);
	if (slot >= 0) {
		list.ReplaceItem(slot, this);
		fToken = slot;
	} else if (list.AddItem(this))
		fToken = list.CountItems() - 1;
	WakeIfRunnable();
}

YMessageRunner::~YMessageRunner()
{
	{
		yol_operator_lock lock;
		if (fToken >= 0) {
			YList &list = YApplication::sRunnerList;
			if (list.ItemAt(fToken) != this) {
				YOL_ERROR("[APP]: %s --- Unable to remove runner, it must something error.",
					"YMessageRunner");
			}
			// Only the last entry may be removed outright. Removing one from the middle would
			// shift later runners away from their tokens, so it becomes a NULL hole.
			if (fToken == list.CountItems() - 1)
				list.RemoveItem(fToken);
			else
				list.ReplaceItem(fToken, NULL);
			fToken = -1;
		}
	}
	delete fTarget;
	delete fReplyTo;
	delete fMessage;
}

bool
YMessageRunner::CanRun() const
{
	// A negative count passes, and the dispatcher lowers only positive counts, so such a runner
	// repeats without limit.
	return fToken >= 0 && fCount != 0 && fInterval > 0 && fTarget != NULL
		&& fTarget->IsValid() && fMessage != NULL && yol_app != NULL;
}

void
YMessageRunner::WakeIfRunnable()
{
	if (!CanRun())
		return;
	// The caller holds the operator lock. The -1 makes the next scan run, since 0 would end it at
	// once, and tells a scan now in the middle of a send to start again.
	YApplication::sRunnerMinimumInterval = -1;
	yol_app->PostMessage(Y_MESSAGE_PENDING);
}

bool
YMessageRunner::IsValid() const
{
	yol_operator_lock lock;
	return fToken >= 0;
}

y_status_t
YMessageRunner::SetTarget(const YMessenger &target)
{
	yol_operator_lock lock;
	if (fToken < 0)
		return Y_ERROR;
	// With -1 as the last send time the runner is due at the next scan, without waiting for its
	// interval.
	fLastSend = -1;
	if (!ReplaceMessenger(&fTarget, target))
		return Y_ERROR;
	WakeIfRunnable();
	return Y_OK;
}

y_status_t
YMessageRunner::SetReplyTo(const YMessenger &reply_to)
{
	yol_operator_lock lock;
	if (fToken < 0)
		return Y_ERROR;
	fLastSend = -1;
	// No wake is needed, as the reply target plays no part in CanRun.
	return ReplaceMessenger(&fReplyTo, reply_to) ? Y_OK : Y_ERROR;
}

y_status_t
YMessageRunner::SetMessage(const YMessage *message)
{
	yol_operator_lock lock;
	if (fToken < 0)
		return Y_ERROR;
	fLastSend = -1;
	YMessage *copy = NULL;
	if (message != NULL) {
		// The copy is made before the old message is deleted, so running out of memory keeps the
		// old one. A NULL message clears it and idles the runner.
		copy = new (std::nothrow) YMessage(*message);
		if (copy == NULL)
			return Y_ERROR;
	}
	delete fMessage;
	fMessage = copy;
	WakeIfRunnable();
	return Y_OK;
}

y_status_t
YMessageRunner::SetInterval(int64 interval)
{
	yol_operator_lock lock;
	if (fToken < 0)
		return Y_ERROR;
	fLastSend = -1;
	fInterval = interval;
	WakeIfRunnable();
	return Y_OK;
}

y_status_t
YMessageRunner::SetCount(int32 count)
{
	yol_operator_lock lock;
	if (fToken < 0)
		return Y_ERROR;
	fLastSend = -1;
	fCount = count;
	WakeIfRunnable();
	return Y_OK;
}

y_status_t
YMessageRunner::GetInfo(int64 *interval, int32 *count) const
{
	return GetInfo(NULL, NULL, interval, count, NULL);
}

y_status_t
YMessageRunner::GetInfo(YMessenger *target, YMessage *message, int64 *interval, int32 *count,
	YMessenger *reply_to) const
{
	yol_operator_lock lock;
	if (fToken < 0)
		return Y_ERROR;
	if (target == NULL && message == NULL && interval == NULL && count == NULL
		&& reply_to == NULL)
		return Y_ERROR;
	if (target != NULL)
		*target = fTarget != NULL ? *fTarget : YMessenger();
	if (reply_to != NULL)
		*reply_to = fReplyTo != NULL ? *fReplyTo : YMessenger();
	if (message != NULL) {
		// Emptied first, so a runner without a message reports an empty one with what 0.
		message->MakeEmpty();
		message->what = 0;
		if (fMessage != NULL)
			*message = *fMessage;
	}
	if (interval != NULL)
		*interval = fInterval;
	if (count != NULL)
		*count = fCount;
	return Y_OK;
}

void
YApplication::yol_dispatch_message_runners()
{
	yol_operator_lock lock;
	int64 &pending = sRunnerMinimumInterval;
	// Zero means that no runner is waiting, so there is nothing to scan for.
	if (pending == 0)
		return;
	// From here the shared variable collects the shortest wait found by the scan. It turns
	// negative if WakeIfRunnable runs during a send.
	pending = 0;
	int64 now = yol_real_time_clock_usecs();
	YList &list = sRunnerList;
	for (int32 i = 0; i < list.CountItems(); i++) {
		YMessageRunner *runner = static_cast<YMessageRunner *>(list.ItemAt(i));
		if (runner == NULL || runner->fToken < 0 || runner->fCount == 0 || runner->fInterval <= 0
			|| runner->fTarget == NULL || !runner->fTarget->IsValid() || runner->fMessage == NULL)
			continue;
		// A runner sent 400000 ago with an interval of 1000000 is not due and offers a wait of
		// 600000. One never sent skips this test.
		if (runner->fLastSend >= 0 && now - runner->fLastSend < runner->fInterval) {
			int64 remaining = runner->fInterval - (now - runner->fLastSend);
			if (pending == 0 || remaining < pending)
				pending = remaining;
			continue;
		}
		// Stamped before the send, so a restarted scan measures the interval from this attempt
		// instead of treating the runner as never sent.
		runner->fLastSend = now;
		// The send may wait for the target queue's lock with the locker released: the runner
		// list may change meanwhile, which the slot check and the -1 mark tell.
		y_status_t status = runner->fTarget->SendMessage(runner->fMessage, (YHandler *)NULL,
			kSendTimeout);
		// The runner may have been deleted during the send, so its pointer is compared before it
		// is used again. Setting i to -1 restarts at index 0 after the loop's increment.
		if (list.ItemAt(i) != runner || pending < 0) {
			i = -1;
			continue;
		}
		// A failed send does not use up the count, but the next try still waits a full interval.
		if (status == Y_OK && runner->fCount > 0)
			runner->fCount--;
		// CanRun is asked again because the count may just have reached 0. After sends with
		// intervals of 500000 and 200000, the wait is 200000.
		if (runner->CanRun() && (pending == 0 || runner->fInterval < pending))
			pending = runner->fInterval;
	}
}
