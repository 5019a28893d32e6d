/*
 * Keeps a bitmap's pixels in one vector and lends a canvas over that memory to the views attached
 * to it. The constructor settles validity once: a refusal leaves the vector empty, and locking,
 * pixel writes and attaching views test for that first. The recursive lock also records its owner
 * and depth, so a thread can ask whether it is the holder.
 */
#include "platform/kit/Bitmap.h"

#include <math.h>
#include <string.h>

#include <algorithm>
#include <atomic>
#include <new>

#include "platform/kit/Faults.h"
#include "platform/kit/View.h"

namespace yolkit {

static std::atomic<size_t> sByteLimit{(size_t)256 << 20};
static const double kSideLimit = 16384;

size_t
BBitmap::SetByteLimit(size_t bytes)
{
	return sByteLimit.exchange(bytes);
}


BBitmap::BBitmap(BRect bounds, color_space space, bool accepts_views, bool)
	:
	fCanvas{NULL, 0, 0, 0},
	fBounds(bounds),
	fSpace(space),
	fAcceptsViews(accepts_views),
	fLockCount(0)
{
	if (!bounds.IsValid() || (space != B_RGB32 && space != B_RGBA32))
		return;
	// Both edges count, so bounds (0, 0, 9.5, 4) give ceil(9.5) + 1 = 11 by 5 pixels.
	const double w = ceil((double)bounds.right - bounds.left) + 1;
	const double h = ceil((double)bounds.bottom - bounds.top) + 1;
	// Written as a negation so that a NaN side is refused as well.
	if (!(w >= 1 && h >= 1 && w <= kSideLimit && h <= kSideLimit))
		return;
	// The tests' fault hook (0: none) lowers the limit further.
	const size_t fault = detail::bitmap_byte_limit();
	if (w * h * 4 > (double)sByteLimit.load() || (fault != 0 && w * h * 4 > (double)fault))
		return;
	try {
		fBits.assign((size_t)w * (size_t)h, 0xFFFFFFFFu);
	} catch (const std::bad_alloc &) {
		fBits.clear();
		return;
	}
	// The vector is not resized after this, so the pointer the views get through the canvas holds
	// for the bitmap's life.
	fCanvas = Canvas{fBits.data(), (int32_t)w, (int32_t)h, (int32_t)w};
}


bool
BBitmap::Lock()
{
	if (!IsValid())
		return false;
	fLock.lock();
	fOwner = std::this_thread::get_id();
	fLockCount++;
	return true;
}


void
BBitmap::Unlock()
{
	if (!IsValid() || !IsLocked())
		return;
	if (--fLockCount == 0)
		fOwner = std::thread::id();
	fLock.unlock();
}


// Only the owner can see itself as the owner, so the unlocked read is safe for that question.
bool
BBitmap::IsLocked() const
{
	if (!fLock.try_lock())
		return false;
	// try_lock succeeds both when the lock is free and when this thread already has it; depth and
	// owner tell the two apart.
	const bool mine = fLockCount > 0 && fOwner == std::this_thread::get_id();
	fLock.unlock();
	return mine;
}


BRect
BBitmap::Bounds() const
{
	return IsValid() ? fBounds : BRect();
}


void
BBitmap::SetBits(const void *data, int32_t length, int32_t offset, color_space space)
{
	if (!IsValid() || data == NULL || length <= 0 || offset < 0 || space != B_RGB32)
		return;
	const uint8_t *p = (const uint8_t *)data;
	// An offset inside a pixel rounds down: 6 starts at pixel 1. One or two leftover source bytes
	// are dropped.
	size_t pixel = (size_t)offset / 4;
	for (int32_t i = 0; i + 3 <= length && pixel < fBits.size(); i += 3, pixel++)
		fBits[pixel] = 0xFF000000u | ((uint32_t)p[i] << 16) | ((uint32_t)p[i + 1] << 8) | p[i + 2];
}

}  // namespace yolkit

namespace yolkit {

BBitmap::~BBitmap()
{
	for (BView *view : fViews) {
		view->SetCanvas(NULL);
		delete view;
	}
}


void
BBitmap::AddChild(BView *view)
{
	if (!IsValid() || !fAcceptsViews || view == NULL)
		return;
	if (std::find(fViews.begin(), fViews.end(), view) != fViews.end())
		return;
	fViews.push_back(view);
	view->SetCanvas(&fCanvas);
}


bool
BBitmap::RemoveChild(BView *view)
{
	auto it = std::find(fViews.begin(), fViews.end(), view);
	if (it == fViews.end())
		return false;
	// Ownership returns to the caller; the view is detached, not deleted.
	fViews.erase(it);
	view->SetCanvas(NULL);
	return true;
}


BView *
BBitmap::ChildAt(int32_t index) const
{
	return index >= 0 && (size_t)index < fViews.size() ? fViews[(size_t)index] : NULL;
}

}  // namespace yolkit
