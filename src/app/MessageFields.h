#pragma once
// The field store behind YMessage, shared by its source files. Internal.
//
// fFields is the ordered array of fields the flat form needs. Each field is one block that never
// moves: this header, its name with a NUL (a longer name given by Rename lives apart), and the
// bytes of its first item when they are small, so that a field of one small item costs one
// allocation. Its items are an array that starts as the one item held in the field itself and
// moves to the heap from the second item on. Messages of more than kLinearFields fields also
// keep an open-addressing index of hash -> position; it only speeds up lookups, so a message
// whose index cannot be allocated works on, scanning.

#include <string.h>

#include <yolxx/app/Message.h>

namespace yol_message {

struct Item {
	void *data;		// copied bytes, kept pointer, or NULL for an item without data
	uint32 size;	// bytes of a copied item; sizeof(void *) for a kept pointer
	bool copied;
	bool inlined;	// the copied bytes lie in the field's block
};

struct Field {
	uint32 hash;
	uint32 nameLength;
	uint32 type;
	int32 count;
	int32 capacity;
	bool ownsName;	// name is a block of its own, not the one in the field's block
	char *name;
	Item *items;	// &first, or a heap array
	Item first;

	const char *Name() const { return name; }
};

// An item to store: a copy of size bytes, a kept pointer (bytes), or a block to adopt.
struct NewItem {
	const void *bytes;
	uint32 size;
	bool copy;
	void *block;	// copy only: malloc'd bytes the message takes over instead of copying
};

constexpr int32 kLinearFields = 8;
// First items up to this size are kept in the field's block.
constexpr uint32 kInlineLimit = 256;
constexpr uint32 kHeaderSize = 61;
// A record without name and data: name length, type, copied flag, data length.
constexpr uint32 kRecordOverhead = 13;
// Kept pointers always take 8 bytes in the flat form.
constexpr uint32 kFlatPointerSize = 8;
constexpr int64 kNoStamp = INT64_MAX;
constexpr uint32 kMaxItemSize = 0x7fffffff;
constexpr uint32 kMessengerItemSize = 44;
constexpr uint32 kFlatMessengerSize = 40;

uint32 HashName(const char *name, uint32 length);

// Names and values are mostly a few bytes: those are copied with fixed-size moves, not a call.
inline void
CopyBytes(void *to, const void *from, uint32 size)
{
	uint8 *target = static_cast<uint8 *>(to);
	const uint8 *source = static_cast<const uint8 *>(from);
	if (size > 16) {
		memcpy(target, source, size);
	} else if (size >= 8) {
		memcpy(target, source, 8);
		memcpy(target + size - 8, source + size - 8, 8);
	} else if (size >= 4) {
		memcpy(target, source, 4);
		memcpy(target + size - 4, source + size - 4, 4);
	} else if (size >= 2) {
		memcpy(target, source, 2);
		memcpy(target + size - 2, source + size - 2, 2);
	} else if (size == 1) {
		target[0] = source[0];
	}
}

// Little-endian integers of the flat form, at any alignment.
inline uint32
Read32(const uint8 *p)
{
	return (uint32)p[0] | (uint32)p[1] << 8 | (uint32)p[2] << 16 | (uint32)p[3] << 24;
}

inline uint64
Read64(const uint8 *p)
{
	return (uint64)Read32(p) | (uint64)Read32(p + 4) << 32;
}

inline void
Write32(uint8 *p, uint32 value)
{
	p[0] = (uint8)value;
	p[1] = (uint8)(value >> 8);
	p[2] = (uint8)(value >> 16);
	p[3] = (uint8)(value >> 24);
}

inline void
Write64(uint8 *p, uint64 value)
{
	Write32(p, (uint32)value);
	Write32(p + 4, (uint32)(value >> 32));
}

// The bytes a record of this item takes in the flat form.
inline uint64
RecordSize(uint32 nameLength, const Item &item)
{
	return (uint64)kRecordOverhead + nameLength + (item.copied ? item.size : kFlatPointerSize);
}

// Whether size bytes at data may be stored as a copied item of the type: fixed-size types need
// their size, strings their NUL, messengers their exact form; no data always may; nothing
// beyond kMaxItemSize.
bool CopyAllowed(uint32 type, const void *data, uint32 size);
// A copied item in a block of its own (none for size 0), or false when memory runs out.
bool MakeCopiedItem(const void *data, uint32 size, Item *item);
// Frees the block of a copied item.
void FreeItem(Item &item);

}	// namespace yol_message
