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
YolStripCutter::Enter(const YRect &rect, int32 parentCuts, int32 parentCutCount,
	int32 parentWithin, int32 parentWithinCount, YolBuffer<YRect> &out,
	YolBuffer<YolMeeting> *meets)
{
	// The first cut that meets the strip comes first: when it covers the strip, the strip is
	// done without reading the rest.
	const YRect *parent = fCuts.Items() + parentCuts;
	int32 first = 0;
	while (first < parentCutCount && !yol_rects_meet(rect, parent[first]))
		first++;
	Node node;
	if (first < parentCutCount) {
		node.stripCount = yol_split_around(rect, yol_overlap(rect, parent[first]), node.strips);
		if (node.stripCount == 0)
			return true;
	}

	// Only the parent's cuts and within rectangles can meet a strip inside it. A strip that keeps
	// all of them shares the parent's list. The lists are filtered without branches, each entry
	// written and kept when it meets the strip.
	const int32 cutMark = fCuts.Count();
	const int32 withinMark = fWithin.Count();
	int32 within = parentWithin;
	int32 withinCount = parentWithinCount;
	if (meets != NULL) {
		if (!fWithin.Reserve(parentWithinCount))
			return false;
		WithinEntry *entries = fWithin.Edit();
		int32 end = withinMark;
		for (int32 i = 0; i < parentWithinCount; i++) {
			const WithinEntry entry = entries[parentWithin + i];
			entries[end] = entry;
			end += yol_rects_meet(rect, entry.rect);
		}
		int32 kept = end - withinMark;
		if (kept == 0)
			return true;
		if (kept < parentWithinCount) {
			within = withinMark;
			withinCount = kept;
			fWithin.Truncate(end);
		}
	}
	if (first == parentCutCount) {
		if (meets != NULL) {
			int32 piece = out.Count();
			if (!meets->Reserve(withinCount))
				return false;
			for (int32 i = 0; i < withinCount; i++)
				meets->Append(YolMeeting{fWithin.At(within + i).index, piece});
			fWithin.Truncate(withinMark);
		}
		return out.Append(rect);
	}
	if (!fCuts.Reserve(parentCutCount - first)) {
		fWithin.Truncate(withinMark);
		return false;
	}
	YRect *cuts = fCuts.Edit();
	parent = cuts + parentCuts;
	int32 end = cutMark;
	cuts[end++] = parent[first];
	for (int32 i = first + 1; i < parentCutCount; i++) {
		const YRect cut = parent[i];
		cuts[end] = cut;
		end += yol_rects_meet(rect, cut);
	}
	node.cuts = cutMark;
	node.cutCount = end - cutMark;
	if (node.cutCount == parentCutCount) {
		end = cutMark;
		node.cuts = parentCuts;
	}
	fCuts.Truncate(end);
	node.within = within;
	node.withinCount = withinCount;
	node.cutMark = cutMark;
	node.withinMark = withinMark;
	node.next = 0;
	return fStack.Append(node);
}

bool
YolStripCutter::Run(const YRect &rect, const YRect *cuts, int32 count, const YRect *within,
	int32 withinCount, YolBuffer<YRect> &out, YolBuffer<YolMeeting> *meets)
{
	// The whole lists stand first, as the lists of a parent every cut and within rectangle meets.
	fCuts.Clear();
	fWithin.Clear();
	fStack.Clear();
	if (meets == NULL)
		withinCount = 0;
	if (!fCuts.Reserve(count) || !fWithin.Reserve(withinCount))
		return false;
	memcpy((void *)fCuts.Edit(), cuts, sizeof(YRect) * (size_t)count);
	fCuts.Truncate(count);
	for (int32 i = 0; i < withinCount; i++)
		fWithin.Append(WithinEntry{within[i], i});
	if (!Enter(rect, 0, count, 0, withinCount, out, meets))
		return false;

	while (fStack.Count() > 0) {
		Node &top = fStack.Edit(fStack.Count() - 1);
		if (top.next == top.stripCount) {
			fCuts.Truncate(top.cutMark);
			fWithin.Truncate(top.withinMark);
			fStack.Pop();
			continue;
		}
		const YRect strip = top.strips[top.next++];
		// Entering may grow the stack, so top is not used past here.
		if (!Enter(strip, top.cuts + 1, top.cutCount - 1, top.within, top.withinCount, out,
				meets))
			return false;
	}
	return true;
}
