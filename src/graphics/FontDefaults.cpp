// The default fonts: the platform's when registered, else the environment's choice among the
// registered fonts, else the table. The variables only name registered families and styles; they
// are never read as paths.

#include <yolxx/graphics/Font.h>

#include <yolxx/support/Log.h>

#include <errno.h>
#include <stdlib.h>

#include <new>

#include "graphics/FontDefaults.h"

YFont *yol_plain_font = NULL;
YFont *yol_bold_font = NULL;
YFont *yol_fixed_font = NULL;

namespace {

struct Kind {
	yol_font_kind kind;
	YFont **font;
	const char *familyVariable;
	const char *styleVariable;
	const char *sizeVariable;
	const char *family;
	const char *style;
	float size;
	float shear;
};

const Kind kKinds[] = {
	{YOL_PLAIN_FONT, &yol_plain_font, "YOL_PLAIN_FONT_FAMILY", "YOL_PLAIN_FONT_STYLE",
		"YOL_PLAIN_FONT_SIZE", "helvetica", "medium", 12, 90},
	{YOL_BOLD_FONT, &yol_bold_font, "YOL_BOLD_FONT_FAMILY", "YOL_BOLD_FONT_STYLE",
		"YOL_BOLD_FONT_SIZE", "helvetica", "bold", 12, 90},
	{YOL_FIXED_FONT, &yol_fixed_font, "YOL_FIXED_FONT_FAMILY", "YOL_FIXED_FONT_STYLE",
		"YOL_FIXED_FONT_SIZE", "times", "medium", 10, 70},
};

constexpr float kSpacing = 0.05f;

bool
IsSet(const char *value)
{
	return value != NULL && value[0] != '\0';
}

// The platform's font of the kind, when the provider has one and the registry holds it.
bool
FromPlatform(YFont *font, const Kind &kind, yol_font_default_provider provider)
{
	yol_font_default platform = {};
	if (provider == NULL || !provider(kind.kind, &platform))
		return false;
	platform.family[sizeof(platform.family) - 1] = '\0';
	platform.style[sizeof(platform.style) - 1] = '\0';
	if (font->SetFamilyAndStyle(platform.family, platform.style) != Y_OK)
		return false;
	font->SetSize(platform.size);
	return true;
}

// The size variable as a decimal integer (trailing text ignored); the kind's size when the
// variable is missing, or holds no positive number.
float
SizeFromEnvironment(const Kind &kind)
{
	const char *value = getenv(kind.sizeVariable);
	if (!IsSet(value)) {
		YOL_WARNING("[FONT]: $%s = 0", kind.sizeVariable);
		return kind.size;
	}
	char *end = NULL;
	errno = 0;
	long size = strtol(value, &end, 10);
	if (end == value || errno == ERANGE || size <= 0) {
		YOL_WARNING("[FONT]: $%s = \"%s\" is no size, keeping %g", kind.sizeVariable, value,
			(double)kind.size);
		return kind.size;
	}
	return (float)size;
}

void
FromEnvironment(YFont *font, const Kind &kind)
{
	const char *family = getenv(kind.familyVariable);
	const char *style = getenv(kind.styleVariable);
	bool named = IsSet(family) && IsSet(style);
	if (!named || font->SetFamilyAndStyle(family, style) != Y_OK) {
		if (!named)
			YOL_WARNING("[FONT]: $%s = 0 || $%s = 0", kind.familyVariable, kind.styleVariable);
		if (font->SetFamilyAndStyle(kind.family, kind.style) != Y_OK)
			font->SetFamilyAndStyle((uint32)0);
	}
	float size = SizeFromEnvironment(kind);
	if (!font->IsScalable())
		font->GetFixedSize(&size, 0);
	font->SetSize(size);
}

}	// namespace

void
yol_font_registry::BuildDefaults(yol_font_default_provider provider)
{
	for (const Kind &kind : kKinds) {
		YFont *font = new (std::nothrow) YFont;
		if (font != NULL) {
			if (!FromPlatform(font, kind, provider))
				FromEnvironment(font, kind);
			font->SetSpacing(kSpacing);
			font->SetShear(kind.shear);
		}
		delete *kind.font;
		*kind.font = font;
	}
}
