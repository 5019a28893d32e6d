// Bitmaps, regions, screen composition and PNG files of the kit.

#include <stdio.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <png.h>

#include <gtest/gtest.h>

#include "platform/kit/Bitmap.h"
#include "platform/kit/KitDrawTestUtil.h"
#include "platform/kit/KitTest.h"
#include "platform/kit/Region.h"
#include "platform/kit/Screenshot.h"

namespace {

using namespace yolkit;
using kit_test::KitCanvas;

// Checks bitmaps, their locks, regions, window composition and PNG output by comparing 32-bit
// pixels with values worked out by hand. A pixel word holds alpha in its top byte, then red, green
// and blue. What SetBits writes is read back through Bits(), while ComposeScreen and WritePng work
// on the memory of a KitCanvas. Two tests lower the byte limit for new bitmaps and must put it
// back, or bitmaps made later would be held to it.
TEST(KitBitmap, NewBitmapsAreWhiteAndSizedByInclusiveBounds)
{
	BBitmap bitmap(BRect(0, 0, 9, 4), B_RGB32, true);
	ASSERT_TRUE(bitmap.IsValid());
	EXPECT_EQ(B_OK, bitmap.InitCheck());
	EXPECT_EQ(BRect(0, 0, 9, 4), bitmap.Bounds());
	EXPECT_EQ(10, bitmap.CanvasOf().width);
	EXPECT_EQ(5, bitmap.CanvasOf().height);
	// Ten pixels of four bytes make a row of 40 bytes, and five rows make 200, which are the 50
	// words read below.
	EXPECT_EQ(40, bitmap.BytesPerRow());
	EXPECT_EQ(200, bitmap.BitsLength());
	const uint32_t *bits = (const uint32_t *)bitmap.Bits();
	for (int i = 0; i < 50; i++)
		ASSERT_EQ(0xFFFFFFFFu, bits[i]);
}

TEST(KitBitmap, SetBitsReadsRedGreenBlueTriplets)
{
	BBitmap bitmap(BRect(0, 0, 2, 1), B_RGB32);
	const uint8_t rgb[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
	// From the second pixel on; the last, incomplete triplet is left out.
	bitmap.SetBits(rgb, sizeof(rgb), 4, B_RGB32);
	// The offset counts bytes of the bitmap, so 4 skips one pixel. The 14 source bytes hold four
	// whole triplets, which fill pixels 1 to 4 and leave pixels 0 and 5 white.
	const uint32_t *bits = (const uint32_t *)bitmap.Bits();
	EXPECT_EQ(0xFFFFFFFFu, bits[0]);
	EXPECT_EQ(0xFF010203u, bits[1]);
	EXPECT_EQ(0xFF040506u, bits[2]);
	EXPECT_EQ(0xFF070809u, bits[3]);
	EXPECT_EQ(0xFF0A0B0Cu, bits[4]);
	EXPECT_EQ(0xFFFFFFFFu, bits[5]);
	// Beyond the end nothing is written; other spaces and bad arguments are refused.
	std::vector<uint8_t> many(100, 0);
	bitmap.SetBits(many.data(), (int32_t)many.size(), 0, B_RGB32);
	// The bitmap is all black by now, so a refused call that wrote after all would show up as a
	// pixel such as 0xFF010203.
	bitmap.SetBits(rgb, sizeof(rgb), 0, B_CMAP8);
	bitmap.SetBits(NULL, 3, 0, B_RGB32);
	bitmap.SetBits(rgb, 3, -4, B_RGB32);
	for (int i = 0; i < 6; i++)
		EXPECT_EQ(0xFF000000u, bits[i]);
}

TEST(KitBitmap, TheTestHookLimitsBitmapsUntilReset)
{
	test::SetBitmapByteLimit(1000);
	BBitmap big(BRect(0, 0, 15, 15), B_RGB32, true);	// 1024 bytes
	BBitmap fits(BRect(0, 0, 14, 15), B_RGB32, true);	// 960 bytes
	// The limit counts when a bitmap is made: big stays invalid after the reset, while a new
	// bitmap of the same size is valid.
	test::Reset();
	BBitmap after(BRect(0, 0, 15, 15), B_RGB32, true);
	EXPECT_FALSE(big.IsValid());
	EXPECT_TRUE(fits.IsValid());
	EXPECT_TRUE(after.IsValid());
}

TEST(KitBitmap, AboveTheByteLimitEveryCallIsANoOp)
{
	const size_t old = BBitmap::SetByteLimit(1000);
	BBitmap big(BRect(0, 0, 15, 15), B_RGB32, true);	// 1024 bytes
	BBitmap fits(BRect(0, 0, 14, 15), B_RGB32, true);	// 960 bytes
	// SetByteLimit returned the former limit, which goes back before the checks, so the unnamed
	// bitmaps further down are judged without the low limit.
	BBitmap::SetByteLimit(old);
	EXPECT_FALSE(big.IsValid());
	EXPECT_NE(B_OK, big.InitCheck());
	EXPECT_FALSE(big.Lock());
	big.Unlock();
	EXPECT_FALSE(big.Bounds().IsValid());
	EXPECT_EQ(NULL, big.Bits());
	const uint8_t rgb[3] = {1, 2, 3};
	big.SetBits(rgb, 3, 0, B_RGB32);
	EXPECT_TRUE(fits.IsValid());
	// Impossible bounds and unknown spaces are invalid too.
	EXPECT_FALSE(BBitmap(BRect(0, 0, -1, 5), B_RGB32).IsValid());
	// Edges are inclusive, so a right edge of -1 means a width of 0, and 20000 means 20001 pixels.
	EXPECT_FALSE(BBitmap(BRect(0, 0, 20000, 5), B_RGB32).IsValid());
	EXPECT_FALSE(BBitmap(BRect(0, 0, 5, 5), B_CMAP8).IsValid());
}

TEST(KitBitmap, LockIsRecursiveAndOwned)
{
	BBitmap bitmap(BRect(0, 0, 3, 3), B_RGB32);
	EXPECT_FALSE(bitmap.IsLocked());
	ASSERT_TRUE(bitmap.Lock());
	ASSERT_TRUE(bitmap.Lock());
	EXPECT_TRUE(bitmap.IsLocked());
	// Starts as true, so that a false can only have come from the other thread. IsLocked answers
	// for the calling thread, not for the bitmap as a whole.
	std::atomic<bool> otherSaw{true};
	std::thread([&] { otherSaw = bitmap.IsLocked(); }).join();
	EXPECT_FALSE(otherSaw.load());
	// Two Lock calls need two Unlock calls; after the first the owner still holds the bitmap.
	bitmap.Unlock();
	EXPECT_TRUE(bitmap.IsLocked());
	bitmap.Unlock();
	EXPECT_FALSE(bitmap.IsLocked());
	// Another thread takes it once it is free.
	std::atomic<int> rounds{0};
	// Both threads compete for the lock here, and a count of 100 shows that the other thread got
	// it in every round.
	std::thread other([&] {
		for (int i = 0; i < 100; i++) {
			if (bitmap.Lock()) {
				rounds++;
				bitmap.Unlock();
			}
		}
	});
	for (int i = 0; i < 100; i++) {
		bitmap.Lock();
		bitmap.Unlock();
	}
	other.join();
	EXPECT_EQ(100, rounds.load());
}

TEST(KitRegion, IncludeSetFrameAndOffset)
{
	BRegion region;
	EXPECT_FALSE(region.Frame().IsValid());
	region.Include(BRect(0, 0, 4, 4));
	// Overlaps the first rectangle in column 4, yet both are kept as they are; only the frame
	// joins them.
	region.Include(BRect(4, 2, 9, 3));
	region.Include(BRect(5, 5, 4, 4));	// invalid: ignored
	EXPECT_EQ(2, region.CountRects());
	EXPECT_EQ(BRect(0, 0, 9, 4), region.Frame());
	region.OffsetBy(10, -1);
	EXPECT_EQ(BRect(10, -1, 19, 3), region.Frame());
	// The second rectangle, (4, 2, 9, 3), moved by (10, -1).
	EXPECT_EQ(BRect(14, 1, 19, 2), region.RectAt(1));
	EXPECT_FALSE(region.RectAt(2).IsValid());
	EXPECT_TRUE(region.Contains(BPoint(19, 2)));
	// The point lies inside the frame but in neither rectangle: the first ends at column 14 and
	// the second at row 2. Contains must therefore look at the rectangles and not at the frame.
	EXPECT_FALSE(region.Contains(BPoint(19, 3)));
	BRegion other(BRect(-5, -5, -1, -1));
	region.Include(&other);
	EXPECT_EQ(BRect(-5, -5, 19, 3), region.Frame());
	region.Set(BRect(1, 1, 2, 2));
	EXPECT_EQ(1, region.CountRects());
	EXPECT_EQ(BRect(1, 1, 2, 2), region.Frame());
	region.MakeEmpty();
	EXPECT_EQ(0, region.CountRects());
}

TEST(KitScreen, ComposeTakesTheFrontmostWindowOverTheDesktop)
{
	KitCanvas screen(8, 4, 0);
	KitCanvas back(4, 3, 0xFF000001u), front(3, 2, 0xFF000002u);
	// Layers run from back to front, each with its left and top position. The front window covers
	// columns 3 to 5 of rows 1 and 2, hiding part of the back one; the third layer lies off the
	// screen and leaves no trace.
	const ScreenLayer layers[] = {{&back.canvas, 1, 0}, {&front.canvas, 3, 1},
		{&front.canvas, 100, 100}};
	ComposeScreen(screen.canvas, 0xFF00000Fu, layers, 3);
	std::string rows;
	for (int y = 0; y < 4; y++) {
		// The lowest hex digit tells the source: 1 and 2 are the windows, F the desktop. A 0 would
		// be a pixel that was never composed, since the screen starts out as 0.
		for (int x = 0; x < 8; x++)
			rows += "0123456789ABCDEF"[screen.At(x, y) & 0xF];
		rows += "\n";
	}
	EXPECT_EQ("F1111FFF\n"
		"F11222FF\n"
		"F11222FF\n"
		"FFFFFFFF\n", rows);
}

// Reads a PNG back with libpng: width, height and RGB bytes.
bool
ReadPng(const std::string &path, int &w, int &h, std::vector<uint8_t> &rgb)
{
	png_image image = {};
	image.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_file(&image, path.c_str()))
		return false;
	// The format has to be set after the header is read and before the size is computed, because
	// PNG_IMAGE_SIZE depends on it: three bytes per pixel here.
	image.format = PNG_FORMAT_RGB;
	rgb.resize(PNG_IMAGE_SIZE(image));
	// A row stride of 0 asks for tightly packed rows, which is what the byte list in the test
	// expects.
	if (!png_image_finish_read(&image, NULL, rgb.data(), 0, NULL))
		return false;
	w = (int)image.width;
	h = (int)image.height;
	return true;
}

TEST(KitScreen, PngFilesHoldTheCanvasPixels)
{
	KitCanvas canvas(3, 2);
	canvas.At(0, 0) = 0xFF102030u;
	canvas.At(2, 1) = 0x00A0B0C0u;	// alpha is dropped
	const std::string path = render_test::FailureBase("png") + ".png";
	ASSERT_EQ(B_OK, WritePng(path.c_str(), canvas.canvas));
	int w = 0, h = 0;
	std::vector<uint8_t> rgb;
	ASSERT_TRUE(ReadPng(path, w, h, rgb));
	EXPECT_EQ(3, w);
	EXPECT_EQ(2, h);
	const std::vector<uint8_t> expected = {0x10, 0x20, 0x30, 255, 255, 255, 255, 255, 255, 255,
		255, 255, 255, 255, 255, 0xA0, 0xB0, 0xC0};
	EXPECT_EQ(expected, rgb);
	remove(path.c_str());
	// A path that can't be opened and a missing path give different errors.
	EXPECT_EQ(B_ERROR, WritePng("/nonexistent-dir/x.png", canvas.canvas));
	EXPECT_EQ(B_BAD_VALUE, WritePng(NULL, canvas.canvas));
}

}  // namespace
