// The view tree: adding, removing, order, finding, attaching and detaching with their hooks,
// ownership, visible regions of siblings, the focus and the pulse list.

#include <gtest/gtest.h>

#include <yolxx/app/Message.h>
#include <yolxx/app/MessageRunner.h>
#include <yolxx/graphics/GraphicsEngine.h>
#include <yolxx/interface/View.h>
#include <yolxx/interface/Window.h>

#include "app/MessagingTestUtil.h"
#include "interface/InterfaceTestUtil.h"

using namespace interface_test;
using messaging_test::OutputCapture;
using recording::TheLog;
using Hooks = std::vector<std::string>;

namespace {

// Builds small view trees from plain YViews and from HookViews that write each hook call to a
// HookLog, changes them through a parent or a window, and compares links, hook order and regions
// with exact expectations. HookLog::Take returns the entries and empties the log, so an
// expectation covers just what happened since the Take before it. Adding a view hands it to its
// parent or window, which deletes it with itself; a view that has been removed belongs to the test
// again, which must delete it. The later tests follow how a change in the tree reaches visible
// regions, update areas, the focus and the pulse runner.
YWindow *
NewWindow(YRect frame = YRect(0, 0, 99, 99))
{
	return new YWindow(frame, "tree", Y_TITLED_WINDOW, 0);
}

TEST(ViewTree, ChildrenKeepTheirOrderAndSiblingLinks)
{
	// Declared before the views so that it is destroyed after them, locals going in reverse order.
	// A YView constructor ends the process when there is no application.
	RecordingApp app;
	YView parent(YRect(0, 0, 50, 50), "parent", Y_FOLLOW_NONE, 0);
	YView *a = new YView(YRect(), "a", 0, 0);
	YView *b = new YView(YRect(), "b", 0, 0);
	YView *c = new YView(YRect(), "c", 0, 0);
	parent.AddChild(a);
	parent.AddChild(c);
	// The second argument is the sibling to insert before: a, c becomes a, b, c.
	parent.AddChild(b, c);
	ASSERT_EQ(parent.CountChildren(), 3);
	EXPECT_EQ(parent.ChildAt(0), a);
	EXPECT_EQ(parent.ChildAt(1), b);
	EXPECT_EQ(parent.ChildAt(2), c);
	// An index past either end gives a null pointer, so callers may walk the children until they
	// meet one.
	EXPECT_EQ(parent.ChildAt(3), nullptr);
	EXPECT_EQ(parent.ChildAt(-1), nullptr);
	EXPECT_EQ(a->PreviousSibling(), nullptr);
	EXPECT_EQ(a->NextSibling(), b);
	EXPECT_EQ(b->PreviousSibling(), a);
	EXPECT_EQ(b->NextSibling(), c);
	EXPECT_EQ(c->PreviousSibling(), b);
	EXPECT_EQ(c->NextSibling(), nullptr);
	EXPECT_EQ(b->Parent(), &parent);
	EXPECT_EQ(b->Ancestor(), &parent);
	// A view without a parent is its own ancestor, so the result is not null for a root.
	EXPECT_EQ(parent.Ancestor(), &parent);
	EXPECT_EQ(b->Window(), nullptr);

	EXPECT_TRUE(parent.RemoveChild(b));
	EXPECT_EQ(a->NextSibling(), c);
	EXPECT_EQ(c->PreviousSibling(), a);
	EXPECT_EQ(b->Parent(), nullptr);
	// Removal must clear the links of the removed view as well as close the gap between its
	// neighbours; old links would lead back into a tree it has left.
	EXPECT_EQ(b->NextSibling(), nullptr);
	EXPECT_EQ(b->PreviousSibling(), nullptr);
	EXPECT_FALSE(parent.RemoveChild(b));
	EXPECT_FALSE(parent.RemoveChild(nullptr));
	// A view with no parent and no window has nothing to leave, and says so by returning false.
	EXPECT_FALSE(b->RemoveSelf());
	EXPECT_TRUE(c->RemoveSelf());
	EXPECT_EQ(parent.CountChildren(), 1);
	// Removed views are no longer the parent's to delete. The view a is still a child and goes
	// with the parent.
	delete b;
	delete c;
}

TEST(ViewTree, AddingRefusesWhatCannotJoinWithAWarning)
{
	RecordingApp app;
	YWindow *window = NewWindow();
	YView parent(YRect(), "parent", 0, 0);
	YView other(YRect(), "other", 0, 0);
	YView *child = new YView(YRect(), "child", 0, 0);
	YView *stranger = new YView(YRect(), "stranger", 0, 0);
	YView *topLevel = new YView(YRect(), "top", 0, 0);
	parent.AddChild(child);
	other.AddChild(stranger);
	window->AddChild(topLevel);
	// It has no parent and no window, so it could join; in the cases that use it only the before
	// argument is wrong, as stranger is a child of other.
	YView loose(YRect(), "loose", 0, 0);

	struct Case {
		const char *name;
		YView *child;
		YView *before;
	} cases[] = {
		{"NULL", nullptr, nullptr},
		{"a view that has a parent", stranger, nullptr},
		{"a view in a window", topLevel, nullptr},
		{"before from another parent", &loose, stranger},
		{"the view itself", &parent, nullptr},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		OutputCapture output;
		parent.AddChild(c.child, c.before);
		// Comparing the whole text, colour codes included, also proves that each refusal warns
		// exactly once.
		EXPECT_EQ(output.Text(), "\033[32mWarning: [INTERFACE]: AddChild --- Unable to add child."
			"\033[0m\n");
		EXPECT_EQ(parent.CountChildren(), 1);
	}
	// A view cannot take in its own ancestor: the tree would become a loop.
	{
		OutputCapture output;
		child->AddChild(&parent);
		EXPECT_NE(output.Text().find("Unable to add child."), std::string::npos);
		EXPECT_EQ(child->CountChildren(), 0);
		// The refusal must come before any link is set, or parent would now point at its own
		// child.
		EXPECT_EQ(parent.Parent(), nullptr);
	}
	// The window's own refusals return false.
	{
		OutputCapture output;
		// The child still belongs to parent, and in the next call stranger is no top-level view of
		// this window, so both must fail.
		EXPECT_FALSE(window->AddChild(child));
		EXPECT_FALSE(window->AddChild(&loose, stranger));
		EXPECT_NE(output.Text().find("Unable to add child."), std::string::npos);
	}
	EXPECT_TRUE(window->Lock());
	window->Quit();
}

TEST(ViewTree, SubtreesAttachParentsFirstAndDetachDeepestFirst)
{
	RecordingApp app;
	// Views write to the log even from their destructors, so it has to outlive the window that
	// deletes them.
	HookLog log;
	YWindow *window = NewWindow();
	HookView *top = new HookView("top", &log);
	HookView *child = new HookView("child", &log);
	HookView *grand = new HookView("grand", &log);
	HookView *great = new HookView("great", &log);
	grand->AddChild(great);
	child->AddChild(grand);
	// Joining views outside a window calls no attach hooks; they wait until the subtree meets a
	// window.
	EXPECT_EQ(log.Take(), Hooks{});

	EXPECT_TRUE(window->AddChild(top));
	EXPECT_EQ(log.Take(), (Hooks{"top.AttachedToWindow", "top.AllAttached"}));
	top->AddChild(child);
	// One walk does both: AttachedToWindow is called on the way down and AllAttached on the way
	// back up, so a view's AllAttached can count on its whole subtree being attached.
	EXPECT_EQ(log.Take(), (Hooks{"child.AttachedToWindow", "grand.AttachedToWindow",
		"great.AttachedToWindow", "great.AllAttached", "grand.AllAttached", "child.AllAttached"}));
	for (YView *view : {(YView *)top, (YView *)child, (YView *)grand, (YView *)great}) {
		EXPECT_EQ(view->Window(), window);
		// Each attached view is also a handler of the window, whatever its depth, so it has an
		// index there.
		EXPECT_GE(window->IndexOf(view), 0);
	}

	EXPECT_TRUE(top->RemoveChild(child));
	// The parent hears of the removal first, while the subtree is still attached. Then each view
	// gets AllDetached before DetachedFromWindow, children before their parent.
	EXPECT_EQ(log.Take(), (Hooks{"top.ChildRemoving child", "great.AllDetached",
		"great.DetachedFromWindow", "grand.AllDetached", "grand.DetachedFromWindow",
		"child.AllDetached", "child.DetachedFromWindow"}));
	for (YView *view : {(YView *)child, (YView *)grand, (YView *)great}) {
		EXPECT_EQ(view->Window(), nullptr);
		EXPECT_EQ(view->Looper(), nullptr);
		// Origin and region are relative to the window that was left, so they are reset along with
		// the window pointer.
		EXPECT_EQ(YViewInspector::Origin(view), YPoint(0, 0));
		EXPECT_EQ(YViewInspector::VisibleRegion(view).CountRects(), 0);
	}
	// Detaching leaves the subtree itself whole, which is why it can be added again below without
	// rebuilding.
	EXPECT_EQ(child->CountChildren(), 1);

	// The same subtree as a top-level view of the window.
	EXPECT_TRUE(window->AddChild(child, top));
	EXPECT_EQ(window->ChildAt(0), child);
	EXPECT_EQ(child->NextSibling(), top);
	EXPECT_EQ(log.Take(), (Hooks{"child.AttachedToWindow", "grand.AttachedToWindow",
		"great.AttachedToWindow", "great.AllAttached", "grand.AllAttached", "child.AllAttached"}));
	EXPECT_TRUE(child->RemoveSelf());
	// There is no ChildRemoving entry this time, since a top-level view has no parent view to
	// tell.
	EXPECT_EQ(log.Take(), (Hooks{"great.AllDetached", "great.DetachedFromWindow",
		"grand.AllDetached", "grand.DetachedFromWindow", "child.AllDetached",
		"child.DetachedFromWindow"}));
	EXPECT_EQ(top->PreviousSibling(), nullptr);
	EXPECT_FALSE(window->RemoveChild(child));
	delete child;
	log.Take();
	EXPECT_TRUE(window->Lock());
	window->Quit();
}

TEST(ViewTree, FindViewSearchesDepthFirstInChildOrder)
{
	RecordingApp app;
	YView root(YRect(), "root", 0, 0);
	YView *a = new YView(YRect(), "a", 0, 0);
	YView *deep = new YView(YRect(), "x", 0, 0);
	YView *later = new YView(YRect(), "x", 0, 0);
	YView *unnamed = new YView(YRect(), nullptr, 0, 0);
	a->AddChild(deep);
	root.AddChild(a);
	root.AddChild(later);
	root.AddChild(unnamed);
	// Both deep and later are named "x". The search goes down into a before it looks at a's next
	// sibling, so the deeper view wins.
	EXPECT_EQ(root.FindView("x"), deep);
	EXPECT_EQ(root.FindView("a"), a);
	// The view that is asked is not part of its own search; only its descendants are.
	EXPECT_EQ(root.FindView("root"), nullptr);
	EXPECT_EQ(root.FindView(nullptr), unnamed);
	EXPECT_EQ(root.FindView(""), unnamed);
	EXPECT_EQ(root.FindView("none"), nullptr);

	YWindow *window = NewWindow();
	YView *top = new YView(YRect(), "top", 0, 0);
	window->AddChild(top);
	// It must leave root first, as AddChild refuses a view that already has a parent.
	root.RemoveChild(a);
	top->AddChild(a);
	// Unlike a view, a window does find its top-level views, because they stand below it.
	EXPECT_EQ(window->FindView("top"), top);
	EXPECT_EQ(window->FindView("x"), deep);
	EXPECT_EQ(window->FindView("none"), nullptr);
	EXPECT_TRUE(window->Lock());
	window->Quit();
}

TEST(ViewTree, SiblingsAreChildrenOfOneParentOrTopLevelViewsOfOneWindow)
{
	RecordingApp app;
	YWindow *window = NewWindow();
	YWindow *otherWindow = NewWindow();
	YView *top1 = new YView(YRect(), "1", 0, 0);
	YView *top2 = new YView(YRect(), "2", 0, 0);
	YView *elsewhere = new YView(YRect(), "3", 0, 0);
	YView *child1 = new YView(YRect(), "c1", 0, 0);
	YView *child2 = new YView(YRect(), "c2", 0, 0);
	window->AddChild(top1);
	window->AddChild(top2);
	otherWindow->AddChild(elsewhere);
	top1->AddChild(child1);
	top1->AddChild(child2);
	YView loose1(YRect(), "l1", 0, 0), loose2(YRect(), "l2", 0, 0);
	// Equal parents are not enough: a view is not its own sibling, and two loose views, whose
	// parent and window are both null, must not match on those nulls.
	struct Case {
		const char *name;
		YView *view, *other;
		bool sibling;
	} cases[] = {
		{"children of one parent", child1, child2, true},
		{"top-level views of one window", top1, top2, true},
		{"top-level views of two windows", top1, elsewhere, false},
		{"a child and a top-level view", child1, top2, false},
		{"itself", top1, top1, false},
		{"NULL", top1, nullptr, false},
		{"views in no tree", &loose1, &loose2, false},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		EXPECT_EQ(c.view->IsSibling(c.other), c.sibling);
	}
	for (YWindow *w : {window, otherWindow}) {
		EXPECT_TRUE(w->Lock());
		w->Quit();
	}
}

TEST(ViewTree, AWindowDeletesItsViewsLastFirst)
{
	RecordingApp app;
	HookLog log;
	YWindow *window = NewWindow();
	HookView *first = new HookView("first", &log);
	HookView *second = new HookView("second", &log);
	second->AddChild(new HookView("second.a", &log));
	second->AddChild(new HookView("second.b", &log));
	window->AddChild(first);
	window->AddChild(second);
	log.Take();
	// The window takes its top-level views one at a time: second is detached and deleted with its
	// children before first is even detached.
	delete window;
	// Each subtree detaches in child order, deepest first; deletion goes last first.
	EXPECT_EQ(log.Take(), (Hooks{"second.a.AllDetached", "second.a.DetachedFromWindow",
		"second.b.AllDetached", "second.b.DetachedFromWindow", "second.AllDetached",
		"second.DetachedFromWindow", "second.~", "second.b.~", "second.a.~",
		"first.AllDetached", "first.DetachedFromWindow", "first.~"}));
	// Then the engine objects.
	std::vector<std::string> texts = TheLog().Texts();
	// The engine's log is separate from the view log, so this shows that the engine window was
	// destroyed, not when.
	EXPECT_NE(std::find(texts.begin(), texts.end(), "window1.~()"), texts.end());
}

TEST(ViewTree, AViewDeletedWhileAttachedLeavesItsRunningWindowFirst)
{
	RecordingApp app;
	HookLog log;
	YWindow *window = NewWindow();
	HookView *top = new HookView("top", &log);
	HookView *child = new HookView("child", &log);
	child->AddChild(new HookView("child.a", &log));
	child->AddChild(new HookView("child.b", &log));
	window->AddChild(top);
	top->AddChild(child);
	window->Show();
	// Show starts the window's looper; the delete below has to meet a window that is already
	// running.
	ASSERT_TRUE(WaitUntil([&] { return window->IsRunning(); }));
	// Taken with the whole tree attached. Deleting child takes away three handlers: itself,
	// child.a and child.b.
	int32 handlers = window->CountHandlers();
	log.Take();
	{
		// The destructor locks the running window itself.
		OutputCapture output;
		delete child;
		EXPECT_NE(output.Text().find("[INTERFACE]: YView --- It's recommended that remove self "
			"from parent before delete."), std::string::npos);
	}
	// The derived part of the view being deleted is gone (its own detach hooks are YView's);
	// its children still report, and go last first.
	EXPECT_EQ(log.Take(), (Hooks{"child.~", "top.ChildRemoving child", "child.a.AllDetached",
		"child.a.DetachedFromWindow", "child.b.AllDetached", "child.b.DetachedFromWindow",
		"child.b.~", "child.a.~"}));
	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(top->CountChildren(), 0);
	EXPECT_EQ(window->CountHandlers(), handlers - 3);
	window->Quit();
}

TEST(ViewTree, ArchivesHoldOnlyTheHandlerAndTheClass)
{
	RecordingApp app;
	YView view(YRect(1, 2, 3, 4), "archived", Y_FOLLOW_ALL, Y_WILL_DRAW);
	YMessage archive;
	EXPECT_EQ(view.Archive(&archive), Y_OK);
	EXPECT_EQ(view.Archive(nullptr), Y_ERROR);
	const char *last = nullptr;
	int32 count = 0;
	while (archive.FindString("class", count, &last))
		count++;
	ASSERT_GT(count, 0);
	// The loop ended on a lookup that failed, so the last entry is read again by its index instead
	// of trusting what that call left in the pointer.
	archive.FindString("class", count - 1, &last);
	// The archive holds one class name per level, and the most derived one comes last.
	EXPECT_STREQ(last, "YView");
	YArchivable *made = YView::Instantiate(&archive);
	YView *copy = dynamic_cast<YView *>(made);
	ASSERT_NE(copy, nullptr);
	// Nothing of the view's own comes back, and no context is made.
	EXPECT_EQ(copy->Frame(), YRect());
	// The archived view had Y_WILL_DRAW, so zero here shows that the flags were not stored.
	EXPECT_EQ(copy->Flags(), 0u);
	EXPECT_EQ(YGraphicsEngine::GetContext(copy), nullptr);
	EXPECT_NE(YGraphicsEngine::GetContext(&view), nullptr);
	EXPECT_EQ(YGraphicsEngine::GetContext(nullptr), nullptr);
	delete copy;
	YMessage other;
	other.AddString("class", "YHandler");
	// An archive that does not name YView is refused with a null pointer.
	EXPECT_EQ(YView::Instantiate(&other), nullptr);
}

TEST(ViewTreeDeathTest, AViewNeedsAnApplicationWithAnEngineAndAContext)
{
	// This style runs the test program afresh for each death check instead of going on in a forked
	// copy, which is unreliable once threads exist.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_DEATH(YView(YRect(), "v", 0, 0), "View must created within a application which has "
		"graphics-engine!");
	// The application and the injected failure live inside the statement, so they exist only in
	// the child process and cannot disturb later tests.
	EXPECT_DEATH({
		RecordingApp app;
		TheLog().Fail("engine.CreateContext");
		YView view(YRect(), "v", 0, 0);
	}, "YView --- Unable to create draw context!");
}

// ---- visible regions, focus and pulses as the tree changes

TEST(ViewTree, EarlierSiblingsCoverLaterOnesWithAPixelOfMargin)
{
	RecordingApp app;
	YWindow *window = NewWindow(YRect(0, 0, 99, 99));
	YView *front = new YView(YRect(10, 10, 49, 49), "front", 0, 0);
	YView *back = new YView(YRect(0, 0, 99, 99), "back", 0, 0);
	window->AddChild(back);
	EXPECT_TRUE(YViewInspector::VisibleRegion(back).Contains(YPoint(30, 30)));
	// Added in front: the later sibling is recomputed.
	window->AddChild(front, back);
	const YRegion &region = YViewInspector::VisibleRegion(back);
	EXPECT_EQ(region.Frame(), YRect(0, 0, 99, 99));
	for (YPoint inside : {YPoint(8, 8), YPoint(51, 51), YPoint(0, 99)})
		EXPECT_TRUE(region.Contains(inside)) << inside.x << "," << inside.y;
	// The front view covers 10 to 49, and with its margin 9 to 50. So 9.5 and 49.5 are covered
	// although both lie outside its frame, while 8 and 51 above stay visible.
	for (YPoint covered : {YPoint(9.5, 9.5), YPoint(30, 30), YPoint(49.5, 49.5)})
		EXPECT_FALSE(region.Contains(covered)) << covered.x << "," << covered.y;
	EXPECT_TRUE(YViewInspector::VisibleRegion(front).Contains(YPoint(30, 30)));
	EXPECT_EQ(window->FindView(YPoint(30, 30)), front);
	EXPECT_EQ(window->FindView(YPoint(80, 80)), back);
	EXPECT_EQ(window->FindView(YPoint(200, 80)), nullptr);

	// The context clips to the region in window coordinates.
	const YRegion *clipping = YGraphicsEngine::GetContext(back)->Clipping();
	// The back view starts at (0, 0), so here its own coordinates and those of the window are the
	// same numbers.
	EXPECT_FALSE(clipping->Contains(YPoint(30, 30)));
	EXPECT_TRUE(clipping->Contains(YPoint(80, 80)));

	// Hiding the front view gives the back one its whole frame; removing it does too.
	front->Hide();
	EXPECT_TRUE(YViewInspector::VisibleRegion(back).Contains(YPoint(30, 30)));
	EXPECT_TRUE(front->IsHidden());
	EXPECT_FALSE(front->IsVisible());
	front->Show();
	EXPECT_FALSE(YViewInspector::VisibleRegion(back).Contains(YPoint(30, 30)));
	EXPECT_TRUE(window->RemoveChild(front));
	EXPECT_TRUE(YViewInspector::VisibleRegion(back).Contains(YPoint(30, 30)));
	delete front;

	// A child is clipped to its parent; under a hidden parent it has no region at all.
	YView *child = new YView(YRect(90, 90, 120, 120), "child", 0, 0);
	back->AddChild(child);
	// The child reaches to 120 but its parent ends at 99, leaving 90 to 99. Less its origin of 90,
	// that is 0 to 9 in its own coordinates.
	EXPECT_EQ(YViewInspector::VisibleRegion(child).Frame(), YRect(90, 90, 99, 99));
	EXPECT_EQ(YViewInspector::Origin(child), YPoint(90, 90));
	EXPECT_EQ(child->VisibleBounds(), YRect(0, 0, 9, 9));
	back->Hide();
	EXPECT_TRUE(child->IsHidden());
	// IsHidden looks at the parents too, while the view's own flag stays clear, so showing the
	// parent again is enough to bring the child back.
	EXPECT_FALSE(YViewInspector::HiddenFlag(child));
	EXPECT_EQ(child->VisibleFrame(), YRect());
	EXPECT_TRUE(window->Lock());
	window->Quit();
}

TEST(ViewTree, AttachingInvalidatesWhatTheViewShows)
{
	RecordingApp app;
	YWindow *window = NewWindow(YRect(0, 0, 99, 99));
	YView *view = new YView(YRect(10, 20, 29, 39), "view", 0, 0);
	EXPECT_FALSE(window->NeedsUpdate());
	window->AddChild(view);
	EXPECT_EQ(YWindowInspector::ExposeRect(window), YRect(10, 20, 29, 39));
	EXPECT_TRUE(window->NeedsUpdate());
	// Without this the area from attaching would still be there, and the same rectangle expected
	// below would prove nothing about detaching.
	YWindowInspector::ForgetUpdates(window);
	// Detaching invalidates the area it leaves.
	view->RemoveSelf();
	EXPECT_EQ(YWindowInspector::ExposeRect(window), YRect(10, 20, 29, 39));
	delete view;
	EXPECT_TRUE(window->Lock());
	window->Quit();
}

TEST(ViewTree, TheFocusMovesAndLeavesWithTheView)
{
	RecordingApp app;
	HookLog log;
	YWindow *window = NewWindow();
	HookView *first = new HookView("first", &log);
	HookView *second = new HookView("second", &log);
	first->fReportFocus = second->fReportFocus = true;
	window->AddChild(first);
	window->AddChild(second);
	log.Take();
	first->MakeFocus(true);
	EXPECT_EQ(window->CurrentFocus(), first);
	EXPECT_EQ(window->PreferredHandler(), first);
	second->MakeFocus(true);
	// The old focus is told from within the new one's MakeFocus(true), so its MakeFocus(false)
	// comes last.
	EXPECT_EQ(log.Take(), (Hooks{"first.MakeFocus(true)", "second.MakeFocus(true)",
		"first.MakeFocus(false)"}));
	EXPECT_EQ(window->CurrentFocus(), second);
	EXPECT_TRUE(second->IsFocus());
	EXPECT_FALSE(first->IsFocus());
	second->RemoveSelf();
	// The focus does not fall back to first; it stays empty until some view asks for it.
	EXPECT_EQ(window->CurrentFocus(), nullptr);
	EXPECT_EQ(window->PreferredHandler(), nullptr);
	delete second;
	EXPECT_TRUE(window->Lock());
	window->Quit();
}

TEST(ViewTree, ShownViewsThatNeedPulsesAreOnThePulseList)
{
	RecordingApp app;
	YWindow *window = NewWindow();
	YView *pulsing = new YView(YRect(0, 0, 9, 9), "pulsing", 0, Y_PULSE_NEEDED);
	YView *quiet = new YView(YRect(0, 0, 9, 9), "quiet", 0, 0);
	window->AddChild(pulsing);
	window->AddChild(quiet);
	// A reference to the window's own list, so the checks below see later changes without fetching
	// it again.
	const YList &pulses = YWindowInspector::PulseViews(window);
	// Being on the list depends on the view, not on the window being shown; the runner's count is
	// what holds the pulses back.
	EXPECT_EQ(pulses.CountItems(), 1);
	EXPECT_TRUE(pulses.HasItem(pulsing));
	auto count = [&] {
		// Starts at a value that no check expects, so a GetInfo that sets nothing would be
		// noticed. The runner's count is -1 for sending without end and 0 for sending nothing.
		int32 value = 99;
		int64 interval;
		YWindowInspector::PulseRunner(window)->GetInfo(&interval, &value);
		return value;
	};
	ASSERT_NE(YWindowInspector::PulseRunner(window), nullptr);
	EXPECT_EQ(window->PulseRate(), 500000);
	// Nothing is sent while the window is hidden.
	EXPECT_EQ(count(), 0);
	window->Show();
	// Held until Quit, so the window's own thread cannot change the list or the runner between a
	// step and its check.
	EXPECT_TRUE(window->Lock());
	EXPECT_EQ(count(), -1);
	pulsing->Hide();
	EXPECT_EQ(pulses.CountItems(), 0);
	EXPECT_EQ(count(), 0);
	// Hiding and showing makes the window look at the view again; without the pulse flag it must
	// still stay off the list.
	quiet->Hide();
	quiet->Show();
	EXPECT_EQ(pulses.CountItems(), 0);
	// The flag takes effect at once on a view that is already shown, and the runner starts again
	// because the list is no longer empty.
	quiet->SetFlags(Y_PULSE_NEEDED);
	EXPECT_TRUE(pulses.HasItem(quiet));
	EXPECT_EQ(count(), -1);
	// A rate of zero stops the sending though quiet still wants pulses, and a new rate resumes it
	// without the view being added again.
	window->SetPulseRate(0);
	EXPECT_EQ(window->PulseRate(), 0);
	EXPECT_EQ(count(), 0);
	window->SetPulseRate(100000);
	EXPECT_EQ(count(), -1);
	quiet->RemoveSelf();
	EXPECT_EQ(pulses.CountItems(), 0);
	// The rate is still 100000; it is the empty list that stops the runner.
	EXPECT_EQ(count(), 0);
	delete quiet;
	window->Quit();
}

}	// namespace
