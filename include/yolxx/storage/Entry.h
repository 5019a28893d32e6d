#pragma once
// A named file-system entry: an absolute, normalised path whose parent directory exists. The
// entry itself need not exist. A plain value used by one thread at a time.

#include <yolxx/support/SupportDefs.h>

class YDirectory;
class YPath;

class YOLXX_EXPORT YEntry {
public:
	YEntry();
	// SetTo(path, traverse); the outcome shows in InitCheck.
	YEntry(const char *path, bool traverse = false);
	YEntry(const YEntry &other);
	virtual ~YEntry();

	// Expands the path; its parent must be an existing directory ("/" is its own parent). 0,
	// Y_BAD_VALUE (NULL or not expandable), Y_ENTRY_NOT_FOUND (no parent directory) or
	// Y_NO_MEMORY; a failure leaves the entry unset. The traverse flag has no effect: the entry
	// keeps the expanded path itself, links included.
	y_status_t SetTo(const char *path, bool traverse = false);
	// Sets path to the entry's path: Y_BAD_VALUE for NULL, Y_NO_INIT (path unset) when the entry
	// is unset, else the result of setting the path.
	y_status_t GetPath(YPath *path) const;
	// Whether something exists at the path (links followed); false when unset.
	bool Exists() const;
	// 0 with a path, Y_NO_INIT without.
	y_status_t InitCheck() const;
	void Unset();

	YEntry &operator=(const YEntry &other);

private:
	friend class YDirectory;

	// Takes a copy of an already expanded path: 0 or Y_NO_MEMORY (entry unset).
	y_status_t SetExpanded(const char *path);

	char *fPath;  // YStrdup copy, or NULL
};
