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

class YGraphicsContext;
class YGraphicsEngine;
class YMessage;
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
	// True: this view becomes the window's focus view and preferred handler (the old focus view
	// gets MakeFocus(false)). False: it stops being either. Nothing outside a window.
	virtual void MakeFocus(bool focus = true);

	virtual void GetPreferredSize(float *width, float *height);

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

private:
	friend class YGraphicsEngine;
	friend class YWindow;
	friend class YViewInspector;	// tests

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
	// Out of the sibling chain, after leaving a children list.
	void Unlink();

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
};
