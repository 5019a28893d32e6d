// Only engines reach the platform kit; a relative include hides its folder.
#include "platform/kit/Kit.h"
#include "../kernel/Area.h"
