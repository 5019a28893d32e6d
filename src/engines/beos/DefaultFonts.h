#pragma once
// The platform's default fonts for the font registry: the kit's plain, bold and fixed fonts,
// handed over through the registry's provider hook while the engine runs. Internal.

#include "graphics/FontHooks.h"

// The provider: the kit's font of the kind by family, style and size; false when the kit has
// none. Any thread.
bool yol_be_default_font(yol_font_kind kind, yol_font_default *font);
// Installs (true) or removes (false) the provider. Any thread.
void yol_be_provide_default_fonts(bool provide);
