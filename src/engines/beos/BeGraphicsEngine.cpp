// YBeGraphicsEngine: starting and cancelling the graphics task, the objects it makes, the
// desktop, the workspace and the cursor.

#include "engines/beos/BeGraphicsEngine.h"

#include <new>

#include <yolxx/app/Application.h>
#include <yolxx/app/Cursor.h>
#include <yolxx/app/Handler.h>
#include <yolxx/app/MessageFilter.h>
#include <yolxx/graphics/GraphicsContext.h>
#include <yolxx/kernel/Semaphore.h>
#include <yolxx/kernel/Thread.h>
#include <yolxx/kernel/Time.h>
#include <yolxx/support/Log.h>

#include "engines/beos/BeGraphicsDrawable.h"
#include "engines/beos/BeGraphicsWindow.h"
#include "engines/beos/DefaultFonts.h"
#include "engines/beos/EngineTask.h"
#include "engines/beos/FontBe.h"
#include "engines/beos/NativeWindow.h"
#include "platform/kit/AppDefs.h"
#include "platform/kit/Application.h"
#include "platform/kit/InterfaceDefs.h"
#include "platform/kit/Screen.h"

namespace {

// How long Cancel waits for the task before it asks again.
constexpr y_bigtime_t kQuitRetry = 1000000;

// The application's messenger, read under the lock it changes under.
YMessenger
ApplicationMessenger()
{
	YLocker *locker = yol_get_handler_operator_locker();
	const bool locked = locker != NULL && locker->Lock();
	YMessenger messenger = yol_app_messenger;
	if (locked)
		locker->Unlock();
	return messenger;
}

}	// namespace

YBeGraphicsEngine::YBeGraphicsEngine() {}

YBeGraphicsEngine::~YBeGraphicsEngine()
{
	// The application cancels first; an engine deleted running must not leave its task behind.
	Cancel();
}

y_status_t
YBeGraphicsEngine::Initalize()
{
	YMessageFilter *filter
		= new (std::nothrow) YMessageFilter(Y_CLIPBOARD_CHANGED, __yol_clipboard_filter);
	YApplication *app = yol_app;
	// The application's lock is taken and released before the engine's is requested, so this
	// method never holds both. The filter is optional: without it the engine still starts.
	if (filter != NULL && app != NULL && app->Lock()) {
		if (!app->AddFilter(filter)) {
			delete filter;
			filter = NULL;
		}
		app->Unlock();
	} else {
		delete filter;
		filter = NULL;
	}
	const YMessenger application = ApplicationMessenger();

	if (!Lock()) {
		_RemoveFilter(filter);
		return Y_ERROR;
	}
	// A second call while the task exists succeeds without starting another; the filter just added
	// is taken out again.
	if (fTask != NULL) {
		Unlock();
		_RemoveFilter(filter);
		return Y_OK;
	}
	// The count starts at 0, so the acquire below blocks until the task signals through
	// _SignalReady.
	fReady = yol_create_sem(0, NULL, 0);
	if (fReady == NULL) {
		Unlock();
		_RemoveFilter(filter);
		return Y_ERROR;
	}
	// The task reads this state, so it is filled in before the thread is resumed. The engine lock
	// stays held until the bookkeeping is complete, and _SignalReady waits for it.
	fApplication = application;
	SetQuitting(false);
	fTask = yol_create_thread(yol_beos_graphics_task, Y_URGENT_DISPLAY_PRIORITY, this, NULL);
	if (fTask == NULL || yol_resume_thread(fTask) != Y_OK) {
		YOL_WARNING("[GRAPHICS]: %s --- Unable to resume graphics thread!", "Initalize");
		if (fTask != NULL)
			yol_delete_thread(fTask);
		yol_delete_sem(fReady);
		fTask = NULL;
		fReady = NULL;
		Unlock();
		_RemoveFilter(filter);
		return Y_ERROR;
	}
	yol_set_thread_name(fTask, "yol-graphics");
	SetTaskRunning(true);
	fClipboardFilter = filter;
	yol_sem *ready = fReady;
	Unlock();

	int64 count = 1;
	// The task tells its outcome by how much it releases. Released by 1, the acquire leaves 0 and
	// the start succeeded; released by 2, it leaves 1 and the start failed.
	if (yol_acquire_sem(ready) == Y_OK && yol_get_sem_count(ready, &count) == Y_OK
		&& count <= 0) {
		Lock();
		yol_delete_sem(fReady);
		fReady = NULL;
		Unlock();
		// Input is routed only after the task has reported that it is ready.
		fRoutesInput.store(true, std::memory_order_release);
		yol_be_provide_default_fonts(true);
		return Y_OK;
	}

	YOL_WARNING("[GRAPHICS]: %s --- BApplication task run failed!", "Initalize");
	int32 status;
	// The task is waited for without the engine lock, which it may need for its last calls. Only
	// when it has ended are its thread and semaphore deleted.
	yol_wait_for_thread(fTask, &status);
	Lock();
	yol_delete_thread(fTask);
	yol_delete_sem(fReady);
	fTask = NULL;
	fReady = NULL;
	fClipboardFilter = NULL;
	fLoop = yolkit::BMessenger();
	SetTaskRunning(false);
	Unlock();
	_RemoveFilter(filter);
	return Y_ERROR;
}

// The messenger is stored before the semaphore is released, so it is in place when Initalize
// continues. After the handshake fReady is NULL and a further signal releases nothing.
void
YBeGraphicsEngine::_SignalReady(int32 count, const yolkit::BMessenger *loop)
{
	Lock();
	if (loop != NULL)
		fLoop = *loop;
	if (fReady != NULL)
		yol_release_sem_etc(fReady, count, 0);
	Unlock();
}

bool
YBeGraphicsEngine::_IsQuitting()
{
	Lock();
	const bool quitting = IsQuitting();
	Unlock();
	return quitting;
}

YMessenger
YBeGraphicsEngine::_ApplicationMessenger()
{
	Lock();
	YMessenger messenger = fApplication;
	Unlock();
	return messenger;
}

// Deletes the filter whether or not it is attached, detaching it first under its looper's lock.
// Callers release the engine lock beforehand, so the two locks do not nest.
void
YBeGraphicsEngine::_RemoveFilter(YMessageFilter *filter)
{
	if (filter == NULL)
		return;
	YLooper *looper = filter->Looper();
	if (looper != NULL && looper->Lock()) {
		looper->RemoveFilter(filter);
		looper->Unlock();
	}
	delete filter;
}

void
YBeGraphicsEngine::Cancel()
{
	if (!Lock())
		return;
	if (fTask == NULL) {
		Unlock();
		return;
	}
	// A handle of its own lets this call wait without the engine lock, even if another Cancel
	// deletes fTask meanwhile.
	yol_thread *task = yol_open_thread(yol_get_thread_id(fTask));
	if (task == NULL) {
		Unlock();
		return;
	}
	SetQuitting(true);
	const yolkit::BMessenger loop = fLoop;
	Unlock();

	// The application may be going: native input stops here, and the native windows end before
	// the task does (in both modes, so none outlives the engine).
	fRoutesInput.store(false, std::memory_order_release);
	yol_be_provide_default_fonts(false);
	yol_be_native_windows_quit(this);

	// Only the task's own looper is asked: in hidden-window mode the host application stays.
	int32 status;
	// The quit request is sent again after each timeout, in case an earlier one had no effect; any
	// other result of the wait ends the loop.
	do {
		loop.SendMessage(yolkit::B_QUIT_REQUESTED);
	} while (yol_wait_for_thread_etc(task, &status, Y_RELATIVE_TIMEOUT, kQuitRetry)
		== Y_TIMED_OUT);

	Lock();
	// Tested again because the lock was released during the wait: of two concurrent calls only the
	// first frees the shared thread and semaphore. Each frees its own handle below.
	if (fTask != NULL) {
		yol_delete_thread(fTask);
		yol_delete_sem(fReady);
		fTask = NULL;
		fReady = NULL;
	}
	SetTaskRunning(false);
	fLoop = yolkit::BMessenger();
	fApplication = YMessenger();
	YMessageFilter *filter = fClipboardFilter;
	fClipboardFilter = NULL;
	Unlock();
	yol_delete_thread(task);
	_RemoveFilter(filter);
}

YGraphicsContext *
YBeGraphicsEngine::CreateContext()
{
	return new (std::nothrow) YGraphicsContext;
}

YGraphicsDrawable *
YBeGraphicsEngine::CreatePixmap(uint32 w, uint32 h)
{
	YBeGraphicsDrawable *pixmap = new (std::nothrow) YBeGraphicsDrawable(this, w, h);
	// The caller gets either a usable pixmap or NULL, never one that fails InitCheck.
	if (pixmap != NULL && pixmap->InitCheck() != Y_OK) {
		delete pixmap;
		pixmap = NULL;
	}
	return pixmap;
}

YGraphicsWindow *
YBeGraphicsEngine::CreateWindow(int32 x, int32 y, uint32 w, uint32 h)
{
	if (InitCheck() != Y_OK)
		return NULL;
	YBeGraphicsWindow *window = new (std::nothrow) YBeGraphicsWindow(this, x, y, w, h);
	if (window != NULL && window->InitCheck() != Y_OK) {
		delete window;
		window = NULL;
	}
	return window;
}

y_status_t
YBeGraphicsEngine::InitalizeFonts()
{
	return yol_be_register_fonts(this, false);
}

void
YBeGraphicsEngine::DestroyFonts()
{
	yol_be_destroy_fonts();
}

y_status_t
YBeGraphicsEngine::UpdateFonts(bool check_only)
{
	// The lock is not held across the registration: the registry's lock comes first.
	if (InitCheck() != Y_OK)
		return Y_ERROR;
	if (check_only) {
		YOL_WARNING("[GRAPHICS]: %s --- check_only not implement yet.", "UpdateFonts");
		return Y_ERROR;
	}
	return yol_be_register_fonts(this, true);
}

y_status_t
YBeGraphicsEngine::GetDesktopBounds(uint32 *width, uint32 *height)
{
	const yolkit::BRect frame = yolkit::BScreen(yolkit::B_MAIN_SCREEN_ID).Frame();
	// The frame's edges are inclusive: 0 to 1023 is a width of 1024.
	if (width != NULL)
		*width = (uint32)(frame.right - frame.left) + 1;
	if (height != NULL)
		*height = (uint32)(frame.bottom - frame.top) + 1;
	return Y_OK;
}

y_status_t
YBeGraphicsEngine::GetCurrentWorkspace(uint32 *workspace)
{
	// The result is a bit mask, not an index: the kit's workspace 2 is reported as 4.
	if (workspace != NULL)
		*workspace = 1U << (uint32)yolkit::current_workspace();
	return Y_OK;
}

y_status_t
YBeGraphicsEngine::SetCursor(const void *cursor_data)
{
	yolkit::BApplication *app = yolkit::be_app;
	if (app == NULL)
		return Y_ERROR;
	// Data shows the cursor first, undoing an earlier hide; NULL hides it.
	if (cursor_data != NULL) {
		app->ShowCursor();
		app->SetCursor(cursor_data);
	} else {
		app->HideCursor();
	}
	return Y_OK;
}

y_status_t
YBeGraphicsEngine::GetDefaultCursor(YCursor *cursor)
{
	if (cursor == NULL)
		return Y_ERROR;
	*cursor = YCursor(yolkit::B_HAND_CURSOR);
	return Y_OK;
}
