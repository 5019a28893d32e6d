#pragma once
// YControl: the base of every control that has a label, an integer value and a message to send
// (buttons, check boxes, radio buttons, text fields, the colour control). It is a view (drawing,
// events, place in the window) and an invoker (message, target, reply handler, invoke kind):
// every invocation carries int64 "when" (the real-time clock) and pointer "source" (the control,
// as a YView). Attached, it sends to its window unless the program chose another target; a new
// value or a focus change redraws it at once, without waiting for an update.
//
// Threads: as every view, an attached control belongs to its window's thread; other threads hold
// the window's lock. Invoke only posts into the target looper's queue.
//
// | target before attaching | after AttachedToWindow | after DetachedFromWindow |
// | none (no local handler) | the window             | none                     |
// | a handler of the program| that handler           | that handler             |
//
// The focus-changing flag is true only while MakeFocus redraws the control; a subclass's Draw
// reads IsFocusChanging() to draw only its focus mark then.

#include <yolxx/app/Invoker.h>
#include <yolxx/interface/View.h>
#include <yolxx/support/SupportDefs.h>

class YOLXX_EXPORT YControl : public YView, public YInvoker {
public:
	// Takes the message (NULL allowed); no target until attached; value 0.
	YControl(YRect frame, const char *name, const char *label, YMessage *message,
		uint32 resizingMode, uint32 flags);
	// No label, message or target, value 0; nothing of the control's own is read.
	explicit YControl(YMessage *archive);
	virtual ~YControl();

	static YArchivable *Instantiate(YMessage *archive);
	// -1 for NULL; the view's fields and "class" = "YControl". Label, value and message are
	// not archived.
	virtual y_status_t Archive(YMessage *archive, bool deep = true) const;

	// The window becomes the target when there is no local target handler.
	virtual void AttachedToWindow();
	// A target that is the window is cleared; any other stays.
	virtual void DetachedFromWindow();
	// Nothing when the focus state is already the asked one; else the view's focus change, then
	// (shown, with Y_WILL_DRAW) Draw with IsFocusChanging() true: once per rectangle of the
	// visible region with Y_UPDATE_WITH_REGION, else once with its frame.
	virtual void MakeFocus(bool focus = true);

	// Stores a copy (NULL for NULL); no redraw here, subclasses that show the label add theirs.
	virtual void SetLabel(const char *label);
	// Nothing for the current value; else stored and, attached with Y_WILL_DRAW, drawn at once
	// with Draw(Bounds()): no invalidation.
	virtual void SetValue(int32 value);

	// A copy of message, else (outside notify mode) of the stored one, with "when" and "source",
	// to the target; in notify mode the observers hear of it too (a bare message of the invoke
	// kind when there is none). Y_BAD_VALUE when only notices went or nothing could be sent.
	virtual y_status_t Invoke(const YMessage *message = NULL);

	// NULL without a label; owned by the control.
	const char *Label() const;
	int32 Value() const;
	// Stores the value and does nothing else.
	void SetValueNoUpdate(int32 value);
	bool IsFocusChanging() const;

private:
	YControl(const YControl &) = delete;
	YControl &operator=(const YControl &) = delete;

	// new[] copy, or NULL.
	char *fLabel;
	int32 fValue;
	bool fFocusChanging;
};
