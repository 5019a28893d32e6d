// YScrollView: which bars show, their frames and ranges for each target size and auto state; the
// target clipped to the valid frame; replacing and removing the target and a bar; the flags the
// border leaves; and a scroll view on the screen, scrolled by its thumb and its arrow.

#include <gtest/gtest.h>

#include <atomic>

#include <yolxx/app/Message.h>
#include <yolxx/controls/ScrollBar.h>
#include <yolxx/controls/ScrollView.h>
#include <yolxx/interface/InterfaceDefs.h>

#include "controls/ControlTestUtil.h"
#include "controls/QueuedInput.h"
#include "interface/DrawTestUtil.h"

using namespace control_test;

namespace {

// Tells when it is deleted and which scroll view targets it.
class TargetView : public YView {
public:
	TargetView(YRect frame, std::atomic<int> *deleted = nullptr)
		: YView(frame, "target", Y_FOLLOW_NONE, Y_WILL_DRAW), fDeleted(deleted) {}
	~TargetView() override
	{
		if (fDeleted != nullptr)
			fDeleted->fetch_add(1);
	}
	void TargetedByScrollView(YScrollView *scrollView) override
	{
		fTargetedBy = scrollView;
		fTargetings++;
	}

	YScrollView *fTargetedBy = nullptr;
	int fTargetings = 0;

private:
	std::atomic<int> *fDeleted;
};

struct BarState {
	bool shown;
	YRect frame;
	float min, max;
};

std::string
Describe(const YScrollBar *bar)
{
	if (bar == nullptr)
		return "none";
	float min, max;
	bar->GetRange(&min, &max);
	return std::string(bar->IsHidden() ? "hidden " : "shown ") + draw_test::RectText(bar->Frame())
		+ " range " + std::to_string((int)min) + ".." + std::to_string((int)max);
}

std::string
Describe(const BarState &state)
{
	return std::string(state.shown ? "shown " : "hidden ") + draw_test::RectText(state.frame)
		+ " range " + std::to_string((int)state.min) + ".." + std::to_string((int)state.max);
}

class ScrollViewLayout : public RecordingControls {};

TEST_F(ScrollViewLayout, EachTargetSizeAndAutoStateGivesItsBarsFramesAndRanges)
{
	struct Row {
		const char *name;
		YRect target;
		bool hAuto, vAuto;
		BarState horizontal, vertical;
		YRect valid;
		bool cornerShowsTarget;
	};
	// The scroll view is (0, 0, 99, 99); bars are 16 thick and take 17 off the valid frame.
	const Row rows[] = {
		{"as large as the scroll view: no bar", YRect(0, 0, 99, 99), false, false,
			{false, YRect(0, 83, 83, 99), 0, 0}, {false, YRect(83, 0, 99, 83), 0, 0},
			YRect(0, 0, 99, 99), true},
		{"one unit wider: the horizontal bar alone, across the bottom", YRect(0, 0, 100, 99),
			false, false, {true, YRect(0, 83, 99, 99), 0, 1},
			{false, YRect(83, 0, 99, 83), 0, 17}, YRect(0, 0, 99, 82), false},
		{"one unit higher: the vertical bar alone, down the right", YRect(0, 0, 99, 100), false,
			false, {false, YRect(0, 83, 83, 99), 0, 0}, {true, YRect(83, 0, 99, 99), 0, 1},
			YRect(0, 0, 82, 99), false},
		{"larger both ways: both, the corner free; the horizontal range 17 short",
			YRect(0, 0, 299, 299), false, false, {true, YRect(0, 83, 83, 99), 0, 200},
			{true, YRect(83, 0, 99, 83), 0, 217}, YRect(0, 0, 82, 82), false},
		{"smaller with both auto states: both shown, no range", YRect(0, 0, 49, 49), true, true,
			{true, YRect(0, 83, 83, 99), 0, 0}, {true, YRect(83, 0, 99, 83), 0, 0},
			YRect(0, 0, 82, 82), false},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.name);
		TargetView *target = new TargetView(row.target);
		YScrollView *scroll = new YScrollView(YRect(0, 0, 99, 99), "scroll", nullptr,
			Y_FOLLOW_NONE, 0, row.hAuto, row.vAuto, Y_NO_BORDER);
		Add(scroll);
		Locked([&] {
			ASSERT_EQ(Y_OK, scroll->SetTarget(target));
			EXPECT_EQ(scroll, target->fTargetedBy);
			EXPECT_EQ(Describe(row.horizontal), Describe(scroll->ScrollBar(Y_HORIZONTAL)));
			EXPECT_EQ(Describe(row.vertical), Describe(scroll->ScrollBar(Y_VERTICAL)));
			EXPECT_EQ(draw_test::RectText(row.valid),
				draw_test::RectText(scroll->TargetValidFrame(false)));
			EXPECT_EQ(draw_test::RectText(YRect(0, 0, 99, 99)),
				draw_test::RectText(scroll->TargetValidFrame(true)));
			// The view tree clips the target to the valid frame: with both bars shown the
			// corner between them, covered by neither, stays free.
			EXPECT_TRUE(row.valid.Contains(target->VisibleBounds()))
				<< draw_test::RectText(target->VisibleBounds());
			EXPECT_EQ(row.cornerShowsTarget,
				target->VisibleBoundsRegion().Contains(YPoint(90, 90)));
			EXPECT_EQ(scroll->ScrollBar(Y_VERTICAL), scroll->ScrollBar((y_orientation)5));
		});
		Locked([&] {
			scroll->RemoveSelf();
			delete scroll;
		});
	}
}

TEST_F(ScrollViewLayout, TheNextLayoutUsesTheVerticalBarsNewStateForTheHorizontalRange)
{
	YScrollView *scroll = new YScrollView(YRect(0, 0, 99, 99), "scroll", nullptr);
	Add(scroll);
	Locked([&] {
		ASSERT_EQ(Y_OK, scroll->SetTarget(new TargetView(YRect(0, 0, 299, 299))));
		float max = 0;
		scroll->ScrollBar(Y_HORIZONTAL)->GetRange(nullptr, &max);
		EXPECT_EQ(200, max);
		scroll->FrameResized(99, 99);
		scroll->ScrollBar(Y_HORIZONTAL)->GetRange(nullptr, &max);
		EXPECT_EQ(217, max);
	});
	// A real resize arrives as a frame event: the bars follow the new size.
	Locked([&] { scroll->ResizeTo(149, 119); });
	EXPECT_TRUE(WaitIdle());
	Locked([&] {
		EXPECT_EQ("shown (0,103,133,119) range 0..167",
			Describe(scroll->ScrollBar(Y_HORIZONTAL)));
		EXPECT_EQ("shown (133,0,149,103) range 0..197",
			Describe(scroll->ScrollBar(Y_VERTICAL)));
	});
}

TEST_F(ScrollViewLayout, AutoStatesTargetReplacementAndRemovedBars)
{
	std::atomic<int> deleted{0};
	YScrollView *scroll = new YScrollView(YRect(0, 0, 99, 99), "scroll",
		new TargetView(YRect(0, 0, 99, 99), &deleted));
	Add(scroll);
	Locked([&] {
		bool h = true, v = true;
		scroll->GetScrollBarAutoState(&h, &v);
		EXPECT_FALSE(h);
		EXPECT_FALSE(v);
		scroll->SetScrollBarAutoState(true, false);
		scroll->GetScrollBarAutoState(&h, nullptr);
		EXPECT_TRUE(h);
		EXPECT_EQ("shown (0,83,99,99) range 0..0", Describe(scroll->ScrollBar(Y_HORIZONTAL)));
		EXPECT_TRUE(scroll->ScrollBar(Y_VERTICAL)->IsHidden());

		// Refused: the current target, the scroll view itself, a view with a parent.
		YView *current = scroll->Target();
		EXPECT_EQ(Y_ERROR, scroll->SetTarget(current));
		EXPECT_EQ(Y_ERROR, scroll->SetTarget(scroll));
		EXPECT_EQ(Y_ERROR, scroll->SetTarget(scroll->ScrollBar(Y_VERTICAL)));
		EXPECT_EQ(current, scroll->Target());

		// NULL deletes the target; bars without auto state hide, ranges go to (0, 0).
		scroll->SetTarget(new TargetView(YRect(0, 0, 299, 299), &deleted));
		EXPECT_EQ(1, deleted.load());
		EXPECT_EQ(Y_OK, scroll->SetTarget(nullptr));
		EXPECT_EQ(2, deleted.load());
		EXPECT_EQ(nullptr, scroll->Target());
		EXPECT_EQ("shown (0,83,83,99) range 0..0", Describe(scroll->ScrollBar(Y_HORIZONTAL)));
		EXPECT_EQ("hidden (83,0,99,83) range 0..0", Describe(scroll->ScrollBar(Y_VERTICAL)));
		EXPECT_EQ(Y_ERROR, scroll->SetTarget(nullptr));
		EXPECT_EQ(draw_test::RectText(YRect()), draw_test::RectText(scroll->TargetValidFrame()));

		// Removing the horizontal bar lets the next layout place the vertical bar alone.
		TargetView *target = new TargetView(YRect(0, 0, 299, 299), &deleted);
		ASSERT_EQ(Y_OK, scroll->SetTarget(target));
		YScrollBar *horizontal = scroll->ScrollBar(Y_HORIZONTAL);
		ASSERT_TRUE(scroll->RemoveChild(horizontal));
		EXPECT_EQ(nullptr, scroll->ScrollBar(Y_HORIZONTAL));
		EXPECT_EQ(nullptr, horizontal->Target());
		delete horizontal;
		// The target reaches down into the strip that bar left and stops short of the other.
		EXPECT_TRUE(target->VisibleBoundsRegion().Contains(YPoint(50, 95)));
		EXPECT_FALSE(target->VisibleBoundsRegion().Contains(YPoint(90, 50)));
		EXPECT_FALSE(target->VisibleBoundsRegion().Contains(YPoint(90, 95)));
		scroll->SetScrollBarAutoState(false, false);
		EXPECT_EQ("shown (83,0,99,99) range 0..200", Describe(scroll->ScrollBar(Y_VERTICAL)));

		// A target removed by the program belongs to it from then on.
		ASSERT_TRUE(target->RemoveSelf());
		EXPECT_EQ(nullptr, scroll->Target());
		EXPECT_EQ(nullptr, target->fTargetedBy);
		EXPECT_EQ(nullptr, scroll->ScrollBar(Y_VERTICAL)->Target());
		delete target;
		EXPECT_EQ(3, deleted.load());
	});
}

TEST_F(ScrollViewLayout, TheBorderOnlyDecidesWillDrawAndFrameEventsStay)
{
	YScrollView scroll(YRect(0, 0, 99, 99), "scroll", nullptr, Y_FOLLOW_ALL, Y_NAVIGABLE, false,
		false, Y_PLAIN_BORDER);
	EXPECT_EQ(Y_NAVIGABLE | Y_FRAME_EVENTS | Y_WILL_DRAW, scroll.Flags());
	EXPECT_EQ(Y_FOLLOW_ALL, scroll.ResizingMode());
	scroll.SetBorder(Y_NO_BORDER);
	EXPECT_EQ(Y_NO_BORDER, scroll.Border());
	EXPECT_EQ(Y_NAVIGABLE | Y_FRAME_EVENTS, scroll.Flags());
	scroll.SetFlags(Y_WILL_DRAW);
	EXPECT_EQ(Y_FRAME_EVENTS, scroll.Flags());
	scroll.SetBorder(Y_FANCY_BORDER);
	EXPECT_EQ(Y_FRAME_EVENTS | Y_WILL_DRAW, scroll.Flags());
	// Outside a window both bars count as hidden.
	TargetView *target = new TargetView(YRect(0, 0, 299, 299));
	ASSERT_EQ(Y_OK, scroll.SetTarget(target));
	EXPECT_EQ(draw_test::RectText(YRect(0, 0, 99, 99)),
		draw_test::RectText(scroll.TargetValidFrame(false)));
	EXPECT_EQ(2, scroll.CountChildren() - 1);

	YMessage archive;
	ASSERT_EQ(Y_OK, scroll.Archive(&archive));
	EXPECT_EQ("YScrollView", LastClass(archive));
	YArchivable *object = YScrollView::Instantiate(&archive);
	YScrollView *copy = dynamic_cast<YScrollView *>(object);
	ASSERT_NE(nullptr, copy);
	EXPECT_EQ(Y_NO_BORDER, copy->Border());
	EXPECT_EQ(nullptr, copy->Target());
	EXPECT_NE(nullptr, copy->ScrollBar(Y_HORIZONTAL));
	EXPECT_NE(nullptr, copy->ScrollBar(Y_VERTICAL));
	EXPECT_NE(0u, copy->Flags() & Y_FRAME_EVENTS);
	delete object;
}

// A scroll view filling (0,0,199,199) of the window on the screen; its target (0,0,199,249) is
// painted in stripes 10 pixels high.
class ScrollViewOnScreen : public ScreenControls {};

const y_rgb_color kStripeA = {200, 40, 40, 255};
const y_rgb_color kStripeB = {40, 40, 200, 255};

// Counts the scrolls its bar makes (one per value change).
class StripedView : public YView {
public:
	explicit StripedView(YRect frame) : YView(frame, "striped", Y_FOLLOW_NONE, Y_WILL_DRAW) {}
	void ScrollTo(YPoint where) override
	{
		fScrolls++;
		YView::ScrollTo(where);
	}
	void Draw(YRect) override
	{
		YRect bounds = Bounds();
		for (float y = 0; y <= bounds.bottom; y += 10) {
			SetHighColor(((int)y / 10) % 2 == 0 ? kStripeA : kStripeB);
			FillRect(YRect(0, y, bounds.right, y + 9));
		}
	}

	std::atomic<int> fScrolls{0};
};

TEST_F(ScrollViewOnScreen, TheThumbAndTheArrowScrollTheTargetOnTheScreen)
{
	// The target is set in the window: outside one both bars count as hidden for the layout.
	StripedView *target = new StripedView(YRect(0, 0, 199, 249));
	YScrollView *scroll = new YScrollView(YRect(0, 0, 199, 199), "scroll", nullptr);
	Add(scroll);
	YScrollBar *bar = nullptr;
	Locked([&] {
		ASSERT_EQ(Y_OK, scroll->SetTarget(target));
		bar = scroll->ScrollBar(Y_VERTICAL);
		EXPECT_EQ("shown (183,0,199,199) range 0..50", Describe(bar));
		EXPECT_TRUE(scroll->ScrollBar(Y_HORIZONTAL)->IsHidden());
	});
	EXPECT_TRUE(SameColor(kStripeA, Pixel(50, 5)));
	EXPECT_TRUE(SameColor(kStripeB, Pixel(50, 15)));

	// The thumb moves one pixel per unit here: 10 pixels down give 10.
	Move(YPoint(191, 50));
	Press(YPoint(191, 50));
	Move(YPoint(191, 60));
	Release(YPoint(191, 60));
	Locked([&] { EXPECT_EQ(10, bar->Value()); });
	// Stripes 10 pixels higher: what was at 15 is now at 5.
	EXPECT_TRUE(SameColor(kStripeB, Pixel(50, 5))) << ColorText(Pixel(50, 5));
	EXPECT_TRUE(SameColor(kStripeA, Pixel(50, 15))) << ColorText(Pixel(50, 15));
	// The target stops short of the bar.
	EXPECT_FALSE(SameColor(kStripeA, Pixel(183, 5)));
	EXPECT_FALSE(SameColor(kStripeB, Pixel(183, 5)));
	EXPECT_TRUE(MatchesGolden(YRect(0, 0, 199, 199), "scroll-view-dragged"));

	// One click on the down arrow: one more unit, one value change.
	const int scrolls = target->fScrolls.load();
	Click(YPoint(191, 190));
	EXPECT_EQ(scrolls + 1, target->fScrolls.load());
	Locked([&] { EXPECT_EQ(11, bar->Value()); });
	EXPECT_TRUE(SameColor(kStripeB, Pixel(50, 0)));
	EXPECT_TRUE(SameColor(kStripeA, Pixel(50, 9)));
}

}	// namespace
