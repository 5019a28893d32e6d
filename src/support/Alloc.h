#pragma once
// The one allocation hook behind YList and YString (and the string copy functions).
// Plain malloc/realloc/free, except that a test can make chosen calls fail, so the failed-growth
// and failed-shrink paths run for real. Internal: not part of the library's interface.

#include <stddef.h>

void *yol_malloc(size_t size);
void *yol_realloc(void *pointer, size_t size);
void yol_free(void *pointer);

// Counts one allocation attempt (yol_malloc and yol_realloc count themselves) and says whether it
// must fail; for allocators outside the hook, such as new[].
bool yol_alloc_refused();

// Test only: of the allocation attempts from now on, the nth (1 = the next one) and the count - 1
// after it fail. A count of 0 or less, or yol_alloc_fail_reset(), turns failing off.
void yol_alloc_fail(int nth, int count = 1);
void yol_alloc_fail_reset();
// Test only: the attempts counted since the last yol_alloc_fail (counted only while armed).
int yol_alloc_attempts();

// Test only: makes allocation attempts fail while in scope (see yol_alloc_fail).
class YolAllocFailure {
public:
	explicit YolAllocFailure(int nth, int count = 1) { yol_alloc_fail(nth, count); }
	~YolAllocFailure() { yol_alloc_fail_reset(); }

	YolAllocFailure(const YolAllocFailure &) = delete;
	YolAllocFailure &operator=(const YolAllocFailure &) = delete;
};
