// Least window dispatch the screen updates need until the window's dispatch lands (it replaces
// this file): the two update messages, everything else to the looper.

#include <yolxx/interface/Window.h>

#include <yolxx/app/Message.h>
#include <yolxx/app/MessageQueue.h>
#include <yolxx/graphics/GuiEvents.h>
#include <yolxx/interface/InterfaceDefs.h>

namespace {

// True when message is the one the looper is now handling and the next one waiting is also an
// update message, which can then do the work for both. A failed lock counts as no, so the update
// is not put off.
bool
UpdateHeadsQueue(YLooper *looper, YMessage *message)
{
	if (looper->CurrentMessage() != message)
		return false;
	YMessageQueue *queue = looper->MessageQueue();
	if (!queue->Lock())
		return false;
	YMessage *head = queue->FindMessage((int32)0);
	bool heads = head != NULL && (head->what == Y_UPDATE_IF_NEEDED
		|| head->what == Y_UPDATE_REQUESTED);
	queue->Unlock();
	return heads;
}

}	// namespace

void
YWindow::DispatchMessage(YMessage *message, YHandler *handler)
{
	if (message == NULL || (handler != this && handler != NULL)
		|| (message->what != Y_UPDATE_REQUESTED && message->what != Y_UPDATE_IF_NEEDED)) {
		YLooper::DispatchMessage(message, handler);
		return;
	}
	if (message->what == Y_UPDATE_REQUESTED) {
		YRect rect;
		bool expose = false;
		message->FindBool(Y_GUI_FIELD_EXPOSE, &expose);
		if (message->FindRect(Y_GUI_FIELD_FRAME, &rect)) {
			rect = rect & Bounds();
			if (rect.IsValid()) {
				if (expose)
					AddToExpose(rect);
				else
					AddToCopy(rect);
			}
		}
		// A run of requests ends in a single post: with three queued back to back and nothing
		// after, the first two see an update behind them and only the third posts.
		if (!UpdateHeadsQueue(this, message))
			PostMessage(Y_UPDATE_IF_NEEDED, this, NULL);
		return;
	}
	if (!UpdateHeadsQueue(this, message))
		UpdateIfNeeded();
}
