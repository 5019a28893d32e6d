// YButton: end to end on the virtual screen (a click, paths out and back, other buttons, keys,
// deactivation while held, the flash when the grab is refused), the call sequences and the fault
// of a press with no move before it on the recording engine, and goldens of its faces on both.

#include <gtest/gtest.h>

#include <atomic>

#include <yolxx/app/Message.h>
#include <yolxx/controls/Button.h>
#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/kernel/Time.h>

#include "controls/ControlTestUtil.h"
#include "interface/DrawTestUtil.h"

using namespace control_test;

namespace {

const YRect kFrame(10, 10, 89, 33);
// Window points: (150, 120) and (300, 250) on the screen.
const YPoint kInside(50, 20);
const YPoint kOutside(200, 150);
// A pixel of the face clear of the label, and one of the frame's top line.
const YPoint kFaceProbe(15, 15);
const YPoint kEdgeProbe(12, 10);

y_rgb_color
ViewColor()
{
	return y_ui_color(Y_PANEL_BACKGROUND_COLOR);
}
y_rgb_color
Face()
{
	return y_ui_color(Y_BUTTON_BACKGROUND_COLOR);
}
y_rgb_color
PressedFace()
{
	return Face().mix_copy(0, 0, 0, 5);
}
y_rgb_color
LitFace()
{
	return Face().mix_copy(255, 255, 255, 150);
}
y_rgb_color
DisabledFace()
{
	return ViewColor().mix_copy(0, 0, 0, 20);
}

YMessage *
OkMessage()
{
	YMessage *message = new YMessage('BTN1');
	message->AddInt32("x", 7);
	return message;
}

YButton *
OkButton()
{
	return new YButton(kFrame, "ok", "OK", OkMessage(), Y_FOLLOW_NONE, Y_WILL_DRAW);
}

int32
ValueOf(ControlsBase *bench, YControl *control)
{
	int32 value = -1;
	bench->Locked([&] { value = control->Value(); });
	return value;
}

std::string
ProbeText(ControlsBase *bench, YPoint at)
{
	return ColorText(bench->Pixel((int32)at.x, (int32)at.y));
}

// ---- end to end on the virtual screen

class ButtonScreen : public ScreenControls {
public:
	void SetUp() override
	{
		ScreenControls::SetUp();
		fButton = OkButton();
		Add(fButton);
	}
	// A new button in place of the old one: nothing of the last case is left in it.
	void Renew()
	{
		Remove(fButton);
		fButton = OkButton();
		Add(fButton);
	}

	YButton *fButton = nullptr;
};

TEST_F(ButtonScreen, AClickSendsOneStampedCopyAndTakesNoFocus)
{
	EXPECT_EQ(ProbeText(this, kFaceProbe), ColorText(Face()));
	const int64 before = y_real_time_clock_usecs();
	yolkit::test::MouseDown(OnScreen(kInside));
	yolkit::test::MouseUp(OnScreen(kInside));
	ASSERT_TRUE(WaitIdle());
	const int64 after = y_real_time_clock_usecs();

	ASSERT_EQ(fWindow->Count('BTN1'), 1);
	YMessage got;
	ASSERT_TRUE(fWindow->WaitFor('BTN1', &got));
	int32 x = 0;
	EXPECT_TRUE(got.FindInt32("x", &x));
	EXPECT_EQ(x, 7);
	int64 when = 0;
	EXPECT_TRUE(got.FindInt64("when", &when));
	EXPECT_GE(when, before);
	EXPECT_LE(when, after);
	void *source = nullptr;
	EXPECT_TRUE(got.FindPointer("source", &source));
	EXPECT_EQ(source, static_cast<YView *>(fButton));
	Locked([&] {
		// The stored message is as it was given.
		EXPECT_FALSE(fButton->Message()->HasInt64("when", 0));
		EXPECT_FALSE(fButton->Message()->HasPointer("source", 0));
		EXPECT_EQ(fButton->Value(), 0);
		EXPECT_FALSE(fButton->IsFocus());
	});
}

TEST_F(ButtonScreen, OnlyAReleaseOverTheButtonOfAPrimaryPressSends)
{
	using yolkit::B_PRIMARY_MOUSE_BUTTON;
	using yolkit::B_SECONDARY_MOUSE_BUTTON;
	struct Row {
		const char *name;
		std::function<void(ButtonScreen *)> steps;
		int32 sends;
	};
	const Row rows[] = {
		{"pressed, released over it", [](ButtonScreen *t) {
			t->Move(kInside);
			t->Press(kInside);
			t->Release(kInside);
		}, 1},
		{"pressed, out, released outside", [](ButtonScreen *t) {
			t->Move(kInside);
			t->Press(kInside);
			t->Move(kOutside);
			EXPECT_EQ(ValueOf(t, t->fButton), 0);
			t->Release(kOutside);
		}, 0},
		{"pressed, out, back in, released", [](ButtonScreen *t) {
			t->Move(kInside);
			t->Press(kInside);
			t->Move(kOutside);
			t->Move(kInside);
			EXPECT_EQ(ValueOf(t, t->fButton), 1);
			t->Release(kInside);
		}, 1},
		// The view has seen no move: the first move out comes as outside, not as an exit.
		{"pressed with no move before, out, released outside", [](ButtonScreen *t) {
			t->Press(kInside);
			t->Move(kOutside);
			EXPECT_EQ(ValueOf(t, t->fButton), 0);
			t->Release(kOutside);
		}, 0},
		{"the secondary button", [](ButtonScreen *t) {
			t->Move(kInside);
			t->Press(kInside, B_SECONDARY_MOUSE_BUTTON);
			EXPECT_EQ(ValueOf(t, t->fButton), 0);
			t->Release(kInside, B_SECONDARY_MOUSE_BUTTON);
		}, 0},
		{"two buttons held", [](ButtonScreen *t) {
			t->Move(kInside);
			t->Press(kInside, B_PRIMARY_MOUSE_BUTTON | B_SECONDARY_MOUSE_BUTTON);
			EXPECT_EQ(ValueOf(t, t->fButton), 0);
			t->Release(kInside, B_PRIMARY_MOUSE_BUTTON | B_SECONDARY_MOUSE_BUTTON);
		}, 0},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.name);
		// The pointer starts in the window away from the button.
		Move(YPoint(300, 200));
		Renew();
		fWindow->Clear();
		row.steps(this);
		Move(YPoint(300, 200));
		EXPECT_EQ(fWindow->Count('BTN1'), row.sends);
		EXPECT_EQ(ValueOf(this, fButton), 0);
		EXPECT_EQ(ProbeText(this, kFaceProbe), ColorText(Face()));
	}
}

TEST_F(ButtonScreen, EnterPressesAFocusedButtonAndItsReleaseSendsOnce)
{
	Locked([&] { fButton->MakeFocus(true); });
	EXPECT_TRUE(WaitIdle());
	KeyDown(kEnterKey);
	EXPECT_EQ(ValueOf(this, fButton), 1);
	EXPECT_EQ(ProbeText(this, kFaceProbe), ColorText(PressedFace()));
	// A second press key while pressed is ignored.
	KeyDown(kSpaceKey);
	EXPECT_EQ(ValueOf(this, fButton), 1);
	EXPECT_EQ(fWindow->Count('BTN1'), 0);
	KeyUp(kEnterKey);
	EXPECT_EQ(fWindow->Count('BTN1'), 1);
	EXPECT_EQ(ValueOf(this, fButton), 0);
	EXPECT_EQ(ProbeText(this, kFaceProbe), ColorText(Face()));
	KeyUp(kSpaceKey);
	// A key-up with no press before it.
	KeyUp(kEnterKey);
	EXPECT_EQ(fWindow->Count('BTN1'), 1);
}

TEST_F(ButtonScreen, KeysLeaveAButtonWithoutTheFocusAlone)
{
	KeyDown(kEnterKey);
	KeyUp(kEnterKey);
	EXPECT_EQ(fWindow->Count('BTN1'), 0);
	EXPECT_EQ(ValueOf(this, fButton), 0);
}

TEST_F(ButtonScreen, AWindowDeactivatedWhileTheButtonIsHeldReleasesItUnsent)
{
	YWindow *other = new YWindow(YRect(600, 100, 699, 199), "other", Y_TITLED_WINDOW, 0);
	other->Show();
	ASSERT_TRUE(WaitIdle());
	int32 otherId = 0;
	for (const yolkit::test::WindowInfo &info : yolkit::test::Windows()) {
		if (info.title == "other")
			otherId = info.id;
	}
	ASSERT_NE(otherId, 0);
	Locked([&] { fWindow->Activate(true); });
	ASSERT_TRUE(WaitIdle());

	Move(kInside);
	Press(kInside);
	EXPECT_EQ(ValueOf(this, fButton), 1);
	ASSERT_TRUE(yolkit::test::UserActivate(otherId));
	ASSERT_TRUE(yolkit::test::Sync());
	ASSERT_TRUE(WaitIdle());
	Locked([&] { EXPECT_FALSE(fWindow->IsActivate()); });
	EXPECT_EQ(ValueOf(this, fButton), 0);
	EXPECT_EQ(ProbeText(this, kFaceProbe), ColorText(LitFace()));
	Release(kInside);
	EXPECT_EQ(fWindow->Count('BTN1'), 0);
	ASSERT_TRUE(other->Lock());
	other->Quit();
}

// A button that notes, at the moment it sends, what the screen shows and how far the kit's
// record has come.
class FlashButton : public YButton {
public:
	explicit FlashButton(ButtonScreen *bench)
		: YButton(kFrame, "flash", "OK", OkMessage(), Y_FOLLOW_NONE, Y_WILL_DRAW),
		  fBench(bench) {}

	y_status_t Invoke(const YMessage *message) override
	{
		fFaceAtInvoke = fBench->Pixel((int32)kFaceProbe.x, (int32)kFaceProbe.y);
		fLogAtInvoke = yolkit::test::ScreenLog().size();
		fInvokedAt = y_real_time_clock_usecs();
		return YButton::Invoke(message);
	}

	ButtonScreen *fBench;
	y_rgb_color fFaceAtInvoke = {0, 0, 0, 0};
	std::atomic<size_t> fLogAtInvoke{0};
	std::atomic<int64> fInvokedAt{0};
};

TEST_F(ButtonScreen, ARefusedGrabFlashesThePressedFaceOnTheScreenAndSendsDuringThePress)
{
	Remove(fButton);
	FlashButton *button = new FlashButton(this);
	fButton = button;
	Add(button);
	const int32 id = WindowId();
	yolkit::test::RefuseEventMasks(-1);
	yolkit::test::ClearScreenLog();

	const int64 pressed = y_real_time_clock_usecs();
	Press(kInside);
	// Sent before the release.
	ASSERT_EQ(fWindow->Count('BTN1'), 1);
	YMessage got;
	ASSERT_TRUE(fWindow->WaitFor('BTN1', &got));
	int64 when = 0;
	EXPECT_TRUE(got.FindInt64("when", &when));
	EXPECT_GE(when - pressed, 50000);
	EXPECT_EQ(ColorText(button->fFaceAtInvoke), ColorText(PressedFace()));
	EXPECT_EQ(ProbeText(this, kFaceProbe), ColorText(Face()));
	EXPECT_EQ(ValueOf(this, button), 0);

	// The copies of the button to the screen: the pressed face before it sent, the released one
	// after.
	const YRect onWindow = kFrame;
	int32 before = 0, after = 0;
	const std::vector<yolkit::ScreenLogEntry> log = yolkit::test::ScreenLog();
	for (size_t i = 0; i < log.size(); i++) {
		const yolkit::ScreenLogEntry &e = log[i];
		if (e.window != id || e.op != yolkit::kOpDrawBitmap)
			continue;
		if (!YRect(e.rect.left, e.rect.top, e.rect.right, e.rect.bottom).Intersect(onWindow))
			continue;
		(i < button->fLogAtInvoke.load() ? before : after)++;
	}
	EXPECT_GE(before, 1);
	EXPECT_GE(after, 1);

	Release(kInside);
	EXPECT_EQ(fWindow->Count('BTN1'), 1);
	yolkit::test::RefuseEventMasks(0);
}

TEST_F(ButtonScreen, ADisabledButtonIgnoresClicksAndKeys)
{
	Locked([&] {
		fButton->SetEnabled(false);
		fButton->MakeFocus(true);
	});
	ASSERT_TRUE(WaitIdle());
	Click(kInside);
	KeyDown(kEnterKey);
	KeyUp(kEnterKey);
	EXPECT_EQ(fWindow->Count('BTN1'), 0);
	EXPECT_EQ(ValueOf(this, fButton), 0);
	// Drawn unpressed whatever its value.
	Locked([&] { fButton->SetValue(1); });
	ASSERT_TRUE(WaitIdle());
	EXPECT_EQ(ProbeText(this, kFaceProbe), ColorText(DisabledFace()));
}

// ---- the faces, as goldens on both engines with probes from the theme's geometry

struct FaceRow {
	const char *name;
	std::function<void(YButton *)> program;
	bool hover;
	y_rgb_color face;
	y_rgb_color edge;
};

std::vector<FaceRow>
FaceRows()
{
	const y_rgb_color border = y_ui_color(Y_BUTTON_BORDER_COLOR);
	return {
		{"normal", [](YButton *) {}, false, Face(), border},
		{"pointer-inside", [](YButton *) {}, true, LitFace(), border},
		{"pressed", [](YButton *b) { b->SetValue(1); }, false, PressedFace(), border},
		{"focused", [](YButton *b) { b->MakeFocus(true); }, false, Face(),
			y_ui_color(Y_FOCUS_INDICATOR_COLOR)},
		{"disabled", [](YButton *b) { b->SetEnabled(false); }, false, DisabledFace(),
			ViewColor().mix_copy(0, 0, 0, 80)},
	};
}

void
CheckFaces(ControlsBase *bench, const std::string &suffix)
{
	// A margin of the window's colour all round.
	const YRect shot(kFrame.left - 2, kFrame.top - 2, kFrame.right + 2, kFrame.bottom + 2);
	for (const FaceRow &row : FaceRows()) {
		SCOPED_TRACE(row.name);
		bench->Hover(YPoint(300, 200));
		YButton *button = OkButton();
		bench->Add(button);
		bench->Locked([&] { row.program(button); });
		if (row.hover)
			bench->Hover(kInside);
		ASSERT_TRUE(bench->WaitIdle());
		EXPECT_TRUE(bench->MatchesGolden(shot, std::string("button-") + row.name + suffix));
		EXPECT_EQ(ProbeText(bench, kFaceProbe), ColorText(row.face));
		EXPECT_EQ(ProbeText(bench, kEdgeProbe), ColorText(row.edge));
		// The corner is outside the frame's rounding; right of the frame the window shows.
		EXPECT_EQ(ProbeText(bench, YPoint(kFrame.left, kFrame.top)), ColorText(ViewColor()));
		EXPECT_EQ(ProbeText(bench, YPoint(kFrame.right + 1, kFrame.top + 10)),
			ColorText(ViewColor()));
		bench->Remove(button);
	}
}

TEST_F(ButtonScreen, EveryFaceMatchesItsGoldenOnTheScreen)
{
	Remove(fButton);
	fButton = nullptr;
	CheckFaces(this, "");
}

// ---- the recording engine: call sequences, the fault, sizes

class ButtonRecording : public RecordingControls {
public:
	void SetUp() override
	{
		RecordingControls::SetUp();
		fButton = new TransitButton;
		Add(fButton);
	}

	// Notes the transit of every move it is given.
	class TransitButton : public YButton {
	public:
		TransitButton() : YButton(kFrame, "ok", "OK", OkMessage(), Y_FOLLOW_NONE, Y_WILL_DRAW) {}
		void MouseMoved(YPoint where, uint32 transit, const YMessage *drag) override
		{
			fTransits.push_back(transit);
			YButton::MouseMoved(where, transit, drag);
		}
		std::vector<uint32> fTransits;
	};

	TransitButton *fButton = nullptr;
};

TEST_F(ButtonRecording, EveryFaceMatchesItsGoldenInTheMemoryImage)
{
	Remove(fButton);
	fButton = nullptr;
	CheckFaces(this, "-rec");
}

TEST_F(ButtonRecording, ANewValueDrawsBorderFaceAndLabelAtOnceAndRestoresTheState)
{
	Locked([&] {
		const y_rgb_color high = fButton->HighColor();
		const YPoint pen = fButton->PenLocation();
		const size_t mark = recording::TheLog().Mark();
		fButton->SetValue(1);
		const Texts calls = draw_test::PixmapCalls(fWindow, mark);
		EXPECT_FALSE(calls.empty());
		// No invalidation: drawn into the pixmap before SetValue returned.
		EXPECT_FALSE(YWindowInspector::ExposeRect(fWindow).IsValid());
		EXPECT_EQ(ColorText(recording::Pixmap(fWindow)->Pixel((int32)kFaceProbe.x,
			(int32)kFaceProbe.y)), ColorText(PressedFace()));
		// The theme's calls ran inside one push and pop: the state is back.
		EXPECT_EQ(ColorText(fButton->HighColor()), ColorText(high));
		EXPECT_EQ(fButton->PenLocation(), pen);
		YRegion clipping;
		fButton->GetClippingRegion(&clipping);
		EXPECT_EQ(clipping.Frame(), fButton->Bounds());

		const size_t again = recording::TheLog().Mark();
		fButton->SetValue(1);
		EXPECT_TRUE(draw_test::PixmapCalls(fWindow, again).empty());
	});
}

TEST_F(ButtonRecording, APressWithNoMoveBeforeItIsReleasedByTheFirstMoveOut)
{
	Press(kInside);
	EXPECT_EQ(ValueOf(this, fButton), 1);
	Move(kOutside);
	Locked([&] {
		EXPECT_EQ(fButton->fTransits, std::vector<uint32>{Y_OUTSIDE_VIEW});
		EXPECT_EQ(fButton->Value(), 0);
	});
	Release(kOutside);
	EXPECT_EQ(fWindow->Count('BTN1'), 0);
	// Back in after such a move: pressed again, and a release sends.
	Press(kInside);
	Move(kOutside);
	Move(kInside);
	EXPECT_EQ(ValueOf(this, fButton), 1);
	Release(kInside);
	EXPECT_EQ(fWindow->Count('BTN1'), 1);
}

TEST_F(ButtonRecording, OnlyEnterOrSpaceAloneOnAFocusedEnabledButtonPressesIt)
{
	struct Row {
		const char *name;
		bool focused;
		bool enabled;
		const char *bytes;
		bool presses;
	};
	const Row rows[] = {
		{"Enter", true, true, "\n", true},
		{"Space", true, true, " ", true},
		{"another key", true, true, "a", false},
		{"two bytes", true, true, "\n\n", false},
		{"not focused", false, true, "\n", false},
		{"disabled", true, false, " ", false},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.name);
		fWindow->Clear();
		Locked([&] {
			fButton->SetEnabled(row.enabled);
			fButton->MakeFocus(row.focused);
		});
		// Through the window's queue this time.
		Post(event_test::Key(Y_KEY_DOWN, row.bytes));
		EXPECT_EQ(ValueOf(this, fButton), row.presses ? 1 : 0);
		Post(event_test::Key(Y_KEY_UP, row.bytes));
		EXPECT_EQ(ValueOf(this, fButton), 0);
		EXPECT_EQ(fWindow->Count('BTN1'), row.presses ? 1 : 0);
	}
}

TEST_F(ButtonRecording, AnActivationChangeOrADetachCancelsAPress)
{
	Locked([&] { fButton->MakeFocus(true); });
	KeyDown("\n");
	EXPECT_EQ(ValueOf(this, fButton), 1);
	Locked([&] { fWindow->Activate(false); });
	EXPECT_TRUE(WaitIdle());
	EXPECT_EQ(ValueOf(this, fButton), 0);
	KeyUp("\n");
	EXPECT_EQ(fWindow->Count('BTN1'), 0);

	Locked([&] { fWindow->Activate(true); });
	Move(kInside, 0);
	Press(kInside);
	EXPECT_EQ(ValueOf(this, fButton), 1);
	Locked([&] {
		fButton->RemoveSelf();
		// Released by the detach: nothing is left to send on a key-up either.
		EXPECT_EQ(fButton->Value(), 0);
		fWindow->AddChild(fButton);
		fButton->MakeFocus(true);
	});
	Release(kInside);
	KeyUp("\n");
	EXPECT_EQ(fWindow->Count('BTN1'), 0);
}

TEST_F(ButtonRecording, SizesComeFromTheThemeWithTheTestFont)
{
	Locked([&] {
		YFont font;
		fButton->GetFont(&font);
		const float size = font.Size();
		float width = -1, height = -1;
		fButton->GetPreferredSize(&width, &height);
		// Two characters of size / 2; ascent 3/4 and descent 1/4 of the size.
		EXPECT_EQ(width, size + 20);
		EXPECT_EQ(height, size + 10);
		EXPECT_EQ(fButton->ContentFrame(), YRect(3, 3, 74, 18));
		fButton->SetLabel(NULL);
		fButton->GetPreferredSize(&width, &height);
		EXPECT_EQ(width, 20);
		EXPECT_EQ(height, 10);
	});
}

TEST_F(ButtonRecording, ANewLabelOrFontIsDrawnInTheNextUpdate)
{
	Locked([&] {
		fButton->SetLabel("Cancel");
		EXPECT_STREQ(fButton->Label(), "Cancel");
		EXPECT_TRUE(YWindowInspector::ExposeRect(fWindow).IsValid());
	});
	EXPECT_TRUE(WaitIdle());
	Locked([&] {
		fButton->SetFontSize(20);
		EXPECT_TRUE(YWindowInspector::ExposeRect(fWindow).IsValid());
	});
}

TEST_F(ButtonRecording, TheArchiveNamesEveryClassAndRebuildsAPlainButton)
{
	YMessage archive;
	Locked([&] { ASSERT_EQ(fButton->Archive(&archive, true), Y_OK); });
	Texts names;
	const char *name = nullptr;
	for (int32 i = 0; archive.FindString("class", i, &name); i++)
		names.push_back(name);
	ASSERT_GE(names.size(), 3u);
	EXPECT_EQ(Texts(names.end() - 3, names.end()), (Texts{"YView", "YControl", "YButton"}));
	YButton *rebuilt = dynamic_cast<YButton *>(YButton::Instantiate(&archive));
	ASSERT_NE(rebuilt, nullptr);
	EXPECT_EQ(rebuilt->Label(), nullptr);
	EXPECT_EQ(rebuilt->Message(), nullptr);
	delete rebuilt;
	YMessage control;
	YControl plain(YRect(0, 0, 9, 9), "plain", NULL, NULL, Y_FOLLOW_NONE, 0);
	ASSERT_EQ(plain.Archive(&control, true), Y_OK);
	EXPECT_EQ(YButton::Instantiate(&control), nullptr);
	EXPECT_EQ(fButton->Archive(NULL, true), Y_ERROR);
}

}	// namespace
