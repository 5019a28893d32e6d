/*
 * Holds one volume's device number together with heap copies of its name and root path, looked up
 * through platform::storage. SetTo, copying and assignment all lead to SetToDevice, which asks the
 * platform about a new device, so a copy can come out uninitialised although its source is not.
 * The getters test InitCheck and then read the cached strings without another lookup.
 */
#include <yolxx/storage/Volume.h>

#include <errno.h>
#include <stdlib.h>
#include <string.h>

#include <new>

#include <yolxx/storage/Directory.h>
#include <yolxx/support/String.h>

#include "platform/storage/Volumes.h"

struct YVolume::Info {
	char *name;  // y_strdup copies, or NULL
	char *root;
};

YVolume::YVolume()
	:
	fDevice(0),
	fInfo(NULL)
{
}

YVolume::YVolume(int32 device)
	:
	fDevice(0),
	fInfo(NULL)
{
	SetTo(device);
}

YVolume::YVolume(const YVolume &other)
	:
	fDevice(0),
	fInfo(NULL)
{
	SetTo(other.fDevice);
}

YVolume::~YVolume()
{
	Unset();
}

y_status_t
YVolume::SetTo(int32 device)
{
	return SetToDevice(device, NULL);
}

// A failed lookup leaves the previous volume in place, since the strings and fDevice change in the
// success branch alone. rootUnresolved is set to true but not cleared here, so the caller
// initialises it; it tells a volume whose root cannot be found from a device that was not found.
y_status_t
YVolume::SetToDevice(int32 device, bool *rootUnresolved)
{
	if (device < 1) {
		Unset();
		return Y_OK;
	}
	// fInfo has to be tested with fDevice: after a first lookup that failed it exists with NULL
	// strings while fDevice is still 0.
	if (device == fDevice && fInfo != NULL)
		return Y_OK;
	if (fInfo == NULL) {
		fInfo = new (std::nothrow) Info;
		if (fInfo == NULL)
			return Y_NO_MEMORY;
		fInfo->name = NULL;
		fInfo->root = NULL;
	}

	platform::storage::volume_entry *volume = new (std::nothrow) platform::storage::volume_entry;
	char *root = new (std::nothrow) char[PATH_MAX];
	y_status_t status = Y_NO_MEMORY;
	if (volume != NULL && root != NULL) {
		int found = platform::storage::get_volume(device, volume);
		if (found != 0) {
			status = found == -ENOMEM ? Y_NO_MEMORY : Y_ENTRY_NOT_FOUND;
		} else if (platform::storage::get_volume_root(*volume, root, PATH_MAX) != 0) {
			if (rootUnresolved != NULL)
				*rootUnresolved = true;
			status = Y_ENTRY_NOT_FOUND;
		} else if (root[0] == '\0') {
			status = Y_BAD_VALUE;
		} else {
			char *name = volume->name[0] != '\0' ? y_strdup(volume->name) : NULL;
			char *rootCopy = y_strdup(root);
			// Both copies must exist before the old strings go; an unnamed volume has a NULL name,
			// which is no failure.
			if ((volume->name[0] != '\0' && name == NULL) || rootCopy == NULL) {
				free(name);
				free(rootCopy);
			} else {
				free(fInfo->name);
				free(fInfo->root);
				fInfo->name = name;
				fInfo->root = rootCopy;
				fDevice = device;
				status = Y_OK;
			}
		}
	}
	delete volume;
	delete[] root;
	return status;
}

void
YVolume::Unset()
{
	if (fInfo != NULL) {
		free(fInfo->name);
		free(fInfo->root);
		delete fInfo;
		fInfo = NULL;
	}
	fDevice = 0;
}

y_status_t
YVolume::InitCheck() const
{
	return fDevice > 0 && fInfo != NULL ? Y_OK : Y_NO_INIT;
}

int32
YVolume::Device() const
{
	return fDevice;
}

y_status_t
YVolume::GetName(char *name, size_t size) const
{
	if (InitCheck() != Y_OK)
		return Y_NO_INIT;
	YString(fInfo->name).CopyInto(name, size, 0, -1);
	return Y_OK;
}

y_status_t
YVolume::GetName(YString *name) const
{
	if (name == NULL)
		return Y_BAD_VALUE;
	if (InitCheck() != Y_OK)
		return Y_NO_INIT;
	name->SetTo(fInfo->name);
	return Y_OK;
}

y_status_t
YVolume::SetName(const char *)
{
	return Y_ERROR;
}

y_status_t
YVolume::GetRootDirectory(YDirectory *dir) const
{
	if (dir == NULL)
		return Y_BAD_VALUE;
	dir->Unset();
	if (InitCheck() != Y_OK)
		return Y_NO_INIT;
	return dir->SetTo(fInfo->root);
}

const char *
YVolume::RootPath() const
{
	return InitCheck() == Y_OK ? fInfo->root : NULL;
}

YVolume &
YVolume::operator=(const YVolume &other)
{
	if (this != &other) {
		// A lookup that fails after this leaves the object unset instead of showing the old
		// volume.
		Unset();
		SetTo(other.fDevice);
	}
	return *this;
}

bool
YVolume::operator==(const YVolume &other) const
{
	return fDevice == other.fDevice;
}

bool
YVolume::operator!=(const YVolume &other) const
{
	return fDevice != other.fDevice;
}
