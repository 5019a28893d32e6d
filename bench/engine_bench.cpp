// The built-in engine's window requests and native input: a move request from the library to
// the native window's thread and back, beside a synchronous send and reply between loopers; and
// an injected click reaching the library window's looper through the application.

#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <yolxx/app/AppDefs.h>
#include <yolxx/app/Application.h>
#include <yolxx/app/Handler.h>
#include <yolxx/app/Looper.h>
#include <yolxx/app/Message.h>
#include <yolxx/app/Messenger.h>
#include <yolxx/graphics/GuiEvents.h>

#include "engines/beos/BeGraphicsEngine.h"
#include "engines/beos/BeGraphicsWindow.h"
#include "platform/kit/KitTest.h"

#include "engine/ApplicationThread.h"

namespace {

constexpr uint32 kData = 0x64617461;	// 'data'

// A running looper that answers every message.
class Answering : public YLooper {
public:
	Answering() : YLooper("answering") {}
	void MessageReceived(YMessage *message) override { message->SendReply(&fAnswer); }

private:
	YMessage fAnswer{kData};
};

// A running looper that counts the mouse-downs reaching it.
class Counting : public YLooper {
public:
	Counting() : YLooper("library window") {}
	void MessageReceived(YMessage *message) override
	{
		if (message->what == Y_MOUSE_DOWN)
			fDowns.fetch_add(1, std::memory_order_release);
	}
	std::atomic<int64> fDowns{0};
};

void
BM_WindowRequest_Move(benchmark::State &state)
{
	YBeGraphicsEngine engine;
	if (engine.Initalize() != Y_OK) {
		state.SkipWithError("no engine");
		return;
	}
	YGraphicsWindow *window = engine.CreateWindow(0, 0, 99, 99);
	int32 x = 0;
	for (auto _ : state) {
		if (window->MoveTo(x, 10) != Y_OK) {
			state.SkipWithError("no answer");
			break;
		}
		x = (x + 1) & 255;
	}
	delete window;
	engine.Cancel();
}
BENCHMARK(BM_WindowRequest_Move)->UseRealTime()->MinTime(0.5);

// The protocol alone: a request the native window answers without changing anything.
void
BM_WindowRequest_Query(benchmark::State &state)
{
	YBeGraphicsEngine engine;
	if (engine.Initalize() != Y_OK) {
		state.SkipWithError("no engine");
		return;
	}
	YGraphicsWindow *window = engine.CreateWindow(0, 0, 99, 99);
	bool active;
	for (auto _ : state) {
		if (window->GetActivatedState(&active) != Y_OK) {
			state.SkipWithError("no answer");
			break;
		}
	}
	delete window;
	engine.Cancel();
}
BENCHMARK(BM_WindowRequest_Query)->UseRealTime()->MinTime(0.5);

void
BM_LooperSendAndReply(benchmark::State &state)
{
	Answering *target = new Answering;
	target->Run();
	const YMessenger messenger(target);
	YMessage message(kData);
	YMessage reply;
	for (auto _ : state) {
		if (messenger.SendMessage(&message, &reply) != Y_OK) {
			state.SkipWithError("no reply");
			break;
		}
	}
	target->Lock();
	target->Quit();
}
BENCHMARK(BM_LooperSendAndReply)->UseRealTime()->MinTime(0.5);

void
BM_InjectedClickToLibraryWindow(benchmark::State &state)
{
	// Without graphics of its own: the benchmark's engine routes its input through it.
	bench_engine::ApplicationThread app("application/x-vnd.yolxx-engine-bench", false);
	YBeGraphicsEngine engine;
	if (engine.Initalize() != Y_OK) {
		state.SkipWithError("no engine");
		return;
	}
	Counting *library = new Counting;
	library->Run();
	YGraphicsWindow *window = engine.CreateWindow(0, 0, 199, 199);
	const YMessenger messenger(library);
	window->ContactTo(&messenger);
	window->Show();
	const yolkit::BPoint where(50, 50);
	yolkit::test::MouseMove(where);
	int64 downs = 0;
	for (auto _ : state) {
		yolkit::test::MouseDown(where);
		while (library->fDowns.load(std::memory_order_acquire) <= downs)
			std::this_thread::yield();
		downs++;
		state.PauseTiming();
		yolkit::test::MouseUp(where);
		state.ResumeTiming();
	}
	delete window;
	engine.Cancel();
	library->Lock();
	library->Quit();
}
BENCHMARK(BM_InjectedClickToLibraryWindow)->UseRealTime()->MinTime(0.5);

}	// namespace
