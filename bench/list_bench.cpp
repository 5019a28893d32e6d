// List views of YStringItems with 10,000 and 100,000 items, against the plain work they stand on:
// - adding the items one by one, against YList::AddItem of the same pointers plus one
//   YStringItem::Update each;
// - End from the top, and one Down at the end of the list, in a shown list inside a scroll view,
//   up to the last screenful copied to the screen, against a walk over the row heights plus the
//   visible rows drawn straight into a pixmap and copied once;
// - expanding an outline item with 10,000 subitems, against as many YListView::AddItem calls at
//   the moving index.
// The windows run on the memory engine (engine/MemoryEngine.h) with a font of fixed metrics that
// draws each string as one box, so what differs is the list machinery alone.

#include <sched.h>

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <yolxx/controls/OutlineListView.h>
#include <yolxx/controls/ScrollView.h>
#include <yolxx/controls/StringItem.h>
#include <yolxx/graphics/Font.h>
#include <yolxx/graphics/FontEngine.h>
#include <yolxx/graphics/FontRegistry.h>
#include <yolxx/interface/View.h>
#include <yolxx/interface/Window.h>
#include <yolxx/support/List.h>

#include "engine/MemoryEngine.h"

using namespace bench_memory;

namespace {

// Characters advance size / 2; ascent size * 3 / 4, descent size / 4. A string is one box.
class BoxFont : public YFontEngine {
public:
	BoxFont(const char *family, const char *style) : YFontEngine(family, style)
	{
		SetRenderMode(Y_FONT_RENDER_DIRECTLY);
	}
	using YFontEngine::RenderString;
	using YFontEngine::StringWidth;
	bool IsValid() const override { return true; }
	bool IsScalable() const override { return true; }
	float StringWidth(const char *string, float size, float, float, bool,
		int32 length) const override
	{
		const size_t n = length < 0 ? strlen(string) : (size_t)length;
		return (float)n * size / 2;
	}
	void GetHeight(y_font_height *height, float size, float, bool) const override
	{
		height->ascent = size * 3 / 4;
		height->descent = size / 4;
		height->leading = 0;
	}
	YRect RenderString(YHandler *handler, const char *string, float size, float spacing,
		float shear, bool bold, int32 length) override
	{
		YView *view = dynamic_cast<YView *>(handler);
		if (view == nullptr || view->Window() == nullptr)
			return YRect();
		const YPoint pen = view->ConvertToWindow(view->PenLocation());
		const float width = StringWidth(string, size, spacing, shear, bold, length);
		YRect box(pen.x, pen.y - size * 3 / 4, pen.x + width - 1, pen.y + size / 4);
		YGraphicsEngine::GetPixmap(view->Window())->FillRect(YGraphicsEngine::GetContext(view),
			(int32)box.left, (int32)box.top, (uint32)box.Width(), (uint32)box.Height());
		return box;
	}
	uint8 *RenderString(const char *, int32 *, int32 *, bool *, float, float, float, bool,
		int32) override
	{
		return nullptr;
	}
};

void
AddBoxFonts()
{
	const char *const fonts[][2] = {{"helvetica", "medium"}, {"helvetica", "bold"},
		{"times", "medium"}};
	for (const auto &font : fonts) {
		BoxFont *engine = new BoxFont(font[0], font[1]);
		if (!yol_font_add(font[0], font[1], engine))
			delete engine;
	}
}

MemoryApp &
App()
{
	static MemoryApp app;
	return app;
}

std::vector<YListItem *>
MakeItems(int64_t count, uint32 level = 0)
{
	std::vector<YListItem *> items;
	items.reserve((size_t)count);
	for (int64_t i = 0; i < count; i++)
		items.push_back(new YStringItem(("item " + std::to_string(i)).c_str(), level));
	return items;
}

// ---- adding

void
ListAddItems(benchmark::State &state)
{
	App();
	for (auto _ : state) {
		state.PauseTiming();
		YListView *list = new YListView(YRect(0, 0, 199, 199), "list");
		std::vector<YListItem *> items = MakeItems(state.range(0));
		state.ResumeTiming();
		for (YListItem *item : items)
			list->AddItem(item);
		state.PauseTiming();
		delete list;
		state.ResumeTiming();
	}
}
BENCHMARK(ListAddItems)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void
YListAddPlusUpdate(benchmark::State &state)
{
	App();
	YView owner(YRect(0, 0, 199, 199), "owner", 0, 0);
	for (auto _ : state) {
		state.PauseTiming();
		std::vector<YListItem *> items = MakeItems(state.range(0));
		YList list;
		state.ResumeTiming();
		YFont font;
		owner.GetFont(&font);
		for (YListItem *item : items) {
			list.AddItem(item);
			item->Update(&owner, &font);
		}
		state.PauseTiming();
		for (YListItem *item : items)
			delete item;
		state.ResumeTiming();
	}
}
BENCHMARK(YListAddPlusUpdate)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// ---- keys in a shown list

bool
WaitForCopy(int64_t before)
{
	for (long spins = 0; spins < 100000000L; spins++) {
		if (gCopies.load(std::memory_order_acquire) > before)
			return true;
		sched_yield();
	}
	return false;
}

// A shown window with a list of count items in a scroll view 300 high, focused.
class ShownList {
public:
	explicit ShownList(int64_t count)
	{
		App();
		fWindow = new YWindow(YRect(100, 100, 499, 399), "list", Y_TITLED_WINDOW, 0);
		fList = new YListView(YRect(0, 0, 199, 99), "list", Y_SINGLE_SELECTION_LIST,
			Y_FOLLOW_NONE);
		for (YListItem *item : MakeItems(count))
			fList->AddItem(item);
		fList->ResizeTo(199, fList->ItemFrame((int32)count - 1).bottom + 1);
		YScrollView *scroll = new YScrollView(YRect(0, 0, 215, 299), "scroll", nullptr);
		fWindow->AddChild(scroll);
		scroll->SetTarget(fList);
		const int64_t copies = gCopies.load();
		fWindow->Show();
		WaitForCopy(copies);
		fWindow->Lock();
		fList->MakeFocus(true);
		fWindow->Unlock();
	}
	~ShownList()
	{
		fWindow->Lock();
		fWindow->Quit();
	}
	// Runs f with the window locked, then waits for the update's copy.
	template <class F>
	bool Run(F f)
	{
		const int64_t copies = gCopies.load(std::memory_order_acquire);
		if (!fWindow->Lock())
			return false;
		f(fList);
		fWindow->Unlock();
		return WaitForCopy(copies);
	}

	YWindow *fWindow;
	YListView *fList;
};

void
ListEnd(benchmark::State &state)
{
	ShownList shown(state.range(0));
	for (auto _ : state) {
		state.PauseTiming();
		shown.Run([](YListView *list) {
			list->SetPosition(0);
			list->ScrollTo(0, 0);
			list->Invalidate();
		});
		state.ResumeTiming();
		if (!shown.Run([](YListView *list) { list->KeyDown("\x04", 1); })) {
			state.SkipWithError("no copy");
			break;
		}
	}
}
BENCHMARK(ListEnd)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void
ListDownAtTheEnd(benchmark::State &state)
{
	ShownList shown(state.range(0));
	const int32 last = (int32)state.range(0) - 1;
	for (auto _ : state) {
		state.PauseTiming();
		// The row before the last at the bottom of the view.
		shown.Run([&](YListView *list) {
			list->SetPosition(last);
			list->KeyDown("\x04", 1);
			list->SetPosition(last - 1);
			list->ScrollBy(0, list->ItemFrame(last).Height() + 1);
			list->Invalidate();
		});
		state.ResumeTiming();
		if (!shown.Run([](YListView *list) { list->KeyDown("\x1f", 1); })) {
			state.SkipWithError("no copy");
			break;
		}
	}
}
BENCHMARK(ListDownAtTheEnd)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)
	->UseRealTime();

// The walk over the row heights and the visible rows drawn straight into a pixmap: a background
// fill, then for each row its text box; one copy.
void
RowWalkPlusPixmapRows(benchmark::State &state)
{
	App();
	std::vector<YListItem *> items = MakeItems(state.range(0));
	YView owner(YRect(0, 0, 199, 199), "owner", 0, 0);
	YFont font;
	owner.GetFont(&font);
	for (YListItem *item : items)
		item->Update(&owner, &font);
	y_font_height height;
	font.GetHeight(&height);
	MemoryDrawable<YGraphicsDrawable> pixmap(399, 299);
	MemoryWindow window(399, 299);
	YGraphicsContext context;
	context.SetClipping(YRegion(YRect(0, 0, 199, 299)));
	for (auto _ : state) {
		// The bottom of the last row.
		float bottom = 1;
		for (YListItem *item : items)
			bottom += item->Height() + 1;
		benchmark::DoNotOptimize(bottom);
		const float top = bottom - 299;
		context.SetHighColor(y_rgb_color{240, 240, 235, 255});
		pixmap.FillRect(&context, 0, 0, 199, 299);
		context.SetHighColor(y_rgb_color{0, 0, 0, 255});
		float y = bottom;
		for (size_t i = items.size(); i-- > 0 && y >= top;) {
			const float rowTop = y - items[i]->Height();
			const char *text = static_cast<YStringItem *>(items[i])->Text();
			pixmap.FillRect(&context, 1, (int32)(rowTop - top), (uint32)font.StringWidth(text),
				(uint32)(height.ascent + height.descent));
			y = rowTop - 1;
		}
		pixmap.CopyTo(&window, 0, 0, 199, 299, 0, 0, 199, 299, 255, nullptr);
		benchmark::DoNotOptimize(window.fPixels.Bits());
	}
	for (YListItem *item : items)
		delete item;
}
BENCHMARK(RowWalkPlusPixmapRows)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// ---- expanding

void
OutlineExpand(benchmark::State &state)
{
	App();
	YOutlineListView list(YRect(0, 0, 199, 199), "outline");
	YStringItem *top = new YStringItem("top", 0, false);
	list.AddItem(top);
	for (YListItem *item : MakeItems(state.range(0), 1))
		list.AddItem(item);
	list.AddItem(new YStringItem("after"));
	for (auto _ : state) {
		list.Expand(top);
		state.PauseTiming();
		list.Collapse(top);
		state.ResumeTiming();
	}
}
BENCHMARK(OutlineExpand)->Arg(10000)->Unit(benchmark::kMillisecond);

void
ListAddAtMovingIndex(benchmark::State &state)
{
	App();
	YListView list(YRect(0, 0, 199, 199), "list");
	list.AddItem(new YStringItem("top"));
	list.AddItem(new YStringItem("after"));
	std::vector<YListItem *> items = MakeItems(state.range(0), 1);
	for (auto _ : state) {
		int32 at = 1;
		for (YListItem *item : items)
			list.AddItem(item, at++);
		state.PauseTiming();
		for (int32 i = (int32)items.size(); i >= 1; i--)
			list.RemoveItem(i);
		state.ResumeTiming();
	}
	for (YListItem *item : items)
		delete item;
}
BENCHMARK(ListAddAtMovingIndex)->Arg(10000)->Unit(benchmark::kMillisecond);

}	// namespace

extern "C" __attribute__((visibility("default"))) YGraphicsEngine *
yolxx_bench_memory_engine(void)
{
	return new MemoryEngine(AddBoxFonts);
}
