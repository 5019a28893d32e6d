#pragma once
// YClipboard: a thread's private, lockable copy of the clipboard contents, a YMessage whose
// fields are the data (text travels as "text/plain" data). Committing publishes the local copy
// to the shared store and sends Y_CLIPBOARD_CHANGED to every watcher of this process; locking at
// the first level refreshes the local copy from the store. Only the clipboard named "system"
// exists; yol_clipboard is it, and the application watches it from its start.
//
// The store is shared by every process of the user (a named shared area): a commit in one
// process is what the next first-level Lock in any other process sees. Its flat data holds at
// most 1 MiB. Watchers are messengers, so only those of the committing process are told.
//
// Threads: each object has its own recursive lock; Data() is read and filled by the thread that
// holds it. Different threads use different objects or lock the same one. The store is used
// under a process-wide lock and, across processes, a system-wide one, held only for one copy or
// one round of notices.
//
// | state    | Lock                                     | Commit / Revert / Clear |
// | unlocked | first level: local copy refreshed        | -1                      |
// | locked   | one level more, no refresh               | act on the local copy   |
// An object made with another name than "system" warns; its Lock still locks, everything else
// fails or gives nothing.
//
// Y_CLIPBOARD_CHANGED ('CLCH') notice: int64 "when" (real-time clock of the commit), string
// "name" = "system".

#include <yolxx/app/Messenger.h>
#include <yolxx/support/Locker.h>
#include <yolxx/support/SupportDefs.h>

class YMessage;

class YOLXX_EXPORT YClipboard {
public:
	explicit YClipboard(const char *name);
	virtual ~YClipboard();

	// NULL for an unsupported name.
	const char *Name() const;

	// False when the lock could not be taken.
	bool Lock();
	void Unlock();
	// The lock's count (negative while another thread holds it).
	int64 CountLocks() const;

	// The local copy, for the thread that holds the lock; NULL for an unsupported name.
	YMessage *Data() const;
	// 0, or -1 when not locked or without data: empties the local copy.
	y_status_t Clear();
	// 0, or -1 without name, when not locked, for empty local data, or when the store cannot
	// take it: publishes the local copy and notifies the watchers in their order.
	y_status_t Commit();
	// 0, or -1 without name, when not locked or without data: the local copy becomes the store's.
	y_status_t Revert();

	// 0, or -1 without name, for an invalid messenger or one already watching.
	y_status_t StartWatching(const YMessenger &target);
	// 0, or -1 without name or when it was not watching.
	y_status_t StopWatching(const YMessenger &target);

	// 1 when the store holds data, else 0 (both read the store).
	int32 SystemCount() const;
	int32 LocalCount() const;
	// A copy of yol_app_messenger; empty without name.
	YMessenger DataSource() const;

private:
	YClipboard(const YClipboard &) = delete;
	YClipboard &operator=(const YClipboard &) = delete;

	char *fName;
	YLocker fLocker;
	YMessage *fData;
};

extern YOLXX_EXPORT YClipboard yol_clipboard;
