/*
 * Drives the find, replace and remove calls of YString through tables of named rows, each with a
 * starting text, a lambda that makes the call and the expected result. run_finds compares returned
 * positions, and run_edits compares the edited text and its terminator. Separate tests cover what
 * a table of C strings cannot express: bytes behind an embedded NUL, an empty pattern that owns a
 * buffer, and edits while allocations fail. In the edit results "<null>" stands for a string
 * without a buffer, which is not the same as an empty one.
 */
#include <yolxx/support/String.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/Alloc.h"

namespace {

// Copies by length rather than up to the first NUL, so embedded NUL bytes and what follows them
// take part in comparisons.
std::string
text(const YString &string)
{
	if (string.String() == NULL)
		return "<null>";
	return std::string(string.String(), (size_t)string.Length());
}

// A std::function lets a row's lambda capture a local such as a pattern string. Rows that capture
// by reference need that local to live until run_finds has returned.
struct FindCase {
	const char *name;
	const char *subject;
	std::function<int(const YString &)> find;
	int result;
};

// Each row gets a fresh subject, and a failed expectation does not stop the rows after it; the
// row's name tells which one failed.
void
run_finds(const FindCase *cases, size_t count)
{
	for (size_t i = 0; i < count; i++) {
		YString subject(cases[i].subject);
		EXPECT_EQ(cases[i].find(subject), cases[i].result) << cases[i].name;
	}
}

// The result is compared with what text() returns, so a row whose edit leaves no buffer must
// expect "<null>" and not "".
struct EditCase {
	const char *name;
	const char *start;
	std::function<void(YString &)> edit;
	const char *result;
};

void
run_edits(const EditCase *cases, size_t count)
{
	for (size_t i = 0; i < count; i++) {
		YString string(cases[i].start);
		cases[i].edit(string);
		EXPECT_EQ(text(string), cases[i].result) << cases[i].name;
		if (string.String() != NULL) {
			// Checks that a terminator follows the last counted byte. An edit that changed the
			// length without writing a new NUL could still pass the comparison above, which goes
			// by length.
			EXPECT_EQ(string.String()[string.Length()], '\0') << cases[i].name;
		}
	}
}

// Works on real arrays only. On a pointer, such as the cases parameter of the run functions, it
// would divide the pointer's size, so the count is passed along.
#define COUNT(array) (sizeof(array) / sizeof((array)[0]))

// Makes a string of length zero that owns a buffer. As a pattern it behaves differently from a
// plain YString(), which has none.
YString
buffered_empty()
{
	YString string;
	string.SetMinimumBufferSize(8);
	return string;
}

}

TEST(StringSearch, FindSubstringsFromEitherEnd)
{
	YString bc("bc");
	// The offset of FindFirst is the lowest start allowed, and that of FindLast is the last byte a
	// match may cover. In "abcabc" the later "bc" covers bytes 4 and 5, so FindLast by 5 gives 4,
	// by 4 falls back to 1, and by 1 finds nothing. An offset of -1 or of the length, 6, is
	// refused rather than moved into range. Null, empty and bufferless patterns give -1.
	const FindCase cases[] = {
		{"first", "abcabc", [](const YString &s) { return s.FindFirst("bc"); }, 1},
		{"first from 2", "abcabc", [](const YString &s) { return s.FindFirst("bc", 2); }, 4},
		{"first from 4", "abcabc", [](const YString &s) { return s.FindFirst("bc", 4); }, 4},
		{"first from 5", "abcabc", [](const YString &s) { return s.FindFirst("bc", 5); }, -1},
		{"first from the length", "abcabc", [](const YString &s) { return s.FindFirst("bc", 6); },
			-1},
		{"first from -1", "abcabc", [](const YString &s) { return s.FindFirst("bc", -1); }, -1},
		{"last", "abcabc", [](const YString &s) { return s.FindLast("bc"); }, 4},
		{"last ending by 4", "abcabc", [](const YString &s) { return s.FindLast("bc", 4); }, 1},
		{"last ending by 5", "abcabc", [](const YString &s) { return s.FindLast("bc", 5); }, 4},
		{"last ending by 1", "abcabc", [](const YString &s) { return s.FindLast("bc", 1); }, -1},
		{"last from the length", "abcabc", [](const YString &s) { return s.FindLast("bc", 6); },
			-1},
		{"last from -1", "abcabc", [](const YString &s) { return s.FindLast("bc", -1); }, -1},
		{"absent", "abcabc", [](const YString &s) { return s.FindFirst("cb"); }, -1},
		{"longer than the text", "ab", [](const YString &s) { return s.FindLast("abc"); }, -1},
		{"whole text", "ab", [](const YString &s) { return s.FindLast("ab"); }, 0},
		{"NULL", "abc", [](const YString &s) { return s.FindFirst((const char *)NULL); }, -1},
		{"empty pattern", "abc", [](const YString &s) { return s.FindFirst(""); }, -1},
		{"empty pattern last", "abc", [](const YString &s) { return s.FindLast(""); }, -1},
		{"empty subject", "", [](const YString &s) { return s.FindFirst("a"); }, -1},
		{"empty subject last", "", [](const YString &s) { return s.FindLast("a"); }, -1},
		{"string first", "abcabc", [&](const YString &s) { return s.FindFirst(bc); }, 1},
		{"string first from", "abcabc", [&](const YString &s) { return s.FindFirst(bc, 3); }, 4},
		{"string last", "abcabc", [&](const YString &s) { return s.FindLast(bc); }, 4},
		{"string last by", "abcabc", [&](const YString &s) { return s.FindLast(bc, 3); }, 1},
		{"string empty", "abc", [](const YString &s) { return s.FindFirst(YString()); }, -1},
		{"string itself", "abc", [](const YString &s) { return s.FindLast(s); }, 0},
	};
	run_finds(cases, COUNT(cases));
}

TEST(StringSearch, FindIgnoringCase)
{
	YString upper("BC");
	// Offsets work as in the searches that respect case: "bC" by 4 in "abcABC" skips the match
	// covering 4 and 5 and returns 1. The two high bytes differ by 0x20, just like an ASCII letter
	// pair, so folding by that bit alone would return 0 instead of 1. "xxAB" makes sure that the
	// last possible start, 4 - 2 = 2, is tried.
	const FindCase cases[] = {
		{"byte first", "Abca", [](const YString &s) { return s.IFindFirst('a'); }, 0},
		{"byte last", "Abca", [](const YString &s) { return s.IFindLast('A'); }, 3},
		{"byte first from", "Abca", [](const YString &s) { return s.IFindFirst('B', 1); }, 1},
		{"byte first from past", "Abca", [](const YString &s) { return s.IFindFirst('B', 2); }, -1},
		{"byte last by", "Abca", [](const YString &s) { return s.IFindLast('a', 2); }, 0},
		{"byte last bad offset", "Abca", [](const YString &s) { return s.IFindLast('a', 4); }, -1},
		{"text first", "Abca", [](const YString &s) { return s.IFindFirst("BC"); }, 1},
		{"text first from", "abcABC", [](const YString &s) { return s.IFindFirst("bc", 2); }, 4},
		{"text first bad offset", "abc", [](const YString &s) { return s.IFindFirst("bc", 3); }, -1},
		{"text last", "abcABC", [](const YString &s) { return s.IFindLast("Bc"); }, 4},
		{"text last by", "abcABC", [](const YString &s) { return s.IFindLast("bC", 4); }, 1},
		{"text at the very end", "xxAB", [](const YString &s) { return s.IFindFirst("ab"); }, 2},
		{"text too long", "ab", [](const YString &s) { return s.IFindFirst("abc"); }, -1},
		{"string", "Abca", [&](const YString &s) { return s.IFindFirst(upper); }, 1},
		{"string from", "Abcabc", [&](const YString &s) { return s.IFindFirst(upper, 2); }, 4},
		{"string last", "Abcabc", [&](const YString &s) { return s.IFindLast(upper); }, 4},
		{"string last by", "Abcabc", [&](const YString &s) { return s.IFindLast(upper, 3); }, 1},
		{"case matters without I", "Abca", [](const YString &s) { return s.FindFirst("BC"); }, -1},
		// Only ASCII letters fold; bytes of 0x80 and above are their own case.
		{"high bytes", "\xE4\xC4", [](const YString &s) { return s.IFindFirst('\xC4'); }, 1},
		{"high bytes text", "\xE4\xC4", [](const YString &s) { return s.IFindLast("\xE4"); }, 0},
	};
	run_finds(cases, COUNT(cases));
}

TEST(StringSearch, FindBytesFromEitherEnd)
{
	// A single byte covers just its own position, so the offset of FindLast is inclusive: 'a' by 3
	// in "abcabc" is found at 3, and by 2 at 0.
	const FindCase cases[] = {
		{"first", "abcabc", [](const YString &s) { return s.FindFirst('c'); }, 2},
		{"first from", "abcabc", [](const YString &s) { return s.FindFirst('c', 3); }, 5},
		{"first bad offset", "abcabc", [](const YString &s) { return s.FindFirst('c', 6); }, -1},
		{"first negative", "abcabc", [](const YString &s) { return s.FindFirst('c', -1); }, -1},
		{"last", "abcabc", [](const YString &s) { return s.FindLast('a'); }, 3},
		{"last by", "abcabc", [](const YString &s) { return s.FindLast('a', 2); }, 0},
		{"last at offset", "abcabc", [](const YString &s) { return s.FindLast('a', 3); }, 3},
		{"last bad offset", "abcabc", [](const YString &s) { return s.FindLast('a', 6); }, -1},
		{"absent", "abc", [](const YString &s) { return s.FindLast('z'); }, -1},
		{"empty", "", [](const YString &s) { return s.FindFirst('a'); }, -1},
		{"empty last", "", [](const YString &s) { return s.FindLast('a'); }, -1},
		// The terminator is no byte of the string.
		{"NUL first", "abc", [](const YString &s) { return s.FindFirst('\0'); }, -1},
		{"NUL last", "abc", [](const YString &s) { return s.FindLast('\0'); }, -1},
		{"NUL last by", "abc", [](const YString &s) { return s.FindLast('\0', 1); }, -1},
	};
	run_finds(cases, COUNT(cases));
}

TEST(StringSearch, SearchesStopAtTheFirstNul)
{
	YString string("ab");
	// A NUL has to be appended as a byte, since a literal would end there. The string is now a b
	// NUL a b, five bytes long.
	string.Append('\0', 1);
	string.Append("ab");
	EXPECT_EQ(string.FindLast("ab"), 0);
	EXPECT_EQ(string.FindLast('b'), 1);
	// Here the NUL is a counted byte and can be found, unlike the terminator. Byte searches for it
	// are therefore not cut off at position 2.
	EXPECT_EQ(string.FindFirst('\0'), 2);
	EXPECT_EQ(string.FindLast('\0'), 2);
	// The limit of 1 ends the search just before the NUL at 2, while the limit of 3 in the next
	// check includes it.
	EXPECT_EQ(string.FindLast('\0', 1), -1);
	EXPECT_EQ(string.FindLast('\0', 3), 2);
	// Starting behind the NUL searches the text there.
	EXPECT_EQ(string.FindFirst("ab", 1), -1);
	// With start 1 the search sees just "b" before the NUL. Start 3 lies behind it, so the second
	// "ab" is visible, and the position still counts from the start of the string.
	EXPECT_EQ(string.FindFirst("ab", 3), 3);
	EXPECT_EQ(string.FindFirst('a', 1), -1);
	EXPECT_EQ(string.IFindFirst("AB", 3), 3);
	string.RemoveAll("b");
	// Only the "b" in front of the NUL is removed. The explicit length 4 is needed because
	// std::string would otherwise stop reading the literal at its NUL.
	EXPECT_EQ(text(string), std::string("a\0ab", 4));
}

TEST(StringSearch, EmptyPatternWithABufferMatches)
{
	YString pattern = buffered_empty();
	YString subject("abcabc");
	// The results are computed while the table is built, so they come before the edits further
	// down. A forward search matches right at its offset, 3 for offset 3, while a backward one
	// gives 0 whatever valid offset it gets. Offset 6, the length, is still refused, and so is any
	// offset on a subject without a buffer.
	struct Case {
		const char *name;
		int result;
		int expected;
	} cases[] = {
		{"first", subject.FindFirst(pattern), 0},
		{"first from", subject.FindFirst(pattern, 3), 3},
		{"first bad offset", subject.FindFirst(pattern, 6), -1},
		{"last", subject.FindLast(pattern), 0},
		{"last by", subject.FindLast(pattern, 4), 0},
		{"ifirst", subject.IFindFirst(pattern), 0},
		{"ifirst from", subject.IFindFirst(pattern, 2), 2},
		{"ilast", subject.IFindLast(pattern), 0},
		{"ilast by", subject.IFindLast(pattern, 5), 0},
		{"empty subject", YString().FindFirst(pattern), -1},
		{"no buffer", subject.FindFirst(YString()), -1},
	};
	for (const Case &c : cases)
		EXPECT_EQ(c.result, c.expected) << c.name;

	// Editing with it changes nothing.
	subject.RemoveAll(pattern);
	subject.RemoveFirst(pattern);
	subject.IRemoveLast(pattern);
	// The pattern matches with zero length, so a removal that repeated until nothing matched would
	// never get here.
	EXPECT_EQ(text(subject), "abcabc");
}

// An empty or null replacement leaves the text alone instead of deleting the match; deleting is
// what the Remove calls are for.
TEST(StringSearch, ReplaceSubstrings)
{
	// The scan continues behind the text it has just put in. So "ab" with b replaced by bb ends as
	// "abb", and "aab" with ab replaced by a ends as "aa". A count of -1 replaces every match and
	// 0 none; a count of 2 from offset 1 turns "aaaa" into "abba". An offset that is negative or
	// equal to the length changes nothing. The empty subject keeps having no buffer.
	const EditCase cases[] = {
		{"first", "abab", [](YString &s) { s.ReplaceFirst("ab", "x"); }, "xab"},
		{"last", "abab", [](YString &s) { s.ReplaceLast("ab", "xyz"); }, "abxyz"},
		{"all", "abab", [](YString &s) { s.ReplaceAll("ab", "-"); }, "--"},
		{"all grows", "aaa", [](YString &s) { s.ReplaceAll("a", "aa", 0); }, "aaaaaa"},
		{"all from", "aaa", [](YString &s) { s.ReplaceAll("a", "b", 1); }, "abb"},
		{"all from the length", "aaa", [](YString &s) { s.ReplaceAll("a", "b", 3); }, "aaa"},
		{"all negative offset", "aaa", [](YString &s) { s.ReplaceAll("a", "b", -1); }, "aaa"},
		{"count 2", "aaa", [](YString &s) { s.Replace("a", "b", 2, 0); }, "bba"},
		{"count 0", "aaa", [](YString &s) { s.Replace("a", "b", 0, 0); }, "aaa"},
		{"count negative", "aaa", [](YString &s) { s.Replace("a", "b", -1, 0); }, "bbb"},
		{"count from", "aaaa", [](YString &s) { s.Replace("a", "b", 2, 1); }, "abba"},
		{"count more than found", "aXa", [](YString &s) { s.Replace("a", "bb", 5, 0); },
			"bbXbb"},
		{"not searched again", "ab", [](YString &s) { s.ReplaceAll("b", "bb"); }, "abb"},
		{"replacement makes a match", "aab", [](YString &s) { s.ReplaceAll("ab", "a"); }, "aa"},
		{"at the end appends", "xab", [](YString &s) { s.ReplaceFirst("ab", "cd"); }, "xcd"},
		{"whole text", "ab", [](YString &s) { s.ReplaceAll("ab", "z"); }, "z"},
		{"empty replacement", "axa", [](YString &s) { s.ReplaceFirst("x", ""); }, "axa"},
		{"NULL replacement", "axa", [](YString &s) { s.ReplaceAll("x", NULL); }, "axa"},
		{"empty pattern", "axa", [](YString &s) { s.ReplaceAll("", "y"); }, "axa"},
		{"NULL pattern", "axa", [](YString &s) { s.ReplaceLast(NULL, "y"); }, "axa"},
		{"absent", "axa", [](YString &s) { s.ReplaceFirst("q", "y"); }, "axa"},
		{"empty subject", "", [](YString &s) { s.ReplaceAll("q", "y"); }, "<null>"},
		{"case matters", "aXa", [](YString &s) { s.ReplaceAll("x", "y"); }, "aXa"},
		{"ifirst", "aXbx", [](YString &s) { s.IReplaceFirst("x", "y"); }, "aybx"},
		{"ilast", "aXbx", [](YString &s) { s.IReplaceLast("X", "yy"); }, "aXbyy"},
		{"iall", "aXbx", [](YString &s) { s.IReplaceAll("x", "-"); }, "a-b-"},
		{"iall from", "xXx", [](YString &s) { s.IReplaceAll("X", "-", 1); }, "x--"},
		{"iall bad offset", "xXx", [](YString &s) { s.IReplaceAll("X", "-", 3); }, "xXx"},
		{"icount", "xXxX", [](YString &s) { s.IReplace("x", "ab", 3, 0); }, "ababab" "X"},
		{"icount grows", "aA", [](YString &s) { s.IReplace("a", "aa", -1, 0); }, "aaaa"},
	};
	run_edits(cases, COUNT(cases));
}

// The arguments point into the string being edited, so the first change could move or overwrite
// them. The calls must behave as if pattern and replacement had been copied beforehand.
TEST(StringSearch, ReplaceWithArgumentsFromTheReceiver)
{
	// In the row with both, the pattern is "a" and the replacement "Xa", so "aXa" becomes Xa, X,
	// Xa. Removing the own tail takes "bc" out of "abcbc" twice, which works only if the pattern
	// outlives the first removal.
	const EditCase cases[] = {
		{"pattern from the receiver", "abb", [](YString &s) { s.ReplaceAll(s.String() + 2, "x"); },
			"axx"},
		{"text from the receiver", "ab-", [](YString &s) { s.ReplaceAll("-", s.String()); },
			"abab-"},
		{"both", "aXa", [](YString &s) { s.IReplaceAll(s.String() + 2, s.String() + 1); },
			"XaXXa"},
		{"remove all of itself", "abc", [](YString &s) { s.RemoveAll(s); }, "<null>"},
		{"remove own tail", "abcbc", [](YString &s) { s.RemoveAll(s.String() + 3); }, "a"},
		{"set from the receiver", "ab-", [](YString &s) { s.ReplaceSet(s.String() + 2, s.String()); },
			"abab-"},
		{"remove own set", "abcab", [](YString &s) { s.RemoveSet(s.String() + 3); }, "c"},
	};
	run_edits(cases, COUNT(cases));
}

TEST(StringSearch, ReplaceBytesInPlace)
{
	// One byte replaces another, so the length stays the same. The offset is the first byte looked
	// at: from 2, "abab" becomes "abax" and the b at 1 stays. Negative offsets and the length
	// itself change nothing.
	const EditCase cases[] = {
		{"first", "abab", [](YString &s) { s.ReplaceFirst('b', 'x'); }, "axab"},
		{"last", "abab", [](YString &s) { s.ReplaceLast('a', 'x'); }, "abxb"},
		{"all", "abab", [](YString &s) { s.ReplaceAll('b', 'x'); }, "axax"},
		{"all from", "abab", [](YString &s) { s.ReplaceAll('b', 'x', 2); }, "abax"},
		{"all negative", "abab", [](YString &s) { s.ReplaceAll('b', 'x', -1); }, "abab"},
		{"all past the end", "abab", [](YString &s) { s.ReplaceAll('b', 'x', 4); }, "abab"},
		{"absent", "abab", [](YString &s) { s.ReplaceFirst('z', 'x'); }, "abab"},
		{"to itself", "abab", [](YString &s) { s.ReplaceAll('a', 'a'); }, "abab"},
		{"iall", "AaA", [](YString &s) { s.IReplaceAll('a', 'x', 0); }, "xxx"},
		{"ifirst", "AaA", [](YString &s) { s.IReplaceFirst('a', 'x'); }, "xaA"},
		{"ilast", "AaA", [](YString &s) { s.IReplaceLast('A', 'x'); }, "Aax"},
		{"iall from", "AaA", [](YString &s) { s.IReplaceAll('a', 'x', 1); }, "Axx"},
		{"iall negative", "AaA", [](YString &s) { s.IReplaceAll('a', 'x', -1); }, "AaA"},
		{"empty", "", [](YString &s) { s.ReplaceAll('a', 'x'); }, "<null>"},
	};
	run_edits(cases, COUNT(cases));

	// Replacing with NUL bytes does not end the walk.
	YString string("a,b,c");
	string.ReplaceAll(',', '\0');
	// The comma at 3 lies behind the NUL written at 1, so a walk that looked for a terminator
	// would leave it in place.
	EXPECT_EQ(text(string), std::string("a\0b\0c", 5));
	EXPECT_EQ(string.Length(), 5);
}

// Unlike ReplaceAll, which does not look at its own output again, RemoveAll also removes matches
// that a removal has brought together.
TEST(StringSearch, RemoveSubstrings)
{
	YString ab("ab");
	// "aabb" loses its inner "ab", the remaining bytes form another "ab", and nothing is left.
	// "aaaaa" loses two pairs and keeps one a. Removing the last byte leaves the string without a
	// buffer, so those rows expect "<null>".
	const EditCase cases[] = {
		{"first", "abxab", [](YString &s) { s.RemoveFirst("ab"); }, "xab"},
		{"last", "abxab", [](YString &s) { s.RemoveLast("ab"); }, "abx"},
		{"all", "abxab", [](YString &s) { s.RemoveAll("ab"); }, "x"},
		{"all created by removal", "aabb", [](YString &s) { s.RemoveAll("ab"); }, "<null>"},
		{"all nested deeply", "aaabbbc", [](YString &s) { s.RemoveAll("ab"); }, "c"},
		{"all overlapping", "aaaa", [](YString &s) { s.RemoveAll("aa"); }, "<null>"},
		{"all odd overlapping", "aaaaa", [](YString &s) { s.RemoveAll("aa"); }, "a"},
		{"absent", "xyz", [](YString &s) { s.RemoveAll("ab"); }, "xyz"},
		{"NULL", "xyz", [](YString &s) { s.RemoveFirst((const char *)NULL); }, "xyz"},
		{"empty text", "xyz", [](YString &s) { s.RemoveLast(""); }, "xyz"},
		{"empty subject", "", [](YString &s) { s.RemoveAll("a"); }, "<null>"},
		{"string first", "abxab", [&](YString &s) { s.RemoveFirst(ab); }, "xab"},
		{"string last", "abxab", [&](YString &s) { s.RemoveLast(ab); }, "abx"},
		{"string all", "aabb", [&](YString &s) { s.RemoveAll(ab); }, "<null>"},
		{"string empty", "ab", [](YString &s) { s.RemoveAll(YString()); }, "ab"},
		{"ifirst", "ABxab", [](YString &s) { s.IRemoveFirst("ab"); }, "xab"},
		{"ilast", "ABxab", [](YString &s) { s.IRemoveLast("AB"); }, "ABx"},
		{"iall", "aAbB", [](YString &s) { s.IRemoveAll("ab"); }, "<null>"},
		{"istring first", "xAB", [&](YString &s) { s.IRemoveFirst(ab); }, "x"},
		{"istring last", "ABxAb", [&](YString &s) { s.IRemoveLast(ab); }, "ABx"},
		{"istring all", "AaBb", [&](YString &s) { s.IRemoveAll(ab); }, "<null>"},
		{"case matters", "AB", [](YString &s) { s.RemoveAll("ab"); }, "AB"},
	};
	run_edits(cases, COUNT(cases));
}

// The first argument is a set of single bytes, not a text to look for, so their order and
// neighbours do not matter.
TEST(StringSearch, SetsOfBytes)
{
	const EditCase cases[] = {
		{"replace by byte", "xbxa", [](YString &s) { s.ReplaceSet("ab", '-'); }, "x-x-"},
		{"replace by text", "xbxa", [](YString &s) { s.ReplaceSet("ab", "<>"); }, "x<>x<>"},
		{"replacement not looked at", "ab", [](YString &s) { s.ReplaceSet("ab", "ba"); }, "baba"},
		{"replace by one-byte text", "abc", [](YString &s) { s.ReplaceSet("ac", "z"); }, "zbz"},
		{"replace NULL with", "abc", [](YString &s) { s.ReplaceSet("a", (const char *)NULL); }, "abc"},
		{"replace empty with", "abc", [](YString &s) { s.ReplaceSet("a", ""); }, "abc"},
		{"replace NULL set", "abc", [](YString &s) { s.ReplaceSet(NULL, '-'); }, "abc"},
		{"replace empty set", "abc", [](YString &s) { s.ReplaceSet("", "-"); }, "abc"},
		{"replace none found", "abc", [](YString &s) { s.ReplaceSet("xyz", "--"); }, "abc"},
		{"ireplace by byte", "xBxa", [](YString &s) { s.IReplaceSet("Ab", '-'); }, "x-x-"},
		{"ireplace by text", "aBA", [](YString &s) { s.IReplaceSet("a", "()"); }, "()B()"},
		{"ireplace keeps others", "a1B", [](YString &s) { s.IReplaceSet("b", "."); }, "a1."},
		{"case matters", "xBxA", [](YString &s) { s.ReplaceSet("ab", '-'); }, "xBxA"},
		{"remove", "xbxa", [](YString &s) { s.RemoveSet("ab"); }, "xx"},
		{"remove everything", "abba", [](YString &s) { s.RemoveSet("ab"); }, "<null>"},
		{"remove NULL", "abc", [](YString &s) { s.RemoveSet(NULL); }, "abc"},
		{"remove empty set", "abc", [](YString &s) { s.RemoveSet(""); }, "abc"},
		{"iremove", "xBxa", [](YString &s) { s.IRemoveSet("Ab"); }, "xx"},
		{"iremove keeps others", "a-A-b", [](YString &s) { s.IRemoveSet("a"); }, "--b"},
		{"empty subject", "", [](YString &s) { s.ReplaceSet("a", "b"); }, "<null>"},
	};
	run_edits(cases, COUNT(cases));
}

TEST(StringSearch, SetOperationsLeaveTheTextBehindANulAlone)
{
	// Copying a string reads it only up to its first NUL, so each subject is built in place.
	auto fill = [](YString &string) { string.SetTo("ab").Append('\0', 1).Append("ab"); };
	YString replaced;
	fill(replaced);
	// Confirms that the subject really includes the NUL and the text behind it; with a shorter
	// string the checks below would prove less.
	EXPECT_EQ(replaced.Length(), 5);
	replaced.ReplaceSet("a", "xy");
	// The first a grows to "xy" and the length goes from 5 to 6, while the a behind the NUL stays.
	// The tail must move along with the growth rather than be cut off.
	EXPECT_EQ(text(replaced), std::string("xyb\0ab", 6));
	YString removed;
	fill(removed);
	removed.RemoveSet("b");
	EXPECT_EQ(text(removed), std::string("a\0ab", 4));
}

// The three edits meet the failure in different ways: a replacement that is left half done, one
// that changes nothing, and edits that need no growth and so succeed.
TEST(StringSearch, FailedGrowthUndoesOnlyThatStep)
{
	YString string("a-b");
	{
		// The removal shrinks (its failure is harmless); the insertion then cannot grow.
		YolAllocFailure failure(1, 100);
		// "a-b" first loses the "-" and becomes "ab". Putting in the two-byte text then needs more
		// room than can be had, so the match is gone without a replacement.
		string.ReplaceFirst("-", "==");
	}
	// The failure object has left its scope by now, so the copy that text() makes comes after its
	// lifetime.
	EXPECT_EQ(text(string), "ab");

	YString set("a-b-c");
	{
		YolAllocFailure failure(1, 100);
		set.ReplaceSet("-", "==");
	}
	// Replacing by set leaves the text as it was when it cannot grow, separators included, in
	// contrast to ReplaceFirst above.
	EXPECT_EQ(text(set), "a-b-c");

	YString all("x-y-z");
	{
		YolAllocFailure failure(1, 100);
		// One byte takes the place of one byte, so no extra room is needed. The removal after it
		// only shrinks the text, from "x+y+z" to "x++z".
		all.ReplaceAll("-", "+");
		all.RemoveSet("y");
	}
	EXPECT_EQ(text(all), "x++z");

	// Arguments from the receiver need a copy; without one nothing happens.
	YString own("abab");
	{
		YolAllocFailure failure(1);
		own.RemoveAll(own.String() + 2);
	}
	// With its copy the call would have removed both "ab" and left nothing, so the unchanged text
	// shows that it stopped before the first edit.
	EXPECT_EQ(text(own), "abab");
	// Searches with an offset need no memory.
	{
		YolAllocFailure failure(1, 100);
		// The match at 2 covers bytes 2 and 3 and is still within the limit of 3. For the byte
		// search, the limit of 2 leaves out the b at 3, so the one at 1 is returned.
		EXPECT_EQ(own.FindLast("ab", 3), 2);
		EXPECT_EQ(own.IFindLast('B', 2), 1);
	}
}
