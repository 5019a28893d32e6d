// YRadioButton: input only turns it on and sends; turning one on turns off its sibling radio
// buttons of the same parent (next ones first), the program's SetValue sends nothing; its faces
// as goldens on both engines with probes from the geometry; archive.

#include <gtest/gtest.h>

#include <math.h>

#include <yolxx/app/Message.h>
#include <yolxx/controls/RadioButton.h>

#include "controls/ControlTestUtil.h"
#include "controls/TwoStateTestUtil.h"

using namespace control_test;
using namespace two_state_test;

namespace {

// Checks radio buttons on two fixtures. RadioScreen feeds clicks and keys to a window and counts
// the messages that come back, while RadioRecording calls the controls directly and watches the
// order of their SetValue calls. Both run the same face check with the same pixel probes, and the
// recording one adds probes of the circle's arcs. Values are read and set inside Locked, and a
// test waits for the window to go idle before it concludes that nothing was sent.
YRadioButton *
NewRadio(const char *name, YRect frame = two_state_test::kFrame, uint32 what = 'RAD1')
{
	return new YRadioButton(frame, name, name, new YMessage(what), Y_FOLLOW_NONE, Y_WILL_DRAW);
}

int32
ValueOf(ControlsBase *bench, YControl *control)
{
	// Starts at -1, which is neither off (0) nor on (1), so a value that was never read can't pass
	// for either.
	int32 value = -1;
	bench->Locked([&] { value = control->Value(); });
	return value;
}

// Notes each SetValue it is given by name and value.
class NotingRadio : public YRadioButton {
public:
	NotingRadio(const char *name, YRect frame, std::vector<std::string> *notes)
		: YRadioButton(frame, name, name, NULL, Y_FOLLOW_NONE, Y_WILL_DRAW), fNotes(notes) {}
	void SetValue(int32 value) override
	{
		// Noted before the base class runs, because the base call turns the siblings off and their
		// notes must come after this one.
		fNotes->push_back(std::string(Name()) + "=" + std::to_string(value));
		YRadioButton::SetValue(value);
	}
	// Borrowed from the test: the vector must outlive the last SetValue call on this button.
	std::vector<std::string> *fNotes;
};

class RadioScreen : public ScreenControls {};

TEST_F(RadioScreen, AClickTurnsOneOnItsSiblingsOffAndLeavesAnotherParentAlone)
{
	YView *group = new YView(YRect(0, 0, 199, 119), "group", Y_FOLLOW_NONE, 0);
	YView *other = new YView(YRect(200, 0, 399, 119), "other", Y_FOLLOW_NONE, 0);
	YRadioButton *radios[3] = {
		NewRadio("one", YRect(10, 10, 109, 30)),
		NewRadio("two", YRect(10, 40, 109, 60)),
		NewRadio("three", YRect(10, 70, 109, 90)),
	};
	// Has its own message code, so a message from this button would not add to the 'RAD1' count.
	YRadioButton *elsewhere = NewRadio("elsewhere", YRect(10, 10, 109, 30), 'RAD2');
	for (YRadioButton *radio : radios)
		group->AddChild(radio);
	other->AddChild(elsewhere);
	Add(group);
	Add(other);
	Locked([&] {
		radios[0]->SetValue(1);
		elsewhere->SetValue(1);
	});
	// A message sent by either SetValue would arrive through the queue, so the window must be idle
	// before an empty list proves anything.
	ASSERT_TRUE(WaitIdle());
	EXPECT_TRUE(fWindow->Messages().empty());

	// Falls in "two", whose frame spans 10 to 109 across and 40 to 60 down.
	Click(YPoint(20, 50));
	Locked([&] {
		EXPECT_EQ(radios[0]->Value(), 0);
		EXPECT_EQ(radios[1]->Value(), 1);
		EXPECT_EQ(radios[2]->Value(), 0);
		EXPECT_EQ(elsewhere->Value(), 1);
	});
	ASSERT_EQ(fWindow->Count('RAD1'), 1);
	YMessage got;
	ASSERT_TRUE(fWindow->WaitFor('RAD1', &got));
	void *source = nullptr;
	EXPECT_TRUE(got.FindPointer("source", &source));
	// A void pointer carries no type, so the button is converted to its YView base before the
	// addresses are compared.
	EXPECT_EQ(source, static_cast<YView *>(radios[1]));
	// The centre of the first one's circle shows it off again, the second's on.
	Geometry first, second;
	Locked([&] {
		first = GeometryOf(radios[0]);
		second = GeometryOf(radios[1]);
	});
	const auto centre = [](const Geometry &g) {
		return YPoint(floorf((g.box.left + g.box.right) / 2), floorf((g.box.top + g.box.bottom) / 2));
	};
	EXPECT_EQ(ColorText(Pixel((int32)centre(first).x, (int32)centre(first).y)), ColorText(Fill()));
	EXPECT_EQ(ColorText(Pixel((int32)centre(second).x, (int32)centre(second).y)),
		ColorText(Mark()));

	// A click on the button that is already on neither turns it off nor sends again.
	Click(YPoint(20, 50));
	EXPECT_EQ(fWindow->Count('RAD1'), 1);
	EXPECT_EQ(ValueOf(this, radios[1]), 1);
}

TEST_F(RadioScreen, EnterOnAFocusedRadioButtonTurnsItOnOnce)
{
	YRadioButton *radio = NewRadio("radio");
	Add(radio);
	Locked([&] { radio->MakeFocus(true); });
	KeyDown(kEnterKey);
	KeyUp(kEnterKey);
	EXPECT_EQ(ValueOf(this, radio), 1);
	// Space meets a button that Enter already turned on, so the value stays 1 and the message
	// count stays at one.
	KeyDown(kSpaceKey);
	KeyUp(kSpaceKey);
	EXPECT_EQ(ValueOf(this, radio), 1);
	EXPECT_EQ(fWindow->Count('RAD1'), 1);
}

void
RadioProbes(ControlsBase *bench, const Geometry &g, const Face &face)
{
	// Floored to a whole pixel: a box from 2 to 13 has its middle at 7.5 and is probed at 7.
	const int32 cx = (int32)floorf((g.box.left + g.box.right) / 2);
	const int32 cy = (int32)floorf((g.box.top + g.box.bottom) / 2);
	EXPECT_EQ(ColorText(bench->Pixel(cx, cy)),
		ColorText(face.on ? Mark(face.enabled) : Fill(face.enabled)));
	// Just inside the circle, left of the mark: the fill either way.
	EXPECT_EQ(ColorText(bench->Pixel((int32)g.box.left + 1, cy)), ColorText(Fill(face.enabled)));
	// The square's corner lies outside the circle.
	EXPECT_EQ(ColorText(bench->Pixel((int32)g.box.left, (int32)g.box.top)), ColorText(ViewColor()));
}

TEST_F(RadioScreen, EveryFaceMatchesItsGoldenOnTheScreen)
{
	CheckFaces(this, "radio-", "", [] { return NewRadio("Radio"); }, RadioProbes);
}

class RadioRecording : public RecordingControls {};

TEST_F(RadioRecording, EveryFaceMatchesItsGoldenInTheMemoryImage)
{
	CheckFaces(this, "radio-", "-rec", [] { return NewRadio("Radio"); },
		[](ControlsBase *b, const Geometry &g, const Face &f) {
			RadioProbes(b, g, f);
			// Arcs: the dark one over the top-left half, the light one over the bottom-right.
			const int32 cx = (int32)floorf((g.box.left + g.box.right) / 2);
			const int32 cy = (int32)floorf((g.box.top + g.box.bottom) / 2);
			EXPECT_EQ(ColorText(b->Pixel((int32)g.box.left, cy)), ColorText(Dark(f.enabled)));
			EXPECT_EQ(ColorText(b->Pixel(cx, (int32)g.box.top)), ColorText(Dark(f.enabled)));
			EXPECT_EQ(ColorText(b->Pixel((int32)g.box.right, cy)), ColorText(Light(f.enabled)));
			EXPECT_EQ(ColorText(b->Pixel(cx, (int32)g.box.bottom)), ColorText(Light(f.enabled)));
		});
}

TEST_F(RadioRecording, TheProgramsOnTurnsTheSiblingsOffNextOnesFirstAndSendsNothing)
{
	std::vector<std::string> notes;
	YView *group = new YView(YRect(0, 0, 199, 199), "group", Y_FOLLOW_NONE, 0);
	NotingRadio *a = new NotingRadio("a", YRect(10, 10, 109, 30), &notes);
	YView *plain = new YView(YRect(10, 40, 109, 60), "plain", Y_FOLLOW_NONE, 0);
	NotingRadio *b = new NotingRadio("b", YRect(10, 70, 109, 90), &notes);
	NotingRadio *c = new NotingRadio("c", YRect(10, 100, 109, 120), &notes);
	NotingRadio *d = new NotingRadio("d", YRect(10, 130, 109, 150), &notes);
	group->AddChild(a);
	group->AddChild(plain);
	group->AddChild(b);
	group->AddChild(c);
	group->AddChild(d);
	Add(group);
	Locked([&] {
		// Puts two siblings on at once, a state SetValue would not leave, since turning d on with
		// it would turn a off.
		a->SetValueNoUpdate(1);
		d->SetValueNoUpdate(1);
		// Drops the notes of the setup, so the list below holds just what c's SetValue causes.
		notes.clear();
		c->SetValue(1);
		// After c itself comes d, the sibling behind it, then those before it from the nearest
		// back: b, then a. The plain view between them is passed over, and b is told 0 although it
		// was off already.
		EXPECT_EQ(notes, (std::vector<std::string>{"c=1", "d=0", "b=0", "a=0"}));
		EXPECT_EQ(a->Value(), 0);
		EXPECT_EQ(d->Value(), 0);
		// Drawn in the next update, not at once.
		EXPECT_TRUE(YWindowInspector::ExposeRect(fWindow).IsValid());
		notes.clear();
		c->SetValue(0);
		// Turning a button off reaches no sibling, so the group may end with none on.
		EXPECT_EQ(notes, (std::vector<std::string>{"c=0"}));
		c->SetValue(0);
		EXPECT_EQ(c->Value(), 0);
	});
	EXPECT_TRUE(WaitIdle());
	EXPECT_TRUE(fWindow->Messages().empty());
}

TEST_F(RadioRecording, ThePreferredSizeAndTheArchiveFollowTheCheckBoxs)
{
	YRadioButton *radio = NewRadio("Radio");
	Add(radio);
	Locked([&] {
		y_font_height h;
		radio->GetFontHeight(&h);
		const float fh = h.ascent + h.descent;
		YFont font;
		radio->GetFont(&font);
		float width = -1, height = -1;
		radio->GetPreferredSize(&width, &height);
		// With a font size of 12 and an ascent plus descent of 14, the width is 30 + 14 + 20 = 64
		// and the height 18.
		EXPECT_EQ(width, 5 * font.Size() / 2 + fh + 20);
		EXPECT_EQ(height, fh + 4);
		YMessage archive;
		// A failed ASSERT leaves just this lambda, not the whole test.
		ASSERT_EQ(radio->Archive(&archive, true), Y_OK);
		const char *name = nullptr;
		int32 count = 0;
		// Counts the class names up to the first missing index; the last one, at count - 1, names
		// the most derived class.
		while (archive.FindString("class", count, &name))
			count++;
		ASSERT_TRUE(archive.FindString("class", count - 1, &name));
		EXPECT_STREQ(name, "YRadioButton");
		YRadioButton *rebuilt = dynamic_cast<YRadioButton *>(YRadioButton::Instantiate(&archive));
		ASSERT_NE(rebuilt, nullptr);
		EXPECT_EQ(rebuilt->Value(), 0);
		// The rebuilt button was never added to a parent, so the test deletes it itself.
		delete rebuilt;
	});
}

}	// namespace
