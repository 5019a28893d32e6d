// The built-in engine: its start protocol in both modes, Cancel, InitCheck, the platform's quit
// request, the desktop, the workspace, the cursor and the default fonts.

#include <string.h>

#include <thread>

#include <yolxx/app/AppDefs.h>
#include <yolxx/app/Cursor.h>
#include <yolxx/app/MessageFilter.h>
#include <yolxx/support/List.h>

#include "EngineTestUtil.h"
#include "engines/beos/DefaultFonts.h"
#include "engines/beos/NativeWindow.h"
#include "platform/kit/Application.h"
#include "platform/kit/Font.h"
#include "platform/kit/InterfaceDefs.h"
#include "platform/kit/Messenger.h"
#include "platform/kit/Screen.h"

namespace engine_test {
namespace {

using messaging_test::OutputCapture;
using Engine = EngineFixture;

// The list belongs to the handler's looper, so the caller holds the application's lock around the
// call.
int32
CountFilters(YHandler *handler)
{
	return handler->FilterList()->CountItems();
}

TEST_F(Engine, StartsItsTaskAndASecondInitalizeAddsNothing)
{
	EngineApplication app;
	YBeGraphicsEngine *engine = app.Engine();
	ASSERT_NE(engine, nullptr);
	EXPECT_EQ(engine->InitCheck(), Y_OK);
	// The private application of the task runs: the process is a kit application now.
	EXPECT_NE(static_cast<yolkit::BApplication *>(yolkit::be_app), nullptr);
	ASSERT_TRUE(app.fApp->Lock());
	// The lock is held from this count to the last one, so no other thread can alter the list in
	// between and the two can be compared.
	const int32 filters = CountFilters(app.fApp.Get());
	EXPECT_EQ(filters, 1);
	EXPECT_EQ(engine->Initalize(), Y_OK);
	EXPECT_EQ(CountFilters(app.fApp.Get()), filters);
	app.fApp->Unlock();
	app.Stop();
}

TEST_F(Engine, ATaskFailingBeforeReadyFailsAndLeavesNothingBehind)
{
	YBeGraphicsEngine engine;
	// Taken before the failing start, so a thread that the failed task left running would keep the
	// later count above it.
	const int32 threads = ThreadBaseline();
	// One start is made to fail; the second Initalize on the same engine below runs normally and
	// has to succeed.
	yolkit::test::FailApplicationStart(1);
	{
		OutputCapture output;
		EXPECT_EQ(engine.Initalize(), Y_ERROR);
		EXPECT_NE(output.Text().find("[GRAPHICS]: Initalize --- BApplication task run failed!"),
			std::string::npos);
	}
	EXPECT_EQ(engine.InitCheck(), Y_NO_INIT);
	// A thread may still be winding down when Initalize returns, so the count is polled rather
	// than read once.
	EXPECT_TRUE(test_wait::WaitUntil([&] { return CountProcessThreads() <= threads; }));
	EXPECT_EQ(static_cast<yolkit::BApplication *>(yolkit::be_app), nullptr);
	// Nothing is left to get in the way of a start that works.
	EXPECT_EQ(engine.Initalize(), Y_OK);
	EXPECT_EQ(engine.InitCheck(), Y_OK);
	engine.Cancel();
}

TEST_F(Engine, CancelEndsTheTaskAndEveryCallFailsFromThere)
{
	YBeGraphicsEngine engine;
	EXPECT_EQ(engine.InitCheck(), Y_NO_INIT);
	const int32 threads = ThreadBaseline();
	ASSERT_EQ(engine.Initalize(), Y_OK);
	EXPECT_EQ(engine.InitCheck(), Y_OK);
	// The caller owns this window and keeps it past Cancel, to see how an engine window behaves
	// once its native side has gone.
	YGraphicsWindow *window = engine.CreateWindow(10, 10, 99, 49);
	ASSERT_NE(window, nullptr);
	engine.Cancel();
	EXPECT_EQ(engine.InitCheck(), Y_NO_INIT);
	EXPECT_EQ(engine.CreateWindow(0, 0, 10, 10), nullptr);
	EXPECT_EQ(engine.UpdateFonts(false), Y_ERROR);
	// The native window ended with the task: its engine window's requests fail at once.
	EXPECT_EQ(window->Show(), Y_ERROR);
	// Checked before the delete, so it is Cancel and not the engine window's destructor that must
	// have brought the count to zero.
	EXPECT_EQ(yol_be_count_native_windows(), 0);
	delete window;
	EXPECT_EQ(static_cast<yolkit::BApplication *>(yolkit::be_app), nullptr);
	EXPECT_TRUE(test_wait::WaitUntil([&] { return CountProcessThreads() <= threads; }));
	engine.Cancel();	// again: nothing to do
}

// A host program that is a kit application already, running on a thread of its own.
class HostApplication {
public:
	HostApplication()
	{
		fApp = new yolkit::BApplication("application/x-vnd.yolxx-host");
		// Started after fApp is set, because the new thread reads that pointer at once.
		fThread = std::thread([this] { fApp->Run(); });
	}
	// The quit request makes Run return, the join waits for that, and only then is the application
	// deleted; deleting it earlier would pull it from under its own loop.
	~HostApplication()
	{
		yolkit::be_app_messenger.SendMessage(yolkit::B_QUIT_REQUESTED);
		fThread.join();
		delete fApp;
	}
	// True while the global application pointer is still this object, its loop has a thread and a
	// messenger can reach it, so a replaced or ended host shows as false.
	bool Running() const
	{
		return static_cast<yolkit::BApplication *>(yolkit::be_app) == fApp
			&& fApp->Thread() > 0 && yolkit::BMessenger(fApp).IsValid();
	}

	yolkit::BApplication *fApp;
	std::thread fThread;
};

TEST_F(Engine, InAHostApplicationAHiddenWindowRunsTheTaskAndCancelLeavesTheHost)
{
	// Declared before the engine so that an application exists when Initalize looks for one, and
	// so that the host is destroyed last.
	HostApplication host;
	YBeGraphicsEngine engine;
	{
		OutputCapture output;
		ASSERT_EQ(engine.Initalize(), Y_OK);
		EXPECT_NE(output.Text().find("[GRAPHICS]: yol_beos_graphics_task --- Another BApplication "
			"running!!! Spawned a BWindow task instead."), std::string::npos);
	}
	// The hidden window: never shown, out of the way, made for the current workspace (0).
	bool found = false;
	// Windows are told apart by title alone; found makes the test fail if none matches, since the
	// checks inside the loop would then never run.
	for (const yolkit::test::WindowInfo &info : yolkit::test::Windows()) {
		if (info.title != "yol-graphics")
			continue;
		found = true;
		EXPECT_TRUE(info.hidden);
		EXPECT_EQ(info.flags, 0x2180u);
		EXPECT_EQ(info.workspaces, 1u);
		EXPECT_EQ(info.frame, yolkit::BRect(-100, -100, -90, -90));
	}
	EXPECT_TRUE(found);
	YBeGraphicsWindow *window = MakeWindow(&engine, 5, 5, 20, 20);
	ASSERT_NE(window, nullptr);
	EXPECT_EQ(window->Show(), Y_OK);

	engine.Cancel();
	EXPECT_EQ(engine.InitCheck(), Y_NO_INIT);
	EXPECT_TRUE(host.Running());
	EXPECT_EQ(yolkit::test::CountWindows(), 0);	// the hidden one and the engine's are gone
	EXPECT_EQ(window->Show(), Y_ERROR);
	delete window;
}

TEST_F(Engine, ThePlatformsQuitRequestBecomesTheApplicationsOwn)
{
	EngineApplication app;
	ASSERT_NE(app.Engine(), nullptr);
	// Sent to the kit's application and not to the library's: the library's Run can return only if
	// the engine passes the request on.
	yolkit::be_app_messenger.SendMessage(yolkit::B_QUIT_REQUESTED);
	EXPECT_TRUE(test_wait::WaitUntil([&] { return app.fApp.fRunReturned.load(); }));
	app.Stop();
}

TEST_F(Engine, DesktopBoundsAndTheCurrentWorkspace)
{
	EngineApplication app;
	YBeGraphicsEngine *engine = app.Engine();
	ASSERT_NE(engine, nullptr);
	const yolkit::BRect frame = yolkit::BScreen().Frame();
	uint32 w = 0, h = 0;
	EXPECT_EQ(engine->GetDesktopBounds(&w, &h), Y_OK);
	// A kit rectangle's width is right minus left with both edges included: a screen from 0 to 639
	// has Width() 639 and is 640 pixels wide.
	EXPECT_EQ(w, (uint32)frame.Width() + 1);
	EXPECT_EQ(h, (uint32)frame.Height() + 1);
	EXPECT_EQ(engine->GetDesktopBounds(NULL, NULL), Y_OK);

	// Each mask is 1 shifted left by the workspace index: 2 gives 0x4, and 31 gives the top bit,
	// which needs an unsigned type.
	const struct {
		int32 workspace;
		uint32 mask;
	} rows[] = {{0, 0x1}, {1, 0x2}, {2, 0x4}, {31, 0x80000000u}};
	for (const auto &row : rows) {
		yolkit::activate_workspace(row.workspace);
		// Cleared in each round, so that a call which writes nothing cannot pass on the previous
		// row's mask.
		uint32 mask = 0;
		EXPECT_EQ(engine->GetCurrentWorkspace(&mask), Y_OK);
		EXPECT_EQ(mask, row.mask) << row.workspace;
	}
	EXPECT_EQ(engine->GetCurrentWorkspace(NULL), Y_OK);
	app.Stop();
}

TEST_F(Engine, CursorShownSetAndHiddenOnTheScreen)
{
	EngineApplication app;
	YBeGraphicsEngine *engine = app.Engine();
	ASSERT_NE(engine, nullptr);
	// Starts without data and is filled by GetDefaultCursor; a NULL destination is refused with
	// Y_ERROR.
	YCursor cursor(NULL);
	EXPECT_EQ(engine->GetDefaultCursor(NULL), Y_ERROR);
	ASSERT_EQ(engine->GetDefaultCursor(&cursor), Y_OK);
	// The kit's cursor format is 4 header bytes, then 32 of image and 32 of mask for 16 by 16
	// pixels, 68 in all. Asserted first because the memcmp calls read that many bytes.
	ASSERT_EQ(cursor.DataLength(), 68u);
	EXPECT_EQ(memcmp(cursor.Data(), yolkit::B_HAND_CURSOR, 68), 0);
	// The application took it as the system default and shows it.
	EXPECT_TRUE(*Y_CURSOR_SYSTEM_DEFAULT == cursor);
	uint8_t shown[68];
	ASSERT_TRUE(yolkit::test::CursorData(shown));
	EXPECT_EQ(memcmp(shown, yolkit::B_HAND_CURSOR, 68), 0);

	// NULL hides the cursor, and setting data again is enough to show it, with no separate call.
	EXPECT_EQ(engine->SetCursor(NULL), Y_OK);
	EXPECT_FALSE(yolkit::test::CursorShown());
	EXPECT_EQ(engine->SetCursor(Y_CURSOR_I_BEAM->Data()), Y_OK);
	EXPECT_TRUE(yolkit::test::CursorShown());
	ASSERT_TRUE(yolkit::test::CursorData(shown));
	EXPECT_EQ(memcmp(shown, Y_CURSOR_I_BEAM->Data(), 68), 0);
	app.Stop();
}

TEST_F(Engine, TheRegistrysPlatformFontsAreTheKitsDefaults)
{
	const struct {
		yol_font_kind kind;
		const yolkit::BFont *font;
	} rows[] = {{YOL_PLAIN_FONT, yolkit::be_plain_font}, {YOL_BOLD_FONT, yolkit::be_bold_font},
		{YOL_FIXED_FONT, yolkit::be_fixed_font}};
	for (const auto &row : rows) {
		yolkit::font_family family;
		yolkit::font_style style;
		row.font->GetFamilyAndStyle(&family, &style);
		yol_font_default font;
		ASSERT_TRUE(yol_be_default_font(row.kind, &font)) << row.kind;
		EXPECT_STREQ(font.family, family);
		EXPECT_STREQ(font.style, style);
		// Compared exactly, so a size rounded or converted on its way through the registry would
		// fail.
		EXPECT_EQ(font.size, row.font->Size());
	}
	// A missing destination is reported as false, even for a kind that was found above.
	EXPECT_FALSE(yol_be_default_font(YOL_PLAIN_FONT, NULL));
}

}	// namespace
}	// namespace engine_test
