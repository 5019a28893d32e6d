// Add-on images of the platform stand-in: dlopen'ed shared objects behind per-process ids.

#include <dlfcn.h>

#include <mutex>
#include <unordered_map>

#include "platform/kernel/Kernel.h"

namespace platform {
namespace kernel {

namespace {

// Maps image ids to dlopen handles in one table guarded by a mutex. load_add_on adds an entry,
// get_image_symbol looks one up, and unload_add_on removes it before closing, so when two threads
// unload the same id only one reaches dlclose. Loading and closing run outside the mutex, so an
// add-on's constructors and destructors may call back into these functions without deadlock.
struct Images {
	std::mutex lock;
	std::unordered_map<image_id, void *> handles;
	image_id next = 0;
};

Images &images()
{
	// Never deleted, so the table still works while static destructors run at exit.
	static Images *sImages = new Images;
	return *sImages;
}

// The image's handle, taken out of the table when asked; NULL for an unknown id.
void *handle_of(image_id image, bool remove)
{
	Images &i = images();
	std::lock_guard<std::mutex> guard(i.lock);
	auto it = i.handles.find(image);
	if (it == i.handles.end())
		return NULL;
	void *handle = it->second;
	if (remove)
		i.handles.erase(it);
	return handle;
}

}  // namespace

image_id load_add_on(const char *path)
{
	if (path == NULL || path[0] == '\0')
		return B_BAD_VALUE;
	void *handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
	if (handle == NULL)
		return B_ERROR;
	Images &i = images();
	std::lock_guard<std::mutex> guard(i.lock);
	// Ids start at 1. Loading one path twice gives two ids, each holding its own dlopen reference.
	image_id id = ++i.next;
	i.handles[id] = handle;
	return id;
}

status_t unload_add_on(image_id image)
{
	void *handle = handle_of(image, true);
	if (handle == NULL)
		return B_BAD_IMAGE_ID;
	return dlclose(handle) == 0 ? B_OK : B_ERROR;
}

status_t get_image_symbol(image_id image, const char *name, int32_t type, void **address)
{
	if (name == NULL || address == NULL)
		return B_BAD_VALUE;
	if (type != B_SYMBOL_TYPE_ANY && type != B_SYMBOL_TYPE_TEXT && type != B_SYMBOL_TYPE_DATA)
		return B_BAD_VALUE;
	void *handle = handle_of(image, false);
	if (handle == NULL)
		return B_BAD_IMAGE_ID;
	dlerror();
	void *symbol = dlsym(handle, name);
	if (symbol == NULL)
		return B_MISSING_SYMBOL;
	*address = symbol;
	return B_OK;
}

}  // namespace kernel
}  // namespace platform
