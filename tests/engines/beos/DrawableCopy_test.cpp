// Copies out of the engine's pixmaps: into another pixmap (scaled, clipped, into itself, always
// in copy mode) and onto a window through the window copy request, seen on the kit's screen.

#include <gtest/gtest.h>

#include <yolxx/graphics/GraphicsContext.h>
#include <yolxx/render/RenderDefs.h>

#include "engines/beos/BitmapRegistry.h"
#include "engines/beos/DrawableTestUtil.h"
#include "platform/kit/KitTest.h"
#include "platform/kit/Message.h"
#include "platform/kit/Messenger.h"
#include "platform/kit/View.h"
#include "platform/kit/Window.h"

namespace {

using drawable_test::GridOf;
using drawable_test::PixelAt;
using drawable_test::ResetContext;
using drawable_test::RunningEngine;

// Paints small pictures into pixmaps, copies them, and compares the result as character grids or
// as pixels of a screenshot. Widths and heights passed to pixmaps, FillRect and CopyTo are
// extents, one less than the number of pixels, so 2 means three pixels. A copy to a window takes a
// longer way: CopyTo gets a messenger from the WindowTarget, the request reaches the
// CopyServingWindow, and that window draws into its top view and replies. The screen is read only
// after a Sync, and a test that opens a window has to quit it, because the fixture's TearDown
// counts the live windows.
typedef YBeGraphicsDrawable Pixmap;
typedef YGraphicsContext Context;

// The engine is a member, so it is built before SetUp and outlives both TearDown and the pixmaps,
// which are locals of the test bodies.
class DrawableCopy : public testing::Test {
protected:
	void SetUp() override { yolkit::test::Reset(); }
	void TearDown() override
	{
		// Pending window work is waited for first, so that a window just told to quit is not
		// counted as alive. A window a test forgot makes the count below fail.
		EXPECT_TRUE(yolkit::test::Sync());
		EXPECT_EQ(0, yolkit::test::LiveWindows());
		yolkit::test::Reset();
	}

	// A w x h pixmap with a red left column, a blue bottom row and a black pixel at (1, 0).
	void Paint(Pixmap &pixmap, int32 w, int32 h)
	{
		// For 3 x 3 the column is filled with extents (0, 2), the row starts at (1, 2) with extent
		// 1, and the grid reads "r#.", "r..", "rbb". The picture has no symmetry, so a shifted or
		// mirrored copy shows. A failing ASSERT leaves only this helper, not the calling test.
		Context context;
		ResetContext(context, w, h);
		context.SetHighColor(255, 0, 0);
		ASSERT_EQ(Y_OK, pixmap.FillRect(&context, 0, 0, 0, (uint32)h - 1));
		context.SetHighColor(0, 0, 255);
		ASSERT_EQ(Y_OK, pixmap.FillRect(&context, 1, h - 1, (uint32)w - 2, 0));
		context.SetHighColor(0, 0, 0);
		ASSERT_EQ(Y_OK, pixmap.StrokePoint(&context, 1, 0));
	}

	RunningEngine fEngine;
};

TEST_F(DrawableCopy, IntoAnotherPixmapOneToOneAndScaled)
{
	Pixmap source(&fEngine, 2, 2);
	Paint(source, 3, 3);
	EXPECT_EQ("r#.\nr..\nrbb\n", GridOf(source));

	Pixmap same(&fEngine, 4, 3);
	// The arguments are the source's left, top and extents, then the destination's, then alpha and
	// clipping. Equal extents mean no scaling, so source pixel (0, 0) lands on (1, 1).
	EXPECT_EQ(Y_OK, source.CopyTo(&same, 0, 0, 2, 2, 1, 1, 2, 2, 255, NULL));
	EXPECT_EQ(".....\n.r#..\n.r...\n.rbb.\n", GridOf(same));

	Pixmap twice(&fEngine, 5, 5);
	// Extent 2 to extent 5 is three pixels to six, so each source pixel becomes a 2 x 2 block: the
	// black one at (1, 0) fills columns 2 and 3 of rows 0 and 1.
	EXPECT_EQ(Y_OK, source.CopyTo(&twice, 0, 0, 2, 2, 0, 0, 5, 5, 255, NULL));
	EXPECT_EQ("rr##..\nrr##..\nrr....\nrr....\nrrbbbb\nrrbbbb\n", GridOf(twice));
}

TEST_F(DrawableCopy, IntoAnotherPixmapWithinTheClipping)
{
	Pixmap source(&fEngine, 2, 2);
	Paint(source, 3, 3);
	Pixmap target(&fEngine, 2, 2);
	// The region is the left column plus the single pixel (2, 2). The black pixel at (1, 0) and
	// the blue one at (1, 2) fall outside it and must not arrive.
	YRegion clipping(YRect(0, 0, 0, 2));
	clipping.Include(YRect(2, 2, 2, 2));
	EXPECT_EQ(Y_OK, source.CopyTo(&target, 0, 0, 2, 2, 0, 0, 2, 2, 255, &clipping));
	EXPECT_EQ("r..\nr..\nr.b\n", GridOf(target));
	// An empty region is not the same as NULL: NULL copies everything, an empty region copies
	// nothing and still succeeds.
	const YRegion nothing;
	Pixmap untouched(&fEngine, 2, 2);
	EXPECT_EQ(Y_OK, source.CopyTo(&untouched, 0, 0, 2, 2, 0, 0, 2, 2, 255, &nothing));
	EXPECT_EQ("...\n...\n...\n", GridOf(untouched));
}

// The destination's far edges are computed in 64 bits: a destination left of the pixmap must
// not wrap around and stretch the picture over the whole clip.
TEST_F(DrawableCopy, ADestinationLeftOfThePixmapDoesNotWrap)
{
	Pixmap source(&fEngine, 2, 2);
	Paint(source, 3, 3);
	Pixmap target(&fEngine, 5, 2);
	// The far edge is -10 + 2 = -8, wholly outside. As an unsigned 32-bit sum it would be
	// 4294967288, far to the right of the pixmap.
	EXPECT_EQ(Y_OK, source.CopyTo(&target, 0, 0, 2, 2, -10, 0, 2, 2, 255, NULL));
	EXPECT_EQ("......\n......\n......\n", GridOf(target));
	// Everything moves up and left by one, so the blue pixels at (1, 2) and (2, 2) land on (0, 1)
	// and (1, 1).
	EXPECT_EQ(Y_OK, source.CopyTo(&target, 0, 0, 2, 2, -1, -1, 2, 2, 255, NULL));
	EXPECT_EQ("......\nbb....\n......\n", GridOf(target));
	// Source columns -3 to 1 go to columns 0 to 4, so the red of column 0 arrives at 3 and the
	// black of column 1 at 4. Extent 0 is one row, and the blue pair from the copy before stays in
	// row 1.
	EXPECT_EQ(Y_OK, source.CopyTo(&target, -3, 0, 4, 0, 0, 0, 4, 0, 255, NULL));
	EXPECT_EQ("...r#.\nbb....\n......\n", GridOf(target)) << "a source left of the pixmap";
}

// The target's view keeps the mode of the last primitive drawn on it; a copy ignores it.
TEST_F(DrawableCopy, ACopyIntoAPixmapIsACopyWhateverModeWasLeft)
{
	Pixmap source(&fEngine, 2, 2);
	Paint(source, 3, 3);
	Pixmap target(&fEngine, 2, 2);
	Context context;
	ResetContext(context, 3, 3);
	context.SetDrawingMode(Y_OP_INVERT);
	// Inverting the white pixmap makes it black and leaves its view in invert mode, which is the
	// state the copy has to override.
	ASSERT_EQ(Y_OK, target.FillRect(&context, 0, 0, 2, 2));
	ASSERT_EQ("###\n###\n###\n", GridOf(target));
	EXPECT_EQ(Y_OK, source.CopyTo(&target, 0, 0, 2, 2, 0, 0, 2, 2, 255, NULL));
	for (int32 y = 0; y < 3; y++) {
		// Whole 32-bit values are compared, alpha included, which the grid characters leave out.
		for (int32 x = 0; x < 3; x++)
			EXPECT_EQ(PixelAt(source, x, y), PixelAt(target, x, y)) << x << "," << y;
	}
}

TEST_F(DrawableCopy, IntoItselfOverlappingReadsTheOldPixels)
{
	Pixmap pixmap(&fEngine, 4, 0);
	Context context;
	ResetContext(context, 5, 1);
	context.SetHighColor(255, 0, 0);
	pixmap.StrokePoint(&context, 0, 0);
	context.SetHighColor(0, 0, 255);
	pixmap.StrokePoint(&context, 1, 0);
	ASSERT_EQ("rb...\n", GridOf(pixmap));
	// Pixels 0 to 2 move one to the right over themselves. Copying left to right in place would
	// read the red just written and give "rrrr."; the old pixels give "rrb..".
	EXPECT_EQ(Y_OK, pixmap.CopyTo(&pixmap, 0, 0, 2, 0, 1, 0, 2, 0, 255, NULL));
	EXPECT_EQ("rrb..\n", GridOf(pixmap));
}

TEST_F(DrawableCopy, TranslucentCopiesAndBadArgumentsAreRefused)
{
	Pixmap source(&fEngine, 2, 2);
	Paint(source, 3, 3);
	Pixmap target(&fEngine, 2, 2);
	EXPECT_EQ(Y_ERROR, source.CopyTo(&target, 0, 0, 2, 2, 0, 0, 2, 2, 128, NULL));
	// Extent 0xFFFFFFFF would be a pixel count of 0 after adding one in 32 bits, so it is refused
	// on the source side here and on the destination side below.
	EXPECT_EQ(Y_ERROR, source.CopyTo(&target, 0, 0, 0xFFFFFFFF, 2, 0, 0, 2, 2, 255, NULL));
	EXPECT_EQ(Y_ERROR, source.CopyTo(&target, 0, 0, 2, 2, 0, 0, 2, 0xFFFFFFFF, 255, NULL));
	EXPECT_EQ(Y_ERROR, source.CopyTo(NULL, 0, 0, 2, 2, 0, 0, 2, 2, 255, NULL));
	// Without an engine the pixmap has no bitmap, so it can be neither the target nor the source.
	Pixmap unusable(NULL, 2, 2);
	EXPECT_EQ(Y_ERROR, source.CopyTo(&unusable, 0, 0, 2, 2, 0, 0, 2, 2, 255, NULL));
	EXPECT_EQ(Y_ERROR, unusable.CopyTo(&target, 0, 0, 2, 2, 0, 0, 2, 2, 255, NULL));
	EXPECT_EQ("...\n...\n...\n", GridOf(target));
}

// ---- onto a window

// A native window serving the copy request as the engine's windows do.
class CopyServingWindow : public yolkit::BWindow {
public:
	explicit CopyServingWindow(yolkit::BRect frame)
		: BWindow(frame, "copy", yolkit::B_TITLED_WINDOW, 0)
	{
		fTop = new yolkit::BView(Bounds(), "top", yolkit::B_FOLLOW_ALL_SIDES, yolkit::B_WILL_DRAW);
		AddChild(fTop);
	}
	// Takes out only the copy request; all other messages, redraws among them, must reach the base
	// class or the window stops working.
	void DispatchMessage(yolkit::BMessage *message, yolkit::BHandler *handler) override
	{
		int32 code = 0;
		// The order of the conditions matters: the code is compared only once FindInt32 has filled
		// it in.
		if (message->what == kYolBeRequestWhat
			&& message->FindInt32("yol:what", &code) == yolkit::B_OK
			&& code == kYolBeCopyRequest) {
			// Drawing comes before the reply, so a sender that waits for the answer knows its copy
			// has been served.
			yol_be_serve_copy_request(fTop, message);
			yolkit::BMessage reply(*message);
			message->SendReply(&reply);
			return;
		}
		BWindow::DispatchMessage(message, handler);
	}

	yolkit::BView *fTop;
};

// What the engine's windows give a copying pixmap.
class WindowTarget : public YGraphicsDrawable, public YBeCopyTarget {
public:
	explicit WindowTarget(const yolkit::BMessenger &messenger) : fMessenger(messenger) {}
	// Points at the member, so it is valid only as long as this target lives.
	const yolkit::BMessenger *CopyMessenger() const override { return &fMessenger; }

	// This and the drawing slots below fail, so a copy that went through them instead of the
	// messenger could not return Y_OK.
	y_status_t ResizeTo(uint32, uint32) override { return Y_ERROR; }
	y_status_t CopyTo(YGraphicsDrawable *, int32, int32, uint32, uint32, int32, int32, uint32,
		uint32, uint8, const YRegion *) override { return Y_ERROR; }
	y_status_t DrawPixmap(YGraphicsContext *, const YPixmap *, int32, int32, uint32, uint32,
		int32, int32, uint32, uint32) override { return Y_ERROR; }
	y_status_t StrokePoint(YGraphicsContext *, int32, int32) override { return Y_ERROR; }
	y_status_t StrokePoints(YGraphicsContext *, const int32 *, int32) override { return Y_ERROR; }
	y_status_t StrokePoints_Colors(YGraphicsContext *, const YList *, int32,
		const y_rgb_color *) override { return Y_ERROR; }
	y_status_t StrokePoints_Alphas(YGraphicsContext *, const int32 *, const uint8 *,
		int32) override { return Y_ERROR; }
	y_status_t StrokeLine(YGraphicsContext *, int32, int32, int32, int32) override
	{
		return Y_ERROR;
	}
	y_status_t StrokePolygon(YGraphicsContext *, const int32 *, int32, bool) override
	{
		return Y_ERROR;
	}
	y_status_t FillPolygon(YGraphicsContext *, const int32 *, int32) override { return Y_ERROR; }
	y_status_t StrokeRect(YGraphicsContext *, int32, int32, uint32, uint32) override
	{
		return Y_ERROR;
	}
	y_status_t FillRect(YGraphicsContext *, int32, int32, uint32, uint32) override
	{
		return Y_ERROR;
	}
	y_status_t StrokeRects(YGraphicsContext *, const int32 *, int32) override { return Y_ERROR; }
	y_status_t FillRects(YGraphicsContext *, const int32 *, int32) override { return Y_ERROR; }
	y_status_t FillRegion(YGraphicsContext *, const YRegion &) override { return Y_ERROR; }
	y_status_t StrokeRoundRect(YGraphicsContext *, int32, int32, uint32, uint32, uint32,
		uint32) override { return Y_ERROR; }
	y_status_t FillRoundRect(YGraphicsContext *, int32, int32, uint32, uint32, uint32,
		uint32) override { return Y_ERROR; }
	y_status_t StrokeArc(YGraphicsContext *, int32, int32, uint32, uint32, float, float) override
	{
		return Y_ERROR;
	}
	y_status_t FillArc(YGraphicsContext *, int32, int32, uint32, uint32, float, float) override
	{
		return Y_ERROR;
	}

	yolkit::BMessenger fMessenger;
};

// A shown window at (20, 10) of 6 x 4 pixels, after its first redraw.
CopyServingWindow *
ShownWindow()
{
	// The edges of a BRect are inclusive: 20 to 25 is six columns, 10 to 13 four rows.
	CopyServingWindow *window = new CopyServingWindow(yolkit::BRect(20, 10, 25, 13));
	window->Show();
	window->Run();
	EXPECT_TRUE(yolkit::test::Sync());
	return window;
}

void
Quit(yolkit::BWindow *window)
{
	// Quit needs the window locked and destroys it, so the pointer is dead afterwards and there is
	// nothing left to unlock.
	ASSERT_TRUE(window->Lock());
	window->Quit();
}

TEST_F(DrawableCopy, OntoAWindowThroughTheCopyRequest)
{
	yolkit::test::SetDesktopColor(yolkit::rgb_color{0, 255, 0, 255});
	CopyServingWindow *window = ShownWindow();
	WindowTarget target{yolkit::BMessenger(window)};
	Pixmap pixmap(&fEngine, 5, 3);
	Paint(pixmap, 6, 4);
	// Forgets what the window drew while it opened, so the count below is of the copy alone.
	yolkit::test::ClearScreenLog();

	// A window copies its pixmap to its engine window at the same place.
	EXPECT_EQ(Y_OK, pixmap.CopyTo(&target, 0, 0, 5, 3, 0, 0, 5, 3, 255, NULL));
	ASSERT_TRUE(yolkit::test::Sync());
	// An unclipped copy has to be one bitmap draw over the whole window, not several pieces.
	const yolkit::BRect whole(0, 0, 5, 3);
	EXPECT_EQ(1, yolkit::test::CountScreenOps(yolkit::kOpDrawBitmap,
		yolkit::test::IdOf(window), &whole));
	yolkit::test::Screenshot shot = yolkit::test::TakeScreenshot();
	for (int32 y = 0; y < 4; y++) {
		for (int32 x = 0; x < 6; x++)
			EXPECT_EQ(PixelAt(pixmap, x, y), shot.At(20 + x, 10 + y)) << x << "," << y;
	}
	EXPECT_EQ(0xFF00FF00u, shot.At(26, 10)) << "the desktop beside the window";

	// Only the clipping's part changes.
	Context context;
	ResetContext(context, 6, 4);
	ASSERT_EQ(Y_OK, pixmap.FillRect(&context, 0, 0, 5, 3));
	// Window pixels (1, 1) to (2, 2) are screen pixels (21, 11) to (22, 12); only these may take
	// the new black.
	const YRegion clipping(YRect(1, 1, 2, 2));
	EXPECT_EQ(Y_OK, pixmap.CopyTo(&target, 0, 0, 5, 3, 0, 0, 5, 3, 255, &clipping));
	ASSERT_TRUE(yolkit::test::Sync());
	shot = yolkit::test::TakeScreenshot();
	EXPECT_EQ(0xFF000000u, shot.At(21, 11));
	EXPECT_EQ(0xFF000000u, shot.At(22, 12));
	EXPECT_EQ(0xFFFF0000u, shot.At(20, 11)) << "outside the clipping: the old red";
	EXPECT_EQ(0xFF0000FFu, shot.At(21, 13));

	Quit(window);
}

TEST_F(DrawableCopy, ARequestNamingNoLiveBitmapIsAnsweredAndDrawsNothing)
{
	CopyServingWindow *window = ShownWindow();
	const yolkit::BMessenger messenger(window);
	// An address that no pixmap registered. Y_OK below means the request was answered, not that
	// something was drawn.
	int32 unrelated[64] = {};
	yolkit::test::ClearScreenLog();
	EXPECT_EQ(Y_OK, yol_be_send_copy_request(messenger, (const yolkit::BBitmap *)unrelated,
		yolkit::BRect(0, 0, 3, 3), yolkit::BRect(0, 0, 3, 3), NULL));
	{
		Pixmap pixmap(&fEngine, 3, 3);
		// Empty rectangles: answered, nothing drawn.
		EXPECT_EQ(Y_OK, yol_be_send_copy_request(messenger, pixmap.Bitmap(),
			yolkit::BRect(0, 0, 3, 3), yolkit::BRect(), NULL));
	}
	ASSERT_TRUE(yolkit::test::Sync());
	EXPECT_EQ(0, yolkit::test::CountScreenOps(yolkit::kOpDrawBitmap));
	Quit(window);
}

TEST_F(DrawableCopy, AWindowWhoseNativeWindowIsGoneRefusesTheCopy)
{
	CopyServingWindow *window = ShownWindow();
	WindowTarget target{yolkit::BMessenger(window)};
	Quit(window);
	// Waits until the window has really gone, so the copy meets a dead messenger and not a closing
	// window.
	ASSERT_TRUE(yolkit::test::Sync());
	Pixmap pixmap(&fEngine, 3, 3);
	EXPECT_EQ(Y_ERROR, pixmap.CopyTo(&target, 0, 0, 3, 3, 0, 0, 3, 3, 255, NULL));
	// A messenger that never had a target has to be refused like one whose window has ended.
	WindowTarget nowhere{yolkit::BMessenger()};
	EXPECT_EQ(Y_ERROR, pixmap.CopyTo(&nowhere, 0, 0, 3, 3, 0, 0, 3, 3, 255, NULL));
}

}	// namespace
