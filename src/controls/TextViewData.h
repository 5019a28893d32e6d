#pragma once
// The text view's private records: a line of the line table and the font of a run.
//
// A line record holds what the line table needs (length, width, height, ascent, the line's own
// runs relative to its start) and three values rebuilt with it that spare walks over the table:
// the line's first byte, its top below the text rect's top and the index of the global run its
// first run copies. Rebuilt as a whole on every rescan, in storage the view keeps.

#include <string.h>

#include <yolxx/controls/TextView.h>
#include <yolxx/graphics/Font.h>

struct YTextView::Line {
	int32 length;
	float width;
	float height;
	float ascent;
	y_text_run_array *runs;
	int32 start;
	float top;
	int32 firstRun;
};

// A run's font, made once per change of the runs, with the metrics every line measures.
struct YTextView::RunFont {
	RunFont() { memset(&desc, 0, sizeof(desc)); }
	explicit RunFont(const YFont &from) : RunFont() { Take(from); }

	void Set(const _y_font_desc &description)
	{
		desc = description;
		font = description;
		Take(font);
	}
	bool Describes(const _y_font_desc &description) const
	{
		return memcmp(&desc, &description, sizeof(desc)) == 0;
	}

	YFont font;
	_y_font_desc desc;
	float ascent = 0;
	float descent = 0;
	// What the font leaves between two characters: size x spacing.
	float gap = 0;

private:
	void Take(const YFont &from)
	{
		if (&from != &font)
			font = from;
		y_font_height height = {0, 0, 0};
		font.GetHeight(&height);
		ascent = height.ascent;
		descent = height.descent;
		gap = font.Size() * font.Spacing();
	}
};
