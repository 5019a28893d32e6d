#pragma once

#include <yolxx/support/List.h>
#include <yolxx/support/String.h>

// Ordered list of strings, each with an attached untyped pointer (the font registry's names, the
// XPM colour table, a string view's lines, YString::Split's pieces). The array owns its strings;
// the attached pointers are the caller's and are never dereferenced or deleted.
// Not locked: one thread at a time; the owner guards it with its own lock.
class YOLXX_EXPORT YStringArray {
public:
	YStringArray();
	YStringArray(const char *text, void *data);
	YStringArray(const YString &text, void *data);
	// The entries of a NULL-terminated array (NULL data pointers).
	YStringArray(const char **texts);
	YStringArray(const YStringArray &other);
	~YStringArray();

	// Adding copies the text (NULL gives an empty string); false, and nothing added, when memory
	// runs out or the list refuses. An index runs from 0 to the count.
	bool AddItem(const char *text, void *data);
	bool AddItem(const char *text, int index, void *data);
	bool AddItem(const YString &text, void *data);
	bool AddItem(const YString &text, int index, void *data);
	// Copies of all the other's items (new strings, the same data pointers), all or nothing;
	// false when the other is empty. The index form inserts at an index below this array's count
	// (so never into an empty array).
	bool AddArray(const YStringArray &other);
	bool AddArray(const YStringArray &other, int index);

	YStringArray &operator+=(const char *text);
	YStringArray &operator+=(const YString &text);
	YStringArray &operator+=(const YStringArray &other);
	// Each entry of a NULL-terminated array; nothing for NULL.
	YStringArray &operator+=(const char **texts);
	// Empty, then as +=. Assigning an array to itself leaves it as it is; the texts may point
	// into this array's own strings.
	YStringArray &operator=(const char **texts);
	YStringArray &operator=(const YStringArray &other);

	bool RemoveItem(int index);
	// A negative count, or one past the end, removes to the end; 0 removes nothing (true). False
	// for an index that is negative or not below the count.
	bool RemoveItems(int index, int count);
	void MakeEmpty();

	// False when the index is out of range or the text cannot be copied.
	bool ReplaceItem(int index, const char *text, void *data);
	bool ReplaceItem(int index, const YString &text, void *data);
	// True without change for equal indexes.
	bool MoveItem(int from, int to);
	bool SwapItems(int a, int b);
	// Orders the items by their strings; the data pointers travel with them. Re-entrant: sorts
	// may run in several threads, each on its own array.
	void SortItems(int (*compare)(const YString *a, const YString *b));

	int CountItems() const;
	bool IsEmpty() const;
	// The string, and its data through data when that is not NULL; NULL out of range.
	const YString *ItemAt(int index, void **data = NULL) const;
	const YString *FirstItem(void **data = NULL) const;
	const YString *LastItem(void **data = NULL) const;

	// The index of the first item from start towards the end (the front when backward) whose
	// string equals the text (exact) or contains it; a NULL or empty text matches the empty
	// strings. -1 when there is none, or start is negative or not below the count. The I forms
	// ignore case.
	int FindString(const char *text, int start = 0, bool exact = true,
		bool backward = false) const;
	int FindString(const YString &text, int start = 0, bool exact = true,
		bool backward = false) const;
	int IFindString(const char *text, int start = 0, bool exact = true,
		bool backward = false) const;
	int IFindString(const YString &text, int start = 0, bool exact = true,
		bool backward = false) const;

private:
	bool AddCopies(const YStringArray &other, int index);
	int Find(const char *text, int start, bool exact, bool backward, bool ignoreCase) const;

	YList fItems;
};
