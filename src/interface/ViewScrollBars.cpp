// YView's side of the scroll-bar links: the hooks the controls install and the unlinking when a
// view leaves its parent.

#include <atomic>

#include <yolxx/interface/View.h>

#include "interface/ScrollBarHooks.h"

namespace {

// NULL until a table is installed, so each user of the hooks checks for it first.
std::atomic<const yol_scroll_bar_hooks *> sHooks{NULL};

}	// namespace

void
yol_set_scroll_bar_hooks(const yol_scroll_bar_hooks *hooks)
{
	// Pairs with the acquire load below: a thread that sees the pointer also sees the table as
	// filled in before the call. Only the pointer is kept, so the table must stay alive while
	// installed.
	sHooks.store(hooks, std::memory_order_release);
}

const yol_scroll_bar_hooks *
yol_scroll_bar_hooks_get()
{
	return sHooks.load(std::memory_order_acquire);
}

bool
YViewScrollLinks::AddScrollBar(YView *target, YView *bar)
{
	// Linking the same bar twice keeps one entry and still succeeds.
	if (target->fScrollBars.HasItem(bar))
		return true;
	return target->fScrollBars.AddItem(bar);
}

void
YViewScrollLinks::RemoveScrollBar(YView *target, YView *bar)
{
	target->fScrollBars.RemoveItem(bar);
}

void
YViewScrollLinks::UpdateVisibleRegion(YView *view)
{
	view->_UpdateOriginAndVisibleRegion(true);
}

YPoint
YViewScrollLinks::ScrollOffset(const YView *view)
{
	return view->fScrollOffset;
}

void
YView::UnlinkScrollBars()
{
	const yol_scroll_bar_hooks *hooks = yol_scroll_bar_hooks_get();
	if (hooks == NULL)
		return;
	// The view is first handled as a target: its bars forget it, then its list is emptied. Below
	// it is handled as a bar, and its target is looked up before that link is dropped.
	for (int32 i = 0; i < fScrollBars.CountItems(); i++)
		hooks->forget_target(static_cast<YView *>(fScrollBars.ItemAt(i)));
	fScrollBars.MakeEmpty();
	YView *target = hooks->bar_target(this);
	if (target != NULL) {
		target->fScrollBars.RemoveItem(this);
		hooks->forget_target(this);
	}
}

void
YView::UpdateScrollViewTarget()
{
	const yol_scroll_bar_hooks *hooks = yol_scroll_bar_hooks_get();
	YView *target = hooks != NULL ? hooks->bar_scroll_view_target(this) : NULL;
	if (target != NULL)
		target->_UpdateOriginAndVisibleRegion(true);
}
