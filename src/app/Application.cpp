// YApplication: registration, the loop on the calling thread, quitting, the pulse runner, input
// forwarding and the modal-window list. The engine search is in ApplicationEngine.cpp, the
// cursor calls in ApplicationCursor.cpp.

#include <yolxx/app/Application.h>

#include <new>

#include <yolxx/app/AppDefs.h>
#include <yolxx/app/Clipboard.h>
#include <yolxx/app/Message.h>
#include <yolxx/app/MessageQueue.h>
#include <yolxx/app/MessageRunner.h>
#include <yolxx/graphics/FontRegistry.h>
#include <yolxx/graphics/GraphicsEngine.h>
#include <yolxx/graphics/GuiEvents.h>
#include <yolxx/storage/Image.h>
#include <yolxx/kernel/Semaphore.h>
#include <yolxx/kernel/Thread.h>
#include <yolxx/kernel/Time.h>
#include <yolxx/kernel/Locker.h>
#include <yolxx/support/Log.h>
#include <yolxx/support/String.h>

#include "app/FatalBox.h"
#include "graphics/FontHooks.h"
#include "app/HandlerRegistry.h"
#include "app/QueueCore.h"

YApplication *yol_app = NULL;
YMessenger yol_app_messenger;

YList YApplication::sRunnerList;
int64 YApplication::sRunnerMinimumInterval = 0;

namespace {

constexpr int64 kDefaultPulseRate = 500000;
constexpr y_bigtime_t kRelockDelay = 5000;

}	// namespace

YApplication::YApplication(const char *signature, bool has_gui)
	:
	YLooper(signature, Y_NORMAL_PRIORITY),
	fQuit(false),
	fSignature(NULL),
	fPulseRate(kDefaultPulseRate),
	fPulseRunner(NULL),
	fGraphicsEngine(NULL),
	fGraphicsAddon(NULL),
	fCursor(NULL),
	fCursorHidden(false),
	fCursorObscured(false),
	fHasGui(false)
{
	Init(signature, has_gui);
}

YApplication::YApplication(YMessage *archive)
	:
	YLooper((const char *)NULL, Y_DISPLAY_PRIORITY),
	fQuit(false),
	fSignature(NULL),
	fPulseRate(kDefaultPulseRate),
	fPulseRunner(NULL),
	fGraphicsEngine(NULL),
	fGraphicsAddon(NULL),
	fCursor(NULL),
	fCursorHidden(false),
	fCursorObscured(false),
	fHasGui(false)
{
	Init(NULL, archive != NULL && archive->HasBool("yol:has_gui", 0));
}

YApplication::~YApplication()
{
	{
		yol_operator_lock lock;
		if (fThread != NULL && (fThreadId != yol_get_current_thread_id() || !fQuit)) {
			YOL_ERROR("[APP]: Task must call \"PostMessage(Y_QUIT_REQUESTED)\" instead "
				"\"delete\" to quit the application!!!");
		}
	}
	yol_quit_all_loopers(true);

	// The fonts go before the engine: its font engines, the default fonts, then the engine that
	// yol_update_font_families would ask.
	if (fGraphicsEngine != NULL) {
		yol_font_lock();
		fGraphicsEngine->DestroyFonts();
		yol_font_unlock();
	}
	yol_font_cancel();
	yol_font_set_graphics_engine(NULL);
	if (fGraphicsEngine != NULL) {
		fGraphicsEngine->Cancel();
		delete fGraphicsEngine;
		fGraphicsEngine = NULL;
	}
	if (fGraphicsAddon != NULL) {
		yol_unload_addon(fGraphicsAddon);
		fGraphicsAddon = NULL;
	}

	delete fPulseRunner;
	fPulseRunner = NULL;
	delete[] fSignature;
	fSignature = NULL;

	// The clipboard would go on sending its notices to a messenger of nobody.
	yol_clipboard.StopWatching(YMessenger(this));

	yol_operator_lock lock;
	for (int32 i = 0; i < fModalWindows.CountItems(); i++)
		delete static_cast<YMessenger *>(fModalWindows.ItemAt(i));
	fModalWindows.MakeEmpty();
	// Nothing may reach an application that is gone through yol_app. yol_app_messenger stays:
	// other threads may be sending through it, and its sends now fail.
	if (yol_app == this)
		yol_app = NULL;
}

YArchivable *
YApplication::Instantiate(YMessage *archive)
{
	if (!y_validate_instantiation(archive, "YApplication"))
		return NULL;
	return new YApplication(archive);
}

y_status_t
YApplication::Archive(YMessage *archive, bool deep) const
{
	if (archive == NULL)
		return Y_ERROR;
	YLooper::Archive(archive, deep);
	archive->AddString("class", "YApplication");
	// What the archive constructor reads back.
	if (fHasGui)
		archive->AddBool("yol:has_gui", true);
	return Y_OK;
}

void
YApplication::Init(const char *signature, bool has_gui)
{
	{
		yol_operator_lock lock;
		if (yol_app != NULL)
			YOL_ERROR("[APP]: %s --- Another application running!", "Init");
		if (signature != NULL)
			fSignature = YStrdup(signature);
		YMessage pulse(Y_PULSE);
		fPulseRunner = new YMessageRunner(YMessenger(this), &pulse, fPulseRate, 0);
		if (!fPulseRunner->IsValid()) {
			delete fPulseRunner;
			fPulseRunner = NULL;
		}
		yol_app = this;
		yol_app_messenger = YMessenger(this);
	}
	fHasGui = has_gui;
	yol_clipboard.StartWatching(YMessenger(this));
	if (has_gui)
		InitGraphicsEngine();
}

yol_thread *
YApplication::Run()
{
	{
		yol_operator_lock lock;
		if (fThread != NULL)
			YOL_ERROR("[APP]: %s --- Thread must run only one time!", "Run");
		int64 id = yol_get_current_thread_id();
		yol_thread *thread = yol_open_thread(id);
		if (thread == NULL)
			thread = yol_create_thread_by_current_thread();
		if (thread == NULL)
			YOL_ERROR("[APP]: %s --- Unable to create thread!", "Run");
		fThread = thread;
		fThreadId = id;
	}

	Lock();
	ReadyToRun();
	while (!fQuit) {
		YMessage *message = NextLooperMessage(Y_INFINITE_TIMEOUT);
		if (message != NULL)
			DispatchLooperMessage(message);
		if (!fQuit) {
			yol_queue_core *core = Core();
			yol_queue_core_lock(core, Y_INFINITE_TIMEOUT);
			YMessage *head = yol_queue_core_at(core, 0);
			if (head != NULL && head->what == _QUIT_)
				fQuit = true;
			yol_queue_core_unlock(core);
		}
	}
	fQuit = true;
	Unlock();
	return NULL;
}

void
YApplication::Quit()
{
	if (CountLocks() <= 0)
		YOL_ERROR("[APP]: %s --- Application must LOCKED before this call!", "Quit");
	if (fThread == NULL)
		YOL_ERROR("[APP]: %s --- Application isn't running!", "Quit");
	if (fThreadId != yol_get_current_thread_id()) {
		yol_fatal_box("[APP]: YApplication",
			"Task must call \"PostMessage(Y_QUIT_REQUESTED)\" instead of",
			"\"Quit()\" outside the looper!!!", false);
	}
	// From now on posts fail: nothing would ever dispatch them.
	yol_queue_core *core = Core();
	yol_queue_core_lock(core, Y_INFINITE_TIMEOUT);
	core->closed = true;
	yol_close_sem(core->sem);
	yol_queue_core_unlock(core);
	fQuit = true;
}

bool
YApplication::QuitRequested()
{
	return yol_quit_all_loopers(false);
}

void
YApplication::DispatchMessage(YMessage *message, YHandler *handler)
{
	if (fQuit || message == NULL)
		return;
	if (handler == NULL)
		handler = PreferredHandler();
	if (handler == NULL || handler->Looper() != this)
		return;
	if (message->what == Y_QUIT_REQUESTED && handler == this) {
		if (QuitRequested())
			Quit();
		return;
	}
	if (message->what == Y_CURSOR_REQUEST && handler == this) {
		HandleCursorRequest(message);
		return;
	}
	YLooper::DispatchMessage(message, handler);
}

void
YApplication::MessageReceived(YMessage *message)
{
	if (message == NULL)
		return;
	if (y_is_input_event(message->what))
		ForwardInput(message);
	else if (message->what == Y_PULSE)
		Pulse();
}

void
YApplication::ForwardInput(YMessage *message)
{
	if (message->what == Y_MOUSE_MOVED && fCursorObscured && !fCursorHidden)
		ShowCursor();
	if (!message->HasMessenger(Y_GUI_FIELD_TARGET, 0))
		return;
	YMessenger target;
	bool modal = false;
	{
		yol_operator_lock lock;
		if (!fModalWindows.IsEmpty()) {
			target = *static_cast<YMessenger *>(fModalWindows.FirstItem());
			modal = true;
		}
	}
	if (!modal)
		message->FindMessenger(Y_GUI_FIELD_TARGET, &target);
	if (!target.IsValid())
		return;
	message->RemoveMessenger(Y_GUI_FIELD_TARGET, 0);
	// The point belongs to the window the engine meant, not to the modal one.
	if (modal)
		message->RemovePoint(Y_GUI_FIELD_WHERE, 0);
	// The event being dispatched moves on to the window as it is: no second copy.
	if (CurrentMessage() == message)
		target._SendOwnedMessage(DetachCurrentMessage(), Y_MAXUINT64, Y_INFINITE_TIMEOUT);
	else
		target.SendMessage(message, (YHandler *)NULL, Y_INFINITE_TIMEOUT);
}

void
YApplication::ReadyToRun()
{
}

void
YApplication::Pulse()
{
}

bool
YApplication::yol_quit_all_loopers(bool force)
{
	YLocker *operatorLocker = yol_operator_locker();
	for (;;) {
		operatorLocker->Lock();
		if (this != yol_app) {
			operatorLocker->Unlock();
			return false;
		}
		YLooper *looper = NextLooperToAsk();
		if (looper == NULL) {
			operatorLocker->Unlock();
			return true;
		}
		if (!looper->Lock()) {
			operatorLocker->Unlock();
			y_snooze(kRelockDelay);
			continue;
		}
		if (!force && !looper->QuitRequested()) {
			looper->Unlock();
			operatorLocker->Unlock();
			return false;
		}
		sLooperList.RemoveItem(looper);
		operatorLocker->Unlock();
		looper->Quit();
	}
}

YLooper *
YApplication::NextLooperToAsk() const
{
	// A modal window may hold a thread that waits for it (a blocking alert or pop-up opened from
	// another window's dispatch): let it go before that window is asked.
	for (int32 i = 0; i < fModalWindows.CountItems(); i++) {
		YLooper *looper = NULL;
		static_cast<YMessenger *>(fModalWindows.ItemAt(i))->Target(&looper);
		if (looper != NULL && looper != static_cast<const YLooper *>(this)
			&& looper->fProxy == NULL && sLooperList.HasItem(looper))
			return looper;
	}
	// A proxied looper is in use by the loop that serves it, which ends it; once its proxy is
	// gone it is asked as any other.
	for (int32 i = 0; i < sLooperList.CountItems(); i++) {
		YLooper *candidate = static_cast<YLooper *>(sLooperList.ItemAt(i));
		if (candidate != static_cast<const YLooper *>(this) && candidate->fProxy == NULL)
			return candidate;
	}
	return NULL;
}

const char *
YApplication::Signature() const
{
	return fSignature;
}

int64
YApplication::PulseRate() const
{
	return fPulseRunner != NULL ? fPulseRate : -1;
}

void
YApplication::SetPulseRate(int64 rate)
{
	if (fPulseRunner == NULL || fPulseRunner->SetInterval(rate) != Y_OK)
		return;
	fPulseRate = rate;
	fPulseRunner->SetCount(rate > 0 ? -1 : 0);
}

bool
YApplication::AddModalWindow(YMessenger &messenger)
{
	YMessenger *copy = new (std::nothrow) YMessenger(messenger);
	if (copy == NULL || !copy->IsValid()) {
		delete copy;
		return false;
	}
	yol_operator_lock lock;
	for (int32 i = 0; i < fModalWindows.CountItems(); i++) {
		if (*static_cast<YMessenger *>(fModalWindows.ItemAt(i)) == *copy) {
			delete copy;
			return false;
		}
	}
	if (!fModalWindows.AddItem(copy, 0)) {
		delete copy;
		return false;
	}
	return true;
}

bool
YApplication::RemoveModalWindow(YMessenger &messenger)
{
	yol_operator_lock lock;
	for (int32 i = 0; i < fModalWindows.CountItems(); i++) {
		YMessenger *listed = static_cast<YMessenger *>(fModalWindows.ItemAt(i));
		if (*listed == messenger) {
			fModalWindows.RemoveItem(i);
			delete listed;
			return true;
		}
	}
	return false;
}
