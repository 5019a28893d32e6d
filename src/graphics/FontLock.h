#pragma once
// yol_font_mutex: the recursive lock behind the font attribute-record lock and every font
// engine's lock. Internal.
//
// These two locks are taken around every text measurement, often for a few dozen bytes of work,
// so they sit on a plain mutex with the holder and depth kept beside it: the holder relocks and
// unlocks without touching the mutex, any other thread waits on the mutex alone. The holder is
// written only by the thread that holds the mutex; the depth is read and written only by the
// holder. Constant-initialised, so the global record lock exists before any static constructor
// runs and needs no destructor.

#include <pthread.h>

#include <atomic>
#include <mutex>

#include <yolxx/support/Log.h>
#include <yolxx/support/SupportDefs.h>

struct yol_font_mutex {
	constexpr yol_font_mutex() {}

	void Lock()
	{
		pthread_t self = pthread_self();
		if (fHolder.load(std::memory_order_relaxed) == self) {
			fDepth++;
			return;
		}
		fMutex.lock();
		fHolder.store(self, std::memory_order_relaxed);
		fDepth = 1;
	}

	// Warns and does nothing when the calling thread does not hold it.
	void Unlock()
	{
		if (fHolder.load(std::memory_order_relaxed) != pthread_self()) {
			YOL_WARNING("[FONT]: %s --- The lock isn't held by the current thread!", "Unlock");
			return;
		}
		if (--fDepth > 0)
			return;
		fHolder.store(pthread_t(), std::memory_order_relaxed);
		fMutex.unlock();
	}

	bool IsLockedByCurrentThread() const
	{
		return fHolder.load(std::memory_order_relaxed) == pthread_self();
	}

	std::mutex fMutex;
	std::atomic<pthread_t> fHolder{pthread_t()};
	int64 fDepth = 0;
};

// Holds a yol_font_mutex for a scope.
class yol_font_mutex_guard {
public:
	explicit yol_font_mutex_guard(yol_font_mutex &mutex) : fMutex(mutex) { fMutex.Lock(); }
	~yol_font_mutex_guard() { fMutex.Unlock(); }

	yol_font_mutex_guard(const yol_font_mutex_guard &) = delete;
	yol_font_mutex_guard &operator=(const yol_font_mutex_guard &) = delete;

private:
	yol_font_mutex &fMutex;
};
