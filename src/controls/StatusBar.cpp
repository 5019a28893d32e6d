// YStatusBar: the value and its four texts, the two messages that move and redraw it, and its
// drawing: the text line above a bar filled up to the value.

#include <yolxx/controls/StatusBar.h>

#include <yolxx/app/Archivable.h>
#include <yolxx/app/Message.h>
#include <yolxx/graphics/Font.h>
#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/support/String.h>

YStatusBar::YStatusBar(YRect frame, const char *name, const char *label,
	const char *trailingLabel)
	:
	YView(frame, name, Y_FOLLOW_ALL, Y_WILL_DRAW),
	fLabel(NULL),
	fTrailingLabel(NULL),
	fText(NULL),
	fTrailingText(NULL),
	fBarHeight(16),
	fMaxValue(100),
	fCurrentValue(0)
{
	// Replace frees what the pointer held, so the four strings must already be NULL here.
	Replace(&fLabel, label);
	Replace(&fTrailingLabel, trailingLabel);
}

YStatusBar::YStatusBar(YMessage *archive)
	:
	YView(archive),
	fLabel(NULL),
	fTrailingLabel(NULL),
	fText(NULL),
	fTrailingText(NULL),
	fBarHeight(16),
	fMaxValue(100),
	fCurrentValue(0)
{
}

YStatusBar::~YStatusBar()
{
	delete[] fLabel;
	delete[] fTrailingLabel;
	delete[] fText;
	delete[] fTrailingText;
}

YArchivable *
YStatusBar::Instantiate(YMessage *archive)
{
	if (!y_validate_instantiation(archive, "YStatusBar"))
		return NULL;
	return new YStatusBar(archive);
}

y_status_t
YStatusBar::Archive(YMessage *archive, bool deep) const
{
	if (archive == NULL)
		return Y_ERROR;
	YView::Archive(archive, deep);
	archive->AddString("class", "YStatusBar");
	return Y_OK;
}

// Stores a private copy, or NULL for a null text. The old copy is freed before text is read, so
// text must not be the string being replaced.
void
YStatusBar::Replace(char **string, const char *text)
{
	delete[] *string;
	*string = text != NULL ? YStrdup(text) : NULL;
}

// These four return the internal string, which may be NULL and lasts only until it is next
// replaced.
const char *YStatusBar::Label() const { return fLabel; }
const char *YStatusBar::TrailingLabel() const { return fTrailingLabel; }
const char *YStatusBar::Text() const { return fText; }
const char *YStatusBar::TrailingText() const { return fTrailingText; }
float YStatusBar::BarHeight() const { return fBarHeight; }
float YStatusBar::MaxValue() const { return fMaxValue; }
float YStatusBar::CurrentValue() const { return fCurrentValue; }

// Stores an empty text as an empty string, which HasStrings counts as present; SetTo clears the
// string instead.
void
YStatusBar::SetText(const char *text)
{
	Replace(&fText, text);
}

void
YStatusBar::SetTrailingText(const char *text)
{
	Replace(&fTrailingText, text);
}

void
YStatusBar::SetBarHeight(float height)
{
	if (height != fBarHeight && height >= 0)
		fBarHeight = height;
}

void
YStatusBar::SetMaxValue(float max)
{
	// Written as a negated test so that NaN is refused along with negative values. Zero is
	// allowed.
	if (max == fMaxValue || !(max >= 0))
		return;
	fMaxValue = max;
	// Keeps the value within 0 and the maximum: lowering the maximum to 50 with the value at 80
	// brings the value down to 50.
	if (fCurrentValue > fMaxValue)
		fCurrentValue = fMaxValue;
}

// A value outside 0 to fMaxValue drops the whole call, texts included. A null text leaves the
// present string as it is.
void
YStatusBar::SetTo(float value, const char *text, const char *trailingText)
{
	// NaN is outside the range too.
	if (!(value >= 0 && value <= fMaxValue))
		return;
	fCurrentValue = value;
	// Here an empty text clears the string.
	if (text != NULL)
		Replace(&fText, *text != '\0' ? text : NULL);
	if (trailingText != NULL)
		Replace(&fTrailingText, *trailingText != '\0' ? trailingText : NULL);
}

void
YStatusBar::Update(float delta, const char *text, const char *trailingText)
{
	// The sum is clamped, not refused: 90 plus 25 with a maximum of 100 gives 100, and 10 minus 30
	// gives 0. A NaN delta passes both comparisons and is then rejected by SetTo.
	float value = fCurrentValue + delta;
	if (value < 0 || fMaxValue < 0)
		value = 0;
	else if (value > fMaxValue)
		value = fMaxValue;
	SetTo(value, text, trailingText);
}

void
YStatusBar::Reset(const char *label, const char *trailingLabel)
{
	SetMaxValue(100);
	SetTo(0, "", "");
	// Unlike the texts in SetTo, a null label here removes the old one.
	Replace(&fLabel, label);
	Replace(&fTrailingLabel, trailingLabel);
}

void
YStatusBar::MessageReceived(YMessage *message)
{
	if (message->what != Y_RESET_STATUS_BAR && message->what != Y_UPDATE_STATUS_BAR) {
		YView::MessageReceived(message);
		return;
	}
	// A disabled bar swallows both messages: nothing changes and the base class does not see them.
	if (!IsEnabled())
		return;
	if (message->what == Y_RESET_STATUS_BAR) {
		// Strings the message lacks stay NULL, so a reset without labels removes those shown
		// before.
		const char *label = NULL, *trailingLabel = NULL;
		message->FindString("label", &label);
		message->FindString("trailing_label", &trailingLabel);
		Reset(label, trailingLabel);
	} else {
		float delta;
		// Without a delta the update is dropped, texts and redraw included.
		if (!message->FindFloat("delta", &delta))
			return;
		const char *text = NULL, *trailingText = NULL;
		message->FindString("text", &text);
		message->FindString("trailing_text", &trailingText);
		Update(delta, text, trailingText);
	}
	// The setters only change state; the redraw is requested here, so code calling them directly
	// has to invalidate the view itself.
	Invalidate(true);
}

// GetPreferredSize and Draw share this test, so they agree on whether the text line takes up room.
bool
YStatusBar::HasStrings() const
{
	return fLabel != NULL || fTrailingLabel != NULL || fText != NULL || fTrailingText != NULL;
}

void
YStatusBar::GetPreferredSize(float *width, float *height)
{
	YFont font;
	GetFont(&font);
	if (width != NULL) {
		// Starts from a margin of 20 and adds the widths of the strings present, with a floor of
		// 50: strings of 40 and 30 give 90, none gives 50.
		float w = 20;
		const char *strings[] = {fLabel, fTrailingLabel, fText, fTrailingText};
		for (const char *s : strings)
			w += s != NULL ? font.StringWidth(s) : 0;
		*width = w > 50 ? w : 50;
	}
	if (height != NULL) {
		// With the default bar height this is 20. An ascent of 10 and a descent of 3 add 18 for
		// the text line, making 38.
		float h = fBarHeight + 4;
		if (HasStrings()) {
			y_font_height fh;
			font.GetHeight(&fh);
			h += fh.ascent + fh.descent + 5;
		}
		*height = h;
	}
}

void
YStatusBar::DrawText(const char *text, YPoint where, y_rgb_color color, y_rgb_color shadow,
	bool enabled)
{
	if (!enabled) {
		// Embossed: the light copy one unit down-right under the shadow.
		SetHighColor(color);
		DrawString(text, where + YPoint(1, 1));
		// The shadow copy goes on last so that it lies over the light one.
		SetHighColor(shadow);
	} else
		SetHighColor(color);
	DrawString(text, where);
}

void
YStatusBar::Draw(YRect)
{
	const bool enabled = IsEnabled();
	const y_rgb_color viewColor = ViewColor();
	y_rgb_color light = y_ui_color(Y_SHINE_COLOR);
	y_rgb_color dark = y_ui_color(Y_SHADOW_COLOR);
	y_rgb_color bar = y_ui_color(Y_STATUS_BAR_COLOR);
	y_rgb_color text = y_ui_color(Y_PANEL_TEXT_COLOR);
	if (!enabled) {
		light.disable(viewColor);
		dark.disable(viewColor);
		bar.disable(viewColor);
		// For a disabled bar this becomes the light copy of the embossed text; shadow, computed
		// below, is the dark one.
		text = y_ui_color(Y_SHINE_COLOR).disable_copy(viewColor);
	}
	const y_rgb_color shadow = y_ui_color(Y_SHADOW_COLOR).disable_copy(viewColor);
	YFont font;
	GetFont(&font);
	y_font_height fh;
	font.GetHeight(&fh);
	const float space = font.Size() * font.Spacing();
	const YRect bounds = Bounds();

	PushState();
	SetLowColor(viewColor);
	// The text line: label and text from the left, trailing label and text from the right.
	const float baseline = bounds.top + fh.ascent + 1;
	YPoint pen(bounds.left, baseline);
	if (fLabel != NULL) {
		DrawText(fLabel, pen, text, shadow, enabled);
		pen.x += font.StringWidth(fLabel) + 1;
	}
	// Added even without a label, so the text always starts at least one space in from the left
	// edge.
	pen.x += space;
	if (fText != NULL)
		DrawText(fText, pen, text, shadow, enabled);
	pen = YPoint(bounds.right, baseline);
	if (fTrailingLabel != NULL) {
		// The right side is laid out leftwards. With the right edge at 200, a label 30 wide starts
		// at 169; a space of 4 and a text 20 wide then put the text at 144.
		pen.x -= font.StringWidth(fTrailingLabel) + 1;
		DrawText(fTrailingLabel, pen, text, shadow, enabled);
	}
	pen.x -= space;
	if (fTrailingText != NULL) {
		pen.x -= font.StringWidth(fTrailingText) + 1;
		DrawText(fTrailingText, pen, text, shadow, enabled);
	}

	// The bottom is a placeholder until the top is settled; the bar's height comes from
	// fBarHeight, not from the view's own height.
	YRect rect(bounds.left, bounds.top, bounds.right, 0);
	if (HasStrings())
		rect.top += fh.ascent + fh.descent + 5;
	rect.bottom = rect.top + fBarHeight;
	if (rect.IsValid()) {
		SetHighColor(light.mix_copy(0, 0, 0, 5));
		FillRect(rect);
		SetHighColor(light);
		StrokeRect(rect);
		// Painted over the light outline, leaving the left and top edges light and the bottom and
		// right ones dark.
		SetHighColor(dark);
		StrokeLine(rect.LeftBottom(), rect.RightBottom());
		StrokeLine(rect.RightBottom(), rect.RightTop());
		const YRect inside = rect.InsetByCopy(1, 1);
		if (inside.IsValid()) {
			// At the maximum the bar stays full without dividing, which also covers a maximum of
			// zero. Otherwise the fill is proportional: 25 of 100 in an inside starting at 1 and
			// 198 wide ends at 50.5.
			YRect filled = inside;
			if (fMaxValue > fCurrentValue)
				filled.right = inside.left + fCurrentValue * inside.Width() / fMaxValue;
			SetHighColor(bar);
			FillRect(filled);
		}
	}
	PopState();
}
