// A small GUI program on yolxx: a window with a menu bar, a text control, two check boxes, a list
// in a scroll view, a status line and a button that opens an alert.
//
// Headless (the default) it plays a short scripted session through the kit's test interface, as
// a person would: it types into the text control, ticks a check box, picks a list row, presses
// the button, takes a screenshot while the alert is up, answers the alert and quits through
// File > Quit. It prints where the screenshot went and exits 0 when every step had its effect.
// With YOLXX_DISPLAY=1 and DISPLAY set the kit mirrors its screen into an X11 window and the
// program waits for a person instead, until the window closes or File > Quit.
//
//	gui [screenshot.png]	(default: yolxx-gui.png in the working directory)
#include <yolxx/yolxx.h>

#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

// The kit's test interface is platform code that libyolxx.so keeps hidden: this example links
// the static library, as the tests do.
#include "platform/kit/KitTest.h"
#include "platform/kit/Mirror.h"

namespace {

namespace kit = yolkit::test;

constexpr uint32 kTextChanged = 'txch';
constexpr uint32 kRememberToggled = 'rmbr';
constexpr uint32 kNewsToggled = 'news';
constexpr uint32 kRowSelected = 'rsel';
constexpr uint32 kShowAlert = 'alrt';
constexpr uint32 kAbout = 'abou';
constexpr uint32 kAlertAnswered = 'answ';
constexpr uint32 kQuit = 'quit';

const char *const kFruits[] = {"Apple", "Banana", "Cherry", "Damson", "Elderberry", "Fig",
	"Grape", "Huckleberry", "Kiwi", "Lemon", "Mango", "Nectarine"};
constexpr int32 kFruitCount = (int32)(sizeof(kFruits) / sizeof(kFruits[0]));

const char *const kAlertTitle = "Greeting";

// The main window: every control sends its message here, and the status line says what
// happened. Fields are read by other threads with the window locked.
class DemoWindow : public YWindow {
public:
	DemoWindow()
		: YWindow(YRect(40, 40, 359, 325), "yolxx controls", Y_TITLED_WINDOW,
			Y_QUIT_ON_WINDOW_CLOSE),
		  fAlertInvoker(new YMessage(kAlertAnswered), this)
	{
		const float width = Bounds().Width();

		fBar = new YMenuBar(YRect(0, 0, width, 19), "menu bar", Y_FOLLOW_LEFT_RIGHT | Y_FOLLOW_TOP,
			Y_ITEMS_IN_ROW, false);
		fFileMenu = new YMenu("File");
		fFileMenu->AddItem(new YMenuItem("About yolxx", new YMessage(kAbout)));
		fFileMenu->AddSeparatorItem();
		fFileMenu->AddItem(new YMenuItem("Quit", new YMessage(kQuit), 'q', Y_CONTROL_KEY));
		fFileMenu->SetTargetForItems(this);
		fBar->AddItem(fFileMenu);
		AddChild(fBar);

		// Everything below the bar sits on a panel in the usual background colour.
		YView *panel = new YView(YRect(0, 20, width, Bounds().bottom), "panel", Y_FOLLOW_ALL,
			Y_WILL_DRAW);
		panel->SetViewColor(y_ui_color(Y_PANEL_BACKGROUND_COLOR));
		AddChild(panel);

		fName = new YTextControl(YRect(10, 10, width - 10, 30), "name", "Name:", "", NULL);
		fName->SetModificationMessage(new YMessage(kTextChanged));
		panel->AddChild(fName);

		fRemember = new YCheckBox(YRect(10, 40, 150, 58), "remember", "Remember me",
			new YMessage(kRememberToggled), Y_FOLLOW_LEFT | Y_FOLLOW_TOP, Y_WILL_DRAW | Y_NAVIGABLE);
		fNews = new YCheckBox(YRect(160, 40, width - 10, 58), "news", "Send me news",
			new YMessage(kNewsToggled), Y_FOLLOW_LEFT | Y_FOLLOW_TOP, Y_WILL_DRAW | Y_NAVIGABLE);
		panel->AddChild(fRemember);
		panel->AddChild(fNews);

		// The list is as tall as its rows; the scroll view shows a part of it.
		fList = new YListView(YRect(0, 0, width - 20 - 17, 100), "fruits",
			Y_SINGLE_SELECTION_LIST, Y_FOLLOW_NONE);
		for (const char *fruit : kFruits)
			fList->AddItem(new YStringItem(fruit));
		fList->ResizeTo(fList->Bounds().Width(), fList->ItemFrame(kFruitCount - 1).bottom + 1);
		fList->SetSelectionMessage(new YMessage(kRowSelected));
		fScroll = new YScrollView(YRect(10, 70, width - 10, 219), "fruit scroller", NULL);
		panel->AddChild(fScroll);
		fScroll->SetTarget(fList);

		fStatus = new YStringView(YRect(10, 234, width - 110, 252), "status", "Ready.",
			Y_FOLLOW_LEFT | Y_FOLLOW_BOTTOM, Y_WILL_DRAW);
		panel->AddChild(fStatus);

		fButton = new YButton(YRect(width - 100, 230, width - 10, 256), "greet", "Say hello",
			new YMessage(kShowAlert), Y_FOLLOW_RIGHT | Y_FOLLOW_BOTTOM, Y_WILL_DRAW | Y_NAVIGABLE);
		panel->AddChild(fButton);
	}

	void MessageReceived(YMessage *message) override
	{
		switch (message->what) {
			case kTextChanged:
				Status(YString("Name: ").Append(Name()).String());
				break;
			case kRememberToggled:
				Status(fRemember->Value() ? "Remembering you." : "Forgetting you.");
				break;
			case kNewsToggled:
				Status(fNews->Value() ? "News on." : "News off.");
				break;
			case kRowSelected:
				if (const YStringItem *item = SelectedFruit())
					Status(YString("Picked ").Append(item->Text()).Append(".").String());
				break;
			case kShowAlert:
				OpenAlert(Greeting().String(), "Cancel", "OK");
				break;
			case kAbout:
				OpenAlert("yolxx: windows, views and controls on one shared library.", "OK",
					NULL);
				break;
			case kAlertAnswered: {
				int32 which = -1;
				message->FindInt32("which", &which);
				fAnswer = which;
				Status(which == 1 ? "You said OK." : "You said no.");
				break;
			}
			case kQuit:
				yol_app_messenger.SendMessage(Y_QUIT_REQUESTED);
				break;
			default:
				YWindow::MessageReceived(message);
				break;
		}
	}

	// With the window locked: where the alert's answering button is on the screen (the last
	// alert opened), and its answer so far (-1: none).
	YPoint fAlertButton;
	int32 fAnswer = -1;

	YMenuBar *fBar;
	YMenu *fFileMenu;
	YTextControl *fName;
	YCheckBox *fRemember;
	YCheckBox *fNews;
	YListView *fList;
	YScrollView *fScroll;
	YStringView *fStatus;
	YButton *fButton;

private:
	void Status(const char *text) { fStatus->SetText(text); }

	// The field's text ("" while empty, where the field gives NULL).
	const char *Name() const { return fName->Text() != NULL ? fName->Text() : ""; }

	const YStringItem *SelectedFruit() const
	{
		return dynamic_cast<const YStringItem *>(fList->ItemAt(fList->CurrentSelection()));
	}

	YString Greeting() const
	{
		YString text("Hello, ");
		text.Append(Name()[0] != '\0' ? Name() : "whoever you are").Append("!");
		if (const YStringItem *item = SelectedFruit())
			text.Append(" You picked ").Append(item->Text()).Append(".");
		if (fRemember->Value())
			text.Append(" We will remember you.");
		return text;
	}

	// An alert that answers this window; the last button is the one a script presses.
	void OpenAlert(const char *text, const char *first, const char *second)
	{
		YAlert *alert = new YAlert(kAlertTitle, text, first, second);
		YButton *answering = alert->ButtonAt(second != NULL ? 1 : 0);
		if (alert->Lock()) {
			const YRect r = answering->Bounds();
			fAlertButton = answering->ConvertToScreen(
				YPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
			alert->Unlock();
		}
		fAnswer = -1;
		alert->Go(&fAlertInvoker);
	}

	// Lives as long as the window, so the alert may answer through it at any time.
	YInvoker fAlertInvoker;
};

std::atomic<bool> sQuitAsked(false);

class DemoApplication : public YApplication {
public:
	DemoApplication() : YApplication("application/x-vnd.yolxx-gui", true) {}

	// Before Run: the session the loop starts on a thread of its own (none: wait for a person).
	void SetScript(std::function<void()> script) { fScript = std::move(script); }

	void ReadyToRun() override
	{
		if (fScript)
			fDriver = std::thread(fScript);
		else
			SetPulseRate(250000);
	}
	// On a display: nobody is left to use the program once the display went away.
	void Pulse() override
	{
		if (!yolkit::mirror::Running()) {
			YOL_WARNING("%s", "the display is gone: quitting");
			PostMessage(Y_QUIT_REQUESTED);
		}
	}
	bool QuitRequested() override
	{
		sQuitAsked = true;
		return YApplication::QuitRequested();
	}
	void JoinScript()
	{
		if (fDriver.joinable())
			fDriver.join();
	}

private:
	std::function<void()> fScript;
	std::thread fDriver;
};

// ---- the scripted session

using Clock = std::chrono::steady_clock;

// Polls until done() is true, within five seconds.
bool
WaitUntil(const std::function<bool()> &done)
{
	const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
	while (!done()) {
		if (Clock::now() > deadline)
			return false;
		std::this_thread::sleep_for(std::chrono::milliseconds(2));
	}
	return true;
}

bool
QueueEmpty(YLooper *looper)
{
	if (looper->LockWithTimeout(10000) != Y_OK)
		return false;
	bool empty = false;
	YMessageQueue *queue = looper->MessageQueue();
	if (queue->Lock()) {
		empty = queue->IsEmpty();
		queue->Unlock();
	}
	looper->Unlock();
	return empty;
}

// Input delivered and handled: the kit idle, the application and the window with nothing
// queued and nothing left to draw, twice in a row.
bool
Settle(YWindow *window)
{
	int calm = 0;
	return WaitUntil([&] {
		bool idle = kit::Sync() && QueueEmpty(yol_app) && QueueEmpty(window);
		if (idle && window->LockWithTimeout(10000) == Y_OK) {
			idle = !window->NeedsUpdate();
			window->Unlock();
		}
		calm = idle ? calm + 1 : 0;
		return calm >= 2;
	});
}

// Holds once check() is true with the window locked.
bool
Eventually(YWindow *window, const std::function<bool()> &check)
{
	return WaitUntil([&] {
		if (window->LockWithTimeout(10000) != Y_OK)
			return false;
		const bool done = check();
		window->Unlock();
		return done;
	});
}

yolkit::BPoint
OnScreen(YPoint where)
{
	return yolkit::BPoint(where.x, where.y);
}

// The centre of a rectangle of the view, on the screen; with the window locked.
YPoint
CentreOnScreen(const YView *view, YRect r)
{
	return view->ConvertToScreen(YPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
}

void
ClickAt(YPoint where)
{
	kit::Click(OnScreen(where));
}

bool
AlertShown()
{
	for (const kit::WindowInfo &info : kit::Windows()) {
		if (info.title == kAlertTitle && info.visible)
			return true;
	}
	return false;
}

// Something but the desktop is on the screen there (the desktop's colour read at the bottom
// right corner, which the program leaves free).
bool
Drawn(YPoint where)
{
	kit::Sync();
	const kit::Screenshot shot = kit::TakeScreenshot();
	const int32 x = (int32)where.x, y = (int32)where.y;
	if (x < 0 || y < 0 || x >= shot.width || y >= shot.height)
		return false;
	return shot.At(x, y) != shot.At(shot.width - 1, shot.height - 1);
}

class Script {
public:
	Script(DemoWindow *window, std::string screenshot)
		: fWindow(window), fScreenshot(std::move(screenshot)) {}

	// Runs the session; false, with the step that failed printed, when one had no effect.
	bool Run()
	{
		DemoWindow *w = fWindow;
		if (!Step("the window shows", Settle(w) && Eventually(w, [&] { return w->IsActivate(); })))
			return false;

		// Click into the field (its first click focuses it), type, and the status follows.
		ClickAt(Centre(w->fName, [&] { return w->fName->Bounds(); }));
		kit::Type("Ada");
		if (!Step("typing into the text control", Settle(w) && Eventually(w, [&] {
				return w->fName->Text() != NULL && strcmp(w->fName->Text(), "Ada") == 0;
			})))
			return false;

		// The box at the left of the label.
		ClickAt(Centre(w->fRemember, [&] { return YRect(0, 0, 12, w->fRemember->Bounds().bottom); }));
		if (!Step("ticking \"Remember me\"", Settle(w) && Eventually(w, [&] {
				return w->fRemember->Value() == 1;
			})))
			return false;

		ClickAt(Centre(w->fList, [&] { return w->fList->ItemFrame(2); }));
		if (!Step("selecting \"Cherry\"", Settle(w) && Eventually(w, [&] {
				return w->fList->CurrentSelection() == 2;
			})))
			return false;

		// The alert draws on a thread of its own: its button on the screen shows it drawn.
		YPoint okButton;
		ClickAt(Centre(w->fButton, [&] { return w->fButton->Bounds(); }));
		if (!Step("the button opens the alert", WaitUntil([] { return AlertShown(); })
				&& Settle(w) && Eventually(w, [&] {
					okButton = w->fAlertButton;
					return true;
				}) && WaitUntil([&] { return Drawn(okButton); })))
			return false;
		if (!Step("the screenshot", kit::Sync() && kit::WriteScreenshotPng(fScreenshot.c_str())
				== yolkit::B_OK))
			return false;

		ClickAt(okButton);
		if (!Step("answering the alert", Eventually(w, [&] { return w->fAnswer == 1; })
				&& WaitUntil([] { return !AlertShown(); }) && Settle(w)))
			return false;

		// File > Quit: the bar opens the menu in a window of its own below it.
		ClickAt(Centre(w->fBar, [&] { return w->fBar->ItemFrame(0); }));
		YPoint quit;
		if (!Step("opening the File menu", Settle(w) && Eventually(w, [&] {
				const int32 index = w->fFileMenu->IndexOf(w->fFileMenu->FindItem(kQuit));
				if (w->fFileMenu->Window() == NULL || index < 0)
					return false;
				quit = CentreOnScreen(w->fFileMenu, w->fFileMenu->ItemFrame(index));
				return true;
			}) && Settle(w)))
			return false;
		// From here on the window may be gone: it is not touched again.
		ClickAt(quit);
		return Step("File > Quit", WaitUntil([] { return sQuitAsked.load(); }));
	}

private:
	// The centre of rect() of the view, on the screen, both read with the window locked.
	YPoint Centre(const YView *view, const std::function<YRect()> &rect)
	{
		YPoint p;
		Eventually(fWindow, [&] {
			p = CentreOnScreen(view, rect());
			return true;
		});
		return p;
	}

	static bool Step(const char *what, bool done)
	{
		if (!done)
			YOL_OUTPUT("gui: %s failed\n", what);
		return done;
	}

	DemoWindow *fWindow;
	std::string fScreenshot;
};

}	// namespace

int
main(int argc, char **argv)
{
	const std::string screenshot = argc > 1 ? argv[1] : "yolxx-gui.png";
	int result = 0;

	DemoApplication *app = new DemoApplication;
	// The application's engine made the screen, which started the mirror when it was asked for
	// and could be; without it the program plays its session.
	const bool onDisplay = yolkit::mirror::Running();

	DemoWindow *window = new DemoWindow;
	if (!onDisplay) {
		app->SetScript([window, &screenshot, &result] {
			if (!Script(window, screenshot).Run()) {
				result = 1;
				if (!sQuitAsked)
					yol_app_messenger.SendMessage(Y_QUIT_REQUESTED);
			}
		});
	}
	window->Show();
	if (window->Lock()) {
		window->Activate(true);
		window->Unlock();
	}
	if (onDisplay)
{
		YOL_OUTPUT("gui: on the display; close its window or choose File > Quit\n");
		fflush(stdout);
	}

	app->Run();
	// The script's thread wrote result before it ends.
	app->JoinScript();
	delete app;

	if (!onDisplay && result == 0) {
		char path[PATH_MAX];
		YOL_OUTPUT("gui: the scripted session went through; screenshot: %s\n",
			realpath(screenshot.c_str(), path) != NULL ? path : screenshot.c_str());
	}
	return result;
}
