#include "graphics/RegionCutting.h"

namespace {

// So few cuts are tried in turn for each strip, by recursion as deep as the cuts are many: a
// strip goes on with the cuts after the one that made it.
const int32 kFewCuts = 32;

// Whether a later cut contains a strip without width or height, which then leaves nothing of it
// whatever the cuts before do: such a strip keeps itself twice under each cut that meets it,
// and without this its copies would multiply before that cut removes them all.
inline bool
flat_and_contained(const YRect &rect, const YRect *cuts, int32 count)
{
	if (rect.right - rect.left > 0 && rect.bottom - rect.top > 0)
		return false;
	for (int32 k = 0; k < count; k++) {
		if (yol_rect_contains(cuts[k], rect))
			return true;
	}
	return false;
}

bool
cut_by_few(const YRect &rect, const YRect *cuts, int32 count, YolBuffer<YRect> &out)
{
	const YolMeetProbe probe(rect);
	int32 first = 0;
	while (first < count && !probe.Meets(cuts[first]))
		first++;
	if (first == count)
		return out.Append(rect);
	if (flat_and_contained(rect, cuts + first, count - first))
		return true;
	YRect strips[4];
	int stripCount = yol_split_around(rect, yol_overlap(rect, cuts[first]), strips);
	for (int i = 0; i < stripCount; i++) {
		if (!cut_by_few(strips[i], cuts + first + 1, count - first - 1, out))
			return false;
	}
	return true;
}

}	// namespace

bool
YolStripCutter::Cut(const YRect &rect, const YRect *cuts, int32 count, YolBuffer<YRect> &out)
{
	if (count <= kFewCuts)
		return cut_by_few(rect, cuts, count, out);
	return Run(rect, cuts, count, NULL, 0, out, NULL);
}

bool
YolStripCutter::CutWithin(const YRect &rect, const YRect *cuts, int32 count,
	const YRect *within, int32 withinCount, YolBuffer<YRect> &out, YolBuffer<YolMeeting> &meets)
{
	return Run(rect, cuts, count, within, withinCount, out, &meets);
}

bool
YolStripCutter::CutFewWithin(const YRect &rect, const YRect *cuts, int32 count,
	const WithinEntry *within, int32 withinCount, YolBuffer<YRect> &out,
	YolBuffer<YolMeeting> &meets)
{
	const YolMeetProbe probe(rect);
	int32 first = 0;
	while (first < count && !probe.Meets(cuts[first]))
		first++;
	if (first < count && flat_and_contained(rect, cuts + first, count - first))
		return true;
	YRect strips[4];
	int stripCount = 0;
	if (first < count) {
		stripCount = yol_split_around(rect, yol_overlap(rect, cuts[first]), strips);
		if (stripCount == 0)
			return true;
	}
	int32 met = 0;
	while (met < withinCount && !probe.Meets(within[met].rect))
		met++;
	if (met == withinCount)
		return true;
	if (first == count) {
		const int32 piece = out.Count();
		if (!meets.Reserve(withinCount - met))
			return false;
		for (int32 i = met; i < withinCount; i++) {
			if (probe.Meets(within[i].rect))
				meets.Append(YolMeeting{within[i].index, piece});
		}
		return out.Append(rect);
	}
	for (int i = 0; i < stripCount; i++) {
		if (!CutFewWithin(strips[i], cuts + first + 1, count - first - 1, within + met,
				withinCount - met, out, meets))
			return false;
	}
	return true;
}

bool
YolStripCutter::Emit(const YRect rect, int32 within, int32 withinCount, bool filter,
	YolBuffer<YRect> &out, YolBuffer<YolMeeting> *meets)
{
	if (meets == NULL)
		return out.Append(rect);
	const YolMeetProbe probe(rect);
	const int32 mark = meets->Count();
	const int32 piece = out.Count();
	if (!meets->Reserve(withinCount))
		return false;
	YolMeeting *entries = meets->Edit();
	int32 end = mark;
	for (int32 i = 0; i < withinCount; i++) {
		const WithinEntry &entry = fWithin.At(within + i);
		entries[end] = YolMeeting{entry.index, piece};
		end += !filter || probe.Meets(entry.rect);
	}
	meets->Truncate(end);
	return end == mark || out.Append(rect);
}

bool
YolStripCutter::Enter(const YRect rect, int32 parentCuts, int32 parentCutCount,
	int32 parentWithin, int32 parentWithinCount, YolBuffer<YRect> &out,
	YolBuffer<YolMeeting> *meets)
{
	// Short lists are read whole for each strip below, without lists of their own.
	if (parentCutCount <= kFewCuts && (meets == NULL || parentWithinCount <= kFewCuts)) {
		if (meets == NULL)
			return cut_by_few(rect, fCuts.Items() + parentCuts, parentCutCount, out);
		return CutFewWithin(rect, fCuts.Items() + parentCuts, parentCutCount,
			fWithin.Items() + parentWithin, parentWithinCount, out, *meets);
	}

	// The first cut that meets the strip comes first: when it covers the strip, the strip is
	// done without reading the rest.
	const YolMeetProbe probe(rect);
	const YRect *parent = fCuts.Items() + parentCuts;
	int32 first = 0;
	while (first < parentCutCount && !probe.Meets(parent[first]))
		first++;
	if (first < parentCutCount
		&& flat_and_contained(rect, parent + first, parentCutCount - first))
		return true;
	YRect strips[4] = {};
	int stripCount = 0;
	if (first < parentCutCount) {
		stripCount = yol_split_around(rect, yol_overlap(rect, parent[first]), strips);
		if (stripCount == 0)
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
			end += probe.Meets(entry.rect);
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
		bool ok = Emit(rect, within, withinCount, false, out, meets);
		fWithin.Truncate(withinMark);
		return ok;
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
		end += probe.Meets(cut);
	}
	if (end == cutMark + 1) {
		// No later cut meets the strip: its strips are done as they are.
		bool ok = true;
		for (int i = 0; ok && i < stripCount; i++)
			ok = Emit(strips[i], within, withinCount, true, out, meets);
		fCuts.Truncate(cutMark);
		fWithin.Truncate(withinMark);
		return ok;
	}
	Node *node = fStack.Push();
	if (node == NULL) {
		fWithin.Truncate(withinMark);
		return false;
	}
	memcpy((void *)node->strips, strips, sizeof(strips));
	node->stripCount = stripCount;
	node->cuts = cutMark;
	node->cutCount = end - cutMark;
	if (node->cutCount == parentCutCount) {
		end = cutMark;
		node->cuts = parentCuts;
	}
	fCuts.Truncate(end);
	node->within = within;
	node->withinCount = withinCount;
	node->cutMark = cutMark;
	node->withinMark = withinMark;
	node->next = 0;
	return true;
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
	if (!fWithin.Reserve(withinCount))
		return false;
	for (int32 i = 0; i < withinCount; i++)
		fWithin.Append(WithinEntry{within[i], i});
	// The cuts that meet the rectangle, without branches while they fit.
	const YolMeetProbe probe(rect);
	if (count <= fCuts.Capacity()) {
		YRect *kept = fCuts.Edit();
		int32 end = 0;
		for (int32 k = 0; k < count; k++) {
			const YRect cut = cuts[k];
			kept[end] = cut;
			end += probe.Meets(cut);
		}
		fCuts.Truncate(end);
	} else {
		for (int32 k = 0; k < count; k++) {
			if (probe.Meets(cuts[k]) && !fCuts.Append(cuts[k]))
				return false;
		}
	}
	if (!Enter(rect, 0, fCuts.Count(), 0, withinCount, out, meets))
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
