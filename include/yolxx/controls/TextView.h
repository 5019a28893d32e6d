#pragma once
// YTextView: multi-line UTF-8 text with styled runs (font, colour, underline), a selection
// highlight and a caret mark, shown inside a text rect of the view. It keeps a table of line
// records that is rebuilt from the text after every insertion, deletion and change of the
// stylable flag, measures lines from the runs, answers hit tests between offsets, points and
// lines, builds the region covering a range and scrolls its scroll view to an offset.
//
// It has no keyboard or mouse handling of its own: the text changes only through the operations
// below, and none of them redraws (the caller invalidates; only SetTextBackground redraws).
// Offsets are byte offsets unless an operation's utf8 flag is true, in which case they count
// characters.
//
// Layout: line 0's top is the text rect's top; each further line starts one gap (2 + one unit)
// below the previous line's bottom, the lines' heights being the largest ascent + descent of
// their runs' fonts. A line's baseline is its top + its ascent + 1.
//
// Threads: a view; attached, it belongs to its window's thread, and other threads hold the
// window's lock. Detached, one thread at a time.

#include <yolxx/graphics/FontDefs.h>
#include <yolxx/graphics/GraphicsDefs.h>
#include <yolxx/graphics/Point.h>
#include <yolxx/graphics/Rect.h>
#include <yolxx/graphics/Region.h>
#include <yolxx/interface/View.h>
#include <yolxx/support/String.h>
#include <yolxx/support/SupportDefs.h>

#include <stddef.h>

class YFile;
class YFont;

// One run: from offset on (bytes, from the start of the text, or of the line in a line's runs)
// the text is drawn in this font and colour.
struct y_text_run {
	int32 offset;
	_y_font_desc font;
	y_rgb_color color;
	bool underline;
};

// count runs, ordered by offset; malloc'd (YTextView::AllocRunArray gives one of a size).
struct y_text_run_array {
	int32 count;
	y_text_run runs[1];
};

class YOLXX_EXPORT YTextView : public YView {
public:
	// Empty text, one run at 0 in yol_plain_font, black, no underline; editable, selectable and
	// stylable; no byte limit (0x7FFFFFFF); no selection; the background the document colour.
	YTextView(YRect frame, const char *name, YRect textRect, uint32 resizingMode, uint32 flags);
	// The same with the first run's font (NULL: yol_plain_font) and colour (NULL: black).
	YTextView(YRect frame, const char *name, YRect textRect, const YFont *font,
		const y_rgb_color *color, uint32 resizingMode, uint32 flags);
	virtual ~YTextView();

	// A malloc'd array of count runs (count at least 1), zeroed but for its count; NULL when
	// memory runs out. Free it with free().
	static y_text_run_array *AllocRunArray(int32 count);
	// The run of a font, colour and underline flag.
	static y_text_run MakeRun(int32 offset, const YFont &font, y_rgb_color color,
		bool underline = false);

	virtual void Draw(YRect updateRect);
	// Does nothing: the text rect keeps its insets.
	virtual void FrameResized(float newWidth, float newHeight);
	// Width: the widest line + left and right insets + 2; height: TextHeight over all lines +
	// top and bottom insets + 2.
	virtual void GetPreferredSize(float *width, float *height);

	// ---- settings
	// An invalid rect stands for Bounds(); only the insets from the bounds are kept. Nothing is
	// redrawn or rescanned.
	void SetTextRect(YRect rect);
	YRect TextRect() const;
	// A new colour is stored and the view redrawn.
	void SetTextBackground(y_rgb_color color);
	y_rgb_color TextBackground() const;
	// Negative means 0x7FFFFFFF; a longer text is cut, back to its last whole character.
	void SetMaxBytes(int32 max);
	int32 MaxBytes() const;
	// A change rescans the lines: without style every line is drawn in yol_plain_font, black.
	void SetStylable(bool stylable);
	bool IsStylable() const;
	// Only decides whether the caret is drawn.
	virtual void MakeEditable(bool editable = true);
	bool IsEditable() const;
	// Only stored.
	virtual void MakeSelectable(bool selectable = true);
	bool IsSelectable() const;

	// ---- text
	// The buffer, NULL while empty.
	const char *Text() const;
	int32 TextLength() const;
	int32 TextChars() const;
	// 0 outside the text.
	char ByteAt(int32 offset) const;
	// As YString::CharAt.
	const char *CharAt(int32 index, uint8 *length = NULL) const;
	int32 CountLines() const;
	// Copies at most bufferSize bytes of the range (length bytes, characters with utf8; negative:
	// to the end; cut at the end) without a terminating NUL. Nothing for bufferSize <= 0, a
	// negative offset, length 0 or an empty text.
	void GetText(int32 offset, int32 length, char *buffer, int32 bufferSize, bool utf8) const;
	// The byte form with bufferSize = length.
	void GetText(int32 offset, int32 length, char *buffer) const;

	// Inserts the first length bytes (characters with utf8; negative: all) at offset (negative:
	// the end), cut to what the byte limit leaves, back to a whole character. Runs at or after
	// the offset move on; the given runs (offsets relative to the inserted text) are put in.
	void Insert(int32 offset, const char *text, int32 length, const y_text_run_array *runs = NULL,
		bool utf8 = false);
	// At the selection start, or at the end without a selection.
	void Insert(const char *text, int32 length, const y_text_run_array *runs = NULL,
		bool utf8 = false);
	void Insert(const char *text, const y_text_run_array *runs = NULL, bool utf8 = false);
	// Removes [start, end) (an end that is negative or beyond the text: the end).
	void Delete(int32 start, int32 end, bool utf8 = false);
	void SetText(const char *text, const y_text_run_array *runs = NULL, bool utf8 = false);
	void SetText(const char *text, int32 length, const y_text_run_array *runs = NULL,
		bool utf8 = false);
	// Deletes everything, then inserts up to size bytes read from the file at offset, at most the
	// byte limit and what the file holds; the file's position is put back. A NUL byte ends the
	// text.
	void SetText(YFile *file, int64 offset, int32 size, const y_text_run_array *runs = NULL,
		bool utf8 = false);
	// The runs of the whole text: a malloc'd copy the caller frees, NULL when memory runs out.
	y_text_run_array *RunArray() const;

	// ---- selection
	// See the header of the implementation: a start not below the end clears the selection.
	virtual void Select(int32 start, int32 end, bool utf8 = false);
	// True and the offsets of a valid selection, else false and 0, 0. Either may be NULL.
	bool GetSelection(int32 *start, int32 *end, bool utf8 = false) const;

	// ---- lines and hit tests
	// 0 for a line that does not exist.
	float LineHeight(int32 line) const;
	float LineWidth(int32 line) const;
	// The heights of the lines plus one gap between each two; an end that is negative or beyond
	// the table is the last line; 0 for a negative start.
	float TextHeight(int32 startLine, int32 endLine) const;
	// The offset of the line's first byte (character with utf8); -1 for no such line.
	int32 OffsetAt(int32 line, bool utf8 = false) const;
	// The line holding the offset (its newline included); -1 outside the text.
	int32 LineAt(int32 offset, bool utf8 = false) const;
	// The line whose band holds the point's y; -1 in a gap, below the last line, or, with
	// mustBeVisible, outside the visible part of the text rect.
	int32 LineAt(YPoint point, bool mustBeVisible = true) const;
	// The left edge of the offset: with wholeLine the line's top and height, else the top and
	// height of the run's font. (-1, -1) and height 0 when there is none.
	YPoint PointAt(int32 offset, float *height = NULL, bool wholeLine = false,
		bool utf8 = false) const;
	// The offset of the first character whose left edge lies at or right of the point, the
	// line's end when none; -1 without a line.
	int32 OffsetAt(YPoint point, bool mustBeVisible = true, bool utf8 = false) const;
	// The rects covering [start, end) line by line, cut to the text rect; emptied first.
	void GetTextRegion(int32 start, int32 end, YRegion *region, bool utf8 = false) const;

	int32 CurrentLine() const;
	// A line that exists and is not the current one becomes current and is scrolled to.
	void GoToLine(int32 line);
	// Only inside a YScrollView whose target is this view: an offset in the bounds but out of the
	// visible bounds becomes the view's left-top.
	virtual void ScrollToOffset(int32 offset, bool utf8 = false);
	void ScrollToSelection();

private:
	YTextView(const YTextView &) = delete;
	YTextView &operator=(const YTextView &) = delete;

	struct Line;
	struct RunFont;

	// The parent is a scroll view whose target is this view.
	bool ScrolledByParent() const;
	void InitData(YRect textRect, const YFont *font, const y_rgb_color *color);
	void Rescan();
	// Width, height and ascent of a line from its runs (or the plain font).
	void Measure(Line *line) const;
	// Into the global runs, replacing one at the same offset.
	void PutRun(const y_text_run &run);
	// Runs that start at or past the end of a text style nothing: gone (never the first).
	void DropTrailingRuns();
	void FreeLines();
	// Room for count lines and bytes of line runs; false when memory runs out.
	bool ReserveLines(int32 count, size_t poolBytes);
	// The cached fonts of the global runs, rebuilt with the lines.
	void BuildRunFonts();
	void FreeRunFonts();
	Line *LineRecord(int32 line) const;
	// The line holding a byte offset (0 .. length); the last line for the end.
	int32 LineOfByte(int32 offset) const;
	const RunFont *FontOfLineRun(const Line *line, int32 index) const;
	// The part of a line's run index: its start and end in line bytes.
	void RunPart(const Line *line, int32 index, int32 *start, int32 *end) const;
	float GapAfter(const Line *line, int32 index) const;
	// x from the text rect's left of a byte within a line (gaps included).
	float XOfLineByte(const Line *line, int32 byte) const;
	float LineTop(int32 line) const;
	// Byte offset of a character index (the end for the character count), -1 outside.
	int32 BytesOfChars(int32 chars) const;
	int32 CharsOfBytes(int32 bytes) const;
	// The last whole-character end at or before bytes within text.
	static int32 WholeCharacters(const char *text, int32 bytes, int32 available);

	float fTextInsets[4];
	YString fText;
	y_text_run_array *fRuns;
	bool fEditable;
	bool fSelectable;
	bool fStylable;
	int32 fMaxBytes;
	int32 fSelectStart;
	int32 fSelectEnd;
	// The line table: one record per line, rebuilt as a whole by every rescan into storage
	// kept from one rescan to the next (the lines' runs in one pool beside it).
	Line *fLines;
	int32 fLineCount;
	int32 fLineCapacity;
	void *fLinePool;
	size_t fLinePoolSize;
	int32 fCurrentLine;
	int32 fCaretOffset;
	y_rgb_color fTextBackground;
	// The run an empty run array starts again from.
	y_text_run fFirstRun;
	// One font per global run, parallel to fRuns; owned.
	RunFont *fRunFonts;
	int32 fRunFontCount;
	// For the lines without runs.
	RunFont *fPlainFont;
};
