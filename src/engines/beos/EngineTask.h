#pragma once
// The graphics task of the built-in engine: its thread body, the kit loopers it runs (a private
// application, or a hidden window when the process already has a kit application) and the
// clipboard bridge between the library clipboard and the kit's. Internal to the engine.
//
// Threads: yol_beos_graphics_task runs in the task thread; the private application's hooks in
// the same thread, the hidden window's in the window's own thread. The bridge runs there (kit
// to library) and in the library application's thread (the filter, library to kit); it holds
// one clipboard lock at a time, never both, and never the engine lock.

#include <yolxx/app/MessageFilter.h>
#include <yolxx/support/SupportDefs.h>

#include "platform/kit/Application.h"
#include "platform/kit/Window.h"

class YBeGraphicsEngine;
class YHandler;
class YMessage;

// The task thread's body; 0 (also for a NULL engine).
int32 yol_beos_graphics_task(void *engine);

class YBePrivateApp : public yolkit::BApplication {
public:
	YBePrivateApp(YBeGraphicsEngine *engine, const char *signature);
	~YBePrivateApp() override;

	void ReadyToRun() override;
	void MessageReceived(yolkit::BMessage *message) override;
	bool QuitRequested() override;

private:
	YBeGraphicsEngine *fEngine;
	bool fWatching = false;
};

class YBePrivateAppWin : public yolkit::BWindow {
public:
	explicit YBePrivateAppWin(YBeGraphicsEngine *engine);
	~YBePrivateAppWin() override;

	yolkit::thread_id Run() override;
	void MessageReceived(yolkit::BMessage *message) override;
	bool QuitRequested() override;

private:
	YBeGraphicsEngine *fEngine;
	bool fWatching = false;
};

// Library to kit: on Y_CLIPBOARD_CHANGED, text the library committed (not text that came from
// the kit) goes to the kit clipboard, marked "yol:msg_from_gui". Always Y_DISPATCH_MESSAGE.
y_filter_result __yol_clipboard_filter(YMessage *message, YHandler **target,
	YMessageFilter *filter);
// Kit to library: text on the kit clipboard (not text that came from the library) goes to the
// library clipboard, marked "yol:msg_from_gui", unless the library holds exactly that text.
void __yol_clipboard_from_be();
