// YControl: the invocation table (message given or stored, notify mode, observers), the window as
// default target across attach and detach, the immediate redraws of SetValue and MakeFocus, and
// archiving.

#include <gtest/gtest.h>

#include <yolxx/app/AppDefs.h>
#include <yolxx/app/Message.h>
#include <yolxx/controls/Control.h>
#include <yolxx/kernel/Time.h>

#include "app/MessagingTestUtil.h"
#include "controls/ControlTestUtil.h"
#include "interface/DrawTestUtil.h"

using namespace control_test;

namespace {

// Checks what a control sends, whom it sends it to, when it draws and what its archive holds. The
// fixtures supply a running window, and the tests attach controls to it with Add and touch them
// there inside Locked; the invocation test instead uses two loopers of its own and a control that
// never enters a window. Drawing is observed through a HookLog that LoggingControl writes to, and
// since Take also empties the log, each check sees only what came after the previous one. Message
// checks wait for delivery first, because messages arrive on another thread.
constexpr uint32 kGiven = 'GIVN';
constexpr uint32 kStored = 'STOR';
constexpr uint32 kKind = 'KIND';

// Reports "Draw(l,t,r,b) focus" or "Draw(l,t,r,b)" for each Draw, with the focus-changing flag.
class LoggingControl : public YControl {
public:
	LoggingControl(YRect frame, interface_test::HookLog *log, uint32 flags = Y_WILL_DRAW,
		YMessage *message = NULL)
		: YControl(frame, "logging", "label", message, Y_FOLLOW_NONE, flags), fLog(log) {}

	// IsFocusChanging is read while Draw runs, so the logged text keeps the state of that moment.
	// A test can't ask for it later, since the flag is down again once MakeFocus has returned.
	void Draw(YRect rect) override
	{
		if (fLog != nullptr)
			fLog->Add("Draw" + draw_test::RectText(rect) + (IsFocusChanging() ? " focus" : ""));
	}

private:
	// Borrowed from the test, and null where a test doesn't look at drawing.
	interface_test::HookLog *fLog;
};

class ControlInvoke : public RecordingControls {};

TEST_F(ControlInvoke, EachCombinationSendsWhatTheRulesGiveAndSaysSo)
{
	struct Row {
		const char *name;
		bool given;
		bool stored;
		bool notify;
		bool observed;
		uint32 target;			// what the target gets (0: nothing)
		uint32 noticeOrig;		// "yol:observe_orig_what" of the notice (0: no notice)
		// Speaks for the target alone: the row with only the bare notice reaches its observer and
		// still expects Y_BAD_VALUE.
		y_status_t result;
	};
	// Outside notify mode the given message wins over the stored one. In notify mode the stored
	// one doesn't count, so without a given message the target gets nothing, and the notice then
	// carries the notify kind as its original code. In the last row the target gets kGiven, and
	// the notice names kGiven as the original code and kKind as the change.
	const Row rows[] = {
		{"nothing at all", false, false, false, false, 0, 0, Y_BAD_VALUE},
		{"the stored message", false, true, false, false, kStored, 0, Y_OK},
		{"the given message", true, false, false, false, kGiven, 0, Y_OK},
		{"the given one before the stored one", true, true, false, false, kGiven, 0, Y_OK},
		{"observers outside notify mode hear nothing", true, true, false, true, kGiven, 0, Y_OK},
		{"notify mode ignores the stored message", false, true, true, false, 0, 0, Y_BAD_VALUE},
		{"notify mode, observed: only the bare notice", false, true, true, true, 0, kKind,
			Y_BAD_VALUE},
		{"notify mode, given, unobserved", true, false, true, false, kGiven, 0, Y_OK},
		{"notify mode, given, observed: both", true, true, true, true, kGiven, kGiven, Y_OK},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.name);
		// Each row has its own loopers, so messages from an earlier row can't enter its counts.
		KeeperLooper *target = new KeeperLooper("target");
		target->Run();
		KeeperLooper *observer = new KeeperLooper("observer");
		observer->Run();
		YMessage *stored = nullptr;
		if (row.stored) {
			stored = new YMessage(kStored);
			// Both messages carry a field "x", 1 here and 2 in the given one, so the value that
			// arrives shows which message was sent and that its fields came along.
			stored->AddInt32("x", 1);
		}
		LoggingControl control(YRect(0, 0, 9, 9), nullptr, 0, stored);
		ASSERT_EQ(control.SetTarget(target, nullptr), Y_OK);
		if (row.observed) {
			ASSERT_EQ(control.StartWatchingAll(YMessenger(observer, observer)), Y_OK);
		}
		YMessage given(kGiven);
		given.AddInt32("x", 2);

		if (row.notify)
			control.BeginInvokeNotify(kKind);
		// The clock is read on both sides of Invoke, so the "when" stamp must lie between the two
		// readings. The bounds are inclusive because the clock may not advance between two calls.
		const int64 before = y_real_time_clock_usecs();
		const y_status_t result = control.Invoke(row.given ? &given : nullptr);
		const int64 after = y_real_time_clock_usecs();
		if (row.notify)
			control.EndInvokeNotify();
		EXPECT_EQ(result, row.result);

		// A marker after whatever was sent: once it is there, everything sent before is too.
		YMessenger(target, target).SendMessage('DONE');
		YMessenger(observer, observer).SendMessage('DONE');
		ASSERT_TRUE(target->WaitFor('DONE'));
		ASSERT_TRUE(observer->WaitFor('DONE'));

		std::vector<YMessage> got = target->Messages();
		// Drops the 'DONE' marker, which is last because it was sent after Invoke returned. What
		// remains is what Invoke itself sent.
		got.pop_back();
		if (row.target == 0) {
			EXPECT_TRUE(got.empty());
		} else {
			ASSERT_EQ(got.size(), 1u);
			EXPECT_EQ(got[0].what, row.target);
			int32 x = 0;
			EXPECT_TRUE(got[0].FindInt32("x", &x));
			EXPECT_EQ(x, row.target == kGiven ? 2 : 1);
			int64 when = 0;
			EXPECT_TRUE(got[0].FindInt64("when", &when));
			EXPECT_GE(when, before);
			EXPECT_LE(when, after);
			void *source = nullptr;
			EXPECT_TRUE(got[0].FindPointer("source", &source));
			// FindPointer gives back a bare address, and the base parts of one object can have
			// different addresses. The cast fixes the comparison to the YView part of the control.
			EXPECT_EQ(source, static_cast<const YView *>(&control));
		}
		std::vector<YMessage> notices = observer->Messages();
		notices.pop_back();
		if (row.noticeOrig == 0) {
			EXPECT_TRUE(notices.empty());
		} else {
			ASSERT_EQ(notices.size(), 1u);
			EXPECT_EQ(notices[0].what, Y_OBSERVER_NOTICE_CHANGE);
			int32 orig = 0, change = 0;
			EXPECT_TRUE(notices[0].FindInt32("yol:observe_orig_what", &orig));
			EXPECT_TRUE(notices[0].FindInt32("yol:observe_change_what", &change));
			EXPECT_EQ((uint32)orig, row.noticeOrig);
			EXPECT_EQ((uint32)change, kKind);
			int64 when = 0;
			EXPECT_TRUE(notices[0].FindInt64("when", &when));
			void *source = nullptr;
			EXPECT_TRUE(notices[0].FindPointer("source", &source));
			EXPECT_EQ(source, static_cast<const YView *>(&control));
		}
		// The stored message keeps its own fields only.
		if (stored != nullptr) {
			// The stamps have to go on a copy. If they were added to the stored message, they
			// would stay in it and go out again with the next Invoke.
			EXPECT_EQ(control.Message(), stored);
			EXPECT_FALSE(stored->HasInt64("when", 0));
			EXPECT_FALSE(stored->HasPointer("source", 0));
		}
		// Watching ends while the observer is still running, before its looper is quit below.
		if (row.observed)
			control.StopWatchingAll(YMessenger(observer, observer));
		messaging_test::QuitLooper(target);
		messaging_test::QuitLooper(observer);
	}
}

class ControlTarget : public RecordingControls {};

// SetTarget isn't called here, so the target comes from attaching alone: null before, the window
// while attached, null again after RemoveSelf. The messenger must become invalid too, or an Invoke
// after the removal could still reach the old window.
TEST_F(ControlTarget, TheWindowIsTheDefaultTargetOnlyWhileAttached)
{
	interface_test::HookLog log;
	LoggingControl *control = new LoggingControl(YRect(10, 10, 49, 29), &log);
	EXPECT_EQ(control->Target(), nullptr);
	Add(control);
	Locked([&] {
		EXPECT_EQ(control->Target(), fWindow);
		EXPECT_TRUE(control->RemoveSelf());
		EXPECT_EQ(control->Target(), nullptr);
		EXPECT_FALSE(control->Messenger().IsValid());
	});
	// RemoveSelf took the control out of the window, so the test has to delete it.
	delete control;
}

// The counterpart of the default target: the handler is set before attaching, so attaching must
// not replace it with the window and detaching must not clear it. The looper is quit only after
// the control that targets it is gone.
TEST_F(ControlTarget, AHandlerTheProgramChoseStaysAcrossAttachAndDetach)
{
	KeeperLooper *elsewhere = new KeeperLooper("elsewhere");
	elsewhere->Run();
	LoggingControl *control = new LoggingControl(YRect(10, 10, 49, 29), nullptr);
	ASSERT_EQ(control->SetTarget(elsewhere, nullptr), Y_OK);
	Add(control);
	Locked([&] {
		EXPECT_EQ(control->Target(), elsewhere);
		EXPECT_TRUE(control->RemoveSelf());
	});
	EXPECT_EQ(control->Target(), elsewhere);
	delete control;
	messaging_test::QuitLooper(elsewhere);
}

TEST_F(ControlTarget, ASentMessageReachesTheWindowWithItsStamps)
{
	YMessage *message = new YMessage('CTL1');
	message->AddInt32("x", 7);
	LoggingControl *control = new LoggingControl(YRect(10, 10, 49, 29), nullptr, Y_WILL_DRAW,
		message);
	Add(control);
	Locked([&] { EXPECT_EQ(control->Invoke(), Y_OK); });
	YMessage got;
	// The wait stands outside Locked, because the window needs its own lock to dispatch the
	// message.
	ASSERT_TRUE(fWindow->WaitFor('CTL1', &got));
	int32 x = 0;
	EXPECT_TRUE(got.FindInt32("x", &x));
	EXPECT_EQ(x, 7);
	void *source = nullptr;
	EXPECT_TRUE(got.FindPointer("source", &source));
	EXPECT_EQ(source, static_cast<const YView *>(control));
}

class ControlRedraw : public RecordingControls {};

TEST_F(ControlRedraw, ANewValueDrawsTheWholeControlBeforeSetValueReturns)
{
	interface_test::HookLog log;
	LoggingControl *control = new LoggingControl(YRect(10, 10, 49, 29), &log);
	Add(control);
	// Throws away what attaching drew, so the next Take shows only the effect of SetValue.
	log.Take();
	Locked([&] {
		control->SetValue(1);
		// Read with the window still locked, so the draw must have happened inside SetValue. The
		// frame (10,10,49,29) has inclusive edges, which makes the bounds (0,0,39,19) in the
		// control's own coordinates.
		EXPECT_EQ(log.Take(), Texts{"Draw(0,0,39,19)"});
		// Drawn at once, nothing left for an update.
		EXPECT_FALSE(YWindowInspector::ExposeRect(fWindow).IsValid());
		EXPECT_EQ(control->Value(), 1);
		// Setting the value it already has must not draw again.
		control->SetValue(1);
		EXPECT_TRUE(log.Take().empty());
	});
	// With the lock released, the window can work off anything still queued. A log that stays
	// empty shows that no second draw came late.
	EXPECT_TRUE(WaitIdle());
	EXPECT_TRUE(log.Take().empty());
}

// The two reasons not to draw are tried apart: the first control is in the window but has no
// Y_WILL_DRAW, the second has the flag but no window. Both write to one log, so the single check
// at the end covers every call.
TEST_F(ControlRedraw, WithoutTheFlagOrAWindowTheValueIsOnlyStored)
{
	interface_test::HookLog log;
	LoggingControl *plain = new LoggingControl(YRect(10, 10, 49, 29), &log, 0);
	Add(plain);
	Locked([&] {
		plain->SetValue(3);
		EXPECT_EQ(plain->Value(), 3);
	});
	LoggingControl detached(YRect(0, 0, 9, 9), &log);
	detached.SetValue(4);
	EXPECT_EQ(detached.Value(), 4);
	detached.SetValueNoUpdate(5);
	EXPECT_EQ(detached.Value(), 5);
	EXPECT_TRUE(log.Take().empty());
}

TEST_F(ControlRedraw, AFocusChangeDrawsEachVisibleRectangleWithTheFlagSet)
{
	struct Case {
		uint32 flags;
		Texts draws;
	};
	// The control at (10, 10, 109, 49) under a cover at (60, 0, 199, 29): visible are its left
	// part and its lower right part.
	const Case cases[] = {
		{Y_WILL_DRAW | Y_UPDATE_WITH_REGION, {}},
		{Y_WILL_DRAW, {"Draw(0,0,99,39) focus"}},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.flags);
		interface_test::HookLog log;
		YView *cover = new YView(YRect(60, 0, 199, 29), "cover", Y_FOLLOW_NONE, 0);
		LoggingControl *control = new LoggingControl(YRect(10, 10, 109, 49), &log, c.flags);
		// The cover goes in first and has to lie in front of the control; the check for more than
		// one rectangle fails if it doesn't.
		Add(cover);
		Add(control);
		log.Take();
		Locked([&] {
			Texts expected = c.draws;
			if (expected.empty()) {
				const YRegion region = control->VisibleBoundsRegion();
				EXPECT_GT(region.CountRects(), 1);
				for (int32 i = 0; i < region.CountRects(); i++)
					expected.push_back("Draw" + draw_test::RectText(region.RectAt(i)) + " focus");
			}
			control->MakeFocus(true);
			EXPECT_TRUE(control->IsFocus());
			// The flag is up only during the draws, and the logged " focus" shows that it was up
			// then.
			EXPECT_FALSE(control->IsFocusChanging());
			EXPECT_EQ(log.Take(), expected);
			// Asking for focus it already has draws nothing, while losing it below draws the same
			// rectangles as gaining it.
			control->MakeFocus(true);
			EXPECT_TRUE(log.Take().empty());
			control->MakeFocus(false);
			EXPECT_EQ(log.Take(), expected);
			// Both views leave the window before they are deleted, so the next case starts without
			// them.
			control->RemoveSelf();
			cover->RemoveSelf();
		});
		delete control;
		delete cover;
	}
}

// Hiding stops the drawing but not the focus change, which must show both in the control and in
// the window.
TEST_F(ControlRedraw, AHiddenControlOnlyMovesTheFocus)
{
	interface_test::HookLog log;
	LoggingControl *control = new LoggingControl(YRect(10, 10, 49, 29), &log);
	Add(control);
	log.Take();
	Locked([&] {
		control->Hide();
		control->MakeFocus(true);
		EXPECT_TRUE(control->IsFocus());
		EXPECT_EQ(fWindow->CurrentFocus(), control);
	});
	EXPECT_TRUE(log.Take().empty());
}

class ControlArchive : public RecordingControls {};

TEST_F(ControlArchive, TheClassNamesRunFromTheBaseAndNothingOfTheControlIsKept)
{
	LoggingControl control(YRect(0, 0, 9, 9), nullptr, Y_WILL_DRAW, new YMessage('CTL1'));
	control.SetValue(3);
	EXPECT_EQ(control.Archive(NULL, true), Y_ERROR);
	YMessage archive;
	ASSERT_EQ(control.Archive(&archive, true), Y_OK);
	Texts names;
	const char *name = nullptr;
	// FindString fails at the first index past the last entry, which ends the loop. LoggingControl
	// adds no name of its own, so "YControl" comes last, after its base "YView".
	for (int32 i = 0; archive.FindString("class", i, &name); i++)
		names.push_back(name);
	ASSERT_FALSE(names.empty());
	EXPECT_EQ(names.back(), "YControl");
	EXPECT_EQ(names[names.size() - 2], "YView");

	YArchivable *object = YControl::Instantiate(&archive);
	YControl *rebuilt = dynamic_cast<YControl *>(object);
	ASSERT_NE(rebuilt, nullptr);
	// The archived control had the label "label", the value 3 and a message, so null, 0 and null
	// show that none of them was carried over.
	EXPECT_EQ(rebuilt->Label(), nullptr);
	EXPECT_EQ(rebuilt->Value(), 0);
	EXPECT_EQ(rebuilt->Message(), nullptr);
	delete rebuilt;

	YMessage view;
	YView plain(YRect(0, 0, 9, 9), "plain", Y_FOLLOW_NONE, 0);
	ASSERT_EQ(plain.Archive(&view, true), Y_OK);
	// An archive that doesn't name YControl among its classes is refused with null.
	EXPECT_EQ(YControl::Instantiate(&view), nullptr);
}

TEST_F(ControlArchive, TheLabelIsACopyThatFollowsSetLabel)
{
	char text[] = "first";
	LoggingControl control(YRect(0, 0, 9, 9), nullptr);
	control.SetLabel(text);
	// Changes the caller's buffer after the call; a control that had kept the pointer would now
	// answer "First".
	text[0] = 'F';
	EXPECT_STREQ(control.Label(), "first");
	control.SetLabel(nullptr);
	EXPECT_EQ(control.Label(), nullptr);
}

}	// namespace

namespace {

class ControlScreen : public ScreenControls {};

// The fixture itself: the window active where it says, a control's message sent on a click at
// screen coordinates, the screenshot showing its drawing.
TEST_F(ControlScreen, AClickOnTheScreenReachesAControlThatSendsToItsWindow)
{
	yolkit::test::WindowInfo info{};
	ASSERT_TRUE(yolkit::test::Window(WindowId(), &info));
	EXPECT_EQ(info.frame, yolkit::BRect(100, 100, 500, 400));
	EXPECT_TRUE(info.active);

	// Fills itself with red so that its edges can be found in the screenshot, and invokes on the
	// press alone, so no tracking of the release is needed.
	class ClickControl : public YControl {
	public:
		ClickControl()
			: YControl(YRect(10, 10, 49, 29), "click", NULL, new YMessage('CLK1'), Y_FOLLOW_NONE,
				Y_WILL_DRAW) {}
		void Draw(YRect rect) override
		{
			SetHighColor(draw_test::kRed);
			FillRect(rect);
		}
		void MouseDown(YPoint) override { Invoke(); }
	};
	Add(new ClickControl);
	EXPECT_TRUE(SameColor(Pixel(10, 10), draw_test::kRed));
	// The frame's right and bottom edges belong to the control, so (49,29) is its last red pixel
	// and x = 50 is already outside.
	EXPECT_TRUE(SameColor(Pixel(49, 29), draw_test::kRed));
	EXPECT_FALSE(SameColor(Pixel(50, 29), draw_test::kRed));
	Click(YPoint(20, 20));
	EXPECT_TRUE(fWindow->WaitFor('CLK1'));
	// One click must give one message, not merely at least one.
	EXPECT_EQ(fWindow->Count('CLK1'), 1);
}

}	// namespace
