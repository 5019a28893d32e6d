// The engine's font engines on the kit's fonts, with the DejaVu core files pinned: registration
// (one engine per family and style, the platform's default fonts), widths and heights to 1e-4,
// and glyphs drawn into a pixmap against a golden picture.

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <yolxx/graphics/Font.h>
#include <yolxx/graphics/FontRegistry.h>
#include <yolxx/graphics/GraphicsContext.h>
#include <yolxx/graphics/GraphicsEngine.h>

#include "engines/beos/DrawableTestUtil.h"
#include "engines/beos/FontBe.h"
#include "graphics/FontHooks.h"

namespace {

using drawable_test::ColorsOf;
using drawable_test::PixelAt;
using drawable_test::ResetContext;
using drawable_test::RunningEngine;
using render_test::CapturedOutput;

// Checks font registration, text measuring and glyph drawing on a fixed set of font files. The
// suite setup points the kit at those files once, and the font registry is cancelled before and
// after each test because it outlives the fixture. Registry tests go through StartFonts, which
// installs the fixture's host as graphics engine and registers the fonts. The others build YFontBe
// engines directly, and these measure and draw only once a font is attached. Drawing tests render
// into a pixmap and look at the returned rectangle, single pixels or a stored picture.
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/";
const char *const kSans = "DejaVu Sans";
const char *const kBook = "Book";

// The engine's font slots as YBeGraphicsEngine fills them (it is a YBeEngineLock too).
class FontEngineHost : public YGraphicsEngine, public RunningEngine {
public:
	y_status_t Initalize() override { return Y_OK; }
	void Cancel() override {}
	// The slots that have nothing to do with fonts answer NULL or Y_ERROR; they are here only
	// because the class must be concrete to be instantiated.
	YGraphicsContext *CreateContext() override { return NULL; }
	YGraphicsDrawable *CreatePixmap(uint32, uint32) override { return NULL; }
	YGraphicsWindow *CreateWindow(int32, int32, uint32, uint32) override { return NULL; }
	y_status_t InitalizeFonts() override { return yol_be_register_fonts(false); }
	void DestroyFonts() override { yol_be_destroy_fonts(); }
	y_status_t UpdateFonts(bool check_only) override
	{
		// A check alone reports Y_ERROR and registers nothing; only a real update reaches the
		// registration.
		return check_only ? Y_ERROR : yol_be_register_fonts(true);
	}
	y_status_t GetDesktopBounds(uint32 *, uint32 *) override { return Y_ERROR; }
	y_status_t GetCurrentWorkspace(uint32 *) override { return Y_ERROR; }
	y_status_t SetCursor(const void *) override { return Y_ERROR; }
	y_status_t GetDefaultCursor(YCursor *) override { return Y_ERROR; }
};

class FontBe : public testing::Test {
protected:
	static void SetUpTestSuite()
	{
		const std::string files = kDejaVu + "DejaVuSans.ttf:" + kDejaVu + "DejaVuSans-Bold.ttf:"
			+ kDejaVu + "DejaVuSans-Oblique.ttf:" + kDejaVu + "DejaVuSansMono.ttf:" + kDejaVu
			+ "DejaVuSerif.ttf";
		// The variable must be set before the reload, which is what makes the kit take up the
		// pinned files instead of the machine's own fonts.
		setenv("YOLXX_KIT_FONTS", files.c_str(), 1);
		yolkit::fonts::ReloadForTests();
	}

	void SetUp() override
	{
		yol_font_cancel();
		yol_font_set_default_provider(NULL);
	}
	void TearDown() override
	{
		yol_font_cancel();
		// The registry was given the address of fHost, a member of this fixture, so it has to let
		// go of it before the fixture is destroyed.
		yol_font_set_graphics_engine(NULL);
		yol_font_set_default_provider(NULL);
	}

	// What the application does at start-up with its engine.
	void StartFonts()
	{
		// Setting the engine and registering its fonts happen under one hold of the font lock;
		// yol_font_init follows only after the lock is released.
		yol_font_lock();
		yol_font_set_graphics_engine(&fHost);
		EXPECT_EQ(Y_OK, fHost.InitalizeFonts());
		yol_font_unlock();
		CapturedOutput([] { EXPECT_TRUE(yol_font_init()); });
	}

	// A font engine of the kit's font, with one font attached (engines measure only then).
	YFontBe *Attached(YFontBe &engine)
	{
		// The attach record is dropped, so a test that wants to detach must call Attach itself, as
		// AttachNeedsARunningEngineDetachDoesNot does.
		EXPECT_NE((y_font_detach_callback *)NULL, engine.Attach(NULL, NULL));
		return &engine;
	}

	FontEngineHost fHost;
	// The same object as fHost, seen through its RunningEngine base: fEngine.Quit() therefore also
	// stops the engine that the registry works with.
	RunningEngine &fEngine = fHost;
};

// Builds one line per family, such as "DejaVu Sans: Book Oblique Bold", in registry order. On the
// way it checks that each pair leads to a valid, scalable YFontBe that reports the same family and
// style, so comparing listings tests the engines as well.
std::vector<std::string>
RegistryListing()
{
	std::vector<std::string> out;
	for (int32 i = 0; i < yol_count_font_families(); i++) {
		const char *family = NULL;
		EXPECT_EQ(Y_OK, yol_get_font_family(i, &family));
		std::string line = family;
		line += ":";
		for (int32 j = 0; j < yol_count_font_styles(family); j++) {
			const char *style = NULL;
			EXPECT_EQ(Y_OK, yol_get_font_style(family, j, &style));
			line += std::string(" ") + style;
			// The cast gives NULL both for a missing engine and for one of another class; either
			// fails the check, and the guard keeps the loop going.
			YFontBe *engine = dynamic_cast<YFontBe *>(yol_get_font_engine(family, style));
			EXPECT_NE((YFontBe *)NULL, engine) << family << " " << style;
			if (engine != NULL) {
				EXPECT_STREQ(family, engine->Family());
				EXPECT_STREQ(style, engine->Style());
				EXPECT_TRUE(engine->IsValid());
				EXPECT_TRUE(engine->IsScalable());
				EXPECT_EQ(Y_FONT_RENDER_DIRECTLY, engine->RenderMode());
			}
		}
		out.push_back(line);
	}
	return out;
}

TEST_F(FontBe, UpdateFontsRegistersOneEnginePerFamilyAndStyle)
{
	StartFonts();
	// The order of styles is part of the expectation and is not the order of the files: Bold comes
	// second in the pinned list but last here.
	const std::vector<std::string> expected = {"DejaVu Sans: Book Oblique Bold",
		"DejaVu Sans Mono: Book", "DejaVu Serif: Book"};
	EXPECT_EQ(expected, RegistryListing());
	EXPECT_NE(yol_get_font_engine(kSans, kBook), yol_get_font_engine(kSans, "Bold"));

	// Rebuilt from scratch: the same families, new engines.
	EXPECT_TRUE(yol_update_font_families(false));
	EXPECT_EQ(expected, RegistryListing());
	// A second registration of the same fonts is refused pair by pair.
	EXPECT_EQ(Y_ERROR, fHost.UpdateFonts(false));
	EXPECT_EQ(expected, RegistryListing());
}

TEST_F(FontBe, RegistrationNeedsARunningEngine)
{
	StartFonts();
	EXPECT_EQ(Y_ERROR, yol_be_register_fonts(NULL, true));
	EXPECT_EQ(Y_ERROR, yol_be_register_fonts(NULL, false));
	fEngine.Quit();
	EXPECT_EQ(Y_ERROR, fHost.InitalizeFonts());
	// The update still returns true although the engine has quit, but it has emptied the registry
	// and could not refill it, hence zero families.
	EXPECT_TRUE(yol_update_font_families(false));
	EXPECT_EQ(0, yol_count_font_families()) << "nothing registered while the engine quits";
	// Without a graphics engine in the registry there is nothing to register for.
	yol_font_set_graphics_engine(NULL);
	EXPECT_EQ(Y_ERROR, yol_be_register_fonts(true));
}

TEST_F(FontBe, EnginesForFontsTheKitLacksOrWithoutEngineAreNotValid)
{
	// Three separate reasons to be invalid: a family the kit lacks, an empty style name, and no
	// engine to work through.
	YFontBe unknown(&fEngine, "No Such Family", kBook);
	YFontBe noStyle(&fEngine, kSans, "");
	YFontBe noEngine(NULL, kSans, kBook);
	for (YFontBe *e : {&unknown, &noStyle, &noEngine}) {
		EXPECT_FALSE(e->IsValid());
		EXPECT_FALSE(e->IsScalable());
		EXPECT_EQ(Y_FONT_RENDER_UNKNOWN, e->RenderMode());
		EXPECT_EQ(0, e->StringWidth("abc", 12, 0, 90, false, -1));
	}
	RunningEngine quitting;
	quitting.Quit();
	// Here the engine had quit before construction, so even a family and style the kit has give an
	// invalid font engine.
	YFontBe late(&quitting, kSans, kBook);
	EXPECT_FALSE(late.IsValid());
}

// The kit's widths of the pinned fonts; each character measured alone, plus the spacing.
TEST_F(FontBe, WidthsAndHeightsOfThePinnedFonts)
{
	YFontBe sans(&fEngine, kSans, kBook);
	YFontBe bold(&fEngine, kSans, "Bold");
	YFontBe mono(&fEngine, "DejaVu Sans Mono", kBook);
	Attached(sans);
	Attached(bold);
	Attached(mono);
	struct {
		YFontBe *engine;
		float size;
		float ascent, descent;
		float hello;
	} cases[] = {
		{&sans, 12, 11.138672f, 2.830078f, 73.136719f},
		{&sans, 9.5f, 8.818115f, 2.240479f, 57.899902f},
		{&sans, 72, 66.832031f, 16.980469f, 438.820312f},
		{&bold, 12, 11.138672f, 2.830078f, 83.490234f},
		{&mono, 9.5f, 8.818115f, 2.240479f, 68.633789f},
	};
	// The expected metrics scale linearly with size, without rounding: the ascent 11.138672 at 12
	// becomes 11.138672 * 9.5 / 12 = 8.818115 at 9.5. The added spacing is rounded up per gap: at
	// 0.1 a gap is 2 for size 12, 1 for 9.5 and 8 for 72, so the text grows by 22, 11 and 88.
	for (const auto &c : cases) {
		SCOPED_TRACE(testing::Message() << c.engine->Style() << " " << c.size);
		// Filled with ones so that the zero leading checked below must have been written by
		// GetHeight.
		y_font_height h = {1, 1, 1};
		c.engine->GetHeight(&h, c.size, 90, false);
		EXPECT_NEAR(c.ascent, h.ascent, 1e-4);
		EXPECT_NEAR(c.descent, h.descent, 1e-4);
		EXPECT_EQ(0, h.leading);
		EXPECT_NEAR(c.hello, c.engine->StringWidth("Hello, World", c.size, 0, 90, false, -1), 1e-4);
		// Twelve characters: eleven gaps of ceil(size * spacing).
		EXPECT_NEAR(c.hello + 11 * ceilf(c.size * 0.1f),
			c.engine->StringWidth("Hello, World", c.size, 0.1f, 90, false, -1), 1e-4);
		// Cutting "Hello" to three must equal measuring "Hel": two gaps, with none added after the
		// last character measured.
		EXPECT_NEAR(c.engine->StringWidth("Hel", c.size, 0.1f, 90, false, -1),
			c.engine->StringWidth("Hello", c.size, 0.1f, 90, false, 3), 1e-5);
	}
}

TEST_F(FontBe, MeasuringEdgeCases)
{
	YFontBe sans(&fEngine, kSans, kBook);
	EXPECT_EQ(0, sans.StringWidth("ab", 12, 0, 90, false, -1)) << "no font attached";
	Attached(sans);
	const float a = sans.StringWidth("a", 12, 0, 90, false, -1);
	const float b = sans.StringWidth("b", 12, 0, 90, false, -1);
	EXPECT_GT(a, 0);
	EXPECT_NEAR(a + b + 2, sans.StringWidth("ab", 12, 0.1f, 90, false, -1), 1e-5)
		<< "ceil(1.2) = 2 between the two";
	// A size below 1 gives 0 for the whole string; even the gap, ceil(0.05) = 1, is not counted.
	EXPECT_EQ(0, sans.StringWidth("ab", 0.5f, 0.1f, 90, false, -1));
	EXPECT_EQ(0, sans.StringWidth("ab", NAN, 0.1f, 90, false, -1));
	// A length of 0 means no characters, unlike -1, which takes the whole string.
	EXPECT_EQ(0, sans.StringWidth("ab", 12, 0.1f, 90, false, 0));
	EXPECT_EQ(0, sans.StringWidth("", 12, 0.1f, 90, false, -1));
	EXPECT_EQ(0, sans.StringWidth(NULL, 12, 0.1f, 90, false, -1));
	EXPECT_EQ(0, sans.StringWidth("ab", 2000, 0, 90, false, -1)) << "a size the font refuses";
	// A length past the end stops at the end of the string. The length counts bytes, not
	// characters, which is why 2 cuts through the two-byte é in the last width check below.
	EXPECT_NEAR(a + b, sans.StringWidth("ab", 12, 0, 90, false, 99), 1e-5);
	// DejaVu Sans has no CJK ideographs: such a character counts as ascent plus descent.
	EXPECT_NEAR(11.138672f + 2.830078f, sans.StringWidth("\xe4\xb8\x80", 12, 0, 90, false, -1),
		1e-4);
	// A character cut by the length is not measured.
	EXPECT_NEAR(a, sans.StringWidth("a\xc3\xa9", 12, 0, 90, false, 2), 1e-5);

	// Starts from ones again: for a refused size GetHeight must write zeros, not leave the
	// caller's values in place.
	y_font_height h = {1, 1, 1};
	sans.GetHeight(&h, 2000, 90, false);
	EXPECT_EQ(0, h.ascent);
	EXPECT_EQ(0, h.descent);
	EXPECT_EQ(0, h.leading);
	// Nothing to compare here; the call only has to return when given no place for the result.
	sans.GetHeight(NULL, 12, 90, false);
}

TEST_F(FontBe, FontsMeasureThroughTheirRegisteredEngine)
{
	StartFonts();
	YFont font;
	ASSERT_EQ(Y_OK, font.SetFamilyAndStyle(kSans, kBook));
	font.SetSize(12);
	// Spacing is set to 0 so that the width is the bare sum of the characters, the same 73.136719
	// as in the direct measurement above.
	font.SetSpacing(0);
	EXPECT_NEAR(73.136719f, font.StringWidth("Hello, World"), 1e-4);
	y_font_height h;
	font.GetHeight(&h);
	EXPECT_NEAR(11.138672f, h.ascent, 1e-4);
}

TEST_F(FontBe, AttachNeedsARunningEngineDetachDoesNot)
{
	YFontBe sans(&fEngine, kSans, kBook);
	y_font_detach_callback *record = sans.Attach(NULL, NULL);
	ASSERT_NE((y_font_detach_callback *)NULL, record);
	// From here on the font is still attached but its engine has quit: new attachments and
	// measurements are refused, while the earlier record can still be given back.
	fEngine.Quit();
	EXPECT_EQ(NULL, sans.Attach(NULL, NULL));
	EXPECT_EQ(0, sans.StringWidth("a", 12, 0, 90, false, -1));
	EXPECT_TRUE(sans.Detach(record));
	EXPECT_FALSE(sans.IsAttached());
	YFontBe none(NULL, kSans, kBook);
	EXPECT_FALSE(none.Detach(NULL));
}

// ---- drawing

// The pixmap's pixels against tests/engines/beos/<name>; YOLXX_WRITE_GOLDEN=1 writes it anew.
testing::AssertionResult
MatchesGolden(const YBeGraphicsDrawable &pixmap, const std::string &name)
{
	const yolkit::Canvas &c = pixmap.Bitmap()->CanvasOf();
	const std::string path = std::string(YOLXX_TEST_SOURCE_DIR) + "/engines/beos/" + name;
	// In writing mode the comparison still runs, now against the file just written, so such a run
	// says nothing about whether the drawing was right.
	if (getenv("YOLXX_WRITE_GOLDEN") != NULL)
		render_test::WritePPM(path, ColorsOf(pixmap), c.width, c.height);
	std::vector<y_rgb_color> expected;
	int w = 0, h = 0;
	// ReadPPM looks in tests/render/.
	if (!render_test::ReadPPM("../engines/beos/" + name, expected, w, h))
		return testing::AssertionFailure() << "cannot read " << path;
	// The sizes must agree before the loop, which uses one index for both pictures.
	if (w != c.width || h != c.height)
		return testing::AssertionFailure() << name << " is " << w << "x" << h;
	const std::vector<y_rgb_color> actual = ColorsOf(pixmap);
	for (size_t i = 0; i < actual.size(); i++) {
		// Stops at the first difference. Pixels lie row by row, so in a picture 60 wide index 125
		// is reported as (5, 2).
		if (actual[i] != expected[i]) {
			render_test::WriteFailure(name, actual, expected, w, h);
			return testing::AssertionFailure() << name << " differs first at (" << i % (size_t)w
				<< ", " << i / (size_t)w << ")";
		}
	}
	return testing::AssertionSuccess();
}

TEST_F(FontBe, TextIsDrawnCharacterByCharacterAtThePen)
{
	YFontBe sans(&fEngine, kSans, kBook);
	Attached(sans);
	// The pixmap takes its last column and row, not its size: 59 and 19 make 60 by 20 pixels, the
	// numbers given to ResetContext.
	YBeGraphicsDrawable pixmap(&fEngine, 59, 19);
	YGraphicsContext context;
	ResetContext(context, 60, 20);
	const float width = sans.StringWidth("Hé, W!", 12, 0.1f, 90, false, -1);
	const YRect touched = sans.RenderStringAt(&pixmap, &context, YPoint(2, 14), "Hé, W!", 12, 0.1f,
		90, false, -1);
	// The rectangle lies one pixel higher than the pen's y of 14 suggests: it runs from 14 - 1 -
	// 11.138672 = 1.861328 to 14 - 1 + 2.830078 = 15.830078. Its width is the measured one,
	// including five gaps of 2 between the six characters.
	EXPECT_NEAR(2, touched.left, 1e-4);
	EXPECT_NEAR(14 - 11.138672f - 1, touched.top, 1e-4);
	EXPECT_NEAR(2 + width, touched.right, 1e-4);
	EXPECT_NEAR(14 - 1 + 2.830078f, touched.bottom, 1e-4);
	EXPECT_TRUE(MatchesGolden(pixmap, "text-sans-12.ppm"));
}

TEST_F(FontBe, ForcedAliasingDrawsWithoutGreys)
{
	YFontBe sans(&fEngine, kSans, kBook);
	Attached(sans);
	sans.ForceFontAliasing(true);
	EXPECT_TRUE(sans.IsFontAliasingForced());
	YBeGraphicsDrawable pixmap(&fEngine, 59, 19);
	YGraphicsContext context;
	ResetContext(context, 60, 20);
	ASSERT_TRUE(sans.RenderStringAt(&pixmap, &context, YPoint(2, 14), "Hello", 12, 0, 90, false,
		-1).IsValid());
	int black = 0;
	for (int32 y = 0; y < 20; y++) {
		for (int32 x = 0; x < 60; x++) {
			// The mask drops the top byte, so only the colour decides whether a pixel is pure
			// black or pure white.
			const uint32 p = PixelAt(pixmap, x, y) & 0xFFFFFF;
			EXPECT_TRUE(p == 0 || p == 0xFFFFFF) << x << "," << y;
			black += p == 0;
		}
	}
	// Without this count an empty white pixmap would pass the loop above.
	EXPECT_GT(black, 20);
}

TEST_F(FontBe, TextIsClippedAndTheTouchedRectWithIt)
{
	YFontBe sans(&fEngine, kSans, kBook);
	Attached(sans);
	YBeGraphicsDrawable pixmap(&fEngine, 59, 19);
	YGraphicsContext context;
	ResetContext(context, 60, 20);
	// Only columns 0 to 9 may be painted; the four letters would run past them, so the touched
	// rectangle must end at 9.
	context.SetClipping(YRegion(YRect(0, 0, 9, 19)));
	const YRect touched = sans.RenderStringAt(&pixmap, &context, YPoint(2, 14), "WWWW", 12, 0,
		90, false, -1);
	EXPECT_EQ(9, touched.right);
	for (int32 y = 0; y < 20; y++) {
		for (int32 x = 10; x < 60; x++)
			EXPECT_EQ(0xFFFFFFFFu, PixelAt(pixmap, x, y)) << x << "," << y;
	}
	// Text is not drawn in this mode, and the invalid rectangle tells the caller so.
	context.SetDrawingMode(Y_OP_XOR);
	CapturedOutput([&] {
		EXPECT_FALSE(sans.RenderStringAt(&pixmap, &context, YPoint(2, 14), "W", 12, 0, 90, false,
			-1).IsValid());
	});
}

TEST_F(FontBe, NothingIsDrawnWithoutWhatDrawingNeeds)
{
	YFontBe sans(&fEngine, kSans, kBook);
	YBeGraphicsDrawable pixmap(&fEngine, 9, 9);
	YGraphicsContext context;
	ResetContext(context, 10, 10);
	// Must come before Attached: this call has everything else that drawing needs. Each later call
	// likewise spoils one condition, and an invalid rectangle stands for nothing drawn.
	EXPECT_FALSE(sans.RenderStringAt(&pixmap, &context, YPoint(2, 8), "a", 12, 0, 90, false, -1)
		.IsValid()) << "no font attached";
	Attached(sans);
	EXPECT_FALSE(sans.RenderStringAt(&pixmap, &context, YPoint(2, 8), "a", 0.9f, 0, 90, false, -1)
		.IsValid());
	EXPECT_FALSE(sans.RenderStringAt(&pixmap, &context, YPoint(2, 8), "", 12, 0, 90, false, -1)
		.IsValid());
	EXPECT_FALSE(sans.RenderStringAt(&pixmap, &context, YPoint(2, 8), "a", 12, 0, 90, false, 0)
		.IsValid());
	EXPECT_FALSE(sans.RenderStringAt(NULL, &context, YPoint(2, 8), "a", 12, 0, 90, false, -1)
		.IsValid());
	EXPECT_FALSE(sans.RenderStringAt(&pixmap, NULL, YPoint(2, 8), "a", 12, 0, 90, false, -1)
		.IsValid());
	// Left without ResetContext, so no clipping has been set on it, and that alone is enough for
	// nothing to be drawn.
	YGraphicsContext unclipped;
	EXPECT_FALSE(sans.RenderStringAt(&pixmap, &unclipped, YPoint(2, 8), "a", 12, 0, 90, false, -1)
		.IsValid());
	EXPECT_FALSE(sans.RenderString(NULL, "a", 12, 0, 90, false, -1).IsValid());
	// The returned rectangles could be invalid and pixels still be changed, so the whole pixmap is
	// checked to be white.
	for (int32 y = 0; y < 10; y++) {
		for (int32 x = 0; x < 10; x++)
			EXPECT_EQ(0xFFFFFFFFu, PixelAt(pixmap, x, y));
	}
}

}	// namespace
