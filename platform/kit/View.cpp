// BView: the tree, geometry and resizing modes, the canvas a view draws on, invalidation, event
// masks and the pointer. The drawing calls and the state that needs the font and region types
// are in ViewDrawing.cpp.

#include "platform/kit/View.h"

#include <algorithm>

#include "platform/kit/VirtualScreen.h"
#include "platform/kit/Window.h"

namespace yolkit {

namespace {

// How an edge moves when its parent grows by `delta`, from its resizing-mode nibble.
float edge_shift(uint32_t nibble, float delta)
{
	// With a parent 10 wider, an edge whose nibble is 3 or 4 moves by 10, one with 5 moves by 5,
	// and one with another value keeps its distance from the parent's left or top.
	switch (nibble) {
	case 3:
	case 4:
		return delta;
	case 5:
		return delta / 2;
	default:
		return 0;
	}
}

}  // namespace

BView::BView(BRect frame, const char *name, uint32_t resizingMode, uint32_t flags)
	: BHandler(name), fFrame(frame), fResizingMode(resizingMode), fFlags(flags)
{
}

// Unlinking comes first, while the children are still in the list, so that leaving the window
// reaches the whole subtree. This view's own hooks run as BView's versions here, since the derived
// part is already gone.
BView::~BView()
{
	if (fParent != NULL)
		fParent->RemoveChild(this);
	else if (fWindow != NULL)
		fWindow->RemoveChild(this);
	while (!fChildren.empty()) {
		// The child is unlinked before it is deleted, so its own destructor finds no parent and
		// doesn't reach back into this list.
		BView *child = fChildren.back();
		RemoveChild(child);
		delete child;
	}
}

// ---- hooks

void BView::Draw(BRect updateRect)
{
	(void)updateRect;
}

void BView::AttachedToWindow() {}

void BView::DetachedFromWindow() {}

void BView::MouseDown(BPoint where)
{
	(void)where;
}

void BView::MouseUp(BPoint where)
{
	(void)where;
}

void BView::MouseMoved(BPoint where, uint32_t transit, const BMessage *dragMessage)
{
	(void)where;
	(void)transit;
	(void)dragMessage;
}

void BView::KeyDown(const char *bytes, int32_t numBytes)
{
	(void)bytes;
	(void)numBytes;
}

void BView::KeyUp(const char *bytes, int32_t numBytes)
{
	(void)bytes;
	(void)numBytes;
}

void BView::FrameMoved(BPoint newPosition)
{
	(void)newPosition;
}

void BView::FrameResized(float newWidth, float newHeight)
{
	(void)newWidth;
	(void)newHeight;
}

void BView::MakeFocus(bool focus)
{
	if (fWindow != NULL)
		fWindow->_SetFocus(this, focus);
}

bool BView::IsFocus() const
{
	return fWindow != NULL && fWindow->CurrentFocus() == this;
}

// ---- tree

void BView::_Attach(BWindow *window, Canvas *canvas)
{
	fWindow = window;
	fCanvas = canvas;
	// Both pointers are set and the handler registered before the hook runs, so AttachedToWindow
	// can already use Window(). Parents attach before their children.
	if (window != NULL)
		window->AddHandler(this);
	if (window != NULL)
		AttachedToWindow();
	for (BView *child : fChildren)
		child->_Attach(window, canvas);
}

void BView::_Detach()
{
	// The reverse order of _Attach: children leave first, and the pointers are cleared last
	// because the hook and the window calls still need them.
	for (BView *child : fChildren)
		child->_Detach();
	if (fWindow != NULL) {
		DetachedFromWindow();
		fWindow->_ViewLeaving(this);
		fWindow->RemoveHandler(this);
	}
	fWindow = NULL;
	fCanvas = NULL;
}

void BView::AddChild(BView *child, BView *before)
{
	// A window's top view has a window but no parent, so both are tested to keep a view from being
	// in two places.
	if (child == NULL || child == this || child->fParent != NULL || child->fWindow != NULL)
		return;
	// A NULL `before`, or one that isn't a child here, makes find return the end, and the child is
	// appended.
	auto at = std::find(fChildren.begin(), fChildren.end(), before);
	fChildren.insert(at, child);
	child->fParent = this;
	// The canvas is tested too, so that a view added under a bitmap's view gets the bitmap's bits
	// although there is no window.
	if (fWindow != NULL || fCanvas != NULL)
		child->_Attach(fWindow, fCanvas);
	child->Invalidate();
}

bool BView::RemoveChild(BView *child)
{
	auto it = std::find(fChildren.begin(), fChildren.end(), child);
	if (it == fChildren.end())
		return false;
	// This must precede _Detach: the area to redraw is worked out from the child's window and
	// parents, which are about to be cleared.
	child->Invalidate();
	child->_Detach();
	// The position is looked up again because DetachedFromWindow has run in between and may have
	// changed the list, which would invalidate `it`.
	fChildren.erase(std::find(fChildren.begin(), fChildren.end(), child));
	child->fParent = NULL;
	return true;
}

bool BView::RemoveSelf()
{
	if (fParent != NULL)
		return fParent->RemoveChild(this);
	if (fWindow != NULL)
		return fWindow->RemoveChild(this);
	return false;
}

BView *BView::ChildAt(int32_t index) const
{
	if (index < 0 || (size_t)index >= fChildren.size())
		return NULL;
	return fChildren[(size_t)index];
}

void BView::SetCanvas(Canvas *canvas)
{
	if (fWindow != NULL)
		return;	// window views draw on their window
	fCanvas = canvas;
	for (BView *child : fChildren)
		child->SetCanvas(canvas);
}

// ---- geometry

BPoint BView::CanvasOrigin() const
{
	BPoint origin = fFrame.LeftTop();
	// A view at (5, 5) in a parent at (10, 20) that is itself a top view starts at canvas pixel
	// (15, 25).
	for (const BView *p = fParent; p != NULL; p = p->fParent)
		origin += p->fFrame.LeftTop();
	return origin;
}

BRect BView::_FrameInCanvas() const
{
	return Bounds().OffsetByCopy(CanvasOrigin());
}

BRect BView::CanvasClip() const
{
	if (fCanvas == NULL || fCanvas->bits == NULL)
		return BRect();
	// Edges are inclusive, so a canvas 640 wide ends at 639. The loop then cuts by the view and
	// each ancestor, so a child reaching past its parent is trimmed.
	BRect clip = BRect(0, 0, (float)fCanvas->width - 1, (float)fCanvas->height - 1);
	for (const BView *v = this; v != NULL; v = v->fParent)
		clip = clip & v->_FrameInCanvas();
	if (fInUpdate)
		clip = clip & fUpdateClip;
	return clip;
}

void BView::MoveTo(BPoint where)
{
	if (where == fFrame.LeftTop())
		return;
	// Invalidated before and after the change, so that both the area left behind and the one now
	// covered are redrawn.
	Invalidate();
	fFrame.OffsetTo(where);
	Invalidate();
	if ((fFlags & B_FRAME_EVENTS) != 0)
		FrameMoved(where);
}

void BView::ResizeTo(float width, float height)
{
	// Written as a negated test so that NaN, which fails every comparison, becomes 0 along with
	// negative sizes.
	if (!(width >= 0))
		width = 0;
	if (!(height >= 0))
		height = 0;
	float dw = width - fFrame.Width();
	float dh = height - fFrame.Height();
	if (dw == 0 && dh == 0)
		return;
	Invalidate();
	fFrame.right = fFrame.left + width;
	fFrame.bottom = fFrame.top + height;
	// The children are laid out before FrameResized is called, so the hook sees their new frames.
	for (BView *child : fChildren)
		child->_ParentResized(dw, dh);
	Invalidate();
	if ((fFlags & B_FRAME_EVENTS) != 0)
		FrameResized(width, height);
}

void BView::_ParentResized(float dw, float dh)
{
	uint32_t mode = fResizingMode;
	// The nibbles run top, left, bottom, right from the high end. With mode 0x1214 and dw = 10,
	// the left nibble 2 keeps the left edge and the right nibble 4 moves the right one, so the
	// view grows by 10.
	float top = fFrame.top + edge_shift((mode >> 12) & 0xf, dh);
	float left = fFrame.left + edge_shift((mode >> 8) & 0xf, dw);
	float bottom = fFrame.bottom + edge_shift((mode >> 4) & 0xf, dh);
	float right = fFrame.right + edge_shift(mode & 0xf, dw);
	// A parent shrinking by more than the view's width would turn the frame inside out; it
	// collapses to zero width at the new left edge instead.
	if (right < left)
		right = left;
	if (bottom < top)
		bottom = top;
	bool moved = left != fFrame.left || top != fFrame.top;
	float cdw = (right - left) - fFrame.Width();
	float cdh = (bottom - top) - fFrame.Height();
	fFrame.Set(left, top, right, bottom);
	// A view that merely moved passes nothing down, as its children's frames are relative to it.
	// No Invalidate is needed under ResizeTo, which invalidates the ancestor's old and new area,
	// and children paint inside that.
	if (cdw != 0 || cdh != 0) {
		for (BView *child : fChildren)
			child->_ParentResized(cdw, cdh);
	}
	if ((fFlags & B_FRAME_EVENTS) != 0) {
		if (moved)
			FrameMoved(fFrame.LeftTop());
		if (cdw != 0 || cdh != 0)
			FrameResized(fFrame.Width(), fFrame.Height());
	}
}

BPoint BView::ConvertToScreen(BPoint point) const
{
	BPoint p = point + CanvasOrigin();
	return fWindow != NULL ? fWindow->ConvertToScreen(p) : p;
}

BRect BView::ConvertToScreen(BRect rect) const
{
	BPoint lt = ConvertToScreen(rect.LeftTop());
	return rect.OffsetToCopy(lt.x, lt.y);
}

BPoint BView::ConvertFromScreen(BPoint point) const
{
	BPoint p = fWindow != NULL ? fWindow->ConvertFromScreen(point) : point;
	return p - CanvasOrigin();
}

// ---- redrawing and input

void BView::Invalidate()
{
	Invalidate(Bounds());
}

void BView::Invalidate(BRect rect)
{
	if (fWindow == NULL || !rect.IsValid())
		return;
	BRect r = (rect & Bounds()).OffsetByCopy(CanvasOrigin());
	fWindow->_InvalidateCanvasRect(r);
}

void BView::Sync() const
{
	LogDraw(kOpSync, BRect());
}

void BView::Flush() const
{
	LogDraw(kOpSync, BRect());
}

void BView::LogDraw(screen_op op, BRect viewRect) const
{
	if (fWindow == NULL)
		return;
	// An invalid rectangle is passed on unshifted, so it still reads as "no area", as Sync and
	// Flush intend.
	BRect r = viewRect.IsValid() ? viewRect.OffsetByCopy(CanvasOrigin()) : viewRect;
	record_screen_op(fWindow->_ScreenId(), op, r);
}

status_t BView::SetEventMask(uint32_t mask, uint32_t options)
{
	if (fWindow == NULL)
		return B_ERROR;
	return fWindow->_SetEventMask(this, mask, options);
}

void BView::GetMouse(BPoint *location, uint32_t *buttons, bool checkMessageQueue)
{
	(void)checkMessageQueue;
	BPoint where;
	uint32_t held;
	detail::VirtualScreen::Get().GetPointer(&where, &held);
	if (location != NULL)
		*location = ConvertFromScreen(where);
	if (buttons != NULL)
		*buttons = held;
}

void BView::SetLineMode(cap_mode lineCap, join_mode lineJoin, float miterLimit)
{
	fCapMode = lineCap;
	fJoinMode = lineJoin;
	fMiterLimit = miterLimit;
}

}  // namespace yolkit
