#pragma once
// YTextControl: a labelled text field. A YTextEditable whose left part shows the control's label
// up to a divider, with a sunken frame around the text area, the clipboard keys Control with c
// (copy), x (cut) and v (paste) on yol_clipboard as "text/plain" data of type 'MIME', and an
// optional modification message sent (with "when" and "source", without the text) after every
// change of the text.
//
// Threads: a view like any other; the window's thread, or a caller holding the window's lock.
// The clipboard keys lock yol_clipboard for one copy; a clipboard that cannot be locked ends
// the key without effect.
//
// | divider | label area                       |
// | < 0     | as wide as the label (the default, -1) |
// | 0       | none: the label is not drawn     |
// | > 0     | that wide                        |
// The left margin is the area's width + 2, the others 1 (less in a view lower than the font).

#include <yolxx/controls/TextEditable.h>
#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/support/SupportDefs.h>

class YOLXX_EXPORT YTextControl : public YTextEditable {
public:
	// Divider -1, label left, text left, no modification message.
	YTextControl(YRect frame, const char *name, const char *label, const char *text,
		YMessage *message, uint32 resizingMode = Y_FOLLOW_LEFT | Y_FOLLOW_TOP,
		uint32 flags = Y_WILL_DRAW | Y_FRAME_EVENTS | Y_NAVIGABLE);
	// Deletes the modification message.
	virtual ~YTextControl();

	// The label, the field, then the frame.
	virtual void Draw(YRect updateRect);
	// Control with c, x or v works on the clipboard; the rest goes to the field.
	virtual void KeyDown(const char *bytes, int32 numBytes);
	// The field's size plus the label area and 20 across; at least the font plus 10 high.
	virtual void GetPreferredSize(float *width, float *height);
	// Stores the label, sets the margins again and redraws.
	virtual void SetLabel(const char *label);
	// Invokes the modification message, when set.
	virtual void TextModified();

	// Nothing when the old and the new value are both negative or equal.
	virtual void SetDivider(float divider);
	// Nothing when both equal the stored ones.
	virtual void SetAlignment(y_alignment label, y_alignment text);
	// Owned; the old one is deleted (the same pointer does nothing).
	virtual void SetModificationMessage(YMessage *message);

	float Divider() const;
	// Either pointer may be NULL.
	void GetAlignment(y_alignment *label, y_alignment *text) const;
	YMessage *ModificationMessage() const;

private:
	YTextControl(const YTextControl &) = delete;
	YTextControl &operator=(const YTextControl &) = delete;

	// The divider when 0 or more, else the label's width.
	float LabelAreaWidth() const;
	void SetMarginsFromLabel();
	// The clipboard keys; true when the key was one of them.
	bool CopySelection(bool cut);
	void Paste();

	y_alignment fLabelAlignment;
	float fDivider;
	YMessage *fModificationMessage;
};
