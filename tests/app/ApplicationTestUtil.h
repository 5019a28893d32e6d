#pragma once
// Helpers of the application tests: an application running on a thread of the test's own, a
// view of the application's insides, and an engine that records the cursor calls.

#include <stdlib.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <yolxx/app/Application.h>
#include <yolxx/app/Cursor.h>
#include <yolxx/graphics/GraphicsEngine.h>

#include "MessagingTestUtil.h"

class YApplicationInspector {
public:
	static YGraphicsEngine *Engine(const YApplication *app) { return app->fGraphicsEngine; }
	static yol_addon *Addon(const YApplication *app) { return app->fGraphicsAddon; }
	// Gives the application an engine it then owns.
	static void SetEngine(YApplication *app, YGraphicsEngine *engine)
	{
		app->fGraphicsEngine = engine;
	}
	static const YCursor &Cursor(const YApplication *app) { return app->fCursor; }
	static bool Obscured(const YApplication *app) { return app->fCursorObscured; }
};

namespace app_test {

using messaging_test::Counter;

// Records the cursor data the application hands it (NULL: hidden), under its own lock.
class CursorEngine : public YGraphicsEngine {
public:
	y_status_t Initalize() override { return Y_OK; }
	void Cancel() override {}
	YGraphicsContext *CreateContext() override { return nullptr; }
	YGraphicsDrawable *CreatePixmap(uint32, uint32) override { return nullptr; }
	YGraphicsWindow *CreateWindow(int32, int32, uint32, uint32) override { return nullptr; }
	y_status_t InitalizeFonts() override { return Y_OK; }
	void DestroyFonts() override {}
	y_status_t UpdateFonts(bool) override { return Y_OK; }
	y_status_t GetDesktopBounds(uint32 *, uint32 *) override { return Y_ERROR; }
	y_status_t GetCurrentWorkspace(uint32 *) override { return Y_ERROR; }
	y_status_t SetCursor(const void *data) override
	{
		std::lock_guard<std::mutex> guard(fLock);
		fCalls.push_back(data == nullptr ? std::string("hidden")
			: std::string(static_cast<const char *>(data), YCursor(data).DataLength()));
		fChanged.Add();
		return Y_OK;
	}
	y_status_t GetDefaultCursor(YCursor *) override { return Y_ERROR; }

	std::vector<std::string> Calls()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fCalls;
	}
	Counter fChanged;

private:
	std::mutex fLock;
	std::vector<std::string> fCalls;
};

// The bytes of a cursor as CursorEngine records them.
inline std::string
Bytes(const YCursor *cursor)
{
	return std::string(static_cast<const char *>(cursor->Data()), cursor->DataLength());
}

// An application of the given class running on a thread of its own until it is asked to quit.
template <class App = YApplication>
class RunningApplication {
public:
	template <class... Args>
	explicit RunningApplication(Args... args)
	{
		Counter made;
		fThread = std::thread([&, args...] {
			fApp = new App(args...);
			made.Add();
			fApp->Run();
			fRunReturned = true;
			fAfterRun(fApp);
			delete fApp;
		});
		EXPECT_TRUE(made.WaitFor(1));
	}
	~RunningApplication() { Stop(); }

	// Asks the application to quit and waits for its thread.
	void Stop()
	{
		if (!fThread.joinable())
			return;
		yol_app_messenger.SendMessage(Y_QUIT_REQUESTED);
		fThread.join();
	}

	App *operator->() const { return fApp; }
	App *Get() const { return fApp; }

	// Run on the application thread after Run returned, before the deletion.
	std::function<void(App *)> fAfterRun = [](App *) {};
	std::atomic<bool> fRunReturned{false};

private:
	std::thread fThread;
	App *fApp = nullptr;
};

}	// namespace app_test
