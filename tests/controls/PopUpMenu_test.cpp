// Pop-up menus end to end on the built-in engine over the kit's virtual screen: W's view opens
// the pop-up at screen (300, 200) from its press, in the mode under test; the choice made with
// the mouse or the keys is what Go returns and what reaches the recorder; where Go may be
// called; a golden of the open pop-up; quitting while a pop-up is open (each test in a process
// of its own); and a bounded stress of every mode mixed.

#include <atomic>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include <yolxx/app/Application.h>
#include <yolxx/app/Message.h>
#include <yolxx/controls/Menu.h>
#include <yolxx/controls/MenuItem.h>
#include <yolxx/controls/PopUpMenu.h>
#include <yolxx/interface/InterfaceDefs.h>

#include "controls/ControlTestUtil.h"
#include "controls/MenuTestUtil.h"
#include "controls/PopUpMenuTestUtil.h"
#include "engines/beos/EndToEndTestUtil.h"

using namespace popup_test;
using menu_test::Keeper;
using messaging_test::Code;

namespace {

namespace kit = yolkit::test;

constexpr uint32 kOpen = Code("open");
constexpr int32 kDownKey = 0x62, kEnterKey = 0x47;
// Where W's view is pressed to open the pop-up (window (50, 50)).
const YPoint kOpener(150, 150);
// Beside the pop-up, inside W.
const YPoint kBeside(200, 350);

yolkit::BPoint
Kit(YPoint p)
{
	return yolkit::BPoint(p.x, p.y);
}

class PopUpScreen : public control_test::ScreenControls {
protected:
	void SetUp() override
	{
		ScreenControls::SetUp();
		fKeeper = new Keeper;
		fThreads = engine_test::ThreadBaseline();
	}
	void TearDown() override
	{
		if (fMenu != nullptr) {
			// A failed test may leave it open.
			if (YWindow *window = fMenu->Window())
				window->PostMessage(Y_QUIT_REQUESTED);
			EXPECT_TRUE(test_wait::WaitUntil([&] { return fMenu->Window() == nullptr; }));
			delete fMenu;
		}
		fKeeper->Stop();
		ScreenControls::TearDown();
	}

	// W's view opening a new pop-up in the mode; nothing is pressed yet.
	void Build(Mode mode)
	{
		fMenu = MakePopUp(fKeeper, &fMore);
		fView = new OpeningView(YRect(0, 0, 399, 299), fMenu, mode, fKeeper,
			[this] { return fWindow->Count(kPing); });
		Add(fView);
		fBaseWindows = kit::CountWindows();
		fBaseLoopers = YLooperInspector::CountLoopers();
	}
	// The pop-up's window shows, drawn.
	bool Shown(const YMenu *menu, int32 windows)
	{
		return test_wait::WaitUntil([&] {
			return Frames().Has(menu) && kit::Sync() && kit::CountWindows() == windows;
		});
	}
	// The press on W's view that opens the pop-up; the button stays held.
	void PressToOpen()
	{
		kit::MouseMove(Kit(kOpener));
		kit::MouseDown(Kit(kOpener));
		ASSERT_TRUE(Shown(fMenu, fBaseWindows + 1));
	}
	YMessage Result()
	{
		YMessage result;
		EXPECT_TRUE(fKeeper->WaitFor(kResult, &result));
		return result;
	}
	std::string ResultLabel()
	{
		const char *label = "(no result)";
		YMessage result = Result();
		result.FindString("label", &label);
		return label;
	}
	// Everything the pop-up had is gone: its thread, its windows, its loopers.
	void ExpectClosed()
	{
		EXPECT_TRUE(test_wait::WaitUntil([&] {
			kit::Sync();
			return kit::CountWindows() == fBaseWindows
				&& YLooperInspector::CountLoopers() == fBaseLoopers
				&& engine_test::CountProcessThreads() <= fThreads;
		})) << kit::CountWindows() << " windows, " << YLooperInspector::CountLoopers()
			<< " loopers, " << engine_test::CountProcessThreads() << " threads";
	}
	int32 Count(uint32 what) { return fKeeper->Count(what); }

	Keeper *fKeeper = nullptr;
	NotedPopUp *fMenu = nullptr;
	NotedMenu *fMore = nullptr;
	OpeningView *fView = nullptr;
	int32 fThreads = 0, fBaseWindows = 0, fBaseLoopers = 0;
};

// ---- the choice returned in each mode

struct ChoiceCase {
	Mode mode;
	const char *returned;
	bool delivered;
};

class PopUpChoice : public PopUpScreen, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(PopUpChoice, AMoveOntoTwoAndAReleaseChooseIt)
{
	const ChoiceCase &c = GetParam();
	Build(c.mode);
	PressToOpen();
	kit::MouseMove(Kit(Frames().Centre(fMenu, 1)));
	kit::MouseUp(Kit(Frames().Centre(fMenu, 1)));
	EXPECT_EQ(ResultLabel(), c.returned);
	ExpectClosed();
	ASSERT_TRUE(WaitIdle());
	if (c.delivered) {
		YMessage two;
		ASSERT_TRUE(fKeeper->WaitFor(kTwo, &two));
		int32 orig = 0, index = -1;
		EXPECT_TRUE(two.FindInt32("yol:menu_orig_what", &orig));
		EXPECT_EQ((uint32)orig, kTwo);
		EXPECT_TRUE(two.FindInt32("index", &index));
		EXPECT_EQ(index, 1);
		EXPECT_EQ(Count(kTwo), 1);
	} else
		EXPECT_EQ(Count(kTwo), 0);
	// An asynchronous Go returned before the choice; the others after it was delivered.
	const std::vector<uint32> whats = fKeeper->Whats();
	if (c.delivered && !whats.empty()) {
		EXPECT_EQ(whats.front(), c.mode.async ? kResult : kTwo);
	}
	EXPECT_EQ(Count(kOne) + Count(kThree), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, PopUpChoice,
	testing::Values(
		ChoiceCase{{"OwnThreadDelivering", true, false, false, false}, "Two", true},
		ChoiceCase{{"OwnThreadSilent", false, false, false, false}, "Two", false},
		ChoiceCase{{"CallerLooperDelivering", true, false, false, true}, "Two", true},
		ChoiceCase{{"CallerLooperSilent", false, false, false, true}, "Two", false},
		// Asynchronous always delivers, and runs its own thread whatever is asked.
		ChoiceCase{{"Async", false, false, true, false}, "(none)", true},
		ChoiceCase{{"AsyncAskingForTheCaller", false, false, true, true}, "(none)", true}),
	[](const testing::TestParamInfo<ChoiceCase> &info) { return info.param.mode.name; });

class PopUpNoChoice : public PopUpScreen, public testing::WithParamInterface<Mode> {};

// The built-in engine's releases carry no "buttons": the move after them closes.
TEST_P(PopUpNoChoice, AReleaseBesideThenAMoveCloseWithoutChoice)
{
	Build(GetParam());
	PressToOpen();
	kit::MouseUp(Kit(kBeside));
	kit::MouseMove(Kit(kBeside + YPoint(1, 1)));
	EXPECT_EQ(ResultLabel(), "(none)");
	ExpectClosed();
	ASSERT_TRUE(WaitIdle());
	EXPECT_EQ(fKeeper->Total(), 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, PopUpNoChoice,
	testing::Values(Mode{"OwnThread", true, false, false, false},
		Mode{"CallerLooper", true, false, false, true}),
	[](const testing::TestParamInfo<Mode> &info) { return info.param.name; });

TEST_F(PopUpScreen, CallerLooperDispatchesWsOtherMessagesOnWsThread)
{
	Build({"caller", true, false, false, true});
	PressToOpen();
	// W stays locked by its press while the pop-up is open, yet serves its queue.
	ASSERT_EQ(fWindow->PostMessage(kPing), Y_OK);
	EXPECT_TRUE(test_wait::WaitUntil([&] { return fWindow->Count(kPing) == 1; }));
	kit::MouseMove(Kit(Frames().Centre(fMenu, 1)));
	kit::MouseUp(Kit(Frames().Centre(fMenu, 1)));
	YMessage result = Result();
	int32 pings = 0;
	int64 thread = 0;
	EXPECT_TRUE(result.FindInt32("pings", &pings));
	EXPECT_EQ(pings, 1);
	EXPECT_TRUE(result.FindInt64("thread", &thread));
	EXPECT_EQ(Frames().Thread(fMenu), thread);
	EXPECT_EQ(fWindow->Thread(), thread);
	ExpectClosed();
}

TEST_F(PopUpScreen, OwnThreadDrawsOnAThreadOfItsOwn)
{
	Build({"own", true, false, false, false});
	PressToOpen();
	kit::MouseMove(Kit(Frames().Centre(fMenu, 0)));
	kit::MouseUp(Kit(Frames().Centre(fMenu, 0)));
	YMessage result = Result();
	int64 thread = 0;
	EXPECT_TRUE(result.FindInt64("thread", &thread));
	EXPECT_NE(Frames().Thread(fMenu), 0);
	EXPECT_NE(Frames().Thread(fMenu), thread);
	ExpectClosed();
	EXPECT_EQ(Count(kOne), 1);
	// Off the modal list: W's view gets the next press, which opens the pop-up again.
	kit::MouseUp(Kit(kOpener));
	Frames().Forget(fMenu);
	PressToOpen();
	kit::MouseUp(Kit(kBeside));
	kit::MouseMove(Kit(kBeside));
	EXPECT_TRUE(fKeeper->WaitFor(kResult, nullptr, 1));
	ExpectClosed();
}

TEST_F(PopUpScreen, AsyncWithAutoDestructDeletesTheMenuOnceItClosed)
{
	Build({"async", false, false, true, false});
	Locked([&] { fMenu->SetAsyncAutoDestruct(true); });
	const int32 deleted = Deleted();
	PressToOpen();
	EXPECT_EQ(ResultLabel(), "(none)");
	kit::MouseMove(Kit(Frames().Centre(fMenu, 1)));
	kit::MouseUp(Kit(Frames().Centre(fMenu, 1)));
	EXPECT_TRUE(fKeeper->WaitFor(kTwo));
	EXPECT_TRUE(test_wait::WaitUntil([&] { return Deleted() == deleted + 1; }));
	fMenu = nullptr;
	fView->fMenu = nullptr;
	ExpectClosed();
}

// ---- submenus: hover "More", choose "Three"

struct SubmenuCase {
	Mode mode;
};

class PopUpSubmenu : public PopUpScreen, public testing::WithParamInterface<Mode> {};

TEST_P(PopUpSubmenu, HoveringMoreAndChoosingThreeReturnsThree)
{
	const Mode mode = GetParam();
	Build(mode);
	PressToOpen();
	if (mode.openAnyway) {
		// A release over no item leaves it open.
		kit::MouseUp(Kit(kOpener));
		kit::MouseMove(Kit(kOpener + YPoint(1, 1)));
		EXPECT_TRUE(kit::Sync());
		EXPECT_FALSE(test_wait::WaitUntil([&] { return fKeeper->Total() > 0; },
			std::chrono::milliseconds(100)));
		EXPECT_EQ(kit::CountWindows(), fBaseWindows + 1);
	}
	kit::MouseMove(Kit(Frames().Centre(fMenu, 2)));
	ASSERT_TRUE(Shown(fMore, fBaseWindows + 2));
	// Beside the pop-up: one unit right of "More", which ends 2 units inside the pop-up's
	// right edge (its border and the gap).
	const std::vector<kit::WindowInfo> windows = kit::Windows();
	ASSERT_GE(windows.size(), 2u);
	EXPECT_EQ(windows[0].frame.left, windows[1].frame.right - 1);
	const YPoint three = Frames().Centre(fMore, 0);
	kit::MouseMove(Kit(three));
	if (mode.openAnyway)
		kit::MouseDown(Kit(three));
	kit::MouseUp(Kit(three));
	EXPECT_EQ(ResultLabel(), "Three");
	ExpectClosed();
	EXPECT_TRUE(fKeeper->WaitFor(kThree));
	EXPECT_EQ(Count(kThree), 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, PopUpSubmenu,
	testing::Values(Mode{"OwnThread", true, false, false, false},
		Mode{"OwnThreadOpenAnyway", true, true, false, false},
		Mode{"CallerLooper", true, false, false, true},
		Mode{"CallerLooperOpenAnyway", true, true, false, true}),
	[](const testing::TestParamInfo<Mode> &info) { return info.param.name; });

class PopUpKeys : public PopUpScreen, public testing::WithParamInterface<Mode> {};

TEST_P(PopUpKeys, DownDownAndEnterChooseTwo)
{
	Build(GetParam());
	PressToOpen();
	kit::MouseUp(Kit(kOpener));
	kit::Key(kDownKey);
	kit::Key(kDownKey);
	kit::Key(kEnterKey);
	EXPECT_EQ(ResultLabel(), "Two");
	ExpectClosed();
	EXPECT_TRUE(fKeeper->WaitFor(kTwo));
}

INSTANTIATE_TEST_SUITE_P(Modes, PopUpKeys,
	testing::Values(Mode{"OwnThread", true, true, false, false},
		Mode{"CallerLooper", true, true, false, true}),
	[](const testing::TestParamInfo<Mode> &info) { return info.param.name; });

TEST_F(PopUpScreen, TheOpenPopUpMatchesItsGolden)
{
	Build({"own", true, false, false, false});
	PressToOpen();
	const int32 draws = Frames().Draws(fMenu);
	kit::MouseMove(Kit(Frames().Centre(fMenu, 1)));
	ASSERT_TRUE(test_wait::WaitUntil([&] { return Frames().Draws(fMenu) > draws; }));
	ASSERT_TRUE(kit::Sync());
	std::vector<kit::WindowInfo> windows = kit::Windows();
	ASSERT_FALSE(windows.empty());
	const yolkit::BRect frame = windows.front().frame;	// front first
	EXPECT_EQ(frame.left, kWhere.x);
	EXPECT_EQ(frame.top, kWhere.y);
	const int32 width = (int32)(frame.right - frame.left) + 1;
	const int32 height = (int32)(frame.bottom - frame.top) + 1;
	const std::vector<y_rgb_color> actual =
		engine_test::ScreenPixels((int32)frame.left, (int32)frame.top, width, height);
	EXPECT_TRUE(control_test::PixelsMatchGolden(actual, width, height, "popup-open"));
	// Probes from the geometry: the border, the selected "Two", the plain "One".
	auto at = [&](YPoint p) {
		return actual[(size_t)((int32)p.y - (int32)frame.top) * (size_t)width
			+ (size_t)((int32)p.x - (int32)frame.left)];
	};
	EXPECT_TRUE(control_test::SameColor(at(YPoint(frame.left, frame.top)),
		y_ui_color(Y_MENU_BORDER_COLOR)));
	const YPoint two = Frames().Centre(fMenu, 1), one = Frames().Centre(fMenu, 0);
	EXPECT_TRUE(control_test::SameColor(at(YPoint(frame.right - 4, two.y)),
		y_ui_color(Y_MENU_SELECTED_BACKGROUND_COLOR)));
	EXPECT_TRUE(control_test::SameColor(at(YPoint(frame.right - 4, one.y)),
		y_ui_color(Y_MENU_BACKGROUND_COLOR)));
	kit::MouseUp(Kit(kBeside));
	kit::MouseMove(Kit(kBeside));
	EXPECT_EQ(ResultLabel(), "(none)");
	ExpectClosed();
}

// ---- where Go is called

TEST_F(PopUpScreen, OnAPlainThreadTheCallersLooperIsAskedInVainAndItRunsItsOwnThread)
{
	Build({"unused", true, true, false, true});
	std::atomic<bool> returned{false};
	std::string label;
	int64 plain = 0;
	std::thread opener([&] {
		plain = yol_get_current_thread_id();
		label = LabelOf(fMenu->Go(kWhere, true, true, false, true));
		returned = true;
	});
	ASSERT_TRUE(Shown(fMenu, fBaseWindows + 1));
	EXPECT_NE(Frames().Thread(fMenu), 0);
	{
		messaging_test::OutputCapture capture;
		// Open already: refused.
		EXPECT_EQ(fMenu->Go(kWhere), nullptr);
		EXPECT_NE(capture.Text().find("Menu already pop-up or attached to others."),
			std::string::npos);
	}
	const YPoint two = Frames().Centre(fMenu, 1);
	kit::MouseMove(Kit(two));
	kit::MouseDown(Kit(two));
	kit::MouseUp(Kit(two));
	EXPECT_TRUE(test_wait::WaitUntil([&] { return returned.load(); }));
	opener.join();
	EXPECT_EQ(label, "Two");
	EXPECT_NE(Frames().Thread(fMenu), plain);
	ExpectClosed();
}

// The application's thread forwards all input: a synchronous own-thread Go there runs the
// nested loop instead of blocking it.
TEST_F(PopUpScreen, OnTheApplicationsThreadASynchronousGoReturnsTheChoice)
{
	Build({"unused", true, true, false, false});
	class Opener : public YHandler {
	public:
		explicit Opener(YPopUpMenu *menu) : YHandler("opener"), fMenu(menu) {}
		void MessageReceived(YMessage *message) override
		{
			if (message->what != kOpen)
				return;
			fLabel = LabelOf(fMenu->Go(kWhere, true, true, false, false));
			fThread = yol_get_current_thread_id();
			fDone = true;
		}
		YPopUpMenu *fMenu;
		std::string fLabel;
		int64 fThread = 0;
		std::atomic<bool> fDone{false};
	};
	Opener opener(fMenu);
	YApplication *app = fApp->Get();
	ASSERT_TRUE(app->Lock());
	app->AddHandler(&opener);
	app->Unlock();
	ASSERT_EQ(app->PostMessage(kOpen, &opener), Y_OK);
	ASSERT_TRUE(Shown(fMenu, fBaseWindows + 1));
	const YPoint two = Frames().Centre(fMenu, 1);
	kit::MouseMove(Kit(two));
	kit::MouseDown(Kit(two));
	kit::MouseUp(Kit(two));
	EXPECT_TRUE(test_wait::WaitUntil([&] { return opener.fDone.load(); }));
	EXPECT_EQ(opener.fLabel, "Two");
	EXPECT_EQ(Frames().Thread(fMenu), opener.fThread);
	ASSERT_TRUE(app->Lock());
	app->RemoveHandler(&opener);
	app->Unlock();
	ExpectClosed();
}

class PopUpMenuPlain : public control_test::RecordingControls {};

TEST_F(PopUpMenuPlain, GoOnASubmenuOrAMenuInAViewWarnsAndOpensNothing)
{
	YMenu top("top");
	YPopUpMenu *sub = new YPopUpMenu("sub");
	sub->AddItem(new YMenuItem("x", NULL));
	ASSERT_TRUE(top.AddItem(sub));
	{
		messaging_test::OutputCapture capture;
		EXPECT_EQ(sub->Go(kWhere), nullptr);
		EXPECT_NE(capture.Text().find("[INTERFACE]: Go --- Menu already pop-up or attached to "
									  "others."),
			std::string::npos);
	}
	EXPECT_EQ(sub->Window(), nullptr);
	YView parent(YRect(0, 0, 10, 10), "parent", 0, 0);
	YPopUpMenu *inView = new YPopUpMenu("in view");
	parent.AddChild(inView);
	{
		messaging_test::OutputCapture capture;
		EXPECT_EQ(inView->Go(kWhere), nullptr);
		EXPECT_NE(capture.Text().find("Menu already pop-up"), std::string::npos);
	}
}

TEST_F(PopUpMenuPlain, ConstructionArchiveAndFlags)
{
	YPopUpMenu radio("radio", true, true);
	EXPECT_TRUE(radio.IsRadioMode());
	EXPECT_TRUE(radio.IsLabelFromMarked());
	EXPECT_EQ(radio.EventMask(), Y_POINTER_EVENTS);
	EXPECT_FALSE(radio.IsPopUpByGo());
	YPopUpMenu plain("plain", false, true);
	EXPECT_FALSE(plain.IsRadioMode());
	EXPECT_FALSE(plain.IsLabelFromMarked());
	EXPECT_FALSE(plain.AsyncAutoDestruct());
	plain.SetAsyncAutoDestruct(true);
	EXPECT_TRUE(plain.AsyncAutoDestruct());

	YMessage archive;
	EXPECT_EQ(plain.Archive(NULL), -1);
	EXPECT_EQ(plain.Archive(&archive), 0);
	std::vector<std::string> classes;
	const char *name = NULL;
	for (int32 i = 0; archive.FindString("class", i, &name); i++)
		classes.push_back(name);
	ASSERT_FALSE(classes.empty());
	EXPECT_EQ(classes.back(), "YPopUpMenu");
	std::unique_ptr<YArchivable> made(YPopUpMenu::Instantiate(&archive));
	EXPECT_NE(dynamic_cast<YPopUpMenu *>(made.get()), nullptr);
	YMessage other;
	other.AddString("class", "YMenu");
	EXPECT_EQ(YPopUpMenu::Instantiate(&other), nullptr);
}

// ---- quitting while a pop-up is open: each test ends the application

class PopUpQuit : public control_test::ScreenControls {
protected:
	void TearDown() override
	{
		// The application quit every window.
		fWindow = nullptr;
		ScreenControls::TearDown();
	}
	// Asks the application to quit; true once its Run returned, before the deadline.
	bool QuitApplication()
	{
		fApp->fAfterRun = [this](YApplication *) {
			fLoopersLeft = YLooperInspector::CountLoopers();
		};
		yol_app_messenger.SendMessage(Y_QUIT_REQUESTED);
		const bool ended = test_wait::WaitUntil([&] { return fApp->fRunReturned.load(); });
		if (ended)
			fApp->Stop();
		return ended;
	}

	std::atomic<int32> fLoopersLeft{-1};
};

// The application's own nested loop meets the quit request: quit-all passes over the proxied
// pop-up window, which ends with the loop, and Go comes back with nothing.
TEST_F(PopUpQuit, DuringACallerLooperPopUpOnTheApplicationsThread)
{
	class Opener : public YHandler {
	public:
		Opener() : YHandler("opener") {}
		void MessageReceived(YMessage *message) override
		{
			if (message->what != kOpen)
				return;
			YPopUpMenu *menu = MakePopUp(NULL);
			fMenu = menu;
			fLabel = LabelOf(menu->Go(kWhere, true, true, false, true));
			fStillOpen = menu->Window() != NULL;
			delete menu;
			fDone = true;
		}
		std::atomic<YPopUpMenu *> fMenu{nullptr};
		std::string fLabel;
		bool fStillOpen = true;
		std::atomic<bool> fDone{false};
	};
	const int32 windows = kit::CountWindows();
	Opener *opener = new Opener;
	YApplication *app = fApp->Get();
	ASSERT_TRUE(app->Lock());
	app->AddHandler(opener);
	app->Unlock();
	ASSERT_EQ(app->PostMessage(kOpen, opener), Y_OK);
	ASSERT_TRUE(test_wait::WaitUntil([&] {
		return opener->fMenu.load() != nullptr && Frames().Has(opener->fMenu.load())
			&& kit::Sync() && kit::CountWindows() == windows + 1;
	}));
	ASSERT_TRUE(QuitApplication());
	EXPECT_TRUE(opener->fDone.load());
	EXPECT_EQ(opener->fLabel, "(none)");
	EXPECT_FALSE(opener->fStillOpen);
	// The application alone, about to be deleted.
	EXPECT_EQ(fLoopersLeft.load(), 1);
	delete opener;
}

std::atomic<int32> gSequence{0};

// A window that notes when the application asks it to quit.
class AskedWindow : public YWindow {
public:
	AskedWindow() : YWindow(YRect(600, 100, 799, 299), "asked", Y_TITLED_WINDOW, 0) {}
	bool QuitRequested() override
	{
		fAsked = ++gSequence;
		return true;
	}
	static std::atomic<int32> fAsked;
};
std::atomic<int32> AskedWindow::fAsked{0};

// Its press opens a synchronous pop-up, in its own thread or run by the window's, and notes
// when Go came back.
class SyncOpener : public YView {
public:
	SyncOpener(YRect frame, bool callerLooper)
		: YView(frame, "sync opener", Y_FOLLOW_ALL, 0), fCallerLooper(callerLooper) {}
	void MouseDown(YPoint) override
	{
		YPopUpMenu *menu = MakePopUp(NULL);
		fMenu = menu;
		fLabel = LabelOf(menu->Go(kWhere, true, false, false, fCallerLooper));
		fReturned = ++gSequence;
		delete menu;
	}
	static std::atomic<YPopUpMenu *> fMenu;
	static std::string fLabel;
	static std::atomic<int32> fReturned;

private:
	bool fCallerLooper;
};
std::atomic<YPopUpMenu *> SyncOpener::fMenu{nullptr};
std::string SyncOpener::fLabel;
std::atomic<int32> SyncOpener::fReturned{0};

// W's thread waits in Go for the pop-up's thread, or runs the pop-up's loop with W locked:
// either way quit-all first lets the modal pop-up go (asking it, or posting it a quit request),
// which lets W's thread go before W is asked.
class PopUpQuitFromAWindow : public PopUpQuit, public ::testing::WithParamInterface<bool> {};

TEST_P(PopUpQuitFromAWindow, ReturnsBeforeTheWindowIsAsked)
{
	AskedWindow *window = new AskedWindow;
	ASSERT_TRUE(window->Lock());
	window->AddChild(new SyncOpener(window->Bounds(), GetParam()));
	window->Show();
	window->Unlock();
	ASSERT_TRUE(engine_test::WaitForIdle(window));
	const int32 windows = kit::CountWindows();
	kit::MouseMove(yolkit::BPoint(650, 150));
	kit::MouseDown(yolkit::BPoint(650, 150));
	ASSERT_TRUE(test_wait::WaitUntil([&] {
		return SyncOpener::fMenu.load() != nullptr && Frames().Has(SyncOpener::fMenu.load())
			&& kit::Sync() && kit::CountWindows() == windows + 1;
	}));
	ASSERT_TRUE(QuitApplication());
	EXPECT_EQ(SyncOpener::fLabel, "(none)");
	EXPECT_GT(SyncOpener::fReturned.load(), 0);
	EXPECT_GT(AskedWindow::fAsked.load(), 0);
	EXPECT_LT(SyncOpener::fReturned.load(), AskedWindow::fAsked.load());
	EXPECT_EQ(fLoopersLeft.load(), 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, PopUpQuitFromAWindow, ::testing::Values(false, true),
	[](const ::testing::TestParamInfo<bool> &info) {
		return std::string(info.param ? "CallerLooper" : "OwnThread");
	});

}	// namespace
