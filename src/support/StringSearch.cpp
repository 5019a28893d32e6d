// Finding, replacing and removing substrings, bytes and sets of bytes in a YString.

#include <yolxx/support/String.h>

#include <ctype.h>
#include <string.h>
#include <strings.h>

#include "support/StringArgument.h"

namespace {

const int kMaxLength = 0x7ffffffe;

int
lower(char c)
{
	return tolower((unsigned char)c);
}

int
upper(char c)
{
	return toupper((unsigned char)c);
}

// Where a search looks: forward from the offset, or backward over the text (up to its first NUL)
// or over its first offset + 1 bytes.
struct Search {
	bool last;
	bool hasOffset;
	int offset;
	bool ignoreCase;
};

// The size of the window a backward search looks at, or -1 for a bad offset.
int
backward_window(const char *buffer, int length, const Search &search)
{
	if (!search.hasOffset)
		return (int)strlen(buffer);
	if (search.offset < 0 || search.offset >= length)
		return -1;
	return (int)strnlen(buffer, (size_t)search.offset + 1);
}

int
find_text(const char *buffer, int length, const char *pattern, const Search &search)
{
	if (buffer == NULL || pattern == NULL || pattern[0] == '\0')
		return -1;
	size_t patternLength = strlen(pattern);

	if (!search.last) {
		int offset = search.hasOffset ? search.offset : 0;
		if (offset < 0 || offset >= length)
			return -1;
		const char *start = buffer + offset;
		if (!search.ignoreCase) {
			const char *found = strstr(start, pattern);
			return found != NULL ? (int)(found - buffer) : -1;
		}
		size_t rest = strlen(start);
		for (size_t i = 0; i + patternLength <= rest; i++) {
			if (strncasecmp(start + i, pattern, patternLength) == 0)
				return offset + (int)i;
		}
		return -1;
	}

	int window = backward_window(buffer, length, search);
	if (window < 0 || patternLength > (size_t)window)
		return -1;
	for (int i = window - (int)patternLength; i >= 0; i--) {
		int difference = search.ignoreCase ? strncasecmp(buffer + i, pattern, patternLength)
			: strncmp(buffer + i, pattern, patternLength);
		if (difference == 0)
			return i;
	}
	return -1;
}

int
find_byte(const char *buffer, int length, char c, const Search &search)
{
	if (buffer == NULL)
		return -1;
	char one = search.ignoreCase ? (char)lower(c) : c;
	char other = search.ignoreCase ? (char)upper(c) : c;

	if (!search.last) {
		int offset = search.hasOffset ? search.offset : 0;
		if (offset < 0 || offset >= length)
			return -1;
		// Like strchr: the first NUL ends the search, and a NUL being looked for is found there.
		for (int i = offset; i < length; i++) {
			char b = buffer[i];
			if (b == one || b == other)
				return i;
			if (b == '\0')
				return -1;
		}
		return -1;
	}

	int window = backward_window(buffer, length, search);
	if (window < 0)
		return -1;
	if (c == '\0') {
		// Only a NUL inside the string (and inside the window) counts, never the terminator.
		bool inside = window < length && (!search.hasOffset || window <= search.offset);
		return inside ? window : -1;
	}
	for (int i = window - 1; i >= 0; i--) {
		if (buffer[i] == one || buffer[i] == other)
			return i;
	}
	return -1;
}

// An empty pattern string that holds a buffer matches at the offset (forward searches with an
// offset) or at 0; whether this pattern is one, and if so where it matches, goes into *match.
bool
empty_pattern_match(const YString &string, const YString &pattern, const Search &search,
	int *match)
{
	if (pattern.String() == NULL || pattern.Length() != 0)
		return false;
	int length = string.Length();
	if (length == 0 || (search.hasOffset && (search.offset < 0 || search.offset >= length)))
		*match = -1;
	else
		*match = search.hasOffset && !search.last ? search.offset : 0;
	return true;
}

int
find_pattern(const YString &string, const YString &pattern, const Search &search)
{
	int match;
	if (empty_pattern_match(string, pattern, search, &match))
		return match;
	return find_text(string.String(), string.Length(), pattern.String(), search);
}

Search
whole(bool last, bool ignoreCase)
{
	return Search{last, false, 0, ignoreCase};
}

Search
from(int offset, bool last, bool ignoreCase)
{
	return Search{last, true, offset, ignoreCase};
}

// Replaces up to count occurrences (all for a negative count) found forward from the offset, or
// the last one; after each, the search goes on behind the inserted text.
void
replace(YString &string, const char *pattern, const char *text, int count, const Search &search)
{
	if (pattern == NULL || pattern[0] == '\0' || text == NULL || text[0] == '\0'
		|| string.Length() == 0 || count == 0)
		return;
	YStringArgument patternArgument(string, pattern);
	YStringArgument textArgument(string, text);
	pattern = patternArgument.Text();
	text = textArgument.Text();
	if (pattern == NULL || text == NULL)
		return;
	int patternLength = (int)strlen(pattern);
	int textLength = (int)strlen(text);

	Search next = search;
	for (;;) {
		int position = find_text(string.String(), string.Length(), pattern, next);
		if (position < 0)
			return;
		string.Remove(position, patternLength);
		int before = string.Length();
		string.Insert(text, textLength, position);
		if (string.Length() == before || next.last)
			return;
		if (count > 0 && --count == 0)
			return;
		next.offset = position + textLength;
	}
}

void
remove_one(YString &string, const char *text, const Search &search)
{
	if (text == NULL)
		return;
	int position = find_text(string.String(), string.Length(), text, search);
	if (position >= 0)
		string.Remove(position, (int)strlen(text));
}

// Removes the first occurrence until there is none, so one that a removal creates goes too.
void
remove_all(YString &string, const char *text, bool ignoreCase)
{
	if (text == NULL || text[0] == '\0' || string.Length() == 0)
		return;
	YStringArgument argument(string, text);
	text = argument.Text();
	if (text == NULL)
		return;
	int textLength = (int)strlen(text);
	// A new occurrence must straddle the point of removal, so the search restarts just before it
	// instead of at the start: the same matches, without rescanning the untouched head.
	Search search = from(0, false, ignoreCase);
	for (;;) {
		int position = find_text(string.String(), string.Length(), text, search);
		if (position < 0)
			return;
		string.Remove(position, textLength);
		search.offset = position - textLength + 1 > 0 ? position - textLength + 1 : 0;
	}
}

// The bytes of the set, and with ignoreCase their other-case forms; a NUL is never a member.
void
set_members(const char *set, bool ignoreCase, bool member[256])
{
	memset(member, 0, 256 * sizeof(bool));
	for (const char *p = set; *p != '\0'; p++) {
		member[(unsigned char)*p] = true;
		if (ignoreCase) {
			member[(unsigned char)lower(*p)] = true;
			member[(unsigned char)upper(*p)] = true;
		}
	}
	member[0] = false;
}

}

int
YString::FindFirst(const char *text) const
{
	return find_text(fBuffer, fLength, text, whole(false, false));
}

int
YString::FindFirst(const YString &text) const
{
	return find_pattern(*this, text, whole(false, false));
}

int
YString::FindFirst(const char *text, int offset) const
{
	return find_text(fBuffer, fLength, text, from(offset, false, false));
}

int
YString::FindFirst(const YString &text, int offset) const
{
	return find_pattern(*this, text, from(offset, false, false));
}

int
YString::FindFirst(char c) const
{
	return find_byte(fBuffer, fLength, c, whole(false, false));
}

int
YString::FindFirst(char c, int offset) const
{
	return find_byte(fBuffer, fLength, c, from(offset, false, false));
}

int
YString::FindLast(const char *text) const
{
	return find_text(fBuffer, fLength, text, whole(true, false));
}

int
YString::FindLast(const YString &text) const
{
	return find_pattern(*this, text, whole(true, false));
}

int
YString::FindLast(const char *text, int offset) const
{
	return find_text(fBuffer, fLength, text, from(offset, true, false));
}

int
YString::FindLast(const YString &text, int offset) const
{
	return find_pattern(*this, text, from(offset, true, false));
}

int
YString::FindLast(char c) const
{
	return find_byte(fBuffer, fLength, c, whole(true, false));
}

int
YString::FindLast(char c, int offset) const
{
	return find_byte(fBuffer, fLength, c, from(offset, true, false));
}

int
YString::IFindFirst(const char *text) const
{
	return find_text(fBuffer, fLength, text, whole(false, true));
}

int
YString::IFindFirst(const YString &text) const
{
	return find_pattern(*this, text, whole(false, true));
}

int
YString::IFindFirst(const char *text, int offset) const
{
	return find_text(fBuffer, fLength, text, from(offset, false, true));
}

int
YString::IFindFirst(const YString &text, int offset) const
{
	return find_pattern(*this, text, from(offset, false, true));
}

int
YString::IFindFirst(char c) const
{
	return find_byte(fBuffer, fLength, c, whole(false, true));
}

int
YString::IFindFirst(char c, int offset) const
{
	return find_byte(fBuffer, fLength, c, from(offset, false, true));
}

int
YString::IFindLast(const char *text) const
{
	return find_text(fBuffer, fLength, text, whole(true, true));
}

int
YString::IFindLast(const YString &text) const
{
	return find_pattern(*this, text, whole(true, true));
}

int
YString::IFindLast(const char *text, int offset) const
{
	return find_text(fBuffer, fLength, text, from(offset, true, true));
}

int
YString::IFindLast(const YString &text, int offset) const
{
	return find_pattern(*this, text, from(offset, true, true));
}

int
YString::IFindLast(char c) const
{
	return find_byte(fBuffer, fLength, c, whole(true, true));
}

int
YString::IFindLast(char c, int offset) const
{
	return find_byte(fBuffer, fLength, c, from(offset, true, true));
}

YString &
YString::ReplaceFirst(const char *pattern, const char *text)
{
	replace(*this, pattern, text, 1, from(0, false, false));
	return *this;
}

YString &
YString::ReplaceLast(const char *pattern, const char *text)
{
	replace(*this, pattern, text, 1, whole(true, false));
	return *this;
}

YString &
YString::ReplaceAll(const char *pattern, const char *text, int offset)
{
	return Replace(pattern, text, -1, offset);
}

YString &
YString::Replace(const char *pattern, const char *text, int count, int offset)
{
	if (offset >= 0 && offset < fLength)
		replace(*this, pattern, text, count, from(offset, false, false));
	return *this;
}

YString &
YString::IReplaceFirst(const char *pattern, const char *text)
{
	replace(*this, pattern, text, 1, from(0, false, true));
	return *this;
}

YString &
YString::IReplaceLast(const char *pattern, const char *text)
{
	replace(*this, pattern, text, 1, whole(true, true));
	return *this;
}

YString &
YString::IReplaceAll(const char *pattern, const char *text, int offset)
{
	return IReplace(pattern, text, -1, offset);
}

YString &
YString::IReplace(const char *pattern, const char *text, int count, int offset)
{
	if (offset >= 0 && offset < fLength)
		replace(*this, pattern, text, count, from(offset, false, true));
	return *this;
}

YString &
YString::ReplaceByte(char c, char with, int offset, ByteReplacement which, bool ignoreCase)
{
	if (which == kReplaceLastByte) {
		int index = find_byte(fBuffer, fLength, c, whole(true, ignoreCase));
		if (index >= 0)
			fBuffer[index] = with;
		return *this;
	}
	Search search = from(offset, false, ignoreCase);
	int index;
	while ((index = find_byte(fBuffer, fLength, c, search)) >= 0) {
		fBuffer[index] = with;
		if (which == kReplaceFirstByte)
			break;
		search.offset = index + 1;
	}
	return *this;
}

YString &
YString::ReplaceFirst(char c, char with)
{
	return ReplaceByte(c, with, 0, kReplaceFirstByte, false);
}

YString &
YString::ReplaceLast(char c, char with)
{
	return ReplaceByte(c, with, 0, kReplaceLastByte, false);
}

YString &
YString::ReplaceAll(char c, char with, int offset)
{
	return ReplaceByte(c, with, offset, kReplaceAllBytes, false);
}

YString &
YString::IReplaceFirst(char c, char with)
{
	return ReplaceByte(c, with, 0, kReplaceFirstByte, true);
}

YString &
YString::IReplaceLast(char c, char with)
{
	return ReplaceByte(c, with, 0, kReplaceLastByte, true);
}

YString &
YString::IReplaceAll(char c, char with, int offset)
{
	return ReplaceByte(c, with, offset, kReplaceAllBytes, true);
}

YString &
YString::RemoveFirst(const char *text)
{
	remove_one(*this, text, whole(false, false));
	return *this;
}

YString &
YString::RemoveLast(const char *text)
{
	remove_one(*this, text, whole(true, false));
	return *this;
}

YString &
YString::RemoveAll(const char *text)
{
	remove_all(*this, text, false);
	return *this;
}

YString &
YString::RemoveFirst(const YString &text)
{
	return RemoveFirst(text.fBuffer);
}

YString &
YString::RemoveLast(const YString &text)
{
	return RemoveLast(text.fBuffer);
}

YString &
YString::RemoveAll(const YString &text)
{
	return RemoveAll(text.fBuffer);
}

YString &
YString::IRemoveFirst(const char *text)
{
	remove_one(*this, text, whole(false, true));
	return *this;
}

YString &
YString::IRemoveLast(const char *text)
{
	remove_one(*this, text, whole(true, true));
	return *this;
}

YString &
YString::IRemoveAll(const char *text)
{
	remove_all(*this, text, true);
	return *this;
}

YString &
YString::IRemoveFirst(const YString &text)
{
	return IRemoveFirst(text.fBuffer);
}

YString &
YString::IRemoveLast(const YString &text)
{
	return IRemoveLast(text.fBuffer);
}

YString &
YString::IRemoveAll(const YString &text)
{
	return IRemoveAll(text.fBuffer);
}

YString &
YString::ReplaceSetWith(const char *set, const char *with, int withLength, bool ignoreCase)
{
	if (set == NULL || set[0] == '\0' || fLength == 0)
		return *this;
	bool member[256];
	set_members(set, ignoreCase, member);

	// Like every search here, the scan covers the text up to its first NUL.
	int end = (int)strlen(fBuffer);
	int64 count = 0;
	for (int i = 0; i < end; i++)
		count += member[(unsigned char)fBuffer[i]];
	if (count == 0)
		return *this;
	if (withLength == 1) {
		for (int i = 0; i < end; i++) {
			if (member[(unsigned char)fBuffer[i]])
				fBuffer[i] = with[0];
		}
		return *this;
	}

	// All replacements or none: a string that cannot take them all is left as it was.
	int64 growth = count * (withLength - 1);
	if (growth > kMaxLength - fLength)
		return *this;
	YStringArgument withArgument(*this, with);
	with = withArgument.Text();
	if (with == NULL)
		return *this;
	int oldLength = fLength;
	if (!Resize(fLength + (int)growth))
		return *this;
	// Fill from the back so every byte moves once; the replacements are never looked at again.
	int tail = oldLength - end;
	memmove(fBuffer + fLength - tail, fBuffer + end, (size_t)tail);
	int write = fLength - tail;
	for (int read = end - 1; read >= 0; read--) {
		char c = fBuffer[read];
		if (member[(unsigned char)c]) {
			write -= withLength;
			memcpy(fBuffer + write, with, (size_t)withLength);
		} else
			fBuffer[--write] = c;
	}
	return *this;
}

YString &
YString::ReplaceSet(const char *set, char with)
{
	return ReplaceSetWith(set, &with, 1, false);
}

YString &
YString::ReplaceSet(const char *set, const char *with)
{
	if (with == NULL || with[0] == '\0')
		return *this;
	return ReplaceSetWith(set, with, (int)strlen(with), false);
}

YString &
YString::IReplaceSet(const char *set, char with)
{
	return ReplaceSetWith(set, &with, 1, true);
}

YString &
YString::IReplaceSet(const char *set, const char *with)
{
	if (with == NULL || with[0] == '\0')
		return *this;
	return ReplaceSetWith(set, with, (int)strlen(with), true);
}

YString &
YString::RemoveSetBytes(const char *set, bool ignoreCase)
{
	if (set == NULL || set[0] == '\0' || fLength == 0)
		return *this;
	bool member[256];
	set_members(set, ignoreCase, member);

	// Removing one member never creates another, so one pass removes what removing each member
	// in turn would; as with the searches, only the text before the first NUL is looked at.
	int end = (int)strlen(fBuffer);
	int write = 0;
	for (int read = 0; read < end; read++) {
		if (!member[(unsigned char)fBuffer[read]])
			fBuffer[write++] = fBuffer[read];
	}
	return Remove(write, end - write);
}

YString &
YString::RemoveSet(const char *set)
{
	return RemoveSetBytes(set, false);
}

YString &
YString::IRemoveSet(const char *set)
{
	return RemoveSetBytes(set, true);
}
