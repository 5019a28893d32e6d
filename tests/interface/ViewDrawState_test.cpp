// The drawing state: inherited colours, what reaches the graphics context and when (read from
// the recording engine's log), fonts by mask, square points, and saved states pushed and popped.

#include <math.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <yolxx/graphics/Font.h>
#include <yolxx/graphics/GraphicsEngine.h>
#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/interface/View.h>
#include <yolxx/interface/Window.h>
#include <yolxx/render/RenderDefs.h>

#include "app/MessagingTestUtil.h"
#include "interface/InterfaceTestUtil.h"
#include "support/Alloc.h"

using namespace interface_test;
using messaging_test::OutputCapture;
using recording::ColorText;
using recording::TheLog;
using Texts = std::vector<std::string>;

namespace {

YWindow *
NewWindow(YRect frame = YRect(0, 0, 99, 99))
{
	// The caller has to end the window itself, through QuitWindow() or with its own Lock() and
	// Quit().
	return new YWindow(frame, "state", Y_TITLED_WINDOW, 0);
}

void
QuitWindow(YWindow *window)
{
	// Quit() is called with the window locked, so the lock is taken first. The tests use neither
	// the window nor its views after this.
	EXPECT_TRUE(window->Lock());
	window->Quit();
}

// The calls the view's context got since the mark, without the context's name.
Texts
ContextCalls(YView *view, size_t mark)
{
	Texts calls;
	// Log entries read "name.Call(arguments)". Everything up to the first dot is cut off, so
	// "name.SetPenSize(1)" becomes "SetPenSize(1)". This relies on context names without a dot in
	// them.
	for (const std::string &text : TheLog().TextsOf({recording::ContextOf(view)->Name()}, mark))
		calls.push_back(text.substr(text.find('.') + 1));
	return calls;
}

// ---- colours

TEST(ViewDrawState, UnsetColoursComeFromTheParentsThenTheWindowsBackground)
{
	RecordingApp app;
	YWindow *window = NewWindow();
	window->SetBackgroundColor(240, 240, 235);
	YView *top = new YView(YRect(0, 0, 49, 49), "top", Y_FOLLOW_NONE, 0);
	YView *child = new YView(YRect(0, 0, 9, 9), "child", Y_FOLLOW_NONE, 0);
	YView *grandchild = new YView(YRect(0, 0, 4, 4), "grandchild", Y_FOLLOW_NONE, 0);
	// The tree is joined from the bottom up, before there is a window. The colours expected below
	// can therefore not be settled when a view joins its parent; they have to follow what is above
	// it later.
	child->AddChild(grandchild);
	top->AddChild(child);
	window->AddChild(top);
	for (YView *view : {top, child, grandchild}) {
		SCOPED_TRACE(view->Name());
		EXPECT_EQ(ColorText(view->ViewColor()), "(240,240,235,255)");
		EXPECT_EQ(ColorText(view->LowColor()), "(240,240,235,255)");
		// An unset high colour is the inverse of the view colour, channel by channel: 255 - 240 =
		// 15 and 255 - 235 = 20. Alpha is taken over as it is, which shows better in the
		// (245,235,225,40) expected below.
		EXPECT_EQ(ColorText(view->HighColor()), "(15,15,20,255)");
	}
	// Only the grandparent sets one: both below take it.
	top->SetViewColor(10, 20, 30, 40);
	EXPECT_EQ(ColorText(grandchild->ViewColor()), "(10,20,30,40)");
	EXPECT_EQ(ColorText(grandchild->HighColor()), "(245,235,225,40)");
	child->SetViewColor(1, 2, 3);
	EXPECT_EQ(ColorText(grandchild->ViewColor()), "(1,2,3,255)");
	// High and low colours set on the view itself end the inheritance for those two only; the view
	// colour still comes from the parent.
	grandchild->SetHighColor(7, 7, 7);
	grandchild->SetLowColor(y_rgb_color{8, 8, 8, 8});
	EXPECT_EQ(ColorText(grandchild->HighColor()), "(7,7,7,255)");
	EXPECT_EQ(ColorText(grandchild->LowColor()), "(8,8,8,8)");
	EXPECT_EQ(ColorText(grandchild->ViewColor()), "(1,2,3,255)");

	// A top-level view follows the window's background.
	window->SetBackgroundColor(200, 100, 50);
	// This view set its own colour, so the new window background must not reach it.
	EXPECT_EQ(ColorText(top->ViewColor()), "(10,20,30,40)");
	YView *other = new YView(YRect(0, 0, 9, 9), "other", Y_FOLLOW_NONE, 0);
	window->AddChild(other);
	EXPECT_EQ(ColorText(other->ViewColor()), "(200,100,50,255)");
	// The inverse follows the new background: 255 - 200 = 55, 255 - 100 = 155 and 255 - 50 = 205.
	EXPECT_EQ(ColorText(other->HighColor()), "(55,155,205,255)");

	// Out of a window and without parent: the panel background.
	YView loose(YRect(), "loose", Y_FOLLOW_NONE, 0);
	EXPECT_EQ(loose.ViewColor(), y_ui_color(Y_PANEL_BACKGROUND_COLOR));
	QuitWindow(window);
}

TEST(ViewDrawState, OnlyAChangedViewColourRedraws)
{
	RecordingApp app;
	YWindow *window = NewWindow();
	YView *view = new YView(YRect(10, 10, 29, 29), "view", Y_FOLLOW_NONE, 0);
	window->AddChild(view);
	// Drops what adding the view may have asked for, so that a later update can only come from the
	// setters under test.
	YWindowInspector::ForgetUpdates(window);
	size_t mark = TheLog().Mark();
	view->SetHighColor(1, 2, 3);
	view->SetLowColor(4, 5, 6);
	// High and low colours only matter to drawing still to come; what is on the screen does not
	// depend on them.
	EXPECT_FALSE(window->NeedsUpdate());
	view->SetViewColor(9, 9, 9);
	// The area is in window coordinates and equals the view's frame: the whole view is redrawn,
	// and nothing around it.
	EXPECT_EQ(YWindowInspector::ExposeRect(window), YRect(10, 10, 29, 29));
	YWindowInspector::ForgetUpdates(window);
	view->SetViewColor(9, 9, 9);
	EXPECT_FALSE(window->NeedsUpdate());
	// The colours reach the context only with the drawing calls.
	EXPECT_EQ(ContextCalls(view, mark), Texts{});
	QuitWindow(window);
}

TEST(ViewDrawState, SettingTheColourAViewInheritsDifferentlyRedrawsIt)
{
	RecordingApp app;
	YWindow *window = NewWindow();
	window->SetBackgroundColor(200, 100, 50);
	YView *view = new YView(YRect(10, 10, 29, 29), "view", Y_FOLLOW_NONE, 0);
	window->AddChild(view);
	YWindowInspector::ForgetUpdates(window);
	// The panel background is what an unset view colour holds inside; the view shows the
	// window's background, so taking the panel colour changes what it shows.
	view->SetViewColor(y_ui_color(Y_PANEL_BACKGROUND_COLOR));
	EXPECT_EQ(YWindowInspector::ExposeRect(window), YRect(10, 10, 29, 29));
	// Setting the colour it already inherits changes nothing on the screen.
	YView *child = new YView(YRect(0, 0, 4, 4), "child", Y_FOLLOW_NONE, 0);
	view->AddChild(child);
	// Forgotten again after AddChild(), which may itself ask for a redraw and would hide what the
	// setter does.
	YWindowInspector::ForgetUpdates(window);
	child->SetViewColor(y_ui_color(Y_PANEL_BACKGROUND_COLOR));
	EXPECT_FALSE(window->NeedsUpdate());
	QuitWindow(window);
}

// ---- what reaches the context at once

TEST(ViewDrawState, PenSizesReachTheContextRoundedHalfAwayFromZero)
{
	RecordingApp app;
	// The view keeps the size as given, while the context gets a whole number. The stored value
	// decides whether there is a call: 0.4 differs from the initial 0 and is sent, though it
	// rounds to 0. Negative and NaN sizes are stored as 0, which is no change, so nothing is sent.
	// Halves go up, 2.5 to 3, and sizes too large for the context's integer stop at 4294967295.
	struct Case {
		float size;
		float stored;
		Texts calls;
	} cases[] = {
		{-1, 0, {}},
		{NAN, 0, {}},
		{0.4f, 0.4f, {"SetPenSize(0)"}},
		{0.5f, 0.5f, {"SetPenSize(1)"}},
		{1.49f, 1.49f, {"SetPenSize(1)"}},
		{1.5f, 1.5f, {"SetPenSize(2)"}},
		{2.5f, 2.5f, {"SetPenSize(3)"}},
		{1e20f, 1e20f, {"SetPenSize(4294967295)"}},
		{INFINITY, INFINITY, {"SetPenSize(4294967295)"}},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.size);
		// A new view for each case, so that every size is compared with the initial pen size and
		// not with the one before.
		YView view(YRect(), "view", Y_FOLLOW_NONE, 0);
		size_t mark = TheLog().Mark();
		view.SetPenSize(c.size);
		EXPECT_EQ(view.PenSize(), c.stored);
		EXPECT_EQ(ContextCalls(&view, mark), c.calls);
		// The same size again changes nothing.
		mark = TheLog().Mark();
		// This has to hold for NaN too. It works because 0 was stored: a stored NaN would differ
		// from itself and count as a change each time.
		view.SetPenSize(c.size);
		EXPECT_EQ(ContextCalls(&view, mark), Texts{});
	}
}

TEST(ViewDrawState, TheDrawingModeAndThePenReachTheContextOnlyWhenTheyChange)
{
	RecordingApp app;
	YView view(YRect(), "view", Y_FOLLOW_NONE, 0);
	EXPECT_EQ(view.DrawingMode(), Y_OP_COPY);
	size_t mark = TheLog().Mark();
	// Copy is already the mode, so this call is dropped, as is the second Y_OP_ALPHA below. One of
	// three calls gets through.
	view.SetDrawingMode(Y_OP_COPY);
	view.SetDrawingMode(Y_OP_ALPHA);
	view.SetDrawingMode(Y_OP_ALPHA);
	EXPECT_EQ(view.DrawingMode(), Y_OP_ALPHA);
	view.MovePenTo(3, 4);
	view.MovePenBy(1, -1);
	EXPECT_EQ(view.PenLocation(), YPoint(4, 3));
	view.MovePenTo(YPoint(-2, 0));
	EXPECT_EQ(view.PenLocation(), YPoint(-2, 0));
	// Pen moves are kept in the view alone and leave no trace here; a line is later given its
	// start point in the call itself.
	EXPECT_EQ(ContextCalls(&view, mark), Texts{"SetDrawingMode(11)"});
	EXPECT_EQ(view.UnitsPerPixel(), 1.0f);
	EXPECT_FALSE(view.IsPrinting());
}

TEST(ViewDrawState, ASquarePointStyleIsKeptOnlyWhenTheContextTakesIt)
{
	RecordingApp app;
	YView view(YRect(), "view", Y_FOLLOW_NONE, 0);
	size_t mark = TheLog().Mark();
	view.SetSquarePointStyle(false);
	EXPECT_EQ(ContextCalls(&view, mark), Texts{});
	view.SetSquarePointStyle(true);
	EXPECT_TRUE(view.IsSquarePointStyle());
	// From here the context refuses the style. The attempt is still logged, but the view must keep
	// its old value so that both stay in agreement.
	TheLog().Fail("context.SetSquarePointStyle");
	view.SetSquarePointStyle(false);
	EXPECT_TRUE(view.IsSquarePointStyle());
	TheLog().ClearFailures();
	// Since the view still holds true, the same request counts as a change and goes out again.
	// This is why the log has "false" twice: the refused call and this one.
	view.SetSquarePointStyle(false);
	EXPECT_FALSE(view.IsSquarePointStyle());
	EXPECT_EQ(ContextCalls(&view, mark), (Texts{"SetSquarePointStyle(true)",
		"SetSquarePointStyle(false)", "SetSquarePointStyle(false)"}));
}

// ---- fonts

TEST(ViewDrawState, SetFontCopiesTheAttributesTheMaskNames)
{
	RecordingApp app;
	YView view(YRect(), "view", Y_FOLLOW_NONE, 0);
	YFont plain;
	view.GetFont(&plain);
	ASSERT_NE(plain.Engine(), nullptr);
	YFont other(plain);
	// The comparisons below need two fonts that really differ. If the family could not be set, the
	// rows without the family bit would pass for the wrong reason, so the test stops.
	ASSERT_EQ(other.SetFamilyAndStyle("times", "medium"), Y_OK);
	other.SetSize(31);
	other.SetShear(60);
	other.SetSpacing(0.5f);
	ASSERT_NE(other.Engine(), plain.Engine());

	struct Case {
		const char *name;
		uint8 mask;
		bool family;
		bool size;
		bool shear;
		bool spacing;
	} cases[] = {
		{"nothing", 0, false, false, false, false},
		{"family and style", Y_FONT_FAMILY_AND_STYLE, true, false, false, false},
		{"size", Y_FONT_SIZE, false, true, false, false},
		{"shear", Y_FONT_SHEAR, false, false, true, false},
		{"spacing", Y_FONT_SPACING, false, false, false, true},
		{"size and shear", Y_FONT_SIZE | Y_FONT_SHEAR, false, true, true, false},
		{"all", Y_FONT_ALL, true, true, true, true},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		// Puts every attribute back first; otherwise the size copied by one case would still be
		// there in the next.
		view.SetFont(&plain, Y_FONT_ALL);
		view.SetFont(&other, c.mask);
		YFont got;
		view.GetFont(&got);
		// The engine belongs to the family and style: it changes with that bit and stays when only
		// size, shear or spacing are copied.
		EXPECT_EQ(got.Engine(), c.family ? other.Engine() : plain.Engine());
		EXPECT_EQ(got.FamilyAndStyle(), c.family ? other.FamilyAndStyle() : plain.FamilyAndStyle());
		EXPECT_EQ(got.Size(), c.size ? 31 : plain.Size());
		EXPECT_EQ(got.Shear(), c.shear ? 60 : plain.Shear());
		EXPECT_EQ(got.Spacing(), c.spacing ? 0.5f : plain.Spacing());
	}
	// The last case left the other font; NULL changes nothing.
	view.SetFont((const YFont *)nullptr);
	// The casts choose between the two pointer overloads; a bare nullptr would be ambiguous.
	view.SetFont((const _y_font_desc *)nullptr);
	view.GetFont(nullptr);
	YFont got;
	view.GetFont(&got);
	// Relies on the "all" row being the last in the table. A row added after it would change what
	// is expected here.
	EXPECT_EQ(got, other);
}

TEST(ViewDrawState, FontSizesAndHeightsComeFromTheViewsFont)
{
	RecordingApp app;
	YView view(YRect(), "view", Y_FOLLOW_NONE, 0);
	view.SetFontSize(20);
	// Filled with -1 so that a leading of 0 proves that the field was written.
	y_font_height height = {-1, -1, -1};
	view.GetFontHeight(&height);
	// The recording engine's fonts: ascent 3/4 of the size, descent 1/4, no leading.
	EXPECT_EQ(height.ascent, 15);
	EXPECT_EQ(height.descent, 5);
	EXPECT_EQ(height.leading, 0);
	// Sizes that are not above zero are ignored and the 20 set before stays. NaN has to be caught
	// as well, although it is not less than or equal to zero.
	for (float size : {0.0f, -3.0f, NAN}) {
		view.SetFontSize(size);
		YFont font;
		view.GetFont(&font);
		EXPECT_EQ(font.Size(), 20);
	}
	view.GetFontHeight(nullptr);
}

// A view that notes which virtual setters run.
class SetterView : public YView {
public:
	SetterView() : YView(YRect(0, 0, 9, 9), "setter", Y_FOLLOW_NONE, 0) {}
	// The overrides note the call and then pass it on, so the view still behaves like a plain one.
	// An override hides the base class's other overloads of the same name; the using declarations
	// below bring them back, and without them SetHighColor(1, 2, 3) and SetFont() with a
	// description would not compile.
	void SetFont(const YFont *font, uint8 mask) override
	{
		// The mask is logged as a number, so a test can also tell which attributes a convenience
		// form asked for.
		fCalls.push_back("SetFont " + std::to_string(mask));
		YView::SetFont(font, mask);
	}
	void SetHighColor(y_rgb_color color) override
	{
		fCalls.push_back("SetHighColor");
		YView::SetHighColor(color);
	}
	void SetDrawingMode(y_drawing_mode mode) override
	{
		fCalls.push_back("SetDrawingMode");
		YView::SetDrawingMode(mode);
	}
	using YView::SetFont;
	using YView::SetHighColor;
	// Calls in the order they came. A test that only wants the later ones clears the list itself.
	Texts fCalls;
};

TEST(ViewDrawState, TheConvenienceFormsCallTheVirtualSetters)
{
	RecordingApp app;
	SetterView view;
	view.SetFontSize(12);
	view.SetHighColor(1, 2, 3);
	_y_font_desc desc = {};
	view.SetFont(&desc, Y_FONT_SHEAR);
	// SetFontSize() arrives as SetFont() with only the size bit, 2, so a class that overrides
	// SetFont() hears of size changes too. The description form keeps the mask it was given, here
	// 4 for shear.
	EXPECT_EQ(view.fCalls, (Texts{"SetFont 2", "SetHighColor", "SetFont 4"}));
}

// ---- saved states

TEST(ViewDrawState, PopStateRestoresTheSavedStateAndTheContextInOrder)
{
	RecordingApp app;
	YWindow *window = NewWindow();
	SetterView *view = new SetterView;
	window->AddChild(view);
	view->SetHighColor(1, 1, 1);
	YRegion constraint(YRect(1, 1, 5, 5));
	// Set before the push, so it belongs to the saved state and must come back after the clipping
	// is lifted below.
	view->ConstrainClippingRegion(&constraint);
	YFont before;
	view->GetFont(&before);
	view->PushState();

	// Everything changed from here on differs from the saved state; an attribute left equal would
	// prove nothing about being restored.
	view->SetDrawingMode(Y_OP_XOR);
	view->SetPenSize(2.5f);
	view->MovePenTo(7, 8);
	view->SetHighColor(2, 2, 2);
	view->SetLowColor(3, 3, 3);
	view->SetViewColor(4, 4, 4);
	view->SetFontSize(33);
	view->SetSquarePointStyle(true);
	view->ConstrainClippingRegion(nullptr);
	// Forgets the setters called by the test itself, so that whatever is listed later was called
	// by PopState().
	view->fCalls.clear();

	size_t mark = TheLog().Mark();
	view->PopState();
	// Only the mode, point style, pen size and clipping go to the context at once, in this order.
	// Colours, font and pen location are restored in the view without a call.
	EXPECT_EQ(ContextCalls(view, mark), (Texts{"SetDrawingMode(0)", "SetSquarePointStyle(false)",
		"SetPenSize(0)", "SetClipping([(1,1,5,5)])"}));
	// The virtual setters are not called.
	EXPECT_EQ(view->fCalls, Texts{});
	EXPECT_EQ(view->DrawingMode(), Y_OP_COPY);
	EXPECT_EQ(view->PenSize(), 0);
	EXPECT_EQ(view->PenLocation(), YPoint(0, 0));
	// The high colour was set before the push and returns as that value, unlike the low colour
	// checked further down.
	EXPECT_EQ(ColorText(view->HighColor()), "(1,1,1,255)");
	EXPECT_FALSE(view->IsSquarePointStyle());
	YFont after;
	view->GetFont(&after);
	EXPECT_EQ(after, before);
	YRegion clipping;
	view->GetClippingRegion(&clipping);
	EXPECT_EQ(recording::RegionText(clipping), "[(1,1,5,5)]");
	// The low colour was unset when pushed: it is inherited again, from the view colour, which
	// is not part of the saved state.
	EXPECT_EQ(ColorText(view->ViewColor()), "(4,4,4,255)");
	// The (3,3,3) set after the push is gone. What is restored is the fact that the colour was
	// unset, not the colour it showed at the time.
	EXPECT_EQ(ColorText(view->LowColor()), "(4,4,4,255)");

	// A second PopState only warns.
	mark = TheLog().Mark();
	{
		// Lives only in this block, so that the capture ends before the remaining checks print
		// anything.
		OutputCapture output;
		view->PopState();
		EXPECT_EQ(output.Text(), "\033[32mWarning: [INTERFACE]: PopState --- Maybe you don't "
			"call \"PushState\" and \"PopState\" at same times.\033[0m\n");
	}
	EXPECT_EQ(ContextCalls(view, mark), Texts{});
	EXPECT_EQ(view->DrawingMode(), Y_OP_COPY);
	QuitWindow(window);
}

TEST(ViewDrawState, SavedStatesNestAndGoWithTheView)
{
	RecordingApp app;
	YWindow *window = NewWindow();
	YView *view = new YView(YRect(0, 0, 9, 9), "view", Y_FOLLOW_NONE, 0);
	window->AddChild(view);
	// Saves sizes 1, 2 and 3 in turn. The two pops below return 3 and then 2, last saved first,
	// and the state with size 1 stays pushed on purpose.
	for (int i = 1; i <= 3; i++) {
		view->SetPenSize((float)i);
		view->PushState();
	}
	view->SetPenSize(9);
	for (int i = 3; i >= 2; i--) {
		view->PopState();
		EXPECT_EQ(view->PenSize(), (float)i);
	}
	// The state still pushed is freed with the view (the sanitizer builds would see a leak).
	EXPECT_TRUE(window->Lock());
	// The view is taken out of the locked window before it is deleted, so the window no longer
	// holds it when it quits.
	view->RemoveSelf();
	delete view;
	window->Quit();
}

TEST(ViewDrawStateDeathTest, SavingAStateNeedsAWindowAndMemory)
{
	// In this style the test program is started anew for each death statement instead of only
	// being forked; a fork would carry over just the calling thread.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	// The application is created inside the statement, so it exists only in the process that is
	// expected to die. The text is searched for in what that process writes to its error output.
	EXPECT_DEATH({
		RecordingApp app;
		YView view(YRect(), "view", Y_FOLLOW_NONE, 0);
		view.PushState();
	}, "PushState --- View isn't attached to a window!");
	EXPECT_DEATH({
		RecordingApp app;
		YView view(YRect(), "view", Y_FOLLOW_NONE, 0);
		view.PopState();
	}, "PopState --- View isn't attached to a window!");
	// The allocation failure is set up last, after the window and the view exist, so that it meets
	// PushState() and not the preparation.
	EXPECT_DEATH({
		RecordingApp app;
		YWindow *window = NewWindow();
		YView *view = new YView(YRect(), "view", Y_FOLLOW_NONE, 0);
		window->AddChild(view);
		YolAllocFailure failure(1);
		view->PushState();
	}, "PushState --- Unable to alloc memory for view state!");
}

}	// namespace
