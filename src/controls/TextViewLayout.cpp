// YTextView: the lines' geometry, hit tests, the region of a range, scrolling and drawing.

#include <yolxx/controls/TextView.h>

#include <yolxx/controls/ScrollView.h>
#include <yolxx/graphics/Font.h>
#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/support/UTF8.h>

#include "controls/TextViewData.h"

namespace {

// The bytes of the UTF-8 sequence at p, within the bytes left (at least 1).
int32
SequenceLength(const char *p, int32 left)
{
	uint8 lead = (uint8)*p;
	// A stray continuation byte (0x80 to 0xBF) or a lead of 0xF8 and above counts as one byte. The
	// result is never 0, so the walk in OffsetAt moves forward even through malformed text.
	int32 n = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : 1;
	// A sequence cut short ends before the first byte that does not continue it: E2 82 41
	// announces three bytes but gives 2, and 41 starts the next character.
	for (int32 i = 1; i < n; i++) {
		if (i >= left || ((uint8)p[i] & 0xC0) != 0x80)
			return i;
	}
	return n;
}

}	// namespace

float
YTextView::LineTop(int32 line) const
{
	const Line *record = LineRecord(line);
	return TextRect().top + (record != NULL ? record->top : 0);
}

// Finds the last line whose start is at or before the byte offset. It returns 0 for an empty table
// too, so callers must make sure a line exists before they use the record.
int32
YTextView::LineOfByte(int32 offset) const
{
	int32 low = 0, high = fLineCount - 1;
	while (low < high) {
		// The middle is rounded up because low moves to mid itself. With low 3 and high 4,
		// rounding down would give 3 again and the loop would never end.
		int32 mid = low + (high - low + 1) / 2;
		if (LineRecord(mid)->start <= offset)
			low = mid;
		else
			high = mid - 1;
	}
	return low;
}

// Gives the left edge of a byte's character, relative to the line's left. The byte counts from the
// line's start, not the text's, and is clamped to the line's length.
float
YTextView::XOfLineByte(const Line *line, int32 byte) const
{
	const char *text = fText.String() + line->start;
	if (byte <= 0)
		return 0;
	if (byte > line->length)
		byte = line->length;
	if (line->runs == NULL)
		return fPlainFont != NULL ? fPlainFont->font.StringWidth(text, byte) : 0;
	float x = 0;
	for (int32 i = 0; i < line->runs->count; i++) {
		const RunFont *font = FontOfLineRun(line, i);
		int32 from, to;
		RunPart(line, i, &from, &to);
		// The last run also takes a byte equal to its end, which gives the x after the line's last
		// character.
		if (byte < to || i + 1 == line->runs->count) {
			// Inside a run the gap before the character is added to the measured width: 30 wide
			// with a gap of 2 gives 32. At the run's first byte nothing is added, since GapAfter
			// of the run before is already in x.
			if (byte > from)
				x += font->font.StringWidth(text + from, byte - from) + font->gap;
			return x;
		}
		if (to > from)
			x += font->font.StringWidth(text + from, to - from);
		x += GapAfter(line, i);
	}
	return x;
}

float
YTextView::LineHeight(int32 line) const
{
	const Line *record = LineRecord(line);
	return record != NULL ? record->height : 0;
}

float
YTextView::LineWidth(int32 line) const
{
	const Line *record = LineRecord(line);
	return record != NULL ? record->width : 0;
}

float
YTextView::TextHeight(int32 startLine, int32 endLine) const
{
	const int32 count = fLineCount;
	if (startLine < 0 || count == 0)
		return 0;
	if (endLine < 0 || endLine >= count)
		endLine = count - 1;
	if (startLine > endLine)
		return 0;
	// The tops already hold the heights and gaps before each line.
	const Line *first = LineRecord(startLine);
	const Line *last = LineRecord(endLine);
	return last->top + last->height - first->top;
}

int32
YTextView::OffsetAt(int32 line, bool utf8) const
{
	const Line *record = LineRecord(line);
	if (record == NULL)
		return -1;
	return utf8 ? CharsOfBytes(record->start) : record->start;
}

int32
YTextView::LineAt(int32 offset, bool utf8) const
{
	if (offset < 0)
		return -1;
	if (utf8)
		offset = BytesOfChars(offset);
	// The offset just past the last byte belongs to no line here, so with an empty text even
	// offset 0 gives -1.
	if (offset < 0 || offset >= fText.Length())
		return -1;
	if (offset == 0)
		return 0;
	return LineOfByte(offset);
}

int32
YTextView::LineAt(YPoint point, bool mustBeVisible) const
{
	if ((fLineCount == 0))
		return -1;
	if (mustBeVisible) {
		YRegion visible = VisibleBoundsRegion();
		visible &= TextRect();
		if (!visible.Contains(point))
			return -1;
	}
	const float base = TextRect().top;
	int32 low = 0, high = fLineCount - 1;
	// Picks the last line whose top is at or above the point, so a y shared by one line's bottom
	// and the next one's top goes to the lower line.
	while (low < high) {
		int32 mid = low + (high - low + 1) / 2;
		if (base + LineRecord(mid)->top <= point.y)
			low = mid;
		else
			high = mid - 1;
	}
	const Line *line = LineRecord(low);
	const float top = base + line->top;
	// The search settles on a line even for a point above the first, below the last or in a gap
	// between two, so the hit is checked against the line's own extent.
	if (point.y < top || point.y > top + line->height)
		return -1;
	return low;
}

YPoint
YTextView::PointAt(int32 offset, float *height, bool wholeLine, bool utf8) const
{
	// The height is cleared first, so every failing return leaves 0 along with the point (-1, -1).
	if (height != NULL)
		*height = 0;
	const YPoint none(-1, -1);
	if (offset < 0)
		return none;
	if (utf8)
		offset = BytesOfChars(offset);
	const YRect rect = TextRect();
	if (offset < 0 || offset >= fText.Length() || !rect.IsValid() || (fLineCount == 0))
		return none;
	const Line *line = LineRecord(LineOfByte(offset));
	const int32 byte = offset - line->start;
	YPoint point(rect.left + XOfLineByte(line, byte), rect.top + line->top);
	float h = line->height;
	if (!wholeLine) {
		int32 index = 0;
		// Run offsets are relative to the line, so they compare with byte directly. The last run
		// starting at or before it wins.
		while (line->runs != NULL && index + 1 < line->runs->count
			&& line->runs->runs[index + 1].offset <= byte)
			index++;
		const RunFont *font = FontOfLineRun(line, index);
		if (font != NULL) {
			// Moves from the line's top to the run's own top on the shared baseline: a line ascent
			// of 12 and a font ascent of 9 put the point 3 lower.
			point.y += line->ascent - font->ascent;
			h = font->ascent + font->descent;
		}
	}
	if (!rect.Contains(point))
		return none;
	if (height != NULL)
		*height = h;
	return point;
}

int32
YTextView::OffsetAt(YPoint point, bool mustBeVisible, bool utf8) const
{
	const int32 index = LineAt(point, mustBeVisible);
	if (index < 0)
		return -1;
	const Line *line = LineRecord(index);
	const YRect rect = TextRect();
	// A point right of the last character's left edge keeps this default, the end of the line.
	int32 result = line->start + line->length;
	if (point.x <= rect.left) {
		result = line->start;
	} else {
		const char *text = fText.String() + line->start;
		const int32 runs = line->runs != NULL ? line->runs->count : 1;
		float pen = rect.left;
		bool found = false;
		for (int32 i = 0; i < runs && !found; i++) {
			const RunFont *font = FontOfLineRun(line, i);
			if (font == NULL)
				break;
			int32 from, to;
			RunPart(line, i, &from, &to);
			for (int32 p = from; p < to;) {
				// The gap goes before each character but the run's first, whose pen already
				// includes GapAfter of the previous run.
				const float left = p == from ? pen : pen + font->gap;
				// Takes the first character that starts at or right of the point. With characters
				// at 0, 10 and 20, an x of 4 gives the second one, not the one under the point.
				if (left >= point.x) {
					result = line->start + p;
					found = true;
					break;
				}
				const int32 n = SequenceLength(text + p, to - p);
				pen = left + font->font.StringWidth(text + p, n);
				p += n;
			}
			pen += GapAfter(line, i);
		}
	}
	return utf8 ? CharsOfBytes(result) : result;
}

// Covers start up to but not including end, one band per line, clipped to the text rect. A
// negative end means the end of the text. The region is emptied first, so a range that is refused
// leaves it empty.
void
YTextView::GetTextRegion(int32 start, int32 end, YRegion *region, bool utf8) const
{
	if (region == NULL)
		return;
	region->MakeEmpty();
	const YRect rect = TextRect();
	if (!rect.IsValid() || (fLineCount == 0))
		return;
	if (utf8) {
		start = BytesOfChars(start);
		end = end < 0 ? fText.Length() : BytesOfChars(end);
		if (end < 0)
			end = fText.Length();
	}
	if (start < 0 || start >= fText.Length())
		return;
	if (end < 0 || end > fText.Length())
		end = fText.Length();
	if (start >= end)
		return;
	const int32 first = LineOfByte(start);
	// Using end - 1 keeps out a line that merely begins at end.
	const int32 last = LineOfByte(end - 1);
	for (int32 i = first; i <= last; i++) {
		const Line *line = LineRecord(i);
		const float left = i == first ? XOfLineByte(line, start - line->start) : 0;
		// An end beyond the line's own length takes the full width. If a line starts at 0 with
		// length 5 and the next starts at 6, an end of 6 gives the first line's whole width.
		const float right = i == last && end - line->start <= line->length
			? XOfLineByte(line, end - line->start) : line->width;
		const float top = rect.top + line->top;
		YRect band = YRect(rect.left + left, top, rect.left + right, top + line->height) & rect;
		if (band.IsValid())
			region->Include(band);
	}
}

int32
YTextView::CurrentLine() const
{
	return fCurrentLine;
}

void
YTextView::GoToLine(int32 line)
{
	if (line < 0 || line >= fLineCount || line == fCurrentLine)
		return;
	// Set before scrolling, so the line becomes current even when ScrollToOffset has nothing to
	// scroll.
	fCurrentLine = line;
	ScrollToOffset(OffsetAt(line, false), false);
}

void
YTextView::ScrollToOffset(int32 offset, bool utf8)
{
	if (!ScrolledByParent())
		return;
	// Asks for the whole line's top rather than the run's, so a small font in a tall line does not
	// cut the line off above.
	const YPoint point = PointAt(offset, NULL, true, utf8);
	// ScrollTo(where) shows the content at -where at the left-top.
	if (Bounds().Contains(point) && !VisibleBounds().Contains(point))
		ScrollTo(YPoint(-point.x, -point.y));
}

void
YTextView::ScrollToSelection()
{
	ScrollToOffset(fSelectStart, false);
}

void
YTextView::GetPreferredSize(float *width, float *height)
{
	if (width != NULL) {
		float widest = 0;
		for (int32 i = 0; i < fLineCount; i++) {
			if (LineRecord(i)->width > widest)
				widest = LineRecord(i)->width;
		}
		*width = widest + fTextInsets[0] + fTextInsets[2] + 2;
	}
	if (height != NULL)
		*height = TextHeight(0, -1) + fTextInsets[1] + fTextInsets[3] + 2;
}

void
YTextView::Draw(YRect updateRect)
{
	const YRect rect = TextRect();
	if (!IsVisible() || fText.Length() == 0 || (fLineCount == 0) || !rect.IsValid())
		return;
	const YRect area = rect & updateRect;
	if (!area.IsValid())
		return;
	YRegion region;
	GetClippingRegion(&region);
	// An empty clipping region is taken as no clipping, and the whole area is drawn.
	if (region.CountRects() > 0)
		region &= area;
	else
		region.Set(area);
	if (region.CountRects() == 0)
		return;

	const bool disabled = !IsEnabled();
	const y_rgb_color viewColor = ViewColor();
	auto shown = [&](y_rgb_color color) {
		return disabled ? color.disable_copy(viewColor) : color;
	};

	// The clipping, colours, font and pen set from here on last until PopState at the end, so a
	// new early return belongs above this line.
	PushState();
	SetDrawingMode(Y_OP_COPY);
	SetPenSize(0);
	ConstrainClippingRegion(&region);
	SetLowColor(shown(fTextBackground));
	FillRect(area, Y_SOLID_LOW);

	// The check matters because GetTextRegion reads a negative end as the end of the text. The
	// highlight is filled after the background and before the text, so the glyphs stay on top.
	if (fSelectStart >= 0 && fSelectStart < fSelectEnd) {
		YRegion selection;
		GetTextRegion(fSelectStart, fSelectEnd, &selection, false);
		selection &= updateRect;
		if (selection.CountRects() > 0) {
			SetHighColor(shown(y_ui_color(Y_DOCUMENT_HIGHLIGHT_COLOR)));
			FillRegion(&selection);
		}
	}

	// The first line whose bottom reaches the region, then on while the tops are inside it.
	const YRect frame = region.Frame();
	int32 low = 0, high = fLineCount - 1;
	while (low < high) {
		int32 mid = low + (high - low) / 2;
		if (rect.top + LineRecord(mid)->top + LineRecord(mid)->height < frame.top)
			low = mid + 1;
		else
			high = mid;
	}
	const y_rgb_color cursor = shown(y_ui_color(Y_DOCUMENT_CURSOR_COLOR));
	for (int32 i = low; i < fLineCount; i++) {
		const Line *line = LineRecord(i);
		const float top = rect.top + line->top;
		if (top > frame.bottom)
			break;
		if (line->length == 0 || !region.Intersect(YRect(rect.left, top, rect.right,
				top + line->height)))
			continue;
		const char *text = fText.String() + line->start;
		const bool caret = fEditable && i == fCurrentLine;
		// The caret offset counts from the current line's start and is clamped, so a value left
		// from a longer line stays within this one.
		const int32 caretAt = fCaretOffset < 0 ? 0
			: fCaretOffset > line->length ? line->length : fCaretOffset;
		YPoint pen(rect.left, top + line->ascent + 1);

		if (line->runs == NULL) {
			SetHighColor(shown(y_rgb_color{0, 0, 0, 255}));
			if (fPlainFont != NULL)
				SetFont(&fPlainFont->font, Y_FONT_ALL);
			DrawString(text, line->length, pen);
			if (caret && fPlainFont != NULL) {
				const float x = pen.x + (caretAt > 0
					? fPlainFont->font.StringWidth(text, caretAt) : 0);
				SetHighColor(cursor);
				FillRect(YRect(x, top, x, top + line->height));
			}
			continue;
		}
		for (int32 r = 0; r < line->runs->count; r++) {
			const y_text_run &run = line->runs->runs[r];
			const RunFont *font = FontOfLineRun(line, r);
			int32 from, to;
			RunPart(line, r, &from, &to);
			const float width = to > from ? font->font.StringWidth(text + from, to - from) : 0;
			SetHighColor(shown(run.color));
			SetFont(&font->font, Y_FONT_ALL);
			if (to > from)
				DrawString(text + from, to - from, pen);
			if (run.underline)
				StrokeLine(pen, YPoint(pen.x + width, pen.y));
			const bool last = r + 1 == line->runs->count;
			// A caret on the border of two runs is drawn by the one that starts there: with runs 0
			// to 5 and 5 to 9, offset 5 belongs to the second. The last run also takes its own
			// end.
			if (caret && caretAt >= from && (caretAt < to || (last && caretAt <= to))) {
				const float x = pen.x + (caretAt > from
					? font->font.StringWidth(text + from, caretAt - from) : 0);
				SetHighColor(cursor);
				// The pen sits 1 below the line's ascent, so taking 1 off again matches the top
				// and height PointAt gives for a run.
				FillRect(YRect(x, pen.y - font->ascent - 1, x, pen.y + font->descent - 1));
			}
			pen.x += width + GapAfter(line, r);
			if (pen.x > rect.right)
				break;
		}
	}
	PopState();
}

// A missing parent or one of another type fails the cast, and a scroll view that targets another
// view does not count either.
bool
YTextView::ScrolledByParent() const
{
	const YScrollView *scrollView = dynamic_cast<const YScrollView *>(Parent());
	return scrollView != NULL && scrollView->Target() == this;
}
