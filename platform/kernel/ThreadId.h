#pragma once
// The calling thread's id, from a per-process counter: a thread the stand-in did not create gets
// one on its first call. Private to the platform stand-in.

#include <stdint.h>

#include "platform/kernel/Kernel.h"

namespace platform {
namespace kernel {

extern thread_local thread_id tls_thread_id __attribute__((tls_model("initial-exec")));

// Gives the calling thread, which has no id yet, a record and an id.
thread_id adopt_current_thread();

inline thread_id current_thread_id()
{
	thread_id id = tls_thread_id;
	return id != 0 ? id : adopt_current_thread();
}

}  // namespace kernel
}  // namespace platform
