// YBeGraphicsWindow: the sending side of the window request protocol.

#include "engines/beos/BeGraphicsWindow.h"

#include <math.h>
#include <string.h>

#include <yolxx/app/Messenger.h>

#include "engines/beos/BeGraphicsEngine.h"
#include "engines/beos/NativeWindow.h"
#include "platform/kit/Message.h"

using namespace yolkit;

namespace {

// Turns each window operation into a message for the native window's thread and reads the outcome
// from the reply. The constructor makes the native window and keeps its messenger and thread id;
// after that both _Request forms end in one synchronous send, and setters need an answer while
// getters also need their field in it. Callers add their fields first, then _Request adds the
// code, and the same message object comes back holding the reply. The destructor relies on the
// stored thread id even when the messenger is already invalid.
constexpr uint32 kNoLimit = 0xFFFFFFFF;
const y_rgb_color kWhite = {255, 255, 255, 255};

// A limit from the native window. A float cannot hold 0xFFFFFFFF: the "no limit" value comes
// back as 4294967296.0, whose conversion to uint32 is undefined, so it and anything not finite
// mean no limit again; a negative value is not a limit either.
uint32
LimitFromNative(float value)
{
	// The literal 4294967295.0f itself rounds to 4294967296.0f, so the test catches 2^32 and
	// above. The largest float below that, 4294967040, still converts within uint32.
	if (!isfinite(value) || value >= 4294967295.0f || value < 0)
		return kNoLimit;
	// The fraction is dropped: 99.9 gives 99.
	return (uint32)value;
}

}	// namespace

// An early return or a failed start leaves fEngine NULL, fThread 0 and the messenger invalid, so
// every request fails at once and the destructor has nothing to wait for.
YBeGraphicsWindow::YBeGraphicsWindow(YBeGraphicsEngine *engine, int32 x, int32 y, uint32 w,
	uint32 h)
	:
	fEngine(NULL),
	fThread(0)
{
	if (w == kNoLimit || h == kNoLimit || engine == NULL)
		return;
	YBePrivateWin *window = new YBePrivateWin(engine, x, y, w, h);
	fMessenger = BMessenger(window);
	// The messenger alone is not enough: without a running thread nobody would answer, and
	// requests wait with no time limit.
	if (fMessenger.IsValid() && window->ThreadId() > 0) {
		fEngine = engine;
		// Read while the window is still locked; once unlocked, it may be quit and deleted by its
		// own thread at any moment.
		fThread = window->ThreadId();
		// The native looper needs its own lock to dispatch a message, so a request sent with the
		// lock still held here would never be answered.
		window->Unlock();
		// The qualified call stays in the base class and sends no request.
		YGraphicsWindow::SetBackgroundColor(kWhite);
	} else {
		// Never ran: Quit deletes it at once.
		fMessenger = BMessenger();
		window->Quit();
	}
}

YBeGraphicsWindow::~YBeGraphicsWindow()
{
	// The window closes itself in its own thread; this object only asks and never deletes a
	// running native window.
	if (fMessenger.IsValid())
		_Request(kYolBeQuit);
	fMessenger = BMessenger();
	// Nothing of the native window runs once its engine window is gone.
	if (fThread > 0) {
		// Waits on the thread id, not the messenger: if the native window ended earlier, its
		// thread may still be finishing. For a thread already gone, the kit call returns an error
		// at once, which is ignored.
		status_t status;
		wait_for_thread((thread_id)fThread, &status);
	}
}

y_status_t
YBeGraphicsWindow::InitCheck() const
{
	// fEngine is set only when construction succeeded and is not cleared later, so this answers
	// for construction. Whether the native window still exists is told by CopyMessenger.
	return fEngine != NULL ? Y_OK : Y_NO_INIT;
}

bool
YBeGraphicsWindow::_Request(BMessage *request, int32 code) const
{
	if (!fMessenger.IsValid())
		return false;
	// Most callers build an empty BMessage, so the protocol's what is set here for all of them.
	request->what = kYolBeRequestWhat;
	request->AddInt32("yol:what", code);
	// The message is both request and reply buffer. If sending fails or the window ends without
	// answering, it is not a reply, and IsReply turns that into false without looking at the
	// status.
	fMessenger.SendMessage(request, request, B_INFINITE_TIMEOUT, B_INFINITE_TIMEOUT);
	return request->IsReply();
}

bool
YBeGraphicsWindow::_Request(int32 code) const
{
	BMessage request(kYolBeRequestWhat);
	return _Request(&request, code);
}

const BMessenger *
YBeGraphicsWindow::CopyMessenger() const
{
	// The pointer leads into this object, so it must not be kept beyond the engine window's life.
	// Validity is tested on each call.
	return fMessenger.IsValid() ? &fMessenger : NULL;
}

// ---- drawable operations

y_status_t
YBeGraphicsWindow::SetBackgroundColor(y_rgb_color color)
{
	BMessage request;
	int32_t packed;
	// The colour travels as its four raw bytes in an int32, so the receiver must unpack it the
	// same way. Four bytes of 255 travel as -1.
	memcpy(&packed, &color, sizeof(packed));
	request.AddInt32("background", packed);
	if (!_Request(&request, kYolBeBackground))
		return Y_ERROR;
	// The base class learns the colour only after the native window answered, so a failed request
	// leaves the old one in place.
	return YGraphicsWindow::SetBackgroundColor(color);
}

y_status_t
YBeGraphicsWindow::ResizeTo(uint32 w, uint32 h)
{
	if (w == kNoLimit || h == kNoLimit)
		return Y_ERROR;
	BMessage request;
	request.AddFloat("width", (float)w);
	request.AddFloat("height", (float)h);
	// MoveTo, ResizeTo and MoveAndResizeTo share this code; the fields present say what changes.
	// Here "where" is absent, as only the extents are given.
	return _Request(&request, kYolBeMoveResize) ? Y_OK : Y_ERROR;
}

// This and each drawing override down to FillArc refuse without looking at their arguments and
// without sending a request.
y_status_t
YBeGraphicsWindow::CopyTo(YGraphicsDrawable *, int32, int32, uint32, uint32, int32, int32,
	uint32, uint32, uint8, const YRegion *)
{
	return Y_ERROR;
}

y_status_t
YBeGraphicsWindow::DrawPixmap(YGraphicsContext *, const YPixmap *, int32, int32, uint32, uint32,
	int32, int32, uint32, uint32)
{
	return Y_ERROR;
}

y_status_t
YBeGraphicsWindow::StrokePoint(YGraphicsContext *, int32, int32)
{
	return Y_ERROR;
}

y_status_t
YBeGraphicsWindow::StrokePoints(YGraphicsContext *, const int32 *, int32)
{
	return Y_ERROR;
}

y_status_t
YBeGraphicsWindow::StrokePoints_Colors(YGraphicsContext *, const YList *, int32,
	const y_rgb_color *)
{
	return Y_ERROR;
}

y_status_t
YBeGraphicsWindow::StrokePoints_Alphas(YGraphicsContext *, const int32 *, const uint8 *, int32)
{
	return Y_ERROR;
}

y_status_t
YBeGraphicsWindow::StrokeLine(YGraphicsContext *, int32, int32, int32, int32)
{
	return Y_ERROR;
}

y_status_t
YBeGraphicsWindow::StrokePolygon(YGraphicsContext *, const int32 *, int32, bool)
{
	return Y_ERROR;
}

y_status_t
YBeGraphicsWindow::FillPolygon(YGraphicsContext *, const int32 *, int32)
{
	return Y_ERROR;
}

y_status_t
YBeGraphicsWindow::StrokeRect(YGraphicsContext *, int32, int32, uint32, uint32)
{
	return Y_ERROR;
}

y_status_t
YBeGraphicsWindow::FillRect(YGraphicsContext *, int32, int32, uint32, uint32)
{
	return Y_ERROR;
}

y_status_t
YBeGraphicsWindow::StrokeRects(YGraphicsContext *, const int32 *, int32)
{
	return Y_ERROR;
}

y_status_t
YBeGraphicsWindow::FillRects(YGraphicsContext *, const int32 *, int32)
{
	return Y_ERROR;
}

y_status_t
YBeGraphicsWindow::FillRegion(YGraphicsContext *, const YRegion &)
{
	return Y_ERROR;
}

y_status_t
YBeGraphicsWindow::StrokeRoundRect(YGraphicsContext *, int32, int32, uint32, uint32, uint32,
	uint32)
{
	return Y_ERROR;
}

y_status_t
YBeGraphicsWindow::FillRoundRect(YGraphicsContext *, int32, int32, uint32, uint32, uint32, uint32)
{
	return Y_ERROR;
}

y_status_t
YBeGraphicsWindow::StrokeArc(YGraphicsContext *, int32, int32, uint32, uint32, float, float)
{
	return Y_ERROR;
}

y_status_t
YBeGraphicsWindow::FillArc(YGraphicsContext *, int32, int32, uint32, uint32, float, float)
{
	return Y_ERROR;
}

// ---- window operations

y_status_t
YBeGraphicsWindow::ContactTo(const YMessenger *messenger)
{
	// A NULL messenger still sends the request, just without the "yol:messenger" field.
	BMessage request;
	if (messenger != NULL) {
		char flat[64];
		const uint32 size = messenger->FlattenedSize();
		// A messenger that does not fit the buffer is refused, not cut short.
		if (size > sizeof(flat) || !messenger->Flatten(flat, size))
			return Y_ERROR;
		// A request without the messenger would leave the window uncontacted: no events.
		if (request.AddData("yol:messenger", B_ANY_TYPE, flat, (ssize_t)size) != B_OK)
			return Y_ERROR;
	}
	return _Request(&request, kYolBeContact) ? Y_OK : Y_ERROR;
}

y_status_t
YBeGraphicsWindow::SetFlags(uint32)
{
	return Y_OK;
}

y_status_t
YBeGraphicsWindow::SetLook(y_window_look look)
{
	BMessage request;
	request.AddInt8("look", (int8_t)look);
	return _Request(&request, kYolBeLook) ? Y_OK : Y_ERROR;
}

y_status_t
YBeGraphicsWindow::SetFeel(y_window_feel)
{
	return Y_OK;
}

y_status_t
YBeGraphicsWindow::SetTitle(const char *title)
{
	BMessage request;
	// The field is present even for a NULL title.
	request.AddString("title", title != NULL ? title : "");
	return _Request(&request, kYolBeTitle) ? Y_OK : Y_ERROR;
}

y_status_t
YBeGraphicsWindow::SetWorkspaces(uint32 workspaces)
{
	BMessage request;
	// The bits cross as a signed value and GetWorkspaces casts them back: 0xFFFFFFFF travels as -1
	// and returns as 0xFFFFFFFF.
	request.AddInt32("workspaces", (int32_t)workspaces);
	return _Request(&request, kYolBeSetWorkspaces) ? Y_OK : Y_ERROR;
}

y_status_t
YBeGraphicsWindow::GetWorkspaces(uint32 *workspaces)
{
	if (workspaces == NULL)
		return Y_ERROR;
	BMessage request;
	int32_t value;
	// An answer without the field is a failure too, and the caller's variable is then left
	// untouched.
	if (!_Request(&request, kYolBeGetWorkspaces)
		|| request.FindInt32("workspaces", &value) != B_OK)
		return Y_ERROR;
	*workspaces = (uint32)value;
	return Y_OK;
}

y_status_t
YBeGraphicsWindow::Iconify()
{
	return _Request(kYolBeIconify) ? Y_OK : Y_ERROR;
}

y_status_t
YBeGraphicsWindow::Show()
{
	return _Request(kYolBeShow) ? Y_OK : Y_ERROR;
}

y_status_t
YBeGraphicsWindow::Hide()
{
	return _Request(kYolBeHide) ? Y_OK : Y_ERROR;
}

y_status_t
YBeGraphicsWindow::Raise()
{
	return _Request(kYolBeRaise) ? Y_OK : Y_ERROR;
}

y_status_t
YBeGraphicsWindow::Lower(YGraphicsWindow *front)
{
	YBeGraphicsWindow *other = dynamic_cast<YBeGraphicsWindow *>(front);
	// A NULL front also ends here, as the cast yields NULL. The separate NULL engine test matters
	// because two failed windows would otherwise compare equal.
	if (other == NULL || other->fEngine == NULL || other->fEngine != fEngine)
		return Y_ERROR;
	BLooper *looper = NULL;
	other->fMessenger.Target(&looper);
	if (looper == NULL)
		return Y_ERROR;
	BMessage request;
	// A message pointer loses its type, so it is stored as a BWindow pointer and has to be read
	// back as exactly that.
	request.AddPointer("front", static_cast<BWindow *>(looper));
	bool done;
	// The presence of "done" decides; its value is not used. SetSizeLimits treats its reply alike.
	if (!_Request(&request, kYolBeLower) || request.FindBool("done", &done) != B_OK)
		return Y_ERROR;
	return Y_OK;
}

y_status_t
YBeGraphicsWindow::Activate(bool state)
{
	BMessage request;
	request.AddBool("state", state);
	return _Request(&request, kYolBeActivate) ? Y_OK : Y_ERROR;
}

y_status_t
YBeGraphicsWindow::GetActivatedState(bool *state) const
{
	if (state == NULL)
		return Y_ERROR;
	BMessage request;
	bool value;
	if (!_Request(&request, kYolBeActivatedState) || request.FindBool("state", &value) != B_OK)
		return Y_ERROR;
	*state = value;
	return Y_OK;
}

y_status_t
YBeGraphicsWindow::MoveTo(int32 x, int32 y)
{
	BMessage request;
	request.AddPoint("where", BPoint((float)x, (float)y));
	return _Request(&request, kYolBeMoveResize) ? Y_OK : Y_ERROR;
}

y_status_t
YBeGraphicsWindow::MoveAndResizeTo(int32 x, int32 y, uint32 w, uint32 h)
{
	if (w == kNoLimit || h == kNoLimit)
		return Y_ERROR;
	BMessage request;
	// Position and extents go in one message, so no other request can run between the move and the
	// resize.
	request.AddPoint("where", BPoint((float)x, (float)y));
	request.AddFloat("width", (float)w);
	request.AddFloat("height", (float)h);
	return _Request(&request, kYolBeMoveResize) ? Y_OK : Y_ERROR;
}

y_status_t
YBeGraphicsWindow::SetSizeLimits(uint32 min_w, uint32 max_w, uint32 min_h, uint32 max_h)
{
	BMessage request;
	// The rect holds minima in left and top, maxima in right and bottom, unlike the argument
	// order. Limits (100, 0xFFFFFFFF, 50, 300) become (100, 50, 4294967296, 300).
	request.AddRect("limits", BRect((float)min_w, (float)min_h, (float)max_w, (float)max_h));
	bool done;
	if (!_Request(&request, kYolBeSetSizeLimits) || request.FindBool("done", &done) != B_OK)
		return Y_ERROR;
	return Y_OK;
}

y_status_t
YBeGraphicsWindow::GetSizeLimits(uint32 *min_w, uint32 *max_w, uint32 *min_h, uint32 *max_h)
{
	if (min_w == NULL || max_w == NULL || min_h == NULL || max_h == NULL)
		return Y_ERROR;
	BMessage request;
	BRect limits;
	if (!_Request(&request, kYolBeGetSizeLimits) || request.FindRect("limits", &limits) != B_OK)
		return Y_ERROR;
	*min_w = LimitFromNative(limits.left);
	*min_h = LimitFromNative(limits.top);
	*max_w = LimitFromNative(limits.right);
	*max_h = LimitFromNative(limits.bottom);
	return Y_OK;
}

namespace {

// Grabs are answered with "state" when the native window changed its event mask.
y_status_t
GrabResult(bool answered, const BMessage &request, bool wanted)
{
	if (!answered)
		return Y_ERROR;
	bool state = true;	// an ungrab answered without "state" failed
	if (request.FindBool("state", &state) != B_OK)
		return Y_ERROR;
	// A reply of false is an error after GrabMouse but success after UngrabMouse.
	return state == wanted ? Y_OK : Y_ERROR;
}

}	// namespace

y_status_t
YBeGraphicsWindow::GrabMouse()
{
	BMessage request;
	// GrabResult takes the message by reference, so its body sees the reply that _Request has put
	// there.
	return GrabResult(_Request(&request, kYolBeGrabMouse), request, true);
}

y_status_t
YBeGraphicsWindow::UngrabMouse()
{
	BMessage request;
	return GrabResult(_Request(&request, kYolBeUngrabMouse), request, false);
}

y_status_t
YBeGraphicsWindow::GrabKeyboard()
{
	BMessage request;
	return GrabResult(_Request(&request, kYolBeGrabKeyboard), request, true);
}

y_status_t
YBeGraphicsWindow::UngrabKeyboard()
{
	BMessage request;
	return GrabResult(_Request(&request, kYolBeUngrabKeyboard), request, false);
}

y_status_t
YBeGraphicsWindow::QueryMouse(int32 *x, int32 *y, int32 *buttons)
{
	if (x == NULL && y == NULL && buttons == NULL)
		return Y_ERROR;
	BMessage request;
	// One request serves all three values, so they come from the same reply.
	if (!_Request(&request, kYolBeQueryMouse))
		return Y_ERROR;
	int32_t value;
	if (x != NULL) {
		if (request.FindInt32("x", &value) != B_OK)
			return Y_ERROR;
		*x = value;
	}
	if (y != NULL) {
		if (request.FindInt32("y", &value) != B_OK)
			return Y_ERROR;
		*y = value;
	}
	if (buttons != NULL) {
		// Outputs are filled in turn: if "buttons" is missing, x and y have already been written.
		if (request.FindInt32("buttons", &value) != B_OK)
			return Y_ERROR;
		*buttons = value;
	}
	return Y_OK;
}
