#pragma once
// yol_font_mutex: the recursive lock behind the font attribute-record lock and every font
// engine's lock. Internal.
//
// These two locks are taken around every text measurement, often for a few dozen bytes of work,
// so they are plain recursive pthread mutexes: the holder relocks without an atomic operation,
// and the mutex itself knows its holder, so an unlock by another thread is refused (and warned
// about) instead of breaking the lock. Constant-initialised, so the global record lock exists
// before any static constructor runs and needs no destructor.

#include <errno.h>
#include <pthread.h>

#include <yolxx/support/Log.h>

struct yol_font_mutex {
	constexpr yol_font_mutex() : fMutex(PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP) {}

	// Fails only when the depth would overflow the mutex's count.
	bool Lock() { return pthread_mutex_lock(&fMutex) == 0; }

	// Warns and does nothing when the calling thread does not hold it.
	void Unlock()
	{
		if (pthread_mutex_unlock(&fMutex) == EPERM)
			YOL_WARNING("[FONT]: %s --- The lock isn't held by the current thread!", "Unlock");
	}

	pthread_mutex_t fMutex;
};

// Holds a yol_font_mutex for a scope.
class yol_font_mutex_guard {
public:
	explicit yol_font_mutex_guard(yol_font_mutex &mutex) : fMutex(mutex), fLocked(mutex.Lock()) {}
	~yol_font_mutex_guard()
	{
		if (fLocked)
			fMutex.Unlock();
	}

	yol_font_mutex_guard(const yol_font_mutex_guard &) = delete;
	yol_font_mutex_guard &operator=(const yol_font_mutex_guard &) = delete;

private:
	yol_font_mutex &fMutex;
	bool fLocked;
};
