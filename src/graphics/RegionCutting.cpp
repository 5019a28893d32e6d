#include "graphics/RegionCutting.h"

#include <algorithm>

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
// Past this many candidates a strip asks the grid after all: a walk along a long list for
// every strip it leaves costs more than the grid's look-ups. So does a strip whose cells list
// more than kListBudget entries (pieces pile up where zero-size strips repeat).
const int32 kListMost = 64;
const int32 kListBudget = 256;

// The sorted, distinct indexes of the grid's cuts at or after from that meet rect. *few is
// false, with the list unfinished, when there are too many to be worth a list.
bool
GatherMeeting(const YolCutGrid &grid, const YRect &rect, int32 from, YolBuffer<int32> &out,
	bool *few)
{
	out.Clear();
	bool ok = true;
	*few = grid.ForEachMeeting(rect, from, kListBudget, [&](int32 k) {
		if (ok && !out.Append(k))
			ok = false;
	});
	if (!ok)
		return false;
	if (!*few || out.Count() > kListMost) {
		*few = false;
		return true;
	}
	int32 *items = out.Edit();
	int32 count = out.Count();
	if (count > 16) {
		std::sort(items, items + count);
		out.Truncate((int32)(std::unique(items, items + count) - items));
		return true;
	}
	// Mostly a handful, often in order already: insertion sort, dropping repeats.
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
YolGridCutter::CutGathered(const YRect &rect, YolBuffer<YRect> &out)
{
	const YRect *cuts = fGrid.Cuts();
	bool withinList = false;
	if (fWithin != NULL && !GatherMeeting(*fWithin, rect, 0, fWithinList, &withinList))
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
			bool wanted = withinList ? AnyMeets(fWithin->Cuts(), fWithinList, strips[s])
				: Wanted(strips[s]);
			if (wanted && !fListStack.Append(Pending{strips[s], position + 1}))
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
	bool few = false;
	if (fGrid.CellSpan(rect) <= kListCells && !GatherMeeting(fGrid, rect, 0, fList, &few))
		return false;
	int32 first;
	if (few) {
		// One read of the few cuts that can meet it tells whether any does, too.
		*touched = fList.Count() > 0;
		if (!Wanted(rect))
			return true;
		return fList.Count() == 0 ? out.Append(rect) : CutGathered(rect, out);
	}
	first = fGrid.FirstMeeting(rect, 0);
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
			// Every cut that meets a strip meets top.rect, so the list holds all they can meet.
			if (!GatherMeeting(fGrid, top.rect, top.from, fList, &few))
				return false;
			if (few) {
				if (fList.Count() == 0 ? !out.Append(top.rect) : !CutGathered(top.rect, out))
					return false;
				continue;
			}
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
