// The printf engine against the C library's snprintf on the same integer and string formats.
// y_strdup_printf hands out a malloc copy, so the C library is measured both into a stack buffer
// and with the same kind of copy (asprintf).

#include <stdio.h>
#include <stdlib.h>

#include <benchmark/benchmark.h>

#include <yolxx/support/Printf.h>

namespace {

const char *const kIntegerFormat = "value %d, hex %#x, padded %08d, 64-bit %I64i";
const char *const kIntegerFormatC = "value %d, hex %#x, padded %08d, 64-bit %lld";
const char *const kStringFormat = "[SUPPORT]: %s --- %-12s|%.3s|";

void
YolIntegers(benchmark::State &state)
{
	int i = 0;
	for (auto _ : state) {
		char *text = y_strdup_printf(kIntegerFormat, i, i, -i, (int64)i * 1000003);
		benchmark::DoNotOptimize(text);
		free(text);
		i++;
	}
}
BENCHMARK(YolIntegers);

void
SnprintfIntegers(benchmark::State &state)
{
	int i = 0;
	char buffer[128];
	for (auto _ : state) {
		snprintf(buffer, sizeof(buffer), kIntegerFormatC, i, i, -i, (long long)i * 1000003);
		benchmark::DoNotOptimize(buffer);
		i++;
	}
}
BENCHMARK(SnprintfIntegers);

void
AsprintfIntegers(benchmark::State &state)
{
	int i = 0;
	for (auto _ : state) {
		char *text = NULL;
		if (asprintf(&text, kIntegerFormatC, i, i, -i, (long long)i * 1000003) < 0)
			state.SkipWithError("asprintf failed");
		benchmark::DoNotOptimize(text);
		free(text);
		i++;
	}
}
BENCHMARK(AsprintfIntegers);

void
YolStrings(benchmark::State &state)
{
	for (auto _ : state) {
		char *text = y_strdup_printf(kStringFormat, "Unlock", "locker", "abcdef");
		benchmark::DoNotOptimize(text);
		free(text);
	}
}
BENCHMARK(YolStrings);

void
SnprintfStrings(benchmark::State &state)
{
	char buffer[128];
	for (auto _ : state) {
		snprintf(buffer, sizeof(buffer), kStringFormat, "Unlock", "locker", "abcdef");
		benchmark::DoNotOptimize(buffer);
	}
}
BENCHMARK(SnprintfStrings);

void
AsprintfStrings(benchmark::State &state)
{
	for (auto _ : state) {
		char *text = NULL;
		if (asprintf(&text, kStringFormat, "Unlock", "locker", "abcdef") < 0)
			state.SkipWithError("asprintf failed");
		benchmark::DoNotOptimize(text);
		free(text);
	}
}
BENCHMARK(AsprintfStrings);

}	// namespace
