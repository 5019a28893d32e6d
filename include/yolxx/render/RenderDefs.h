#pragma once
// The drawing modes of the software renderer and the colour spaces of its pixmaps; engines that
// take a drawing mode (graphics contexts) use the same values.

#include <yolxx/support/SupportDefs.h>

// How a drawn pixel combines its source colour s with the pixel d already there (YRender). The
// "skipping" modes write nothing where s is Y_TRANSPARENT_COLOR or the low colour.
// | Y_OP_COPY     | s                       | Y_OP_SUBTRACT | (d - s) mod 256, skipping   |
// | Y_OP_XOR      | d ^ s, never skipping   | Y_OP_BLEND    | (d + s) / 2, skipping       |
// | Y_OP_OVER     | s, skipping             | Y_OP_MIN      | min(d, s), skipping         |
// | Y_OP_ERASE    | the low colour, skipping| Y_OP_MAX      | max(d, s), skipping         |
// | Y_OP_INVERT   | ~d, skipping            | Y_OP_SELECT   | high and low swapped in d   |
// | Y_OP_ADD      | (d + s) mod 256, skipping | Y_OP_ALPHA  | s mixed into d by s's alpha |
// Other values draw s's red, green and blue and keep d's alpha (the fixed underlying type keeps any
// int32 a valid value).
enum y_drawing_mode : int32 {
	Y_OP_COPY = 0,
	Y_OP_XOR,
	Y_OP_OVER,
	Y_OP_ERASE,
	Y_OP_INVERT,
	Y_OP_ADD,
	Y_OP_SUBTRACT,
	Y_OP_BLEND,
	Y_OP_MIN,
	Y_OP_MAX,
	Y_OP_SELECT,
	Y_OP_ALPHA
};

// Pixel formats of YPixmap; any other value is refused. Bytes in memory, first to last:
// | Y_CMAP8     | 1 | an index into the colour map (written as 0, see yol_find_index_for_color) |
// | Y_RGB32     | 4 | blue, green, red, a spare byte written as 255 (alpha reads as 255)        |
// | Y_RGBA32    | 4 | blue, green, red, alpha                                                    |
// | Y_RGB24     | 3 | blue, green, red (alpha reads as 255)                                      |
// | Y_RGB24_BIG | 3 | red, green, blue (alpha reads as 255)                                      |
// The 32-bit spaces are one little-endian word alpha << 24 | red << 16 | green << 8 | blue.
enum y_color_space : int32 {
	Y_CMAP8 = 0,
	Y_RGB32,
	Y_RGBA32,
	Y_RGB24,
	Y_RGB24_BIG
};
