/*
 * Finds fonts through fontconfig and measures and renders their glyphs with FreeType. The registry
 * of families and styles is loaded on first need; a BFont points at a style in it, and the three
 * default fonts pick theirs when first used. WalkGlyphs decodes the text, adds up unhinted
 * advances and, given a sink, hands it images from the glyph cache. StringWidth takes the same
 * path without a sink, so measured and drawn widths agree. One recursive lock guards the shared
 * state, because the public calls nest.
 */
#include "platform/kit/Font.h"

#include <dirent.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

namespace yolkit {
namespace fonts {

// units are font design units, scaled to the size only at use, so one entry serves all sizes. An
// index of 0 means the font lacks the character; units is then 0 too.
struct Advance {
	FT_UInt index;
	FT_Fixed units;
};

// One family and style: where its face lives and, once opened, its metrics and the advances of
// the characters met so far. Kept until the process ends, so pointers to it stay valid.
struct Style {
	std::string family;
	std::string style;
	std::string path;
	int index = 0;
	int weight = FC_WEIGHT_REGULAR;
	int slant = FC_SLANT_ROMAN;

	// Under the font lock.
	FT_Face face = NULL;
	// Set at the first attempt, even a failed one. opened with a NULL face means the file has been
	// given up and is not tried again.
	bool opened = false;
	double unitsPerEm = 0;
	// In font units, measured upwards from the baseline, so descender is normally negative.
	double ascender = 0, descender = 0, lineGap = 0;
	std::unordered_map<uint32_t, Advance> advances;
};

}  // namespace fonts

namespace {

using fonts::Advance;
using fonts::Style;

// styles is never empty once Load is done, because a family is added together with its first
// style. Code that takes styles[0] relies on this.
struct Family {
	std::string name;
	std::vector<Style *> styles;
};

// The first list owns the styles; families and defaults only point at them. Holding them by
// unique_ptr keeps their addresses fixed while the list grows. defaults holds regular sans-serif,
// bold sans-serif and monospace, in that order.
struct Registry {
	std::vector<std::unique_ptr<Style>> styles;
	std::vector<Family> families;
	const Style *defaults[3] = {NULL, NULL, NULL};
};

// size and shear are the bit patterns of the floats, so equality is exact and agrees with the
// hash. In flags, 1 is synthetic bold and 2 is monochrome.
struct GlyphKey {
	const Style *style;
	FT_UInt index;
	uint32_t size;
	uint32_t shear;
	uint32_t flags;

	bool operator==(const GlyphKey &o) const
	{
		return style == o.style && index == o.index && size == o.size && shear == o.shear
			&& flags == o.flags;
	}
};

struct GlyphKeyHash {
	size_t operator()(const GlyphKey &k) const
	{
		size_t h = std::hash<const void *>()(k.style);
		h = h * 1000003u ^ k.index;
		h = h * 1000003u ^ k.size;
		h = h * 1000003u ^ k.shear;
		return h * 1000003u ^ k.flags;
	}
};

// coverage has one byte per pixel, 0 to 255, in rows of exactly width bytes. left and top are
// FreeType's offsets of the image from the pen position on the baseline.
struct GlyphImage {
	int32_t left, top, width, rows;
	std::vector<uint8_t> coverage;
};

// A cache this full is emptied: glyphs of a few sizes of a few fonts fit many times over.
const size_t kGlyphCacheLimit = 8192;
const float kMinSize = 1, kMaxSize = 1000;

std::recursive_mutex &
Lock()
{
	// Never deleted, so that ConfigRelease can still take it at exit. It must be recursive:
	// WalkGlyphs, for one, calls BFont getters that lock again.
	static std::recursive_mutex *lock = new std::recursive_mutex;
	return *lock;
}

// Everything below is guarded by Lock().
FT_Library gLibrary = NULL;
Registry *gRegistry = NULL;
// Registries replaced by a reload stay, as fonts may still point into them.
std::vector<Registry *> *gOldRegistries = NULL;
// Made together with gLibrary, so Render may use it only after Open has succeeded.
std::unordered_map<GlyphKey, GlyphImage, GlyphKeyHash> *gGlyphs = NULL;
FcConfig *gConfig = NULL;
// fontconfig keeps its configuration's memory behind encoded offsets that leak checkers cannot
// follow, so the configuration goes at exit instead of staying until the process ends.
struct ConfigRelease {
	~ConfigRelease();
} gConfigRelease;
// Counts cache misses. Atomic because the test hooks read both counters without the lock.
std::atomic<uint64_t> gGlyphLoads{0};
std::atomic<uint64_t> gWarnings{0};

ConfigRelease::~ConfigRelease()
{
	std::lock_guard<std::recursive_mutex> lock(Lock());
	if (gConfig != NULL)
		FcConfigDestroy(gConfig);
	gConfig = NULL;
}


void
Warn(const char *what, const char *path)
{
	gWarnings++;
	fprintf(stderr, "yolkit: %s %s\n", what, path);
}


bool
EnsureLibrary()
{
	if (gLibrary != NULL)
		return true;
	// On failure gLibrary goes back to NULL, so a later call tries again.
	if (FT_Init_FreeType(&gLibrary) != 0) {
		gLibrary = NULL;
		Warn("cannot start FreeType;", "no fonts");
		return false;
	}
	gGlyphs = new std::unordered_map<GlyphKey, GlyphImage, GlyphKeyHash>;
	return true;
}


// A named font file: checked with FreeType first, so a malformed file is reported, not used.
void
AddFontFile(FcConfig *config, const std::string &path)
{
	FT_Face face = NULL;
	if (FT_New_Face(gLibrary, path.c_str(), 0, &face) != 0) {
		Warn("skipping font file FreeType cannot read:", path.c_str());
		return;
	}
	FT_Done_Face(face);
	if (!FcConfigAppFontAddFile(config, (const FcChar8 *)path.c_str()))
		Warn("skipping font file fontconfig cannot read:", path.c_str());
}


void
AddFontPath(FcConfig *config, const std::string &path)
{
	struct stat st;
	if (stat(path.c_str(), &st) != 0) {
		Warn("skipping missing font path", path.c_str());
		return;
	}
	if (!S_ISDIR(st.st_mode)) {
		AddFontFile(config, path);
		return;
	}
	DIR *dir = opendir(path.c_str());
	if (dir == NULL) {
		Warn("skipping unreadable font directory", path.c_str());
		return;
	}
	std::vector<std::string> names;
	while (struct dirent *entry = readdir(dir)) {
		if (entry->d_name[0] != '.')
			names.push_back(entry->d_name);
	}
	closedir(dir);
	// readdir promises no order, so the names are sorted to add the files in the same order each
	// time. Hidden entries are left out and subdirectories are not entered.
	std::sort(names.begin(), names.end());
	for (const std::string &name : names) {
		const std::string file = path + "/" + name;
		if (stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode))
			AddFontFile(config, file);
	}
}


// The private configuration: the system's rules (aliases such as "sans-serif") and either the
// pinned files or the system's fonts.
FcConfig *
MakeConfig()
{
	// secure_getenv gives NULL in a process running with raised privileges, which therefore uses
	// the system's fonts.
	const char *pinned = secure_getenv("YOLXX_KIT_FONTS");
	if (pinned == NULL || pinned[0] == '\0')
		return FcInitLoadConfigAndFonts();
	FcConfig *config = FcInitLoadConfig();
	if (config == NULL)
		config = FcConfigCreate();
	if (config == NULL)
		return NULL;
	// The system's font directories are never scanned (no FcConfigBuildFonts): only the
	// pinned fonts exist.
	const std::string list = pinned;
	// Splits at colons and skips empty parts. For "a::b", start goes 0, 2, 3: "a" is added, the
	// empty part at 2 is skipped, "b" is added, and start = 5 exceeds the size of 4.
	size_t start = 0;
	while (start <= list.size()) {
		size_t end = list.find(':', start);
		if (end == std::string::npos)
			end = list.size();
		if (end > start)
			AddFontPath(config, list.substr(start, end - start));
		start = end + 1;
	}
	return config;
}


// Cuts a name to the bytes a font_family can hold beside its terminator, so a family name read
// through get_font_family still matches in FindFamily.
std::string
Truncated(const FcChar8 *text)
{
	std::string s = (const char *)text;
	if (s.size() > sizeof(font_family) - 1)
		s.resize(sizeof(font_family) - 1);
	return s;
}


// Lets fontconfig choose a font for a generic name, then finds that choice in the registry by file
// and index. A choice that is not registered, such as a dropped duplicate, gives way to the first
// style of the first family. The result is NULL when the registry is empty or no pattern can be
// made.
const Style *
MatchDefault(Registry &registry, const char *name, int weight)
{
	FcPattern *pattern = FcPatternCreate();
	if (pattern == NULL)
		return NULL;
	FcPatternAddString(pattern, FC_FAMILY, (const FcChar8 *)name);
	FcPatternAddInteger(pattern, FC_WEIGHT, weight);
	FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
	FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
	// FcFontMatch expects both substitutions to have been made; the first applies the rules that
	// turn an alias such as "monospace" into real families.
	FcConfigSubstitute(gConfig, pattern, FcMatchPattern);
	FcDefaultSubstitute(pattern);
	FcResult result;
	FcPattern *match = FcFontMatch(gConfig, pattern, &result);
	FcPatternDestroy(pattern);
	const Style *found = NULL;
	FcChar8 *file = NULL;
	int index = 0;
	if (match != NULL && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
		FcPatternGetInteger(match, FC_INDEX, 0, &index);
		for (const std::unique_ptr<Style> &style : registry.styles) {
			if (style->path == (const char *)file && style->index == index) {
				found = style.get();
				break;
			}
		}
	}
	// file points into match, so match is released only after the search.
	if (match != NULL)
		FcPatternDestroy(match);
	if (found == NULL && !registry.families.empty())
		found = registry.families[0].styles[0];
	return found;
}


// Returns a registry even on failure, then without fonts. TheRegistry keeps it, so loading is not
// tried again until a reload.
Registry *
Load()
{
	Registry *registry = new Registry;
	if (!EnsureLibrary())
		return registry;
	// EnsureLibrary has to come first, since checking pinned files uses gLibrary.
	if (gConfig == NULL)
		gConfig = MakeConfig();
	if (gConfig == NULL)
		return registry;

	// An empty pattern matches every font in the configuration; the object set only names the
	// properties wanted back.
	FcPattern *all = FcPatternCreate();
	FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, FC_INDEX, FC_WEIGHT,
		FC_SLANT, FC_OUTLINE, (char *)NULL);
	FcFontSet *set = all != NULL && objects != NULL ? FcFontList(gConfig, all, objects) : NULL;
	std::vector<std::unique_ptr<Style>> found;
	for (int i = 0; set != NULL && i < set->nfont; i++) {
		FcPattern *font = set->fonts[i];
		FcChar8 *family = NULL, *style = NULL, *file = NULL;
		FcBool outline = FcTrue;
		// A font without a family, style or file could not be chosen or opened. One that does not
		// say whether it has outlines is taken to have them.
		if (FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch
				|| FcPatternGetString(font, FC_STYLE, 0, &style) != FcResultMatch
				|| FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
			continue;
		FcPatternGetBool(font, FC_OUTLINE, 0, &outline);
		if (!outline)
			continue;
		std::unique_ptr<Style> s(new Style);
		s->family = Truncated(family);
		s->style = Truncated(style);
		s->path = (const char *)file;
		FcPatternGetInteger(font, FC_INDEX, 0, &s->index);
		FcPatternGetInteger(font, FC_WEIGHT, 0, &s->weight);
		FcPatternGetInteger(font, FC_SLANT, 0, &s->slant);
		if (s->family.empty() || s->style.empty())
			continue;
		found.push_back(std::move(s));
	}
	if (set != NULL)
		FcFontSetDestroy(set);
	if (objects != NULL)
		FcObjectSetDestroy(objects);
	if (all != NULL)
		FcPatternDestroy(all);

	// The same family and style twice keeps the first in a fixed order, whatever fontconfig's.
	std::sort(found.begin(), found.end(),
		[](const std::unique_ptr<Style> &a, const std::unique_ptr<Style> &b) {
			// Weight and slant come before the style's name, so a family's styles[0] is its
			// lightest, with upright ahead of slanted at equal weight.
			if (a->family != b->family)
				return a->family < b->family;
			if (a->weight != b->weight)
				return a->weight < b->weight;
			if (a->slant != b->slant)
				return a->slant < b->slant;
			if (a->style != b->style)
				return a->style < b->style;
			if (a->path != b->path)
				return a->path < b->path;
			return a->index < b->index;
		});
	for (std::unique_ptr<Style> &s : found) {
		// Sorting has put equal family names side by side, so comparing with the last family is
		// enough.
		if (!registry->families.empty() && registry->families.back().name == s->family) {
			bool duplicate = false;
			for (const Style *other : registry->families.back().styles)
				duplicate = duplicate || other->style == s->style;
			if (duplicate)
				continue;
		} else {
			registry->families.push_back(Family{s->family, {}});
		}
		// The plain pointer is taken before the move, which leaves s empty.
		registry->families.back().styles.push_back(s.get());
		registry->styles.push_back(std::move(s));
	}
	// Comes last because MatchDefault searches the lists filled above.
	registry->defaults[0] = MatchDefault(*registry, "sans-serif", FC_WEIGHT_REGULAR);
	registry->defaults[1] = MatchDefault(*registry, "sans-serif", FC_WEIGHT_BOLD);
	registry->defaults[2] = MatchDefault(*registry, "monospace", FC_WEIGHT_REGULAR);
	return registry;
}


Registry &
TheRegistry()
{
	if (gRegistry == NULL)
		gRegistry = Load();
	return *gRegistry;
}


// Matches the exact name, case included. The pointer goes into the current registry and should be
// used only while the lock is held.
const Family *
FindFamily(const char *name)
{
	if (name == NULL)
		return NULL;
	for (const Family &family : TheRegistry().families) {
		if (family.name == name)
			return &family;
	}
	return NULL;
}


// Opens the face on first use; false (with a warning, once) when the file no longer reads.
bool
Open(Style &style)
{
	if (style.opened)
		return style.face != NULL;
	style.opened = true;
	if (!EnsureLibrary())
		return false;
	if (FT_New_Face(gLibrary, style.path.c_str(), style.index, &style.face) != 0) {
		style.face = NULL;
		Warn("cannot open font file", style.path.c_str());
		return false;
	}
	const FT_Face face = style.face;
	// The fallback keeps the later division by unitsPerEm from dividing by zero.
	style.unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 1000;
	const TT_HoriHeader *hhea = (const TT_HoriHeader *)FT_Get_Sfnt_Table(face, FT_SFNT_HHEA);
	if (hhea != NULL) {
		style.ascender = hhea->Ascender;
		style.descender = hhea->Descender;
		style.lineGap = hhea->Line_Gap;
	} else {
		style.ascender = face->ascender;
		style.descender = face->descender;
		// FreeType's height is the full line distance, so the gap is what remains: height 1200,
		// ascender 900 and descender -250 leave 50.
		style.lineGap = face->height - (face->ascender - face->descender);
	}
	return true;
}


// Decodes one UTF-8 character of at most `left` bytes; a malformed byte is one character that no
// font has.
uint32_t
NextChar(const unsigned char *&p, int32_t left, bool &complete)
{
	const unsigned char c = *p;
	// The lead byte gives the length. Stray continuation bytes (0x80 to 0xBF) and 0xF8 upwards get
	// 0, which means malformed.
	int32_t need = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
	complete = true;
	if (need == 0) {
		p++;
		return 0xFFFFFFFFu;
	}
	// The text ends inside a character. p stays where it is and WalkGlyphs stops there, so the
	// partial character adds no width.
	if (need > left) {
		complete = false;
		return 0;
	}
	// Keeps the lead byte's payload bits. For E2 82 AC, need is 3 and the mask 0x0F leaves 2;
	// adding six bits twice gives 0x82, then 0x20AC.
	uint32_t cp = need == 1 ? c : c & (0x7F >> need);
	for (int32_t i = 1; i < need; i++) {
		if ((p[i] & 0xC0) != 0x80) {
			// Only the lead byte is skipped, so decoding resumes at the next one: E2 41 42 reads
			// as one bad character, then "A" and "B".
			p++;
			return 0xFFFFFFFFu;
		}
		cp = (cp << 6) | (p[i] & 0x3F);
	}
	p += need;
	return cp;
}


// Needs an opened style. The reference survives later insertions, as an unordered_map does not
// move its elements. Characters the font lacks are remembered too, so they are looked up once.
const Advance &
AdvanceOf(Style &style, uint32_t cp)
{
	auto it = style.advances.find(cp);
	if (it != style.advances.end())
		return it->second;
	Advance a = {0, 0};
	if (cp != 0xFFFFFFFFu)
		a.index = FT_Get_Char_Index(style.face, cp);
	if (a.index != 0 && FT_Get_Advance(style.face, a.index, FT_LOAD_NO_SCALE, &a.units) != 0)
		a.units = 0;
	return style.advances.emplace(cp, a).first->second;
}


uint32_t
FloatBits(float f)
{
	uint32_t u;
	memcpy(&u, &f, sizeof(u));
	return u;
}


// Needs an opened style. A glyph that fails to load or render is cached as an empty image and not
// tried again. The returned pointer holds only until the next call, which may empty the cache.
const GlyphImage *
Render(Style &style, FT_UInt index, float size, float shear, bool bold, bool mono)
{
	const GlyphKey key = {&style, index, FloatBits(size), FloatBits(shear),
		(bold ? 1u : 0u) | (mono ? 2u : 0u)};
	auto it = gGlyphs->find(key);
	if (it != gGlyphs->end())
		return &it->second;
	if (gGlyphs->size() >= kGlyphCacheLimit)
		gGlyphs->clear();

	const FT_Face face = style.face;
	gGlyphLoads++;
	GlyphImage image = {0, 0, 0, 0, {}};
	// FreeType takes sizes in 64ths of a point, and at 72 dpi a point is a pixel: size 12 becomes
	// 768.
	if (FT_Set_Char_Size(face, 0, (FT_F26Dot6)lround(size * 64.0), 72, 72) == 0) {
		FT_Matrix matrix = {0x10000, 0, 0, 0x10000};
		// 90 is upright. A shear of 45 gives tan(45°) = 1, or 65536 in 16.16 fixed point, moving
		// each point right by its height; 135 gives the same lean to the left.
		if (shear != 90)
			matrix.xy = (FT_Fixed)lround(tan((90.0 - shear) * M_PI / 180.0) * 65536.0);
		FT_Set_Transform(face, &matrix, NULL);
		// Embedded bitmaps are ruled out because the slant and the emboldening work on outlines
		// only.
		const FT_Int32 flags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP
			| (mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
		if (FT_Load_Glyph(face, index, flags) == 0) {
			FT_GlyphSlot slot = face->glyph;
			if (bold && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
				// The product is the em height in 64ths of a pixel. At size 12 that is 768, and
				// 768 / 24 = 32 thickens the glyph by half a pixel. The advance is not widened to
				// match.
				const FT_Pos strength = FT_MulFix(face->units_per_EM, face->size->metrics.y_scale)
					/ 24;
				FT_Outline_Embolden(&slot->outline, strength);
			}
			if (FT_Render_Glyph(slot, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) == 0) {
				const FT_Bitmap &b = slot->bitmap;
				image.left = slot->bitmap_left;
				image.top = slot->bitmap_top;
				image.width = (int32_t)b.width;
				image.rows = (int32_t)b.rows;
				image.coverage.resize((size_t)b.width * b.rows);
				for (unsigned y = 0; y < b.rows; y++) {
					// FreeType's rows lie pitch bytes apart, which may be more than the pixels
					// need; the copy drops that padding.
					const unsigned char *row = b.buffer + (ptrdiff_t)y * b.pitch;
					for (unsigned x = 0; x < b.width; x++) {
						uint8_t c;
						// Monochrome rows hold eight pixels a byte, highest bit first: x = 10 is
						// bit 5 of byte 1. Widening to 0 or 255 gives sinks one format for both
						// modes.
						if (b.pixel_mode == FT_PIXEL_MODE_MONO)
							c = (row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0;
						else
							c = row[x];
						image.coverage[(size_t)y * b.width + x] = c;
					}
				}
			}
		}
		// The face is shared by all sizes and slants of the style, so the transform is taken off
		// again.
		FT_Set_Transform(face, NULL, NULL);
	}
	return &gGlyphs->emplace(key, std::move(image)).first->second;
}

}  // namespace


// Defaults ------------------------------------------------------------------------------------

struct FontDefaults {
	static BFont plain, bold, fixed;

	// Only marks the font unresolved; its old values stay until Resolve replaces them at the next
	// use.
	static void Reset(BFont &font, int kind)
	{
		font.fDefaultKind = kind;
		font.fResolved = false;
	}
};

BFont FontDefaults::plain(1, true);
BFont FontDefaults::bold(2, true);
BFont FontDefaults::fixed(3, true);
static BFont &sPlain = FontDefaults::plain;
static BFont &sBold = FontDefaults::bold;
static BFont &sFixed = FontDefaults::fixed;
const BFont *const be_plain_font = &sPlain;
const BFont *const be_bold_font = &sBold;
const BFont *const be_fixed_font = &sFixed;


// BFont ---------------------------------------------------------------------------------------

BFont::BFont()
	:
	BFont(be_plain_font)
{
}


// Touches neither fontconfig nor FreeType, so building the static defaults loads no fonts. kind is
// 1 to 3, one above the index in Registry::defaults.
BFont::BFont(int kind, bool)
	:
	fDefaultKind(kind),
	fResolved(false),
	fStyle(NULL),
	fSize(12),
	fShear(90),
	fFace(B_REGULAR_FACE)
{
}


BFont::BFont(const BFont *font)
	:
	fDefaultKind(0),
	fResolved(true),
	fStyle(NULL),
	fSize(12),
	fShear(90),
	fFace(B_REGULAR_FACE)
{
	// A NULL font leaves the new one without a style: text then measures 0 until SetFamilyAndStyle
	// is given a family.
	if (font != NULL)
		*this = *font;
}


BFont::BFont(const BFont &font)
	:
	BFont(&font)
{
}


BFont &
BFont::operator=(const BFont &font)
{
	if (this == &font)
		return *this;
	std::lock_guard<std::recursive_mutex> lock(Lock());
	// The source may be a default not yet looked up, whose fields would otherwise be copied as
	// placeholders. The copy counts as resolved, so a later reload does not change it.
	font.Resolve();
	fDefaultKind = 0;
	fResolved = true;
	fStyle = font.fStyle;
	fSize = font.fSize;
	fShear = font.fShear;
	fFace = font.fFace;
	return *this;
}


// Defaults are found on first use; callers hold the lock.
void
BFont::Resolve() const
{
	if (fResolved)
		return;
	const Style *style = TheRegistry().defaults[fDefaultKind - 1];
	fStyle = style;
	fSize = 12;
	fShear = 90;
	// The bold default keeps its bold face even if the style found is lighter; Emboldened then has
	// the glyphs thickened.
	fFace = fDefaultKind == 2 ? B_BOLD_FACE : B_REGULAR_FACE;
	fResolved = true;
}


// A NULL argument keeps the current family or style name. Going from a "Bold" style to another
// family with a NULL style picks that family's "Bold" if it has one, else its first style. A style
// asked for by name must exist. On failure the font is unchanged.
status_t
BFont::SetFamilyAndStyle(const font_family family, const font_style style)
{
	std::lock_guard<std::recursive_mutex> lock(Lock());
	Resolve();
	const Family *f = family != NULL ? FindFamily(family)
		: (fStyle != NULL ? FindFamily(fStyle->family.c_str()) : NULL);
	if (f == NULL)
		return B_NAME_NOT_FOUND;
	const char *wanted = style != NULL ? style : (fStyle != NULL ? fStyle->style.c_str() : NULL);
	const Style *chosen = NULL;
	for (const Style *s : f->styles) {
		if (wanted != NULL && s->style == wanted) {
			chosen = s;
			break;
		}
	}
	if (chosen == NULL && style == NULL)
		chosen = f->styles[0];
	if (chosen == NULL)
		return B_NAME_NOT_FOUND;
	fStyle = chosen;
	return B_OK;
}


void
BFont::GetFamilyAndStyle(font_family *family, font_style *style) const
{
	std::lock_guard<std::recursive_mutex> lock(Lock());
	Resolve();
	if (family != NULL) {
		(*family)[0] = '\0';
		if (fStyle != NULL)
			snprintf(*family, sizeof(font_family), "%s", fStyle->family.c_str());
	}
	if (style != NULL) {
		(*style)[0] = '\0';
		if (fStyle != NULL)
			snprintf(*style, sizeof(font_style), "%s", fStyle->style.c_str());
	}
}


void
BFont::SetSize(float size)
{
	// The negated test also turns away NaN; a refused size leaves the old one in place.
	if (!(size >= kMinSize && size <= kMaxSize))
		return;
	std::lock_guard<std::recursive_mutex> lock(Lock());
	Resolve();
	fSize = size;
}


float
BFont::Size() const
{
	std::lock_guard<std::recursive_mutex> lock(Lock());
	Resolve();
	return fSize;
}


void
BFont::SetShear(float shear)
{
	// Only NaN differs from itself; it would pass through the clamp below unchanged.
	if (shear != shear)
		return;
	std::lock_guard<std::recursive_mutex> lock(Lock());
	Resolve();
	// 30 becomes 45 and 150 becomes 135, which keeps the slant's tangent between -1 and 1.
	fShear = shear < 45 ? 45 : (shear > 135 ? 135 : shear);
}


float
BFont::Shear() const
{
	std::lock_guard<std::recursive_mutex> lock(Lock());
	Resolve();
	return fShear;
}


void
BFont::SetFace(uint16_t face)
{
	std::lock_guard<std::recursive_mutex> lock(Lock());
	Resolve();
	fFace = face;
}


uint16_t
BFont::Face() const
{
	std::lock_guard<std::recursive_mutex> lock(Lock());
	Resolve();
	return fFace;
}


const fonts::Style *
BFont::StyleData() const
{
	std::lock_guard<std::recursive_mutex> lock(Lock());
	Resolve();
	return fStyle;
}


// Asks for synthetic thickening only when the bold face is set on a style lighter than bold, so a
// true bold font is not thickened twice.
bool
BFont::Emboldened() const
{
	std::lock_guard<std::recursive_mutex> lock(Lock());
	Resolve();
	return (fFace & B_BOLD_FACE) != 0 && fStyle != NULL && fStyle->weight < FC_WEIGHT_BOLD;
}


float
BFont::StringWidth(const char *text) const
{
	return StringWidth(text, text != NULL ? (int32_t)strlen(text) : 0);
}


float
BFont::StringWidth(const char *text, int32_t length) const
{
	return fonts::WalkGlyphs(*this, text, length, false, NULL, NULL);
}


void
BFont::GetHeight(font_height *height) const
{
	if (height == NULL)
		return;
	// Cleared first, so a font without a style or with an unreadable file reports zeros.
	height->ascent = height->descent = height->leading = 0;
	std::lock_guard<std::recursive_mutex> lock(Lock());
	Resolve();
	Style *style = const_cast<Style *>(fStyle);
	if (style == NULL || !Open(*style))
		return;
	const double scale = fSize / style->unitsPerEm;
	height->ascent = (float)(style->ascender * scale);
	// The sign is turned so that descent is positive: -250 of 1000 units at size 12 gives 3.
	height->descent = (float)(-style->descender * scale);
	const double leading = style->lineGap * scale;
	height->leading = leading > 0 ? (float)leading : 0;
}


// Stops at the length, at a NUL byte or at a cut-off last character, and returns the width so far.
// With 600 of 1000 units per character at size 10, two characters put the glyphs at 0 and 6 and
// return 12.
float
fonts::WalkGlyphs(const BFont &font, const char *text, int32_t length, bool monochrome,
	GlyphSink sink, void *context)
{
	if (text == NULL || length <= 0)
		return 0;
	std::lock_guard<std::recursive_mutex> lock(Lock());
	Style *style = const_cast<Style *>(font.StyleData());
	if (style == NULL || !Open(*style))
		return 0;
	const float size = font.Size(), shear = font.Shear();
	const bool bold = font.Emboldened();
	const double scale = size / style->unitsPerEm;
	const unsigned char *p = (const unsigned char *)text;
	const unsigned char *end = p + length;
	double pen = 0;
	while (p < end && *p != '\0') {
		bool complete;
		const uint32_t cp = NextChar(p, (int32_t)(end - p), complete);
		if (!complete)
			break;
		const Advance &a = AdvanceOf(*style, cp);
		const double advance = a.units * scale;
		// A character the font lacks is not drawn, and its advance is 0, so the text closes up
		// over it.
		if (sink != NULL && a.index != 0) {
			const GlyphImage *image = Render(*style, a.index, size, shear, bold, monochrome);
			const Glyph glyph = {image->left, image->top, image->width, image->rows,
				image->width, (float)advance, image->coverage.data()};
			// The sink runs with the font lock held, and the next Render may drop the image, so it
			// must copy any coverage it wants to keep.
			sink(context, glyph, (float)pen);
		}
		pen += advance;
	}
	return (float)pen;
}


// Families ------------------------------------------------------------------------------------

int32_t
count_font_families()
{
	std::lock_guard<std::recursive_mutex> lock(Lock());
	return (int32_t)TheRegistry().families.size();
}


status_t
get_font_family(int32_t index, font_family *name, uint32_t *flags)
{
	if (name == NULL)
		return B_BAD_VALUE;
	std::lock_guard<std::recursive_mutex> lock(Lock());
	const Registry &registry = TheRegistry();
	// Indexes follow the sorted family names and stay the same until a reload.
	if (index < 0 || (size_t)index >= registry.families.size())
		return B_BAD_VALUE;
	snprintf(*name, sizeof(font_family), "%s", registry.families[(size_t)index].name.c_str());
	if (flags != NULL)
		*flags = 0;
	return B_OK;
}


int32_t
count_font_styles(const font_family name)
{
	std::lock_guard<std::recursive_mutex> lock(Lock());
	const Family *family = FindFamily(name);
	// -1 marks an unknown family; a known one has at least one style.
	return family != NULL ? (int32_t)family->styles.size() : -1;
}


status_t
get_font_style(const font_family family, int32_t index, font_style *name, uint32_t *flags)
{
	if (family == NULL || name == NULL)
		return B_BAD_VALUE;
	std::lock_guard<std::recursive_mutex> lock(Lock());
	const Family *f = FindFamily(family);
	if (f == NULL || index < 0 || (size_t)index >= f->styles.size())
		return B_BAD_VALUE;
	snprintf(*name, sizeof(font_style), "%s", f->styles[(size_t)index]->style.c_str());
	if (flags != NULL)
		*flags = 0;
	return B_OK;
}


// Test hooks ----------------------------------------------------------------------------------

void
fonts::ReloadForTests()
{
	std::lock_guard<std::recursive_mutex> lock(Lock());
	if (gRegistry != NULL) {
		if (gOldRegistries == NULL)
			gOldRegistries = new std::vector<Registry *>;
		// Fonts copied earlier keep drawing with their old styles, whose faces stay open.
		gOldRegistries->push_back(gRegistry);
		gRegistry = NULL;
	}
	if (gConfig != NULL) {
		// With no configuration left, the next load runs MakeConfig again and so reads the
		// environment variable anew.
		FcConfigDestroy(gConfig);
		gConfig = NULL;
	}
	if (gGlyphs != NULL)
		gGlyphs->clear();
	FontDefaults::Reset(sPlain, 1);
	FontDefaults::Reset(sBold, 2);
	FontDefaults::Reset(sFixed, 3);
}


uint64_t
fonts::GlyphLoadsForTests()
{
	return gGlyphLoads.load();
}


uint64_t
fonts::WarningsForTests()
{
	return gWarnings.load();
}

}  // namespace yolkit
