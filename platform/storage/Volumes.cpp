#include "platform/storage/Volumes.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace platform {
namespace storage {

namespace {

const char kDefaultMountTable[] = "/proc/self/mountinfo";

std::mutex sTableLock;
char *sTablePath;  // NULL: kDefaultMountTable; guarded by sTableLock

// File systems that are kernel interfaces rather than places to keep files.
const char *const kPseudoFileSystems[] = {
	"autofs", "binfmt_misc", "bpf", "cgroup", "cgroup2", "configfs", "cpuset", "debugfs",
	"devpts", "devtmpfs", "efivarfs", "fusectl", "hugetlbfs", "mqueue", "nfsd", "nsfs", "pipefs",
	"proc", "pstore", "rpc_pipefs", "securityfs", "selinuxfs", "sockfs", "sysfs", "tracefs",
};

bool
is_pseudo(const char *type)
{
	for (const char *pseudo : kPseudoFileSystems) {
		if (strcmp(type, pseudo) == 0)
			return true;
	}
	return false;
}

// Cuts the next space-separated field out of the line.
char *
next_field(char **cursor)
{
	char *start = *cursor;
	while (*start == ' ')
		start++;
	if (*start == '\0' || *start == '\n')
		return NULL;
	char *end = start;
	while (*end != '\0' && *end != ' ' && *end != '\n')
		end++;
	if (*end != '\0')
		*end++ = '\0';
	*cursor = end;
	return start;
}

// Undoes the table's octal escapes (\040 for a space and so on) into the buffer; false when the
// result does not fit.
bool
unescape(const char *text, char *out, size_t size)
{
	size_t length = 0;
	while (*text != '\0') {
		char c = *text++;
		if (c == '\\' && text[0] >= '0' && text[0] <= '3' && text[1] >= '0' && text[1] <= '7'
			&& text[2] >= '0' && text[2] <= '7') {
			c = (char)(((text[0] - '0') << 6) | ((text[1] - '0') << 3) | (text[2] - '0'));
			text += 3;
		}
		if (length + 1 >= size)
			return false;
		out[length++] = c;
	}
	out[length] = '\0';
	return true;
}

// The mount point of one table line, unescaped, or false for a malformed line or one that is left
// out. A mount point too long to keep comes back empty with *tooLong set.
bool
parse_line(char *line, std::string *mountPoint, bool *tooLong)
{
	char *cursor = line;
	char *field = NULL;
	for (int i = 0; i < 5; i++) {
		field = next_field(&cursor);
		if (field == NULL)
			return false;
	}
	char *escaped = field;
	// Optional fields up to the "-" separator, then the file system type.
	while ((field = next_field(&cursor)) != NULL && strcmp(field, "-") != 0) {
	}
	char *type = field != NULL ? next_field(&cursor) : NULL;
	if (type == NULL || is_pseudo(type))
		return false;

	char unescaped[PATH_MAX];
	*tooLong = !unescape(escaped, unescaped, sizeof(unescaped));
	if (*tooLong) {
		mountPoint->clear();
		return true;
	}
	// A mount point that is a file (a bound /etc/hosts, say) is no volume. One that cannot be
	// examined stays in the list and fails when its root is resolved.
	struct stat st;
	if (fstatat(AT_FDCWD, unescaped, &st, AT_NO_AUTOMOUNT) == 0 && !S_ISDIR(st.st_mode))
		return false;
	mountPoint->assign(unescaped);
	return true;
}

struct mount {
	std::string point;
	bool tooLong;
};

// The volumes of the table in order. A mount point mounted over again is listed once, where the
// mount that is seen there now stands.
int
read_volumes(std::vector<mount> *volumes)
{
	FILE *table;
	{
		std::lock_guard<std::mutex> lock(sTableLock);
		table = fopen(sTablePath != NULL ? sTablePath : kDefaultMountTable, "re");
	}
	if (table == NULL)
		return -ENOENT;
	int result = 0;
	char *line = NULL;
	size_t capacity = 0;
	try {
		std::vector<mount> all;
		mount next;
		while (getline(&line, &capacity, table) >= 0) {
			if (parse_line(line, &next.point, &next.tooLong))
				all.push_back(next);
		}
		for (size_t i = 0; i < all.size(); i++) {
			bool shadowed = false;
			for (size_t j = i + 1; j < all.size() && !shadowed && !all[i].tooLong; j++)
				shadowed = !all[j].tooLong && all[j].point == all[i].point;
			if (!shadowed)
				volumes->push_back(all[i]);
		}
	} catch (const std::bad_alloc &) {
		result = -ENOMEM;
	}
	free(line);
	fclose(table);
	return result;
}

void
fill_entry(const mount &source, volume_entry *volume)
{
	volume->too_long = source.tooLong;
	if (source.tooLong) {
		volume->mount_point[0] = '\0';
		strcpy(volume->name, "?");
		return;
	}
	strcpy(volume->mount_point, source.point.c_str());
	if (source.point == "/") {
		strcpy(volume->name, "/");
		return;
	}
	const char *name = volume->mount_point;
	size_t length = strlen(name);
	while (length > 1 && name[length - 1] == '/')
		length--;
	size_t start = length;
	while (start > 0 && name[start - 1] != '/')
		start--;
	size_t leafLength = length - start;
	if (leafLength > kVolumeNameLength)
		leafLength = kVolumeNameLength;
	memcpy(volume->name, name + start, leafLength);
	volume->name[leafLength] = '\0';
}

}  // namespace

int
get_volume(int32_t index, volume_entry *volume)
{
	if (volume == NULL)
		return -EINVAL;
	if (index < 1)
		return -ENOENT;
	std::vector<mount> volumes;
	int result = read_volumes(&volumes);
	if (result != 0)
		return result;
	if ((size_t)index > volumes.size())
		return -ENOENT;
	fill_entry(volumes[index - 1], volume);
	return 0;
}

int
get_volume_root(const volume_entry &volume, char *path, size_t size)
{
	if (path == NULL || size == 0)
		return -EINVAL;
	if (volume.too_long)
		return -ENAMETOOLONG;
	char *resolved = realpath(volume.mount_point, NULL);
	if (resolved == NULL)
		return errno != 0 ? -errno : -ENOENT;
	struct stat st;
	int result = 0;
	if (stat(resolved, &st) != 0)
		result = -errno;
	else if (!S_ISDIR(st.st_mode))
		result = -ENOTDIR;
	else if (strlen(resolved) >= size)
		result = -ENAMETOOLONG;
	else
		strcpy(path, resolved);
	free(resolved);
	return result;
}

bool
set_mount_table(const char *path)
{
	char *copy = NULL;
	if (path != NULL && (copy = strdup(path)) == NULL)
		return false;
	std::lock_guard<std::mutex> lock(sTableLock);
	free(sTablePath);
	sTablePath = copy;
	return true;
}

}  // namespace storage
}  // namespace platform
