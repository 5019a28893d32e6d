// YWindow: the top-level views, attaching and detaching their subtrees, and finding views.

#include <yolxx/interface/Window.h>

#include <yolxx/interface/View.h>
#include <yolxx/support/Log.h>

#include "interface/InterfaceUtil.h"

namespace {

// Adds, removes and finds views, keeping fTopViews, the sibling links and the looper's list of
// handlers in agreement. Attaching goes from parent to children, with AllAttached called once the
// children are in; detaching goes from the deepest children up. A view must have no looper and no
// parent to be added, and must be a top-level view of this window to be removed.
void
WarnSubtreeAttach()
{
	YOL_WARNING("[INTERFACE]: %s --- Add child of the view added by \"AddChild()\" failed.",
		"AddViewChildrenToHandlersList");
}

}	// namespace

bool
YWindow::AddChild(YView *child, YView *before)
{
	if (child == NULL || child->Looper() != NULL || child->fParent != NULL) {
		YOL_WARNING("[INTERFACE]: %s --- Unable to add child.", "AddChild");
		return false;
	}
	YView *previous;
	bool added;
	if (before != NULL) {
		int32 index = before->Looper() == this && before->fParent == NULL
			? fTopViews.IndexOf(before) : -1;
		if (index < 0) {
			YOL_WARNING("[INTERFACE]: %s --- Unable to add child.", "AddChild");
			return false;
		}
		// Read before the links change: adding C before B in the list A, B finds A here, and the
		// links become A, C, B.
		previous = before->fPreviousSibling;
		added = fTopViews.AddItem(child, index);
	} else {
		previous = static_cast<YView *>(fTopViews.LastItem());
		added = fTopViews.AddItem(child);
	}
	if (!added) {
		YOL_WARNING("[INTERFACE]: %s --- Unable to add child to views list.", "AddChild");
		return false;
	}

	AddHandler(child);
	// The looper shows whether AddHandler took the view. No sibling link is set yet, so leaving
	// the list undoes everything.
	if (child->Looper() != this) {
		fTopViews.RemoveItem(child);
		YOL_WARNING("[INTERFACE]: %s --- Unable to attach child to window, abort to add child.",
			"AddChild");
		return false;
	}

	if (previous != NULL)
		previous->fNextSibling = child;
	if (before != NULL)
		before->fPreviousSibling = child;
	child->fPreviousSibling = previous;
	child->fNextSibling = before;

	child->AttachToWindow();
	child->AttachedToWindow();
	AddViewChildrenToHandlersList(this, child);
	child->AllAttached();

	if (!child->fHidden)
		child->UpdateLaterSiblings(child->fNextSibling);
	return true;
}

void
YWindow::AddViewChildrenToHandlersList(YWindow *window, YView *view)
{
	if (window == NULL || view == NULL)
		return;
	for (int32 i = 0; i < view->CountChildren(); i++) {
		YView *child = view->ChildAt(i);
		window->AddHandler(child);
		if (child->Looper() != window) {
			WarnSubtreeAttach();
			// A child that cannot attach is skipped with its subtree; its siblings go on, and
			// AddChild still returns true.
			continue;
		}
		child->AttachToWindow();
		child->AttachedToWindow();
		AddViewChildrenToHandlersList(window, child);
		child->AllAttached();
	}
}

bool
YWindow::RemoveChild(YView *child)
{
	if (child == NULL || child->Looper() != this || child->fParent != NULL
		|| !fTopViews.HasItem(child))
		return false;
	bool hidden = child->fHidden;

	child->UnlinkScrollBars();

	// Must run while the child still has its looper, since the helper returns at once for a view
	// that is not on this window.
	RemoveViewChildrenFromHandlersList(this, child);
	child->AllDetached();
	child->DetachedFromWindow();
	child->DetachFromWindow();
	RemoveHandler(child);

	// Kept before Unlink, so the update below still knows where the later siblings start.
	YView *next = child->fNextSibling;
	fTopViews.RemoveItem(child);
	child->Unlink();

	if (!hidden)
		child->UpdateLaterSiblings(next);
	return true;
}

void
YWindow::RemoveViewChildrenFromHandlersList(YWindow *window, YView *view)
{
	if (window == NULL || view == NULL || view->Looper() != window)
		return;
	for (int32 i = 0; i < view->CountChildren(); i++) {
		YView *child = view->ChildAt(i);
		RemoveViewChildrenFromHandlersList(window, child);
		child->AllDetached();
		child->DetachedFromWindow();
		child->DetachFromWindow();
		window->RemoveHandler(child);
	}
}

int32
YWindow::CountChildren() const
{
	return fTopViews.CountItems();
}

YView *
YWindow::ChildAt(int32 index) const
{
	return static_cast<YView *>(fTopViews.ItemAt(index));
}

YView *
YWindow::FindView(const char *name) const
{
	for (int32 i = 0; i < fTopViews.CountItems(); i++) {
		YView *view = ChildAt(i);
		if (yol_same_name(view->Name(), name))
			return view;
		// Depth first: a match deep under the first top-level view wins over the second top-level
		// view itself.
		YView *found = view->FindView(name);
		if (found != NULL)
			return found;
	}
	return NULL;
}

YView *
YWindow::FindView(YPoint where) const
{
	if (!Bounds().Contains(where))
		return NULL;
	for (int32 i = 0; i < fTopViews.CountItems(); i++) {
		YView *view = ChildAt(i);
		// Stops at the first hit in list order and does not descend, so the result is a top-level
		// view.
		if (view->VisibleFrameRegion().Contains(where))
			return view;
	}
	return NULL;
}
