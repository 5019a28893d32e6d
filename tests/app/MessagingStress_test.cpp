// Threads against the messaging classes: bounded loops, every wait under the test deadline.

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include <yolxx/app/Application.h>
#include <yolxx/app/Handler.h>
#include <yolxx/app/Looper.h>
#include <yolxx/app/Message.h>
#include <yolxx/app/MessageFilter.h>
#include <yolxx/app/MessageRunner.h>
#include <yolxx/kernel/Time.h>

#include "MessagingTestUtil.h"

using namespace messaging_test;

namespace {

#ifdef YOLXX_TSAN
// Divides the iteration counts of the tests, so 3000 posts per producer become 750 when YOLXX_TSAN
// is defined.
constexpr int kScale = 4;
#else
constexpr int kScale = 1;
#endif

constexpr uint32 kData = Code("data");

// Checks that every producer's messages arrive complete and in order.
class OrderChecker : public YHandler {
public:
	// One slot per producer, holding the next sequence number expected from it. The vector never
	// changes size afterwards, so a producer number can serve as its index.
	explicit OrderChecker(int producers) : YHandler("order"), fNext(producers, 0) {}
	void MessageReceived(YMessage *message) override
	{
		// Starting at -1 makes a message without these fields fail the range check below and count
		// as out of order.
		int32 producer = -1, seq = -1;
		message->FindInt32("producer", &producer);
		message->FindInt32("seq", &seq);
		{
			std::lock_guard<std::mutex> guard(fLock);
			// The range tests come first, so the index is valid when reached. A mismatch does not
			// advance the slot: if 5 is lost, then 6, 7 and all later numbers of that producer
			// count too, while a repeat counts just once.
			if (producer < 0 || producer >= (int32)fNext.size() || seq != fNext[producer])
				fOutOfOrder++;
			else
				fNext[producer]++;
		}
		// Added after the check, so a test thread whose wait has reached the full count can read
		// fOutOfOrder without fLock.
		fReceived.Add();
	}
	int fOutOfOrder = 0;
	Counter fReceived;

private:
	std::mutex fLock;
	std::vector<int32> fNext;
};

TEST(MessagingStress, ProducersReachSeveralHandlersCompleteAndInOrder)
{
	// Each handler should receive 4 * 3000 = 12000 messages at full scale, as every producer sends
	// each number to all three handlers.
	const int kProducers = 4, kHandlers = 3, kPosts = 3000 / kScale;
	YLooper *looper = new YLooper("stress");
	std::vector<OrderChecker *> handlers;
	looper->Lock();
	for (int i = 0; i < kHandlers; i++) {
		handlers.push_back(new OrderChecker(kProducers));
		looper->AddHandler(handlers.back());
	}
	looper->Unlock();
	looper->Run();

	std::vector<std::thread> producers;
	std::atomic<int> failures{0};
	for (int p = 0; p < kProducers; p++) {
		// The producer number is captured by value because the loop changes p; what is captured by
		// reference lives until the joins.
		producers.emplace_back([&, p] {
			std::vector<YMessenger> targets;
			for (OrderChecker *handler : handlers)
				targets.emplace_back(handler, nullptr, nullptr);
			for (int32 seq = 0; seq < kPosts; seq++) {
				for (YMessenger &target : targets) {
					YMessage message(kData);
					message.AddInt32("producer", p);
					message.AddInt32("seq", seq);
					if (target.SendMessage(&message) != Y_OK)
						failures++;
				}
			}
		});
	}
	for (std::thread &producer : producers)
		producer.join();
	EXPECT_EQ(failures.load(), 0);
	for (OrderChecker *handler : handlers) {
		ASSERT_TRUE(handler->fReceived.WaitFor(kProducers * kPosts));
		EXPECT_EQ(handler->fOutOfOrder, 0);
	}
	// Holding the looper's lock keeps it from dispatching to a handler while that handler is
	// removed and deleted. Quit is then called with the lock still held, and the looper is not
	// touched again.
	looper->Lock();
	for (OrderChecker *handler : handlers) {
		looper->RemoveHandler(handler);
		delete handler;
	}
	looper->Quit();
}

TEST(MessagingStress, PostsRacingQuitAndLooperChurnFailCleanly)
{
	const int kRounds = 60 / kScale, kPosters = 3;
	for (int round = 0; round < kRounds; round++) {
		RecordingLooper *looper = new RecordingLooper("churn");
		looper->Run();
		YMessenger target(looper, nullptr, nullptr);
		std::atomic<int> bad{0};
		std::atomic<bool> stop{false};
		std::vector<std::thread> posters;
		for (int p = 0; p < kPosters; p++) {
			posters.emplace_back([&] {
				// Bounded: at most 5000 posts each.
				for (int i = 0; i < 5000 && !stop.load(); i++) {
					// Both results are legitimate, since the looper may go between any two posts;
					// any other status counts as bad.
					y_status_t status = target.SendMessage(kData);
					if (status != Y_OK && status != Y_ERROR)
						bad++;
				}
			});
		}
		// Varies the moment of the quit: round 8 waits for 1 message and round 12 for 5, while odd
		// rounds quit at once.
		if (round % 2 == 0)
			looper->fReceived.WaitFor(round % 7);
		QuitLooper(looper);
		// The looper is gone: every send now fails.
		EXPECT_EQ(target.SendMessage(kData), Y_ERROR);
		// Set only after the quit, so that posters with posts left keep sending while the looper
		// goes away.
		stop = true;
		for (std::thread &poster : posters)
			poster.join();
		EXPECT_EQ(bad.load(), 0);
	}
}

TEST(MessagingStress, APostThroughTheLooperPointerOutlivesTheLooperQuittingOnIt)
{
	// The last post of each poster makes the looper quit itself: its thread may delete the
	// looper while the post is still waking it.
	const int kRounds = 120 / kScale, kLoopers = 4, kBurst = 40;
	constexpr uint32 kLast = Code("last");
	std::atomic<int> deleted{0};
	std::atomic<int> failed{0};
	for (int round = 0; round < kRounds; round++) {
		std::vector<std::thread> posters;
		for (int l = 0; l < kLoopers; l++) {
			RecordingLooper *looper = new RecordingLooper("self-quitting", &deleted);
			// Set before Run, as the looper's thread reads it for each message. The quit request
			// is posted from that thread and is granted because fAgreeToQuit starts out true.
			looper->fAction = [](RecordingLooper *self, YMessage *message) {
				if (message->what == kLast)
					self->PostMessage(Y_QUIT_REQUESTED);
			};
			ASSERT_NE(looper->Run(), nullptr);
			posters.emplace_back([looper, &failed] {
				for (int i = 0; i < kBurst; i++) {
					if (looper->PostMessage(kData) != Y_OK)
						failed++;
				}
				// The poster must not use the pointer after this call, since handling this message
				// leads to the looper's deletion.
				if (looper->PostMessage(kLast) != Y_OK)
					failed++;
			});
		}
		for (std::thread &poster : posters)
			poster.join();
		// The counter is never reset, so the target grows by four per round: 4, 8, 12. The wait's
		// result is ignored because the assertion after it reports a shortfall.
		WaitUntil([&] { return deleted.load() >= (round + 1) * kLoopers; });
		ASSERT_EQ(deleted.load(), (round + 1) * kLoopers);
	}
	EXPECT_EQ(failed.load(), 0);
}

TEST(MessagingStress, SynchronousSendersReturnWhenTheirTargetDiesOrTimesOut)
{
	const int kSenders = 4;
	// Without Run nothing takes messages from the queue, so a synchronous send can end only by its
	// timeout or with the looper's death.
	YLooper *looper = new YLooper("never runs");
	YMessenger target(looper, nullptr, nullptr);
	// Starts the senders and returns them still running; the caller must join them. Each writes
	// its own slot of results, which must already have kSenders entries, so no lock is needed.
	auto sendAll = [&](y_bigtime_t replyTimeout, std::vector<y_status_t> *results) {
		std::vector<std::thread> senders;
		for (int i = 0; i < kSenders; i++) {
			// The arguments by value: the threads outlive this call.
			senders.emplace_back([&target, replyTimeout, results, i] {
				YMessage ask(kData);
				YMessage reply;
				(*results)[i] = target.SendMessage(&ask, &reply, Y_INFINITE_TIMEOUT,
					replyTimeout);
			});
		}
		return senders;
	};

	std::vector<y_status_t> timedOut(kSenders, Y_OK);
	for (std::thread &sender : sendAll(2000, &timedOut))
		sender.join();
	for (y_status_t status : timedOut)
		EXPECT_EQ(status, Y_TIMED_OUT);

	std::vector<y_status_t> orphaned(kSenders, Y_OK);
	std::vector<std::thread> senders = sendAll(Y_INFINITE_TIMEOUT, &orphaned);
	// Every sender's message is queued (behind the unanswered ones) before the looper goes.
	WaitUntil([&] {
		// The four timed-out messages are still queued, so the four new ones bring the count to 8.
		looper->MessageQueue()->Lock();
		int32 queued = looper->MessageQueue()->CountMessages();
		looper->MessageQueue()->Unlock();
		return queued >= 2 * kSenders;
	});
	// Quitting deletes the looper, which must release senders that would otherwise wait forever.
	looper->Lock();
	looper->Quit();
	for (std::thread &sender : senders)
		sender.join();
	for (y_status_t status : orphaned)
		EXPECT_EQ(status, Y_ERROR);
}

TEST(MessagingStress, AProxySwitchedOnAndOffDuringPostsLosesNothing)
{
	const int kPosters = 3, kPosts = 2000 / kScale, kSwitches = 200 / kScale;
	RecordingLooper *proxy = new RecordingLooper("proxy");
	// The client is never run, so its messages are handled only while it is linked to the proxy.
	RecordingLooper *client = new RecordingLooper("client");
	proxy->Run();
	YMessenger target(client, nullptr, nullptr);
	std::vector<std::thread> posters;
	std::atomic<int> failures{0};
	for (int p = 0; p < kPosters; p++) {
		posters.emplace_back([&] {
			for (int i = 0; i < kPosts; i++) {
				if (target.SendMessage(kData) != Y_OK)
					failures++;
			}
		});
	}
	for (int i = 0; i < kSwitches; i++) {
		// Both loopers are locked to change the link, always the proxy first; taking them in
		// differing orders could deadlock.
		ASSERT_TRUE(proxy->Lock());
		ASSERT_TRUE(client->Lock());
		ASSERT_TRUE(client->ProxyBy(i % 2 == 0 ? proxy : nullptr));
		client->Unlock();
		proxy->Unlock();
	}
	// The switch count is even (200 or 50), so the loop's last pass unlinked the client. Without
	// this final link, messages still queued would never arrive.
	proxy->Lock();
	client->Lock();
	client->ProxyBy(proxy);
	client->Unlock();
	proxy->Unlock();
	for (std::thread &poster : posters)
		poster.join();
	EXPECT_EQ(failures.load(), 0);
	ASSERT_TRUE(client->fReceived.WaitFor(kPosters * kPosts));
	// The client quits first, while the proxy that serves it is still alive.
	client->Lock();
	client->Quit();
	QuitLooper(proxy);
}

TEST(MessagingStress, RunnersChangedFromOtherThreadsFireExactlyTheirCount)
{
	Counter ready;
	// The application is created, run and deleted on this one thread. The counter holds the test
	// back until it exists, before any runner is made.
	std::thread appThread([&] {
		YApplication *app = new YApplication("application/x-vnd.yolxx-stress", false);
		ready.Add();
		app->Run();
		delete app;
	});
	ASSERT_TRUE(ready.WaitFor(1));
	RecordingLooper *target = new RecordingLooper("target");
	target->Run();
	YMessenger messenger(target, nullptr, nullptr);

	// The application waits at least 50000 microseconds between runner rounds unless a message
	// wakes it; every change below wakes it, so the rounds here come faster than that floor.
	const int kRunners = 4, kCount = 5;
	std::vector<YMessageRunner *> runners;
	YMessage tick(kData);
	for (int i = 0; i < kRunners; i++)
		runners.push_back(new YMessageRunner(messenger, &tick, 1000 + 500 * i, kCount));
	std::atomic<bool> stop{false};
	std::vector<std::thread> changers;
	for (int t = 0; t < 2; t++) {
		changers.emplace_back([&, t] {
			// The offset t makes the two threads work on neighbouring runners at the same step,
			// such as 0 and 1 at first; intervals cycle from 1000 to 1400.
			for (int i = 0; i < 300 && !stop.load(); i++) {
				YMessageRunner *runner = runners[(i + t) % kRunners];
				runner->SetInterval(1000 + 100 * (i % 5));
				runner->SetTarget(messenger);
				y_snooze(200);
			}
		});
	}
	ASSERT_TRUE(target->fReceived.WaitFor(kRunners * kCount));
	// The changers hold plain pointers to the runners, so they are joined before any runner is
	// deleted.
	stop = true;
	for (std::thread &changer : changers)
		changer.join();
	for (YMessageRunner *runner : runners) {
		// The -1 keeps a count that GetInfo failed to fill in from passing as 0.
		int32 count = -1;
		runner->GetInfo(nullptr, &count);
		EXPECT_EQ(count, 0);
	}
	// The wait above only proves at least 20 ticks; this catches extra ones.
	EXPECT_EQ(target->fReceived.Value(), kRunners * kCount);
	for (YMessageRunner *runner : runners)
		delete runner;
	yol_app_messenger.SendMessage(Y_QUIT_REQUESTED);
	appThread.join();
}

// ---- accounting: every post that returned 0 ends exactly once

struct Ledger {
	std::mutex lock;
	std::map<int64, int> queued;
	std::map<int64, int> ended;
	int64 endedUnknown = 0;
};
// The trace hook is a plain function without a context argument, so it finds the ledger here. It
// must be set before the hook is stored.
Ledger *sLedger;

void
Account(yol_message_fate fate, const YMessage *message)
{
	int64 id;
	if (!message->FindInt64("id", &id))
		return;
	std::lock_guard<std::mutex> guard(sLedger->lock);
	// Every fate other than queued counts as an end, so a message both dispatched and deleted
	// would show 2.
	if (fate == YOL_MESSAGE_QUEUED)
		sLedger->queued[id]++;
	else
		sLedger->ended[id]++;
}

struct Dropping : YMessageFilter {
	Dropping() : YMessageFilter(Y_ANY_DELIVERY, Y_ANY_SOURCE) {}
	y_filter_result Filter(YMessage *message, YHandler **) override
	{
		int64 id = 0;
		message->FindInt64("id", &id);
		// Drops one id in five: 1000005 is skipped, 1000006 dispatched.
		return id % 5 == 0 ? Y_SKIP_MESSAGE : Y_DISPATCH_MESSAGE;
	}
};

TEST(MessagingStress, EveryAcceptedPostIsDispatchedFilteredDroppedOrDeletedWithItsQueue)
{
	Ledger ledger;
	sLedger = &ledger;
	yol_message_trace.store(Account);

	const int kLoopers = 3, kPosters = 3, kPosts = 3000 / kScale;
	std::vector<RecordingLooper *> loopers;
	std::vector<RecordingHandler *> handlers;
	std::vector<YMessenger> targets;
	for (int i = 0; i < kLoopers; i++) {
		RecordingLooper *looper = new RecordingLooper("accounted");
		RecordingHandler *handler = new RecordingHandler;
		looper->Lock();
		looper->AddHandler(handler);
		looper->AddCommonFilter(new Dropping);
		looper->Unlock();
		looper->Run();
		loopers.push_back(looper);
		handlers.push_back(handler);
		targets.emplace_back(handler, nullptr, nullptr);
	}

	std::mutex acceptedLock;
	std::vector<int64> accepted;
	std::vector<std::thread> posters;
	for (int p = 0; p < kPosters; p++) {
		posters.emplace_back([&, p] {
			std::vector<int64> mine;
			for (int64 i = 0; i < kPosts; i++) {
				// Ids stay unique because kPosts is far below 1000000; poster 2 at i = 7 sends
				// 2000007.
				int64 id = (int64)p * 1000000 + i;
				YMessage message(kData);
				message.AddInt64("id", id);
				// Refused posts are left out, as the ledger owes them no end.
				if (targets[i % kLoopers].SendMessage(&message) == Y_OK)
					mine.push_back(id);
			}
			std::lock_guard<std::mutex> guard(acceptedLock);
			accepted.insert(accepted.end(), mine.begin(), mine.end());
		});
	}
	// Meanwhile: one handler goes (its messages are dropped), one looper is quit with messages
	// still queued (they go with its queue).
	handlers[1]->fReceived.WaitFor(kPosts / 20);
	loopers[1]->Lock();
	loopers[1]->RemoveHandler(handlers[1]);
	loopers[1]->Unlock();
	delete handlers[1];
	handlers[1] = nullptr;
	loopers[2]->Lock();
	// The handler is deleted and the looper quit under one hold of the lock, so nothing is
	// dispatched in between. The null entry makes the final loop skip this looper.
	loopers[2]->RemoveHandler(handlers[2]);
	delete handlers[2];
	handlers[2] = nullptr;
	loopers[2]->Quit();
	loopers[2] = nullptr;

	for (std::thread &poster : posters)
		poster.join();
	for (RecordingLooper *looper : loopers) {
		if (looper == nullptr)
			continue;
		looper->Lock();
		// Takes out the handler still attached to the first looper, which the test deletes itself
		// further down.
		if (looper->CountHandlers() > 1)
			looper->RemoveHandler(looper->HandlerAt(1));
		looper->Quit();
	}
	// Detached only after the last quit, so that messages deleted with a queue are still counted,
	// and before the ledger goes out of scope.
	yol_message_trace.store(nullptr);
	delete handlers[0];

	ASSERT_FALSE(accepted.empty());
	std::lock_guard<std::mutex> guard(ledger.lock);
	int missing = 0, twice = 0;
	for (int64 id : accepted) {
		// An id the trace never saw reads as 0 here and counts as missing, as does one that ended
		// twice.
		if (ledger.queued[id] != 1 || ledger.ended[id] != 1)
			missing++;
	}
	for (auto &entry : ledger.ended) {
		if (entry.second > 1)
			twice++;
	}
	EXPECT_EQ(missing, 0);
	EXPECT_EQ(twice, 0);
	// Catches a post that was queued although its sender was told it had failed.
	EXPECT_EQ(ledger.queued.size(), accepted.size());
}

}	// namespace
