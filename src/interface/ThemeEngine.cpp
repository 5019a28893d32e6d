// The default theme engine. Its operations are filled in with the theme's drawing.
#include <yolxx/interface/ThemeEngine.h>

const y_theme_engine yol_default_theme_engine = {};

const y_theme_engine *
yol_get_current_theme_engine()
{
	return &yol_default_theme_engine;
}
