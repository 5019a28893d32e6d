/*
 * Feeds DrawXPM pictures given as arrays of lines and checks the pixels and the returned flag.
 * Tests paint a pixmap with Ground, draw over it and compare rows read back through Row, so
 * untouched pixels show the ground colour. Two kinds of failure are kept apart: a bad header or
 * colour table leaves the whole pixmap as it was, while a broken or missing pixel line returns
 * false but keeps what was drawn. The allocation tests count or refuse allocations through the
 * yol_alloc functions, which share state and have to be reset after use.
 */
#include <yolxx/render/Pixmap.h>

#include <string.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/RenderTestUtil.h"
#include "support/Alloc.h"

namespace {

using render_test::MatchesPPM;
using render_test::Rgb;

const y_rgb_color kGround = {10, 10, 10, 255};
const y_rgb_color kRed = {255, 0, 0, 255};

// A w x h RGB32 pixmap of the ground colour.
void
Ground(YPixmap &pixmap, uint32 w, uint32 h)
{
	// A failed ASSERT_TRUE returns from this function only, which is why it returns void; the
	// calling test goes on.
	ASSERT_TRUE(pixmap.ResizeTo(w, h, Y_RGB32));
	pixmap.SetHighColor(kGround);
	pixmap.FillRect(0, 0, w, h);
}

std::vector<y_rgb_color>
Row(const YPixmap &pixmap, int32 y)
{
	std::vector<y_rgb_color> row;
	// Bounds().right is the last column, not the width, so a pixmap 3 wide gives right 2 and a row
	// of three colours.
	for (int32 x = 0; x <= (int32)pixmap.Bounds().right; x++)
		row.push_back(pixmap.GetPixel(x, y));
	return row;
}

TEST(Xpm, DrawsKeysThroughTheColourTable)
{
	// The pixmap is 3 wide, so a narrower picture must leave ground to its right. The colour
	// #E9E9E9 comes out as 234 rather than 233 in each channel, so it does not coincide with the
	// colour that stands for None. With keys of two characters the line "x   x " splits into "x ",
	// two spaces and "x ".
	struct Case {
		const char *what;
		std::vector<const char *> lines;
		std::vector<y_rgb_color> row;
		bool intact;
	} cases[] = {
		{"a red pixel and a None pixel", {"2 1 2 1", "a c #FF0000", "b c None", "ab"},
			{kRed, kGround, kGround}, true},
		{"the other way round", {"2 1 2 1", "a c #FF0000", "b c None", "ba"},
			{kGround, kRed, kGround}, true},
		{"a pixel line too short for the row", {"2 1 2 1", "a c #FF0000", "b c None", "a"},
			{kRed, kGround, kGround}, false},
		{"#E9E9E9 is kept apart from None", {"1 1 1 1", "a c #E9E9E9", "a"},
			{Rgb(234, 234, 234), kGround, kGround}, true},
		{"lower-case hex digits", {"1 1 1 1", "a c #0a0B0c", "a"},
			{Rgb(10, 11, 12), kGround, kGround}, true},
		{"None in any case", {"2 1 2 1", "a c nOnE", "b c #00FF00", "ab"},
			{kGround, Rgb(0, 255, 0), kGround}, true},
		{"a tab separates the value when there is no space", {"1 1 1 1", "a\tc\t#0000FF", "a"},
			{Rgb(0, 0, 255), kGround, kGround}, true},
		{"keys of two characters, spaces included",
			{"3 1 2 2", "   c #010203", "x  c #040506", "x   x "},
			{Rgb(4, 5, 6), Rgb(1, 2, 3), Rgb(4, 5, 6)}, true},
		{"keys are case-sensitive", {"2 1 2 1", "a c #FF0000", "A c #00FF00", "Aa"},
			{Rgb(0, 255, 0), kRed, kGround}, true},
		{"the first of two equal keys wins", {"1 1 2 1", "a c #FF0000", "a c #00FF00", "a"},
			{kRed, kGround, kGround}, true},
		{"a key missing from the table ends the row", {"3 1 1 1", "a c #FF0000", "aza"},
			{kRed, kGround, kGround}, false},
		{"characters past the width are ignored", {"1 1 1 1", "a c #FF0000", "aaaa"},
			{kRed, kGround, kGround}, true},
		{"a header in hex", {"0x2 1 1 1", "a c #FF0000", "aa"}, {kRed, kRed, kGround}, true},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		YPixmap pixmap;
		Ground(pixmap, 3, 1);
		std::vector<const char *> lines = c.lines;
		// The array carries no length; the NULL entry is what marks its end.
		lines.push_back(NULL);
		EXPECT_EQ(pixmap.DrawXPM(lines.data()), c.intact);
		EXPECT_EQ(Row(pixmap, 0), c.row);
	}
}

TEST(Xpm, APictureLandsWhereItIsAskedTo)
{
	const char *picture[] = {
		"4 3 3 2",
		"aa c #FF0000",
		"bb c #0000FF",
		".. c None",
		"aabb....",
		"bbaabb..",
		"....bbaa",
		NULL,
	};
	// A size of -1 takes the rest of the picture. The part case copies the 2 x 2 block at source
	// 1,1 to 1,0: red and blue, then nothing and blue. The clipped case cuts the size of 100 to
	// the picture, and the offset of -2,-1 leaves source columns 2 and 3 of rows 1 and 2.
	struct Case {
		const char *fixture;
		int32 dest_x, dest_y, src_x, src_y, w, h;
	} cases[] = {
		{"xpm-whole.ppm", 0, 0, 0, 0, -1, -1},
		{"xpm-moved.ppm", 2, 1, 0, 0, -1, -1},
		{"xpm-part.ppm", 1, 0, 1, 1, 2, 2},
		{"xpm-clipped.ppm", -2, -1, 0, 0, 100, 100},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.fixture);
		YPixmap pixmap;
		Ground(pixmap, 5, 4);
		EXPECT_TRUE(pixmap.DrawXPM(picture, c.dest_x, c.dest_y, c.src_x, c.src_y, c.w, c.h));
		EXPECT_TRUE(MatchesPPM(pixmap, c.fixture));
	}
}

TEST(Xpm, ASourceColumnOfOneDrawsOnlyTheSecondColumn)
{
	const char *picture[] = {"2 1 1 1", "a c #FF0000", "aa", NULL};
	YPixmap pixmap;
	Ground(pixmap, 3, 1);
	EXPECT_TRUE(pixmap.DrawXPM(picture, 0, 0, 1, 0));
	// The source offset shortens the row but does not move it: the one column left lands at the
	// destination x of 0.
	EXPECT_EQ(Row(pixmap, 0), (std::vector<y_rgb_color>{kRed, kGround, kGround}));
}

TEST(Xpm, AlphaBelowOpaqueMixesIntoThePixmap)
{
	const char *picture[] = {"2 1 2 1", "a c #FF0000", "b c None", "ab", NULL};
	YPixmap pixmap;
	Ground(pixmap, 2, 1);
	// Red is 1270 + 32640 = 33910, and 33910 / 255 is cut down to 132; the other channels are 1270
	// / 255, cut down to 4.
	EXPECT_TRUE(pixmap.DrawXPM(picture, 0, 0, 0, 0, -1, -1, 128));
	// (10 * 127 + 255 * 128) / 255 and (10 * 127) / 255.
	EXPECT_EQ(pixmap.GetPixel(0, 0), Rgb(132, 4, 4));
	EXPECT_EQ(pixmap.GetPixel(1, 0), kGround);
	// Alpha 0 changes no pixel but still counts as success, since the picture itself is intact.
	EXPECT_TRUE(pixmap.DrawXPM(picture, 0, 0, 0, 0, -1, -1, 0));
	EXPECT_EQ(pixmap.GetPixel(0, 0), Rgb(132, 4, 4));
}

TEST(Xpm, BrokenPicturesDrawNothing)
{
	// The header has to be exactly four numbers with single spaces between them, each at least 1.
	// The overlong field would be worth 1 if it were read, so it is refused for its length. In the
	// last case a good colour line after a bad one does not rescue the table, even though the only
	// pixel uses the good key.
	struct Case {
		const char *what;
		std::vector<const char *> lines;
	} cases[] = {
		{"a header of three fields", {"1 1 1", "a c #FF0000", "a"}},
		{"a header with extra fields", {"1 1 1 1 0 0", "a c #FF0000", "a"}},
		{"a header with two spaces", {"1  1 1 1", "a c #FF0000", "a"}},
		{"a header with a word", {"1 one 1 1", "a c #FF0000", "a"}},
		{"a header with a trailing space", {"1 1 1 1 ", "a c #FF0000", "a"}},
		{"an empty header", {"", "a c #FF0000", "a"}},
		{"a width of 0", {"0 1 1 1", "a c #FF0000", "a"}},
		{"a negative height", {"1 -1 1 1", "a c #FF0000", "a"}},
		{"no colours", {"1 1 0 1", "a"}},
		{"no characters per pixel", {"1 1 1 0", "a c #FF0000", "a"}},
		{"a header field too long to be a number", {"1 1 1 00000000000000000000000000000"
			"000000000000000000000000000000000000000000000000001", "a c #FF0000", "a"}},
		{"fewer colour lines than the header says", {"1 1 2 1", "a c #FF0000"}},
		{"a colour value that is no colour", {"1 1 1 1", "a c red", "a"}},
		{"a colour of four digits", {"1 1 1 1", "a c #FF00", "a"}},
		{"a colour of twelve digits", {"1 1 1 1", "a c #FFFF00000000", "a"}},
		{"a colour with a bad digit", {"1 1 1 1", "a c #FF00G0", "a"}},
		{"a colour line without separator", {"1 1 1 1", "ac#FF0000", "a"}},
		{"a colour line ending in a space", {"1 1 1 1", "a c #FF0000 ", "a"}},
		{"a colour value right behind the key", {"1 1 1 2", "ab #FF0000", "ab"}},
		{"a rejected line before the last colour", {"1 1 2 1", "a #FF0000", "b c #00FF00",
			"b"}},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		YPixmap pixmap;
		Ground(pixmap, 2, 1);
		std::vector<const char *> lines = c.lines;
		lines.push_back(NULL);
		EXPECT_FALSE(pixmap.DrawXPM(lines.data()));
		EXPECT_EQ(Row(pixmap, 0), (std::vector<y_rgb_color>{kGround, kGround}));
	}
}

TEST(Xpm, ArgumentsThatLeaveNothingToDrawAreRefused)
{
	const char *picture[] = {"2 2 1 1", "a c #FF0000", "aa", "aa", NULL};
	// Size 0 means nothing to draw and is refused, unlike -1, which stands for the full size.
	struct Case {
		const char *what;
		int32 dest_x, dest_y, src_x, src_y, w, h;
	} cases[] = {
		{"a negative source x", 0, 0, -1, 0, -1, -1},
		{"a negative source y", 0, 0, 0, -1, -1, -1},
		{"no width", 0, 0, 0, 0, 0, -1},
		{"no height", 0, 0, 0, 0, -1, 0},
		{"a destination right of the pixmap", 2, 0, 0, 0, -1, -1},
		{"a destination below the pixmap", 0, 2, 0, 0, -1, -1},
		{"a source right of the picture", 0, 0, 2, 0, -1, -1},
		{"a source below the picture", 0, 0, 0, 2, -1, -1},
		{"the farthest destination", INT32_MAX, INT32_MAX, 0, 0, -1, -1},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		YPixmap pixmap;
		Ground(pixmap, 2, 2);
		EXPECT_FALSE(pixmap.DrawXPM(picture, c.dest_x, c.dest_y, c.src_x, c.src_y, c.w, c.h));
		EXPECT_EQ(Row(pixmap, 0), (std::vector<y_rgb_color>{kGround, kGround}));
		EXPECT_EQ(Row(pixmap, 1), (std::vector<y_rgb_color>{kGround, kGround}));
	}

	YPixmap pixmap;
	Ground(pixmap, 2, 2);
	EXPECT_FALSE(pixmap.DrawXPM(NULL));
	// An array that holds only its end mark has no header line to read.
	const char *noHeader[] = {NULL};
	EXPECT_FALSE(pixmap.DrawXPM(noHeader));
	// This pixmap was not given a size, so there is nowhere to draw.
	YPixmap empty;
	EXPECT_FALSE(empty.DrawXPM(picture));
}

TEST(Xpm, FarAwayCoordinatesAreLeftOutWithoutOverflow)
{
	const char *picture[] = {"2 2 1 1", "a c #FF0000", "aa", "aa", NULL};
	// Unlike a destination right of or below the pixmap, one left of or above it returns true with
	// nothing drawn. Cutting off the columns before 0 for INT32_MIN means skipping 2147483648 of
	// them, which no int32 can hold. In the fourth case INT32_MIN as a size acts like -1, and the
	// one pixel left at source 1,1 lands at -1,-1.
	struct Case {
		int32 dest_x, dest_y, src_x, src_y, w, h;
	} cases[] = {
		{INT32_MIN, INT32_MIN, 0, 0, -1, -1},
		{INT32_MIN, 0, 1, 0, INT32_MAX, INT32_MAX},
		{0, INT32_MIN, 0, 1, INT32_MAX, INT32_MAX},
		{-1, -1, 1, 1, INT32_MIN, INT32_MIN},
		{INT32_MIN + 1, 0, 1, 0, INT32_MAX, 1},
	};
	for (const Case &c : cases) {
		YPixmap pixmap;
		Ground(pixmap, 2, 2);
		EXPECT_TRUE(pixmap.DrawXPM(picture, c.dest_x, c.dest_y, c.src_x, c.src_y, c.w, c.h));
		EXPECT_EQ(Row(pixmap, 0), (std::vector<y_rgb_color>{kGround, kGround}));
		EXPECT_EQ(Row(pixmap, 1), (std::vector<y_rgb_color>{kGround, kGround}));
	}
}

TEST(Xpm, ABrokenRowStopsOnlyThatRow)
{
	const char *picture[] = {"3 3 1 1", "a c #FF0000", "aaa", "a?a", "aaa", NULL};
	YPixmap pixmap;
	Ground(pixmap, 3, 3);
	EXPECT_FALSE(pixmap.DrawXPM(picture));
	EXPECT_EQ(Row(pixmap, 0), (std::vector<y_rgb_color>{kRed, kRed, kRed}));
	// The unknown key ends the row after its first pixel: the third character is a valid key but
	// is not drawn either. The rows above and below are complete.
	EXPECT_EQ(Row(pixmap, 1), (std::vector<y_rgb_color>{kRed, kGround, kGround}));
	EXPECT_EQ(Row(pixmap, 2), (std::vector<y_rgb_color>{kRed, kRed, kRed}));
}

TEST(Xpm, MissingPixelLinesEndThePicture)
{
	const char *picture[] = {"1 3 1 1", "a c #FF0000", "a", NULL};
	YPixmap pixmap;
	Ground(pixmap, 1, 3);
	// The header promises three rows and one exists. The row already drawn stays.
	EXPECT_FALSE(pixmap.DrawXPM(picture));
	EXPECT_EQ(pixmap.GetPixel(0, 0), kRed);
	EXPECT_EQ(pixmap.GetPixel(0, 1), kGround);
	// Rows the pixmap does not reach are not looked at.
	Ground(pixmap, 1, 1);
	EXPECT_TRUE(pixmap.DrawXPM(picture));
	// The requested height of 1 has the same effect as a short pixmap: the absent lines are not
	// needed, so the result is true.
	EXPECT_TRUE(pixmap.DrawXPM(picture, 0, 0, 0, 0, 1, 1));
}

TEST(Xpm, AHugeColourCountSizesNothingBeforeTheLinesExist)
{
	const char *picture[] = {"1 1 2000000000 1", "a c #FF0000", NULL};
	YPixmap pixmap;
	Ground(pixmap, 1, 1);
	// Clears any planned failure left over from before, so the count below reflects an ordinary
	// run.
	yol_alloc_fail_reset();
	const int before = yol_alloc_attempts();
	EXPECT_FALSE(pixmap.DrawXPM(picture));
	// The table must not be sized from the two billion colours claimed in the header; the missing
	// second colour line has to be noticed first.
	EXPECT_LE(yol_alloc_attempts() - before, 2);
	EXPECT_EQ(pixmap.GetPixel(0, 0), kGround);
}

TEST(Xpm, AFailedAllocationAnywhereDrawsNothing)
{
	const char *picture[] = {"1 1 1 1", "a c #FF0000", "a", NULL};
	int refused = 0;
	// Each round refuses a different allocation. Once nth lies beyond the last allocation that
	// DrawXPM makes, the picture is drawn normally.
	for (int nth = 1; nth <= 12; nth++) {
		SCOPED_TRACE(nth);
		YPixmap pixmap;
		Ground(pixmap, 1, 1);
		yol_alloc_fail(nth);
		const bool drawn = pixmap.DrawXPM(picture);
		// Has to come before the checks, which may allocate themselves and would otherwise run
		// into the planned failure.
		yol_alloc_fail_reset();
		EXPECT_EQ(pixmap.GetPixel(0, 0), drawn ? kRed : kGround);
		refused += !drawn;
	}
	EXPECT_GT(refused, 0);
	// At least one round must get through, or the loop would not show that drawing works when the
	// refused allocation is not reached.
	EXPECT_LT(refused, 12);
}

TEST(Xpm, ManyColoursAreLookedUpByKey)
{
	// 4096 colours of two-character keys, each pixel its own colour.
	std::vector<std::string> text = {"64 64 4096 2"};
	// Both characters lie between '0' and 'o', so a key holds no space or tab. Number 130 gives
	// 130 / 64 = 2 and 130 % 64 = 2, hence the key "22".
	auto key = [](int i) {
		return std::string(1, (char)('0' + i / 64)) + std::string(1, (char)('0' + i % 64));
	};
	for (int i = 0; i < 4096; i++) {
		// Seven characters and the closing zero fill this exactly; i / 64 and i % 64 stay below
		// 64, so each takes two hex digits.
		char value[8];
		snprintf(value, sizeof(value), "#%02X%02X00", i / 64, i % 64);
		text.push_back(key(i) + " c " + value);
	}
	for (int y = 0; y < 64; y++) {
		std::string row;
		for (int x = 0; x < 64; x++)
			row += key((y * 64 + x * 7) % 4096);
		text.push_back(row);
	}
	// The pointers are taken only once text is complete, because adding a string can move the
	// others and leave earlier pointers dangling.
	std::vector<const char *> lines;
	for (const std::string &t : text)
		lines.push_back(t.c_str());
	lines.push_back(NULL);
	YPixmap pixmap;
	Ground(pixmap, 64, 64);
	ASSERT_TRUE(pixmap.DrawXPM(lines.data()));
	for (int y = 0; y < 64; y += 9) {
		for (int x = 0; x < 64; x += 5) {
			// Repeats the formula used to build the rows. At x = 5, y = 9 it is 576 + 35 = 611,
			// which gives red 9 and green 35.
			const int i = (y * 64 + x * 7) % 4096;
			EXPECT_EQ(pixmap.GetPixel(x, y), Rgb((uint8)(i / 64), (uint8)(i % 64), 0));
		}
	}
}

}
