#pragma once
// Golden pictures as 8-bit RGB PNG files, read and written with libpng's simplified interface.
// Pixels are rows of y_rgb_color (alpha 255 on reading, ignored on writing).

#include <string.h>

#include <png.h>

#include <string>
#include <vector>

#include <yolxx/graphics/GraphicsDefs.h>

namespace test_png {

// False when the file is missing or is no PNG.
inline bool
Read(const std::string &path, std::vector<y_rgb_color> *pixels, int *width, int *height)
{
	png_image image;
	memset(&image, 0, sizeof(image));
	image.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_file(&image, path.c_str()))
		return false;
	image.format = PNG_FORMAT_RGB;
	std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
	if (!png_image_finish_read(&image, NULL, bytes.data(), 0, NULL)) {
		png_image_free(&image);
		return false;
	}
	*width = (int)image.width;
	*height = (int)image.height;
	pixels->clear();
	for (size_t i = 0; i + 2 < bytes.size(); i += 3)
		pixels->push_back(y_rgb_color{bytes[i], bytes[i + 1], bytes[i + 2], 255});
	return true;
}

inline bool
Write(const std::string &path, const std::vector<y_rgb_color> &pixels, int width, int height)
{
	if (width <= 0 || height <= 0 || pixels.size() != (size_t)width * (size_t)height)
		return false;
	std::vector<png_byte> bytes;
	bytes.reserve(pixels.size() * 3);
	for (const y_rgb_color &c : pixels) {
		bytes.push_back(c.red);
		bytes.push_back(c.green);
		bytes.push_back(c.blue);
	}
	png_image image;
	memset(&image, 0, sizeof(image));
	image.version = PNG_IMAGE_VERSION;
	image.width = (png_uint_32)width;
	image.height = (png_uint_32)height;
	image.format = PNG_FORMAT_RGB;
	return png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, NULL) != 0;
}

}	// namespace test_png
