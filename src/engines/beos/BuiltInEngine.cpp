// The built-in graphics engine until the one on the kit lands: it refuses to start, so an
// application without an engine add-on runs without graphics (and says so).

#include <yolxx/graphics/GraphicsEngine.h>

#include <new>

namespace {

class YPlaceholderGraphicsEngine : public YGraphicsEngine {
public:
	y_status_t Initalize() override { return Y_ERROR; }
	void Cancel() override {}
	YGraphicsContext *CreateContext() override { return NULL; }
	YGraphicsDrawable *CreatePixmap(uint32, uint32) override { return NULL; }
	YGraphicsWindow *CreateWindow(int32, int32, uint32, uint32) override { return NULL; }
	y_status_t InitalizeFonts() override { return Y_ERROR; }
	void DestroyFonts() override {}
	y_status_t UpdateFonts(bool) override { return Y_ERROR; }
	y_status_t GetDesktopBounds(uint32 *, uint32 *) override { return Y_ERROR; }
	y_status_t GetCurrentWorkspace(uint32 *) override { return Y_ERROR; }
	y_status_t SetCursor(const void *) override { return Y_ERROR; }
	y_status_t GetDefaultCursor(YCursor *) override { return Y_ERROR; }
};

}	// namespace

YGraphicsEngine *
yol_get_built_in_graphics_engine()
{
	return new (std::nothrow) YPlaceholderGraphicsEngine;
}
