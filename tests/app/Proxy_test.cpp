// Proxied loopers and nested message loops.

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <thread>

#include <yolxx/app/Application.h>
#include <yolxx/app/Looper.h>
#include <yolxx/app/Message.h>

#include "MessagingTestUtil.h"

using namespace messaging_test;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// The tests put a client looper without a thread of its own under a running proxy, whose thread
// then dispatches the messages of both. Attaching needs both locks, taken from the proxy down to
// the client and released in the reverse order. Messages posted while those locks are held stay
// queued until they are released, which makes the order of dispatch predictable. Nested loops are
// run from inside the proxy's action, on its thread, by calling NextLooperMessage on the looper to
// be served.
constexpr uint32 kWork = Code("work");
constexpr uint32 kNested = Code("nest");

// A running looper (the proxy) and a client looper that has not run.
struct Proxied : testing::Test {
	void SetUp() override
	{
		proxy = new RecordingLooper("proxy");
		client = new RecordingLooper("client", &clientDeleted);
		ASSERT_NE(proxy->Run(), nullptr);
	}
	// Some tests make the client delete itself, so the counter decides whether the pointer may
	// still be used. The client goes before the proxy, whose thread may be serving it.
	void TearDown() override
	{
		if (clientDeleted.load() == 0) {
			client->Lock();
			client->Quit();
		}
		QuitLooper(proxy);
	}
	bool Attach()
	{
		if (!proxy->Lock())
			return false;
		client->Lock();
		bool done = client->ProxyBy(proxy);
		client->Unlock();
		proxy->Unlock();
		return done;
	}

	// The count is atomic because the client can be deleted on the proxy's thread while the test
	// reads it.
	std::atomic<int> clientDeleted{0};
	RecordingLooper *proxy;
	RecordingLooper *client;
};

TEST_F(Proxied, TheProxysThreadServesTheClientAfterItsOwnQueue)
{
	std::vector<std::string> order;
	std::mutex lock;
	proxy->fAction = [&](RecordingLooper *, YMessage *) {
		std::lock_guard<std::mutex> guard(lock);
		order.push_back("proxy");
	};
	client->fAction = [&](RecordingLooper *, YMessage *) {
		std::lock_guard<std::mutex> guard(lock);
		order.push_back("client");
	};
	proxy->Lock();
	client->Lock();
	ASSERT_TRUE(client->ProxyBy(proxy));
	EXPECT_EQ(client->Proxy(), proxy);
	// The client never ran: its thread and its running state are those of the proxy.
	EXPECT_EQ(client->Thread(), proxy->Thread());
	EXPECT_TRUE(client->IsRunning());
	// The client's message is posted first, yet the expected order is proxy, then client. Both are
	// queued under the locks, so the thread finds both at once and the order shows its choice, not
	// timing.
	client->PostMessage(kWork);
	proxy->PostMessage(kWork);
	client->Unlock();
	proxy->Unlock();
	ASSERT_TRUE(client->fReceived.WaitFor(1));
	ASSERT_TRUE(proxy->fReceived.WaitFor(1));
	std::lock_guard<std::mutex> guard(lock);
	EXPECT_THAT(order, ElementsAre("proxy", "client"));
}

TEST_F(Proxied, MessagesQueuedBeforeProxyingAreServed)
{
	for (int32 i = 0; i < 5; i++) {
		YMessage message = Numbered(kWork, i);
		client->PostMessage(&message);
	}
	// The five messages were posted when no thread served the client, so attaching must make the
	// proxy's thread notice them without a further post.
	ASSERT_TRUE(Attach());
	ASSERT_TRUE(client->fReceived.WaitFor(5));
	EXPECT_THAT(client->Seqs(), ElementsAre(0, 1, 2, 3, 4));
}

TEST_F(Proxied, UnproxyingGivesTheClientItsOwnLockAndSemaphoreBack)
{
	ASSERT_TRUE(Attach());
	// Holding the proxy's lock keeps its thread from taking the two messages before the client is
	// detached.
	ASSERT_TRUE(proxy->Lock());
	client->Lock();
	client->PostMessage(kWork);
	client->PostMessage(kWork);
	ASSERT_TRUE(client->ProxyBy(nullptr));
	EXPECT_EQ(YLooperInspector::ProxyLink(client), nullptr);
	EXPECT_NE(YLooperInspector::Locker(client), YLooperInspector::Locker(proxy));
	// The client's own semaphore has to count the 2 messages still queued, or a later loop of its
	// own would miss them.
	EXPECT_EQ(YLooperInspector::QueueSemCount(client), 2);
	client->Unlock();
	proxy->Unlock();
	// The lock held during the change must carry over to the client's own locker so that the
	// single Unlock releases it completely.
	EXPECT_TRUE(client->IsLockedByCurrentThread() == false);
}

TEST_F(Proxied, ARunningLooperCannotBeProxied)
{
	RecordingLooper *running = new RecordingLooper("running");
	running->Run();
	proxy->Lock();
	running->Lock();
	OutputCapture capture;
	EXPECT_FALSE(running->ProxyBy(proxy));
	EXPECT_THAT(capture.Text(), HasSubstr("[APP]: ProxyBy --- The looper already run, proxy aborted."));
	running->Unlock();
	proxy->Unlock();
	QuitLooper(running);
}

TEST_F(Proxied, ProxyByNeedsTheProxysLockInTheCallingThread)
{
	Counter held, done;
	std::thread other([&] {
		proxy->Lock();
		held.Add();
		done.WaitFor(1);
		proxy->Unlock();
	});
	// The wait makes sure that the other thread really owns the proxy's lock before ProxyBy is
	// tried.
	ASSERT_TRUE(held.WaitFor(1));
	client->Lock();
	OutputCapture capture;
	EXPECT_FALSE(client->ProxyBy(proxy));	// refused at once: no deadlock
	EXPECT_THAT(capture.Text(), HasSubstr("[APP]: ProxyBy -- Proxy wasn't locked by current thread."));
	client->Unlock();
	// The other thread keeps the lock until this signal; joining before it would never return.
	done.Add();
	other.join();
	EXPECT_EQ(YLooperInspector::ProxyLink(client), nullptr);
}

TEST_F(Proxied, ProxyingByAClientOfItsOwnTreeDoesNothing)
{
	ASSERT_TRUE(Attach());
	proxy->Lock();
	client->Lock();
	// The root of a tree gives itself as its proxy, although its stored link is null.
	EXPECT_TRUE(proxy->_Proxy() == proxy);
	// The call succeeds but changes nothing, so the client does not become its own proxy, which
	// would close the tree into a ring.
	EXPECT_TRUE(client->ProxyBy(client));
	EXPECT_EQ(client->Proxy(), proxy);
	client->Unlock();
	proxy->Unlock();
}

TEST_F(Proxied, QuitInsideAProxiedDispatchWaitsForTheLoop)
{
	client->fAction = [](RecordingLooper *self, YMessage *) {
		self->Lock();
		self->Quit();	// posts _QUIT_: the loop deletes the client after this dispatch
	};
	ASSERT_TRUE(Attach());
	client->PostMessage(kWork);
	// The client goes; the proxy keeps serving.
	proxy->PostMessage(kWork);
	ASSERT_TRUE(proxy->fReceived.WaitFor(1));
	// Each round posts one ping and waits until the proxy has received it. With the message sent
	// before the loop, round 0 waits for a total of 2, round 1 for 3. The rounds give the loop
	// time to delete the client, and the limit of 2000 ends the test if it never does.
	for (int i = 0; i < 2000 && clientDeleted.load() == 0; i++) {
		YMessage ping(kWork);
		proxy->PostMessage(&ping);
		proxy->fReceived.WaitFor(2 + i);
	}
	EXPECT_EQ(clientDeleted.load(), 1);
}

TEST_F(Proxied, NextLooperMessageWithNothingQueuedReturnsAtOnce)
{
	std::vector<YMessage *> results;
	proxy->fAction = [&](RecordingLooper *self, YMessage *message) {
		if (message->what != kNested)
			return;
		results.push_back(self->NextLooperMessage(0));
		// A negative timeout does not wait for ever here; it returns null just as 0 does.
		results.push_back(self->NextLooperMessage(-1));
	};
	proxy->PostMessage(kNested);
	ASSERT_TRUE(proxy->fReceived.WaitFor(1));
	EXPECT_THAT(results, ElementsAre(nullptr, nullptr));
}

TEST_F(Proxied, ANestedLoopDispatchesTheCallersMessagesAndReturnsTheClients)
{
	ASSERT_TRUE(Attach());
	std::vector<uint32> returned;
	proxy->fAction = [&](RecordingLooper *self, YMessage *message) {
		// The nested loop enters this action again for kWork; without this return it would start
		// another nested loop.
		if (message->what != kNested)
			return;
		client->Lock();
		self->PostMessage(kWork);	// for the proxy: dispatched inline by the nested loop
		client->PostMessage(Code("one "));
		// The proxy's kWork is dispatched inside this call, while the client's message is handed
		// back undispatched. The caller has to pass it to DispatchLooperMessage, or the client
		// would never record it.
		YMessage *m = client->NextLooperMessage(Y_INFINITE_TIMEOUT);
		if (m != nullptr) {
			returned.push_back(m->what);
			client->DispatchLooperMessage(m);
		}
		client->Unlock();
	};
	proxy->PostMessage(kNested);
	ASSERT_TRUE(client->fReceived.WaitFor(1));
	ASSERT_TRUE(proxy->fReceived.WaitFor(2));
	EXPECT_THAT(returned, ElementsAre(Code("one ")));
	EXPECT_THAT(client->Whats(), ElementsAre(Code("one ")));
	EXPECT_THAT(proxy->Whats(), ElementsAre(kNested, kWork));
}

TEST_F(Proxied, AQuitHeadingTheNestedLoopersQueueEndsItAndStaysQueued)
{
	ASSERT_TRUE(Attach());
	// The pointer starts as a non-null marker that is never followed, so null afterwards proves
	// the loop returned null.
	YMessage *result = reinterpret_cast<YMessage *>(1);
	int32 queued = -1;
	proxy->fAction = [&](RecordingLooper *, YMessage *message) {
		if (message->what != kNested)
			return;
		client->Lock();
		client->PostMessage(_QUIT_);
		result = client->NextLooperMessage(Y_INFINITE_TIMEOUT);
		queued = YLooperInspector::Queued(client);
		// The quit message is still queued at this point, but Quit does not need it: no loop is
		// serving the client any more.
		client->Quit();	// the nested loop is over: deleted at once
	};
	proxy->PostMessage(kNested);
	ASSERT_TRUE(proxy->fReceived.WaitFor(1));
	EXPECT_EQ(result, nullptr);
	EXPECT_EQ(queued, 1);
	EXPECT_EQ(clientDeleted.load(), 1);
}

TEST_F(Proxied, AProxiedLooperDeletedHandsItsClientsToItsOwnProxy)
{
	std::atomic<int> innerDeleted{0};
	RecordingLooper *inner = new RecordingLooper("inner", &innerDeleted);
	ASSERT_TRUE(Attach());
	ASSERT_TRUE(proxy->Lock());
	// The locks are taken from the root down, as everywhere in a tree: proxy, client, inner.
	ASSERT_TRUE(client->Lock());
	inner->Lock();
	ASSERT_TRUE(inner->ProxyBy(client));
	// The inner quit is queued first, but the walk serves the client before its own client.
	inner->PostMessage(Y_QUIT_REQUESTED);
	// The client is deleted first and leaves inner, with its quit still queued, to the proxy,
	// which then serves that quit.
	client->PostMessage(Y_QUIT_REQUESTED);
	inner->Unlock();
	client->Unlock();
	proxy->Unlock();
	// The wait also keeps the local counter innerDeleted alive until inner has counted its
	// deletion in it.
	ASSERT_TRUE(WaitUntil([&] { return clientDeleted.load() == 1 && innerDeleted.load() == 1; }));
	ASSERT_TRUE(proxy->Lock());
	EXPECT_TRUE(YLooperInspector::Clients(proxy).IsEmpty());
	proxy->Unlock();
}

TEST_F(Proxied, AHandedOverClientKeepsBeingServedByTheProxysThread)
{
	std::atomic<int> innerDeleted{0};
	RecordingLooper *inner = new RecordingLooper("inner", &innerDeleted);
	ASSERT_TRUE(Attach());
	ASSERT_TRUE(proxy->Lock());
	ASSERT_TRUE(client->Lock());
	inner->Lock();
	ASSERT_TRUE(inner->ProxyBy(client));
	client->PostMessage(Y_QUIT_REQUESTED);
	inner->Unlock();
	client->Unlock();
	proxy->Unlock();
	ASSERT_TRUE(WaitUntil([&] { return clientDeleted.load() == 1; }));
	ASSERT_TRUE(proxy->Lock());
	// The link is read under the proxy's lock, since the proxy's thread changes it when the client
	// is deleted.
	EXPECT_EQ(YLooperInspector::ProxyLink(inner), proxy);
	EXPECT_EQ(inner->Thread(), proxy->Thread());
	inner->PostMessage(kWork);
	proxy->Unlock();
	ASSERT_TRUE(inner->fReceived.WaitFor(1));
	// The fixture does not know inner, so the test has to quit it and wait for its deletion before
	// returning.
	inner->PostMessage(Y_QUIT_REQUESTED);
	ASSERT_TRUE(WaitUntil([&] { return innerDeleted.load() == 1; }));
}

}	// namespace
