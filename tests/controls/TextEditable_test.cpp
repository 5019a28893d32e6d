// YTextEditable: the key table, editing by characters on multi-byte text, selection and caret
// rules, the scroll offset that keeps the caret in view, mouse selection, Enter's message, and
// the fields' faces. The recording engine's font gives every character 6 pixels at the plain
// font's size 12 (ascent 9, descent 3), and the plain spacing adds sp = 1 after a prefix, so the
// geometry is known exactly: a prefix of n characters ends at 6n + 1, while the hit test and the
// selection background step 7 pixels per character.

#include <gtest/gtest.h>

#include <math.h>

#include <functional>
#include <string>
#include <vector>

#include <yolxx/app/Message.h>
#include <yolxx/controls/TextEditable.h>
#include <yolxx/graphics/GuiEvents.h>
#include <yolxx/interface/InterfaceDefs.h>

#include "controls/ControlTestUtil.h"
#include "controls/QueuedInput.h"

// Gives the tests direct access to a field's inner state, past the checks of Select and
// SetPosition. A test can so start from a state that takes several keys to reach, such as an
// anchor without a selection.
class YTextEditableInspector {
public:
	// Stores the values as given: nothing is clamped or redrawn, so they must fit the text.
	// position and anchor are places between characters, from 0 to the length; start and end are
	// characters, end included; -1 means none. With "cd" of "abcdef" selected from the left, start
	// is 2, end 3, anchor 2 and the caret 4.
	static void SetState(YTextEditable *field, int32 position, int32 start, int32 end,
		int32 anchor)
	{
		field->fPosition = position;
		field->fSelectStart = start;
		field->fSelectEnd = end;
		field->fAnchor = anchor;
	}
	static int32 Anchor(const YTextEditable *field) { return field->fAnchor; }
	static int32 SelectStart(const YTextEditable *field) { return field->fSelectStart; }
	static int32 SelectEnd(const YTextEditable *field) { return field->fSelectEnd; }
	static float Offset(const YTextEditable *field) { return field->fTextOffset; }
	// The cached width of one character, or -1 when there is no cache or index is at or past
	// fCount. index must not be negative, as that is not tested here.
	static float Width(const YTextEditable *field, int32 index)
	{
		return field->fCharWidths != nullptr && index < field->fCount ? field->fCharWidths[index]
																	  : -1;
	}
};

using namespace control_test;
using Inspector = YTextEditableInspector;

namespace {

constexpr uint32 kEnter = 'ENTR';

// Text() is null for a field without text; the empty string lets the tables compare it like the
// others. A test that must tell the two apart asks Text() itself.
std::string
TextOf(const YTextEditable *field)
{
	return field->Text() != nullptr ? field->Text() : "";
}

class TextKeys : public QueuedControls {
protected:
	// Returns a field that already has the focus, since keys go to the focused view. The wait lets
	// everything that adding and focusing set off finish before the test's first key. The default
	// frame gives the bounds (0, 0, 199, 19) and a layout rect 2 pixels further in on each side.
	YTextEditable *AddField(const char *text = nullptr, YRect frame = YRect(10, 10, 209, 29))
	{
		YTextEditable *field = new YTextEditable(frame, "field", text, new YMessage(kEnter));
		Add(field);
		Locked([&] { field->MakeFocus(true); });
		EXPECT_TRUE(WaitIdle());
		return field;
	}
};

// Each row puts text, caret, selection and anchor in raw, sends one event and compares the same
// five values afterwards. The rows share one field, so a row has to set all of its state and can't
// rely on the row before it.
TEST_F(TextKeys, TheKeyTable)
{
	enum Kind { kKey, kModifiersChanged };
	struct Row {
		const char *name;
		const char *text;
		int32 position, start, end, anchor;
		Kind kind;
		const char *bytes;
		int32 modifiers;		// with kModifiersChanged: the old modifiers; the new are 0
		const char *result;
		int32 rPosition, rStart, rEnd, rAnchor;
	};
	const int32 kShift = (int32)Y_SHIFT_KEY;
	// With Shift the selection lies between the anchor and the new caret: start is the smaller,
	// end the larger less 1. Shift+Left in "hello" from 5 sets anchor 5 and caret 4, which selects
	// 4 to 4. Without an anchor an existing selection supplies one, on the side away from the
	// caret: caret 2 with 2 to 4 selected takes 4 + 1 = 5, caret 3 with 1 to 2 selected takes 1.
	// Backspace and Delete over a selection leave the caret at its start.
	const Row rows[] = {
		{"a character at the caret", "abc", 1, -1, -1, -1, kKey, "x", 0, "axbc", 2, -1, -1, -1},
		{"a character at the end", "abc", 3, -1, -1, -1, kKey, "x", 0, "abcx", 4, -1, -1, -1},
		{"a character replaces the selection", "abcdef", 3, 1, 2, -1, kKey, "x", 0, "axdef", 2,
			-1, -1, -1},
		{"\xc3\xa9 at a character index", "\xc3\xbc\xc3\xbc\xc3\xbc", 2, -1, -1, -1, kKey,
			"\xc3\xa9", 0, "\xc3\xbc\xc3\xbc\xc3\xa9\xc3\xbc", 3, -1, -1, -1},
		{"multi-byte input replaces the selection", "abc", 0, 0, 1, -1, kKey, "\xe2\x82\xac", 0,
			"\xe2\x82\xac" "c", 1, -1, -1, -1},
		{"Control held: ignored", "abc", 1, -1, -1, -1, kKey, "x", (int32)Y_CONTROL_KEY, "abc", 1,
			-1, -1, -1},
		{"Command held: ignored", "abc", 1, -1, -1, -1, kKey, "\x08", (int32)Y_COMMAND_KEY, "abc",
			1, -1, -1, -1},
		{"Control with Shift: ignored", "abc", 1, -1, -1, -1, kKey, "\x1d",
			(int32)(Y_CONTROL_KEY | Y_SHIFT_KEY), "abc", 1, -1, -1, -1},
		{"Esc with only an anchor", "abc", 0, -1, -1, 0, kKey, "\x1b", 0, "abc", 0, -1, -1, -1},
		{"Esc with a selection", "abc", 2, 0, 1, -1, kKey, "\x1b", 0, "abc", 2, -1, -1, -1},
		{"Home", "abcdef", 4, 1, 2, -1, kKey, "\x01", 0, "abcdef", 0, -1, -1, -1},
		{"Shift+Home", "abcdef", 4, -1, -1, -1, kKey, "\x01", kShift, "abcdef", 0, 0, 3, 4},
		{"Shift+Home at the selection's start", "abcdef", 2, 2, 4, -1, kKey, "\x01", kShift,
			"abcdef", 0, 0, 4, 5},
		{"End", "abcdef", 2, 0, 1, -1, kKey, "\x04", 0, "abcdef", 6, -1, -1, -1},
		{"Shift+End", "abcdef", 2, -1, -1, -1, kKey, "\x04", kShift, "abcdef", 6, 2, 5, 2},
		{"Shift+End behind the selection", "abcdef", 3, 1, 2, -1, kKey, "\x04", kShift,
			"abcdef", 6, 1, 5, 1},
		{"Left", "abc", 2, 0, 1, -1, kKey, "\x1c", 0, "abc", 1, -1, -1, -1},
		{"Left at 0", "abc", 0, -1, -1, -1, kKey, "\x1c", 0, "abc", 0, -1, -1, -1},
		{"Shift+Left without anchor", "hello", 5, -1, -1, -1, kKey, "\x1c", kShift, "hello", 4, 4,
			4, 5},
		{"Shift+Left again", "hello", 4, 4, 4, 5, kKey, "\x1c", kShift, "hello", 3, 3, 4, 5},
		{"Shift+Left back over the anchor", "abcdef", 3, 1, 2, 1, kKey, "\x1c", kShift, "abcdef",
			2, 1, 1, 1},
		{"Shift+Left at the selection's start", "abcdef", 2, 2, 3, -1, kKey, "\x1c", kShift,
			"abcdef", 1, 1, 3, 4},
		{"Right", "abc", 1, 0, 1, -1, kKey, "\x1d", 0, "abc", 2, -1, -1, -1},
		{"Right at the end", "abc", 3, -1, -1, -1, kKey, "\x1d", 0, "abc", 3, -1, -1, -1},
		{"Shift+Right without anchor", "abc", 1, -1, -1, -1, kKey, "\x1d", kShift, "abc", 2, 1, 1,
			1},
		{"Shift+Right from the anchor on", "abcdef", 2, 1, 1, 1, kKey, "\x1d", kShift, "abcdef", 3,
			1, 2, 1},
		{"Shift+Right before the anchor", "abcdef", 1, 1, 3, 4, kKey, "\x1d", kShift, "abcdef", 2,
			2, 3, 4},
		{"Shift+Right behind the selection", "abcdef", 3, 1, 2, -1, kKey, "\x1d", kShift,
			"abcdef", 4, 1, 3, 1},
		{"Shift with a lock key still selects", "abc", 1, -1, -1, -1, kKey, "\x1d",
			kShift | 0x10 | 0x400, "abc", 2, 1, 1, 1},
		{"Backspace", "abc", 2, -1, -1, -1, kKey, "\x08", 0, "ac", 1, -1, -1, -1},
		{"Backspace at 0", "abc", 0, -1, -1, -1, kKey, "\x08", 0, "abc", 0, -1, -1, -1},
		{"Backspace at the end", "abc", 3, -1, -1, -1, kKey, "\x08", 0, "ab", 2, -1, -1, -1},
		{"Backspace over a selection", "abcdef", 5, 1, 3, -1, kKey, "\x08", 0, "aef", 1, -1, -1,
			-1},
		{"Backspace over multi-byte text", "\xc3\xa9\xc3\xa8", 1, -1, -1, -1, kKey, "\x08", 0,
			"\xc3\xa8", 0, -1, -1, -1},
		{"Delete", "abc", 1, -1, -1, -1, kKey, "\x7f", 0, "ac", 1, -1, -1, -1},
		{"Delete at the end", "abc", 3, -1, -1, -1, kKey, "\x7f", 0, "abc", 3, -1, -1, -1},
		{"Delete over a selection", "abcdef", 0, 2, 4, -1, kKey, "\x7f", 0, "abf", 2, -1, -1, -1},
		{"an unknown control byte", "abc", 1, -1, -1, -1, kKey, "\x1e", 0, "abc", 1, -1, -1, -1},
		{"Enter down does nothing", "abc", 1, -1, -1, -1, kKey, "\n", 0, "abc", 1, -1, -1, -1},
		{"releasing Shift clears the anchor", "abcdef", 3, 1, 2, 1, kModifiersChanged, "",
			kShift, "abcdef", 3, 1, 2, -1},
		{"releasing Control keeps the anchor", "abcdef", 3, 1, 2, 1, kModifiersChanged, "",
			(int32)Y_CONTROL_KEY, "abcdef", 3, 1, 2, 1},
	};
	YTextEditable *field = AddField();
	Locked([&] {
		YFont font;
		field->GetFont(&font);
		ASSERT_EQ(12, font.Size());
		ASSERT_EQ(1, ceilf(font.Size() * font.Spacing()));
	});
	for (const Row &row : rows) {
		SCOPED_TRACE(row.name);
		Locked([&] {
			// SetText comes first because it can move the caret, for example down to the end of a
			// shorter text. The raw state then overwrites what SetText and the row before left
			// behind.
			field->SetText(row.text);
			Inspector::SetState(field, row.position, row.start, row.end, row.anchor);
		});
		// A key row sends the press without the release. That is why the row for Enter expects
		// neither a change nor a message.
		if (row.kind == kKey)
			QKeyDown(row.bytes, row.modifiers);
		else {
			// Both sets of bits are needed: Shift in the old and not in the new means that it was
			// released, which ends the anchor but keeps the selection.
			YMessage changed(Y_MODIFIERS_CHANGED);
			changed.AddInt32(Y_GUI_FIELD_MODIFIERS, 0);
			changed.AddInt32(Y_GUI_FIELD_OLD_MODIFIERS, row.modifiers);
			Post(changed);
		}
		Locked([&] {
			EXPECT_EQ(row.result, TextOf(field));
			EXPECT_EQ(row.rPosition, field->Position());
			EXPECT_EQ(row.rStart, Inspector::SelectStart(field));
			EXPECT_EQ(row.rEnd, Inspector::SelectEnd(field));
			EXPECT_EQ(row.rAnchor, Inspector::Anchor(field));
		});
	}
	// No key of the table sends the field's message.
	EXPECT_EQ(0, fWindow->Count(kEnter));
}

TEST_F(TextKeys, EnterReleasedSendsTheTextOrNoTextField)
{
	YTextEditable *field = AddField("hello");
	QKey("\n");
	YMessage sent;
	ASSERT_TRUE(fWindow->WaitFor(kEnter, &sent));
	const char *content = nullptr;
	EXPECT_TRUE(sent.FindString("yol:texteditable-content", &content));
	EXPECT_STREQ("hello", content);
	EXPECT_TRUE(sent.HasInt64("when", 0));
	EXPECT_EQ(1, fWindow->Count(kEnter));
	// The stored message stays as it was.
	Locked([&] { EXPECT_FALSE(field->Message()->HasString("yol:texteditable-content", 0)); });

	// Without text the message still goes out, but with no content string at all, so a receiver
	// has to cope with a failing FindString. Had the first send changed the stored message,
	// "hello" would turn up again here.
	Locked([&] { field->SetText(nullptr); });
	QKey("\n");
	ASSERT_TRUE(fWindow->WaitFor(kEnter, &sent, 1));
	EXPECT_FALSE(sent.HasString("yol:texteditable-content", 0));

	// Not focused, or not editable: nothing.
	Locked([&] {
		field->SetText("x");
		field->MakeEditable(false);
	});
	QKey("\n");
	Locked([&] {
		field->MakeEditable(true);
		field->MakeFocus(false);
	});
	QKey("\n");
	// A message that must not come can't be waited for. Once the queue is idle both keys have been
	// handled, one failing on the editable switch alone and one on the focus alone, and the count
	// is still 2.
	EXPECT_TRUE(WaitIdle());
	EXPECT_EQ(2, fWindow->Count(kEnter));
}

// The caret is carried from step to step: 1 after SetPosition, 2 after Shift+Right, 3 after the
// Right that ignores Shift, 4 after typing y. A step put in between shifts the later numbers.
TEST_F(TextKeys, ANotEditableFieldStillSelectsAndANotSelectableOneStillTypes)
{
	YTextEditable *field = AddField("abc");
	Locked([&] {
		field->MakeEditable(false);
		field->SetPosition(1);
	});
	// The letter is dropped because the field is not editable, but caret keys still work:
	// Shift+Right from 1 selects the character at 1, so start and end are both 1.
	QKeyDown("x");
	QKeyDown("\x1d", (int32)Y_SHIFT_KEY);
	Locked([&] {
		EXPECT_EQ("abc", TextOf(field));
		int32 start = -1, end = -1;
		EXPECT_TRUE(field->GetSelection(&start, &end));
		EXPECT_EQ(1, start);
		EXPECT_EQ(1, end);
		field->MakeEditable(true);
		field->MakeSelectable(false);
		EXPECT_EQ(-1, Inspector::Anchor(field));
	});
	// Without selecting, Shift is no Shift and the selection is not replaced.
	QKeyDown("\x1d", (int32)Y_SHIFT_KEY);
	QKeyDown("y");
	Locked([&] {
		EXPECT_EQ("abcy", TextOf(field));
		EXPECT_EQ(4, field->Position());
		// Both off: the caret and the offset go back to 0.
		field->MakeEditable(false);
		EXPECT_EQ(0, field->Position());
	});
}

class TextEditing : public RecordingControls {};

TEST_F(TextEditing, EditsCountCharactersOnMultiByteText)
{
	YTextEditable field(YRect(0, 0, 99, 19), "field", "\xc3\xa9\xc3\xa9\xc3\xa9", nullptr);
	// The arguments are text, count and index: one character goes in before the character at 2.
	// That is byte 4, as each character here takes two bytes; an index in bytes would put x after
	// the first one.
	field.InsertText("x", 1, 2);
	const std::string bytes = TextOf(&field);
	EXPECT_EQ(std::vector<uint8>({0xC3, 0xA9, 0xC3, 0xA9, 0x78, 0xC3, 0xA9}),
		std::vector<uint8>(bytes.begin(), bytes.end()));

	struct Row {
		const char *name;
		const char *text;
		std::function<void(YTextEditable *)> edit;
		const char *result;
	};
	// Ends are included: RemoveText(1, 2) takes out two characters, here 2 + 3 bytes. An end of -1
	// or past the text means the last character, while a negative start or an end before the start
	// changes nothing. For InsertText a negative count means the whole string, and a negative or
	// too large index means the end of the text.
	const Row rows[] = {
		{"RemoveText to the end", "abcdef", [](YTextEditable *f) { f->RemoveText(3, -1); },
			"abc"},
		{"RemoveText with an end past the text", "abcdef",
			[](YTextEditable *f) { f->RemoveText(4, 99); }, "abcd"},
		{"RemoveText with a negative start", "abc",
			[](YTextEditable *f) { f->RemoveText(-1, 1); }, "abc"},
		{"RemoveText with the end before the start", "abc",
			[](YTextEditable *f) { f->RemoveText(2, 1); }, "abc"},
		{"RemoveText of multi-byte characters", "a\xc3\xa9\xe2\x82\xac" "b",
			[](YTextEditable *f) { f->RemoveText(1, 2); }, "ab"},
		{"InsertText of the first characters", "ab",
			[](YTextEditable *f) { f->InsertText("\xc3\xa9xyz", 2, 1); }, "a\xc3\xa9xb"},
		{"InsertText at the end for a negative index", "ab",
			[](YTextEditable *f) { f->InsertText("cd", -1, -1); }, "abcd"},
		{"InsertText past the end", "ab", [](YTextEditable *f) { f->InsertText("c", 5, 9); },
			"abc"},
		{"InsertText of nothing", "ab",
			[](YTextEditable *f) {
				f->InsertText(nullptr);
				f->InsertText("");
				f->InsertText("x", 0);
			},
			"ab"},
		{"InsertText into an empty field", nullptr,
			[](YTextEditable *f) { f->InsertText("\xc3\xa9", -1, 0); }, "\xc3\xa9"},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.name);
		field.SetText(row.text);
		row.edit(&field);
		EXPECT_EQ(row.result, TextOf(&field));
	}

	field.SetText("abc");
	// The caller owns the copy and releases it with free, not delete. The end is included, and a
	// missing end means the last character. Bad ranges and a field without text give null, not an
	// empty string.
	char *copy = field.DuplicateText(1, 2);
	EXPECT_STREQ("bc", copy);
	free(copy);
	copy = field.DuplicateText(1);
	EXPECT_STREQ("bc", copy);
	free(copy);
	EXPECT_EQ(nullptr, field.DuplicateText(-1, 1));
	EXPECT_EQ(nullptr, field.DuplicateText(2, 1));
	field.SetText("");
	EXPECT_EQ(nullptr, field.Text());
	EXPECT_EQ(nullptr, field.DuplicateText(0, 0));
}

TEST_F(TextEditing, CaretAndSelectionKeepTheirBounds)
{
	YTextEditable field(YRect(0, 0, 99, 19), "field", "abcdef", nullptr);
	int32 start = -1, end = -1;
	EXPECT_FALSE(field.GetSelection(&start, &end));
	EXPECT_EQ(-1, start);
	field.Select(1, 99);
	EXPECT_TRUE(field.GetSelection(&start, &end));
	EXPECT_EQ(1, start);
	EXPECT_EQ(5, end);
	// An end before the start is refused and the old selection stays, so start is still 1. A
	// negative start, below, clears the selection instead.
	field.Select(3, 2);
	EXPECT_TRUE(field.GetSelection(&start, nullptr));
	EXPECT_EQ(1, start);
	field.Select(-1, 0);
	EXPECT_FALSE(field.GetSelection(nullptr, nullptr));

	field.SetPosition(4);
	EXPECT_EQ(4, field.Position());
	// The selection is there so that the next call shows two effects: a negative position means
	// the end, and placing the caret drops the selection.
	field.Select(0, 1);
	field.SetPosition(-5);
	EXPECT_EQ(6, field.Position());
	EXPECT_FALSE(field.GetSelection(nullptr, nullptr));
	field.SetPosition(7);
	EXPECT_EQ(6, field.Position());
	// A shorter text lowers the caret.
	field.SetText("ab");
	EXPECT_EQ(2, field.Position());
	field.SetText(nullptr);
	EXPECT_EQ(0, field.Position());
	field.Select(0, 0);
	EXPECT_FALSE(field.GetSelection(nullptr, nullptr));

	field.SetMargins(-1, 2, 3, -4);
	float l = -1, t = -1, r = -1, b = -1;
	field.GetMargins(&l, &t, &r, &b);
	EXPECT_EQ(0, l);
	EXPECT_EQ(2, t);
	EXPECT_EQ(3, r);
	EXPECT_EQ(0, b);
	field.GetMargins(nullptr, nullptr, nullptr, nullptr);

	// The preferred size: the text plus 6 by the font plus 4; an empty field prefers (6, 4).
	float w = 0, h = 0;
	field.GetPreferredSize(&w, &h);
	EXPECT_EQ(6, w);
	EXPECT_EQ(4, h);
	field.SetText("abc");
	field.GetPreferredSize(&w, &h);
	EXPECT_EQ(18 + 6, w);
	EXPECT_EQ(12 + 4, h);
	// A new font rebuilds the widths: the hit test and the size follow it.
	EXPECT_EQ(6, Inspector::Width(&field, 2));
	// At size 24 each character is 12 wide, so three give 36 instead of 18. With stale widths the
	// preferred width below would still be 18 + 6.
	field.SetFontSize(24);
	EXPECT_EQ(12, Inspector::Width(&field, 2));
	field.GetPreferredSize(&w, &h);
	EXPECT_EQ(36 + 6, w);
	EXPECT_EQ(24 + 4, h);

	YMessage archive;
	// The archive does not carry the text: the field holds "abc" here, yet the object made from
	// the archive has none.
	ASSERT_EQ(Y_OK, field.Archive(&archive));
	EXPECT_EQ("YTextEditable", LastClass(archive));
	YArchivable *object = YTextEditable::Instantiate(&archive);
	YTextEditable *copy = dynamic_cast<YTextEditable *>(object);
	ASSERT_NE(nullptr, copy);
	EXPECT_EQ(nullptr, copy->Text());
	EXPECT_TRUE(copy->IsEditable());
	EXPECT_TRUE(copy->IsSelectable());
	delete object;
}

TEST_F(TextKeys, ANarrowFieldKeepsTheCaretInsideWhileTyping)
{
	// Layout rect (2, 2, 37, 17): five characters fit.
	YTextEditable *field = AddField(nullptr, YRect(10, 10, 49, 29));
	// Every key is checked, not just the last. Unscrolled, the caret would stand at 2 + 6n + 1,
	// which is 33 after five characters and 39 after six, so the scrolling begins with f.
	for (const char *key : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}) {
		QKeyDown(key);
		Locked([&] {
			float x = 0;
			ASSERT_TRUE(field->GetCharLocation(field->Position(), &x));
			EXPECT_GE(x, 2);
			EXPECT_LE(x, 37);
		});
	}
	Locked([&] {
		float x = 0, y = 0;
		// After ten characters the unscrolled caret would be at 2 + 60 + 1 = 63. It is held at the
		// right edge, 37, so the offset is 37 - 63 = -26.
		ASSERT_TRUE(field->GetCharLocation(10, &x, &y));
		EXPECT_EQ(37, x);
		EXPECT_EQ(-26, Inspector::Offset(field));
		// Baseline: the layout's centre 9.5 - 6 + 9 + 1.
		EXPECT_EQ(13.5, y);
		// Home scrolls back at the next location.
		field->SetPosition(0);
		ASSERT_TRUE(field->GetCharLocation(0, &x));
		EXPECT_EQ(2, x);
		// Asking for location 0 still scrolls for the caret at 10: the offset follows the caret,
		// not the index asked for.
		field->SetPosition(10);
		field->GetCharLocation(0, &x);
		EXPECT_NE(0, Inspector::Offset(field));
		field->FrameResized(39, 19);
		EXPECT_EQ(0, Inspector::Offset(field));
		// Brings the offset back, so that the check after SetTextAlignment proves a reset of its
		// own.
		field->GetCharLocation(0, &x);
		field->SetTextAlignment(Y_ALIGN_RIGHT);
		EXPECT_EQ(0, Inspector::Offset(field));
	});
	// Drawn scrolled: the last character's box ends left of the caret.
	EXPECT_TRUE(MatchesGolden(YRect(8, 8, 51, 31), "text-field-narrow-scrolled"));
}

TEST_F(TextKeys, AlignmentPlacesTheTextInTheLayoutRect)
{
	YTextEditable *field = AddField("abc");
	Locked([&] {
		field->MakeFocus(false);
		float x = 0;
		// Layout rect (2, 2, 197, 17); the text is 18 wide.
		ASSERT_TRUE(field->GetCharLocation(0, &x));
		EXPECT_EQ(2, x);
		field->SetTextAlignment(Y_ALIGN_RIGHT);
		ASSERT_TRUE(field->GetCharLocation(0, &x));
		EXPECT_EQ(197 - 18, x);
		// An index of -1 stands for the end of the text. The text is aligned by its 18 pixels and
		// the spacing comes on top, so the result is 179 + 18 + 1, one pixel past the layout rect.
		ASSERT_TRUE(field->GetCharLocation(-1, &x));
		EXPECT_EQ(197 + 1, x);
		field->SetTextAlignment(Y_ALIGN_CENTER);
		ASSERT_TRUE(field->GetCharLocation(1, &x));
		EXPECT_EQ(99.5f - 9 + 6 + 1, x);
		EXPECT_FALSE(field->GetCharLocation(0, nullptr));
		// These margins move the edges to 102 and 97. No room is left for text, so there is no
		// location to give.
		field->SetMargins(100, 0, 100, 0);
		EXPECT_FALSE(field->GetCharLocation(0, &x));
	});
}

TEST_F(TextKeys, TheFirstClickFocusesAndTheSecondPressDragsASelection)
{
	YTextEditable *field = new YTextEditable(YRect(10, 10, 209, 29), "field", "hello world",
		nullptr);
	Add(field);
	// The hit test gives i for view x 2 + 7i .. 7 + 7i, i + 1 for 8 + 7i; the window adds 10.
	QClick(YPoint(10 + 24, 20));
	// View x 24 lies in the range 23 to 28 of index 3, so the click that gives the focus also
	// places the caret.
	Locked([&] {
		EXPECT_TRUE(field->IsFocus());
		EXPECT_EQ(3, field->Position());
		EXPECT_FALSE(field->GetSelection(nullptr, nullptr));
	});
	QMove(YPoint(10 + 40, 20), 0);
	Locked([&] { EXPECT_FALSE(field->GetSelection(nullptr, nullptr)); });

	// The press at 9 gives index 1, which becomes the anchor, and the move to 38 gives 5. What
	// lies between is selected, 1 to 5 - 1, and the caret is at 5.
	QPress(YPoint(10 + 9, 20));
	QMove(YPoint(10 + 38, 20));
	Locked([&] {
		int32 start = -1, end = -1;
		EXPECT_TRUE(field->GetSelection(&start, &end));
		EXPECT_EQ(1, start);
		EXPECT_EQ(4, end);
		EXPECT_EQ(5, field->Position());
	});
	// Back over the anchor: nothing selected; then to the left of it.
	QMove(YPoint(10 + 9, 20));
	Locked([&] { EXPECT_FALSE(field->GetSelection(nullptr, nullptr)); });
	// Left of x 2 the index is 0, below the anchor 1, so the selection turns round: character 0,
	// with the caret in front of it.
	QMove(YPoint(10 + 1, 20));
	QRelease(YPoint(10 + 1, 20));
	Locked([&] {
		int32 start = -1, end = -1;
		EXPECT_TRUE(field->GetSelection(&start, &end));
		EXPECT_EQ(0, start);
		EXPECT_EQ(0, end);
		EXPECT_EQ(0, field->Position());
		EXPECT_EQ(-1, Inspector::Anchor(field));
	});
	// A press past the text puts the caret at the end; one outside the text rect does nothing.
	QClick(YPoint(10 + 150, 20));
	Locked([&] { EXPECT_EQ(11, field->Position()); });
	Locked([&] { field->SetMargins(0, 0, 100, 0); });
	QClick(YPoint(10 + 150, 20));
	Locked([&] { EXPECT_EQ(11, field->Position()); });
}

// The faces in the recording engine's memory image. Fields 20 high from y 10, 30 apart; text
// boxes of the fixed font (each character a box 5 wide, rows 1 to 10 of its 12).
class TextFaces : public QueuedControls {};

// Probes are written as the field's origin plus view coordinates: (10 + 22, 70 + 3) is the point
// (22, 3) of the third field. They tell which part of a face is wrong, while the golden picture
// covers the rest.
TEST_F(TextFaces, EmptyTextSelectionDisabledFocusedFieldsAsDrawn)
{
	const y_rgb_color background = y_ui_color(Y_DOCUMENT_BACKGROUND_COLOR);
	const y_rgb_color highlight = y_ui_color(Y_DOCUMENT_HIGHLIGHT_COLOR);
	const y_rgb_color caret = y_ui_color(Y_DOCUMENT_CURSOR_COLOR);
	const y_rgb_color focus = y_ui_color(Y_FOCUS_INDICATOR_COLOR);
	YTextEditable *empty = new YTextEditable(YRect(10, 10, 109, 29), "empty", nullptr, nullptr);
	YTextEditable *text = new YTextEditable(YRect(10, 40, 109, 59), "text", "abc", nullptr);
	YTextEditable *selection = new YTextEditable(YRect(10, 70, 109, 89), "sel", "abcd", nullptr);
	YTextEditable *disabled = new YTextEditable(YRect(10, 100, 109, 119), "off", "abc", nullptr);
	YTextEditable *focused = new YTextEditable(YRect(10, 130, 109, 149), "focus", "abc", nullptr);
	for (YTextEditable *field : {empty, text, selection, disabled, focused})
		Add(field);
	Locked([&] {
		selection->Select(1, 2);
		disabled->SetEnabled(false);
		focused->MakeFocus(true);
		focused->SetPosition(3);
	});
	EXPECT_TRUE(WaitIdle());

	EXPECT_TRUE(SameColor(background, Pixel(10 + 50, 10 + 10)));
	// Text: the first box from x 2, rows 1 to 10 below the line's top at 10 - 9 + ... .
	EXPECT_FALSE(SameColor(background, Pixel(10 + 4, 40 + 9)));
	EXPECT_TRUE(SameColor(background, Pixel(10 + 30, 40 + 9)));
	// The selection's background runs from 2 + 7 to 9 + 6 + 1 + 6 over the font height + 2.
	EXPECT_TRUE(SameColor(highlight, Pixel(10 + 9, 70 + 3))) << ColorText(Pixel(19, 73));
	// 22 is the last highlighted column and 23 the first free one, a pair that catches a width
	// wrong by a single pixel.
	EXPECT_TRUE(SameColor(highlight, Pixel(10 + 22, 70 + 3)));
	EXPECT_FALSE(SameColor(highlight, Pixel(10 + 23, 70 + 3)));
	EXPECT_TRUE(SameColor(background, Pixel(10 + 8, 70 + 3)));
	// Disabled: greyed against the view colour.
	EXPECT_FALSE(SameColor(background, Pixel(10 + 50, 100 + 10)));
	// The caret behind the text, at x 2 + 18 + 1 - 1, from the centre less 6 to the centre
	// plus 6 (the last box ends at 18); the frame on the text rect's edge.
	EXPECT_TRUE(SameColor(caret, Pixel(10 + 20, 130 + 9))) << ColorText(Pixel(30, 139));
	EXPECT_TRUE(SameColor(background, Pixel(10 + 19, 130 + 9)));
	EXPECT_TRUE(SameColor(background, Pixel(10 + 21, 130 + 9)));
	EXPECT_TRUE(SameColor(focus, Pixel(10 + 50, 130)));
	EXPECT_TRUE(SameColor(focus, Pixel(10 + 99, 130 + 10)));
	EXPECT_FALSE(SameColor(focus, Pixel(10 + 50, 40)));

	EXPECT_TRUE(MatchesGolden(YRect(5, 5, 114, 154), "text-fields"));

	// The window inactive: no caret and no focus frame.
	Locked([&] { fWindow->Activate(false); });
	EXPECT_TRUE(WaitIdle());
	EXPECT_FALSE(SameColor(caret, Pixel(10 + 20, 130 + 9)));
	EXPECT_FALSE(SameColor(focus, Pixel(10 + 50, 130)));
	// Losing the focus erases the frame and the caret at once.
	Locked([&] {
		fWindow->Activate(true);
	});
	EXPECT_TRUE(WaitIdle());
	// The field stays the focused one while its window is inactive, so activating the window
	// brings the frame back without a call to MakeFocus.
	EXPECT_TRUE(SameColor(focus, Pixel(10 + 50, 130)));
	Locked([&] { focused->MakeFocus(false); });
	EXPECT_TRUE(WaitIdle());
	EXPECT_FALSE(SameColor(focus, Pixel(10 + 50, 130)));
	EXPECT_FALSE(SameColor(caret, Pixel(10 + 20, 130 + 9)));
}

}	// namespace
