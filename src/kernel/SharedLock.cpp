// Robust process-shared mutexes in shared areas.

#include "kernel/SharedLock.h"

#include <errno.h>
#include <time.h>

#ifdef YOLXX_TSAN
extern "C" void __tsan_mutex_pre_lock(void *addr, unsigned flags);
extern "C" void __tsan_mutex_post_lock(void *addr, unsigned flags, int recursion);
#endif

namespace {

// The thread sanitizer follows a timed lock only when it succeeds plainly: one taken from a dead
// holder is shown to it as taken.
void note_taken_from_the_dead(pthread_mutex_t *lock, bool timed)
{
#ifdef YOLXX_TSAN
	if (timed) {
		__tsan_mutex_pre_lock(lock, 0);
		__tsan_mutex_post_lock(lock, 0, 0);
	}
#else
	(void)lock;
	(void)timed;
#endif
}

}  // namespace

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
	bool timed = deadline != NULL && !deadline->unlimited;
	if (!timed)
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
		note_taken_from_the_dead(lock, timed);
		pthread_mutex_consistent(lock);
		*ownerDied = true;
		return Y_OK;
	}
	if (r == ETIMEDOUT)
		return yol_deadline_is_now(*deadline) ? Y_WOULD_BLOCK : Y_TIMED_OUT;
	return r == 0 ? Y_OK : Y_ERROR;
}
