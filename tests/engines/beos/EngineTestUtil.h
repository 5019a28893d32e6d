#pragma once
// Helpers of the built-in engine's tests: an application with the engine running on a thread
// of the test's own, a looper standing in for a library window that keeps every message it gets
// (fields in their order), and the kit's view of an engine window.

#include <dirent.h>
#include <stdlib.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <yolxx/app/AppDefs.h>
#include <yolxx/app/Application.h>
#include <yolxx/app/Looper.h>
#include <yolxx/app/Message.h>
#include <yolxx/app/Messenger.h>

#include "app/ApplicationTestUtil.h"
#include "app/MessageFields.h"
#include "common/Wait.h"
#include "engines/beos/BeGraphicsEngine.h"
#include "engines/beos/BeGraphicsWindow.h"
#include "platform/kit/KitTest.h"
#include "platform/kit/Window.h"
#include "storage/StorageTestUtil.h"

// The field names of a message, in their order.
class YMessageInspector {
public:
	static std::vector<std::string> Names(const YMessage &message)
	{
		std::vector<std::string> names;
		for (int32 i = 0; i < message.fFieldCount; i++)
			names.emplace_back(message.fFields[i]->name, message.fFields[i]->nameLength);
		return names;
	}
};

namespace engine_test {

using app_test::RunningApplication;
using messaging_test::Counter;

constexpr const char *kSignature = "application/x-vnd.yolxx-engine-test";

// Every test starts from a quiet kit and a HOME without engine add-ons.
class EngineFixture : public ::testing::Test {
protected:
	void SetUp() override
	{
		yolkit::test::Reset();
		setenv("HOME", fHome.Root().c_str(), 1);
	}
	void TearDown() override { yolkit::test::Reset(); }

	storage_test::TempTree fHome;
};

// A looper in place of a library window: keeps a copy of every message.
class WindowStandIn : public YLooper {
public:
	WindowStandIn() : YLooper("window stand-in") {}

	void MessageReceived(YMessage *message) override { Keep(message); }
	// A library window decides about a user's close itself: kept, not obeyed.
	void DispatchMessage(YMessage *message, YHandler *handler) override
	{
		if (message->what == Y_QUIT_REQUESTED)
			Keep(message);
		else
			YLooper::DispatchMessage(message, handler);
	}
	void Keep(const YMessage *message)
	{
		{
			std::lock_guard<std::mutex> guard(fLock);
			fMessages.push_back(*message);
		}
		fReceived.Add();
	}

	// The first message with that code after `skip` others of it, within the deadline.
	bool WaitFor(uint32 what, YMessage *out, int32 skip = 0)
	{
		return test_wait::WaitUntil([&] {
			std::lock_guard<std::mutex> guard(fLock);
			int32 seen = 0;
			for (const YMessage &m : fMessages) {
				if (m.what == what && seen++ == skip) {
					*out = m;
					return true;
				}
			}
			return false;
		});
	}
	int32 Count(uint32 what)
	{
		std::lock_guard<std::mutex> guard(fLock);
		int32 n = 0;
		for (const YMessage &m : fMessages)
			n += m.what == what ? 1 : 0;
		return n;
	}
	std::vector<uint32> Whats()
	{
		std::lock_guard<std::mutex> guard(fLock);
		std::vector<uint32> whats;
		for (const YMessage &m : fMessages)
			whats.push_back(m.what);
		return whats;
	}
	void Clear()
	{
		std::lock_guard<std::mutex> guard(fLock);
		fMessages.clear();
	}

	Counter fReceived;

private:
	std::mutex fLock;
	std::vector<YMessage> fMessages;
};

// An application with the built-in engine, running on its own thread.
class EngineApplication {
public:
	EngineApplication() : fApp(kSignature, true) {}

	YBeGraphicsEngine *Engine() const
	{
		return dynamic_cast<YBeGraphicsEngine *>(YApplicationInspector::Engine(fApp.Get()));
	}
	void Stop() { fApp.Stop(); }

	RunningApplication<YApplication> fApp;
};

// The kit window behind an engine window, and its screen id.
inline yolkit::BWindow *
NativeOf(YBeGraphicsWindow *window)
{
	const yolkit::BMessenger *messenger = window->CopyMessenger();
	if (messenger == nullptr)
		return nullptr;
	yolkit::BLooper *looper = nullptr;
	messenger->Target(&looper);
	return dynamic_cast<yolkit::BWindow *>(looper);
}

inline int32
ScreenIdOf(YBeGraphicsWindow *window)
{
	return yolkit::test::IdOf(NativeOf(window));
}

inline yolkit::test::WindowInfo
InfoOf(YBeGraphicsWindow *window)
{
	yolkit::test::WindowInfo info{};
	EXPECT_TRUE(yolkit::test::Window(ScreenIdOf(window), &info));
	return info;
}

// A window of the engine, through the library's call.
inline YBeGraphicsWindow *
MakeWindow(YBeGraphicsEngine *engine, int32 x, int32 y, uint32 w, uint32 h)
{
	return dynamic_cast<YBeGraphicsWindow *>(engine->CreateWindow(x, y, w, h));
}

// Threads of this process, from /proc. Take the count to come back to with ThreadBaseline.
inline int32
CountProcessThreads()
{
	int32 count = 0;
	if (DIR *dir = opendir("/proc/self/task")) {
		while (struct dirent *entry = readdir(dir))
			count += entry->d_name[0] != '.' ? 1 : 0;
		closedir(dir);
	}
	return count;
}

// The count once a thread has been made and joined: a sanitizer's own helper thread, started
// with the first thread, is there from then on.
// Tests wait until the count is back to at most this: a thread that was still ending when the
// baseline was taken may have gone since.
inline int32
ThreadBaseline()
{
	std::thread([] {}).join();
	return CountProcessThreads();
}

}	// namespace engine_test
