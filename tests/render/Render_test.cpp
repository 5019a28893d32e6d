/*
 * Drives the drawing calls of YRender and YPixmap and checks colours, clipping, refusals and the
 * exact set of pixels touched. Tests about resulting colours mostly draw into a YPixmap and
 * compare single pixels or a PPM fixture. Tests about which pixels are reached draw into
 * CountingStore, a YRender subclass whose callbacks keep pixels in a map and count the calls. Its
 * counters and strings add up over the life of a store, so a test that draws in several stages
 * clears them in between. fOutside is not cleared, so one check at the end covers all the drawing
 * before it.
 */
#include <yolxx/render/Pixmap.h>
#include <yolxx/render/EllipseColumns.h>
#include <yolxx/render/Render.h>

#include <limits>
#include <map>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "render/RenderTestUtil.h"

namespace {

using render_test::CapturedOutput;
using render_test::LoadPPM;
using render_test::MatchesPPM;
using render_test::Rgb;

// A store of its own frame that counts what the renderer asks of it and flags any touch outside
// the frame. PutRect is the default one unless asked to count its own.
class CountingStore : public YRender {
public:
	CountingStore(int32 x, int32 y, uint32 w, uint32 h)
		: fX(x), fY(y), fW(w), fH(h), fFailing(false), fOwnPutRect(false), fPuts(0), fGets(0),
		  fRects(0), fOutside(0)
	{
	}

	// Reads the flag at the time of the call, so a test can make a store fail after it has been
	// built.
	y_status_t InitCheck() const override { return fFailing ? Y_ERROR : Y_OK; }
	void GetFrame(int32 *x, int32 *y, uint32 *w, uint32 *h) const override
	{
		*x = fX;
		*y = fY;
		*w = fW;
		*h = fH;
	}
	// A pixel that was not written yet reads as white, so a mode that combines with the
	// destination has a known background without any setup.
	void GetPixel(int32 x, int32 y, y_rgb_color &color) const override
	{
		fGets++;
		if (!Inside(x, y))
			fOutside++;
		auto found = fPixels.find({x, y});
		color = found != fPixels.end() ? found->second : Rgb(255, 255, 255);
	}
	void PutPixel(int32 x, int32 y, y_rgb_color color) override
	{
		fPuts++;
		if (!Inside(x, y))
			fOutside++;
		// The pixel is stored even when it lies outside the frame, so a stray write shows up in
		// fPixels as well as in fOutside.
		fPixels[{x, y}] = color;
		fOrder += std::to_string(x) + "," + std::to_string(y) + " ";
	}
	void PutRect(int32 x, int32 y, uint32 w, uint32 h, y_rgb_color color) override
	{
		fRects++;
		// With the flag off the base class takes over and its pixels come back through PutPixel,
		// so fPuts counts filled pixels. With the flag on nothing is stored and only the size is
		// noted, so a fill handed over whole leaves fPuts at 0.
		if (!fOwnPutRect) {
			YRender::PutRect(x, y, w, h, color);
			return;
		}
		// Two opposite corners are enough to place a rectangle. The sums are made in 64 bits
		// because x + w can pass the int32 range. An empty rectangle at 0,0 in a frame starting
		// there would be flagged, as its last column comes out as -1.
		if (!Inside(x, y) || !Inside((int32)((int64)x + w - 1), (int32)((int64)y + h - 1)))
			fOutside++;
		fRectSizes += std::to_string(w) + "x" + std::to_string(h) + " ";
	}

	bool Inside(int32 x, int32 y) const
	{
		// The right and lower edges are exclusive. A frame at INT32_MAX - 3 with width 8 ends past
		// the int32 range, hence the 64-bit sums.
		return x >= fX && (int64)x < (int64)fX + fW && y >= fY && (int64)y < (int64)fY + fH;
	}

	int32 fX, fY;
	uint32 fW, fH;
	bool fFailing;
	bool fOwnPutRect;
	// GetPixel is const but still has to count its calls, which needs mutable counters.
	mutable int fPuts, fGets;
	int fRects;
	mutable int fOutside;
	std::map<std::pair<int32, int32>, y_rgb_color> fPixels;
	std::string fOrder;
	std::string fRectSizes;
};

TEST(Render, StartsCopyingBlackOnWhiteWithAThinPen)
{
	CountingStore store(0, 0, 4, 4);
	EXPECT_EQ(store.DrawingMode(), Y_OP_COPY);
	EXPECT_EQ(store.HighColor(), Rgb(0, 0, 0, 255));
	EXPECT_EQ(store.LowColor(), Rgb(255, 255, 255, 255));
	EXPECT_EQ(store.PenSize(), 0);
	EXPECT_FALSE(store.IsSquarePointStyle());
	EXPECT_TRUE(store.IsValid());
	// Three channels without an alpha give alpha 255, while the four-channel call below keeps the
	// 7 it is given.
	store.SetHighColor(1, 2, 3);
	EXPECT_EQ(store.HighColor(), Rgb(1, 2, 3, 255));
	store.SetLowColor(4, 5, 6, 7);
	EXPECT_EQ(store.LowColor(), Rgb(4, 5, 6, 7));
	// The same store was valid a moment ago, so IsValid has to ask InitCheck again instead of
	// keeping an earlier answer.
	store.fFailing = true;
	EXPECT_FALSE(store.IsValid());
}

TEST(Render, EveryDrawingModeCombinesAsItsTableSays)
{
	// Each row starts from a fresh copy of the base picture. Only the alpha row uses a high colour
	// that is not opaque. The last two rows cast plain numbers to the mode type and expect one
	// shared result.
	struct Row {
		y_drawing_mode mode;
		const char *fixture;
		uint8 highAlpha;
	} rows[] = {
		{Y_OP_COPY, "mode-copy.ppm", 255},
		{Y_OP_XOR, "mode-xor.ppm", 255},
		{Y_OP_OVER, "mode-over.ppm", 255},
		{Y_OP_ERASE, "mode-erase.ppm", 255},
		{Y_OP_INVERT, "mode-invert.ppm", 255},
		{Y_OP_ADD, "mode-add.ppm", 255},
		{Y_OP_SUBTRACT, "mode-subtract.ppm", 255},
		{Y_OP_BLEND, "mode-blend.ppm", 255},
		{Y_OP_MIN, "mode-min.ppm", 255},
		{Y_OP_MAX, "mode-max.ppm", 255},
		{Y_OP_SELECT, "mode-select.ppm", 255},
		{Y_OP_ALPHA, "mode-alpha.ppm", 128},
		{(y_drawing_mode)12, "mode-above.ppm", 255},
		{(y_drawing_mode)200, "mode-above.ppm", 255},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.fixture);
		YPixmap pixmap;
		LoadPPM(pixmap, "mode-base.ppm");
		pixmap.SetHighColor(100, 10, 0, row.highAlpha);
		pixmap.SetLowColor(20, 200, 60);
		pixmap.SetDrawingMode(row.mode);
		// The mixed pattern brings both the high and the low colour into a single fill, so one
		// fixture covers both.
		pixmap.FillRect(0, 0, 4, 2, Y_MIXED_COLORS);
		EXPECT_TRUE(MatchesPPM(pixmap, row.fixture));
	}
}

TEST(Render, AddWrapsEachChannel)
{
	YPixmap pixmap(1, 1, Y_RGB32);
	pixmap.PutPixel(0, 0, Rgb(200, 10, 0));
	pixmap.SetDrawingMode(Y_OP_ADD);
	pixmap.SetHighColor(100, 10, 0);
	pixmap.drawPixel(0, 0);
	// Red is 200 + 100 = 300, which wraps to 300 - 256 = 44 instead of stopping at 255. Green is
	// 10 + 10 = 20 and stays in range.
	EXPECT_EQ(pixmap.GetPixel(0, 0), Rgb(44, 20, 0, 255));
}

TEST(Render, SkippingModesLeaveTheTransparentAndTheLowColourOut)
{
	struct Row {
		const char *what;
		y_drawing_mode mode;
		y_rgb_color high, low;
		bool written;
	} rows[] = {
		{"over skips the transparent colour", Y_OP_OVER, Y_TRANSPARENT_COLOR, Rgb(0, 0, 0),
			false},
		{"over skips a high colour equal to the low one", Y_OP_OVER, Rgb(9, 9, 9),
			Rgb(9, 9, 9), false},
		{"over draws any other colour", Y_OP_OVER, Rgb(9, 9, 9), Rgb(0, 0, 0), true},
		{"xor never skips", Y_OP_XOR, Y_TRANSPARENT_COLOR, Rgb(0, 0, 0), true},
		{"invert skips the transparent colour", Y_OP_INVERT, Y_TRANSPARENT_COLOR,
			Rgb(0, 0, 0), false},
		{"alpha skips only alpha 0", Y_OP_ALPHA, Rgb(9, 9, 9, 0), Rgb(0, 0, 0), false},
		{"alpha does not skip the transparent colour", Y_OP_ALPHA, Y_TRANSPARENT_COLOR,
			Rgb(0, 0, 0), true},
		{"a transparent colour with another alpha is drawn", Y_OP_OVER,
			Rgb(233, 233, 233, 254), Rgb(0, 0, 0), true},
	};
	// The skip is decided by the mode together with both colours. The last row differs from the
	// transparent colour in its alpha alone and is drawn, so the comparison has to include the
	// alpha.
	for (const Row &row : rows) {
		SCOPED_TRACE(row.what);
		CountingStore store(0, 0, 2, 2);
		store.SetDrawingMode(row.mode);
		store.SetHighColor(row.high);
		store.SetLowColor(row.low);
		store.FillRect(0, 0, 2, 2);
		EXPECT_EQ(store.fPuts, row.written ? 4 : 0);
		// Four reads are expected in the skipped rows too, one for each pixel of the 2 x 2 block,
		// so a skip saves the write but not the read.
		EXPECT_EQ(store.fGets, 4);
	}
}

TEST(Render, SelectWritesOnlyThePixelsItSwaps)
{
	CountingStore store(0, 0, 3, 1);
	store.PutPixel(0, 0, Rgb(1, 1, 1));
	store.PutPixel(1, 0, Rgb(2, 2, 2, 7));
	store.PutPixel(2, 0, Rgb(5, 5, 5));
	// Forgets the three puts of the setup, so the count below belongs to the fill alone.
	store.fPuts = 0;
	store.SetHighColor(1, 1, 1);
	store.SetLowColor(2, 2, 2);
	store.SetDrawingMode(Y_OP_SELECT);
	store.FillRect(0, 0, 3, 1);
	EXPECT_EQ(store.fPuts, 2);
	// A pixel of the high colour turns into the low one and the reverse, with the alpha of the
	// destination kept. So 2,2,2,7 matches the low colour despite its alpha and becomes 1,1,1,7.
	// The third pixel matches neither and is not put at all, which leaves two puts.
	EXPECT_EQ((store.fPixels[{0, 0}]), Rgb(2, 2, 2, 255));
	EXPECT_EQ((store.fPixels[{1, 0}]), Rgb(1, 1, 1, 7));
	EXPECT_EQ((store.fPixels[{2, 0}]), Rgb(5, 5, 5));
}

TEST(Render, CopyKeepsTheColoursAlphaHoweverThePixelIsReached)
{
	YPixmap pixmap(8, 3, Y_RGBA32);
	pixmap.SetHighColor(10, 20, 30, 128);
	pixmap.FillRect(0, 0, 8, 1);
	// The pattern row is picked by the y coordinate, not by the distance from the top of the
	// block, so y = 1 uses 0xAA. Its bits are 10101010 with the highest one leftmost: even columns
	// take the high colour and odd ones the low colour, here the default white.
	const y_pattern dots = {{0x00, 0xAA, 0, 0, 0, 0, 0, 0}};
	pixmap.FillRect(0, 1, 8, 1, dots);
	// A line of one pixel reaches the pixmap by a third route, after the solid fill and the
	// patterned one.
	pixmap.StrokeLine(3, 2, 3, 2);
	EXPECT_EQ(pixmap.GetPixel(5, 0), Rgb(10, 20, 30, 128));
	EXPECT_EQ(pixmap.GetPixel(0, 1), Rgb(10, 20, 30, 128));
	EXPECT_EQ(pixmap.GetPixel(1, 1), Rgb(255, 255, 255, 255));
	EXPECT_EQ(pixmap.GetPixel(3, 2), Rgb(10, 20, 30, 128));
}

TEST(Render, SolidCopiesGoToPutRectWholeOrByRow)
{
	CountingStore store(0, 0, 8, 8);
	store.fOwnPutRect = true;
	store.FillRect(0, 0, 8, 8);
	store.FillRect(1, 1, 3, 2, Y_SOLID_LOW);
	EXPECT_EQ(store.fRectSizes, "8x8 3x2 ");
	EXPECT_EQ(store.fPuts, 0);

	// Full and empty pattern rows are one PutRect each, mixed rows pixel by pixel.
	store.fRectSizes.clear();
	// Row 0x81 is 10000001, neither full nor empty, and accounts for the eight single puts. 0xFF
	// and 0x00 fill their rows with the high and the low colour, which makes the three 8x1
	// entries.
	const y_pattern rows = {{0xFF, 0x00, 0x81, 0xFF, 0, 0, 0, 0}};
	store.FillRect(0, 0, 8, 4, rows);
	EXPECT_EQ(store.fRectSizes, "8x1 8x1 8x1 ");
	EXPECT_EQ(store.fPuts, 8);

	// Any other mode draws every pixel itself.
	store.fRectSizes.clear();
	store.fPuts = 0;
	store.SetDrawingMode(Y_OP_XOR);
	store.FillRect(0, 0, 2, 2);
	EXPECT_EQ(store.fRectSizes, "");
	EXPECT_EQ(store.fPuts, 4);
	EXPECT_EQ(store.fOutside, 0);
}

TEST(Render, FillRectIsCutToTheFrame)
{
	// The block from -5 with size 10 ends at 4 and covers all 16 pixels. The frame at the far edge
	// has only 4 columns and 2 rows with int32 coordinates, and starting at INT32_MAX - 2 leaves 3
	// x 2 = 6. The widest frame ends at column INT32_MAX - 1, so a fill from INT32_MAX - 3 leaves
	// 3. The float corners 0.9 to 1.9 and 0.9 to 1.2 floor to 0 to 1 both ways, with both ends
	// included, hence 4.
	struct Row {
		const char *what;
		int32 fx, fy;
		uint32 fw, fh;
		std::function<void(YRender &)> fill;
		int written;
	} rows[] = {
		{"a block over the corner", 0, 0, 4, 4,
			[](YRender &r) { r.FillRect(-5, -5, 10, 10); }, 16},
		{"no width", 0, 0, 4, 4, [](YRender &r) { r.FillRect(0, 0, 0, 5); }, 0},
		{"no height", 0, 0, 4, 4, [](YRender &r) { r.FillRect(0, 0, 5, 0); }, 0},
		{"beside the frame", 0, 0, 4, 4, [](YRender &r) { r.FillRect(4, 0, 5, 5); }, 0},
		{"the widest block from the lowest corner", 0, 0, 4, 4,
			[](YRender &r) { r.FillRect(INT32_MIN, INT32_MIN, UINT32_MAX, UINT32_MAX); }, 16},
		{"the widest block ending just before the frame", 0, 0, 4, 4,
			[](YRender &r) { r.FillRect(INT32_MIN, INT32_MIN, 1u << 31, 1u << 31); }, 0},
		{"a frame at the far edge of the coordinates", INT32_MAX - 3, INT32_MAX - 1, 8, 8,
			[](YRender &r) { r.FillRect(INT32_MAX - 2, 0, UINT32_MAX, UINT32_MAX); }, 6},
		{"a frame as wide as it gets", INT32_MIN, 0, UINT32_MAX, 1,
			[](YRender &r) { r.FillRect(INT32_MAX - 3, 0, UINT32_MAX, 1); }, 3},
		{"a huge float rectangle", 0, 0, 4, 4,
			[](YRender &r) { r.FillRect(YRect(-1e30f, -1e30f, 1e30f, 1e30f)); }, 16},
		{"a float rectangle is floored", 0, 0, 4, 4,
			[](YRender &r) { r.FillRect(YRect(0.9f, 0.9f, 1.9f, 1.2f)); }, 4},
		{"an invalid float rectangle", 0, 0, 4, 4,
			[](YRender &r) { r.FillRect(YRect(2, 2, 1, 3)); }, 0},
		{"a NaN float rectangle", 0, 0, 4, 4,
			[](YRender &r) {
				// NaN compares false with any number, so a plain test for right < left would not
				// turn this rectangle away.
				r.FillRect(YRect(0, 0, std::numeric_limits<float>::quiet_NaN(), 3));
			}, 0},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.what);
		CountingStore store(row.fx, row.fy, row.fw, row.fh);
		row.fill(store);
		EXPECT_EQ(store.fPuts, row.written);
		EXPECT_EQ(store.fOutside, 0);
	}
}

TEST(Render, TheDefaultPutRectPutsTheFramesPixelsRowByRow)
{
	CountingStore store(0, 0, 3, 2);
	store.PutRect(-1, -1, 10, 10, Rgb(1, 2, 3));
	// The request runs from -1 to 8 both ways and is cut to the 3 x 2 frame before any pixel is
	// put, otherwise fOutside would not stay 0.
	EXPECT_EQ(store.fOrder, "0,0 1,0 2,0 0,1 1,1 2,1 ");
	EXPECT_EQ(store.fOutside, 0);
	store.fOrder.clear();
	store.PutRect(0, 0, 0, 2, Rgb(1, 2, 3));
	EXPECT_EQ(store.fOrder, "");
}

TEST(Render, NothingIsDrawnWhenTheStoreFailsItsCheck)
{
	CountingStore store(0, 0, 8, 8);
	store.fFailing = true;
	store.SetPenSize(3);
	store.drawPixel(1, 1);
	store.FillRect(0, 0, 8, 8);
	store.FillRect(YRect(0, 0, 7, 7));
	store.StrokePoint(3, 3);
	store.StrokePoint(YPoint(3, 3));
	store.FillTriangle(0, 0, 7, 0, 3, 7, true);
	store.FillEllipse(3, 3, 2, 2, true);
	// Outlines are refused with a wide pen anyway. Going back to 1 makes sure that it is the
	// failed check that stops them here.
	store.SetPenSize(1);
	store.StrokeLine(0, 0, 7, 7);
	store.StrokeEllipse(3, 3, 2, 2);
	store.StrokeArc(3, 3, 2, 2, 0, 64 * 90);
	// The rectangle count is part of the sum, so a PutRect call is caught even if it ends up
	// putting no pixel.
	EXPECT_EQ(store.fPuts + store.fGets + store.fRects, 0);
}

TEST(Render, PixelsOutsideTheFrameAreNotTouched)
{
	CountingStore store(10, 20, 4, 4);
	// Xor reads the destination as well as writing it, so a stray read is flagged along with a
	// stray write.
	store.SetDrawingMode(Y_OP_XOR);
	// The frame covers columns 10 to 13 and rows 20 to 23. This pixel is one column too far left
	// and the next one a row too low.
	store.drawPixel(9, 20);
	store.drawPixel(10, 24);
	store.StrokeLine(0, 0, 40, 40);
	store.StrokeEllipse(12, 22, 9, 9);
	store.FillEllipse(12, 22, 9, 9, true);
	store.FillTriangle(0, 0, 40, 22, 0, 40, true);
	store.StrokeArc(12, 22, 3, 3, 0, 64 * 300);
	// 3e9 is above the largest int32, about 2.147e9, so neither this coordinate nor the NaN below
	// has an integer value to convert to.
	store.StrokePoint(YPoint(3e9f, 21));
	store.StrokePoint(YPoint(std::numeric_limits<float>::quiet_NaN(), 21));
	EXPECT_EQ(store.fOutside, 0);
	// Without this the test would also pass if none of the shapes drew anything.
	EXPECT_GT(store.fPuts, 0);
	store.fPuts = 0;
	// The last column and the last row still belong to the frame.
	store.drawPixel(13, 23);
	EXPECT_EQ(store.fPuts, 1);
}

TEST(Render, WidePensAreRefusedForOutlinesWithAWarning)
{
	struct Row {
		const char *operation;
		std::function<void(YRender &)> draw;
	} rows[] = {
		{"StrokeLine", [](YRender &r) { r.StrokeLine(0, 0, 5, 5); }},
		{"StrokeLine", [](YRender &r) { r.StrokeLine(YPoint(0, 0), YPoint(5, 5)); }},
		{"StrokeEllipse", [](YRender &r) { r.StrokeEllipse(4, 4, 2, 2); }},
		{"StrokeEllipse", [](YRender &r) { r.StrokeEllipse(YRect(1, 1, 6, 6)); }},
		{"StrokeArc", [](YRender &r) { r.StrokeArc(4, 4, 2, 2, 0, 64 * 90); }},
		{"StrokeArc", [](YRender &r) { r.StrokeArc(YRect(1, 1, 6, 6), 0, 90); }},
		{"StrokeArc",
			[](YRender &r) { r.StrokeArc(YRect(1, 1, 6, 6), YPoint(6, 3.5f), YPoint(3.5f, 1)); }},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.operation);
		CountingStore store(0, 0, 8, 8);
		store.SetPenSize(1.5f);
		const std::string out = CapturedOutput([&] { row.draw(store); });
		// The overloads taking points, rectangles or angles report the same bare operation name,
		// so the caller's choice of overload does not show in the message. ANSI colour sequences
		// wrap the line.
		EXPECT_EQ(out, std::string("\x1b[32mWarning: [RENDER]: ") + row.operation
			+ " --- not support large pen yet.\x1b[0m\n");
		EXPECT_EQ(store.fPuts, 0);
	}

	CountingStore store(0, 0, 8, 8);
	store.SetPenSize(4);
	const std::string out = CapturedOutput([&] {
		store.FillRect(0, 0, 2, 2);
		store.FillEllipse(4, 4, 2, 2, true);
		store.FillTriangle(0, 0, 5, 0, 0, 5, true);
		store.StrokePoint(5, 5);
	});
	EXPECT_EQ(out, "");
	// The rectangle alone gives four puts, so a larger count needs at least one of the other three
	// shapes to have drawn with the wide pen.
	EXPECT_GT(store.fPuts, 4);
}

TEST(Render, LinesWithFarAwayEndsAreRefusedOrClipped)
{
	CountingStore store(0, 0, 8, 8);
	// An end at 3e9 does not fit an int32, and the whole line is dropped although it crosses the
	// frame. Ends at 1e9 fit, so the next line is clipped to the eight columns of row 4.
	store.StrokeLine(YPoint(-3e9f, 4.5f), YPoint(3e9f, 4.5f));
	EXPECT_EQ(store.fPuts, 0);
	store.StrokeLine(YPoint(-1e9f, 4.5f), YPoint(1e9f, 4.5f));
	EXPECT_EQ(store.fPuts, 8);
	store.fPuts = 0;
	store.StrokeLine(YPoint(4.5f, -1e9f), YPoint(4.5f, 1e9f));
	EXPECT_EQ(store.fPuts, 8);
	EXPECT_EQ(store.fOutside, 0);
}

// The fill is each outline column from its top pixel down to that pixel's mirror image about the
// centre row (without edges, the pixels strictly between the column's outline pixels).
TEST(Render, FilledEllipsesAreTheirOutlineColumnsFilled)
{
	for (int32 rx = 0; rx <= 14; rx++) {
		for (int32 ry = 0; ry <= 14; ry += 3) {
			for (bool edges : {true, false}) {
				SCOPED_TRACE(testing::Message() << rx << " x " << ry << " edges " << edges);
				// With the centre at 20 and radii up to 14 the ellipse stays within 6 to 34, so
				// clipping takes no part in the comparison.
				CountingStore store(0, 0, 40, 40);
				store.FillEllipse(20, 20, rx, ry, edges);
				std::map<std::pair<int32, int32>, y_rgb_color> expected;
				YEllipseColumns columns((float)rx, (float)ry);
				int32 x, top, bottom;
				while (columns.Next(x, top, bottom)) {
					// Rows are counted from the centre, upwards being negative. A column with top
					// -5 and bottom -3 gives rows -5 to 5 with edges and -2 to 2 without. With
					// bottom 0 the start is 1 and the loop does not run, as there is nothing
					// between the outline pixels.
					const int32 t = edges ? top : bottom + 1;
					for (int32 y = t; y <= -t; y++) {
						expected[{20 + x, 20 + y}] = Rgb(0, 0, 0);
						expected[{20 - x, 20 + y}] = Rgb(0, 0, 0);
					}
				}
				EXPECT_EQ(store.fPixels.size(), expected.size());
				for (const auto &p : expected)
					EXPECT_EQ(store.fPixels.count(p.first), 1u) << p.first.first << ", "
						<< p.first.second;
				// The map holds a pixel once even when both halves name it, as they do at x = 0.
				// An equal number of puts therefore means that no pixel was put twice, which
				// matters for modes like xor where a second put would undo the first.
				EXPECT_EQ(store.fPuts, (int)expected.size());
			}
		}
	}
}

TEST(Render, TrianglesWithFarAwayCornersAreCut)
{
	CountingStore store(0, 0, 8, 8);
	store.FillTriangle(YPoint(-1e9f, 1e9f), YPoint(1e9f, 1e9f), YPoint(4, -1e9f), true);
	EXPECT_EQ(store.fPuts, 64);
	EXPECT_EQ(store.fOutside, 0);
	store.fPuts = 0;
	// The topmost corner is at y = 1e8, far below the frame, so there is no row in common.
	store.FillTriangle(YPoint(0, 1e9f), YPoint(8, 1e9f), YPoint(4, 1e8f), true);
	EXPECT_EQ(store.fPuts, 0);
}

}
