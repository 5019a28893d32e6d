#include <yolxx/support/String.h>

#include <ctype.h>
#include <string.h>

#include <new>

#include "support/Alloc.h"
#include "support/StringArgument.h"

namespace {

const int kMaxLength = 0x7ffffffe;

// The length of the first length bytes of text (all of it for a negative length), never reading
// past the terminator of a text shorter than length; a text past the limit counts as too long.
int
BoundedLength(const char *text, int length)
{
	size_t count = length < 0 ? strlen(text) : strnlen(text, (size_t)length);
	return count > (size_t)kMaxLength ? kMaxLength + 1 : (int)count;
}

// The run of length bytes from from in a string of size bytes; a negative or too large length
// runs to the end. The caller has checked that from is below size.
int
RunLength(int size, int from, int length)
{
	return length < 0 || length > size - from ? size - from : length;
}

}

YStringArgument::YStringArgument(const YString &owner, const char *text)
	:
	fText(text),
	fCopy(NULL)
{
	if (text != NULL && yol_string_owns(owner, text)) {
		fCopy = y_strdup(text);
		fText = fCopy;
	}
}

YStringArgument::~YStringArgument()
{
	yol_free(fCopy);
}

YString::YString()
	:
	fLength(0),
	fAllocated(0),
	fMinimumBufferSize(0),
	fBuffer(NULL)
{
}

YString::YString(const char *text)
	:
	YString()
{
	Append(text);
}

YString::YString(const char *text, int length)
	:
	YString()
{
	Append(text, length);
}

YString::YString(const YString &other)
	:
	YString()
{
	Append(other);
}

YString::~YString()
{
	yol_free(fBuffer);
}

bool
YString::Resize(int length)
{
	if (length <= 0) {
		if (fMinimumBufferSize <= 0) {
			yol_free(fBuffer);
			fBuffer = NULL;
			fLength = 0;
			fAllocated = 0;
			return true;
		}
		if (fAllocated != fMinimumBufferSize) {
			char *buffer = (char *)yol_realloc(fBuffer, (size_t)fMinimumBufferSize);
			if (buffer != NULL) {
				fBuffer = buffer;
				fAllocated = fMinimumBufferSize;
			}
		}
		fLength = 0;
		if (fBuffer != NULL)
			fBuffer[0] = '\0';
		else
			fAllocated = 0;
		return true;
	}
	if (length == fAllocated - 1) {
		fLength = length;
		fBuffer[length] = '\0';
		return true;
	}
	if (length > kMaxLength)
		return false;
	if (length < fMinimumBufferSize && fAllocated == fMinimumBufferSize) {
		fLength = length;
		fBuffer[length] = '\0';
		return true;
	}

	int size = length + 1 > fMinimumBufferSize ? length + 1 : fMinimumBufferSize;
	char *buffer = (char *)yol_realloc(fBuffer, (size_t)size);
	if (buffer == NULL && length + 1 < fMinimumBufferSize) {
		size = length + 1;
		buffer = (char *)yol_realloc(fBuffer, (size_t)size);
	}
	if (buffer == NULL) {
		if (length >= fAllocated)
			return false;
		// A failed shrink keeps the larger buffer and still shortens the string.
		fLength = length;
		fBuffer[length] = '\0';
		return true;
	}
	fBuffer = buffer;
	fLength = length;
	fAllocated = size;
	fBuffer[length] = '\0';
	return true;
}

bool
YString::InsertBytes(const char *bytes, int count, int position)
{
	if (count > kMaxLength - fLength)
		return false;
	bool inside = yol_string_owns(*this, bytes);
	int offset = inside ? (int)(bytes - fBuffer) : 0;
	int oldLength = fLength;
	if (!Resize(oldLength + count))
		return false;

	char *gap = fBuffer + position;
	if (position < oldLength)
		memmove(gap + count, gap, (size_t)(oldLength - position));
	if (!inside) {
		memcpy(gap, bytes, (size_t)count);
		return true;
	}
	// The source moved with the buffer; the part of it behind position moved on by count.
	if (offset + count <= position)
		memcpy(gap, fBuffer + offset, (size_t)count);
	else if (offset >= position)
		memcpy(gap, fBuffer + offset + count, (size_t)count);
	else {
		int before = position - offset;
		memcpy(gap, fBuffer + offset, (size_t)before);
		memcpy(gap + before, gap + count, (size_t)(count - before));
	}
	return true;
}

bool
YString::InsertFill(char c, int count, int position)
{
	if (count > kMaxLength - fLength)
		return false;
	int oldLength = fLength;
	if (!Resize(oldLength + count))
		return false;
	char *gap = fBuffer + position;
	if (position < oldLength)
		memmove(gap + count, gap, (size_t)(oldLength - position));
	memset(gap, c, (size_t)count);
	return true;
}

void
YString::SetToBytes(const char *bytes, int count)
{
	if (bytes != NULL && yol_string_owns(*this, bytes)) {
		// Cut this string down to the run in place, which also never fails.
		int offset = (int)(bytes - fBuffer);
		Remove(offset + count, -1);
		Remove(0, offset);
		return;
	}
	MakeEmpty();
	if (count > 0)
		InsertBytes(bytes, count, 0);
}

char
YString::ByteAt(int index) const
{
	if (fBuffer == NULL || index < 0 || index >= fLength)
		return 0;
	return fBuffer[index];
}

bool
YString::SetMinimumBufferSize(int size)
{
	if (size > 0 && size > fAllocated) {
		char *buffer = (char *)yol_realloc(fBuffer, (size_t)size);
		if (buffer == NULL)
			return false;
		fBuffer = buffer;
		fBuffer[fLength] = '\0';
		fAllocated = size;
	}
	fMinimumBufferSize = size;
	return true;
}

YString &
YString::Append(const char *text, int length)
{
	if (text == NULL || length == 0)
		return *this;
	int count = BoundedLength(text, length);
	if (count > 0)
		InsertBytes(text, count, fLength);
	return *this;
}

YString &
YString::Append(const char *text)
{
	return Append(text, -1);
}

YString &
YString::Append(const YString &other, int length)
{
	if (other.fLength == 0 || length == 0)
		return *this;
	return Append(other.fBuffer, length < 0 ? other.fLength : length);
}

YString &
YString::Append(const YString &other)
{
	return Append(other, other.fLength);
}

YString &
YString::Append(char c, int count)
{
	if (count > 0)
		InsertFill(c, count, fLength);
	return *this;
}

YString &
YString::operator+=(const char *text)
{
	return Append(text);
}

YString &
YString::operator+=(const YString &other)
{
	return Append(other);
}

YString &
YString::operator+=(char c)
{
	return Append(c, 1);
}

YString &
YString::Prepend(const char *text, int length)
{
	return Insert(text, length, 0);
}

YString &
YString::Prepend(const char *text)
{
	return Insert(text, 0, -1, 0);
}

YString &
YString::Prepend(const YString &other, int length)
{
	if (other.fLength == 0 || length == 0)
		return *this;
	return Prepend(other.fBuffer, length < 0 ? other.fLength : length);
}

YString &
YString::Prepend(const YString &other)
{
	return Prepend(other, other.fLength);
}

YString &
YString::Prepend(char c, int count)
{
	return Insert(c, count, 0);
}

YString &
YString::Insert(const char *text, int from, int length, int position)
{
	if (text == NULL || from < 0 || length == 0 || position < 0 || position > fLength)
		return *this;
	// from must lie below the text's length; look no further than that.
	if (strnlen(text, (size_t)from + 1) <= (size_t)from)
		return *this;
	InsertBytes(text + from, BoundedLength(text + from, length), position);
	return *this;
}

YString &
YString::Insert(const char *text, int length, int position)
{
	return Insert(text, 0, length, position);
}

YString &
YString::Insert(const char *text, int position)
{
	return Insert(text, 0, -1, position);
}

YString &
YString::Insert(const YString &other, int from, int length, int position)
{
	return Insert(other.fBuffer, from, length, position);
}

YString &
YString::Insert(const YString &other, int length, int position)
{
	return Insert(other.fBuffer, 0, length, position);
}

YString &
YString::Insert(const YString &other, int position)
{
	return Insert(other.fBuffer, 0, other.fLength, position);
}

YString &
YString::Insert(char c, int count, int position)
{
	if (count > 0 && position >= 0 && position <= fLength)
		InsertFill(c, count, position);
	return *this;
}

YString &
YString::Remove(int position, int length)
{
	if (position < 0 || position >= fLength || length == 0)
		return *this;
	length = RunLength(fLength, position, length);
	int end = position + length;
	if (end < fLength)
		memmove(fBuffer + position, fBuffer + end, (size_t)(fLength - end));
	Resize(fLength - length);
	return *this;
}

YString &
YString::Truncate(int length)
{
	if (length >= 0 && length < fLength)
		Resize(length);
	return *this;
}

YString &
YString::MakeEmpty()
{
	return Remove(0, -1);
}

YString &
YString::SetTo(const char *text)
{
	return SetTo(text, -1);
}

YString &
YString::SetTo(const char *text, int length)
{
	if (text == NULL || length == 0)
		return MakeEmpty();
	SetToBytes(text, BoundedLength(text, length));
	return *this;
}

YString &
YString::SetTo(const YString &other)
{
	// Emptying first would lose the text of a self-assignment.
	if (&other == this)
		return *this;
	return SetTo(other, other.fLength);
}

YString &
YString::SetTo(const YString &other, int length)
{
	if (other.fLength == 0 || length == 0)
		return MakeEmpty();
	return SetTo(other.fBuffer, length < 0 ? other.fLength : length);
}

YString &
YString::SetTo(char c, int count)
{
	MakeEmpty();
	return Append(c, count);
}

YString &
YString::operator=(const char *text)
{
	return SetTo(text);
}

YString &
YString::operator=(const YString &other)
{
	return SetTo(other);
}

YString &
YString::operator=(char c)
{
	return SetTo(c, 1);
}

YString &
YString::Adopt(YString &from)
{
	// Adopting itself would append the text and then throw all of it away.
	if (&from == this)
		return *this;
	Append(from);
	from.MakeEmpty();
	return *this;
}

YString &
YString::Adopt(YString &from, int length)
{
	if (&from == this)
		return *this;
	Append(from, length);
	from.MakeEmpty();
	return *this;
}

YString &
YString::CopyInto(YString &into, int from, int length) const
{
	if (from < 0 || from >= fLength)
		return into;
	into.SetToBytes(fBuffer + from, RunLength(fLength, from, length));
	return into;
}

YString &
YString::MoveInto(YString &into, int from, int length)
{
	if (from < 0 || from >= fLength)
		return into;
	int count = RunLength(fLength, from, length);
	into.SetToBytes(fBuffer + from, count);
	if (&into != this)
		Remove(from, count);
	return into;
}

void
YString::CopyInto(char *into, unsigned long size, int from, int length) const
{
	if (into == NULL || size == 0 || from < 0 || from >= fLength)
		return;
	size_t count = (size_t)RunLength(fLength, from, length);
	size_t limit = count < size ? count : size;
	// strncpy's rule (stop at a NUL, pad with NULs), safe against a target inside this buffer.
	const char *source = fBuffer + from;
	size_t copied = strnlen(source, limit);
	memmove(into, source, copied);
	memset(into + copied, 0, limit - copied);
	// Terminate whenever there is room; a run that fills the whole target stays unterminated.
	if (limit < size)
		into[limit] = '\0';
}

void
YString::MoveInto(char *into, unsigned long size, int from, int length)
{
	if (into == NULL || size == 0 || from < 0 || from >= fLength)
		return;
	CopyInto(into, size, from, length);
	Remove(from, RunLength(fLength, from, length));
}

YString &
YString::ToLower()
{
	for (int i = 0; i < fLength; i++)
		fBuffer[i] = (char)tolower((unsigned char)fBuffer[i]);
	return *this;
}

YString &
YString::ToUpper()
{
	for (int i = 0; i < fLength; i++)
		fBuffer[i] = (char)toupper((unsigned char)fBuffer[i]);
	return *this;
}

YString &
YString::Capitalize()
{
	ToLower();
	if (fLength > 0)
		fBuffer[0] = (char)toupper((unsigned char)fBuffer[0]);
	return *this;
}

YString &
YString::CapitalizeEachWord()
{
	ToLower();
	if (fLength == 0)
		return *this;
	if (fBuffer[0] != ' ')
		fBuffer[0] = (char)toupper((unsigned char)fBuffer[0]);

	// Only spaces separate words; the byte behind a double space stays lower case. The search
	// stops at the end, even when a double space leaves the restart point beyond it.
	int next = 0;
	while (next < fLength) {
		const char *space = strchr(fBuffer + next, ' ');
		if (space == NULL)
			break;
		int index = (int)(space - fBuffer);
		if (index >= fLength - 1)
			break;
		if (fBuffer[index + 1] == ' ')
			next = index + 3;
		else {
			fBuffer[index + 1] = (char)toupper((unsigned char)fBuffer[index + 1]);
			next = index + 2;
		}
	}
	return *this;
}

YString &
YString::CharacterEscape(const char *set, char escape)
{
	if (set == NULL || set[0] == '\0' || fLength == 0)
		return *this;
	bool member[256] = {};
	for (const unsigned char *p = (const unsigned char *)set; *p != '\0'; p++)
		member[*p] = true;

	int count = 0;
	for (int i = 0; i < fLength; i++)
		count += member[(unsigned char)fBuffer[i]];
	// All escapes or none: a string that cannot take them all is left as it was.
	if (count == 0 || count > kMaxLength - fLength)
		return *this;
	int read = fLength;
	if (!Resize(fLength + count))
		return *this;
	// Fill from the back so every byte moves once.
	int write = fLength;
	while (read > 0) {
		char c = fBuffer[--read];
		fBuffer[--write] = c;
		if (member[(unsigned char)c])
			fBuffer[--write] = escape;
	}
	return *this;
}

YString &
YString::CharacterEscape(const char *text, const char *set, char escape)
{
	if (text == NULL || text[0] == '\0' || set == NULL || set[0] == '\0')
		return *this;
	YStringArgument setArgument(*this, set);
	if (setArgument.Text() == NULL)
		return *this;
	SetTo(text);
	return CharacterEscape(setArgument.Text(), escape);
}

YString &
YString::CharacterDeescape(char escape)
{
	if (escape == '\0' || fLength == 0)
		return *this;
	// One pass: drop each escape byte and keep the byte behind it unexamined. Like a strchr
	// scan, it stops at the first NUL it examines and leaves the rest alone.
	int read = 0;
	int write = 0;
	while (read < fLength) {
		char c = fBuffer[read];
		if (c == '\0')
			break;
		read++;
		if (c == escape) {
			if (read == fLength)
				break;
			c = fBuffer[read++];
		}
		fBuffer[write++] = c;
	}
	// Drops the stale bytes between the kept text and the unexamined rest.
	return Remove(write, read - write);
}

YString &
YString::CharacterDeescape(const char *text, char escape)
{
	if (text == NULL || text[0] == '\0')
		return *this;
	SetTo(text);
	return CharacterDeescape(escape);
}

char *
y_strdup(const char *text)
{
	if (text == NULL)
		return NULL;
	size_t length = strlen(text);
	char *copy = (char *)yol_malloc(length + 1);
	if (copy != NULL)
		memcpy(copy, text, length + 1);
	return copy;
}

char *
y_strndup(const char *text, int length)
{
	if (text == NULL || length == 0)
		return NULL;
	size_t count = length < 0 ? strlen(text) : strnlen(text, (size_t)length);
	char *copy = (char *)yol_malloc(count + 1);
	if (copy == NULL)
		return NULL;
	memcpy(copy, text, count);
	copy[count] = '\0';
	return copy;
}

char *
YStrdup(const char *text, int length)
{
	if (text == NULL || length == 0)
		return NULL;
	size_t count = length < 0 ? strlen(text) : strnlen(text, (size_t)length);
	if (yol_alloc_refused())
		return NULL;
	char *copy = new (std::nothrow) char[count + 1];
	if (copy == NULL)
		return NULL;
	memcpy(copy, text, count);
	copy[count] = '\0';
	return copy;
}
