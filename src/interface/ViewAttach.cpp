// YView: attaching to and detaching from a window, the focus, the window's lists of views
// (pulse, pointer and keyboard masks, views under the pointer), Show, Hide, enabling and flags.

#include <yolxx/interface/View.h>

#include <yolxx/interface/Window.h>

// Keeps the window's record of a view in step with the view's own state. Attaching, detaching,
// Show, Hide and SetFlags move the view on or off the pulse list, and RearmPulse follows each such
// change. fHidden and fFlags hold the wish even while there is no window, and AttachToWindow then
// acts on them. A view is added to the pulse list only after HasItem says it is absent.
void
YView::AttachToWindow()
{
	_UpdateOriginAndVisibleRegion(false);
	YWindow *window = Window();
	if (window == NULL)
		return;
	if ((fEventMask & Y_POINTER_EVENTS) != 0)
		window->fPointerMaskViews.AddItem(this);
	if ((fEventMask & Y_KEYBOARD_EVENTS) != 0)
		window->fKeyboardMaskViews.AddItem(this);
	Invalidate(true);
	if ((fFlags & Y_PULSE_NEEDED) != 0 && !fHidden) {
		if (!window->fPulseViews.HasItem(this))
			window->fPulseViews.AddItem(this);
		window->RearmPulse();
	}
}

void
YView::DetachFromWindow()
{
	YWindow *window = Window();
	if (window != NULL) {
		// Undo the private mask first: release the grabs this view holds, then put back the saved
		// mask, so a later attach joins the lists the caller asked for.
		if (fPrivateEventMaskActive) {
			if (fMouseGrabbed)
				window->_UngrabMouse_();
			if (fKeyboardGrabbed)
				window->_UngrabKeyboard_();
			fMouseGrabbed = false;
			fKeyboardGrabbed = false;
			fEventMask = fSavedEventMask;
			fEventOptions = fSavedEventOptions;
			fPrivateEventMaskActive = false;
		}
		if (fPointerInside) {
			window->fViewsUnderPointer.RemoveItem(this);
			fPointerInside = false;
		}
		// Both lists whatever the mask says now: a private mask may have put the view on a list
		// that the restored mask no longer names, and the window must keep no detached view.
		window->fPointerMaskViews.RemoveItem(this);
		window->fKeyboardMaskViews.RemoveItem(this);
	}
	// MakeFocus looks the window up again and does nothing without one, so this has to run while
	// Window() still answers.
	MakeFocus(false);
	Invalidate(true);
	fOrigin = YPoint(0, 0);
	fVisibleRegion.MakeEmpty();
	if (window != NULL && (fFlags & Y_PULSE_NEEDED) != 0 && !fHidden) {
		window->fPulseViews.RemoveItem(this);
		window->RearmPulse();
	}
}

void
YView::_WindowActivated(bool active)
{
	WindowActivated(active);
	// The walk uses a copy, so a hook that changes fChildren does not shift the indices. The
	// parent test skips a child that now belongs elsewhere.
	YList children(fChildren);
	for (int32 i = 0; i < children.CountItems(); i++) {
		YView *child = static_cast<YView *>(children.ItemAt(i));
		if (child->fParent == this)
			child->_WindowActivated(active);
	}
}

void
YView::MakeFocus(bool focus)
{
	YWindow *window = Window();
	if (window == NULL)
		return;
	if (focus) {
		if (window->fFocus == this)
			return;
		// The old holder gives up the focus itself, clearing fFocus and its place as preferred
		// handler before this view takes both.
		if (window->fFocus != NULL)
			window->fFocus->MakeFocus(false);
		window->fFocus = this;
		window->SetPreferredHandler(this);
	} else if (window->fFocus == this) {
		window->fFocus = NULL;
		// A preferred handler that is some other object stays in place.
		if (window->PreferredHandler() == this)
			window->SetPreferredHandler(NULL);
	}
}

bool
YView::IsFocus() const
{
	YWindow *window = Window();
	return window != NULL && window->fFocus == this;
}

void
YView::Show()
{
	if (!fHidden)
		return;
	fHidden = false;
	YWindow *window = Window();
	if (window == NULL)
		return;
	_UpdateOriginAndVisibleRegion(true);
	UpdateLaterSiblings(fNextSibling);
	Invalidate(true);
	if ((fFlags & Y_PULSE_NEEDED) != 0) {
		if (!window->fPulseViews.HasItem(this))
			window->fPulseViews.AddItem(this);
		window->RearmPulse();
	}
	UpdateScrollViewTarget();
}

void
YView::Hide()
{
	if (fHidden)
		return;
	// Focus and repaint are dealt with before fHidden is set, while the view still counts as
	// shown.
	MakeFocus(false);
	Invalidate(true);
	fHidden = true;
	YWindow *window = Window();
	if (window == NULL)
		return;
	_UpdateOriginAndVisibleRegion(true);
	UpdateLaterSiblings(fNextSibling);
	window->fPulseViews.RemoveItem(this);
	window->RearmPulse();
	UpdateScrollViewTarget();
}

void
YView::SetEnabled(bool enabled)
{
	if (enabled == fEnabled)
		return;
	fEnabled = enabled;
	if ((fFlags & Y_WILL_DRAW) != 0)
		Invalidate(true);
}

void
YView::SetFlags(uint32 flags)
{
	uint32 old = fFlags;
	fFlags = flags;
	YWindow *window = Window();
	// The XOR leaves the bits that differ, so the lists are touched only when the pulse bit flips.
	// A hidden view waits for Show, which reads fFlags again.
	if (window == NULL || fHidden || ((old ^ flags) & Y_PULSE_NEEDED) == 0)
		return;
	if ((flags & Y_PULSE_NEEDED) != 0) {
		if (!window->fPulseViews.HasItem(this))
			window->fPulseViews.AddItem(this);
	} else
		window->fPulseViews.RemoveItem(this);
	window->RearmPulse();
}
