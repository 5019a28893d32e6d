// Clocks and sleeping of the platform stand-in. The real-time clock is the one clock; the boot time
// is read once, so system time is real time minus a constant.

#include <errno.h>
#include <time.h>

#include "platform/kernel/Clock.h"
#include "platform/kernel/Kernel.h"

namespace platform {
namespace kernel {

namespace {

// Turns clock readings into microsecond counts, and time-outs into absolute deadlines on the
// real-time clock. Relative times are added to the current real time and system times are shifted
// by boot_time(). These sums saturate, so a huge time-out becomes kNoDeadline instead of wrapping
// into the past. The snooze calls sleep on such a deadline.
int64_t read_clock(clockid_t id)
{
	struct timespec ts;
	clock_gettime(id, &ts);
	return (int64_t)ts.tv_sec * 1000000 + ts.tv_nsec / 1000;
}

int64_t compute_boot_time()
{
	// With a real time of 1000 s and 400 s since boot, this gives 600 s, in microseconds.
	return read_clock(CLOCK_REALTIME) - read_clock(CLOCK_BOOTTIME);
}

}  // namespace

bigtime_t boot_time()
{
	static const int64_t sBootTime = compute_boot_time();
	return sBootTime;
}

bigtime_t real_time_clock_usecs()
{
	return read_clock(CLOCK_REALTIME);
}

uint32_t real_time_clock()
{
	struct timespec ts;
	clock_gettime(CLOCK_REALTIME, &ts);
	return (uint32_t)ts.tv_sec;
}

bigtime_t system_time()
{
	return real_time_clock_usecs() - boot_time();
}

int64_t saturating_add(int64_t a, int64_t b)
{
	int64_t r;
	// A sum overflows only when both operands have the same sign, so the sign of b alone picks the
	// limit.
	if (__builtin_add_overflow(a, b, &r))
		return b > 0 ? kNoDeadline : (int64_t)0x8000000000000000LL;
	return r;
}

int64_t deadline_from(uint32_t flags, bigtime_t timeout, bool *tryOnly)
{
	*tryOnly = false;
	// Tested first, so the absolute flag wins when both flags are set.
	if (flags & B_ABSOLUTE_TIMEOUT)
		return saturating_add(timeout, boot_time());
	if (flags & B_RELATIVE_TIMEOUT) {
		if (timeout <= 0) {
			*tryOnly = true;
			return 0;
		}
		if (timeout == B_INFINITE_TIMEOUT)
			return kNoDeadline;
		return saturating_add(real_time_clock_usecs(), timeout);
	}
	return kNoDeadline;
}

static status_t sleep_until_real(int64_t deadline)
{
	struct timespec ts;
	ts.tv_sec = deadline / 1000000;
	ts.tv_nsec = (long)(deadline % 1000000) * 1000;
	for (;;) {
		// The deadline is absolute, so going round again after EINTR does not lengthen the sleep.
		int r = clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &ts, NULL);
		if (r == 0)
			return B_OK;
		if (r != EINTR)
			return B_ERROR;
	}
}

status_t snooze(bigtime_t microseconds)
{
	if (microseconds <= 0)
		return B_OK;
	return sleep_until_real(saturating_add(real_time_clock_usecs(), microseconds));
}

status_t snooze_until(bigtime_t time, uint32_t timebase)
{
	int64_t deadline;
	if (timebase == B_SYSTEM_TIMEBASE)
		deadline = saturating_add(time, boot_time());
	else if (timebase == B_REAL_TIME_TIMEBASE)
		deadline = time;
	else
		return B_BAD_VALUE;
	if (deadline <= real_time_clock_usecs())
		return B_OK;
	return sleep_until_real(deadline);
}

}  // namespace kernel
}  // namespace platform
