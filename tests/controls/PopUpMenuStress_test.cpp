// Pop-up stress on the virtual screen: 300 pop-ups in all three modes mixed, opened from two
// windows and from a plain thread while a third thread posts to both windows. Several may be
// open at once and all input would go to the newest, so each pop-up answers itself: once in its
// window it posts a move with the button held and a release over one of its items straight to
// that window. Every Go returns the item chosen, every choice is delivered once, and no looper
// or thread is left.

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include <yolxx/app/Message.h>
#include <yolxx/controls/MenuItem.h>
#include <yolxx/controls/PopUpMenu.h>

#include "controls/ControlTestUtil.h"
#include "controls/MenuTestUtil.h"
#include "controls/PopUpMenuTestUtil.h"
#include "engines/beos/EndToEndTestUtil.h"
#include "interface/EventTestUtil.h"

using namespace popup_test;
using messaging_test::Code;

namespace {

constexpr int32 kPerOpener = 100;
constexpr uint32 kOpen = Code("open");

enum { kOwnThread = 0, kCallerLooper = 1, kAsync = 2 };

struct Tally {
	std::atomic<int32> opened{0};
	std::atomic<int32> synchronous{0};
	std::atomic<int32> right{0};
	std::atomic<int32> wrong{0};
};

// Chooses its item `answer` by itself once it is in its pop-up window.
class AnsweringPopUp : public YPopUpMenu {
public:
	AnsweringPopUp(int32 answer, YPoint where, YHandler *target)
		: YPopUpMenu("answering", false, false), fAnswer(answer), fWhere(where)
	{
		AddItem(new YMenuItem("One", new YMessage(kOne)));
		AddItem(new YMenuItem("Two", new YMessage(kTwo)));
		SetTargetForItems(target);
	}
	void AttachedToWindow() override
	{
		YPopUpMenu::AttachedToWindow();
		if (!IsPopUpByGo())
			return;
		// The menu lies at (2, 2) in its window, which lies at fWhere.
		const YRect r = ItemFrame(fAnswer);
		const YPoint inWindow(r.left + 5 + 2, (r.top + r.bottom) / 2 + 2);
		YMessage move = event_test::Mouse(Y_MOUSE_MOVED, inWindow, fWhere);
		YMessage up = event_test::Mouse(Y_MOUSE_UP, inWindow, fWhere);
		Window()->PostMessage(&move, Window());
		Window()->PostMessage(&up, Window());
	}

	int32 fAnswer;
	YPoint fWhere;
};

// Opens pop-up number i in mode i % 3 with answer i % 2 and notes what Go returned.
void
OpenOne(int32 i, YHandler *target, Tally *tally)
{
	const int32 mode = i % 3;
	const int32 answer = i % 2;
	const YPoint where(250 + (float)(i % 7) * 20, 150 + (float)(i % 5) * 20);
	AnsweringPopUp *menu = new AnsweringPopUp(answer, where, target);
	tally->opened++;
	if (mode == kAsync) {
		menu->SetAsyncAutoDestruct(true);
		if (menu->Go(where, true, false, true, false) != NULL)
			tally->wrong++;
		return;
	}
	YMenuItem *item = menu->Go(where, true, false, false, mode == kCallerLooper);
	tally->synchronous++;
	if (item != NULL && item == menu->ItemAt(answer))
		tally->right++;
	else
		tally->wrong++;
	delete menu;
}

// Opens kPerOpener pop-ups one after the other: the next once Go of the last returned.
class OpenerWindow : public YWindow {
public:
	OpenerWindow(YRect frame, const char *title, int32 first, YHandler *target, Tally *tally)
		: YWindow(frame, title, Y_TITLED_WINDOW, 0),
		  fNext(first),
		  fLast(first + kPerOpener),
		  fTarget(target),
		  fTally(tally)
	{
	}
	void MessageReceived(YMessage *message) override
	{
		if (message->what == kPing) {
			fPings++;
			return;
		}
		if (message->what != kOpen) {
			YWindow::MessageReceived(message);
			return;
		}
		if (fNext >= fLast)
			return;
		OpenOne(fNext++, fTarget, fTally);
		PostMessage(kOpen);
	}

	int32 fNext, fLast;
	YHandler *fTarget;
	Tally *fTally;
	std::atomic<int32> fPings{0};
};

class PopUpStress : public control_test::ScreenControls {};

TEST_F(PopUpStress, ThreeHundredPopUpsInEveryModeFromTwoWindowsAndAThread)
{
	menu_test::Keeper *keeper = new menu_test::Keeper;
	const int32 threads = engine_test::ThreadBaseline();
	const int32 loopers = YLooperInspector::CountLoopers();
	Tally tally;
	OpenerWindow *w1 = new OpenerWindow(YRect(20, 450, 219, 549), "W1", 0, keeper, &tally);
	OpenerWindow *w2 =
		new OpenerWindow(YRect(240, 450, 439, 549), "W2", kPerOpener, keeper, &tally);
	for (OpenerWindow *w : {w1, w2}) {
		ASSERT_TRUE(w->Lock());
		w->Show();
		w->Unlock();
	}
	const int32 loopersWithWindows = loopers + 2;

	std::atomic<bool> done{false};
	// A few pings in flight per window at any time: enough to meet every nested loop, never a
	// flood the windows must drain first.
	std::thread pinger([&] {
		int64 posted[2] = {0, 0};
		OpenerWindow *targets[2] = {w1, w2};
		while (!done) {
			for (int32 i = 0; i < 2; i++) {
				if (posted[i] - targets[i]->fPings.load() < 4
					&& targets[i]->PostMessage(kPing) == Y_OK)
					posted[i]++;
			}
			std::this_thread::yield();
		}
	});
	ASSERT_EQ(w1->PostMessage(kOpen), Y_OK);
	ASSERT_EQ(w2->PostMessage(kOpen), Y_OK);
	std::thread plain([&] {
		for (int32 i = 2 * kPerOpener; i < 3 * kPerOpener; i++)
			OpenOne(i, keeper, &tally);
	});

	const int32 total = 3 * kPerOpener;
	const bool finished = test_wait::WaitUntil([&] {
		return tally.opened == total && tally.right + tally.wrong == tally.synchronous
			&& keeper->Total() >= total;
	}, std::chrono::seconds(60));
	plain.join();
	done = true;
	pinger.join();
	EXPECT_TRUE(finished) << tally.opened << " opened, " << keeper->Total() << " delivered";
	EXPECT_EQ(tally.wrong.load(), 0);
	EXPECT_EQ(tally.right.load(), tally.synchronous.load());
	EXPECT_EQ(tally.synchronous.load(), 200);
	// Every choice once: half of them the first item.
	EXPECT_TRUE(test_wait::WaitUntil([&] { return keeper->Total() == total; }));
	EXPECT_EQ(keeper->Count(kOne), total / 2);
	EXPECT_EQ(keeper->Count(kTwo), total / 2);
	EXPECT_GT(w1->fPings.load() + w2->fPings.load(), 0);

	EXPECT_TRUE(test_wait::WaitUntil([&] {
		return YLooperInspector::CountLoopers() == loopersWithWindows;
	})) << YLooperInspector::CountLoopers() << " loopers";
	for (OpenerWindow *w : {w1, w2}) {
		ASSERT_TRUE(w->Lock());
		w->Quit();
	}
	keeper->Stop();
	EXPECT_TRUE(test_wait::WaitUntil([&] {
		return YLooperInspector::CountLoopers() == loopers - 1
			&& engine_test::CountProcessThreads() <= threads - 1;
	})) << YLooperInspector::CountLoopers() << " loopers, "
		<< engine_test::CountProcessThreads() << " threads";
}

}	// namespace
