#pragma once
// The digit work of the printf engine: integers in base 8, 10 or 16, and the library's own
// truncating floating-point digit loop. Internal; stateless, so safe from any thread.

#include <yolxx/support/String.h>

// Appends the digits of the magnitude of value to target, which must be empty (a non-empty target
// is left alone). base is 8, 10 or 16 (anything else does nothing); precision is the minimum
// number of digits, -1 for none (zero then gives "0", a precision of 0 gives no digits at all).
void y_printf_int(YString &target, int value, uint8 base, int precision, bool upperCase);
void y_printf_int(YString &target, unsigned int value, uint8 base, int precision, bool upperCase);
void y_printf_int(YString &target, char value, uint8 base, int precision, bool upperCase);
void y_printf_int(YString &target, signed char value, uint8 base, int precision, bool upperCase);
void y_printf_int(YString &target, unsigned char value, uint8 base, int precision, bool upperCase);
void y_printf_int(YString &target, short value, uint8 base, int precision, bool upperCase);
void y_printf_int(YString &target, unsigned short value, uint8 base, int precision, bool upperCase);
void y_printf_int(YString &target, long value, uint8 base, int precision, bool upperCase);
void y_printf_int(YString &target, unsigned long value, uint8 base, int precision, bool upperCase);
void y_printf_int(YString &target, long long value, uint8 base, int precision, bool upperCase);
void y_printf_int(YString &target, unsigned long long value, uint8 base, int precision,
	bool upperCase);

// Writes the digits of value into the empty target, without the decimal point, and returns how
// many digits stand before the point. Nothing is rounded: every digit is truncated. precision is
// -1 for none (6); gStyle counts it in significant digits and chooses between positional and
// exponent form, while e/f style always writes an exponent part ("e+06", "e-00"). The byte index
// where the exponent part begins goes to *exponentPosition (-1 when there is none).
// A NaN or infinity writes "nan" or "inf" ("NAN", "INF") and returns -1; so does a non-empty
// target or, outside g style, a NULL exponentPosition (both without writing).
int y_printf_double(YString &target, double value, int precision, int *exponentPosition,
	bool gStyle, bool upperCase);
