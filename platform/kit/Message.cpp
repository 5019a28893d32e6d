// BMessage: typed fields in one vector, items packed per field; replies through a shared slot.

#include "platform/kit/Message.h"

#include <string.h>

#include <atomic>

#include "platform/kernel/Kernel.h"
#include "platform/kit/Faults.h"
#include "platform/kit/Handler.h"
#include "platform/kit/Looper.h"
#include "platform/kit/LooperCore.h"

namespace yolkit {

namespace {

std::atomic<int64_t> sLiveMessages{0};

bool valid_name(const char *name)
{
	return name != NULL && name[0] != '\0';
}

}  // namespace

BMessage::BMessage() : what(0)
{
	sLiveMessages.fetch_add(1, std::memory_order_relaxed);
}

BMessage::BMessage(uint32_t command) : what(command)
{
	sLiveMessages.fetch_add(1, std::memory_order_relaxed);
}

BMessage::BMessage(const BMessage &other)
	: what(other.what), fFields(other.fFields), fIsReply(other.fIsReply)
{
	sLiveMessages.fetch_add(1, std::memory_order_relaxed);
}

BMessage::~BMessage()
{
	_AnswerUnreplied();
	sLiveMessages.fetch_sub(1, std::memory_order_relaxed);
}

BMessage &BMessage::operator=(const BMessage &other)
{
	if (this != &other) {
		what = other.what;
		fFields = other.fFields;
		fIsReply = other.fIsReply;
	}
	return *this;
}

bool BMessage::IsSourceRemote() const
{
	return fSourceTeam >= 0 && fSourceTeam != platform::kernel::current_team();
}

void BMessage::_StampSource()
{
	team_id team = platform::kernel::current_team();
	// Any other number stands for another team.
	fSourceTeam = detail::take_fault(detail::Fault::kRemoteSource) ? team + 1 : team;
}

int64_t BMessage::LiveCount()
{
	return sLiveMessages.load(std::memory_order_relaxed);
}

void BMessage::_AnswerUnreplied()
{
	if (!fReplySlot)
		return;
	std::shared_ptr<detail::ReplySlot> slot = std::move(fReplySlot);
	std::lock_guard<std::mutex> guard(slot->m);
	if (!slot->done) {
		slot->done = true;
		slot->answered.notify_all();
	}
}

// ---- fields

const BMessage::Field *BMessage::_Find(const char *name, type_code type) const
{
	for (const Field &f : fFields) {
		if (f.name == name)
			return (type == B_ANY_TYPE || f.type == type) ? &f : NULL;
	}
	return NULL;
}

BMessage::Field *BMessage::_Find(const char *name, type_code type)
{
	return const_cast<Field *>(static_cast<const BMessage *>(this)->_Find(name, type));
}

status_t BMessage::AddData(const char *name, type_code type, const void *data, ssize_t numBytes,
	bool isFixedSize, int32_t count)
{
	(void)count;
	if (!valid_name(name) || numBytes < 0 || (data == NULL && numBytes > 0))
		return B_BAD_VALUE;
	Field *field = NULL;
	for (Field &f : fFields) {
		if (f.name == name) {
			field = &f;
			break;
		}
	}
	if (field == NULL) {
		fFields.push_back(Field{name, type, isFixedSize, {}, {}});
		field = &fFields.back();
	} else if (field->type != type) {
		return B_BAD_TYPE;
	} else if (field->fixedSize && !field->ends.empty()
		&& (size_t)numBytes != field->ends[0].offset) {
		return B_BAD_VALUE;
	}
	const char *bytes = static_cast<const char *>(data);
	field->bytes.insert(field->bytes.end(), bytes, bytes + numBytes);
	field->ends.push_back(ItemEnd{(uint32_t)field->bytes.size()});
	return B_OK;
}

status_t BMessage::_FindItem(const char *name, type_code type, int32_t index, const void **data,
	ssize_t *size) const
{
	if (!valid_name(name) || index < 0)
		return B_BAD_VALUE;
	const Field *f = NULL;
	for (const Field &field : fFields) {
		if (field.name == name) {
			f = &field;
			break;
		}
	}
	if (f == NULL)
		return B_NAME_NOT_FOUND;
	if (type != B_ANY_TYPE && f->type != type)
		return B_BAD_TYPE;
	if ((size_t)index >= f->ends.size())
		return B_BAD_INDEX;
	uint32_t start = index == 0 ? 0 : f->ends[index - 1].offset;
	*data = f->bytes.data() + start;
	*size = (ssize_t)(f->ends[index].offset - start);
	return B_OK;
}

status_t BMessage::FindData(const char *name, type_code type, int32_t index, const void **data,
	ssize_t *numBytes) const
{
	if (data == NULL)
		return B_BAD_VALUE;
	ssize_t size = 0;
	status_t status = _FindItem(name, type, index, data, &size);
	if (status != B_OK) {
		*data = NULL;
		return status;
	}
	if (numBytes != NULL)
		*numBytes = size;
	return B_OK;
}

status_t BMessage::FindData(const char *name, type_code type, const void **data,
	ssize_t *numBytes) const
{
	return FindData(name, type, 0, data, numBytes);
}

template <typename T>
status_t BMessage::_FindFixed(const char *name, type_code type, int32_t index, T *value) const
{
	if (value == NULL)
		return B_BAD_VALUE;
	const void *data;
	ssize_t size;
	status_t status = _FindItem(name, type, index, &data, &size);
	if (status != B_OK)
		return status;
	if ((size_t)size != sizeof(T))
		return B_BAD_VALUE;
	memcpy(value, data, sizeof(T));
	return B_OK;
}

#define YOLKIT_FIXED_FIELD(Name, T, code)                                                 \
	status_t BMessage::Add##Name(const char *name, T value)                             \
	{                                                                                    \
		return AddData(name, code, &value, sizeof(T));                                   \
	}                                                                                    \
	status_t BMessage::Find##Name(const char *name, int32_t index, T *value) const     \
	{                                                                                    \
		return _FindFixed(name, code, index, value);                                     \
	}                                                                                    \
	status_t BMessage::Find##Name(const char *name, T *value) const                    \
	{                                                                                    \
		return _FindFixed(name, code, 0, value);                                         \
	}                                                                                    \
	bool BMessage::Has##Name(const char *name, int32_t index) const                    \
	{                                                                                    \
		return HasData(name, code, index);                                               \
	}

YOLKIT_FIXED_FIELD(Bool, bool, B_BOOL_TYPE)
YOLKIT_FIXED_FIELD(Int8, int8_t, B_INT8_TYPE)
YOLKIT_FIXED_FIELD(Int16, int16_t, B_INT16_TYPE)
YOLKIT_FIXED_FIELD(Int32, int32_t, B_INT32_TYPE)
YOLKIT_FIXED_FIELD(Int64, int64_t, B_INT64_TYPE)
YOLKIT_FIXED_FIELD(Float, float, B_FLOAT_TYPE)
YOLKIT_FIXED_FIELD(Double, double, B_DOUBLE_TYPE)
YOLKIT_FIXED_FIELD(Point, BPoint, B_POINT_TYPE)
YOLKIT_FIXED_FIELD(Rect, BRect, B_RECT_TYPE)

#undef YOLKIT_FIXED_FIELD

status_t BMessage::AddPointer(const char *name, const void *pointer)
{
	uint64_t value = (uint64_t)(uintptr_t)pointer;
	return AddData(name, B_POINTER_TYPE, &value, sizeof(value));
}

status_t BMessage::FindPointer(const char *name, int32_t index, void **pointer) const
{
	if (pointer == NULL)
		return B_BAD_VALUE;
	uint64_t value = 0;
	status_t status = _FindFixed(name, B_POINTER_TYPE, index, &value);
	*pointer = status == B_OK ? (void *)(uintptr_t)value : NULL;
	return status;
}

status_t BMessage::FindPointer(const char *name, void **pointer) const
{
	return FindPointer(name, 0, pointer);
}

bool BMessage::HasPointer(const char *name, int32_t index) const
{
	return HasData(name, B_POINTER_TYPE, index);
}

status_t BMessage::AddString(const char *name, const char *string)
{
	if (string == NULL)
		return B_BAD_VALUE;
	return AddData(name, B_STRING_TYPE, string, (ssize_t)strlen(string) + 1, false);
}

status_t BMessage::FindString(const char *name, int32_t index, const char **string) const
{
	if (string == NULL)
		return B_BAD_VALUE;
	const void *data;
	ssize_t size;
	status_t status = _FindItem(name, B_STRING_TYPE, index, &data, &size);
	if (status != B_OK || size < 1 || static_cast<const char *>(data)[size - 1] != '\0') {
		*string = NULL;
		return status != B_OK ? status : B_BAD_VALUE;
	}
	*string = static_cast<const char *>(data);
	return B_OK;
}

status_t BMessage::FindString(const char *name, const char **string) const
{
	return FindString(name, 0, string);
}

bool BMessage::HasString(const char *name, int32_t index) const
{
	return HasData(name, B_STRING_TYPE, index);
}

bool BMessage::HasData(const char *name, type_code type, int32_t index) const
{
	const void *data;
	ssize_t size;
	return _FindItem(name, type, index, &data, &size) == B_OK;
}

status_t BMessage::ReplaceData(const char *name, type_code type, int32_t index, const void *data,
	ssize_t numBytes)
{
	if (!valid_name(name) || index < 0 || numBytes < 0 || (data == NULL && numBytes > 0))
		return B_BAD_VALUE;
	Field *f = NULL;
	for (Field &field : fFields) {
		if (field.name == name) {
			f = &field;
			break;
		}
	}
	if (f == NULL)
		return B_NAME_NOT_FOUND;
	if (type != B_ANY_TYPE && f->type != type)
		return B_BAD_TYPE;
	if ((size_t)index >= f->ends.size())
		return B_BAD_INDEX;
	uint32_t start = index == 0 ? 0 : f->ends[index - 1].offset;
	uint32_t oldSize = f->ends[index].offset - start;
	if (f->fixedSize && (size_t)numBytes != oldSize)
		return B_BAD_VALUE;
	const char *bytes = static_cast<const char *>(data);
	f->bytes.erase(f->bytes.begin() + start, f->bytes.begin() + start + oldSize);
	f->bytes.insert(f->bytes.begin() + start, bytes, bytes + numBytes);
	int64_t delta = (int64_t)numBytes - (int64_t)oldSize;
	for (size_t i = (size_t)index; i < f->ends.size(); i++)
		f->ends[i].offset = (uint32_t)((int64_t)f->ends[i].offset + delta);
	return B_OK;
}

status_t BMessage::ReplaceBool(const char *name, bool value)
{
	return ReplaceData(name, B_BOOL_TYPE, 0, &value, sizeof(value));
}

status_t BMessage::ReplaceInt32(const char *name, int32_t value)
{
	return ReplaceData(name, B_INT32_TYPE, 0, &value, sizeof(value));
}

status_t BMessage::GetInfo(const char *name, type_code *type, int32_t *count) const
{
	if (!valid_name(name))
		return B_BAD_VALUE;
	const Field *f = _Find(name, B_ANY_TYPE);
	if (f == NULL) {
		if (type != NULL)
			*type = 0;
		if (count != NULL)
			*count = 0;
		return B_NAME_NOT_FOUND;
	}
	if (type != NULL)
		*type = f->type;
	if (count != NULL)
		*count = (int32_t)f->ends.size();
	return B_OK;
}

status_t BMessage::GetInfo(type_code type, int32_t index, const char **name, type_code *foundType,
	int32_t *count) const
{
	if (index < 0)
		return B_BAD_INDEX;
	int32_t seen = 0;
	for (const Field &f : fFields) {
		if ((type != B_ANY_TYPE && f.type != type))
			continue;
		if (seen++ == index) {
			if (name != NULL)
				*name = f.name.c_str();
			if (foundType != NULL)
				*foundType = f.type;
			if (count != NULL)
				*count = (int32_t)f.ends.size();
			return B_OK;
		}
	}
	return seen == 0 ? B_BAD_TYPE : B_BAD_INDEX;
}

int32_t BMessage::CountNames(type_code type) const
{
	int32_t n = 0;
	for (const Field &f : fFields) {
		if ((type == B_ANY_TYPE || f.type == type))
			n++;
	}
	return n;
}

bool BMessage::IsEmpty() const
{
	return CountNames(B_ANY_TYPE) == 0;
}

status_t BMessage::RemoveName(const char *name)
{
	if (!valid_name(name))
		return B_BAD_VALUE;
	for (size_t i = 0; i < fFields.size(); i++) {
		if (fFields[i].name == name) {
			fFields.erase(fFields.begin() + (ptrdiff_t)i);
			return B_OK;
		}
	}
	return B_NAME_NOT_FOUND;
}

status_t BMessage::RemoveData(const char *name, int32_t index)
{
	if (!valid_name(name) || index < 0)
		return B_BAD_VALUE;
	for (size_t i = 0; i < fFields.size(); i++) {
		Field &f = fFields[i];
		if (f.name != name)
			continue;
		if ((size_t)index >= f.ends.size())
			return B_BAD_INDEX;
		uint32_t start = index == 0 ? 0 : f.ends[index - 1].offset;
		uint32_t size = f.ends[index].offset - start;
		f.bytes.erase(f.bytes.begin() + start, f.bytes.begin() + start + size);
		f.ends.erase(f.ends.begin() + index);
		for (size_t k = (size_t)index; k < f.ends.size(); k++)
			f.ends[k].offset -= size;
		if (f.ends.empty())
			fFields.erase(fFields.begin() + (ptrdiff_t)i);
		return B_OK;
	}
	return B_NAME_NOT_FOUND;
}

status_t BMessage::MakeEmpty()
{
	fFields.clear();
	return B_OK;
}

// ---- replies

bool BMessage::IsSourceWaiting() const
{
	if (!fReplySlot)
		return false;
	std::lock_guard<std::mutex> guard(fReplySlot->m);
	return !fReplySlot->done && !fReplySlot->abandoned;
}

status_t BMessage::SendReply(BMessage *reply, BHandler *replyTo, bigtime_t timeout)
{
	(void)replyTo;
	(void)timeout;
	if (reply == NULL)
		return B_BAD_VALUE;
	if (fReplySlot) {
		std::shared_ptr<detail::ReplySlot> slot = std::move(fReplySlot);
		fReplied = true;
		std::unique_ptr<BMessage> copy(new BMessage(*reply));
		copy->fIsReply = true;
		std::lock_guard<std::mutex> guard(slot->m);
		if (slot->done)
			return B_DUPLICATE_REPLY;
		slot->done = true;
		if (slot->abandoned)
			return B_TIMED_OUT;
		slot->reply = std::move(copy);
		slot->answered.notify_all();
		return B_OK;
	}
	if (fReplied)
		return B_DUPLICATE_REPLY;
	if (fReplyCore) {
		BMessage *copy = new BMessage(*reply);
		copy->fIsReply = true;
		copy->fTargetToken = fReplyToken;
		fReplied = true;
		return fReplyCore->Post(copy);
	}
	return B_ERROR;
}

status_t BMessage::SendReply(uint32_t command, BHandler *replyTo)
{
	BMessage reply(command);
	return SendReply(&reply, replyTo);
}

}  // namespace yolkit
