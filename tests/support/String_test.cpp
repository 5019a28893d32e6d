/*
 * Exercises YString and the functions y_strdup, y_strndup and YStrdup through small edits with
 * known results. Most tests fill a table of EditCase rows and hand it to run_edits, which applies
 * each edit to a fresh string, compares the content through text() and then checks the buffer
 * through expect_sound(). YStringInspector supplies the allocated size that these checks need.
 * Tests of failed allocation create a YolAllocFailure in an inner block, and make their checks on
 * the surviving string after the block has ended. They compare the allocated size directly where a
 * failed resize leaves a size that expect_sound() would reject.
 */
#include <yolxx/support/String.h>

#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <functional>
#include <string>

#include "support/Alloc.h"

// Looks at the buffer size behind a string, and fakes a huge length to reach the limit cheaply.
class YStringInspector {
public:
	// Counts the terminator as well, so "abc" without a minimum buffer size reports 4.
	static int Allocated(const YString &string) { return string.fAllocated; }
	// Changes neither the buffer nor its recorded size. The real length must be put back before
	// text() or expect_sound() sees the string, as both read up to Length().
	static void SetLength(YString &string, int length) { string.fLength = length; }
};

namespace {

// The whole content, embedded NULs included; "<null>" for a string without buffer.
std::string
text(const YString &string)
{
	// Keeps two kinds of empty apart: a string with no buffer gives "<null>", one whose buffer
	// holds only the terminator gives "".
	if (string.String() == NULL)
		return "<null>";
	// The length is passed explicitly because building from the pointer alone would stop at the
	// first NUL and hide the bytes behind it.
	return std::string(string.String(), (size_t)string.Length());
}

// Terminated, and exact-size unless a minimum buffer size keeps more.
void
expect_sound(const YString &string)
{
	// Without a buffer, length and allocated size must both be 0; returning here also keeps the
	// terminator check from reading through NULL.
	if (string.String() == NULL) {
		EXPECT_EQ(string.Length(), 0);
		EXPECT_EQ(YStringInspector::Allocated(string), 0);
		return;
	}
	EXPECT_EQ(string.String()[string.Length()], '\0');
	// Length 3 needs 4 bytes with the terminator. With a minimum of 16 the expected size is 16,
	// with a minimum of 2 it stays 4.
	int expected = string.Length() + 1;
	if (string.MinimumBufferSize() > expected)
		expected = string.MinimumBufferSize();
	EXPECT_EQ(YStringInspector::Allocated(string), expected);
}

// One table row. The result is a plain C string, so content with embedded NULs cannot be expressed
// here and is tested separately.
struct EditCase {
	const char *name;
	const char *start;
	// Some edits capture locals of their test by reference, so the table has to be run while those
	// locals still exist.
	std::function<void(YString &)> edit;
	const char *result;
};

// Each row starts from its own string, so rows do not depend on their order. The checks are EXPECT
// ones, so a failing row does not stop the later ones.
void
run_edits(const EditCase *cases, size_t count)
{
	for (size_t i = 0; i < count; i++) {
		const EditCase &c = cases[i];
		// A start of "" gives a string without buffer, which is why untouched empty rows expect
		// "<null>".
		YString string(c.start);
		c.edit(string);
		EXPECT_EQ(text(string), c.result) << c.name;
		expect_sound(string);
	}
}

// A heap block holding exactly these bytes and no terminator, so reading past it is caught.
struct Unterminated {
	explicit Unterminated(const char *bytes) : size(strlen(bytes)), data((char *)malloc(size))
	{
		memcpy(data, bytes, size);
	}
	~Unterminated() { free(data); }
	// Has to stay declared before data: members are initialized in declaration order, and malloc()
	// reads size.
	size_t size;
	char *data;
};

}

TEST(String, EmptyHoldsNoBufferUnlessAMinimumKeepsOne)
{
	YString string;
	EXPECT_EQ(string.String(), nullptr);
	EXPECT_EQ(string.Length(), 0);
	// Setting a minimum allocates at once, even for an empty string, which from then on has a
	// terminated buffer instead of NULL.
	EXPECT_TRUE(string.SetMinimumBufferSize(16));
	ASSERT_NE(string.String(), nullptr);
	EXPECT_STREQ(string.String(), "");
	EXPECT_EQ(YStringInspector::Allocated(string), 16);
	string.Append("abcde");
	string.MakeEmpty();
	ASSERT_NE(string.String(), nullptr);
	EXPECT_STREQ(string.String(), "");
	// Emptying keeps the buffer at the minimum size, where a string without minimum would drop it.
	EXPECT_EQ(YStringInspector::Allocated(string), 16);

	// A smaller minimum takes effect at the next change of length.
	string.Append("ab");
	EXPECT_TRUE(string.SetMinimumBufferSize(0));
	EXPECT_EQ(YStringInspector::Allocated(string), 16);
	// Going from length 2 to 1 is the change of length that lets the new minimum act: the size
	// falls from 16 to the exact 2.
	string.Truncate(1);
	expect_sound(string);
	string.MakeEmpty();
	EXPECT_EQ(string.String(), nullptr);
}

TEST(String, GrowingInsideTheMinimumStaysTerminated)
{
	YString string;
	string.SetMinimumBufferSize(8);
	const char *expected[] = {"a", "ab", "abc", "abcd", "abcde", "abcdef", "abcdefg"};
	// Seven letters and the terminator fill the 8 bytes exactly. The size stays the same in every
	// round, so each append has to write a new terminator behind its letter.
	for (int i = 0; i < 7; i++) {
		string.Append((char)('a' + i), 1);
		EXPECT_STREQ(string.String(), expected[i]);
		EXPECT_EQ(YStringInspector::Allocated(string), 8);
	}
	// Length 8 needs 9 bytes, one more than the minimum, so here the buffer has to grow to the
	// exact size.
	string.Append('h', 1);
	EXPECT_STREQ(string.String(), "abcdefgh");
	expect_sound(string);
}

TEST(String, ReadingBytes)
{
	YString string("ab");
	EXPECT_EQ(string.ByteAt(0), 'a');
	EXPECT_EQ(string.ByteAt(1), 'b');
	// Indexes outside the text, Length() itself and negative ones included, give 0. The same holds
	// for a string without buffer.
	EXPECT_EQ(string.ByteAt(2), 0);
	EXPECT_EQ(string.ByteAt(-1), 0);
	EXPECT_EQ(string[1], 'b');
	EXPECT_EQ(YString().ByteAt(0), 0);
}

TEST(String, ConstructionAppendsItsArguments)
{
	EXPECT_EQ(text(YString("abc")), "abc");
	EXPECT_EQ(text(YString("abcdef", 3)), "abc");
	EXPECT_EQ(text(YString(NULL)), "<null>");
	// Empty text allocates nothing, so it ends up in the same state as NULL.
	EXPECT_EQ(text(YString("")), "<null>");
	YString original("xyz");
	YString copy(original);
	EXPECT_EQ(text(copy), "xyz");
	// The copy must have a buffer of its own, otherwise editing one string would change the other.
	EXPECT_NE(copy.String(), original.String());
	expect_sound(copy);
}

TEST(String, AppendTakesAPrefixOrAllOfTheText)
{
	YString ab("ab");
	YString empty;
	// Has length 0 but a non-NULL String(), so appending it shows that the length decides, not the
	// pointer.
	YString buffered;
	buffered.SetMinimumBufferSize(4);
	// For text and strings a negative length means all of it, and a length past the end is cut: 10
	// bytes of "ab" append 2. For a repeated byte the number is a count, so 0 and negative values
	// append nothing.
	const EditCase cases[] = {
		{"prefix", "x", [](YString &s) { s.Append("abcdef", 3); }, "xabc"},
		{"length past the text", "x", [](YString &s) { s.Append("ab", 10); }, "xab"},
		{"negative length", "x", [](YString &s) { s.Append("ab", -1); }, "xab"},
		{"NULL", "x", [](YString &s) { s.Append((const char *)NULL, 3); }, "x"},
		{"length 0", "x", [](YString &s) { s.Append("ab", 0); }, "x"},
		{"whole text", "", [](YString &s) { s.Append("ab"); }, "ab"},
		{"NULL text", "x", [](YString &s) { s.Append((const char *)NULL); }, "x"},
		{"string prefix", "x", [&](YString &s) { s.Append(ab, 1); }, "xa"},
		{"string negative", "x", [&](YString &s) { s.Append(ab, -3); }, "xab"},
		{"string too long", "x", [&](YString &s) { s.Append(ab, 30); }, "xab"},
		{"whole string", "x", [&](YString &s) { s.Append(ab); }, "xab"},
		{"empty string", "x", [&](YString &s) { s.Append(empty); }, "x"},
		{"empty buffered string", "x", [&](YString &s) { s.Append(buffered, -1); }, "x"},
		{"bytes", "x", [](YString &s) { s.Append('y', 3); }, "xyyy"},
		{"no bytes", "x", [](YString &s) { s.Append('y', 0); }, "x"},
		{"negative bytes", "x", [](YString &s) { s.Append('y', -2); }, "x"},
		{"operator text", "x", [](YString &s) { s += "yz"; }, "xyz"},
		{"operator string", "x", [&](YString &s) { s += ab; }, "xab"},
		{"operator byte", "x", [](YString &s) { s += 'q'; }, "xq"},
	};
	run_edits(cases, sizeof(cases) / sizeof(cases[0]));
}

TEST(String, AppendedNulByteCountsInTheLength)
{
	YString string("x");
	string.Append('\0', 2);
	EXPECT_EQ(string.Length(), 3);
	// The expected value needs its explicit length 3, as the literal alone would end after the
	// "x".
	EXPECT_EQ(text(string), std::string("x\0\0", 3));
	expect_sound(string);
}

TEST(String, PrependAndInsertPlaceTextBeforeAPosition)
{
	YString xyz("xyz");
	// With four arguments the order is text, offset in the text, length, position in the string:
	// ("xyz", 1, -1, 1) takes "yz" and turns "ab" into "ayzb". With three, the offset is dropped.
	// Position 2 in "ab" is still valid and appends, position 3 changes nothing. The 0x7fffffff
	// rows would overflow an int if offset and length were simply added.
	const EditCase cases[] = {
		{"insert run", "ab", [](YString &s) { s.Insert("xyz", 1, 1, 0); }, "yab"},
		{"from at the text's end", "ab", [](YString &s) { s.Insert("xyz", 3, 1, 0); }, "ab"},
		{"from past the text", "ab", [](YString &s) { s.Insert("xyz", 0x7fffffff, 1, 0); }, "ab"},
		{"negative from", "ab", [](YString &s) { s.Insert("xyz", -1, 1, 0); }, "ab"},
		{"at the end", "ab", [](YString &s) { s.Insert("q", 2); }, "abq"},
		{"past the end", "ab", [](YString &s) { s.Insert("q", 3); }, "ab"},
		{"negative position", "ab", [](YString &s) { s.Insert("q", -1); }, "ab"},
		{"middle", "ab", [](YString &s) { s.Insert("q", 1); }, "aqb"},
		{"rest of the text", "ab", [](YString &s) { s.Insert("xyz", 1, -1, 1); }, "ayzb"},
		{"run past the text", "ab", [](YString &s) { s.Insert("xyz", 1, 0x7fffffff, 1); }, "ayzb"},
		{"length 0", "ab", [](YString &s) { s.Insert("xyz", 0, 0, 1); }, "ab"},
		{"prefix of text", "ab", [](YString &s) { s.Insert("xyz", 2, 1); }, "axyb"},
		{"NULL", "ab", [](YString &s) { s.Insert((const char *)NULL, 1); }, "ab"},
		{"into empty", "", [](YString &s) { s.Insert("q", 0); }, "q"},
		{"string run", "ab", [&](YString &s) { s.Insert(xyz, 1, 1, 2); }, "aby"},
		{"string prefix", "ab", [&](YString &s) { s.Insert(xyz, 2, 0); }, "xyab"},
		{"whole string", "ab", [&](YString &s) { s.Insert(xyz, 1); }, "axyzb"},
		{"empty string", "ab", [](YString &s) { s.Insert(YString(), 1); }, "ab"},
		{"bytes", "ab", [](YString &s) { s.Insert('-', 2, 1); }, "a--b"},
		{"bytes past the end", "ab", [](YString &s) { s.Insert('-', 2, 3); }, "ab"},
		{"no bytes", "ab", [](YString &s) { s.Insert('-', 0, 1); }, "ab"},
		{"prepend run", "ab", [](YString &s) { s.Prepend("xyz", 2); }, "xyab"},
		{"prepend text", "ab", [](YString &s) { s.Prepend("xyz"); }, "xyzab"},
		{"prepend NULL", "ab", [](YString &s) { s.Prepend((const char *)NULL); }, "ab"},
		{"prepend string", "ab", [&](YString &s) { s.Prepend(xyz); }, "xyzab"},
		{"prepend string run", "ab", [&](YString &s) { s.Prepend(xyz, 1); }, "xab"},
		{"prepend string negative", "ab", [&](YString &s) { s.Prepend(xyz, -1); }, "xyzab"},
		{"prepend string length 0", "ab", [&](YString &s) { s.Prepend(xyz, 0); }, "ab"},
		{"prepend bytes", "ab", [](YString &s) { s.Prepend('*', 2); }, "**ab"},
	};
	run_edits(cases, sizeof(cases) / sizeof(cases[0]));
}

TEST(String, RemoveAndTruncateKeepInsideTheText)
{
	// Out-of-range requests leave the text alone, while a run that is too long is cut at the end.
	// Remove(2, 0x7fffffff) has to compare with the 2 bytes left, since adding position and length
	// would overflow. Removing everything also drops the buffer.
	const EditCase cases[] = {
		{"to the end", "abcd", [](YString &s) { s.Remove(1, -1); }, "a"},
		{"run", "abcd", [](YString &s) { s.Remove(1, 2); }, "ad"},
		{"past the end", "abcd", [](YString &s) { s.Remove(4, 1); }, "abcd"},
		{"long run", "abcd", [](YString &s) { s.Remove(2, 0x7fffffff); }, "ab"},
		{"negative position", "abcd", [](YString &s) { s.Remove(-1, 1); }, "abcd"},
		{"length 0", "abcd", [](YString &s) { s.Remove(1, 0); }, "abcd"},
		{"everything", "abcd", [](YString &s) { s.Remove(0, 4); }, "<null>"},
		{"truncate to length", "abcd", [](YString &s) { s.Truncate(4); }, "abcd"},
		{"truncate", "abcd", [](YString &s) { s.Truncate(2); }, "ab"},
		{"truncate to 0", "abcd", [](YString &s) { s.Truncate(0); }, "<null>"},
		{"truncate negative", "abcd", [](YString &s) { s.Truncate(-1); }, "abcd"},
		{"make empty", "abcd", [](YString &s) { s.MakeEmpty(); }, "<null>"},
		{"make empty when empty", "", [](YString &s) { s.MakeEmpty(); }, "<null>"},
	};
	run_edits(cases, sizeof(cases) / sizeof(cases[0]));
}

TEST(String, SetToEmptiesThenAppends)
{
	YString other("other");
	// Unlike Append(), a NULL text or a length of 0 is not a no-op here: the old "abc" must still
	// go.
	const EditCase cases[] = {
		{"text", "abc", [](YString &s) { s.SetTo("xy"); }, "xy"},
		{"text run", "abc", [](YString &s) { s.SetTo("xyz", 2); }, "xy"},
		{"NULL", "abc", [](YString &s) { s.SetTo((const char *)NULL); }, "<null>"},
		{"length 0", "abc", [](YString &s) { s.SetTo("xyz", 0); }, "<null>"},
		{"string", "abc", [&](YString &s) { s.SetTo(other); }, "other"},
		{"string run", "abc", [&](YString &s) { s.SetTo(other, 2); }, "ot"},
		{"empty string", "abc", [](YString &s) { s.SetTo(YString()); }, "<null>"},
		{"bytes", "abc", [](YString &s) { s.SetTo('z', 3); }, "zzz"},
		{"no bytes", "abc", [](YString &s) { s.SetTo('z', 0); }, "<null>"},
		{"assign text", "abc", [](YString &s) { s = "q"; }, "q"},
		{"assign string", "abc", [&](YString &s) { s = other; }, "other"},
		{"assign byte", "abc", [](YString &s) { s = 'c'; }, "c"},
	};
	run_edits(cases, sizeof(cases) / sizeof(cases[0]));
}

// Growing can move the buffer and inserting shifts bytes inside it, so an argument pointing into
// the receiver could go stale in the middle of the edit. Each result must be what a separate copy
// of the argument would have given, except that a string adopting itself stays unchanged.
TEST(String, ArgumentsInsideTheReceiverActAsCopies)
{
	// The hardest row is the run across the insert position. In "abcd" the run "bc" goes in at 2;
	// opening a gap of 2 there leaves "b" at index 1 but moves "c" from 2 to 4, so the source is
	// split. The result is "ab" + "bc" + "cd". A run behind the position shifts as a whole, a run
	// before it stays in place.
	const EditCase cases[] = {
		{"append itself", "ab", [](YString &s) { s.Append(s); }, "abab"},
		{"append own tail", "abc", [](YString &s) { s.Append(s.String() + 1); }, "abcbc"},
		{"append own run", "abcd", [](YString &s) { s.Append(s.String() + 1, 2); }, "abcdbc"},
		{"prepend itself", "ab", [](YString &s) { s.Prepend(s); }, "abab"},
		{"prepend own tail", "abc", [](YString &s) { s.Prepend(s.String() + 2); }, "cabc"},
		{"insert itself inside", "abc", [](YString &s) { s.Insert(s, 1); }, "aabcbc"},
		{"insert own run before it", "abcd", [](YString &s) { s.Insert(s.String(), 2, 2, 1); },
			"acdbcd"},
		{"insert own run behind it", "abcd", [](YString &s) { s.Insert(s.String(), 0, 2, 3); },
			"abcabd"},
		{"insert own run across it", "abcd", [](YString &s) { s.Insert(s.String(), 1, 2, 2); },
			"abbccd"},
		{"set to own tail", "abc", [](YString &s) { s.SetTo(s.String() + 1); }, "bc"},
		{"set to own run", "abcd", [](YString &s) { s.SetTo(s.String() + 1, 2); }, "bc"},
		{"set to own end", "abc", [](YString &s) { s.SetTo(s.String() + 3); }, "<null>"},
		{"set to itself", "abc", [](YString &s) { s.SetTo(s); }, "abc"},
		{"set to its own prefix", "abc", [](YString &s) { s.SetTo(s, 2); }, "ab"},
		{"assign itself", "abc", [](YString &s) { YString &alias = s; s = alias; }, "abc"},
		{"adopt itself", "abc", [](YString &s) { s.Adopt(s); }, "abc"},
		{"adopt itself in part", "abc", [](YString &s) { s.Adopt(s, 1); }, "abc"},
		{"copy into itself", "abcd", [](YString &s) { s.CopyInto(s, 1, 2); }, "bc"},
		{"move into itself", "abcd", [](YString &s) { s.MoveInto(s, 1, -1); }, "bcd"},
		{"escape own set", "a-b", [](YString &s) { s.CharacterEscape(s.String() + 1, '\\'); },
			"a\\-\\b"},
		{"escape with own set", "ab", [](YString &s) { s.CharacterEscape("xax", s.String(), '/'); },
			"x/ax"},
		{"deescape own text", "ab", [](YString &s) { s.CharacterDeescape(s.String() + 1, 'x'); },
			"b"},
	};
	run_edits(cases, sizeof(cases) / sizeof(cases[0]));
}

TEST(String, AdoptCopiesAndEmptiesTheSource)
{
	YString string("ab");
	YString source("cde");
	string.Adopt(source);
	EXPECT_EQ(text(string), "abcde");
	EXPECT_EQ(text(source), "<null>");

	YString part("xyz");
	// Only "xy" is appended, but the source is emptied completely; the "z" is lost.
	string.Adopt(part, 2);
	EXPECT_EQ(text(string), "abcdexy");
	EXPECT_EQ(text(part), "<null>");
	expect_sound(string);
}

TEST(String, CopyIntoAndMoveIntoAString)
{
	// A start at or past the end, or a negative one, leaves the target at "keep". A valid start
	// with length 0 is a real copy of nothing and empties the target.
	struct Case {
		int from;
		int length;
		const char *copied;
		const char *left;
	} cases[] = {
		{1, 2, "bc", "adef"},
		{0, -1, "abcdef", "<null>"},
		{4, 100, "ef", "abcd"},
		{3, 0x7fffffff, "def", "abc"},
		{2, 0, "<null>", "abcdef"},
		{6, 1, "keep", "abcdef"},
		{-1, 1, "keep", "abcdef"},
	};
	for (const Case &c : cases) {
		YString source("abcdef");
		YString into("keep");
		EXPECT_EQ(&source.CopyInto(into, c.from, c.length), &into);
		EXPECT_EQ(text(into), c.copied) << c.from << " " << c.length;
		EXPECT_EQ(text(source), "abcdef");

		// The same source is used again, which works because CopyInto() has left it whole.
		YString moved("keep");
		EXPECT_EQ(&source.MoveInto(moved, c.from, c.length), &moved);
		EXPECT_EQ(text(moved), c.copied) << c.from << " " << c.length;
		EXPECT_EQ(text(source), c.left) << c.from << " " << c.length;
		expect_sound(source);
	}
}

TEST(String, CopyIntoABufferTerminatesWhenThereIsRoom)
{
	struct Case {
		unsigned long size;
		int from;
		int length;
		const char *bytes;	// the target afterwards, '.' for untouched
		// Needed because the expected bytes can contain a NUL, where a plain C string would end.
		size_t count;
		// MoveInto() removes the run that was asked for, even if the target took less: with size 3
		// only "abc" is copied, yet all six bytes leave the source.
		const char *left;	// the source after MoveInto
	} cases[] = {
		// Filling the whole target leaves it unterminated.
		{3, 0, -1, "abc.....", 8, "<null>"},
		{8, 0, -1, "abcdef\0.", 8, "<null>"},
		{8, 1, 2, "bc\0.....", 8, "adef"},
		{8, 2, 0, "\0.......", 8, "abcdef"},
		{2, 4, 9, "ef......", 8, "abcd"},
		{8, 6, 1, "........", 8, "abcdef"},
		{8, -1, 1, "........", 8, "abcdef"},
		{0, 0, 1, "........", 8, "abcdef"},
	};
	for (const Case &c : cases) {
		YString source("abcdef");
		char target[8];
		// The dots reveal which bytes were written. With length 0 only the terminator is, and with
		// an invalid start or size 0 nothing is.
		memset(target, '.', sizeof(target));
		source.CopyInto(target, c.size, c.from, c.length);
		EXPECT_EQ(std::string(target, 8), std::string(c.bytes, c.count))
			<< c.size << " " << c.from << " " << c.length;
		EXPECT_EQ(text(source), "abcdef");

		// CopyInto() has written to the target, so it is reset to keep its bytes from passing as
		// the work of MoveInto().
		memset(target, '.', sizeof(target));
		source.MoveInto(target, c.size, c.from, c.length);
		EXPECT_EQ(std::string(target, 8), std::string(c.bytes, c.count))
			<< c.size << " " << c.from << " " << c.length;
		EXPECT_EQ(text(source), c.left) << c.size << " " << c.from << " " << c.length;
	}
	YString source("abc");
	source.CopyInto((char *)NULL, 8, 0, -1);
	// A NULL target must not cost the source its text, although -1 asks for all of it.
	source.MoveInto((char *)NULL, 8, 0, -1);
	EXPECT_EQ(text(source), "abc");
}

TEST(String, CaseMappingTouchesOnlyAsciiLetters)
{
	// Bytes above 0x7F stay as they are. For CapitalizeEachWord() only a space separates words,
	// and the byte behind a separating space counts as the word's start even if it is another
	// space, so "two" stays lower case in "one  two three". A single space at the very start does
	// not have this effect.
	const EditCase cases[] = {
		{"lower", "AbC\xC4\xE4 1", [](YString &s) { s.ToLower(); }, "abc\xC4\xE4 1"},
		{"upper", "aBc\xC4\xE4 1", [](YString &s) { s.ToUpper(); }, "ABC\xC4\xE4 1"},
		{"capitalize", "hELLO wORLD", [](YString &s) { s.Capitalize(); }, "Hello world"},
		{"capitalize empty", "", [](YString &s) { s.Capitalize(); }, "<null>"},
		{"each word", "hello big world", [](YString &s) { s.CapitalizeEachWord(); },
			"Hello Big World"},
		{"each word lowers", "HELLO bIG", [](YString &s) { s.CapitalizeEachWord(); },
			"Hello Big"},
		{"behind a double space", "one  two three", [](YString &s) { s.CapitalizeEachWord(); },
			"One  two Three"},
		{"leading space", " ab cd", [](YString &s) { s.CapitalizeEachWord(); }, " Ab Cd"},
		{"trailing space", "ab ", [](YString &s) { s.CapitalizeEachWord(); }, "Ab "},
		{"two trailing spaces", "ab  ", [](YString &s) { s.CapitalizeEachWord(); }, "Ab  "},
		{"three trailing spaces", "ab   ", [](YString &s) { s.CapitalizeEachWord(); }, "Ab   "},
		{"only tabs do not separate", "ab\tcd\nef", [](YString &s) { s.CapitalizeEachWord(); },
			"Ab\tcd\nef"},
		{"each word empty", "", [](YString &s) { s.CapitalizeEachWord(); }, "<null>"},
	};
	run_edits(cases, sizeof(cases) / sizeof(cases[0]));
}

TEST(String, EscapingAndDeescaping)
{
	// Escaping puts the escape byte before each byte found in the set, whatever the order of the
	// set. Deescaping drops an escape and keeps the next byte unexamined, so two backslashes and
	// "n" become one backslash and "n". The forms that take a text replace the string, but a NULL
	// or empty text leaves "old" in place.
	const EditCase cases[] = {
		{"escape", "xbxa", [](YString &s) { s.CharacterEscape("ab", '\\'); }, "x\\bx\\a"},
		{"escape set order", "xbxa", [](YString &s) { s.CharacterEscape("ba", '\\'); },
			"x\\bx\\a"},
		{"escape the escape", "a\\", [](YString &s) { s.CharacterEscape("\\", '\\'); },
			"a\\\\"},
		{"escape NULL set", "ab", [](YString &s) { s.CharacterEscape(NULL, '\\'); }, "ab"},
		{"escape empty set", "ab", [](YString &s) { s.CharacterEscape("", '\\'); }, "ab"},
		{"escape nothing found", "xy", [](YString &s) { s.CharacterEscape("ab", '\\'); }, "xy"},
		{"escape text", "old", [](YString &s) { s.CharacterEscape("a\"b", "\"", '\\'); },
			"a\\\"b"},
		{"escape NULL text", "old", [](YString &s) { s.CharacterEscape(NULL, "a", '\\'); },
			"old"},
		{"escape empty text", "old", [](YString &s) { s.CharacterEscape("", "a", '\\'); }, "old"},
		{"escape text empty set", "old", [](YString &s) { s.CharacterEscape("ab", "", '\\'); },
			"old"},
		{"deescape doubled", "\\\\n", [](YString &s) { s.CharacterDeescape('\\'); }, "\\n"},
		{"deescape trailing", "ab\\", [](YString &s) { s.CharacterDeescape('\\'); }, "ab"},
		{"deescape keeps next", "\\a\\b", [](YString &s) { s.CharacterDeescape('\\'); }, "ab"},
		{"deescape only escape", "\\", [](YString &s) { s.CharacterDeescape('\\'); }, "<null>"},
		{"deescape NUL escape", "a\\b", [](YString &s) { s.CharacterDeescape('\0'); }, "a\\b"},
		{"deescape text", "old", [](YString &s) { s.CharacterDeescape("x%y", '%'); }, "xy"},
		{"deescape NULL text", "old", [](YString &s) { s.CharacterDeescape(NULL, '%'); }, "old"},
		{"deescape empty text", "old", [](YString &s) { s.CharacterDeescape("", '%'); }, "old"},
	};
	run_edits(cases, sizeof(cases) / sizeof(cases[0]));
}

TEST(String, DeescapeStopsAtTheFirstNul)
{
	YString string("a\\b");
	string.Append('\0', 1);
	string.Append("c\\d");
	string.CharacterDeescape('\\');
	// Of the 7 bytes only the first backslash goes. The NUL and the bytes behind it move down by
	// one and keep their own backslash, which gives 6.
	EXPECT_EQ(text(string), std::string("ab\0c\\d", 6));
	expect_sound(string);
}

TEST(String, CopyFunctions)
{
	// Length 0 gives no copy at all, whereas empty text with any other length gives an allocated
	// "".
	struct Case {
		const char *text;
		int length;
		const char *copy;	// NULL: no copy
	} cases[] = {
		{"abc", 2, "ab"},
		{"abc", -1, "abc"},
		{"abc", 10, "abc"},
		{"abc", 0, NULL},
		{"", -1, ""},
		{"", 3, ""},
		{NULL, 3, NULL},
	};
	for (const Case &c : cases) {
		char *copy = y_strndup(c.text, c.length);
		char *array = YStrdup(c.text, c.length);
		if (c.copy == NULL) {
			EXPECT_EQ(copy, nullptr);
			EXPECT_EQ(array, nullptr);
		} else {
			EXPECT_STREQ(copy, c.copy);
			EXPECT_STREQ(array, c.copy);
		}
		// The two copies need different releases: free() for y_strndup(), delete[] for YStrdup().
		// Both accept the NULL of the rows without a copy.
		free(copy);
		delete[] array;
	}
	char *copy = y_strdup("hello");
	EXPECT_STREQ(copy, "hello");
	free(copy);
	EXPECT_EQ(y_strdup(NULL), nullptr);
	char *array = YStrdup("whole");
	EXPECT_STREQ(array, "whole");
	delete[] array;
}

TEST(String, LengthsAreMeasuredWithinTheGivenBound)
{
	// None of these may read a byte past the three given ones.
	Unterminated bytes("abc");
	YString string;
	string.Append(bytes.data, 3);
	EXPECT_EQ(text(string), "abc");
	// Starts one byte in, so the bound of 2 ends exactly at the end of the block.
	string.Append(bytes.data + 1, 2);
	EXPECT_EQ(text(string), "abcbc");
	// The offset counts against the bound too: skipping 1 and taking 2 reaches the last byte and
	// no further.
	string.Insert(bytes.data, 1, 2, 0);
	EXPECT_EQ(text(string), "bcabcbc");
	string.Insert(bytes.data, 2, 1, 0);
	EXPECT_EQ(text(string), "cbcabcbc");
	string.Prepend(bytes.data, 1);
	EXPECT_EQ(text(string), "acbcabcbc");
	string.SetTo(bytes.data, 3);
	EXPECT_EQ(text(string), "abc");
	YString constructed(bytes.data, 3);
	EXPECT_EQ(text(constructed), "abc");

	char *copy = y_strndup(bytes.data, 3);
	EXPECT_STREQ(copy, "abc");
	free(copy);
	char *array = YStrdup(bytes.data, 3);
	EXPECT_STREQ(array, "abc");
	delete[] array;
}

TEST(String, LengthLimitRefusesGrowthWithoutOverflow)
{
	YString string("ab");
	string.Append('x', 0x7fffffff);
	// 2 + 0x7ffffffe is 0x80000000, one more than an int can hold.
	string.Insert('x', 0x7ffffffe, 1);
	EXPECT_EQ(text(string), "ab");

	// Only the length is faked: every refusal must come before the buffer is touched.
	YString full("ab");
	// With its terminator this length needs 0x7fffffff bytes, the largest int, so not even one
	// more byte fits.
	YStringInspector::SetLength(full, 0x7ffffffe);
	full.Append("c");
	full.Append('c', 1);
	full.Prepend("c");
	full.Insert("c", 1);
	full.Insert('c', 1, 1);
	EXPECT_EQ(full.Length(), 0x7ffffffe);
	// Back to the real length, so that the content and the untouched buffer can be checked.
	YStringInspector::SetLength(full, 2);
	EXPECT_EQ(text(full), "ab");
	expect_sound(full);
}

TEST(String, FailedGrowthLeavesTheStringAsItWas)
{
	YString string("abc");
	const char *buffer = string.String();
	{
		YolAllocFailure failure(1, 100);
		string.Append("def");
		string.Append('x', 2);
		string.Prepend("z");
		string.Insert("q", 1);
		string.CharacterEscape("a", '\\');
		// The only edit here that reports its failure. The minimum must then stay at its old value
		// 0, which is checked after the block.
		EXPECT_FALSE(string.SetMinimumBufferSize(64));
		YString empty;
		empty.Append("abc");
		EXPECT_EQ(text(empty), "<null>");
		EXPECT_EQ(y_strdup("a"), nullptr);
		EXPECT_EQ(y_strndup("a", 1), nullptr);
		EXPECT_EQ(YStrdup("a"), nullptr);
	}
	// The same pointer shows that no failed edit released or replaced the buffer.
	EXPECT_EQ(string.String(), buffer);
	EXPECT_EQ(text(string), "abc");
	EXPECT_EQ(string.MinimumBufferSize(), 0);
	expect_sound(string);
}

TEST(String, SetToThatCannotGrowLeavesTheStringEmpty)
{
	YString string("abc");
	{
		YolAllocFailure failure(1);
		// The old text is dropped before the new one is allocated, so a failure loses both;
		// Append() would have kept "abc".
		string.SetTo("hello world");
	}
	EXPECT_EQ(text(string), "<null>");
}

TEST(String, FailedShrinkStillShortens)
{
	YString string("abcdef");
	{
		YolAllocFailure failure(1);
		string.Remove(1, 2);
	}
	EXPECT_EQ(text(string), "adef");
	// The 7 bytes of "abcdef" stay although "adef" needs 5. Shortening has to succeed even when
	// the smaller buffer cannot be had, so expect_sound() does not apply yet.
	EXPECT_EQ(YStringInspector::Allocated(string), 7);
	EXPECT_EQ(string.String()[4], '\0');
	{
		YolAllocFailure failure(1);
		string.Truncate(1);
	}
	EXPECT_EQ(text(string), "a");
	// Growing again within the larger buffer goes back to exact size.
	string.Append("bc");
	EXPECT_EQ(text(string), "abc");
	// The size is now 4, not the 7 left over from the failed shrinks.
	expect_sound(string);
}

TEST(String, ShrinkTowardsTheMinimumFallsBackToTheExactSize)
{
	// A minimum set below the current size takes effect at the next change of length.
	YString string("abcdefghijklmnopqrst");
	ASSERT_TRUE(string.SetMinimumBufferSize(16));
	// Twenty letters and the terminator; the minimum of 16 lies below that and changes nothing
	// yet.
	EXPECT_EQ(YStringInspector::Allocated(string), 21);
	{
		YolAllocFailure failure(1);
		string.Truncate(3);
	}
	EXPECT_EQ(text(string), "abc");
	// The attempt at the minimum of 16 fails, the next one at the exact 4 succeeds, so the buffer
	// ends up smaller than the minimum.
	EXPECT_EQ(YStringInspector::Allocated(string), 4);

	YString both("abcdefghijklmnopqrst");
	both.SetMinimumBufferSize(16);
	{
		// Both attempts fail this time, 16 and then 4, so the old 21 bytes are kept with the
		// shortened text.
		YolAllocFailure failure(1, 2);
		both.Truncate(3);
	}
	EXPECT_EQ(text(both), "abc");
	EXPECT_EQ(YStringInspector::Allocated(both), 21);

	YString emptied("abcdefghijklmnopqrst");
	emptied.SetMinimumBufferSize(16);
	{
		YolAllocFailure failure(1);
		emptied.MakeEmpty();
	}
	ASSERT_NE(emptied.String(), nullptr);
	EXPECT_STREQ(emptied.String(), "");
	// Emptying does not try the exact size after the failure: the old buffer stays, holding just a
	// terminator.
	EXPECT_EQ(YStringInspector::Allocated(emptied), 21);
	// A change of length is needed before the size is looked at again; emptying then reaches the
	// 16 that failed before.
	emptied.Append("x");
	emptied.MakeEmpty();
	EXPECT_EQ(YStringInspector::Allocated(emptied), 16);
}
