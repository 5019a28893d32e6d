// YHandler: registration, the chain of next handlers, filters and observers; and the registry
// functions that take the handler-operator locker.

#include <yolxx/app/Handler.h>

#include <yolxx/app/Looper.h>
#include <yolxx/app/Message.h>
#include <yolxx/app/MessageFilter.h>
#include <yolxx/kernel/Locker.h>
#include <yolxx/support/Log.h>
#include <yolxx/support/String.h>

#include "app/HandlerRegistry.h"
#include "app/ObserverList.h"

YHandler::YHandler(const char *name)
	:
	fName(NULL),
	fNextHandler(NULL),
	fLooper(NULL),
	fSetNextHandlerByLooper(false),
	fToken(Y_MAXUINT64),
	fObserverList(NULL)
{
	InitData(name);
}

// The archive is not read: the handler starts without a name.
YHandler::YHandler(YMessage *)
	:
	YHandler((const char *)NULL)
{
}

void
YHandler::InitData(const char *name)
{
	yol_operator_lock lock;
	// Registering reads Looper(), so fLooper must be set before this. The token stays Y_MAXUINT64
	// when the registry has no room.
	fToken.store(yol_add_handler(this), std::memory_order_relaxed);
	fName = YStrdup(name);
	fObserverList = new _YObserverList;
}

YHandler::~YHandler()
{
	// The handler owns its filters. RemoveFilter clears a filter's links to this handler before
	// the filter is deleted.
	while (!fFilters.IsEmpty()) {
		YMessageFilter *filter = static_cast<YMessageFilter *>(fFilters.LastItem());
		RemoveFilter(filter);
		delete filter;
	}
	// A looper must not keep a handler that no longer exists.
	YLooper *looper = Looper();
	// A looper is a handler too and may be its own looper; it must not try to remove itself here.
	if (looper != NULL && static_cast<YHandler *>(looper) != this)
		looper->RemoveHandler(this);
	// From here on lookups by token find no handler, even if references still hold the slot.
	yol_remove_handler(this);
	delete[] fName;
	delete fObserverList;
}

YArchivable *
YHandler::Instantiate(YMessage *archive)
{
	if (!y_validate_instantiation(archive, "YHandler"))
		return NULL;
	return new YHandler(archive);
}

y_status_t
YHandler::Archive(YMessage *archive, bool deep) const
{
	if (archive == NULL)
		return Y_ERROR;
	YArchivable::Archive(archive, deep);
	archive->AddString("class", "YHandler");
	return Y_OK;
}

void
YHandler::MessageReceived(YMessage *message)
{
	// An unhandled message travels down the chain one handler at a time and is dropped where no
	// next handler is set.
	if (fNextHandler != NULL)
		fNextHandler->MessageReceived(message);
}

// Sets a link while the list is being reordered. The flag takes SetNextHandler past its NULL,
// looper and list checks. If an earlier check there returns first, the flag is still set, so the
// link is stored here and the flag cleared; left set, it would let a later ordinary call skip
// those checks.
void
YHandler::RelinkNextHandler(YHandler *next)
{
	fSetNextHandlerByLooper = true;
	SetNextHandler(next);
	if (fSetNextHandlerByLooper) {
		fNextHandler = next;
		fSetNextHandlerByLooper = false;
	}
}

void
YHandler::SetNextHandler(YHandler *next)
{
	YLooper *looper = Looper();
	if (next == this) {
		YOL_WARNING("[APP]: %s --- next-handler is this-handler.", "SetNextHandler");
		return;
	}
	if (looper == NULL) {
		YOL_WARNING("[APP]: %s --- this-handler didn't belong to looper.", "SetNextHandler");
		return;
	}
	if (next == fNextHandler) {
		YOL_WARNING("[APP]: %s --- next-handler already be the next handler of this-handler.",
			"SetNextHandler");
		return;
	}
	if (fSetNextHandlerByLooper) {
		fNextHandler = next;
		fSetNextHandlerByLooper = false;
		return;
	}
	if (next == NULL || next == looper) {
		YOL_WARNING("[APP]: %s --- next-handler can't be NULL or looper it belong to.",
			"SetNextHandler");
		return;
	}
	if (next->Looper() != looper) {
		YOL_WARNING("[APP]: %s --- this-handler and next-handler didn't belong to the same "
			"looper.", "SetNextHandler");
		return;
	}

	// The looper's handler list and the links are kept in step: next is moved to stand right
	// behind this handler. With A, B, C, D linked in order, A.SetNextHandler(C) has self 0 and at
	// 2. C moves to index 1, B is linked to D, C to B and A to C, giving A, C, B, D.
	YList &handlers = looper->fHandlers;
	int32 self = handlers.IndexOf(this);
	int32 at = handlers.IndexOf(next);
	if (self < 0 || at < 0)
		return;
	if (at != self + 1) {
		// The neighbours are looked up before the move, which changes the indexes.
		YHandler *before = static_cast<YHandler *>(handlers.ItemAt(at - 1));
		YHandler *after = static_cast<YHandler *>(handlers.ItemAt(at + 1));
		YHandler *formerNext = fNextHandler;
		// When next stands before this handler, taking it out shifts this handler down by one, so
		// index self is then the place right behind it.
		handlers.MoveItem(at, at > self ? self + 1 : self);
		before->RelinkNextHandler(after);
		// The chain keeps following the list: next takes over what came after this handler.
		if (formerNext != NULL && formerNext != next->fNextHandler)
			next->RelinkNextHandler(formerNext);
	}
	fNextHandler = next;
}

YHandler *
YHandler::NextHandler() const
{
	return fNextHandler;
}

YLooper *
YHandler::Looper() const
{
	return fLooper.load(std::memory_order_relaxed);
}

// The handler's own field and its registry entry change under one hold of the locker, which the
// registry's writers need, so that lookups by token and Looper() agree.
void
YHandler::SetLooper(YLooper *looper)
{
	yol_operator_lock lock;
	fLooper.store(looper, std::memory_order_relaxed);
	yol_registry::SetLooper(fToken.load(std::memory_order_relaxed), looper);
}

const char *
YHandler::Name() const
{
	return fName;
}

void
YHandler::SetName(const char *name)
{
	delete[] fName;
	fName = YStrdup(name);
}

bool
YHandler::LockLooper()
{
	return LockLooperWithTimeout(Y_INFINITE_TIMEOUT) == Y_OK;
}

y_status_t
YHandler::LockLooperWithTimeout(y_bigtime_t timeout)
{
	// Keeps SetLooper in other threads from changing the looper between reading it and starting to
	// lock it.
	yol_operator_lock lock;
	YLooper *looper = Looper();
	if (looper == NULL)
		return Y_ERROR;
	return looper->LockWithTimeout(timeout);
}

// Unlocks the looper the handler has now, so the handler must not change loopers between locking
// and unlocking.
void
YHandler::UnlockLooper()
{
	yol_operator_lock lock;
	YLooper *looper = Looper();
	if (looper != NULL)
		looper->Unlock();
}

bool
YHandler::AddFilter(YMessageFilter *filter)
{
	// A filter has one owner at a time; this also refuses adding the same filter twice.
	if (filter == NULL || filter->fHandler != NULL || filter->fLooper != NULL)
		return false;
	if (!fFilters.AddItem(filter))
		return false;
	filter->fHandler = this;
	filter->fLooper = Looper();
	return true;
}

// Only unlinks the filter: the caller owns it afterwards and must delete it.
bool
YHandler::RemoveFilter(YMessageFilter *filter)
{
	if (filter == NULL || filter->fHandler != this || !fFilters.RemoveItem(filter))
		return false;
	filter->fHandler = NULL;
	filter->fLooper = NULL;
	return true;
}

// A NULL list removes and deletes the handler's filters. The result is true even if a filter in
// the list was refused.
bool
YHandler::SetFilterList(const YList *list)
{
	ReplaceFilters(&fFilters, list, false);
	return true;
}

// Makes filters match list in content and order. Filters not wanted any more are deleted, those in
// both are kept, new ones are added. With A, B, C and the list C, D, A, B is deleted and the
// result is C, D, A. common may be true only when this handler is a looper, because of the cast
// below.
void
YHandler::ReplaceFilters(YList *filters, const YList *list, bool common)
{
	// The list may be the owner's own: work from a copy.
	YList wanted;
	if (list != NULL)
		wanted = *list;
	auto drop = [](YMessageFilter *filter) {
		filter->fHandler = NULL;
		filter->fLooper = NULL;
		delete filter;
	};
	// Runs backwards because removing an item shifts the ones after it.
	for (int32 i = filters->CountItems() - 1; i >= 0; i--) {
		YMessageFilter *filter = static_cast<YMessageFilter *>(filters->ItemAt(i));
		if (!wanted.HasItem(filter)) {
			filters->RemoveItem(i);
			drop(filter);
		}
	}
	// Kept filters still carry their owner, so AddFilter would refuse them; they are put back into
	// the list directly.
	YList kept(*filters);
	filters->MakeEmpty();
	for (int32 i = 0; i < wanted.CountItems(); i++) {
		YMessageFilter *filter = static_cast<YMessageFilter *>(wanted.ItemAt(i));
		if (filter == NULL || filters->HasItem(filter))
			continue;
		if (kept.HasItem(filter)) {
			// A kept filter that cannot be put back would have no owner left, so it is deleted.
			if (!filters->AddItem(filter))
				drop(filter);
		} else if (common)
			static_cast<YLooper *>(this)->AddCommonFilter(filter);
		else
			AddFilter(filter);
	}
}

const YList *
YHandler::FilterList() const
{
	return &fFilters;
}

y_status_t
YHandler::StartWatching(const YMessenger &observer, uint32 what)
{
	if (fObserverList == NULL)
		return Y_ERROR;
	return fObserverList->StartWatching(observer, what);
}

y_status_t
YHandler::StartWatchingAll(const YMessenger &observer)
{
	return StartWatching(observer, Y_OBSERVER_OBSERVE_ALL);
}

y_status_t
YHandler::StopWatching(const YMessenger &observer, uint32 what)
{
	if (fObserverList == NULL)
		return Y_ERROR;
	return fObserverList->StopWatching(observer, what);
}

y_status_t
YHandler::StopWatchingAll(const YMessenger &observer)
{
	return StopWatching(observer, Y_OBSERVER_OBSERVE_ALL);
}

y_status_t
YHandler::StartWatching(YHandler *observer, uint32 what)
{
	y_status_t status;
	// The messenger's status reports an observer that cannot be targeted; nothing is subscribed
	// then.
	YMessenger messenger(observer, NULL, &status);
	return status != Y_OK ? status : StartWatching(messenger, what);
}

y_status_t
YHandler::StartWatchingAll(YHandler *observer)
{
	return StartWatching(observer, Y_OBSERVER_OBSERVE_ALL);
}

y_status_t
YHandler::StopWatching(YHandler *observer, uint32 what)
{
	y_status_t status;
	YMessenger messenger(observer, NULL, &status);
	return status != Y_OK ? status : StopWatching(messenger, what);
}

y_status_t
YHandler::StopWatchingAll(YHandler *observer)
{
	return StopWatching(observer, Y_OBSERVER_OBSERVE_ALL);
}

void
YHandler::SendNotices(uint32 what, const YMessage *message)
{
	if (fObserverList == NULL)
		return;
	// The list and its messengers belong to this call, which deletes both. StopWatching inside the
	// loop therefore does not disturb the iteration.
	YList *observers = fObserverList->GetObservers(what);
	if (observers == NULL)
		return;

	YMessage notice(Y_OBSERVER_NOTICE_CHANGE);
	if (message != NULL) {
		// The caller's message is copied and its what moved into a field: a message with what 5
		// sent for change 7 arrives as Y_OBSERVER_NOTICE_CHANGE with 5 as the original what and 7
		// as the change.
		notice = *message;
		notice.what = Y_OBSERVER_NOTICE_CHANGE;
		notice.AddInt32("yol:observe_orig_what", (int32)message->what);
	}
	notice.AddInt32("yol:observe_change_what", (int32)what);

	for (int32 i = 0; i < observers->CountItems(); i++) {
		YMessenger *observer = static_cast<YMessenger *>(observers->ItemAt(i));
		if (observer->SendMessage(&notice, (YHandler *)NULL, 20000) != Y_OK
			&& observer->IsTargetLocal()) {
			// A local observer whose looper is gone is dropped from all its subscriptions. After
			// any other failure it stays subscribed and just misses this notice.
			YLooper *looper = NULL;
			observer->Target(&looper);
			if (looper == NULL)
				fObserverList->StopWatching(*observer, Y_OBSERVER_OBSERVE_ALL);
		}
		delete observer;
	}
	delete observers;
}

bool
YHandler::IsWatched(uint32 what) const
{
	return fObserverList != NULL && fObserverList->IsWatched(what);
}

// ---- registry functions

uint64
yol_add_handler(YHandler *handler)
{
	if (handler == NULL)
		return Y_MAXUINT64;
	yol_operator_lock lock;
	return YHandlers::Get()->AddHandler(handler);
}

bool
yol_remove_handler(YHandler *handler)
{
	yol_operator_lock lock;
	return YHandlers::Get()->RemoveHandler(handler);
}

bool
yol_ref_handler(uint64 token)
{
	// Fails once the slot is free. A successful call must be matched by yol_unref_handler, or the
	// token can never be issued again.
	yol_operator_lock lock;
	return YHandlers::Get()->AttachHandler(token);
}

bool
yol_unref_handler(uint64 token)
{
	yol_operator_lock lock;
	return YHandlers::Get()->DetachHandler(token);
}

YHandler *
yol_get_handler(uint64 token)
{
	// A reference holds the slot, not the handler: once the handler is removed this gives NULL,
	// though references remain.
	yol_operator_lock lock;
	return YHandlers::Get()->HandlerAt(token);
}

int64
yol_get_handler_create_time_stamp(uint64 token)
{
	// Tokens are reused, but stamps strictly increase, so the stamp tells a new handler from an
	// earlier one with the same token.
	yol_operator_lock lock;
	return YHandlers::Get()->GetHandlerCreateTimeStamp(token);
}

YLooper *
yol_get_handler_looper(uint64 token)
{
	// Held over both steps, so the handler cannot be unregistered between the lookup and the call
	// on it.
	yol_operator_lock lock;
	YHandler *handler = YHandlers::Get()->HandlerAt(token);
	return handler != NULL ? handler->Looper() : NULL;
}

uint64
yol_get_handler_token(const YHandler *handler)
{
	if (handler == NULL)
		return Y_MAXUINT64;
	yol_operator_lock lock;
	return handler->fToken.load(std::memory_order_relaxed);
}

void
yol_set_handler_token(YHandler *handler, uint64 token)
{
	if (handler == NULL)
		return;
	// Changes only the handler's own field; the registry table is untouched.
	yol_operator_lock lock;
	handler->fToken.store(token, std::memory_order_relaxed);
}

uint64
yol_get_ref_handler_token(const YHandler *handler)
{
	if (handler == NULL)
		return Y_MAXUINT64;
	// Reading the token and taking the reference under one hold keeps the slot from being freed
	// and reissued in between.
	yol_operator_lock lock;
	uint64 token = handler->fToken.load(std::memory_order_relaxed);
	if (token == Y_MAXUINT64 || !YHandlers::Get()->AttachHandler(token))
		return Y_MAXUINT64;
	return token;
}

uint64
yol_get_ref_looper_token(uint64 token)
{
	yol_operator_lock lock;
	YHandler *handler = YHandlers::Get()->HandlerAt(token);
	if (handler == NULL)
		return Y_MAXUINT64;
	// Without a looper this passes NULL and gives Y_MAXUINT64. The callee takes the locker again,
	// so it has to nest.
	return yol_get_ref_handler_token(handler->Looper());
}

YLocker *
yol_get_handler_operator_locker()
{
	return yol_operator_locker();
}
