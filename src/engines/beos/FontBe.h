#pragma once
// Stand-in until the engine's font engines land (replaced by the fonts' own header on merge).

#include <yolxx/support/SupportDefs.h>

// Registers every family and style of the kit as a font engine; -1 when none was registered.
y_status_t yol_be_register_fonts(bool update);
void yol_be_destroy_fonts();
