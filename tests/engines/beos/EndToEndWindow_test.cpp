// Library windows on the built-in engine over the virtual screen, end to end: a window shown
// with its frame, title, look and flags as the kit sees them, hidden, quit and deleted with its
// views, nothing left behind; views drawing into the window's pixmap, the pixmap copied to the
// screen and compared pixel for pixel in a screenshot.

#include <stdlib.h>

#include <atomic>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include <yolxx/graphics/GuiEvents.h>
#include <yolxx/interface/Bitmap.h>
#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/interface/View.h>
#include <yolxx/interface/Window.h>
#include <yolxx/render/Pixmap.h>

#include "EndToEndTestUtil.h"
#include "platform/kit/Font.h"

namespace engine_test {
namespace {

using render_test::Rgb;

const y_rgb_color kRed = Rgb(255, 0, 0);
const y_rgb_color kBlue = Rgb(0, 0, 255);
const y_rgb_color kDesktop = Rgb(40, 60, 80);

class EndToEnd : public EngineFixture {
protected:
	void SetUp() override
	{
		EngineFixture::SetUp();
		yolkit::test::SetDesktopColor({kDesktop.red, kDesktop.green, kDesktop.blue, 255});
	}
};

TEST_F(EndToEnd, AWindowIsShownHiddenAndQuitWithItsViewsLeavingNothing)
{
	EngineApplication app;
	ASSERT_NE(app.Engine(), nullptr);
	const int32 threads = ThreadBaseline();
	const int32 windows = yolkit::test::CountWindows();
	std::atomic<int> deleted{0};

	YWindow *window = new YWindow(YRect(40, 30, 139, 79), "end to end", Y_TITLED_WINDOW,
		Y_AVOID_FOCUS);
	EndToEndView *parent = new EndToEndView("parent", YRect(0, 0, 49, 49), 0, &deleted);
	parent->AddChild(new EndToEndView("child", YRect(5, 5, 14, 14), 0, &deleted));
	window->AddChild(parent);
	window->AddChild(new EndToEndView("sibling", YRect(60, 0, 99, 49), 0, &deleted));
	window->Show();
	ASSERT_TRUE(WaitForIdle(window));

	std::vector<yolkit::test::WindowInfo> shown = yolkit::test::Windows();
	ASSERT_EQ((int32)shown.size(), windows + 1);
	const yolkit::test::WindowInfo &info = shown.front();
	EXPECT_EQ(info.frame, yolkit::BRect(40, 30, 139, 79));
	EXPECT_EQ(info.title, "end to end");
	EXPECT_EQ(info.look, yolkit::B_TITLED_WINDOW_LOOK);
	EXPECT_EQ(info.feel, yolkit::B_NORMAL_WINDOW_FEEL);
	// The library's flags stay with the library window; the kit's are its own.
	EXPECT_EQ(info.flags, 0u);
	EXPECT_FALSE(info.hidden);
	EXPECT_TRUE(info.visible);
	const int32 id = info.id;

	ASSERT_TRUE(window->Lock());
	window->Hide();
	window->Unlock();
	ASSERT_TRUE(yolkit::test::Sync());
	yolkit::test::WindowInfo hidden{};
	ASSERT_TRUE(yolkit::test::Window(id, &hidden));
	EXPECT_TRUE(hidden.hidden);
	EXPECT_FALSE(hidden.visible);

	ASSERT_TRUE(window->Lock());
	window->Quit();
	EXPECT_TRUE(test_wait::WaitUntil([&] { return deleted.load() == 3; }));
	ASSERT_TRUE(yolkit::test::Sync());
	EXPECT_FALSE(yolkit::test::Window(id, &hidden));
	EXPECT_EQ(yolkit::test::CountWindows(), windows);
	EXPECT_TRUE(test_wait::WaitUntil([&] { return CountProcessThreads() <= threads; }))
		<< CountProcessThreads() << " threads, " << threads << " before";
	app.Stop();
}

// A red view with an earlier sibling on top of part of it: the screen shows the sibling's
// colour over the red, the window exactly where its frame says, the desktop around it.
TEST_F(EndToEnd, AViewThatFillsRedUnderAnEarlierSiblingOnTheScreen)
{
	EngineApplication app;
	ASSERT_NE(app.Engine(), nullptr);
	const YRect frame(40, 30, 139, 79);
	YWindow *window = new YWindow(frame, "red", Y_TITLED_WINDOW, 0);
	EndToEndView *cover = new EndToEndView("cover", YRect(40, 20, 59, 29), 0);
	cover->SetViewColor(kBlue);
	EndToEndView *red = new EndToEndView("red", YRect(0, 0, 99, 49));
	red->fDraw = [](YView *self, YRect rect) {
		self->SetHighColor(kRed);
		self->FillRect(rect);
	};
	window->AddChild(cover);
	window->AddChild(red);
	window->Show();
	ASSERT_TRUE(WaitForIdle(window));

	// The expectation as a table: the screen rectangle one pixel wider than the window all
	// round, each pixel the colour of the first rectangle (screen coordinates) it lies in.
	const struct {
		YRect rect;
		y_rgb_color color;
	} table[] = {
		{YRect(80, 50, 99, 59), kBlue},
		{frame, kRed},
	};
	const int32 left = 39, top = 29, width = 102, height = 52;
	std::vector<y_rgb_color> expected;
	for (int32 y = top; y < top + height; y++) {
		for (int32 x = left; x < left + width; x++) {
			y_rgb_color color = kDesktop;
			for (const auto &row : table) {
				if (row.rect.Contains(YPoint((float)x, (float)y))) {
					color = row.color;
					break;
				}
			}
			expected.push_back(color);
		}
	}
	EXPECT_TRUE(SamePixels(ScreenPixels(left, top, width, height), expected, width, height,
		"EndToEnd.red-under-sibling"));
	ASSERT_TRUE(window->Lock());
	window->Quit();
	app.Stop();
}

// A 4 by 4 green bitmap drawn from a software pixmap at (10, 5) of a white view: the screen
// shows its pixels at that place in the window and the view's white around them.
TEST_F(EndToEnd, ABitmapDrawnByAViewAppearsWhereItWasDrawn)
{
	EngineApplication app;
	ASSERT_NE(app.Engine(), nullptr);
	const y_rgb_color white = Rgb(255, 255, 255), green = Rgb(0, 255, 0);
	YPixmap pixels(4, 4, Y_RGB32);
	pixels.SetHighColor(green);
	pixels.FillRect(YRect(0, 0, 3, 3));
	YBitmap bitmap(&pixels);
	ASSERT_TRUE(bitmap.IsValid());
	ASSERT_EQ(bitmap.Bounds(), YRect(0, 0, 3, 3));

	const YRect frame(40, 30, 99, 69);
	YWindow *window = new YWindow(frame, "bitmap", Y_TITLED_WINDOW, 0);
	EndToEndView *view = new EndToEndView("bitmap", YRect(0, 0, 59, 39));
	view->SetViewColor(white);
	view->fDraw = [&bitmap](YView *self, YRect) { self->DrawBitmap(&bitmap, YPoint(10, 5)); };
	window->AddChild(view);
	window->Show();
	ASSERT_TRUE(WaitForIdle(window));

	const YRect drawn(50, 35, 53, 38);
	const int32 left = 39, top = 29, width = 62, height = 42;
	std::vector<y_rgb_color> expected;
	for (int32 y = top; y < top + height; y++) {
		for (int32 x = left; x < left + width; x++) {
			const YPoint at((float)x, (float)y);
			expected.push_back(drawn.Contains(at) ? green : frame.Contains(at) ? white
																			: kDesktop);
		}
	}
	EXPECT_TRUE(SamePixels(ScreenPixels(left, top, width, height), expected, width, height,
		"EndToEnd.bitmap"));
	ASSERT_TRUE(window->Lock());
	window->Quit();
	app.Stop();
}

// A window that keeps a copy of every press it dispatches and answers it by turning its view
// blue: the view's dispatch is not there yet, so the window itself is where the press is seen.
class PressWindow : public YWindow {
public:
	explicit PressWindow(YRect frame) : YWindow(frame, "press", Y_TITLED_WINDOW, 0) {}

	void DispatchMessage(YMessage *message, YHandler *handler) override
	{
		if (message->what == Y_MOUSE_DOWN) {
			{
				std::lock_guard<std::mutex> guard(fLock);
				fPresses.push_back(*message);
			}
			if (fView != nullptr) {
				fView->fColor = kBlue;
				fView->Invalidate();
			}
		}
		YWindow::DispatchMessage(message, handler);
	}
	bool WaitForPress(YMessage *press)
	{
		return test_wait::WaitUntil([&] {
			std::lock_guard<std::mutex> guard(fLock);
			if (fPresses.empty())
				return false;
			*press = fPresses.front();
			return true;
		});
	}

	struct ColorView : public EndToEndView {
		ColorView() : EndToEndView("colour", YRect(0, 0, 39, 19))
		{
			fDraw = [this](YView *self, YRect rect) {
				self->SetHighColor(fColor);
				self->FillRect(rect);
			};
		}
		y_rgb_color fColor = kRed;
	};
	ColorView *fView = nullptr;

private:
	std::mutex fLock;
	std::vector<YMessage> fPresses;
};

// The road of a click as far as it stands: a press injected on the screen over a shown window
// goes through the application to the window's looper with its fields, and the window's answer
// (its view redrawn) reaches the screen.
TEST_F(EndToEnd, APressOnTheScreenReachesTheWindowWhoseRedrawReachesTheScreen)
{
	EngineApplication app;
	ASSERT_NE(app.Engine(), nullptr);
	PressWindow *window = new PressWindow(YRect(20, 30, 59, 49));
	window->fView = new PressWindow::ColorView;
	window->AddChild(window->fView);
	window->Show();
	ASSERT_TRUE(WaitForIdle(window));
	yolkit::test::Screenshot shot = yolkit::test::TakeScreenshot();
	EXPECT_EQ(0xFFFF0000u, shot.At(20, 30));
	EXPECT_EQ(0xFFFF0000u, shot.At(59, 49));

	yolkit::test::MouseMove(yolkit::BPoint(25.5f, 36));
	yolkit::test::MouseDown(yolkit::BPoint(25.5f, 36), yolkit::B_SECONDARY_MOUSE_BUTTON);
	YMessage press;
	ASSERT_TRUE(window->WaitForPress(&press));
	YPoint where(-1, -1), screen(-1, -1);
	int32 buttons = 0, clicks = 0;
	EXPECT_TRUE(press.FindPoint(Y_GUI_FIELD_WHERE, &where));
	EXPECT_TRUE(press.FindPoint(Y_GUI_FIELD_SCREEN_WHERE, &screen));
	EXPECT_TRUE(press.FindInt32(Y_GUI_FIELD_BUTTONS, &buttons));
	EXPECT_TRUE(press.FindInt32(Y_GUI_FIELD_CLICKS, &clicks));
	EXPECT_EQ(YPoint(5.5f, 6), where);
	EXPECT_EQ(YPoint(25.5f, 36), screen);
	EXPECT_EQ(Y_SECONDARY_MOUSE_BUTTON, buttons);
	EXPECT_EQ(1, clicks);
	// The application took the target out before it passed the press on.
	EXPECT_FALSE(press.HasMessenger(Y_GUI_FIELD_TARGET, 0));

	ASSERT_TRUE(WaitForIdle(window));
	shot = yolkit::test::TakeScreenshot();
	EXPECT_EQ(0xFF0000FFu, shot.At(20, 30));
	EXPECT_EQ(0xFF0000FFu, shot.At(59, 49));
	EXPECT_EQ(ColorOf(shot.At(60, 49)).red, kDesktop.red);
	yolkit::test::MouseUp(yolkit::BPoint(25.5f, 36), yolkit::B_SECONDARY_MOUSE_BUTTON);
	ASSERT_TRUE(window->Lock());
	window->Quit();
	app.Stop();
}

// Text drawn by a view with the application's plain font, the kit's fonts pinned to DejaVu,
// against tests/engines/beos/<golden>; YOLXX_WRITE_GOLDEN=1 writes the golden anew.
TEST_F(EndToEnd, TextInThePlainFontOnTheScreenMatchesItsGolden)
{
	const std::string dejaVu = "/usr/share/fonts/truetype/dejavu/";
	const std::string files = dejaVu + "DejaVuSans.ttf:" + dejaVu + "DejaVuSans-Bold.ttf:"
		+ dejaVu + "DejaVuSansMono.ttf:" + dejaVu + "DejaVuSerif.ttf";
	setenv("YOLXX_KIT_FONTS", files.c_str(), 1);
	yolkit::fonts::ReloadForTests();
	EngineApplication app;
	ASSERT_NE(app.Engine(), nullptr);
	const int32 left = 50, top = 40, width = 80, height = 20;
	YWindow *window = new YWindow(YRect(left, top, left + width - 1, top + height - 1), "text",
		Y_TITLED_WINDOW, 0);
	EndToEndView *text = new EndToEndView("text", YRect(0, 0, (float)width - 1, (float)height - 1));
	text->SetViewColor(Rgb(255, 255, 255));
	text->SetLowColor(Rgb(255, 255, 255));
	text->fDraw = [](YView *self, YRect) {
		self->SetHighColor(Rgb(0, 0, 0));
		self->DrawString("Hé, W!", YPoint(3, 14));
	};
	window->AddChild(text);
	window->Show();
	ASSERT_TRUE(WaitForIdle(window));

	const std::vector<y_rgb_color> actual = ScreenPixels(left, top, width, height);
	const std::string golden = "screen-text-plain.ppm";
	if (getenv("YOLXX_WRITE_GOLDEN") != NULL) {
		render_test::WritePPM(std::string(YOLXX_TEST_SOURCE_DIR) + "/engines/beos/" + golden,
			actual, width, height);
	}
	std::vector<y_rgb_color> expected;
	int w = 0, h = 0;
	// ReadPPM looks in tests/render/.
	ASSERT_TRUE(render_test::ReadPPM("../engines/beos/" + golden, expected, w, h)) << golden;
	ASSERT_EQ(w, width);
	ASSERT_EQ(h, height);
	EXPECT_TRUE(SamePixels(actual, expected, width, height, "EndToEnd.text-plain"));
	// Something was drawn: dark pixels, and greys at the glyphs' edges.
	int dark = 0, grey = 0;
	for (const y_rgb_color &c : actual) {
		dark += c.red < 64 ? 1 : 0;
		grey += c.red >= 64 && c.red < 224 ? 1 : 0;
	}
	EXPECT_GT(dark, 20);
	EXPECT_GT(grey, 5);
	ASSERT_TRUE(window->Lock());
	window->Quit();
	app.Stop();
}

}	// namespace
}	// namespace engine_test
