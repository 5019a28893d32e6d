// The recording engine's add-on: what the application's engine search finds and loads. The
// engine itself lives in the test program (RecordingEngine.cpp), so that the one log the engine
// writes is the one the tests read; the program exports its maker for this add-on.

#include <yolxx/graphics/GraphicsEngine.h>

extern "C" YGraphicsEngine *yolxx_test_recording_engine(void);

extern "C" __attribute__((visibility("default"))) YGraphicsEngine *
instantiate_graphics_engine(void)
{
	return yolxx_test_recording_engine();
}
