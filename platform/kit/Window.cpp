// BWindow: the screen record, the backing store, the view tree's redraw rounds and the
// dispatch of window events and input.

#include "platform/kit/Window.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "platform/kit/Faults.h"
#include "platform/kit/LooperCore.h"
#include "platform/kit/Message.h"
#include "platform/kit/View.h"
#include "platform/kit/VirtualScreen.h"

namespace yolkit {

namespace {

detail::VirtualScreen &screen()
{
	return detail::VirtualScreen::Get();
}

// The feel starts as normal and just the modal and floating types replace it. A type outside the
// switch gets the titled look, so both outputs are set on every path.
void look_and_feel(window_type type, window_look *look, window_feel *feel)
{
	*feel = B_NORMAL_WINDOW_FEEL;
	switch (type) {
	case B_MODAL_WINDOW:
		*look = B_MODAL_WINDOW_LOOK;
		*feel = B_MODAL_APP_WINDOW_FEEL;
		break;
	case B_DOCUMENT_WINDOW:
		*look = B_DOCUMENT_WINDOW_LOOK;
		break;
	case B_BORDERED_WINDOW:
		*look = B_BORDERED_WINDOW_LOOK;
		break;
	case B_FLOATING_WINDOW:
		*look = B_FLOATING_WINDOW_LOOK;
		*feel = B_FLOATING_APP_WINDOW_FEEL;
		break;
	default:
		*look = B_TITLED_WINDOW_LOOK;
		break;
	}
}

constexpr uint32_t kWhite = 0xffffffff;

// Packs alpha, red, green and blue from the top byte down: alpha 255, red 255, green 128, blue 0
// gives 0xffff8000. The casts come before the shifts so that a large alpha is not shifted into the
// sign bit of an int.
uint32_t pixel_of(rgb_color c)
{
	return (uint32_t)c.alpha << 24 | (uint32_t)c.red << 16 | (uint32_t)c.green << 8 | c.blue;
}

// Whole pixels of an inclusive float rectangle, clamped to the canvas; false when none.
bool pixel_span(const Canvas &canvas, BRect r, int32_t *x0, int32_t *y0, int32_t *x1, int32_t *y1)
{
	// Both ends of the span are inclusive. On a canvas 100 pixels wide, left -3 and right 120
	// become 0 and 99, while left 10.5 and right 20.2 become 10 and 20.
	if (!r.IsValid() || canvas.bits == NULL)
		return false;
	*x0 = std::max(0, (int32_t)floorf(r.left));
	*y0 = std::max(0, (int32_t)floorf(r.top));
	*x1 = std::min(canvas.width - 1, (int32_t)floorf(r.right));
	*y1 = std::min(canvas.height - 1, (int32_t)floorf(r.bottom));
	// A rectangle wholly off the canvas ends up reversed by the clamping: left 120 on a width of
	// 100 gives x0 = 120 and x1 = 99, which is rejected here.
	return *x0 <= *x1 && *y0 <= *y1;
}

}  // namespace

BWindow::BWindow(BRect frame, const char *title, window_type type, uint32_t flags,
	uint32_t workspaces)
	: BLooper(title, B_DISPLAY_PRIORITY)
{
	window_look look;
	window_feel feel;
	look_and_feel(type, &look, &feel);
	_Init(frame, title, look, feel, flags, workspaces);
}

BWindow::BWindow(BRect frame, const char *title, window_look look, window_feel feel,
	uint32_t flags, uint32_t workspaces)
	: BLooper(title, B_DISPLAY_PRIORITY)
{
	_Init(frame, title, look, feel, flags, workspaces);
}

void BWindow::_Init(BRect frame, const char *title, window_look look, window_feel feel,
	uint32_t flags, uint32_t workspaces)
{
	fTitle = title != NULL ? title : "";
	// On this path fRecord stays empty. The calls that need the screen test for that and do
	// nothing or return a fallback, and Run refuses because fInitOK is false.
	if (detail::take_fault(detail::Fault::kWindowCreate)) {
		fInitOK = false;
		_InitFailed();
		return;
	}
	fRecord = screen().Add(this, _Core(), frame, look, feel, flags, workspaces, fTitle.c_str());
	_FollowFrame();
}

BWindow::~BWindow()
{
	// Views first (they may still ask the window), then the screen forgets the window.
	while (!fViews.empty()) {
		// RemoveChild detaches the view and shrinks fViews, which is what ends the loop. It has to
		// come before the delete, since it still calls into the view.
		BView *view = fViews.back();
		RemoveChild(view);
		delete view;
	}
	_LeaveScreen();
	// Freed after the views are gone, because AddChild handed each of them the address of fCanvas.
	free(fCanvas.bits);
	fCanvas = Canvas();
}

void BWindow::_LeaveScreen()
{
	if (fRecord) {
		screen().Remove(fRecord.get());
		// With the record dropped, a second call does nothing, and later queries give their
		// no-record answers instead of asking the screen.
		fRecord.reset();
	}
}

status_t BWindow::InitCheck() const
{
	return fInitOK ? B_OK : B_ERROR;
}

int32_t BWindow::_ScreenId() const
{
	return fRecord ? fRecord->id : 0;
}

thread_id BWindow::Run()
{
	if (!fInitOK)
		return B_ERROR;
	return BLooper::Run();
}

void BWindow::Quit()
{
	BLooper::Quit();
}

bool BWindow::QuitRequested()
{
	return true;
}

// ---- backing store and layout

void BWindow::_FollowFrame()
{
	if (!fRecord)
		return;
	BRect frame = screen().Frame(fRecord.get());
	// Frame extents are right minus left and both edges are part of the window, so a frame from 0
	// to 99 has width 99 but needs 100 pixels.
	int32_t width = frame.IntegerWidth() + 1;
	int32_t height = frame.IntegerHeight() + 1;
	if (width != fCanvas.width || height != fCanvas.height) {
		size_t count = (size_t)width * (size_t)height;
		uint32_t *bits = static_cast<uint32_t *>(malloc(count * sizeof(uint32_t)));
		// Without memory the window keeps running with no store: _Update and pixel_span both test
		// bits for NULL and then draw nothing.
		if (bits == NULL) {
			fprintf(stderr, "yolkit: no memory for a %dx%d backing store\n", (int)width,
				(int)height);
			free(fCanvas.bits);
			fCanvas = Canvas();
		} else {
			// The whole new store turns white first, so the strips gained by growing have defined
			// pixels before any view draws there.
			for (size_t i = 0; i < count; i++)
				bits[i] = kWhite;
			// Only the overlap of old and new survives: going from 100x50 to 120x40 keeps 100x40
			// pixels.
			int32_t keepW = std::min(width, fCanvas.width);
			int32_t keepH = std::min(height, fCanvas.height);
			// Copied row by row because the old and the new store can have different strides.
			for (int32_t y = 0; y < keepH; y++) {
				memcpy(bits + (size_t)y * (size_t)width,
					fCanvas.bits + (size_t)y * (size_t)fCanvas.stride_in_pixels,
					(size_t)keepW * sizeof(uint32_t));
			}
			free(fCanvas.bits);
			fCanvas.bits = bits;
			fCanvas.width = width;
			fCanvas.height = height;
			fCanvas.stride_in_pixels = width;
		}
	}
	// Compares sizes only, so a plain move neither lays out the views again nor causes a redraw.
	// The validity test skips this step when there is no earlier layout to measure from.
	if (fKnownFrame.IsValid()
		&& (frame.Width() != fKnownFrame.Width() || frame.Height() != fKnownFrame.Height())) {
		float dw = frame.Width() - fKnownFrame.Width();
		float dh = frame.Height() - fKnownFrame.Height();
		for (BView *view : fViews)
			view->_ParentResized(dw, dh);
		_InvalidateCanvasRect(BRect(0, 0, frame.Width(), frame.Height()));
	}
	// Remembering the frame makes repeated calls harmless. ResizeTo comes here directly and
	// B_WINDOW_RESIZED comes here again; growing from 99 to 149 passes 50 to the views the first
	// time, and the second call finds no difference.
	fKnownFrame = frame;
}

// ---- redraw rounds

void BWindow::_InvalidateCanvasRect(BRect rect)
{
	if (!rect.IsValid())
		return;
	// The area is collected here and not in the message, so further requests before the round
	// merely enlarge it while fUpdatePosted holds back another post.
	fPendingUpdate = fPendingUpdate | rect;
	if (!fUpdatePosted) {
		fUpdatePosted = true;
		PostMessage(B_UPDATE_REQUESTED);
	}
}

void BWindow::_Update(BRect rect)
{
	// One round for every redraw asked so far: later update messages in the queue join it.
	std::vector<BMessage *> merged;
	{
		std::shared_ptr<detail::LooperCore> core = _Core();
		std::lock_guard<std::mutex> guard(core->m);
		for (auto it = core->queue.begin(); it != core->queue.end();) {
			// A message whose sender is waiting stays in the queue and gets its own dispatch.
			if ((*it)->what == B_UPDATE_REQUESTED && !(*it)->IsSourceWaiting()) {
				merged.push_back(*it);
				it = core->queue.erase(it);
			} else {
				++it;
			}
		}
	}
	// Erasing the messages from the queue made this method their owner, so it deletes them. This
	// happens after the queue's mutex is released.
	for (BMessage *message : merged) {
		BRect more;
		if (message->FindRect("frame", &more) == B_OK)
			rect = rect | more;
		delete message;
	}
	// Cleared before any drawing: a Draw that invalidates something must be able to post the next
	// round, or its area would wait with no message to start it.
	fUpdatePosted = false;
	if (IsHidden()) {
		// Nothing is drawn while hidden: Show starts the round.
		fPendingUpdate = fPendingUpdate | rect;
		return;
	}
	// Canvas coordinates are inclusive, so a store 100 pixels wide ends at 99.
	BRect area = (rect | fPendingUpdate)
		& BRect(0, 0, (float)fCanvas.width - 1, (float)fCanvas.height - 1);
	// Emptied before the views draw, so that areas invalidated from within Draw are kept for the
	// next round.
	fPendingUpdate = BRect();
	if (!area.IsValid() || fCanvas.bits == NULL)
		return;
	record_screen_op(_ScreenId(), kOpUpdate, area);
	for (BView *view : fViews)
		_DrawView(view, area);
}

void BWindow::_DrawView(BView *view, BRect area)
{
	// The clipped rectangle is also what the children receive, so a child never paints outside the
	// part of its parent being redrawn.
	BRect r = view->CanvasClip() & area;
	if (!r.IsValid())
		return;
	int32_t x0, y0, x1, y1;
	// A transparent view skips the fill and leaves what its parent painted beneath it.
	if (view->ViewColor() != B_TRANSPARENT_COLOR && pixel_span(fCanvas, r, &x0, &y0, &x1, &y1)) {
		uint32_t pixel = pixel_of(view->ViewColor());
		for (int32_t y = y0; y <= y1; y++) {
			uint32_t *row = fCanvas.bits + (size_t)y * (size_t)fCanvas.stride_in_pixels;
			// The end of std::fill is exclusive while x1 is inclusive, hence the + 1.
			std::fill(row + x0, row + x1 + 1, pixel);
		}
	}
	if ((view->Flags() & B_WILL_DRAW) != 0) {
		// The clip and the flag are in force only around Draw. The rectangle passed is in the
		// view's own coordinates: canvas (50, 40, 80, 60) with the view's origin at (30, 30)
		// becomes (20, 10, 50, 30).
		view->fUpdateClip = r;
		view->fInUpdate = true;
		view->Draw(r.OffsetByCopy(BPoint() - view->CanvasOrigin()));
		view->fInUpdate = false;
	}
	// Children follow their parent in list order, so a later sibling paints over an earlier one.
	for (BView *child : view->fChildren)
		_DrawView(child, r);
}

// ---- dispatch

BView *BWindow::_ViewAt(BView *view, BPoint where) const
{
	if (!view->_FrameInCanvas().Contains(where))
		return NULL;
	// Searches backwards, the reverse of the drawing order, so the topmost of overlapping siblings
	// gets the hit. A child is only reached where its parent's frame also contains the point.
	for (auto it = view->fChildren.rbegin(); it != view->fChildren.rend(); ++it) {
		if (BView *hit = _ViewAt(*it, where))
			return hit;
	}
	return view;
}

BView *BWindow::_MouseView(BPoint where) const
{
	for (auto it = fViews.rbegin(); it != fViews.rend(); ++it) {
		if (BView *hit = _ViewAt(*it, where))
			return hit;
	}
	return NULL;
}

void BWindow::DispatchMessage(BMessage *message, BHandler *handler)
{
	switch (message->what) {
	case B_WINDOW_ACTIVATED: {
		bool active = false;
		message->FindBool("active", &active);
		WindowActivated(active);
		return;
	}
	case B_WINDOW_MOVED: {
		BPoint where;
		if (message->FindPoint("where", &where) != B_OK)
			where = Frame().LeftTop();
		FrameMoved(where);
		return;
	}
	case B_WINDOW_RESIZED: {
		// Store and views are brought to the new size before the hook runs, so FrameResized can
		// rely on both.
		_FollowFrame();
		float width, height;
		if (message->FindFloat("width", &width) != B_OK
			|| message->FindFloat("height", &height) != B_OK) {
			// Both values are replaced if either field is absent, so the hook never gets a mix of
			// two sources.
			width = Frame().Width();
			height = Frame().Height();
		}
		FrameResized(width, height);
		return;
	}
	case B_WORKSPACES_CHANGED: {
		int32_t oldWorkspaces = 0, newWorkspaces = 0;
		message->FindInt32("old", &oldWorkspaces);
		message->FindInt32("new", &newWorkspaces);
		WorkspacesChanged((uint32_t)oldWorkspaces, (uint32_t)newWorkspaces);
		return;
	}
	case B_WORKSPACE_ACTIVATED: {
		int32_t workspace = 0;
		bool active = false;
		message->FindInt32("workspace", &workspace);
		message->FindBool("active", &active);
		WorkspaceActivated(workspace, active);
		return;
	}
	case B_MINIMIZE: {
		bool minimize = false;
		message->FindBool("minimize", &minimize);
		Minimize(minimize);
		return;
	}
	case B_UPDATE_REQUESTED: {
		BRect rect;
		message->FindRect("frame", &rect);
		_Update(rect);
		return;
	}
	case B_MOUSE_DOWN:
	case B_MOUSE_UP:
	case B_MOUSE_MOVED: {
		BPoint where;
		message->FindPoint("where", &where);
		BView *view = _MouseView(where);
		// A pointer event that hits no view is dropped and does not reach BLooper.
		if (view == NULL)
			return;
		BPoint local = where - view->CanvasOrigin();
		if (message->what == B_MOUSE_DOWN) {
			view->MouseDown(local);
		} else if (message->what == B_MOUSE_UP) {
			view->MouseUp(local);
		} else {
			int32_t transit = B_INSIDE_VIEW;
			message->FindInt32("be:transit", &transit);
			view->MouseMoved(local, (uint32_t)transit, NULL);
		}
		return;
	}
	case B_KEY_DOWN:
	case B_KEY_UP: {
		const char *bytes = NULL;
		if (fFocus == NULL || message->FindString("bytes", &bytes) != B_OK)
			return;
		// The length counts bytes, not characters, so a key that yields a two-byte sequence passes
		// 2.
		if (message->what == B_KEY_DOWN)
			fFocus->KeyDown(bytes, (int32_t)strlen(bytes));
		else
			fFocus->KeyUp(bytes, (int32_t)strlen(bytes));
		return;
	}
	default:
		BLooper::DispatchMessage(message, handler);
	}
}

void BWindow::MessageReceived(BMessage *message)
{
	BLooper::MessageReceived(message);
}

void BWindow::FrameMoved(BPoint newPosition)
{
	(void)newPosition;
}

void BWindow::FrameResized(float newWidth, float newHeight)
{
	(void)newWidth;
	(void)newHeight;
}

void BWindow::WorkspacesChanged(uint32_t oldWorkspaces, uint32_t newWorkspaces)
{
	(void)oldWorkspaces;
	(void)newWorkspaces;
}

void BWindow::WorkspaceActivated(int32_t workspace, bool active)
{
	(void)workspace;
	(void)active;
}

void BWindow::WindowActivated(bool active)
{
	(void)active;
}

// ---- program calls

void BWindow::Show()
{
	if (!fRecord)
		return;
	// A negative thread id means the looper was not started yet. It is started before the screen
	// shows the window, so that events posted by showing it have a thread to handle them.
	if (Thread() < 0)
		Run();
	screen().Show(fRecord.get());
}

void BWindow::Hide()
{
	if (fRecord)
		screen().Hide(fRecord.get());
}

void BWindow::Minimize(bool minimize)
{
	if (fRecord)
		screen().Minimize(fRecord.get(), minimize, false);
}

bool BWindow::IsHidden() const
{
	detail::WindowState state;
	// A window without a record or unknown to the screen counts as hidden, which also makes
	// _Update hold back its drawing. The short-circuit keeps state from being read unless State
	// filled it.
	return !fRecord || !screen().State(fRecord.get(), &state) || state.hidden;
}

bool BWindow::IsMinimized() const
{
	detail::WindowState state;
	return fRecord && screen().State(fRecord.get(), &state) && state.minimized;
}

void BWindow::Activate(bool active)
{
	if (fRecord)
		screen().Activate(fRecord.get(), active);
}

bool BWindow::IsActive() const
{
	return fRecord && screen().IsActive(fRecord.get());
}

bool BWindow::IsFront() const
{
	return fRecord && screen().IsFront(fRecord.get());
}

status_t BWindow::SendBehind(const BWindow *window)
{
	if (!fRecord || window == NULL || !window->fRecord)
		return B_BAD_VALUE;
	return screen().SendBehind(fRecord.get(), window->fRecord.get());
}

BRect BWindow::Frame() const
{
	return fRecord ? screen().Frame(fRecord.get()) : BRect();
}

BRect BWindow::Bounds() const
{
	BRect frame = Frame();
	return BRect(0, 0, frame.Width(), frame.Height());
}

void BWindow::MoveTo(BPoint where)
{
	if (fRecord)
		screen().MoveTo(fRecord.get(), where);
}

void BWindow::MoveBy(float dx, float dy)
{
	BRect frame = Frame();
	MoveTo(BPoint(frame.left + dx, frame.top + dy));
}

void BWindow::ResizeTo(float width, float height)
{
	if (!fRecord)
		return;
	screen().ResizeTo(fRecord.get(), width, height);
	// Follows at once, without waiting for the resize message, so the caller finds the store and
	// the views at the new size on return.
	_FollowFrame();
}

void BWindow::ResizeBy(float dw, float dh)
{
	BRect frame = Frame();
	ResizeTo(frame.Width() + dw, frame.Height() + dh);
}

void BWindow::SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight)
{
	if (!fRecord)
		return;
	screen().SetSizeLimits(fRecord.get(), minWidth, maxWidth, minHeight, maxHeight);
	// New limits can clamp the frame, so the store may need a new size too.
	_FollowFrame();
}

void BWindow::GetSizeLimits(float *minWidth, float *maxWidth, float *minHeight,
	float *maxHeight) const
{
	if (fRecord) {
		screen().GetSizeLimits(fRecord.get(), minWidth, maxWidth, minHeight, maxHeight);
		return;
	}
	// With no record each requested limit reads as 0; callers may pass NULL for those they do not
	// want.
	float *all[] = {minWidth, maxWidth, minHeight, maxHeight};
	for (float *p : all) {
		if (p != NULL)
			*p = 0;
	}
}

BPoint BWindow::ConvertToScreen(BPoint point) const
{
	return point + Frame().LeftTop();
}

BRect BWindow::ConvertToScreen(BRect rect) const
{
	return rect.OffsetByCopy(Frame().LeftTop());
}

BPoint BWindow::ConvertFromScreen(BPoint point) const
{
	return point - Frame().LeftTop();
}

BRect BWindow::ConvertFromScreen(BRect rect) const
{
	// Subtracting from an empty point negates the offset: with the window at (100, 50), a
	// rectangle starting at (120, 70) on the screen starts at (20, 20) here.
	return rect.OffsetByCopy(BPoint() - Frame().LeftTop());
}

status_t BWindow::SetLook(window_look look)
{
	if (!fRecord)
		return B_ERROR;
	screen().SetLook(fRecord.get(), look);
	return B_OK;
}

window_look BWindow::Look() const
{
	detail::WindowState state;
	return fRecord && screen().State(fRecord.get(), &state) ? state.look : B_TITLED_WINDOW_LOOK;
}

status_t BWindow::SetFeel(window_feel feel)
{
	if (!fRecord)
		return B_ERROR;
	screen().SetFeel(fRecord.get(), feel);
	return B_OK;
}

window_feel BWindow::Feel() const
{
	detail::WindowState state;
	return fRecord && screen().State(fRecord.get(), &state) ? state.feel : B_NORMAL_WINDOW_FEEL;
}

status_t BWindow::SetFlags(uint32_t flags)
{
	if (!fRecord)
		return B_ERROR;
	screen().SetFlags(fRecord.get(), flags);
	return B_OK;
}

uint32_t BWindow::Flags() const
{
	detail::WindowState state;
	return fRecord && screen().State(fRecord.get(), &state) ? state.flags : 0;
}

void BWindow::SetTitle(const char *title)
{
	fTitle = title != NULL ? title : "";
	if (fRecord)
		screen().SetTitle(fRecord.get(), fTitle.c_str());
}

void BWindow::SetWorkspaces(uint32_t workspaces)
{
	if (fRecord)
		screen().SetWorkspaces(fRecord.get(), workspaces);
}

uint32_t BWindow::Workspaces() const
{
	detail::WindowState state;
	return fRecord && screen().State(fRecord.get(), &state) ? state.workspaces : 0;
}

// ---- views

void BWindow::AddChild(BView *child, BView *before)
{
	// A view that already has a parent or a window is refused, so it can never sit in two lists
	// and be deleted twice.
	if (child == NULL || child->fParent != NULL || child->fWindow != NULL)
		return;
	// When before is NULL or not a child of this window, the search yields end() and the view is
	// appended, which puts it on top.
	auto at = std::find(fViews.begin(), fViews.end(), before);
	fViews.insert(at, child);
	// Passes the address of the member rather than the pixels, because _FollowFrame replaces the
	// bits whenever the size changes.
	child->_Attach(this, &fCanvas);
	child->Invalidate();
}

bool BWindow::RemoveChild(BView *child)
{
	auto it = std::find(fViews.begin(), fViews.end(), child);
	if (it == fViews.end())
		return false;
	child->_Detach();
	// Looks the child up again, since the first iterator would be stale if detaching changed the
	// list. The view is not deleted; it belongs to the caller from here on.
	fViews.erase(std::find(fViews.begin(), fViews.end(), child));
	return true;
}

BView *BWindow::ChildAt(int32_t index) const
{
	if (index < 0 || (size_t)index >= fViews.size())
		return NULL;
	return fViews[(size_t)index];
}

void BWindow::_SetFocus(BView *view, bool focus)
{
	// Giving up the focus counts only for the view that holds it, so a late call from a former
	// holder does not take it from the new one.
	if (focus)
		fFocus = view;
	else if (fFocus == view)
		fFocus = NULL;
}

void BWindow::_ViewLeaving(BView *view)
{
	// Key events go straight through fFocus, so it must not keep pointing at a view that is
	// leaving.
	if (fFocus == view)
		fFocus = NULL;
	// Sends the view's mask again with no options, so that its focus lock does not outlast it.
	if (fRecord && (view->fEventOptions & B_LOCK_WINDOW_FOCUS) != 0)
		screen().SetEventMask(fRecord.get(), view->fEventMask, 0);
}

status_t BWindow::_SetEventMask(BView *view, uint32_t mask, uint32_t options)
{
	if (!fRecord || detail::take_fault(detail::Fault::kEventMask))
		return B_ERROR;
	status_t status = screen().SetEventMask(fRecord.get(), mask, options);
	// The view's copy changes only once the screen has accepted the mask, because _ViewLeaving
	// decides from that copy what to undo.
	if (status == B_OK) {
		view->fEventMask = mask;
		view->fEventOptions = options;
	}
	return status;
}

}  // namespace yolkit
