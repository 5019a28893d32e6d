#pragma once
// YFontEngine: measures and renders text for one family and one style. A graphics engine makes
// one per family and style it offers and registers it with yol_font_add; fonts (YFont) find it in
// the registry and attach themselves to it. The base class measures nothing: a real engine
// overrides the operations from IsValid to the buffer form of RenderString.
//
// Attached fonts: Attach keeps a y_font_detach_callback record per font, Detach (or the engine's
// end) calls it, and the font then has no engine. The engine owns the records.
//
// Locks, always taken in this order: the font registry lock (yol_font_lock), the lock over all
// font attribute records, then one engine's lock (Lock). YFont holds the last two around every
// call it makes into an engine, so an engine's operations run with its own lock held and need no
// lock of their own for the state they share. A detach callback runs inside Detach and takes the
// attribute-record lock again (it is recursive).
//
// | state      | reached by                                     | fonts measure with it |
// | made       | construction                                   | once attached          |
// | registered | yol_font_add                                   | yes                    |
// | leaving    | deletion: out of the registry, fonts detached  | no                     |
//
// Deletion: the registry deletes its engines in yol_font_cancel and yol_update_font_families.
// Whoever else deletes an engine makes sure no thread still asks the registry for it. A derived
// engine whose measuring uses state of its own calls DetachAll first in its destructor, so that
// no font reaches it while that state is torn down.

#include <yolxx/graphics/FontDefs.h>
#include <yolxx/graphics/Rect.h>
#include <yolxx/support/List.h>
#include <yolxx/support/SupportDefs.h>

class YHandler;
class YString;
class YStringArray;
struct yol_font_mutex;

class YOLXX_EXPORT YFontEngine {
public:
	YFontEngine();
	// Then SetFamily and SetStyle.
	YFontEngine(const char *family, const char *style);
	// Leaves the registry, then calls the callback of every font still attached (in attach
	// order) and frees its record.
	virtual ~YFontEngine();

	// Called with the engine's lock held (by YFont). The base answers false, 0, nothing.
	virtual bool IsValid() const;
	virtual bool IsScalable() const;
	// The width of the first length bytes (YFont passes a length within the string).
	virtual float StringWidth(const char *string, float size, float spacing, float shear,
		bool bold, int32 length) const;
	// Fills ascent, descent and leading; the base sets all three to 0 (nothing for NULL).
	virtual void GetHeight(y_font_height *height, float size, float shear, bool bold) const;
	// Switches anti-aliasing off when true.
	virtual void ForceFontAliasing(bool force);
	// Draws into the view's window pixmap at the view's pen position; the rectangle touched.
	// The base touches nothing: (0, 0, -1, -1).
	virtual YRect RenderString(YHandler *view, const char *string, float size, float spacing,
		float shear, bool bold, int32 length);
	// A new width by height buffer of coverage bytes (delete[]), its size stored; aliasing comes
	// in as the view's setting and may be changed. The base returns NULL.
	virtual uint8 *RenderString(const char *string, int32 *width, int32 *height, bool *aliasing,
		float size, float spacing, float shear, bool bold, int32 length);

	// A new record {callback, data} appended to the attached list; NULL when that fails.
	virtual y_font_detach_callback *Attach(void (*callback)(void *), void *data);
	// Searches the attached list from the end: removes the record, calls its callback (when not
	// NULL), frees it and answers true. False for NULL or a record not attached here.
	virtual bool Detach(y_font_detach_callback *record);

	// The YString forms pass the string's text. Derived engines that override the virtual forms
	// bring these back with using-declarations.
	float StringWidth(const YString &string, float size, float spacing, float shear, bool bold,
		int32 length) const;
	YRect RenderString(YHandler *view, const YString &string, float size, float spacing,
		float shear, bool bold, int32 length);
	uint8 *RenderString(const YString &string, int32 *width, int32 *height, bool *aliasing,
		float size, float spacing, float shear, bool bold, int32 length);

	// Owned copies; NULL clears.
	const char *Family() const { return fFamily; }
	const char *Style() const { return fStyle; }
	void SetFamily(const char *family);
	void SetStyle(const char *style);

	// A copy of count sizes; none for NULL or count <= 0.
	void SetFixedSize(const float *sizes, int32 count);
	// True when there are fixed sizes, storing their number when count is not NULL.
	bool HasFixedSize(int32 *count = NULL) const;
	// True and the size for 0 <= index < count; false for NULL or an index out of range.
	bool GetFixedSize(float *size, int32 index) const;

	void SetRenderMode(y_font_render_mode mode) { fRenderMode = mode; }
	y_font_render_mode RenderMode() const { return fRenderMode; }

	// The engine's own recursive lock; Lock is false only when the lock could not be made.
	// Unlock by a thread that does not hold it warns and does nothing.
	bool Lock();
	void Unlock();

	// True while any font is attached (read under the engine's lock).
	bool IsAttached() const;
	// Under the registry lock: whether the registry holds this engine.
	bool InServing() const;
	// Under the registry lock: takes the engine out of the registry (and its family with it when
	// it was the family's last style). Does nothing while yol_font_cancel dismantles the
	// registry, or when the engine is not registered.
	void OutOfServing();

protected:
	// Under the attribute-record lock and the engine's lock: calls the callback of every font
	// still attached, in attach order, and frees the records.
	void DetachAll();

private:
	YFontEngine(const YFontEngine &) = delete;
	YFontEngine &operator=(const YFontEngine &) = delete;

	friend class YFontRegistryAccess;	// the registry sets and clears fServing

	YList fAttached;
	yol_font_mutex *fLock;
	char *fFamily;
	char *fStyle;
	float *fFixedSizes;
	int32 fFixedCount;
	y_font_render_mode fRenderMode;
	YStringArray *fServing;		// the registry style list holding this engine (registry lock)
};
