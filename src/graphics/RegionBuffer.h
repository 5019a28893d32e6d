#pragma once
// The scratch arrays of the region operations and the bound on their size. Internal; each used by
// one call on one thread.

#include <stddef.h>
#include <string.h>

#include <yolxx/support/SupportDefs.h>

#include "support/Alloc.h"

// The most pieces a region holds, and the most entries one step of a region operation works with.
// Cutting a piece of zero width or height keeps strips that repeat it, so such pieces can double
// with every cut they meet; past this bound the operation fails as if memory had run out.
const int32 kYolMaxRegionPieces = 1 << 20;

// A growable array of plain values (rectangles, indexes), of at most Limit entries. The first
// Inline live inside the object, unconstructed, so small regions cost no allocation and no setup;
// beyond that it grows by doubling through the allocation hook, so that failures can be tested.
template <typename T, int32 Limit = kYolMaxRegionPieces, int32 Inline = 8>
class YolBuffer {
public:
	YolBuffer() : fItems((T *)(void *)fInline), fCount(0), fCapacity(Inline) {}
	~YolBuffer()
	{
		if (fItems != (T *)(void *)fInline)
			yol_free(fItems);
	}
	YolBuffer(const YolBuffer &) = delete;
	YolBuffer &operator=(const YolBuffer &) = delete;

	int32 Count() const { return fCount; }
	int32 Capacity() const { return fCapacity; }
	const T &At(int32 index) const { return fItems[index]; }
	T &Edit(int32 index) { return fItems[index]; }
	const T *Items() const { return fItems; }
	T *Edit() { return fItems; }
	void Clear() { fCount = 0; }
	void Pop() { fCount--; }
	void Truncate(int32 count) { fCount = count; }

	// The item is taken by value: it may be one of this buffer's own, which growing moves.
	bool Append(T item)
	{
		if (fCount == fCapacity && !Grow(fCount + 1))
			return false;
		fItems[fCount++] = item;
		return true;
	}
	// Hands the items' block from the allocation hook to the caller, who frees it, and leaves
	// the buffer empty; false, with nothing changed, while the items live inside the object.
	bool Release(T **items, int32 *capacity)
	{
		if (fItems == (T *)(void *)fInline)
			return false;
		*items = fItems;
		*capacity = fCapacity;
		fItems = (T *)(void *)fInline;
		fCount = 0;
		fCapacity = Inline;
		return true;
	}
	// A new last item, unset; NULL when there is no room.
	T *Push()
	{
		if (fCount == fCapacity && !Grow(fCount + 1))
			return NULL;
		return &fItems[fCount++];
	}
	// Room for count more items without growing.
	bool Reserve(int32 more)
	{
		if (more > Limit - fCount)
			return false;
		return fCount + more <= fCapacity || Grow(fCount + more);
	}

private:
	bool Grow(int32 needed)
	{
		if (needed > Limit)
			return false;
		int32 capacity = fCapacity;
		while (capacity < needed)
			capacity = capacity > Limit / 2 ? Limit : capacity * 2;
		bool inline_ = fItems == (T *)(void *)fInline;
		T *grown = (T *)yol_realloc(inline_ ? NULL : fItems, (size_t)capacity * sizeof(T));
		if (grown == NULL)
			return false;
		if (inline_)
			memcpy((void *)grown, fInline, sizeof(T) * (size_t)fCount);
		fItems = grown;
		fCapacity = capacity;
		return true;
	}

	T *fItems;
	int32 fCount;
	int32 fCapacity;
	alignas(T) unsigned char fInline[sizeof(T) * Inline];
};
