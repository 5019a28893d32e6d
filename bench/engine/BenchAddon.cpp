// The memory engine's add-on for the window update benchmark: what the application's engine
// search loads. The engine lives in the benchmark program, which exports its maker.

#include <yolxx/graphics/GraphicsEngine.h>

extern "C" YGraphicsEngine *yolxx_bench_memory_engine(void);

extern "C" __attribute__((visibility("default"))) YGraphicsEngine *
instantiate_graphics_engine(void)
{
	return yolxx_bench_memory_engine();
}
