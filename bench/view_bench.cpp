// View coordinates: ConvertToScreen of a point and a rectangle from the view at the bottom of a
// tree 10 levels deep (each level moved and scrolled), against the same conversion from a
// top-level view, and against adding the 10 levels' offsets up by hand (what a conversion that
// walks the tree would cost). The views run on the recording engine of the views tests, loaded
// as an engine add-on; nothing in the loop reaches the engine.

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include <yolxx/app/Application.h>
#include <yolxx/interface/View.h>
#include <yolxx/interface/Window.h>

#include "engine/InstallEngine.h"

namespace {

constexpr int kLevels = 10;

struct Setup {
	Setup()
	{
		home = bench_engine::InstallEngine("view");
		app = new YApplication("application/x-vnd.yolxx-view-bench", true);
		window = new YWindow(YRect(100, 100, 899, 699), "bench", Y_TITLED_WINDOW, 0);
		top = new YView(YRect(3, 4, 700, 500), "level 1", Y_FOLLOW_NONE, 0);
		window->AddChild(top);
		YView *parent = top;
		for (int level = 2; level <= kLevels; level++) {
			YView *child = new YView(YRect(3, 4, 600, 400), "level", Y_FOLLOW_NONE, 0);
			parent->AddChild(child);
			parent->ScrollTo(-1, -2);
			parent = child;
		}
		deepest = parent;
	}
	~Setup()
	{
		window->Lock();
		window->Quit();
		delete app;
		std::string command = "rm -rf '" + home + "'";
		if (system(command.c_str()) != 0)
			fprintf(stderr, "could not remove %s\n", home.c_str());
	}

	std::string home;
	YApplication *app;
	YWindow *window;
	YView *top;
	YView *deepest;
};

Setup &
Shared()
{
	static Setup setup;
	return setup;
}

void BM_ConvertToScreenPointTenLevelsDeep(benchmark::State &state)
{
	YView *view = Shared().deepest;
	YPoint point(5, 6);
	for (auto _ : state) {
		YPoint converted = view->ConvertToScreen(point);
		benchmark::DoNotOptimize(converted);
	}
}
BENCHMARK(BM_ConvertToScreenPointTenLevelsDeep);

void BM_ConvertToScreenPointTopLevel(benchmark::State &state)
{
	YView *view = Shared().top;
	YPoint point(5, 6);
	for (auto _ : state) {
		YPoint converted = view->ConvertToScreen(point);
		benchmark::DoNotOptimize(converted);
	}
}
BENCHMARK(BM_ConvertToScreenPointTopLevel);

void BM_ConvertToScreenRectTenLevelsDeep(benchmark::State &state)
{
	YView *view = Shared().deepest;
	YRect rect(5, 6, 50, 60);
	for (auto _ : state) {
		YRect converted = view->ConvertToScreen(rect);
		benchmark::DoNotOptimize(converted);
	}
}
BENCHMARK(BM_ConvertToScreenRectTenLevelsDeep);

// The walk up the tree a conversion without stored origins would make: each level's
// ConvertToParent, then the window's frame.
void BM_WalkingTenLevelsToTheScreen(benchmark::State &state)
{
	YView *view = Shared().deepest;
	YWindow *window = Shared().window;
	YPoint point(5, 6);
	for (auto _ : state) {
		YPoint converted = point;
		for (YView *level = view; level != nullptr; level = level->Parent())
			converted = level->ConvertToParent(converted);
		converted += window->Frame().LeftTop();
		benchmark::DoNotOptimize(converted);
	}
}
BENCHMARK(BM_WalkingTenLevelsToTheScreen);

}	// namespace
