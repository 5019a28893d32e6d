// YTabView and YTab: the tab frames of the three width modes, selection by Select and by press,
// adding and removing tabs, the strip and the box as drawn (the box's clipping from the call log,
// goldens with probes), the two faults of the container and of a tab's previous view, and a tab
// view on the virtual screen.

#include <stdio.h>

#include <atomic>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <yolxx/controls/Tab.h>
#include <yolxx/controls/TabView.h>
#include <yolxx/interface/InterfaceDefs.h>

#include "controls/ControlTestUtil.h"
#include "controls/ListTestUtil.h"
#include "controls/QueuedInput.h"
#include "support/Alloc.h"

namespace tab_test {
namespace {

using control_test::QueuedControls;
using control_test::SameColor;
using control_test::ScreenControls;

// A view that counts its deletion.
class CountedView : public YView {
public:
	CountedView(const char *name, std::atomic<int> *deleted)
		: YView(YRect(0, 0, 19, 19), name, Y_FOLLOW_NONE, Y_WILL_DRAW), fDeleted(deleted) {}
	~CountedView() override { fDeleted->fetch_add(1); }

private:
	std::atomic<int> *fDeleted;
};

// The recording engine's characters advance size / 2: at size 6 a label of ten characters is 30
// wide and one of one character 3.
const char *const kWide = "aaaaaaaaaa";
const char *const kNarrow = "b";

class Tabs : public QueuedControls {
protected:
	YTabView *MakeTabs(y_button_width mode, std::atomic<int> *deleted = nullptr)
	{
		YTabView *tabs = new YTabView(YRect(10, 10, 209, 109), "tabs", mode);
		tabs->SetFontSize(6);
		const char *labels[] = {kWide, kNarrow, "cc"};
		for (const char *label : labels) {
			YView *view = deleted != nullptr ? new CountedView(label, deleted)
											 : new YView(YRect(0, 0, 19, 19), label, 0, 0);
			EXPECT_TRUE(tabs->AddTab(view));
		}
		return tabs;
	}
};

TEST_F(Tabs, TabFramesFollowTheWidthMode)
{
	const struct {
		y_button_width mode;
		YRect first, second;
	} rows[] = {
		{Y_WIDTH_FROM_LABEL, YRect(0, 0, 32, 14), YRect(37, 0, 47, 14)},
		{Y_WIDTH_AS_USUAL, YRect(0, 0, 32, 14), YRect(37, 0, 69, 14)},
		{Y_WIDTH_FROM_WIDEST, YRect(0, 0, 32, 14), YRect(0, 0, 32, 14)},
	};
	for (const auto &row : rows) {
		SCOPED_TRACE(row.mode);
		YTabView *tabs = MakeTabs(row.mode);
		EXPECT_EQ(14, tabs->TabHeight()) << "ascent 9 + descent 3 + 2 at the plain size 12";
		EXPECT_EQ(row.first, tabs->TabFrame(0));
		EXPECT_EQ(row.second, tabs->TabFrame(1));
		EXPECT_FALSE(tabs->TabFrame(3).IsValid());
		EXPECT_FALSE(tabs->TabFrame(-1).IsValid());
		delete tabs;
	}
}

TEST_F(Tabs, TheFirstTabAddedIsSelectedAndLaterViewsAreAddedHidden)
{
	YTabView *tabs = MakeTabs(Y_WIDTH_FROM_LABEL);
	EXPECT_EQ(0, tabs->Selection());
	EXPECT_EQ(YRect(2, 16, 197, 97), tabs->ContainerView()->Frame());
	Add(tabs);
	Locked([&] {
		EXPECT_FALSE(tabs->ViewForTab(0)->IsHidden());
		EXPECT_TRUE(tabs->ViewForTab(1)->IsHidden());
		EXPECT_TRUE(tabs->ViewForTab(2)->IsHidden());
		EXPECT_EQ(tabs->ContainerView(), tabs->ViewForTab(2)->Parent());
		EXPECT_STREQ(kNarrow, tabs->TabAt(1)->Label()) << "a new tab is labelled with the view's name";
		EXPECT_TRUE(tabs->TabAt(0)->IsSelected());
		EXPECT_EQ(tabs, tabs->TabAt(0)->TabView());

		// Refused: a view in a tree, a tab of a tab view, neither given.
		EXPECT_FALSE(tabs->AddTab(tabs->ViewForTab(1)));
		EXPECT_FALSE(tabs->AddTab(nullptr, tabs->TabAt(0)));
		EXPECT_FALSE(tabs->AddTab(nullptr, nullptr));
		EXPECT_EQ(3, tabs->CountTabs());
		EXPECT_EQ(-1, tabs->TabIndexOf(nullptr));
		YTab loose;
		EXPECT_EQ(-1, tabs->TabIndexOf(&loose));

		tabs->Select(2);
		EXPECT_TRUE(tabs->ViewForTab(0)->IsHidden());
		EXPECT_FALSE(tabs->ViewForTab(2)->IsHidden());
		tabs->Select(-1);
		EXPECT_EQ(-1, tabs->Selection());
		EXPECT_TRUE(tabs->ViewForTab(2)->IsHidden());
		tabs->Select(-1);
		tabs->Select(7);
		EXPECT_EQ(-1, tabs->Selection());
		tabs->TabAt(1)->Select();
		EXPECT_EQ(1, tabs->Selection());
		tabs->TabAt(0)->Deselect();
		EXPECT_EQ(1, tabs->Selection()) << "only the selected tab deselects";
	});
}

TEST_F(Tabs, APressSelectsTheTabUnderItAndNothingElseDoes)
{
	YTabView *tabs = MakeTabs(Y_WIDTH_AS_USUAL);
	Add(tabs);
	const size_t mark = recording::TheLog().Mark();
	QClick(YPoint(10 + 50, 10 + 5));	// inside TabFrame(1) = 37 .. 69
	Locked([&] {
		EXPECT_EQ(1, tabs->Selection());
		EXPECT_TRUE(tabs->ViewForTab(0)->IsHidden());
		EXPECT_FALSE(tabs->ViewForTab(1)->IsHidden());
	});
	EXPECT_TRUE(fWindow->Messages().empty()) << "no message is sent";
	bool redrawn = false;
	for (const std::string &text : recording::TheLog().Texts(mark))
		redrawn = redrawn || text.find("FillRect") != std::string::npos;
	EXPECT_TRUE(redrawn);
	// On the selected tab, below the strip, another button, two clicks: nothing.
	QClick(YPoint(10 + 50, 10 + 5));
	QClick(YPoint(10 + 5, 10 + 30));
	QPress(YPoint(10 + 5, 10 + 5), Y_SECONDARY_MOUSE_BUTTON);
	QRelease(YPoint(10 + 5, 10 + 5));
	YMessage twice = event_test::Mouse(Y_MOUSE_DOWN, YPoint(10 + 5, 10 + 5), control_test::kWindowLeftTop);
	twice.ReplaceInt32(Y_GUI_FIELD_CLICKS, 2);
	Post(twice);
	Locked([&] { EXPECT_EQ(1, tabs->Selection()); });
	// A disabled tab is still selected by a click; a disabled tab view takes none.
	Locked([&] { tabs->TabAt(0)->SetEnabled(false); });
	QClick(YPoint(10 + 5, 10 + 5));
	Locked([&] {
		EXPECT_EQ(0, tabs->Selection());
		tabs->SetEnabled(false);
	});
	QClick(YPoint(10 + 80, 10 + 5));
	Locked([&] { EXPECT_EQ(0, tabs->Selection()); });
}

TEST_F(Tabs, WithTheWidestModeEveryPressHitsTheLastTab)
{
	YTabView *tabs = MakeTabs(Y_WIDTH_FROM_WIDEST);
	Add(tabs);
	QClick(YPoint(10 + 5, 10 + 5));
	Locked([&] { EXPECT_EQ(2, tabs->Selection()); });
}

TEST_F(Tabs, RemovingBeforeTheSelectionKeepsItsTabAndRemovingItLeavesNone)
{
	YTabView *tabs = MakeTabs(Y_WIDTH_FROM_LABEL);
	Add(tabs);
	Locked([&] {
		tabs->Select(2);
		YTab *selected = tabs->TabAt(2);
		YTab *first = tabs->RemoveTab(0);
		ASSERT_NE(nullptr, first);
		EXPECT_EQ(1, tabs->Selection());
		EXPECT_EQ(selected, tabs->TabAt(1));
		EXPECT_EQ(nullptr, first->TabView());
		EXPECT_EQ(nullptr, first->View()->Parent()) << "the tab keeps its view, out of the tree";
		delete first;
		YView *hiddenOther = tabs->ViewForTab(0);
		YTab *removed = tabs->RemoveTab(1);
		EXPECT_EQ(selected, removed);
		EXPECT_EQ(-1, tabs->Selection());
		EXPECT_TRUE(hiddenOther->IsHidden()) << "nothing else changes";
		delete removed;
		EXPECT_EQ(nullptr, tabs->RemoveTab(5));
		// Deleting a held tab takes it out first.
		delete tabs->TabAt(0);
		EXPECT_EQ(0, tabs->CountTabs());
	});
}

TEST_F(Tabs, SetTabHeightMovesTheContainerAndZeroChangesNothing)
{
	YTabView *tabs = MakeTabs(Y_WIDTH_FROM_LABEL);
	tabs->SetTabHeight(0);
	tabs->SetTabHeight(-3);
	EXPECT_EQ(14, tabs->TabHeight());
	EXPECT_EQ(YRect(2, 16, 197, 97), tabs->ContainerView()->Frame());
	tabs->SetTabHeight(20);
	EXPECT_EQ(20, tabs->TabHeight());
	EXPECT_EQ(YRect(2, 22, 197, 97), tabs->ContainerView()->Frame());
	EXPECT_EQ(YRect(0, 0, 32, 20), tabs->TabFrame(0));
	delete tabs;
}

// The rectangles of a clipping as the recording log writes it: "[(l,t,r,b) (l,t,r,b)]".
std::vector<YRect>
ClipOf(const std::string &state)
{
	std::vector<YRect> rects;
	size_t at = state.find("clip [");
	if (at == std::string::npos)
		return rects;
	at += 6;
	float l, t, r, b;
	int used = 0;
	while (sscanf(state.c_str() + at, " (%f,%f,%f,%f)%n", &l, &t, &r, &b, &used) == 4) {
		rects.push_back(YRect(l, t, r, b));
		at += (size_t)used;
	}
	return rects;
}

bool
ClipHolds(const std::vector<YRect> &clip, float x, float y)
{
	for (const YRect &r : clip) {
		if (r.Contains(YPoint(x, y)))
			return true;
	}
	return false;
}

TEST_F(Tabs, TheBoxIsClippedOpenUnderTheSelectedTab)
{
	YTabView *tabs = MakeTabs(Y_WIDTH_AS_USUAL);
	Add(tabs);
	Locked([&] { tabs->Select(1); });
	const size_t mark = recording::TheLog().Mark();
	Locked([&] { tabs->Invalidate(); });
	ASSERT_TRUE(WaitIdle());
	// The box's light frame is the last StrokeRect: its top edge at window y 10 + 14.
	std::vector<YRect> clip;
	const std::vector<recording::Call> calls = recording::TheLog().Calls();
	for (size_t i = mark; i < calls.size(); i++) {
		if (calls[i].method == "StrokeRect" && calls[i].args.find(", 10, 24, ") != std::string::npos)
			clip = ClipOf(calls[i].state);
	}
	ASSERT_FALSE(clip.empty());
	// Tab 1 spans 37 .. 69: window x 47 .. 79. Region pieces share their edge lines, so the cut
	// keeps the tab's two edge columns and opens everything between them.
	EXPECT_FALSE(ClipHolds(clip, 48, 24));
	EXPECT_FALSE(ClipHolds(clip, 60, 24));
	EXPECT_FALSE(ClipHolds(clip, 78, 24));
	EXPECT_FALSE(ClipHolds(clip, 60, 23)) << "grown by 1 at the top";
	EXPECT_TRUE(ClipHolds(clip, 46, 24));
	EXPECT_TRUE(ClipHolds(clip, 80, 24));
	EXPECT_TRUE(ClipHolds(clip, 60, 109)) << "the bottom edge is drawn under it";
	// On the screen: the selected tab's yellow runs into the box, the others' edges do not.
	const y_rgb_color yellow = {235, 220, 30, 255};
	EXPECT_TRUE(SameColor(yellow, Pixel(60, 24)));
	EXPECT_TRUE(SameColor(y_ui_color(Y_SHINE_COLOR), Pixel(20, 24)));
	EXPECT_TRUE(SameColor(y_ui_color(Y_SHINE_COLOR), Pixel(47, 12)));
	EXPECT_TRUE(SameColor(y_ui_color(Y_SHADOW_COLOR), Pixel(79, 12)));
	EXPECT_TRUE(SameColor(y_ui_color(Y_SHADOW_COLOR), Pixel(209, 60)));
}

TEST_F(Tabs, EachModeWithTheSelectedTabInFrontAndADisabledTabView)
{
	const struct {
		y_button_width mode;
		const char *golden;
	} rows[] = {
		{Y_WIDTH_FROM_LABEL, "tab-from-label"},
		{Y_WIDTH_AS_USUAL, "tab-as-usual"},
		{Y_WIDTH_FROM_WIDEST, "tab-from-widest"},
	};
	const y_rgb_color yellow = {235, 220, 30, 255};
	for (const auto &row : rows) {
		SCOPED_TRACE(row.golden);
		YTabView *tabs = MakeTabs(row.mode);
		Add(tabs);
		Locked([&] {
			tabs->Select(1);
			tabs->TabAt(2)->SetEnabled(false);
			tabs->Invalidate();
		});
		ASSERT_TRUE(WaitIdle());
		// The front tab's corners: light at its left-top, dark at its right-top, yellow inside.
		YRect front;
		Locked([&] { front = tabs->TabFrame(1).OffsetByCopy(10, 10); });
		EXPECT_TRUE(SameColor(y_ui_color(Y_SHINE_COLOR), Pixel((int32)front.left, (int32)front.top)));
		EXPECT_TRUE(SameColor(y_ui_color(Y_SHADOW_COLOR),
			Pixel((int32)front.right, (int32)front.top + 1)));
		EXPECT_TRUE(SameColor(yellow, Pixel((int32)front.left + 1, (int32)front.bottom - 1)));
		EXPECT_TRUE(MatchesGolden(YRect(5, 5, 214, 114), row.golden));
		Locked([&] {
			tabs->RemoveSelf();
			delete tabs;
		});
	}
	YTabView *tabs = MakeTabs(Y_WIDTH_FROM_LABEL);
	Add(tabs);
	Locked([&] {
		tabs->SetEnabled(false);
		tabs->Invalidate();
	});
	ASSERT_TRUE(WaitIdle());
	const y_rgb_color view = tabs->ViewColor();
	EXPECT_TRUE(SameColor(y_ui_color(Y_SHINE_COLOR).disable_copy(view), Pixel(100, 24)));
	EXPECT_TRUE(SameColor(y_ui_color(Y_SHADOW_COLOR).disable_copy(view), Pixel(100, 109)));
	EXPECT_TRUE(MatchesGolden(YRect(5, 5, 214, 114), "tab-disabled"));
}

// ---- the faults

// Removing the container takes every tab's view out of it, not only the selected one's: the
// container deleted then deletes none of them, and the tab view deletes each exactly once.
TEST_F(Tabs, RemovingTheContainerLeavesEveryTabsViewToItsTab)
{
	std::atomic<int> deleted{0};
	YTabView *tabs = MakeTabs(Y_WIDTH_FROM_LABEL, &deleted);
	Add(tabs);
	Locked([&] {
		YView *container = tabs->ContainerView();
		ASSERT_TRUE(tabs->RemoveChild(container));
		EXPECT_EQ(nullptr, tabs->ContainerView());
		EXPECT_EQ(-1, tabs->Selection());
		EXPECT_EQ(0, container->CountChildren());
		for (int32 i = 0; i < tabs->CountTabs(); i++)
			EXPECT_EQ(nullptr, tabs->ViewForTab(i)->Parent());
		delete container;
		EXPECT_EQ(0, deleted.load());
		tabs->RemoveSelf();
		delete tabs;
	});
	EXPECT_EQ(3, deleted.load());
}

// AddTab with a tab that has a view already: the tab's previous view is deleted, as SetView with
// no place to hand it back would.
TEST_F(Tabs, AddTabReleasesTheTabsPreviousView)
{
	std::atomic<int> deleted{0};
	YTabView *tabs = new YTabView(YRect(0, 0, 99, 99), "tabs");
	YTab *tab = new YTab(new CountedView("previous", &deleted));
	CountedView *view = new CountedView("new", &deleted);
	ASSERT_TRUE(tabs->AddTab(view, tab));
	EXPECT_EQ(1, deleted.load());
	EXPECT_EQ(view, tab->View());
	EXPECT_EQ(tabs->ContainerView(), view->Parent());
	// SetView hands the old view back when asked, or deletes it.
	CountedView *third = new CountedView("third", &deleted);
	YView *previous = nullptr;
	ASSERT_TRUE(tab->SetView(third, &previous));
	EXPECT_EQ(view, previous);
	EXPECT_EQ(nullptr, view->Parent());
	EXPECT_FALSE(YViewInspector::HiddenFlag(third)) << "shown: its tab is the selected one";
	delete previous;
	EXPECT_FALSE(tab->SetView(tabs->ContainerView(), nullptr)) << "a view in a tree";
	EXPECT_TRUE(tab->SetView(third, nullptr)) << "its own view stays";
	EXPECT_EQ(third, tab->View());
	EXPECT_EQ(2, deleted.load());
	delete tabs;
	EXPECT_EQ(3, deleted.load());
}

// A refused append loses nothing: a new tab goes and the view stays the caller's; a given tab
// gets its previous view back and the new one is handed back untouched.
TEST_F(Tabs, ARefusedAppendKeepsEveryViewWithItsOwner)
{
	std::atomic<int> deleted{0};
	YTabView *tabs = new YTabView(YRect(0, 0, 99, 99), "tabs");
	CountedView *view = new CountedView("view", &deleted);
	CountedView *previous = new CountedView("previous", &deleted);
	YTab *tab = new YTab(previous);
	{
		YolAllocFailure failing(1, 8);
		EXPECT_FALSE(tabs->AddTab(view));
		EXPECT_FALSE(tabs->AddTab(view, tab));
	}
	EXPECT_EQ(0, deleted.load());
	EXPECT_EQ(0, tabs->CountTabs());
	EXPECT_EQ(previous, tab->View());
	EXPECT_EQ(nullptr, view->Parent());
	EXPECT_EQ(nullptr, tab->TabView());
	ASSERT_TRUE(tabs->AddTab(nullptr, tab));
	EXPECT_EQ(tabs->ContainerView(), previous->Parent());
	EXPECT_EQ(0, tabs->Selection());
	delete view;
	delete tabs;
	EXPECT_EQ(2, deleted.load());
}

// ---- end to end

class TabsOnScreen : public ScreenControls {};

TEST_F(TabsOnScreen, APressOnASecondTabSwitchesTheViewsAndRedrawsTheStrip)
{
	YTabView *tabs = new YTabView(YRect(10, 10, 209, 109), "tabs", Y_WIDTH_FROM_LABEL);
	YView *views[3];
	const char *labels[] = {"One", "Two", "Three"};
	const y_rgb_color colors[] = {{200, 40, 40, 255}, {40, 160, 40, 255}, {40, 40, 200, 255}};
	for (int i = 0; i < 3; i++) {
		views[i] = new YView(YRect(0, 0, 59, 39), labels[i], Y_FOLLOW_NONE, Y_WILL_DRAW);
		views[i]->SetViewColor(colors[i]);
		ASSERT_TRUE(tabs->AddTab(views[i]));
	}
	Add(tabs);
	YRect second;
	YPoint inside;
	Locked([&] {
		second = tabs->TabFrame(1);
		inside = tabs->ContainerView()->Frame().LeftTop() + YPoint(10 + 5, 10 + 5);
	});
	EXPECT_TRUE(SameColor(colors[0], Pixel((int32)inside.x, (int32)inside.y)));
	const size_t before = fWindow->Messages().size();
	Click(YPoint(10 + (second.left + second.right) / 2, 10 + second.top + 4));
	ASSERT_TRUE(list_test::Eventually(fWindow, [&] { return tabs->Selection() == 1; }));
	ASSERT_TRUE(WaitIdle());
	Locked([&] {
		EXPECT_TRUE(views[0]->IsHidden());
		EXPECT_FALSE(views[1]->IsHidden());
	});
	EXPECT_TRUE(SameColor(colors[1], Pixel((int32)inside.x, (int32)inside.y)));
	const y_rgb_color yellow = {235, 220, 30, 255};
	EXPECT_TRUE(SameColor(yellow, Pixel((int32)(10 + second.left + 1), (int32)(10 + second.bottom - 1))));
	EXPECT_TRUE(MatchesGolden(YRect(5, 5, 214, 114), "tab-second-selected"));
	EXPECT_EQ(before, fWindow->Messages().size()) << "no message is sent";
	// Below the strip, or on the selected tab: nothing.
	Click(YPoint(10 + 5, 10 + 60));
	Click(YPoint(10 + (second.left + second.right) / 2, 10 + second.top + 4));
	Locked([&] { EXPECT_EQ(1, tabs->Selection()); });
}

}	// namespace
}	// namespace tab_test
