// Pop-up menus on the built-in engine over the kit's virtual screen: Go to the pop-up's first
// copy on the screen in its own thread and in the caller's looper, beside creating and showing a
// plain window of the same size; and the post-to-dispatch latency of a message to a window while
// a caller-looper pop-up of that window is open, beside the same post with none open.

#include <stdlib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>

#include <yolxx/app/Application.h>
#include <yolxx/app/Message.h>
#include <yolxx/controls/Menu.h>
#include <yolxx/controls/MenuItem.h>
#include <yolxx/controls/PopUpMenu.h>
#include <yolxx/interface/View.h>
#include <yolxx/interface/Window.h>
#include <yolxx/kernel/Time.h>

#include "platform/kit/KitTest.h"

#include "engine/ApplicationThread.h"

namespace {

namespace kit = yolkit::test;

constexpr uint32 kOpen = 'open';
constexpr uint32 kPing = 'ping';
const YPoint kWhere(300, 200);

// The application with the built-in engine, for the whole program.
bench_engine::ApplicationThread &
Application()
{
	static bench_engine::ApplicationThread app("application/x-vnd.yolxx-popup-bench", true, "popup");
	return app;
}

template <class F>
bool
SpinUntil(F condition)
{
	for (int64 i = 0; i < 50000000; i++) {
		if (condition())
			return true;
		std::this_thread::yield();
	}
	return false;
}

bool
Copied()
{
	return kit::CountScreenOps(yolkit::kOpDrawBitmap) > 0;
}

// A pop-up of ten items that notes the window it is shown in.
class NotingPopUp : public YPopUpMenu {
public:
	NotingPopUp() : YPopUpMenu("bench", false, false)
	{
		for (int i = 0; i < 10; i++)
			AddItem(new YMenuItem(("Item " + std::to_string(i)).c_str(), NULL));
	}
	void AttachedToWindow() override
	{
		YPopUpMenu::AttachedToWindow();
		fWindow.store(Window(), std::memory_order_release);
	}
	std::atomic<YWindow *> fWindow{nullptr};
};

// W: 'open' runs a caller-looper Go; 'ping' notes its dispatch time.
class BenchWindow : public YWindow {
public:
	BenchWindow() : YWindow(YRect(50, 50, 249, 149), "W", Y_TITLED_WINDOW, 0) {}
	void MessageReceived(YMessage *message) override
	{
		if (message->what == kOpen) {
			fMenu.Go(kWhere, false, true, false, true);
			fClosed.fetch_add(1, std::memory_order_release);
		} else if (message->what == kPing) {
			fDispatched.store(y_system_time(), std::memory_order_release);
			fPings.fetch_add(1, std::memory_order_release);
		} else
			YWindow::MessageReceived(message);
	}
	NotingPopUp fMenu;
	std::atomic<int64> fClosed{0};
	std::atomic<int64> fPings{0};
	std::atomic<y_bigtime_t> fDispatched{0};
};

BenchWindow *
MakeW()
{
	BenchWindow *window = new BenchWindow;
	window->Show();
	kit::Sync();
	return window;
}

// Closes the pop-up shown in its noted window and waits until the kit is back to windows.
void
ClosePopUp(NotingPopUp *menu, int32 windows)
{
	YWindow *shown = menu->fWindow.exchange(nullptr, std::memory_order_acq_rel);
	if (shown != nullptr)
		shown->PostMessage(Y_QUIT_REQUESTED);
	SpinUntil([&] {
		kit::Sync();
		return kit::CountWindows() == windows;
	});
}

void
BM_GoOwnThreadToTheScreen(benchmark::State &state)
{
	Application();
	NotingPopUp *menu = new NotingPopUp;
	const int32 windows = kit::CountWindows();
	for (auto _ : state) {
		kit::ClearScreenLog();
		menu->Go(kWhere, false, true, true, false);
		if (!SpinUntil([&] { return kit::CountWindows() == windows + 1 && Copied(); })) {
			state.SkipWithError("no pop-up on the screen");
			break;
		}
		state.PauseTiming();
		SpinUntil([&] { return menu->fWindow.load() != nullptr; });
		ClosePopUp(menu, windows);
		SpinUntil([&] { return menu->Window() == nullptr; });
		state.ResumeTiming();
	}
	delete menu;
}
BENCHMARK(BM_GoOwnThreadToTheScreen)->UseRealTime()->MinTime(0.5);

void
BM_GoCallerLooperToTheScreen(benchmark::State &state)
{
	Application();
	BenchWindow *window = MakeW();
	const int32 windows = kit::CountWindows();
	for (auto _ : state) {
		kit::ClearScreenLog();
		const int64 closed = window->fClosed.load(std::memory_order_acquire);
		window->PostMessage(kOpen);
		if (!SpinUntil([&] { return kit::CountWindows() == windows + 1 && Copied(); })) {
			state.SkipWithError("no pop-up on the screen");
			break;
		}
		state.PauseTiming();
		SpinUntil([&] { return window->fMenu.fWindow.load() != nullptr; });
		ClosePopUp(&window->fMenu, windows);
		SpinUntil([&] { return window->fClosed.load(std::memory_order_acquire) > closed; });
		state.ResumeTiming();
	}
	window->Lock();
	window->Quit();
}
BENCHMARK(BM_GoCallerLooperToTheScreen)->UseRealTime()->MinTime(0.5);

// A window of the pop-up's size with one view, created and shown.
void
BM_PlainWindowOfThePopUpsSize(benchmark::State &state)
{
	Application();
	YWindow *probe = new YWindow(YRect(0, 0, 9, 9), "probe", Y_TITLED_WINDOW, 0);
	NotingPopUp sizing;
	float w = 0, h = 0;
	sizing.GetPreferredSize(&w, &h);
	probe->Lock();
	probe->Quit();
	const int32 windows = kit::CountWindows();
	for (auto _ : state) {
		kit::ClearScreenLog();
		YWindow *window = new YWindow(YRect(kWhere.x, kWhere.y, kWhere.x + w + 4,
			kWhere.y + h + 4), NULL, Y_NO_BORDER_WINDOW_LOOK, Y_MODAL_WINDOW_FEEL,
			Y_AVOID_FOCUS);
		window->AddChild(new YView(YRect(0, 0, w + 4, h + 4), NULL, Y_FOLLOW_ALL, Y_WILL_DRAW));
		window->Show();
		if (!SpinUntil([&] { return Copied(); })) {
			state.SkipWithError("no window on the screen");
			break;
		}
		state.PauseTiming();
		window->Lock();
		window->Quit();
		SpinUntil([&] {
			kit::Sync();
			return kit::CountWindows() == windows;
		});
		state.ResumeTiming();
	}
}
BENCHMARK(BM_PlainWindowOfThePopUpsSize)->UseRealTime()->MinTime(0.5);

// The same window holding a plain column menu of the same items: what drawing the items costs.
void
BM_PlainWindowWithTheSameMenu(benchmark::State &state)
{
	Application();
	const int32 windows = kit::CountWindows();
	for (auto _ : state) {
		kit::ClearScreenLog();
		YMenu *menu = new YMenu("same");
		for (int i = 0; i < 10; i++)
			menu->AddItem(new YMenuItem(("Item " + std::to_string(i)).c_str(), NULL));
		float w = 0, h = 0;
		menu->GetPreferredSize(&w, &h);
		YWindow *window = new YWindow(YRect(kWhere.x, kWhere.y, kWhere.x + w + 4,
			kWhere.y + h + 4), NULL, Y_NO_BORDER_WINDOW_LOOK, Y_MODAL_WINDOW_FEEL,
			Y_AVOID_FOCUS);
		menu->MoveTo(2, 2);
		window->AddChild(menu);
		window->Show();
		if (!SpinUntil([&] { return Copied(); })) {
			state.SkipWithError("no window on the screen");
			break;
		}
		state.PauseTiming();
		window->Lock();
		window->Quit();
		SpinUntil([&] {
			kit::Sync();
			return kit::CountWindows() == windows;
		});
		state.ResumeTiming();
	}
}
BENCHMARK(BM_PlainWindowWithTheSameMenu)->UseRealTime()->MinTime(0.5);

// Post to W, spin until W dispatched it; manual time is the post-to-dispatch latency.
void
PingLatency(benchmark::State &state, bool popUpOpen)
{
	Application();
	BenchWindow *window = MakeW();
	const int32 windows = kit::CountWindows();
	if (popUpOpen) {
		window->PostMessage(kOpen);
		SpinUntil([&] { return window->fMenu.fWindow.load() != nullptr; });
		SpinUntil([&] { return kit::Sync() && kit::CountWindows() == windows + 1; });
	}
	for (auto _ : state) {
		const int64 pings = window->fPings.load(std::memory_order_acquire);
		const y_bigtime_t posted = y_system_time();
		window->PostMessage(kPing);
		if (!SpinUntil([&] { return window->fPings.load(std::memory_order_acquire) > pings; })) {
			state.SkipWithError("the ping was not dispatched");
			break;
		}
		const y_bigtime_t dispatched = window->fDispatched.load(std::memory_order_acquire);
		state.SetIterationTime((double)(dispatched - posted) / 1e6);
	}
	if (popUpOpen)
		ClosePopUp(&window->fMenu, windows);
	SpinUntil([&] { return window->fMenu.Window() == nullptr; });
	window->Lock();
	window->Quit();
}

void
BM_PingWithoutPopUp(benchmark::State &state)
{
	PingLatency(state, false);
}
BENCHMARK(BM_PingWithoutPopUp)->UseManualTime()->MinTime(0.5);

void
BM_PingWithCallerLooperPopUpOpen(benchmark::State &state)
{
	PingLatency(state, true);
}
BENCHMARK(BM_PingWithCallerLooperPopUpOpen)->UseManualTime()->MinTime(0.5);

}	// namespace
