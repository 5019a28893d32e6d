// The platform uses no library code.
#include <yolxx/support/SupportDefs.h>
#include "platform/kernel/Kernel.h"
