// Messengers: addressing, copies, the flat form, asynchronous and synchronous sends.

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <string.h>

#include <string>
#include <thread>

#include <yolxx/app/Handler.h>
#include <yolxx/app/Looper.h>
#include <yolxx/app/Message.h>
#include <yolxx/app/Messenger.h>
#include <yolxx/kernel/Thread.h>

#include "MessagingTestUtil.h"

using namespace messaging_test;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace {

// The tests send through a messenger aimed at one handler on a running looper, then check the
// returned status, the codes the handler recorded and the captured text. The handler's action runs
// on the looper's thread and passes kAsk to the test's answer function, so a test sets answer
// before it sends. Asynchronous tests wait on fReceived before they read the recorded codes;
// synchronous ones block in SendMessage until a reply, an error or a timeout ends the wait. The
// code kAnswer never calls answer, which makes it usable as a plain marker message.
constexpr uint32 kAsk = Code("ask ");
constexpr uint32 kAnswer = Code("answ");

// A running looper with one recording handler that answers kAsk.
struct Target : testing::Test {
	// The handler joins the looper before the messenger is built, because a handler without a
	// looper yields an empty messenger. With nullptr as the looper argument, the messenger takes
	// the looper from the handler.
	void SetUp() override
	{
		looper = new RecordingLooper("target");
		handler = new RecordingHandler("answering");
		// The action reads answer at each message, so a test may set it after the looper has
		// started. While answer is empty the message is just recorded; calling an empty
		// std::function would throw.
		handler->fAction = [this](RecordingHandler *, YMessage *message) {
			if (message->what == kAsk && answer)
				answer(message);
		};
		looper->Lock();
		looper->AddHandler(handler);
		looper->Unlock();
		messenger = YMessenger(handler, nullptr, nullptr);
		ASSERT_NE(looper->Run(), nullptr);
	}
	// The handler is detached under the lock before Quit, since the fixture deletes it itself.
	// Quit is called with the lock held and no Unlock follows, as the looper must not be used
	// after it.
	void TearDown() override
	{
		if (looper != nullptr) {
			looper->Lock();
			looper->RemoveHandler(handler);
			looper->Quit();
		}
		delete handler;
	}

	std::function<void(YMessage *)> answer;
	RecordingLooper *looper;
	RecordingHandler *handler;
	YMessenger messenger;
};

TEST(Messenger, AHandlerWithoutLooperGivesAnEmptyMessenger)
{
	YHandler loose;
	y_status_t status = Y_OK;
	// status starts as Y_OK so that a constructor leaving it untouched would fail the check.
	YMessenger messenger(&loose, nullptr, &status);
	EXPECT_EQ(status, Y_BAD_HANDLER);
	EXPECT_FALSE(messenger.IsValid());
	EXPECT_EQ(messenger, YMessenger());
	YMessenger none(nullptr, nullptr, &status);
	EXPECT_EQ(status, Y_BAD_HANDLER);
	EXPECT_EQ(messenger.SendMessage(kAsk), Y_ERROR);
	// The null message is judged before the target: this messenger is empty, which gives Y_ERROR
	// for a code, yet here the answer is Y_BAD_VALUE. The cast selects the overload taking a
	// message pointer.
	EXPECT_EQ(messenger.SendMessage((const YMessage *)nullptr), Y_BAD_VALUE);
}

TEST(Messenger, OtherTeamsCannotBeAddressed)
{
	y_status_t status = Y_OK;
	OutputCapture capture;
	YMessenger remote("application/x-other", 12345, &status);
	EXPECT_EQ(status, Y_ERROR);
	EXPECT_FALSE(remote.IsValid());
	// One more than the current team id is certain to differ from this team, whatever id the
	// process has.
	YMessenger byToken(yol_get_current_team_id() + 1, 0, 0, &status);
	EXPECT_EQ(status, Y_ERROR);
	std::string text = capture.Text();
	EXPECT_THAT(text, HasSubstr("[APP]: YMessenger --- Remote taget unsupported yet."));
}

TEST_F(Target, AMessengerToTheLooperReachesThePreferredHandler)
{
	looper->Lock();
	looper->SetPreferredHandler(handler);
	looper->Unlock();
	y_status_t status = Y_ERROR;
	YMessenger toLooper(nullptr, looper, &status);
	ASSERT_EQ(status, Y_OK);
	EXPECT_TRUE(toLooper.IsValid());
	EXPECT_TRUE(toLooper.IsTargetLocal());
	YLooper *found = nullptr;
	// Target returns the handler and fills in the looper. For a messenger aimed at the looper
	// itself the handler is null although the messenger is valid, so null alone does not mean an
	// empty messenger.
	EXPECT_EQ(toLooper.Target(&found), nullptr);
	EXPECT_EQ(found, looper);
	ASSERT_EQ(toLooper.SendMessage(kAsk), Y_OK);
	ASSERT_TRUE(handler->fReceived.WaitFor(1));
	EXPECT_THAT(handler->Whats(), ElementsAre(kAsk));
}

TEST_F(Target, CopiesCompareEqualAndKeepTheTokensOfADeletedHandler)
{
	RecordingHandler *gone = new RecordingHandler("gone");
	looper->Lock();
	looper->AddHandler(gone);
	looper->Unlock();
	YMessenger original(gone, nullptr, nullptr);
	YMessenger copy(original);
	EXPECT_EQ(copy, original);
	// Both messengers have the same looper, so the difference can come only from their handlers.
	EXPECT_NE(copy, messenger);
	YLooper *found = nullptr;
	EXPECT_EQ(copy.Target(&found), gone);
	EXPECT_EQ(found, looper);

	looper->Lock();
	looper->RemoveHandler(gone);
	looper->Unlock();
	delete gone;
	// Copying takes over the tokens without looking the handler up, so the late copy stays valid
	// and equal. Only Target, which does look it up, reveals that the handler is gone.
	YMessenger late(original);
	EXPECT_TRUE(late.IsValid());
	EXPECT_EQ(late, original);
	EXPECT_EQ(late.Target(nullptr), nullptr);
	ASSERT_EQ(late.SendMessage(kAsk), Y_OK);	// queued, then dropped by the looper
	// This message acts as a fence: it follows kAsk through the same looper, so once it arrives
	// kAsk has been dealt with. A wrongly delivered kAsk would show up as an extra code.
	ASSERT_EQ(messenger.SendMessage(kAnswer), Y_OK);
	ASSERT_TRUE(handler->fReceived.WaitFor(1));
	EXPECT_THAT(handler->Whats(), ElementsAre(kAnswer));
}

TEST_F(Target, FlatFormRoundTripsAndRefusesAStaleHandler)
{
	char flat[40];
	EXPECT_EQ(messenger.FlattenedSize(), 40u);
	// The flat form needs the full 40 bytes in both directions; a buffer of 39, one byte short, is
	// refused.
	EXPECT_FALSE(messenger.Flatten(flat, 39));
	ASSERT_TRUE(messenger.Flatten(flat, sizeof(flat)));
	int64 team;
	// The first 8 bytes hold the team id, which the last part of the test relies on to forge
	// another team's form.
	memcpy(&team, flat, 8);
	EXPECT_EQ(team, yol_get_current_team_id());
	YMessenger back;
	EXPECT_FALSE(back.Unflatten(flat, 39));
	ASSERT_TRUE(back.Unflatten(flat, sizeof(flat)));
	EXPECT_EQ(back, messenger);

	// A flat messenger of a handler that is gone, its token issued again.
	RecordingHandler *gone = new RecordingHandler("gone");
	looper->Lock();
	looper->AddHandler(gone);
	looper->Unlock();
	char stale[40];
	YMessenger(gone, nullptr, nullptr).Flatten(stale, sizeof(stale));
	looper->Lock();
	looper->RemoveHandler(gone);
	looper->Unlock();
	delete gone;
	// The new handler must exist before the stale bytes are read, otherwise its token could not be
	// mistaken for the old one.
	RecordingHandler *reuser = new RecordingHandler("reuser");
	YMessenger stillStale;
	// The result true says only that the bytes were readable. Whether there is a target must be
	// asked of IsValid, unlike a copied messenger, which stays valid after its handler is deleted.
	EXPECT_TRUE(stillStale.Unflatten(stale, sizeof(stale)));
	EXPECT_FALSE(stillStale.IsValid());
	delete reuser;

	// Another team's flat messenger stays empty.
	char foreign[40];
	memcpy(foreign, flat, sizeof(flat));
	int64 other = team + 1;
	memcpy(foreign, &other, 8);
	YMessenger none;
	EXPECT_TRUE(none.Unflatten(foreign, sizeof(foreign)));
	EXPECT_FALSE(none.IsValid());
}

TEST_F(Target, PrintToStreamShowsTheTokens)
{
	OutputCapture capture;
	YMessenger().PrintToStream();
	EXPECT_EQ(capture.Text(),
		"******** YMessenger Debug Output **********\n"
		"\tTarget team: 0\n"
		"\tToken of target handler: Y_MAXUINT64\n"
		"\tToken of target looper: Y_MAXUINT64\n"
		"\tPort invalid.\n"
		"\tSemaphore invalid.\n"
		"*******************************************\n");
}

TEST_F(Target, LockTargetLocksTheLooper)
{
	// LockTarget leaves the lock with the caller, who has to release it through the looper.
	ASSERT_TRUE(messenger.LockTarget());
	EXPECT_TRUE(looper->IsLockedByCurrentThread());
	looper->Unlock();
	EXPECT_FALSE(messenger.IsAtTargetLooperThread());
	// Without a target the result is Y_ERROR even with a timeout of 0, not a timeout status.
	EXPECT_EQ(YMessenger().LockTargetWithTimeout(0), Y_ERROR);
}

TEST_F(Target, SynchronousSendGetsTheReply)
{
	answer = [](YMessage *message) {
		YMessage reply(kAnswer);
		reply.AddString("text", "hello");
		// The reply is a local of the action and is gone when the action returns, so the sender's
		// reply has to hold its own content.
		message->SendReply(&reply);
	};
	YMessage ask(kAsk);
	YMessage reply;
	ASSERT_EQ(messenger.SendMessage(&ask, &reply), Y_OK);
	EXPECT_EQ(reply.what, kAnswer);
	EXPECT_TRUE(reply.IsReply());
	const char *text = nullptr;
	ASSERT_TRUE(reply.FindString("text", &text));
	EXPECT_STREQ(text, "hello");
}

TEST_F(Target, SynchronousSendWaitsForTheReplyWithoutTheHandlerOperatorLocker)
{
	// The receiver needs the locker (CurrentMessage asks for the serving thread) to answer.
	answer = [this](YMessage *message) {
		// The code "lost" tells a reply sent from the wrong current message apart from no reply at
		// all.
		YMessage reply(looper->CurrentMessage() == message ? kAnswer : Code("lost"));
		message->SendReply(&reply);
	};
	YLocker *locker = yol_get_handler_operator_locker();
	locker->Lock();
	// The locker is taken twice on purpose: the send must give up both levels while it waits and
	// restore both, so the count afterwards is 2. Releasing one level would still block the
	// receiver.
	locker->Lock();
	YMessage ask(kAsk);
	YMessage reply;
	// The finite reply timeout turns a deadlock into a failed status instead of a hanging test.
	y_status_t status = messenger.SendMessage(&ask, &reply, Y_INFINITE_TIMEOUT, 5000000);
	EXPECT_EQ(locker->CountLocks(), 2);
	locker->Unlock();
	locker->Unlock();
	EXPECT_EQ(status, Y_OK);
	EXPECT_EQ(reply.what, kAnswer);
}

TEST_F(Target, SynchronousSendEndsWhenTheMessageIsDeletedUnanswered)
{
	YMessage ask(kAsk);
	// The reply starts with a code of its own, so Y_NO_REPLY proves that the failed send wrote to
	// it.
	YMessage reply(Code("none"));
	OutputCapture capture;
	EXPECT_EQ(messenger.SendMessage(&ask, &reply), Y_ERROR);
	EXPECT_EQ(reply.what, Y_NO_REPLY);
	EXPECT_THAT(capture.Text(), HasSubstr("[APP]: Port read failed(0xffffffff). (app/Messenger:409)"));
}

TEST_F(Target, SynchronousSendTimesOutWhenNobodyDispatches)
{
	looper->Lock();	// the thread cannot dispatch
	YMessage ask(kAsk);
	YMessage reply;
	std::string text;
	y_status_t status = Y_OK;
	std::thread sender([&] {
		OutputCapture capture;
		status = messenger.SendMessage(&ask, &reply, Y_INFINITE_TIMEOUT, 20000);
		text = capture.Text();
	});
	// The sender is joined before the looper is unlocked. Unlocking first would let the message be
	// dispatched and deleted unanswered, which ends the wait with Y_ERROR rather than Y_TIMED_OUT.
	sender.join();
	looper->Unlock();
	EXPECT_EQ(status, Y_TIMED_OUT);
	EXPECT_EQ(reply.what, Y_NO_REPLY);
	EXPECT_THAT(text, Not(HasSubstr("Port read failed")));
}

TEST_F(Target, SynchronousSendToTheOwnLooperIsRefused)
{
	y_status_t status = Y_OK;
	std::string text;
	answer = [&](YMessage *) {
		YMessage inner(kAnswer);
		YMessage reply;
		OutputCapture capture;
		// This runs on the very thread that would have to produce the reply, so waiting could
		// never end. The outer send is asynchronous and therefore allowed.
		status = messenger.SendMessage(&inner, &reply);
		text = capture.Text();
	};
	ASSERT_EQ(messenger.SendMessage(kAsk), Y_OK);
	ASSERT_TRUE(handler->fReceived.WaitFor(1));
	EXPECT_EQ(status, Y_WOULD_BLOCK);
	EXPECT_THAT(text, HasSubstr("Can't wait for a reply within the target looper's thread."));
}

TEST_F(Target, AReplyTooLargeForThePortIsReportedAndTheSenderGetsNone)
{
	std::string warning;
	answer = [&](YMessage *message) {
		YMessage reply(kAnswer);
		// The 5000 characters are chosen to exceed what the port takes in one write. The receiver
		// sees the printed warning, the sender an error status.
		std::string big(5000, 'x');
		reply.AddString("big", big.c_str());
		OutputCapture capture;
		message->SendReply(&reply);
		warning = capture.Text();
	};
	YMessage ask(kAsk);
	YMessage reply;
	EXPECT_NE(messenger.SendMessage(&ask, &reply), Y_OK);
	EXPECT_EQ(reply.what, Y_NO_REPLY);
	EXPECT_THAT(warning, HasSubstr("[APP]: write port failed. (app/Messenger:380)"));
}

TEST_F(Target, EmptyArgumentsOfASynchronousSendWarn)
{
	YMessage ask(kAsk);
	OutputCapture capture;
	// The cast picks the overload that waits for a reply message; a bare nullptr would not tell it
	// from the one taking a reply handler.
	EXPECT_EQ(messenger.SendMessage(&ask, (YMessage *)nullptr), Y_BAD_VALUE);
	EXPECT_THAT(capture.Text(), HasSubstr("[APP]: SendMessage --- Can't post empty message or "
		"\"reply_message\" assigned to be \"NULL\"."));
}

TEST_F(Target, RepliesToAReplyHandlerGoThroughItsLooper)
{
	RecordingLooper *asker = new RecordingLooper("asker");
	asker->Run();
	answer = [](YMessage *message) { message->SendReply(kAnswer); };
	YMessage ask(kAsk);
	// The call does not wait: the reply arrives as an ordinary message in the asker's queue, so
	// the asker must be running.
	ASSERT_EQ(messenger.SendMessage(&ask, asker), Y_OK);
	ASSERT_TRUE(asker->fReceived.WaitFor(1));
	EXPECT_THAT(asker->Whats(), ElementsAre(kAnswer));
	QuitLooper(asker);
}

}	// namespace

namespace {

TEST_F(Target, MessengerFieldsStoreTheFlatForm)
{
	YMessage message(kAsk);
	EXPECT_FALSE(message.AddMessenger("to", (const YMessenger *)nullptr));
	ASSERT_TRUE(message.AddMessenger("to", messenger));
	ASSERT_TRUE(message.AddMessenger("to", YMessenger()));
	const void *data = nullptr;
	int32 size = 0;
	ASSERT_TRUE(message.FindData("to", Y_MESSENGER_TYPE, 0, &data, &size));
	// The item is a 4-byte length followed by the 40-byte flat form, 44 bytes in all.
	EXPECT_EQ(size, 44);
	uint32 inner = 0;
	memcpy(&inner, data, 4);
	EXPECT_EQ(inner, 40u);

	YMessenger found;
	ASSERT_TRUE(message.FindMessenger("to", &found));
	EXPECT_EQ(found, messenger);
	// An empty messenger is a real item, so finding it succeeds. It also overwrites the valid one
	// left in found by the previous call.
	EXPECT_TRUE(message.FindMessenger("to", 1, &found));
	EXPECT_FALSE(found.IsValid());
	EXPECT_TRUE(message.HasMessenger("to", 1));
	EXPECT_FALSE(message.HasMessenger("to", 2));
	EXPECT_FALSE(message.FindMessenger("to", 2, nullptr));

	ASSERT_TRUE(message.ReplaceMessenger("to", 1, messenger));
	ASSERT_TRUE(message.FindMessenger("to", 1, &found));
	EXPECT_EQ(found, messenger);
	EXPECT_TRUE(message.RemoveMessenger("to", 0));
	// Removing item 0 moves the second item down, so index 1 no longer exists and the remaining
	// messenger is found at index 0.
	EXPECT_FALSE(message.HasMessenger("to", 1));
	// A copy of the message sent along carries a working messenger.
	YMessage copy(message);
	YMessenger carried;
	ASSERT_TRUE(copy.FindMessenger("to", &carried));
	ASSERT_EQ(carried.SendMessage(kAnswer), Y_OK);
	ASSERT_TRUE(handler->fReceived.WaitFor(1));
}

}	// namespace
