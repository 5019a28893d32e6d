#pragma once
// YView: a node of a window's view tree and the base of every control, menu and list. A view is
// a handler; while it is attached it sits in its window's handler list and gets the window's
// messages. It owns a graphics context of its own, its children and its saved drawing states,
// and it draws into its window's off-screen pixmap.
//
// The tree: a view has at most one parent and owns its children, in order (index 0 first; the
// earlier child lies on top). A view is either under a parent or a top-level view of a window
// (YWindow::AddChild), never both. Adding a child to an attached view attaches the child's
// whole subtree: each view's AttachedToWindow runs before any of its descendants', its
// AllAttached after all of its descendants' hooks. Removing detaches the deepest views first,
// each view's AllDetached just before its own DetachedFromWindow.
//
// Threads: views are not locked themselves. An attached view belongs to its window's thread;
// other code that touches it, its tree or its state holds the window's looper lock
// (YLooper::Lock). A detached view may be used by any one thread at a time.
//
// | state    | reached by                                   | Window()   | handler of the window |
// | detached | construction, RemoveChild, RemoveSelf        | NULL       | no                    |
// | attached | AddChild on an attached view, or as a window | the window | yes                   |
// |          | top-level view (YWindow::AddChild)           |            |                       |
//
// Deleting a view deletes its subtree, last child first. Delete views that are out of any tree:
// a view still in a tree is removed first, with a warning, the window locked around it; the
// hooks its removal calls (ChildRemoving, AllDetached, DetachedFromWindow and the others) then
// run in their YView versions only, since the derived parts are gone in a destructor. So call
// RemoveSelf before delete.
//
// Fatal (the process ends): constructing a view without an application that has a graphics
// engine, or with an engine that cannot make its graphics context.

#include <yolxx/graphics/Font.h>
#include <yolxx/graphics/GraphicsDefs.h>
#include <yolxx/graphics/Point.h>
#include <yolxx/graphics/Rect.h>
#include <yolxx/graphics/Region.h>
#include <yolxx/app/Handler.h>
#include <yolxx/render/RenderDefs.h>
#include <yolxx/support/List.h>
#include <yolxx/support/SupportDefs.h>

class YBitmap;
class YGraphicsContext;
class YGraphicsEngine;
class YMessage;
class YPolygon;
class YScrollBar;
class YScrollView;
class YWindow;

// ---- view flags (the view keeps other bits without reading them)
// Draw is called when the view is exposed.
constexpr uint32 Y_WILL_DRAW = 0x1;
// A shown view in a window is on the window's pulse list and gets Pulse.
constexpr uint32 Y_PULSE_NEEDED = 0x2;
// Controls take the focus on a press and draw a focus mark.
constexpr uint32 Y_NAVIGABLE = 0x8;
// Frame changes send Y_VIEW_MOVED and Y_VIEW_RESIZED to the view.
constexpr uint32 Y_FRAME_EVENTS = 0x10;
// Draw and DrawAfterChildren once per rectangle of the exposed region, else once with its frame.
constexpr uint32 Y_UPDATE_WITH_REGION = 0x20;
// DrawAfterChildren after the children are drawn.
constexpr uint32 Y_DRAW_ON_CHILDREN = 0x40;

// ---- resizing modes: how a child follows its parent's resize
constexpr uint32 Y_FOLLOW_NONE = 0;
constexpr uint32 Y_FOLLOW_LEFT = 0x1;
constexpr uint32 Y_FOLLOW_RIGHT = 0x2;
constexpr uint32 Y_FOLLOW_LEFT_RIGHT = 0x3;
constexpr uint32 Y_FOLLOW_TOP = 0x4;
constexpr uint32 Y_FOLLOW_BOTTOM = 0x8;
constexpr uint32 Y_FOLLOW_TOP_BOTTOM = 0xc;
constexpr uint32 Y_FOLLOW_H_CENTER = 0x10;
constexpr uint32 Y_FOLLOW_V_CENTER = 0x20;
constexpr uint32 Y_FOLLOW_ALL = 0xffff;

// ---- event masks and options
// The view gets every mouse message of its window.
constexpr uint32 Y_POINTER_EVENTS = 0x1;
// The view gets every key message of its window.
constexpr uint32 Y_KEYBOARD_EVENTS = 0x2;
// With a private event mask: the window's mouse or keyboard is grabbed until the mask ends.
constexpr uint32 Y_LOCK_WINDOW_FOCUS = 0x1;

// ---- the font attributes SetFont copies
constexpr uint8 Y_FONT_FAMILY_AND_STYLE = 0x1;
constexpr uint8 Y_FONT_SIZE = 0x2;
constexpr uint8 Y_FONT_SHEAR = 0x4;
constexpr uint8 Y_FONT_SPACING = 0x8;
// The whole font.
constexpr uint8 Y_FONT_ALL = 0xff;

// ---- mouse transits, as MouseMoved reports them
// The pointer came into the view's visible region.
constexpr uint32 Y_ENTERED_VIEW = 0;
// It moved inside and was inside before.
constexpr uint32 Y_INSIDE_VIEW = 1;
// It left the view.
constexpr uint32 Y_EXITED_VIEW = 2;
// It moved outside and was outside before (seen by views holding the pointer mask only).
constexpr uint32 Y_OUTSIDE_VIEW = 3;

class YOLXX_EXPORT YView : public YHandler {
public:
	// The frame is in the parent's coordinates. The context comes from the application's engine.
	YView(YRect frame, const char *name, uint32 resizingMode, uint32 flags);
	// Frame (0, 0, -1, -1), mode and flags 0, no graphics context; nothing is read.
	explicit YView(YMessage *archive);
	// See the header comment: remove the view from its tree before deleting it.
	virtual ~YView();

	static YArchivable *Instantiate(YMessage *archive);
	// -1 for NULL; the handler's fields and "class" = "YView", nothing of the view's own.
	virtual y_status_t Archive(YMessage *archive, bool deep = true) const;

	// ---- hooks of the tree (empty here)
	virtual void AttachedToWindow();
	virtual void AllAttached();
	virtual void DetachedFromWindow();
	virtual void AllDetached();

	// ---- hooks of drawing and events (empty here)
	virtual void Draw(YRect updateRect);
	virtual void DrawAfterChildren(YRect updateRect);
	virtual void MouseDown(YPoint where);
	virtual void MouseUp(YPoint where);
	virtual void MouseMoved(YPoint where, uint32 transit, const YMessage *dragMessage);
	virtual void WindowActivated(bool active);
	virtual void KeyDown(const char *bytes, int32 numBytes);
	virtual void KeyUp(const char *bytes, int32 numBytes);
	virtual void Pulse();
	virtual void FrameMoved(YPoint newLeftTop);
	virtual void FrameResized(float newWidth, float newHeight);

	// ---- visibility, state and flags
	// Clear or set the view's own hidden flag; a view under a hidden parent stays hidden.
	virtual void Show();
	virtual void Hide();
	// Redraws the whole view when it has Y_WILL_DRAW.
	virtual void SetEnabled(bool enabled);
	// Joins or leaves the window's pulse list as Y_PULSE_NEEDED comes and goes.
	virtual void SetFlags(uint32 flags);
	virtual void SetResizingMode(uint32 mode);
	// The scroll offset becomes where (the content at -where shows at the view's left-top); the
	// children follow, and everything the view now shows is redrawn.
	virtual void ScrollTo(YPoint where);
	// True: this view becomes the window's focus view and preferred handler (the old focus view
	// gets MakeFocus(false)). False: it stops being either. Nothing outside a window.
	virtual void MakeFocus(bool focus = true);

	// ---- drawing state that the context follows
	// The context is told at once; nothing when the mode is the current one.
	virtual void SetDrawingMode(y_drawing_mode mode);
	// Ignored when negative, NaN or unchanged; the context gets the size rounded half away from
	// zero (below 0.5 draws with pen 0).
	virtual void SetPenSize(float size);
	// Marks the colour set; the view is redrawn when the colour it shows changes.
	virtual void SetViewColor(y_rgb_color color);
	// Mark the colour set and store it; nothing is redrawn, the next drawing call uses it.
	virtual void SetHighColor(y_rgb_color color);
	virtual void SetLowColor(y_rgb_color color);
	// Copies the attributes named by mask (Y_FONT_ALL: the whole font); nothing for NULL or a
	// mask of 0. The next text call uses it.
	virtual void SetFont(const YFont *font, uint8 mask = Y_FONT_ALL);

	// The current width and height; subclasses give their own.
	virtual void GetPreferredSize(float *width, float *height);
	// Resizes to the preferred size, keeping the edges the resizing mode follows (a centred view
	// keeps its centre). Nothing for an invalid frame or result.
	virtual void ResizeToPreferred();

	// ---- hooks of the tree (empty here)
	// On the parent, before child leaves it.
	virtual void ChildRemoving(YView *child);
	// When a scroll view takes the view as its target, and with NULL when it lets it go.
	virtual void TargetedByScrollView(YScrollView *scrollView);

	// ---- the tree; callers hold the window's lock when the view is attached
	// In front of before (a child of this view), last without it. Misuse only warns.
	void AddChild(YView *child, YView *before = NULL);
	// False for NULL or a view that is not a child of this one.
	bool RemoveChild(YView *child);
	// From the parent, else from the window (a top-level view); false when in no tree.
	bool RemoveSelf();
	int32 CountChildren() const;
	// NULL outside 0 .. CountChildren() - 1.
	YView *ChildAt(int32 index) const;
	YView *Parent() const;
	// The top-most view above this one; the view itself without parent.
	YView *Ancestor() const;
	YView *NextSibling() const;
	YView *PreviousSibling() const;
	// The looper when it is a window, else NULL.
	YWindow *Window() const;
	// Same non-NULL parent, or both top-level views of the same window.
	bool IsSibling(const YView *other) const;
	// Depth first among the descendants, in child order; the view itself is not tested. A NULL
	// name matches a view without name.
	YView *FindView(const char *name) const;

	// ---- geometry
	// In the parent's coordinates (the window's for a top-level view).
	YRect Frame() const;
	// The frame moved to (0, 0); scrolling does not change it.
	YRect Bounds() const;
	uint32 ResizingMode() const;
	uint32 Flags() const;
	bool IsEnabled() const;

	// ---- visible regions
	// The hidden flag is set, the view is in no window, or an ancestor is hidden.
	bool IsHidden() const;
	// Not hidden and its visible region holds a rectangle.
	bool IsVisible() const;
	// The part of the frame not covered by earlier siblings and inside the parent's visible
	// region: in the parent's coordinates, or the view's. Empty while hidden or detached.
	YRegion VisibleFrameRegion() const;
	YRegion VisibleBoundsRegion() const;
	// Their frames; (0, 0, -1, -1) when empty.
	YRect VisibleFrame() const;
	YRect VisibleBounds() const;
	// The constrained clipping when one is set, else the visible region in view coordinates.
	void GetClippingRegion(YRegion *region) const;

	// ---- events
	uint32 EventMask() const;
	// In a window and its focus view.
	bool IsFocus() const;

	// ---- invalidation: records the area in the window and asks the window to update
	// The rectangle, in view coordinates, cut to what the view shows: redraw true to have it
	// drawn again, false to have it only copied to the screen.
	void Invalidate(YRect rect, bool redraw = true);
	// Everything the view shows.
	void Invalidate(bool redraw = true);

	// ---- Geometry and scrolling
	// A view point p lies at p + scroll offset + frame left-top in the parent and at
	// p + scroll offset + origin in the window. Each conversion comes in six forms: a point, a
	// rectangle (moved by its left-top, size kept) and a region (moved by its frame's left-top;
	// one without rectangles stays as it is), each returned or converted in place (nothing for
	// NULL). The screen forms leave their argument alone while the view is in no window.
	YPoint ConvertToParent(YPoint point) const;
	void ConvertToParent(YPoint *point) const;
	YRect ConvertToParent(YRect rect) const;
	void ConvertToParent(YRect *rect) const;
	YRegion ConvertToParent(const YRegion &region) const;
	void ConvertToParent(YRegion *region) const;
	YPoint ConvertFromParent(YPoint point) const;
	void ConvertFromParent(YPoint *point) const;
	YRect ConvertFromParent(YRect rect) const;
	void ConvertFromParent(YRect *rect) const;
	YRegion ConvertFromParent(const YRegion &region) const;
	void ConvertFromParent(YRegion *region) const;
	YPoint ConvertToWindow(YPoint point) const;
	void ConvertToWindow(YPoint *point) const;
	YRect ConvertToWindow(YRect rect) const;
	void ConvertToWindow(YRect *rect) const;
	YRegion ConvertToWindow(const YRegion &region) const;
	void ConvertToWindow(YRegion *region) const;
	YPoint ConvertFromWindow(YPoint point) const;
	void ConvertFromWindow(YPoint *point) const;
	YRect ConvertFromWindow(YRect rect) const;
	void ConvertFromWindow(YRect *rect) const;
	YRegion ConvertFromWindow(const YRegion &region) const;
	void ConvertFromWindow(YRegion *region) const;
	YPoint ConvertToScreen(YPoint point) const;
	void ConvertToScreen(YPoint *point) const;
	YRect ConvertToScreen(YRect rect) const;
	void ConvertToScreen(YRect *rect) const;
	YRegion ConvertToScreen(const YRegion &region) const;
	void ConvertToScreen(YRegion *region) const;
	YPoint ConvertFromScreen(YPoint point) const;
	void ConvertFromScreen(YPoint *point) const;
	YRect ConvertFromScreen(YRect rect) const;
	void ConvertFromScreen(YRect *rect) const;
	YRegion ConvertFromScreen(const YRegion &region) const;
	void ConvertFromScreen(YRegion *region) const;
	// Move the frame's left-top (parent coordinates), or change its width and height (extents:
	// right - left, bottom - top). The children follow a resize by their resizing modes; what
	// the frame covered before and after is redrawn; a view with Y_FRAME_EVENTS gets
	// Y_VIEW_MOVED and Y_VIEW_RESIZED (through the window's queue while attached, at once
	// otherwise). Nothing when unchanged.
	void MoveTo(YPoint where);
	void MoveTo(float x, float y);
	void MoveBy(float dx, float dy);
	void ResizeTo(float width, float height);
	void ResizeBy(float dx, float dy);
	// The virtual ScrollTo, to (x, y) or by (dx, dy) from the current offset.
	void ScrollTo(float x, float y);
	void ScrollBy(float dx, float dy);

	// ---- Clipping
	// Narrows the clipping to the region (view coordinates) on top of the visible region; NULL
	// lifts a constraint (and does nothing without one). An invalid rectangle clips everything.
	void ConstrainClippingRegion(const YRegion *region);
	void ConstrainClippingRegion(YRect rect);

	// ---- Drawing state
	// PushState and PopState need a window: outside one the process ends. The rest works in or
	// out of a window.
	y_drawing_mode DrawingMode() const;
	float PenSize() const;
	// View coordinates.
	YPoint PenLocation() const;
	void MovePenTo(YPoint where);
	void MovePenTo(float x, float y);
	void MovePenBy(float dx, float dy);
	// Inherited while unset: the view colour from the parent, then the window's background,
	// then the panel background; the high colour is the view colour inverted (alpha kept), the
	// low colour the view colour.
	y_rgb_color ViewColor() const;
	y_rgb_color HighColor() const;
	y_rgb_color LowColor() const;
	void SetViewColor(uint8 r, uint8 g, uint8 b, uint8 a = 255);
	void SetHighColor(uint8 r, uint8 g, uint8 b, uint8 a = 255);
	void SetLowColor(uint8 r, uint8 g, uint8 b, uint8 a = 255);
	// Nothing for NULL; else the virtual SetFont with a font built from the description.
	void SetFont(const _y_font_desc *desc, uint8 mask = Y_FONT_ALL);
	// Nothing for NULL.
	void GetFont(YFont *font) const;
	// Nothing for 0 or less; else the virtual SetFont with the size alone.
	void SetFontSize(float size);
	// The font's ascent, descent and leading; nothing for NULL.
	void GetFontHeight(y_font_height *height) const;
	// Text drawing asks the font engine for aliased glyphs.
	void ForceFontAliasing(bool enable);
	bool IsSquarePointStyle() const;
	// Kept only when the context accepts it.
	void SetSquarePointStyle(bool square);
	// Saves mode, pen, high and low colours, font, constrained clipping and point style (not the
	// view colour); PopState restores the latest save and brings the context in line. An
	// unmatched PopState only warns.
	void PushState();
	void PopState();
	// Views never print.
	float UnitsPerPixel() const;
	bool IsPrinting() const;

	// ---- Drawing primitives: into the window's pixmap at once, the changed area to the screen
	// (see YWindow's screen updates). Geometry is in view coordinates; nothing is drawn while the
	// view is hidden, out of a window or without a visible area, nor for invalid or NaN geometry.
	void StrokePoint(YPoint pt, y_pattern pattern = Y_SOLID_HIGH);
	// alpha, when given, holds one opacity per point.
	void StrokePoints(const YPoint *pts, int32 count, const uint8 *alpha = NULL,
		y_pattern pattern = Y_SOLID_HIGH);
	void StrokeLine(YPoint start, YPoint end, y_pattern pattern = Y_SOLID_HIGH);
	// From the pen location.
	void StrokeLine(YPoint end, y_pattern pattern = Y_SOLID_HIGH);
	void StrokePolygon(const YPolygon *poly, bool closed = true, y_pattern pattern = Y_SOLID_HIGH);
	void StrokePolygon(const YPoint *pts, int32 count, bool closed = true,
		y_pattern pattern = Y_SOLID_HIGH);
	void FillPolygon(const YPolygon *poly, y_pattern pattern = Y_SOLID_HIGH);
	void FillPolygon(const YPoint *pts, int32 count, y_pattern pattern = Y_SOLID_HIGH);
	void StrokeTriangle(YPoint p1, YPoint p2, YPoint p3, y_pattern pattern = Y_SOLID_HIGH);
	void FillTriangle(YPoint p1, YPoint p2, YPoint p3, y_pattern pattern = Y_SOLID_HIGH);
	void StrokeRect(YRect r, y_pattern pattern = Y_SOLID_HIGH);
	void FillRect(YRect r, y_pattern pattern = Y_SOLID_HIGH);
	// Invalid rectangles are skipped.
	void StrokeRects(const YRect *rects, int32 count, y_pattern pattern = Y_SOLID_HIGH);
	void FillRects(const YRect *rects, int32 count, y_pattern pattern = Y_SOLID_HIGH);
	void FillRegion(const YRegion *region, y_pattern pattern = Y_SOLID_HIGH);
	// Radii round half away from zero; a negative one draws nothing, zero ones a plain rectangle.
	void StrokeRoundRect(YRect r, float xRadius, float yRadius, y_pattern pattern = Y_SOLID_HIGH);
	void FillRoundRect(YRect r, float xRadius, float yRadius, y_pattern pattern = Y_SOLID_HIGH);
	// Angles in degrees, counter-clockwise from the right.
	void StrokeArc(YRect r, float startAngle, float arcAngle, y_pattern pattern = Y_SOLID_HIGH);
	void FillArc(YRect r, float startAngle, float arcAngle, y_pattern pattern = Y_SOLID_HIGH);
	void StrokeArc(YPoint centre, float xRadius, float yRadius, float startAngle, float arcAngle,
		y_pattern pattern = Y_SOLID_HIGH);
	void FillArc(YPoint centre, float xRadius, float yRadius, float startAngle, float arcAngle,
		y_pattern pattern = Y_SOLID_HIGH);
	void StrokeEllipse(YRect r, y_pattern pattern = Y_SOLID_HIGH);
	void FillEllipse(YRect r, y_pattern pattern = Y_SOLID_HIGH);
	void StrokeEllipse(YPoint centre, float xRadius, float yRadius,
		y_pattern pattern = Y_SOLID_HIGH);
	void FillEllipse(YPoint centre, float xRadius, float yRadius,
		y_pattern pattern = Y_SOLID_HIGH);
	// Copies src of the bitmap (its own coordinates) scaled to dst, clipped to the view, opaque
	// or, in Y_OP_ALPHA, with the high colour's alpha. The pen moves to dst's left-top.
	void DrawBitmap(const YBitmap *bitmap, YRect src, YRect dst);
	// The whole bitmap with its left-top at where; the pen moves to where.
	void DrawBitmap(const YBitmap *bitmap, YPoint where);
	// At the pen location, which stays.
	void DrawBitmap(const YBitmap *bitmap);

	// ---- Text drawing: UTF-8 text in the view's font, where the baseline starts; length in
	// bytes (negative: the whole string). The pen ends one pixel past the string's width.
	void DrawString(const char *string, YPoint where, int32 length = -1);
	void DrawString(const char *string, int32 length, YPoint where);
	// At the pen location.
	void DrawString(const char *string, int32 length = -1);

	// ---- event handling
	// Key, mouse, pulse and frame messages become the hooks; a mouse message also goes on to the
	// child under "where" (in the child's coordinates) unless that child asked for every pointer
	// message (the window gives it the message itself). Other codes go to the handler.
	virtual void MessageReceived(YMessage *message);
	// During a private mask only the saved mask changes, in force once the private mask ends. -1
	// when a window list refuses the view.
	y_status_t SetEventMask(uint32 mask, uint32 options = 0);
	// Y_POINTER_EVENTS (only while the window dispatches a Y_MOUSE_DOWN) or Y_KEYBOARD_EVENTS
	// (while it dispatches any message) until the next mouse-up or key-up; Y_LOCK_WINDOW_FOCUS also
	// grabs the window's mouse or keyboard. -1 when refused.
	y_status_t SetPrivateEventMask(uint32 mask, uint32 options = 0);
	// View coordinates; with checkMessageQueue a queued move (else up) is taken from the queue
	// first. Callers hold the window's lock. -1 outside a window or when nothing answers.
	y_status_t GetMouse(YPoint *where, uint32 *buttons, bool checkMessageQueue = true);
	// Whether the message the window is dispatching is the press (pushed) or release of the given
	// buttons: exactly those with exact, else at least them. clicks gets "clicks" (1 without).
	// The buttons compare as signed numbers.
	bool QueryCurrentMouse(bool pushed, uint32 buttons, bool exact, int32 *clicks) const;

private:
	friend class YGraphicsEngine;
	friend class YWindow;
	friend class YViewInspector;	// tests
	friend class YViewScrollLinks;	// the scroll bars' side of the links

	YView(const YView &) = delete;
	YView &operator=(const YView &) = delete;

	void InitData(YRect frame, uint32 resizingMode, uint32 flags);
	// Attaching and detaching this view alone; the tree operations call them in order.
	void AttachToWindow();
	void DetachFromWindow();
	// Recomputes the origin, the visible region and the context's clipping of this view, and
	// with recurse those of its descendants.
	void _UpdateOriginAndVisibleRegion(bool recurse);
	// Every later sibling that is not hidden recomputes itself and its descendants (an earlier
	// sibling covers later ones).
	void UpdateLaterSiblings(YView *from);
	// The clipping the context gets: the visible region in view coordinates, cut to the
	// constrained clipping when set, in window coordinates.
	void ApplyClipping();
	// Shown: not hidden itself, in a window, and the parent (if any) not hidden.
	bool IsShowing() const;
	// The window's activation reaches the view and its children.
	void _WindowActivated(bool active);
	// The window's pulse runner follows the pulse list.
	void RearmPulse(YWindow *window);
	// The scroll bars targeting the view (and the bar's own target) let go.
	void UnlinkScrollBars();
	// A bar of a scroll view that shows or hides: the scroll view's target recomputes itself.
	void UpdateScrollViewTarget();
	// Out of the sibling chain, after leaving a children list.
	void Unlink();

	// Event handling
	// Joins and leaves the window's mask lists bit by bit; -1, nothing changed, on a refusal.
	y_status_t _SetEventMask_(uint32 mask, uint32 options);
	// The mouse part of a message: its hooks, then the child under "where".
	void MouseMessageReceived(YMessage *message);
	// A key-up or mouse-up ends the keyboard or pointer part of the private mask.
	void EndPrivateEventMask(uint32 part);

	YGraphicsContext *fContext;
	// Window coordinates of the frame's left-top corner; (0, 0) out of a window.
	YPoint fOrigin;
	YPoint fScrollOffset;
	YRect fFrame;
	// In the parent's coordinates.
	YRegion fVisibleRegion;
	uint32 fResizingMode;
	uint32 fFlags;
	YList fChildren;
	YView *fParent;
	YView *fNextSibling;
	YView *fPreviousSibling;
	bool fHidden;
	bool fEnabled;
	// Drawing state.
	YPoint fPenLocation;
	float fPenSize;
	y_drawing_mode fDrawingMode;
	y_rgb_color fViewColor;
	y_rgb_color fHighColor;
	y_rgb_color fLowColor;
	bool fViewColorSet;
	bool fHighColorSet;
	bool fLowColorSet;
	// A copy of the plain font at construction.
	YFont fFont;
	bool fForceFontAliasing;
	bool fSquarePointStyle;
	// Events: grabs held by a private event mask, the mask in force and the one it replaced.
	bool fMouseGrabbed;
	bool fKeyboardGrabbed;
	bool fPrivateEventMaskActive;
	uint32 fSavedEventMask;
	uint32 fSavedEventOptions;
	uint32 fEventMask;
	uint32 fEventOptions;
	bool fPointerInside;
	// Clipping asked for by the program, in view coordinates.
	bool fClippingConstrained;
	YRegion fConstrainedClipping;
	// The most recently pushed saved state; owned.
	struct _yol_view_state *fStateStack;
	// The YScrollBar objects whose target this view is; not owned.
	YList fScrollBars;

	// ---- Geometry and scrolling
	// The frame setter behind MoveTo, ResizeTo and the relayout of children; parentResized: a
	// frame that comes out unchanged still recomputes the visible regions.
	void _SetFrame_(YRect frame, bool parentResized);
	// Posts or delivers a frame-change message.
	void DeliverFrameMessage(YMessage *message);
	// The offsets the conversions add.
	YPoint ParentOffset() const;
	YPoint WindowOffset() const;

	// Invalidation, drawing and text
	// Called by the window for its top-level views and by a view for its children during an
	// update: fills the region (view coordinates) with the view colour, draws it, then the
	// children.
	void _Expose_(YRegion region);
	void DrawStringInDirectlyMode(const char *string, YPoint where, int32 length);
	void DrawStringInPixmapMode(const char *string, YPoint where, int32 length);
	// The window to draw into: NULL while the view is hidden, detached or without a visible area.
	YWindow *DrawingWindow() const;
	// The context gets the colours of a drawing call and its pattern.
	void PrepareContext(y_pattern pattern);
	// Half the pen size, for the area a primitive hands the window.
	float HalfPen() const;
	// The window rectangle of a view rectangle, floored, as left-top and extents.
	bool PixelRect(YRect rect, int32 *x, int32 *y, uint32 *w, uint32 *h) const;
	// The point arrays the drawable takes: count pairs (or quadruples) of window pixels, in new[]
	// storage the caller frees; NULL for NaN geometry or a failed allocation.
	int32 *PixelPoints(const YPoint *pts, int32 count) const;
	void DrawPolygon(const YPolygon *poly, bool closed, bool fill, y_pattern pattern);
	void DrawRect(YRect r, bool fill, y_pattern pattern);
	void DrawRects(const YRect *rects, int32 count, bool fill, y_pattern pattern);
	void DrawRoundRect(YRect r, float xRadius, float yRadius, bool fill, y_pattern pattern);
	void DrawArc(YRect r, float startAngle, float arcAngle, bool fill, y_pattern pattern);
};
