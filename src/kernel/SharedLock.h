#pragma once
// Robust process-shared mutexes kept in shared areas: the lock of a named semaphore's block and
// of a named port. A holder that dies at any instant leaves the mutex to the next taker, who is
// told so and repairs what the mutex guards. A taker may give up at a deadline.

#include <pthread.h>

#include <yolxx/support/SupportDefs.h>

#include "kernel/Timeout.h"

// Sets up the mutex in fresh shared memory.
void yol_init_shared_lock(pthread_mutex_t *lock);

// Takes the mutex, without limit (deadline NULL) or until the deadline: Y_OK, with *ownerDied set
// when a holder died holding it; Y_WOULD_BLOCK (it was held and the deadline is the entry time),
// Y_TIMED_OUT, or Y_ERROR when the mutex cannot be used.
y_status_t yol_take_shared_lock(pthread_mutex_t *lock, const yol_deadline *deadline,
	bool *ownerDied);
