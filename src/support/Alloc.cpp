/*
 * Passes allocations on to malloc, realloc and free, and can refuse a chosen run of attempts.
 * Arming sets a window of attempt numbers; yol_alloc_refused counts an attempt and tests it
 * against that window.
 */
#include "support/Alloc.h"

#include <limits.h>
#include <stdlib.h>

#include <atomic>

namespace {

// Attempts are numbered from the last arming; those in [first, last] fail. Zero last: disarmed.
std::atomic<int> sAttempts{0};
std::atomic<int> sFirstFailing{0};
std::atomic<int> sLastFailing{0};

}

bool
yol_alloc_refused()
{
	// The common case, nothing armed, costs one relaxed load.
	if (sLastFailing.load(std::memory_order_relaxed) == 0)
		return false;
	// fetch_add returns the old count, so the first attempt after arming is number 1.
	int attempt = sAttempts.fetch_add(1, std::memory_order_relaxed) + 1;
	return attempt >= sFirstFailing.load(std::memory_order_relaxed)
		&& attempt <= sLastFailing.load(std::memory_order_relaxed);
}

void *
yol_malloc(size_t size)
{
	if (yol_alloc_refused())
		return NULL;
	return malloc(size);
}

void *
yol_realloc(void *pointer, size_t size)
{
	if (yol_alloc_refused())
		return NULL;
	return realloc(pointer, size);
}

void
yol_free(void *pointer)
{
	free(pointer);
}

void
yol_alloc_fail(int nth, int count)
{
	// Disarms first; storing sLastFailing at the end arms the new window. With nth 3 and count 2
	// it covers attempts 3 and 4, and an end past INT_MAX is clamped.
	sLastFailing.store(0, std::memory_order_relaxed);
	sAttempts.store(0, std::memory_order_relaxed);
	if (nth < 1 || count < 1)
		return;
	sFirstFailing.store(nth, std::memory_order_relaxed);
	sLastFailing.store(count > INT_MAX - nth ? INT_MAX : nth + count - 1, std::memory_order_relaxed);
}

void
yol_alloc_fail_reset()
{
	yol_alloc_fail(0, 0);
}

int
yol_alloc_attempts()
{
	return sAttempts.load(std::memory_order_relaxed);
}
