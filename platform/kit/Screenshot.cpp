#include "platform/kit/Screenshot.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include <png.h>

#include "platform/kit/Raster.h"

namespace yolkit {

namespace {

struct Interval {
	int32_t left, right;
};

// A visible piece of a row: screen columns left .. right from layer `layer` (-1: the desktop).
struct Piece {
	int32_t left, right;
	int32_t layer;
};

}  // namespace


// Which layer shows where only changes at layers' top and bottom edges, so the screen is cut into
// bands of rows with the same visible pieces: each band's pieces are found once, front to back
// (each layer takes what is still uncovered), and then copied row by row, so no pixel is written
// twice.
void
ComposeScreen(const Canvas &screen, uint32_t desktop, const ScreenLayer *layers, size_t count)
{
	if (screen.bits == NULL || screen.width <= 0 || screen.height <= 0)
		return;
	std::vector<int32_t> edges = {0, screen.height};
	for (size_t i = 0; i < count; i++) {
		const Canvas *c = layers[i].canvas;
		if (c == NULL || c->bits == NULL)
			continue;
		const int64_t top = layers[i].y, bottom = (int64_t)layers[i].y + c->height;
		if (top > 0 && top < screen.height)
			edges.push_back((int32_t)top);
		if (bottom > 0 && bottom < screen.height)
			edges.push_back((int32_t)bottom);
	}
	std::sort(edges.begin(), edges.end());
	edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

	std::vector<Interval> open, next;
	std::vector<Piece> pieces;
	for (size_t e = 0; e + 1 < edges.size(); e++) {
		const int32_t top = edges[e], bottom = edges[e + 1];
		open.assign(1, Interval{0, screen.width - 1});
		pieces.clear();
		for (size_t i = count; i-- > 0 && !open.empty();) {
			const ScreenLayer &layer = layers[i];
			const Canvas *c = layer.canvas;
			if (c == NULL || c->bits == NULL || (int64_t)top < layer.y
					|| (int64_t)top >= (int64_t)layer.y + c->height)
				continue;
			const int64_t l = layer.x, r = (int64_t)layer.x + c->width - 1;
			next.clear();
			for (const Interval &in : open) {
				const int64_t a = in.left > l ? in.left : l, b = in.right < r ? in.right : r;
				if (a > b) {
					next.push_back(in);
					continue;
				}
				pieces.push_back(Piece{(int32_t)a, (int32_t)b, (int32_t)i});
				if (a > in.left)
					next.push_back(Interval{in.left, (int32_t)a - 1});
				if (b < in.right)
					next.push_back(Interval{(int32_t)b + 1, in.right});
			}
			open.swap(next);
		}
		for (const Interval &in : open)
			pieces.push_back(Piece{in.left, in.right, -1});
		for (int32_t y = top; y < bottom; y++) {
			uint32_t *row = screen.bits + (size_t)y * (size_t)screen.stride_in_pixels;
			for (const Piece &piece : pieces) {
				const size_t n = (size_t)(piece.right - piece.left + 1);
				if (piece.layer < 0) {
					raster::FillPixels(row + piece.left, desktop, n);
					continue;
				}
				const ScreenLayer &layer = layers[piece.layer];
				const uint32_t *src = layer.canvas->bits
					+ (size_t)(y - layer.y) * (size_t)layer.canvas->stride_in_pixels;
				memcpy(row + piece.left, src + (piece.left - layer.x), n * 4);
			}
		}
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
