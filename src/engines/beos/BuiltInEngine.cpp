// The library's built-in graphics engine: the one on the kit.

#include <yolxx/graphics/GraphicsEngine.h>

#include <new>

#include "engines/beos/BeGraphicsEngine.h"

YGraphicsEngine *
yol_get_built_in_graphics_engine()
{
	return new (std::nothrow) YBeGraphicsEngine;
}
