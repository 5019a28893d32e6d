#pragma once
// A block of 32-bit pixels the kit draws into: a window's backing store or a bitmap's bits. Each
// pixel is B, G, R, A bytes in memory (0xAARRGGBB read as a little-endian uint32). The canvas
// only describes memory its owner keeps; whoever draws holds the owner's lock.

#include <stdint.h>

namespace yolkit {

struct Canvas {
	uint32_t *bits;
	int32_t width, height, stride_in_pixels;
};

}  // namespace yolkit
