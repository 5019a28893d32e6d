#pragma once
// YScrollView: frames one target view with a horizontal scroll bar along its bottom edge and a
// vertical one along its right edge. It owns the target (deleted when replaced and with the
// scroll view) and its two bars (16 thick, built hidden). Each bar shows while the target is
// larger than the scroll view in its direction, or always when its auto state is set; the bars'
// ranges are the part of the target that does not fit, and when both show they leave the corner
// free. The area left to the target (TargetValidFrame) is also what the view tree clips the
// target to. The scroll view draws nothing itself: its border style is only stored and reported.
//
// Threads: a view like any other; the window's thread, or a caller holding the window's lock.
//
// | state      | reached by                 | bars                                         |
// | no target  | construction, SetTarget(0) | hidden unless their auto state is set; (0,0) |
// | targeted   | SetTarget(view)            | laid out again by every FrameResized         |
// Y_FRAME_EVENTS is always set, so every frame change lays the bars out again. The horizontal
// range is computed with the vertical bar's state from before each layout.

#include <yolxx/graphics/Rect.h>
#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/interface/View.h>
#include <yolxx/support/SupportDefs.h>

class YScrollBar;

class YOLXX_EXPORT YScrollView : public YView {
public:
	// horizontal and vertical: the bars' auto states. The target, when given, must have no
	// parent and no window.
	YScrollView(YRect frame, const char *name, YView *target,
		uint32 resizingMode = Y_FOLLOW_LEFT | Y_FOLLOW_TOP, uint32 flags = 0,
		bool horizontal = false, bool vertical = false, y_border_style border = Y_NO_BORDER);
	// No border, auto states off, no target, the two bars; nothing of its own is read.
	explicit YScrollView(YMessage *archive);
	// Deletes the target, then the bars with the view.
	virtual ~YScrollView();

	static YArchivable *Instantiate(YMessage *archive);
	// -1 for NULL; the view's fields and "class" = "YScrollView".
	virtual y_status_t Archive(YMessage *archive, bool deep = true) const;

	// Draws nothing.
	virtual void Draw(YRect updateRect);
	// Shows, hides, sizes and places the bars and sets their ranges; nothing without a target.
	virtual void FrameResized(float newWidth, float newHeight);
	// Y_FRAME_EVENTS always added; Y_WILL_DRAW added, or removed for Y_NO_BORDER.
	virtual void SetFlags(uint32 flags);
	// A bar that leaves is forgotten; the target that leaves is forgotten and belongs to the
	// caller from then on.
	virtual void ChildRemoving(YView *child);

	// Stored; only Y_WILL_DRAW follows it.
	virtual void SetBorder(y_border_style border);
	y_border_style Border() const;

	// Either pointer may be NULL.
	void GetScrollBarAutoState(bool *horizontal, bool *vertical) const;
	// Stores both and lays the bars out again.
	void SetScrollBarAutoState(bool horizontal, bool vertical);
	// The vertical bar for any orientation but Y_HORIZONTAL; NULL once removed.
	YScrollBar *ScrollBar(y_orientation direction) const;

	YView *Target() const;
	// -1 for the current target (so NULL without one), the scroll view itself, or a view with a
	// parent or a window. Otherwise the old target is detached and deleted; NULL leaves the
	// scroll view without one, any other view becomes its last child and the bars' target. -1
	// with a warning when it cannot be added.
	y_status_t SetTarget(YView *target);
	// Bounds() less 17 for each shown bar (a bar shows when it exists and is not hidden, so
	// none does outside a window), unless ignoreBars; (0, 0, -1, -1) without a target.
	YRect TargetValidFrame(bool ignoreBars = false) const;

private:
	YScrollView(const YScrollView &) = delete;
	YScrollView &operator=(const YScrollView &) = delete;

	void InitData(y_border_style border, bool horizontal, bool vertical);
	// Shown: present and not hidden.
	static bool IsShown(const YScrollBar *bar);
	static uint32 TransformFlags(uint32 flags, y_border_style border);

	y_border_style fBorder;
	bool fHorizontalAuto;
	bool fVerticalAuto;
	YScrollBar *fHorizontal;
	YScrollBar *fVertical;
	YView *fTarget;
};
