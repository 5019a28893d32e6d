// The default theme's drawing: the calls a box border makes, the drawing state every operation
// leaves as it found, and one scene of buttons, boxes and scroll bars in their states drawn
// through the recording engine's memory image and on the built-in engine's screen, compared
// with golden pictures and probed at pixels the geometry fixes.

#include <stdlib.h>

#include <functional>

#include <gtest/gtest.h>

#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/interface/ThemeEngine.h>
#include <yolxx/interface/View.h>
#include <yolxx/interface/Window.h>

#include "app/ApplicationTestUtil.h"
#include "interface/DrawTestUtil.h"
#include "interface/GoldenTestUtil.h"
#include "interface/InterfaceTestUtil.h"
#include "platform/kit/Font.h"
#include "platform/kit/KitTest.h"
#include "storage/StorageTestUtil.h"

using namespace interface_test;
using namespace draw_test;
using golden_test::Picture;
using recording::TheLog;

namespace {

const y_theme_engine *const kTheme = &yol_default_theme_engine;

y_rgb_color
Mix(y_rgb_color c, uint8 r, uint8 g, uint8 b, uint8 n)
{
	return c.mix_copy(r, g, b, n);
}

const y_rgb_color kPanel = y_ui_color(Y_PANEL_BACKGROUND_COLOR);
const y_rgb_color kFace = y_ui_color(Y_BUTTON_BACKGROUND_COLOR);
const y_rgb_color kEdge = y_ui_color(Y_BUTTON_BORDER_COLOR);
const y_rgb_color kBlack = {0, 0, 0, 255};

// ---- exact calls

struct Drawn {
	std::string call;
	std::string high;
	std::string pen;
};

// The pixmap calls of f with the high colour and pen each was drawn with.
std::vector<Drawn>
DrawnBy(DrawFixture &fixture, const std::function<void(YView *)> &f)
{
	std::string update;
	Texts calls = fixture.Run(f, &update);
	std::vector<recording::Call> all = TheLog().Calls();
	std::vector<recording::Call> drawing;
	const std::string pixmap = recording::Pixmap(fixture.fWindow)->Name();
	for (const recording::Call &call : all) {
		if (call.object == pixmap)
			drawing.push_back(call);
	}
	std::vector<Drawn> drawn;
	// The last calls.size() drawing calls are f's.
	for (size_t i = drawing.size() - calls.size(); i < drawing.size(); i++) {
		const std::string &state = drawing[i].state;
		size_t high = state.find("high ");
		size_t low = state.find(" low");
		size_t pen = state.find("pen ");
		drawn.push_back({calls[i - (drawing.size() - calls.size())],
			state.substr(high + 5, low - high - 5), state.substr(pen + 4)});
	}
	return drawn;
}

TEST(ThemeDraw, BoxBordersStrokeTheirFramesInTheShadesOfTheViewColour)
{
	RecordingApp app;
	DrawFixture fixture(YRect(0, 0, 99, 99), YRect(10, 10, 89, 89), 1);
	YView *view = fixture.fView;
	view->SetViewColor(kPanel);
	const std::string dark = recording::ColorText(Mix(kPanel, 0, 0, 0, 100));
	const std::string light = recording::ColorText(Mix(kPanel, 255, 255, 255, 200));
	const YRect r(0, 0, 39, 29);
	const struct {
		const char *name;
		y_border_style style;
		float pen;
		std::vector<std::string> calls;		// call, high colour, pen
	} cases[] = {
		{"plain", Y_PLAIN_BORDER, 1, {"StrokeRect(@, 10, 10, 39, 29)", dark, "1"}},
		{"plain thin pen", Y_PLAIN_BORDER, 0.2f, {"StrokeRect(@, 10, 10, 39, 29)", dark, "1"}},
		// Pen 3, inset by 1 so the thick line stays inside.
		{"plain thick", Y_PLAIN_BORDER, 3, {"StrokeRect(@, 11, 11, 37, 27)", dark, "3"}},
		// Etched: lines of half the pen, the light one down-right of the dark one.
		{"fancy", Y_FANCY_BORDER, 1, {"StrokeRect(@, 11, 11, 38, 28)", light, "1",
			"StrokeRect(@, 10, 10, 38, 28)", dark, "1"}},
		{"fancy thick", Y_FANCY_BORDER, 4, {"StrokeRect(@, 12, 12, 36, 26)", light, "2",
			"StrokeRect(@, 10, 10, 36, 26)", dark, "2"}},
		{"none", Y_NO_BORDER, 1, {}},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		std::vector<Drawn> drawn = DrawnBy(fixture, [&](YView *v) {
			kTheme->draw_box_border(kTheme, v, r, c.style, c.pen);
		});
		std::vector<std::string> flat;
		for (const Drawn &d : drawn) {
			flat.push_back(d.call);
			flat.push_back(d.high);
			flat.push_back(d.pen);
		}
		EXPECT_EQ(flat, c.calls);
	}
	// An invalid rectangle, or one outside the clipping, draws nothing.
	EXPECT_TRUE(DrawnBy(fixture, [&](YView *v) {
		kTheme->draw_box_border(kTheme, v, YRect(5, 5, 4, 9), Y_PLAIN_BORDER, 1);
	}).empty());
	EXPECT_TRUE(DrawnBy(fixture, [&](YView *v) {
		kTheme->draw_box_border(kTheme, v, YRect(200, 200, 239, 229), Y_PLAIN_BORDER, 1);
	}).empty());
}

TEST(ThemeDraw, ScrollBarsAndButtonsRefuseWhatTheyCannotDraw)
{
	RecordingApp app;
	DrawFixture fixture(YRect(0, 0, 99, 99), YRect(10, 10, 89, 89), 1);
	const YRect bar(0, 0, 15, 59);
	const struct {
		const char *name;
		std::function<void(YView *)> draw;
	} cases[] = {
		{"value above the range", [&](YView *v) {
			kTheme->draw_scrollbar(kTheme, v, bar, Y_VERTICAL, 0, 10, 11, false, YPoint());
		}},
		{"min above max", [&](YView *v) {
			kTheme->draw_scrollbar(kTheme, v, bar, Y_VERTICAL, 10, 0, 5, false, YPoint());
		}},
		{"invalid bounds", [&](YView *v) {
			kTheme->draw_scrollbar(kTheme, v, YRect(0, 0, -1, 59), Y_VERTICAL, 0, 10, 5, false,
				YPoint());
		}},
		{"button outside the clipping", [&](YView *v) {
			kTheme->draw_button(kTheme, v, YRect(100, 100, 139, 129), "OK", false, false, false);
		}},
		{"invalid button", [&](YView *v) {
			kTheme->draw_button_border(kTheme, v, YRect(5, 5, 4, 30), false, false, false);
			kTheme->fill_button_content(kTheme, v, YRect(5, 5, 4, 30), false, false, false);
			kTheme->draw_button_label(kTheme, v, YRect(5, 5, 4, 30), "OK", false, false, false);
		}},
		{"empty label", [&](YView *v) {
			kTheme->draw_button_label(kTheme, v, YRect(0, 0, 39, 29), "", false, false, false);
			kTheme->draw_button_label(kTheme, v, YRect(0, 0, 39, 29), nullptr, false, false,
				false);
		}},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		EXPECT_TRUE(DrawnBy(fixture, c.draw).empty());
	}
}

// A label too long for its button is cut at the content rectangle; nothing lands outside the
// button's rectangle.
TEST(ThemeDraw, AButtonKeepsToItsRectangleAndItsLabelToTheContent)
{
	RecordingApp app;
	YWindow *window = new YWindow(YRect(0, 0, 99, 59), "clip", Y_TITLED_WINDOW, 0);
	window->SetBackgroundColor(kPanel);
	DrawView *view = new DrawView("button", YRect(0, 0, 99, 59), nullptr);
	view->SetViewColor(kPanel);
	view->SetFontSize(12);
	view->fDraw = [](YView *self, YRect) {
		kTheme->draw_button(kTheme, self, YRect(20, 10, 59, 39), "WWWWWWWWWW", false, false,
			false);
	};
	window->AddChild(view);
	window->Show();
	ASSERT_TRUE(WaitForIdle(window));
	const Picture picture = golden_test::FromRecording(window, 0, 0, 100, 60);
	// The content is (23, 13, 54, 34); the text reaches both of its sides and no further.
	int inside = 0;
	for (int y = 0; y < 60; y++) {
		for (int x = 0; x < 100; x++) {
			const bool inButton = x >= 20 && x <= 59 && y >= 10 && y <= 39;
			const bool inContent = x >= 23 && x <= 54 && y >= 13 && y <= 34;
			const y_rgb_color c = picture.At(x, y);
			if (!inButton) {
				EXPECT_TRUE(SameColor(c, kPanel)) << x << ", " << y;
			}
			if (SameColor(c, kBlack)) {
				EXPECT_TRUE(inContent) << x << ", " << y;
				inside++;
			}
		}
	}
	EXPECT_GT(inside, 0);
	EXPECT_TRUE(SameColor(picture.At(23, 20), kBlack) || SameColor(picture.At(24, 20), kBlack));
	ASSERT_TRUE(window->Lock());
	window->Quit();
}

TEST(ThemeDraw, EveryDrawingOperationLeavesTheDrawingStateAsItFoundIt)
{
	RecordingApp app;
	DrawFixture fixture(YRect(0, 0, 199, 199), YRect(10, 10, 189, 189), 2.5f);
	YView *view = fixture.fView;
	view->SetHighColor(kRed);
	view->SetLowColor(kBlue);
	view->SetDrawingMode(Y_OP_OVER);
	view->MovePenTo(7, 8);
	view->ConstrainClippingRegion(YRect(0, 0, 149, 149));
	const YRect r(0, 0, 59, 29);
	const struct {
		const char *name;
		std::function<void(YView *)> draw;
	} cases[] = {
		{"box", [&](YView *v) { kTheme->draw_box_border(kTheme, v, r, Y_FANCY_BORDER, 3); }},
		{"scroll bar", [&](YView *v) {
			kTheme->draw_scrollbar(kTheme, v, YRect(0, 0, 15, 99), Y_VERTICAL, 0, 50, 10, true,
				YPoint(5, 5));
		}},
		{"button border", [&](YView *v) {
			kTheme->draw_button_border(kTheme, v, r, true, false, false);
		}},
		{"button content", [&](YView *v) {
			kTheme->fill_button_content(kTheme, v, r, false, true, false);
		}},
		{"button label", [&](YView *v) {
			kTheme->draw_button_label(kTheme, v, r, "OK", true, false, false);
		}},
		{"button", [&](YView *v) { kTheme->draw_button(kTheme, v, r, "OK", true, true, true); }},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		std::string update;
		EXPECT_FALSE(fixture.Run(c.draw, &update).empty());
		EXPECT_TRUE(SameColor(view->HighColor(), kRed));
		EXPECT_TRUE(SameColor(view->LowColor(), kBlue));
		EXPECT_EQ(view->DrawingMode(), Y_OP_OVER);
		EXPECT_EQ(view->PenSize(), 2.5f);
		EXPECT_EQ(view->PenLocation(), YPoint(7, 8));
		EXPECT_FALSE(view->IsSquarePointStyle());
		YRegion clipping;
		view->GetClippingRegion(&clipping);
		EXPECT_EQ(clipping.Frame(), YRect(0, 0, 149, 149));
	}
}

// ---- the scene

constexpr int kSceneWidth = 352;
constexpr int kSceneHeight = 196;

class SceneView : public YView {
public:
	SceneView(YRect frame, std::function<void(YView *)> draw)
		: YView(frame, "scene", Y_FOLLOW_NONE, Y_WILL_DRAW), fDraw(std::move(draw))
	{
		SetViewColor(kPanel);
		SetFontSize(12);
	}
	void Draw(YRect) override { fDraw(this); }

private:
	std::function<void(YView *)> fDraw;
};

void
DrawButton(YView *v, float x, bool pushed, bool inside, bool alternate)
{
	kTheme->draw_button(kTheme, v, YRect(x, 0, x + 43, 27), "OK", pushed, inside, alternate);
}

void
DrawBar(YView *v, YRect bounds, y_orientation o, float max, float value, bool pressed,
	YPoint point)
{
	kTheme->draw_scrollbar(kTheme, v, bounds, o, 0, max, value, pressed, point);
}

// Buttons (top row): normal, pointer inside, pushed; focused, focused in the alternate phase;
// disabled, disabled and pushed. Boxes (middle): plain pen 1, fancy pen 1, plain pen 3, fancy
// pen 4, fancy pen 2 clipped to its left half. Scroll bars (bottom): vertical ones at rest,
// pressed on the up arrow, pressed on the thumb, disabled; horizontal ones at rest, pressed on
// the right arrow, disabled. The caller shows the window.
YWindow *
NewScene(YRect frame)
{
	YWindow *window = new YWindow(frame, "theme", Y_TITLED_WINDOW, 0);
	window->SetBackgroundColor(kPanel);
	auto add = [&](YRect r, std::function<void(YView *)> draw) {
		YView *view = new SceneView(r, std::move(draw));
		window->AddChild(view);
		return view;
	};
	add(YRect(4, 4, 147, 31), [](YView *v) {
		DrawButton(v, 0, false, false, false);
		DrawButton(v, 48, false, true, false);
		DrawButton(v, 96, true, true, false);
	});
	YView *focus = add(YRect(152, 4, 247, 31), [](YView *v) {
		DrawButton(v, 0, false, false, false);
		DrawButton(v, 48, false, false, true);
	});
	YView *disabled = add(YRect(252, 4, 347, 31), [](YView *v) {
		DrawButton(v, 0, false, false, false);
		DrawButton(v, 48, true, true, false);
	});
	const struct {
		y_border_style style;
		float pen;
		bool clipped;
	} boxes[] = {{Y_PLAIN_BORDER, 1, false}, {Y_FANCY_BORDER, 1, false},
		{Y_PLAIN_BORDER, 3, false}, {Y_FANCY_BORDER, 4, false}, {Y_FANCY_BORDER, 2, true}};
	for (int i = 0; i < 5; i++) {
		const auto box = boxes[i];
		const float x = 4 + 64 * (float)i;
		add(YRect(x, 40, x + 59, 79), [box](YView *v) {
			if (box.clipped)
				v->ConstrainClippingRegion(YRect(0, 0, 29, 39));
			kTheme->draw_box_border(kTheme, v, YRect(4, 4, 55, 35), box.style, box.pen);
			if (box.clipped)
				v->ConstrainClippingRegion(nullptr);
		});
	}
	const YRect vertical(0, 0, 15, 99), horizontal(0, 0, 99, 15);
	add(YRect(4, 88, 19, 187), [=](YView *v) {
		DrawBar(v, vertical, Y_VERTICAL, 50, 20, false, YPoint(-5, -5));
	});
	add(YRect(28, 88, 43, 187), [=](YView *v) {
		DrawBar(v, vertical, Y_VERTICAL, 50, 20, true, YPoint(8, 8));
	});
	add(YRect(52, 88, 67, 187), [=](YView *v) {
		DrawBar(v, vertical, Y_VERTICAL, 50, 20, true, YPoint(8, 40));
	});
	YView *disabledBar = add(YRect(76, 88, 91, 187), [=](YView *v) {
		DrawBar(v, vertical, Y_VERTICAL, 50, 20, true, YPoint(8, 8));
	});
	add(YRect(100, 88, 199, 103), [=](YView *v) {
		DrawBar(v, horizontal, Y_HORIZONTAL, 1000, 500, false, YPoint(-5, -5));
	});
	add(YRect(100, 110, 199, 125), [=](YView *v) {
		DrawBar(v, horizontal, Y_HORIZONTAL, 1000, 500, true, YPoint(92, 8));
	});
	YView *disabledHorizontal = add(YRect(100, 132, 199, 147), [=](YView *v) {
		DrawBar(v, horizontal, Y_HORIZONTAL, 1000, 0, false, YPoint(-5, -5));
	});
	EXPECT_TRUE(window->Lock());
	focus->MakeFocus(true);
	disabled->SetEnabled(false);
	disabledBar->SetEnabled(false);
	disabledHorizontal->SetEnabled(false);
	window->Unlock();
	return window;
}

// Pixels of the area whose red is in [low, high]: the grey levels of text, whatever the font's
// anti-aliasing.
int
CountRed(const Picture &p, int left, int top, int right, int bottom, int low, int high)
{
	int n = 0;
	for (int y = top; y <= bottom; y++) {
		for (int x = left; x <= right; x++)
			n += p.At(x, y).red >= low && p.At(x, y).red <= high ? 1 : 0;
	}
	return n;
}

// Pixels the geometry fixes, in window coordinates of the scene.
void
ProbeScene(const Picture &scene)
{
	const y_rgb_color dark80 = Mix(kPanel, 0, 0, 0, 80);
	const y_rgb_color mid20 = Mix(kPanel, 0, 0, 0, 20);
	const struct {
		const char *what;
		int x, y;
		y_rgb_color color;
	} probes[] = {
		// Button (4, 4, 47, 31): rounded corner, frame, shade, face.
		{"button corner outside", 4, 4, kPanel},
		{"button frame top", 6, 4, kEdge},
		{"button corner point", 5, 5, kEdge},
		{"button frame left", 4, 6, kEdge},
		{"button dark shade right", 46, 8, dark80},
		{"button mid shade right", 47, 9, mid20},
		{"button dark shade bottom", 9, 30, dark80},
		{"button face", 8, 8, kFace},
		{"button pointer inside face", 56, 8, Mix(kFace, 255, 255, 255, 150)},
		// Pushed (100, 4, 143, 31): darker face, a dark line inside the top, no shade.
		{"pushed face", 108, 8, Mix(kFace, 0, 0, 0, 5)},
		{"pushed top shadow", 103, 5, Mix(Mix(kFace, 0, 0, 0, 5), 0, 0, 0, 80)},
		{"pushed has no shade", 142, 8, kPanel},
		// Focused (152, 4, 195, 31) and in the alternate phase (200, 4, 243, 31).
		{"focus frame", 152, 6, y_ui_color(Y_FOCUS_INDICATOR_COLOR)},
		{"focus mark", 153, 10, y_ui_color(Y_FOCUS_INDICATOR_COLOR)},
		{"focus mark corner", 154, 6, y_ui_color(Y_FOCUS_INDICATOR_COLOR)},
		{"alternate focus mark", 201, 10, y_ui_color(Y_FOCUS_INDICATOR_ALT_COLOR)},
		// Disabled (252, 4, 295, 31).
		{"disabled frame", 254, 4, dark80},
		{"disabled face", 256, 8, mid20},
		{"disabled shade", 294, 10, Mix(dark80, 255, 255, 255, 127)},
		// Plain box pen 1, frame (8, 44, 59, 75).
		{"plain box corner", 8, 44, Mix(kPanel, 0, 0, 0, 100)},
		{"plain box far corner", 59, 75, Mix(kPanel, 0, 0, 0, 100)},
		{"plain box inside", 9, 45, kPanel},
		// Fancy box pen 1: dark (72, 44, 122, 74), light (73, 45, 123, 75).
		{"fancy dark corner", 72, 44, Mix(kPanel, 0, 0, 0, 100)},
		{"fancy dark far corner", 122, 74, Mix(kPanel, 0, 0, 0, 100)},
		{"fancy light corner", 73, 45, Mix(kPanel, 255, 255, 255, 200)},
		{"fancy light far corner", 123, 75, Mix(kPanel, 255, 255, 255, 200)},
		{"fancy outside", 123, 44, kPanel},
		// Clipped fancy box (264, 44, 315, 75), drawn up to x 289 only.
		{"clipped box drawn", 289, 44, Mix(kPanel, 0, 0, 0, 100)},
		{"clipped box cut", 290, 44, kPanel},
		{"clipped box far corner", 315, 75, kPanel},
		// Vertical bar at (4, 88): thumb (0, 36, 15, 53), up arrow's tip at (6, 4).
		{"thumb frame", 6, 124, kEdge},
		{"trough unpainted", 12, 110, kPanel},
		{"up arrow tip", 10, 92, kBlack},
		// Pressed on the arrow (28, 88): pushed face, the arrow one pixel down-right.
		{"pressed arrow face", 32, 92, Mix(kFace, 0, 0, 0, 5)},
		{"pressed arrow tip", 35, 93, kBlack},
		// Disabled (76, 88): the arrow in the dark shade, nothing pushed.
		{"disabled arrow tip", 82, 92, dark80},
		// Horizontal at (100, 88): thumb (42, 0, 57, 15).
		{"horizontal thumb frame", 142, 90, kEdge},
		{"horizontal trough", 130, 96, kPanel},
	};
	for (const auto &p : probes) {
		EXPECT_TRUE(SameColor(scene.At(p.x, p.y), p.color))
			<< p.what << " at (" << p.x << ", " << p.y << "): "
			<< recording::ColorText(scene.At(p.x, p.y)) << ", not "
			<< recording::ColorText(p.color);
	}
	// Labels: near-black text in the enabled faces; in the disabled ones, nothing that dark but
	// the embossed greys.
	EXPECT_GT(CountRed(scene, 7, 7, 43, 26, 0, 64), 10);
	EXPECT_EQ(CountRed(scene, 255, 7, 340, 26, 0, 64), 0);
	EXPECT_GT(CountRed(scene, 257, 8, 290, 21, 65, 210), 5);
}

void
CompareScene(const Picture &scene, const std::string &prefix)
{
	EXPECT_TRUE(golden_test::MatchesGolden(golden_test::Crop(scene, 0, 0, kSceneWidth, 36),
		"interface", prefix + "buttons"));
	EXPECT_TRUE(golden_test::MatchesGolden(golden_test::Crop(scene, 0, 36, kSceneWidth, 48),
		"interface", prefix + "boxes"));
	EXPECT_TRUE(golden_test::MatchesGolden(golden_test::Crop(scene, 0, 84, 204, 108),
		"interface", prefix + "scrollbars"));
}

TEST(ThemeDraw, TheSceneInTheRecordingEnginesImageMatchesItsGoldens)
{
	RecordingApp app;
	YWindow *window = NewScene(YRect(0, 0, kSceneWidth - 1, kSceneHeight - 1));
	window->Show();
	ASSERT_TRUE(WaitForIdle(window));
	const Picture scene = golden_test::FromRecording(window, 0, 0, kSceneWidth, kSceneHeight);
	ProbeScene(scene);
	CompareScene(scene, "theme-");
	ASSERT_TRUE(window->Lock());
	window->Quit();
}

// On the built-in engine, the kit's fonts pinned so the labels come out the same everywhere.
TEST(ThemeDraw, TheSceneOnTheBuiltInEnginesScreenMatchesItsGoldens)
{
	const std::string dejaVu = "/usr/share/fonts/truetype/dejavu/";
	const std::string files = dejaVu + "DejaVuSans.ttf:" + dejaVu + "DejaVuSans-Bold.ttf:"
		+ dejaVu + "DejaVuSansMono.ttf:" + dejaVu + "DejaVuSerif.ttf";
	setenv("YOLXX_KIT_FONTS", files.c_str(), 1);
	yolkit::fonts::ReloadForTests();
	yolkit::test::Reset();
	storage_test::TempTree home;
	setenv("HOME", home.Root().c_str(), 1);
	{
		app_test::RunningApplication<YApplication> app("application/x-vnd.yolxx-theme-test",
			true);
		const int left = 60, top = 50;
		YWindow *window = NewScene(YRect(left, top, left + kSceneWidth - 1,
			top + kSceneHeight - 1));
		window->Show();
		ASSERT_TRUE(WaitForIdle(window));
		ASSERT_TRUE(yolkit::test::Sync());
		const Picture scene = golden_test::FromScreen(left, top, kSceneWidth, kSceneHeight);
		ProbeScene(scene);
		CompareScene(scene, "theme-screen-");
		ASSERT_TRUE(window->Lock());
		window->Quit();
	}
	yolkit::test::Reset();
}

}	// namespace
