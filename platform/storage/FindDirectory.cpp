#include "platform/storage/FindDirectory.h"

#include <dlfcn.h>
#include <errno.h>
#include <pwd.h>
#include <stdlib.h>
#include <string.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

#ifndef YOLXX_INSTALL_LIBDIR
#define YOLXX_INSTALL_LIBDIR "/usr/local/lib"
#endif
// The shared library's file name up to its version numbers.
#ifndef YOLXX_LIBRARY_LEAF
#define YOLXX_LIBRARY_LEAF "libyolxx.so"
#endif

namespace platform {
namespace storage {

namespace {

struct system_place {
	int32_t which;
	const char *path;
};

// NULL: found when asked (the library directory, the temporary directory).
const system_place kSystemPlaces[] = {
	{kSystemAddonsDirectory, NULL},
	{kBootDirectory, "/"},
	{kSystemLibDirectory, NULL},
	{kSystemAppsDirectory, "/usr/bin"},
	{kSystemBinDirectory, "/usr/bin"},
	{kSystemEtcDirectory, "/etc"},
	{kTempDirectory, NULL},
};
const int kSystemPlaceCount = sizeof(kSystemPlaces) / sizeof(kSystemPlaces[0]);

// Overrides set by tests, one per system place; guarded by sOverrideLock.
std::mutex sOverrideLock;
char *sOverrides[kSystemPlaceCount];

std::atomic<int> sSecureMode(-1);

// The directory the shared library was loaded from, without links, so an installed tree that was
// moved still finds its own add-ons. The configured one when this code is not in the shared
// library (a static copy linked into a program) or the loader cannot tell. Found once.
char *
find_library_directory()
{
	Dl_info info;
	if (dladdr(&sSecureMode, &info) == 0 || info.dli_fname == NULL)
		return NULL;
	const char *slash = strrchr(info.dli_fname, '/');
	const char *leaf = slash != NULL ? slash + 1 : info.dli_fname;
	if (strncmp(leaf, YOLXX_LIBRARY_LEAF, strlen(YOLXX_LIBRARY_LEAF)) != 0)
		return NULL;
	char *real = realpath(info.dli_fname, NULL);
	if (real == NULL)
		return NULL;
	char *last = strrchr(real, '/');
	if (last == NULL) {
		free(real);
		return NULL;
	}
	// A library in "/" keeps its directory's slash.
	last[last == real ? 1 : 0] = '\0';
	return real;
}

const char *
library_directory()
{
	static const char *const sDirectory = [] {
		const char *found = find_library_directory();
		return found != NULL ? found : YOLXX_INSTALL_LIBDIR;
	}();
	return sDirectory;
}

int
place_index(int32_t which)
{
	for (int i = 0; i < kSystemPlaceCount; i++) {
		if (kSystemPlaces[i].which == which)
			return i;
	}
	return -1;
}

int
copy_path(char *path, size_t size, const char *first, const char *second)
{
	size_t firstLength = strlen(first);
	size_t secondLength = second != NULL ? strlen(second) : 0;
	if (firstLength + secondLength >= size)
		return -ENAMETOOLONG;
	memcpy(path, first, firstLength);
	if (secondLength > 0)
		memcpy(path + firstLength, second, secondLength);
	path[firstLength + secondLength] = '\0';
	return 0;
}

bool
is_absolute_directory(const char *path)
{
	struct stat st;
	return path != NULL && path[0] == '/' && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// The home directory: HOME when it is an absolute path, else the password database's entry of the
// real user.
int
find_home(char *path, size_t size)
{
	const char *home = secure_getenv("HOME");
	if (home != NULL && home[0] == '/')
		return copy_path(path, size, home, NULL);

	long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
	if (bufferSize < 1024)
		bufferSize = 16384;
	char *buffer = (char *)malloc(bufferSize);
	if (buffer == NULL)
		return -ENOMEM;
	struct passwd entry;
	struct passwd *found = NULL;
	int result = -ENOENT;
	if (getpwuid_r(getuid(), &entry, buffer, bufferSize, &found) == 0 && found != NULL
		&& found->pw_dir != NULL && found->pw_dir[0] == '/')
		result = copy_path(path, size, found->pw_dir, NULL);
	free(buffer);
	return result;
}

int
find_user_directory(int32_t which, char *path, size_t size)
{
	const char *leaf;
	switch (which) {
		case kUserDirectory:
			leaf = NULL;
			break;
		case kUserConfigDirectory:
			leaf = "/.local";
			break;
		case kUserAddonsDirectory:
			// A privileged process must not run code its invoking user planted.
			if (is_secure_mode())
				return -EPERM;
			leaf = "/.local/lib";
			break;
		case kUserLibDirectory:
			leaf = "/.local/lib";
			break;
		default:
			return -EINVAL;
	}

	char home[4096];
	int result = find_home(home, sizeof(home));
	if (result != 0)
		return result;
	// A home of "/" must not turn into "//.local".
	size_t length = strlen(home);
	while (length > 1 && home[length - 1] == '/')
		home[--length] = '\0';
	if (leaf != NULL && length == 1)
		home[0] = '\0';
	return copy_path(path, size, home, leaf);
}

}  // namespace

int
find_directory(int32_t which, char *path, size_t size)
{
	if (path == NULL || size == 0)
		return -EINVAL;

	int index = place_index(which);
	if (index < 0)
		return find_user_directory(which, path, size);

	{
		std::lock_guard<std::mutex> lock(sOverrideLock);
		if (sOverrides[index] != NULL)
			return copy_path(path, size, sOverrides[index], NULL);
	}

	if (which == kTempDirectory) {
		const char *temp = secure_getenv("TMPDIR");
		return copy_path(path, size, is_absolute_directory(temp) ? temp : "/tmp", NULL);
	}
	if (kSystemPlaces[index].path == NULL)
		return copy_path(path, size, library_directory(), NULL);
	return copy_path(path, size, kSystemPlaces[index].path, NULL);
}

bool
set_system_directory(int32_t which, const char *path)
{
	int index = place_index(which);
	if (index < 0)
		return false;
	char *copy = NULL;
	if (path != NULL && (copy = strdup(path)) == NULL)
		return false;
	std::lock_guard<std::mutex> lock(sOverrideLock);
	free(sOverrides[index]);
	sOverrides[index] = copy;
	return true;
}

void
set_secure_mode(int mode)
{
	sSecureMode.store(mode < 0 ? -1 : (mode > 0 ? 1 : 0));
}

bool
is_secure_mode()
{
	int mode = sSecureMode.load();
	if (mode >= 0)
		return mode == 1;
	return getauxval(AT_SECURE) != 0;
}

}  // namespace storage
}  // namespace platform
