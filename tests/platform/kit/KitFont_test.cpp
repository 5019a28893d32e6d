// Fonts of the kit with the DejaVu core files pinned: the same names and metrics everywhere.

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kit/Font.h"
#include "render/RenderTestUtil.h"

namespace {

using namespace yolkit;

// Lists, measures and draws with a fixed set of font files, so that names and widths can be
// compared with constants. Pin decides which files are in use, and the fixture calls it before
// each of its tests; the test for malformed files pins its own directory instead. The shared fonts
// such as be_plain_font follow the latest Pin, so a test that needs certain files has to pin them
// itself. The DejaVu files must be installed in this directory.
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/";

// Joins the paths with colons, puts them in the environment in place of any earlier list and then
// has the fonts loaded again. The variable has to be set first, since the reload is what takes up
// the new list. An entry may be a file or a whole directory. Call it while no other thread is
// running, as setenv must not run alongside readers of the environment.
void
Pin(const std::vector<std::string> &paths)
{
	std::string list;
	for (const std::string &p : paths)
		list += (list.empty() ? "" : ":") + p;
	setenv("YOLXX_KIT_FONTS", list.c_str(), 1);
	fonts::ReloadForTests();
}

class KitFont : public testing::Test {
protected:
	void SetUp() override
	{
		// The sans file twice: the duplicate family and style is dropped.
		Pin({kDejaVu + "DejaVuSans.ttf", kDejaVu + "DejaVuSans-Bold.ttf",
			kDejaVu + "DejaVuSans-Oblique.ttf", kDejaVu + "DejaVuSansMono.ttf",
			kDejaVu + "DejaVuSerif.ttf", kDejaVu + "DejaVuSans.ttf"});
	}
};

// Gives one line per family in index order, such as "DejaVu Sans: Book Oblique Bold", so a single
// comparison covers both the order and the names. The checks inside are EXPECT because ASSERT
// can't be used in a function that returns a value.
std::vector<std::string>
Listing()
{
	std::vector<std::string> out;
	const int32_t n = count_font_families();
	for (int32_t i = 0; i < n; i++) {
		font_family family;
		EXPECT_EQ(B_OK, get_font_family(i, &family));
		std::string line = family;
		line += ":";
		for (int32_t j = 0; j < count_font_styles(family); j++) {
			font_style style;
			EXPECT_EQ(B_OK, get_font_style(family, j, &style));
			line += std::string(" ") + style;
		}
		out.push_back(line);
	}
	return out;
}

TEST_F(KitFont, FamiliesSortedByNameStylesByWeightThenSlant)
{
	const std::vector<std::string> expected = {"DejaVu Sans: Book Oblique Bold",
		"DejaVu Sans Mono: Book", "DejaVu Serif: Book"};
	EXPECT_EQ(expected, Listing());
	font_family family;
	// Three families have the indexes 0 to 2, so 3 is the first one out of range; likewise the
	// only style of DejaVu Serif has index 0.
	EXPECT_EQ(B_BAD_VALUE, get_font_family(3, &family));
	EXPECT_EQ(B_BAD_VALUE, get_font_family(-1, &family));
	EXPECT_EQ(B_BAD_VALUE, get_font_family(0, NULL));
	EXPECT_EQ(-1, count_font_styles("No Such Family"));
	font_style style;
	EXPECT_EQ(B_BAD_VALUE, get_font_style("DejaVu Serif", 1, &style));
}

TEST_F(KitFont, DefaultsAreSansSansBoldAndMonospaceOfSize12)
{
	struct {
		const BFont *font;
		const char *family, *style;
	} cases[] = {{be_plain_font, "DejaVu Sans", "Book"}, {be_bold_font, "DejaVu Sans", "Bold"},
		{be_fixed_font, "DejaVu Sans Mono", "Book"}};
	for (const auto &c : cases) {
		font_family family;
		font_style style;
		c.font->GetFamilyAndStyle(&family, &style);
		EXPECT_STREQ(c.family, family);
		EXPECT_STREQ(c.style, style);
		EXPECT_EQ(12, c.font->Size());
	}
}

TEST_F(KitFont, WidthsAndHeightsOfThePinnedFonts)
{
	// Metrics grow in step with the size and are not rounded to pixels: from size 12 to 72,
	// 73.136719 becomes six times as much, 438.820312. In the fixed font each character is about
	// 5.7195 wide at size 9.5, so 12 characters give 68.633789.
	struct {
		const BFont *font;
		float size;
		float ascent, descent;
		float hello, fox, accents;
	} cases[] = {
		{be_plain_font, 12, 11.138672f, 2.830078f, 73.136719f, 270.533203f, 19.470703f},
		{be_plain_font, 9.5f, 8.818115f, 2.240479f, 57.899902f, 214.172119f, 15.414307f},
		{be_plain_font, 72, 66.832031f, 16.980469f, 438.820312f, 1623.199219f, 116.824219f},
		{be_bold_font, 12, 11.138672f, 2.830078f, 83.490234f, 304.089844f, 22.013672f},
		{be_fixed_font, 9.5f, 8.818115f, 2.240479f, 68.633789f, 245.937744f, 17.158447f},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(testing::Message() << "size " << c.size);
		// Works on a copy, so that setting the size does not change the shared font for later
		// checks.
		BFont font(c.font);
		font.SetSize(c.size);
		font_height h;
		font.GetHeight(&h);
		EXPECT_NEAR(c.ascent, h.ascent, 1e-4);
		EXPECT_NEAR(c.descent, h.descent, 1e-4);
		EXPECT_EQ(0, h.leading);
		EXPECT_NEAR(c.hello, font.StringWidth("Hello, World"), 1e-4);
		EXPECT_NEAR(c.fox, font.StringWidth("The quick brown fox jumps over the lazy dog"), 1e-4);
		// The text has five bytes but three characters, as each accented letter takes two bytes in
		// UTF-8. Widths go by character: the fixed font gives 3 x 5.7195.
		EXPECT_NEAR(c.accents, font.StringWidth("\xc3\xa9t\xc3\xa9"), 1e-4);
		// A length cuts the text; a character cut in two counts nothing.
		EXPECT_NEAR(font.StringWidth("Hel"), font.StringWidth("Hello", 3), 1e-6);
		// The length counts bytes: 2 takes in the whole first letter, while 3 ends in the middle
		// of the second one, which then adds no width.
		EXPECT_NEAR(font.StringWidth("\xc3\xa9"), font.StringWidth("\xc3\xa9t", 2), 1e-6);
		EXPECT_NEAR(font.StringWidth("\xc3\xa9"), font.StringWidth("\xc3\xa9\xc3\xa9", 3), 1e-6);
	}
}

TEST_F(KitFont, MissingGlyphsAndBadInputCountNothing)
{
	BFont font;
	// DejaVu Sans has no CJK ideographs; a stray continuation byte is no character.
	EXPECT_EQ(0, font.StringWidth("\xe4\xb8\x80"));
	// The literal is split because the b would otherwise be read as part of the hex escape.
	EXPECT_NEAR(font.StringWidth("ab"), font.StringWidth("a\x80" "b"), 1e-6);
	EXPECT_EQ(0, font.StringWidth(NULL));
	EXPECT_EQ(0, font.StringWidth("abc", 0));
	EXPECT_EQ(0, font.StringWidth("abc", -3));
	font.GetHeight(NULL);
}

TEST_F(KitFont, SizesOutOfRangeAreRefusedAndShearIsClamped)
{
	BFont font;
	// A refused size leaves the font at its 12. NAN needs its own care, since every comparison
	// with it is false and a plain test for too small or too large would let it through.
	for (float size : {0.5f, 0.0f, -3.0f, 1000.5f, NAN, INFINITY}) {
		font.SetSize(size);
		EXPECT_EQ(12, font.Size()) << size;
	}
	// Both ends of the range, 1 and 1000, are allowed.
	font.SetSize(1);
	EXPECT_EQ(1, font.Size());
	font.SetSize(1000);
	EXPECT_EQ(1000, font.Size());
	// Unlike a size, a shear out of range is moved to the nearest limit, 45 or 135; only NAN
	// leaves the old value in place.
	font.SetShear(10);
	EXPECT_EQ(45, font.Shear());
	font.SetShear(200);
	EXPECT_EQ(135, font.Shear());
	font.SetShear(NAN);
	EXPECT_EQ(135, font.Shear());
	EXPECT_EQ(B_NAME_NOT_FOUND, font.SetFamilyAndStyle("DejaVu Sans", "Heavy"));
	EXPECT_EQ(B_NAME_NOT_FOUND, font.SetFamilyAndStyle("Nothing", "Book"));
	// Without a style the family alone decides, and Book is the only pinned style of this one.
	EXPECT_EQ(B_OK, font.SetFamilyAndStyle("DejaVu Serif", NULL));
	font_family family;
	font_style style;
	font.GetFamilyAndStyle(&family, &style);
	EXPECT_STREQ("DejaVu Serif", family);
	EXPECT_STREQ("Book", style);
}

TEST_F(KitFont, GlyphsAreCachedAfterTheFirstDrawing)
{
	BFont font;
	// Draws the text once and checks that drawing moves on by the same width as measuring. The
	// space is handed over as a glyph too, which makes 11, so ink is counted over the whole text
	// and not demanded of each glyph.
	auto draw = [&](bool mono) {
		int glyphs = 0;
		int64_t inked = 0;
		const float width = fonts::ForEachGlyph(font, "Cached text", 11, mono,
			[&](const fonts::Glyph &g, float) {
				glyphs++;
				for (int32_t i = 0; i < g.width * g.rows; i++)
					inked += g.coverage[i] != 0;
			});
		EXPECT_NEAR(font.StringWidth("Cached text"), width, 1e-6);
		EXPECT_EQ(11, glyphs);
		EXPECT_GT(inked, 0);
	};
	draw(false);
	// Taken after the first drawing, which loads whatever is not cached yet; from here on the same
	// text in the same mode must load nothing.
	const uint64_t loads = fonts::GlyphLoadsForTests();
	draw(false);
	EXPECT_EQ(loads, fonts::GlyphLoadsForTests());
	// Monochrome glyphs are their own entries, with coverage 0 or 255 only.
	draw(true);
	EXPECT_GT(fonts::GlyphLoadsForTests(), loads);
	fonts::ForEachGlyph(font, "x", 1, true, [](const fonts::Glyph &g, float) {
		for (int32_t i = 0; i < g.width * g.rows; i++)
			EXPECT_TRUE(g.coverage[i] == 0 || g.coverage[i] == 255);
	});
}

TEST_F(KitFont, ThreadsMeasureAndDrawTogether)
{
	std::vector<std::thread> threads;
	std::atomic<int> wrong{0};
	// Measured before the threads start, as the value that each of them must reproduce exactly.
	const float expected = be_plain_font->StringWidth("Hello, World");
	for (int t = 0; t < 4; t++) {
		// The loop variable t is captured by value because it changes while the threads run. It
		// gives each thread its own size, 10 to 13, so they add different glyphs to the cache at
		// the same time, in both modes by turns.
		threads.emplace_back([&, t] {
			BFont font;
			font.SetSize(10 + (float)t);
			BFont plain;
			for (int i = 0; i < 200; i++) {
				fonts::ForEachGlyph(font, "abc", 3, i % 2 == 0, [](const fonts::Glyph &, float) {});
				if (plain.StringWidth("Hello, World") != expected)
					wrong++;
			}
		});
	}
	for (std::thread &thread : threads)
		thread.join();
	EXPECT_EQ(0, wrong.load());
}

// A directory with a good font, garbage under a font's name and a font cut short.
TEST(KitFontFiles, MalformedFilesAreSkippedWithAWarning)
{
	const std::string dir = render_test::FailureBase("fonts");
	// The result is not checked: a directory left by an earlier run will do, as the files in it
	// are overwritten.
	mkdir(dir.c_str(), 0755);
	{
		std::ifstream in(kDejaVu + "DejaVuSans.ttf", std::ios::binary);
		std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
		// Makes sure that the font was really read and that cutting it to 2000 bytes below does
		// shorten it.
		ASSERT_GT(bytes.size(), 4096u);
		// Each stream is a temporary that closes at the end of its statement, so the files are
		// complete before Pin loads them.
		std::ofstream(dir + "/a-good.ttf", std::ios::binary) << bytes;
		std::ofstream(dir + "/b-truncated.ttf", std::ios::binary) << bytes.substr(0, 2000);
		std::ofstream(dir + "/c-garbage.ttf", std::ios::binary) << "not a font at all";
	}
	const uint64_t warnings = fonts::WarningsForTests();
	fflush(stderr);
	testing::internal::CaptureStderr();
	Pin({dir, dir + "/missing.ttf"});
	const std::vector<std::string> families = Listing();
	const std::string err = testing::internal::GetCapturedStderr();
	// One warning each for the truncated file, the garbage and the missing path; more than three
	// are accepted.
	EXPECT_GE(fonts::WarningsForTests(), warnings + 3);
	EXPECT_NE(std::string::npos, err.find("c-garbage.ttf")) << err;
	EXPECT_NE(std::string::npos, err.find("b-truncated.ttf")) << err;
	EXPECT_NE(std::string::npos, err.find("missing.ttf")) << err;
	// Must stop the test on failure, because the next line reads the first entry.
	ASSERT_EQ(1u, families.size());
	EXPECT_EQ("DejaVu Sans: Book", families[0]);
	EXPECT_NEAR(73.136719f, be_plain_font->StringWidth("Hello, World"), 1e-4);
	// With nothing readable there are no fonts, and fonts measure nothing.
	testing::internal::CaptureStderr();
	Pin({dir + "/c-garbage.ttf"});
	EXPECT_EQ(0, count_font_families());
	EXPECT_EQ(0, be_plain_font->StringWidth("Hello"));
	font_family family;
	// Either output may be NULL when it isn't wanted. With no fonts loaded the family comes back
	// as an empty string.
	be_plain_font->GetFamilyAndStyle(&family, NULL);
	EXPECT_STREQ("", family);
	// Ends the capture and drops the text; only one capture of stderr may be open at a time.
	testing::internal::GetCapturedStderr();
}

}  // namespace
