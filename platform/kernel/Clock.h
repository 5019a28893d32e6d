#pragma once
// Deadline arithmetic shared by the stand-in's waits. Private to the platform stand-in.

#include "platform/kernel/Futex.h"
#include "platform/kernel/Kernel.h"

namespace platform {
namespace kernel {

// a + b, held at the int64_t limits instead of overflowing (the upper limit is kNoDeadline).
int64_t saturating_add(int64_t a, int64_t b);

// The real-time deadline of a wait's flags and time-out (see Kernel.h); tryOnly is set for a
// relative time-out of 0 or less, which must not wait at all.
int64_t deadline_from(uint32_t flags, bigtime_t timeout, bool *tryOnly);

}  // namespace kernel
}  // namespace platform
