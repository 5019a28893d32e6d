// Gives every process of this test binary a kernel table of its own, so that parallel test runs
// never share named objects; peers inherit it. The directory goes when the process exits.

#include <dirent.h>
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace {

char sDirectory[256];

void remove_directory(const char *path)
{
	DIR *dir = opendir(path);
	if (dir == NULL)
		return;
	while (struct dirent *entry = readdir(dir)) {
		if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
			unlinkat(dirfd(dir), entry->d_name, 0);
	}
	closedir(dir);
	rmdir(path);
}

void remove_own_directory()
{
	remove_directory(sDirectory);
}

// Directories of test processes that died before they could remove their own.
void remove_stale_directories()
{
	char prefix[64];
	int length = snprintf(prefix, sizeof(prefix), "yolxx-test-%u-", (unsigned)geteuid());
	DIR *shm = opendir("/dev/shm");
	if (shm == NULL)
		return;
	while (struct dirent *entry = readdir(shm)) {
		if (strncmp(entry->d_name, prefix, (size_t)length) != 0)
			continue;
		int pid = atoi(entry->d_name + length);
		if (pid > 0 && kill(pid, 0) != 0 && errno == ESRCH) {
			char path[512];
			snprintf(path, sizeof(path), "/dev/shm/%s", entry->d_name);
			remove_directory(path);
		}
	}
	closedir(shm);
}

// Runs before any static object of the library could open the table.
__attribute__((constructor(101))) void use_own_table()
{
	snprintf(sDirectory, sizeof(sDirectory), "/dev/shm/yolxx-test-%u-%d", (unsigned)geteuid(),
		(int)getpid());
	setenv("YOLXX_KERNEL_DIR", sDirectory, 1);
	remove_stale_directories();
	atexit(remove_own_directory);
}

}  // namespace
