/*
 * Checks the exact bytes that logging at each level sends to standard output or standard error.
 * Capture runs a callable with both streams redirected and returns the two texts; Log reaches
 * yol_debug_log directly, for levels that have no macro. Errors end the process, so they run as
 * death tests in a child process, judged by its signal and its standard error.
 */
#include <yolxx/support/Log.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/Alloc.h"

namespace {

struct Captured {
	std::string out;
	std::string err;
};

// Runs the call with both standard streams captured.
template<typename Call>
Captured
Capture(Call call)
{
	// Text still waiting in the buffers would otherwise end up in the capture.
	fflush(stdout);
	fflush(stderr);
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	call();
	// Flushes while the streams are still redirected, so that the output of the call is in the
	// captured text.
	fflush(stdout);
	fflush(stderr);
	Captured captured;
	captured.err = testing::internal::GetCapturedStderr();
	captured.out = testing::internal::GetCapturedStdout();
	return captured;
}

// Packs its arguments into the va_list that yol_debug_log expects.
void
Log(int level, const char *format, ...)
{
	va_list args;
	va_start(args, format);
	yol_debug_log(level, format, args);
	va_end(args);
}

// A file that cannot be opened gives an empty string, which then fails the comparison.
std::string
ReadFile(const std::string &path)
{
	std::ifstream file(path, std::ios::binary);
	std::stringstream content;
	content << file.rdbuf();
	return content.str();
}

}	// namespace

TEST(Log, EachLevelWritesItsExactBytes)
{
	struct Case {
		const char *what;
		Captured captured;
		const char *out;
	};
	// The calls run while the table is built; the loop below only compares what they printed.
	const Case cases[] = {
		{"output is the bare text", Capture([] { YOL_OUTPUT("abc"); }), "abc"},
		{"output formats", Capture([] { YOL_OUTPUT("%s=%I64i;", "n", (int64)-7); }), "n=-7;"},
		{"warning", Capture([] { YOL_WARNING("x=%d", 5); }),
			"\x1b[32mWarning: x=5\x1b[0m\n"},
		{"empty warning", Capture([] { YOL_WARNING(""); }), "\x1b[32mWarning: \x1b[0m\n"},
		{"warning of an empty text", Capture([] { YOL_WARNING("%s", ""); }),
			"\x1b[32mWarning: \x1b[0m\n"},
		{"debug prints nothing", Capture([] { YOL_DEBUG("debug %d %s", 1, "x"); }), ""},
		{"level 0 prints nothing", Capture([] { Log(0, "zero"); }), ""},
		{"level 1 through the entry point", Capture([] { Log(1, "one"); }), "one"},
		{"level 2 through the entry point", Capture([] { Log(2, "two"); }),
			"\x1b[32mWarning: two\x1b[0m\n"},
		{"other levels print the bare message and a newline",
			Capture([] { Log(7, "seven %d", 7); }), "seven 7\n"},
		{"negative levels too", Capture([] { Log(-1, "minus"); }), "minus\n"},
		{"an empty output prints nothing", Capture([] { YOL_OUTPUT(""); }), ""},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(c.captured.out, c.out) << c.what;
		EXPECT_EQ(c.captured.err, "") << c.what;
	}
}

TEST(Log, MessageThatCannotBeAllocatedIsPrintedEmpty)
{
	// Every attempt fails until the reset inside the lambda. The message text is lost, but the
	// prefix, colour codes and newline must still appear.
	Captured captured = Capture([] {
		yol_alloc_fail(1, 1 << 30);
		YOL_WARNING("lost %d", 1);
		yol_alloc_fail_reset();
	});
	EXPECT_EQ(captured.out, "\x1b[32mWarning: \x1b[0m\n");
}

TEST(LogDeathTest, ErrorWritesToStandardErrorAndAborts)
{
	// StrEq compares the whole standard error of the child, so extra output fails the test too.
	EXPECT_EXIT(YOL_ERROR("[SUPPORT]: %s --- Create simple locker failed!", "YSimpleLocker"),
		testing::KilledBySignal(SIGABRT),
		testing::StrEq("\x1b[31mError: [SUPPORT]: YSimpleLocker --- Create simple locker "
			"failed!\x1b[0m\n"));
	EXPECT_EXIT(YOL_ERROR(""), testing::KilledBySignal(SIGABRT),
		testing::StrEq("\x1b[31mError: \x1b[0m\n"));
	// Level 3 behaves like YOL_ERROR: it aborts as well.
	EXPECT_EXIT(Log(3, "level %d", 3), testing::KilledBySignal(SIGABRT),
		testing::StrEq("\x1b[31mError: level 3\x1b[0m\n"));
}

TEST(LogDeathTest, ErrorFlushesEarlierOutputFirst)
{
	// Standard output goes to a file, fully buffered: without a flush the lines would be lost.
	std::string path = testing::TempDir() + "log_flush_" + std::to_string(getpid()) + ".txt";
	// The redirection happens in the child and leaves the standard output of the test alone. If it
	// fails, _exit(3) ends the child without SIGABRT, so the test fails.
	EXPECT_EXIT(
		{
			if (freopen(path.c_str(), "w", stdout) == NULL)
				_exit(3);
			YOL_OUTPUT("first ");
			YOL_WARNING("second");
			YOL_ERROR("third");
		},
		testing::KilledBySignal(SIGABRT), testing::StrEq("\x1b[31mError: third\x1b[0m\n"));
	// Read after the child has died, so it holds only what reached the file by then.
	EXPECT_EQ(ReadFile(path), "first \x1b[32mWarning: second\x1b[0m\n");
	unlink(path.c_str());
}
