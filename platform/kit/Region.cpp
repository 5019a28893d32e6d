/*
 * Keeps a region as a plain list of the valid rectangles added, duplicates included, and grows the
 * bounding frame along with it, so the frame is never recomputed from the list.
 */
#include "platform/kit/Region.h"

namespace yolkit {

void
BRegion::Set(BRect rect)
{
	MakeEmpty();
	Include(rect);
}


void
BRegion::Include(BRect rect)
{
	if (!rect.IsValid())
		return;
	fRects.push_back(rect);
	fFrame = fFrame | rect;
}


void
BRegion::Include(const BRegion *region)
{
	// Including itself would append to the vector being looped over, which can invalidate the
	// loop's iterators.
	if (region == NULL || region == this) {
		return;
	}
	for (const BRect &rect : region->fRects)
		Include(rect);
}


void
BRegion::MakeEmpty()
{
	fRects.clear();
	fFrame = BRect();
}


void
BRegion::OffsetBy(float dx, float dy)
{
	for (BRect &rect : fRects)
		rect.OffsetBy(dx, dy);
	if (fFrame.IsValid())
		fFrame.OffsetBy(dx, dy);
}


BRect
BRegion::RectAt(int32_t index) const
{
	if (index < 0 || (size_t)index >= fRects.size())
		return BRect();
	return fRects[(size_t)index];
}


bool
BRegion::Contains(BPoint point) const
{
	for (const BRect &rect : fRects) {
		if (rect.Contains(point))
			return true;
	}
	return false;
}

}  // namespace yolkit
