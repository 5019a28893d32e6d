/*
 * Keeps track of who wants notice of which codes, and turns a code into the messengers to notify.
 * An observer sits either in the per-code list, whose entries name watched codes, or in the
 * watch-all list, whose entries name exceptions; moving to the second deletes its entry in the
 * first. StartWatching and StopWatching therefore add or remove a code depending on which list the
 * observer is in. GetObservers and IsWatched apply the same tests to both lists, the first handing
 * out copies that do not depend on the entries.
 */
#include "app/ObserverList.h"

#include <stdint.h>

#include <new>

#include <yolxx/app/AppDefs.h>

struct _YObserverList::Entry {
	YMessenger messenger;
	// uint32 codes, stored in the pointers: watched (per-code) or excluded (watch-all).
	YList codes;
};

namespace {

// The pointer only carries the number and is never dereferenced: code 5 becomes the pointer value
// 5.
inline void *
CodeItem(uint32 what)
{
	return reinterpret_cast<void *>(static_cast<uintptr_t>(what));
}

// By index: code 0 is stored as a NULL item, which the item-based list calls refuse.
inline bool
HasCode(const YList &codes, uint32 what)
{
	return codes.IndexOf(CodeItem(what)) >= 0;
}

inline void
RemoveCode(YList &codes, uint32 what)
{
	int32 index = codes.IndexOf(CodeItem(what));
	if (index >= 0)
		codes.RemoveItem(index);
}

}	// namespace

_YObserverList::_YObserverList()
{
}

_YObserverList::~_YObserverList()
{
	for (int32 i = 0; i < fPerCode.CountItems(); i++)
		DeleteEntry(static_cast<Entry *>(fPerCode.ItemAt(i)));
	for (int32 i = 0; i < fWatchAll.CountItems(); i++)
		DeleteEntry(static_cast<Entry *>(fWatchAll.ItemAt(i)));
}

void
_YObserverList::DeleteEntry(Entry *entry)
{
	delete entry;
}

int32
_YObserverList::IndexOf(const YList &list, const YMessenger &messenger)
{
	for (int32 i = 0; i < list.CountItems(); i++) {
		if (static_cast<Entry *>(list.ItemAt(i))->messenger == messenger)
			return i;
	}
	return -1;
}

y_status_t
_YObserverList::StartWatching(const YMessenger &messenger, uint32 what)
{
	if (!messenger.IsValid())
		return Y_BAD_HANDLER;
	int32 perCode = IndexOf(fPerCode, messenger);
	int32 watchAll = IndexOf(fWatchAll, messenger);

	// Watching everything replaces any per-code entry, which keeps the observer in one list, and
	// clears earlier exceptions.
	if (what == Y_OBSERVER_OBSERVE_ALL) {
		if (perCode >= 0)
			DeleteEntry(static_cast<Entry *>(fPerCode.RemoveItem(perCode)));
		if (watchAll >= 0) {
			static_cast<Entry *>(fWatchAll.ItemAt(watchAll))->codes.MakeEmpty();
			return Y_OK;
		}
		Entry *entry = new (std::nothrow) Entry;
		if (entry == NULL)
			return Y_ERROR;
		entry->messenger = messenger;
		if (!fWatchAll.AddItem(entry)) {
			DeleteEntry(entry);
			return Y_ERROR;
		}
		return Y_OK;
	}

	if (watchAll >= 0) {
		// For a watch-all observer, starting means lifting an exception: codes {7, 9} with what 7
		// becomes {9}.
		RemoveCode(static_cast<Entry *>(fWatchAll.ItemAt(watchAll))->codes, what);
		return Y_OK;
	}
	if (perCode >= 0) {
		Entry *entry = static_cast<Entry *>(fPerCode.ItemAt(perCode));
		if (HasCode(entry->codes, what))
			return Y_OK;
		return entry->codes.AddItem(CodeItem(what)) ? Y_OK : Y_ERROR;
	}
	Entry *entry = new (std::nothrow) Entry;
	if (entry == NULL)
		return Y_ERROR;
	entry->messenger = messenger;
	// The entry joins fPerCode last, so after either failure no list refers to it and it can be
	// deleted.
	if (!entry->codes.AddItem(CodeItem(what)) || !fPerCode.AddItem(entry)) {
		DeleteEntry(entry);
		return Y_ERROR;
	}
	return Y_OK;
}

y_status_t
_YObserverList::StopWatching(const YMessenger &messenger, uint32 what)
{
	if (!messenger.IsValid())
		return Y_BAD_HANDLER;
	int32 perCode = IndexOf(fPerCode, messenger);
	int32 watchAll = IndexOf(fWatchAll, messenger);

	if (what == Y_OBSERVER_OBSERVE_ALL) {
		if (perCode >= 0)
			DeleteEntry(static_cast<Entry *>(fPerCode.RemoveItem(perCode)));
		if (watchAll >= 0)
			DeleteEntry(static_cast<Entry *>(fWatchAll.RemoveItem(watchAll)));
		return Y_OK;
	}
	// The reverse of StartWatching: a watch-all observer that stops watching 7 gets 7 as an
	// exception and still receives the rest.
	if (watchAll >= 0) {
		Entry *entry = static_cast<Entry *>(fWatchAll.ItemAt(watchAll));
		if (HasCode(entry->codes, what))
			return Y_OK;
		return entry->codes.AddItem(CodeItem(what)) ? Y_OK : Y_ERROR;
	}
	if (perCode >= 0) {
		Entry *entry = static_cast<Entry *>(fPerCode.ItemAt(perCode));
		RemoveCode(entry->codes, what);
		// An entry with no codes left would match no code but still make IsWatched report true for
		// Y_OBSERVER_OBSERVE_ALL.
		if (entry->codes.IsEmpty())
			DeleteEntry(static_cast<Entry *>(fPerCode.RemoveItem(perCode)));
	}
	return Y_OK;
}

YList *
_YObserverList::GetObservers(uint32 what) const
{
	YList *list = new (std::nothrow) YList;
	if (list == NULL)
		return NULL;
	// A copy that cannot be allocated or added is left out, so low memory shortens the list rather
	// than failing the call.
	auto add = [list](const Entry *entry) {
		YMessenger *copy = new (std::nothrow) YMessenger(entry->messenger);
		if (copy != NULL && !list->AddItem(copy))
			delete copy;
	};
	// A notice for Y_OBSERVER_OBSERVE_ALL goes to each observer, whatever codes its entry holds.
	if (what == Y_OBSERVER_OBSERVE_ALL) {
		for (int32 i = 0; i < fWatchAll.CountItems(); i++)
			add(static_cast<const Entry *>(fWatchAll.ItemAt(i)));
		for (int32 i = 0; i < fPerCode.CountItems(); i++)
			add(static_cast<const Entry *>(fPerCode.ItemAt(i)));
	} else {
		for (int32 i = 0; i < fPerCode.CountItems(); i++) {
			const Entry *entry = static_cast<const Entry *>(fPerCode.ItemAt(i));
			if (entry->messenger.IsValid() && HasCode(entry->codes, what))
				add(entry);
		}
		for (int32 i = 0; i < fWatchAll.CountItems(); i++) {
			const Entry *entry = static_cast<const Entry *>(fWatchAll.ItemAt(i));
			if (!HasCode(entry->codes, what) || !entry->messenger.IsValid())
				add(entry);
		}
	}
	if (list->IsEmpty()) {
		delete list;
		return NULL;
	}
	return list;
}

// Uses the tests of GetObservers without making copies, and stops at the first match.
bool
_YObserverList::IsWatched(uint32 what) const
{
	if (what == Y_OBSERVER_OBSERVE_ALL)
		return !fPerCode.IsEmpty() || !fWatchAll.IsEmpty();
	for (int32 i = 0; i < fPerCode.CountItems(); i++) {
		const Entry *entry = static_cast<const Entry *>(fPerCode.ItemAt(i));
		if (entry->messenger.IsValid() && HasCode(entry->codes, what))
			return true;
	}
	for (int32 i = 0; i < fWatchAll.CountItems(); i++) {
		const Entry *entry = static_cast<const Entry *>(fWatchAll.ItemAt(i));
		if (!HasCode(entry->codes, what) || !entry->messenger.IsValid())
			return true;
	}
	return false;
}
