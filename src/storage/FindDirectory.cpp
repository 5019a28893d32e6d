/*
 * Translates the library's directory constants into paths by way of a table and the platform's own
 * lookup. The row matching the request supplies a platform constant and, where needed, a leaf to
 * append to the directory found. The result reaches the caller's YPath through SetTo, and failures
 * of every kind come back as Y_ERROR.
 */
#include <yolxx/storage/FindDirectory.h>

#include <limits.h>

#include <new>

#include <yolxx/storage/Path.h>

#include "platform/storage/FindDirectory.h"

namespace {

struct directory_mapping {
	y_directory_which which;
	int32 platformWhich;
	// NULL when the platform directory is itself the answer; otherwise a subdirectory name, so
	// "bin" turns a result of "/x" into "/x/bin".
	const char *leaf;
};

const directory_mapping kMappings[] = {
	{Y_BOOT_DIRECTORY, platform::storage::kBootDirectory, NULL},
	{Y_APPS_DIRECTORY, platform::storage::kSystemAppsDirectory, NULL},
	{Y_BIN_DIRECTORY, platform::storage::kSystemBinDirectory, NULL},
	{Y_LIB_DIRECTORY, platform::storage::kSystemLibDirectory, NULL},
	{Y_ETC_DIRECTORY, platform::storage::kSystemEtcDirectory, NULL},
	{Y_ADDONS_DIRECTORY, platform::storage::kSystemAddonsDirectory, NULL},
	{Y_TEMP_DIRECTORY, platform::storage::kTempDirectory, NULL},
	{Y_USER_DIRECTORY, platform::storage::kUserDirectory, NULL},
	{Y_USER_CONFIG_DIRECTORY, platform::storage::kUserConfigDirectory, NULL},
	{Y_USER_BIN_DIRECTORY, platform::storage::kUserConfigDirectory, "bin"},
	{Y_USER_LIB_DIRECTORY, platform::storage::kUserLibDirectory, NULL},
	{Y_USER_ETC_DIRECTORY, platform::storage::kUserConfigDirectory, "etc"},
	{Y_USER_ADDONS_DIRECTORY, platform::storage::kUserAddonsDirectory, NULL},
};

}  // namespace

y_status_t
y_find_directory(y_directory_which which, YPath *path)
{
	if (path == NULL)
		return Y_ERROR;
	for (const directory_mapping &mapping : kMappings) {
		if (mapping.which != which)
			continue;
		char *directory = new (std::nothrow) char[PATH_MAX];
		if (directory == NULL)
			return Y_ERROR;
		y_status_t status = Y_ERROR;
		// SetTo runs only after a successful lookup and replaces the path only on success, so the
		// caller's old path survives a failure.
		if (platform::storage::find_directory(mapping.platformWhich, directory, PATH_MAX) == 0
			&& path->SetTo(directory, mapping.leaf, false) == Y_OK)
			status = Y_OK;
		delete[] directory;
		return status;
	}
	return Y_ERROR;
}
