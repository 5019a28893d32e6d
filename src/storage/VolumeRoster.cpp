/*
 * Walks the volumes by trying device numbers upwards from 1 until the platform knows no volume for
 * a number. TryDevice sorts a lookup into a volume, one to pass over, the end, or an error to hand
 * out; the end is Y_BAD_VALUE with skip false.
 */
#include <yolxx/storage/VolumeRoster.h>

#include <string.h>

#include <yolxx/storage/Volume.h>

YVolumeRoster::YVolumeRoster()
	:
	fCursor(0)
{
}

YVolumeRoster::~YVolumeRoster()
{
}

y_status_t
YVolumeRoster::TryDevice(YVolume *volume, int32 device, bool *skip)
{
	bool rootUnresolved = false;
	y_status_t status = volume->SetToDevice(device, &rootUnresolved);
	// One volume whose root is gone must not hide the volumes behind it.
	*skip = status == Y_BAD_VALUE || (status == Y_ENTRY_NOT_FOUND && rootUnresolved);
	if (status == Y_ENTRY_NOT_FOUND && !rootUnresolved)
		return Y_BAD_VALUE;
	return status;
}

y_status_t
YVolumeRoster::GetNextVolume(YVolume *volume)
{
	if (volume == NULL)
		return Y_BAD_VALUE;
	while (fCursor < 0x7fffffff) {
		bool skip;
		// fCursor is the last number dealt with, so after a Rewind the first try is device 1; the
		// loop bound keeps the addition from overflowing.
		y_status_t status = TryDevice(volume, fCursor + 1, &skip);
		if (status == Y_BAD_VALUE && !skip)
			return Y_BAD_VALUE;  // the cursor stays at the end
		fCursor++;
		if (!skip)
			return status;
	}
	return Y_BAD_VALUE;
}

void
YVolumeRoster::Rewind()
{
	fCursor = 0;
}

y_status_t
YVolumeRoster::GetBootVolume(YVolume *volume)
{
	if (volume == NULL)
		return Y_BAD_VALUE;
	// Searching with a separate object leaves the caller's volume untouched until a root of /boot
	// turns up.
	YVolume candidate;
	for (int32 device = 1; device < 0x7fffffff; device++) {
		bool skip;
		y_status_t status = TryDevice(&candidate, device, &skip);
		if (status == Y_BAD_VALUE && !skip)
			return Y_BAD_VALUE;
		if (skip)
			continue;
		if (status != Y_OK)
			return status;
		if (strcmp(candidate.RootPath(), "/boot") == 0)
			return volume->SetTo(device) == Y_OK ? Y_OK : Y_ENTRY_NOT_FOUND;
	}
	return Y_BAD_VALUE;
}
