// YBeGraphicsDrawable: the engine's pixmaps on kit bitmaps, and the view preparation every
// drawing call goes through.

#include "engines/beos/BeGraphicsDrawable.h"

#include <string.h>

#include <new>

#include <yolxx/graphics/GraphicsContext.h>
#include <yolxx/graphics/Region.h>
#include <yolxx/render/Pixmap.h>
#include <yolxx/render/RenderDefs.h>
#include <yolxx/support/List.h>
#include <yolxx/support/Log.h>

#include "engines/beos/BitmapRegistry.h"
#include "engines/beos/EngineLock.h"
#include "platform/kit/Region.h"
#include "platform/kit/View.h"
#include "support/Alloc.h"

using yolkit::BPoint;
using yolkit::BRect;
using yolkit::BRegion;
using yolkit::BView;

namespace {

// An extent w covers w + 1 pixels, and for this value that count does not fit in 32 bits. The
// constructor, ResizeTo and CopyTo refuse it.
constexpr uint32 kNoExtent = 0xFFFFFFFF;
// One below the largest int32, so that count + 1 still fits the type.
constexpr int32 kMaxPoints = 0x7FFFFFFE;
const yolkit::rgb_color kWhite = {255, 255, 255, 255};

yolkit::rgb_color
KitColor(y_rgb_color c)
{
	return yolkit::rgb_color{c.red, c.green, c.blue, c.alpha};
}

yolkit::pattern
KitPattern(const y_pattern &p)
{
	yolkit::pattern out;
	memcpy(out.data, p.data, sizeof(out.data));
	return out;
}

// A rect (x, y, w, h) as the kit's inclusive rectangle. The far edges are computed in 64 bits:
// a rectangle starting left of or above the origin must not wrap around.
BRect
KitRect(int32 x, int32 y, uint32 w, uint32 h)
{
	// Both edges belong to the rectangle, so an extent of 0 is one pixel. With x = -10 and w = 5
	// the edges are -10 and -5, six pixels.
	return BRect((float)x, (float)y, (float)((int64)x + (int64)w), (float)((int64)y + (int64)h));
}

// A point with the context's pen: one pixel, or a square or circle of the pen's size centred on
// the pixel's centre.
void
PointOn(BView *view, int32 x, int32 y, uint32 pen, bool square, const yolkit::pattern &p)
{
	if (pen <= 1) {
		view->FillRect(BRect((float)x, (float)y, (float)x, (float)y), p);
		return;
	}
	const float s = (float)pen;
	// For x = 10 and a pen of 3 the square is first 10.5 to 13.5, then moved back by 1.5 to 9 to
	// 12, whose middle is 10.5, the centre of pixel 10.
	BRect r((float)x + 0.5f, (float)y + 0.5f, (float)x + 0.5f + s, (float)y + 0.5f + s);
	r.OffsetBy(-s / 2, -s / 2);
	if (square)
		view->FillRect(r, p);
	else
		view->FillEllipse(r, p);
}

// A rect as StrokeRect draws it: a point, a line when one extent is 0, else an outline.
void
RectOutline(BView *view, int32 x, int32 y, uint32 w, uint32 h, uint32 pen, bool square,
	const yolkit::pattern &p)
{
	if (w == 0 && h == 0)
		PointOn(view, x, y, pen, square, p);
	else if (w == 0 || h == 0) {
		// With one extent 0 two edges coincide, so the corners are the ends of the line: x = 2, y
		// = 3, w = 8, h = 0 runs from (2, 3) to (10, 3).
		const BRect r = KitRect(x, y, w, h);
		view->StrokeLine(r.LeftTop(), r.RightBottom(), p);
	} else
		view->StrokeRect(KitRect(x, y, w, h), p);
}

// The point list as kit points; NULL when the array cannot be had. Sized in 64 bits through the
// allocation hook, which fails instead of throwing.
BPoint *
KitPoints(const int32 *pts, int32 count)
{
	// The caller owns the array and gives it back with yol_free. The count must already be known
	// to be positive, since the cast would turn a negative one into a huge size.
	BPoint *points = static_cast<BPoint *>(yol_malloc((size_t)count * sizeof(BPoint)));
	if (points == NULL)
		return NULL;
	for (int32 i = 0; i < count; i++)
		points[i] = BPoint((float)pts[2 * (size_t)i], (float)pts[2 * (size_t)i + 1]);
	return points;
}

// The bitmap locked for a scope.
class BitmapLocked {
public:
	// A NULL bitmap is never asked for its lock, and fLocked remembers the outcome so that the
	// destructor gives back only a lock that was obtained. Test the object before touching the
	// bitmap.
	explicit BitmapLocked(yolkit::BBitmap *bitmap)
		: fBitmap(bitmap), fLocked(bitmap != NULL && bitmap->Lock())
	{
	}
	~BitmapLocked()
	{
		if (fLocked)
			fBitmap->Unlock();
	}
	explicit operator bool() const { return fLocked; }

private:
	// A copy would unlock the same bitmap a second time.
	BitmapLocked(const BitmapLocked &) = delete;
	BitmapLocked &operator=(const BitmapLocked &) = delete;

	yolkit::BBitmap *fBitmap;
	bool fLocked;
};

}	// namespace


// ---- the bitmap

YBeBitmapPriv::YBeBitmapPriv(uint32 w, uint32 h)
	:
	yolkit::BBitmap(BRect(0, 0, (float)w, (float)h), yolkit::B_RGB32, true, false),
	fView(NULL)
{
	// A constructor cannot return a status, so failure is told by View() being NULL. Each early
	// return leaves fView NULL, and the owners test it before they keep the bitmap.
	if (!IsValid())
		return;
	fView = new (std::nothrow) BView(BRect(0, 0, (float)w, (float)h), NULL,
		yolkit::B_FOLLOW_ALL_SIDES, 0);
	if (fView == NULL)
		return;
	AddChild(fView);
	// A bitmap that cannot be registered counts as failed. The view is detached before it is
	// deleted, so the bitmap holds no pointer to it, and fView goes back to NULL for the owner's
	// test.
	if (!yol_be_bitmap_add(this)) {
		RemoveChild(fView);
		delete fView;
		fView = NULL;
		return;
	}
	Lock();
	// The line mode is set once here; __yol_prepare_beview does not touch it, so an operation that
	// changed it would have to put it back.
	fView->SetLineMode(yolkit::B_BUTT_CAP, yolkit::B_MITER_JOIN, 10);
	fView->SetViewColor(kWhite);
	fView->SetHighColor(kWhite);
	fView->SetDrawingMode(yolkit::B_OP_COPY);
	fView->FillRect(fView->Bounds(), yolkit::B_SOLID_HIGH);
	Unlock();
}

YBeBitmapPriv::~YBeBitmapPriv()
{
	// This runs before the base class destructor, so the bitmap is out of the registry while its
	// pixels still exist. It also runs for a bitmap whose registration failed.
	yol_be_bitmap_remove(this);
}


// ---- preparing the view

bool
__yol_prepare_beview(BView *view, YGraphicsContext *context)
{
	if (view == NULL || context == NULL)
		return false;
	const YRegion *clipping = context->Clipping();
	// Clipping without rectangles is a failure, not an unlimited drawing area: the drawing calls
	// then return Y_ERROR.
	if (clipping == NULL || clipping->CountRects() <= 0)
		return false;

	const int32 mode = (int32)context->DrawingMode();
	if (mode == Y_OP_XOR) {
		YOL_WARNING("[GRAPHICS]: %s --- drawing mode 'Y_OP_XOR' not supported.",
			"__yol_prepare_beview");
		return false;
	}
	if (mode < Y_OP_COPY || mode > Y_OP_ALPHA)
		return false;
	// Modes after Y_OP_COPY are handed over as the kit's number one lower, so both enumerations
	// must keep their order. A mode inserted into just one of them would shift the ones behind it.
	view->SetDrawingMode(mode == Y_OP_COPY ? yolkit::B_OP_COPY : (yolkit::drawing_mode)(mode - 1));
	view->SetPenSize((float)context->PenSize());
	view->SetHighColor(KitColor(context->HighColor()));
	view->SetLowColor(KitColor(context->LowColor()));

	BRegion region = yol_be_kit_region(*clipping);
	// The constraint stays on the view after the call, as do the mode, pen and colours. Code that
	// draws without coming through here has to set what it depends on, as SetBackgroundColor and
	// CopyTo do.
	view->ConstrainClippingRegion(&region);
	return true;
}


// ---- the drawable

YBeGraphicsDrawable::YBeGraphicsDrawable(YBeEngineLock *engine, uint32 w, uint32 h)
	:
	fBitmap(NULL),
	fEngine(NULL)
{
	if (engine == NULL || w == kNoExtent || h == kNoExtent)
		return;
	YBeBitmapPriv *bitmap = new (std::nothrow) YBeBitmapPriv(w, h);
	if (bitmap == NULL)
		return;
	if (bitmap->View() == NULL) {
		delete bitmap;
		return;
	}
	// Both fields are set only once the bitmap has its view, so a failure above leaves both NULL
	// and InitCheck reports it.
	fBitmap = bitmap;
	fEngine = engine;
	// The base version is named because the new bitmap is already white and needs no second fill.
	YGraphicsDrawable::SetBackgroundColor(y_rgb_color{255, 255, 255, 255});
}

YBeGraphicsDrawable::~YBeGraphicsDrawable()
{
	delete fBitmap;
}

y_status_t
YBeGraphicsDrawable::InitCheck() const
{
	return fEngine != NULL && fBitmap != NULL ? Y_OK : Y_NO_INIT;
}

// The common frame of every drawing call: the engine lock with the engine running, the bitmap
// locked, the view prepared from the context. draw(view, pattern) gives the result.
template <typename Draw>
y_status_t
YBeGraphicsDrawable::_Draw(YGraphicsContext *context, Draw draw)
{
	// The locks are held while draw runs and are released in reverse order, the bitmap's before
	// the engine's. A NULL context is refused by __yol_prepare_beview before its pattern is read,
	// so the lambdas may use the context without testing it.
	YBeEngineLocked engine(fEngine);
	if (!engine.Usable() || fBitmap == NULL)
		return Y_ERROR;
	BitmapLocked locked(fBitmap);
	if (!locked || !__yol_prepare_beview(fBitmap->View(), context))
		return Y_ERROR;
	return draw(fBitmap->View(), KitPattern(context->Pattern()));
}

y_status_t
YBeGraphicsDrawable::SetBackgroundColor(y_rgb_color color)
{
	// The background is kept opaque, so a colour that differs from the current one only in alpha
	// counts as no change.
	color.alpha = 255;
	if (color == BackgroundColor())
		return Y_OK;
	YBeEngineLocked engine(fEngine);
	if (!engine.Usable() || fBitmap == NULL)
		return Y_ERROR;
	BitmapLocked locked(fBitmap);
	BView *view = fBitmap->View();
	if (!locked || view == NULL)
		return Y_ERROR;
	// The whole bitmap, whatever clipping the last primitive left.
	view->ConstrainClippingRegion(NULL);
	view->SetDrawingMode(yolkit::B_OP_COPY);
	view->SetPenSize(0);
	view->SetViewColor(KitColor(color));
	view->SetHighColor(KitColor(color));
	view->FillRect(view->Bounds(), yolkit::B_SOLID_HIGH);
	// The colour is recorded after the fill. If a lock cannot be had, the old value stays, and
	// asking again for the same colour is not taken for a repeat.
	return YGraphicsDrawable::SetBackgroundColor(color);
}

y_status_t
YBeGraphicsDrawable::ResizeTo(uint32 w, uint32 h)
{
	if (w == kNoExtent || h == kNoExtent)
		return Y_ERROR;
	YBeEngineLocked engine(fEngine);
	if (!engine.Usable())
		return Y_ERROR;
	YBeBitmapPriv *bitmap = new (std::nothrow) YBeBitmapPriv(w, h);
	if (bitmap == NULL)
		return Y_ERROR;
	if (bitmap->View() == NULL) {
		// Too large or no memory: the old bitmap stays, pixels and all.
		delete bitmap;
		return Y_ERROR;
	}
	// The swap happens under the engine lock and only after the new bitmap has proved usable. A
	// pointer taken from Bitmap() earlier is dangling from here on.
	delete fBitmap;
	fBitmap = bitmap;
	return Y_OK;
}

y_status_t
YBeGraphicsDrawable::CopyTo(YGraphicsDrawable *target, int32 x, int32 y, uint32 w, uint32 h,
	int32 dx, int32 dy, uint32 dw, uint32 dh, uint8 alpha, const YRegion *clipping)
{
	if (alpha != 255 || w == kNoExtent || h == kNoExtent || dw == kNoExtent || dh == kNoExtent
		|| fEngine == NULL || target == NULL)
		return Y_ERROR;
	YBeEngineLocked engine(fEngine);
	if (!engine.Usable() || fBitmap == NULL || fBitmap->View() == NULL)
		return Y_ERROR;
	const BRect src = KitRect(x, y, w, h);
	const BRect dest = KitRect(dx, dy, dw, dh);

	// An engine window is recognised by its YBeCopyTarget interface and gets a request through its
	// messenger; another pixmap is drawn into directly, further down.
	if (YBeCopyTarget *window = dynamic_cast<YBeCopyTarget *>(target)) {
		const yolkit::BMessenger *messenger = window->CopyMessenger();
		if (messenger == NULL)
			return Y_ERROR;
		{
			// The inner block ends this lock before the request is sent, so the bitmap is not
			// locked by this thread while the window handles it. Sync lets drawing already queued
			// reach the pixels first.
			BitmapLocked locked(fBitmap);
			fBitmap->View()->Sync();
		}
		// The engine lock stays held: nobody draws into the bitmap while the window reads it.
		return yol_be_send_copy_request(*messenger, fBitmap, src, dest, clipping);
	}

	YBeGraphicsDrawable *pixmap = dynamic_cast<YBeGraphicsDrawable *>(target);
	if (pixmap == NULL || pixmap->fBitmap == NULL || pixmap->fBitmap->View() == NULL)
		return Y_ERROR;
	BitmapLocked source(fBitmap);
	if (!source)
		return Y_ERROR;
	// Queued drawing has to reach the pixels before they are read, above all for the snapshot,
	// which copies the memory directly.
	fBitmap->View()->Sync();
	// A copy within one bitmap reads from a snapshot, so overlapping parts are not smeared.
	yolkit::BBitmap *from = fBitmap;
	yolkit::BBitmap *snapshot = NULL;
	if (pixmap->fBitmap == fBitmap) {
		snapshot = new (std::nothrow) yolkit::BBitmap(fBitmap->Bounds(), yolkit::B_RGB32);
		if (snapshot == NULL || !snapshot->IsValid()) {
			delete snapshot;
			return Y_ERROR;
		}
		// One length serves both sides because the snapshot has the same bounds and the same
		// B_RGB32 format as the pixmap's bitmap.
		memcpy(snapshot->Bits(), fBitmap->Bits(), (size_t)fBitmap->BitsLength());
		from = snapshot;
	}
	// For a copy within one bitmap this is the second lock on it by the same thread, so it relies
	// on the kit's lock nesting.
	BitmapLocked destination(pixmap->fBitmap);
	if (!destination) {
		delete snapshot;
		return Y_ERROR;
	}
	// Without clipping the whole target may be painted; the constraint is set in either case,
	// because the view still carries the one from its last drawing call.
	BRegion region = clipping != NULL ? yol_be_kit_region(*clipping)
		: BRegion(pixmap->fBitmap->Bounds());
	BView *view = pixmap->fBitmap->View();
	view->ConstrainClippingRegion(&region);
	// A copy, whatever mode the last primitive left on the target's view.
	view->SetDrawingMode(yolkit::B_OP_COPY);
	view->DrawBitmap(from, src, dest);
	// The snapshot is freed on each way out after it is made; from only borrows it or the source
	// bitmap.
	delete snapshot;
	return Y_OK;
}

y_status_t
YBeGraphicsDrawable::DrawPixmap(YGraphicsContext *context, const YPixmap *pixmap, int32 x,
	int32 y, uint32 w, uint32 h, int32 dx, int32 dy, uint32 dw, uint32 dh)
{
	if (fEngine == NULL || pixmap == NULL || !pixmap->IsValid())
		return Y_ERROR;
	return _Draw(context, [&](BView *view, const yolkit::pattern &) {
		// Three bytes per pixel, red, green, blue, as the bitmap's SetBits reads them.
		const uint8 *bits = static_cast<const uint8 *>(pixmap->Bits());
		const YRect bounds = pixmap->Bounds();
		// The bounds are inclusive and taken to start at 0: right = 9 and bottom = 4 make 10 * 5 =
		// 50 pixels, or 150 bytes at three per pixel. The sum is done in size_t to keep large
		// pictures from overflowing.
		const size_t pixels = ((size_t)bounds.right + 1) * ((size_t)bounds.bottom + 1);
		uint8 *buffer = NULL;
		size_t length = 0;
		switch (pixmap->ColorSpace()) {
			case Y_RGB24_BIG:
				// The bytes are in the wanted order already, so buffer stays NULL and the pixmap's
				// own bits are used below.
				length = pixmap->BitsLength();
				break;
			case Y_RGB24:
				length = pixmap->BitsLength();
				buffer = static_cast<uint8 *>(yol_malloc(length));
				// Swaps the outer two bytes of each triple, blue first to red first. The bound i +
				// 3 <= length keeps an incomplete triple at the end from being read past.
				for (size_t i = 0; buffer != NULL && i + 3 <= length; i += 3) {
					buffer[i] = bits[i + 2];
					buffer[i + 1] = bits[i + 1];
					buffer[i + 2] = bits[i];
				}
				break;
			case Y_RGB32:
			case Y_RGBA32:
				length = pixels * 3;
				buffer = static_cast<uint8 *>(yol_malloc(length));
				// Four bytes shrink to three, with the fourth dropped: pixel 2 is read from bytes
				// 10, 9 and 8 and written to bytes 6, 7 and 8.
				for (size_t i = 0; buffer != NULL && i < pixels; i++) {
					buffer[3 * i] = bits[4 * i + 2];
					buffer[3 * i + 1] = bits[4 * i + 1];
					buffer[3 * i + 2] = bits[4 * i];
				}
				break;
			default:
				break;
		}
		// Catches both a format the switch does not convert and a conversion buffer that could not
		// be allocated.
		if (pixmap->ColorSpace() != Y_RGB24_BIG && buffer == NULL) {
			YOL_WARNING("[GRAPHICS]: %s --- Unsupported color space (0x%x).", "DrawPixmap",
				(uint32)pixmap->ColorSpace());
			return Y_ERROR;
		}
		yolkit::BBitmap picture(BRect(bounds.left, bounds.top, bounds.right, bounds.bottom),
			yolkit::B_RGB32);
		if (picture.IsValid()) {
			picture.SetBits(buffer != NULL ? buffer : bits, (int32)length, 0, yolkit::B_RGB32);
			view->DrawBitmap(&picture, KitRect(x, y, w, h), KitRect(dx, dy, dw, dh));
		}
		// picture is destroyed when the lambda returns, so drawing that still refers to it is
		// finished first.
		view->Sync();
		// Only the conversion buffer is released; bits belongs to the pixmap.
		yol_free(buffer);
		return Y_OK;
	});
}

y_status_t
YBeGraphicsDrawable::StrokePoint(YGraphicsContext *context, int32 x, int32 y)
{
	// Capturing by reference works because _Draw runs the lambda before it returns and does not
	// keep it.
	return _Draw(context, [&](BView *view, const yolkit::pattern &p) {
		PointOn(view, x, y, context->PenSize(), context->IsSquarePointStyle(), p);
		return Y_OK;
	});
}

y_status_t
YBeGraphicsDrawable::StrokePoints(YGraphicsContext *context, const int32 *pts, int32 count)
{
	if (pts == NULL || count <= 0)
		return Y_ERROR;
	return _Draw(context, [&](BView *view, const yolkit::pattern &p) {
		const uint32 pen = context->PenSize();
		const bool square = context->IsSquarePointStyle();
		// Points are x, y pairs, so point i starts at element 2 * i; the index is widened first,
		// since doubling a large int32 could overflow.
		for (int32 i = 0; i < count; i++)
			PointOn(view, pts[2 * (size_t)i], pts[2 * (size_t)i + 1], pen, square, p);
		return Y_OK;
	});
}

y_status_t
YBeGraphicsDrawable::StrokePoints_Colors(YGraphicsContext *context, const YList *lists,
	int32 count, const y_rgb_color *colors)
{
	if (lists == NULL || count <= 0)
		return Y_ERROR;
	return _Draw(context, [&](BView *view, const yolkit::pattern &) {
		const uint32 pen = context->PenSize();
		const bool square = context->IsSquarePointStyle();
		for (int32 i = 0; i < count; i++) {
			const YList &list = lists[i];
			if (list.CountItems() <= 0)
				continue;
			// colors runs parallel to lists, so an empty list skipped above still uses up its
			// entry. These points are drawn solid; the context's pattern is not used.
			view->SetHighColor(KitColor(colors != NULL ? colors[i] : context->HighColor()));
			for (int32 k = 0; k < list.CountItems(); k++) {
				// Each item points to two int32 values, x and then y.
				const int32 *point = static_cast<const int32 *>(list.ItemAt(k));
				if (point != NULL)
					PointOn(view, point[0], point[1], pen, square, yolkit::B_SOLID_HIGH);
			}
		}
		return Y_OK;
	});
}

y_status_t
YBeGraphicsDrawable::StrokePoints_Alphas(YGraphicsContext *context, const int32 *pts,
	const uint8 *alpha, int32 count)
{
	if (pts == NULL || count <= 0)
		return Y_ERROR;
	return _Draw(context, [&](BView *view, const yolkit::pattern &) {
		const uint32 pen = context->PenSize();
		const bool square = context->IsSquarePointStyle();
		yolkit::rgb_color high = KitColor(context->HighColor());
		// Replaces the context's drawing mode, which the per-point alpha needs to take effect. It
		// is not put back because the next prepared call sets the mode again.
		view->SetDrawingMode(yolkit::B_OP_ALPHA);
		for (int32 i = 0; i < count; i++) {
			high.alpha = alpha != NULL ? alpha[i] : 255;
			// A fully transparent point would change nothing, so it costs no drawing call.
			if (high.alpha == 0)
				continue;
			view->SetHighColor(high);
			PointOn(view, pts[2 * (size_t)i], pts[2 * (size_t)i + 1], pen, square,
				yolkit::B_SOLID_HIGH);
		}
		return Y_OK;
	});
}

y_status_t
YBeGraphicsDrawable::StrokeLine(YGraphicsContext *context, int32 x0, int32 y0, int32 x1,
	int32 y1)
{
	return _Draw(context, [&](BView *view, const yolkit::pattern &p) {
		// A line whose ends coincide is drawn as a point and so takes the context's pen size and
		// point style.
		if (x0 == x1 && y0 == y1)
			PointOn(view, x1, y1, context->PenSize(), context->IsSquarePointStyle(), p);
		else
			view->StrokeLine(BPoint((float)x0, (float)y0), BPoint((float)x1, (float)y1), p);
		return Y_OK;
	});
}

y_status_t
YBeGraphicsDrawable::StrokePolygon(YGraphicsContext *context, const int32 *pts, int32 count,
	bool closed)
{
	if (context == NULL || pts == NULL || count < 1 || count > kMaxPoints)
		return Y_ERROR;
	// One or two points need no array. Otherwise it is allocated before _Draw takes the locks and
	// freed after they are released, whatever the result.
	BPoint *points = count > 2 ? KitPoints(pts, count) : NULL;
	if (count > 2 && points == NULL)
		return Y_ERROR;
	const y_status_t result = _Draw(context, [&](BView *view, const yolkit::pattern &p) {
		if (count == 1)
			PointOn(view, pts[0], pts[1], context->PenSize(), context->IsSquarePointStyle(), p);
		else if (count == 2)
			view->StrokeLine(BPoint((float)pts[0], (float)pts[1]),
				BPoint((float)pts[2], (float)pts[3]), p);
		else
			view->StrokePolygon(points, count, closed, p);
		return Y_OK;
	});
	yol_free(points);
	return result;
}

y_status_t
YBeGraphicsDrawable::FillPolygon(YGraphicsContext *context, const int32 *pts, int32 count)
{
	if (context == NULL || pts == NULL || count < 1 || count > kMaxPoints)
		return Y_ERROR;
	BPoint *points = count > 1 ? KitPoints(pts, count) : NULL;
	if (count > 1 && points == NULL)
		return Y_ERROR;
	const y_status_t result = _Draw(context, [&](BView *view, const yolkit::pattern &p) {
		// A single vertex fills one pixel, because KitRect with both extents 0 has equal edges.
		if (count == 1)
			view->FillRect(KitRect(pts[0], pts[1], 0, 0), p);
		else
			view->FillPolygon(points, count, p);
		return Y_OK;
	});
	yol_free(points);
	return result;
}

y_status_t
YBeGraphicsDrawable::StrokeRect(YGraphicsContext *context, int32 x, int32 y, uint32 w, uint32 h)
{
	return _Draw(context, [&](BView *view, const yolkit::pattern &p) {
		RectOutline(view, x, y, w, h, context->PenSize(), context->IsSquarePointStyle(), p);
		return Y_OK;
	});
}

y_status_t
YBeGraphicsDrawable::FillRect(YGraphicsContext *context, int32 x, int32 y, uint32 w, uint32 h)
{
	return _Draw(context, [&](BView *view, const yolkit::pattern &p) {
		view->FillRect(KitRect(x, y, w, h), p);
		return Y_OK;
	});
}

y_status_t
YBeGraphicsDrawable::StrokeRects(YGraphicsContext *context, const int32 *rects, int32 count)
{
	if (rects == NULL || count <= 0)
		return Y_ERROR;
	return _Draw(context, [&](BView *view, const yolkit::pattern &p) {
		const uint32 pen = context->PenSize();
		const bool square = context->IsSquarePointStyle();
		for (int32 i = 0; i < count; i++) {
			// Four values per rectangle, x, y, w and h, so rectangle 2 starts at element 8.
			const int32 *r = rects + 4 * (size_t)i;
			RectOutline(view, r[0], r[1], (uint32)r[2], (uint32)r[3], pen, square, p);
		}
		return Y_OK;
	});
}

y_status_t
YBeGraphicsDrawable::FillRects(YGraphicsContext *context, const int32 *rects, int32 count)
{
	if (rects == NULL || count <= 0)
		return Y_ERROR;
	return _Draw(context, [&](BView *view, const yolkit::pattern &p) {
		for (int32 i = 0; i < count; i++) {
			const int32 *r = rects + 4 * (size_t)i;
			view->FillRect(KitRect(r[0], r[1], (uint32)r[2], (uint32)r[3]), p);
		}
		return Y_OK;
	});
}

y_status_t
YBeGraphicsDrawable::FillRegion(YGraphicsContext *context, const YRegion &region)
{
	if (context == NULL || context->Clipping() == NULL || context->Clipping()->CountRects() <= 0
		|| region.CountRects() <= 0)
		return Y_ERROR;
	// The intersection is made here because the lambda replaces the clipping that _Draw sets up;
	// filling the bare region would paint outside the context's clipping. No overlap is reported
	// as Y_ERROR.
	const YRegion within = region & *context->Clipping();
	if (within.CountRects() <= 0)
		return Y_ERROR;
	return _Draw(context, [&](BView *view, const yolkit::pattern &p) {
		BRegion pixels;
		for (int32 i = 0; i < within.CountRects(); i++) {
			const YRect r = within.RectAt(i);
			// Edges are rounded down to whole pixels, also below zero: 4.6 becomes 4 and -0.5
			// becomes -1.
			pixels.Include(BRect(floorf(r.left), floorf(r.top), floorf(r.right), floorf(r.bottom)));
		}
		view->ConstrainClippingRegion(&pixels);
		// One fill of the frame does for all rectangles, as the clipping holds back the gaps: with
		// parts at 0 to 9 and 20 to 29 the frame spans 0 to 29, and 10 to 19 stays untouched.
		view->FillRect(pixels.Frame(), p);
		return Y_OK;
	});
}

y_status_t
YBeGraphicsDrawable::StrokeRoundRect(YGraphicsContext *context, int32 x, int32 y, uint32 w,
	uint32 h, uint32 x_radius, uint32 y_radius)
{
	return _Draw(context, [&](BView *view, const yolkit::pattern &p) {
		view->StrokeRoundRect(KitRect(x, y, w, h), (float)x_radius, (float)y_radius, p);
		return Y_OK;
	});
}

y_status_t
YBeGraphicsDrawable::FillRoundRect(YGraphicsContext *context, int32 x, int32 y, uint32 w,
	uint32 h, uint32 x_radius, uint32 y_radius)
{
	return _Draw(context, [&](BView *view, const yolkit::pattern &p) {
		view->FillRoundRect(KitRect(x, y, w, h), (float)x_radius, (float)y_radius, p);
		return Y_OK;
	});
}

y_status_t
YBeGraphicsDrawable::StrokeArc(YGraphicsContext *context, int32 x, int32 y, uint32 w, uint32 h,
	float start_angle, float end_angle)
{
	return _Draw(context, [&](BView *view, const yolkit::pattern &p) {
		// The kit takes a start and a span, not two angles: 30 to 120 becomes 30 with a span of
		// 90.
		view->StrokeArc(KitRect(x, y, w, h), start_angle, end_angle - start_angle, p);
		return Y_OK;
	});
}

y_status_t
YBeGraphicsDrawable::FillArc(YGraphicsContext *context, int32 x, int32 y, uint32 w, uint32 h,
	float start_angle, float end_angle)
{
	return _Draw(context, [&](BView *view, const yolkit::pattern &p) {
		// An end before the start gives a negative span, as 90 to 45 gives -45.
		view->FillArc(KitRect(x, y, w, h), start_angle, end_angle - start_angle, p);
		return Y_OK;
	});
}
