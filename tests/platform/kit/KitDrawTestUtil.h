#pragma once
// Shared by the kit's drawing tests: a canvas of pixels, its picture as an ASCII grid ('#' not
// white, '.' white) and the failure pictures (actual, expected, difference) written under
// render-failures/ in the build tree, as the renderer's tests do.

#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kit/Canvas.h"
#include "render/RenderTestUtil.h"

namespace kit_test {

inline y_rgb_color
ToRgb(uint32_t p)
{
	return render_test::Rgb((uint8)(p >> 16), (uint8)(p >> 8), (uint8)p);
}

// A white canvas of w x h pixels that owns its memory.
struct KitCanvas {
	std::vector<uint32_t> pixels;
	yolkit::Canvas canvas;

	KitCanvas(int w, int h, uint32_t fill = 0xFFFFFFFFu)
		:
		pixels((size_t)w * (size_t)h, fill),
		canvas{pixels.data(), w, h, w}
	{
	}

	uint32_t &At(int x, int y) { return pixels[(size_t)y * (size_t)canvas.width + (size_t)x]; }

	std::vector<y_rgb_color> Colors() const
	{
		std::vector<y_rgb_color> out;
		for (uint32_t p : pixels)
			out.push_back(ToRgb(p));
		return out;
	}

	std::string Grid() const
	{
		std::string grid;
		for (int y = 0; y < canvas.height; y++) {
			for (int x = 0; x < canvas.width; x++) {
				grid += (pixels[(size_t)y * (size_t)canvas.width + (size_t)x] & 0xFFFFFF)
					== 0xFFFFFF ? '.' : '#';
			}
			grid += '\n';
		}
		return grid;
	}

	void WriteFailure(const std::string &tag, const std::function<uint32_t(int, int)> &expected)
		const
	{
		std::vector<y_rgb_color> wanted;
		for (int y = 0; y < canvas.height; y++) {
			for (int x = 0; x < canvas.width; x++)
				wanted.push_back(ToRgb(expected(x, y)));
		}
		render_test::WriteFailure(tag, Colors(), wanted, canvas.width, canvas.height);
	}
};

// The canvas against an ASCII grid; on a mismatch the pictures are written.
inline testing::AssertionResult
MatchesGrid(const KitCanvas &canvas, const std::string &expected, const std::string &tag)
{
	const std::string actual = canvas.Grid();
	if (actual == expected)
		return testing::AssertionSuccess();
	std::vector<std::string> rows;
	size_t start = 0;
	for (size_t i = 0; i < expected.size(); i++) {
		if (expected[i] == '\n') {
			rows.push_back(expected.substr(start, i - start));
			start = i + 1;
		}
	}
	canvas.WriteFailure(tag, [&](int x, int y) {
		const bool set = (size_t)y < rows.size() && (size_t)x < rows[(size_t)y].size()
			&& rows[(size_t)y][(size_t)x] == '#';
		return set ? 0xFF000000u : 0xFFFFFFFFu;
	});
	return testing::AssertionFailure() << "expected\n" << expected << "actual\n" << actual
		<< "(pictures in " << render_test::FailureBase(tag) << ".*.ppm)";
}

}  // namespace kit_test
