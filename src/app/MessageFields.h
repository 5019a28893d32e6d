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
//
// Copies and unflattened messages are built whole in one block, the arena, sized up front: the
// field array, the item arrays of fields of several items, the name index, and every field with
// its name and all its bytes. Parts in the arena are never freed one by one: what is removed or
// replaced stays until the message is emptied, and an array that grows moves to the heap. A
// message read again and again reuses its arena while it holds every field whole.

#include <stdint.h>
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
	bool inArena;	// the field's block lies in the message's arena
	bool itemsInArena;	// items is an array in the arena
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

// The seed of every name hash of this process.
uint64 HashSeed();
uint32 HashName(const char *name, uint32 length);

// HashName with the seed fetched once, for loops over many names.
inline uint32
HashName(uint64 seed, const char *name, uint32 length)
{
	uint64 hash = seed ^ ((uint64)length * 0x9E3779B97F4A7C15ULL);
	const uint8 *p = reinterpret_cast<const uint8 *>(name);
	uint32 left = length;
	for (; left > 8; p += 8, left -= 8) {
		uint64 chunk;
		memcpy(&chunk, p, 8);
		hash = (hash ^ chunk) * 0xbf58476d1ce4e5b9ULL;
		hash ^= hash >> 31;
	}
	// The last bytes in whole loads (overlapping ones when short), the length being mixed in.
	uint64 tail;
	if (left == 8 || length > 8) {
		memcpy(&tail, p + left - 8, 8);
	} else if (left >= 4) {
		uint32 low, high;
		memcpy(&low, p, 4);
		memcpy(&high, p + left - 4, 4);
		tail = (uint64)low | (uint64)high << 32;
	} else if (left > 0) {
		tail = (uint64)p[0] | (uint64)p[left / 2] << 8 | (uint64)p[left - 1] << 16;
	} else {
		tail = 0;
	}
	hash = (hash ^ tail) * 0x94d049bb133111ebULL;
	hash ^= hash >> 32;
	hash *= 0xff51afd7ed558ccdULL;
	hash ^= hash >> 29;
	return (uint32)hash;
}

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

// Names are mostly a few bytes: compared and searched with whole loads, not a call.
inline bool
SameBytes(const void *a, const void *b, uint32 size)
{
	const uint8 *x = static_cast<const uint8 *>(a);
	const uint8 *y = static_cast<const uint8 *>(b);
	if (size > 16)
		return memcmp(x, y, size) == 0;
	if (size >= 8) {
		uint64 x0, x1, y0, y1;
		memcpy(&x0, x, 8);
		memcpy(&y0, y, 8);
		memcpy(&x1, x + size - 8, 8);
		memcpy(&y1, y + size - 8, 8);
		return ((x0 ^ y0) | (x1 ^ y1)) == 0;
	}
	if (size >= 4) {
		uint32 x0, x1, y0, y1;
		memcpy(&x0, x, 4);
		memcpy(&y0, y, 4);
		memcpy(&x1, x + size - 4, 4);
		memcpy(&y1, y + size - 4, 4);
		return ((x0 ^ y0) | (x1 ^ y1)) == 0;
	}
	for (uint32 i = 0; i < size; i++) {
		if (x[i] != y[i])
			return false;
	}
	return true;
}

// Whether a zero byte lies among the size bytes at p.
inline bool
HasZeroByte(const uint8 *p, uint32 size)
{
	if (size > 16)
		return memchr(p, '\0', size) != NULL;
	const uint64 low = 0x0101010101010101ULL;
	const uint64 high = 0x8080808080808080ULL;
	if (size >= 8) {
		uint64 a, b;
		memcpy(&a, p, 8);
		memcpy(&b, p + size - 8, 8);
		return (((a - low) & ~a) | ((b - low) & ~b)) & high;
	}
	if (size >= 4) {
		uint32 a, b;
		memcpy(&a, p, 4);
		memcpy(&b, p + size - 4, 4);
		return (((a - (uint32)low) & ~a) | ((b - (uint32)low) & ~b)) & (uint32)high;
	}
	return size > 0 && (p[0] == 0 || p[size / 2] == 0 || p[size - 1] == 0);
}

// Little-endian integers of the flat form, at any alignment: one load or store on little-endian
// machines.
inline uint32
Read32(const uint8 *p)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
	uint32 value;
	memcpy(&value, p, sizeof(value));
	return value;
#else
	return (uint32)p[0] | (uint32)p[1] << 8 | (uint32)p[2] << 16 | (uint32)p[3] << 24;
#endif
}

inline uint64
Read64(const uint8 *p)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
	uint64 value;
	memcpy(&value, p, sizeof(value));
	return value;
#else
	return (uint64)Read32(p) | (uint64)Read32(p + 4) << 32;
#endif
}

inline void
Write32(uint8 *p, uint32 value)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
	memcpy(p, &value, sizeof(value));
#else
	p[0] = (uint8)value;
	p[1] = (uint8)(value >> 8);
	p[2] = (uint8)(value >> 16);
	p[3] = (uint8)(value >> 24);
#endif
}

inline void
Write64(uint8 *p, uint64 value)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
	memcpy(p, &value, sizeof(value));
#else
	Write32(p, (uint32)value);
	Write32(p + 4, (uint32)(value >> 32));
#endif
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

// The room a set of whole fields takes in an arena: counted first, then filled in the same
// order by an ArenaBuilder.
struct ArenaPlan {
	int32 fields = 0;
	uint64 runItems = 0;	// items of fields of more than one item
	uint64 bytes = 0;		// field blocks and item bytes
	uint32 indexSlots = 0;	// of a name index in the arena too (a power of two), or 0

	void AddField(uint32 nameLength);
	// An item of the field planned last, position its place in the field.
	void AddItem(const NewItem &item, int32 position);
	// Bytes of other use.
	void AddBytes(uint32 size);
	// The arena's size, or 0 when it cannot be that large.
	size_t Size() const;
};

// Whether p lies in the arena (which may be NULL).
bool InArena(const void *arena, const void *p);
// Frees an index unless it lies in the arena.
void FreeIndex(uint32 *index, const void *arena);
// The slots an index of count fields starts with.
uint32 IndexSlotsFor(int32 count);

// An open-addressing table of the positions (+ 1) of the fields, at most half full: *index and
// *mask, or false when memory runs out. *unique tells whether no two fields share a name.
bool BuildIndex(Field *const *fields, int32 count, uint32 **index, uint32 *mask, bool *unique);

// Fills an arena planned by an ArenaPlan with fields and their items, in the planned order.
class ArenaBuilder {
public:
	ArenaBuilder() = default;
	~ArenaBuilder();
	ArenaBuilder(const ArenaBuilder &) = delete;
	ArenaBuilder &operator=(const ArenaBuilder &) = delete;

	// False when the arena cannot be allocated. With index, the planned index starts as a copy
	// of it, so the fields must come in the positions it holds; room, when given, is a block of
	// the plan's size in a posted copy.
	bool Start(const ArenaPlan &plan, const uint32 *index = NULL, void *room = NULL);
	// Builds in a block of size bytes from yol_malloc, planned with plan or larger.
	void StartIn(void *arena, size_t size, const ArenaPlan &plan, const uint32 *index = NULL);
	// The field block with its first item; every item's bytes are copied into the arena.
	Field *AddField(const char *name, uint32 length, uint32 hash, uint32 type,
		const NewItem &first);
	void AddItem(Field *field, const NewItem &item);
	// Enters the field added last into the planned index; false when a field of its name is
	// there already.
	bool IndexLast();
	// Enters the field added last, known to have a name of its own.
	void IndexLastUnique();
	// Room for bytes planned with AddBytes, or NULL.
	uint8 *TakeBytes(uint32 size);

	int32 FieldCount() const { return fFieldCount; }
	uint64 FlatSize() const { return fFlatSize; }
	// False when the fields did not come as planned.
	bool Filled() const { return !fOverflow && fFieldCount == fPlannedFields; }
	Field **Fields() const { return fFields; }
	uint32 *Index() const { return fIndex; }
	uint32 IndexMask() const { return fIndexMask; }
	// Gives the arena away; the builder is empty afterwards.
	void *Release();

private:
	uint8 *Take(size_t size);
	void Store(const NewItem &item, Item *stored);

	uint8 *fArena = NULL;
	size_t fSize = 0;
	Field **fFields = NULL;
	int32 fFieldCount = 0;
	int32 fPlannedFields = 0;
	Item *fRunItems = NULL;	// the next free item of the item arrays
	Item *fRunItemsEnd = NULL;
	uint32 *fIndex = NULL;
	uint32 fIndexMask = 0;
	size_t fUsed = 0;
	bool fOverflow = false;
	uint64 fFlatSize = kHeaderSize;
};
// A copied item in a block of its own (none for size 0), or false when memory runs out.
bool MakeCopiedItem(const void *data, uint32 size, Item *item);
// Frees the block of a copied item.
void FreeItem(Item &item);

}	// namespace yol_message

#include "app/MessageArena.h"
