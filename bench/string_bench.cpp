// YString appends against std::string. YString keeps its storage exact-size, so every append
// reallocates unless a minimum buffer size absorbs it; std::string grows geometrically.

#include <string>

#include <benchmark/benchmark.h>

#include <yolxx/support/String.h>

namespace {

const char *const kPiece = "piece of text ";
const int kPieceLength = 14;

// The two string types behind one interface; reserving is std::string's minimum buffer size.
struct Yol {
	YString text;
	void Reserve(int size) { text.SetMinimumBufferSize(size); }
	void AddText() { text.Append(kPiece); }
	void AddChar() { text += 'x'; }
	const char *Data() const { return text.String(); }
};

struct Std {
	std::string text;
	void Reserve(int size) { text.reserve((size_t)size); }
	void AddText() { text.append(kPiece); }
	void AddChar() { text += 'x'; }
	const char *Data() const { return text.data(); }
};

// range(0): the number of appends; range(1): 1 to reserve the whole size first.
template<typename String, bool Text>
void
Appends(benchmark::State &state)
{
	int count = (int)state.range(0);
	for (auto _ : state) {
		String string;
		if (state.range(1) != 0)
			string.Reserve(count * (Text ? kPieceLength : 1) + 1);
		for (int i = 0; i < count; i++) {
			if (Text)
				string.AddText();
			else
				string.AddChar();
		}
		benchmark::DoNotOptimize(string.Data());
	}
	state.SetItemsProcessed(state.iterations() * count);
}

void
Sizes(benchmark::internal::Benchmark *benchmark)
{
	benchmark->ArgNames({"appends", "reserved"});
	for (int reserved : {0, 1}) {
		for (int count : {16, 256, 4096})
			benchmark->Args({count, reserved});
	}
}

BENCHMARK_TEMPLATE(Appends, Yol, true)->Name("YStringAppendText")->Apply(Sizes);
BENCHMARK_TEMPLATE(Appends, Std, true)->Name("StdStringAppendText")->Apply(Sizes);
BENCHMARK_TEMPLATE(Appends, Yol, false)->Name("YStringAppendChar")->Apply(Sizes);
BENCHMARK_TEMPLATE(Appends, Std, false)->Name("StdStringAppendChar")->Apply(Sizes);

}	// namespace
