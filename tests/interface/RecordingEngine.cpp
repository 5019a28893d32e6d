// The recording graphics engine: its log, its context, drawables, windows and the engine.

#include "interface/RecordingEngine.h"

#include <math.h>
#include <stdio.h>

#include <algorithm>

#include <yolxx/app/Application.h>
#include <yolxx/app/Message.h>
#include <yolxx/graphics/FontRegistry.h>
#include <yolxx/graphics/GuiEvents.h>
#include <yolxx/interface/View.h>
#include <yolxx/interface/Window.h>
#include <yolxx/support/List.h>

#include "app/AppGraphics.h"
#include "common/Wait.h"

namespace recording {

// ---- the log

void
Log::Add(Call call)
{
	std::lock_guard<std::mutex> guard(fLock);
	fCalls.push_back(std::move(call));
	fChanged.notify_all();
}

std::vector<Call>
Log::Calls()
{
	std::lock_guard<std::mutex> guard(fLock);
	return fCalls;
}

std::vector<std::string>
Log::Texts(size_t since)
{
	std::lock_guard<std::mutex> guard(fLock);
	std::vector<std::string> texts;
	for (size_t i = since; i < fCalls.size(); i++)
		texts.push_back(fCalls[i].Text());
	return texts;
}

std::vector<std::string>
Log::TextsOf(const std::vector<std::string> &objects, size_t since)
{
	std::lock_guard<std::mutex> guard(fLock);
	std::vector<std::string> texts;
	for (size_t i = since; i < fCalls.size(); i++) {
		if (std::find(objects.begin(), objects.end(), fCalls[i].object) != objects.end())
			texts.push_back(fCalls[i].Text());
	}
	return texts;
}

size_t
Log::Mark()
{
	std::lock_guard<std::mutex> guard(fLock);
	return fCalls.size();
}

bool
Log::WaitFor(const std::string &prefix, size_t since)
{
	std::unique_lock<std::mutex> guard(fLock);
	return test_wait::WaitUntil(fChanged, guard, [&] {
		for (size_t i = since; i < fCalls.size(); i++) {
			if (fCalls[i].Text().compare(0, prefix.size(), prefix) == 0)
				return true;
		}
		return false;
	});
}

void
Log::Reset()
{
	std::lock_guard<std::mutex> guard(fLock);
	fCalls.clear();
	fNumbers.clear();
}

int
Log::NextNumber(const std::string &kind)
{
	std::lock_guard<std::mutex> guard(fLock);
	return ++fNumbers[kind];
}

void
Log::Fail(const std::string &call, y_status_t status, int times)
{
	std::lock_guard<std::mutex> guard(fLock);
	fFailures[call] = Failure{status, times};
}

void
Log::ClearFailures()
{
	std::lock_guard<std::mutex> guard(fLock);
	fFailures.clear();
}

bool
Log::Failing(const std::string &kind, const std::string &object, const std::string &method,
	y_status_t *status)
{
	std::lock_guard<std::mutex> guard(fLock);
	for (const std::string &key : {object + "." + method, kind + "." + method}) {
		auto found = fFailures.find(key);
		if (found == fFailures.end() || found->second.times == 0)
			continue;
		if (found->second.times > 0)
			found->second.times--;
		*status = found->second.status;
		return true;
	}
	return false;
}

Log &
TheLog()
{
	static Log *log = new Log;	// outlives every engine object, also at exit
	return *log;
}

// ---- texts

std::string
ColorText(y_rgb_color c)
{
	char text[32];
	snprintf(text, sizeof(text), "(%u,%u,%u,%u)", c.red, c.green, c.blue, c.alpha);
	return text;
}

namespace {

std::string
Number(float value)
{
	char text[32];
	snprintf(text, sizeof(text), "%g", (double)value);
	return text;
}

std::string
RectText(YRect r)
{
	return "(" + Number(r.left) + "," + Number(r.top) + "," + Number(r.right) + ","
		+ Number(r.bottom) + ")";
}

std::string
PatternText(y_pattern p)
{
	static const struct {
		y_pattern pattern;
		const char *name;
	} names[] = {
		{Y_SOLID_HIGH, "solid-high"}, {Y_MIXED_COLORS, "mixed"}, {Y_SOLID_LOW, "solid-low"}};
	for (const auto &n : names) {
		if (std::equal(p.data, p.data + 8, n.pattern.data))
			return n.name;
	}
	char text[24];
	snprintf(text, sizeof(text), "%02x%02x%02x%02x%02x%02x%02x%02x", p.data[0], p.data[1],
		p.data[2], p.data[3], p.data[4], p.data[5], p.data[6], p.data[7]);
	return text;
}

std::string
Join(std::initializer_list<long long> values)
{
	std::string text;
	for (long long v : values) {
		if (!text.empty())
			text += ", ";
		text += std::to_string(v);
	}
	return text;
}

std::string
Points(const int32 *pts, int32 count, int32 per)
{
	std::string text = "[";
	for (int32 i = 0; pts != nullptr && i < count * per; i++) {
		if (i > 0)
			text += i % per == 0 ? "; " : ",";
		text += std::to_string(pts[i]);
	}
	return text + "]";
}

std::string
NameOf(const YGraphicsContext *context)
{
	const RecordingContext *recorded = dynamic_cast<const RecordingContext *>(context);
	return recorded != nullptr ? recorded->Name() : context == nullptr ? "NULL" : "foreign";
}

std::string
NameOf(const YGraphicsDrawable *drawable)
{
	const Canvas *canvas = dynamic_cast<const Canvas *>(drawable);
	return canvas != nullptr ? canvas->Name() : drawable == nullptr ? "NULL" : "foreign";
}

}	// namespace

std::string
RegionText(const YRegion &region)
{
	std::string text = "[";
	for (int32 i = 0; i < region.CountRects(); i++)
		text += (i > 0 ? " " : "") + RectText(region.RectAt(i));
	return text + "]";
}

std::string
StateOf(const YGraphicsContext *c)
{
	if (c == nullptr)
		return "no context";
	return "mode " + std::to_string((int)c->DrawingMode()) + " clip " + RegionText(*c->Clipping())
		+ " high " + ColorText(c->HighColor()) + " low " + ColorText(c->LowColor()) + " pattern "
		+ PatternText(c->Pattern()) + " pen " + std::to_string(c->PenSize())
		+ (c->IsSquarePointStyle() ? " square" : "");
}

// ---- the context

RecordingContext::RecordingContext()
	:
	fName("context" + std::to_string(TheLog().NextNumber("context")))
{
}

bool
RecordingContext::Record(const char *method, const std::string &args, y_status_t *status)
{
	TheLog().Add(Call{fName, method, args, ""});
	return !TheLog().Failing("context", fName, method, status);
}

#define CONTEXT_SETTER(method, type, text)                     \
	y_status_t RecordingContext::method(type value)            \
	{                                                          \
		y_status_t status;                                     \
		if (!Record(#method, text, &status))                   \
			return status;                                     \
		return YGraphicsContext::method(value);                \
	}

CONTEXT_SETTER(SetDrawingMode, y_drawing_mode, std::to_string((int)value))
CONTEXT_SETTER(SetClipping, const YRegion &, RegionText(value))
CONTEXT_SETTER(SetHighColor, y_rgb_color, ColorText(value))
CONTEXT_SETTER(SetLowColor, y_rgb_color, ColorText(value))
CONTEXT_SETTER(SetPattern, y_pattern, PatternText(value))
CONTEXT_SETTER(SetPenSize, uint32, std::to_string(value))
CONTEXT_SETTER(SetSquarePointStyle, bool, value ? "true" : "false")

#undef CONTEXT_SETTER

// ---- images

Image::Image(uint32 w, uint32 h, y_rgb_color background)
	:
	YPixmap(w + 1, h + 1, Y_RGB32)
{
	YPixmap::PutRect(0, 0, w + 1, h + 1, background);
}

void
Image::PutPixel(int32 x, int32 y, y_rgb_color color)
{
	if (fClip == nullptr || fClip->Contains((float)x, (float)y))
		YPixmap::PutPixel(x, y, color);
}

void
Image::PutRect(int32 x, int32 y, uint32 w, uint32 h, y_rgb_color color)
{
	if (fClip == nullptr) {
		YPixmap::PutRect(x, y, w, h, color);
		return;
	}
	YRect block((float)x, (float)y, (float)x + (float)w - 1, (float)y + (float)h - 1);
	// A solid block stores one colour: pieces that share an edge may both store it.
	for (int32 i = 0; i < fClip->CountRects(); i++) {
		YRect part = (fClip->RectAt(i).FloorCopy()) & block;
		if (part.IsValid()) {
			YPixmap::PutRect((int32)part.left, (int32)part.top, (uint32)(part.right - part.left) + 1,
				(uint32)(part.bottom - part.top) + 1, color);
		}
	}
}

void
Image::Take(const YGraphicsContext *context)
{
	SetDrawingMode(context->DrawingMode());
	SetHighColor(context->HighColor());
	SetLowColor(context->LowColor());
	SetPenSize((float)context->PenSize());
	SetSquarePointStyle(context->IsSquarePointStyle());
	fClip = context->Clipping();
}

// ---- canvases

Canvas::Canvas(const std::string &kind, uint32 w, uint32 h)
	:
	fKind(kind),
	fName(kind + std::to_string(TheLog().NextNumber(kind))),
	fImage(new Image(w, h, y_rgb_color{255, 255, 255, 255}))
{
}

y_rgb_color
Canvas::Pixel(int32 x, int32 y)
{
	std::lock_guard<std::mutex> guard(fImageLock);
	return fImage->GetPixel(x, y);
}

uint32
Canvas::Width()
{
	std::lock_guard<std::mutex> guard(fImageLock);
	return (uint32)fImage->Bounds().Width() + 1;
}

uint32
Canvas::Height()
{
	std::lock_guard<std::mutex> guard(fImageLock);
	return (uint32)fImage->Bounds().Height() + 1;
}

std::vector<std::string>
Canvas::Rows(const std::map<char, y_rgb_color> &key)
{
	std::lock_guard<std::mutex> guard(fImageLock);
	std::vector<std::string> rows;
	YRect bounds = fImage->Bounds();
	for (int32 y = 0; y <= (int32)bounds.bottom; y++) {
		std::string row;
		for (int32 x = 0; x <= (int32)bounds.right; x++) {
			y_rgb_color c = fImage->GetPixel(x, y);
			char mark = '?';
			for (const auto &k : key) {
				if (k.second.red == c.red && k.second.green == c.green && k.second.blue == c.blue)
					mark = k.first;
			}
			row += mark;
		}
		rows.push_back(row);
	}
	return rows;
}

// Drawing on canvases: the call is logged with the context's state, then drawn unless it is to
// fail.
class CanvasCalls {
public:
	CanvasCalls(Canvas *canvas, const char *method, const std::string &args,
		const YGraphicsContext *context)
		:
		fCanvas(canvas),
		fGuard(canvas->fImageLock)
	{
		TheLog().Add(Call{canvas->fName, method,
			(context != nullptr ? NameOf(context) + ", " : std::string()) + args,
			context != nullptr ? StateOf(context) : std::string()});
		fFails = TheLog().Failing(canvas->fKind, canvas->fName, method, &fStatus);
		if (!fFails && context != nullptr)
			canvas->fImage->Take(context);
	}
	~CanvasCalls() { fCanvas->fImage->SetClip(nullptr); }

	bool Fails() const { return fFails; }
	y_status_t Status() const { return fStatus; }
	Image &image() { return *fCanvas->fImage; }

private:
	Canvas *fCanvas;
	std::lock_guard<std::mutex> fGuard;
	bool fFails = false;
	y_status_t fStatus = Y_OK;
};

namespace {

// Whether pixel (px, py) lies in the rounded rectangle (x, y, w, h) with radii (rx, ry).
bool
InRoundRect(int32 px, int32 py, int32 x, int32 y, uint32 w, uint32 h, uint32 rx, uint32 ry)
{
	if (px < x || py < y || px > x + (int32)w || py > y + (int32)h)
		return false;
	double cx = px < x + (int32)rx ? x + (double)rx : px > x + (int32)w - (int32)rx
		? x + (double)w - rx : px;
	double cy = py < y + (int32)ry ? y + (double)ry : py > y + (int32)h - (int32)ry
		? y + (double)h - ry : py;
	if (rx == 0 || ry == 0 || (cx == px && cy == py))
		return true;
	double dx = (px - cx) / (double)rx, dy = (py - cy) / (double)ry;
	return dx * dx + dy * dy <= 1.0 + 1e-9;
}

// Whether the pixel lies in the filled pie of the ellipse inscribed in (x, y, w, h) between the
// two angles (degrees, counter-clockwise, 0 at the right).
bool
InPie(int32 px, int32 py, int32 x, int32 y, uint32 w, uint32 h, float start, float end)
{
	double rx = w / 2.0, ry = h / 2.0, cx = x + rx, cy = y + ry;
	double dx = rx > 0 ? (px - cx) / rx : 0, dy = ry > 0 ? (py - cy) / ry : 0;
	if (dx * dx + dy * dy > 1.0 + 1e-9)
		return false;
	if (fabs(end - start) >= 360)
		return true;
	double angle = atan2(-(py - cy), px - cx) * 180 / M_PI;
	double from = fmod(std::min(start, end), 360.0), span = fabs(end - start);
	if (from < 0)
		from += 360;
	double a = fmod(angle - from + 720, 360.0);
	return a <= span;
}

void
FillPolygonPixels(Image &image, const int32 *pts, int32 count, y_pattern pattern)
{
	if (count < 3)
		return;
	int32 top = pts[1], bottom = pts[1];
	for (int32 i = 1; i < count; i++) {
		top = std::min(top, pts[2 * i + 1]);
		bottom = std::max(bottom, pts[2 * i + 1]);
	}
	// Even-odd at pixel centres.
	for (int32 y = top; y <= bottom; y++) {
		double cy = y + 0.5;
		std::vector<double> xs;
		for (int32 i = 0; i < count; i++) {
			int32 j = (i + 1) % count;
			double y0 = pts[2 * i + 1] + 0.5, y1 = pts[2 * j + 1] + 0.5;
			double x0 = pts[2 * i] + 0.5, x1 = pts[2 * j] + 0.5;
			if ((y0 <= cy && y1 > cy) || (y1 <= cy && y0 > cy))
				xs.push_back(x0 + (cy - y0) * (x1 - x0) / (y1 - y0));
		}
		std::sort(xs.begin(), xs.end());
		for (size_t k = 0; k + 1 < xs.size(); k += 2) {
			for (int32 x = (int32)ceil(xs[k] - 0.5); x + 0.5 <= xs[k + 1]; x++)
				image.drawPixel(x, y, pattern);
		}
	}
}

}	// namespace

template <class Base>
y_status_t
Drawable<Base>::SetBackgroundColor(y_rgb_color color)
{
	CanvasCalls call(this, "SetBackgroundColor", ColorText(color), nullptr);
	if (call.Fails())
		return call.Status();
	return Base::SetBackgroundColor(color);
}

template <class Base>
y_status_t
Drawable<Base>::ResizeTo(uint32 w, uint32 h)
{
	CanvasCalls call(this, "ResizeTo", Join({w, h}), nullptr);
	if (call.Fails())
		return call.Status();
	std::unique_ptr<Image> resized(new Image(w, h, this->BackgroundColor()));
	for (int32 y = 0; y <= (int32)h; y++) {
		for (int32 x = 0; x <= (int32)w; x++) {
			if (fImage->Bounds().Contains((float)x, (float)y))
				resized->PutPixel(x, y, fImage->GetPixel(x, y));
		}
	}
	fImage = std::move(resized);
	return Y_OK;
}

template <class Base>
y_status_t
Drawable<Base>::CopyTo(YGraphicsDrawable *dst, int32 x, int32 y, uint32 w, uint32 h,
	int32 dst_x, int32 dst_y, uint32 dst_w, uint32 dst_h, uint8 alpha, const YRegion *clipping)
{
	Canvas *target = dynamic_cast<Canvas *>(dst);
	std::vector<y_rgb_color> pixels;
	{
		CanvasCalls call(this, "CopyTo", NameOf(dst) + ", " + Join({x, y, w, h, dst_x, dst_y,
			dst_w, dst_h, alpha}) + ", " + (clipping != nullptr ? RegionText(*clipping)
			: std::string("NULL")), nullptr);
		if (call.Fails())
			return call.Status();
		if (target == nullptr)
			return Y_ERROR;
		// Nearest source pixel for each destination pixel.
		for (uint32 j = 0; j <= dst_h; j++) {
			for (uint32 i = 0; i <= dst_w; i++) {
				int32 sx = x + (int32)(dst_w == 0 ? 0 : (uint64)i * w / dst_w);
				int32 sy = y + (int32)(dst_h == 0 ? 0 : (uint64)j * h / dst_h);
				pixels.push_back(fImage->GetPixel(sx, sy));
			}
		}
	}
	// The target's own lock; a copy onto itself works on the pixels read above.
	std::lock_guard<std::mutex> guard(target->fImageLock);
	Image &image = *target->fImage;
	image.SetClip(clipping);
	size_t k = 0;
	for (uint32 j = 0; j <= dst_h; j++) {
		for (uint32 i = 0; i <= dst_w; i++, k++) {
			y_rgb_color c = pixels[k];
			int32 dx = dst_x + (int32)i, dy = dst_y + (int32)j;
			if (alpha != 255) {
				y_rgb_color under = image.GetPixel(dx, dy);
				c = under.mix_copy(c.red, c.green, c.blue, alpha);
			}
			image.PutPixel(dx, dy, c);
		}
	}
	image.SetClip(nullptr);
	return Y_OK;
}

template <class Base>
y_status_t
Drawable<Base>::DrawPixmap(YGraphicsContext *context, const YPixmap *pixmap, int32 x, int32 y,
	uint32 w, uint32 h, int32 dst_x, int32 dst_y, uint32 dst_w, uint32 dst_h)
{
	CanvasCalls call(this, "DrawPixmap", std::string(pixmap != nullptr ? "pixmap" : "NULL")
		+ ", " + Join({x, y, w, h, dst_x, dst_y, dst_w, dst_h}), context);
	if (call.Fails())
		return call.Status();
	if (pixmap == nullptr)
		return Y_ERROR;
	for (uint32 j = 0; j <= dst_h; j++) {
		for (uint32 i = 0; i <= dst_w; i++) {
			int32 sx = x + (int32)(dst_w == 0 ? 0 : (uint64)i * w / dst_w);
			int32 sy = y + (int32)(dst_h == 0 ? 0 : (uint64)j * h / dst_h);
			call.image().PutPixel(dst_x + (int32)i, dst_y + (int32)j, pixmap->GetPixel(sx, sy));
		}
	}
	return Y_OK;
}

template <class Base>
y_status_t
Drawable<Base>::StrokePoint(YGraphicsContext *context, int32 x, int32 y)
{
	CanvasCalls call(this, "StrokePoint", Join({x, y}), context);
	if (call.Fails())
		return call.Status();
	call.image().StrokePoint(x, y, context->Pattern());
	return Y_OK;
}

template <class Base>
y_status_t
Drawable<Base>::StrokePoints(YGraphicsContext *context, const int32 *pts, int32 count)
{
	CanvasCalls call(this, "StrokePoints", Points(pts, count, 2) + ", " + std::to_string(count),
		context);
	if (call.Fails())
		return call.Status();
	for (int32 i = 0; pts != nullptr && i < count; i++)
		call.image().StrokePoint(pts[2 * i], pts[2 * i + 1], context->Pattern());
	return Y_OK;
}

template <class Base>
y_status_t
Drawable<Base>::StrokePoints_Colors(YGraphicsContext *context, const YList *lists, int32 count,
	const y_rgb_color *colors)
{
	std::string args;
	for (int32 i = 0; lists != nullptr && i < count; i++) {
		args += (i > 0 ? "; " : "") + (colors != nullptr ? ColorText(colors[i]) : "high") + ":";
		for (int32 k = 0; k < lists[i].CountItems(); k++) {
			const int32 *p = static_cast<const int32 *>(lists[i].ItemAt(k));
			args += " " + std::to_string(p[0]) + "," + std::to_string(p[1]);
		}
	}
	CanvasCalls call(this, "StrokePoints_Colors", "[" + args + "], " + std::to_string(count),
		context);
	if (call.Fails())
		return call.Status();
	for (int32 i = 0; lists != nullptr && i < count; i++) {
		call.image().SetHighColor(colors != nullptr ? colors[i] : context->HighColor());
		for (int32 k = 0; k < lists[i].CountItems(); k++) {
			const int32 *p = static_cast<const int32 *>(lists[i].ItemAt(k));
			call.image().StrokePoint(p[0], p[1], context->Pattern());
		}
	}
	return Y_OK;
}

template <class Base>
y_status_t
Drawable<Base>::StrokePoints_Alphas(YGraphicsContext *context, const int32 *pts,
	const uint8 *alpha, int32 count)
{
	std::string alphas = "[";
	for (int32 i = 0; alpha != nullptr && i < count; i++)
		alphas += (i > 0 ? "," : "") + std::to_string(alpha[i]);
	CanvasCalls call(this, "StrokePoints_Alphas", Points(pts, count, 2) + ", " + alphas + "], "
		+ std::to_string(count), context);
	if (call.Fails())
		return call.Status();
	y_rgb_color high = context->HighColor();
	call.image().SetDrawingMode(Y_OP_ALPHA);
	for (int32 i = 0; pts != nullptr && alpha != nullptr && i < count; i++) {
		high.alpha = alpha[i];
		call.image().SetHighColor(high);
		call.image().StrokePoint(pts[2 * i], pts[2 * i + 1], context->Pattern());
	}
	return Y_OK;
}

template <class Base>
y_status_t
Drawable<Base>::StrokeLine(YGraphicsContext *context, int32 x0, int32 y0, int32 x1, int32 y1)
{
	CanvasCalls call(this, "StrokeLine", Join({x0, y0, x1, y1}), context);
	if (call.Fails())
		return call.Status();
	call.image().StrokeLine(x0, y0, x1, y1, context->Pattern());
	return Y_OK;
}

template <class Base>
y_status_t
Drawable<Base>::StrokePolygon(YGraphicsContext *context, const int32 *pts, int32 count,
	bool closed)
{
	CanvasCalls call(this, "StrokePolygon", Points(pts, count, 2) + ", " + std::to_string(count)
		+ (closed ? ", closed" : ", open"), context);
	if (call.Fails())
		return call.Status();
	for (int32 i = 0; pts != nullptr && i + 1 < count; i++) {
		call.image().StrokeLine(pts[2 * i], pts[2 * i + 1], pts[2 * i + 2], pts[2 * i + 3],
			context->Pattern());
	}
	if (closed && pts != nullptr && count > 2) {
		call.image().StrokeLine(pts[2 * count - 2], pts[2 * count - 1], pts[0], pts[1],
			context->Pattern());
	}
	return Y_OK;
}

template <class Base>
y_status_t
Drawable<Base>::FillPolygon(YGraphicsContext *context, const int32 *pts, int32 count)
{
	CanvasCalls call(this, "FillPolygon", Points(pts, count, 2) + ", " + std::to_string(count),
		context);
	if (call.Fails())
		return call.Status();
	if (pts != nullptr)
		FillPolygonPixels(call.image(), pts, count, context->Pattern());
	return Y_OK;
}

template <class Base>
y_status_t
Drawable<Base>::StrokeRect(YGraphicsContext *context, int32 x, int32 y, uint32 w, uint32 h)
{
	CanvasCalls call(this, "StrokeRect", Join({x, y, w, h}), context);
	if (call.Fails())
		return call.Status();
	y_pattern p = context->Pattern();
	Image &image = call.image();
	image.FillRect(x, y, w + 1, 1, p);
	image.FillRect(x, y + (int32)h, w + 1, 1, p);
	image.FillRect(x, y, 1, h + 1, p);
	image.FillRect(x + (int32)w, y, 1, h + 1, p);
	return Y_OK;
}

template <class Base>
y_status_t
Drawable<Base>::FillRect(YGraphicsContext *context, int32 x, int32 y, uint32 w, uint32 h)
{
	CanvasCalls call(this, "FillRect", Join({x, y, w, h}), context);
	if (call.Fails())
		return call.Status();
	call.image().FillRect(x, y, w + 1, h + 1, context->Pattern());
	return Y_OK;
}

template <class Base>
y_status_t
Drawable<Base>::StrokeRects(YGraphicsContext *context, const int32 *rects, int32 count)
{
	CanvasCalls call(this, "StrokeRects", Points(rects, count, 4) + ", " + std::to_string(count),
		context);
	if (call.Fails())
		return call.Status();
	y_pattern p = context->Pattern();
	for (int32 i = 0; rects != nullptr && i < count; i++) {
		const int32 *r = rects + 4 * i;
		call.image().FillRect(r[0], r[1], (uint32)r[2] + 1, 1, p);
		call.image().FillRect(r[0], r[1] + r[3], (uint32)r[2] + 1, 1, p);
		call.image().FillRect(r[0], r[1], 1, (uint32)r[3] + 1, p);
		call.image().FillRect(r[0] + r[2], r[1], 1, (uint32)r[3] + 1, p);
	}
	return Y_OK;
}

template <class Base>
y_status_t
Drawable<Base>::FillRects(YGraphicsContext *context, const int32 *rects, int32 count)
{
	CanvasCalls call(this, "FillRects", Points(rects, count, 4) + ", " + std::to_string(count),
		context);
	if (call.Fails())
		return call.Status();
	for (int32 i = 0; rects != nullptr && i < count; i++) {
		const int32 *r = rects + 4 * i;
		call.image().FillRect(r[0], r[1], (uint32)r[2] + 1, (uint32)r[3] + 1, context->Pattern());
	}
	return Y_OK;
}

template <class Base>
y_status_t
Drawable<Base>::FillRegion(YGraphicsContext *context, const YRegion &region)
{
	CanvasCalls call(this, "FillRegion", RegionText(region), context);
	if (call.Fails())
		return call.Status();
	for (int32 i = 0; i < region.CountRects(); i++)
		call.image().FillRect(region.RectAt(i), context->Pattern());
	return Y_OK;
}

template <class Base>
y_status_t
Drawable<Base>::StrokeRoundRect(YGraphicsContext *context, int32 x, int32 y, uint32 w, uint32 h,
	uint32 x_radius, uint32 y_radius)
{
	CanvasCalls call(this, "StrokeRoundRect", Join({x, y, w, h, x_radius, y_radius}), context);
	if (call.Fails())
		return call.Status();
	// The pixels of the filled shape that touch its outside.
	for (int32 py = y; py <= y + (int32)h; py++) {
		for (int32 px = x; px <= x + (int32)w; px++) {
			if (!InRoundRect(px, py, x, y, w, h, x_radius, y_radius))
				continue;
			if (!InRoundRect(px - 1, py, x, y, w, h, x_radius, y_radius)
				|| !InRoundRect(px + 1, py, x, y, w, h, x_radius, y_radius)
				|| !InRoundRect(px, py - 1, x, y, w, h, x_radius, y_radius)
				|| !InRoundRect(px, py + 1, x, y, w, h, x_radius, y_radius))
				call.image().drawPixel(px, py, context->Pattern());
		}
	}
	return Y_OK;
}

template <class Base>
y_status_t
Drawable<Base>::FillRoundRect(YGraphicsContext *context, int32 x, int32 y, uint32 w, uint32 h,
	uint32 x_radius, uint32 y_radius)
{
	CanvasCalls call(this, "FillRoundRect", Join({x, y, w, h, x_radius, y_radius}), context);
	if (call.Fails())
		return call.Status();
	for (int32 py = y; py <= y + (int32)h; py++) {
		for (int32 px = x; px <= x + (int32)w; px++) {
			if (InRoundRect(px, py, x, y, w, h, x_radius, y_radius))
				call.image().drawPixel(px, py, context->Pattern());
		}
	}
	return Y_OK;
}

template <class Base>
y_status_t
Drawable<Base>::StrokeArc(YGraphicsContext *context, int32 x, int32 y, uint32 w, uint32 h,
	float start_angle, float end_angle)
{
	CanvasCalls call(this, "StrokeArc", Join({x, y, w, h}) + ", " + Number(start_angle) + ", "
		+ Number(end_angle), context);
	if (call.Fails())
		return call.Status();
	call.image().StrokeArc(x, y, w + 1, h + 1, (int32)(start_angle * 64), (int32)(end_angle * 64),
		context->Pattern());
	return Y_OK;
}

template <class Base>
y_status_t
Drawable<Base>::FillArc(YGraphicsContext *context, int32 x, int32 y, uint32 w, uint32 h,
	float start_angle, float end_angle)
{
	CanvasCalls call(this, "FillArc", Join({x, y, w, h}) + ", " + Number(start_angle) + ", "
		+ Number(end_angle), context);
	if (call.Fails())
		return call.Status();
	for (int32 py = y; py <= y + (int32)h; py++) {
		for (int32 px = x; px <= x + (int32)w; px++) {
			if (InPie(px, py, x, y, w, h, start_angle, end_angle))
				call.image().drawPixel(px, py, context->Pattern());
		}
	}
	return Y_OK;
}

template class Drawable<YGraphicsDrawable>;
template class Drawable<YGraphicsWindow>;

// ---- windows

RecordingWindow::RecordingWindow(int32 x, int32 y, uint32 w, uint32 h)
	:
	Drawable("window", w, h)
{
	fAttributes.x = x;
	fAttributes.y = y;
	fAttributes.w = w;
	fAttributes.h = h;
}

RecordingWindow::~RecordingWindow()
{
	TheLog().Add(Call{fName, "~", "", ""});
}

bool
RecordingWindow::Record(const char *method, const std::string &args, y_status_t *status) const
{
	TheLog().Add(Call{fName, method, args, ""});
	return !TheLog().Failing("window", fName, method, status);
}

WindowAttributes
RecordingWindow::Attributes()
{
	std::lock_guard<std::mutex> guard(fLock);
	return fAttributes;
}

YMessenger
RecordingWindow::Contact()
{
	std::lock_guard<std::mutex> guard(fLock);
	return fContact;
}

y_status_t
RecordingWindow::SendEvent(const YMessage &event)
{
	YMessenger contact = Contact();
	if (!contact.IsValid())
		return Y_ERROR;
	return contact.SendMessage(&event, (YHandler *)NULL, Y_INFINITE_TIMEOUT);
}

y_status_t
RecordingWindow::PostInput(const YMessage &event)
{
	YMessenger contact = Contact();
	if (!contact.IsValid() || yol_app == nullptr)
		return Y_ERROR;
	YMessage input(event);
	input.AddMessenger(Y_GUI_FIELD_TARGET, contact);
	return yol_app->PostMessage(&input);
}

void
RecordingWindow::SetMouse(int32 x, int32 y, int32 buttons)
{
	std::lock_guard<std::mutex> guard(fLock);
	fMouse[0] = x;
	fMouse[1] = y;
	fMouse[2] = buttons;
}

y_status_t
RecordingWindow::SetBackgroundColor(y_rgb_color color)
{
	y_status_t status = Drawable::SetBackgroundColor(color);
	if (status == Y_OK) {
		std::lock_guard<std::mutex> guard(fLock);
		fAttributes.background = color;
	}
	return status;
}

// A window call: logged; on success the attribute changes under the window's lock.
#define WINDOW_CALL(method, args, ...)                         \
	{                                                          \
		y_status_t status;                                     \
		if (!Record(method, args, &status))                    \
			return status;                                     \
		std::lock_guard<std::mutex> guard(fLock);              \
		__VA_ARGS__;                                           \
		return Y_OK;                                           \
	}

y_status_t
RecordingWindow::ContactTo(const YMessenger *messenger)
WINDOW_CALL("ContactTo", messenger != nullptr ? "messenger" : "NULL",
	{
		fContact = messenger != nullptr ? *messenger : YMessenger();
		fAttributes.contacted = messenger != nullptr && messenger->IsValid();
	})

y_status_t
RecordingWindow::SetFlags(uint32 flags)
WINDOW_CALL("SetFlags", Join({flags}), fAttributes.flags = flags)

y_status_t
RecordingWindow::SetLook(y_window_look look)
WINDOW_CALL("SetLook", Join({look}), fAttributes.look = look)

y_status_t
RecordingWindow::SetFeel(y_window_feel feel)
WINDOW_CALL("SetFeel", Join({feel}), fAttributes.feel = feel)

y_status_t
RecordingWindow::SetTitle(const char *title)
WINDOW_CALL("SetTitle", title != nullptr ? "\"" + std::string(title) + "\"" : "NULL",
	{
		fAttributes.hasTitle = title != nullptr;
		fAttributes.title = title != nullptr ? title : "";
	})

y_status_t
RecordingWindow::SetWorkspaces(uint32 workspaces)
WINDOW_CALL("SetWorkspaces", Join({workspaces}), fAttributes.workspaces = workspaces)

y_status_t
RecordingWindow::GetWorkspaces(uint32 *workspaces)
WINDOW_CALL("GetWorkspaces", "", { if (workspaces) *workspaces = fAttributes.workspaces; })

y_status_t
RecordingWindow::Iconify()
WINDOW_CALL("Iconify", "", fAttributes.iconified = true)

y_status_t
RecordingWindow::Show()
WINDOW_CALL("Show", "", { fAttributes.shown = true; fAttributes.iconified = false; })

y_status_t
RecordingWindow::Hide()
WINDOW_CALL("Hide", "", fAttributes.shown = false)

y_status_t
RecordingWindow::Raise()
WINDOW_CALL("Raise", "", fAttributes.raised++)

y_status_t
RecordingWindow::Lower(YGraphicsWindow *front)
WINDOW_CALL("Lower", NameOf(front), fAttributes.behind = NameOf(front))

y_status_t
RecordingWindow::Activate(bool state)
WINDOW_CALL("Activate", state ? "true" : "false", fAttributes.activated = state)

y_status_t
RecordingWindow::GetActivatedState(bool *state) const
WINDOW_CALL("GetActivatedState", "", { if (state) *state = fAttributes.activated; })

y_status_t
RecordingWindow::MoveTo(int32 x, int32 y)
WINDOW_CALL("MoveTo", Join({x, y}), { fAttributes.x = x; fAttributes.y = y; })

y_status_t
RecordingWindow::MoveAndResizeTo(int32 x, int32 y, uint32 w, uint32 h)
WINDOW_CALL("MoveAndResizeTo", Join({x, y, w, h}),
	{
		fAttributes.x = x;
		fAttributes.y = y;
		fAttributes.w = w;
		fAttributes.h = h;
	})

y_status_t
RecordingWindow::SetSizeLimits(uint32 min_w, uint32 max_w, uint32 min_h, uint32 max_h)
WINDOW_CALL("SetSizeLimits", Join({min_w, max_w, min_h, max_h}),
	{
		fAttributes.limits[0] = min_w;
		fAttributes.limits[1] = max_w;
		fAttributes.limits[2] = min_h;
		fAttributes.limits[3] = max_h;
	})

y_status_t
RecordingWindow::GetSizeLimits(uint32 *min_w, uint32 *max_w, uint32 *min_h, uint32 *max_h)
WINDOW_CALL("GetSizeLimits", "",
	{
		uint32 *out[4] = {min_w, max_w, min_h, max_h};
		for (int i = 0; i < 4; i++) {
			if (out[i] != nullptr)
				*out[i] = fAttributes.limits[i];
		}
	})

y_status_t
RecordingWindow::GrabMouse()
WINDOW_CALL("GrabMouse", "", fAttributes.mouseGrabs++)

y_status_t
RecordingWindow::UngrabMouse()
WINDOW_CALL("UngrabMouse", "", fAttributes.mouseGrabs--)

y_status_t
RecordingWindow::GrabKeyboard()
WINDOW_CALL("GrabKeyboard", "", fAttributes.keyboardGrabs++)

y_status_t
RecordingWindow::UngrabKeyboard()
WINDOW_CALL("UngrabKeyboard", "", fAttributes.keyboardGrabs--)

y_status_t
RecordingWindow::QueryMouse(int32 *x, int32 *y, int32 *buttons)
WINDOW_CALL("QueryMouse", "",
	{
		if (x)
			*x = fMouse[0];
		if (y)
			*y = fMouse[1];
		if (buttons)
			*buttons = fMouse[2];
	})

#undef WINDOW_CALL

// ---- fonts

FixedFontEngine::FixedFontEngine(const char *family, const char *style)
	:
	YFontEngine(family, style)
{
	SetRenderMode(Y_FONT_RENDER_PIXMAP);
}

int32
FixedFontEngine::Characters(const char *string, int32 length)
{
	int32 count = 0;
	for (int32 i = 0; string != nullptr && string[i] != '\0' && (length < 0 || i < length); i++) {
		if ((string[i] & 0xC0) != 0x80)
			count++;
	}
	return count;
}

float
FixedFontEngine::StringWidth(const char *string, float size, float, float, bool,
	int32 length) const
{
	return (float)Characters(string, length) * size / 2;
}

void
FixedFontEngine::GetHeight(y_font_height *height, float size, float, bool) const
{
	if (height == nullptr)
		return;
	height->ascent = size * 3 / 4;
	height->descent = size / 4;
	height->leading = 0;
}

void
FixedFontEngine::SetCoverage(uint8 coverage, int aliased)
{
	fCoverage = coverage;
	fAliased = aliased;
}

YRect
FixedFontEngine::RenderString(YHandler *handler, const char *string, float size, float, float,
	bool, int32 length)
{
	YView *view = dynamic_cast<YView *>(handler);
	int32 advance = (int32)(size / 2), count = Characters(string, length);
	if (view == nullptr || view->Window() == nullptr || advance < 2 || count == 0)
		return YRect();
	YGraphicsDrawable *pixmap = YGraphicsEngine::GetPixmap(view->Window());
	YGraphicsContext *context = YGraphicsEngine::GetContext(view);
	y_font_height height;
	GetHeight(&height, size, 90, false);
	YPoint pen = view->PenLocation();
	YRect covered(pen.x, pen.y - height.ascent, pen.x + (float)(advance * count - 2),
		pen.y + height.descent - 3);
	YPoint at = view->ConvertToWindow(covered.LeftTop());
	for (int32 i = 0; i < count; i++) {
		pixmap->FillRect(context, (int32)floorf(at.x) + i * advance, (int32)floorf(at.y),
			(uint32)(advance - 2), (uint32)(covered.bottom - covered.top));
	}
	return covered;
}

uint8 *
FixedFontEngine::RenderString(const char *string, int32 *width, int32 *height, bool *aliasing,
	float size, float, float, bool, int32 length)
{
	if (fAliased >= 0)
		*aliasing = fAliased == 1;
	int32 advance = (int32)(size / 2), count = Characters(string, length);
	*width = advance * count;
	*height = (int32)size;
	if (*width <= 0 || *height <= 0)
		return nullptr;
	uint8 *buffer = new uint8[(size_t)(*width * *height)]();
	for (int32 y = 1; y + 1 < *height; y++) {
		for (int32 x = 0; x < *width; x++) {
			if (x % advance != advance - 1)
				buffer[y * *width + x] = fCoverage;
		}
	}
	return buffer;
}

// ---- the engine

RecordingEngine::RecordingEngine()
{
	TheLog().Reset();
	TheLog().Add(Call{"engine", "new", "", ""});
}

RecordingEngine::~RecordingEngine()
{
	TheLog().Add(Call{"engine", "~", "", ""});
}

bool
RecordingEngine::Record(const char *method, const std::string &args, y_status_t *status)
{
	TheLog().Add(Call{"engine", method, args, ""});
	return !TheLog().Failing("engine", "engine", method, status);
}

y_status_t
RecordingEngine::Initalize()
{
	y_status_t status;
	return Record("Initalize", "", &status) ? Y_OK : status;
}

void
RecordingEngine::Cancel()
{
	y_status_t status;
	Record("Cancel", "", &status);
}

YGraphicsContext *
RecordingEngine::CreateContext()
{
	y_status_t status;
	if (!Record("CreateContext", "", &status))
		return nullptr;
	return new RecordingContext;
}

YGraphicsDrawable *
RecordingEngine::CreatePixmap(uint32 w, uint32 h)
{
	y_status_t status;
	if (!Record("CreatePixmap", Join({w, h}), &status))
		return nullptr;
	return new RecordingPixmap(w, h);
}

YGraphicsWindow *
RecordingEngine::CreateWindow(int32 x, int32 y, uint32 w, uint32 h)
{
	y_status_t status;
	if (!Record("CreateWindow", Join({x, y, w, h}), &status))
		return nullptr;
	return new RecordingWindow(x, y, w, h);
}

y_status_t
RecordingEngine::InitalizeFonts()
{
	y_status_t status;
	return Record("InitalizeFonts", "", &status) ? Y_OK : status;
}

void
RecordingEngine::DestroyFonts()
{
	y_status_t status;
	Record("DestroyFonts", "", &status);
}

y_status_t
RecordingEngine::UpdateFonts(bool check_only)
{
	y_status_t status;
	if (!Record("UpdateFonts", check_only ? "true" : "false", &status))
		return status;
	if (check_only)
		return Y_OK;
	// The registry owns the engines it takes.
	const char *const fonts[][2] = {{"helvetica", "medium"}, {"helvetica", "bold"},
		{"times", "medium"}};
	for (const auto &font : fonts) {
		FixedFontEngine *engine = new FixedFontEngine(font[0], font[1]);
		if (!yol_font_add(font[0], font[1], engine))
			delete engine;
	}
	return Y_OK;
}

y_status_t
RecordingEngine::GetDesktopBounds(uint32 *w, uint32 *h)
{
	y_status_t status;
	if (!Record("GetDesktopBounds", "", &status))
		return status;
	*w = 1023;
	*h = 767;
	return Y_OK;
}

y_status_t
RecordingEngine::GetCurrentWorkspace(uint32 *workspace)
{
	y_status_t status;
	if (!Record("GetCurrentWorkspace", "", &status))
		return status;
	*workspace = fWorkspace;
	return Y_OK;
}

y_status_t
RecordingEngine::SetCursor(const void *cursor_data)
{
	y_status_t status;
	return Record("SetCursor", cursor_data != nullptr ? "cursor" : "NULL", &status)
		? Y_OK : status;
}

y_status_t
RecordingEngine::GetDefaultCursor(YCursor *)
{
	// No platform cursor: the application takes the hand.
	y_status_t status;
	Record("GetDefaultCursor", "", &status);
	return Y_ERROR;
}

RecordingEngine *
TheEngine()
{
	return dynamic_cast<RecordingEngine *>(yol_app_graphics_engine());
}

RecordingWindow *
EngineWindow(YWindow *window)
{
	return dynamic_cast<RecordingWindow *>(YGraphicsEngine::GetWindow(window));
}

RecordingPixmap *
Pixmap(YWindow *window)
{
	return dynamic_cast<RecordingPixmap *>(YGraphicsEngine::GetPixmap(window));
}

RecordingContext *
ContextOf(YView *view)
{
	return dynamic_cast<RecordingContext *>(YGraphicsEngine::GetContext(view));
}

}	// namespace recording

// What the engine add-on hands the application: the test program's engine.
extern "C" __attribute__((visibility("default"))) YGraphicsEngine *
yolxx_test_recording_engine(void)
{
	return new recording::RecordingEngine;
}
