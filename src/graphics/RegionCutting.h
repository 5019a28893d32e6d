#pragma once
// The cutting step behind region inclusion, exclusion and intersection. Internal; used by one
// call on one thread.
//
// Cutting a rectangle p by a rectangle q that meets it replaces p by its strips around the
// overlap X = p & q: top, bottom, left, right, each sharing its inner edge with X. A sequence of
// cuts applied to a list replaces each piece in its place, so the strips of a piece stay inside it
// and each piece's share of the result depends on that piece and the cuts alone.

#include <yolxx/graphics/Rect.h>
#include <yolxx/support/SupportDefs.h>

#include "graphics/CutGrid.h"
#include "graphics/RegionBuffer.h"

// Writes the strips of p around x (x lies inside p and is valid) to out, in the order top,
// bottom, left, right, and returns how many. None when x is p. A strip of zero width or height is
// dropped when p has some; for a p without, such strips stay and may repeat p.
inline int
yol_split_around(const YRect &pRef, const YRect &xRef, YRect out[4])
{
	// Copies: out may be where p or x lies.
	const YRect p = pRef;
	const YRect x = xRef;
	if (x.left == p.left && x.top == p.top && x.right == p.right && x.bottom == p.bottom)
		return 0;
	// Every strip is valid, since x lies inside p. Each is dropped when it has no width while p
	// has some, or no height while p has some; the widths and heights are taken as the strips'
	// own right - left and bottom - top, so that infinite edges give what they give there. The
	// top and bottom strips are as wide as p.
	const bool wide = p.right - p.left > 0;
	const bool tall = p.bottom - p.top > 0;
	const bool middleFlat = tall && x.bottom - x.top == 0;
	int count = 0;
	out[count] = YRect(p.left, p.top, p.right, x.top);
	count += !(tall && x.top - p.top == 0);
	out[count] = YRect(p.left, x.bottom, p.right, p.bottom);
	count += !(tall && p.bottom - x.bottom == 0);
	out[count] = YRect(p.left, x.top, x.left, x.bottom);
	count += !(wide && x.left - p.left == 0) & !middleFlat;
	out[count] = YRect(x.right, x.top, p.right, x.bottom);
	count += !(wide && p.right - x.right == 0) & !middleFlat;
	return count;
}

// A piece of a cut's result and one of the rectangles it meets (CutWithin).
struct YolMeeting {
	int32 within;
	int32 piece;
};

// Cuts a rectangle by a sequence of cuts, appending what is left to a list: the same pieces, in
// the same order, as applying each cut in turn to the whole list. Found depth first: a strip goes
// on with the later cuts that meet it alone, each strip's list filtered from its parent's, so a
// strip far from most cuts never looks at them again; once a list is short, the strips below read
// it whole by plain recursion. A line or point strip that a later cut contains is dropped at once,
// since it would leave nothing anyway. One object serves many calls, so its scratch arrays are set
// up once.
class YolStripCutter {
public:
	YolStripCutter() {}
	YolStripCutter(const YolStripCutter &) = delete;
	YolStripCutter &operator=(const YolStripCutter &) = delete;

	// Cuts the valid rect by cuts[0] to cuts[count - 1] in order (those that miss it change
	// nothing). False when memory runs out; out may then hold part of the result.
	bool Cut(const YRect &rect, const YRect *cuts, int32 count, YolBuffer<YRect> &out);
	// Cut, keeping only what meets some of within[0] to within[withinCount - 1] (whatever a strip
	// leaves lies inside it, so a strip that meets none is dropped whole). For each piece appended
	// to out, appends to meets every within index it meets, in within order; the pieces come in
	// out's order.
	bool CutWithin(const YRect &rect, const YRect *cuts, int32 count, const YRect *within,
		int32 withinCount, YolBuffer<YRect> &out, YolBuffer<YolMeeting> &meets);

private:
	// A strip being cut: its strips around its first cut, the next of them to go on with, and
	// its lists (ranges of fCuts and fWithin; the first cut listed is the one that made the
	// strips).
	struct Node {
		YRect strips[4];
		int32 cuts;
		int32 cutCount;
		int32 within;
		int32 withinCount;
		int32 cutMark;		// the lists' lengths before this node's own
		int32 withinMark;
		int32 stripCount;
		int32 next;
	};
	struct WithinEntry {
		YRect rect;
		int32 index;
	};

	bool Run(const YRect &rect, const YRect *cuts, int32 count, const YRect *within,
		int32 withinCount, YolBuffer<YRect> &out, YolBuffer<YolMeeting> *meets);
	// Takes up a strip inside a strip whose later cuts and within rectangles are the given
	// ranges of the lists: emits it when no cut meets it, else sets up a node that cuts it.
	// The strip comes by value: the lists it is compared with are written as it goes.
	bool Enter(const YRect rect, int32 parentCuts, int32 parentCutCount, int32 parentWithin,
		int32 parentWithinCount, YolBuffer<YRect> &out, YolBuffer<YolMeeting> *meets);

	// Cuts a strip by few cuts with few within rectangles (those before the first that meets
	// it meet none of its strips either), by recursion over the lists.
	bool CutFewWithin(const YRect &rect, const YRect *cuts, int32 count,
		const WithinEntry *within, int32 withinCount, YolBuffer<YRect> &out,
		YolBuffer<YolMeeting> &meets);
	// Appends a strip that no cut meets, with the within rectangles it meets among the given
	// range (all of them, without filter); with meets, a strip that meets none is dropped.
	bool Emit(const YRect rect, int32 within, int32 withinCount, bool filter,
		YolBuffer<YRect> &out, YolBuffer<YolMeeting> *meets);

	// The lists of the strips on the way down, copied so that they are read in order; long
	// chains of strips that keep every cut share their parent's list, so the bound is only
	// reached by very deep, very long lists.
	YolBuffer<YRect, (1 << 22), 16> fCuts;
	YolBuffer<WithinEntry, (1 << 22), 8> fWithin;
	YolBuffer<Node, kYolMaxRegionPieces, 8> fStack;
};
