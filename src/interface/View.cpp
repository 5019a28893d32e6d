// YView: construction, destruction, archiving, the empty hooks and the tree.

#include <yolxx/interface/View.h>

#include <yolxx/app/Archivable.h>
#include <yolxx/app/Message.h>
#include <yolxx/graphics/GraphicsContext.h>
#include <yolxx/graphics/GraphicsEngine.h>
#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/interface/Window.h>
#include <yolxx/support/Log.h>

#include "app/AppGraphics.h"
#include "interface/InterfaceUtil.h"
#include "interface/ViewState.h"

namespace {

// For refusals made before anything is linked, so the tree is unchanged when this is logged.
void
WarnUnableToAdd()
{
	YOL_WARNING("[INTERFACE]: %s --- Unable to add child.", "AddChild");
}

}	// namespace

YView::YView(YRect frame, const char *name, uint32 resizingMode, uint32 flags)
	:
	YHandler(name)
{
	// Must come first: it resets fContext to NULL, which would lose a context created earlier.
	InitData(frame, resizingMode, flags);
	YGraphicsEngine *engine = yol_app_graphics_engine();
	if (engine == NULL) {
		YOL_ERROR("[INTERFACE]: %s --- View must created within a application which has "
			"graphics-engine!", "YView");
	}
	fContext = engine->CreateContext();
	if (fContext == NULL)
		YOL_ERROR("[INTERFACE]: %s --- Unable to create draw context!", "YView");
	// Repeats on the context the mode and pen size that InitData stored in the fields, so the two
	// agree.
	fContext->SetDrawingMode(Y_OP_COPY);
	fContext->SetPenSize(0);
	if (yol_plain_font != NULL)
		fFont = *yol_plain_font;
}

YView::YView(YMessage *archive)
	:
	YHandler(archive)
{
	InitData(YRect(), 0, 0);
}

// Shared by both constructors, so a field added to the class needs its starting value here.
void
YView::InitData(YRect frame, uint32 resizingMode, uint32 flags)
{
	fContext = NULL;
	fOrigin = YPoint(0, 0);
	fScrollOffset = YPoint(0, 0);
	fFrame = frame;
	fResizingMode = resizingMode;
	fFlags = flags;
	fParent = NULL;
	fNextSibling = NULL;
	fPreviousSibling = NULL;
	fHidden = false;
	fEnabled = true;
	fPenLocation = YPoint(0, 0);
	fPenSize = 0;
	fDrawingMode = Y_OP_COPY;
	// Meaningful only once set; until then the colours are inherited.
	fViewColor = y_ui_color(Y_PANEL_BACKGROUND_COLOR);
	fHighColor = fViewColor;
	fLowColor = fViewColor;
	fViewColorSet = false;
	fHighColorSet = false;
	fLowColorSet = false;
	fForceFontAliasing = false;
	fSquarePointStyle = false;
	fMouseGrabbed = false;
	fKeyboardGrabbed = false;
	fPrivateEventMaskActive = false;
	fSavedEventMask = 0;
	fSavedEventOptions = 0;
	fEventMask = 0;
	fEventOptions = 0;
	fPointerInside = false;
	fClippingConstrained = false;
	fStateStack = NULL;
}

YView::~YView()
{
	// Fetched before the removal, which takes the view out of its window; the pointer is still
	// needed for Unlock.
	YWindow *window = Window();
	if (fParent != NULL || window != NULL) {
		YOL_WARNING("[INTERFACE]: %s --- It's recommended that remove self from parent before "
			"delete.", "YView");
		// Unlocks only if this Lock succeeded. A view in a window without a parent is one of its
		// top views, so the window removes it.
		bool locked = window != NULL && window->Lock();
		if (fParent != NULL)
			fParent->RemoveChild(this);
		else
			window->RemoveChild(this);
		if (locked)
			window->Unlock();
	}

	// The view owns its children. Removing each one first clears its fParent, so its own
	// destructor does not call back here. The derived part is already destroyed, so ChildRemoving
	// runs the empty version, not an override.
	while (YView *last = static_cast<YView *>(fChildren.LastItem())) {
		RemoveChild(last);
		delete last;
	}

	delete fContext;
	fContext = NULL;

	// Frees the states that were pushed and never popped.
	while (fStateStack != NULL) {
		_yol_view_state *state = fStateStack;
		fStateStack = state->previous;
		delete state;
	}
}

YArchivable *
YView::Instantiate(YMessage *archive)
{
	if (!y_validate_instantiation(archive, "YView"))
		return NULL;
	return new YView(archive);
}

y_status_t
YView::Archive(YMessage *archive, bool deep) const
{
	if (archive == NULL)
		return Y_ERROR;
	YHandler::Archive(archive, deep);
	// The same class name that Instantiate checks for.
	archive->AddString("class", "YView");
	return Y_OK;
}

// ---- hooks

void YView::AttachedToWindow() {}
void YView::AllAttached() {}
void YView::DetachedFromWindow() {}
void YView::AllDetached() {}
void YView::Draw(YRect) {}
void YView::DrawAfterChildren(YRect) {}
void YView::MouseDown(YPoint) {}
void YView::MouseUp(YPoint) {}
void YView::MouseMoved(YPoint, uint32, const YMessage *) {}
void YView::WindowActivated(bool) {}
void YView::KeyDown(const char *, int32) {}
void YView::KeyUp(const char *, int32) {}
void YView::Pulse() {}
void YView::FrameMoved(YPoint) {}
void YView::FrameResized(float, float) {}
void YView::ChildRemoving(YView *) {}
void YView::TargetedByScrollView(YScrollView *) {}

// ---- the tree

void
YView::AddChild(YView *child, YView *before)
{
	// The child must be free. The looper test also catches a window's top view, which has no
	// parent.
	if (child == NULL || child->Looper() != NULL || child->fParent != NULL) {
		WarnUnableToAdd();
		return;
	}
	// A view cannot hold itself or one of its ancestors: the tree would become a loop.
	for (const YView *up = this; up != NULL; up = up->fParent) {
		if (up == child) {
			WarnUnableToAdd();
			return;
		}
	}

	YView *previous;
	bool added;
	if (before != NULL) {
		// Only a direct child can serve as the insertion point; the -1 sends others to the same
		// refusal.
		int32 index = before->fParent == this ? fChildren.IndexOf(before) : -1;
		if (index < 0) {
			WarnUnableToAdd();
			return;
		}
		// With children A and C, adding B before C finds index 1 and previous A. The list becomes
		// A, B, C, and the links below join B to both neighbours.
		previous = before->fPreviousSibling;
		added = fChildren.AddItem(child, index);
	} else {
		// Read before AddItem, after which the last item would be the child itself.
		previous = static_cast<YView *>(fChildren.LastItem());
		added = fChildren.AddItem(child);
	}
	// The sibling links change only after the list has taken the child, so a failure here leaves
	// them as they were.
	if (!added) {
		YOL_WARNING("[INTERFACE]: %s --- Unable to add child to views list.", "AddChild");
		return;
	}

	if (previous != NULL)
		previous->fNextSibling = child;
	if (before != NULL)
		before->fPreviousSibling = child;
	child->fParent = this;
	child->fPreviousSibling = previous;
	child->fNextSibling = before;

	YWindow *window = Window();
	if (window != NULL) {
		window->AddHandler(child);
		// Checks that the window really took the handler. The child is attached before its hook
		// runs, then its descendants follow, and AllAttached comes last, when the whole subtree
		// has been handled.
		if (child->Looper() == window) {
			child->AttachToWindow();
			child->AttachedToWindow();
			YWindow::AddViewChildrenToHandlersList(window, child);
			child->AllAttached();
		} else {
			YOL_OUTPUT("Warning: [INTERFACE]: %s --- Unable to attch child to window, but child "
				"added.\n", "AddChild");
		}
	}

	// The new child covers its later siblings.
	if (!child->fHidden && child->Window() != NULL && !IsHidden())
		UpdateLaterSiblings(child->fNextSibling);
}

// The removed child is not deleted; it passes to the caller.
bool
YView::RemoveChild(YView *child)
{
	if (child == NULL || child->fParent != this)
		return false;
	// Read while the child is still linked, since the answer is needed after the unlinking.
	bool showing = !child->IsHidden();

	child->UnlinkScrollBars();

	// The hook runs while the child is still in the list and attached.
	ChildRemoving(child);

	YWindow *window = Window();
	if (window != NULL) {
		// The reverse of AddChild: descendants leave first, and the child's hooks run before it is
		// detached and loses its looper.
		YWindow::RemoveViewChildrenFromHandlersList(window, child);
		child->AllDetached();
		child->DetachedFromWindow();
		child->DetachFromWindow();
		window->RemoveHandler(child);
	}

	// Saved because Unlink clears it, and the later siblings must be updated at the end.
	YView *next = child->fNextSibling;
	fChildren.RemoveItem(child);
	child->fParent = NULL;
	child->Unlink();

	if (showing)
		UpdateLaterSiblings(next);
	return true;
}

// Joins the neighbours to each other. It leaves fParent and the parent's list alone; RemoveChild
// handles those.
void
YView::Unlink()
{
	if (fPreviousSibling != NULL)
		fPreviousSibling->fNextSibling = fNextSibling;
	if (fNextSibling != NULL)
		fNextSibling->fPreviousSibling = fPreviousSibling;
	fPreviousSibling = NULL;
	fNextSibling = NULL;
}

// False also when the view has neither a parent nor a window.
bool
YView::RemoveSelf()
{
	if (fParent != NULL)
		return fParent->RemoveChild(this);
	YWindow *window = Window();
	if (window != NULL)
		return window->RemoveChild(this);
	return false;
}

int32
YView::CountChildren() const
{
	return fChildren.CountItems();
}

YView *
YView::ChildAt(int32 index) const
{
	return static_cast<YView *>(fChildren.ItemAt(index));
}

YView *
YView::Parent() const
{
	return fParent;
}

// The topmost view of the chain, which is the view itself when it has no parent; never NULL.
YView *
YView::Ancestor() const
{
	const YView *view = this;
	while (view->fParent != NULL)
		view = view->fParent;
	return const_cast<YView *>(view);
}

YView *
YView::NextSibling() const
{
	return fNextSibling;
}

YView *
YView::PreviousSibling() const
{
	return fPreviousSibling;
}

// NULL when there is no looper or it is not a window.
YWindow *
YView::Window() const
{
	return dynamic_cast<YWindow *>(Looper());
}

bool
YView::IsSibling(const YView *other) const
{
	if (other == NULL || other == this)
		return false;
	// If just one of them has a parent the comparison fails, as it should.
	if (fParent != NULL || other->fParent != NULL)
		return fParent == other->fParent;
	YWindow *window = Window();
	if (window == NULL || window != other->Window())
		return false;
	// Top views have no parent to compare, so the window's own list decides.
	return window->fTopViews.HasItem(const_cast<YView *>(this))
		&& window->fTopViews.HasItem(const_cast<YView *>(other));
}

// Depth first, not counting this view. If the first child A holds an X and the second child is
// also named X, the one inside A is found.
YView *
YView::FindView(const char *name) const
{
	for (int32 i = 0; i < fChildren.CountItems(); i++) {
		YView *child = ChildAt(i);
		if (yol_same_name(child->Name(), name))
			return child;
		YView *found = child->FindView(name);
		if (found != NULL)
			return found;
	}
	return NULL;
}

// ---- plain queries

YRect
YView::Frame() const
{
	return fFrame;
}

// The frame's size moved to (0, 0): a frame of (10, 20, 50, 40) gives (0, 0, 40, 20).
YRect
YView::Bounds() const
{
	return fFrame.OffsetToCopy(0, 0);
}

uint32
YView::ResizingMode() const
{
	return fResizingMode;
}

void
YView::SetResizingMode(uint32 mode)
{
	fResizingMode = mode;
}

uint32
YView::Flags() const
{
	return fFlags;
}

bool
YView::IsEnabled() const
{
	return fEnabled;
}

uint32
YView::EventMask() const
{
	return fEventMask;
}

// By default a view prefers its current size. Either output may be NULL.
void
YView::GetPreferredSize(float *width, float *height)
{
	if (width != NULL)
		*width = fFrame.Width();
	if (height != NULL)
		*height = fFrame.Height();
}
