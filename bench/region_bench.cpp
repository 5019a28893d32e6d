// Region union, intersection and exclusion as the rectangle count grows, beside pixman's regions
// when pixman is there.
//
// Both sides get the same rectangles: whole-number edges, the YRect (l, t, r, b) as pixman's box
// from (l, t) to (r, b), which covers the same cells. Union takes the rectangles in one by one;
// the region union, intersection and exclusion combine two regions built from n rectangles each.
// The "pieces" counter is the size of the result: yolxx never merges pieces, pixman keeps sorted
// bands. The rectangle rows combine a region of n rectangles with one rectangle across its middle,
// so that at n = 1 they show the cost of any single operation.

#include <yolxx/graphics/Rect.h>
#include <yolxx/graphics/Region.h>

#include <math.h>

#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#ifdef YOLXX_HAVE_PIXMAN
#include <pixman.h>
#endif

namespace {

// The side of the square the n rectangles are spread over.
int
Extent(int n)
{
	return 48 + (int)(sqrt((double)n) * 40);
}

// A rectangle over the middle third of the rectangles' frame, in whole units.
YRect
MiddleRect(const std::vector<YRect> &rects)
{
	YRect frame;
	for (const YRect &rect : rects)
		frame = frame | rect;
	float width = frame.right - frame.left;
	float height = frame.bottom - frame.top;
	return YRect(floorf(frame.left + width / 3), floorf(frame.top + height / 3),
		floorf(frame.left + width * 2 / 3), floorf(frame.top + height * 2 / 3));
}

// n rectangles of 8 to 64 units on a side, spread so that each overlaps a few others whatever n.
std::vector<YRect>
MakeRects(int n, unsigned seed)
{
	std::mt19937 engine(seed);
	int extent = Extent(n);
	std::uniform_int_distribution<int> position(0, extent);
	std::uniform_int_distribution<int> size(8, 64);
	std::vector<YRect> rects;
	for (int i = 0; i < n; i++) {
		int l = position(engine);
		int t = position(engine);
		rects.push_back(YRect(l, t, l + size(engine), t + size(engine)));
	}
	return rects;
}

YRegion
BuildRegion(const std::vector<YRect> &rects)
{
	YRegion region;
	for (const YRect &rect : rects)
		region.Include(rect);
	return region;
}

void
YolxxUnion(benchmark::State &state)
{
	std::vector<YRect> rects = MakeRects((int)state.range(0), 1);
	int32 pieces = 0;
	for (auto _ : state) {
		YRegion region = BuildRegion(rects);
		pieces = region.CountRects();
		benchmark::DoNotOptimize(pieces);
	}
	state.counters["pieces"] = pieces;
}

// One operation on two regions of n rectangles each, giving a new region.
template <typename Operation>
void
YolxxBinary(benchmark::State &state, Operation operation)
{
	YRegion a = BuildRegion(MakeRects((int)state.range(0), 1));
	YRegion b = BuildRegion(MakeRects((int)state.range(0), 2));
	int32 pieces = 0;
	for (auto _ : state) {
		YRegion result = operation(a, b);
		pieces = result.CountRects();
		benchmark::DoNotOptimize(pieces);
	}
	state.counters["pieces"] = pieces;
}

YRegion
Unite(const YRegion &a, const YRegion &b)
{
	return a | b;
}

YRegion
Intersect(const YRegion &a, const YRegion &b)
{
	return a & b;
}

YRegion
Subtract(const YRegion &a, const YRegion &b)
{
	YRegion result(a);
	result.Exclude(&b);
	return result;
}

// One operation on a region of n rectangles and one rectangle, giving a new region.
template <typename Operation>
void
YolxxWithRect(benchmark::State &state, Operation operation)
{
	std::vector<YRect> rects = MakeRects((int)state.range(0), 1);
	YRegion a = BuildRegion(rects);
	YRect rect = MiddleRect(rects);
	int32 pieces = 0;
	for (auto _ : state) {
		YRegion result(a);
		operation(result, rect);
		pieces = result.CountRects();
		benchmark::DoNotOptimize(pieces);
	}
	state.counters["pieces"] = pieces;
}

void
UniteRect(YRegion &region, YRect rect)
{
	region.Include(rect);
}

void
IntersectRect(YRegion &region, YRect rect)
{
	region &= rect;
}

void
SubtractRect(YRegion &region, YRect rect)
{
	region.Exclude(rect);
}

BENCHMARK(YolxxUnion)->RangeMultiplier(10)->Range(1, 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(YolxxWithRect, UnionRect, UniteRect)
	->RangeMultiplier(10)->Range(1, 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(YolxxWithRect, IntersectRect, IntersectRect)
	->RangeMultiplier(10)->Range(1, 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(YolxxWithRect, ExcludeRect, SubtractRect)
	->RangeMultiplier(10)->Range(1, 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(YolxxBinary, UnionRegions, Unite)
	->RangeMultiplier(10)->Range(1, 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(YolxxBinary, Intersect, Intersect)
	->RangeMultiplier(10)->Range(1, 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(YolxxBinary, Exclude, Subtract)
	->RangeMultiplier(10)->Range(1, 1000)->Unit(benchmark::kMicrosecond);

#ifdef YOLXX_HAVE_PIXMAN

// Owns one pixman region for the length of a scope.
class PixmanRegion {
public:
	PixmanRegion() { pixman_region32_init(&fRegion); }
	explicit PixmanRegion(const std::vector<YRect> &rects)
	{
		pixman_region32_init(&fRegion);
		for (const YRect &r : rects) {
			pixman_region32_union_rect(&fRegion, &fRegion, (int)r.left, (int)r.top,
				(unsigned)(r.right - r.left), (unsigned)(r.bottom - r.top));
		}
	}
	~PixmanRegion() { pixman_region32_fini(&fRegion); }
	PixmanRegion(const PixmanRegion &) = delete;
	PixmanRegion &operator=(const PixmanRegion &) = delete;

	int Count() { return pixman_region32_n_rects(&fRegion); }
	pixman_region32_t *Get() { return &fRegion; }

private:
	pixman_region32_t fRegion;
};

void
PixmanUnion(benchmark::State &state)
{
	std::vector<YRect> rects = MakeRects((int)state.range(0), 1);
	int pieces = 0;
	for (auto _ : state) {
		PixmanRegion region(rects);
		pieces = region.Count();
		benchmark::DoNotOptimize(pieces);
	}
	state.counters["pieces"] = pieces;
}

void
PixmanBinary(benchmark::State &state, pixman_bool_t (*operation)(pixman_region32_t *,
	const pixman_region32_t *, const pixman_region32_t *))
{
	PixmanRegion a(MakeRects((int)state.range(0), 1));
	PixmanRegion b(MakeRects((int)state.range(0), 2));
	int pieces = 0;
	for (auto _ : state) {
		PixmanRegion result;
		operation(result.Get(), a.Get(), b.Get());
		pieces = result.Count();
		benchmark::DoNotOptimize(pieces);
	}
	state.counters["pieces"] = pieces;
}

// The same with a pixman region: a copy of the region, then the operation on it in place.
void
PixmanWithRect(benchmark::State &state, void (*operation)(pixman_region32_t *, YRect))
{
	std::vector<YRect> rects = MakeRects((int)state.range(0), 1);
	PixmanRegion a(rects);
	YRect rect = MiddleRect(rects);
	int pieces = 0;
	for (auto _ : state) {
		PixmanRegion result;
		pixman_region32_copy(result.Get(), a.Get());
		operation(result.Get(), rect);
		pieces = result.Count();
		benchmark::DoNotOptimize(pieces);
	}
	state.counters["pieces"] = pieces;
}

void
PixmanUniteRect(pixman_region32_t *region, YRect r)
{
	pixman_region32_union_rect(region, region, (int)r.left, (int)r.top,
		(unsigned)(r.right - r.left), (unsigned)(r.bottom - r.top));
}

void
PixmanIntersectRect(pixman_region32_t *region, YRect r)
{
	pixman_region32_intersect_rect(region, region, (int)r.left, (int)r.top,
		(unsigned)(r.right - r.left), (unsigned)(r.bottom - r.top));
}

void
PixmanSubtractRect(pixman_region32_t *region, YRect r)
{
	pixman_region32_t cut;
	pixman_region32_init_rect(&cut, (int)r.left, (int)r.top, (unsigned)(r.right - r.left),
		(unsigned)(r.bottom - r.top));
	pixman_region32_subtract(region, region, &cut);
	pixman_region32_fini(&cut);
}

BENCHMARK(PixmanUnion)->RangeMultiplier(10)->Range(1, 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PixmanWithRect, UnionRect, PixmanUniteRect)
	->RangeMultiplier(10)->Range(1, 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PixmanWithRect, IntersectRect, PixmanIntersectRect)
	->RangeMultiplier(10)->Range(1, 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PixmanWithRect, ExcludeRect, PixmanSubtractRect)
	->RangeMultiplier(10)->Range(1, 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PixmanBinary, UnionRegions, pixman_region32_union)
	->RangeMultiplier(10)->Range(1, 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PixmanBinary, Intersect, pixman_region32_intersect)
	->RangeMultiplier(10)->Range(1, 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PixmanBinary, Exclude, pixman_region32_subtract)
	->RangeMultiplier(10)->Range(1, 1000)->Unit(benchmark::kMicrosecond);

#endif

}
