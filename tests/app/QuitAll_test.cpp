// Quitting every looper: the order quit-all asks them in, the loopers it passes over while a loop
// serves them, and Quit of a proxied looper on its proxy's thread. Each test ends its
// application, so each runs in a process of its own.

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include <yolxx/app/AppDefs.h>
#include <yolxx/app/Application.h>
#include <yolxx/app/Looper.h>
#include <yolxx/app/Message.h>
#include <yolxx/app/Messenger.h>
#include <yolxx/kernel/Semaphore.h>

#include "ApplicationTestUtil.h"
#include "MessagingTestUtil.h"

using namespace messaging_test;
using app_test::RunningApplication;
using testing::ElementsAre;

namespace {

constexpr const char *kSignature = "application/x-vnd.yolxx-quit-all-test";
constexpr uint32 kNest = Code("nest");
constexpr uint32 kWait = Code("wait");

// What the loopers were asked, in order, from any thread.
class AskLog {
public:
	void Add(const std::string &name)
	{
		std::lock_guard<std::mutex> guard(fLock);
		fNames.push_back(name);
	}
	std::vector<std::string> Names()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fNames;
	}

private:
	std::mutex fLock;
	std::vector<std::string> fNames;
};

class AskedLooper : public RecordingLooper {
public:
	AskedLooper(const char *name, AskLog *log, std::atomic<int> *deleted = nullptr)
		: RecordingLooper(name, deleted), fLog(log) {}
	bool QuitRequested() override
	{
		fLog->Add(Name());
		return RecordingLooper::QuitRequested();
	}

private:
	AskLog *fLog;
};

TEST(QuitAll, ModalLoopersAreAskedFirstNewestFirstThenTheOthersInConstructionOrder)
{
	AskLog log;
	std::atomic<int> deleted{0};
	RunningApplication<> app(kSignature, false);
	std::vector<AskedLooper *> loopers;
	for (const char *name : {"one", "two", "three", "four"}) {
		loopers.push_back(new AskedLooper(name, &log, &deleted));
		ASSERT_NE(loopers.back()->Run(), nullptr);
	}
	YMessenger three(loopers[2], nullptr, nullptr), two(loopers[1], nullptr, nullptr);
	ASSERT_TRUE(app->AddModalWindow(three));
	ASSERT_TRUE(app->AddModalWindow(two));
	app.Stop();
	EXPECT_THAT(log.Names(), ElementsAre("two", "three", "one", "four"));
	EXPECT_EQ(deleted.load(), 4);
}

// The first looper's dispatch waits for the modal one to go, as a window's thread waits in a
// blocking alert: asked in construction order, quit-all would wait for the first one's lock
// for ever.
TEST(QuitAll, AModalLooperThatAThreadWaitsForIsLetGoBeforeTheWaitingLooperIsAsked)
{
	AskLog log;
	std::atomic<int> deleted{0};
	std::atomic<y_status_t> waited{Y_ERROR};
	yol_sem *gone = yol_create_sem(0, NULL, 0);
	ASSERT_NE(gone, nullptr);
	{
		RunningApplication<> app(kSignature, false);
		AskedLooper *waiter = new AskedLooper("waiter", &log, &deleted);
		struct Modal : AskedLooper {
			using AskedLooper::AskedLooper;
			~Modal() override { yol_release_sem(fGone); }
			yol_sem *fGone = nullptr;
		};
		Modal *modal = new Modal("modal", &log, &deleted);
		modal->fGone = gone;
		Counter waiting;
		waiter->fAction = [&](RecordingLooper *, YMessage *message) {
			if (message->what != kWait)
				return;
			waiting.Add();
			// Bounded, so a deadlock fails the test instead of hanging it.
			waited = yol_acquire_sem_etc(gone, 1, Y_RELATIVE_TIMEOUT, 20000000);
		};
		ASSERT_NE(waiter->Run(), nullptr);
		ASSERT_NE(modal->Run(), nullptr);
		YMessenger modalMessenger(modal, nullptr, nullptr);
		ASSERT_TRUE(app->AddModalWindow(modalMessenger));
		ASSERT_EQ(waiter->PostMessage(kWait), Y_OK);
		ASSERT_TRUE(waiting.WaitFor(1));
		app.Stop();
	}
	EXPECT_EQ(waited.load(), Y_OK);
	EXPECT_THAT(log.Names(), ElementsAre("modal", "waiter"));
	EXPECT_EQ(deleted.load(), 2);
	yol_delete_sem(gone);
}

// The application runs a nested loop for a client it proxies, as Go(true) of an alert or a
// pop-up does on the application's thread; a quit request is dispatched inside that loop.
class NestingApp : public YApplication {
public:
	NestingApp(const char *signature, bool gui) : YApplication(signature, gui) {}

	void MessageReceived(YMessage *message) override
	{
		if (message->what != kNest) {
			YApplication::MessageReceived(message);
			return;
		}
		client->Lock();
		if (!client->ProxyBy(this)) {
			client->Unlock();
			return;
		}
		inLoop.Add();
		while (YMessage *next = client->NextLooperMessage(Y_INFINITE_TIMEOUT))
			client->DispatchLooperMessage(next);
		if (loopEnded != nullptr)
			*loopEnded = true;
		// The loop is over: the client goes at once, on this thread.
		client->Quit();
	}

	AskedLooper *client = nullptr;
	Counter inLoop;
	// Outside the application, which is gone once it has quit.
	std::atomic<bool> *loopEnded = nullptr;
};

TEST(QuitAll, AProxiedLooperIsPassedOverAndEndsWithTheLoopThatServesIt)
{
	AskLog log;
	std::atomic<int> deleted{0};
	std::atomic<bool> ended{false};
	{
		RunningApplication<NestingApp> app(kSignature, false);
		app->loopEnded = &ended;
		app->client = new AskedLooper("client", &log, &deleted);
		AskedLooper *other = new AskedLooper("other", &log, &deleted);
		ASSERT_NE(other->Run(), nullptr);
		ASSERT_EQ(app->PostMessage(kNest), Y_OK);
		ASSERT_TRUE(app->inLoop.WaitFor(1));
		app.Stop();
	}
	EXPECT_TRUE(ended.load());
	// The client was never asked, and was deleted once, by the end of its loop.
	EXPECT_THAT(log.Names(), ElementsAre("other"));
	EXPECT_EQ(deleted.load(), 2);
}

TEST(QuitAll, QuitOfAProxiedLooperOnItsProxysThreadDeletesItAtOnce)
{
	std::atomic<int> deleted{0};
	RecordingLooper *proxy = new RecordingLooper("proxy");
	RecordingLooper *client = new RecordingLooper("client", &deleted);
	ASSERT_NE(proxy->Run(), nullptr);
	ASSERT_TRUE(proxy->Lock());
	client->Lock();
	ASSERT_TRUE(client->ProxyBy(proxy));
	client->Unlock();
	proxy->Unlock();
	std::atomic<int> afterQuit{-1};
	proxy->fAction = [&](RecordingLooper *, YMessage *message) {
		if (message->what != kWait)
			return;
		// The proxy's thread serves the client, but it is not the client's own thread.
		EXPECT_EQ(client->Thread(), proxy->Thread());
		client->Lock();
		client->Quit();
		afterQuit = deleted.load();
	};
	ASSERT_EQ(proxy->PostMessage(kWait), Y_OK);
	ASSERT_TRUE(proxy->fReceived.WaitFor(1));
	EXPECT_TRUE(test_wait::WaitUntil([&] { return afterQuit.load() >= 0; }));
	EXPECT_EQ(afterQuit.load(), 1);
	QuitLooper(proxy);
}

}	// namespace
