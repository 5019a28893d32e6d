// The kit's default fonts as the font registry's platform defaults.

#include "engines/beos/DefaultFonts.h"

#include <string.h>

#include "platform/kit/Font.h"

// Copies the family, style and size of one of the kit's three global fonts into the registry's
// record; a kind that is neither bold nor fixed gets the plain font. Names are read into zeroed
// local buffers first, so a failure leaves the caller's record untouched.
// yol_be_provide_default_fonts installs this function as the registry's provider, or removes it
// with NULL.
bool
yol_be_default_font(yol_font_kind kind, yol_font_default *font)
{
	const yolkit::BFont *source = kind == YOL_BOLD_FONT ? yolkit::be_bold_font
		: kind == YOL_FIXED_FONT						 ? yolkit::be_fixed_font
														 : yolkit::be_plain_font;
	if (font == NULL || source == NULL)
		return false;
	yolkit::font_family family;
	yolkit::font_style style;
	memset(family, 0, sizeof(family));
	memset(style, 0, sizeof(style));
	source->GetFamilyAndStyle(&family, &style);
	if (family[0] == '\0' || style[0] == '\0')
		return false;
	static_assert(sizeof(font->family) == sizeof(family), "family names of one size");
	static_assert(sizeof(font->style) == sizeof(style), "style names of one size");
	memcpy(font->family, family, sizeof(family));
	memcpy(font->style, style, sizeof(style));
	font->family[sizeof(font->family) - 1] = '\0';
	font->style[sizeof(font->style) - 1] = '\0';
	font->size = source->Size();
	return true;
}

void
yol_be_provide_default_fonts(bool provide)
{
	yol_font_set_default_provider(provide ? yol_be_default_font : NULL);
}
