#pragma once
// The observers of a handler: per-code observers with the codes they watch, and watch-all
// observers with the codes they do not watch. An observer is in at most one of the two lists.
// Guarded like the handler that owns it. Internal.

#include <yolxx/app/Messenger.h>
#include <yolxx/support/List.h>

class _YObserverList {
public:
	_YObserverList();
	~_YObserverList();

	// Y_BAD_HANDLER for an invalid messenger; 0, or -1 when memory runs out.
	y_status_t StartWatching(const YMessenger &messenger, uint32 what);
	y_status_t StopWatching(const YMessenger &messenger, uint32 what);
	// New copies of the messengers that get a notice for what, in a new list the caller deletes
	// (with the messengers); NULL when there are none.
	YList *GetObservers(uint32 what) const;
	bool IsWatched(uint32 what) const;

private:
	struct Entry;

	_YObserverList(const _YObserverList &) = delete;
	_YObserverList &operator=(const _YObserverList &) = delete;

	static int32 IndexOf(const YList &list, const YMessenger &messenger);
	static void DeleteEntry(Entry *entry);

	YList fPerCode;
	YList fWatchAll;
};
