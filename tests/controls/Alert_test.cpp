// YAlert: the layout in each width mode, the type view and its icons, the three ways Go waits
// (a semaphore, a nested loop on the caller's looper, an invoker), the answer given once, the
// misuse warning, modal input, and quitting while an alert is open. The recording engine holds
// most of them; the built-in engine on the kit's virtual screen the clicks at screen coordinates,
// the kit's close action and a golden.

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <yolxx/app/AppDefs.h>
#include <yolxx/app/Application.h>
#include <yolxx/app/Invoker.h>
#include <yolxx/app/Message.h>
#include <yolxx/app/Messenger.h>
#include <yolxx/controls/Alert.h>
#include <yolxx/controls/Button.h>
#include <yolxx/controls/TextView.h>
#include <yolxx/interface/Bitmap.h>
#include <yolxx/kernel/Thread.h>

#include "controls/AlertPrivate.h"
#include "controls/ControlTestUtil.h"
#include "interface/DrawTestUtil.h"
#include "interface/EventTestUtil.h"

using namespace control_test;

namespace {

constexpr uint32 kAnswer = 'ansr';
constexpr uint32 kOpen = 'open';
constexpr uint32 kPing = 'ping';
const y_rgb_color kStrip = {200, 200, 200, 255};

// The looper a messenger names has been deleted.
bool
Gone(const YMessenger &messenger)
{
	YLooper *looper = nullptr;
	messenger.Target(&looper);
	return looper == nullptr;
}

// The centre of button index, in the alert's window coordinates (the alert locked or not yet
// shown).
YPoint
ButtonCentre(YAlert *alert, int32 index)
{
	YButton *button = alert->ButtonAt(index);
	YRect frame = button->ConvertToWindow(button->Bounds());
	return YPoint((float)(int32)((frame.left + frame.right) / 2),
		(float)(int32)((frame.top + frame.bottom) / 2));
}

// A press and a release on a button, straight into the alert's queue.
void
PostClick(YAlert *alert, YPoint where)
{
	const YPoint screen = alert->Frame().LeftTop();
	YMessage down = event_test::Mouse(Y_MOUSE_DOWN, where, screen);
	YMessage up = event_test::Mouse(Y_MOUSE_UP, where, screen);
	down.RemoveBool(Y_GUI_FIELD_FROM_GUI, 0);
	up.RemoveBool(Y_GUI_FIELD_FROM_GUI, 0);
	EXPECT_EQ(alert->PostMessage(&down), Y_OK);
	EXPECT_EQ(alert->PostMessage(&up), Y_OK);
}

// The alert's frame and its views' frames, for a layout check; the alert is not shown.
struct Layout {
	YRect window, typeView, mainView, bar, text;
	std::vector<YRect> buttons;		// in the bar's coordinates, index order
	std::vector<float> preferred;	// each button's own preferred width
};

Layout
LayoutOf(YAlert *alert)
{
	Layout layout;
	layout.window = alert->Frame();
	YView *typeView = alert->FindView("alert_type_view");
	layout.typeView = typeView->Frame();
	YTextView *text = alert->TextView();
	layout.text = text->Frame();
	layout.mainView = text->Parent()->Frame();
	layout.bar = alert->ButtonAt(0)->Parent()->Frame();
	for (int32 i = 0; i < 3 && alert->ButtonAt(i) != nullptr; i++) {
		layout.buttons.push_back(alert->ButtonAt(i)->Frame());
		float width = 0;
		alert->ButtonAt(i)->GetPreferredSize(&width, nullptr);
		layout.preferred.push_back(width);
	}
	return layout;
}

class AlertRecording : public RecordingControls {
protected:
	// Within the deadline the application's queue refuses messages (it has quit); then its
	// thread is joined, so nothing of it runs on.
	bool ApplicationQuit()
	{
		if (!test_wait::WaitUntil([] { return yol_app_messenger.SendMessage('ping') != Y_OK; }))
			return false;
		delete fApp;
		fApp = nullptr;
		return true;
	}
};

TEST_F(AlertRecording, TheLayoutKeepsTheButtonsRightAlignedTenApartInEveryWidthMode)
{
	const char *labels[3] = {"Yes", "No way", "Perhaps later"};
	for (y_button_width mode : {Y_WIDTH_AS_USUAL, Y_WIDTH_FROM_LABEL, Y_WIDTH_FROM_WIDEST}) {
		for (int count = 1; count <= 3; count++) {
			SCOPED_TRACE("mode " + std::to_string(mode) + ", " + std::to_string(count) + " buttons");
			YAlert *alert = new YAlert("title", "A message\nof two lines.", labels[0],
				count > 1 ? labels[1] : nullptr, count > 2 ? labels[2] : nullptr, mode,
				Y_IDEA_ALERT);
			ASSERT_TRUE(alert->Lock());
			Layout l = LayoutOf(alert);
			ASSERT_EQ((int)l.buttons.size(), count);
			float widest = 0, total = 0;
			for (float width : l.preferred) {
				widest = width > widest ? width : widest;
				total += width + 10;
			}
			for (int i = 0; i < count; i++) {
				EXPECT_EQ(l.buttons[(size_t)i].Width(),
					mode == Y_WIDTH_AS_USUAL ? widest : l.preferred[(size_t)i]) << i;
				EXPECT_GE(l.buttons[(size_t)i].Height(), 20);
				if (i + 1 < count) {
					EXPECT_EQ(l.buttons[(size_t)i + 1].left - l.buttons[(size_t)i].right, 10);
				}
			}
			// The last button ends at the bar's right edge; the bar is at least 200 wide and
			// as wide as the main view less 10.
			EXPECT_EQ(l.buttons.back().right, l.bar.Width());
			EXPECT_GE(l.bar.Width(), 200);
			EXPECT_GE(l.bar.Width(), mode == Y_WIDTH_AS_USUAL ? 3 * widest + 20 : total);
			EXPECT_EQ(l.bar.Width(), l.mainView.Width() - 10);
			EXPECT_EQ(l.bar.left, 5);
			EXPECT_EQ(l.bar.top, l.text.bottom + 10);
			EXPECT_EQ(l.text.LeftTop(), YPoint(5, 5));
			EXPECT_EQ(l.typeView, YRect(0, 0, 100, l.mainView.Height()));
			EXPECT_EQ(l.mainView.left, 101);
			EXPECT_EQ(l.mainView.Height(), l.bar.Height() + l.text.Height() + 20);
			// Extents: type view width + main view width by the main view's height, centred on
			// the recording engine's desktop (1023 x 767 as extents).
			EXPECT_EQ(l.window.Width(), l.typeView.Width() + l.mainView.Width());
			EXPECT_EQ(l.window.Height(), l.mainView.Height());
			EXPECT_EQ(l.window.left, (1023 - l.window.Width()) / 2);
			EXPECT_EQ(l.window.top, (767 - l.window.Height()) / 2);
			EXPECT_EQ(alert->ButtonAt(count), nullptr);
			EXPECT_EQ(alert->ButtonAt(-1), nullptr);
			EXPECT_EQ(alert->ButtonAt(3), nullptr);
			EXPECT_FALSE(alert->TextView()->IsEditable());
			EXPECT_FALSE(alert->TextView()->IsSelectable());
			alert->Quit();
		}
	}
}

TEST_F(AlertRecording, ANullFirstLabelGivesOneOkButton)
{
	YAlert *alert = new YAlert("t", "Disk full.", nullptr, nullptr, nullptr, Y_WIDTH_AS_USUAL,
		Y_WARNING_ALERT);
	ASSERT_TRUE(alert->Lock());
	EXPECT_STREQ(alert->ButtonAt(0)->Label(), "OK");
	EXPECT_EQ(alert->ButtonAt(1), nullptr);
	EXPECT_EQ(LayoutOf(alert).bar.Width(), 200);
	EXPECT_STREQ(alert->TextView()->Text(), "Disk full.");
	EXPECT_TRUE(SameColor(alert->TextView()->TextBackground(),
		alert->ButtonAt(0)->Parent()->ViewColor()));
	float width = 0, height = 0;
	alert->FindView("alert_type_view")->GetPreferredSize(&width, &height);
	EXPECT_EQ(width, 100);
	EXPECT_EQ(height, 150);
	alert->Quit();
}

// Shown through Go(invoker), which does not wait: the engine window's image.
class ShownAlert {
public:
	ShownAlert(AlertRecording *test, y_alert_type type) : fTest(test)
	{
		fAlert = new YAlert("shown", "Something happened.", "Fine", nullptr, nullptr,
			Y_WIDTH_AS_USUAL, type);
		fMessenger = YMessenger(fAlert, nullptr, nullptr);
		EXPECT_EQ(fAlert->Go(&fInvoker), Y_OK);
		EXPECT_TRUE(interface_test::WaitForIdle(fAlert));
	}
	~ShownAlert()
	{
		fAlert->PostMessage(Y_QUIT_REQUESTED);
		EXPECT_TRUE(test_wait::WaitUntil([&] { return Gone(fMessenger); }));
	}
	// The window's pixmap: the recording engine's windows keep the image size they were made
	// with, and the alert is made small and resized.
	std::vector<y_rgb_color> Pixels(YRect rect)
	{
		std::vector<y_rgb_color> pixels;
		recording::RecordingPixmap *window = recording::Pixmap(fAlert);
		for (int32 y = (int32)rect.top; y <= (int32)rect.bottom; y++) {
			for (int32 x = (int32)rect.left; x <= (int32)rect.right; x++)
				pixels.push_back(window->Pixel(x, y));
		}
		return pixels;
	}
	y_rgb_color Pixel(int32 x, int32 y) { return recording::Pixmap(fAlert)->Pixel(x, y); }

	AlertRecording *fTest;
	YAlert *fAlert;
	YMessenger fMessenger;
	YInvoker fInvoker;
};

TEST_F(AlertRecording, EachTypeShowsItsIconOnTheGreyStripAndMatchesItsGolden)
{
	struct Row {
		y_alert_type type;
		const char *golden;
	};
	const Row rows[] = {
		{Y_EMPTY_ALERT, "alert-empty"},
		{Y_INFO_ALERT, "alert-info"},
		{Y_IDEA_ALERT, "alert-idea"},
		{Y_WARNING_ALERT, "alert-warning"},
		{Y_STOP_ALERT, "alert-stop"},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.golden);
		ShownAlert shown(this, row.type);
		YRect frame;
		y_rgb_color panel;
		bool hasIcon = false;
		ASSERT_TRUE(shown.fAlert->Lock());
		frame = shown.fAlert->Bounds();
		panel = shown.fAlert->FindView("alert_type_view")->ViewColor();
		hasIcon = static_cast<YAlertTypeView *>(shown.fAlert->FindView("alert_type_view"))->Icon()
			!= nullptr;
		shown.fAlert->Unlock();
		EXPECT_EQ(hasIcon, row.type != Y_EMPTY_ALERT);
		// The strip: grey to the type view's centre (x 50), the view colour beyond.
		EXPECT_TRUE(SameColor(shown.Pixel(2, 5), kStrip)) << ColorText(shown.Pixel(2, 5));
		EXPECT_TRUE(SameColor(shown.Pixel(50, 5), kStrip));
		EXPECT_TRUE(SameColor(shown.Pixel(51, 5), panel));
		// The icon's first row is transparent: grey over its left 18 columns (x 33 to 50), the
		// view colour over the rest (x 51 to 68).
		EXPECT_TRUE(SameColor(shown.Pixel(34, 10), kStrip));
		EXPECT_TRUE(SameColor(shown.Pixel(66, 10), panel));
		if (row.type != Y_EMPTY_ALERT) {
			EXPECT_FALSE(SameColor(shown.Pixel(50, 28), kStrip));	// the picture itself
		}
		EXPECT_TRUE(PixelsMatchGolden(shown.Pixels(frame), (int32)frame.Width() + 1,
			(int32)frame.Height() + 1, row.golden));
	}
}

TEST_F(AlertRecording, GoWithAnInvokerReturnsAtOnceAndTheAnswerArrivesWithWhich)
{
	KeeperLooper *target = new KeeperLooper("answers");
	target->Run();
	YInvoker invoker(new YMessage(kAnswer), target);
	YAlert *alert = new YAlert("t", "Choose.", "One", "Two", "Three");
	YMessenger messenger(alert, nullptr, nullptr);
	const YPoint third = ButtonCentre(alert, 2);
	EXPECT_EQ(alert->Go(&invoker), Y_OK);
	// Two presses queued before the alert handles either: only the first answers.
	ASSERT_TRUE(alert->Lock());
	PostClick(alert, third);
	PostClick(alert, ButtonCentre(alert, 0));
	alert->Unlock();
	YMessage answer;
	ASSERT_TRUE(target->WaitFor(kAnswer, &answer));
	int32 which = -1;
	EXPECT_TRUE(answer.FindInt32("which", &which));
	EXPECT_EQ(which, 2);
	EXPECT_TRUE(test_wait::WaitUntil([&] { return Gone(messenger); }));
	EXPECT_TRUE(WaitIdle());
	EXPECT_EQ(target->Count(kAnswer), 1);
	messaging_test::QuitLooper(target);
}

TEST_F(AlertRecording, GoTwiceOrWhileRunningWarnsAndGivesMinusOne)
{
	YInvoker invoker;
	YAlert *alert = new YAlert("t", "Twice.");
	YMessenger messenger(alert, nullptr, nullptr);
	EXPECT_EQ(alert->Go(&invoker), Y_OK);
	testing::internal::CaptureStdout();
	EXPECT_EQ(alert->Go(), -1);
	EXPECT_EQ(alert->Go(true), -1);
	EXPECT_EQ(alert->Go(&invoker), Y_ERROR);
	std::string out = testing::internal::GetCapturedStdout();
	EXPECT_NE(out.find("[INTERFACE]: Go --- IsRunning() || Proxy() != this || "
		"IsLockedByCurrentThread()"), std::string::npos) << out;
	// Locked by the caller: refused too.
	YAlert *locked = new YAlert("t", "Locked.");
	ASSERT_TRUE(locked->Lock());
	testing::internal::CaptureStdout();
	EXPECT_EQ(locked->Go(), -1);
	out = testing::internal::GetCapturedStdout();
	EXPECT_NE(out.find("IsLockedByCurrentThread()"), std::string::npos);
	locked->Quit();
	alert->PostMessage(Y_QUIT_REQUESTED);
	EXPECT_TRUE(test_wait::WaitUntil([&] { return Gone(messenger); }));
}

TEST_F(AlertRecording, ABlockingGoReturnsTheIndexAndTheAlertIsGone)
{
	YAlert *alert = new YAlert("t", "Pick.", "A", "B", "C");
	YMessenger messenger(alert, nullptr, nullptr);
	const YPoint second = ButtonCentre(alert, 1);
	std::atomic<int32> result{-2};
	std::thread waiter([&] { result = alert->Go(); });
	ASSERT_TRUE(test_wait::WaitUntil([&] { return alert->IsRunning(); }));
	PostClick(alert, second);
	EXPECT_TRUE(test_wait::WaitUntil([&] { return result.load() != -2; }));
	waiter.join();
	EXPECT_EQ(result.load(), 1);
	EXPECT_TRUE(test_wait::WaitUntil([&] { return Gone(messenger); }));
}

// Two presses reach the alert's queue before its quit request: the first answers.
TEST_F(AlertRecording, TwoQueuedClicksAnswerOnce)
{
	YAlert *alert = new YAlert("t", "Pick.", "A", "B", "C");
	YMessenger messenger(alert, nullptr, nullptr);
	const YPoint first = ButtonCentre(alert, 0), third = ButtonCentre(alert, 2);
	std::atomic<int32> result{-2};
	std::thread waiter([&] { result = alert->Go(); });
	ASSERT_TRUE(test_wait::WaitUntil([&] { return alert->IsRunning(); }));
	ASSERT_TRUE(alert->Lock());
	PostClick(alert, first);
	PostClick(alert, third);
	alert->Unlock();
	EXPECT_TRUE(test_wait::WaitUntil([&] { return result.load() != -2; }));
	waiter.join();
	EXPECT_EQ(result.load(), 0);
	EXPECT_TRUE(test_wait::WaitUntil([&] { return Gone(messenger); }));
}

TEST_F(AlertRecording, ClosingWithoutAButtonWakesABlockingGoWithMinusOne)
{
	YAlert *alert = new YAlert("t", "Close me.", "A", "B");
	YMessenger messenger(alert, nullptr, nullptr);
	std::atomic<int32> result{-2};
	std::thread waiter([&] { result = alert->Go(); });
	ASSERT_TRUE(test_wait::WaitUntil([&] { return alert->IsRunning(); }));
	// What the engine sends when the user closes the window.
	ASSERT_EQ(alert->PostMessage(Y_QUIT_REQUESTED), Y_OK);
	EXPECT_TRUE(test_wait::WaitUntil([&] { return result.load() != -2; }));
	waiter.join();
	EXPECT_EQ(result.load(), -1);
	EXPECT_TRUE(test_wait::WaitUntil([&] { return Gone(messenger); }));
}

// What an opener saw of its Go, kept outside it (the opener may be gone by then).
struct GoOutcome {
	std::atomic<int32> result{-2};
	std::atomic<bool> done{false};
};

// A window that opens an alert in its dispatch and keeps what it is sent meanwhile.
class OpeningWindow : public KeeperWindow {
public:
	explicit OpeningWindow(GoOutcome *outcome)
		: KeeperWindow(YRect(50, 50, 150, 150), "opener"), fOutcome(outcome) {}
	void MessageReceived(YMessage *message) override
	{
		if (message->what == kOpen && fAlert != nullptr) {
			YAlert *alert = fAlert;
			fAlert = nullptr;
			fOutcome->result = alert->Go(fNested);
			fOutcome->done = true;
			return;
		}
		KeeperWindow::MessageReceived(message);
	}

	YAlert *fAlert = nullptr;
	bool fNested = true;

private:
	GoOutcome *fOutcome;
};

TEST_F(AlertRecording, GoTrueInAWindowsDispatchRunsTheAlertOnThatThread)
{
	GoOutcome outcome;
	OpeningWindow *opener = new OpeningWindow(&outcome);
	ASSERT_TRUE(opener->Lock());
	opener->Show();
	opener->Unlock();
	YAlert *alert = new YAlert("t", "Nested.", "A", "B", "C");
	YMessenger messenger(alert, nullptr, nullptr);
	const YPoint third = ButtonCentre(alert, 2);
	const int64 openerThread = opener->Thread();
	opener->fAlert = alert;
	ASSERT_EQ(opener->PostMessage(kOpen), Y_OK);
	ASSERT_TRUE(test_wait::WaitUntil([&] { return alert->Thread() == openerThread; }));
	EXPECT_EQ(alert->Proxy(), static_cast<YLooper *>(opener));
	// The window's own messages are dispatched inside the alert's loop.
	ASSERT_EQ(opener->PostMessage(kPing), Y_OK);
	ASSERT_TRUE(opener->WaitFor(kPing));
	EXPECT_FALSE(outcome.done.load());
	PostClick(alert, third);
	ASSERT_TRUE(test_wait::WaitUntil([&] { return outcome.done.load(); }));
	EXPECT_EQ(outcome.result.load(), 2);
	EXPECT_TRUE(Gone(messenger));
	messaging_test::QuitLooper(opener);
}

TEST_F(AlertRecording, TwoQueuedClicksAnswerANestedGoOnce)
{
	GoOutcome outcome;
	OpeningWindow *opener = new OpeningWindow(&outcome);
	ASSERT_TRUE(opener->Lock());
	opener->Show();
	opener->Unlock();
	YAlert *alert = new YAlert("t", "Nested twice.", "A", "B", "C");
	// Both clicks wait in the alert's queue before its loop starts.
	PostClick(alert, ButtonCentre(alert, 0));
	PostClick(alert, ButtonCentre(alert, 2));
	opener->fAlert = alert;
	ASSERT_EQ(opener->PostMessage(kOpen), Y_OK);
	ASSERT_TRUE(test_wait::WaitUntil([&] { return outcome.done.load(); }));
	EXPECT_EQ(outcome.result.load(), 0);
	messaging_test::QuitLooper(opener);
}

// A handler of the application that opens an alert there.
class AppOpener : public YHandler {
public:
	explicit AppOpener(GoOutcome *outcome) : YHandler("app opener"), fOutcome(outcome) {}
	void MessageReceived(YMessage *message) override
	{
		if (message->what != kOpen || fAlert == nullptr) {
			YHandler::MessageReceived(message);
			return;
		}
		YAlert *alert = fAlert;
		fAlert = nullptr;
		fOutcome->result = alert->Go(fNested);
		fOutcome->done = true;
	}
	YAlert *fAlert = nullptr;
	bool fNested = false;

private:
	GoOutcome *fOutcome;
};

// The application's thread forwards input: a Go(false) there must not block it. The answer
// comes as input through the application, at the button's place on the screen.
TEST_F(AlertRecording, GoFalseOnTheApplicationsThreadAnswersInput)
{
	GoOutcome outcome;
	AppOpener opener(&outcome);
	YApplication *app = fApp->Get();
	ASSERT_TRUE(app->Lock());
	app->AddHandler(&opener);
	app->Unlock();
	YAlert *alert = new YAlert("t", "On the application.", "A", "B");
	YMessenger messenger(alert, nullptr, nullptr);
	const YPoint screen = alert->Frame().LeftTop() + ButtonCentre(alert, 1);
	opener.fAlert = alert;
	ASSERT_EQ(app->PostMessage(kOpen, &opener), Y_OK);
	ASSERT_TRUE(test_wait::WaitUntil([&] { return alert->IsRunning(); }));
	// Input for the other window: the modal alert gets it, at the same screen point. The
	// alert joins the modal list just after it starts, and its loop keeps the application
	// locked: a click that came too early went to the other window, so click until answered.
	const YPoint where = screen - kWindowLeftTop;
	const auto end = test_wait::Deadline();
	while (!outcome.done.load() && std::chrono::steady_clock::now() < end) {
		// Straight to the application: its idle wait cannot lock it while the loop runs.
		recording::RecordingWindow *window = recording::EngineWindow(fWindow);
		EXPECT_EQ(window->PostInput(event_test::Mouse(Y_MOUSE_DOWN, where, kWindowLeftTop)), Y_OK);
		EXPECT_EQ(window->PostInput(event_test::Mouse(Y_MOUSE_UP, where, kWindowLeftTop)), Y_OK);
		test_wait::WaitUntil([&] { return outcome.done.load(); }, std::chrono::milliseconds(200));
	}
	ASSERT_TRUE(outcome.done.load());
	EXPECT_EQ(outcome.result.load(), 1);
	EXPECT_TRUE(Gone(messenger));
	ASSERT_TRUE(app->Lock());
	app->RemoveHandler(&opener);
	app->Unlock();
}

// While the alert is open every input goes to it: a press on a view of the other window
// presses the alert's button at that screen point instead.
class PressCounter : public YView {
public:
	PressCounter(YRect frame) : YView(frame, "counter", Y_FOLLOW_NONE, 0) {}
	void MouseDown(YPoint) override { fPresses++; }
	std::atomic<int> fPresses{0};
};

TEST_F(AlertRecording, AnOpenAlertTakesTheInputOfOtherWindows)
{
	PressCounter *counter = new PressCounter(YRect(0, 0, 399, 299));
	Add(counter);
	YAlert *alert = new YAlert("t", "Modal.", "A", "B");
	YMessenger messenger(alert, nullptr, nullptr);
	const YPoint screen = alert->Frame().LeftTop() + ButtonCentre(alert, 0);
	std::atomic<int32> result{-2};
	std::thread waiter([&] { result = alert->Go(); });
	ASSERT_TRUE(test_wait::WaitUntil([&] { return alert->IsRunning(); }));
	// Go holds the alert's lock until it is shown and on the modal list.
	ASSERT_TRUE(alert->Lock());
	alert->Unlock();
	const YPoint where = screen - kWindowLeftTop;
	Inject(event_test::Mouse(Y_MOUSE_DOWN, where, kWindowLeftTop));
	Inject(event_test::Mouse(Y_MOUSE_UP, where, kWindowLeftTop));
	EXPECT_TRUE(test_wait::WaitUntil([&] { return result.load() != -2; }));
	waiter.join();
	EXPECT_EQ(result.load(), 0);
	EXPECT_EQ(counter->fPresses.load(), 0);
	// The alert gone, the window gets its input again.
	EXPECT_TRUE(test_wait::WaitUntil([&] { return Gone(messenger); }));
	Inject(event_test::Mouse(Y_MOUSE_DOWN, YPoint(5, 5), kWindowLeftTop));
	EXPECT_TRUE(WaitIdle());
	EXPECT_EQ(counter->fPresses.load(), 1);
}

// Quitting the application while an alert is open; each test ends the application (each
// runs in a process of its own).
TEST_F(AlertRecording, QuitDuringABlockingAlertFromAWindowNeitherHangsNorAnswers)
{
	GoOutcome outcome;
	OpeningWindow *opener = new OpeningWindow(&outcome);
	opener->fNested = false;
	ASSERT_TRUE(opener->Lock());
	opener->Show();
	opener->Unlock();
	YAlert *alert = new YAlert("t", "Blocking.", "A", "B");
	opener->fAlert = alert;
	ASSERT_EQ(opener->PostMessage(kOpen), Y_OK);
	ASSERT_TRUE(test_wait::WaitUntil([&] { return alert->IsRunning(); }));
	// The window's thread sleeps in Go with the window locked: quit-all lets the modal alert go
	// first, so the application quits within the deadline.
	ASSERT_EQ(yol_app_messenger.SendMessage(Y_QUIT_REQUESTED), Y_OK);
	ASSERT_TRUE(test_wait::WaitUntil([&] { return outcome.done.load(); }));
	EXPECT_EQ(outcome.result.load(), -1);
	ASSERT_TRUE(ApplicationQuit());
	fWindow = nullptr;
}

TEST_F(AlertRecording, QuitDuringANestedAlertOnTheApplicationsThreadEndsIt)
{
	GoOutcome outcome;
	AppOpener opener(&outcome);
	opener.fNested = true;
	YApplication *app = fApp->Get();
	ASSERT_TRUE(app->Lock());
	app->AddHandler(&opener);
	app->Unlock();
	YAlert *alert = new YAlert("t", "Nested on the application.", "A", "B");
	opener.fAlert = alert;
	ASSERT_EQ(app->PostMessage(kOpen, &opener), Y_OK);
	ASSERT_TRUE(test_wait::WaitUntil([&] { return alert->IsRunning(); }));
	// Dispatched inside the alert's loop: the proxied alert is passed over, the application
	// quits and its closed queue ends the loop.
	ASSERT_EQ(yol_app_messenger.SendMessage(Y_QUIT_REQUESTED), Y_OK);
	ASSERT_TRUE(test_wait::WaitUntil([&] { return outcome.done.load(); }));
	EXPECT_EQ(outcome.result.load(), -1);
	ASSERT_TRUE(ApplicationQuit());
	fWindow = nullptr;
}

}	// namespace

// ---- on the built-in engine over the kit's virtual screen

class AlertScreen : public ScreenControls {
protected:
	// The kit's window with that title (false when there is none).
	static bool KitWindow(const std::string &title, yolkit::test::WindowInfo *found = nullptr)
	{
		for (const yolkit::test::WindowInfo &info : yolkit::test::Windows()) {
			if (info.title == title && !info.hidden) {
				if (found != nullptr)
					*found = info;
				return true;
			}
		}
		return false;
	}
	static yolkit::BPoint ScreenPoint(YPoint where) { return yolkit::BPoint(where.x, where.y); }
};

TEST_F(AlertScreen, AWarningAlertIsCentredOnTheScreenAndMatchesItsGolden)
{
	YAlert *alert = new YAlert("t", "Disk full.", nullptr, nullptr, nullptr, Y_WIDTH_AS_USUAL,
		Y_WARNING_ALERT);
	YMessenger messenger(alert, nullptr, nullptr);
	ASSERT_TRUE(alert->Lock());
	const YRect frame = alert->Frame();
	const Layout layout = LayoutOf(alert);
	alert->Unlock();
	EXPECT_EQ(alert->ButtonAt(1), nullptr);
	EXPECT_EQ(frame.Width(), layout.typeView.Width() + layout.mainView.Width());
	EXPECT_EQ(frame.Height(), layout.mainView.Height());
	EXPECT_EQ(frame.left, (1024 - frame.Width()) / 2);
	EXPECT_EQ(frame.top, (768 - frame.Height()) / 2);
	YInvoker invoker;
	ASSERT_EQ(alert->Go(&invoker), Y_OK);
	ASSERT_TRUE(engine_test::WaitForIdle(alert));
	yolkit::test::WindowInfo info;
	ASSERT_TRUE(KitWindow("t", &info));
	EXPECT_EQ(info.frame.left, floorf(frame.left));
	EXPECT_EQ(info.frame.top, floorf(frame.top));
	const int32 left = (int32)info.frame.left, top = (int32)info.frame.top;
	const int32 width = (int32)frame.Width() + 1, height = (int32)frame.Height() + 1;
	// Probes: the grey strip, the view colour right of it, the icon's grey columns.
	std::vector<y_rgb_color> shot = engine_test::ScreenPixels(left, top, width, height);
	auto at = [&](int32 x, int32 y) { return shot[(size_t)(y * width + x)]; };
	EXPECT_TRUE(SameColor(at(2, 5), kStrip));
	EXPECT_TRUE(SameColor(at(34, 10), kStrip));
	EXPECT_FALSE(SameColor(at(60, 5), kStrip));
	EXPECT_TRUE(PixelsMatchGolden(shot, width, height, "alert-warning-screen"));
	alert->PostMessage(Y_QUIT_REQUESTED);
	EXPECT_TRUE(test_wait::WaitUntil([&] { return Gone(messenger); }));
}

TEST_F(AlertScreen, AClickOnTheSecondButtonAnswersABlockingGoAndTheAlertIsGone)
{
	YAlert *alert = new YAlert("pick", "Which one?", "First", "Second", "Third");
	YMessenger messenger(alert, nullptr, nullptr);
	const YPoint second = alert->Frame().LeftTop() + ButtonCentre(alert, 1);
	std::atomic<int32> result{-2};
	std::thread waiter([&] { result = alert->Go(); });
	ASSERT_TRUE(test_wait::WaitUntil([&] { return KitWindow("pick"); }));
	ASSERT_TRUE(yolkit::test::Sync());
	yolkit::test::MouseMove(ScreenPoint(second));
	yolkit::test::MouseDown(ScreenPoint(second));
	yolkit::test::MouseUp(ScreenPoint(second));
	EXPECT_TRUE(test_wait::WaitUntil([&] { return result.load() != -2; }));
	waiter.join();
	EXPECT_EQ(result.load(), 1);
	EXPECT_TRUE(test_wait::WaitUntil([&] { return Gone(messenger); }));
	EXPECT_TRUE(test_wait::WaitUntil([&] { return !KitWindow("pick"); }));
}

TEST_F(AlertScreen, TheKitsCloseActionOnAnOpenAlertGivesMinusOne)
{
	YAlert *alert = new YAlert("closing", "Close me.", "A", "B");
	YMessenger messenger(alert, nullptr, nullptr);
	std::atomic<int32> result{-2};
	std::thread waiter([&] { result = alert->Go(); });
	yolkit::test::WindowInfo info;
	ASSERT_TRUE(test_wait::WaitUntil([&] { return KitWindow("closing", &info); }));
	ASSERT_TRUE(yolkit::test::UserClose(info.id));
	EXPECT_TRUE(test_wait::WaitUntil([&] { return result.load() != -2; }));
	waiter.join();
	EXPECT_EQ(result.load(), -1);
	EXPECT_TRUE(test_wait::WaitUntil([&] { return Gone(messenger); }));
}
