#pragma once
// Where a view draws: 32-bit pixels, B, G, R, A bytes in memory (0xAARRGGBB as a little-endian
// uint32, the library's RGB32 layout), rows of stride_in_pixels. A window's backing store or a
// bitmap's bits; the owner changes it only with its lock held (the window's looper lock, the
// bitmap's lock), which is also what a drawing view holds.

#include <stdint.h>

namespace yolkit {

struct Canvas {
	uint32_t *bits = nullptr;
	int32_t width = 0;
	int32_t height = 0;
	int32_t stride_in_pixels = 0;
};

}  // namespace yolkit
