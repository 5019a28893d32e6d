// Stand-in until the engine's pixmaps land (replaced by the drawables' own file on merge).

#include "engines/beos/BitmapRegistry.h"

void
yol_be_serve_copy_request(yolkit::BView *, const yolkit::BMessage *)
{
}
