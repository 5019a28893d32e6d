// Messages built whole in one block (read from bytes, or copied): every edit, copies that outlive
// their source, and a failing allocation at every point of reading, copying and editing them.

#include <yolxx/app/Message.h>

#include <string.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/MessageTestUtil.h"
#include "support/Alloc.h"

using message_test::Code;
using message_test::FlatBytes;

namespace {

// Compares messages made in three ways, built field by field, read by Unflatten, and copied, by
// the bytes FlatBytes gives for them. Name, Mixed and EditField are deterministic, so two messages
// taken through the same steps must end with equal bytes, and ReadBack confirms that the typed
// finds agree. FailEveryAllocation repeats an operation on a fresh message while one allocation
// after another fails. The tests at the end read forms with repeated names, which are joined when
// the type is the same and refused when it differs.
std::string
Name(int i)
{
	return "field " + std::to_string(i);
}

// count fields of every value type, every third of several items; a nested message among them.
YMessage
Mixed(int count, const int *pointee)
{
	YMessage inner(Code("innr"));
	inner.AddString("s", "inside");
	YMessage m(Code("mixd"));
	for (int i = 0; i < count; i++) {
		const std::string name = Name(i);
		// Fields 0, 3, 6 and so on get three items. Field 0 thus holds the int32 values 0, 1 and
		// 2, while field 1 holds one string.
		const int items = i % 3 == 0 ? 3 : 1;
		for (int k = 0; k < items; k++) {
			switch (i % 7) {
			case 0: m.AddInt32(name.c_str(), i * 10 + k); break;
			// The length grows with the field number and the letter with the item: field 1 is
			// "aa", field 15 holds sixteen times a, then b, then c.
			case 1: m.AddString(name.c_str(), std::string((size_t)i + 1, (char)('a' + k)).c_str()); break;
			case 2: m.AddPoint(name.c_str(), YPoint((float)i, (float)-k)); break;
			case 3: m.AddRect(name.c_str(), YRect(0, 0, (float)i, (float)k)); break;
			// The shift binds tighter than the bitwise or, so the field number lands in the upper
			// half and the item number in the lowest bits.
			case 4: m.AddInt64(name.c_str(), (int64)i << 40 | k); break;
			// The item number reaches 2, as in field 12, so pointee must have at least three
			// elements. Only the addresses are stored; the ints are never read.
			case 5: m.AddPointer(name.c_str(), pointee + k); break;
			default: m.AddMessage(name.c_str(), &inner); break;
			}
		}
	}
	m.AddData("empty", Y_ANY_TYPE, NULL, 0, true);
	return m;
}

// One edit for every field in turn, of a kind that depends on the field.
void
EditField(YMessage &m, int i, const int *pointee)
{
	// Both switches act on the same field name, and results are ignored on purpose: an edit may
	// find its field gone. Field 0 is removed and then made anew by AddInt32; field 1 is renamed,
	// so ReplaceString no longer finds it. What counts is that each message given the same edits
	// reacts alike.
	const std::string name = Name(i);
	const char *n = name.c_str();
	switch (i % 9) {
	case 0: m.RemoveData(n); break;
	case 1: m.Rename(n, ("renamed " + name + " to a longer name").c_str()); break;
	case 2: m.AddInt32(("new after " + name).c_str(), i); break;
	default: break;
	}
	switch (i % 7) {
	case 0:
		m.ReplaceInt32(n, 0, -i);
		m.AddInt32(n, i);
		break;
	// A string of 300 characters is far longer than the one it replaces; field 8, for example,
	// held nine.
	case 1: m.ReplaceString(n, std::string(300, 'r').c_str()); break;
	case 2: m.AddPoint(n, YPoint(1, 2)); break;
	// Field 3 keeps two of its three rectangles, while field 17 loses its only one.
	case 3: m.RemoveRect(n, 0); break;
	case 4: m.ReplaceInt64(n, 7); break;
	case 5: m.ReplacePointer(n, pointee); break;
	default: m.RemoveMessage(n, 0); break;
	}
}

// Everything a message holds, read through the typed finds: equal messages read the same.
std::string
ReadBack(const YMessage &m, int count)
{
	std::string text;
	for (int i = 0; i < count; i++) {
		const std::string name = Name(i);
		const char *n = name.c_str();
		// Four items are the most a field can reach: field 21 starts with three int32 items and
		// EditField adds one.
		for (int32 k = 0; k < 4; k++) {
			// A find of the wrong type fails and adds nothing, so these variables are read only
			// after the find that set them.
			int32 i32;
			int64 i64;
			const char *s;
			YPoint point;
			YRect rect;
			void *pointer;
			YMessage inner;
			if (m.FindInt32(n, k, &i32))
				text += std::to_string(i32) + ",";
			if (m.FindInt64(n, k, &i64))
				text += std::to_string(i64) + ",";
			if (m.FindString(n, k, &s))
				text += std::string(s) + ",";
			if (m.FindPoint(n, k, &point))
				text += std::to_string(point.x) + std::to_string(point.y) + ",";
			if (m.FindRect(n, k, &rect))
				text += std::to_string(rect.right) + std::to_string(rect.bottom) + ",";
			if (m.FindPointer(n, k, &pointer))
				text += std::to_string((uintptr_t)pointer) + ",";
			if (m.FindMessage(n, k, &inner) && inner.FindString("s", &s))
				text += std::string(s) + ",";
		}
		// The separator is added even for a field without items, so values cannot slip over to a
		// neighbouring field unnoticed.
		text += ";";
	}
	return text;
}

TEST(MessageArena, AMessageReadFromBytesEditedFieldByFieldMatchesOneBuiltByHand)
{
	int pointee[3] = {};
	for (int count : {5, 40}) {
		SCOPED_TRACE(count);
		YMessage built = Mixed(count, pointee);
		const std::string bytes = FlatBytes(built);
		YMessage read;
		ASSERT_TRUE(read.Unflatten(bytes.data(), (uint32)bytes.size()));
		// The copy is taken before the edits start, so from here on the three messages have to
		// stay equal on their own.
		YMessage copied(read);
		for (int i = 0; i < count; i++) {
			SCOPED_TRACE(i);
			EditField(built, i, pointee);
			EditField(read, i, pointee);
			EditField(copied, i, pointee);
			const std::string expected = FlatBytes(built);
			// Comparing after each edit, and not just at the end, makes the trace name the field
			// whose edit went wrong.
			ASSERT_EQ(FlatBytes(read), expected);
			ASSERT_EQ(FlatBytes(copied), expected);
			// FlattenedSize must agree with the bytes really written, also after fields shrank,
			// grew or vanished.
			ASSERT_EQ(read.FlattenedSize(), expected.size());
		}
		EXPECT_EQ(ReadBack(read, count), ReadBack(built, count));
		EXPECT_EQ(ReadBack(copied, count), ReadBack(built, count));
	}
}

TEST(MessageArena, CopiesOfAMessageReadFromBytesOutliveItAndTheBytes)
{
	int pointee[3] = {};
	const YMessage model = Mixed(30, pointee);
	const std::string expected = FlatBytes(model);
	std::unique_ptr<YMessage> copy;
	std::unique_ptr<YMessage> copyOfCopy;
	const char *text = NULL;
	{
		std::string bytes = expected;
		auto read = std::make_unique<YMessage>();
		ASSERT_TRUE(read->Unflatten(bytes.data(), (uint32)bytes.size()));
		// One copy is made by the constructor and the next by assignment, so both ways are
		// covered.
		copy = std::make_unique<YMessage>(*read);
		copyOfCopy = std::make_unique<YMessage>();
		*copyOfCopy = *copy;
		// The text pointer refers to storage of the copy, not of the message that was read, so it
		// must remain valid when that message goes.
		ASSERT_TRUE(copy->FindString("field 1", &text));
		// The source and its bytes go; the copies hold everything themselves.
		bytes.assign(bytes.size(), '\xee');
		read.reset();
	}
	EXPECT_EQ(FlatBytes(*copy), expected);
	// Field 1 has one string of two letters. It is checked before copy is reset, since the pointer
	// ends with it.
	EXPECT_STREQ(text, "aa");
	EXPECT_EQ(ReadBack(*copy, 30), ReadBack(model, 30));
	// Now the middle message goes too; the second copy must not lean on it.
	copy.reset();
	EXPECT_EQ(FlatBytes(*copyOfCopy), expected);
	EXPECT_EQ(ReadBack(*copyOfCopy, 30), ReadBack(model, 30));
	// The remaining copy must still be editable, not merely readable.
	EXPECT_TRUE(copyOfCopy->AddInt32("after", 1));
	EXPECT_TRUE(copyOfCopy->RemoveData("field 0"));
	EXPECT_EQ(copyOfCopy->CountItems("after", Y_INT32_TYPE), 1);
}

// Fails each allocation in turn until the operation succeeds: a failure must leave the message
// as it was, a success must give what the operation gives with memory to spare.
void
FailEveryAllocation(const std::function<YMessage()> &make,
	const std::function<bool(YMessage &)> &operation)
{
	// This run has no failing allocation and fixes the bytes that a later success must give.
	YMessage reference = make();
	ASSERT_TRUE(operation(reference));
	const std::string after = FlatBytes(reference);
	bool succeeded = false;
	int failures = 0;
	// The loop stops at the first success. An operation that still fails with the 64th allocation
	// refused is reported by the last check.
	for (int nth = 1; nth <= 64 && !succeeded; nth++) {
		SCOPED_TRACE(nth);
		YMessage m = make();
		const std::string before = FlatBytes(m);
		{
			// Only the operation runs in this scope, so making the message and flattening it are
			// not meant to be hit by the failure.
			YolAllocFailure failing(nth);
			succeeded = operation(m);
		}
		if (succeeded) {
			EXPECT_EQ(FlatBytes(m), after);
		} else {
			failures++;
			EXPECT_EQ(FlatBytes(m), before);
		}
		// The size must match the bytes after a failure as well, so a half-done edit cannot leave
		// a wrong total behind.
		EXPECT_EQ(FlatBytes(m).size(), m.FlattenedSize());
	}
	EXPECT_TRUE(succeeded);
}

TEST(MessageArena, EveryAllocationOfReadingAndEditingMayFail)
{
	int pointee[3] = {};
	for (int count : {3, 20}) {
		SCOPED_TRACE(count);
		const std::string bytes = FlatBytes(Mixed(count, pointee));
		const auto readFromBytes = [&] {
			YMessage m;
			EXPECT_TRUE(m.Unflatten(bytes.data(), (uint32)bytes.size()));
			return m;
		};
		// Its content differs from the bytes read over it, so a failed read that had already
		// replaced something would show.
		const auto keep = [] {
			YMessage m(Code("keep"));
			m.AddInt32("kept", 1);
			return m;
		};
		FailEveryAllocation(keep,
			[&](YMessage &m) { return m.Unflatten(bytes.data(), (uint32)bytes.size()); });
		const std::function<bool(YMessage &)> edits[] = {
			[](YMessage &m) { return m.AddInt32("field 0", 5); },
			[](YMessage &m) { return m.AddString("brand new", "x"); },
			[](YMessage &m) { return m.ReplaceString("field 1", std::string(400, 'y').c_str()); },
			[](YMessage &m) { return m.ReplaceInt32("field 0", 2, 9); },
			[](YMessage &m) { return m.Rename("field 2", "another name"); },
			[](YMessage &m) { return m.RemoveData("field 0", Y_INT32_TYPE, 1); },
			[](YMessage &m) { return m.RemoveData("field 1"); },
			[&](YMessage &m) { return m.AddPointer("field 5", pointee); },
			[&](YMessage &m) {
				// The nested message lives only during this edit, so the field has to hold its own
				// content afterwards.
				YMessage inner(Code("nest"));
				return m.ReplaceMessage("field 6", &inner);
			},
			[&](YMessage &m) { return m.Unflatten(bytes.data(), (uint32)bytes.size()); },
		};
		for (size_t e = 0; e < sizeof(edits) / sizeof(edits[0]); e++) {
			SCOPED_TRACE(testing::Message() << "edit " << e);
			// Edits whose field this count does not hold are left out.
			YMessage probe = readFromBytes();
			// With three fields there is no field 6, so ReplaceMessage fails on the probe and is
			// skipped. AddPointer still runs there, because adding creates field 5.
			if (!edits[e](probe))
				continue;
			FailEveryAllocation(readFromBytes, edits[e]);
		}
	}
}

TEST(MessageArena, ACopyLosesNothingWhenItsBlockCannotBeAllocated)
{
	int pointee[3] = {};
	for (int count : {1, 9, 30}) {
		SCOPED_TRACE(count);
		const YMessage source = Mixed(count, pointee);
		const std::string bytes = FlatBytes(source);
		YMessage read;
		ASSERT_TRUE(read.Unflatten(bytes.data(), (uint32)bytes.size()));
		// The cast gives both list elements one type, which the braces need: source is const and
		// read is not.
		for (const YMessage *from : {&source, (const YMessage *)&read}) {
			// If the copy needs fewer than nth allocations, nothing fails and the result must be
			// the same.
			for (int nth = 1; nth <= 4; nth++) {
				SCOPED_TRACE(nth);
				YolAllocFailure failing(nth);
				YMessage copy(*from);
				// The failure is switched off before the checks, which allocate strings of their
				// own.
				yol_alloc_fail_reset();
				// One allocation failing: the copy is made field by field instead.
				EXPECT_EQ(FlatBytes(copy), bytes);
				EXPECT_EQ(ReadBack(copy, count), ReadBack(source, count));
			}
		}
	}
}

TEST(MessageArena, AMessageReadAgainAndAgainHoldsEachFormWhole)
{
	int pointee[3] = {};
	std::vector<std::string> forms;
	// The counts rise, fall and repeat, so m is read over larger, smaller and equal contents. Zero
	// leaves just the field named "empty".
	for (int count : {1, 5, 2, 7, 30, 3, 3, 0, 6, 10, 12, 9, 16, 17, 15, 11})
		forms.push_back(FlatBytes(Mixed(count, pointee)));
	YMessage small;
	small.AddString("field 0", "a longer string than the first form holds there");
	forms.push_back(FlatBytes(small));
	YMessage m;
	for (int round = 0; round < 2; round++) {
		for (size_t f = 0; f < forms.size(); f++) {
			SCOPED_TRACE(testing::Message() << "round " << round << ", form " << f);
			const std::string &bytes = forms[f];
			ASSERT_TRUE(m.Unflatten(bytes.data(), (uint32)bytes.size()));
			EXPECT_EQ(FlatBytes(m), bytes);
			// A message that held nothing before serves as the measure for m, which has held all
			// the earlier forms.
			YMessage model;
			ASSERT_TRUE(model.Unflatten(bytes.data(), (uint32)bytes.size()));
			EXPECT_EQ(ReadBack(m, 30), ReadBack(model, 30));
			// Changed in between on the second round: the next form is read beside it.
			if (round == 1) {
				EXPECT_TRUE(m.AddInt32("changed", 1));
			}
		}
	}
	// A refused form leaves the message read last as it was: a name back under another type,
	// and one back under its type that joins its first field.
	ASSERT_TRUE(m.Unflatten(forms[1].data(), (uint32)forms[1].size()));
	const std::string before = FlatBytes(m);
	message_test::FlatBuilder::Header header;
	// The name a comes back as a string after b. The length 2 in the string's constructor keeps
	// the closing zero byte, which a plain literal would lose.
	const std::string bad = message_test::FlatBuilder()
		.Record("a", Y_INT32_TYPE, 1, message_test::Int32Bytes(1))
		.Record("b", Y_INT32_TYPE, 1, message_test::Int32Bytes(2))
		.Record("a", Y_STRING_TYPE, 1, std::string("x\0", 2)).Build(header);
	EXPECT_FALSE(m.Unflatten(bad.data(), (uint32)bad.size()));
	EXPECT_EQ(FlatBytes(m), before);
	// The same order with matching types is accepted: a then holds 1 and 3, and b holds 2.
	const std::string joined = message_test::FlatBuilder()
		.Record("a", Y_INT32_TYPE, 1, message_test::Int32Bytes(1))
		.Record("b", Y_INT32_TYPE, 1, message_test::Int32Bytes(2))
		.Record("a", Y_INT32_TYPE, 1, message_test::Int32Bytes(3)).Build(header);
	ASSERT_TRUE(m.Unflatten(joined.data(), (uint32)joined.size()));
	EXPECT_EQ(m.CountItems("a", Y_INT32_TYPE), 2);
	int32 value = 0;
	EXPECT_TRUE(m.FindInt32("a", 1, &value));
	EXPECT_EQ(value, 3);
	// The same among more fields, the name coming back last.
	for (int count : {9, 16, 17, 40}) {
		SCOPED_TRACE(count);
		message_test::FlatBuilder many;
		for (int i = 0; i < count; i++)
			many.Record(Name(i), Y_INT32_TYPE, 1, message_test::Int32Bytes(i));
		// The builder is copied before the string record is added, so both share the first count
		// records and differ only in the repeated one at the end.
		message_test::FlatBuilder again = many;
		many.Record(Name(0), Y_STRING_TYPE, 1, std::string("x\0", 2));
		const std::string refused = many.Build(header);
		// In the first round m still holds the joined form; later rounds start from forms[1],
		// which is read again at the end of each.
		const std::string held = FlatBytes(m);
		EXPECT_FALSE(m.Unflatten(refused.data(), (uint32)refused.size()));
		EXPECT_EQ(FlatBytes(m), held);
		again.Record(Name(0), Y_INT32_TYPE, 1, message_test::Int32Bytes(-1));
		const std::string accepted = again.Build(header);
		YMessage other;
		ASSERT_TRUE(other.Unflatten(accepted.data(), (uint32)accepted.size()));
		// Field 0 now holds its first value 0 and the repeated -1, in the order of the records.
		EXPECT_EQ(other.CountItems(Name(0).c_str(), Y_INT32_TYPE), 2);
		EXPECT_TRUE(other.FindInt32(Name(0).c_str(), 1, &value));
		EXPECT_EQ(value, -1);
		ASSERT_TRUE(m.Unflatten(forms[1].data(), (uint32)forms[1].size()));
	}
	ASSERT_TRUE(m.Unflatten(forms[1].data(), (uint32)forms[1].size()));
	EXPECT_EQ(FlatBytes(m), forms[1]);
	EXPECT_FALSE(m.Unflatten(bad.data(), (uint32)bad.size()));
	EXPECT_EQ(FlatBytes(m), forms[1]);
}

// Forms of int32 fields, a field of three items every itemsEvery fields (0: none), and the name
// of field repeatAt (-1: none) coming back at the end, under the same or another type.
struct ManyFieldsForm {
	int fields;
	int itemsEvery;
	int repeatAt;
	bool sameType;
};

// Total, what, item count and records: what a form holds apart from its routing.
std::string
FieldsOf(const std::string &bytes)
{
	// Drops the 45 bytes at offsets 8 to 52 and keeps the rest. The input must have at least 53
	// bytes, or substr throws.
	return bytes.substr(0, 8) + bytes.substr(53);
}

int
ItemsOf(const ManyFieldsForm &form, int i)
{
	// The test for zero comes first, because the remainder by zero is undefined. With itemsEvery
	// 2, even fields have three items and odd ones one.
	return form.itemsEvery > 0 && i % form.itemsEvery == 0 ? 3 : 1;
}

TEST(MessageArena, FormsOfManyFieldsReadAsTheMessageBuiltByHand)
{
	std::vector<ManyFieldsForm> forms;
	for (int fields : {1, 2, 8, 9, 100, 200, 255, 256, 257, 700}) {
		for (int itemsEvery : {0, 2}) {
			forms.push_back({fields, itemsEvery, -1, true});
			// The repeated name is the first, the middle or the last one. With a single field all
			// three are 0, so those forms occur more than once.
			for (int repeatAt : {0, fields / 2, fields - 1}) {
				forms.push_back({fields, itemsEvery, repeatAt, true});
				forms.push_back({fields, itemsEvery, repeatAt, false});
			}
		}
	}
	message_test::FlatBuilder::Header header;
	// A message holding a large form already: the smaller ones are read in its block.
	message_test::FlatBuilder largest;
	for (int i = 0; i < 800; i++)
		largest.Record(Name(i), Y_INT32_TYPE, 1, message_test::Int32Bytes(i));
	const std::string large = largest.Build(header);
	for (const ManyFieldsForm &form : forms) {
		SCOPED_TRACE(testing::Message() << form.fields << " fields, items every "
			<< form.itemsEvery << ", repeated " << form.repeatAt << (form.sameType ? "" : " as a string"));
		message_test::FlatBuilder records;
		YMessage built;
		for (int i = 0; i < form.fields; i++) {
			for (int k = 0; k < ItemsOf(form, i); k++) {
				// Each item is written as a record of its own, so three records in a row with one
				// name must join: field 2 becomes 20, 21, 22.
				records.Record(Name(i), Y_INT32_TYPE, 1, message_test::Int32Bytes(i * 10 + k));
				built.AddInt32(Name(i).c_str(), i * 10 + k);
			}
		}
		if (form.repeatAt >= 0) {
			const std::string name = Name(form.repeatAt);
			if (form.sameType) {
				records.Record(name, Y_INT32_TYPE, 1, message_test::Int32Bytes(-1));
				// The hand-built message gets the value as well, so the expected bytes have it at
				// the end of its field and not as a new field.
				built.AddInt32(name.c_str(), -1);
			} else {
				// The built message is left without this record, since a refused form is compared
				// only with what the message held before.
				records.Record(name, Y_STRING_TYPE, 1, std::string("x\0", 2));
			}
		}
		const bool accepted = form.repeatAt < 0 || form.sameType;
		const std::string bytes = records.Build(header);
		const std::string expected = FieldsOf(FlatBytes(built));

		YMessage fresh;
		YMessage again;
		ASSERT_TRUE(again.Unflatten(large.data(), (uint32)large.size()));
		YMessage byHand(Code("hand"));
		byHand.AddString("kept", "unchanged");
		// Each form is read into an empty message, one already holding 800 fields, and one built
		// by hand.
		for (YMessage *m : {&fresh, &again, &byHand}) {
			const std::string before = FlatBytes(*m);
			if (!accepted) {
				EXPECT_FALSE(m->Unflatten(bytes.data(), (uint32)bytes.size()));
				EXPECT_EQ(FlatBytes(*m), before);
				continue;
			}
			// Twice: the second read is made in the block of the first.
			for (int round = 0; round < 2; round++) {
				ASSERT_TRUE(m->Unflatten(bytes.data(), (uint32)bytes.size()));
				ASSERT_EQ(FieldsOf(FlatBytes(*m)), expected);
				for (int i = 0; i < form.fields; i++) {
					const std::string name = Name(i);
					// The repeated record counts as one more item of its field.
					const int32 items = ItemsOf(form, i) + (i == form.repeatAt ? 1 : 0);
					ASSERT_EQ(m->CountItems(name.c_str(), Y_INT32_TYPE), items) << name;
					int32 value = 0;
					ASSERT_TRUE(m->FindInt32(name.c_str(), items - 1, &value));
					// The last item is -1 where the name came back; otherwise it follows from the
					// numbering, as 22 for field 2 with three items or 30 for field 3 with one.
					EXPECT_EQ(value, i == form.repeatAt ? -1 : i * 10 + items - 1);
				}
				// This name is one past the last field. The message that held 800 fields did have
				// it before, so it also shows that old fields are not found any more.
				EXPECT_EQ(m->CountItems(Name(form.fields).c_str(), Y_INT32_TYPE), -1);
				EXPECT_FALSE(m->HasData("kept", Y_STRING_TYPE, 0));
				YMessage copy(*m);
				EXPECT_EQ(FieldsOf(FlatBytes(copy)), expected);
			}
		}
	}
}

}	// namespace
