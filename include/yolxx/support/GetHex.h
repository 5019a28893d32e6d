#pragma once
// Reading "0x" hexadecimal numbers out of a YString; YString::GetInteger and GetDecimal, and the
// printf engine's widths, rest on it.

#include <yolxx/support/String.h>

// False, the value untouched, for a NULL value, a text shorter than two bytes or one that does
// not begin with "0x" or "0X". Otherwise the value is built from the digits behind the prefix, at
// most two per byte of T (the rest is ignored), the last one taken the least significant; the
// digits are not validated ("A" to "F" and anything else count as their code minus 55; check
// with IsNumber first). For int, unsigned int, unsigned short, long long, unsigned long long,
// and on this 64-bit system long and unsigned long: one overload per type.
YOLXX_EXPORT bool y_get_hex(const YString &text, int *value);
YOLXX_EXPORT bool y_get_hex(const YString &text, unsigned int *value);
YOLXX_EXPORT bool y_get_hex(const YString &text, unsigned short *value);
YOLXX_EXPORT bool y_get_hex(const YString &text, long *value);
YOLXX_EXPORT bool y_get_hex(const YString &text, unsigned long *value);
YOLXX_EXPORT bool y_get_hex(const YString &text, long long *value);
YOLXX_EXPORT bool y_get_hex(const YString &text, unsigned long long *value);
