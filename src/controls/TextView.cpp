// YTextView: the text, its runs and the line table; editing and the settings. Hit tests, the
// region of a range, scrolling and drawing are in TextViewLayout.cpp.

#include <yolxx/controls/TextView.h>

#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include <new>

#include <yolxx/graphics/Font.h>
#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/storage/File.h>
#include <yolxx/storage/StorageDefs.h>
#include <yolxx/support/List.h>
#include <yolxx/support/UTF8.h>

#include "controls/TextViewData.h"
#include "support/Alloc.h"

namespace {

// The largest int32. Using it for no limit lets Insert work out the room left without a special
// case.
constexpr int32 kNoLimit = 0x7FFFFFFF;

size_t
RunArraySize(int32 count)
{
	// Counted from where the runs begin, so the header is included once whatever number of runs
	// the struct itself declares.
	return offsetof(y_text_run_array, runs) + (size_t)count * sizeof(y_text_run);
}

y_text_run_array *
CopyRuns(const y_text_run *runs, int32 count)
{
	y_text_run_array *copy = YTextView::AllocRunArray(count);
	if (copy != NULL)
		memcpy(copy->runs, runs, (size_t)count * sizeof(y_text_run));
	return copy;
}

// The index of the last run at or before offset (0 when none is).
int32
RunAt(const y_text_run_array *runs, int32 offset)
{
	int32 low = 0, high = runs->count - 1;
	while (low < high) {
		// Rounded up, so that low = mid makes progress. With low 0 and high 1, rounding down would
		// give mid 0 again and the loop would not end.
		int32 mid = low + (high - low + 1) / 2;
		if (runs->runs[mid].offset <= offset)
			low = mid;
		else
			high = mid - 1;
	}
	return low;
}

}	// namespace

y_text_run_array *
YTextView::AllocRunArray(int32 count)
{
	// Returns NULL for a count below 1, and bounds it so that the size in bytes stays within 31
	// bits. The array comes from yol_malloc and is released with yol_free.
	if (count < 1 || (size_t)count > (0x7FFFFFFF - sizeof(y_text_run_array)) / sizeof(y_text_run))
		return NULL;
	y_text_run_array *runs = static_cast<y_text_run_array *>(yol_malloc(RunArraySize(count)));
	if (runs == NULL)
		return NULL;
	memset(runs, 0, RunArraySize(count));
	runs->count = count;
	return runs;
}

y_text_run
YTextView::MakeRun(int32 offset, const YFont &font, y_rgb_color color, bool underline)
{
	y_text_run run;
	// Clears the padding and whatever is not set below, as runs are copied around as raw memory.
	memset(&run, 0, sizeof(run));
	run.offset = offset;
	font.GetFamilyAndStyle(&run.font.family, &run.font.style);
	run.font.size = font.Size();
	run.font.spacing = font.Spacing();
	run.font.shear = font.Shear();
	run.font.bold = font.IsBoldStyle();
	run.color = color;
	run.underline = underline;
	return run;
}

YTextView::YTextView(YRect frame, const char *name, YRect textRect, uint32 resizingMode,
	uint32 flags)
	:
	YView(frame, name, resizingMode, flags)
{
	InitData(textRect, NULL, NULL);
}

YTextView::YTextView(YRect frame, const char *name, YRect textRect, const YFont *font,
	const y_rgb_color *color, uint32 resizingMode, uint32 flags)
	:
	YView(frame, name, resizingMode, flags)
{
	InitData(textRect, font, color);
}

void
YTextView::InitData(YRect textRect, const YFont *font, const y_rgb_color *color)
{
	for (float &inset : fTextInsets)
		inset = 0;
	fRuns = NULL;
	fEditable = true;
	fSelectable = true;
	fStylable = true;
	fMaxBytes = kNoLimit;
	fSelectStart = -1;
	fSelectEnd = -1;
	fCurrentLine = 0;
	fCaretOffset = 0;
	fTextBackground = y_ui_color(Y_DOCUMENT_BACKGROUND_COLOR);
	fRunFonts = NULL;
	fRunFontCount = 0;
	fPlainFont = NULL;
	fLines = NULL;
	fLineCount = 0;
	fLineCapacity = 0;
	fLinePool = NULL;
	fLinePoolSize = 0;

	// Kept as the fallback style, for when there is no run array to take one from. Without a font
	// given it uses the plain font, and failing that a default one.
	fFirstRun = MakeRun(0, font != NULL ? *font : (yol_plain_font != NULL ? *yol_plain_font
		: YFont()), color != NULL ? *color : y_rgb_color{0, 0, 0, 255});
	fRuns = CopyRuns(&fFirstRun, 1);
	SetTextRect(textRect);
}

YTextView::~YTextView()
{
	// The run arrays of the lines lie inside fLinePool, so freeing the table and the pool releases
	// them all.
	FreeLines();
	yol_free(fLines);
	yol_free(fLinePool);
	FreeRunFonts();
	yol_free(fRuns);
}

// ---- settings

void
YTextView::FrameResized(float, float)
{
}

void
YTextView::SetTextRect(YRect rect)
{
	YRect bounds = Bounds();
	if (!rect.IsValid())
		rect = bounds;
	// Left and top are kept as they are, right and bottom as distances from the view's edges, so
	// the rectangle follows a resize. In a view of width 200 a right edge of 190 is kept as 10,
	// and at width 300 TextRect ends at 290. Lines break only at newlines, so the line table does
	// not depend on this.
	fTextInsets[0] = rect.left;
	fTextInsets[1] = rect.top;
	fTextInsets[2] = bounds.right - rect.right;
	fTextInsets[3] = bounds.bottom - rect.bottom;
}

YRect
YTextView::TextRect() const
{
	YRect rect = Bounds();
	rect.left += fTextInsets[0];
	rect.top += fTextInsets[1];
	rect.right -= fTextInsets[2];
	rect.bottom -= fTextInsets[3];
	return rect;
}

void
YTextView::SetTextBackground(y_rgb_color color)
{
	if (color == fTextBackground)
		return;
	fTextBackground = color;
	Invalidate(true);
}

y_rgb_color
YTextView::TextBackground() const
{
	return fTextBackground;
}

void
YTextView::SetMaxBytes(int32 max)
{
	if (max < 0)
		max = kNoLimit;
	if (max == fMaxBytes)
		return;
	fMaxBytes = max;
	// The cut moves back to a character boundary. With "aé" and a limit of 2, byte 2 is inside the
	// second character, so only "a" stays.
	if (fText.Length() > max)
		Delete(WholeCharacters(fText.String(), max, fText.Length()), -1, false);
}

int32
YTextView::MaxBytes() const
{
	return fMaxBytes;
}

void
YTextView::SetStylable(bool stylable)
{
	if (stylable == fStylable)
		return;
	fStylable = stylable;
	// The runs themselves are kept. While styling is off the lines are laid out without them in
	// the plain font, and they count again once it is turned on.
	Rescan();
}

bool
YTextView::IsStylable() const
{
	return fStylable;
}

void
YTextView::MakeEditable(bool editable)
{
	fEditable = editable;
}

bool
YTextView::IsEditable() const
{
	return fEditable;
}

void
YTextView::MakeSelectable(bool selectable)
{
	fSelectable = selectable;
}

bool
YTextView::IsSelectable() const
{
	return fSelectable;
}

// ---- text

const char *
YTextView::Text() const
{
	return fText.String();
}

int32
YTextView::TextLength() const
{
	return fText.Length();
}

int32
YTextView::TextChars() const
{
	return fText.CountChars();
}

char
YTextView::ByteAt(int32 offset) const
{
	if (offset < 0 || offset >= fText.Length())
		return 0;
	return fText[offset];
}

const char *
YTextView::CharAt(int32 index, uint8 *length) const
{
	return fText.CharAt(index, length);
}

int32
YTextView::CountLines() const
{
	return fLineCount;
}

int32
YTextView::BytesOfChars(int32 chars) const
{
	if (chars < 0)
		return -1;
	if (chars == 0)
		return 0;
	const char *at = y_utf8_at(fText.String(), chars, NULL);
	if (at != NULL)
		return (int32)(at - fText.String());
	// The place behind the last character is valid, anything further gives -1. In "aé" 1 gives 1,
	// 2 gives 3 and 3 gives -1.
	return chars == fText.CountChars() ? fText.Length() : -1;
}

int32
YTextView::CharsOfBytes(int32 bytes) const
{
	if (bytes <= 0 || fText.Length() == 0)
		return 0;
	return y_utf8_strlen_etc(fText.String(), bytes);
}

int32
YTextView::WholeCharacters(const char *text, int32 bytes, int32 available)
{
	// The loop below reads text[bytes], which this test keeps inside the available bytes. The
	// result may be 0 when not even the first character fits.
	if (bytes >= available)
		return available;
	// A continuation byte at the cut belongs to a character the cut would split.
	while (bytes > 0 && ((uint8)text[bytes] & 0xC0) == 0x80)
		bytes--;
	return bytes;
}

void
YTextView::GetText(int32 offset, int32 length, char *buffer, int32 bufferSize, bool utf8) const
{
	if (buffer == NULL || bufferSize <= 0 || offset < 0 || length == 0 || fText.Length() == 0)
		return;
	int32 start = offset, end;
	if (utf8) {
		start = BytesOfChars(offset);
		if (start < 0)
			return;
		end = length < 0 ? fText.Length() : BytesOfChars(offset + length);
		if (end < 0 || length > 0x7FFFFFFF - offset)
			end = fText.Length();
	} else {
		if (start >= fText.Length())
			return;
		// Compared by subtraction, because start + length could overflow for a large length.
		end = length < 0 || length > fText.Length() - start ? fText.Length() : start + length;
	}
	int32 count = end - start;
	// The buffer gets at most bufferSize bytes and no terminator.
	if (count > bufferSize)
		count = bufferSize;
	if (count > 0)
		memcpy(buffer, fText.String() + start, (size_t)count);
}

void
YTextView::GetText(int32 offset, int32 length, char *buffer) const
{
	GetText(offset, length, buffer, length, false);
}

y_text_run_array *
YTextView::RunArray() const
{
	return fRuns != NULL ? CopyRuns(fRuns->runs, fRuns->count) : NULL;
}

void
YTextView::Insert(int32 offset, const char *text, int32 length, const y_text_run_array *runs,
	bool utf8)
{
	if (text == NULL || *text == 0 || length == 0)
		return;
	const int32 textLength = fText.Length();
	// A negative offset appends and one past the end is ignored. With utf8 set, offset, length and
	// the offsets in the given runs count characters; from here on all is turned into bytes.
	if (offset > (utf8 ? fText.CountChars() : textLength))
		return;
	if (offset < 0)
		offset = textLength;
	else if (utf8)
		offset = BytesOfChars(offset);
	if (offset < 0)
		return;

	// The bytes to insert: never past the text's terminator.
	int32 available = (int32)strnlen(text, length < 0 || utf8 ? 0x7FFFFFFF : (size_t)length);
	int32 count = available;
	if (utf8 && length >= 0) {
		const char *at = y_utf8_at(text, length, NULL);
		if (at != NULL)
			count = (int32)(at - text);
	}
	// What the byte limit still allows. A longer text is cut at a whole character, and if none
	// fits nothing is inserted.
	const int32 room = fMaxBytes - textLength;
	if (room <= 0)
		return;
	if (count > room)
		count = WholeCharacters(text, room, available);
	if (count <= 0)
		return;
	int32 before = fText.Length();
	fText.Insert(text, count, offset);
	if (fText.Length() != before + count)
		return;	// out of memory: the text is as it was

	// The given runs, with their offsets in bytes of the inserted text.
	YList given;
	for (int32 i = 0; runs != NULL && i < runs->count; i++) {
		int32 at = runs->runs[i].offset;
		if (utf8 && at > 0) {
			const char *p = y_utf8_at(text, at, NULL);
			at = p != NULL ? (int32)(p - text) : -1;
		}
		// Runs that would start behind the inserted bytes are left out, for instance when the
		// limit shortened the text. The list holds pointers to the caller's runs, which are not
		// changed.
		if (at >= 0 && at < count)
			given.AddItem(const_cast<y_text_run *>(&runs->runs[i]));
	}
	const bool givenAtStart = !given.IsEmpty()
		&& static_cast<y_text_run *>(given.FirstItem())->offset == 0;

	// The runs at or after the offset move on. Text put in at 0 without a run of its own takes
	// the first run's style, so that run stays at 0: no text is ever without a run.
	for (int32 i = 0; fRuns != NULL && i < fRuns->count; i++) {
		y_text_run &run = fRuns->runs[i];
		// With runs at 0 and 5, inserting 3 bytes at 5 moves the second run to 8, so the new text
		// takes the style in front of it.
		if (run.offset >= offset && (run.offset > 0 || givenAtStart))
			run.offset += count;
	}
	// The old runs must have moved first: PutRun searches by offset and needs the array in order.
	// The list holds the caller's offsets, so character offsets are turned into bytes once more.
	for (int32 i = 0; i < given.CountItems(); i++) {
		y_text_run run = *static_cast<y_text_run *>(given.ItemAt(i));
		if (utf8 && run.offset > 0)
			run.offset = (int32)(y_utf8_at(text, run.offset, NULL) - text);
		run.offset += offset;
		PutRun(run);
	}

	DropTrailingRuns();
	Rescan();
	// Text put in at or before the selection moves it, text inside makes it longer, and text at
	// its end leaves it. With 4 to 8 selected, 3 bytes at 4 give 7 to 11, at 6 they give 4 to 11.
	if (fSelectStart >= 0 && fSelectStart < fSelectEnd && fSelectEnd > offset) {
		if (fSelectStart >= offset)
			fSelectStart += count;
		fSelectEnd += count;
	}
}

void
YTextView::PutRun(const y_text_run &run)
{
	if (fRuns == NULL)
		return;
	int32 index = RunAt(fRuns, run.offset);
	// Two runs at one offset would leave the first without text, so the new run takes the old
	// one's place.
	if (fRuns->runs[index].offset == run.offset) {
		fRuns->runs[index] = run;
		return;
	}
	// RunAt gives 0 even when the first run starts later; then the new run goes in front of it.
	if (fRuns->runs[index].offset < run.offset)
		index++;
	y_text_run_array *grown = static_cast<y_text_run_array *>(
		yol_realloc(fRuns, RunArraySize(fRuns->count + 1)));
	if (grown == NULL)
		return;	// the text keeps the style around it
	fRuns = grown;
	memmove(&fRuns->runs[index + 1], &fRuns->runs[index],
		(size_t)(fRuns->count - index) * sizeof(y_text_run));
	fRuns->runs[index] = run;
	fRuns->count++;
}

void
YTextView::DropTrailingRuns()
{
	// One run stays in any case, and an empty text keeps its runs, so there is a style for the
	// next text.
	while (fRuns != NULL && fRuns->count > 1 && fText.Length() > 0
		&& fRuns->runs[fRuns->count - 1].offset >= fText.Length())
		fRuns->count--;
}

void
YTextView::Insert(const char *text, int32 length, const y_text_run_array *runs, bool utf8)
{
	// Goes in at the start of the selection, which is not replaced, or at the end of the text when
	// nothing is selected.
	int32 at = fSelectStart >= 0 && fSelectStart < fSelectEnd ? fSelectStart : -1;
	if (utf8 && at >= 0)
		at = CharsOfBytes(at);
	Insert(at, text, length, runs, utf8);
}

void
YTextView::Insert(const char *text, const y_text_run_array *runs, bool utf8)
{
	Insert(text, -1, runs, utf8);
}

void
YTextView::Delete(int32 start, int32 end, bool utf8)
{
	const int32 textLength = fText.Length();
	if (textLength == 0 || start < 0)
		return;
	if (utf8) {
		start = BytesOfChars(start);
		// An end past the last character comes back as -1, which below means the end of the text.
		end = end < 0 ? -1 : BytesOfChars(end);
		if (start < 0)
			return;
	}
	if (end < 0 || end > textLength)
		end = textLength;
	if (start >= end)
		return;
	const int32 removed = end - start;
	fText.Remove(start, removed);
	if (fText.Length() != textLength - removed)
		return;

	if (fText.Length() == 0 || fRuns == NULL) {
		// An emptied text keeps the style of its last run, moved to 0, so text inserted next looks
		// the same. The run is copied out before the array is freed.
		y_text_run last = fRuns != NULL ? fRuns->runs[fRuns->count - 1] : fFirstRun;
		last.offset = 0;
		yol_free(fRuns);
		fRuns = CopyRuns(&last, 1);
	} else {
		// Runs before the range stay; of those inside it only the last stays, at its start;
		// those behind it move back. A run at the range's end makes the one inside empty.
		int32 kept = 0;
		// With runs at 0, 4, 6 and 10, deleting 3 to 8 keeps 0, moves the run at 6 to 3 and the
		// one at 10 to 5. A run at exactly 8 would land on 3 itself and the inner one would go.
		// Writing in place works because kept does not get ahead of the run being read.
		int32 insideLast = -1;
		y_text_run *runs = fRuns->runs;
		for (int32 i = 0; i < fRuns->count; i++) {
			y_text_run run = runs[i];
			if (run.offset < start) {
				runs[kept++] = run;
				continue;
			}
			if (run.offset < end) {
				insideLast = i;
				continue;
			}
			if (insideLast >= 0) {
				if (run.offset > end) {
					runs[kept] = runs[insideLast];
					runs[kept++].offset = start;
				}
				insideLast = -1;
			}
			run.offset -= removed;
			runs[kept++] = run;
		}
		if (insideLast >= 0) {
			runs[kept] = runs[insideLast];
			runs[kept++].offset = start;
		}
		if (kept == 0) {
			runs[0] = fFirstRun;
			kept = 1;
		}
		fRuns->count = kept;
		DropTrailingRuns();
	}

	Rescan();
	if (fSelectStart >= 0 && fSelectStart < fSelectEnd && start < fSelectEnd) {
		if (fSelectStart >= start) {
			if (end >= fSelectEnd) {
				fSelectStart = fSelectEnd = -1;
			} else {
				fSelectStart -= removed;
				// The deletion took the front of the selection as well. With 5 to 10 selected,
				// deleting 3 to 7 gives 1 for the start, which is raised to 3, and 6 for the end.
				if (fSelectStart < start)
					fSelectStart = start;
				fSelectEnd -= removed;
			}
		} else if (end >= fSelectEnd) {
			// The tail of the selection is gone: with 2 to 6 selected, deleting 4 to 9 leaves 2 to
			// 4.
			fSelectEnd = start;
		} else {
			fSelectEnd -= removed;
		}
	}
}

void
YTextView::SetText(const char *text, const y_text_run_array *runs, bool utf8)
{
	SetText(text, -1, runs, utf8);
}

void
YTextView::SetText(const char *text, int32 length, const y_text_run_array *runs, bool utf8)
{
	Delete(0, -1, false);
	// Delete returns early on an empty text, so a view whose line table was not built yet gets it
	// here, even if nothing is inserted afterwards.
	if ((fLineCount == 0))
		Rescan();
	Insert(0, text, length, runs, utf8);
}

void
YTextView::SetText(YFile *file, int64 offset, int32 size, const y_text_run_array *runs,
	bool utf8)
{
	Delete(0, -1, false);
	if ((fLineCount == 0))
		Rescan();
	if (file == NULL || size <= 0 || offset < 0 || file->InitCheck() != Y_OK)
		return;
	// The caller's place in the file is put back after finding the size and again after reading.
	const int64 position = file->Position();
	const int64 fileSize = file->Seek(0, Y_SEEK_END);
	if (position >= 0)
		file->Seek(position, Y_SEEK_SET);
	// 64-bit sums: size + 1 overflows 32 bits at the largest size.
	int64 want = size;
	if (want > fMaxBytes)
		want = fMaxBytes;
	// Nothing is read past the end of the file. If the size cannot be had, the request stands and
	// ReadAt decides how much there is.
	if (fileSize >= 0)
		want = offset >= fileSize ? 0 : (want < fileSize - offset ? want : fileSize - offset);
	if (want <= 0)
		return;
	char *buffer = static_cast<char *>(yol_malloc((size_t)want + 1));
	if (buffer == NULL)
		return;
	// The extra zero byte ends the text, because Insert looks for a terminator. A zero byte in the
	// file itself ends the text early.
	memset(buffer, 0, (size_t)want + 1);
	ssize_t got = file->ReadAt(offset, buffer, (size_t)want);
	if (position >= 0)
		file->Seek(position, Y_SEEK_SET);
	if (got > 0)
		Insert(0, buffer, (int32)got, runs, utf8);
	yol_free(buffer);
}

// ---- selection

void
YTextView::Select(int32 start, int32 end, bool utf8)
{
	const int32 textLength = fText.Length();
	if (textLength == 0)
		return;
	if (utf8) {
		if (start < 0) {
			fSelectStart = fSelectEnd = -1;
			return;
		}
		int32 chars = fText.CountChars();
		end = end < 0 || end > chars ? textLength : BytesOfChars(end);
		start = start > chars ? textLength : BytesOfChars(start);
	}
	if (end < 0 || end > textLength)
		end = textLength;
	// The selection is kept in bytes with its end excluded, so an empty or reversed range means
	// none and clears it. A negative or too large end has already become the end of the text.
	if (start < 0 || start >= end) {
		fSelectStart = fSelectEnd = -1;
		return;
	}
	fSelectStart = start;
	fSelectEnd = end;
}

bool
YTextView::GetSelection(int32 *start, int32 *end, bool utf8) const
{
	// Without a valid selection both results are 0 and the return value is false.
	bool valid = fSelectStart >= 0 && fSelectStart < fSelectEnd && fSelectEnd <= fText.Length();
	int32 s = valid ? fSelectStart : 0;
	int32 e = valid ? fSelectEnd : 0;
	if (valid && utf8) {
		s = CharsOfBytes(s);
		e = CharsOfBytes(e);
	}
	if (start != NULL)
		*start = s;
	if (end != NULL)
		*end = e;
	return valid;
}

// ---- the line table

void
YTextView::FreeLines()
{
	// Only the count goes back; the table and the pool are kept for the next Rescan to fill again.
	fLineCount = 0;
}

bool
YTextView::ReserveLines(int32 count, size_t poolBytes)
{
	if (count > fLineCapacity) {
		// Half as much again, so a growing text does not reallocate at every line.
		int64 capacity = (int64)count + count / 2;
		if (capacity > 0x7FFFFFFF / (int64)sizeof(Line))
			capacity = count;
		Line *lines = static_cast<Line *>(yol_realloc(fLines, (size_t)capacity * sizeof(Line)));
		if (lines == NULL)
			return false;
		fLines = lines;
		fLineCapacity = (int32)capacity;
	}
	if (poolBytes > fLinePoolSize) {
		size_t size = poolBytes + poolBytes / 2;
		void *pool = yol_malloc(size);
		if (pool == NULL)
			return false;
		// The pool is replaced, not grown, since Rescan writes all of it anew, and the old one
		// goes only once the new one is there. Lines filled before this would point into freed
		// memory, so FreeLines has to come first.
		yol_free(fLinePool);
		fLinePool = pool;
		fLinePoolSize = size;
	}
	return true;
}

void
YTextView::FreeRunFonts()
{
	delete[] fRunFonts;
	fRunFonts = NULL;
	fRunFontCount = 0;
	delete fPlainFont;
	fPlainFont = NULL;
}

void
YTextView::BuildRunFonts()
{
	if (fPlainFont == NULL)
		fPlainFont = new (std::nothrow) RunFont(yol_plain_font != NULL ? *yol_plain_font : YFont());
	// With styling off there are no run fonts at all. Otherwise fRunFonts matches fRuns index by
	// index, and Rescan checks that the counts agree before it uses them.
	int32 count = fStylable && fRuns != NULL ? fRuns->count : 0;
	// The fonts stay while the runs name the same fonts.
	bool same = count == fRunFontCount;
	for (int32 i = 0; same && i < count; i++)
		same = fRunFonts[i].Describes(fRuns->runs[i].font);
	if (same)
		return;
	delete[] fRunFonts;
	fRunFonts = NULL;
	fRunFontCount = 0;
	if (count == 0)
		return;
	fRunFonts = new (std::nothrow) RunFont[count];
	if (fRunFonts == NULL)
		return;
	for (int32 i = 0; i < count; i++)
		fRunFonts[i].Set(fRuns->runs[i].font);
	fRunFontCount = count;
}

void
YTextView::Rescan()
{
	FreeLines();
	// Must come before the lines are laid out, as Measure takes its fonts from there. If the run
	// fonts cannot be allocated, the lines fall back to the plain font.
	BuildRunFonts();
	const char *text = fText.String();
	const int32 length = fText.Length();
	const bool styled = fStylable && fRuns != NULL && fRunFonts != NULL
		&& fRunFontCount == fRuns->count;

	// A line's runs run from the last run at or before its start to the last that starts
	// inside it, so lines share at most one run at each boundary: count lines + runs at most.
	int32 count = 1;
	// Counts one more line than there are newlines, so "a" followed by a newline makes two lines,
	// the second empty, as does the loop below.
	for (const char *p = text, *end = text + length; p != NULL && p < end; count++) {
		p = static_cast<const char *>(memchr(p, '\n', (size_t)(end - p)));
		if (p == NULL)
			break;
		p++;
	}
	const size_t header = offsetof(y_text_run_array, runs);
	const size_t poolBytes = styled
		? (size_t)count * header + ((size_t)count + (size_t)fRuns->count) * sizeof(y_text_run) : 0;
	if (!ReserveLines(count, poolBytes))
		return;
	uint8 *pool = static_cast<uint8 *>(fLinePool);
	const uint8 *poolEnd = pool + poolBytes;

	const float gap = 2 + UnitsPerPixel();
	float top = 0;
	int32 start = 0;
	int32 run = 0;
	for (;;) {
		const char *newline = length > start
			? static_cast<const char *>(memchr(text + start, '\n', (size_t)(length - start)))
			: NULL;
		int32 lineLength = newline != NULL ? (int32)(newline - text) - start : length - start;
		if (fLineCount >= fLineCapacity)
			break;
		Line *line = &fLines[fLineCount++];
		line->length = lineLength;
		line->width = 0;
		line->height = 0;
		line->ascent = 0;
		line->runs = NULL;
		line->start = start;
		line->top = top;
		line->firstRun = -1;
		if (styled) {
			// Line starts only grow, so the search goes on from the previous line's run and the
			// whole scan passes over the runs once.
			while (run + 1 < fRuns->count && fRuns->runs[run + 1].offset <= start)
				run++;
			int32 last = run;
			while (last + 1 < fRuns->count && fRuns->runs[last + 1].offset < start + lineLength)
				last++;
			const int32 runs = last - run + 1;
			const size_t bytes = header + (size_t)runs * sizeof(y_text_run);
			if (pool + bytes <= poolEnd) {
				line->runs = reinterpret_cast<y_text_run_array *>(pool);
				pool += bytes;
				line->runs->count = runs;
				memcpy(line->runs->runs, &fRuns->runs[run], (size_t)runs * sizeof(y_text_run));
				line->firstRun = run;
				for (int32 i = 0; i < runs; i++) {
					// Offsets in a line's runs count from the line's start, and a run begun on an
					// earlier line counts as 0. For a line starting at 10, runs at 4 and 12 become
					// 0 and 2.
					int32 relative = line->runs->runs[i].offset - start;
					line->runs->runs[i].offset = relative > 0 ? relative : 0;
				}
			}
		}
		Measure(line);
		top += line->height + gap;
		if (newline == NULL)
			break;
		// The newline is skipped and belongs to neither line's length.
		start += lineLength + 1;
	}
	// A shorter text may have fewer lines than before, so the current line is pulled back into the
	// table.
	if (fCurrentLine >= fLineCount)
		fCurrentLine = fLineCount - 1;
	if (fCurrentLine < 0)
		fCurrentLine = 0;
}

void
YTextView::Measure(Line *line) const
{
	const char *text = fText.String() + line->start;
	if (line->runs == NULL) {
		if (fPlainFont == NULL)
			return;
		line->width = line->length > 0 ? fPlainFont->font.StringWidth(text, line->length) : 0;
		line->height = fPlainFont->ascent + fPlainFont->descent;
		line->ascent = fPlainFont->ascent;
		return;
	}
	// Widths add up while height and ascent take the largest of the runs, so the fields must start
	// at 0, as Rescan sets them.
	for (int32 i = 0; i < line->runs->count; i++) {
		const RunFont *font = FontOfLineRun(line, i);
		int32 from, to;
		RunPart(line, i, &from, &to);
		if (to > from)
			line->width += font->font.StringWidth(text + from, to - from);
		line->width += GapAfter(line, i);
		if (font->ascent + font->descent > line->height)
			line->height = font->ascent + font->descent;
		if (font->ascent > line->ascent)
			line->ascent = font->ascent;
	}
}

const YTextView::RunFont *
YTextView::FontOfLineRun(const Line *line, int32 index) const
{
	// firstRun turns an index within the line into one in fRunFonts; where that does not reach,
	// the plain font stands in.
	if (line->runs == NULL || line->firstRun < 0 || line->firstRun + index >= fRunFontCount)
		return fPlainFont;
	return &fRunFonts[line->firstRun + index];
}

void
YTextView::RunPart(const Line *line, int32 index, int32 *start, int32 *end) const
{
	if (line->runs == NULL) {
		*start = 0;
		*end = line->length;
		return;
	}
	*start = line->runs->runs[index].offset;
	*end = index + 1 < line->runs->count ? line->runs->runs[index + 1].offset : line->length;
	if (*start > line->length)
		*start = line->length;
	if (*end > line->length)
		*end = line->length;
	if (*end < *start)
		*end = *start;
}

float
YTextView::GapAfter(const Line *line, int32 index) const
{
	if (line->runs == NULL || index + 1 >= line->runs->count)
		return 0;
	// The larger gap of the two neighbouring fonts counts, and the last run has none, so a line
	// does not end in empty space.
	float here = FontOfLineRun(line, index)->gap;
	float next = FontOfLineRun(line, index + 1)->gap;
	return here > next ? here : next;
}

YTextView::Line *
YTextView::LineRecord(int32 line) const
{
	// The record lies in the table that Rescan refills and ReserveLines may move, so the pointer
	// holds only until the next change of the text.
	return line >= 0 && line < fLineCount ? &fLines[line] : NULL;
}
