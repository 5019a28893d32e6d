// YCheckBox: a square mark and a label in the user-interface colours; toggles on a click, Enter
// or Space.

#include <yolxx/controls/CheckBox.h>

#include <yolxx/app/Archivable.h>
#include <yolxx/app/Message.h>

#include "controls/TwoState.h"

// Draws a square mark with a label and flips its value between 0 and 1 on a click or key. Layout,
// colours, label drawing and the tests for a valid press come from the shared two-state helpers;
// this class adds the box, its mark and the toggle. Both inputs end in Toggle, which stores the
// value, asks for a redraw and then invokes.
YCheckBox::YCheckBox(YRect frame, const char *name, const char *label, YMessage *message,
	uint32 resizingMode, uint32 flags)
	:
	YControl(frame, name, label, message, resizingMode, flags)
{
}

YCheckBox::YCheckBox(YMessage *archive)
	:
	YControl(archive)
{
}

YCheckBox::~YCheckBox()
{
}

YArchivable *
YCheckBox::Instantiate(YMessage *archive)
{
	if (!y_validate_instantiation(archive, "YCheckBox"))
		return NULL;
	return new YCheckBox(archive);
}

y_status_t
YCheckBox::Archive(YMessage *archive, bool deep) const
{
	if (archive == NULL)
		return Y_ERROR;
	YControl::Archive(archive, deep);
	archive->AddString("class", "YCheckBox");
	return Y_OK;
}

void
YCheckBox::Draw(YRect)
{
	yol_two_state_layout layout;
	if (!yol_two_state_layout_of(this, &layout))
		return;
	yol_two_state_draw_focus_mark(this, layout);
	// With only the focus changing, the mark above is enough; box and label stay on screen.
	if (IsFocusChanging())
		return;

	y_rgb_color light, dark;
	yol_two_state_edge_colors(this, &light, &dark);
	const YRect box = layout.box;
	SetHighColor(light.mix_copy(0, 0, 0, 5));
	FillRect(box);
	SetHighColor(light);
	StrokeRect(box);
	// The dark left and top lines go over the light outline, which makes the box look sunken.
	SetHighColor(dark);
	StrokeLine(YPoint(box.left, box.bottom), YPoint(box.left, box.top));
	StrokeLine(YPoint(box.left, box.top), YPoint(box.right, box.top));

	if (Value() == 1) {
		SetHighColor(dark.mix_copy(255, 255, 255, 50));
		const YRect mark = box.InsetByCopy(3, 3);
		// A box 12 wide leaves a mark of 6 and gets a cross; at 11 the mark is 5, too small for
		// one, and is filled.
		if (mark.Width() > 5) {
			StrokeLine(YPoint(mark.left, mark.top), YPoint(mark.right, mark.bottom));
			StrokeLine(YPoint(mark.left, mark.bottom), YPoint(mark.right, mark.top));
		} else
			FillRect(mark);
	}
	yol_two_state_draw_label(this, layout);
}

void
YCheckBox::Toggle()
{
	// Any value other than 1 counts as off and becomes 1.
	SetValueNoUpdate(Value() == 1 ? 0 : 1);
	Invalidate(true);
	Invoke(NULL);
}

void
YCheckBox::MouseDown(YPoint)
{
	if (yol_two_state_takes_press(this))
		Toggle();
}

void
YCheckBox::KeyDown(const char *bytes, int32 numBytes)
{
	if (yol_two_state_takes_key(this, bytes, numBytes))
		Toggle();
}

void
YCheckBox::WindowActivated(bool)
{
	Invalidate(true);
}

void
YCheckBox::SetFont(const YFont *font, uint8 mask)
{
	YControl::SetFont(font, mask);
	Invalidate(true);
}

void
YCheckBox::SetLabel(const char *label)
{
	YControl::SetLabel(label);
	Invalidate(true);
}

void
YCheckBox::GetPreferredSize(float *width, float *height)
{
	yol_two_state_preferred_size(this, width, height);
}
