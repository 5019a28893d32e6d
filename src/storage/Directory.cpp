#include <yolxx/storage/Directory.h>

#include <dirent.h>
#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <yolxx/storage/Entry.h>
#include <yolxx/storage/Path.h>
#include <yolxx/support/String.h>

namespace {

// Link targets are read into a buffer of this size; a longer target is an error, not a cut path.
const size_t kLinkBufferSize = 1025;

inline DIR *
stream_of(void *stream)
{
	return static_cast<DIR *>(stream);
}

bool
is_dot_or_dot_dot(const char *name)
{
	return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// The next entry other than "." and "..", or NULL at the end (errno then tells a failure).
struct dirent *
next_entry(DIR *stream)
{
	struct dirent *entry;
	do {
		errno = 0;
		entry = readdir(stream);
	} while (entry != NULL && is_dot_or_dot_dot(entry->d_name));
	return entry;
}

// Replaces a link's path by its target's (normalised, and required to exist): 0, or
// Y_LINK_ERROR with the path unset when the link cannot be read, is empty or is too long.
y_status_t
follow_link(YPath &path, const char *directory)
{
	char target[kLinkBufferSize + 1];
	memset(target, 0, sizeof(target));
	ssize_t length = readlink(path.Path(), target, kLinkBufferSize);
	if (length <= 0 || (size_t)length >= kLinkBufferSize) {
		path.Unset();
		return Y_LINK_ERROR;
	}
	YPath resolved;
	if (target[0] == '/')
		resolved.SetTo(target, NULL, true);
	else
		resolved.SetTo(directory, target, true);
	path = resolved;
	return Y_OK;
}

}  // namespace

YDirectory::YDirectory()
	:
	fStream(NULL),
	fPath(NULL)
{
}

YDirectory::YDirectory(const char *path)
	:
	fStream(NULL),
	fPath(NULL)
{
	SetTo(path);
}

YDirectory::~YDirectory()
{
	Unset();
}

y_status_t
YDirectory::SetTo(const char *path)
{
	if (path == NULL)
		return Y_BAD_VALUE;
	YPath normalized(path, NULL, true);
	if (normalized.Path() == NULL)
		return Y_ENTRY_NOT_FOUND;
	struct stat st;
	if (stat(normalized.Path(), &st) != 0)
		return Y_FILE_ERROR;
	if (!S_ISDIR(st.st_mode))
		return Y_ENTRY_NOT_FOUND;
	char *copy = YStrdup(normalized.Path(), -1);
	if (copy == NULL)
		return Y_NO_MEMORY;
	DIR *stream = opendir(normalized.Path());
	if (stream == NULL) {
		delete[] copy;
		return Y_FILE_ERROR;
	}
	Unset();
	fStream = stream;
	fPath = copy;
	return Y_OK;
}

y_status_t
YDirectory::GetNextEntry(YEntry *entry, bool traverse)
{
	if (entry == NULL)
		return Y_BAD_VALUE;
	entry->Unset();
	if (fPath == NULL || fStream == NULL)
		return Y_FILE_ERROR;

	struct dirent *next = next_entry(stream_of(fStream));
	if (next == NULL)
		return errno == 0 ? Y_ENTRY_NOT_FOUND : Y_FILE_ERROR;

	YPath path(fPath, next->d_name, true);
	if (traverse && path.Path() != NULL) {
		struct stat st;
		if (lstat(path.Path(), &st) == 0 && S_ISLNK(st.st_mode)) {
			y_status_t status = follow_link(path, fPath);
			if (status != Y_OK)
				return status;
		}
	}
	if (path.Path() == NULL)
		return Y_FILE_ERROR;
	return entry->SetExpanded(path.Path());
}

int32
YDirectory::CountEntries()
{
	if (fStream == NULL)
		return 0;
	DIR *stream = stream_of(fStream);
	rewinddir(stream);
	int32 count = 0;
	while (next_entry(stream) != NULL && count < 0x7fffffff)
		count++;
	rewinddir(stream);
	return count;
}

y_status_t
YDirectory::Rewind()
{
	if (fStream == NULL)
		return Y_FILE_ERROR;
	rewinddir(stream_of(fStream));
	return Y_OK;
}

y_status_t
YDirectory::GetEntry(YEntry *entry) const
{
	if (entry == NULL)
		return Y_BAD_VALUE;
	if (fPath == NULL || fStream == NULL) {
		entry->Unset();
		return Y_FILE_ERROR;
	}
	return entry->SetExpanded(fPath);
}

y_status_t
YDirectory::InitCheck() const
{
	return fPath != NULL && fStream != NULL ? Y_OK : Y_NO_INIT;
}

void
YDirectory::Unset()
{
	if (fStream != NULL)
		closedir(stream_of(fStream));
	fStream = NULL;
	delete[] fPath;
	fPath = NULL;
}
