// The engine's pixmaps: what they refuse (with their warnings), how they are made, resized and
// given a background, and the bitmaps they keep in the registry of live bitmaps.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <yolxx/graphics/GraphicsContext.h>
#include <yolxx/render/Pixmap.h>
#include <yolxx/render/RenderDefs.h>
#include <yolxx/support/List.h>

#include "engines/beos/BitmapRegistry.h"
#include "engines/beos/DrawableTestUtil.h"
#include "platform/kit/KitTest.h"
#include "support/Alloc.h"

namespace {

using drawable_test::GridOf;
using drawable_test::PixelAt;
using drawable_test::ResetContext;
using drawable_test::RunningEngine;
using render_test::CapturedOutput;

// Runs a list of all the context drawing calls through the same situations: a prepared context, a
// refused mode, no clipping and an engine that quits. Further tests go through bad arguments,
// failing allocations, sizes, the background colour and the registry of live bitmaps. A refusal
// has to return an error and also leave the pixels alone, so most tests compare the grid with an
// all-white one afterwards. The calls are kept as functions of a pixmap and a context, which lets
// each test bring its own pair.
typedef YBeGraphicsDrawable Pixmap;
typedef YGraphicsContext Context;

// The points (0, 0), (2, 1) and (3, 3), all inside the 4 x 4 pixmaps used here, so that drawing
// them leaves a mark.
const int32 kPoints[] = {0, 0, 2, 1, 3, 3};
const int32 kRects[] = {0, 0, 2, 2};
// Fits only pixmaps made with extents (3, 3); any other size gives a different string even when it
// is white.
const char *const kWhite4 = "....\n....\n....\n....\n";

struct Operation {
	const char *name;
	// Returns the status of the call unchanged, since some tests want success and others a
	// refusal.
	std::function<y_status_t(Pixmap &, Context &)> call;
};

// Every operation that draws with a context.
std::vector<Operation>
DrawingOperations()
{
	// Each entry has to leave a visible mark on a white 4 x 4 pixmap when drawn in black, or the
	// first test below fails. A new drawing call added here is covered by the tests for modes,
	// clipping and quitting as well.
	return {
		{"StrokePoint", [](Pixmap &p, Context &c) { return p.StrokePoint(&c, 1, 1); }},
		{"StrokePoints", [](Pixmap &p, Context &c) { return p.StrokePoints(&c, kPoints, 3); }},
		{"StrokePoints_Colors",
			[](Pixmap &p, Context &c) {
				// A single item, the address of the first pair, so only the point (0, 0) is drawn.
				YList list;
				list.AddItem((void *)kPoints);
				return p.StrokePoints_Colors(&c, &list, 1, NULL);
			}},
		{"StrokePoints_Alphas",
			[](Pixmap &p, Context &c) { return p.StrokePoints_Alphas(&c, kPoints, NULL, 3); }},
		{"StrokeLine", [](Pixmap &p, Context &c) { return p.StrokeLine(&c, 0, 0, 3, 3); }},
		{"StrokePolygon",
			[](Pixmap &p, Context &c) { return p.StrokePolygon(&c, kPoints, 3, true); }},
		{"FillPolygon", [](Pixmap &p, Context &c) { return p.FillPolygon(&c, kPoints, 3); }},
		{"StrokeRect", [](Pixmap &p, Context &c) { return p.StrokeRect(&c, 0, 0, 3, 3); }},
		{"FillRect", [](Pixmap &p, Context &c) { return p.FillRect(&c, 0, 0, 3, 3); }},
		{"StrokeRects", [](Pixmap &p, Context &c) { return p.StrokeRects(&c, kRects, 1); }},
		{"FillRects", [](Pixmap &p, Context &c) { return p.FillRects(&c, kRects, 1); }},
		{"FillRegion",
			[](Pixmap &p, Context &c) { return p.FillRegion(&c, YRegion(YRect(0, 0, 3, 3))); }},
		{"StrokeRoundRect",
			[](Pixmap &p, Context &c) { return p.StrokeRoundRect(&c, 0, 0, 3, 3, 1, 1); }},
		{"FillRoundRect",
			[](Pixmap &p, Context &c) { return p.FillRoundRect(&c, 0, 0, 3, 3, 1, 1); }},
		{"StrokeArc", [](Pixmap &p, Context &c) { return p.StrokeArc(&c, 0, 0, 3, 3, 0, 360); }},
		{"FillArc", [](Pixmap &p, Context &c) { return p.FillArc(&c, 0, 0, 3, 3, 0, 360); }},
		{"DrawPixmap",
			[](Pixmap &p, Context &c) {
				// The picture's pixels are left as they were made; the test that every operation
				// draws needs them not to be all white.
				YPixmap picture(2, 2, Y_RGB32);
				return p.DrawPixmap(&c, &picture, 0, 0, 1, 1, 0, 0, 1, 1);
			}},
	};
}

class Drawable : public testing::Test {
protected:
	// Runs even when an ASSERT ends a test early, so the next test starts from a reset kit.
	void TearDown() override { yolkit::test::Reset(); }

	RunningEngine fEngine;
};

TEST_F(Drawable, EveryOperationDrawsWithAPreparedContext)
{
	for (const Operation &op : DrawingOperations()) {
		SCOPED_TRACE(op.name);
		// A new pixmap for each operation, as the mark of an earlier one would hide that a later
		// one drew nothing.
		Pixmap pixmap(&fEngine, 3, 3);
		Context context;
		ResetContext(context, 4, 4);
		EXPECT_EQ(Y_OK, op.call(pixmap, context));
		EXPECT_NE(kWhite4, GridOf(pixmap));
	}
}

TEST_F(Drawable, XorModeIsRefusedByEveryOperationWithAWarning)
{
	for (const Operation &op : DrawingOperations()) {
		SCOPED_TRACE(op.name);
		Pixmap pixmap(&fEngine, 3, 3);
		Context context;
		ResetContext(context, 4, 4);
		// Has to follow ResetContext, which sets copy mode.
		context.SetDrawingMode(Y_OP_XOR);
		// Starts as the opposite of what is expected, so the check cannot pass unless the call set
		// it.
		y_status_t result = Y_OK;
		const std::string out = CapturedOutput([&] { result = op.call(pixmap, context); });
		EXPECT_EQ(Y_ERROR, result);
		EXPECT_NE(std::string::npos, out.find("Warning: [GRAPHICS]: __yol_prepare_beview --- "
			"drawing mode 'Y_OP_XOR' not supported.")) << out;
		EXPECT_EQ(kWhite4, GridOf(pixmap));
	}
}

TEST_F(Drawable, OperationsFailWithoutContextClippingOrRunningEngine)
{
	for (const Operation &op : DrawingOperations()) {
		SCOPED_TRACE(op.name);
		Pixmap pixmap(&fEngine, 3, 3);
		// Not passed through ResetContext, so its clipping is empty. Drawing then fails, unlike
		// CopyTo, which succeeds with an empty region and copies nothing.
		Context unclipped;
		EXPECT_EQ(Y_ERROR, op.call(pixmap, unclipped)) << "a context clipping nothing";
		EXPECT_EQ(kWhite4, GridOf(pixmap));
	}
	// Made while the engine still runs, so the refusals after Quit come from the engine's state
	// and not from a pixmap that never had a bitmap.
	Pixmap pixmap(&fEngine, 3, 3);
	EXPECT_EQ(Y_ERROR, pixmap.FillRect(NULL, 0, 0, 3, 3));
	EXPECT_EQ(Y_ERROR, pixmap.StrokePolygon(NULL, kPoints, 3, true));

	// Changes the engine shared by the whole test, so what needs a running engine has to come
	// before it.
	fEngine.Quit();
	for (const Operation &op : DrawingOperations()) {
		SCOPED_TRACE(op.name);
		Context context;
		ResetContext(context, 4, 4);
		EXPECT_EQ(Y_ERROR, op.call(pixmap, context)) << "the engine quits";
	}
	EXPECT_EQ(Y_ERROR, pixmap.SetBackgroundColor(1, 2, 3));
	EXPECT_EQ(Y_ERROR, pixmap.ResizeTo(5, 5));
	Pixmap other(&fEngine, 3, 3);
	EXPECT_EQ(Y_ERROR, pixmap.CopyTo(&other, 0, 0, 3, 3, 0, 0, 3, 3, 255, NULL));
	// Reading the pixels does not ask the engine, so the grid can still be checked after it quits.
	EXPECT_EQ(kWhite4, GridOf(pixmap));
}

TEST_F(Drawable, ArraysAndCountsAreChecked)
{
	Pixmap pixmap(&fEngine, 3, 3);
	Context context;
	ResetContext(context, 4, 4);
	YList list;
	EXPECT_EQ(Y_ERROR, pixmap.StrokePoints(&context, NULL, 1));
	// A count of zero is an error, not an empty drawing that succeeds.
	EXPECT_EQ(Y_ERROR, pixmap.StrokePoints(&context, kPoints, 0));
	EXPECT_EQ(Y_ERROR, pixmap.StrokePoints_Colors(&context, NULL, 1, NULL));
	EXPECT_EQ(Y_ERROR, pixmap.StrokePoints_Colors(&context, &list, 0, NULL));
	EXPECT_EQ(Y_ERROR, pixmap.StrokePoints_Alphas(&context, NULL, NULL, 1));
	EXPECT_EQ(Y_ERROR, pixmap.StrokePoints_Alphas(&context, kPoints, NULL, -1));
	EXPECT_EQ(Y_ERROR, pixmap.StrokeRects(&context, NULL, 1));
	EXPECT_EQ(Y_ERROR, pixmap.FillRects(&context, kRects, 0));
	EXPECT_EQ(Y_ERROR, pixmap.StrokePolygon(&context, NULL, 3, true));
	EXPECT_EQ(Y_ERROR, pixmap.StrokePolygon(&context, kPoints, 0, true));
	// Must be refused without reading that many points, because the array holds just three.
	EXPECT_EQ(Y_ERROR, pixmap.FillPolygon(&context, kPoints, 0x7FFFFFFF));
	EXPECT_EQ(Y_ERROR, pixmap.FillRegion(&context, YRegion()));
	// A region wholly outside the clipping leaves nothing to fill.
	EXPECT_EQ(Y_ERROR, pixmap.FillRegion(&context, YRegion(YRect(10, 10, 12, 12))));
	EXPECT_EQ(Y_ERROR, pixmap.DrawPixmap(&context, NULL, 0, 0, 1, 1, 0, 0, 1, 1));
	// Has no size and no pixels, so there is nothing to draw even though the pointer is good.
	YPixmap empty;
	EXPECT_EQ(Y_ERROR, pixmap.DrawPixmap(&context, &empty, 0, 0, 1, 1, 0, 0, 1, 1));
	EXPECT_EQ(kWhite4, GridOf(pixmap));
}

// The point array is sized in 64 bits and allocated without throwing: a failure is -1.
TEST_F(Drawable, APolygonWhosePointsCannotBeHadFailsCleanly)
{
	Pixmap pixmap(&fEngine, 3, 3);
	Context context;
	ResetContext(context, 4, 4);
	{
		// The forced failure lasts as long as this object, and the braces end it before the next
		// step.
		YolAllocFailure fail(1);
		EXPECT_EQ(Y_ERROR, pixmap.FillPolygon(&context, kPoints, 3));
	}
	{
		YolAllocFailure fail(1);
		EXPECT_EQ(Y_ERROR, pixmap.StrokePolygon(&context, kPoints, 3, false));
	}
	EXPECT_EQ(kWhite4, GridOf(pixmap));
	// The same call as the first failed one now succeeds, so the failures left the pixmap usable.
	EXPECT_EQ(Y_OK, pixmap.FillPolygon(&context, kPoints, 3));
	EXPECT_NE(kWhite4, GridOf(pixmap));
}

TEST_F(Drawable, APixmapCMAP8IsRefusedWithAWarning)
{
	Pixmap pixmap(&fEngine, 3, 3);
	Context context;
	ResetContext(context, 4, 4);
	YPixmap picture(2, 2, Y_CMAP8);
	y_status_t result = Y_OK;
	const std::string out = CapturedOutput(
		[&] { result = pixmap.DrawPixmap(&context, &picture, 0, 0, 1, 1, 0, 0, 1, 1); });
	EXPECT_EQ(Y_ERROR, result);
	EXPECT_NE(std::string::npos,
		out.find("[GRAPHICS]: DrawPixmap --- Unsupported color space (0x0).")) << out;
	EXPECT_EQ(kWhite4, GridOf(pixmap));
}

TEST_F(Drawable, ANewPixmapIsWhiteAndCoversItsExtentsPlusOne)
{
	Pixmap pixmap(&fEngine, 9, 4);
	ASSERT_EQ(Y_OK, pixmap.InitCheck());
	const yolkit::Canvas &canvas = pixmap.Bitmap()->CanvasOf();
	EXPECT_EQ(10, canvas.width);
	// Extent 4 is five rows, and (9, 4) below is the last pixel, so the white reaches the far
	// corner.
	EXPECT_EQ(5, canvas.height);
	EXPECT_EQ(0xFFFFFFFFu, PixelAt(pixmap, 0, 0));
	EXPECT_EQ(0xFFFFFFFFu, PixelAt(pixmap, 9, 4));
	EXPECT_EQ(y_rgb_color({255, 255, 255, 255}), pixmap.BackgroundColor());
	EXPECT_EQ(&fEngine, pixmap.Engine());
}

TEST_F(Drawable, NoEngineOrNoExtentGivesAnUnusablePixmap)
{
	Pixmap none(NULL, 3, 3);
	// Adding one to this extent gives 0 in 32 bits; taken at face value it would be a pixmap of no
	// width.
	Pixmap wide(&fEngine, 0xFFFFFFFF, 3);
	Pixmap tall(&fEngine, 3, 0xFFFFFFFF);
	// All three have to look the same from outside, with no engine even where one was passed in.
	// Their bitmap is NULL, so the grid and pixel helpers must not be used on them.
	for (Pixmap *p : {&none, &wide, &tall}) {
		EXPECT_EQ(Y_NO_INIT, p->InitCheck());
		EXPECT_EQ(NULL, p->Bitmap());
		EXPECT_EQ(NULL, p->Engine());
		Context context;
		ResetContext(context, 4, 4);
		EXPECT_EQ(Y_ERROR, p->FillRect(&context, 0, 0, 1, 1));
		EXPECT_EQ(Y_ERROR, p->SetBackgroundColor(1, 2, 3));
	}
}

// Too large to allocate: refused, and a resize keeps the old bitmap with its pixels.
TEST_F(Drawable, APixmapTooLargeIsRefusedAndAFailedResizeKeepsTheOldOne)
{
	// Extent 100 is 101 pixels, so the pixmap needs 101 * 101 * 4 = 40804 bytes, just over the
	// limit of 40000. A 4 x 4 one needs 64 and fits.
	yolkit::test::SetBitmapByteLimit(100 * 100 * 4);
	Pixmap big(&fEngine, 100, 100);
	EXPECT_EQ(Y_NO_INIT, big.InitCheck());
	EXPECT_EQ(NULL, big.Bitmap());

	Pixmap pixmap(&fEngine, 3, 3);
	ASSERT_EQ(Y_OK, pixmap.InitCheck());
	Context context;
	ResetContext(context, 4, 4);
	ASSERT_EQ(Y_OK, pixmap.FillRect(&context, 1, 1, 0, 0));
	// Kept to show that a failed resize leaves the very same bitmap in place and not an equal
	// copy.
	const YBeBitmapPriv *before = pixmap.Bitmap();
	EXPECT_EQ(Y_ERROR, pixmap.ResizeTo(200, 200));
	EXPECT_EQ(Y_ERROR, pixmap.ResizeTo(0xFFFFFFFF, 1));
	EXPECT_EQ(before, pixmap.Bitmap());
	EXPECT_EQ("....\n.#..\n....\n....\n", GridOf(pixmap));
	// A limit of 0 means none, so the size refused above now works: it was the memory that stood
	// in the way.
	yolkit::test::SetBitmapByteLimit(0);
	EXPECT_EQ(Y_OK, pixmap.ResizeTo(200, 200));
}

TEST_F(Drawable, AResizedPixmapIsWhiteWhateverItsBackground)
{
	Pixmap pixmap(&fEngine, 3, 3);
	ASSERT_EQ(Y_OK, pixmap.SetBackgroundColor(0, 0, 255));
	EXPECT_EQ("bbbb\nbbbb\nbbbb\nbbbb\n", GridOf(pixmap));
	// The new bitmap is 5 by 2 pixels and starts white. The blue is still remembered as the
	// background colour but is not painted.
	ASSERT_EQ(Y_OK, pixmap.ResizeTo(4, 1));
	EXPECT_EQ(".....\n.....\n", GridOf(pixmap));
	EXPECT_EQ(y_rgb_color({0, 0, 255, 255}), pixmap.BackgroundColor());
}

// The colour's alpha counts as 255: the second call finds the colour equal and paints nothing.
TEST_F(Drawable, ABackgroundColourEqualButForAlphaChangesNothing)
{
	Pixmap pixmap(&fEngine, 3, 3);
	Context context;
	ResetContext(context, 4, 4);
	ASSERT_EQ(Y_OK, pixmap.SetBackgroundColor(10, 20, 30, 0));
	EXPECT_EQ(y_rgb_color({10, 20, 30, 255}), pixmap.BackgroundColor());
	// 10, 20 and 30 are 0A, 14 and 1E in hex, and the alpha passed as 0 is stored as FF.
	EXPECT_EQ(0xFF0A141Eu, PixelAt(pixmap, 3, 3));
	// Even through a clipping the last primitive left, the whole pixmap was painted.
	context.SetClipping(YRegion(YRect(0, 0, 0, 0)));
	// The black point is a probe: a repaint by the next call would wipe it out. It also leaves a
	// clipping of one pixel in the view, which the blue further down must not be held to.
	ASSERT_EQ(Y_OK, pixmap.StrokePoint(&context, 0, 0));
	ASSERT_EQ(Y_OK, pixmap.SetBackgroundColor(10, 20, 30, 255));
	EXPECT_EQ(0xFF000000u, PixelAt(pixmap, 0, 0));
	ASSERT_EQ(Y_OK, pixmap.SetBackgroundColor(0, 0, 255));
	EXPECT_EQ("bbbb\nbbbb\nbbbb\nbbbb\n", GridOf(pixmap));
}

TEST_F(Drawable, LiveBitmapsAreRegisteredWhileTheirPixmapsLive)
{
	// Counts are compared with this value, as bitmaps made elsewhere may be alive too.
	const int32 before = yol_be_count_live_bitmaps();
	const void *first;
	{
		Pixmap pixmap(&fEngine, 3, 3);
		// Stays in use after its bitmap is gone, so it may only be compared and looked up, never
		// read through.
		first = pixmap.Bitmap();
		EXPECT_EQ(before + 1, yol_be_count_live_bitmaps());
		{
			const YBeLiveBitmap live(first);
			EXPECT_EQ(first, live.Bitmap());
		}
		ASSERT_EQ(Y_OK, pixmap.ResizeTo(5, 5));
		// The old bitmap leaves the registry and the new one enters it, so the count stays the
		// same.
		EXPECT_EQ(before + 1, yol_be_count_live_bitmaps());
		// Finds nothing only if the new bitmap did not get the old address, which holds as long as
		// the new one is made before the old one is freed.
		const YBeLiveBitmap old(first);
		EXPECT_EQ(NULL, old.Bitmap()) << "the replaced bitmap is gone";
		const YBeLiveBitmap current(pixmap.Bitmap());
		EXPECT_EQ(pixmap.Bitmap(), current.Bitmap());
	}
	EXPECT_EQ(before, yol_be_count_live_bitmaps());
	const YBeLiveBitmap none(NULL);
	EXPECT_EQ(NULL, none.Bitmap());
	int unrelated = 0;
	// An address that was never registered has to give NULL without being read as a bitmap.
	const YBeLiveBitmap stranger(&unrelated);
	EXPECT_EQ(NULL, stranger.Bitmap());
}

}	// namespace
