#pragma once
// The one time-out rule of the kernel layer's waits (lockers, semaphores, ports, threads), applied
// once on entry, and its hand-over to the platform's absolute system-time waits.

#include <yolxx/kernel/Time.h>
#include <yolxx/support/SupportDefs.h>

struct yol_deadline {
	bool unlimited;
	y_bigtime_t deadline;	// real-time-clock microseconds, when limited
	y_bigtime_t now;	// the one clock reading taken on entry
};

// Y_BAD_VALUE for a negative time-out; otherwise fills the deadline and gives Y_OK.
y_status_t yol_compute_deadline(uint32 flags, y_bigtime_t timeout, yol_deadline *out);

// A finite deadline equal to the entry time: a wait that must not wait (relative time-out 0).
inline bool yol_deadline_is_now(const yol_deadline &d)
{
	return !d.unlimited && d.deadline == d.now;
}

// The platform wait's flags and time-out: an unlimited wait, or an absolute system-time deadline.
void yol_deadline_to_platform(const yol_deadline &d, uint32 *flags, y_bigtime_t *timeout);

// The status of a failed platform wait: Y_TIMED_OUT and Y_WOULD_BLOCK pass, anything else is -1.
y_status_t yol_wait_failure(y_status_t platformStatus);
