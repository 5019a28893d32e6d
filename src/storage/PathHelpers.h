#pragma once
// Helpers shared by the storage classes for the path strings they own.

#include <fcntl.h>
#include <unistd.h>

#include <yolxx/support/String.h>

// Whether something exists at the path, links followed, as the process's effective ids see it.
inline bool
yol_path_exists(const char *path)
{
	return path != NULL && faccessat(AT_FDCWD, path, F_OK, AT_EACCESS) == 0;
}

// Replaces an owned path string (YStrdup copy or NULL) by a copy of text, which may be NULL or
// the field's own string. A failed copy leaves the field NULL.
inline void
yol_replace_path_copy(char *&field, const char *text)
{
	char *copy = text != NULL ? YStrdup(text, -1) : NULL;
	delete[] field;
	field = copy;
}
