#include "render/PixelFill.h"

#include <string.h>

// Below this many words a plain loop beats the start-up cost of a string store.
static const size_t kStringStoreWords = 64;

static void
FillWords(uint8 *dst, const uint8 *pixel, size_t count)
{
	if (pixel[0] == pixel[1] && pixel[0] == pixel[2] && pixel[0] == pixel[3]) {
		memset(dst, pixel[0], count * 4);
		return;
	}
	uint32 word;
	memcpy(&word, pixel, 4);
#if defined(__x86_64__) || defined(__i386__)
	// Large string stores skip reading the lines they overwrite, which a loop of ordinary
	// stores cannot: on buffers larger than the caches that is half the memory traffic.
	if (count >= kStringStoreWords) {
		__asm__ __volatile__("rep stosl" : "+D"(dst), "+c"(count) : "a"(word) : "memory");
		return;
	}
#endif
	for (size_t i = 0; i < count; i++)
		memcpy(dst + i * 4, &word, 4);
}


void
yol_fill_pixels(uint8 *dst, const uint8 *pixel, uint32 bpp, size_t count)
{
	if (count == 0)
		return;
	if (bpp == 1) {
		memset(dst, pixel[0], count);
		return;
	}
	if (bpp == 4) {
		FillWords(dst, pixel, count);
		return;
	}
	// Any other size: one pixel, then the filled part copied onto the rest, doubling each time.
	const size_t total = count * bpp;
	memcpy(dst, pixel, bpp);
	size_t filled = bpp;
	while (filled < total) {
		const size_t chunk = filled < total - filled ? filled : total - filled;
		memcpy(dst + filled, dst, chunk);
		filled += chunk;
	}
}
