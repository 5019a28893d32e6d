// Replays a fuzz target's corpus and then a fixed-seed run of generated inputs, mutated from the
// corpus, for a bounded number of iterations. Used where libFuzzer is not available (g++ builds).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

// Each entry becomes one input, read in binary mode so no byte is altered. Skipping names that
// start with a dot also leaves out the directory's own two entries. A directory that cannot be
// opened gives an empty list.
static std::vector<std::string> ReadCorpus(const char *dir)
{
	std::vector<std::string> inputs;
	DIR *d = opendir(dir);
	if (d == nullptr)
		return inputs;
	while (dirent *e = readdir(d)) {
		if (e->d_name[0] == '.')
			continue;
		std::ifstream in(std::string(dir) + "/" + e->d_name, std::ios::binary);
		inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}
	closedir(d);
	return inputs;
}

int main(int argc, char **argv)
{
	std::vector<std::string> corpus = argc > 1 ? ReadCorpus(argv[1]) : std::vector<std::string>();
	for (const std::string &input : corpus)
		LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(input.data()), input.size());
	// One empty input keeps the modulo below from dividing by zero and lets inserts build inputs
	// from nothing.
	if (corpus.empty())
		corpus.emplace_back();

	const int iterations = argc > 2 ? atoi(argv[2]) : 20000;
	std::mt19937 rng(12345);
	for (int i = 0; i < iterations; i++) {
		// A copy, so edits never pile up in the corpus from one iteration to the next.
		std::string input = corpus[rng() % corpus.size()];
		const int edits = 1 + rng() % 8;
		for (int e = 0; e < edits; e++) {
			// The position may equal the size, which appends; erase and overwrite therefore check
			// it first.
			const size_t pos = input.empty() ? 0 : rng() % (input.size() + 1);
			switch (rng() % 4) {
			case 0: input.insert(pos, 1, char(rng())); break;
			case 1: if (pos < input.size()) input.erase(pos, 1 + rng() % 4); break;
			case 2: if (pos < input.size()) input[pos] = char(rng()); break;
			default: if (!corpus.empty()) {
				const std::string &other = corpus[rng() % corpus.size()];
				if (!other.empty()) {
					const size_t from = rng() % other.size();
					// Insert stops at the end of the other input, so a length past it is harmless.
					input.insert(pos, other, from, 1 + rng() % 16);
				}
			}
			}
		}
		LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(input.data()), input.size());
	}
	printf("%zu corpus inputs and %d generated inputs passed\n", corpus.size(), iterations);
	return 0;
}
