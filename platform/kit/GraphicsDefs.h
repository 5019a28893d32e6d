#pragma once
// Colours, patterns, drawing modes, line modes and colour spaces of the kit's drawing. Plain
// values, no lock.

#include <stdint.h>

namespace yolkit {

struct rgb_color {
	uint8_t red;
	uint8_t green;
	uint8_t blue;
	uint8_t alpha;

	bool operator==(const rgb_color &c) const
	{
		return red == c.red && green == c.green && blue == c.blue && alpha == c.alpha;
	}
	bool operator!=(const rgb_color &c) const { return !(*this == c); }
};

// A view with this view colour is not erased before it draws.
constexpr rgb_color B_TRANSPARENT_COLOR = {0x77, 0x74, 0x73, 0x00};

// 8x8 pattern: a set bit is the high colour; row y & 7, bit 7 - (x & 7).
struct pattern {
	uint8_t data[8];
};

constexpr pattern B_SOLID_HIGH = {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}};
constexpr pattern B_SOLID_LOW = {{0, 0, 0, 0, 0, 0, 0, 0}};
constexpr pattern B_MIXED_COLORS = {{0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55}};

enum drawing_mode : int32_t {
	B_OP_COPY = 0,
	B_OP_OVER = 1,
	B_OP_ERASE = 2,
	B_OP_INVERT = 3,
	B_OP_ADD = 4,
	B_OP_SUBTRACT = 5,
	B_OP_BLEND = 6,
	B_OP_MIN = 7,
	B_OP_MAX = 8,
	B_OP_SELECT = 9,
	B_OP_ALPHA = 10,
};

enum join_mode : int32_t {
	B_ROUND_JOIN = 0,
	B_MITER_JOIN = 1,
	B_BEVEL_JOIN = 2,
	B_BUTT_JOIN = 3,
	B_SQUARE_JOIN = 4,
};

enum cap_mode : int32_t {
	B_ROUND_CAP = B_ROUND_JOIN,
	B_BUTT_CAP = B_BUTT_JOIN,
	B_SQUARE_CAP = B_SQUARE_JOIN,
};

constexpr float B_DEFAULT_MITER_LIMIT = 10.0f;

// Pixel layouts. B_RGB32 is blue, green, red, padding bytes in memory (0xAARRGGBB read as a
// little-endian uint32); B_RGBA32 the same with alpha.
enum color_space : int32_t {
	B_NO_COLOR_SPACE = 0x0000,
	B_RGB24 = 0x0003,
	B_CMAP8 = 0x0004,
	B_RGB32 = 0x0008,
	B_RGBA32 = 0x2008,
};

}  // namespace yolkit
