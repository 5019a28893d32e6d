#pragma once
// The simple locker: one platform semaphore of count 1; not recursive, no owner (any thread may
// unlock it). Any thread may call any function.

#include <yolxx/support/SupportDefs.h>

struct yol_simple_locker;

// A new simple locker, or NULL.
YOLXX_EXPORT yol_simple_locker *yol_create_simple_locker(void);
// True when acquired; false for NULL or a failed acquire.
YOLXX_EXPORT bool yol_lock_simple_locker(yol_simple_locker *locker);
// Releases it; nothing for NULL.
YOLXX_EXPORT void yol_unlock_simple_locker(yol_simple_locker *locker);
// Deletes it: 0, or -1 for NULL.
YOLXX_EXPORT y_status_t yol_delete_simple_locker(yol_simple_locker *locker);
