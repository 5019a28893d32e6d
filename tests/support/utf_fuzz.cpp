// Fuzzes the UTF functions with the input read as UTF-8 bytes, as UTF-16 units and as UTF-32
// values. Invariants: counting, indexing and stepping agree; the _etc forms stay within their
// limit (unterminated exact-size copies, so the sanitizers see any read past it); well-formed
// text survives 8 -> 16 -> 8, 8 -> 32 -> 8, 16 -> 8 -> 16 and 32 -> 8 -> 32.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <memory>
#include <vector>

#include <yolxx/support/UTF8.h>

namespace {

// Calls abort itself instead of using assert, so the checks also run when NDEBUG is defined. The
// do-while makes it a single statement that can follow an if without braces.
#define CHECK(condition) \
	do { \
		if (!(condition)) \
			abort(); \
	} while (0)

struct FreeDeleter {
	void operator()(void *p) const { free(p); }
};
template <typename T>
using Owned = std::unique_ptr<T, FreeDeleter>;

template <typename T>
size_t Length(const T *text)
{
	size_t n = 0;
	while (text[n] != 0)
		n++;
	return n;
}

template <typename T>
bool Same(const T *a, const T *b)
{
	// A null matches only another null, so a failed conversion never passes as an empty text.
	if (a == nullptr || b == nullptr)
		return a == b;
	size_t i = 0;
	for (; a[i] != 0 && a[i] == b[i]; i++) {
	}
	// The loop stops at the first difference or at the end of a; the units are equal here only if
	// both texts ended together.
	return a[i] == b[i];
}

// RFC 3629 UTF-8: shortest forms, no surrogates, nothing above 0x10FFFF.
bool WellFormedUtf8(const uint8 *p)
{
	while (*p != 0) {
		uint32 v;
		int n;
		// 0xC0 and 0xC1 match no branch because they could only lead overlong forms of values
		// below 0x80, and 0xF5 upwards because they would exceed 0x10FFFF.
		if (p[0] < 0x80) {
			p++;
			continue;
		} else if (p[0] >= 0xC2 && p[0] <= 0xDF) {
			n = 2;
			v = p[0] & 0x1F;
		} else if (p[0] >= 0xE0 && p[0] <= 0xEF) {
			n = 3;
			v = p[0] & 0x0F;
		} else if (p[0] >= 0xF0 && p[0] <= 0xF4) {
			n = 4;
			v = p[0] & 0x07;
		} else {
			return false;
		}
		for (int i = 1; i < n; i++) {
			// The terminator fails this test too, so a sequence cut off by the end of the text is
			// refused before anything behind it is read.
			if ((p[i] & 0xC0) != 0x80)
				return false;
			v = (v << 6) | (p[i] & 0x3F);
		}
		// Checks what the lead byte alone cannot rule out: E0 80 80 gives 0, an overlong form; ED
		// A0 80 gives 0xD800, a surrogate; F4 90 80 80 gives 0x110000, too large.
		if ((n == 3 && v < 0x800) || (n == 4 && (v < 0x10000 || v > 0x10FFFF))
			|| (v >= 0xD800 && v <= 0xDFFF))
			return false;
		p += n;
	}
	return true;
}

bool WellFormedUtf16(const uint16 *p)
{
	for (; *p != 0; p++) {
		if (*p >= 0xD800 && *p <= 0xDBFF) {
			// Reading one unit ahead is within bounds, since at worst it is the terminator, which
			// is outside the low surrogate range.
			if (p[1] < 0xDC00 || p[1] > 0xDFFF)
				return false;
			p++;
		} else if (*p >= 0xDC00 && *p <= 0xDFFF) {
			return false;
		}
	}
	return true;
}

bool WellFormedUtf32(const uint32 *p)
{
	for (; *p != 0; p++) {
		if (*p > 0x10FFFF || (*p >= 0xD800 && *p <= 0xDFFF))
			return false;
	}
	return true;
}

void CheckUtf8(const uint8 *data, size_t size)
{
	// The same bytes are kept twice: here without a terminator for the calls that take a length,
	// and in the vector with one for the calls that do not.
	std::unique_ptr<char[]> exact(new char[size > 0 ? size : 1]);
	memcpy(exact.get(), data, size);
	std::vector<char> terminated(data, data + size);
	terminated.push_back('\0');
	const char *text = terminated.data();

	const int32 count = y_utf8_strlen(text);
	// The input may contain zero bytes. Counting ends at the first one, and the form with a limit
	// has to end there as well although its limit reaches further.
	CHECK(y_utf8_strlen_etc(exact.get(), (int32)size) == count);
	CHECK(y_utf8_strlen_etc(text, -1) == count);
	// Counting up to a limit never goes down as the limit grows.
	int32 previous = 0;
	for (size_t limit = 1; limit <= size && limit <= 64; limit++) {
		const int32 within = y_utf8_strlen_etc(exact.get(), (int32)limit);
		CHECK(within >= previous && within <= count);
		previous = within;
	}

	// Stepping visits exactly the characters that counting and indexing see.
	uint8 length = 0;
	// The walk starts from index 0 rather than from text, because y_utf8_next would step over the
	// first sequence whether or not it is valid.
	const char *p = y_utf8_at(text, 0, &length);
	int32 steps = 0;
	while (p != nullptr) {
		CHECK(length >= 1 && length <= 4);
		CHECK(p >= text && p + length <= text + strlen(text));
		// Looks up by index only near both ends, at most fifteen times however long the text is.
		// With a count of 100 these are steps 0 to 7 and 93 to 99.
		if (steps < 8 || steps + 8 > count) {
			uint8 atLength = 0;
			CHECK(y_utf8_at(text, steps, &atLength) == p && atLength == length);
		}
		steps++;
		p = y_utf8_next(p, &length);
	}
	CHECK(steps == count);
	CHECK(y_utf8_at(text, count, nullptr) == nullptr);

	// The converters stay within the length they are given.
	Owned<uint16> unicode(y_utf8_convert_to_unicode(exact.get(), (int32)size));
	Owned<uint32> utf32(y_utf8_convert_to_utf32(exact.get(), (int32)size));
	// Null means that there was no text. Bytes that are all invalid still give an empty result.
	CHECK((unicode == nullptr) == (text[0] == '\0'));
	CHECK((utf32 == nullptr) == (text[0] == '\0'));

	// Conversion drops invalid sequences, so only well-formed text can be expected to come back
	// unchanged.
	if (text[0] == '\0' || !WellFormedUtf8(reinterpret_cast<const uint8 *>(text)))
		return;
	CHECK(y_unicode_strlen(unicode.get()) == count);
	CHECK(y_utf32_strlen(utf32.get()) == count);
	// UTF-32 has one value per character, so the raw length must equal the count.
	CHECK(Length(utf32.get()) == (size_t)count);
	Owned<char> back16(y_unicode_convert_to_utf8(unicode.get(), -1));
	Owned<char> back32(y_utf32_convert_to_utf8(utf32.get(), -1));
	CHECK(back16 != nullptr && strcmp(back16.get(), text) == 0);
	CHECK(back32 != nullptr && strcmp(back32.get(), text) == 0);
	Owned<uint16> unicode32(y_utf32_convert_to_unicode(utf32.get(), -1));
	Owned<uint32> utf32Unicode(y_unicode_convert_to_utf32(unicode.get(), -1));
	CHECK(Same(unicode32.get(), unicode.get()));
	CHECK(Same(utf32Unicode.get(), utf32.get()));
	// A count converts that many characters and no more.
	const int32 half = count / 2;
	if (half > 0) {
		Owned<char> part(y_utf32_convert_to_utf8(utf32.get(), half));
		CHECK(part != nullptr && y_utf8_strlen(part.get()) == half);
		// The part must be a prefix of the original text, not merely have the right number of
		// characters.
		CHECK(strncmp(part.get(), text, strlen(part.get())) == 0);
	}
}

void CheckUtf16(const uint8 *data, size_t size)
{
	// An odd last byte is ignored: 5 bytes give 2 units. Copying with memcpy also avoids reading
	// the input through a pointer that may be misaligned.
	const size_t units = size / 2;
	std::unique_ptr<uint16[]> exact(new uint16[units > 0 ? units : 1]);
	memcpy(exact.get(), data, units * 2);
	std::vector<uint16> terminated(exact.get(), exact.get() + units);
	terminated.push_back(0);
	const uint16 *text = terminated.data();

	const int32 count = y_unicode_strlen(text);
	CHECK(y_unicode_strlen_etc(exact.get(), (int32)units, true) == count);
	// With false, surrogates are not paired or dropped, so this is the plain number of units
	// before the first zero.
	CHECK(y_unicode_strlen_etc(exact.get(), (int32)units, false) == (int32)Length(text));

	bool pair = false;
	const uint16 *p = y_unicode_at(text, 0, &pair);
	int32 steps = 0;
	while (p != nullptr) {
		if (steps < 8 || steps + 8 > count) {
			bool atPair = !pair;
			CHECK(y_unicode_at(text, steps, &atPair) == p && atPair == pair);
		}
		steps++;
		p = y_unicode_next(p, &pair);
	}
	CHECK(steps == count);

	Owned<char> utf8(y_unicode_convert_to_utf8(text, -1));
	Owned<uint32> utf32(y_unicode_convert_to_utf32(text, -1));
	// In contrast to a UTF-8 source, units without any valid character give null here.
	CHECK((utf8 == nullptr) == (count == 0));
	// Also holds when utf8 is null, because counting null gives 0.
	CHECK(y_utf8_strlen(utf8.get()) == count);
	if (count == 0 || !WellFormedUtf16(text))
		return;
	Owned<uint16> back8(y_utf8_convert_to_unicode(utf8.get(), -1));
	Owned<uint16> back32(y_utf32_convert_to_unicode(utf32.get(), -1));
	CHECK(Same(back8.get(), text));
	CHECK(Same(back32.get(), text));
}

void CheckUtf32(const uint8 *data, size_t size)
{
	// Up to three bytes at the end are ignored: 7 bytes give one value.
	const size_t values = size / 4;
	std::unique_ptr<uint32[]> exact(new uint32[values > 0 ? values : 1]);
	memcpy(exact.get(), data, values * 4);
	std::vector<uint32> terminated(exact.get(), exact.get() + values);
	terminated.push_back(0);
	const uint32 *text = terminated.data();

	const int32 count = y_utf32_strlen(text);
	CHECK(y_utf32_strlen_etc(exact.get(), (int32)values) == count);
	const uint32 *p = y_utf32_at(text, 0);
	int32 steps = 0;
	while (p != nullptr) {
		if (steps < 8 || steps + 8 > count)
			CHECK(y_utf32_at(text, steps) == p);
		steps++;
		p = y_utf32_next(p);
	}
	CHECK(steps == count);

	Owned<char> utf8(y_utf32_convert_to_utf8(text, -1));
	Owned<uint16> unicode(y_utf32_convert_to_unicode(text, -1));
	CHECK((utf8 == nullptr) == (count == 0));
	CHECK((unicode == nullptr) == (count == 0));
	if (count == 0 || !WellFormedUtf32(text))
		return;
	Owned<uint32> back(y_utf8_convert_to_utf32(utf8.get(), -1));
	CHECK(Same(back.get(), text));
	// Values above 0xFFFF take two units in UTF-16, but each pair counts as one character.
	CHECK(y_unicode_strlen(unicode.get()) == count);
}

}	// namespace

// Each input goes through all three readings in turn. A broken invariant aborts the process, so
// returning means that every check held.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	CheckUtf8(data, size);
	CheckUtf16(data, size);
	CheckUtf32(data, size);
	return 0;
}
