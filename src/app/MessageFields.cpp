// The ordered field store of YMessage with its name index.

#include "app/MessageFields.h"

#include <stdint.h>
#include <time.h>

#include <new>
#include <utility>

#include "support/Alloc.h"

using namespace yol_message;

namespace yol_message {

// Per-process, so names from untrusted bytes cannot be chosen to collide in the index.
uint64
HashSeed()
{
	// Computed once, on the first call, and fixed from then on. Fields store their hash, and
	// copies take over hashes and whole index tables from other messages, so a changing seed would
	// make names unfindable.
	static const uint64 seed = [] {
		struct timespec now;
		clock_gettime(CLOCK_MONOTONIC, &now);
		uint64 value = (uint64)(uintptr_t)&now ^ ((uint64)(uintptr_t)&HashSeed << 16)
			^ (uint64)now.tv_nsec * 0x9E3779B97F4A7C15ULL ^ (uint64)now.tv_sec;
		return value | 1;
	}();
	return seed;
}

uint32
HashName(const char *name, uint32 length)
{
	return HashName(HashSeed(), name, length);
}

// An empty item succeeds with NULL data and no allocation, so only the return value tells failure.
bool
MakeCopiedItem(const void *data, uint32 size, Item *item)
{
	item->data = NULL;
	item->size = size;
	item->copied = true;
	item->inlined = false;
	if (size > 0) {
		item->data = yol_malloc(size);
		if (item->data == NULL)
			return false;
		memcpy(item->data, data, size);
	}
	return true;
}

// Inlined bytes go with the field's block or the arena, and a kept pointer belongs to whoever
// added it; neither is freed here.
void
FreeItem(Item &item)
{
	if (item.copied && !item.inlined)
		yol_free(item.data);
	item.data = NULL;
}

}	// namespace yol_message

namespace {


// Each part may lie in a different place, so each has its own flag. A field in the arena can still
// own a grown item array or a new name. The block goes last, as the first item and the original
// name lie in it.
void
FreeField(Field *field)
{
	for (int32 i = 0; i < field->count; i++)
		FreeItem(field->items[i]);
	if (field->items != &field->first && !field->itemsInArena)
		yol_free(field->items);
	if (field->ownsName)
		yol_free(field->name);
	if (!field->inArena)
		yol_free(field);
}

// The item a NewItem describes; for a copy that is not inlined, its own block.
bool
MakeStoredItem(const NewItem &item, void *inlineBytes, Item *stored)
{
	if (!item.copy) {
		stored->data = const_cast<void *>(item.bytes);
		stored->size = sizeof(void *);
		stored->copied = false;
		stored->inlined = false;
		return true;
	}
	// A ready block is taken over without copying. This case cannot fail, and when InsertItem
	// gives up earlier the block is still the caller's.
	if (item.block != NULL) {
		stored->data = item.block;
		stored->size = item.size;
		stored->copied = true;
		stored->inlined = false;
		return true;
	}
	if (inlineBytes != NULL) {
		CopyBytes(inlineBytes, item.bytes, item.size);
		stored->data = inlineBytes;
		stored->size = item.size;
		stored->copied = true;
		stored->inlined = true;
		return true;
	}
	return MakeCopiedItem(item.bytes, item.size, stored);
}

}	// namespace

namespace yol_message {

uint32
IndexSlotsFor(int32 count)
{
	// A quarter full when built, so growing stays rare; at most half full before the next.
	uint32 slots = 16;
	// Doubling keeps a power of two, which hash & (slots - 1) needs. Twenty fields ask for 80 and
	// get 128 slots, enough until the 65th field. The upper bound stops the shift before it would
	// reach zero and never end.
	while (slots < (uint32)count * 4 && slots < 0x80000000u)
		slots <<= 1;
	return slots;
}

bool
InArena(const void *arena, const void *p)
{
	if (arena == NULL)
		return false;
	// As integers: p may lie in another block altogether.
	const uintptr_t start = (uintptr_t)arena;
	const uintptr_t at = (uintptr_t)p;
	// Subtracting after the first comparison avoids the overflow that start plus size could have.
	return at >= start && at - start < ArenaBytes(arena);
}

void
FreeIndex(uint32 *index, const void *arena)
{
	if (!InArena(arena, index))
		yol_free(index);
}

// Zero marks an empty slot, hence the cleared table and entries of position + 1. A repeated name
// is not entered, so lookups find its first field, and unique turns false. The table belongs to
// the caller.
bool
BuildIndex(Field *const *fields, int32 count, uint32 **index, uint32 *mask, bool *unique)
{
	const uint32 slots = IndexSlotsFor(count);
	uint32 *table = static_cast<uint32 *>(yol_malloc(sizeof(uint32) * (size_t)slots));
	if (table == NULL)
		return false;
	memset(table, 0, sizeof(uint32) * (size_t)slots);
	*unique = true;
	for (int32 i = 0; i < count; i++) {
		if (!IndexPosition(fields, table, slots - 1, i))
			*unique = false;
	}
	*index = table;
	*mask = slots - 1;
	return true;
}

// A plan too large for memory has size 0 and is refused. A given room must hold plan.Size() bytes.
bool
ArenaBuilder::Start(const ArenaPlan &plan, const uint32 *index, void *room)
{
	const size_t size = plan.Size();
	if (size == 0)
		return false;
	void *arena = room != NULL ? room : yol_malloc(size);
	if (arena == NULL)
		return false;
	// Set before the builder takes the arena: its destructor reads the flag when the build is
	// given up, and must not free memory that lies inside a message's block.
	static_cast<ArenaHeader *>(arena)->inMessageBlock = room != NULL;
	StartIn(arena, size, plan, index);
	return true;
}

// Hands the arena over, so the destructor has nothing left to free. The bytes used are noted in
// the header, where CopyRoom and CopyFieldsWhole read them. Fields and index must be fetched
// before this call.
void *
ArenaBuilder::Release()
{
	void *arena = fArena;
	if (arena != NULL)
		reinterpret_cast<ArenaHeader *>(fArena)->used = fUsed;
	fArena = NULL;
	fFields = NULL;
	fIndex = NULL;
	return arena;
}

}	// namespace yol_message

Field *
YMessage::FindField(const char *name) const
{
	if (name == NULL)
		return NULL;
	const size_t length = strlen(name);
	if (length > UINT32_MAX)
		return NULL;
	return FindField(name, (uint32)length, HashName(name, (uint32)length));
}

Field *
YMessage::FindField(const char *name, uint32 length, uint32 hash) const
{
	if (fIndex != NULL) {
		// Probes from the hash's slot up to the first empty one. That ends because IndexField
		// keeps at least half of the table free.
		for (uint32 slot = hash & fIndexMask;; slot = (slot + 1) & fIndexMask) {
			const uint32 entry = fIndex[slot];
			if (entry == 0)
				return NULL;
			Field *field = fFields[entry - 1];
			if (SameName(field, name, length, hash))
				return field;
		}
	}
	// Without an index, for few fields or when there was no memory for a table, the fields are
	// compared in order. The hash is tested first, so most names are told apart without reading
	// them.
	for (int32 i = 0; i < fFieldCount; i++) {
		if (SameName(fFields[i], name, length, hash))
			return fFields[i];
	}
	return NULL;
}

// Compares addresses, not names. A field left out of the index because its name is a repeat is
// still found by the second loop; -1 means it is not in this message.
int32
YMessage::FieldPosition(const Field *field) const
{
	if (fIndex != NULL) {
		for (uint32 slot = field->hash & fIndexMask;; slot = (slot + 1) & fIndexMask) {
			const uint32 entry = fIndex[slot];
			if (entry == 0)
				break;
			if (fFields[entry - 1] == field)
				return (int32)(entry - 1);
		}
	}
	for (int32 i = 0; i < fFieldCount; i++) {
		if (fFields[i] == field)
			return i;
	}
	return -1;
}

Item *
YMessage::FindItem(const char *name, uint32 type, int32 index) const
{
	Field *field = FindField(name);
	if (field == NULL || field->type != type || index < 0 || index >= field->count)
		return NULL;
	return &field->items[index];
}

// Builds the table anew, since removing a field shifts the positions behind it and renaming
// changes a hash. Failing to get memory is no error: lookups go through the fields in order
// instead. The old table must be released while the arena is still there, as FreeIndex reads its
// size.
void
YMessage::RebuildIndex()
{
	FreeIndex(fIndex, fArena);
	fIndex = NULL;
	fIndexMask = 0;
	if (fFieldCount <= kLinearFields)
		return;
	bool unique;
	if (!BuildIndex(fFields, fFieldCount, &fIndex, &fIndexMask, &unique)) {
		fIndex = NULL;
		fIndexMask = 0;
	}
}

void
YMessage::IndexField(int32 position)
{
	// The new field is already counted. In a table of 64 slots the 33rd field gives 66 > 64, so a
	// new one of 256 is built from all fields, this one included.
	if (fIndex == NULL || (uint64)fFieldCount * 2 > (uint64)fIndexMask + 1) {
		if (fFieldCount > kLinearFields)
			RebuildIndex();
		return;
	}
	// InsertItem has just found the name to be new, so the first empty slot is taken without
	// comparing names.
	uint32 slot = fFields[position]->hash & fIndexMask;
	while (fIndex[slot] != 0)
		slot = (slot + 1) & fIndexMask;
	fIndex[slot] = (uint32)position + 1;
}

// Appends to the field of that name or creates it at the end. Lengths, counts and the flat size
// change only after the allocations they depend on have succeeded, so false leaves the contents as
// they were.
bool
YMessage::InsertItem(const char *name, uint32 length, uint32 hash, uint32 type,
	const NewItem &item)
{
	FieldsChanged();
	Field *field = FindField(name, length, hash);
	if (field != NULL) {
		if (field->type != type)
			return false;
		if (field->count == field->capacity) {
			if (field->capacity > INT32_MAX / 2)
				return false;
			const int32 capacity = field->capacity * 2;
			Item *items;
			// An array inside the field's block or the arena cannot be reallocated and is copied
			// out. The items' bytes stay where they are, so their data pointers remain valid.
			if (field->items == &field->first || field->itemsInArena) {
				items = static_cast<Item *>(yol_malloc(sizeof(Item) * (size_t)capacity));
				if (items != NULL)
					memcpy(items, field->items, sizeof(Item) * (size_t)field->count);
			} else {
				items = static_cast<Item *>(
					yol_realloc(field->items, sizeof(Item) * (size_t)capacity));
			}
			if (items == NULL)
				return false;
			field->items = items;
			// The array is now separately allocated, and FreeField has to free it.
			field->itemsInArena = false;
			field->capacity = capacity;
		}
		Item stored;
		if (!MakeStoredItem(item, NULL, &stored))
			return false;
		field->items[field->count++] = stored;
		fFlatSize += RecordSize(length, stored);
		return true;
	}

	if (fFieldCount == fFieldCapacity) {
		if (fFieldCapacity > INT32_MAX / 2)
			return false;
		// Grows 4, 8, 16 and so on; after adopting an arena of 5 fields the next step is 10.
		const int32 capacity = fFieldCapacity == 0 ? 4 : fFieldCapacity * 2;
		Field **fields;
		if (fFieldsInArena) {
			fields = static_cast<Field **>(yol_malloc(sizeof(Field *) * (size_t)capacity));
			if (fields != NULL)
				memcpy(fields, fFields, sizeof(Field *) * (size_t)fFieldCount);
		} else {
			fields = static_cast<Field **>(
				yol_realloc(fFields, sizeof(Field *) * (size_t)capacity));
		}
		if (fields == NULL)
			return false;
		fFields = fields;
		fFieldsInArena = false;
		fFieldCapacity = capacity;
	}
	// A small first item shares one allocation with its field and name. An empty one is excluded,
	// as its data is to be NULL.
	const bool inlined = item.copy && item.block == NULL && item.size > 0
		&& item.size <= kInlineLimit;
	const size_t blockSize = inlined ? InlineOffset(length) + item.size : sizeof(Field) + length + 1;
	field = static_cast<Field *>(yol_malloc(blockSize));
	if (field == NULL)
		return false;
	char *block = reinterpret_cast<char *>(field);
	// The item is stored before InitField fills in the rest of the block. InitField leaves first
	// alone, and the name ends before InlineOffset, so neither overwrites the other.
	if (!MakeStoredItem(item, inlined ? block + InlineOffset(length) : NULL, &field->first)) {
		yol_free(field);
		return false;
	}
	InitField(field, name, length, hash, type, false);
	fFields[fFieldCount++] = field;
	// Needs the field in the array and counted, because a rebuild goes through all of them.
	IndexField(fFieldCount - 1);
	fFlatSize += RecordSize(length, field->first);
	return true;
}

// The block has room for the old name only, so the new one gets memory of its own. The caller has
// made sure that no other field has this name.
bool
YMessage::RenameField(Field *field, const char *name, uint32 length)
{
	FieldsChanged();
	char *copy = static_cast<char *>(yol_malloc((size_t)length + 1));
	if (copy == NULL)
		return false;
	memcpy(copy, name, length);
	copy[length] = '\0';
	if (field->ownsName)
		yol_free(field->name);
	// Each item's record carries the name: going from 4 to 7 characters with 3 items adds 9 bytes.
	// It has to be done while nameLength is still the old one.
	fFlatSize = fFlatSize - (uint64)field->nameLength * (uint64)field->count
		+ (uint64)length * (uint64)field->count;
	field->name = copy;
	field->ownsName = true;
	field->nameLength = length;
	field->hash = HashName(name, length);
	RebuildIndex();
	return true;
}

void
YMessage::RemoveItemAt(Field *field, int32 index)
{
	FieldsChanged();
	// A field never stays behind without items, which the copies rely on when they read its first
	// item.
	if (field->count == 1) {
		RemoveField(FieldPosition(field));
		return;
	}
	Item &item = field->items[index];
	// Measured before FreeItem, which clears the item's data.
	fFlatSize -= RecordSize(field->nameLength, item);
	FreeItem(item);
	memmove(&field->items[index], &field->items[index + 1],
		sizeof(Item) * (size_t)(field->count - index - 1));
	field->count--;
}

// The fields behind move up one place, which keeps their order but makes their index entries
// stale. The record sizes are subtracted first, as the items are gone after FreeField.
void
YMessage::RemoveField(int32 position)
{
	FieldsChanged();
	Field *field = fFields[position];
	for (int32 i = 0; i < field->count; i++)
		fFlatSize -= RecordSize(field->nameLength, field->items[i]);
	FreeField(field);
	memmove(&fFields[position], &fFields[position + 1],
		sizeof(Field *) * (size_t)(fFieldCount - position - 1));
	fFieldCount--;
	RebuildIndex();
}

void
YMessage::MakeEmpty()
{
	// Read before FieldsChanged, which clears it. When everything lies in the arena, freeing the
	// fields one by one is skipped.
	const bool whole = fWholeInArena;
	FieldsChanged();
	// Messages are mostly emptied before they hold anything (copies, reads, destruction).
	if (fFields == NULL && fIndex == NULL && fArena == NULL)
		return;
	for (int32 i = 0; !whole && i < fFieldCount; i++)
		FreeField(fFields[i]);
	if (!fFieldsInArena && fFields != NULL)
		yol_free(fFields);
	if (fIndex != NULL)
		FreeIndex(fIndex, fArena);
	// Comes last: the fields and the index check above still read from the arena.
	FreeArena(fArena);
	ForgetFields();
}

// Frees nothing. The callers have released or handed over the memory before.
void
YMessage::ForgetFields()
{
	fArena = NULL;
	fFieldsInArena = false;
	fFields = NULL;
	fFieldCount = 0;
	fFieldCapacity = 0;
	fIndex = NULL;
	fIndexMask = 0;
	fFlatSize = kHeaderSize;
}

// Called before each change of the fields. The kept flat bytes would no longer match, and whatever
// is added next may lie outside the arena, so the message no longer counts as whole.
void
YMessage::FieldsChanged()
{
	// Only the owner changes fields, never while another thread flattens the message.
	if (fFlatCache.load(std::memory_order_relaxed) != NULL)
		yol_free(fFlatCache.exchange(NULL, std::memory_order_relaxed));
	fFlatRecords.store(NULL, std::memory_order_relaxed);
	fFlattened.store(false, std::memory_order_relaxed);
	fWholeInArena = false;
}

// Called on a const message, possibly by several threads at once. The first call only marks the
// message as flattened and the second keeps a copy, so a message flattened once never pays for it.
void
YMessage::KeepFlatRecords(const uint8 *records, uint64 count) const
{
	if (fFlatRecords.load(std::memory_order_acquire) != NULL)
		return;
	if (!fFlattened.exchange(true, std::memory_order_relaxed))
		return;
	// Flattened again unchanged: the next flattens copy these bytes. Without memory they are
	// written record by record as before.
	const size_t length = (size_t)(fFlatSize - kHeaderSize);
	void *block = yol_malloc(length > 0 ? length : 1);
	if (block == NULL)
		return;
	memcpy(block, records, length);
	void *expected = NULL;
	// One thread's block gets in; the pointer also tells FieldsChanged what to free.
	if (!fFlatCache.compare_exchange_strong(expected, block, std::memory_order_relaxed)) {
		// Another thread kept the same bytes first.
		yol_free(block);
		return;
	}
	// The count is stored before the release below, so a thread that sees the records by an
	// acquiring load sees their count too.
	fFlatItems.store(count, std::memory_order_relaxed);
	fFlatRecords.store(static_cast<const uint8 *>(block), std::memory_order_release);
}

// Only saves growing step by step. Without memory nothing changes, and InsertItem allocates the
// array itself.
void
YMessage::ReserveFields(int32 count)
{
	if (fFields != NULL || count <= 0)
		return;
	Field **fields = static_cast<Field **>(yol_malloc(sizeof(Field *) * (size_t)count));
	if (fields != NULL) {
		fFields = fields;
		fFieldCapacity = count;
	}
}

// Leaves the message empty and passes the arena to the caller, who has to free it. Valid only
// while no field, name or item has been allocated apart, since those would be lost.
void *
YMessage::DetachWholeArena()
{
	FieldsChanged();
	void *arena = fArena;
	// The fields, their array and index all lie in the arena; nothing else is to be freed.
	if (fIndex != NULL && !InArena(arena, fIndex))
		yol_free(fIndex);
	ForgetFields();
	return arena;
}

void
YMessage::AdoptArena(ArenaBuilder &builder, uint32 *index, uint32 indexMask)
{
	// Mostly the message was emptied just before.
	if (fFields != NULL || fIndex != NULL || fArena != NULL
		|| fFlatCache.load(std::memory_order_relaxed) != NULL) {
		MakeEmpty();
	} else {
		fFlatRecords.store(NULL, std::memory_order_relaxed);
		fFlattened.store(false, std::memory_order_relaxed);
	}
	// All values are fetched before Release, which clears the builder's pointers. The capacity
	// equals the count, so the next new field moves the array out of the arena.
	fFieldCount = builder.FieldCount();
	fFieldCapacity = fFieldCount;
	fFlatSize = builder.FlatSize();
	fFields = builder.Fields();
	fArena = builder.Release();
	fFieldsInArena = fArena != NULL;
	fIndex = index;
	fIndexMask = indexMask;
	fWholeInArena = fArena != NULL;
}

// True when each pointer to the message's own storage leads into the one arena, so that moving all
// of them by the same distance gives a valid copy.
bool
YMessage::CopiesAsBlock() const
{
	return fWholeInArena && fArena != NULL && fFieldsInArena
		&& (fIndex == NULL || InArena(fArena, fIndex));
}

// Adds up what CopyFieldsWhole will build. An existing index keeps its number of slots, so its
// table can be copied unchanged. Four items in a field count four array slots: none for the first,
// two for the second, one for each later one.
void
YMessage::PlanCopy(ArenaPlan *plan) const
{
	if (fIndex != NULL)
		plan->indexSlots = fIndexMask + 1;
	else if (fFieldCount > kLinearFields)
		plan->indexSlots = IndexSlotsFor(fFieldCount);
	for (int32 i = 0; i < fFieldCount; i++) {
		const Field *field = fFields[i];
		// Fields built one by one lie apart: the next ones are fetched while this one is planned.
		if (i + 8 < fFieldCount)
			__builtin_prefetch(fFields[i + 8]);
		plan->AddField(field->nameLength);
		for (int32 k = 0; k < field->count; k++) {
			const Item &item = field->items[k];
			plan->AddItem(NewItem{item.data, item.size, item.copied, NULL}, k);
		}
	}
}

// Must match what CopyFieldsWhole takes: the used bytes for a block copy, the planned size
// otherwise. An empty message needs 0, and so does a plan that is too large.
size_t
YMessage::CopyRoom() const
{
	if (fFieldCount == 0)
		return 0;
	if (CopiesAsBlock())
		return static_cast<const ArenaHeader *>(fArena)->used;
	ArenaPlan plan;
	PlanCopy(&plan);
	return plan.Size();
}

bool
YMessage::CopyFieldsWhole(const YMessage &other, void *room)
{
	// A message built whole is copied as its block, each pointer into it moved along; the flat
	// records it keeps come along too.
	if (other.CopiesAsBlock()) {
		const size_t used = static_cast<const ArenaHeader *>(other.fArena)->used;
		uint8 *arena = static_cast<uint8 *>(room != NULL ? room : yol_malloc(used));
		if (arena == NULL)
			return false;
		memcpy(arena, other.fArena, used);
		// The copy is only as large as the used part, and InArena must not reach beyond it.
		reinterpret_cast<ArenaHeader *>(arena)->size = used;
		reinterpret_cast<ArenaHeader *>(arena)->inMessageBlock = room != NULL;
		const uintptr_t from = (uintptr_t)other.fArena;
		const uintptr_t to = (uintptr_t)arena;
		// With the source at 0x1000 and the copy at 0x5000, a pointer to 0x1040 becomes 0x5040.
		const auto moved = [from, to](auto *p) {
			return reinterpret_cast<decltype(p)>((uintptr_t)p - from + to);
		};
		Field **fields = moved(other.fFields);
		for (int32 i = 0; i < other.fFieldCount; i++) {
			// After the memcpy the array still leads into the source. Each field is moved first
			// and then changed through its new address, which keeps the source untouched.
			Field *field = moved(fields[i]);
			fields[i] = field;
			field->name = moved(field->name);
			field->items = moved(field->items);
			for (int32 k = 0; k < field->count; k++) {
				// Only inlined bytes lie in the arena. Kept pointers and the NULL of empty items
				// stay as they are.
				if (field->items[k].inlined)
					field->items[k].data = moved(field->items[k].data);
			}
		}
		MakeEmpty();
		fFields = fields;
		fFieldCount = other.fFieldCount;
		fFieldCapacity = other.fFieldCount;
		fFlatSize = other.fFlatSize;
		fArena = arena;
		fFieldsInArena = true;
		fIndex = other.fIndex != NULL ? moved(other.fIndex) : NULL;
		fIndexMask = other.fIndex != NULL ? other.fIndexMask : 0;
		fWholeInArena = true;
		const uint8 *kept = other.fFlatRecords.load(std::memory_order_acquire);
		// Records inside the arena were copied with it. Those in the other message's cache are a
		// separate block that the other one frees, so they are not shared.
		if (kept != NULL && InArena(other.fArena, kept)) {
			fFlatItems.store(other.fFlatItems.load(std::memory_order_relaxed),
				std::memory_order_relaxed);
			fFlatRecords.store(moved(kept), std::memory_order_release);
		}
		return true;
	}

	// A message built piece by piece is gathered into a single arena here, so a later copy of the
	// result can be made as one block.
	ArenaPlan plan;
	other.PlanCopy(&plan);
	ArenaBuilder builder;
	if (!builder.Start(plan, NULL, room))
		return false;
	for (int32 i = 0; i < other.fFieldCount; i++) {
		const Field *field = other.fFields[i];
		const Item &first = field->items[0];
		Field *copy = builder.AddField(field->name, field->nameLength, field->hash, field->type,
			NewItem{first.data, first.size, first.copied, NULL});
		for (int32 k = 1; copy != NULL && k < field->count; k++) {
			const Item &item = field->items[k];
			builder.AddItem(copy, NewItem{item.data, item.size, item.copied, NULL});
		}
	}
	// A builder that ran out of room or lacks fields is dropped; CopyFieldsFrom then adds item by
	// item.
	if (!builder.Filled())
		return false;
	// The same names at the same positions: the other's index serves as it is.
	if (other.fIndex != NULL) {
		memcpy(builder.Index(), other.fIndex, sizeof(uint32) * (size_t)plan.indexSlots);
	} else if (plan.indexSlots > 0) {
		for (int32 i = 0; i < builder.FieldCount(); i++) {
			// A repeated name also ends the whole copy and leaves the work to InsertItem.
			if (!IndexPosition(builder.Fields(), builder.Index(), builder.IndexMask(), i))
				return false;
		}
	}
	AdoptArena(builder, builder.Index(), builder.IndexMask());
	return true;
}

// One allocation holds the message and, behind it, the arena of its fields, so deleting the
// message releases both. Changes made later to the copy allocate apart as usual. NULL means no
// memory for the block.
YMessage *
YMessage::NewCopy(const YMessage &other)
{
	// Rounded up so that the arena behind the object is aligned.
	const size_t objectRoom = Aligned(sizeof(YMessage));
	const size_t room = other.CopyRoom();
	if (room > SIZE_MAX - objectRoom)
		return NULL;
	void *block = ::operator new(objectRoom + room, std::nothrow);
	if (block == NULL)
		return NULL;
	YMessage *copy = ::new (block) YMessage();
	copy->fTeam = 0;
	copy->Assign(other, room > 0 ? static_cast<uint8 *>(block) + objectRoom : NULL);
	return copy;
}

// Expects a message without fields, as Assign leaves it. The loop is the way for when no single
// arena could be built.
void
YMessage::CopyFieldsFrom(const YMessage &other, void *room)
{
	if (other.fFieldCount == 0 || CopyFieldsWhole(other, room))
		return;
	ReserveFields(other.fFieldCount);
	for (int32 i = 0; i < other.fFieldCount; i++) {
		const Field *field = other.fFields[i];
		for (int32 k = 0; k < field->count; k++) {
			const Item &item = field->items[k];
			const NewItem copy = {item.data, item.size, item.copied, NULL};
			// An item that finds no memory is left out: assignment cannot fail.
			InsertItem(field->Name(), field->nameLength, field->hash, field->type, copy);
		}
	}
}

// Exchanges the fields only; code and routing stay. The flat caches are dropped on both sides
// first, since they are not exchanged and would describe the wrong fields.
void
YMessage::SwapFields(YMessage &other)
{
	FieldsChanged();
	other.FieldsChanged();
	std::swap(fFields, other.fFields);
	std::swap(fFieldCount, other.fFieldCount);
	std::swap(fFieldCapacity, other.fFieldCapacity);
	std::swap(fIndex, other.fIndex);
	std::swap(fIndexMask, other.fIndexMask);
	std::swap(fFlatSize, other.fFlatSize);
	std::swap(fArena, other.fArena);
	std::swap(fFieldsInArena, other.fFieldsInArena);
}

// On success the message owns the item's bytes; on false they remain the caller's. Both records
// are measured before the old item is freed.
bool
YMessage::ReplaceItem(const char *name, uint32 type, int32 index, const Item &item)
{
	Item *old = FindItem(name, type, index);
	if (old == NULL)
		return false;
	FieldsChanged();
	const uint32 nameLength = FindField(name)->nameLength;
	fFlatSize = fFlatSize - RecordSize(nameLength, *old) + RecordSize(nameLength, item);
	FreeItem(*old);
	*old = item;
	return true;
}
