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

// The item of one record's data, or false when the record is refused.
bool
ReadItem(uint32 type, bool copied, const uint8 *data, uint32 length, bool fromThisTeam,
	NewItem *item)
{
	item->block = NULL;
	item->copy = copied;
	if (copied) {
		item->bytes = data;
		item->size = length;
		return CopyAllowed(type, data, length);
	}
	// A kept pointer means something only in the process that wrote it.
	if (!fromThisTeam || (length != 4 && length != 8) || ReadThroughType(type))
		return false;
	const uint64 value = length == 4 ? Read32(data) : Read64(data);
	if (value == 0 || value > UINTPTR_MAX)
		return false;
	item->bytes = reinterpret_cast<const void *>((uintptr_t)value);
	item->size = sizeof(void *);
	return true;
}

}	// namespace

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

	FlatReader reader(in + kHeaderSize, total - kHeaderSize);
	// Every record takes at least its fixed part, so no count beyond this can be honest.
	if (count > reader.Left() / kRecordOverhead)
		return false;
	const bool fromThisTeam = team == yol_message_current_team();

	// Built aside, so a refusal anywhere leaves this message as it was.
	YMessage read;
	for (uint64 i = 0; i < count; i++) {
		uint32 nameLength;
		const uint8 *name;
		uint32 type;
		uint8 copied;
		uint32 length;
		const uint8 *bytes;
		if (!reader.Read32(&nameLength) || !reader.Take(nameLength, &name)
			|| !reader.Read32(&type) || !reader.Read8(&copied) || !reader.Read32(&length)
			|| !reader.Take(length, &bytes))
			return false;
		// Names end at their NUL in memory; one inside the name cannot come from a message.
		if (memchr(name, '\0', nameLength) != NULL)
			return false;
		NewItem item;
		if (!ReadItem(type, copied != 0, bytes, length, fromThisTeam, &item))
			return false;
		const char *text = reinterpret_cast<const char *>(name);
		if (!read.InsertItem(text, nameLength, HashName(text, nameLength), type, item))
			return false;
	}

	what = newWhat;
	SwapFields(read);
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
