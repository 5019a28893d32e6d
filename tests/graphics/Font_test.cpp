/*
 * Tests YFont as a value: its attributes, its lookup in the font registry, its copies and
 * comparisons, and the measuring it passes to an attached engine. The fixture fills the registry
 * with engines of fixed metrics, so the expected widths and heights can be worked out by hand. A
 * font keeps its attributes in a record and is attached to an engine that it does not own. The
 * tests take away the record, the engine or the means to attach and detach, and check what the
 * font still answers. An engine the registry has accepted goes with the registry at tear-down,
 * unless the test deletes it first.
 */
#include <yolxx/graphics/Font.h>

#include <math.h>
#include <string.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <yolxx/support/String.h>

#include "graphics/FontTestUtil.h"
#include "support/Alloc.h"

using namespace font_test;

namespace {

// NaN makes every ordered comparison false, so a check written as "size <= 0 is bad" would let it
// through.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Adds a filled registry to the base fixture, so names such as helvetica resolve from the first
// line of a test.
class FontValueTest : public FontTest {
protected:
	void SetUp() override
	{
		// The base goes first: it cancels the registry, installs the test graphics engine and
		// provider, and notes how many engines are alive. Fonts registered before it would be
		// cancelled again, and engines made before the count would upset the leak check in
		// TearDown.
		FontTest::SetUp();
		Init();
	}

	// A font on the registry's helvetica medium, size 10, spacing 0 (each byte measures 5).
	YFont Plain()
	{
		YFont font;
		EXPECT_EQ(font.SetFamilyAndStyle("helvetica", "medium"), Y_OK);
		// The initial spacing of 0.1 would add 0.1 * 10 = 1 to each byte and make it 6 instead of
		// 5.
		font.SetSpacing(0);
		return font;
	}
};

TEST_F(FontValueTest, ANewFontHasTheInitialValuesAndNoEngine)
{
	YFont font;
	EXPECT_EQ(font.Size(), 10);
	EXPECT_FLOAT_EQ(font.Spacing(), 0.1f);
	EXPECT_EQ(font.Shear(), 90);
	EXPECT_FALSE(font.IsBoldStyle());
	// The registry is filled by now, but a font stays without engine until a family is set, so
	// measuring gives 0 and the height is not written.
	EXPECT_EQ(font.Engine(), (YFontEngine *)NULL);
	EXPECT_EQ(font.FamilyAndStyle(), Y_FONT_CODE_NONE);
	EXPECT_EQ(font.StringWidth("abc"), 0);
	EXPECT_FALSE(font.IsScalable());
	EXPECT_FALSE(font.HasFixedSize());
	y_font_height height = {1, 2, 3};
	font.GetHeight(&height);
	EXPECT_EQ(height.ascent, 1) << "left as it was without engine";
	EXPECT_EQ(NamesOf(font), "");
}

// A font whose record could not be allocated must stay usable: getters give fixed fallbacks,
// setters do nothing, and the calls that report a status fail.
TEST_F(FontValueTest, AFontWithoutRecordReadsItsFallbacksAndIgnoresSetters)
{
	std::unique_ptr<YFont> font;
	{
		// The failure lasts only for this block. What goes wrong afterwards is therefore due to
		// the missing record and not to another failed allocation.
		YolAllocFailure failure(1);
		font.reset(new YFont);
	}
	ASSERT_EQ(YFontInspector::Info(*font), (const yol_font_info *)NULL);
	font->SetSize(20);
	font->SetSpacing(1);
	font->SetShear(100);
	font->SetBoldStyle(true);
	EXPECT_EQ(font->Size(), -1);
	EXPECT_EQ(font->Spacing(), 0);
	EXPECT_EQ(font->Shear(), -1);
	EXPECT_FALSE(font->IsBoldStyle());
	EXPECT_EQ(font->FamilyAndStyle(), Y_FONT_CODE_NONE);
	EXPECT_EQ(font->SetFamilyAndStyle("helvetica", "medium"), Y_ERROR);
	// Code 0 is helvetica medium, a valid font here, so the error can only come from the missing
	// record.
	EXPECT_EQ(font->SetFamilyAndStyle(0u), Y_ERROR);
	EXPECT_EQ(font->StringWidth("abc"), 0);
	int32 count = 7;
	EXPECT_EQ(font->CharWidths("abc", &count), (float *)NULL);
	// The count is reset even on refusal, so a caller looping up to it does not run over a NULL
	// array.
	EXPECT_EQ(count, 0);

	// Fonts without record are equal to each other only.
	std::unique_ptr<YFont> other;
	{
		YolAllocFailure failure(1);
		other.reset(new YFont);
	}
	EXPECT_TRUE(*font == *other);
	YFont plain;
	EXPECT_FALSE(*font == plain);
	EXPECT_TRUE(*font != plain);

	// A copy of it has the initial values; assigning to it makes it a record again.
	YFont copy(*font);
	EXPECT_EQ(copy.Size(), 10);
	YFont pointerCopy(font.get());
	EXPECT_EQ(pointerCopy.Size(), 10);
	*font = Plain();
	EXPECT_EQ(font->Size(), 10);
	EXPECT_NE(font->Engine(), (YFontEngine *)NULL);

	// Assigning from a font without record takes this font's record away.
	YFont victim = Plain();
	// Assignment copies the missing record too, unlike the copy constructor above, which starts a
	// fresh one.
	victim = *other;
	EXPECT_EQ(YFontInspector::Info(victim), (const yol_font_info *)NULL);
	EXPECT_EQ(victim.Size(), -1);
}

struct SetterCase {
	const char *name;
	float value;
	float size;
	float shear;
};

// Shear is clamped to 45..135, while a size that is not positive is refused and the old one kept.
// One value goes to both setters, so 200 is a good size but becomes shear 135, and 0 leaves the
// size at 10 but becomes shear 45.
TEST_F(FontValueTest, SettersClampShearAndIgnoreBadSizes)
{
	const SetterCase cases[] = {
		{"ordinary", 12, 12, 45},
		{"upright size", 100, 100, 100},
		{"zero", 0, 10, 45},
		{"negative", -3, 10, 45},
		{"nan", kNaN, 10, 45},
		{"shear above", 200, 200, 135},
		{"shear edge", 45, 45, 45},
		{"upright", 90, 90, 90},
		{"tiny positive", 0.25f, 0.25f, 45},
	};
	for (const SetterCase &c : cases) {
		YFont font;
		font.SetSize(c.value);
		// NaN has no place in the range, yet it must not be stored: it ends up as the lower bound,
		// 45.
		font.SetShear(c.value);
		EXPECT_EQ(font.Size(), c.size) << c.name;
		EXPECT_EQ(font.Shear(), c.shear) << c.name;
	}
	YFont font;
	font.SetSpacing(-7);
	EXPECT_EQ(font.Spacing(), -7) << "spacing is stored unchecked";
	font.SetBoldStyle(true);
	EXPECT_TRUE(font.IsBoldStyle());
}

// A code holds the family index in its upper 16 bits and the style index in its lower 16. Indices
// follow the order of registration, from 0: DejaVu Sans is the third family and Bold its second
// style, hence 2 and 1.
TEST_F(FontValueTest, FamilyAndStyleCodes)
{
	YFont font;
	// The "none" code is a bad argument, whereas a well-formed code that matches no font gives
	// Y_ERROR, as further down.
	EXPECT_EQ(font.SetFamilyAndStyle(Y_FONT_CODE_NONE), Y_BAD_VALUE);
	ASSERT_EQ(font.SetFamilyAndStyle("DejaVu Sans", "Bold"), Y_OK);
	EXPECT_EQ(font.FamilyAndStyle(), (2u << 16) | 1u);
	EXPECT_EQ(NamesOf(font), "DejaVu Sans/Bold");
	EXPECT_EQ(font.Engine(), yol_get_font_engine("DejaVu Sans", "Bold"));

	ASSERT_EQ(font.SetFamilyAndStyle((0u << 16) | 1u), Y_OK);
	EXPECT_EQ(NamesOf(font), "helvetica/bold");

	// Unknown names and codes leave the font as it was.
	font.SetSize(17);
	EXPECT_EQ(font.SetFamilyAndStyle("helvetica", "light"), Y_ERROR);
	// Names are matched with their case, so the capital H finds nothing.
	EXPECT_EQ(font.SetFamilyAndStyle("Helvetica", "bold"), Y_ERROR);
	EXPECT_EQ(font.SetFamilyAndStyle(NULL, "bold"), Y_ERROR);
	// The seven standard fonts form five families, 0 to 4, so family 9 does not exist.
	EXPECT_EQ(font.SetFamilyAndStyle((9u << 16) | 0u), Y_ERROR);
	EXPECT_EQ(NamesOf(font), "helvetica/bold");
	EXPECT_EQ(font.Size(), 17);
	EXPECT_EQ(font.Engine(), yol_get_font_engine("helvetica", "bold"));

	char family[128];
	char style[64];
	EXPECT_EQ(font.GetFamilyAndStyle(NULL, &style), Y_BAD_VALUE);
	EXPECT_EQ(font.GetFamilyAndStyle(&family, NULL), Y_BAD_VALUE);
	YFont none;
	EXPECT_EQ(none.GetFamilyAndStyle(&family, &style), Y_ERROR);
}

// The arrays are passed by address with their sizes in the type. A family gets at most 127 bytes
// and a style 63, which leaves room for the terminator, while the lookup by the full names still
// works.
TEST_F(FontValueTest, GetFamilyAndStyleTruncatesLongNamesToTheirBuffers)
{
	std::string longFamily(200, 'f');
	std::string longStyle(100, 's');
	TestFontEngine *engine = new TestFontEngine(longFamily.c_str(), longStyle.c_str());
	ASSERT_TRUE(yol_font_add(longFamily.c_str(), longStyle.c_str(), engine));
	YFont font;
	ASSERT_EQ(font.SetFamilyAndStyle(longFamily.c_str(), longStyle.c_str()), Y_OK);
	char family[128];
	char style[64];
	ASSERT_EQ(font.GetFamilyAndStyle(&family, &style), Y_OK);
	EXPECT_EQ(std::string(family), longFamily.substr(0, 127));
	EXPECT_EQ(std::string(style), longStyle.substr(0, 63));
}

// Copy constructor, pointer constructor and assignment must give the same result: equal attributes
// and the same engine, but a separate record, so that changing one font leaves the others alone.
TEST_F(FontValueTest, CopiesAttachToTheSameEngineAndCompareByValue)
{
	YFont a = Plain();
	a.SetSize(14);
	a.SetBoldStyle(true);
	YFont b(a);
	YFont c(&a);
	YFont d;
	d = a;
	YFontEngine *engine = a.Engine();
	for (const YFont *copy : {&b, &c, &d}) {
		EXPECT_EQ(copy->Engine(), engine);
		EXPECT_EQ(copy->Size(), 14);
		EXPECT_TRUE(copy->IsBoldStyle());
		EXPECT_EQ(copy->FamilyAndStyle(), a.FamilyAndStyle());
		EXPECT_TRUE(*copy == a);
	}
	// The source has spacing 0, so this single attribute is enough to make the two differ.
	b.SetSpacing(0.5f);
	EXPECT_FALSE(b == a);
	EXPECT_TRUE(b != a);
	// The code is not compared: another family's engine is, though.
	ASSERT_EQ(c.SetFamilyAndStyle("times", "medium"), Y_OK);
	EXPECT_FALSE(c == a);

	// Each copy has a record of its own attached to the engine.
	EXPECT_NE(YFontInspector::Info(b), YFontInspector::Info(a));
	d = d;
	EXPECT_EQ(d.Engine(), engine) << "self-assignment keeps the font";
}

// Copying is all or nothing: when the copy cannot attach to the engine, it does not take over the
// size or the code either. Otherwise it would name a font it cannot measure with.
TEST_F(FontValueTest, ACopyThatCannotAttachKeepsTheInitialValues)
{
	YFont a = Plain();
	a.SetSize(30);
	// The record is made, then the engine's attach record fails.
	std::unique_ptr<YFont> copy;
	{
		// Failing starts at the second allocation, so the copy gets its record; the first check
		// after the block makes sure of that.
		YolAllocFailure failure(2, 3);
		copy.reset(new YFont(a));
	}
	ASSERT_NE(YFontInspector::Info(*copy), (const yol_font_info *)NULL);
	EXPECT_EQ(copy->Engine(), (YFontEngine *)NULL);
	EXPECT_EQ(copy->Size(), 10);
	EXPECT_EQ(copy->FamilyAndStyle(), Y_FONT_CODE_NONE);
}

TEST_F(FontValueTest, DescriptionsSetEveryField)
{
	_y_font_desc desc = {};
	strcpy(desc.family, "times");
	strcpy(desc.style, "medium");
	desc.size = 22;
	desc.spacing = 0.3f;
	desc.shear = 10;
	// The shear of 10 goes through the same clamping as SetShear and is read back as 45.
	desc.bold = true;
	YFont font(desc);
	EXPECT_EQ(NamesOf(font), "times/medium");
	EXPECT_EQ(font.Size(), 22);
	EXPECT_FLOAT_EQ(font.Spacing(), 0.3f);
	EXPECT_EQ(font.Shear(), 45);
	EXPECT_TRUE(font.IsBoldStyle());

	// A failing step does not stop the others; names filling their arrays are read within them.
	memset(desc.family, 'x', sizeof(desc.family));
	desc.size = -1;
	desc.spacing = 0;
	// The unknown family and the size of -1 are both refused and keep their old values, but
	// spacing 0 is valid and still has to arrive.
	font = desc;
	EXPECT_EQ(NamesOf(font), "times/medium");
	EXPECT_EQ(font.Size(), 22);
	EXPECT_EQ(font.Spacing(), 0);
}

// Deleting an engine detaches its fonts. Size and shear belong to the font and survive, widths
// fall to 0, and the registry forgets the family.
TEST_F(FontValueTest, WhenTheEngineGoesTheFontKeepsItsAttributes)
{
	TestFontEngine *engine = new TestFontEngine("gone", "soon");
	ASSERT_TRUE(yol_font_add("gone", "soon", engine));
	YFont font;
	ASSERT_EQ(font.SetFamilyAndStyle("gone", "soon"), Y_OK);
	font.SetSize(40);
	font.SetShear(60);
	YFont copy(font);
	EXPECT_GT(font.StringWidth("ab"), 0);
	// The test deletes an engine the registry has accepted; the registry must drop its entry, or
	// tear-down would delete the engine a second time.
	delete engine;
	for (const YFont *f : {&font, &copy}) {
		EXPECT_EQ(f->Engine(), (YFontEngine *)NULL);
		EXPECT_EQ(f->Size(), 40);
		EXPECT_EQ(f->Shear(), 60);
		EXPECT_EQ(f->StringWidth("ab"), 0);
	}
	EXPECT_EQ(yol_get_font_family_index("gone"), -1);
}

// An engine that refuses to let fonts go: a font deleted while attached must leave no callback
// that reaches its freed record.
class StickyEngine : public TestFontEngine {
public:
	StickyEngine() : TestFontEngine("sticky", "glue") {}
	// Returning false tells the font that it is still attached.
	bool Detach(y_font_detach_callback *) override { return false; }
};

TEST_F(FontValueTest, AFontOnAnEngineThatKeepsItLeavesAHarmlessCallback)
{
	StickyEngine *engine = new StickyEngine;
	ASSERT_TRUE(yol_font_add("sticky", "glue", engine));
	YFont *font = new YFont;
	ASSERT_EQ(font->SetFamilyAndStyle("sticky", "glue"), Y_OK);
	// It cannot leave, so it cannot change family either.
	EXPECT_EQ(font->SetFamilyAndStyle("times", "medium"), Y_ERROR);
	EXPECT_EQ(font->Engine(), engine);
	YFont other = Plain();
	*font = other;
	EXPECT_EQ(font->Engine(), engine) << "unchanged when it cannot leave";
	// The font has to go before the engine: its callback then stays behind in the engine and is
	// run by the engine's destructor, which is the case under test.
	delete font;
	EXPECT_TRUE(engine->IsAttached());
	delete engine;	// calls the callback, whose record is gone
}

struct WidthCase {
	const char *name;
	const char *text;
	int32 length;
	float width;	// at size 10, spacing 0: 5 per byte
};

// A negative length means "up to the terminator". A longer one than the text stops at the
// terminator too: 10 bytes of "abc" still give 3 * 5 = 15.
TEST_F(FontValueTest, StringWidthMeasuresBytesWithinTheLength)
{
	YFont font = Plain();
	const WidthCase cases[] = {
		{"whole", "abc", -1, 15},
		{"explicit", "abc", 3, 15},
		{"shorter", "abc", 2, 10},
		{"past the end", "abc", 10, 15},
		{"zero length", "abc", 0, 0},
		{"empty", "", -1, 0},
		{"very negative", "abc", -100, 15},
		{"multibyte counts bytes", "a\xC3\xA9", -1, 15},
	};
	for (const WidthCase &c : cases)
		EXPECT_EQ(font.StringWidth(c.text, c.length), c.width) << c.name;
	EXPECT_EQ(font.StringWidth((const char *)NULL), 0);
	EXPECT_EQ(font.StringWidth(YString("abcd"), 3), 15);
	EXPECT_EQ(font.StringWidth(YString()), 0);

	// The engine gets the size, spacing and bold flag of the font.
	font.SetSize(20);
	font.SetSpacing(0.5f);
	font.SetBoldStyle(true);
	// Each byte is 20 / 2 = 10, plus 0.5 * 20 = 10 for spacing, plus 1 for bold: 21, so 42 for
	// two.
	EXPECT_EQ(font.StringWidth("ab"), 2 * (10 + 10 + 1));
}

// Text with an explicit length need not be terminated, so neither the font nor the engine may look
// for the end beyond it. LastLength shows that the engine was given the caller's length.
TEST_F(FontValueTest, AnExplicitLengthIsNeverReadPast)
{
	YFont font = Plain();
	TestFontEngine *engine = static_cast<TestFontEngine *>(font.Engine());
	// Exactly three bytes, no terminator: reading a fourth byte is an overflow.
	std::unique_ptr<char[]> bytes(new char[3]);
	memcpy(bytes.get(), "abc", 3);
	EXPECT_EQ(font.StringWidth(bytes.get(), 3), 15);
	EXPECT_EQ(engine->LastLength(), 3);
	EXPECT_EQ(font.StringWidth(bytes.get(), 2), 10);
	EXPECT_EQ(engine->LastLength(), 2);

	int32 count = 0;
	// The array belongs to the caller and is released with delete[], which the array form of
	// unique_ptr does.
	std::unique_ptr<float[]> widths(font.CharWidths(bytes.get(), 3, &count));
	ASSERT_NE(widths, nullptr);
	EXPECT_EQ(count, 3);

	// A two-byte character cut off by the length.
	memcpy(bytes.get(), "a\xC3\xA9", 3);
	widths.reset(font.CharWidths(bytes.get(), 2, &count));
	ASSERT_NE(widths, nullptr);
	EXPECT_EQ(count, 1);
	EXPECT_EQ(widths[0], 5);
}

struct CharCase {
	const char *name;
	const char *text;
	int32 length;
	std::vector<float> widths;	// 5 per byte of each character
};

// The text is read as UTF-8 and a character is as wide as its bytes, so a two-byte one gives 10.
// Bytes that form no character get no entry in the array and do not stop the scan.
TEST_F(FontValueTest, CharWidthsGivesOneWidthPerCharacterAndStepsOverInvalidBytes)
{
	YFont font = Plain();
	// Some literals are split in two because a hex escape takes in all hex digits that follow:
	// "\xA9b" would be one escape, not a byte and a letter. F0 8F BF BF decodes to 0xFFFF, which
	// has a three-byte form, so the four-byte one is invalid.
	const CharCase cases[] = {
		{"ascii", "abc", -1, {5, 5, 5}},
		{"two-byte", "a\xC3\xA9" "b", -1, {5, 10, 5}},
		{"three and four bytes", "\xE2\x82\xAC\xF0\x9F\x98\x80", -1, {15, 20}},
		{"truncated two-byte tail", "ab\xC3", -1, {5, 5}},
		{"truncated three-byte tail", "a\xE2\x82", -1, {5}},
		{"cut by the length", "a\xE2\x82\xAC", 3, {5}},
		{"stray continuation", "\x80" "a", -1, {5}},
		{"cut before the next character", "\xC3" "a", -1, {5}},
		{"four-byte form below 0x10000", "\xF0\x8F\xBF\xBF" "a", -1, {5}},
		{"five-byte form", "\xF8\x88\x80\x80\x80" "a", -1, {5}},
		{"FE and FF", "\xFE\xFF" "a", -1, {5}},
		{"only invalid", "\xFF", -1, {}},
		{"lone four-byte lead at the end", "a\xF0", -1, {5}},
	};
	for (const CharCase &c : cases) {
		int32 count = -1;
		std::unique_ptr<float[]> widths(font.CharWidths(c.text, c.length, &count));
		// Text made only of invalid bytes still gives an array, with count 0; NULL is kept for
		// refusals.
		ASSERT_NE(widths, nullptr) << c.name;
		ASSERT_EQ(count, (int32)c.widths.size()) << c.name;
		for (int32 i = 0; i < count; i++)
			EXPECT_EQ(widths[i], c.widths[i]) << c.name << " #" << i;
	}
}

// NULL text, empty text, length 0 and a missing count all give NULL, and where there is a count it
// is set to 0.
TEST_F(FontValueTest, CharWidthsRefusals)
{
	YFont font = Plain();
	int32 count = 9;
	EXPECT_EQ(font.CharWidths((const char *)NULL, &count), (float *)NULL);
	EXPECT_EQ(count, 0);
	EXPECT_EQ(font.CharWidths("", &count), (float *)NULL);
	EXPECT_EQ(font.CharWidths("abc", 0, &count), (float *)NULL);
	EXPECT_EQ(font.CharWidths("abc", (int32 *)NULL), (float *)NULL);

	// Without engine every character measures 0.
	YFont loose;
	// A missing engine is no refusal: the characters are still counted, two for these three bytes.
	std::unique_ptr<float[]> widths(loose.CharWidths(YString("a\xC3\xA9"), &count));
	ASSERT_NE(widths, nullptr);
	EXPECT_EQ(count, 2);
	EXPECT_EQ(widths[0] + widths[1], 0);
	widths.reset(font.CharWidths(YString("abc"), 2, &count));
	EXPECT_EQ(count, 2);
}

TEST_F(FontValueTest, GetHeightComesFromTheEngine)
{
	YFont font = Plain();
	font.SetSize(20);
	font.SetBoldStyle(true);
	y_font_height height = {};
	font.GetHeight(&height);
	// 0.75 * 20 = 15, plus 1 for bold.
	EXPECT_EQ(height.ascent, 16);
	EXPECT_EQ(height.descent, 5);
	EXPECT_EQ(height.leading, 2);
	font.GetHeight(NULL);
}

TEST_F(FontValueTest, FixedSizesAndScalabilityComeFromTheEngine)
{
	YFont font;
	ASSERT_EQ(font.SetFamilyAndStyle("fixedonly", "regular"), Y_OK);
	EXPECT_FALSE(font.IsScalable());
	int32 count = 0;
	EXPECT_TRUE(font.HasFixedSize(&count));
	EXPECT_EQ(count, 2);
	float size = 0;
	EXPECT_TRUE(font.GetFixedSize(&size, 1));
	EXPECT_EQ(size, 11);
	// The index runs from 0, so with two sizes 2 is the first one out of range.
	EXPECT_FALSE(font.GetFixedSize(&size, 2));
	EXPECT_TRUE(Plain().IsScalable());
}

TEST_F(FontValueTest, PrintToStreamWritesTheFontsDescription)
{
	YFont font;
	ASSERT_EQ(font.SetFamilyAndStyle("fixedonly", "regular"), Y_OK);
	font.SetSize(9);
	font.SetSpacing(0.25f);
	std::string out = CaptureOutput([&] { font.PrintToStream(); });
	// Family 4, style 0 gives 4 * 65536 = 262144. The last line lists the fixed sizes and is left
	// empty for a font that has none.
	EXPECT_EQ(out,
		"\n"
		"Family: fixedonly\t\tStyle: regular\t\t(Not Scalable)\n"
		"code = 262144(4,0)\n"
		"size = 9\tspacing = 0.25\tshear = 90\n"
		"fixed size [2] --- 9 11 \n");

	YFont plain = Plain();
	out = CaptureOutput([&] { plain.PrintToStream(); });
	EXPECT_EQ(out,
		"\n"
		"Family: helvetica\t\tStyle: medium\t\t(Scalable)\n"
		"code = 0(0,0)\n"
		"size = 10\tspacing = 0\tshear = 90\n"
		"\n");

	YFont loose;
	out = CaptureOutput([&] { loose.PrintToStream(); });
	// Without a family the names are empty, and the code is the "none" value with all 32 bits set.
	EXPECT_EQ(out,
		"\n"
		"Family: \t\tStyle: \t\t(Not Scalable)\n"
		"code = 4294967295(65535,65535)\n"
		"size = 10\tspacing = 0.1\tshear = 90\n"
		"\n");
}

}	// namespace
