/*
 * Exercises the UTF-8, UTF-16 and UTF-32 helpers: counting, indexing, stepping and conversion
 * between the three forms. Most tests walk a table of literal inputs, and the rows with malformed
 * input pin down exactly how lenient the functions are. Converter results are heap blocks held in
 * Owned, which releases them with free, and many are compared as vectors of units widened to
 * uint32 so that one comparison covers the whole text. The allocation test arms a failure before
 * each converter call and clears it at the end.
 */
#include <yolxx/support/UTF8.h>

#include <malloc.h>
#include <stdlib.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Alloc.h"

namespace {

// The converters hand out memory that is released with free; a plain unique_ptr would call delete
// on it, which does not match.
struct FreeDeleter {
	void operator()(void *p) const { free(p); }
};
template <typename T>
using Owned = std::unique_ptr<T, FreeDeleter>;

// The units of a terminated converter result, terminator excluded.
template <typename T>
std::vector<uint32> UnitsOf(const T *text)
{
	std::vector<uint32> units;
	// A null result gives an empty vector, just as an empty text does, so a test that must tell
	// the two apart checks for null first.
	for (; text != nullptr && *text != 0; text++)
		units.push_back(*text);
	return units;
}

std::vector<uint32> BytesOf(const char *text)
{
	std::vector<uint32> bytes;
	// Going through uint8 keeps a byte such as 0xF0 from being sign-extended to 0xFFFFFFF0 where
	// char is signed.
	for (; text != nullptr && *text != 0; text++)
		bytes.push_back((uint8)*text);
	return bytes;
}

}	// namespace

TEST(UTF8, StrlenCountsOnlyValidCharacters)
{
	// Invalid input is left out of the count rather than ending it. In 41 C3 42 the C3 announces
	// two bytes but 42 is no continuation byte, so only the C3 is dropped and both letters count,
	// giving 2.
	const struct {
		const char *text;
		int32 count;
	} cases[] = {
		{"\x41\xC3\xA9\x42", 3},
		{"\x41\xC3\x42", 2},				// truncated two-byte sequence
		{"\xF0\x8F\xBF\xBF", 0},			// four-byte form of a value below 0x10000
		{"\xF8\x88\x80\x80\x80", 0},		// five-byte form: stepped over whole
		{"\xFC\x84\x80\x80\x80\x80\x41", 1},	// six-byte form, then A
		{"\x80\x41", 1},					// stray continuation byte
		{"\xFE\xFF\x41", 1},
		{"\xF0\x90\x80\x80", 1},
		{"\xE2\x82\xAC\xE2\x82", 1},		// the second euro sign is cut short
		{"\xED\xA0\x80", 1},				// three-byte surrogates are accepted
		{"\xC0\x80", 1},					// overlong forms are not tested
		{"", 0},
	};
	for (const auto &c : cases)
		EXPECT_EQ(y_utf8_strlen(c.text), c.count) << testing::PrintToString(c.text);
	EXPECT_EQ(y_utf8_strlen(nullptr), 0);
}

TEST(UTF8, StrlenEtcCountsWhatEndsWithinTheLimit)
{
	// The limit is in bytes, and -1 means up to the terminator. A character counts only if its
	// last byte lies within the limit: in 41 F0 90 80 80 42 a limit of 4 cuts the four-byte form
	// one byte short and gives 1, while 5 completes it and gives 2.
	const struct {
		const char *text;
		int32 limit;
		int32 count;
	} cases[] = {
		{"\x41\xC3\xA9", 2, 1},
		{"\x41\xC3\xA9", 3, 2},
		{"\x41\xC3\xA9", -1, 2},
		{"\x41\xC3\xA9", 0, 0},
		{"\x41", 100, 1},
		{"\x41\xF0\x90\x80\x80\x42", 4, 1},
		{"\x41\xF0\x90\x80\x80\x42", 5, 2},
		{"\x41\xF0\x90\x80\x80\x42", 6, 3},
	};
	for (const auto &c : cases)
		EXPECT_EQ(y_utf8_strlen_etc(c.text, c.limit), c.count) << testing::PrintToString(c.text)
			<< " limit " << c.limit;
	EXPECT_EQ(y_utf8_strlen_etc(nullptr, 5), 0);
}

TEST(UTF8, StrlenEtcReadsNothingPastItsLimit)
{
	// Unterminated heap copies: the sanitizer build catches any read past the end.
	const std::string cases[] = {"\x41\xC3", "\x41\xF0", "\x41\xE2\x82", "\xF8\x88\x80", "\x41"};
	for (const std::string &bytes : cases) {
		std::unique_ptr<char[]> exact(new char[bytes.size()]);
		memcpy(exact.get(), bytes.data(), bytes.size());
		// Each case holds at most one complete character, the leading 0x41, so the expected count
		// follows from the first byte alone.
		EXPECT_EQ(y_utf8_strlen_etc(exact.get(), (int32)bytes.size()), bytes[0] == 0x41 ? 1 : 0);
	}
	std::unique_ptr<uint16[]> units(new uint16[2]{0x41, 0xD800});
	// The last argument selects what is counted. With true, the high surrogate has no partner
	// within the limit and is dropped, leaving 1; with false each unit counts, giving 2.
	EXPECT_EQ(y_unicode_strlen_etc(units.get(), 2, true), 1);
	EXPECT_EQ(y_unicode_strlen_etc(units.get(), 2, false), 2);
	std::unique_ptr<uint32[]> values(new uint32[2]{0x41, 0x42});
	EXPECT_EQ(y_utf32_strlen_etc(values.get(), 2), 2);
}

TEST(UTF8, AtFindsTheCharacterAndItsLength)
{
	// Characters start at bytes 0, 1 and 3 of 4. Index 3 is therefore below the byte length and
	// still has no character, while index 4 is not even below the byte length.
	const char *text = "\x41\xC3\xA9\x42";
	const struct {
		int32 index;
		int offset;	// -1: NULL
		uint8 length;
	} cases[] = {
		{0, 0, 1},
		{1, 1, 2},
		{2, 3, 1},
		{3, -1, 0},		// too few characters
		{4, -1, 0},		// not below the byte length
		{-1, -1, 0},
	};
	for (const auto &c : cases) {
		// Starts at a value no row expects, so a call that fails without writing the length is
		// caught: a null result must come with length 0.
		uint8 length = 99;
		const char *at = y_utf8_at(text, c.index, &length);
		EXPECT_EQ(at, c.offset < 0 ? nullptr : text + c.offset) << "index " << c.index;
		EXPECT_EQ(length, c.length) << "index " << c.index;
	}
	// Index 0 means the first valid character, not the first byte, so both stray bytes are passed
	// over.
	const char *stray = "\x80\x80\x41";
	EXPECT_EQ(y_utf8_at(stray, 0, nullptr), stray + 2);
	uint8 length = 99;
	EXPECT_EQ(y_utf8_at(nullptr, 0, &length), nullptr);
	EXPECT_EQ(length, 0);
}

TEST(UTF8, AtSkipsInvalidSequences)
{
	// The stray byte and the five-byte form fill offsets 0 to 5, which puts the only valid
	// character at 6 and leaves nothing for index 1.
	const char *text = "\x80\xF8\x88\x80\x80\x80\xC3\xA9";
	uint8 length = 0;
	EXPECT_EQ(y_utf8_at(text, 0, &length), text + 6);
	EXPECT_EQ(length, 2);
	EXPECT_EQ(y_utf8_at(text, 1, nullptr), nullptr);
}

TEST(UTF8, NextStepsOverWhateverSequenceComesFirst)
{
	// The sequence at the start is stepped over even when it is invalid. A caller that wants the
	// first valid character of unknown text has to ask y_utf8_at for index 0 and step from there;
	// for C3 42, stepping at once already lands on the 42.
	const struct {
		const char *text;
		int offset;
		uint8 length;
	} cases[] = {
		{"\xC3\x42", 1, 1},				// a truncated sequence first
		{"\x41", -1, 0},
		{"", -1, 0},
		{"\x41\xC3\xA9", 1, 2},
		{"\xF8\x88\x80\x80\x80\x41", 5, 1},	// a five-byte form is one sequence
		{"\x80\x80\x41", 2, 1},			// stray bytes behind the first are skipped
		{"\x41\x80", -1, 0},
	};
	for (const auto &c : cases) {
		uint8 length = 99;
		const char *next = y_utf8_next(c.text, &length);
		EXPECT_EQ(next, c.offset < 0 ? nullptr : c.text + c.offset)
			<< testing::PrintToString(c.text);
		EXPECT_EQ(length, c.length) << testing::PrintToString(c.text);
	}
	EXPECT_EQ(y_utf8_next(nullptr, nullptr), nullptr);
}

TEST(UTF16, CountingIndexingAndStepping)
{
	const uint16 lone[] = {0xD800, 0x0041, 0};
	const uint16 pair[] = {0xD800, 0xDC00, 0};
	// The valid characters are 0x41 at unit 1, the pair at units 2 and 3, and 0x42 at unit 5; the
	// lone surrogates at 0 and 4 are skipped. A limit of 3 ends inside the pair and gives 1, a
	// limit of 4 takes it in and gives 2.
	const uint16 mixed[] = {0xDC00, 0x41, 0xD83D, 0xDE00, 0xD800, 0x42, 0};
	EXPECT_EQ(y_unicode_strlen(lone), 1);
	EXPECT_EQ(y_unicode_strlen(pair), 1);
	EXPECT_EQ(y_unicode_strlen_etc(pair, -1, false), 2);
	EXPECT_EQ(y_unicode_strlen_etc(pair, 1, true), 0);	// the pair ends behind the limit
	EXPECT_EQ(y_unicode_strlen_etc(mixed, -1, true), 3);
	EXPECT_EQ(y_unicode_strlen_etc(mixed, 3, true), 1);
	EXPECT_EQ(y_unicode_strlen_etc(mixed, 4, true), 2);
	EXPECT_EQ(y_unicode_strlen_etc(mixed, 0, true), 0);
	EXPECT_EQ(y_unicode_strlen(nullptr), 0);

	const struct {
		int32 index;
		int offset;
		bool pair;
	} at[] = {{0, 1, false}, {1, 2, true}, {2, 5, false}, {3, -1, false}, {-1, -1, false}};
	for (const auto &c : at) {
		// Starts as the opposite of the expected value, so an output that is left unwritten fails
		// the check, also for the indices that find nothing.
		bool isPair = !c.pair;
		EXPECT_EQ(y_unicode_at(mixed, c.index, &isPair), c.offset < 0 ? nullptr : mixed + c.offset)
			<< "index " << c.index;
		EXPECT_EQ(isPair, c.pair) << "index " << c.index;
	}

	bool isPair = false;
	// Unlike y_utf8_next, this first skips invalid units and then steps over the first valid
	// character, here 0x41.
	EXPECT_EQ(y_unicode_next(mixed, &isPair), mixed + 2);	// the lone DC00 is not the first
	EXPECT_TRUE(isPair);
	EXPECT_EQ(y_unicode_next(mixed + 2, &isPair), mixed + 5);
	EXPECT_FALSE(isPair);
	EXPECT_EQ(y_unicode_next(mixed + 5, nullptr), nullptr);
	EXPECT_EQ(y_unicode_next(lone, nullptr), nullptr);
	EXPECT_EQ(y_unicode_next(nullptr, nullptr), nullptr);
}

TEST(UTF32, CountingIndexingAndStepping)
{
	// The middle value is treated as invalid: it takes up a place under the limit, so a limit of 2
	// gives 1, but it has no index, so index 1 is the 0x42 at position 2.
	const uint32 text[] = {0x41, 0xF8FFFF, 0x42, 0};
	EXPECT_EQ(y_utf32_strlen(text), 2);
	EXPECT_EQ(y_utf32_strlen_etc(text, 2), 1);
	EXPECT_EQ(y_utf32_strlen_etc(text, 0), 0);
	EXPECT_EQ(y_utf32_strlen(nullptr), 0);
	EXPECT_EQ(y_utf32_at(text, 0), text);
	EXPECT_EQ(y_utf32_at(text, 1), text + 2);
	EXPECT_EQ(y_utf32_at(text, 2), nullptr);
	EXPECT_EQ(y_utf32_at(text, -1), nullptr);
	EXPECT_EQ(y_utf32_next(text), text + 2);
	EXPECT_EQ(y_utf32_next(text + 2), nullptr);
	// As with UTF-8, the first value is stepped over even though it is invalid, so the result is
	// the 0x41 right behind it.
	const uint32 invalidFirst[] = {0xFFFFFFFF, 0x41, 0};
	EXPECT_EQ(y_utf32_next(invalidFirst), invalidFirst + 1);
	const uint32 empty[] = {0};
	EXPECT_EQ(y_utf32_next(empty), nullptr);
}

TEST(UTFConvert, Utf8ToUnicodeAndUtf32)
{
	// The 0x1F600 row shows the split into surrogates: less 0x10000 it is 0xF600, whose upper part
	// 0x3D gives 0xD83D and whose low ten bits 0x200 give 0xDE00.
	const struct {
		const char *text;
		int32 length;
		std::vector<uint32> unicode;
		std::vector<uint32> utf32;
	} cases[] = {
		{"\xF0\x90\x80\x80", -1, {0xD800, 0xDC00}, {0x10000}},
		{"\x41\xC3\xA9\xE2\x82\xAC", -1, {0x41, 0xE9, 0x20AC}, {0x41, 0xE9, 0x20AC}},
		{"\x41\xC3\xA9", 2, {0x41}, {0x41}},				// the character ends past the length
		{"\x41\xC3\xA9", 100, {0x41, 0xE9}, {0x41, 0xE9}},
		{"\x80", -1, {}, {}},								// only the terminator
		{"\xF0\x9F\x98\x80", -1, {0xD83D, 0xDE00}, {0x1F600}},
	};
	for (const auto &c : cases) {
		Owned<uint16> unicode(y_utf8_convert_to_unicode(c.text, c.length));
		Owned<uint32> utf32(y_utf8_convert_to_utf32(c.text, c.length));
		// Text without a single valid character still gives a terminated, empty result. Null is
		// kept for null or empty text and for a length of 0, as checked below the loop.
		ASSERT_NE(unicode, nullptr);
		ASSERT_NE(utf32, nullptr);
		EXPECT_EQ(UnitsOf(unicode.get()), c.unicode) << testing::PrintToString(c.text);
		EXPECT_EQ(UnitsOf(utf32.get()), c.utf32) << testing::PrintToString(c.text);
	}
	EXPECT_EQ(y_utf8_convert_to_utf32("", -1), nullptr);
	EXPECT_EQ(y_utf8_convert_to_unicode("", -1), nullptr);
	EXPECT_EQ(y_utf8_convert_to_unicode("A", 0), nullptr);
	EXPECT_EQ(y_utf8_convert_to_utf32(nullptr, -1), nullptr);
}

TEST(UTFConvert, UnicodeToUtf8AndUtf32)
{
	const uint16 pair[] = {0xD800, 0xDC00, 0};
	const uint16 smiley[] = {0xD83D, 0xDE00, 0};
	const uint16 lone[] = {0xD800, 0};
	const uint16 abc[] = {0x41, 0xE9, 0x20AC, 0};
	Owned<char> utf8(y_unicode_convert_to_utf8(pair, -1));
	EXPECT_EQ(BytesOf(utf8.get()), (std::vector<uint32>{0xF0, 0x90, 0x80, 0x80}));
	Owned<uint32> utf32(y_unicode_convert_to_utf32(smiley, -1));
	EXPECT_EQ(UnitsOf(utf32.get()), std::vector<uint32>{0x1F600});
	utf8.reset(y_unicode_convert_to_utf8(abc, 2));
	EXPECT_STREQ(utf8.get(), "\x41\xC3\xA9");
	utf32.reset(y_unicode_convert_to_utf32(abc, 2));
	EXPECT_EQ(UnitsOf(utf32.get()), (std::vector<uint32>{0x41, 0xE9}));

	// Here a text with nothing valid gives null, where a UTF-8 source gives an empty result.
	EXPECT_EQ(y_unicode_convert_to_utf8(lone, -1), nullptr);	// nothing converted
	EXPECT_EQ(y_unicode_convert_to_utf8(abc, 0), nullptr);
	EXPECT_EQ(y_unicode_convert_to_utf32(lone, -1), nullptr);
	EXPECT_EQ(y_unicode_convert_to_utf32(abc, 0), nullptr);
	utf32.reset(y_unicode_convert_to_utf32(lone, 5));			// room asked for: a terminator
	ASSERT_NE(utf32, nullptr);
	EXPECT_EQ(utf32.get()[0], 0u);
}

TEST(UTFConvert, Utf32ToUtf8AndUnicode)
{
	const uint32 text[] = {0x41, 0xF8FFFF, 0x10000, 0};
	Owned<uint16> unicode(y_utf32_convert_to_unicode(text, -1));
	EXPECT_EQ(UnitsOf(unicode.get()), (std::vector<uint32>{0x41, 0xD800, 0xDC00}));
	Owned<char> utf8(y_utf32_convert_to_utf8(text, -1));
	EXPECT_STREQ(utf8.get(), "\x41\xF0\x90\x80\x80");
	utf8.reset(y_utf32_convert_to_utf8(text, 1));
	EXPECT_STREQ(utf8.get(), "A");

	// Values past Unicode follow the same formulas, their bits truncated.
	const uint32 large[] = {0x110000, 0};
	// 0x110000 less 0x10000 is 0x100000; shifted right by ten that is 0x400, and 0xD800 + 0x400 is
	// 0xDC00, so both units come out the same.
	unicode.reset(y_utf32_convert_to_unicode(large, -1));
	EXPECT_EQ(UnitsOf(unicode.get()), (std::vector<uint32>{0xDC00, 0xDC00}));

	const uint32 invalid[] = {0xF8FFFF, 0};
	EXPECT_EQ(y_utf32_convert_to_utf8(invalid, -1), nullptr);
	EXPECT_EQ(y_utf32_convert_to_unicode(invalid, -1), nullptr);
	EXPECT_EQ(y_utf32_convert_to_unicode(text, 0), nullptr);
	EXPECT_EQ(y_utf32_convert_to_utf8(nullptr, -1), nullptr);
}

TEST(UTFConvert, BuffersAreSizedByTheTextNotTheCount)
{
	const uint16 unicode[] = {0x41, 0};
	const uint32 utf32[] = {0x41, 0};
	Owned<uint32> a(y_unicode_convert_to_utf32(unicode, 0x7fffffff));
	Owned<uint16> b(y_utf32_convert_to_unicode(utf32, 0x7fffffff));
	Owned<uint16> c(y_utf8_convert_to_unicode("A", 0x7fffffff));
	// These come first because malloc_usable_size returns 0 for null, which would pass the size
	// checks.
	ASSERT_NE(a, nullptr);
	ASSERT_NE(b, nullptr);
	ASSERT_NE(c, nullptr);
	// The usable size may be rounded up beyond the request, so the bound is loose; a buffer sized
	// by the count would run to gigabytes.
	EXPECT_LT(malloc_usable_size(a.get()), 64u);
	EXPECT_LT(malloc_usable_size(b.get()), 64u);
	EXPECT_LT(malloc_usable_size(c.get()), 64u);
}

TEST(UTFConvert, FailedAllocationGivesNull)
{
	const uint16 unicode[] = {0x41, 0};
	const uint32 utf32[] = {0x41, 0};
	yol_alloc_fail(1);
	EXPECT_EQ(y_utf8_convert_to_unicode("A", -1), nullptr);
	yol_alloc_fail(1);
	EXPECT_EQ(y_utf8_convert_to_utf32("A", -1), nullptr);
	yol_alloc_fail(1);
	EXPECT_EQ(y_unicode_convert_to_utf8(unicode, -1), nullptr);
	yol_alloc_fail(1);
	EXPECT_EQ(y_unicode_convert_to_utf32(unicode, -1), nullptr);
	yol_alloc_fail(1);
	EXPECT_EQ(y_utf32_convert_to_utf8(utf32, -1), nullptr);
	yol_alloc_fail(1);
	EXPECT_EQ(y_utf32_convert_to_unicode(utf32, -1), nullptr);
	// Leaves no armed failure behind for the tests that run later in the same process.
	yol_alloc_fail_reset();
}

TEST(UTFConvert, WellFormedTextSurvivesTheRoundTrips)
{
	// Mixes one- to four-byte forms and ends with F4 8F BF BF, which is 0x10FFFF, the highest
	// Unicode code point.
	const char *text = "plain \xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80"
		"\xF4\x8F\xBF\xBF";
	Owned<uint16> unicode(y_utf8_convert_to_unicode(text, -1));
	Owned<uint32> utf32(y_utf8_convert_to_utf32(text, -1));
	Owned<char> back16(y_unicode_convert_to_utf8(unicode.get(), -1));
	Owned<char> back32(y_utf32_convert_to_utf8(utf32.get(), -1));
	EXPECT_STREQ(back16.get(), text);
	EXPECT_STREQ(back32.get(), text);
	EXPECT_EQ(y_unicode_strlen(unicode.get()), y_utf8_strlen(text));
	EXPECT_EQ(y_utf32_strlen(utf32.get()), y_utf8_strlen(text));
	// Reaching UTF-16 by way of UTF-32 must give the same units as converting directly.
	Owned<uint16> again(y_utf32_convert_to_unicode(utf32.get(), -1));
	EXPECT_EQ(UnitsOf(again.get()), UnitsOf(unicode.get()));
}
