// The application object: its loop in the caller's thread, asking the windows to quit, the
// windows left at the end, be_app and be_app_messenger, cursors, workspaces and the screen.

#include "KitTestUtil.h"

#include <string.h>

#include "platform/kit/Screen.h"

namespace kit_test {
namespace {

using KitApplication = KitFixture;

// Notes in the journal which hooks ran, and lets a test act from inside the loop through fOnReady.
// The journal is not owned and must outlive the application.
class RecordingApp : public BApplication {
public:
	explicit RecordingApp(Journal *journal) : BApplication("application/x-vnd.kit-test"),
		fJournal(journal) {}
	void ReadyToRun() override
	{
		fJournal->Add("ready");
		if (fOnReady)
			fOnReady();
	}
	void MessageReceived(BMessage *message) override
	{
		// Noted before the base class handles the message, with the code as a decimal number.
		fJournal->Add("message " + std::to_string(message->what));
		BApplication::MessageReceived(message);
	}
	Journal *fJournal;
	std::function<void()> fOnReady;
};

TEST_F(KitApplication, RunsInTheCallersThreadWithReadyToRunFirst)
{
	Journal journal;
	EXPECT_EQ((BApplication *)be_app, nullptr);
	EXPECT_FALSE(be_app_messenger.IsValid());
	RecordingApp *app = new RecordingApp(&journal);
	EXPECT_EQ((BApplication *)be_app, app);
	EXPECT_TRUE(be_app_messenger.IsValid());
	// Posted before Run, handled after ReadyToRun.
	ASSERT_EQ(be_app_messenger.SendMessage('frst'), B_OK);
	// Sent from ReadyToRun, so it queues behind 'frst' and the loop handles that message before it
	// ends.
	app->fOnReady = [] { be_app_messenger.SendMessage(B_QUIT_REQUESTED, NULL); };
	thread_id self = platform::kernel::find_thread(NULL);
	EXPECT_EQ(app->Run(), self);
	// The quit request leaves no entry, because it doesn't arrive through MessageReceived.
	EXPECT_EQ(journal.Events(), (std::vector<std::string>{"ready", "message " +
		std::to_string((uint32_t)'frst')}));
	for (thread_id t : journal.Threads())
		EXPECT_EQ(t, self);
	delete app;
	EXPECT_EQ((BApplication *)be_app, nullptr);
	EXPECT_FALSE(be_app_messenger.IsValid());
}

// In the first round the first window agrees and is deleted, the second refuses and the third is
// not asked. In the next round the second and third agree, which makes 1, 2 and 1 requests and
// lets the loop end.
TEST_F(KitApplication, QuitRequestAsksWindowsInTurnAndStopsAtTheFirstRefusal)
{
	Journal appJournal, j1, j2, j3;
	RecordingApp *app = new RecordingApp(&appJournal);
	RecordingWindow *w1 = new RecordingWindow(&j1, BRect(0, 0, 10, 10), "one");
	RecordingWindow *w2 = new RecordingWindow(&j2, BRect(0, 0, 10, 10), "two");
	RecordingWindow *w3 = new RecordingWindow(&j3, BRect(0, 0, 10, 10), "three");
	w2->fAllowQuit = false;
	thread_id t1 = w1->Run(), t3 = w3->Run();
	w2->Run();
	app->fOnReady = [&] { be_app_messenger.SendMessage(B_QUIT_REQUESTED); };
	// Run keeps the test's thread busy until the application quits, so the second request has to
	// come from another thread.
	std::thread helper([&] {
		// Once the first round is over, let the second window agree and ask again.
		EXPECT_TRUE(j2.WaitFor("quit requested"));
		EXPECT_TRUE(j1.WaitFor("deleted"));
		EXPECT_EQ(j3.Count("quit requested"), 0u);
		// Set before the new request is sent, so that the second round finds the window willing.
		w2->fAllowQuit = true;
		be_app_messenger.SendMessage(B_QUIT_REQUESTED);
	});
	app->Run();
	helper.join();
	EXPECT_EQ(j1.Count("quit requested"), 1u);
	EXPECT_EQ(j2.Count("quit requested"), 2u);
	EXPECT_EQ(j3.Count("quit requested"), 1u);
	status_t status;
	EXPECT_EQ(wait_for_thread(t1, &status), B_OK);
	EXPECT_EQ(wait_for_thread(t3, &status), B_OK);
	EXPECT_EQ(test::LiveWindows(), 0);
	delete app;
}

TEST_F(KitApplication, WindowsLeftWhenTheLoopEndsAreQuitAndJoined)
{
	Journal appJournal, j1, j2;
	RecordingApp *app = new RecordingApp(&appJournal);
	RecordingWindow *w1 = new RecordingWindow(&j1, BRect(0, 0, 10, 10));
	// No pointer is kept: this window's thread is never started, and the application deletes the
	// window when its loop ends.
	new RecordingWindow(&j2, BRect(0, 0, 10, 10));
	w1->fAllowQuit = false;	// never asked: Quit does not ask
	thread_id t1 = w1->Run();
	app->fOnReady = [&] { be_app->Quit(); };
	app->Run();
	// Checked right after Run without waiting, so both windows must be gone by the time Run
	// returns.
	EXPECT_EQ(j1.Count("deleted"), 1u);
	EXPECT_EQ(j2.Count("deleted"), 1u);	// never ran: deleted at once
	EXPECT_EQ(j1.Count("quit requested"), 0u);
	status_t status;
	EXPECT_EQ(wait_for_thread(t1, &status), B_OK);
	delete app;
}

TEST_F(KitApplication, QuitFromAnotherThreadEndsTheLoop)
{
	Journal journal;
	RecordingApp *app = new RecordingApp(&journal);
	std::thread other([&] {
		// Makes sure that the loop has started before Quit is called from outside.
		EXPECT_TRUE(journal.WaitFor("ready"));
		app->Quit();
	});
	app->Run();
	other.join();
	delete app;
}

TEST_F(KitApplication, FailedStartReturnsBeforeReadyToRun)
{
	Journal journal;
	// Arranged before the application is created. Run still returns the caller's thread id; that
	// ReadyToRun was skipped is the only sign of the failure checked here.
	test::FailApplicationStart(1);
	RecordingApp *app = new RecordingApp(&journal);
	EXPECT_EQ(app->Run(), platform::kernel::find_thread(NULL));
	EXPECT_EQ(journal.Count("ready"), 0u);
	delete app;
}

// The second object reports B_ERROR and its Run gives a negative value. Neither creating nor
// deleting it may touch be_app, which stays with the first.
TEST_F(KitApplication, SecondApplicationIsRefused)
{
	Journal journal;
	RecordingApp *first = new RecordingApp(&journal);
	status_t error = B_OK;
	BApplication *second = new BApplication("application/x-second", &error);
	EXPECT_EQ(error, B_ERROR);
	EXPECT_EQ(second->InitCheck(), B_ERROR);
	EXPECT_EQ((BApplication *)be_app, first);
	EXPECT_LT(second->Run(), 0);
	delete second;
	EXPECT_EQ((BApplication *)be_app, first);
	delete first;
}

TEST_F(KitApplication, CursorIsShownHiddenAndSet)
{
	Journal journal;
	RecordingApp *app = new RecordingApp(&journal);
	uint8_t data[B_CURSOR_DATA_SIZE];
	// Nothing has set a cursor yet, so there is no data to fetch.
	EXPECT_FALSE(test::CursorData(data));
	be_app->HideCursor();
	EXPECT_FALSE(test::CursorShown());
	EXPECT_TRUE(be_app->IsCursorHidden());
	be_app->ShowCursor();
	be_app->SetCursor(B_HAND_CURSOR);
	EXPECT_TRUE(test::CursorShown());
	ASSERT_TRUE(test::CursorData(data));
	EXPECT_EQ(memcmp(data, B_HAND_CURSOR, sizeof(data)), 0);
	EXPECT_EQ(B_HAND_CURSOR[0], 16);
	EXPECT_EQ(B_HAND_CURSOR[1], 1);
	// Data of another size is ignored.
	uint8_t bad[B_CURSOR_DATA_SIZE] = {32, 1};
	be_app->SetCursor(bad);
	ASSERT_TRUE(test::CursorData(data));
	EXPECT_EQ(memcmp(data, B_HAND_CURSOR, sizeof(data)), 0);
	delete app;
}

TEST_F(KitApplication, WorkspacesAndScreenFrame)
{
	EXPECT_EQ(count_workspaces(), 32);
	EXPECT_EQ(current_workspace(), 0);
	activate_workspace(2);
	EXPECT_EQ(current_workspace(), 2);
	// Valid workspaces run from 0 to 31. Both 32 and -1 lie just outside and are ignored, so
	// workspace 2 stays current.
	activate_workspace(32);
	activate_workspace(-1);
	EXPECT_EQ(current_workspace(), 2);
	BScreen screen(B_MAIN_SCREEN_ID);
	ASSERT_TRUE(screen.IsValid());
	BRect frame = screen.Frame();
	EXPECT_EQ(frame.left, 0);
	EXPECT_EQ(frame.top, 0);
	EXPECT_GT(frame.right, 0);
	EXPECT_FALSE(BScreen(screen_id{3}).IsValid());
	// A window made for the current workspace is on workspace 2.
	BWindow *w = new BWindow(BRect(0, 0, 5, 5), "ws", B_TITLED_WINDOW, 0);
	// Workspaces are a bit mask, so workspace 2 is the value 4.
	EXPECT_EQ(w->Workspaces(), 1u << 2);
	// The window has to be locked for the change and for Quit, which also deletes it; w must not
	// be used after that.
	ASSERT_TRUE(w->Lock());
	w->SetWorkspaces(B_CURRENT_WORKSPACE);
	EXPECT_EQ(w->Workspaces(), 1u << 2);
	w->Quit();
}

}  // namespace
}  // namespace kit_test
