// Shared areas on the platform's areas: a 12-byte header in front of the caller's memory, and a
// system-wide lock around everything that reads or writes headers of areas found by name.

#include <yolxx/kernel/Area.h>

#include <stdio.h>
#include <string.h>

#include <yolxx/support/Log.h>

#include "kernel/GlobalLock.h"
#include "kernel/SharedLayout.h"
#include "platform/kernel/Kernel.h"
#include "support/Alloc.h"

namespace pk = platform::kernel;
using yol_shared::AreaHeader;

struct yol_area {
	char *name;
	char *domain;
	char *platformName;	// as the platform knows it (see platform_name)
	uint32 protection;
	uint32 size;
	AreaHeader *header;
	pk::area_id id;
	bool cloned;
	bool freeOnDelete;
};

namespace {

constexpr size_t kLongestName = 28;
constexpr size_t kLongestField = 32;
constexpr size_t kDomainLength = 4;
constexpr size_t kPlatformNameSize = kDomainLength + kLongestName + 1;

// Set up at load: a process that cannot reach the lock must not run half-connected.
struct LoadCheck {
	LoadCheck()
	{
		if (!yol_global_lock_usable(kYolAreaLock))
			YOL_ERROR("[KERNEL]: Can't initialize global area!");
	}
} sLoadCheck;

uint32 platform_protection(uint32 protection)
{
	return (protection & Y_WRITE_AREA) != 0 ? pk::B_READ_AREA | pk::B_WRITE_AREA : pk::B_READ_AREA;
}

// The header and the memory behind it, in whole pages.
size_t platform_size(size_t size)
{
	return (size + sizeof(AreaHeader) + pk::B_PAGE_SIZE - 1) & ~(pk::B_PAGE_SIZE - 1);
}

// The checks that create and clone share, in their order; true when the name may be used.
bool valid_names(const char *name, const char *domain)
{
	size_t length = strnlen(name, kLongestField + 1);
	if (length > kLongestField || length == 0)
		return false;
	if (domain == NULL || strnlen(domain, kDomainLength + 1) != kDomainLength)
		return false;
	if (length > kLongestName) {
		YOL_WARNING("\n==================================================================\n"
					"[KERNEL]: %s --- Length of area's name exceeds %d.\n"
					"==================================================================\n",
			"yol_area_ipc_name", (int)kLongestName);
		return false;
	}
	return true;
}

// The platform's name of an area: domain and name, at most 4 + 28 bytes, which the platform keeps
// whole. False when the name cannot be formed.
bool platform_name(const char *domain, const char *name, char *out)
{
	int length = snprintf(out, kPlatformNameSize, "%s%s", domain, name);
	return length > 0 && (size_t)length < kPlatformNameSize
		&& (size_t)length < (size_t)pk::B_OS_NAME_LENGTH;
}

char *copy_text(const char *text)
{
	size_t size = strlen(text) + 1;
	char *copy = static_cast<char *>(yol_malloc(size));
	if (copy != NULL)
		memcpy(copy, text, size);
	return copy;
}

void free_handle(yol_area *area)
{
	yol_free(area->name);
	yol_free(area->domain);
	yol_free(area->platformName);
	yol_free(area);
}

// A handle with its names, not yet mapped; NULL when the names are refused or memory is short.
yol_area *new_handle(const char *name, const char *domain, uint32 protection)
{
	if (!valid_names(name, domain))
		return NULL;
	char platformName[kPlatformNameSize];
	if (!platform_name(domain, name, platformName))
		return NULL;
	yol_area *area = static_cast<yol_area *>(yol_malloc(sizeof(yol_area)));
	if (area == NULL)
		return NULL;
	memset(area, 0, sizeof(*area));
	area->name = copy_text(name);
	area->domain = copy_text(domain);
	area->platformName = copy_text(platformName);
	if (area->name == NULL || area->domain == NULL || area->platformName == NULL) {
		free_handle(area);
		return NULL;
	}
	area->protection = protection;
	area->id = -1;
	area->freeOnDelete = true;
	return area;
}

void *memory_of(const yol_area *area)
{
	return reinterpret_cast<uint8 *>(area->header) + sizeof(AreaHeader);
}

void give_address(const yol_area *area, void **address)
{
	if (address != NULL)
		*address = memory_of(area);
}

// Makes a read-only mapping of the creator writable while the header is written.
class HeaderWrite {
public:
	explicit HeaderWrite(yol_area *area)
		: fArea(area),
		  fReadOnly((area->protection & Y_WRITE_AREA) == 0)
	{
		if (fReadOnly)
			fWritable = pk::set_area_protection(area->id, pk::B_READ_AREA | pk::B_WRITE_AREA)
				== pk::B_OK;
	}

	~HeaderWrite()
	{
		if (fReadOnly && fWritable)
			pk::set_area_protection(fArea->id, pk::B_READ_AREA);
	}

	bool Writable() const { return fWritable; }

private:
	yol_area *fArea;
	bool fReadOnly;
	bool fWritable = true;
};

}  // namespace

yol_area *yol_create_area(const char *name, void **address, size_t size, uint32 protection,
	const char *domain, yol_area_access)
{
	if (name == NULL || size == 0 || size > 0xFFFFFFFFu)
		return NULL;
	yol_area *area = new_handle(name, domain, protection);
	if (area == NULL)
		return NULL;
	YolGlobalLock lock(kYolAreaLock);
	if (pk::find_area(area->platformName) >= 0) {
		YOL_WARNING("[KERNEL]: %s --- area already exists.", "yol_create_area");
		free_handle(area);
		return NULL;
	}
	// Made writable: the header goes in first, then the caller's protection applies.
	void *mapping = NULL;
	area->id = pk::create_area(area->platformName, &mapping, pk::B_ANY_ADDRESS, platform_size(size),
		pk::B_NO_LOCK, pk::B_READ_AREA | pk::B_WRITE_AREA);
	if (area->id < 0 || mapping == NULL) {
		if (area->id >= 0)
			pk::delete_area(area->id);
		free_handle(area);
		return NULL;
	}
	area->header = static_cast<AreaHeader *>(mapping);
	area->header->magic.Set(yol_shared::kAreaMagic);
	area->header->deleted = 0;
	area->header->size.Set((uint32)size);
	if ((protection & Y_WRITE_AREA) == 0
		&& pk::set_area_protection(area->id, pk::B_READ_AREA) != pk::B_OK) {
		pk::delete_area(area->id);
		free_handle(area);
		return NULL;
	}
	area->size = (uint32)size;
	give_address(area, address);
	return area;
}

yol_area *yol_clone_area(const char *name, void **address, uint32 protection, const char *domain)
{
	if (name == NULL)
		return NULL;
	yol_area *area = new_handle(name, domain, protection);
	if (area == NULL)
		return NULL;
	YolGlobalLock lock(kYolAreaLock);
	// Clones carry the name too, so the memory stays findable while any process maps it.
	void *mapping = NULL;
	area->id = pk::find_area(area->platformName);
	if (area->id >= 0)
		area->id = pk::clone_area(area->platformName, &mapping, pk::B_ANY_ADDRESS,
			platform_protection(protection), area->id);
	pk::area_info info;
	if (area->id < 0 || mapping == NULL || pk::get_area_info(area->id, &info) != pk::B_OK) {
		if (area->id >= 0)
			pk::delete_area(area->id);
		free_handle(area);
		return NULL;
	}
	area->header = static_cast<AreaHeader *>(mapping);
	bool ours = info.size >= sizeof(AreaHeader)
		&& area->header->magic.Get() == yol_shared::kAreaMagic;
	uint32 size = ours ? area->header->size.Get() : 0;
	// A size the mapping cannot hold is as foreign as a wrong magic.
	if (ours && (size_t)size + sizeof(AreaHeader) > info.size)
		ours = false;
	if (!ours || area->header->deleted != 0) {
		pk::delete_area(area->id);
		YOL_WARNING("[KERNEL]: %s --- area(%s) %s.", "yol_clone_area", area->platformName,
			ours ? "already deleted and not allowed to clone" : "seems not created by YOL");
		free_handle(area);
		return NULL;
	}
	area->size = size;
	area->cloned = true;
	give_address(area, address);
	return area;
}

yol_area *yol_clone_area_by_source(yol_area *area, void **address, uint32 protection)
{
	if (area == NULL)
		return NULL;
	return yol_clone_area(area->name, address, protection, area->domain);
}

y_status_t yol_delete_area_etc(yol_area *area, bool markDeleted)
{
	if (area == NULL)
		return Y_BAD_VALUE;
	if (markDeleted && (!area->cloned || (area->protection & Y_WRITE_AREA) != 0)) {
		HeaderWrite write(area);
		if (write.Writable()) {
			YolGlobalLock lock(kYolAreaLock);
			if (area->header->magic.Get() == yol_shared::kAreaMagic && area->header->deleted == 0)
				area->header->deleted = 1;
		}
	}
	pk::delete_area(area->id);
	if (area->freeOnDelete)
		free_handle(area);
	return Y_OK;
}

y_status_t yol_delete_area(yol_area *area)
{
	return yol_delete_area_etc(area, area != NULL && !area->cloned);
}

y_status_t yol_resize_area(yol_area *area, void **address, size_t size)
{
	if (area == NULL || area->cloned || size == 0 || size > 0xFFFFFFFFu)
		return Y_BAD_VALUE;
	YolGlobalLock lock(kYolAreaLock);
	AreaHeader copy;
	memcpy(&copy, area->header, sizeof(copy));
	copy.size.Set((uint32)size);
	pk::area_info info;
	if (pk::resize_area(area->id, platform_size(size)) != pk::B_OK
		|| pk::get_area_info(area->id, &info) != pk::B_OK)
		return Y_ERROR;
	area->header = static_cast<AreaHeader *>(info.address);
	area->size = (uint32)size;
	HeaderWrite write(area);
	if (write.Writable())
		memcpy(area->header, &copy, sizeof(copy));
	give_address(area, address);
	return Y_OK;
}

y_status_t yol_set_area_protection(yol_area *area, uint32 protection)
{
	if (area == NULL)
		return Y_BAD_VALUE;
	if (pk::set_area_protection(area->id, platform_protection(protection)) != pk::B_OK)
		return Y_ERROR;
	area->protection = protection;
	return Y_OK;
}

y_status_t yol_get_area_info(yol_area *area, yol_area_info *info)
{
	if (area == NULL || info == NULL)
		return Y_BAD_VALUE;
	if (area->name == NULL || area->name[0] == '\0'
		|| strnlen(area->name, kLongestField + 1) > kLongestField || area->domain == NULL
		|| strlen(area->domain) != kDomainLength || area->header == NULL)
		return Y_ERROR;
	memset(info->name, 0, sizeof(info->name));
	memset(info->domain, 0, sizeof(info->domain));
	strcpy(info->name, area->name);
	strcpy(info->domain, area->domain);
	info->size = area->size;
	info->protection = area->protection;
	info->address = memory_of(area);
	return Y_OK;
}
