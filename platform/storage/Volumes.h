#pragma once
// The platform's volume list: the mounted file systems of /proc/self/mountinfo in table order,
// leaving out the kernel's pseudo file systems (proc, sysfs, cgroup, devpts and their kind) and
// mount points that are not directories. Volumes are numbered from 1 in that order. The table is
// read afresh by every call, so the numbering follows mounts and unmounts. Any thread may call.

#include <limits.h>
#include <stddef.h>

#include <stdint.h>

namespace platform {
namespace storage {

// Longest volume name kept; longer names are cut.
const size_t kVolumeNameLength = 256;

struct volume_entry {
	// The leaf of the mount point, or "/" for the root file system.
	char name[kVolumeNameLength + 1];
	// The mount point as the table gives it (unresolved).
	char mount_point[PATH_MAX];
	// The mount point did not fit into mount_point; its root cannot be resolved.
	bool too_long;
};

// Fills in the index-th volume (1-based): 0, or -ENOENT when the list has fewer volumes (an
// unreadable table counts as an empty list), -ENOMEM, -EINVAL for a NULL entry. A mount point
// that was mounted over again is listed once, at the place of the mount now seen there.
int get_volume(int32_t index, volume_entry *volume);

// Resolves the volume's root directory to an absolute path without links: 0, or a negative errno
// when it is gone, unreachable, not a directory or too long for the buffer.
int get_volume_root(const volume_entry &volume, char *path, size_t size);

// Test hook: read the mount table from another file in the mountinfo format; NULL goes back to
// /proc/self/mountinfo.
bool set_mount_table(const char *path);

}  // namespace storage
}  // namespace platform
