#pragma once
// The controls tests' fixture, shared by every controls test file.
//
// How to use it:
// - Recording engine (call sequences, memory images, the fixed-metric test font): derive the
//   test from RecordingControls. SetUp runs an application on the recording engine on a thread
//   of its own and shows fWindow, a KeeperWindow at screen (100, 100) with extents 400 x 300,
//   active. Put controls in it with Add(view) (window locked, then idle), take them out with
//   Remove(view) (which deletes them); run code on the window with Locked([&] { ... }). Input goes through the application as an engine posts it
//   (Press, Release, Move, KeyDown, KeyUp, Click: window coordinates, screen fields filled in;
//   Inject(message) for any other) or straight into the window's queue (Post(message)). Each
//   input helper waits, bounded, until the window is idle. Pixels: Pixel(x, y) and Pixels(rect)
//   read the engine window's memory image (what reached the "screen"); recording::TheLog() holds
//   every engine call (Mark() before, TheLog().Texts(mark) after).
// - Built-in engine over the kit's virtual screen (input at screen coordinates, screenshots):
//   derive from ScreenControls. SetUp resets the kit, pins the kit's fonts to DejaVu, runs an
//   application on the built-in engine and shows fWindow at the same place, active. The same
//   helper names inject through the kit at screen coordinates (window point + (100, 100));
//   Pixel and Pixels read a screenshot.
// - A table meant for both engines takes a ControlsBase *: Add, Remove, Locked, WaitIdle,
//   Hover(point) (the pointer over a window point, no button held), Pixel, Pixels and
//   MatchesGolden are public and virtual where the engines differ.
// - Both: fWindow keeps a copy of every message that reaches its MessageReceived (what controls
//   send their window): WaitFor(what), Count(what), Messages(what). A KeeperLooper is a target
//   of its own that keeps the same way; fOnKeep runs in the receiving thread (for a window, with
//   it locked) before the copy is kept. WaitIdle() is the bounded idle wait.
// - Goldens: MatchesGolden(rect, "button-pressed") compares Pixels(rect) with
//   tests/controls/golden/button-pressed.png (prefix every name with the helper's own: "button-",
//   "check-", "radio-", ...); YOLXX_WRITE_GOLDEN=1 writes the golden instead. A mismatch writes
//   actual, expected and difference pictures under render-failures/ in the build tree. Assert a
//   few probe pixels from the geometry besides, so that a golden cannot bless a wrong drawing.

#include <stdlib.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <yolxx/app/Application.h>
#include <yolxx/app/Looper.h>
#include <yolxx/app/Message.h>
#include <yolxx/graphics/GuiEvents.h>
#include <yolxx/interface/View.h>
#include <yolxx/interface/Window.h>

#include "app/ApplicationTestUtil.h"
#include "common/PngFile.h"
#include "common/Wait.h"
#include "engines/beos/EndToEndTestUtil.h"
#include "interface/EventTestUtil.h"
#include "interface/InterfaceTestUtil.h"
#include "interface/RecordingEngine.h"
#include "platform/kit/Font.h"
#include "platform/kit/KitTest.h"
#include "storage/StorageTestUtil.h"

namespace control_test {

using Texts = std::vector<std::string>;

// Where the tests' window lies on the screen, and its size as extents.
const YPoint kWindowLeftTop(100, 100);
const YRect kWindowFrame(100, 100, 500, 400);

// Kit key codes of the keys controls answer.
constexpr int32 kEnterKey = 0x47;
constexpr int32 kSpaceKey = 0x5e;

// Copies of the messages that reached something, from any thread; waits are bounded.
class MessageKeeper {
public:
	void Keep(const YMessage *message)
	{
		if (fOnKeep)
			fOnKeep(message);
		std::lock_guard<std::mutex> guard(fLock);
		fMessages.push_back(*message);
		fChanged.notify_all();
	}
	// The first message with that code after skip others of it, within the deadline.
	bool WaitFor(uint32 what, YMessage *out = nullptr, int32 skip = 0)
	{
		std::unique_lock<std::mutex> guard(fLock);
		return test_wait::WaitUntil(fChanged, guard, [&] {
			int32 seen = 0;
			for (const YMessage &m : fMessages) {
				if (m.what == what && seen++ == skip) {
					if (out != nullptr)
						*out = m;
					return true;
				}
			}
			return false;
		});
	}
	int32 Count(uint32 what)
	{
		std::lock_guard<std::mutex> guard(fLock);
		int32 n = 0;
		for (const YMessage &m : fMessages)
			n += m.what == what ? 1 : 0;
		return n;
	}
	// Those with the code (every one for 0), in order.
	std::vector<YMessage> Messages(uint32 what = 0)
	{
		std::lock_guard<std::mutex> guard(fLock);
		std::vector<YMessage> found;
		for (const YMessage &m : fMessages) {
			if (what == 0 || m.what == what)
				found.push_back(m);
		}
		return found;
	}
	void Clear()
	{
		std::lock_guard<std::mutex> guard(fLock);
		fMessages.clear();
	}

	// Runs in the receiving thread before the copy is kept; set it before messages can come.
	std::function<void(const YMessage *)> fOnKeep;

private:
	std::mutex fLock;
	std::condition_variable fChanged;
	std::vector<YMessage> fMessages;
};

// A window that keeps what reaches its own MessageReceived.
class KeeperWindow : public YWindow, public MessageKeeper {
public:
	explicit KeeperWindow(YRect frame = kWindowFrame, const char *title = "controls",
		uint32 flags = 0)
		: YWindow(frame, title, Y_TITLED_WINDOW, flags) {}

	void MessageReceived(YMessage *message) override { Keep(message); }
};

// A looper of its own as a target; Run it, quit it with messaging_test::QuitLooper.
class KeeperLooper : public YLooper, public MessageKeeper {
public:
	explicit KeeperLooper(const char *name = "keeper") : YLooper(name) {}

	void MessageReceived(YMessage *message) override { Keep(message); }
};

// A handler the test adds to a looper of its choice.
class KeeperHandler : public YHandler, public MessageKeeper {
public:
	explicit KeeperHandler(const char *name = "keeper handler") : YHandler(name) {}

	void MessageReceived(YMessage *message) override { Keep(message); }
};

// True once the looper's queue is empty, seen with the looper locked (so nothing is being
// dispatched); false when the deadline passes first. For the application: every input it got
// has been passed on to its window.
inline bool
WaitForLooperIdle(YLooper *looper)
{
	return test_wait::WaitUntil([&] {
		if (looper->LockWithTimeout(10000) != Y_OK)
			return false;
		YMessageQueue *queue = looper->MessageQueue();
		bool empty = false;
		if (queue->Lock()) {
			empty = queue->IsEmpty();
			queue->Unlock();
		}
		looper->Unlock();
		return empty;
	});
}

// The path of a golden picture of the controls tests.
inline std::string
GoldenPath(const std::string &name)
{
	return std::string(YOLXX_TEST_SOURCE_DIR) + "/controls/golden/" + name + ".png";
}

// Pixels against the golden (written instead with YOLXX_WRITE_GOLDEN set).
inline testing::AssertionResult
PixelsMatchGolden(const std::vector<y_rgb_color> &actual, int32 width, int32 height,
	const std::string &name)
{
	const std::string path = GoldenPath(name);
	if (getenv("YOLXX_WRITE_GOLDEN") != NULL) {
		if (!test_png::Write(path, actual, width, height))
			return testing::AssertionFailure() << "cannot write " << path;
		return testing::AssertionSuccess();
	}
	std::vector<y_rgb_color> expected;
	int w = 0, h = 0;
	if (!test_png::Read(path, &expected, &w, &h))
		return testing::AssertionFailure() << "cannot read " << path
										   << " (YOLXX_WRITE_GOLDEN=1 writes it)";
	if (w != width || h != height)
		return testing::AssertionFailure() << name << " is " << w << "x" << h << ", not "
										   << width << "x" << height;
	return engine_test::SamePixels(actual, expected, width, height, name);
}

// Screen pixels against the golden. The screen may still be taking the last of what the window
// drew (a redraw on activation or focus that the kit delivers after the idle wait), so it gets
// until the deadline to come to the golden before the exact comparison.
inline testing::AssertionResult
ScreenMatchesGolden(int32 left, int32 top, int32 width, int32 height, const std::string &name)
{
	std::vector<y_rgb_color> expected;
	int w = 0, h = 0;
	if (getenv("YOLXX_WRITE_GOLDEN") == NULL && test_png::Read(GoldenPath(name), &expected, &w, &h)
		&& w == width && h == height) {
		test_wait::WaitUntil([&] {
			return engine_test::ScreenPixels(left, top, width, height) == expected;
		});
	}
	return PixelsMatchGolden(engine_test::ScreenPixels(left, top, width, height), width, height,
		name);
}

inline bool
SameColor(y_rgb_color a, y_rgb_color b)
{
	return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

inline std::string
ColorText(y_rgb_color c)
{
	return "(" + std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue)
		+ ")";
}

// What both fixtures share: the window, the lock helper, the idle wait, the pixels and the input
// that both engines give alike. Public, so that a table shared by tests on both engines can take
// a ControlsBase.
class ControlsBase : public ::testing::Test {
public:
	// Runs f with the window locked.
	void Locked(const std::function<void()> &f)
	{
		ASSERT_TRUE(fWindow->Lock());
		f();
		fWindow->Unlock();
	}
	// Adds a top-level view, then waits until it is drawn.
	void Add(YView *view)
	{
		Locked([&] { fWindow->AddChild(view); });
		EXPECT_TRUE(WaitIdle());
	}
	// Takes the view out of the window and deletes it.
	void Remove(YView *view)
	{
		Locked([&] { view->RemoveSelf(); });
		delete view;
		EXPECT_TRUE(WaitIdle());
	}
	// Straight into the window's queue.
	void Post(const YMessage &message)
	{
		ASSERT_EQ(fWindow->PostMessage(&message), Y_OK);
		EXPECT_TRUE(WaitIdle());
	}

	virtual bool WaitIdle() = 0;
	// The pointer moved to a window point with no button held.
	virtual void Hover(YPoint where) = 0;
	// What reached the screen, window coordinates.
	virtual y_rgb_color Pixel(int32 x, int32 y) = 0;
	virtual std::vector<y_rgb_color> Pixels(YRect rect) = 0;
	// Pixels(rect) against golden/<name>.png.
	virtual testing::AssertionResult MatchesGolden(YRect rect, const std::string &name)
	{
		return PixelsMatchGolden(Pixels(rect), (int32)rect.Width() + 1,
			(int32)rect.Height() + 1, name);
	}

	KeeperWindow *fWindow = nullptr;
};

// An application on the recording engine with fWindow shown and active.
class RecordingControls : public ControlsBase {
public:
	void SetUp() override
	{
		fApp = new interface_test::RecordingApp(true);
		fWindow = new KeeperWindow;
		ASSERT_TRUE(fWindow->Lock());
		fWindow->Show();
		fWindow->Activate(true);
		fWindow->Unlock();
		ASSERT_TRUE(WaitIdle());
	}
	void TearDown() override
	{
		if (fWindow != nullptr && fWindow->Lock())
			fWindow->Quit();
		delete fApp;
	}

	// The application has passed its input on, and the window is idle.
	bool WaitIdle() override
	{
		return WaitForLooperIdle(fApp->Get()) && interface_test::WaitForIdle(fWindow);
	}

	// As the engine posts input: to the application, aimed at the window.
	void Inject(const YMessage &message)
	{
		ASSERT_EQ(recording::EngineWindow(fWindow)->PostInput(message), Y_OK);
		EXPECT_TRUE(WaitIdle());
	}
	// Window coordinates; the screen point is filled in.
	void Press(YPoint where, int32 buttons = Y_PRIMARY_MOUSE_BUTTON)
	{
		Inject(event_test::Mouse(Y_MOUSE_DOWN, where, kWindowLeftTop, buttons));
	}
	void Release(YPoint where)
	{
		Inject(event_test::Mouse(Y_MOUSE_UP, where, kWindowLeftTop));
	}
	void Move(YPoint where, int32 buttons = Y_PRIMARY_MOUSE_BUTTON)
	{
		Inject(event_test::Mouse(Y_MOUSE_MOVED, where, kWindowLeftTop, buttons));
	}
	void Click(YPoint where)
	{
		Move(where, 0);
		Press(where);
		Release(where);
	}
	void KeyDown(const char *bytes) { Inject(event_test::Key(Y_KEY_DOWN, bytes)); }
	void KeyUp(const char *bytes) { Inject(event_test::Key(Y_KEY_UP, bytes)); }

	void Hover(YPoint where) override { Move(where, 0); }

	// The engine window's memory image, window coordinates.
	y_rgb_color Pixel(int32 x, int32 y) override
	{
		return recording::EngineWindow(fWindow)->Pixel(x, y);
	}
	std::vector<y_rgb_color> Pixels(YRect rect) override
	{
		std::vector<y_rgb_color> pixels;
		for (int32 y = (int32)rect.top; y <= (int32)rect.bottom; y++) {
			for (int32 x = (int32)rect.left; x <= (int32)rect.right; x++)
				pixels.push_back(Pixel(x, y));
		}
		return pixels;
	}
	interface_test::RecordingApp *fApp = nullptr;
};

// An application on the built-in engine over the kit's virtual screen, the kit's fonts pinned,
// with fWindow shown and active.
class ScreenControls : public ControlsBase {
public:
	void SetUp() override
	{
		yolkit::test::Reset();
		setenv("HOME", fHome.Root().c_str(), 1);
		const std::string dejaVu = "/usr/share/fonts/truetype/dejavu/";
		const std::string files = dejaVu + "DejaVuSans.ttf:" + dejaVu + "DejaVuSans-Bold.ttf:"
			+ dejaVu + "DejaVuSansMono.ttf:" + dejaVu + "DejaVuSerif.ttf";
		setenv("YOLXX_KIT_FONTS", files.c_str(), 1);
		yolkit::fonts::ReloadForTests();
		yolkit::test::SetDesktopColor({40, 60, 80, 255});
		fApp = new app_test::RunningApplication<YApplication>(
			"application/x-vnd.yolxx-controls-test", true);
		fWindow = new KeeperWindow;
		ASSERT_TRUE(fWindow->Lock());
		fWindow->Show();
		fWindow->Activate(true);
		fWindow->Unlock();
		ASSERT_TRUE(WaitIdle());
	}
	void TearDown() override
	{
		if (fWindow != nullptr && fWindow->Lock())
			fWindow->Quit();
		delete fApp;
		yolkit::test::Reset();
	}

	// The kit has delivered its input, the application has passed it on, the window is idle and
	// the kit has carried out what the window asked.
	bool WaitIdle() override
	{
		return yolkit::test::Sync() && WaitForLooperIdle(fApp->Get())
			&& engine_test::WaitForIdle(fWindow);
	}

	static yolkit::BPoint OnScreen(YPoint where)
	{
		return yolkit::BPoint(where.x + kWindowLeftTop.x, where.y + kWindowLeftTop.y);
	}
	// Window coordinates, injected at the screen point.
	void Press(YPoint where, uint32 button = yolkit::B_PRIMARY_MOUSE_BUTTON)
	{
		yolkit::test::MouseDown(OnScreen(where), button);
		EXPECT_TRUE(WaitIdle());
	}
	void Release(YPoint where, uint32 button = yolkit::B_PRIMARY_MOUSE_BUTTON)
	{
		yolkit::test::MouseUp(OnScreen(where), button);
		EXPECT_TRUE(WaitIdle());
	}
	void Move(YPoint where)
	{
		yolkit::test::MouseMove(OnScreen(where));
		EXPECT_TRUE(WaitIdle());
	}
	void Hover(YPoint where) override { Move(where); }
	void Click(YPoint where)
	{
		Move(where);
		Press(where);
		Release(where);
	}
	// Kit key codes (kEnterKey, kSpaceKey).
	void KeyDown(int32 key)
	{
		yolkit::test::KeyDown(key);
		EXPECT_TRUE(WaitIdle());
	}
	void KeyUp(int32 key)
	{
		yolkit::test::KeyUp(key);
		EXPECT_TRUE(WaitIdle());
	}

	// A screenshot's pixels, window coordinates.
	y_rgb_color Pixel(int32 x, int32 y) override
	{
		return engine_test::ScreenPixels(x + (int32)kWindowLeftTop.x,
			y + (int32)kWindowLeftTop.y, 1, 1)[0];
	}
	std::vector<y_rgb_color> Pixels(YRect rect) override
	{
		return engine_test::ScreenPixels((int32)(rect.left + kWindowLeftTop.x),
			(int32)(rect.top + kWindowLeftTop.y), (int32)rect.Width() + 1,
			(int32)rect.Height() + 1);
	}
	testing::AssertionResult MatchesGolden(YRect rect, const std::string &name) override
	{
		return ScreenMatchesGolden((int32)(rect.left + kWindowLeftTop.x),
			(int32)(rect.top + kWindowLeftTop.y), (int32)rect.Width() + 1,
			(int32)rect.Height() + 1, name);
	}
	// The kit's screen id of fWindow (0 when unknown).
	int32 WindowId()
	{
		for (const yolkit::test::WindowInfo &info : yolkit::test::Windows()) {
			if (info.title == "controls")
				return info.id;
		}
		return 0;
	}

	storage_test::TempTree fHome;
	app_test::RunningApplication<YApplication> *fApp = nullptr;
};

}	// namespace control_test
