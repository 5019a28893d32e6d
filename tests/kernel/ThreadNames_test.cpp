// Thread names as the operating system shows them, and thread records that outlive every reader.

#include <gtest/gtest.h>

#include <dirent.h>
#include <stdio.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <yolxx/kernel/Thread.h>
#include <yolxx/kernel/Time.h>

#include "kernel/IpcTestUtil.h"
#include "platform/kernel/Kernel.h"

namespace pk = platform::kernel;

using ipc_test::HoldsWithin;
using ipc_test::kSecond;

namespace {

std::string comm_of(const std::string &task)
{
	std::string path = "/proc/self/task/" + task + "/comm";
	FILE *file = fopen(path.c_str(), "r");
	if (file == NULL)
		return std::string();
	char line[64] = {};
	if (fgets(line, sizeof(line), file) == NULL)
		line[0] = '\0';
	fclose(file);
	std::string name = line;
	if (!name.empty() && name.back() == '\n')
		name.pop_back();
	return name;
}

// The names of every thread of this process.
std::vector<std::string> task_names()
{
	std::vector<std::string> names;
	DIR *dir = opendir("/proc/self/task");
	if (dir == NULL)
		return names;
	while (struct dirent *entry = readdir(dir)) {
		if (entry->d_name[0] != '.')
			names.push_back(comm_of(entry->d_name));
	}
	closedir(dir);
	return names;
}

bool some_thread_is_named(const std::string &name)
{
	for (const std::string &shown : task_names()) {
		if (shown == name)
			return true;
	}
	return false;
}

// Holds its thread until released, and tells what the thread saw of its own name.
struct Holder {
	std::atomic<bool> release{false};
	std::atomic<bool> running{false};
	std::string ownName;
};

int32 hold(void *argument)
{
	Holder *holder = static_cast<Holder *>(argument);
	holder->ownName = comm_of(std::to_string((long)syscall(SYS_gettid)));
	holder->running = true;
	y_bigtime_t end = y_system_time() + 20 * kSecond;
	while (!holder->release && y_system_time() < end)
		y_snooze(1000);
	return 0;
}

}  // namespace

TEST(ThreadName, TheSystemShowsTheFirstFifteenBytes)
{
	struct Case {
		const char *name;
		const char *shown;
	} cases[] = {
		{"worker", "worker"},
		{"fifteen bytes!!", "fifteen bytes!!"},
		{"a name that is longer than fifteen bytes", "a name that is "},
		// "\xc3\xa9" (e acute) would be split by the cut: it goes whole.
		{"fourteen bytes\xc3\xa9", "fourteen bytes"},
	};
	for (const Case &c : cases) {
		Holder holder;
		yol_thread *thread = yol_create_thread(hold, Y_NORMAL_PRIORITY, &holder, NULL);
		ASSERT_NE(thread, nullptr);
		EXPECT_EQ(yol_set_thread_name(thread, c.name), Y_OK);
		ASSERT_EQ(yol_resume_thread(thread), Y_OK);
		ASSERT_TRUE(HoldsWithin(20 * kSecond, [&] { return holder.running.load(); }));
		EXPECT_EQ(holder.ownName, c.shown) << c.name;
		EXPECT_TRUE(some_thread_is_named(c.shown)) << c.name;
		holder.release = true;
		int32 status = -1;
		EXPECT_EQ(yol_wait_for_thread(thread, &status), Y_OK);
		EXPECT_EQ(yol_delete_thread(thread), Y_OK);
	}
}

TEST(ThreadName, ARunningThreadCanBeRenamed)
{
	Holder holder;
	yol_thread *thread = yol_create_thread(hold, Y_NORMAL_PRIORITY, &holder, NULL);
	ASSERT_NE(thread, nullptr);
	ASSERT_EQ(yol_set_thread_name(thread, "first name"), Y_OK);
	ASSERT_EQ(yol_resume_thread(thread), Y_OK);
	ASSERT_TRUE(HoldsWithin(20 * kSecond, [&] { return holder.running.load(); }));
	EXPECT_TRUE(some_thread_is_named("first name"));
	EXPECT_EQ(yol_set_thread_name(thread, "second name"), Y_OK);
	EXPECT_TRUE(some_thread_is_named("second name"));
	EXPECT_FALSE(some_thread_is_named("first name"));
	holder.release = true;
	int32 status = -1;
	EXPECT_EQ(yol_wait_for_thread(thread, &status), Y_OK);
	// An ended thread has no name to change.
	EXPECT_EQ(yol_set_thread_name(thread, "too late"), Y_ERROR);
	EXPECT_EQ(yol_set_thread_name(thread, NULL), Y_BAD_VALUE);
	EXPECT_EQ(yol_set_thread_name(NULL, "none"), Y_BAD_VALUE);
	EXPECT_EQ(yol_delete_thread(thread), Y_OK);
}

namespace {

int32 end_at_once(void *)
{
	return 1;
}

}  // namespace

// The creator's handle goes while the ending thread gives back the last one and frees the
// record: the creator must not read the record after its handle is gone.
TEST(ThreadRecord, DeletingAHandleWhileTheThreadEndsReadsNoFreedRecord)
{
	const int kRounds = 3000;
	y_bigtime_t end = y_system_time() + 2 * kSecond;
	int rounds = 0;
	// At least kMinRounds however loaded the machine is, then more until the deadline.
	const int kMinRounds = 100;
	for (; rounds < kRounds && (rounds < kMinRounds || y_system_time() < end); rounds++) {
		int64 id = 0;
		yol_thread *thread = yol_create_thread(end_at_once, Y_NORMAL_PRIORITY, NULL, &id);
		ASSERT_NE(thread, nullptr);
		ASSERT_EQ(yol_resume_thread(thread), Y_OK);
		// Vary the moment, so the deletion meets the thread's end at every step of it.
		for (int spin = rounds % 64; spin > 0; spin--)
			std::this_thread::yield();
		ASSERT_EQ(yol_delete_thread(thread), Y_OK);
		// Waiting for the end below the kernel layer orders nothing of the deletion before the
		// record is freed, so a late read of it is a race the thread sanitizer reports.
		pk::status_t ignored;
		pk::wait_for_thread((pk::thread_id)id, &ignored);
	}
}

// An adopted thread's creator's handle ends the adoption while another thread deletes the last
// opened handle.
TEST(ThreadRecord, EndingAnAdoptionWhileTheLastHandleGoesReadsNoFreedRecord)
{
	y_bigtime_t end = y_system_time() + kSecond;
	for (int round = 0; round < 500 && y_system_time() < end; round++) {
		std::atomic<yol_thread *> opened{nullptr};
		std::atomic<bool> deleted{false};
		std::thread adopted([&] {
			yol_thread *creator = yol_create_thread_by_current_thread();
			ASSERT_NE(creator, nullptr);
			opened = yol_open_thread(yol_get_current_thread_id());
			ASSERT_NE(opened.load(), nullptr);
			// The other thread deletes the opened handle while this one deletes the creator's.
			EXPECT_EQ(yol_delete_thread(creator), Y_OK);
			HoldsWithin(20 * kSecond, [&] { return deleted.load(); });
		});
		ASSERT_TRUE(HoldsWithin(20 * kSecond, [&] { return opened.load() != nullptr; }));
		EXPECT_EQ(yol_delete_thread(opened), Y_OK);
		deleted = true;
		adopted.join();
	}
}
