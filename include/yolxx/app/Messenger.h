#pragma once
// YMessenger: a copyable address of a handler of this process, by the registry tokens of the
// handler and of its looper. Both tokens are held with a registry reference, so their slots are
// not issued again while the messenger lives. A messenger does not follow its handler: once the
// handler is deleted, messages sent through the messenger are dropped by the target looper.
//
// Sending finds the looper by its token and queues a copy of the message for the handler; the
// time-out bounds only the wait for the target queue's lock. A synchronous send waits for the
// reply on a port of capacity 1 that the queued message carries; a receiver that deletes the
// message unanswered closes the port and ends the wait. A synchronous send from a thread that
// serves the target looper could never be answered: it is refused (Y_WOULD_BLOCK).
//
// Any thread may use a messenger; one messenger object is used by one thread at a time. Only
// handlers of the current team can be addressed.
//
// Flat form, 40 bytes little-endian: int64 team, uint64 handler token, int64 its creation stamp,
// uint64 looper token, int64 its creation stamp (INT64_MAX for a token without entry).

#include <yolxx/kernel/Time.h>
#include <yolxx/support/SupportDefs.h>

class YHandler;
class YLooper;
class YMessage;

class YOLXX_EXPORT YMessenger {
public:
	// Empty: no handler, no looper, team 0; not valid.
	YMessenger();
	YMessenger(const YMessenger &other);
	// The handler (and its looper), or with a NULL handler the looper's preferred handler.
	// status: 0, or Y_BAD_HANDLER (messenger empty) for a handler without looper or neither.
	YMessenger(const YHandler *handler, const YLooper *looper = NULL, y_status_t *status = NULL);
	// The handler registered under token, if it still has that creation stamp; status 0 or -1.
	YMessenger(int64 team, uint64 token, int64 stamp, y_status_t *status);
	// Other applications cannot be addressed: warns, status -1, empty.
	YMessenger(const char *signature, int64 team, y_status_t *status);
	~YMessenger();

	YMessenger &operator=(const YMessenger &other);
	// Equal when team, handler token and looper token are equal.
	bool operator==(const YMessenger &other) const;
	bool operator!=(const YMessenger &other) const;

	bool IsValid() const;
	bool IsTargetLocal() const;
	// The handler (NULL for the preferred handler) and, through looper, the looper.
	YHandler *Target(YLooper **looper) const;
	bool LockTarget() const;
	y_status_t LockTargetWithTimeout(y_bigtime_t timeout) const;
	// The calling thread serves the target looper.
	bool IsAtTargetLooperThread() const;

	// Asynchronous sends: 0, Y_BAD_VALUE (NULL message), -1 (invalid, no looper, the looper is
	// gone, the queue lock not obtained within the time-out).
	y_status_t SendMessage(uint32 what, YHandler *reply_to = NULL) const;
	y_status_t SendMessage(const YMessage *message, YHandler *reply_to = NULL,
		y_bigtime_t timeout = Y_INFINITE_TIMEOUT) const;
	// Synchronous send: 0 with the reply; otherwise the status tells why: the send's,
	// Y_NO_MORE_PORTS, Y_TIMED_OUT (no reply within reply_timeout), -1 (deleted unanswered),
	// Y_WOULD_BLOCK (the caller serves the target looper). When the message was sent but no
	// reply came, and when the send was refused, reply's what is Y_NO_REPLY.
	y_status_t SendMessage(const YMessage *message, YMessage *reply,
		y_bigtime_t delivery_timeout = Y_INFINITE_TIMEOUT,
		y_bigtime_t reply_timeout = Y_INFINITE_TIMEOUT) const;

	// The one send path: queues a copy addressed to the handler with that reply token.
	y_status_t _SendMessage(const YMessage *message, uint64 reply_token,
		y_bigtime_t timeout) const;
	// Queues the message itself, without a copy: it is the queue's from now on (deleted when it
	// cannot be queued). For a looper passing on the message it is dispatching.
	y_status_t _SendOwnedMessage(YMessage *message, uint64 reply_token,
		y_bigtime_t timeout) const;
	// Writes the flat form to a reply port (code Y_MESSAGE_PENDING).
	static y_status_t _SendMessageToPort(void *port, const YMessage *message, uint32 flags,
		y_bigtime_t timeout);
	// Reads one flat reply from the port: a new message, or NULL with the status.
	static YMessage *_GetMessageFromPort(void *port, uint32 flags, y_bigtime_t timeout,
		y_status_t *status);

	// Always 40.
	uint32 FlattenedSize() const;
	// False for NULL or fewer than 40 bytes; the stamps are read from the registry now.
	bool Flatten(char *buffer, uint32 size) const;
	// False only for NULL or fewer than 40 bytes. A flat messenger of another team, or whose
	// stamps no longer match (its handler is gone), leaves the messenger empty.
	bool Unflatten(const char *data, uint32 size);
	void PrintToStream() const;

private:
	void InitData(const YHandler *handler, const YLooper *looper, y_status_t *status);
	// Drops both references and the handles; the messenger becomes empty.
	void Clear();
	// Queues copy (a private copy, owned from now on; NULL: a copy of source is made).
	y_status_t Post(YMessage *copy, const YMessage *source, uint64 reply_token,
		y_bigtime_t timeout) const;

	uint64 fHandlerToken;
	uint64 fLooperToken;
	// Reserved for targets in other teams: nothing sets them.
	void *fPort;
	void *fSem;
	int64 fTeam;
};
