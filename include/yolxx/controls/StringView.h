#pragma once
// YStringView: a static text of one or more lines, placed inside the view's bounds by a
// horizontal and a vertical alignment, drawn in the high colour (greyed half-way towards the
// view colour while disabled). It takes no input.
//
// The lines are the text's pieces between newline characters: empty middle lines count (they
// leave an empty step), a final newline adds none. Lines follow one another at the font's
// height plus a quarter of it (rounded up).
//
// Threads: as every view, an attached string view belongs to its window's thread; other threads
// hold the window's lock. The setters invalidate only when something changed.

#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/interface/View.h>
#include <yolxx/support/String.h>
#include <yolxx/support/SupportDefs.h>

class YStringArray;

// Where a string view places its block of lines; any other value places like Y_ALIGN_TOP.
enum y_vertical_alignment : int32 {
	Y_ALIGN_TOP = 0,
	Y_ALIGN_BOTTOM = 1,
	Y_ALIGN_MIDDLE = 2
};

class YOLXX_EXPORT YStringView : public YView {
public:
	// The text is copied; both alignments start at 0 (left, top); the high colour is the panel
	// text colour, the low colour the view colour.
	YStringView(YRect frame, const char *name, const char *text, uint32 resizingMode,
		uint32 flags);
	// The ordinary constructor with frame (0, 0, -1, -1), no name, no text, mode and flags 0;
	// nothing is read from the archive.
	explicit YStringView(YMessage *archive);
	virtual ~YStringView();

	static YArchivable *Instantiate(YMessage *archive);
	// -1 for NULL; the view's fields and "class" = "YStringView".
	virtual y_status_t Archive(YMessage *archive, bool deep = true) const;

	virtual void Draw(YRect updateRect);
	// Invalidates when the font changed.
	using YView::SetFont;
	virtual void SetFont(const YFont *font, uint8 mask = Y_FONT_ALL);
	// The widest line (rounded up) by the block's height; 0 by 0 without lines.
	virtual void GetPreferredSize(float *width, float *height);

	// Nothing when the text is the stored one (an empty text and "" differ); else stored, split
	// into lines and invalidated.
	virtual void SetText(const char *text);
	// Stored and invalidated when new.
	virtual void SetAlignment(y_alignment alignment);
	virtual void SetVerticalAlignment(y_vertical_alignment alignment);

	// NULL while the text is empty.
	const char *Text() const;
	y_alignment Alignment() const;
	y_vertical_alignment VerticalAlignment() const;
	// The lines; 0 for an empty text.
	int32 CountLines() const;

private:
	YStringView(const YStringView &) = delete;
	YStringView &operator=(const YStringView &) = delete;

	// The lines again from the text.
	void SplitText();

	YString fText;
	// Owned; NULL while the text is empty.
	YStringArray *fLines;
	y_alignment fAlignment;
	y_vertical_alignment fVerticalAlignment;
};
