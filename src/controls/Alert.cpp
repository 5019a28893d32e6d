// YAlert: the layout, the two forms of Go, the type view and the buttons that answer.

#include <yolxx/controls/Alert.h>

#include <new>

#include <yolxx/app/Application.h>
#include <yolxx/app/AppDefs.h>
#include <yolxx/app/Invoker.h>
#include <yolxx/app/Message.h>
#include <yolxx/controls/TextView.h>
#include <yolxx/graphics/GraphicsEngine.h>
#include <yolxx/interface/Bitmap.h>
#include <yolxx/kernel/Semaphore.h>
#include <yolxx/kernel/Thread.h>
#include <yolxx/render/Pixmap.h>
#include <yolxx/support/Log.h>

#include "app/AppGraphics.h"
#include "controls/AlertIcons.h"
#include "controls/AlertPrivate.h"

namespace {

// Lays out a modal window from an icon strip, a text and up to three buttons, then runs it until
// one of them answers. Go arms the type view with Wait and shows the window; a pressed button
// hands its index to Answer, which records it and wakes the waiter or sends the invoker's message,
// and the button then asks the window to quit. The blocking Go either sleeps on a semaphore or,
// when the caller's looper takes the alert as its proxy, dispatches the messages itself. The state
// byte in the type view ties these steps together, so it must be armed before the window can take
// a press.
constexpr uint8 kSyncWait = 0x40;
constexpr uint8 kAsyncWait = 0x80;
constexpr float kButtonSpacing = 10;
const y_rgb_color kStripColor = {200, 200, 200, 255};

// Finds the view by its name and checks its class; a NULL window gives NULL, so a failed cast can
// be passed straight in.
YAlertTypeView *
TypeViewOf(const YWindow *window)
{
	return window != NULL ? dynamic_cast<YAlertTypeView *>(window->FindView("alert_type_view"))
		: NULL;
}

}	// namespace

// ---- the type view

YAlertTypeView::YAlertTypeView(YRect frame, y_alert_type type)
	:
	YView(frame, "alert_type_view", Y_FOLLOW_LEFT | Y_FOLLOW_TOP_BOTTOM, Y_WILL_DRAW),
	fIcon(NULL),
	fState(0),
	fInvoker(NULL),
	fSem(NULL)
{
	const char **xpm = yol_alert_icon(type);
	// Without a picture fIcon stays NULL and Draw paints the strip alone.
	if (xpm == NULL)
		return;
	YPixmap pixmap(36, 36, Y_RGB24);
	if (pixmap.InitCheck() != Y_OK)
		return;
	pixmap.SetDrawingMode(Y_OP_COPY);
	pixmap.SetHighColor(ViewColor());
	pixmap.FillRect(0, 0, 36, 36);
	pixmap.SetHighColor(kStripColor);
	// The icon straddles the strip's edge, so its left 18 columns take the strip's colour. In a
	// view 100 wide the centre is 50 and the icon starts at 33, which puts those columns at 33 to
	// 50, up to the edge.
	pixmap.FillRect(0, 0, 18, 36);
	pixmap.DrawXPM(xpm, 0, 0, 0, 0, -1, -1, 255);
	fIcon = new (std::nothrow) YBitmap(&pixmap, false);
	if (fIcon != NULL && !fIcon->IsValid()) {
		delete fIcon;
		fIcon = NULL;
	}
}

YAlertTypeView::~YAlertTypeView()
{
	// Closed without an answer: the blocking Go wakes with an error and returns -1.
	if (fSem != NULL) {
		yol_close_sem(fSem);
		yol_delete_sem(fSem);
	}
	delete fIcon;
}

void
YAlertTypeView::Draw(YRect)
{
	const YRect bounds = Bounds();
	const float centre = (bounds.left + bounds.right) / 2;
	SetHighColor(kStripColor);
	FillRect(YRect(bounds.left, bounds.top, centre, bounds.bottom));
	if (fIcon != NULL)
		DrawBitmap(fIcon, YPoint(centre - 17, bounds.top + 10));
}

void
YAlertTypeView::GetPreferredSize(float *width, float *height)
{
	if (width != NULL)
		*width = 100;
	if (height != NULL)
		*height = 150;
}

// The blocking Go calls this twice, the second time with its semaphore, so a reference held before
// is given up first. The invoker is only pointed to: it must outlive the wait.
void
YAlertTypeView::Wait(uint8 state, YInvoker *invoker, yol_sem *sem)
{
	fState = state;
	fInvoker = invoker;
	if (fSem != NULL)
		yol_delete_sem(fSem);
	fSem = sem;
}

bool
YAlertTypeView::Answer(uint8 index)
{
	if (fState == kSyncWait) {
		// Overwriting the waiting state is what makes a later press fall through to false.
		fState = (uint8)(1 << index);
		// The waiter takes one: what is left is the index.
		if (fSem != NULL) {
			yol_release_sem_etc(fSem, index + 1, 0);
			yol_delete_sem(fSem);
			// Cleared so that the destructor does not close a semaphore whose count the waiter may
			// still have to read.
			fSem = NULL;
		}
		return true;
	}
	if (fState == kAsyncWait) {
		// Index 1 gives 0x82: the high bit still tells that the invoker form was asked.
		fState = (uint8)(kAsyncWait | 1 << index);
		if (fInvoker != NULL && fInvoker->Message() != NULL) {
			// The answer goes into a copy, so the invoker's own message never gathers "which"
			// fields.
			YMessage answer(*fInvoker->Message());
			answer.AddInt32("which", index);
			fInvoker->Invoke(&answer);
		}
		return true;
	}
	return false;
}

// ---- the buttons

YAlertButton::YAlertButton(YRect frame, const char *name, const char *label, YMessage *message,
	uint32 resizingMode, uint32 flags, uint8 index)
	:
	YButton(frame, name, label, message, resizingMode, flags),
	fIndex(index)
{
}

YAlertButton::~YAlertButton()
{
}

// Outside an alert there is no type view and the press acts as that of a plain button.
y_status_t
YAlertButton::Invoke(const YMessage *message)
{
	YAlert *alert = dynamic_cast<YAlert *>(Window());
	YAlertTypeView *typeView = TypeViewOf(alert);
	if (typeView == NULL)
		return YButton::Invoke(message);
	// The answer is one bit of an 8-bit state, so a higher index has no place in it.
	if (fIndex > 7)
		return Y_ERROR;
	// A second press queued before the quit request finds the answer given.
	if (!typeView->Answer(fIndex))
		return Y_ERROR;
	alert->PostMessage(Y_QUIT_REQUESTED);
	return Y_OK;
}

// ---- the alert

YAlert::YAlert(const char *title, const char *text, const char *button1, const char *button2,
	const char *button3, y_button_width width, y_alert_type type)
	:
	YWindow(YRect(-100, -100, -10, -10), title, Y_MODAL_WINDOW, 0, 0),
	fButtons{NULL, NULL, NULL},
	fTextView(NULL)
{
	const YRect start(0, 0, 1, 1);
	YAlertTypeView *typeView = new YAlertTypeView(start, type);
	YView *mainView = new YView(start, NULL, Y_FOLLOW_ALL, 0);
	YView *bar = new YView(start, NULL, Y_FOLLOW_LEFT_RIGHT | Y_FOLLOW_BOTTOM, 0);

	// Only the first label has a default; a NULL second or third leaves its slot in fButtons NULL.
	const char *labels[3] = {button1 != NULL ? button1 : "OK", button2, button3};
	float widest = 0, highest = 20, total = 0;
	for (int32 i = 0; i < 3; i++) {
		if (labels[i] == NULL)
			continue;
		fButtons[i] = new YAlertButton(start, NULL, labels[i], NULL, Y_FOLLOW_RIGHT, Y_WILL_DRAW,
			(uint8)i);
		fButtons[i]->ResizeToPreferred();
		const YRect frame = fButtons[i]->Frame();
		if (frame.Width() > widest)
			widest = frame.Width();
		if (frame.Height() > highest)
			highest = frame.Height();
		total += frame.Width() + kButtonSpacing;
	}
	// The usual width keeps room for three equal buttons and two gaps, even with fewer buttons.
	// Widths 60 and 80 give 3 * 80 + 20 = 260; otherwise the sum is 70 + 90 = 160, raised to 200.
	float barWidth = width == Y_WIDTH_AS_USUAL ? 3 * widest + 20 : total;
	if (barWidth < 200)
		barWidth = 200;
	bar->ResizeTo(barWidth, highest);

	float edge = bar->Bounds().right;
	// Placed from the right, so a missing button leaves no gap. In a bar 200 wide with widths 60
	// and 80, the second starts at 120 and the first at 50.
	for (int32 i = 2; i >= 0; i--) {
		YAlertButton *button = fButtons[i];
		if (button == NULL)
			continue;
		const float buttonWidth = width == Y_WIDTH_AS_USUAL ? widest : button->Frame().Width();
		button->ResizeTo(buttonWidth, highest);
		button->MoveTo(edge - buttonWidth, 0);
		bar->AddChild(button);
		edge = button->Frame().left - kButtonSpacing;
	}

	fTextView = new YTextView(start, NULL, YRect(0, 0, 1, 1), 0, Y_WILL_DRAW | Y_FRAME_EVENTS);
	fTextView->SetText(text, NULL, false);
	fTextView->MakeEditable(false);
	fTextView->MakeSelectable(false);
	fTextView->ResizeToPreferred();
	fTextView->MoveTo(5, 5);

	bar->MoveTo(fTextView->Frame().left, fTextView->Frame().bottom + 10);
	typeView->ResizeToPreferred();

	const float textWidth = fTextView->Frame().Width();
	const float mainWidth = (textWidth > bar->Frame().Width() ? textWidth : bar->Frame().Width())
		+ 10;
	// The 20 is 5 above the text, 10 between text and bar, and 5 below the bar.
	const float mainHeight = bar->Frame().Height() + fTextView->Frame().Height() + 20;
	mainView->ResizeTo(mainWidth, mainHeight);
	mainView->MoveTo(typeView->Frame().Width() + 1, 0);
	mainView->AddChild(fTextView);
	mainView->AddChild(bar);
	// Done after the buttons were added: they follow the right edge and move along with it.
	bar->ResizeTo(mainWidth - 10, bar->Frame().Height());

	typeView->ResizeTo(typeView->Frame().Width(), mainHeight);
	typeView->MoveTo(0, 0);
	ResizeTo(typeView->Frame().Width() + mainWidth, mainHeight);
	AddChild(typeView);
	AddChild(mainView);

	fTextView->SetTextBackground(bar->ViewColor());

	YGraphicsEngine *engine = yol_app_graphics_engine();
	uint32 desktopWidth = 0, desktopHeight = 0;
	if (engine != NULL && engine->GetDesktopBounds(&desktopWidth, &desktopHeight) == Y_OK) {
		const YRect frame = Frame();
		MoveTo(YPoint(((float)desktopWidth - frame.Width()) / 2,
			((float)desktopHeight - frame.Height()) / 2));
	}
}

YAlert::~YAlert()
{
}

bool
YAlert::QuitRequested()
{
	return true;
}

// NULL stands both for an index out of range and for a button that was not asked for.
YButton *
YAlert::ButtonAt(int32 index) const
{
	return index >= 0 && index < 3 ? fButtons[index] : NULL;
}

YTextView *
YAlert::TextView() const
{
	return fTextView;
}

// True means refused. Both forms of Go take the lock themselves and start the window, so an alert
// already running, proxied or locked by this thread is turned away.
bool
YAlert::GoRefused()
{
	if (!IsRunning() && Proxy() == this && !IsLockedByCurrentThread())
		return false;
	YOL_WARNING("[INTERFACE]: %s --- IsRunning() || Proxy() != this || IsLockedByCurrentThread()",
		"Go");
	return true;
}

int32
YAlert::Go(bool useCallerLooper)
{
	if (GoRefused())
		return -1;
	Lock();
	YAlertTypeView *typeView = TypeViewOf(this);
	if (typeView == NULL) {
		Unlock();
		return -1;
	}
	typeView->Wait(kSyncWait, NULL, NULL);

	// The application's thread forwards the input the alert waits for: it never blocks here.
	YLooper *caller = YLooper::LooperForThread(yol_get_current_thread_id());
	// The application's own looper is nested even when the caller did not ask for it.
	bool nested = caller != NULL
		&& (useCallerLooper || caller == static_cast<YLooper *>(yol_app));
	if (nested && caller->Lock()) {
		nested = ProxyBy(caller);
		caller->Unlock();
	} else
		nested = false;

	Show();
	SendBehind(NULL);
	Activate(true);

	if (!nested) {
		// Two references: one stays with this function, the other goes to the type view, so the
		// local one outlives the alert.
		yol_sem *sem = yol_create_sem(0, NULL, 0);
		yol_sem *held = sem != NULL ? yol_clone_sem_by_source(sem) : NULL;
		typeView->Wait(kSyncWait, NULL, held);
		// The lock must be free before sleeping, or no press could be handled.
		Unlock();
		// From here on the alert may be gone at any time: only the local handle is used.
		int32 result = -1;
		// Button 2 releases 3, this takes 1 and reads 2. Without a second reference nobody could
		// wake the waiter, so the result stays -1.
		if (held != NULL && yol_acquire_sem(sem) == Y_OK) {
			int64 count = -1;
			if (yol_get_sem_count(sem, &count) == Y_OK && count >= 0 && count <= 2)
				result = (int32)count;
		}
		if (sem != NULL)
			yol_delete_sem(sem);
		return result;
	}

	while (YMessage *message = NextLooperMessage(Y_INFINITE_TIMEOUT))
		DispatchLooperMessage(message);
	int32 result = -1;
	// Turns the answer bit back into an index; a state still at 0x40 means no button was pressed
	// and gives -1.
	switch (typeView->State()) {
		case 1:
			result = 0;
			break;
		case 2:
			result = 1;
			break;
		case 4:
			result = 2;
			break;
		default:
			break;
	}
	Quit();
	return result;
}

// Returns at once; the answer arrives later through the invoker, which has to stay valid until
// then.
y_status_t
YAlert::Go(YInvoker *invoker)
{
	if (GoRefused())
		return Y_ERROR;
	Lock();
	YAlertTypeView *typeView = TypeViewOf(this);
	if (typeView != NULL)
		typeView->Wait(kAsyncWait, invoker, NULL);
	Show();
	SendBehind(NULL);
	Unlock();
	return typeView != NULL ? Y_OK : Y_ERROR;
}
