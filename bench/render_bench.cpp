// The software renderer against the physical limit and against pixman and cairo: a solid fill of
// a 32-bit pixmap larger than the caches against memset of the same bytes and pixman_fill, and
// aliased one-pixel lines and ellipse outlines against cairo drawing the same shapes.
#include <yolxx/render/Pixmap.h>

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#ifdef YOLXX_HAVE_PIXMAN
#include <pixman.h>
#endif
#ifdef YOLXX_HAVE_CAIRO
#include <cairo.h>
#endif

namespace {

// 8192 x 4096 pixels of 4 bytes: 128 MiB, well past the last-level cache.
const uint32 kBigWidth = 8192;
const uint32 kBigHeight = 4096;
// The shape benchmarks draw into a picture that stays in the caches.
const uint32 kCanvas = 1024;
const int kShapes = 1000;

// The pixmap's allocation limit lifted, for benchmarking only.
class UnlimitedPixmap : public YPixmap {
public:
	UnlimitedPixmap(uint32 w, uint32 h) { ResizeTo(w, h, Y_RGB32); }
	~UnlimitedPixmap() override { MakeEmpty(); }
	void *AllocData(unsigned long size) override { return malloc(size); }
};

UnlimitedPixmap &
BigPixmap()
{
	static UnlimitedPixmap pixmap(kBigWidth, kBigHeight);
	return pixmap;
}

void
CountBytes(benchmark::State &state, uint64 bytes)
{
	state.SetBytesProcessed((int64_t)(state.iterations() * bytes));
}

void
BM_SolidFill_YPixmap(benchmark::State &state)
{
	UnlimitedPixmap &pixmap = BigPixmap();
	pixmap.SetHighColor(0x12, 0x34, 0x56);
	for (auto _ : state) {
		pixmap.FillRect(0, 0, kBigWidth, kBigHeight);
		benchmark::ClobberMemory();
	}
	CountBytes(state, pixmap.BitsLength());
}
BENCHMARK(BM_SolidFill_YPixmap)->Unit(benchmark::kMillisecond);

// Rows cut short on both sides: one fill per row.
void
BM_SolidFillInset_YPixmap(benchmark::State &state)
{
	UnlimitedPixmap &pixmap = BigPixmap();
	pixmap.SetHighColor(0x12, 0x34, 0x56);
	for (auto _ : state) {
		pixmap.FillRect(1, 0, kBigWidth - 2, kBigHeight);
		benchmark::ClobberMemory();
	}
	CountBytes(state, (uint64)(kBigWidth - 2) * 4 * kBigHeight);
}
BENCHMARK(BM_SolidFillInset_YPixmap)->Unit(benchmark::kMillisecond);

void
BM_SolidFillInset_memset(benchmark::State &state)
{
	UnlimitedPixmap &pixmap = BigPixmap();
	uint8 *bits = (uint8 *)pixmap.Bits();
	for (auto _ : state) {
		for (uint32 y = 0; y < kBigHeight; y++)
			memset(bits + (size_t)y * pixmap.BytesPerRow() + 4, 0x5a, (kBigWidth - 2) * 4);
		benchmark::ClobberMemory();
	}
	CountBytes(state, (uint64)(kBigWidth - 2) * 4 * kBigHeight);
}
BENCHMARK(BM_SolidFillInset_memset)->Unit(benchmark::kMillisecond);

void
BM_SolidFill_memset(benchmark::State &state)
{
	UnlimitedPixmap &pixmap = BigPixmap();
	for (auto _ : state) {
		memset(pixmap.Bits(), 0x5a, pixmap.BitsLength());
		benchmark::ClobberMemory();
	}
	CountBytes(state, pixmap.BitsLength());
}
BENCHMARK(BM_SolidFill_memset)->Unit(benchmark::kMillisecond);

#ifdef YOLXX_HAVE_PIXMAN
void
BM_SolidFill_pixman_fill(benchmark::State &state)
{
	UnlimitedPixmap &pixmap = BigPixmap();
	for (auto _ : state) {
		pixman_fill((uint32_t *)pixmap.Bits(), (int)(pixmap.BytesPerRow() / 4), 32, 0, 0,
			(int)kBigWidth, (int)kBigHeight, 0xff123456);
		benchmark::ClobberMemory();
	}
	CountBytes(state, pixmap.BitsLength());
}
BENCHMARK(BM_SolidFill_pixman_fill)->Unit(benchmark::kMillisecond);
#endif

struct Segment {
	int32 x0, y0, x1, y1;
};

// The same pseudo-random lines for everyone: up to 200 pixels long, in every direction.
const std::vector<Segment> &
Lines()
{
	static std::vector<Segment> lines = [] {
		std::mt19937 rng(7);
		std::vector<Segment> v;
		for (int i = 0; i < kShapes; i++) {
			const int32 x = 100 + rng() % (kCanvas - 200), y = 100 + rng() % (kCanvas - 200);
			v.push_back(Segment{x, y, x + (int32)(rng() % 201) - 100,
				y + (int32)(rng() % 201) - 100});
		}
		return v;
	}();
	return lines;
}

struct Oval {
	int32 cx, cy, rx, ry;
};

// Radii from 5 to 100.
const std::vector<Oval> &
Ovals()
{
	static std::vector<Oval> ovals = [] {
		std::mt19937 rng(11);
		std::vector<Oval> v;
		for (int i = 0; i < kShapes; i++) {
			v.push_back(Oval{(int32)(110 + rng() % (kCanvas - 220)),
				(int32)(110 + rng() % (kCanvas - 220)), (int32)(5 + rng() % 96),
				(int32)(5 + rng() % 96)});
		}
		return v;
	}();
	return ovals;
}

void
BM_Lines_YPixmap(benchmark::State &state)
{
	YPixmap pixmap(kCanvas, kCanvas, Y_RGB32);
	for (auto _ : state) {
		for (const Segment &s : Lines())
			pixmap.StrokeLine(s.x0, s.y0, s.x1, s.y1);
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed((int64_t)(state.iterations() * kShapes));
}
BENCHMARK(BM_Lines_YPixmap);

void
BM_Ellipses_YPixmap(benchmark::State &state)
{
	YPixmap pixmap(kCanvas, kCanvas, Y_RGB32);
	for (auto _ : state) {
		for (const Oval &o : Ovals())
			pixmap.StrokeEllipse(o.cx, o.cy, o.rx, o.ry);
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed((int64_t)(state.iterations() * kShapes));
}
BENCHMARK(BM_Ellipses_YPixmap);

void
BM_FilledEllipses_YPixmap(benchmark::State &state)
{
	YPixmap pixmap(kCanvas, kCanvas, Y_RGB32);
	for (auto _ : state) {
		for (const Oval &o : Ovals())
			pixmap.FillEllipse(o.cx, o.cy, o.rx, o.ry, true);
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed((int64_t)(state.iterations() * kShapes));
}
BENCHMARK(BM_FilledEllipses_YPixmap);

#ifdef YOLXX_HAVE_CAIRO
// An aliased one-pixel pen on a 32-bit image, as the renderer draws.
struct CairoCanvas {
	CairoCanvas()
	{
		surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kCanvas, kCanvas);
		cr = cairo_create(surface);
		cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
		cairo_set_line_width(cr, 1);
		cairo_set_source_rgb(cr, 0, 0, 0);
	}
	~CairoCanvas()
	{
		cairo_destroy(cr);
		cairo_surface_destroy(surface);
	}
	cairo_surface_t *surface;
	cairo_t *cr;
};

void
BM_Lines_cairo(benchmark::State &state)
{
	CairoCanvas canvas;
	for (auto _ : state) {
		for (const Segment &s : Lines()) {
			cairo_move_to(canvas.cr, s.x0 + 0.5, s.y0 + 0.5);
			cairo_line_to(canvas.cr, s.x1 + 0.5, s.y1 + 0.5);
			cairo_stroke(canvas.cr);
		}
		cairo_surface_flush(canvas.surface);
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed((int64_t)(state.iterations() * kShapes));
}
BENCHMARK(BM_Lines_cairo);

// Every oval traced around its pixel centre, grown by grow, then stroked or filled.
void
CairoOvals(benchmark::State &state, double grow, void (*paint)(cairo_t *))
{
	CairoCanvas canvas;
	for (auto _ : state) {
		for (const Oval &o : Ovals()) {
			cairo_save(canvas.cr);
			cairo_translate(canvas.cr, o.cx + 0.5, o.cy + 0.5);
			cairo_scale(canvas.cr, o.rx + grow, o.ry + grow);
			cairo_arc(canvas.cr, 0, 0, 1, 0, 2 * M_PI);
			cairo_restore(canvas.cr);
			paint(canvas.cr);
		}
		cairo_surface_flush(canvas.surface);
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed((int64_t)(state.iterations() * kShapes));
}

void
BM_Ellipses_cairo(benchmark::State &state)
{
	CairoOvals(state, 0, cairo_stroke);
}
BENCHMARK(BM_Ellipses_cairo);

void
BM_FilledEllipses_cairo(benchmark::State &state)
{
	CairoOvals(state, 0.5, cairo_fill);
}
BENCHMARK(BM_FilledEllipses_cairo);
#endif

}
