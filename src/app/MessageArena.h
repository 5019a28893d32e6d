#pragma once
// The hot parts of building fields whole in an arena, inline for the loops of Unflatten and the
// copies. Internal; included by MessageFields.h.

#include "support/Alloc.h"

namespace yol_message {

inline bool
CopyAllowed(uint32 type, const void *data, uint32 size)
{
	if (size == 0)
		return true;
	if (size > kMaxItemSize)
		return false;
	switch (type) {
	case Y_BOOL_TYPE:
	case Y_INT8_TYPE:
		return size == 1;
	case Y_INT16_TYPE:
		return size == 2;
	case Y_INT32_TYPE:
	case Y_FLOAT_TYPE:
		return size == 4;
	case Y_INT64_TYPE:
	case Y_DOUBLE_TYPE:
	case Y_POINT_TYPE:
		return size == 8;
	case Y_RECT_TYPE:
		return size == 16;
	case Y_STRING_TYPE:
		return static_cast<const char *>(data)[size - 1] == '\0';
	case Y_MESSENGER_TYPE: {
		if (size != kMessengerItemSize)
			return false;
		uint32 inner;
		memcpy(&inner, data, sizeof(inner));
		return inner == kFlatMessengerSize;
	}
	default:
		return true;
	}
}

inline bool
SameName(const Field *field, const char *name, uint32 length, uint32 hash)
{
	return field->hash == hash && field->nameLength == length
		&& SameBytes(field->name, name, length);
}

constexpr size_t kAlign = alignof(max_align_t);

// Sizes rounded up so that what follows is aligned as malloc aligns.
inline size_t
Aligned(size_t size)
{
	return (size + kAlign - 1) / kAlign * kAlign;
}

// The arena starts with its own size, so what lies in it can be told apart.
struct ArenaHeader {
	size_t size;
	size_t used;	// the bytes the fields take, once built
	// The arena lies in the block of a posted copy (YMessage::NewCopy) and goes with it.
	bool inMessageBlock;
};

inline size_t
ArenaHeaderSize()
{
	return Aligned(sizeof(ArenaHeader));
}

inline size_t
ArenaBytes(const void *arena)
{
	return static_cast<const ArenaHeader *>(arena)->size;
}

// Where the first item's bytes start in a field's block.
inline size_t
InlineOffset(uint32 nameLength)
{
	return Aligned(sizeof(Field) + nameLength + 1);
}

// The field's header and name in its block; the first item is for the caller to set.
inline void
InitField(Field *field, const char *name, uint32 length, uint32 hash, uint32 type, bool inArena)
{
	field->hash = hash;
	field->nameLength = length;
	field->type = type;
	field->count = 1;
	field->capacity = 1;
	field->ownsName = false;
	field->inArena = inArena;
	field->itemsInArena = false;
	field->name = reinterpret_cast<char *>(field) + sizeof(Field);
	CopyBytes(field->name, name, length);
	field->name[length] = '\0';
	field->items = &field->first;
}

// Puts position + 1 into the table, unless a field of the same name is there already.
inline bool
IndexPosition(Field *const *fields, uint32 *index, uint32 mask, int32 position)
{
	const Field *field = fields[position];
	uint32 slot = field->hash & mask;
	for (;; slot = (slot + 1) & mask) {
		const uint32 entry = index[slot];
		if (entry == 0)
			break;
		if (SameName(fields[entry - 1], field->name, field->nameLength, field->hash))
			return false;
	}
	index[slot] = (uint32)position + 1;
	return true;
}

inline void
ArenaPlan::AddField(uint32 nameLength)
{
	fields++;
	bytes += InlineOffset(nameLength);
}

inline void
ArenaPlan::AddItem(const NewItem &item, int32 position)
{
	if (position == 1)
		runItems += 2;
	else if (position > 1)
		runItems++;
	if (item.copy)
		bytes += Aligned(item.size);
}

inline void
ArenaPlan::AddBytes(uint32 size)
{
	bytes += Aligned(size);
}

inline size_t
ArenaPlan::Size() const
{
	const uint64 size = ArenaHeaderSize() + Aligned(sizeof(Field *) * (uint64)fields)
		+ Aligned(sizeof(Item) * runItems) + Aligned(sizeof(uint32) * (uint64)indexSlots) + bytes;
	if (fields < 0 || runItems > UINT32_MAX || size > (uint64)SIZE_MAX / 2)
		return 0;
	return (size_t)size;
}

// Frees an arena (NULL too) unless it lies in a posted copy's block.
inline void
FreeArena(void *arena)
{
	if (arena != NULL && !static_cast<ArenaHeader *>(arena)->inMessageBlock)
		yol_free(arena);
}

inline
ArenaBuilder::~ArenaBuilder()
{
	FreeArena(fArena);
}

inline void
ArenaBuilder::StartIn(void *arena, size_t size, const ArenaPlan &plan, const uint32 *index)
{
	fArena = static_cast<uint8 *>(arena);
	fSize = size;
	reinterpret_cast<ArenaHeader *>(fArena)->size = size;
	fPlannedFields = plan.fields;
	fUsed = ArenaHeaderSize();
	fFields = reinterpret_cast<Field **>(fArena + fUsed);
	fUsed += Aligned(sizeof(Field *) * (size_t)plan.fields);
	fRunItems = reinterpret_cast<Item *>(fArena + fUsed);
	fRunItemsEnd = fRunItems + plan.runItems;
	fUsed += Aligned(sizeof(Item) * (size_t)plan.runItems);
	if (plan.indexSlots > 0) {
		fIndex = reinterpret_cast<uint32 *>(fArena + fUsed);
		fIndexMask = plan.indexSlots - 1;
		if (index != NULL)
			memcpy(fIndex, index, sizeof(uint32) * (size_t)plan.indexSlots);
		else
			memset(fIndex, 0, sizeof(uint32) * (size_t)plan.indexSlots);
		fUsed += Aligned(sizeof(uint32) * (size_t)plan.indexSlots);
	}
}

inline bool
ArenaBuilder::IndexLast()
{
	if (fIndex == NULL || fFieldCount == 0)
		return false;
	return IndexPosition(fFields, fIndex, fIndexMask, fFieldCount - 1);
}

inline void
ArenaBuilder::IndexLastUnique()
{
	uint32 slot = fFields[fFieldCount - 1]->hash & fIndexMask;
	while (fIndex[slot] != 0)
		slot = (slot + 1) & fIndexMask;
	fIndex[slot] = (uint32)fFieldCount;
}

inline uint8 *
ArenaBuilder::Take(size_t size)
{
	if (size > fSize - fUsed) {
		fOverflow = true;
		return NULL;
	}
	uint8 *p = fArena + fUsed;
	fUsed += size;
	return p;
}

inline uint8 *
ArenaBuilder::TakeBytes(uint32 size)
{
	return Take(Aligned(size));
}

inline void
ArenaBuilder::Store(const NewItem &item, Item *stored)
{
	stored->copied = item.copy;
	stored->inlined = false;
	if (!item.copy) {
		stored->data = const_cast<void *>(item.bytes);
		stored->size = sizeof(void *);
		return;
	}
	stored->size = item.size;
	stored->data = NULL;
	if (item.size == 0)
		return;
	uint8 *bytes = Take(Aligned(item.size));
	if (bytes == NULL) {
		stored->size = 0;
		return;
	}
	CopyBytes(bytes, item.bytes, item.size);
	stored->data = bytes;
	stored->inlined = true;
}

inline Field *
ArenaBuilder::AddField(const char *name, uint32 length, uint32 hash, uint32 type,
	const NewItem &first)
{
	// The field's block and the bytes of its first item, taken at once.
	const size_t head = InlineOffset(length);
	const size_t size = head + (first.copy ? Aligned(first.size) : 0);
	if (fFieldCount >= fPlannedFields || size > fSize - fUsed) {
		fOverflow = true;
		return NULL;
	}
	uint8 *block = fArena + fUsed;
	fUsed += size;
	Field *field = reinterpret_cast<Field *>(block);
	InitField(field, name, length, hash, type, true);
	Item &stored = field->first;
	stored.copied = first.copy;
	stored.inlined = false;
	if (!first.copy) {
		stored.data = const_cast<void *>(first.bytes);
		stored.size = sizeof(void *);
	} else {
		stored.size = first.size;
		stored.data = NULL;
		if (first.size > 0) {
			CopyBytes(block + head, first.bytes, first.size);
			stored.data = block + head;
			stored.inlined = true;
		}
	}
	fFields[fFieldCount++] = field;
	fFlatSize += RecordSize(length, stored);
	return field;
}

inline void
ArenaBuilder::AddItem(Field *field, const NewItem &item)
{
	// The fields of several items take their arrays one after another.
	const bool first = field->items == &field->first;
	if (fRunItemsEnd - fRunItems < (first ? 2 : 1)
		|| (!first && field->items + field->count != fRunItems)) {
		fOverflow = true;
		return;
	}
	if (first) {
		*fRunItems = field->first;
		field->items = fRunItems++;
		field->itemsInArena = true;
	}
	Store(item, fRunItems);
	fFlatSize += RecordSize(field->nameLength, *fRunItems);
	fRunItems++;
	field->count++;
	field->capacity = field->count;
}

}	// namespace yol_message
