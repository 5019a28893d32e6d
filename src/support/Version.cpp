/*
 * Defines uint8 constants from the YOLXX version and age macros inside a C linkage block.
 */
#include <yolxx/support/SupportDefs.h>

extern "C" {
const uint8 yol_major_version = YOLXX_MAJOR;
const uint8 yol_minor_version = YOLXX_MINOR;
const uint8 yol_micro_version = YOLXX_MICRO;
const uint8 yol_interface_age = YOLXX_INTERFACE_AGE;
const uint8 yol_binary_age = YOLXX_BINARY_AGE;
}
