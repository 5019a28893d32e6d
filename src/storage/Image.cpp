#include <yolxx/storage/Image.h>

#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>

#include <yolxx/storage/Path.h>

#include "platform/kernel/Kernel.h"

namespace {

const size_t kLongestPath = 1024;

// Owned by the effective user or root, and writable by nobody else; a root-owned sticky
// directory may be writable by all, as only an entry's owner can replace it there.
bool
is_trusted(const struct stat &st, bool directory)
{
	if (st.st_uid != geteuid() && st.st_uid != 0)
		return false;
	if ((st.st_mode & (S_IWGRP | S_IWOTH)) == 0)
		return true;
	return directory && st.st_uid == 0 && (st.st_mode & S_ISVTX) != 0;
}

bool
is_trusted_directory(const char *path)
{
	struct stat st;
	return stat(path, &st) == 0 && S_ISDIR(st.st_mode) && is_trusted(st, true);
}

// The file's path without links when it and every directory above it can be trusted, else NULL.
// The caller frees the result.
char *
trusted_real_path(const char *path)
{
	char *resolved = realpath(path, NULL);
	if (resolved == NULL)
		return NULL;
	struct stat st;
	bool trusted = stat(resolved, &st) == 0 && S_ISREG(st.st_mode) && is_trusted(st, false);
	// Each directory from the file's own up to "/"; the resolved path has no links to follow.
	char *directory = trusted ? strdup(resolved) : NULL;
	trusted = directory != NULL;
	while (trusted) {
		char *slash = strrchr(directory, '/');
		if (slash == directory) {
			slash[1] = '\0';
			trusted = is_trusted_directory(directory);
			break;
		}
		*slash = '\0';
		trusted = is_trusted_directory(directory);
	}
	free(directory);
	if (!trusted) {
		free(resolved);
		return NULL;
	}
	return resolved;
}

}  // namespace

struct yol_addon {
	char path[kLongestPath + 1];  // the normalised path, zero-filled
	platform::kernel::image_id image;  // -1 until loaded
	bool freeOnUnload;
};

yol_addon *
yol_load_addon(const char *path)
{
	YPath normalized(path, NULL, true);
	if (normalized.Path() == NULL || strlen(normalized.Path()) > kLongestPath)
		return NULL;

	yol_addon *handle = new (std::nothrow) yol_addon;
	if (handle == NULL)
		return NULL;
	memset(handle->path, 0, sizeof(handle->path));
	strcpy(handle->path, normalized.Path());
	handle->image = -1;
	handle->freeOnUnload = true;

	char *real = trusted_real_path(handle->path);
	if (real != NULL)
		handle->image = platform::kernel::load_add_on(real);
	free(real);
	if (handle->image < 0) {
		delete handle;
		return NULL;
	}
	return handle;
}

y_status_t
yol_get_image_symbol(yol_addon *handle, const char *name, void **address)
{
	if (handle == NULL || name == NULL || name[0] == '\0' || address == NULL)
		return Y_BAD_VALUE;
	void *found = NULL;
	if (platform::kernel::get_image_symbol(handle->image, name, platform::kernel::B_SYMBOL_TYPE_ANY,
			&found) != platform::kernel::B_OK
		|| found == NULL)
		return Y_ERROR;
	*address = found;
	return Y_OK;
}

y_status_t
yol_unload_addon(yol_addon *handle)
{
	if (handle == NULL)
		return Y_ERROR;
	if (platform::kernel::unload_add_on(handle->image) != platform::kernel::B_OK)
		return Y_ERROR;
	if (handle->freeOnUnload)
		delete handle;
	return Y_OK;
}
