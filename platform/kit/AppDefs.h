#pragma once
// Status codes, field type codes, message codes and cursor data of the kit's application side.
// The kit stands on the kernel stand-in: its status codes, times and thread ids are the kernel
// stand-in's own, so the library's kernel layer can wait for a kit thread by its id.

#include <stdint.h>

#include "platform/kernel/Kernel.h"

namespace yolkit {

using platform::kernel::bigtime_t;
using platform::kernel::status_t;
using platform::kernel::team_id;
using platform::kernel::thread_id;
typedef uint32_t type_code;

using platform::kernel::B_BAD_PORT_ID;
using platform::kernel::B_BAD_THREAD_ID;
using platform::kernel::B_BAD_VALUE;
using platform::kernel::B_ERROR;
using platform::kernel::B_INFINITE_TIMEOUT;
using platform::kernel::B_NAME_NOT_FOUND;
using platform::kernel::B_NO_MEMORY;
using platform::kernel::B_NOT_ALLOWED;
using platform::kernel::B_OK;
using platform::kernel::B_TIMED_OUT;
using platform::kernel::B_WOULD_BLOCK;
using platform::kernel::wait_for_thread;

constexpr status_t B_BAD_INDEX = (status_t)0x80000006;
constexpr status_t B_BAD_TYPE = (status_t)0x80000008;
constexpr status_t B_NO_INIT = (status_t)0x8000000D;
constexpr status_t B_BUSY = (status_t)0x8000000E;
constexpr status_t B_DUPLICATE_REPLY = (status_t)0x80002001;
constexpr status_t B_NO_REPLY = (status_t)0x80002002;
constexpr status_t B_BAD_HANDLER = (status_t)0x80002003;
constexpr status_t B_MISMATCHED_VALUES = (status_t)0x80002004;

// Field types.
constexpr type_code B_ANY_TYPE = 'ANYT';
constexpr type_code B_BOOL_TYPE = 'BOOL';
constexpr type_code B_INT8_TYPE = 'BYTE';
constexpr type_code B_INT16_TYPE = 'SHRT';
constexpr type_code B_INT32_TYPE = 'LONG';
constexpr type_code B_INT64_TYPE = 'LLNG';
constexpr type_code B_FLOAT_TYPE = 'FLOT';
constexpr type_code B_DOUBLE_TYPE = 'DBLE';
constexpr type_code B_STRING_TYPE = 'CSTR';
constexpr type_code B_POINT_TYPE = 'BPNT';
constexpr type_code B_RECT_TYPE = 'RECT';
constexpr type_code B_POINTER_TYPE = 'PNTR';
constexpr type_code B_MIME_TYPE = 'MIME';
constexpr type_code B_RAW_TYPE = 'RAWT';
constexpr type_code B_MESSAGE_TYPE = 'MSGG';

// Message codes.
constexpr uint32_t B_QUIT_REQUESTED = '_QRQ';
constexpr uint32_t B_READY_TO_RUN = '_RTR';
constexpr uint32_t B_NO_REPLY_MESSAGE = '_NRP';
constexpr uint32_t B_CLIPBOARD_CHANGED = 'CLCH';
constexpr uint32_t B_MOUSE_DOWN = '_MDN';
constexpr uint32_t B_MOUSE_UP = '_MUP';
constexpr uint32_t B_MOUSE_MOVED = '_MMV';
constexpr uint32_t B_KEY_DOWN = '_KYD';
constexpr uint32_t B_KEY_UP = '_KYU';
constexpr uint32_t B_UNMAPPED_KEY_DOWN = '_UKD';
constexpr uint32_t B_UNMAPPED_KEY_UP = '_UKU';
constexpr uint32_t B_MODIFIERS_CHANGED = '_MCH';
constexpr uint32_t B_WINDOW_ACTIVATED = '_ACT';
constexpr uint32_t B_WINDOW_MOVED = '_WMV';
constexpr uint32_t B_WINDOW_RESIZED = '_WRS';
constexpr uint32_t B_WORKSPACES_CHANGED = '_WCG';
constexpr uint32_t B_WORKSPACE_ACTIVATED = 'BAWS';
constexpr uint32_t B_MINIMIZE = '_WMN';
// A window's redraw round: the area to draw again is its rect "frame" (window coordinates).
constexpr uint32_t B_UPDATE_REQUESTED = '_UPD';

// Cursor data: 68 bytes: size 16, depth 1, hot spot y, hot spot x, 32 bytes of colour bits (a set
// bit is black), 32 bytes of mask, two bytes per row, high bit leftmost.
constexpr int32_t B_CURSOR_DATA_SIZE = 68;
extern const uint8_t B_HAND_CURSOR[B_CURSOR_DATA_SIZE];
extern const uint8_t B_I_BEAM_CURSOR[B_CURSOR_DATA_SIZE];

}  // namespace yolkit
