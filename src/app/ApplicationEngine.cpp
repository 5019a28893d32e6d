// YApplication: finding and starting the graphics engine.

#include <yolxx/app/Application.h>

#include <stdlib.h>
#include <string.h>


#include <yolxx/app/Cursor.h>
#include <yolxx/graphics/FontRegistry.h>
#include <yolxx/graphics/GraphicsEngine.h>
#include <yolxx/storage/Image.h>
#include <yolxx/storage/Directory.h>
#include <yolxx/storage/Entry.h>
#include <yolxx/storage/FindDirectory.h>
#include <yolxx/storage/Path.h>
#include <yolxx/support/Log.h>

#include "app/EngineSearch.h"
#include "graphics/FontHooks.h"
#include "support/Alloc.h"

YCursor *yol_system_default_cursor();

namespace {

const char *const kGraphicsLeaf = "yolxx/graphics";
const char *const kEntryPoint = "instantiate_graphics_engine";

int
ComparePaths(const void *a, const void *b)
{
	return strcmp(*static_cast<char *const *>(a), *static_cast<char *const *>(b));
}

// The paths of the directory's entries, sorted, so the first accepted engine does not depend on
// the order the file system lists them in.
void
ListImages(const char *directory, char ***paths, int32 *count)
{
	*paths = NULL;
	*count = 0;
	YDirectory dir(directory);
	if (dir.InitCheck() != Y_OK)
		return;
	YEntry entry;
	YPath path;
	int32 capacity = 0;
	while (dir.GetNextEntry(&entry, false) == Y_OK) {
		if (entry.GetPath(&path) != Y_OK || path.Path() == NULL)
			continue;
		if (*count == capacity) {
			int32 grown = capacity == 0 ? 8 : capacity * 2;
			char **more = static_cast<char **>(yol_realloc(*paths, sizeof(char *) * (size_t)grown));
			if (more == NULL)
				break;
			*paths = more;
			capacity = grown;
		}
		size_t size = strlen(path.Path()) + 1;
		char *copy = static_cast<char *>(yol_malloc(size));
		if (copy == NULL)
			break;
		memcpy(copy, path.Path(), size);
		(*paths)[(*count)++] = copy;
	}
	if (*count > 1)
		qsort(*paths, (size_t)*count, sizeof(char *), ComparePaths);
}

// The engine of one image, or NULL (the image unloaded).
YGraphicsEngine *
TryImage(const char *path, yol_addon **image)
{
	yol_addon *addon = yol_load_addon(path);
	if (addon == NULL) {
		YOL_WARNING("[APP]: Unable to load addon(%s).", path);
		return NULL;
	}
	void *symbol = NULL;
	if (yol_get_image_symbol(addon, kEntryPoint, &symbol) != Y_OK) {
		YOL_WARNING("[APP]: Unable to get symbol of image(%s).", path);
		yol_unload_addon(addon);
		return NULL;
	}
	yol_instantiate_graphics_engine_func instantiate
		= reinterpret_cast<yol_instantiate_graphics_engine_func>(symbol);
	YGraphicsEngine *engine = instantiate();
	if (engine != NULL && engine->Initalize() == Y_OK) {
		*image = addon;
		return engine;
	}
	// The engine's code lives in the image: it goes before the image does.
	delete engine;
	yol_unload_addon(addon);
	return NULL;
}

}	// namespace

YGraphicsEngine *
yol_search_graphics_engines(const char *const *directories, int32 count, yol_addon **image)
{
	*image = NULL;
	for (int32 d = 0; d < count; d++) {
		if (directories[d] == NULL)
			continue;
		char **paths;
		int32 found;
		ListImages(directories[d], &paths, &found);
		YGraphicsEngine *engine = NULL;
		int32 i = 0;
		for (; i < found && engine == NULL; i++)
			engine = TryImage(paths[i], image);
		for (int32 j = 0; j < found; j++)
			yol_free(paths[j]);
		yol_free(paths);
		if (engine != NULL)
			return engine;
	}
	return NULL;
}

void
YApplication::InitGraphicsEngine()
{
	Lock();
	if (fGraphicsEngine != NULL)
		YOL_ERROR("[APP]: %s --- This function must run only one time!", "InitGraphicsEngine");

	// The user's add-ons first, then the system's; y_find_directory gives no user directory to
	// a privileged process.
	YPath user, system;
	const char *directories[2] = {NULL, NULL};
	if (y_find_directory(Y_USER_ADDONS_DIRECTORY, &user) == Y_OK
		&& user.Append(kGraphicsLeaf) == Y_OK)
		directories[0] = user.Path();
	if (y_find_directory(Y_ADDONS_DIRECTORY, &system) == Y_OK
		&& system.Append(kGraphicsLeaf) == Y_OK)
		directories[1] = system.Path();
	fGraphicsEngine = yol_search_graphics_engines(directories, 2, &fGraphicsAddon);

	if (fGraphicsEngine == NULL) {
		YGraphicsEngine *builtIn = yol_get_built_in_graphics_engine();
		if (builtIn != NULL && builtIn->Initalize() == Y_OK)
			fGraphicsEngine = builtIn;
		else {
			delete builtIn;
			YOL_WARNING("[APP]: Unable to initalize built-in engine.");
		}
	}

	if (fGraphicsEngine != NULL) {
		YCursor *systemDefault = yol_system_default_cursor();
		if (fGraphicsEngine->GetDefaultCursor(systemDefault) != Y_OK)
			*systemDefault = *Y_CURSOR_HAND;
		fCursor = *systemDefault;
		fGraphicsEngine->SetCursor(fCursorHidden ? NULL : fCursor.Data());
	}
	Unlock();

	if (fGraphicsEngine == NULL) {
		YOL_WARNING("[APP]: No graphics engine found.");
		return;
	}
	// The engine registers its font engines with the font registry's lock held; yol_font_init
	// then fills the registry through the engine's UpdateFonts and builds the default fonts.
	yol_font_lock();
	yol_font_set_graphics_engine(fGraphicsEngine);
	fGraphicsEngine->InitalizeFonts();
	yol_font_unlock();
	yol_font_init();
}
