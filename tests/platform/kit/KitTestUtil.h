#pragma once
// Helpers for the kit's tests: a bounded wait for events, windows that record their hooks with
// the thread they ran on, and a fixture that resets the virtual screen and checks for leaks.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kit/Application.h"
#include "platform/kit/KitTest.h"
#include "platform/kit/Message.h"
#include "platform/kit/Messenger.h"
#include "platform/kit/View.h"
#include "platform/kit/Window.h"

namespace kit_test {

using namespace yolkit;

// No step may take longer; reaching it is a failure, not a guess.
constexpr std::chrono::seconds kDeadline(20);

// Events with the thread that saw them, waited for with the deadline.
class Journal {
public:
	void Add(const std::string &event)
	{
		std::lock_guard<std::mutex> guard(fLock);
		fEvents.push_back(event);
		fThreads.push_back(platform::kernel::find_thread(NULL));
		fChanged.notify_all();
	}
	// True once `event` was seen `times` times.
	bool WaitFor(const std::string &event, size_t times = 1)
	{
		std::unique_lock<std::mutex> guard(fLock);
		return fChanged.wait_for(guard, kDeadline, [&] { return _Count(event) >= times; });
	}
	size_t Count(const std::string &event)
	{
		std::lock_guard<std::mutex> guard(fLock);
		return _Count(event);
	}
	std::vector<std::string> Events()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fEvents;
	}
	// Threads of every event, in order.
	std::vector<thread_id> Threads()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fThreads;
	}
	void Clear()
	{
		std::lock_guard<std::mutex> guard(fLock);
		fEvents.clear();
		fThreads.clear();
	}

private:
	size_t _Count(const std::string &event) const
	{
		size_t n = 0;
		for (const std::string &e : fEvents)
			n += e == event;
		return n;
	}

	std::mutex fLock;
	std::condition_variable fChanged;
	std::vector<std::string> fEvents;
	std::vector<thread_id> fThreads;
};

// Polls a condition until it holds or the deadline passes (for states no event announces).
inline bool eventually(const std::function<bool()> &condition)
{
	auto end = std::chrono::steady_clock::now() + kDeadline;
	while (!condition()) {
		if (std::chrono::steady_clock::now() > end)
			return false;
		std::this_thread::sleep_for(std::chrono::microseconds(200));
	}
	return true;
}

inline std::string format_point(BPoint p)
{
	char text[64];
	snprintf(text, sizeof(text), "%g,%g", p.x, p.y);
	return text;
}

// A window whose hooks note themselves (with what they saw) in a journal.
class RecordingWindow : public BWindow {
public:
	RecordingWindow(Journal *journal, BRect frame, const char *title = "recording",
		uint32_t flags = 0, uint32_t workspaces = B_CURRENT_WORKSPACE)
		: BWindow(frame, title, B_TITLED_WINDOW, flags, workspaces), fJournal(journal)
	{
	}
	~RecordingWindow() override
	{
		if (fJournal != NULL)
			fJournal->Add("deleted");
	}

	void FrameMoved(BPoint where) override
	{
		// The state is already the new one when the hook runs.
		fJournal->Add("moved " + format_point(where) + " frame "
			+ format_point(Frame().LeftTop()));
	}
	void FrameResized(float w, float h) override
	{
		fJournal->Add("resized " + format_point(BPoint(w, h)) + " bounds "
			+ format_point(Bounds().RightBottom()));
	}
	void WorkspacesChanged(uint32_t oldW, uint32_t newW) override
	{
		fJournal->Add("workspaces " + std::to_string(oldW) + "->" + std::to_string(newW));
	}
	void WorkspaceActivated(int32_t workspace, bool active) override
	{
		fJournal->Add("workspace " + std::to_string(workspace) + (active ? " on" : " off"));
	}
	void WindowActivated(bool active) override
	{
		fJournal->Add(std::string(active ? "activated" : "deactivated") + " now "
			+ (IsActive() ? "active" : "inactive"));
	}
	void Minimize(bool minimize) override
	{
		BWindow::Minimize(minimize);
		fJournal->Add(minimize ? "minimize" : "restore");
	}
	bool QuitRequested() override
	{
		bool allow = fAllowQuit.load();	// decided before anyone sees the question
		fJournal->Add("quit requested");
		return allow;
	}
	void DispatchMessage(BMessage *message, BHandler *handler) override
	{
		if (fInputJournal != NULL) {
			switch (message->what) {
			case B_MOUSE_DOWN:
			case B_MOUSE_UP:
			case B_MOUSE_MOVED:
			case B_KEY_DOWN:
			case B_KEY_UP:
			case B_UNMAPPED_KEY_DOWN:
			case B_UNMAPPED_KEY_UP:
			case B_MODIFIERS_CHANGED: {
				std::lock_guard<std::mutex> guard(fInputLock);
				fInput.push_back(*message);
				fInputJournal->Add("input");
				break;
			}
			}
		}
		BWindow::DispatchMessage(message, handler);
	}
	void MessageReceived(BMessage *message) override
	{
		if (fOnMessage)
			fOnMessage(message);
		else
			BWindow::MessageReceived(message);
	}

	std::vector<BMessage> Input()
	{
		std::lock_guard<std::mutex> guard(fInputLock);
		return fInput;
	}

	Journal *fJournal;
	Journal *fInputJournal = nullptr;
	std::atomic<bool> fAllowQuit{true};
	std::function<void(BMessage *)> fOnMessage;

private:
	std::mutex fInputLock;
	std::vector<BMessage> fInput;
};

// Resets the screen; checks that every window and message made in the test is gone again.
class KitFixture : public ::testing::Test {
protected:
	void SetUp() override
	{
		test::Reset();
		fMessagesBefore = test::LiveMessages();
	}
	void TearDown() override
	{
		ASSERT_TRUE(test::Sync());
		EXPECT_EQ(test::LiveWindows(), 0);
		EXPECT_EQ(test::LiveMessages(), fMessagesBefore);
		test::Reset();
	}

	// Locks and quits a running window, waiting for its thread.
	static void QuitWindow(BWindow *window)
	{
		ASSERT_TRUE(window->Lock());
		window->Quit();
	}

	int64_t fMessagesBefore = 0;
};

}  // namespace kit_test
