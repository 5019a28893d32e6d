/*
 * Turns spans, coverage images and bitmaps into pixels of a 32-bit canvas, cut by a clip. The clip
 * breaks its rectangles into bands of rows sharing the same runs; a shape's spans are sorted and
 * merged, and each is cut by the runs of its row's band before the drawing mode is applied.
 * Blocks, coverage images and bitmaps skip the span list and walk the bands directly. The painter
 * holds canvas, clip and state by reference, so they must outlive it, and PrepareScratch has to
 * run again when the clip changes, since the scratch list copies its limits.
 */
#include "platform/kit/Raster.h"

#include <math.h>
#include <string.h>

#include <algorithm>

namespace yolkit {
namespace raster {

const Pattern kSolidHigh = {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
const Color kTransparent = {233, 233, 233, 255};

void
FillPixels(uint32_t *dst, uint32_t value, size_t count)
{
	if (count == 0)
		return;
	const uint8_t b = (uint8_t)value;
	// memset can only repeat one byte, so all four must be equal: 0xFFFFFFFF passes, 0xFF000000
	// does not (its low byte gives 0).
	if (value == (uint32_t)b * 0x01010101u) {
		memset(dst, b, count * 4);
		return;
	}
#if defined(__x86_64__) || defined(__i386__)
	// String stores skip reading the lines they overwrite: half the traffic on large fills.
	if (count >= 64) {
		__asm__ __volatile__("rep stosl" : "+D"(dst), "+c"(count) : "a"(value) : "memory");
		return;
	}
#endif
	for (size_t i = 0; i < count; i++)
		dst[i] = value;
}


// Clip ----------------------------------------------------------------------------------------

void
Clip::SetBounds(int32_t width, int32_t height)
{
	const IntRect all = {0, 0, width - 1, height - 1};
	Set(&all, 1, width, height);
}


// Cuts the rows at each rectangle's top and bottom + 1, then merges the runs inside each slice.
// Rectangles on rows 0-9 and 5-14 give edges 0, 5, 10, 15 and so the slices 0-4, 5-9 and 10-14.
void
Clip::Set(const IntRect *rects, size_t count, int32_t width, int32_t height)
{
	fBands.clear();
	fRuns.clear();
	std::vector<IntRect> cut;
	std::vector<int32_t> edges;
	for (size_t i = 0; i < count; i++) {
		IntRect r = rects[i];
		r.left = std::max(r.left, 0);
		r.top = std::max(r.top, 0);
		r.right = std::min(r.right, width - 1);
		r.bottom = std::min(r.bottom, height - 1);
		// A rectangle wholly off the canvas comes out of the cut inverted, and so does one that
		// was inverted before.
		if (r.left > r.right || r.top > r.bottom)
			continue;
		cut.push_back(r);
		edges.push_back(r.top);
		edges.push_back(r.bottom + 1);
	}
	std::sort(edges.begin(), edges.end());
	edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

	std::vector<Run> row;
	for (size_t e = 0; e + 1 < edges.size(); e++) {
		const int32_t top = edges[e], bottom = edges[e + 1] - 1;
		row.clear();
		for (const IntRect &r : cut) {
			// Each rectangle's own edges are in the list, so it covers a slice completely or not
			// at all; no partial cover has to be handled.
			if (r.top <= top && r.bottom >= bottom)
				row.push_back(Run{r.left, r.right});
		}
		if (row.empty())
			continue;
		std::sort(row.begin(), row.end(),
			[](const Run &a, const Run &b) { return a.left < b.left; });
		std::vector<Run> merged;
		for (const Run &run : row) {
			// Touching runs merge too: 0-4 and 5-9 become 0-9. The sum is 64-bit so that a right
			// edge of INT32_MAX cannot overflow.
			if (!merged.empty() && (int64_t)run.left <= (int64_t)merged.back().right + 1)
				merged.back().right = std::max(merged.back().right, run.right);
			else
				merged.push_back(run);
		}
		// A band equal to the one above grows it instead.
		if (!fBands.empty()) {
			Band &last = fBands.back();
			// The bands must also be adjacent; growing one across a gap would open rows that no
			// rectangle covers.
			if (last.bottom + 1 == top && last.count == merged.size()
					&& std::equal(merged.begin(), merged.end(), fRuns.begin() + last.first,
						[](const Run &a, const Run &b) {
							return a.left == b.left && a.right == b.right;
						})) {
				last.bottom = bottom;
				continue;
			}
		}
		// The band stores an index, not a pointer, because fRuns may move as it grows. It is taken
		// before the insert, so it names the first run added next.
		fBands.push_back(Band{top, bottom, (uint32_t)fRuns.size(), (uint32_t)merged.size()});
		fRuns.insert(fRuns.end(), merged.begin(), merged.end());
	}
}


const Clip::Band *
Clip::BandAt(int32_t y) const
{
	// Finds the first band whose bottom is at or below y. This relies on Set leaving the bands in
	// ascending order without overlap; a y in a gap lands on the band after it and fails the top
	// test.
	size_t lo = 0, hi = fBands.size();
	while (lo < hi) {
		const size_t mid = (lo + hi) / 2;
		if (fBands[mid].bottom < y)
			lo = mid + 1;
		else
			hi = mid;
	}
	if (lo < fBands.size() && fBands[lo].top <= y)
		return &fBands[lo];
	return NULL;
}


bool
Clip::Bounds(IntRect &bounds) const
{
	if (fBands.empty())
		return false;
	bounds.top = fBands.front().top;
	bounds.bottom = fBands.back().bottom;
	bounds.left = INT32_MAX;
	bounds.right = INT32_MIN;
	for (const Run &run : fRuns) {
		bounds.left = std::min(bounds.left, run.left);
		bounds.right = std::max(bounds.right, run.right);
	}
	return true;
}


// SpanList ------------------------------------------------------------------------------------

void
SpanList::Add(int32_t y, int64_t left, int64_t right)
{
	if (y < fTop || y > fBottom)
		return;
	// Clamping happens in 64 bits, before the casts, so far-off coordinates cannot wrap into view.
	// A span wholly outside the columns ends up with left > right and is dropped.
	if (left < fLeft)
		left = fLeft;
	if (right > fRight)
		right = fRight;
	if (left > right)
		return;
	fSpans.push_back(Span{y, (int32_t)left, (int32_t)right});
}


void
SpanList::AddRect(int64_t left, int64_t top, int64_t right, int64_t bottom)
{
	// Cutting the rows first keeps a huge rectangle from looping over rows that Add would reject
	// one by one.
	if (top < fTop)
		top = fTop;
	if (bottom > fBottom)
		bottom = fBottom;
	for (int64_t y = top; y <= bottom; y++)
		Add((int32_t)y, left, right);
}


void
SpanList::Normalize()
{
	if (fSpans.size() < 2)
		return;
	bool sorted = true;
	for (size_t i = 1; i < fSpans.size() && sorted; i++) {
		const Span &a = fSpans[i - 1], &b = fSpans[i];
		// Neighbours in a row need a gap of at least one pixel to count as sorted, so touching
		// spans still go through the merge.
		sorted = a.y < b.y || (a.y == b.y && a.right + (int64_t)1 < b.left);
	}
	if (sorted)
		return;
	std::sort(fSpans.begin(), fSpans.end(), [](const Span &a, const Span &b) {
		return a.y != b.y ? a.y < b.y : a.left < b.left;
	});
	// Merges in place: `out` is the last span kept and stays behind the one being read, so nothing
	// unread is overwritten.
	size_t out = 0;
	for (size_t i = 1; i < fSpans.size(); i++) {
		Span &last = fSpans[out];
		const Span &s = fSpans[i];
		if (s.y == last.y && (int64_t)s.left <= (int64_t)last.right + 1) {
			last.right = std::max(last.right, s.right);
			continue;
		}
		fSpans[++out] = s;
	}
	fSpans.resize(out + 1);
}


bool
SpanList::Contains(int32_t x, int32_t y) const
{
	for (const Span &s : fSpans) {
		if (s.y == y && s.left <= x && x <= s.right)
			return true;
	}
	return false;
}


// Painter -------------------------------------------------------------------------------------

Painter::Painter(const Canvas &canvas, const Clip &clip, const State &state)
	:
	fCanvas(canvas),
	fClip(clip),
	fState(state)
{
	PrepareScratch();
}


void
Painter::PrepareScratch()
{
	fScratch.Clear();
	IntRect b;
	if (fClip.Bounds(b)) {
		fScratch.SetRowLimit(b.top, b.bottom);
		fScratch.SetColumnLimit(b.left, b.right);
	} else {
		// With top 0 and bottom -1 every row fails Add's test, so an empty clip collects no spans.
		fScratch.SetRowLimit(0, -1);
	}
}


static inline Color
Rgb(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
	Color c = {r, g, b, a};
	return c;
}


static inline uint8_t
BlendChannel(uint8_t c, uint8_t x, uint8_t a)
{
	// Alpha 0 gives c and 255 gives x exactly; between them the result is rounded down: c 100, x
	// 200, a 128 gives 38300 / 255 = 150.
	return (uint8_t)((c * (255 - a) + x * a) / 255);
}


// The mode table of the library's renderer: the skipping modes leave out the transparent colour
// and the low colour; copy stores the colour opaque; every other mode keeps the pixel's alpha.
void
Painter::Apply(uint32_t &pixel, Color s, const State &state)
{
	// Comes before the skip test, so copy also stores the transparent and the low colour.
	if (state.mode == kCopy) {
		pixel = 0xFF000000u | (PackColor(s) & 0xFFFFFF);
		return;
	}
	const Color d = UnpackColor(pixel);
	// The comparison includes alpha. Because the low colour is skipped, a pattern's clear bits
	// leave the pixel alone in these modes.
	if (state.mode != kAlpha && (s == kTransparent || s == state.low))
		return;
	Color out = d;
	switch (state.mode) {
		case kOver:
			out = Rgb(s.red, s.green, s.blue, d.alpha);
			break;
		case kErase:
			out = Rgb(state.low.red, state.low.green, state.low.blue, d.alpha);
			break;
		case kInvert:
			// The complement is an int; narrowing to a byte makes it 255 - c, so 10 becomes 245.
			out = Rgb(~d.red, ~d.green, ~d.blue, d.alpha);
			break;
		case kAdd:
			out = Rgb(d.red + s.red, d.green + s.green, d.blue + s.blue, d.alpha);
			break;
		case kSubtract:
			out = Rgb(d.red - s.red, d.green - s.green, d.blue - s.blue, d.alpha);
			break;
		case kBlend:
			out = Rgb((d.red + s.red) / 2, (d.green + s.green) / 2, (d.blue + s.blue) / 2,
				d.alpha);
			break;
		case kMin:
			out = Rgb(std::min(d.red, s.red), std::min(d.green, s.green),
				std::min(d.blue, s.blue), d.alpha);
			break;
		case kMax:
			out = Rgb(std::max(d.red, s.red), std::max(d.green, s.green),
				std::max(d.blue, s.blue), d.alpha);
			break;
		case kSelect: {
			const Color &h = state.high, &l = state.low;
			// Swaps the high and low colours, ignoring the pixel's alpha; s matters only for the
			// skip test above.
			if (d.red == h.red && d.green == h.green && d.blue == h.blue)
				out = Rgb(l.red, l.green, l.blue, d.alpha);
			else if (d.red == l.red && d.green == l.green && d.blue == l.blue)
				out = Rgb(h.red, h.green, h.blue, d.alpha);
			else
				return;
			break;
		}
		case kAlpha:
			if (s.alpha == 0)
				return;
			if (s.alpha == 255) {
				out = Rgb(s.red, s.green, s.blue, d.alpha);
			} else {
				out = Rgb(BlendChannel(d.red, s.red, s.alpha),
					BlendChannel(d.green, s.green, s.alpha),
					BlendChannel(d.blue, s.blue, s.alpha), d.alpha);
			}
			break;
		default:
			out = Rgb(s.red, s.green, s.blue, d.alpha);
			break;
	}
	pixel = PackColor(out);
}


// One merged run of a row, cut by the clip's runs of that row.
void
Painter::PaintRun(int32_t y, int32_t left, int32_t right)
{
	const Clip::Band *band = fClip.BandAt(y);
	if (band == NULL)
		return;
	const Clip::Run *runs = fClip.Runs(*band);
	// No bounds check follows: the clip must have been cut to this canvas or a smaller one.
	uint32_t *row = fCanvas.bits + (size_t)y * (size_t)fCanvas.stride_in_pixels;
	const uint8_t bits = fState.pattern.data[y & 7];
	const bool solid = bits == 0xFF || bits == 0x00;
	const Color solidColor = bits != 0 ? fState.high : fState.low;
	for (uint32_t i = 0; i < band->count; i++) {
		const int32_t l = std::max(left, runs[i].left), r = std::min(right, runs[i].right);
		if (l > r)
			continue;
		// Only copy can fill in bulk, as the other modes may depend on the pixel already there.
		if (solid && fState.mode == kCopy) {
			FillPixels(row + l, 0xFF000000u | (PackColor(solidColor) & 0xFFFFFF),
				(size_t)(r - l + 1));
			continue;
		}
		for (int32_t x = l; x <= r; x++) {
			// The top bit is the leftmost pixel: x = 10 gives x & 7 = 2 and so bit 5.
			const bool high = solid ? bits != 0 : ((bits >> (7 - (x & 7))) & 1) != 0;
			Apply(row[x], high ? fState.high : fState.low, fState);
		}
	}
}


void
Painter::Paint(SpanList &spans)
{
	// Without the merge, overlapping spans would apply modes such as invert twice to a pixel. The
	// caller's list is changed by this.
	spans.Normalize();
	for (const SpanList::Span &s : spans.Spans())
		PaintRun(s.y, s.left, s.right);
}


void
Painter::FillBlock(int64_t left, int64_t top, int64_t right, int64_t bottom)
{
	IntRect b;
	if (!fClip.Bounds(b))
		return;
	// Cutting to the clip's bounds also makes the narrowing to 32 bits below lossless.
	top = std::max<int64_t>(top, b.top);
	bottom = std::min<int64_t>(bottom, b.bottom);
	left = std::max<int64_t>(left, b.left);
	right = std::min<int64_t>(right, b.right);
	if (left > right || top > bottom)
		return;
	for (int64_t y = top; y <= bottom; y++)
		PaintRun((int32_t)y, (int32_t)left, (int32_t)right);
}


void
Painter::BlendCoverage(const uint8_t *coverage, int32_t pitch, int32_t w, int32_t h, int32_t x,
	int32_t y)
{
	const Mode mode = fState.mode;
	// The state's pattern plays no part here; coverage alone decides which pixels get the high
	// colour.
	const bool blend = mode == kCopy || mode == kOver || mode == kAlpha;
	const Color high = fState.high;
	for (int32_t j = 0; j < h; j++) {
		const int64_t py = (int64_t)y + j;
		if (py < 0 || py >= fCanvas.height)
			continue;
		const Clip::Band *band = fClip.BandAt((int32_t)py);
		if (band == NULL)
			continue;
		const Clip::Run *runs = fClip.Runs(*band);
		uint32_t *row = fCanvas.bits + (size_t)py * (size_t)fCanvas.stride_in_pixels;
		const uint8_t *src = coverage + (size_t)j * (size_t)pitch;
		for (uint32_t k = 0; k < band->count; k++) {
			const int64_t l = std::max<int64_t>(x, runs[k].left);
			const int64_t r = std::min<int64_t>((int64_t)x + w - 1, runs[k].right);
			for (int64_t px = l; px <= r; px++) {
				uint32_t c = src[px - x];
				if (c == 0)
					continue;
				uint32_t &pixel = row[px];
				if (!blend) {
					if (c >= 128)
						Apply(pixel, high, fState);
					continue;
				}
				// The colour's own alpha scales the coverage: 128 with alpha 128 gives 64.
				if (mode == kAlpha)
					c = c * high.alpha / 255;
				const Color d = UnpackColor(pixel);
				const uint8_t a = (uint8_t)c;
				const uint8_t alpha = mode == kCopy ? 255 : d.alpha;
				pixel = PackColor(Rgb(BlendChannel(d.red, high.red, a),
					BlendChannel(d.green, high.green, a), BlendChannel(d.blue, high.blue, a),
					alpha));
			}
		}
	}
}


void
Painter::DrawCanvas(const Canvas &source, const FloatRect &src, const FloatRect &dst)
{
	const double sl = floor(src.left), st = floor(src.top);
	// Edges are inclusive, hence the + 1: 0 to 9 is 10 pixels.
	const double sw = floor(src.right) - sl + 1, sh = floor(src.bottom) - st + 1;
	const double dl = floor(dst.left), dt = floor(dst.top);
	const double dw = floor(dst.right) - dl + 1, dh = floor(dst.bottom) - dt + 1;
	// Written as a negated test so that NaN sizes, which fail every comparison, are rejected too.
	if (!(sw > 0 && sh > 0 && dw > 0 && dh > 0) || source.bits == NULL)
		return;
	IntRect b;
	if (!fClip.Bounds(b))
		return;
	const int64_t top = std::max<int64_t>((int64_t)dt, b.top);
	const int64_t bottom = std::min<int64_t>((int64_t)(dt + dh - 1), b.bottom);
	const bool same = sw == dw && sh == dh;
	for (int64_t y = top; y <= bottom; y++) {
		const Clip::Band *band = fClip.BandAt((int32_t)y);
		if (band == NULL)
			continue;
		// Nearest neighbour: the source pixel under the destination pixel's centre.
		const int64_t sy = (int64_t)st + (int64_t)floor(((double)(y - dt) + 0.5) * sh / dh);
		const bool rowInside = sy >= 0 && sy < source.height;
		const uint32_t *srow = rowInside
			? source.bits + (size_t)sy * (size_t)source.stride_in_pixels : NULL;
		uint32_t *row = fCanvas.bits + (size_t)y * (size_t)fCanvas.stride_in_pixels;
		const Clip::Run *runs = fClip.Runs(*band);
		for (uint32_t k = 0; k < band->count; k++) {
			const int64_t l = std::max<int64_t>((int64_t)dl, runs[k].left);
			const int64_t r = std::min<int64_t>((int64_t)(dl + dw - 1), runs[k].right);
			if (srow == NULL || l > r)
				continue;
			if (same && fState.mode == kCopy) {
				// A plain copy: the rows' parts that lie in the source.
				int64_t a = l, e = r;
				// Added to a destination column, this gives the source column. With sl 10, dl 100
				// and a source 20 wide it is -90, so columns 100 to 109 read 10 to 19.
				const int64_t shift = (int64_t)sl - (int64_t)dl;
				a = std::max<int64_t>(a, -shift);
				e = std::min<int64_t>(e, source.width - 1 - shift);
				for (int64_t px = a; px <= e; px++)
					row[px] = srow[px + shift] | 0xFF000000u;
				continue;
			}
			for (int64_t px = l; px <= r; px++) {
				// Scaling 2 source pixels onto 4 gives 0.25, 0.75, 1.25 and 1.75, so columns 0, 0,
				// 1, 1.
				const int64_t sx = (int64_t)sl
					+ (int64_t)floor(((double)(px - dl) + 0.5) * sw / dw);
				if (sx < 0 || sx >= source.width)
					continue;
				Apply(row[px], UnpackColor(srow[sx]), fState);
			}
		}
	}
}

}  // namespace raster
}  // namespace yolkit
