#pragma once
// BView: a rectangle of a window (or of a bitmap) that draws and takes input. Views form a tree;
// a view in a window belongs to the window's thread, and other threads touch it only with the
// window locked. A view not in a window or bitmap draws nowhere.
//
// Drawing goes straight into the canvas the view is attached to (its window's backing store or
// a bitmap's bits), clipped to the view, to the area being redrawn while Draw runs, and to the
// region given to ConstrainClippingRegion. Draw is called only in the window's redraw rounds,
// after Invalidate or when the screen exposes the window, and never while the window is hidden
// (Show draws what was asked meanwhile).
//
// Kit-internal: the drawing code (ViewDrawing.cpp) reads the drawing state through the getters
// and the canvas through TargetCanvas, CanvasOrigin and CanvasClip; bitmaps attach their views
// with SetCanvas.

#include <memory>
#include <string>
#include <vector>

#include "platform/kit/AppDefs.h"
#include "platform/kit/Canvas.h"
#include "platform/kit/Geometry.h"
#include "platform/kit/GraphicsDefs.h"
#include "platform/kit/Handler.h"
#include "platform/kit/InterfaceDefs.h"
#include "platform/kit/ScreenLog.h"

namespace yolkit {

class BBitmap;
class BFont;
class BRegion;
class BWindow;

// SetFont masks.
constexpr uint32_t B_FONT_FAMILY_AND_STYLE = 0x00000001;
constexpr uint32_t B_FONT_SIZE = 0x00000002;
constexpr uint32_t B_FONT_SHEAR = 0x00000004;
constexpr uint32_t B_FONT_ROTATION = 0x00000008;
constexpr uint32_t B_FONT_SPACING = 0x00000010;
constexpr uint32_t B_FONT_ENCODING = 0x00000020;
constexpr uint32_t B_FONT_FACE = 0x00000040;
constexpr uint32_t B_FONT_FLAGS = 0x00000080;
constexpr uint32_t B_FONT_ALL = 0x000000FF;

struct escapement_delta {
	float nonspace;
	float space;
};

class BView : public BHandler {
public:
	BView(BRect frame, const char *name, uint32_t resizingMode, uint32_t flags);
	// Removes itself from its parent, then deletes its children.
	virtual ~BView();

	// ---- hooks (the window's thread)
	virtual void Draw(BRect updateRect);
	virtual void AttachedToWindow();
	virtual void DetachedFromWindow();
	virtual void MouseDown(BPoint where);
	virtual void MouseUp(BPoint where);
	virtual void MouseMoved(BPoint where, uint32_t transit, const BMessage *dragMessage);
	virtual void KeyDown(const char *bytes, int32_t numBytes);
	virtual void KeyUp(const char *bytes, int32_t numBytes);
	virtual void FrameMoved(BPoint newPosition);
	virtual void FrameResized(float newWidth, float newHeight);
	virtual void MakeFocus(bool focus = true);
	bool IsFocus() const;

	// ---- tree
	void AddChild(BView *child, BView *before = NULL);
	bool RemoveChild(BView *child);
	bool RemoveSelf();
	int32_t CountChildren() const { return (int32_t)fChildren.size(); }
	BView *ChildAt(int32_t index) const;
	BView *Parent() const { return fParent; }
	BWindow *Window() const { return fWindow; }

	// ---- geometry: the frame is in the parent's coordinates (the canvas's for a top view)
	BRect Frame() const { return fFrame; }
	BRect Bounds() const { return BRect(0, 0, fFrame.Width(), fFrame.Height()); }
	void MoveTo(BPoint where);
	void MoveTo(float x, float y) { MoveTo(BPoint(x, y)); }
	void MoveBy(float dx, float dy) { MoveTo(BPoint(fFrame.left + dx, fFrame.top + dy)); }
	void ResizeTo(float width, float height);
	void ResizeBy(float dw, float dh) { ResizeTo(fFrame.Width() + dw, fFrame.Height() + dh); }
	uint32_t ResizingMode() const { return fResizingMode; }
	void SetResizingMode(uint32_t mode) { fResizingMode = mode; }
	uint32_t Flags() const { return fFlags; }
	void SetFlags(uint32_t flags) { fFlags = flags; }
	BPoint ConvertToScreen(BPoint point) const;
	BRect ConvertToScreen(BRect rect) const;
	BPoint ConvertFromScreen(BPoint point) const;
	BPoint ConvertToParent(BPoint point) const { return point + fFrame.LeftTop(); }

	// ---- redrawing and input
	void Invalidate();
	void Invalidate(BRect rect);
	// Drawing is done when the call returns; Sync and Flush only mark the moment in the log.
	void Sync() const;
	void Flush() const;
	// See InterfaceDefs.h: B_ERROR when the view is in no window or the screen refuses.
	status_t SetEventMask(uint32_t mask, uint32_t options = 0);
	uint32_t EventMask() const { return fEventMask; }
	uint32_t EventMaskOptions() const { return fEventOptions; }
	// The pointer in the view's coordinates and the buttons held, from the screen.
	void GetMouse(BPoint *location, uint32_t *buttons, bool checkMessageQueue = true);

	// ---- drawing state
	void SetDrawingMode(drawing_mode mode) { fDrawingMode = mode; }
	drawing_mode DrawingMode() const { return fDrawingMode; }
	void SetPenSize(float size) { fPenSize = size; }
	float PenSize() const { return fPenSize; }
	void SetHighColor(rgb_color color) { fHighColor = color; }
	void SetHighColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
	{
		fHighColor = rgb_color{r, g, b, a};
	}
	rgb_color HighColor() const { return fHighColor; }
	void SetLowColor(rgb_color color) { fLowColor = color; }
	void SetLowColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
	{
		fLowColor = rgb_color{r, g, b, a};
	}
	rgb_color LowColor() const { return fLowColor; }
	// The colour the window erases the view with before Draw (B_TRANSPARENT_COLOR: no erasing).
	void SetViewColor(rgb_color color) { fViewColor = color; }
	void SetViewColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
	{
		fViewColor = rgb_color{r, g, b, a};
	}
	rgb_color ViewColor() const { return fViewColor; }
	void SetLineMode(cap_mode lineCap, join_mode lineJoin,
		float miterLimit = B_DEFAULT_MITER_LIMIT);
	cap_mode LineCapMode() const { return fCapMode; }
	join_mode LineJoinMode() const { return fJoinMode; }
	float LineMiterLimit() const { return fMiterLimit; }
	// The font is copied; NULL keeps the current one.
	void SetFont(const BFont *font, uint32_t mask = B_FONT_ALL);
	void GetFont(BFont *font) const;
	// The view's font, NULL until SetFont.
	const BFont *CurrentFont() const { return fFont.get(); }
	void ForceFontAliasing(bool enable) { fForceAliasing = enable; }
	bool IsFontAliasingForced() const { return fForceAliasing; }
	// The region (view coordinates) is copied; NULL lifts the constraint.
	void ConstrainClippingRegion(BRegion *region);
	const BRegion *ClippingConstraint() const { return fClipping.get(); }

	// ---- drawing (ViewDrawing.cpp)
	void StrokeLine(BPoint start, BPoint end, pattern p = B_SOLID_HIGH);
	void StrokeRect(BRect rect, pattern p = B_SOLID_HIGH);
	void FillRect(BRect rect, pattern p = B_SOLID_HIGH);
	void StrokeRoundRect(BRect rect, float xRadius, float yRadius, pattern p = B_SOLID_HIGH);
	void FillRoundRect(BRect rect, float xRadius, float yRadius, pattern p = B_SOLID_HIGH);
	void StrokeEllipse(BRect rect, pattern p = B_SOLID_HIGH);
	void FillEllipse(BRect rect, pattern p = B_SOLID_HIGH);
	void StrokeEllipse(BPoint center, float xRadius, float yRadius, pattern p = B_SOLID_HIGH);
	void FillEllipse(BPoint center, float xRadius, float yRadius, pattern p = B_SOLID_HIGH);
	// Angles in degrees, counter-clockwise from the positive x axis.
	void StrokeArc(BRect rect, float startAngle, float arcAngle, pattern p = B_SOLID_HIGH);
	void FillArc(BRect rect, float startAngle, float arcAngle, pattern p = B_SOLID_HIGH);
	void StrokePolygon(const BPoint *points, int32_t numPoints, bool isClosed = true,
		pattern p = B_SOLID_HIGH);
	void FillPolygon(const BPoint *points, int32_t numPoints, pattern p = B_SOLID_HIGH);
	void DrawBitmap(const BBitmap *bitmap, BRect srcRect, BRect dstRect);
	void DrawBitmap(const BBitmap *bitmap, BPoint where);
	void DrawBitmap(const BBitmap *bitmap);
	void DrawString(const char *string, BPoint where, escapement_delta *delta = NULL);
	void DrawString(const char *string, int32_t length, BPoint where,
		escapement_delta *delta = NULL);

	// ---- kit-internal: where drawing goes
	// The canvas (NULL: nowhere) and the view's left-top in canvas pixels.
	Canvas *TargetCanvas() const { return fCanvas; }
	BPoint CanvasOrigin() const;
	// The area the view may paint, in canvas pixels (inclusive): the view within its parents
	// within the canvas, and within the area being redrawn while Draw runs. Invalid: nothing.
	BRect CanvasClip() const;
	// A bitmap attaches its top view (and the view's children) to its bits; NULL detaches.
	void SetCanvas(Canvas *canvas);
	// Notes a drawing call reaching a window's backing store in the screen log.
	void LogDraw(screen_op op, BRect viewRect) const;

private:
	friend class BWindow;

	void _Attach(BWindow *window, Canvas *canvas);
	void _Detach();
	void _ParentResized(float dw, float dh);
	BRect _FrameInCanvas() const;

	BRect fFrame;
	uint32_t fResizingMode;
	uint32_t fFlags;
	BView *fParent = nullptr;
	BWindow *fWindow = nullptr;
	Canvas *fCanvas = nullptr;
	std::vector<BView *> fChildren;
	uint32_t fEventMask = 0;
	uint32_t fEventOptions = 0;
	// The area being redrawn (canvas pixels) while Draw runs.
	BRect fUpdateClip;
	bool fInUpdate = false;

	drawing_mode fDrawingMode = B_OP_COPY;
	float fPenSize = 1;
	rgb_color fHighColor = {0, 0, 0, 255};
	rgb_color fLowColor = {255, 255, 255, 255};
	rgb_color fViewColor = {255, 255, 255, 255};
	cap_mode fCapMode = B_BUTT_CAP;
	join_mode fJoinMode = B_MITER_JOIN;
	float fMiterLimit = B_DEFAULT_MITER_LIMIT;
	bool fForceAliasing = false;
	std::shared_ptr<const BFont> fFont;
	std::shared_ptr<const BRegion> fClipping;
};

}  // namespace yolkit
