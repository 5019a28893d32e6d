#include <yolxx/app/Invoker.h>

#include <new>

#include <yolxx/app/Application.h>
#include <yolxx/app/Handler.h>
#include <yolxx/app/Message.h>
#include <yolxx/kernel/Time.h>

namespace {

struct SavedKind {
	uint32 kind;
	bool notify;
};

}	// namespace

YInvoker::YInvoker()
	:
	fMessage(NULL)
{
	InitData();
}

YInvoker::YInvoker(YMessage *message, const YHandler *handler, const YLooper *looper)
	:
	fMessage(message),
	fTarget(handler, looper, NULL)
{
	InitData();
}

YInvoker::YInvoker(YMessage *message, YMessenger target)
	:
	fMessage(message),
	fTarget(target)
{
	InitData();
}

void
YInvoker::InitData()
{
	fReplyToken = yol_get_ref_handler_token(yol_app);
	fTimeout = Y_INFINITE_TIMEOUT;
	fKind = Y_CONTROL_INVOKED;
	fNotify = false;
}

YInvoker::~YInvoker()
{
	delete fMessage;
	if (fReplyToken != Y_MAXUINT64)
		yol_unref_handler(fReplyToken);
	for (int32 i = 0; i < fKindStack.CountItems(); i++)
		delete static_cast<SavedKind *>(fKindStack.ItemAt(i));
}

y_status_t
YInvoker::SetMessage(YMessage *message)
{
	if (message != fMessage)
		delete fMessage;
	fMessage = message;
	return Y_OK;
}

YMessage *
YInvoker::Message() const
{
	return fMessage;
}

uint32
YInvoker::Command() const
{
	return fMessage != NULL ? fMessage->what : 0;
}

y_status_t
YInvoker::SetTarget(const YHandler *handler, const YLooper *looper)
{
	y_status_t status;
	YMessenger messenger(handler, looper, &status);
	if (status != Y_OK && (handler != NULL || looper != NULL))
		return status;
	fTarget = messenger;
	return Y_OK;
}

y_status_t
YInvoker::SetTarget(YMessenger messenger)
{
	fTarget = messenger;
	return Y_OK;
}

YHandler *
YInvoker::Target(YLooper **looper) const
{
	return fTarget.Target(looper);
}

bool
YInvoker::IsTargetLocal() const
{
	return fTarget.IsTargetLocal();
}

YMessenger
YInvoker::Messenger() const
{
	return fTarget;
}

y_status_t
YInvoker::SetHandlerForReply(const YHandler *handler)
{
	if (fReplyToken != Y_MAXUINT64)
		yol_unref_handler(fReplyToken);
	fReplyToken = yol_get_ref_handler_token(handler);
	return Y_OK;
}

YHandler *
YInvoker::HandlerForReply() const
{
	return fReplyToken != Y_MAXUINT64 ? yol_get_handler(fReplyToken) : NULL;
}

y_status_t
YInvoker::SetTimeout(y_bigtime_t timeout)
{
	fTimeout = timeout;
	return Y_OK;
}

y_bigtime_t
YInvoker::Timeout() const
{
	return fTimeout;
}

y_status_t
YInvoker::Invoke(const YMessage *message)
{
	if (message == NULL)
		message = fMessage;
	if (message == NULL)
		return Y_BAD_VALUE;
	return fTarget._SendMessage(message, fReplyToken, fTimeout);
}

y_status_t
YInvoker::InvokeNotify(const YMessage *message, uint32 kind)
{
	if (message == NULL)
		return Y_BAD_VALUE;
	BeginInvokeNotify(kind);
	y_status_t status = Invoke(message);
	EndInvokeNotify();
	return status;
}

uint32
YInvoker::InvokeKind(bool *notify)
{
	if (notify != NULL)
		*notify = fNotify;
	return fKind;
}

void
YInvoker::BeginInvokeNotify(uint32 kind)
{
	SavedKind *saved = new (std::nothrow) SavedKind{fKind, fNotify};
	if (saved != NULL && !fKindStack.AddItem(saved))
		delete saved;
	fKind = kind;
	fNotify = true;
}

void
YInvoker::EndInvokeNotify()
{
	fKind = Y_CONTROL_INVOKED;
	fNotify = false;
	SavedKind *saved = static_cast<SavedKind *>(fKindStack.RemoveItem(
		fKindStack.CountItems() - 1));
	if (saved != NULL) {
		fKind = saved->kind;
		fNotify = saved->notify;
		delete saved;
	}
}
