// YGraphicsEngine: its accessors to the engine objects views and windows keep privately.

#include <yolxx/graphics/GraphicsEngine.h>

#include <yolxx/interface/View.h>
#include <yolxx/interface/Window.h>

YGraphicsContext *
YGraphicsEngine::GetContext(YView *view)
{
	return view != NULL ? view->fContext : NULL;
}

YGraphicsDrawable *
YGraphicsEngine::GetPixmap(YWindow *window)
{
	return window != NULL ? window->fPixmap : NULL;
}

YGraphicsWindow *
YGraphicsEngine::GetWindow(YWindow *window)
{
	return window != NULL ? window->fWindow : NULL;
}
