/*
 * Implements a list item that shows one line of text, of which it keeps its own copy. Update
 * measures that text together with the leader and stores the item's size, while DrawItem paints
 * background, leader and text into the frame it is given. Changing the text does not measure it
 * again, so the size stays as it was until the next Update.
 */
#include <yolxx/controls/StringItem.h>

#include <yolxx/app/Message.h>
#include <yolxx/controls/OutlineListView.h>
#include <yolxx/graphics/Font.h>
#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/interface/View.h>
#include <yolxx/support/String.h>

YStringItem::YStringItem(const char *text, uint32 outlineLevel, bool expanded)
	:
	YListItem(outlineLevel, expanded, 0),
	fText(text != NULL ? YStrdup(text) : NULL)
{
}

YStringItem::YStringItem(YMessage *archive)
	:
	YListItem(archive),
	fText(NULL)
{
}

YStringItem::~YStringItem()
{
	delete[] fText;
}

YArchivable *
YStringItem::Instantiate(YMessage *archive)
{
	if (!y_validate_instantiation(archive, "YStringItem"))
		return NULL;
	return new YStringItem(archive);
}

y_status_t
YStringItem::Archive(YMessage *archive, bool deep) const
{
	if (archive == NULL)
		return Y_ERROR;
	YArchivable::Archive(archive, deep);
	// Both names are added here because the call above goes straight to YArchivable, past
	// YListItem.
	archive->AddString("class", "YListItem");
	archive->AddString("class", "YStringItem");
	return Y_OK;
}

void
YStringItem::SetText(const char *text)
{
	delete[] fText;
	fText = text != NULL ? YStrdup(text) : NULL;
}

const char *
YStringItem::Text() const
{
	return fText;
}

void
YStringItem::DrawItem(YView *owner, YRect frame, bool)
{
	if (owner == NULL)
		return;
	const y_rgb_color viewColor = owner->ViewColor();
	y_rgb_color background = IsSelected() ? y_ui_color(Y_DOCUMENT_HIGHLIGHT_COLOR) : viewColor;
	y_rgb_color text = y_ui_color(Y_DOCUMENT_TEXT_COLOR);
	if (!IsEnabled()) {
		background.disable(viewColor);
		text.disable(viewColor);
	}
	// An enabled, unselected item paints no background and relies on what the owner already shows
	// there.
	if (IsSelected() || !IsEnabled()) {
		owner->SetHighColor(background);
		owner->FillRect(frame, Y_SOLID_HIGH);
	}
	owner->SetHighColor(text);
	owner->SetLowColor(background);
	// Gets the frame by pointer and can shrink it, so the text starts at whatever left edge
	// remains.
	DrawLeader(owner, &frame);
	if (!frame.IsValid() || fText == NULL)
		return;
	y_font_height height;
	owner->GetFontHeight(&height);
	const float h = height.ascent + height.descent;
	const float centre = frame.top + (frame.bottom - frame.top) * 0.5f;
	// Centres the line vertically: for a frame from 0 to 20, ascent 10 and descent 4, the baseline
	// is 10 - 7 + 10 + 1 = 14.
	owner->DrawString(fText, YPoint(frame.left, centre - h * 0.5f + height.ascent + 1));
}

void
YStringItem::Update(YView *, const YFont *font)
{
	if (font == NULL)
		return;
	y_font_height height;
	font->GetHeight(&height);
	if (height.ascent + height.descent >= 0)
		SetHeight(height.ascent + height.descent);
	// The leader: the indent and expander of an item in an outline view.
	float w = 0;
	GetLeaderSize(&w, NULL);
	if (fText != NULL)
		w += font->StringWidth(fText);
	SetWidth(w);
}
