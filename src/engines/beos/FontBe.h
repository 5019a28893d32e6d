#pragma once
// YFontBe: the built-in engine's font engine, one per kit family and style. It measures text
// with a kit BFont and draws strings itself into the window's pixmap (Y_FONT_RENDER_DIRECTLY).
// The engine's UpdateFonts makes one for every family and style the kit knows and registers it
// with yol_font_add (yol_be_register_fonts).
//
// Threads and locks: any thread; fonts call in with the font engine's own lock held (YFont does
// that), and every operation then takes the graphics engine's lock. Drawing takes the pixmap's
// bitmap lock after it. Measuring works on a copy of the BFont; drawing changes the font itself,
// under the engine lock.
//
// | state    | made when                                                   | measures |
// | usable   | an engine, and the kit knows the family and style          | yes      |
// | unusable | no engine, empty names, the engine not running, unknown font | 0, nothing |

#include <yolxx/graphics/FontEngine.h>
#include <yolxx/graphics/Point.h>
#include <yolxx/graphics/Rect.h>
#include <yolxx/support/SupportDefs.h>

#include "platform/kit/Font.h"

class YBeEngineLock;
class YBeGraphicsDrawable;
class YGraphicsContext;

class YFontBe : public YFontEngine {
public:
	// YBeGraphicsEngine is a YBeEngineLock.
	YFontBe(YBeEngineLock *engine, const char *family, const char *style);
	~YFontBe() override;

	// An engine, a family and a style.
	bool IsValid() const override;
	// True once family and style were set: every kit font scales.
	bool IsScalable() const override;
	// 0 for a size below 1, no text, a length of 0, or no font attached. Each character's width
	// (ascent plus descent for one the font has none for) plus ceil(size * spacing) between
	// characters.
	float StringWidth(const char *string, float size, float spacing, float shear, bool bold,
		int32 length) const override;
	// (0, 0, 0) when the font refuses the size.
	void GetHeight(y_font_height *height, float size, float shear, bool bold) const override;
	void ForceFontAliasing(bool force) override;
	// Draws at the view's pen position in its window's pixmap with the view's context, as
	// RenderStringAt; the rectangle touched in the view's coordinates, or (0, 0, -1, -1) for a
	// handler that is no view in a window.
	YRect RenderString(YHandler *view, const char *string, float size, float spacing,
		float shear, bool bold, int32 length) override;
	using YFontEngine::RenderString;
	using YFontEngine::StringWidth;

	// Under the engine lock with the engine running; else NULL / false (Detach needs no running
	// engine, so fonts can let go of it while it quits).
	y_font_detach_callback *Attach(void (*callback)(void *), void *data) override;
	bool Detach(y_font_detach_callback *record) override;

	// Draws the string into the pixmap with the context's state, the baseline's start at pen
	// (pixmap coordinates), character by character as StringWidth counts them. The rectangle
	// touched (pixmap coordinates, within the frame of the context's clipping), or (0, 0, -1, -1)
	// when nothing could be drawn.
	YRect RenderStringAt(YBeGraphicsDrawable *pixmap, YGraphicsContext *context, YPoint pen,
		const char *string, float size, float spacing, float shear, bool bold, int32 length);

	bool IsFontAliasingForced() const { return fForceAliasing; }

private:
	bool fScalable;
	bool fForceAliasing;
	yolkit::BFont fFont;
	YBeEngineLock *fEngine;
};

// The engine's font slots, with the engine lock taken and the engine running (else -1).
// update false (InitalizeFonts): nothing more, 0. update true (UpdateFonts(false)): a YFontBe for
// every kit family and style goes to yol_font_add (those refused are deleted); 0 when at least
// one was registered, else -1. The engine answers check_only itself. The form without engine
// takes the application's engine, as the font registry knows it (yol_font_graphics_engine).
y_status_t yol_be_register_fonts(YBeEngineLock *engine, bool update);
y_status_t yol_be_register_fonts(bool update);
// DestroyFonts: nothing; the font engines belong to the registry, which deletes them when it is
// cancelled.
void yol_be_destroy_fonts();
