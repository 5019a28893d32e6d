#pragma once
// YMenuItem: one entry of a menu: a label, a keyboard shortcut that is only shown (nothing in the
// library dispatches shortcuts), a mark, an enabled state, an optional submenu and the message
// that choosing the item sends through its invoker ("when", "source" and "index" added). The item
// measures and draws itself in the frame its menu gives it and decides whether it may be
// selected. Items have no default target: programs call YMenu::SetTargetForItems.
//
// Ownership: a menu owns its items; an item owns its label, its shortcut text, its message and
// its submenu. An item is in at most one menu; Menu() and the menu's list agree.
//
// Threads: an item in a menu belongs to the thread of the menu's window (the window that holds
// the top menu of the tree); other threads hold that window's lock.
//
// Fatal (the process ends): building an item on a submenu that already has a superitem, and an
// item deleted while in a menu that cannot be detached.

#include <yolxx/app/Archivable.h>
#include <yolxx/app/Invoker.h>
#include <yolxx/graphics/GraphicsDefs.h>
#include <yolxx/graphics/Rect.h>
#include <yolxx/support/SupportDefs.h>

class YMenu;
class YMessage;

class YOLXX_EXPORT YMenuItem : public YArchivable, public YInvoker {
public:
	// Takes the message (NULL allowed); then SetShortcut, then a copy of the label.
	YMenuItem(const char *label, YMessage *message, char shortcut = 0, uint32 modifiers = 0);
	// Takes the submenu: the item's label is the submenu's name, and it starts disabled when the
	// submenu is.
	YMenuItem(YMenu *submenu, YMessage *message = NULL);
	// No label, message or shortcut; nothing is read.
	explicit YMenuItem(YMessage *archive);
	// An item still in a menu leaves it with a warning; a submenu's window is closed and the
	// submenu deleted.
	virtual ~YMenuItem();

	static YArchivable *Instantiate(YMessage *archive);
	// -1 for NULL; "class" = "YMenuItem" and nothing of the item's own.
	virtual y_status_t Archive(YMessage *archive, bool deep = true) const;

	// Redraws its menu (a refit when the menu resizes to fit). NULL and "" count as equal.
	virtual void SetLabel(const char *label);
	// Keeps the submenu's enabled state in step.
	virtual void SetEnabled(bool enabled);
	// In a radio-mode menu, moves the menu's marked index (and the label from the mark).
	virtual void SetMarked(bool marked);
	// The shown text: "Ctrl+", "Shift+", "Alt+", then the key's name; none without modifiers.
	virtual void SetShortcut(char shortcut, uint32 modifiers);

	const char *Label() const;
	bool IsEnabled() const;
	// The item's own flag, whatever the menu's radio mode.
	bool IsMarked() const;
	char Shortcut(uint32 *modifiers = NULL) const;
	YMenu *Submenu() const;
	YMenu *Menu() const;
	// The menu's ItemFrame of the item, (0, 0, -1, -1) in no menu.
	YRect Frame() const;
	// The item is its menu's current selection.
	bool IsSelected() const;

	// ---- hooks called by the menu
	// Called on the item that becomes selected and the one that stops being it (the menu's
	// selected index already changed): redraws, opens or closes the submenu; false refuses.
	virtual bool SelectChanged();
	// Measured with a copy of the plain font, whatever the menu's font.
	virtual void GetContentSize(float *width, float *height) const;
	virtual void DrawContent();
	virtual void Draw();
	// Does nothing; Draw calls it last with whether the item is selected.
	virtual void Highlight(bool selected);

	// Opens the submenu where the menu says and tells the item's target (a copy of its
	// message with "when", "source" and "index").
	void ShowSubmenu(bool selectFirst);

	// Y_ERROR without a message; else a copy with "when", "source" and "index" is sent.
	virtual y_status_t Invoke(const YMessage *message = NULL);

private:
	friend class YMenu;
	friend class YMenuItemInspector;	// tests

	YMenuItem(const YMenuItem &) = delete;
	YMenuItem &operator=(const YMenuItem &) = delete;

	void InitData();
	// The menu redraws the item after a change of its size: a refit or the two frames.
	void RedrawInMenu(YRect oldFrame);
	// The colours of Draw and DrawContent.
	void GetColors(y_rgb_color *background, y_rgb_color *text) const;
	// A copy of message with "when", "source" and "index" (in a menu).
	YMessage *StampedCopy(const YMessage *message) const;

	char fShortcut;
	uint32 fModifiers;
	YRect fFrame;
	bool fMarked;
	bool fEnabled;
	char *fLabel;
	char *fShortcutText;
	YMenu *fSubmenu;
	YMenu *fMenu;
};
