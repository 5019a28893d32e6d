#pragma once
// Type codes of message fields: four characters read as a big-endian uint32, so Y_INT32_TYPE is
// 'LONG' (0x4C4F4E47). The bytes an item of each code holds are listed in Message.h.

#include <yolxx/support/SupportDefs.h>

constexpr uint32 Y_BOOL_TYPE = 0x424F4F4C;		// 'BOOL'
constexpr uint32 Y_INT8_TYPE = 0x42595445;		// 'BYTE'
constexpr uint32 Y_INT16_TYPE = 0x53485254;		// 'SHRT'
constexpr uint32 Y_INT32_TYPE = 0x4C4F4E47;		// 'LONG'
constexpr uint32 Y_INT64_TYPE = 0x4C4C4E47;		// 'LLNG'
constexpr uint32 Y_FLOAT_TYPE = 0x464C4F54;		// 'FLOT'
constexpr uint32 Y_DOUBLE_TYPE = 0x44424C45;	// 'DBLE'
constexpr uint32 Y_STRING_TYPE = 0x43535452;	// 'CSTR'
constexpr uint32 Y_POINT_TYPE = 0x53504E54;		// 'SPNT'
constexpr uint32 Y_RECT_TYPE = 0x52454354;		// 'RECT'
constexpr uint32 Y_POINTER_TYPE = 0x504E5452;	// 'PNTR'
constexpr uint32 Y_MESSENGER_TYPE = 0x4D534E47;	// 'MSNG'
constexpr uint32 Y_MESSAGE_TYPE = 0x4D534747;	// 'MSGG'
constexpr uint32 Y_ANY_TYPE = 0x414E5954;		// 'ANYT'
constexpr uint32 Y_MIME_TYPE = 0x4D494D45;		// 'MIME'
