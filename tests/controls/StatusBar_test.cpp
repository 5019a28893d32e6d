// YStatusBar: the value kept within its range with the texts that come with it, setters that
// never redraw, the two messages that do (from any thread, ignored while disabled), the
// preferred size, and the bar and its texts drawn at their states on both engines.

#include <math.h>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include <yolxx/app/Message.h>
#include <yolxx/controls/StatusBar.h>
#include <yolxx/interface/InterfaceDefs.h>

#include "controls/ControlTestUtil.h"
#include "controls/StaticTestUtil.h"

using namespace control_test;
using namespace static_test;

namespace {

// Counts its Draw calls.
class CountingBar : public YStatusBar {
public:
	CountingBar(YRect frame, const char *label = nullptr, const char *trailing = nullptr)
		: YStatusBar(frame, "bar", label, trailing) {}
	void Draw(YRect rect) override
	{
		// Atomic because the tests read the count without holding the window's lock.
		fDraws.fetch_add(1);
		YStatusBar::Draw(rect);
	}
	std::atomic<int> fDraws{0};
};

std::string
Str(const char *s)
{
	// A std::string can't be built from a null pointer, so a missing string is spelled out as a
	// word that the expected states can name.
	return s != nullptr ? s : "NULL";
}

// Value, maximum, text and trailing text in one line.
std::string
State(const YStatusBar &bar)
{
	char value[64];
	// %g drops trailing zeros, so a value of 40 with a maximum of 100 prints as "40/100".
	snprintf(value, sizeof(value), "%g/%g", (double)bar.CurrentValue(), (double)bar.MaxValue());
	return std::string(value) + " " + Str(bar.Text()) + " " + Str(bar.TrailingText());
}

class StatusBarTest : public RecordingControls {};

TEST_F(StatusBarTest, TheValueStaysInItsRangeWithItsTexts)
{
	YStatusBar bar(YRect(0, 0, 199, 39), "bar", "label", "trailing");
	// The two constructor strings are labels, which are kept apart from the texts, so both texts
	// are still NULL here.
	EXPECT_EQ(State(bar), "0/100 NULL NULL");
	EXPECT_EQ(bar.BarHeight(), 16);
	EXPECT_EQ(bar.ResizingMode(), Y_FOLLOW_ALL);
	EXPECT_EQ(bar.Flags(), Y_WILL_DRAW);
	// The steps share one bar and run in order, each starting from the state the step before left:
	// Update(30) gives 80 only because SetTo(50) came before it. Inserting or moving a row changes
	// what the later rows must expect.
	const struct {
		const char *name;
		std::function<void(YStatusBar &)> step;
		const char *state;
	} steps[] = {
		{"SetTo in range", [](YStatusBar &b) { b.SetTo(40, "a", "b"); }, "40/100 a b"},
		{"SetTo above the maximum changes nothing",
			[](YStatusBar &b) { b.SetTo(150, "x", "y"); }, "40/100 a b"},
		{"SetTo below 0 changes nothing", [](YStatusBar &b) { b.SetTo(-1, "x", "y"); },
			"40/100 a b"},
		{"SetTo NaN changes nothing", [](YStatusBar &b) { b.SetTo(nanf(""), "x", "y"); },
			"40/100 a b"},
		{"an empty text clears, NULL keeps", [](YStatusBar &b) { b.SetTo(50, "", nullptr); },
			"50/100 NULL b"},
		{"Update moves", [](YStatusBar &b) { b.Update(30, "c"); }, "80/100 c b"},
		{"Update stops at the maximum", [](YStatusBar &b) { b.Update(80); }, "100/100 c b"},
		{"Update stops at 0", [](YStatusBar &b) { b.Update(-500); }, "0/100 c b"},
		{"Update(80) twice ends at 100", [](YStatusBar &b) { b.Update(80); b.Update(80); },
			"100/100 c b"},
		{"a lower maximum lowers the value", [](YStatusBar &b) { b.SetMaxValue(60); },
			"60/60 c b"},
		{"a negative maximum is refused", [](YStatusBar &b) { b.SetMaxValue(-1); },
			"60/60 c b"},
		{"a maximum of 0 takes the value to 0", [](YStatusBar &b) { b.SetMaxValue(0); },
			"0/0 c b"},
		{"setters copy", [](YStatusBar &b) { b.SetText("t"); b.SetTrailingText(nullptr); },
			"0/0 t NULL"},
		{"Reset", [](YStatusBar &b) { b.SetTo(0, nullptr, "z"); b.Reset("L", nullptr); },
			"0/100 NULL NULL"},
	};
	for (const auto &s : steps) {
		SCOPED_TRACE(s.name);
		s.step(bar);
		EXPECT_EQ(State(bar), s.state);
	}
	// These are the labels left by the last step: Reset replaced "label" by "L", and its NULL
	// cleared "trailing". It also took the maximum from 0 back to 100.
	EXPECT_STREQ(bar.Label(), "L");
	EXPECT_EQ(bar.TrailingLabel(), nullptr);
	// A negative height is refused and leaves the 16 in place, while 0 is accepted.
	bar.SetBarHeight(-2);
	EXPECT_EQ(bar.BarHeight(), 16);
	bar.SetBarHeight(0);
	EXPECT_EQ(bar.BarHeight(), 0);
}

TEST_F(StatusBarTest, NoSetterRedraws)
{
	CountingBar *bar = new CountingBar(YRect(10, 10, 209, 49), "label");
	Add(bar);
	// NeedsUpdate is asked under the same lock as the setters, so an update they requested would
	// still be pending when it is checked.
	Locked([&] {
		bar->SetTo(30, "text", "trailing");
		bar->Update(5);
		bar->SetMaxValue(50);
		bar->SetBarHeight(8);
		bar->SetText("other");
		bar->SetTrailingText("other");
		bar->Reset("new", "labels");
		EXPECT_FALSE(fWindow->NeedsUpdate());
	});
	// The second check: the count must stand still until the window is idle. A redraw that ran
	// before this line would already be in the count, which is why the block above asks for a
	// pending update too.
	const int draws = bar->fDraws.load();
	EXPECT_TRUE(WaitIdle());
	EXPECT_EQ(bar->fDraws.load(), draws);
}

TEST_F(StatusBarTest, UpdatesPostedFromAnotherThreadApplyAndRedrawOnce)
{
	CountingBar *bar = new CountingBar(YRect(10, 10, 209, 49));
	Add(bar);
	// Returns how many draws one message causes. The join guarantees that the message is posted
	// before WaitIdle starts; without it the wait could end before there was anything to handle.
	// It also keeps the captured references valid for the thread.
	auto post = [&](const YMessage &message) {
		const int draws = bar->fDraws.load();
		std::thread poster([&] { EXPECT_EQ(fWindow->PostMessage(&message, bar), Y_OK); });
		poster.join();
		EXPECT_TRUE(WaitIdle());
		return bar->fDraws.load() - draws;
	};
	YMessage update(Y_UPDATE_STATUS_BAR);
	update.AddFloat("delta", 25);
	update.AddString("text", "a");
	EXPECT_EQ(post(update), 1);
	EXPECT_EQ(State(*bar), "25/100 a NULL");

	// Without "delta" nothing changes and nothing is drawn.
	YMessage noDelta(Y_UPDATE_STATUS_BAR);
	noDelta.AddString("text", "b");
	EXPECT_EQ(post(noDelta), 0);
	// The text is still "a": a message without "delta" is dropped whole, its text included.
	EXPECT_EQ(State(*bar), "25/100 a NULL");

	YMessage reset(Y_RESET_STATUS_BAR);
	reset.AddString("label", "L");
	reset.AddString("trailing_label", "T");
	EXPECT_EQ(post(reset), 1);
	EXPECT_EQ(State(*bar), "0/100 NULL NULL");
	Locked([&] {
		EXPECT_STREQ(bar->Label(), "L");
		EXPECT_STREQ(bar->TrailingLabel(), "T");
		bar->SetEnabled(false);
	});
	// Lets any drawing that comes from disabling finish first, so that the next post doesn't count
	// it.
	EXPECT_TRUE(WaitIdle());

	// Disabled: both are ignored.
	EXPECT_EQ(post(update), 0);
	// The state already reads as it would after a reset, so the label "L" is checked below as well
	// as the draw count.
	YMessage again(Y_RESET_STATUS_BAR);
	EXPECT_EQ(post(again), 0);
	EXPECT_EQ(State(*bar), "0/100 NULL NULL");
	Locked([&] { EXPECT_STREQ(bar->Label(), "L"); });
}

TEST_F(StatusBarTest, ThePreferredSizeFitsTheTextsAndTheBar)
{
	// The test font at 12: 6 per character, 12 high.
	const struct {
		const char *label, *trailing, *text;
		// The width is that of all strings plus 20, but at least 50. The height is the bar's 16
		// plus 4, and 17 more as soon as there is a string: 20 + 17 = 37.
		float width, height;
	} cases[] = {
		{nullptr, nullptr, nullptr, 50, 20},
		{"ab", "cd", nullptr, 50, 37},			// 12 + 12 + 20 is below 50
		{"abcdef", nullptr, "ghij", 80, 37},	// 36 + 24 + 20
	};
	for (const auto &c : cases) {
		// The frame is far smaller than every expected size, so a result taken from it would fail.
		YStatusBar bar(YRect(0, 0, 9, 9), "bar", c.label, c.trailing);
		bar.SetFontSize(12);
		bar.SetText(c.text);
		float w = -1, h = -1;
		bar.GetPreferredSize(&w, &h);
		EXPECT_EQ(w, c.width);
		EXPECT_EQ(h, c.height);
	}
	YStatusBar bar(YRect(0, 0, 9, 9), "bar");
	bar.SetBarHeight(10);
	float h = -1;
	// Either pointer may be NULL. The height follows the bar height: 10 + 4 = 14.
	bar.GetPreferredSize(nullptr, &h);
	EXPECT_EQ(h, 14);
}

TEST_F(StatusBarTest, TheClassNamesRunFromTheBaseAndNothingElseIsRead)
{
	YStatusBar bar(YRect(0, 0, 99, 39), "bar", "label");
	bar.SetTo(20, "text");
	EXPECT_EQ(bar.Archive(nullptr, true), Y_ERROR);
	YMessage archive;
	ASSERT_EQ(bar.Archive(&archive, true), Y_OK);
	const Texts names = ClassNames(archive);
	// Must stop the test here: back() on an empty vector is undefined, and size() - 2 would wrap
	// around.
	ASSERT_GE(names.size(), 2u);
	EXPECT_EQ(names.back(), "YStatusBar");
	EXPECT_EQ(names[names.size() - 2], "YView");
	YStatusBar *rebuilt = dynamic_cast<YStatusBar *>(YStatusBar::Instantiate(&archive));
	ASSERT_NE(rebuilt, nullptr);
	// The value 20, the text and the label set above don't come back; the rebuilt bar has the
	// defaults.
	EXPECT_EQ(State(*rebuilt), "0/100 NULL NULL");
	EXPECT_EQ(rebuilt->Label(), nullptr);
	delete rebuilt;
}

// Five bars of 200 by 40, one above the other: empty at 0; at 50 with all four strings; at 100
// with a label; with a maximum of 0 (full); disabled at 50 with all four strings.
YRect
BarFrame(int i)
{
	// Rects include their last pixel, so each frame is 200 by 40 with 5 pixels between frames. The
	// last one spans rows 190 to 229.
	return YRect(10, 10 + 45 * (float)i, 209, 10 + 45 * (float)i + 39);
}

void
AddBars(const std::function<void(YView *)> &add)
{
	// Each bar gets its state before it is added, because the value and text setters cause no
	// redraw of their own.
	for (int i = 0; i < 5; i++) {
		const bool strings = i == 1 || i == 4;
		YStatusBar *bar = new YStatusBar(BarFrame(i), "bar", strings ? "Label" : nullptr,
			strings ? "TL" : nullptr);
		bar->SetFontSize(12);
		// The constructor's Y_FOLLOW_ALL would tie the frames to the parent's size, and the probes
		// need them fixed.
		bar->SetResizingMode(Y_FOLLOW_NONE);
		if (strings)
			bar->SetTo(50, "text", "tt");
		if (i == 2) {
			// Reset has to come first, since it takes the value back to 0.
			bar->Reset("Done", nullptr);
			bar->SetTo(100);
		}
		if (i == 3)
			bar->SetMaxValue(0);
		if (i == 4)
			bar->SetEnabled(false);
		add(bar);
	}
}

TEST_F(StatusBarTest, TheBarFillsUpToTheValueUnderItsTexts)
{
	AddBars([&](YView *view) { Add(view); });
	const y_rgb_color view = y_ui_color(Y_PANEL_BACKGROUND_COLOR);
	const y_rgb_color light = y_ui_color(Y_SHINE_COLOR);
	const y_rgb_color dark = y_ui_color(Y_SHADOW_COLOR);
	const y_rgb_color fill = y_ui_color(Y_STATUS_BAR_COLOR);
	const y_rgb_color trough = light.mix_copy(0, 0, 0, 5);
	// With strings the bar starts 12 + 5 lower; it is 16 high; its inside (inset by 1) is 197
	// wide, filled to 1 + value x 197 / maximum.
	const struct {
		const char *what;
		int bar;
		// Relative to the bar's frame. Row 5 is inside a bar without strings (rows 0 to 16), row
		// 25 inside one with strings (rows 17 to 33). At 50 the fill ends at 1 + 50 x 197 / 100 =
		// 99.5, so column 99 is filled and column 100 is trough.
		int x, y;
		y_rgb_color color;
	} probes[] = {
		{"outline left-top", 0, 0, 0, light},
		{"bottom edge", 0, 100, 16, dark},
		{"right edge", 0, 199, 5, dark},
		{"right edge's top", 0, 199, 0, dark},
		{"below the bar", 0, 100, 17, view},
		{"at 0 the fill is one column", 0, 1, 5, fill},
		{"past the fill", 0, 2, 5, trough},
		{"texts first: above the bar", 1, 100, 16, view},
		{"texts first: the outline", 1, 100, 17, light},
		{"texts first: the bottom", 1, 100, 33, dark},
		{"at 50: filled to 99.5", 1, 99, 25, fill},
		{"at 50: trough after", 1, 100, 25, trough},
		{"at 100: filled to the end", 2, 198, 25, fill},
		{"maximum 0: full", 3, 198, 5, fill},
		{"disabled fill", 4, 50, 25, fill.disable_copy(view)},
		{"disabled outline", 4, 0, 17, light.disable_copy(view)},
		{"disabled bottom", 4, 100, 33, dark.disable_copy(view)},
	};
	for (const auto &p : probes) {
		const YRect frame = BarFrame(p.bar);
		const y_rgb_color c = Pixel((int32)frame.left + p.x, (int32)frame.top + p.y);
		EXPECT_TRUE(SameColor(c, p.color)) << p.what << ": " << ColorText(c) << ", not "
			<< ColorText(p.color);
	}
	// The texts: the label from the left edge, the trailing label against the right one.
	const y_rgb_color text = y_ui_color(Y_PANEL_TEXT_COLOR);
	// The 17 rows of the second frame above its bar, whose outline starts at row 72.
	const YRect line(10, 55, 209, 71);
	const YRect ink = InkBox(Pixels(line), line, text);
	// The box is relative to the line and spans all its texts, so its left side comes from the
	// label and its right side from the trailing label.
	EXPECT_EQ(ink.left, 0);
	EXPECT_GE(ink.right, 190);
	// Disabled texts are embossed, never in the text colour.
	const YRect disabledLine(10, 190, 209, 206);
	// InkBox gives an invalid rect when no pixel has exactly this colour.
	EXPECT_FALSE(InkBox(Pixels(disabledLine), disabledLine, text).IsValid());
	// Takes in all five frames with a margin of 10 pixels on each side.
	EXPECT_TRUE(MatchesGolden(YRect(0, 0, 219, 239), "static-status-bar"));
}

class StatusBarScreen : public ScreenControls {};

TEST_F(StatusBarScreen, EveryStateOnTheScreenMatchesItsGolden)
{
	AddBars([&](YView *view) { Add(view); });
	const YRect empty = BarFrame(0);
	EXPECT_TRUE(SameColor(Pixel((int32)empty.left + 1, (int32)empty.top + 5),
		y_ui_color(Y_STATUS_BAR_COLOR)));
	// The corner where the dark right and bottom edges meet.
	EXPECT_TRUE(SameColor(Pixel((int32)empty.left + 199, (int32)empty.top + 16),
		y_ui_color(Y_SHADOW_COLOR)));
	const YRect full = BarFrame(2);
	const YRect line(full.left, full.top, full.right, full.top + 16);
	// Text on the screen is anti-aliased, so the label "Done" is found by its dark pixels and not
	// by an exact colour.
	EXPECT_TRUE(DarkBox(Pixels(line), line, 100).IsValid());
	EXPECT_TRUE(MatchesGolden(YRect(0, 0, 219, 239), "static-status-bar-screen"));
}

}	// namespace
