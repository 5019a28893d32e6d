#pragma once
// YAlert: a modal message window. An icon strip on the left (the type view, "alert_type_view"),
// the message in a read-only YTextView, and up to three buttons right-aligned in a row below it;
// the window is centred on the desktop. An alert is good for one Go.
//
// Go(bool) shows it and waits for a button:
// - blocking: the calling thread sleeps on a semaphore until a press in the alert's own thread
//   releases it; an alert closed without a press (the user, a quit request) closes that
//   semaphore, and Go returns -1;
// - nested: with useCallerLooper on a looper's thread, and always on the application's thread
//   (the one thread that forwards input must not block), that looper proxies the alert and Go
//   runs the alert's messages on the calling thread until the alert is asked to quit; the
//   looper's own messages are dispatched meanwhile.
// Go(YInvoker *) shows it and returns at once; the press sends a copy of the invoker's message
// with int32 "which" (the button's index). The invoker must live until then; it is not owned.
// Only the first press answers.
//
// Threads: construct and call Go from any thread that does not hold the alert's lock. Once
// shown, the alert belongs to its own thread (or its proxy's) and deletes itself after the
// answer; touch it no more after Go.
//
// | state    | reached by                          | ends                                    |
// | built    | construction (hidden, not running)  | Go                                      |
// | waiting  | Go: shown, modal                    | a press (the answer), a close (-1)      |
// | quitting | the press posts Y_QUIT_REQUESTED    | deleted by its thread, or by Go (nested)|
//
// Misuse (Go while running, proxied, or with the alert locked by the caller, so also a second
// Go) warns "[INTERFACE]: Go --- IsRunning() || Proxy() != this || IsLockedByCurrentThread()"
// and returns -1 without showing anything.

#include <yolxx/controls/TabView.h>
#include <yolxx/interface/Window.h>
#include <yolxx/support/SupportDefs.h>

class YAlertButton;
class YButton;
class YInvoker;
class YTextView;

// The icon of an alert.
enum y_alert_type : int32 {
	Y_EMPTY_ALERT = 0,
	Y_INFO_ALERT = 1,
	Y_IDEA_ALERT = 2,
	Y_WARNING_ALERT = 3,
	Y_STOP_ALERT = 4
};

class YOLXX_EXPORT YAlert : public YWindow {
public:
	// button1 NULL gives "OK"; button2 and button3 NULL give no such button. With
	// Y_WIDTH_AS_USUAL the buttons share the widest width; otherwise each keeps its own.
	YAlert(const char *title, const char *text, const char *button1 = NULL,
		const char *button2 = NULL, const char *button3 = NULL,
		y_button_width width = Y_WIDTH_AS_USUAL, y_alert_type type = Y_INFO_ALERT);
	virtual ~YAlert();

	// Always true.
	virtual bool QuitRequested();

	// The index of the pressed button (0 to 2), or -1 (misuse, closed without a press).
	int32 Go(bool useCallerLooper = false);
	// 0 once shown, -1 on misuse.
	y_status_t Go(YInvoker *invoker);

	// The button of index 0 to 2 (NULL when absent or for any other index).
	YButton *ButtonAt(int32 index) const;
	YTextView *TextView() const;

private:
	YAlert(const YAlert &) = delete;
	YAlert &operator=(const YAlert &) = delete;

	// The misuse check of both forms of Go.
	bool GoRefused();

	YAlertButton *fButtons[3];
	YTextView *fTextView;
};
