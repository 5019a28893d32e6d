// YMessenger: addressing by registry tokens, sending, synchronous replies through ports, and the
// 40-byte flat form.

#include <yolxx/app/Messenger.h>

#include <stdlib.h>
#include <string.h>

#include <new>

#include <yolxx/app/AppDefs.h>
#include <yolxx/app/Handler.h>
#include <yolxx/app/Looper.h>
#include <yolxx/app/Message.h>
#include <yolxx/kernel/Locker.h>
#include <yolxx/kernel/Port.h>
#include <yolxx/kernel/Semaphore.h>
#include <yolxx/support/Log.h>

#include "app/CurrentTeam.h"
#include "app/HandlerRegistry.h"
#include "app/QueueCore.h"

namespace {

// Five 8-byte values. The offsets in Flatten and Unflatten have to change together with this size.
constexpr uint32 kFlatSize = 40;
constexpr const char *kFile = "app/Messenger";

// Stores the low byte first whatever the machine's own byte order, so GetInt64 reads back the same
// value. For example, 0x0102 is written as 02 01 followed by six zero bytes.
void
PutInt64(char *at, uint64 value)
{
	for (int i = 0; i < 8; i++)
		at[i] = (char)(value >> (8 * i));
}

uint64
GetInt64(const char *at)
{
	uint64 value = 0;
	// The step through uint8 keeps a byte such as 0xFF from being sign-extended where char is
	// signed, which would set all the higher bits of value.
	for (int i = 0; i < 8; i++)
		value |= (uint64)(uint8)at[i] << (8 * i);
	return value;
}

}	// namespace

// Y_MAXUINT64 marks an absent token. The other constructors delegate here first, so that Clear
// finds no unset members to release.
YMessenger::YMessenger()
	:
	fHandlerToken(Y_MAXUINT64),
	fLooperToken(Y_MAXUINT64),
	fPort(NULL),
	fSem(NULL),
	fTeam(0)
{
}

YMessenger::YMessenger(const YMessenger &other)
	:
	YMessenger()
{
	*this = other;
}

YMessenger::YMessenger(const YHandler *handler, const YLooper *looper, y_status_t *status)
	:
	YMessenger()
{
	InitData(handler, looper, status);
}

// Rebuilds a messenger from a token and a creation stamp, and accepts them only while they still
// belong together. Without a match the messenger stays empty and status gets Y_ERROR.
YMessenger::YMessenger(int64 team, uint64 token, int64 stamp, y_status_t *status)
	:
	YMessenger()
{
	y_status_t result = Y_ERROR;
	if (team != yol_message_current_team()) {
		YOL_WARNING("[APP]: %s --- Remote taget unsupported yet.", "YMessenger");
	} else if (yol_ref_handler(token)) {
		uint64 looperToken;
		// The order matters: the looper's reference is requested only once the stamp agrees, so a
		// failure leaves just the handler's reference to give back.
		if (yol_get_handler_create_time_stamp(token) == stamp
			&& (looperToken = yol_get_ref_looper_token(token)) != Y_MAXUINT64) {
			fHandlerToken = token;
			fLooperToken = looperToken;
			fTeam = team;
			result = Y_OK;
		} else
			yol_unref_handler(token);
	}
	if (status != NULL)
		*status = result;
}

YMessenger::YMessenger(const char *, int64, y_status_t *status)
	:
	YMessenger()
{
	YOL_WARNING("[APP]: %s --- Remote taget unsupported yet.", "YMessenger");
	if (status != NULL)
		*status = Y_ERROR;
}

YMessenger::~YMessenger()
{
	Clear();
}

void
YMessenger::Clear()
{
	if (fHandlerToken != Y_MAXUINT64)
		yol_registry::Unref(fHandlerToken);
	if (fLooperToken != Y_MAXUINT64)
		yol_registry::Unref(fLooperToken);
	if (fPort != NULL)
		yol_delete_port(static_cast<yol_port *>(fPort));
	if (fSem != NULL)
		yol_delete_sem(static_cast<yol_sem *>(fSem));
	// Reset after the release, so that a second call or the destructor does not release them
	// again.
	fHandlerToken = Y_MAXUINT64;
	fLooperToken = Y_MAXUINT64;
	fPort = NULL;
	fSem = NULL;
	fTeam = 0;
}

// A handler takes precedence: its looper is looked up through its token and the looper argument is
// ignored. With only a looper, fHandlerToken stays Y_MAXUINT64 and the messenger names no
// particular handler.
void
YMessenger::InitData(const YHandler *handler, const YLooper *looper, y_status_t *status)
{
	Clear();
	if (status != NULL)
		*status = Y_BAD_HANDLER;
	if (handler != NULL) {
		uint64 handlerToken = yol_get_ref_handler_token(handler);
		if (handlerToken == Y_MAXUINT64)
			return;
		uint64 looperToken = yol_get_ref_looper_token(handlerToken);
		if (looperToken == Y_MAXUINT64) {
			yol_unref_handler(handlerToken);
			return;
		}
		fHandlerToken = handlerToken;
		fLooperToken = looperToken;
	} else if (looper != NULL) {
		uint64 looperToken = yol_get_ref_handler_token(looper);
		if (looperToken == Y_MAXUINT64)
			return;
		fLooperToken = looperToken;
	} else
		return;
	fTeam = yol_message_current_team();
	if (status != NULL)
		*status = Y_OK;
}

// An invalid or remote source leaves this messenger empty. Self-assignment has to return first, as
// Clear would wipe the source before it is read.
YMessenger &
YMessenger::operator=(const YMessenger &other)
{
	if (this == &other)
		return *this;
	Clear();
	if (!other.IsValid() || !other.IsTargetLocal())
		return *this;
	if (other.fHandlerToken != Y_MAXUINT64 && yol_registry::Ref(other.fHandlerToken))
		fHandlerToken = other.fHandlerToken;
	if (other.fLooperToken != Y_MAXUINT64 && yol_registry::Ref(other.fLooperToken))
		fLooperToken = other.fLooperToken;
	// Either Ref may fail, so the copy keeps what it needs from both or nothing at all. The
	// handler comparison also holds when neither side has a handler; Clear drops the one reference
	// that may have succeeded.
	if (fLooperToken != Y_MAXUINT64 && fHandlerToken == other.fHandlerToken)
		fTeam = other.fTeam;
	else
		Clear();
	return *this;
}

bool
YMessenger::operator==(const YMessenger &other) const
{
	return fTeam == other.fTeam && fHandlerToken == other.fHandlerToken
		&& fLooperToken == other.fLooperToken;
}

bool
YMessenger::operator!=(const YMessenger &other) const
{
	return !(*this == other);
}

// For a local target this only checks that a looper token is held, not that the looper still
// exists; Post finds that out when it asks for the queue core.
bool
YMessenger::IsValid() const
{
	if (fTeam == yol_message_current_team())
		return fLooperToken != Y_MAXUINT64;
	return fPort != NULL && fSem != NULL;
}

bool
YMessenger::IsTargetLocal() const
{
	return fTeam == yol_message_current_team();
}

YHandler *
YMessenger::Target(YLooper **looper) const
{
	if (!IsTargetLocal()) {
		if (looper != NULL)
			*looper = NULL;
		return NULL;
	}
	// Both lookups share one hold of the operator lock. A messenger made from a looper alone
	// returns NULL even though *looper may be set.
	yol_operator_lock lock;
	if (looper != NULL)
		*looper = dynamic_cast<YLooper *>(YHandlers::Get()->HandlerAt(fLooperToken));
	return fHandlerToken == Y_MAXUINT64 ? NULL : YHandlers::Get()->HandlerAt(fHandlerToken);
}

bool
YMessenger::LockTarget() const
{
	return LockTargetWithTimeout(Y_INFINITE_TIMEOUT) == Y_OK;
}

y_status_t
YMessenger::LockTargetWithTimeout(y_bigtime_t timeout) const
{
	if (!IsTargetLocal())
		return Y_ERROR;
	yol_operator_lock lock;
	YLooper *looper = dynamic_cast<YLooper *>(YHandlers::Get()->HandlerAt(fLooperToken));
	if (looper == NULL)
		return Y_ERROR;
	return looper->LockWithTimeout(timeout);
}

bool
YMessenger::IsAtTargetLooperThread() const
{
	return IsTargetLocal() && yol_is_current_at_looper_thread(fLooperToken);
}

// ---- sending

y_status_t
YMessenger::SendMessage(uint32 what, YHandler *reply_to) const
{
	YMessage message(what);
	return SendMessage(&message, reply_to, Y_INFINITE_TIMEOUT);
}

// Sends a private copy, so the caller keeps message and may change it afterwards. Post takes over
// the copy and deletes it itself when there is no queue to post to.
y_status_t
YMessenger::SendMessage(const YMessage *message, YHandler *reply_to, y_bigtime_t timeout) const
{
	if (message == NULL) {
		YOL_WARNING("[APP]: %s --- Can't post empty message.", "SendMessage");
		return Y_BAD_VALUE;
	}
	YMessage *copy = YMessage::NewCopy(*message);
	if (copy == NULL)
		return Y_ERROR;
	// Reply state in message may belong to an earlier exchange; left in place, the copy could go
	// out still flagged as a reply.
	copy->fIsReply = false;
	copy->ReleaseReplyPort();
	uint64 replyToken = reply_to != NULL ? reply_to->fToken.load(std::memory_order_relaxed)
		: Y_MAXUINT64;
	return Post(copy, copy, replyToken, timeout);
}

// Passes no copy, so Enqueue works from the caller's message and Post has nothing to delete on
// failure. Reply state is left as set, which the synchronous SendMessage needs for its port.
y_status_t
YMessenger::_SendMessage(const YMessage *message, uint64 reply_token, y_bigtime_t timeout) const
{
	if (message == NULL)
		return Y_BAD_VALUE;
	return Post(NULL, message, reply_token, timeout);
}

// The message goes to Post as its own copy and may be deleted before this returns, so the caller
// must not use it afterwards.
y_status_t
YMessenger::_SendOwnedMessage(YMessage *message, uint64 reply_token, y_bigtime_t timeout) const
{
	if (message == NULL)
		return Y_BAD_VALUE;
	message->fIsReply = false;
	message->ReleaseReplyPort();
	return Post(message, message, reply_token, timeout);
}

y_status_t
YMessenger::Post(YMessage *copy, const YMessage *source, uint64 reply_token,
	y_bigtime_t timeout) const
{
	yol_queue_core *core = NULL;
	// The reference on the core keeps the queue's state in memory if the looper is deleted while
	// Enqueue waits for the lock; it is given back after the post.
	if (IsValid() && IsTargetLocal())
		core = yol_registry::AcquireCore(fLooperToken);
	if (core == NULL) {
		delete copy;
		return Y_ERROR;
	}
	// Nothing of this messenger is used past this point: a runner's target may be replaced
	// while the post waits for the queue's lock.
	y_status_t status = YLooper::Enqueue(core, copy, source, fHandlerToken, reply_token,
		timeout);
	yol_queue_core_release(core);
	return status;
}

// Sends a copy that carries a fresh port, then blocks on that port for the answer. The two
// time-outs apply one after the other, so 1 s and 2 s can add up to 3 s.
y_status_t
YMessenger::SendMessage(const YMessage *message, YMessage *reply, y_bigtime_t delivery_timeout,
	y_bigtime_t reply_timeout) const
{
	if (message == NULL || reply == NULL) {
		YOL_WARNING("[APP]: %s --- Can't post empty message or \"reply_message\" assigned to be "
			"\"NULL\".", "SendMessage");
		return Y_BAD_VALUE;
	}
	// This thread would have to dispatch the message to answer it.
	if (IsAtTargetLooperThread()) {
		YOL_WARNING("[APP]: %s --- Can't wait for a reply within the target looper's thread.",
			"SendMessage");
		reply->what = Y_NO_REPLY;
		return Y_WOULD_BLOCK;
	}
	yol_port *port = yol_create_port(1, NULL, 0);
	if (port == NULL)
		return Y_NO_MORE_PORTS;

	YMessage copy(*message);
	copy.ReleaseReplyPort();
	copy.fTeam = yol_message_current_team();
	copy.fIsReply = false;
	// With no reply token set, the answer has to come through the port. The copy is marked as the
	// port's owner, and this function does not delete the port itself.
	copy.fReplyToken = Y_MAXUINT64;
	copy.fReplyStamp = yol_registry::kNoStamp;
	copy.fReplyPort = port;
	copy.fOwnsPort = true;

	y_status_t status = _SendMessage(&copy, Y_MAXUINT64, delivery_timeout);
	// A failed delivery leaves reply untouched. After a delivery, status holds the result of the
	// port read, and a missing answer shows as Y_NO_REPLY in reply->what.
	if (status == Y_OK) {
		// The receiver may need the handler-operator locker before it can answer.
		YMessage *answer;
		{
			yol_operator_levels_released released;
			answer = _GetMessageFromPort(port, Y_RELATIVE_TIMEOUT, reply_timeout, &status);
		}
		if (answer != NULL) {
			*reply = *answer;
			delete answer;
		} else
			reply->what = Y_NO_REPLY;
	}
	return status;
}

y_status_t
YMessenger::_SendMessageToPort(void *port, const YMessage *message, uint32 flags,
	y_bigtime_t timeout)
{
	if (port == NULL || message == NULL)
		return Y_ERROR;
	uint32 size = message->FlattenedSize();
	if (size == 0) {
		YOL_WARNING("[APP]: Faltten size little than 1. (%s:%d)", kFile, 358);
		return Y_ERROR;
	}
	char *buffer = static_cast<char *>(malloc(size));
	if (buffer == NULL) {
		YOL_WARNING("[APP]: Buffer malloc failed. (%s:%d)", kFile, 365);
		return Y_NO_MEMORY;
	}
	if (!message->Flatten(buffer, size)) {
		free(buffer);
		YOL_WARNING("[APP]: Flatten message failed. (%s:%d)", kFile, 372);
		return Y_ERROR;
	}
	y_status_t status = yol_write_port_etc(static_cast<yol_port *>(port), (int32)Y_MESSAGE_PENDING,
		buffer, size, flags, timeout);
	free(buffer);
	if (status != Y_OK) {
		YOL_WARNING("[APP]: write port %s. (%s:%d)",
			status == Y_TIMED_OUT ? "time out" : "failed", kFile, 380);
	}
	return status;
}

// Waits for the size of the next message first, so that a buffer can be allocated to fit, then
// reads without waiting. The caller owns the returned message.
YMessage *
YMessenger::_GetMessageFromPort(void *handle, uint32 flags, y_bigtime_t timeout,
	y_status_t *status)
{
	yol_port *port = static_cast<yol_port *>(handle);
	YMessage *message = NULL;
	y_status_t result;
	int32 size = yol_port_buffer_size_etc(port, flags, timeout);
	if (size == 0) {
		// An empty message is still read, to take it off the port. The result can then be NULL
		// with Y_OK, so callers must test the pointer as well as the status.
		int32 code;
		result = yol_read_port_etc(port, &code, NULL, 0, Y_RELATIVE_TIMEOUT, 0);
		if (result != Y_OK)
			YOL_WARNING("[APP]: Port read failed(0x%x). (%s:%d)", result, kFile, 402);
	} else if (size < 0) {
		result = size;
		if (result != Y_WOULD_BLOCK && result != Y_TIMED_OUT)
			YOL_WARNING("[APP]: Port read failed(0x%x). (%s:%d)", result, kFile, 409);
	} else {
		char *buffer = static_cast<char *>(calloc((size_t)size, 1));
		int32 code = 0;
		if (buffer == NULL) {
			YOL_WARNING("[APP]: Memory alloc failed. (%s:%d)", kFile, 417);
			result = Y_NO_MEMORY;
		} else if ((result = yol_read_port_etc(port, &code, buffer, (size_t)size,
				Y_RELATIVE_TIMEOUT, 0)) != Y_OK) {
			YOL_WARNING("[APP]: Port read failed(0x%x). (%s:%d)", result, kFile, 425);
		} else if (code != (int32)Y_MESSAGE_PENDING || size < 4) {
			// Sizes under 4 stop here because the next test reads the first four bytes of the
			// buffer.
			YOL_WARNING("[APP]: Message is invalid. (%s:%d)", kFile, 431);
			result = Y_ERROR;
		} else if (((uint32)(uint8)buffer[0] | (uint32)(uint8)buffer[1] << 8
				| (uint32)(uint8)buffer[2] << 16 | (uint32)(uint8)buffer[3] << 24) != (uint32)size) {
			// The data must begin with its own length, low byte first, equal to the size the port
			// gave: 2C 01 00 00 means 0x2C + 0x100 = 300 bytes.
			YOL_WARNING("[APP]: Message length is invalid. (%s:%d)", kFile, 441);
			result = Y_ERROR;
		} else if ((message = new (std::nothrow) YMessage) == NULL) {
			YOL_WARNING("[APP]: Memory alloc failed. (%s:%d)", kFile, 449);
			result = Y_NO_MEMORY;
		} else if (!message->Unflatten(buffer, (uint32)size)) {
			YOL_WARNING("[APP]: Message unflatten failed. (%s:%d)", kFile, 457);
			delete message;
			message = NULL;
			result = Y_ERROR;
		} else
			result = Y_OK;
		free(buffer);
	}
	if (status != NULL)
		*status = result;
	return message;
}

// ---- flat form

uint32
YMessenger::FlattenedSize() const
{
	return kFlatSize;
}

bool
YMessenger::Flatten(char *buffer, uint32 size) const
{
	if (buffer == NULL || size < kFlatSize)
		return false;
	PutInt64(buffer, (uint64)fTeam);
	PutInt64(buffer + 8, fHandlerToken);
	PutInt64(buffer + 16, (uint64)yol_get_handler_create_time_stamp(fHandlerToken));
	PutInt64(buffer + 24, fLooperToken);
	PutInt64(buffer + 32, (uint64)yol_get_handler_create_time_stamp(fLooperToken));
	return true;
}

// False means only that the input is NULL or too short, and leaves the messenger as it was. Data
// for another team or with stamps that do not match returns true with an empty messenger, so
// callers need IsValid as well.
bool
YMessenger::Unflatten(const char *data, uint32 size)
{
	if (data == NULL || size < kFlatSize)
		return false;
	Clear();
	int64 team = (int64)GetInt64(data);
	uint64 handlerToken = GetInt64(data + 8);
	int64 handlerStamp = (int64)GetInt64(data + 16);
	uint64 looperToken = GetInt64(data + 24);
	int64 looperStamp = (int64)GetInt64(data + 32);
	if (team != yol_message_current_team()
		|| (handlerToken == Y_MAXUINT64 && looperToken == Y_MAXUINT64)
		|| (handlerStamp == yol_registry::kNoStamp && looperStamp == yol_registry::kNoStamp))
		return true;

	bool haveHandler = handlerToken != Y_MAXUINT64 && yol_ref_handler(handlerToken);
	bool haveLooper = looperToken != Y_MAXUINT64 && yol_ref_handler(looperToken);
	// A missing handler token passes this test, while a looper is required, since IsValid depends
	// on it. With handlerToken at Y_MAXUINT64 the looper's stamp alone decides.
	bool handlerMatches = handlerToken == Y_MAXUINT64
		|| (haveHandler && yol_get_handler_create_time_stamp(handlerToken) == handlerStamp);
	bool looperMatches = haveLooper
		&& yol_get_handler_create_time_stamp(looperToken) == looperStamp;
	if (handlerMatches && looperMatches) {
		// The references taken above now belong to the members and are dropped by Clear.
		fHandlerToken = handlerToken;
		fLooperToken = looperToken;
		fTeam = team;
		return true;
	}
	if (haveHandler)
		yol_unref_handler(handlerToken);
	if (haveLooper)
		yol_unref_handler(looperToken);
	return true;
}

void
YMessenger::PrintToStream() const
{
	YOL_OUTPUT("******** YMessenger Debug Output **********\n");
	YOL_OUTPUT("\tTarget team: %I64i\n", fTeam);
	YOL_OUTPUT("\tToken of target handler: ");
	if (fHandlerToken == Y_MAXUINT64)
		YOL_OUTPUT("Y_MAXUINT64\n");
	else
		YOL_OUTPUT("%I64u\n", fHandlerToken);
	YOL_OUTPUT("\tToken of target looper: ");
	if (fLooperToken == Y_MAXUINT64)
		YOL_OUTPUT("Y_MAXUINT64\n");
	else
		YOL_OUTPUT("%I64u - %p\n", fLooperToken, (void *)yol_get_handler(fLooperToken));
	// A messenger set up by InitData uses neither handle, so both lines also appear for a valid
	// local target.
	if (fPort == NULL)
		YOL_OUTPUT("\tPort invalid.\n");
	if (fSem == NULL)
		YOL_OUTPUT("\tSemaphore invalid.\n");
	YOL_OUTPUT("*******************************************\n");
}
