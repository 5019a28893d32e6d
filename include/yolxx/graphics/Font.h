#pragma once
// YFont: the font value that views, controls and text views carry: a family and style chosen
// through the font registry, a size, a spacing (the fraction of the size an engine adds between
// characters), a shear in degrees (90 is upright, always within [45, 135]) and a bold flag, bound
// to the YFontEngine that measures and draws the text.
//
// A font owns an attribute record that it attaches to its engine; the engine may let it go (when
// the engine is deleted or leaves the registry), and the font then keeps its attributes but has
// no engine and measures 0. A copy gets a record of its own attached to the same engine.
//
// Threads: any thread may use any font; one process-wide recursive lock guards every record, and
// a call into the engine also holds that engine's lock. Lock order: the registry lock
// (yol_font_lock), the record lock, one engine's lock. Operations that read the registry (the
// family-and-style forms, PrintToStream) take the registry lock first.
//
// A font without record (its allocation failed, or it was assigned from such a font) reads
// size -1, spacing 0, shear -1, not bold, no engine, no code; its setters do nothing.

#include <yolxx/graphics/FontDefs.h>
#include <yolxx/support/SupportDefs.h>

class YFontEngine;
class YString;
struct yol_font_info;

// The family and style code: the family's registry index in the upper 16 bits, the style's index
// within the family in the lower 16 bits.
constexpr uint32 Y_FONT_CODE_NONE = 0xFFFFFFFFu;

class YOLXX_EXPORT YFont {
public:
	// Size 10, spacing 0.1, shear 90, not bold, no engine, no code.
	YFont();
	// The source's engine (attached anew), code and attributes; the initial values for NULL, a
	// source without record or when attaching fails.
	YFont(const YFont &font);
	explicit YFont(const YFont *font);
	// The initial values, then operator=(desc).
	explicit YFont(const _y_font_desc &desc);
	virtual ~YFont();

	// Re-attaches to the other's engine and copies its code and attributes. When this font cannot
	// leave its engine it stays unchanged; when it cannot attach it is left without engine and
	// keeps its attributes. From a font without record, this font loses its record too.
	YFont &operator=(const YFont &font);
	// SetFamilyAndStyle, SetSize, SetSpacing, SetShear, SetBoldStyle in turn; a failing step
	// does not stop the others.
	YFont &operator=(const _y_font_desc &desc);

	// Same engine (pointer), size, spacing, shear and bold (exact); the code is not compared. Two
	// fonts without record are equal, and a font with one never equals a font without.
	bool operator==(const YFont &font) const;
	bool operator!=(const YFont &font) const;

	float Size() const;
	// Ignores sizes not greater than 0, and NaN.
	void SetSize(float size);
	float Spacing() const;
	void SetSpacing(float spacing);
	float Shear() const;
	// Clamped to [45, 135]; NaN gives 45.
	void SetShear(float shear);
	bool IsBoldStyle() const;
	void SetBoldStyle(bool bold);

	YFontEngine *Engine() const;
	// Y_FONT_CODE_NONE without record or while either index is unknown.
	uint32 FamilyAndStyle() const;
	// Binds the font to the registry's engine for the pair: Y_OK, or Y_ERROR (font unchanged)
	// without record, when the registry has no such engine or the font cannot leave its engine.
	y_status_t SetFamilyAndStyle(const char *family, const char *style);
	// Y_BAD_VALUE for Y_FONT_CODE_NONE; otherwise as above for the engine with those indexes.
	y_status_t SetFamilyAndStyle(uint32 code);
	// The registry's names for the font's code, truncated to fit with their terminators:
	// Y_BAD_VALUE for a NULL buffer, Y_ERROR without record, without code or for a code the
	// registry does not know.
	y_status_t GetFamilyAndStyle(char (*family)[128], char (*style)[64]) const;

	// Forwarded to the engine; false without engine.
	bool IsScalable() const;
	bool HasFixedSize(int32 *count = NULL) const;
	bool GetFixedSize(float *size, int32 index) const;

	// The engine's width of the first length bytes; a negative length, or one past the string's
	// end, measures the whole string. Never reads a byte at or past length. 0 for NULL, an empty
	// string, a length of 0, without record or without engine.
	float StringWidth(const char *string, int32 length = -1) const;
	float StringWidth(const YString &string, int32 length = -1) const;
	// Filled by the engine; left as it was for NULL, without record or without engine.
	void GetHeight(y_font_height *height) const;
	// A new array (delete[]) with room for one entry per byte within the length (as for
	// StringWidth), holding the engine's width of each UTF-8 character alone (0 without engine);
	// *count is the number of widths written. Invalid bytes, five- and six-byte forms and a
	// sequence cut off by the length are stepped over and get no entry. NULL for a NULL or empty
	// string, a NULL count, a length of 0 or without record (then *count is 0).
	float *CharWidths(const char *string, int32 *count) const;
	float *CharWidths(const char *string, int32 length, int32 *count) const;
	float *CharWidths(const YString &string, int32 *count) const;
	float *CharWidths(const YString &string, int32 length, int32 *count) const;

	// Family, style, scalability, code, size, spacing, shear and fixed sizes, through YOL_OUTPUT.
	void PrintToStream() const;

private:
	friend class YFontInspector;	// tests look at the record

	yol_font_info *fInfo;
};

// The default fonts, made by yol_font_init and deleted by yol_font_cancel; NULL otherwise.
extern YOLXX_EXPORT YFont *yol_plain_font;
extern YOLXX_EXPORT YFont *yol_bold_font;
extern YOLXX_EXPORT YFont *yol_fixed_font;
