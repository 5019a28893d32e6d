// Menus end to end on the built-in engine over the kit's virtual screen, fonts pinned: a window
// with a menu bar, its submenus opened by clicks, hovering and keys at screen coordinates, a
// choice delivered up the tree to the recorder, every way of closing the tree leaving no window
// behind, a golden picture of an open tree, the "source" fault, and a bounded open/close stress.

#include <stdlib.h>

#include <atomic>
#include <functional>
#include <thread>

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <yolxx/app/Message.h>
#include <yolxx/controls/Menu.h>
#include <yolxx/controls/MenuBar.h>
#include <yolxx/controls/MenuItem.h>
#include <yolxx/controls/SubmenuWindow.h>
#include <yolxx/interface/InterfaceDefs.h>

#include "controls/MenuTestUtil.h"
#include "engines/beos/EndToEndTestUtil.h"
#include "platform/kit/Font.h"

using namespace menu_test;
using engine_test::EngineApplication;
using testing::ElementsAre;

namespace {

namespace kit = yolkit::test;

constexpr int32 kEscKey = 0x01, kEnterKey = 0x47, kUpKey = 0x57, kLeftKey = 0x61,
				kDownKey = 0x62, kRightKey = 0x63;
constexpr uint32 kDelete = Code("del ");

// W: handles 'del' with the test's code.
class MenuWindow : public YWindow {
public:
	MenuWindow() : YWindow(YRect(100, 50, 399, 299), "W", Y_TITLED_WINDOW, 0) {}
	void MessageReceived(YMessage *message) override
	{
		if (message->what == kDelete && fOnDelete)
			fOnDelete();
		else
			YWindow::MessageReceived(message);
	}
	std::function<void()> fOnDelete;
};

// A menu whose ItemInvoked posts 'del' to W before the delivery climbs to the bar.
class PostingMenu : public YMenu {
public:
	PostingMenu(const char *name, YWindow *window) : YMenu(name), fWindow(window) {}
	void ItemInvoked(YMenuItem *item) override
	{
		YMenu::ItemInvoked(item);
		fWindow->PostMessage(kDelete, fWindow);
	}

private:
	YWindow *fWindow;
};

// W at (100, 50), 300 by 250, active, with the bar (0, 0, 299, 19): "File" opening S1 = {"Open"
// (Ctrl+O), "Recent" opening S2 = {"a.txt"}, a separator, "Quit"} and "Edit" opening S3 =
// {"Undo"}; every menu's items target the recorder.
class MenuEndToEnd : public engine_test::EngineFixture {
protected:
	void SetUp() override
	{
		EngineFixture::SetUp();
		const std::string dejaVu = "/usr/share/fonts/truetype/dejavu/";
		const std::string files = dejaVu + "DejaVuSans.ttf:" + dejaVu + "DejaVuSans-Bold.ttf:"
			+ dejaVu + "DejaVuSansMono.ttf:" + dejaVu + "DejaVuSerif.ttf";
		setenv("YOLXX_KIT_FONTS", files.c_str(), 1);
		yolkit::fonts::ReloadForTests();
		kit::SetDesktopColor({40, 60, 80, 255});
		fApp.reset(new EngineApplication);
		ASSERT_NE(fApp->Engine(), nullptr);
		fThreads = engine_test::ThreadBaseline();
		fKeeper = new Keeper;
		fWindows = kit::CountWindows();
		fLoopers = YLooperInspector::CountLoopers();
	}
	void TearDown() override
	{
		if (fWindow != nullptr) {
			fWindow->Lock();
			fWindow->Quit();
		}
		fKeeper->Stop();
		fApp->Stop();
		fApp.reset();
		EngineFixture::TearDown();
	}

	// Builds W; S2 may be made by the test (a subclass).
	void Build(std::function<YMenu *(YWindow *)> makeS2 = nullptr)
	{
		fWindow = new MenuWindow;
		fBar = new YMenuBar(YRect(0, 0, 299, 19), "bar", Y_FOLLOW_LEFT_RIGHT | Y_FOLLOW_TOP,
			Y_ITEMS_IN_ROW, false);
		fS1 = new YMenu("File");
		fS2 = makeS2 ? makeS2(fWindow) : new YMenu("Recent");
		fS3 = new YMenu("Edit");
		fS1->AddItem(new YMenuItem("Open", new YMessage(Code("open")), 'o', Y_CONTROL_KEY));
		fS2->AddItem(new YMenuItem("a.txt", new YMessage(Code("rcnt"))));
		fS1->AddItem(fS2);
		fS1->AddSeparatorItem();
		fS1->AddItem(new YMenuItem("Quit", new YMessage(Code("quit"))));
		fS3->AddItem(new YMenuItem("Undo", new YMessage(Code("undo"))));
		fBar->AddItem(fS1);
		fBar->AddItem(fS3);
		for (YMenu *menu : {(YMenu *)fBar, fS1, fS2, fS3})
			menu->SetTargetForItems(fKeeper);
		fWindow->AddChild(fBar);
		fWindow->Show();
		ASSERT_TRUE(Idle());
		fId = IdOfTitle("W");
		ASSERT_GE(fId, 0);
		ASSERT_TRUE(kit::UserActivate(fId));
		ASSERT_TRUE(Idle());
		ASSERT_TRUE(fWindow->Lock());
		EXPECT_TRUE(fWindow->IsActivate());
		fWindow->Unlock();
		fBaseWindows = kit::CountWindows();
		fBaseLoopers = YLooperInspector::CountLoopers();
	}
	bool Idle() { return WaitForTreeIdle(fWindow, [] { return kit::Sync(); }); }
	int32 IdOfTitle(const std::string &title)
	{
		for (const kit::WindowInfo &info : kit::Windows()) {
			if (info.title == title)
				return info.id;
		}
		return -1;
	}
	// The centre of an item, on the screen.
	yolkit::BPoint ScreenCentre(YMenu *menu, int32 index)
	{
		fWindow->Lock();
		const YRect r = menu->ItemFrame(index);
		const YPoint p = menu->ConvertToScreen(YPoint((r.left + r.right) / 2,
			(r.top + r.bottom) / 2));
		fWindow->Unlock();
		return yolkit::BPoint(p.x, p.y);
	}
	void ClickOn(YMenu *menu, int32 index)
	{
		const yolkit::BPoint p = ScreenCentre(menu, index);
		kit::MouseMove(p);
		kit::MouseDown(p);
		kit::MouseUp(p);
		ASSERT_TRUE(Idle());
	}
	void HoverOn(YMenu *menu, int32 index)
	{
		kit::MouseMove(ScreenCentre(menu, index));
		ASSERT_TRUE(Idle());
	}
	void Key(int32 key)
	{
		kit::Key(key);
		ASSERT_TRUE(Idle());
	}
	YSubmenuWindow *WindowOf(YMenu *menu)
	{
		fWindow->Lock();
		YSubmenuWindow *window = dynamic_cast<YSubmenuWindow *>(menu->Window());
		fWindow->Unlock();
		return window;
	}
	// Opens W1 and W2 with the mouse: File clicked, Recent hovered.
	void OpenTwo()
	{
		ClickOn(fBar, 0);
		HoverOn(fS1, 1);
		ASSERT_NE(WindowOf(fS1), nullptr);
		ASSERT_NE(WindowOf(fS2), nullptr);
		ASSERT_EQ(kit::CountWindows(), fBaseWindows + 2);
	}
	// Nothing of the tree is left: the kit's windows and the loopers are as before it opened,
	// and the bar is idle.
	void ExpectClosed()
	{
		EXPECT_TRUE(test_wait::WaitUntil([&] {
			kit::Sync();
			return kit::CountWindows() == fBaseWindows
				&& YLooperInspector::CountLoopers() == fBaseLoopers;
		})) << kit::CountWindows() << " windows, " << YLooperInspector::CountLoopers()
			<< " loopers";
		fWindow->Lock();
		EXPECT_EQ(fS2->Window(), nullptr);
		fWindow->Unlock();
	}
	void ExpectBarIdle()
	{
		fWindow->Lock();
		EXPECT_EQ(fBar->CurrentSelection(), nullptr);
		EXPECT_FALSE(fBar->IsFocus());
		fWindow->Unlock();
	}

	std::unique_ptr<EngineApplication> fApp;
	Keeper *fKeeper = nullptr;
	MenuWindow *fWindow = nullptr;
	YMenuBar *fBar = nullptr;
	YMenu *fS1 = nullptr, *fS2 = nullptr, *fS3 = nullptr;
	int32 fId = -1;
	int32 fThreads = 0, fWindows = 0, fLoopers = 0, fBaseWindows = 0, fBaseLoopers = 0;
};

TEST_F(MenuEndToEnd, APressAndReleaseOnFileOpensItsSubmenuWindowBelowIt)
{
	Build();
	ClickOn(fBar, 0);
	YSubmenuWindow *w1 = WindowOf(fS1);
	ASSERT_NE(w1, nullptr);
	ASSERT_TRUE(fWindow->Lock());
	YPoint where;
	EXPECT_TRUE(fS1->GetPopUpWhere(&where));
	float pw = 0, ph = 0;
	fS1->GetPreferredSize(&pw, &ph);
	EXPECT_EQ(w1->Thread(), fWindow->Thread());
	EXPECT_EQ(w1->Proxy(), fWindow);
	EXPECT_EQ(w1->Feel(), Y_FLOATING_WINDOW_FEEL);
	EXPECT_EQ(fS1->CurrentSelection(), fS1->ItemAt(0));
	EXPECT_TRUE(fBar->IsFocus());
	fWindow->Unlock();
	// Below the item: its left, the bar's bottom + 1.
	EXPECT_EQ(where, YPoint(100 + 0, 50 + 20));

	const std::vector<kit::WindowInfo> windows = kit::Windows();
	ASSERT_EQ((int32)windows.size(), fBaseWindows + 1);
	const kit::WindowInfo &info = windows.front();	// front first
	EXPECT_NE(info.id, fId);
	EXPECT_EQ(info.frame, yolkit::BRect(where.x, where.y, where.x + pw + 4, where.y + ph + 4));
	EXPECT_EQ(info.look, yolkit::B_NO_BORDER_WINDOW_LOOK);
	EXPECT_EQ(info.flags & yolkit::B_AVOID_FOCUS, yolkit::B_AVOID_FOCUS);
	EXPECT_FALSE(info.active);
	EXPECT_TRUE(info.front);
	EXPECT_TRUE(info.visible);
	EXPECT_EQ(kit::ActiveWindow(), fId);
}

TEST_F(MenuEndToEnd, KeysOpenTheTreeAndEnterDeliversOneMessageThenEverythingCloses)
{
	Build();
	ClickOn(fBar, 0);
	Key(kDownKey);
	ASSERT_TRUE(fWindow->Lock());
	EXPECT_EQ(fS1->CurrentSelection(), fS1->ItemAt(1));
	fWindow->Unlock();
	Key(kRightKey);
	YSubmenuWindow *w2 = WindowOf(fS2);
	ASSERT_NE(w2, nullptr);
	ASSERT_TRUE(fWindow->Lock());
	EXPECT_EQ(fS2->CurrentSelection(), fS2->ItemAt(0));
	fWindow->Unlock();

	// The open tree against its golden: the bar, S1 and S2.
	const int32 left = 100, top = 50, width = 200, height = 110;
	EXPECT_TRUE(control_test::ScreenMatchesGolden(left, top, width, height, "menu-open-tree"));
	const std::vector<y_rgb_color> actual = engine_test::ScreenPixels(left, top, width, height);
	// Probes from the geometry: the selected items' backgrounds.
	auto probe = [&](YMenu *menu, int32 index) {
		fWindow->Lock();
		YRect r = menu->ItemFrame(index);
		YPoint p = menu->ConvertToScreen(YPoint(r.right - 3, r.top + 3));
		fWindow->Unlock();
		return actual[(size_t)((int32)p.y - top) * width + (size_t)((int32)p.x - left)];
	};
	const y_rgb_color selected = y_ui_color(Y_MENU_SELECTED_BACKGROUND_COLOR);
	const y_rgb_color plain = y_ui_color(Y_MENU_BACKGROUND_COLOR);
	EXPECT_TRUE(SameColor(probe(fS1, 1), selected));
	EXPECT_TRUE(SameColor(probe(fS2, 0), selected));
	EXPECT_TRUE(SameColor(probe(fS1, 0), plain));
	EXPECT_TRUE(SameColor(probe(fBar, 0), selected));

	const int64 before = y_real_time_clock_usecs();
	Key(kEnterKey);
	ExpectClosed();
	ExpectBarIdle();
	ASSERT_TRUE(fKeeper->WaitForTotal(1));
	ASSERT_TRUE(Idle());
	ASSERT_EQ(fKeeper->Messages().size(), 1u);
	const YMessage sent = fKeeper->Messages()[0];
	EXPECT_EQ(sent.what, Code("rcnt"));
	int32 orig = 0, index = -1;
	int64 when = 0;
	void *source = NULL;
	EXPECT_TRUE(sent.FindInt32("yol:menu_orig_what", &orig));
	EXPECT_EQ((uint32)orig, Code("rcnt"));
	EXPECT_TRUE(sent.FindInt64("when", &when));
	EXPECT_GE(when, before);
	EXPECT_TRUE(sent.FindPointer("source", &source));
	EXPECT_EQ(source, fS2->ItemAt(0));
	EXPECT_TRUE(sent.FindInt32("index", &index));
	EXPECT_EQ(index, 0);
	EXPECT_FALSE(sent.HasInt64("when", 1));
}

TEST_F(MenuEndToEnd, HoveringRecentOpensItAndAClickOnAnItemChoosesIt)
{
	Build();
	OpenTwo();
	ClickOn(fS2, 0);
	ExpectClosed();
	ExpectBarIdle();
	ASSERT_TRUE(fKeeper->WaitForTotal(1));
	EXPECT_THAT(fKeeper->Whats(), ElementsAre(Code("rcnt")));
}

// Each way of closing the tree from the top deletes every submenu window (the leak fault: W2
// was left hidden, threadless, with its quit request queued).
TEST_F(MenuEndToEnd, AClickOutsideEveryMenuClosesTheWholeTree)
{
	Build();
	OpenTwo();
	const yolkit::BPoint outside(350, 250);
	kit::MouseMove(outside);
	kit::MouseDown(outside);
	kit::MouseUp(outside);
	ASSERT_TRUE(Idle());
	ExpectClosed();
	ExpectBarIdle();
	EXPECT_EQ(fKeeper->Total(), 0);
}

TEST_F(MenuEndToEnd, DeactivatingTheWindowClosesTheWholeTree)
{
	Build();
	OpenTwo();
	YWindow *other = new YWindow(YRect(500, 400, 599, 499), "other", Y_TITLED_WINDOW, 0);
	other->Show();
	ASSERT_TRUE(Idle());
	ASSERT_TRUE(kit::UserActivate(IdOfTitle("other")));
	ASSERT_TRUE(Idle());
	EXPECT_TRUE(test_wait::WaitUntil([&] {
		kit::Sync();
		return kit::CountWindows() == fBaseWindows + 1
			&& YLooperInspector::CountLoopers() == fBaseLoopers + 1;
	})) << kit::CountWindows() << " windows, " << YLooperInspector::CountLoopers() << " loopers";
	ExpectBarIdle();
	other->Lock();
	other->Quit();
	ExpectClosed();
}

TEST_F(MenuEndToEnd, MovingOntoEditClosesFilesTreeAndOpensEdit)
{
	Build();
	OpenTwo();
	HoverOn(fBar, 1);
	ASSERT_TRUE(fWindow->Lock());
	EXPECT_EQ(fBar->CurrentSelection(), fBar->ItemAt(1));
	EXPECT_NE(dynamic_cast<YSubmenuWindow *>(fS3->Window()), nullptr);
	EXPECT_EQ(fS1->Window(), nullptr);
	EXPECT_EQ(fS2->Window(), nullptr);
	fWindow->Unlock();
	EXPECT_TRUE(test_wait::WaitUntil([&] {
		kit::Sync();
		return kit::CountWindows() == fBaseWindows + 1
			&& YLooperInspector::CountLoopers() == fBaseLoopers + 1;
	})) << kit::CountWindows() << " windows, " << YLooperInspector::CountLoopers() << " loopers";
}

TEST_F(MenuEndToEnd, EscInTheInnerSubmenuClosesOnlyItAndLeftMovesTheBarRound)
{
	Build();
	ClickOn(fBar, 0);
	Key(kDownKey);
	Key(kRightKey);
	ASSERT_NE(WindowOf(fS2), nullptr);
	Key(kEscKey);
	EXPECT_TRUE(test_wait::WaitUntil([&] {
		kit::Sync();
		return kit::CountWindows() == fBaseWindows + 1;
	}));
	ASSERT_TRUE(fWindow->Lock());
	EXPECT_EQ(fS2->Window(), nullptr);
	EXPECT_NE(fS1->Window(), nullptr);
	EXPECT_EQ(fS1->CurrentSelection(), fS1->ItemAt(1));
	fWindow->Unlock();

	// Left in S1 is relayed to the bar, which moves to its previous item, wrapping to "Edit";
	// the key-up opens S3 with its first item selected.
	Key(kLeftKey);
	ASSERT_TRUE(fWindow->Lock());
	EXPECT_EQ(fBar->CurrentSelection(), fBar->ItemAt(1));
	EXPECT_EQ(fS1->Window(), nullptr);
	ASSERT_NE(fS3->Window(), nullptr);
	EXPECT_EQ(fS3->CurrentSelection(), fS3->ItemAt(0));
	fWindow->Unlock();
	// Right on an item without submenu is relayed too: the bar moves on, wrapping to "File".
	Key(kRightKey);
	ASSERT_TRUE(fWindow->Lock());
	EXPECT_EQ(fBar->CurrentSelection(), fBar->ItemAt(0));
	EXPECT_EQ(fS3->Window(), nullptr);
	ASSERT_NE(fS1->Window(), nullptr);
	EXPECT_EQ(fS1->CurrentSelection(), fS1->ItemAt(0));
	fWindow->Unlock();
	// Up in a column submenu of a bar goes round its own items; Esc twice closes everything.
	Key(kUpKey);
	Key(kEscKey);
	Key(kEscKey);
	ExpectClosed();
	EXPECT_EQ(fKeeper->Total(), 0);
}

TEST_F(MenuEndToEnd, AReleaseOnAnotherItemThanThePressedOneChoosesNothing)
{
	Build();
	ClickOn(fBar, 0);
	// Pressed on "Open", released on "Quit".
	const yolkit::BPoint open = ScreenCentre(fS1, 0), quit = ScreenCentre(fS1, 3);
	kit::MouseMove(open);
	kit::MouseDown(open);
	kit::MouseMove(quit);
	kit::MouseUp(quit);
	ASSERT_TRUE(Idle());
	EXPECT_EQ(fKeeper->Total(), 0);
	EXPECT_NE(WindowOf(fS1), nullptr);
}

// The "source" fault, made deterministic: the item is removed and deleted by W's handler after
// it was chosen and before the delivery reaches the bar. Nothing is sent, nothing breaks.
TEST_F(MenuEndToEnd, AnItemDeletedBeforeItsDeliveryReachesTheTopSendsNothing)
{
	Build([](YWindow *window) { return new PostingMenu("Recent", window); });
	std::atomic<bool> deleted{false};
	fWindow->fOnDelete = [&] {
		YMenuItem *item = fS2->ItemAt(0);
		ASSERT_TRUE(fS2->RemoveItem(item));
		delete item;
		deleted = true;
	};
	OpenTwo();
	ClickOn(fS2, 0);
	ExpectClosed();
	ExpectBarIdle();
	EXPECT_TRUE(deleted.load());
	EXPECT_EQ(fKeeper->Total(), 0);
}

// A three-level tree opened by a click and keys and closed in turn by a click outside, by
// choosing its deepest item and by Esc from the inside out, 200 times, while another thread posts
// to W. Afterwards no window, looper or thread of the tree is left.
TEST_F(MenuEndToEnd, AThreeLevelTreeOpenedAndClosedRepeatedlyLeavesNothingBehind)
{
	Build([](YWindow *) {
		YMenu *recent = new YMenu("Recent");
		recent->AddItem(new YMenuItem("a.txt", new YMessage(Code("rcnt"))));
		YMenu *more = new YMenu("More");
		more->AddItem(new YMenuItem("deep", new YMessage(Code("deep"))));
		recent->AddItem(more);
		return recent;
	});
	YMenu *more = fS2->SubmenuAt(1);
	ASSERT_TRUE(fWindow->Lock());
	more->SetTargetForItems(fKeeper);
	fWindow->Unlock();
	const int32 threads = engine_test::ThreadBaseline();

	std::atomic<bool> stop{false};
	std::atomic<int> posted{0};
	Counter pings;
	fWindow->fOnDelete = [&] { pings.Add(); };
	std::thread poster([&] {
		while (!stop.load() && posted.load() < 20000) {
			if (fWindow->PostMessage(kDelete, fWindow) == Y_OK)
				posted++;
			std::this_thread::yield();
		}
	});

	const yolkit::BPoint file = ScreenCentre(fBar, 0), outside(350, 250);
	constexpr int kRounds = 200;
	int chosen = 0;
	for (int i = 0; i < kRounds && !HasFatalFailure(); i++) {
		kit::MouseMove(file);
		kit::MouseDown(file);
		kit::MouseUp(file);
		for (int32 key : {kDownKey, kRightKey, kDownKey, kRightKey})
			kit::Key(key);
		switch (i % 3) {
			case 0:
				kit::MouseMove(outside);
				kit::MouseDown(outside);
				kit::MouseUp(outside);
				break;
			case 1:
				kit::Key(kEnterKey);
				chosen++;
				break;
			default:
				// Keys reach the innermost submenu open when the bar handles them: one Esc at
				// a time, each closing one level.
				for (int k = 0; k < 4; k++)
					Key(kEscKey);
				break;
		}
		ASSERT_TRUE(Idle()) << "round " << i;
		ASSERT_TRUE(test_wait::WaitUntil([&] {
			kit::Sync();
			return kit::CountWindows() == fBaseWindows
				&& YLooperInspector::CountLoopers() == fBaseLoopers;
		})) << "round " << i << ": " << kit::CountWindows() << " windows";
	}
	stop = true;
	poster.join();
	EXPECT_TRUE(pings.WaitFor(posted.load()));
	ExpectClosed();
	ExpectBarIdle();
	EXPECT_TRUE(fKeeper->WaitForTotal(chosen));
	ASSERT_TRUE(Idle());
	EXPECT_EQ(fKeeper->Total(), chosen);
	for (const YMessage &m : fKeeper->Messages())
		EXPECT_EQ(m.what, Code("deep"));
	EXPECT_TRUE(test_wait::WaitUntil([&] {
		return engine_test::CountProcessThreads() <= threads;
	})) << engine_test::CountProcessThreads() << " threads, " << threads << " before";
}

}	// namespace
