#pragma once
// The search for a graphics engine among add-ons. Internal; the application uses it with the
// two add-on directories, tests with their own.

#include <yolxx/support/SupportDefs.h>

class YGraphicsEngine;
struct yol_addon;

// Tries the images of each directory in turn (the directories in the order given, the images of
// one directory by name), skipping what does not load safely or lacks
// "instantiate_graphics_engine" (with a warning); the first engine whose Initalize gives Y_OK is
// returned with its image in *image. Engines that refuse are deleted and their images unloaded.
// NULL when none is accepted. Directories that are NULL or cannot be opened are skipped.
YGraphicsEngine *yol_search_graphics_engines(const char *const *directories, int32 count,
	yol_addon **image);
