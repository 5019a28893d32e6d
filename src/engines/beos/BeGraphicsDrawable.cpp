// Stand-in until the engine's pixmaps land (replaced by the drawables' own file on merge).

#include "engines/beos/BeGraphicsDrawable.h"

YBeGraphicsDrawable::YBeGraphicsDrawable(YBeEngineLock *, uint32, uint32) {}
