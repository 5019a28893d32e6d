// Region union, intersection and exclusion as the rectangle count grows, beside pixman's regions
// when pixman is there.
//
// Both sides get the same rectangles: whole-number edges, the YRect (l, t, r, b) as pixman's box
// from (l, t) to (r, b), which covers the same cells. Union takes the rectangles in one by one;
// the region union, intersection and exclusion combine two regions built from n rectangles each.
// The "pieces" counter is the size of the result: yolxx never merges pieces, pixman keeps sorted
// bands.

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

// n rectangles of 8 to 64 units on a side, spread so that each overlaps a few others whatever n.
std::vector<YRect>
MakeRects(int n, unsigned seed)
{
	std::mt19937 engine(seed);
	int extent = 48 + (int)(sqrt((double)n) * 40);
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

BENCHMARK(YolxxUnion)->RangeMultiplier(10)->Range(1, 1000)->Unit(benchmark::kMicrosecond);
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

BENCHMARK(PixmanUnion)->RangeMultiplier(10)->Range(1, 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PixmanBinary, UnionRegions, pixman_region32_union)
	->RangeMultiplier(10)->Range(1, 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PixmanBinary, Intersect, pixman_region32_intersect)
	->RangeMultiplier(10)->Range(1, 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PixmanBinary, Exclude, pixman_region32_subtract)
	->RangeMultiplier(10)->Range(1, 1000)->Unit(benchmark::kMicrosecond);

#endif

}
