#pragma once
// The library's log: one printf-style function per level, formatted by y_strdup_vprintf.
//
// | level | function    | stream          | written                                       |
// | 0     | YOL_DEBUG   | none            | nothing (the arguments are not even read)     |
// | 1     | YOL_OUTPUT  | standard output | the message, no newline                       |
// | 2     | YOL_WARNING | standard output | green, "Warning: ", message, colour off, "\n" |
// | 3     | YOL_ERROR   | standard error  | red, "Error: ", message, colour off, "\n"     |
//
// YOL_ERROR flushes standard output and aborts the process. No lock is taken: lines from several
// threads may interleave, each line being one print call. No format attribute is declared because
// the compiler's printf checking would reject the "I64" family of modifiers.

#include <stdarg.h>

#include <yolxx/support/SupportDefs.h>

YOLXX_EXPORT void YOL_DEBUG(const char *format, ...);
YOLXX_EXPORT void YOL_OUTPUT(const char *format, ...);
YOLXX_EXPORT void YOL_WARNING(const char *format, ...);
[[noreturn]] YOLXX_EXPORT void YOL_ERROR(const char *format, ...);

// Writes one message of the given level (see the table); level 3 does not return. A level outside
// 0 to 3 prints the bare message and a newline.
YOLXX_EXPORT void yol_debug_log(int level, const char *format, va_list args);
