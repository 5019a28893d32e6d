// YView: drawing text. The font engine's render mode picks the way: the engine draws into the
// window's pixmap itself, or it hands back a glyph image that the view paints as points, plain,
// with alphas or in sixteen colour levels.

#include <yolxx/interface/View.h>

#include <math.h>
#include <stdint.h>

#include <new>

#include <yolxx/graphics/FontEngine.h>
#include <yolxx/graphics/GraphicsContext.h>
#include <yolxx/graphics/GraphicsDrawable.h>
#include <yolxx/graphics/GraphicsEngine.h>
#include <yolxx/interface/Window.h>
#include <yolxx/support/List.h>

#include "interface/PixelMath.h"

namespace {

// Matches the shift by 4 in DrawStringInPixmapMode, which turns a coverage of 0 to 255 into a
// level of 0 to 15.
constexpr int32 kLevels = 16;

// The buffers of the image way, freed together on every path out.
struct GlyphBuffers {
	// The NULL defaults let the destructor run on an early return, as delete[] on NULL does
	// nothing.
	uint8 *image = NULL;
	int32 *points = NULL;
	uint8 *coverage = NULL;
	~GlyphBuffers()
	{
		delete[] image;
		delete[] points;
		delete[] coverage;
	}
};

}	// namespace

void
YView::DrawString(const char *string, YPoint where, int32 length)
{
	if (string == NULL || string[0] == '\0' || length == 0)
		return;
	YFontEngine *engine = fFont.Engine();
	if (Window() == NULL || engine == NULL)
		return;
	// The lock covers only the query, since each drawing way takes it again for itself. If both
	// mode bits are set, direct drawing wins; if neither is, nothing is drawn.
	engine->Lock();
	y_font_render_mode mode = engine->RenderMode();
	engine->Unlock();
	if ((mode & Y_FONT_RENDER_DIRECTLY) != 0)
		DrawStringInDirectlyMode(string, where, length);
	else if ((mode & Y_FONT_RENDER_PIXMAP) != 0)
		DrawStringInPixmapMode(string, where, length);
}

void
YView::DrawString(const char *string, int32 length, YPoint where)
{
	DrawString(string, where, length);
}

void
YView::DrawString(const char *string, int32 length)
{
	DrawString(string, fPenLocation, length);
}

void
YView::DrawStringInDirectlyMode(const char *string, YPoint where, int32 length)
{
	YWindow *window = DrawingWindow();
	YFontEngine *engine = fFont.Engine();
	if (window == NULL || engine == NULL)
		return;
	PrepareContext(Y_SOLID_HIGH);
	float size = fFont.Size(), spacing = fFont.Spacing(), shear = fFont.Shear();
	bool bold = fFont.IsBoldStyle();
	YPoint pen = fPenLocation;
	// RenderString receives the view but no position, so the pen is put at the text's start
	// beforehand. The old location is kept for the case that nothing gets drawn.
	fPenLocation = where;

	// Aliasing, measuring and rendering share one lock, so another user of the engine that takes
	// it cannot change the setting between them.
	engine->Lock();
	engine->ForceFontAliasing(fForceFontAliasing);
	float width = engine->StringWidth(string, size, spacing, shear, bold, length);
	YRect covered = engine->RenderString(this, string, size, spacing, shear, bold, length);
	engine->Unlock();

	if (!covered.IsValid()) {
		fPenLocation = pen;
		return;
	}
	// The next string without a position of its own starts one unit after this one's width.
	fPenLocation = YPoint(where.x + width + 1, where.y);
	window->_Update_(ConvertToWindow(covered), false);
}

void
YView::DrawStringInPixmapMode(const char *string, YPoint where, int32 length)
{
	YWindow *window = DrawingWindow();
	YFontEngine *engine = fFont.Engine();
	if (window == NULL || engine == NULL)
		return;
	YRect clip = VisibleBounds();
	if (!clip.IsValid())
		return;
	float size = fFont.Size(), spacing = fFont.Spacing(), shear = fFont.Shear();
	bool bold = fFont.IsBoldStyle();
	int32 width = 0, height = 0;
	// Goes in as the wish for aliasing, and its address is passed to RenderString. The code after
	// that call goes by the value found then.
	bool aliased = fForceFontAliasing;

	GlyphBuffers buffers;
	engine->Lock();
	y_font_height fontHeight = {0, 0, 0};
	engine->GetHeight(&fontHeight, size, 90.0, false);
	// The given point is on the baseline, and the image begins above it: for y = 50 and an ascent
	// of 12 its top is 37.
	float left = where.x, top = where.y - (fontHeight.ascent + 1);
	engine->ForceFontAliasing(aliased);
	float stringWidth = engine->StringWidth(string, size, spacing, shear, bold, length);
	buffers.image = engine->RenderString(string, &width, &height, &aliased, size, spacing, shear,
		bold, length);
	engine->Unlock();

	// The image's rectangle as written: from left, top over width and height, so a clip at the
	// right or bottom edge may cut one column or row more than the image covers.
	clip = clip & YRect(left, top, left + (float)width, top + (float)height);
	if (!clip.IsValid() || buffers.image == NULL)
		return;
	// Partial pixels count as whole ones: a clip from 10.2 to 30.7 spans 21 columns. The
	// comparison is made in double before the cast, so a huge extent never reaches int32.
	double clipColumns = ceil((double)clip.right - (double)clip.left);
	double clipRows = ceil((double)clip.bottom - (double)clip.top);
	int32 w = clipColumns < (double)width ? (int32)clipColumns : width;
	int32 h = clipRows < (double)height ? (int32)clipRows : height;
	if (w < 1 || h < 1)
		return;

	size_t pixels = yol_array_bytes((size_t)w, (size_t)h);
	// Room for an x and y pair for each pixel of the clip, the most that can be collected. A size
	// of 0 ends the drawing.
	size_t pointBytes = yol_array_bytes(pixels, 2 * sizeof(int32));
	if (pixels == 0 || pointBytes == 0)
		return;
	buffers.points = new (std::nothrow) int32[pointBytes / sizeof(int32)];
	if (buffers.points == NULL)
		return;
	if (!aliased) {
		buffers.coverage = new (std::nothrow) uint8[pixels];
		if (buffers.coverage == NULL)
			return;
	}

	// Rows and columns of the image that lie before the clip are skipped. With the top at 5.5 and
	// the clip starting at 8.2 that is 9 - 6 = 3 rows.
	double firstRow = ceil((double)clip.top) - ceil((double)top);
	double firstColumn = ceil((double)clip.left) - ceil((double)left);
	int32 y0 = firstRow >= 1 ? (int32)firstRow : 0;
	int32 x0 = firstColumn >= 1 ? (int32)firstColumn : 0;
	YPoint origin = ConvertToWindow(YPoint(left, top));

	// The sum is formed in 64 bits, so it cannot overflow before being limited to the image.
	int32 rowEnd = (int64)y0 + h < height ? y0 + h : height;
	int32 columnEnd = (int64)x0 + w < width ? x0 + w : width;
	int32 count = 0;
	YRect touched;
	for (int32 r = y0; r < rowEnd; r++) {
		for (int32 c = x0; c < columnEnd; c++) {
			// The image is stored row by row with its full width as the stride, even when fewer
			// columns are drawn.
			uint8 value = buffers.image[(size_t)c + (size_t)r * (size_t)width];
			int32 x, y;
			if (value == 0 || !yol_pixel_floor(origin.x + (float)c, &x)
				|| !yol_pixel_floor(origin.y + (float)r, &y))
				continue;
			// Only covered pixels are stored, without gaps, so points and coverage share the index
			// count.
			buffers.points[2 * count] = x;
			buffers.points[2 * count + 1] = y;
			if (buffers.coverage != NULL)
				buffers.coverage[count] = value;
			YRect pixel((float)x, (float)y, (float)x, (float)y);
			touched = count == 0 ? pixel : touched | pixel;
			count++;
		}
	}

	// Stays an error when no pixel was collected, which skips the window update below.
	y_status_t status = Y_ERROR;
	if (count > 0) {
		PrepareContext(Y_SOLID_HIGH);
		YGraphicsDrawable *pixmap = YGraphicsEngine::GetPixmap(window);
		if (aliased)
			status = pixmap->StrokePoints(fContext, buffers.points, count);
		else if (fDrawingMode == Y_OP_ALPHA) {
			status = pixmap->StrokePoints_Alphas(fContext, buffers.points, buffers.coverage,
				count);
		} else {
			YList levels[kLevels];
			y_rgb_color colors[kLevels];
			y_rgb_color high = HighColor(), low = LowColor();
			for (int32 j = 0; j < kLevels; j++) {
				y_rgb_color faded = low;
				// The low colour's alpha falls from 255 at level 0 to 0 at level 15. A coverage of
				// 200 picks level 12, with an alpha of 255 - 204 = 51.
				faded.alpha = (uint8)(255 - 17 * j);
				colors[j] = high.mix_copy(faded);
			}
			bool listed = true;
			// The lists hold pointers into the points buffer, not copies, so it must live until
			// the stroke call returns. If an entry cannot be added, nothing is stroked.
			for (int32 i = 0; i < count && listed; i++)
				listed = levels[buffers.coverage[i] >> 4].AddItem(&buffers.points[2 * i]);
			if (listed)
				status = pixmap->StrokePoints_Colors(fContext, levels, kLevels, colors);
		}
	}
	if (status == Y_OK)
		window->_Update_(touched.InsetByCopy(-HalfPen(), -HalfPen()), false);
	fPenLocation = YPoint(where.x + stringWidth + 1, where.y);
}
