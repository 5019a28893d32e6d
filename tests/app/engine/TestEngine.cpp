// Graphics-engine add-ons for the engine search tests, one per build flavour:
// TEST_ENGINE_REFUSING: its engine fails Initalize.
// TEST_ENGINE_ACCEPTED: its engine starts; GetDesktopBounds reports TEST_ENGINE_ID as width.
// TEST_ENGINE_NO_SYMBOL: exports no instantiate_graphics_engine.
// Each engine reports its id as the desktop width, so a test can tell which one it got.

#include <yolxx/graphics/GraphicsEngine.h>

#ifndef TEST_ENGINE_ID
#define TEST_ENGINE_ID 1
#endif

namespace {

class TestEngine : public YGraphicsEngine {
public:
	y_status_t Initalize() override
	{
#ifdef TEST_ENGINE_REFUSING
		return Y_ERROR;
#else
		return Y_OK;
#endif
	}
	void Cancel() override {}
	YGraphicsContext *CreateContext() override { return nullptr; }
	YGraphicsDrawable *CreatePixmap(uint32, uint32) override { return nullptr; }
	YGraphicsWindow *CreateWindow(int32, int32, uint32, uint32) override { return nullptr; }
	y_status_t InitalizeFonts() override { return Y_OK; }
	void DestroyFonts() override {}
	y_status_t UpdateFonts(bool) override { return Y_OK; }
	y_status_t GetDesktopBounds(uint32 *w, uint32 *h) override
	{
		*w = TEST_ENGINE_ID;
		*h = 0;
		return Y_OK;
	}
	y_status_t GetCurrentWorkspace(uint32 *workspace) override
	{
		*workspace = 0;
		return Y_OK;
	}
	y_status_t SetCursor(const void *) override { return Y_OK; }
	// No platform cursor: the application falls back to the hand.
	y_status_t GetDefaultCursor(YCursor *) override { return Y_ERROR; }
};

}	// namespace

#ifndef TEST_ENGINE_NO_SYMBOL
extern "C" __attribute__((visibility("default"))) YGraphicsEngine *
instantiate_graphics_engine(void)
{
	return new TestEngine;
}
#endif
