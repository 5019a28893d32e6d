// Loopers: the queue, posting, the thread's loop, target checks, filters and quitting.

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <yolxx/app/Looper.h>
#include <yolxx/app/Message.h>
#include <yolxx/app/MessageFilter.h>
#include <yolxx/app/MessageQueue.h>

#include <thread>

#include "MessagingTestUtil.h"

using namespace messaging_test;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Drives loopers from the test's thread and checks what arrives on the looper's own thread.
// Messages are posted, the recording looper or handler counts them in fReceived, and a test waits
// on that count before it reads Whats() or Seqs(). Quit must be called with the looper locked and
// from another thread than the looper's; it also deletes the looper, so the pointer is dead
// afterwards. The last tests use YMessageQueue alone, without a looper or a thread.
constexpr uint32 kPing = Code("ping");
constexpr uint32 kPong = Code("pong");

TEST(Looper, MessagePostedBeforeRunIsDispatchedOnceRunning)
{
	RecordingLooper *looper = new RecordingLooper;
	YMessage message = Numbered(kPing, 7);
	ASSERT_EQ(looper->PostMessage(&message), Y_OK);
	// Nothing takes messages before Run, so the count is exact here without holding the lock.
	EXPECT_EQ(YLooperInspector::Queued(looper), 1);
	ASSERT_NE(looper->Run(), nullptr);
	ASSERT_TRUE(looper->fReceived.WaitFor(1));
	EXPECT_THAT(looper->Whats(), ElementsAre(kPing));
	EXPECT_THAT(looper->Seqs(), ElementsAre(7));
	QuitLooper(looper);
}

// A running looper with one recording handler.
struct RunningLooper : testing::Test {
	void SetUp() override
	{
		looper = new RecordingLooper("running", &deleted);
		handler = new RecordingHandler;
		// Handlers are added with the looper locked, and here before Run, so the first message
		// already finds the handler in place.
		looper->Lock();
		looper->AddHandler(handler);
		looper->Unlock();
		ASSERT_NE(looper->Run(), nullptr);
	}
	// A test that made the looper quit leaves deleted at 1, and the looper must then not be
	// touched. Otherwise the handler is taken out first, because quitting with handlers still in
	// the looper gives a warning. The handler belongs to the fixture and is deleted in both cases.
	void TearDown() override
	{
		if (deleted.load() == 0) {
			looper->Lock();
			looper->RemoveHandler(handler);
			looper->Quit();
		}
		delete handler;
	}
	// Posts a marker to the looper itself and waits until it was dispatched: everything posted
	// before has been handled.
	void Settle()
	{
		// The count is read before posting; read afterwards, it could already include the marker
		// and the wait would ask for one message too many. The marker also shows up in the
		// looper's Whats().
		int64 before = looper->fReceived.Value();
		ASSERT_EQ(looper->PostMessage(Code("sync")), Y_OK);
		ASSERT_TRUE(looper->fReceived.WaitFor(before + 1));
	}

	std::atomic<int> deleted{0};
	RecordingLooper *looper;
	RecordingHandler *handler;
};

TEST_F(RunningLooper, MessagesReachTheirHandlerInOrder)
{
	for (int32 i = 0; i < 100; i++) {
		YMessage message = Numbered(kPing, i);
		ASSERT_EQ(looper->PostMessage(&message, handler), Y_OK);
	}
	// The wait comes before the element access below, which relies on 100 entries being there.
	ASSERT_TRUE(handler->fReceived.WaitFor(100));
	std::vector<int32> seqs = handler->Seqs();
	for (int32 i = 0; i < 100; i++)
		EXPECT_EQ(seqs[i], i);
}

TEST_F(RunningLooper, AMessageForADeletedHandlerIsDroppedUndelivered)
{
	RecordingHandler *gone = new RecordingHandler("gone");
	// The lock is held from adding the handler to deleting it, so the loop cannot dispatch the
	// message in between. When it gets its turn, the handler it was posted to is gone.
	looper->Lock();
	looper->AddHandler(gone);
	ASSERT_EQ(looper->PostMessage(kPing, gone), Y_OK);
	looper->RemoveHandler(gone);
	delete gone;
	looper->Unlock();
	Settle();
	// Only the marker is there: the looper does not receive the dropped message in the handler's
	// place.
	EXPECT_THAT(looper->Whats(), ElementsAre(Code("sync")));
}

TEST_F(RunningLooper, WithoutHandlerTheMessageGoesToThePreferredHandlerOrNowhere)
{
	// Posting succeeds even though no preferred handler is set; the handler that was merely added
	// must not get the message.
	ASSERT_EQ(looper->PostMessage(kPing, nullptr), Y_OK);
	Settle();
	EXPECT_TRUE(handler->Whats().empty());
	looper->Lock();
	looper->SetPreferredHandler(handler);
	EXPECT_EQ(looper->PreferredHandler(), handler);
	looper->Unlock();
	ASSERT_EQ(looper->PostMessage(kPong, nullptr), Y_OK);
	ASSERT_TRUE(handler->fReceived.WaitFor(1));
	EXPECT_THAT(handler->Whats(), ElementsAre(kPong));
}

TEST_F(RunningLooper, AHandlerOfAnotherLooperIsNeverReached)
{
	YLooper *other = new YLooper("other");
	RecordingHandler *stranger = new RecordingHandler("stranger");
	other->Lock();
	other->AddHandler(stranger);
	// The post itself is accepted. That the handler belongs to another looper only shows in that
	// the message never arrives.
	ASSERT_EQ(looper->PostMessage(kPing, stranger), Y_OK);
	Settle();
	EXPECT_TRUE(stranger->Whats().empty());
	// The other looper has been locked since before AddHandler, which both RemoveHandler and the
	// final Quit build on.
	other->RemoveHandler(stranger);
	delete stranger;
	other->Quit();
}

TEST_F(RunningLooper, QuitRequestedRefusedChangesNothingAgreedDeletesTheLooper)
{
	looper->fAgreeToQuit = false;
	ASSERT_EQ(looper->PostMessage(Y_QUIT_REQUESTED), Y_OK);
	Settle();
	EXPECT_EQ(deleted.load(), 0);
	EXPECT_TRUE(looper->IsRunning());

	looper->Lock();
	// The handler has to leave before the looper agrees to quit, because the looper deletes itself
	// and the fixture still deletes the handler.
	looper->RemoveHandler(handler);
	looper->Unlock();
	looper->fAgreeToQuit = true;
	// The thread is opened while the looper still exists, since its id cannot be asked for
	// afterwards. Waiting for the thread's end then makes the check of deleted certain, and
	// TearDown sees 1 and leaves the looper alone.
	int64 id = looper->Thread();
	yol_thread *thread = yol_open_thread(id);
	ASSERT_NE(thread, nullptr);
	ASSERT_EQ(looper->PostMessage(Y_QUIT_REQUESTED), Y_OK);
	int32 status;
	ASSERT_EQ(yol_wait_for_thread(thread, &status), Y_OK);
	yol_delete_thread(thread);
	EXPECT_EQ(deleted.load(), 1);
}

TEST_F(RunningLooper, MessagePendingForTheLooperItselfIsNotQueued)
{
	looper->Lock();	// keeps the thread from taking anything
	ASSERT_EQ(looper->PostMessage(Y_MESSAGE_PENDING), Y_OK);
	// The post reports Y_OK although nothing was queued. Addressed to a handler, the same code is
	// queued and delivered like other messages.
	EXPECT_EQ(YLooperInspector::Queued(looper), 0);
	ASSERT_EQ(looper->PostMessage(Y_MESSAGE_PENDING, handler), Y_OK);
	EXPECT_EQ(YLooperInspector::Queued(looper), 1);
	looper->Unlock();
	ASSERT_TRUE(handler->fReceived.WaitFor(1));
	EXPECT_THAT(handler->Whats(), ElementsAre(Y_MESSAGE_PENDING));
}

TEST_F(RunningLooper, CurrentMessageIsForTheServingThreadOnly)
{
	YMessage *current = nullptr;
	YMessage *detached = nullptr;
	// This runs on the looper's thread, once for each message. The second run overwrites current,
	// so in the end both pointers name the kPong message, which outlives its dispatch because it
	// was detached.
	handler->fAction = [&](RecordingHandler *, YMessage *message) {
		current = looper->CurrentMessage();
		if (message->what == kPong)
			detached = looper->DetachCurrentMessage();
	};
	ASSERT_EQ(looper->PostMessage(kPing, handler), Y_OK);
	ASSERT_EQ(looper->PostMessage(kPong, handler), Y_OK);
	ASSERT_TRUE(handler->fReceived.WaitFor(2));
	ASSERT_NE(detached, nullptr);
	EXPECT_EQ(current, detached);
	EXPECT_EQ(detached->what, kPong);
	delete detached;	// the caller owns what it detached
	// The test's thread is not the one serving messages, so it gets null.
	EXPECT_EQ(looper->CurrentMessage(), nullptr);
}

TEST_F(RunningLooper, LooperForThreadFindsIt)
{
	EXPECT_EQ(YLooper::LooperForThread(looper->Thread()), looper);
	EXPECT_EQ(YLooper::LooperForThread(yol_get_current_thread_id()), nullptr);
}

TEST(LooperLocking, TheLockBelongsToOneThread)
{
	YLooper *looper = new YLooper("locks");
	EXPECT_FALSE(looper->IsLockedByCurrentThread());
	ASSERT_TRUE(looper->Lock());
	// A timeout of zero is enough because this thread already holds the lock; the lock nests and
	// the count goes to 2.
	ASSERT_EQ(looper->LockWithTimeout(0), Y_OK);
	EXPECT_EQ(looper->CountLocks(), 2);
	EXPECT_TRUE(looper->IsLockedByCurrentThread());

	bool lockedThere = true;
	y_status_t waited = Y_OK;
	// The lock is still held twice by the test's thread, so the wait in the other thread has to
	// run out.
	std::thread other([&] {
		lockedThere = looper->IsLockedByCurrentThread();
		waited = looper->LockWithTimeout(1000);
	});
	other.join();
	EXPECT_FALSE(lockedThere);
	EXPECT_EQ(waited, Y_TIMED_OUT);

	looper->Unlock();
	looper->Unlock();
	EXPECT_EQ(looper->CountLocks(), 0);
	OutputCapture capture;
	// Both locks were given back above, so this third Unlock has nothing to release and only
	// prints the warning.
	looper->Unlock();
	EXPECT_THAT(capture.Text(), HasSubstr("[APP]: Unlock -- Looper wasn't locked by current thread."));
	looper->Lock();
	looper->Quit();
}

TEST(LooperLocking, UnlockAndQuitFromAThreadWithoutTheLockAreRefused)
{
	YLooper *looper = new YLooper("refuses");
	ASSERT_TRUE(looper->Lock());
	std::string unlockText, quitText;
	std::thread other([&] {
		{
			// The inner scope ends the first capture before the second one starts, so each text
			// holds the output of one call.
			OutputCapture capture;
			looper->Unlock();
			unlockText = capture.Text();
		}
		OutputCapture capture;
		looper->Quit();
		quitText = capture.Text();
	});
	other.join();
	EXPECT_THAT(unlockText, HasSubstr("[APP]: Unlock -- Looper wasn't locked by current thread."));
	EXPECT_THAT(quitText, HasSubstr("[APP]: Quit -- Looper wasn't locked by current thread."));
	// The refused calls changed nothing: the one lock is still held by the thread that took it.
	EXPECT_EQ(looper->CountLocks(), 1);
	EXPECT_TRUE(looper->IsLockedByCurrentThread());
	looper->Quit();	// deletes the looper: it never ran
}

// A thread holding the handler-operator locker may wait for a thread that unlocks a looper on
// its way out: unlocking asks only the looper's own locker who holds it.
TEST(LooperLocking, UnlockNeedsNoHandlerOperatorLocker)
{
	YLooper *looper = new YLooper("unlocked on the way out");
	// These counters fix the order: the worker holds the looper, then this thread takes the
	// handler-operator locker, and only then is the worker told to unlock.
	Counter locked, release, unlocked;
	std::thread worker([&] {
		EXPECT_TRUE(looper->Lock());
		locked.Add();
		EXPECT_TRUE(release.WaitFor(1));
		looper->Unlock();
		unlocked.Add();
	});
	EXPECT_TRUE(locked.WaitFor(1));
	{
		yol_operator_lock hold;
		release.Add();
		// The time limit turns a deadlock into a failed check: hold is released at the end of the
		// scope, the worker can go on, and join returns.
		EXPECT_TRUE(unlocked.WaitFor(1, std::chrono::seconds(5)))
			<< "Unlock waited for the handler-operator locker";
	}
	worker.join();
	EXPECT_EQ(looper->CountLocks(), 0);
	ASSERT_TRUE(looper->Lock());
	looper->Quit();
}

TEST(LooperLifecycle, QuitOnALooperThatNeverRanDeletesItAtOnce)
{
	std::atomic<int> deleted{0};
	RecordingLooper *looper = new RecordingLooper("never", &deleted);
	// The message is still queued when the looper quits, which must not delay the deletion.
	looper->PostMessage(kPing);
	looper->Lock();
	looper->Quit();
	EXPECT_EQ(deleted.load(), 1);
}

TEST(LooperLifecycle, DeletingALooperWithHandlersWarnsAndKeepsThem)
{
	YLooper *looper = new YLooper("leaky");
	YHandler *handler = new YHandler("kept");
	looper->Lock();
	looper->AddHandler(handler);
	OutputCapture capture;
	looper->Quit();
	EXPECT_THAT(capture.Text(),
		HasSubstr("[APP]: YLooper --- It's some handlers in the loop, memory would leak."));
	// The handler survives but no longer points to the deleted looper, so it remains the test's to
	// delete.
	EXPECT_EQ(handler->Looper(), nullptr);
	delete handler;
}

TEST(LooperLifecycle, PostingNothingWarns)
{
	YLooper *looper = new YLooper("empty");
	OutputCapture capture;
	EXPECT_EQ(looper->PostMessage((const YMessage *)nullptr), Y_BAD_VALUE);
	EXPECT_THAT(capture.Text(), HasSubstr("[APP]: PostMessage --- Can't post empty message."));
	// The inner call answers a null message with Y_ERROR, where PostMessage gives Y_BAD_VALUE.
	EXPECT_EQ(looper->_PostMessage(nullptr, Y_MAXUINT64, Y_MAXUINT64, 0), Y_ERROR);
	looper->Lock();
	looper->Quit();
}

TEST(LooperLifecycle, ArchiveNamesTheClass)
{
	YLooper *looper = new YLooper("archived");
	YMessage archive;
	ASSERT_EQ(looper->Archive(&archive), Y_OK);
	EXPECT_EQ(archive.CountItems("class", Y_STRING_TYPE), 3);
	YLooper *made = dynamic_cast<YLooper *>(YLooper::Instantiate(&archive));
	ASSERT_NE(made, nullptr);
	// The instantiated looper never ran either, so a locked Quit deletes it at once, as it does
	// the archived one below.
	made->Lock();
	made->Quit();
	looper->Lock();
	looper->Quit();
}

TEST(LooperDeath, QuitFromTheLoopersOwnThreadEndsTheProcess)
{
	// The threadsafe style starts the test program anew for the child, which matters because other
	// tests here create threads.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_DEATH({
		RecordingLooper *looper = new RecordingLooper("suicide");
		looper->fAction = [](RecordingLooper *self, YMessage *) { self->Quit(); };
		looper->PostMessage(kPing);
		looper->Run();
		looper->fReceived.WaitFor(1);
	}, "Quit[(][)]. within the looper!!!");
}

TEST(LooperDeath, QuitOnAnUnlockedLooperEndsTheProcess)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_DEATH({
		YLooper *looper = new YLooper("unlocked");
		looper->Quit();
	}, "Quit --- Looper must LOCKED before this call!");
}

TEST(LooperDeath, RunningTwiceEndsTheProcess)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_DEATH({
		YLooper *looper = new YLooper("twice");
		looper->Run();
		looper->Run();
	}, "Run --- Thread must run only one time!");
}

// ---- the queue itself

TEST(MessageQueue, KeepsArrivalOrderAndFindsByWhat)
{
	YMessageQueue queue;
	ASSERT_TRUE(queue.Lock());
	EXPECT_FALSE(queue.AddMessage(nullptr));
	for (int32 i = 0; i < 40; i++) {
		// Even positions hold kPing and odd ones kPong, and seq equals the position at which the
		// message was added.
		YMessage *message = new YMessage(i % 2 == 0 ? kPing : kPong);
		message->AddInt32("seq", i);
		ASSERT_TRUE(queue.AddMessage(message));
	}
	EXPECT_EQ(queue.CountMessages(), 40);
	EXPECT_EQ(queue.FindMessage(kPong, 0)->what, kPong);
	// The search starts at index 2, a kPing, and so finds the kPong at index 3.
	EXPECT_EQ(queue.IndexOfMessage(queue.FindMessage(kPong, 2)), 3);
	// The bound 1 leaves only index 0 to be searched, and that is a kPing; the kPong at index 1
	// lies outside.
	EXPECT_EQ(queue.FindMessage(kPong, 0, 1), nullptr);
	// The cast picks the overload that takes an index and not a what code.
	EXPECT_EQ(queue.FindMessage((int32)39)->what, kPong);
	EXPECT_EQ(queue.FindMessage((int32)40), nullptr);
	YMessage *third = queue.FindMessage((int32)2);
	EXPECT_TRUE(queue.RemoveMessage(third));
	EXPECT_FALSE(queue.RemoveMessage(third));
	// With seq 2 removed, the others must still come out in arrival order: 0, 1, 3 and so on up to
	// 39.
	for (int32 i = 0; i < 40; i++) {
		if (i == 2)
			continue;
		YMessage *message = queue.NextMessage();
		ASSERT_NE(message, nullptr);
		int32 seq = -1;
		message->FindInt32("seq", &seq);
		EXPECT_EQ(seq, i);
		// NextMessage takes the message out of the queue and leaves it to the caller to delete.
		delete message;
	}
	EXPECT_TRUE(queue.IsEmpty());
	EXPECT_EQ(queue.NextMessage(), nullptr);
	queue.Unlock();
}

TEST(MessageQueue, UnlockWithoutTheLockWarns)
{
	YMessageQueue queue;
	OutputCapture capture;
	queue.Unlock();
	EXPECT_THAT(capture.Text(),
		HasSubstr("[APP]: Unlock -- MessageQueue wasn't locked by current thread."));
	// The queue is locked here, so the other thread, which does not wait at all, must fail to get
	// it.
	ASSERT_EQ(queue.LockWithTimeout(0), Y_OK);
	y_status_t elsewhere = Y_OK;
	std::thread other([&] { elsewhere = queue.LockWithTimeout(0); });
	other.join();
	EXPECT_NE(elsewhere, Y_OK);
	queue.Unlock();
}

}	// namespace
