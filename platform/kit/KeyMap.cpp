// The kit's key map: a US layout over the platform's key codes, built once, copied out by
// get_key_map.

#include <stdlib.h>
#include <string.h>

#include <string>

#include "platform/kit/KeyMapData.h"

namespace yolkit {
namespace detail {

namespace {

// One key's bytes without and with shift. The key indexes tables of 128 entries, so it must stay
// in 0 to 127, and the strings end at their first NUL.
struct KeyDef {
	int32_t key;
	const char *normal;
	const char *shifted;
};

// Keys that give characters; the rest (modifiers, lock keys) give none.
const KeyDef kKeys[] = {
	{0x01, "\x1b", "\x1b"},	// escape
	{0x02, "\x10", "\x10"}, {0x03, "\x10", "\x10"}, {0x04, "\x10", "\x10"}, {0x05, "\x10", "\x10"},
	{0x06, "\x10", "\x10"}, {0x07, "\x10", "\x10"}, {0x08, "\x10", "\x10"}, {0x09, "\x10", "\x10"},
	{0x0a, "\x10", "\x10"}, {0x0b, "\x10", "\x10"}, {0x0c, "\x10", "\x10"}, {0x0d, "\x10", "\x10"},
	{0x11, "`", "~"}, {0x12, "1", "!"}, {0x13, "2", "@"}, {0x14, "3", "#"}, {0x15, "4", "$"},
	{0x16, "5", "%"}, {0x17, "6", "^"}, {0x18, "7", "&"}, {0x19, "8", "*"}, {0x1a, "9", "("},
	{0x1b, "0", ")"}, {0x1c, "-", "_"}, {0x1d, "=", "+"},
	{0x1e, "\x08", "\x08"},	// backspace
	{0x1f, "\x05", "\x05"},	// insert
	{0x20, "\x01", "\x01"},	// home
	{0x21, "\x0b", "\x0b"},	// page up
	{0x23, "/", "/"}, {0x24, "*", "*"}, {0x25, "-", "-"},
	{0x26, "\x09", "\x09"},	// tab
	{0x27, "q", "Q"}, {0x28, "w", "W"}, {0x29, "e", "E"}, {0x2a, "r", "R"}, {0x2b, "t", "T"},
	{0x2c, "y", "Y"}, {0x2d, "u", "U"}, {0x2e, "i", "I"}, {0x2f, "o", "O"}, {0x30, "p", "P"},
	{0x31, "[", "{"}, {0x32, "]", "}"}, {0x33, "\\", "|"},
	{0x34, "\x7f", "\x7f"},	// delete
	{0x35, "\x04", "\x04"},	// end
	{0x36, "\x0c", "\x0c"},	// page down
	{0x37, "7", "7"}, {0x38, "8", "8"}, {0x39, "9", "9"}, {0x3a, "+", "+"},
	{0x3c, "a", "A"}, {0x3d, "s", "S"}, {0x3e, "d", "D"}, {0x3f, "f", "F"}, {0x40, "g", "G"},
	{0x41, "h", "H"}, {0x42, "j", "J"}, {0x43, "k", "K"}, {0x44, "l", "L"}, {0x45, ";", ":"},
	{0x46, "'", "\""},
	{0x47, "\x0a", "\x0a"},	// enter
	{0x48, "4", "4"}, {0x49, "5", "5"}, {0x4a, "6", "6"},
	{0x4c, "z", "Z"}, {0x4d, "x", "X"}, {0x4e, "c", "C"}, {0x4f, "v", "V"}, {0x50, "b", "B"},
	{0x51, "n", "N"}, {0x52, "m", "M"}, {0x53, ",", "<"}, {0x54, ".", ">"}, {0x55, "/", "?"},
	{0x57, "\x1e", "\x1e"},	// up
	{0x58, "1", "1"}, {0x59, "2", "2"}, {0x5a, "3", "3"},
	{0x5b, "\x0a", "\x0a"},	// keypad enter
	{0x5e, " ", " "},
	{0x61, "\x1c", "\x1c"},	// left
	{0x62, "\x1f", "\x1f"},	// down
	{0x63, "\x1d", "\x1d"},	// right
	{0x64, "0", "0"}, {0x65, ".", "."},
};

// The map's offsets count from the start of chars, so the two belong together. Being offsets and
// not pointers, they survive the string growing and being copied.
struct BuiltMap {
	key_map map;
	std::string chars;
};

// Appends a length byte and the bytes, and returns the offset of the length byte. With one byte
// already stored, escape's normal entry lands at 1 and its shifted one at 3. The length has to fit
// in one byte.
int32_t add_entry(std::string &chars, const char *bytes)
{
	int32_t offset = (int32_t)chars.size();
	size_t length = strlen(bytes);
	chars.push_back((char)length);
	chars.append(bytes, length);
	return offset;
}

BuiltMap *build()
{
	BuiltMap *built = new BuiltMap;
	key_map &m = built->map;
	// Zeroed tables send each key that kKeys does not list to offset 0, the empty entry, which
	// must therefore be stored before any add_entry call.
	memset(&m, 0, sizeof(m));
	m.version = 3;
	m.caps_key = 0x3b;
	m.scroll_key = 0x0f;
	m.num_key = 0x22;
	m.left_shift_key = 0x4b;
	m.right_shift_key = 0x56;
	m.left_command_key = 0x5d;
	m.right_command_key = 0x5f;
	m.left_control_key = 0x5c;
	m.right_control_key = 0x60;
	m.left_option_key = 0x66;
	m.right_option_key = 0x67;
	m.menu_key = 0x68;
	std::string &chars = built->chars;
	chars.push_back('\0');	// offset 0: no character
	for (const KeyDef &k : kKeys) {
		// Caps lock and control treat only single lower-case ASCII letters specially.
		bool letter = k.normal[0] >= 'a' && k.normal[0] <= 'z' && k.normal[1] == '\0';
		int32_t normal = add_entry(chars, k.normal);
		int32_t shifted = add_entry(chars, k.shifted);
		int32_t control = normal;
		if (letter) {
			// Keeps the low five bits: 'c' is 0x63 and gives 0x03. Other keys send their normal
			// bytes under control.
			char code[2] = {(char)(k.normal[0] & 0x1f), '\0'};
			control = add_entry(chars, code);
		}
		m.normal_map[k.key] = normal;
		m.shift_map[k.key] = shifted;
		// Caps lock swaps the two cases of letters and leaves the rest alone: with caps, "a" gives
		// "A" and "1" stays "1"; with caps and shift they give "a" and "!".
		m.caps_map[k.key] = letter ? shifted : normal;
		m.caps_shift_map[k.key] = letter ? normal : shifted;
		// The option tables reuse the same offsets, so option alone changes no character.
		m.option_map[k.key] = m.normal_map[k.key];
		m.option_shift_map[k.key] = m.shift_map[k.key];
		m.option_caps_map[k.key] = m.caps_map[k.key];
		m.option_caps_shift_map[k.key] = m.caps_shift_map[k.key];
		m.control_map[k.key] = control;
	}
	return built;
}

const BuiltMap &built_map()
{
	// The static's initialisation runs once even when threads race here. The map is not deleted or
	// changed afterwards, so pointers into it stay good until the process ends.
	static const BuiltMap *sMap = build();
	return *sMap;
}

}  // namespace

const key_map &builtin_key_map()
{
	return built_map().map;
}

// The buffer holds NUL bytes, the first at offset 0, so it must be read by size or by entry
// lengths, not as a C string. A NULL size is accepted.
const char *builtin_key_chars(int32_t *size)
{
	const BuiltMap &b = built_map();
	if (size != NULL)
		*size = (int32_t)b.chars.size();
	return b.chars.data();
}

// On success bytes points into the shared buffer and has no terminator: the next entry's length
// byte may follow, so use length. On false both outputs are left untouched.
bool key_bytes(uint32_t modifiers, int32_t key, const char **bytes, int32_t *length)
{
	if (key < 0 || key > 127)
		return false;
	const BuiltMap &b = built_map();
	const key_map &m = b.map;
	bool shift = (modifiers & B_SHIFT_KEY) != 0;
	bool caps = (modifiers & B_CAPS_LOCK) != 0;
	const int32_t *table;
	// Control wins over option, shift and caps lock; option comes next and still heeds the other
	// two.
	if ((modifiers & B_CONTROL_KEY) != 0)
		table = m.control_map;
	else if ((modifiers & B_OPTION_KEY) != 0)
		table = shift && caps ? m.option_caps_shift_map
			: shift			  ? m.option_shift_map
			: caps			  ? m.option_caps_map
							  : m.option_map;
	else
		table = shift && caps ? m.caps_shift_map
			: shift			  ? m.shift_map
			: caps			  ? m.caps_map
							  : m.normal_map;
	const char *entry = b.chars.data() + table[key];
	if (entry[0] == 0)
		return false;
	*bytes = entry + 1;
	*length = (uint8_t)entry[0];
	return true;
}

// Reverse lookup through the normal table, then the shifted one, lowest key code first. "1" gives
// 0x12, not 0x58; "+" gives 0x3a unshifted, although shift with 0x1d makes it too; "A" gives 0x3c
// with shifted set.
int32_t key_for_character(const char *bytes, int32_t length, bool *shifted)
{
	const BuiltMap &b = built_map();
	const int32_t *tables[] = {b.map.normal_map, b.map.shift_map};
	for (int t = 0; t < 2; t++) {
		for (int32_t key = 1; key < 128; key++) {
			const char *entry = b.chars.data() + tables[t][key];
			// Comparing the length first keeps memcmp within the entry and stops a prefix from
			// matching.
			if (entry[0] == length && memcmp(entry + 1, bytes, (size_t)length) == 0) {
				if (shifted != NULL)
					*shifted = t == 1;
				return key;
			}
		}
	}
	if (shifted != NULL)
		*shifted = false;
	// No listed key has code 0, so it can stand for "not found".
	return 0;
}

}  // namespace detail

// Either argument may be NULL to skip that part. The allocations are independent, so one can
// succeed while the other fails and still needs freeing. The copied offsets fit the copied buffer,
// and changing the copies leaves the kit's own map alone.
void get_key_map(key_map **map, char **key_buffer)
{
	const detail::BuiltMap &b = detail::built_map();
	if (map != NULL) {
		*map = static_cast<key_map *>(malloc(sizeof(key_map)));
		if (*map != NULL)
			memcpy(*map, &b.map, sizeof(key_map));
	}
	if (key_buffer != NULL) {
		*key_buffer = static_cast<char *>(malloc(b.chars.size()));
		if (*key_buffer != NULL)
			memcpy(*key_buffer, b.chars.data(), b.chars.size());
	}
}

}  // namespace yolkit
