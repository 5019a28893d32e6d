// YTextControl: label area, frame, clipboard keys and the modification message.

#include <yolxx/controls/TextControl.h>

#include <stdlib.h>
#include <string.h>

#include <yolxx/app/Clipboard.h>
#include <yolxx/app/Message.h>
#include <yolxx/app/TypeConstants.h>
#include <yolxx/graphics/GuiEvents.h>
#include <yolxx/interface/Window.h>
#include <yolxx/support/String.h>

namespace {

// Copying stores the text under this name with Y_MIME_TYPE, and pasting looks it up by the same
// pair, so both sides must go on using one constant.
constexpr const char *kTextPlain = "text/plain";

// The clipboard's text, or false when it holds none.
bool
FindClipboardText(YMessage *data, const void **bytes, int32 *size)
{
	return data != NULL && data->FindData(kTextPlain, Y_MIME_TYPE, bytes, size);
}

}	// namespace

YTextControl::YTextControl(YRect frame, const char *name, const char *label, const char *text,
	YMessage *message, uint32 resizingMode, uint32 flags)
	:
	YTextEditable(frame, name, text, message, resizingMode, flags),
	fLabelAlignment(Y_ALIGN_LEFT),
	fDivider(-1),
	fModificationMessage(NULL)
{
	SetTextAlignment(Y_ALIGN_LEFT);
	// This also works out the first margins, so fDivider must be set by now. Its starting value of
	// -1 means no fixed divider: the label area is as wide as the label.
	SetLabel(label);
}

YTextControl::~YTextControl()
{
	delete fModificationMessage;
}

float
YTextControl::LabelAreaWidth() const
{
	// A divider of 0 or more is the width itself, with or without a label; below 0 the label is
	// measured in the view's font.
	if (fDivider >= 0)
		return fDivider;
	const char *label = Label();
	if (label == NULL)
		return 0;
	YFont font;
	GetFont(&font);
	return font.StringWidth(label);
}

void
YTextControl::SetMarginsFromLabel()
{
	float unit = UnitsPerPixel();
	YFont font;
	GetFont(&font);
	y_font_height height = {0, 0, 0};
	font.GetHeight(&height);
	float fh = height.ascent + height.descent;
	float boundsHeight = Bounds().Height();
	float vertical = 1;
	if (2 * unit + fh > boundsHeight)
		vertical = unit + (fh - boundsHeight) / 2;
	// The left margin leaves room for the label area and the frame line. With an area of 40 and a
	// unit of 1 the margin is 42; Draw then clips the label at 40 and strokes the frame at 41.
	SetMargins(LabelAreaWidth() + 1 + unit, vertical, 1, vertical);
}

void
YTextControl::SetLabel(const char *label)
{
	// The label must be stored first, because LabelAreaWidth measures what Label() returns.
	YTextEditable::SetLabel(label);
	SetMarginsFromLabel();
	Invalidate(true);
}

float
YTextControl::Divider() const
{
	return fDivider;
}

void
YTextControl::SetDivider(float divider)
{
	// Negative dividers all mean the same, so going from one to another changes nothing.
	if ((divider < 0 && fDivider < 0) || divider == fDivider)
		return;
	fDivider = divider;
	SetMarginsFromLabel();
}

void
YTextControl::GetAlignment(y_alignment *label, y_alignment *text) const
{
	if (label != NULL)
		*label = fLabelAlignment;
	if (text != NULL)
		*text = TextAlignment();
}

void
YTextControl::SetAlignment(y_alignment label, y_alignment text)
{
	if (label == fLabelAlignment && text == TextAlignment())
		return;
	fLabelAlignment = label;
	SetTextAlignment(text);
	Invalidate(true);
}

YMessage *
YTextControl::ModificationMessage() const
{
	return fModificationMessage;
}

void
YTextControl::SetModificationMessage(YMessage *message)
{
	// Setting the message already held must not delete it. Otherwise the control owns the new
	// message and deletes it on the next change or in the destructor.
	if (message == fModificationMessage)
		return;
	delete fModificationMessage;
	fModificationMessage = message;
}

void
YTextControl::TextModified()
{
	// SetText in the base class calls this after each change of text, whether it came from a key
	// or from a caller.
	if (fModificationMessage != NULL)
		Invoke(fModificationMessage);
}

void
YTextControl::GetPreferredSize(float *width, float *height)
{
	if (width != NULL)
		*width = 0;
	if (height != NULL)
		*height = 0;
	YTextEditable::GetPreferredSize(width, height);
	YFont font;
	GetFont(&font);
	y_font_height fh = {0, 0, 0};
	font.GetHeight(&fh);
	// The base class has set the size for the text alone. With a text of width 50.3 it gives 57,
	// and a label area of 40 makes that 117.
	if (width != NULL)
		*width += LabelAreaWidth() + 20;
	if (height != NULL && fh.ascent + fh.descent + 10 > *height)
		*height = fh.ascent + fh.descent + 10;
}

void
YTextControl::Draw(YRect updateRect)
{
	const char *label = Label();
	const y_rgb_color view = ViewColor();
	if (label != NULL && fDivider != 0) {
		YFont font;
		GetFont(&font);
		y_font_height fh = {0, 0, 0};
		font.GetHeight(&fh);
		float area = LabelAreaWidth();
		float labelWidth = font.StringWidth(label);
		float x;
		// With a negative divider the area is exactly the label's width, so alignment has no room
		// to act. With a divider of 100 and a label of 60, x is 0 for left, 40 for right and 20
		// for centre.
		if (fLabelAlignment == Y_ALIGN_LEFT || fDivider < 0)
			x = 0;
		else if (fLabelAlignment == Y_ALIGN_RIGHT)
			x = area - labelWidth;
		else
			x = (area - labelWidth) / 2;
		YRect bounds = Bounds();
		YRect labelArea(bounds.left, bounds.top, area, bounds.bottom);
		float y = (labelArea.top + labelArea.bottom) / 2 - (fh.ascent + fh.descent) / 2
			+ fh.ascent + 1;
		PushState();
		// The clip keeps a label wider than the divider from running into the text.
		ConstrainClippingRegion(labelArea);
		if (IsEnabled())
			SetHighColor(y_ui_color(Y_PANEL_TEXT_COLOR));
		else
			SetHighColor(y_ui_color(Y_SHINE_COLOR).disable_copy(view));
		SetLowColor(view);
		DrawString(label, YPoint(x, y));
		if (!IsEnabled()) {
			// Embossed: the shadow one unit up and left of the light copy.
			SetHighColor(y_ui_color(Y_SHADOW_COLOR).disable_copy(view));
			DrawString(label, YPoint(x - UnitsPerPixel(), y - UnitsPerPixel()));
		}
		PopState();
	}

	YTextEditable::Draw(updateRect);

	y_rgb_color light = y_ui_color(Y_SHINE_COLOR);
	y_rgb_color dark = y_ui_color(Y_SHADOW_COLOR);
	if (!IsEnabled()) {
		light.disable(view);
		dark.disable(view);
	}
	float left, top, right, bottom;
	GetMargins(&left, &top, &right, &bottom);
	YRect frame = Bounds();
	// The frame lies one unit outside the text rectangle, so the base class's background fill does
	// not reach it.
	frame.left += left - 1;
	frame.top += top - 1;
	frame.right -= right - 1;
	frame.bottom -= bottom - 1;
	// The light colour goes round all four sides first, then the dark one covers left and top,
	// which makes the field look sunken.
	SetHighColor(light);
	StrokeRect(frame);
	SetHighColor(dark);
	StrokeLine(YPoint(frame.left, frame.bottom), YPoint(frame.left, frame.top));
	StrokeLine(YPoint(frame.left, frame.top), YPoint(frame.right, frame.top));
}

bool
YTextControl::CopySelection(bool cut)
{
	int32 start, end;
	// The selection is tested before the lock is tried, so neither way of returning false leaves
	// the clipboard locked.
	if (!GetSelection(&start, &end) || !yol_clipboard.Lock())
		return false;
	char *copy = DuplicateText(start, end);
	if (copy != NULL) {
		int32 length = (int32)strlen(copy);
		YMessage *data = yol_clipboard.Data();
		const void *bytes = NULL;
		int32 size = 0;
		// What is already there is not committed again (watchers hear of changes only).
		bool same = FindClipboardText(data, &bytes, &size) && size == length
			&& memcmp(bytes, copy, (size_t)length) == 0;
		if (!same && data != NULL) {
			yol_clipboard.Clear();
			data = yol_clipboard.Data();
			data->AddData(kTextPlain, Y_MIME_TYPE, copy, (uint32)length, true);
			yol_clipboard.Commit();
		}
		free(copy);
	}
	yol_clipboard.Unlock();
	// The text is removed after Unlock, so the modification message goes out with the clipboard
	// released. The selection's end is inclusive here, as RemoveText expects.
	if (cut) {
		RemoveText(start, end);
		SetPosition(start);
	}
	return true;
}

void
YTextControl::Paste()
{
	if (!yol_clipboard.Lock())
		return;
	YString text;
	const void *bytes = NULL;
	int32 size = 0;
	// The bytes are copied while the lock is held; from Unlock on only the string is used.
	if (FindClipboardText(yol_clipboard.Data(), &bytes, &size) && size > 0)
		text.SetTo((const char *)bytes, size);
	yol_clipboard.Unlock();
	// A NUL inside the data ends the text.
	if (text.String() == NULL || *text.String() == '\0')
		return;
	int32 start, end, at = Position();
	// Replacing a selection is two edits, a removal and an insertion, so TextModified runs twice.
	if (GetSelection(&start, &end)) {
		RemoveText(start, end);
		at = start;
	}
	InsertText(text.String(), -1, at);
	// Positions count characters, not bytes: pasting "aé", three bytes long, moves the caret by
	// two.
	SetPosition(at + YString(text.String()).CountChars());
}

void
YTextControl::KeyDown(const char *bytes, int32 numBytes)
{
	YWindow *window = Window();
	YMessage *current = window != NULL ? window->CurrentMessage() : NULL;
	int32 modifiers = 0;
	// Only Control keys on an enabled, editable control are taken here. Any other Control key goes
	// to the base class, which drops keys held with Control.
	if (numBytes == 1 && bytes != NULL && current != NULL && current->what == Y_KEY_DOWN
		&& current->FindInt32(Y_GUI_FIELD_MODIFIERS, &modifiers)
		&& ((uint32)modifiers & Y_CONTROL_KEY) != 0 && IsEnabled() && IsEditable()) {
		switch (bytes[0]) {
			case 'c':
			case 'C':
				CopySelection(false);
				return;
			case 'x':
			case 'X':
				CopySelection(true);
				return;
			case 'v':
			case 'V':
				Paste();
				return;
			default:
				break;
		}
	}
	YTextEditable::KeyDown(bytes, numBytes);
}
