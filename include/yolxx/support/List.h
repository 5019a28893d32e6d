#pragma once

#include <yolxx/support/SupportDefs.h>

// Ordered array of untyped pointers: the library's one container.
// The list owns none of its items; removing, emptying or destroying never deletes them.
// Storage is exact-size (count + 1 slots, the last one NULL, so Items() is NULL-terminated);
// the empty list holds no array. At most 0x7ffffffe items.
// Not locked: a list is used from one thread at a time, its owner guards it with its own lock.
class YOLXX_EXPORT YList {
public:
	explicit YList(int count = 0);
	YList(const YList &other);
	virtual ~YList();

	YList &operator=(const YList &other);

	bool AddItem(void *item);
	bool AddItem(void *item, int index);
	bool AddList(const YList *list);
	bool AddList(const YList *list, int index);

	void *RemoveItem(int index);
	bool RemoveItem(void *item);
	bool RemoveItems(int index, int count);
	void MakeEmpty();

	bool ReplaceItem(int index, void *item, void **old = NULL);
	bool MoveItem(int from, int to);
	bool SwapItems(int a, int b);
	void SortItems(int (*compare)(const void *, const void *));

	int CountItems() const { return fItemCount; }
	bool IsEmpty() const { return fItemCount == 0; }
	void *ItemAt(int index) const;
	void *FirstItem() const;
	void *LastItem() const;
	int IndexOf(void *item) const;
	bool HasItem(void *item) const;
	void **Items() const { return fItems; }

	void DoForEach(bool (*func)(void *item));
	void DoForEach(bool (*func)(void *item, void *user_data), void *user_data);

private:
	// The one place that allocates; every change of the count goes through it.
	bool Resize(int count);

	friend class YListInspector;	// tests look at the allocated slots

	void **fItems;
	int32 fItemCount;
	int32 fAllocatedSlots;
};
