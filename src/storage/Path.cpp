#include <yolxx/storage/Path.h>

#include <string.h>
#include <unistd.h>

#include <yolxx/support/String.h>

#include "storage/PathHelpers.h"

namespace {

// The current directory is read into a buffer of this size (at most one byte less of text).
const size_t kCurrentDirectorySize = 1025;
// Room kept below YString's length limit for the current directory and separators.
const size_t kLongestInput = 0x7ffffffe - kCurrentDirectorySize - 2;

// Removes every occurrence of pattern's first `drop` bytes where pattern occurs, scanning left to
// right and resuming behind the byte that stays. Only shrinks, so it cannot fail.
void
collapse(YString &path, const char *pattern, int drop, int resume)
{
	int position = path.FindFirst(pattern);
	while (position >= 0) {
		path.Remove(position, drop);
		int next = position + resume;
		position = next < path.Length() ? path.FindFirst(pattern, next) : -1;
	}
}

// Resolves every ".." component that a "/" follows, from the left, taking the component before
// it along. A ".." right after the leading "/" leaves nothing.
void
resolve_parents(YString &path)
{
	int position;
	while ((position = path.FindFirst("/../")) >= 0) {
		if (position == 0) {
			path.MakeEmpty();
			return;
		}
		int start = path.FindLast('/', position - 1);
		path.Remove(start, position + 3 - start);
	}
}

}  // namespace

y_status_t
yol_path_expound(YString &result, const char *dir, const char *leaf, bool *changedFlag)
{
	if (dir == NULL || dir[0] == '\0')
		return Y_BAD_VALUE;
	bool hasLeaf = leaf != NULL && leaf[0] != '\0';
	if (hasLeaf && leaf[0] == '/')
		return Y_BAD_VALUE;
	size_t dirLength = strlen(dir);
	size_t leafLength = hasLeaf ? strlen(leaf) : 0;
	if (dirLength > kLongestInput || leafLength > kLongestInput - dirLength)
		return Y_BAD_VALUE;

	bool changed = false;
	YString path(dir);
	size_t expected = dirLength;
	if (hasLeaf) {
		if (dir[dirLength - 1] == '/') {
			if (changedFlag != NULL)
				*changedFlag = true;
		} else {
			path.Append('/', 1);
			expected++;
		}
		path.Append(leaf);
		expected += leafLength;
	}
	if ((size_t)path.Length() != expected)
		return Y_NO_MEMORY;

	if (path.ByteAt(0) != '/') {
		// Resolving against anything but the real current directory would name another file.
		char current[kCurrentDirectorySize];
		memset(current, 0, sizeof(current));
		if (getcwd(current, sizeof(current)) == NULL || current[0] != '/')
			return Y_BAD_VALUE;
		path.Prepend('/', 1);
		path.Prepend(current);
		if ((size_t)path.Length() != expected + 1 + strlen(current))
			return Y_NO_MEMORY;
		changed = true;
	}

	// "/./" becomes "/": a run such as "/././" leaves one "/./", as the scan resumes behind the
	// "/" that stays.
	if (path.FindFirst("/./") >= 0) {
		collapse(path, "/./", 2, 1);
		changed = true;
	}
	if (path.FindFirst("/../") >= 0) {
		resolve_parents(path);
		changed = true;
	}
	if (path.FindFirst("//") >= 0) {
		collapse(path, "//", 1, 0);
		changed = true;
	}
	if (path.Length() > 1 && path.ByteAt(path.Length() - 1) == '/') {
		path.Truncate(path.Length() - 1);
		changed = true;
	}

	if (path.Length() == 0)
		return Y_BAD_VALUE;
	result = path;
	if (result.Length() != path.Length())
		return Y_NO_MEMORY;
	if (changed && changedFlag != NULL)
		*changedFlag = true;
	return Y_OK;
}

y_status_t
yol_path_get_parent(YString &parent, const char *path)
{
	if (path == NULL || path[0] == '\0')
		return Y_BAD_VALUE;
	if (strcmp(path, "/") == 0)
		return Y_ENTRY_NOT_FOUND;
	const char *last = strrchr(path, '/');
	if (last == NULL)
		return Y_BAD_VALUE;
	size_t length = last - path;
	if (length > 0x7ffffffe)
		return Y_BAD_VALUE;
	if (length == 0)
		length = 1;  // the root
	parent.SetTo(path, (int)length);
	return (size_t)parent.Length() == length ? Y_OK : Y_NO_MEMORY;
}

YPath::YPath()
	:
	fPath(NULL)
{
}

YPath::YPath(const char *dir, const char *leaf, bool normalize)
	:
	fPath(NULL)
{
	SetTo(dir, leaf, normalize);
}

YPath::YPath(const YPath &other)
	:
	fPath(other.fPath != NULL ? YStrdup(other.fPath, -1) : NULL)
{
}

YPath::~YPath()
{
	delete[] fPath;
}

y_status_t
YPath::SetTo(const char *dir, const char *leaf, bool normalize)
{
	YString expanded;
	// The flag starts as the caller's wish and turns true when the text had to change: either way
	// the result must then exist.
	y_status_t status = yol_path_expound(expanded, dir, leaf, &normalize);
	if (status != Y_OK)
		return status;
	if (expanded.Length() == 0 || (normalize && !yol_path_exists(expanded.String())))
		return Y_BAD_VALUE;
	char *copy = YStrdup(expanded.String(), -1);
	if (copy == NULL)
		return Y_NO_MEMORY;
	delete[] fPath;
	fPath = copy;
	return Y_OK;
}

y_status_t
YPath::Append(const char *leaf, bool normalize)
{
	if (fPath == NULL || leaf == NULL || leaf[0] == '\0')
		return Y_BAD_VALUE;
	return SetTo(fPath, leaf, normalize);
}

y_status_t
YPath::GetParent(YPath *parent) const
{
	if (parent == NULL)
		return Y_BAD_VALUE;
	if (fPath == NULL)
		return Y_NO_INIT;
	YString text;
	y_status_t status = yol_path_get_parent(text, fPath);
	if (status != Y_OK)
		return status;
	return parent->SetTo(text.String(), NULL, false);
}

const char *
YPath::Leaf() const
{
	if (fPath == NULL)
		return NULL;
	const char *last = strrchr(fPath, '/');
	if (last == NULL || last[1] == '\0')
		return NULL;
	return last + 1;
}

const char *
YPath::Path() const
{
	return fPath;
}

void
YPath::Unset()
{
	delete[] fPath;
	fPath = NULL;
}

YPath &
YPath::operator=(const char *text)
{
	// Built aside first: the text may be this path's own string.
	YPath other(text, NULL, false);
	delete[] fPath;
	fPath = other.fPath;
	other.fPath = NULL;
	return *this;
}

YPath &
YPath::operator=(const YPath &other)
{
	if (this != &other)
		yol_replace_path_copy(fPath, other.fPath);
	return *this;
}

bool
YPath::operator==(const char *text) const
{
	if (fPath == NULL || text == NULL)
		return fPath == text;
	return strcmp(fPath, text) == 0;
}

bool
YPath::operator==(const YPath &other) const
{
	return *this == other.fPath;
}

bool
YPath::operator!=(const char *text) const
{
	return !(*this == text);
}

bool
YPath::operator!=(const YPath &other) const
{
	return !(*this == other.fPath);
}
