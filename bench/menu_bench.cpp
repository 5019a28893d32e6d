// Menus on the built-in engine over the kit's virtual screen: opening a 30-item submenu from the
// key press to the first copy of its window on the screen, beside creating and showing a plain
// window of the same size with one view; and Down through a 1,000-item column menu, per key,
// beside a loop making as many GetContentSize calls as the keys' layout walks make.

#include <stdlib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>

#include <yolxx/app/Application.h>
#include <yolxx/app/Message.h>
#include <yolxx/controls/Menu.h>
#include <yolxx/controls/MenuBar.h>
#include <yolxx/controls/MenuItem.h>
#include <yolxx/graphics/GuiEvents.h>
#include <yolxx/interface/View.h>
#include <yolxx/interface/Window.h>

#include "platform/kit/KitTest.h"

#include "engine/ApplicationThread.h"

namespace {

namespace kit = yolkit::test;

std::atomic<int64> gContentSizes(0);

// An item that counts how often it is measured.
class CountedItem : public YMenuItem {
public:
	explicit CountedItem(const char *label) : YMenuItem(label, new YMessage('item')) {}
	void GetContentSize(float *width, float *height) const override
	{
		gContentSizes.fetch_add(1, std::memory_order_relaxed);
		YMenuItem::GetContentSize(width, height);
	}
};

// A menu that counts the key-ups it has handled.
class CountedMenu : public YMenu {
public:
	CountedMenu(YRect frame) : YMenu(frame, "long", Y_FOLLOW_NONE, 0, Y_ITEMS_IN_COLUMN, false) {}
	void KeyUp(const char *bytes, int32 numBytes) override
	{
		YMenu::KeyUp(bytes, numBytes);
		fKeyUps.fetch_add(1, std::memory_order_release);
	}
	std::atomic<int64> fKeyUps{0};
};

// The application with the built-in engine, for the whole program.
bench_engine::ApplicationThread &
Application()
{
	static bench_engine::ApplicationThread app("application/x-vnd.yolxx-menu-bench", true, "menu");
	return app;
}

void
PostKey(YWindow *window, char byte)
{
	const char bytes[2] = {byte, 0};
	for (uint32 what : {Y_KEY_DOWN, Y_KEY_UP}) {
		YMessage key(what);
		key.AddInt64("when", 0);
		key.AddString("bytes", bytes);
		key.AddInt8("byte", (int8)byte);
		window->PostMessage(&key, window);
	}
}

int32
IdOfTitle(const char *title)
{
	for (const kit::WindowInfo &info : kit::Windows()) {
		if (info.title == title)
			return info.id;
	}
	return -1;
}

template <class F>
bool
SpinUntil(F condition)
{
	for (int64 i = 0; i < 50000000; i++) {
		if (condition())
			return true;
		std::this_thread::yield();
	}
	return false;
}

// A window copy reached the screen since the log was cleared.
bool
Copied()
{
	return kit::CountScreenOps(yolkit::kOpDrawBitmap) > 0;
}

void
BM_OpenSubmenuOf30Items(benchmark::State &state)
{
	Application();
	YWindow *window = new YWindow(YRect(100, 50, 399, 299), "menu bench", Y_TITLED_WINDOW, 0);
	YMenuBar *bar = new YMenuBar(YRect(0, 0, 299, 19), "bar", Y_FOLLOW_NONE, Y_ITEMS_IN_ROW,
		false);
	YMenu *big = new YMenu("Big");
	for (int i = 0; i < 30; i++)
		big->AddItem(new YMenuItem(("Item " + std::to_string(i)).c_str(), NULL));
	bar->AddItem(big);
	window->AddChild(bar);
	window->Show();
	kit::Sync();
	kit::UserActivate(IdOfTitle("menu bench"));
	kit::Sync();
	window->Lock();
	bar->SelectItem(bar->ItemAt(0));
	bar->MakeFocus(true);
	window->Unlock();
	const int32 windows = kit::CountWindows();
	float w = 0, h = 0;
	for (auto _ : state) {
		kit::ClearScreenLog();
		PostKey(window, 31);	// Down in a bar opens the selected item's submenu
		if (!SpinUntil([&] { return kit::CountWindows() == windows + 1 && Copied(); })) {
			state.SkipWithError("no submenu on the screen");
			break;
		}
		state.PauseTiming();
		window->Lock();
		big->GetPreferredSize(&w, &h);
		big->ClosePopUp();
		window->Unlock();
		SpinUntil([&] { kit::Sync(); return kit::CountWindows() == windows; });
		state.ResumeTiming();
	}
	state.counters["extent_w"] = w + 4;
	state.counters["extent_h"] = h + 4;
	window->Lock();
	window->Quit();
}
BENCHMARK(BM_OpenSubmenuOf30Items)->UseRealTime()->MinTime(0.5);

// The same size as the submenu window: 30 items of the plain font's line + 4, 2 apart.
void
BM_PlainWindowWithOneView(benchmark::State &state)
{
	Application();
	YWindow *probe = new YWindow(YRect(0, 0, 9, 9), "probe", Y_TITLED_WINDOW, 0);
	YMenu sizing("sizing");
	for (int i = 0; i < 30; i++)
		sizing.AddItem(new YMenuItem(("Item " + std::to_string(i)).c_str(), NULL));
	float w = 0, h = 0;
	sizing.GetPreferredSize(&w, &h);
	probe->Lock();
	probe->Quit();
	const int32 windows = kit::CountWindows();
	for (auto _ : state) {
		kit::ClearScreenLog();
		YWindow *window = new YWindow(YRect(100, 70, 100 + w + 4, 70 + h + 4), NULL,
			Y_NO_BORDER_WINDOW_LOOK, Y_FLOATING_WINDOW_FEEL, Y_AVOID_FOCUS);
		window->AddChild(new YView(YRect(0, 0, w + 4, h + 4), NULL, Y_FOLLOW_ALL, Y_WILL_DRAW));
		window->Show();
		if (!SpinUntil([&] { return Copied(); })) {
			state.SkipWithError("no window on the screen");
			break;
		}
		state.PauseTiming();
		window->Lock();
		window->Quit();
		SpinUntil([&] { kit::Sync(); return kit::CountWindows() == windows; });
		state.ResumeTiming();
	}
}
BENCHMARK(BM_PlainWindowWithOneView)->UseRealTime()->MinTime(0.5);

void
BM_DownThrough1000Items(benchmark::State &state)
{
	Application();
	YWindow *window = new YWindow(YRect(50, 20, 349, 719), "long menu", Y_TITLED_WINDOW, 0);
	CountedMenu *menu = new CountedMenu(YRect(0, 0, 299, 699));
	for (int i = 0; i < 1000; i++)
		menu->AddItem(new CountedItem(("Item " + std::to_string(i)).c_str()));
	window->AddChild(menu);
	window->Show();
	kit::Sync();
	window->Lock();
	menu->MakeFocus(true);
	window->Unlock();
	int64 keys = 0;
	gContentSizes.store(0);
	for (auto _ : state) {
		const int64 target = menu->fKeyUps.load(std::memory_order_acquire) + 1;
		PostKey(window, 31);
		if (!SpinUntil([&] { return menu->fKeyUps.load(std::memory_order_acquire) >= target; })) {
			state.SkipWithError("the key was not handled");
			break;
		}
		keys++;
	}
	// The update of the last key is part of the work too.
	kit::Sync();
	window->Lock();
	window->Unlock();
	state.counters["content_sizes_per_key"] = keys > 0 ? (double)gContentSizes.load() / keys : 0;
	window->Lock();
	window->Quit();
}
BENCHMARK(BM_DownThrough1000Items)->UseRealTime()->MinTime(0.5);

// The measuring alone: GetContentSize calls on items of a 1,000-item menu, as many per
// iteration as the key benchmark's walks made per key (the argument).
void
BM_ContentSizeCalls(benchmark::State &state)
{
	Application();
	YMenu menu("long");
	for (int i = 0; i < 1000; i++)
		menu.AddItem(new CountedItem(("Item " + std::to_string(i)).c_str()));
	const int64 calls = state.range(0);
	float w, h;
	for (auto _ : state) {
		for (int64 i = 0; i < calls; i++) {
			menu.ItemAt((int32)(i % 1000))->GetContentSize(&w, &h);
			benchmark::DoNotOptimize(w);
		}
	}
}
BENCHMARK(BM_ContentSizeCalls)->Arg(654)->UseRealTime()->MinTime(0.5);

}	// namespace
