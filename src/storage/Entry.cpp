/*
 * Keeps one absolute path that names a file system entry, whether or not the entry exists yet.
 * SetTo expands the text and checks the parent directory, then SetExpanded stores the copy that
 * GetPath and Exists work from. A NULL fPath is the unset state that InitCheck reports.
 */
#include <yolxx/storage/Entry.h>

#include <sys/stat.h>

#include <yolxx/storage/Path.h>
#include <yolxx/support/String.h>

#include "storage/PathHelpers.h"

YEntry::YEntry()
	:
	fPath(NULL)
{
}

YEntry::YEntry(const char *path, bool traverse)
	:
	fPath(NULL)
{
	SetTo(path, traverse);
}

YEntry::YEntry(const YEntry &other)
	:
	fPath(other.fPath != NULL ? YStrdup(other.fPath, -1) : NULL)
{
}

YEntry::~YEntry()
{
	delete[] fPath;
}

y_status_t
YEntry::SetTo(const char *path, bool)
{
	Unset();
	if (path == NULL)
		return Y_BAD_VALUE;
	YString expanded;
	y_status_t status = yol_path_expound(expanded, path, NULL, NULL);
	if (status != Y_OK)
		return status;

	YString parent;
	status = yol_path_get_parent(parent, expanded.String());
	// The root has no parent, so it stands in for its own; comparing the lengths detects a copy
	// that ran out of memory.
	if (status == Y_ENTRY_NOT_FOUND)
		status = parent.SetTo(expanded).Length() == expanded.Length() ? Y_OK : Y_NO_MEMORY;
	if (status != Y_OK)
		return status;
	// An entry can only live in a directory.
	struct stat st;
	if (stat(parent.String(), &st) != 0 || !S_ISDIR(st.st_mode))
		return Y_ENTRY_NOT_FOUND;
	return SetExpanded(expanded.String());
}

y_status_t
YEntry::SetExpanded(const char *path)
{
	// Copied before the old path is freed, so the argument may be this entry's own string.
	char *copy = YStrdup(path, -1);
	if (copy == NULL) {
		Unset();
		return Y_NO_MEMORY;
	}
	delete[] fPath;
	fPath = copy;
	return Y_OK;
}

y_status_t
YEntry::GetPath(YPath *path) const
{
	if (path == NULL)
		return Y_BAD_VALUE;
	// An unset entry also clears the caller's path, so no stale value survives the error.
	if (fPath == NULL) {
		path->Unset();
		return Y_NO_INIT;
	}
	return path->SetTo(fPath, NULL, false);
}

bool
YEntry::Exists() const
{
	return yol_path_exists(fPath);
}

y_status_t
YEntry::InitCheck() const
{
	return fPath != NULL ? Y_OK : Y_NO_INIT;
}

void
YEntry::Unset()
{
	delete[] fPath;
	fPath = NULL;
}

YEntry &
YEntry::operator=(const YEntry &other)
{
	if (this != &other)
		yol_replace_path_copy(fPath, other.fPath);
	return *this;
}
