// BApplication: the process's application object, its loop in the caller's thread, asking the
// windows to quit, be_app and be_app_messenger.

#include "platform/kit/Application.h"

#include <stdio.h>

#include <mutex>

#include "platform/kit/AppState.h"
#include "platform/kit/Faults.h"
#include "platform/kit/LooperCore.h"
#include "platform/kit/Message.h"
#include "platform/kit/VirtualScreen.h"
#include "platform/kit/Window.h"

namespace yolkit {

// Keeps the one application object of the process and drives its life. The constructor enters it
// in a mutex-guarded state that be_app and application_core read, and the destructor takes it out
// again. Run serves the message loop in the caller's thread, beginning with B_READY_TO_RUN. A
// B_QUIT_REQUESTED message asks each window in turn and ends the loop if none refuses; windows
// still open after the loop are then told to quit without being asked.
BApplicationPointer be_app;

namespace detail {

namespace {

struct AppState {
	std::mutex m;
	BApplication *app = nullptr;
	std::shared_ptr<LooperCore> core;
};

AppState &app_state()
{
	// Allocated once and never deleted, so be_app can still be read while static objects are
	// destroyed at exit.
	static AppState *sState = new AppState;
	return *sState;
}

}  // namespace

std::shared_ptr<LooperCore> application_core()
{
	AppState &s = app_state();
	std::lock_guard<std::mutex> guard(s.m);
	return s.core;
}

BApplication *application()
{
	AppState &s = app_state();
	std::lock_guard<std::mutex> guard(s.m);
	return s.app;
}

}  // namespace detail

// Looks the application up at each use, so be_app gives NULL before one is constructed and again
// after it is destroyed.
BApplicationPointer::operator BApplication *() const
{
	return detail::application();
}

BApplication::BApplication(const char *signature) : BApplication(signature, NULL) {}

BApplication::BApplication(const char *signature, status_t *error)
	: BLooper("application", B_NORMAL_PRIORITY), fSignature(signature != NULL ? signature : "")
{
	detail::AppState &s = detail::app_state();
	{
		std::lock_guard<std::mutex> guard(s.m);
		if (s.app != NULL) {
			fInitStatus = B_ERROR;
		} else {
			s.app = this;
			s.core = _Core();
		}
	}
	if (fInitStatus != B_OK) {
		fprintf(stderr, "yolkit: a second BApplication is refused\n");
		_InitFailed();
	}
	if (error != NULL)
		*error = fInitStatus;
}

BApplication::~BApplication()
{
	// A refused second application must not clear the entry of the first. The windows quit before
	// the entry is cleared, so be_app still works while they close.
	if (fInitStatus == B_OK) {
		_QuitWindows();
		detail::AppState &s = detail::app_state();
		std::lock_guard<std::mutex> guard(s.m);
		s.app = NULL;
		s.core.reset();
	}
}

thread_id BApplication::Run()
{
	if (fInitStatus != B_OK)
		return B_ERROR;
	thread_id self = detail::current_thread();
	// When this fault is taken, the caller gets the same result as from a normal run, but no loop
	// is served.
	if (detail::take_fault(detail::Fault::kApplicationStart))
		return self;
	_SetServingThread(self);
	{
		// ReadyToRun comes before anything posted meanwhile.
		std::shared_ptr<detail::LooperCore> core = _Core();
		std::lock_guard<std::mutex> guard(core->m);
		core->queue.push_front(new BMessage(B_READY_TO_RUN));
	}
	_Loop();
	_LeaveLoop();
	_QuitWindows();
	return self;
}

void BApplication::Quit()
{
	std::shared_ptr<detail::LooperCore> core = _Core();
	std::lock_guard<std::mutex> guard(core->m);
	if (!core->running)
		return;
	// Set under the core's lock and followed by a wake-up, so a loop sleeping on an empty queue
	// notices it.
	core->quitNow = true;
	core->queued.notify_all();
	if (core->owner != 0 && core->owner != core->thread
		&& core->owner == detail::current_thread()) {
		// Another thread holding the lock lets the loop end.
		core->owner = 0;
		// Nested locks are dropped at once: a depth of 2 goes straight to 0. A lock held by the
		// loop's own thread is left alone.
		core->depth = 0;
		core->unlocked.notify_all();
	}
}

bool BApplication::QuitRequested()
{
	for (auto &entry : detail::VirtualScreen::Get().WindowsInOrder()) {
		if (entry.first->Lock(B_INFINITE_TIMEOUT) != B_OK)
			continue;	// gone meanwhile
		BWindow *window = entry.second;
		// Asked with the window locked. If the second of three windows refuses, the first has
		// already quit, the second is unlocked and stays, and the third is not asked.
		if (!window->QuitRequested()) {
			entry.first->Unlock();
			return false;
		}
		// No Unlock follows Quit, here or in _QuitWindows.
		window->Quit();
	}
	return true;
}

void BApplication::_QuitWindows()
{
	for (auto &entry : detail::VirtualScreen::Get().WindowsInOrder()) {
		if (entry.first->Lock(B_INFINITE_TIMEOUT) != B_OK)
			continue;
		entry.second->Quit();
	}
}

void BApplication::ReadyToRun() {}

void BApplication::DispatchMessage(BMessage *message, BHandler *handler)
{
	// Both codes are special only when addressed to the application itself; for another handler
	// they take the ordinary path through BLooper.
	if (message->what == B_READY_TO_RUN && handler == this) {
		ReadyToRun();
		return;
	}
	if (message->what == B_QUIT_REQUESTED && handler == this) {
		if (QuitRequested())
			Quit();
		return;
	}
	BLooper::DispatchMessage(message, handler);
}

void BApplication::MessageReceived(BMessage *message)
{
	BLooper::MessageReceived(message);
}

void BApplication::ShowCursor()
{
	detail::VirtualScreen::Get().ShowCursor(true);
}

void BApplication::HideCursor()
{
	detail::VirtualScreen::Get().ShowCursor(false);
}

void BApplication::ObscureCursor()
{
	detail::VirtualScreen::Get().ShowCursor(false);
}

bool BApplication::IsCursorHidden() const
{
	return !detail::VirtualScreen::Get().CursorShown();
}

void BApplication::SetCursor(const void *cursor)
{
	detail::VirtualScreen::Get().SetCursor(cursor);
}

int32_t BApplication::CountWindows() const
{
	return (int32_t)detail::VirtualScreen::Get().WindowsInOrder().size();
}

BWindow *BApplication::WindowAt(int32_t index) const
{
	// Each call takes a new list, so an index may mean another window once one opens or closes.
	// With two windows, index 2 gives NULL.
	auto list = detail::VirtualScreen::Get().WindowsInOrder();
	if (index < 0 || (size_t)index >= list.size())
		return NULL;
	return list[(size_t)index].second;
}

}  // namespace yolkit
