// YFontBe: kit fonts measured and drawn for the library, and their registration.

#include "engines/beos/FontBe.h"

#include <math.h>
#include <string.h>

#include <new>

#include <yolxx/graphics/FontRegistry.h>
#include <yolxx/graphics/GraphicsEngine.h>
#include <yolxx/graphics/GraphicsContext.h>
#include <yolxx/graphics/Region.h>
#include <yolxx/interface/View.h>
#include <yolxx/interface/Window.h>
#include <yolxx/support/UTF8.h>

#include "engines/beos/BeGraphicsDrawable.h"
#include "engines/beos/EngineLock.h"
#include "graphics/FontHooks.h"
#include "platform/kit/View.h"

namespace {

uint16
FaceOf(bool bold)
{
	return bold ? yolkit::B_BOLD_FACE : yolkit::B_REGULAR_FACE;
}

// Size, shear and face; false when the font did not take the size.
bool
Prepare(yolkit::BFont &font, float size, float shear, bool bold)
{
	font.SetSize(size);
	font.SetShear(shear);
	font.SetFace(FaceOf(bold));
	// Exact comparison on purpose: a font that altered the size counts as having refused it, and
	// the callers then measure or draw nothing.
	return font.Size() == size;
}

bool
SizeUsable(float size)
{
	return size >= 1;	// the integer part above 0; NaN fails too
}

// The byte length to measure: a negative one, or one past the text, is the whole text.
int32
ClampedLength(const char *text, int32 length)
{
	const size_t bytes = strlen(text);
	// Capped at the int32 maximum because strlen's result can be wider. For "abc", a length of -1
	// or 10 gives 3, and 2 stays 2.
	const int32 whole = bytes > 0x7FFFFFFF ? 0x7FFFFFFF : (int32)bytes;
	return length < 0 || length > whole ? whole : length;
}

// Calls each(character, bytes) for every UTF-8 character lying within the first length bytes.
template <typename Each>
void
ForEachCharacter(const char *text, int32 length, Each each)
{
	// A character that would cross the limit is left out whole. With a one-byte character followed
	// by a two-byte one and a length of 2, the second fails the test 1 + 2 <= 2, so one call is
	// made.
	uint8 bytes = 0;
	for (const char *c = y_utf8_at(text, 0, &bytes); c != NULL && bytes > 0
			&& (c - text) + (int32)bytes <= length;
		c = y_utf8_next(c, &bytes))
		each(c, (int32)bytes);
}

}	// namespace


// fEngine doubles as the mark of a usable font: each early exit leaves it NULL, and the measuring
// and drawing methods test it before anything else. A failed construction therefore shows in
// IsValid.
YFontBe::YFontBe(YBeEngineLock *engine, const char *family, const char *style)
	:
	fScalable(false),
	fForceAliasing(false),
	fEngine(NULL)
{
	if (engine == NULL || family == NULL || family[0] == '\0' || style == NULL
		|| style[0] == '\0')
		return;
	fEngine = engine;
	YBeEngineLocked locked(fEngine);
	// The lock is needed before the kit is asked, and an engine that is not running makes the font
	// unusable for good, since nothing sets fEngine again later.
	if (!locked.Usable() || fFont.SetFamilyAndStyle(family, style) != yolkit::B_OK) {
		fEngine = NULL;
		return;
	}
	fScalable = true;
	SetFamily(family);
	SetStyle(style);
	SetRenderMode(Y_FONT_RENDER_DIRECTLY);
}

YFontBe::~YFontBe()
{
	// No font may measure while the BFont goes.
	DetachAll();
}

bool
YFontBe::IsValid() const
{
	return fEngine != NULL && Family() != NULL && Style() != NULL;
}

bool
YFontBe::IsScalable() const
{
	return fScalable;
}

// Measures on a copy of fFont, so the size, shear and face asked for here do not leak into the
// font that drawing uses. The sum must follow the same steps as RenderStringAt, or measured and
// drawn text would drift apart.
float
YFontBe::StringWidth(const char *string, float size, float spacing, float shear, bool bold,
	int32 length) const
{
	if (fEngine == NULL || !SizeUsable(size) || string == NULL || string[0] == '\0'
		|| length == 0 || !IsAttached())
		return 0;
	YBeEngineLocked locked(fEngine);
	if (!locked.Usable())
		return 0;
	yolkit::BFont font(fFont);
	if (!Prepare(font, size, shear, bold))
		return 0;
	yolkit::font_height height;
	font.GetHeight(&height);
	// Rounded up to whole units: size 12 with spacing 0.125 gives 1.5, so 2. Three characters of
	// widths 7, 6 and 7 then measure 20 + 2 * 2 = 24, as the first one adds no gap.
	const float gap = ceilf(size * spacing);
	float sum = 0;
	bool first = true;
	ForEachCharacter(string, ClampedLength(string, length), [&](const char *c, int32 bytes) {
		const float w = font.StringWidth(c, bytes);
		sum += (w > 0 ? w : height.ascent + height.descent) + (first ? 0 : gap);
		first = false;
	});
	return sum;
}

void
YFontBe::GetHeight(y_font_height *height, float size, float shear, bool bold) const
{
	if (fEngine == NULL || height == NULL)
		return;
	// Cleared before the lock is tried, so a stopped engine or a refused size reports zeros. A
	// font without an engine has returned above and leaves the record as it was.
	height->ascent = height->descent = height->leading = 0;
	YBeEngineLocked locked(fEngine);
	if (!locked.Usable())
		return;
	yolkit::BFont font(fFont);
	if (!Prepare(font, size, shear, bold))
		return;
	yolkit::font_height h;
	font.GetHeight(&h);
	height->ascent = h.ascent;
	height->descent = h.descent;
	height->leading = h.leading;
}

void
YFontBe::ForceFontAliasing(bool force)
{
	YBeEngineLocked locked(fEngine);
	if (locked.Usable())
		fForceAliasing = force;
}

YRect
YFontBe::RenderString(YHandler *handler, const char *string, float size, float spacing,
	float shear, bool bold, int32 length)
{
	YView *view = dynamic_cast<YView *>(handler);
	if (view == NULL || view->Window() == NULL)
		return YRect();
	// The window's pixmap is in window coordinates; the view wants its own back.
	YBeGraphicsDrawable *pixmap
		= dynamic_cast<YBeGraphicsDrawable *>(YGraphicsEngine::GetPixmap(view->Window()));
	// Where the view's own origin lies in the window. With the origin at (30, 40), a touched
	// rectangle starting at (35, 50) goes back to the caller starting at (5, 10).
	const YPoint origin = view->ConvertToWindow(YPoint(0, 0));
	YRect touched = RenderStringAt(pixmap, YGraphicsEngine::GetContext(view),
		view->ConvertToWindow(view->PenLocation()), string, size, spacing, shear, bold, length);
	if (!touched.IsValid())
		return YRect();
	touched.OffsetBy(-origin.x, -origin.y);
	return touched;
}

// Takes the engine lock, then the bitmap's, and keeps both while it draws. It sets size, shear and
// face on fFont itself; what stays there afterwards does no harm to measuring, which sets its own
// values on a copy.
YRect
YFontBe::RenderStringAt(YBeGraphicsDrawable *pixmap, YGraphicsContext *context, YPoint pen,
	const char *string, float size, float spacing, float shear, bool bold, int32 length)
{
	if (fEngine == NULL || !SizeUsable(size) || string == NULL || string[0] == '\0'
		|| length == 0 || pixmap == NULL || context == NULL)
		return YRect();
	YBeEngineLocked locked(fEngine);
	if (!locked.Usable() || pixmap->Bitmap() == NULL || !IsAttached())
		return YRect();
	if (!Prepare(fFont, size, shear, bold))
		return YRect();
	YBeBitmapPriv *bitmap = pixmap->Bitmap();
	// From here on each way out has to release the bitmap lock by hand; just the engine lock is
	// released by its scope object.
	if (!bitmap->Lock())
		return YRect();
	yolkit::BView *view = bitmap->View();
	if (!__yol_prepare_beview(view, context)) {
		bitmap->Unlock();
		return YRect();
	}
	view->SetFont(&fFont, yolkit::B_FONT_ALL);
	view->ForceFontAliasing(fForceAliasing);
	yolkit::font_height height;
	fFont.GetHeight(&height);

	const float gap = ceilf(size * spacing);
	yolkit::BPoint at(pen.x, pen.y);
	float total = 0;
	bool first = true;
	ForEachCharacter(string, ClampedLength(string, length), [&](const char *c, int32 bytes) {
		const float w = fFont.StringWidth(c, bytes);
		// A character without a width is not drawn but still moves the pen, by ascent plus
		// descent, as StringWidth counts it.
		if (w > 0)
			view->DrawString(c, bytes, at, NULL);
		const float advance = w > 0 ? w : height.ascent + height.descent;
		// The pen moves past a gap after the last character too, which nothing uses; total adds
		// the gap before each character but the first, so it carries no trailing one.
		at.x += advance + gap;
		total += advance + (first ? 0 : gap);
		first = false;
	});
	bitmap->Unlock();

	// With the pen at y 20, an ascent of 9 and a descent of 3, top is 10 and the bottom 22. The
	// result is then cut to the clipping's frame, so it can come out invalid when the text lies
	// outside.
	const float top = pen.y - height.ascent - 1;
	const YRect touched(pen.x, top, pen.x + total, top + height.ascent + height.descent);
	return touched & context->Clipping()->Frame();
}

y_font_detach_callback *
YFontBe::Attach(void (*callback)(void *), void *data)
{
	YBeEngineLocked locked(fEngine);
	return locked.Usable() ? YFontEngine::Attach(callback, data) : NULL;
}

bool
YFontBe::Detach(y_font_detach_callback *record)
{
	// Takes the plain lock instead of YBeEngineLocked, whose Usable() would be false once the
	// engine is quitting, when fonts still have to detach.
	if (fEngine == NULL || !fEngine->Lock())
		return false;
	const bool detached = YFontEngine::Detach(record);
	fEngine->Unlock();
	return detached;
}


y_status_t
yol_be_register_fonts(YBeEngineLock *engine, bool update)
{
	{
		// A check alone: the scope ends before the registry is called, and each YFontBe made below
		// takes the lock again for itself.
		YBeEngineLocked locked(engine);
		if (!locked.Usable())
			return Y_ERROR;
	}
	if (!update)
		return Y_OK;
	// The engine lock is not held across the registry: the registry's lock comes first.
	y_status_t result = Y_ERROR;
	const int32 families = yolkit::count_font_families();
	for (int32 i = 0; i < families; i++) {
		yolkit::font_family family;
		if (yolkit::get_font_family(i, &family) != yolkit::B_OK)
			continue;
		const int32 styles = yolkit::count_font_styles(family);
		for (int32 j = 0; j < styles; j++) {
			yolkit::font_style style;
			if (yolkit::get_font_style(family, j, &style) != yolkit::B_OK)
				continue;
			YFontBe *font = new (std::nothrow) YFontBe(engine, family, style);
			if (font == NULL)
				continue;
			// Once yol_font_add accepts the font, the registry owns it and it must not be touched
			// here. A refused or invalid one is deleted, and one success is enough for Y_OK.
			if (font->IsValid() && yol_font_add(font->Family(), font->Style(), font))
				result = Y_OK;
			else
				delete font;
		}
	}
	return result;
}

// The cast gives NULL when there is no engine or it is of another kind, and the call then ends in
// Y_ERROR.
y_status_t
yol_be_register_fonts(bool update)
{
	return yol_be_register_fonts(dynamic_cast<YBeEngineLock *>(yol_font_graphics_engine()),
		update);
}

void
yol_be_destroy_fonts()
{
}
