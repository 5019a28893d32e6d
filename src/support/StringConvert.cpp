// YString: comparison, splitting, number tests and conversion, the stream operators and the
// character-aware calls.

#include <yolxx/support/String.h>

#include <ctype.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include <new>
#include <type_traits>

#include <yolxx/support/GetHex.h>
#include <yolxx/support/StringArray.h>
#include <yolxx/support/UTF8.h>

namespace {

// Makes NULL and the empty string equal for ordering, so the callers of compare need no NULL test
// of their own.
const char *
or_empty(const char *text)
{
	return text != NULL ? text : "";
}

// At most n bytes; a negative n compares all, as the 32-bit target's size_t(n) did.
int
compare(const char *a, const char *b, int n, bool ignoreCase)
{
	a = or_empty(a);
	b = or_empty(b);
	// strncmp takes a size_t, so the sign has to be tested before the cast. With n equal to 0 no
	// byte is compared and the result is 0.
	if (n < 0)
		return ignoreCase ? strcasecmp(a, b) : strcmp(a, b);
	return ignoreCase ? strncasecmp(a, b, (size_t)n) : strncmp(a, b, (size_t)n);
}

// == and !=: a NULL buffer equals only another NULL.
bool
same(const char *a, const char *b)
{
	// Differs from compare on purpose of the operators: NULL against "" is unequal here, while
	// Compare returns 0 for the same pair.
	if (a == NULL || b == NULL)
		return a == b;
	return strcmp(a, b) == 0;
}

bool
is_hex_digit(unsigned char c)
{
	return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The length test comes first so that text[1] is inside the string. A sign in front hides the
// prefix: "-0x10" is not hex text.
bool
has_hex_prefix(const YString &text)
{
	return text.Length() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

// Base-10 reading as the 32-bit target's strtol did: out-of-range values clamp to 32 bits.
int32
strtol_32(const char *text)
{
	// Reading at 64 bits first lets the clamp see the overflow: "3000000000" gives 2147483647.
	// Reading stops at the first byte that is no digit, so "12.7" gives 12.
	const long long wide = strtoll(text, NULL, 10);
	if (wide > INT32_MAX)
		return INT32_MAX;
	if (wide < INT32_MIN)
		return INT32_MIN;
	return (int32)wide;
}

// And as its strtoul did: a magnitude above 32 bits gives 0xFFFFFFFF, a negative one within them
// wraps. IsNumber allows no second sign behind a leading one, so only digits follow here.
uint32
strtoul_32(const char *text)
{
	// The sign is taken off by hand because strtoull would wrap "-5" to a huge 64-bit value, which
	// the range test would then turn into 0xFFFFFFFF. With the magnitude 5 kept apart, the result
	// is 0 - 5 = 4294967291.
	bool negative = false;
	if (text[0] == '-' || text[0] == '+') {
		negative = text[0] == '-';
		text++;
	}
	const unsigned long long magnitude = strtoull(text, NULL, 10);
	if (magnitude > UINT32_MAX)
		return UINT32_MAX;
	return negative ? (uint32)(0u - (uint32)magnitude) : (uint32)magnitude;
}

// y_get_hex for each type.
template <typename T>
bool
get_hex(const YString &text, T *value)
{
	if (value == NULL || !has_hex_prefix(text))
		return false;
	// Digits are gathered in the unsigned twin of T, so one that reaches the top bit does not
	// shift into a sign. The final cast gives "0xFFFFFFFF" as -1 for an int.
	typedef typename std::make_unsigned<T>::type Unsigned;
	int digits = text.Length() - 2;
	// Keeps the leading digits and drops the rest, which also holds shift below the width of T.
	// For a 4-byte type "0x123456789" is read as 0x12345678.
	if (digits > (int)(2 * sizeof(T)))
		digits = 2 * sizeof(T);
	Unsigned result = 0;
	int shift = 0;
	// Runs from the last kept digit back to the one behind the prefix. For "0x1F", digits is 2: i
	// = 3 adds 15 at shift 0, i = 2 adds 1 << 4, giving 31.
	for (int i = 1 + digits; i >= 2; i--, shift += 4) {
		const unsigned char c = (unsigned char)text[i];
		Unsigned digit;
		if (c >= '0' && c <= '9')
			digit = c - '0';
		else if (c >= 'a' && c <= 'f')
			digit = c - 'a' + 10;
		else
			digit = (Unsigned)(c - 55);
		// A short Unsigned is promoted to int by the shift, hence the cast back.
		result |= (Unsigned)(digit << shift);
	}
	*value = (T)result;
	return true;
}

// GetInteger and GetDecimal: false, the value untouched, for NULL or no number; "0x" text goes
// through y_get_hex of Hex, other text through read.
template <typename T, typename Hex, typename Read>
bool
get_number(const YString &text, T *value, Read read)
{
	// IsNumber must come first: it vouches for the digits, which get_hex does not test itself, and
	// it refuses a bare "0x".
	if (value == NULL || !text.IsNumber())
		return false;
	if (has_hex_prefix(text)) {
		// Hex can differ from T. For floating types it is an integer whose value, not its bit
		// pattern, is converted: "0x10" becomes 16.0.
		Hex bits = 0;
		y_get_hex(text, &bits);
		*value = (T)bits;
	} else {
		*value = (T)read(text.String());
	}
	return true;
}


}	// namespace

// The overloads give callers outside a fixed set of types, while the template behind them stays
// local to this file.
bool
y_get_hex(const YString &text, int *value)
{
	return get_hex(text, value);
}

bool
y_get_hex(const YString &text, unsigned int *value)
{
	return get_hex(text, value);
}

bool
y_get_hex(const YString &text, unsigned short *value)
{
	return get_hex(text, value);
}

bool
y_get_hex(const YString &text, long *value)
{
	return get_hex(text, value);
}

bool
y_get_hex(const YString &text, unsigned long *value)
{
	return get_hex(text, value);
}

bool
y_get_hex(const YString &text, long long *value)
{
	return get_hex(text, value);
}

bool
y_get_hex(const YString &text, unsigned long long *value)
{
	return get_hex(text, value);
}

// --- comparison ---

int
YString::Compare(const char *text) const
{
	return compare(String(), text, -1, false);
}

int
YString::Compare(const YString &other) const
{
	return compare(String(), other.String(), -1, false);
}

int
YString::Compare(const char *text, int n) const
{
	// n counts bytes, not characters, so it can end inside a multi-byte UTF-8 sequence.
	return compare(String(), text, n, false);
}

int
YString::Compare(const YString &other, int n) const
{
	return compare(String(), other.String(), n, false);
}

int
YString::ICompare(const char *text) const
{
	// Case is folded byte by byte under the current locale, not by whole UTF-8 characters.
	return compare(String(), text, -1, true);
}

int
YString::ICompare(const YString &other) const
{
	return compare(String(), other.String(), -1, true);
}

int
YString::ICompare(const char *text, int n) const
{
	return compare(String(), text, n, true);
}

int
YString::ICompare(const YString &other, int n) const
{
	return compare(String(), other.String(), n, true);
}

bool
YString::operator==(const char *text) const
{
	return same(String(), text);
}

bool
YString::operator==(const YString &other) const
{
	return same(String(), other.String());
}

bool
YString::operator!=(const char *text) const
{
	return !same(String(), text);
}

bool
YString::operator!=(const YString &other) const
{
	return !same(String(), other.String());
}

bool
YString::operator<(const char *text) const
{
	// The ordering operators go through Compare and so take NULL as "", unlike == and !=. Bytes
	// compare as unsigned values, which puts valid UTF-8 in code point order.
	return Compare(text) < 0;
}

bool
YString::operator<(const YString &other) const
{
	return Compare(other) < 0;
}

bool
YString::operator<=(const char *text) const
{
	return Compare(text) <= 0;
}

bool
YString::operator<=(const YString &other) const
{
	return Compare(other) <= 0;
}

bool
YString::operator>(const char *text) const
{
	return Compare(text) > 0;
}

bool
YString::operator>(const YString &other) const
{
	return Compare(other) > 0;
}

bool
YString::operator>=(const char *text) const
{
	return Compare(text) >= 0;
}

bool
YString::operator>=(const YString &other) const
{
	return Compare(other) >= 0;
}

// --- splitting ---

YStringArray *
YString::Split(const char *separator, unsigned int limit) const
{
	// With an empty separator start would never move on. A limit of 0xFFFFFFFF gives NULL too, not
	// an unlimited split. Callers own the returned array and must expect NULL, both for these
	// cases and when memory runs out.
	if (separator == NULL || separator[0] == '\0' || limit == 0 || limit == 0xFFFFFFFF
		|| Length() == 0)
		return NULL;
	YStringArray *pieces = new (std::nothrow) YStringArray;
	if (pieces == NULL)
		return NULL;
	const char *text = String();
	const size_t length = (size_t)Length();
	const size_t separatorLength = strlen(separator);
	size_t start = 0;
	unsigned int made = 0;
	// The limit counts pieces, and text behind the last one is dropped: "a,b,c" with limit 2 gives
	// "a" and "b". Empty pieces in the middle are kept, but a separator at the end adds none:
	// "a,,b," gives "a", "" and "b".
	do {
		const char *found = strstr(text + start, separator);
		const size_t end = found != NULL ? (size_t)(found - text) : length;
		// strstr stops at a NUL inside the text, which makes end the full length. strnlen then
		// cuts the piece at that NUL, and the split ends with it.
		const int size = (int)strnlen(text + start, end - start);
		const YString piece(text + start, size);
		// A piece lost to memory would silently shift every later one: fail instead.
		if (piece.Length() != size || !pieces->AddItem(piece, NULL)) {
			delete pieces;
			return NULL;
		}
		made++;
		start = end + separatorLength;
	} while (start < length && made < limit);
	return pieces;
}

YStringArray *
YString::Split(char separator, unsigned int limit) const
{
	if (separator == '\0')
		return NULL;
	// The other overload needs a terminated string, so the byte is wrapped in one.
	const char text[2] = {separator, '\0'};
	return Split(text, limit);
}

// --- numbers ---

bool
YString::IsNumber() const
{
	const int length = Length();
	if (length == 0)
		return false;
	const char *text = String();
	if (has_hex_prefix(*this)) {
		if (length == 2)
			return false;
		for (int i = 2; i < length; i++) {
			if (!is_hex_digit((unsigned char)text[i]))
				return false;
		}
		return true;
	}
	// Decimal form: digits and at most one dot. Blanks and exponents are refused, so " 5" and
	// "1e5" are no numbers, and neither is signed hex, which fails at its 'x'.
	int i = 0;
	const bool signedInFront = text[0] == '-' || text[0] == '+';
	if (signedInFront) {
		if (length == 1)
			return false;
		i = 1;
	}
	bool dot = false;
	for (; i < length; i++) {
		// isdigit is defined only for unsigned char values and EOF, so bytes above 0x7F must not
		// arrive negative.
		const unsigned char c = (unsigned char)text[i];
		if (c == '.') {
			if (dot)
				return false;
			dot = true;
		} else if (c == '-' || c == '+') {
			// A later sign is refused only behind a leading one.
			if (signedInFront)
				return false;
		} else if (!isdigit(c)) {
			return false;
		}
	}
	return true;
}

bool
YString::IsInteger() const
{
	if (!IsNumber())
		return false;
	// Only zeros may follow the dot: "5.00" and "5." are integers, "5.10" is not. Hex text has no
	// dot and counts as an integer.
	const int dot = FindFirst('.');
	if (dot < 0)
		return true;
	for (int i = dot + 1; i < Length(); i++) {
		if (String()[i] != '0')
			return false;
	}
	return true;
}

bool
YString::IsDecimal() const
{
	if (!IsNumber())
		return false;
	// The complement of IsInteger: for text that passes IsNumber exactly one of the two is true,
	// so "5.0" is not a decimal.
	const int dot = FindFirst('.');
	if (dot < 0)
		return false;
	for (int i = dot + 1; i < Length(); i++) {
		if (String()[i] != '0')
			return true;
	}
	return false;
}

bool
YString::GetInteger(int *value) const
{
	// The gate is IsNumber, not IsInteger, so "12.9" succeeds and yields 12.
	return get_number<int, int>(*this, value, strtol_32);
}

bool
YString::GetInteger(unsigned int *value) const
{
	return get_number<unsigned int, unsigned int>(*this, value, strtoul_32);
}

// The hex form keeps the bits of the unsigned short one.
bool
YString::GetInteger(short *value) const
{
	return get_number<short, unsigned short>(*this, value, strtol_32);
}

bool
YString::GetInteger(unsigned short *value) const
{
	// Decimal text is read at 32 bits and then cut to 16 by the cast in get_number: "70000" yields
	// 70000 - 65536 = 4464.
	return get_number<unsigned short, unsigned short>(*this, value, strtoul_32);
}

bool
YString::GetInteger(long *value) const
{
	return get_number<long, long>(*this, value, [](const char *text) {
		return strtol(text, NULL, 10);
	});
}

bool
YString::GetInteger(unsigned long *value) const
{
	// strtoul wraps a negative number itself at the full width of the type, so no helper is needed
	// as for unsigned int.
	return get_number<unsigned long, unsigned long>(*this, value, [](const char *text) {
		return strtoul(text, NULL, 10);
	});
}

bool
YString::GetInteger(long long *value) const
{
	return get_number<long long, long long>(*this, value, [](const char *text) {
		return strtoll(text, NULL, 10);
	});
}

bool
YString::GetInteger(unsigned long long *value) const
{
	return get_number<unsigned long long, unsigned long long>(*this, value,
		[](const char *text) { return strtoull(text, NULL, 10); });
}

bool
YString::GetDecimal(double *value) const
{
	return get_number<double, unsigned long long>(*this, value, [](const char *text) {
		return strtod(text, NULL);
	});
}

bool
YString::GetDecimal(float *value) const
{
	// Parsed as a double, then narrowed by the cast in get_number.
	return get_number<float, unsigned long long>(*this, value, [](const char *text) {
		return strtod(text, NULL);
	});
}

// --- appending ---

YString &
YString::operator<<(const char *text)
{
	return Append(text);
}

YString &
YString::operator<<(const YString &other)
{
	return Append(other);
}

YString &
YString::operator<<(char c)
{
	return Append(c, 1);
}

// Unlike plain char, which is appended as a character, signed and unsigned char are written as
// numbers: the value 65 gives "65", not "A".
YString &
YString::operator<<(signed char value)
{
	// The I8, I16, I32 and I64 sizes are not standard printf, so these operators depend on
	// AppendFormat understanding them.
	return AppendFormat("%I8i", (int)value);
}

YString &
YString::operator<<(unsigned char value)
{
	return AppendFormat("%I8u", (unsigned int)value);
}

YString &
YString::operator<<(short value)
{
	return AppendFormat("%I16i", (int)value);
}

YString &
YString::operator<<(unsigned short value)
{
	return AppendFormat("%I16u", (unsigned int)value);
}

YString &
YString::operator<<(int value)
{
	return AppendFormat("%I32i", value);
}

YString &
YString::operator<<(unsigned int value)
{
	return AppendFormat("%I32u", value);
}

// long is 64 bits here (int64 is long): it takes the 64-bit directives.
YString &
YString::operator<<(long value)
{
	return AppendFormat("%I64i", (long long)value);
}

YString &
YString::operator<<(unsigned long value)
{
	return AppendFormat("%I64u", (unsigned long long)value);
}

YString &
YString::operator<<(long long value)
{
	return AppendFormat("%I64i", value);
}

YString &
YString::operator<<(unsigned long long value)
{
	return AppendFormat("%I64u", value);
}

YString &
YString::operator<<(float value)
{
	// By printf's rules %g keeps six significant digits, so 1234567 becomes "1.23457e+06":
	// precision is lost, and IsNumber refuses the exponent on the way back.
	return AppendFormat("%g", (double)value);
}

YString &
YString::operator<<(double value)
{
	return AppendFormat("%g", value);
}

// --- characters ---

int
YString::CountChars() const
{
	if (Length() == 0)
		return 0;
	// Only complete, valid sequences count, so the result can be below Length(): the bytes C3 A9
	// are one character.
	return y_utf8_strlen(String());
}

const char *
YString::CharAt(int index, unsigned char *length) const
{
	// Cleared before the early return, so a failed call leaves 0 and not an old size.
	if (length != NULL)
		*length = 0;
	// index counts characters and Length() bytes. A string never has more characters than bytes,
	// so this rejects hopeless indexes without a walk; a negative index is turned down by
	// y_utf8_at. The result points into this string's own buffer.
	if (index >= Length())
		return NULL;
	return y_utf8_at(String(), index, length);
}
