// YWindow: how drawn areas reach the screen. Views draw into the pixmap; the window keeps two
// pending areas, the expose rectangle (to be redrawn by the views first) and the copy rectangle
// (already right in the pixmap), and copies them to the engine window in one copy per round.

#include <yolxx/interface/Window.h>

#include <yolxx/app/Message.h>
#include <yolxx/app/MessageQueue.h>
#include <yolxx/graphics/GraphicsContext.h>
#include <yolxx/graphics/GraphicsDrawable.h>
#include <yolxx/graphics/GraphicsWindow.h>
#include <yolxx/graphics/GuiEvents.h>
#include <yolxx/interface/View.h>
#include <yolxx/kernel/Thread.h>
#include <yolxx/support/Log.h>

#include "interface/InterfaceUtil.h"
#include "interface/PixelMath.h"

namespace {

// Rounds of redrawing one UpdateIfNeeded runs while views invalidate from their Draw (a loop,
// not a recursion: a view that invalidates in every Draw must not exhaust the stack); what is
// left then waits for a posted update, so the window's thread gets to its other messages.
constexpr int kMaxExposeRounds = 16;

constexpr int64 kMaxHoldCount = 0x7FFFFFFFFFFFFFFFLL;

YRect
Merged(YRect pending, YRect rect)
{
	return pending.IsValid() ? pending | rect : rect;
}

}	// namespace

void
YWindow::CopyToScreen(YRect rect)
{
	int32 x, y;
	uint32 w, h;
	if (fPixmap == NULL || fWindow == NULL || !yol_pixel_rect(rect, &x, &y, &w, &h))
		return;
	fPixmap->CopyTo(fWindow, x, y, w, h, x, y, w, h, 255, NULL);
}

void
YWindow::_Update_(YRect rect, bool force)
{
	if (!rect.IsValid())
		return;
	fCopyRect = Merged(fCopyRect, rect);
	if (fInUpdate || (!force && fUpdateHoldThread != 0))
		return;
	fCopyRect.Floor();
	CopyToScreen(fCopyRect);
	fCopyRect = YRect();
}

void
YWindow::UpdateIfNeeded()
{
	for (int round = 1;; round++) {
		if (_HasResizeMessage_(false) || (!fExposeRect.IsValid() && !fCopyRect.IsValid())
			|| fWindow == NULL)
			return;
		fResizePending = false;
		YRect exposed = fExposeRect;
		if (exposed.IsValid()) {
			bool wasInUpdate = fInUpdate;
			fInUpdate = true;
			fExposeRect = YRect();
			_Expose_(exposed);
			if (fResizePending) {
				// The resize coming redraws everything: keep the area for it, copy nothing.
				fExposeRect = Merged(fExposeRect, exposed);
				fInUpdate = wasInUpdate;
				return;
			}
			if (fExposeRect.IsValid()) {
				// A view invalidated while drawing: another round, which copies this one's
				// area with its own.
				fCopyRect = Merged(fCopyRect, exposed);
				fInUpdate = wasInUpdate;
				if (round < kMaxExposeRounds)
					continue;
				// What the finished rounds drew reaches the screen now, the rest later.
				CopyPending();
				PostUpdateIfNeeded();
				return;
			}
			if (fCopyRect.IsValid())
				exposed = exposed | fCopyRect;
			fInUpdate = wasInUpdate;
		} else
			exposed = fCopyRect;

		fCopyRect = exposed;
		CopyPending();
		return;
	}
}

void
YWindow::CopyPending()
{
	YRect rect = fCopyRect & Bounds();
	fCopyRect = YRect();
	if (rect.IsValid())
		CopyToScreen(rect);
}

void
YWindow::_Expose_(YRect rect)
{
	if (fWindow == NULL)
		return;
	rect = rect & Bounds();
	int32 x, y;
	uint32 w, h;
	if (!rect.IsValid() || !yol_pixel_rect(rect, &x, &y, &w, &h))
		return;
	fPixmap->FillRect(fContext, x, y, w, h);

	// By index: a view's Draw may change the list.
	for (int32 i = 0; i < fTopViews.CountItems(); i++) {
		if (_HasResizeMessage_(true))
			break;
		YView *view = ChildAt(i);
		if (view->VisibleFrameRegion().Intersect(rect))
			view->_Expose_(view->ConvertFromParent(YRegion(rect)));
	}
}

bool
YWindow::_HasResizeMessage_(bool set_pending)
{
	YMessageQueue *queue = MessageQueue();
	if (queue == NULL || !queue->Lock())
		return false;
	bool found = false;
	YMessage *resize = queue->FindMessage(Y_WINDOW_RESIZED, 0, 20);
	float width, height;
	if (resize != NULL && resize->FindFloat(Y_GUI_FIELD_WIDTH, &width)
		&& resize->FindFloat(Y_GUI_FIELD_HEIGHT, &height))
		found = yol_reported_resize(fFrame, width, height);
	queue->Unlock();
	if (found && set_pending)
		fResizePending = true;
	return found;
}

void
YWindow::DisableUpdates()
{
	int64 thread = yol_get_current_thread_id();
	if (fUpdateHoldThread != 0 && fUpdateHoldThread != thread) {
		YOL_ERROR("[INTERFACE]: %s --- Must call \"DisableUpdates()\" and \"EnableUpdates()\" in "
			"a same thread!", "DisableUpdates");
	}
	if (thread == 0)
		YOL_ERROR("[INTERFACE]: %s --- Thread not support!", "DisableUpdates");
	if (fUpdateHoldThread != 0) {
		if (fUpdateHoldCount == kMaxHoldCount) {
			YOL_ERROR("[INTERFACE]: %s --- Call \"DisableUpdates()\" more than limited times!",
				"DisableUpdates");
		}
		fUpdateHoldCount++;
		return;
	}
	fUpdateHoldThread = thread;
	fUpdateHoldCount = 1;
}

void
YWindow::EnableUpdates()
{
	int64 thread = yol_get_current_thread_id();
	if (fUpdateHoldThread != 0 && fUpdateHoldThread != thread) {
		YOL_ERROR("[INTERFACE]: %s --- Must call \"DisableUpdates()\" and \"EnableUpdates()\" in "
			"a same thread!", "EnableUpdates");
	}
	if (thread == 0)
		YOL_ERROR("[INTERFACE]: %s --- Thread not support!", "EnableUpdates");
	if (fUpdateHoldThread == 0) {
		YOL_WARNING("[INTERFACE]: %s --- Must call \"DisableUpdates()\" before "
			"\"EnableUpdates()\"!", "EnableUpdates");
		return;
	}
	if (--fUpdateHoldCount > 0)
		return;
	fUpdateHoldThread = 0;
	fUpdateHoldCount = 0;
	if (fCopyRect.IsValid() && !_HasResizeMessage_(false)) {
		fCopyRect.Floor();
		CopyToScreen(fCopyRect);
		fCopyRect = YRect();
	}
}
