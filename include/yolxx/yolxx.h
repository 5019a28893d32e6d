#pragma once
// Everything yolxx offers: a program needs only this header and -lyolxx.

#include <yolxx/support/SupportDefs.h>
