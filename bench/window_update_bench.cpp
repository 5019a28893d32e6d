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

namespace {

constexpr int kColumns = 10, kRows = 10, kSide = 50;
constexpr uint32 kExtent = kColumns * kSide - 1;

std::atomic<int64_t> gCopies(0);

// A drawable in memory: fills keep to the context's clipping, copies move rows.
template <class Base>
class MemoryDrawable : public Base {
public:
	MemoryDrawable(uint32 w, uint32 h) : fPixels(w + 1, h + 1, Y_RGB32) {}

	y_status_t ResizeTo(uint32 w, uint32 h) override
	{
		return fPixels.ResizeTo(w + 1, h + 1, Y_RGB32) ? Y_OK : Y_ERROR;
	}
	y_status_t CopyTo(YGraphicsDrawable *dst, int32 x, int32 y, uint32 w, uint32 h, int32,
		int32, uint32, uint32, uint8, const YRegion *) override
	{
		MemoryDrawable<YGraphicsWindow> *window
			= dynamic_cast<MemoryDrawable<YGraphicsWindow> *>(dst);
		if (window == nullptr)
			return Y_ERROR;
		// Only what lies in both.
		YRect part = YRect((float)x, (float)y, (float)x + (float)w, (float)y + (float)h)
			& fPixels.Bounds() & window->fPixels.Bounds();
		if (part.IsValid()) {
			size_t bytes = ((size_t)part.Width() + 1) * 4;
			for (int32 row = (int32)part.top; row <= (int32)part.bottom; row++)
				memcpy(window->Row(row) + (size_t)part.left * 4, Row(row) + (size_t)part.left * 4,
					bytes);
		}
		gCopies.fetch_add(1, std::memory_order_release);
		return Y_OK;
	}
	y_status_t FillRect(YGraphicsContext *context, int32 x, int32 y, uint32 w,
		uint32 h) override
	{
		const YRegion *clip = context->Clipping();
		YRect block((float)x, (float)y, (float)x + (float)w, (float)y + (float)h);
		for (int32 i = 0; i < clip->CountRects(); i++) {
			YRect part = clip->RectAt(i).FloorCopy() & block;
			if (part.IsValid()) {
				fPixels.PutRect((int32)part.left, (int32)part.top,
					(uint32)(part.right - part.left) + 1, (uint32)(part.bottom - part.top) + 1,
					context->HighColor());
			}
		}
		return Y_OK;
	}
	y_status_t DrawPixmap(YGraphicsContext *, const YPixmap *, int32, int32, uint32, uint32,
		int32, int32, uint32, uint32) override { return Y_OK; }
	y_status_t StrokePoint(YGraphicsContext *, int32, int32) override { return Y_OK; }
	y_status_t StrokePoints(YGraphicsContext *, const int32 *, int32) override { return Y_OK; }
	y_status_t StrokePoints_Colors(YGraphicsContext *, const YList *, int32,
		const y_rgb_color *) override { return Y_OK; }
	y_status_t StrokePoints_Alphas(YGraphicsContext *, const int32 *, const uint8 *,
		int32) override { return Y_OK; }
	y_status_t StrokeLine(YGraphicsContext *, int32, int32, int32, int32) override
	{
		return Y_OK;
	}
	y_status_t StrokePolygon(YGraphicsContext *, const int32 *, int32, bool) override
	{
		return Y_OK;
	}
	y_status_t FillPolygon(YGraphicsContext *, const int32 *, int32) override { return Y_OK; }
	y_status_t StrokeRect(YGraphicsContext *, int32, int32, uint32, uint32) override
	{
		return Y_OK;
	}
	y_status_t StrokeRects(YGraphicsContext *, const int32 *, int32) override { return Y_OK; }
	y_status_t FillRects(YGraphicsContext *, const int32 *, int32) override { return Y_OK; }
	y_status_t FillRegion(YGraphicsContext *, const YRegion &) override { return Y_OK; }
	y_status_t StrokeRoundRect(YGraphicsContext *, int32, int32, uint32, uint32, uint32,
		uint32) override { return Y_OK; }
	y_status_t FillRoundRect(YGraphicsContext *, int32, int32, uint32, uint32, uint32,
		uint32) override { return Y_OK; }
	y_status_t StrokeArc(YGraphicsContext *, int32, int32, uint32, uint32, float,
		float) override { return Y_OK; }
	y_status_t FillArc(YGraphicsContext *, int32, int32, uint32, uint32, float, float) override
	{
		return Y_OK;
	}

	uint8 *Row(int32 row) const
	{
		return (uint8 *)fPixels.Bits() + (size_t)row * fPixels.BytesPerRow();
	}

	YPixmap fPixels;
};

class MemoryWindow : public MemoryDrawable<YGraphicsWindow> {
public:
	MemoryWindow(uint32 w, uint32 h) : MemoryDrawable(w, h) {}

	y_status_t ContactTo(const YMessenger *) override { return Y_OK; }
	y_status_t SetFlags(uint32) override { return Y_OK; }
	y_status_t SetLook(y_window_look) override { return Y_OK; }
	y_status_t SetFeel(y_window_feel) override { return Y_OK; }
	y_status_t SetTitle(const char *) override { return Y_OK; }
	y_status_t SetWorkspaces(uint32) override { return Y_OK; }
	y_status_t GetWorkspaces(uint32 *workspaces) override
	{
		*workspaces = 1;
		return Y_OK;
	}
	y_status_t Iconify() override { return Y_OK; }
	y_status_t Show() override { return Y_OK; }
	y_status_t Hide() override { return Y_OK; }
	y_status_t Raise() override { return Y_OK; }
	y_status_t Lower(YGraphicsWindow *) override { return Y_OK; }
	y_status_t Activate(bool) override { return Y_OK; }
	y_status_t GetActivatedState(bool *state) const override
	{
		*state = false;
		return Y_OK;
	}
	y_status_t MoveTo(int32, int32) override { return Y_OK; }
	y_status_t MoveAndResizeTo(int32, int32, uint32, uint32) override { return Y_OK; }
	y_status_t SetSizeLimits(uint32, uint32, uint32, uint32) override { return Y_OK; }
	y_status_t GetSizeLimits(uint32 *, uint32 *, uint32 *, uint32 *) override { return Y_ERROR; }
	y_status_t GrabMouse() override { return Y_OK; }
	y_status_t UngrabMouse() override { return Y_OK; }
	y_status_t GrabKeyboard() override { return Y_OK; }
	y_status_t UngrabKeyboard() override { return Y_OK; }
	y_status_t QueryMouse(int32 *, int32 *, int32 *) override { return Y_ERROR; }
};

class MemoryEngine : public YGraphicsEngine {
public:
	y_status_t Initalize() override { return Y_OK; }
	void Cancel() override {}
	YGraphicsContext *CreateContext() override { return new YGraphicsContext; }
	YGraphicsDrawable *CreatePixmap(uint32 w, uint32 h) override
	{
		return new MemoryDrawable<YGraphicsDrawable>(w, h);
	}
	YGraphicsWindow *CreateWindow(int32, int32, uint32 w, uint32 h) override
	{
		return new MemoryWindow(w, h);
	}
	y_status_t InitalizeFonts() override { return Y_OK; }
	void DestroyFonts() override {}
	y_status_t UpdateFonts(bool) override { return Y_OK; }
	y_status_t GetDesktopBounds(uint32 *w, uint32 *h) override
	{
		*w = 1023;
		*h = 767;
		return Y_OK;
	}
	y_status_t GetCurrentWorkspace(uint32 *workspace) override
	{
		*workspace = 1;
		return Y_OK;
	}
	y_status_t SetCursor(const void *) override { return Y_OK; }
	y_status_t GetDefaultCursor(YCursor *) override { return Y_ERROR; }
};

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

// An application on the memory engine, found by the engine search in a HOME of its own.
class MemoryApp {
public:
	MemoryApp()
	{
		char home[] = "/tmp/yolxx-update-bench-XXXXXX";
		fHome = mkdtemp(home);
		std::filesystem::path addons = fHome / ".local/lib/yolxx/graphics";
		std::filesystem::create_directories(addons);
		std::filesystem::copy_file(YOLXX_BENCH_ENGINE, addons / "memory.so");
		setenv("HOME", fHome.c_str(), 1);
		fApp = new YApplication("application/x-vnd.yolxx-update-bench", true);
	}
	~MemoryApp()
	{
		delete fApp;
		std::filesystem::remove_all(fHome);
	}

private:
	std::filesystem::path fHome;
	YApplication *fApp;
};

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
