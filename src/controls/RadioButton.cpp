// YRadioButton: a round mark and a label in the user-interface colours; input only turns it on,
// and turning it on turns its sibling radio buttons off.

#include <yolxx/controls/RadioButton.h>

#include <yolxx/app/Archivable.h>
#include <yolxx/app/Message.h>

#include "controls/TwoState.h"

YRadioButton::YRadioButton(YRect frame, const char *name, const char *label,
	YMessage *message, uint32 resizingMode, uint32 flags)
	:
	YControl(frame, name, label, message, resizingMode, flags)
{
}

YRadioButton::YRadioButton(YMessage *archive)
	:
	YControl(archive)
{
}

YRadioButton::~YRadioButton()
{
}

YArchivable *
YRadioButton::Instantiate(YMessage *archive)
{
	if (!y_validate_instantiation(archive, "YRadioButton"))
		return NULL;
	return new YRadioButton(archive);
}

y_status_t
YRadioButton::Archive(YMessage *archive, bool deep) const
{
	if (archive == NULL)
		return Y_ERROR;
	YControl::Archive(archive, deep);
	// The name is the one Instantiate checks for, so an archive written here can be turned back
	// into a radio button.
	archive->AddString("class", "YRadioButton");
	return Y_OK;
}

void
YRadioButton::Draw(YRect)
{
	yol_two_state_layout layout;
	if (!yol_two_state_layout_of(this, &layout))
		return;
	yol_two_state_draw_focus_mark(this, layout);
	// When only the focus changes, the mark drawn above is enough, and the circle and label are
	// not painted again.
	if (IsFocusChanging())
		return;

	y_rgb_color light, dark;
	yol_two_state_edge_colors(this, &light, &dark);
	const YRect box = layout.box;
	SetHighColor(light.mix_copy(0, 0, 0, 5));
	FillEllipse(box);
	SetHighColor(light);
	// Each arc spans 180 degrees: the light one runs from 225 to 405, which is 45, and the dark
	// one from 45 to 225, so together they close the circle.
	StrokeArc(box, 225, 180);
	SetHighColor(dark);
	StrokeArc(box, 45, 180);

	if (Value() == 1) {
		SetHighColor(dark.mix_copy(255, 255, 255, 50));
		FillEllipse(box.InsetByCopy(3, 3));
	}
	yol_two_state_draw_label(this, layout);
}

void
YRadioButton::SetValue(int32 value)
{
	// An unchanged value ends here, so buttons that are already off cost no redraw when a sibling
	// is turned on.
	if (value == Value())
		return;
	SetValueNoUpdate(value);
	Invalidate(true);
	// Turning off stops here. The SetValue(0) calls below therefore never walk the siblings again,
	// and the recursion is one level deep.
	if (value != 1)
		return;
	// Siblings are searched in both directions from this button, and the cast skips views of other
	// kinds standing between them.
	for (YView *sibling = NextSibling(); sibling != NULL; sibling = sibling->NextSibling()) {
		if (YRadioButton *radio = dynamic_cast<YRadioButton *>(sibling))
			radio->SetValue(0);
	}
	for (YView *sibling = PreviousSibling(); sibling != NULL;
		sibling = sibling->PreviousSibling()) {
		if (YRadioButton *radio = dynamic_cast<YRadioButton *>(sibling))
			radio->SetValue(0);
	}
}

void
YRadioButton::MouseDown(YPoint)
{
	// A press on a button that is already on sends no message.
	if (!yol_two_state_takes_press(this) || Value() == 1)
		return;
	// The value is set first, so the siblings are already off when the message goes out.
	SetValue(1);
	Invoke(NULL);
}

void
YRadioButton::KeyDown(const char *bytes, int32 numBytes)
{
	if (!yol_two_state_takes_key(this, bytes, numBytes) || Value() == 1)
		return;
	SetValue(1);
	Invoke(NULL);
}

void
YRadioButton::WindowActivated(bool)
{
	Invalidate(true);
}

void
YRadioButton::SetFont(const YFont *font, uint8 mask)
{
	YControl::SetFont(font, mask);
	Invalidate(true);
}

void
YRadioButton::SetLabel(const char *label)
{
	YControl::SetLabel(label);
	Invalidate(true);
}

void
YRadioButton::GetPreferredSize(float *width, float *height)
{
	yol_two_state_preferred_size(this, width, height);
}
