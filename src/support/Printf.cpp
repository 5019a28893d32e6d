/*
 * Builds text from printf formats with its own parser and digit routines. y_strdup_vprintf hands a
 * format to a Formatter, whose Run copies the literal runs and lets ReadDirective parse what
 * follows a "%" and dispatch on the conversion letter. The Format methods build one field in
 * fField from the next argument, pad it and append it to fOutput; the finished text is then copied
 * to the heap for the caller. PrintfInt and PrintfDouble leave the sign to their callers and are
 * templates, so that they can also fill a YString for the public y_printf functions.
 */
#include <yolxx/support/Printf.h>

#include <limits.h>
#include <math.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <type_traits>

#include <yolxx/support/String.h>

#include "support/Alloc.h"
#include "support/PrintfDigits.h"

namespace {

// The longest text a YString holds.
const int kStringLimit = 0x7ffffffe;

// Room for the integer digits of the largest double (309) and of any 64-bit integer in octal.
const int kMaxIntegerDigits = 320;

// The text a call builds, in place of a YString: held on the stack while it is short, so a call
// allocates only the copy it hands out. Bytes past kStringLimit are left out as YString leaves
// them; a block that cannot be allocated marks the text failed.
class TextBuffer {
public:
	TextBuffer() = default;
	~TextBuffer()
	{
		// The inline array is part of the object and must not be freed.
		if (fText != fInline)
			yol_free(fText);
	}
	// fText may point at this object's own fInline, so a memberwise copy would point into another
	// object or free a block twice.
	TextBuffer(const TextBuffer &) = delete;
	TextBuffer &operator=(const TextBuffer &) = delete;

	int Length() const { return fLength; }
	// Not terminated.
	const char *String() const { return fText; }
	char operator[](int index) const { return fText[index]; }
	bool Failed() const { return fFailed; }

	void Append(const char *bytes, int count) { Insert(bytes, count, fLength); }
	void Append(const char *text) { Append(text, (int)strlen(text)); }
	void Append(char c, int count) { Insert(c, count, fLength); }
	void Prepend(const char *text) { Insert(text, (int)strlen(text), 0); }
	void Prepend(char c, int count) { Insert(c, count, 0); }
	void SetTo(const char *text)
	{
		fLength = 0;
		Append(text);
	}
	void SetTo(char c, int count)
	{
		fLength = 0;
		Append(c, count);
	}
	void Truncate(int length)
	{
		if (length < fLength)
			fLength = length;
	}
	void MakeEmpty() { fLength = 0; }

	// bytes must not lie in this buffer: opening the gap can move or free what they point to.
	void Insert(const char *bytes, int count, int position)
	{
		if (char *gap = Open(count, position))
			memcpy(gap, bytes, (size_t)count);
	}
	void Insert(char c, int count, int position)
	{
		if (char *gap = Open(count, position))
			memset(gap, c, (size_t)count);
	}

private:
	// Room for count bytes before position, or NULL.
	char *Open(int count, int position)
	{
		// Reaching the string limit drops the whole piece without setting fFailed, and the text
		// goes on without it.
		if (count <= 0 || count > kStringLimit - fLength)
			return NULL;
		if (fLength + count > fCapacity && !Grow(fLength + count))
			return NULL;
		// Grow may have replaced fText, so the gap is worked out after it.
		char *gap = fText + position;
		if (position < fLength)
			memmove(gap + count, gap, (size_t)(fLength - position));
		fLength += count;
		return gap;
	}

	bool Grow(int needed)
	{
		// Doubling keeps repeated appends cheap: from 256 bytes, a need of 300 gives 512 and a
		// need of 600 gives 600. The test against half the limit keeps the doubling from
		// overflowing an int.
		int capacity = fCapacity > kStringLimit / 2 ? kStringLimit : fCapacity * 2;
		if (capacity < needed)
			capacity = needed;
		char *text = (char *)yol_malloc((size_t)capacity);
		if (text == NULL) {
			fFailed = true;
			return false;
		}
		memcpy(text, fText, (size_t)fLength);
		if (fText != fInline)
			yol_free(fText);
		fText = text;
		fCapacity = capacity;
		return true;
	}

	char fInline[256];
	char *fText = fInline;
	int fLength = 0;
	int fCapacity = (int)sizeof(fInline);
	bool fFailed = false;
};

template<typename T>
bool
IsNegative(T value)
{
	if constexpr (std::is_signed_v<T>)
		return value < 0;
	else
		return false;
}

// Writes the magnitude alone, and leaves a target that already holds text as it is. The precision
// is the least number of digits; a negative one means none was given. 255 in base 16 with
// precision 4 yields f and f, stored from the back of the buffer, then two zeros in front: 00ff.
// Zero with precision 0 yields nothing.
template<typename Text, typename T>
void
PrintfInt(Text &target, T value, uint8 base, int precision, bool upperCase)
{
	if (target.Length() != 0 || (base != 8 && base != 10 && base != 16))
		return;

	const char *digitChars = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
	char digits[kMaxIntegerDigits];
	int count = 0;
	bool zero = value == 0;
	// The remainder of a negative value is negative: its magnitude is the digit, so the most
	// negative value needs no special case.
	while (value != 0) {
		int remainder = (int)(value % base);
		digits[sizeof(digits) - ++count] = digitChars[remainder < 0 ? -remainder : remainder];
		value = (T)(value / base);
	}

	int zeros;
	if (zero)
		zeros = precision < 0 ? 1 : precision;
	else
		zeros = precision > count ? precision - count : 0;
	// Zeros that would pass the string limit are left out.
	if (zeros > 0 && zeros <= kStringLimit - count)
		target.Append('0', zeros);
	target.Append(digits + sizeof(digits) - count, count);
}

// The exponent part: the letter, the sign and at least two digits, as in "e+06".
template<typename Text>
void
AppendExponent(Text &target, bool upperCase, char sign, int exponent)
{
	// The sign arrives separately because PrintfInt drops it: an exponent of -7 becomes 07 here.
	TextBuffer digits;
	PrintfInt(digits, exponent, 10, 2, false);
	target.Append(upperCase ? 'E' : 'e', 1);
	target.Append(sign, 1);
	target.Append(digits.String(), digits.Length());
}

template<typename Text>
int
NotANumber(Text &target, int *exponentPosition, bool upperCase)
{
	target.SetTo(upperCase ? "NAN" : "nan");
	if (exponentPosition != NULL)
		*exponentPosition = -1;
	return -1;
}

// Appends the digits of the magnitude without a point and returns where the point belongs, or -1
// when there is none to place, as for nan and inf. exponentPosition receives the index of the
// exponent letter, or -1 without one. For 12.5 in e style the target becomes 125e+01, the result
// is 1 and exponentPosition 3, from which FormatDouble makes 1.25e+01. Digits beyond the precision
// are cut, not rounded.
template<typename Text>
int
PrintfDouble(Text &target, double value, int precision, int *exponentPosition, bool gStyle,
	bool upperCase)
{
	if (target.Length() != 0 || (!gStyle && exponentPosition == NULL))
		return -1;
	if (exponentPosition != NULL)
		*exponentPosition = -1;
	if (isnan(value))
		return NotANumber(target, exponentPosition, upperCase);
	if (isinf(value)) {
		target.Append(upperCase ? "INF" : "inf");
		return -1;
	}

	if (precision < 0)
		precision = 6;
	if (gStyle && precision == 0)
		precision = 1;

	double integer;
	double fraction = fabs(modf(value, &integer));
	bool integerZero = integer == 0;
	int digits = 0;
	if (integerZero) {
		target.Append('0', 1);
		digits = 1;
	} else {
		// Every integer digit is produced, even for a precision of 0, so that "%.0e" keeps its
		// leading digit.
		char buffer[kMaxIntegerDigits];
		// fmod takes the lowest digit and modf of a tenth drops it, so 123 gives 3, 2, 1, stored
		// from the back.
		while (integer != 0 && digits < kMaxIntegerDigits) {
			int digit = (int)fabs(fmod(integer, 10.0));
			if (digit > 9)
				return NotANumber(target, exponentPosition, upperCase);
			buffer[kMaxIntegerDigits - ++digits] = (char)('0' + digit);
			modf(integer / 10.0, &integer);
		}
		target.Append(buffer + kMaxIntegerDigits - digits, digits);
	}

	int exponent = digits - 1;
	if (exponent >= precision) {
		// More integer digits than the precision allows: exponent form, cut (not rounded).
		int cut = gStyle ? precision : precision + 1;
		// In g style the precision counts all digits, otherwise those after the leading one.
		// 1234567 with precision 6 keeps 123456 in g style, shown as 1.23456e+06, and all seven
		// digits in e style.
		if (target.Length() > cut)
			target.Truncate(cut);
		if (exponentPosition != NULL)
			*exponentPosition = target.Length();
		AppendExponent(target, upperCase, '+', exponent);
		return 1;
	}

	// In g style the integer digits have already used up part of the precision. In e style the
	// digits behind the leading one have, and the point will go right behind that leading digit.
	int remaining = gStyle ? precision - digits : precision - exponent;
	if (!gStyle)
		digits = 1;

	// Each round moves one decimal digit out of the fraction; a fraction that reaches zero ends
	// the loop early, so no trailing zeros are added.
	while (fraction != 0 && remaining > 0) {
		double digitValue;
		fraction = modf(fraction * 10.0, &digitValue);
		int digit = (int)digitValue;
		if (digit > 9)
			return NotANumber(target, exponentPosition, upperCase);
		// Below 1 in g style, zeros are held back until the first nonzero digit decides the form.
		// 0.0625 passes one zero, reaches 6 at exponent -2, writes the held zero and ends as
		// 00625, which reads 0.0625 once the point stands after one digit.
		if (gStyle && integerZero && exponent <= 0) {
			// Leading zeros of a small value only move the exponent.
			exponent--;
			if (digit == 0)
				continue;
			integerZero = false;
			if (exponent < -4) {
				// The digit replaces the leading 0 and takes over its share of the precision, so
				// remaining is not lowered. At precision 6, 2 to the power -17 starts with 7 at
				// exponent -6 and ends as 762939e-06, shown as 7.62939e-06.
				target.SetTo((char)('0' + digit), 1);
				continue;
			}
			if (exponent <= -2) {
				int zeros = -exponent - 1 < remaining ? -exponent - 1 : remaining;
				target.Append('0', zeros);
				remaining -= zeros;
				if (remaining <= 0)
					break;
			}
		}
		target.Append((char)('0' + digit), 1);
		remaining--;
	}

	if (!gStyle || exponent < -4) {
		if (exponentPosition != NULL)
			*exponentPosition = target.Length();
		// An exponent of zero prints as "e-00".
		AppendExponent(target, upperCase, exponent > 0 ? '+' : '-', exponent);
	}
	return digits;
}

enum Modifier {
	kNoModifier,
	kModifierHH,
	kModifierH,
	kModifierL,
	kModifierLL,
	kModifierLongDouble,
	kModifierI8,
	kModifierI16,
	kModifierI32,
	kModifierI64
};

// hasPrecision is kept apart from precision because 0 is a real precision, which cuts text to
// nothing; having one also switches zero padding off.
struct Directive {
	bool alternate = false;
	bool plus = false;
	bool zero = false;
	bool left = false;
	int width = 0;
	int precision = 0;
	bool hasPrecision = false;
	Modifier modifier = kNoModifier;
};

// A first of '1' leaves out '0', which is a flag when it stands before a width.
bool
IsDigit(char c, char first)
{
	return c >= first && c <= '9';
}

// One call of y_strdup_vprintf. The literal runs of the format and the directives' fields are
// appended to fOutput in turn, so a field is never scanned again; each field is built in fField.
class Formatter {
public:
	Formatter(const char *format, size_t length, va_list args);
	~Formatter();

	// The text, or NULL when memory ran out.
	const TextBuffer *Run();

private:
	size_t ReadDirective(size_t start);
	int ReadNumber(size_t *index);
	int NextIntArgument();

	void FormatInteger(const Directive &directive, char conversion);
	void FormatText(const Directive &directive, char conversion);
	void FormatDouble(const Directive &directive, char conversion);
	void AddNumber(const Directive &directive, bool negative);
	void Pad(const Directive &directive, bool numeric, bool hasSign);

	template<typename T>
	bool Digits(T value, uint8 base, int precision, bool upperCase);

	const char *fFormat;
	size_t fLength;
	va_list fArgs;
	TextBuffer fOutput;
	TextBuffer fField;
};

Formatter::Formatter(const char *format, size_t length, va_list args)
	:
	fFormat(format),
	fLength(length)
{
	// Works on a copy, so the caller's own va_list is not advanced.
	va_copy(fArgs, args);
}

Formatter::~Formatter()
{
	va_end(fArgs);
}

// The result points to a member and lives as long as the Formatter. ReadDirective returns a
// position past the "%" it was given, so the loop advances.
const TextBuffer *
Formatter::Run()
{
	size_t position = 0;
	while (position < fLength) {
		const char *percent = strchr(fFormat + position, '%');
		size_t start = percent != NULL ? (size_t)(percent - fFormat) : fLength;
		fOutput.Append(fFormat + position, (int)(start - position));
		if (percent == NULL)
			break;
		position = ReadDirective(start);
	}
	return fOutput.Failed() || fField.Failed() ? NULL : &fOutput;
}

int
Formatter::ReadNumber(size_t *index)
{
	int value = 0;
	for (; *index < fLength && IsDigit(fFormat[*index], '0'); (*index)++) {
		int digit = fFormat[*index] - '0';
		// Clamps before multiplying: with 214748364 read so far, a 7 still fits, while an 8 gives
		// INT_MAX. Further digits are still consumed, so the scan does not stop inside the number.
		value = value > (INT_MAX - digit) / 10 ? INT_MAX : value * 10 + digit;
	}
	return value;
}

int
Formatter::NextIntArgument()
{
	return va_arg(fArgs, int);
}

// Reads the directive whose "%" is at start, appends its field and returns where the scan goes on.
size_t
Formatter::ReadDirective(size_t start)
{
	Directive directive;
	size_t index = start + 1;
	while (index < fLength) {
		char c = fFormat[index];
		switch (c) {
			case ' ':
				index++;
				break;
			case '#':
				directive.alternate = true;
				index++;
				break;
			case '+':
				directive.plus = true;
				index++;
				break;
			// Left alignment wins over zero padding in either order, as the "-" case clears the
			// flag.
			case '0':
				if (!directive.left)
					directive.zero = true;
				index++;
				break;
			case '-':
				directive.left = true;
				directive.zero = false;
				index++;
				if (index < fLength && IsDigit(fFormat[index], '1'))
					directive.width = ReadNumber(&index);
				break;
			case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8':
			case '9':
				directive.width = ReadNumber(&index);
				break;
			case '*':
			{
				int width = NextIntArgument();
				// A negative width argument means left alignment, so -8 acts like "-8" in the
				// format; INT_MIN has no positive counterpart and is clamped.
				if (width < 0) {
					directive.left = true;
					width = width == INT_MIN ? INT_MAX : -width;
				}
				directive.width = width;
				index++;
				break;
			}
			case '.':
			{
				index++;
				// A "." just before the last character of the format has no effect.
				if (fLength - index <= 1)
					break;
				directive.hasPrecision = true;
				directive.precision = 0;
				char next = fFormat[index];
				if (next == '0') {
					index++;
				} else if (next == '*') {
					int precision = NextIntArgument();
					directive.precision = precision < 0 ? 0 : precision;
					index++;
				} else if (next == '-' && IsDigit(fFormat[index + 1], '1')) {
					// A negative number is read past and leaves the precision at 0.
					index++;
					ReadNumber(&index);
				} else if (IsDigit(next, '1')) {
					directive.precision = ReadNumber(&index);
				}
				break;
			}
			case 'h':
			case 'l':
			{
				bool doubled = index + 1 < fLength && fFormat[index + 1] == c;
				if (c == 'h')
					directive.modifier = doubled ? kModifierHH : kModifierH;
				else
					directive.modifier = doubled ? kModifierLL : kModifierL;
				index += doubled ? 2 : 1;
				break;
			}
			case 'q':
				directive.modifier = kModifierLL;
				index++;
				break;
			case 'L':
				directive.modifier = kModifierLongDouble;
				index++;
				break;
			case 'I':
			{
				index++;
				if (fLength - index >= 2) {
					const char *size = fFormat + index;
					Modifier modifier = kNoModifier;
					if (size[0] == '6' && size[1] == '4')
						modifier = kModifierI64;
					else if (size[0] == '3' && size[1] == '2')
						modifier = kModifierI32;
					else if (size[0] == '1' && size[1] == '6')
						modifier = kModifierI16;
					if (modifier != kNoModifier) {
						directive.modifier = modifier;
						index += 2;
						break;
					}
				}
				if (index < fLength && fFormat[index] == '8') {
					directive.modifier = kModifierI8;
					index++;
				}
				break;
			}
			case '%':
				if (index == start + 1) {
					fOutput.Append('%', 1);
					return index + 1;
				}
				// The directive so far is dropped; this "%" opens the next one.
				return index;
			case 'd': case 'i': case 'u': case 'o': case 'x': case 'X':
				FormatInteger(directive, c);
				return index + 1;
			case 'p':
				// A pointer prints in hexadecimal with 0x whatever modifier was given; without a
				// precision, NULL comes out as 0x0.
				directive.modifier = kNoModifier;
				directive.alternate = true;
				FormatInteger(directive, c);
				return index + 1;
			case 'c': case 's':
				FormatText(directive, c);
				return index + 1;
			case 'e': case 'f': case 'g': case 'E': case 'F': case 'G':
				FormatDouble(directive, c);
				return index + 1;
			default:
				// Not part of a directive: the directive so far is dropped, the character stays.
				return index;
		}
	}
	// The format ends inside the directive, which is dropped.
	return fLength;
}

template<typename T>
bool
Formatter::Digits(T value, uint8 base, int precision, bool upperCase)
{
	PrintfInt(fField, value, base, precision, upperCase);
	return IsNegative(value);
}

void
Formatter::FormatInteger(const Directive &directive, char conversion)
{
	uint8 base = 10;
	if (conversion == 'o')
		base = 8;
	else if (conversion == 'x' || conversion == 'X' || conversion == 'p')
		base = 16;
	bool upperCase = conversion == 'X';
	int precision = directive.hasPrecision ? directive.precision : -1;

	fField.MakeEmpty();
	bool negative = false;
	if (conversion == 'p') {
		Digits((unsigned long)(uintptr_t)va_arg(fArgs, void *), base, precision, upperCase);
	} else if (conversion == 'd' || conversion == 'i') {
		// Variadic arguments narrower than int arrive as int, so they are fetched as int and cast
		// down: 300 under hh becomes 44. The type named in va_arg must match what was passed, or
		// later arguments can be misread.
		switch (directive.modifier) {
			case kModifierHH:
				negative = Digits((char)va_arg(fArgs, int), base, precision, upperCase);
				break;
			case kModifierI8:
				negative = Digits((signed char)va_arg(fArgs, int), base, precision, upperCase);
				break;
			case kModifierH:
			case kModifierI16:
				negative = Digits((short)va_arg(fArgs, int), base, precision, upperCase);
				break;
			case kModifierL:
				negative = Digits(va_arg(fArgs, long), base, precision, upperCase);
				break;
			case kModifierLL:
			case kModifierI64:
				negative = Digits(va_arg(fArgs, long long), base, precision, upperCase);
				break;
			default:
				negative = Digits(va_arg(fArgs, int), base, precision, upperCase);
				break;
		}
	} else {
		switch (directive.modifier) {
			case kModifierHH:
			case kModifierI8:
				Digits((unsigned char)va_arg(fArgs, unsigned int), base, precision, upperCase);
				break;
			case kModifierH:
			case kModifierI16:
				Digits((unsigned short)va_arg(fArgs, unsigned int), base, precision, upperCase);
				break;
			case kModifierL:
				Digits(va_arg(fArgs, unsigned long), base, precision, upperCase);
				break;
			case kModifierLL:
			case kModifierI64:
				Digits(va_arg(fArgs, unsigned long long), base, precision, upperCase);
				break;
			default:
				Digits(va_arg(fArgs, unsigned int), base, precision, upperCase);
				break;
		}
	}

	// An empty field, from zero with precision 0, gets no prefix. In octal, 8 gives 10 and then
	// 010, while 0 keeps its one digit.
	if (directive.alternate && fField.Length() > 0) {
		if (conversion == 'o') {
			if (fField[0] != '0')
				fField.Prepend('0', 1);
		} else if (conversion != 'd' && conversion != 'i' && conversion != 'u') {
			fField.Prepend(upperCase ? "0X" : "0x");
		}
	}

	AddNumber(directive, negative);
}

void
Formatter::FormatText(const Directive &directive, char conversion)
{
	fField.MakeEmpty();
	if (conversion == 'c') {
		fField.Append((char)va_arg(fArgs, int), 1);
		if (directive.hasPrecision && directive.precision < fField.Length())
			fField.Truncate(directive.precision);
	} else {
		const char *text = va_arg(fArgs, const char *);
		if (text == NULL)
			text = "(null)";
		// Bounded by the precision, so an unterminated array is not read past it.
		size_t length = directive.hasPrecision
			? strnlen(text, (size_t)directive.precision) : strlen(text);
		// A text over the limit is left out whole, not cut to fit.
		if (length <= (size_t)kStringLimit)
			fField.Append(text, (int)length);
	}
	Pad(directive, false, false);
	// Up to the field's first NUL: a NUL character inserts nothing, and the scan goes on right
	// behind the directive.
	if (fField.Length() > 0)
		fOutput.Append(fField.String(), (int)strnlen(fField.String(), (size_t)fField.Length()));
}

void
Formatter::FormatDouble(const Directive &directive, char conversion)
{
	if (directive.modifier == kModifierLongDouble) {
		// Consumed, but printed as nothing.
		va_arg(fArgs, long double);
		return;
	}
	double value = va_arg(fArgs, double);
	bool gStyle = conversion == 'g' || conversion == 'G';
	bool upperCase = conversion == 'E' || conversion == 'F' || conversion == 'G';

	fField.MakeEmpty();
	int exponentPosition = -1;
	int point = PrintfDouble(fField, value, directive.hasPrecision ? directive.precision : -1,
		&exponentPosition, gStyle, upperCase);
	// A result of -1 means nan or inf, which take no point.
	if (point > 0) {
		// Without an exponent, g style drops trailing zeros back to the point. In both forms the
		// point goes in when digits follow it or "#" asks for it.
		if (exponentPosition < 0) {
			if (gStyle) {
				int length = fField.Length();
				while (length > point && fField[length - 1] == '0')
					length--;
				fField.Truncate(length);
			}
			if (fField.Length() > point || directive.alternate)
				fField.Insert('.', 1, point);
		} else if (point < exponentPosition || directive.alternate) {
			fField.Insert('.', 1, point);
		}
	}

	// Minus zero is not below zero, so it gets no minus.
	AddNumber(directive, value < 0);
}

// The sign goes in front of a number's field, then the padding; the field joins the output.
void
Formatter::AddNumber(const Directive &directive, bool negative)
{
	// The sign goes in before the padding so that the width counts it and zeros can go behind it:
	// -42 under "%05d" grows from 42 to -42 to -0042.
	bool hasSign = directive.plus || negative;
	if (hasSign)
		fField.Prepend(negative ? '-' : '+', 1);
	Pad(directive, true, hasSign);
	fOutput.Append(fField.String(), fField.Length());
}

// Brings the field to the directive's width. Padding that the output could not hold is left out.
void
Formatter::Pad(const Directive &directive, bool numeric, bool hasSign)
{
	int length = fField.Length();
	if (length >= directive.width)
		return;
	int count = directive.width - length;
	if (count > kStringLimit - length - fOutput.Length())
		return;
	// Left alignment is tested first, so a zero flag set along with a negative "*" width has no
	// effect.
	if (directive.left)
		fField.Append(' ', count);
	else if (numeric && directive.zero && !directive.hasPrecision)
		fField.Insert('0', count, hasSign ? 1 : 0);
	else
		fField.Insert(' ', count, 0);
}

}	// namespace

#define YOL_DEFINE_PRINTF_INT(T) \
	void \
	y_printf_int(YString &target, T value, uint8 base, int precision, bool upperCase) \
	{ \
		PrintfInt(target, value, base, precision, upperCase); \
	}

YOL_DEFINE_PRINTF_INT(int)
YOL_DEFINE_PRINTF_INT(unsigned int)
YOL_DEFINE_PRINTF_INT(char)
YOL_DEFINE_PRINTF_INT(signed char)
YOL_DEFINE_PRINTF_INT(unsigned char)
YOL_DEFINE_PRINTF_INT(short)
YOL_DEFINE_PRINTF_INT(unsigned short)
YOL_DEFINE_PRINTF_INT(long)
YOL_DEFINE_PRINTF_INT(unsigned long)
YOL_DEFINE_PRINTF_INT(long long)
YOL_DEFINE_PRINTF_INT(unsigned long long)

#undef YOL_DEFINE_PRINTF_INT

int
y_printf_double(YString &target, double value, int precision, int *exponentPosition,
	bool gStyle, bool upperCase)
{
	// target must be empty, and outside g style exponentPosition must be given; otherwise the
	// result is -1 and nothing is written.
	return PrintfDouble(target, value, precision, exponentPosition, gStyle, upperCase);
}

// NULL covers a missing, empty or overlong format, an empty result and a failed allocation alike,
// so callers cannot tell these apart. Any other result is a block of its own that the caller
// releases with free().
char *
y_strdup_vprintf(const char *format, va_list args)
{
	if (format == NULL || *format == '\0')
		return NULL;
	size_t length = strlen(format);
	if (length > (size_t)kStringLimit)
		return NULL;

	Formatter formatter(format, length, args);
	const TextBuffer *text = formatter.Run();
	if (text == NULL || text->Length() == 0)
		return NULL;
	char *copy = (char *)yol_malloc((size_t)text->Length() + 1);
	if (copy == NULL)
		return NULL;
	memcpy(copy, text->String(), (size_t)text->Length());
	copy[text->Length()] = '\0';
	return copy;
}

char *
y_strdup_printf(const char *format, ...)
{
	if (format == NULL)
		return NULL;
	va_list args;
	va_start(args, format);
	char *text = y_strdup_vprintf(format, args);
	va_end(args);
	return text;
}

namespace {

// AppendFormat and PrependFormat: nothing for a NULL format or an empty text.
void
AddFormatted(YString &target, bool prepend, const char *format, va_list args)
{
	if (format == NULL)
		return;
	// The text is finished before target changes, so an argument may point into target's own
	// characters.
	char *text = y_strdup_vprintf(format, args);
	if (text == NULL)
		return;
	if (prepend)
		target.Prepend(text);
	else
		target.Append(text);
	free(text);
}

}	// namespace

// Returns the string itself so that calls can be chained; when no text could be built, the string
// stays as it was.
YString &
YString::AppendFormat(const char *format, ...)
{
	va_list args;
	va_start(args, format);
	AddFormatted(*this, false, format, args);
	va_end(args);
	return *this;
}

YString &
YString::PrependFormat(const char *format, ...)
{
	va_list args;
	va_start(args, format);
	AddFormatted(*this, true, format, args);
	va_end(args);
	return *this;
}
