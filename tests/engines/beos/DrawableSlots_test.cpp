// Every drawing slot of the engine's pixmaps, through a context, checked by pixels: one row per
// case (slot, arguments, expected picture).

#include <functional>

#include <gtest/gtest.h>

#include <yolxx/graphics/GraphicsContext.h>
#include <yolxx/render/Pixmap.h>
#include <yolxx/render/RenderDefs.h>
#include <yolxx/support/List.h>

#include "engines/beos/DrawableTestUtil.h"

namespace {

using drawable_test::MatchesGrid;
using drawable_test::ResetContext;
using drawable_test::RunningEngine;

// Runs tables of drawing cases: each row names a case, gives the pixmap's size, draws through a
// lambda and holds the picture expected as characters. CheckSlots makes a new white pixmap and a
// freshly reset context for every row, so rows do not affect each other and a lambda sets only the
// state it needs. Both the status and the pixels are checked. Sizes in the rows are pixel counts,
// while the drawing calls take extents, one less than the pixels covered.
typedef YBeGraphicsDrawable Pixmap;
typedef YGraphicsContext Context;

// The grid needs h lines of w characters, each ended by a newline, since it is compared as one
// string.
struct Slot {
	const char *name;
	int32 w, h;
	// May change the context before it draws, and has to return the slot's own status, which must
	// be Y_OK.
	std::function<y_status_t(Pixmap &, Context &)> draw;
	const char *grid;
};

void
CheckSlots(const Slot *slots, size_t count)
{
	// One engine serves all rows and is declared outside the loop, so it outlives every pixmap
	// made on it.
	RunningEngine engine;
	for (size_t i = 0; i < count; i++) {
		const Slot &slot = slots[i];
		SCOPED_TRACE(slot.name);
		// The constructor takes extents: a row of 5 by 3 pixels becomes (4, 2).
		Pixmap pixmap(&engine, (uint32)slot.w - 1, (uint32)slot.h - 1);
		// Without a bitmap the grid cannot be read, so this ends the whole table. The checks
		// further down only record a failure and let the next rows run.
		ASSERT_EQ(Y_OK, pixmap.InitCheck());
		Context context;
		ResetContext(context, slot.w, slot.h);
		EXPECT_EQ(Y_OK, slot.draw(pixmap, context));
		EXPECT_TRUE(MatchesGrid(pixmap, slot.grid, slot.name));
	}
}

y_rgb_color
Color(uint8 r, uint8 g, uint8 b, uint8 a = 255)
{
	return y_rgb_color{r, g, b, a};
}

TEST(DrawableSlots, Points)
{
	// Pairs of x and y: (0, 0), (2, 1) and (4, 2). The counts passed with them are points, not
	// numbers, so 3 and not 6.
	static const int32 kPoints[] = {0, 0, 2, 1, 4, 2};
	// One alpha for each point. Black at 128 over white gives a grey, which the grid shows as 'o'.
	static const uint8 kAlphas[] = {255, 0, 128};
	const Slot slots[] = {
		{"a point of pen 0 is one pixel", 5, 3,
			[](Pixmap &p, Context &c) { return p.StrokePoint(&c, 2, 1); },
			".....\n"
			"..#..\n"
			".....\n"},
		{"a point of pen 1 is one pixel", 5, 3,
			[](Pixmap &p, Context &c) { c.SetPenSize(1); return p.StrokePoint(&c, 2, 1); },
			".....\n"
			"..#..\n"
			".....\n"},
		{"a square point of pen 3 covers the square around the pixel's centre", 8, 8,
			[](Pixmap &p, Context &c) {
				// The centre of pixel 3 is 3.5, and half the pen to either side gives 2 to 5. Both
				// end pixels are covered, so pen 3 paints four pixels a side.
				c.SetPenSize(3);
				c.SetSquarePointStyle(true);
				return p.StrokePoint(&c, 3, 3);
			},
			"........\n"
			"........\n"
			"..####..\n"
			"..####..\n"
			"..####..\n"
			"..####..\n"
			"........\n"
			"........\n"},
		{"a round point of pen 5 is a disc", 9, 9,
			[](Pixmap &p, Context &c) { c.SetPenSize(5); return p.StrokePoint(&c, 4, 4); },
			".........\n"
			"...###...\n"
			"..#####..\n"
			".#######.\n"
			".#######.\n"
			".#######.\n"
			"..#####..\n"
			"...###...\n"
			".........\n"},
		{"points are drawn one by one", 5, 3,
			[](Pixmap &p, Context &c) { return p.StrokePoints(&c, kPoints, 3); },
			"#....\n"
			"..#..\n"
			"....#\n"},
		{"points in colours per list, the high colour without colours", 5, 3,
			[](Pixmap &p, Context &c) {
				// Each item of a list points to one x, y pair. The list holds just the pointers,
				// so the arrays have to live until the call is over.
				static const int32 a[] = {0, 0}, b[] = {1, 1}, d[] = {3, 2};
				YList lists[3];
				// List i is drawn in colour i: list 0 in red, list 2 in blue. List 1 stays empty,
				// so green must not show up, and an empty list must not shift the colours of those
				// after it.
				lists[0].AddItem((void *)a);
				lists[0].AddItem(NULL);	// skipped
				lists[2].AddItem((void *)b);
				lists[2].AddItem((void *)d);
				const y_rgb_color colors[] = {Color(255, 0, 0), Color(0, 255, 0), Color(0, 0, 255)};
				return p.StrokePoints_Colors(&c, lists, 3, colors);
			},
			"r....\n"
			".b...\n"
			"...b.\n"},
		{"points in the high colour when no colours are given", 5, 3,
			[](Pixmap &p, Context &c) {
				static const int32 a[] = {4, 2};
				YList list;
				list.AddItem((void *)a);
				// Green instead of the default black shows that the colour comes from the context.
				c.SetHighColor(0, 255, 0);
				return p.StrokePoints_Colors(&c, &list, 1, NULL);
			},
			".....\n"
			".....\n"
			"....g\n"},
		{"points with alphas: opaque, skipped, half", 5, 3,
			[](Pixmap &p, Context &c) { return p.StrokePoints_Alphas(&c, kPoints, kAlphas, 3); },
			"#....\n"
			".....\n"
			"....o\n"},
		{"points without alphas are opaque", 5, 3,
			[](Pixmap &p, Context &c) {
				// NULL for the alphas must not skip the second point, which the row above leaves
				// out with its alpha of 0.
				c.SetHighColor(255, 0, 0);
				return p.StrokePoints_Alphas(&c, kPoints, NULL, 3);
			},
			"r....\n"
			"..r..\n"
			"....r\n"},
	};
	// The count comes from the array itself, so rows can be added without touching this line.
	CheckSlots(slots, sizeof(slots) / sizeof(slots[0]));
}

TEST(DrawableSlots, LinesAndPolygons)
{
	// The corners are (1, 1), (7, 1) and (4, 5). The closing edge is the one from (4, 5) back to
	// (1, 1), the left side that the open polygon lacks.
	static const int32 kTriangle[] = {1, 1, 7, 1, 4, 5};
	// Passing kTwo + 2 skips the first pair, so the polygons of one point are the pixel (4, 2).
	static const int32 kTwo[] = {0, 0, 4, 2};
	const Slot slots[] = {
		{"a flat line", 9, 4,
			[](Pixmap &p, Context &c) { return p.StrokeLine(&c, 0, 0, 8, 3); },
			"##.......\n"
			"..##.....\n"
			"....###..\n"
			".......##\n"},
		{"a line of equal ends is the pen's point", 8, 8,
			[](Pixmap &p, Context &c) {
				// The same pen and position as in the square point case of the points test, and so
				// the same picture.
				c.SetPenSize(3);
				c.SetSquarePointStyle(true);
				return p.StrokeLine(&c, 3, 3, 3, 3);
			},
			"........\n"
			"........\n"
			"..####..\n"
			"..####..\n"
			"..####..\n"
			"..####..\n"
			"........\n"
			"........\n"},
		{"a closed polygon", 9, 7,
			[](Pixmap &p, Context &c) { return p.StrokePolygon(&c, kTriangle, 3, true); },
			".........\n"
			".#######.\n"
			"..#...#..\n"
			"...#..#..\n"
			"...#.#...\n"
			"....#....\n"
			".........\n"},
		{"an open polygon leaves out the closing edge", 9, 7,
			[](Pixmap &p, Context &c) { return p.StrokePolygon(&c, kTriangle, 3, false); },
			".........\n"
			".#######.\n"
			"......#..\n"
			"......#..\n"
			".....#...\n"
			"....#....\n"
			".........\n"},
		{"a polygon of two points is a line", 5, 3,
			[](Pixmap &p, Context &c) { return p.StrokePolygon(&c, kTwo, 2, true); },
			"#....\n"
			".##..\n"
			"...##\n"},
		{"a polygon of one point is a point", 5, 3,
			[](Pixmap &p, Context &c) { return p.StrokePolygon(&c, kTwo + 2, 1, true); },
			".....\n"
			".....\n"
			"....#\n"},
		{"a filled triangle", 9, 7,
			[](Pixmap &p, Context &c) { return p.FillPolygon(&c, kTriangle, 3); },
			".........\n"
			".#######.\n"
			"..#####..\n"
			"...####..\n"
			"...###...\n"
			"....#....\n"
			".........\n"},
		{"a filled polygon of one point is its pixel", 5, 3,
			[](Pixmap &p, Context &c) { return p.FillPolygon(&c, kTwo + 2, 1); },
			".....\n"
			".....\n"
			"....#\n"},
	};
	CheckSlots(slots, sizeof(slots) / sizeof(slots[0]));
}

TEST(DrawableSlots, RectsAndRegions)
{
	// Three rects of left, top and two extents: (0, 0, 2, 2) is 3 by 3 pixels, (5, 1, 0, 0) a
	// single pixel and (7, 0, 0, 3) a vertical line of four. Outlined or filled, only the first
	// one differs, in its middle pixel.
	static const int32 kRects[] = {0, 0, 2, 2, 5, 1, 0, 0, 7, 0, 0, 3};
	const Slot slots[] = {
		{"a rect outline", 6, 5,
			[](Pixmap &p, Context &c) { return p.StrokeRect(&c, 1, 1, 3, 2); },
			"......\n"
			".####.\n"
			".#..#.\n"
			".####.\n"
			"......\n"},
		{"a rect of width 0 and height 5 is a vertical line of 6 pixels", 3, 7,
			[](Pixmap &p, Context &c) { return p.StrokeRect(&c, 1, 0, 0, 5); },
			".#.\n"
			".#.\n"
			".#.\n"
			".#.\n"
			".#.\n"
			".#.\n"
			"...\n"},
		{"a rect of no extents is a point", 3, 3,
			[](Pixmap &p, Context &c) { return p.StrokeRect(&c, 1, 1, 0, 0); },
			"...\n"
			".#.\n"
			"...\n"},
		{"a filled rect passed as (0, 0, 9, 9) covers 10 by 10 pixels", 12, 12,
			[](Pixmap &p, Context &c) { return p.FillRect(&c, 0, 0, 9, 9); },
			"##########..\n"
			"##########..\n"
			"##########..\n"
			"##########..\n"
			"##########..\n"
			"##########..\n"
			"##########..\n"
			"##########..\n"
			"##########..\n"
			"##########..\n"
			"............\n"
			"............\n"},
		{"a filled rect left of the pixmap is cut, not wrapped", 6, 3,
			[](Pixmap &p, Context &c) { return p.FillRect(&c, -3, 0, 4, 1); },
			"##....\n"
			"##....\n"
			"......\n"},
		{"a filled rect with the mixed pattern in the high and low colours", 8, 4,
			[](Pixmap &p, Context &c) {
				// High and low colour alternate like a chessboard, beginning with the high one at
				// (0, 0). The low colour is made red because its default white would look like
				// unpainted ground.
				c.SetPattern(Y_MIXED_COLORS);
				c.SetLowColor(255, 0, 0);
				return p.FillRect(&c, 0, 0, 7, 3);
			},
			"#r#r#r#r\n"
			"r#r#r#r#\n"
			"#r#r#r#r\n"
			"r#r#r#r#\n"},
		{"rects as outlines, points and lines", 9, 4,
			[](Pixmap &p, Context &c) { return p.StrokeRects(&c, kRects, 3); },
			"###....#.\n"
			"#.#..#.#.\n"
			"###....#.\n"
			".......#.\n"},
		{"a rect of no extents with pen 4 is the point StrokePoint draws", 8, 8,
			[](Pixmap &p, Context &c) {
				static const int32 r[] = {3, 3, 0, 0};
				// Half of pen 4 to either side of 3.5 is 1.5 to 5.5, which touches pixels 1 to 5,
				// five a side.
				c.SetPenSize(4);
				c.SetSquarePointStyle(true);
				return p.StrokeRects(&c, r, 1);
			},
			"........\n"
			".#####..\n"
			".#####..\n"
			".#####..\n"
			".#####..\n"
			".#####..\n"
			"........\n"
			"........\n"},
		{"filled rects", 9, 4,
			[](Pixmap &p, Context &c) { return p.FillRects(&c, kRects, 3); },
			"###....#.\n"
			"###..#.#.\n"
			"###....#.\n"
			".......#.\n"},
		{"a region within the clipping, its rects floored", 8, 5,
			[](Pixmap &p, Context &c) {
				// Floored, the first rect runs from (0, 0) to (2, 1).
				YRegion region(YRect(0.5f, 0.5f, 2.5f, 1.5f));
				region.Include(YRect(4, 2, 9, 9));
				// The second rect ends at (9, 9), but the clipping cuts it to (4, 2) to (6, 3).
				c.SetClipping(YRegion(YRect(0, 0, 6, 3)));
				return p.FillRegion(&c, region);
			},
			"###.....\n"
			"###.....\n"
			"....###.\n"
			"....###.\n"
			"........\n"},
	};
	CheckSlots(slots, sizeof(slots) / sizeof(slots[0]));
}

// The round rects start at (1, 1) with extents 9 and 6, so they cover columns 1 to 10 and rows 1
// to 7. Arcs take a start and an end angle, with 0 at the right and 90 at the top: 90 to 270 is
// the left half, where a sweep of 270 degrees would also fill the lower right quarter.
TEST(DrawableSlots, RoundRectsAndArcs)
{
	const Slot slots[] = {
		{"a round rect outline", 12, 9,
			[](Pixmap &p, Context &c) { return p.StrokeRoundRect(&c, 1, 1, 9, 6, 3, 2); },
			"............\n"
			"..########..\n"
			".#........#.\n"
			".#........#.\n"
			".#........#.\n"
			".#........#.\n"
			".#........#.\n"
			"..########..\n"
			"............\n"},
		{"a filled round rect", 12, 9,
			[](Pixmap &p, Context &c) { return p.FillRoundRect(&c, 1, 1, 9, 6, 3, 2); },
			"............\n"
			"..########..\n"
			".##########.\n"
			".##########.\n"
			".##########.\n"
			".##########.\n"
			".##########.\n"
			"..########..\n"
			"............\n"},
		{"an arc from 0 to 90 degrees runs counter-clockwise", 11, 11,
			[](Pixmap &p, Context &c) { return p.StrokeArc(&c, 0, 0, 10, 10, 0, 90); },
			".....####..\n"
			".........#.\n"
			"..........#\n"
			"..........#\n"
			"..........#\n"
			"..........#\n"
			"...........\n"
			"...........\n"
			"...........\n"
			"...........\n"
			"...........\n"},
		{"a filled arc from 90 to 270 degrees is the left half", 11, 11,
			[](Pixmap &p, Context &c) { return p.FillArc(&c, 0, 0, 10, 10, 90, 270); },
			"..####.....\n"
			".#####.....\n"
			"######.....\n"
			"######.....\n"
			"######.....\n"
			"######.....\n"
			"######.....\n"
			"######.....\n"
			"######.....\n"
			".#####.....\n"
			"..####.....\n"},
	};
	CheckSlots(slots, sizeof(slots) / sizeof(slots[0]));
}

TEST(DrawableSlots, ContextStateReachesTheView)
{
	const Slot slots[] = {
		{"drawing is clipped to the context's region", 8, 4,
			[](Pixmap &p, Context &c) {
				// The fill below covers the whole pixmap, so the picture is the region itself:
				// columns 0 and 1 in full, columns 5 and 6 in rows 1 and 2.
				YRegion clip(YRect(0, 0, 1, 3));
				clip.Include(YRect(5, 1, 6, 2));
				c.SetClipping(clip);
				return p.FillRect(&c, 0, 0, 7, 3);
			},
			"##......\n"
			"##...##.\n"
			"##...##.\n"
			"##......\n"},
		{"invert mode inverts what is there", 6, 3,
			[](Pixmap &p, Context &c) {
				// Columns 0 to 2 turn black first. The inverting rect covers columns 1 to 4, so 1
				// and 2 go back to white while 3 and 4 turn black.
				p.FillRect(&c, 0, 0, 2, 2);
				c.SetDrawingMode(Y_OP_INVERT);
				return p.FillRect(&c, 1, 0, 3, 2);
			},
			"#..##.\n"
			"#..##.\n"
			"#..##.\n"},
		{"erase mode paints the low colour", 6, 3,
			[](Pixmap &p, Context &c) {
				// The high colour stays black, so any black in the picture would mean that the
				// wrong colour was used.
				c.SetLowColor(0, 0, 255);
				c.SetDrawingMode(Y_OP_ERASE);
				return p.FillRect(&c, 1, 0, 3, 2);
			},
			".bbbb.\n"
			".bbbb.\n"
			".bbbb.\n"},
		{"the high colour of a line", 6, 3,
			[](Pixmap &p, Context &c) {
				c.SetHighColor(0, 0, 255);
				return p.StrokeLine(&c, 0, 1, 5, 1);
			},
			"......\n"
			"bbbbbb\n"
			"......\n"},
	};
	CheckSlots(slots, sizeof(slots) / sizeof(slots[0]));
}

// A 2 x 2 picture in each colour space: red, green / blue, black.
void
FillPicture(YPixmap &picture, y_color_space cs)
{
	// ResizeTo of a YPixmap takes pixel counts, 2 by 2, unlike the extents of the engine's
	// pixmaps.
	ASSERT_TRUE(picture.ResizeTo(2, 2, cs));
	picture.PutPixel(0, 0, Color(255, 0, 0));
	picture.PutPixel(1, 0, Color(0, 255, 0));
	picture.PutPixel(0, 1, Color(0, 0, 255));
	// The low alpha must not count: the grids expect pure black here, and blending it over white
	// would give 'o'.
	picture.PutPixel(1, 1, Color(0, 0, 0, 7));
}

TEST(DrawableSlots, PixmapsInEveryColorSpaceTheEngineTakes)
{
	// The table is built anew for each colour space because its lambdas capture cs by value.
	for (y_color_space cs : {Y_RGB32, Y_RGBA32, Y_RGB24, Y_RGB24_BIG}) {
		SCOPED_TRACE(testing::Message() << "colour space " << (int)cs);
		const Slot slots[] = {
			{"a pixmap copied one to one", 4, 3,
				[cs](Pixmap &p, Context &c) {
					// The picture is gone before the grid is compared, so DrawPixmap must be done
					// with its pixels when it returns.
					YPixmap picture;
					FillPicture(picture, cs);
					return p.DrawPixmap(&c, &picture, 0, 0, 1, 1, 1, 1, 1, 1);
				},
				"....\n"
				".rg.\n"
				".b#.\n"},
			{"a pixmap scaled to twice its size", 5, 5,
				[cs](Pixmap &p, Context &c) {
					YPixmap picture;
					FillPicture(picture, cs);
					// Source extent 1 to destination extent 3 is two pixels to four, so each
					// source pixel becomes a 2 x 2 block.
					return p.DrawPixmap(&c, &picture, 0, 0, 1, 1, 1, 1, 3, 3);
				},
				".....\n"
				".rrgg\n"
				".rrgg\n"
				".bb##\n"
				".bb##\n"},
			{"a part of a pixmap, clipped by the context", 4, 3,
				[cs](Pixmap &p, Context &c) {
					YPixmap picture;
					FillPicture(picture, cs);
					c.SetClipping(YRegion(YRect(0, 0, 3, 0)));
					// Takes the right column of the picture, green above black, to (0, 0). The
					// clipping is row 0 alone, so the black pixel is cut off.
					return p.DrawPixmap(&c, &picture, 1, 0, 0, 1, 0, 0, 0, 1);
				},
				"g...\n"
				"....\n"
				"....\n"},
		};
		CheckSlots(slots, sizeof(slots) / sizeof(slots[0]));
	}
}

}	// namespace
