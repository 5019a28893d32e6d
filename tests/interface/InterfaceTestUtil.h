#pragma once
// Helpers of the views and windows tests: an application on the recording engine, the bounded
// wait until a window is idle, views that report their hooks, and views of the classes' insides.

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <yolxx/app/Application.h>
#include <yolxx/app/MessageQueue.h>
#include <yolxx/interface/View.h>
#include <yolxx/interface/Window.h>

#include "common/Wait.h"
#include "interface/RecordingEngine.h"
#include "storage/StorageTestUtil.h"

class YViewInspector {
public:
	static YPoint Origin(const YView *view) { return view->fOrigin; }
	static const YRegion &VisibleRegion(const YView *view) { return view->fVisibleRegion; }
	static bool HiddenFlag(const YView *view) { return view->fHidden; }
	static const YFont &Font(const YView *view) { return view->fFont; }
	static void SetEventMask(YView *view, uint32 mask) { view->fEventMask = mask; }
	static void SetScrollOffset(YView *view, YPoint offset) { view->fScrollOffset = offset; }
};

class YWindowInspector {
public:
	static const YList &PulseViews(const YWindow *w) { return w->fPulseViews; }
	static const YList &PointerMaskViews(const YWindow *w) { return w->fPointerMaskViews; }
	static const YList &KeyboardMaskViews(const YWindow *w) { return w->fKeyboardMaskViews; }
	static YRect ExposeRect(const YWindow *w) { return w->fExposeRect; }
	static YRect CopyRect(const YWindow *w) { return w->fCopyRect; }
	static YMessageRunner *PulseRunner(const YWindow *w) { return w->fPulseRunner; }
	// Pending update rectangles dropped, as an update that copied them would leave them.
	static void ForgetUpdates(YWindow *w)
	{
		w->fExposeRect = YRect();
		w->fCopyRect = YRect();
	}
};

namespace interface_test {

using test_wait::kDeadline;
using test_wait::WaitUntil;

constexpr const char *kSignature = "application/x-vnd.yolxx-interface-test";

// An application whose graphics engine is the recording one, found by the engine search in a
// user add-on directory of its own. One per process at a time (each test runs in a process of
// its own under ctest). With run, the application runs on a thread of its own until the object
// goes.
class RecordingApp {
public:
	explicit RecordingApp(bool run = false)
	{
		fTree.MakeDirectory(".local");
		fTree.MakeDirectory(".local/lib");
		fTree.MakeDirectory(".local/lib/yolxx");
		fTree.MakeDirectory(".local/lib/yolxx/graphics");
		Install(fTree / ".local/lib/yolxx/graphics/recording.so");
		setenv("HOME", fTree.Root().c_str(), 1);
		if (!run) {
			fApp = new YApplication(kSignature, true);
		} else {
			std::mutex lock;
			std::condition_variable made;
			fThread = std::thread([&] {
				YApplication *app = new YApplication(kSignature, true);
				{
					std::lock_guard<std::mutex> guard(lock);
					fApp = app;
					made.notify_all();
				}
				app->Run();
				delete app;
			});
			std::unique_lock<std::mutex> guard(lock);
			EXPECT_TRUE(test_wait::WaitUntil(made, guard, [&] { return fApp != nullptr; }));
			// Run has started once the application can be locked by someone else only while
			// it waits for messages; a bounded wait for its thread to take the loop.
			EXPECT_TRUE(WaitUntil([&] { return fApp->Thread() != 0; }));
		}
		EXPECT_NE(recording::TheEngine(), nullptr) << "the recording engine was not taken";
	}
	~RecordingApp()
	{
		if (fThread.joinable()) {
			yol_app_messenger.SendMessage(Y_QUIT_REQUESTED);
			fThread.join();
		} else
			delete fApp;
	}

	YApplication *operator->() const { return fApp; }
	YApplication *Get() const { return fApp; }

private:
	static void Install(const std::string &path)
	{
		std::ifstream in(YOLXX_RECORDING_ENGINE, std::ios::binary);
		ASSERT_TRUE(in.good()) << YOLXX_RECORDING_ENGINE;
		{
			std::ofstream out(path, std::ios::binary);
			out << in.rdbuf();
		}
		ASSERT_EQ(chmod(path.c_str(), 0755), 0);
	}

	storage_test::TempTree fTree;
	YApplication *fApp = nullptr;
	std::thread fThread;
};

// True once the window's queue is empty and it needs no update, both seen with the window
// locked (so no message is being dispatched); false when the limit passes first.
inline bool
WaitForIdle(YWindow *window, std::chrono::microseconds limit = kDeadline)
{
	return WaitUntil([&] {
		if (window->LockWithTimeout(10000) != Y_OK)
			return false;
		YMessageQueue *queue = window->MessageQueue();
		bool empty = false;
		if (queue->Lock()) {
			empty = queue->IsEmpty();
			queue->Unlock();
		}
		bool idle = empty && !window->NeedsUpdate();
		window->Unlock();
		return idle;
	}, limit);
}

// What the views of a test report, in order, from any thread.
class HookLog {
public:
	void Add(const std::string &entry)
	{
		std::lock_guard<std::mutex> guard(fLock);
		fEntries.push_back(entry);
	}
	std::vector<std::string> Take()
	{
		std::lock_guard<std::mutex> guard(fLock);
		std::vector<std::string> entries;
		entries.swap(fEntries);
		return entries;
	}

private:
	std::mutex fLock;
	std::vector<std::string> fEntries;
};

// A view that reports its tree hooks as "<name>.<hook>" and its deletion as "<name>.~".
class HookView : public YView {
public:
	HookView(const char *name, HookLog *log, YRect frame = YRect(0, 0, 9, 9),
		uint32 flags = 0)
		: YView(frame, name, Y_FOLLOW_NONE, flags), fLog(log) {}
	~HookView() override { Report("~"); }

	void AttachedToWindow() override { Report("AttachedToWindow"); }
	void AllAttached() override { Report("AllAttached"); }
	void DetachedFromWindow() override { Report("DetachedFromWindow"); }
	void AllDetached() override { Report("AllDetached"); }
	void ChildRemoving(YView *child) override { Report("ChildRemoving " + NameOf(child)); }
	void MakeFocus(bool focus) override
	{
		Report(focus ? "MakeFocus(true)" : "MakeFocus(false)");
		YView::MakeFocus(focus);
	}
	void WindowActivated(bool active) override
	{
		Report(active ? "WindowActivated(true)" : "WindowActivated(false)");
	}

	bool fReportFocus = false;

private:
	static std::string NameOf(const YView *view)
	{
		return view != nullptr && view->Name() != nullptr ? view->Name() : "?";
	}
	void Report(const std::string &hook)
	{
		if (fLog != nullptr && (fReportFocus || hook.compare(0, 9, "MakeFocus") != 0))
			fLog->Add(NameOf(this) + "." + hook);
	}
	HookLog *fLog;
};

}	// namespace interface_test
