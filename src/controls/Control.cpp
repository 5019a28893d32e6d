// YControl: label and value, the window as default target, invocation stamped with "when" and
// "source", and the immediate redraws of a new value or focus.

#include <yolxx/controls/Control.h>

#include <yolxx/app/Archivable.h>
#include <yolxx/app/Message.h>
#include <yolxx/graphics/Region.h>
#include <yolxx/interface/Window.h>
#include <yolxx/kernel/Time.h>
#include <yolxx/support/String.h>

YControl::YControl(YRect frame, const char *name, const char *label, YMessage *message,
	uint32 resizingMode, uint32 flags)
	:
	YView(frame, name, resizingMode, flags),
	YInvoker(message, NULL, NULL),
	fLabel(label != NULL ? YStrdup(label) : NULL),
	fValue(0),
	fFocusChanging(false)
{
}

YControl::YControl(YMessage *archive)
	:
	YView(archive),
	YInvoker(),
	fLabel(NULL),
	fValue(0),
	fFocusChanging(false)
{
}

YControl::~YControl()
{
	// The label is the control's own YStrdup copy, so a caller keeps ownership of the string it
	// passed in.
	delete[] fLabel;
}

YArchivable *
YControl::Instantiate(YMessage *archive)
{
	if (!y_validate_instantiation(archive, "YControl"))
		return NULL;
	return new YControl(archive);
}

y_status_t
YControl::Archive(YMessage *archive, bool deep) const
{
	if (archive == NULL)
		return Y_ERROR;
	YView::Archive(archive, deep);
	archive->AddString("class", "YControl");
	return Y_OK;
}

// Only a missing target is filled in, so one chosen before attaching is kept.
void
YControl::AttachedToWindow()
{
	if (Target() == NULL)
		SetTarget(Window(), NULL);
}

// Clears the target only while it is still this window; a target set elsewhere survives the
// detach.
void
YControl::DetachedFromWindow()
{
	YWindow *window = Window();
	if (window != NULL && Target() == window)
		SetTarget(NULL, NULL);
}

void
YControl::MakeFocus(bool focus)
{
	if (IsFocus() == focus)
		return;
	YView::MakeFocus(focus);
	if (!IsVisible() || (Flags() & Y_WILL_DRAW) == 0)
		return;
	const YRegion region = VisibleBoundsRegion();
	if (region.CountRects() <= 0)
		return;
	// Raised only around the direct Draw calls, so a subclass's Draw can ask IsFocusChanging and
	// tell this redraw from an ordinary one. The early returns come before it, so they cannot
	// leave it set.
	fFocusChanging = true;
	// With this flag each visible rectangle is drawn by itself; otherwise a single Draw covers the
	// frame around them all.
	if ((Flags() & Y_UPDATE_WITH_REGION) != 0) {
		for (int32 i = 0; i < region.CountRects(); i++)
			Draw(region.RectAt(i));
	} else
		Draw(region.Frame());
	fFocusChanging = false;
}

void
YControl::SetLabel(const char *label)
{
	delete[] fLabel;
	fLabel = label != NULL ? YStrdup(label) : NULL;
}

void
YControl::SetValue(int32 value)
{
	if (value == fValue)
		return;
	fValue = value;
	if ((Flags() & Y_WILL_DRAW) != 0 && Window() != NULL)
		Draw(Bounds());
}

y_status_t
YControl::Invoke(const YMessage *message)
{
	bool notify = false;
	const uint32 kind = InvokeKind(&notify);

	// Outside a notify invocation, NULL falls back to the stored message. Inside one it stays
	// NULL, and the call goes on only if the IsWatched test passes.
	if (message == NULL && !notify)
		message = Message();
	if (message == NULL && !(notify && IsWatched(Y_OBSERVER_OBSERVE_ALL)))
		return Y_BAD_VALUE;

	// Without a message the notice carries only the kind and the stamps.
	YMessage working(kind);
	// The stamps go on a copy, so a message that is invoked repeatedly does not gather a "when"
	// and a "source" each time.
	if (message != NULL)
		working = *message;
	working.AddInt64("when", y_real_time_clock_usecs());
	working.AddPointer("source", static_cast<const YView *>(this));

	// Stays Y_BAD_VALUE when only notices are sent, since nothing then goes through YInvoker.
	y_status_t result = Y_BAD_VALUE;
	if (message != NULL)
		result = YInvoker::Invoke(&working);
	if (notify)
		SendNotices(kind, &working);
	return result;
}

const char *
YControl::Label() const
{
	return fLabel;
}

int32
YControl::Value() const
{
	return fValue;
}

void
YControl::SetValueNoUpdate(int32 value)
{
	fValue = value;
}

bool
YControl::IsFocusChanging() const
{
	return fFocusChanging;
}
