// Input routing on the virtual screen: the window under the pointer, a held button, pointer and
// keyboard grabs, the active window, and the native fields of the input messages.

#include "KitTestUtil.h"

#include "platform/kit/KeyMapData.h"

namespace kit_test {
namespace {

// Two overlapping windows: A at (0,0)-(99,99) behind, B at (50,50)-(149,149) in front.
class KitInput : public KitFixture {
protected:
	// The windows are shown in the order a, b, so B ends up in front and is the active window. The
	// routing and keyboard tests rely on that order.
	void SetUp() override
	{
		KitFixture::SetUp();
		a = new RecordingWindow(&journal, BRect(0, 0, 99, 99), "A");
		b = new RecordingWindow(&journal, BRect(50, 50, 149, 149), "B");
		for (RecordingWindow *w : {a, b}) {
			w->fInputJournal = &input;
			// The view fills the window from its origin, so a point in view coordinates equals the
			// same point in window coordinates. Once added, the view belongs to the window.
			viewOf[w] = new BView(w->Bounds(), "top", B_FOLLOW_ALL_SIDES, 0);
			w->AddChild(viewOf[w]);
			w->Run();
			ASSERT_TRUE(w->Lock());
			w->Show();
			w->Unlock();
		}
		idA = test::IdOf(a);
		idB = test::IdOf(b);
		ASSERT_TRUE(test::Sync());
	}
	void TearDown() override
	{
		QuitWindow(a);
		QuitWindow(b);
		KitFixture::TearDown();
	}

	// The input messages each window got since the last call, as "code x,y" lines.
	std::vector<std::string> Drain(RecordingWindow *w)
	{
		// Input is handled on the window's own thread, so the sync must come before the journal is
		// read or the last messages could be missing.
		EXPECT_TRUE(test::Sync());
		std::vector<std::string> lines;
		std::vector<BMessage> all = w->Input();
		// Input() gives the whole history and seen[w] is how much of it was already returned. The
		// map starts a window it has not met at 0, so the first call returns everything.
		for (size_t i = seen[w]; i < all.size(); i++) {
			const BMessage &m = all[i];
			// The message code is four characters packed into an integer with the first in the top
			// byte, so B_MOUSE_DOWN unpacks to "_MDN".
			char code[5] = {(char)(m.what >> 24), (char)(m.what >> 16), (char)(m.what >> 8),
				(char)m.what, 0};
			std::string line = code;
			BPoint where;
			// Key messages carry no "where" and give the bare code, such as "_KYD".
			if (m.FindPoint("where", &where) == B_OK)
				line += " " + format_point(where);
			lines.push_back(line);
		}
		seen[w] = all.size();
		return lines;
	}

	// Sets the event mask of the window's top view under the window's lock. The status is
	// returned, not asserted, so that a test can also expect a refusal.
	status_t Mask(RecordingWindow *w, uint32_t mask, uint32_t options)
	{
		EXPECT_TRUE(w->Lock());
		status_t status = viewOf[w]->SetEventMask(mask, options);
		w->Unlock();
		return status;
	}

	Journal journal, input;
	RecordingWindow *a = nullptr, *b = nullptr;
	int32_t idA = 0, idB = 0;
	std::map<RecordingWindow *, BView *> viewOf;
	std::map<RecordingWindow *, size_t> seen;
};

using Lines = std::vector<std::string>;

TEST_F(KitInput, MouseGoesToTheTopmostWindowUnderThePointer)
{
	// The point lies in both windows and B is in front, so B alone gets it, as 75 - 50 = 25.
	test::MouseMove(BPoint(75, 75));
	test::MouseMove(BPoint(10, 10));
	EXPECT_EQ(Drain(b), (Lines{"_MMV 25,25", "_MMV -40,-40"}));	// the second: leaving
	EXPECT_EQ(Drain(a), (Lines{"_MMV 10,10"}));
	test::MouseMove(BPoint(500, 500));
	// The point is over neither window. A gets one last move because the pointer left it, with
	// unchanged numbers since its origin is (0,0). B was left a step earlier and hears nothing.
	EXPECT_EQ(Drain(a), (Lines{"_MMV 500,500"}));
	EXPECT_EQ(Drain(b), Lines{});
}

TEST_F(KitInput, AHeldButtonKeepsTheMouseWithItsWindow)
{
	test::MouseMove(BPoint(75, 75));
	test::MouseDown(BPoint(75, 75));
	// The pointer is now over A, but B holds the button and gets the move in its own coordinates,
	// 10 - 50 = -40.
	test::MouseMove(BPoint(10, 10));
	// A second button pressed and released during the hold does not end it. The primary release at
	// (12,12) still goes to B, as -38,-38.
	test::MouseDown(BPoint(10, 10), B_SECONDARY_MOUSE_BUTTON);
	test::MouseUp(BPoint(10, 10), B_SECONDARY_MOUSE_BUTTON);
	test::MouseUp(BPoint(12, 12));
	EXPECT_EQ(Drain(b),
		(Lines{"_MMV 25,25", "_MDN 25,25", "_MMV -40,-40", "_MDN -40,-40", "_MUP -40,-40",
			"_MUP -38,-38"}));
	EXPECT_EQ(Drain(a), Lines{});
	// With no button held, routing follows the pointer again.
	test::MouseMove(BPoint(11, 11));
	EXPECT_EQ(Drain(a), (Lines{"_MMV 11,11"}));
}

TEST_F(KitInput, MouseMessagesCarryTheNativeFields)
{
	test::SetModifiers(B_SHIFT_KEY);
	test::MouseMove(BPoint(60, 70));
	test::MouseDown(BPoint(60, 70), B_PRIMARY_MOUSE_BUTTON, 2);
	test::MouseUp(BPoint(60, 70));
	// Called for its sync only; the messages themselves are read in full below.
	Drain(b);
	std::vector<BMessage> all = b->Input();
	ASSERT_GE(all.size(), 3u);
	// Counted from the end, because the modifier change and the move come before the press and the
	// release.
	const BMessage &down = all[all.size() - 2];
	ASSERT_EQ(down.what, B_MOUSE_DOWN);
	int32_t buttons = 0, clicks = 0, mods = 0;
	int64_t when = 0;
	BPoint where;
	EXPECT_EQ(down.FindInt32("buttons", &buttons), B_OK);
	EXPECT_EQ(buttons, 1);
	EXPECT_EQ(down.FindInt32("clicks", &clicks), B_OK);
	EXPECT_EQ(clicks, 2);
	EXPECT_EQ(down.FindInt32("modifiers", &mods), B_OK);
	EXPECT_EQ(mods, (int32_t)B_SHIFT_KEY);
	EXPECT_EQ(down.FindInt64("when", &when), B_OK);
	EXPECT_GT(when, 0);
	EXPECT_EQ(down.FindPoint("where", &where), B_OK);
	// The window's origin is subtracted: 60 - 50 = 10 and 70 - 50 = 20.
	EXPECT_EQ(where, BPoint(10, 20));
	// Through the window, as the engine converts it.
	ASSERT_TRUE(b->Lock());
	EXPECT_EQ(b->ConvertToScreen(where), BPoint(60, 70));
	b->Unlock();
	const BMessage &up = all.back();
	ASSERT_EQ(up.what, B_MOUSE_UP);
	EXPECT_EQ(up.FindInt32("buttons", &buttons), B_OK);
	// A release reports the buttons still held after it, here none.
	EXPECT_EQ(buttons, 0);
}

TEST_F(KitInput, PointerGrabTakesTheMouseAndItsReleaseGivesItBack)
{
	ASSERT_EQ(Mask(a, B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS), B_OK);
	EXPECT_EQ(test::PointerGrab(), idA);
	test::MouseMove(BPoint(140, 140));
	test::Click(BPoint(140, 140));
	// The point is outside A's frame and over B, yet A gets everything. The second move comes from
	// Click, which moves the pointer before it presses.
	EXPECT_EQ(Drain(a), (Lines{"_MMV 140,140", "_MMV 140,140", "_MDN 140,140", "_MUP 140,140"}));
	EXPECT_EQ(Drain(b), Lines{});
	// The engine's ungrab: the same kind without the lock option.
	ASSERT_EQ(Mask(a, B_POINTER_EVENTS, 0), B_OK);
	EXPECT_EQ(test::PointerGrab(), 0);
	// The pointer is over B, and with the grab gone B gets the move as 141 - 50 = 91.
	test::MouseMove(BPoint(141, 141));
	EXPECT_EQ(Drain(b), (Lines{"_MMV 91,91"}));
}

TEST_F(KitInput, GrabsOfTheTwoKindsAreIndependent)
{
	ASSERT_EQ(Mask(a, B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS), B_OK);
	ASSERT_EQ(Mask(a, B_KEYBOARD_EVENTS, B_LOCK_WINDOW_FOCUS), B_OK);
	EXPECT_EQ(test::PointerGrab(), idA);
	EXPECT_EQ(test::KeyboardGrab(), idA);
	ASSERT_EQ(Mask(a, B_KEYBOARD_EVENTS, 0), B_OK);
	EXPECT_EQ(test::PointerGrab(), idA);
	EXPECT_EQ(test::KeyboardGrab(), 0);
	// A newer grab takes over; the old holder's release then changes nothing.
	ASSERT_EQ(Mask(b, B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS), B_OK);
	EXPECT_EQ(test::PointerGrab(), idB);
	// The call succeeds although A no longer holds the grab, and B's grab must survive it.
	ASSERT_EQ(Mask(a, B_POINTER_EVENTS, 0), B_OK);
	EXPECT_EQ(test::PointerGrab(), idB);
	// Hiding releases the grab at once.
	ASSERT_TRUE(b->Lock());
	b->Hide();
	b->Unlock();
	EXPECT_EQ(test::PointerGrab(), 0);
}

TEST_F(KitInput, RefusedEventMaskChangesNothing)
{
	// Only the next request is refused, so the same call made again below succeeds.
	test::RefuseEventMasks(1);
	EXPECT_EQ(Mask(a, B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS), B_ERROR);
	EXPECT_EQ(test::PointerGrab(), 0);
	EXPECT_EQ(Mask(a, B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS), B_OK);
	EXPECT_EQ(test::PointerGrab(), idA);
	// A view that was never added to a window cannot take a grab.
	BView loose(BRect(0, 0, 1, 1), "loose", 0, 0);
	EXPECT_EQ(loose.SetEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS), B_ERROR);
}

TEST_F(KitInput, KeysGoToTheKeyboardGrabElseTheActiveWindow)
{
	// A precondition from SetUp: B was shown last. The keys below go to it without any click.
	ASSERT_EQ(test::ActiveWindow(), idB);
	test::Key(0x3c);	// a
	EXPECT_EQ(Drain(b), (Lines{"_KYD", "_KYU"}));
	ASSERT_EQ(Mask(a, B_KEYBOARD_EVENTS, B_LOCK_WINDOW_FOCUS), B_OK);
	test::Key(0x3c);
	EXPECT_EQ(Drain(a), (Lines{"_KYD", "_KYU"}));
	EXPECT_EQ(Drain(b), Lines{});
	ASSERT_EQ(Mask(a, B_KEYBOARD_EVENTS, 0), B_OK);
	ASSERT_TRUE(b->Lock());
	// Deactivating B does not hand activity to A, so the next key has no receiver.
	b->Activate(false);
	b->Unlock();
	test::Key(0x3c);	// no active window: nobody
	EXPECT_EQ(Drain(a), Lines{});
	EXPECT_EQ(Drain(b), Lines{});
}

// One row of input and the message it must produce. The input is a key code pressed under the
// modifiers, or typed text when that is given.
struct KeyCase {
	const char *name;
	uint32_t modifiers;
	int32_t key;
	const char *text;	// typed text instead of a key when not NULL
	uint32_t what;
	const char *bytes;	// NULL: no "bytes"
	// The number of "byte" entries expected, which may be less than the length of the string: the
	// four-byte row expects all four bytes in "bytes" but three "byte" entries.
	int32_t byteCount;
};

// Caps lock and shift cancel each other for a letter, so both together give "a" again.
const KeyCase kKeys[] = {
	{"plain letter", 0, 0x3c, NULL, B_KEY_DOWN, "a", 1},
	{"shift letter", B_SHIFT_KEY, 0x3c, NULL, B_KEY_DOWN, "A", 1},
	{"caps lock letter", B_CAPS_LOCK, 0x3c, NULL, B_KEY_DOWN, "A", 1},
	{"caps lock and shift", B_CAPS_LOCK | B_SHIFT_KEY, 0x3c, NULL, B_KEY_DOWN, "a", 1},
	{"control letter gives the control code", B_CONTROL_KEY, 0x4e, NULL, B_KEY_DOWN, "\x03", 1},
	{"shifted digit", B_SHIFT_KEY, 0x12, NULL, B_KEY_DOWN, "!", 1},
	{"enter", 0, 0x47, NULL, B_KEY_DOWN, "\n", 1},
	{"a key without character is unmapped", 0, 0x4b, NULL, B_UNMAPPED_KEY_DOWN, NULL, 0},
	{"typed two-byte character", 0, 0, "\xc3\xa9", B_KEY_DOWN, "\xc3\xa9", 2},
	{"typed four-byte character", 0, 0, "\xf0\x9f\x98\x80", B_KEY_DOWN, "\xf0\x9f\x98\x80", 3},
};

// A capital typed as text comes with shift held for it alone, so the key map gives it back.
TEST_F(KitInput, TypedCapitalsHoldShiftForThemselves)
{
	test::Type("A");
	// The same key without shift, pressed after the capital, shows that the shift did not stay
	// down.
	test::Key(0x3c);
	Drain(b);
	std::vector<std::pair<std::string, int32_t>> downs;
	for (const BMessage &each : b->Input()) {
		// Skips the releases and the modifier changes that come with the typed capital.
		if (each.what != B_KEY_DOWN)
			continue;
		const char *bytes = NULL;
		// Starts at -1 so that a missing field cannot pass for "no modifiers".
		int32_t mods = -1;
		EXPECT_EQ(each.FindString("bytes", &bytes), B_OK);
		EXPECT_EQ(each.FindInt32("modifiers", &mods), B_OK);
		downs.emplace_back(bytes != NULL ? bytes : "", mods);
	}
	const std::vector<std::pair<std::string, int32_t>> expected = {
		{"A", (int32_t)(B_SHIFT_KEY | B_LEFT_SHIFT_KEY)}, {"a", 0}};
	EXPECT_EQ(downs, expected);
}

// Inherits the window fixture, so each table row runs with two fresh windows and B active.
class KitKeys : public KitInput, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KitKeys, NativeKeyFields)
{
	const KeyCase &c = GetParam();
	test::SetModifiers(c.modifiers);
	if (c.text != NULL)
		test::Type(c.text);
	else
		test::KeyDown(c.key);
	Drain(b);
	std::vector<BMessage> all = b->Input();
	const BMessage *m = NULL;
	// A row with modifiers first produces a modifier change, which is skipped. Stopping at the
	// first other message picks the press even when typing adds a release after it. The pointer
	// refers into the local vector, which must outlive it.
	for (const BMessage &each : all) {
		if (each.what != B_MODIFIERS_CHANGED) {
			m = &each;
			break;
		}
	}
	ASSERT_NE(m, nullptr);
	EXPECT_EQ(m->what, c.what);
	int32_t key = -1, mods = -1;
	EXPECT_EQ(m->FindInt32("key", &key), B_OK);
	// Typed text belongs to no physical key and reports key code 0.
	EXPECT_EQ(key, c.text != NULL ? 0 : c.key);
	EXPECT_EQ(m->FindInt32("modifiers", &mods), B_OK);
	EXPECT_EQ(mods, (int32_t)c.modifiers);
	const char *bytes = NULL;
	// An unmapped key must carry neither form of the character, so there is nothing further to
	// compare.
	if (c.bytes == NULL) {
		EXPECT_FALSE(m->HasString("bytes"));
		EXPECT_FALSE(m->HasInt8("byte"));
		return;
	}
	ASSERT_EQ(m->FindString("bytes", &bytes), B_OK);
	EXPECT_STREQ(bytes, c.bytes);
	type_code type;
	int32_t count = 0;
	ASSERT_EQ(m->GetInfo("byte", &type, &count), B_OK);
	EXPECT_EQ(type, B_INT8_TYPE);
	EXPECT_EQ(count, c.byteCount);
	for (int32_t i = 0; i < count; i++) {
		int8_t byte;
		ASSERT_EQ(m->FindInt8("byte", i, &byte), B_OK);
		// Both sides are compared as unsigned, so a byte such as 0xc3 matches whether or not plain
		// char is signed.
		EXPECT_EQ((uint8_t)byte, (uint8_t)c.bytes[i]);
	}
}

// Test names may hold only letters, digits and underscores, so "plain letter" becomes
// "plain_letter". Row names must stay distinct after this replacement.
INSTANTIATE_TEST_SUITE_P(Table, KitKeys, ::testing::ValuesIn(kKeys),
	[](const ::testing::TestParamInfo<KeyCase> &info) {
		std::string name;
		for (const char *p = info.param.name; *p != '\0'; p++)
			name += isalnum((unsigned char)*p) ? *p : '_';
		return name;
	});

TEST_F(KitInput, ModifierChangesReachTheActiveWindowWithTheOldValue)
{
	test::SetModifiers(B_SHIFT_KEY | B_CONTROL_KEY);
	test::SetModifiers(B_CONTROL_KEY);
	Drain(b);
	std::vector<BMessage> all = b->Input();
	// One message for each call. The second must name the first call's state as the old value.
	ASSERT_EQ(all.size(), 2u);
	int32_t now = 0, old = 0;
	EXPECT_EQ(all[1].what, B_MODIFIERS_CHANGED);
	EXPECT_EQ(all[1].FindInt32("modifiers", &now), B_OK);
	EXPECT_EQ(all[1].FindInt32("be:old_modifiers", &old), B_OK);
	EXPECT_EQ(now, (int32_t)B_CONTROL_KEY);
	EXPECT_EQ(old, (int32_t)(B_SHIFT_KEY | B_CONTROL_KEY));
	EXPECT_EQ(modifiers(), B_CONTROL_KEY);
}

TEST_F(KitInput, GetMouseGivesViewCoordinatesAndButtons)
{
	test::MouseMove(BPoint(70, 90));
	test::MouseDown(BPoint(70, 90), B_TERTIARY_MOUSE_BUTTON);
	ASSERT_TRUE(b->Lock());
	BPoint where;
	uint32_t buttons = 0;
	viewOf[b]->GetMouse(&where, &buttons, false);
	b->Unlock();
	// The answer is relative to the view: 70 - 50 = 20 and 90 - 50 = 40.
	EXPECT_EQ(where, BPoint(20, 40));
	EXPECT_EQ(buttons, B_TERTIARY_MOUSE_BUTTON);
	test::MouseUp(BPoint(70, 90), B_TERTIARY_MOUSE_BUTTON);
	EXPECT_EQ(test::Buttons(), 0u);
}

TEST_F(KitInput, ViewsGetTheirHooksThroughTheBaseDispatch)
{
	struct Clickable : BView {
		Journal *j;
		Clickable(Journal *journal)
			: BView(BRect(10, 10, 29, 29), "click", B_FOLLOW_NONE, 0), j(journal) {}
		void MouseDown(BPoint p) override { j->Add("down " + format_point(p)); }
		// The string is built from the given length and does not rely on a terminating zero.
		void KeyDown(const char *bytes, int32_t n) override { j->Add("key " + std::string(bytes, (size_t)n)); }
	};
	Journal hooks;
	Clickable *child = new Clickable(&hooks);
	ASSERT_TRUE(b->Lock());
	viewOf[b]->AddChild(child);
	// Key hooks go to the focus view, so without this the typed "x" would not reach the child.
	child->MakeFocus();
	EXPECT_TRUE(child->IsFocus());
	b->Unlock();
	// Both origins are subtracted: 65 - 50 - 10 = 5 and 66 - 50 - 10 = 6.
	test::Click(BPoint(65, 66));
	test::Type("x");
	ASSERT_TRUE(test::Sync());
	EXPECT_EQ(hooks.Events(), (std::vector<std::string>{"down 5,6", "key x"}));
}

TEST(KitKeyMap, KeyMapBuffersAreMallocedCopies)
{
	key_map *map = NULL;
	char *chars = NULL;
	// The tables hold offsets into the character buffer, so the two buffers are used together, but
	// the caller frees each on its own.
	get_key_map(&map, &chars);
	ASSERT_NE(map, nullptr);
	ASSERT_NE(chars, nullptr);
	// A character entry is a length byte followed by the bytes.
	const char *a = chars + map->normal_map[0x3c];
	EXPECT_EQ(a[0], 1);
	EXPECT_EQ(a[1], 'a');
	const char *A = chars + map->shift_map[0x3c];
	EXPECT_EQ(A[1], 'A');
	EXPECT_EQ(chars[map->normal_map[0x4b]], 0);	// left shift gives nothing
	// The added 1 steps over the length byte to the character.
	EXPECT_EQ(chars[map->caps_shift_map[0x3c] + 1], 'a');
	EXPECT_EQ(chars[map->caps_map[0x3c] + 1], 'A');
	free(map);
	free(chars);
}

}  // namespace
}  // namespace kit_test
