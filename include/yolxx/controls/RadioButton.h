#pragma once
// YRadioButton: a two-state control drawn with the user-interface colours (not the theme): a
// small circle at the left, filled in while on (value 1), the label to its right and a focus line
// under the label. Input (a click with the primary button, Enter or Space while focused) only
// turns it on, and sends its message; a button already on does nothing more. Turning one on, by
// input or by the program, turns off every sibling radio button of the same parent; the program's
// SetValue sends nothing. With Y_NAVIGABLE a click also gives it the focus.
//
// Threads: as every view, it belongs to its window's thread; others hold the window's lock.
//
// | value | input gives          | SetValue(1) by the program          |
// | 0     | 1, message sent      | 1, siblings off, nothing sent       |
// | 1     | nothing              | nothing                             |
// Disabled, it ignores input and draws greyed edges and an embossed label.

#include <yolxx/controls/Control.h>

class YOLXX_EXPORT YRadioButton : public YControl {
public:
	YRadioButton(YRect frame, const char *name, const char *label, YMessage *message,
		uint32 resizingMode, uint32 flags);
	// Nothing of the radio button's own is read.
	explicit YRadioButton(YMessage *archive);
	virtual ~YRadioButton();

	static YArchivable *Instantiate(YMessage *archive);
	// -1 for NULL; the control's fields and "class" = "YRadioButton".
	virtual y_status_t Archive(YMessage *archive, bool deep = true) const;

	// Leaves the high and low colours as its last step set them (no push or pop of state).
	virtual void Draw(YRect updateRect);
	virtual void MouseDown(YPoint where);
	// Redraws: the focus line follows the window's activation.
	virtual void WindowActivated(bool active);
	virtual void KeyDown(const char *bytes, int32 numBytes);
	// Both redraw the radio button.
	virtual void SetFont(const YFont *font, uint8 mask = Y_FONT_ALL);
	virtual void SetLabel(const char *label);
	// fh = ascent + descent: label width + fh + 20 by fh + 4; either pointer may be NULL.
	virtual void GetPreferredSize(float *width, float *height);
	// Nothing for the current value; else stored and redrawn through an invalidation; on 1 the
	// sibling radio buttons after it, then those before it, get SetValue(0).
	virtual void SetValue(int32 value);

private:
	YRadioButton(const YRadioButton &) = delete;
	YRadioButton &operator=(const YRadioButton &) = delete;
};
