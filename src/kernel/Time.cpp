/*
 * Reads the clocks, sleeps, and turns time-outs into deadlines for the kernel layer's waits.
 * Everything rests on the real-time clock; system time is that clock less the boot time, which is
 * fetched once and kept. A wait fixes its deadline on entry, converts it to platform form before
 * blocking, and maps a failed platform status back at the end.
 */
#include <yolxx/kernel/Time.h>

#include "kernel/Timeout.h"
#include "platform/kernel/Kernel.h"

namespace pk = platform::kernel;

y_bigtime_t yol_system_boot_time(void)
{
	// The platform computes it once per process; asking once here keeps every reading cheap.
	static const y_bigtime_t sBootTime = [] {
		pk::system_info info;
		// If the query fails, 0 is kept for the whole process, and system time then equals real
		// time.
		return pk::get_system_info(&info) == pk::B_OK ? info.boot_time : 0;
	}();
	return sBootTime;
}

y_bigtime_t yol_real_time_clock_usecs(void)
{
	return pk::real_time_clock_usecs();
}

y_bigtime_t y_real_time_clock_usecs(void)
{
	return yol_real_time_clock_usecs();
}

uint32 yol_real_time_clock(void)
{
	return pk::real_time_clock();
}

uint32 y_real_time_clock(void)
{
	return yol_real_time_clock();
}

y_bigtime_t y_system_time(void)
{
	return yol_real_time_clock_usecs() - yol_system_boot_time();
}

y_status_t yol_snooze(y_bigtime_t t)
{
	if (t <= 0)
		return Y_ERROR;
	return pk::snooze(t) == pk::B_OK ? Y_OK : Y_ERROR;
}

y_status_t y_snooze(y_bigtime_t t)
{
	return yol_snooze(t);
}

y_status_t yol_snooze_until(y_bigtime_t t, int32 timebase)
{
	if (t < 0)
		return Y_ERROR;
	y_bigtime_t deadline;
	if (timebase == Y_SYSTEM_TIMEBASE) {
		// With a boot time of 1,000,000, a t of 500 becomes 1,000,500 on the real-time clock. A
		// sum too large becomes the furthest deadline.
		if (__builtin_add_overflow(t, yol_system_boot_time(), &deadline))
			deadline = Y_INFINITE_TIMEOUT;
	} else if (timebase == Y_REAL_TIME_TIMEBASE)
		deadline = t;
	else
		return Y_ERROR;
	return pk::snooze_until(deadline, pk::B_REAL_TIME_TIMEBASE) == pk::B_OK ? Y_OK : Y_ERROR;
}

y_status_t y_snooze_until(y_bigtime_t t, int32 timebase)
{
	return yol_snooze_until(t, timebase);
}

y_status_t yol_compute_deadline(uint32 flags, y_bigtime_t timeout, yol_deadline *out)
{
	if (timeout < 0)
		return Y_BAD_VALUE;
	if (flags != Y_ABSOLUTE_TIMEOUT && timeout == Y_INFINITE_TIMEOUT) {
		// No limit whatever the clock says: the locks' common case reads no clock.
		out->now = 0;
		out->unlimited = true;
		out->deadline = Y_INFINITE_TIMEOUT;
		return Y_OK;
	}
	// One reading serves both fields, so a relative time-out of 0 gives a deadline exactly equal
	// to now, which yol_deadline_is_now tests for.
	out->now = yol_real_time_clock_usecs();
	if (flags == Y_ABSOLUTE_TIMEOUT) {
		// An absolute time-out counts as limited, even at Y_INFINITE_TIMEOUT.
		out->unlimited = false;
		out->deadline = timeout;
	} else if (timeout == Y_INFINITE_TIMEOUT
		|| __builtin_add_overflow(out->now, timeout, &out->deadline)) {
		out->unlimited = true;
		out->deadline = Y_INFINITE_TIMEOUT;
	} else
		out->unlimited = false;
	return Y_OK;
}

void yol_deadline_to_platform(const yol_deadline &d, uint32 *flags, y_bigtime_t *timeout)
{
	if (d.unlimited) {
		*flags = 0;
		*timeout = 0;
		return;
	}
	*flags = pk::B_ABSOLUTE_TIMEOUT;
	// A deadline is never negative and the boot time is positive: no overflow.
	*timeout = d.deadline - yol_system_boot_time();
}

y_status_t yol_wait_failure(y_status_t platformStatus)
{
	// Platform codes are compared without conversion, so these two must have the same values on
	// both sides.
	if (platformStatus == Y_TIMED_OUT || platformStatus == Y_WOULD_BLOCK)
		return platformStatus;
	return Y_ERROR;
}
