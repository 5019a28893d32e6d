#pragma once
// The font registry: the process-wide list of font families, each with its styles, each style
// served by one YFontEngine, and the three default fonts (yol_plain_font and its siblings,
// Font.h). Families and styles keep the order in which they were added; names match exactly
// (case-sensitive, whole string). Graphics engines fill it through yol_font_add from their
// UpdateFonts; the application builds it with yol_font_init and tears it down with
// yol_font_cancel.
//
// Lock: one recursive registry lock, taken by every function here for its duration; callers take
// it with yol_font_lock around work that spans calls. Names returned by pointer point into the
// registry and stay valid only while nobody changes it, so hold the lock while using them.
// Lock order: the registry lock, then the font attribute-record lock, then an engine's lock.
//
// | state        | reached by        | yol_font_add, yol_update_font_families |
// | idle         | load, cancel      | refused                                |
// | initialised  | yol_font_init     | work                                   |
// | cancelling   | inside cancel     | engines leaving change nothing         |
//
// Default fonts: yol_font_init builds each of plain, bold and fixed from the platform's default
// font of that kind when the registry holds it; otherwise from the environment variables
// YOL_<KIND>_FONT_FAMILY, YOL_<KIND>_FONT_STYLE and YOL_<KIND>_FONT_SIZE (KIND being PLAIN, BOLD
// or FIXED), which only choose among registered fonts by exact name; otherwise from the table
// (helvetica medium 12, helvetica bold 12, times medium 10 with shear 70), else the first style
// of the first family. Every default font gets spacing 0.05.

#include <yolxx/support/SupportDefs.h>

class YFontEngine;

// Registers the engine for the pair. False (registry unchanged) for a NULL or empty name, a NULL
// engine, before yol_font_init, for an engine registered already or a pair taken already.
YOLXX_EXPORT bool yol_font_add(const char *family, const char *style, YFontEngine *engine);

YOLXX_EXPORT int32 yol_count_font_families();
// Y_BAD_VALUE for a NULL out-pointer, Y_ERROR for an index out of range.
YOLXX_EXPORT y_status_t yol_get_font_family(int32 index, const char **family);
// -1 for NULL or an unknown name.
YOLXX_EXPORT int32 yol_get_font_family_index(const char *family);
// -1 when either name is NULL or unknown.
YOLXX_EXPORT int32 yol_get_font_style_index(const char *family, const char *style);
// -1 for an unknown family or a negative index.
YOLXX_EXPORT int32 yol_count_font_styles(const char *family);
YOLXX_EXPORT int32 yol_count_font_styles(int32 family_index);
// Y_BAD_VALUE for a NULL family or out-pointer, Y_ERROR when not found.
YOLXX_EXPORT y_status_t yol_get_font_style(const char *family, int32 index, const char **style);
// The engine serving the pair, or NULL.
YOLXX_EXPORT YFontEngine *yol_get_font_engine(const char *family, const char *style);
YOLXX_EXPORT YFontEngine *yol_get_font_engine(int32 family_index, int32 style_index);

// Unless check, deletes every engine and empties the registry; then asks the application's
// graphics engine to register its fonts again (UpdateFonts(check)). True when check was false;
// false with check, or before yol_font_init.
YOLXX_EXPORT bool yol_update_font_families(bool check);
// Once: fills the registry from the graphics engine and builds the default fonts. True when the
// registry holds a family afterwards. Missing variables only warn.
YOLXX_EXPORT bool yol_font_init();
// Deletes the default fonts and every engine (fonts still attached lose their engine) and
// returns the registry to idle.
YOLXX_EXPORT void yol_font_cancel();

// Whether the registry lock was taken; the same thread may take it again. Unlock releases one
// level.
YOLXX_EXPORT bool yol_font_lock();
YOLXX_EXPORT void yol_font_unlock();
