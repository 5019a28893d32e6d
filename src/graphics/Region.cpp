#include <yolxx/graphics/Region.h>

#include <math.h>

#include <string.h>

#include "graphics/RegionCutting.h"
#include "support/Alloc.h"

namespace {

// Whether the test holds for some piece.
template <typename Test>
bool
any_piece(const YRect *pieces, int32 count, Test test)
{
	for (int32 i = 0; i < count; i++) {
		if (test(pieces[i]))
			return true;
	}
	return false;
}

}

YRegion::YRegion()
	:
	fPieces(fInline),
	fCount(0),
	fCapacity(kInlinePieces)
{
}

YRegion::YRegion(const YRect &rect)
	:
	YRegion()
{
	Set(rect);
}

YRegion::YRegion(const YRegion &other)
	:
	YRegion()
{
	if (other.CountRects() > 0)
		*this = other;
}

YRegion::~YRegion()
{
	if (fPieces != fInline)
		yol_free(fPieces);
}

YRegion &
YRegion::operator=(const YRegion &other)
{
	// Emptying first would lose the pieces of a self-assignment.
	if (&other == this)
		return *this;
	MakeEmpty();
	if (other.fCount == 0 || !Reserve(other.fCount))
		return *this;
	memcpy((void *)fPieces, other.fPieces, sizeof(YRect) * (size_t)other.fCount);
	fCount = other.fCount;
	fFrame = other.fFrame;
	return *this;
}

void
YRegion::Set(YRect rect)
{
	MakeEmpty();
	if (!rect.IsValid())
		return;
	fPieces[0] = rect;
	fCount = 1;
	fFrame = rect;
}

void
YRegion::MakeEmpty()
{
	fCount = 0;
	fFrame = YRect();
}

int32
YRegion::CountRects() const
{
	return fCount;
}

YRect
YRegion::RectAt(int32 index) const
{
	return index >= 0 && index < fCount ? fPieces[index] : YRect();
}

void
YRegion::PrintToStream() const
{
	fFrame.PrintToStream();
	for (int32 i = 0; i < fCount; i++)
		fPieces[i].PrintToStream();
}

bool
YRegion::IsCopyOf(const YRegion &source) const
{
	return CountRects() == source.CountRects() && fFrame == source.fFrame;
}

YRegion
YRegion::CopyOrEmpty() const
{
	YRegion copy(*this);
	if (!copy.IsCopyOf(*this))
		copy.MakeEmpty();
	return copy;
}

void
YRegion::RecomputeFrame()
{
	fFrame = YRect();
	for (int32 i = 0; i < fCount; i++)
		yol_grow_frame(fFrame, fPieces[i]);
}

bool
YRegion::Reserve(int32 count)
{
	if (count <= fCapacity)
		return true;
	if (count > kYolMaxRegionPieces)
		return false;
	int32 capacity = fCapacity;
	while (capacity < count)
		capacity = capacity > kYolMaxRegionPieces / 2 ? kYolMaxRegionPieces : capacity * 2;
	YRect *pieces = (YRect *)yol_realloc(fPieces == fInline ? NULL : fPieces,
		sizeof(YRect) * (size_t)capacity);
	if (pieces == NULL)
		return false;
	if (fPieces == fInline)
		memcpy((void *)pieces, fInline, sizeof(YRect) * (size_t)fCount);
	fPieces = pieces;
	fCapacity = capacity;
	return true;
}

bool
YRegion::Include(YRect rect)
{
	if (!rect.IsValid())
		return false;
	// What the stored pieces leave of the rectangle is new area.
	YolBuffer<YRect> pending;
	if (!pending.Append(rect))
		return false;
	if (fFrame.Intersect(rect)
		&& !yol_cut_in_order(pending, rect, fCount,
			[this](int32 j) { return (const YRect *)&fPieces[j]; }))
		return false;
	return AppendPieces(pending.Items(), pending.Count());
}

bool
YRegion::Include(const YRegion *other)
{
	if (other == NULL || other->CountRects() == 0)
		return false;
	// One piece has no earlier pieces of its own to be cut by.
	if (other->fCount == 1)
		return Include(other->fPieces[0]);

	// Each piece of the other is cut by the stored pieces, then by what the earlier pieces of the
	// other added, and what is left is appended. Nothing changes before the end, so both lists
	// (even when they are one) stay as they were while the cuts are found.
	const YRect *news = other->fPieces;
	int32 newCount = other->fCount;
	const YRect *stored = fPieces;
	int32 storedCount = fCount;
	YolCutGrid storedGrid(stored, storedCount);
	YolCutGrid newGrid(news, newCount);
	if (!storedGrid.Build() || !newGrid.Build())
		return false;

	// Pieces added for news[i] lie inside news[i], so only earlier pieces of the other that meet
	// news[j] can have added anything that cuts it.
	YolGridCutter storedCutter(storedGrid);
	YolBuffer<YRect> added;
	YolBuffer<int32> addedStart;
	YolBuffer<YRect> pending;
	YolBuffer<YRect> earlier;
	for (int32 j = 0; j < newCount; j++) {
		const YRect &rect = news[j];
		bool touched;
		pending.Clear();
		earlier.Clear();
		if (!addedStart.Append(added.Count())
			|| !storedCutter.Cut(rect, pending, &touched))
			return false;
		for (int32 i = newGrid.FirstMeeting(rect, 0); pending.Count() > 0 && i < j;
			i = newGrid.FirstMeeting(rect, i + 1)) {
			for (int32 k = addedStart.At(i); k < addedStart.At(i + 1); k++) {
				if (!earlier.Append(added.At(k)))
					return false;
			}
		}
		if (!yol_cut_in_order(pending, rect, earlier.Count(),
				[&earlier](int32 k) { return &earlier.At(k); }))
			return false;
		for (int32 k = 0; k < pending.Count(); k++) {
			if (!added.Append(pending.At(k)))
				return false;
		}
	}
	return AppendPieces(added.Items(), added.Count());
}

bool
YRegion::AppendPieces(const YRect *rects, int32 count)
{
	if (count == 0)
		return true;
	if (count > kYolMaxRegionPieces - fCount || !Reserve(fCount + count))
		return false;
	memcpy((void *)(fPieces + fCount), rects, sizeof(YRect) * (size_t)count);
	fCount += count;
	for (int32 i = 0; i < count; i++)
		yol_grow_frame(fFrame, rects[i]);
	return true;
}

bool
YRegion::Exclude(YRect rect)
{
	if (!Intersect(rect))
		return true;
	return ExcludeRects(&rect, 1);
}

bool
YRegion::Exclude(const YRegion *other)
{
	if (other == NULL || other->fCount == 0 || !fFrame.Intersect(other->fFrame))
		return true;
	// The result is built aside, so excluding this region from itself reads its pieces whole.
	return ExcludeRects(other->fPieces, other->fCount);
}

bool
YRegion::ExcludeRects(const YRect *cuts, int32 cutCount)
{
	YolCutGrid grid(cuts, cutCount);
	if (!grid.Build())
		return false;

	// Each piece's share of the result in list order, built aside so a failure changes nothing;
	// pieces no cut meets move over as they are.
	YolGridCutter cutter(grid);
	YolBuffer<YRect> result;
	bool changed = false;
	for (int32 i = 0; i < fCount; i++) {
		bool touched = false;
		if (!cutter.Cut(fPieces[i], result, &touched))
			return false;
		changed = changed || touched;
	}
	if (!changed)
		return true;
	if (!Reserve(result.Count()))
		return false;
	memcpy((void *)fPieces, result.Items(), sizeof(YRect) * (size_t)result.Count());
	fCount = result.Count();
	RecomputeFrame();
	return true;
}

YRegion &
YRegion::operator|=(YRect rect)
{
	Include(rect);
	return *this;
}

YRegion &
YRegion::operator|=(const YRegion &other)
{
	Include(&other);
	return *this;
}

YRegion &
YRegion::operator&=(YRect rect)
{
	if (!fFrame.Intersect(rect)) {
		MakeEmpty();
		return *this;
	}
	// Clip in place, closing the gaps of dropped pieces as the walk goes.
	int32 kept = 0;
	for (int32 i = 0; i < fCount; i++) {
		YRect piece = fPieces[i] & rect;
		if (piece.IsValid())
			fPieces[kept++] = piece;
	}
	fCount = kept;
	RecomputeFrame();
	return *this;
}

YRegion &
YRegion::operator&=(const YRegion &other)
{
	if (!fFrame.Intersect(other.fFrame)) {
		MakeEmpty();
		return *this;
	}
	*this &= other.fFrame;
	if (other.fCount <= 1 || fCount == 0)
		return *this;

	// Cut away the part of the other's frame that the other does not cover: the other's frame
	// cut by each of its pieces in turn. Of that part only the pieces that meet a piece of this
	// region can cut anything, and whatever a strip leaves lies inside it, so strips that meet
	// none are dropped as they come. Without the cuts the result would reach outside the other,
	// so a failure leaves nothing rather than too much.
	YolCutGrid otherGrid(other.fPieces, other.fCount);
	YolCutGrid ownGrid(fPieces, fCount);
	YolGridCutter cutter(otherGrid, &ownGrid);
	YolBuffer<YRect> uncovered;
	bool touched;
	if (!otherGrid.Build() || !ownGrid.Build() || !cutter.Cut(other.fFrame, uncovered, &touched)
		|| (uncovered.Count() > 0 && !ExcludeRects(uncovered.Items(), uncovered.Count())))
		MakeEmpty();
	return *this;
}

YRegion
YRegion::operator|(YRect rect) const
{
	YRegion copy = CopyOrEmpty();
	copy.Include(rect);
	return copy;
}

YRegion
YRegion::operator|(const YRegion &other) const
{
	YRegion copy = CopyOrEmpty();
	copy.Include(&other);
	return copy;
}

YRegion
YRegion::operator&(YRect rect) const
{
	YRegion copy = CopyOrEmpty();
	copy &= rect;
	return copy;
}

YRegion
YRegion::operator&(const YRegion &other) const
{
	if (!fFrame.Intersect(other.fFrame))
		return YRegion();
	YRegion copy = CopyOrEmpty();
	copy &= other;
	return copy;
}

bool
YRegion::Contains(float x, float y) const
{
	return fFrame.Contains(x, y)
		&& any_piece(fPieces, fCount, [x, y](const YRect &piece) { return piece.Contains(x, y); });
}

bool
YRegion::Contains(YPoint point) const
{
	return Contains(point.x, point.y);
}

bool
YRegion::Intersect(float l, float t, float r, float b) const
{
	return fFrame.Intersect(l, t, r, b)
		&& any_piece(fPieces, fCount,
			[=](const YRect &piece) { return piece.Intersect(l, t, r, b); });
}

bool
YRegion::Intersect(YRect rect) const
{
	return Intersect(rect.left, rect.top, rect.right, rect.bottom);
}

bool
YRegion::Intersect(const YRegion *other) const
{
	if (other == NULL || !fFrame.Intersect(other->fFrame))
		return false;
	// Only a piece that reaches the other's frame can meet one of its pieces.
	return any_piece(fPieces, fCount, [other](const YRect &piece) {
		return piece.Intersect(other->fFrame) && other->Intersect(piece);
	});
}

bool
YRegion::Contains(const YRegion *other) const
{
	if (other == NULL || !fFrame.Contains(other->fFrame))
		return false;
	YRegion rest(*other);
	if (!rest.IsCopyOf(*other) || !rest.Exclude(this))
		return false;
	return rest.CountRects() == 0;
}

bool
YRegion::Contains(YRect rect) const
{
	YRegion region(rect);
	return Contains(&region);
}

bool
YRegion::Contains(float l, float t, float r, float b) const
{
	return Contains(YRect(l, t, r, b));
}

void
YRegion::OffsetBy(float dx, float dy)
{
	// A non-finite offset would turn pieces into NaN rectangles.
	if (CountRects() == 0 || !isfinite(dx) || !isfinite(dy))
		return;
	for (int32 i = 0; i < fCount; i++)
		fPieces[i].OffsetBy(dx, dy);
	fFrame.OffsetBy(dx, dy);
}

void
YRegion::OffsetBy(YPoint delta)
{
	OffsetBy(delta.x, delta.y);
}

YRegion &
YRegion::OffsetBySelf(float dx, float dy)
{
	OffsetBy(dx, dy);
	return *this;
}

YRegion &
YRegion::OffsetBySelf(YPoint delta)
{
	OffsetBy(delta.x, delta.y);
	return *this;
}

YRegion
YRegion::OffsetByCopy(float dx, float dy)
{
	YRegion copy(*this);
	copy.OffsetBy(dx, dy);
	return copy;
}

YRegion
YRegion::OffsetByCopy(YPoint delta)
{
	return OffsetByCopy(delta.x, delta.y);
}

void
YRegion::Scale(float factor)
{
	// An infinite factor would make NaN of the zero coordinates.
	if (CountRects() == 0 || !(factor >= 0) || factor == 1 || isinf(factor))
		return;
	if (factor == 0) {
		Set(YRect(0, 0, 0, 0));
		return;
	}
	for (int32 i = 0; i < fCount; i++) {
		YRect &piece = fPieces[i];
		piece.left *= factor;
		piece.top *= factor;
		piece.right *= factor;
		piece.bottom *= factor;
	}
	fFrame.left *= factor;
	fFrame.top *= factor;
	fFrame.right *= factor;
	fFrame.bottom *= factor;
}

YRegion &
YRegion::ScaleSelf(float factor)
{
	Scale(factor);
	return *this;
}

YRegion
YRegion::ScaleCopy(float factor)
{
	YRegion copy(*this);
	copy.Scale(factor);
	return copy;
}
