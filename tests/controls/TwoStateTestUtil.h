#pragma once
// What the check box and radio button tests share: the geometry the two draw by, computed from
// the font's metrics, and the table of their faces checked as goldens with probe pixels on
// either engine.

#include <math.h>

#include <functional>
#include <string>
#include <vector>

#include <yolxx/controls/Control.h>
#include <yolxx/graphics/Font.h>
#include <yolxx/interface/InterfaceDefs.h>

#include "controls/ControlTestUtil.h"

namespace two_state_test {

using control_test::ColorText;
using control_test::ControlsBase;

// Where the controls of these tests lie: 20 high, so that the test font's 12 leaves 4 above and
// below the box.
const YRect kFrame(10, 50, 109, 70);

// The geometry as the drawing rules give it, in window coordinates.
struct Geometry {
	YRect box;
	YPoint pen;
	float focusY;
	float labelWidth;
	float fh;
};

inline Geometry
GeometryOf(const YControl *control)
{
	y_font_height height;
	control->GetFontHeight(&height);
	YFont font;
	control->GetFont(&font);
	Geometry g;
	g.fh = height.ascent + height.descent;
	YRect rect = control->Bounds();
	rect.InsetBy(5, (rect.Height() - g.fh) / 2);
	g.box = YRect(rect.left, rect.top, rect.left + rect.Height(), rect.bottom);
	const float centre = (rect.top + rect.bottom) / 2;
	g.pen = YPoint(g.box.right + 5, centre - g.fh / 2 + height.ascent + 1);
	g.focusY = centre + g.fh / 2 + 1;
	g.labelWidth = control->Label() != NULL ? font.StringWidth(control->Label()) : 0;
	const YPoint offset = control->Frame().LeftTop();
	g.box.OffsetBy(offset);
	g.pen += offset;
	g.focusY += offset.y;
	return g;
}

inline y_rgb_color
ViewColor()
{
	return y_ui_color(Y_PANEL_BACKGROUND_COLOR);
}
inline y_rgb_color
Light(bool enabled = true)
{
	y_rgb_color c = y_ui_color(Y_SHINE_COLOR);
	return enabled ? c : c.disable_copy(ViewColor());
}
inline y_rgb_color
Dark(bool enabled = true)
{
	y_rgb_color c = y_ui_color(Y_SHADOW_COLOR);
	return enabled ? c : c.disable_copy(ViewColor());
}
inline y_rgb_color
Fill(bool enabled = true)
{
	return Light(enabled).mix_copy(0, 0, 0, 5);
}
inline y_rgb_color
Mark(bool enabled = true)
{
	return Dark(enabled).mix_copy(255, 255, 255, 50);
}

// One face: what the program does to the control, and the probes every kind shares.
struct Face {
	const char *name;
	std::function<void(ControlsBase *, YControl *)> program;
	bool on;
	bool enabled;
	// The focus line's colour under the label's first pixels.
	y_rgb_color focusLine;
};

inline std::vector<Face>
Faces()
{
	const y_rgb_color focus = y_ui_color(Y_FOCUS_INDICATOR_COLOR);
	return {
		{"off", [](ControlsBase *, YControl *) {}, false, true, ViewColor()},
		{"on", [](ControlsBase *, YControl *c) { c->SetValue(1); }, true, true, ViewColor()},
		{"focused", [](ControlsBase *, YControl *c) { c->MakeFocus(true); }, false, true, focus},
		{"focused-inactive", [](ControlsBase *b, YControl *c) {
			c->MakeFocus(true);
			b->fWindow->Activate(false);
		}, false, true, ViewColor()},
		{"disabled", [](ControlsBase *, YControl *c) {
			c->SetValue(1);
			c->SetEnabled(false);
		}, true, false, ViewColor()},
		{"no-label", [](ControlsBase *, YControl *c) {
			c->SetLabel(NULL);
			c->MakeFocus(true);
		}, false, true, ViewColor()},
	};
}

// Each face of a control made by make, against golden/<prefix><face><suffix>.png, with the probes
// the kind adds (window coordinates, from the geometry).
inline void
CheckFaces(ControlsBase *bench, const std::string &prefix, const std::string &suffix,
	const std::function<YControl *()> &make,
	const std::function<void(ControlsBase *, const Geometry &, const Face &)> &probes)
{
	const YRect shot(kFrame.left - 2, kFrame.top - 2, kFrame.right + 2, kFrame.bottom + 2);
	for (const Face &face : Faces()) {
		SCOPED_TRACE(face.name);
		YControl *control = make();
		bench->Add(control);
		Geometry g;
		bench->Locked([&] {
			bench->fWindow->Activate(true);
			face.program(bench, control);
			g = GeometryOf(control);
		});
		ASSERT_TRUE(bench->WaitIdle());
		EXPECT_TRUE(bench->MatchesGolden(shot, prefix + face.name + suffix));
		// The focus line starts where the label does, one row under the text's line.
		EXPECT_EQ(ColorText(bench->Pixel((int32)g.pen.x + 1, (int32)floorf(g.focusY))),
			ColorText(face.focusLine));
		probes(bench, g, face);
		bench->Remove(control);
	}
	bench->Locked([&] { bench->fWindow->Activate(true); });
}

}	// namespace two_state_test
