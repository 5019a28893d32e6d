#pragma once
// The platform's default fonts for the font registry: the kit's plain, bold and fixed fonts,
// handed over through the registry's provider hook while the engine runs. Internal.

// Installs (true) or removes (false) the provider. Any thread.
void yol_be_provide_default_fonts(bool provide);
