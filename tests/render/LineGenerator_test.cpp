/*
 * Checks YLineGenerator, which turns a line into one run of pixels per row, or per column when
 * loop_x is set. Start gives the first run and the signed number of steps along the major axis;
 * Next then updates only the minor coordinate and the run, leaving the caller to advance the major
 * one. Walk plays that caller and turns the signed runs into ordered spans, on which the later
 * tests check coverage and connection.
 */
#include <yolxx/render/LineGenerator.h>

#include <math.h>

#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Major is the row, or the column with loop_x; lo and hi are both part of the run, so it holds hi
// - lo + 1 pixels.
struct LineRun {
	int32 major;
	int32 lo;
	int32 hi;
};

// Every run of the line, in order, as inclusive spans on the minor axis.
bool
Walk(YPoint from, YPoint to, bool loop_x, std::vector<LineRun> &runs)
{
	YLineGenerator line(from, to);
	int32 x, y, step, run;
	if (!line.Start(x, y, step, run, loop_x, 1))
		return false;
	// References let one loop serve both modes: Next writes straight into x or y, whichever is the
	// minor axis.
	int32 &major = loop_x ? x : y;
	int32 &minor = loop_x ? y : x;
	do {
		// A run's sign tells which way it extends from minor: 10 with run -10 becomes 0 to 10, and
		// 9 with run 1 becomes 9 to 10.
		runs.push_back(LineRun{major, run < 0 ? minor + run : minor, run < 0 ? minor : minor + run});
		if (!line.Next(minor, run))
			break;
		// Must follow a successful Next, so the major coordinate never moves past the last run. A
		// step of 0 would count as backwards here, but such a line has a single run and leaves the
		// loop above.
		major += step < 1 ? -1 : 1;
	} while (runs.size() < 100000);
	return true;
}

TEST(LineGenerator, StartGivesTheFirstRun)
{
	// Pixels are found by rounding down, not towards zero: -5.5 falls in pixel -6, so the run from
	// 3 is -9. The run's direction need not follow the line's: the backwards line heads left, yet
	// starts at 9 with run 1, covering 9 and 10.
	struct Row {
		const char *what;
		YPoint from, to;
		bool loop_x;
		int32 x, y, step, run;
	} rows[] = {
		{"a row between pixel centres is one run from its far end", YPoint(0.5f, 5.5f),
			YPoint(10.5f, 5.5f), false, 10, 5, 0, -10},
		{"an end on a pixel boundary leaves out the pixel beyond", YPoint(0, 5), YPoint(10, 5),
			false, 9, 5, 0, -9},
		{"a line of no length on integer coordinates is one pixel", YPoint(5, 5), YPoint(5, 5),
			false, 5, 5, 0, 0},
		{"a line of no length at a centre is one pixel", YPoint(5.5f, 5.5f),
			YPoint(5.5f, 5.5f), false, 5, 5, 0, 0},
		{"negative coordinates are walked like any other", YPoint(-5.5f, 0.5f),
			YPoint(3.5f, 0.5f), false, 3, 0, 0, -9},
		{"a flat line starts with the pixel of its start", YPoint(0.5f, 0.5f),
			YPoint(10.5f, 5.5f), false, 0, 0, 5, 0},
		{"the same line backwards starts with a run of two", YPoint(10.5f, 5.5f),
			YPoint(0.5f, 0.5f), false, 9, 5, -5, 1},
		{"a column in column mode is one run", YPoint(0.5f, 0.5f), YPoint(0.5f, 10.5f), true,
			0, 10, 0, -10},
		{"a row in column mode steps along x", YPoint(0.5f, 0.5f), YPoint(3.5f, 0.5f), true,
			0, 0, 3, 0},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.what);
		YLineGenerator line(row.from, row.to);
		// No row expects -1 in any of the four outputs, so one left unwritten shows up.
		int32 x = -1, y = -1, step = -1, run = -1;
		ASSERT_TRUE(line.Start(x, y, step, run, row.loop_x, 1));
		EXPECT_EQ(x, row.x);
		EXPECT_EQ(y, row.y);
		EXPECT_EQ(step, row.step);
		EXPECT_EQ(run, row.run);
	}
}

// East is towards larger x and north towards smaller y, so (5, -5) is code 1. A line of no length
// shares code 0 with east.
TEST(LineGenerator, DirectionCodesRunCounterClockwiseFromEast)
{
	struct Row {
		YPoint to;
		uint8 direction;
	} rows[] = {
		{YPoint(5, 0), 0}, {YPoint(0, 0), 0}, {YPoint(5, -5), 1}, {YPoint(0, -5), 2},
		{YPoint(-5, -5), 3}, {YPoint(-5, 0), 4}, {YPoint(-5, 5), 5}, {YPoint(0, 5), 6},
		{YPoint(5, 5), 7},
	};
	for (const Row &row : rows)
		EXPECT_EQ(YLineGenerator(YPoint(0, 0), row.to).Direction(), row.direction);
}

// The limit of 2^30 is about 1.07e9, so 3e9 and -2e9 are both beyond it.
TEST(LineGenerator, StartRefusesBadPixelSizesAndCoordinates)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const float inf = std::numeric_limits<float>::infinity();
	struct Row {
		const char *what;
		YPoint from, to;
		float pixel_size;
	} rows[] = {
		{"pixel size 0", YPoint(0, 0), YPoint(5, 5), 0},
		{"pixel size -1", YPoint(0, 0), YPoint(5, 5), -1},
		{"pixel size NaN", YPoint(0, 0), YPoint(5, 5), nan},
		{"a NaN start", YPoint(nan, 0), YPoint(5, 5), 1},
		{"an infinite end", YPoint(0, 0), YPoint(inf, 5), 1},
		{"an end beyond 2^30 pixels", YPoint(0, 0), YPoint(3e9f, 5), 1},
		{"a start beyond -2^30 pixels", YPoint(0, -2e9f), YPoint(5, 5), 1},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.what);
		YLineGenerator line(row.from, row.to);
		int32 x, y, step, run;
		EXPECT_FALSE(line.Start(x, y, step, run, false, row.pixel_size));
	}
}

TEST(LineGenerator, PixelSizeScalesTheCoordinates)
{
	// Dividing by the pixel size 2 turns the ends into (0.5, 5.5) and (10.5, 5.5), a single run
	// from 10 back to 0.
	YLineGenerator line(YPoint(1, 11), YPoint(21, 11));
	int32 x, y, step, run;
	ASSERT_TRUE(line.Start(x, y, step, run, false, 2));
	EXPECT_EQ(x, 10);
	EXPECT_EQ(y, 5);
	EXPECT_EQ(step, 0);
	EXPECT_EQ(run, -10);
}

// The diagonal covers rows 0, 1 and 2: Start gives the first and two calls of Next the others.
// Asking again after the end must stay false.
TEST(LineGenerator, NextIsFalseOnceTheLastRowIsGiven)
{
	YLineGenerator line(YPoint(0.5f, 0.5f), YPoint(2.5f, 2.5f));
	int32 x, y, step, run;
	ASSERT_TRUE(line.Start(x, y, step, run, false, 1));
	EXPECT_TRUE(line.Next(x, run));
	EXPECT_TRUE(line.Next(x, run));
	EXPECT_EQ(x, 2);
	EXPECT_EQ(run, 0);
	EXPECT_FALSE(line.Next(x, run));
	EXPECT_FALSE(line.Next(x, run));
}

// Lines between pixel centres in every direction and both modes: one run per row (column) from
// the start's to the end's, each touching the one before, starting at the start pixel and ending
// at the end pixel, without overlaps.
TEST(LineGenerator, LinesBetweenCentresAreConnectedRunsFromEndToEnd)
{
	for (int loop = 0; loop < 2; loop++) {
		const bool loop_x = loop == 1;
		for (int dx = -9; dx <= 9; dx++) {
			for (int dy = -9; dy <= 9; dy++) {
				SCOPED_TRACE(testing::Message() << "to (" << dx << ", " << dy << ") loop_x "
					<< loop_x);
				std::vector<LineRun> runs;
				ASSERT_TRUE(Walk(YPoint(0.5f, 0.5f), YPoint(dx + 0.5f, dy + 0.5f), loop_x,
					runs));
				const int32 majorEnd = loop_x ? dx : dy, minorEnd = loop_x ? dy : dx;
				// Stops the test here on a wrong count; at least one run is then certain, which
				// front and back need.
				ASSERT_EQ((int32)runs.size(), abs(majorEnd) + 1);
				EXPECT_EQ(runs.front().major, 0);
				EXPECT_EQ(runs.back().major, majorEnd);
				EXPECT_TRUE(runs.front().lo <= 0 && runs.front().hi >= 0);
				EXPECT_TRUE(runs.back().lo <= minorEnd && runs.back().hi >= minorEnd);
				int32 covered = 0;
				for (size_t i = 0; i < runs.size(); i++) {
					covered += runs[i].hi - runs[i].lo + 1;
					if (i > 0) {
						// Spans may meet side by side or diagonally, but not leave a gap. Overlaps
						// pass this check and are caught by the sum in covered: to (9, 3) by rows,
						// 4 runs must add up to exactly 10 pixels.
						EXPECT_TRUE(runs[i].lo <= runs[i - 1].hi + 1
							&& runs[i].hi >= runs[i - 1].lo - 1) << "row " << i;
					}
				}
				// A flat line takes each minor coordinate once, a steep one a pixel per row.
				if (abs(minorEnd) >= abs(majorEnd))
					EXPECT_EQ(covered, abs(minorEnd) + 1);
				else
					EXPECT_EQ(covered, (int32)runs.size());
			}
		}
	}
}

TEST(LineGenerator, AVeryFlatLineIsOneRunPerRowWithoutStepping)
{
	std::vector<LineRun> runs;
	// A float still holds the half exactly at 4000000.5, so the end stays on a pixel centre.
	ASSERT_TRUE(Walk(YPoint(0.5f, 0.5f), YPoint(4000000.5f, 1.5f), false, runs));
	ASSERT_EQ(runs.size(), 2u);
	EXPECT_EQ(runs[0].lo, 0);
	EXPECT_EQ(runs[1].hi, 4000000);
	// The first run must stop right before the second begins, so the two cover 0 to 4000000
	// without gap or overlap.
	EXPECT_EQ(runs[0].hi + 1, runs[1].lo);
}

}
