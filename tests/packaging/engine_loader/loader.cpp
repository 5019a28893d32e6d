// Starts an application with graphics and says whether it took the engine add-on's default
// cursor (the example engine gives the I-beam).
#include <yolxx/yolxx.h>

#include <cstdio>

int main()
{
	YApplication *app = new YApplication("application/x-vnd.yolxx-loader", true);
	bool taken = *Y_CURSOR_SYSTEM_DEFAULT == *Y_CURSOR_I_BEAM;
	delete app;
	printf("engine %s\n", taken ? "taken" : "missing");
	return taken ? 0 : 1;
}
