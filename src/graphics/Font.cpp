// YFont: a font's attribute record, its binding to an engine, and measuring through the engine.
//
// Every operation takes the record lock before it looks at fInfo, so even the record pointer of
// one font may be replaced by an assignment while other threads use that font. Measuring hands
// over from the record lock to the engine's lock (both taken in order, the record lock dropped
// once the engine's is held), so threads measuring with different engines do not wait for each
// other, and an engine being deleted waits for the measurement under way (its DetachAll takes
// both locks).

#include <yolxx/graphics/Font.h>

#include <yolxx/graphics/FontEngine.h>
#include <yolxx/graphics/FontRegistry.h>
#include <yolxx/support/Log.h>
#include <yolxx/support/String.h>

#include <math.h>
#include <string.h>

#include <new>

#include "graphics/FontPrivate.h"
#include "support/Alloc.h"

yol_font_mutex yol_font_info_lock;

void
yol_font_info::_detach_callback_(yol_font_info *info)
{
	if (info == NULL)
		return;
	yol_font_mutex_guard records(yol_font_info_lock);
	info->engine = NULL;
	info->detach = NULL;
}

namespace {

yol_font_info *
NewInfo()
{
	return yol_alloc_refused() ? NULL : new (std::nothrow) yol_font_info;
}

void
DetachCallback(void *data)
{
	yol_font_info::_detach_callback_(static_cast<yol_font_info *>(data));
}

// The registry lock for a scope (the first lock of the order).
class RegistryHold {
public:
	RegistryHold() : fLocked(yol_font_lock()) {}
	~RegistryHold()
	{
		if (fLocked)
			yol_font_unlock();
	}

	RegistryHold(const RegistryHold &) = delete;
	RegistryHold &operator=(const RegistryHold &) = delete;

private:
	bool fLocked;
};

// The bytes StringWidth and CharWidths measure: never a byte at or past an explicit length.
int32
MeasuredBytes(const char *string, int32 length)
{
	size_t bytes = length < 0 ? strlen(string) : strnlen(string, (size_t)length);
	return bytes > (size_t)INT32_MAX ? INT32_MAX : (int32)bytes;
}

// One UTF-8 sequence read within avail bytes: its size, and whether it is a character. Invalid
// bytes, sequences cut short (also by the end) and five- and six-byte forms are no characters.
struct Sequence {
	int32 size;
	bool character;
};

Sequence
NextSequence(const uint8 *p, int32 avail)
{
	const uint8 lead = p[0];
	if (lead < 0x80)
		return {1, true};
	if (lead < 0xC0 || lead >= 0xFE)
		return {1, false};
	int32 need = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : lead < 0xFC ? 5 : 6;
	// A four-byte form of a value below 0x10000.
	if (need == 4 && avail >= 2 && (lead & 0x07) == 0 && (p[1] & 0x30) == 0)
		return {1, false};
	for (int32 i = 1; i < need; i++) {
		if (i >= avail || (p[i] & 0xC0) != 0x80)
			return {i, false};
	}
	return {need, need <= 4};
}

// With the record lock held: the record leaves its engine. False, record unchanged, when the
// engine keeps it.
bool
Leave(yol_font_info *info)
{
	YFontEngine *engine = info->engine;
	if (engine == NULL)
		return true;
	if (!engine->Lock())
		return false;
	bool detached = engine->Detach(info->detach);
	engine->Unlock();
	if (!detached)
		return false;
	info->engine = NULL;
	info->detach = NULL;
	return true;
}

// With the record lock held, for a record without engine: attaches it to the engine.
bool
Join(yol_font_info *info, YFontEngine *engine)
{
	if (!engine->Lock())
		return false;
	y_font_detach_callback *record = engine->Attach(DetachCallback, info);
	engine->Unlock();
	if (record == NULL)
		return false;
	info->engine = engine;
	info->detach = record;
	return true;
}

// With the record lock held: the record leaves its engine, and when the engine keeps its
// callback record anyway, that callback is made harmless. Then the record is freed.
void
Release(yol_font_info *info)
{
	YFontEngine *engine = info->engine;
	if (engine != NULL && engine->Lock()) {
		engine->Detach(info->detach);
		engine->Unlock();
	}
	if (info->detach != NULL)
		info->detach->data = NULL;
	delete info;
}

void
CopyAttributes(yol_font_info *to, const yol_font_info *from)
{
	to->family_index = from->family_index;
	to->style_index = from->style_index;
	to->size = from->size;
	to->spacing = from->spacing;
	to->shear = from->shear;
	to->bold = from->bold;
}

// With the registry lock and the record lock held: binds the record to the engine and takes
// the engine's place in the registry as its code.
y_status_t
Bind(yol_font_info *info, YFontEngine *engine)
{
	if (!Leave(info) || !Join(info, engine))
		return Y_ERROR;
	yol_font_registry::Position(engine, &info->family_index, &info->style_index);
	return Y_OK;
}

// The registry's names for a code, or NULL (registry lock held).
bool
NamesOf(int32 familyIndex, int32 styleIndex, const char **family, const char **style)
{
	if (familyIndex < 0 || styleIndex < 0)
		return false;
	return yol_get_font_family(familyIndex, family) == Y_OK
		&& yol_get_font_style(*family, styleIndex, style) == Y_OK;
}

void
CopyName(char *to, size_t room, const char *from)
{
	size_t length = strnlen(from, room - 1);
	memcpy(to, from, length);
	to[length] = '\0';
}

}	// namespace

YFont::YFont()
	: fInfo(NewInfo())
{
}

YFont::YFont(const YFont &font)
	: YFont(&font)
{
}

YFont::YFont(const YFont *font)
	: fInfo(NewInfo())
{
	if (font == NULL)
		return;
	yol_font_mutex_guard records(yol_font_info_lock);
	const yol_font_info *source = font->fInfo;
	if (fInfo == NULL || source == NULL)
		return;
	if (source->engine != NULL && !Join(fInfo, source->engine))
		return;
	CopyAttributes(fInfo, source);
}

YFont::YFont(const _y_font_desc &desc)
	: YFont()
{
	*this = desc;
}

YFont::~YFont()
{
	yol_font_mutex_guard records(yol_font_info_lock);
	if (fInfo != NULL)
		Release(fInfo);
	fInfo = NULL;
}

YFont &
YFont::operator=(const YFont &font)
{
	if (&font == this)
		return *this;
	yol_font_mutex_guard records(yol_font_info_lock);
	const yol_font_info *source = font.fInfo;
	if (source == NULL) {
		if (fInfo != NULL)
			Release(fInfo);
		fInfo = NULL;
		return *this;
	}
	if (fInfo == NULL && (fInfo = NewInfo()) == NULL)
		return *this;
	if (!Leave(fInfo))
		return *this;
	if (source->engine != NULL && !Join(fInfo, source->engine))
		return *this;
	CopyAttributes(fInfo, source);
	return *this;
}

YFont &
YFont::operator=(const _y_font_desc &desc)
{
	char family[sizeof(desc.family) + 1];
	char style[sizeof(desc.style) + 1];
	// The names need not be terminated within their arrays.
	CopyName(family, sizeof(family), desc.family);
	CopyName(style, sizeof(style), desc.style);
	SetFamilyAndStyle(family, style);
	SetSize(desc.size);
	SetSpacing(desc.spacing);
	SetShear(desc.shear);
	SetBoldStyle(desc.bold);
	return *this;
}

bool
YFont::operator==(const YFont &font) const
{
	yol_font_mutex_guard records(yol_font_info_lock);
	const yol_font_info *a = fInfo;
	const yol_font_info *b = font.fInfo;
	if (a == NULL || b == NULL)
		return a == b;
	return a->engine == b->engine && a->size == b->size && a->spacing == b->spacing
		&& a->shear == b->shear && a->bold == b->bold;
}

bool
YFont::operator!=(const YFont &font) const
{
	return !(*this == font);
}

float
YFont::Size() const
{
	yol_font_mutex_guard records(yol_font_info_lock);
	return fInfo != NULL ? fInfo->size : -1;
}

void
YFont::SetSize(float size)
{
	if (!(size > 0))
		return;
	yol_font_mutex_guard records(yol_font_info_lock);
	if (fInfo != NULL)
		fInfo->size = size;
}

float
YFont::Spacing() const
{
	yol_font_mutex_guard records(yol_font_info_lock);
	return fInfo != NULL ? fInfo->spacing : 0;
}

void
YFont::SetSpacing(float spacing)
{
	yol_font_mutex_guard records(yol_font_info_lock);
	if (fInfo != NULL)
		fInfo->spacing = spacing;
}

float
YFont::Shear() const
{
	yol_font_mutex_guard records(yol_font_info_lock);
	return fInfo != NULL ? fInfo->shear : -1;
}

void
YFont::SetShear(float shear)
{
	if (isnan(shear) || shear < 45)
		shear = 45;
	else if (shear > 135)
		shear = 135;
	yol_font_mutex_guard records(yol_font_info_lock);
	if (fInfo != NULL)
		fInfo->shear = shear;
}

bool
YFont::IsBoldStyle() const
{
	yol_font_mutex_guard records(yol_font_info_lock);
	return fInfo != NULL && fInfo->bold;
}

void
YFont::SetBoldStyle(bool bold)
{
	yol_font_mutex_guard records(yol_font_info_lock);
	if (fInfo != NULL)
		fInfo->bold = bold;
}

YFontEngine *
YFont::Engine() const
{
	yol_font_mutex_guard records(yol_font_info_lock);
	return fInfo != NULL ? fInfo->engine : NULL;
}

uint32
YFont::FamilyAndStyle() const
{
	yol_font_mutex_guard records(yol_font_info_lock);
	if (fInfo == NULL || fInfo->family_index < 0 || fInfo->style_index < 0)
		return Y_FONT_CODE_NONE;
	return ((uint32)fInfo->family_index << 16) | ((uint32)fInfo->style_index & 0xFFFF);
}

y_status_t
YFont::SetFamilyAndStyle(const char *family, const char *style)
{
	RegistryHold registry;
	YFontEngine *engine = yol_get_font_engine(family, style);
	yol_font_mutex_guard records(yol_font_info_lock);
	if (fInfo == NULL || engine == NULL)
		return Y_ERROR;
	return Bind(fInfo, engine);
}

y_status_t
YFont::SetFamilyAndStyle(uint32 code)
{
	if (code == Y_FONT_CODE_NONE)
		return Y_BAD_VALUE;
	RegistryHold registry;
	YFontEngine *engine = yol_get_font_engine((int32)(code >> 16), (int32)(code & 0xFFFF));
	yol_font_mutex_guard records(yol_font_info_lock);
	if (fInfo == NULL || engine == NULL)
		return Y_ERROR;
	return Bind(fInfo, engine);
}

y_status_t
YFont::GetFamilyAndStyle(char (*family)[128], char (*style)[64]) const
{
	if (family == NULL || style == NULL)
		return Y_BAD_VALUE;
	RegistryHold registry;
	yol_font_mutex_guard records(yol_font_info_lock);
	const char *familyName;
	const char *styleName;
	if (fInfo == NULL
		|| !NamesOf(fInfo->family_index, fInfo->style_index, &familyName, &styleName))
		return Y_ERROR;
	CopyName(*family, sizeof(*family), familyName);
	CopyName(*style, sizeof(*style), styleName);
	return Y_OK;
}

bool
YFont::IsScalable() const
{
	yol_font_mutex_guard records(yol_font_info_lock);
	YFontEngine *engine = fInfo != NULL ? fInfo->engine : NULL;
	if (engine == NULL || !engine->Lock())
		return false;
	bool scalable = engine->IsScalable();
	engine->Unlock();
	return scalable;
}

bool
YFont::HasFixedSize(int32 *count) const
{
	yol_font_mutex_guard records(yol_font_info_lock);
	YFontEngine *engine = fInfo != NULL ? fInfo->engine : NULL;
	if (engine == NULL || !engine->Lock())
		return false;
	bool fixed = engine->HasFixedSize(count);
	engine->Unlock();
	return fixed;
}

bool
YFont::GetFixedSize(float *size, int32 index) const
{
	yol_font_mutex_guard records(yol_font_info_lock);
	YFontEngine *engine = fInfo != NULL ? fInfo->engine : NULL;
	if (engine == NULL || !engine->Lock())
		return false;
	bool found = engine->GetFixedSize(size, index);
	engine->Unlock();
	return found;
}

float
YFont::StringWidth(const char *string, int32 length) const
{
	if (string == NULL || string[0] == '\0' || length == 0)
		return 0;
	int32 bytes = MeasuredBytes(string, length);
	yol_font_info_lock.Lock();
	const yol_font_info *info = fInfo;
	YFontEngine *engine = info != NULL ? info->engine : NULL;
	if (engine == NULL || !YFontRegistryAccess::Lock(engine)) {
		yol_font_info_lock.Unlock();
		return 0;
	}
	float size = info->size;
	float spacing = info->spacing;
	float shear = info->shear;
	bool bold = info->bold;
	yol_font_info_lock.Unlock();
	float width = engine->StringWidth(string, size, spacing, shear, bold, bytes);
	YFontRegistryAccess::Unlock(engine);
	return width;
}

float
YFont::StringWidth(const YString &string, int32 length) const
{
	return StringWidth(string.String(), length);
}

void
YFont::GetHeight(y_font_height *height) const
{
	if (height == NULL)
		return;
	yol_font_info_lock.Lock();
	const yol_font_info *info = fInfo;
	YFontEngine *engine = info != NULL ? info->engine : NULL;
	if (engine == NULL || !YFontRegistryAccess::Lock(engine)) {
		yol_font_info_lock.Unlock();
		return;
	}
	float size = info->size;
	float shear = info->shear;
	bool bold = info->bold;
	yol_font_info_lock.Unlock();
	engine->GetHeight(height, size, shear, bold);
	YFontRegistryAccess::Unlock(engine);
}

float *
YFont::CharWidths(const char *string, int32 *count) const
{
	return CharWidths(string, -1, count);
}

float *
YFont::CharWidths(const char *string, int32 length, int32 *count) const
{
	if (count != NULL)
		*count = 0;
	if (string == NULL || string[0] == '\0' || count == NULL || length == 0)
		return NULL;
	int32 bytes = MeasuredBytes(string, length);
	float *widths = yol_alloc_refused() ? NULL : new (std::nothrow) float[(size_t)bytes];
	if (widths == NULL)
		return NULL;

	yol_font_info_lock.Lock();
	const yol_font_info *info = fInfo;
	if (info == NULL) {
		yol_font_info_lock.Unlock();
		delete[] widths;
		return NULL;
	}
	YFontEngine *engine = info->engine;
	if (engine != NULL && !YFontRegistryAccess::Lock(engine))
		engine = NULL;
	float size = info->size;
	float spacing = info->spacing;
	float shear = info->shear;
	bool bold = info->bold;
	yol_font_info_lock.Unlock();

	const uint8 *text = reinterpret_cast<const uint8 *>(string);
	int32 written = 0;
	for (int32 at = 0; at < bytes;) {
		Sequence sequence = NextSequence(text + at, bytes - at);
		if (sequence.character) {
			widths[written++] = engine != NULL
				? engine->StringWidth(string + at, size, spacing, shear, bold, sequence.size)
				: 0;
		}
		at += sequence.size;
	}
	if (engine != NULL)
		YFontRegistryAccess::Unlock(engine);
	*count = written;
	return widths;
}

float *
YFont::CharWidths(const YString &string, int32 *count) const
{
	return CharWidths(string.String(), -1, count);
}

float *
YFont::CharWidths(const YString &string, int32 length, int32 *count) const
{
	return CharWidths(string.String(), length, count);
}

void
YFont::PrintToStream() const
{
	RegistryHold registry;
	yol_font_mutex_guard records(yol_font_info_lock);
	const yol_font_info *info = fInfo;
	const char *family = "";
	const char *style = "";
	uint32 code = Y_FONT_CODE_NONE;
	if (info != NULL) {
		if (!NamesOf(info->family_index, info->style_index, &family, &style)) {
			family = "";
			style = "";
		}
		if (info->family_index >= 0 && info->style_index >= 0)
			code = ((uint32)info->family_index << 16) | ((uint32)info->style_index & 0xFFFF);
	}
	YFontEngine *engine = info != NULL ? info->engine : NULL;
	bool locked = engine != NULL && engine->Lock();
	YOL_OUTPUT("\n");
	YOL_OUTPUT("Family: %s\t\tStyle: %s\t\t(%s)\n", family, style,
		locked && engine->IsScalable() ? "Scalable" : "Not Scalable");
	YOL_OUTPUT("code = %I32u(%I32u,%I32u)\n", code, code >> 16, code & 0xFFFF);
	YOL_OUTPUT("size = %g\tspacing = %g\tshear = %g\n", (double)(info != NULL ? info->size : -1),
		(double)(info != NULL ? info->spacing : 0), (double)(info != NULL ? info->shear : -1));
	int32 fixed = 0;
	if (locked && engine->HasFixedSize(&fixed)) {
		YOL_OUTPUT("fixed size [%I32i] --- ", fixed);
		for (int32 i = 0; i < fixed; i++) {
			float size = 0;
			engine->GetFixedSize(&size, i);
			YOL_OUTPUT("%g ", (double)size);
		}
	}
	YOL_OUTPUT("\n");
	if (locked)
		engine->Unlock();
}
