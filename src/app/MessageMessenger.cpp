// The messenger fields of YMessage: the 44-byte item of a flat messenger.

#include <yolxx/app/Message.h>

#include <string.h>

#include <yolxx/app/Messenger.h>
#include <yolxx/app/TypeConstants.h>

namespace {

// Stores messengers as fields of a message on top of the generic AddData, FindData, ReplaceData
// and RemoveData. Adding and replacing go through Pack, which builds the item in a stack buffer: 4
// bytes holding the number 40, then the 40-byte flat messenger, 44 in all. Finding checks the
// item's length, skips the prefix and unflattens the rest. The forms without an index work on
// index 0.
constexpr uint32 kFlatSize = 40;
constexpr uint32 kItemSize = 44;

bool
Pack(const YMessenger *messenger, char *item)
{
	// The pointer overloads rely on this check: a false result stops their && before anything is
	// stored.
	if (messenger == NULL)
		return false;
	uint32 size = kFlatSize;
	memcpy(item, &size, sizeof(size));
	return messenger->Flatten(item + 4, kFlatSize);
}

}	// namespace

bool
YMessage::AddMessenger(const char *name, const YMessenger &messenger)
{
	return AddMessenger(name, &messenger);
}

bool
YMessage::AddMessenger(const char *name, const YMessenger *messenger)
{
	// The buffer ends with this call, so the last argument asks for the bytes to be copied.
	char item[kItemSize];
	return Pack(messenger, item) && AddData(name, Y_MESSENGER_TYPE, item, kItemSize, true);
}

bool
YMessage::FindMessenger(const char *name, YMessenger *messenger) const
{
	return FindMessenger(name, 0, messenger);
}

bool
YMessage::FindMessenger(const char *name, int32 index, YMessenger *messenger) const
{
	const void *data = NULL;
	int32 size = 0;
	// Checking for exactly 44 bytes keeps the read of 40 bytes from offset 4 inside the item.
	if (!FindData(name, Y_MESSENGER_TYPE, index, &data, &size) || data == NULL
		|| size != (int32)kItemSize)
		return false;
	// With a NULL messenger the call only tests that the item exists, which is how HasMessenger
	// uses it.
	if (messenger != NULL)
		messenger->Unflatten(static_cast<const char *>(data) + 4, kFlatSize);
	return true;
}

bool
YMessage::ReplaceMessenger(const char *name, const YMessenger &messenger)
{
	return ReplaceMessenger(name, 0, &messenger);
}

bool
YMessage::ReplaceMessenger(const char *name, int32 index, const YMessenger &messenger)
{
	return ReplaceMessenger(name, index, &messenger);
}

bool
YMessage::ReplaceMessenger(const char *name, const YMessenger *messenger)
{
	return ReplaceMessenger(name, 0, messenger);
}

bool
YMessage::ReplaceMessenger(const char *name, int32 index, const YMessenger *messenger)
{
	char item[kItemSize];
	return Pack(messenger, item)
		&& ReplaceData(name, Y_MESSENGER_TYPE, index, item, kItemSize, true);
}

bool
YMessage::RemoveMessenger(const char *name, int32 index)
{
	return RemoveData(name, Y_MESSENGER_TYPE, index);
}

bool
YMessage::HasMessenger(const char *name, int32 index) const
{
	return FindMessenger(name, index, NULL);
}
