#pragma once
// A mounted volume, named by its 1-based place in the platform's volume list (the device number;
// 0 when unset), with the volume's name and the path of its root directory. On Linux the list is
// the mounted file systems less the kernel's pseudo file systems, in mount-table order, so a
// number stays meaningful only while the mounts stay. One thread at a time per object.

#include <stddef.h>

#include <yolxx/support/SupportDefs.h>

class YDirectory;
class YString;
class YVolumeRoster;

class YOLXX_EXPORT YVolume {
public:
	YVolume();
	// SetTo(device); the outcome shows in InitCheck.
	YVolume(int32 device);
	YVolume(const YVolume &other);
	virtual ~YVolume();

	// A device below 1 unsets the volume (0); the device already set gives 0 at once. Otherwise
	// 0, Y_NO_MEMORY, Y_ENTRY_NOT_FOUND (no such volume, or its root cannot be resolved) or
	// Y_BAD_VALUE (the volume has no root path); on failure the volume stays as it was.
	y_status_t SetTo(int32 device);
	void Unset();
	// 0 when set, else Y_NO_INIT.
	y_status_t InitCheck() const;

	int32 Device() const;

	// Copies the name into the buffer as YString::CopyInto does (at most size bytes): 0, or
	// Y_NO_INIT when unset.
	y_status_t GetName(char *name, size_t size) const;
	// 0, Y_BAD_VALUE for NULL, Y_NO_INIT when unset.
	y_status_t GetName(YString *name) const;
	// Names cannot be changed: always Y_ERROR.
	y_status_t SetName(const char *name);

	// Unsets dir, then opens the root directory in it: Y_BAD_VALUE for NULL, Y_NO_INIT when the
	// volume is unset, else YDirectory::SetTo's result.
	y_status_t GetRootDirectory(YDirectory *dir) const;

	YVolume &operator=(const YVolume &other);
	// Compare the device numbers.
	bool operator==(const YVolume &other) const;
	bool operator!=(const YVolume &other) const;

private:
	friend class YVolumeRoster;
	struct Info;

	// SetTo, telling a root that cannot be resolved apart from the end of the list.
	y_status_t SetToDevice(int32 device, bool *rootUnresolved);
	// The root path, or NULL when unset.
	const char *RootPath() const;

	int32 fDevice;
	Info *fInfo;  // allocated on first use; NULL when unset
};
