#pragma once
// YButton: the push button. It draws nothing itself: border, face and label come from the current
// theme engine (a subclass may replace DrawContent to draw other content inside the border). It
// is pressed with exactly the primary mouse button and sends its message when the button is
// released over it, or, while it has the focus, with Enter or Space and sends when the key is
// released. A click never gives it the focus. Its value is 1 while it shows pressed, else 0.
//
// A press first asks for a private event mask that grabs the window's mouse or keyboard; when
// that is refused, the button flashes instead: pressed face on the screen, 50 milliseconds of
// sleep in the window's thread, released face, and the message is sent at once.
//
// Threads: as every view, it belongs to its window's thread; others hold the window's lock.
//
// | state              | value | tracking | left by                                           |
// | released           | 0     | no       | press (mouse: tracking; key: not tracking)        |
// | pressed by mouse   | 1     | yes      | pointer out: shown released; mouse up: sends      |
// | shown released     | 0     | yes      | pointer back: pressed; mouse up: nothing sent     |
// | pressed by key     | 1     | no       | key up: released, sends                           |
// A change of the window's activation, or leaving the window, cancels any press without sending.

#include <yolxx/controls/Control.h>

class YOLXX_EXPORT YButton : public YControl {
public:
	YButton(YRect frame, const char *name, const char *label, YMessage *message,
		uint32 resizingMode, uint32 flags);
	// Nothing of the button's own is read.
	explicit YButton(YMessage *archive);
	virtual ~YButton();

	static YArchivable *Instantiate(YMessage *archive);
	// -1 for NULL; the control's fields and "class" = "YButton".
	virtual y_status_t Archive(YMessage *archive, bool deep = true) const;

	virtual void DetachedFromWindow();
	// Border, then (unless only the focus changes) face and DrawContent, inside one push and pop
	// of state, clipped to the update rectangle. Nothing without a theme.
	virtual void Draw(YRect updateRect);
	virtual void MouseDown(YPoint where);
	virtual void MouseUp(YPoint where);
	virtual void MouseMoved(YPoint where, uint32 transit, const YMessage *dragMessage);
	virtual void WindowActivated(bool active);
	virtual void KeyDown(const char *bytes, int32 numBytes);
	virtual void KeyUp(const char *bytes, int32 numBytes);
	virtual void MakeFocus(bool focus = true);
	// Both redraw the button.
	virtual void SetFont(const YFont *font, uint8 mask = Y_FONT_ALL);
	virtual void SetLabel(const char *label);
	// The theme's size for the label; outputs untouched without a theme.
	virtual void GetPreferredSize(float *width, float *height);

	// The label through the theme; called with the clipping and the pen at the content frame.
	virtual void DrawContent();

	// The bounds less the theme's border margins (the bounds without a theme).
	YRect ContentFrame() const;

private:
	YButton(const YButton &) = delete;
	YButton &operator=(const YButton &) = delete;

	// Shown pressed, on the screen, for 50 milliseconds; then released and sent.
	void Flash();
	// What the theme is told: enabled and value 1.
	bool IsPushed() const;

	// Between a move that entered the view and one that left it.
	bool fPointerInside;
	// From a press on the button until the release, an activation change or a detach.
	bool fMouseTracking;
	// Passed to the theme; cleared on every focus change.
	bool fAlternateFocusColor;
};
