// A looper's thread carries the looper's name to the operating system, and many loopers quitting
// one after another leave no thread record read after it is freed.

#include <gtest/gtest.h>

#include <dirent.h>
#include <stdio.h>

#include <string>

#include <yolxx/app/Looper.h>

#include "MessagingTestUtil.h"

using namespace messaging_test;

namespace {

// The names of every thread of this process, from /proc/self/task/*/comm.
std::vector<std::string> task_names()
{
	std::vector<std::string> names;
	DIR *dir = opendir("/proc/self/task");
	if (dir == NULL)
		return names;
	while (struct dirent *entry = readdir(dir)) {
		if (entry->d_name[0] == '.')
			continue;
		std::string path = std::string("/proc/self/task/") + entry->d_name + "/comm";
		FILE *file = fopen(path.c_str(), "r");
		if (file == NULL)
			continue;
		char line[64] = {};
		if (fgets(line, sizeof(line), file) != NULL) {
			std::string name = line;
			if (!name.empty() && name.back() == '\n')
				name.pop_back();
			names.push_back(name);
		}
		fclose(file);
	}
	closedir(dir);
	return names;
}

int count_named(const std::string &name)
{
	int count = 0;
	for (const std::string &shown : task_names())
		count += shown == name;
	return count;
}

TEST(LooperThreadName, TheThreadIsNamedAfterTheLooper)
{
	RecordingLooper *looper = new RecordingLooper("window: Untitled document");
	ASSERT_NE(looper->Run(), nullptr);
	// Cut to the 15 bytes the system keeps.
	EXPECT_EQ(count_named("window: Untitl"), 0);
	EXPECT_EQ(count_named("window: Untitle"), 1);
	QuitLooper(looper);
}

TEST(LooperThreadName, LoopersQuittingInARowFreeEachThreadRecordOnce)
{
	y_bigtime_t end = y_system_time() + 2000000;
	int rounds = 0;
	for (; rounds < 2000 && y_system_time() < end; rounds++) {
		RecordingLooper *looper = new RecordingLooper("short-lived");
		ASSERT_NE(looper->Run(), nullptr);
		QuitLooper(looper);
	}
	EXPECT_GT(rounds, 50);
}

}  // namespace
