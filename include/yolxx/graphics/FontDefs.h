#pragma once
// The plain types of fonts and font engines: a font's height, a font described by names, how an
// engine renders, and the record an engine keeps for every font attached to it.
// Plain values, not locked.

#include <yolxx/support/SupportDefs.h>

// Vertical metrics at a font's size.
struct y_font_height {
	float ascent;
	float descent;
	float leading;
};

// A font by names and attributes, as YFont's assignment takes it. Names are NUL-terminated
// within their arrays.
struct _y_font_desc {
	char family[128];
	char style[64];
	float size;
	float spacing;
	float shear;
	bool bold;
};

// How an engine renders a string for YView::DrawString.
enum y_font_render_mode {
	Y_FONT_RENDER_UNKNOWN = 0,		// draws nothing
	Y_FONT_RENDER_DIRECTLY = 1,		// into the view, through RenderString(YHandler *, ...)
	Y_FONT_RENDER_PIXMAP = 2		// a pixel buffer, through RenderString(const char *, ...)
};

// What YFontEngine::Attach returns and keeps: the engine calls callback(data) when it lets the
// font go (Detach, or the engine's end). The engine owns the record.
struct y_font_detach_callback {
	void (*callback)(void *);
	void *data;
};
