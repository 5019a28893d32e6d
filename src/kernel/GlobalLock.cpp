// The system-wide locks of the kernel layer on the platform's robust global locks.

#include "kernel/GlobalLock.h"

#include <yolxx/support/Log.h>

#include "platform/kernel/Kernel.h"

namespace pk = platform::kernel;

namespace {

struct LockKind {
	int32 platformLock;
	const char *lockFailure;
	const char *unlockFailure;
};

const LockKind kKinds[] = {
	{pk::kGlobalPortLock, "[KERNEL]: Can't initialize global port!",
		"[KERNEL]: Can't initialize global port!"},
	{pk::kGlobalSemaphoreLock, "[KERNEL]: Unable to lock the locker for global semaphore.",
		"[KERNEL]: Unable to unlock the locker for global semaphore."},
	{pk::kGlobalAreaLock, "[KERNEL]: Unable to lock the locker for global area.",
		"[KERNEL]: Unable to unlock the locker for global area."},
};

// A previous holder that died leaves the lock taken by the caller: what it guarded is small and
// every user of it checks what it reads.
bool taken(pk::status_t r)
{
	return r == pk::B_OK || r == pk::B_OWNER_DIED;
}

}  // namespace

YolGlobalLock::YolGlobalLock(yol_global_lock_kind kind)
	: fKind(kind)
{
	if (!taken(pk::lock_global(kKinds[kind].platformLock)))
		YOL_ERROR("%s", kKinds[kind].lockFailure);
}

YolGlobalLock::~YolGlobalLock()
{
	if (pk::unlock_global(kKinds[fKind].platformLock) != pk::B_OK)
		YOL_ERROR("%s", kKinds[fKind].unlockFailure);
}

bool yol_global_lock_usable(yol_global_lock_kind kind)
{
	if (!taken(pk::lock_global(kKinds[kind].platformLock)))
		return false;
	return pk::unlock_global(kKinds[kind].platformLock) == pk::B_OK;
}
