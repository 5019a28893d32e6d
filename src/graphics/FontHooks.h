#pragma once
// The two things the font registry needs from layers above it, handed down through hooks so that
// graphics includes nothing of theirs. Internal.
//
// - The platform's default fonts: only the built-in engine reaches the platform's kit, so it
//   installs a provider; without one yol_font_init goes on to the environment variables and the
//   table.
// - The graphics engine that yol_update_font_families asks to register its fonts: the
//   application sets it once its engine has started and clears it before deleting the engine.
//
// Both are kept under the registry lock; set them with or without holding it.

#include <yolxx/support/SupportDefs.h>

class YGraphicsEngine;

enum yol_font_kind {
	YOL_PLAIN_FONT = 0,
	YOL_BOLD_FONT = 1,
	YOL_FIXED_FONT = 2
};

// A platform font by names (at most 63 bytes each, NUL-terminated) and size.
struct yol_font_default {
	char family[64];
	char style[64];
	float size;
};

// Fills the platform's default font of the kind; false when the platform has none. Called with
// the registry lock held.
typedef bool (*yol_font_default_provider)(yol_font_kind kind, yol_font_default *font);

// NULL removes the provider.
void yol_font_set_default_provider(yol_font_default_provider provider);
// NULL leaves yol_update_font_families without engine.
void yol_font_set_graphics_engine(YGraphicsEngine *engine);
YGraphicsEngine *yol_font_graphics_engine();
