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

bool
YolStripCutter::Cut(const YRect &rect, const YRect *cuts, int32 count, YolBuffer<YRect> &out)
{
	return Run(rect, cuts, count, NULL, 0, out, NULL);
}

bool
YolStripCutter::CutWithin(const YRect &rect, const YRect *cuts, int32 count,
	const YRect *within, int32 withinCount, YolBuffer<YRect> &out, YolBuffer<YolMeeting> &meets)
{
	return Run(rect, cuts, count, within, withinCount, out, &meets);
}

bool
YolStripCutter::Enter(const YRect &rect, const YRect *cuts, int32 parentCuts,
	int32 parentCutCount, int32 parentWithin, int32 parentWithinCount, YolBuffer<YRect> &out,
	YolBuffer<YolMeeting> *meets)
{
	// The first cut that meets the strip comes first: when it covers the strip, the strip is
	// done without reading the rest.
	int32 first = 0;
	while (first < parentCutCount && !yol_rects_meet(rect, cuts[fLists.At(parentCuts + first)]))
		first++;
	Node node;
	if (first < parentCutCount) {
		node.stripCount = yol_split_around(rect,
			yol_overlap(rect, cuts[fLists.At(parentCuts + first)]), node.strips);
		if (node.stripCount == 0)
			return true;
	}

	// Only the parent's cuts and within rectangles can meet a strip inside it. A strip that keeps
	// all of them shares the parent's list.
	const int32 mark = fLists.Count();
	int32 within = parentWithin;
	int32 withinCount = parentWithinCount;
	if (meets != NULL) {
		for (int32 i = 0; i < parentWithinCount; i++) {
			int32 w = fLists.At(parentWithin + i);
			if (yol_rects_meet(rect, fWithin[w]) && !fLists.Append(w))
				return false;
		}
		int32 kept = fLists.Count() - mark;
		if (kept == 0)
			return true;
		if (kept == parentWithinCount)
			fLists.Truncate(mark);
		else {
			within = mark;
			withinCount = kept;
		}
	}
	if (first == parentCutCount) {
		if (meets != NULL) {
			int32 piece = out.Count();
			for (int32 i = 0; i < withinCount; i++) {
				if (!meets->Append(YolMeeting{fLists.At(within + i), piece}))
					return false;
			}
		}
		fLists.Truncate(mark);
		return out.Append(rect);
	}
	const int32 cutStart = fLists.Count();
	for (int32 i = first; i < parentCutCount; i++) {
		int32 k = fLists.At(parentCuts + i);
		if ((i == first || yol_rects_meet(rect, cuts[k])) && !fLists.Append(k))
			return false;
	}
	node.cuts = cutStart;
	node.cutCount = fLists.Count() - cutStart;
	if (node.cutCount == parentCutCount) {
		fLists.Truncate(cutStart);
		node.cuts = parentCuts;
	}
	node.within = within;
	node.withinCount = withinCount;
	node.mark = mark;
	node.next = 0;
	return fStack.Append(node);
}

bool
YolStripCutter::Run(const YRect &rect, const YRect *cuts, int32 count, const YRect *within,
	int32 withinCount, YolBuffer<YRect> &out, YolBuffer<YolMeeting> *meets)
{
	// The whole lists stand first, as the lists of a parent every cut and within rectangle meets.
	fLists.Clear();
	fStack.Clear();
	fWithin = within;
	if (!fLists.Reserve(count + withinCount))
		return false;
	for (int32 k = 0; k < count; k++)
		fLists.Append(k);
	for (int32 i = 0; i < withinCount; i++)
		fLists.Append(i);
	if (!Enter(rect, cuts, 0, count, count, meets != NULL ? withinCount : 0, out, meets))
		return false;

	while (fStack.Count() > 0) {
		Node &top = fStack.Edit(fStack.Count() - 1);
		if (top.next == top.stripCount) {
			fLists.Truncate(top.mark);
			fStack.Pop();
			continue;
		}
		const YRect strip = top.strips[top.next++];
		// Entering may grow the stack, so top is not used past here.
		if (!Enter(strip, cuts, top.cuts + 1, top.cutCount - 1, top.within, top.withinCount, out,
				meets))
			return false;
	}
	return true;
}
