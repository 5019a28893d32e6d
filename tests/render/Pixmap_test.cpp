/*
 * Checks how pixels are held in memory and what the plain pixel and block calls do to them at and
 * beyond the edges. Most cases build a small pixmap, write to it, then compare either the raw
 * bytes from BytesOf or the colours from GetPixel. Cases with a table build new pixmaps for each
 * row, so rows can't affect each other, and a trace names the failing row. Warnings are compared
 * as exact text taken from standard output.
 */
#include <yolxx/render/Pixmap.h>

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "render/RenderTestUtil.h"

namespace {

using render_test::CapturedOutput;
using render_test::Rgb;

std::vector<uint8>
BytesOf(const YPixmap &pixmap)
{
	// This copies the buffer, so a snapshot stays as it was while the pixmap is drawn on. An empty
	// pixmap gives a null pointer and length 0, which makes an empty vector.
	const uint8 *bits = (const uint8 *)pixmap.Bits();
	return std::vector<uint8>(bits, bits + pixmap.BitsLength());
}

TEST(Pixmap, EachColourSpaceHasItsByteLayout)
{
	struct Row {
		y_color_space cs;
		std::vector<uint8> bytes;
		// What GetPixel gives back: only Y_RGBA32 keeps the alpha of 4, the other spaces read as
		// 255.
		y_rgb_color read;
	} rows[] = {
		{Y_CMAP8, {0}, Rgb(0, 0, 0, 255)},
		{Y_RGB32, {3, 2, 1, 255}, Rgb(1, 2, 3, 255)},
		{Y_RGBA32, {3, 2, 1, 4}, Rgb(1, 2, 3, 4)},
		{Y_RGB24, {3, 2, 1}, Rgb(1, 2, 3, 255)},
		{Y_RGB24_BIG, {1, 2, 3}, Rgb(1, 2, 3, 255)},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.cs);
		// Four different values, so a swapped channel or a lost alpha shows up in the bytes.
		const y_rgb_color c = Rgb(1, 2, 3, 4);
		// A single pixel, a block at memory speed, and a block pixel by pixel.
		YPixmap one(1, 1, row.cs);
		one.PutPixel(0, 0, c);
		EXPECT_EQ(BytesOf(one), row.bytes);
		EXPECT_EQ(one.GetPixel(0, 0), row.read);

		// Xor on a new pixmap must match copy, as its bytes start at zero: 0 ^ 3 is 3.
		for (y_drawing_mode mode : {Y_OP_COPY, Y_OP_XOR}) {
			YPixmap block(3, 2, row.cs);
			block.SetDrawingMode(mode);
			block.PutRect(0, 0, 3, 2, c);
			// Six pixels back to back, since rows have no padding: 18 bytes for Y_RGB24.
			std::vector<uint8> expected;
			for (int i = 0; i < 6; i++)
				expected.insert(expected.end(), row.bytes.begin(), row.bytes.end());
			EXPECT_EQ(BytesOf(block), expected);
		}
	}
}

TEST(Pixmap, ThirtyTwoBitPixelsAreOneLittleEndianWord)
{
	YPixmap pixmap(2, 1, Y_RGBA32);
	pixmap.PutPixel(1, 0, Rgb(0x11, 0x22, 0x33, 0x44));
	uint32 word;
	memcpy(&word, (const uint8 *)pixmap.Bits() + 4, 4);
	const uint8 *b = (const uint8 *)&word;
	// Joining the bytes by hand keeps the check independent of the host's byte order: 33 22 11 44
	// in memory gives 0x44112233.
	EXPECT_EQ((uint32)b[0] | (uint32)b[1] << 8 | (uint32)b[2] << 16 | (uint32)b[3] << 24,
		0x44112233u);
}

TEST(Pixmap, ANewPixmapIsBlackWithPackedRows)
{
	YPixmap pixmap(36, 36, Y_RGB24);
	EXPECT_EQ(pixmap.InitCheck(), Y_OK);
	EXPECT_EQ(pixmap.ColorSpace(), Y_RGB24);
	// 36 pixels of 3 bytes are 108 with no rounding up to a word, and 36 such rows are 3888.
	EXPECT_EQ(pixmap.BytesPerRow(), 108u);
	EXPECT_EQ(pixmap.BitsLength(), 3888u);
	EXPECT_EQ(pixmap.Bounds(), YRect(0, 0, 35, 35));
	for (int32 y = 0; y < 36; y++) {
		for (int32 x = 0; x < 36; x++)
			ASSERT_EQ(pixmap.GetPixel(x, y), Rgb(0, 0, 0, 255));
	}
	// Start values that differ from the expected ones show that GetFrame really stores its
	// results.
	int32 x = -1, y = -1;
	uint32 w = 0, h = 0;
	pixmap.GetFrame(&x, &y, &w, &h);
	EXPECT_EQ(x, 0);
	EXPECT_EQ(y, 0);
	EXPECT_EQ(w, 36u);
	EXPECT_EQ(h, 36u);
	// Results the caller doesn't want may be passed as NULL.
	pixmap.GetFrame(NULL, NULL, &w, NULL);
	EXPECT_EQ(w, 36u);
}

TEST(Pixmap, ResizingToNothingFreesTheBuffer)
{
	YPixmap pixmap(4, 4, Y_RGBA32);
	// One zero side is enough to empty the pixmap. The call reports success although InitCheck
	// fails afterwards.
	EXPECT_TRUE(pixmap.ResizeTo(0, 10, Y_RGB24));
	EXPECT_EQ(pixmap.InitCheck(), Y_ERROR);
	EXPECT_FALSE(pixmap.IsValid());
	EXPECT_EQ(pixmap.Bounds(), YRect(0, 0, -1, -1));
	EXPECT_EQ(pixmap.BytesPerRow(), 0u);
	EXPECT_EQ(pixmap.BitsLength(), 0u);
	EXPECT_EQ(pixmap.Bits(), nullptr);
	// The requested Y_RGB24 is not taken over; the old colour space stays.
	EXPECT_EQ(pixmap.ColorSpace(), Y_RGBA32);
	uint32 w = 9;
	pixmap.GetFrame(NULL, NULL, &w, NULL);
	EXPECT_EQ(w, 0u);
	// With no buffer, drawing must do nothing and GetPixel must leave the caller's colour alone.
	pixmap.PutPixel(0, 0, Rgb(1, 1, 1));
	pixmap.FillRect(0, 0, 4, 4);
	y_rgb_color c = Rgb(7, 7, 7, 7);
	pixmap.GetPixel(0, 0, c);
	EXPECT_EQ(c, Rgb(7, 7, 7, 7));

	YPixmap empty;
	EXPECT_EQ(empty.InitCheck(), Y_ERROR);
	EXPECT_EQ(empty.Bounds(), YRect());
}

TEST(Pixmap, ResizingToARectangleCountsItsPixels)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	struct Row {
		// Edges are inclusive, so 10 to 13 is four pixels, and the result moves to the origin. A
		// fractional extent is rounded up: 3.5 - 0.2 is 3.3, which gives a right edge of 4.
		YRect rect;
		bool valid;
		YRect bounds;
	} rows[] = {
		{YRect(0, 0, 35, 35), true, YRect(0, 0, 35, 35)},
		{YRect(10, 20, 13, 21), true, YRect(0, 0, 3, 1)},
		{YRect(0.2f, 0, 3.5f, 1), true, YRect(0, 0, 4, 1)},
		{YRect(0, 0, 0, 0), true, YRect(0, 0, 0, 0)},
		{YRect(0, 0, -1, 5), false, YRect()},
		{YRect(0, 0, nan, 5), false, YRect()},
		{YRect(0, 0, 3e9f, 5), false, YRect()},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(testing::PrintToString(row.rect));
		YPixmap pixmap(row.rect, Y_RGB32);
		EXPECT_EQ(pixmap.IsValid(), row.valid);
		EXPECT_EQ(pixmap.Bounds(), row.bounds);
	}
}

TEST(Pixmap, ResizingRefusesWhatItCannotHold)
{
	YPixmap pixmap(2, 2, Y_RGB32);
	// A marked pixel, read again below to show that refused calls keep the contents.
	pixmap.PutPixel(1, 1, Rgb(9, 8, 7));

	// The allocation limit is 16,000,000 bytes.
	{
		YPixmap big;
		// 4000 * 1000 * 4 is exactly the limit and passes; one more column below needs 16,004,000
		// bytes and is refused.
		EXPECT_TRUE(big.ResizeTo(4000, 1000, Y_RGB32));
		EXPECT_EQ(big.BitsLength(), 16000000u);
	}
	EXPECT_FALSE(pixmap.ResizeTo(4001, 1000, Y_RGB32));
	// The size must not be computed in 32 bits, where UINT32_MAX * UINT32_MAX * 4 wraps to 4 and
	// would look tiny.
	EXPECT_FALSE(pixmap.ResizeTo(UINT32_MAX, UINT32_MAX, Y_RGBA32));
	EXPECT_FALSE(pixmap.ResizeTo(UINT32_MAX, 2, Y_RGB32));
	std::string out;
	out = CapturedOutput([&] { EXPECT_FALSE(pixmap.ResizeTo(4, 4, (y_color_space)7)); });
	EXPECT_EQ(out,
		"\x1b[32mWarning: [RENDER]: ResizeTo --- color space(7) not supported!\x1b[0m\n");
	out = CapturedOutput([&] { EXPECT_FALSE(pixmap.ResizeTo(4, 4, (y_color_space)-1)); });
	EXPECT_EQ(out,
		"\x1b[32mWarning: [RENDER]: ResizeTo --- color space(-1) not supported!\x1b[0m\n");
	// Every refusal kept the pixmap as it was.
	EXPECT_EQ(pixmap.Bounds(), YRect(0, 0, 1, 1));
	EXPECT_EQ(pixmap.ColorSpace(), Y_RGB32);
	EXPECT_EQ(pixmap.GetPixel(1, 1), Rgb(9, 8, 7, 255));

	// A size of nothing succeeds before the colour space is looked at.
	EXPECT_TRUE(pixmap.ResizeTo(0, 5, (y_color_space)7));
}

TEST(Pixmap, ResizingStartsAFreshBlackPicture)
{
	// The old buffer holds 16 bytes and the new one needs 9, so leftovers of the coloured fill
	// would be seen if the memory were kept without clearing.
	YPixmap pixmap(2, 2, Y_RGB32);
	pixmap.FillRect(0, 0, 2, 2);
	pixmap.SetHighColor(200, 100, 50);
	pixmap.FillRect(0, 0, 2, 2);
	ASSERT_TRUE(pixmap.ResizeTo(3, 1, Y_RGB24_BIG));
	EXPECT_EQ(pixmap.ColorSpace(), Y_RGB24_BIG);
	EXPECT_EQ(BytesOf(pixmap), std::vector<uint8>(9, 0));
}

// Memory of its own and a larger limit, as a subclass may supply.
class OwnMemoryPixmap : public YPixmap {
public:
	OwnMemoryPixmap() : fAllocs(0), fFrees(0), fRefuse(false) {}
	// The buffer has to go here: once the base destructor runs, a virtual call no longer reaches
	// this class's FreeData.
	~OwnMemoryPixmap() override { MakeEmpty(); }

	void *AllocData(unsigned long size) override
	{
		// Refused attempts are counted too.
		fAllocs++;
		return fRefuse ? NULL : malloc(size);
	}
	void FreeData(void *data) override
	{
		fFrees++;
		free(data);
	}

	int fAllocs;
	int fFrees;
	bool fRefuse;
};

TEST(Pixmap, ASubclassMaySupplyItsOwnMemory)
{
	OwnMemoryPixmap pixmap;
	ASSERT_TRUE(pixmap.ResizeTo(5000, 1000, Y_RGB32));
	// 5000 * 1000 * 4 bytes, above the limit that a plain YPixmap keeps to.
	EXPECT_EQ(pixmap.BitsLength(), 20000000u);
	pixmap.FillRect(0, 0, 5000, 1000);
	EXPECT_EQ(pixmap.GetPixel(4999, 999), Rgb(0, 0, 0, 255));
	ASSERT_TRUE(pixmap.ResizeTo(10, 10, Y_RGB32));
	// Each successful resize takes a new buffer, and the second one released the first.
	EXPECT_EQ(pixmap.fAllocs, 2);
	EXPECT_EQ(pixmap.fFrees, 1);

	pixmap.fRefuse = true;
	// A failed allocation must leave the old picture in place, so the old buffer may be freed only
	// once the new one exists.
	EXPECT_FALSE(pixmap.ResizeTo(20, 20, Y_RGB32));
	EXPECT_EQ(pixmap.Bounds(), YRect(0, 0, 9, 9));
	EXPECT_EQ(pixmap.fFrees, 1);
	pixmap.MakeEmpty();
	EXPECT_EQ(pixmap.fFrees, 2);
	// Emptying twice must not free the same buffer again.
	pixmap.MakeEmpty();
	EXPECT_EQ(pixmap.fFrees, 2);
}

TEST(Pixmap, ReadingAndWritingOutsideDoNothing)
{
	YPixmap pixmap(3, 2, Y_RGB32);
	const std::vector<uint8> before = BytesOf(pixmap);
	// The nearest columns outside on both sides, and the extremes, where an offset computed before
	// the range check could overflow.
	for (int32 x : {-1, 3, INT32_MIN, INT32_MAX}) {
		pixmap.PutPixel(x, 0, Rgb(1, 1, 1));
		// The same values serve as rows; 3 becomes 2, the first row below a pixmap two high.
		pixmap.PutPixel(0, x < 0 ? x : x - 1, Rgb(1, 1, 1));
		y_rgb_color c = Rgb(5, 6, 7, 8);
		pixmap.GetPixel(x, 0, c);
		EXPECT_EQ(c, Rgb(5, 6, 7, 8));
		// The returning form gives alpha 0 outside, unlike a black pixel, which reads 255 here.
		EXPECT_EQ(pixmap.GetPixel(x, 1), Rgb(0, 0, 0, 0));
	}
	EXPECT_EQ(BytesOf(pixmap), before);
	pixmap.SetPixel(2, 1, Rgb(1, 2, 3));
	EXPECT_EQ(pixmap.GetPixel(2, 1), Rgb(1, 2, 3, 255));
}

TEST(Pixmap, PutRectIsCutToThePixmap)
{
	struct Row {
		const char *what;
		int32 x, y;
		uint32 w, h;
		// Pixels that should change. From (2, 1) a 100 by 100 block keeps columns 2 to 3 and rows
		// 1 to 2, so 4. A negative origin draws nothing at all, even where the block would overlap
		// the pixmap.
		int written;
	} rows[] = {
		{"a block past the corner", 2, 1, 100, 100, 4},
		{"the widest block", 0, 0, UINT32_MAX, UINT32_MAX, 12},
		{"a negative x", -1, 0, 3, 3, 0},
		{"a negative y", 0, -1, 3, 3, 0},
		{"x beyond the pixmap", 4, 0, 3, 3, 0},
		{"y beyond the pixmap", 0, 3, 3, 3, 0},
		{"no width", 0, 0, 0, 3, 0},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.what);
		for (y_color_space cs : {Y_RGB32, Y_RGB24, Y_CMAP8}) {
			YPixmap pixmap(4, 3, cs);
			pixmap.PutRect(row.x, row.y, row.w, row.h, Rgb(255, 255, 255));
			int written = 0;
			// White sets every byte of a direct-colour pixel and a new buffer is zero, so non-zero
			// bytes count the pixels written. Y_CMAP8 writes index 0, which can't be told from
			// untouched.
			for (uint8 b : BytesOf(pixmap))
				written += b != 0;
			const int per = cs == Y_CMAP8 ? 0 : (cs == Y_RGB24 ? 3 : 4);
			EXPECT_EQ(written, row.written * per);
		}
	}
}

TEST(Pixmap, IndexedPixelsAreWrittenAsIndexZero)
{
	YPixmap pixmap(4, 1, Y_CMAP8);
	// Stored straight into the buffer, because the drawing calls only produce index 0. Pixel 1 is
	// never drawn on and must keep 63.
	memset(pixmap.Bits(), 63, 4);
	EXPECT_EQ(pixmap.GetPixel(0, 0), Rgb(255, 255, 255, 255));
	pixmap.PutPixel(0, 0, Rgb(255, 255, 255));
	pixmap.SetHighColor(255, 0, 0);
	pixmap.FillRect(2, 0, 2, 1);
	EXPECT_EQ(BytesOf(pixmap), std::vector<uint8>({0, 63, 0, 0}));
	for (int32 x = 0; x < 4; x++) {
		if (x != 1) {
			EXPECT_EQ(pixmap.GetPixel(x, 0), Rgb(0, 0, 0, 255));
		}
	}
}

TEST(Pixmap, SetBitsCopiesRawBytesCutToTheBuffer)
{
	const uint8 data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
	struct Row {
		const char *what;
		const void *data;
		// Both count bytes, not pixels. The buffer has 12, so 8 bytes at offset 8 are cut to 4.
		int32 length, offset;
		std::vector<uint8> bytes;
	} rows[] = {
		{"at the start", data, 4, 0, {1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0}},
		{"at an offset", data, 4, 6, {0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 0, 0}},
		{"cut to the end", data, 8, 8, {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4}},
		{"an offset at the end", data, 8, 12, std::vector<uint8>(12, 0)},
		{"an offset past the end", data, 8, 100, std::vector<uint8>(12, 0)},
		{"no data", NULL, 8, 0, std::vector<uint8>(12, 0)},
		{"no length", data, 0, 0, std::vector<uint8>(12, 0)},
		{"a negative length", data, -4, 0, std::vector<uint8>(12, 0)},
		{"a negative offset", data, 4, -1, std::vector<uint8>(12, 0)},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.what);
		YPixmap pixmap(3, 1, Y_RGBA32);
		pixmap.SetBits(row.data, row.length, row.offset, Y_RGBA32);
		EXPECT_EQ(BytesOf(pixmap), row.bytes);
	}

	YPixmap pixmap(3, 1, Y_RGBA32);
	// Both spaces take 4 bytes a pixel, yet the names must match or nothing is copied.
	const std::string out = CapturedOutput([&] { pixmap.SetBits(data, 4, 0, Y_RGB32); });
	EXPECT_EQ(out,
		"\x1b[32mWarning: [RENDER]: SetBits --- color space must same as the pixmap.\x1b[0m\n");
	EXPECT_EQ(BytesOf(pixmap), std::vector<uint8>(12, 0));
	YPixmap empty;
	empty.SetBits(data, 4, 0, Y_RGB32);
}

TEST(Pixmap, SolidFillsCoverEveryRowOfTheBlock)
{
	// Widths on both sides of the string-store threshold, whole rows and parts of rows.
	for (uint32 w : {1u, 3u, 63u, 64u, 65u, 200u}) {
		for (y_color_space cs : {Y_RGB32, Y_RGBA32, Y_RGB24, Y_RGB24_BIG, Y_CMAP8}) {
			SCOPED_TRACE(testing::Message() << "width " << w << " space " << cs);
			// Two columns wider than the block, so that column 0 and column w + 1 catch a fill
			// that runs over.
			YPixmap pixmap(w + 2, 3, cs);
			pixmap.SetHighColor(10, 20, 30, 40);
			pixmap.FillRect(1, 1, w, 1);
			pixmap.FillRect(0, 2, w + 2, 1);
			const y_rgb_color drawn = pixmap.GetPixel(1, 1);
			// A new buffer is all zero; only Y_RGBA32 reads its alpha from there, the rest report
			// 255.
			const y_rgb_color untouched = Rgb(0, 0, 0, cs == Y_RGBA32 ? 0 : 255);
			EXPECT_EQ(drawn, cs == Y_CMAP8 ? Rgb(0, 0, 0, 255)
				: Rgb(10, 20, 30, cs == Y_RGBA32 ? 40 : 255));
			for (int32 x = 0; x < (int32)w + 2; x++) {
				ASSERT_EQ(pixmap.GetPixel(x, 2), drawn);
				ASSERT_EQ(pixmap.GetPixel(x, 0), untouched);
				if (x >= 1 && x <= (int32)w) {
					ASSERT_EQ(pixmap.GetPixel(x, 1), drawn);
				}
			}
			EXPECT_EQ(pixmap.GetPixel(0, 1), untouched);
			EXPECT_EQ(pixmap.GetPixel(w + 1, 1), untouched);
		}
	}
}

}
