// YListItem and YStringItem: measuring, the stored flags, selection through the owning list,
// deletion while held, leaders outside and inside an outline, and archives.

#include <string>

#include <gtest/gtest.h>

#include <yolxx/app/Message.h>
#include <yolxx/controls/ListView.h>
#include <yolxx/controls/OutlineListView.h>
#include <yolxx/controls/StringItem.h>

#include "controls/ControlTestUtil.h"
#include "controls/ListTestUtil.h"
#include "controls/QueuedInput.h"

namespace list_test {
namespace {

// Exercises list items alone and inside lists that live on the stack and are never attached to a
// window, so no drawing or locking is involved. An item stores its own size, flags and text, while
// measuring, selection and visibility depend on the list that holds it. The tests therefore
// compare an item before and after it is added, or look at the list after acting on the item.
// Archives are checked by the class names they hold and by what a rebuilt object lacks.
class ListItems : public control_test::RecordingControls {};

TEST_F(ListItems, AStringItemIsUnmeasuredUntilAddedAndIgnoresNegativeSizes)
{
	YStringItem *item = new YStringItem("abc");
	EXPECT_EQ(-1, item->Width());
	EXPECT_EQ(-1, item->Height());
	YListView list(YRect(0, 0, 99, 99), "list");
	// Set before AddItem, because adding is what measures the item: 9.75 + 3.25 gives the height
	// of 13.
	list.SetFontSize(13);	// ascent 9.75, descent 3.25
	ASSERT_TRUE(list.AddItem(item));
	EXPECT_EQ(13, item->Height());
	EXPECT_EQ(19.5, item->Width());
	// Negative sizes leave the old ones in place, so the -1 of an unmeasured item can't be set by
	// hand. Zero is accepted, as the next height shows.
	item->SetHeight(-5);
	item->SetWidth(-1);
	EXPECT_EQ(13, item->Height());
	EXPECT_EQ(19.5, item->Width());
	item->SetHeight(0);
	EXPECT_EQ(0, item->Height());

	// Text changes are stored only.
	item->SetText("abcdef");
	EXPECT_STREQ("abcdef", item->Text());
	// The text is now twice as long, yet the width is still that of "abc": SetText doesn't measure
	// again.
	EXPECT_EQ(19.5, item->Width());
	item->SetText(nullptr);
	EXPECT_EQ(nullptr, item->Text());
	// The cast selects the constructor that takes text, since a bare nullptr would fit any pointer
	// parameter.
	YStringItem none(static_cast<const char *>(nullptr));
	EXPECT_EQ(nullptr, none.Text());
}

TEST_F(ListItems, FlagsAndStatesAreOnlyStored)
{
	YStringItem item("x", 3, false);
	EXPECT_EQ(3u, item.OutlineLevel());
	EXPECT_FALSE(item.IsExpanded());
	EXPECT_EQ(0u, item.Flags());
	EXPECT_TRUE(item.IsEnabled());
	EXPECT_FALSE(item.IsSelected());
	item.SetFlags(0x55);
	item.SetEnabled(false);
	item.SetExpanded(true);
	EXPECT_EQ(0x55u, item.Flags());
	EXPECT_FALSE(item.IsEnabled());
	EXPECT_TRUE(item.IsExpanded());
	// Without a list the selection calls do nothing.
	item.Select();
	item.Deselect();
	item.Invalidate();
	EXPECT_FALSE(item.IsSelected());
	EXPECT_FALSE(item.HasSubitems());
	EXPECT_EQ(nullptr, item.SuperItem());
	// Starting from -2 shows that both values are really written. Without a list the leader has no
	// width, and the height is the item's own, still -1 because it was never measured.
	float width = -2, height = -2;
	item.GetLeaderSize(&width, &height);
	EXPECT_EQ(0, width);
	EXPECT_EQ(-1, height);
	item.GetLeaderSize(nullptr, nullptr);
}

TEST_F(ListItems, AnItemOfAPlainListIsNotVisibleAndSelectsAloneThroughItsList)
{
	// The list allows several selected items, so when "a" loses its selection, that is the doing
	// of b->Select() and not of the list type.
	YListView list(YRect(0, 0, 99, 99), "list", Y_MULTIPLE_SELECTION_LIST);
	YStringItem *a = new YStringItem("a"), *b = new YStringItem("b");
	list.AddItem(a);
	list.AddItem(b);
	EXPECT_FALSE(a->IsVisible());
	list.Select(0, false);
	b->Select();
	EXPECT_FALSE(a->IsSelected()) << "the item becomes the only selected one";
	EXPECT_TRUE(b->IsSelected());
	b->Deselect();
	// With nothing selected, even the first index gives -1.
	EXPECT_EQ(-1, list.CurrentSelection(0));
}

TEST_F(ListItems, DeletingAHeldItemTakesItOutOfItsViewsFirst)
{
	Deletions deletions;
	YOutlineListView outline(YRect(0, 0, 99, 99), "outline");
	CountingItem *top = new CountingItem(0, &deletions);
	CountingItem *sub = new CountingItem(1, &deletions, 1);
	CountingItem *hidden = new CountingItem(2, &deletions, 1);
	outline.AddItem(top);
	outline.AddItem(sub);
	outline.AddItem(new CountingItem(3, &deletions));
	outline.AddItem(new CountingItem(4, &deletions, 0, false));
	// Added at the end with level 1, it falls under item 4, which was created collapsed. It is
	// therefore in the full list of five but not among the four shown.
	outline.AddItem(hidden);
	EXPECT_EQ("0 1 3 4", ShownTexts(&outline));
	delete sub;
	EXPECT_EQ("0 3 4", ShownTexts(&outline));
	// Deleting the shown item shortens both lists: four shown become three, and five in full
	// become four.
	EXPECT_EQ(4, outline.FullListCountItems());
	// This one is held by the full list alone, so removal must not depend on the item being shown.
	delete hidden;
	EXPECT_EQ(3, outline.FullListCountItems());
	EXPECT_EQ(2, deletions.Total());
	EXPECT_TRUE(top->IsVisible());
}

TEST_F(ListItems, ArchivesNameTheClassesAndReadNothing)
{
	YStringItem item("text", 2, false);
	EXPECT_EQ(Y_ERROR, item.Archive(nullptr));
	YMessage archive;
	EXPECT_EQ(Y_OK, item.Archive(&archive));
	EXPECT_TRUE(y_validate_instantiation(&archive, "YListItem"));
	EXPECT_TRUE(y_validate_instantiation(&archive, "YStringItem"));
	EXPECT_EQ("YStringItem", control_test::LastClass(archive));
	YArchivable *made = YStringItem::Instantiate(&archive);
	ASSERT_NE(nullptr, made);
	YStringItem *copy = static_cast<YStringItem *>(made);
	// The source had a text, level 2 and was collapsed. Null, 0 and expanded are the defaults, so
	// nothing was read from the archive.
	EXPECT_EQ(nullptr, copy->Text());
	EXPECT_EQ(0u, copy->OutlineLevel());
	EXPECT_TRUE(copy->IsExpanded());
	delete made;
	YMessage other;
	// Names only the base class, which isn't enough to build a YStringItem.
	other.AddString("class", "YListItem");
	EXPECT_EQ(nullptr, YStringItem::Instantiate(&other));
	EXPECT_EQ(nullptr, YStringItem::Instantiate(nullptr));

	YListView list(YRect(0, 0, 99, 99), "list");
	EXPECT_EQ(Y_ERROR, list.Archive(nullptr));
	YMessage listArchive;
	EXPECT_EQ(Y_OK, list.Archive(&listArchive));
	YArchivable *listMade = YListView::Instantiate(&listArchive);
	ASSERT_NE(nullptr, listMade);
	EXPECT_EQ(Y_SINGLE_SELECTION_LIST, static_cast<YListView *>(listMade)->ListType());
	delete listMade;
	YOutlineListView outline(YRect(0, 0, 99, 99), "outline");
	YMessage outlineArchive;
	EXPECT_EQ(Y_OK, outline.Archive(&outlineArchive));
	EXPECT_EQ("YOutlineListView", control_test::LastClass(outlineArchive));
	EXPECT_TRUE(y_validate_instantiation(&outlineArchive, "YListView"));
	YArchivable *outlineMade = YOutlineListView::Instantiate(&outlineArchive);
	ASSERT_NE(nullptr, outlineMade);
	delete outlineMade;
	// Works in one direction only: the outline's archive also names YListView, but a plain list's
	// archive doesn't name YOutlineListView.
	EXPECT_EQ(nullptr, YOutlineListView::Instantiate(&listArchive));
}

}	// namespace
}	// namespace list_test
