// The built-in engine's pixmaps against the floor of what they do: a full fill of a 1024 x 768
// pixmap through the engine against memset of its bytes, a full copy to another pixmap and to a
// window on the kit's screen against memcpy of the same bytes, and a 40-character line measured
// and drawn by the engine's font engine.

#include <stdlib.h>
#include <string.h>

#include <vector>

#include <benchmark/benchmark.h>

#include <yolxx/graphics/GraphicsContext.h>
#include <yolxx/graphics/Region.h>
#include <yolxx/render/RenderDefs.h>

#include "engines/beos/BeGraphicsDrawable.h"
#include "engines/beos/BitmapRegistry.h"
#include "engines/beos/EngineLock.h"
#include "engines/beos/FontBe.h"
#include "platform/kit/KitTest.h"
#include "platform/kit/Message.h"
#include "platform/kit/Messenger.h"
#include "platform/kit/View.h"
#include "platform/kit/Window.h"

namespace {

const uint32 kW = 1024, kH = 768;
// The text calls pass a length of 40, which ends at the space after "lazy", so the final d lies
// outside the measured and drawn text.
const char *kLine = "The quick brown fox jumps over the lazy d";	// 40 characters + 1
const char *kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Stands in for a started engine: it only sets the running flag, under the lock that guards it,
// and starts no task.
class RunningEngine : public YBeEngineLock {
public:
	RunningEngine()
	{
		Lock();
		SetTaskRunning(true);
		Unlock();
	}
};

// Made on first use and never deleted, so the drawables and the font that hold its address cannot
// outlive it.
RunningEngine &
Engine()
{
	static RunningEngine *sEngine = new RunningEngine;
	return *sEngine;
}

// The clipping covers columns 0 to 1023 and rows 0 to 767, the whole pixmap. A smaller region
// would cut the fill short while the benchmark still reported the full byte count.
void
FullContext(YGraphicsContext &context)
{
	context.SetClipping(YRegion(YRect(0, 0, kW - 1, kH - 1)));
	context.SetHighColor(10, 20, 30);
}

void
EngineFillRect(benchmark::State &state)
{
	YBeGraphicsDrawable pixmap(&Engine(), kW - 1, kH - 1);
	YGraphicsContext context;
	FullContext(context);
	for (auto _ : state) {
		// Width and height are extents, so kW - 1 fills 1024 columns. One pass writes 1024 * 768 *
		// 4 = 3145728 bytes, the same amount as MemsetFill.
		pixmap.FillRect(&context, 0, 0, kW - 1, kH - 1);
		benchmark::DoNotOptimize(pixmap.Bitmap()->Bits());
	}
	state.SetBytesProcessed((int64_t)state.iterations() * kW * kH * 4);
}
BENCHMARK(EngineFillRect);

void
MemsetFill(benchmark::State &state)
{
	// The vector zeroes its elements on construction, so its memory has been written once before
	// timing starts.
	std::vector<uint32_t> pixels((size_t)kW * kH);
	for (auto _ : state) {
		memset(pixels.data(), 0x5A, pixels.size() * 4);
		benchmark::DoNotOptimize(pixels.data());
	}
	state.SetBytesProcessed((int64_t)state.iterations() * kW * kH * 4);
}
BENCHMARK(MemsetFill);

void
EngineCopyToPixmap(benchmark::State &state)
{
	YBeGraphicsDrawable source(&Engine(), kW - 1, kH - 1);
	YBeGraphicsDrawable target(&Engine(), kW - 1, kH - 1);
	for (auto _ : state) {
		// Both rectangles have the same origin and size, so the copy involves no scaling and
		// compares with the plain memcpy in MemcpyCopy.
		source.CopyTo(&target, 0, 0, kW - 1, kH - 1, 0, 0, kW - 1, kH - 1, 255, NULL);
		benchmark::DoNotOptimize(target.Bitmap()->Bits());
	}
	state.SetBytesProcessed((int64_t)state.iterations() * kW * kH * 4);
}
BENCHMARK(EngineCopyToPixmap);

// A shown native window serving the copy request as the engine's windows do.
class CopyServingWindow : public yolkit::BWindow {
public:
	CopyServingWindow()
		: BWindow(yolkit::BRect(0, 0, kW - 1, kH - 1), "bench", yolkit::B_TITLED_WINDOW, 0)
	{
		// The view fills the window and follows its size. AddChild() hands it to the window, so
		// fTop is only a borrowed pointer.
		fTop = new yolkit::BView(Bounds(), "top", yolkit::B_FOLLOW_ALL_SIDES, yolkit::B_WILL_DRAW);
		AddChild(fTop);
	}
	// Catches copy requests ahead of normal dispatch, on the window's own thread. Any other
	// message, including an engine request with a different or missing code, goes on to BWindow.
	void DispatchMessage(yolkit::BMessage *message, yolkit::BHandler *handler) override
	{
		int32 code = 0;
		if (message->what == kYolBeRequestWhat && message->FindInt32("yol:what", &code) == 0
			&& code == kYolBeCopyRequest) {
			// The reply is sent after the request is served, so a sender that waits for it resumes
			// once the copying call has returned. It is a copy of the request as it stands at that
			// point.
			yol_be_serve_copy_request(fTop, message);
			yolkit::BMessage reply(*message);
			message->SendReply(&reply);
			return;
		}
		BWindow::DispatchMessage(message, handler);
	}

private:
	yolkit::BView *fTop;
};

// A destination without pixels of its own: what it offers a copy is the messenger of the window
// that does the drawing. Drawing on it directly fails with -1.
class WindowTarget : public YGraphicsDrawable, public YBeCopyTarget {
public:
	explicit WindowTarget(const yolkit::BMessenger &messenger) : fMessenger(messenger) {}
	// Points at the member, so the result is valid only while this target lives.
	const yolkit::BMessenger *CopyMessenger() const override { return &fMessenger; }
	y_status_t ResizeTo(uint32, uint32) override { return -1; }
	y_status_t CopyTo(YGraphicsDrawable *, int32, int32, uint32, uint32, int32, int32, uint32,
		uint32, uint8, const YRegion *) override { return -1; }
	y_status_t DrawPixmap(YGraphicsContext *, const YPixmap *, int32, int32, uint32, uint32,
		int32, int32, uint32, uint32) override { return -1; }
	y_status_t StrokePoint(YGraphicsContext *, int32, int32) override { return -1; }
	y_status_t StrokePoints(YGraphicsContext *, const int32 *, int32) override { return -1; }
	y_status_t StrokePoints_Colors(YGraphicsContext *, const YList *, int32,
		const y_rgb_color *) override { return -1; }
	y_status_t StrokePoints_Alphas(YGraphicsContext *, const int32 *, const uint8 *,
		int32) override { return -1; }
	y_status_t StrokeLine(YGraphicsContext *, int32, int32, int32, int32) override { return -1; }
	y_status_t StrokePolygon(YGraphicsContext *, const int32 *, int32, bool) override
	{
		return -1;
	}
	y_status_t FillPolygon(YGraphicsContext *, const int32 *, int32) override { return -1; }
	y_status_t StrokeRect(YGraphicsContext *, int32, int32, uint32, uint32) override { return -1; }
	y_status_t FillRect(YGraphicsContext *, int32, int32, uint32, uint32) override { return -1; }
	y_status_t StrokeRects(YGraphicsContext *, const int32 *, int32) override { return -1; }
	y_status_t FillRects(YGraphicsContext *, const int32 *, int32) override { return -1; }
	y_status_t FillRegion(YGraphicsContext *, const YRegion &) override { return -1; }
	y_status_t StrokeRoundRect(YGraphicsContext *, int32, int32, uint32, uint32, uint32,
		uint32) override { return -1; }
	y_status_t FillRoundRect(YGraphicsContext *, int32, int32, uint32, uint32, uint32,
		uint32) override { return -1; }
	y_status_t StrokeArc(YGraphicsContext *, int32, int32, uint32, uint32, float, float) override
	{
		return -1;
	}
	y_status_t FillArc(YGraphicsContext *, int32, int32, uint32, uint32, float, float) override
	{
		return -1;
	}

private:
	yolkit::BMessenger fMessenger;
};

void
EngineCopyToWindow(benchmark::State &state)
{
	// The window is shown and running, and the kit synchronised, before the first copy, so that
	// start-up work stays out of the timed loop.
	CopyServingWindow *window = new CopyServingWindow;
	window->Show();
	window->Run();
	yolkit::test::Sync();
	// The braces matter: with parentheses this line would declare a function named target.
	WindowTarget target{yolkit::BMessenger(window)};
	YBeGraphicsDrawable source(&Engine(), kW - 1, kH - 1);
	for (auto _ : state)
		source.CopyTo(&target, 0, 0, kW - 1, kH - 1, 0, 0, kW - 1, kH - 1, 255, NULL);
	state.SetBytesProcessed((int64_t)state.iterations() * kW * kH * 4);
	// Quit() is called with the window locked, and the pointer is not used afterwards. The Sync()
	// and Reset() that follow keep this window from carrying over into later benchmarks.
	window->Lock();
	window->Quit();
	yolkit::test::Sync();
	yolkit::test::Reset();
}
// The copy is served on the window's thread, whose work the CPU time of the benchmark thread would
// leave out, so wall time is used.
BENCHMARK(EngineCopyToWindow)->UseRealTime();

void
MemcpyCopy(benchmark::State &state)
{
	// Both buffers are written on construction, so first-touch page faults do not land in the
	// timed copies.
	std::vector<uint32_t> from((size_t)kW * kH, 0x12345678u), to((size_t)kW * kH);
	for (auto _ : state) {
		memcpy(to.data(), from.data(), from.size() * 4);
		benchmark::DoNotOptimize(to.data());
	}
	state.SetBytesProcessed((int64_t)state.iterations() * kW * kH * 4);
}
BENCHMARK(MemcpyCopy);

// The font path has to be in the environment before the kit reloads its fonts, and the reload has
// to come before the YFontBe is made. The static runs this once, and callers fetch the font ahead
// of their loops, so loading is not timed.
YFontBe &
Sans()
{
	static YFontBe *sSans = [] {
		setenv("YOLXX_KIT_FONTS", kFont, 1);
		yolkit::fonts::ReloadForTests();
		YFontBe *font = new YFontBe(&Engine(), "DejaVu Sans", "Book");
		font->Attach(NULL, NULL);
		return font;
	}();
	return *sSans;
}

void
FontBeStringWidth(benchmark::State &state)
{
	YFontBe &sans = Sans();
	for (auto _ : state)
		benchmark::DoNotOptimize(sans.StringWidth(kLine, 12, 0.1f, 90, false, 40));
}
BENCHMARK(FontBeStringWidth);

void
FontBeDrawString(benchmark::State &state)
{
	YFontBe &sans = Sans();
	// The pixmap is 400 by 40 pixels and the clipping matches it. Each pass draws over the
	// previous text at the same point, with no clearing in between, so only the text drawing is
	// timed.
	YBeGraphicsDrawable pixmap(&Engine(), 399, 39);
	YGraphicsContext context;
	context.SetClipping(YRegion(YRect(0, 0, 399, 39)));
	for (auto _ : state) {
		benchmark::DoNotOptimize(sans.RenderStringAt(&pixmap, &context, YPoint(2, 20), kLine, 12,
			0.1f, 90, false, 40));
	}
}
BENCHMARK(FontBeDrawString);

}	// namespace
