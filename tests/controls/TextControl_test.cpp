// YTextControl: margins from label and divider, preferred size, alignments, the modification
// message, the clipboard keys (copy, cut, paste, nothing for other data), the label and frame in
// pixels, and two text controls on the screen edited by typed keys and the clipboard.

#include <gtest/gtest.h>

#include <string>

#include <yolxx/app/AppDefs.h>
#include <yolxx/app/Clipboard.h>
#include <yolxx/app/Message.h>
#include <yolxx/app/TypeConstants.h>
#include <yolxx/controls/TextControl.h>
#include <yolxx/graphics/GuiEvents.h>
#include <yolxx/interface/InterfaceDefs.h>

#include "app/MessagingTestUtil.h"
#include "controls/ControlTestUtil.h"
#include "controls/QueuedInput.h"

using namespace control_test;

namespace {

constexpr uint32 kModified = 'MODF';
constexpr uint32 kEnterName = 'NAME';
constexpr uint32 kEnterOther = 'OTHR';
const int32 kControl = (int32)Y_CONTROL_KEY;

std::string
TextOf(const YTextEditable *field)
{
	return field->Text() != nullptr ? field->Text() : "";
}

// Replaces the clipboard's data with one field (nothing for a NULL name).
void
PutOnClipboard(const char *name, uint32 type, const char *bytes)
{
	ASSERT_TRUE(yol_clipboard.Lock());
	yol_clipboard.Clear();
	if (name != nullptr)
		yol_clipboard.Data()->AddData(name, type, bytes, (uint32)strlen(bytes), true);
	yol_clipboard.Commit();
	yol_clipboard.Unlock();
}

std::string
ClipboardText()
{
	std::string text;
	if (!yol_clipboard.Lock())
		return "(unlocked)";
	const void *data = nullptr;
	int32 size = 0;
	if (yol_clipboard.Data()->FindData("text/plain", Y_MIME_TYPE, &data, &size))
		text.assign(static_cast<const char *>(data), (size_t)size);
	yol_clipboard.Unlock();
	return text;
}

class TextControlRules : public QueuedControls {};

TEST_F(TextControlRules, MarginsFollowLabelDividerAndHeight)
{
	// The fixed font: 6 pixels a character, 12 high.
	YTextControl control(YRect(0, 0, 199, 19), "c", "Name:", "ab", nullptr);
	float l, t, r, b;
	control.GetMargins(&l, &t, &r, &b);
	EXPECT_EQ(30 + 2, l);
	EXPECT_EQ(1, t);
	EXPECT_EQ(1, r);
	EXPECT_EQ(1, b);
	EXPECT_EQ(-1, control.Divider());
	control.SetDivider(-5);
	EXPECT_EQ(-1, control.Divider());
	control.SetDivider(0);
	control.GetMargins(&l, nullptr, nullptr, nullptr);
	EXPECT_EQ(2, l);
	control.SetDivider(40);
	control.GetMargins(&l, nullptr, nullptr, nullptr);
	EXPECT_EQ(42, l);
	control.SetLabel(nullptr);
	control.GetMargins(&l, nullptr, nullptr, nullptr);
	EXPECT_EQ(42, l);
	control.SetDivider(-1);
	control.GetMargins(&l, nullptr, nullptr, nullptr);
	EXPECT_EQ(2, l);

	// Lower than the font plus two units: one unit plus half the overflow.
	YTextControl low(YRect(0, 0, 99, 9), "low", "ab", nullptr, nullptr);
	low.GetMargins(&l, &t, &r, &b);
	EXPECT_EQ(12 + 2, l);
	EXPECT_EQ(1 + (12 - 9) / 2.0f, t);
	EXPECT_EQ(t, b);

	float w = 0, h = 0;
	YTextControl sized(YRect(0, 0, 199, 19), "s", "Name:", "ab", nullptr);
	sized.GetPreferredSize(&w, &h);
	EXPECT_EQ(12 + 6 + 30 + 20, w);
	EXPECT_EQ(12 + 10, h);
	sized.GetPreferredSize(nullptr, &h);
	EXPECT_EQ(22, h);

	y_alignment label = Y_ALIGN_CENTER, text = Y_ALIGN_CENTER;
	sized.GetAlignment(&label, &text);
	EXPECT_EQ(Y_ALIGN_LEFT, label);
	EXPECT_EQ(Y_ALIGN_LEFT, text);
	sized.SetAlignment(Y_ALIGN_RIGHT, Y_ALIGN_CENTER);
	sized.GetAlignment(&label, nullptr);
	EXPECT_EQ(Y_ALIGN_RIGHT, label);
	EXPECT_EQ(Y_ALIGN_CENTER, sized.TextAlignment());

	YMessage *message = new YMessage(kModified);
	sized.SetModificationMessage(message);
	sized.SetModificationMessage(message);
	EXPECT_EQ(message, sized.ModificationMessage());
	sized.SetModificationMessage(new YMessage(kModified));
	EXPECT_NE(nullptr, sized.ModificationMessage());
}

TEST_F(TextControlRules, ModificationsSendTheMessageWithoutTheText)
{
	YTextControl *control = new YTextControl(YRect(10, 10, 209, 29), "c", "Name:", nullptr,
		new YMessage(kEnterName));
	Add(control);
	Locked([&] {
		control->SetModificationMessage(new YMessage(kModified));
		control->MakeFocus(true);
	});
	QKeyDown("a");
	YMessage sent;
	ASSERT_TRUE(fWindow->WaitFor(kModified, &sent));
	EXPECT_TRUE(sent.HasInt64("when", 0));
	EXPECT_TRUE(sent.HasPointer("source", 0));
	EXPECT_FALSE(sent.HasString("yol:texteditable-content", 0));
	EXPECT_EQ(1, fWindow->Count(kModified));
	// A caret move is no modification.
	QKeyDown("\x1c");
	EXPECT_EQ(1, fWindow->Count(kModified));
}

TEST_F(TextControlRules, ClipboardKeysCopyCutAndPaste)
{
	KeeperLooper *watcher = new KeeperLooper("watcher");
	watcher->Run();
	ASSERT_EQ(Y_OK, yol_clipboard.StartWatching(YMessenger(watcher)));
	YTextControl *control = new YTextControl(YRect(10, 10, 209, 29), "c", "Name:", "hello",
		nullptr);
	Add(control);
	Locked([&] {
		control->SetModificationMessage(new YMessage(kModified));
		control->MakeFocus(true);
		control->Select(3, 4);
	});

	// Copy: the selection on the clipboard without its NUL; the same again commits nothing.
	QKeyDown("c", kControl);
	ASSERT_TRUE(watcher->WaitFor(Y_CLIPBOARD_CHANGED));
	EXPECT_EQ("lo", ClipboardText());
	QKeyDown("C", kControl);
	EXPECT_TRUE(WaitIdle());
	EXPECT_EQ(1, watcher->Count(Y_CLIPBOARD_CHANGED));
	EXPECT_EQ(0, fWindow->Count(kModified));

	// Cut: a new commit, the text gone, the caret at the selection's start, one modification.
	Locked([&] { control->Select(0, 1); });
	QKeyDown("x", kControl);
	ASSERT_TRUE(watcher->WaitFor(Y_CLIPBOARD_CHANGED, nullptr, 1));
	EXPECT_EQ("he", ClipboardText());
	Locked([&] {
		EXPECT_EQ("llo", TextOf(control));
		EXPECT_EQ(0, control->Position());
		EXPECT_FALSE(control->GetSelection(nullptr, nullptr));
	});
	EXPECT_EQ(1, fWindow->Count(kModified));

	// Paste over a selection: removal and insertion, two modifications; the caret behind.
	PutOnClipboard("text/plain", Y_MIME_TYPE, "\xc3\xa9t\xc3\xa9");
	Locked([&] { control->Select(1, 1); });
	fWindow->Clear();
	QKeyDown("v", kControl);
	Locked([&] {
		EXPECT_EQ("l\xc3\xa9t\xc3\xa9o", TextOf(control));
		EXPECT_EQ(4, control->Position());
	});
	EXPECT_EQ(2, fWindow->Count(kModified));

	// Paste without a selection: at the caret.
	Locked([&] { control->SetPosition(0); });
	QKeyDown("V", kControl);
	Locked([&] { EXPECT_EQ("\xc3\xa9t\xc3\xa9l\xc3\xa9t\xc3\xa9o", TextOf(control)); });

	// Other data, another type or an empty clipboard: nothing.
	struct Row {
		const char *name;
		const char *field;
		uint32 type;
	};
	const Row rows[] = {
		{"another type", "text/plain", 'TEXT'},
		{"another name", "text/html", Y_MIME_TYPE},
		{"nothing", nullptr, 0},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.name);
		PutOnClipboard(row.field, row.type, "zz");
		fWindow->Clear();
		Locked([&] { control->SetText("abc"); });
		QKeyDown("v", kControl);
		Locked([&] { EXPECT_EQ("abc", TextOf(control)); });
		EXPECT_EQ(1, fWindow->Count(kModified));
	}
	// Without a selection copy and cut do nothing; other Control keys do not edit.
	const int32 commits = watcher->Count(Y_CLIPBOARD_CHANGED);
	QKeyDown("x", kControl);
	QKeyDown("q", kControl);
	Locked([&] { EXPECT_EQ("abc", TextOf(control)); });
	EXPECT_EQ(commits, watcher->Count(Y_CLIPBOARD_CHANGED));

	yol_clipboard.StopWatching(YMessenger(watcher));
	messaging_test::QuitLooper(watcher);
}

// Labels and frames in the recording engine's memory image: controls 100 wide and 20 high, 30
// apart, with divider 60 for the label "Nm" (12 wide) in each alignment, then divider 0, then
// disabled.
class TextControlFaces : public QueuedControls {};

TEST_F(TextControlFaces, LabelAlignmentsDividerAndFrameAsDrawn)
{
	const y_rgb_color label = y_ui_color(Y_PANEL_TEXT_COLOR);
	const y_rgb_color shine = y_ui_color(Y_SHINE_COLOR);
	const y_rgb_color shadow = y_ui_color(Y_SHADOW_COLOR);
	const y_alignment alignments[] = {Y_ALIGN_LEFT, Y_ALIGN_RIGHT, Y_ALIGN_CENTER};
	YTextControl *controls[5];
	for (int i = 0; i < 5; i++) {
		const float top = 10 + 30 * i;
		controls[i] = new YTextControl(YRect(10, top, 109, top + 19), "c", "Nm", "ab", nullptr);
		Add(controls[i]);
	}
	Locked([&] {
		for (int i = 0; i < 3; i++) {
			controls[i]->SetDivider(60);
			controls[i]->SetAlignment(alignments[i], Y_ALIGN_LEFT);
		}
		controls[3]->SetDivider(0);
		controls[4]->SetEnabled(false);
	});
	EXPECT_TRUE(WaitIdle());

	// The label's first box: x 0 (left), 60 - 12 (right), (60 - 12) / 2 (centre).
	const int32 starts[] = {0, 48, 24};
	for (int i = 0; i < 3; i++) {
		SCOPED_TRACE(i);
		const int32 top = 10 + 30 * i;
		EXPECT_TRUE(SameColor(label, Pixel(10 + starts[i] + 1, top + 9)))
			<< ColorText(Pixel(10 + starts[i] + 1, top + 9));
		EXPECT_FALSE(SameColor(label, Pixel(10 + starts[i] - 2, top + 9)));
		// The frame: the text rect (62, 1, 98, 18) outset by 1; dark left and top, light
		// right and bottom.
		EXPECT_TRUE(SameColor(shadow, Pixel(10 + 61, top + 10)));
		EXPECT_TRUE(SameColor(shadow, Pixel(10 + 80, top)));
		EXPECT_TRUE(SameColor(shine, Pixel(10 + 99, top + 10)));
		EXPECT_TRUE(SameColor(shine, Pixel(10 + 80, top + 19)));
	}
	// Divider 0: no label, the frame from x 1.
	EXPECT_TRUE(SameColor(shadow, Pixel(10 + 1, 100 + 10)));
	EXPECT_FALSE(SameColor(label, Pixel(10 + 3, 100 + 9)));
	// Disabled: the label embossed in greyed colours, not the label colour.
	EXPECT_FALSE(SameColor(label, Pixel(10 + 1, 130 + 9)));
	EXPECT_FALSE(SameColor(shadow, Pixel(10 + 13, 130 + 10)));

	EXPECT_TRUE(MatchesGolden(YRect(5, 5, 114, 154), "text-controls"));
}

// Two text controls on the screen: "Name:" and a second one, both sending to the window.
class TextControlOnScreen : public ScreenControls {
protected:
	// The screen may show a redraw a moment after the window went idle: a bounded wait until
	// the pixel has (or has lost) the colour.
	bool SettlesTo(int32 x, int32 y, y_rgb_color color, bool has = true)
	{
		return test_wait::WaitUntil([&] { return SameColor(color, Pixel(x, y)) == has; });
	}
};

TEST_F(TextControlOnScreen, TypingSelectingCopyingAndPastingEndToEnd)
{
	constexpr int32 kLeftKey = 0x61;
	constexpr int32 kCKey = 0x4e;
	constexpr int32 kVKey = 0x4f;
	KeeperLooper *watcher = new KeeperLooper("watcher");
	watcher->Run();
	ASSERT_EQ(Y_OK, yol_clipboard.StartWatching(YMessenger(watcher)));
	YTextControl *name = new YTextControl(YRect(10, 10, 209, 31), "name", "Name:", nullptr,
		new YMessage(kEnterName));
	YTextControl *other = new YTextControl(YRect(10, 40, 209, 61), "other", "Other:", nullptr,
		new YMessage(kEnterOther));
	Add(name);
	Add(other);

	Click(YPoint(150, 20));
	Locked([&] { EXPECT_TRUE(name->IsFocus()); });
	yolkit::test::Type("hello");
	EXPECT_TRUE(WaitIdle());
	yolkit::test::Key(kEnterKey);
	YMessage sent;
	ASSERT_TRUE(fWindow->WaitFor(kEnterName, &sent));
	const char *content = nullptr;
	EXPECT_TRUE(sent.FindString("yol:texteditable-content", &content));
	EXPECT_STREQ("hello", content);
	EXPECT_EQ(1, fWindow->Count(kEnterName));

	yolkit::test::SetModifiers(yolkit::B_SHIFT_KEY | yolkit::B_LEFT_SHIFT_KEY);
	yolkit::test::Key(kLeftKey);
	yolkit::test::Key(kLeftKey);
	EXPECT_TRUE(WaitIdle());
	Locked([&] {
		int32 start = -1, end = -1;
		EXPECT_TRUE(name->GetSelection(&start, &end));
		EXPECT_EQ(3, start);
		EXPECT_EQ(4, end);
		EXPECT_EQ(3, name->Position());
	});
	yolkit::test::SetModifiers(0);
	EXPECT_TRUE(WaitIdle());
	// The caret, the selection and the focus frame (on the text rect's top edge); then the same
	// with the window inactive.
	const y_rgb_color focus = y_ui_color(Y_FOCUS_INDICATOR_COLOR);
	float left = 0;
	Locked([&] { name->GetMargins(&left, nullptr, nullptr, nullptr); });
	const int32 frameX = 10 + (int32)left + 20, frameY = 10 + 1;
	EXPECT_TRUE(SettlesTo(frameX, frameY, focus)) << ColorText(Pixel(frameX, frameY));
	EXPECT_TRUE(MatchesGolden(YRect(5, 5, 214, 66), "text-controls-active"));
	Locked([&] { fWindow->Activate(false); });
	EXPECT_TRUE(WaitIdle());
	EXPECT_TRUE(SettlesTo(frameX, frameY, focus, false));
	EXPECT_TRUE(MatchesGolden(YRect(5, 5, 214, 66), "text-controls-inactive"));
	Locked([&] { fWindow->Activate(true); });
	EXPECT_TRUE(WaitIdle());

	yolkit::test::SetModifiers(yolkit::B_CONTROL_KEY | yolkit::B_LEFT_CONTROL_KEY);
	yolkit::test::Key(kCKey);
	yolkit::test::SetModifiers(0);
	ASSERT_TRUE(watcher->WaitFor(Y_CLIPBOARD_CHANGED));
	EXPECT_TRUE(WaitIdle());
	EXPECT_EQ("lo", ClipboardText());
	EXPECT_EQ(1, watcher->Count(Y_CLIPBOARD_CHANGED));

	// The first click into the second field only focuses it.
	Click(YPoint(150, 50));
	Locked([&] {
		EXPECT_TRUE(other->IsFocus());
		EXPECT_FALSE(other->GetSelection(nullptr, nullptr));
	});
	yolkit::test::SetModifiers(yolkit::B_CONTROL_KEY | yolkit::B_LEFT_CONTROL_KEY);
	yolkit::test::Key(kVKey);
	yolkit::test::SetModifiers(0);
	EXPECT_TRUE(WaitIdle());
	Locked([&] { EXPECT_EQ("lo", TextOf(other)); });
	yolkit::test::Key(kEnterKey);
	ASSERT_TRUE(fWindow->WaitFor(kEnterOther, &sent));
	EXPECT_TRUE(sent.FindString("yol:texteditable-content", &content));
	EXPECT_STREQ("lo", content);
	EXPECT_EQ(1, fWindow->Count(kEnterName));
	EXPECT_EQ(1, fWindow->Count(kEnterOther));

	yol_clipboard.StopWatching(YMessenger(watcher));
	messaging_test::QuitLooper(watcher);
}

}	// namespace
