#pragma once
// Text arguments of YString edits that may lie in the string's own buffer.

#include <stdint.h>

#include <yolxx/support/String.h>

// Whether text lies in the live text of the string (terminator included), which an edit may
// move or rewrite.
inline bool
yol_string_owns(const YString &string, const char *text)
{
	uintptr_t address = (uintptr_t)text;
	uintptr_t start = (uintptr_t)string.String();
	return start != 0 && address >= start && address <= start + (uintptr_t)string.Length();
}

// A text argument, copied first when it lies in the string it will edit, so the edit behaves as
// if its argument had been copied before the string changed.
class YStringArgument {
public:
	YStringArgument(const YString &owner, const char *text);
	~YStringArgument();

	YStringArgument(const YStringArgument &) = delete;
	YStringArgument &operator=(const YStringArgument &) = delete;

	// The text to use: the argument itself, its copy, or NULL (for NULL, or when copying failed).
	const char *Text() const { return fText; }

private:
	const char *fText;
	char *fCopy;
};
