/*
 * Tests the colour arithmetic, the colour map and the 8 x 8 patterns. Colours are blended in
 * integers that truncate, so the expected values are exact and depend on the order of the
 * divisions. The tables run each blend through its copying and its in-place form, with the other
 * colour given whole and as four channels, and all must agree. The patterns are checked at
 * negative coordinates too.
 */
#include <yolxx/graphics/GraphicsDefs.h>

#include <gtest/gtest.h>

namespace {

// Leaving out the alpha gives an opaque colour.
y_rgb_color
Color(uint8 r, uint8 g, uint8 b, uint8 a = 255)
{
	y_rgb_color color = {r, g, b, a};
	return color;
}

}

// Found by argument-dependent lookup for failure messages.
void
PrintTo(const y_rgb_color &c, std::ostream *os)
{
	*os << "(" << (int)c.red << ", " << (int)c.green << ", " << (int)c.blue << ", " << (int)c.alpha
		<< ")";
}

namespace {

// Each channel becomes (own * (255 - a) + other * a) / 255, where a is the other colour's alpha.
// Alpha 255 replaces the colour and 0 leaves it; 128 over 100 and 200 gives (12700 + 25600) / 255
// = 150. The own alpha takes no part.
TEST(Color, MixBlendsByTheOtherAlphaAndKeepsOwnAlpha)
{
	struct Row {
		y_rgb_color self, other, mixed;
	} rows[] = {
		{Color(10, 20, 30, 40), Color(200, 100, 50, 255), Color(200, 100, 50, 40)},
		{Color(10, 20, 30, 40), Color(200, 100, 50, 0), Color(10, 20, 30, 40)},
		{Color(100, 100, 100), Color(200, 200, 200, 128), Color(150, 150, 150)},
		// (0 * 254 + 255 * 1) / 255 = 1; (255 * 254 + 0) / 255 = 254.
		{Color(0, 255, 7, 9), Color(255, 0, 7, 1), Color(1, 254, 7, 9)},
		{Color(255, 255, 255), Color(255, 255, 255, 200), Color(255, 255, 255)},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(testing::PrintToString(row.self) + " mix "
			+ testing::PrintToString(row.other));
		const y_rgb_color self = row.self;
		EXPECT_EQ(self.mix_copy(row.other), row.mixed);
		EXPECT_EQ(self.mix_copy(row.other.red, row.other.green, row.other.blue, row.other.alpha),
			row.mixed);
		EXPECT_EQ(self, row.self);
		y_rgb_color a = row.self;
		// The in-place form returns the object itself, so calls can be chained.
		EXPECT_EQ(&a.mix(row.other), &a);
		EXPECT_EQ(a, row.mixed);
		y_rgb_color b = row.self;
		EXPECT_EQ(&b.mix(row.other.red, row.other.green, row.other.blue, row.other.alpha), &b);
		EXPECT_EQ(b, row.mixed);
	}
}

// The colour is first blended with the background at 150 to 105, then darkened by 235 / 255, and
// the alpha comes from the background. Both steps truncate: 200 over 10 gives 121 and then 111,
// whereas a single division at the end would give 112.
TEST(Color, DisableGreysInTwoTruncatingSteps)
{
	struct Row {
		y_rgb_color self, background, greyed;
	} rows[] = {
		{Color(0, 0, 0), Color(255, 255, 255), Color(96, 96, 96)},
		{Color(255, 255, 255), Color(255, 255, 255, 10), Color(235, 235, 235, 10)},
		{Color(0, 0, 0, 77), Color(0, 0, 0, 0), Color(0, 0, 0, 0)},
		// (200 * 150 + 10 * 105) / 255 = 121, 121 * 235 / 255 = 111; (0 + 105 * 255) / 255 = 105,
		// 105 * 235 / 255 = 96; (50 * 150 + 216 * 105) / 255 = 118, 118 * 235 / 255 = 108.
		{Color(200, 0, 50), Color(10, 255, 216, 128), Color(111, 96, 108, 128)},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(testing::PrintToString(row.self) + " against "
			+ testing::PrintToString(row.background));
		const y_rgb_color self = row.self;
		EXPECT_EQ(self.disable_copy(row.background), row.greyed);
		EXPECT_EQ(self.disable_copy(row.background.red, row.background.green,
			row.background.blue, row.background.alpha), row.greyed);
		EXPECT_EQ(self, row.self);
		y_rgb_color a = row.self;
		EXPECT_EQ(&a.disable(row.background), &a);
		EXPECT_EQ(a, row.greyed);
		y_rgb_color b = row.self;
		b.disable(row.background.red, row.background.green, row.background.blue,
			row.background.alpha);
		EXPECT_EQ(b, row.greyed);
	}
}

// Source and target are the same object here, so a blend must not read a channel it has already
// overwritten.
TEST(Color, MixingAColourWithItselfIsSafe)
{
	y_rgb_color c = Color(40, 80, 120, 128);
	c.mix(c);
	EXPECT_EQ(c, Color(40, 80, 120, 128));
	c.disable(c);
	// (40 * 150 + 40 * 105) / 255 = 40, then 40 * 235 / 255 = 36; likewise 73 and 110.
	EXPECT_EQ(c, Color(36, 73, 110, 128));
}

TEST(Color, ColorMapHasGreysThenTheFixedEntries)
{
	// The greys rise in steps of 8 and end at 248 for index 31; pure white is found at 63 and 255.
	for (int i = 0; i < 32; i++)
		EXPECT_EQ(yol_find_color_for_index((uint8)i), Color(8 * i, 8 * i, 8 * i)) << i;
	struct Row {
		uint8 index;
		y_rgb_color color;
	} rows[] = {
		{0, Color(0, 0, 0)},
		{32, Color(0x00, 0x00, 0xFF)},
		{42, Color(0xFF, 0x00, 0x00)},
		{62, Color(0x00, 0x98, 0x33)},
		{63, Color(0xFF, 0xFF, 0xFF)},
		{152, Color(0xE6, 0x86, 0x00)},
		{189, Color(0xFF, 0xAF, 0x13)},
		{229, Color(0xFF, 0xE3, 0x46)},
		{250, Color(0xFF, 0xFF, 0x00)},
		{255, Color(0xFF, 0xFF, 0xFF)},
	};
	for (const Row &row : rows)
		EXPECT_EQ(yol_find_color_for_index(row.index), row.color) << (int)row.index;
	for (int i = 0; i < 256; i++) {
		EXPECT_EQ(yol_find_color_for_index((uint8)i).alpha, 255) << i;
		EXPECT_EQ(yol_find_index_for_color((uint8)i, 0, (uint8)(255 - i)), 0);
	}
}

TEST(Pattern, ConstantsAndBitOrder)
{
	for (int row = 0; row < 8; row++) {
		EXPECT_EQ(Y_SOLID_HIGH.data[row], 0xFF);
		EXPECT_EQ(Y_SOLID_LOW.data[row], 0x00);
		// 0xAA sets the even columns and 0x55 the odd ones, which makes a chequerboard.
		EXPECT_EQ(Y_MIXED_COLORS.data[row], row % 2 == 0 ? 0xAA : 0x55);
	}
	EXPECT_EQ(Y_TRANSPARENT_COLOR, Color(233, 233, 233, 255));
	EXPECT_EQ(Y_TRANSPARENT_MAGIC_RGBA32, Color(233, 233, 233, 255));

	// The leftmost pixel is the most significant bit; negative coordinates keep the tiling going.
	y_pattern corner = {{0x80, 0, 0, 0, 0, 0, 0, 0x01}};
	struct Row {
		int32 x, y;
		bool high;
	} rows[] = {
		{0, 0, true}, {1, 0, false}, {8, 8, true}, {-8, -16, true},
		{7, 7, true}, {-1, -1, true}, {-1, 0, false}, {6, 7, false},
	};
	for (const Row &row : rows)
		EXPECT_EQ(corner.IsHigh(row.x, row.y), row.high) << row.x << ", " << row.y;
	// The range from -9 to 8 crosses tile borders on both sides of zero.
	for (int32 x = -9; x < 9; x++) {
		for (int32 y = -9; y < 9; y++) {
			EXPECT_TRUE(Y_SOLID_HIGH.IsHigh(x, y));
			EXPECT_FALSE(Y_SOLID_LOW.IsHigh(x, y));
			EXPECT_EQ(Y_MIXED_COLORS.IsHigh(x, y), ((x + y) & 1) == 0);
		}
	}
}

}
