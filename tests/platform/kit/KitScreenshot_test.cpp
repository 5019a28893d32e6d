// Views drawing into windows and bitmaps, and screenshots of the composed screen.

#include <stdio.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/kit/Bitmap.h"
#include "platform/kit/KitDrawTestUtil.h"
#include "platform/kit/KitTestUtil.h"
#include "platform/kit/Region.h"

namespace {

using namespace yolkit;
using kit_test::KitFixture;

class KitScreenshot : public KitFixture {};

// A shown window whose one view is filled with a colour.
BWindow *
FilledWindow(BRect frame, rgb_color color, uint32_t workspaces = B_CURRENT_WORKSPACE)
{
	BWindow *window = new BWindow(frame, "w", B_TITLED_WINDOW, 0);
	BView *view = new BView(frame.OffsetToCopy(0, 0), "v", B_FOLLOW_ALL, 0);
	window->AddChild(view);
	if (workspaces != B_CURRENT_WORKSPACE)
		window->SetWorkspaces(workspaces);
	window->Show();
	window->Run();
	// After the first redraw round, which erases the view with its view colour.
	EXPECT_TRUE(test::Sync());
	EXPECT_TRUE(window->Lock());
	view->SetHighColor(color);
	view->FillRect(view->Bounds());
	window->Unlock();
	return window;
}

TEST_F(KitScreenshot, OverlappingWindowsBackToFrontAndOtherWorkspacesAbsent)
{
	test::SetDesktopColor(rgb_color{0, 0, 255, 255});
	BWindow *back = FilledWindow(BRect(10, 10, 59, 39), rgb_color{255, 0, 0, 255});
	BWindow *front = FilledWindow(BRect(40, 20, 89, 49), rgb_color{0, 255, 0, 255});
	BWindow *away = FilledWindow(BRect(0, 0, 99, 99), rgb_color{0, 0, 0, 255}, 1u << 3);
	ASSERT_TRUE(test::Sync());
	const test::Screenshot shot = test::TakeScreenshot();
	ASSERT_GT(shot.width, 100);
	EXPECT_EQ(0xFF0000FFu, shot.At(5, 5));	// desktop: the other workspace's window is absent
	EXPECT_EQ(0xFFFF0000u, shot.At(10, 10));
	EXPECT_EQ(0xFFFF0000u, shot.At(39, 39));
	EXPECT_EQ(0xFF00FF00u, shot.At(40, 20));	// the front window covers the back one
	EXPECT_EQ(0xFF00FF00u, shot.At(59, 39));
	EXPECT_EQ(0xFF00FF00u, shot.At(89, 49));
	EXPECT_EQ(0xFF0000FFu, shot.At(90, 49));
	EXPECT_EQ(0xFF0000FFu, shot.At(60, 15));

	const std::string path = render_test::FailureBase("screen") + ".png";
	EXPECT_EQ(B_OK, test::WriteScreenshotPng(path.c_str()));
	FILE *file = fopen(path.c_str(), "rb");
	ASSERT_NE(file, (FILE *)NULL);
	unsigned char magic[8] = {};
	EXPECT_EQ(8u, fread(magic, 1, 8, file));
	fclose(file);
	EXPECT_EQ(0x89, magic[0]);
	EXPECT_EQ('P', magic[1]);
	remove(path.c_str());

	QuitWindow(away);
	QuitWindow(front);
	QuitWindow(back);
}

// A view on a bitmap: clipping by a region of rectangles sharing an edge, in invert mode.
TEST(KitViewOnBitmap, DrawsThroughTheRegionOncePerPixel)
{
	BBitmap *bitmap = new BBitmap(BRect(0, 0, 9, 5), B_RGB32, true);
	BView *view = new BView(BRect(0, 0, 9, 5), "v", B_FOLLOW_ALL, 0);
	bitmap->AddChild(view);
	ASSERT_TRUE(bitmap->Lock());
	BRegion region;
	region.Include(BRect(0, 0, 4, 2));
	region.Include(BRect(4, 0, 7, 2));
	region.Include(BRect(0, 2, 7, 3.5f));
	view->ConstrainClippingRegion(&region);
	view->SetDrawingMode(B_OP_INVERT);
	view->FillRect(BRect(-5, -5, 50, 50));
	view->ConstrainClippingRegion(NULL);
	view->SetDrawingMode(B_OP_COPY);
	view->SetHighColor(rgb_color{0, 0, 0, 255});
	view->StrokeLine(BPoint(0, 5), BPoint(9, 5));
	bitmap->Unlock();
	kit_test::KitCanvas copy(10, 6);
	const uint32_t *bits = (const uint32_t *)bitmap->Bits();
	for (int i = 0; i < 60; i++)
		copy.pixels[(size_t)i] = bits[i];
	EXPECT_TRUE(kit_test::MatchesGrid(copy,
		"########..\n"
		"########..\n"
		"########..\n"
		"########..\n"
		"..........\n"
		"##########\n",
		"view-region"));
	delete bitmap;	// and its view
}

}  // namespace
