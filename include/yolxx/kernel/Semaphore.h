#pragma once
// Counting semaphores with signed 64-bit counts: an acquirer asks for any positive count and
// waits, with a time-out, until that much is available. A semaphore is local to the process or
// named; a named one lives in a shared area of domain "ssem" and can be opened by name from any
// process of the user. Loopers, messengers, ports and alerts wait on these.
//
// | state  | acquire c                              | release c   | close        |
// | open   | takes c when there, else waits         | adds c      | closed       |
// | closed | takes c when there, else -1 (no wait)  | -1          | -1           |
//
// Closing wakes every waiter, which fails. Any thread of any process may call any function; a
// handle is deleted once, by one thread (threads still waiting inside it when the semaphore goes
// wake up and fail). What a process that died while it waited or held handles had added to a
// named semaphore is taken off again by the others; count it had acquired stays taken.

#include <yolxx/kernel/Area.h>
#include <yolxx/support/SupportDefs.h>

struct yol_sem;

// Release flag: the count is added without waking a waiter.
constexpr uint32 Y_DO_NOT_RESCHEDULE = 2;

struct yol_sem_info {
	char name[33];	// empty for a local semaphore
	int64 team;	// of the latest successful acquirer
	int64 thread;
	int64 count;	// available minus what waiters ask for
	bool closed;
};

// A non-empty name makes a named semaphore (1 to 28 characters; longer names warn and fail, names
// of more than 32 characters fail silently; an existing name fails); NULL or "" a local one. NULL
// for a negative count or any failure.
YOLXX_EXPORT yol_sem *yol_create_sem(int64 count, const char *name, yol_area_access access);
// A new handle on the named semaphore, or NULL (also once its creator has deleted its handle).
YOLXX_EXPORT yol_sem *yol_clone_sem(const char *name);
// Another handle on the same semaphore: for a local one the same handle with one reference more.
YOLXX_EXPORT yol_sem *yol_clone_sem_by_source(yol_sem *sem);
// Releases a handle: 0, -1, or Y_BAD_VALUE. The last handle of a semaphore deletes it.
YOLXX_EXPORT y_status_t yol_delete_sem(yol_sem *sem);
// As yol_delete_sem, but the flag says whether the last handle deletes the semaphore and its
// creator marks the area deleted; on a local semaphore a true flag refuses further clones.
YOLXX_EXPORT y_status_t yol_delete_sem_etc(yol_sem *sem, bool deleteObjects);
// 0, -1 when already closed, Y_BAD_VALUE for NULL.
YOLXX_EXPORT y_status_t yol_close_sem(yol_sem *sem);
// 0, -1 (closed, gone, overflow), Y_TIMED_OUT, Y_WOULD_BLOCK (relative time-out 0 and not enough
// count), or Y_BAD_VALUE (NULL, count below 1, negative time-out).
YOLXX_EXPORT y_status_t yol_acquire_sem_etc(yol_sem *sem, int64 count, uint32 flags,
	int64 timeout);
// Count 1, without limit.
YOLXX_EXPORT y_status_t yol_acquire_sem(yol_sem *sem);
// 0, -1 (closed, gone, overflow), or Y_BAD_VALUE (NULL, negative count).
YOLXX_EXPORT y_status_t yol_release_sem_etc(yol_sem *sem, int64 count, uint32 flags);
YOLXX_EXPORT y_status_t yol_release_sem(yol_sem *sem);
// The count, negated by what waiters ask for while any wait: 0, -1 when gone, Y_BAD_VALUE.
YOLXX_EXPORT y_status_t yol_get_sem_count(yol_sem *sem, int64 *count);
YOLXX_EXPORT y_status_t yol_get_sem_info(yol_sem *sem, yol_sem_info *info);
