// YMessage::SendReply: the answer goes to the waiting sender's port, or to the reply handler.

#include <yolxx/app/Message.h>

#include <yolxx/app/Handler.h>
#include <yolxx/app/Messenger.h>
#include <yolxx/kernel/Port.h>

#include "app/MessageFields.h"

using namespace yol_message;

y_status_t
YMessage::SendReply(const YMessage *reply, YHandler *reply_to, y_bigtime_t timeout) const
{
	if (reply == NULL)
		return Y_BAD_VALUE;

	if (fReplyPort != NULL) {
		// The port holds one message: a second answer would wait for a reader that never comes.
		if (yol_port_count(static_cast<yol_port *>(fReplyPort)) > 0)
			return Y_DUPLICATE_REPLY;
		YMessage copy(*reply);
		copy.ReleaseReplyPort();
		copy.ResetAddresses();
		copy.fIsReply = true;
		if (reply_to != NULL) {
			copy.fReplyToken = yol_get_handler_token(reply_to);
			copy.fReplyStamp = yol_get_handler_create_time_stamp(copy.fReplyToken);
		}
		return YMessenger::_SendMessageToPort(fReplyPort, &copy, Y_RELATIVE_TIMEOUT, timeout);
	}

	y_status_t status;
	YMessenger messenger(fTeam, fReplyToken, fReplyStamp, &status);
	if (status != Y_OK)
		return status;
	YMessage copy(*reply);
	copy.fIsReply = true;
	return messenger._SendMessage(&copy,
		reply_to != NULL ? yol_get_handler_token(reply_to) : Y_MAXUINT64, timeout);
}

y_status_t
YMessage::SendReply(uint32 what, YHandler *reply_to) const
{
	YMessage reply(what);
	return SendReply(&reply, reply_to, Y_INFINITE_TIMEOUT);
}
