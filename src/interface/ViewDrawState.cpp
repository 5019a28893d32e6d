// YView: the drawing state (mode, pen, colours with their inheritance, font, point style), how
// it reaches the graphics context, and the stack of saved states.

#include <yolxx/interface/View.h>

#include <new>

#include <yolxx/graphics/GraphicsContext.h>
#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/interface/Window.h>
#include <yolxx/support/Log.h>

#include "interface/InterfaceUtil.h"
#include "interface/ViewState.h"
#include "support/Alloc.h"

// A view built from an archive has no context: its state is kept, and nothing is handed over.

y_drawing_mode
YView::DrawingMode() const
{
	return fDrawingMode;
}

void
YView::SetDrawingMode(y_drawing_mode mode)
{
	if (mode == fDrawingMode)
		return;
	// The field and the context are set together. The early return above depends on their
	// agreeing, which is why PopState writes both as well.
	fDrawingMode = mode;
	if (fContext != NULL)
		fContext->SetDrawingMode(mode);
}

float
YView::PenSize() const
{
	return fPenSize;
}

void
YView::SetPenSize(float size)
{
	// A NaN size is refused like a negative one: the pen stays a number for the update areas
	// that are grown by it.
	if (!(size >= 0) || size == fPenSize)
		return;
	// The field keeps the fraction while the context takes a whole number. A size of 2.5 therefore
	// still grows update areas by 1.25 on each side.
	fPenSize = size;
	if (fContext != NULL)
		fContext->SetPenSize(yol_round_to_uint32(size));
}

YPoint
YView::PenLocation() const
{
	return fPenLocation;
}

void
YView::MovePenTo(YPoint where)
{
	fPenLocation = where;
}

void
YView::MovePenTo(float x, float y)
{
	fPenLocation = YPoint(x, y);
}

void
YView::MovePenBy(float dx, float dy)
{
	fPenLocation += YPoint(dx, dy);
}

// ---- colours

y_rgb_color
YView::ViewColor() const
{
	// The nearest view up the tree with a colour of its own decides. Only the topmost parent, if
	// it has none either, asks its window, and without a window the panel colour of the user
	// interface is used.
	if (fViewColorSet)
		return fViewColor;
	if (fParent != NULL)
		return fParent->ViewColor();
	YWindow *window = Window();
	if (window != NULL)
		return window->BackgroundColor();
	return y_ui_color(Y_PANEL_BACKGROUND_COLOR);
}

y_rgb_color
YView::HighColor() const
{
	if (fHighColorSet)
		return fHighColor;
	// An unset high colour is the inverse of the view colour, with alpha left as it is: (216, 216,
	// 216) gives (39, 39, 39). The casts cut the result back to a byte, because ~ works on int.
	y_rgb_color color = ViewColor();
	color.red = (uint8)~color.red;
	color.green = (uint8)~color.green;
	color.blue = (uint8)~color.blue;
	return color;
}

y_rgb_color
YView::LowColor() const
{
	return fLowColorSet ? fLowColor : ViewColor();
}

void
YView::SetViewColor(y_rgb_color color)
{
	// Against the colour the view shows now: while unset, the stored one means nothing, and an
	// inherited colour that differs must still be painted over.
	y_rgb_color shown = ViewColor();
	fViewColorSet = true;
	fViewColor = color;
	if (!(color == shown))
		Invalidate(true);
}

void
YView::SetViewColor(uint8 r, uint8 g, uint8 b, uint8 a)
{
	SetViewColor(y_rgb_color{r, g, b, a});
}

void
YView::SetHighColor(y_rgb_color color)
{
	// Nothing is passed to the context or repainted here. PrepareContext reads the colour at the
	// next drawing call, so what is already on the screen stays.
	fHighColorSet = true;
	fHighColor = color;
}

void
YView::SetHighColor(uint8 r, uint8 g, uint8 b, uint8 a)
{
	SetHighColor(y_rgb_color{r, g, b, a});
}

void
YView::SetLowColor(y_rgb_color color)
{
	fLowColorSet = true;
	fLowColor = color;
}

void
YView::SetLowColor(uint8 r, uint8 g, uint8 b, uint8 a)
{
	SetLowColor(y_rgb_color{r, g, b, a});
}

// ---- font

void
YView::SetFont(const YFont *font, uint8 mask)
{
	if (font == NULL || mask == 0)
		return;
	// The full mask copies the whole font object; a partial mask changes just the named properties
	// and leaves the rest of the view's font alone.
	if (mask == Y_FONT_ALL) {
		fFont = *font;
		return;
	}
	if ((mask & Y_FONT_FAMILY_AND_STYLE) != 0)
		fFont.SetFamilyAndStyle(font->FamilyAndStyle());
	if ((mask & Y_FONT_SIZE) != 0)
		fFont.SetSize(font->Size());
	if ((mask & Y_FONT_SHEAR) != 0)
		fFont.SetShear(font->Shear());
	if ((mask & Y_FONT_SPACING) != 0)
		fFont.SetSpacing(font->Spacing());
}

void
YView::SetFont(const _y_font_desc *desc, uint8 mask)
{
	if (desc == NULL)
		return;
	YFont font(*desc);
	SetFont(&font, mask);
}

void
YView::GetFont(YFont *font) const
{
	if (font != NULL)
		*font = fFont;
}

void
YView::SetFontSize(float size)
{
	// Written as a negation so that NaN is refused along with zero and negative sizes.
	if (!(size > 0))
		return;
	// The new size goes through SetFont on a copy, so font changes pass through one method. The
	// mask limits the change to the size.
	YFont font(fFont);
	font.SetSize(size);
	SetFont(&font, Y_FONT_SIZE);
}

void
YView::GetFontHeight(y_font_height *height) const
{
	if (height != NULL)
		fFont.GetHeight(height);
}

void
YView::ForceFontAliasing(bool enable)
{
	fForceFontAliasing = enable;
}

// ---- point style

bool
YView::IsSquarePointStyle() const
{
	return fSquarePointStyle;
}

void
YView::SetSquarePointStyle(bool square)
{
	if (square == fSquarePointStyle)
		return;
	// The context is asked first. If it refuses, the field keeps its old value and the two still
	// agree; without a context only the field changes.
	if (fContext != NULL && fContext->SetSquarePointStyle(square) != Y_OK)
		return;
	fSquarePointStyle = square;
}

// ---- saved states

void
YView::PushState()
{
	if (Window() == NULL)
		YOL_ERROR("[INTERFACE]: %s --- View isn't attached to a window!", "PushState");
	_yol_view_state *state = yol_alloc_refused() ? NULL : new (std::nothrow) _yol_view_state;
	if (state == NULL)
		YOL_ERROR("[INTERFACE]: %s --- Unable to alloc memory for view state!", "PushState");
	state->drawingMode = fDrawingMode;
	state->penLocation = fPenLocation;
	state->penSize = fPenSize;
	// Stored colours are saved together with their "set" flags and not as resolved values. A
	// colour that was inherited at the push is inherited again after the pop, even if the parent's
	// colour changed in between. The view colour is not part of the state.
	state->highColor = fHighColor;
	state->lowColor = fLowColor;
	state->highColorSet = fHighColorSet;
	state->lowColorSet = fLowColorSet;
	state->font = fFont;
	state->constrainedClipping = fConstrainedClipping;
	state->clippingConstrained = fClippingConstrained;
	state->squarePointStyle = fSquarePointStyle;
	// States form a linked list with the newest at the head, so nested pushes are undone in
	// reverse order.
	state->previous = fStateStack;
	fStateStack = state;
}

void
YView::PopState()
{
	if (Window() == NULL)
		YOL_ERROR("[INTERFACE]: %s --- View isn't attached to a window!", "PopState");
	_yol_view_state *state = fStateStack;
	// A pop without a matching push warns and leaves the drawing state untouched.
	if (state == NULL) {
		YOL_WARNING("[INTERFACE]: %s --- Maybe you don't call \"PushState\" and \"PopState\" at "
			"same times.", "PopState");
		return;
	}
	fStateStack = state->previous;
	fDrawingMode = state->drawingMode;
	fPenLocation = state->penLocation;
	fPenSize = state->penSize;
	fHighColor = state->highColor;
	fLowColor = state->lowColor;
	fHighColorSet = state->highColorSet;
	fLowColorSet = state->lowColorSet;
	fFont = state->font;
	fConstrainedClipping = state->constrainedClipping;
	fClippingConstrained = state->clippingConstrained;
	fSquarePointStyle = state->squarePointStyle;

	// The context follows without the virtual setters.
	if (fContext != NULL) {
		fContext->SetDrawingMode(fDrawingMode);
		fContext->SetSquarePointStyle(fSquarePointStyle);
		fContext->SetPenSize(yol_round_to_uint32(fPenSize));
	}
	// Comes after the clipping fields are restored, so that the clipping applied is the one saved
	// with this state.
	ApplyClipping();
	delete state;
}

float
YView::UnitsPerPixel() const
{
	return 1.0f;
}

bool
YView::IsPrinting() const
{
	return false;
}
