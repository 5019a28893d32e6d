// Robust process-shared mutexes in shared areas.

#include "kernel/SharedLock.h"

#include <errno.h>
#include <time.h>

void yol_init_shared_lock(pthread_mutex_t *lock)
{
	pthread_mutexattr_t attributes;
	pthread_mutexattr_init(&attributes);
	pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
	pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
	pthread_mutex_init(lock, &attributes);
	pthread_mutexattr_destroy(&attributes);
}

y_status_t yol_take_shared_lock(pthread_mutex_t *lock, const yol_deadline *deadline,
	bool *ownerDied)
{
	*ownerDied = false;
	int r;
	if (deadline == NULL || deadline->unlimited)
		r = pthread_mutex_lock(lock);
	else {
		// Deadlines are on the real-time clock, as the mutex's are.
		y_bigtime_t at = deadline->deadline < 0 ? 0 : deadline->deadline;
		struct timespec until;
		until.tv_sec = (time_t)(at / 1000000);
		until.tv_nsec = (long)(at % 1000000) * 1000;
		r = pthread_mutex_timedlock(lock, &until);
	}
	if (r == EOWNERDEAD) {
		pthread_mutex_consistent(lock);
		*ownerDied = true;
		return Y_OK;
	}
	if (r == ETIMEDOUT)
		return yol_deadline_is_now(*deadline) ? Y_WOULD_BLOCK : Y_TIMED_OUT;
	return r == 0 ? Y_OK : Y_ERROR;
}
