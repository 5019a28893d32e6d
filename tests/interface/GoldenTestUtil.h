#pragma once
// Golden pictures of views and controls: small RGB PNGs checked in beside the tests
// (tests/<folder>/golden/<name>.png), compared pixel for pixel with what was drawn, taken from
// the recording engine's memory images or from the built-in engine's screen.
// YOLXX_WRITE_GOLDEN=1 writes the goldens anew. A mismatch writes the actual, expected and
// difference pictures (matching pixels grey, differing ones red) under render-failures/ in the
// build tree, named after the test and the golden.

#include <png.h>
#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <yolxx/graphics/GraphicsDefs.h>
#include <yolxx/interface/Window.h>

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
	const yolkit::test::Screenshot shot = yolkit::test::TakeScreenshot();
	Picture picture;
	picture.width = width;
	picture.height = height;
	for (int y = top; y < top + height; y++) {
		for (int x = left; x < left + width; x++) {
			const bool in = x >= 0 && y >= 0 && x < shot.width && y < shot.height;
			const uint32 argb = in ? shot.At(x, y) : 0xFF010203u;
			picture.pixels.push_back(
				render_test::Rgb((uint8)(argb >> 16), (uint8)(argb >> 8), (uint8)argb));
		}
	}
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

inline bool
WritePng(const std::string &path, const Picture &picture)
{
	FILE *file = fopen(path.c_str(), "wb");
	if (file == nullptr)
		return false;
	png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
	if (info == nullptr) {
		png_destroy_write_struct(&png, nullptr);
		fclose(file);
		return false;
	}
	std::vector<png_byte> row((size_t)picture.width * 3);
	if (setjmp(png_jmpbuf(png))) {
		png_destroy_write_struct(&png, &info);
		fclose(file);
		return false;
	}
	png_init_io(png, file);
	png_set_IHDR(png, info, (png_uint_32)picture.width, (png_uint_32)picture.height, 8,
		PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
		PNG_FILTER_TYPE_DEFAULT);
	png_write_info(png, info);
	for (int y = 0; y < picture.height; y++) {
		for (int x = 0; x < picture.width; x++) {
			const y_rgb_color c = picture.At(x, y);
			row[(size_t)x * 3] = c.red;
			row[(size_t)x * 3 + 1] = c.green;
			row[(size_t)x * 3 + 2] = c.blue;
		}
		png_write_row(png, row.data());
	}
	png_write_end(png, nullptr);
	png_destroy_write_struct(&png, &info);
	return fclose(file) == 0;
}

// Any PNG, as opaque RGB; false when it is missing or unreadable.
inline bool
ReadPng(const std::string &path, Picture *picture)
{
	png_image image = {};
	image.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_file(&image, path.c_str()))
		return false;
	image.format = PNG_FORMAT_RGB;
	std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
	if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
		png_image_free(&image);
		return false;
	}
	picture->width = (int)image.width;
	picture->height = (int)image.height;
	picture->pixels.clear();
	for (size_t i = 0; i + 2 < bytes.size(); i += 3)
		picture->pixels.push_back(render_test::Rgb(bytes[i], bytes[i + 1], bytes[i + 2]));
	return true;
}

// The picture against tests/<folder>/golden/<name>.png (folder: "interface", "controls").
inline testing::AssertionResult
MatchesGolden(const Picture &actual, const std::string &folder, const std::string &name)
{
	const std::string path = std::string(YOLXX_TEST_SOURCE_DIR) + "/" + folder + "/golden/"
		+ name + ".png";
	if (getenv("YOLXX_WRITE_GOLDEN") != nullptr && !WritePng(path, actual))
		return testing::AssertionFailure() << "cannot write " << path;
	Picture expected;
	const std::string base = render_test::FailureBase(name);
	if (!ReadPng(path, &expected)) {
		WritePng(base + ".actual.png", actual);
		return testing::AssertionFailure() << "no golden " << path << " (actual in " << base
			<< ".actual.png; YOLXX_WRITE_GOLDEN=1 writes it)";
	}
	bool same = expected.width == actual.width && expected.height == actual.height;
	int firstX = -1, firstY = -1;
	Picture diff = actual;
	for (int y = 0; same && y < actual.height; y++) {
		for (int x = 0; x < actual.width; x++) {
			const y_rgb_color a = actual.At(x, y), e = expected.At(x, y);
			const bool match = a.red == e.red && a.green == e.green && a.blue == e.blue;
			const uint8 grey = (uint8)(160 + (a.red + a.green + a.blue) / 12);
			diff.pixels[(size_t)(y * actual.width + x)] = match ? render_test::Rgb(grey, grey,
				grey) : render_test::Rgb(255, 0, 0);
			if (!match && firstX < 0) {
				firstX = x;
				firstY = y;
			}
		}
	}
	if (same && firstX < 0)
		return testing::AssertionSuccess();
	WritePng(base + ".actual.png", actual);
	WritePng(base + ".expected.png", expected);
	if (same)
		WritePng(base + ".diff.png", diff);
	testing::AssertionResult failure = testing::AssertionFailure();
	if (!same) {
		failure << name << ": " << actual.width << "x" << actual.height << ", golden "
			<< expected.width << "x" << expected.height;
	} else {
		failure << name << " differs first at (" << firstX << ", " << firstY << ")";
	}
	return failure << " (pictures in " << base << ".*.png)";
}

}	// namespace golden_test
