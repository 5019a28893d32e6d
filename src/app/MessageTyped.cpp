// The typed field families of YMessage, each a thin layer over the generic operations.

#include <yolxx/app/Message.h>

#include <string.h>

#include "app/MessageFields.h"
#include "support/Alloc.h"

using namespace yol_message;

// Converts typed values to and from the untyped items of a message. Fixed-size values are stored
// as their own bytes, strings with their NUL, messages in flat form, and pointers as the bare
// address. Reads go through FindWithData, where a NULL output turns a find into a test that the
// item exists. The forms without an index work on index 0. Add and Replace hand over either bytes
// to copy, an address to keep, or a finished block that the message takes over on success.
static_assert(sizeof(YPoint) == 8, "a point item is two floats");
// Points and rectangles are stored as raw struct bytes, so padding or an extra member would change
// the stored item.
static_assert(sizeof(YRect) == 16, "a rectangle item is four floats");

// Looks an item up in two modes. With wanted false it reports only whether the item exists and
// sets *item to NULL. With wanted true the item must also have data. Callers may use *item only
// after a true result, as it can be set even when the call fails for lack of data.
bool
YMessage::FindWithData(const char *name, uint32 type, int32 index, bool wanted,
	const Item **item) const
{
	const Item *found = FindItem(name, type, index);
	*item = wanted ? found : NULL;
	return found != NULL && (!wanted || found->data != NULL);
}

bool
YMessage::FindValue(const char *name, uint32 type, int32 index, void *value, uint32 size) const
{
	const Item *item;
	if (!FindWithData(name, type, index, value != NULL, &item))
		return false;
	// A NULL item here means that the caller asked only whether the field exists.
	if (item != NULL) {
		// A copied item must have exactly the size asked for. For example, a copied item of 4
		// bytes read as an 8-byte value is refused before memcpy could run past its end.
		if (item->copied && item->size != size)
			return false;
		memcpy(value, item->data, size);
	}
	return true;
}

// The families whose items are the value's own bytes.
#define YOL_FIXED_SIZE_FAMILY(Family, T, typeCode) \
	bool \
	YMessage::Add##Family(const char *name, T value) \
	{ \
		return AddData(name, typeCode, &value, sizeof(T), true); \
	} \
	bool \
	YMessage::Find##Family(const char *name, T *value) const \
	{ \
		return FindValue(name, typeCode, 0, value, sizeof(T)); \
	} \
	bool \
	YMessage::Find##Family(const char *name, int32 index, T *value) const \
	{ \
		return FindValue(name, typeCode, index, value, sizeof(T)); \
	} \
	bool \
	YMessage::Replace##Family(const char *name, T value) \
	{ \
		return ReplaceData(name, typeCode, 0, &value, sizeof(T), true); \
	} \
	bool \
	YMessage::Replace##Family(const char *name, int32 index, T value) \
	{ \
		return ReplaceData(name, typeCode, index, &value, sizeof(T), true); \
	}

// Every family removes and tests by index alone.
#define YOL_REMOVE_HAS(Family, typeCode) \
	bool \
	YMessage::Remove##Family(const char *name, int32 index) \
	{ \
		return RemoveData(name, typeCode, index); \
	} \
	bool \
	YMessage::Has##Family(const char *name, int32 index) const \
	{ \
		return HasData(name, typeCode, index); \
	}

// Each line defines the add, find and replace methods of one type. The values are passed by the
// address of a parameter, so they have to be copied. Bool, String and Pointer share only the
// remove and test methods further down, because their items need their own conversion.
YOL_FIXED_SIZE_FAMILY(Int8, int8, Y_INT8_TYPE)
YOL_FIXED_SIZE_FAMILY(Int16, int16, Y_INT16_TYPE)
YOL_FIXED_SIZE_FAMILY(Int32, int32, Y_INT32_TYPE)
YOL_FIXED_SIZE_FAMILY(Int64, int64, Y_INT64_TYPE)
YOL_FIXED_SIZE_FAMILY(Float, float, Y_FLOAT_TYPE)
YOL_FIXED_SIZE_FAMILY(Double, double, Y_DOUBLE_TYPE)
YOL_FIXED_SIZE_FAMILY(Point, YPoint, Y_POINT_TYPE)
YOL_FIXED_SIZE_FAMILY(Rect, YRect, Y_RECT_TYPE)

YOL_REMOVE_HAS(Bool, Y_BOOL_TYPE)
YOL_REMOVE_HAS(Int8, Y_INT8_TYPE)
YOL_REMOVE_HAS(Int16, Y_INT16_TYPE)
YOL_REMOVE_HAS(Int32, Y_INT32_TYPE)
YOL_REMOVE_HAS(Int64, Y_INT64_TYPE)
YOL_REMOVE_HAS(Float, Y_FLOAT_TYPE)
YOL_REMOVE_HAS(Double, Y_DOUBLE_TYPE)
YOL_REMOVE_HAS(String, Y_STRING_TYPE)
YOL_REMOVE_HAS(Point, Y_POINT_TYPE)
YOL_REMOVE_HAS(Rect, Y_RECT_TYPE)
YOL_REMOVE_HAS(Pointer, Y_POINTER_TYPE)

// --- Bool: one byte, 0 or 1; any other byte from elsewhere reads as true.

bool
YMessage::AddBool(const char *name, bool value)
{
	// An explicit byte fixes the stored form at one byte of 0 or 1, whatever the size of bool.
	const uint8 byte = value ? 1 : 0;
	return AddData(name, Y_BOOL_TYPE, &byte, 1, true);
}

bool
YMessage::FindBool(const char *name, bool *value) const
{
	return FindBool(name, 0, value);
}

bool
YMessage::FindBool(const char *name, int32 index, bool *value) const
{
	uint8 byte;
	// Passing NULL on keeps this a pure existence test; byte is then never written, and never read
	// below.
	if (!FindValue(name, Y_BOOL_TYPE, index, value != NULL ? &byte : NULL, 1))
		return false;
	if (value != NULL)
		*value = byte != 0;
	return true;
}

bool
YMessage::ReplaceBool(const char *name, bool value)
{
	return ReplaceBool(name, 0, value);
}

bool
YMessage::ReplaceBool(const char *name, int32 index, bool value)
{
	const uint8 byte = value ? 1 : 0;
	return ReplaceData(name, Y_BOOL_TYPE, index, &byte, 1, true);
}

// --- String: the text with its NUL.

bool
YMessage::AddString(const char *name, const char *string)
{
	if (string == NULL)
		return false;
	// The NUL is counted, so "abc" takes 4 bytes and an empty string 1. The limit is checked in
	// size_t, before the cast to uint32 could cut a huge length down to a small one.
	const size_t size = strlen(string) + 1;
	if (size > kMaxItemSize)
		return false;
	return AddData(name, Y_STRING_TYPE, string, (uint32)size, true);
}

bool
YMessage::AddString(const char *name, const YString &string)
{
	return AddString(name, string.String());
}

bool
YMessage::FindString(const char *name, const char **string) const
{
	return FindString(name, 0, string);
}

bool
YMessage::FindString(const char *name, int32 index, const char **string) const
{
	const Item *item;
	if (!FindWithData(name, Y_STRING_TYPE, index, string != NULL, &item))
		return false;
	// The caller gets a pointer into the item's own storage, not a copy. It must not free it, nor
	// use it once the item is replaced or removed.
	if (item != NULL)
		*string = static_cast<const char *>(item->data);
	return true;
}

bool
YMessage::FindString(const char *name, YString *string) const
{
	return FindString(name, 0, string);
}

bool
YMessage::FindString(const char *name, int32 index, YString *string) const
{
	const char *text;
	// text is set only when string is not NULL, which is also the only case in which it is read.
	if (!FindString(name, index, string != NULL ? &text : NULL))
		return false;
	if (string != NULL)
		string->SetTo(text);
	return true;
}

bool
YMessage::ReplaceString(const char *name, const char *string)
{
	return ReplaceString(name, 0, string);
}

bool
YMessage::ReplaceString(const char *name, int32 index, const char *string)
{
	if (string == NULL)
		return false;
	const size_t size = strlen(string) + 1;
	// A string that is too long returns before ReplaceData, so the present item is left as it was.
	if (size > kMaxItemSize)
		return false;
	return ReplaceData(name, Y_STRING_TYPE, index, string, (uint32)size, true);
}

bool
YMessage::ReplaceString(const char *name, const YString &string)
{
	return ReplaceString(name, 0, string.String());
}

bool
YMessage::ReplaceString(const char *name, int32 index, const YString &string)
{
	return ReplaceString(name, index, string.String());
}

// --- Pointer: kept, never copied or followed.

bool
YMessage::AddPointer(const char *name, const void *pointer)
{
	// The pointer itself is handed over as the item's data, with false so that nothing behind it
	// is copied. NULL is refused because FindWithData treats an item without data as not found, so
	// it could not be read back.
	return pointer != NULL && AddData(name, Y_POINTER_TYPE, pointer, sizeof(void *), false);
}

bool
YMessage::FindPointer(const char *name, void **pointer) const
{
	return FindPointer(name, 0, pointer);
}

bool
YMessage::FindPointer(const char *name, int32 index, void **pointer) const
{
	const Item *item;
	if (!FindWithData(name, Y_POINTER_TYPE, index, pointer != NULL, &item))
		return false;
	// The data member is the stored value itself, so it is returned directly, unlike FindValue,
	// which copies the bytes it points to.
	if (item != NULL)
		*pointer = item->data;
	return true;
}

bool
YMessage::ReplacePointer(const char *name, const void *pointer)
{
	return ReplacePointer(name, 0, pointer);
}

bool
YMessage::ReplacePointer(const char *name, int32 index, const void *pointer)
{
	return pointer != NULL
		&& ReplaceData(name, Y_POINTER_TYPE, index, pointer, sizeof(void *), false);
}

// --- Message: the flat form, in a block the item owns.

namespace {

// A block holding the message's flat form; false when it is too large or memory runs out.
bool
FlattenIntoBlock(const YMessage *message, Item *item)
{
	// An empty or oversized form is refused before any memory is taken.
	const uint32 size = message->FlattenedSize();
	if (size == 0 || size > kMaxItemSize)
		return false;
	void *block = yol_malloc(size);
	if (block == NULL)
		return false;
	if (!message->Flatten(static_cast<char *>(block), size)) {
		yol_free(block);
		return false;
	}
	// From here the caller owns the block through the item, and must either hand it to the message
	// or free it with yol_free. The flags mark it as owned data held in a separate block.
	item->data = block;
	item->size = size;
	item->copied = true;
	item->inlined = false;
	return true;
}

}	// namespace

bool
YMessage::AddMessage(const char *name, const YMessage *message)
{
	// The name is checked here because strlen reads it before InsertItem is reached.
	if (name == NULL || message == NULL)
		return false;
	const size_t length = strlen(name);
	// The length is passed on as uint32, so a longer name is refused rather than cut.
	if (length > UINT32_MAX)
		return false;
	Item flat;
	if (!FlattenIntoBlock(message, &flat))
		return false;
	const NewItem item = {NULL, flat.size, true, flat.data};
	// On success the block belongs to the message and must not be freed here. On failure it is
	// still owned by this call.
	if (!InsertItem(name, (uint32)length, HashName(name, (uint32)length), Y_MESSAGE_TYPE, item)) {
		yol_free(flat.data);
		return false;
	}
	return true;
}

bool
YMessage::FindMessage(const char *name, YMessage *message) const
{
	return FindMessage(name, 0, message);
}

bool
YMessage::FindMessage(const char *name, int32 index, YMessage *message) const
{
	const Item *item;
	if (!FindWithData(name, Y_MESSAGE_TYPE, index, message != NULL, &item))
		return false;
	if (item == NULL)
		return true;
	// A copied item has its full flat length recorded. The result of Unflatten is passed on, so
	// this can fail for an item that HasMessage reports as present.
	if (item->copied)
		return message->Unflatten(static_cast<const char *>(item->data), item->size);
	// A kept flat form in this process's memory: its header gives its length.
	return message->Unflatten(static_cast<const char *>(item->data),
		Read32(static_cast<const uint8 *>(item->data)));
}

bool
YMessage::ReplaceMessage(const char *name, const YMessage *message)
{
	return ReplaceMessage(name, 0, message);
}

bool
YMessage::ReplaceMessage(const char *name, int32 index, const YMessage *message)
{
	// Looking for the item first avoids flattening a whole message when there is nothing to
	// replace.
	if (message == NULL || FindItem(name, Y_MESSAGE_TYPE, index) == NULL)
		return false;
	Item item;
	if (!FlattenIntoBlock(message, &item))
		return false;
	// Ownership of the block moves only if the replacement succeeds, as in AddMessage.
	if (!ReplaceItem(name, Y_MESSAGE_TYPE, index, item)) {
		yol_free(item.data);
		return false;
	}
	return true;
}

bool
YMessage::RemoveMessage(const char *name, int32 index)
{
	return RemoveData(name, Y_MESSAGE_TYPE, index);
}

bool
YMessage::HasMessage(const char *name, int32 index) const
{
	const Item *item;
	// Passing true requires the item to have data, but the flat form is not unpacked or checked.
	return FindWithData(name, Y_MESSAGE_TYPE, index, true, &item);
}
