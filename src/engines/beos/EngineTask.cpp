// The graphics task: a private kit application or a hidden window, the ready signal, the
// platform's quit request, and the clipboard bridge.

#include "engines/beos/EngineTask.h"

#include <string.h>

#include <yolxx/app/AppDefs.h>
#include <yolxx/app/Application.h>
#include <yolxx/app/Clipboard.h>
#include <yolxx/app/Message.h>
#include <yolxx/app/TypeConstants.h>
#include <yolxx/support/Log.h>

#include "engines/beos/BeGraphicsEngine.h"
#include "platform/kit/Clipboard.h"
#include "platform/kit/Message.h"
#include "platform/kit/Messenger.h"

using namespace yolkit;

namespace {

const char *const kTextType = "text/plain";
const char *const kFromGui = "yol:msg_from_gui";

// The library application, asked to quit when the platform asks the task to.
void
AskApplicationToQuit(YBeGraphicsEngine *engine)
{
	YMessage quit(Y_QUIT_REQUESTED);
	engine->_ApplicationMessenger().SendMessage(&quit);
}

// Ready (1): the task's loop runs; Initalize may return.
void
SignalReady(YBeGraphicsEngine *engine, BLooper *loop)
{
	BMessenger messenger(loop);
	engine->_SignalReady(1, &messenger);
}

}	// namespace

// ---- the task

int32
yol_beos_graphics_task(void *data)
{
	YBeGraphicsEngine *engine = static_cast<YBeGraphicsEngine *>(data);
	if (engine == NULL)
		return 0;
	if (be_app != NULL) {
		// The process is a kit application already: a hidden window does the task's work.
		YBePrivateAppWin *window = new YBePrivateAppWin(engine);
		YOL_WARNING("[GRAPHICS]: %s --- Another BApplication running!!! Spawned a BWindow task "
			"instead.", "yol_beos_graphics_task");
		window->Lock();
		const thread_id thread = window->Run();
		if (thread > 0) {
			window->Unlock();
			status_t status;
			wait_for_thread(thread, &status);
		} else {
			window->Quit();	// never ran: deleted at once
		}
	} else {
		const char *signature = yol_app != NULL ? yol_app->Signature() : NULL;
		YBePrivateApp *app = new YBePrivateApp(engine, signature);
		app->Run();
		delete app;
	}
	// Ended (2): Initalize, still waiting, sees more than the ready count.
	engine->_SignalReady(2, NULL);
	return 0;
}

// ---- the private application

YBePrivateApp::YBePrivateApp(YBeGraphicsEngine *engine, const char *signature)
	:
	BApplication(signature),
	fEngine(engine)
{
}

YBePrivateApp::~YBePrivateApp()
{
	if (fWatching)
		be_clipboard->StopWatching(BMessenger(this));
}

void
YBePrivateApp::ReadyToRun()
{
	SignalReady(fEngine, this);
	fWatching = be_clipboard->StartWatching(BMessenger(this)) == B_OK;
	__yol_clipboard_from_be();
}

void
YBePrivateApp::MessageReceived(BMessage *message)
{
	if (message->what == B_CLIPBOARD_CHANGED)
		__yol_clipboard_from_be();
	BApplication::MessageReceived(message);
}

bool
YBePrivateApp::QuitRequested()
{
	if (fEngine->_IsQuitting())
		return true;
	AskApplicationToQuit(fEngine);
	return false;
}

// ---- the hidden window

YBePrivateAppWin::YBePrivateAppWin(YBeGraphicsEngine *engine)
	:
	BWindow(BRect(-100, -100, -90, -90), "yol-graphics", B_UNTYPED_WINDOW,
		B_AVOID_FOCUS | B_NO_WORKSPACE_ACTIVATION | B_AVOID_FRONT, 0),
	fEngine(engine)
{
}

YBePrivateAppWin::~YBePrivateAppWin()
{
	if (fWatching)
		be_clipboard->StopWatching(BMessenger(this));
}

thread_id
YBePrivateAppWin::Run()
{
	const thread_id thread = BWindow::Run();
	if (thread > 0) {
		SignalReady(fEngine, this);
		__yol_clipboard_from_be();
		fWatching = be_clipboard->StartWatching(BMessenger(this)) == B_OK;
	}
	return thread;
}

void
YBePrivateAppWin::MessageReceived(BMessage *message)
{
	if (message->what == B_CLIPBOARD_CHANGED)
		__yol_clipboard_from_be();
	BWindow::MessageReceived(message);
}

bool
YBePrivateAppWin::QuitRequested()
{
	if (fEngine->_IsQuitting())
		return true;
	AskApplicationToQuit(fEngine);
	return false;
}

// ---- the clipboard bridge

y_filter_result
__yol_clipboard_filter(YMessage *message, YHandler **, YMessageFilter *)
{
	if (message == NULL || message->what != Y_CLIPBOARD_CHANGED)
		return Y_DISPATCH_MESSAGE;
	// A clipboard object of the bridge's own: the program's locks on yol_clipboard are not
	// waited for, and the data is the same shared store.
	YClipboard clipboard("system");
	char *text = NULL;
	int32 size = 0;
	if (clipboard.Lock()) {
		const YMessage *data = clipboard.Data();
		const void *bytes = NULL;
		if (data != NULL && !data->HasBool(kFromGui, 0)
			&& data->FindData(kTextType, Y_MIME_TYPE, &bytes, &size) && bytes != NULL
			&& size > 0) {
			text = new char[(size_t)size];
			memcpy(text, bytes, (size_t)size);
		}
		clipboard.Unlock();
	}
	if (text != NULL && be_clipboard->Lock()) {
		be_clipboard->Clear();
		BMessage *data = be_clipboard->Data();
		data->AddBool(kFromGui, true);
		data->AddData(kTextType, B_MIME_TYPE, text, size, true, 1);
		be_clipboard->Commit();
		be_clipboard->Unlock();
	}
	delete[] text;
	return Y_DISPATCH_MESSAGE;
}

void
__yol_clipboard_from_be()
{
	char *text = NULL;
	ssize_t size = 0;
	if (be_clipboard->Lock()) {
		const BMessage *data = be_clipboard->Data();
		const void *bytes = NULL;
		if (data != NULL && !data->HasBool(kFromGui, 0)
			&& data->FindData(kTextType, B_MIME_TYPE, &bytes, &size) == B_OK && bytes != NULL
			&& size > 0) {
			text = new char[(size_t)size];
			memcpy(text, bytes, (size_t)size);
		}
		be_clipboard->Unlock();
	}
	if (text == NULL)
		return;
	YClipboard clipboard("system");
	if (clipboard.Lock()) {
		YMessage *data = clipboard.Data();
		const void *bytes = NULL;
		int32 held = 0;
		const bool same = data->FindData(kTextType, Y_MIME_TYPE, &bytes, &held) && held == size
			&& bytes != NULL && memcmp(bytes, text, (size_t)size) == 0;
		if (!same) {
			clipboard.Clear();
			data->AddBool(kFromGui, true);
			data->AddData(kTextType, Y_MIME_TYPE, text, (uint32)size, true);
			clipboard.Commit();
		}
		clipboard.Unlock();
	}
	delete[] text;
}
