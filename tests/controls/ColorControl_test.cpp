// YColorControl on the recording engine's fixed-metric font (12 points: "255" is 18 wide, "R:"
// 12, a line 12 high): its geometry, the press that picks a component, the message every change
// sends, the off-screen picture drawing exactly what the line-by-line way draws, and goldens.

#include <gtest/gtest.h>

#include <yolxx/app/Message.h>
#include <yolxx/controls/ColorControl.h>
#include <yolxx/graphics/Font.h>
#include <yolxx/interface/InterfaceDefs.h>

#include "controls/ControlTestUtil.h"
#include "interface/DrawTestUtil.h"

using namespace control_test;

namespace {

constexpr uint32 kColor = 'colr';
const YPoint kAt(10, 10);

class ColorControlTest : public RecordingControls {
protected:
	YColorControl *Make(bool offscreen = false, YPoint at = kAt)
	{
		YColorControl *control = new YColorControl(at, "color", new YMessage(kColor), offscreen);
		Add(control);
		return control;
	}
	// A press and release at a point of the control (view coordinates); each input helper waits
	// until it is handled.
	void ClickAt(YPoint where, YPoint at = kAt)
	{
		Press(where + at);
		Release(where + at);
	}
	int32 ValueOf(YColorControl *control)
	{
		int32 value = 0;
		Locked([&] { value = control->Value(); });
		return value;
	}
};

TEST_F(ColorControlTest, TheGeometryFollowsTheFont)
{
	YColorControl *control = Make();
	Locked([&] {
		EXPECT_EQ(draw_test::RectText(control->Frame()), "(10,10,320,71)");
		EXPECT_EQ(draw_test::RectText(control->ColorsFrame()), "(0,0,257,61)");
		// 3 x 12 + 17 = 53 lines the texts up 4 below the top.
		EXPECT_EQ(draw_test::RectText(control->DescriptionFrame()), "(267,4,310,57)");
		float width = 0, height = 0;
		control->GetPreferredSize(&width, &height);
		EXPECT_EQ(width, 280 + 18 + 12);
		EXPECT_EQ(height, 61);
		control->GetPreferredSize(nullptr, nullptr);
		// A font whose three lines pass 61 makes the control higher, the ramps centred in it.
		control->SetFontSize(24);
		control->GetPreferredSize(&width, &height);
		EXPECT_EQ(height, 3 * 24 + 17);
		control->ResizeToPreferred();
		EXPECT_EQ(draw_test::RectText(control->ColorsFrame()), "(0,14,257,75)");
		EXPECT_EQ(draw_test::RectText(control->DescriptionFrame()), "(267,0,340,89)");
	});
}

TEST_F(ColorControlTest, APressOnTheGreyRampSetsAllThreeAndSendsOnce)
{
	YColorControl *control = Make();
	ClickAt(YPoint(129, 5));
	EXPECT_EQ(ValueOf(control), 0x808080);
	ASSERT_TRUE(fWindow->WaitFor(kColor));
	YMessage message;
	ASSERT_TRUE(fWindow->WaitFor(kColor, &message));
	EXPECT_TRUE(message.HasInt64("when", 0));
	ClickAt(YPoint(129, 5));
	EXPECT_TRUE(WaitIdle());
	EXPECT_EQ(fWindow->Count(kColor), 1);
}

TEST_F(ColorControlTest, EachRampSetsItsComponentAndTheProgramsChangesSendToo)
{
	YColorControl *control = Make();
	ClickAt(YPoint(201, 20));
	EXPECT_EQ(ValueOf(control), 200 << 16);
	ClickAt(YPoint(17, 35));
	EXPECT_EQ(ValueOf(control), 200 << 16 | 16 << 8);
	ClickAt(YPoint(256, 59));
	EXPECT_EQ(ValueOf(control), 200 << 16 | 16 << 8 | 255);
	// Outside the ramps (the frame's own edge, the description): nothing.
	ClickAt(YPoint(0, 30));
	ClickAt(YPoint(100, 61));
	ClickAt(YPoint(280, 30));
	EXPECT_EQ(ValueOf(control), 200 << 16 | 16 << 8 | 255);
	EXPECT_EQ(fWindow->Count(kColor), 3);
	Locked([&] { control->SetValue(0x00FF00); });
	EXPECT_TRUE(fWindow->WaitFor(kColor, nullptr, 3));
	Locked([&] {
		control->SetValue(y_rgb_color{0, 255, 0, 7});	// the same colour: nothing
		y_rgb_color color = control->ValueAsColor();
		EXPECT_EQ(color.green, 255);
		EXPECT_EQ(color.alpha, 255);
	});
	EXPECT_TRUE(WaitIdle());
	EXPECT_EQ(fWindow->Count(kColor), 4);
}

TEST_F(ColorControlTest, ADisabledControlIgnoresPresses)
{
	YColorControl *control = Make();
	Locked([&] { control->SetEnabled(false); });
	ClickAt(YPoint(129, 5));
	EXPECT_EQ(ValueOf(control), 0);
	EXPECT_EQ(fWindow->Count(kColor), 0);
}

TEST_F(ColorControlTest, TheMarksStandAtTheComponents)
{
	YColorControl *control = Make();
	Locked([&] { control->SetValue(0x00FF00); });
	EXPECT_TRUE(WaitIdle());
	const y_rgb_color white = {255, 255, 255, 255};
	// The green mark's ring around (256, 38), the red and blue ones around (1, 23) and (1, 53).
	EXPECT_TRUE(SameColor(Pixel(10 + 256, 10 + 35), white));
	EXPECT_TRUE(SameColor(Pixel(10 + 256, 10 + 41), white));
	EXPECT_TRUE(SameColor(Pixel(10 + 1, 10 + 20), white));
	EXPECT_TRUE(SameColor(Pixel(10 + 1, 10 + 50), white));
	// The ramps themselves.
	EXPECT_TRUE(SameColor(Pixel(10 + 129, 10 + 5), y_rgb_color{128, 128, 128, 255}));
	EXPECT_TRUE(SameColor(Pixel(10 + 101, 10 + 18), y_rgb_color{100, 0, 0, 255}));
	EXPECT_TRUE(SameColor(Pixel(10 + 101, 10 + 32), y_rgb_color{0, 100, 0, 255}));
	EXPECT_TRUE(SameColor(Pixel(10 + 101, 10 + 47), y_rgb_color{0, 0, 100, 255}));
}

TEST_F(ColorControlTest, TheOffscreenPictureDrawsWhatTheLinesDraw)
{
	const YRect area(0, 0, 320, 71);
	for (int32 value : {0, 0x3080F0, 0xFFFFFF}) {
		SCOPED_TRACE(value);
		YColorControl *lines = Make(false, YPoint(10, 10));
		YColorControl *picture = Make(true, YPoint(10, 100));
		Locked([&] {
			lines->SetValue(value);
			picture->SetValue(value);
		});
		EXPECT_TRUE(WaitIdle());
		std::vector<y_rgb_color> drawnByLines = Pixels(area.OffsetByCopy(0, 0));
		std::vector<y_rgb_color> drawnByPicture = Pixels(area.OffsetByCopy(0, 90));
		EXPECT_TRUE(engine_test::SamePixels(drawnByPicture, drawnByLines, 321, 72,
			"color-offscreen-" + std::to_string(value)));
		Locked([&] {
			lines->RemoveSelf();
			picture->RemoveSelf();
			delete lines;
			delete picture;
		});
	}
}

TEST_F(ColorControlTest, ThreeValuesAndDisabledMatchTheirGolden)
{
	YColorControl *controls[4];
	const int32 values[4] = {0x000000, 0xC04020, 0x20A0FF, 0x20A0FF};
	for (int i = 0; i < 4; i++)
		controls[i] = Make(i == 1, YPoint(10, 5 + 72 * (float)i));
	Locked([&] {
		for (int i = 0; i < 4; i++)
			controls[i]->SetValue(values[i]);
		controls[3]->SetEnabled(false);
	});
	EXPECT_TRUE(WaitIdle());
	// Probes: the frames' dark and light edges, greyed when disabled; the ramps are not.
	y_rgb_color view = {0, 0, 0, 0};
	Locked([&] { view = controls[3]->ViewColor(); });
	const y_rgb_color dark = y_ui_color(Y_SHADOW_COLOR);
	const y_rgb_color light = y_ui_color(Y_SHINE_COLOR);
	EXPECT_TRUE(SameColor(Pixel(10, 5 + 30), dark));
	EXPECT_TRUE(SameColor(Pixel(10 + 100, 5 + 61), light));
	EXPECT_TRUE(SameColor(Pixel(10, 5 + 216 + 30), dark.disable_copy(view)));
	EXPECT_TRUE(SameColor(Pixel(10 + 100, 5 + 216 + 61), light.disable_copy(view)));
	EXPECT_TRUE(SameColor(Pixel(10 + 101, 5 + 216 + 18), y_rgb_color{100, 0, 0, 255}));
	EXPECT_TRUE(MatchesGolden(YRect(0, 0, 330, 299), "color-values"));
}

}	// namespace

namespace {

class ColorControlScreen : public control_test::ScreenControls {};

TEST_F(ColorControlScreen, APressOnTheGreyRampAtTheScreenSetsGreyOnce)
{
	YColorControl *control = new YColorControl(kAt, "color", new YMessage(kColor), true);
	Add(control);
	Click(YPoint(129, 5) + kAt);
	ASSERT_TRUE(fWindow->WaitFor(kColor));
	int32 value = 0;
	Locked([&] { value = control->Value(); });
	EXPECT_EQ(value, 0x808080);
	Click(YPoint(129, 5) + kAt);
	Click(YPoint(201, 20) + kAt);
	ASSERT_TRUE(fWindow->WaitFor(kColor, nullptr, 1));
	Locked([&] { value = control->Value(); });
	EXPECT_EQ(value, 200 << 16 | 0x8080);
	EXPECT_EQ(fWindow->Count(kColor), 2);
	// What reached the screen: the grey mark's column is the ramp's colour.
	EXPECT_TRUE(SameColor(Pixel(10 + 101, 10 + 5), y_rgb_color{100, 100, 100, 255}));
}

}	// namespace
