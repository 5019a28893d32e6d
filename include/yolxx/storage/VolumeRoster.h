#pragma once
// A walk over the mounted volumes, and the boot volume (the one whose root is "/boot"; most Linux
// machines have none). One thread at a time per object.

#include <yolxx/support/SupportDefs.h>

class YVolume;

class YOLXX_EXPORT YVolumeRoster {
public:
	YVolumeRoster();
	virtual ~YVolumeRoster();

	// Sets volume to the next volume of the walk: 0; Y_BAD_VALUE for NULL and at the end (from then
	// on, until Rewind); another error of YVolume::SetTo as it comes. Volumes without a root path
	// or whose root cannot be resolved are skipped.
	y_status_t GetNextVolume(YVolume *volume);
	// Starts the walk again.
	void Rewind();
	// Sets volume to the first volume whose root is "/boot": 0; Y_BAD_VALUE for NULL or when there
	// is none; Y_ENTRY_NOT_FOUND when setting it fails. Independent of the walk.
	y_status_t GetBootVolume(YVolume *volume);

private:
	// Sets volume to the device: 0, or Y_BAD_VALUE at the end of the list. *skip tells a volume
	// the walks pass over (no root path, or a root that cannot be resolved).
	static y_status_t TryDevice(YVolume *volume, int32 device, bool *skip);

	int32 fCursor;  // volumes of the walk handed out so far
};
