// YWindow: the dispatch of its own messages: input routed to the views, the pulse, the engine's
// window events, and queued moves and resizes coalesced into one.

#include <yolxx/interface/Window.h>

#include <yolxx/app/AppDefs.h>
#include <yolxx/app/Message.h>
#include <yolxx/app/MessageQueue.h>
#include <yolxx/graphics/GraphicsWindow.h>
#include <yolxx/graphics/GuiEvents.h>
#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/interface/View.h>

#include "interface/InterfaceUtil.h"

namespace {

bool
IsKeyCode(uint32 what)
{
	return what == Y_KEY_DOWN || what == Y_KEY_UP || what == Y_UNMAPPED_KEY_DOWN
		|| what == Y_UNMAPPED_KEY_UP || what == Y_MODIFIERS_CHANGED;
}

bool
IsMouseCode(uint32 what)
{
	return what == Y_MOUSE_DOWN || what == Y_MOUSE_MOVED || what == Y_MOUSE_UP
		|| what == Y_MOUSE_WHEEL_CHANGED;
}

bool
IsUpdateCode(uint32 what)
{
	return what == Y_UPDATE_REQUESTED || what == Y_UPDATE_IF_NEEDED;
}

}	// namespace

void
YWindow::DispatchMessage(YMessage *message, YHandler *handler)
{
	if (message == NULL)
		return;
	if (handler == NULL)
		handler = PreferredHandler();
	if (handler == NULL || handler->Looper() != this)
		return;
	if (handler != this) {
		YLooper::DispatchMessage(message, handler);
		return;
	}

	bool wasCurrent = CurrentMessage() == message;
	message->RemoveBool(Y_GUI_FIELD_FROM_GUI, 0);
	uint32 what = message->what;
	bool notify = true;
	if (what == Y_WINDOW_ACTIVATED)
		DispatchActivated(message);
	else if (IsKeyCode(what))
		DispatchKey(message, wasCurrent);
	else if (IsMouseCode(what))
		DispatchMouse(message, wasCurrent);
	else if (what == Y_PULSE)
		DispatchPulse(message);
	else if (what == Y_WORKSPACES_CHANGED) {
		int32 workspaces;
		if (message->FindInt32(Y_GUI_FIELD_NEW_WORKSPACES, &workspaces) && workspaces != 0
			&& (uint32)workspaces != fWorkspaces) {
			uint32 old = fWorkspaces;
			fWorkspaces = (uint32)workspaces;
			if (old != 0)
				WorkspacesChanged(old, fWorkspaces);
		}
	} else if (what == Y_MINIMIZED || what == Y_MINIMIZE) {
		bool minimize;
		if (message->FindBool(Y_GUI_FIELD_MINIMIZE, &minimize)) {
			if (what == Y_MINIMIZE)
				Minimize(minimize);
			else if (minimize != fMinimized) {
				// The platform changed it already: Minimize then only lets the grabs go.
				fMinimized = minimize;
				if (!fHidden)
					Minimize(minimize);
			}
		}
	} else {
		notify = false;
		if (what == Y_UPDATE_REQUESTED)
			DispatchUpdateRequested(message, wasCurrent);
		else if (what == Y_UPDATE_IF_NEEDED) {
			if (!(wasCurrent && UpdateQueuedNext()))
				UpdateIfNeeded();
		} else if (what == Y_WINDOW_MOVED || what == Y_WINDOW_RESIZED)
			DispatchMovedOrResized(message, wasCurrent);
		else
			YLooper::DispatchMessage(message, handler);
	}

	// A detached message belongs to whoever took it and may be gone already.
	if (notify && !Detached(wasCurrent) && IsWatched(Y_OBSERVER_OBSERVE_ALL))
		SendNotices(what, message);
}

bool
YWindow::Detached(bool wasCurrent) const
{
	return wasCurrent && CurrentMessage() == NULL;
}

bool
YWindow::UpdateQueuedNext() const
{
	YMessageQueue *queue = MessageQueue();
	if (queue == NULL || !queue->Lock())
		return false;
	YMessage *head = queue->FindMessage((int32)0);
	bool update = head != NULL && IsUpdateCode(head->what);
	queue->Unlock();
	return update;
}

void
YWindow::DispatchActivated(YMessage *message)
{
	int64 when;
	bool state;
	if (!message->FindInt64(Y_GUI_FIELD_WHEN, &when) || fWindow == NULL
		|| fWindow->GetActivatedState(&state) != Y_OK || state == fActivated)
		return;
	if (when < fActivatedTime)
		return;
	SetActivated(state, when);
}

void
YWindow::DispatchKey(YMessage *message, bool wasCurrent)
{
	YView *focus = fFocus;
	if (focus != NULL) {
		focus->MessageReceived(message);
		if (Detached(wasCurrent))
			return;
	}
	YList views(fKeyboardMaskViews);
	for (int32 i = 0; i < views.CountItems(); i++) {
		YView *view = static_cast<YView *>(views.ItemAt(i));
		// A view an earlier handler took off the list (or out of the window) is skipped; the
		// focus view had the message already.
		if (!fKeyboardMaskViews.HasItem(view) || view->Window() != this || view == fFocus
			|| view == focus)
			continue;
		view->MessageReceived(message);
		if (Detached(wasCurrent))
			return;
	}
}

void
YWindow::DispatchMouse(YMessage *message, bool wasCurrent)
{
	YPoint where(0, 0);
	bool wheel = message->what == Y_MOUSE_WHEEL_CHANGED;
	if (!message->FindPoint(Y_GUI_FIELD_WHERE, &where) && !wheel) {
		// Forwarded to a modal window, the message kept only its screen point.
		YPoint screen;
		if (!message->FindPoint(Y_GUI_FIELD_SCREEN_WHERE, &screen))
			return;
		where = ConvertFromScreen(screen);
		message->AddPoint(Y_GUI_FIELD_WHERE, where);
	}

	// Views the pointer left hear of it first, as a move.
	if (!wheel) {
		YList exits;
		for (int32 i = 0; i < fViewsUnderPointer.CountItems(); i++) {
			YView *view = static_cast<YView *>(fViewsUnderPointer.ItemAt(i));
			if ((view->fEventMask & Y_POINTER_EVENTS) == 0
				&& !view->VisibleBoundsRegion().Contains(view->ConvertFromWindow(where)))
				exits.AddItem(view);
		}
		if (!exits.IsEmpty()) {
			YMessage exit(*message);
			exit.what = Y_MOUSE_MOVED;
			for (int32 i = 0; i < exits.CountItems(); i++) {
				YView *view = static_cast<YView *>(exits.ItemAt(i));
				if (!fViewsUnderPointer.HasItem(view) || view->Window() != this)
					continue;
				exit.ReplacePoint(Y_GUI_FIELD_WHERE, view->ConvertFromWindow(where));
				view->MessageReceived(&exit);
			}
			if (Detached(wasCurrent))
				return;
		}
	}

	// One copy for the view under the pointer and the pointer-mask views: a handler may take
	// and delete the message itself. The list is taken first: a view that asks for the pointer
	// mask while the tree hands it this message has it already.
	YMessage copy(*message);
	YList views(fPointerMaskViews);
	for (int32 i = 0; i < fTopViews.CountItems(); i++) {
		YView *view = ChildAt(i);
		if (view->Window() != this || !view->VisibleFrameRegion().Contains(where))
			continue;
		// A view holding the pointer mask gets it below, once.
		if ((view->fEventMask & Y_POINTER_EVENTS) == 0) {
			copy.ReplacePoint(Y_GUI_FIELD_WHERE, view->ConvertFromParent(where));
			view->MessageReceived(&copy);
		}
		break;
	}

	for (int32 i = 0; i < views.CountItems(); i++) {
		YView *view = static_cast<YView *>(views.ItemAt(i));
		if (!fPointerMaskViews.HasItem(view) || view->Window() != this)
			continue;
		copy.ReplacePoint(Y_GUI_FIELD_WHERE, view->ConvertFromWindow(where));
		view->MessageReceived(&copy);
		if (Detached(wasCurrent))
			return;
	}
}

void
YWindow::DispatchPulse(YMessage *message)
{
	// A Pulse hook may hide, remove or delete views: only those still on the list get theirs.
	YList views(fPulseViews);
	for (int32 i = 0; i < views.CountItems(); i++) {
		YView *view = static_cast<YView *>(views.ItemAt(i));
		if (fPulseViews.HasItem(view) && view->Window() == this)
			view->MessageReceived(message);
	}
}

void
YWindow::DispatchUpdateRequested(YMessage *message, bool wasCurrent)
{
	YRect rect;
	if (message->FindRect(Y_GUI_FIELD_FRAME, &rect)) {
		bool expose = false;
		message->FindBool(Y_GUI_FIELD_EXPOSE, &expose);
		rect = rect & Bounds();
		if (rect.IsValid()) {
			if (expose)
				AddToExpose(rect);
			else
				AddToCopy(rect);
		}
	}
	if (!(wasCurrent && UpdateQueuedNext()))
		PostMessage(Y_UPDATE_IF_NEEDED, this, NULL);
}

void
YWindow::DispatchMovedOrResized(YMessage *message, bool wasCurrent)
{
	bool isMove = message->what == Y_WINDOW_MOVED;
	int64 when;
	if (!message->FindInt64(Y_GUI_FIELD_WHEN, &when)
		|| when < (isMove ? fMovedTime : fResizedTime))
		return;
	YPoint where = fFrame.LeftTop();
	float width = fFrame.Width();
	float height = fFrame.Height();
	if (isMove) {
		if (!message->FindPoint(Y_GUI_FIELD_WHERE, &where))
			return;
	} else {
		if (!message->FindFloat(Y_GUI_FIELD_WIDTH, &width)
			|| !message->FindFloat(Y_GUI_FIELD_HEIGHT, &height))
			return;
		message->FindPoint(Y_GUI_FIELD_WHERE, &where);
	}
	bool moved = isMove && yol_reported_move(fFrame, where);
	bool resized = !isMove && yol_reported_resize(fFrame, width, height);

	// Every move and resize queued right behind collapses into this one.
	YMessageQueue *queue = wasCurrent ? MessageQueue() : NULL;
	if (queue != NULL && queue->Lock()) {
		while (YMessage *head = queue->FindMessage((int32)0)) {
			if (IsUpdateCode(head->what)) {
				// The resize redraws everything anyway.
				if (!resized)
					break;
				queue->RemoveMessage(head);
				continue;
			}
			if (head->what != Y_WINDOW_MOVED && head->what != Y_WINDOW_RESIZED)
				break;
			int64 headWhen;
			bool fresh = head->FindInt64(Y_GUI_FIELD_WHEN, &headWhen) && headWhen >= when;
			if (head->what == Y_WINDOW_MOVED) {
				YPoint point;
				if (fresh && head->FindPoint(Y_GUI_FIELD_WHERE, &point)) {
					when = headWhen;
					where = point;
				}
			} else {
				float w, h;
				if (fresh && head->FindFloat(Y_GUI_FIELD_WIDTH, &w)
					&& head->FindFloat(Y_GUI_FIELD_HEIGHT, &h)) {
					width = w;
					height = h;
					when = headWhen;
					head->FindPoint(Y_GUI_FIELD_WHERE, &where);
				}
			}
			queue->RemoveMessage(head);
			moved = moved || yol_reported_move(fFrame, where);
			resized = resized || yol_reported_resize(fFrame, width, height);
		}
		queue->Unlock();
	}

	if (moved) {
		// The platform moved the engine window already.
		fMovedTime = when;
		fFrame.OffsetTo(where);
	}
	if (resized) {
		fResizedTime = when;
		fResizePending = false;
		ApplyResize(width, height);
	} else if (fResizePending) {
		fResizePending = false;
		PostMessage(Y_UPDATE_IF_NEEDED, this, NULL);
	}

	if (moved) {
		FrameMoved(where);
		NoticeMoved(Y_OBSERVER_OBSERVE_ALL, when, where);
	}
	if (resized) {
		FrameResized(width, height);
		NoticeResized(Y_OBSERVER_OBSERVE_ALL, when, width, height);
	}
}
