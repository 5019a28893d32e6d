#pragma once
// Shared areas: blocks of memory that every process of the user can map by name. Each area is
// known by a domain of four characters and a name of 1 to 28 characters, and starts with a small
// header (magic, deleted flag, size) so that a process mapping it by name can tell an area of this
// library from a foreign one and a live area from a deleted one. Named semaphores (domain "ssem")
// and named ports (domain "spot") keep their shared state in areas.
//
// | area state | clone by name | old clones           | memory                        |
// | live       | works         | read and write       | kept                          |
// | deleted    | refused       | still read and write | kept until the last unmapping |
//
// The caller's memory follows the 12-byte header, so it is 4-aligned, not 8-aligned.
//
// An area is deleted when its creator deletes its handle. A handle belongs to the caller, who uses
// it from one thread at a time; create, clone, the deletion mark and resize are serialised across
// all processes by a cross-process lock.

#include <stddef.h>

#include <yolxx/support/SupportDefs.h>

struct yol_area;

// Protection bits. Every area is readable; with Y_WRITE_AREA it is writable too.
constexpr uint32 Y_READ_AREA = 1;
constexpr uint32 Y_WRITE_AREA = 2;

// Accepted by the create calls of areas, semaphores and ports, and without effect: named objects
// are shared between the processes of one user, and no further access check is made.
typedef uint32 yol_area_access;

struct yol_area_info {
	char name[33];
	uint32 size;	// the size the creator asked for
	uint32 protection;
	void *address;	// the caller's memory in this process
	char domain[5];
};

// A new area of size bytes (1 to 0xFFFFFFFF) and its handle, or NULL; the address of its memory
// goes to *address when address is not NULL. NULL (with a warning) when the name exists already
// or is longer than 28 characters.
YOLXX_EXPORT yol_area *yol_create_area(const char *name, void **address, size_t size,
	uint32 protection, const char *domain, yol_area_access access);
// Maps an existing, live area of this library: its handle, or NULL (with a warning for a deleted
// or foreign area).
YOLXX_EXPORT yol_area *yol_clone_area(const char *name, void **address, uint32 protection,
	const char *domain);
// yol_clone_area with the handle's name and domain; NULL for a NULL handle.
YOLXX_EXPORT yol_area *yol_clone_area_by_source(yol_area *area, void **address,
	uint32 protection);
// Unmaps and frees the handle: 0, or Y_BAD_VALUE for NULL. The creator's handle first marks the
// area deleted; with yol_delete_area_etc the flag says whether to mark (then also from a writable
// clone).
YOLXX_EXPORT y_status_t yol_delete_area(yol_area *area);
YOLXX_EXPORT y_status_t yol_delete_area_etc(yol_area *area, bool markDeleted);
// The creator's handle only: 0, -1, or Y_BAD_VALUE (NULL, a clone, size 0). The memory may move;
// its new address goes to *address. Shrinking an area that other handles map is refused (-1).
YOLXX_EXPORT y_status_t yol_resize_area(yol_area *area, void **address, size_t size);
// 0, -1, or Y_BAD_VALUE.
YOLXX_EXPORT y_status_t yol_set_area_protection(yol_area *area, uint32 protection);
// 0, -1 for a handle without proper name, domain or memory, or Y_BAD_VALUE.
YOLXX_EXPORT y_status_t yol_get_area_info(yol_area *area, yol_area_info *info);
