// View event routing on the recording engine: a click from its injection at the engine (posted
// to the application, forwarded to the window, routed down to the view's MouseDown) against a
// condition-variable hand-off across the same threads, and a sweep of 1,000 mouse moves across
// a window of 100 views.

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include <yolxx/app/Application.h>
#include <yolxx/app/Message.h>
#include <yolxx/graphics/GuiEvents.h>
#include <yolxx/interface/View.h>
#include <yolxx/interface/Window.h>
#include <yolxx/kernel/Time.h>

#include "interface/RecordingEngine.h"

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

// An application on the recording engine, found by the engine search in a home of its own, on a
// thread of its own; one shown window with a row of views.
struct Setup {
	Setup()
	{
		char pattern[] = "/tmp/yolxx-bench-XXXXXX";
		home = mkdtemp(pattern);
		std::string dir = home;
		for (const char *part : {"/.local", "/lib", "/yolxx", "/graphics"}) {
			dir += part;
			mkdir(dir.c_str(), 0755);
		}
		addon = dir + "/recording.so";
		{
			std::ifstream in(YOLXX_BENCH_ENGINE, std::ios::binary);
			std::ofstream out(addon, std::ios::binary);
			out << in.rdbuf();
		}
		chmod(addon.c_str(), 0755);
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
		engine = recording::EngineWindow(window);
	}
	~Setup()
	{
		if (window->Lock())
			window->Quit();
		yol_app_messenger.SendMessage(Y_QUIT_REQUESTED);
		appThread.join();
		unlink(addon.c_str());
	}

	static YMessage Mouse(uint32 what, YPoint where)
	{
		YMessage message(what);
		message.AddBool(Y_GUI_FIELD_FROM_GUI, true);
		message.AddInt64(Y_GUI_FIELD_WHEN, y_real_time_clock_usecs());
		message.AddInt32(Y_GUI_FIELD_BUTTONS, Y_PRIMARY_MOUSE_BUTTON);
		if (what == Y_MOUSE_DOWN)
			message.AddInt32(Y_GUI_FIELD_CLICKS, 1);
		message.AddPoint(Y_GUI_FIELD_WHERE, where);
		message.AddPoint(Y_GUI_FIELD_SCREEN_WHERE, where);
		return message;
	}

	std::string home;
	std::string addon;
	std::thread appThread;
	YApplication *app = nullptr;
	YWindow *window = nullptr;
	recording::RecordingWindow *engine = nullptr;
	Signal downs;
	Signal moves;
};

Setup &
TheSetup()
{
	static Setup setup;
	return setup;
}

// Injection at the engine to the view's MouseDown, one click at a time.
void
BM_ClickToMouseDown(benchmark::State &state)
{
	Setup &setup = TheSetup();
	YMessage down = Setup::Mouse(Y_MOUSE_DOWN, YPoint(505, 50));
	for (auto _ : state) {
		int64 target = setup.downs.Count() + 1;
		setup.engine->PostInput(down);
		setup.downs.WaitFor(target);
	}
	// The recording engine logs nothing per click; keep the log from growing anyway.
	recording::TheLog().Reset();
}
BENCHMARK(BM_ClickToMouseDown)->UseRealTime();

// The same road without the library: the caller hands a token to an "application" thread, which
// hands it to a "window" thread, which wakes the caller, each through a condition variable.
void
BM_ConditionVariableHandOff(benchmark::State &state)
{
	std::mutex lock;
	std::condition_variable changed;
	int stage = 0;	// 0 idle, 1 for the application, 2 for the window, 3 done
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
	std::thread application(relay, 1, 2);
	std::thread window(relay, 2, 3);
	for (auto _ : state) {
		std::unique_lock<std::mutex> guard(lock);
		stage = 1;
		changed.notify_all();
		changed.wait(guard, [&] { return stage == 3; });
		stage = 0;
	}
	{
		std::lock_guard<std::mutex> guard(lock);
		quit = true;
		changed.notify_all();
	}
	application.join();
	window.join();
}
BENCHMARK(BM_ConditionVariableHandOff)->UseRealTime();

// 1,000 moves sweeping across the 100 views, posted as the engine does; timed until the last one
// has reached its view.
void
BM_ThousandMovesAcrossAHundredViews(benchmark::State &state)
{
	Setup &setup = TheSetup();
	std::vector<YMessage> sweep;
	for (int i = 0; i < kMoves; i++) {
		float x = (float)((i * kViews * 10 / kMoves) % (kViews * 10));
		sweep.push_back(Setup::Mouse(Y_MOUSE_MOVED, YPoint(x, 50)));
	}
	for (auto _ : state) {
		int64 before = setup.moves.Count();
		for (const YMessage &move : sweep)
			setup.engine->PostInput(move);
		// Each move reaches the view under it, and the view it left once more.
		setup.moves.WaitFor(before + kMoves);
		while (setup.moves.Count() < before + kMoves + kViews - 1)
			setup.moves.WaitFor(setup.moves.Count() + 1);
	}
	state.SetItemsProcessed(state.iterations() * kMoves);
	recording::TheLog().Reset();
}
BENCHMARK(BM_ThousandMovesAcrossAHundredViews)->UseRealTime()->Unit(benchmark::kMillisecond);

}	// namespace
