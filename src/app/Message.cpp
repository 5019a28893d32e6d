// YMessage: construction, copies, routing, the generic field operations and the debug print.

#include <yolxx/app/Message.h>

#include <new>

#include <string.h>

#include <yolxx/support/Log.h>

#include "app/CurrentTeam.h"
#include "app/MessageFields.h"
#include "app/PortCalls.h"

using namespace yol_message;

namespace {

// The data rule of AddData and ReplaceData: data only NULL for a copy of nothing, and a copy that
// fits its type.
bool
DataAllowed(uint32 type, const void *data, uint32 size, bool copy)
{
	// The size plays no part here: only the pointer is kept, and it is stored with the size of a
	// pointer.
	if (!copy)
		return data != NULL;
	// The NULL test comes first because CopyAllowed reads the bytes of some types. An int32 of 3
	// bytes is refused, one of 0 bytes is accepted as an empty item.
	return (data != NULL || size == 0) && CopyAllowed(type, data, size);
}

}	// namespace

// An empty message allocates no field storage. The flat size starts at the header alone and is
// then adjusted with each item added, replaced or removed, so it is known without a walk over the
// fields.
YMessage::YMessage()
	:
	what(0),
	fFields(NULL),
	fFieldCount(0),
	fFieldCapacity(0),
	fIndex(NULL),
	fIndexMask(0),
	fFlatSize(kHeaderSize),
	fArena(NULL),
	fFieldsInArena(false),
	fFlatRecords(NULL),
	fFlatCache(NULL),
	fFlatItems(0),
	fFlattened(false),
	fWholeInArena(false)
{
	InitRouting(yol_message_current_team());
}

YMessage::YMessage(uint32 what)
	:
	YMessage()
{
	this->what = what;
}

// Delegates first: the assignment empties the message and releases its reply port, which needs
// members that are already set.
YMessage::YMessage(const YMessage &other)
	:
	YMessage()
{
	fTeam = 0;
	*this = other;
}

YMessage::~YMessage()
{
	MakeEmpty();
	ReleaseReplyPort();
}

// Overwrites the port without releasing it, so it is meant for a message that holds none.
// Y_MAXUINT64 stands for no token.
void
YMessage::InitRouting(int64 team)
{
	fTeam = team;
	fTargetToken = Y_MAXUINT64;
	fTargetStamp = 0;
	fReplyToken = Y_MAXUINT64;
	fReplyStamp = 0;
	fReplyPort = NULL;
	fOwnsPort = false;
	fIsReply = false;
}

// Each port handle is dropped, but the port itself is closed only by the message that owns it.
// Clearing the members lets Assign and the destructor call this in any state.
void
YMessage::ReleaseReplyPort()
{
	if (fReplyPort != NULL) {
		if (fOwnsPort)
			ClosePort(fReplyPort);
		DeletePort(fReplyPort);
	}
	fReplyPort = NULL;
	fOwnsPort = false;
}

void
YMessage::ResetAddresses()
{
	fTargetToken = Y_MAXUINT64;
	fTargetStamp = kNoStamp;
	fReplyToken = Y_MAXUINT64;
	fReplyStamp = kNoStamp;
}

void *
YMessage::operator new(size_t size)
{
	return ::operator new(size);
}

void *
YMessage::operator new(size_t size, const std::nothrow_t &) noexcept
{
	return ::operator new(size, std::nothrow);
}

void
YMessage::operator delete(void *block)
{
	::operator delete(block);
}

YMessage &
YMessage::operator=(const YMessage &other)
{
	// Clearing first would lose what is to be copied.
	if (this != &other)
		Assign(other, NULL);
	return *this;
}

// Takes over code, fields and routing; other must not be this message, as the fields are emptied
// first. room is memory for the copied fields, handed in by NewCopy, or NULL to allocate it.
void
YMessage::Assign(const YMessage &other, void *room)
{
	what = other.what;
	MakeEmpty();
	CopyFieldsFrom(other, room);

	ReleaseReplyPort();
	ResetAddresses();
	// The target token is carried over only when the other message is of the current team;
	// otherwise it stays unset.
	const bool sameTeam = other.fTeam == yol_message_current_team();
	if (sameTeam) {
		fTargetToken = other.fTargetToken;
		fTargetStamp = other.fTargetStamp;
	}
	// A reply port is opened again for the copy, in the same team only, and the reply token then
	// stays unset. Without a port the reply token and stamp are copied whatever the team.
	if (other.fReplyPort != NULL) {
		if (sameTeam)
			fReplyPort = OpenPortBySource(other.fReplyPort);
	} else {
		fReplyToken = other.fReplyToken;
		fReplyStamp = other.fReplyStamp;
	}
	fTeam = other.fTeam;
	fIsReply = other.fIsReply;
	// The copy holds just a handle, so releasing it leaves the original's port open.
	fOwnsPort = false;
}

bool
YMessage::AddData(const char *name, uint32 type, const void *data, uint32 size, bool copy)
{
	if (name == NULL)
		return false;
	const size_t length = strlen(name);
	if (length > UINT32_MAX)
		return false;
	if (!DataAllowed(type, data, size, copy))
		return false;
	const NewItem item = {data, size, copy, NULL};
	return InsertItem(name, (uint32)length, HashName(name, (uint32)length), type, item);
}

// The pointer handed out leads into the message's own storage for a copied item, so it lasts only
// until that item is replaced or removed. Either output may be NULL.
bool
YMessage::FindData(const char *name, uint32 type, int32 index, const void **data,
	int32 *size) const
{
	const Item *item = FindItem(name, type, index);
	if (item == NULL)
		return false;
	if (data != NULL)
		*data = item->data;
	// A kept pointer has no known length and reports -1.
	if (size != NULL)
		*size = item->copied ? (int32)item->size : -1;
	return true;
}

bool
YMessage::FindData(const char *name, uint32 type, const void **data, int32 *size) const
{
	return FindData(name, type, 0, data, size);
}

// The new item is complete before the old one is freed. A lack of memory therefore leaves the old
// value in place, and data may even point into the item being replaced.
bool
YMessage::ReplaceData(const char *name, uint32 type, int32 index, const void *data, uint32 size,
	bool copy)
{
	if (FindItem(name, type, index) == NULL || !DataAllowed(type, data, size, copy))
		return false;
	Item item;
	if (!copy) {
		item.data = const_cast<void *>(data);
		item.size = sizeof(void *);
		item.copied = false;
		item.inlined = false;
	} else if (!MakeCopiedItem(data, size, &item)) {
		return false;
	}
	// ReplaceItem takes over the item's bytes only on success; otherwise they are still to be
	// freed here.
	if (!ReplaceItem(name, type, index, item)) {
		FreeItem(item);
		return false;
	}
	return true;
}

bool
YMessage::ReplaceData(const char *name, uint32 type, const void *data, uint32 size, bool copy)
{
	return ReplaceData(name, type, 0, data, size, copy);
}

// Later items move down: after removing index 1 of three, the former index 2 is found at 1.
// Removing the last remaining item removes the field too.
bool
YMessage::RemoveData(const char *name, uint32 type, int32 index)
{
	if (FindItem(name, type, index) == NULL)
		return false;
	RemoveItemAt(FindField(name), index);
	return true;
}

bool
YMessage::RemoveData(const char *name, uint32 type)
{
	Field *field = FindField(name);
	if (field == NULL || field->type != type)
		return false;
	RemoveField(FieldPosition(field));
	return true;
}

bool
YMessage::RemoveData(const char *name)
{
	Field *field = FindField(name);
	if (field == NULL)
		return false;
	RemoveField(FieldPosition(field));
	return true;
}

bool
YMessage::HasData(const char *name, uint32 type, int32 index) const
{
	return FindItem(name, type, index) != NULL;
}

bool
YMessage::Rename(const char *old_name, const char *new_name)
{
	if (old_name == NULL || new_name == NULL)
		return false;
	if (strcmp(old_name, new_name) == 0)
		return true;
	// Names stay unique within a message; the name index and FindField rely on it.
	if (FindField(new_name) != NULL)
		return false;
	Field *field = FindField(old_name);
	if (field == NULL)
		return false;
	const size_t length = strlen(new_name);
	if (length > UINT32_MAX)
		return false;
	return RenameField(field, new_name, (uint32)length);
}

// A missing field or another type gives -1. Zero does not occur, as a field goes away with its
// last item.
int32
YMessage::CountItems(const char *name, uint32 type) const
{
	const Field *field = FindField(name);
	if (field == NULL || field->type != type)
		return -1;
	return field->count;
}

// InsertItem refuses a second type under an existing name, so one is the highest count, and TypeAt
// knows index 0 only.
int32
YMessage::CountTypesByName(const char *name) const
{
	return FindField(name) != NULL ? 1 : -1;
}

bool
YMessage::TypeAt(const char *name, int32 index, uint32 *type) const
{
	if (type == NULL || index != 0)
		return false;
	const Field *field = FindField(name);
	if (field == NULL)
		return false;
	*type = field->type;
	return true;
}

bool
YMessage::IsEmpty() const
{
	return fFieldCount == 0;
}

// Tests the port by opening a second handle and dropping it at once. The answer holds for that
// moment only.
bool
YMessage::IsSourceWaiting() const
{
	if (fReplyPort == NULL)
		return false;
	void *port = OpenPortBySource(fReplyPort);
	if (port == NULL)
		return false;
	DeletePort(port);
	return true;
}

bool
YMessage::IsReply() const
{
	return fIsReply;
}

bool
YMessage::WasDelivered() const
{
	return fReplyToken != Y_MAXUINT64 || fReplyPort != NULL;
}

namespace {

// The four characters of a code, high byte first.
#define YOL_CODE_CHARS(code) \
	(int)(((code) >> 24) & 0xff), (int)(((code) >> 16) & 0xff), (int)(((code) >> 8) & 0xff), \
	(int)((code) & 0xff)

// Copies the bytes out, so their alignment does not matter. The item must hold at least sizeof(T)
// bytes; CopyAllowed fixes the sizes of the types read this way.
template<typename T>
T
ItemValue(const Item &item)
{
	T value;
	memcpy(&value, item.data, sizeof(T));
	return value;
}

void
PrintItem(uint32 type, const Item &item)
{
	// Empty copied items have NULL data as well and end here, before any value is read.
	if (item.data == NULL) {
		YOL_OUTPUT("\tWARNING: *** NO DATA ***\n");
		return;
	}
	// Only copied items are read: a kept pointer is never followed.
	if (item.copied) {
		switch (type) {
		case Y_BOOL_TYPE:
			YOL_OUTPUT("\tBOOL\t%s\n", ItemValue<uint8>(item) != 0 ? "true" : "false");
			return;
		case Y_INT8_TYPE:
			YOL_OUTPUT("\tINT8\t%I8i\n", (int)ItemValue<int8>(item));
			return;
		case Y_INT16_TYPE:
			YOL_OUTPUT("\tINT16\t%I16i\n", (int)ItemValue<int16>(item));
			return;
		case Y_INT32_TYPE:
			YOL_OUTPUT("\tINT32\t%I32i\n", ItemValue<int32>(item));
			return;
		case Y_INT64_TYPE:
			YOL_OUTPUT("\tINT64\t%I64i\n", ItemValue<int64>(item));
			return;
		case Y_FLOAT_TYPE:
			YOL_OUTPUT("\tFLOAT\t%g\n", (double)ItemValue<float>(item));
			return;
		case Y_DOUBLE_TYPE:
			YOL_OUTPUT("\tDOUBLE\t%g\n", ItemValue<double>(item));
			return;
		// Relies on the final zero byte that CopyAllowed demands of a string.
		case Y_STRING_TYPE:
			YOL_OUTPUT("\tSTRING\t\"%s\"\n", static_cast<const char *>(item.data));
			return;
		case Y_POINT_TYPE: {
			const YPoint point = ItemValue<YPoint>(item);
			YOL_OUTPUT("\tPOINT\t(%g,%g)\n", (double)point.x, (double)point.y);
			return;
		}
		case Y_RECT_TYPE: {
			const YRect rect = ItemValue<YRect>(item);
			YOL_OUTPUT("\tRECT\t(%g,%g,%g,%g)\n", (double)rect.left, (double)rect.top,
				(double)rect.right, (double)rect.bottom);
			return;
		}
		default:
			break;
		}
	}
	// Reached by kept pointers of every type and by copied items of types not handled above. A
	// type of 0x41424344 prints as 'ABCD'.
	YOL_OUTPUT("\t'%c%c%c%c'\tbytes[%lu]  fixed_size[%s]  address[%p]\n", YOL_CODE_CHARS(type),
		(unsigned long)item.size, item.copied ? "true" : "false", item.data);
}

}	// namespace

void
YMessage::PrintToStream() const
{
	YOL_OUTPUT("what = '%c%c%c%c'\t\tteam = %I64i\n", YOL_CODE_CHARS(what), fTeam);
	if (fTargetToken == Y_MAXUINT64)
		YOL_OUTPUT("No Target token\t\t");
	else
		YOL_OUTPUT("Target token: %I64u\t\t", fTargetToken);
	if (fReplyToken == Y_MAXUINT64)
		YOL_OUTPUT("No Reply token\n");
	else
		YOL_OUTPUT("Reply token: %I64u\n", fReplyToken);
	YOL_OUTPUT("%s\t\t%s\n", fIsReply ? "Reply message" : "Not reply message",
		fReplyPort != NULL ? "Has source" : "No source");

	for (int32 i = 0; i < fFieldCount; i++) {
		const Field *field = fFields[i];
		const char *name = field->nameLength > 0 ? field->Name() : "NULL";
		for (int32 k = 0; k < field->count; k++) {
			// Items are numbered from 1 in the print: index 0 of a field "a" appears as a[1].
			YOL_OUTPUT("%s[%I64u]:", name, (uint64)k + 1);
			PrintItem(field->type, field->items[k]);
		}
	}
}
