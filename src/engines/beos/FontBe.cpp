// Stand-in until the engine's font engines land (replaced by the fonts' own file on merge).

#include "engines/beos/FontBe.h"

y_status_t
yol_be_register_fonts(bool)
{
	return Y_ERROR;
}

void
yol_be_destroy_fonts()
{
}
