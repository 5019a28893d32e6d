#pragma once
// The kernel layer's system-wide locks, one per purpose, taken in this order: the port lock
// (creating and opening named ports), the semaphore lock, the area lock. They are the platform's
// robust global locks, made once with its table, so neither two processes starting together nor a
// holder that dies can break them. Holding one, a thread never waits for anything but the locks
// after it. A lock that cannot be taken or released is fatal.

#include <yolxx/support/SupportDefs.h>

enum yol_global_lock_kind {
	kYolPortLock,
	kYolSemaphoreLock,
	kYolAreaLock,
};

// Holds the lock for its scope.
class YolGlobalLock {
public:
	explicit YolGlobalLock(yol_global_lock_kind kind);
	~YolGlobalLock();

	YolGlobalLock(const YolGlobalLock &) = delete;
	YolGlobalLock &operator=(const YolGlobalLock &) = delete;

private:
	yol_global_lock_kind fKind;
};

// Checked at library load: whether the lock can be taken and released.
bool yol_global_lock_usable(yol_global_lock_kind kind);
