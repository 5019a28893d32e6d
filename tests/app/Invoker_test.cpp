// Invokers: the stored message, the target, the reply handler and the invoke kinds.

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <yolxx/app/Application.h>
#include <yolxx/app/Handler.h>
#include <yolxx/app/Invoker.h>
#include <yolxx/app/Looper.h>
#include <yolxx/app/Message.h>

#include "MessagingTestUtil.h"

using namespace messaging_test;
using testing::ElementsAre;

namespace {

// Exercises YInvoker through its answers: status codes for a lacking message or target, where an
// invoke is delivered, and which kind is reported while notifies nest. Loopers used as targets are
// created with new and ended by quitting them, since a looper deletes itself. The kind is state of
// the invoker, so the tests about it need no target and no running thread.
constexpr uint32 kClick = Code("clik");

TEST(Invoker, WithoutMessageInvokeIsABadValueAndWithoutTargetAnError)
{
	YInvoker invoker;
	EXPECT_EQ(invoker.Invoke(), Y_BAD_VALUE);
	EXPECT_EQ(invoker.Command(), 0u);
	invoker.SetMessage(new YMessage(kClick));
	EXPECT_EQ(invoker.Command(), kClick);
	// With a message stored, the answer changes from Y_BAD_VALUE to Y_ERROR: there is something to
	// send, but nowhere to send it.
	EXPECT_EQ(invoker.Invoke(), Y_ERROR);
	// The stored message does not stand in for a null argument here, as it does for Invoke().
	EXPECT_EQ(invoker.InvokeNotify(nullptr), Y_BAD_VALUE);
	EXPECT_EQ(invoker.Timeout(), Y_INFINITE_TIMEOUT);
}

TEST(Invoker, InvokeSendsTheMessageToTheTarget)
{
	RecordingLooper *looper = new RecordingLooper("target");
	looper->Run();
	YInvoker invoker(new YMessage(kClick), looper);
	EXPECT_TRUE(invoker.IsTargetLocal());
	YLooper *found = nullptr;
	EXPECT_EQ(invoker.Target(&found), looper);
	EXPECT_EQ(found, looper);
	EXPECT_EQ(invoker.Messenger(), YMessenger(looper, nullptr, nullptr));
	ASSERT_EQ(invoker.Invoke(), Y_OK);
	YMessage other(Code("othr"));
	ASSERT_EQ(invoker.Invoke(&other), Y_OK);
	// Delivery happens on the looper's thread, so both messages must be awaited before Whats() is
	// compared.
	ASSERT_TRUE(looper->fReceived.WaitFor(2));
	EXPECT_THAT(looper->Whats(), ElementsAre(kClick, Code("othr")));
	QuitLooper(looper);
}

TEST(Invoker, SetTargetKeepsTheOldOneWhenNoMessengerCanBeMade)
{
	YLooper *looper = new YLooper("target");
	YInvoker invoker(nullptr, looper);
	YHandler loose;
	// The handler belongs to no looper, so it cannot be addressed and the earlier target stays.
	// Two nulls, in contrast, are accepted and clear the target.
	EXPECT_EQ(invoker.SetTarget(&loose), Y_BAD_HANDLER);
	EXPECT_EQ(invoker.Target(nullptr), looper);
	EXPECT_EQ(invoker.SetTarget(nullptr, nullptr), Y_OK);
	EXPECT_FALSE(invoker.Messenger().IsValid());
	EXPECT_EQ(invoker.SetTarget(YMessenger(looper, nullptr, nullptr)), Y_OK);
	EXPECT_EQ(invoker.Target(nullptr), looper);
	looper->Lock();
	looper->Quit();
}

TEST(Invoker, RepliesGoToTheApplicationUnlessChanged)
{
	YInvoker invoker;
	EXPECT_EQ(invoker.HandlerForReply(), (YHandler *)yol_app);
	YHandler handler;
	EXPECT_EQ(invoker.SetHandlerForReply(&handler), Y_OK);
	EXPECT_EQ(invoker.HandlerForReply(), &handler);
	EXPECT_EQ(invoker.SetHandlerForReply(nullptr), Y_OK);
	EXPECT_EQ(invoker.HandlerForReply(), nullptr);
}

TEST(Invoker, NotifyKindsNest)
{
	YInvoker invoker;
	bool notify = true;
	EXPECT_EQ(invoker.InvokeKind(&notify), Y_CONTROL_INVOKED);
	EXPECT_FALSE(notify);
	invoker.BeginInvokeNotify(Code("aaaa"));
	invoker.BeginInvokeNotify(Code("bbbb"));
	EXPECT_EQ(invoker.InvokeKind(), Code("bbbb"));
	invoker.EndInvokeNotify();
	EXPECT_EQ(invoker.InvokeKind(&notify), Code("aaaa"));
	EXPECT_TRUE(notify);
	invoker.EndInvokeNotify();
	EXPECT_EQ(invoker.InvokeKind(&notify), Y_CONTROL_INVOKED);
	EXPECT_FALSE(notify);
	// One End more than there were Begins must leave the default kind in place.
	invoker.EndInvokeNotify();
	EXPECT_EQ(invoker.InvokeKind(), Y_CONTROL_INVOKED);
}

TEST(Invoker, InvokeNotifySendsWithTheKindSetAndRestoresIt)
{
	// Records the kind from inside the call, which works because InvokeNotify goes through the
	// virtual Invoke.
	struct Watching : YInvoker {
		y_status_t Invoke(const YMessage *message) override
		{
			kind = InvokeKind(&notify);
			return YInvoker::Invoke(message);
		}
		uint32 kind = 0;
		bool notify = false;
	} invoker;
	YMessage message(kClick);
	// Without a target the send fails, yet the kind was set during the call and is back to the
	// default afterwards.
	EXPECT_EQ(invoker.InvokeNotify(&message, Code("chng")), Y_ERROR);
	EXPECT_EQ(invoker.kind, Code("chng"));
	EXPECT_TRUE(invoker.notify);
	EXPECT_EQ(invoker.InvokeKind(), Y_CONTROL_INVOKED);
}

}	// namespace
