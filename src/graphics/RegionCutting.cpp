#include "graphics/RegionCutting.h"

int
yol_split_around(const YRect &p, const YRect &x, YRect out[4])
{
	if (x == p)
		return 0;
	const YRect candidates[4] = {
		YRect(p.left, p.top, p.right, x.top),
		YRect(p.left, x.bottom, p.right, p.bottom),
		YRect(p.left, x.top, x.left, x.bottom),
		YRect(x.right, x.top, p.right, x.bottom),
	};
	bool wide = p.Width() > 0;
	bool tall = p.Height() > 0;
	int count = 0;
	for (const YRect &candidate : candidates) {
		if ((wide && candidate.Width() == 0) || (tall && candidate.Height() == 0)
			|| !candidate.IsValid())
			continue;
		out[count++] = candidate;
	}
	return count;
}

namespace {

struct Pending {
	YRect rect;
	int32 from;	// the first cut still to try
};

}

bool
yol_cut_by_grid(const YRect &rect, const YRect *cuts, const YolCutGrid &grid, int32 cutCount,
	YolBuffer<YRect> &out, bool *touched, const YolCutGrid *within)
{
	// Whatever a strip leaves lies inside it.
	auto wanted = [within](const YRect &strip) {
		return within == NULL || within->FirstMeeting(strip, 0) < within->Count();
	};
	int32 first = grid.FirstMeeting(rect, 0);
	*touched = first < cutCount;
	if (first == cutCount)
		return !wanted(rect) || out.Append(rect);

	// Every strip goes on with the cuts after the one that made it; strips are pushed last to
	// first, so the first strip's share comes out first.
	YolBuffer<Pending> stack;
	if (wanted(rect) && !stack.Append(Pending{rect, first}))
		return false;
	while (stack.Count() > 0) {
		Pending top = stack.At(stack.Count() - 1);
		stack.Pop();
		int32 k = grid.FirstMeeting(top.rect, top.from);
		if (k == cutCount) {
			if (!out.Append(top.rect))
				return false;
			continue;
		}
		YRect strips[4];
		int stripCount = yol_split_around(top.rect, top.rect & cuts[k], strips);
		for (int s = stripCount - 1; s >= 0; s--) {
			if (wanted(strips[s]) && !stack.Append(Pending{strips[s], k + 1}))
				return false;
		}
	}
	return true;
}
