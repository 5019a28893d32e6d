// YTextEditable: the text and its widths, the caret and selection, drawing, mouse and keys.

#include <yolxx/controls/TextEditable.h>

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <yolxx/app/Application.h>
#include <yolxx/app/Archivable.h>
#include <yolxx/app/Cursor.h>
#include <yolxx/app/Message.h>
#include <yolxx/graphics/GuiEvents.h>
#include <yolxx/graphics/Region.h>
#include <yolxx/interface/Window.h>
#include <yolxx/support/String.h>
#include <yolxx/support/UTF8.h>

namespace {

// The modifiers that leave a key to subclasses (Control with c, x and v in a text control).
constexpr uint32 kIgnoringModifiers = Y_COMMAND_KEY | Y_CONTROL_KEY | 0x80 | 0x100;
// Lock keys and the like, which do not spoil a Shift selection.
constexpr uint32 kNeutralModifiers = 0x10 | 0x20 | 0x40 | 0x200 | 0x400;

}	// namespace

// One row of the key table: the bytes first..last and what they do.
struct YTextEditable::KeyAction {
	// KeyDown compares these bounds with the byte as uint8, so a byte of 128 or more does not turn
	// negative and lies above the last row.
	uint8 first;
	uint8 last;
	void (YTextEditable::*act)(char byte, bool shift);
};

// The rows do not overlap, so KeyDown stops at the first one that fits. A single byte in no row,
// such as 9, does nothing.
const YTextEditable::KeyAction YTextEditable::kKeyActions[] = {
	{1, 1, &YTextEditable::KeyHome},
	{4, 4, &YTextEditable::KeyEnd},
	{8, 8, &YTextEditable::KeyBackspace},
	{27, 27, &YTextEditable::KeyEscape},
	{28, 28, &YTextEditable::KeyLeft},
	{29, 29, &YTextEditable::KeyRight},
	{32, 126, &YTextEditable::KeyPrintable},
	{127, 127, &YTextEditable::KeyDelete},
};

YTextEditable::YTextEditable(YRect frame, const char *name, const char *text, YMessage *message,
	uint32 resizingMode, uint32 flags)
	:
	YControl(frame, name, NULL, message, resizingMode, flags)
{
	InitData(text);
}

YTextEditable::YTextEditable(YMessage *)
	:
	YControl(YRect(), NULL, NULL, NULL, 0, 0)
{
	InitData(NULL);
}

void
YTextEditable::InitData(const char *text)
{
	// All fields are set before RebuildWidths reads them. The first text is stored directly and
	// not through SetText, so building the object does not call TextModified.
	fText = NULL;
	fEditable = true;
	fSelectable = true;
	fAlignment = Y_ALIGN_LEFT;
	fPosition = 0;
	fSelectStart = -1;
	fSelectEnd = -1;
	fMarginLeft = 0;
	fMarginTop = 0;
	fMarginRight = 0;
	fMarginBottom = 0;
	fCharWidths = NULL;
	fCount = 0;
	fTextOffset = 0;
	fAnchor = -1;
	if (text != NULL && *text != '\0') {
		fText = YStrdup(text);
		RebuildWidths();
	}
}

YTextEditable::~YTextEditable()
{
	delete[] fText;
	delete[] fCharWidths;
}

YArchivable *
YTextEditable::Instantiate(YMessage *archive)
{
	if (!y_validate_instantiation(archive, "YTextEditable"))
		return NULL;
	return new YTextEditable(archive);
}

y_status_t
YTextEditable::Archive(YMessage *archive, bool deep) const
{
	if (archive == NULL)
		return Y_ERROR;
	YControl::Archive(archive, deep);
	archive->AddString("class", "YTextEditable");
	return Y_OK;
}

// ---- the text

void
YTextEditable::RebuildWidths()
{
	// fCharWidths and fCount describe fText in the current font, so this must run after each
	// change of either. The width array is owned here, one entry per character, and may be NULL
	// while fCount is above 0; code that reads it has to test for that.
	delete[] fCharWidths;
	fCharWidths = NULL;
	fCount = 0;
	if (fText == NULL)
		return;
	YFont font;
	GetFont(&font);
	fCharWidths = font.CharWidths(fText, &fCount);
	// A font without record measures nothing; the characters still count.
	if (fCharWidths == NULL)
		fCount = y_utf8_strlen(fText);
}

int32
YTextEditable::ByteOffset(int32 index) const
{
	if (fText == NULL)
		return 0;
	// Positions and selections count characters while the buffer is UTF-8, and this is the step
	// between them. In "aéb" index 2 is byte 3. Indexes at or below 0 give 0, and those from
	// fCount up give the byte length.
	int32 length = (int32)strlen(fText);
	if (index <= 0)
		return 0;
	if (index >= fCount)
		return length;
	const char *at = y_utf8_at(fText, index, NULL);
	return at != NULL ? (int32)(at - fText) : length;
}

bool
YTextEditable::CharRange(int32 startChar, int32 endChar, int32 *from, int32 *to) const
{
	// Takes characters with both ends included and gives bytes with the end excluded. In "aéb" the
	// range 1 to 1 becomes bytes 1 to 3. A negative or too large end means the last character;
	// from and to are left unset when this returns false.
	if (fText == NULL || fCount <= 0 || startChar < 0)
		return false;
	if (endChar < 0 || endChar >= fCount)
		endChar = fCount - 1;
	if (endChar < startChar)
		return false;
	*from = ByteOffset(startChar);
	*to = ByteOffset(endChar + 1);
	return true;
}

void
YTextEditable::ReplaceBytes(int32 from, int32 to, const char *bytes, int32 length)
{
	// The new text is put together in a string of its own, because SetText frees fText, from which
	// the kept parts are read. Insertion, removal and typing all pass through here and so share
	// the resets in SetText.
	YString text;
	if (fText != NULL)
		text.Append(fText, from);
	if (length > 0)
		text.Append(bytes, length);
	if (fText != NULL)
		text.Append(fText + to);
	SetText(text.String());
}

const char *
YTextEditable::Text() const
{
	return fText;
}

void
YTextEditable::SetText(const YString &text)
{
	SetText(text.String());
}

void
YTextEditable::SetText(const char *text)
{
	delete[] fText;
	fText = text != NULL && *text != '\0' ? YStrdup(text) : NULL;
	// The widths come before the caret check, which needs the new fCount. An empty text is stored
	// as NULL, so fText is either NULL or has at least one byte.
	RebuildWidths();
	if (fText == NULL)
		fTextOffset = 0;
	if (fPosition > fCount)
		fPosition = fCount;
	// The old selection and anchor are indexes into the old text, so they go. Callers that want
	// the caret at a given place must set it after this returns.
	fSelectStart = -1;
	fSelectEnd = -1;
	fAnchor = -1;
	// Called last but for the redraw, so an override finds text, widths, caret and selection in
	// agreement.
	TextModified();
	Invalidate(true);
}

void
YTextEditable::InsertText(const char *text, int32 nChars, int32 atChar)
{
	if (text == NULL || *text == '\0' || nChars == 0)
		return;
	int32 length = (int32)strlen(text);
	if (nChars > 0) {
		// A negative nChars takes the whole text, and so does a count for which no such character
		// is found.
		const char *end = y_utf8_at(text, nChars, NULL);
		if (end != NULL)
			length = (int32)(end - text);
	}
	// A negative position, or one past the end, appends.
	int32 at = atChar < 0 || atChar >= fCount ? ByteOffset(fCount) : ByteOffset(atChar);
	ReplaceBytes(at, at, text, length);
}

void
YTextEditable::RemoveText(int32 startChar, int32 endChar)
{
	int32 from, to;
	if (CharRange(startChar, endChar, &from, &to))
		ReplaceBytes(from, to, NULL, 0);
}

char *
YTextEditable::DuplicateText(int32 startChar, int32 endChar) const
{
	int32 from, to;
	if (!CharRange(startChar, endChar, &from, &to))
		return NULL;
	return y_strndup(fText + from, to - from);
}

void YTextEditable::TextModified() {}

// ---- caret, selection and settings

int32
YTextEditable::Position() const
{
	return fPosition;
}

void
YTextEditable::SetPosition(int32 position)
{
	// A negative position or one past the end means the end of the text. Setting the position also
	// drops the selection, even when the caret stays where it is.
	if (position < 0 || position > fCount)
		position = fCount;
	bool changed = position != fPosition || fSelectStart != -1 || fSelectEnd != -1;
	fPosition = position;
	fSelectStart = -1;
	fSelectEnd = -1;
	fAnchor = -1;
	if (changed)
		Invalidate(true);
}

bool
YTextEditable::GetSelection(int32 *start, int32 *end) const
{
	// The selection includes its end, so a single selected character has start equal to end, and
	// the pair -1, -1 means none.
	if (!(fSelectStart >= 0 && fSelectStart <= fSelectEnd && fSelectEnd < fCount))
		return false;
	if (start != NULL)
		*start = fSelectStart;
	if (end != NULL)
		*end = fSelectEnd;
	return true;
}

void
YTextEditable::StoreSelection(int32 start, int32 end)
{
	// An impossible range clears the selection. The key handlers rely on this: a range shrunk to
	// nothing arrives as start = end + 1. Nothing is redrawn here; callers compare old and new
	// values and invalidate.
	if (start >= 0 && start <= end && end < fCount) {
		fSelectStart = start;
		fSelectEnd = end;
	} else {
		fSelectStart = -1;
		fSelectEnd = -1;
	}
}

void
YTextEditable::Select(int32 start, int32 end)
{
	if (fText == NULL)
		return;
	// A negative end means the last character and is resolved before the order is checked, so
	// Select(-1, -1) gets as far as the branch that clears. A range such as 3 to 1 is ignored and
	// leaves the selection alone. The caret does not move.
	if (end < 0 || end >= fCount)
		end = fCount - 1;
	if (end < start)
		return;
	if (start < 0) {
		bool had = GetSelection(NULL, NULL);
		fSelectStart = -1;
		fSelectEnd = -1;
		if (had)
			Invalidate(true);
		return;
	}
	if (start == fSelectStart && end == fSelectEnd)
		return;
	fSelectStart = start;
	fSelectEnd = end;
	Invalidate(true);
}

y_alignment
YTextEditable::TextAlignment() const
{
	return fAlignment;
}

void
YTextEditable::SetTextAlignment(y_alignment alignment)
{
	if (alignment == fAlignment)
		return;
	fAlignment = alignment;
	fTextOffset = 0;
	Invalidate(true);
}

void
YTextEditable::GetMargins(float *left, float *top, float *right, float *bottom) const
{
	if (left != NULL)
		*left = fMarginLeft;
	if (top != NULL)
		*top = fMarginTop;
	if (right != NULL)
		*right = fMarginRight;
	if (bottom != NULL)
		*bottom = fMarginBottom;
}

void
YTextEditable::SetMargins(float left, float top, float right, float bottom)
{
	// Written so that negative values, and NaN too, become 0.
	left = left > 0 ? left : 0;
	top = top > 0 ? top : 0;
	right = right > 0 ? right : 0;
	bottom = bottom > 0 ? bottom : 0;
	if (left == fMarginLeft && top == fMarginTop && right == fMarginRight
		&& bottom == fMarginBottom)
		return;
	fMarginLeft = left;
	fMarginTop = top;
	fMarginRight = right;
	fMarginBottom = bottom;
	Invalidate(true);
}

bool
YTextEditable::IsEditable() const
{
	return fEditable;
}

bool
YTextEditable::IsSelectable() const
{
	return fSelectable;
}

void
YTextEditable::MakeEditable(bool editable)
{
	if (editable == fEditable)
		return;
	fEditable = editable;
	// With neither editing nor selecting there is no caret to keep in view, so the text goes back
	// to its start.
	if (!fEditable && !fSelectable) {
		fTextOffset = 0;
		fPosition = 0;
	}
	Invalidate(true);
}

void
YTextEditable::MakeSelectable(bool selectable)
{
	// This comes before the early return: a drag or Shift run under way ends even when the setting
	// stays the same.
	fAnchor = -1;
	if (selectable == fSelectable)
		return;
	fSelectable = selectable;
	if (!fEditable && !fSelectable) {
		fTextOffset = 0;
		fPosition = 0;
	}
	Invalidate(true);
}

void
YTextEditable::SetFont(const YFont *font, uint8 mask)
{
	YFont before;
	GetFont(&before);
	YControl::SetFont(font, mask);
	YFont after;
	GetFont(&after);
	// The widths depend only on the text and the font, so they are measured again only if the
	// view's font really changed.
	if (after == before)
		return;
	RebuildWidths();
	Invalidate(true);
}

void
YTextEditable::GetPreferredSize(float *width, float *height)
{
	if (width == NULL && height == NULL)
		return;
	YFont font;
	GetFont(&font);
	// The size covers the text and a small border but not the margins; a subclass that sets
	// margins has to add its own room.
	if (width != NULL) {
		float w = fText != NULL ? font.StringWidth(fText) : 0;
		*width = ceilf(w > 0 ? w : 0) + 6;
	}
	if (height != NULL)
		*height = fText != NULL ? ceilf(FontHeight(font)) + 4 : 4;
}

// ---- geometry

YRect
YTextEditable::TextRect() const
{
	YRect rect = Bounds();
	rect.left += fMarginLeft;
	rect.top += fMarginTop;
	rect.right -= fMarginRight;
	rect.bottom -= fMarginBottom;
	return rect;
}

YRect
YTextEditable::LayoutRect() const
{
	// The two units of inset leave space between the text and the focus frame, which Draw strokes
	// along TextRect.
	return TextRect().InsetByCopy(2, 2);
}

float
YTextEditable::FontHeight(const YFont &font, float *ascent) const
{
	y_font_height height = {0, 0, 0};
	font.GetHeight(&height);
	if (ascent != NULL)
		*ascent = height.ascent;
	return height.ascent + height.descent;
}

float
YTextEditable::CharSpacing(const YFont &font) const
{
	return ceilf(font.Size() * font.Spacing());
}

bool
YTextEditable::GetCharLocation(int32 index, float *x, float *y, YFont *font)
{
	// Finds the x of a character, and the baseline if y is given. It is more than a query: it also
	// updates fTextOffset, the sideways scroll, from the current caret. Index 0 is the start of
	// the text; a negative index or one from fCount up is the place after the last character.
	YRect layout = LayoutRect();
	if (x == NULL || !layout.IsValid())
		return false;
	YFont viewFont;
	if (font == NULL) {
		GetFont(&viewFont);
		font = &viewFont;
	}
	float w = fCount > 0 ? font->StringWidth(fText) : 0;
	if (!(w > 0))
		w = 0;
	float sp = CharSpacing(*font);

	float base;
	if (fAlignment == Y_ALIGN_RIGHT)
		base = layout.right - w;
	else if (fAlignment == Y_ALIGN_CENTER)
		base = (layout.left + layout.right) / 2 - w / 2;
	else
		base = layout.left;
	if (y != NULL) {
		float ascent;
		float fh = FontHeight(*font, &ascent);
		*y = (layout.top + layout.bottom) / 2 - fh / 2 + ascent + 1;
	}

	// The offset keeps the caret in the layout rect while the text does not fit.
	if (layout.right - layout.left >= w || !IsEnabled() || (!fEditable && !fSelectable)
		|| (!fEditable && !GetSelection(NULL, NULL)) || fPosition < 0 || fPosition > fCount)
		fTextOffset = 0;
	else {
		// Where the caret would stand with the scroll kept from last time. Starting from the old
		// offset means the text moves only when the caret leaves the layout rectangle, and then
		// only as far as needed.
		float caret = base + fTextOffset;
		if (fPosition > 0 && fPosition < fCount)
			caret += font->StringWidth(fText, ByteOffset(fPosition)) + sp;
		else if (fPosition == fCount)
			caret += w + sp;
		// For a left-aligned text of width 150, spacing 1 and a layout from 2 to 102, a caret at
		// the end stands at 153. The offset becomes -51, the text starts at -49 and the caret
		// lands on 102.
		if (caret < layout.left)
			fTextOffset += layout.left - caret;
		else if (caret > layout.right)
			fTextOffset += layout.right - caret;
	}

	*x = base + fTextOffset;
	if (index > 0 && index < fCount)
		*x += font->StringWidth(fText, ByteOffset(index)) + sp;
	else if (index != 0 && (index < 0 || index >= fCount))
		*x += w + sp;
	return true;
}

int32
YTextEditable::IndexAt(YPoint where)
{
	float x;
	if (!GetCharLocation(0, &x))
		return 0;
	if (where.x < x || fCharWidths == NULL)
		return 0;
	YFont font;
	GetFont(&font);
	float sp = CharSpacing(font);
	for (int32 i = 0; i < fCount; i++) {
		// A point on a character gives its own index, a point in the gap after it the next one.
		// With the text at 2, widths of 10 and spacing 1, x = 5 gives 0 and x = 12.5 gives 1.
		// Beyond the last character the result is fCount.
		x += ceilf(fCharWidths[i]);
		if (where.x < x)
			return i;
		x += sp;
		if (where.x < x)
			return i + 1;
	}
	return fCount;
}

// ---- drawing

void
YTextEditable::Draw(YRect updateRect)
{
	YRect textRect = TextRect();
	if (!IsVisible() || !textRect.IsValid())
		return;
	YRect area = textRect & updateRect;
	YRegion region;
	GetClippingRegion(&region);
	// A region without rectangles is taken to mean that no clipping is set, so the whole area is
	// used.
	if (region.CountRects() > 0)
		region &= area;
	else if (area.IsValid())
		region.Set(area);
	if (!area.IsValid() || region.CountRects() == 0)
		return;

	y_rgb_color background = y_ui_color(Y_DOCUMENT_BACKGROUND_COLOR);
	y_rgb_color text = y_ui_color(Y_DOCUMENT_TEXT_COLOR);
	if (!IsEnabled()) {
		background.disable(ViewColor());
		text.disable(ViewColor());
	}
	const bool changing = IsFocusChanging();
	const bool focused = IsFocus();
	auto begin = [&] {
		PushState();
		ConstrainClippingRegion(&region);
		SetDrawingMode(Y_OP_COPY);
		SetPenSize(0);
	};

	// While the focus changes, background and text are left as they are; only the caret and the
	// focus frame are painted in or out below.
	if (!changing) {
		begin();
		SetHighColor(background);
		FillRect(area);
		PopState();
	}
	if (!changing && fCount > 0) {
		begin();
		float x, y;
		if (GetCharLocation(0, &x, &y)) {
			SetHighColor(text);
			SetLowColor(background);
			DrawString(fText, YPoint(x, y));
			int32 start, end;
			if (IsEnabled() && GetSelection(&start, &end)) {
				// The whole text is already drawn. The highlight now covers the selected part, so
				// that part is drawn once more on top; the other way round the highlight would
				// hide it.
				DrawSelectionBackground(updateRect);
				if (GetCharLocation(start, &x, &y)) {
					SetHighColor(text);
					SetLowColor(y_ui_color(Y_DOCUMENT_HIGHLIGHT_COLOR));
					int32 from = ByteOffset(start);
					DrawString(fText + from, YPoint(x, y), ByteOffset(end + 1) - from);
				}
			}
		}
		PopState();
	}
	if (IsEnabled() && fEditable && (focused || changing)) {
		begin();
		DrawCaret(background);
		PopState();
	}
	YWindow *window = Window();
	// When the focus has just been lost, the same frame is stroked in the background colour, which
	// wipes it out.
	if ((focused || changing) && window != NULL && window->IsActivate() && IsEnabled()
		&& (Flags() & Y_NAVIGABLE) != 0) {
		begin();
		SetHighColor(y_ui_color(changing && !focused ? Y_DOCUMENT_BACKGROUND_COLOR
			: Y_FOCUS_INDICATOR_COLOR));
		StrokeRect(textRect);
		PopState();
	}
}

void
YTextEditable::DrawSelectionBackground(YRect updateRect)
{
	int32 start, end;
	if (fCount <= 0 || !IsEnabled() || !GetSelection(&start, &end) || fCharWidths == NULL)
		return;
	float x;
	if (!GetCharLocation(0, &x))
		return;
	YFont font;
	GetFont(&font);
	float sp = CharSpacing(font);
	// Adds up rounded widths in the same way as IndexAt. The gap after the last selected character
	// is left out: with widths of 10 and spacing 1, characters 1 to 2 cover 11 to 32 from the
	// start of the text.
	for (int32 i = 0; i < start; i++)
		x += ceilf(fCharWidths[i]) + sp;
	float right = x;
	for (int32 i = start; i <= end; i++)
		right += ceilf(fCharWidths[i]) + (i < end ? sp : 0);
	YRect textRect = TextRect();
	float centre = (textRect.top + textRect.bottom) / 2;
	float fh = FontHeight(font);
	YRect rect(x, centre - fh / 2 - 1, right, centre + fh / 2 + 1);
	rect = rect & updateRect;
	if (!rect.IsValid())
		return;
	SetHighColor(y_ui_color(Y_DOCUMENT_HIGHLIGHT_COLOR));
	FillRect(rect);
}

void
YTextEditable::DrawCaret(y_rgb_color background)
{
	YWindow *window = Window();
	const bool focused = IsFocus();
	const bool changing = IsFocusChanging();
	if (!IsEnabled() || !fEditable || fPosition < 0 || fPosition > fCount
		|| (fCount > 0 && fCharWidths == NULL) || window == NULL || !window->IsActivate()
		|| !(focused || changing))
		return;
	float x;
	if (!GetCharLocation(fPosition, &x))
		return;
	// One unit back, the caret at index 0 of a left-aligned text stands in the inset of LayoutRect
	// and not on the first character.
	x -= 1;
	YFont font;
	GetFont(&font);
	float fh = FontHeight(font);
	YRect textRect = TextRect();
	float centre = (textRect.top + textRect.bottom) / 2;
	y_rgb_color color = y_ui_color(Y_DOCUMENT_CURSOR_COLOR);
	if (changing && !focused) {
		// Erasing: where the caret stood inside the selection its background comes back.
		color = fSelectStart < fPosition && fPosition <= fSelectEnd && fSelectStart < fSelectEnd
			? y_ui_color(Y_DOCUMENT_HIGHLIGHT_COLOR) : background;
	}
	SetHighColor(color);
	StrokeLine(YPoint(x, centre - fh / 2), YPoint(x, centre + fh / 2));
}

// ---- mouse

void
YTextEditable::MouseDown(YPoint where)
{
	if (!IsEnabled() || !TextRect().Contains(where)
		|| !QueryCurrentMouse(true, Y_PRIMARY_MOUSE_BUTTON, true, NULL))
		return;
	if (!fEditable && !fSelectable)
		return;
	int32 index = IndexAt(where);
	bool hadSelection = GetSelection(NULL, NULL);
	int32 oldPosition = fPosition;
	// Only a click on a view that already has the focus clears the selection and starts a drag.
	// The click that brings the focus just moves the caret, and no anchor is set.
	if (IsFocus() && fAnchor < 0) {
		fSelectStart = -1;
		fSelectEnd = -1;
		// Without the pointer events a drag could not be followed, so the anchor is set only when
		// the view gets them.
		if (!fSelectable || SetPrivateEventMask(Y_POINTER_EVENTS, Y_LOCK_WINDOW_FOCUS) != Y_OK)
			fAnchor = -1;
		else
			fAnchor = index;
	}
	fPosition = index;
	if (hadSelection || fPosition != oldPosition)
		Invalidate(true);
	if (!IsFocus())
		MakeFocus(true);
}

void
YTextEditable::MouseMoved(YPoint where, uint32, const YMessage *)
{
	if (yol_app != NULL) {
		yol_app->SetCursor(TextRect().Contains(where) ? Y_CURSOR_I_BEAM
			: Y_CURSOR_SYSTEM_DEFAULT, true);
	}
	if (!IsEnabled() || !fSelectable || fAnchor < 0 || Window() == NULL
		|| !VisibleBounds().Contains(where))
		return;
	int32 index = IndexAt(where);
	int32 oldStart = fSelectStart, oldEnd = fSelectEnd, oldPosition = fPosition;
	// Anchor and index are places between characters and the selection includes its end, hence the
	// -1. Anchor 2 and index 5 select 2 to 4, index 0 selects 0 to 1, and back at the anchor
	// nothing is selected.
	if (index == fAnchor)
		StoreSelection(-1, -1);
	else
		StoreSelection(index < fAnchor ? index : fAnchor, (index > fAnchor ? index : fAnchor) - 1);
	fPosition = index;
	if (oldStart != fSelectStart || oldEnd != fSelectEnd || oldPosition != fPosition)
		Invalidate(true);
}

void
YTextEditable::MouseUp(YPoint where)
{
	fAnchor = -1;
	if (TextRect().Contains(where) && yol_app != NULL)
		yol_app->ObscureCursor();
}

void
YTextEditable::WindowActivated(bool)
{
	fAnchor = -1;
	Invalidate(true);
}

void
YTextEditable::FrameResized(float, float)
{
	fTextOffset = 0;
	Invalidate(true);
}

void
YTextEditable::MakeFocus(bool focus)
{
	if (!focus)
		fAnchor = -1;
	YControl::MakeFocus(focus);
}

void
YTextEditable::MessageReceived(YMessage *message)
{
	// The anchor lasts as long as Shift is held. After its release the next Shift key takes a new
	// anchor from the selection and the caret.
	if (message != NULL && message->what == Y_MODIFIERS_CHANGED) {
		int32 before = 0, now = 0;
		message->FindInt32(Y_GUI_FIELD_OLD_MODIFIERS, &before);
		message->FindInt32(Y_GUI_FIELD_MODIFIERS, &now);
		if (((uint32)before & Y_SHIFT_KEY) != 0 && ((uint32)now & Y_SHIFT_KEY) == 0)
			fAnchor = -1;
	}
	YControl::MessageReceived(message);
}

// ---- keys

void
YTextEditable::KeyDown(const char *bytes, int32 numBytes)
{
	YWindow *window = Window();
	YMessage *current = window != NULL ? window->CurrentMessage() : NULL;
	// A newline is left out here because KeyUp answers it by invoking the control.
	if (!IsEnabled() || !(fEditable || fSelectable) || !IsFocus() || bytes == NULL
		|| numBytes <= 0 || bytes[0] == '\n' || current == NULL
		|| (current->what != Y_KEY_DOWN && current->what != Y_UNMAPPED_KEY_DOWN))
		return;
	int32 modifiers = 0;
	current->FindInt32(Y_GUI_FIELD_MODIFIERS, &modifiers);
	if (((uint32)modifiers & kIgnoringModifiers) != 0)
		return;
	// Shift must be the only modifier once the neutral ones are masked out, and a view that cannot
	// select treats Shift as not pressed.
	const bool shift = fSelectable
		&& ((uint32)modifiers & ~kNeutralModifiers) == Y_SHIFT_KEY;

	// More than one byte is typed text, such as a UTF-8 character. It skips the key table, and the
	// caret advances by characters, not bytes.
	if (numBytes > 1) {
		if (!fEditable)
			return;
		YString input(bytes, numBytes);
		int32 n = y_utf8_strlen(input.String());
		if (n > 0)
			TypeBytes(input.String(), input.Length(), n);
		return;
	}

	const uint8 byte = (uint8)bytes[0];
	const int32 oldPosition = fPosition, oldStart = fSelectStart, oldEnd = fSelectEnd;
	for (const KeyAction &action : kKeyActions) {
		if (byte >= action.first && byte <= action.last) {
			(this->*action.act)(bytes[0], shift);
			break;
		}
	}
	// Caret moves redraw here; edits have redrawn through SetText.
	if (fPosition != oldPosition || fSelectStart != oldStart || fSelectEnd != oldEnd)
		Invalidate(true);
}

void
YTextEditable::KeyHome(char, bool shift)
{
	if (!shift)
		StoreSelection(-1, -1);
	else {
		int32 start, end;
		if (fAnchor < 0) {
			// With the caret at the selection's start the fixed end is behind its last character,
			// so the selection grows. With 1 to 3 selected and the caret at 1, the anchor becomes
			// 4 and 0 to 3 is selected.
			fAnchor = GetSelection(&start, &end) && fPosition == start ? end + 1 : fPosition;
		}
		StoreSelection(0, fAnchor - 1);
	}
	fPosition = 0;
}

void
YTextEditable::KeyEnd(char, bool shift)
{
	if (shift) {
		int32 start, end;
		// Mirrors KeyHome: a caret right behind the selection keeps the selection's start as the
		// anchor. An anchor at fCount leaves nothing to select, and StoreSelection clears.
		if (fAnchor < 0)
			fAnchor = GetSelection(&start, &end) && fPosition == end + 1 ? start : fPosition;
		StoreSelection(fAnchor, fCount - 1);
	} else
		StoreSelection(-1, -1);
	fPosition = fCount;
}

void
YTextEditable::KeyBackspace(char, bool)
{
	int32 start, end;
	if (fSelectable && fEditable && GetSelection(&start, &end)) {
		RemoveText(start, end);
		fPosition = start;
	} else if (fEditable && fPosition > 0 && fPosition <= fCount) {
		// SetText has already pulled the caret in if it stood at the end. In "abc" with the caret
		// at 3 it is now 2 and must not move again; with the caret at 2 it is still 2 and has to
		// go to 1.
		int32 count = fCount, position = fPosition;
		RemoveText(fPosition - 1, fPosition - 1);
		if (fCount < count && fPosition == position)
			fPosition--;
	}
}

void
YTextEditable::KeyEscape(char, bool)
{
	if (fSelectable && (fAnchor >= 0 || GetSelection(NULL, NULL))) {
		fAnchor = -1;
		StoreSelection(-1, -1);
		Invalidate(true);
	}
}

void
YTextEditable::KeyLeft(char, bool shift)
{
	int32 start, end;
	if (shift && fAnchor >= 0) {
		if (fPosition > 0) {
			// Left of the caret lies the anchor, so the selection shrinks at its right end: anchor
			// 1 and caret 4 go from 1 to 3 down to 1 to 2. Otherwise it grows to the left. The
			// caret itself moves at the end of the method, so fPosition is still the old place
			// here.
			if (fAnchor < fPosition)
				StoreSelection(fAnchor, fPosition - 2);
			else
				StoreSelection(fPosition - 1, fAnchor - 1);
		}
	} else if (shift) {
		if (GetSelection(&start, &end) && fPosition == start) {
			fAnchor = end + 1;
			if (fPosition > 0)
				StoreSelection(fPosition - 1, end);
		} else {
			fAnchor = fPosition;
			// At position 0 this asks for -1 to -1, which clears the selection.
			StoreSelection(fPosition - 1, fPosition - 1);
		}
	} else
		StoreSelection(-1, -1);
	if (fPosition > 0)
		fPosition--;
}

void
YTextEditable::KeyRight(char, bool shift)
{
	int32 start, end;
	if (shift && fAnchor >= 0) {
		if (fPosition < fCount) {
			// The mirror image of KeyLeft: anchor 4 and caret 1 shrink 1 to 3 to 2 to 3, and one
			// step before the anchor the range is empty and cleared.
			if (fPosition < fAnchor)
				StoreSelection(fPosition + 1, fAnchor - 1);
			else
				StoreSelection(fAnchor, fPosition);
		}
	} else if (shift) {
		if (GetSelection(&start, &end) && fPosition == end + 1) {
			fAnchor = start;
			if (fPosition < fCount)
				StoreSelection(start, fPosition);
		} else {
			fAnchor = fPosition;
			// At the end of the text the range starts at fCount, which StoreSelection rejects and
			// so clears.
			StoreSelection(fPosition, fPosition);
		}
	} else
		StoreSelection(-1, -1);
	if (fPosition < fCount)
		fPosition++;
}

void
YTextEditable::KeyPrintable(char byte, bool)
{
	if (fEditable)
		TypeBytes(&byte, 1, 1);
}

void
YTextEditable::KeyDelete(char, bool)
{
	int32 start, end;
	if (fSelectable && fEditable && GetSelection(&start, &end)) {
		RemoveText(start, end);
		fPosition = start;
	} else if (fEditable && fPosition >= 0 && fPosition < fCount)
		RemoveText(fPosition, fPosition);
}

void
YTextEditable::TypeBytes(const char *bytes, int32 length, int32 n)
{
	int32 start, end;
	// One ReplaceBytes call both removes the selection and puts in the new bytes, so TextModified
	// runs once for a typed character.
	if (fSelectable && GetSelection(&start, &end)) {
		int32 from, to;
		CharRange(start, end, &from, &to);
		ReplaceBytes(from, to, bytes, length);
		fPosition = start + n;
		return;
	}
	int32 count = fCount, position = fPosition;
	int32 at = ByteOffset(fPosition);
	ReplaceBytes(at, at, bytes, length);
	// The caret moves on only if the text grew and TextModified has not moved it already.
	if (fCount > count && fPosition == position)
		fPosition += n;
}

void
YTextEditable::KeyUp(const char *bytes, int32 numBytes)
{
	if (!IsEnabled() || !fEditable || !IsFocus() || bytes == NULL || numBytes != 1
		|| bytes[0] != '\n')
		return;
	if (Message() != NULL && fText != NULL) {
		// The text is added to a copy, so the control's own message does not gather one more
		// content string at each press.
		YMessage message(*Message());
		message.AddString("yol:texteditable-content", fText);
		Invoke(&message);
	} else
		Invoke(NULL);
}
