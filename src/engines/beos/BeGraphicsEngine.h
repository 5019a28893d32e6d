#pragma once
// YBeGraphicsEngine: the library's built-in graphics engine, on the kit. Its graphics task (a
// thread of its own, priority 20) runs a private BApplication when the process has none, else a
// small hidden BWindow. It makes the library's contexts, pixmaps (YBeGraphicsDrawable), windows
// (YBeGraphicsWindow) and fonts (YFontBe), bridges the library clipboard and the kit's both ways,
// and guards every kit drawing and font call with its one engine lock (EngineLock.h).
//
// Threads: the application calls Initalize, Cancel and the destructor from its thread; windows
// and views call the rest from theirs. The engine lock guards the ready semaphore, the task
// handle, the clipboard filter and the quitting flag; it is held only briefly here.
//
// | state    | InitCheck | reached by                                                  |
// | new      | Y_NO_INIT | yol_get_built_in_graphics_engine                            |
// | running  | Y_OK      | Initalize: the task said it is ready (semaphore deleted)    |
// | quitting | Y_NO_INIT | Cancel: every drawing and font call fails from here         |
// | ended    | Y_NO_INIT | the task ended; fields cleared; the application deletes it  |

#include <atomic>

#include <yolxx/app/Messenger.h>
#include <yolxx/graphics/GraphicsEngine.h>
#include <yolxx/support/SupportDefs.h>

#include "engines/beos/EngineLock.h"
#include "platform/kit/Messenger.h"

class YMessageFilter;
struct yol_sem;
struct yol_thread;

class YBeGraphicsEngine : public YGraphicsEngine, public YBeEngineLock {
public:
	YBeGraphicsEngine();
	// Only the engine lock goes; the application cancels the engine first.
	~YBeGraphicsEngine() override;

	// 0 when the task runs (also when it already ran), -1 when it could not start or ended
	// before it was ready (nothing left behind then).
	y_status_t Initalize() override;
	// Asks the task to quit, once a second until it ended, and joins it; no-op without task.
	void Cancel() override;

	YGraphicsContext *CreateContext() override;
	YGraphicsDrawable *CreatePixmap(uint32 w, uint32 h) override;
	YGraphicsWindow *CreateWindow(int32 x, int32 y, uint32 w, uint32 h) override;

	y_status_t InitalizeFonts() override;
	void DestroyFonts() override;
	y_status_t UpdateFonts(bool check_only) override;

	y_status_t GetDesktopBounds(uint32 *width, uint32 *height) override;
	y_status_t GetCurrentWorkspace(uint32 *workspace) override;
	y_status_t SetCursor(const void *cursor_data) override;
	y_status_t GetDefaultCursor(YCursor *cursor) override;

	// ---- the graphics task's side (EngineTask.cpp)
	// The task became ready (1) or ended (2): releases the ready semaphore while it exists.
	// `loop` is the looper Cancel asks to quit: the private application or the hidden window.
	void _SignalReady(int32 count, const yolkit::BMessenger *loop);
	// Whether Cancel asked the task to end (takes the lock).
	bool _IsQuitting();

	// ---- the native windows' side (any thread, no lock: a native window thread never waits
	// for the engine lock, which a pixmap's copy to that window holds)
	// False from Cancel on: native input is no longer routed to the application.
	bool _RoutesInput() const { return fRoutesInput.load(std::memory_order_acquire); }
	// A copy of the application's messenger as it was when the engine started (empty without
	// an application), for a new native window.
	YMessenger _ApplicationMessenger();

private:
	void _RemoveFilter(YMessageFilter *filter);
	void _QuitNativeWindows();

	yol_sem *fReady = NULL;
	yol_thread *fTask = NULL;
	YMessageFilter *fClipboardFilter = NULL;
	// What Cancel asks to quit; set by the task when it is ready.
	yolkit::BMessenger fLoop;
	// Under the lock.
	YMessenger fApplication;
	std::atomic<bool> fRoutesInput{false};
};
