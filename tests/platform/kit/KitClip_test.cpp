// Clipping by several rectangles, modes and patterns of the kit's painter.

#include <string>

#include <gtest/gtest.h>

#include "platform/kit/KitDrawTestUtil.h"
#include "platform/kit/Raster.h"

namespace {

using namespace yolkit::raster;
using kit_test::KitCanvas;
using kit_test::MatchesGrid;

// Inverting twice would restore white: any pixel painted twice by one fill shows up as '.'.
TEST(KitClip, RectanglesSharingEdgesPaintEachPixelOnceInInvertMode)
{
	KitCanvas canvas(10, 6);
	State state;
	state.mode = kInvert;
	// Side by side sharing column 4, stacked sharing row 2, one inside another, one beyond the
	// canvas.
	const IntRect rects[] = {{0, 0, 4, 2}, {4, 0, 7, 2}, {0, 2, 7, 3}, {1, 1, 2, 2},
		{6, 4, 20, 20}};
	Clip clip;
	// The canvas size trims the rectangles as well: the last one, (6, 4, 20, 20), keeps only
	// columns 6 to 9 of rows 4 and 5.
	clip.Set(rects, sizeof(rects) / sizeof(rects[0]), 10, 6);
	Painter painter(canvas.canvas, clip, state);
	// The block is larger than the canvas on every side, so the picture below is the shape of the
	// clip alone.
	painter.FillBlock(-5, -5, 50, 50);
	EXPECT_TRUE(MatchesGrid(canvas,
		"########..\n"
		"########..\n"
		"########..\n"
		"########..\n"
		"......####\n"
		"......####\n",
		"invert"));

	// The same through spans of a shape that crosses every edge.
	KitCanvas again(10, 6);
	Painter second(again.canvas, clip, state);
	// Scratch is the painter's own span list: a shape is first added to it, and nothing reaches
	// the canvas until Paint is called with it.
	AddEllipse(second.Scratch(), FloatRect{0, 0, 9, 5}, true, state);
	second.Paint(second.Scratch());
	for (int y = 0; y < 6; y++) {
		for (int x = 0; x < 10; x++) {
			// The alpha byte is masked off, so only the colour has to be pure white or pure black.
			const uint32_t p = again.At(x, y) & 0xFFFFFF;
			EXPECT_TRUE(p == 0xFFFFFF || p == 0) << x << ", " << y;
		}
	}
}

TEST(KitClip, EmptyClipDrawsNothing)
{
	KitCanvas canvas(4, 4);
	State state;
	Clip clip;
	// A clip set to no rectangles means that nothing is visible, not that drawing is unlimited.
	// Both ways of painting have to respect this, the direct block and the spans.
	clip.Set(NULL, 0, 4, 4);
	Painter painter(canvas.canvas, clip, state);
	painter.FillBlock(0, 0, 3, 3);
	AddLine(painter.Scratch(), FloatPoint{0, 0}, FloatPoint{3, 3});
	painter.Paint(painter.Scratch());
	EXPECT_EQ("....\n....\n....\n....\n", canvas.Grid());
}

TEST(KitClip, PatternsStartAtTheCanvasTopLeft)
{
	KitCanvas canvas(10, 3);
	State state;
	// The highest bit is the leftmost pixel: 0xAA sets the even columns and 0x55 the odd ones,
	// repeating every eight pixels. The block starts at column 1, and row 0 still has its first
	// dot at column 2, so the pattern is tied to the canvas and not to the block.
	state.pattern = Pattern{{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}};
	state.mode = kOver;
	Clip clip;
	clip.SetBounds(10, 3);
	Painter painter(canvas.canvas, clip, state);
	painter.FillBlock(1, 0, 9, 2);
	// Over leaves the low colour's pixels alone.
	EXPECT_TRUE(MatchesGrid(canvas,
		"..#.#.#.#.\n"
		".#.#.#.#.#\n"
		"..#.#.#.#.\n",
		"over"));
}

// One pixel before and after a colour is applied in a given mode, both as alpha, red, green, blue
// words. The high colour is the one applied; the low one matters to modes such as kErase, which
// paints it, and kSelect, which swaps the two.
struct ModeCase {
	Mode mode;
	Color high, low;
	uint32_t before, after;
};

TEST(KitClip, ModesFollowTheRenderersTable)
{
	const Color black = {0, 0, 0, 255}, white = {255, 255, 255, 255};
	// Adding and subtracting wrap within a channel instead of stopping at its end: 200 + 100 gives
	// 300 - 256 = 44 (0x2C), and 10 - 100 gives 166 (0xA6). Blending halves the sum and rounds
	// down, so 0 and 11 give 5. With alpha 128, red 255 over blue 255 gives 128 and 127. The
	// pixel's own alpha survives, as the kOver case with 0x40 shows.
	const ModeCase cases[] = {
		{kCopy, {10, 20, 30, 0}, white, 0xFF808080u, 0xFF0A141Eu},
		{kOver, {10, 20, 30, 255}, white, 0x40808080u, 0x400A141Eu},
		{kOver, white, white, 0xFF808080u, 0xFF808080u},	// the low colour is skipped
		{kOver, {233, 233, 233, 255}, black, 0xFF808080u, 0xFF808080u},	// so is transparent
		{kErase, black, {1, 2, 3, 255}, 0xFF808080u, 0xFF010203u},
		{kInvert, black, white, 0xFF102030u, 0xFFEFDFCFu},
		{kAdd, {100, 10, 0, 255}, white, 0xFFC80A00u, 0xFF2C1400u},
		{kSubtract, {100, 10, 1, 255}, white, 0xFF0A0A00u, 0xFFA600FFu},
		{kBlend, {100, 11, 0, 255}, white, 0xFF000000u, 0xFF320500u},
		{kMin, {100, 10, 200, 255}, white, 0xFF5050FFu, 0xFF500AC8u},
		{kMax, {100, 10, 200, 255}, white, 0xFF5050FFu, 0xFF6450FFu},
		{kSelect, {1, 2, 3, 255}, {4, 5, 6, 255}, 0xFF010203u, 0xFF040506u},
		{kSelect, {1, 2, 3, 255}, {4, 5, 6, 255}, 0xFF040506u, 0xFF010203u},
		{kSelect, {1, 2, 3, 255}, {4, 5, 6, 255}, 0xFF070809u, 0xFF070809u},
		{kAlpha, {255, 0, 0, 128}, white, 0xFF0000FFu, 0xFF80007Fu},
		{kAlpha, {255, 0, 0, 0}, white, 0xFF0000FFu, 0xFF0000FFu},
	};
	for (const ModeCase &c : cases) {
		SCOPED_TRACE(testing::Message() << "mode " << c.mode);
		State state;
		state.mode = c.mode;
		state.high = c.high;
		state.low = c.low;
		uint32_t pixel = c.before;
		// Changes the one pixel in place, with no canvas, clip or pattern involved.
		Painter::Apply(pixel, c.high, state);
		EXPECT_EQ(c.after, pixel) << std::hex << pixel;
	}
}

// Glyph coverage: blended in copy, over and alpha; painted at 128 and above elsewhere.
TEST(KitClip, CoverageBlendsOrThresholds)
{
	// Black is drawn on white, so blending leaves 255 - 64 = 191 (0xBF) and 255 - 128 = 127
	// (0x7F). Inverting has no halfway result: 64 is skipped and 128 counts as fully painted.
	const uint8_t coverage[4] = {0, 64, 128, 255};
	struct {
		Mode mode;
		uint32_t expected[4];
	} cases[] = {
		{kCopy, {0xFFFFFFFFu, 0xFFBFBFBFu, 0xFF7F7F7Fu, 0xFF000000u}},
		{kOver, {0xFFFFFFFFu, 0xFFBFBFBFu, 0xFF7F7F7Fu, 0xFF000000u}},
		{kInvert, {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF000000u, 0xFF000000u}},
	};
	for (const auto &c : cases) {
		KitCanvas canvas(4, 1);
		State state;
		state.mode = c.mode;
		Clip clip;
		clip.SetBounds(4, 1);
		Painter painter(canvas.canvas, clip, state);
		painter.BlendCoverage(coverage, 4, 4, 1, 0, 0);
		for (int x = 0; x < 4; x++)
			EXPECT_EQ(c.expected[x], canvas.At(x, 0)) << "mode " << c.mode << " x " << x;
	}
}

TEST(KitClip, CanvasCopiesNearestNeighbour)
{
	KitCanvas source(2, 2);
	source.At(0, 0) = 0xFF000000u;
	source.At(1, 1) = 0xFF000000u;
	KitCanvas canvas(6, 4);
	State state;
	Clip clip;
	clip.SetBounds(6, 4);
	Painter painter(canvas.canvas, clip, state);
	// Both rectangles are inclusive: 2 x 2 source pixels are spread over 4 x 4, so each becomes a
	// 2 x 2 block. Target columns 1 and 2 take source column 0, columns 3 and 4 take column 1, and
	// columns 0 and 5 are not touched.
	painter.DrawCanvas(source.canvas, FloatRect{0, 0, 1, 1}, FloatRect{1, 0, 4, 3});
	EXPECT_TRUE(MatchesGrid(canvas,
		".##...\n"
		".##...\n"
		"...##.\n"
		"...##.\n",
		"scaled"));
}

}  // namespace
