// The display mirror under an Xvfb server of the test's own: the X11 window shows the composed
// screen, X11 input reaches the kit's views as user input, and a display that goes away (or
// never was) leaves the kit running headless.

#include <stdlib.h>

#include <string>
#include <vector>

#include "KitTestUtil.h"
#include "KitXvfb.h"

#include "platform/kit/Mirror.h"
#include "platform/kit/VirtualScreen.h"

#if YOLXX_TEST_X11
// Last: Xlib's macros would rewrite the kit's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#endif

#if defined(YOLXX_TSAN) && YOLXX_TEST_X11
// libX11 unlocks a display's mutex twice on the way out of a call that found the connection
// broken (once in its error path, once in the call), which ThreadSanitizer reports as misuse.
// That is inside libX11 and harmless there; only mutex reports through libX11 are let pass.
extern "C" const char *__tsan_default_suppressions()
{
	return "mutex:libX11.so.6\n";
}
#endif

namespace kit_test {
namespace {

constexpr bigtime_t kWait = 10000000;

// A view that notes its input hooks in a journal.
class InputView : public BView {
public:
	InputView(BRect frame, Journal *journal)
		: BView(frame, "input", B_FOLLOW_ALL_SIDES, 0), fJournal(journal)
	{
	}
	void MouseDown(BPoint where) override
	{
		int32_t buttons = 0;
		Window()->CurrentMessage()->FindInt32("buttons", &buttons);
		fJournal->Add("down " + format_point(where) + " buttons " + std::to_string(buttons));
	}
	void MouseUp(BPoint where) override { fJournal->Add("up " + format_point(where)); }
	void KeyDown(const char *bytes, int32_t numBytes) override
	{
		fJournal->Add("key " + std::string(bytes, (size_t)numBytes));
	}

private:
	Journal *fJournal;
};

// A shown, running window at `frame` whose one view is filled with `color`.
RecordingWindow *FilledWindow(Journal *journal, BRect frame, rgb_color color,
	InputView **viewOut = nullptr)
{
	RecordingWindow *window = new RecordingWindow(journal, frame, "filled");
	InputView *view = new InputView(frame.OffsetToCopy(0, 0), journal);
	window->AddChild(view);
	window->Show();
	window->Run();
	EXPECT_TRUE(test::Sync());	// after the first redraw round
	EXPECT_TRUE(window->Lock());
	view->SetHighColor(color);
	view->FillRect(view->Bounds());
	window->Unlock();
	if (viewOut != nullptr)
		*viewOut = view;
	return window;
}

class StderrCapture {
public:
	StderrCapture() { testing::internal::CaptureStderr(); }
	std::string Take() { return testing::internal::GetCapturedStderr(); }
};

// Where the mirror cannot start, it says why and the screen goes on headless.
class KitMirrorRefused : public KitFixture {
protected:
	void TearDown() override
	{
		mirror::Stop();
		KitFixture::TearDown();
	}

	// The kit still routes input and composes screenshots.
	void ExpectHeadlessKitWorks()
	{
		Journal journal;
		InputView *view;
		RecordingWindow *w =
			FilledWindow(&journal, BRect(10, 10, 49, 49), rgb_color{200, 0, 0, 255}, &view);
		ASSERT_TRUE(test::Sync());
		EXPECT_EQ(0xFFC80000u, test::TakeScreenshot().At(20, 20));
		test::Click(BPoint(20, 20));
		EXPECT_TRUE(journal.WaitFor("down 10,10 buttons 1"));
		QuitWindow(w);
	}
};

TEST_F(KitMirrorRefused, NoDisplayOrARefusedConnectionWarnsAndStaysHeadless)
{
	const char *saved = getenv("DISPLAY");
	const std::string savedDisplay = saved != nullptr ? saved : "";
	struct Case {
		const char *display;	// for Start; NULL: $DISPLAY, which is unset
		const char *warning;
	} cases[] = {
		{nullptr, "no display to mirror the screen on (DISPLAY is not set)"},
		{":64999", "cannot mirror the screen on display \":64999\": the connection was refused"},
	};
	unsetenv("DISPLAY");
	for (const Case &c : cases) {
		SCOPED_TRACE(c.display != nullptr ? c.display : "(DISPLAY unset)");
		StderrCapture capture;
		EXPECT_FALSE(mirror::Start(c.display));
		const std::string said = capture.Take();
		EXPECT_NE(said.find(c.warning), std::string::npos) << said;
		EXPECT_NE(said.find("the screen stays headless"), std::string::npos) << said;
		EXPECT_FALSE(mirror::Running());
		EXPECT_FALSE(mirror::WaitShown(1000));
	}
	if (saved != nullptr)
		setenv("DISPLAY", savedDisplay.c_str(), 1);
	ExpectHeadlessKitWorks();
}

TEST_F(KitMirrorRefused, TheSettingIsReadAsOffOnOrAMistake)
{
	const char *saved = getenv("DISPLAY");
	const std::string savedDisplay = saved != nullptr ? saved : "";
	unsetenv("DISPLAY");
	struct Case {
		const char *setting;
		const char *warning;	// "" for none
	} cases[] = {
		{"", ""},
		{"0", ""},
		{"yes", "YOLXX_DISPLAY is \"yes\", neither 0 nor 1"},
		{"1", "DISPLAY is not set"},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.setting);
		setenv("YOLXX_DISPLAY", c.setting, 1);
		StderrCapture capture;
		detail::start_mirror_from_environment(detail::VirtualScreen::Get());
		const std::string said = capture.Take();
		if (*c.warning == '\0')
			EXPECT_EQ(said, "");
		else
			EXPECT_NE(said.find(c.warning), std::string::npos) << said;
		EXPECT_FALSE(mirror::Running());
	}
	unsetenv("YOLXX_DISPLAY");
	if (saved != nullptr)
		setenv("DISPLAY", savedDisplay.c_str(), 1);
	ExpectHeadlessKitWorks();
}

#if YOLXX_TEST_X11

// An Xvfb of the screen's size, the mirror on it, and a connection of the test's own to read the
// window back and to inject input.
class KitMirror : public KitFixture {
protected:
	void SetUp() override { Up(true); }

	void Up(bool sharedMemory)
	{
		KitFixture::SetUp();
		if (XvfbServer::Program().empty())
			GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps test installs xvfb)";
		const test::Screenshot shot = test::TakeScreenshot();
		std::string why;
		ASSERT_TRUE(fServer.Start(shot.width, shot.height, sharedMemory, &why)) << why;
		fDisplay = XOpenDisplay(fServer.Name().c_str());
		ASSERT_NE(fDisplay, nullptr);
		ASSERT_TRUE(mirror::Start(fServer.Name().c_str()));
		ASSERT_TRUE(mirror::WaitShown(kWait));
		fInfo = mirror::GetInfo();
		ASSERT_TRUE(fInfo.running);
		ASSERT_NE(fInfo.window, 0u);
	}

	void TearDown() override
	{
		mirror::Stop();
		CloseDisplay();
		fServer.Kill();
		KitFixture::TearDown();
	}

	void CloseDisplay()
	{
		if (fDisplay != nullptr)
			XCloseDisplay(fDisplay);
		fDisplay = nullptr;
	}

	// The window's pixels as 0xRRGGBB, rows of the screen's width.
	std::vector<uint32_t> WindowPixels()
	{
		std::vector<uint32_t> pixels;
		XImage *image = XGetImage(fDisplay, (::Window)fInfo.window, 0, 0, (unsigned)fInfo.width,
			(unsigned)fInfo.height, AllPlanes, ZPixmap);
		if (image == nullptr)
			return pixels;
		for (int y = 0; y < image->height; y++) {
			for (int x = 0; x < image->width; x++)
				pixels.push_back((uint32_t)XGetPixel(image, x, y) & 0xffffff);
		}
		XDestroyImage(image);
		return pixels;
	}

	// The headless screenshot in the same form.
	static std::vector<uint32_t> ScreenshotPixels()
	{
		std::vector<uint32_t> pixels = test::TakeScreenshot().pixels;
		for (uint32_t &p : pixels)
			p &= 0xffffff;
		return pixels;
	}

	// Every pixel of the window equals the screenshot; the first few that differ otherwise.
	void ExpectWindowShowsTheScreen()
	{
		ASSERT_TRUE(test::Sync());
		ASSERT_TRUE(mirror::WaitShown(kWait));
		const std::vector<uint32_t> shown = WindowPixels();
		const std::vector<uint32_t> expected = ScreenshotPixels();
		ASSERT_EQ(shown.size(), expected.size());
		int reported = 0;
		size_t differing = 0;
		for (size_t i = 0; i < shown.size(); i++) {
			if (shown[i] == expected[i])
				continue;
			differing++;
			if (reported++ < 5) {
				ADD_FAILURE() << "pixel " << i % (size_t)fInfo.width << ","
							  << i / (size_t)fInfo.width << ": shown " << std::hex << shown[i]
							  << " expected " << expected[i];
			}
		}
		EXPECT_EQ(differing, 0u);
	}

	// Clicks through XTest at screen coordinates (the window sits at the root's origin).
	void FakeClick(int x, int y, unsigned button = 1)
	{
		XTestFakeMotionEvent(fDisplay, 0, x, y, CurrentTime);
		XTestFakeButtonEvent(fDisplay, button, True, CurrentTime);
		XTestFakeButtonEvent(fDisplay, button, False, CurrentTime);
		XFlush(fDisplay);
	}

	void FakeKey(KeySym symbol, bool shifted = false)
	{
		const KeyCode shift = XKeysymToKeycode(fDisplay, XK_Shift_L);
		const KeyCode code = XKeysymToKeycode(fDisplay, symbol);
		ASSERT_NE(code, 0) << "no key gives symbol " << symbol;
		if (shifted)
			XTestFakeKeyEvent(fDisplay, shift, True, CurrentTime);
		XTestFakeKeyEvent(fDisplay, code, True, CurrentTime);
		XTestFakeKeyEvent(fDisplay, code, False, CurrentTime);
		if (shifted)
			XTestFakeKeyEvent(fDisplay, shift, False, CurrentTime);
		XFlush(fDisplay);
	}

	XvfbServer fServer;
	Display *fDisplay = nullptr;
	mirror::Info fInfo;
	Journal fJournal;
};

class KitMirrorPlain : public KitMirror {
protected:
	void SetUp() override { Up(false); }
};

TEST_F(KitMirror, TheWindowShowsTheScreenshotAfterEachChangeCopyingOnlyTheDamage)
{
	EXPECT_TRUE(fInfo.sharedMemory);
	test::SetDesktopColor(rgb_color{0, 0, 255, 255});
	RecordingWindow *back =
		FilledWindow(&fJournal, BRect(10, 10, 209, 109), rgb_color{255, 0, 0, 255});
	RecordingWindow *front =
		FilledWindow(&fJournal, BRect(150, 60, 349, 259), rgb_color{0, 255, 0, 255});
	ExpectWindowShowsTheScreen();

	// A drawing call: only the window it drew in is copied again.
	const int64_t pixelsBefore = mirror::GetInfo().pixels;
	ASSERT_TRUE(front->Lock());
	BView *view = front->ChildAt(0);
	view->SetHighColor(rgb_color{255, 255, 0, 255});
	view->FillRect(BRect(5, 5, 30, 20));
	front->Unlock();
	ExpectWindowShowsTheScreen();
	const int64_t copied = mirror::GetInfo().pixels - pixelsBefore;
	EXPECT_GT(copied, 0);
	EXPECT_LE(copied, 201 * 201);	// the front window's frame, each edge rounded out

	// A move uncovers what was behind.
	front->Lock();
	front->MoveTo(400, 300);
	front->Unlock();
	ExpectWindowShowsTheScreen();
	// A user's raise and a hide.
	EXPECT_TRUE(test::UserActivate(test::IdOf(back)));
	ExpectWindowShowsTheScreen();
	back->Lock();
	back->Hide();
	back->Unlock();
	ExpectWindowShowsTheScreen();
	QuitWindow(front);
	QuitWindow(back);
	ExpectWindowShowsTheScreen();
}

TEST_F(KitMirrorPlain, WithoutSharedMemoryPlainImagesShowTheSameScreen)
{
	EXPECT_FALSE(fInfo.sharedMemory);
	RecordingWindow *w =
		FilledWindow(&fJournal, BRect(30, 40, 229, 139), rgb_color{10, 200, 30, 255});
	ExpectWindowShowsTheScreen();
	w->Lock();
	w->MoveTo(500, 500);
	w->Unlock();
	ExpectWindowShowsTheScreen();
	QuitWindow(w);
}

TEST_F(KitMirror, XTestInputReachesTheViewsHooks)
{
	InputView *view;
	RecordingWindow *w =
		FilledWindow(&fJournal, BRect(100, 50, 299, 149), rgb_color{0, 0, 0, 255}, &view);
	ASSERT_TRUE(mirror::WaitShown(kWait));
	FakeClick(120, 80);
	EXPECT_TRUE(fJournal.WaitFor("down 20,30 buttons 1"));
	EXPECT_TRUE(fJournal.WaitFor("up 20,30"));
	// X's third button is the kit's secondary one.
	FakeClick(130, 60, 3);
	EXPECT_TRUE(fJournal.WaitFor("down 30,10 buttons 2"));
	EXPECT_TRUE(eventually([&] { return test::ActiveWindow() == test::IdOf(w); }));

	ASSERT_TRUE(w->Lock());
	view->MakeFocus();
	w->Unlock();
	// Keys of the kit's key map, with the modifiers held.
	FakeKey(XK_a);
	EXPECT_TRUE(fJournal.WaitFor("key a"));
	FakeKey(XK_a, true);
	EXPECT_TRUE(fJournal.WaitFor("key A"));
	FakeKey(XK_Return);
	EXPECT_TRUE(fJournal.WaitFor("key \n"));
	// A character the key map has no key for comes as UTF-8 text: give a spare key one.
	int low, high;
	XDisplayKeycodes(fDisplay, &low, &high);
	int perKey;
	KeySym *map = XGetKeyboardMapping(fDisplay, (KeyCode)low, high - low + 1, &perKey);
	int spare = 0;
	for (int code = high; code >= low && spare == 0; code--) {
		bool empty = true;
		for (int i = 0; i < perKey; i++)
			empty = empty && map[(code - low) * perKey + i] == NoSymbol;
		if (empty)
			spare = code;
	}
	XFree(map);
	ASSERT_NE(spare, 0);
	KeySym eacute[2] = {XK_eacute, XK_Eacute};
	XChangeKeyboardMapping(fDisplay, spare, 2, eacute, 1);
	XSync(fDisplay, False);
	FakeKey(XK_eacute);
	EXPECT_TRUE(fJournal.WaitFor("key \xc3\xa9"));

	// Closing the X11 window is the user closing the kit's windows.
	w->fAllowQuit = false;
	XEvent close = {};
	close.xclient.type = ClientMessage;
	close.xclient.window = (::Window)fInfo.window;
	close.xclient.message_type = XInternAtom(fDisplay, "WM_PROTOCOLS", False);
	close.xclient.format = 32;
	close.xclient.data.l[0] = (long)XInternAtom(fDisplay, "WM_DELETE_WINDOW", False);
	close.xclient.data.l[1] = CurrentTime;
	XSendEvent(fDisplay, (::Window)fInfo.window, False, NoEventMask, &close);
	XFlush(fDisplay);
	EXPECT_TRUE(fJournal.WaitFor("quit requested"));
	EXPECT_TRUE(mirror::Running());
	QuitWindow(w);
}

TEST_F(KitMirror, KillingTheServerEndsTheMirrorWithAWarningAndTheKitGoesOn)
{
	RecordingWindow *w =
		FilledWindow(&fJournal, BRect(0, 0, 99, 99), rgb_color{0, 0, 200, 255});
	ASSERT_TRUE(mirror::WaitShown(kWait));
	// The test's own connection goes first: Xlib would end the test with it.
	CloseDisplay();
	StderrCapture capture;
	// The server dies while the mirror is busy sending changes to it.
	std::atomic<bool> changing{true};
	std::thread changer([&] {
		for (uint8_t shade = 0; changing.load(); shade++)
			test::SetDesktopColor(rgb_color{shade, 0, 0, 255});
	});
	EXPECT_TRUE(eventually([] { return mirror::GetInfo().frames > 3; }));
	fServer.Kill();
	EXPECT_TRUE(eventually([] { return !mirror::Running(); }));
	changing = false;
	changer.join();
	const std::string said = capture.Take();
	EXPECT_NE(said.find("yolkit: lost the display \"" + fServer.Name() + "\""), std::string::npos)
		<< said;
	EXPECT_NE(said.find("goes on headless"), std::string::npos) << said;

	// Headless from here: drawing, screenshots and input go on.
	ASSERT_TRUE(w->Lock());
	BView *view = w->ChildAt(0);
	view->SetHighColor(rgb_color{0, 150, 0, 255});
	view->FillRect(BRect(0, 0, 9, 9));
	w->Unlock();
	ASSERT_TRUE(test::Sync());
	EXPECT_EQ(0xFF009600u, test::TakeScreenshot().At(5, 5));
	test::Click(BPoint(50, 50));
	EXPECT_TRUE(fJournal.WaitFor("down 50,50 buttons 1"));
	EXPECT_FALSE(mirror::WaitShown(1000));
	QuitWindow(w);
}

#else

TEST(KitMirror, NeedsX11)
{
	GTEST_SKIP() << "built without libx11-dev, libxext-dev and libxtst-dev "
					"(scripts/install-deps test installs them)";
}

#endif

}  // namespace
}  // namespace kit_test
