#pragma once
// BHandler: an object that messages are dispatched to, added to one looper. It belongs to its
// looper's thread: other threads touch it only with the looper locked.

#include <string>

#include "platform/kit/AppDefs.h"

namespace yolkit {

class BLooper;
class BMessage;

class BHandler {
public:
	explicit BHandler(const char *name = NULL);
	virtual ~BHandler();

	// The base form drops the message (a waiting sender then gets no reply).
	virtual void MessageReceived(BMessage *message);

	BLooper *Looper() const { return fLooper; }
	const char *Name() const { return fName.c_str(); }
	void SetName(const char *name) { fName = name != NULL ? name : ""; }
	// A process-wide number naming the handler in messages and messengers; never reused.
	int32_t Token() const { return fToken; }

private:
	friend class BLooper;

	BHandler(const BHandler &) = delete;
	BHandler &operator=(const BHandler &) = delete;

	std::string fName;
	int32_t fToken;
	BLooper *fLooper = nullptr;
};

}  // namespace yolkit
