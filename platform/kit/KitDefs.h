#pragma once
// The status codes of the kit's drawing side: the kernel stand-in's own, as on the application
// side.

#include "platform/kernel/Kernel.h"

namespace yolkit {

using platform::kernel::status_t;
using platform::kernel::B_BAD_VALUE;
using platform::kernel::B_ERROR;
using platform::kernel::B_NAME_NOT_FOUND;
using platform::kernel::B_NO_MEMORY;
using platform::kernel::B_OK;

}  // namespace yolkit
