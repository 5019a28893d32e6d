// The flat form of messages: exact bytes, round trips, and bytes of any origin read safely.

#include <yolxx/app/Message.h>

#include <string.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <yolxx/kernel/Thread.h>

#include "app/MessageTestUtil.h"
#include "support/Alloc.h"

using message_test::Code;
using message_test::FlatBuilder;
using message_test::FlatBytes;
using message_test::Int32Bytes;

namespace {

// The stamp that goes with token Y_MAXUINT64 once Unflatten has dropped an address. A message that
// never had an address writes stamp 0 instead, as the 61-byte test shows, so the two cases differ
// in the flat form.
const int64 kNoStamp = INT64_MAX;
// Eight different bytes, so a swapped byte order shows: the flat form must hold 08 07 06 05 04 03
// 02 01. The tests also need this value to differ from the id of the running team.
const int64 kForeignTeam = 0x0102030405060708;

int64
ThisTeam()
{
	return yol_get_current_team_id();
}

// Turns bytes into text so a failed comparison prints something readable. The byte 0x3d becomes
// "3d ": 0x3d >> 4 is 3 and 0x3d & 15 is 13, the digit d. The loop variable is unsigned because a
// negative char would index before kDigits.
std::string
Hex(const std::string &bytes)
{
	static const char kDigits[] = "0123456789abcdef";
	std::string hex;
	for (unsigned char c : bytes) {
		hex += kDigits[c >> 4];
		hex += kDigits[c & 15];
		hex += ' ';
	}
	return hex;
}

// Header for flat forms whose addresses and kept pointers should be accepted: both mean something
// only in the team that wrote them, so the team field decides whether Unflatten takes them.
FlatBuilder::Header
ThisTeamHeader()
{
	FlatBuilder::Header header;
	header.team = ThisTeam();
	return header;
}

// Header for flat forms that act as if another team wrote them. Unflatten then drops target and
// reply and refuses kept pointers, while copied data reads as usual.
FlatBuilder::Header
ForeignHeader()
{
	FlatBuilder::Header header;
	header.team = kForeignTeam;
	return header;
}

TEST(Flatten, AnEmptyMessageIsItsHeaderOf61Bytes)
{
	YMessage m(0x11223344);
	YMessageInspector::SetTeam(m, kForeignTeam);
	EXPECT_EQ(m.FlattenedSize(), 61u);
	// Each piece passes its length, since a std::string made from a bare literal would end at the
	// first zero byte. Integers are stored low byte first: total 61 is 3d 00 00 00. The sizes add
	// up as 4 + 4 + 8 + 16 + 16 + 4 + 1 + 8 = 61.
	const std::string expected = std::string("\x3d\x00\x00\x00", 4)
		+ std::string("\x44\x33\x22\x11", 4)
		+ std::string("\x08\x07\x06\x05\x04\x03\x02\x01", 8)
		+ std::string(8, '\xff') + std::string(8, '\0')	// target: none, stamp 0
		+ std::string(8, '\xff') + std::string(8, '\0')	// reply: none, stamp 0
		+ std::string(4, '\0') + std::string(1, '\0')		// no port, not a reply
		+ std::string(8, '\0');							// no items
	ASSERT_EQ(expected.size(), 61u);
	EXPECT_EQ(Hex(FlatBytes(m)), Hex(expected));

	YMessage back;
	EXPECT_TRUE(back.Unflatten(expected.data(), 61));
	EXPECT_EQ(back.what, 0x11223344u);
	EXPECT_TRUE(back.IsEmpty());
	// The header still claims 61 bytes, so 60 available bytes must be refused even though the
	// missing one is just the last zero of the item count.
	EXPECT_FALSE(back.Unflatten(expected.data(), 60));
}

// A record is name length (4), name, type (4), copied flag (1), data length (4) and data. For "a"
// with an int32 that makes 4 + 1 + 4 + 1 + 4 + 4 = 18, and 61 + 18 = 79, which is 0x4f in the
// total.
TEST(Flatten, OneInt32AddsAnEighteenByteRecord)
{
	YMessage m;
	ASSERT_TRUE(m.AddInt32("a", 5));
	const std::string bytes = FlatBytes(m);
	ASSERT_EQ(bytes.size(), 79u);
	EXPECT_EQ(bytes.substr(0, 4), std::string("\x4f\x00\x00\x00", 4));
	// The item count is the last header field: eight bytes from offset 53 up to 61, where the
	// first record starts.
	EXPECT_EQ(bytes.substr(53, 8), std::string("\x01\x00\x00\x00\x00\x00\x00\x00", 8));
	// The type code is stored low byte first, so LONG reads as GNOL. The literal is split before
	// "a" because a is a hex digit and would otherwise be taken into the \x00 escape.
	EXPECT_EQ(Hex(bytes.substr(61)), Hex(std::string("\x01\x00\x00\x00" "a" "GNOL" "\x01"
		"\x04\x00\x00\x00" "\x05\x00\x00\x00", 18)));
}

TEST(Flatten, HeaderCarriesTheRoutingAndAPortMarkerOfOne)
{
	YMessage m(1);
	YMessageInspector::SetTarget(m, 0x1111, 0x2222);
	YMessageInspector::SetReply(m, 0x3333, 0x4444);
	YMessageInspector::SetIsReply(m, true);
	// Its address alone serves as the port. The flat form records that a port was set by writing
	// marker 1, never the address itself.
	int fakePort;
	YMessageInspector::SetReplyPort(m, &fakePort, false);
	const std::string bytes = FlatBytes(m);
	// m was declared before fakePort and is destroyed after it, so the port is taken out here,
	// once the bytes are made. Otherwise m's destructor would still hold a pointer to an int that
	// is no port.
	YMessageInspector::SetReplyPort(m, NULL, false);
	FlatBuilder::Header header = ThisTeamHeader();
	header.what = 1;
	header.targetToken = 0x1111;
	header.targetStamp = 0x2222;
	header.replyToken = 0x3333;
	header.replyStamp = 0x4444;
	header.portMarker = 1;
	header.isReply = 1;
	EXPECT_EQ(Hex(bytes), Hex(FlatBuilder().Build(header)));

	// Read back in this team: the target stays; with a port there was no reply address, and the
	// port itself never comes back.
	YMessage back;
	ASSERT_TRUE(back.Unflatten(bytes.data(), (uint32)bytes.size()));
	EXPECT_EQ(YMessageInspector::TargetToken(back), 0x1111u);
	EXPECT_EQ(YMessageInspector::TargetStamp(back), 0x2222);
	EXPECT_EQ(YMessageInspector::ReplyToken(back), Y_MAXUINT64);
	EXPECT_EQ(YMessageInspector::ReplyStamp(back), kNoStamp);
	EXPECT_EQ(YMessageInspector::ReplyPort(back), nullptr);
	EXPECT_TRUE(back.IsReply());
	// The target came back but no reply address did, and the message doesn't count as delivered.
	// The next test reads a reply address without a port and expects the opposite.
	EXPECT_FALSE(back.WasDelivered());
}

TEST(Flatten, ReplyAddressComesBackWithoutAPortInThisTeamOnly)
{
	FlatBuilder::Header header = ThisTeamHeader();
	header.targetToken = 7;
	header.targetStamp = 8;
	header.replyToken = 9;
	header.replyStamp = 10;
	const std::string mine = FlatBuilder().Build(header);
	YMessage back;
	ASSERT_TRUE(back.Unflatten(mine.data(), (uint32)mine.size()));
	EXPECT_EQ(YMessageInspector::TargetToken(back), 7u);
	EXPECT_EQ(YMessageInspector::ReplyToken(back), 9u);
	EXPECT_EQ(YMessageInspector::ReplyStamp(back), 10);
	EXPECT_TRUE(back.WasDelivered());

	// The team is the one field that changes, so the lost addresses below can come from nothing
	// else. Reading into the same message also proves that tokens 7 and 9 from the first read are
	// overwritten, not left behind.
	header.team = kForeignTeam;
	const std::string foreign = FlatBuilder().Build(header);
	ASSERT_TRUE(back.Unflatten(foreign.data(), (uint32)foreign.size()));
	EXPECT_EQ(YMessageInspector::Team(back), kForeignTeam);
	EXPECT_EQ(YMessageInspector::TargetToken(back), Y_MAXUINT64);
	EXPECT_EQ(YMessageInspector::TargetStamp(back), kNoStamp);
	EXPECT_EQ(YMessageInspector::ReplyToken(back), Y_MAXUINT64);
	EXPECT_EQ(YMessageInspector::ReplyStamp(back), kNoStamp);
}

// The string item stores its NUL, so its record takes 4 + 1 + 4 + 1 + 4 + 5 = 19 bytes and the
// form 80. Sizes 60 and 79 are refused, while 90 is accepted with the last ten bytes outside the
// form.
TEST(Flatten, FlattenRefusesBuffersTooSmall)
{
	YMessage m;
	m.AddString("s", "text");
	std::string buffer(m.FlattenedSize() + 10, '\0');
	EXPECT_FALSE(m.Flatten(NULL, 1000));
	EXPECT_FALSE(m.Flatten(&buffer[0], 60));
	EXPECT_FALSE(m.Flatten(&buffer[0], m.FlattenedSize() - 1));
	EXPECT_TRUE(m.Flatten(&buffer[0], (uint32)buffer.size()));
	EXPECT_EQ(buffer.substr(0, m.FlattenedSize()), FlatBytes(m));
}

TEST(Flatten, FormsBeyondFourGibibytesAreRefused)
{
	// One long name shared by many kept pointers: little memory, a huge flat form.
	const std::string name(1 << 20, 'n');
	YMessage m;
	int pointee = 0;
	// Each record takes 2^20 name bytes plus 21 others: 4 for the name length, 4 for the type, 1
	// for the flag, 4 for the data length and 8 for the pointer. The names of 4096 records alone
	// reach 2^32, one more than a uint32 total can express.
	for (int i = 0; i < 4097; i++)
		ASSERT_TRUE(m.AddPointer("p", &pointee));
	ASSERT_TRUE(m.Rename("p", name.c_str()));
	// Zero stands for "no flat form", which can't be mistaken for a size because even an empty
	// message takes 61 bytes.
	EXPECT_EQ(m.FlattenedSize(), 0u);
	char header[61];
	// The buffer holds 61 bytes while the size passed is the largest possible, so the refusal has
	// to come before any record is written.
	EXPECT_FALSE(m.Flatten(header, 0xffffffffu));
	YMessage outer;
	EXPECT_FALSE(outer.AddMessage("big", &m));
	EXPECT_TRUE(outer.IsEmpty());
	// Two items must go: with 4096 left the names still fill 2^32 bytes. With 4095 the total is
	// 4,294,004,776, which fits in 32 bits, so the unsigned arithmetic of the check below doesn't
	// wrap either.
	m.RemoveData(name.c_str(), Y_POINTER_TYPE, 0);
	m.RemoveData(name.c_str(), Y_POINTER_TYPE, 0);
	EXPECT_EQ(m.FlattenedSize(), 61u + 4095u * ((1u << 20) + 21u));
}

// Every kind of item, with several items per name, no-data items and an empty name.
YMessage
EveryType(const void *pointer)
{
	// The nested message lives only until this function returns, so m must keep a form of its own
	// for the round trip to find "nested text" later.
	YMessage inner(Code("innr"));
	inner.AddString("inner", "nested text");
	inner.AddInt64("n", -42);
	YMessage m(Code("all "));
	m.AddBool("bool", true);
	m.AddBool("bool", false);
	m.AddInt8("int8", -128);
	m.AddInt16("int16", 32767);
	m.AddInt32("int32", -2);
	m.AddInt32("int32", 2);
	m.AddInt64("int64", INT64_MIN);
	m.AddFloat("float", -0.25f);
	m.AddDouble("double", 1e-300);
	m.AddString("string", "");
	m.AddString("string", "utf-8 \xc3\xa9");
	m.AddPoint("point", YPoint(3, 4));
	m.AddRect("rect", YRect(1, 2, 3, 4));
	m.AddPointer("pointer", pointer);
	m.AddMessage("message", &inner);
	// The size is passed as 3 because the data starts with a zero byte, so no string length could
	// describe it.
	m.AddData("", Y_ANY_TYPE, "\0\1\2", 3, true);
	m.AddData("nothing", Y_INT32_TYPE, NULL, 0, true);
	m.AddData("mime/type", Y_MIME_TYPE, "text", 4, true);
	m.AddData("odd code", 0xdeadbeef, "\xff", 1, true);
	// A messenger item is 44 bytes long and starts with the number 40, the count of bytes after
	// that four-byte field. The initializer sets the first byte and leaves the other 43 zero.
	uint8 messenger[44] = {40};
	m.AddData("messenger", Y_MESSENGER_TYPE, messenger, 44, true);
	return m;
}

TEST(Flatten, EveryTypeRoundTripsByteForByte)
{
	int pointee = 0;
	YMessage m = EveryType(&pointee);
	const std::string bytes = FlatBytes(m);
	ASSERT_FALSE(bytes.empty());
	EXPECT_EQ(bytes.size(), m.FlattenedSize());

	YMessage back;
	ASSERT_TRUE(back.Unflatten(bytes.data(), (uint32)bytes.size()));
	// Comparing bytes covers order, types and flags at once. The typed lookups below are still
	// needed, since a message could write its records back correctly and yet fail to find its
	// items.
	EXPECT_EQ(Hex(FlatBytes(back)), Hex(bytes));
	EXPECT_EQ(back.what, Code("all "));
	bool b;
	EXPECT_TRUE(back.FindBool("bool", 1, &b));
	EXPECT_FALSE(b);
	int8 i8;
	EXPECT_TRUE(back.FindInt8("int8", &i8));
	EXPECT_EQ(i8, -128);
	int32 i32;
	EXPECT_TRUE(back.FindInt32("int32", 1, &i32));
	EXPECT_EQ(i32, 2);
	int64 i64;
	EXPECT_TRUE(back.FindInt64("int64", &i64));
	EXPECT_EQ(i64, INT64_MIN);
	double d;
	EXPECT_TRUE(back.FindDouble("double", &d));
	EXPECT_EQ(d, 1e-300);
	const char *s;
	EXPECT_TRUE(back.FindString("string", 1, &s));
	EXPECT_STREQ(s, "utf-8 \xc3\xa9");
	YRect r;
	EXPECT_TRUE(back.FindRect("rect", &r));
	EXPECT_EQ(r, YRect(1, 2, 3, 4));
	void *p;
	// A kept pointer is the address itself, not the data behind it. It is accepted because these
	// bytes carry this team's id.
	EXPECT_TRUE(back.FindPointer("pointer", &p));
	EXPECT_EQ(p, &pointee);
	YMessage inner;
	EXPECT_TRUE(back.FindMessage("message", &inner));
	EXPECT_TRUE(inner.FindString("inner", &s));
	EXPECT_STREQ(s, "nested text");
	EXPECT_TRUE(back.HasData("", Y_ANY_TYPE, 0));
	EXPECT_TRUE(back.HasData("nothing", Y_INT32_TYPE, 0));
	// The item without data is present under its name and type, yet it has no four bytes to give,
	// so the typed lookup fails.
	EXPECT_FALSE(back.FindInt32("nothing", &i32));
}

TEST(Flatten, KeptPointersTakeEightBytesAndReadBackFromFourOrEight)
{
	int pointee = 0;
	YMessage m;
	m.AddPointer("p", &pointee);
	const std::string bytes = FlatBytes(m);
	// The pointer record has 13 fixed bytes, a one-byte name and eight bytes of address. The
	// address therefore starts 14 bytes into the record, at offset 75 of the form.
	ASSERT_EQ(bytes.size(), 61u + 13u + 1u + 8u);
	uint64 value = 0;
	memcpy(&value, bytes.data() + 61 + 14, 8);
	EXPECT_EQ(value, (uint64)(uintptr_t)&pointee);

	// The value fits in four bytes but has its top bit set. Widening it as a signed number would
	// give 0xffffffff89abcdef on a 64-bit system and fail the comparison below.
	for (int width : {4, 8}) {
		const std::string flat = FlatBuilder().PointerRecord("p", 0x89abcdef, width)
			.Build(ThisTeamHeader());
		YMessage back;
		ASSERT_TRUE(back.Unflatten(flat.data(), (uint32)flat.size())) << width;
		void *pointer;
		ASSERT_TRUE(back.FindPointer("p", &pointer));
		EXPECT_EQ((uintptr_t)pointer, 0x89abcdefu);
		const void *data;
		int32 size;
		ASSERT_TRUE(back.FindData("p", Y_POINTER_TYPE, &data, &size));
		// A size of -1 tells the caller that the item is a kept pointer and not copied data. It is
		// the same for both stored widths.
		EXPECT_EQ(size, -1);
	}
}

TEST(Flatten, UnflattenReadsTheHeadersTotalAndNoMore)
{
	YMessage m;
	m.AddInt32("a", 5);
	std::string bytes = FlatBytes(m);
	// The header still says 79, so of the 99 bytes passed the last 20 must be left alone. In the
	// other direction, 78 bytes are fewer than the total and are refused.
	bytes += std::string(20, '\x77');
	YMessage back;
	ASSERT_TRUE(back.Unflatten(bytes.data(), (uint32)bytes.size()));
	EXPECT_EQ(FlatBytes(back), FlatBytes(m));
	EXPECT_FALSE(back.Unflatten(bytes.data(), m.FlattenedSize() - 1));
}

// A name length of zero is valid: the type follows directly after the length field, and the record
// is 17 bytes long.
TEST(Flatten, AnEmptyNameReadsAsTheFieldNamedEmpty)
{
	const std::string flat = FlatBuilder().Record("", Y_INT32_TYPE, 1, Int32Bytes(9))
		.Build(ForeignHeader());
	YMessage back;
	ASSERT_TRUE(back.Unflatten(flat.data(), (uint32)flat.size()));
	int32 value;
	EXPECT_TRUE(back.FindInt32("", &value));
	EXPECT_EQ(value, 9);
}

TEST(Flatten, RecordsOfOneNameJoinInOneField)
{
	const std::string flat = FlatBuilder()
		.Record("a", Y_INT32_TYPE, 1, Int32Bytes(1))
		.Record("b", Y_INT32_TYPE, 1, Int32Bytes(2))
		.Record("a", Y_INT32_TYPE, 1, Int32Bytes(3))
		.Build(ForeignHeader());
	YMessage back;
	ASSERT_TRUE(back.Unflatten(flat.data(), (uint32)flat.size()));
	EXPECT_EQ(back.CountItems("a", Y_INT32_TYPE), 2);
	// Fields are written in the order their names first appeared, with the items of one field
	// together. The input a, b, a therefore comes back as a, a, b, with 1 still before 3. The
	// foreign team id is kept as well.
	const std::string again = FlatBuilder()
		.Record("a", Y_INT32_TYPE, 1, Int32Bytes(1))
		.Record("a", Y_INT32_TYPE, 1, Int32Bytes(3))
		.Record("b", Y_INT32_TYPE, 1, Int32Bytes(2))
		.Build(ForeignHeader());
	EXPECT_EQ(Hex(FlatBytes(back)), Hex(again));
}

// Bytes written by hand in the stored format, as an older writer left them: they stay readable.
TEST(Flatten, StoredBytesStayReadable)
{
	FlatBuilder::Header header = ForeignHeader();
	header.what = Code("strd");
	// The lengths are explicit because several values contain zero bytes: "stored" counts 7 with
	// its NUL. In the point, 00 00 80 3f is the float 1 and 00 00 00 40 is the float 2, low byte
	// first.
	const std::string stored = FlatBuilder()
		.Record("flag", Y_BOOL_TYPE, 1, std::string("\x01", 1))
		.Record("count", Y_INT32_TYPE, 1, Int32Bytes(-7))
		.Record("name", Y_STRING_TYPE, 1, std::string("stored\0", 7))
		.Record("where", Y_POINT_TYPE, 1, std::string("\x00\x00\x80\x3f\x00\x00\x00\x40", 8))
		.Record("raw", Y_ANY_TYPE, 1, std::string("\x00\xff", 2))
		.Record("empty", Y_ANY_TYPE, 1, std::string())
		.Build(header);
	YMessage back;
	ASSERT_TRUE(back.Unflatten(stored.data(), (uint32)stored.size()));
	EXPECT_EQ(back.what, Code("strd"));
	bool flag;
	int32 count;
	const char *name;
	YPoint where;
	EXPECT_TRUE(back.FindBool("flag", &flag));
	EXPECT_TRUE(flag);
	EXPECT_TRUE(back.FindInt32("count", &count));
	EXPECT_EQ(count, -7);
	EXPECT_TRUE(back.FindString("name", &name));
	EXPECT_STREQ(name, "stored");
	EXPECT_TRUE(back.FindPoint("where", &where));
	EXPECT_EQ(where, YPoint(1, 2));
	EXPECT_EQ(back.CountItems("empty", Y_ANY_TYPE), 1);
	EXPECT_EQ(Hex(FlatBytes(back)), Hex(stored));
}

// One input that Unflatten must refuse. The what text names the case in the failure trace. Where
// allocatesNothing is set, the refusal must come before the first attempt to allocate; where it is
// not, allocations go unchecked.
struct Malformed {
	const char *what;
	std::string bytes;
	int64 size;	// the size handed to Unflatten; -1: the bytes' length
	bool allocatesNothing;
};

std::vector<Malformed>
MalformedInputs()
{
	const FlatBuilder::Header mine = ThisTeamHeader();
	const FlatBuilder::Header foreign = ForeignHeader();
	const std::string valid = FlatBuilder().Record("a", Y_INT32_TYPE, 1, Int32Bytes(1))
		.Build(foreign);
	// Two ways to make a bad form: single writes one complete record whose content breaks a rule,
	// and raw states an item count that need not match the records, which may themselves be cut
	// off.
	auto single = [&](const std::string &name, uint32 type, uint8 copied, const std::string &data,
		const FlatBuilder::Header &header) {
		return FlatBuilder().Record(name, type, copied, data).Build(header);
	};
	auto raw = [&](const FlatBuilder &records, int64 count) {
		return records.Build(foreign, -1, count);
	};
	// The good messenger has 44 bytes and begins with 40. The bad one keeps the length and claims
	// 41, so the length check alone can't catch it; the table also cuts and extends the good one
	// by a byte.
	std::string messenger(44, '\0');
	messenger[0] = 40;
	std::string badMessenger = messenger;
	badMessenger[0] = 41;
	std::string totalCutsTheRecord = valid;
	// The total drops from 79 to 77 while all 79 bytes remain in the input. The last two data
	// bytes are there but lie beyond the message, so the record must be refused. Changing one byte
	// is enough because the total is below 256.
	totalCutsTheRecord[0] = (char)(valid.size() - 2);

	// Some entries aim at the arithmetic. A name length of 0xfffffff0 added to offset 65 would
	// wrap to 49 in 32 bits and look valid. In "count beyond the records" the record is 44 bytes
	// long, room for two of the shortest kind at 13 bytes each, so the count alone doesn't give it
	// away.
	return {
		{"shorter than a header", valid.substr(0, 60), -1, true},
		{"header total below 61", FlatBuilder().Build(foreign, 60), -1, true},
		{"header total of zero", FlatBuilder().Build(foreign, 0), -1, true},
		{"header total beyond the size", valid, (int64)valid.size() - 1, true},
		{"count beyond the records", raw(FlatBuilder().Record("a", Y_ANY_TYPE, 1, std::string(30, 'x')), 2), -1, false},
		{"count no bytes could hold", raw(FlatBuilder().Record("a", Y_INT32_TYPE, 1, Int32Bytes(1)), 1ll << 62), -1, true},
		{"count of one without records", raw(FlatBuilder(), 1), -1, true},
		{"75 bytes naming 4 GiB", raw(FlatBuilder().U32(0xfffffff0).Bytes("0123456789"), 1), -1, true},
		{"data length beyond the input", raw(FlatBuilder().U32(1).Bytes("a").U32(Y_ANY_TYPE).U8(1).U32(0xffffffff), 1), -1, true},
		{"record cut in its name length", raw(FlatBuilder().Record("a", Y_ANY_TYPE, 1, std::string(20, 'x')).U8(0).U8(0).U8(0), 2), -1, false},
		{"record cut in its name", raw(FlatBuilder().U32(12).Bytes("123456789"), 1), -1, true},
		{"record cut before its type", raw(FlatBuilder().U32(9).Bytes("123456789"), 1), -1, true},
		{"record cut before its copied flag", raw(FlatBuilder().U32(5).Bytes("12345").U32(Y_ANY_TYPE), 1), -1, true},
		{"record cut before its data length", raw(FlatBuilder().U32(4).Bytes("1234").U32(Y_ANY_TYPE).U8(1), 1), -1, true},
		{"record cut in its data", raw(FlatBuilder().U32(1).Bytes("a").U32(Y_INT32_TYPE).U8(1).U32(4).Bytes("xy"), 1), -1, true},
		{"record beyond the header total", totalCutsTheRecord, -1, true},
		{"one-byte LONG", single("a", Y_INT32_TYPE, 1, "x", foreign), -1, true},
		{"eight-byte LONG", single("a", Y_INT32_TYPE, 1, "12345678", foreign), -1, true},
		{"three-byte SHRT", single("a", Y_INT16_TYPE, 1, "xyz", foreign), -1, true},
		{"two-byte BOOL", single("a", Y_BOOL_TYPE, 1, "xy", foreign), -1, true},
		{"two-byte BYTE", single("a", Y_INT8_TYPE, 1, "xy", foreign), -1, true},
		{"four-byte LLNG", single("a", Y_INT64_TYPE, 1, "1234", foreign), -1, true},
		{"five-byte FLOT", single("a", Y_FLOAT_TYPE, 1, "12345", foreign), -1, true},
		{"seven-byte DBLE", single("a", Y_DOUBLE_TYPE, 1, "1234567", foreign), -1, true},
		{"nine-byte SPNT", single("a", Y_POINT_TYPE, 1, "123456789", foreign), -1, true},
		{"fifteen-byte RECT", single("a", Y_RECT_TYPE, 1, "123456789012345", foreign), -1, true},
		{"string without its NUL", single("a", Y_STRING_TYPE, 1, "text", foreign), -1, true},
		{"messenger of 43 bytes", single("a", Y_MESSENGER_TYPE, 1, messenger.substr(0, 43), foreign), -1, true},
		{"messenger of 45 bytes", single("a", Y_MESSENGER_TYPE, 1, messenger + "x", foreign), -1, true},
		{"messenger not of 40 inner bytes", single("a", Y_MESSENGER_TYPE, 1, badMessenger, foreign), -1, true},
		{"kept pointer from another team", FlatBuilder().PointerRecord("p", 0x1000, 8).Build(foreign), -1, true},
		{"kept pointer of five bytes", FlatBuilder().PointerRecord("p", 0x1000, 5).Build(mine), -1, true},
		{"kept pointer of no bytes", FlatBuilder().PointerRecord("p", 0, 0).Build(mine), -1, true},
		{"kept NULL pointer", FlatBuilder().PointerRecord("p", 0, 8).Build(mine), -1, true},
		{"kept LONG", single("a", Y_INT32_TYPE, 0, std::string(8, '\x10'), mine), -1, true},
		{"kept RECT", single("a", Y_RECT_TYPE, 0, std::string(8, '\x10'), mine), -1, true},
		{"kept string", single("a", Y_STRING_TYPE, 0, std::string(4, '\x10'), mine), -1, true},
		{"kept message", single("a", Y_MESSAGE_TYPE, 0, std::string(8, '\x10'), mine), -1, true},
		{"name with a NUL inside", single(std::string("a\0b", 3), Y_INT32_TYPE, 1, Int32Bytes(1), foreign), -1, true},
		{"second type under a name", FlatBuilder().Record("a", Y_INT32_TYPE, 1, Int32Bytes(1))
			.Record("a", Y_STRING_TYPE, 1, std::string("x\0", 2)).Build(foreign), -1, false},
		{"good records then a bad one", FlatBuilder().Record("a", Y_INT32_TYPE, 1, Int32Bytes(1))
			.Record("b", Y_STRING_TYPE, 1, "x").Build(foreign), -1, false},
	};
}

TEST(Flatten, MalformedBytesAreRefusedAndTheMessageStaysAsItWas)
{
	for (const Malformed &input : MalformedInputs()) {
		SCOPED_TRACE(input.what);
		YMessage m(Code("keep"));
		m.AddString("kept", "unchanged");
		// Target and reply are set as well as a field, so a refused read that had already copied
		// part of the header would show in the bytes compared below.
		YMessageInspector::SetTarget(m, 1, 2);
		YMessageInspector::SetReply(m, 3, 4);
		const std::string before = FlatBytes(m);
		const uint32 size = input.size >= 0 ? (uint32)input.size : (uint32)input.bytes.size();
		bool read;
		int attempts;
		{
			// The failure is set so far away that it never comes; the object is used here to count
			// attempts. The count is read inside this block, before FlatBytes can add allocations
			// of its own.
			YolAllocFailure counting(1 << 30);
			read = m.Unflatten(input.bytes.data(), size);
			attempts = yol_alloc_attempts();
		}
		EXPECT_FALSE(read);
		EXPECT_EQ(Hex(FlatBytes(m)), Hex(before));
		if (input.allocatesNothing) {
			EXPECT_EQ(attempts, 0);
		}
	}
	YMessage m;
	EXPECT_FALSE(m.Unflatten(NULL, 100));
}

TEST(Flatten, AMessageInsideAMessageIsReadWithinItsOwnItem)
{
	// The inner form claims one byte more than its item holds; the outer bytes that follow
	// must not complete it.
	YMessage inner;
	inner.AddInt32("x", 1);
	std::string innerBytes = FlatBytes(inner);
	// The inner form is 79 bytes long and now claims 80. If the reader looked past the item, it
	// would find that byte in the next record.
	innerBytes[0] = (char)(innerBytes.size() + 1);
	const std::string outer = FlatBuilder()
		.Record("m", Y_MESSAGE_TYPE, 1, innerBytes)
		.Record("z", Y_ANY_TYPE, 1, "zzzz")
		.Build(ForeignHeader());
	YMessage m;
	// The outer read succeeds because a message item is taken as plain bytes. Its content is
	// checked when FindMessage unpacks it, so HasMessage is true while FindMessage fails and
	// leaves got alone.
	ASSERT_TRUE(m.Unflatten(outer.data(), (uint32)outer.size()));
	EXPECT_TRUE(m.HasMessage("m", 0));
	YMessage got(Code("same"));
	EXPECT_FALSE(m.FindMessage("m", &got));
	EXPECT_EQ(got.what, Code("same"));

	// A nested form of garbage is refused the same way.
	const std::string garbage = FlatBuilder().Record("m", Y_MESSAGE_TYPE, 1, "not a message")
		.Build(ForeignHeader());
	ASSERT_TRUE(m.Unflatten(garbage.data(), (uint32)garbage.size()));
	EXPECT_FALSE(m.FindMessage("m", &got));
	EXPECT_EQ(got.what, Code("same"));
}

TEST(Flatten, UnflattenOutOfMemoryChangesNothing)
{
	int pointee = 0;
	const std::string bytes = FlatBytes(EveryType(&pointee));
	bool read = false;
	int failures = 0;
	// Each round lets the allocation with number nth fail, starting from the first, until a read
	// gets through. That covers every point at which this Unflatten can run out of memory, with
	// 100 as a limit against an endless loop.
	for (int nth = 1; nth <= 100 && !read; nth++) {
		SCOPED_TRACE(nth);
		YMessage m(Code("keep"));
		m.AddInt32("kept", 1);
		const std::string before = FlatBytes(m);
		{
			// The block ends the injected failure before the checks, since FlatBytes needs memory
			// too.
			YolAllocFailure failing(nth);
			read = m.Unflatten(bytes.data(), (uint32)bytes.size());
		}
		if (!read) {
			failures++;
			EXPECT_EQ(FlatBytes(m), before);
		} else {
			EXPECT_EQ(Hex(FlatBytes(m)), Hex(bytes));
		}
	}
	// A success shows that the loop got past the last allocation. At least one failure shows that
	// memory was really refused; without it the test would pass having tested nothing.
	EXPECT_TRUE(read);
	EXPECT_GE(failures, 1);
}

// A message of count fields of mixed types, some of several items.
YMessage
ManyFields(int count)
{
	YMessage m(Code("many"));
	for (int i = 0; i < count; i++) {
		const std::string name = "field " + std::to_string(i);
		// The kind of field follows from the index: for a count of 9, fields 0, 4 and 8 are
		// integers, 1 and 5 strings, 2 and 6 hold three points each, and 3 and 7 have an item
		// without data. String lengths grow with the index, up to 297 for a count of 300.
		switch (i % 4) {
		case 0: m.AddInt32(name.c_str(), i); break;
		case 1: m.AddString(name.c_str(), std::string(i, 'x').c_str()); break;
		case 2:
			m.AddPoint(name.c_str(), YPoint(i, -i));
			m.AddPoint(name.c_str(), YPoint(-i, i));
			m.AddPoint(name.c_str(), YPoint(0, i));
			break;
		default: m.AddData(name.c_str(), Y_ANY_TYPE, NULL, 0, true); break;
		}
	}
	return m;
}

TEST(Flatten, UnflattenAndCopyTakeAHandfulOfAllocations)
{
	// The limit of two allocations is the same for one field and for 300, so a reader or copier
	// that allocates per field or per item fails at the larger counts.
	for (int count : {1, 8, 9, 300}) {
		SCOPED_TRACE(count);
		const YMessage source = ManyFields(count);
		const std::string bytes = FlatBytes(source);
		YMessage m;
		int unflattening;
		{
			YolAllocFailure counting(1 << 30);
			ASSERT_TRUE(m.Unflatten(bytes.data(), (uint32)bytes.size()));
			unflattening = yol_alloc_attempts();
		}
		EXPECT_LE(unflattening, 2);
		EXPECT_EQ(Hex(FlatBytes(m)), Hex(bytes));
		int copying;
		{
			YolAllocFailure counting(1 << 30);
			YMessage copy(source);
			// Taken right after the copy is built, because the FlatBytes call below also runs
			// while attempts are being counted.
			copying = yol_alloc_attempts();
			EXPECT_EQ(Hex(FlatBytes(copy)), Hex(bytes));
		}
		EXPECT_LE(copying, 2);
	}
}

// Messages read from bytes or copied are built in one block; every edit still works on them and
// gives what the same edits give on a message built field by field.
TEST(Flatten, MessagesBuiltWholeEditLikeAnyOther)
{
	int pointee = 0;
	// The names refer to what ManyFields makes: "field 0" is an integer, "field 1" a string and
	// "field 2" three points. The first edit takes "field 2" from 3 to 43 items, far more than it
	// was built with.
	const std::function<void(YMessage &)> edits[] = {
		[](YMessage &m) {
			for (int i = 0; i < 40; i++)
				m.AddPoint("field 2", YPoint(i, i));
		},
		[](YMessage &m) { m.AddInt32("field 0", 7); },
		[](YMessage &m) { m.AddInt32("brand new", 7); },
		[](YMessage &m) { m.ReplaceString("field 1", "a replaced string"); },
		[](YMessage &m) { m.ReplacePoint("field 2", 1, YPoint(5, 5)); },
		[](YMessage &m) { m.RemoveData("field 2", Y_POINT_TYPE, 0); },
		[](YMessage &m) { m.RemoveData("field 2", Y_POINT_TYPE); },
		[](YMessage &m) { m.RemoveData("field 0"); },
		[](YMessage &m) { m.Rename("field 1", "a longer name than before"); },
		[&](YMessage &m) { m.AddPointer("p", &pointee); },
		[](YMessage &m) { m.MakeEmpty(); m.AddInt32("after", 1); },
	};
	// Three is the smallest count that contains fields 0, 1 and 2, which the edits name.
	for (int count : {3, 30}) {
		for (size_t e = 0; e < sizeof(edits) / sizeof(edits[0]); e++) {
			SCOPED_TRACE(testing::Message() << count << " fields, edit " << e);
			YMessage built = ManyFields(count);
			const std::string bytes = FlatBytes(built);
			YMessage read;
			ASSERT_TRUE(read.Unflatten(bytes.data(), (uint32)bytes.size()));
			// Both the read message and the copy are made before any edit, so all three start
			// equal and each edit has to work on its own storage.
			YMessage copied(built);
			edits[e](built);
			edits[e](read);
			edits[e](copied);
			const std::string expected = Hex(FlatBytes(built));
			EXPECT_EQ(Hex(FlatBytes(read)), expected);
			EXPECT_EQ(Hex(FlatBytes(copied)), expected);
			EXPECT_EQ(FlatBytes(read).size(), read.FlattenedSize());
			for (int i = 0; i < count; i++) {
				const std::string name = "field " + std::to_string(i);
				// Equal bytes don't prove that lookups by name still work after a rename or
				// removal, so counts are compared for each original name, including those the edit
				// took away.
				EXPECT_EQ(read.CountItems(name.c_str(), Y_INT32_TYPE),
					built.CountItems(name.c_str(), Y_INT32_TYPE));
				EXPECT_EQ(copied.CountTypesByName(name.c_str()),
					built.CountTypesByName(name.c_str()));
			}
		}
	}
}

TEST(Flatten, ANameThatComesBackAmongManyJoinsItsFieldOrIsRefused)
{
	FlatBuilder records;
	for (int i = 0; i < 20; i++)
		records.Record("n" + std::to_string(i), Y_INT32_TYPE, 1, Int32Bytes(i));
	// The builder is copied, so the 20 common records serve both forms: this one repeats n3 with
	// the same type, the later one with another type.
	FlatBuilder joined = records;
	joined.Record("n3", Y_INT32_TYPE, 1, Int32Bytes(100));
	const std::string flat = joined.Build(ForeignHeader());
	YMessage back;
	ASSERT_TRUE(back.Unflatten(flat.data(), (uint32)flat.size()));
	EXPECT_EQ(back.CountItems("n3", Y_INT32_TYPE), 2);
	int32 value;
	// Items keep the order of their records, so the late n3 is item 1 behind the original value 3.
	// The lookup of n19 checks that the names in between weren't disturbed.
	EXPECT_TRUE(back.FindInt32("n3", 1, &value));
	EXPECT_EQ(value, 100);
	EXPECT_TRUE(back.FindInt32("n19", &value));
	EXPECT_EQ(value, 19);

	FlatBuilder refused = records;
	refused.Record("n3", Y_STRING_TYPE, 1, std::string("x\0", 2));
	const std::string bad = refused.Build(ForeignHeader());
	// The message already holds the joined form here. The bad record comes last, after 20 good
	// ones, and still none of them may replace what was there.
	const std::string before = FlatBytes(back);
	EXPECT_FALSE(back.Unflatten(bad.data(), (uint32)bad.size()));
	EXPECT_EQ(Hex(FlatBytes(back)), Hex(before));
}

// Flat records kept from Unflatten or from an earlier Flatten are only reused while the fields
// stay as they were: every kind of edit shows in the next flatten, even one that keeps the size.
TEST(Flatten, KeptFlatRecordsNeverOutliveAnEdit)
{
	int pointee = 0;
	int other = 0;
	// Replacing 1 by 7, renaming "a" to "z" and exchanging the pointer leave the flat size
	// unchanged, so a check of the size alone would miss them.
	const std::function<void(YMessage &)> edits[] = {
		[](YMessage &m) { m.ReplaceInt32("a", 7); },
		[](YMessage &m) { m.Rename("a", "z"); },
		[&](YMessage &m) { m.ReplacePointer("p", &other); },
		[](YMessage &m) { m.AddInt32("a", 8); },
		[](YMessage &m) { m.RemoveData("a"); },
		[](YMessage &m) { m.MakeEmpty(); },
		[](YMessage &m) { m = YMessage(Code("othr")); },
	};
	for (size_t e = 0; e < sizeof(edits) / sizeof(edits[0]); e++) {
		SCOPED_TRACE(e);
		YMessage built(Code("edit"));
		built.AddInt32("a", 1);
		built.AddString("s", "text");
		built.AddPointer("p", &pointee);
		// The copy is made before built is first flattened and is edited before it is flattened
		// itself, so its bytes come from the edited fields and can serve as the reference.
		YMessage expected(built);
		edits[e](expected);

		// Flattened twice, so the second keeps its records; read back, so Unflatten keeps them.
		const std::string first = FlatBytes(built);
		EXPECT_EQ(Hex(FlatBytes(built)), Hex(first));
		YMessage read;
		ASSERT_TRUE(read.Unflatten(first.data(), (uint32)first.size()));
		EXPECT_EQ(Hex(FlatBytes(read)), Hex(first));
		for (YMessage *m : {&built, &read}) {
			edits[e](*m);
			EXPECT_EQ(Hex(FlatBytes(*m)), Hex(FlatBytes(expected)));
			// The comparison is repeated on purpose: the first flatten after the edit may keep new
			// records, and the second must give the same bytes from them.
			EXPECT_EQ(Hex(FlatBytes(*m)), Hex(FlatBytes(expected)));
		}
	}
}

// Records Flatten would write differently (a copied flag other than 1, a kept pointer in four
// bytes) are not kept: the message flattens as it always writes.
TEST(Flatten, RecordsReadInAnotherSpellingFlattenInTheUsualOne)
{
	// The two forms mean the same but differ in bytes and in size: 61 + 18 + 18 = 97 with the
	// short pointer, 61 + 18 + 22 = 101 with the usual one.
	const std::string spelled = FlatBuilder()
		.Record("a", Y_INT32_TYPE, 2, Int32Bytes(5))
		.PointerRecord("p", 0x89abcdef, 4)
		.Build(ThisTeamHeader());
	const std::string usual = FlatBuilder()
		.Record("a", Y_INT32_TYPE, 1, Int32Bytes(5))
		.PointerRecord("p", 0x89abcdef, 8)
		.Build(ThisTeamHeader());
	YMessage read;
	ASSERT_TRUE(read.Unflatten(spelled.data(), (uint32)spelled.size()));
	EXPECT_EQ(Hex(FlatBytes(read)), Hex(usual));
	EXPECT_EQ(Hex(FlatBytes(read)), Hex(usual));
}

}	// namespace

TEST(Flatten, ThreadsFlatteningOneUnchangedMessageAtOnceAllGetItsBytes)
{
	// Flatten is const: several threads may flatten a shared message while it keeps its records.
	for (int round = 0; round < 50; round++) {
		YMessage shared(Code("shrd"));
		for (int32 i = 0; i < 40; i++)
			shared.AddInt32(("field" + std::to_string(i)).c_str(), i);
		const std::string expected = FlatBytes(shared);
		// The reference bytes come from shared, while fresh is first flattened by the threads
		// themselves, so their calls can meet at the moment the records are first kept.
		YMessage fresh(shared);
		// Sized before the threads start, so the vector doesn't move while they run. Each thread
		// writes its own element, and t is captured by value because the loop goes on changing it.
		std::vector<std::string> seen(4);
		std::vector<std::thread> threads;
		for (size_t t = 0; t < seen.size(); t++)
			threads.emplace_back([&, t] {
				for (int k = 0; k < 3; k++)
					seen[t] = FlatBytes(fresh);
			});
		// Joining comes before the results are read and before an assertion can leave the
		// function: destroying a std::thread that is still joinable ends the process.
		for (std::thread &thread : threads)
			thread.join();
		for (const std::string &bytes : seen)
			ASSERT_EQ(Hex(bytes), Hex(expected));
	}
}
