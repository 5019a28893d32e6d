#include <yolxx/graphics/Region.h>

#include <math.h>

#include <new>

#include "graphics/RegionCutting.h"
#include "support/Alloc.h"

namespace {

YRect *
new_rect(const YRect &rect)
{
	if (yol_alloc_refused())
		return NULL;
	return new (std::nothrow) YRect(rect);
}

// One entry of a rebuilt piece list: a piece kept as it was, or one made by this call.
struct NewPiece {
	YRect *rect;
	bool made;
};

// Whether the test holds for some piece; a missing or invalid piece ends the scan with false.
template <typename Test>
bool
any_piece(const YList &rects, Test test)
{
	int32 count = rects.CountItems();
	for (int32 i = 0; i < count; i++) {
		const YRect *piece = (const YRect *)rects.ItemAt(i);
		if (piece == NULL || !piece->IsValid())
			return false;
		if (test(*piece))
			return true;
	}
	return false;
}

void
delete_made_pieces(const YolBuffer<NewPiece> &pieces)
{
	for (int32 i = 0; i < pieces.Count(); i++) {
		if (pieces.At(i).made)
			delete pieces.At(i).rect;
	}
}

}

YRegion::YRegion()
{
}

YRegion::YRegion(const YRect &rect)
{
	Set(rect);
}

YRegion::YRegion(const YRegion &other)
{
	if (other.CountRects() > 0)
		*this = other;
}

YRegion::~YRegion()
{
	MakeEmpty();
}

YRegion &
YRegion::operator=(const YRegion &other)
{
	// Emptying first would lose the pieces of a self-assignment.
	if (&other == this)
		return *this;
	MakeEmpty();
	int32 count = other.CountRects();
	if (count == 0 || !ReserveSlots(count))
		return *this;
	for (int32 i = 0; i < count; i++) {
		YRect *source = other.PieceAt(i);
		YRect *piece = source != NULL && source->IsValid() ? new_rect(*source) : NULL;
		if (piece == NULL) {
			MakeEmpty();
			return *this;
		}
		fRects.ReplaceItem(i, piece);
		fFrame |= *piece;
	}
	return *this;
}

void
YRegion::Set(YRect rect)
{
	MakeEmpty();
	if (!rect.IsValid())
		return;
	YRect *piece = new_rect(rect);
	if (piece == NULL)
		return;
	if (!fRects.AddItem(piece)) {
		delete piece;
		return;
	}
	fFrame = rect;
}

void
YRegion::MakeEmpty()
{
	int32 count = fRects.CountItems();
	for (int32 i = 0; i < count; i++)
		delete PieceAt(i);
	fRects.MakeEmpty();
	fFrame = YRect();
}

int32
YRegion::CountRects() const
{
	return fRects.CountItems();
}

YRect
YRegion::RectAt(int32 index) const
{
	YRect *piece = PieceAt(index);
	return piece != NULL ? *piece : YRect();
}

void
YRegion::PrintToStream() const
{
	fFrame.PrintToStream();
	int32 count = fRects.CountItems();
	for (int32 i = 0; i < count; i++) {
		YRect *piece = PieceAt(i);
		if (piece != NULL)
			piece->PrintToStream();
	}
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
	int32 count = fRects.CountItems();
	for (int32 i = 0; i < count; i++) {
		YRect *piece = PieceAt(i);
		if (piece != NULL)
			fFrame |= *piece;
	}
}

bool
YRegion::ReserveSlots(int32 count)
{
	int32 have = fRects.CountItems();
	if (count <= have)
		return true;
	YList padding(count - have);
	return padding.CountItems() == count - have && fRects.AddList(&padding);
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
		&& !yol_cut_in_order(pending, rect, fRects.CountItems(),
			[this](int32 j) { return (const YRect *)PieceAt(j); }))
		return false;
	return AppendPieces(pending.Items(), pending.Count());
}

bool
YRegion::Include(const YRegion *other)
{
	if (other == NULL || other->CountRects() == 0)
		return false;

	// Each piece of the other is cut by the stored pieces, then by what the earlier pieces of the
	// other added, and what is left is appended. Snapshots of both sides keep that apart from
	// the list being built (and make including this region into itself work).
	YolBuffer<YRect> news;
	YolBuffer<YRect> stored;
	int32 newCount = other->CountRects();
	for (int32 i = 0; i < newCount; i++) {
		const YRect *piece = other->PieceAt(i);
		if (piece == NULL || !piece->IsValid() || !news.Append(*piece))
			return false;
	}
	int32 storedCount = CountRects();
	for (int32 i = 0; i < storedCount; i++) {
		const YRect *piece = PieceAt(i);
		if (!stored.Append(piece != NULL ? *piece : YRect()))
			return false;
	}
	YolCutGrid storedGrid(stored.Items(), storedCount);
	YolCutGrid newGrid(news.Items(), newCount);
	if (!storedGrid.Build() || !newGrid.Build())
		return false;

	// Pieces added for news[i] lie inside news[i], so only earlier pieces of the other that meet
	// news[j] can have added anything that cuts it.
	YolBuffer<YRect> added;
	YolBuffer<int32> addedStart;
	YolBuffer<YRect> pending;
	YolBuffer<YRect> earlier;
	for (int32 j = 0; j < newCount; j++) {
		const YRect &rect = news.At(j);
		bool touched;
		pending.Clear();
		earlier.Clear();
		if (!addedStart.Append(added.Count())
			|| !yol_cut_by_grid(rect, stored.Items(), storedGrid, storedCount, pending,
				&touched))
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
	if (count > kYolMaxRegionPieces - fRects.CountItems())
		return false;
	YList pieces(count);
	if (pieces.CountItems() != count)
		return false;
	for (int32 i = 0; i < count; i++) {
		YRect *piece = new_rect(rects[i]);
		if (piece == NULL) {
			for (int32 j = 0; j < i; j++)
				delete (YRect *)pieces.ItemAt(j);
			return false;
		}
		pieces.ReplaceItem(i, piece);
	}
	if (!fRects.AddList(&pieces)) {
		for (int32 i = 0; i < count; i++)
			delete (YRect *)pieces.ItemAt(i);
		return false;
	}
	for (int32 i = 0; i < count; i++)
		fFrame |= rects[i];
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
	if (other == NULL || !fFrame.Intersect(other->fFrame))
		return true;
	// A snapshot, which also makes excluding this region from itself work; a missing piece reads
	// as the empty rectangle, which cuts nothing.
	YolBuffer<YRect> cuts;
	int32 count = other->CountRects();
	if (count == 0)
		return true;
	for (int32 i = 0; i < count; i++) {
		if (!cuts.Append(other->RectAt(i)))
			return false;
	}
	return ExcludeRects(cuts.Items(), count);
}

bool
YRegion::ExcludeRects(const YRect *cuts, int32 cutCount)
{
	YolCutGrid grid(cuts, cutCount);
	if (!grid.Build())
		return false;

	// Each piece's share of the result in list order. The new list is built aside, so a failure
	// changes nothing; pieces no cut meets move over as they are.
	YolBuffer<NewPiece> result;
	YolBuffer<YRect *> replaced;
	YolBuffer<YRect> share;
	int32 count = fRects.CountItems();
	bool done = true;
	for (int32 i = 0; done && i < count; i++) {
		YRect *piece = PieceAt(i);
		bool touched = false;
		share.Clear();
		done = piece != NULL && piece->IsValid()
			&& yol_cut_by_grid(*piece, cuts, grid, cutCount, share, &touched);
		if (done && !touched) {
			done = result.Append(NewPiece{piece, false});
			continue;
		}
		done = done && replaced.Append(piece);
		for (int32 k = 0; done && k < share.Count(); k++) {
			YRect *made = new_rect(share.At(k));
			done = made != NULL && result.Append(NewPiece{made, true});
			if (!done)
				delete made;
		}
	}
	if (done && replaced.Count() == 0)
		return true;
	if (!done || !ReserveSlots(result.Count())) {
		delete_made_pieces(result);
		return false;
	}

	// Commit; nothing fails from here on.
	for (int32 i = 0; i < replaced.Count(); i++)
		delete replaced.At(i);
	int32 total = result.Count();
	for (int32 i = 0; i < total; i++)
		fRects.ReplaceItem(i, result.At(i).rect);
	if (total == 0)
		fRects.MakeEmpty();
	else if (total < fRects.CountItems())
		fRects.RemoveItems(total, -1);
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
	int32 count = fRects.CountItems();
	int32 kept = 0;
	for (int32 i = 0; i < count; i++) {
		YRect *piece = PieceAt(i);
		if (piece == NULL || !piece->IsValid()) {
			// Slots from kept up to here are stale copies or deleted pieces.
			for (int32 j = kept; j < i; j++)
				fRects.ReplaceItem(j, NULL);
			MakeEmpty();
			return *this;
		}
		*piece &= rect;
		if (piece->IsValid())
			fRects.ReplaceItem(kept++, piece);
		else
			delete piece;
	}
	if (kept == 0)
		fRects.MakeEmpty();
	else if (kept < count)
		fRects.RemoveItems(kept, -1);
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
	if (other.CountRects() > 1) {
		// Cut away the part of the other's frame that the other does not cover. Without it the
		// result would reach outside the other, so a failure leaves nothing rather than too much.
		YRegion uncovered(other.fFrame);
		if (uncovered.CountRects() != 1 || !uncovered.Exclude(&other) || !Exclude(&uncovered))
			MakeEmpty();
	}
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
	YRegion copy = CopyOrEmpty();
	copy &= other;
	return copy;
}

bool
YRegion::Contains(float x, float y) const
{
	return fFrame.Contains(x, y)
		&& any_piece(fRects, [x, y](const YRect &piece) { return piece.Contains(x, y); });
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
		&& any_piece(fRects, [=](const YRect &piece) { return piece.Intersect(l, t, r, b); });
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
	return any_piece(fRects, [other](const YRect &piece) {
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
	int32 count = fRects.CountItems();
	for (int32 i = 0; i < count; i++) {
		YRect *piece = PieceAt(i);
		if (piece != NULL)
			piece->OffsetBy(dx, dy);
	}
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
	int32 count = fRects.CountItems();
	for (int32 i = 0; i < count; i++) {
		YRect *piece = PieceAt(i);
		if (piece == NULL)
			continue;
		piece->left *= factor;
		piece->top *= factor;
		piece->right *= factor;
		piece->bottom *= factor;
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
