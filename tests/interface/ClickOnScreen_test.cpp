// The road of a click end to end on the built-in engine's virtual screen: input at screen
// coordinates, through the native window and the application, down the view tree; keys to the
// focus view and the keyboard list; a private mask's grab held on the screen until the release.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <yolxx/app/Application.h>
#include <yolxx/interface/View.h>
#include <yolxx/interface/Window.h>

#include "app/ApplicationTestUtil.h"
#include "interface/EventTestUtil.h"
#include "platform/kit/KitTest.h"
#include "storage/StorageTestUtil.h"

using namespace event_test;
using Entries = std::vector<std::string>;
using yolkit::BPoint;

namespace {

// An application on the built-in engine (a HOME without engine add-ons) and one shown window at
// (100, 50), 200 by 200, with A (holding B) and a pointer-mask view M.
class ClickOnScreen : public ::testing::Test {
protected:
	void SetUp() override
	{
		yolkit::test::Reset();
		setenv("HOME", fHome.Root().c_str(), 1);
		fApp = new app_test::RunningApplication<YApplication>(
			"application/x-vnd.yolxx-click-test", true);
		fWindow = new EventWindow(YRect(100, 50, 299, 249), &fLog);
		fA = new EventView("A", &fLog, YRect(10, 10, 109, 109));
		fB = new EventView("B", &fLog, YRect(20, 20, 59, 59));
		fM = new EventView("M", &fLog, YRect(150, 150, 189, 189));
		fWindow->AddChild(fA);
		fA->AddChild(fB);
		fWindow->AddChild(fM);
		fM->SetEventMask(Y_POINTER_EVENTS);
		fWindow->Show();
		ASSERT_TRUE(interface_test::WaitForIdle(fWindow));
		ASSERT_TRUE(yolkit::test::Sync());
		fLog.Take();
	}
	void TearDown() override
	{
		if (fWindow->Lock())
			fWindow->Quit();
		delete fApp;
		yolkit::test::Reset();
	}

	storage_test::TempTree fHome;
	app_test::RunningApplication<YApplication> *fApp = nullptr;
	EventLog fLog;
	EventWindow *fWindow = nullptr;
	EventView *fA = nullptr;
	EventView *fB = nullptr;
	EventView *fM = nullptr;
};

TEST_F(ClickOnScreen, APressAtScreenCoordinatesDescendsTheTree)
{
	// Window point (35, 35).
	yolkit::test::MouseDown(BPoint(135, 85));
	yolkit::test::MouseUp(BPoint(135, 85));
	ASSERT_TRUE(fLog.WaitForEntry("M.up(-115,-115)"));
	Entries entries = fLog.Take();
	Entries downs;
	for (const std::string &entry : entries) {
		if (entry.find(".down(") != std::string::npos || entry.find(".up(") != std::string::npos)
			downs.push_back(entry);
	}
	EXPECT_EQ(downs, (Entries{"A.down(25,25)", "B.down(5,5)", "M.down(-115,-115)",
		"A.up(25,25)", "B.up(5,5)", "M.up(-115,-115)"}));
}

TEST_F(ClickOnScreen, KeysReachTheFocusViewAndTheKeyboardListOnce)
{
	ASSERT_TRUE(fWindow->Lock());
	fB->MakeFocus(true);
	fB->SetEventMask(Y_KEYBOARD_EVENTS);
	fM->SetEventMask(Y_POINTER_EVENTS | Y_KEYBOARD_EVENTS);
	fWindow->Activate(true);
	fWindow->Unlock();
	ASSERT_TRUE(yolkit::test::Sync());
	yolkit::test::Type("x");
	ASSERT_TRUE(fLog.WaitForEntry("M.keyup(x,1)"));
	EXPECT_TRUE(interface_test::WaitForIdle(fWindow));
	Entries keys;
	for (const std::string &entry : fLog.Take()) {
		if (entry.find(".key") != std::string::npos)
			keys.push_back(entry);
	}
	EXPECT_EQ(keys, (Entries{"B.keydown(x,1)", "M.keydown(x,1)", "B.keyup(x,1)",
		"M.keyup(x,1)"}));
}

TEST_F(ClickOnScreen, APrivateMaskHoldsTheScreensPointerGrabUntilTheRelease)
{
	std::atomic<int32_t> grabDuringPress{-2};
	ASSERT_TRUE(fWindow->Lock());
	fB->fOnDown = [&](EventView *view) {
		EXPECT_EQ(view->SetPrivateEventMask(Y_POINTER_EVENTS, Y_LOCK_WINDOW_FOCUS), Y_OK);
	};
	fWindow->Unlock();
	yolkit::test::MouseDown(BPoint(135, 85));
	ASSERT_TRUE(fLog.WaitForEntry("M.down(-115,-115)"));
	EXPECT_TRUE(interface_test::WaitForIdle(fWindow));
	ASSERT_TRUE(yolkit::test::Sync());
	grabDuringPress = yolkit::test::PointerGrab();
	// Released far outside: B holds the mask and hears of it.
	yolkit::test::MouseUp(BPoint(290, 240));
	ASSERT_TRUE(fLog.WaitForEntry("B.up(160,160)"));
	EXPECT_TRUE(interface_test::WaitForIdle(fWindow));
	ASSERT_TRUE(yolkit::test::Sync());
	EXPECT_GT(grabDuringPress.load(), 0);
	EXPECT_LE(yolkit::test::PointerGrab(), 0);
	ASSERT_TRUE(fWindow->Lock());
	EXPECT_EQ(fB->EventMask(), 0u);
	EXPECT_FALSE(fWindow->IsMouseGrabbed());
	fWindow->Unlock();
}

}	// namespace
