#pragma once
// YHandler: every object that receives messages (views, windows, loopers, the application).
// A handler is known to the rest of the system by a 64-bit token from the process-wide handler
// registry, with a creation stamp that tells two handlers apart when a token is issued again;
// messengers and queued messages hold tokens, never pointers, so a message for a deleted handler
// is recognised and dropped by the looper that would deliver it.
//
// Threads: a handler that belongs to a looper is used by that looper's thread; other threads
// that touch it hold the looper's lock (LockLooper). Its looper and its next handler are set and
// cleared only by its looper. Filters and observers are changed by the thread that holds the
// looper's lock, or by the only thread using a free handler.
//
// The registry, every handler's token and looper, the looper list, proxy links, message runners
// and the application's globals are guarded by the handler-operator locker, a recursive
// process-wide YLocker (yol_get_handler_operator_locker). Lock order: a looper's lock, then its
// queue's lock or the handler-operator locker. Nobody waits for a looper's lock, a queue's lock
// or a looper's thread while holding levels of the handler-operator locker: every call of the
// library that waits releases the caller's levels first and takes them all back afterwards.
//
// Tokens run from 0 to 0xFFFE0000; Y_MAXUINT64 means none. A token whose entry is still
// referenced (by a messenger, an invoker) is not issued again; creation stamps never repeat.

#include <yolxx/app/AppDefs.h>
#include <yolxx/app/Archivable.h>
#include <yolxx/app/Messenger.h>
#include <yolxx/support/List.h>
#include <yolxx/support/SupportDefs.h>

#include <atomic>

class YLocker;
class YLooper;
class YMessage;
class YMessageFilter;
class _YObserverList;
class YHandler;

// The process-wide registry. Each function takes the handler-operator locker for its own work.
// The token (Y_MAXUINT64 for NULL or a full registry).
YOLXX_EXPORT uint64 yol_add_handler(YHandler *handler);
YOLXX_EXPORT bool yol_remove_handler(YHandler *handler);
// Take or drop one reference on a token's entry (also after its handler left).
YOLXX_EXPORT bool yol_ref_handler(uint64 token);
YOLXX_EXPORT bool yol_unref_handler(uint64 token);
// NULL when the token has no handler (also after it left while references remain).
YOLXX_EXPORT YHandler *yol_get_handler(uint64 token);
// INT64_MAX when the token has no entry.
YOLXX_EXPORT int64 yol_get_handler_create_time_stamp(uint64 token);
YOLXX_EXPORT YLooper *yol_get_handler_looper(uint64 token);
YOLXX_EXPORT uint64 yol_get_handler_token(const YHandler *handler);
YOLXX_EXPORT void yol_set_handler_token(YHandler *handler, uint64 token);
// The handler's token with a reference taken; Y_MAXUINT64 when it has none or the reference
// fails.
YOLXX_EXPORT uint64 yol_get_ref_handler_token(const YHandler *handler);
// yol_get_ref_handler_token of the looper of the token's handler.
YOLXX_EXPORT uint64 yol_get_ref_looper_token(uint64 token);
// The token's handler is a looper served by the calling thread.
YOLXX_EXPORT bool yol_is_current_at_looper_thread(uint64 token);
// Locks the looper of the token's handler: 0, -1 (no looper, or the looper or its proxy
// changed while waiting), Y_TIMED_OUT or Y_WOULD_BLOCK. The caller's levels of the
// handler-operator locker are released while it waits and are back when it returns.
YOLXX_EXPORT y_status_t yol_lock_looper_of_handler(uint64 token, y_bigtime_t timeout);
YOLXX_EXPORT YLocker *yol_get_handler_operator_locker();

class YOLXX_EXPORT YHandler : public YArchivable {
public:
	// Registers the handler and copies the name (NULL: no name).
	explicit YHandler(const char *name = NULL);
	// No name; nothing is read from the archive.
	explicit YHandler(YMessage *archive);
	// Deletes its filters and leaves the registry. A handler still in a looper is taken out of it
	// first (so the looper never keeps a deleted handler).
	virtual ~YHandler();

	// NULL unless the archive's "class" lists "YHandler".
	static YArchivable *Instantiate(YMessage *archive);
	// -1 for NULL; adds "YHandler" to "class".
	virtual y_status_t Archive(YMessage *archive, bool deep = true) const;

	// Passes the message to the next handler, if any.
	virtual void MessageReceived(YMessage *message);
	// Changes nothing, with a warning, unless next is another handler of the same looper; then
	// next is moved right after this handler in the looper's list.
	virtual void SetNextHandler(YHandler *next);
	YHandler *NextHandler() const;

	YLooper *Looper() const;
	// Used by the looper; takes the handler-operator locker.
	void SetLooper(YLooper *looper);

	const char *Name() const;
	void SetName(const char *name);

	// Locks this handler's looper (false or -1 without one); the waits release the caller's
	// levels of the handler-operator locker.
	bool LockLooper();
	y_status_t LockLooperWithTimeout(y_bigtime_t timeout);
	void UnlockLooper();

	// Sends the notice (a copy of message, if given, with "yol:observe_orig_what") to every
	// observer of what, each send waiting at most 20000 microseconds; observers whose looper is
	// gone are dropped.
	virtual void SendNotices(uint32 what, const YMessage *message = NULL);

	// Filters run, in order, before the message reaches this handler (after the looper's common
	// filters). The handler owns them.
	// False for NULL, a filter that already has an owner, or a failed insertion.
	virtual bool AddFilter(YMessageFilter *filter);
	// False unless the filter is one of this handler's; the filter is not deleted.
	virtual bool RemoveFilter(YMessageFilter *filter);
	// Deletes every filter of this handler that the list does not hold, then takes every filter
	// of the list that has no owner (or is already this handler's), in the list's order. The list
	// stays the caller's; it may be FilterList() itself.
	virtual bool SetFilterList(const YList *list);
	const YList *FilterList() const;

	// Observers get a Y_OBSERVER_NOTICE_CHANGE notice from SendNotices for the codes they watch.
	// Y_BAD_HANDLER for an invalid messenger (or a handler no messenger can reach).
	y_status_t StartWatching(const YMessenger &observer, uint32 what);
	y_status_t StartWatchingAll(const YMessenger &observer);
	y_status_t StopWatching(const YMessenger &observer, uint32 what);
	y_status_t StopWatchingAll(const YMessenger &observer);
	y_status_t StartWatching(YHandler *observer, uint32 what);
	y_status_t StartWatchingAll(YHandler *observer);
	y_status_t StopWatching(YHandler *observer, uint32 what);
	y_status_t StopWatchingAll(YHandler *observer);
	bool IsWatched(uint32 what = Y_OBSERVER_OBSERVE_ALL) const;

private:
	friend class YLooper;
	friend class YHandlers;
	friend class YMessenger;
	friend uint64 yol_get_handler_token(const YHandler *handler);
	friend void yol_set_handler_token(YHandler *handler, uint64 token);
	friend uint64 yol_get_ref_handler_token(const YHandler *handler);
	friend class YHandlerInspector;	// tests

	YHandler(const YHandler &) = delete;
	YHandler &operator=(const YHandler &) = delete;

	void InitData(const char *name);
	// The looper's own relinking: next set through the virtual SetNextHandler with the
	// set-by-looper flag, directly when an override left the flag set.
	void RelinkNextHandler(YHandler *next);
	// SetFilterList and SetCommonFilterList: filters the list does not hold are deleted, the
	// rest kept, unowned ones attached, in the list's order.
	void ReplaceFilters(YList *filters, const YList *list, bool common);

	char *fName;
	YHandler *fNextHandler;
	std::atomic<YLooper *> fLooper;
	bool fSetNextHandlerByLooper;
	// Written under the handler-operator locker only; read anywhere.
	std::atomic<uint64> fToken;
	_YObserverList *fObserverList;
	YList fFilters;
};
