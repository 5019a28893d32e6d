#pragma once
// A region: a list of valid rectangles (they may overlap or share edges) and their bounding
// frame. Drawing clipped to a region paints the union of its rectangles, floored, each pixel
// once. A plain value, not locked.

#include <stdint.h>

#include <vector>

#include "platform/kit/Geometry.h"

namespace yolkit {

class BRegion {
public:
	BRegion() {}
	explicit BRegion(const BRect &rect) { Set(rect); }

	// Only the rect (nothing for an invalid one).
	void Set(BRect rect);
	void Include(BRect rect);
	void Include(const BRegion *region);
	void MakeEmpty();
	void OffsetBy(float dx, float dy);
	void OffsetBy(BPoint d) { OffsetBy(d.x, d.y); }

	// The bounding rectangle; (0, 0, -1, -1) when empty.
	BRect Frame() const { return fFrame; }
	int32_t CountRects() const { return (int32_t)fRects.size(); }
	// An invalid rectangle for an index out of range.
	BRect RectAt(int32_t index) const;
	bool Contains(BPoint point) const;

private:
	std::vector<BRect> fRects;
	BRect fFrame;
};

}  // namespace yolkit
