#pragma once
// BClipboard: a named clipboard shared by every BClipboard of that name in the process (the
// system one, be_clipboard, is "system"). It needs no application. Each object keeps a local
// copy of the data, refreshed from the shared one when the object is locked at the first level.
//
// Threads: Lock is recursive and owner-checked (held by one thread); Data, Clear, Commit and
// Revert need it. Commit publishes the local copy and then *posts* B_CLIPBOARD_CHANGED to each
// watcher, once per commit, never waiting for them: a watcher's thread may be the one holding
// other clipboards' locks.

#include <condition_variable>
#include <mutex>
#include <string>

#include "platform/kit/AppDefs.h"
#include "platform/kit/Messenger.h"

namespace yolkit {

class BMessage;

namespace detail {
struct ClipboardStore;
}

class BClipboard {
public:
	explicit BClipboard(const char *name, bool transient = false);
	~BClipboard();

	const char *Name() const { return fName.c_str(); }

	bool Lock();
	void Unlock();
	bool IsLocked() const;

	// The local copy; NULL unless the calling thread holds the lock.
	BMessage *Data() const;
	status_t Clear();
	// Publishes the local copy (B_NOT_ALLOWED without the lock).
	status_t Commit();
	// B_ERROR when failIfChanged and someone committed since this copy was taken.
	status_t Commit(bool failIfChanged);
	// Takes the shared data again.
	status_t Revert();

	uint32_t LocalCount() const;
	uint32_t SystemCount() const;

	// Watchers get B_CLIPBOARD_CHANGED (string "be:clipboard" = the name, int32 "count") after
	// every commit. B_BAD_VALUE for an invalid messenger.
	status_t StartWatching(BMessenger target);
	status_t StopWatching(BMessenger target);

private:
	BClipboard(const BClipboard &) = delete;
	BClipboard &operator=(const BClipboard &) = delete;

	bool _Owned() const;

	std::string fName;
	detail::ClipboardStore *fStore;
	mutable std::mutex fLock;
	std::condition_variable fUnlocked;
	thread_id fOwner = 0;
	int32_t fDepth = 0;
	BMessage *fData;
	uint32_t fLocalCount = 0;
};

extern BClipboard *const be_clipboard;

}  // namespace yolkit
