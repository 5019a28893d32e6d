// The font registry: families, their style lists and the engines serving them, the registry
// lock, the two hooks from the layers above, initialisation and tear-down.
//
// The family list's strings are the family names, each attached to its style list (a heap
// YStringArray whose strings are the style names, each attached to its YFontEngine). An engine's
// fServing points at the style list that holds it. Everything here changes under the registry
// lock only.

#include <yolxx/graphics/FontRegistry.h>

#include <yolxx/graphics/Font.h>
#include <yolxx/graphics/FontEngine.h>
#include <yolxx/graphics/GraphicsEngine.h>
#include <yolxx/kernel/Locker.h>
#include <yolxx/support/StringArray.h>

#include <new>

#include "graphics/FontDefaults.h"
#include "graphics/FontHooks.h"
#include "graphics/FontPrivate.h"
#include "support/Alloc.h"

namespace {

// Codes keep each index in 16 bits, 0xFFFF of both meaning none.
constexpr int32 kMaxEntries = 0xFFFF;

// The whole state of the registry. The lock must let its holder lock again, since yol_font_init
// holds it while calling yol_update_font_families, which takes it too. The style lists and engines
// behind families are deleted by Dismantle, while the graphics engine is only borrowed. The
// provider and the graphics engine outlast yol_font_cancel, so a later yol_font_init uses them
// again.
struct Registry {
	YLocker lock;
	YStringArray families;
	bool initialised = false;
	bool cancelling = false;
	yol_font_default_provider provider = NULL;
	YGraphicsEngine *engine = NULL;
};

// Made at the first use and never destroyed: fonts and engines may still be deleted by other
// static destructors at exit.
Registry &
TheRegistry()
{
	// The language runs this initialiser once even when several threads arrive together, so making
	// the lock needs no other lock.
	static Registry *sRegistry = new Registry;
	return *sRegistry;
}

// Holds the registry lock for a scope and releases it only if it was taken. Test it as a bool
// where work must not go on without the lock.
class Hold {
public:
	Hold() : fLocked(yol_font_lock()) {}
	~Hold()
	{
		if (fLocked)
			yol_font_unlock();
	}
	explicit operator bool() const { return fLocked; }

	Hold(const Hold &) = delete;
	Hold &operator=(const Hold &) = delete;

private:
	bool fLocked;
};

YStringArray *
StylesAt(const YStringArray &families, int32 index)
{
	void *styles = NULL;
	if (families.ItemAt(index, &styles) == NULL)
		return NULL;
	return static_cast<YStringArray *>(styles);
}

YStringArray *
StylesOf(const YStringArray &families, const char *family)
{
	if (family == NULL)
		return NULL;
	int32 index = families.FindString(family);
	return index < 0 ? NULL : StylesAt(families, index);
}

// Finds an entry by its attached pointer instead of its name: an engine in a style list, or a
// style list among the families.
int32
IndexOfData(const YStringArray &array, const void *data)
{
	for (int32 i = 0; i < array.CountItems(); i++) {
		void *item = NULL;
		array.ItemAt(i, &item);
		if (item == data)
			return i;
	}
	return -1;
}

// Deletes every engine and style list and empties the family list. Engines leaving change
// nothing while this runs (cancelling); their destructors let the attached fonts go.
void
Dismantle(Registry &registry)
{
	// Restored at the end, not just cleared, because yol_font_cancel calls this with the flag
	// already set and needs it to stay set.
	bool cancelling = registry.cancelling;
	registry.cancelling = true;
	for (int32 i = 0; i < registry.families.CountItems(); i++) {
		YStringArray *styles = StylesAt(registry.families, i);
		for (int32 j = 0; j < styles->CountItems(); j++) {
			void *engine = NULL;
			styles->ItemAt(j, &engine);
			YFontEngine *fontEngine = static_cast<YFontEngine *>(engine);
			// With fServing NULL the destructor skips OutOfServing, so it never edits the list
			// this loop is walking. The registry lock is held while the destructor takes the
			// record lock and then the engine's, which fixes the order of the three.
			YFontRegistryAccess::SetServing(fontEngine, NULL);
			delete fontEngine;
		}
		styles->MakeEmpty();
		delete styles;
	}
	registry.families.MakeEmpty();
	registry.cancelling = cancelling;
}

}	// namespace

bool
yol_font_registry::Cancelling()
{
	return TheRegistry().cancelling;
}

// The engine must be registered, as its style list is used without a NULL check. With styles
// medium and bold, removing bold leaves the family in place; removing medium next empties the
// list, so the family entry goes and the list is deleted.
void
yol_font_registry::Remove(YFontEngine *engine)
{
	Registry &registry = TheRegistry();
	YStringArray *styles = YFontRegistryAccess::Serving(engine);
	int32 style = IndexOfData(*styles, engine);
	if (style >= 0)
		styles->RemoveItem(style);
	if (!styles->IsEmpty())
		return;
	int32 family = IndexOfData(registry.families, styles);
	if (family >= 0 && registry.families.RemoveItem(family))
		delete styles;
}

void
yol_font_registry::Position(const YFontEngine *engine, int32 *family, int32 *style)
{
	const YStringArray *styles = YFontRegistryAccess::Serving(engine);
	*family = styles != NULL ? IndexOfData(TheRegistry().families, styles) : -1;
	*style = *family >= 0 ? IndexOfData(*styles, engine) : -1;
	// Keeps the pair whole: either both indexes are found or both are -1.
	if (*style < 0)
		*family = -1;
}

void
yol_font_set_default_provider(yol_font_default_provider provider)
{
	Hold hold;
	// Read only when yol_font_init builds the default fonts, so a provider set after that waits
	// for the next initialisation.
	TheRegistry().provider = provider;
}

void
yol_font_set_graphics_engine(YGraphicsEngine *engine)
{
	Hold hold;
	// Registers no fonts by itself. As UpdateFonts runs under this same lock, another thread that
	// clears the engine waits for a running update to finish.
	TheRegistry().engine = engine;
}

YGraphicsEngine *
yol_font_graphics_engine()
{
	Hold hold;
	return TheRegistry().engine;
}

// On true the registry owns the engine and deletes it in Dismantle; on false it stays with the
// caller. An engine can be registered under one family and style at a time, and a style name
// already taken in the family is refused.
bool
yol_font_add(const char *family, const char *style, YFontEngine *engine)
{
	if (family == NULL || family[0] == '\0' || style == NULL || style[0] == '\0' || engine == NULL)
		return false;
	Hold hold;
	Registry &registry = TheRegistry();
	if (!hold || !registry.initialised || YFontRegistryAccess::Serving(engine) != NULL)
		return false;

	YStringArray *styles = StylesOf(registry.families, family);
	if (styles != NULL) {
		if (styles->FindString(style) >= 0 || styles->CountItems() >= kMaxEntries
			|| !styles->AddItem(style, engine))
			return false;
		YFontRegistryAccess::SetServing(engine, styles);
		return true;
	}

	// With at most 0xFFFF entries the highest index is 0xFFFE, so a real index never equals the
	// value that stands for none.
	if (registry.families.CountItems() >= kMaxEntries)
		return false;
	styles = yol_alloc_refused() ? NULL : new (std::nothrow) YStringArray;
	if (styles == NULL)
		return false;
	// The engine is marked as serving only after both lists have accepted their entries, so a
	// failure here needs nothing undone but the new list.
	if (!styles->AddItem(style, engine) || !registry.families.AddItem(family, styles)) {
		delete styles;
		return false;
	}
	YFontRegistryAccess::SetServing(engine, styles);
	return true;
}

int32
yol_count_font_families()
{
	Hold hold;
	return TheRegistry().families.CountItems();
}

y_status_t
yol_get_font_family(int32 index, const char **family)
{
	if (family == NULL)
		return Y_BAD_VALUE;
	Hold hold;
	// The name handed out belongs to the registry and lasts only as long as the family's entry.
	// Hold yol_font_lock around the call and the use of the name if fonts may be updated
	// meanwhile.
	const YString *name = TheRegistry().families.ItemAt(index);
	if (name == NULL)
		return Y_ERROR;
	*family = name->String();
	return Y_OK;
}

int32
yol_get_font_family_index(const char *family)
{
	if (family == NULL)
		return -1;
	Hold hold;
	return TheRegistry().families.FindString(family);
}

int32
yol_get_font_style_index(const char *family, const char *style)
{
	if (style == NULL)
		return -1;
	Hold hold;
	const YStringArray *styles = StylesOf(TheRegistry().families, family);
	return styles != NULL ? styles->FindString(style) : -1;
}

int32
yol_count_font_styles(const char *family)
{
	Hold hold;
	const YStringArray *styles = StylesOf(TheRegistry().families, family);
	// Tells an unknown or NULL family (-1) from a count; a listed family has at least one style,
	// since Remove drops it with its last.
	return styles != NULL ? styles->CountItems() : -1;
}

int32
yol_count_font_styles(int32 family_index)
{
	Hold hold;
	const YStringArray *styles = StylesAt(TheRegistry().families, family_index);
	return styles != NULL ? styles->CountItems() : -1;
}

y_status_t
yol_get_font_style(const char *family, int32 index, const char **style)
{
	if (family == NULL || style == NULL)
		return Y_BAD_VALUE;
	Hold hold;
	const YStringArray *styles = StylesOf(TheRegistry().families, family);
	const YString *name = styles != NULL ? styles->ItemAt(index) : NULL;
	if (name == NULL)
		return Y_ERROR;
	*style = name->String();
	return Y_OK;
}

YFontEngine *
yol_get_font_engine(const char *family, const char *style)
{
	if (style == NULL)
		return NULL;
	Hold hold;
	const YStringArray *styles = StylesOf(TheRegistry().families, family);
	if (styles == NULL)
		return NULL;
	void *engine = NULL;
	// An unknown style passes -1 on to ItemAt, whose NULL result covers that case as well.
	if (styles->ItemAt(styles->FindString(style), &engine) == NULL)
		return NULL;
	return static_cast<YFontEngine *>(engine);
}

YFontEngine *
yol_get_font_engine(int32 family_index, int32 style_index)
{
	Hold hold;
	const YStringArray *styles = StylesAt(TheRegistry().families, family_index);
	void *engine = NULL;
	if (styles == NULL || styles->ItemAt(style_index, &engine) == NULL)
		return NULL;
	return static_cast<YFontEngine *>(engine);
}

// With check false, drops the registered engines and has the graphics engine register its fonts
// afresh; with check true, leaves the entries alone and only passes the request on. True means
// that a rebuild was run, even if no graphics engine is set and the registry is now empty.
bool
yol_update_font_families(bool check)
{
	Hold hold;
	Registry &registry = TheRegistry();
	if (!hold || !registry.initialised)
		return false;
	if (!check)
		Dismantle(registry);
	if (registry.engine != NULL)
		registry.engine->UpdateFonts(check);
	return !check;
}

bool
yol_font_init()
{
	Hold hold;
	Registry &registry = TheRegistry();
	if (!registry.initialised) {
		// Set first, because yol_update_font_families and yol_font_add refuse to work until it is.
		// The default fonts come last, as they are looked up among the families just registered.
		registry.initialised = true;
		yol_update_font_families(false);
		yol_font_registry::BuildDefaults(registry.provider);
	}
	return !registry.families.IsEmpty();
}

void
yol_font_cancel()
{
	Hold hold;
	Registry &registry = TheRegistry();
	if (!registry.initialised)
		return;
	// Set before the default fonts go, and they go before the engines they may be attached to.
	// Their globals become NULL because BuildDefaults deletes whatever they point to when the
	// registry is initialised again.
	registry.cancelling = true;
	YFont **defaults[] = {&yol_plain_font, &yol_bold_font, &yol_fixed_font};
	for (YFont **font : defaults) {
		delete *font;
		*font = NULL;
	}
	Dismantle(registry);
	registry.cancelling = false;
	registry.initialised = false;
}

bool
yol_font_lock()
{
	return TheRegistry().lock.Lock();
}

void
yol_font_unlock()
{
	TheRegistry().lock.Unlock();
}
