#pragma once
// YLocker: the recursive lock of loopers, the handler-operator locker, the font locks and the
// clipboard; one thread holds it, any number of times, and only that thread unlocks it.
// YSimpleLocker: a plain, non-recursive lock on one semaphore that any thread may unlock.
// Neither is copied; any thread may call their operations. They wrap the kernel locker
// (KernelLocker.h) and the simple locker (SimpleLocker.h).

#include <yolxx/support/SupportDefs.h>

struct yol_locker;
struct yol_simple_locker;

class YOLXX_EXPORT YLocker {
public:
	YLocker(void);
	virtual ~YLocker(void);

	// True once locked (without limit).
	bool Lock();
	// The status of a relative wait: 0, -1, Y_TIMED_OUT, Y_WOULD_BLOCK or Y_BAD_VALUE.
	y_status_t LockWithTimeout(y_bigtime_t timeout);
	// Warns and does nothing when the calling thread does not hold it.
	void Unlock();

	// The depth when the calling thread holds it, negated when another thread does, else 0.
	int64 CountLocks() const;
	bool IsLockedByCurrentThread() const;

private:
	YLocker(const YLocker &) = delete;
	YLocker &operator=(const YLocker &) = delete;

	yol_locker *fLocker;
};

class YOLXX_EXPORT YSimpleLocker {
public:
	// When no semaphore can be made: fatal with true, an object whose Lock fails with false.
	explicit YSimpleLocker(bool fatalOnFailure = true);
	virtual ~YSimpleLocker(void);

	bool Lock();
	void Unlock();

private:
	YSimpleLocker(const YSimpleLocker &) = delete;
	YSimpleLocker &operator=(const YSimpleLocker &) = delete;

	yol_simple_locker *fLocker;
};
