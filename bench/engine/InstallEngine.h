#pragma once
// Installs the benchmark's engine add-on (YOLXX_BENCH_ENGINE) in the user add-on directory of a
// fresh temporary home, which the application's engine search then finds first.

#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

namespace bench_engine {

// The temporary home, already set as HOME; name tells the benchmarks' homes apart.
inline std::string
InstallEngine(const char *name)
{
	std::string pattern = std::string("/tmp/yolxx-") + name + "-bench-XXXXXX";
	std::string home = mkdtemp(&pattern[0]);
	std::string dir = home;
	for (const char *part : {"/.local", "/lib", "/yolxx", "/graphics"}) {
		dir += part;
		mkdir(dir.c_str(), 0755);
	}
	std::string path = dir + "/recording.so";
	std::ifstream in(YOLXX_BENCH_ENGINE, std::ios::binary);
	std::ofstream(path, std::ios::binary) << in.rdbuf();
	chmod(path.c_str(), 0755);
	setenv("HOME", home.c_str(), 1);
	return home;
}

}	// namespace bench_engine
