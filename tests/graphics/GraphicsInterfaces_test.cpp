/*
 * Tests the graphics interfaces without a real display: the drawing state kept by a context, the
 * calls a drawable and a window must offer, and the codes of the GUI events. Two small subclasses
 * stand in for an engine; one counts colour changes and the other writes down the name of the
 * operation called. Through them the tests see that the convenience forms of the base classes end
 * in the virtual functions an engine overrides. The built-in engine is only started, cancelled and
 * deleted.
 */
#include <yolxx/graphics/GraphicsContext.h>
#include <yolxx/graphics/GraphicsDrawable.h>
#include <yolxx/graphics/GraphicsEngine.h>
#include <yolxx/graphics/GraphicsWindow.h>
#include <yolxx/graphics/GuiEvents.h>
#include <yolxx/render/RenderDefs.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Commas within braces would split the arguments of a test macro; inside the parentheses of this
// call a braced colour can be written directly.
bool
SameColor(y_rgb_color a, y_rgb_color b)
{
	return a == b;
}

bool
SamePattern(const y_pattern &a, const y_pattern &b)
{
	// The array is a member of a referenced struct, so sizeof gives its full size and not that of
	// a pointer.
	return memcmp(a.data, b.data, sizeof(a.data)) == 0;
}

// An engine can rely on these values before any setter has run: black on white, opaque, with a
// solid pattern. The clipping region exists but has no rectangles.
TEST(GraphicsContext, StartsWithTheDocumentedState)
{
	YGraphicsContext context;
	EXPECT_EQ(context.DrawingMode(), Y_OP_COPY);
	EXPECT_EQ(context.Clipping()->CountRects(), 0);
	EXPECT_TRUE(SameColor(context.HighColor(), y_rgb_color{0, 0, 0, 255}));
	EXPECT_TRUE(SameColor(context.LowColor(), y_rgb_color{255, 255, 255, 255}));
	EXPECT_TRUE(SamePattern(context.Pattern(), Y_SOLID_HIGH));
	EXPECT_EQ(context.PenSize(), 0u);
	EXPECT_FALSE(context.IsSquarePointStyle());
}

TEST(GraphicsContext, SettersStoreTheirValueAndSucceed)
{
	YGraphicsContext context;
	EXPECT_EQ(context.SetDrawingMode(Y_OP_ALPHA), Y_OK);
	// The form with three channels supplies alpha 255, as the check below expects.
	EXPECT_EQ(context.SetHighColor(1, 2, 3), Y_OK);
	EXPECT_EQ(context.SetLowColor(y_rgb_color{4, 5, 6, 7}), Y_OK);
	EXPECT_EQ(context.SetPattern(Y_MIXED_COLORS), Y_OK);
	EXPECT_EQ(context.SetPenSize(3), Y_OK);
	EXPECT_EQ(context.SetSquarePointStyle(true), Y_OK);
	EXPECT_EQ(context.DrawingMode(), Y_OP_ALPHA);
	EXPECT_TRUE(SameColor(context.HighColor(), y_rgb_color{1, 2, 3, 255}));
	EXPECT_TRUE(SameColor(context.LowColor(), y_rgb_color{4, 5, 6, 7}));
	EXPECT_TRUE(SamePattern(context.Pattern(), Y_MIXED_COLORS));
	EXPECT_EQ(context.PenSize(), 3u);
	EXPECT_TRUE(context.IsSquarePointStyle());
}

// The caller may go on changing its region after the call. If the context shared it, the added
// square and the cut-out corner would show up in the clipping.
TEST(GraphicsContext, SetClippingKeepsACopy)
{
	YGraphicsContext context;
	YRegion region(YRect(0, 0, 9, 9));
	ASSERT_EQ(context.SetClipping(region), Y_OK);
	region.Include(YRect(20, 20, 29, 29));
	region.Exclude(YRect(0, 0, 4, 4));
	ASSERT_EQ(context.Clipping()->CountRects(), 1);
	EXPECT_EQ(context.Clipping()->RectAt(0), YRect(0, 0, 9, 9));
}

// An engine context that reacts to colour changes, as engines may.
class CountingContext : public YGraphicsContext {
public:
	using YGraphicsContext::SetHighColor;
	// Overriding one overload hides the others of that name, so the using-declaration above is
	// needed for the four-channel call in the test.
	y_status_t SetHighColor(y_rgb_color color) override
	{
		fCalls++;
		// The base still has to store the colour, or HighColor would not return the new value.
		return YGraphicsContext::SetHighColor(color);
	}
	int fCalls = 0;
};

// An engine overrides only the form taking a colour. The packed form must reach it exactly once,
// otherwise the engine would miss the change or handle it twice.
TEST(GraphicsContext, PackedColourFormsGoThroughTheVirtualOnes)
{
	CountingContext context;
	context.SetHighColor(9, 8, 7, 6);
	EXPECT_EQ(context.fCalls, 1);
	EXPECT_TRUE(SameColor(context.HighColor(), y_rgb_color{9, 8, 7, 6}));
}

// A drawable that records its calls: every pure operation of the interface can be implemented.
class RecordingDrawable : public YGraphicsWindow {
public:
	// Names of the operations in the order they were called.
	std::vector<std::string> calls;

	y_status_t SetBackgroundColor(y_rgb_color color) override
	{
		calls.push_back("SetBackgroundColor");
		// The base keeps the colour that BackgroundColor returns, so recording alone would not be
		// enough.
		return YGraphicsDrawable::SetBackgroundColor(color);
	}
	using YGraphicsDrawable::SetBackgroundColor;

	// The operations from here on draw nothing and report success. Their value lies in compiling:
	// "override" rejects a signature that differs from the interface, and the tests could not
	// create an object while a pure function was left open.
	y_status_t ResizeTo(uint32, uint32) override { return Record("ResizeTo"); }
	y_status_t CopyTo(YGraphicsDrawable *, int32, int32, uint32, uint32, int32, int32, uint32,
		uint32, uint8, const YRegion *) override { return Record("CopyTo"); }
	y_status_t DrawPixmap(YGraphicsContext *, const YPixmap *, int32, int32, uint32, uint32, int32,
		int32, uint32, uint32) override { return Record("DrawPixmap"); }
	y_status_t StrokePoint(YGraphicsContext *, int32, int32) override
	{ return Record("StrokePoint"); }
	y_status_t StrokePoints(YGraphicsContext *, const int32 *, int32) override
	{ return Record("StrokePoints"); }
	y_status_t StrokePoints_Colors(YGraphicsContext *, const YList *, int32,
		const y_rgb_color *) override { return Record("StrokePoints_Colors"); }
	y_status_t StrokePoints_Alphas(YGraphicsContext *, const int32 *, const uint8 *,
		int32) override { return Record("StrokePoints_Alphas"); }
	y_status_t StrokeLine(YGraphicsContext *, int32, int32, int32, int32) override
	{ return Record("StrokeLine"); }
	y_status_t StrokePolygon(YGraphicsContext *, const int32 *, int32, bool) override
	{ return Record("StrokePolygon"); }
	y_status_t FillPolygon(YGraphicsContext *, const int32 *, int32) override
	{ return Record("FillPolygon"); }
	y_status_t StrokeRect(YGraphicsContext *, int32, int32, uint32, uint32) override
	{ return Record("StrokeRect"); }
	// Width and height are extents, the distance from the first pixel to the last, so a rectangle
	// of extent 0 still covers one pixel.
	y_status_t FillRect(YGraphicsContext *, int32 x, int32 y, uint32 w, uint32 h) override
	{
		// Extents: w + 1 columns, h + 1 rows.
		covered = (w + 1) * (h + 1);
		lastX = x;
		lastY = y;
		return Record("FillRect");
	}
	y_status_t StrokeRects(YGraphicsContext *, const int32 *, int32) override
	{ return Record("StrokeRects"); }
	y_status_t FillRects(YGraphicsContext *, const int32 *, int32) override
	{ return Record("FillRects"); }
	y_status_t FillRegion(YGraphicsContext *, const YRegion &) override
	{ return Record("FillRegion"); }
	y_status_t StrokeRoundRect(YGraphicsContext *, int32, int32, uint32, uint32, uint32,
		uint32) override { return Record("StrokeRoundRect"); }
	y_status_t FillRoundRect(YGraphicsContext *, int32, int32, uint32, uint32, uint32,
		uint32) override { return Record("FillRoundRect"); }
	y_status_t StrokeArc(YGraphicsContext *, int32, int32, uint32, uint32, float, float) override
	{ return Record("StrokeArc"); }
	y_status_t FillArc(YGraphicsContext *, int32, int32, uint32, uint32, float, float) override
	{ return Record("FillArc"); }

	// These come from the window interface, those before from the drawable one.
	y_status_t ContactTo(const YMessenger *) override { return Record("ContactTo"); }
	y_status_t SetFlags(uint32) override { return Record("SetFlags"); }
	y_status_t SetLook(y_window_look) override { return Record("SetLook"); }
	y_status_t SetFeel(y_window_feel) override { return Record("SetFeel"); }
	y_status_t SetTitle(const char *) override { return Record("SetTitle"); }
	y_status_t SetWorkspaces(uint32) override { return Record("SetWorkspaces"); }
	y_status_t GetWorkspaces(uint32 *) override { return Record("GetWorkspaces"); }
	y_status_t Iconify() override { return Record("Iconify"); }
	y_status_t Show() override { return Record("Show"); }
	y_status_t Hide() override { return Record("Hide"); }
	y_status_t Raise() override { return Record("Raise"); }
	y_status_t Lower(YGraphicsWindow *) override { return Record("Lower"); }
	y_status_t Activate(bool) override { return Record("Activate"); }
	// The function is const and so cannot call Record, which changes the list; it answers through
	// the pointer and leaves no entry in calls.
	y_status_t GetActivatedState(bool *state) const override
	{
		*state = true;
		return Y_OK;
	}
	y_status_t MoveTo(int32, int32) override { return Record("MoveTo"); }
	y_status_t MoveAndResizeTo(int32, int32, uint32, uint32) override
	{ return Record("MoveAndResizeTo"); }
	y_status_t SetSizeLimits(uint32, uint32, uint32, uint32) override
	{ return Record("SetSizeLimits"); }
	y_status_t GetSizeLimits(uint32 *, uint32 *, uint32 *, uint32 *) override
	{ return Record("GetSizeLimits"); }
	y_status_t GrabMouse() override { return Record("GrabMouse"); }
	y_status_t UngrabMouse() override { return Record("UngrabMouse"); }
	y_status_t GrabKeyboard() override { return Record("GrabKeyboard"); }
	y_status_t UngrabKeyboard() override { return Record("UngrabKeyboard"); }
	y_status_t QueryMouse(int32 *, int32 *, int32 *) override { return Record("QueryMouse"); }

	// Pixels covered by the last FillRect, 0 before the first.
	uint32 covered = 0;
	int32 lastX = -1, lastY = -1;

private:
	// Shared by the operations above: it notes the name and gives the status they return.
	y_status_t Record(const char *name)
	{
		calls.push_back(name);
		return Y_OK;
	}
};

// The packed form belongs to the base class. Exactly one recorded call shows that it went through
// the override, and alpha 255 that it filled in an opaque colour.
TEST(GraphicsDrawable, BackgroundStartsWhiteAndThePackedFormCallsTheVirtualOne)
{
	RecordingDrawable window;
	EXPECT_TRUE(SameColor(window.BackgroundColor(), y_rgb_color{255, 255, 255, 255}));
	EXPECT_EQ(window.SetBackgroundColor(10, 20, 30), Y_OK);
	ASSERT_EQ(window.calls.size(), 1u);
	EXPECT_EQ(window.calls[0], "SetBackgroundColor");
	EXPECT_TRUE(SameColor(window.BackgroundColor(), y_rgb_color{10, 20, 30, 255}));
}

TEST(GraphicsDrawable, ARectangleOfExtentNineCoversTenByTenPixels)
{
	RecordingDrawable window;
	// The call goes through the base pointer, as code that knows only drawables would make it, and
	// arrives in the override by virtual dispatch.
	YGraphicsDrawable *drawable = &window;
	YGraphicsContext context;
	EXPECT_EQ(drawable->FillRect(&context, 0, 0, 9, 9), Y_OK);
	// (9 + 1) * (9 + 1) = 100; taking the extents for counts would give 81.
	EXPECT_EQ(window.covered, 100u);
}

TEST(GraphicsEngine, AccessorsGiveNullForNull)
{
	EXPECT_EQ(YGraphicsEngine::GetContext(NULL), nullptr);
	EXPECT_EQ(YGraphicsEngine::GetPixmap(NULL), nullptr);
	EXPECT_EQ(YGraphicsEngine::GetWindow(NULL), nullptr);
}

// The caller owns the engine it gets. It is cancelled before it is deleted, and the test stops at
// once on NULL because the next lines use the pointer.
TEST(GraphicsEngine, TheBuiltInEngineIsMadeNewAndStartsOnTheKit)
{
	YGraphicsEngine *engine = yol_get_built_in_graphics_engine();
	ASSERT_NE(engine, nullptr);
	EXPECT_EQ(engine->Initalize(), Y_OK);
	engine->Cancel();
	delete engine;
}

// The first character sits in the highest byte, so "_UPD" is 0x5F555044. The value is built with
// shifts and thus does not depend on the byte order of the machine.
TEST(GuiEvents, CodesAreTheirFourCharacters)
{
	struct Row {
		uint32 code;
		const char *text;
	} rows[] = {
		{Y_UPDATE_REQUESTED, "_UPD"}, {Y_WINDOW_MOVED, "_WMV"}, {Y_WINDOW_RESIZED, "_WRS"},
		{Y_WORKSPACES_CHANGED, "_WCG"}, {Y_WINDOW_ACTIVATED, "_ACT"}, {Y_MINIMIZED, "_WMD"},
		{Y_MOUSE_DOWN, "_MDN"}, {Y_MOUSE_MOVED, "_MMV"}, {Y_MOUSE_UP, "_MUP"},
		{Y_MOUSE_WHEEL_CHANGED, "_MWC"}, {Y_KEY_DOWN, "_KYD"}, {Y_KEY_UP, "_KYU"},
		{Y_UNMAPPED_KEY_DOWN, "_UKD"}, {Y_UNMAPPED_KEY_UP, "_UKU"},
		{Y_MODIFIERS_CHANGED, "_MCH"},
	};
	for (const Row &row : rows) {
		// The characters are widened before the shift; all are ASCII, so no sign bit spreads into
		// the upper bytes.
		uint32 expected = (uint32)row.text[0] << 24 | (uint32)row.text[1] << 16
			| (uint32)row.text[2] << 8 | (uint32)row.text[3];
		EXPECT_EQ(row.code, expected) << row.text;
	}
}

// The fifteen codes of the table above fall into nine input events and six window events, and only
// the first group may pass. A new code has to be added to one of these lists by hand.
TEST(GuiEvents, OnlyInputEventsAreForwardedByTheApplication)
{
	const uint32 input[] = {Y_MOUSE_DOWN, Y_MOUSE_MOVED, Y_MOUSE_UP, Y_MOUSE_WHEEL_CHANGED,
		Y_KEY_DOWN, Y_KEY_UP, Y_UNMAPPED_KEY_DOWN, Y_UNMAPPED_KEY_UP, Y_MODIFIERS_CHANGED};
	// The last entry is a code outside that table: what the function does not know must be
	// rejected as well.
	const uint32 window[] = {Y_UPDATE_REQUESTED, Y_WINDOW_MOVED, Y_WINDOW_RESIZED,
		Y_WORKSPACES_CHANGED, Y_WINDOW_ACTIVATED, Y_MINIMIZED, 0x5F515251 /* '_QRQ' */};
	for (uint32 code : input)
		EXPECT_TRUE(y_is_input_event(code)) << code;
	for (uint32 code : window)
		EXPECT_FALSE(y_is_input_event(code)) << code;
}

}	// namespace
