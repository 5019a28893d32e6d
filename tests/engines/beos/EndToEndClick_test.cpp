// The road of a click as far as it stands without views: an application with the built-in
// engine, an engine window shown on the screen, its pixmap drawn and copied to it, a press
// injected on the screen arriving at the window's looper with its fields.

#include <gtest/gtest.h>

#include <yolxx/graphics/GraphicsContext.h>
#include <yolxx/graphics/GuiEvents.h>
#include <yolxx/graphics/Point.h>
#include <yolxx/graphics/Region.h>

#include "engines/beos/BeGraphicsDrawable.h"
#include "engines/beos/EngineTestUtil.h"

namespace engine_test {
namespace {

class ClickRoad : public EngineFixture {};

TEST_F(ClickRoad, APressReachesTheWindowsLooperAndItsPixmapTheScreen)
{
	EngineApplication app;
	YBeGraphicsEngine *engine = app.Engine();
	ASSERT_NE(engine, nullptr);
	WindowStandIn *looper = new WindowStandIn;
	looper->Run();
	const YMessenger messenger(looper, looper);

	YBeGraphicsWindow *window = MakeWindow(engine, 20, 30, 39, 19);
	ASSERT_NE(window, nullptr);
	ASSERT_EQ(Y_OK, window->ContactTo(&messenger));
	ASSERT_EQ(Y_OK, window->Show());
	YGraphicsDrawable *pixmap = engine->CreatePixmap(39, 19);
	ASSERT_NE(pixmap, nullptr);
	YGraphicsContext *context = engine->CreateContext();
	ASSERT_NE(context, nullptr);
	context->SetClipping(YRegion(YRect(0, 0, 39, 19)));
	context->SetHighColor(255, 0, 0);
	ASSERT_EQ(Y_OK, pixmap->FillRect(context, 0, 0, 39, 19));
	ASSERT_EQ(Y_OK, pixmap->CopyTo(window, 0, 0, 39, 19, 0, 0, 39, 19, 255, NULL));
	ASSERT_TRUE(yolkit::test::Sync());
	yolkit::test::Screenshot shot = yolkit::test::TakeScreenshot();
	EXPECT_EQ(0xFFFF0000u, shot.At(20, 30));
	EXPECT_EQ(0xFFFF0000u, shot.At(59, 49));

	yolkit::test::Click(yolkit::BPoint(25, 36));
	YMessage down;
	ASSERT_TRUE(looper->WaitFor(Y_MOUSE_DOWN, &down));
	YPoint where, screen;
	int32 buttons = 0, clicks = 0;
	EXPECT_TRUE(down.FindPoint(Y_GUI_FIELD_WHERE, &where));
	EXPECT_TRUE(down.FindPoint(Y_GUI_FIELD_SCREEN_WHERE, &screen));
	EXPECT_TRUE(down.FindInt32(Y_GUI_FIELD_BUTTONS, &buttons));
	EXPECT_TRUE(down.FindInt32(Y_GUI_FIELD_CLICKS, &clicks));
	EXPECT_EQ(YPoint(5, 6), where);
	EXPECT_EQ(YPoint(25, 36), screen);
	EXPECT_EQ(1, buttons);
	EXPECT_EQ(1, clicks);

	delete context;
	delete pixmap;
	window->ContactTo(NULL);
	delete window;
	messaging_test::QuitLooper(looper);
	app.Stop();
}

}	// namespace
}	// namespace engine_test
