// The kit's drawing against the floor of what it does: a solid fill against memset, a line of
// text with warm glyph caches against FreeType rendering the same glyphs, and a screenshot of ten
// windows against copying one screen of bytes.

#include <stdlib.h>
#include <string.h>

#include <vector>

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/kit/Font.h"
#include "platform/kit/Raster.h"
#include "platform/kit/Screenshot.h"

namespace {

using namespace yolkit;

// Times drawing into 32-bit pixel buffers that each benchmark owns in vectors; a Canvas holds just
// a pointer to them, so the vector must outlive the painter or layer using it. Buffers, clips and
// faces are set up before the timed loop, leaving only the drawing or copying inside it. The fill
// and screen benchmarks report bytes per second over the same 1024x768 area, while the two text
// ones report time per 40-character line.
const int kW = 1024, kH = 768;
// The text loops stop after 40 characters, at the space behind "lazy", so both sides must keep the
// same count to stay comparable.
const char *kLine = "The quick brown fox jumps over the lazy d";	// 40 characters + 1
const char *kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

void
KitFill(benchmark::State &state)
{
	std::vector<uint32_t> pixels((size_t)kW * kH);
	const Canvas canvas = {pixels.data(), kW, kH, kW};
	raster::Clip clip;
	clip.SetBounds(kW, kH);
	raster::State draw;
	draw.high = raster::Color{10, 20, 30, 255};
	raster::Painter painter(canvas, clip, draw);
	for (auto _ : state) {
		painter.FillBlock(0, 0, kW - 1, kH - 1);
		benchmark::DoNotOptimize(pixels.data());
	}
	// One iteration counts as 1024 * 768 * 4 = 3,145,728 bytes, the same figure MemsetFill
	// reports, so the two rates compare directly.
	state.SetBytesProcessed((int64_t)state.iterations() * kW * kH * 4);
}
BENCHMARK(KitFill);

void
MemsetFill(benchmark::State &state)
{
	std::vector<uint32_t> pixels((size_t)kW * kH);
	for (auto _ : state) {
		memset(pixels.data(), 0x5A, pixels.size() * 4);
		benchmark::DoNotOptimize(pixels.data());
	}
	state.SetBytesProcessed((int64_t)state.iterations() * kW * kH * 4);
}
BENCHMARK(MemsetFill);

void
KitDrawString(benchmark::State &state)
{
	// Set before the first glyph is asked for, replacing any value already in the environment, so
	// the kit is pointed at the same font file that FreeTypeRenderString opens.
	setenv("YOLXX_KIT_FONTS", kFont, 1);
	std::vector<uint32_t> pixels((size_t)400 * 40, 0xFFFFFFFFu);
	const Canvas canvas = {pixels.data(), 400, 40, 400};
	raster::Clip clip;
	clip.SetBounds(400, 40);
	raster::State draw;
	raster::Painter painter(canvas, clip, draw);
	const BFont font;
	auto line = [&] {
		fonts::ForEachGlyph(font, kLine, 40, false, [&](const fonts::Glyph &g, float x) {
			// Adding 0.5 before the cast rounds the pen to the nearest pixel: x = 10.6 gives 13.1,
			// so column 13, plus the glyph's left bearing. The baseline is row 30 and rows grow
			// downward, so a glyph with top 9 starts at row 21.
			painter.BlendCoverage(g.coverage, g.pitch, g.width, g.rows,
				(int32_t)(2 + x + 0.5f) + g.left, 30 - g.top);
		});
	};
	line();	// warms the cache
	// The canvas is not cleared between iterations; each pass blends over the last one.
	for (auto _ : state) {
		line();
		benchmark::DoNotOptimize(pixels.data());
	}
}
BENCHMARK(KitDrawString);

void
FreeTypeRenderString(benchmark::State &state)
{
	FT_Library library;
	FT_Face face;
	if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, kFont, 0, &face) != 0) {
		state.SkipWithError("no FreeType face");
		return;
	}
	// Sizes are in 1/64 point, so 12 * 64 is 12 points, which at 72 dpi is 12 pixels. A width of 0
	// means the same as the height.
	FT_Set_Char_Size(face, 0, 12 * 64, 72, 72);
	for (auto _ : state) {
		for (int i = 0; i < 40; i++) {
			// FT_LOAD_RENDER rasterizes the glyph on every call into the face's single slot, so
			// nothing is reused from one character to the next.
			FT_Load_Char(face, (unsigned char)kLine[i], FT_LOAD_RENDER | FT_LOAD_NO_HINTING);
			benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
		}
	}
	FT_Done_Face(face);
	FT_Done_FreeType(library);
}
BENCHMARK(FreeTypeRenderString);

void
KitComposeTenWindows(benchmark::State &state)
{
	std::vector<uint32_t> screen((size_t)kW * kH);
	const Canvas target = {screen.data(), kW, kH, kW};
	std::vector<std::vector<uint32_t>> stores;
	std::vector<Canvas> canvases;
	std::vector<ScreenLayer> layers;
	for (int i = 0; i < 10; i++) {
		// Overlapping windows of various sizes, the first one full screen.
		const int w = i == 0 ? kW : 300 + 40 * i, h = i == 0 ? kH : 200 + 30 * i;
		// Window 9 is 660x470 and is placed at (333, 207), so it ends at (993, 677): every window
		// lies wholly on the screen.
		stores.emplace_back((size_t)w * h, 0xFF000000u + (uint32_t)i);
	}
	for (int i = 0; i < 10; i++) {
		const int w = i == 0 ? kW : 300 + 40 * i, h = i == 0 ? kH : 200 + 30 * i;
		canvases.push_back(Canvas{stores[(size_t)i].data(), w, h, w});
	}
	// The layers keep pointers to elements of canvases, so that vector must be complete first; a
	// later push_back could reallocate it and leave them dangling.
	for (int i = 0; i < 10; i++)
		layers.push_back(ScreenLayer{&canvases[(size_t)i], i * 37, i * 23});
	for (auto _ : state) {
		ComposeScreen(target, 0xFF336699u, layers.data(), layers.size());
		benchmark::DoNotOptimize(screen.data());
	}
	// Counts the one screen produced, not the pixels of all ten windows, to match MemcpyScreen.
	state.SetBytesProcessed((int64_t)state.iterations() * kW * kH * 4);
}
BENCHMARK(KitComposeTenWindows);

void
MemcpyScreen(benchmark::State &state)
{
	std::vector<uint32_t> screen((size_t)kW * kH), source((size_t)kW * kH, 7);
	for (auto _ : state) {
		memcpy(screen.data(), source.data(), screen.size() * 4);
		benchmark::DoNotOptimize(screen.data());
	}
	state.SetBytesProcessed((int64_t)state.iterations() * kW * kH * 4);
}
BENCHMARK(MemcpyScreen);

}  // namespace
