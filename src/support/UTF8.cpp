#include <yolxx/support/UTF8.h>

#include <stdint.h>
#include <string.h>

#include <type_traits>

#include "support/Alloc.h"

namespace {

// No limit: walk to the terminator.
const size_t kWhole = SIZE_MAX;

size_t
limit_of(int32 limit)
{
	return limit < 0 ? kWhole : (size_t)limit;
}

enum SequenceKind {
	kCharacter,	// complete, 1 to 4 units
	kInvalid,	// stepped over, counts as nothing
	kCut		// runs past the limit: neither it nor anything behind it counts
};

struct Sequence {
	size_t size;	// units stepped over
	SequenceKind kind;
	uint32 value;
	bool pair;		// UTF-16 only
};

// The sequence at p (p[0] is no NUL), reading no byte at or past p + avail.
Sequence
utf8_sequence(const uint8 *p, size_t avail)
{
	const uint8 lead = p[0];
	size_t need;
	uint32 value = 0;
	if (lead < 0x80)
		return {1, kCharacter, lead, false};
	if (lead < 0xC0 || lead >= 0xFE)
		return {1, kInvalid, 0, false};
	if (lead < 0xE0) {
		need = 2;
		value = lead & 0x1F;
	} else if (lead < 0xF0) {
		need = 3;
		value = lead & 0x0F;
	} else if (lead < 0xF8) {
		if (avail < 2)
			return {1, kCut, 0, false};
		// A four-byte form of a value below 0x10000.
		if ((lead & 0x07) == 0 && (p[1] & 0x30) == 0)
			return {1, kInvalid, 0, false};
		need = 4;
		value = lead & 0x07;
	} else {
		need = lead < 0xFC ? 5 : 6;
	}
	for (size_t i = 1; i < need; i++) {
		if (i >= avail)
			return {i, kCut, 0, false};
		// The terminator is no continuation byte either, so the walk never passes it.
		if ((p[i] & 0xC0) != 0x80)
			return {i, kInvalid, 0, false};
		value = (value << 6) | (p[i] & 0x3F);
	}
	if (need > 4)
		return {need, kInvalid, 0, false};
	return {need, kCharacter, value, false};
}

Sequence
utf16_sequence(const uint16 *p, size_t avail)
{
	const uint16 high = p[0];
	if (high < 0xD800 || high > 0xDFFF)
		return {1, kCharacter, high, false};
	if (avail < 2)
		return {1, kCut, 0, false};
	const uint16 low = p[1];
	if (low >= 0xDC00 && low <= 0xDFFF)
		return {2, kCharacter, 0x10000 + ((uint32)(high & 0x3FF) << 10) + (low & 0x3FF), true};
	return {1, kInvalid, 0, false};
}

bool
utf32_valid(uint32 value)
{
	return value >= 1 && value <= 0xF8FFFE;
}

Sequence
utf32_sequence(const uint32 *p, size_t)
{
	return {1, utf32_valid(p[0]) ? kCharacter : kInvalid, p[0], false};
}

// Calls visit(start, sequence) for each character within avail units of a terminated text,
// until it returns false.
template <typename Unit, typename Visit>
void
each_character(const Unit *p, size_t avail, Sequence (*read)(const Unit *, size_t), Visit visit)
{
	while (avail > 0 && *p != 0) {
		const Sequence s = read(p, avail);
		if (s.kind == kCut)
			return;
		if (s.kind == kCharacter && !visit(p, s))
			return;
		p += s.size;
		avail -= s.size;
	}
}

template <typename Unit>
int32
count_characters(const Unit *text, size_t avail, Sequence (*read)(const Unit *, size_t))
{
	int32 count = 0;
	each_character(text, avail, read, [&](const Unit *, const Sequence &) {
		return ++count < INT32_MAX;
	});
	return count;
}

template <typename Unit>
const Unit *
character_at(const Unit *text, int32 index, Sequence (*read)(const Unit *, size_t), Sequence *found)
{
	const Unit *at = NULL;
	each_character(text, kWhole, read, [&](const Unit *p, const Sequence &s) {
		if (index-- > 0)
			return true;
		at = p;
		*found = s;
		return false;
	});
	return at;
}

// The first character at or behind p.
template <typename Unit>
const Unit *
first_character(const Unit *p, Sequence (*read)(const Unit *, size_t), Sequence *found)
{
	return character_at(p, 0, read, found);
}

// A buffer of count units and a terminator, or NULL when that does not fit in memory.
template <typename Unit>
Unit *
allocate_units(size_t count)
{
	if (count >= SIZE_MAX / sizeof(Unit))
		return NULL;
	return static_cast<Unit *>(yol_malloc((count + 1) * sizeof(Unit)));
}

size_t
utf8_size(uint32 value)
{
	if (value < 0x80)
		return 1;
	if (value < 0x800)
		return 2;
	if (value <= 0xFFFF)
		return 3;
	return 4;
}

char *
put_utf8(char *out, uint32 v)
{
	if (v < 0x80) {
		*out++ = (char)v;
	} else if (v < 0x800) {
		*out++ = (char)(0xC0 | (v >> 6));
		*out++ = (char)(0x80 | (v & 0x3F));
	} else if (v <= 0xFFFF) {
		*out++ = (char)(0xE0 | (v >> 12));
		*out++ = (char)(0x80 | ((v >> 6) & 0x3F));
		*out++ = (char)(0x80 | (v & 0x3F));
	} else {
		*out++ = (char)(0xF0 | ((v >> 18) & 0x07));
		*out++ = (char)(0x80 | ((v >> 12) & 0x3F));
		*out++ = (char)(0x80 | ((v >> 6) & 0x3F));
		*out++ = (char)(0x80 | (v & 0x3F));
	}
	return out;
}

// How many units a value takes in UTF-16, and writing them.
size_t
utf16_size(uint32 value)
{
	return value <= 0xFFFF ? 1 : 2;
}

uint16 *
put_utf16(uint16 *out, uint32 v)
{
	if (v <= 0xFFFF) {
		*out++ = (uint16)v;
	} else {
		v -= 0x10000;
		*out++ = (uint16)(0xD800 | (v >> 10));
		*out++ = (uint16)(0xDC00 | (v & 0x3FF));
	}
	return out;
}

// The pair formula of UTF-32 input; above 0x10FFFF its bits spill, truncated to 16.
uint16 *
put_utf16_from_utf32(uint16 *out, uint32 v)
{
	if (v <= 0xFFFF) {
		*out++ = (uint16)v;
	} else {
		*out++ = (uint16)(0xD800 | (((v >> 16) - 1) << 6) | ((v & 0xFFFF) >> 10));
		*out++ = (uint16)(0xDC00 | (v & 0x3FF));
	}
	return out;
}

size_t
one_unit(uint32)
{
	return 1;
}

uint32 *
put_utf32(uint32 *out, uint32 v)
{
	*out++ = v;
	return out;
}

// Converts the characters within avail units of a terminated text, at most wanted of them, in
// two passes: one sizes the buffer exactly, one fills it. NULL when memory runs out, or when
// there is no character and empty is false.
template <typename From, typename To>
To *
convert(const From *text, size_t avail, size_t wanted, bool empty,
	Sequence (*read)(const From *, size_t), size_t (*size_of)(uint32), To *(*put)(To *, uint32))
{
	size_t units = 0;
	size_t characters = 0;
	each_character(text, avail, read, [&](const From *, const Sequence &s) {
		units += size_of(s.value);
		return ++characters < wanted;
	});
	if (characters == 0 && !empty)
		return NULL;
	To *result = allocate_units<To>(units);
	if (result == NULL)
		return NULL;
	To *out = result;
	characters = 0;
	each_character(text, avail, read, [&](const From *, const Sequence &s) {
		out = put(out, s.value);
		return ++characters < wanted;
	});
	*out = 0;
	return result;
}

// From UTF-8: the characters within the first length bytes; an empty text gives NULL, a text
// without characters the terminator alone.
template <typename To>
To *
convert_from_utf8(const char *text, int32 length, size_t (*size_of)(uint32),
	To *(*put)(To *, uint32))
{
	if (text == NULL || length == 0)
		return NULL;
	const size_t bytes = length < 0 ? strlen(text) : strnlen(text, (size_t)length);
	if (bytes == 0)
		return NULL;
	return convert<uint8, To>(reinterpret_cast<const uint8 *>(text), bytes, kWhole, true,
		utf8_sequence, size_of, put);
}

// From UTF-16 or UTF-32: at most count characters (negative: all). UTF-8 results are NULL
// without a character; the others only when the count is negative.
template <typename From, typename To>
To *
convert_counted(const From *text, int32 count, Sequence (*read)(const From *, size_t),
	size_t (*size_of)(uint32), To *(*put)(To *, uint32))
{
	if (text == NULL || count == 0)
		return NULL;
	const bool empty = count > 0 && !std::is_same<To, char>::value;
	return convert<From, To>(text, kWhole, limit_of(count), empty, read, size_of, put);
}

const uint8 *
bytes_of(const char *text)
{
	return reinterpret_cast<const uint8 *>(text);
}

}	// namespace

// --- UTF-8 ---

int32
y_utf8_strlen(const char *text)
{
	return y_utf8_strlen_etc(text, -1);
}

int32
y_utf8_strlen_etc(const char *text, int32 limit)
{
	if (text == NULL || limit == 0)
		return 0;
	return count_characters(bytes_of(text), limit_of(limit), utf8_sequence);
}

const char *
y_utf8_at(const char *text, int32 index, uint8 *length)
{
	if (length != NULL)
		*length = 0;
	if (text == NULL || index < 0)
		return NULL;
	Sequence found;
	const uint8 *at = character_at(bytes_of(text), index, utf8_sequence, &found);
	if (at == NULL)
		return NULL;
	if (length != NULL)
		*length = (uint8)found.size;
	return reinterpret_cast<const char *>(at);
}

const char *
y_utf8_next(const char *text, uint8 *length)
{
	if (length != NULL)
		*length = 0;
	if (text == NULL || text[0] == '\0')
		return NULL;
	const uint8 *p = bytes_of(text);
	p += utf8_sequence(p, kWhole).size;
	Sequence found;
	const uint8 *next = first_character(p, utf8_sequence, &found);
	if (next == NULL)
		return NULL;
	if (length != NULL)
		*length = (uint8)found.size;
	return reinterpret_cast<const char *>(next);
}

// --- UTF-16 ---

int32
y_unicode_strlen(const uint16 *text)
{
	return y_unicode_strlen_etc(text, -1, true);
}

int32
y_unicode_strlen_etc(const uint16 *text, int32 limit, bool pairs)
{
	if (text == NULL || limit == 0)
		return 0;
	if (pairs)
		return count_characters(text, limit_of(limit), utf16_sequence);
	int32 units = 0;
	while (units != limit && units < INT32_MAX && text[units] != 0)
		units++;
	return units;
}

const uint16 *
y_unicode_at(const uint16 *text, int32 index, bool *is_pair)
{
	if (is_pair != NULL)
		*is_pair = false;
	if (text == NULL || index < 0)
		return NULL;
	Sequence found;
	const uint16 *at = character_at(text, index, utf16_sequence, &found);
	if (at != NULL && is_pair != NULL)
		*is_pair = found.pair;
	return at;
}

const uint16 *
y_unicode_next(const uint16 *text, bool *is_pair)
{
	if (is_pair != NULL)
		*is_pair = false;
	if (text == NULL)
		return NULL;
	Sequence found;
	const uint16 *first = first_character(text, utf16_sequence, &found);
	if (first == NULL)
		return NULL;
	const uint16 *next = first_character(first + found.size, utf16_sequence, &found);
	if (next != NULL && is_pair != NULL)
		*is_pair = found.pair;
	return next;
}

// --- UTF-32 ---

int32
y_utf32_strlen(const uint32 *text)
{
	return y_utf32_strlen_etc(text, -1);
}

int32
y_utf32_strlen_etc(const uint32 *text, int32 limit)
{
	if (text == NULL || limit == 0)
		return 0;
	return count_characters(text, limit_of(limit), utf32_sequence);
}

const uint32 *
y_utf32_at(const uint32 *text, int32 index)
{
	if (text == NULL || index < 0)
		return NULL;
	Sequence found;
	return character_at(text, index, utf32_sequence, &found);
}

const uint32 *
y_utf32_next(const uint32 *text)
{
	if (text == NULL || text[0] == 0)
		return NULL;
	Sequence found;
	return first_character(text + 1, utf32_sequence, &found);
}

// --- converters ---

uint16 *
y_utf8_convert_to_unicode(const char *text, int32 length)
{
	return convert_from_utf8<uint16>(text, length, utf16_size, put_utf16);
}

uint32 *
y_utf8_convert_to_utf32(const char *text, int32 length)
{
	return convert_from_utf8<uint32>(text, length, one_unit, put_utf32);
}

char *
y_unicode_convert_to_utf8(const uint16 *text, int32 count)
{
	return convert_counted<uint16, char>(text, count, utf16_sequence, utf8_size, put_utf8);
}

uint32 *
y_unicode_convert_to_utf32(const uint16 *text, int32 count)
{
	return convert_counted<uint16, uint32>(text, count, utf16_sequence, one_unit, put_utf32);
}

char *
y_utf32_convert_to_utf8(const uint32 *text, int32 count)
{
	return convert_counted<uint32, char>(text, count, utf32_sequence, utf8_size, put_utf8);
}

uint16 *
y_utf32_convert_to_unicode(const uint32 *text, int32 count)
{
	return convert_counted<uint32, uint16>(text, count, utf32_sequence, utf16_size,
		put_utf16_from_utf32);
}
