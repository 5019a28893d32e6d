// Areas of the platform stand-in: records in the shared table, memory in segment files that every
// clone maps.

#include <errno.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/kernel/Kernel.h"
#include "platform/kernel/Table.h"

namespace platform {
namespace kernel {

namespace {

// Write access brings read access with it, so B_WRITE_AREA alone gives PROT_READ | PROT_WRITE.
// With neither bit set the pages stay mapped but inaccessible.
int protection_flags(uint32_t protection)
{
	int prot = PROT_NONE;
	if (protection & B_READ_AREA)
		prot |= PROT_READ;
	if (protection & B_WRITE_AREA)
		prot |= PROT_READ | PROT_WRITE;
	return prot;
}

// Sizes are whole pages from one page up to 2^40 bytes; zero and partial pages are refused, not
// rounded.
bool valid_size(size_t size)
{
	return size != 0 && size % B_PAGE_SIZE == 0 && size <= ((size_t)1 << 40);
}

// Maps a segment where the address rule asks; MAP_FAILED when it cannot.
void *map_segment(int fd, size_t size, uint32_t protection, uint32_t spec, void *hint)
{
	int flags = MAP_SHARED;
	void *want = NULL;
	// MAP_FIXED_NOREPLACE makes mmap fail when something already occupies the range, where plain
	// MAP_FIXED would silently replace it. The other rules pass the address as a mere hint.
	if (spec == B_EXACT_ADDRESS) {
		flags |= MAP_FIXED_NOREPLACE;
		want = hint;
	} else if (spec == B_BASE_ADDRESS || spec == B_CLONE_ADDRESS)
		want = hint;
	void *p = mmap(want, size, protection_flags(protection), flags, fd, 0);
	// Kernels that do not know the flag treat the address as a hint and may map elsewhere; that
	// mapping is undone so that an exact request never succeeds at another place.
	if (p != MAP_FAILED && spec == B_EXACT_ADDRESS && p != hint) {
		munmap(p, size);
		return MAP_FAILED;
	}
	return p;
}

// The low 16 bits of an id select the slot: 0x00030005 looks at slot 5. Comparing the whole id
// then rejects an old id whose slot has been reused. Call with the table locked, and use the
// record only while the lock is held.
AreaRecord *resolve_locked(area_id id)
{
	if (id <= 0)
		return NULL;
	int32_t index = id & 0xffff;
	if (index >= kMaxAreas)
		return NULL;
	AreaRecord *a = &mapped_table()->areas[index];
	if (a->id.load(std::memory_order_acquire) != id)
		return NULL;
	if (reclaim_dead_locked(a->owner))
		return NULL;
	return a;
}

// The slot is not reserved by this search: it counts as free until publish_locked stores an id, so
// the lock must be held across both. The index is left unset when NULL is returned.
AreaRecord *free_record_locked(int32_t *index)
{
	Table *t = mapped_table();
	for (int32_t i = 0; i < kMaxAreas; i++) {
		if (t->areas[i].id.load(std::memory_order_acquire) == 0) {
			*index = i;
			return &t->areas[i];
		}
	}
	return NULL;
}

// Drops the record's segment reference but leaves any mapping in place; lastGeneration survives
// for the slot's next id.
void release_record_locked(AreaRecord *a)
{
	a->id.store(0, std::memory_order_release);
	segment_unref(a->segment);
}

void copy_name(char *to, const char *name)
{
	// Clearing the whole field and copying one byte less keeps the name terminated; longer names
	// are cut.
	memset(to, 0, B_OS_NAME_LENGTH);
	if (name != NULL)
		strncpy(to, name, B_OS_NAME_LENGTH - 1);
}

area_id publish_locked(AreaRecord *a, int32_t index, const char *name, int32_t segment,
	uint32_t segmentGeneration, size_t size, uint32_t lock, uint32_t protection, void *address)
{
	Table *t = mapped_table();
	copy_name(a->name, name);
	a->owner = my_team();
	a->segment = segment;
	a->segmentGeneration = segmentGeneration;
	a->lock = lock;
	a->protection = protection;
	a->size = size;
	a->address = (uint64_t)(uintptr_t)address;
	a->order = ++t->header.order;
	uint32_t gen = next_generation(a->lastGeneration, 0x7fff);
	a->lastGeneration = gen;
	area_id id = record_id(index, gen);
	// The id goes in last, with release order, so whoever loads it with acquire also sees the
	// fields filled in above.
	a->id.store(id, std::memory_order_release);
	return id;
}

// Whether the area belongs to this team; the others may only clone it or read its information.
status_t owned_locked(area_id id, AreaRecord **area)
{
	*area = resolve_locked(id);
	if (*area == NULL)
		return B_BAD_VALUE;
	return (*area)->owner == my_team() ? B_OK : B_NOT_ALLOWED;
}

}  // namespace

// No munmap here: a recorded address has meaning only in its owner's address space.
void reclaim_team_areas(team_id team)
{
	Table *t = mapped_table();
	for (int32_t i = 0; i < kMaxAreas; i++) {
		AreaRecord &a = t->areas[i];
		if (a.id.load(std::memory_order_acquire) != 0 && a.owner == team)
			release_record_locked(&a);
	}
}

area_id create_area(const char *name, void **address, uint32_t addressSpec, size_t size,
	uint32_t lock, uint32_t protection)
{
	if (address == NULL || !valid_size(size) || addressSpec > B_BASE_ADDRESS)
		return B_BAD_VALUE;
	if (table() == NULL)
		return B_NO_TABLE;
	lock_table();
	int32_t index;
	AreaRecord *a = free_record_locked(&index);
	if (a == NULL) {
		unlock_table();
		return B_NO_MORE_AREAS;
	}
	int fd;
	int32_t segment = segment_create(size, &fd);
	if (segment < 0) {
		unlock_table();
		return B_NO_MEMORY;
	}
	void *p = map_segment(fd, size, protection, addressSpec, *address);
	// The mapping keeps the file alive by itself, so the descriptor is not needed any longer.
	close(fd);
	if (p == MAP_FAILED) {
		// Gives back the reference that came with segment_create; on success the published record
		// takes it over.
		segment_unref(segment);
		unlock_table();
		return addressSpec == B_EXACT_ADDRESS ? B_BAD_VALUE : B_NO_MEMORY;
	}
	area_id id = publish_locked(a, index, name, segment,
		mapped_table()->segments[segment].generation, size, lock, protection, p);
	unlock_table();
	*address = p;
	return id;
}

area_id clone_area(const char *name, void **address, uint32_t addressSpec, uint32_t protection,
	area_id source)
{
	if (address == NULL || addressSpec > B_CLONE_ADDRESS)
		return B_BAD_VALUE;
	if (table() == NULL)
		return B_NO_TABLE;
	lock_table();
	AreaRecord *src = resolve_locked(source);
	int32_t index;
	AreaRecord *a = src != NULL ? free_record_locked(&index) : NULL;
	if (a == NULL) {
		unlock_table();
		return src == NULL ? B_BAD_VALUE : B_NO_MORE_AREAS;
	}
	int fd = segment_open(src->segment, src->segmentGeneration);
	if (fd < 0) {
		unlock_table();
		return B_NO_MEMORY;
	}
	// The whole memory as it stands: the source may be a clone made before its creator grew it.
	size_t size = (size_t)mapped_table()->segments[src->segment].size;
	// B_CLONE_ADDRESS only prefers the source's address; the clone may land elsewhere, and the
	// caller learns where through *address.
	void *hint = addressSpec == B_CLONE_ADDRESS ? (void *)(uintptr_t)src->address : *address;
	void *p = map_segment(fd, size, protection, addressSpec, hint);
	close(fd);
	if (p == MAP_FAILED) {
		unlock_table();
		return addressSpec == B_EXACT_ADDRESS ? B_BAD_VALUE : B_NO_MEMORY;
	}
	// Counted only once the mapping exists, so the failure paths above have no reference to
	// return.
	mapped_table()->segments[src->segment].refs++;
	area_id id = publish_locked(a, index, name, src->segment, src->segmentGeneration, size,
		src->lock, protection, p);
	unlock_table();
	*address = p;
	return id;
}

area_id find_area(const char *name)
{
	if (name == NULL)
		return B_BAD_VALUE;
	if (table() == NULL)
		return B_NO_TABLE;
	Table *t = mapped_table();
	lock_table();
	area_id found = B_NAME_NOT_FOUND;
	uint64_t order = 0;
	for (int32_t i = 0; i < kMaxAreas; i++) {
		AreaRecord &a = t->areas[i];
		area_id id = a.id.load(std::memory_order_acquire);
		// Compares only as many characters as copy_name stores, so an overlong name still finds
		// its shortened record.
		if (id == 0 || strncmp(a.name, name, B_OS_NAME_LENGTH - 1) != 0)
			continue;
		if (reclaim_dead_locked(a.owner))
			continue;
		// The oldest match wins, whatever its slot: with order 7 in slot 2 and order 4 in slot 9,
		// slot 9 is returned.
		if (found < 0 || a.order < order) {
			found = id;
			order = a.order;
		}
	}
	unlock_table();
	return found;
}

status_t delete_area(area_id area)
{
	if (table() == NULL)
		return B_NO_TABLE;
	lock_table();
	AreaRecord *a;
	status_t r = owned_locked(area, &a);
	if (r == B_OK) {
		// Ownership was checked first, so the address belongs to this process. Clones keep their
		// own mappings and segment references.
		munmap((void *)(uintptr_t)a->address, a->size);
		release_record_locked(a);
	}
	unlock_table();
	return r;
}

status_t resize_area(area_id area, size_t size)
{
	if (!valid_size(size))
		return B_BAD_VALUE;
	if (table() == NULL)
		return B_NO_TABLE;
	lock_table();
	AreaRecord *a;
	status_t r = owned_locked(area, &a);
	if (r == B_OK && size != a->size) {
		Segment &seg = mapped_table()->segments[a->segment];
		uint64_t oldSegment = seg.size;
		// Shrinking is refused while other records share the segment. Growing touches the file
		// only when needed: a clone of 4 pages on a shared 8-page segment can grow to 6 by
		// remapping alone. A sole holder sets the file to exactly the new size.
		if (size < a->size && seg.refs > 1)
			r = B_NOT_ALLOWED;
		else if (size > seg.size || seg.refs == 1) {
			if (!segment_resize(a->segment, size))
				r = B_NO_MEMORY;
		}
		if (r == B_OK) {
			// The area may move, so pointers into it are stale after a successful resize;
			// get_area_info gives the new address.
			void *p = mremap((void *)(uintptr_t)a->address, a->size, size, MREMAP_MAYMOVE);
			if (p == MAP_FAILED) {
				// Puts the file back to its former size when the remapping fails, as the record
				// still describes the old mapping.
				if (seg.size != oldSegment)
					segment_resize(a->segment, oldSegment);
				r = B_NO_MEMORY;
			} else {
				a->address = (uint64_t)(uintptr_t)p;
				a->size = size;
			}
		}
	}
	unlock_table();
	return r;
}

status_t set_area_protection(area_id area, uint32_t protection)
{
	if (table() == NULL)
		return B_NO_TABLE;
	lock_table();
	AreaRecord *a;
	status_t r = owned_locked(area, &a);
	if (r == B_OK) {
		// Affects this area's mapping alone; clones keep their own protection. The record changes
		// only after the kernel has accepted.
		if (mprotect((void *)(uintptr_t)a->address, a->size, protection_flags(protection)) != 0)
			r = B_ERROR;
		else
			a->protection = protection;
	}
	unlock_table();
	return r;
}

status_t get_area_info(area_id area, area_info *info)
{
	if (info == NULL)
		return B_BAD_VALUE;
	if (table() == NULL)
		return B_NO_TABLE;
	lock_table();
	// Any team may ask, but the address reported is valid in the owner's address space. On failure
	// info is left untouched.
	AreaRecord *a = resolve_locked(area);
	if (a != NULL) {
		memset(info, 0, sizeof(*info));
		info->area = area;
		memcpy(info->name, a->name, B_OS_NAME_LENGTH);
		info->size = a->size;
		info->lock = a->lock;
		info->protection = a->protection;
		info->team = a->owner;
		info->ram_size = (uint32_t)a->size;
		info->address = (void *)(uintptr_t)a->address;
	}
	unlock_table();
	// The pointer is only tested here, not followed, since the lock is already released.
	return a != NULL ? B_OK : B_BAD_VALUE;
}

}  // namespace kernel
}  // namespace platform
