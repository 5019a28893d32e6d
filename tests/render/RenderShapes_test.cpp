/*
 * Pins down which pixels the stroke and fill calls touch, using pictures typed in as text. Each
 * test holds a table of shapes and hands it to CheckShapes, which prepares a white canvas, runs
 * the shape's draw function and compares the result with its grid. Drawing starts in copy mode
 * with black as the high and white as the low colour, so a draw function sets only what it wants
 * changed. Any pixel that isn't white counts as drawn, so the grids show coverage and not colour.
 */
#include <yolxx/render/Pixmap.h>

#include <functional>

#include <gtest/gtest.h>

#include "render/RenderTestUtil.h"

namespace {

using render_test::MatchesGrid;
using render_test::ResetCanvas;

struct Shape {
	const char *name;
	// Must agree with the grid, h lines of w characters each ended by a newline, because the
	// pictures are compared as whole strings.
	uint32 w, h;
	// A std::function rather than a plain function pointer, so that a row may capture a local such
	// as a pattern.
	std::function<void(YPixmap &)> draw;
	const char *grid;
};

void
CheckShapes(const Shape *shapes, size_t count)
{
	for (size_t i = 0; i < count; i++) {
		const Shape &shape = shapes[i];
		SCOPED_TRACE(shape.name);
		// A new pixmap for each shape, so a pen size, point style or drawing mode set by one row
		// can't reach the next.
		YPixmap pixmap;
		ResetCanvas(pixmap, shape.w, shape.h);
		shape.draw(pixmap);
		// The name also goes into the file names of the failure pictures. A mismatch doesn't stop
		// the loop, so the remaining shapes are still checked.
		EXPECT_TRUE(MatchesGrid(pixmap, shape.grid, shape.name));
	}
}

// Integer coordinates name pixels and include both ends. YPoint coordinates lie on the plane,
// where pixel n reaches from n to n + 1 and has its centre at n + 0.5. So 0.5 to 10.5 covers
// eleven pixels, while 0 to 10 covers only ten.
TEST(RenderShapes, Lines)
{
	// The steep line rounds to the nearest column: x is 1 + 2 * y / 7, which is 1.29 in row 1 and
	// 1.57 in row 2, so the step to column 2 comes in row 2. The clipped line must stay on the
	// diagonal it would follow without clipping.
	const Shape shapes[] = {
		{"a row between centres is one run", 12, 7,
			[](YPixmap &p) { p.StrokeLine(YPoint(0.5f, 5.5f), YPoint(10.5f, 5.5f)); },
			"............\n"
			"............\n"
			"............\n"
			"............\n"
			"............\n"
			"###########.\n"
			"............\n"},
		{"a flat line", 12, 6, [](YPixmap &p) { p.StrokeLine(0, 0, 11, 5); },
			"##..........\n"
			"..##........\n"
			"....##......\n"
			"......##....\n"
			"........##..\n"
			"..........##\n"},
		{"a flat line backwards", 12, 6, [](YPixmap &p) { p.StrokeLine(11, 0, 0, 5); },
			"..........##\n"
			"........##..\n"
			"......##....\n"
			"....##......\n"
			"..##........\n"
			"##..........\n"},
		{"a steep line", 5, 8, [](YPixmap &p) { p.StrokeLine(1, 0, 3, 7); },
			".#...\n"
			".#...\n"
			"..#..\n"
			"..#..\n"
			"..#..\n"
			"..#..\n"
			"...#.\n"
			"...#.\n"},
		{"a line of no length on integer coordinates is one pixel", 5, 5,
			[](YPixmap &p) { p.StrokeLine(YPoint(2, 2), YPoint(2, 2)); },
			".....\n"
			".....\n"
			"..#..\n"
			".....\n"
			".....\n"},
		{"a line ending on a boundary leaves out the pixel beyond", 12, 3,
			[](YPixmap &p) { p.StrokeLine(YPoint(0, 1), YPoint(10, 1)); },
			"............\n"
			"##########..\n"
			"............\n"},
		{"a line through the pixmap is clipped", 6, 6,
			[](YPixmap &p) { p.StrokeLine(-5, -5, 20, 20); },
			"#.....\n"
			".#....\n"
			"..#...\n"
			"...#..\n"
			"....#.\n"
			".....#\n"},
	};
	CheckShapes(shapes, sizeof(shapes) / sizeof(shapes[0]));
}

// The last argument says whether the outline belongs to the fill. Without it each row loses its
// outermost pixel on both sides: row 5 of the first triangle shrinks from columns 3 to 8 down to 4
// to 7, and the rows of the top vertex and of the bottom edge vanish.
TEST(RenderShapes, Triangles)
{
	// The first and third grids are the same, since the order of the vertices must not matter. In
	// the fourth, the vertex at (11, 3) bends the right side, so rows widen down to row 3 and
	// narrow after it.
	const Shape shapes[] = {
		{"with edges", 12, 10, [](YPixmap &p) { p.FillTriangle(1, 8, 10, 8, 5, 1, true); },
			"............\n"
			".....#......\n"
			"....###.....\n"
			"....###.....\n"
			"...#####....\n"
			"...######...\n"
			"..########..\n"
			"..########..\n"
			".##########.\n"
			"............\n"},
		{"without edges", 12, 10, [](YPixmap &p) { p.FillTriangle(1, 8, 10, 8, 5, 1, false); },
			"............\n"
			"............\n"
			".....#......\n"
			".....#......\n"
			"....###.....\n"
			"....####....\n"
			"...######...\n"
			"...######...\n"
			"............\n"
			"............\n"},
		{"vertices in any order", 12, 10,
			[](YPixmap &p) { p.FillTriangle(5, 1, 1, 8, 10, 8, true); },
			"............\n"
			".....#......\n"
			"....###.....\n"
			"....###.....\n"
			"...#####....\n"
			"...######...\n"
			"..########..\n"
			"..########..\n"
			".##########.\n"
			"............\n"},
		{"a vertex in the middle on one side", 12, 10,
			[](YPixmap &p) { p.FillTriangle(0, 0, 11, 3, 2, 9, true); },
			"##..........\n"
			"######......\n"
			"##########..\n"
			".###########\n"
			".##########.\n"
			".########...\n"
			".#######....\n"
			"..####......\n"
			"..###.......\n"
			"..#.........\n"},
		{"corners on pixel boundaries", 12, 10,
			[](YPixmap &p) {
				// Points on pixel boundaries: the shape ends at column 9 and row 7, whereas
				// integer coordinates of 10 and 8 would have included those pixels.
				p.FillTriangle(YPoint(0, 0), YPoint(10, 0), YPoint(0, 8), true);
			},
			"##########..\n"
			"#########...\n"
			"########....\n"
			"######......\n"
			"#####.......\n"
			"####........\n"
			"###.........\n"
			"#...........\n"
			"............\n"
			"............\n"},
		{"a flat triangle is its edge", 8, 3, [](YPixmap &p) { p.FillTriangle(0, 1, 3, 1, 7, 1, true); },
			"........\n"
			"########\n"
			"........\n"},
		{"a flat triangle without edges is nothing", 8, 3,
			[](YPixmap &p) { p.FillTriangle(0, 1, 3, 1, 7, 1, false); },
			"........\n"
			"........\n"
			"........\n"},
	};
	CheckShapes(shapes, sizeof(shapes) / sizeof(shapes[0]));
}

// Given as centre and radii, an ellipse spans 2 * r + 1 pixels, so a radius of 2 is 5 wide. The
// sign of a radius is ignored, as the -3 shows.
TEST(RenderShapes, Ellipses)
{
	// Unsigned sizes select another form of the call, with a left top corner, width and height.
	// The block at (1, 1) of 5u by 5u therefore gives the same ring as centre (3, 3) with radius
	// 2; without the u suffix the numbers would mean a centre and radii.
	const Shape shapes[] = {
		{"a circle of radius 1 is a 3 by 3 ring", 5, 5,
			[](YPixmap &p) { p.StrokeEllipse(2, 2, 1, 1); },
			".....\n"
			".###.\n"
			".#.#.\n"
			".###.\n"
			".....\n"},
		{"a circle of radius 2 is 5 by 5", 7, 7, [](YPixmap &p) { p.StrokeEllipse(3, 3, 2, 2); },
			".......\n"
			".#####.\n"
			".#...#.\n"
			".#...#.\n"
			".#...#.\n"
			".#####.\n"
			".......\n"},
		{"a circle of radius 3", 9, 9, [](YPixmap &p) { p.StrokeEllipse(4, 4, 3, -3); },
			".........\n"
			"..#####..\n"
			".#.....#.\n"
			".#.....#.\n"
			".#.....#.\n"
			".#.....#.\n"
			".#.....#.\n"
			"..#####..\n"
			".........\n"},
		{"a wide ellipse", 13, 9, [](YPixmap &p) { p.StrokeEllipse(6, 4, 6, 3); },
			".............\n"
			"..#########..\n"
			"##.........##\n"
			"#...........#\n"
			"#...........#\n"
			"#...........#\n"
			"##.........##\n"
			"..#########..\n"
			".............\n"},
		{"a narrow ellipse is an outline without a spike inside", 5, 13,
			[](YPixmap &p) { p.StrokeEllipse(2, 6, 1, 5); },
			".....\n"
			".###.\n"
			".#.#.\n"
			".#.#.\n"
			".#.#.\n"
			".#.#.\n"
			".#.#.\n"
			".#.#.\n"
			".#.#.\n"
			".#.#.\n"
			".#.#.\n"
			".###.\n"
			".....\n"},
		{"a tall ellipse is as high as its radius says", 7, 21,
			[](YPixmap &p) { p.StrokeEllipse(3, 10, 2, 9); },
			".......\n"
			"..###..\n"
			".#...#.\n"
			".#...#.\n"
			".#...#.\n"
			".#...#.\n"
			".#...#.\n"
			".#...#.\n"
			".#...#.\n"
			".#...#.\n"
			".#...#.\n"
			".#...#.\n"
			".#...#.\n"
			".#...#.\n"
			".#...#.\n"
			".#...#.\n"
			".#...#.\n"
			".#...#.\n"
			".#...#.\n"
			"..###..\n"
			".......\n"},
		{"a pixel block of 5", 7, 7, [](YPixmap &p) { p.StrokeEllipse(1, 1, 5u, 5u); },
			".......\n"
			".#####.\n"
			".#...#.\n"
			".#...#.\n"
			".#...#.\n"
			".#####.\n"
			".......\n"},
		{"filled with edges", 11, 11, [](YPixmap &p) { p.FillEllipse(5, 5, 3, 3, true); },
			"...........\n"
			"...........\n"
			"...#####...\n"
			"..#######..\n"
			"..#######..\n"
			"..#######..\n"
			"..#######..\n"
			"..#######..\n"
			"...#####...\n"
			"...........\n"
			"...........\n"},
		{"filled without edges", 11, 11, [](YPixmap &p) { p.FillEllipse(5, 5, 3, 3, false); },
			"...........\n"
			"...........\n"
			"...........\n"
			"...#####...\n"
			"...#####...\n"
			"...#####...\n"
			"...#####...\n"
			"...#####...\n"
			"...........\n"
			"...........\n"
			"...........\n"},
		{"the fill without edges is the fill inside the outline", 11, 11,
			[](YPixmap &p) {
				// The two calls together must give the picture of the fill with edges: columns 3
				// to 7 come from the fill, and the ring around them from the stroke. A gap between
				// them would show as a dot, but an overlap would not, as both are black.
				p.FillEllipse(5, 5, 3, 3, false);
				p.StrokeEllipse(5, 5, 3, 3);
			},
			"...........\n"
			"...........\n"
			"...#####...\n"
			"..#######..\n"
			"..#######..\n"
			"..#######..\n"
			"..#######..\n"
			"..#######..\n"
			"...#####...\n"
			"...........\n"
			"...........\n"},
		{"an ellipse through the pixmap's corner is clipped", 6, 6,
			[](YPixmap &p) { p.StrokeEllipse(0, 0, 4, 4); },
			"....#.\n"
			"....#.\n"
			"....#.\n"
			"....#.\n"
			"####..\n"
			"......\n"},
	};
	CheckShapes(shapes, sizeof(shapes) / sizeof(shapes[0]));
}

// Angles run counter-clockwise from the right-hand side, so 0 to 90 is the upper right. The
// integer forms take a start and an end in 64ths of a degree, the YPoint and YRect forms a start
// and a sweep in degrees. Mixing them up changes the arc: 180 and 270 as start and sweep would go
// well beyond the lower left quarter.
TEST(RenderShapes, Arcs)
{
	// Shared by the rows that must close the outline, one of them a plain StrokeEllipse, which
	// ties the arcs to the ellipse's own pixels.
	const char *whole =
		"...........\n"
		"..#######..\n"
		".#.......#.\n"
		".#.......#.\n"
		".#.......#.\n"
		".#.......#.\n"
		".#.......#.\n"
		".#.......#.\n"
		".#.......#.\n"
		"..#######..\n"
		"...........\n";
	// A start of -90 with a sweep of 45 ends at 315. A negative sweep only moves the end: 30 - 60
	// is -30, or 330, and the arc still runs counter-clockwise from 30 to 330, leaving the gap on
	// the right. Sweeps of 360 or more in either direction give the whole ellipse, and an end of
	// 360 must not be folded to 0, which would leave no arc.
	const Shape shapes[] = {
		{"the first quarter", 11, 11, [](YPixmap &p) { p.StrokeArc(5, 5, 4, 4, 0, 90 * 64); },
			"...........\n"
			".....####..\n"
			".........#.\n"
			".........#.\n"
			".........#.\n"
			".........#.\n"
			"...........\n"
			"...........\n"
			"...........\n"
			"...........\n"
			"...........\n"},
		{"the third quarter stays in the lower left", 11, 11,
			[](YPixmap &p) { p.StrokeArc(5, 5, 4, 4, 180 * 64, 270 * 64); },
			"...........\n"
			"...........\n"
			"...........\n"
			"...........\n"
			"...........\n"
			".#.........\n"
			".#.........\n"
			".#.........\n"
			".#.........\n"
			"..####.....\n"
			"...........\n"},
		{"a start of -90 is 270", 11, 11,
			[](YPixmap &p) { p.StrokeArc(YPoint(5.5f, 5.5f), 4, 4, -90, 45); },
			"...........\n"
			"...........\n"
			"...........\n"
			"...........\n"
			"...........\n"
			"...........\n"
			"...........\n"
			"...........\n"
			"...........\n"
			".....####..\n"
			"...........\n"},
		{"a negative sweep draws the rest of the ellipse", 11, 11,
			[](YPixmap &p) { p.StrokeArc(YRect(1.5f, 1.5f, 9.5f, 9.5f), 30, -60); },
			"...........\n"
			"..#######..\n"
			".#.......#.\n"
			".#.........\n"
			".#.........\n"
			".#.........\n"
			".#.........\n"
			".#.........\n"
			".#.......#.\n"
			"..#######..\n"
			"...........\n"},
		{"360 degrees from 0 is the whole ellipse", 11, 11,
			[](YPixmap &p) { p.StrokeArc(5, 5, 4, 4, 0, 360 * 64); }, whole},
		{"720 degrees", 11, 11,
			[](YPixmap &p) { p.StrokeArc(YRect(1.5f, 1.5f, 9.5f, 9.5f), 10, 720); }, whole},
		{"-400 degrees", 11, 11,
			[](YPixmap &p) { p.StrokeArc(YRect(1.5f, 1.5f, 9.5f, 9.5f), 10, -400); }, whole},
		{"the ellipse itself", 11, 11, [](YPixmap &p) { p.StrokeEllipse(5, 5, 4, 4); }, whole},
		{"from a point to a point", 11, 11,
			[](YPixmap &p) {
				// The rectangle's centre is (5.5, 5.5), so the first point lies at 90 degrees and
				// the second at 180. The arc goes counter-clockwise from the first to the second,
				// and swapping them would ask for the other three quarters.
				p.StrokeArc(YRect(1.5f, 1.5f, 9.5f, 9.5f), YPoint(5.5f, 1.5f), YPoint(1.5f, 5.5f));
			},
			"...........\n"
			"..####.....\n"
			".#.........\n"
			".#.........\n"
			".#.........\n"
			".#.........\n"
			"...........\n"
			"...........\n"
			"...........\n"
			"...........\n"
			"...........\n"},
		{"a pixel block with 64ths of a degree", 11, 11,
			[](YPixmap &p) { p.StrokeArc(1, 1, 9u, 9u, 90 * 64, 180 * 64); },
			"...........\n"
			"..####.....\n"
			".#.........\n"
			".#.........\n"
			".#.........\n"
			".#.........\n"
			"...........\n"
			"...........\n"
			"...........\n"
			"...........\n"
			"...........\n"},
	};
	CheckShapes(shapes, sizeof(shapes) / sizeof(shapes[0]));
}

TEST(RenderShapes, PensAndPoints)
{
	const Shape shapes[] = {
		{"a thin pen draws the pixel", 5, 5,
			[](YPixmap &p) {
				p.SetPenSize(1);
				p.StrokePoint(1, 3);
				// Fractions are cut off, not rounded, so this is pixel (3, 0).
				p.StrokePoint(YPoint(3.7f, 0.2f));
			},
			"...#.\n"
			".....\n"
			".....\n"
			".#...\n"
			".....\n"},
		{"a square pen of 3 fills four pixels a side", 8, 8,
			[](YPixmap &p) {
				p.SetPenSize(3);
				// The square reaches from column 2 to 5, one pixel before the point and two after
				// it, so it is one wider than the pen size.
				p.SetSquarePointStyle(true);
				p.StrokePoint(3, 3);
			},
			"........\n"
			"........\n"
			"..####..\n"
			"..####..\n"
			"..####..\n"
			"..####..\n"
			"........\n"
			"........\n"},
		{"a round pen of 5", 10, 10,
			[](YPixmap &p) {
				// No style is set, so this also checks that pens are round by default. The dot
				// reaches three pixels to each side of (4, 4), with rows of 3, 5, 7, 7, 7, 5 and
				// 3.
				p.SetPenSize(5);
				p.StrokePoint(4, 4);
			},
			"..........\n"
			"...###....\n"
			"..#####...\n"
			".#######..\n"
			".#######..\n"
			".#######..\n"
			"..#####...\n"
			"...###....\n"
			"..........\n"
			"..........\n"},
		{"a round pen at a point", 10, 10,
			[](YPixmap &p) {
				p.SetPenSize(5);
				// The centre of pixel (4, 4), so the picture must equal the one above.
				p.StrokePoint(YPoint(4.5f, 4.5f));
			},
			"..........\n"
			"...###....\n"
			"..#####...\n"
			".#######..\n"
			".#######..\n"
			".#######..\n"
			"..#####...\n"
			"...###....\n"
			"..........\n"
			"..........\n"},
	};
	CheckShapes(shapes, sizeof(shapes) / sizeof(shapes[0]));
}

TEST(RenderShapes, Patterns)
{
	// One byte for each row with the highest bit leftmost: 0xF0 draws the left four pixels and
	// 0x81 the two ends. It has to outlive the table, because a draw function captures it by
	// reference.
	const y_pattern stripes = {{0xF0, 0xF0, 0x00, 0xFF, 0x0F, 0x0F, 0x81, 0x18}};
	// A pattern bit is chosen by the pixel's place in the pixmap, not in the shape. Y_MIXED_COLORS
	// draws where x + y is even, so the block at (3, 1) starts with a drawn pixel and its next row
	// with a clear one. Lines and outlines follow the same rule, which is why the ellipse has no
	// pixels in its even rows.
	const Shape shapes[] = {
		{"a copy takes the low colour on clear bits", 8, 4,
			[](YPixmap &p) { p.FillRect(0, 0, 8, 4, Y_MIXED_COLORS); },
			"#.#.#.#.\n"
			".#.#.#.#\n"
			"#.#.#.#.\n"
			".#.#.#.#\n"},
		{"the pattern is tied to pixmap coordinates", 8, 4,
			[](YPixmap &p) { p.FillRect(3, 1, 4, 2, Y_MIXED_COLORS); },
			"........\n"
			"...#.#..\n"
			"....#.#.\n"
			"........\n"},
		{"over leaves the clear bits alone", 8, 4,
			[](YPixmap &p) {
				// A black ground first, so that clear bits which were wrongly painted in the white
				// low colour would show as dots.
				p.SetHighColor(0, 0, 0);
				p.FillRect(0, 0, 8, 4);
				// Grey differs from both white and black, yet the grid shows it as drawn like the
				// ground below it.
				p.SetHighColor(100, 100, 100);
				// Set only after the ground is filled. In copy mode the patterned fill would give
				// the chequered picture of the first row.
				p.SetDrawingMode(Y_OP_OVER);
				p.FillRect(0, 0, 8, 4, Y_MIXED_COLORS);
			},
			"########\n"
			"########\n"
			"########\n"
			"########\n"},
		{"rows of a pattern", 8, 8, [&](YPixmap &p) { p.FillRect(0, 0, 8, 8, stripes); },
			"####....\n"
			"####....\n"
			"........\n"
			"########\n"
			"....####\n"
			"....####\n"
			"#......#\n"
			"...##...\n"},
		{"a line through a pattern", 8, 1,
			[](YPixmap &p) { p.StrokeLine(0, 0, 7, 0, Y_MIXED_COLORS); },
			"#.#.#.#.\n"},
		{"an ellipse through a pattern", 7, 7,
			[](YPixmap &p) { p.StrokeEllipse(3, 3, 2, 2, Y_MIXED_COLORS); },
			".......\n"
			".#.#.#.\n"
			".......\n"
			".#...#.\n"
			".......\n"
			".#.#.#.\n"
			".......\n"},
	};
	CheckShapes(shapes, sizeof(shapes) / sizeof(shapes[0]));
}

}
