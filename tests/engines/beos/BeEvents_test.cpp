// Native window events reaching the library as GUI event messages: window events at the
// library window's messenger, input through the application, every field in its order.

#include <string.h>

#include <string>
#include <vector>

#include <yolxx/app/AppDefs.h>
#include <yolxx/graphics/GuiEvents.h>
#include <yolxx/graphics/Point.h>
#include <yolxx/graphics/Rect.h>
#include <yolxx/kernel/Time.h>

#include "EngineTestUtil.h"
#include "engines/beos/NativeWindow.h"
#include "platform/kit/InterfaceDefs.h"

namespace engine_test {
namespace {

using yolkit::BPoint;
using yolkit::BRect;
using Names = std::vector<std::string>;

// An application with the engine, one shown engine window at (100, 50) sized 200 by 100, and a
// stand-in library window it reports to.
class Events : public EngineFixture {
protected:
	void SetUp() override
	{
		EngineFixture::SetUp();
		fApp = new EngineApplication;
		ASSERT_NE(fApp->Engine(), nullptr);
		fLibraryWindow = new WindowStandIn;
		fLibraryWindow->Run();
		// The last two arguments are extents, one less than the pixel size, so the window ends at
		// (299, 149) on the screen.
		fWindow = MakeWindow(fApp->Engine(), 100, 50, 199, 99);
		ASSERT_NE(fWindow, nullptr);
		fId = ScreenIdOf(fWindow);
		const YMessenger messenger(fLibraryWindow);
		ASSERT_EQ(fWindow->ContactTo(&messenger), Y_OK);
		ASSERT_EQ(fWindow->Show(), Y_OK);
		ASSERT_EQ(fWindow->Activate(true), Y_OK);	// keys go to the active window
		Drain();
		// Taken after the drain, so it is a lower bound for the "when" of each event a test causes
		// itself; Expect compares against it.
		fStart = y_real_time_clock_usecs();
	}

	// Waits until what the kit sent has reached the library window, then forgets it.
	void Drain()
	{
		// The order matters: Sync lets the kit hand over its events first, and the mark is queued
		// behind them, so seeing the mark means that they have arrived. A failed ASSERT leaves
		// only Drain, not its caller.
		ASSERT_TRUE(yolkit::test::Sync());
		YMessage mark('mark');
		ASSERT_EQ(fLibraryWindow->PostMessage(&mark), Y_OK);
		YMessage seen;
		ASSERT_TRUE(fLibraryWindow->WaitFor('mark', &seen));
		// This drops the mark too, so a later Drain waits for its own mark and not for an old one.
		fLibraryWindow->Clear();
	}
	void TearDown() override
	{
		delete fWindow;
		messaging_test::QuitLooper(fLibraryWindow);
		delete fApp;
		EngineFixture::TearDown();
	}

	// The next message of the code (after `skip` of them), with its fields in that order and a
	// "when" of now.
	YMessage Expect(uint32 what, const Names &names, int32 skip = 0)
	{
		YMessage message;
		// WaitFor leaves the message in the window, so asking for a second one of the same code
		// needs a skip of 1. EXPECT is used because ASSERT cannot return from a function with a
		// result; after a failed wait the caller goes on with an empty message.
		EXPECT_TRUE(fLibraryWindow->WaitFor(what, &message, skip)) << what;
		// The whole list is compared, so a missing, extra or misplaced field fails.
		EXPECT_EQ(YMessageInspector::Names(message), names) << what;
		int64 when = 0;
		// Time and origin are checked only if present, because a quit request carries neither.
		// Where they are required, the list of names above has already demanded them.
		if (message.FindInt64(Y_GUI_FIELD_WHEN, &when)) {
			EXPECT_GE(when, fStart);
			EXPECT_LE(when, y_real_time_clock_usecs());
		}
		if (message.HasBool(Y_GUI_FIELD_FROM_GUI, 0)) {
			bool fromGui = false;
			EXPECT_TRUE(message.FindBool(Y_GUI_FIELD_FROM_GUI, &fromGui) && fromGui);
		}
		return message;
	}

	EngineApplication *fApp = nullptr;
	WindowStandIn *fLibraryWindow = nullptr;
	YBeGraphicsWindow *fWindow = nullptr;
	int32 fId = 0;
	int64 fStart = 0;
};

// Gives (-1, -1) after a recorded failure when the field is missing, so the caller's own
// comparison still runs.
YPoint
PointOf(const YMessage &message, const char *name)
{
	YPoint point(-1, -1);
	EXPECT_TRUE(message.FindPoint(name, &point)) << name;
	return point;
}

int32
Int32Of(const YMessage &message, const char *name, int32 index = 0)
{
	int32 value = -1;
	EXPECT_TRUE(message.FindInt32(name, index, &value)) << name;
	return value;
}

// The text "(none)" tells a missing field from an empty string.
std::string
BytesOf(const YMessage &message)
{
	const char *bytes = NULL;
	return message.FindString(Y_GUI_FIELD_BYTES, &bytes) ? bytes : "(none)";
}

// Reads the values from index 0 up to the first missing one. The cast through uint8 undoes the
// sign: 0xe2 is held in an int8 as -30 and comes back as 226.
std::vector<int32>
ByteFields(const YMessage &message)
{
	std::vector<int32> bytes;
	int8 value;
	for (int32 i = 0; message.FindInt8(Y_GUI_FIELD_BYTE, i, &value); i++)
		bytes.push_back((uint8)value);
	return bytes;
}

// These lists are compared in order by Expect. A move has no "clicks", and a release has neither
// "buttons" nor "clicks".
const Names kMouseDown = {"yol:msg_from_gui", "when", "buttons", "clicks", "where", "screen_where"};
const Names kMouseMoved = {"yol:msg_from_gui", "when", "buttons", "where", "screen_where"};
const Names kMouseUp = {"yol:msg_from_gui", "when", "where", "screen_where"};
// A name stands here once however many values it has: "byte" holds three. A key release differs
// only by lacking the repeat count.
const Names kKeyDown = {"yol:msg_from_gui", "when", "key", "modifiers", "yol:key_repeat", "byte",
	"bytes"};
const Names kKeyUp = {"yol:msg_from_gui", "when", "key", "modifiers", "byte", "bytes"};

TEST_F(Events, AClickIsOneMouseDownWithOneClickAndItsPointsBothWays)
{
	// With the window at (100, 50), this screen point is (30.5, 20) inside it. The half pixel
	// shows that the fraction is kept.
	const BPoint where(130.5f, 70);
	yolkit::test::MouseMove(where);
	YMessage moved = Expect(Y_MOUSE_MOVED, kMouseMoved);
	EXPECT_EQ(Int32Of(moved, Y_GUI_FIELD_BUTTONS), 0);
	EXPECT_EQ(PointOf(moved, Y_GUI_FIELD_WHERE), YPoint(30.5f, 20));

	yolkit::test::MouseDown(where, yolkit::B_SECONDARY_MOUSE_BUTTON, 3);
	yolkit::test::MouseUp(where, yolkit::B_SECONDARY_MOUSE_BUTTON);
	YMessage down = Expect(Y_MOUSE_DOWN, kMouseDown);
	EXPECT_EQ(Int32Of(down, Y_GUI_FIELD_BUTTONS), Y_SECONDARY_MOUSE_BUTTON);
	EXPECT_EQ(Int32Of(down, Y_GUI_FIELD_CLICKS), 1);	// whatever the native count
	EXPECT_EQ(PointOf(down, Y_GUI_FIELD_WHERE), YPoint(30.5f, 20));
	EXPECT_EQ(PointOf(down, Y_GUI_FIELD_SCREEN_WHERE), YPoint(130.5f, 70));
	YMessage up = Expect(Y_MOUSE_UP, kMouseUp);
	EXPECT_EQ(PointOf(up, Y_GUI_FIELD_WHERE), YPoint(30.5f, 20));
	EXPECT_EQ(PointOf(up, Y_GUI_FIELD_SCREEN_WHERE), YPoint(130.5f, 70));
	// Counted after the release has arrived, so a second press sent for the native count of 3
	// would show up here.
	EXPECT_EQ(fLibraryWindow->Count(Y_MOUSE_DOWN), 1);
}

TEST_F(Events, KeysWithTheirModifiersBytesAndPlainCharacters)
{
	constexpr int32 kKeyA = 0x3c;
	constexpr int32 kKeyC = 0x4e;
	// "byte" holds the character with its modifiers applied, padded with zeros to three values,
	// while "bytes" holds text. For control and c these are 3 and "c"; the three UTF-8 bytes of
	// the last row fill all three values.
	const struct {
		const char *name;
		uint32 modifiers;	// native
		int32 key;			// 0: type the text
		const char *text;
		uint32 libraryModifiers;
		std::vector<int32> byte;
		std::string bytes;
	} rows[] = {
		{"plain letter", 0, kKeyA, NULL, 0, {'a', 0, 0}, "a"},
		{"shift", yolkit::B_SHIFT_KEY | yolkit::B_LEFT_SHIFT_KEY, kKeyA, NULL, Y_SHIFT_KEY,
			{'A', 0, 0}, "A"},
		{"control c", yolkit::B_CONTROL_KEY | yolkit::B_LEFT_CONTROL_KEY, kKeyC, NULL,
			Y_CONTROL_KEY, {3, 0, 0}, "c"},
		{"command and others dropped",
			yolkit::B_COMMAND_KEY | yolkit::B_OPTION_KEY | yolkit::B_NUM_LOCK, kKeyA, NULL,
			Y_COMMAND_KEY, {'a', 0, 0}, "a"},
		{"multi-byte character", 0, 0, "\xe2\x82\xac", 0, {0xe2, 0x82, 0xac}, "\xe2\x82\xac"},
	};
	int32 seen = 0;
	for (const auto &row : rows) {
		yolkit::test::SetModifiers(row.modifiers);
		if (row.key != 0)
			yolkit::test::Key(row.key);
		else
			yolkit::test::Type(row.text);
		// Earlier rows' messages are still in the window, so the third row skips two of each code.
		// The modifier changes sent in between have another code and do not disturb the count.
		YMessage down = Expect(Y_KEY_DOWN, kKeyDown, seen);
		YMessage up = Expect(Y_KEY_UP, kKeyUp, seen);
		seen++;
		for (const YMessage *m : {&down, &up}) {
			EXPECT_EQ((uint32)Int32Of(*m, Y_GUI_FIELD_MODIFIERS), row.libraryModifiers) << row.name;
			EXPECT_EQ(ByteFields(*m), row.byte) << row.name;
			EXPECT_EQ(BytesOf(*m), row.bytes) << row.name;
		}
		// The row that types text names no key, so there is no code to compare.
		if (row.key != 0) {
			EXPECT_EQ(Int32Of(down, Y_GUI_FIELD_KEY), row.key) << row.name;
		}
		EXPECT_EQ(Int32Of(down, Y_GUI_FIELD_KEY_REPEAT), 0) << row.name;
	}
}

TEST_F(Events, UnmappedKeysAndModifierChanges)
{
	constexpr int32 kLeftShift = 0x4b;
	// A shift key gives no character, so it arrives under the unmapped codes and without "byte",
	// "bytes" or a repeat count.
	yolkit::test::Key(kLeftShift);
	YMessage down = Expect(Y_UNMAPPED_KEY_DOWN, {"yol:msg_from_gui", "when", "key", "modifiers"});
	EXPECT_EQ(Int32Of(down, Y_GUI_FIELD_KEY), kLeftShift);
	Expect(Y_UNMAPPED_KEY_UP, {"yol:msg_from_gui", "when", "key", "modifiers"});

	// Caps Lock has to vanish in the translation: the first message reports shift alone, and the
	// second gives that same translated value as the old one.
	yolkit::test::SetModifiers(yolkit::B_SHIFT_KEY | yolkit::B_CAPS_LOCK);
	yolkit::test::SetModifiers(yolkit::B_CONTROL_KEY);
	const Names names = {"yol:msg_from_gui", "when", "modifiers", "yol:old_modifiers"};
	YMessage first = Expect(Y_MODIFIERS_CHANGED, names);
	EXPECT_EQ(Int32Of(first, Y_GUI_FIELD_MODIFIERS), (int32)Y_SHIFT_KEY);
	EXPECT_EQ(Int32Of(first, Y_GUI_FIELD_OLD_MODIFIERS), 0);
	YMessage second = Expect(Y_MODIFIERS_CHANGED, names, 1);
	EXPECT_EQ(Int32Of(second, Y_GUI_FIELD_MODIFIERS), (int32)Y_CONTROL_KEY);
	EXPECT_EQ(Int32Of(second, Y_GUI_FIELD_OLD_MODIFIERS), (int32)Y_SHIFT_KEY);
}

TEST_F(Events, TheKeyMapGivesOneByteCharactersByShiftAndCapsLock)
{
	// Shift and Caps Lock together cancel out. Control leaves the plain 'c', unlike the "byte"
	// field of a key event. The codes -1 and 128 lie just outside 0 to 127.
	const struct {
		uint32 modifiers;
		int32 key;
		bool found;
		char out;
	} rows[] = {
		{0, 0x3c, true, 'a'},
		{yolkit::B_SHIFT_KEY, 0x3c, true, 'A'},
		{yolkit::B_CAPS_LOCK, 0x3c, true, 'A'},
		{yolkit::B_SHIFT_KEY | yolkit::B_CAPS_LOCK, 0x3c, true, 'a'},
		{yolkit::B_CONTROL_KEY, 0x4e, true, 'c'},
		{0, 0x4b, false, 0},	// a modifier key: no character
		{0, -1, false, 0},
		{0, 128, false, 0},
	};
	for (const auto &row : rows) {
		// Reset for each row, so a refused key must leave no character behind.
		char out = 0;
		EXPECT_EQ(__yol_key_map_char(row.modifiers, row.key, &out), row.found) << row.key;
		EXPECT_EQ(out, row.out) << row.key;
	}
	EXPECT_FALSE(__yol_key_map_char(0, 0x3c, NULL));
}

TEST_F(Events, WindowEventsGoStraightToTheLibraryWindow)
{
	// The new position is reported in screen coordinates, unlike the "where" of the mouse events.
	ASSERT_TRUE(yolkit::test::UserMove(fId, BPoint(120, 60)));
	YMessage moved = Expect(Y_WINDOW_MOVED, {"yol:msg_from_gui", "when", "where"});
	EXPECT_EQ(PointOf(moved, Y_GUI_FIELD_WHERE), YPoint(120, 60));

	ASSERT_TRUE(yolkit::test::UserResize(fId, 149, 79));
	YMessage resized = Expect(Y_WINDOW_RESIZED, {"yol:msg_from_gui", "when", "width", "height"});
	float width = 0, height = 0;
	EXPECT_TRUE(resized.FindFloat(Y_GUI_FIELD_WIDTH, &width));
	EXPECT_TRUE(resized.FindFloat(Y_GUI_FIELD_HEIGHT, &height));
	EXPECT_EQ(width, 149);
	EXPECT_EQ(height, 79);

	// One bit for each workspace: 0x5 is the first and the third.
	ASSERT_TRUE(yolkit::test::UserSetWorkspaces(fId, 0x5));
	YMessage workspaces = Expect(Y_WORKSPACES_CHANGED, {"yol:msg_from_gui", "when", "new"});
	EXPECT_EQ(Int32Of(workspaces, Y_GUI_FIELD_NEW_WORKSPACES), 0x5);

	// SetUp made the window active, so it must lose the focus before a user activation is a
	// change. Drain then forgets what that loss sent.
	ASSERT_EQ(fWindow->Activate(false), Y_OK);
	Drain();
	ASSERT_TRUE(yolkit::test::UserActivate(fId));
	Expect(Y_WINDOW_ACTIVATED, {"yol:msg_from_gui", "when"});

	// Expect finds the oldest message of a code, so an earlier update request would be taken for
	// the one caused by Expose.
	fLibraryWindow->Clear();
	ASSERT_TRUE(yolkit::test::Expose(fId, BRect(10, 20, 30, 40)));
	YMessage update = Expect(Y_UPDATE_REQUESTED, {"yol:msg_from_gui", "when", "yol:frame"});
	YRect frame;
	EXPECT_TRUE(update.FindRect(Y_GUI_FIELD_FRAME, &frame));
	EXPECT_EQ(frame, YRect(10, 20, 30, 40));
	EXPECT_FALSE(update.HasBool(Y_GUI_FIELD_EXPOSE, 0));
}

TEST_F(Events, AUserCloseIsABareQuitRequestAndTheWindowStays)
{
	ASSERT_TRUE(yolkit::test::UserClose(fId));
	// The empty list demands a message with no fields at all, not even the origin and the time.
	Expect(Y_QUIT_REQUESTED, {});
	// Without this wait the next check could pass merely because the close had not been handled
	// yet.
	ASSERT_TRUE(yolkit::test::Sync());
	EXPECT_TRUE(yolkit::test::Window(fId, NULL));
	EXPECT_EQ(fWindow->Hide(), Y_OK);	// still serving
}

TEST_F(Events, NothingIsSentWithoutAContact)
{
	ASSERT_EQ(fWindow->ContactTo(NULL), Y_OK);
	yolkit::test::Click(BPoint(150, 70));
	yolkit::test::Key(0x3c);
	ASSERT_TRUE(yolkit::test::UserMove(fId, BPoint(0, 0)));
	ASSERT_TRUE(yolkit::test::Expose(fId, BRect(0, 0, 5, 5)));
	ASSERT_TRUE(yolkit::test::Sync());
	// Whatever the application forwards has been forwarded once the application answers.
	YMessage ping(Y_NO_REPLY), reply;
	ASSERT_EQ(yol_app_messenger.SendMessage(&ping, &reply), -1);
	YMessage mark('mark');
	ASSERT_EQ(fLibraryWindow->PostMessage(&mark), Y_OK);
	YMessage seen;
	ASSERT_TRUE(fLibraryWindow->WaitFor('mark', &seen));
	// The exact list proves the silence: one forwarded input or window event would stand beside
	// the mark.
	EXPECT_EQ(fLibraryWindow->Whats(), std::vector<uint32>{'mark'});
}

}	// namespace
}	// namespace engine_test
