#pragma once
// BApplication: the process's one application object, a looper whose loop runs in the thread
// that calls Run. be_app and be_app_messenger stand for it from its construction to its
// deletion (any thread may read them).
//
// Run: ReadyToRun first, then the messages until Quit. A B_QUIT_REQUESTED asks QuitRequested,
// whose base form asks every window in creation order (locking each, calling its QuitRequested
// and quitting it on agreement) and stops at the first refusal. When the loop ends, the windows
// still there are quit and their threads joined; Run returns the thread's id.
//
// | state       | reached by                                                           |
// | constructed | the constructor (be_app set); posts wait in the queue                |
// | running     | Run, in the calling thread                                           |
// | ended       | Quit on the application's thread, or from another thread; Run returns |
// | deleted     | the owner deletes it after Run returned (be_app cleared)             |

#include "platform/kit/Looper.h"

namespace yolkit {

class BWindow;

class BApplication : public BLooper {
public:
	// A second application object is refused: InitCheck gives B_ERROR and be_app stays the first.
	explicit BApplication(const char *signature);
	BApplication(const char *signature, status_t *error);
	virtual ~BApplication();

	status_t InitCheck() const { return fInitStatus; }
	const char *Signature() const { return fSignature.c_str(); }

	thread_id Run() override;
	void Quit() override;
	bool QuitRequested() override;
	virtual void ReadyToRun();
	void DispatchMessage(BMessage *message, BHandler *handler) override;
	void MessageReceived(BMessage *message) override;

	// The screen's cursor.
	void ShowCursor();
	void HideCursor();
	void ObscureCursor();
	bool IsCursorHidden() const;
	// 68-byte cursor data (AppDefs.h); anything else is ignored.
	void SetCursor(const void *cursor);

	int32_t CountWindows() const;
	BWindow *WindowAt(int32_t index) const;

private:
	void _QuitWindows();

	std::string fSignature;
	status_t fInitStatus = B_OK;
	bool fRunning = false;
};

// Reads like a pointer to the application (NULL while there is none).
class BApplicationPointer {
public:
	operator BApplication *() const;
	BApplication *operator->() const { return *this; }
};

extern BApplicationPointer be_app;

}  // namespace yolkit
