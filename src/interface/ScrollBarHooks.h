#pragma once
// What views need of scroll bars and scroll views, handed down through hooks so that the views
// include nothing of the controls. Internal.
//
// A view keeps the scroll bars that target it (its scroll-bar list, as YView pointers) and calls
// into them when it scrolls and when it leaves its parent; a scroll view's target is clipped to
// the scroll view's valid frame, and a bar of a scroll view that shows or hides has that target
// recompute itself. The controls install the hooks once (the first scroll bar made does), before
// any bar can be on a list or any scroll view exists; until then every call below is a no-op.
//
// Everything here runs like any view operation: in the view's window thread with the window
// locked, or in the one thread that uses a detached tree.

#include <yolxx/graphics/Point.h>
#include <yolxx/graphics/Rect.h>

class YView;

struct yol_scroll_bar_hooks {
	// The bar takes the new scroll offset of its target: its value becomes the negated offset
	// on the bar's axis.
	void (*follow_offset)(YView *bar, YPoint offset);
	// The target of a scroll bar; NULL for a view that is not one or has none.
	YView *(*bar_target)(const YView *view);
	// The bar forgets its target; no list is touched.
	void (*forget_target)(YView *bar);
	// The target of a scroll view; NULL for a view that is not one or has none.
	YView *(*scroll_view_target)(const YView *view);
	// A scroll view's TargetValidFrame(false), in its view coordinates.
	YRect (*target_valid_frame)(const YView *scrollView);
	// When the view is one of the two bars of its parent scroll view and that scroll view has a
	// target: the target; else NULL.
	YView *(*bar_scroll_view_target)(const YView *view);
};

// The hooks stay in place for the life of the process; installing the same record again is
// harmless. Any thread.
void yol_set_scroll_bar_hooks(const yol_scroll_bar_hooks *hooks);
// NULL until installed.
const yol_scroll_bar_hooks *yol_scroll_bar_hooks_get();

// What the controls need of a view's private parts.
class YViewScrollLinks {
public:
	// The bar joins or leaves the target's scroll-bar list; Add is false when the list refuses.
	static bool AddScrollBar(YView *target, YView *bar);
	static void RemoveScrollBar(YView *target, YView *bar);
	// The view recomputes its origin and visible region with its descendants.
	static void UpdateVisibleRegion(YView *view);
	static YPoint ScrollOffset(const YView *view);
};
