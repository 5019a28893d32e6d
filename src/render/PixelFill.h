#pragma once
// The solid fill behind YPixmap::PutRect: count pixels of bpp bytes (1, 3 or 4), all equal to
// pixel, from dst on. Large 32-bit fills run at memory speed. Internal to the renderer.

#include <stddef.h>

#include <yolxx/support/SupportDefs.h>

void yol_fill_pixels(uint8 *dst, const uint8 *pixel, uint32 bpp, size_t count);
