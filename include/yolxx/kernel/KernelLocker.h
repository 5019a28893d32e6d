#pragma once
// The kernel locker: a recursive lock held by one thread any number of times (64-bit depth),
// waited for with a time-out, closed for good (every waiter fails) and shared by reference count.
// Any thread may call any function; only the holder may unlock.
//
// | state  | lock by holder | lock by others           | unlock by holder   | close         |
// | free   | -              | held, depth 1            | -1 + warning       | closed        |
// | held   | depth + 1      | waits (time-out applies) | depth - 1, at 0 free | closed      |
// | closed | -1             | -1                       | still works        | -1            |

#include <yolxx/support/SupportDefs.h>

struct yol_locker;

// A new locker with one reference, or NULL.
YOLXX_EXPORT yol_locker *yol_create_locker(void);
// 0, -1 (closed, or the depth would overflow), Y_TIMED_OUT, Y_WOULD_BLOCK, or Y_BAD_VALUE for a
// NULL locker or a negative time-out. Unlike the other waits, a time-out of 0 still asks the
// platform, with a deadline that has passed.
YOLXX_EXPORT y_status_t yol_lock_locker_etc(yol_locker *locker, uint32 flags, int64 timeout);
// Relative, without limit.
YOLXX_EXPORT y_status_t yol_lock_locker(yol_locker *locker);
// 0; -1 with a warning when the calling thread does not hold it; Y_BAD_VALUE for NULL.
YOLXX_EXPORT y_status_t yol_unlock_locker(yol_locker *locker);
// The depth when the calling thread holds it, the depth negated when another thread does, 0 when
// free or NULL.
YOLXX_EXPORT int64 yol_count_locker_locks(yol_locker *locker);
// 0, -1 when closed already, Y_BAD_VALUE for NULL. Waiters wake and fail; the holder keeps it.
YOLXX_EXPORT y_status_t yol_close_locker(yol_locker *locker);
// The same locker with one reference more, or NULL (closed, NULL, too many references).
YOLXX_EXPORT yol_locker *yol_clone_locker(yol_locker *locker);
// Drops one reference, freeing the locker with the last: 0, or Y_BAD_VALUE for NULL.
YOLXX_EXPORT y_status_t yol_delete_locker(yol_locker *locker);
