#pragma once
// YTextEditable: a single-line text field. UTF-8 text with a caret, an inclusive selection,
// margins, a horizontal alignment and a scroll offset that keeps the caret in view. It edits by
// keyboard (printable characters and any UTF-8 input, Backspace, Delete, the arrows, Home, End,
// Esc, Shift for selecting), selects by mouse, and invokes its message when Enter is released,
// with string "yol:texteditable-content" = the text (no such field for an empty field). Every
// position and index counts characters, never bytes. The control's label is not used.
//
// Threads: a view like any other; the window's thread, or a caller holding the window's lock.
//
// Selection states:
// | state    | reached by                                      | the selection          |
// | none     | construction, any edit or caret move            | (-1, -1)               |
// | anchored | a press while focused, the first Shift move     | grows from the anchor  |
// | released | mouse up, Shift released, Esc, focus loss,      | kept until the next    |
// |          | window activation, SetPosition, MakeSelectable  | edit or caret move     |
// The first click into an unfocused field only focuses it and places the caret; dragging
// selects from the second press on. Keys with Control or Command held are left to subclasses.
//
// The text rect is the bounds less the margins, the layout rect the text rect inset by 2. Draw
// asks GetCharLocation for the text's place, which may move the scroll offset to keep the caret
// inside the layout rect.

#include <yolxx/controls/Control.h>
#include <yolxx/graphics/Font.h>
#include <yolxx/graphics/Point.h>
#include <yolxx/graphics/Rect.h>
#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/support/String.h>
#include <yolxx/support/SupportDefs.h>

class YOLXX_EXPORT YTextEditable : public YControl {
public:
	// The text copied when not NULL; editable and selectable; aligned left; caret at 0.
	YTextEditable(YRect frame, const char *name, const char *text, YMessage *message,
		uint32 resizingMode = Y_FOLLOW_LEFT | Y_FOLLOW_TOP,
		uint32 flags = Y_WILL_DRAW | Y_FRAME_EVENTS | Y_NAVIGABLE);
	// The same defaults, frame (0, 0, -1, -1), no name or message; nothing is read.
	explicit YTextEditable(YMessage *archive);
	virtual ~YTextEditable();

	static YArchivable *Instantiate(YMessage *archive);
	// -1 for NULL; the control's fields and "class" = "YTextEditable".
	virtual y_status_t Archive(YMessage *archive, bool deep = true) const;

	// Releasing Shift ('_MCH') ends an anchor; the rest goes to the view.
	virtual void MessageReceived(YMessage *message);
	virtual void Draw(YRect updateRect);
	virtual void MouseDown(YPoint where);
	virtual void MouseUp(YPoint where);
	virtual void MouseMoved(YPoint where, uint32 transit, const YMessage *dragMessage);
	virtual void WindowActivated(bool active);
	virtual void KeyDown(const char *bytes, int32 numBytes);
	virtual void KeyUp(const char *bytes, int32 numBytes);
	// The scroll offset goes back to 0.
	virtual void FrameResized(float newWidth, float newHeight);
	// Losing the focus ends an anchor.
	virtual void MakeFocus(bool focus = true);
	// The widths follow a changed font.
	virtual void SetFont(const YFont *font, uint8 mask = Y_FONT_ALL);
	// ceil(text width) + 6 by ceil(ascent + descent) + 4; 6 by 4 without text.
	virtual void GetPreferredSize(float *width, float *height);

	virtual void MakeEditable(bool editable = true);
	// Negative or beyond the count: the count. Clears selection and anchor.
	virtual void SetPosition(int32 position);
	// A copy (NULL for NULL or ""); widths and count rebuilt, selection and anchor cleared, the
	// position lowered to the count; then TextModified. Every edit goes through it.
	virtual void SetText(const char *text);
	virtual void MakeSelectable(bool selectable = true);
	// Characters start..end inclusive; an end that is negative or past the text means the last
	// character; a negative start clears the selection.
	virtual void Select(int32 start, int32 end);
	// Y_ALIGN_LEFT, Y_ALIGN_RIGHT or Y_ALIGN_CENTER (others place like left).
	virtual void SetTextAlignment(y_alignment alignment);
	// Negative values become 0.
	virtual void SetMargins(float left, float top, float right, float bottom);
	// After every change of the text; nothing here.
	virtual void TextModified();

	// NULL when empty.
	const char *Text() const;
	void SetText(const YString &text);
	// The first nChars characters of text (all for a negative count) in front of the character
	// atChar (a negative atChar or one at or past the count: at the end).
	void InsertText(const char *text, int32 nChars = -1, int32 atChar = -1);
	// Characters start..end inclusive; an end that is negative or past the text means the last
	// one. Nothing without text, for a negative start or an end before the start.
	void RemoveText(int32 startChar, int32 endChar = -1);
	// The same characters as a malloc'd string (free), or NULL.
	char *DuplicateText(int32 startChar, int32 endChar = -1) const;

	int32 Position() const;
	// True, with the indices, when 0 <= start <= end < count; the outputs stay otherwise.
	bool GetSelection(int32 *start, int32 *end) const;
	y_alignment TextAlignment() const;
	void GetMargins(float *left, float *top, float *right, float *bottom) const;
	bool IsEditable() const;
	bool IsSelectable() const;

	// The baseline point of the character with the index in the given font (the view's for
	// NULL); a negative index or one at or past the count: behind the last character. Keeps the
	// scroll offset, moving it so that the caret stays in the layout rect. False when x is NULL
	// or the layout rect is invalid.
	bool GetCharLocation(int32 index, float *x, float *y = NULL, YFont *font = NULL);

private:
	struct KeyAction;
	static const KeyAction kKeyActions[];

	YTextEditable(const YTextEditable &) = delete;
	YTextEditable &operator=(const YTextEditable &) = delete;

	void InitData(const char *text);
	// The widths and the count from one walk over the text.
	void RebuildWidths();
	// The byte offset of the character index; the text's length at or past the count.
	int32 ByteOffset(int32 index) const;
	// The characters start..end (end clamped) as byte offsets; false when there are none.
	bool CharRange(int32 startChar, int32 endChar, int32 *from, int32 *to) const;
	// The text with bytes from..to replaced by the given ones.
	void ReplaceBytes(int32 from, int32 to, const char *bytes, int32 length);
	YRect TextRect() const;
	YRect LayoutRect() const;
	float FontHeight(const YFont &font, float *ascent = NULL) const;
	float CharSpacing(const YFont &font) const;
	// The index under the point (the hit test).
	int32 IndexAt(YPoint where);
	// Stores a selection; an invalid one becomes (-1, -1).
	void StoreSelection(int32 start, int32 end);
	// Drawing steps.
	void DrawSelectionBackground(YRect updateRect);
	void DrawCaret(y_rgb_color background);
	// The rows of the key table.
	void KeyHome(char byte, bool shift);
	void KeyEnd(char byte, bool shift);
	void KeyBackspace(char byte, bool shift);
	void KeyEscape(char byte, bool shift);
	void KeyLeft(char byte, bool shift);
	void KeyRight(char byte, bool shift);
	void KeyPrintable(char byte, bool shift);
	void KeyDelete(char byte, bool shift);
	// A printable character or a UTF-8 sequence of n characters.
	void TypeBytes(const char *bytes, int32 length, int32 n);

	char *fText;
	bool fEditable;
	bool fSelectable;
	y_alignment fAlignment;
	int32 fPosition;
	int32 fSelectStart;
	int32 fSelectEnd;
	float fMarginLeft;
	float fMarginTop;
	float fMarginRight;
	float fMarginBottom;
	float *fCharWidths;
	int32 fCount;
	float fTextOffset;
	// Where a drag or a Shift selection started; -1 for none.
	int32 fAnchor;
};
