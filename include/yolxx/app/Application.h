#pragma once
// YApplication: the one application looper of the process (yol_app). It runs its loop in the
// thread that calls Run instead of a thread of its own, sends the message runners' messages and
// sleeps no longer than until the next one is due, and drives quitting: it asks every other
// looper to quit and, when all agree, ends its own loop.
//
// Threads: the thread that calls Run is the application thread; it holds the application's lock
// for the whole of Run except while it waits for messages, and it alone may Quit and delete the
// application once Run was called. yol_app, yol_app_messenger and the runner list change only
// under the handler-operator locker.
//
// | state       | reached by                                                          |
// | constructed | Init: registered as yol_app, pulse runner idle                      |
// | running     | Run: the calling thread becomes the application thread              |
// | quitting    | Y_QUIT_REQUESTED agreed: Quit closes the semaphore, Run returns     |
// | deleted     | on Run's thread; loopers left are quit without asking               |
//
// This is the messaging part of the application: graphics engine, cursors, clipboard, input
// forwarding and modal windows come with the rest of the application object.

#include <yolxx/app/Looper.h>
#include <yolxx/app/Messenger.h>
#include <yolxx/support/List.h>
#include <yolxx/support/SupportDefs.h>

class YMessageRunner;

class YOLXX_EXPORT YApplication : public YLooper {
public:
	// A looper named by the signature, Y_NORMAL_PRIORITY, then Init. A second application ends
	// the process.
	YApplication(const char *signature, bool has_gui);
	// No name, Y_DISPLAY_PRIORITY; has a user interface when the archive holds "yol:has_gui".
	explicit YApplication(YMessage *archive);
	// On Run's thread after Run returned (or without Run): quits every looper left.
	virtual ~YApplication();

	static YArchivable *Instantiate(YMessage *archive);
	virtual y_status_t Archive(YMessage *archive, bool deep = true) const;

	void Init(const char *signature, bool has_gui);

	// Runs the loop in the calling thread until Quit; NULL.
	virtual yol_thread *Run();
	// On the application thread, with the application locked.
	virtual void Quit();
	// Asks the other loopers (yol_quit_all_loopers(false)).
	virtual bool QuitRequested();
	virtual void DispatchMessage(YMessage *message, YHandler *handler);
	virtual void MessageReceived(YMessage *message);
	// Called once the loop starts, and at every pulse; they do nothing here.
	virtual void ReadyToRun();
	virtual void Pulse();

	// Quits the other loopers in the order they were made, asking each unless force; the first
	// that refuses stops the round (false). False also when this is not yol_app.
	bool yol_quit_all_loopers(bool force);

	const char *Signature() const;
	// -1 without pulse runner.
	int64 PulseRate() const;
	// A positive rate starts the pulse (Y_PULSE every rate microseconds); 0 or less stops it.
	void SetPulseRate(int64 rate);

	// Sends the message of every due runner; for the serving thread of the application.
	static void yol_dispatch_message_runners();

	// Every runner of the process; a freed slot holds NULL and is used again.
	static YList sRunnerList;
	// 0: no runner pending; -1: runners changed, to be recomputed; above 0: microseconds until
	// the next runner is due (at the last scan).
	static int64 sRunnerMinimumInterval;

private:
	friend class YMessageRunner;

	bool fQuit;
	char *fSignature;
	int64 fPulseRate;
	YMessageRunner *fPulseRunner;
};

// NULL until an application is made, and again once it is deleted.
extern YOLXX_EXPORT YApplication *yol_app;
// A messenger to yol_app: empty until the first application; after an application is deleted its
// sends fail until the next one.
extern YOLXX_EXPORT YMessenger yol_app_messenger;
