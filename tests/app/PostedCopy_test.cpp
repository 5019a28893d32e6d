// A posted message is copied into one block with its fields. The receiver owns that copy like any
// other message: it may change it in every way, assign to it, read bytes into it and delete it.

#include <gtest/gtest.h>

#include <string.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <yolxx/app/Looper.h>
#include <yolxx/app/Message.h>
#include <yolxx/app/Messenger.h>

#include "MessagingTestUtil.h"

using namespace messaging_test;

namespace {

constexpr uint32 kWhat = Code("post");

std::string
RecordsOf(const YMessage &message)
{
	std::string bytes(message.FlattenedSize(), '\0');
	EXPECT_TRUE(message.Flatten(&bytes[0], (uint32)bytes.size()));
	return bytes.substr(61);
}

std::string
FlatOf(const YMessage &message)
{
	std::string bytes(message.FlattenedSize(), '\0');
	EXPECT_TRUE(message.Flatten(&bytes[0], (uint32)bytes.size()));
	return bytes;
}

YMessage
Fields(int count, int offset)
{
	YMessage message(kWhat);
	for (int i = 0; i < count; i++) {
		std::string name = "field " + std::to_string(i + offset);
		if (i % 3 == 0)
			message.AddInt32(name.c_str(), i);
		else if (i % 3 == 1)
			message.AddString(name.c_str(), std::string(i * 7, 'a' + i % 26).c_str());
		else
			message.AddPoint(name.c_str(), YPoint((float)i, (float)-i));
	}
	return message;
}

// The sources of the table: built field by field, read from bytes (one block already), empty,
// with a field of several items.
std::vector<YMessage>
Sources()
{
	std::vector<YMessage> sources;
	sources.push_back(Fields(3, 0));
	sources.push_back(Fields(40, 0));
	const std::string bytes = FlatOf(Fields(20, 0));
	YMessage read;
	EXPECT_TRUE(read.Unflatten(bytes.data(), (uint32)bytes.size()));
	sources.push_back(read);
	sources.push_back(YMessage(kWhat));
	YMessage items(kWhat);
	for (int i = 0; i < 12; i++)
		items.AddInt64("items", (int64)i << 40);
	items.AddString("after", "text");
	sources.push_back(items);
	return sources;
}

// Every kind of change a receiver may make to the copy it owns, each checked against the same
// change made to a message of its own.
void
ChangeEverywhere(YMessage *received, const YMessage &source)
{
	YMessage expected(source);
	ASSERT_EQ(RecordsOf(*received), RecordsOf(expected));

	for (YMessage *message : {received, &expected}) {
		message->AddInt32("added", 5);
		message->AddString("field 1", "replaced under a name of its own type?");
		message->RemoveData("field 0");
		message->ReplaceInt32("added", 6);
	}
	EXPECT_EQ(RecordsOf(*received), RecordsOf(expected));

	// Bytes read into it: a form that fits the block it has, one that does not, one whose
	// names come back apart (read item by item).
	YMessage apart(kWhat);
	apart.AddInt32("a", 1);
	apart.AddInt32("b", 2);
	apart.AddInt32("c", 3);
	std::string apartBytes = FlatOf(apart);
	// The third record (each takes 18 bytes) is renamed "a".
	apartBytes[61 + 2 * 18 + 4] = 'a';
	for (const std::string &bytes : {FlatOf(Fields(2, 100)), FlatOf(Fields(300, 7)), apartBytes}) {
		ASSERT_TRUE(received->Unflatten(bytes.data(), (uint32)bytes.size()));
		ASSERT_TRUE(expected.Unflatten(bytes.data(), (uint32)bytes.size()));
		EXPECT_EQ(RecordsOf(*received), RecordsOf(expected));
	}
	EXPECT_EQ(received->CountItems("a", Y_INT32_TYPE), 2);

	*received = Fields(5, 50);
	EXPECT_EQ(RecordsOf(*received), RecordsOf(Fields(5, 50)));
	received->MakeEmpty();
	EXPECT_TRUE(received->IsEmpty());
	received->AddInt32("after emptying", 1);
	EXPECT_EQ(received->CountItems("after emptying", Y_INT32_TYPE), 1);
}

struct Receiver {
	Receiver()
	{
		looper = new RecordingLooper("receiver");
		looper->fAction = [this](RecordingLooper *self, YMessage *) {
			std::lock_guard<std::mutex> guard(lock);
			taken.push_back(self->DetachCurrentMessage());
		};
		looper->Run();
	}
	~Receiver() { QuitLooper(looper); }

	std::vector<YMessage *> Take(int64 count)
	{
		EXPECT_TRUE(looper->fReceived.WaitFor(count));
		std::lock_guard<std::mutex> guard(lock);
		return taken;
	}

	RecordingLooper *looper;
	std::mutex lock;
	std::vector<YMessage *> taken;
};

TEST(PostedCopy, TheReceiverOwnsACopyItMayChangeInEveryWay)
{
	const std::vector<YMessage> sources = Sources();
	Receiver receiver;
	YMessenger messenger(receiver.looper);
	for (const YMessage &source : sources) {
		ASSERT_EQ(receiver.looper->PostMessage(&source), Y_OK);
		ASSERT_EQ(messenger.SendMessage(&source), Y_OK);
	}
	std::vector<YMessage *> received = receiver.Take((int64)sources.size() * 2);
	ASSERT_EQ(received.size(), sources.size() * 2);
	for (size_t i = 0; i < received.size(); i++) {
		SCOPED_TRACE(i);
		ASSERT_NE(received[i], nullptr);
		EXPECT_EQ(received[i]->what, kWhat);
		ChangeEverywhere(received[i], sources[i / 2]);
		delete received[i];
	}
}

TEST(PostedCopy, ACopyOfAPostedCopyOutlivesIt)
{
	Receiver receiver;
	const YMessage source = Fields(30, 0);
	ASSERT_EQ(receiver.looper->PostMessage(&source), Y_OK);
	std::vector<YMessage *> received = receiver.Take(1);
	ASSERT_EQ(received.size(), 1u);
	YMessage copy(*received[0]);
	YMessage assigned;
	assigned = *received[0];
	delete received[0];
	EXPECT_EQ(RecordsOf(copy), RecordsOf(source));
	EXPECT_EQ(RecordsOf(assigned), RecordsOf(source));
}

}	// namespace
