// The kit stand-in: an injected mouse press and release reaching the window thread's hooks,
// beside a condition-variable hand-off between two threads doing the same two round trips; and
// windows made, shown and quit per second.

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/kit/KitTest.h"
#include "platform/kit/View.h"
#include "platform/kit/Window.h"

namespace {

using namespace yolkit;

// A one-way signal: the waiter sleeps on a condition variable until the count moves.
class Signal {
public:
	void Raise()
	{
		{
			std::lock_guard<std::mutex> guard(fLock);
			fCount++;
		}
		fChanged.notify_one();
	}
	void WaitFor(uint64_t count)
	{
		std::unique_lock<std::mutex> guard(fLock);
		fChanged.wait(guard, [&] { return fCount >= count; });
	}

private:
	std::mutex fLock;
	std::condition_variable fChanged;
	uint64_t fCount = 0;
};

class PressView : public BView {
public:
	explicit PressView(Signal *signal)
		: BView(BRect(0, 0, 99, 99), "press", B_FOLLOW_ALL_SIDES, 0), fSignal(signal) {}
	void MouseDown(BPoint) override { fSignal->Raise(); }
	void MouseUp(BPoint) override { fSignal->Raise(); }

private:
	Signal *fSignal;
};

void BM_InjectedPressReachesTheWindowHook(benchmark::State &state)
{
	Signal signal;
	BWindow *window = new BWindow(BRect(0, 0, 99, 99), "bench", B_TITLED_WINDOW, 0);
	window->AddChild(new PressView(&signal));
	window->Run();
	window->Lock();
	window->Show();
	window->Unlock();
	test::Sync();
	uint64_t count = 0;
	for (auto _ : state) {
		test::MouseDown(BPoint(50, 50));
		signal.WaitFor(++count);
		test::MouseUp(BPoint(50, 50));
		signal.WaitFor(++count);
	}
	window->Lock();
	window->Quit();
	state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_InjectedPressReachesTheWindowHook)->UseRealTime();

void BM_ConditionVariableHandOff(benchmark::State &state)
{
	Signal there, back;
	std::atomic<bool> stop{false};
	uint64_t served = 0;
	std::thread worker([&] {
		for (;;) {
			there.WaitFor(++served);
			if (stop.load())
				return;
			back.Raise();
		}
	});
	uint64_t count = 0;
	for (auto _ : state) {
		there.Raise();
		back.WaitFor(++count);
		there.Raise();
		back.WaitFor(++count);
	}
	stop = true;
	there.Raise();
	worker.join();
	state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_ConditionVariableHandOff)->UseRealTime();

void BM_WindowCreateShowQuit(benchmark::State &state)
{
	for (auto _ : state) {
		BWindow *window = new BWindow(BRect(0, 0, 199, 149), "w", B_TITLED_WINDOW, 0);
		window->Run();
		window->Lock();
		window->Show();
		window->Quit();
	}
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WindowCreateShowQuit)->UseRealTime();

}  // namespace
