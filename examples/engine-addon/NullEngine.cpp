// A graphics engine that starts but shows nothing: the smallest add-on an application accepts.
// It has a desktop of 640 by 480 on workspace 0, uses the I-beam as its default cursor and
// makes contexts (the library's own class) but no pixmaps or windows.
#include <yolxx/yolxx.h>

namespace {

class NullEngine : public YGraphicsEngine {
public:
	y_status_t Initalize() override
	{
		YOL_OUTPUT("null engine: started\n");
		return Y_OK;
	}
	void Cancel() override { YOL_OUTPUT("null engine: cancelled\n"); }
	YGraphicsContext *CreateContext() override { return new YGraphicsContext; }
	YGraphicsDrawable *CreatePixmap(uint32, uint32) override { return NULL; }
	YGraphicsWindow *CreateWindow(int32, int32, uint32, uint32) override { return NULL; }
	y_status_t InitalizeFonts() override { return Y_OK; }
	void DestroyFonts() override {}
	y_status_t UpdateFonts(bool) override { return Y_OK; }
	y_status_t GetDesktopBounds(uint32 *w, uint32 *h) override
	{
		*w = 639;
		*h = 479;
		return Y_OK;
	}
	y_status_t GetCurrentWorkspace(uint32 *workspace) override
	{
		*workspace = 0;
		return Y_OK;
	}
	y_status_t SetCursor(const void *) override { return Y_OK; }
	y_status_t GetDefaultCursor(YCursor *cursor) override
	{
		*cursor = *Y_CURSOR_I_BEAM;
		return Y_OK;
	}
};

}	// namespace

extern "C" __attribute__((visibility("default"))) YGraphicsEngine *
instantiate_graphics_engine(void)
{
	return new NullEngine;
}
