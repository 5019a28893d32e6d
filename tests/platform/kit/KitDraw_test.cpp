// Golden pictures of the kit's primitives, modes, patterns and clipping, as tiny ASCII grids.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kit/KitDrawTestUtil.h"
#include "platform/kit/Raster.h"

namespace {

using namespace yolkit::raster;
using kit_test::KitCanvas;
using kit_test::MatchesGrid;

// Draws the painter's primitives on tiny white canvases and compares each result with a picture
// typed in as text. A table row gives the canvas size, the pen width, a callback that adds the
// shape's spans and the expected grid. CheckShapes takes the rows one by one: the callback fills
// the painter's scratch list, Paint puts that list on the canvas, and MatchesGrid compares. Every
// line of a grid, the last one too, must end in a newline, as the canvas prints itself that way.
struct Shape {
	const char *name;
	int w, h;
	float pen;
	std::function<void(SpanList &, const State &)> draw;
	const char *grid;
};

// Gives each shape a fresh canvas, state, clip and painter, so no row depends on the one before
// it. A mismatch does not stop the loop; the remaining shapes are still drawn, and the trace names
// the one that failed.
void
CheckShapes(const Shape *shapes, size_t count)
{
	for (size_t i = 0; i < count; i++) {
		const Shape &shape = shapes[i];
		SCOPED_TRACE(shape.name);
		KitCanvas canvas(shape.w, shape.h);
		State state;
		state.pen = shape.pen;
		Clip clip;
		clip.SetBounds(shape.w, shape.h);
		Painter painter(canvas.canvas, clip, state);
		// The callback gets the same state as the painter, so a primitive that strokes finds the
		// row's pen width there.
		shape.draw(painter.Scratch(), state);
		painter.Paint(painter.Scratch());
		EXPECT_TRUE(MatchesGrid(canvas, shape.grid, shape.name));
	}
}

FloatRect
R(float l, float t, float r, float b)
{
	return FloatRect{l, t, r, b};
}

FloatPoint
P(float x, float y)
{
	return FloatPoint{x, y};
}

TEST(KitDraw, RectanglesAreInclusive)
{
	// Both edges are painted, so columns 1 to 3 are three pixels. A pen of 3 is centred on the
	// outline and reaches one pixel to either side: (2, 2, 7, 6) covers columns 1 to 8 and rows 1
	// to 7, and only columns 4 and 5 of row 4 stay free.
	const Shape shapes[] = {
		{"fill", 6, 4, 1, [](SpanList &s, const State &) { s.AddRect(1, 1, 3, 2); },
			"......\n"
			".###..\n"
			".###..\n"
			"......\n"},
		{"thin outline", 7, 5, 1,
			[](SpanList &s, const State &st) { AddRectOutline(s, R(1, 0, 5, 3), st); },
			".#####.\n"
			".#...#.\n"
			".#...#.\n"
			".#####.\n"
			".......\n"},
		{"pen 3 outline, mitred corners", 10, 9, 3,
			[](SpanList &s, const State &st) { AddRectOutline(s, R(2, 2, 7, 6), st); },
			"..........\n"
			".########.\n"
			".########.\n"
			".########.\n"
			".###..###.\n"
			".########.\n"
			".########.\n"
			".########.\n"
			"..........\n"},
	};
	CheckShapes(shapes, sizeof(shapes) / sizeof(shapes[0]));
}

TEST(KitDraw, LinesAndPolygons)
{
	// The thin line crosses 8 columns in 4 rows, so each row gets two pixels. The wide line grows
	// only across its direction: from column 1 to 6 it stays in those columns but takes rows 1 to
	// 3.
	const Shape shapes[] = {
		{"thin line, both ends inclusive", 8, 4, 1,
			[](SpanList &s, const State &) { AddLine(s, P(0, 0), P(7, 3)); },
			"##......\n"
			"..##....\n"
			"....##..\n"
			"......##\n"},
		{"vertical line of six pixels", 3, 7, 1,
			[](SpanList &s, const State &) { AddLine(s, P(1, 0), P(1, 5)); },
			".#.\n"
			".#.\n"
			".#.\n"
			".#.\n"
			".#.\n"
			".#.\n"
			"...\n"},
		{"pen 3 butt line", 8, 5, 3,
			[](SpanList &s, const State &st) { AddWideLine(s, P(1, 2), P(6, 2), st); },
			"........\n"
			".######.\n"
			".######.\n"
			".######.\n"
			"........\n"},
		{"pen 3 open corner, mitred", 8, 8, 3,
			[](SpanList &s, const State &st) {
				// The false below leaves the path open. The legs cover columns 0 to 2 and rows 0
				// to 2, the mitre fills the corner at (0, 0), and the ends stop flush at row 6 and
				// column 6.
				const FloatPoint pts[3] = {P(1, 6), P(1, 1), P(6, 1)};
				AddPolyline(s, pts, 3, false, st);
			},
			"#######.\n"
			"#######.\n"
			"#######.\n"
			"###.....\n"
			"###.....\n"
			"###.....\n"
			"###.....\n"
			"........\n"},
		{"filled triangle with its outline", 9, 6, 1,
			[](SpanList &s, const State &) {
				// No outline is drawn separately: the fill itself includes the edge pixels, from
				// the single one at the tip to all nine of the base.
				const FloatPoint pts[3] = {P(0, 5), P(4, 0), P(8, 5)};
				AddPolygonFill(s, pts, 3);
			},
			"....#....\n"
			"...###...\n"
			"..#####..\n"
			"..#####..\n"
			".#######.\n"
			"#########\n"},
		{"polygon even-odd: the star's centre stays empty", 11, 11, 1,
			[](SpanList &s, const State &) {
				// The points are joined so that the edges cross. The middle is enclosed twice, and
				// an even count is outside, so pixel (5, 4) stays white although the star
				// surrounds it.
				const FloatPoint pts[5] = {P(5, 0), P(8, 10), P(0, 3), P(10, 3), P(2, 10)};
				AddPolygonFill(s, pts, 5);
			},
			".....#.....\n"
			".....#.....\n"
			"....###....\n"
			"###########\n"
			".####.####.\n"
			"..###..##..\n"
			"...#..##...\n"
			"...#####...\n"
			"...##.##...\n"
			"..##...##..\n"
			"..#.....#..\n"},
	};
	CheckShapes(shapes, sizeof(shapes) / sizeof(shapes[0]));
}

TEST(KitDraw, EllipsesArcsAndRoundRects)
{
	// Angles are in degrees, with 0 at the right and growing counter-clockwise on the screen: 0 to
	// 90 is the upper right quarter, and 90 more from 90 is the upper left one. A filled arc is
	// closed through the centre, here (5, 5). The ring's pen of 3 reaches one pixel beyond its
	// rectangle, from 1 to 11 out to 0 to 12, which is why that canvas is 13 wide.
	const Shape shapes[] = {
		{"filled ellipse", 11, 7, 1,
			[](SpanList &s, const State &st) { AddEllipse(s, R(0, 0, 10, 6), true, st); },
			".#########.\n"
			"###########\n"
			"###########\n"
			"###########\n"
			"###########\n"
			"###########\n"
			".#########.\n"},
		{"ellipse outline", 11, 7, 1,
			[](SpanList &s, const State &st) { AddEllipse(s, R(0, 0, 10, 6), false, st); },
			".#########.\n"
			"#.........#\n"
			"#.........#\n"
			"#.........#\n"
			"#.........#\n"
			"#.........#\n"
			".#########.\n"},
		{"quarter arc counter-clockwise from the right", 11, 11, 1,
			[](SpanList &s, const State &st) { AddArc(s, R(0, 0, 10, 10), 0, 90, false, st); },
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
		{"pie", 11, 11, 1,
			[](SpanList &s, const State &st) { AddArc(s, R(0, 0, 10, 10), 90, 90, true, st); },
			"..####.....\n"
			".#####.....\n"
			"######.....\n"
			"######.....\n"
			"######.....\n"
			"######.....\n"
			"...........\n"
			"...........\n"
			"...........\n"
			"...........\n"
			"...........\n"},
		{"a sweep over 360 is the whole outline", 11, 11, 1,
			[](SpanList &s, const State &st) { AddArc(s, R(0, 0, 10, 10), 30, 400, false, st); },
			"..#######..\n"
			".#.......#.\n"
			"#.........#\n"
			"#.........#\n"
			"#.........#\n"
			"#.........#\n"
			"#.........#\n"
			"#.........#\n"
			"#.........#\n"
			".#.......#.\n"
			"..#######..\n"},
		{"pen 3 ring", 13, 13, 3,
			[](SpanList &s, const State &st) { AddEllipse(s, R(1, 1, 11, 11), false, st); },
			"....#####....\n"
			"..#########..\n"
			".###########.\n"
			".####...####.\n"
			"####.....####\n"
			"###.......###\n"
			"###.......###\n"
			"###.......###\n"
			"####.....####\n"
			".####...####.\n"
			".###########.\n"
			"..#########..\n"
			"....#####....\n"},
		{"filled round rect", 12, 8, 1,
			[](SpanList &s, const State &st) { AddRoundRect(s, R(0, 0, 11, 7), 3, 3, true, st); },
			".##########.\n"
			"############\n"
			"############\n"
			"############\n"
			"############\n"
			"############\n"
			"############\n"
			".##########.\n"},
		{"round rect outline", 12, 8, 1,
			[](SpanList &s, const State &st) { AddRoundRect(s, R(0, 0, 11, 7), 3, 3, false, st); },
			".##########.\n"
			"#..........#\n"
			"#..........#\n"
			"#..........#\n"
			"#..........#\n"
			"#..........#\n"
			"#..........#\n"
			".##########.\n"},
	};
	CheckShapes(shapes, sizeof(shapes) / sizeof(shapes[0]));
}

}  // namespace
