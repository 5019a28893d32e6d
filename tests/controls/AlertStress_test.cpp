// Many alerts at once in every way of Go: four plain threads open blocking alerts in turn, two
// windows open nested ones in their dispatch, and a stream of alerts answers through invokers.
// The test thread answers them all in random order, straight into each alert's queue (the modal
// redirection would send every input to the newest alert), and closes some with a quit request.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <yolxx/app/AppDefs.h>
#include <yolxx/app/Invoker.h>
#include <yolxx/app/Message.h>
#include <yolxx/app/Messenger.h>
#include <yolxx/controls/Alert.h>
#include <yolxx/controls/Button.h>

#include "controls/ControlTestUtil.h"
#include "interface/EventTestUtil.h"

using namespace control_test;

namespace {

constexpr uint32 kOpen = 'open';
constexpr uint32 kAnswer = 'ansr';
constexpr int kPerThread = 30;		// x 4 threads
constexpr int kPerWindow = 20;		// x 2 windows
constexpr int kAsync = 40;
constexpr int kTotal = 4 * kPerThread + 2 * kPerWindow + kAsync;

// An alert waiting for its answer: which button (0 to 2), or -1 for a quit request.
struct Pending {
	YAlert *alert;
	int32 answer;
	YPoint where;		// the button's centre, window coordinates
};

class Board {
public:
	// Made by the opener before its Go; the answer is chosen from the serial number.
	void Add(YAlert *alert, int32 serial)
	{
		const int32 answer = serial % 5 == 4 ? -1 : serial % 3;
		YPoint where;
		if (answer >= 0) {
			YButton *button = alert->ButtonAt(answer);
			YRect frame = button->ConvertToWindow(button->Bounds());
			where = YPoint((float)(int32)((frame.left + frame.right) / 2),
				(float)(int32)((frame.top + frame.bottom) / 2));
		}
		{
			std::lock_guard<std::mutex> guard(fLock);
			fPending.push_back({alert, answer, where});
			fExpected[serial] = answer;
		}
		fAdded.notify_one();
	}
	// Waits until an alert is pending or the deadline passes.
	template <class Deadline>
	bool Take(std::mt19937 &random, Deadline deadline, Pending *out)
	{
		std::unique_lock<std::mutex> guard(fLock);
		if (!fAdded.wait_until(guard, deadline, [this] { return !fPending.empty(); }))
			return false;
		size_t index = random() % fPending.size();
		*out = fPending[index];
		fPending.erase(fPending.begin() + (long)index);
		return true;
	}
	int32 Expected(int32 serial)
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fExpected[serial];
	}

private:
	std::mutex fLock;
	std::condition_variable fAdded;
	std::vector<Pending> fPending;
	int32 fExpected[kTotal];
};

YAlert *
MakeAlert(int32 serial)
{
	return new YAlert("stress", ("Alert " + std::to_string(serial)).c_str(), "One", "Two",
		"Three", Y_WIDTH_FROM_LABEL, (y_alert_type)(serial % 5));
}

// Opens its alerts one after the other, nested in its dispatch.
class OpeningWindow : public YWindow {
public:
	OpeningWindow(Board *board, std::atomic<int32> *results, int32 first)
		: YWindow(YRect(10, 10, 60, 60), "opener", Y_TITLED_WINDOW, 0), fBoard(board),
		  fResults(results), fNext(first), fEnd(first + kPerWindow) {}
	void MessageReceived(YMessage *message) override
	{
		if (message->what != kOpen) {
			YWindow::MessageReceived(message);
			return;
		}
		const int32 serial = fNext++;
		YAlert *alert = MakeAlert(serial);
		fBoard->Add(alert, serial);
		fResults[serial] = alert->Go(true);
		if (fNext < fEnd)
			PostMessage(kOpen);
	}

private:
	Board *fBoard;
	std::atomic<int32> *fResults;
	int32 fNext;
	int32 fEnd;
};

class AlertStress : public RecordingControls {};

TEST_F(AlertStress, EveryGoGetsItsAnswerAndNothingIsLeft)
{
	const int32 threadsBefore = engine_test::ThreadBaseline();
	Board board;
	std::atomic<int32> results[kTotal];
	for (std::atomic<int32> &result : results)
		result = -2;
	KeeperLooper *answers = new KeeperLooper("answers");
	answers->Run();
	std::vector<YInvoker *> invokers;
	std::vector<std::thread> openers;
	for (int t = 0; t < 4; t++) {
		openers.emplace_back([&, t] {
			for (int i = 0; i < kPerThread; i++) {
				const int32 serial = t * kPerThread + i;
				YAlert *alert = MakeAlert(serial);
				board.Add(alert, serial);
				results[serial] = alert->Go();
			}
		});
	}
	OpeningWindow *windows[2];
	for (int w = 0; w < 2; w++) {
		windows[w] = new OpeningWindow(&board, results, 4 * kPerThread + w * kPerWindow);
		ASSERT_TRUE(windows[w]->Lock());
		windows[w]->Show();
		windows[w]->Unlock();
		ASSERT_EQ(windows[w]->PostMessage(kOpen), Y_OK);
	}
	const int32 firstAsync = 4 * kPerThread + 2 * kPerWindow;
	for (int i = 0; i < kAsync; i++) {
		YMessage *message = new YMessage(kAnswer);
		message->AddInt32("serial", firstAsync + i);
		invokers.push_back(new YInvoker(message, answers));
	}
	openers.emplace_back([&] {
		for (int i = 0; i < kAsync; i++) {
			const int32 serial = firstAsync + i;
			YAlert *alert = MakeAlert(serial);
			board.Add(alert, serial);
			results[serial] = alert->Go(invokers[(size_t)i]);
		}
	});

	// Answer everything, in random order, within the deadline.
	std::mt19937 random(7);
	int answered = 0;
	const auto end = test_wait::Deadline();
	while (answered < kTotal && std::chrono::steady_clock::now() < end) {
		Pending pending;
		if (!board.Take(random, end, &pending))
			continue;
		answered++;
		if (pending.answer < 0) {
			EXPECT_EQ(pending.alert->PostMessage(Y_QUIT_REQUESTED), Y_OK);
			continue;
		}
		const YPoint screen(0, 0);
		YMessage down = event_test::Mouse(Y_MOUSE_DOWN, pending.where, screen);
		YMessage up = event_test::Mouse(Y_MOUSE_UP, pending.where, screen);
		EXPECT_EQ(pending.alert->PostMessage(&down), Y_OK);
		EXPECT_EQ(pending.alert->PostMessage(&up), Y_OK);
	}
	ASSERT_EQ(answered, kTotal);
	for (std::thread &opener : openers)
		opener.join();

	// Every blocking and nested Go returned its answer (-1 for a closed alert).
	for (int32 serial = 0; serial < firstAsync; serial++) {
		ASSERT_TRUE(test_wait::WaitUntil([&] { return results[serial].load() != -2; }))
			<< serial;
		EXPECT_EQ(results[serial].load(), board.Expected(serial)) << serial;
	}
	// Every invoker of an answered alert sent once, with its index.
	int32 expectedAnswers = 0;
	for (int32 serial = firstAsync; serial < kTotal; serial++) {
		EXPECT_EQ(results[serial].load(), Y_OK);
		expectedAnswers += board.Expected(serial) >= 0 ? 1 : 0;
	}
	if (expectedAnswers > 0) {
		ASSERT_TRUE(answers->WaitFor(kAnswer, nullptr, expectedAnswers - 1));
	}
	EXPECT_TRUE(WaitIdle());
	std::vector<YMessage> got = answers->Messages(kAnswer);
	EXPECT_EQ((int32)got.size(), expectedAnswers);
	for (const YMessage &message : got) {
		int32 serial = -1, which = -1;
		ASSERT_TRUE(message.FindInt32("serial", &serial));
		ASSERT_TRUE(message.FindInt32("which", &which));
		EXPECT_EQ(which, board.Expected(serial)) << serial;
	}

	// No alert left: only the test's window, the two openers and the answer looper are still
	// there, and once they are gone no thread of theirs is.
	for (OpeningWindow *window : windows) {
		ASSERT_TRUE(window->Lock());
		window->Quit();
	}
	messaging_test::QuitLooper(answers);
	for (YInvoker *invoker : invokers)
		delete invoker;
	EXPECT_TRUE(test_wait::WaitUntil([&] {
		return engine_test::CountProcessThreads() <= threadsBefore + 2;
	})) << engine_test::CountProcessThreads() << " threads, " << threadsBefore << " before";
}

}	// namespace
