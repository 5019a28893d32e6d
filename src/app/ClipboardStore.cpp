// The clipboard's shared store on a named shared area.

#include "app/ClipboardStore.h"

#include <string.h>

#include <new>

#include <yolxx/app/Message.h>
#include <yolxx/kernel/Area.h>
#include <yolxx/kernel/Thread.h>
#include <yolxx/kernel/Time.h>
#include <yolxx/support/Log.h>

#include "kernel/GlobalLock.h"
#include "support/Alloc.h"

namespace {

const char *const kAreaName = "yol_clipboard_system";
const char *const kDomain = "clip";

struct StoreHeader {
	uint32 idHigh;
	uint32 idLow;
	uint32 generation;
	uint32 size;
	uint32 capacity;
};

// The area this process maps, its memory and its id; guarded by the clipboard's process lock.
yol_area *sArea = NULL;
StoreHeader *sHeader = NULL;

uint64
IdOf(const StoreHeader *header)
{
	return (uint64)header->idHigh << 32 | header->idLow;
}

uint64
NewId()
{
	static uint32 sCounter = 0;
	uint64 id = (uint64)yol_real_time_clock_usecs() ^ ((uint64)yol_get_current_team_id() << 40)
		^ ++sCounter;
	return id != 0 ? id : 1;
}

// Under the global lock: makes sHeader the live store, creating it when none is. False when
// neither works.
bool
Attach()
{
	void *address = NULL;
	yol_area *fresh = yol_clone_area(kAreaName, &address, Y_READ_AREA | Y_WRITE_AREA, kDomain);
	if (fresh != NULL) {
		yol_area_info info;
		if (yol_get_area_info(fresh, &info) != Y_OK || info.size < sizeof(StoreHeader)) {
			yol_delete_area(fresh);
			return false;
		}
		StoreHeader *header = static_cast<StoreHeader *>(address);
		if (sHeader != NULL && IdOf(header) == IdOf(sHeader)) {
			yol_delete_area(fresh);
			return true;
		}
		if (sArea != NULL)
			yol_delete_area(sArea);
		sArea = fresh;
		sHeader = header;
		// A foreign or damaged area: what it claims is checked against what it is.
		if (sHeader->capacity > info.size - sizeof(StoreHeader))
			sHeader->capacity = (uint32)(info.size - sizeof(StoreHeader));
		return true;
	}

	yol_area *created = yol_create_area(kAreaName, &address,
		sizeof(StoreHeader) + kYolClipboardCapacity, Y_READ_AREA | Y_WRITE_AREA, kDomain, 0);
	if (created == NULL)
		return false;
	StoreHeader *header = static_cast<StoreHeader *>(address);
	uint64 id = NewId();
	header->idHigh = (uint32)(id >> 32);
	header->idLow = (uint32)id;
	header->generation = 0;
	header->size = 0;
	header->capacity = kYolClipboardCapacity;
	// The area we still map holds the last data this process saw: it lives on in the new one.
	if (sHeader != NULL && sHeader->size <= sHeader->capacity
		&& sHeader->size <= kYolClipboardCapacity) {
		memcpy(header + 1, sHeader + 1, sHeader->size);
		header->size = sHeader->size;
		header->generation = sHeader->generation + 1;
	}
	if (sArea != NULL)
		yol_delete_area(sArea);
	sArea = created;
	sHeader = header;
	return true;
}

}	// namespace

bool
yol_clipboard_store_read(YMessage *data)
{
	char *copy = NULL;
	uint32 size = 0;
	{
		YolGlobalLock lock(kYolPortLock);
		if (!Attach())
			return false;
		size = sHeader->size <= sHeader->capacity ? sHeader->size : 0;
		if (size > 0) {
			// Read from a private copy: another process may write the area without the lock.
			copy = static_cast<char *>(yol_malloc(size));
			if (copy == NULL)
				return false;
			memcpy(copy, sHeader + 1, size);
		}
	}
	data->MakeEmpty();
	if (copy == NULL)
		return true;
	bool read = data->Unflatten(copy, size);
	yol_free(copy);
	if (!read) {
		data->MakeEmpty();
		data->what = 0;
	}
	return read;
}

bool
yol_clipboard_store_write(const YMessage &data)
{
	uint32 size = data.FlattenedSize();
	if (size == 0 || size > kYolClipboardCapacity)
		return false;
	char *flat = static_cast<char *>(yol_malloc(size));
	if (flat == NULL)
		return false;
	bool written = false;
	if (data.Flatten(flat, size)) {
		YolGlobalLock lock(kYolPortLock);
		if (Attach() && size <= sHeader->capacity) {
			memcpy(sHeader + 1, flat, size);
			sHeader->size = size;
			sHeader->generation++;
			written = true;
		}
	}
	yol_free(flat);
	return written;
}

bool
yol_clipboard_store_has_data()
{
	YolGlobalLock lock(kYolPortLock);
	return Attach() && sHeader->size > 0 && sHeader->size <= sHeader->capacity;
}
