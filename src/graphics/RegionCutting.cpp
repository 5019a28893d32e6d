#include "graphics/RegionCutting.h"

int
yol_split_around(const YRect &p, const YRect &x, YRect out[4])
{
	if (x.left == p.left && x.top == p.top && x.right == p.right && x.bottom == p.bottom)
		return 0;
	const YRect candidates[4] = {
		YRect(p.left, p.top, p.right, x.top),
		YRect(p.left, x.bottom, p.right, p.bottom),
		YRect(p.left, x.top, x.left, x.bottom),
		YRect(x.right, x.top, p.right, x.bottom),
	};
	bool wide = p.right - p.left > 0;
	bool tall = p.bottom - p.top > 0;
	int count = 0;
	for (const YRect &c : candidates) {
		if ((wide && c.right - c.left == 0) || (tall && c.bottom - c.top == 0)
			|| !(c.right >= c.left && c.bottom >= c.top))
			continue;
		out[count++] = c;
	}
	return count;
}

namespace {

// A strip this small reads its few candidate cuts once and cuts itself by them, instead of
// asking the grid again for every strip it leaves.
const int32 kListCells = 9;

// The sorted, distinct indexes of the grid's cuts at or after from that meet rect.
bool
GatherMeeting(const YolCutGrid &grid, const YRect &rect, int32 from, YolBuffer<int32> &out)
{
	out.Clear();
	bool ok = true;
	grid.ForEachMeeting(rect, from, [&](int32 k) {
		if (ok && !out.Append(k))
			ok = false;
	});
	if (!ok)
		return false;
	// Mostly a handful, often in order already: insertion sort, dropping repeats.
	int32 *items = out.Edit();
	int32 count = out.Count();
	int32 kept = 0;
	for (int32 i = 0; i < count; i++) {
		int32 value = items[i];
		int32 at = kept;
		while (at > 0 && items[at - 1] > value)
			at--;
		if (at > 0 && items[at - 1] == value)
			continue;
		memmove(items + at + 1, items + at, sizeof(int32) * (size_t)(kept - at));
		items[at] = value;
		kept++;
	}
	out.Truncate(kept);
	return true;
}

// Whether some cut of the list meets rect.
inline bool
AnyMeets(const YRect *cuts, const YolBuffer<int32> &list, const YRect &rect)
{
	for (int32 i = 0; i < list.Count(); i++) {
		if (yol_rects_meet(rect, cuts[list.At(i)]))
			return true;
	}
	return false;
}

}	// namespace

bool
YolGridCutter::Wanted(const YRect &strip) const
{
	// Whatever a strip leaves lies inside it.
	return fWithin == NULL || fWithin->FirstMeeting(strip, 0) < fWithin->Count();
}

bool
YolGridCutter::CutByList(const YRect &rect, int32 from, YolBuffer<YRect> &out)
{
	// Every cut that meets a strip meets rect, so the list holds all a strip can meet.
	return GatherMeeting(fGrid, rect, from, fList) && CutGathered(rect, out);
}

bool
YolGridCutter::CutGathered(const YRect &rect, YolBuffer<YRect> &out)
{
	const YRect *cuts = fGrid.Cuts();
	if (fWithin != NULL && !GatherMeeting(*fWithin, rect, 0, fWithinList))
		return false;
	fListStack.Clear();
	if (!fListStack.Append(Pending{rect, 0}))
		return false;
	while (fListStack.Count() > 0) {
		Pending top = fListStack.At(fListStack.Count() - 1);
		fListStack.Pop();
		int32 position = top.from;
		while (position < fList.Count() && !yol_rects_meet(top.rect, cuts[fList.At(position)]))
			position++;
		if (position == fList.Count()) {
			if (!out.Append(top.rect))
				return false;
			continue;
		}
		YRect strips[4];
		int stripCount = yol_split_around(top.rect, yol_overlap(top.rect, cuts[fList.At(position)]),
			strips);
		for (int s = stripCount - 1; s >= 0; s--) {
			if ((fWithin == NULL || AnyMeets(fWithin->Cuts(), fWithinList, strips[s]))
				&& !fListStack.Append(Pending{strips[s], position + 1}))
				return false;
		}
	}
	return true;
}

bool
YolGridCutter::Cut(const YRect &rect, YolBuffer<YRect> &out, bool *touched)
{
	const YRect *cuts = fGrid.Cuts();
	const int32 cutCount = fGrid.Count();
	if (fGrid.CellSpan(rect) <= kListCells) {
		// One read of the few cuts that can meet it tells whether any does, too.
		if (!GatherMeeting(fGrid, rect, 0, fList))
			return false;
		*touched = fList.Count() > 0;
		if (!Wanted(rect))
			return true;
		if (fList.Count() == 0)
			return out.Append(rect);
		return CutGathered(rect, out);
	}
	int32 first = fGrid.FirstMeeting(rect, 0);
	*touched = first < cutCount;
	if (first == cutCount)
		return !Wanted(rect) || out.Append(rect);
	if (!Wanted(rect))
		return true;

	// Every strip goes on with the cuts after the one that made it; strips are pushed last to
	// first, so the first strip's share comes out first.
	fStack.Clear();
	if (!fStack.Append(Pending{rect, first}))
		return false;
	while (fStack.Count() > 0) {
		Pending top = fStack.At(fStack.Count() - 1);
		fStack.Pop();
		if (fGrid.CellSpan(top.rect) <= kListCells) {
			if (!CutByList(top.rect, top.from, out))
				return false;
			continue;
		}
		int32 k = fGrid.FirstMeeting(top.rect, top.from);
		if (k == cutCount) {
			if (!out.Append(top.rect))
				return false;
			continue;
		}
		YRect strips[4];
		int stripCount = yol_split_around(top.rect, yol_overlap(top.rect, cuts[k]), strips);
		for (int s = stripCount - 1; s >= 0; s--) {
			if (Wanted(strips[s]) && !fStack.Append(Pending{strips[s], k + 1}))
				return false;
		}
	}
	return true;
}
