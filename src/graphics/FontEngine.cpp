// YFontEngine: the base of every font engine, with its attached fonts, names and fixed sizes.

#include <yolxx/graphics/FontEngine.h>

#include <yolxx/graphics/FontRegistry.h>
#include <yolxx/support/String.h>

#include <string.h>

#include <new>

#include "graphics/FontPrivate.h"
#include "support/Alloc.h"

// Supplies the state and the do-nothing defaults that concrete font engines build on: the base
// engine is not valid, measures zero width and renders nothing. Fonts join through Attach and
// leave through Detach, while the destructor runs the callbacks of those still attached. The
// engine's own lock covers the attachments in DetachAll and IsAttached, and the registry lock
// covers fServing. An engine that is deleted while registered first takes itself out of the
// registry.
YFontEngine::YFontEngine()
	: fLock(new (std::nothrow) yol_font_mutex),
	  fFamily(NULL),
	  fStyle(NULL),
	  fFixedSizes(NULL),
	  fFixedCount(0),
	  fRenderMode(Y_FONT_RENDER_UNKNOWN),
	  fServing(NULL)
{
}

YFontEngine::YFontEngine(const char *family, const char *style)
	: YFontEngine()
{
	SetFamily(family);
	SetStyle(style);
}

YFontEngine::~YFontEngine()
{
	// Leaves the registry before the names and the lock are freed, so lookups stop finding an
	// engine that is going away. When the registry itself deletes the engine, it has already set
	// fServing to NULL and this step is skipped.
	if (InServing())
		OutOfServing();
	DetachAll();
	delete[] fFamily;
	delete[] fStyle;
	delete[] fFixedSizes;
	delete fLock;
}

void
YFontEngine::DetachAll()
{
	// In lock order: the callbacks take the record lock again.
	yol_font_mutex_guard records(yol_font_info_lock);
	// Detaching goes on even when the engine's lock could not be taken; the flag keeps Unlock
	// paired with a successful Lock.
	bool locked = Lock();
	for (int32 i = 0; i < fAttached.CountItems(); i++) {
		y_font_detach_callback *record = static_cast<y_font_detach_callback *>(fAttached.ItemAt(i));
		if (record->callback != NULL)
			record->callback(record->data);
		delete record;
	}
	fAttached.MakeEmpty();
	if (locked)
		Unlock();
}

bool
YFontEngine::IsValid() const
{
	return false;
}

bool
YFontEngine::IsScalable() const
{
	return false;
}

float
YFontEngine::StringWidth(const char *, float, float, float, bool, int32) const
{
	return 0;
}

void
YFontEngine::GetHeight(y_font_height *height, float, float, bool) const
{
	if (height == NULL)
		return;
	height->ascent = 0;
	height->descent = 0;
	height->leading = 0;
}

void
YFontEngine::ForceFontAliasing(bool)
{
}

YRect
YFontEngine::RenderString(YHandler *, const char *, float, float, float, bool, int32)
{
	return YRect();
}

// NULL means no bitmap; width, height and aliasing are then left unwritten.
uint8 *
YFontEngine::RenderString(const char *, int32 *, int32 *, bool *, float, float, float, bool, int32)
{
	return NULL;
}

y_font_detach_callback *
YFontEngine::Attach(void (*callback)(void *), void *data)
{
	y_font_detach_callback *record =
		yol_alloc_refused() ? NULL : new (std::nothrow) y_font_detach_callback;
	if (record == NULL)
		return NULL;
	record->callback = callback;
	record->data = data;
	// A record the list can't take is freed at once, so the caller gets either a listed record or
	// NULL.
	if (!fAttached.AddItem(record)) {
		delete record;
		return NULL;
	}
	return record;
}

bool
YFontEngine::Detach(y_font_detach_callback *record)
{
	if (record == NULL)
		return false;
	// Compares pointers only, and reads the record only once it is found in the list, so a record
	// already detached just gives false.
	for (int32 i = fAttached.CountItems() - 1; i >= 0; i--) {
		if (fAttached.ItemAt(i) != record)
			continue;
		if (fAttached.RemoveItem(i) == NULL)
			return false;
		if (record->callback != NULL)
			record->callback(record->data);
		delete record;
		return true;
	}
	return false;
}

float
YFontEngine::StringWidth(const YString &string, float size, float spacing, float shear, bool bold,
	int32 length) const
{
	return StringWidth(string.String(), size, spacing, shear, bold, length);
}

YRect
YFontEngine::RenderString(YHandler *view, const YString &string, float size, float spacing,
	float shear, bool bold, int32 length)
{
	return RenderString(view, string.String(), size, spacing, shear, bold, length);
}

uint8 *
YFontEngine::RenderString(const YString &string, int32 *width, int32 *height, bool *aliasing,
	float size, float spacing, float shear, bool bold, int32 length)
{
	return RenderString(string.String(), width, height, aliasing, size, spacing, shear, bold,
		length);
}

void
YFontEngine::SetFamily(const char *family)
{
	delete[] fFamily;
	fFamily = family != NULL ? YStrdup(family) : NULL;
}

void
YFontEngine::SetStyle(const char *style)
{
	delete[] fStyle;
	fStyle = style != NULL ? YStrdup(style) : NULL;
}

void
YFontEngine::SetFixedSize(const float *sizes, int32 count)
{
	delete[] fFixedSizes;
	// Emptied first, so each early return leaves a count of 0 that matches the missing array. With
	// sizes {8, 10, 12} and count 3, GetFixedSize then accepts indexes 0 to 2 and refuses 3.
	fFixedSizes = NULL;
	fFixedCount = 0;
	if (sizes == NULL || count <= 0)
		return;
	fFixedSizes = yol_alloc_refused() ? NULL : new (std::nothrow) float[count];
	if (fFixedSizes == NULL)
		return;
	memcpy(fFixedSizes, sizes, sizeof(float) * (size_t)count);
	fFixedCount = count;
}

bool
YFontEngine::HasFixedSize(int32 *count) const
{
	if (fFixedCount <= 0)
		return false;
	if (count != NULL)
		*count = fFixedCount;
	return true;
}

bool
YFontEngine::GetFixedSize(float *size, int32 index) const
{
	if (size == NULL || index < 0 || index >= fFixedCount)
		return false;
	*size = fFixedSizes[index];
	return true;
}

bool
YFontEngine::Lock()
{
	// Also false when the constructor could not allocate the mutex; pair Unlock only with a true
	// result.
	return fLock != NULL && fLock->Lock();
}

void
YFontEngine::Unlock()
{
	if (fLock != NULL)
		fLock->Unlock();
}

bool
YFontEngine::IsAttached() const
{
	YFontEngine *self = const_cast<YFontEngine *>(this);
	bool locked = self->Lock();
	bool attached = !fAttached.IsEmpty();
	if (locked)
		self->Unlock();
	return attached;
}

bool
YFontEngine::InServing() const
{
	if (!yol_font_lock())
		return false;
	bool serving = fServing != NULL;
	yol_font_unlock();
	return serving;
}

void
YFontEngine::OutOfServing()
{
	if (!yol_font_lock())
		return;
	// Remove finds the style list through fServing and may delete that list, so the pointer is
	// cleared afterwards, under the same lock.
	if (!yol_font_registry::Cancelling() && fServing != NULL) {
		yol_font_registry::Remove(this);
		fServing = NULL;
	}
	yol_font_unlock();
}
