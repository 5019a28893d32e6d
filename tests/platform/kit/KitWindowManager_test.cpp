// The window-manager policy of the virtual screen, as a table of scenarios over three windows,
// and the geometry, size limits and hooks of single windows.

#include "KitTestUtil.h"

namespace kit_test {
namespace {

using KitWindowManager = KitFixture;

// Three windows side by side (A, B, C), shown in that order.
struct Scene {
	// The windows write here until they are deleted, when they add a last event, so the scene has
	// to outlive them.
	Journal journal[3];
	RecordingWindow *w[3] = {};
	int32_t id[3] = {};

	// Gives -1 for an id that belongs to none of the three, which letter turns into '-'.
	int32_t Index(int32_t windowId) const
	{
		for (int i = 0; i < 3; i++) {
			if (id[i] == windowId)
				return i;
		}
		return -1;
	}
};

// One row of the table: how the three windows are made, what is done once all are shown, and which
// window is then active and in front on which workspace. A workspace mask of 0 means the current
// one.
struct PolicyCase {
	const char *name;
	uint32_t flags[3];
	uint32_t workspaces[3];
	std::function<void(Scene &)> act;
	// 'A'..'C', or '-' for none.
	char active;
	char front;
	int32_t workspace;
};

char letter(const Scene &s, int32_t windowId)
{
	int32_t i = s.Index(windowId);
	return i < 0 ? '-' : (char)('A' + i);
}

// Runs f with the window locked. If the lock fails, the test is marked as failed and f is skipped,
// but the caller carries on, since the assertion only leaves this function.
void locked(BWindow *w, const std::function<void()> &f)
{
	ASSERT_TRUE(w->Lock());
	f();
	w->Unlock();
}

const uint32_t kAll = B_ALL_WORKSPACES;

// With no flags and all windows on the current workspace, C is active and in front before the
// action, because it was shown last. A row is best read as a change from that. Clicks at 50,50 hit
// A, and 900,700 is outside all three.
const PolicyCase kPolicy[] = {
	{"show raises and focuses", {0, 0, 0}, {0, 0, 0}, [](Scene &) {}, 'C', 'C', 0},
	{"activate raises and focuses", {0, 0, 0}, {0, 0, 0},
		[](Scene &s) { locked(s.w[0], [&] { s.w[0]->Activate(); }); }, 'A', 'A', 0},
	{"avoid-focus is raised, not focused", {B_AVOID_FOCUS, 0, 0}, {0, 0, 0},
		[](Scene &s) { locked(s.w[0], [&] { s.w[0]->Activate(); }); }, 'C', 'A', 0},
	{"avoid-front is focused, not raised", {B_AVOID_FRONT, 0, 0}, {0, 0, 0},
		[](Scene &s) { locked(s.w[0], [&] { s.w[0]->Activate(); }); }, 'A', 'C', 0},
	{"activate is ignored while hidden", {0, 0, 0}, {0, 0, 0},
		[](Scene &s) {
			// Hiding C already hands front and focus to B; the Activate after it must not bring C
			// back.
			locked(s.w[2], [&] {
				s.w[2]->Hide();
				s.w[2]->Activate();
			});
		},
		'B', 'B', 0},
	{"activate is ignored while minimized", {0, 0, 0}, {0, 0, 0},
		[](Scene &s) {
			// The same as for hiding: B takes over on the minimize, and C stays down in spite of
			// Activate.
			locked(s.w[2], [&] {
				s.w[2]->Minimize(true);
				s.w[2]->Activate();
			});
		},
		'B', 'B', 0},
	{"restoring from minimized raises and focuses", {0, 0, 0}, {0, 0, 0},
		[](Scene &s) {
			// A starts at the back without focus, so ending up active and in front can only come
			// from the restore.
			locked(s.w[0], [&] {
				s.w[0]->Minimize(true);
				s.w[0]->Minimize(false);
			});
		},
		'A', 'A', 0},
	{"hiding the active window passes the focus on", {0, 0, 0}, {0, 0, 0},
		[](Scene &s) { locked(s.w[2], [&] { s.w[2]->Hide(); }); }, 'B', 'B', 0},
	{"the focus skips windows that avoid it", {0, B_AVOID_FOCUS, 0}, {0, 0, 0},
		[](Scene &s) { locked(s.w[2], [&] { s.w[2]->Hide(); }); }, 'A', 'B', 0},
	{"deactivating leaves no window active", {0, 0, 0}, {0, 0, 0},
		[](Scene &s) { locked(s.w[2], [&] { s.w[2]->Activate(false); }); }, '-', 'C', 0},
	{"send behind places directly behind", {0, 0, 0}, {0, 0, 0},
		[](Scene &s) { locked(s.w[2], [&] { EXPECT_EQ(s.w[2]->SendBehind(s.w[0]), B_OK); }); },
		'C', 'B', 0},
	{"a window sent to another workspace loses front and focus", {0, 0, 0}, {0, 0, 0},
		[](Scene &s) { locked(s.w[2], [&] { s.w[2]->SetWorkspaces(1u << 2); }); }, 'B', 'B', 0},
	{"activating a window elsewhere switches to its workspace", {0, 0, 0}, {0, 0, 1u << 3},
		[](Scene &s) { locked(s.w[2], [&] { s.w[2]->Activate(); }); }, 'C', 'C', 3},
	{"no workspace activation keeps the workspace", {0, 0, B_NO_WORKSPACE_ACTIVATION},
		{0, 0, 1u << 3}, [](Scene &s) { locked(s.w[2], [&] { s.w[2]->Activate(); }); }, 'B', 'B',
		0},
	{"switching workspaces focuses the front window there", {0, 0, 0}, {kAll, 0, 0},
		[](Scene &) { test::UserSwitchWorkspace(5); }, 'A', 'A', 5},
	{"a click activates and raises", {0, 0, 0}, {0, 0, 0},
		[](Scene &) { test::Click(BPoint(50, 50)); }, 'A', 'A', 0},
	{"a click on an avoid-focus window raises only", {B_AVOID_FOCUS, 0, 0}, {0, 0, 0},
		[](Scene &) { test::Click(BPoint(50, 50)); }, 'C', 'A', 0},
	{"a click on an avoid-front window focuses only", {B_AVOID_FRONT, 0, 0}, {0, 0, 0},
		[](Scene &) { test::Click(BPoint(50, 50)); }, 'A', 'C', 0},
	{"a click on the desktop changes nothing", {0, 0, 0}, {0, 0, 0},
		[](Scene &) { test::Click(BPoint(900, 700)); }, 'C', 'C', 0},
	{"a user's minimize passes the focus on", {0, 0, 0}, {0, 0, 0},
		[](Scene &s) { test::UserMinimize(s.id[2]); }, 'B', 'B', 0},
	{"the engine's raise: avoid-focus around Activate keeps the focus", {0, 0, 0}, {0, 0, 0},
		[](Scene &s) {
			// The flag counts at the moment of the call: A is raised while C keeps the focus.
			// Putting the old flags back afterwards must not move the focus to A either.
			locked(s.w[0], [&] {
				uint32_t flags = s.w[0]->Flags();
				s.w[0]->SetFlags(flags | B_AVOID_FOCUS);
				s.w[0]->Activate(true);
				s.w[0]->SetFlags(flags);
			});
		},
		'C', 'A', 0},
	{"the engine's show: avoid-focus around Show raises without focus", {0, 0, 0}, {0, 0, 0},
		[](Scene &s) {
			// B is hidden first so that Show has something to do. It comes back in front of C, and
			// C stays active.
			locked(s.w[1], [&] {
				s.w[1]->Hide();
				uint32_t flags = s.w[1]->Flags();
				s.w[1]->SetFlags(flags | B_AVOID_FOCUS);
				s.w[1]->Show();
				s.w[1]->SetFlags(flags);
			});
		},
		'C', 'B', 0},
	{"a user's activation raises and focuses", {0, 0, 0}, {0, 0, 0},
		[](Scene &s) { test::UserActivate(s.id[1]); }, 'B', 'B', 0},
};

class KitPolicy : public KitFixture, public ::testing::WithParamInterface<PolicyCase> {};

// Builds the scene, runs one row's action and checks the result twice: on the screen's state
// straight away, and in the hooks each window has recorded once its thread caught up.
TEST_P(KitPolicy, Scenario)
{
	const PolicyCase &c = GetParam();
	Scene s;
	for (int i = 0; i < 3; i++) {
		// 100 pixels wide with gaps of 100: A covers 0 to 99, B 200 to 299 and C 400 to 499, so no
		// two overlap.
		BRect frame(200.0f * (float)i, 0, 200.0f * (float)i + 99, 99);
		s.w[i] = new RecordingWindow(&s.journal[i], frame, "policy", c.flags[i],
			c.workspaces[i]);
		s.id[i] = test::IdOf(s.w[i]);
		s.w[i]->Run();
	}
	// All three are running before the first is shown, and they are shown in order, which leaves
	// the last one shown on the current workspace on top.
	for (int i = 0; i < 3; i++)
		locked(s.w[i], [&] { s.w[i]->Show(); });
	c.act(s);
	// Read before Sync on purpose: the screen's state has to be right as soon as the call returns,
	// while the hooks may still be waiting in the windows' threads.
	EXPECT_EQ(letter(s, test::ActiveWindow()), c.active) << c.name;
	EXPECT_EQ(letter(s, test::FrontWindow()), c.front) << c.name;
	EXPECT_EQ(test::CurrentWorkspace(), c.workspace) << c.name;
	// From here on the journals are read, so the hooks must have run.
	ASSERT_TRUE(test::Sync());
	// Every focus change reached both windows, after the state changed: the last activation
	// hook of each window agrees with the screen.
	for (int i = 0; i < 3; i++) {
		std::vector<std::string> events = s.journal[i].Events();
		std::string last;
		for (const std::string &e : events) {
			// Matches "deactivated" as well, since that word contains the other, so the last
			// change of either kind is kept.
			if (e.find("activated") != std::string::npos)
				last = e;
		}
		bool active = test::ActiveWindow() == s.id[i];
		// Three outcomes are accepted: the active window ended with an activation, a window that
		// never had the focus has no such event, and any other ended with a deactivation. The
		// "now" part shows what IsActive returned inside the hook.
		EXPECT_EQ(last, std::string(active ? "activated now active"
								  : last.empty() ? ""
												 : "deactivated now inactive"))
			<< c.name << " window " << i;
		EXPECT_EQ(s.w[i]->IsActive(), active) << c.name;
		EXPECT_EQ(s.w[i]->IsFront(), test::FrontWindow() == s.id[i]) << c.name;
	}
	for (int i = 0; i < 3; i++) {
		s.journal[i].Clear();
		QuitWindow(s.w[i]);
	}
}

INSTANTIATE_TEST_SUITE_P(Table, KitPolicy, ::testing::ValuesIn(kPolicy),
	[](const ::testing::TestParamInfo<PolicyCase> &info) {
		// Test names may hold only letters, digits and underscores, so "avoid-front is" becomes
		// "avoid_front_is". Names must also stay distinct after this, or the suite cannot be
		// registered.
		std::string name;
		// The cast is needed because isalnum is undefined for negative char values.
		for (const char *p = info.param.name; *p != '\0'; p++)
			name += isalnum((unsigned char)*p) ? *p : '_';
		return name;
	});

TEST_F(KitWindowManager, SizeLimitsClampResizesAndAreReturnedUnchanged)
{
	Journal journal;
	RecordingWindow *w = new RecordingWindow(&journal, BRect(10, 20, 109, 69));
	w->Run();
	ASSERT_TRUE(w->Lock());
	// The order is smallest and largest width, then smallest and largest height.
	w->SetSizeLimits(100, 500, 50, 300);
	float minW, maxW, minH, maxH;
	w->GetSizeLimits(&minW, &maxW, &minH, &maxH);
	EXPECT_EQ(minW, 100);
	EXPECT_EQ(maxW, 500);
	EXPECT_EQ(minH, 50);
	EXPECT_EQ(maxH, 300);

	// Width and height are limited separately: -5 by 120 becomes 100 by 120, with only the width
	// raised.
	struct {
		float w, h;
		float expectW, expectH;
	} rows[] = {
		{200, 100, 200, 100},
		{10, 10, 100, 50},
		{900, 900, 500, 300},
		{-5, 120, 100, 120},
	};
	for (const auto &row : rows) {
		w->ResizeTo(row.w, row.h);
		EXPECT_EQ(w->Bounds(), BRect(0, 0, row.expectW, row.expectH)) << row.w << "x" << row.h;
		// Both edges of a frame belong to it, so a width of 200 takes 201 pixels.
		EXPECT_EQ(w->BackingStore()->width, (int32_t)row.expectW + 1);
		EXPECT_EQ(w->BackingStore()->height, (int32_t)row.expectH + 1);
	}
	// The no-limit value of the library is kept as a number, the largest extent still holds.
	w->SetSizeLimits(0, 4294967295.0f, 0, 4294967295.0f);
	w->GetSizeLimits(&minW, &maxW, &minH, &maxH);
	// A float cannot hold this number exactly, but both sides round the same way, so the
	// comparison is exact.
	EXPECT_EQ(maxW, 4294967295.0f);
	w->ResizeTo(20000, 10);
	// The width stops at 16384 although the limits set above allow more; the height of 10 passes
	// through.
	EXPECT_EQ(w->Bounds(), BRect(0, 0, 16384, 10));
	w->Unlock();
	ASSERT_TRUE(test::Sync());
	EXPECT_GE(journal.Count("resized 16384,10 bounds 16384,10"), 1u);
	QuitWindow(w);
}

// Goes through program calls first and user actions second, and expects the same kind of hook from
// both, in the window's own thread.
TEST_F(KitWindowManager, HooksRunAfterTheStateChangedForProgramAndUserAlike)
{
	Journal journal;
	RecordingWindow *w = new RecordingWindow(&journal, BRect(0, 0, 99, 99));
	thread_id thread = w->Run();
	int32_t id = test::IdOf(w);
	// One step at a time, so each hook can be checked against the state it follows.
	std::vector<std::function<void()>> steps = {
		[&] { locked(w, [&] { w->Show(); }); },
		[&] { locked(w, [&] { w->MoveTo(30, 40); }); },
		[&] { locked(w, [&] { w->ResizeTo(150, 80); }); },
		[&] { locked(w, [&] { w->SetWorkspaces(0x5); }); },
		[&] { ASSERT_TRUE(test::UserMove(id, BPoint(7, 8))); },
		[&] { ASSERT_TRUE(test::UserResize(id, 60, 70)); },
		[&] { ASSERT_TRUE(test::UserSetWorkspaces(id, 0x1)); },
		[&] { ASSERT_TRUE(test::UserMinimize(id, true)); },
	};
	for (auto &step : steps) {
		// Without the Sync after each step, a hook could run late and report the frame of a later
		// step: "moved" reads Frame() when it runs, not when the move was made.
		step();
		ASSERT_TRUE(test::Sync());
	}
	std::vector<std::string> events = journal.Events();
	// The whole list is compared, so a hook that runs twice or in another order fails too.
	// Workspaces are bit masks: 5 is the first and the third.
	std::vector<std::string> expected = {
		"activated now active",
		"moved 30,40 frame 30,40",
		"resized 150,80 bounds 150,80",
		"workspaces 1->5",
		"moved 7,8 frame 7,8",
		"resized 60,70 bounds 60,70",
		"workspaces 5->1",
		"deactivated now inactive",
		"minimize",
	};
	EXPECT_EQ(events, expected);
	// The steps are called from the test's thread, yet each hook has to run in the window's.
	for (thread_id t : journal.Threads())
		EXPECT_EQ(t, thread);
	test::WindowInfo info;
	ASSERT_TRUE(test::Window(id, &info));
	// Minimized and hidden are separate states; either one is enough to make the window invisible.
	EXPECT_TRUE(info.minimized);
	EXPECT_FALSE(info.hidden);
	EXPECT_FALSE(info.visible);
	// The corner from UserMove plus the size from UserResize: 7 + 60 and 8 + 70. Minimizing keeps
	// the frame.
	EXPECT_EQ(info.frame, BRect(7, 8, 67, 78));
	QuitWindow(w);
}

TEST_F(KitWindowManager, InspectionReportsLookFeelFlagsAndTitle)
{
	BWindow *w = new BWindow(BRect(-100, -100, -90, -90), "yol-graphics", B_UNTYPED_WINDOW,
		B_AVOID_FOCUS | B_NO_WORKSPACE_ACTIVATION | B_AVOID_FRONT, 0);
	int32_t id = test::IdOf(w);
	test::WindowInfo info;
	ASSERT_TRUE(test::Window(id, &info));
	EXPECT_EQ(info.flags, 0x2180u);
	// The 0 passed for the workspaces was turned into the current one, the first bit.
	EXPECT_EQ(info.workspaces, 1u);
	EXPECT_TRUE(info.hidden);
	EXPECT_EQ(info.title, "yol-graphics");
	// The window has not been run, so it has no thread yet.
	EXPECT_EQ(info.thread, -1);
	// Locking works without a running thread, and the changes below show up in the very next
	// inspection, with no Sync between.
	ASSERT_TRUE(w->Lock());
	w->SetLook(B_NO_BORDER_WINDOW_LOOK);
	w->SetFeel(B_FLOATING_ALL_WINDOW_FEEL);
	w->SetTitle("renamed");
	w->SetFlags(0);
	ASSERT_TRUE(test::Window(id, &info));
	EXPECT_EQ(info.look, B_NO_BORDER_WINDOW_LOOK);
	EXPECT_EQ(info.feel, B_FLOATING_ALL_WINDOW_FEEL);
	EXPECT_EQ(info.title, "renamed");
	EXPECT_STREQ(w->Title(), "renamed");
	EXPECT_EQ(w->Look(), B_NO_BORDER_WINDOW_LOOK);
	EXPECT_EQ(info.flags, 0u);
	// A window that was never run is deleted by Quit as well; after it only the id may be used.
	w->Quit();
	EXPECT_FALSE(test::Window(id, &info));
}

TEST_F(KitWindowManager, UserCloseAsksTheWindowWhichMayRefuse)
{
	Journal journal;
	RecordingWindow *w = new RecordingWindow(&journal, BRect(0, 0, 10, 10));
	// Set before the first request, because the hook reads it when the question arrives.
	w->fAllowQuit = false;
	thread_id thread = w->Run();
	int32_t id = test::IdOf(w);
	ASSERT_TRUE(test::UserClose(id));
	ASSERT_TRUE(journal.WaitFor("quit requested"));
	// The hook notes the question before it returns its answer, so WaitFor alone could come back
	// too early to show that the refusal was respected.
	ASSERT_TRUE(test::Sync());
	EXPECT_TRUE(test::Window(id, NULL));
	w->fAllowQuit = true;
	// This time the window agrees and deletes itself, so its pointer must not be used from here
	// on.
	ASSERT_TRUE(test::UserClose(id));
	status_t status;
	// The checks below need the window's thread to have ended; otherwise the window could still be
	// on its way out.
	EXPECT_EQ(wait_for_thread(thread, &status), B_OK);
	EXPECT_FALSE(test::Window(id, NULL));
	EXPECT_EQ(journal.Count("deleted"), 1u);
}

TEST_F(KitWindowManager, ShowStartsARedrawOfTheWholeWindowAndViewsFollowResizes)
{
	// A view that notes each rectangle it is asked to draw and paints nothing itself.
	struct Top : BView {
		Journal *journal;
		Top(Journal *j) : BView(BRect(0, 0, 49, 29), "top", B_FOLLOW_ALL_SIDES, B_WILL_DRAW),
			journal(j) {}
		void Draw(BRect r) override
		{
			char text[96];
			snprintf(text, sizeof(text), "draw %g,%g,%g,%g", r.left, r.top, r.right, r.bottom);
			journal->Add(text);
		}
	};
	// Declared before the window, because the view keeps a pointer to it.
	Journal journal;
	BWindow *w = new BWindow(BRect(0, 0, 49, 29), "draw", B_TITLED_WINDOW, 0);
	Top *top = new Top(&journal);
	w->AddChild(top);
	w->Run();
	int32_t id = test::IdOf(w);
	// The colour is set in the same lock as the Show, so the first redraw already erases with it.
	locked(w, [&] {
		top->SetViewColor(rgb_color{10, 20, 30, 255});
		w->Show();
	});
	ASSERT_TRUE(test::Sync());
	EXPECT_EQ(journal.Count("draw 0,0,49,29"), 1u);
	// Erased with the view colour before Draw.
	test::Screenshot shot = test::TakeScreenshot();
	// Draw leaves the pixels alone, so the colour can only come from the erasing: 10, 20, 30 is
	// 0a, 14, 1e. The last pixel inside is 49,29, and 50,30 is already desktop.
	EXPECT_EQ(shot.At(0, 0), 0xff0a141eu);
	EXPECT_EQ(shot.At(49, 29), 0xff0a141eu);
	EXPECT_NE(shot.At(50, 30), 0xff0a141eu);

	journal.Clear();
	// The view follows all sides, so it grows by the same 30 and 10 as the window and is redrawn
	// whole, not just in the new strip.
	ASSERT_TRUE(test::UserResize(id, 79, 39));
	ASSERT_TRUE(test::Sync());
	locked(w, [&] { EXPECT_EQ(top->Frame(), BRect(0, 0, 79, 39)); });
	EXPECT_EQ(journal.Count("draw 0,0,79,39"), 1u);

	journal.Clear();
	// Only the exposed part is asked for, and the comparison of the full list rules out an
	// additional draw.
	ASSERT_TRUE(test::Expose(id, BRect(5, 6, 7, 8)));
	ASSERT_TRUE(test::Sync());
	EXPECT_EQ(journal.Events(), std::vector<std::string>{"draw 5,6,7,8"});
	// Invalidations coalesce into one round.
	journal.Clear();
	// Both calls share one lock, so no redraw can come between them. The result is one rectangle
	// around both, including the area between that neither had named.
	locked(w, [&] {
		top->Invalidate(BRect(0, 0, 1, 1));
		top->Invalidate(BRect(10, 10, 11, 11));
	});
	ASSERT_TRUE(test::Sync());
	EXPECT_EQ(journal.Events(), std::vector<std::string>{"draw 0,0,11,11"});
	QuitWindow(w);
}

TEST_F(KitWindowManager, ScreenshotComposesVisibleWindowsBackToFront)
{
	test::SetDesktopColor(rgb_color{1, 2, 3, 255});
	BWindow *back = new BWindow(BRect(0, 0, 19, 19), "back", B_TITLED_WINDOW, 0);
	BWindow *front = new BWindow(BRect(10, 10, 29, 29), "front", B_TITLED_WINDOW, 0);
	BWindow *away = new BWindow(BRect(40, 0, 49, 9), "away", B_TITLED_WINDOW, 0, 1u << 4);
	BWindow *all[] = {back, front, away};
	uint32_t colours[] = {0xffff0000u, 0xff00ff00u, 0xff0000ffu};
	for (int i = 0; i < 3; i++) {
		all[i]->Run();
		locked(all[i], [&] {
			Canvas *c = all[i]->BackingStore();
			// Goes by the stride instead of the width, so padding at the end of a row is filled
			// too and the rows stay aligned.
			std::fill(c->bits, c->bits + (size_t)c->stride_in_pixels * (size_t)c->height,
				colours[i]);
			all[i]->Show();
		});
	}
	test::Screenshot shot = test::TakeScreenshot();
	EXPECT_EQ(shot.width, 1024);
	EXPECT_EQ(shot.height, 768);
	EXPECT_EQ(shot.At(5, 5), 0xffff0000u);
	// This point lies in both windows, so it shows which one is on top.
	EXPECT_EQ(shot.At(15, 15), 0xff00ff00u);
	EXPECT_EQ(shot.At(29, 29), 0xff00ff00u);
	// One pixel past the front window's last corner.
	EXPECT_EQ(shot.At(30, 30), 0xff010203u);
	EXPECT_EQ(shot.At(45, 5), 0xff010203u);	// on another workspace
	for (BWindow *w : all)
		QuitWindow(w);
}

TEST_F(KitWindowManager, ScreenshotClipsWindowsPartlyOffTheScreen)
{
	BWindow *w = new BWindow(BRect(-5, -5, 4, 4), "off", B_TITLED_WINDOW, 0);
	w->Run();
	locked(w, [&] {
		Canvas *c = w->BackingStore();
		ASSERT_EQ(c->width, 10);
		for (int32_t y = 0; y < c->height; y++) {
			// Each pixel holds its own position, row in the second lowest byte and column in the
			// lowest, so the screenshot tells which window pixel it shows.
			for (int32_t x = 0; x < c->width; x++)
				c->bits[y * c->stride_in_pixels + x] = 0xff000000u | (uint32_t)(y << 8 | x);
		}
		w->Show();
	});
	test::Screenshot shot = test::TakeScreenshot();
	// The window starts at -5,-5, so the screen's corner shows its pixel 5,5. Likewise screen 4,3
	// is column 9, row 8.
	EXPECT_EQ(shot.At(0, 0), 0xff000505u);
	EXPECT_EQ(shot.At(4, 3), 0xff000809u);
	QuitWindow(w);
}

TEST_F(KitWindowManager, ScreenLogRecordsRequestsInWindowCoordinates)
{
	BWindow *w = new BWindow(BRect(100, 100, 199, 199), "log", B_TITLED_WINDOW, 0);
	BView *outer = new BView(BRect(10, 10, 89, 89), "outer", B_FOLLOW_NONE, 0);
	BView *inner = new BView(BRect(5, 5, 20, 20), "inner", B_FOLLOW_NONE, 0);
	outer->AddChild(inner);
	w->AddChild(outer);
	w->Run();
	int32_t id = test::IdOf(w);
	// Cleared before the Show, so the counts below cover just the calls in this test's locked
	// block and the redraw that follows.
	test::ClearScreenLog();
	locked(w, [&] {
		w->Show();
		w->MoveTo(120, 100);
		inner->LogDraw(kOpDrawBitmap, BRect(0, 0, 3, 3));
		inner->Sync();
	});
	// The view's rectangle is moved by both parents' offsets: 0 + 5 + 10 gives 15, and 3 + 5 + 10
	// gives 18.
	BRect copied(15, 15, 18, 18);
	EXPECT_EQ(test::CountScreenOps(kOpDrawBitmap, id, &copied), 1);
	EXPECT_EQ(test::CountScreenOps(kOpShow, id), 1);
	// A move is logged with the new frame on the screen, unlike drawing, which is logged relative
	// to the window.
	BRect moved(120, 100, 219, 199);
	EXPECT_EQ(test::CountScreenOps(kOpMove, id, &moved), 1);
	EXPECT_EQ(test::CountScreenOps(kOpSync, id), 1);
	// The update is logged by the redraw round, so it has to be waited for. There is one for the
	// Show and none for the move.
	ASSERT_TRUE(test::Sync());
	BRect whole(0, 0, 99, 99);
	EXPECT_EQ(test::CountScreenOps(kOpUpdate, id, &whole), 1);
	QuitWindow(w);
}

TEST_F(KitWindowManager, FailedWindowHasAnInvalidMessengerAndQuitDeletesIt)
{
	// Makes just the next creation fail; the second window below shows that the one after it works
	// again.
	test::FailWindowCreation(1);
	BWindow *w = new BWindow(BRect(0, 0, 10, 10), "failing", B_TITLED_WINDOW, 0);
	EXPECT_EQ(w->InitCheck(), B_ERROR);
	EXPECT_FALSE(BMessenger(w).IsValid());
	EXPECT_LT(w->Run(), 0);
	EXPECT_EQ(test::IdOf(w), 0);
	// Even a failed window is an object that has to be deleted, and Lock followed by Quit does it
	// as for any other. The fixture would count it as left over otherwise.
	ASSERT_TRUE(w->Lock());
	w->Quit();
	BWindow *next = new BWindow(BRect(0, 0, 10, 10), "fine", B_TITLED_WINDOW, 0);
	EXPECT_EQ(next->InitCheck(), B_OK);
	EXPECT_TRUE(BMessenger(next).IsValid());
	ASSERT_TRUE(next->Lock());
	next->Quit();
}

}  // namespace
}  // namespace kit_test
