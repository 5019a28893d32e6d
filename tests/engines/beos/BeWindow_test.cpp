// Engine windows: every request of the window request protocol, made through the library's
// engine calls and read back on the virtual screen.

#include <math.h>

#include <yolxx/graphics/GraphicsWindowDefs.h>

#include "EngineTestUtil.h"
#include "engines/beos/NativeWindow.h"
#include "platform/kit/InterfaceDefs.h"
#include "platform/kit/Message.h"

namespace engine_test {
namespace {

using yolkit::BPoint;
using yolkit::BRect;

// As a size limit this value means that there is none; as a width or height it is refused.
constexpr uint32 kNoLimit = 0xFFFFFFFF;

// A started engine without an application, and one window of it.
class Windows : public EngineFixture {
protected:
	void SetUp() override
	{
		EngineFixture::SetUp();
		ASSERT_EQ(fEngine.Initalize(), Y_OK);
		fWindow = MakeWindow(&fEngine, 30, 40, 99, 59);
		ASSERT_NE(fWindow, nullptr);
		fId = ScreenIdOf(fWindow);
		ASSERT_GT(fId, 0);
	}
	void TearDown() override
	{
		// The window is deleted while its engine still runs. A test that deletes it itself must
		// set the pointer to null, or it would be deleted twice.
		delete fWindow;
		fEngine.Cancel();
		EngineFixture::TearDown();
	}

	// Asks the virtual screen anew on each call, so a test must call it again after a request to
	// see the effect.
	yolkit::test::WindowInfo Info() { return InfoOf(fWindow); }

	YBeGraphicsEngine fEngine;
	YBeGraphicsWindow *fWindow = nullptr;
	// Kept apart from the window so that the screen can still be asked about it after the window
	// is deleted.
	int32 fId = 0;
};

TEST_F(Windows, AWindowIsMadeHiddenAtItsFrame)
{
	// Width and height are extents added to the corner: 30 + 99 gives 129 and 40 + 59 gives 99.
	const yolkit::test::WindowInfo info = Info();
	EXPECT_EQ(info.frame, BRect(30, 40, 129, 99));
	EXPECT_TRUE(info.hidden);
	EXPECT_EQ(info.look, yolkit::B_TITLED_WINDOW_LOOK);
	EXPECT_EQ(fWindow->BackgroundColor(), (y_rgb_color{255, 255, 255, 255}));
	// Extents of 0xFFFFFFFF make no window.
	EXPECT_EQ(fEngine.CreateWindow(0, 0, kNoLimit, 10), nullptr);
	EXPECT_EQ(fEngine.CreateWindow(0, 0, 10, kNoLimit), nullptr);
}

TEST_F(Windows, ANativeWindowThatCannotBeMadeGivesNoEngineWindow)
{
	// Only the next native window fails. The call below uses that up, so the window made directly
	// after it succeeds.
	yolkit::test::FailWindowCreation(1);
	EXPECT_EQ(fEngine.CreateWindow(0, 0, 10, 10), nullptr);
	YBeGraphicsWindow failed(&fEngine, 0, 0, 10, 10);
	EXPECT_EQ(failed.InitCheck(), Y_OK);	// the fault was used up above
	// Without an engine the object can still be constructed; InitCheck reports it, and requests
	// answer with an error.
	YBeGraphicsWindow none(NULL, 0, 0, 10, 10);
	EXPECT_EQ(none.InitCheck(), Y_NO_INIT);
	EXPECT_EQ(none.Show(), Y_ERROR);
	EXPECT_EQ(none.MoveTo(1, 1), Y_ERROR);
}

TEST_F(Windows, GeometryRequests)
{
	// The rows build on each other, each starting from the frame the one before left. Resizing
	// keeps the corner (40, 50), so 199 by 99 ends at (239, 149). A refused request changes
	// nothing: the last row does not even move the window to (0, 0).
	const struct {
		const char *name;
		y_status_t (*call)(YBeGraphicsWindow *);
		y_status_t result;
		BRect frame;
	} rows[] = {
		{"move", [](YBeGraphicsWindow *w) { return w->MoveTo(40, 50); }, Y_OK,
			BRect(40, 50, 139, 109)},
		{"resize", [](YBeGraphicsWindow *w) { return w->ResizeTo(199, 99); }, Y_OK,
			BRect(40, 50, 239, 149)},
		{"move and resize", [](YBeGraphicsWindow *w) { return w->MoveAndResizeTo(-5, 7, 59, 29); },
			Y_OK, BRect(-5, 7, 54, 36)},
		{"resize without limit", [](YBeGraphicsWindow *w) { return w->ResizeTo(kNoLimit, 10); },
			Y_ERROR, BRect(-5, 7, 54, 36)},
		{"move and resize without limit",
			[](YBeGraphicsWindow *w) { return w->MoveAndResizeTo(0, 0, 10, kNoLimit); }, Y_ERROR,
			BRect(-5, 7, 54, 36)},
	};
	for (const auto &row : rows) {
		EXPECT_EQ(row.call(fWindow), row.result) << row.name;
		EXPECT_EQ(Info().frame, row.frame) << row.name;
	}
}

TEST_F(Windows, SizeLimitsGoOutInTheirOrderAndComeBack)
{
	ASSERT_EQ(fWindow->SetSizeLimits(100, 500, 50, 300), Y_OK);
	yolkit::test::WindowInfo info = Info();
	EXPECT_EQ(info.minWidth, 100);
	EXPECT_EQ(info.maxWidth, 500);
	EXPECT_EQ(info.minHeight, 50);
	EXPECT_EQ(info.maxHeight, 300);
	// The screen gets both minimums first and then both maximums, while the library call pairs
	// them by width and height. Four different values make a swap visible.
	const BRect limits(100, 50, 500, 300);
	EXPECT_EQ(yolkit::test::CountScreenOps(yolkit::kOpSizeLimits, fId, &limits), 1);
	uint32 minW = 0, maxW = 0, minH = 0, maxH = 0;
	ASSERT_EQ(fWindow->GetSizeLimits(&minW, &maxW, &minH, &maxH), Y_OK);
	EXPECT_EQ(minW, 100u);
	EXPECT_EQ(maxW, 500u);
	EXPECT_EQ(minH, 50u);
	EXPECT_EQ(maxH, 300u);
	// The frame follows the limits.
	EXPECT_EQ(fWindow->ResizeTo(1000, 10), Y_OK);
	// The request for 1000 by 10 is clamped to 500 by 50, which gives 30 + 500 and 40 + 50.
	EXPECT_EQ(Info().frame, BRect(30, 40, 530, 90));
	// One missing result pointer fails the whole call.
	EXPECT_EQ(fWindow->GetSizeLimits(&minW, NULL, &minH, &maxH), Y_ERROR);
}

TEST_F(Windows, NoLimitSurvivesTheTripToTheNativeWindowAndBack)
{
	ASSERT_EQ(fWindow->SetSizeLimits(0, kNoLimit, 10, kNoLimit), Y_OK);
	EXPECT_EQ(Info().maxWidth, 4294967296.0f);	// the float nearest 0xFFFFFFFF
	uint32 minW = 1, maxW = 0, minH = 0, maxH = 0;
	// 4294967296 is one more than a uint32 can hold, so the way back has to recognize it as no
	// limit instead of converting it.
	ASSERT_EQ(fWindow->GetSizeLimits(&minW, &maxW, &minH, &maxH), Y_OK);
	EXPECT_EQ(minW, 0u);
	EXPECT_EQ(maxW, kNoLimit);
	EXPECT_EQ(minH, 10u);
	EXPECT_EQ(maxH, kNoLimit);
	// A limit that is not a number means none either.
	ASSERT_TRUE(NativeOf(fWindow)->Lock());
	// Set on the native window directly, under its lock, because the library call takes uint32 and
	// cannot carry these values. NaN, infinity and a negative number all read back as no limit.
	// 4294967040 is the largest float below 2 to the 32nd and must come back unchanged.
	NativeOf(fWindow)->SetSizeLimits(NAN, INFINITY, -3, 4294967040.0f);
	// Released before the next request, which the native window has to answer.
	NativeOf(fWindow)->Unlock();
	ASSERT_EQ(fWindow->GetSizeLimits(&minW, &maxW, &minH, &maxH), Y_OK);
	EXPECT_EQ(minW, kNoLimit);
	EXPECT_EQ(maxW, kNoLimit);
	EXPECT_EQ(minH, kNoLimit);
	EXPECT_EQ(maxH, 4294967040u);
}

TEST_F(Windows, TheLookTable)
{
	// The order counts: the last two rows expect the floating look left by the row before them,
	// although their calls still return Y_OK.
	const struct {
		uint32 look;
		yolkit::window_look native;
	} rows[] = {
		{Y_BORDERED_WINDOW_LOOK, yolkit::B_BORDERED_WINDOW_LOOK},
		{Y_NO_BORDER_WINDOW_LOOK, yolkit::B_NO_BORDER_WINDOW_LOOK},
		{Y_TITLED_WINDOW_LOOK, yolkit::B_TITLED_WINDOW_LOOK},
		{Y_DOCUMENT_WINDOW_LOOK, yolkit::B_DOCUMENT_WINDOW_LOOK},
		{Y_MODAL_WINDOW_LOOK, yolkit::B_MODAL_WINDOW_LOOK},
		{Y_FLOATING_WINDOW_LOOK, yolkit::B_FLOATING_WINDOW_LOOK},
		// Looks the table lacks change nothing.
		{0, yolkit::B_FLOATING_WINDOW_LOOK},
		{99, yolkit::B_FLOATING_WINDOW_LOOK},
	};
	for (const auto &row : rows) {
		EXPECT_EQ(fWindow->SetLook((y_window_look)row.look), Y_OK) << row.look;
		EXPECT_EQ(Info().look, row.native) << row.look;
	}
	// Flags and feel are accepted but do not reach the native window, whose flags stay 0.
	EXPECT_EQ(fWindow->SetFlags(0xFFFF), Y_OK);
	EXPECT_EQ(fWindow->SetFeel(Y_MODAL_WINDOW_FEEL), Y_OK);
	EXPECT_EQ(Info().flags, 0u);
}

TEST_F(Windows, TitleAndWorkspaces)
{
	EXPECT_EQ(fWindow->SetTitle("a title"), Y_OK);
	EXPECT_EQ(Info().title, "a title");
	EXPECT_EQ(fWindow->SetTitle(NULL), Y_OK);
	EXPECT_EQ(Info().title, "");

	// The placeholder for the current workspace becomes that workspace's bit: with 3 current it is
	// 1 shifted by 3, or 0x8. The last row shows that the topmost bit survives both ways.
	const struct {
		int32 current;
		uint32 asked;
		uint32 result;
	} rows[] = {{0, 0x6, 0x6}, {3, Y_CURRENT_WORKSPACE, 0x8}, {0, 0x80000001u, 0x80000001u}};
	for (const auto &row : rows) {
		// Must come before the request, which looks up the current workspace.
		yolkit::activate_workspace(row.current);
		EXPECT_EQ(fWindow->SetWorkspaces(row.asked), Y_OK);
		EXPECT_EQ(Info().workspaces, row.result);
		uint32 workspaces = 0;
		EXPECT_EQ(fWindow->GetWorkspaces(&workspaces), Y_OK);
		EXPECT_EQ(workspaces, row.result);
	}
	EXPECT_EQ(fWindow->GetWorkspaces(NULL), Y_ERROR);
}

TEST_F(Windows, ShowHideAndIconify)
{
	EXPECT_EQ(fWindow->Show(), Y_OK);
	yolkit::test::WindowInfo info = Info();
	EXPECT_FALSE(info.hidden);
	EXPECT_TRUE(info.visible);
	EXPECT_FALSE(info.active);	// shown without taking the focus
	EXPECT_EQ(info.flags, 0u);	// and the flags back
	EXPECT_EQ(fWindow->Show(), Y_OK);
	// The second Show found the window visible and sent nothing more to the screen. Iconify and
	// Hide are held to the same rule below.
	EXPECT_EQ(yolkit::test::CountScreenOps(yolkit::kOpShow, fId), 1);

	EXPECT_EQ(fWindow->Iconify(), Y_OK);
	EXPECT_TRUE(Info().minimized);
	EXPECT_EQ(fWindow->Iconify(), Y_OK);
	EXPECT_EQ(yolkit::test::CountScreenOps(yolkit::kOpMinimize, fId), 1);
	// Show brings a minimized window back.
	EXPECT_EQ(fWindow->Show(), Y_OK);
	info = Info();
	EXPECT_FALSE(info.minimized);
	EXPECT_TRUE(info.visible);
	EXPECT_EQ(info.flags, 0u);

	EXPECT_EQ(fWindow->Hide(), Y_OK);
	EXPECT_TRUE(Info().hidden);
	EXPECT_EQ(fWindow->Hide(), Y_OK);
	EXPECT_EQ(yolkit::test::CountScreenOps(yolkit::kOpHide, fId), 1);
}

TEST_F(Windows, AWindowWithoutBorderKeepsAvoidingTheFocusOnceShown)
{
	// Set before Show, since the look decides which flags remain afterwards: a titled window ends
	// with 0, this one with B_AVOID_FOCUS.
	ASSERT_EQ(fWindow->SetLook(Y_NO_BORDER_WINDOW_LOOK), Y_OK);
	EXPECT_EQ(fWindow->Show(), Y_OK);
	EXPECT_EQ(Info().flags, yolkit::B_AVOID_FOCUS);
	EXPECT_EQ(fWindow->Raise(), Y_OK);
	EXPECT_FALSE(Info().active);
}

TEST_F(Windows, RaiseLowerAndActivation)
{
	YBeGraphicsWindow *other = MakeWindow(&fEngine, 60, 60, 49, 49);
	ASSERT_NE(other, nullptr);
	ASSERT_EQ(fWindow->Show(), Y_OK);
	ASSERT_EQ(other->Show(), Y_OK);
	// The window shown last is in front, which gives Raise something to change.
	EXPECT_TRUE(InfoOf(other).front);

	EXPECT_EQ(fWindow->Raise(), Y_OK);
	EXPECT_TRUE(Info().front);
	EXPECT_FALSE(Info().active);	// raised, not focused
	// Puts the window directly behind the one named, so the other is in front again. Neither null
	// nor the window itself can be named.
	EXPECT_EQ(fWindow->Lower(other), Y_OK);
	EXPECT_TRUE(InfoOf(other).front);
	EXPECT_EQ(fWindow->Lower(NULL), Y_ERROR);
	EXPECT_EQ(fWindow->Lower(fWindow), Y_ERROR);

	EXPECT_EQ(fWindow->Activate(true), Y_OK);
	// Starts as the opposite of the expected answer, so a call that succeeds without writing the
	// result is noticed.
	bool state = false;
	EXPECT_EQ(fWindow->GetActivatedState(&state), Y_OK);
	EXPECT_TRUE(state);
	EXPECT_EQ(yolkit::test::ActiveWindow(), fId);
	EXPECT_EQ(fWindow->Activate(false), Y_OK);
	EXPECT_EQ(fWindow->GetActivatedState(&state), Y_OK);
	EXPECT_FALSE(state);
	EXPECT_EQ(fWindow->GetActivatedState(NULL), Y_ERROR);
	delete other;
}

TEST_F(Windows, LowerBehindAWindowOfAnotherEngineSendsNothing)
{
	YBeGraphicsEngine second;	// the process is a kit application: a hidden window serves it
	ASSERT_EQ(second.Initalize(), Y_OK);
	YBeGraphicsWindow *foreign = MakeWindow(&second, 0, 0, 9, 9);
	ASSERT_NE(foreign, nullptr);
	// Cleared after both windows exist, so the count below covers the Lower call alone.
	yolkit::test::ClearScreenLog();
	EXPECT_EQ(fWindow->Lower(foreign), Y_ERROR);
	EXPECT_EQ(yolkit::test::CountScreenOps(yolkit::kOpSendBehind), 0);
	// The foreign window goes before its engine is cancelled, and both before the fixture's own
	// engine.
	delete foreign;
	second.Cancel();
}

TEST_F(Windows, GrabsAndTheirRefusal)
{
	ASSERT_EQ(fWindow->Show(), Y_OK);
	EXPECT_EQ(fWindow->GrabMouse(), Y_OK);
	// The screen names the window that holds the grab, and 0 when none does.
	EXPECT_EQ(yolkit::test::PointerGrab(), fId);
	EXPECT_EQ(fWindow->UngrabMouse(), Y_OK);
	EXPECT_EQ(yolkit::test::PointerGrab(), 0);
	EXPECT_EQ(fWindow->GrabKeyboard(), Y_OK);
	EXPECT_EQ(yolkit::test::KeyboardGrab(), fId);
	EXPECT_EQ(fWindow->UngrabKeyboard(), Y_OK);
	EXPECT_EQ(yolkit::test::KeyboardGrab(), 0);

	// The refusal stays in force for all four calls below, until it is set to 0 again.
	yolkit::test::RefuseEventMasks(-1);
	EXPECT_EQ(fWindow->GrabMouse(), Y_ERROR);
	EXPECT_EQ(fWindow->UngrabMouse(), Y_ERROR);	// answered without "state"
	EXPECT_EQ(fWindow->GrabKeyboard(), Y_ERROR);
	EXPECT_EQ(fWindow->UngrabKeyboard(), Y_ERROR);
	yolkit::test::RefuseEventMasks(0);
}

TEST_F(Windows, QueryMouseInWindowCoordinates)
{
	ASSERT_EQ(fWindow->Show(), Y_OK);
	yolkit::test::MouseMove(BPoint(45.75f, 52.5f));
	yolkit::test::MouseDown(BPoint(45.75f, 52.5f), yolkit::B_SECONDARY_MOUSE_BUTTON);
	int32 x = 0, y = 0, buttons = 0;
	EXPECT_EQ(fWindow->QueryMouse(&x, &y, &buttons), Y_OK);
	// The position is relative to the window at (30, 40) and cut to whole numbers: 45.75 gives 15
	// and 52.5 gives 12.
	EXPECT_EQ(x, 15);
	EXPECT_EQ(y, 12);
	EXPECT_EQ(buttons, 2);
	yolkit::test::MouseUp(BPoint(45.75f, 52.5f), yolkit::B_SECONDARY_MOUSE_BUTTON);
	yolkit::test::MouseMove(BPoint(29.5f, 39.5f));	// left of and above the window
	// Results that are not wanted may be null, as long as one is asked for.
	EXPECT_EQ(fWindow->QueryMouse(&x, NULL, NULL), Y_OK);
	EXPECT_EQ(x, 0);	// -0.5 truncated toward zero
	EXPECT_EQ(fWindow->QueryMouse(NULL, NULL, NULL), Y_ERROR);
}

TEST_F(Windows, BackgroundColourAndDrawingCalls)
{
	EXPECT_EQ(fWindow->SetBackgroundColor(10, 20, 30, 40), Y_OK);
	EXPECT_EQ(fWindow->BackgroundColor(), (y_rgb_color{10, 20, 30, 40}));
	// The colour is held twice, in the engine window and in the native window's first child view,
	// and both must agree.
	EXPECT_EQ(NativeOf(fWindow)->ChildAt(0)->ViewColor(), (yolkit::rgb_color{10, 20, 30, 40}));
	// Nothing draws into an engine window.
	EXPECT_EQ(fWindow->StrokeLine(NULL, 0, 0, 1, 1), Y_ERROR);
	EXPECT_EQ(fWindow->FillRect(NULL, 0, 0, 1, 1), Y_ERROR);
	EXPECT_EQ(fWindow->CopyTo(fWindow, 0, 0, 1, 1, 0, 0, 1, 1, 255, NULL), Y_ERROR);
}

TEST_F(Windows, ACopyRequestWithAnEmptyDestinationIsAnswered)
{
	// Built by hand to reach the native window's handler directly: the message code marks a
	// request and "yol:what" selects which one.
	yolkit::BMessage request(kYolBeRequestWhat);
	request.AddInt32("yol:what", kYolBeCopyRequest);
	request.AddPointer("bitmap", &request);	// no bitmap of a pixmap: nothing is drawn
	request.AddRect("src", BRect(0, 0, 9, 9));
	// A default BRect is empty, with its right and bottom edges before its left and top.
	request.AddRect("dest", BRect());
	// The same message takes the reply, so IsReply tells an answer from the untouched request.
	ASSERT_EQ(fWindow->CopyMessenger()->SendMessage(&request, &request), yolkit::B_OK);
	EXPECT_TRUE(request.IsReply());
}

TEST_F(Windows, APointerThatNamesNoLiveWindowIsRefused)
{
	YBeGraphicsWindow *other = MakeWindow(&fEngine, 0, 0, 9, 9);
	ASSERT_NE(other, nullptr);
	// Kept only as an address that used to name a window; nothing may be read through it once the
	// window is deleted.
	yolkit::BWindow *gone = NativeOf(other);
	delete other;
	yolkit::test::ClearScreenLog();
	int bogus = 0;
	// One address was a window and the other never was. Both have to be refused without being used
	// as a window.
	for (const void *front : {static_cast<const void *>(gone), static_cast<const void *>(&bogus)}) {
		yolkit::BMessage request(kYolBeRequestWhat);
		request.AddInt32("yol:what", kYolBeLower);
		request.AddPointer("front", front);
		ASSERT_EQ(fWindow->CopyMessenger()->SendMessage(&request, &request), yolkit::B_OK);
		EXPECT_TRUE(request.IsReply());
		// A refusal is still an answer; it is told from success by the missing "done".
		EXPECT_FALSE(request.HasBool("done"));
	}
	EXPECT_EQ(yolkit::test::CountScreenOps(yolkit::kOpSendBehind), 0);
}

TEST_F(Windows, RequestsFromAnotherTeamAreNotServed)
{
	// Exactly one request appears to come from another team. The first Show uses it up and leaves
	// the window hidden, and the same call then succeeds.
	yolkit::test::SendFromOtherTeam(1);
	EXPECT_EQ(fWindow->Show(), Y_ERROR);
	EXPECT_TRUE(Info().hidden);
	EXPECT_EQ(fWindow->Show(), Y_OK);
	EXPECT_FALSE(Info().hidden);
}

TEST_F(Windows, DeletingTheEngineWindowEndsItsNativeThread)
{
	// Has to be read before the delete, since the native window is gone afterwards.
	const yolkit::thread_id thread = NativeOf(fWindow)->Thread();
	ASSERT_GT(thread, 0);
	const int32 windows = yolkit::test::CountWindows();
	delete fWindow;
	fWindow = nullptr;
	// Checked with no wait in between: the delete may return only once the native window has left
	// the screen.
	EXPECT_EQ(yolkit::test::CountWindows(), windows - 1);
	EXPECT_FALSE(yolkit::test::Window(fId, NULL));
	// Ended already: the wait returns at once.
	yolkit::status_t status;
	// The status is not examined; the test is that the call returns at all, which a thread still
	// running would prevent.
	yolkit::wait_for_thread(thread, &status);
	EXPECT_EQ(yol_be_count_native_windows(), 0);
}

}	// namespace
}	// namespace engine_test
