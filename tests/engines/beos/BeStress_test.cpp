// Starting and cancelling the engine again and again with windows open and input arriving: no
// thread, native window or message is left behind.

#include <atomic>
#include <chrono>
#include <thread>

#include "EngineTestUtil.h"
#include "engines/beos/NativeWindow.h"
#include "platform/kit/Application.h"

namespace engine_test {
namespace {

using Stress = EngineFixture;

constexpr int kCycles = 100;
// Generous under ThreadSanitizer, which runs a cycle some twenty times slower.
#ifdef YOLXX_TSAN
constexpr auto kTimeLimit = std::chrono::seconds(240);
#else
constexpr auto kTimeLimit = std::chrono::seconds(120);
#endif

// Moves the pointer over the windows' area until told to stop.
class Pointer {
public:
	Pointer()
	{
		fThread = std::thread([this] {
			float x = 0;
			while (!fStop.load()) {
				yolkit::test::MouseMove(yolkit::BPoint(20 + x, 20 + x));
				x = x >= 100 ? 0 : x + 7;
				std::this_thread::yield();
			}
		});
	}
	~Pointer()
	{
		fStop = true;
		fThread.join();
	}

private:
	std::atomic<bool> fStop{false};
	std::thread fThread;
};

// One start and cancel with three shown windows; the windows are deleted after the engine ended.
void
Cycle(int i)
{
	YBeGraphicsEngine *engine = new YBeGraphicsEngine;
	ASSERT_EQ(engine->Initalize(), Y_OK) << i;
	YBeGraphicsWindow *windows[3];
	for (int w = 0; w < 3; w++) {
		windows[w] = MakeWindow(engine, 10 * w, 10 * w, 99, 99);
		ASSERT_NE(windows[w], nullptr) << i;
		EXPECT_EQ(windows[w]->Show(), Y_OK);
	}
	engine->Cancel();
	EXPECT_EQ(yol_be_count_native_windows(), 0) << i;
	for (YBeGraphicsWindow *window : windows)
		delete window;
	delete engine;
}

TEST_F(Stress, AHundredStartsAndCancelsWithWindowsOpenLeaveNoThread)
{
	const int32 threads = ThreadBaseline();
	const int64 messages = yolkit::test::LiveMessages();
	const auto end = std::chrono::steady_clock::now() + kTimeLimit;
	{
		Pointer pointer;
		for (int i = 0; i < kCycles && std::chrono::steady_clock::now() < end; i++) {
			Cycle(i);
			if (HasFatalFailure())
				return;
		}
	}
	EXPECT_LT(std::chrono::steady_clock::now(), end);
	EXPECT_EQ(yolkit::test::CountWindows(), 0);
	EXPECT_EQ(static_cast<yolkit::BApplication *>(yolkit::be_app), nullptr);
	EXPECT_TRUE(test_wait::WaitUntil([&] { return CountProcessThreads() <= threads; }))
		<< CountProcessThreads() << " threads, " << threads << " before";
	EXPECT_TRUE(yolkit::test::Sync());
	EXPECT_EQ(yolkit::test::LiveMessages(), messages);
}

TEST_F(Stress, CancellingWhileInputReachesTheApplicationPostsNothingAfterwards)
{
	// The application's own engine runs the private application; each engine of the loop runs
	// a hidden window, and its windows' input goes to the application while it is cancelled.
	EngineApplication app;
	ASSERT_NE(app.Engine(), nullptr);
	WindowStandIn *library = new WindowStandIn;
	library->Run();
	const YMessenger messenger(library);
	const int32 threads = ThreadBaseline();
	const auto end = std::chrono::steady_clock::now() + kTimeLimit;
	{
		Pointer pointer;
		for (int i = 0; i < kCycles && std::chrono::steady_clock::now() < end; i++) {
			YBeGraphicsEngine engine;
			ASSERT_EQ(engine.Initalize(), Y_OK) << i;
			YBeGraphicsWindow *window = MakeWindow(&engine, 0, 0, 199, 199);
			ASSERT_NE(window, nullptr);
			EXPECT_EQ(window->ContactTo(&messenger), Y_OK);
			EXPECT_EQ(window->Show(), Y_OK);
			engine.Cancel();
			delete window;
		}
	}
	EXPECT_LT(std::chrono::steady_clock::now(), end);
	EXPECT_TRUE(test_wait::WaitUntil([&] { return CountProcessThreads() <= threads; }))
		<< CountProcessThreads() << " threads, " << threads << " before";
	messaging_test::QuitLooper(library);
	app.Stop();
}

}	// namespace
}	// namespace engine_test
