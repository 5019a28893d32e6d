#pragma once
// Fonts of the kit: families and styles found by fontconfig in a private configuration, measured
// and rendered with FreeType. A BFont is a plain value (family, style, size, shear, face) that any
// thread may use; every FreeType call and the glyph cache sit behind one process-wide lock.
//
// Where fonts come from: the files or directories in YOLXX_KIT_FONTS (colon-separated) when it
// is set, else every font the system's fontconfig set-up knows. A named file that FreeType or
// fontconfig cannot read is skipped with a warning on standard error.
//
// Families and styles: each font's first family and style names, at most 63 bytes; duplicates
// dropped; families sorted by name, styles by weight, then slant, then name.
//
// Defaults: be_plain_font is fontconfig's "sans" regular, be_bold_font "sans" bold (emboldened
// when the family has no bold style), be_fixed_font "monospace" regular, all of size 12. They are
// found on first use.
//
// Metrics, unhinted at 72 dpi: a width is the sum of the glyphs' linear advances (a glyph the
// font lacks counts 0); ascent and descent come from the horizontal header scaled to the size;
// the leading is never negative. Sizes outside [1, 1000], or not numbers, are refused (the size
// stays); the shear is clamped to [45, 135] degrees (90 upright, less leans right); the bold face
// emboldens a style that is not bold already.

#include <stdint.h>

#include "platform/kit/KitDefs.h"

namespace yolkit {

typedef char font_family[64];
typedef char font_style[64];

enum {
	B_ITALIC_FACE = 0x01,
	B_UNDERSCORE_FACE = 0x02,
	B_NEGATIVE_FACE = 0x04,
	B_OUTLINED_FACE = 0x08,
	B_STRIKEOUT_FACE = 0x10,
	B_BOLD_FACE = 0x20,
	B_REGULAR_FACE = 0x40
};

struct font_height {
	float ascent;
	float descent;
	float leading;
};

namespace fonts {
struct Style;
}

class BFont {
public:
	// A copy of be_plain_font.
	BFont();
	BFont(const BFont &font);
	explicit BFont(const BFont *font);
	BFont &operator=(const BFont &font);

	// B_NAME_NOT_FOUND (the font unchanged) when the family or style is not known; NULL keeps
	// that part.
	status_t SetFamilyAndStyle(const font_family family, const font_style style);
	void GetFamilyAndStyle(font_family *family, font_style *style) const;

	void SetSize(float size);
	float Size() const;
	void SetShear(float shear);
	float Shear() const;
	void SetFace(uint16_t face);
	uint16_t Face() const;

	float StringWidth(const char *text) const;
	float StringWidth(const char *text, int32_t length) const;
	void GetHeight(font_height *height) const;

	// For the kit's drawing: the style (NULL when no font could be found) and whether glyphs
	// get emboldened.
	const fonts::Style *StyleData() const;
	bool Emboldened() const;

private:
	friend struct FontDefaults;

	BFont(int default_kind, bool);
	void Resolve() const;

	// 0 for an ordinary font; 1 to 3 for the lazily found plain, bold and fixed defaults.
	int fDefaultKind;
	mutable bool fResolved;
	mutable const fonts::Style *fStyle;
	mutable float fSize;
	mutable float fShear;
	mutable uint16_t fFace;
};

extern const BFont *const be_plain_font;
extern const BFont *const be_bold_font;
extern const BFont *const be_fixed_font;

int32_t count_font_families();
// B_BAD_VALUE for a NULL name or an index out of range.
status_t get_font_family(int32_t index, font_family *name, uint32_t *flags = 0);
// -1 for an unknown family.
int32_t count_font_styles(const font_family name);
status_t get_font_style(const font_family family, int32_t index, font_style *name,
	uint32_t *flags = 0);

namespace fonts {

// A glyph's coverage image: rows of `pitch` bytes, left and top from the pen position (top
// upwards), advance in pixels.
struct Glyph {
	int32_t left, top, width, rows, pitch;
	float advance;
	const uint8_t *coverage;
};

// Calls draw(glyph, pen_x) for each character of the first length bytes of text, the pen moving
// by the linear advances, under the font lock; the glyphs come from the cache. Returns the width.
// monochrome renders without anti-aliasing.
template <typename Draw>
float ForEachGlyph(const BFont &font, const char *text, int32_t length, bool monochrome,
	Draw draw);

// The implementation's one hook for ForEachGlyph.
typedef void (*GlyphSink)(void *context, const Glyph &glyph, float pen_x);
float WalkGlyphs(const BFont &font, const char *text, int32_t length, bool monochrome,
	GlyphSink sink, void *context);

template <typename Draw>
float
ForEachGlyph(const BFont &font, const char *text, int32_t length, bool monochrome, Draw draw)
{
	return WalkGlyphs(font, text, length, monochrome,
		[](void *context, const Glyph &glyph, float pen_x) {
			(*static_cast<Draw *>(context))(glyph, pen_x);
		}, &draw);
}

// Test hooks: drop what was found and look again (reading YOLXX_KIT_FONTS anew); counts of
// FreeType glyph loads and of warnings since start.
void ReloadForTests();
uint64_t GlyphLoadsForTests();
uint64_t WarningsForTests();

}  // namespace fonts
}  // namespace yolkit
