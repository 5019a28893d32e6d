#pragma once
// An open directory and a walk over its entries ("." and ".." left out). The walk's position is
// the stream's, so one thread at a time; not copyable.

#include <yolxx/support/SupportDefs.h>

class YEntry;

class YOLXX_EXPORT YDirectory {
public:
	YDirectory();
	// SetTo(path); the outcome shows in InitCheck.
	YDirectory(const char *path);
	virtual ~YDirectory();

	// Opens the directory at the normalised path, which must exist: 0, Y_BAD_VALUE (NULL),
	// Y_ENTRY_NOT_FOUND (missing or not a directory), Y_FILE_ERROR (it cannot be examined or
	// opened) or Y_NO_MEMORY. On failure the previous directory stays open.
	y_status_t SetTo(const char *path);

	// Sets entry to the next entry: 0; Y_BAD_VALUE for NULL; Y_ENTRY_NOT_FOUND at the end;
	// Y_FILE_ERROR when not open, when the entry's path does not exist (a link to a missing
	// target, with traverse) or when reading fails; Y_LINK_ERROR for a link that cannot be read,
	// is empty or is longer than 1024 bytes; Y_NO_MEMORY. With traverse, a symbolic link stands
	// for its target. Every failure leaves entry unset.
	y_status_t GetNextEntry(YEntry *entry, bool traverse = false);
	// The number of entries; the walk starts again from the first. 0 when not open.
	int32 CountEntries();
	// Starts the walk again: 0, or Y_FILE_ERROR when not open.
	y_status_t Rewind();
	// The entry of the directory itself: 0, Y_BAD_VALUE (NULL), Y_FILE_ERROR (entry unset) when
	// not open, or Y_NO_MEMORY.
	y_status_t GetEntry(YEntry *entry) const;

	// 0 when open, else Y_NO_INIT.
	y_status_t InitCheck() const;
	// Closes the directory.
	void Unset();

	YDirectory(const YDirectory &) = delete;
	YDirectory &operator=(const YDirectory &) = delete;

private:
	void *fStream;  // the platform's DIR *, or NULL
	char *fPath;    // YStrdup copy of the normalised path, or NULL
};
