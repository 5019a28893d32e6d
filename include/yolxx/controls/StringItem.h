#pragma once
// YStringItem: a list item that shows one line of text, after its outline leader. Threads and
// ownership as YListItem.

#include <yolxx/controls/ListItem.h>
#include <yolxx/support/SupportDefs.h>

class YOLXX_EXPORT YStringItem : public YListItem {
public:
	// The text is copied (NULL: none).
	explicit YStringItem(const char *text, uint32 outlineLevel = 0, bool expanded = true);
	// No text; nothing is read.
	explicit YStringItem(YMessage *archive);
	virtual ~YStringItem();

	static YArchivable *Instantiate(YMessage *archive);
	// -1 for NULL; "class" = "YListItem", "YStringItem". The text is not archived.
	virtual y_status_t Archive(YMessage *archive, bool deep = true) const;

	// Stores a copy (NULL: none); nothing is measured or redrawn.
	virtual void SetText(const char *text);
	const char *Text() const;

	// Fills the row when selected or disabled, draws the leader and the text, vertically centred.
	virtual void DrawItem(YView *owner, YRect frame, bool complete = false);
	// Height ascent + descent; width the leader plus the text.
	virtual void Update(YView *owner, const YFont *font);

private:
	char *fText;
};
