// The text view on the recording engine's fixed-metric font (the plain font is 12 points: every
// character 6 wide, ascent 9, descent 3, so a line is 12 high and lines are 15 apart; spacing
// 0.05 leaves a gap of 0.6 at 12 points, 1.2 at 24): edits as a table of text, runs, selection and lines,
// the hit tests, the region of a range, reading files, scrolling and drawing.

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <yolxx/controls/ScrollView.h>
#include <yolxx/controls/TextView.h>
#include <yolxx/graphics/Font.h>
#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/interface/View.h>
#include <yolxx/interface/Window.h>
#include <yolxx/storage/File.h>
#include <yolxx/storage/StorageDefs.h>

#include "controls/ControlTestUtil.h"
#include "interface/DrawTestUtil.h"
#include "interface/InterfaceTestUtil.h"

using namespace interface_test;
using namespace draw_test;

namespace {

constexpr y_rgb_color kBlack = {0, 0, 0, 255};

// A run of the plain font at a size, in a colour.
y_text_run
TextRun(int32 offset, y_rgb_color color, float size = 12, bool underline = false)
{
	// A copy, so that SetSize changes the font of this run and not the shared plain font.
	YFont font(*yol_plain_font);
	font.SetSize(size);
	return YTextView::MakeRun(offset, font, color, underline);
}

// The caller owns the array and releases it with free. The tests do so right after SetText or
// Insert, as the view does not need it any longer. They give the runs in rising order of offset,
// the first at 0.
y_text_run_array *
Runs(const std::vector<y_text_run> &runs)
{
	y_text_run_array *array = YTextView::AllocRunArray((int32)runs.size());
	for (size_t i = 0; i < runs.size(); i++)
		array->runs[i] = runs[i];
	return array;
}

std::string
TextOf(const YTextView &view)
{
	return view.Text() != nullptr ? view.Text() : "";
}

// "offset:r" for each run, r the red byte of its colour.
std::string
RunsOf(const YTextView &view)
{
	y_text_run_array *runs = view.RunArray();
	std::string text;
	for (int32 i = 0; runs != nullptr && i < runs->count; i++) {
		// Runs that differ in font, green or blue look alike in this string, so a case must give
		// each of its runs a red value of its own.
		text += (i > 0 ? " " : "") + std::to_string(runs->runs[i].offset) + ":"
			+ std::to_string(runs->runs[i].color.red);
	}
	free(runs);
	return text;
}

// The end is the offset behind the selection: "1,3" means the bytes 1 and 2, unlike YTextEditable,
// whose end is included. start and end are not initialised, so they are read only when the call
// reports a selection.
std::string
SelectionOf(const YTextView &view)
{
	int32 start, end;
	bool valid = view.GetSelection(&start, &end);
	return valid ? std::to_string(start) + "," + std::to_string(end) : "none";
}

// The length of each line.
std::string
LinesOf(YTextView &view)
{
	std::string text;
	for (int32 i = 0; i < view.CountLines(); i++) {
		int32 start = view.OffsetAt(i);
		// The line break belongs to the line it ends, so it is taken off again; the last line has
		// none and ends at the text's length. "ab\ncd\n" has the line starts 0, 3 and 6 and gives
		// "2 2 0".
		int32 next = i + 1 < view.CountLines() ? view.OffsetAt(i + 1) - 1 : view.TextLength();
		text += (i > 0 ? " " : "") + std::to_string(next - start);
	}
	return text;
}

struct EditCase {
	const char *name;
	const char *text;
	std::vector<std::pair<int32, uint8>> runs;	// offset and red byte; none: the default run
	int32 selectStart, selectEnd;	// -1: none
	std::function<void(YTextView &)> edit;
	const char *wantText;
	const char *wantRuns;
	const char *wantSelection;
	const char *wantLines;
};

// Runs told apart by their red byte (the table's runs are given as offset and red byte).
y_text_run
B(int32 offset = 0)
{
	return TextRun(offset, {20, 0, 0, 255});
}

y_text_run
C(int32 offset = 0)
{
	return TextRun(offset, {30, 0, 0, 255});
}

class TextViewEdits : public testing::TestWithParam<int> {};

// Builds a new table on each call: for the count when the tests are registered, and again in each
// test. At registration no test has made a RecordingApp yet, so building must not touch a font:
// the runs are plain pairs, and B and C are called inside the edits, which run later.
std::vector<EditCase>
EditCases()
{
	// Selections move with the text. Two bytes inserted before 2 to 4 give 4 to 6, and inside 1 to
	// 3 they give 1 to 5. Deleting 1 to 3 under a selection of 2 to 5 leaves d and e, now at 1 to
	// 3. A delete also keeps the look of what follows: the last run starting inside the range
	// moves to the start of the range, unless another run begins right at its end and takes that
	// place.
	return {
		{"two lines", "a\nb", {}, -1, -1, [](YTextView &) {}, "a\nb", "0:0", "none", "1 1"},
		{"empty text is one empty line", "x", {}, -1, -1,
			[](YTextView &v) { v.SetText(""); }, "", "0:0", "none", "0"},
		{"max bytes cut the insertion", "", {}, -1, -1,
			[](YTextView &v) {
				v.SetMaxBytes(5);
				v.Insert(0, "abcdefgh", -1);
			}, "abcde", "0:0", "none", "5"},
		{"at the limit nothing changes", "", {}, -1, -1,
			[](YTextView &v) {
				v.SetMaxBytes(5);
				v.Insert(0, "abcdefgh", -1);
				v.Insert(2, "x", -1);
				v.Insert("y");
			}, "abcde", "0:0", "none", "5"},
		{"a cut never splits a character", "", {}, -1, -1,
			[](YTextView &v) {
				// Five bytes would end between the two bytes of the last character, so the
				// insertion stops at four and the text stays below its limit.
				v.SetMaxBytes(5);
				v.Insert(0, "abcd\xC3\xA9", -1);
			}, "abcd", "0:0", "none", "4"},
		{"a lower limit cuts back to a whole character", "abcd\xC3\xA9xyz", {}, -1, -1,
			[](YTextView &v) { v.SetMaxBytes(5); }, "abcd", "0:0", "none", "4"},
		{"insertion inside a selection extends it", "abcdef", {}, 1, 3,
			[](YTextView &v) { v.Insert(2, "xy", -1); }, "abxycdef", "0:0", "1,5", "8"},
		{"insertion before a selection moves it", "abcdef", {}, 2, 4,
			[](YTextView &v) { v.Insert(1, "xy", -1); }, "axybcdef", "0:0", "4,6", "8"},
		{"insertion behind a selection leaves it", "abcdef", {}, 1, 3,
			[](YTextView &v) { v.Insert(4, "xy", -1); }, "abcdxyef", "0:0", "1,3", "8"},
		{"a delete over the selection clears it", "abcdef", {}, 1, 3,
			[](YTextView &v) { v.Delete(0, 10); }, "", "0:0", "none", "0"},
		{"a delete inside the selection shortens it", "abcdef", {}, 1, 5,
			[](YTextView &v) { v.Delete(2, 4); }, "abef", "0:0", "1,3", "4"},
		{"a delete reaching into the selection moves its start", "abcdef", {}, 2, 5,
			[](YTextView &v) { v.Delete(1, 3); }, "adef", "0:0", "1,3", "4"},
		{"insert at the start of a run gives the run before", "abcdef", {{0, 10}, {3, 20}}, -1, -1,
			[](YTextView &v) { v.Insert(3, "xy", -1); }, "abcxydef", "0:10 5:20", "none", "8"},
		{"insert at 0 keeps a run at 0", "abc", {{0, 10}, {2, 20}}, -1, -1,
			[](YTextView &v) { v.Insert(0, "xy", -1); }, "xyabc", "0:10 4:20", "none", "5"},
		{"given runs go in at the offset", "abc", {{0, 10}}, -1, -1,
			[](YTextView &v) {
				// Offsets of given runs count from the inserted text: 0 and 1 become 1 and 2. The
				// last given run goes on behind the insertion, so "bc" changes from red 10 to red
				// 30. Without given runs the new text takes the run before it and the later runs
				// move right by its length.
				y_text_run_array *runs = Runs({B(), C(1)});
				v.Insert(1, "XY", 2, runs);
				free(runs);
			}, "aXYbc", "0:10 1:20 2:30", "none", "5"},
		{"a given run at 0 replaces the first", "abc", {{0, 10}}, -1, -1,
			[](YTextView &v) {
				// At offset 0 the old first run starts just where the text goes in. It moves right
				// by two and "abc" keeps red 10, unlike in the case above.
				y_text_run_array *runs = Runs({B()});
				v.Insert(0, "XY", -1, runs);
				free(runs);
			}, "XYabc", "0:20 2:10", "none", "5"},
		{"character offsets with utf8", "\xC3\xA9t\xC3\xA9", {}, -1, -1,
			[](YTextView &v) { v.Insert(1, "x", -1, nullptr, true); },
			"\xC3\xA9xt\xC3\xA9", "0:0", "none", "6"},
		{"delete moves the last run inside to the start", "abcdef",
			{{0, 10}, {2, 20}, {4, 30}}, -1, -1,
			[](YTextView &v) { v.Delete(1, 3); }, "adef", "0:10 1:20 2:30", "none", "4"},
		{"a run at the end of the range drops the one inside", "abcdef",
			{{0, 10}, {2, 20}, {4, 30}}, -1, -1,
			[](YTextView &v) { v.Delete(2, 4); }, "abef", "0:10 2:30", "none", "4"},
		{"deleting everything keeps the last run", "abcdef", {{0, 10}, {2, 20}, {4, 30}}, -1, -1,
			[](YTextView &v) { v.Delete(0, -1); }, "", "0:30", "none", "0"},
		{"delete in characters", "\xC3\xA9t\xC3\xA9", {}, -1, -1,
			[](YTextView &v) { v.Delete(1, 2, true); }, "\xC3\xA9\xC3\xA9", "0:0", "none", "4"},
		{"bad ranges change nothing", "abc", {}, 0, 2,
			[](YTextView &v) {
				// Each call breaks a different rule: negative start, end before start, offset past
				// the text, null, empty string, length 0. The selection has to survive them too.
				v.Delete(-1, 2);
				v.Delete(2, 1);
				v.Insert(9, "x", -1);
				v.Insert(1, nullptr, -1);
				v.Insert(1, "", -1);
				v.Insert(1, "x", 0);
			}, "abc", "0:0", "0,2", "3"},
		{"lines follow every edit", "ab\ncd\n", {}, -1, -1,
			[](YTextView &v) {
				// This gives "a\n\nb\ncd\n". The delete then takes the c at 5, as the end 6 is
				// excluded. The last break opens an empty line, hence the final 0.
				v.Insert(1, "\n\n", -1);
				v.Delete(5, 6);
			}, "a\n\nb\nd\n", "0:0", "none", "1 0 1 1 0"},
		{"select bounds", "abcdef", {}, -1, -1,
			[](YTextView &v) { v.Select(2, 100); }, "abcdef", "0:0", "2,6", "6"},
		{"an empty range clears the selection", "abcdef", {}, 1, 3,
			[](YTextView &v) { v.Select(4, 4); }, "abcdef", "0:0", "none", "6"},
	};
}

TEST_P(TextViewEdits, GiveTheTextRunsSelectionAndLines)
{
	RecordingApp app;
	// Kept in a variable because c refers into it; a reference into a temporary vector would
	// dangle.
	const std::vector<EditCase> cases = EditCases();
	const EditCase &c = cases[(size_t)GetParam()];
	SCOPED_TRACE(c.name);
	YTextView view(YRect(0, 0, 199, 99), "text", YRect(), Y_FOLLOW_NONE, 0);
	std::vector<y_text_run> given;
	for (const auto &run : c.runs)
		given.push_back(TextRun(run.first, {run.second, 0, 0, 255}));
	y_text_run_array *runs = given.empty() ? nullptr : Runs(given);
	view.SetText(c.text, runs);
	free(runs);
	if (c.selectStart >= 0)
		view.Select(c.selectStart, c.selectEnd);
	c.edit(view);
	EXPECT_EQ(TextOf(view), c.wantText);
	EXPECT_EQ(RunsOf(view), c.wantRuns);
	EXPECT_EQ(SelectionOf(view), c.wantSelection);
	EXPECT_EQ(LinesOf(view), c.wantLines);
}

INSTANTIATE_TEST_SUITE_P(Table, TextViewEdits, testing::Range(0, (int)EditCases().size()));

TEST(TextView, LinesAndOffsetsOfTwoOneCharacterLines)
{
	RecordingApp app;
	YTextView view(YRect(0, 0, 99, 99), "text", YRect(), Y_FOLLOW_NONE, 0);
	EXPECT_EQ(view.CountLines(), 0);	// no text change yet
	view.SetText("a\nb");
	EXPECT_EQ(view.CountLines(), 2);
	EXPECT_EQ(view.OffsetAt(1), 2);
	EXPECT_EQ(view.LineAt(2), 1);
	EXPECT_EQ(view.LineAt(1), 0);	// the newline belongs to its line
	EXPECT_EQ(view.LineAt(0), 0);
	// 3 is the text's length. The offset behind the last byte belongs to no line here, so it fails
	// just like -1.
	EXPECT_EQ(view.LineAt(3), -1);
	EXPECT_EQ(view.LineAt(-1), -1);
	EXPECT_EQ(view.OffsetAt(2), -1);
	EXPECT_EQ(view.TextHeight(0, 0), 12);
	EXPECT_EQ(view.LineHeight(0), 12);
	// Two lines of 12 and the one gap of 3 between them; no gap follows the last line. As the
	// second argument, -1 means the last line.
	EXPECT_EQ(view.TextHeight(0, 1), 12 + 12 + 3);
	EXPECT_EQ(view.TextHeight(0, -1), 27);
	EXPECT_EQ(view.TextHeight(-1, 1), 0);
	EXPECT_EQ(view.LineWidth(0), 6);
	EXPECT_EQ(view.LineWidth(5), 0);
	// A point in the gap between the lines has neither line nor offset.
	EXPECT_EQ(view.LineAt(YPoint(2, 13.5f), false), -1);
	EXPECT_EQ(view.OffsetAt(YPoint(2, 13.5f), false), -1);
	EXPECT_EQ(view.LineAt(YPoint(2, 16), false), 1);
	EXPECT_EQ(view.LineAt(YPoint(2, 40), false), -1);
	// Detached, nothing is visible.
	EXPECT_EQ(view.LineAt(YPoint(2, 2), true), -1);
	float width, height;
	view.GetPreferredSize(&width, &height);
	EXPECT_EQ(width, 6 + 2);
	EXPECT_EQ(height, 27 + 2);
}

TEST(TextView, PointsAndOffsetsFollowTheRunsAndTheirGaps)
{
	RecordingApp app;
	YTextView view(YRect(0, 0, 199, 99), "text", YRect(10, 5, 189, 94), Y_FOLLOW_NONE, 0);
	y_text_run_array *runs = Runs({TextRun(0, kBlack), TextRun(2, kRed, 24)});
	view.SetText("abcd\nxy", runs);
	free(runs);
	// Line 0: "ab" at 12 points (12 wide), the gap max(0.6, 1.2), "cd" at 24 (24 wide).
	EXPECT_FLOAT_EQ(view.LineWidth(0), 12 + 1.2f + 24);
	EXPECT_EQ(view.LineHeight(0), 24);
	float height = 0;
	// Inside a run the run's own gap comes after the characters before the offset.
	YPoint p = view.PointAt(1, &height);
	EXPECT_FLOAT_EQ(p.x, 10 + 6 + 0.6f);
	EXPECT_FLOAT_EQ(p.y, 5 + 18 - 9);	// the line's ascent less the run font's
	EXPECT_EQ(height, 12);
	p = view.PointAt(2, &height, true);
	EXPECT_FLOAT_EQ(p.x, 10 + 12 + 1.2f);
	EXPECT_FLOAT_EQ(p.y, 5);
	EXPECT_EQ(height, 24);
	p = view.PointAt(6, &height, true);		// "y" on line 1, in the big run
	EXPECT_FLOAT_EQ(p.x, 10 + 12 + 1.2f);
	EXPECT_FLOAT_EQ(p.y, 5 + 24 + 3);
	p = view.PointAt(7, &height);
	EXPECT_EQ(p.x, -1);
	EXPECT_EQ(height, 0);
	EXPECT_EQ(view.PointAt(-1).y, -1);
	// The walk: "b" starts at 16 + 0.6, "c" at 16.6 + 6 + 1.2.
	EXPECT_EQ(view.OffsetAt(YPoint(5, 10), false), 0);
	// The result is the offset behind the character hit: 16.5 is still before b and gives 1, 17
	// lies in b and gives 2. 23.8 is just where c starts and does not yet count as inside it; 24
	// does and gives 3.
	EXPECT_EQ(view.OffsetAt(YPoint(16.5f, 10), false), 1);
	EXPECT_EQ(view.OffsetAt(YPoint(17, 10), false), 2);
	EXPECT_EQ(view.OffsetAt(YPoint(23.8f, 10), false), 2);
	EXPECT_EQ(view.OffsetAt(YPoint(24, 10), false), 3);
	EXPECT_EQ(view.OffsetAt(YPoint(100, 10), false), 4);
	EXPECT_EQ(view.OffsetAt(YPoint(100, 40), false), 7);
	EXPECT_EQ(view.OffsetAt(YPoint(100, 40), false, true), 7);
}

TEST(TextView, TheRegionOfARangeCoversItLineByLine)
{
	RecordingApp app;
	YTextView view(YRect(0, 0, 99, 99), "text", YRect(), Y_FOLLOW_NONE, 0);
	view.SetText("abc\ndefg\nhi");
	YRegion region;
	view.GetTextRegion(1, 10, &region);
	// (6.6, 0, 18, 12), (0, 15, 24, 27), (0, 30, 6.6, 42): "b" on starts after "a" and a gap.
	std::string rects;
	for (int32 i = 0; i < region.CountRects(); i++)
		rects += RectText(region.RectAt(i));
	ASSERT_EQ(region.CountRects(), 3) << rects;
	EXPECT_EQ(RectText(region.Frame()), "(0,0,24,42)") << rects;
	EXPECT_TRUE(region.Contains(YPoint(7, 1))) << rects;
	EXPECT_FALSE(region.Contains(YPoint(6.5f, 1))) << rects;
	EXPECT_TRUE(region.Contains(YPoint(17.5f, 11.5f))) << rects;
	EXPECT_FALSE(region.Contains(YPoint(18.5f, 11))) << rects;
	EXPECT_TRUE(region.Contains(YPoint(0, 20))) << rects;
	EXPECT_TRUE(region.Contains(YPoint(23.5f, 26.5f))) << rects;
	EXPECT_FALSE(region.Contains(YPoint(5, 13.5f))) << rects;	// the gap
	EXPECT_TRUE(region.Contains(YPoint(6, 41))) << rects;
	EXPECT_FALSE(region.Contains(YPoint(7, 41))) << rects;
	for (auto range : std::vector<std::pair<int32, int32>>{{-1, 3}, {11, 12}, {3, 3}, {4, 2}}) {
		// On the first pass the region still holds three rectangles, so the count of 0 also shows
		// that a bad range clears it. 11 is the text's length, where nothing is left to cover.
		view.GetTextRegion(range.first, range.second, &region);
		EXPECT_EQ(region.CountRects(), 0) << range.first << "," << range.second;
	}
	view.GetTextRegion(9, -1, &region);
	EXPECT_EQ(RectText(region.Frame()), "(0,30,12.6,42)");
}

TEST(TextView, TextCopiesAndCharacters)
{
	RecordingApp app;
	YTextView view(YRect(0, 0, 99, 99), "text", YRect(), Y_FOLLOW_NONE, 0);
	view.SetText("h\xC3\xA9llo");
	EXPECT_EQ(view.TextLength(), 6);
	EXPECT_EQ(view.TextChars(), 5);
	EXPECT_EQ(view.ByteAt(0), 'h');
	EXPECT_EQ(view.ByteAt(6), 0);
	uint8 length = 0;
	const char *character = view.CharAt(1, &length);
	EXPECT_EQ(std::string(character, length), "\xC3\xA9");
	char buffer[8];
	// GetText writes no terminating NUL. The dots prove it: the byte behind the copied ones must
	// still be a dot.
	memset(buffer, '.', sizeof(buffer));
	view.GetText(1, 3, buffer);
	EXPECT_EQ(std::string(buffer, 4), "\xC3\xA9l.");
	memset(buffer, '.', sizeof(buffer));
	view.GetText(1, 2, buffer, 8, true);
	EXPECT_EQ(std::string(buffer, 4), "\xC3\xA9l.");
	memset(buffer, '.', sizeof(buffer));
	view.GetText(4, -1, buffer, 8, false);
	EXPECT_EQ(std::string(buffer, 3), "lo.");
	memset(buffer, '.', sizeof(buffer));
	// The buffer size is a hard limit in bytes and can cut a character in half, as here. A caller
	// who needs whole characters has to leave room for them.
	view.GetText(0, 100, buffer, 2, false);
	EXPECT_EQ(std::string(buffer, 3), "h\xC3.");
	memset(buffer, '.', sizeof(buffer));
	view.GetText(-1, 2, buffer, 8, false);
	view.GetText(0, 0, buffer, 8, false);
	view.GetText(9, 2, buffer, 8, false);
	EXPECT_EQ(std::string(buffer, 2), "..");
	int32 start, end;
	// The characters 1 and 2 take three bytes, so the end 3 in characters is stored as byte 4 and
	// comes back as 3 when asked for in characters.
	view.Select(1, 3, true);
	ASSERT_TRUE(view.GetSelection(&start, &end));
	EXPECT_EQ(start, 1);
	EXPECT_EQ(end, 4);
	ASSERT_TRUE(view.GetSelection(&start, &end, true));
	EXPECT_EQ(end, 3);
	view.Select(-1, 3, true);
	EXPECT_FALSE(view.GetSelection(&start, &end));
	EXPECT_EQ(start, 0);
	EXPECT_EQ(end, 0);
}

class FileFixture : public testing::Test {
protected:
	// Writes by count, so the bytes may hold NULs. The path is fixed, so a second call replaces
	// the file. The checks are EXPECT because ASSERT can't be used in a function that returns a
	// value.
	std::string Write(const std::string &bytes)
	{
		std::string path = fTree / "text";
		int fd = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
		EXPECT_GE(fd, 0);
		EXPECT_EQ(write(fd, bytes.data(), bytes.size()), (ssize_t)bytes.size());
		close(fd);
		return path;
	}
	storage_test::TempTree fTree;
};

TEST_F(FileFixture, SetTextFromAFileCapsTheSizeAndPutsThePositionBack)
{
	RecordingApp app;
	YTextView view(YRect(0, 0, 99, 99), "text", YRect(), Y_FOLLOW_NONE, 0);
	YFile file(Write("hello\nworld").c_str(), Y_READ_ONLY);
	ASSERT_EQ(file.InitCheck(), Y_OK);
	// A position that differs from the offsets read below, so that a missing restore would show.
	ASSERT_EQ(file.Seek(3, Y_SEEK_SET), 3);
	// The largest size would overflow size + 1 in 32 bits.
	view.SetText(&file, 0, 0x7FFFFFFF);
	EXPECT_EQ(TextOf(view), "hello\nworld");
	EXPECT_EQ(view.CountLines(), 2);
	EXPECT_EQ(file.Position(), 3);
	// Five bytes remain from 6 on; a size beyond the end of the file just reads to its end. An
	// offset past the end, as in the next call, empties the text.
	view.SetText(&file, 6, 0x7FFFFFFF);
	EXPECT_EQ(TextOf(view), "world");
	view.SetText(&file, 20, 5);
	EXPECT_EQ(TextOf(view), "");
	view.SetMaxBytes(3);
	view.SetText(&file, 0, 0x7FFFFFFF);
	EXPECT_EQ(TextOf(view), "hel");
	view.SetText(static_cast<YFile *>(nullptr), 0, 4);
	EXPECT_EQ(TextOf(view), "");
	EXPECT_EQ(file.Position(), 3);
}

TEST_F(FileFixture, AFileHoldingNulBytesGivesTheTextBeforeTheFirstOne)
{
	RecordingApp app;
	YTextView view(YRect(0, 0, 99, 99), "text", YRect(), Y_FOLLOW_NONE, 0);
	YFile file(Write(std::string("ab\0cd\0", 6)).c_str(), Y_READ_ONLY);
	view.SetText(&file, 0, 6);
	EXPECT_EQ(view.TextLength(), 2);
	EXPECT_EQ(TextOf(view), "ab");
	// Starting at 3 skips the first NUL. Three bytes are left in the file, and the text ends
	// before the second NUL.
	view.SetText(&file, 3, 6);
	EXPECT_EQ(TextOf(view), "cd");
}

// A window that is not shown, locked by the test, with one text view.
class DrawnText {
public:
	// The window takes the view over with AddChild, so the view is not deleted here. The lock and
	// the disabled updates last until the destructor. A test has to make its RecordingApp first,
	// so that the window goes before the app.
	explicit DrawnText(YRect frame = YRect(0, 0, 99, 49))
	{
		fWindow = new YWindow(YRect(0, 0, 99, 49), "text", Y_TITLED_WINDOW, 0);
		fView = new YTextView(frame, "text", YRect(), Y_FOLLOW_NONE, Y_WILL_DRAW);
		fWindow->AddChild(fView);
		EXPECT_TRUE(fWindow->Lock());
		fWindow->DisableUpdates();
	}
	~DrawnText()
	{
		fWindow->EnableUpdates();
		fWindow->Quit();
	}
	// The context's colour and font setters and the pixmap's drawing calls of one Draw.
	Texts Draw(YRect rect)
	{
		// The log keeps growing through a test. The loop below counts this mark down to skip the
		// older calls, and what remains belongs to this Draw.
		size_t mark = recording::TheLog().Mark();
		fView->Draw(rect);
		std::string context = recording::ContextOf(fView)->Name();
		std::string pixmap = recording::Pixmap(fWindow)->Name();
		Texts calls;
		for (const recording::Call &call : recording::TheLog().Calls()) {
			if (mark > 0) {
				mark--;
				continue;
			}
			// Two names sort the calls: colours are set on the view's context, while drawing lands
			// on the window's pixmap. The first argument of a pixmap call is cut off with its
			// comma, so a FillRect shows its coordinates alone. Calls on other objects are
			// dropped.
			if (call.object == context && call.method == "SetHighColor")
				calls.push_back("high " + call.args);
			else if (call.object == pixmap)
				calls.push_back(call.method + "(" + call.args.substr(call.args.find(',') + 2)
					+ ")");
		}
		return calls;
	}
	y_rgb_color Pixel(int32 x, int32 y) { return recording::Pixmap(fWindow)->Pixel(x, y); }

	YWindow *fWindow;
	YTextView *fView;
};

// The steps of a Draw from the background fill on: the colours as they change, the fills and
// lines, and each string.
Texts
Steps(const Texts &calls)
{
	// Text reaches the pixmap as DrawPixmap or as StrokePoints. Both become "DrawString", so the
	// steps do not depend on how glyphs are drawn, as long as one string is one such call.
	Texts steps;
	std::string high;
	bool started = false;
	for (const std::string &call : calls) {
		// Stays true once the first fill has come, so colours set before the background fill are
		// not listed.
		started |= call.compare(0, 8, "FillRect") == 0;
		if (!started)
			continue;
		if (call.compare(0, 4, "high") == 0) {
			// The comparison is with the last colour seen: red, red, blue gives two steps, while
			// red, blue, red gives three.
			if (call != high)
				steps.push_back(call);
			high = call;
		} else if (call.compare(0, 8, "FillRect") == 0 || call.compare(0, 10, "StrokeLine") == 0)
			steps.push_back(call);
		else if (call.compare(0, 10, "DrawPixmap") == 0 || call.compare(0, 12, "StrokePoints") == 0)
			steps.push_back("DrawString");
	}
	return steps;
}

Texts
Highs(const Texts &calls)
{
	Texts highs;
	for (const std::string &step : Steps(calls)) {
		if (step.compare(0, 4, "high") == 0)
			highs.push_back(step);
	}
	return highs;
}

TEST(TextViewDraw, ALineOfTwoRunsDrawsColourTextUnderlineAndTheCaretPerRun)
{
	RecordingApp app;
	DrawnText drawn;
	y_text_run_array *runs = Runs({TextRun(0, kRed, 12, true), TextRun(2, kBlue)});
	drawn.fView->SetText("abcd", runs);
	free(runs);
	Texts calls = drawn.Draw(drawn.fView->Bounds());
	// The order matters: the caret at 0 belongs to the first run and is drawn with it, in a colour
	// of its own, before the second run sets blue.
	std::vector<std::string> wanted = {
		"FillRect(0, 0, 99, 49)",					// the background
		"high (255,0,0,255)",
		"DrawString",								// "ab" from (0, 10)
		"StrokeLine(0, 10, 12, 10)",				// its underline
		"high (51,51,51,255)",						// the caret colour
		"FillRect(0, 0, 0, 12)",					// the caret: zero wide, 9 + 1 up, 3 - 1 down
		"high (0,0,255,255)",
		"DrawString",								// "cd" from (13.2, 10)
	};
	Texts shown = Steps(calls);
	// The caret colour is the document cursor colour.
	y_rgb_color cursor = y_ui_color(Y_DOCUMENT_CURSOR_COLOR);
	wanted[4] = "high " + recording::ColorText(cursor);
	EXPECT_EQ(shown, wanted);
	// The glyph boxes: "a" from x 0 in red, "c" from x 13 in blue; the caret over x 0.
	EXPECT_TRUE(SameColor(drawn.Pixel(2, 5), kRed));
	EXPECT_TRUE(SameColor(drawn.Pixel(14, 5), kBlue));
	EXPECT_TRUE(SameColor(drawn.Pixel(0, 5), cursor));
	EXPECT_TRUE(SameColor(drawn.Pixel(6, 10), kRed));	// the underline
}

TEST(TextViewDraw, WithoutStyleEverythingIsPlainBlackAndTheRunsComeBack)
{
	RecordingApp app;
	DrawnText drawn;
	y_text_run_array *runs = Runs({TextRun(0, kRed, 24), TextRun(2, kBlue)});
	drawn.fView->SetText("abcd", runs);
	free(runs);
	// Keeps the caret out, whose colour would otherwise join the lists below.
	drawn.fView->MakeEditable(false);
	drawn.fView->SetStylable(false);
	EXPECT_EQ(drawn.fView->LineHeight(0), 12);
	EXPECT_EQ(drawn.fView->LineWidth(0), 24);
	Texts highs = Highs(drawn.Draw(drawn.fView->Bounds()));
	EXPECT_EQ(highs, Texts{"high (0,0,0,255)"});
	EXPECT_TRUE(SameColor(drawn.Pixel(2, 5), kBlack));
	// The runs were put aside, not lost, so the big first run sets the line height again.
	drawn.fView->SetStylable(true);
	EXPECT_EQ(drawn.fView->LineHeight(0), 24);
	highs = Highs(drawn.Draw(drawn.fView->Bounds()));
	EXPECT_EQ(highs, (Texts{"high (255,0,0,255)", "high (0,0,255,255)"}));
}

TEST(TextViewDraw, SelectionBackgroundAndDisabledColours)
{
	RecordingApp app;
	DrawnText drawn;
	drawn.fView->SetText("abcd\nef");
	drawn.fView->MakeEditable(false);
	// The break is at 4 and e at 5, so the selection covers b to d, the break and e, but not f.
	drawn.fView->Select(1, 6);
	y_rgb_color background = {200, 220, 240, 255};
	drawn.fView->SetTextBackground(background);
	drawn.Draw(drawn.fView->Bounds());
	y_rgb_color highlight = y_ui_color(Y_DOCUMENT_HIGHLIGHT_COLOR);
	EXPECT_TRUE(SameColor(drawn.Pixel(60, 40), background));
	// Between the glyph boxes (each 5 of its 6 columns): "b" is selected, "a" not.
	EXPECT_TRUE(SameColor(drawn.Pixel(11, 5), highlight));
	EXPECT_TRUE(SameColor(drawn.Pixel(5, 5), background));
	EXPECT_TRUE(SameColor(drawn.Pixel(10, 13), background));	// the gap between the lines
	EXPECT_TRUE(SameColor(drawn.Pixel(5, 20), highlight));		// line 1 up to "e"
	EXPECT_TRUE(SameColor(drawn.Pixel(11, 20), background));
	// Background, highlight and text are each greyed against the view colour. The view has to be
	// drawn again before the probes, as the pixmap still holds the enabled picture.
	drawn.fView->SetEnabled(false);
	drawn.Draw(drawn.fView->Bounds());
	y_rgb_color view = drawn.fView->ViewColor();
	EXPECT_TRUE(SameColor(drawn.Pixel(60, 40), background.disable_copy(view)));
	EXPECT_TRUE(SameColor(drawn.Pixel(11, 5), highlight.disable_copy(view)));
	EXPECT_TRUE(SameColor(drawn.Pixel(2, 5), kBlack.disable_copy(view)));
}

// Two runs (the first underlined), a selection over both lines and the caret, then the same
// disabled: probes from the geometry, and the pictures against their goldens.
TEST(TextViewDraw, StyledTextWithSelectionAndCaretMatchesItsGoldens)
{
	RecordingApp app;
	DrawnText drawn(YRect(0, 0, 99, 49));
	// Runs and selection overlap without sharing borders: the blue run goes from d over the break
	// to h, the selection from c to g. Both small and big text is therefore drawn selected and
	// unselected.
	y_text_run_array *runs = Runs({TextRun(0, kRed, 12, true), TextRun(3, kBlue, 24),
		TextRun(9, kBlack)});
	drawn.fView->SetText("abcde\nfghij", runs);
	free(runs);
	drawn.fView->Select(2, 8);
	const YRect bounds = drawn.fView->Bounds();
	// Collects row by row from the top left, 100 by 50 values for the golden check. The bounds
	// include their right and bottom edges, hence the <=.
	auto pixels = [&] {
		std::vector<y_rgb_color> all;
		for (int32 y = 0; y <= (int32)bounds.bottom; y++) {
			for (int32 x = 0; x <= (int32)bounds.right; x++)
				all.push_back(drawn.Pixel(x, y));
		}
		return all;
	};
	drawn.Draw(bounds);
	const y_rgb_color highlight = y_ui_color(Y_DOCUMENT_HIGHLIGHT_COLOR);
	// Line 0 is 24 high (the big run), its baseline at 19: the underline of "abc" on row 19,
	// the caret at x 0 from 19 - 9 - 1 to 19 + 3 - 1.
	EXPECT_TRUE(SameColor(drawn.Pixel(3, 19), kRed));
	EXPECT_TRUE(SameColor(drawn.Pixel(0, 12), y_ui_color(Y_DOCUMENT_CURSOR_COLOR)));
	EXPECT_TRUE(SameColor(drawn.Pixel(17, 12), highlight));		// right of the box of "c"
	EXPECT_TRUE(SameColor(drawn.Pixel(5, 12), y_ui_color(Y_DOCUMENT_BACKGROUND_COLOR)));
	EXPECT_TRUE(control_test::PixelsMatchGolden(pixels(), 100, 50, "textview-styled"));
	drawn.fView->SetEnabled(false);
	drawn.Draw(bounds);
	const y_rgb_color view = drawn.fView->ViewColor();
	EXPECT_TRUE(SameColor(drawn.Pixel(3, 19), kRed.disable_copy(view)));
	EXPECT_TRUE(SameColor(drawn.Pixel(17, 12), highlight.disable_copy(view)));
	EXPECT_TRUE(control_test::PixelsMatchGolden(pixels(), 100, 50, "textview-disabled"));
}

TEST(TextViewDraw, AnEmptyTextDrawsNothing)
{
	RecordingApp app;
	DrawnText drawn;
	drawn.fView->SetText("");
	// The empty text counts as one line, yet not even the background fill shows up among the
	// calls.
	EXPECT_EQ(drawn.fView->CountLines(), 1);
	EXPECT_TRUE(drawn.Draw(drawn.fView->Bounds()).empty());
}

TEST(TextView, OnlyTheTextBackgroundRedraws)
{
	RecordingApp app;
	DrawnText drawn;
	// Drops what building the window may have marked, so that the calls below are judged alone.
	YWindowInspector::ForgetUpdates(drawn.fWindow);
	drawn.fView->SetText("abc\ndef");
	drawn.fView->Select(0, 2);
	drawn.fView->SetStylable(false);
	drawn.fView->SetMaxBytes(2);
	// Edits, selection, style switch and limit leave nothing marked for redrawing, so a caller
	// that wants them on screen has to ask for it.
	EXPECT_FALSE(YWindowInspector::ExposeRect(drawn.fWindow).IsValid());
	drawn.fView->SetTextBackground({1, 2, 3, 255});
	EXPECT_TRUE(YWindowInspector::ExposeRect(drawn.fWindow).IsValid());
}

TEST(TextView, ScrollToOffsetMovesOnlyTheTargetOfItsScrollView)
{
	RecordingApp app;
	YWindow *window = new YWindow(YRect(0, 0, 199, 99), "scroll", Y_TITLED_WINDOW, 0);
	YTextView *view = new YTextView(YRect(0, 0, 150, 60), "text", YRect(), Y_FOLLOW_ALL,
		Y_WILL_DRAW);
	std::string text;
	for (int i = 0; i < 40; i++)
		text += "line " + std::to_string(i) + "\n";
	view->SetText(text.c_str());
	// The text ends with a break, so there are 41 lines: 41 * 12 + 40 * 3 = 612 pixels.
	view->ResizeTo(150, view->TextHeight(0, -1));
	YScrollView *scroll = new YScrollView(YRect(0, 0, 150, 60), "scroll", view, Y_FOLLOW_NONE,
		0, false, true);
	// Has the same text and the same parent, but is not the view handed to the scroll view's
	// constructor.
	YTextView *other = new YTextView(YRect(0, 0, 150, 600), "other", YRect(), Y_FOLLOW_NONE, 0);
	other->SetText(text.c_str());
	scroll->AddChild(other);
	window->AddChild(scroll);
	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(view->Parent(), scroll);
	view->ScrollToOffset(view->OffsetAt(20));
	EXPECT_EQ(view->VisibleBounds().top, 20 * 15);
	view->GoToLine(30);
	EXPECT_EQ(view->CurrentLine(), 30);
	EXPECT_EQ(view->VisibleBounds().top, 30 * 15);
	// Already visible: no scrolling.
	view->ScrollToOffset(view->OffsetAt(31));
	EXPECT_EQ(view->VisibleBounds().top, 30 * 15);
	// Not the target: nothing.
	other->ScrollToOffset(other->OffsetAt(30));
	EXPECT_EQ(other->VisibleBounds().top, 0);
	window->Quit();
}

}	// namespace
