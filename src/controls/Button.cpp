// YButton: drawn through the current theme; pressed by the primary mouse button or, focused, by
// Enter or Space; a refused event mask is made up for by a timed flash.

#include <yolxx/controls/Button.h>

#include <yolxx/app/Archivable.h>
#include <yolxx/app/Message.h>
#include <yolxx/graphics/GuiEvents.h>
#include <yolxx/interface/ThemeEngine.h>
#include <yolxx/interface/Window.h>
#include <yolxx/kernel/Time.h>

namespace {

// How long a flash shows the pressed face.
constexpr y_bigtime_t kFlashTime = 50000;

// Turns a mouse press, or Enter or Space on the focused button, into one Invoke on release.
// Value() is 1 while the pressed face shows, and fMouseTracking tells a mouse press from a key
// press, so each kind of release ends only its own. MouseDown and KeyDown start a press only when
// none is under way; leaving the view lifts the face, and a change of window activation drops the
// press unsent. If the event mask is refused, Flash plays the press and the release in one go.
bool
IsPressKey(const char *bytes, int32 numBytes)
{
	return bytes != NULL && numBytes == 1 && (bytes[0] == '\n' || bytes[0] == ' ');
}

}	// namespace

YButton::YButton(YRect frame, const char *name, const char *label, YMessage *message,
	uint32 resizingMode, uint32 flags)
	:
	YControl(frame, name, label, message, resizingMode, flags),
	fPointerInside(false),
	fMouseTracking(false),
	fAlternateFocusColor(false)
{
}

YButton::YButton(YMessage *archive)
	:
	YControl(archive),
	fPointerInside(false),
	fMouseTracking(false),
	fAlternateFocusColor(false)
{
}

YButton::~YButton()
{
}

YArchivable *
YButton::Instantiate(YMessage *archive)
{
	if (!y_validate_instantiation(archive, "YButton"))
		return NULL;
	return new YButton(archive);
}

y_status_t
YButton::Archive(YMessage *archive, bool deep) const
{
	if (archive == NULL)
		return Y_ERROR;
	YControl::Archive(archive, deep);
	archive->AddString("class", "YButton");
	return Y_OK;
}

void
YButton::DetachedFromWindow()
{
	// A press by the mouse ends here unsent: its release can no longer come.
	if (fMouseTracking && Value() == 1)
		SetValueNoUpdate(0);
	fPointerInside = false;
	fMouseTracking = false;
	YControl::DetachedFromWindow();
}

// A disabled button does not look pressed, even with its value at 1.
bool
YButton::IsPushed() const
{
	return IsEnabled() && Value() == 1;
}

void
YButton::Draw(YRect updateRect)
{
	const y_theme_engine *theme = yol_get_current_theme_engine();
	if (theme == NULL)
		return;
	const bool pushed = IsPushed();
	PushState();
	ConstrainClippingRegion(updateRect);
	if (theme->draw_button_border != NULL) {
		theme->draw_button_border(theme, this, Bounds(), pushed, fPointerInside,
			fAlternateFocusColor);
	}
	// During a focus change only the border is drawn again; the content on screen stays as it is.
	if (!IsFocusChanging()) {
		if (theme->fill_button_content != NULL) {
			theme->fill_button_content(theme, this, Bounds(), pushed, fPointerInside,
				fAlternateFocusColor);
		}
		const YRect content = ContentFrame();
		// Keeps the label from painting over the border just drawn.
		ConstrainClippingRegion(content);
		MovePenTo(content.LeftTop());
		DrawContent();
	}
	PopState();
}

void
YButton::DrawContent()
{
	const y_theme_engine *theme = yol_get_current_theme_engine();
	if (Label() == NULL || theme == NULL || theme->draw_button_label == NULL)
		return;
	theme->draw_button_label(theme, this, Bounds(), Label(), IsPushed(), fPointerInside, false);
}

// A theme that gives no margins leaves the whole bounds to the content.
YRect
YButton::ContentFrame() const
{
	YRect frame = Bounds();
	const y_theme_engine *theme = yol_get_current_theme_engine();
	if (theme == NULL || theme->get_button_border_margins == NULL)
		return frame;
	float left = 0, top = 0, right = 0, bottom = 0;
	theme->get_button_border_margins(theme, const_cast<YButton *>(this), &left, &top, &right,
		&bottom);
	frame.left += left;
	frame.top += top;
	frame.right -= right;
	frame.bottom -= bottom;
	return frame;
}

void
YButton::GetPreferredSize(float *width, float *height)
{
	const y_theme_engine *theme = yol_get_current_theme_engine();
	// Returns with width and height unwritten, so callers should set them beforehand.
	if (theme == NULL || theme->get_button_preferred_size == NULL)
		return;
	theme->get_button_preferred_size(theme, this, width, height, Label());
}

void
YButton::SetLabel(const char *label)
{
	YControl::SetLabel(label);
	Invalidate(true);
}

void
YButton::SetFont(const YFont *font, uint8 mask)
{
	YView::SetFont(font, mask);
	Invalidate(true);
}

// Acts only on a real change, and each one resets the alternate focus colour.
void
YButton::MakeFocus(bool focus)
{
	if (IsFocus() == focus)
		return;
	YControl::MakeFocus(focus);
	fAlternateFocusColor = false;
}

// Sleeps in the calling thread, so the window handles nothing else meanwhile.
void
YButton::Flash()
{
	SetValueNoUpdate(1);
	Invalidate(true);
	// The pressed face reaches the screen before the window's thread sleeps.
	if (YWindow *window = Window())
		window->UpdateIfNeeded();
	y_snooze(kFlashTime);
	// Ends the tracking, so the real MouseUp that follows does not invoke a second time.
	fMouseTracking = false;
	SetValueNoUpdate(0);
	Invalidate(true);
	Invoke(NULL);
}

void
YButton::MouseDown(YPoint where)
{
	// A value of 1 means a press is already under way, by key for instance, and a click must not
	// start another.
	if (!IsEnabled() || !QueryCurrentMouse(true, (uint32)Y_PRIMARY_MOUSE_BUTTON, true, NULL)
		|| !VisibleBounds().Contains(where) || Value() == 1)
		return;
	fMouseTracking = true;
	if (SetPrivateEventMask(Y_POINTER_EVENTS, Y_LOCK_WINDOW_FOCUS) != Y_OK) {
			Flash();
		return;
	}
	SetValueNoUpdate(1);
	Invalidate(true);
}

void
YButton::MouseMoved(YPoint, uint32 transit, const YMessage *)
{
	if (!IsEnabled())
		return;
	bool changed = false;
	if (transit == Y_ENTERED_VIEW) {
		changed = !fPointerInside;
		fPointerInside = true;
		// Dragging back in with the button still held shows the pressed face again, so a release
		// there counts.
		if (fMouseTracking && Value() != 1) {
			SetValueNoUpdate(1);
			changed = true;
		}
	} else if (transit == Y_EXITED_VIEW || (transit == Y_OUTSIDE_VIEW && fMouseTracking)) {
		// A press with no move before it leaves the view's own record of the pointer clear, so
		// the first move out reads as outside, not as an exit: it releases the face all the same.
		changed = fPointerInside;
		fPointerInside = false;
		if (fMouseTracking && Value() == 1) {
			SetValueNoUpdate(0);
			changed = true;
		}
	}
	if (changed)
		Invalidate(true);
}

void
YButton::MouseUp(YPoint)
{
	if (!fMouseTracking)
		return;
	fMouseTracking = false;
	// The value is 0 when the pointer was dragged out: letting go outside cancels the press.
	if (Value() != 1)
		return;
	// The button is back at 0 before the message goes out.
	SetValueNoUpdate(0);
	Invalidate(true);
	Invoke(NULL);
}

void
YButton::KeyDown(const char *bytes, int32 numBytes)
{
	// The test for 1 also swallows the repeats of a key held down.
	if (!IsEnabled() || !IsFocus() || !IsPressKey(bytes, numBytes) || Value() == 1)
		return;
	// Marks the press as one of the keyboard, which KeyUp ends and MouseUp ignores.
	fMouseTracking = false;
	if (SetPrivateEventMask(Y_KEYBOARD_EVENTS, Y_LOCK_WINDOW_FOCUS) != Y_OK) {
		Flash();
		return;
	}
	SetValueNoUpdate(1);
	Invalidate(true);
}

void
YButton::KeyUp(const char *, int32)
{
	// A key let go during a mouse press must not end that press.
	if (Value() != 1 || fMouseTracking)
		return;
	SetValueNoUpdate(0);
	Invalidate(true);
	Invoke(NULL);
}

// Gaining and losing activation both cancel a press, without an Invoke.
void
YButton::WindowActivated(bool)
{
	if (!fMouseTracking && Value() != 1)
		return;
	fMouseTracking = false;
	if (Value() == 1) {
		SetValueNoUpdate(0);
		Invalidate(true);
	}
}
