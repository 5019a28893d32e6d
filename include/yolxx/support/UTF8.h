#pragma once
// Character-wise work on UTF-8, UTF-16 ("unicode") and UTF-32 texts, and converters between them.
//
// Texts are NUL-terminated: bytes for UTF-8, uint16 units for UTF-16, uint32 values for UTF-32.
// "Character" means a valid character; invalid bytes and units are stepped over and never counted:
// - UTF-8: sequences of 1 to 4 bytes are characters (lead bytes C0-DF take 2, E0-EF 3, F0-F7 4);
//   a four-byte form of a value below 0x10000, a stray continuation byte, FE or FF is invalid;
//   5- and 6-byte forms (F8-FD) are stepped over whole. A sequence cut short by a byte that is no
//   continuation byte ends before that byte, which starts the next sequence. Overlong two- and
//   three-byte forms and three-byte surrogates are accepted.
// - UTF-16: a unit outside D800-DFFF is a character; D800-DFFF followed by DC00-DFFF is a pair;
//   any other D800-DFFF unit is a lone surrogate, stepped over alone.
// - UTF-32: 1 to 0xF8FFFE is a character, larger values are invalid; 0 ends the text.
//
// Converters return a malloc buffer terminated by a zero of their width (release it with free),
// or NULL for NULL text, a count of 0 or when memory runs out. Buffers are sized by what the text
// actually holds, never by the caller's count. Limits count bytes, units or values; the _etc
// forms and the converters never read past their limit. No state: any thread may call them.

#include <yolxx/support/SupportDefs.h>

// --- UTF-8 ---

// Characters in the whole text; 0 for NULL.
YOLXX_EXPORT int32 y_utf8_strlen(const char *text);
// Characters that end within the first limit bytes (a negative limit: the whole text).
YOLXX_EXPORT int32 y_utf8_strlen_etc(const char *text, int32 limit);
// The character with the 0-based index and its byte length (1 to 4) through length (may be
// NULL); NULL and 0 when the text is NULL, the index is negative, not below the byte length, or
// the text has fewer characters.
YOLXX_EXPORT const char *y_utf8_at(const char *text, int32 index, uint8 *length);
// The first character behind the sequence at the start of the text (valid or not), with its
// length; NULL and 0 when there is none.
YOLXX_EXPORT const char *y_utf8_next(const char *text, uint8 *length);

// --- UTF-16 ---

// Characters in the whole text (a pair counts once, a lone surrogate not at all).
YOLXX_EXPORT int32 y_unicode_strlen(const uint16 *text);
// With pairs true, the characters that end within the first limit units; with it false, the
// units among them. A negative limit: the whole text.
YOLXX_EXPORT int32 y_unicode_strlen_etc(const uint16 *text, int32 limit, bool pairs);
// The character with the index and whether it is a pair (is_pair may be NULL); NULL when none.
YOLXX_EXPORT const uint16 *y_unicode_at(const uint16 *text, int32 index, bool *is_pair);
// The character behind the first character of the text (lone surrogates are skipped and do not
// count as that first one); NULL when none.
YOLXX_EXPORT const uint16 *y_unicode_next(const uint16 *text, bool *is_pair);

// --- UTF-32 ---

YOLXX_EXPORT int32 y_utf32_strlen(const uint32 *text);
// Valid values among the first limit values (negative: all).
YOLXX_EXPORT int32 y_utf32_strlen_etc(const uint32 *text, int32 limit);
// The valid value with the index (invalid ones are skipped); NULL when none.
YOLXX_EXPORT const uint32 *y_utf32_at(const uint32 *text, int32 index);
// The first valid value behind the first value of the text (whatever it is); NULL when none.
YOLXX_EXPORT const uint32 *y_utf32_next(const uint32 *text);

// --- converters ---

// The characters within the first length bytes (negative: the whole text); one that ends past
// the length is not converted. NULL for an empty text; a text without characters gives a buffer
// holding only the terminator.
YOLXX_EXPORT uint16 *y_utf8_convert_to_unicode(const char *text, int32 length);
YOLXX_EXPORT uint32 *y_utf8_convert_to_utf32(const char *text, int32 length);
// At most count characters (negative: all). The UTF-8 result is NULL when no character was
// converted; the UTF-32 one is NULL when the count is negative and there is no character.
YOLXX_EXPORT char *y_unicode_convert_to_utf8(const uint16 *text, int32 count);
YOLXX_EXPORT uint32 *y_unicode_convert_to_utf32(const uint16 *text, int32 count);
// At most count valid values (negative: all); invalid values are skipped and not counted. The
// UTF-8 result is NULL when nothing was converted; the UTF-16 one is NULL when the count is
// negative and there is no valid value.
YOLXX_EXPORT char *y_utf32_convert_to_utf8(const uint32 *text, int32 count);
YOLXX_EXPORT uint16 *y_utf32_convert_to_unicode(const uint32 *text, int32 count);
