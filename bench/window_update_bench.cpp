// The window's update path against the fills it makes: a full update of a window of 100 sibling
// views (every view invalidated, one update in the window's thread, one copy to the screen) and
// the update of one of them, against the same fills drawn straight into a pixmap and copied once.
// The windows run on a memory engine of this program (pixmaps in the library's renderer, a copy
// a row-by-row memcpy), so what differs is the view machinery alone.

#include <sched.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include <yolxx/app/Application.h>
#include <yolxx/graphics/GraphicsContext.h>
#include <yolxx/graphics/GraphicsDrawable.h>
#include <yolxx/graphics/GraphicsEngine.h>
#include <yolxx/graphics/GraphicsWindow.h>
#include <yolxx/graphics/Region.h>
#include <yolxx/interface/View.h>
#include <yolxx/interface/Window.h>
#include <yolxx/render/Pixmap.h>

#include "engine/MemoryEngine.h"

using namespace bench_memory;

namespace {

constexpr int kColumns = 10, kRows = 10, kSide = 50;
constexpr uint32 kExtent = kColumns * kSide - 1;

// A view that fills what it is asked to draw with its own colour.
class FillView : public YView {
public:
	FillView(YRect frame, y_rgb_color color)
		: YView(frame, "fill", Y_FOLLOW_NONE, Y_WILL_DRAW), fColor(color) {}
	void Draw(YRect rect) override
	{
		SetHighColor(fColor);
		FillRect(rect);
	}

private:
	y_rgb_color fColor;
};

y_rgb_color
ColorOf(int i)
{
	return y_rgb_color{(uint8)(i * 2), (uint8)(255 - i), (uint8)(i * 7), 255};
}

YRect
CellOf(int i)
{
	float left = (float)(i % kColumns * kSide), top = (float)(i / kColumns * kSide);
	return YRect(left, top, left + kSide - 1, top + kSide - 1);
}

// A shown window of 100 views after its first update.
class GridWindow {
public:
	GridWindow()
	{
		fWindow = new YWindow(YRect(100, 100, 100 + kExtent, 100 + kExtent), "grid",
			Y_TITLED_WINDOW, 0);
		for (int i = 0; i < kColumns * kRows; i++) {
			fViews[i] = new FillView(CellOf(i), ColorOf(i));
			fWindow->AddChild(fViews[i]);
		}
		int64_t copies = gCopies.load();
		fWindow->Show();
		WaitForCopy(copies);
	}
	~GridWindow()
	{
		fWindow->Lock();
		fWindow->Quit();
	}

	// Invalidates the views from first to last and waits for the update's copy.
	bool Update(int first, int last)
	{
		int64_t copies = gCopies.load(std::memory_order_acquire);
		if (!fWindow->Lock())
			return false;
		for (int i = first; i <= last; i++)
			fViews[i]->Invalidate();
		fWindow->Unlock();
		return WaitForCopy(copies);
	}

private:
	static bool WaitForCopy(int64_t before)
	{
		for (long spins = 0; spins < 100000000L; spins++) {
			if (gCopies.load(std::memory_order_acquire) > before)
				return true;
			sched_yield();
		}
		return false;
	}

	YWindow *fWindow;
	FillView *fViews[kColumns * kRows];
};

void
WindowUpdateAllViews(benchmark::State &state)
{
	MemoryApp app;
	GridWindow grid;
	for (auto _ : state) {
		if (!grid.Update(0, kColumns * kRows - 1)) {
			state.SkipWithError("no copy");
			break;
		}
	}
}
BENCHMARK(WindowUpdateAllViews)->UseRealTime();

void
WindowUpdateOneView(benchmark::State &state)
{
	MemoryApp app;
	GridWindow grid;
	for (auto _ : state) {
		if (!grid.Update(44, 44)) {
			state.SkipWithError("no copy");
			break;
		}
	}
}
BENCHMARK(WindowUpdateOneView)->UseRealTime();

// The fills an update makes, straight into a pixmap: the window's background over the area,
// then for each view its background and its Draw's fill; one copy.
void
PixmapFills(benchmark::State &state, int first, int last, bool withBackgrounds)
{
	MemoryDrawable<YGraphicsDrawable> pixmap(kExtent, kExtent);
	MemoryWindow window(kExtent, kExtent);
	YGraphicsContext context;
	context.SetClipping(YRegion(YRect(0, 0, kExtent, kExtent)));
	YRect area = CellOf(first) | CellOf(last);
	for (auto _ : state) {
		if (withBackgrounds) {
			context.SetHighColor(y_rgb_color{216, 216, 216, 255});
			pixmap.FillRect(&context, (int32)area.left, (int32)area.top,
				(uint32)area.Width(), (uint32)area.Height());
		}
		for (int i = first; i <= last; i++) {
			YRect cell = CellOf(i);
			if (withBackgrounds) {
				context.SetHighColor(y_rgb_color{216, 216, 216, 255});
				pixmap.FillRect(&context, (int32)cell.left, (int32)cell.top, kSide - 1,
					kSide - 1);
			}
			context.SetHighColor(ColorOf(i));
			pixmap.FillRect(&context, (int32)cell.left, (int32)cell.top, kSide - 1, kSide - 1);
		}
		pixmap.CopyTo(&window, (int32)area.left, (int32)area.top, (uint32)area.Width(),
			(uint32)area.Height(), (int32)area.left, (int32)area.top, (uint32)area.Width(),
			(uint32)area.Height(), 255, nullptr);
		benchmark::DoNotOptimize(window.fPixels.Bits());
	}
}

void
PixmapFillsAllViews(benchmark::State &state)
{
	PixmapFills(state, 0, kColumns * kRows - 1, state.range(0) != 0);
}
BENCHMARK(PixmapFillsAllViews)->Arg(1)->Arg(0);

void
PixmapFillsOneView(benchmark::State &state)
{
	PixmapFills(state, 44, 44, state.range(0) != 0);
}
BENCHMARK(PixmapFillsOneView)->Arg(1)->Arg(0);

}	// namespace

extern "C" __attribute__((visibility("default"))) YGraphicsEngine *
yolxx_bench_memory_engine(void)
{
	return new MemoryEngine;
}
