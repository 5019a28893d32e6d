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

// Regions this small are first searched for a piece that holds a rectangle being included.
const int32 kFewPieces = 8;

// Gives a region's piece array the block of a result built aside, freeing the old one: false,
// with nothing changed, while the result lives inside its buffer.
bool
take_block(YolBuffer<YRect> &result, YRect *&pieces, int32 &capacity, YRect *inlinePieces)
{
	YRect *block;
	int32 blockCapacity;
	if (!result.Release(&block, &blockCapacity))
		return false;
	if (pieces != inlinePieces)
		yol_free(pieces);
	pieces = block;
	capacity = blockCapacity;
	return true;
}

// Finds, for one rectangle after another, those of a fixed list of valid rectangles that meet it,
// in list order: by trying each while the list or the number of questions is small, else through
// a grid over the list.
class MeetingFinder {
public:
	MeetingFinder(const YRect *rects, int32 count, const YRect &frame, int32 questions)
		:
		fRects(rects),
		fFrame(frame),
		fGrid(rects, count),
		fUseGrid(count > kLinearMost && (int64)count * questions > kLinearWork)
	{
	}

	bool Build() { return !fUseGrid || fGrid.Build(); }

	// Sets out to the rectangles before limit that meet rect, in order, unless one of them
	// contains rect: then *covered is set, since that one leaves nothing of it whatever comes
	// before, and covered and repeated pieces are done without gathering the rest. The one at
	// guess is tried first.
	bool Find(const YRect &rect, int32 limit, int32 guess, YolBuffer<YRect> &out, bool *covered)
	{
		out.Clear();
		*covered = false;
		if (!yol_rects_meet(rect, fFrame))
			return true;
		if (guess >= 0 && guess < limit && yol_rect_contains(fRects[guess], rect)) {
			*covered = true;
			return true;
		}
		if (!fUseGrid) {
			// Without branches, each index written and kept when its rectangle meets rect.
			if (!fFound.Reserve(limit))
				return false;
			const YolMeetProbe probe(rect);
			int32 *found = fFound.Edit();
			int32 count = 0;
			for (int32 k = 0; k < limit; k++) {
				found[count] = k;
				count += probe.Meets(fRects[k]);
			}
			fFound.Truncate(count);
		} else {
			if (!fGrid.Gather(rect, limit, fFound, covered))
				return false;
			if (*covered)
				return true;
		}
		if (!out.Reserve(fFound.Count()))
			return false;
		for (int32 i = 0; i < fFound.Count(); i++) {
			const YRect &cut = fRects[fFound.At(i)];
			if (yol_rect_contains(cut, rect)) {
				*covered = true;
				return true;
			}
			out.Append(cut);
		}
		return true;
	}

	// Sets out to the indexes of those rectangles.
	bool Indexes(const YRect &rect, int32 limit, YolBuffer<int32> &out)
	{
		out.Clear();
		if (!yol_rects_meet(rect, fFrame))
			return true;
		if (fUseGrid)
			return fGrid.Gather(rect, limit, out);
		for (int32 k = 0; k < limit; k++) {
			if (yol_rects_meet(rect, fRects[k]) && !out.Append(k))
				return false;
		}
		return true;
	}

private:
	// Lists this short, or this few pairs to test, are read whole.
	static const int32 kLinearMost = 16;
	static const int64 kLinearWork = 2048;

	const YRect *fRects;
	YRect fFrame;
	YolCutGrid fGrid;
	bool fUseGrid;
	YolBuffer<int32> fFound;
};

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
	// A few pieces are copied in place of a call.
	if (other.fCount <= kInlinePieces) {
		for (int32 i = 0; i < other.fCount; i++)
			fPieces[i] = other.fPieces[i];
	} else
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
	if (fCount == 0) {
		fFrame = YRect();
		return;
	}
	// The pieces are valid: the union is their extremes.
	YRect frame = fPieces[0];
	for (int32 i = 1; i < fCount; i++) {
		const YRect &piece = fPieces[i];
		frame.left = piece.left < frame.left ? piece.left : frame.left;
		frame.top = piece.top < frame.top ? piece.top : frame.top;
		frame.right = piece.right > frame.right ? piece.right : frame.right;
		frame.bottom = piece.bottom > frame.bottom ? piece.bottom : frame.bottom;
	}
	fFrame = frame;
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
	if (!fFrame.Intersect(rect))
		return AppendPieces(&rect, 1);
	// A piece that holds the rectangle leaves nothing of it, whatever the others do.
	if (fCount <= kFewPieces) {
		for (int32 i = 0; i < fCount; i++) {
			if (yol_rect_contains(fPieces[i], rect))
				return true;
		}
	}
	// What the stored pieces leave of the rectangle is new area.
	YolStripCutter cutter;
	YolBuffer<YRect> pending;
	if (!cutter.Cut(rect, fPieces, fCount, pending))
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
	const int32 newCount = other->fCount;
	MeetingFinder stored(fPieces, fCount, fFrame, newCount);
	MeetingFinder earlier(news, newCount, other->fFrame, newCount);
	if (!stored.Build() || !earlier.Build())
		return false;

	// Pieces added for news[i] lie inside news[i], so only earlier pieces of the other that meet
	// news[j] can have added anything that cuts it.
	YolStripCutter cutter;
	YolBuffer<YRect> added;
	YolBuffer<int32> addedStart;
	YolBuffer<YRect> cuts;
	YolBuffer<int32> met;
	for (int32 j = 0; j < newCount; j++) {
		const YRect &rect = news[j];
		if (!addedStart.Append(added.Count()))
			return false;
		// A region united with a copy of itself finds each piece at its own index.
		bool covered;
		if (!stored.Find(rect, fCount, j, cuts, &covered))
			return false;
		if (covered)
			continue;
		if (!earlier.Indexes(rect, j, met))
			return false;
		for (int32 m = 0; m < met.Count(); m++) {
			int32 i = met.At(m);
			for (int32 k = addedStart.At(i); k < addedStart.At(i + 1); k++) {
				if (yol_rects_meet(rect, added.At(k)) && !cuts.Append(added.At(k)))
					return false;
			}
		}
		if (cuts.Count() == 0 ? !added.Append(rect)
				: !cutter.Cut(rect, cuts.Items(), cuts.Count(), added))
			return false;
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
	// Both frames are valid once both regions hold pieces.
	if (other == NULL || other->fCount == 0 || fCount == 0
		|| !yol_rects_meet(fFrame, other->fFrame))
		return true;
	// The result is built aside, so excluding this region from itself reads its pieces whole.
	return ExcludeRects(other->fPieces, other->fCount);
}

bool
YRegion::ExcludeRects(const YRect *cuts, int32 cutCount)
{
	YRect cutFrame;
	for (int32 k = 0; k < cutCount; k++) {
		if (cuts[k].IsValid())
			yol_grow_frame(cutFrame, cuts[k]);
	}
	if (!cutFrame.IsValid())
		return true;
	// Each piece's share of the result in list order, built aside so a failure changes nothing;
	// pieces no cut meets move over as they are. A region cut by a copy of itself finds each
	// piece at its own index.
	YolBuffer<YRect> result;
	bool touched = false;
	if (!result.Reserve(fCount))
		return false;
	MeetingFinder finder(cuts, cutCount, cutFrame, fCount);
	if (!finder.Build())
		return false;
	YolStripCutter cutter;
	YolBuffer<YRect> met;
	for (int32 i = 0; i < fCount; i++) {
		const YRect &piece = fPieces[i];
		if (cutCount == 1) {
			// One cut splits each piece it meets once.
			bool meets = yol_rects_meet(piece, cuts[0]);
			touched = touched || meets;
			if (!meets ? !result.Append(piece) : !cutter.Cut(piece, cuts, 1, result))
				return false;
			continue;
		}
		bool covered;
		if (!finder.Find(piece, cutCount, i, met, &covered))
			return false;
		touched = touched || covered || met.Count() > 0;
		if (covered)
			continue;
		if (met.Count() == 0 ? !result.Append(piece)
				: !cutter.Cut(piece, met.Items(), met.Count(), result))
			return false;
	}
	if (!touched)
		return true;
	const int32 count = result.Count();
	if (!take_block(result, fPieces, fCapacity, fInline)) {
		if (!Reserve(count))
			return false;
		memcpy((void *)fPieces, result.Items(), sizeof(YRect) * (size_t)count);
	}
	fCount = count;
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
	// Clip in place, closing the gaps of dropped pieces as the walk goes. The rectangle is valid
	// here, as every piece is, so a piece's part is their overlap when they meet.
	int32 kept = 0;
	for (int32 i = 0; i < fCount; i++) {
		const YRect piece = fPieces[i];
		if (yol_rects_meet(piece, rect))
			fPieces[kept++] = yol_overlap(piece, rect);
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
	// region can cut anything, and each piece of this region is cut by those that meet it alone,
	// which the same walk tells. Without the cuts the result would reach outside the other, so a
	// failure leaves nothing rather than too much.
	YolStripCutter cutter;
	YolBuffer<YRect> uncovered;
	YolBuffer<YolMeeting> meets;
	if (!cutter.CutWithin(other.fFrame, other.fPieces, other.fCount, fPieces, fCount, uncovered,
			meets)) {
		MakeEmpty();
		return *this;
	}
	if (uncovered.Count() == 0)
		return *this;

	// The uncovered pieces each piece meets, grouped by piece and kept in their order.
	YolBuffer<int32> start;
	YolBuffer<int32> order;
	if (!start.Reserve(fCount + 1) || !order.Reserve(meets.Count())) {
		MakeEmpty();
		return *this;
	}
	start.Truncate(fCount + 1);
	order.Truncate(meets.Count());
	int32 *starts = start.Edit();
	memset(starts, 0, sizeof(int32) * (size_t)(fCount + 1));
	for (int32 m = 0; m < meets.Count(); m++)
		starts[meets.At(m).within + 1]++;
	for (int32 i = 0; i < fCount; i++)
		starts[i + 1] += starts[i];
	for (int32 m = 0; m < meets.Count(); m++)
		order.Edit(starts[meets.At(m).within]++) = meets.At(m).piece;
	for (int32 i = fCount; i > 0; i--)
		starts[i] = starts[i - 1];
	starts[0] = 0;

	YolBuffer<YRect> result;
	YolBuffer<YRect> met;
	bool ok = result.Reserve(fCount);
	for (int32 i = 0; ok && i < fCount; i++) {
		met.Clear();
		for (int32 m = starts[i]; ok && m < starts[i + 1]; m++)
			ok = met.Append(uncovered.At(order.At(m)));
		if (ok) {
			ok = met.Count() == 0 ? result.Append(fPieces[i])
				: cutter.Cut(fPieces[i], met.Items(), met.Count(), result);
		}
	}
	const int32 count = result.Count();
	if (ok && !take_block(result, fPieces, fCapacity, fInline)) {
		ok = Reserve(count);
		if (ok)
			memcpy((void *)fPieces, result.Items(), sizeof(YRect) * (size_t)count);
	}
	if (!ok) {
		MakeEmpty();
		return *this;
	}
	fCount = count;
	RecomputeFrame();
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
