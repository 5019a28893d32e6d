#pragma once
// BScreen: the virtual screen's size. One screen exists (B_MAIN_SCREEN_ID); 1024x768 unless
// YOLKIT_SCREEN_SIZE gives "WIDTHxHEIGHT" (each 1 to 16384). Any thread.

#include "platform/kit/AppDefs.h"
#include "platform/kit/Geometry.h"
#include "platform/kit/GraphicsDefs.h"
#include "platform/kit/InterfaceDefs.h"

namespace yolkit {

class BScreen {
public:
	explicit BScreen(screen_id id = B_MAIN_SCREEN_ID) : fValid(id.id == B_MAIN_SCREEN_ID.id) {}

	bool IsValid() const { return fValid; }
	// (0, 0, width - 1, height - 1); the empty rectangle for an invalid screen.
	BRect Frame() const;
	color_space ColorSpace() const { return fValid ? B_RGB32 : B_NO_COLOR_SPACE; }

private:
	bool fValid;
};

}  // namespace yolkit
