#pragma once
// Helpers for the font tests: a font engine with fixed metrics, a graphics engine whose
// UpdateFonts registers a chosen set of them, a platform-defaults provider, and a fixture that
// starts every test from an idle registry and leaves it idle again.
//
// Metrics of TestFontEngine, per byte measured: size / 2, plus spacing * size, plus 1 when bold.
// Height: ascent 0.75 * size, descent 0.25 * size, leading 0.1 * size (1 more ascent when bold).

#include <stdio.h>
#include <stdlib.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <yolxx/graphics/Font.h>
#include <yolxx/graphics/FontEngine.h>
#include <yolxx/graphics/FontRegistry.h>
#include <yolxx/graphics/GraphicsEngine.h>

#include "graphics/FontHooks.h"
#include "graphics/FontPrivate.h"

class YFontInspector {
public:
	static const yol_font_info *Info(const YFont &font) { return font.fInfo; }
};

namespace font_test {

// Engines made and deleted, over the whole process (tests read differences).
inline std::atomic<int> &
EnginesAlive()
{
	static std::atomic<int> alive{0};
	return alive;
}

class TestFontEngine : public YFontEngine {
public:
	using YFontEngine::RenderString;
	using YFontEngine::StringWidth;

	TestFontEngine(const char *family, const char *style, bool scalable = true)
		: YFontEngine(family, style), fScalable(scalable)
	{
		EnginesAlive()++;
		SetRenderMode(Y_FONT_RENDER_PIXMAP);
	}
	~TestFontEngine() override
	{
		DetachAll();
		EnginesAlive()--;
	}

	bool IsValid() const override { return true; }
	bool IsScalable() const override { return fScalable; }
	float StringWidth(const char *string, float size, float spacing, float, bool bold,
		int32 length) const override
	{
		fLastLength = length;
		float width = 0;
		for (int32 i = 0; i < length && string[i] != '\0'; i++)
			width += size / 2 + spacing * size + (bold ? 1 : 0);
		return width;
	}
	void GetHeight(y_font_height *height, float size, float, bool bold) const override
	{
		if (height == NULL)
			return;
		height->ascent = 0.75f * size + (bold ? 1 : 0);
		height->descent = 0.25f * size;
		height->leading = 0.1f * size;
	}

	// The length the last StringWidth was handed (read under the engine's lock by the caller).
	int32 LastLength() const { return fLastLength; }

private:
	bool fScalable;
	mutable int32 fLastLength = -2;
};

struct FontSpec {
	std::string family;
	std::string style;
	bool scalable;
	std::vector<float> fixedSizes;
};

// The fonts of the standard test registry: the table's defaults, a provider's fonts, and a
// bitmap-only family.
inline std::vector<FontSpec>
StandardFonts()
{
	return {
		{"helvetica", "medium", true, {}},
		{"helvetica", "bold", true, {}},
		{"times", "medium", true, {}},
		{"DejaVu Sans", "Book", true, {}},
		{"DejaVu Sans", "Bold", true, {}},
		{"DejaVu Sans Mono", "Book", true, {}},
		{"fixedonly", "regular", false, {9, 11}},
	};
}

// A graphics engine that draws nothing; its UpdateFonts registers a new TestFontEngine per
// font spec (and deletes those the registry refuses).
class TestGraphicsEngine : public YGraphicsEngine {
public:
	explicit TestGraphicsEngine(std::vector<FontSpec> fonts = StandardFonts())
		: fFonts(std::move(fonts))
	{
	}

	y_status_t Initalize() override { return Y_OK; }
	void Cancel() override {}
	YGraphicsContext *CreateContext() override { return NULL; }
	YGraphicsDrawable *CreatePixmap(uint32, uint32) override { return NULL; }
	YGraphicsWindow *CreateWindow(int32, int32, uint32, uint32) override { return NULL; }
	y_status_t InitalizeFonts() override { return Register(); }
	void DestroyFonts() override {}
	y_status_t UpdateFonts(bool check_only) override
	{
		fUpdates++;
		fLastCheck = check_only;
		return check_only ? Y_OK : Register();
	}
	y_status_t GetDesktopBounds(uint32 *, uint32 *) override { return Y_ERROR; }
	y_status_t GetCurrentWorkspace(uint32 *) override { return Y_ERROR; }
	y_status_t SetCursor(const void *) override { return Y_ERROR; }
	y_status_t GetDefaultCursor(YCursor *) override { return Y_ERROR; }

	std::vector<FontSpec> fFonts;
	std::atomic<int> fUpdates{0};
	bool fLastCheck = false;

private:
	y_status_t Register()
	{
		y_status_t result = Y_ERROR;
		for (const FontSpec &spec : fFonts) {
			TestFontEngine *engine =
				new TestFontEngine(spec.family.c_str(), spec.style.c_str(), spec.scalable);
			if (!spec.fixedSizes.empty())
				engine->SetFixedSize(spec.fixedSizes.data(), (int32)spec.fixedSizes.size());
			if (yol_font_add(spec.family.c_str(), spec.style.c_str(), engine))
				result = Y_OK;
			else
				delete engine;
		}
		return result;
	}
};

// What the test provider answers for each kind; an empty family means "the platform has none".
struct PlatformDefaults {
	yol_font_default fonts[3];
};

inline PlatformDefaults &
Platform()
{
	static PlatformDefaults defaults;
	return defaults;
}

inline bool
TestProvider(yol_font_kind kind, yol_font_default *font)
{
	const yol_font_default &wanted = Platform().fonts[kind];
	if (wanted.family[0] == '\0')
		return false;
	*font = wanted;
	return true;
}

inline void
SetPlatform(yol_font_kind kind, const char *family, const char *style, float size)
{
	yol_font_default &font = Platform().fonts[kind];
	snprintf(font.family, sizeof(font.family), "%s", family);
	snprintf(font.style, sizeof(font.style), "%s", style);
	font.size = size;
}

inline const char *const kVariables[] = {
	"YOL_PLAIN_FONT_FAMILY", "YOL_PLAIN_FONT_STYLE", "YOL_PLAIN_FONT_SIZE",
	"YOL_BOLD_FONT_FAMILY", "YOL_BOLD_FONT_STYLE", "YOL_BOLD_FONT_SIZE",
	"YOL_FIXED_FONT_FAMILY", "YOL_FIXED_FONT_STYLE", "YOL_FIXED_FONT_SIZE",
};

// Every test starts with an idle registry, the test graphics engine, the test provider with no
// platform fonts and none of the nine variables set; and ends by cancelling the registry.
class FontTest : public testing::Test {
protected:
	void SetUp() override
	{
		yol_font_cancel();
		for (const char *name : kVariables)
			unsetenv(name);
		Platform() = PlatformDefaults();
		yol_font_set_default_provider(TestProvider);
		yol_font_set_graphics_engine(&fEngine);
		fAlive = EnginesAlive();
	}
	void TearDown() override
	{
		yol_font_cancel();
		yol_font_set_graphics_engine(NULL);
		yol_font_set_default_provider(NULL);
		for (const char *name : kVariables)
			unsetenv(name);
		EXPECT_EQ(EnginesAlive(), fAlive) << "engines leaked or deleted twice";
	}

	// yol_font_init with its output captured.
	std::string Init()
	{
		fflush(stdout);
		testing::internal::CaptureStdout();
		yol_font_init();
		fflush(stdout);
		return testing::internal::GetCapturedStdout();
	}

	TestGraphicsEngine fEngine;
	int fAlive = 0;
};

// Runs the call with standard output captured.
inline std::string
CaptureOutput(const std::function<void()> &call)
{
	fflush(stdout);
	testing::internal::CaptureStdout();
	call();
	fflush(stdout);
	return testing::internal::GetCapturedStdout();
}

// The font's registry names, "" when it has none.
inline std::string
NamesOf(const YFont &font)
{
	char family[128];
	char style[64];
	if (font.GetFamilyAndStyle(&family, &style) != Y_OK)
		return "";
	return std::string(family) + "/" + style;
}

}	// namespace font_test
