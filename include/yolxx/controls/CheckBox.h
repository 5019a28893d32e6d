#pragma once
// YCheckBox: a two-state control drawn with the user-interface colours (not the theme): a small
// square at the left, a cross in it while on (value 1), the label to its right and a focus line
// under the label. Every click with the primary button, and Enter or Space while focused, toggles
// it (1 becomes 0, any other value 1) and sends its message. With Y_NAVIGABLE a click also gives
// it the focus.
//
// Threads: as every view, it belongs to its window's thread; others hold the window's lock.
//
// | value  | a click or Enter/Space gives |
// | 1      | 0, message sent              |
// | other  | 1, message sent              |
// Disabled, it ignores input and draws greyed edges and an embossed label.

#include <yolxx/controls/Control.h>

class YOLXX_EXPORT YCheckBox : public YControl {
public:
	YCheckBox(YRect frame, const char *name, const char *label, YMessage *message,
		uint32 resizingMode, uint32 flags);
	// Nothing of the check box's own is read.
	explicit YCheckBox(YMessage *archive);
	virtual ~YCheckBox();

	static YArchivable *Instantiate(YMessage *archive);
	// -1 for NULL; the control's fields and "class" = "YCheckBox".
	virtual y_status_t Archive(YMessage *archive, bool deep = true) const;

	// Leaves the high and low colours as its last step set them (no push or pop of state).
	virtual void Draw(YRect updateRect);
	virtual void MouseDown(YPoint where);
	// Redraws: the focus line follows the window's activation.
	virtual void WindowActivated(bool active);
	virtual void KeyDown(const char *bytes, int32 numBytes);
	// Both redraw the check box.
	virtual void SetFont(const YFont *font, uint8 mask = Y_FONT_ALL);
	virtual void SetLabel(const char *label);
	// fh = ascent + descent: label width + fh + 20 by fh + 4; either pointer may be NULL.
	virtual void GetPreferredSize(float *width, float *height);

private:
	YCheckBox(const YCheckBox &) = delete;
	YCheckBox &operator=(const YCheckBox &) = delete;

	void Toggle();
};
