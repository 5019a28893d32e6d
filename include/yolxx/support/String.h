#pragma once

#include <yolxx/support/SupportDefs.h>

// Owned, growable byte string (UTF-8 by convention, bytes to every operation but CountChars/CharAt).
// Storage is exact-size: the buffer holds the text and one NUL, and an empty string holds no buffer
// at all, so String() is NULL then (unless a minimum buffer size keeps one). At most 0x7ffffffe
// bytes; an edit whose result would be longer does nothing. Text arguments may point into the
// receiver itself. Not locked: one thread at a time; shared strings are guarded by their owners.
class YOLXX_EXPORT YString {
public:
	// --- storage and editing ---
	YString();
	YString(const char *text);
	YString(const char *text, int length);
	YString(const YString &other);
	~YString();

	int Length() const { return fLength; }
	const char *String() const { return fBuffer; }
	char ByteAt(int index) const;
	// No check at all: the caller keeps the index from 0 to Length() - 1.
	char operator[](int index) const { return fBuffer[index]; }

	int MinimumBufferSize() const { return fMinimumBufferSize; }
	bool SetMinimumBufferSize(int size);

	YString &Append(const char *text, int length);
	YString &Append(const char *text);
	YString &Append(const YString &other, int length);
	YString &Append(const YString &other);
	YString &Append(char c, int count);
	YString &operator+=(const char *text);
	YString &operator+=(const YString &other);
	YString &operator+=(char c);
	YString &AppendFormat(const char *format, ...);

	YString &Prepend(const char *text, int length);
	YString &Prepend(const char *text);
	YString &Prepend(const YString &other, int length);
	YString &Prepend(const YString &other);
	YString &Prepend(char c, int count);
	YString &PrependFormat(const char *format, ...);

	YString &Insert(const char *text, int from, int length, int position);
	YString &Insert(const char *text, int length, int position);
	YString &Insert(const char *text, int position);
	YString &Insert(const YString &other, int from, int length, int position);
	YString &Insert(const YString &other, int length, int position);
	YString &Insert(const YString &other, int position);
	YString &Insert(char c, int count, int position);

	YString &Remove(int position, int length);
	YString &Truncate(int length);
	YString &MakeEmpty();

	YString &SetTo(const char *text);
	YString &SetTo(const char *text, int length);
	YString &SetTo(const YString &other);
	YString &SetTo(const YString &other, int length);
	YString &SetTo(char c, int count);
	YString &operator=(const char *text);
	YString &operator=(const YString &other);
	YString &operator=(char c);
	YString &Adopt(YString &from);
	YString &Adopt(YString &from, int length);

	YString &CopyInto(YString &into, int from, int length) const;
	YString &MoveInto(YString &into, int from, int length);
	// Copies at most size bytes; the target is terminated when the run is shorter than size.
	void CopyInto(char *into, unsigned long size, int from, int length) const;
	void MoveInto(char *into, unsigned long size, int from, int length);

	YString &ToLower();
	YString &ToUpper();
	YString &Capitalize();
	YString &CapitalizeEachWord();

	YString &CharacterEscape(const char *set, char escape);
	YString &CharacterEscape(const char *text, const char *set, char escape);
	YString &CharacterDeescape(char escape);
	YString &CharacterDeescape(const char *text, char escape);

	// --- search, replace and remove ---
	// Positions are byte indexes; a search that finds nothing gives -1. The text is searched up to
	// its first NUL. The I forms ignore the case of ASCII letters.
	int FindFirst(const char *text) const;
	int FindFirst(const YString &text) const;
	int FindFirst(const char *text, int offset) const;
	int FindFirst(const YString &text, int offset) const;
	int FindFirst(char c) const;
	int FindFirst(char c, int offset) const;
	int FindLast(const char *text) const;
	int FindLast(const YString &text) const;
	// The last occurrence that ends at or before the offset.
	int FindLast(const char *text, int offset) const;
	int FindLast(const YString &text, int offset) const;
	int FindLast(char c) const;
	int FindLast(char c, int offset) const;

	int IFindFirst(const char *text) const;
	int IFindFirst(const YString &text) const;
	int IFindFirst(const char *text, int offset) const;
	int IFindFirst(const YString &text, int offset) const;
	int IFindFirst(char c) const;
	int IFindFirst(char c, int offset) const;
	int IFindLast(const char *text) const;
	int IFindLast(const YString &text) const;
	int IFindLast(const char *text, int offset) const;
	int IFindLast(const YString &text, int offset) const;
	int IFindLast(char c) const;
	int IFindLast(char c, int offset) const;

	// Inserted text is never searched again; an empty replacement does nothing (use Remove*).
	YString &ReplaceFirst(const char *pattern, const char *text);
	YString &ReplaceLast(const char *pattern, const char *text);
	YString &ReplaceAll(const char *pattern, const char *text, int offset = 0);
	// At most count replacements; a negative count replaces all.
	YString &Replace(const char *pattern, const char *text, int count, int offset = 0);
	YString &IReplaceFirst(const char *pattern, const char *text);
	YString &IReplaceLast(const char *pattern, const char *text);
	YString &IReplaceAll(const char *pattern, const char *text, int offset = 0);
	YString &IReplace(const char *pattern, const char *text, int count, int offset = 0);

	YString &ReplaceFirst(char c, char with);
	YString &ReplaceLast(char c, char with);
	YString &ReplaceAll(char c, char with, int offset = 0);
	YString &IReplaceFirst(char c, char with);
	YString &IReplaceLast(char c, char with);
	YString &IReplaceAll(char c, char with, int offset = 0);

	YString &RemoveFirst(const char *text);
	YString &RemoveLast(const char *text);
	// Searches again from the start after each removal, so a match a removal creates goes too.
	YString &RemoveAll(const char *text);
	YString &RemoveFirst(const YString &text);
	YString &RemoveLast(const YString &text);
	YString &RemoveAll(const YString &text);
	YString &IRemoveFirst(const char *text);
	YString &IRemoveLast(const char *text);
	YString &IRemoveAll(const char *text);
	YString &IRemoveFirst(const YString &text);
	YString &IRemoveLast(const YString &text);
	YString &IRemoveAll(const YString &text);

	YString &ReplaceSet(const char *set, char with);
	YString &ReplaceSet(const char *set, const char *with);
	YString &IReplaceSet(const char *set, char with);
	YString &IReplaceSet(const char *set, const char *with);
	YString &RemoveSet(const char *set);
	YString &IRemoveSet(const char *set);

	// --- comparison, splitting and number conversion ---
	// Compare, ICompare and the ordering operators take a NULL buffer or text as ""; == and !=
	// tell a NULL buffer from any present one, so an empty string is not equal to "" (while
	// Compare of the two is 0) and two empty strings are equal. The n forms compare at most n
	// bytes (a negative n: all).
	int Compare(const char *text) const;
	int Compare(const YString &other) const;
	int Compare(const char *text, int n) const;
	int Compare(const YString &other, int n) const;
	int ICompare(const char *text) const;
	int ICompare(const YString &other) const;
	int ICompare(const char *text, int n) const;
	int ICompare(const YString &other, int n) const;
	bool operator==(const char *text) const;
	bool operator==(const YString &other) const;
	bool operator!=(const char *text) const;
	bool operator!=(const YString &other) const;
	bool operator<(const char *text) const;
	bool operator<(const YString &other) const;
	bool operator<=(const char *text) const;
	bool operator<=(const YString &other) const;
	bool operator>(const char *text) const;
	bool operator>(const YString &other) const;
	bool operator>=(const char *text) const;
	bool operator>=(const YString &other) const;

	// The pieces between occurrences of the separator, at most limit of them, as a new array
	// (NULL data pointers) that the caller deletes. A leading separator gives a leading empty
	// piece, a trailing one no piece. NULL for a NULL, empty or NUL separator, a limit of 0 or
	// 0xFFFFFFFF (0xFFFFFFFE is the largest), or when no piece results (an empty string).
	class YStringArray *Split(const char *separator, unsigned int limit = 0xFFFFFFFE) const;
	class YStringArray *Split(char separator, unsigned int limit = 0xFFFFFFFE) const;

	// Decimal digits with at most one "." and a sign only in front, or "0x" and hex digits.
	bool IsNumber() const;
	// IsNumber(), and every byte behind the first "." (if any) is "0".
	bool IsInteger() const;
	// IsNumber(), with a "." that some byte other than "0" follows.
	bool IsDecimal() const;
	// False, the value untouched, for NULL or when IsNumber() is false. "0x" text is read by
	// y_get_hex, other text in base 10 as the 32-bit target read it: int clamps to 32 bits like
	// its strtol, unsigned int like its strtoul, the 16-bit forms keep the low bits of those.
	bool GetInteger(int *value) const;
	bool GetInteger(unsigned int *value) const;
	bool GetInteger(short *value) const;
	bool GetInteger(unsigned short *value) const;
	bool GetInteger(long *value) const;
	bool GetInteger(unsigned long *value) const;
	bool GetInteger(long long *value) const;
	bool GetInteger(unsigned long long *value) const;
	// "0x" text is read as an unsigned 64-bit integer, other text by strtod.
	bool GetDecimal(double *value) const;
	bool GetDecimal(float *value) const;

	// Appending: texts as Append (NULL is ignored), a char as its byte (NUL too), numbers in
	// decimal through AppendFormat ("%g" for float and double; unsigned char is a number).
	YString &operator<<(const char *text);
	YString &operator<<(const YString &other);
	YString &operator<<(char c);
	YString &operator<<(signed char value);
	YString &operator<<(unsigned char value);
	YString &operator<<(short value);
	YString &operator<<(unsigned short value);
	YString &operator<<(int value);
	YString &operator<<(unsigned int value);
	YString &operator<<(long value);
	YString &operator<<(unsigned long value);
	YString &operator<<(long long value);
	YString &operator<<(unsigned long long value);
	YString &operator<<(float value);
	YString &operator<<(double value);

	// UTF-8 characters (y_utf8_strlen); 0 for an empty string.
	int CountChars() const;
	// The index-th UTF-8 character and its byte count through length (set to 0 first; may be
	// NULL), or NULL. The index counts characters but is checked against the byte length.
	const char *CharAt(int index, unsigned char *length = NULL) const;

private:
	// The one place that (re)allocates; every change of the length goes through it.
	bool Resize(int length);
	// Insert count bytes (which may lie in this string's own buffer) before position, or count
	// copies of c; false when the string would pass its limit or cannot grow.
	bool InsertBytes(const char *bytes, int count, int position);
	bool InsertFill(char c, int count, int position);
	// This string becomes exactly these count bytes (which may lie in its own buffer).
	void SetToBytes(const char *bytes, int count);

	enum ByteReplacement { kReplaceFirstByte, kReplaceLastByte, kReplaceAllBytes };
	YString &ReplaceByte(char c, char with, int offset, ByteReplacement which, bool ignoreCase);
	YString &ReplaceSetWith(const char *set, const char *with, int withLength, bool ignoreCase);
	YString &RemoveSetBytes(const char *set, bool ignoreCase);

	friend class YStringInspector;	// tests look at the allocated size

	int32 fLength;
	int32 fAllocated;
	int32 fMinimumBufferSize;
	char *fBuffer;
};

// A malloc copy (release with free); NULL for NULL text or when memory runs out.
YOLXX_EXPORT char *y_strdup(const char *text);
// A malloc copy of the first length bytes (all when negative or longer), always terminated;
// NULL for NULL text, a length of 0 or when memory runs out.
YOLXX_EXPORT char *y_strndup(const char *text, int length);
// As y_strndup, but the copy comes from new[] and is released with delete[].
YOLXX_EXPORT char *YStrdup(const char *text, int length = -1);
