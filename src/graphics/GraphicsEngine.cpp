// YGraphicsEngine: its accessors to the objects of views and windows.

#include <yolxx/graphics/GraphicsEngine.h>

// Views and windows keep their context, pixmap and engine window privately. These accessors are
// completed by the interface layer, which defines them where YView and YWindow are complete (and
// removes these definitions); until views and windows exist there is nothing to hand out.
YGraphicsContext *
YGraphicsEngine::GetContext(YView *)
{
	return NULL;
}

YGraphicsDrawable *
YGraphicsEngine::GetPixmap(YWindow *)
{
	return NULL;
}

YGraphicsWindow *
YGraphicsEngine::GetWindow(YWindow *)
{
	return NULL;
}
