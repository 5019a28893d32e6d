// Bitmaps: their sizes, refusals with and without warnings, copies, and pixels drawn from
// software pixmaps into engine pixmaps.

#include <gtest/gtest.h>

#include <yolxx/graphics/GraphicsDrawable.h>
#include <yolxx/interface/Bitmap.h>
#include <yolxx/render/Pixmap.h>

#include "app/MessagingTestUtil.h"
#include "interface/InterfaceTestUtil.h"

using namespace interface_test;
using messaging_test::OutputCapture;
using recording::TheLog;
using Entries = std::vector<std::string>;

class YBitmapInspector {
public:
	static recording::RecordingPixmap *Pixmap(const YBitmap *bitmap)
	{
		return dynamic_cast<recording::RecordingPixmap *>(bitmap->fPixmap);
	}
};

namespace {

const char *kViewsWarning =
	"\033[32mWarning: [INTERFACE]: YBitmap --- AcceptsViews not supported yet.\033[0m\n";

TEST(Bitmap, ARectGivesCeiledPixelCountsAndAPixmapOfItsExtents)
{
	struct Case {
		YRect bounds;
		YRect expected;
		const char *call;
	};
	const Case cases[] = {
		{YRect(0, 0, 9, 9), YRect(0, 0, 9, 9), "engine.CreatePixmap(9, 9)"},
		{YRect(0, 0, 9.5, 9.5), YRect(0, 0, 10, 10), "engine.CreatePixmap(10, 10)"},
		{YRect(5, 5, 5, 7), YRect(0, 0, 0, 2), "engine.CreatePixmap(0, 2)"},
	};
	RecordingApp app;
	for (const Case &c : cases) {
		size_t mark = TheLog().Mark();
		YBitmap bitmap(c.bounds);
		EXPECT_TRUE(bitmap.IsValid());
		EXPECT_EQ(bitmap.InitCheck(), Y_OK);
		EXPECT_EQ(bitmap.Bounds(), c.expected);
		EXPECT_EQ(TheLog().TextsOf({"engine"}, mark), Entries{c.call});
	}
}

TEST(Bitmap, RefusalsLeaveItInvalidWithOrWithoutAWarning)
{
	{
		// Without an application there is no engine.
		OutputCapture output;
		YBitmap bitmap(YRect(0, 0, 9, 9));
		EXPECT_FALSE(bitmap.IsValid());
		EXPECT_EQ(output.Text(), "\033[32mWarning: [INTERFACE]: YBitmap --- You should create "
			"YBitmap within graphics engine.\033[0m\n");
	}
	RecordingApp app;
	YPixmap pixels(4, 3, Y_RGB32);
	YBitmap valid(YRect(0, 0, 3, 3));
	{
		OutputCapture output;
		YBitmap fromRect(YRect(0, 0, 3, 3), true);
		YBitmap fromBitmap(&valid, true);
		YBitmap fromPixmap(&pixels, true);
		EXPECT_FALSE(fromRect.IsValid());
		EXPECT_FALSE(fromBitmap.IsValid());
		EXPECT_FALSE(fromPixmap.IsValid());
		EXPECT_EQ(output.Text(), std::string(kViewsWarning) + kViewsWarning + kViewsWarning);
	}
	{
		OutputCapture output;
		size_t mark = TheLog().Mark();
		YPixmap empty;
		YBitmap invalidRect(YRect(0, 0, -1, -1));
		YBitmap invalidCopy(&invalidRect);
		YBitmap nullCopy((const YBitmap *)NULL);
		YBitmap emptyPixmap(&empty);
		YBitmap nullPixmap((const YPixmap *)NULL);
		for (const YBitmap *bitmap : {&invalidRect, &invalidCopy, &nullCopy, &emptyPixmap,
				&nullPixmap}) {
			EXPECT_FALSE(bitmap->IsValid());
			EXPECT_EQ(bitmap->InitCheck(), Y_ERROR);
			EXPECT_EQ(bitmap->Bounds(), YRect(0, 0, -1, -1));
		}
		EXPECT_EQ(output.Text(), "");
		EXPECT_EQ(TheLog().Texts(mark), Entries{});
	}
	// An engine that cannot make the pixmap: invalid, silently.
	TheLog().Fail("engine.CreatePixmap", Y_ERROR, 1);
	OutputCapture output;
	YBitmap failed(YRect(0, 0, 3, 3));
	EXPECT_FALSE(failed.IsValid());
	EXPECT_EQ(output.Text(), "");
}

TEST(Bitmap, APixmapsPixelsReachTheEnginePixmap)
{
	RecordingApp app;
	YPixmap pixels(4, 3, Y_RGB32);
	const y_rgb_color red = {255, 0, 0, 255};
	const y_rgb_color blue = {0, 0, 255, 255};
	pixels.PutRect(0, 0, 4, 3, red);
	pixels.PutPixel(3, 2, blue);
	size_t mark = TheLog().Mark();
	YBitmap bitmap(&pixels);
	ASSERT_TRUE(bitmap.IsValid());
	EXPECT_EQ(bitmap.Bounds(), YRect(0, 0, 3, 2));
	recording::RecordingPixmap *image = YBitmapInspector::Pixmap(&bitmap);
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(image->Pixel(0, 0), red);
	EXPECT_EQ(image->Pixel(2, 1), red);
	EXPECT_EQ(image->Pixel(3, 2), blue);
	std::vector<recording::Call> calls = TheLog().Calls();
	bool drew = false;
	for (size_t i = mark; i < calls.size(); i++) {
		if (calls[i].method != "DrawPixmap")
			continue;
		drew = true;
		// The context made for the copy, then the source and both rectangles as extents.
		EXPECT_EQ(calls[i].args.substr(calls[i].args.find(", ") + 2),
			"pixmap, 0, 0, 3, 2, 0, 0, 3, 2");
		EXPECT_NE(calls[i].state.find("mode 0 clip [(0,0,3,2)] high (0,0,0,255)"),
			std::string::npos) << calls[i].state;
	}
	EXPECT_TRUE(drew);

	// A copy holds the same pixels.
	YBitmap copy(&bitmap);
	ASSERT_TRUE(copy.IsValid());
	EXPECT_EQ(copy.Bounds(), YRect(0, 0, 3, 2));
	EXPECT_EQ(YBitmapInspector::Pixmap(&copy)->Pixel(3, 2), blue);
	EXPECT_EQ(YBitmapInspector::Pixmap(&copy)->Pixel(1, 1), red);

	// Without a context for the copy the bitmap keeps the engine's first content.
	TheLog().Fail("engine.CreateContext", Y_ERROR, 1);
	YBitmap blank(&pixels);
	EXPECT_TRUE(blank.IsValid());
	EXPECT_NE(YBitmapInspector::Pixmap(&blank)->Pixel(3, 2), blue);
}

}	// namespace
