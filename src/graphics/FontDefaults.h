#pragma once
// Building the three default fonts. Internal.

#include "graphics/FontHooks.h"

namespace yol_font_registry {

// With the registry lock held and the registry filled: builds yol_plain_font, yol_bold_font and
// yol_fixed_font, each from the provider's platform font when the registry holds it, else from
// the environment variables, else from the table.
void BuildDefaults(yol_font_default_provider provider);

}	// namespace yol_font_registry
