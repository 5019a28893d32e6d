// YFont::StringWidth of a 40-byte string through the registry and a font engine with fixed
// metrics, against the same engine's own StringWidth call, so the difference is what the font's
// record lock and the engine's lock cost per measurement. The engine's own call is also timed
// under its lock alone, and the font's path from several threads at once.
//
// Two engines: "table" adds a per-byte advance from a table (the cheapest engine there is, so
// the ratio is the worst case), "decoding" first decodes each UTF-8 character and looks its
// advance up per code point, as any engine that maps characters to glyphs does.

#include <yolxx/graphics/Font.h>
#include <yolxx/graphics/FontEngine.h>
#include <yolxx/graphics/FontRegistry.h>
#include <yolxx/graphics/GraphicsEngine.h>

#include <benchmark/benchmark.h>

#include "graphics/FontHooks.h"

namespace {

const char kText[] = "The quick brown fox jumps over a lazy do";	// 40 bytes
static_assert(sizeof(kText) == 41, "40 bytes of text");

// Fixed metrics: a width per byte from a table, scaled by the size, plus the spacing.
class FixedEngine : public YFontEngine {
public:
	FixedEngine() : YFontEngine("bench", "regular")
	{
		for (int i = 0; i < 256; i++)
			fAdvance[i] = 0.4f + (float)(i % 7) * 0.05f;
	}
	~FixedEngine() override { DetachAll(); }

	bool IsValid() const override { return true; }
	bool IsScalable() const override { return true; }
	float StringWidth(const char *string, float size, float spacing, float, bool bold,
		int32 length) const override
	{
		const unsigned char *bytes = reinterpret_cast<const unsigned char *>(string);
		float width = 0;
		for (int32 i = 0; i < length; i++)
			width += fAdvance[bytes[i]];
		return width * size + spacing * size * (float)length + (bold ? (float)length : 0);
	}

private:
	float fAdvance[256];
};

// The same metrics per character, after decoding UTF-8 (ASCII and two-byte forms here).
class DecodingEngine : public FixedEngine {
public:
	float StringWidth(const char *string, float size, float spacing, float, bool bold,
		int32 length) const override
	{
		const unsigned char *bytes = reinterpret_cast<const unsigned char *>(string);
		float width = 0;
		int32 characters = 0;
		for (int32 i = 0; i < length;) {
			uint32 code = bytes[i++];
			if (code >= 0xC0 && code < 0xE0 && i < length && (bytes[i] & 0xC0) == 0x80)
				code = ((code & 0x1F) << 6) | (bytes[i++] & 0x3F);
			width += Advance(code);
			characters++;
		}
		return width * size + spacing * size * (float)characters
			+ (bold ? (float)characters : 0);
	}

private:
	static float Advance(uint32 code) { return 0.4f + (float)(code % 7) * 0.05f; }
};

class BenchGraphicsEngine : public YGraphicsEngine {
public:
	y_status_t Initalize() override { return Y_OK; }
	void Cancel() override {}
	YGraphicsContext *CreateContext() override { return NULL; }
	YGraphicsDrawable *CreatePixmap(uint32, uint32) override { return NULL; }
	YGraphicsWindow *CreateWindow(int32, int32, uint32, uint32) override { return NULL; }
	y_status_t InitalizeFonts() override { return Y_OK; }
	void DestroyFonts() override {}
	y_status_t UpdateFonts(bool check_only) override
	{
		if (check_only)
			return Y_OK;
		FixedEngine *table = new FixedEngine;
		if (!yol_font_add("bench", "table", table))
			delete table;
		FixedEngine *decoding = new DecodingEngine;
		if (!yol_font_add("bench", "decoding", decoding))
			delete decoding;
		return Y_OK;
	}
	y_status_t GetDesktopBounds(uint32 *, uint32 *) override { return Y_ERROR; }
	y_status_t GetCurrentWorkspace(uint32 *) override { return Y_ERROR; }
	y_status_t SetCursor(const void *) override { return Y_ERROR; }
	y_status_t GetDefaultCursor(YCursor *) override { return Y_ERROR; }
};

// The registry filled once for the whole program; the font on the table (0) or decoding (1)
// engine.
YFont &
BenchFont(int which)
{
	static YFont *fonts = [] {
		static BenchGraphicsEngine engine;
		yol_font_set_graphics_engine(&engine);
		yol_font_init();
		YFont *f = new YFont[2];
		f[0].SetFamilyAndStyle("bench", "table");
		f[1].SetFamilyAndStyle("bench", "decoding");
		f[0].SetSize(12);
		f[1].SetSize(12);
		return f;
	}();
	return fonts[which];
}

void
BM_EngineStringWidth(benchmark::State &state)
{
	YFontEngine *engine = BenchFont((int)state.range(0)).Engine();
	for (auto _ : state) {
		benchmark::DoNotOptimize(kText);
		benchmark::DoNotOptimize(engine->StringWidth(kText, 12, 0.1f, 90, false, 40));
	}
}
BENCHMARK(BM_EngineStringWidth)->ArgName("decoding")->Arg(0)->Arg(1);

void
BM_EngineStringWidthLocked(benchmark::State &state)
{
	YFontEngine *engine = BenchFont((int)state.range(0)).Engine();
	for (auto _ : state) {
		benchmark::DoNotOptimize(kText);
		engine->Lock();
		benchmark::DoNotOptimize(engine->StringWidth(kText, 12, 0.1f, 90, false, 40));
		engine->Unlock();
	}
}
BENCHMARK(BM_EngineStringWidthLocked)->ArgName("decoding")->Arg(0)->Arg(1);

void
BM_FontStringWidth(benchmark::State &state)
{
	const YFont &font = BenchFont((int)state.range(0));
	for (auto _ : state) {
		benchmark::DoNotOptimize(kText);
		benchmark::DoNotOptimize(font.StringWidth(kText, 40));
	}
}
BENCHMARK(BM_FontStringWidth)->ArgName("decoding")->Arg(0)->Arg(1);

// One font per thread, all on the one engine: they meet on the record lock and the engine's.
void
BM_FontStringWidthThreads(benchmark::State &state)
{
	YFont font(BenchFont((int)state.range(0)));
	for (auto _ : state) {
		benchmark::DoNotOptimize(kText);
		benchmark::DoNotOptimize(font.StringWidth(kText, 40));
	}
}
BENCHMARK(BM_FontStringWidthThreads)->Arg(0)->Threads(2)->Threads(4)->UseRealTime();

}	// namespace
