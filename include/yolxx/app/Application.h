#pragma once
// YApplication: the one application looper of the process (yol_app). It runs its loop in the
// thread that calls Run instead of a thread of its own, sends the message runners' messages and
// sleeps no longer than until the next one is due, finds and starts the graphics engine,
// forwards the input events the engine posts to it to the right window, keeps the modal-window
// list and the cursor, and drives quitting: it asks every other looper to quit and, when all
// agree, ends its own loop. Deleting it quits what is left and shuts the engine down.
//
// Threads: the thread that calls Run is the application thread; it holds the application's lock
// for the whole of Run except while it waits for messages, when other threads may lock it. Once
// Run was called only that thread may Quit and delete the application. Cursor calls from other
// threads become requests to the application thread. yol_app, yol_app_messenger, the runner
// list and the modal-window list change only under the handler-operator locker.
//
// | state       | reached by                                                          |
// | constructed | Init: registered as yol_app, pulse runner idle, engine started      |
// | running     | Run: the calling thread becomes the application thread              |
// | quitting    | Y_QUIT_REQUESTED agreed: Quit ends the loop; posts fail from now on |
// | deleted     | on Run's thread; loopers left are quit without asking               |
//
// Graphics engines: with has_gui, every shared object in yolxx/graphics under the user's and
// then the system's add-on directory that loads safely and exports instantiate_graphics_engine
// is tried in turn; the first engine whose Initalize gives Y_OK is used and its add-on stays
// loaded until the application goes. Without one the built-in engine is tried; without any the
// application runs without graphics (with a warning).
//
// Fatal (the process ends): a second application, InitGraphicsEngine twice, Run twice, Quit
// unlocked, before Run or on another thread, deleting a running application or from another
// thread than Run's.

#include <yolxx/app/Cursor.h>
#include <yolxx/app/Looper.h>
#include <yolxx/app/Messenger.h>
#include <yolxx/support/List.h>
#include <yolxx/support/SupportDefs.h>

class YGraphicsEngine;
class YMessageRunner;
struct yol_addon;

class YOLXX_EXPORT YApplication : public YLooper {
public:
	// A looper named by the signature, Y_NORMAL_PRIORITY, then Init. A second application ends
	// the process.
	YApplication(const char *signature, bool has_gui);
	// No name, Y_DISPLAY_PRIORITY; has a user interface when the archive holds "yol:has_gui".
	explicit YApplication(YMessage *archive);
	// On Run's thread after Run returned (or without Run): quits every looper left, then shuts
	// the engine down and unloads its add-on.
	virtual ~YApplication();

	static YArchivable *Instantiate(YMessage *archive);
	// Adds "class" = "YApplication" and bool "yol:has_gui" when the application has graphics.
	virtual y_status_t Archive(YMessage *archive, bool deep = true) const;

	void Init(const char *signature, bool has_gui);
	// Finds and starts the graphics engine; once only.
	void InitGraphicsEngine();

	// Runs the loop in the calling thread until Quit; NULL.
	virtual yol_thread *Run();
	// On the application thread, with the application locked.
	virtual void Quit();
	// Asks the other loopers (yol_quit_all_loopers(false)).
	virtual bool QuitRequested();
	virtual void DispatchMessage(YMessage *message, YHandler *handler);
	// Forwards input events (Y_MOUSE_DOWN ... Y_MODIFIERS_CHANGED) to the newest modal window,
	// without "where", or else to the window named by "yol:msg_for_target"; Y_PULSE calls Pulse.
	virtual void MessageReceived(YMessage *message);
	// Called once the loop starts, and at every pulse; they do nothing here.
	virtual void ReadyToRun();
	virtual void Pulse();

	// Quits the other loopers, asking each unless force: the modal windows first, newest first,
	// then the others in the order they were made. Proxied loopers are passed over (the loop
	// that serves them ends them). The first that refuses stops the round (false). False also
	// when this is not yol_app.
	bool yol_quit_all_loopers(bool force);

	const char *Signature() const;
	// -1 without pulse runner.
	int64 PulseRate() const;
	// A positive rate starts the pulse (Y_PULSE every rate microseconds); 0 or less stops it.
	void SetPulseRate(int64 rate);

	// The modal-window list, newest first: false for an invalid messenger, one already listed,
	// or one not listed (remove).
	bool AddModalWindow(YMessenger &messenger);
	bool RemoveModalWindow(YMessenger &messenger);

	// The cursor. On the application thread they act at once (the engine is told when there is
	// one); from other threads they send a Y_CURSOR_REQUEST, which SetCursor with async false
	// waits for.
	void SetCursor(const YCursor *cursor, bool async = true);
	void HideCursor();
	void ShowCursor();
	void ObscureCursor();
	bool IsCursorHidden() const;

	// Sends the message of every due runner; for the serving thread of the application.
	static void yol_dispatch_message_runners();

	// Every runner of the process; a freed slot holds NULL and is used again.
	static YList sRunnerList;
	// 0: no runner pending; -1: runners changed, to be recomputed; above 0: microseconds until
	// the next runner is due (at the last scan).
	static int64 sRunnerMinimumInterval;

private:
	friend class YMessageRunner;
	friend class YApplicationInspector;	// tests
	friend YGraphicsEngine *yol_app_graphics_engine();

	YApplication(const YApplication &) = delete;
	YApplication &operator=(const YApplication &) = delete;

	bool OnApplicationThread() const;
	void HandleCursorRequest(YMessage *request);
	void ForwardInput(YMessage *message);
	// The looper quit-all asks next (see yol_quit_all_loopers); under the handler-operator
	// locker. NULL when none is left.
	YLooper *NextLooperToAsk() const;
	void TellEngineCursor(const void *data);

	bool fQuit;
	char *fSignature;
	int64 fPulseRate;
	YMessageRunner *fPulseRunner;
	YGraphicsEngine *fGraphicsEngine;
	yol_addon *fGraphicsAddon;
	YList fModalWindows;
	YCursor fCursor;
	bool fCursorHidden;
	bool fCursorObscured;
	bool fHasGui;
};

// NULL until an application is made, and again once it is deleted.
extern YOLXX_EXPORT YApplication *yol_app;
// A messenger to yol_app: empty until the first application; after an application is deleted its
// sends fail until the next one.
extern YOLXX_EXPORT YMessenger yol_app_messenger;
