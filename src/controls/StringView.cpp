// YStringView: the text and its lines, the alignments, the preferred size and the drawing of the
// block of lines.

#include <yolxx/controls/StringView.h>

#include <math.h>

#include <yolxx/app/Archivable.h>
#include <yolxx/app/Message.h>
#include <yolxx/graphics/Font.h>
#include <yolxx/graphics/Region.h>
#include <yolxx/support/StringArray.h>

namespace {

// The font's line height and the gap between lines.
void
LineMetrics(const YView *view, float *ascent, float *height, float *gap)
{
	// The gap is a quarter of the line height rounded up: a height of 13 gives 3.25 and so 4.
	y_font_height fh;
	view->GetFontHeight(&fh);
	*ascent = fh.ascent;
	*height = fh.ascent + fh.descent;
	*gap = ceilf(*height / 4);
}

}	// namespace

YStringView::YStringView(YRect frame, const char *name, const char *text, uint32 resizingMode,
	uint32 flags)
	:
	YView(frame, name, resizingMode, flags),
	fLines(NULL),
	fAlignment(Y_ALIGN_LEFT),
	fVerticalAlignment(Y_ALIGN_TOP)
{
	// With no text fLines stays NULL, which CountLines reports as zero lines.
	if (text != NULL && *text != '\0') {
		fText = text;
		SplitText();
	}
	SetHighColor(y_ui_color(Y_PANEL_TEXT_COLOR));
	SetLowColor(ViewColor());
}

YStringView::YStringView(YMessage *)
	:
	YView(YRect(0, 0, -1, -1), NULL, 0, 0),
	fLines(NULL),
	fAlignment(Y_ALIGN_LEFT),
	fVerticalAlignment(Y_ALIGN_TOP)
{
}

YStringView::~YStringView()
{
	delete fLines;
}

YArchivable *
YStringView::Instantiate(YMessage *archive)
{
	if (!y_validate_instantiation(archive, "YStringView"))
		return NULL;
	return new YStringView(archive);
}

y_status_t
YStringView::Archive(YMessage *archive, bool deep) const
{
	if (archive == NULL)
		return Y_ERROR;
	YView::Archive(archive, deep);
	archive->AddString("class", "YStringView");
	return Y_OK;
}

void
YStringView::SplitText()
{
	// fLines is the split copy of fText that measuring and drawing work from, so this has to
	// follow every change of fText. The view owns the array and frees the old one here.
	delete fLines;
	fLines = fText.Length() > 0 ? fText.Split('\n', 0xFFFFFFFE) : NULL;
}

const char *
YStringView::Text() const
{
	return fText.String();
}

void
YStringView::SetText(const char *text)
{
	// Setting the same text again costs neither a split nor a redraw.
	if (fText == text)
		return;
	fText = text;
	SplitText();
	Invalidate(true);
}

y_alignment
YStringView::Alignment() const
{
	return fAlignment;
}

void
YStringView::SetAlignment(y_alignment alignment)
{
	if (alignment == fAlignment)
		return;
	fAlignment = alignment;
	Invalidate(true);
}

y_vertical_alignment
YStringView::VerticalAlignment() const
{
	return fVerticalAlignment;
}

void
YStringView::SetVerticalAlignment(y_vertical_alignment alignment)
{
	if (alignment == fVerticalAlignment)
		return;
	fVerticalAlignment = alignment;
	Invalidate(true);
}

int32
YStringView::CountLines() const
{
	return fLines != NULL ? fLines->CountItems() : 0;
}

void
YStringView::SetFont(const YFont *font, uint8 mask)
{
	// The mask may let only part of the font through, so the effective fonts before and after are
	// compared to see whether a redraw is needed.
	YFont before;
	GetFont(&before);
	YView::SetFont(font, mask);
	YFont after;
	GetFont(&after);
	if (after != before)
		Invalidate(true);
}

void
YStringView::GetPreferredSize(float *width, float *height)
{
	const int32 count = CountLines();
	if (width != NULL) {
		float widest = 0;
		YFont font;
		GetFont(&font);
		for (int32 i = 0; i < count; i++) {
			// Rounded up line by line, so the preferred width is never narrower than the widest
			// line.
			const float w = ceilf(font.StringWidth(*fLines->ItemAt(i)));
			widest = w > widest ? w : widest;
		}
		*width = widest;
	}
	// Gaps lie only between lines: three lines of 13 with a gap of 4 need 39 + 8 = 47. Draw
	// computes its block height with the same formula, and the two must stay in step.
	if (height != NULL) {
		float ascent, lineHeight, gap;
		LineMetrics(this, &ascent, &lineHeight, &gap);
		*height = count > 0 ? (float)count * lineHeight + (float)(count - 1) * gap : 0;
	}
}

void
YStringView::Draw(YRect updateRect)
{
	const int32 count = CountLines();
	if (Window() == NULL || count == 0)
		return;
	YRegion region;
	GetClippingRegion(&region);
	// A clipping region without rectangles is taken as no limit, so the update rectangle is used
	// alone. If the intersection is empty, the method returns before drawing.
	if (region.CountRects() > 0)
		region &= updateRect;
	else
		region.Set(updateRect);
	if (region.CountRects() == 0)
		return;

	y_rgb_color color = HighColor();
	if (!IsEnabled()) {
		// Disabled text is mixed with the view colour, taken at alpha 127, so that it fades
		// towards the background.
		y_rgb_color half = ViewColor();
		half.alpha = 127;
		color.mix(half);
	}
	float ascent, lineHeight, gap;
	LineMetrics(this, &ascent, &lineHeight, &gap);
	const float block = (float)count * lineHeight + (float)(count - 1) * gap;
	const YRect bounds = Bounds();
	// Top alignment starts at 0. In bounds from 0 to 100 a block of 47 starts at 53 for bottom and
	// 26.5 for middle; a block taller than the view starts above it.
	float y = 0;
	if (fVerticalAlignment == Y_ALIGN_BOTTOM)
		y = bounds.bottom - block;
	else if (fVerticalAlignment == Y_ALIGN_MIDDLE)
		y = (bounds.top + bounds.bottom) / 2 - block / 2;

	// The saved state matters beyond the clipping: the dimmed colour is set as the high colour
	// below, and the next Draw would dim it again if it were not restored.
	PushState();
	ConstrainClippingRegion(&region);
	SetDrawingMode(Y_OP_COPY);
	SetHighColor(color);
	SetLowColor(ViewColor());
	YFont font;
	GetFont(&font);
	// y advances in the loop header, so a blank line that is skipped still takes up its height and
	// gap.
	for (int32 i = 0; i < count; i++, y += lineHeight + gap) {
		const YString *line = fLines->ItemAt(i);
		const float w = line->Length() > 0 ? font.StringWidth(*line) : 0;
		if (!(w > 0))
			continue;
		float x = 0;
		if (fAlignment == Y_ALIGN_RIGHT)
			x = bounds.right - w;
		else if (fAlignment == Y_ALIGN_CENTER)
			x = (bounds.left + bounds.right) / 2 - w / 2;
		// Each line is aligned by its own width. y is the top of the line, and adding the ascent
		// and one unit gives the baseline.
		DrawString(line->String(), YPoint(x, y + ascent + 1));
	}
	PopState();
}
