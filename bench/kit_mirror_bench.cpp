// The kit's display mirror on an Xvfb server of its own: a full 1024x768 change of the screen
// carried to the X11 window (composed, copied through shared memory or by plain XPutImage, and
// waited for until the server has it) beside a memcpy of the same bytes; and frames per second of
// a window redrawing a moving rectangle, headless and mirrored.

#include <benchmark/benchmark.h>

#include <string.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/kit/KitTest.h"
#include "platform/kit/Mirror.h"
#include "platform/kit/View.h"
#include "platform/kit/Window.h"
#include "tests/platform/kit/KitXvfb.h"

namespace {

using namespace yolkit;

constexpr bigtime_t kWait = 10000000;

// An Xvfb of the screen's size with the mirror on it, for one benchmark.
class MirroredScreen {
public:
	explicit MirroredScreen(benchmark::State &state, bool sharedMemory)
	{
		const test::Screenshot shot = test::TakeScreenshot();
		std::string why;
		if (!fServer.Start(shot.width, shot.height, sharedMemory, &why)) {
			state.SkipWithError(why.c_str());
			return;
		}
		if (!mirror::Start(fServer.Name().c_str()) || !mirror::WaitShown(kWait)) {
			state.SkipWithError("the mirror did not start");
			return;
		}
		if (mirror::GetInfo().sharedMemory != sharedMemory) {
			state.SkipWithError("the server's shared memory is not as asked");
			return;
		}
		fUp = true;
	}
	~MirroredScreen()
	{
		mirror::Stop();
		fServer.Kill();
	}
	bool Up() const { return fUp; }

private:
	kit_test::XvfbServer fServer;
	bool fUp = false;
};

// Every pixel changes (the desktop colour, no window): composed and copied whole.
void FullScreenChanges(benchmark::State &state, bool sharedMemory)
{
	test::Reset();
	MirroredScreen screen(state, sharedMemory);
	if (!screen.Up())
		return;
	const test::Screenshot shot = test::TakeScreenshot();
	uint8_t shade = 0;
	for (auto _ : state) {
		test::SetDesktopColor(rgb_color{shade++, 0x40, 0x80, 0xff});
		if (!mirror::WaitShown(kWait)) {
			state.SkipWithError("a change did not reach the display");
			break;
		}
	}
	state.SetBytesProcessed((int64_t)state.iterations() * shot.width * shot.height * 4);
	test::SetDesktopColor(rgb_color{0x33, 0x66, 0x98, 0xff});
}

void BM_MirrorFullScreenSharedMemory(benchmark::State &state)
{
	FullScreenChanges(state, true);
}
BENCHMARK(BM_MirrorFullScreenSharedMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MirrorFullScreenPlainPutImage(benchmark::State &state)
{
	FullScreenChanges(state, false);
}
BENCHMARK(BM_MirrorFullScreenPlainPutImage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemcpyFullScreen(benchmark::State &state)
{
	const test::Screenshot shot = test::TakeScreenshot();
	const size_t bytes = (size_t)shot.width * (size_t)shot.height * 4;
	std::vector<uint8_t> from(bytes, 0x5a), to(bytes);
	for (auto _ : state) {
		from[0]++;
		memcpy(to.data(), from.data(), bytes);
		benchmark::DoNotOptimize(to.data());
		benchmark::ClobberMemory();
	}
	state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)bytes);
}
BENCHMARK(BM_MemcpyFullScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

// A view that draws a 40x40 square at a place that moves; Draw tells the benchmark.
class MovingSquare : public BView {
public:
	MovingSquare() : BView(BRect(0, 0, 399, 299), "square", B_FOLLOW_ALL_SIDES, B_WILL_DRAW) {}

	void Draw(BRect) override
	{
		SetHighColor(rgb_color{255, 255, 255, 255});
		FillRect(Bounds());
		SetHighColor(rgb_color{200, 30, 30, 255});
		FillRect(Square());
		{
			std::lock_guard<std::mutex> guard(fLock);
			fDrawn++;
		}
		fChanged.notify_all();
	}
	// The caller holds the window's lock.
	void Step()
	{
		const BRect before = Square();
		fX = (fX + 4) % 360;
		Invalidate(before | Square());
	}
	uint64_t Drawn()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fDrawn;
	}
	void WaitDrawn(uint64_t count)
	{
		std::unique_lock<std::mutex> guard(fLock);
		fChanged.wait(guard, [&] { return fDrawn >= count; });
	}

private:
	BRect Square() const { return BRect((float)fX, 130, (float)fX + 39, 169); }

	int32_t fX = 0;
	std::mutex fLock;
	std::condition_variable fChanged;
	uint64_t fDrawn = 0;
};

void MovingSquareFrames(benchmark::State &state, bool mirrored)
{
	test::Reset();
	std::unique_ptr<MirroredScreen> screen;
	if (mirrored) {
		screen.reset(new MirroredScreen(state, true));
		if (!screen->Up())
			return;
	}
	BWindow *window = new BWindow(BRect(100, 100, 499, 399), "moving", B_TITLED_WINDOW, 0);
	MovingSquare *view = new MovingSquare;
	window->AddChild(view);
	window->Run();
	window->Lock();
	window->Show();
	window->Unlock();
	test::Sync();
	for (auto _ : state) {
		window->Lock();
		const uint64_t next = view->Drawn() + 1;
		view->Step();
		window->Unlock();
		view->WaitDrawn(next);
		if (mirrored && !mirror::WaitShown(kWait)) {
			state.SkipWithError("a frame did not reach the display");
			break;
		}
	}
	state.counters["frames/s"] =
		benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
	window->Lock();
	window->Quit();
	test::Sync();
}

void BM_MovingSquareHeadless(benchmark::State &state)
{
	MovingSquareFrames(state, false);
}
BENCHMARK(BM_MovingSquareHeadless)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_MovingSquareMirrored(benchmark::State &state)
{
	MovingSquareFrames(state, true);
}
BENCHMARK(BM_MovingSquareMirrored)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
