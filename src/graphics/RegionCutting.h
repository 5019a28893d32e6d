#pragma once
// The cutting step behind region inclusion and exclusion, and the scratch arrays it works in.
// Internal; used by one call on one thread.
//
// Cutting a rectangle p by a rectangle q that meets it replaces p by its strips around the
// overlap X = p & q: top, bottom, left, right, each sharing its inner edge with X. A sequence of
// cuts applied to a list replaces each piece in its place, so the strips of a piece stay inside it
// and each piece's share of the result depends on that piece and the cuts alone.

#include <stddef.h>
#include <string.h>

#include <yolxx/graphics/Rect.h>
#include <yolxx/support/SupportDefs.h>

#include "graphics/CutGrid.h"
#include "support/Alloc.h"

// The most pieces a region holds, and the most entries one step of a region operation works with.
// Cutting a piece of zero width or height keeps strips that repeat it, so such pieces can double
// with every cut they meet; past this bound the operation fails as if memory had run out.
const int32 kYolMaxRegionPieces = 1 << 20;

// A growable array of plain values (rectangles, piece pointers), of at most kYolMaxRegionPieces
// entries. The first few live inside the object, so small regions cost no allocation; beyond that
// it grows by doubling through the allocation hook, so that failures can be tested.
template <typename T>
class YolBuffer {
public:
	YolBuffer() : fItems(fInline), fCount(0), fCapacity(kInline) {}
	~YolBuffer()
	{
		if (fItems != fInline)
			yol_free(fItems);
	}
	YolBuffer(const YolBuffer &) = delete;
	YolBuffer &operator=(const YolBuffer &) = delete;

	int32 Count() const { return fCount; }
	const T &At(int32 index) const { return fItems[index]; }
	const T *Items() const { return fItems; }
	T *Edit() { return fItems; }
	void Clear() { fCount = 0; }
	void Pop() { fCount--; }
	void Truncate(int32 count) { fCount = count; }

	bool Append(const T &item)
	{
		if (fCount == fCapacity && !Grow())
			return false;
		fItems[fCount++] = item;
		return true;
	}

private:
	static const int32 kInline = 8;

	bool Grow()
	{
		if (fCapacity >= kYolMaxRegionPieces)
			return false;
		int32 capacity = fCapacity * 2;
		T *grown = (T *)yol_realloc(fItems == fInline ? NULL : fItems,
			(size_t)capacity * sizeof(T));
		if (grown == NULL)
			return false;
		if (fItems == fInline)
			memcpy((void *)grown, fInline, sizeof(fInline));
		fItems = grown;
		fCapacity = capacity;
		return true;
	}

	T *fItems;
	int32 fCount;
	int32 fCapacity;
	T fInline[kInline];
};

// Writes the strips of p around x (x lies inside p and is valid) to out, in the order top,
// bottom, left, right, and returns how many. None when x is p. A strip of zero width or height is
// dropped when p has some; for a p without, such strips stay and may repeat p.
int yol_split_around(const YRect &p, const YRect &x, YRect out[4]);

// Cuts every rectangle of pending, which all lie inside bounds, by the cuts cutAt(0) to
// cutAt(count - 1) in order (NULL cuts are skipped). False when memory runs out.
template <typename CutAt>
bool
yol_cut_in_order(YolBuffer<YRect> &pending, const YRect &bounds, int32 count, CutAt cutAt)
{
	// The pieces go back and forth between pending and a second buffer, one pass per cut.
	YolBuffer<YRect> other;
	YolBuffer<YRect> *current = &pending;
	YolBuffer<YRect> *next = &other;
	for (int32 j = 0; j < count && current->Count() > 0; j++) {
		const YRect *cut = cutAt(j);
		// A cut that misses the bounds misses every pending rectangle.
		if (cut == NULL || !bounds.Intersect(*cut))
			continue;
		next->Clear();
		for (int32 i = 0; i < current->Count(); i++) {
			const YRect &piece = current->At(i);
			if (!yol_rects_meet(piece, *cut)) {
				if (!next->Append(piece))
					return false;
				continue;
			}
			YRect strips[4];
			int stripCount = yol_split_around(piece, piece & *cut, strips);
			for (int k = 0; k < stripCount; k++) {
				if (!next->Append(strips[k]))
					return false;
			}
		}
		YolBuffer<YRect> *swap = current;
		current = next;
		next = swap;
	}
	if (current != &pending) {
		pending.Clear();
		for (int32 i = 0; i < current->Count(); i++) {
			if (!pending.Append(current->At(i)))
				return false;
		}
	}
	return true;
}

// Cuts valid rectangles by a grid's cuts in order, appending what is left of each to out: the
// same pieces, in the same order, as yol_cut_in_order gives, found depth first so that each strip
// only meets the grid's cuts that reach it. A strip that spans few cells reads its candidate cuts
// once and cuts itself by them alone. With within, strips that meet none of within's cuts are
// dropped with all they would have left. One object serves many calls, so its scratch arrays
// are set up once.
class YolGridCutter {
public:
	// Keeps the pointers: the grids must outlive the cutter.
	YolGridCutter(const YolCutGrid &grid, const YolCutGrid *within = NULL)
		: fGrid(grid), fWithin(within) {}

	// Tells whether any cut met the rectangle. False when memory runs out.
	bool Cut(const YRect &rect, YolBuffer<YRect> &out, bool *touched);

private:
	struct Pending {
		YRect rect;
		int32 from;	// the first cut still to try; in a candidate list, its position there
	};

	bool Wanted(const YRect &strip) const;
	// Cuts rect by the cuts gathered in fList: those it meets from the first still to try on.
	bool CutGathered(const YRect &rect, YolBuffer<YRect> &out);

	const YolCutGrid &fGrid;
	const YolCutGrid *fWithin;
	YolBuffer<int32> fList;
	YolBuffer<int32> fWithinList;
	YolBuffer<Pending> fStack;
	YolBuffer<Pending> fListStack;
};
