#include "platform/kit/Screenshot.h"

#include <stdio.h>
#include <string.h>

#include <vector>

#include <png.h>

#include "platform/kit/Raster.h"

namespace yolkit {

namespace {

struct Interval {
	int32_t left, right;
};

}  // namespace


// Row by row, front to back: each layer takes what is still uncovered of its part of the row,
// and the desktop what is left, so no pixel is written twice.
void
ComposeScreen(const Canvas &screen, uint32_t desktop, const ScreenLayer *layers, size_t count)
{
	if (screen.bits == NULL || screen.width <= 0 || screen.height <= 0)
		return;
	std::vector<Interval> open, next;
	for (int32_t y = 0; y < screen.height; y++) {
		uint32_t *row = screen.bits + (size_t)y * (size_t)screen.stride_in_pixels;
		open.assign(1, Interval{0, screen.width - 1});
		for (size_t i = count; i-- > 0 && !open.empty();) {
			const ScreenLayer &layer = layers[i];
			const Canvas *c = layer.canvas;
			if (c == NULL || c->bits == NULL)
				continue;
			const int64_t sy = (int64_t)y - layer.y;
			if (sy < 0 || sy >= c->height)
				continue;
			const int64_t l = layer.x, r = (int64_t)layer.x + c->width - 1;
			if (r < 0 || l >= screen.width)
				continue;
			const uint32_t *src = c->bits + (size_t)sy * (size_t)c->stride_in_pixels;
			next.clear();
			for (const Interval &in : open) {
				const int64_t a = in.left > l ? in.left : l, b = in.right < r ? in.right : r;
				if (a > b) {
					next.push_back(in);
					continue;
				}
				memcpy(row + a, src + (a - layer.x), (size_t)(b - a + 1) * 4);
				if (a > in.left)
					next.push_back(Interval{in.left, (int32_t)a - 1});
				if (b < in.right)
					next.push_back(Interval{(int32_t)b + 1, in.right});
			}
			open.swap(next);
		}
		for (const Interval &in : open)
			raster::FillPixels(row + in.left, desktop, (size_t)(in.right - in.left + 1));
	}
}


status_t
WritePng(const char *path, const Canvas &canvas)
{
	if (path == NULL || canvas.bits == NULL || canvas.width <= 0 || canvas.height <= 0)
		return B_BAD_VALUE;
	FILE *file = fopen(path, "wb");
	if (file == NULL)
		return B_ERROR;
	png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
	png_infop info = png != NULL ? png_create_info_struct(png) : NULL;
	if (info == NULL) {
		png_destroy_write_struct(&png, NULL);
		fclose(file);
		return B_NO_MEMORY;
	}
	std::vector<png_byte> row((size_t)canvas.width * 3);
	// libpng reports failures by jumping here; nothing below owns anything but these.
	if (setjmp(png_jmpbuf(png))) {
		png_destroy_write_struct(&png, &info);
		fclose(file);
		return B_ERROR;
	}
	png_init_io(png, file);
	png_set_IHDR(png, info, (png_uint_32)canvas.width, (png_uint_32)canvas.height, 8,
		PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
		PNG_FILTER_TYPE_DEFAULT);
	png_write_info(png, info);
	for (int32_t y = 0; y < canvas.height; y++) {
		const uint32_t *src = canvas.bits + (size_t)y * (size_t)canvas.stride_in_pixels;
		for (int32_t x = 0; x < canvas.width; x++) {
			row[(size_t)x * 3] = (png_byte)(src[x] >> 16);
			row[(size_t)x * 3 + 1] = (png_byte)(src[x] >> 8);
			row[(size_t)x * 3 + 2] = (png_byte)src[x];
		}
		png_write_row(png, row.data());
	}
	png_write_end(png, NULL);
	png_destroy_write_struct(&png, &info);
	return fclose(file) == 0 ? B_OK : B_ERROR;
}

}  // namespace yolkit
