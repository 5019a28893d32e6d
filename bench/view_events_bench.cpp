// View event routing on the built-in engine's virtual screen: a click from its injection at
// screen coordinates (the native window's thread, the application, the window, down to the
// view's MouseDown) against a condition-variable hand-off across the same threads, and a sweep
// of 1,000 mouse moves across a window of 100 views.

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <yolxx/app/Application.h>
#include <yolxx/app/Message.h>
#include <yolxx/graphics/GuiEvents.h>
#include <yolxx/interface/View.h>
#include <yolxx/interface/Window.h>
#include <yolxx/kernel/Time.h>

#include "platform/kit/KitTest.h"

namespace {

constexpr int kViews = 100;
constexpr int kMoves = 1000;

// Counts hook calls and lets one thread wait for a count.
class Signal {
public:
	void Add()
	{
		std::lock_guard<std::mutex> guard(fLock);
		fCount++;
		fChanged.notify_all();
	}
	void WaitFor(int64 count)
	{
		std::unique_lock<std::mutex> guard(fLock);
		fChanged.wait(guard, [&] { return fCount >= count; });
	}
	int64 Count()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fCount;
	}

private:
	std::mutex fLock;
	std::condition_variable fChanged;
	int64 fCount = 0;
};

class CountingView : public YView {
public:
	CountingView(YRect frame, Signal *downs, Signal *moves)
		: YView(frame, "counting", Y_FOLLOW_NONE, 0), fDowns(downs), fMoves(moves) {}
	void MouseDown(YPoint) override { fDowns->Add(); }
	void MouseMoved(YPoint, uint32, const YMessage *) override { fMoves->Add(); }

private:
	Signal *fDowns;
	Signal *fMoves;
};

// An application on the built-in engine (a home without engine add-ons) on a thread of its
// own; one shown window at the screen's origin with a row of views.
struct Setup {
	Setup()
	{
		yolkit::test::Reset();
		char pattern[] = "/tmp/yolxx-bench-XXXXXX";
		home = mkdtemp(pattern);
		setenv("HOME", home.c_str(), 1);

		std::mutex lock;
		std::condition_variable made;
		appThread = std::thread([&] {
			YApplication *application = new YApplication("application/x-vnd.yolxx-bench", true);
			{
				std::lock_guard<std::mutex> guard(lock);
				app = application;
				made.notify_all();
			}
			application->Run();
			delete application;
		});
		{
			std::unique_lock<std::mutex> guard(lock);
			made.wait(guard, [&] { return app != nullptr; });
		}
		while (app->Thread() == 0)
			std::this_thread::yield();

		window = new YWindow(YRect(0, 0, kViews * 10 - 1, 99), "bench", Y_TITLED_WINDOW, 0);
		for (int i = 0; i < kViews; i++)
			window->AddChild(new CountingView(YRect(i * 10, 0, i * 10 + 9, 99), &downs, &moves));
		window->Show();
		yolkit::test::Sync();
		yolkit::test::MouseMove(yolkit::BPoint(500, 50));
		yolkit::test::Sync();
	}
	~Setup()
	{
		if (window->Lock())
			window->Quit();
		yol_app_messenger.SendMessage(Y_QUIT_REQUESTED);
		appThread.join();
		rmdir(home.c_str());
	}

	std::string home;
	std::thread appThread;
	YApplication *app = nullptr;
	YWindow *window = nullptr;
	Signal downs;
	Signal moves;
};

Setup &
TheSetup()
{
	static Setup setup;
	return setup;
}

// A press on the virtual screen to the view's MouseDown, one click at a time.
void
BM_ClickToMouseDown(benchmark::State &state)
{
	Setup &setup = TheSetup();
	for (auto _ : state) {
		int64 target = setup.downs.Count() + 1;
		yolkit::test::MouseDown(yolkit::BPoint(505, 50));
		setup.downs.WaitFor(target);
		state.PauseTiming();
		yolkit::test::MouseUp(yolkit::BPoint(505, 50));
		state.ResumeTiming();
	}
}
BENCHMARK(BM_ClickToMouseDown)->UseRealTime();

// The same road without the library: the caller hands a token to a "native window" thread, which
// hands it to an "application" thread, then to a "window" thread, which wakes the caller, each
// through a condition variable.
void
BM_ConditionVariableHandOff(benchmark::State &state)
{
	std::mutex lock;
	std::condition_variable changed;
	int stage = 0;	// 0 idle, 1 native window, 2 application, 3 window, 4 done
	bool quit = false;
	auto relay = [&](int from, int to) {
		std::unique_lock<std::mutex> guard(lock);
		for (;;) {
			changed.wait(guard, [&] { return stage == from || quit; });
			if (quit)
				return;
			stage = to;
			changed.notify_all();
		}
	};
	std::thread native(relay, 1, 2);
	std::thread application(relay, 2, 3);
	std::thread window(relay, 3, 4);
	for (auto _ : state) {
		std::unique_lock<std::mutex> guard(lock);
		stage = 1;
		changed.notify_all();
		changed.wait(guard, [&] { return stage == 4; });
		stage = 0;
	}
	{
		std::lock_guard<std::mutex> guard(lock);
		quit = true;
		changed.notify_all();
	}
	native.join();
	application.join();
	window.join();
}
BENCHMARK(BM_ConditionVariableHandOff)->UseRealTime();

// 1,000 moves on the screen sweeping across the 100 views; timed until the last has reached its
// view.
void
BM_ThousandMovesAcrossAHundredViews(benchmark::State &state)
{
	Setup &setup = TheSetup();
	for (auto _ : state) {
		int64 before = setup.moves.Count();
		for (int i = 0; i < kMoves; i++)
			yolkit::test::MouseMove(yolkit::BPoint((float)(i * kViews * 10 / kMoves), 50));
		// Each move reaches the view under it; each view it leaves hears of that once more.
		setup.moves.WaitFor(before + kMoves + kViews - 1);
	}
	state.SetItemsProcessed(state.iterations() * kMoves);
}
BENCHMARK(BM_ThousandMovesAcrossAHundredViews)->UseRealTime()->Unit(benchmark::kMillisecond);

}	// namespace
