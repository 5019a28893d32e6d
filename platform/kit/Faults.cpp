// Fault hooks: counters that the failure paths consume.

#include "platform/kit/Faults.h"

#include <atomic>

namespace yolkit {
namespace detail {

namespace {

// Occasions left for each fault: 0 is off, a positive number counts down, a negative one strikes
// without end.
std::atomic<int32_t> sFaults[(int32_t)Fault::kCount];
std::atomic<size_t> sBitmapByteLimit{0};

}  // namespace

void arm_fault(Fault fault, int32_t times)
{
	sFaults[(int32_t)fault].store(times, std::memory_order_relaxed);
}

bool take_fault(Fault fault)
{
	std::atomic<int32_t> &left = sFaults[(int32_t)fault];
	int32_t n = left.load(std::memory_order_relaxed);
	while (n != 0) {
		if (n < 0)
			return true;
		// A failed exchange reloads n and the loop tests it again. Armed with 1, two racing
		// threads get one strike between them: the loser sees 0.
		if (left.compare_exchange_weak(n, n - 1, std::memory_order_relaxed))
			return true;
	}
	return false;
}

void set_bitmap_byte_limit(size_t bytes)
{
	sBitmapByteLimit.store(bytes, std::memory_order_relaxed);
}

size_t bitmap_byte_limit()
{
	return sBitmapByteLimit.load(std::memory_order_relaxed);
}

}  // namespace detail
}  // namespace yolkit
