#pragma once
// Everything yolxx offers: a program needs only this header and -lyolxx.

// support
#include <yolxx/support/SupportDefs.h>
#include <yolxx/support/String.h>

// kernel

// storage

// xml

// graphics

// render

// app
