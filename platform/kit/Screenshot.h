#pragma once
// Screenshots: windows' backing stores composed back to front over a desktop colour, and
// pictures written as PNG files. Callers hold whatever guards the canvases (the screen's lock).

#include <stddef.h>
#include <stdint.h>

#include "platform/kit/Canvas.h"
#include "platform/kit/KitDefs.h"

namespace yolkit {

struct ScreenLayer {
	const Canvas *canvas;
	int32_t x, y;	// the canvas's top left on the screen
};

// Fills the screen: each pixel from the frontmost layer covering it (layers given back to
// front), else the desktop colour (0xAARRGGBB). Each screen pixel is written once.
void ComposeScreen(const Canvas &screen, uint32_t desktop, const ScreenLayer *layers,
	size_t count);

// An 8-bit RGB PNG of the canvas (alpha dropped). B_ERROR when the file cannot be written.
status_t WritePng(const char *path, const Canvas &canvas);

}  // namespace yolkit
