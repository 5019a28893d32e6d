// YWindow: construction, destruction, archiving and the engine-window attributes.

#include <yolxx/interface/Window.h>

#include <stdlib.h>

#include <yolxx/app/Application.h>
#include <yolxx/app/Archivable.h>
#include <yolxx/app/Message.h>
#include <yolxx/app/MessageRunner.h>
#include <yolxx/graphics/GraphicsContext.h>
#include <yolxx/graphics/GraphicsEngine.h>
#include <yolxx/graphics/GraphicsWindow.h>
#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/interface/View.h>
#include <yolxx/kernel/Time.h>
#include <yolxx/support/Log.h>
#include <yolxx/support/Printf.h>
#include <yolxx/support/String.h>

#include "app/AppGraphics.h"
#include "interface/InterfaceUtil.h"

namespace {

struct TypeLookFeel {
	y_window_type type;
	y_window_look look;
	y_window_feel feel;
};

// Read both ways: PairOf goes from type to look and feel, Type() goes back. The titled entry must
// stay first, because PairOf falls back to it, and each pair must stay unique for Type() to be
// exact.
const TypeLookFeel kTypes[] = {
	{Y_TITLED_WINDOW, Y_TITLED_WINDOW_LOOK, Y_NORMAL_WINDOW_FEEL},
	{Y_MODAL_WINDOW, Y_MODAL_WINDOW_LOOK, Y_MODAL_WINDOW_FEEL},
	{Y_DOCUMENT_WINDOW, Y_DOCUMENT_WINDOW_LOOK, Y_NORMAL_WINDOW_FEEL},
	{Y_BORDERED_WINDOW, Y_BORDERED_WINDOW_LOOK, Y_NORMAL_WINDOW_FEEL},
	{Y_FLOATING_WINDOW, Y_FLOATING_WINDOW_LOOK, Y_FLOATING_WINDOW_FEEL},
};

// The type's pair; a type outside the table counts as a titled window.
const TypeLookFeel &
PairOf(y_window_type type)
{
	for (const TypeLookFeel &pair : kTypes) {
		if (pair.type == type)
			return pair;
	}
	return kTypes[0];
}

// An extent of the floored frame; an inverted edge pair gives 0, as a resize does.
uint32
Extent(float low, float high)
{
	return high > low ? (uint32)(high - low) : 0;
}

}	// namespace

YWindow::YWindow(YRect frame, const char *title, y_window_type type, uint32 flags,
	uint32 workspaces)
	:
	YLooper(NULL, Y_DISPLAY_PRIORITY)
{
	// Must come before InitEngine, which uses the background colour and the messenger set up
	// there.
	InitData();
	const TypeLookFeel &pair = PairOf(type);
	InitEngine(frame, title, pair.look, pair.feel, flags, workspaces);
}

YWindow::YWindow(YRect frame, const char *title, y_window_look look, y_window_feel feel,
	uint32 flags, uint32 workspaces)
	:
	YLooper(NULL, Y_DISPLAY_PRIORITY)
{
	InitData();
	InitEngine(frame, title, look, feel, flags, workspaces);
}

YWindow::YWindow(YMessage *)
	:
	YLooper(NULL, Y_DISPLAY_PRIORITY)
{
	InitData();
}

void
YWindow::InitData()
{
	// The engine objects start as NULL, and the setters test for that before passing a change on.
	fWindow = NULL;
	fPixmap = NULL;
	fContext = NULL;
	fTitle = NULL;
	fLook = Y_TITLED_WINDOW_LOOK;
	fFeel = Y_NORMAL_WINDOW_FEEL;
	fFlags = 0;
	fWorkspaces = 0;
	fFocus = NULL;
	fUpdateHoldThread = 0;
	fUpdateHoldCount = 0;
	fInUpdate = false;
	fHidden = true;
	fMinimized = false;
	fActivated = false;
	fActivatedTime = 0;
	fMovedTime = 0;
	fResizedTime = 0;
	fMouseGrabCount = 0;
	fKeyboardGrabCount = 0;
	fResizePending = false;
	fPulseRate = 500000;
	fPulseRunner = NULL;
	fQuitDone = false;

	// The handler token gives each window its own default name. The buffer is released with free,
	// unlike the title, which needs delete[].
	char *name = y_strdup_printf("Window %I64u", yol_get_handler_token(this));
	SetName(name);
	free(name);
	fBackgroundColor = y_ui_color(Y_PANEL_BACKGROUND_COLOR);
	// The messenger has to exist before the pulse runner, which is built on it.
	fMessenger = YMessenger(this);

	// Idle (count 0) until a shown view asks for pulses.
	YMessage pulse(Y_PULSE);
	fPulseRunner = new YMessageRunner(fMessenger, &pulse, fPulseRate, 0);
	// A runner that failed to start is dropped, so a non-NULL fPulseRunner was valid when created.
	if (!fPulseRunner->IsValid()) {
		delete fPulseRunner;
		fPulseRunner = NULL;
	}
}

void
YWindow::InitEngine(YRect frame, const char *title, y_window_look look, y_window_feel feel,
	uint32 flags, uint32 workspaces)
{
	YGraphicsEngine *engine = yol_app_graphics_engine();
	if (engine == NULL) {
		YOL_ERROR("[INTERFACE]: %s --- Window must created within a application which has "
			"graphics-engine!", "YWindow");
	}
	// The window remembers the frame as given, fractions included, while the engine gets whole
	// pixels. Edges at 10.6 and 110.2 become 10 and 110, a width of 100.
	fFrame = frame;
	fLook = look;
	fFeel = feel;
	fFlags = flags;

	YRect floored = frame.FloorCopy();
	uint32 w = Extent(floored.left, floored.right);
	uint32 h = Extent(floored.top, floored.bottom);
	fWindow = engine->CreateWindow((int32)floored.left, (int32)floored.top, w, h);
	if (fWindow == NULL)
		YOL_ERROR("[INTERFACE]: %s --- Unable to create window!", "YWindow");
	// The pixmap has the same size as the engine window, and the context's clipping below is set
	// to that extent too.
	fPixmap = engine->CreatePixmap(w, h);
	if (fPixmap == NULL)
		YOL_ERROR("[INTERFACE]: %s --- Unable to create pixmap!", "YWindow");
	fContext = engine->CreateContext();
	if (fContext == NULL)
		YOL_ERROR("[INTERFACE]: %s --- Unable to create graphics context!", "YWindow");

	fContext->SetClipping(YRegion(YRect(0, 0, (float)w, (float)h)));
	fContext->SetDrawingMode(Y_OP_COPY);
	fContext->SetPattern(Y_SOLID_HIGH);
	fContext->SetHighColor(fBackgroundColor);
	fContext->SetPenSize(0);

	if (title != NULL)
		fTitle = YStrdup(title);
	fWorkspaces = 0;

	// Look, feel, flags, colour and title are handed over from the fields. The setters could not
	// do this, as they return early when the value equals the field.
	fWindow->SetFlags(fFlags);
	fWindow->SetLook(fLook);
	fWindow->SetFeel(fFeel);
	fWindow->SetBackgroundColor(fBackgroundColor);
	fWindow->SetTitle(fTitle);
	fWindow->ContactTo(&fMessenger);

	SetWorkspaces(workspaces);
}

YWindow::~YWindow()
{
	Hide();
	// The views go from the last to the first, each detached before it is deleted. RemoveChild has
	// to take the view off the list, or the loop would meet it again. The engine objects are
	// deleted only after the views are gone.
	while (YView *last = static_cast<YView *>(fTopViews.LastItem())) {
		RemoveChild(last);
		delete last;
	}
	delete fWindow;
	fWindow = NULL;
	delete fPixmap;
	fPixmap = NULL;
	delete fContext;
	fContext = NULL;
	delete[] fTitle;
	fTitle = NULL;
	delete fPulseRunner;
	fPulseRunner = NULL;
}

YArchivable *
YWindow::Instantiate(YMessage *archive)
{
	if (!y_validate_instantiation(archive, "YWindow"))
		return NULL;
	// The new window belongs to the caller.
	return new YWindow(archive);
}

y_status_t
YWindow::Archive(YMessage *archive, bool deep) const
{
	if (archive == NULL)
		return Y_ERROR;
	YLooper::Archive(archive, deep);
	archive->AddString("class", "YWindow");
	return Y_OK;
}

// ---- hooks

void YWindow::WindowActivated(bool) {}
void YWindow::FrameMoved(YPoint) {}
void YWindow::FrameResized(float, float) {}
void YWindow::WorkspacesChanged(uint32, uint32) {}
void YWindow::WorkspaceActivated(int32, bool) {}

// ---- attributes

void
YWindow::SetBackgroundColor(y_rgb_color color)
{
	if (color == fBackgroundColor)
		return;
	fBackgroundColor = color;
	// A window built from an archive has neither engine window nor context, so there the colour is
	// only remembered.
	if (fWindow != NULL)
		fWindow->SetBackgroundColor(color);
	if (fContext != NULL)
		fContext->SetHighColor(color);
	// The whole window is marked, which covers any smaller area already waiting. The painting is
	// left to the posted message and does not happen inside this call.
	fExposeRect = Bounds();
	YMessage update(Y_UPDATE_IF_NEEDED);
	update.AddInt64("when", y_real_time_clock_usecs());
	PostMessage(&update, this, NULL);
}

void
YWindow::SetBackgroundColor(uint8 r, uint8 g, uint8 b, uint8 a)
{
	SetBackgroundColor(y_rgb_color{r, g, b, a});
}

y_rgb_color
YWindow::BackgroundColor() const
{
	return fBackgroundColor;
}

void
YWindow::SetTitle(const char *title)
{
	if (yol_same_name(title, fTitle))
		return;
	delete[] fTitle;
	// A NULL title is kept as NULL and passed to the engine window that way, distinct from an
	// empty string.
	fTitle = title != NULL ? YStrdup(title) : NULL;
	if (fWindow != NULL)
		fWindow->SetTitle(fTitle);
}

const char *
YWindow::Title() const
{
	// Points to the window's own copy, which the next change of title or the destructor frees.
	return fTitle;
}

y_status_t
YWindow::SetLook(y_window_look look)
{
	if (look == fLook)
		return Y_OK;
	// The engine window is asked first and the field follows only on success, so Look() keeps the
	// old value after a refusal. SetFeel and SetFlags work the same way.
	if (fWindow != NULL) {
		y_status_t status = fWindow->SetLook(look);
		if (status != Y_OK)
			return status;
	}
	fLook = look;
	return Y_OK;
}

y_window_look
YWindow::Look() const
{
	return fLook;
}

y_status_t
YWindow::SetFeel(y_window_feel feel)
{
	if (feel == fFeel)
		return Y_OK;
	if (fWindow != NULL) {
		y_status_t status = fWindow->SetFeel(feel);
		if (status != Y_OK)
			return status;
	}
	y_window_feel old = fFeel;
	fFeel = feel;
	// The application's list of modal windows matters only for a shown window whose feel becomes
	// or stops being modal. Equal feels returned above, so past this line exactly one of the two
	// is modal, and the old one tells whether to remove or add.
	if (fHidden || (old != Y_MODAL_WINDOW_FEEL && feel != Y_MODAL_WINDOW_FEEL) || yol_app == NULL)
		return Y_OK;
	if (old == Y_MODAL_WINDOW_FEEL)
		yol_app->RemoveModalWindow(fMessenger);
	else
		yol_app->AddModalWindow(fMessenger);
	return Y_OK;
}

y_window_feel
YWindow::Feel() const
{
	return fFeel;
}

y_status_t
YWindow::SetType(y_window_type type)
{
	// Only the range is checked. A value inside it that has no table entry gets the titled pair
	// from PairOf.
	if (type < Y_MODAL_WINDOW || type > Y_FLOATING_WINDOW)
		return Y_ERROR;
	const TypeLookFeel &pair = PairOf(type);
	y_window_look oldLook = fLook;
	y_status_t status = SetLook(pair.look);
	if (status != Y_OK)
		return status;
	status = SetFeel(pair.feel);
	if (status != Y_OK) {
		// Look and feel change together or not at all: if the feel is refused, the earlier look is
		// put back.
		SetLook(oldLook);
		return status;
	}
	return Y_OK;
}

y_window_type
YWindow::Type() const
{
	// Setting look or feel separately can make a pair that no type has, such as a titled look with
	// a floating feel. That counts as untyped.
	for (const TypeLookFeel &pair : kTypes) {
		if (pair.look == fLook && pair.feel == fFeel)
			return pair.type;
	}
	return Y_UNTYPED_WINDOW;
}

y_status_t
YWindow::SetFlags(uint32 flags)
{
	if (flags == fFlags)
		return Y_OK;
	if (fWindow != NULL) {
		y_status_t status = fWindow->SetFlags(flags);
		if (status != Y_OK)
			return status;
	}
	fFlags = flags;
	// An active window that now avoids focus gives up its activation. If the engine window
	// refuses, it stays active, but the new flags remain and the call still succeeds.
	if ((flags & Y_AVOID_FOCUS) == 0 || !fActivated || fWindow == NULL
		|| fWindow->Activate(false) != Y_OK)
		return Y_OK;
	fActivatedTime = y_real_time_clock_usecs();
	// Cleared before the hook runs, so IsActivate() already answers false inside it.
	fActivated = false;
	WindowActivated(false);
	// The loop walks a copy, so its index stays right if a hook adds or removes views. A view that
	// has left this window is passed over.
	YList views(fTopViews);
	for (int32 i = 0; i < views.CountItems(); i++) {
		YView *view = static_cast<YView *>(views.ItemAt(i));
		if (view->Window() == this)
			view->_WindowActivated(false);
	}
	return Y_OK;
}

uint32
YWindow::Flags() const
{
	return fFlags;
}

// ---- plain queries

bool YWindow::IsHidden() const { return fHidden; }
bool YWindow::IsActivate() const { return fActivated; }
bool YWindow::InUpdate() const { return fInUpdate; }
// A hidden window never counts as minimized, even while fMinimized is set.
bool YWindow::IsMinimized() const { return !fHidden && fMinimized; }
bool YWindow::IsMouseGrabbed() const { return fMouseGrabCount != 0; }
bool YWindow::IsKeyboardGrabbed() const { return fKeyboardGrabCount != 0; }
YRect YWindow::Frame() const { return fFrame; }
// The frame's size moved to (0, 0): a frame from 100 to 300 gives 0 to 200.
YRect YWindow::Bounds() const { return fFrame.OffsetToCopy(0, 0); }
uint32 YWindow::Workspaces() const { return fWorkspaces; }
YView *YWindow::CurrentFocus() const { return fFocus; }

bool
YWindow::NeedsUpdate() const
{
	// Two areas can be waiting: one to draw again and one only to copy. Either is enough.
	return fExposeRect.IsValid() || fCopyRect.IsValid();
}
