// YView: event messages into hooks, mouse messages down the tree, the pointer's transits, event
// masks and private event masks with their grabs, and the mouse queries.

#include <yolxx/interface/View.h>

#include <string.h>

#include <yolxx/app/AppDefs.h>
#include <yolxx/app/Message.h>
#include <yolxx/app/MessageQueue.h>
#include <yolxx/graphics/GraphicsWindow.h>
#include <yolxx/graphics/GuiEvents.h>
#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/interface/Window.h>

namespace {

// Of the options SetEventMask is given, only this bit is kept.
constexpr uint32 kStoredEventOptions = 0x4;

bool
IsKeyDown(uint32 what)
{
	return what == Y_KEY_DOWN || what == Y_UNMAPPED_KEY_DOWN;
}

bool
IsKeyUp(uint32 what)
{
	return what == Y_KEY_UP || what == Y_UNMAPPED_KEY_UP;
}

bool
IsMouse(uint32 what)
{
	return what == Y_MOUSE_DOWN || what == Y_MOUSE_UP || what == Y_MOUSE_MOVED;
}

// Joins or leaves one window list as the bit comes or goes; false when the list refuses.
bool
Join(YList *list, YView *view)
{
	// A view already on the list counts as success and is not added again, so one RemoveItem is
	// enough to take it off.
	return list->HasItem(view) || list->AddItem(view);
}

}	// namespace

void
YView::MessageReceived(YMessage *message)
{
	if (message == NULL)
		return;
	uint32 what = message->what;
	if (IsKeyDown(what) || IsKeyUp(what)) {
		if (Window() == NULL)
			return;
		// The keyboard part of a private mask lasts until a key goes up. It ends before the KeyUp
		// hook runs, so the hook already sees the mask that follows.
		if (IsKeyUp(what) && fPrivateEventMaskActive)
			EndPrivateEventMask(Y_KEYBOARD_EVENTS);

		const char *bytes = NULL;
		char buffer[4] = {0, 0, 0, 0};
		// The string field comes first. Without it up to three single bytes are gathered, and the
		// fourth byte of the buffer stays zero to end the string. An unmapped key without the
		// field gives an empty string and a count of 0.
		if (!message->FindString(Y_GUI_FIELD_BYTES, &bytes) || bytes == NULL) {
			bytes = buffer;
			if (what == Y_KEY_DOWN || what == Y_KEY_UP) {
				int8 byte;
				for (int32 i = 0; i < 3 && message->FindInt8(Y_GUI_FIELD_BYTE, i, &byte); i++)
					buffer[i] = (char)byte;
			}
		}
		int32 count = (int32)strlen(bytes);
		if (IsKeyDown(what))
			KeyDown(bytes, count);
		else
			KeyUp(bytes, count);
		return;
	}
	if (IsMouse(what)) {
		MouseMessageReceived(message);
		return;
	}

	switch (what) {
		case Y_PULSE:
			Pulse();
			return;
		case Y_VIEW_MOVED: {
			YPoint where;
			// A message that lacks its field is dropped without calling the hook, so hooks never
			// see an unset value.
			if (message->FindPoint(Y_GUI_FIELD_WHERE, &where))
				FrameMoved(where);
			return;
		}
		case Y_VIEW_RESIZED: {
			float width, height;
			if (message->FindFloat(Y_GUI_FIELD_WIDTH, &width)
				&& message->FindFloat(Y_GUI_FIELD_HEIGHT, &height))
				FrameResized(width, height);
			return;
		}
		default:
			YHandler::MessageReceived(message);
	}
}

void
YView::MouseMessageReceived(YMessage *message)
{
	YWindow *window = Window();
	YPoint where;
	if (window == NULL || !message->FindPoint(Y_GUI_FIELD_WHERE, &where))
		return;
	// Noted before the hooks run, since a hook may take the message from the window. It is false
	// for the copies handed down to children, so there only the check on the window can stop the
	// descent.
	bool wasCurrent = window->CurrentMessage() == message;

	switch (message->what) {
		case Y_MOUSE_DOWN:
			MouseDown(where);
			break;
		case Y_MOUSE_UP:
			// As with keys, the private pointer mask and its grab are over before the hook runs.
			if (fPrivateEventMaskActive)
				EndPrivateEventMask(Y_POINTER_EVENTS);
			MouseUp(where);
			break;
		default: {
			bool inside = VisibleBoundsRegion().Contains(where);
			uint32 transit;
			// fPointerInside remembers the answer of the last move. No change gives inside or
			// outside; a change gives entered or exited. From false, a first move within the view
			// reports Y_ENTERED_VIEW and the next one Y_INSIDE_VIEW.
			if (inside == fPointerInside)
				transit = inside ? Y_INSIDE_VIEW : Y_OUTSIDE_VIEW;
			else if (inside) {
				fPointerInside = true;
				Join(&window->fViewsUnderPointer, this);
				transit = Y_ENTERED_VIEW;
			} else {
				// The flag and the window's list change together and before the hook, so
				// MouseMoved finds both up to date.
				fPointerInside = false;
				window->fViewsUnderPointer.RemoveItem(this);
				transit = Y_EXITED_VIEW;
			}
			MouseMoved(where, transit, NULL);
		}
	}

	// A hook that took the message ends its road here; so does one that left the window.
	if ((wasCurrent && window->CurrentMessage() == NULL) || Window() != window)
		return;

	// Only the first child in sibling order whose visible frame holds the point is considered;
	// later siblings at the same point get nothing from here.
	for (YView *child = ChildAt(0); child != NULL; child = child->fNextSibling) {
		if (!child->VisibleFrameRegion().Contains(where))
			continue;
		// The window hands the message to a view holding the pointer mask itself.
		if ((child->fEventMask & Y_POINTER_EVENTS) != 0)
			return;
		// Each level works on its own copy, with the position moved into the child's coordinates,
		// so the caller's message keeps its own.
		YMessage copy(*message);
		copy.ReplacePoint(Y_GUI_FIELD_WHERE, child->ConvertFromParent(where));
		child->MessageReceived(&copy);
		return;
	}
}

// Ends the pointer or the keyboard half of a private mask. With both active, a key going up clears
// the keyboard bit and the pointer half goes on; the saved mask returns only when no bit is left.
void
YView::EndPrivateEventMask(uint32 part)
{
	YWindow *window = Window();
	bool keyboard = part == Y_KEYBOARD_EVENTS;
	// A reference, so that clearing it below resets the field of the half that is ending.
	bool &grabbed = keyboard ? fKeyboardGrabbed : fMouseGrabbed;
	if (grabbed) {
		if (keyboard)
			window->_UngrabKeyboard_();
		else
			window->_UngrabMouse_();
		grabbed = false;
	}
	if ((fEventMask & ~part) != 0) {
		uint32 options = fEventOptions;
		// The lock option stays only as long as the other half still holds its grab.
		if (!(keyboard ? fMouseGrabbed : fKeyboardGrabbed))
			options &= ~Y_LOCK_WINDOW_FOCUS;
		// _SetEventMask_ cuts the options down to the stored bit, so on success the full set is
		// written back for the half that remains.
		if (_SetEventMask_(fEventMask & ~part, options) == Y_OK)
			fEventOptions = options;
	} else {
		_SetEventMask_(fSavedEventMask, fSavedEventOptions);
		fPrivateEventMaskActive = false;
	}
}

// ---- event masks

y_status_t
YView::SetEventMask(uint32 mask, uint32 options)
{
	// While a private mask is active the new values replace the saved ones, and they take effect
	// when the private mask ends.
	if (fPrivateEventMaskActive) {
		fSavedEventMask = mask;
		fSavedEventOptions = options;
		return Y_OK;
	}
	return _SetEventMask_(mask, options);
}

y_status_t
YView::_SetEventMask_(uint32 mask, uint32 options)
{
	YWindow *window = Window();
	if (mask != fEventMask && window != NULL) {
		// Going from pointer to keyboard events gives gained = keyboard and lost = pointer; bits
		// present in both masks touch no list.
		uint32 gained = mask & ~fEventMask;
		uint32 lost = fEventMask & ~mask;
		bool joinedPointer = false;
		// Joining can fail and leaving is not checked, so the joins come first. An error then
		// returns with the old mask and the old lists intact.
		if ((gained & Y_POINTER_EVENTS) != 0) {
			if (!Join(&window->fPointerMaskViews, this))
				return Y_ERROR;
			joinedPointer = true;
		}
		if ((gained & Y_KEYBOARD_EVENTS) != 0 && !Join(&window->fKeyboardMaskViews, this)) {
			if (joinedPointer)
				window->fPointerMaskViews.RemoveItem(this);
			return Y_ERROR;
		}
		if ((lost & Y_POINTER_EVENTS) != 0)
			window->fPointerMaskViews.RemoveItem(this);
		if ((lost & Y_KEYBOARD_EVENTS) != 0)
			window->fKeyboardMaskViews.RemoveItem(this);
	}
	// Without a window only the fields change, and AttachToWindow joins the lists from fEventMask
	// later.
	fEventMask = mask;
	fEventOptions = options & kStoredEventOptions;
	return Y_OK;
}

y_status_t
YView::SetPrivateEventMask(uint32 mask, uint32 options)
{
	YWindow *window = Window();
	if (mask == 0 || window == NULL)
		return Y_ERROR;
	YMessage *current = window->CurrentMessage();
	// A private mask can be asked for only while the window handles a message, one kind of event
	// at a time, and for the pointer only during a mouse down.
	if (current == NULL || (mask != Y_POINTER_EVENTS && mask != Y_KEYBOARD_EVENTS)
		|| (mask == Y_POINTER_EVENTS && current->what != Y_MOUSE_DOWN))
		return Y_ERROR;

	uint32 oldMask = fEventMask;
	uint32 oldOptions = fEventOptions;
	uint32 newMask = mask;
	uint32 newOptions = options;
	if (fPrivateEventMaskActive) {
		// A second request adds to the active private mask instead of replacing it, so pointer and
		// keyboard can be held together.
		newMask |= fEventMask;
		newOptions |= fEventOptions;
	} else {
		fPrivateEventMaskActive = true;
		// Saved on the first request only; saving again would store the private mask as the one to
		// return to.
		fSavedEventMask = fEventMask;
		fSavedEventOptions = fEventOptions;
	}
	if (newMask != fEventMask || newOptions != fEventOptions) {
		if (_SetEventMask_(newMask, newOptions) != Y_OK)
			return Y_ERROR;
		// A private mask keeps its options whole, Y_LOCK_WINDOW_FOCUS included.
		fEventOptions = newOptions;
	}

	if ((options & Y_LOCK_WINDOW_FOCUS) != 0) {
		bool failed = false;
		if (mask == Y_POINTER_EVENTS && !fMouseGrabbed) {
			fMouseGrabbed = window->_GrabMouse_();
			failed = !fMouseGrabbed;
		} else if (mask == Y_KEYBOARD_EVENTS && !fKeyboardGrabbed) {
			fKeyboardGrabbed = window->_GrabKeyboard_();
			failed = !fKeyboardGrabbed;
		}
		if (failed) {
			_SetEventMask_(oldMask, oldOptions);
			fEventOptions = oldOptions;
			return Y_ERROR;
		}
	}
	return Y_OK;
}

// ---- the mouse

y_status_t
YView::GetMouse(YPoint *where, uint32 *buttons, bool checkMessageQueue)
{
	YWindow *window = Window();
	if (window == NULL || where == NULL || buttons == NULL)
		return Y_ERROR;
	if (checkMessageQueue) {
		YMessageQueue *queue = window->MessageQueue();
		if (queue != NULL && queue->Lock()) {
			// A queued move is preferred to a queued button release.
			YMessage *queued = queue->FindMessage(Y_MOUSE_MOVED, 0);
			if (queued == NULL)
				queued = queue->FindMessage(Y_MOUSE_UP, 0);
			YPoint point;
			int32 held;
			if (queued != NULL && queued->FindPoint(Y_GUI_FIELD_WHERE, &point)
				&& queued->FindInt32(Y_GUI_FIELD_BUTTONS, &held)) {
				*where = ConvertFromWindow(point);
				*buttons = (uint32)held;
				// The position and buttons were read before this point. Removing the message means
				// that the same event is not handled a second time; a message lacking either field
				// stays queued, and the window is asked instead.
				queue->RemoveMessage(queued);
				queue->Unlock();
				return Y_OK;
			}
			queue->Unlock();
		}
	}
	int32 x, y, held;
	if (window->fWindow == NULL || window->fWindow->QueryMouse(&x, &y, &held) != Y_OK)
		return Y_ERROR;
	*where = ConvertFromWindow(YPoint((float)x, (float)y));
	*buttons = (uint32)held;
	return Y_OK;
}

bool
YView::QueryCurrentMouse(bool pushed, uint32 buttons, bool exact, int32 *clicks) const
{
	YWindow *window = Window();
	if (window == NULL)
		return false;
	YMessage *current = window->CurrentMessage();
	int32 held;
	// Answers from the message being handled, not from where the mouse is now, so it is true only
	// within a mouse down or a mouse up, as "pushed" selects.
	if (current == NULL || current->what != (pushed ? Y_MOUSE_DOWN : Y_MOUSE_UP)
		|| !current->FindInt32(Y_GUI_FIELD_BUTTONS, &held))
		return false;
	// A message without a click count is taken as a single click.
	if (clicks != NULL && !current->FindInt32(Y_GUI_FIELD_CLICKS, clicks))
		*clicks = 1;
	return exact ? held == (int32)buttons : held >= (int32)buttons;
}
