// YBox: the label view (made from a text, or any view), its place along the top edge and its
// ownership; the content bounds and preferred size from the theme's margins; the border's top
// edge through the label's middle; pictures of every border with and without a label on both
// engines.

#include <atomic>

#include <gtest/gtest.h>

#include <yolxx/app/Message.h>
#include <yolxx/controls/Box.h>
#include <yolxx/controls/StringView.h>
#include <yolxx/graphics/Font.h>

#include "controls/ControlTestUtil.h"
#include "controls/StaticTestUtil.h"
#include "interface/DrawTestUtil.h"

using namespace control_test;
using namespace static_test;
using draw_test::RectText;

namespace {

const y_rgb_color kPanel = y_ui_color(Y_PANEL_BACKGROUND_COLOR);
const y_rgb_color kDark = kPanel.mix_copy(0, 0, 0, 100);
const y_rgb_color kLight = kPanel.mix_copy(255, 255, 255, 200);
const y_rgb_color kRed = {255, 0, 0, 255};

// A view filled with one colour that counts its deletions.
class PatchView : public YView {
public:
	PatchView(YRect frame, std::atomic<int> *deleted = nullptr, y_rgb_color color = kRed)
		: YView(frame, "patch", Y_FOLLOW_LEFT | Y_FOLLOW_TOP, Y_WILL_DRAW), fDeleted(deleted),
		  fColor(color) {}
	~PatchView() override
	{
		if (fDeleted != nullptr)
			fDeleted->fetch_add(1);
	}
	void Draw(YRect rect) override
	{
		SetHighColor(fColor);
		FillRect(rect);
	}
	void GetPreferredSize(float *width, float *height) override
	{
		if (width != nullptr)
			*width = 29;
		if (height != nullptr)
			*height = 7;
	}

private:
	std::atomic<int> *fDeleted;
	y_rgb_color fColor;
};

class BoxTest : public RecordingControls {};

TEST_F(BoxTest, ATextLabelIsABoldStringViewInFrontOfTheOtherChildren)
{
	YBox box(YRect(0, 0, 99, 59), "box", Y_FOLLOW_NONE, Y_WILL_DRAW, Y_FANCY_BORDER);
	box.AddChild(new PatchView(YRect(10, 20, 19, 29)));
	EXPECT_EQ(box.Label(), nullptr);
	box.SetLabel("Title");
	YView *label = box.LabelView();
	ASSERT_NE(label, nullptr);
	EXPECT_EQ(box.ChildAt(0), label);
	EXPECT_STREQ(box.Label(), "Title");
	YFont font, bold = *yol_bold_font;
	label->GetFont(&font);
	EXPECT_TRUE(font == bold);
	EXPECT_EQ(label->ResizingMode(), Y_FOLLOW_NONE);
	EXPECT_EQ(label->Flags(), Y_WILL_DRAW);
	// Its preferred size, at x 5 on the top edge.
	float w, h;
	label->GetPreferredSize(&w, &h);
	EXPECT_EQ(label->Frame(), YRect(5, 0, 5 + w, h));

	// A new text reuses the string view.
	box.SetLabel("Longer title");
	EXPECT_EQ(box.LabelView(), label);
	EXPECT_STREQ(box.Label(), "Longer title");
	label->GetPreferredSize(&w, &h);
	EXPECT_EQ(label->Frame().Width(), w);

	// "" and NULL remove and delete it.
	box.SetLabel("");
	EXPECT_EQ(box.LabelView(), nullptr);
	EXPECT_EQ(box.Label(), nullptr);
	EXPECT_EQ(box.CountChildren(), 1);
	box.SetLabel("Again");
	EXPECT_EQ(box.CountChildren(), 2);
	box.SetLabel((const char *)nullptr);
	EXPECT_EQ(box.CountChildren(), 1);
}

TEST_F(BoxTest, AViewLabelIsRefusedWhenItBelongsElsewhere)
{
	std::atomic<int> deleted{0};
	YBox box(YRect(0, 0, 99, 59), "box", Y_FOLLOW_NONE, Y_WILL_DRAW, Y_PLAIN_BORDER);
	PatchView *first = new PatchView(YRect(0, 0, 19, 9), &deleted);
	ASSERT_EQ(box.SetLabel(first), Y_OK);
	EXPECT_EQ(box.LabelView(), first);
	EXPECT_EQ(box.Label(), nullptr);
	EXPECT_EQ(first->ResizingMode(), Y_FOLLOW_NONE);

	// A view with a parent, in a window, or the box itself: -1, the old label stays.
	YView parent(YRect(0, 0, 49, 49), "parent", Y_FOLLOW_NONE, 0);
	PatchView *owned = new PatchView(YRect(0, 0, 9, 9));
	parent.AddChild(owned);
	EXPECT_EQ(box.SetLabel(owned), Y_ERROR);
	PatchView *shown = new PatchView(YRect(0, 0, 9, 9));
	Add(shown);
	Locked([&] { EXPECT_EQ(box.SetLabel(shown), Y_ERROR); });
	EXPECT_EQ(box.SetLabel(&box), Y_ERROR);
	EXPECT_EQ(box.LabelView(), first);
	EXPECT_EQ(deleted.load(), 0);

	// A replacement deletes the old label; a text label replaces a view label.
	PatchView *second = new PatchView(YRect(0, 0, 19, 9), &deleted);
	ASSERT_EQ(box.SetLabel(second), Y_OK);
	EXPECT_EQ(deleted.load(), 1);
	EXPECT_EQ(box.ChildAt(0), second);
	box.SetLabel("Text");
	EXPECT_EQ(deleted.load(), 2);
	EXPECT_NE(dynamic_cast<YStringView *>(box.LabelView()), nullptr);
	EXPECT_EQ(box.CountChildren(), 1);
	ASSERT_EQ(box.SetLabel((YView *)nullptr), Y_OK);
	EXPECT_EQ(box.CountChildren(), 0);

	// A label the program takes out is forgotten and left to the program.
	PatchView *third = new PatchView(YRect(0, 0, 19, 9), &deleted);
	ASSERT_EQ(box.SetLabel(third), Y_OK);
	EXPECT_TRUE(third->RemoveSelf());
	EXPECT_EQ(box.LabelView(), nullptr);
	EXPECT_EQ(deleted.load(), 2);
	delete third;
	parent.RemoveChild(owned);
	delete owned;
}

TEST_F(BoxTest, TheLabelSitsOnTheTopEdgeByItsAlignment)
{
	YBox box(YRect(0, 0, 99, 59), "box", Y_FOLLOW_NONE, Y_WILL_DRAW, Y_FANCY_BORDER);
	ASSERT_EQ(box.SetLabel(new PatchView(YRect(0, 0, 19, 9))), Y_OK);
	const struct {
		y_alignment alignment;
		float x;
	} cases[] = {
		{Y_ALIGN_RIGHT, 75},		// (99 - 19) - 5
		{Y_ALIGN_CENTER, 40},		// (99 - 19) / 2
		{(y_alignment)7, 5},		// any other: left
		{Y_ALIGN_LEFT, 5},
	};
	for (const auto &c : cases) {
		box.SetLabelAlignment(c.alignment);
		EXPECT_EQ(box.LabelAlignment(), c.alignment);
		EXPECT_EQ(box.LabelView()->Frame(), YRect(c.x, 0, c.x + 19, 9));
	}
	// A resize places it again.
	box.SetLabelAlignment(Y_ALIGN_RIGHT);
	box.ResizeToPreferred();
	EXPECT_EQ(box.LabelView()->Frame().Width(), 29);
	EXPECT_EQ(box.LabelView()->Frame().left, box.Frame().Width() - 29 - 5);
}

TEST_F(BoxTest, ContentBoundsAndPreferredSizeFollowTheMarginsAndTheLabel)
{
	const struct {
		const char *name;
		y_border_style border;
		float pen;
		YRect label;		// invalid: none
		YRect content;
		float width, height;		// preferred; the patch label prefers 29 by 7
	} cases[] = {
		{"plain, no label", Y_PLAIN_BORDER, 1, YRect(), YRect(1, 1, 98, 58), 4, 4},
		{"fancy, no label", Y_FANCY_BORDER, 1, YRect(), YRect(2, 2, 97, 57), 6, 6},
		{"fancy pen 3", Y_FANCY_BORDER, 3, YRect(), YRect(3, 3, 96, 56), 8, 8},
		{"none", Y_NO_BORDER, 1, YRect(), YRect(0, 0, 99, 59), 2, 2},
		{"fancy, label", Y_FANCY_BORDER, 1, YRect(0, 0, 19, 9), YRect(2, 9, 97, 57), 35, 11},
		{"fancy, label lower than the margin", Y_FANCY_BORDER, 8, YRect(0, 0, 19, 4),
			YRect(8, 8, 91, 51), 47, 18},
		{"plain, label without width", Y_PLAIN_BORDER, 1, YRect(0, 0, 0, 9),
			YRect(1, 1, 98, 58), 33, 10},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		YBox box(YRect(0, 0, 99, 59), "box", Y_FOLLOW_NONE, Y_WILL_DRAW, c.border);
		box.SetPenSize(c.pen);
		if (c.label.IsValid()) {
			ASSERT_EQ(box.SetLabel(new PatchView(c.label)), Y_OK);
		}
		EXPECT_EQ(box.ContentBounds(), c.content) << RectText(box.ContentBounds());
		float w = -1, h = -1;
		box.GetPreferredSize(&w, &h);
		EXPECT_EQ(w, c.width);
		EXPECT_EQ(h, c.height);
		box.GetPreferredSize(nullptr, nullptr);
	}
}

TEST_F(BoxTest, SetBorderInvalidatesOnAChange)
{
	YBox *box = new YBox(YRect(10, 10, 109, 69), "box", Y_FOLLOW_NONE, Y_WILL_DRAW,
		Y_PLAIN_BORDER);
	Add(box);
	Locked([&] {
		box->SetBorder(Y_PLAIN_BORDER);
		EXPECT_FALSE(fWindow->NeedsUpdate());
		box->SetBorder(Y_FANCY_BORDER);
		EXPECT_EQ(box->Border(), Y_FANCY_BORDER);
		EXPECT_TRUE(fWindow->NeedsUpdate());
	});
}

TEST_F(BoxTest, TheClassNamesRunFromTheBaseAndNothingElseIsRead)
{
	YBox box(YRect(0, 0, 99, 59), "box", Y_FOLLOW_NONE, Y_WILL_DRAW, Y_FANCY_BORDER);
	box.SetLabel("Title");
	EXPECT_EQ(box.Archive(nullptr, true), Y_ERROR);
	YMessage archive;
	ASSERT_EQ(box.Archive(&archive, true), Y_OK);
	const Texts names = ClassNames(archive);
	ASSERT_GE(names.size(), 2u);
	EXPECT_EQ(names.back(), "YBox");
	EXPECT_EQ(names[names.size() - 2], "YView");
	YBox *rebuilt = dynamic_cast<YBox *>(YBox::Instantiate(&archive));
	ASSERT_NE(rebuilt, nullptr);
	EXPECT_EQ(rebuilt->LabelView(), nullptr);
	EXPECT_EQ(rebuilt->Border(), Y_NO_BORDER);
	EXPECT_EQ(rebuilt->LabelAlignment(), Y_ALIGN_LEFT);
	EXPECT_EQ(rebuilt->Frame(), YRect(0, 0, -1, -1));
	delete rebuilt;
}

// Boxes of 90 by 50 in two rows: plain, fancy and no border without a label (top row) and with
// one (bottom row), and a fancy box whose label is lower than the top margin. The box without
// a border holds a red patch, which still draws.
YRect
BoxFrame(int column, int row)
{
	return YRect(10 + 100 * (float)column, 10 + 60 * (float)row, 10 + 100 * (float)column + 89,
		10 + 60 * (float)row + 49);
}

void
AddBoxes(const std::function<void(YView *)> &add)
{
	const y_border_style borders[] = {Y_PLAIN_BORDER, Y_FANCY_BORDER, Y_NO_BORDER};
	const char *labels[] = {"Plain", "Fancy", "None"};
	for (int row = 0; row < 2; row++) {
		for (int column = 0; column < 3; column++) {
			YBox *box = new YBox(BoxFrame(column, row), "box", Y_FOLLOW_NONE, Y_WILL_DRAW,
				borders[column]);
			if (row == 1)
				box->SetLabel(labels[column]);
			if (borders[column] == Y_NO_BORDER)
				box->AddChild(new PatchView(YRect(20, 20, 29, 29)));
			add(box);
		}
	}
	YBox *low = new YBox(BoxFrame(3, 0), "low", Y_FOLLOW_NONE, Y_WILL_DRAW, Y_FANCY_BORDER);
	low->SetLabel(new PatchView(YRect(0, 0, 19, 0), nullptr, y_ui_color(Y_SHADOW_COLOR)));
	add(low);
}

TEST_F(BoxTest, TheBorderRunsThroughTheLabelsMiddle)
{
	AddBoxes([&](YView *view) { Add(view); });
	YRect labelFrame;
	Locked([&] {
		YBox *box = dynamic_cast<YBox *>(fWindow->ChildAt(4));
		labelFrame = box->LabelView()->Frame();
	});
	const float lh = labelFrame.Height();
	struct Probe {
		const char *what;
		int column, row;
		float x, y;
		y_rgb_color color;
	};
	// Plain (margin 1): the top edge at (lh - 1) / 2; fancy (margin 2): the dark edge at
	// (lh - 2) / 2, the light one a line below and right.
	const float plainTop = (lh - 1) / 2, fancyTop = (lh - 2) / 2;
	const Probe probes[] = {
		{"plain corner", 0, 0, 0, 0, kDark},
		{"plain far corner", 0, 0, 89, 49, kDark},
		{"plain inside", 0, 0, 1, 1, kPanel},
		{"fancy dark corner", 1, 0, 0, 0, kDark},
		{"fancy light corner", 1, 0, 1, 1, kLight},
		{"fancy light far corner", 1, 0, 89, 49, kLight},
		{"fancy dark far corner", 1, 0, 88, 48, kDark},
		{"no border", 2, 0, 0, 0, kPanel},
		{"no border's child", 2, 0, 25, 25, kRed},
		{"plain edge through the label", 0, 1, 60, plainTop, kDark},
		{"plain above the edge", 0, 1, 60, plainTop - 1, kPanel},
		{"plain left edge", 0, 1, 0, 30, kDark},
		{"fancy edge through the label", 1, 1, 60, fancyTop, kDark},
		{"fancy light edge", 1, 1, 60, fancyTop + 1, kLight},
		{"labelled box without border", 2, 1, 60, 0, kPanel},
		{"a low label leaves the edge at the top", 3, 0, 60, 0, kDark},
	};
	for (const Probe &p : probes) {
		const YRect frame = BoxFrame(p.column, p.row);
		const y_rgb_color c = Pixel((int32)(frame.left + p.x), (int32)(frame.top + p.y));
		EXPECT_TRUE(SameColor(c, p.color)) << p.what << ": " << ColorText(c) << ", not "
			<< ColorText(p.color);
	}
	// The edge stops at the label: no border colour inside the label's frame.
	const YRect frame = BoxFrame(0, 1);
	const YRect label = labelFrame.OffsetByCopy(frame.left, frame.top);
	EXPECT_FALSE(InkBox(Pixels(label), label, kDark).IsValid());
	EXPECT_TRUE(MatchesGolden(YRect(0, 0, 399, 129), "static-box"));
}

class BoxScreen : public ScreenControls {};

TEST_F(BoxScreen, EveryBorderOnTheScreenMatchesItsGolden)
{
	AddBoxes([&](YView *view) { Add(view); });
	const YRect plain = BoxFrame(0, 0), fancy = BoxFrame(1, 0);
	EXPECT_TRUE(SameColor(Pixel((int32)plain.left, (int32)plain.top), kDark));
	EXPECT_TRUE(SameColor(Pixel((int32)fancy.right, (int32)fancy.bottom), kLight));
	EXPECT_TRUE(SameColor(Pixel((int32)fancy.left + 1, (int32)fancy.top + 1), kLight));
	EXPECT_TRUE(MatchesGolden(YRect(0, 0, 399, 129), "static-box-screen"));
}

}	// namespace
