// YScrollBar: value, range and steps; the theme's parts under presses, moves and releases (one
// step per release, thumb drags by the pixels per unit, nothing released outside); the target
// kept scrolled both ways and the links the view tree breaks; the bar's faces in pixels.

#include <gtest/gtest.h>

#include <atomic>

#include <yolxx/app/Message.h>
#include <yolxx/controls/ScrollBar.h>
#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/interface/ThemeEngine.h>
#include <yolxx/kernel/Time.h>

#include "controls/ControlTestUtil.h"
#include "controls/QueuedInput.h"

using namespace control_test;
using recording::TheLog;

namespace {

// Counts ValueChanged and keeps the last value it was given.
class CountingBar : public YScrollBar {
public:
	CountingBar(YRect frame, float value, float minValue, float maxValue,
		y_orientation direction = Y_VERTICAL)
		: YScrollBar(frame, "bar", value, minValue, maxValue, direction) {}

	void ValueChanged(float value) override
	{
		fChanges++;
		fLast = value;
	}

	std::atomic<int> fChanges{0};
	std::atomic<float> fLast{-1};
};

class ScrollBarMouse : public QueuedControls {
protected:
	// The bar of the theme's example: vertical, bounds (0, 0, 15, 99), range 0..50, value 0:
	// arrows (0,0,15,15) and (0,84,15,99), thumb (0,16,15,33), trough below (0,34,15,83).
	CountingBar *AddBar(float value = 0, float minValue = 0, float maxValue = 50)
	{
		CountingBar *bar = new CountingBar(YRect(0, 0, 15, 99), value, minValue, maxValue);
		Add(bar);
		return bar;
	}
	float ValueOf(CountingBar *bar)
	{
		float value = 0;
		Locked([&] { value = bar->Value(); });
		return value;
	}
};

TEST_F(ScrollBarMouse, EachPartStepsOncePerReleaseAndTheThumbFollowsThePointer)
{
	enum Kind { kClick, kDrag, kPressOutRelease };
	struct Row {
		const char *name;
		float start;
		Kind kind;
		YPoint from, to;
		float value;
		int changes;
	};
	const Row rows[] = {
		{"the second arrow: a small step", 0, kClick, {8, 90}, {8, 90}, 1, 1},
		{"the trough after the thumb: a large step", 0, kClick, {8, 60}, {8, 60}, 10, 1},
		{"the first arrow at the minimum changes nothing", 0, kClick, {8, 5}, {8, 5}, 0, 0},
		{"the first arrow from 20", 20, kClick, {8, 5}, {8, 5}, 19, 1},
		{"the trough before the thumb from 30", 30, kClick, {8, 20}, {8, 20}, 20, 1},
		{"a large step stops at the maximum", 45, kClick, {8, 90}, {8, 90}, 46, 1},
		{"a thumb drag by 10 pixels, no step on release", 0, kDrag, {8, 20}, {8, 30}, 10, 1},
		{"a thumb drag past the end stops at the maximum", 0, kDrag, {8, 20}, {8, 200}, 50, 1},
		{"a trough press released outside makes no step", 0, kPressOutRelease, {8, 60},
			{60, 60}, 0, 0},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.name);
		CountingBar *bar = AddBar(row.start);
		QMove(row.from, 0);
		QPress(row.from);
		if (row.kind != kClick)
			QMove(row.to);
		QRelease(row.to);
		EXPECT_EQ(row.value, ValueOf(bar));
		EXPECT_EQ(row.changes, bar->fChanges.load());
		Locked([&] {
			bar->RemoveSelf();
			delete bar;
		});
	}
}

TEST_F(ScrollBarMouse, HoldingTheButtonDoesNotRepeat)
{
	CountingBar *bar = AddBar();
	QMove(YPoint(8, 90), 0);
	QPress(YPoint(8, 90));
	y_snooze(100000);
	EXPECT_TRUE(WaitIdle());
	EXPECT_EQ(0, ValueOf(bar));
	QRelease(YPoint(8, 90));
	EXPECT_EQ(1, ValueOf(bar));
	EXPECT_EQ(1, bar->fChanges.load());
}

TEST_F(ScrollBarMouse, APressWithNoMoveBeforeItReleasedOutsideMakesNoStep)
{
	// The pointer never entered: the move out comes as Y_OUTSIDE_VIEW, not Y_EXITED_VIEW.
	CountingBar *bar = AddBar();
	QPress(YPoint(8, 60));
	QMove(YPoint(60, 60));
	QRelease(YPoint(60, 60));
	EXPECT_EQ(0, ValueOf(bar));
	EXPECT_EQ(0, bar->fChanges.load());
	// Coming back inside before the release steps again.
	QPress(YPoint(8, 60));
	QMove(YPoint(60, 60));
	QMove(YPoint(8, 61));
	QRelease(YPoint(8, 61));
	EXPECT_EQ(10, ValueOf(bar));
}

TEST_F(ScrollBarMouse, AnEmptyRangeIgnoresPressesAndMoves)
{
	CountingBar *bar = AddBar(0, 0, 0);
	for (YPoint where : {YPoint(8, 5), YPoint(8, 50), YPoint(8, 90)}) {
		QMove(where, 0);
		QPress(where);
		QMove(where + YPoint(0, 5));
		QRelease(where + YPoint(0, 5));
	}
	EXPECT_EQ(0, ValueOf(bar));
	EXPECT_EQ(0, bar->fChanges.load());
}

TEST_F(ScrollBarMouse, ADisabledBarOrAnotherButtonIgnoresPresses)
{
	CountingBar *bar = AddBar();
	QPress(YPoint(8, 90), Y_SECONDARY_MOUSE_BUTTON);
	QRelease(YPoint(8, 90));
	Locked([&] { bar->SetEnabled(false); });
	QClick(YPoint(8, 90));
	EXPECT_EQ(0, ValueOf(bar));
	EXPECT_EQ(0, bar->fChanges.load());
}

TEST_F(ScrollBarMouse, WithTheGrabRefusedOnePressStepsAtOnceAfterAFlash)
{
	CountingBar *bar = AddBar();
	TheLog().Fail("window.GrabMouse");
	QMove(YPoint(8, 90), 0);
	const y_bigtime_t before = y_system_time();
	QPress(YPoint(8, 90));
	const y_bigtime_t after = y_system_time();
	EXPECT_EQ(1, ValueOf(bar));
	EXPECT_EQ(1, bar->fChanges.load());
	EXPECT_GE(after - before, 50000);
	// The release that follows finds nothing pressed.
	QRelease(YPoint(8, 90));
	EXPECT_EQ(1, ValueOf(bar));
	TheLog().ClearFailures();
}

TEST_F(ScrollBarMouse, DetachingWhilePressedEndsTheTrackingWithoutAStep)
{
	CountingBar *bar = AddBar();
	QMove(YPoint(8, 90), 0);
	QPress(YPoint(8, 90));
	Locked([&] { fWindow->RemoveChild(bar); });
	Locked([&] { fWindow->AddChild(bar); });
	EXPECT_TRUE(WaitIdle());
	QRelease(YPoint(8, 90));
	EXPECT_EQ(0, ValueOf(bar));
	// A new press works as before.
	QClick(YPoint(8, 90));
	EXPECT_EQ(1, ValueOf(bar));
}

class ScrollBarValues : public RecordingControls {};

TEST_F(ScrollBarValues, TheConstructorOrdersTheBoundsClampsTheValueAndPicksTheEdges)
{
	struct Row {
		const char *name;
		float value, a, b;
		y_orientation direction;
		float min, max, expected;
		uint32 mode;
	};
	const Row rows[] = {
		{"vertical in order", 5, 0, 10, Y_VERTICAL, 0, 10, 5,
			Y_FOLLOW_RIGHT | Y_FOLLOW_TOP_BOTTOM},
		{"bounds swapped, value above", 80, 50, 0, Y_VERTICAL, 0, 50, 50,
			Y_FOLLOW_RIGHT | Y_FOLLOW_TOP_BOTTOM},
		{"horizontal, value below", -3, 2, 9, Y_HORIZONTAL, 2, 9, 2,
			Y_FOLLOW_LEFT_RIGHT | Y_FOLLOW_BOTTOM},
		{"any other orientation is vertical", 1, 0, 4, (y_orientation)7, 0, 4, 1,
			Y_FOLLOW_RIGHT | Y_FOLLOW_TOP_BOTTOM},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.name);
		YScrollBar bar(YRect(0, 0, 15, 99), "b", row.value, row.a, row.b, row.direction);
		float min = -1, max = -1, small = 0, large = 0;
		bar.GetRange(&min, &max);
		bar.GetSteps(&small, &large);
		EXPECT_EQ(row.min, min);
		EXPECT_EQ(row.max, max);
		EXPECT_EQ(row.expected, bar.Value());
		EXPECT_EQ(row.mode, bar.ResizingMode());
		EXPECT_EQ(1, small);
		EXPECT_EQ(10, large);
		EXPECT_EQ(nullptr, bar.Target());
		EXPECT_EQ(Y_WILL_DRAW, bar.Flags());
	}
}

TEST_F(ScrollBarValues, SettersKeepTheirRules)
{
	CountingBar bar(YRect(0, 0, 15, 99), 0, 0, 50);
	bar.SetProportion(1.5f);
	bar.SetProportion(-0.1f);
	EXPECT_EQ(0, bar.Value());
	EXPECT_EQ(0, bar.fChanges.load());
	bar.SetProportion(1);
	EXPECT_EQ(50, bar.Value());
	EXPECT_EQ(1, bar.Proportion());
	bar.SetProportion(0.5f);
	EXPECT_EQ(25, bar.Value());
	EXPECT_EQ(2, bar.fChanges.load());
	bar.SetValue(25);
	EXPECT_EQ(2, bar.fChanges.load());
	bar.SetValue(70);
	EXPECT_EQ(50, bar.Value());
	EXPECT_EQ(50, bar.fLast.load());

	// Without a target SetRange keeps a value now outside, and never calls ValueChanged.
	bar.SetRange(10, 0);
	float min = -1, max = -1;
	bar.GetRange(&min, nullptr);
	bar.GetRange(nullptr, &max);
	EXPECT_EQ(0, min);
	EXPECT_EQ(10, max);
	EXPECT_EQ(50, bar.Value());
	EXPECT_EQ(3, bar.fChanges.load());

	bar.SetSteps(0, 5);
	float small = 0, large = 0;
	bar.GetSteps(&small, &large);
	EXPECT_EQ(1, small);
	EXPECT_EQ(5, large);
	bar.SetSteps(2, -1);
	bar.GetSteps(&small, &large);
	EXPECT_EQ(2, small);
	EXPECT_EQ(5, large);

	// A range of less than a tenth of a unit has no proportion.
	bar.SetRange(0, 0.05f);
	EXPECT_EQ(0, bar.Proportion());
}

TEST_F(ScrollBarValues, TheTargetFollowsTheBarAndTheBarFollowsTheTarget)
{
	YView parent(YRect(0, 0, 199, 199), "parent", Y_FOLLOW_NONE, 0);
	YView *target = new YView(YRect(0, 0, 99, 99), "target", Y_FOLLOW_NONE, 0);
	CountingBar *vertical = new CountingBar(YRect(100, 0, 115, 99), 0, 0, 50);
	CountingBar *horizontal = new CountingBar(YRect(0, 100, 99, 115), 0, 0, 80, Y_HORIZONTAL);
	parent.AddChild(target);
	parent.AddChild(vertical);
	parent.AddChild(horizontal);
	ASSERT_EQ(Y_OK, horizontal->SetTarget(target));
	horizontal->SetValue(30);
	ASSERT_EQ(Y_OK, vertical->SetTarget(target));
	vertical->SetValue(20);
	// Each bar scrolls its own axis and keeps the other.
	EXPECT_EQ(YPoint(-30, -20), target->ConvertToParent(YPoint(0, 0)));
	target->ScrollTo(YPoint(-5, -40));
	EXPECT_EQ(5, horizontal->Value());
	EXPECT_EQ(40, vertical->Value());

	// With a target SetRange moves the value to the nearer bound and scrolls.
	vertical->SetRange(0, 10);
	EXPECT_EQ(10, vertical->Value());
	EXPECT_EQ(YPoint(-5, -10), target->ConvertToParent(YPoint(0, 0)));

	EXPECT_EQ(Y_ERROR, vertical->SetTarget(vertical));
	EXPECT_EQ(Y_OK, vertical->SetTarget(target));

	// NULL lets the target go: it no longer moves the bar.
	EXPECT_EQ(Y_OK, vertical->SetTarget(nullptr));
	EXPECT_EQ(nullptr, vertical->Target());
	target->ScrollTo(YPoint(0, 0));
	EXPECT_EQ(10, vertical->Value());
	EXPECT_EQ(0, horizontal->Value());
	EXPECT_EQ(Y_OK, vertical->SetTarget(nullptr));

	// Removing the target leaves its bars without one; removing a bar takes it off the list.
	ASSERT_EQ(Y_OK, vertical->SetTarget(target));
	parent.RemoveChild(horizontal);
	target->ScrollTo(YPoint(-7, -3));
	EXPECT_EQ(0, horizontal->Value());
	EXPECT_EQ(nullptr, horizontal->Target());
	EXPECT_EQ(3, vertical->Value());
	parent.RemoveChild(target);
	EXPECT_EQ(nullptr, vertical->Target());
	target->ScrollTo(YPoint(0, -1));
	EXPECT_EQ(3, vertical->Value());
	delete horizontal;
	delete target;
}

TEST_F(ScrollBarValues, ATargetInAnotherTreeIsRefusedWithAWarning)
{
	YWindow *other = new YWindow(YRect(0, 0, 99, 99), "other", Y_TITLED_WINDOW, 0);
	YView *foreign = new YView(YRect(0, 0, 9, 9), "foreign", Y_FOLLOW_NONE, 0);
	other->AddChild(foreign);
	YView *mine = new YView(YRect(0, 0, 9, 9), "mine", Y_FOLLOW_NONE, 0);
	CountingBar *bar = new CountingBar(YRect(20, 0, 35, 99), 0, 0, 50);
	YView *root = new YView(YRect(0, 0, 99, 99), "root", Y_FOLLOW_NONE, 0);
	root->AddChild(mine);
	root->AddChild(bar);
	Add(root);
	Locked([&] {
		ASSERT_EQ(Y_OK, bar->SetTarget(mine));
		testing::internal::CaptureStdout();
		EXPECT_EQ(Y_BAD_VALUE, bar->SetTarget(foreign));
		const std::string out = testing::internal::GetCapturedStdout();
		EXPECT_NE(std::string::npos,
			out.find("[INTERFACE]: SetTarget --- target hasn't same ancestor as this."))
			<< out;
		EXPECT_EQ(mine, bar->Target());
	});
	delete other;
}

TEST_F(ScrollBarValues, ArchivingWritesTheClassAndRebuildsAHorizontalEmptyBar)
{
	YScrollBar bar(YRect(0, 0, 15, 99), "b", 5, 0, 10, Y_VERTICAL);
	EXPECT_EQ(Y_ERROR, bar.Archive(nullptr));
	YMessage archive;
	ASSERT_EQ(Y_OK, bar.Archive(&archive));
	EXPECT_EQ("YScrollBar", LastClass(archive));
	YArchivable *object = YScrollBar::Instantiate(&archive);
	YScrollBar *copy = dynamic_cast<YScrollBar *>(object);
	ASSERT_NE(nullptr, copy);
	EXPECT_EQ(Y_HORIZONTAL, copy->Orientation());
	EXPECT_EQ(0, copy->Value());
	delete object;
	YMessage plain;
	plain.AddString("class", "YView");
	EXPECT_EQ(nullptr, YScrollBar::Instantiate(&plain));
}

// The faces, in the recording engine's memory image: a horizontal bar (0,0,99,15) at (10,10)
// with range 0..50 at 0. Arrows (0,0,15,15) and (84,0,99,15), thumb (16,0,33,15).
class ScrollBarFaces : public QueuedControls {};

TEST_F(ScrollBarFaces, NormalInsidePressedAndDisabledFacesAsDrawn)
{
	CountingBar *bar = new CountingBar(YRect(10, 10, 109, 25), 0, 0, 50, Y_HORIZONTAL);
	Add(bar);
	const YRect area(8, 8, 111, 27);
	const y_rgb_color view = Pixel(9, 9);
	// The trough is not painted: the view colour shows between thumb and arrow.
	EXPECT_TRUE(SameColor(view, Pixel(10 + 60, 10 + 8))) << ColorText(Pixel(70, 18));
	const y_rgb_color normalFace = Pixel(10 + 8, 10 + 8);
	EXPECT_FALSE(SameColor(view, normalFace));
	EXPECT_TRUE(MatchesGolden(area, "scroll-bar-normal"));

	// The pointer over the second arrow: its content is lighter.
	QMove(YPoint(10 + 92, 10 + 8), 0);
	const y_rgb_color inside = Pixel(10 + 88, 10 + 4);
	const y_rgb_color otherArrow = Pixel(10 + 4, 10 + 4);
	EXPECT_FALSE(SameColor(inside, otherArrow));
	EXPECT_TRUE(MatchesGolden(area, "scroll-bar-inside"));

	// Pressed: the face darkens, unlike the lighter inside face.
	QPress(YPoint(10 + 92, 10 + 8));
	const y_rgb_color pressed = Pixel(10 + 88, 10 + 4);
	EXPECT_FALSE(SameColor(pressed, inside));
	EXPECT_TRUE(MatchesGolden(area, "scroll-bar-pressed"));
	QRelease(YPoint(10 + 92, 10 + 8));
	EXPECT_EQ(1, bar->fChanges.load());

	Locked([&] { bar->SetEnabled(false); });
	EXPECT_TRUE(WaitIdle());
	EXPECT_FALSE(SameColor(Pixel(10 + 4, 10 + 4), otherArrow));
	EXPECT_TRUE(MatchesGolden(area, "scroll-bar-disabled"));
}

}	// namespace
