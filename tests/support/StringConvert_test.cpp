/*
 * Pins down how YString compares, splits, reads numbers, streams values and counts characters,
 * together with y_get_hex. The tests are largely tables whose rows hold an input and the result
 * for each variant of a call, so one row shows where the variants differ. Output variables start
 * from a marker value where it matters whether a failed call wrote to them. Pieces takes over the
 * array that Split returns and turns it into plain strings for comparison.
 */
#include <yolxx/support/GetHex.h>
#include <yolxx/support/String.h>
#include <yolxx/support/StringArray.h>

#include <limits.h>
#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Alloc.h"

namespace {

// The pieces of a split, or {"<NULL>"} for no array.
std::vector<std::string> Pieces(YStringArray *array)
{
	// Ownership is taken before the null test, so the array is freed on either return; a null
	// unique_ptr frees nothing.
	std::unique_ptr<YStringArray> owned(array);
	if (array == nullptr)
		return {"<NULL>"};
	std::vector<std::string> pieces;
	for (int i = 0; i < array->CountItems(); i++) {
		// A non-null start shows that the lookup really wrote the null data pointer a split piece
		// is expected to have.
		void *data = reinterpret_cast<void *>(1);
		const YString *piece = array->ItemAt(i, &data);
		EXPECT_EQ(data, nullptr);
		pieces.push_back(piece->String() != nullptr ? piece->String() : "");
	}
	return pieces;
}

}	// namespace

TEST(StringCompare, NullBufferCountsAsEmptyButIsNotEqualToIt)
{
	const YString empty;
	const YString other;
	// Compare treats a missing buffer as empty text and gives 0, but == also looks at whether
	// there is a buffer, so it reports a difference from "". The ordering operators follow
	// Compare, which is why <= holds while == does not.
	EXPECT_EQ(empty.Compare(""), 0);
	EXPECT_EQ(empty.Compare((const char *)nullptr), 0);
	EXPECT_FALSE(empty == "");
	EXPECT_TRUE(empty != "");
	EXPECT_TRUE(empty == other);
	EXPECT_TRUE(empty == (const char *)nullptr);
	EXPECT_FALSE(YString("a") == (const char *)nullptr);
	EXPECT_FALSE(empty < "");
	EXPECT_TRUE(empty <= "");
	EXPECT_TRUE(empty < "a");

	YString kept;
	kept.SetMinimumBufferSize(8);	// holds a buffer with the empty text
	EXPECT_TRUE(kept == "");
	// Both strings have length zero; the buffer in kept is the sole difference between them.
	EXPECT_FALSE(kept == empty);
}

TEST(StringCompare, OrderingFollowsCompare)
{
	const struct {
		const char *a;
		const char *b;
		int n;			// -1: the whole text
		int sign;		// Compare
		int isign;		// ICompare
	} cases[] = {
		{"abc", "abd", -1, -1, -1},
		{"abd", "abc", -1, 1, 1},
		{"abc", "abd", 2, 0, 0},
		{"abc", "ABC", -1, 1, 0},
		{"ab", "ABC", 2, 1, 0},
		{"abc", "abc", -1, 0, 0},
		{"", "a", -1, -1, -1},
		{"abc", "abd", 0, 0, 0},
	};
	// Reduces a result to -1, 0 or 1, because the size of a nonzero comparison result is not part
	// of what is checked.
	auto sign = [](int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
	for (const auto &c : cases) {
		const YString a(c.a);
		const YString b(c.b);
		SCOPED_TRACE(std::string(c.a) + " vs " + c.b + " n " + std::to_string(c.n));
		// Rows with a length of 0 or more go through the overloads that take one. With length 2,
		// "ab" against "ABC" is 1, as 'a' has a higher code than 'A', but 0 when case is ignored.
		// Length 0 makes any two texts equal.
		if (c.n < 0) {
			EXPECT_EQ(sign(a.Compare(c.b)), c.sign);
			EXPECT_EQ(sign(a.Compare(b)), c.sign);
			EXPECT_EQ(sign(a.ICompare(c.b)), c.isign);
			EXPECT_EQ(sign(a.ICompare(b)), c.isign);
			EXPECT_EQ(a < b, c.sign < 0);
			EXPECT_EQ(a <= c.b, c.sign <= 0);
			EXPECT_EQ(a > b, c.sign > 0);
			EXPECT_EQ(a >= c.b, c.sign >= 0);
			EXPECT_EQ(a == b, c.sign == 0);
			EXPECT_EQ(a != c.b, c.sign != 0);
		} else {
			EXPECT_EQ(sign(a.Compare(c.b, c.n)), c.sign);
			EXPECT_EQ(sign(a.Compare(b, c.n)), c.sign);
			EXPECT_EQ(sign(a.ICompare(c.b, c.n)), c.isign);
			EXPECT_EQ(sign(a.ICompare(b, c.n)), c.isign);
		}
	}
}

TEST(StringSplit, PiecesBetweenSeparators)
{
	using Pieces_t = std::vector<std::string>;
	// A separator at the end opens no further piece, so "a--b--" gives two pieces and "," gives a
	// single empty one, while a leading or doubled separator does yield an empty piece. Limit 2
	// drops the rest of "a,b,c" instead of keeping "b,c" together. Limits 0 and 0xFFFFFFFF, an
	// empty text and an empty or null separator return no array at all.
	const struct {
		const char *text;
		const char *separator;
		unsigned int limit;
		Pieces_t pieces;
	} cases[] = {
		{"a,b,,c", ",", 0xFFFFFFFE, {"a", "b", "", "c"}},
		{",a,", ",", 0xFFFFFFFE, {"", "a"}},
		{"a,b,c", ",", 2, {"a", "b"}},
		{"a--b--", "--", 0xFFFFFFFE, {"a", "b"}},
		{"abc", ",", 0xFFFFFFFE, {"abc"}},
		{",", ",", 0xFFFFFFFE, {""}},
		{"", ",", 0xFFFFFFFE, {"<NULL>"}},
		{"a,b", ",", 0, {"<NULL>"}},
		{"a,b", ",", 0xFFFFFFFF, {"<NULL>"}},
		{"a,b", "", 0xFFFFFFFE, {"<NULL>"}},
		{"a,b", nullptr, 0xFFFFFFFE, {"<NULL>"}},
		{"ab", "abc", 0xFFFFFFFE, {"ab"}},	// a separator longer than the text
	};
	for (const auto &c : cases) {
		const YString text(c.text);
		EXPECT_EQ(Pieces(text.Split(c.separator, c.limit)), c.pieces)
			<< c.text << " at " << (c.separator ? c.separator : "NULL") << " limit " << c.limit;
	}
	EXPECT_EQ(Pieces(YString("a b").Split(' ')), (Pieces_t{"a", "b"}));
	// A NUL byte as separator acts like the empty separator and gives no array.
	EXPECT_EQ(Pieces(YString("a b").Split('\0')), Pieces_t{"<NULL>"});
}

TEST(StringSplit, FailsWholeWhenMemoryRunsOut)
{
	const YString text("a,b,c");
	for (int nth = 1; nth <= 12; nth++) {
		yol_alloc_fail(nth);
		std::vector<std::string> pieces = Pieces(text.Split(",", 0xFFFFFFFE));
		yol_alloc_fail_reset();
		// Either no array or the complete one is accepted; an array missing its later pieces would
		// look like a valid shorter split.
		EXPECT_TRUE(pieces == std::vector<std::string>{"<NULL>"}
			|| pieces == (std::vector<std::string>{"a", "b", "c"})) << "failing allocation " << nth;
	}
}

TEST(StringNumber, IsNumberIsIntegerIsDecimal)
{
	// Each row that is a number is either an integer or a decimal, and the others are neither. A
	// fraction of zeros still counts as an integer, so "12.000" is one and "12.050" is not. Signs
	// inside the text are tolerated, as in "5-3", but two leading ones are not.
	const struct {
		const char *text;
		bool number;
		bool integer;
		bool decimal;
	} cases[] = {
		{"12", true, true, false},
		{"-12", true, true, false},
		{"+1.5", true, false, true},
		{"0x1F", true, true, false},
		{"0XaB", true, true, false},
		{".", true, true, false},
		{"5-3", true, true, false},
		{"12.000", true, true, false},
		{"12.", true, true, false},
		{"12.5", true, false, true},
		{"12.050", true, false, true},
		{"0x", false, false, false},
		{"0xG", false, false, false},
		{"--1", false, false, false},
		{"-", false, false, false},
		{"+", false, false, false},
		{"1.2.3", false, false, false},
		{"12a", false, false, false},
		{" 12", false, false, false},
		{"\xB2", false, false, false},		// a byte above 0x7F is no digit
		{"", false, false, false},
	};
	for (const auto &c : cases) {
		const YString text(c.text);
		EXPECT_EQ(text.IsNumber(), c.number) << c.text;
		EXPECT_EQ(text.IsInteger(), c.integer) << c.text;
		EXPECT_EQ(text.IsDecimal(), c.decimal) << c.text;
	}
}

TEST(StringNumber, GetIntegerReadsHexAndDecimal)
{
	// Hex keeps the leading digits that fit: from 0x123456789 an int takes eight and a short four,
	// giving 0x1234. 0xFFFF fills a short completely and so reads as -1. Decimal reading stops at
	// the first character that cannot continue the integer, so "5-3" gives 5 and "+1.5" gives 1.
	const struct {
		const char *text;
		int asInt;
		short asShort;
		long long asLongLong;
	} cases[] = {
		{"0x10", 16, 16, 16},
		{"0x123456789", 0x12345678, 0x1234, 0x123456789LL},	// only the digits the type holds
		{"-7", -7, -7, -7},
		{"0xFFFF", 0xFFFF, -1, 0xFFFF},
		{"5-3", 5, 5, 5},
		{".", 0, 0, 0},
		{"+1.5", 1, 1, 1},
	};
	for (const auto &c : cases) {
		const YString text(c.text);
		int i = 0;
		short s = 0;
		long long ll = 0;
		EXPECT_TRUE(text.GetInteger(&i));
		EXPECT_TRUE(text.GetInteger(&s));
		EXPECT_TRUE(text.GetInteger(&ll));
		EXPECT_EQ(i, c.asInt) << c.text;
		EXPECT_EQ(s, c.asShort) << c.text;
		EXPECT_EQ(ll, c.asLongLong) << c.text;
	}
}

TEST(StringNumber, GetIntegerClampsAsTheThirtyTwoBitTargetDid)
{
	// The 16-bit results equal the low half of the clamped 32-bit ones, not a clamp to their own
	// range. 2147483648 clamps to 0x7FFFFFFF as an int, whose low half is -1 as a short, but stays
	// 0x80000000 unsigned, whose low half is 0. Likewise 70000 gives 70000 - 65536 = 4464. A
	// negative text wraps when unsigned: -2147483649 becomes 2147483647.
	const struct {
		const char *text;
		int asInt;
		unsigned int asUnsigned;
		short asShort;
		unsigned short asUnsignedShort;
	} cases[] = {
		{"2147483647", INT32_MAX, 2147483647u, -1, 0xFFFF},
		{"2147483648", INT32_MAX, 2147483648u, -1, 0},
		{"99999999999", INT32_MAX, 0xFFFFFFFFu, -1, 0xFFFF},
		{"-2147483649", INT32_MIN, 2147483647u, 0, 0xFFFF},
		{"-99999999999", INT32_MIN, 0xFFFFFFFFu, 0, 0xFFFF},
		{"4294967295", INT32_MAX, 0xFFFFFFFFu, -1, 0xFFFF},
		{"4294967296", INT32_MAX, 0xFFFFFFFFu, -1, 0xFFFF},
		{"-1", -1, 0xFFFFFFFFu, -1, 0xFFFF},
		{"70000", 70000, 70000u, 4464, 4464},
	};
	for (const auto &c : cases) {
		const YString text(c.text);
		int i = 0;
		unsigned int u = 0;
		short s = 0;
		unsigned short us = 0;
		ASSERT_TRUE(text.GetInteger(&i));
		ASSERT_TRUE(text.GetInteger(&u));
		ASSERT_TRUE(text.GetInteger(&s));
		ASSERT_TRUE(text.GetInteger(&us));
		EXPECT_EQ(i, c.asInt) << c.text;
		EXPECT_EQ(u, c.asUnsigned) << c.text;
		EXPECT_EQ(s, c.asShort) << c.text;
		EXPECT_EQ(us, c.asUnsignedShort) << c.text;
	}
}

TEST(StringNumber, GetIntegerSixtyFourBitForms)
{
	long long ll = 0;
	unsigned long long ull = 0;
	long l = 0;
	unsigned long ul = 0;
	// This text is 2 to the power 63, one more than a long long can hold, so it clamps.
	EXPECT_TRUE(YString("9223372036854775808").GetInteger(&ll));
	EXPECT_EQ(ll, LLONG_MAX);
	EXPECT_TRUE(YString("0xFFFFFFFFFFFFFFFF").GetInteger(&ull));
	EXPECT_EQ(ull, ~0ULL);
	EXPECT_TRUE(YString("18446744073709551615").GetInteger(&ull));
	EXPECT_EQ(ull, ~0ULL);
	// The value needs more than 32 bits, so this expects a 64-bit long.
	EXPECT_TRUE(YString("-5000000000").GetInteger(&l));
	EXPECT_EQ(l, -5000000000L);
	EXPECT_TRUE(YString("0x123456789").GetInteger(&ul));
	EXPECT_EQ(ul, 0x123456789UL);
	int64 id = 0;	// int64 is long here
	EXPECT_TRUE(YString("12345678901").GetInteger(&id));
	EXPECT_EQ(id, 12345678901LL);
}

TEST(StringNumber, FailuresLeaveTheValueUntouched)
{
	// Each text fails for its own reason: nothing to read, a letter after digits, a prefix without
	// digits, and a doubled sign.
	const char *texts[] = {"", "12a", "0x", "--1"};
	for (const char *t : texts) {
		const YString text(t);
		int i = 42;
		unsigned int u = 42;
		short s = 42;
		unsigned short us = 42;
		long long ll = 42;
		unsigned long long ull = 42;
		double d = 4.2;
		float f = 4.2f;
		EXPECT_FALSE(text.GetInteger(&i));
		EXPECT_FALSE(text.GetInteger(&u));
		EXPECT_FALSE(text.GetInteger(&s));
		EXPECT_FALSE(text.GetInteger(&us));
		EXPECT_FALSE(text.GetInteger(&ll));
		EXPECT_FALSE(text.GetInteger(&ull));
		EXPECT_FALSE(text.GetDecimal(&d));
		EXPECT_FALSE(text.GetDecimal(&f));
		EXPECT_EQ(i + u + s + us + ll + ull, 42u * 6) << t;
		EXPECT_EQ(d, 4.2);
		EXPECT_EQ(f, 4.2f);
	}
	const YString number("12");
	// The casts choose the overload. The text itself is a valid number, so the null destination
	// alone causes the failure.
	EXPECT_FALSE(number.GetInteger((int *)nullptr));
	EXPECT_FALSE(number.GetInteger((unsigned long long *)nullptr));
	EXPECT_FALSE(number.GetDecimal((double *)nullptr));
	EXPECT_FALSE(number.GetDecimal((float *)nullptr));
}

TEST(StringNumber, GetDecimal)
{
	// The largest 64-bit value has no exact double, so both the literal and the result round to 2
	// to the power 64.
	const struct {
		const char *text;
		double value;
	} cases[] = {{"0x10", 16.0}, {"2.5", 2.5}, {"-0.25", -0.25}, {"0xFFFFFFFFFFFFFFFF", 18446744073709551615.0},
		{"5-3", 5.0}};
	for (const auto &c : cases) {
		double d = 0;
		float f = 0;
		EXPECT_TRUE(YString(c.text).GetDecimal(&d));
		EXPECT_TRUE(YString(c.text).GetDecimal(&f));
		EXPECT_EQ(d, c.value) << c.text;
		EXPECT_EQ(f, (float)c.value) << c.text;
	}
}

TEST(StringNumber, GetHexTakesAsManyDigitsAsTheTypeHolds)
{
	unsigned short us = 7;
	unsigned int u = 7;
	int i = 7;
	unsigned long long ull = 7;
	// An unsigned short holds four hex digits, so the fifth is ignored and the result is 0x1234,
	// not the low digits 0x2345.
	EXPECT_TRUE(y_get_hex(YString("0x12345"), &us));
	EXPECT_EQ(us, 0x1234);
	EXPECT_TRUE(y_get_hex(YString("0XdeadBEEF9"), &u));
	EXPECT_EQ(u, 0xDEADBEEFu);
	EXPECT_TRUE(y_get_hex(YString("0xFFFFFFFF"), &i));
	EXPECT_EQ(i, -1);
	// Leading zeros use up places too: sixteen of the eighteen digits are read, starting with the
	// 0.
	EXPECT_TRUE(y_get_hex(YString("0x0123456789abcdef01"), &ull));
	EXPECT_EQ(ull, 0x0123456789ABCDEFULL);
	// Digits are not validated: "G" counts as its code minus 55.
	EXPECT_TRUE(y_get_hex(YString("0xG"), &u));
	// 'G' has code 71, and 71 - 55 is 16.
	EXPECT_EQ(u, 16u);

	u = 7;
	// These calls fail for a missing "0x" prefix, an empty string or a null destination, and the
	// marker 7 must survive all four.
	EXPECT_FALSE(y_get_hex(YString("0"), &u));
	EXPECT_FALSE(y_get_hex(YString("12"), &u));
	EXPECT_FALSE(y_get_hex(YString(), &u));
	EXPECT_FALSE(y_get_hex(YString("0x1"), (unsigned int *)nullptr));
	EXPECT_EQ(u, 7u);
	EXPECT_TRUE(y_get_hex(YString("0x"), &u));	// a prefix alone reads as 0
	EXPECT_EQ(u, 0u);
}

TEST(StringStream, AppendsTextsBytesAndNumbers)
{
	YString s;
	// Signed and unsigned char print as numbers, so 65 comes out as "65", while a plain char such
	// as 'A' is appended as a byte.
	s << (unsigned char)65 << ' ' << 'A' << ' ' << 0.5 << ' ' << (signed char)-5 << ' '
		<< (short)-300 << ' ' << (unsigned short)65535 << ' ' << -7 << ' ' << 4000000000u << ' '
		<< -9000000000LL << ' ' << 18000000000000000000ULL << ' ' << 1.5f << ' '
		<< (long)-12 << ' ' << (unsigned long)12 << ' ' << "text" << ' ' << YString("more");
	EXPECT_STREQ(s.String(), "65 A 0.5 -5 -300 65535 -7 4000000000 -9000000000 "
		"18000000000000000000 1.5 -12 12 text more");

	YString t("x");
	t << (const char *)nullptr << YString();
	EXPECT_STREQ(t.String(), "x");
	t << '\0';
	// String() would still read as "x" in a C comparison, so the added NUL is checked through the
	// length and the byte itself.
	EXPECT_EQ(t.Length(), 2);
	EXPECT_EQ(t.ByteAt(1), '\0');
}

TEST(StringChars, CountCharsAndCharAt)
{
	// The first character takes two bytes in UTF-8, so the text has three bytes and two
	// characters. The x also ends the hex escape; a letter from a to f there would be read as part
	// of it.
	const YString text("\xC3\xA9x");
	EXPECT_EQ(text.CountChars(), 2);
	EXPECT_EQ(YString().CountChars(), 0);

	unsigned char length = 99;
	// Character 1 starts at byte 2, behind the two-byte character.
	EXPECT_EQ(text.CharAt(1, &length), text.String() + 2);
	EXPECT_EQ(length, 1);
	EXPECT_EQ(text.CharAt(0, &length), text.String());
	EXPECT_EQ(length, 2);
	// The index counts characters but is checked against the byte length.
	EXPECT_EQ(text.CharAt(2, &length), nullptr);
	EXPECT_EQ(length, 0);
	length = 99;
	// Index 2 passed the check against the three bytes and failed for lack of a character; index 3
	// already fails that check. Both set the length to 0.
	EXPECT_EQ(text.CharAt(3, &length), nullptr);
	EXPECT_EQ(length, 0);
	EXPECT_EQ(text.CharAt(-1, nullptr), nullptr);
	EXPECT_EQ(YString().CharAt(0, &length), nullptr);
}
