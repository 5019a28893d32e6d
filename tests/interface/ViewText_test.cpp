// Text drawing in both render modes of the recording engine's fixed-metric font (advance
// size / 2, ascent size * 3 / 4; the plain font is 12 points): the engine drawing itself, and
// the glyph image painted as plain points, with alphas or in sixteen colour levels; clipping of
// the image, the pen afterwards and the refusals.

#include <math.h>

#include <gtest/gtest.h>

#include <yolxx/graphics/FontEngine.h>
#include <yolxx/interface/View.h>
#include <yolxx/interface/Window.h>

#include "interface/DrawTestUtil.h"
#include "interface/InterfaceTestUtil.h"

using namespace interface_test;
using namespace draw_test;
using recording::TheLog;

namespace {

recording::FixedFontEngine *
EngineOf(YView *view)
{
	return dynamic_cast<recording::FixedFontEngine *>(YViewInspector::Font(view).Engine());
}

// The points "x,y" of the pixels the font paints for the first characters of a string drawn
// with its baseline at (x, y) in a view at the window's origin, left to right, top to bottom,
// up to column limit.
std::vector<std::string>
GlyphPixels(int characters, int x, int y, int limit = 1 << 30)
{
	std::vector<std::string> pixels;
	for (int row = y - 9; row <= y; row++) {
		for (int column = x; column < x + 6 * characters && column < limit; column++) {
			if ((column - x) % 6 != 5)
				pixels.push_back(std::to_string(column) + "," + std::to_string(row));
		}
	}
	return pixels;
}

std::string
Joined(const std::vector<std::string> &parts, const char *separator)
{
	std::string text;
	for (const std::string &part : parts)
		text += (text.empty() ? "" : separator) + part;
	return text;
}

class TextFixture : public DrawFixture {
public:
	explicit TextFixture(YRect viewFrame = YRect(0, 0, 99, 49))
		: DrawFixture(YRect(0, 0, 99, 49), viewFrame, 0)
	{
		fView->SetHighColor(kRed);
		fView->SetLowColor(kBlue);
		fEngine = EngineOf(fView);
		EXPECT_NE(fEngine, nullptr);
	}
	~TextFixture()
	{
		fEngine->SetCoverage(255);
		fEngine->SetRenderMode(Y_FONT_RENDER_PIXMAP);
	}

	recording::FixedFontEngine *fEngine;
};

TEST(ViewText, TheImageWayPaintsFullCoverageInTheHighColourLevel)
{
	RecordingApp app;
	TextFixture fixture;
	std::string update;
	Texts calls = fixture.Run([](YView *v) { v->DrawString("ab", YPoint(10, 30)); }, &update);
	ASSERT_EQ(calls.size(), 1u);
	// Every pixel in the last of the sixteen lists, whose colour is the high colour.
	std::string lists;
	for (int j = 0; j < 15; j++)
		lists += recording::ColorText(kRed.mix_copy(y_rgb_color{0, 0, 255,
			(uint8)(255 - 17 * j)})) + ":; ";
	lists += "(255,0,0,255): " + Joined(GlyphPixels(2, 10, 30), " ");
	EXPECT_EQ(calls[0], "StrokePoints_Colors(@, [" + lists + "], 16)");
	EXPECT_EQ(update, "(10,21,20,30)");
	EXPECT_EQ(fixture.fView->PenLocation(), YPoint(23, 30));
	EXPECT_EQ(YViewInspector::Font(fixture.fView).StringWidth("ab"), 12);

	recording::RecordingPixmap *pixmap = recording::Pixmap(fixture.fWindow);
	EXPECT_TRUE(SameColor(pixmap->Pixel(10, 21), kRed));
	EXPECT_TRUE(SameColor(pixmap->Pixel(20, 30), kRed));
	EXPECT_FALSE(SameColor(pixmap->Pixel(15, 21), kRed));
	EXPECT_FALSE(SameColor(pixmap->Pixel(10, 20), kRed));
	EXPECT_FALSE(SameColor(pixmap->Pixel(21, 30), kRed));
}

TEST(ViewText, AnAliasedImageIsPaintedAsPlainPoints)
{
	RecordingApp app;
	TextFixture fixture;
	fixture.fEngine->SetCoverage(255, 1);
	std::string update;
	// The pen-location form, with a length that keeps the first character.
	Texts calls = fixture.Run([](YView *v) {
		v->MovePenTo(YPoint(10, 30));
		v->DrawString("ab", 1);
	}, &update);
	EXPECT_EQ(calls, Texts{"StrokePoints(@, [" + Joined(GlyphPixels(1, 10, 30), "; ")
		+ "], 50)"});
	EXPECT_EQ(update, "(10,21,14,30)");
	EXPECT_EQ(fixture.fView->PenLocation(), YPoint(17, 30));
}

TEST(ViewText, CoverageChoosesTheLevelColourOrTheAlpha)
{
	const struct {
		uint8 coverage;
		int level;
	} cases[] = {{0x7f, 7}, {0xff, 15}, {0x0f, 0}, {0x10, 1}};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.coverage);
		RecordingApp app;
		TextFixture fixture;
		fixture.fEngine->SetCoverage(c.coverage, 0);
		std::string update;
		Texts calls = fixture.Run([](YView *v) { v->DrawString("a", YPoint(10, 30)); },
			&update);
		ASSERT_EQ(calls.size(), 1u);
		y_rgb_color expected = kRed.mix_copy(y_rgb_color{0, 0, 255,
			(uint8)(255 - 17 * c.level)});
		std::string entry = recording::ColorText(expected) + ": "
			+ Joined(GlyphPixels(1, 10, 30), " ");
		EXPECT_NE(calls[0].find(entry), std::string::npos) << calls[0];
		EXPECT_TRUE(SameColor(recording::Pixmap(fixture.fWindow)->Pixel(12, 25), expected));

		// In Y_OP_ALPHA the coverage is the opacity of each point.
		fixture.fView->SetDrawingMode(Y_OP_ALPHA);
		calls = fixture.Run([](YView *v) { v->DrawString("a", YPoint(10, 30)); }, &update);
		std::string alphas;
		for (size_t i = 0; i < GlyphPixels(1, 10, 30).size(); i++)
			alphas += (i > 0 ? "," : "") + std::to_string(c.coverage);
		EXPECT_EQ(calls, Texts{"StrokePoints_Alphas(@, [" + Joined(GlyphPixels(1, 10, 30), "; ")
			+ "], [" + alphas + "], 50)"});
	}
}

TEST(ViewText, TheVisibleAreaCutsTheImageAtItsWidthFromTheLeft)
{
	RecordingApp app;
	// The view ends at column 17: the image is cut to ceil(17 - 10) = 7 columns, so column 17,
	// though inside the view, stays unpainted.
	TextFixture fixture(YRect(0, 0, 17, 49));
	fixture.fEngine->SetCoverage(255, 1);
	std::string update;
	Texts calls = fixture.Run([](YView *v) { v->DrawString("ab", YPoint(10, 30)); }, &update);
	EXPECT_EQ(calls, Texts{"StrokePoints(@, [" + Joined(GlyphPixels(2, 10, 30, 17), "; ")
		+ "], 60)"});
	EXPECT_EQ(update, "(10,21,16,30)");
	EXPECT_EQ(fixture.fView->PenLocation(), YPoint(23, 30));
}

TEST(ViewText, NothingIsDrawnForEmptyTextOrAnImageOutsideTheView)
{
	RecordingApp app;
	TextFixture fixture;
	YView *view = fixture.fView;
	const struct {
		const char *name;
		std::function<void(YView *)> draw;
		YPoint pen;		// where the pen is afterwards, from (1, 1)
	} cases[] = {
		{"NULL", [](YView *v) { v->DrawString(nullptr, YPoint(10, 30)); }, YPoint(1, 1)},
		{"empty", [](YView *v) { v->DrawString("", YPoint(10, 30)); }, YPoint(1, 1)},
		{"length 0", [](YView *v) { v->DrawString("ab", YPoint(10, 30), 0); }, YPoint(1, 1)},
		{"outside", [](YView *v) { v->DrawString("ab", YPoint(200, 30)); }, YPoint(1, 1)},
		{"above", [](YView *v) { v->DrawString("ab", YPoint(10, -20)); }, YPoint(1, 1)},
		{"NaN", [](YView *v) { v->DrawString("ab", YPoint(nanf(""), 30)); }, YPoint(1, 1)},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		view->MovePenTo(YPoint(1, 1));
		std::string update;
		EXPECT_TRUE(fixture.Run(c.draw, &update).empty());
		EXPECT_EQ(update, "(0,0,-1,-1)");
		EXPECT_EQ(view->PenLocation(), c.pen);
	}
	// An image of empty pixels draws nothing, but the pen moves past the text.
	fixture.fEngine->SetCoverage(0);
	std::string update;
	EXPECT_TRUE(fixture.Run([](YView *v) { v->DrawString("ab", YPoint(10, 30)); },
		&update).empty());
	EXPECT_EQ(view->PenLocation(), YPoint(23, 30));
	// An engine without a render mode draws nothing.
	fixture.fEngine->SetCoverage(255);
	fixture.fEngine->SetRenderMode(Y_FONT_RENDER_UNKNOWN);
	view->MovePenTo(YPoint(1, 1));
	EXPECT_TRUE(fixture.Run([](YView *v) { v->DrawString("ab", YPoint(10, 30)); },
		&update).empty());
	EXPECT_EQ(view->PenLocation(), YPoint(1, 1));
}

TEST(ViewText, TheEngineWayLetsTheEngineDrawAndTakesItsRectangle)
{
	for (y_font_render_mode mode : {Y_FONT_RENDER_DIRECTLY,
		(y_font_render_mode)(Y_FONT_RENDER_DIRECTLY | Y_FONT_RENDER_PIXMAP)}) {
		SCOPED_TRACE(mode);
		RecordingApp app;
		TextFixture fixture;
		YView *view = fixture.fView;
		fixture.fEngine->SetRenderMode(mode);
		view->ForceFontAliasing(true);
		std::string context = recording::ContextOf(view)->Name();
		size_t mark = TheLog().Mark();
		std::string update;
		Texts calls = fixture.Run([](YView *v) { v->DrawString("ab", 2, YPoint(10, 30)); },
			&update);
		EXPECT_EQ(calls, (Texts{"FillRect(@, 10, 21, 4, 9)", "FillRect(@, 16, 21, 4, 9)"}));
		EXPECT_EQ(update, "(10,21,20,30)");
		EXPECT_EQ(view->PenLocation(), YPoint(23, 30));
		EXPECT_TRUE(fixture.fEngine->ForcedAliasing());
		Texts contextCalls = TheLog().TextsOf({context}, mark);
		EXPECT_EQ(contextCalls, (Texts{context + ".SetHighColor((255,0,0,255))",
			context + ".SetLowColor((0,0,255,255))", context + ".SetPattern(solid-high)"}));
		EXPECT_TRUE(SameColor(recording::Pixmap(fixture.fWindow)->Pixel(14, 30), kRed));

		// An engine that covers nothing leaves the pen where it was.
		view->MovePenTo(YPoint(1, 1));
		EXPECT_TRUE(fixture.Run([](YView *v) { v->DrawString("\x80", YPoint(10, 30)); },
			&update).empty());
		EXPECT_EQ(update, "(0,0,-1,-1)");
		EXPECT_EQ(view->PenLocation(), YPoint(1, 1));
	}
}

TEST(ViewText, TextDrawnInDrawReachesTheScreenInBothModes)
{
	for (y_font_render_mode mode : {Y_FONT_RENDER_PIXMAP, Y_FONT_RENDER_DIRECTLY}) {
		SCOPED_TRACE(mode);
		RecordingApp app;
		YWindow *window = new YWindow(YRect(0, 0, 99, 49), "text", Y_TITLED_WINDOW, 0);
		DrawView *view = new DrawView("text", YRect(0, 0, 99, 49), nullptr);
		view->fDraw = [](YView *self, YRect) {
			self->SetHighColor(kRed);
			self->DrawString("ab", YPoint(10, 30));
		};
		window->AddChild(view);
		recording::FixedFontEngine *engine = EngineOf(view);
		engine->SetRenderMode(mode);
		window->Show();
		ASSERT_TRUE(WaitForIdle(window));
		recording::RecordingWindow *screen = recording::EngineWindow(window);
		EXPECT_TRUE(SameColor(screen->Pixel(10, 21), kRed));
		EXPECT_TRUE(SameColor(screen->Pixel(20, 30), kRed));
		EXPECT_TRUE(SameColor(screen->Pixel(15, 25), window->BackgroundColor()));
		EXPECT_TRUE(SameColor(screen->Pixel(10, 20), window->BackgroundColor()));
		ASSERT_TRUE(window->Lock());
		window->Quit();
		engine->SetRenderMode(Y_FONT_RENDER_PIXMAP);
	}
}

}	// namespace
