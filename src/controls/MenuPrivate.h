#pragma once
// What the menu classes share and nobody else sees: the message that climbs a tree of open
// menus, the fields they add, the border view of a submenu window and the colour rules.
//
// Y_MENU_EVENT has two forms:
// | form     | addressed to        | fields                                                    |
// | delivery | a menu of the tree  | the chosen item's message with its what in                |
// |          |                     | "yol:menu_orig_what" (none without message), "when",     |
// |          |                     | pointer "source" (the item), "index"                     |
// | refit    | a YSubmenuWindow    | "when", YRect "frame" (the menu's new frame)              |

#include <yolxx/graphics/GraphicsDefs.h>
#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/interface/View.h>

class YWindow;

constexpr uint32 Y_MENU_EVENT = 0x5F4D4556;	// '_MEV'

namespace yol_menu {

constexpr const char *kOrigWhat = "yol:menu_orig_what";
constexpr const char *kWhen = "when";
constexpr const char *kSource = "source";
constexpr const char *kIndex = "index";
constexpr const char *kFrame = "frame";
// Marks a key relayed from a submenu: the menu handles it itself.
constexpr const char *kRelayed = "_MENU_EVENT_";

// The menu background, darkened for a disabled menu.
inline y_rgb_color
Background(bool enabled)
{
	y_rgb_color color = y_ui_color(Y_MENU_BACKGROUND_COLOR);
	if (!enabled)
		color.mix(0, 0, 0, 20);
	return color;
}

// The border of a window showing a menu (submenu or pop-up): a frame in the menu border colour,
// darkened when there is no menu or it is disabled. Nothing for an update inside the frame.
void DrawWindowBorder(YView *view, YRect update, YMenu *shown);
// Sizes the menu, placed inside its window's border, to its preferred size, and the window
// around it, at where; the window takes the menu's background.
void FitWindowToMenu(YWindow *window, YMenu *menu, YPoint where);

}	// namespace yol_menu

// The one view of a submenu window: its border, 2 units of the window's background, then the
// menu inside.
class YSubmenuView : public YView {
public:
	explicit YSubmenuView(YRect frame);
	virtual ~YSubmenuView();

	virtual void Draw(YRect update);
};
