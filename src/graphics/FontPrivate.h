#pragma once
// What YFont, YFontEngine and the font registry share. Internal.
//
// - yol_font_info is a font's attribute record. Every field of every record is read and written
//   under yol_font_info_lock only. engine and detach are both set (the record is attached to
//   that engine, detach being the engine's record for it) or both NULL.
// - A registered engine's fServing is the style list that holds it; it is set and cleared under
//   the registry lock only.

#include <yolxx/graphics/FontEngine.h>
#include <yolxx/support/StringArray.h>

#include "graphics/FontLock.h"

// The lock over all attribute records.
extern yol_font_mutex yol_font_info_lock;

struct yol_font_info {
	YFontEngine *engine = NULL;
	y_font_detach_callback *detach = NULL;
	float size = 10;
	float spacing = 0.1f;
	float shear = 90;
	bool bold = false;
	int32 family_index = -1;
	int32 style_index = -1;

	// What every record registers with its engine: under the record lock, the record loses its
	// engine. Nothing for NULL (a record whose font is gone).
	static void _detach_callback_(yol_font_info *info);
};

// The registry's side of an engine.
class YFontRegistryAccess {
public:
	static YStringArray *Serving(const YFontEngine *engine) { return engine->fServing; }
	static void SetServing(YFontEngine *engine, YStringArray *list) { engine->fServing = list; }
	// The engine's lock, for the measuring paths (as Lock and Unlock, without the calls).
	static bool Lock(YFontEngine *engine)
	{
		return engine->fLock != NULL && engine->fLock->Lock();
	}
	static void Unlock(YFontEngine *engine) { engine->fLock->Unlock(); }
};

namespace yol_font_registry {

// Whether yol_font_cancel is dismantling the registry (registry lock held).
bool Cancelling();
// Takes the engine out of the registry: its entry, and its family when that was the last style
// (registry lock held, not cancelling).
void Remove(YFontEngine *engine);
// The family and style indexes of a registered engine, -1 and -1 otherwise (registry lock held).
void Position(const YFontEngine *engine, int32 *family, int32 *style);

}	// namespace yol_font_registry
