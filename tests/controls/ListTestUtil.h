#pragma once
// Helpers of the list, outline and tab tests: items that count their deletion or keep a fixed
// height, a list that counts SelectionChanged, and readers of the selection.

#include <map>
#include <string>
#include <vector>

#include <yolxx/app/Message.h>
#include <yolxx/controls/ListView.h>
#include <yolxx/controls/OutlineListView.h>
#include <yolxx/controls/StringItem.h>
#include <yolxx/graphics/Font.h>

#include "controls/ControlTestUtil.h"

namespace list_test {

// Deletions by item id, so a test can tell each item went exactly once.
class Deletions {
public:
	void Count(int id) { fCounts[id]++; }
	int Of(int id) const
	{
		auto found = fCounts.find(id);
		return found == fCounts.end() ? 0 : found->second;
	}
	int Total() const
	{
		int n = 0;
		for (const auto &entry : fCounts)
			n += entry.second;
		return n;
	}

private:
	std::map<int, int> fCounts;
};

// A string item that reports its deletion and how often it was drawn.
class CountingItem : public YStringItem {
public:
	CountingItem(int id, Deletions *deletions, uint32 level = 0, bool expanded = true)
		: YStringItem(std::to_string(id).c_str(), level, expanded), fId(id),
		  fDeletions(deletions) {}
	~CountingItem() override
	{
		if (fDeletions != nullptr)
			fDeletions->Count(fId);
	}
	void DrawItem(YView *owner, YRect frame, bool complete) override
	{
		fDrawn++;
		YStringItem::DrawItem(owner, frame, complete);
	}

	const int fId;
	int fDrawn = 0;

private:
	Deletions *fDeletions;
};

// An item of a fixed height whatever the font; a negative height keeps it without a row.
class FixedItem : public YListItem {
public:
	explicit FixedItem(float height, int id = 0) : fFixed(height), fId(id) {}
	void DrawItem(YView *, YRect frame, bool) override { fFrames.push_back(frame); }
	void Update(YView *, const YFont *) override { SetHeight(fFixed); }

	const float fFixed;
	const int fId;
	std::vector<YRect> fFrames;
};

// A list that counts SelectionChanged.
template <class Base>
class Counting : public Base {
public:
	using Base::Base;
	void SelectionChanged() override { fChanges++; }
	int fChanges = 0;
};

using CountingList = Counting<YListView>;
using CountingOutline = Counting<YOutlineListView>;

// The selected indices, from the items' flags.
inline std::vector<int32>
SelectedOf(const YListView *list)
{
	std::vector<int32> selected;
	for (int32 i = 0; i < list->CountItems(); i++) {
		if (list->IsItemSelected(i))
			selected.push_back(i);
	}
	return selected;
}

// The "index" fields of a message.
inline std::vector<int32>
IndicesOf(const YMessage &message)
{
	std::vector<int32> indices;
	int32 index = 0;
	for (int32 i = 0; message.FindInt32("index", i, &index); i++)
		indices.push_back(index);
	return indices;
}

// The texts of the shown items, "A a1 B".
inline std::string
ShownTexts(const YListView *list)
{
	std::string texts;
	for (int32 i = 0; i < list->CountItems(); i++) {
		const YStringItem *item = dynamic_cast<const YStringItem *>(list->ItemAt(i));
		if (!texts.empty())
			texts += " ";
		texts += item != nullptr && item->Text() != nullptr ? item->Text() : "?";
	}
	return texts;
}

// Input on the virtual screen reaches the window through the application: a bounded wait, with
// the window locked at each look, until what the input does is seen.
template <class F>
bool
Eventually(YWindow *window, F done)
{
	return test_wait::WaitUntil([&] {
		if (window->LockWithTimeout(10000) != Y_OK)
			return false;
		const bool seen = done();
		window->Unlock();
		return seen;
	});
}

// A mouse press with a given number of clicks, as an engine posts it.
inline YMessage
PressWithClicks(YPoint where, int32 clicks)
{
	YMessage press = event_test::Mouse(Y_MOUSE_DOWN, where, control_test::kWindowLeftTop);
	press.ReplaceInt32(Y_GUI_FIELD_CLICKS, clicks);
	return press;
}

}	// namespace list_test
