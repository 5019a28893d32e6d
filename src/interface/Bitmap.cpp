// YBitmap: engine pixmaps made empty, copied from another bitmap or drawn from a software pixmap.

#include <yolxx/interface/Bitmap.h>

#include <math.h>

#include <yolxx/graphics/GraphicsContext.h>
#include <yolxx/graphics/GraphicsDrawable.h>
#include <yolxx/graphics/GraphicsEngine.h>
#include <yolxx/graphics/Region.h>
#include <yolxx/render/Pixmap.h>
#include <yolxx/support/Log.h>

#include "app/AppGraphics.h"

namespace {

// Pixels along an edge of extent e: ceil(e) + 1.
uint32
PixelsOf(float extent)
{
	// Both edge pixels count, so extent 9 gives 10 pixels, and a fraction takes one whole pixel
	// more: 9.5 gives 11.
	return (uint32)ceilf(extent) + 1;
}

}	// namespace

// Shared gate of the constructors: NULL, after a warning, when there is no engine or when views
// are asked for. The constructors then return with the zero size and NULL pixmap they started
// with.
YGraphicsEngine *
YBitmap::EngineFor(bool acceptsViews)
{
	YGraphicsEngine *engine = yol_app_graphics_engine();
	if (engine == NULL) {
		YOL_WARNING("[INTERFACE]: %s --- You should create YBitmap within graphics engine.",
			"YBitmap");
		return NULL;
	}
	if (acceptsViews) {
		YOL_WARNING("[INTERFACE]: %s --- AcceptsViews not supported yet.", "YBitmap");
		return NULL;
	}
	return engine;
}

// fColumns and fRows must be set before the call, each at least 1, since one less is passed as the
// extent. On failure both go back to 0, so a bitmap without a pixmap has no size.
void
YBitmap::MakePixmap(YGraphicsEngine *engine)
{
	// The engine takes extents, not pixel counts.
	fPixmap = engine->CreatePixmap(fColumns - 1, fRows - 1);
	if (fPixmap == NULL) {
		fRows = 0;
		fColumns = 0;
	}
}

YBitmap::YBitmap(YRect bounds, bool acceptsViews)
	:
	fRows(0),
	fColumns(0),
	fPixmap(NULL)
{
	if (!bounds.IsValid())
		return;
	YGraphicsEngine *engine = EngineFor(acceptsViews);
	if (engine == NULL)
		return;
	fColumns = PixelsOf(bounds.Width());
	fRows = PixelsOf(bounds.Height());
	MakePixmap(engine);
}

YBitmap::YBitmap(const YBitmap *bitmap, bool acceptsViews)
	:
	fRows(0),
	fColumns(0),
	fPixmap(NULL)
{
	if (bitmap == NULL || bitmap->fPixmap == NULL)
		return;
	YGraphicsEngine *engine = EngineFor(acceptsViews);
	if (engine == NULL)
		return;
	fRows = bitmap->fRows;
	fColumns = bitmap->fColumns;
	MakePixmap(engine);
	if (fPixmap != NULL) {
		// Source and destination are both the whole pixmap, given as extents, so the copy is one
		// to one.
		bitmap->fPixmap->CopyTo(fPixmap, 0, 0, fColumns - 1, fRows - 1, 0, 0, fColumns - 1,
			fRows - 1, 255, NULL);
	}
}

YBitmap::YBitmap(const YPixmap *pixmap, bool acceptsViews)
	:
	fRows(0),
	fColumns(0),
	fPixmap(NULL)
{
	if (pixmap == NULL || !pixmap->IsValid() || !pixmap->Bounds().IsValid())
		return;
	YGraphicsEngine *engine = EngineFor(acceptsViews);
	if (engine == NULL)
		return;
	YRect bounds = pixmap->Bounds();
	fColumns = PixelsOf(bounds.Width());
	fRows = PixelsOf(bounds.Height());
	MakePixmap(engine);
	if (fPixmap == NULL)
		return;
	YGraphicsContext *context = engine->CreateContext();
	if (context == NULL)
		return;
	context->SetDrawingMode(Y_OP_COPY);
	context->SetHighColor(y_rgb_color{0, 0, 0, 255});
	context->SetClipping(YRegion(bounds));
	fPixmap->DrawPixmap(context, pixmap, 0, 0, fColumns - 1, fRows - 1, 0, 0, fColumns - 1,
		fRows - 1);
	// The context was made for this one drawing and belongs to the constructor; the pixmap
	// outlives it.
	delete context;
}

YBitmap::~YBitmap()
{
	delete fPixmap;
}

YRect
YBitmap::Bounds() const
{
	// Undoes PixelsOf: 10 columns give a right edge of 9. The cast comes before the subtraction,
	// so an empty bitmap gives right and bottom edges of -1.
	return YRect(0, 0, (float)fColumns - 1, (float)fRows - 1);
}

bool
YBitmap::IsValid() const
{
	return fPixmap != NULL;
}

y_status_t
YBitmap::InitCheck() const
{
	return fPixmap != NULL ? Y_OK : Y_ERROR;
}
