// The kit's rasterizer against the library's renderer: where both have a mode or a primitive,
// random cases give the same pixels.

#include <yolxx/render/Pixmap.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kit/Raster.h"
#include "platform/kit/KitDrawTestUtil.h"

namespace {

using namespace yolkit::raster;
using kit_test::KitCanvas;

const int kW = 40, kH = 32;

// The same picture held twice, once for each renderer. A test draws one shape on both sides and
// then lets Same compare them, so the two must start out equal.
struct Pair {
	KitCanvas kit{kW, kH};
	YPixmap lib{(uint32)kW, (uint32)kH, Y_RGB32};

	explicit Pair(std::mt19937 &random)
	{
		// A random picture underneath, so that every mode shows what it does.
		for (int y = 0; y < kH; y++) {
			for (int x = 0; x < kW; x++) {
				// The low three bytes become red, green and blue: 0x00112233 gives red 0x33, green
				// 0x22 and blue 0x11, which the kit's side packs as 0xFF332211.
				const uint32 v = random();
				const y_rgb_color c = {(uint8)v, (uint8)(v >> 8), (uint8)(v >> 16), 255};
				lib.PutPixel(x, y, c);
				kit.At(x, y) = 0xFF000000u | ((uint32)c.red << 16) | ((uint32)c.green << 8)
					| c.blue;
			}
		}
	}

	// Compares red, green and blue only, so a difference in alpha alone passes. It stops at the
	// first differing pixel, row by row from the top, after writing the failure picture.
	testing::AssertionResult Same(const std::string &what)
	{
		for (int y = 0; y < kH; y++) {
			for (int x = 0; x < kW; x++) {
				const y_rgb_color l = lib.GetPixel(x, y);
				const Color k = UnpackColor(kit.At(x, y));
				if (l.red != k.red || l.green != k.green || l.blue != k.blue) {
					// Hands over the library's pixels as the reference, packed in the kit's order
					// with full alpha.
					kit.WriteFailure(what, [&](int px, int py) {
						const y_rgb_color c = lib.GetPixel(px, py);
						return 0xFF000000u | ((uint32)c.red << 16) | ((uint32)c.green << 8)
							| c.blue;
					});
					return testing::AssertionFailure() << what << ": first difference at (" << x
						<< ", " << y << ")";
				}
			}
		}
		return testing::AssertionSuccess();
	}
};

// One random choice expressed for both sides. The colours and the mode reach the library through
// Prepare, but the pattern goes along with each of its drawing calls.
struct Setting {
	State kit;
	y_drawing_mode libMode;
	y_pattern pattern;
};

const uint8 kPatterns[][8] = {
	{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
	{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
	{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},
	{0xF0, 0x0F, 0xFF, 0x00, 0x81, 0x42, 0x24, 0x18},
};

Setting
RandomSetting(std::mt19937 &random)
{
	Setting s;
	// Every kit mode; the library numbers them one higher from "over" on (it also has XOR).
	const int mode = (int)(random() % 11);
	s.kit.mode = (Mode)mode;
	// Kit mode 0 stays 0, 1 becomes 2 and 10 becomes 11, so the library's mode 1 is never chosen.
	s.libMode = (y_drawing_mode)(mode == 0 ? 0 : mode + 1);
	auto color = [&]() {
		const uint32 v = random();
		// Now and then the transparent colour, which the skipping modes leave out.
		if (v % 7 == 0)
			return Color{233, 233, 233, 255};
		// Alpha is 255 when the number divides by three and otherwise its top byte, so both opaque
		// and translucent colours turn up.
		return Color{(uint8)v, (uint8)(v >> 8), (uint8)(v >> 16), (uint8)(v % 3 == 0 ? 255 : v >> 24)};
	};
	s.kit.high = color();
	// About one case in five has equal high and low colours, which independent random draws would
	// hardly ever give.
	s.kit.low = random() % 5 == 0 ? s.kit.high : color();
	const uint8 *p = kPatterns[random() % 4];
	for (int i = 0; i < 8; i++)
		s.kit.pattern.data[i] = s.pattern.data[i] = p[i];
	return s;
}

// Must run before the library draws. It leaves out the pattern and the pen size, which the tests
// pass or set themselves.
void
Prepare(Pair &pair, const Setting &s)
{
	pair.lib.SetDrawingMode(s.libMode);
	pair.lib.SetHighColor(s.kit.high.red, s.kit.high.green, s.kit.high.blue, s.kit.high.alpha);
	pair.lib.SetLowColor(s.kit.low.red, s.kit.low.green, s.kit.low.blue, s.kit.low.alpha);
}

// Draws the kit's spans through a whole-canvas clip.
void
PaintKit(Pair &pair, const State &state, const std::function<void(SpanList &)> &shape)
{
	Clip clip;
	clip.SetBounds(kW, kH);
	Painter painter(pair.kit.canvas, clip, state);
	// The shape only collects spans in the painter's own list; no pixel changes until Paint takes
	// that list.
	shape(painter.Scratch());
	painter.Paint(painter.Scratch());
}

// Gives -8 up to extent + 7, so for a width of 40 the values run from -8 to 47 and shapes also
// start or end outside the canvas.
int
Coordinate(std::mt19937 &random, int extent)
{
	return (int)(random() % (uint32)(extent + 16)) - 8;
}

TEST(KitVsRender, FillsInEveryModeAndPattern)
{
	// The seed is fixed, so the case number in a failure message leads back to the same case on
	// the next run.
	std::mt19937 random(1);
	for (int i = 0; i < 400; i++) {
		// A fresh pair each round keeps one case from drawing over the result of another.
		Pair pair(random);
		const Setting s = RandomSetting(random);
		Prepare(pair, s);
		const int x = Coordinate(random, kW), y = Coordinate(random, kH);
		const uint32 w = random() % 30, h = random() % 30;
		pair.lib.FillRect(x, y, w, h, s.pattern);
		Clip clip;
		clip.SetBounds(kW, kH);
		Painter painter(pair.kit.canvas, clip, s.kit);
		// The library takes a size, the kit the last column and row inclusive: x 3 with width 5
		// ends at 7. A zero size has no last pixel and is skipped here, so the library must leave
		// the picture unchanged too.
		if (w > 0 && h > 0)
			painter.FillBlock(x, y, (int64_t)x + w - 1, (int64_t)y + h - 1);
		ASSERT_TRUE(pair.Same("fill " + std::to_string(i)));
	}
}

TEST(KitVsRender, ThinLinesBetweenPixelCentres)
{
	std::mt19937 random(2);
	for (int i = 0; i < 1500; i++) {
		Pair pair(random);
		const Setting s = RandomSetting(random);
		Prepare(pair, s);
		const int x0 = Coordinate(random, kW), y0 = Coordinate(random, kH);
		const int x1 = Coordinate(random, kW), y1 = Coordinate(random, kH);
		// Whole numbers name the same pixels on both sides here, so no offset is needed, unlike in
		// the next test.
		pair.lib.StrokeLine(x0, y0, x1, y1, s.pattern);
		PaintKit(pair, s.kit, [&](SpanList &spans) {
			AddLine(spans, FloatPoint{(float)x0, (float)y0}, FloatPoint{(float)x1, (float)y1});
		});
		ASSERT_TRUE(pair.Same("line " + std::to_string(i))) << x0 << "," << y0 << " " << x1
			<< "," << y1;
	}
}

TEST(KitVsRender, ThinLinesBetweenAnyPoints)
{
	std::mt19937 random(3);
	std::uniform_real_distribution<float> fx(-6, kW + 6), fy(-6, kH + 6);
	for (int i = 0; i < 1000; i++) {
		Pair pair(random);
		const Setting s = RandomSetting(random);
		Prepare(pair, s);
		const FloatPoint a = {fx(random), fy(random)}, b = {fx(random), fy(random)};
		// The kit has pixel centres at whole coordinates, the library at halves, so a kit point at
		// 3.0 is passed to the library as 3.5. The sum is made in double and rounded to float
		// once.
		pair.lib.StrokeLine(YPoint((float)(a.x + 0.5), (float)(a.y + 0.5)),
			YPoint((float)(b.x + 0.5), (float)(b.y + 0.5)), s.pattern);
		PaintKit(pair, s.kit, [&](SpanList &spans) { AddLine(spans, a, b); });
		ASSERT_TRUE(pair.Same("float line " + std::to_string(i)));
	}
}

// The size is added to the left and top edge, so the rectangle is never inverted, but it may be
// empty in width or height, above all after rounding down.
YRect
RandomRect(std::mt19937 &random, bool integral)
{
	std::uniform_real_distribution<float> fx(-6, kW + 2), fy(-6, kH + 2), size(0, 30);
	float l = fx(random), t = fy(random), w = size(random), h = size(random);
	if (integral) {
		l = floorf(l);
		t = floorf(t);
		w = floorf(w);
		h = floorf(h);
	}
	return YRect(l, t, l + w, t + h);
}

TEST(KitVsRender, EllipsesFilledAndOutlined)
{
	std::mt19937 random(4);
	for (int i = 0; i < 800; i++) {
		Pair pair(random);
		const Setting s = RandomSetting(random);
		Prepare(pair, s);
		// Even rounds use whole coordinates, odd ones fractions.
		const YRect r = RandomRect(random, i % 2 == 0);
		const bool fill = random() % 2 == 0;
		if (fill)
			pair.lib.FillEllipse(r, true, s.pattern);
		else
			pair.lib.StrokeEllipse(r, s.pattern);
		PaintKit(pair, s.kit, [&](SpanList &spans) {
			AddEllipse(spans, FloatRect{r.left, r.top, r.right, r.bottom}, fill, s.kit);
		});
		ASSERT_TRUE(pair.Same("ellipse " + std::to_string(i)))
			<< r.left << " " << r.top << " " << r.right << " " << r.bottom << " fill " << fill;
	}
}

TEST(KitVsRender, ArcsCounterClockwise)
{
	std::mt19937 random(5);
	// The range goes past a full turn in both directions, so negative and overlong sweeps are
	// covered.
	std::uniform_real_distribution<float> angle(-400, 400);
	for (int i = 0; i < 800; i++) {
		Pair pair(random);
		const Setting s = RandomSetting(random);
		Prepare(pair, s);
		const YRect r = RandomRect(random, i % 2 == 0);
		float start = angle(random), sweep = angle(random);
		// Every third round moves both angles down to a multiple of 45, so -100 becomes -135.
		// Random fractions would practically never hit these exact directions.
		if (i % 3 == 0) {
			start = floorf(start / 45) * 45;
			sweep = floorf(sweep / 45) * 45;
		}
		pair.lib.StrokeArc(r, start, sweep, s.pattern);
		PaintKit(pair, s.kit, [&](SpanList &spans) {
			AddArc(spans, FloatRect{r.left, r.top, r.right, r.bottom}, start, sweep, false, s.kit);
		});
		ASSERT_TRUE(pair.Same("arc " + std::to_string(i)))
			<< r.left << " " << r.top << " " << r.right << " " << r.bottom << " " << start << " "
			<< sweep;
	}
}

// The engine's wide points: a square block or a disc of the pen's size around the pixel centre.
TEST(KitVsRender, WidePoints)
{
	std::mt19937 random(6);
	for (int i = 0; i < 400; i++) {
		Pair pair(random);
		const Setting s = RandomSetting(random);
		Prepare(pair, s);
		const int x = Coordinate(random, kW), y = Coordinate(random, kH);
		// Quarter steps from 1.25 to 11.
		const float pen = 1.25f + (float)(random() % 40) / 4;
		const bool square = random() % 2 == 0;
		pair.lib.SetPenSize(pen);
		pair.lib.SetSquarePointStyle(square);
		pair.lib.StrokePoint(x, y, s.pattern);
		// The box is centred on the pixel's middle: x 10 with pen 1.25 runs from 9.875 to 11.125.
		const double left = x + 0.5 - pen / 2.0, top = y + 0.5 - pen / 2.0;
		const FloatRect r = {(float)left, (float)top, (float)(left + pen), (float)(top + pen)};
		PaintKit(pair, s.kit, [&](SpanList &spans) {
			// The square takes every pixel its edges fall in, so 9.875 to 11.125 covers columns 9
			// to 11. The disc gets the unrounded box.
			if (square)
				spans.AddRect((int64_t)floorf(r.left), (int64_t)floorf(r.top),
					(int64_t)floorf(r.right), (int64_t)floorf(r.bottom));
			else
				AddEllipse(spans, r, true, s.kit);
		});
		ASSERT_TRUE(pair.Same("point " + std::to_string(i)));
	}
}

}  // namespace
