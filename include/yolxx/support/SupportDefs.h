#pragma once
// Fixed-width types, status codes and the export macro every yolxx header builds on.

#include <stddef.h>
#include <stdint.h>

// Marks the library's API; everything else is built with hidden visibility.
#define YOLXX_EXPORT __attribute__((visibility("default")))

typedef int8_t int8;
typedef uint8_t uint8;
typedef int16_t int16;
typedef uint16_t uint16;
typedef int32_t int32;
typedef uint32_t uint32;
typedef int64_t int64;
typedef uint64_t uint64;

// Signed 32-bit status: Y_OK, Y_ERROR (a general failure) or one of the negative codes below.
typedef int32 y_status_t;
// Signed 64-bit microseconds.
typedef int64 y_bigtime_t;

#define Y_OK ((y_status_t)0)
#define Y_ERROR ((y_status_t)-1)
#define Y_NO_MEMORY ((y_status_t)0x80000000)
#define Y_BAD_VALUE ((y_status_t)0x80000005)
#define Y_TIMED_OUT ((y_status_t)0x80000009)
#define Y_WOULD_BLOCK ((y_status_t)0x8000000B)
#define Y_NO_INIT ((y_status_t)0x8000000D)
#define Y_NO_MORE_PORTS ((y_status_t)0x80001201)
#define Y_DUPLICATE_REPLY ((y_status_t)0x80002001)
#define Y_BAD_HANDLER ((y_status_t)0x80002003)
#define Y_FILE_ERROR ((y_status_t)0x80003000)
#define Y_ENTRY_NOT_FOUND ((y_status_t)0x80003001)
#define Y_LINK_ERROR ((y_status_t)0x80003002)

#define Y_MAXUINT64 ((uint64)0xFFFFFFFFFFFFFFFFULL)

// Version of the library; one unsigned byte each.
extern "C" {
extern YOLXX_EXPORT const uint8 yol_major_version;
extern YOLXX_EXPORT const uint8 yol_minor_version;
extern YOLXX_EXPORT const uint8 yol_micro_version;
extern YOLXX_EXPORT const uint8 yol_interface_age;
extern YOLXX_EXPORT const uint8 yol_binary_age;
}
