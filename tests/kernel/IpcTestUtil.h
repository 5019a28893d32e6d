#pragma once
// Helpers of the area, semaphore and port tests: captured log output, bounded polling, and names
// of a given length.

#include <gtest/gtest.h>

#include <string>

#include <yolxx/kernel/Time.h>

#include "common/Wait.h"

namespace ipc_test {

constexpr y_bigtime_t kSecond = 1000000;

// What the call wrote to standard output (where warnings go).
template <class F>
std::string Captured(F call)
{
	testing::internal::CaptureStdout();
	call();
	return testing::internal::GetCapturedStdout();
}

// Polls the condition until it holds or the limit (microseconds) passes.
template <class F>
bool HoldsWithin(y_bigtime_t limit, F condition)
{
	return test_wait::WaitUntil(condition, std::chrono::microseconds(limit));
}

// A name of exactly length characters starting with the prefix.
inline std::string NameOfLength(const std::string &prefix, size_t length)
{
	std::string name = prefix.substr(0, length);
	while (name.size() < length)
		name += (char)('a' + name.size() % 26);
	return name;
}

}  // namespace ipc_test
