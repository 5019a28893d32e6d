#pragma once
// The library's one clock, the real-time clock in microseconds since 1970, with system time
// (microseconds since boot) derived from it, and sleeping. Every deadline and every "when" stamp
// uses this clock. Any thread may call any of these functions.

#include <yolxx/support/SupportDefs.h>

// Time-out flags of the kernel layer's waits: only Y_ABSOLUTE_TIMEOUT is tested, any other value
// counts as relative.
constexpr uint32 Y_RELATIVE_TIMEOUT = 8;
constexpr uint32 Y_ABSOLUTE_TIMEOUT = 16;
// As a relative time-out: no limit. As an absolute one it is a deadline like any other.
constexpr y_bigtime_t Y_INFINITE_TIMEOUT = (y_bigtime_t)0x7fffffffffffffffLL;

// Time bases of y_snooze_until.
constexpr int32 Y_SYSTEM_TIMEBASE = 0;
constexpr int32 Y_REAL_TIME_TIMEBASE = 1;

// The moment of boot in real-time-clock microseconds.
YOLXX_EXPORT y_bigtime_t yol_system_boot_time(void);
YOLXX_EXPORT y_bigtime_t yol_real_time_clock_usecs(void);
YOLXX_EXPORT y_bigtime_t y_real_time_clock_usecs(void);
// Seconds since 1970.
YOLXX_EXPORT uint32 yol_real_time_clock(void);
YOLXX_EXPORT uint32 y_real_time_clock(void);
// yol_real_time_clock_usecs() - yol_system_boot_time(), always the difference of the two.
YOLXX_EXPORT y_bigtime_t y_system_time(void);

// Sleep t microseconds: 0, or -1 (no sleep) when t is 0 or negative or the sleep fails.
YOLXX_EXPORT y_status_t yol_snooze(y_bigtime_t t);
YOLXX_EXPORT y_status_t y_snooze(y_bigtime_t t);
// Sleep until the clock of the time base reaches t: 0, or -1 for a negative t, a time base
// other than Y_SYSTEM_TIMEBASE and Y_REAL_TIME_TIMEBASE, or a failed sleep.
YOLXX_EXPORT y_status_t yol_snooze_until(y_bigtime_t t, int32 timebase);
YOLXX_EXPORT y_status_t y_snooze_until(y_bigtime_t t, int32 timebase);
