/*
 * Wraps the two C-style lockers in classes that create their locker on construction and delete it
 * on destruction. YLocker can be relocked by its holder; YSimpleLocker cannot. If creation failed
 * the pointer stays NULL, locking reports failure and unlocking does nothing.
 */
#include <yolxx/kernel/Locker.h>

#include <yolxx/kernel/KernelLocker.h>
#include <yolxx/kernel/SimpleLocker.h>
#include <yolxx/kernel/Time.h>
#include <yolxx/support/Log.h>

YLocker::YLocker(void)
	: fLocker(yol_create_locker())
{
}

YLocker::~YLocker(void)
{
	if (fLocker != NULL)
		yol_delete_locker(fLocker);
}

bool YLocker::Lock()
{
	return yol_lock_locker(fLocker) == Y_OK;
}

y_status_t YLocker::LockWithTimeout(y_bigtime_t timeout)
{
	return yol_lock_locker_etc(fLocker, Y_RELATIVE_TIMEOUT, timeout);
}

void YLocker::Unlock()
{
	if (fLocker == NULL)
		return;
	// Zero means free and a negative count means another thread holds it; both are refused here.
	if (CountLocks() <= 0) {
		YOL_WARNING("[SUPPORT]: %s -- Locker didn't locked by current thread.", "Unlock");
		return;
	}
	yol_unlock_locker(fLocker);
}

int64 YLocker::CountLocks() const
{
	return yol_count_locker_locks(fLocker);
}

bool YLocker::IsLockedByCurrentThread() const
{
	return CountLocks() > 0;
}

YSimpleLocker::YSimpleLocker(bool fatalOnFailure)
	: fLocker(yol_create_simple_locker())
{
	// Without fatalOnFailure a failed creation shows only when Lock() returns false.
	if (fLocker == NULL && fatalOnFailure)
		YOL_ERROR("[SUPPORT]: %s --- Create simple locker failed!", "YSimpleLocker");
}

YSimpleLocker::~YSimpleLocker(void)
{
	if (fLocker != NULL)
		yol_delete_simple_locker(fLocker);
}

bool YSimpleLocker::Lock()
{
	return fLocker != NULL && yol_lock_simple_locker(fLocker);
}

void YSimpleLocker::Unlock()
{
	if (fLocker != NULL)
		yol_unlock_simple_locker(fLocker);
}
