// The default theme's geometry: box margins by border and pen, scroll-bar areas for bounds,
// ranges and values, button sizes and margins, when the focus mark shows; and every operation
// leaving its outputs alone for a foreign record or a NULL view.

#include <math.h>

#include <gtest/gtest.h>

#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/interface/ThemeEngine.h>
#include <yolxx/interface/View.h>
#include <yolxx/interface/Window.h>

#include "interface/DrawTestUtil.h"
#include "interface/InterfaceTestUtil.h"

using namespace interface_test;
using draw_test::RectText;

namespace {

// Operations are reached through this pointer, but the record also goes in as the first argument
// of a call. That lets a test hand the same functions another record, or none, without changing
// the table they are called through.
const y_theme_engine *const kTheme = &yol_default_theme_engine;
// Marks an output that was not written. No expected size, margin or ratio in these tests is
// negative like this one, so a remaining -77 can only mean that the operation left the float
// alone.
const float kUnset = -77;

std::string
RegionText(const YRegion &region)
{
	// An empty region gets a word of its own, since the loop would give an empty string, which is
	// hard to tell from a missing value in a failure message.
	if (region.CountRects() == 0)
		return "empty";
	std::string text;
	// Rectangles are written in the region's own order with a space between them. Two regions
	// covering the same area but split differently therefore compare as different; the scroll-bar
	// tables expect one rectangle per part.
	for (int32 i = 0; i < region.CountRects(); i++)
		text += (i > 0 ? " " : "") + RectText(region.RectAt(i));
	return text;
}

TEST(ThemeGeometry, TheCurrentEngineIsTheDefaultRecordWithEveryOperation)
{
	// The address is compared, not the contents: the operations recognise the default record by
	// its address, as the test with a copied record shows further down.
	EXPECT_EQ(yol_get_current_theme_engine(), &yol_default_theme_engine);
	const y_theme_engine &t = yol_default_theme_engine;
	EXPECT_EQ(t.data, nullptr);
	EXPECT_EQ(t.reserved[0], nullptr);
	EXPECT_EQ(t.reserved[1], nullptr);
	// A NULL entry would crash the first caller that uses it, so the whole table is checked in one
	// condition. A failure here does not say which entry is missing.
	EXPECT_TRUE(t.get_box_border_margins && t.draw_box_border && t.get_scrollbar_preferred_size
		&& t.get_scrollbar_parts && t.draw_scrollbar && t.get_button_preferred_size
		&& t.is_button_focus_shown && t.get_button_border_margins && t.draw_button_border
		&& t.fill_button_content && t.draw_button_label && t.draw_button);
}

TEST(ThemeGeometry, BoxMarginsFollowTheBorderAndThePen)
{
	// Declared before the view, so that it exists when the view is built and is destroyed after
	// it, locals being destroyed in reverse order.
	RecordingApp app;
	YView view(YRect(0, 0, 9, 9), "box", Y_FOLLOW_NONE, 0);
	// The margin is the pen size with a lower limit set by the style: 1 for plain, 2 for fancy. A
	// fancy border with pen 1.5 gives 2 and with pen 3 gives 3, while zero and negative pens fall
	// back to the limit. Without a border the margin is 0 whatever the pen.
	const struct {
		y_border_style style;
		float pen;
		float margin;
	} cases[] = {
		{Y_PLAIN_BORDER, 0.5f, 1}, {Y_FANCY_BORDER, 0.5f, 2}, {Y_NO_BORDER, 0.5f, 0},
		{Y_PLAIN_BORDER, 3, 3}, {Y_FANCY_BORDER, 3, 3}, {Y_NO_BORDER, 3, 0},
		{Y_PLAIN_BORDER, 1, 1}, {Y_FANCY_BORDER, 1.5f, 2}, {Y_FANCY_BORDER, 2, 2},
		{Y_PLAIN_BORDER, 0, 1}, {Y_FANCY_BORDER, -4, 2},
		// Any other style is drawn as a plain one.
		{(y_border_style)7, 0.2f, 1}, {(y_border_style)7, 5, 5},
		// A NaN pen is too thin for any border.
		{Y_PLAIN_BORDER, nanf(""), 1}, {Y_FANCY_BORDER, nanf(""), 2},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(std::to_string((int)c.style) + " pen " + std::to_string(c.pen));
		// Set again for each case, so that a margin left over from the case before cannot pass for
		// a fresh result.
		float l = kUnset, t = kUnset, r = kUnset, b = kUnset;
		kTheme->get_box_border_margins(kTheme, &view, &l, &t, &r, &b, c.style, c.pen);
		EXPECT_EQ(l, c.margin);
		EXPECT_EQ(t, c.margin);
		EXPECT_EQ(r, c.margin);
		EXPECT_EQ(b, c.margin);
	}
	// All four outputs are needed.
	float l = kUnset, t = kUnset, r = kUnset;
	// Only the bottom pointer is missing, yet the other three must stay unset: the pointers have
	// to be checked before the first write, not one by one.
	kTheme->get_box_border_margins(kTheme, &view, &l, &t, &r, nullptr, Y_PLAIN_BORDER, 3);
	EXPECT_EQ(l, kUnset);
	EXPECT_EQ(t, kUnset);
	EXPECT_EQ(r, kUnset);
}

TEST(ThemeGeometry, ScrollBarPartsFollowBoundsRangeAndValue)
{
	RecordingApp app;
	// The view is much smaller than the bars in the table. The parts must come from the bounds
	// passed in, not from the view's own.
	YView view(YRect(0, 0, 9, 9), "bar", Y_FOLLOW_NONE, 0);
	const char *kEmpty = "empty";
	// Edges are inclusive, so (0,0,15,99) is 16 by 100 pixels. The arrows are squares at both
	// ends, 0 to 15 and 84 to 99, which leaves a track from 16 to 83, or 68 pixels. A thumb not
	// forced square takes what the range leaves over: 68 - 50 = 18 pixels, and value 20 puts it at
	// 16 + 20 = 36, ending at 53.
	const struct {
		const char *name;
		YRect bounds;
		y_orientation orientation;
		float min, max, value;
		// Units become pixels through this factor. When a range is too long for one pixel per
		// unit, it is the track's last pixel minus its first over the range: (83 - 16) / 1000 =
		// 0.067. With arrows that overlap the difference turns negative: for the 14 by 16 bar (1 -
		// 14) / 10 = -1.3, and no thumb is left. An empty range gives 0.
		float ratio;
		// The large areas are what remains of the track before and after the thumb, so one of them
		// is empty when the thumb touches an arrow. A square thumb is centred on its value and
		// then pushed back inside: at value 0 it would begin at 8, over the arrow, and is moved to
		// 16.
		const char *thumb, *smallDec, *smallInc, *largeDec, *largeInc;
	} cases[] = {
		{"one pixel per unit at the start", YRect(0, 0, 15, 99), Y_VERTICAL, 0, 50, 0, 1,
			"(0,16,15,33)", "(0,0,15,15)", "(0,84,15,99)", kEmpty, "(0,34,15,83)"},
		{"one pixel per unit in the middle", YRect(0, 0, 15, 99), Y_VERTICAL, 0, 50, 20, 1,
			"(0,36,15,53)", "(0,0,15,15)", "(0,84,15,99)", "(0,16,15,35)", "(0,54,15,83)"},
		{"square thumb past the end moves back", YRect(0, 0, 15, 99), Y_VERTICAL, 0, 1000, 1000,
			0.067f, "(0,68,15,83)", "(0,0,15,15)", "(0,84,15,99)", "(0,16,15,67)", kEmpty},
		{"square thumb before the start moves on", YRect(0, 0, 15, 99), Y_VERTICAL, 0, 1000, 0,
			0.067f, "(0,16,15,31)", "(0,0,15,15)", "(0,84,15,99)", kEmpty, "(0,32,15,83)"},
		{"square thumb in the middle", YRect(0, 0, 15, 99), Y_VERTICAL, 0, 1000, 500, 0.067f,
			"(0,42,15,57)", "(0,0,15,15)", "(0,84,15,99)", "(0,16,15,41)", "(0,58,15,83)"},
		{"a range as long as the free track is square", YRect(0, 0, 15, 99), Y_VERTICAL, 0, 52,
			0, 1, "(0,16,15,31)", "(0,0,15,15)", "(0,84,15,99)", kEmpty,
			"(0,32,15,83)"},
		{"an offset range", YRect(0, 0, 15, 99), Y_VERTICAL, 100, 150, 110, 1,
			"(0,26,15,43)", "(0,0,15,15)", "(0,84,15,99)", "(0,16,15,25)", "(0,44,15,83)"},
		{"overlapping arrows leave no thumb", YRect(0, 0, 13, 15), Y_VERTICAL, 0, 10, 5, -1.3f,
			kEmpty, "(0,0,13,13)", "(0,2,13,15)", kEmpty, kEmpty},
		{"an empty range has no thumb", YRect(0, 0, 15, 99), Y_VERTICAL, 5, 5, 5, 0, kEmpty,
			"(0,0,15,15)", "(0,84,15,99)", kEmpty, kEmpty},
		{"horizontal", YRect(0, 0, 99, 15), Y_HORIZONTAL, 0, 50, 10, 1, "(26,0,43,15)",
			"(0,0,15,15)", "(84,0,99,15)", "(16,0,25,15)", "(44,0,83,15)"},
		{"horizontal square thumb", YRect(10, 20, 109, 35), Y_HORIZONTAL, 0, 1000, 1000, 0.067f,
			"(78,20,93,35)", "(10,20,25,35)", "(94,20,109,35)", "(26,20,77,35)", kEmpty},
		// Any orientation but horizontal is vertical.
		{"another orientation is vertical", YRect(0, 0, 15, 99), (y_orientation)9, 0, 50, 0, 1,
			"(0,16,15,33)", "(0,0,15,15)", "(0,84,15,99)", kEmpty, "(0,34,15,83)"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		float ratio = kUnset;
		// The regions start with a rectangle in them, so an expected "empty" proves that the
		// operation cleared the region rather than skipped it.
		YRegion thumb(YRect(1, 1, 2, 2)), dec(YRect(1, 1, 2, 2)), inc(YRect(1, 1, 2, 2)),
			largeDec(YRect(1, 1, 2, 2)), largeInc(YRect(1, 1, 2, 2));
		kTheme->get_scrollbar_parts(kTheme, &view, c.bounds, c.orientation, c.min, c.max,
			c.value, &ratio, &thumb, &dec, &inc, &largeDec, &largeInc);
		// The ratio comes from a division and 0.067 has no exact float, hence the comparison with
		// a tolerance of a few units in the last place.
		EXPECT_FLOAT_EQ(ratio, c.ratio);
		EXPECT_EQ(RegionText(thumb), c.thumb);
		EXPECT_EQ(RegionText(dec), c.smallDec);
		EXPECT_EQ(RegionText(inc), c.smallInc);
		EXPECT_EQ(RegionText(largeDec), c.largeDec);
		EXPECT_EQ(RegionText(largeInc), c.largeInc);
		// Each output alone gives the same.
		YRegion alone;
		// Outputs are optional here, unlike the box margins. The thumb must come out the same when
		// nobody asks for the ratio or the arrows it depends on.
		kTheme->get_scrollbar_parts(kTheme, &view, c.bounds, c.orientation, c.min, c.max,
			c.value, nullptr, &alone, nullptr, nullptr, nullptr, nullptr);
		EXPECT_EQ(RegionText(alone), c.thumb);
	}
}

TEST(ThemeGeometry, ScrollBarPartsRefuseBadBoundsRangesAndValues)
{
	RecordingApp app;
	YView view(YRect(0, 0, 9, 9), "bar", Y_FOLLOW_NONE, 0);
	const float kNaN = nanf("");
	// NaN needs its own rows because it compares false with everything: a plain test for value
	// below min or above max would let it through.
	const struct {
		const char *name;
		YRect bounds;
		float min, max, value;
	} cases[] = {
		{"invalid bounds", YRect(0, 0, -1, 99), 0, 50, 0},
		{"value above the range", YRect(0, 0, 15, 99), 0, 50, 51},
		{"value below the range", YRect(0, 0, 15, 99), 0, 50, -1},
		{"min above max", YRect(0, 0, 15, 99), 50, 0, 20},
		{"NaN value", YRect(0, 0, 15, 99), 0, 50, kNaN},
		{"NaN max", YRect(0, 0, 15, 99), 0, kNaN, 0},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		float ratio = kUnset;
		YRegion thumb(YRect(1, 1, 2, 2)), largeInc(YRect(1, 1, 2, 2));
		kTheme->get_scrollbar_parts(kTheme, &view, c.bounds, Y_VERTICAL, c.min, c.max, c.value,
			&ratio, &thumb, nullptr, nullptr, nullptr, &largeInc);
		// A refusal leaves the old contents, which differs from the accepted empty range (5 to 5)
		// in the test above, where the thumb is cleared. Callers must not take an untouched region
		// for an empty one.
		EXPECT_EQ(ratio, kUnset);
		EXPECT_EQ(RegionText(thumb), "(1,1,2,2)");
		EXPECT_EQ(RegionText(largeInc), "(1,1,2,2)");
	}
}

TEST(ThemeGeometry, ScrollBarPreferredSizesByOrientation)
{
	RecordingApp app;
	YView view(YRect(0, 0, 9, 9), "bar", Y_FOLLOW_NONE, 0);
	float w = kUnset, h = kUnset;
	kTheme->get_scrollbar_preferred_size(kTheme, &view, &w, &h, Y_HORIZONTAL);
	EXPECT_EQ(w, 16);
	EXPECT_EQ(h, 42);
	kTheme->get_scrollbar_preferred_size(kTheme, &view, &w, &h, Y_VERTICAL);
	EXPECT_EQ(w, 42);
	EXPECT_EQ(h, 16);
	// The height still holds the result of the call before, so it is reset to make sure that a
	// NULL width does not stop the height from being written.
	h = kUnset;
	kTheme->get_scrollbar_preferred_size(kTheme, &view, nullptr, &h, Y_HORIZONTAL);
	EXPECT_EQ(h, 42);
}

TEST(ThemeGeometry, ButtonSizesFromTheLabelInTheViewsFont)
{
	RecordingApp app;
	YView view(YRect(0, 0, 9, 9), "button", Y_FOLLOW_NONE, 0);
	// The test font: each character advances size / 2; ascent 3/4 of the size, descent 1/4.
	view.SetFontSize(12);
	// A label adds its text width plus 20 and the font height plus 10. At size 12 a character is 6
	// wide, so "OK" needs 12 + 20 = 32 and "Cancel" 36 + 20 = 56, both 12 + 10 = 22 high. An empty
	// or NULL label leaves only 20 by 10: the font height is not counted either.
	const struct {
		const char *label;
		float width, height;
	} cases[] = {
		{"OK", 32, 22}, {"Cancel", 56, 22}, {"", 20, 10}, {nullptr, 20, 10},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.label != nullptr ? c.label : "NULL");
		float w = kUnset, h = kUnset;
		kTheme->get_button_preferred_size(kTheme, &view, &w, &h, c.label);
		EXPECT_EQ(w, c.width);
		EXPECT_EQ(h, c.height);
	}
	view.SetFontSize(20);
	float w = kUnset;
	// A larger font must show at once: 2 characters of 10 plus 20 make 40. The NULL height also
	// shows that one dimension can be asked for alone.
	kTheme->get_button_preferred_size(kTheme, &view, &w, nullptr, "OK");
	EXPECT_EQ(w, 40);

	float l = kUnset, t = kUnset, r = kUnset, b = kUnset;
	kTheme->get_button_border_margins(kTheme, &view, &l, &t, &r, &b);
	// Left and top differ from right and bottom, so swapped outputs would be noticed.
	EXPECT_EQ(l, 3);
	EXPECT_EQ(t, 3);
	EXPECT_EQ(r, 5);
	EXPECT_EQ(b, 5);
}

TEST(ThemeGeometry, TheFocusMarkShowsOnAnEnabledFocusView)
{
	RecordingApp app;
	YWindow *window = new YWindow(YRect(0, 0, 99, 99), "focus", Y_TITLED_WINDOW, 0);
	YView *view = new YView(YRect(0, 0, 9, 9), "button", Y_FOLLOW_NONE, Y_NAVIGABLE);
	window->AddChild(view);
	// The lock is held from here to Quit(). A failure must stop the test, since the focus calls
	// and Quit() would otherwise run without it.
	ASSERT_TRUE(window->Lock());
	// Neither condition is enough alone. This view is enabled but has no focus; after MakeFocus()
	// both hold; disabling it turns the mark off again.
	EXPECT_FALSE(kTheme->is_button_focus_shown(kTheme, view));
	view->MakeFocus(true);
	EXPECT_TRUE(kTheme->is_button_focus_shown(kTheme, view));
	view->SetEnabled(false);
	EXPECT_FALSE(kTheme->is_button_focus_shown(kTheme, view));
	window->Quit();
}

// Every operation with a copy of the default record (another address) or a NULL view: outputs
// keep their values, nothing is drawn, the focus mark is off.
TEST(ThemeGeometry, AForeignRecordOrANullViewLeavesEveryOutputAlone)
{
	RecordingApp app;
	YWindow *window = new YWindow(YRect(0, 0, 99, 99), "foreign", Y_TITLED_WINDOW, 0);
	YView *focus = new YView(YRect(0, 0, 49, 49), "view", Y_FOLLOW_NONE, Y_WILL_DRAW);
	window->AddChild(focus);
	ASSERT_TRUE(window->Lock());
	// The view asks for the focus so that a missing focus is not meant to be the reason for the
	// mark being off in the first two cases.
	focus->MakeFocus(true);
	// The copy has the same function pointers and data, so the only thing that can tell it from
	// the default record is its address.
	const y_theme_engine copy = yol_default_theme_engine;
	// The calls below go through kTheme in all cases; the engine column is only the argument. That
	// is why a NULL record can be tested without calling through NULL.
	const struct {
		const char *name;
		const y_theme_engine *engine;
		YView *view;
	} cases[] = {
		{"foreign record", &copy, focus},
		{"NULL record", nullptr, focus},
		{"NULL view", kTheme, nullptr},
	};
	const YRect r(0, 0, 39, 29);
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		// Remembers where the log stands now, so that calls recorded earlier are not counted for
		// this case.
		size_t mark = recording::TheLog().Mark();
		// One array can serve all the operations because none of them may write: a single changed
		// slot fails the check, though it does not tell which operation did it.
		float f[4] = {kUnset, kUnset, kUnset, kUnset};
		kTheme->get_box_border_margins(c.engine, c.view, &f[0], &f[1], &f[2], &f[3],
			Y_PLAIN_BORDER, 1);
		kTheme->get_scrollbar_preferred_size(c.engine, c.view, &f[0], &f[1], Y_VERTICAL);
		kTheme->get_button_preferred_size(c.engine, c.view, &f[0], &f[1], "OK");
		kTheme->get_button_border_margins(c.engine, c.view, &f[0], &f[1], &f[2], &f[3]);
		YRegion regions[5];
		for (YRegion &region : regions)
			region.Set(YRect(1, 1, 2, 2));
		kTheme->get_scrollbar_parts(c.engine, c.view, YRect(0, 0, 15, 99), Y_VERTICAL, 0, 50,
			0, &f[2], &regions[0], &regions[1], &regions[2], &regions[3], &regions[4]);
		for (float value : f)
			EXPECT_EQ(value, kUnset);
		for (const YRegion &region : regions)
			EXPECT_EQ(RegionText(region), "(1,1,2,2)");
		EXPECT_FALSE(kTheme->is_button_focus_shown(c.engine, c.view));

		kTheme->draw_box_border(c.engine, c.view, r, Y_FANCY_BORDER, 2);
		kTheme->draw_scrollbar(c.engine, c.view, YRect(0, 0, 15, 49), Y_VERTICAL, 0, 10, 5,
			false, YPoint());
		kTheme->draw_button_border(c.engine, c.view, r, false, false, false);
		kTheme->fill_button_content(c.engine, c.view, r, false, false, false);
		kTheme->draw_button_label(c.engine, c.view, r, "OK", false, false, false);
		kTheme->draw_button(c.engine, c.view, r, "OK", true, true, true);
		// One check covers all six drawing operations above, so a failure shows what was recorded
		// but not directly which operation it came from.
		EXPECT_EQ(recording::TheLog().Texts(mark), std::vector<std::string>{});
	}
	window->Quit();
}

// A view out of any window gets its geometry, but nothing is drawn (and no state is pushed,
// which outside a window would end the process).
TEST(ThemeGeometry, AViewOutOfAWindowIsMeasuredButNotDrawn)
{
	RecordingApp app;
	YView view(YRect(0, 0, 49, 49), "alone", Y_FOLLOW_NONE, Y_WILL_DRAW);
	float l = kUnset, t = kUnset, r = kUnset, b = kUnset;
	kTheme->get_box_border_margins(kTheme, &view, &l, &t, &r, &b, Y_FANCY_BORDER, 1);
	// A fancy border with pen 1 still gets the limit of 2, the same result as for any other view:
	// measuring needs no window.
	EXPECT_EQ(l, 2);
	size_t mark = recording::TheLog().Mark();
	const YRect rect(0, 0, 39, 29);
	kTheme->draw_box_border(kTheme, &view, rect, Y_FANCY_BORDER, 2);
	kTheme->draw_scrollbar(kTheme, &view, YRect(0, 0, 15, 49), Y_VERTICAL, 0, 10, 5, false,
		YPoint());
	kTheme->draw_button_border(kTheme, &view, rect, false, false, false);
	kTheme->fill_button_content(kTheme, &view, rect, false, false, false);
	kTheme->draw_button_label(kTheme, &view, rect, "OK", false, false, false);
	kTheme->draw_button(kTheme, &view, rect, "OK", false, false, false);
	// The empty log is only half of the result. That the test gets this far at all shows that no
	// operation pushed a state on the way.
	EXPECT_EQ(recording::TheLog().Texts(mark), std::vector<std::string>{});
}

}	// namespace
