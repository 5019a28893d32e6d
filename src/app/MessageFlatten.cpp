// The flat form of a message, and reading it back from bytes of any origin.
//
// Header (61 bytes, little-endian, no padding):
//   0 total  4 what  8 team  16 target token  24 target stamp  32 reply token  40 reply stamp
//   48 port marker (1 with a reply port, else 0)  52 is-reply flag  53 item count (uint64)
// Record per item: name length L, L name bytes, type, copied flag (1 byte), data length D,
// D data bytes. A kept pointer is written as its 8-byte value and read back from 4 or 8 bytes.

#include <yolxx/app/Message.h>

#include <stdint.h>
#include <string.h>

#include "app/CurrentTeam.h"
#include "app/MessageFields.h"
#include "support/Alloc.h"

using namespace yol_message;

uint32
YMessage::FlattenedSize() const
{
	return fFlatSize > UINT32_MAX ? 0 : (uint32)fFlatSize;
}

bool
YMessage::Flatten(char *buffer, uint32 size) const
{
	if (buffer == NULL || size < kHeaderSize || fFlatSize > size)
		return false;
	uint8 *out = reinterpret_cast<uint8 *>(buffer);
	Write32(out, (uint32)fFlatSize);
	Write32(out + 4, what);
	Write64(out + 8, (uint64)fTeam);
	Write64(out + 16, fTargetToken);
	Write64(out + 24, (uint64)fTargetStamp);
	Write64(out + 32, fReplyToken);
	Write64(out + 40, (uint64)fReplyStamp);
	Write32(out + 48, fReplyPort != NULL ? 1 : 0);
	out[52] = fIsReply ? 1 : 0;
	if (const uint8 *kept = fFlatRecords.load(std::memory_order_acquire)) {
		memcpy(out + kHeaderSize, kept, (size_t)(fFlatSize - kHeaderSize));
		Write64(out + 53, fFlatItems.load(std::memory_order_relaxed));
		return true;
	}

	uint64 count = 0;
	uint8 *p = out + kHeaderSize;
	for (int32 i = 0; i < fFieldCount; i++) {
		const Field *field = fFields[i];
		for (int32 k = 0; k < field->count; k++) {
			const Item &item = field->items[k];
			Write32(p, field->nameLength);
			CopyBytes(p + 4, field->Name(), field->nameLength);
			p += 4 + field->nameLength;
			Write32(p, field->type);
			p[4] = item.copied ? 1 : 0;
			if (item.copied) {
				Write32(p + 5, item.size);
				CopyBytes(p + 9, item.data, item.size);
				p += 9 + item.size;
			} else {
				Write32(p + 5, kFlatPointerSize);
				Write64(p + 9, (uint64)(uintptr_t)item.data);
				p += 9 + kFlatPointerSize;
			}
			count++;
		}
	}
	Write64(out + 53, count);
	KeepFlatRecords(out + kHeaderSize, count);
	return true;
}

namespace {

// Reads a flat form front to back; every read first checks that the bytes are there.
class FlatReader {
public:
	FlatReader(const uint8 *p, uint32 left) : fP(p), fLeft(left) {}

	uint32 Left() const { return fLeft; }

	bool Read32(uint32 *value)
	{
		if (fLeft < 4)
			return false;
		*value = yol_message::Read32(fP);
		Skip(4);
		return true;
	}

	bool Read8(uint8 *value)
	{
		if (fLeft < 1)
			return false;
		*value = *fP;
		Skip(1);
		return true;
	}

	// The next length bytes, in place.
	bool Take(uint32 length, const uint8 **bytes)
	{
		if (fLeft < length)
			return false;
		*bytes = fP;
		Skip(length);
		return true;
	}

private:
	void Skip(uint32 length)
	{
		fP += length;
		fLeft -= length;
	}

	const uint8 *fP;
	uint32 fLeft;
};

// Types whose typed Find reads through an item's data: kept in flat bytes, their pointer would be
// followed, and a header's team is only what the writer claims.
bool
ReadThroughType(uint32 type)
{
	switch (type) {
	case Y_BOOL_TYPE:
	case Y_INT8_TYPE:
	case Y_INT16_TYPE:
	case Y_INT32_TYPE:
	case Y_INT64_TYPE:
	case Y_FLOAT_TYPE:
	case Y_DOUBLE_TYPE:
	case Y_STRING_TYPE:
	case Y_POINT_TYPE:
	case Y_RECT_TYPE:
	case Y_MESSAGE_TYPE:
		return true;
	default:
		return false;
	}
}

// The fields of one record, the name and data in place.
struct Record {
	const uint8 *name;
	uint32 nameLength;
	uint32 type;
	bool copied;
	const uint8 *data;
	uint32 length;
};

// The next record, or false when the bytes end inside it.
inline bool
NextRecord(FlatReader &reader, Record *record)
{
	uint8 copied;
	if (!reader.Read32(&record->nameLength) || !reader.Take(record->nameLength, &record->name)
		|| !reader.Read32(&record->type) || !reader.Read8(&copied)
		|| !reader.Read32(&record->length) || !reader.Take(record->length, &record->data))
		return false;
	record->copied = copied != 0;
	// Names end at their NUL in memory; one inside the name cannot come from a message.
	return !HasZeroByte(record->name, record->nameLength);
}

// Reads the record at p, whose lengths are known to lie within the bytes; gives the next one.
inline const uint8 *
ReadRecord(const uint8 *p, Record *record)
{
	record->nameLength = yol_message::Read32(p);
	record->name = p + 4;
	p += 4 + record->nameLength;
	record->type = yol_message::Read32(p);
	record->copied = p[4] != 0;
	record->length = yol_message::Read32(p + 5);
	record->data = p + 9;
	return p + 9 + record->length;
}

// Whether a kept pointer of the record may be read back, and its value.
inline bool
KeptPointer(uint32 type, const uint8 *data, uint32 length, bool fromThisTeam, uint64 *value)
{
	// A kept pointer means something only in the process that wrote it.
	if (!fromThisTeam || (length != 4 && length != 8) || ReadThroughType(type))
		return false;
	*value = length == 4 ? yol_message::Read32(data) : yol_message::Read64(data);
	return *value != 0 && *value <= UINTPTR_MAX;
}

// The item of one flat record's data, or false when the record is refused.
inline bool
ReadFlatItem(uint32 type, bool copied, const uint8 *data, uint32 length,
	bool fromThisTeam, NewItem *item)
{
	item->block = NULL;
	item->copy = copied;
	if (copied) {
		item->bytes = data;
		item->size = length;
		return CopyAllowed(type, data, length);
	}
	uint64 value;
	if (!KeptPointer(type, data, length, fromThisTeam, &value))
		return false;
	item->bytes = reinterpret_cast<const void *>((uintptr_t)value);
	item->size = sizeof(void *);
	return true;
}

// The item of a record already checked.
inline NewItem
ItemOf(const Record &record)
{
	if (record.copied)
		return NewItem{record.data, record.length, true, NULL};
	const uint64 value = record.length == 4 ? yol_message::Read32(record.data)
		: yol_message::Read64(record.data);
	return NewItem{reinterpret_cast<const void *>((uintptr_t)value), sizeof(void *), false, NULL};
}

// Forms of up to this many fields have their names checked against each other on the stack
// before anything is allocated, in a table that becomes their index; those of more fields are
// checked as their index is built.
constexpr uint32 kFieldsCheckedFirst = 256;
// The table's slots at most: a quarter full at most.
constexpr uint32 kTableSlots = kFieldsCheckedFirst * 4;

// The plan of the first pass over the records.
struct FlatPlan {
	ArenaPlan arena;
	uint32 consumed = 0;
	bool asWritten = true;
	bool runs = false;		// some name has several items
	bool unique = true;		// no name comes back after another one
	bool checked = true;	// every name was hashed and checked: hashes and table hold them
	uint32 hashes[kFieldsCheckedFirst];
	uint32 heads[kFieldsCheckedFirst];	// where the fields' names start in the records
	// Positions + 1 of the fields by hash, as in a message's index, of tableSlots slots.
	uint32 tableSlots = 0;
	uint32 table[kTableSlots];
};

// Checks every record and plans the arena; false when the form is refused.
bool
PlanRecords(const uint8 *records, uint32 length, uint64 count, bool fromThisTeam, uint64 seed,
	FlatPlan *plan)
{
	// A few names are compared with each other directly; more through the table.
	const bool tabled = count > (uint64)kLinearFields;
	uint32 slots = tabled ? IndexSlotsFor(count < kFieldsCheckedFirst ? (int32)count
		: (int32)kFieldsCheckedFirst) : 0;
	if (slots > kTableSlots)
		slots = kTableSlots;
	uint32 *const table = plan->table;
	if (tabled)
		memset(table, 0, sizeof(uint32) * slots);
	plan->tableSlots = slots;
	const uint32 mask = slots - 1;

	const uint8 *p = records;
	const uint8 *const end = records + length;
	const uint8 *previous = NULL;
	uint32 previousLength = 0;
	uint32 previousType = 0;
	int32 position = 0;
	uint32 fields = 0;
	uint64 bytes = 0;
	uint64 runItems = 0;
	bool asWritten = true;
	for (uint64 i = 0; i < count; i++) {
		const size_t left = (size_t)(end - p);
		if (left < kRecordOverhead)
			return false;
		const uint32 nameLength = yol_message::Read32(p);
		if (left - kRecordOverhead < nameLength)
			return false;
		const uint8 *name = p + 4;
		const uint8 *q = name + nameLength;
		const uint32 type = yol_message::Read32(q);
		const uint8 copied = q[4];
		const uint32 dataLength = yol_message::Read32(q + 5);
		if (left - kRecordOverhead - nameLength < dataLength)
			return false;
		const uint8 *data = q + 9;
		p = data + dataLength;
		// Names end at their NUL in memory; one inside the name cannot come from a message.
		if (HasZeroByte(name, nameLength))
			return false;
		if (copied != 0) {
			if (!CopyAllowed(type, data, dataLength))
				return false;
			bytes += Aligned(dataLength);
			// Flatten writes the record back byte for byte: a copied flag of 1.
			asWritten = asWritten && copied == 1;
		} else {
			uint64 value;
			if (!KeptPointer(type, data, dataLength, fromThisTeam, &value))
				return false;
			asWritten = asWritten && dataLength == kFlatPointerSize;
		}

		// The items of a name follow each other in the forms messages write.
		if (previous != NULL && nameLength == previousLength
			&& SameBytes(name, previous, nameLength)) {
			// A second type under a name.
			if (type != previousType)
				return false;
			position++;
			runItems += position == 1 ? 2 : 1;
			continue;
		}
		previous = name;
		previousLength = nameLength;
		previousType = type;
		position = 0;
		bytes += InlineOffset(nameLength);
		if (fields < kFieldsCheckedFirst && plan->unique) {
			const uint32 hash = HashName(seed, reinterpret_cast<const char *>(name), nameLength);
			const auto same = [&](uint32 other) {
				return plan->hashes[other] == hash
					&& yol_message::Read32(records + plan->heads[other] - 4) == nameLength
					&& SameBytes(records + plan->heads[other], name, nameLength);
			};
			if (tabled) {
				uint32 slot = hash & mask;
				for (uint32 entry; (entry = table[slot]) != 0; slot = (slot + 1) & mask) {
					if (same(entry - 1)) {
						plan->unique = false;
						break;
					}
				}
				table[slot] = fields + 1;
			} else {
				for (uint32 other = 0; other < fields; other++) {
					if (same(other))
						plan->unique = false;
				}
			}
			plan->hashes[fields] = hash;
			plan->heads[fields] = (uint32)(name - records);
		} else {
			plan->checked = false;
		}
		fields++;
	}
	plan->arena.fields = (int32)fields;
	plan->arena.bytes = bytes;
	plan->arena.runItems = runItems;
	plan->consumed = (uint32)(p - records);
	plan->asWritten = asWritten;
	plan->runs = runItems > 0;
	return true;
}

inline const char *
NameOf(const Record &record)
{
	return reinterpret_cast<const char *>(record.name);
}

}	// namespace

bool
YMessage::ReadFieldsOneByOne(const uint8 *records, uint32 length, uint64 count,
	bool fromThisTeam)
{
	FlatReader reader(records, length);
	for (uint64 i = 0; i < count; i++) {
		Record record;
		NewItem item;
		if (!NextRecord(reader, &record)
			|| !ReadFlatItem(record.type, record.copied, record.data, record.length,
				fromThisTeam, &item)
			|| !InsertItem(NameOf(record), record.nameLength,
				HashName(NameOf(record), record.nameLength), record.type, item))
			return false;
	}
	return true;
}

bool
YMessage::Unflatten(const char *data, uint32 size)
{
	if (data == NULL || size < kHeaderSize)
		return false;
	const uint8 *in = reinterpret_cast<const uint8 *>(data);
	const uint32 total = Read32(in);
	if (total < kHeaderSize || total > size)
		return false;

	const uint32 newWhat = Read32(in + 4);
	const int64 team = (int64)Read64(in + 8);
	const uint64 targetToken = Read64(in + 16);
	const int64 targetStamp = (int64)Read64(in + 24);
	const uint64 replyToken = Read64(in + 32);
	const int64 replyStamp = (int64)Read64(in + 40);
	const uint32 portMarker = Read32(in + 48);
	const bool isReply = in[52] != 0;
	const uint64 count = Read64(in + 53);

	const uint8 *records = in + kHeaderSize;
	const uint32 length = total - kHeaderSize;
	// Every record takes at least its fixed part, so no count beyond this can be honest.
	if (count > length / kRecordOverhead)
		return false;
	const bool fromThisTeam = team == yol_message_current_team();

	// First every record is checked and the arena planned, so nothing is allocated for bytes
	// that turn out short.
	FlatPlan plan;
	const uint64 seed = HashSeed();
	if (!PlanRecords(records, length, count, fromThisTeam, seed, &plan))
		return false;
	const int32 fields = plan.arena.fields;
	// Records that Flatten would write the same are kept too, so a message passed on unchanged
	// flattens with one copy.
	if (plan.asWritten)
		plan.arena.AddBytes(plan.consumed);
	if (fields > kLinearFields)
		plan.arena.indexSlots = IndexSlotsFor(fields);

	// Then the fields are built in one block, aside, so a refusal leaves this message as it was;
	// a message read again and again builds in its own block when nothing can fail any more.
	// A name that comes back after another one adds to its first field (or is refused for
	// another type): such forms are read item by item.
	bool unique = plan.unique;
	// The table that checked the names serves as the index when it has the index's size.
	const bool tableIsIndex = plan.checked && plan.tableSlots > 0
		&& plan.arena.indexSlots == plan.tableSlots;
	const uint32 *index = tableIsIndex ? plan.table : NULL;
	ArenaBuilder builder;
	if (unique && fields > 0) {
		// Only a block that holds every field whole, fits the plan and is not much larger.
		const size_t needed = plan.arena.Size();
		const size_t held = fWholeInArena && fArena != NULL ? ArenaBytes(fArena) : 0;
		if (plan.checked && needed > 0 && held >= needed && held / 4 <= needed) {
			void *arena = DetachWholeArena();
			builder.StartIn(arena, held, plan.arena, index);
		} else if (!builder.Start(plan.arena, index)) {
			return false;
		}
	}
	const bool indexed = plan.arena.indexSlots > 0;
	const uint8 *p = records;
	const uint8 *previous = NULL;
	uint32 previousLength = 0;
	Field *field = NULL;
	// A field per record, each where the first pass saw it: no record waits for the one before.
	const bool onePerRecord = unique && plan.checked && !plan.runs;
	for (int32 n = 0; onePerRecord && n < fields; n++) {
		Record record;
		ReadRecord(records + plan.heads[n] - 4, &record);
		if (builder.AddField(NameOf(record), record.nameLength, plan.hashes[n], record.type,
				ItemOf(record)) == NULL)
			return false;
		if (indexed && !tableIsIndex)
			builder.IndexLastUnique();
	}
	for (uint64 i = 0; !onePerRecord && i < count && unique; i++) {
		Record record;
		p = ReadRecord(p, &record);
		const NewItem item = ItemOf(record);
		if (plan.runs && previous != NULL && record.nameLength == previousLength
			&& SameBytes(record.name, previous, previousLength)) {
			builder.AddItem(field, item);
			continue;
		}
		previous = record.name;
		previousLength = record.nameLength;
		const int32 next = builder.FieldCount();
		const char *name = NameOf(record);
		field = builder.AddField(name, record.nameLength,
			plan.checked ? plan.hashes[next] : HashName(seed, name, record.nameLength),
			record.type, item);
		if (field == NULL)
			return false;
		if (!indexed || tableIsIndex)
			continue;
		if (plan.checked)
			builder.IndexLastUnique();
		else
			unique = builder.IndexLast();
	}
	if (unique) {
		uint8 *kept = plan.asWritten && fields > 0 ? builder.TakeBytes(plan.consumed) : NULL;
		if (fields > 0 && !builder.Filled())
			return false;
		if (kept != NULL)
			memcpy(kept, records, plan.consumed);
		const bool keep = kept != NULL
			&& builder.FlatSize() == (uint64)kHeaderSize + plan.consumed;
		AdoptArena(builder, builder.Index(), builder.IndexMask());
		if (keep) {
			fFlatItems.store(count, std::memory_order_relaxed);
			fFlatRecords.store(kept, std::memory_order_release);
		}
	} else {
		YMessage read;
		if (!read.ReadFieldsOneByOne(records, length, count, fromThisTeam))
			return false;
		SwapFields(read);
	}

	what = newWhat;
	ReleaseReplyPort();
	ResetAddresses();
	if (fromThisTeam) {
		fTargetToken = targetToken;
		fTargetStamp = targetStamp;
		if (portMarker == 0) {
			fReplyToken = replyToken;
			fReplyStamp = replyStamp;
		}
	}
	fTeam = team;
	fIsReply = isReply;
	fOwnsPort = false;
	return true;
}
