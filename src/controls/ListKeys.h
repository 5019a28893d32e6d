#pragma once
// The single-byte key codes the list views act on.

namespace list_keys {

constexpr char kHome = 1;
constexpr char kEnd = 4;
constexpr char kEnter = 10;
constexpr char kEscape = 27;
constexpr char kLeft = 28;
constexpr char kRight = 29;
constexpr char kUp = 30;
constexpr char kDown = 31;
constexpr char kSpace = 32;

}	// namespace list_keys
