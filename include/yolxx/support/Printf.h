#pragma once
// The library's own printf engine: every message, log line and number it prints is formatted here.
//
// The directives are those of printf with the size modifiers "I8", "I16", "I32" and "I64" added
// ("%I64i" reads a 64-bit integer). Integers follow the familiar rules; floating-point numbers come
// from the library's own digit loop, which truncates instead of rounding, and e, f, E and F all
// print in exponent form (%f of 123.456 gives 1.234560e+02). "%g" prints at most six significant
// digits. "%p" reads a pointer, "l" a long. Stateless: any number of threads may format at once.

#include <stdarg.h>

#include <yolxx/support/SupportDefs.h>

// The formatted text in a malloc buffer the caller releases with free, or NULL when the format is
// NULL or empty, when the text comes out empty, or when memory runs out.
YOLXX_EXPORT char *y_strdup_vprintf(const char *format, va_list args);
YOLXX_EXPORT char *y_strdup_printf(const char *format, ...);
