// Fields, copies, routing and the debug print of YMessage.

#include <yolxx/app/Message.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <yolxx/app/AppDefs.h>
#include <yolxx/app/Handler.h>
#include <yolxx/app/Messenger.h>
#include <yolxx/kernel/Port.h>
#include <yolxx/kernel/Thread.h>
#include <yolxx/kernel/Time.h>
#include <yolxx/support/Printf.h>

#include "app/MessageTestUtil.h"
#include "support/Alloc.h"

using message_test::Code;
using message_test::FlatBytes;

namespace {

// Stamp a copy carries for an address it dropped. It differs from a new message, whose stamps are
// 0, so the two states can be told apart even though their tokens are both Y_MAXUINT64.
const int64 kNoStamp = INT64_MAX;

// Returns what PrintToStream writes to stdout, as text. It relies on googletest's internal
// capture, which redirects the stdout descriptor, so captures must not be nested and nothing else
// should print in between.
std::string
Printed(const YMessage &message)
{
	// Text still in the stdio buffer would otherwise be written into the capture and lead the
	// result. The flush after printing is needed for the opposite reason: the message's own text
	// must reach the descriptor before the capture is read.
	fflush(stdout);
	testing::internal::CaptureStdout();
	message.PrintToStream();
	fflush(stdout);
	return testing::internal::GetCapturedStdout();
}

// How the library's own engine prints a pointer.
std::string
PointerText(const void *pointer)
{
	// The result is malloc memory, so it goes back through free, and a failed allocation becomes
	// an empty string. Going through the library's formatter keeps the expected text equal to the
	// printed one even where the C library would spell %p differently.
	char *text = y_strdup_printf("%p", pointer);
	std::string result = text != NULL ? text : "";
	free(text);
	return result;
}

// Both constructors must give the same routing and differ in the code alone. Y_MAXUINT64 stands
// for no token, the team is the current one, and both stamps are 0 rather than the INT64_MAX that
// dropped addresses get.
TEST(Message, NewMessageIsEmptyWithInitialRouting)
{
	YMessage plain;
	YMessage coded(0x5F4D444E);
	EXPECT_EQ(plain.what, 0u);
	EXPECT_EQ(coded.what, 0x5F4D444Eu);
	for (const YMessage *m : {&plain, &coded}) {
		EXPECT_TRUE(m->IsEmpty());
		EXPECT_EQ(YMessageInspector::Team(*m), yol_get_current_team_id());
		EXPECT_EQ(YMessageInspector::TargetToken(*m), Y_MAXUINT64);
		EXPECT_EQ(YMessageInspector::TargetStamp(*m), 0);
		EXPECT_EQ(YMessageInspector::ReplyToken(*m), Y_MAXUINT64);
		EXPECT_EQ(YMessageInspector::ReplyStamp(*m), 0);
		EXPECT_EQ(YMessageInspector::ReplyPort(*m), nullptr);
		EXPECT_FALSE(m->IsReply());
		EXPECT_FALSE(m->WasDelivered());
		EXPECT_FALSE(m->IsSourceWaiting());
	}
}

// Each family: add two values, find both, replace the second, remove the first.
struct Family {
	// Shown by SCOPED_TRACE, so that a failure inside the shared test body names the family it
	// came from.
	const char *name;
	uint32 type;
	std::function<bool(YMessage &, int)> add;		// adds value number n
	// Takes the message, the item index and then the value number. Both numbers are integers, so
	// swapping them compiles without complaint.
	std::function<bool(YMessage &, int32, int)> replace;
	// False when the item is missing as well as when its value differs. The find result is tested
	// first, so the local variable is not read unless it was filled.
	std::function<bool(const YMessage &, int32, int)> holds;	// item index holds value n
	std::function<bool(YMessage &, int32)> remove;
	std::function<bool(const YMessage &, int32)> has;
};

// Builds one row for each typed group of calls. The callbacks work on a single field named "f",
// and value number n is derived the same way in add, replace and holds, so a new row must keep the
// three in step. Numbers 0 to 3 are used.
std::vector<Family>
Families()
{
	// These are static because the callbacks outlive this function and use them without capturing;
	// plain locals would not compile there. Text number 2 is the empty string, so replacing with
	// value 2 also shows that "" is a real value, unlike NULL.
	static const char *const kTexts[] = {"zero", "one", "", "three"};
	static int pointees[4];
	// The int32 and int64 values start at a limit of their type, so a value cut to a narrower type
	// would be noticed. Comparing floats with == is right here, since both sides come from the
	// same expression. For bool, values 0 and 2 are both false and value 1 is true.
	return {
		{"bool", Y_BOOL_TYPE, [](YMessage &m, int n) { return m.AddBool("f", n % 2); },
			[](YMessage &m, int32 i, int n) { return m.ReplaceBool("f", i, n % 2); },
			[](const YMessage &m, int32 i, int n) { bool v; return m.FindBool("f", i, &v) && v == (n % 2); },
			[](YMessage &m, int32 i) { return m.RemoveBool("f", i); },
			[](const YMessage &m, int32 i) { return m.HasBool("f", i); }},
		{"int8", Y_INT8_TYPE, [](YMessage &m, int n) { return m.AddInt8("f", (int8)(-100 + n)); },
			[](YMessage &m, int32 i, int n) { return m.ReplaceInt8("f", i, (int8)(-100 + n)); },
			[](const YMessage &m, int32 i, int n) { int8 v; return m.FindInt8("f", i, &v) && v == -100 + n; },
			[](YMessage &m, int32 i) { return m.RemoveInt8("f", i); },
			[](const YMessage &m, int32 i) { return m.HasInt8("f", i); }},
		{"int16", Y_INT16_TYPE, [](YMessage &m, int n) { return m.AddInt16("f", (int16)(-30000 + n)); },
			[](YMessage &m, int32 i, int n) { return m.ReplaceInt16("f", i, (int16)(-30000 + n)); },
			[](const YMessage &m, int32 i, int n) { int16 v; return m.FindInt16("f", i, &v) && v == -30000 + n; },
			[](YMessage &m, int32 i) { return m.RemoveInt16("f", i); },
			[](const YMessage &m, int32 i) { return m.HasInt16("f", i); }},
		{"int32", Y_INT32_TYPE, [](YMessage &m, int n) { return m.AddInt32("f", INT32_MIN + n); },
			[](YMessage &m, int32 i, int n) { return m.ReplaceInt32("f", i, INT32_MIN + n); },
			[](const YMessage &m, int32 i, int n) { int32 v; return m.FindInt32("f", i, &v) && v == INT32_MIN + n; },
			[](YMessage &m, int32 i) { return m.RemoveInt32("f", i); },
			[](const YMessage &m, int32 i) { return m.HasInt32("f", i); }},
		{"int64", Y_INT64_TYPE, [](YMessage &m, int n) { return m.AddInt64("f", INT64_MAX - n); },
			[](YMessage &m, int32 i, int n) { return m.ReplaceInt64("f", i, INT64_MAX - n); },
			[](const YMessage &m, int32 i, int n) { int64 v; return m.FindInt64("f", i, &v) && v == INT64_MAX - n; },
			[](YMessage &m, int32 i) { return m.RemoveInt64("f", i); },
			[](const YMessage &m, int32 i) { return m.HasInt64("f", i); }},
		{"float", Y_FLOAT_TYPE, [](YMessage &m, int n) { return m.AddFloat("f", 0.5f + n); },
			[](YMessage &m, int32 i, int n) { return m.ReplaceFloat("f", i, 0.5f + n); },
			[](const YMessage &m, int32 i, int n) { float v; return m.FindFloat("f", i, &v) && v == 0.5f + n; },
			[](YMessage &m, int32 i) { return m.RemoveFloat("f", i); },
			[](const YMessage &m, int32 i) { return m.HasFloat("f", i); }},
		{"double", Y_DOUBLE_TYPE, [](YMessage &m, int n) { return m.AddDouble("f", 1e300 * n); },
			[](YMessage &m, int32 i, int n) { return m.ReplaceDouble("f", i, 1e300 * n); },
			[](const YMessage &m, int32 i, int n) { double v; return m.FindDouble("f", i, &v) && v == 1e300 * n; },
			[](YMessage &m, int32 i) { return m.RemoveDouble("f", i); },
			[](const YMessage &m, int32 i) { return m.HasDouble("f", i); }},
		{"string", Y_STRING_TYPE, [](YMessage &m, int n) { return m.AddString("f", kTexts[n]); },
			[](YMessage &m, int32 i, int n) { return m.ReplaceString("f", i, kTexts[n]); },
			[](const YMessage &m, int32 i, int n) {
				// Strings can be read in two ways, as a pointer into the message and as a YString,
				// and both must give the same text. The type of the last argument selects the
				// overload.
				const char *v;
				YString s;
				return m.FindString("f", i, &v) && strcmp(v, kTexts[n]) == 0
					&& m.FindString("f", i, &s) && s.Compare(kTexts[n]) == 0;
			},
			[](YMessage &m, int32 i) { return m.RemoveString("f", i); },
			[](const YMessage &m, int32 i) { return m.HasString("f", i); }},
		{"point", Y_POINT_TYPE, [](YMessage &m, int n) { return m.AddPoint("f", YPoint(n, -n)); },
			[](YMessage &m, int32 i, int n) { return m.ReplacePoint("f", i, YPoint(n, -n)); },
			[](const YMessage &m, int32 i, int n) { YPoint v; return m.FindPoint("f", i, &v) && v == YPoint(n, -n); },
			[](YMessage &m, int32 i) { return m.RemovePoint("f", i); },
			[](const YMessage &m, int32 i) { return m.HasPoint("f", i); }},
		{"rect", Y_RECT_TYPE, [](YMessage &m, int n) { return m.AddRect("f", YRect(n, 1, 2, 3.5f)); },
			[](YMessage &m, int32 i, int n) { return m.ReplaceRect("f", i, YRect(n, 1, 2, 3.5f)); },
			[](const YMessage &m, int32 i, int n) { YRect v; return m.FindRect("f", i, &v) && v == YRect(n, 1, 2, 3.5f); },
			[](YMessage &m, int32 i) { return m.RemoveRect("f", i); },
			[](const YMessage &m, int32 i) { return m.HasRect("f", i); }},
		{"pointer", Y_POINTER_TYPE, [](YMessage &m, int n) { return m.AddPointer("f", &pointees[n]); },
			[](YMessage &m, int32 i, int n) { return m.ReplacePointer("f", i, &pointees[n]); },
			[](const YMessage &m, int32 i, int n) { void *v; return m.FindPointer("f", i, &v) && v == &pointees[n]; },
			[](YMessage &m, int32 i) { return m.RemovePointer("f", i); },
			[](const YMessage &m, int32 i) { return m.HasPointer("f", i); }},
		{"message", Y_MESSAGE_TYPE,
			[](YMessage &m, int n) { YMessage inner(100 + n); inner.AddInt32("n", n); return m.AddMessage("f", &inner); },
			[](YMessage &m, int32 i, int n) { YMessage inner(100 + n); inner.AddInt32("n", n); return m.ReplaceMessage("f", i, &inner); },
			[](const YMessage &m, int32 i, int n) {
				// Checks the code and a field of the nested message, so a result that restored
				// only its header would fail. For value 1 the code is 101 and "n" is 1.
				YMessage inner;
				int32 v;
				return m.FindMessage("f", i, &inner) && inner.what == (uint32)(100 + n)
					&& inner.FindInt32("n", &v) && v == n;
			},
			[](YMessage &m, int32 i) { return m.RemoveMessage("f", i); },
			[](const YMessage &m, int32 i) { return m.HasMessage("f", i); }},
	};
}

// Runs one script over the whole table. Traced by value number, the items go from [0, 1] to [0, 2]
// by the replace, to [2] by the first remove, and then the field is gone.
TEST(Message, EveryFamilyAddsFindsReplacesAndRemoves)
{
	for (const Family &family : Families()) {
		SCOPED_TRACE(family.name);
		YMessage m;
		ASSERT_TRUE(family.add(m, 0));
		ASSERT_TRUE(family.add(m, 1));
		EXPECT_EQ(m.CountItems("f", family.type), 2);
		uint32 type = 0;
		EXPECT_TRUE(m.TypeAt("f", 0, &type));
		EXPECT_EQ(type, family.type);
		EXPECT_TRUE(family.holds(m, 0, 0));
		EXPECT_TRUE(family.holds(m, 1, 1));
		// Two items have indexes 0 and 1, so 2 is the first index past the end. Neither it nor a
		// negative index may match.
		EXPECT_FALSE(family.holds(m, 2, 1));
		EXPECT_FALSE(family.has(m, 2));
		EXPECT_FALSE(family.has(m, -1));

		EXPECT_TRUE(family.replace(m, 1, 2));
		// Replacing past the end fails and does not append, which the later removals depend on.
		EXPECT_FALSE(family.replace(m, 2, 3));
		EXPECT_TRUE(family.holds(m, 1, 2));
		EXPECT_TRUE(family.holds(m, 0, 0));

		EXPECT_TRUE(family.remove(m, 0));
		// Removing item 0 moves the later items down, so the value that was at index 1 is now at 0
		// and index 1 no longer exists.
		EXPECT_TRUE(family.holds(m, 0, 2));
		EXPECT_FALSE(family.remove(m, 1));
		EXPECT_TRUE(family.remove(m, 0));
		EXPECT_TRUE(m.IsEmpty());
		// A missing name counts as -1, not 0. Callers that loop up to the count are unaffected,
		// but a comparison with 0 would miss it.
		EXPECT_EQ(m.CountItems("f", family.type), -1);
		EXPECT_EQ(m.CountTypesByName("f"), -1);
	}
}

// The calls without an index act on item 0 alone: the replace changes 7 to 9 and leaves the 8
// behind it.
TEST(Message, FindWithoutIndexReadsTheFirstItem)
{
	YMessage m;
	m.AddInt32("n", 7);
	m.AddInt32("n", 8);
	m.AddString("s", "first");
	int32 n = 0;
	const char *s = NULL;
	EXPECT_TRUE(m.FindInt32("n", &n));
	EXPECT_EQ(n, 7);
	EXPECT_TRUE(m.FindString("s", &s));
	EXPECT_STREQ(s, "first");
	EXPECT_TRUE(m.ReplaceInt32("n", 9));
	EXPECT_TRUE(m.FindInt32("n", 0, &n));
	EXPECT_EQ(n, 9);
	// A NULL result only asks whether the item is there.
	EXPECT_TRUE(m.FindInt32("n", 1, NULL));
	EXPECT_FALSE(m.FindInt32("n", 2, NULL));
	// The cast is needed because a bare NULL would fit both the const char ** and the YString *
	// overload.
	EXPECT_TRUE(m.FindString("s", (const char **)NULL));
}

// The first add fixes the type of a name. Adding, finding, replacing or removing with another type
// fails and leaves the field alone, and counting with the wrong type gives -1, just as for a
// missing name.
TEST(Message, ANameHoldsOneType)
{
	YMessage m;
	EXPECT_TRUE(m.AddInt32("a", 1));
	EXPECT_FALSE(m.AddString("a", "x"));
	EXPECT_EQ(m.CountItems("a", Y_INT32_TYPE), 1);
	EXPECT_EQ(m.CountItems("a", Y_STRING_TYPE), -1);
	EXPECT_FALSE(m.FindString("a", (const char **)NULL));
	EXPECT_FALSE(m.RemoveData("a", Y_STRING_TYPE));
	EXPECT_FALSE(m.ReplaceString("a", "x"));
	EXPECT_EQ(m.CountTypesByName("a"), 1);
}

// Bad arguments are refused before anything changes. The first half shows that failed adds leave
// no empty field behind, the second that failed replaces keep the old value.
TEST(Message, NullNamesAndValuesFail)
{
	YMessage m;
	int32 value;
	EXPECT_FALSE(m.AddInt32(NULL, 1));
	EXPECT_FALSE(m.AddData(NULL, Y_ANY_TYPE, "x", 1, true));
	EXPECT_FALSE(m.AddString("s", (const char *)NULL));
	// A default YString counts as NULL here and is refused, while the text "" is accepted as a
	// value.
	EXPECT_FALSE(m.AddString("s", YString()));
	EXPECT_FALSE(m.AddPointer("p", NULL));
	EXPECT_FALSE(m.AddMessage("m", NULL));
	EXPECT_FALSE(m.AddData("d", Y_ANY_TYPE, NULL, 4, true));
	// With the last argument false the item is the pointer itself, so NULL is refused even at size
	// 0. A copied item may be NULL with size 0, which makes an item without data.
	EXPECT_FALSE(m.AddData("d", Y_ANY_TYPE, NULL, 0, false));
	EXPECT_TRUE(m.IsEmpty());
	EXPECT_FALSE(m.FindInt32(NULL, &value));
	EXPECT_EQ(m.CountItems(NULL, Y_INT32_TYPE), -1);
	EXPECT_EQ(m.CountTypesByName(NULL), -1);
	EXPECT_FALSE(m.RemoveData(NULL));
	uint32 type;
	EXPECT_FALSE(m.TypeAt(NULL, 0, &type));

	ASSERT_TRUE(m.AddString("s", "x"));
	ASSERT_TRUE(m.AddPointer("p", &value));
	EXPECT_FALSE(m.ReplaceString("s", (const char *)NULL));
	EXPECT_FALSE(m.ReplaceString("s", 0, YString()));
	EXPECT_FALSE(m.ReplacePointer("p", NULL));
	EXPECT_FALSE(m.ReplaceMessage("p", NULL));
	const char *s;
	EXPECT_TRUE(m.FindString("s", &s));
	EXPECT_STREQ(s, "x");
}

// An item can exist with no bytes. FindData and the NULL queries report it as present, but a typed
// find that wants a value has nothing to give and fails.
TEST(Message, AnItemWithoutDataExistsButHoldsNoValue)
{
	YMessage m;
	ASSERT_TRUE(m.AddData("n", Y_INT32_TYPE, NULL, 0, true));
	// Both results start with values that cannot be right, so the checks prove that FindData
	// writes NULL and 0 instead of leaving them untouched.
	const void *data = &m;
	int32 size = -5;
	EXPECT_TRUE(m.FindData("n", Y_INT32_TYPE, &data, &size));
	EXPECT_EQ(data, nullptr);
	EXPECT_EQ(size, 0);
	EXPECT_TRUE(m.HasInt32("n", 0));
	int32 value = 3;
	EXPECT_FALSE(m.FindInt32("n", &value));
	// A failed find leaves the caller's variable alone, so a default set beforehand survives.
	EXPECT_EQ(value, 3);
	EXPECT_TRUE(m.FindInt32("n", NULL));

	ASSERT_TRUE(m.AddData("m", Y_MESSAGE_TYPE, NULL, 0, true));
	// Messages are stricter than int32: HasMessage is false for an item without data, though
	// HasData still sees it.
	EXPECT_FALSE(m.HasMessage("m", 0));
	YMessage inner;
	EXPECT_FALSE(m.FindMessage("m", &inner));
	EXPECT_TRUE(m.HasData("m", Y_MESSAGE_TYPE, 0));
}

// An item added with copying off gives back the caller's own address and size -1, so -1 must not
// be used as a length. A copied item gives an address inside the message and its true size.
TEST(Message, KeptPointersReportSizeMinusOne)
{
	YMessage m;
	int target = 0;
	char block[3] = {1, 2, 3};
	ASSERT_TRUE(m.AddPointer("p", &target));
	ASSERT_TRUE(m.AddData("d", Y_ANY_TYPE, block, 3, true));
	ASSERT_TRUE(m.AddData("k", Y_ANY_TYPE, block, 3, false));
	const void *data;
	int32 size;
	ASSERT_TRUE(m.FindData("p", Y_POINTER_TYPE, &data, &size));
	EXPECT_EQ(data, &target);
	EXPECT_EQ(size, -1);
	ASSERT_TRUE(m.FindData("d", Y_ANY_TYPE, 0, &data, &size));
	EXPECT_NE(data, block);
	EXPECT_EQ(size, 3);
	EXPECT_EQ(memcmp(data, block, 3), 0);
	ASSERT_TRUE(m.FindData("k", Y_ANY_TYPE, &data, NULL));
	EXPECT_EQ(data, block);
	EXPECT_TRUE(m.FindData("k", Y_ANY_TYPE, NULL, NULL));
}

// The size rule depends on the type and applies to copied data, in AddData and ReplaceData alike.
// Types without a fixed layout, such as Y_ANY_TYPE or an unknown code, take any size.
TEST(Message, CopiedItemsOfFixedSizeTypesMustHaveTheirSize)
{
	uint8 bytes[64] = {};
	// The messenger data begins with a 32-bit count of the bytes after it: 44 bytes in total less
	// the 4 of the count makes 40. The second buffer says 41, so it is refused although its size
	// is right.
	const uint32 forty = 40;
	uint8 messenger[44] = {};
	memcpy(messenger, &forty, 4);
	uint8 badMessenger[44] = {};
	const uint32 fortyOne = 41;
	memcpy(badMessenger, &fortyOne, 4);
	struct Case {
		uint32 type;
		const void *data;
		uint32 size;
		bool accepted;
	};
	// For strings the last byte must be the terminator: "ab" passes with size 3 and fails with
	// size 2, which ends at 'b'. A zero byte inside is allowed, so "a\0b" passes with size 4.
	const Case cases[] = {
		{Y_BOOL_TYPE, bytes, 1, true}, {Y_BOOL_TYPE, bytes, 2, false},
		{Y_INT8_TYPE, bytes, 1, true}, {Y_INT8_TYPE, bytes, 4, false},
		{Y_INT16_TYPE, bytes, 2, true}, {Y_INT16_TYPE, bytes, 1, false},
		{Y_INT32_TYPE, bytes, 4, true}, {Y_INT32_TYPE, bytes, 1, false},
		{Y_INT32_TYPE, bytes, 8, false}, {Y_FLOAT_TYPE, bytes, 4, true},
		{Y_FLOAT_TYPE, bytes, 3, false}, {Y_INT64_TYPE, bytes, 8, true},
		{Y_INT64_TYPE, bytes, 7, false}, {Y_DOUBLE_TYPE, bytes, 8, true},
		{Y_DOUBLE_TYPE, bytes, 9, false}, {Y_POINT_TYPE, bytes, 8, true},
		{Y_POINT_TYPE, bytes, 16, false}, {Y_RECT_TYPE, bytes, 16, true},
		{Y_RECT_TYPE, bytes, 8, false}, {Y_STRING_TYPE, "ab", 3, true},
		{Y_STRING_TYPE, "ab", 2, false}, {Y_STRING_TYPE, "a\0b", 4, true},
		{Y_MESSENGER_TYPE, messenger, 44, true}, {Y_MESSENGER_TYPE, messenger, 43, false},
		{Y_MESSENGER_TYPE, badMessenger, 44, false}, {Y_ANY_TYPE, bytes, 5, true},
		{Y_MIME_TYPE, bytes, 64, true}, {Y_POINTER_TYPE, bytes, 3, true},
		{0x12345678, bytes, 1, true},
		// No data fits every type.
		{Y_INT32_TYPE, NULL, 0, true}, {Y_STRING_TYPE, NULL, 0, true},
		{Y_MESSENGER_TYPE, NULL, 0, true},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << std::hex << c.type << " size " << std::dec << c.size);
		YMessage m;
		EXPECT_EQ(m.AddData("f", c.type, c.data, c.size, true), c.accepted);
		// Gives the replace an item to act on. Size 0 fits whatever the type, even with a pointer
		// that is not NULL, so this holds for the refused cases too.
		ASSERT_TRUE(m.AddData("g", c.type, bytes, 0, true));
		EXPECT_EQ(m.ReplaceData("g", c.type, c.data, c.size, true), c.accepted);
		// Kept pointers are the caller's memory: no size applies.
		EXPECT_TRUE(m.AddData("k", c.type, bytes, c.size, false));
	}
}

// The size asked for is 2147483648, one more than the int32 that FindData reports sizes in can
// hold. The source is a single byte, so copying before the check would read far past it.
TEST(Message, CopiedItemsAreAtMost2GiB)
{
	YMessage m;
	uint8 byte = 0;
	// Refused before a byte is read.
	EXPECT_FALSE(m.AddData("big", Y_ANY_TYPE, &byte, 0x80000000u, true));
	EXPECT_TRUE(m.IsEmpty());
}

// A field with no items does not exist. RemoveData with an index takes one item, while the forms
// without an index take the whole field, as with both items of "b".
TEST(Message, RemovingTheLastItemRemovesTheName)
{
	YMessage m;
	m.AddInt32("a", 1);
	m.AddInt32("b", 2);
	m.AddInt32("b", 3);
	EXPECT_TRUE(m.RemoveData("a", Y_INT32_TYPE, 0));
	EXPECT_FALSE(m.HasData("a", Y_INT32_TYPE, 0));
	EXPECT_EQ(m.CountTypesByName("a"), -1);
	EXPECT_FALSE(m.RemoveData("a", Y_INT32_TYPE, 0));
	EXPECT_FALSE(m.RemoveData("b", Y_STRING_TYPE));
	EXPECT_TRUE(m.RemoveData("b", Y_INT32_TYPE));
	EXPECT_TRUE(m.IsEmpty());
	m.AddInt32("c", 1);
	EXPECT_TRUE(m.RemoveData("c"));
	EXPECT_FALSE(m.RemoveData("c"));
	EXPECT_TRUE(m.IsEmpty());
}

TEST(Message, RenameFollowsItsRules)
{
	YMessage empty;
	// Renaming to the same name succeeds even when there is no such field, so equal names are
	// settled before the lookup.
	EXPECT_TRUE(empty.Rename("a", "a"));
	EXPECT_FALSE(empty.Rename("a", "b"));
	EXPECT_FALSE(empty.Rename(NULL, "b"));
	EXPECT_FALSE(empty.Rename("a", NULL));

	YMessage m;
	m.AddInt32("a", 1);
	m.AddInt32("a", 2);
	m.AddString("b", "x");
	m.AddBool("c", true);
	// Renaming never merges or overwrites: a name already in use is refused, and both fields stay
	// as they were.
	EXPECT_FALSE(m.Rename("a", "b"));
	EXPECT_TRUE(m.Rename("a", "a much longer name than before"));
	EXPECT_EQ(m.CountTypesByName("a"), -1);
	int32 value;
	EXPECT_TRUE(m.FindInt32("a much longer name than before", 1, &value));
	EXPECT_EQ(value, 2);
	// The empty string is a valid name, unlike NULL. The debug print shows it as NULL all the
	// same.
	EXPECT_TRUE(m.Rename("c", ""));
	EXPECT_TRUE(m.HasBool("", 0));
	// The renamed field keeps its place, and the flat size follows the new names.
	EXPECT_EQ(Printed(m).substr(Printed(m).find("a much")), "a much longer name than before[1]:\tINT32\t1\n"
		"a much longer name than before[2]:\tINT32\t2\nb[1]:\tSTRING\t\"x\"\nNULL[1]:\tBOOL\ttrue\n");
	EXPECT_EQ(FlatBytes(m).size(), m.FlattenedSize());
	// A round trip shows that the renamed fields are stored under their new names and that their
	// order is kept.
	YMessage back;
	ASSERT_TRUE(back.Unflatten(FlatBytes(m).data(), m.FlattenedSize()));
	EXPECT_EQ(FlatBytes(back), FlatBytes(m));
}

// The name index must follow each add, removal and rename, or lookups would miss fields or return
// the wrong one. The index is checked through its effects: existing names are found with their own
// values and old names are not.
TEST(Message, ManyFieldsStayFindableThroughAddsRemovesAndRenames)
{
	const int kFields = 2000;
	YMessage m;
	char name[32];
	for (int i = 0; i < kFields; i++) {
		snprintf(name, sizeof(name), "field %d", i);
		ASSERT_TRUE(m.AddInt32(name, i));
	}
	EXPECT_TRUE(YMessageInspector::HasIndex(m));
	for (int i = 0; i < kFields; i += 2) {
		snprintf(name, sizeof(name), "field %d", i);
		ASSERT_TRUE(m.RemoveData(name));
	}
	// After this loop the even numbers are gone, 1, 5, 9 and so on are renamed, and 3, 7, 11 and
	// so on keep their names.
	for (int i = 1; i < kFields; i += 4) {
		char renamed[32];
		snprintf(name, sizeof(name), "field %d", i);
		snprintf(renamed, sizeof(renamed), "renamed %d", i);
		ASSERT_TRUE(m.Rename(name, renamed));
	}
	for (int i = 0; i < kFields; i++) {
		SCOPED_TRACE(i);
		snprintf(name, sizeof(name), i % 4 == 1 ? "renamed %d" : "field %d", i);
		int32 value = -1;
		// For example, 5 is found as "renamed 5" and 7 as "field 7", while "field 6" is not found.
		EXPECT_EQ(m.FindInt32(name, &value), i % 2 == 1);
		if (i % 2 == 1) {
			EXPECT_EQ(value, i);
		}
	}
	// Down to a few fields, scanning is enough.
	for (int i = 1; i < kFields - 8; i += 2) {
		snprintf(name, sizeof(name), i % 4 == 1 ? "renamed %d" : "field %d", i);
		ASSERT_TRUE(m.RemoveData(name));
	}
	// The loop stops before 1992, so 1993, 1995, 1997 and 1999 remain. With four fields the index
	// has been dropped, and the lookup below must work without it.
	EXPECT_FALSE(YMessageInspector::HasIndex(m));
	int32 value;
	EXPECT_TRUE(m.FindInt32("field 1999", &value));
	EXPECT_EQ(value, 1999);
}

// The index only speeds lookups up, so failing to allocate it must not fail the add. The message
// goes on by scanning its fields and gets its index on a later add.
TEST(Message, LookupsWorkWhenTheIndexCannotBeAllocated)
{
	YMessage m;
	auto name = [](int i) { return "n" + std::to_string(i); };
	auto addUpTo = [&](int from, int to) {
		for (int i = from; i < to; i++)
			m.AddInt32(name(i).c_str(), i);
	};
	auto findsUpTo = [&](int count) {
		for (int i = 0; i < count; i++) {
			int32 value = -1;
			if (!m.FindInt32(name(i).c_str(), &value) || value != i)
				return false;
		}
		return true;
	};
	addUpTo(0, 8);
	{
		// The ninth field grows the field array, makes the field (its value inside) and then
		// wants the index; the index alone fails.
		YolAllocFailure failing(3, 1);
		// The injected failure hits the third allocation and just that one. If AddInt32 came to
		// allocate in another order or number, the failure would land elsewhere, so the arguments
		// above must follow such a change.
		ASSERT_TRUE(m.AddInt32("n8", 8));
	}
	EXPECT_FALSE(YMessageInspector::HasIndex(m));
	EXPECT_TRUE(findsUpTo(9));
	addUpTo(9, 40);
	EXPECT_TRUE(YMessageInspector::HasIndex(m));
	EXPECT_TRUE(findsUpTo(40));
}

// Callers may hold a found string while they add to the message. A hundred more items in the same
// field and a hundred new fields make the arrays grow, and the text must stay at the same address
// throughout.
TEST(Message, StringPointersStayValidUntilTheItemChanges)
{
	YMessage m;
	m.AddString("s", "kept");
	const char *kept;
	ASSERT_TRUE(m.FindString("s", &kept));
	for (int i = 0; i < 100; i++)
		m.AddString("s", "more");
	for (int i = 0; i < 100; i++) {
		char name[16];
		snprintf(name, sizeof(name), "x%d", i);
		m.AddInt8(name, 1);
	}
	EXPECT_STREQ(kept, "kept");
	const char *again;
	ASSERT_TRUE(m.FindString("s", &again));
	EXPECT_EQ(again, kept);
}

TEST(Message, MakeEmptyKeepsTheRouting)
{
	YMessage m(Code("abcd"));
	YMessageInspector::SetTarget(m, 5, 6);
	m.AddInt32("a", 1);
	m.MakeEmpty();
	EXPECT_TRUE(m.IsEmpty());
	EXPECT_EQ(m.what, Code("abcd"));
	EXPECT_EQ(YMessageInspector::TargetToken(m), 5u);
	// The header alone: 4 bytes of length, 4 of code, 8 of team, 32 for the two tokens and two
	// stamps, 4 of port marker, 1 of reply flag and 8 of record count make 61.
	EXPECT_EQ(m.FlattenedSize(), 61u);
	EXPECT_TRUE(m.AddInt32("a", 2));
}

TEST(Message, CopiesKeepFieldsAndAddressesOfThisTeam)
{
	int pointee = 0;
	YMessage source(Code("copy"));
	source.AddInt32("n", 1);
	source.AddString("s", "text");
	source.AddPointer("p", &pointee);
	YMessageInspector::SetTarget(source, 11, 12);
	YMessageInspector::SetReply(source, 21, 22);
	YMessageInspector::SetIsReply(source, true);

	YMessage copy(source);
	YMessage assigned(1);
	// Assignment replaces the target's fields instead of adding to them, so this one must be gone
	// afterwards.
	assigned.AddInt32("old", 0);
	assigned = source;
	for (const YMessage *m : {&copy, &assigned}) {
		EXPECT_EQ(m->what, Code("copy"));
		EXPECT_FALSE(m->HasData("old", Y_INT32_TYPE, 0));
		EXPECT_EQ(FlatBytes(*m), FlatBytes(source));
		const char *a;
		const char *b;
		ASSERT_TRUE(m->FindString("s", &a));
		ASSERT_TRUE(source.FindString("s", &b));
		// Strings are duplicated, so either message may be changed or destroyed without hurting
		// the other. A kept pointer is copied as an address, and both messages then refer to the
		// same object.
		EXPECT_NE(a, b);
		void *p;
		ASSERT_TRUE(m->FindPointer("p", &p));
		EXPECT_EQ(p, &pointee);
		EXPECT_EQ(YMessageInspector::TargetToken(*m), 11u);
		EXPECT_EQ(YMessageInspector::TargetStamp(*m), 12);
		EXPECT_EQ(YMessageInspector::ReplyToken(*m), 21u);
		EXPECT_EQ(YMessageInspector::ReplyStamp(*m), 22);
		EXPECT_TRUE(m->IsReply());
		EXPECT_TRUE(m->WasDelivered());
		EXPECT_FALSE(YMessageInspector::OwnsPort(*m));
	}
}

// The team decides what a copy keeps. With a team other than the running one, the target is reset
// to no token and kNoStamp, while the reply address and the fields come along. The number only has
// to differ from the current team.
TEST(Message, CopiesOfAnotherTeamDropTheTargetAndKeepTheReplyAddress)
{
	YMessage source(Code("othr"));
	source.AddInt32("n", 1);
	YMessageInspector::SetTeam(source, 424242);
	YMessageInspector::SetTarget(source, 11, 12);
	YMessageInspector::SetReply(source, 21, 22);
	YMessage copy(source);
	EXPECT_EQ(YMessageInspector::Team(copy), 424242);
	EXPECT_EQ(YMessageInspector::TargetToken(copy), Y_MAXUINT64);
	EXPECT_EQ(YMessageInspector::TargetStamp(copy), kNoStamp);
	EXPECT_EQ(YMessageInspector::ReplyToken(copy), 21u);
	EXPECT_EQ(YMessageInspector::ReplyStamp(copy), 22);
	EXPECT_TRUE(copy.HasInt32("n", 0));
}

// A local reply port of capacity 1 with a second handle of its own, to look at it after the
// message that holds it is gone. The first handle goes to a message, which deletes it.
struct ReplyPort {
	// The second handle is opened from the first, so port must be initialised first. Members are
	// initialised in the order of their declaration, not of this list, so the two fields at the
	// end must not be swapped.
	ReplyPort() : port(yol_create_port(1, NULL, 0)), watcher(yol_open_port_by_source(port)) {}
	~ReplyPort() { yol_delete_port(watcher); }

	bool IsOpen() const
	{
		// A closed port refuses writes at once; an open one takes one message, read back here.
		if (yol_write_port_etc(watcher, 1, NULL, 0, Y_RELATIVE_TIMEOUT, 0) != Y_OK)
			return false;
		// Taking the message out again restores the free slot. Without it a second call would find
		// the port full, fail to write at timeout 0 and report an open port as closed.
		int32 code;
		yol_read_port_etc(watcher, &code, NULL, 0, Y_RELATIVE_TIMEOUT, 0);
		return true;
	}

	yol_port *port;
	yol_port *watcher;
};

// Exactly one message closes the port. The nested scopes order the destructors: the copy goes
// first and the port must survive it, then the foreign copy and the source go, and the source
// closes it.
TEST(Message, ACopyNeverOwnsTheReplyPort)
{
	ReplyPort reply;
	ASSERT_NE(reply.port, nullptr);
	{
		YMessage source(Code("sync"));
		YMessageInspector::SetReply(source, 5, 6);
		YMessageInspector::SetReplyPort(source, reply.port, true);
		EXPECT_TRUE(source.IsSourceWaiting());
		EXPECT_TRUE(source.WasDelivered());
		{
			YMessage copy(source);
			EXPECT_NE(YMessageInspector::ReplyPort(copy), nullptr);
			EXPECT_FALSE(YMessageInspector::OwnsPort(copy));
			EXPECT_TRUE(copy.IsSourceWaiting());
			// With a reply port the reply address is not copied.
			EXPECT_EQ(YMessageInspector::ReplyToken(copy), Y_MAXUINT64);
			EXPECT_EQ(YMessageInspector::ReplyStamp(copy), kNoStamp);
		}
		EXPECT_TRUE(reply.IsOpen());

		// Built in another team, the copy has no port at all.
		YMessageInspector::SetTeam(source, 424242);
		YMessage foreign(source);
		EXPECT_EQ(YMessageInspector::ReplyPort(foreign), nullptr);
		EXPECT_FALSE(foreign.WasDelivered());
		EXPECT_TRUE(reply.IsOpen());
	}
	// The owner closed it.
	EXPECT_FALSE(reply.IsOpen());
}

// A message that owns a port and is given new contents must close the port at that moment, or the
// waiting sender would not wake. Assignment and Unflatten are separate paths, so both are run.
TEST(Message, AssignmentAndUnflattenReleaseTheReplyPortHeld)
{
	const YMessage plain(Code("plai"));
	char flat[61];
	ASSERT_TRUE(plain.Flatten(flat, sizeof(flat)));
	const std::function<void(YMessage &)> replacements[] = {
		[&](YMessage &m) { m = plain; },
		[&](YMessage &m) { ASSERT_TRUE(m.Unflatten(flat, sizeof(flat))); },
	};
	for (const auto &replace : replacements) {
		ReplyPort reply;
		YMessage m;
		YMessageInspector::SetReplyPort(m, reply.port, true);
		replace(m);
		EXPECT_EQ(m.what, Code("plai"));
		EXPECT_EQ(YMessageInspector::ReplyPort(m), nullptr);
		EXPECT_FALSE(m.IsSourceWaiting());
		// The message is still alive here, so the port was closed by the replacement and not by
		// the destructor.
		EXPECT_FALSE(reply.IsOpen());
	}
}

TEST(Message, AReplyPortIsMarkedInTheFlatFormButNeverReadBack)
{
	ReplyPort reply;
	YMessage m;
	YMessageInspector::SetReplyPort(m, reply.port, true);
	const std::string bytes = FlatBytes(m);
	ASSERT_EQ(bytes.size(), 61u);
	// The marker follows 4 + 4 + 8 + 32 = 48 bytes and is a 32-bit 1, low byte first. The explicit
	// length is needed because the text contains zero bytes.
	EXPECT_EQ(bytes.substr(48, 4), std::string("\x01\x00\x00\x00", 4));
	YMessage back;
	ASSERT_TRUE(back.Unflatten(bytes.data(), 61));
	EXPECT_EQ(YMessageInspector::ReplyPort(back), nullptr);
	EXPECT_FALSE(back.WasDelivered());
}

// A reply goes straight into the port the sender waits on, and the request remembers that it was
// answered. Later replies are refused with Y_DUPLICATE_REPLY, whichever overload is used.
TEST(Message, AReplyGoesToTheWaitingSendersPortOnce)
{
	ReplyPort port;
	YMessage request(Code("ask "));
	YMessageInspector::SetReplyPort(request, port.port, false);
	YMessage answer(Code("answ"));
	answer.AddString("text", "yes");
	// Gives the answer a target of its own, so the check on the received message proves that it is
	// not sent along.
	YMessageInspector::SetTarget(answer, 1, 2);
	YHandler replyTo("reply to");
	EXPECT_EQ(request.SendReply(&answer, &replyTo, 0), Y_OK);
	EXPECT_EQ(request.SendReply(&answer, NULL, 0), Y_DUPLICATE_REPLY);
	EXPECT_EQ(request.SendReply(Code("more")), Y_DUPLICATE_REPLY);

	y_status_t status;
	// Reads through the second handle, since the request holds the first. The message returned
	// belongs to the caller and is deleted at the end.
	YMessage *got = YMessenger::_GetMessageFromPort(port.watcher, Y_RELATIVE_TIMEOUT, 0, &status);
	ASSERT_NE(got, nullptr);
	EXPECT_EQ(status, Y_OK);
	EXPECT_EQ(got->what, Code("answ"));
	EXPECT_TRUE(got->IsReply());
	EXPECT_TRUE(got->HasString("text", 0));
	EXPECT_EQ(YMessageInspector::TargetToken(*got), Y_MAXUINT64);
	// The handler passed as the second argument becomes the reply address of the answer, as a
	// token with its matching creation stamp.
	EXPECT_EQ(YMessageInspector::ReplyToken(*got), yol_get_handler_token(&replyTo));
	EXPECT_EQ(YMessageInspector::ReplyStamp(*got),
		yol_get_handler_create_time_stamp(yol_get_handler_token(&replyTo)));
	delete got;
}

// A missing answer is a bad value and is reported as such even though this request has nowhere to
// send it. A valid answer without a destination gives the general error.
TEST(Message, AReplyNeedsSomewhereToGo)
{
	YMessage request;
	YMessage answer;
	EXPECT_EQ(request.SendReply(NULL, NULL, 0), Y_BAD_VALUE);
	// No reply port and no reply handler.
	EXPECT_EQ(request.SendReply(&answer, NULL, 0), Y_ERROR);
	EXPECT_EQ(request.SendReply(Code("none")), Y_ERROR);
}

// An assignment that emptied its target first would destroy the fields it is about to copy.
// Comparing flat bytes covers the routing as well as the fields.
TEST(Message, AssigningAMessageToItselfChangesNothing)
{
	YMessage m(Code("self"));
	m.AddInt32("n", 1);
	m.AddString("s", "x");
	YMessageInspector::SetTarget(m, 3, 4);
	const std::string before = FlatBytes(m);
	YMessage &alias = m;
	m = alias;
	EXPECT_EQ(FlatBytes(m), before);
}

TEST(Message, MessagesNestInsideMessages)
{
	YMessage innermost(Code("in 3"));
	innermost.AddString("deep", "bottom");
	YMessage middle(Code("in 2"));
	middle.AddMessage("child", &innermost);
	middle.AddInt64("n", -1);
	YMessage outer(Code("in 1"));
	ASSERT_TRUE(outer.AddMessage("child", &middle));
	ASSERT_TRUE(outer.AddMessage("child", &innermost));
	// A message can hold a copy of itself as it stands.
	ASSERT_TRUE(outer.AddMessage("self", &outer));

	YMessage gotMiddle;
	YMessage gotInnermost;
	ASSERT_TRUE(outer.FindMessage("child", &gotMiddle));
	ASSERT_TRUE(gotMiddle.FindMessage("child", &gotInnermost));
	EXPECT_EQ(gotInnermost.what, Code("in 3"));
	const char *deep;
	ASSERT_TRUE(gotInnermost.FindString("deep", &deep));
	EXPECT_STREQ(deep, "bottom");
	EXPECT_EQ(FlatBytes(gotMiddle), FlatBytes(middle));
	ASSERT_TRUE(outer.FindMessage("child", 1, &gotInnermost));
	EXPECT_EQ(FlatBytes(gotInnermost), FlatBytes(innermost));
	YMessage gotSelf;
	ASSERT_TRUE(outer.FindMessage("self", &gotSelf));
	// The copy was taken before "self" was added, so it holds the two children and no "self" of
	// its own.
	EXPECT_EQ(gotSelf.CountItems("child", Y_MESSAGE_TYPE), 2);
	EXPECT_EQ(gotSelf.CountItems("self", Y_MESSAGE_TYPE), -1);

	ASSERT_TRUE(outer.ReplaceMessage("child", 1, &middle));
	ASSERT_TRUE(outer.FindMessage("child", 1, &gotMiddle));
	EXPECT_EQ(FlatBytes(gotMiddle), FlatBytes(middle));
	// A message read from its own field.
	ASSERT_TRUE(outer.FindMessage("self", &outer));
	// Source and destination were the same message, so the nested bytes had to be read before the
	// old fields were freed. The message is now back at the state stored under "self".
	EXPECT_EQ(outer.what, Code("in 1"));
	EXPECT_EQ(outer.CountItems("self", Y_MESSAGE_TYPE), -1);
}

TEST(Message, PrintsItsExactText)
{
	int pointee = 0;
	const std::string pointer = PointerText(&pointee);

	YMessage plain(Code("_MDN"));
	// The default team differs from run to run, so a fixed one is needed to compare the exact
	// text.
	YMessageInspector::SetTeam(plain, 77);
	EXPECT_EQ(Printed(plain), "what = '_MDN'\t\tteam = 77\n"
		"No Target token\t\tNo Reply token\nNot reply message\t\tNo source\n");

	YMessage full(Code("abcd"));
	YMessageInspector::SetTeam(full, -3);
	YMessageInspector::SetTarget(full, 5, 0);
	// One less than Y_MAXUINT64, so the largest token that is not taken for none. It must print as
	// unsigned.
	YMessageInspector::SetReply(full, 18446744073709551614ull, 0);
	YMessageInspector::SetIsReply(full, true);
	full.AddBool("b", true);
	full.AddBool("b", false);
	full.AddInt8("i8", -8);
	full.AddInt16("i16", -16);
	full.AddInt32("i32", -32);
	full.AddInt64("i64", INT64_MIN);
	full.AddFloat("f", 1.5f);
	full.AddDouble("d", 0.1);
	// The percent sign is data. The text must be printed as it is and not used as a format.
	full.AddString("s", "quoted %s");
	full.AddPoint("p", YPoint(1, -2.25f));
	full.AddRect("r", YRect(0, 1, 2, 3));
	full.AddPointer("ptr", &pointee);
	full.AddData("", Y_ANY_TYPE, NULL, 0, true);
	full.AddData("any", 0x41424344, "xyz", 3, true);
	// The data was copied into the message, so the expected address has to be asked for and is not
	// that of the literal. For a kept pointer the caller's address is printed, with the size of a
	// pointer, 8.
	const void *block;
	full.FindData("any", 0x41424344, &block, NULL);
	const std::string blockAddress = PointerText(block);
	EXPECT_EQ(Printed(full), "what = 'abcd'\t\tteam = -3\n"
		"Target token: 5\t\tReply token: 18446744073709551614\n"
		"Reply message\t\tNo source\n"
		"b[1]:\tBOOL\ttrue\n"
		"b[2]:\tBOOL\tfalse\n"
		"i8[1]:\tINT8\t-8\n"
		"i16[1]:\tINT16\t-16\n"
		"i32[1]:\tINT32\t-32\n"
		"i64[1]:\tINT64\t-9223372036854775808\n"
		"f[1]:\tFLOAT\t1.5\n"
		"d[1]:\tDOUBLE\t0.1\n"
		"s[1]:\tSTRING\t\"quoted %s\"\n"
		"p[1]:\tPOINT\t(1,-2.25)\n"
		"r[1]:\tRECT\t(0,1,2,3)\n"
		"ptr[1]:\t'PNTR'\tbytes[8]  fixed_size[false]  address[" + pointer + "]\n"
		"NULL[1]:\tWARNING: *** NO DATA ***\n"
		"any[1]:\t'ABCD'\tbytes[3]  fixed_size[true]  address[" + blockAddress + "]\n");

	// A kept pointer is never followed, whatever its type.
	YMessage kept;
	// Were the pointer followed, the line would read as an INT32 with value 5. Instead it shows
	// the type's code and the address.
	int32 value = 5;
	kept.AddData("k", Y_INT32_TYPE, &value, 4, false);
	const std::string printed = Printed(kept);
	EXPECT_EQ(printed.substr(printed.find("k[1]")),
		"k[1]:\t'LONG'\tbytes[8]  fixed_size[false]  address[" + PointerText(&value) + "]\n");
}

// Each edit is repeated with its first, second, third allocation failing and so on, until it
// succeeds. An edit must therefore do everything that can fail before it changes the message, or
// undo what it did.
TEST(Message, RunningOutOfMemoryLeavesTheMessageAsItWas)
{
	int pointee = 0;
	YMessage inner(Code("innr"));
	inner.AddString("s", "inner");
	const std::function<bool(YMessage &)> edits[] = {
		[](YMessage &m) { return m.AddInt32("new", 1); },
		[](YMessage &m) { return m.AddInt32("n", 2); },
		[](YMessage &m) { return m.AddString("s", "more text"); },
		[](YMessage &m) { return m.ReplaceString("s", "replaced"); },
		[](YMessage &m) { return m.Rename("n", "a longer name"); },
		[&](YMessage &m) { return m.AddMessage("m", &inner); },
		[&](YMessage &m) { return m.ReplaceMessage("m", &inner); },
		[&](YMessage &m) { return m.AddPointer("new pointer", &pointee); },
	};
	for (size_t e = 0; e < sizeof(edits) / sizeof(edits[0]); e++) {
		bool succeeded = false;
		// The loop ends at the first success, and an edit that still fails at the eighth position
		// is reported below. An edit that comes to need more allocations may need a higher limit.
		for (int nth = 1; nth <= 8 && !succeeded; nth++) {
			SCOPED_TRACE(testing::Message() << "edit " << e << " failing allocation " << nth);
			// A fresh message for each attempt keeps an earlier failure or success from
			// influencing the next. It holds the fields that the edits extend, replace or rename.
			YMessage m(Code("oom "));
			m.AddInt32("n", 1);
			m.AddString("s", "text");
			m.AddMessage("m", &inner);
			const std::string before = FlatBytes(m);
			{
				// The injected failure is confined to this scope, so the comparisons below can
				// allocate normally.
				YolAllocFailure failing(nth);
				succeeded = edits[e](m);
			}
			if (!succeeded) {
				EXPECT_EQ(FlatBytes(m), before);
			}
			// Checked after success and failure alike: the size kept by the message must match its
			// fields, since Flatten's callers size their buffer by it.
			EXPECT_EQ(FlatBytes(m).size(), m.FlattenedSize());
		}
		EXPECT_TRUE(succeeded) << "edit " << e;
	}
}

}	// namespace
