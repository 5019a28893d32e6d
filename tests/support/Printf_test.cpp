/*
 * Pins down the text made by y_strdup_printf and its relatives and by the digit routines
 * y_printf_int and y_printf_double, including where it differs from the C library. Most cases are
 * table rows: ROW formats while the table is built, and CheckTable compares afterwards. Where both
 * sides agree, snprintf supplies the expected text instead. The allocation tests first count the
 * attempts of a call, then make chosen ones fail, and reset the failure before going on.
 */
#include <yolxx/support/Printf.h>
#include <yolxx/support/String.h>

#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/Alloc.h"
#include "support/PrintfDigits.h"

namespace {

// The result of one y_strdup_printf call, NULL kept apart from every text.
struct Formatted {
	bool isNull;
	std::string text;
};

// Copies the result into a string and frees it, so rows own no raw memory; free accepts the NULL
// of an empty result.
Formatted
Format(const char *format, ...)
{
	va_list args;
	va_start(args, format);
	char *text = y_strdup_vprintf(format, args);
	va_end(args);
	Formatted result{text == NULL, text != NULL ? text : ""};
	free(text);
	return result;
}

struct FormatCase {
	const char *format;
	// The arguments as source text, used only in the failure message.
	const char *arguments;
	Formatted actual;
	const char *expected;	// NULL: the result must be NULL
};

// Takes the expected text first, although it is the last field. Without arguments, #__VA_ARGS__
// becomes "" and ## removes the comma before the missing arguments.
#define ROW(expected, format, ...) {format, #__VA_ARGS__, Format(format, ##__VA_ARGS__), expected}

void
CheckTable(const std::vector<FormatCase> &table)
{
	for (const FormatCase &row : table) {
		SCOPED_TRACE(std::string("format \"") + row.format + "\" with " + row.arguments);
		// Has to come first: comparing a std::string with a NULL char pointer is undefined.
		if (row.expected == NULL) {
			EXPECT_TRUE(row.actual.isNull) << "got \"" << row.actual.text << "\"";
		} else {
			EXPECT_FALSE(row.actual.isNull);
			EXPECT_EQ(row.actual.text, row.expected);
		}
	}
}

}	// namespace

TEST(Printf, IntegerFlagsWidthsAndPrecisions)
{
	// Some rows differ from C: "+" also marks unsigned values, the space flag has no effect, and
	// "#x" prefixes zero too. Zeros go behind a sign, as in -0042, but in front of a 0x prefix:
	// "%#06x" of 255 pads the four characters 0xff to 000xff. A precision switches zero padding
	// off, a negative "*" width aligns left, and a negative "*" precision counts as none.
	CheckTable({
		ROW("-42", "%d", -42),
		ROW("   42", "%5d", 42),
		ROW("42   ", "%-5d", 42),
		ROW("-0042", "%05d", -42),
		ROW("+0042", "%+05d", 42),
		ROW("+5", "%+u", 5u),
		ROW("+ff", "%+x", 255u),
		ROW("5", "% d", 5),
		ROW("[]", "[%.0d]", 0),
		ROW("[+]", "[%+.0d]", 0),
		ROW("007", "%.3d", 7),
		ROW("  007", "%5.3d", 7),
		ROW("  007", "%05.3d", 7),
		ROW("010", "%#o", 8),
		ROW("0", "%#o", 0),
		ROW("0x0", "%#x", 0),
		ROW("000xff", "%#06x", 255),
		ROW("0XFF", "%#X", 255),
		ROW("FF", "%X", 255),
		ROW("ff", "%x", 255),
		ROW("17", "%o", 15),
		ROW("-2147483648", "%d", INT_MIN),
		ROW("4294967295", "%u", UINT_MAX),
		ROW("7   ", "%-*d", 4, 7),
		ROW("7   ", "%*d", -4, 7),
		ROW("   7", "%*d", 4, 7),
		ROW("7", "%.*d", -3, 7),
		ROW("007", "%.*d", 3, 7),
	});
}

TEST(Printf, SizeModifiers)
{
	// The value is cut to the named size and then read as signed or unsigned: 200 in 8 bits is 200
	// - 256 = -56, 40000 in 16 bits is 40000 - 65536 = -25536, and 70000 keeps 70000 - 65536 =
	// 4464.
	CheckTable({
		ROW("-56", "%hhd", 200),
		ROW("255", "%hhu", -1),
		ROW("-128", "%I8d", 128),
		ROW("200", "%I8u", 200),
		ROW("-25536", "%hd", 40000),
		ROW("4464", "%I16d", 70000),
		ROW("65535", "%hu", -1),
		ROW("-1", "%I32d", -1),
		ROW("-1", "%I64i", (int64)-1),
		ROW("18446744073709551615", "%I64u", (uint64)Y_MAXUINT64),
		ROW("-9223372036854775808", "%lld", LLONG_MIN),
		ROW("-9223372036854775807", "%qd", -LLONG_MAX),
		ROW("ffffffffffffffff", "%llx", ULLONG_MAX),
		// "l" reads a long, 64 bits wide here.
		ROW("-9223372036854775808", "%ld", LONG_MIN),
		ROW("18446744073709551615", "%lu", ULONG_MAX),
		ROW("5", "%Id", 5),
		ROW("5", "%Ld", 5),
		ROW("1", "%hld", 1L),
		ROW("3", "%lhd", 3),
	});
}

TEST(Printf, PointerReadsAPointerSizedArgument)
{
	// The number behind the pointer shows that the whole argument was consumed. The prefix counts
	// towards the width: 0x10 has four characters, so "%6p" adds two spaces.
	CheckTable({
		ROW("0x7fff12345678", "%p", (void *)0x7fff12345678),
		ROW("0x0", "%p", (void *)NULL),
		ROW("0xab 5", "%p %d", (void *)0xab, 5),
		ROW("  0x10", "%6p", (void *)0x10),
		// The modifier is dropped: still a whole pointer.
		ROW("0x123456789", "%hhp", (void *)0x123456789),
	});
}

TEST(Printf, CharactersAndStrings)
{
	// The zero flag pads strings with spaces. "%c" keeps the low byte, so 0x141 becomes 0x41, "A",
	// and a precision of 0 suppresses the character. An empty string alone gives NULL.
	CheckTable({
		ROW("(null)", "%s", (const char *)NULL),
		ROW("ab", "%.2s", "abc"),
		ROW("abc", "%.5s", "abc"),
		ROW("[]", "[%.0s]", "abc"),
		ROW("   ab", "%5s", "ab"),
		ROW("   ab", "%05s", "ab"),
		ROW("ab   |", "%-5s|", "ab"),
		ROW("x", "%c", 'x'),
		ROW("    x", "%5c", 'x'),
		ROW("x  |", "%-3c|", 'x'),
		ROW("A", "%c", 0x141),
		ROW("[]", "[%.0c]", 'x'),
		ROW(NULL, "%s", ""),
	});
}

TEST(Printf, DirectiveGrammarEdges)
{
	// A directive cut off by the end of the text prints nothing, and an unknown conversion prints
	// its own letter; "%n" is one of these and takes no argument. In "%5%d" the second "%" starts
	// a new directive, so the width 5 is lost.
	CheckTable({
		ROW("100%", "100%%"),
		ROW("%d", "%%d"),
		ROW("x", "x%"),
		ROW("x", "x%5"),
		ROW("x", "x%-#"),
		ROW("y", "%y"),
		ROW("3", "%5%d", 3),
		ROW("an", "a%n"),
		// A "." just before the final conversion character has no effect...
		ROW("0", "%.d", 0),
		// ...elsewhere it gives a precision of 0.
		ROW("X", "%.dX", 0),
		// ".0" consumes the zero; digits behind it are the width.
		ROW("    7", "%.05d", 7),
		// ".-3": precision 0, the digits skipped.
		ROW("7", "%.-3d", 7),
		ROW("[]", "[%.-3d]", 0),
		// Later modifiers replace earlier ones.
		ROW("-1", "%hhlld", -1LL),
		// Zero after left is ignored; left after zero clears it.
		ROW("5    ", "%-05d", 5),
		ROW("5  ", "%0-3d", 5),
		ROW(NULL, ""),
		ROW(NULL, "%"),
	});
}

TEST(Printf, FloatingPointTruncatesInItsOwnForms)
{
	// Digits are cut, never rounded: 123456.7 gives 123456. In "%g" the zero before the point
	// counts towards the six digits, so 2/3 shows only five sixes. "%f" and "%e" share one
	// exponent form, in which 123.456 becomes 1.234560e+02 and an exponent of zero is written
	// e-00. "%Lf" prints nothing but consumes its argument, as the 5 behind it shows.
	CheckTable({
		ROW("0", "%g", 0.0),
		ROW("1.5", "%g", 1.5),
		ROW("100", "%g", 100.0),
		ROW("0.1", "%g", 0.1),
		ROW("3.14159", "%g", 3.14159265),
		ROW("0.0001", "%g", 0.0001),
		ROW("0.00012", "%g", 0.000123456),
		ROW("123456", "%g", 123456.7),
		ROW("1.23456e+06", "%g", 1234567.0),
		ROW("1e-05", "%g", 0.00001),
		ROW("1", "%g", 1.0000000001),
		ROW("-2.5", "%g", -2.5),
		ROW("1.00000e+10", "%g", 1e10),
		ROW("0", "%.1g", 0.5),
		// The zeros behind the point count as digits and may use up the precision.
		ROW("0", "%.2g", 0.0001),
		ROW("0.001", "%.4g", 0.001),
		ROW("0.66666", "%g", 2.0 / 3.0),
		ROW("2.99999", "%g", 2.999999),
		ROW("1.5E-07", "%G", 1.5e-7),
		ROW("0", "%g", -0.0),
		ROW("0e-00", "%e", 0.0),
		ROW("1.5E-00", "%E", 1.5),
		ROW("1.234567e+06", "%e", 1234567.0),
		ROW("1.234560e+02", "%f", 123.456),
		ROW("0.5e-00", "%f", 0.5),
		ROW("0.000123e-00", "%e", 0.000123),
		ROW("-2.5e-00", "%e", -2.5),
		ROW("1.2e+02", "%.1e", 123.0),
		ROW("nan", "%f", NAN),
		ROW("NAN", "%G", NAN),
		ROW("-inf", "%f", -INFINITY),
		ROW("INF", "%F", INFINITY),
		ROW("+inf", "%+g", INFINITY),
		ROW("  inf", "%5f", INFINITY),
		ROW("[] 5", "[%Lf] %d", 1.0L, 5),
		ROW("+2.5", "%+g", 2.5),
		ROW("-00002.5", "%08g", -2.5),
		ROW("     2.5", "%08.3g", 2.5),
		ROW("2.5     |", "%-8g|", 2.5),
		ROW("100.", "%#g", 100.0),
		ROW("1.e+02", "%#.0e", 123.0),
	});
}

TEST(Printf, OpenCasesDecided)
{
	// With precision 0 a zero exponent is written e+00, unlike the e-00 of the default precision.
	CheckTable({
		// A precision of 0 keeps the leading digit of e and f (not a bare "e-01").
		ROW("1e+02", "%.0e", 123.0),
		ROW("9e+00", "%.0f", 9.99),
		ROW("0e+00", "%.0e", 0.5),
		// A NUL character inserts nothing, and the directive behind it is still read.
		ROW("5", "%c%d", 0, 5),
		ROW("ab", "a%cb", 0),
		ROW("%", "%c%%", 0),
	});
}

TEST(Printf, WidthsAndPrecisionsSaturate)
{
	// Widths and precisions this large add no padding at all. INT_MIN as a width is a case of its
	// own, because its negation does not fit an int.
	CheckTable({
		ROW("42", "%99999999999d", 42),
		ROW("42", "%-99999999999d", 42),
		ROW("42", "%.99999999999d", 42),
		ROW("42", "%*d", INT_MIN, 42),
		ROW("42", "%*d", INT_MAX, 42),
		ROW("42", "%.*d", INT_MAX, 42),
		ROW("ab", "%99999999999s", "ab"),
		ROW("2.5", "%99999999999g", 2.5),
	});
}

TEST(Printf, NullAndEmptyResults)
{
	// NULL stands for an empty result as well as for a missing format, so a caller cannot take it
	// as a sign of failure alone.
	EXPECT_EQ(y_strdup_printf(NULL), nullptr);
	EXPECT_EQ(y_strdup_printf(""), nullptr);
	EXPECT_EQ(y_strdup_printf("%s", ""), nullptr);
	EXPECT_EQ(y_strdup_printf("%s%s", "", ""), nullptr);
	char *text = y_strdup_printf("plain");
	ASSERT_NE(text, nullptr);
	EXPECT_STREQ(text, "plain");
	free(text);
}

// Where the engine and the C library agree, they must print the same bytes.
template<typename... Arguments>
void
ExpectSameAsSnprintf(const char *format, Arguments... arguments)
{
	// Bounds the formats used here: snprintf would cut a longer text and the comparison would
	// fail.
	char expected[256];
	snprintf(expected, sizeof(expected), format, arguments...);
	char *actual = y_strdup_printf(format, arguments...);
	// An empty result arrives as NULL, where snprintf writes "".
	EXPECT_STREQ(actual != NULL ? actual : "", expected) << "format \"" << format << "\"";
	free(actual);
}

TEST(Printf, IntegersAndStringsMatchTheCLibrary)
{
	// The value is passed twice for the one format with two directives; the other formats ignore
	// the extra argument.
	for (int value : {0, 1, -1, 7, 42, -42, 255, 65536, INT_MAX, INT_MIN}) {
		for (const char *format : {"%d", "%i", "%5d", "%-5d|", "%05d", "%+d", "%+5d", "%.3d",
				"%8.3d", "%-8.3d|", "%u", "%x", "%X", "%o", "%10x", "%-10X|", "%010u", "%.0u",
				"%hd", "%hhd", "%hu", "%hhx", "a%db%dc"})
			ExpectSameAsSnprintf(format, value, value);
		for (const char *format : {"%#x", "%#X", "%#o", "%#10x", "%#-10o|"}) {
			// Zero is left out because "%#x" gives 0x0 here but plain 0 in the C library.
			if (value != 0)
				ExpectSameAsSnprintf(format, value);
		}
	}
	// The "%ld" and "%lu" rows take a long long, which works only where long is 64 bits wide too.
	for (long long value : {0LL, -1LL, LLONG_MAX, LLONG_MIN, 1234567890123LL}) {
		for (const char *format : {"%lld", "%llu", "%llx", "%20lld", "%-20llo|", "%ld", "%lu",
				"%.15ld"})
			ExpectSameAsSnprintf(format, value);
	}
	for (const char *text : {"", "a", "hello", "hello world"}) {
		for (const char *format : {"<%s>", "<%10s>", "<%-10s>", "<%.3s>", "<%8.2s>",
				"<%-8.2s>", "<%.0s>", "%s%s"})
			ExpectSameAsSnprintf(format, text, text);
	}
	for (char c : {'a', 'Z', ' ', '%'})
		ExpectSameAsSnprintf("<%c|%3c|%-3c>", c, c, c);
	ExpectSameAsSnprintf("100%% of %d%%", 5);
}

TEST(Printf, IntDigitsFamily)
{
	struct Case {
		const char *what;
		std::string actual;
		const char *expected;
	};
	// The type of value selects the y_printf_int overload, so the casts in the rows matter. Each
	// call starts with an empty target, since one that already has text is left alone.
	auto digits = [](auto value, uint8 base, int precision, bool upperCase) {
		YString target;
		y_printf_int(target, value, base, precision, upperCase);
		return std::string(target.String() != NULL ? target.String() : "");
	};
	YString busy("x");
	y_printf_int(busy, 5, 10, -1, false);
	// Only the magnitude is written; the sign is left to the caller. The lowest values are the
	// hard ones: 2147483648 for INT_MIN does not fit an int. A precision of -1 means none, and 0
	// turns a zero into no digits.
	const Case cases[] = {
		{"zero, no precision", digits(0, 10, -1, false), "0"},
		{"zero, precision 0", digits(0, 10, 0, false), ""},
		{"zero, precision 3", digits(0u, 16, 3, false), "000"},
		{"precision pads", digits(5, 10, 3, false), "005"},
		{"precision below the digits", digits(12345, 10, 2, false), "12345"},
		{"negative gives its magnitude", digits(-42, 10, -1, false), "42"},
		{"most negative int", digits(INT_MIN, 10, -1, false), "2147483648"},
		{"most negative long long", digits(LLONG_MIN, 10, -1, false), "9223372036854775808"},
		{"most negative signed char", digits((signed char)-128, 16, -1, false), "80"},
		{"negative char", digits((char)-56, 10, -1, false), "56"},
		{"short", digits((short)-32768, 8, -1, false), "100000"},
		{"unsigned short", digits((unsigned short)65535, 16, -1, true), "FFFF"},
		{"unsigned char", digits((unsigned char)255, 8, -1, false), "377"},
		{"long", digits(LONG_MAX, 16, -1, false), "7fffffffffffffff"},
		{"unsigned long", digits(ULONG_MAX, 10, -1, false), "18446744073709551615"},
		{"unsigned long long in octal", digits(ULLONG_MAX, 8, -1, false),
			"1777777777777777777777"},
		{"upper case", digits(0xabcdefu, 16, -1, true), "ABCDEF"},
		{"lower case", digits(0xABCDEF, 16, -1, false), "abcdef"},
		{"base 2 does nothing", digits(5, 2, -1, false), ""},
		{"base 0 does nothing", digits(5, 0, -1, false), ""},
		{"a busy target is left alone", busy.String(), "x"},
	};
	for (const Case &c : cases)
		EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST(Printf, DoubleDigitsReportPointAndExponent)
{
	struct Case {
		double value;
		int precision;
		bool gStyle;
		bool upperCase;
		// The digits without sign or point, followed by the exponent if there is one; -2.5 gives
		// just "25".
		const char *digits;
		// How many digits stand before the point, or -1 for nan and inf. "1234560e+02" with point
		// 1 reads 1.234560e+02.
		int point;
		// Index in digits where the exponent starts, 7 in "1234560e+02", or -1 without one.
		int exponentPosition;
	};
	const Case cases[] = {
		{123.456, -1, false, false, "1234560e+02", 1, 7},
		{0.5, -1, false, false, "05e-00", 1, 2},
		{1234567.0, -1, true, false, "123456e+06", 1, 6},
		{123456.7, -1, true, false, "123456", 6, -1},
		{0.000123456, -1, true, false, "000012", 1, -1},
		{0.00001, -1, true, true, "1E-05", 1, 1},
		{-2.5, -1, true, false, "25", 1, -1},
		{1.5, 0, true, false, "1", 1, -1},
		{NAN, -1, true, false, "nan", -1, -1},
		{-INFINITY, -1, false, true, "INF", -1, -1},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.value);
		YString target;
		// No row expects 99, so a call that leaves the variable unset is noticed.
		int exponentPosition = 99;
		int point = y_printf_double(target, c.value, c.precision, &exponentPosition, c.gStyle,
			c.upperCase);
		EXPECT_STREQ(target.String(), c.digits);
		EXPECT_EQ(point, c.point);
		EXPECT_EQ(exponentPosition, c.exponentPosition);
	}

	YString target;
	// The g style accepts NULL for the exponent position; the other style below refuses it with -1
	// and writes nothing.
	EXPECT_EQ(y_printf_double(target, 1.5, -1, NULL, true, false), 1);
	EXPECT_STREQ(target.String(), "15");

	YString refused;
	EXPECT_EQ(y_printf_double(refused, 1.5, -1, NULL, false, false), -1);
	EXPECT_EQ(refused.Length(), 0);
	YString busy("x");
	int exponentPosition = 0;
	// All other arguments are valid here, so it is the text already in the target that causes the
	// refusal.
	EXPECT_EQ(y_printf_double(busy, 1.5, -1, &exponentPosition, false, false), -1);
	EXPECT_STREQ(busy.String(), "x");
}

TEST(Printf, ExtremeDoublesStayBounded)
{
	// The largest and the smallest doubles go through the digit loops like any other value.
	char *large = y_strdup_printf("%g|%e", 1.7976931348623157e308, -1e300);
	ASSERT_NE(large, nullptr);
	// The digits are cut here too, and an exponent needing three digits gets all of them.
	EXPECT_STREQ(large, "1.79769e+308|-1.000000e+300");
	free(large);
	char *small = y_strdup_printf("%g", 4.9406564584124654e-324);
	ASSERT_NE(small, nullptr);
	EXPECT_STREQ(small, "4.94065e-324");
	free(small);
	// The fraction loop ends when the fraction runs out, long before such a precision.
	char *longFraction = y_strdup_printf("%.2000e", 1.0 / 3.0);
	ASSERT_NE(longFraction, nullptr);
	EXPECT_STREQ(longFraction, "0.333333333333333303727386009995825588703155517578125e-00");
	free(longFraction);
	char *tiny = y_strdup_printf("%.2000e", 4.9406564584124654e-324);
	ASSERT_NE(tiny, nullptr);
	// Only bounds the length, as the exact digits do not matter: the precision of 2000 must not be
	// filled up.
	EXPECT_LT(strlen(tiny), 1200u);
	free(tiny);
}

TEST(Printf, AppendAndPrependFormat)
{
	YString text("ab");
	text.AppendFormat("%d-%s", 5, "x");
	EXPECT_STREQ(text.String(), "ab5-x");
	text.PrependFormat("[%03d]", 7);
	EXPECT_STREQ(text.String(), "[007]ab5-x");
	// A NULL format or an empty result leaves the text as it is.
	text.AppendFormat(NULL);
	text.AppendFormat("%s", "");
	text.PrependFormat(NULL);
	text.PrependFormat("");
	EXPECT_STREQ(text.String(), "[007]ab5-x");

	// The receiver's own text as the format or an argument.
	YString self("%d");
	// The text must be formatted completely before the receiver changes, since its buffer is the
	// format. "%d" with 1 gives "1", appended to the untouched "%d".
	self.AppendFormat(self.String(), 1);
	EXPECT_STREQ(self.String(), "%d1");
	self.PrependFormat("%s|", self.String());
	EXPECT_STREQ(self.String(), "%d1|%d1");

	YString empty;
	empty.AppendFormat("%g", 0.5);
	EXPECT_STREQ(empty.String(), "0.5");
}

TEST(Printf, FailedAllocationsNeverCrashAndTheFinalCopyGivesNull)
{
	const char *format = "value %5d, text <%-8s>, number %g and more text behind";
	// Arm far away to count the attempts of one call.
	yol_alloc_fail(1 << 30);
	char *text = y_strdup_printf(format, 42, "abc", 2.5);
	// Counted with a failure armed too far away to happen, so this is the number for a successful
	// call.
	int attempts = yol_alloc_attempts();
	yol_alloc_fail_reset();
	ASSERT_NE(text, nullptr);
	EXPECT_STREQ(text, "value    42, text <abc     >, number 2.5 and more text behind");
	free(text);
	ASSERT_GT(attempts, 0);

	// The last attempt is the copy handed out.
	yol_alloc_fail(attempts);
	// All earlier attempts succeed here; only the copy handed to the caller fails.
	EXPECT_EQ(y_strdup_printf(format, 42, "abc", 2.5), nullptr);
	yol_alloc_fail_reset();

	yol_alloc_fail(1, 1 << 30);
	EXPECT_EQ(y_strdup_printf(format, 42, "abc", 2.5), nullptr);
	yol_alloc_fail_reset();

	// A text too long to be built on the stack: when its room cannot grow the call gives NULL,
	// never a text with parts left out.
	const char *longFormat = "%600s|%d";
	yol_alloc_fail(1 << 30);
	text = y_strdup_printf(longFormat, "x", 7);
	attempts = yol_alloc_attempts();
	yol_alloc_fail_reset();
	ASSERT_NE(text, nullptr);
	// The width of 600, the bar and the digit make 602; the x is the last of the 600, at index
	// 599.
	EXPECT_EQ(strlen(text), 602u);
	EXPECT_STREQ(text + 599, "x|7");
	free(text);
	// There must be at least one attempt besides the final copy, or the loop would not test
	// growth.
	ASSERT_GT(attempts, 1);
	// Fails each attempt in turn, on its own. A result with a piece missing would be worse than
	// NULL, as the caller could not notice it.
	for (int nth = 1; nth <= attempts; nth++) {
		yol_alloc_fail(nth);
		EXPECT_EQ(y_strdup_printf(longFormat, "x", 7), nullptr) << "attempt " << nth;
		yol_alloc_fail_reset();
	}
}

TEST(Printf, ThreadsFormatAtOnce)
{
	std::vector<std::thread> threads;
	// Each thread writes only its own element, so no lock is needed, and the results are checked
	// after all threads are joined.
	std::vector<int> failures(4, 0);
	for (int t = 0; t < 4; t++) {
		threads.emplace_back([t, &failures]() {
			for (int i = 0; i < 2000; i++) {
				char *text = y_strdup_printf("%d:%05x:%s:%g", t, i, "thread", 0.25);
				char expected[64];
				// 0.25 has an exact binary form and few digits, so its text can be written out
				// here.
				snprintf(expected, sizeof(expected), "%d:%05x:thread:0.25", t, i);
				if (text == NULL || strcmp(text, expected) != 0)
					failures[t]++;
				free(text);
			}
		});
	}
	for (std::thread &thread : threads)
		thread.join();
	for (int t = 0; t < 4; t++)
		EXPECT_EQ(failures[t], 0) << "thread " << t;
}
