// Clocks, sleeping and the one time-out rule.

#include <gtest/gtest.h>

#include <yolxx/kernel/Time.h>

#include "kernel/Timeout.h"

TEST(Time, SystemTimeIsTheDifferenceOfTheTwoClocks)
{
	y_bigtime_t before = yol_real_time_clock_usecs();
	y_bigtime_t system = y_system_time();
	y_bigtime_t after = y_real_time_clock_usecs();
	// System time plus boot time must give the real time. The system clock is read between two
	// real-time readings, so the sum has to lie between them.
	EXPECT_GE(system + yol_system_boot_time(), before);
	EXPECT_LE(system + yol_system_boot_time(), after);
	EXPECT_GT(yol_system_boot_time(), 0);
	// The seconds clock is read later than after and may have moved on to the next second, hence
	// the tolerance of 1.
	EXPECT_NEAR((double)y_real_time_clock(), (double)(after / 1000000), 1.0);
	EXPECT_EQ(yol_real_time_clock(), y_real_time_clock());
}

TEST(Time, SnoozeRefusesWhatItCannotSleep)
{
	// Zero or negative lengths, a negative moment and the unknown time base 2 are errors. A moment
	// already past, such as 0 or 1, is not: there is nothing left to sleep.
	struct Case {
		y_status_t (*call)();
		y_status_t expected;
	} cases[] = {
		{[] { return y_snooze(0); }, Y_ERROR},
		{[] { return yol_snooze(-5); }, Y_ERROR},
		{[] { return yol_snooze_until(-1, Y_SYSTEM_TIMEBASE); }, Y_ERROR},
		{[] { return yol_snooze_until(y_system_time() + 100, 2); }, Y_ERROR},
		{[] { return y_snooze_until(0, Y_REAL_TIME_TIMEBASE); }, Y_OK},
		{[] { return yol_snooze_until(1, Y_SYSTEM_TIMEBASE); }, Y_OK},
	};
	y_bigtime_t start = y_system_time();
	for (const Case &c : cases)
		EXPECT_EQ(c.call(), c.expected);
	// None of the cases may really sleep, so the whole table has to finish within half a second.
	EXPECT_LT(y_system_time() - start, 500000);
}

TEST(Time, SnoozeSleepsAtLeastItsTime)
{
	y_bigtime_t start = y_system_time();
	EXPECT_EQ(y_snooze(2000), Y_OK);
	// Only the lower bound is checked, because the system may wake a sleeper later than asked.
	EXPECT_GE(y_system_time() - start, 2000);
	start = y_real_time_clock_usecs();
	EXPECT_EQ(y_snooze_until(start + 2000, Y_REAL_TIME_TIMEBASE), Y_OK);
	EXPECT_GE(y_real_time_clock_usecs(), start + 2000);
	start = y_system_time();
	EXPECT_EQ(y_snooze_until(start + 2000, Y_SYSTEM_TIMEBASE), Y_OK);
	EXPECT_GE(y_system_time(), start + 2000);
}

TEST(Time, TimeOutRuleGivesDeadlines)
{
	yol_deadline d;
	EXPECT_EQ(yol_compute_deadline(Y_RELATIVE_TIMEOUT, -1, &d), Y_BAD_VALUE);
	EXPECT_EQ(yol_compute_deadline(Y_ABSOLUTE_TIMEOUT, -1, &d), Y_BAD_VALUE);

	ASSERT_EQ(yol_compute_deadline(Y_RELATIVE_TIMEOUT, 0, &d), Y_OK);
	EXPECT_FALSE(d.unlimited);
	EXPECT_TRUE(yol_deadline_is_now(d));

	ASSERT_EQ(yol_compute_deadline(Y_RELATIVE_TIMEOUT, 1000, &d), Y_OK);
	// The deadline is counted from the clock reading kept in d.now, so the sum can be checked
	// exactly.
	EXPECT_EQ(d.deadline, d.now + 1000);
	EXPECT_FALSE(yol_deadline_is_now(d));

	// Any flag but 16 is relative.
	ASSERT_EQ(yol_compute_deadline(0, 1000, &d), Y_OK);
	EXPECT_EQ(d.deadline, d.now + 1000);
	ASSERT_EQ(yol_compute_deadline(Y_ABSOLUTE_TIMEOUT | Y_RELATIVE_TIMEOUT, 1000, &d), Y_OK);
	EXPECT_EQ(d.deadline, d.now + 1000);

	// A relative time-out one below Y_INFINITE_TIMEOUT is unlimited too, while an absolute one
	// stays an ordinary deadline even at Y_INFINITE_TIMEOUT.
	for (y_bigtime_t t : {Y_INFINITE_TIMEOUT, Y_INFINITE_TIMEOUT - 1}) {
		ASSERT_EQ(yol_compute_deadline(Y_RELATIVE_TIMEOUT, t, &d), Y_OK);
		EXPECT_TRUE(d.unlimited);
		EXPECT_FALSE(yol_deadline_is_now(d));
	}

	ASSERT_EQ(yol_compute_deadline(Y_ABSOLUTE_TIMEOUT, Y_INFINITE_TIMEOUT, &d), Y_OK);
	EXPECT_FALSE(d.unlimited);
	EXPECT_EQ(d.deadline, Y_INFINITE_TIMEOUT);
	ASSERT_EQ(yol_compute_deadline(Y_ABSOLUTE_TIMEOUT, 5, &d), Y_OK);
	EXPECT_FALSE(d.unlimited);
	EXPECT_EQ(d.deadline, 5);

	uint32 flags;
	y_bigtime_t timeout;
	// d still holds the absolute deadline 5 in real time. The platform counts from boot, so the
	// boot time is subtracted.
	yol_deadline_to_platform(d, &flags, &timeout);
	EXPECT_EQ(flags, Y_ABSOLUTE_TIMEOUT);
	EXPECT_EQ(timeout, 5 - yol_system_boot_time());
	ASSERT_EQ(yol_compute_deadline(Y_RELATIVE_TIMEOUT, Y_INFINITE_TIMEOUT, &d), Y_OK);
	yol_deadline_to_platform(d, &flags, &timeout);
	// No flag means no time-out; the timeout value is not checked here.
	EXPECT_EQ(flags, 0u);

	EXPECT_EQ(yol_wait_failure(Y_TIMED_OUT), Y_TIMED_OUT);
	EXPECT_EQ(yol_wait_failure(Y_WOULD_BLOCK), Y_WOULD_BLOCK);
	// The two time-out results pass unchanged; another failure becomes Y_ERROR.
	EXPECT_EQ(yol_wait_failure(Y_BAD_VALUE), Y_ERROR);
}
