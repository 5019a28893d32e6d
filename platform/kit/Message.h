#pragma once
// BMessage: a command code ("what") and named fields, each holding one or more items of one
// type. A message belongs to one thread at a time (no lock): the poster until it is posted, the
// looper thread while it is dispatched.
//
// Replies. A message sent synchronously (BMessenger::SendMessage with a reply) carries the
// sender's wait: the first SendReply answers it, a second gives B_DUPLICATE_REPLY, and deleting
// the message unanswered wakes the sender with no reply. A message posted with a reply target
// sends its reply there. Copies never carry the wait.
//
// | state                | IsSourceWaiting | SendReply           | deleted            |
// | plain                | false           | B_ERROR (no target) | nothing            |
// | sent, awaiting reply | true            | answers the sender  | sender: no reply   |
// | answered             | false           | B_DUPLICATE_REPLY   | nothing            |

#include <stddef.h>
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/kit/AppDefs.h"
#include "platform/kit/Geometry.h"

namespace yolkit {

class BHandler;
class BMessenger;

namespace detail {
struct LooperCore;
struct ReplySlot;
}  // namespace detail

class BMessage {
public:
	uint32_t what;

	BMessage();
	explicit BMessage(uint32_t what);
	BMessage(const BMessage &other);
	~BMessage();
	// Copies the code, the fields and whether it is a reply; never the sender's wait.
	BMessage &operator=(const BMessage &other);

	// Fields. Names are non-empty; a field keeps the type of its first item (adding another type
	// under the name gives B_BAD_TYPE). B_ANY_TYPE is a type like the others when adding (untyped
	// data), and matches every type when finding.
	status_t AddData(const char *name, type_code type, const void *data, ssize_t numBytes,
		bool isFixedSize = true, int32_t count = 1);
	status_t AddBool(const char *name, bool value);
	status_t AddInt8(const char *name, int8_t value);
	status_t AddInt16(const char *name, int16_t value);
	status_t AddInt32(const char *name, int32_t value);
	status_t AddInt64(const char *name, int64_t value);
	status_t AddFloat(const char *name, float value);
	status_t AddDouble(const char *name, double value);
	status_t AddString(const char *name, const char *string);
	status_t AddPoint(const char *name, BPoint point);
	status_t AddRect(const char *name, BRect rect);
	// Pointers travel as 8 bytes.
	status_t AddPointer(const char *name, const void *pointer);

	// B_ANY_TYPE finds any type. The data stays owned by the message.
	status_t FindData(const char *name, type_code type, int32_t index, const void **data,
		ssize_t *numBytes) const;
	status_t FindData(const char *name, type_code type, const void **data, ssize_t *numBytes) const;
	status_t FindBool(const char *name, int32_t index, bool *value) const;
	status_t FindBool(const char *name, bool *value) const;
	status_t FindInt8(const char *name, int32_t index, int8_t *value) const;
	status_t FindInt8(const char *name, int8_t *value) const;
	status_t FindInt16(const char *name, int32_t index, int16_t *value) const;
	status_t FindInt16(const char *name, int16_t *value) const;
	status_t FindInt32(const char *name, int32_t index, int32_t *value) const;
	status_t FindInt32(const char *name, int32_t *value) const;
	status_t FindInt64(const char *name, int32_t index, int64_t *value) const;
	status_t FindInt64(const char *name, int64_t *value) const;
	status_t FindFloat(const char *name, int32_t index, float *value) const;
	status_t FindFloat(const char *name, float *value) const;
	status_t FindDouble(const char *name, int32_t index, double *value) const;
	status_t FindDouble(const char *name, double *value) const;
	status_t FindString(const char *name, int32_t index, const char **string) const;
	status_t FindString(const char *name, const char **string) const;
	status_t FindPoint(const char *name, int32_t index, BPoint *point) const;
	status_t FindPoint(const char *name, BPoint *point) const;
	status_t FindRect(const char *name, int32_t index, BRect *rect) const;
	status_t FindRect(const char *name, BRect *rect) const;
	status_t FindPointer(const char *name, int32_t index, void **pointer) const;
	status_t FindPointer(const char *name, void **pointer) const;

	bool HasData(const char *name, type_code type, int32_t index = 0) const;
	bool HasBool(const char *name, int32_t index = 0) const;
	bool HasInt8(const char *name, int32_t index = 0) const;
	bool HasInt16(const char *name, int32_t index = 0) const;
	bool HasInt32(const char *name, int32_t index = 0) const;
	bool HasInt64(const char *name, int32_t index = 0) const;
	bool HasFloat(const char *name, int32_t index = 0) const;
	bool HasDouble(const char *name, int32_t index = 0) const;
	bool HasString(const char *name, int32_t index = 0) const;
	bool HasPoint(const char *name, int32_t index = 0) const;
	bool HasRect(const char *name, int32_t index = 0) const;
	bool HasPointer(const char *name, int32_t index = 0) const;

	// Replaces item `index` of a field of the same type.
	status_t ReplaceData(const char *name, type_code type, int32_t index, const void *data,
		ssize_t numBytes);
	status_t ReplaceBool(const char *name, bool value);
	status_t ReplaceInt32(const char *name, int32_t value);

	status_t GetInfo(const char *name, type_code *type, int32_t *count = NULL) const;
	// The index-th field of a type (B_ANY_TYPE: of any type).
	status_t GetInfo(type_code type, int32_t index, const char **name, type_code *foundType,
		int32_t *count = NULL) const;
	int32_t CountNames(type_code type) const;
	bool IsEmpty() const;
	status_t RemoveName(const char *name);
	status_t RemoveData(const char *name, int32_t index = 0);
	status_t MakeEmpty();

	// Replies (see the table above). The reply is copied; the original's code and fields are
	// what the sender receives.
	status_t SendReply(BMessage *reply, BHandler *replyTo = NULL,
		bigtime_t timeout = B_INFINITE_TIMEOUT);
	status_t SendReply(uint32_t command, BHandler *replyTo = NULL);
	bool IsSourceWaiting() const;
	bool IsReply() const { return fIsReply; }
	bool WasDelivered() const { return fDelivered; }
	// Whether another team's thread sent or posted the message. Every team of the kit is this
	// process, but the test interface can stamp sends as another team's (SendFromOtherTeam).
	// Copies count as made here.
	bool IsSourceRemote() const;

	// Live messages of the process, for leak checks.
	static int64_t LiveCount();

private:
	friend class BMessenger;
	friend class BLooper;
	friend struct detail::LooperCore;

	// End offset of an item in its field's bytes (a kit type, so the vector's code stays
	// private to the library).
	struct ItemEnd {
		uint32_t offset;
	};
	struct Field {
		std::string name;
		type_code type;
		bool fixedSize;
		std::vector<char> bytes;
		std::vector<ItemEnd> ends;
	};

	const Field *_Find(const char *name, type_code type) const;
	Field *_Find(const char *name, type_code type);
	status_t _FindItem(const char *name, type_code type, int32_t index, const void **data,
		ssize_t *size) const;
	template <typename T>
	status_t _FindFixed(const char *name, type_code type, int32_t index, T *value) const;
	void _AnswerUnreplied();
	// Notes the sending team on a copy about to be queued.
	void _StampSource();

	std::vector<Field> fFields;
	// The sender's wait, set on the queued copy of a synchronous send.
	std::shared_ptr<detail::ReplySlot> fReplySlot;
	// Where an asynchronous reply goes: a looper's core and a handler token (-1: preferred).
	std::shared_ptr<detail::LooperCore> fReplyCore;
	int32_t fReplyToken = -1;
	// The handler the message is for (-1: the looper's preferred handler).
	int32_t fTargetToken = -1;
	// The team that sent or posted the message (-1: made here, never sent).
	team_id fSourceTeam = -1;
	bool fIsReply = false;
	bool fDelivered = false;
	bool fReplied = false;
};

}  // namespace yolkit
