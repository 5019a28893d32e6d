// The text view and the colour control, on the recording engine of the views tests (loaded as an
// engine add-on; its fixed-metric font measures without rendering):
// - one character inserted into a 1 MB text of 20,000 lines, and SetText of the same text, each
//   rescanning every line, against splitting the text at its newlines and measuring each line
//   once with YFont::StringWidth;
// - the last screenful of a 100,000-line text drawn after ScrollToOffset, against a walk over
//   the lines' tops and DrawString of the visible lines straight into a plain view;
// - the colour control drawn from its off-screen picture against drawn line by line.
// The engine logs every drawing call; the log is emptied between runs, outside the timing.

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include <yolxx/app/Application.h>
#include <yolxx/app/Message.h>
#include <yolxx/controls/ColorControl.h>
#include <yolxx/controls/ScrollView.h>
#include <yolxx/controls/TextView.h>
#include <yolxx/graphics/Font.h>
#include <yolxx/interface/View.h>
#include <yolxx/interface/Window.h>

#include "interface/RecordingEngine.h"

namespace {

std::string
InstallEngine()
{
	char pattern[] = "/tmp/yolxx-textview-bench-XXXXXX";
	std::string home = mkdtemp(pattern);
	std::string dir = home;
	for (const char *part : {"/.local", "/lib", "/yolxx", "/graphics"}) {
		dir += part;
		mkdir(dir.c_str(), 0755);
	}
	std::string path = dir + "/recording.so";
	std::ifstream in(YOLXX_BENCH_ENGINE, std::ios::binary);
	std::ofstream(path, std::ios::binary) << in.rdbuf();
	chmod(path.c_str(), 0755);
	setenv("HOME", home.c_str(), 1);
	return home;
}

// lines lines of about width bytes each.
std::string
MakeText(int lines, int width)
{
	std::string text;
	text.reserve((size_t)lines * (size_t)(width + 1));
	for (int i = 0; i < lines; i++) {
		std::string line = "line " + std::to_string(i) + " ";
		while ((int)line.size() < width)
			line += "lorem ipsum ";
		line.resize((size_t)width);
		text += line;
		if (i + 1 < lines)
			text += '\n';
	}
	return text;
}

struct Setup {
	Setup()
	{
		home = InstallEngine();
		app = new YApplication("application/x-vnd.yolxx-textview-bench", true);
		window = new YWindow(YRect(0, 0, 799, 599), "bench", Y_TITLED_WINDOW, 0);
		window->Lock();
	}
	~Setup()
	{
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
TheSetup()
{
	static Setup setup;
	return setup;
}

const std::string &
Megabyte()
{
	static const std::string text = MakeText(20000, 51);	// 20,000 x 52 bytes
	return text;
}

void
BM_InsertOneCharacterInto1MB(benchmark::State &state)
{
	TheSetup();
	YTextView view(YRect(0, 0, 799, 599), "text", YRect(), Y_FOLLOW_NONE, 0);
	view.SetText(Megabyte().c_str());
	int32 middle = view.TextLength() / 2;
	for (auto _ : state) {
		view.Insert(middle, "x", 1);
		benchmark::DoNotOptimize(view.CountLines());
	}
}
BENCHMARK(BM_InsertOneCharacterInto1MB)->Unit(benchmark::kMillisecond);

void
BM_SetText1MB(benchmark::State &state)
{
	TheSetup();
	YTextView view(YRect(0, 0, 799, 599), "text", YRect(), Y_FOLLOW_NONE, 0);
	for (auto _ : state) {
		view.SetText(Megabyte().c_str());
		benchmark::DoNotOptimize(view.CountLines());
	}
}
BENCHMARK(BM_SetText1MB)->Unit(benchmark::kMillisecond);

// The reference: split at the newlines, measure each line once.
void
BM_SplitAndMeasure1MB(benchmark::State &state)
{
	TheSetup();
	const std::string &text = Megabyte();
	for (auto _ : state) {
		float widest = 0;
		const char *start = text.c_str();
		const char *end = start + text.size();
		while (start <= end) {
			const char *newline = static_cast<const char *>(memchr(start, '\n',
				(size_t)(end - start)));
			const char *stop = newline != nullptr ? newline : end;
			float width = stop > start ? yol_plain_font->StringWidth(start,
				(int32)(stop - start)) : 0;
			widest = width > widest ? width : widest;
			if (newline == nullptr)
				break;
			start = newline + 1;
		}
		benchmark::DoNotOptimize(widest);
	}
}
BENCHMARK(BM_SplitAndMeasure1MB)->Unit(benchmark::kMillisecond);

struct LongText {
	LongText()
	{
		Setup &setup = TheSetup();
		text = MakeText(100000, 40);
		view = new YTextView(YRect(0, 0, 300, 100), "long", YRect(), Y_FOLLOW_NONE, Y_WILL_DRAW);
		view->SetText(text.c_str());
		view->ResizeTo(300, view->TextHeight(0, -1));
		scroll = new YScrollView(YRect(0, 0, 400, 300), "scroll", view, Y_FOLLOW_NONE, 0,
			false, true);
		setup.window->AddChild(scroll);
		view->ScrollToOffset(view->OffsetAt(view->CountLines() - 20));
		plain = new YView(YRect(410, 0, 710, 300), "plain", Y_FOLLOW_NONE, Y_WILL_DRAW);
		setup.window->AddChild(plain);
		float top = 0;
		for (int32 i = 0; i < view->CountLines(); i++) {
			starts.push_back(view->OffsetAt(i));
			tops.push_back(top);
			top += view->LineHeight(i) + 3;
		}
	}
	std::string text;
	YTextView *view;
	YScrollView *scroll;
	YView *plain;
	std::vector<int32> starts;
	std::vector<float> tops;
};

LongText &
TheLongText()
{
	static LongText longText;
	return longText;
}

void
BM_DrawLastScreenful(benchmark::State &state)
{
	LongText &t = TheLongText();
	YRect visible = t.view->VisibleBounds();
	for (auto _ : state) {
		t.view->Draw(visible);
		state.PauseTiming();
		recording::TheLog().Reset();
		state.ResumeTiming();
	}
}
BENCHMARK(BM_DrawLastScreenful)->Unit(benchmark::kMicrosecond);

// The reference: walk every line's top, draw the visible ones.
void
BM_WalkAndDrawStrings(benchmark::State &state)
{
	LongText &t = TheLongText();
	YRect visible = t.view->VisibleBounds();
	const float shift = visible.top;
	const char *text = t.text.c_str();
	const int32 count = (int32)t.tops.size();
	for (auto _ : state) {
		for (int32 i = 0; i < count; i++) {
			const float top = t.tops[(size_t)i];
			if (top + 12 < visible.top || top > visible.bottom)
				continue;
			const int32 end = i + 1 < count ? t.starts[(size_t)i + 1] - 1 : (int32)t.text.size();
			t.plain->DrawString(text + t.starts[(size_t)i], end - t.starts[(size_t)i],
				YPoint(0, top - shift + 10));
		}
		state.PauseTiming();
		recording::TheLog().Reset();
		state.ResumeTiming();
	}
}
BENCHMARK(BM_WalkAndDrawStrings)->Unit(benchmark::kMicrosecond);

void
ColorControlDraw(benchmark::State &state, bool offscreen)
{
	Setup &setup = TheSetup();
	YColorControl *control = new YColorControl(YPoint(0, 320), "color", new YMessage('colr'),
		offscreen);
	setup.window->AddChild(control);
	control->SetValue(0x3080F0);
	const YRect bounds = control->Bounds();
	for (auto _ : state) {
		control->Draw(bounds);
		state.PauseTiming();
		recording::TheLog().Reset();
		state.ResumeTiming();
	}
	control->RemoveSelf();
	delete control;
}

void
BM_ColorControlOffscreen(benchmark::State &state)
{
	ColorControlDraw(state, true);
}
BENCHMARK(BM_ColorControlOffscreen)->Unit(benchmark::kMicrosecond);

void
BM_ColorControlLineByLine(benchmark::State &state)
{
	ColorControlDraw(state, false);
}
BENCHMARK(BM_ColorControlLineByLine)->Unit(benchmark::kMicrosecond);

}	// namespace
