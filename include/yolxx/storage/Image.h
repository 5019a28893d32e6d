#pragma once
// Add-on images: shared objects loaded at run time and their symbols looked up. The application
// loads its graphics engines this way ("instantiate_graphics_engine").
//
// Only trusted files load: a regular file owned by the effective user or by root and writable by
// neither group nor others, in directories that pass the same test all the way up to "/" (a
// root-owned directory with the sticky bit, such as /tmp, may be writable by all). Links are
// resolved first, so the test applies to the file that is really loaded. Images are loaded with
// every symbol bound at once, keeping their symbols to themselves.
//
// A handle comes from yol_load_addon and goes with yol_unload_addon; any thread may use it, but
// only one may unload it.

#include <yolxx/support/SupportDefs.h>

// An add-on handle: the image's normalised path and the platform's image.
struct yol_addon;

// Loads the image at the path, made absolute and normalised (it must exist and its normalised
// path be at most 1024 bytes): the handle, or NULL.
YOLXX_EXPORT yol_addon *yol_load_addon(const char *path);

// Stores the address of the image's symbol (code or data) of that name: 0; Y_ERROR when the image
// has no such symbol or it lies at NULL; Y_BAD_VALUE for a NULL handle, a NULL or empty name or a
// NULL address pointer.
YOLXX_EXPORT y_status_t yol_get_image_symbol(yol_addon *image, const char *name, void **address);

// Unloads the image and frees the handle: 0, or Y_ERROR for a NULL handle or when the platform
// refuses (the handle then stays).
YOLXX_EXPORT y_status_t yol_unload_addon(yol_addon *image);
