#pragma once
// Shared by the engine's drawable and font tests: an engine lock that says the engine runs,
// pixmaps made on it, a context clipped to a pixmap, and pictures of a pixmap's pixels as
// character grids ('.' white, '#' black, 'r' red, 'g' green, 'b' blue, 'o' anything else).

#include <stdint.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <yolxx/graphics/GraphicsContext.h>
#include <yolxx/graphics/Region.h>
#include <yolxx/render/RenderDefs.h>

#include "engines/beos/BeGraphicsDrawable.h"
#include "engines/beos/EngineLock.h"
#include "render/RenderTestUtil.h"

namespace drawable_test {

// The engine's lock in the running state, as YBeGraphicsEngine's is once its task is ready.
class RunningEngine : public YBeEngineLock {
public:
	RunningEngine()
	{
		Lock();
		SetTaskRunning(true);
		Unlock();
	}
	// As the engine's Cancel leaves it.
	void Quit()
	{
		Lock();
		SetQuitting(true);
		Unlock();
	}
};

// 0xAARRGGBB of a pixel of the pixmap.
inline uint32_t
PixelAt(const YBeGraphicsDrawable &pixmap, int32_t x, int32_t y)
{
	const yolkit::Canvas &c = pixmap.Bitmap()->CanvasOf();
	return c.bits[(size_t)y * (size_t)c.stride_in_pixels + (size_t)x];
}

inline char
CharOf(uint32_t p)
{
	switch (p & 0xFFFFFF) {
		case 0xFFFFFF:
			return '.';
		case 0x000000:
			return '#';
		case 0xFF0000:
			return 'r';
		case 0x00FF00:
			return 'g';
		case 0x0000FF:
			return 'b';
	}
	return 'o';
}

inline std::string
GridOf(const YBeGraphicsDrawable &pixmap)
{
	const yolkit::Canvas &c = pixmap.Bitmap()->CanvasOf();
	std::string grid;
	for (int32_t y = 0; y < c.height; y++) {
		for (int32_t x = 0; x < c.width; x++)
			grid += CharOf(PixelAt(pixmap, x, y));
		grid += '\n';
	}
	return grid;
}

inline y_rgb_color
RgbOf(uint32_t p)
{
	return render_test::Rgb((uint8)(p >> 16), (uint8)(p >> 8), (uint8)p);
}

inline std::vector<y_rgb_color>
ColorsOf(const YBeGraphicsDrawable &pixmap)
{
	const yolkit::Canvas &c = pixmap.Bitmap()->CanvasOf();
	std::vector<y_rgb_color> out;
	for (int32_t y = 0; y < c.height; y++) {
		for (int32_t x = 0; x < c.width; x++)
			out.push_back(RgbOf(PixelAt(pixmap, x, y)));
	}
	return out;
}

// The grid against the expected one; on a mismatch the pictures go under render-failures/.
inline testing::AssertionResult
MatchesGrid(const YBeGraphicsDrawable &pixmap, const std::string &expected,
	const std::string &tag)
{
	const std::string actual = GridOf(pixmap);
	if (actual == expected)
		return testing::AssertionSuccess();
	const yolkit::Canvas &c = pixmap.Bitmap()->CanvasOf();
	std::vector<y_rgb_color> wanted(ColorsOf(pixmap).size(), render_test::kWhite);
	for (size_t i = 0, x = 0, y = 0; i < expected.size(); i++) {
		if (expected[i] == '\n') {
			x = 0;
			y++;
			continue;
		}
		if (expected[i] != '.' && (int32_t)x < c.width && (int32_t)y < c.height)
			wanted[y * (size_t)c.width + x] = render_test::kBlack;
		x++;
	}
	render_test::WriteFailure(tag, ColorsOf(pixmap), wanted, c.width, c.height);
	return testing::AssertionFailure() << "expected\n" << expected << "actual\n" << actual;
}

// A context drawing black on white, in copy mode, clipped to the whole of a w x h pixmap.
inline void
ResetContext(YGraphicsContext &context, int32_t w, int32_t h)
{
	context.SetDrawingMode(Y_OP_COPY);
	context.SetHighColor(0, 0, 0);
	context.SetLowColor(255, 255, 255);
	context.SetPattern(Y_SOLID_HIGH);
	context.SetPenSize(0);
	context.SetSquarePointStyle(false);
	context.SetClipping(YRegion(YRect(0, 0, (float)w - 1, (float)h - 1)));
}

}	// namespace drawable_test
