#pragma once
// Helpers of the static views' tests (string views, boxes, status bars): the archive's class
// names and the bounding box of one colour in a picture.

#include <string>
#include <vector>

#include <yolxx/app/Message.h>
#include <yolxx/graphics/Rect.h>

namespace static_test {

// The "class" names of an archive, base first.
inline std::vector<std::string>
ClassNames(const YMessage &archive)
{
	std::vector<std::string> names;
	const char *name = nullptr;
	for (int32 i = 0; archive.FindString("class", i, &name); i++)
		names.push_back(name);
	return names;
}

// The box of the pixels that pass the test among the rect's pixels (rows of rect's width),
// relative to the rect's left-top; invalid when there are none.
template <class Test>
YRect
BoxOf(const std::vector<y_rgb_color> &pixels, YRect rect, Test test)
{
	const int width = (int)rect.Width() + 1;
	YRect box;
	bool found = false;
	for (size_t i = 0; i < pixels.size(); i++) {
		if (!test(pixels[i]))
			continue;
		const float x = (float)((int)i % width), y = (float)((int)i / width);
		if (!found) {
			box = YRect(x, y, x, y);
			found = true;
		}
		box.left = x < box.left ? x : box.left;
		box.right = x > box.right ? x : box.right;
		box.top = y < box.top ? y : box.top;
		box.bottom = y > box.bottom ? y : box.bottom;
	}
	return box;
}

// The box of one colour.
inline YRect
InkBox(const std::vector<y_rgb_color> &pixels, YRect rect, y_rgb_color color)
{
	return BoxOf(pixels, rect, [&](const y_rgb_color &c) {
		return c.red == color.red && c.green == color.green && c.blue == color.blue;
	});
}

// The box of the pixels darker than the level in red (anti-aliased text).
inline YRect
DarkBox(const std::vector<y_rgb_color> &pixels, YRect rect, uint8 level)
{
	return BoxOf(pixels, rect, [&](const y_rgb_color &c) { return c.red < level; });
}

}	// namespace static_test
