// Input forwarding: a mouse event posted to the application and forwarded to the target
// window's looper, against the same event posted straight to that looper. Both are measured as
// bursts delivered to the window (the application thread adds one hop).

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

#include <yolxx/app/Application.h>
#include <yolxx/app/Looper.h>
#include <yolxx/app/Message.h>
#include <yolxx/app/Messenger.h>
#include <yolxx/graphics/GuiEvents.h>

namespace {

constexpr int64 kBurst = 20000;

inline void
Relax()
{
#if defined(__x86_64__) || defined(__i386__)
	__builtin_ia32_pause();
#endif
}

class Window : public YLooper {
public:
	Window() : YLooper("window") {}
	void MessageReceived(YMessage *) override { fDelivered.fetch_add(1, std::memory_order_release); }
	std::atomic<int64> fDelivered{0};
};

// One application on a thread of its own and one window looper for the whole program.
struct Setup {
	Setup()
	{
		std::atomic<bool> made{false};
		appThread = std::thread([&] {
			app = new YApplication("application/x-vnd.yolxx-bench", false);
			made = true;
			app->Run();
			delete app;
		});
		while (!made.load())
			Relax();
		window = new Window;
		window->Run();
		target = YMessenger(window, nullptr, nullptr);
	}
	~Setup()
	{
		target = YMessenger();
		yol_app_messenger.SendMessage(Y_QUIT_REQUESTED);
		appThread.join();
	}

	YMessage Event(bool forApplication) const
	{
		YMessage event(Y_MOUSE_MOVED);
		event.AddBool(Y_GUI_FIELD_FROM_GUI, true);
		event.AddInt64(Y_GUI_FIELD_WHEN, 0);
		event.AddInt32(Y_GUI_FIELD_BUTTONS, 0);
		event.AddPoint(Y_GUI_FIELD_WHERE, YPoint(10, 20));
		event.AddPoint(Y_GUI_FIELD_SCREEN_WHERE, YPoint(110, 120));
		if (forApplication)
			event.AddMessenger(Y_GUI_FIELD_TARGET, target);
		return event;
	}

	std::thread appThread;
	YApplication *app = nullptr;
	Window *window = nullptr;
	YMessenger target;
};

Setup &
Shared()
{
	static Setup *setup = new Setup;
	return *setup;
}

void
Deliver(benchmark::State &state, bool throughApplication)
{
	Setup &setup = Shared();
	YMessage event = setup.Event(throughApplication);
	YLooper *to = throughApplication ? static_cast<YLooper *>(setup.app) : setup.window;
	for (auto _ : state) {
		int64 start = setup.window->fDelivered.load(std::memory_order_acquire);
		for (int64 i = 0; i < kBurst; i++)
			to->PostMessage(&event);
		while (setup.window->fDelivered.load(std::memory_order_acquire) < start + kBurst)
			Relax();
	}
	state.SetItemsProcessed(state.iterations() * kBurst);
}

void
BM_PostToWindow(benchmark::State &state)
{
	Deliver(state, false);
}
BENCHMARK(BM_PostToWindow)->UseRealTime()->Unit(benchmark::kMillisecond);

void
BM_ForwardThroughApplication(benchmark::State &state)
{
	Deliver(state, true);
}
BENCHMARK(BM_ForwardThroughApplication)->UseRealTime()->Unit(benchmark::kMillisecond);

}	// namespace
