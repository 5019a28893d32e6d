// Many windows made, shown, posted to and quit from several threads at once, with nothing left
// behind.

#include "KitTestUtil.h"

namespace kit_test {
namespace {

using KitStress = KitFixture;

// Each window gets one ping, which waits for its reply, so every window adds at least one to the
// hook count before it is quit.
TEST_F(KitStress, FiftyWindowsFromSeveralThreadsLeaveNothingBehind)
{
	constexpr int kThreads = 5;
	constexpr int kPerThread = 10;
	std::atomic<int> hooks{0};
	struct Counting : BWindow {
		std::atomic<int> *hooks;
		Counting(std::atomic<int> *h, BRect frame)
			: BWindow(frame, "stress", B_TITLED_WINDOW, 0), hooks(h) {}
		void MessageReceived(BMessage *message) override
		{
			if (message->what == 'ping') {
				hooks->fetch_add(1);
				message->SendReply('pong');
			}
		}
		void FrameMoved(BPoint) override { hooks->fetch_add(1); }
	};
	std::vector<thread_id> threads;
	std::mutex threadsLock;
	std::vector<std::thread> makers;
	for (int t = 0; t < kThreads; t++) {
		makers.emplace_back([&, t] {
			for (int i = 0; i < kPerThread; i++) {
				// Steps of 7 are smaller than the window's width of 40, so one thread's windows
				// can overlap, and the click may land on another window.
				float x = (float)(t * 100 + i * 7);
				Counting *w = new Counting(&hooks, BRect(x, x, x + 40, x + 30));
				// The id is kept because the window object is gone after Quit, while the thread is
				// still checked at the end.
				thread_id id = w->Run();
				{
					std::lock_guard<std::mutex> guard(threadsLock);
					threads.push_back(id);
				}
				ASSERT_TRUE(w->Lock());
				w->Show();
				w->MoveTo(x + 1, x + 1);
				w->Unlock();
				// The lock has to be released first: the window's own thread answers the ping and
				// needs the lock to do it.
				BMessage ping('ping'), reply;
				EXPECT_EQ(BMessenger(w).SendMessage(&ping, &reply), B_OK);
				EXPECT_EQ(reply.what, (uint32_t)'pong');
				test::Click(BPoint(x + 5, x + 5));
				ASSERT_TRUE(w->Lock());
				w->Quit();
			}
		});
	}
	for (std::thread &m : makers)
		m.join();
	ASSERT_EQ(threads.size(), (size_t)(kThreads * kPerThread));
	for (thread_id id : threads) {
		status_t status;
		EXPECT_EQ(wait_for_thread(id, &status), B_OK);
	}
	// A lower bound only: 50 pings are certain, and the FrameMoved hooks come on top.
	EXPECT_GE(hooks.load(), kThreads * kPerThread);
	EXPECT_EQ(test::LiveWindows(), 0);
	EXPECT_EQ(test::CountWindows(), 0);
}

TEST_F(KitStress, PostersRacingAQuitNeverLoseASender)
{
	for (int round = 0; round < 20; round++) {
		BWindow *w = new BWindow(BRect(0, 0, 10, 10), "race", B_TITLED_WINDOW, 0);
		w->Run();
		// Made before the quit, since the senders must not touch the window pointer once Quit has
		// deleted the window.
		BMessenger messenger(w);
		std::atomic<int> answered{0};
		std::vector<std::thread> senders;
		for (int s = 0; s < 4; s++) {
			senders.emplace_back([&] {
				for (int k = 0; k < 20; k++) {
					BMessage request('any_'), reply;
					status_t status = messenger.SendMessage(&request, &reply);
					// Dropped unanswered, or refused once the window is gone: never stuck.
					EXPECT_TRUE(status == B_NO_REPLY || status == B_BAD_PORT_ID) << status;
					answered++;
				}
			});
		}
		ASSERT_TRUE(w->Lock());
		w->Quit();
		for (std::thread &s : senders)
			s.join();
		// Four senders with 20 requests each: 80 proves that every call returned.
		EXPECT_EQ(answered.load(), 80);
	}
}

}  // namespace
}  // namespace kit_test
