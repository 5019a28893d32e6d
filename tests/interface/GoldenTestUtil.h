#pragma once
// Golden pictures of views and controls: small RGB PNGs checked in beside the tests
// (tests/<folder>/golden/<name>.png), compared pixel for pixel with what was drawn, taken from
// the recording engine's memory images or from the built-in engine's screen.
// YOLXX_WRITE_GOLDEN=1 writes the goldens anew. A mismatch writes the actual, expected and
// difference pictures under render-failures/ in the build tree, named after the test and the
// golden.

#include <stdlib.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <yolxx/graphics/GraphicsDefs.h>
#include <yolxx/interface/Window.h>

#include "common/PngFile.h"
#include "engines/beos/EndToEndTestUtil.h"
#include "interface/RecordingEngine.h"
#include "platform/kit/KitTest.h"
#include "render/RenderTestUtil.h"

namespace golden_test {

// A picture: rows of `width` opaque pixels.
struct Picture {
	int width = 0;
	int height = 0;
	std::vector<y_rgb_color> pixels;

	y_rgb_color At(int x, int y) const { return pixels[(size_t)(y * width + x)]; }
};

// The rectangle (left, top, width, height) of a recording window's image, in window pixels.
inline Picture
FromRecording(YWindow *window, int left, int top, int width, int height)
{
	Picture picture;
	picture.width = width;
	picture.height = height;
	recording::RecordingWindow *screen = recording::EngineWindow(window);
	for (int y = top; y < top + height; y++) {
		for (int x = left; x < left + width; x++) {
			y_rgb_color c = screen != nullptr ? screen->Pixel(x, y) : render_test::Rgb(1, 2, 3);
			c.alpha = 255;
			picture.pixels.push_back(c);
		}
	}
	return picture;
}

// The rectangle of the kit's screen, in screen pixels.
inline Picture
FromScreen(int left, int top, int width, int height)
{
	Picture picture;
	picture.width = width;
	picture.height = height;
	picture.pixels = engine_test::ScreenPixels(left, top, width, height);
	return picture;
}

// The part (left, top, width, height) of a picture.
inline Picture
Crop(const Picture &from, int left, int top, int width, int height)
{
	Picture picture;
	picture.width = width;
	picture.height = height;
	for (int y = top; y < top + height; y++) {
		for (int x = left; x < left + width; x++)
			picture.pixels.push_back(from.At(x, y));
	}
	return picture;
}

// The picture against tests/<folder>/golden/<name>.png (folder: "interface", "controls").
inline testing::AssertionResult
MatchesGolden(const Picture &actual, const std::string &folder, const std::string &name)
{
	const std::string path = std::string(YOLXX_TEST_SOURCE_DIR) + "/" + folder + "/golden/"
		+ name + ".png";
	if (getenv("YOLXX_WRITE_GOLDEN") != nullptr
		&& !test_png::Write(path, actual.pixels, actual.width, actual.height))
		return testing::AssertionFailure() << "cannot write " << path;
	std::vector<y_rgb_color> expected;
	int w = 0, h = 0;
	if (!test_png::Read(path, &expected, &w, &h))
		return testing::AssertionFailure() << "cannot read " << path
			<< " (YOLXX_WRITE_GOLDEN=1 writes it)";
	if (w != actual.width || h != actual.height)
		return testing::AssertionFailure() << name << " is " << w << "x" << h << ", not "
			<< actual.width << "x" << actual.height;
	return engine_test::SamePixels(actual.pixels, expected, w, h, name);
}

}	// namespace golden_test
