// View geometry: the children's relayout by resizing mode, coordinate conversions through
// scrolled parents, the frame-change messages, the areas a move or resize hands the window,
// preferred sizes and scrolling.

#include <math.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <yolxx/app/Message.h>
#include <yolxx/app/MessageQueue.h>
#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/interface/View.h>
#include <yolxx/interface/Window.h>

#include "app/MessageTestUtil.h"
#include "interface/InterfaceTestUtil.h"

using namespace interface_test;
using Texts = std::vector<std::string>;

namespace {

// Checks frames, origins, visible regions and frame-change messages after views are moved, resized
// or scrolled. Detached views serve where only frames or directly delivered messages matter; the
// other tests put views into a window from NewWindow, which is never shown, so what it queues
// stays there to be read. Update checks first call ForgetUpdates and note the count of queued
// updates, then make one change and compare. Windows end in QuitWindow, which takes their views
// with it. Frames include both edges, so YRect(0, 0, 99, 99) is 99 wide but covers 100 pixels.
YWindow *
NewWindow(YRect frame = YRect(0, 0, 99, 99))
{
	return new YWindow(frame, "geometry", Y_TITLED_WINDOW, 0);
}

// Quit must be called with the window locked. The tests make this their last step and touch
// neither the window nor its views after it.
void
QuitWindow(YWindow *window)
{
	EXPECT_TRUE(window->Lock());
	window->Quit();
}

// Comparing texts makes a failure print the numbers. %g leaves out trailing zeros, so 10.0 reads
// as 10 and the expected texts stay short.
std::string
Text(YRect r)
{
	char text[96];
	snprintf(text, sizeof(text), "(%g,%g,%g,%g)", r.left, r.top, r.right, r.bottom);
	return text;
}

std::string
Text(YPoint p)
{
	char text[64];
	snprintf(text, sizeof(text), "(%g,%g)", p.x, p.y);
	return text;
}

// "moved w h (x,y)" for a frame-change message.
std::string
FrameMessageText(const YMessage *message)
{
	std::string name = message->what == Y_VIEW_MOVED ? "moved"
		: message->what == Y_VIEW_RESIZED ? "resized" : "other";
	// Values that no test expects: a field absent from the message keeps -99 and shows up in the
	// text.
	float width = -99, height = -99;
	YPoint where(-99, -99);
	int64 when = 0;
	message->FindFloat("width", &width);
	message->FindFloat("height", &height);
	message->FindPoint("where", &where);
	message->FindInt64("when", &when);
	char text[128];
	// The time itself cannot be predicted, so only its presence is checked: a time that is missing
	// or not positive adds " without when", and the comparison with the expected text fails.
	snprintf(text, sizeof(text), "%s %g %g %s%s", name.c_str(), width, height,
		Text(where).c_str(), when > 0 ? "" : " without when");
	return text;
}

// A view that writes down the frame-change messages it receives.
class FrameView : public YView {
public:
	// Frame events are on by default; a test that wants a view without them passes 0 as flags.
	FrameView(YRect frame, uint32 mode = Y_FOLLOW_NONE, uint32 flags = Y_FRAME_EVENTS)
		: YView(frame, "frame", mode, flags) {}
	// Records every message and does not call the base class. One that is not a frame change is
	// written down as "other", so unexpected messages are noticed too.
	void MessageReceived(YMessage *message) override
	{
		fMessages.push_back(FrameMessageText(message));
	}
	// Either pointer may be null when the caller wants only one of the sizes.
	void GetPreferredSize(float *width, float *height) override
	{
		if (width != nullptr)
			*width = fPreferred.x;
		if (height != nullptr)
			*height = fPreferred.y;
	}
	// Hands out the messages and leaves the list empty, so each check sees only what came since
	// the one before.
	Texts Take()
	{
		Texts messages;
		messages.swap(fMessages);
		return messages;
	}
	// Width in x and height in y. A negative value stands for no wish in that direction, so by
	// default ResizeToPreferred changes nothing.
	YPoint fPreferred = YPoint(-1, -1);

private:
	Texts fMessages;
};

// The frame-change messages waiting in the window's queue for the view, in order.
Texts
QueuedFrameMessages(YWindow *window)
{
	Texts texts;
	YMessageQueue *queue = window->MessageQueue();
	// Held over the whole loop, so that the count and the indexes belong to the same state of the
	// queue. The messages are only read and stay queued.
	EXPECT_TRUE(queue->Lock());
	for (int32 i = 0; i < queue->CountMessages(); i++) {
		YMessage *message = queue->FindMessage(i);
		if (message->what == Y_VIEW_MOVED || message->what == Y_VIEW_RESIZED)
			texts.push_back(FrameMessageText(message));
	}
	queue->Unlock();
	return texts;
}

// Counts the update requests waiting in the queue. Building a window and its views may already
// have queued some, so tests compare with an earlier count instead of a fixed number.
int32
QueuedUpdates(YWindow *window)
{
	int32 count = 0;
	YMessageQueue *queue = window->MessageQueue();
	EXPECT_TRUE(queue->Lock());
	for (int32 i = 0; i < queue->CountMessages(); i++)
		count += queue->FindMessage(i)->what == Y_UPDATE_IF_NEEDED ? 1 : 0;
	queue->Unlock();
	return count;
}

// ---- relayout

TEST(ViewGeometry, ChildrenFollowTheirParentsResizeByResizingMode)
{
	RecordingApp app;
	// The parent grows from (0, 0, 100, 100) to (0, 0, 200, 150): dw 100, dh 50; every child
	// starts at (10, 10, 30, 30).
	struct Case {
		const char *name;
		uint32 mode;
		YRect frame;
	} cases[] = {
		{"none", Y_FOLLOW_NONE, YRect(10, 10, 30, 30)},
		{"left and top (5)", Y_FOLLOW_LEFT | Y_FOLLOW_TOP, YRect(10, 10, 30, 30)},
		{"left", Y_FOLLOW_LEFT, YRect(10, 10, 30, 30)},
		{"right", Y_FOLLOW_RIGHT, YRect(110, 10, 130, 30)},
		{"left and right", Y_FOLLOW_LEFT_RIGHT, YRect(10, 10, 130, 30)},
		{"horizontal centre", Y_FOLLOW_H_CENTER, YRect(60, 10, 80, 30)},
		{"centre and right", Y_FOLLOW_H_CENTER | Y_FOLLOW_RIGHT, YRect(10, 10, 130, 30)},
		{"centre and left", Y_FOLLOW_H_CENTER | Y_FOLLOW_LEFT, YRect(10, 10, 130, 30)},
		{"centre, left and right", Y_FOLLOW_H_CENTER | Y_FOLLOW_LEFT_RIGHT,
			YRect(10, 10, 130, 30)},
		{"top", Y_FOLLOW_TOP, YRect(10, 10, 30, 30)},
		{"bottom", Y_FOLLOW_BOTTOM, YRect(10, 60, 30, 80)},
		{"top and bottom", Y_FOLLOW_TOP_BOTTOM, YRect(10, 10, 30, 80)},
		{"vertical centre", Y_FOLLOW_V_CENTER, YRect(10, 35, 30, 55)},
		{"centre and bottom", Y_FOLLOW_V_CENTER | Y_FOLLOW_BOTTOM, YRect(10, 10, 30, 80)},
		{"centre and top", Y_FOLLOW_V_CENTER | Y_FOLLOW_TOP, YRect(10, 10, 30, 80)},
		{"both centres", Y_FOLLOW_H_CENTER | Y_FOLLOW_V_CENTER, YRect(60, 35, 80, 55)},
		{"right and bottom", Y_FOLLOW_RIGHT | Y_FOLLOW_BOTTOM, YRect(110, 60, 130, 80)},
		{"all", Y_FOLLOW_ALL, YRect(10, 10, 130, 80)},
	};
	// A child that follows the right edge moves by the full 100, from 10 to 110; a centred one
	// moves by half, 50 across and 25 down. Following both edges keeps the near edge and moves the
	// far one, so right goes from 30 to 130. Centre combined with another flag on the same axis
	// acts like both edges. The axes are independent, and without a flag an axis stays as it was.
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		// A new parent for each case, so that each child starts from the same frame. The relayout
		// needs no window.
		YView parent(YRect(0, 0, 100, 100), "parent", Y_FOLLOW_NONE, 0);
		YView *child = new YView(YRect(10, 10, 30, 30), "child", c.mode, 0);
		parent.AddChild(child);
		parent.ResizeTo(200, 150);
		EXPECT_EQ(parent.Frame(), YRect(0, 0, 200, 150));
		EXPECT_EQ(Text(child->Frame()), Text(c.frame));
	}
}

TEST(ViewGeometry, RelayoutReachesGrandchildrenOnlyThroughAResizedChild)
{
	RecordingApp app;
	YView parent(YRect(0, 0, 100, 100), "parent", Y_FOLLOW_NONE, 0);
	YView *stretching = new YView(YRect(0, 0, 50, 50), "stretching", Y_FOLLOW_ALL, 0);
	YView *moving = new YView(YRect(60, 0, 80, 20), "moving", Y_FOLLOW_RIGHT, 0);
	YView *underStretching = new YView(YRect(40, 40, 50, 50), "a", Y_FOLLOW_RIGHT, 0);
	YView *underMoving = new YView(YRect(10, 10, 15, 15), "b", Y_FOLLOW_RIGHT, 0);
	stretching->AddChild(underStretching);
	moving->AddChild(underMoving);
	parent.AddChild(stretching);
	parent.AddChild(moving);
	// The parent grows by 10 and 20. "stretching" takes on both, so its child "a" sees a parent 10
	// wider and moves from 40 to 50. "moving" shifts from 60 to 70 with its size unchanged, which
	// gives its child "b" no reason to move.
	parent.ResizeBy(10, 20);
	EXPECT_EQ(stretching->Frame(), YRect(0, 0, 60, 70));
	EXPECT_EQ(underStretching->Frame(), YRect(50, 40, 60, 50));
	EXPECT_EQ(moving->Frame(), YRect(70, 0, 90, 20));
	// A move keeps the child's size, so its own children stay.
	EXPECT_EQ(underMoving->Frame(), YRect(10, 10, 15, 15));
}

TEST(ViewGeometry, RelayoutRecomputesTheChildrensVisibleRegions)
{
	RecordingApp app;
	YWindow *window = NewWindow(YRect(0, 0, 199, 199));
	YView *parent = new YView(YRect(0, 0, 100, 100), "parent", Y_FOLLOW_NONE, 0);
	YView *still = new YView(YRect(0, 0, 49, 49), "still", Y_FOLLOW_NONE, 0);
	YView *right = new YView(YRect(60, 0, 80, 20), "right", Y_FOLLOW_RIGHT, 0);
	parent->AddChild(still);
	parent->AddChild(right);
	window->AddChild(parent);
	EXPECT_EQ(YViewInspector::VisibleRegion(right).Frame(), YRect(60, 0, 80, 20));
	// The width grows by 50, so the right-following child goes from 60 to 110. Its origin and
	// visible region must follow along with the frame, while the child that stays put keeps its
	// region.
	parent->ResizeTo(150, 100);
	EXPECT_EQ(right->Frame(), YRect(110, 0, 130, 20));
	EXPECT_EQ(YViewInspector::VisibleRegion(right).Frame(), YRect(110, 0, 130, 20));
	EXPECT_EQ(YViewInspector::Origin(right), YPoint(110, 0));
	EXPECT_EQ(YViewInspector::VisibleRegion(still).Frame(), YRect(0, 0, 49, 49));
	// Shrinking the parent cuts the child that now lies outside it.
	parent->ResizeTo(120, 100);
	EXPECT_EQ(right->Frame(), YRect(80, 0, 100, 20));
	EXPECT_EQ(YViewInspector::VisibleRegion(right).Frame(), YRect(80, 0, 100, 20));
	// Another 30 less moves the child from 80 to 50. Its right edge stays 20 away from the
	// parent's throughout: 130 of 150, 100 of 120, 70 of 90.
	parent->ResizeTo(90, 100);
	EXPECT_EQ(right->Frame(), YRect(50, 0, 70, 20));
	QuitWindow(window);
}

// ---- conversions

TEST(ViewGeometry, ConversionsGoThroughScrolledParents)
{
	RecordingApp app;
	YWindow *window = NewWindow(YRect(100, 200, 399, 499));
	YView *top = new YView(YRect(10, 20, 209, 219), "top", Y_FOLLOW_NONE, 0);
	YView *child = new YView(YRect(5, 5, 54, 54), "child", Y_FOLLOW_NONE, 0);
	top->AddChild(child);
	window->AddChild(top);
	top->ScrollTo(YPoint(0, -100));
	child->ScrollTo(YPoint(-3, 0));

	// The child's origin is its frame plus the parent's origin and scroll offset.
	EXPECT_EQ(YViewInspector::Origin(child), YPoint(15, -75));
	// Going up one level adds the view's own scroll offset and its frame's corner. For the child,
	// (1,2) + (-3,0) + (5,5) gives (3,7) in its parent; adding the parent's offset (0,-100) and
	// corner (10,20) gives (13,-73) in the window, and the window's corner (100,200) gives
	// (113,127) on the screen.
	const YPoint p(1, 2);
	struct Case {
		const char *name;
		YPoint got;
		YPoint expected;
	} cases[] = {
		{"top to parent (the window)", top->ConvertToParent(p), YPoint(11, -78)},
		{"top to window", top->ConvertToWindow(p), YPoint(11, -78)},
		{"top to screen", top->ConvertToScreen(p), YPoint(111, 122)},
		{"child to parent", child->ConvertToParent(p), YPoint(3, 7)},
		{"child to window", child->ConvertToWindow(p), YPoint(13, -73)},
		{"child to screen", child->ConvertToScreen(p), YPoint(113, 127)},
		{"child from parent", child->ConvertFromParent(YPoint(3, 7)), p},
		{"child from window", child->ConvertFromWindow(YPoint(13, -73)), p},
		{"child from screen", child->ConvertFromScreen(YPoint(113, 127)), p},
		{"top from screen", top->ConvertFromScreen(YPoint(111, 122)), p},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		EXPECT_EQ(Text(c.got), Text(c.expected));
	}

	// Rectangles keep their size; regions move by their frame's corner.
	EXPECT_EQ(child->ConvertToWindow(YRect(1, 2, 11, 22)), YRect(13, -73, 23, -53));
	YRect rect(1, 2, 11, 22);
	child->ConvertToScreen(&rect);
	EXPECT_EQ(rect, YRect(113, 127, 123, 147));
	child->ConvertFromScreen(&rect);
	EXPECT_EQ(rect, YRect(1, 2, 11, 22));
	// For the child, window coordinates are its own plus (12,-75): its origin (15,-75) and its
	// scroll offset (-3,0). Both rectangles of the region move by that amount, and the gap between
	// them stays.
	YRegion region(YRect(0, 0, 9, 9));
	region.Include(YRect(20, 20, 29, 29));
	YRegion inWindow = child->ConvertToWindow(region);
	// Must hold before the rectangles are read by index.
	ASSERT_EQ(inWindow.CountRects(), 2);
	EXPECT_EQ(inWindow.RectAt(0), YRect(12, -75, 21, -66));
	EXPECT_EQ(inWindow.RectAt(1), YRect(32, -55, 41, -46));
	// The pointer forms change their argument in place; the way back has to restore the original
	// rectangles.
	child->ConvertFromWindow(&inWindow);
	EXPECT_EQ(inWindow.RectAt(0), YRect(0, 0, 9, 9));
	EXPECT_EQ(inWindow.Frame(), YRect(0, 0, 29, 29));
	YPoint point = p;
	child->ConvertToParent(&point);
	EXPECT_EQ(point, YPoint(3, 7));
	child->ConvertFromParent(&point);
	EXPECT_EQ(point, p);

	// A region without rectangles and NULL stay as they are.
	YRegion empty;
	EXPECT_EQ(child->ConvertToScreen(empty).CountRects(), 0);
	// The casts choose the overload, since a bare nullptr would fit the point, rectangle and
	// region forms alike.
	child->ConvertToWindow((YPoint *)nullptr);
	child->ConvertToWindow((YRect *)nullptr);
	child->ConvertToWindow((YRegion *)nullptr);
	child->ConvertFromScreen((YRegion *)nullptr);
	QuitWindow(window);
}

// Without a window there is no screen position to add, so the screen forms give back what they
// got. Conversion to the parent still works: (1,1) plus the corner (10,10) and the offset (0,-10)
// is (11,1).
TEST(ViewGeometry, ScreenFormsLeaveTheirArgumentOutsideAWindow)
{
	RecordingApp app;
	YView parent(YRect(10, 10, 99, 99), "parent", Y_FOLLOW_NONE, 0);
	YView *child = new YView(YRect(5, 6, 20, 20), "child", Y_FOLLOW_NONE, 0);
	parent.AddChild(child);
	parent.ScrollTo(0, -10);
	const YPoint p(1, 1);
	EXPECT_EQ(child->ConvertToScreen(p), p);
	EXPECT_EQ(child->ConvertFromScreen(p), p);
	EXPECT_EQ(child->ConvertToScreen(YRect(1, 1, 5, 5)), YRect(1, 1, 5, 5));
	// The parent's conversions need only the frame and the offset; the window ones see the
	// origin (0, 0) of a detached view.
	EXPECT_EQ(parent.ConvertToParent(p), YPoint(11, 1));
	EXPECT_EQ(child->ConvertToParent(p), YPoint(6, 7));
	EXPECT_EQ(child->ConvertToWindow(p), p);
}

// ---- moving and resizing

TEST(ViewGeometry, FrameChangesSendMovedAndResizedWithTheFinalFrame)
{
	RecordingApp app;
	FrameView view(YRect(10, 10, 29, 29));
	// Both calls ask for the frame the view already has, a size of 19 by 19 at (10,10), so no
	// message may follow.
	view.MoveTo(10, 10);
	view.ResizeTo(19, 19);
	EXPECT_EQ(view.Take(), Texts{});

	// A detached view hears of it before the call returns.
	view.MoveTo(20, 30);
	EXPECT_EQ(view.Take(), Texts{"moved 19 19 (20,30)"});
	view.ResizeBy(5, 1);
	EXPECT_EQ(view.Take(), Texts{"resized 24 20 (20,30)"});
	view.MoveBy(-20, -30);
	EXPECT_EQ(view.Frame(), YRect(0, 0, 24, 20));
	// Drops the move's message. From here on only the children's messages are compared.
	view.Take();
	// A centred child under a resized parent moves and changes size in one step.
	FrameView *child = new FrameView(YRect(0, 0, 10, 10), Y_FOLLOW_H_CENTER | Y_FOLLOW_LEFT);
	view.AddChild(child);
	// Centre with left stretches the child: its width goes from 10 to 20 while its corner stays,
	// hence one "resized" and no "moved".
	view.ResizeBy(10, 0);
	EXPECT_EQ(child->Take(), Texts{"resized 20 10 (0,0)"});
	FrameView *centred = new FrameView(YRect(0, 0, 10, 10), Y_FOLLOW_H_CENTER);
	view.AddChild(centred);
	// The child was added after the parent had grown, so only this shrink by 10 counts. Half of
	// it, 5, moves the child to the left of its parent's edge, which is allowed.
	view.ResizeBy(-10, 0);
	EXPECT_EQ(centred->Frame(), YRect(-5, 0, 5, 10));
	EXPECT_EQ(centred->Take(), Texts{"moved 10 10 (-5,0)"});
	FrameView *both = new FrameView(YRect(0, 0, 10, 10), Y_FOLLOW_RIGHT | Y_FOLLOW_TOP_BOTTOM);
	view.AddChild(both);
	// Following right moves the child by 4 and following top and bottom makes it 4 higher. "moved"
	// comes first and already carries the new height 14, since both messages are made from the
	// final frame.
	view.ResizeBy(4, 4);
	EXPECT_EQ(both->Frame(), YRect(4, 0, 14, 14));
	EXPECT_EQ(both->Take(), (Texts{"moved 10 14 (4,0)", "resized 10 14 (4,0)"}));

	// Without Y_FRAME_EVENTS nothing is sent.
	FrameView quiet(YRect(0, 0, 9, 9), Y_FOLLOW_NONE, 0);
	quiet.MoveTo(5, 5);
	quiet.ResizeTo(3, 3);
	EXPECT_EQ(quiet.Take(), Texts{});
}

TEST(ViewGeometry, AnAttachedViewsFrameMessagesGoThroughTheWindowsQueue)
{
	RecordingApp app;
	YWindow *window = NewWindow();
	FrameView *view = new FrameView(YRect(10, 10, 29, 29));
	window->AddChild(view);
	view->MoveTo(20, 20);
	view->ResizeTo(9, 4);
	// Inside a window nothing is delivered during the call; the messages wait in the queue. These
	// are two separate changes, so "moved" still has the old size 19 by 19.
	EXPECT_EQ(view->Take(), Texts{});
	EXPECT_EQ(QueuedFrameMessages(window), (Texts{"moved 19 19 (20,20)", "resized 9 4 (20,20)"}));
	YMessageQueue *queue = window->MessageQueue();
	ASSERT_TRUE(queue->Lock());
	YMessage *moved = queue->FindMessage(Y_VIEW_MOVED, 0);
	ASSERT_NE(moved, nullptr);
	queue->Unlock();
	// The queue serves the whole window, so the message has to name the view as its target for it
	// to reach the right handler.
	EXPECT_EQ(YMessageInspector::TargetToken(*moved), yol_get_handler_token(view));
	QuitWindow(window);
}

TEST(ViewGeometry, MovesAndResizesExposeTheOldAndTheNewFrame)
{
	RecordingApp app;
	YWindow *window = NewWindow(YRect(0, 0, 199, 199));
	YView *top = new YView(YRect(10, 10, 109, 109), "top", Y_FOLLOW_NONE, 0);
	YView *child = new YView(YRect(10, 10, 19, 19), "child", Y_FOLLOW_NONE, 0);
	top->AddChild(child);
	window->AddChild(top);
	top->ScrollTo(0, -20);
	// Setting up and scrolling have left areas to redraw, which would mix with the one the move
	// adds.
	YWindowInspector::ForgetUpdates(window);
	int32 updates = QueuedUpdates(window);

	// The top view shows its content from y = 20 on: its child lies 20 higher in the window.
	child->MoveTo(40, 10);
	// The child's coordinates plus (10,-10) are window coordinates. Its old frame becomes
	// (20,0,29,9) and its new one (50,0,59,9); the result is the rectangle around both. It lies
	// above the parent's top edge at 10, so it is not cut to the parent's frame.
	EXPECT_EQ(YWindowInspector::ExposeRect(window), YRect(20, 0, 59, 9));
	EXPECT_EQ(QueuedUpdates(window), updates + 1);
	YWindowInspector::ForgetUpdates(window);
	top->ResizeTo(49, 49);
	// The new frame (10,10,59,59) lies inside the old one, so the old one is the whole area.
	EXPECT_EQ(YWindowInspector::ExposeRect(window), YRect(10, 10, 109, 109));
	YWindowInspector::ForgetUpdates(window);

	// A hidden view changes its frame without redrawing anything.
	top->Hide();
	// Hiding the view asks for a redraw itself, so the pending area is dropped and the count read
	// again before the move.
	YWindowInspector::ForgetUpdates(window);
	updates = QueuedUpdates(window);
	top->MoveTo(100, 100);
	EXPECT_FALSE(window->NeedsUpdate());
	EXPECT_EQ(QueuedUpdates(window), updates);
	QuitWindow(window);
}

TEST(ViewGeometry, MovingAnEarlierSiblingUncoversTheLaterOnes)
{
	RecordingApp app;
	YWindow *window = NewWindow();
	YView *front = new YView(YRect(0, 0, 49, 99), "front", Y_FOLLOW_NONE, 0);
	YView *back = new YView(YRect(0, 0, 99, 99), "back", Y_FOLLOW_NONE, 0);
	window->AddChild(front);
	window->AddChild(back);
	// The child added first lies in front: "front" covers x from 0 to 49 and hides that part of
	// "back".
	EXPECT_FALSE(back->VisibleFrameRegion().Contains(YPoint(30, 30)));
	// "front" now covers x from 60 on, so 30 is free and 70 is hidden. Shrunk to (60,0,69,9)
	// below, it frees (70,30) and still hides (65,5).
	front->MoveTo(60, 0);
	EXPECT_TRUE(back->VisibleFrameRegion().Contains(YPoint(30, 30)));
	EXPECT_FALSE(back->VisibleFrameRegion().Contains(YPoint(70, 30)));
	front->ResizeTo(9, 9);
	EXPECT_TRUE(back->VisibleFrameRegion().Contains(YPoint(70, 30)));
	EXPECT_FALSE(back->VisibleFrameRegion().Contains(YPoint(65, 5)));
	QuitWindow(window);
}

TEST(ViewGeometry, AnInvalidFrameIsStoredAsGiven)
{
	RecordingApp app;
	YWindow *window = NewWindow();
	YView *view = new YView(YRect(10, 10, 29, 29), "view", Y_FOLLOW_NONE, 0);
	window->AddChild(view);
	YWindowInspector::ForgetUpdates(window);
	// Width -5 puts the right edge at 5, left of the left edge at 10. The frame is neither clamped
	// nor swapped, and such a view counts as not visible.
	view->ResizeTo(-5, 3);
	EXPECT_EQ(view->Frame(), YRect(10, 10, 5, 13));
	EXPECT_FALSE(view->IsVisible());
	// The old frame is still redrawn; the invalid new one adds nothing.
	EXPECT_EQ(YWindowInspector::ExposeRect(window), YRect(10, 10, 29, 29));
	// NaN edges are kept too, and nothing downstream trips over them.
	view->MoveTo(NAN, 0);
	view->ResizeTo(NAN, NAN);
	EXPECT_FALSE(view->Frame().IsValid());
	// The result equals a default rectangle, which could not be the case if a NaN had come
	// through, since NaN compares unequal even to itself.
	EXPECT_EQ(view->VisibleBounds(), YRect());
	QuitWindow(window);
}

// ---- preferred sizes

TEST(ViewGeometry, ResizeToPreferredKeepsTheEdgesTheModeFollows)
{
	RecordingApp app;
	struct Case {
		const char *name;
		uint32 mode;
		YPoint preferred;
		YRect frame;
		Texts messages;
	} cases[] = {
		{"left and top", Y_FOLLOW_LEFT | Y_FOLLOW_TOP, YPoint(30, 10),
			YRect(10, 10, 40, 20), {"resized 30 10 (10,10)"}},
		{"none", Y_FOLLOW_NONE, YPoint(30, 10), YRect(10, 10, 40, 20), {"resized 30 10 (10,10)"}},
		{"right and bottom", Y_FOLLOW_RIGHT | Y_FOLLOW_BOTTOM, YPoint(30, 10),
			YRect(0, 20, 30, 30), {"resized 30 10 (10,10)", "moved 30 10 (0,20)"}},
		{"both centres", Y_FOLLOW_H_CENTER | Y_FOLLOW_V_CENTER, YPoint(30, 10),
			YRect(5, 15, 35, 25), {"resized 30 10 (10,10)", "moved 30 10 (5,15)"}},
		{"left and right keep both edges", Y_FOLLOW_LEFT_RIGHT, YPoint(30, 10),
			YRect(10, 10, 30, 20), {"resized 20 10 (10,10)"}},
		{"a negative width keeps the width", Y_FOLLOW_NONE, YPoint(-1, 4),
			YRect(10, 10, 30, 14), {"resized 20 4 (10,10)"}},
		{"both negative: nothing", Y_FOLLOW_NONE, YPoint(-1, -1), YRect(10, 10, 30, 30), {}},
		{"the current size: nothing", Y_FOLLOW_NONE, YPoint(20, 20), YRect(10, 10, 30, 30), {}},
		{"all edges kept: nothing", Y_FOLLOW_ALL, YPoint(5, 5), YRect(10, 10, 30, 30), {}},
	};
	// The old size is 20 by 20. With right and bottom followed, the edges at 30 stay, so 30 by 10
	// starts at (0,20); with both centres, the middle (20,20) stays, so it starts at (5,15). The
	// size changes first and the position second, so "resized" still has the old corner (10,10),
	// the reverse of the order in a relayout.
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		FrameView view(YRect(10, 10, 30, 30), c.mode);
		view.fPreferred = c.preferred;
		view.ResizeToPreferred();
		EXPECT_EQ(Text(view.Frame()), Text(c.frame));
		EXPECT_EQ(view.Take(), c.messages);
	}
	// A frame that is already invalid is left alone, even though the preferred size is a valid
	// one.
	FrameView invalid(YRect(10, 10, 5, 5));
	invalid.fPreferred = YPoint(3, 3);
	invalid.ResizeToPreferred();
	EXPECT_EQ(invalid.Frame(), YRect(10, 10, 5, 5));
	// The plain view prefers its current size.
	YView plain(YRect(0, 0, 9, 4), "plain", Y_FOLLOW_NONE, 0);
	float width = -1, height = -1;
	plain.GetPreferredSize(&width, &height);
	EXPECT_EQ(width, 9);
	EXPECT_EQ(height, 4);
	plain.GetPreferredSize(nullptr, nullptr);
}

// ---- scrolling

TEST(ViewGeometry, ScrollingMovesTheChildrenAndRedrawsWhatTheViewShows)
{
	RecordingApp app;
	YWindow *window = NewWindow(YRect(0, 0, 199, 199));
	YView *top = new YView(YRect(10, 10, 109, 109), "top", Y_FOLLOW_NONE, 0);
	YView *child = new YView(YRect(0, 0, 49, 49), "child", Y_FOLLOW_NONE, 0);
	top->AddChild(child);
	window->AddChild(top);
	YWindowInspector::ForgetUpdates(window);
	int32 updates = QueuedUpdates(window);

	// A negative offset moves the content up. The view now shows y from 30 to 129, so of the
	// child's 0 to 49 only 30 to 49 remain, and the child's origin goes from 10 to -20 in the
	// window.
	top->ScrollTo(YPoint(0, -30));
	EXPECT_EQ(YViewInspector::Origin(child), YPoint(10, -20));
	// Only the part of the child still inside its parent is visible.
	EXPECT_EQ(YViewInspector::VisibleRegion(child).Frame(), YRect(0, 30, 49, 49));
	EXPECT_EQ(top->VisibleBounds(), YRect(0, 30, 99, 129));
	// Everything the view shows, in window coordinates: its frame.
	EXPECT_EQ(YWindowInspector::ExposeRect(window), YRect(10, 10, 109, 109));
	EXPECT_EQ(QueuedUpdates(window), updates + 1);

	// ScrollBy adds to the offset, which becomes (5,-30). The view's corner (10,10) in the window
	// is therefore (-5,30) in its own coordinates.
	top->ScrollBy(5, 0);
	EXPECT_EQ(top->ConvertFromParent(YPoint(10, 10)), YPoint(-5, 30));
	EXPECT_EQ(YViewInspector::Origin(child), YPoint(15, -20));
	YWindowInspector::ForgetUpdates(window);
	updates = QueuedUpdates(window);
	// The offset is already (5,-30), so nothing is redrawn and no update is queued.
	top->ScrollTo(5, -30);
	EXPECT_FALSE(window->NeedsUpdate());
	EXPECT_EQ(QueuedUpdates(window), updates);
	QuitWindow(window);
}

TEST(ViewGeometry, FarAndNaNScrollOffsetsAreHandledWithoutOverflow)
{
	RecordingApp app;
	YWindow *window = NewWindow();
	YView *top = new YView(YRect(0, 0, 99, 99), "top", Y_FOLLOW_NONE, 0);
	YView *child = new YView(YRect(0, 0, 49, 49), "child", Y_FOLLOW_NONE, 0);
	top->AddChild(child);
	window->AddChild(top);
	// Far beyond what a 32-bit integer coordinate can hold. The child ends up outside what its
	// parent shows, and the conversion still gives exactly 0, because the same float is added and
	// taken away.
	top->ScrollTo(0, -1e12f);
	EXPECT_FALSE(child->IsVisible());
	EXPECT_EQ(top->ConvertToWindow(YPoint(0, 1e12f)), YPoint(0, 0));
	// The sum 2e38 still fits into a float. These steps have no checks of their own; what counts
	// is that they return and leave nothing behind.
	top->ScrollTo(1e38f, 1e38f);
	top->ScrollBy(1e38f, 1e38f);
	top->ScrollTo(NAN, 0);
	// ScrollTo sets the offset and does not add to it, so the NaN is replaced and the child's
	// visible region is complete again.
	top->ScrollTo(0, 0);
	EXPECT_TRUE(child->IsVisible());
	EXPECT_EQ(YViewInspector::VisibleRegion(child).Frame(), YRect(0, 0, 49, 49));
	QuitWindow(window);
}

}	// namespace
