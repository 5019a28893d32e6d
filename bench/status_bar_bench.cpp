// A burst of 10,000 Y_UPDATE_STATUS_BAR messages posted by this thread to a shown status bar,
// against the same burst posted to a view that ignores the message: what the bar adds per
// message. Updates coalesce, so the bar redraws far fewer times than it gets messages; the
// counters give the redraws per burst. The window runs on the built-in engine over the kit's
// virtual screen (a HOME without engine add-ons).

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <yolxx/app/Application.h>
#include <yolxx/app/Message.h>
#include <yolxx/controls/StatusBar.h>
#include <yolxx/interface/View.h>
#include <yolxx/interface/Window.h>

namespace {

constexpr int kBurst = 10000;
constexpr uint32 kDone = 'DONE';

// Counts its redraws.
class CountingBar : public YStatusBar {
public:
	explicit CountingBar(YRect frame) : YStatusBar(frame, "bar", "Copying", "files")
	{
		SetResizingMode(Y_FOLLOW_NONE);
	}
	void Draw(YRect rect) override
	{
		fDraws.fetch_add(1, std::memory_order_relaxed);
		YStatusBar::Draw(rect);
	}
	std::atomic<int64_t> fDraws{0};
};

// Drops the update messages unread.
class IgnoringView : public YView {
public:
	explicit IgnoringView(YRect frame) : YView(frame, "ignoring", Y_FOLLOW_NONE, Y_WILL_DRAW) {}
	void MessageReceived(YMessage *message) override
	{
		if (message->what != Y_UPDATE_STATUS_BAR)
			YView::MessageReceived(message);
	}
};

// The window; the end of a burst is a message to the window itself, behind the burst in the
// queue.
class BenchWindow : public YWindow {
public:
	BenchWindow() : YWindow(YRect(100, 100, 499, 199), "status", Y_TITLED_WINDOW, 0) {}
	void MessageReceived(YMessage *message) override
	{
		if (message->what != kDone) {
			YWindow::MessageReceived(message);
			return;
		}
		std::lock_guard<std::mutex> guard(fLock);
		fDone++;
		fChanged.notify_all();
	}
	void WaitDone(int64_t count)
	{
		std::unique_lock<std::mutex> guard(fLock);
		fChanged.wait(guard, [&] { return fDone >= count; });
	}

	std::mutex fLock;
	std::condition_variable fChanged;
	int64_t fDone = 0;
};

// An application on the built-in engine, running on a thread of its own, with the window shown.
struct Setup {
	Setup()
	{
		char pattern[] = "/tmp/yolxx-status-bench-XXXXXX";
		home = mkdtemp(pattern);
		setenv("HOME", home.c_str(), 1);
		std::mutex lock;
		std::condition_variable made;
		thread = std::thread([&] {
			YApplication *made_app = new YApplication("application/x-vnd.yolxx-status-bench",
				true);
			{
				std::lock_guard<std::mutex> guard(lock);
				app = made_app;
				made.notify_all();
			}
			app->Run();
			delete app;
		});
		{
			std::unique_lock<std::mutex> guard(lock);
			made.wait(guard, [&] { return app != nullptr; });
		}
		window = new BenchWindow;
		bar = new CountingBar(YRect(10, 10, 309, 49));
		ignoring = new IgnoringView(YRect(10, 60, 309, 89));
		window->AddChild(bar);
		window->AddChild(ignoring);
		window->Show();
	}
	~Setup()
	{
		if (window->Lock())
			window->Quit();
		yol_app_messenger.SendMessage(Y_QUIT_REQUESTED);
		thread.join();
		rmdir(home.c_str());
	}

	std::string home;
	std::thread thread;
	YApplication *app = nullptr;
	BenchWindow *window = nullptr;
	CountingBar *bar = nullptr;
	IgnoringView *ignoring = nullptr;
	int64_t bursts = 0;
};

Setup &
TheSetup()
{
	static Setup setup;
	return setup;
}

// Posts the burst to the handler and waits until the window has dispatched all of it.
void
Burst(Setup &setup, YHandler *handler)
{
	YMessage update(Y_UPDATE_STATUS_BAR);
	update.AddFloat("delta", 1);
	update.AddString("text", "file");
	for (int i = 0; i < kBurst; i++)
		setup.window->PostMessage(&update, handler);
	setup.window->PostMessage(kDone);
	setup.window->WaitDone(++setup.bursts);
}

void
BM_StatusBarBurst(benchmark::State &state)
{
	Setup &setup = TheSetup();
	int64_t draws = 0, applied = 0;
	for (auto _ : state) {
		state.PauseTiming();
		setup.window->Lock();
		setup.bar->SetMaxValue(1e9f);
		setup.bar->SetTo(0);
		const int64_t before = setup.bar->fDraws.load();
		setup.window->Unlock();
		state.ResumeTiming();
		Burst(setup, setup.bar);
		state.PauseTiming();
		setup.window->Lock();
		applied += (int64_t)setup.bar->CurrentValue();
		draws += setup.bar->fDraws.load() - before;
		setup.window->Unlock();
		state.ResumeTiming();
	}
	state.SetItemsProcessed(state.iterations() * kBurst);
	// Every message applied (value = burst size), and the redraws per burst.
	state.counters["applied_per_burst"] = benchmark::Counter((double)applied
		/ (double)state.iterations());
	state.counters["redraws_per_burst"] = benchmark::Counter((double)draws
		/ (double)state.iterations());
}
BENCHMARK(BM_StatusBarBurst)->Unit(benchmark::kMillisecond)->UseRealTime();

void
BM_IgnoringViewBurst(benchmark::State &state)
{
	Setup &setup = TheSetup();
	for (auto _ : state)
		Burst(setup, setup.ignoring);
	state.SetItemsProcessed(state.iterations() * kBurst);
}
BENCHMARK(BM_IgnoringViewBurst)->Unit(benchmark::kMillisecond)->UseRealTime();

}	// namespace
