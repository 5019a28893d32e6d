#pragma once
// The kit's one key map (a US layout), read by get_key_map and by the screen when it turns key
// codes into characters. Private to the kit.

#include <stdint.h>

#include "platform/kit/InterfaceDefs.h"

namespace yolkit {
namespace detail {

const key_map &builtin_key_map();
// The character buffer and its size.
const char *builtin_key_chars(int32_t *size);
// The bytes a key gives with the modifiers (control, then option, caps lock and shift choose the
// table); false when it gives none.
bool key_bytes(uint32_t modifiers, int32_t key, const char **bytes, int32_t *length);
// The key that gives a character without modifiers or with shift; 0 when none does.
int32_t key_for_character(const char *bytes, int32_t length, bool *shifted);

}  // namespace detail
}  // namespace yolkit
