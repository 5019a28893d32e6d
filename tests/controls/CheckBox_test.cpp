// YCheckBox: clicks and keys toggle it and send, a navigable one takes the focus, disabled
// controls of every kind ignore input; its faces as goldens on both engines with probes from the
// geometry; sizes and archive.

#include <gtest/gtest.h>

#include <math.h>

#include <yolxx/app/Message.h>
#include <yolxx/controls/Button.h>
#include <yolxx/controls/CheckBox.h>
#include <yolxx/controls/RadioButton.h>

#include "controls/ControlTestUtil.h"
#include "controls/TwoStateTestUtil.h"

using namespace control_test;
using namespace two_state_test;

namespace {

const YPoint kOnBox(20, 60);

// The default flags leave out Y_NAVIGABLE, so a click toggles this box without giving it the
// focus; tests that need the focus make their own box.
YCheckBox *
NewCheckBox(uint32 flags = Y_WILL_DRAW, const char *label = "Check")
{
	return new YCheckBox(two_state_test::kFrame, "check", label, new YMessage('CHK1'),
		Y_FOLLOW_NONE, flags);
}

int32
ValueOf(ControlsBase *bench, YControl *control)
{
	// Starts at -1 so that a failed lock, which leaves the lambda unrun, can't pass for a real
	// value of 0 or 1.
	int32 value = -1;
	bench->Locked([&] { value = control->Value(); });
	return value;
}

class CheckBoxScreen : public ScreenControls {};

TEST_F(CheckBoxScreen, AClickTurnsAnyValueButOneIntoOneAndSendsEachTime)
{
	YCheckBox *box = NewCheckBox();
	Add(box);
	// Five is neither on nor off: the first click must give 1, not 0, and the second 0. The count
	// of 1 after the first click also shows that SetValue sent nothing.
	Locked([&] { box->SetValue(5); });
	Click(kOnBox);
	EXPECT_EQ(ValueOf(this, box), 1);
	EXPECT_EQ(fWindow->Count('CHK1'), 1);
	Click(kOnBox);
	EXPECT_EQ(ValueOf(this, box), 0);
	EXPECT_EQ(fWindow->Count('CHK1'), 2);
	YMessage got;
	// Skipping one match picks the second click's message.
	ASSERT_TRUE(fWindow->WaitFor('CHK1', &got, 1));
	void *source = nullptr;
	EXPECT_TRUE(got.FindPointer("source", &source));
	// The pointer travels as an untyped address, so the box is cast to YView first to compare the
	// same base's address.
	EXPECT_EQ(source, static_cast<YView *>(box));
}

TEST_F(CheckBoxScreen, ANavigableCheckBoxTakesTheFocusOnAClickAndKeysToggleIt)
{
	YCheckBox *plain = NewCheckBox();
	YCheckBox *navigable = new YCheckBox(YRect(10, 100, 109, 120), "navigable", "Nav",
		new YMessage('CHK2'), Y_FOLLOW_NONE, Y_WILL_DRAW | Y_NAVIGABLE);
	Add(plain);
	Add(navigable);
	// This click toggles the plain box too, which accounts for the single CHK1 counted at the end.
	Click(kOnBox);
	Locked([&] { EXPECT_FALSE(plain->IsFocus()); });
	Click(YPoint(20, 110));
	Locked([&] { EXPECT_TRUE(navigable->IsFocus()); });
	EXPECT_EQ(ValueOf(this, navigable), 1);
	KeyDown(kSpaceKey);
	KeyUp(kSpaceKey);
	EXPECT_EQ(ValueOf(this, navigable), 0);
	KeyDown(kEnterKey);
	KeyUp(kEnterKey);
	EXPECT_EQ(ValueOf(this, navigable), 1);
	// One message each for the click, the space key and the enter key, as the value goes 0, 1, 0,
	// 1.
	EXPECT_EQ(fWindow->Count('CHK2'), 3);
	EXPECT_EQ(fWindow->Count('CHK1'), 1);
}

TEST_F(CheckBoxScreen, ADisabledControlOfEachKindIgnoresClicksAndKeys)
{
	YControl *controls[] = {
		new YButton(YRect(10, 10, 89, 33), "button", "OK", new YMessage('DIS1'), Y_FOLLOW_NONE,
			Y_WILL_DRAW),
		new YCheckBox(YRect(10, 50, 109, 70), "check", "Check", new YMessage('DIS2'),
			Y_FOLLOW_NONE, Y_WILL_DRAW | Y_NAVIGABLE),
		new YRadioButton(YRect(10, 90, 109, 110), "radio", "Radio", new YMessage('DIS3'),
			Y_FOLLOW_NONE, Y_WILL_DRAW | Y_NAVIGABLE),
	};
	for (YControl *control : controls) {
		Add(control);
		Locked([&] { control->SetEnabled(false); });
	}
	for (YControl *control : controls) {
		SCOPED_TRACE(control->Name());
		const YRect frame = control->Frame();
		// Ten in from the left and top lies inside all three frames, even the button's, which is
		// only 23 high.
		Click(YPoint(frame.left + 10, frame.top + 10));
		Locked([&] {
			EXPECT_FALSE(control->IsFocus());
			// Focus is forced only after checking that the click didn't give it; without it the
			// keys might never reach the control and the test would prove nothing.
			control->MakeFocus(true);
		});
		KeyDown(kEnterKey);
		KeyUp(kEnterKey);
		KeyDown(kSpaceKey);
		KeyUp(kSpaceKey);
		EXPECT_EQ(ValueOf(this, control), 0);
	}
	// Without a code, Messages() returns everything kept, so a message of any kind fails the test.
	EXPECT_TRUE(fWindow->Messages().empty());
}

// Probes of a check box's face: the box's corners and inside, and the cross when on.
void
CheckBoxProbes(ControlsBase *bench, const Geometry &g, const Face &face, bool exact)
{
	const YRect box = g.box;
	// Rounded down to a whole pixel: edges at 15 and 28 give 21.5, so column 21.
	const int32 cx = (int32)floorf((box.left + box.right) / 2);
	const int32 cy = (int32)floorf((box.top + box.bottom) / 2);
	// The centre lies on both strokes of the cross.
	EXPECT_EQ(ColorText(bench->Pixel(cx, cy)),
		ColorText(face.on ? Mark(face.enabled) : Fill(face.enabled)));
	// On the screen only the centre is probed; the edge and label probes below run for the memory
	// image alone.
	if (!exact)
		return;
	EXPECT_EQ(ColorText(bench->Pixel((int32)box.left, (int32)box.top)),
		ColorText(Dark(face.enabled)));
	EXPECT_EQ(ColorText(bench->Pixel((int32)box.right, (int32)box.bottom)),
		ColorText(Light(face.enabled)));
	EXPECT_EQ(ColorText(bench->Pixel((int32)box.left + 2, (int32)box.top + 1)),
		ColorText(Fill(face.enabled)));
	// The cross spans the box less 3 on each side, so its corner is on a stroke. From there the
	// diagonal passes (2,2), which leaves (2,1) showing the fill.
	const YRect mark = box.InsetByCopy(3, 3);
	EXPECT_EQ(ColorText(bench->Pixel((int32)mark.left, (int32)mark.top)),
		ColorText(face.on ? Mark(face.enabled) : Fill(face.enabled)));
	// Off both diagonals.
	EXPECT_EQ(ColorText(bench->Pixel((int32)mark.left + 2, (int32)mark.top + 1)),
		ColorText(Fill(face.enabled)));
	// The test font's first character: a box from the pen, in the label colour (embossed when
	// disabled: the dark copy one up and left lies over it).
	if (bench->fWindow != nullptr && std::string(face.name) != "no-label") {
		EXPECT_EQ(ColorText(bench->Pixel((int32)g.pen.x + 1, (int32)g.pen.y - 3)),
			ColorText(face.enabled ? y_ui_color(Y_PANEL_TEXT_COLOR) : Dark(false)));
	}
}

TEST_F(CheckBoxScreen, EveryFaceMatchesItsGoldenOnTheScreen)
{
	CheckFaces(this, "check-", "", [] { return NewCheckBox(); },
		[](ControlsBase *b, const Geometry &g, const Face &f) { CheckBoxProbes(b, g, f, false); });
}

class CheckBoxRecording : public RecordingControls {};

TEST_F(CheckBoxRecording, EveryFaceMatchesItsGoldenInTheMemoryImage)
{
	CheckFaces(this, "check-", "-rec", [] { return NewCheckBox(); },
		[](ControlsBase *b, const Geometry &g, const Face &f) { CheckBoxProbes(b, g, f, true); });
}

TEST_F(CheckBoxRecording, BoundsLowerThanTheFontStillDrawABoxAsHighAsTheFont)
{
	YCheckBox *box = new YCheckBox(YRect(10, 50, 109, 55), "low", "Low", NULL, Y_FOLLOW_NONE,
		Y_WILL_DRAW);
	Add(box);
	Geometry g;
	Locked([&] { g = GeometryOf(box); });
	// The box starts above the view's bounds, so its top edge isn't visible and row 50 already
	// shows the left edge.
	EXPECT_LT(g.box.top, 50);
	EXPECT_EQ(g.box.Height(), g.fh);
	// The left edge runs through the whole height of the bounds.
	EXPECT_EQ(ColorText(Pixel(15, 50)), ColorText(Dark()));
	EXPECT_EQ(ColorText(Pixel(15, 55)), ColorText(Dark()));
}

TEST_F(CheckBoxRecording, ThePreferredSizeFollowsTheLabelAndTheFont)
{
	YCheckBox *box = NewCheckBox();
	Add(box);
	Locked([&] {
		y_font_height h;
		box->GetFontHeight(&h);
		const float fh = h.ascent + h.descent;
		YFont font;
		box->GetFont(&font);
		float width = -1, height = -1;
		box->GetPreferredSize(&width, &height);
		// "Check": five characters of size / 2.
		EXPECT_EQ(width, 5 * font.Size() / 2 + fh + 20);
		// With a 12 point font whose ascent and descent add up to 12, this makes 30 + 12 + 20 = 62
		// wide and 16 high.
		EXPECT_EQ(height, fh + 4);
		float only = -1;
		box->GetPreferredSize(NULL, &only);
		EXPECT_EQ(only, fh + 4);
		// Either result may be left out, or both; this call only has to return.
		box->GetPreferredSize(NULL, NULL);
	});
}

TEST_F(CheckBoxRecording, TheProgramsValueIsDrawnAtOnceAndSendsNothing)
{
	YCheckBox *box = NewCheckBox();
	Add(box);
	Geometry g;
	Locked([&] {
		g = GeometryOf(box);
		box->SetValue(1);
		const YRect mark = g.box.InsetByCopy(3, 3);
		// Read while the window is still locked, before its thread can handle an update, so the
		// mark is there only if SetValue drew it itself.
		EXPECT_EQ(ColorText(recording::Pixmap(fWindow)->Pixel((int32)mark.left, (int32)mark.top)),
			ColorText(Mark()));
	});
	// Counting before the window is idle could miss a message still in the queue.
	EXPECT_TRUE(WaitIdle());
	EXPECT_EQ(fWindow->Count('CHK1'), 0);
}

TEST_F(CheckBoxRecording, TheArchiveNamesEveryClass)
{
	YCheckBox box(two_state_test::kFrame, "check", "Check", NULL, Y_FOLLOW_NONE, Y_WILL_DRAW);
	YMessage archive;
	ASSERT_EQ(box.Archive(&archive, true), Y_OK);
	const char *name = nullptr;
	std::vector<std::string> names;
	// Collects the class names in archive order, base classes before derived ones, until an index
	// finds nothing.
	for (int32 i = 0; archive.FindString("class", i, &name); i++)
		names.push_back(name);
	// Must stop the test here, since the index size() - 2 below would wrap around with fewer than
	// two names.
	ASSERT_GE(names.size(), 2u);
	EXPECT_EQ(names.back(), "YCheckBox");
	EXPECT_EQ(names[names.size() - 2], "YControl");
	YCheckBox *rebuilt = dynamic_cast<YCheckBox *>(YCheckBox::Instantiate(&archive));
	ASSERT_NE(rebuilt, nullptr);
	// The label "Check" given to the original isn't expected back from the archive.
	EXPECT_EQ(rebuilt->Label(), nullptr);
	delete rebuilt;
	// An archive that doesn't name YRadioButton among its classes is refused with null.
	EXPECT_EQ(YRadioButton::Instantiate(&archive), nullptr);
	EXPECT_EQ(box.Archive(NULL, true), Y_ERROR);
}

}	// namespace
