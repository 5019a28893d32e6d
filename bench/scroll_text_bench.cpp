// Text fields and scroll bars against the floors of what they do.
// - A character inserted at the end of a 10,000-character field, with the redraw it causes (the
//   field rebuilds its widths on every edit and draws the whole text, clipped), against one
//   CharWidths over the same text plus one DrawString of it into the window's pixmap.
// - A thumb drag of 100 moves over a target that fills its scroll view, one pixel (one unit)
//   per move, each move dispatched as the window dispatches input and followed by its update,
//   against a view whose MouseMoved scrolls the same target by the same distance, dispatched and
//   updated the same way.
// The views run on the recording engine of the views tests, loaded as an engine add-on (it logs
// every call, the same on both sides). The text benchmarks lock the window and work from the
// bench thread; the drags run in the window's thread, as input does.

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sched.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <string>

#include <yolxx/app/Application.h>
#include <yolxx/app/Message.h>
#include <yolxx/controls/ScrollBar.h>
#include <yolxx/controls/ScrollView.h>
#include <yolxx/controls/TextEditable.h>
#include <yolxx/graphics/GuiEvents.h>
#include <yolxx/interface/View.h>
#include <yolxx/interface/Window.h>
#include <yolxx/kernel/Time.h>

#include "engine/InstallEngine.h"

namespace {

constexpr int kChars = 10000;
constexpr int kMoves = 100;

// An application on the recording engine and a shown window; each benchmark locks it for its
// own work, or has the window's thread run it.
struct Setup {
	Setup()
	{
		home = bench_engine::InstallEngine("scroll");
		app = new YApplication("application/x-vnd.yolxx-scroll-bench", true);
		window = new YWindow(YRect(100, 100, 499, 399), "bench", Y_TITLED_WINDOW, 0);
		window->Show();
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
};

Setup &
Shared()
{
	static Setup setup;
	return setup;
}

std::string
LongText()
{
	std::string text;
	for (int i = 0; i < kChars; i++)
		text += (char)('a' + i % 26);
	return text;
}

void
TextInsertAtEnd(benchmark::State &state)
{
	YWindow *window = Shared().window;
	window->Lock();
	const std::string text = LongText();
	YTextEditable *field = new YTextEditable(YRect(0, 0, 399, 19), "field", text.c_str(),
		nullptr);
	window->AddChild(field);
	field->SetPosition(kChars);
	window->UpdateIfNeeded();
	int inserted = 0;
	for (auto _ : state) {
		field->InsertText("x");
		window->UpdateIfNeeded();
		if (++inserted == 1000) {
			state.PauseTiming();
			field->SetText(text.c_str());
			window->UpdateIfNeeded();
			inserted = 0;
			state.ResumeTiming();
		}
	}
	field->RemoveSelf();
	delete field;
	window->Unlock();
}
BENCHMARK(TextInsertAtEnd);

// What an edit cannot avoid: the widths of the text and the text drawn once, clipped.
void
TextWidthsAndOneDraw(benchmark::State &state)
{
	YWindow *window = Shared().window;
	window->Lock();
	const std::string text = LongText();
	YView *view = new YView(YRect(0, 0, 399, 19), "plain", Y_FOLLOW_NONE, 0);
	window->AddChild(view);
	YFont font;
	view->GetFont(&font);
	for (auto _ : state) {
		int32 count = 0;
		float *widths = font.CharWidths(text.c_str(), &count);
		benchmark::DoNotOptimize(widths);
		delete[] widths;
		view->DrawString(text.c_str(), YPoint(2, 14));
	}
	view->RemoveSelf();
	delete view;
	window->Unlock();
}
BENCHMARK(TextWidthsAndOneDraw);

YMessage
Mouse(uint32 what, YPoint where)
{
	YMessage message(what);
	message.AddBool(Y_GUI_FIELD_FROM_GUI, true);
	message.AddInt64(Y_GUI_FIELD_WHEN, y_real_time_clock_usecs());
	if (what != Y_MOUSE_UP)
		message.AddInt32(Y_GUI_FIELD_BUTTONS, Y_PRIMARY_MOUSE_BUTTON);
	if (what == Y_MOUSE_DOWN)
		message.AddInt32(Y_GUI_FIELD_CLICKS, 1);
	message.AddPoint(Y_GUI_FIELD_WHERE, where);
	message.AddPoint(Y_GUI_FIELD_SCREEN_WHERE, where + YPoint(100, 100));
	return message;
}

// As the window's thread does with a message from its queue (only the serving thread sees the
// message being dispatched, which controls ask about).
void
Dispatch(YWindow *window, const YMessage &message)
{
	window->_FilterAndDispatchMessage(new YMessage(message), window);
}

// Runs work in the window's thread, once per message, and tells when it is done.
class Driver : public YView {
public:
	Driver() : YView(YRect(390, 290, 399, 299), "driver", Y_FOLLOW_NONE, 0) {}
	void MessageReceived(YMessage *message) override
	{
		if (message->what != 'DRIV') {
			YView::MessageReceived(message);
			return;
		}
		fWork();
		fDone.store(true, std::memory_order_release);
	}
	// From the bench thread: one run of the work in the window's thread.
	bool Run()
	{
		fDone.store(false, std::memory_order_relaxed);
		YMessage message('DRIV');
		if (Window()->PostMessage(&message, this) != Y_OK)
			return false;
		for (long spins = 0; spins < 100000000L; spins++) {
			if (fDone.load(std::memory_order_acquire))
				return true;
			sched_yield();
		}
		return false;
	}

	std::function<void()> fWork;

private:
	std::atomic<bool> fDone{false};
};

// 100 moves of the pointer at x 191, down by one pixel each, or up in every other run; each
// move is dispatched and followed by the window's update.
void
DragRuns(benchmark::State &state, YWindow *window, Driver *driver)
{
	float y = 30;
	float step = 1;
	driver->fWork = [&] {
		for (int i = 0; i < kMoves; i++) {
			y += step;
			Dispatch(window, Mouse(Y_MOUSE_MOVED, YPoint(191, y)));
			window->UpdateIfNeeded();
		}
		step = -step;
	};
	for (auto _ : state) {
		if (!driver->Run()) {
			state.SkipWithError("the window did not run the moves");
			break;
		}
	}
	state.SetItemsProcessed(state.iterations() * kMoves);
}

// Scroll view (0, 0, 199, 299) with a target (0, 0, 199, 499): the vertical bar alone, range
// 0..200, one pixel per unit; the thumb (17 to 82 at value 0) is pressed at y 30.
void
ThumbDrag(benchmark::State &state)
{
	YWindow *window = Shared().window;
	Driver *driver = new Driver;
	YScrollView *scroll = new YScrollView(YRect(0, 0, 199, 299), "scroll", nullptr);
	window->Lock();
	window->AddChild(driver);
	window->AddChild(scroll);
	scroll->SetTarget(new YView(YRect(0, 0, 199, 499), "target", Y_FOLLOW_NONE, Y_WILL_DRAW));
	window->Unlock();
	driver->fWork = [&] { Dispatch(window, Mouse(Y_MOUSE_DOWN, YPoint(191, 30))); };
	driver->Run();
	DragRuns(state, window, driver);
	window->Lock();
	YScrollBar *bar = scroll->ScrollBar(Y_VERTICAL);
	const float value = bar->Value();
	window->Unlock();
	driver->fWork = [&] { Dispatch(window, Mouse(Y_MOUSE_UP, YPoint(191, 30 + value))); };
	driver->Run();
	if (state.iterations() % 2 == 1 ? value != kMoves : value != 0)
		state.SkipWithError("the thumb did not follow");
	window->Lock();
	scroll->RemoveSelf();
	driver->RemoveSelf();
	delete scroll;
	delete driver;
	window->Unlock();
}
BENCHMARK(ThumbDrag)->UseRealTime();

// A view that scrolls its target by the pointer's movement, as plainly as it can be done.
class Mover : public YView {
public:
	Mover(YRect frame, YView *target) : YView(frame, "mover", Y_FOLLOW_NONE, 0), fTarget(target)
	{}
	void MouseMoved(YPoint where, uint32, const YMessage *) override
	{
		fTarget->ScrollBy(0, fLast - where.y);
		fLast = where.y;
	}

private:
	YView *fTarget;
	float fLast = 30;
};

// The same target in a frame as wide as the scroll view's valid frame, scrolled by the mover
// where the bar would be.
void
PlainScrollTo(benchmark::State &state)
{
	YWindow *window = Shared().window;
	Driver *driver = new Driver;
	YView *frame = new YView(YRect(0, 0, 182, 299), "frame", Y_FOLLOW_NONE, 0);
	YView *target = new YView(YRect(0, 0, 199, 499), "target", Y_FOLLOW_NONE, Y_WILL_DRAW);
	frame->AddChild(target);
	Mover *mover = new Mover(YRect(183, 0, 199, 299), target);
	window->Lock();
	window->AddChild(driver);
	window->AddChild(mover);
	window->AddChild(frame);
	window->Unlock();
	DragRuns(state, window, driver);
	window->Lock();
	mover->RemoveSelf();
	frame->RemoveSelf();
	driver->RemoveSelf();
	delete mover;
	delete frame;
	delete driver;
	window->Unlock();
}
BENCHMARK(PlainScrollTo)->UseRealTime();

}	// namespace
