// The application's graphics engine, for the layers above.

#include "app/AppGraphics.h"

#include <yolxx/app/Application.h>

#include "app/HandlerRegistry.h"

YGraphicsEngine *
yol_app_graphics_engine()
{
	yol_operator_lock lock;
	return yol_app != NULL ? yol_app->fGraphicsEngine : NULL;
}
