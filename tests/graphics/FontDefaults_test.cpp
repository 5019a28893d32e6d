// The default fonts: the platform's (through the provider) when registered, then the nine
// environment variables, then the table.

#include <yolxx/graphics/FontRegistry.h>

#include <stdlib.h>

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/FontTestUtil.h"

using namespace font_test;

namespace {

// The font a test expects. The names field holds family and style joined with a slash, as in
// "times/medium", to match what NamesOf returns.
struct Expected {
	std::string names;
	float size;
	float shear;
};

// The spacing of 0.05 and the unset bold style are fixed here because all three defaults share
// them, even the bold one, whose weight comes from its style name. A null font ends this helper
// but not the calling test, so the caller's later checks still run; the text in what tells which
// font failed.
void
ExpectFont(const YFont *font, const Expected &expected, const std::string &what)
{
	ASSERT_NE(font, (const YFont *)NULL) << what;
	EXPECT_EQ(NamesOf(*font), expected.names) << what;
	EXPECT_EQ(font->Size(), expected.size) << what;
	EXPECT_EQ(font->Shear(), expected.shear) << what;
	EXPECT_FLOAT_EQ(font->Spacing(), 0.05f) << what;
	EXPECT_FALSE(font->IsBoldStyle()) << what;
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
size_t
Occurrences(const std::string &text, const std::string &part)
{
	size_t count = 0;
	for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
		count++;
	return count;
}

typedef FontTest FontDefaultsTest;

TEST_F(FontDefaultsTest, TheTableDecidesAndWarnsTwicePerFontWithoutPlatformOrVariables)
{
	std::string out = Init();
	ExpectFont(yol_plain_font, {"helvetica/medium", 12, 90}, "plain");
	ExpectFont(yol_bold_font, {"helvetica/bold", 12, 90}, "bold");
	ExpectFont(yol_fixed_font, {"times/medium", 10, 70}, "fixed");
	for (const char *kind : {"PLAIN", "BOLD", "FIXED"}) {
		std::string k(kind);
		// Family and style share one warning and the size has its own, which gives two warnings
		// for each font.
		EXPECT_EQ(Occurrences(out, "[FONT]: $YOL_" + k + "_FONT_FAMILY = 0 || $YOL_" + k
			+ "_FONT_STYLE = 0"), 1u) << out;
		EXPECT_EQ(Occurrences(out, "[FONT]: $YOL_" + k + "_FONT_SIZE = 0"), 1u) << out;
	}
	// Three fonts with two warnings each make 6. The total also shows that no other warning was
	// printed.
	EXPECT_EQ(Occurrences(out, "Warning: "), 6u) << out;
}

TEST_F(FontDefaultsTest, ThePlatformsFontsComeFirstAndTheVariablesAreNotRead)
{
	SetPlatform(YOL_PLAIN_FONT, "DejaVu Sans", "Book", 13);
	SetPlatform(YOL_BOLD_FONT, "DejaVu Sans", "Bold", 14);
	SetPlatform(YOL_FIXED_FONT, "DejaVu Sans Mono", "Book", 11);
	// These variables name a registered font and a usable size, so if they were read the plain
	// font would become times/medium at 30 instead of the platform's font at 13.
	setenv("YOL_PLAIN_FONT_FAMILY", "times", 1);
	setenv("YOL_PLAIN_FONT_STYLE", "medium", 1);
	setenv("YOL_PLAIN_FONT_SIZE", "30", 1);
	std::string out = Init();
	ExpectFont(yol_plain_font, {"DejaVu Sans/Book", 13, 90}, "plain");
	ExpectFont(yol_bold_font, {"DejaVu Sans/Bold", 14, 90}, "bold");
	ExpectFont(yol_fixed_font, {"DejaVu Sans Mono/Book", 11, 70}, "fixed");
	EXPECT_EQ(Occurrences(out, "Warning: "), 0u) << out;
}

TEST_F(FontDefaultsTest, WithoutAProviderTheVariablesDecide)
{
	// A null provider means there is no platform font to ask for, so the search starts at the
	// variables. The plain font has none set and falls back to the table in the same run, which
	// shows that the kinds are resolved separately.
	yol_font_set_default_provider(NULL);
	setenv("YOL_BOLD_FONT_FAMILY", "DejaVu Sans", 1);
	setenv("YOL_BOLD_FONT_STYLE", "Bold", 1);
	setenv("YOL_BOLD_FONT_SIZE", "15", 1);
	Init();
	ExpectFont(yol_bold_font, {"DejaVu Sans/Bold", 15, 90}, "bold");
	ExpectFont(yol_plain_font, {"helvetica/medium", 12, 90}, "plain");
}

// One row of the table below: the variables to set, the one font to look at and what it should be.
// The other two fonts are not checked for that row.
struct VariableCase {
	const char *name;
	std::vector<std::pair<const char *, const char *>> variables;
	yol_font_kind kind;
	Expected expected;
	// Warnings for the kind's names and size.
	size_t nameWarnings;
	size_t sizeWarnings;
};

// The platform names fonts the registry does not hold, so each font falls through to its
// variables; each row sets some of them.
TEST_F(FontDefaultsTest, EachVariableOverridesTheTableWhenThePlatformsFontIsNotRegistered)
{
	// Family and style count only as a pair: with one of them missing the names come from the
	// table and the names warning appears. A pair that is set but not registered also ends at the
	// table, yet without that warning. Size is decided separately, and leading digits are enough,
	// so "14x" gives 14 and no warning.
	const VariableCase cases[] = {
		{"plain names", {{"YOL_PLAIN_FONT_FAMILY", "DejaVu Sans"},
			{"YOL_PLAIN_FONT_STYLE", "Book"}}, YOL_PLAIN_FONT, {"DejaVu Sans/Book", 12, 90}, 0, 1},
		{"plain size", {{"YOL_PLAIN_FONT_SIZE", "14x"}}, YOL_PLAIN_FONT,
			{"helvetica/medium", 14, 90}, 1, 0},
		{"plain empty size", {{"YOL_PLAIN_FONT_SIZE", ""}}, YOL_PLAIN_FONT,
			{"helvetica/medium", 12, 90}, 1, 1},
		{"plain family alone", {{"YOL_PLAIN_FONT_FAMILY", "DejaVu Sans"}}, YOL_PLAIN_FONT,
			{"helvetica/medium", 12, 90}, 1, 1},
		{"plain style alone", {{"YOL_PLAIN_FONT_STYLE", "Book"}}, YOL_PLAIN_FONT,
			{"helvetica/medium", 12, 90}, 1, 1},
		{"bold names", {{"YOL_BOLD_FONT_FAMILY", "DejaVu Sans"},
			{"YOL_BOLD_FONT_STYLE", "Bold"}}, YOL_BOLD_FONT, {"DejaVu Sans/Bold", 12, 90}, 0, 1},
		{"bold size", {{"YOL_BOLD_FONT_SIZE", "18"}}, YOL_BOLD_FONT, {"helvetica/bold", 18, 90},
			1, 0},
		{"fixed names", {{"YOL_FIXED_FONT_FAMILY", "DejaVu Sans Mono"},
			{"YOL_FIXED_FONT_STYLE", "Book"}}, YOL_FIXED_FONT,
			{"DejaVu Sans Mono/Book", 10, 70}, 0, 1},
		{"fixed size", {{"YOL_FIXED_FONT_SIZE", "9"}}, YOL_FIXED_FONT, {"times/medium", 9, 70},
			1, 0},
		// Names choose among registered fonts only, by exact name: anything else is the table.
		{"unknown names", {{"YOL_FIXED_FONT_FAMILY", "courier"},
			{"YOL_FIXED_FONT_STYLE", "medium"}}, YOL_FIXED_FONT, {"times/medium", 10, 70}, 0, 1},
		{"other case", {{"YOL_PLAIN_FONT_FAMILY", "Helvetica"},
			{"YOL_PLAIN_FONT_STYLE", "Medium"}}, YOL_PLAIN_FONT, {"helvetica/medium", 12, 90}, 0,
			1},
		{"a path is only a name", {{"YOL_PLAIN_FONT_FAMILY", "/tmp/evil.ttf"},
			{"YOL_PLAIN_FONT_STYLE", "../../etc/passwd"}}, YOL_PLAIN_FONT,
			{"helvetica/medium", 12, 90}, 0, 1},
		// A bitmap-only family takes its first fixed size, whatever the variable says.
		{"fixed sizes only", {{"YOL_PLAIN_FONT_FAMILY", "fixedonly"},
			{"YOL_PLAIN_FONT_STYLE", "regular"}, {"YOL_PLAIN_FONT_SIZE", "14"}}, YOL_PLAIN_FONT,
			{"fixedonly/regular", 9, 90}, 0, 0},
		// A size that is no positive number keeps the table's size (and says so).
		{"no number", {{"YOL_BOLD_FONT_SIZE", "big"}}, YOL_BOLD_FONT, {"helvetica/bold", 12, 90},
			1, 1},
		{"negative", {{"YOL_BOLD_FONT_SIZE", "-4"}}, YOL_BOLD_FONT, {"helvetica/bold", 12, 90},
			1, 1},
		{"overflow", {{"YOL_BOLD_FONT_SIZE", "99999999999999999999999"}}, YOL_BOLD_FONT,
			{"helvetica/bold", 12, 90}, 1, 1},
	};
	// Both arrays are indexed by the row's kind, so their order must follow the values of
	// yol_font_kind.
	const char *kinds[] = {"PLAIN", "BOLD", "FIXED"};
	YFont **fonts[] = {&yol_plain_font, &yol_bold_font, &yol_fixed_font};
	for (const VariableCase &c : cases) {
		// Initialising a registry that is already up rebuilds nothing, so without this cancel
		// later rows would still see the fonts of the first.
		yol_font_cancel();
		for (const char *name : kVariables)
			unsetenv(name);
		// The size 99 appears in no expected result, so a platform size used without its font
		// would show up at once.
		for (yol_font_kind kind : {YOL_PLAIN_FONT, YOL_BOLD_FONT, YOL_FIXED_FONT})
			SetPlatform(kind, "not", "registered", 99);
		for (const auto &variable : c.variables)
			setenv(variable.first, variable.second, 1);
		std::string out = Init();
		ExpectFont(*fonts[c.kind], c.expected, c.name);
		std::string k = kinds[c.kind];
		EXPECT_EQ(Occurrences(out, "$YOL_" + k + "_FONT_FAMILY = 0 || $YOL_" + k
			+ "_FONT_STYLE = 0"), c.nameWarnings) << c.name << "\n" << out;
		// The searched text stops before the value, so the warning is counted whatever value it
		// reports.
		EXPECT_EQ(Occurrences(out, "$YOL_" + k + "_FONT_SIZE = "), c.sizeWarnings)
			<< c.name << "\n" << out;
	}
}

TEST_F(FontDefaultsTest, WithNoFontOfTheTableTheFirstStyleOfTheFirstFamilyIsTaken)
{
	// Neither helvetica nor times is present, so the table's names cannot be found. Size and shear
	// still come from the table, which is why the two fonts share Only/One but differ in 12 and 90
	// against 10 and 70.
	fEngine.fFonts = {{"Only", "One", true, {}}, {"Only", "Two", true, {}}};
	EXPECT_TRUE(yol_font_init());
	ExpectFont(yol_plain_font, {"Only/One", 12, 90}, "plain");
	ExpectFont(yol_fixed_font, {"Only/One", 10, 70}, "fixed");
}

TEST_F(FontDefaultsTest, CancelBetweenInitsBuildsTheDefaultsAgain)
{
	Init();
	YFontEngine *before = yol_plain_font->Engine();
	ASSERT_NE(before, (YFontEngine *)NULL);
	yol_font_cancel();
	SetPlatform(YOL_PLAIN_FONT, "times", "medium", 16);
	Init();
	ExpectFont(yol_plain_font, {"times/medium", 16, 90}, "plain");
	// Each of the two inits asked the graphics engine for its fonts once.
	EXPECT_EQ(fEngine.fUpdates, 2);
}

}	// namespace
