// The recording engine itself: found by the engine search, logging, failing on request and
// drawing into its memory images.

#include <gtest/gtest.h>

#include <yolxx/graphics/Font.h>
#include <yolxx/graphics/GraphicsEngine.h>

#include "interface/InterfaceTestUtil.h"

using namespace interface_test;
using recording::TheLog;

namespace {

TEST(RecordingEngine, TheApplicationFindsItAmongTheUsersAddOns)
{
	RecordingApp app;
	ASSERT_NE(recording::TheEngine(), nullptr);
	std::vector<std::string> texts = TheLog().TextsOf({"engine"});
	// Other engine calls may follow start-up, so only the first two are pinned; the size check
	// keeps the indexing below in range.
	ASSERT_GE(texts.size(), 2u);
	EXPECT_EQ(texts[0], "engine.new()");
	EXPECT_EQ(texts[1], "engine.Initalize()");
}

TEST(RecordingEngine, ItsFixedMetricFontsAreTheDefaultFonts)
{
	RecordingApp app;
	ASSERT_NE(yol_plain_font, nullptr);
	ASSERT_NE(dynamic_cast<recording::FixedFontEngine *>(yol_plain_font->Engine()), nullptr);
	EXPECT_EQ(yol_plain_font->Size(), 12.0f);
	EXPECT_EQ(yol_plain_font->StringWidth("abcd"), 24.0f);
	// The string is five bytes but three UTF-8 characters, and 3 * 6 = 18: width goes by
	// character, not by byte.
	EXPECT_EQ(yol_plain_font->StringWidth("\xc3\xa9t\xc3\xa9"), 18.0f);
	y_font_height height;
	yol_plain_font->GetHeight(&height);
	EXPECT_EQ(height.ascent, 9.0f);
	EXPECT_EQ(height.descent, 3.0f);
	EXPECT_EQ(height.leading, 0.0f);
	EXPECT_NE(yol_bold_font->Engine(), yol_plain_font->Engine());
	// A new view carries a copy of the plain font.
	YView view(YRect(0, 0, 9, 9), "v", 0, 0);
	EXPECT_TRUE(YViewInspector::Font(&view) == *yol_plain_font);
}

TEST(RecordingEngine, FailuresAreCountedPerKindAndPerObject)
{
	RecordingApp app;
	recording::RecordingEngine *engine = recording::TheEngine();
	// The count of 1 makes one call fail, so the first CreatePixmap returns null and the second
	// succeeds.
	TheLog().Fail("engine.CreatePixmap", Y_NO_MEMORY, 1);
	EXPECT_EQ(engine->CreatePixmap(3, 3), nullptr);
	YGraphicsDrawable *pixmap = engine->CreatePixmap(3, 3);
	ASSERT_NE(pixmap, nullptr);
	YGraphicsContext *context = engine->CreateContext();
	// With no count the failure stays armed: both fills below return Y_BAD_VALUE, and Y_OK comes
	// back only after ClearFailures().
	TheLog().Fail("pixmap.FillRect", Y_BAD_VALUE);
	EXPECT_EQ(pixmap->FillRect(context, 0, 0, 1, 1), Y_BAD_VALUE);
	EXPECT_EQ(pixmap->FillRect(context, 0, 0, 1, 1), Y_BAD_VALUE);
	TheLog().ClearFailures();
	EXPECT_EQ(pixmap->FillRect(context, 0, 0, 1, 1), Y_OK);
	delete context;
	delete pixmap;
}

TEST(RecordingEngine, DrawingIsClippedToTheContextAndLoggedWithItsState)
{
	RecordingApp app;
	recording::RecordingEngine *engine = recording::TheEngine();
	// The arguments are the last column and row, not a size: 5, 3 gives the 6 by 4 image that the
	// row strings below show.
	YGraphicsDrawable *pixmap = engine->CreatePixmap(5, 3);
	YGraphicsContext *context = engine->CreateContext();
	// A ring of pixels: regions are continuous, so the pieces are given pixel by pixel.
	YRegion clip;
	for (YRect piece : {YRect(1, 0, 3, 0), YRect(1, 2, 3, 2), YRect(1, 1, 1, 1), YRect(3, 1, 3, 1)})
		clip.Include(piece);
	context->SetClipping(clip);
	context->SetHighColor(0, 0, 0);
	// Taken after the setup calls, so calls[mark] is the fill itself and a size of mark + 1 proves
	// that it logged exactly one call.
	size_t mark = TheLog().Mark();
	EXPECT_EQ(pixmap->FillRect(context, 0, 0, 5, 3), Y_OK);
	std::vector<recording::Call> calls = TheLog().Calls();
	ASSERT_EQ(calls.size(), mark + 1);
	// The log holds the rectangle as requested; clipping shows only in the recorded state and in
	// the pixels.
	EXPECT_EQ(calls[mark].Text(), "pixmap1.FillRect(context1, 0, 0, 5, 3)");
	EXPECT_EQ(calls[mark].state, "mode 0 clip [(1,0,3,0) (1,2,3,2) (1,1,1,1) (3,1,3,1)] high "
		"(0,0,0,255) low (255,255,255,255) pattern solid-high pen 0");
	recording::Canvas *canvas = dynamic_cast<recording::Canvas *>(pixmap);
	std::vector<std::string> rows = canvas->Rows({{'#', {0, 0, 0, 255}},
		{'.', {255, 255, 255, 255}}});
	EXPECT_EQ(rows, (std::vector<std::string>{".###..", ".#.#..", ".###..", "......"}));

	// A copy to another drawable carries the pixels.
	YGraphicsDrawable *other = engine->CreatePixmap(5, 3);
	// The extents are inclusive too: 2, 2 copies the 3 by 3 block from (1, 0) to (0, 1), so the
	// ring's white centre moves from (2, 1) to (1, 2).
	EXPECT_EQ(pixmap->CopyTo(other, 1, 0, 2, 2, 0, 1, 2, 2, 255, NULL), Y_OK);
	rows = dynamic_cast<recording::Canvas *>(other)->Rows({{'#', {0, 0, 0, 255}},
		{'.', {255, 255, 255, 255}}});
	EXPECT_EQ(rows, (std::vector<std::string>{"......", "###...", "#.#...", "###..."}));
	// The test owns what the engine created and deletes it while app still exists.
	delete other;
	delete context;
	delete pixmap;
}

}	// namespace
