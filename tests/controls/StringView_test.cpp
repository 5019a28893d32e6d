// YStringView: lines from the text (empty middle lines count, a final newline adds none), the
// setters that invalidate only on a change, the preferred size, the block placed by both
// alignments, the disabled colour, archiving; pictures on both engines.

#include <math.h>

#include <gtest/gtest.h>

#include <yolxx/app/Message.h>
#include <yolxx/controls/StringView.h>
#include <yolxx/graphics/Font.h>

#include "controls/ControlTestUtil.h"
#include "controls/StaticTestUtil.h"
#include "interface/DrawTestUtil.h"

using namespace control_test;
using namespace static_test;
using draw_test::RectText;

namespace {

// Exercises a string view without a window for line counts, preferred size and archiving, and
// inside one for invalidation and drawing. The drawing tests share AddAlignmentViews, which builds
// the same grid of views for either fixture, and CellFrame, which tells both the builder and the
// pixel checks where a view lies. The recording fixture compares exact ink boxes, while the screen
// fixture allows tolerances; both end with a golden picture.
class StringViewTest : public RecordingControls {};

TEST_F(StringViewTest, LinesAreThePiecesBetweenNewlines)
{
	// The count is the number of newlines plus one, less one when the text ends in a newline:
	// "a\n\n" has two newlines and a final one, so 2 + 1 - 1 = 2. Empty and null text both have no
	// lines.
	const struct {
		const char *text;
		int32 lines;
	} cases[] = {
		{"a\n\nb", 3}, {"a\n", 1}, {"a", 1}, {"\na", 2}, {"a\n\n", 2}, {"\n", 1}, {"", 0},
		{nullptr, 0}, {"one\ntwo\nthree", 3},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.text != nullptr ? c.text : "NULL");
		YStringView view(YRect(0, 0, 49, 19), "text", c.text, Y_FOLLOW_NONE, Y_WILL_DRAW);
		EXPECT_EQ(view.CountLines(), c.lines);
		// Going through null makes the next SetText a real change; setting the text the view
		// already holds could return early and leave the constructor's count in place.
		view.SetText(nullptr);
		view.SetText(c.text);
		EXPECT_EQ(view.CountLines(), c.lines);
	}
	YStringView view(YRect(0, 0, 49, 19), "text", "a", Y_FOLLOW_NONE, Y_WILL_DRAW);
	EXPECT_STREQ(view.Text(), "a");
	// Null text reads back as null, not as an empty string.
	view.SetText(nullptr);
	EXPECT_EQ(view.Text(), nullptr);
	EXPECT_EQ(view.CountLines(), 0);
}

TEST_F(StringViewTest, SettersInvalidateOnlyWhatChanged)
{
	YStringView *view = new YStringView(YRect(10, 10, 69, 39), "text", "same", Y_FOLLOW_NONE,
		Y_WILL_DRAW);
	Add(view);
	// The rows run in order on one view, and each builds on the state the earlier ones left. "no
	// text again" changes nothing only because the row before it removed the text, and the "same"
	// alignment rows rely on the defaults, left and top. Reordering the rows changes the expected
	// results.
	const struct {
		const char *name;
		std::function<void()> change;
		bool invalidates;
	} cases[] = {
		{"same text", [&] { view->SetText("same"); }, false},
		{"new text", [&] { view->SetText("other"); }, true},
		{"same alignment", [&] { view->SetAlignment(Y_ALIGN_LEFT); }, false},
		{"new alignment", [&] { view->SetAlignment(Y_ALIGN_CENTER); }, true},
		{"same vertical alignment", [&] { view->SetVerticalAlignment(Y_ALIGN_TOP); }, false},
		{"new vertical alignment", [&] { view->SetVerticalAlignment(Y_ALIGN_MIDDLE); }, true},
		{"same font", [&] {
			YFont font;
			view->GetFont(&font);
			view->SetFont(&font);
		}, false},
		{"new font size", [&] { view->SetFontSize(20); }, true},
		{"no text", [&] { view->SetText(nullptr); }, true},
		{"no text again", [&] { view->SetText(nullptr); }, false},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		// The change and the check share one lock, so the window cannot redraw and drop the
		// pending update between them.
		Locked([&] {
			c.change();
			EXPECT_EQ(fWindow->NeedsUpdate(), c.invalidates);
		});
		// Lets the redraw finish, so that an update left from this row is not counted against the
		// next.
		EXPECT_TRUE(WaitIdle());
	}
}

TEST_F(StringViewTest, ThePreferredSizeIsTheWidestLineByTheBlock)
{
	// The test font at 12: 6 per character, 9 above the baseline and 3 below: lines 12 high,
	// 3 apart.
	const struct {
		// For "ab\n\ncdef" the widest line gives 4 x 6 = 24, and three lines with two gaps give 3
		// x 12 + 2 x 3 = 42; the empty middle line takes its full height.
		const char *text;
		float width, height;
	} cases[] = {
		{"ab\n\ncdef", 24, 42}, {"a", 6, 12}, {"a\n", 6, 12}, {"", 0, 0},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.text);
		YStringView view(YRect(0, 0, 9, 9), "text", c.text, Y_FOLLOW_NONE, Y_WILL_DRAW);
		view.SetFontSize(12);
		// Starting at -1 shows that the zeros expected for empty text are really written.
		float w = -1, h = -1;
		view.GetPreferredSize(&w, &h);
		EXPECT_EQ(w, c.width);
		EXPECT_EQ(h, c.height);
		// The width pointer may be null when just the height is wanted.
		view.GetPreferredSize(nullptr, &h);
		EXPECT_EQ(h, c.height);
	}
}

TEST_F(StringViewTest, TheClassNamesRunFromTheBaseAndNothingElseIsRead)
{
	YStringView view(YRect(0, 0, 49, 19), "text", "hello", Y_FOLLOW_NONE, Y_WILL_DRAW);
	view.SetAlignment(Y_ALIGN_RIGHT);
	EXPECT_EQ(view.Archive(nullptr, true), Y_ERROR);
	YMessage archive;
	ASSERT_EQ(view.Archive(&archive, true), Y_OK);
	EXPECT_EQ(ClassNames(archive).back(), "YStringView");
	EXPECT_EQ(ClassNames(archive)[ClassNames(archive).size() - 2], "YView");
	// The caller owns the rebuilt view and deletes it below.
	YStringView *rebuilt = dynamic_cast<YStringView *>(YStringView::Instantiate(&archive));
	ASSERT_NE(rebuilt, nullptr);
	// The source had text, a name, a frame and right alignment, yet the rebuilt view shows none of
	// them: it starts with null text and name, left alignment and an empty frame.
	EXPECT_EQ(rebuilt->Text(), nullptr);
	EXPECT_EQ(rebuilt->Alignment(), Y_ALIGN_LEFT);
	EXPECT_EQ(rebuilt->Frame(), YRect(0, 0, -1, -1));
	EXPECT_EQ(rebuilt->Name(), nullptr);
	delete rebuilt;
	YMessage plain;
	YView other(YRect(0, 0, 9, 9), "plain", Y_FOLLOW_NONE, 0);
	other.Archive(&plain, true);
	// An archive made by a plain YView does not name YStringView, so nothing is built from it.
	EXPECT_EQ(YStringView::Instantiate(&plain), nullptr);
}

// Nine string views, one per pair of alignments (columns left, centre, right; rows top, middle,
// bottom), and a disabled one, each 50 by 40 with "ab\ncd".
constexpr float kCell = 60;
const y_alignment kAlign[] = {Y_ALIGN_LEFT, Y_ALIGN_CENTER, Y_ALIGN_RIGHT};
const y_vertical_alignment kVertical[] = {Y_ALIGN_TOP, Y_ALIGN_MIDDLE, Y_ALIGN_BOTTOM};

YRect
CellFrame(int column, int row)
{
	// Edges are inclusive, so adding 49 and 39 gives 50 by 40 pixels. Column 2, row 1 is (130, 70,
	// 179, 109).
	return YRect(10 + kCell * (float)column, 10 + kCell * (float)row,
		10 + kCell * (float)column + 49, 10 + kCell * (float)row + 39);
}

// The caller passes its own way of adding a view, and each view is fully set up before it is
// handed over.
void
AddAlignmentViews(const std::function<void(YView *)> &add)
{
	for (int row = 0; row < 3; row++) {
		for (int column = 0; column < 3; column++) {
			YStringView *view = new YStringView(CellFrame(column, row), "cell", "ab\ncd",
				Y_FOLLOW_NONE, Y_WILL_DRAW);
			view->SetFontSize(12);
			view->SetAlignment(kAlign[column]);
			view->SetVerticalAlignment(kVertical[row]);
			add(view);
		}
	}
	// Stands in a fourth column beside the top row and keeps the default left and top alignment,
	// so its ink can be compared directly with cell (0, 0).
	YStringView *disabled = new YStringView(CellFrame(3, 0), "disabled", "ab\ncd",
		Y_FOLLOW_NONE, Y_WILL_DRAW);
	disabled->SetFontSize(12);
	disabled->SetEnabled(false);
	add(disabled);
}

TEST_F(StringViewTest, TheBlockIsPlacedByBothAlignments)
{
	AddAlignmentViews([&](YView *view) { Add(view); });
	const y_rgb_color text = y_ui_color(Y_PANEL_TEXT_COLOR);
	// Top-left: the first glyph box starts at x 0, the first line's top one row below 0; the
	// block is 12 wide and 2 x 12 + 3 = 27 high in a 50 by 40 view.
	const YRect origin = InkBox(Pixels(CellFrame(0, 0)), CellFrame(0, 0), text);
	EXPECT_EQ(origin, YRect(0, 1, 10, 25));
	const float dx[] = {0, 18, 37};		// (49 - 12) / 2 floored, 49 - 12
	const float dy[] = {0, 6, 12};		// (39 - 27) / 2, 39 - 27
	for (int row = 0; row < 3; row++) {
		for (int column = 0; column < 3; column++) {
			SCOPED_TRACE("column " + std::to_string(column) + " row " + std::to_string(row));
			const YRect frame = CellFrame(column, row);
			// Bottom right, for example, moves the reference by (37, 12) to (37, 13, 47, 37).
			EXPECT_EQ(InkBox(Pixels(frame), frame, text),
				origin.OffsetByCopy(dx[column], dy[row]));
		}
	}
	// Disabled: the high colour mixed half-way with the view colour, at the same place.
	y_rgb_color half = y_ui_color(Y_PANEL_BACKGROUND_COLOR);
	// An alpha of 127 out of 255 gives the background about half the weight in the mix.
	half.alpha = 127;
	const y_rgb_color grey = text.mix_copy(half);
	EXPECT_EQ(InkBox(Pixels(CellFrame(3, 0)), CellFrame(3, 0), grey), origin);
	// No pixel may keep the full text colour.
	EXPECT_FALSE(InkBox(Pixels(CellFrame(3, 0)), CellFrame(3, 0), text).IsValid());
	EXPECT_TRUE(MatchesGolden(YRect(0, 0, 249, 189), "static-string-view"));
}

class StringViewScreen : public ScreenControls {};

TEST_F(StringViewScreen, TheAlignmentsOnTheScreenMatchTheirGolden)
{
	AddAlignmentViews([&](YView *view) { Add(view); });
	for (int row = 0; row < 3; row++) {
		for (int column = 0; column < 3; column++) {
			SCOPED_TRACE("column " + std::to_string(column) + " row " + std::to_string(row));
			const YRect frame = CellFrame(column, row);
			// Ink is found here by darkness instead of by an exact colour.
			const YRect ink = DarkBox(Pixels(frame), frame, 128);
			// Stops the test when no ink was found, since the edges of an invalid box would mean
			// nothing below.
			ASSERT_TRUE(ink.IsValid());
			// Left against the left edge, right against the right one, centred between.
			const float centre = (ink.left + ink.right) / 2;
			// Only the entry for the current column is checked. Pixels 0 to 49 have their middle
			// at 24.5.
			const bool placed[] = {ink.left <= 1, fabsf(centre - 24.5f) <= 2, ink.right >= 46};
			EXPECT_TRUE(placed[column]) << RectText(ink);
			// Picked by row in the same way; the middle row sets no bound here and is left to the
			// golden.
			const bool stacked[] = {ink.top <= 4, true, ink.bottom >= 33};
			EXPECT_TRUE(stacked[row]) << RectText(ink);
		}
	}
	// The disabled text is greyed, so nothing in its cell is as dark as this lower threshold.
	EXPECT_FALSE(DarkBox(Pixels(CellFrame(3, 0)), CellFrame(3, 0), 100).IsValid());
	EXPECT_TRUE(MatchesGolden(YRect(0, 0, 249, 189), "static-string-view-screen"));
}

}	// namespace
