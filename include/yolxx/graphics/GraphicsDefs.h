#pragma once
// Colours and patterns: the colour value y_rgb_color, the 8-by-8 pattern y_pattern, the
// library-wide pattern and colour constants, and the fixed 256-entry map of 8-bit colour indexes.
// Plain values, not locked; the constants are read-only and safe to read from any thread.

#include <yolxx/support/SupportDefs.h>

// Red, green, blue and alpha bytes (alpha 255 is opaque), copied and compared as four bytes.
// Mixing and greying leave alpha alone unless said otherwise.
struct YOLXX_EXPORT y_rgb_color {
	uint8 red;
	uint8 green;
	uint8 blue;
	uint8 alpha;

	// Mixes other into this colour by other's alpha: 255 takes its red, green and blue, 0 keeps
	// this colour, anything between blends each channel with integer truncation.
	y_rgb_color &mix(const y_rgb_color &other);
	y_rgb_color &mix(uint8 r, uint8 g, uint8 b, uint8 a);
	y_rgb_color mix_copy(const y_rgb_color &other) const;
	y_rgb_color mix_copy(uint8 r, uint8 g, uint8 b, uint8 a) const;

	// Greys this colour for a disabled look against background; alpha becomes the background's.
	y_rgb_color &disable(const y_rgb_color &background);
	y_rgb_color &disable(uint8 r, uint8 g, uint8 b, uint8 a);
	y_rgb_color disable_copy(const y_rgb_color &background) const;
	y_rgb_color disable_copy(uint8 r, uint8 g, uint8 b, uint8 a) const;

	// All four bytes, as one 32-bit word would compare.
	bool operator==(const y_rgb_color &other) const
	{
		return red == other.red && green == other.green && blue == other.blue
			&& alpha == other.alpha;
	}
	bool operator!=(const y_rgb_color &other) const { return !(*this == other); }
};

// Eight rows of eight pixels, one byte per row, the most significant bit leftmost: a set bit
// selects the high colour, a clear bit the low colour.
struct y_pattern {
	uint8 data[8];

	// The bit for pixel (x, y) of a drawing: row y mod 8, bit 7 - (x mod 8), with the modulo taken
	// so that negative coordinates continue the tiling.
	bool IsHigh(int32 x, int32 y) const { return (data[y & 7] >> (7 - (x & 7))) & 1; }
};

extern YOLXX_EXPORT const y_pattern Y_SOLID_HIGH;		// every pixel high
extern YOLXX_EXPORT const y_pattern Y_MIXED_COLORS;	// a checkerboard, 0xAA and 0x55 rows
extern YOLXX_EXPORT const y_pattern Y_SOLID_LOW;		// every pixel low

// (233, 233, 233, 255): an ordinary opaque colour that the software renderer's pixel-skipping
// modes treat as no pixel, and the XPM reader's mark for the colour "None".
extern YOLXX_EXPORT const y_rgb_color Y_TRANSPARENT_COLOR;
extern YOLXX_EXPORT const y_rgb_color Y_TRANSPARENT_MAGIC_RGBA32;

// The colour-map entry for an 8-bit index, with alpha 255.
YOLXX_EXPORT y_rgb_color yol_find_color_for_index(uint8 index);
// There is no reverse lookup: always 0, the index writers of 8-bit pixels store.
YOLXX_EXPORT uint8 yol_find_index_for_color(uint8 red, uint8 green, uint8 blue);
