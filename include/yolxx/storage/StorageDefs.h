#pragma once
// Constants of the storage classes: open modes and access bits of YFile, seek origins.

#include <yolxx/support/SupportDefs.h>

// Open modes: one access value, plus flags.
constexpr uint32 Y_READ_ONLY = 0;
constexpr uint32 Y_WRITE_ONLY = 1;
constexpr uint32 Y_READ_WRITE = 2;  // wins over Y_WRITE_ONLY
constexpr uint32 Y_FAIL_IF_EXISTS = 0x4;  // only together with Y_CREATE_FILE
constexpr uint32 Y_CREATE_FILE = 0x8;
constexpr uint32 Y_ERASE_FILE = 0x10;
constexpr uint32 Y_OPEN_AT_END = 0x20;

// Access bits of files that are created.
constexpr uint32 Y_USER_READ = 0x1;
constexpr uint32 Y_USER_WRITE = 0x2;
constexpr uint32 Y_USER_EXEC = 0x4;
constexpr uint32 Y_GROUP_READ = 0x8;
constexpr uint32 Y_GROUP_WRITE = 0x10;
constexpr uint32 Y_GROUP_EXEC = 0x20;
constexpr uint32 Y_OTHERS_READ = 0x40;
constexpr uint32 Y_OTHERS_WRITE = 0x80;
constexpr uint32 Y_OTHERS_EXEC = 0x100;

// Seek origins; any other value counts from the start.
constexpr uint32 Y_SEEK_SET = 0;
constexpr uint32 Y_SEEK_CUR = 1;
constexpr uint32 Y_SEEK_END = 2;
