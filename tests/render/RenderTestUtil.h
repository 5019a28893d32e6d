#pragma once
// Shared by the renderer's tests: pictures compared as ASCII grids ('#' drawn, '.' not) and as
// text PPM fixtures (tests/render/*.ppm). A failed comparison writes the actual picture and a diff
// (matching pixels grey, extra pixels red, missing ones blue) under render-failures/ in the build
// tree, named after the test.

#include <yolxx/render/Pixmap.h>

#include <ctype.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace render_test {

inline y_rgb_color
Rgb(uint8 r, uint8 g, uint8 b, uint8 a = 255)
{
	y_rgb_color c = {r, g, b, a};
	return c;
}

// What a call wrote to standard output (warnings go there).
template <typename Call>
std::string
CapturedOutput(Call call)
{
	fflush(stdout);
	testing::internal::CaptureStdout();
	call();
	fflush(stdout);
	return testing::internal::GetCapturedStdout();
}

inline const y_rgb_color kWhite = {255, 255, 255, 255};
inline const y_rgb_color kBlack = {0, 0, 0, 255};

// An RGB32 canvas of w x h white pixels drawing in black.
inline void
ResetCanvas(YPixmap &pixmap, uint32 w, uint32 h)
{
	ASSERT_TRUE(pixmap.ResizeTo(w, h, Y_RGB32));
	pixmap.SetDrawingMode(Y_OP_COPY);
	pixmap.SetHighColor(kWhite);
	pixmap.FillRect(0, 0, w, h);
	pixmap.SetHighColor(kBlack);
	pixmap.SetLowColor(kWhite);
}

// Rows of '#' (the pixel is not white) and '.', each ended by '\n'.
inline std::string
GridOf(const YPixmap &pixmap)
{
	std::string grid;
	const YRect b = pixmap.Bounds();
	for (int32 y = 0; y <= (int32)b.bottom; y++) {
		for (int32 x = 0; x <= (int32)b.right; x++) {
			const y_rgb_color c = pixmap.GetPixel(x, y);
			grid += c.red == 255 && c.green == 255 && c.blue == 255 ? '.' : '#';
		}
		grid += '\n';
	}
	return grid;
}

// A name for the files of a failure: the running test's, plus a tag.
inline std::string
FailureBase(const std::string &tag)
{
	// CTest names the build tree; a test binary run by hand writes beside itself.
	const char *dir = getenv("YOLXX_TEST_BINARY_DIR");
	std::string root = dir != NULL ? dir : ".";
	if (dir == NULL) {
		char self[4096];
		const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
		if (n > 0) {
			root.assign(self, (size_t)n);
			root = root.substr(0, root.rfind('/'));
		}
	}
	std::string base = root + "/render-failures";
	if (mkdir(base.c_str(), 0755) != 0 && errno != EEXIST)
		base = ".";
	const testing::TestInfo *info = testing::UnitTest::GetInstance()->current_test_info();
	std::string name = info != NULL ? std::string(info->test_suite_name()) + "." + info->name()
		: std::string("unknown");
	name += tag.empty() ? "" : "-" + tag;
	for (char &c : name) {
		if (!isalnum((unsigned char)c) && c != '-' && c != '.')
			c = '_';
	}
	return base + "/" + name;
}

// Plain text PPM (P3) of the pixels' red, green and blue.
inline void
WritePPM(const std::string &path, const std::vector<y_rgb_color> &pixels, int w, int h)
{
	std::ofstream out(path);
	out << "P3\n" << w << " " << h << "\n255\n";
	for (int y = 0; y < h; y++) {
		for (int x = 0; x < w; x++) {
			const y_rgb_color &c = pixels[y * w + x];
			out << (int)c.red << " " << (int)c.green << " " << (int)c.blue
				<< (x + 1 < w ? "  " : "\n");
		}
	}
}

inline std::vector<y_rgb_color>
PixelsOf(const YPixmap &pixmap, int &w, int &h)
{
	const YRect b = pixmap.Bounds();
	w = (int)b.right + 1;
	h = (int)b.bottom + 1;
	std::vector<y_rgb_color> pixels;
	for (int y = 0; y < h; y++) {
		for (int x = 0; x < w; x++)
			pixels.push_back(pixmap.GetPixel(x, y));
	}
	return pixels;
}

inline void
WriteFailure(const std::string &tag, const std::vector<y_rgb_color> &actual,
	const std::vector<y_rgb_color> &expected, int w, int h)
{
	const std::string base = FailureBase(tag);
	WritePPM(base + ".actual.ppm", actual, w, h);
	WritePPM(base + ".expected.ppm", expected, w, h);
	std::vector<y_rgb_color> diff;
	for (size_t i = 0; i < actual.size(); i++) {
		const y_rgb_color &a = actual[i], &e = expected[i];
		if (a.red == e.red && a.green == e.green && a.blue == e.blue) {
			const uint8 grey = (uint8)(160 + (a.red + a.green + a.blue) / 12);
			diff.push_back(Rgb(grey, grey, grey));
		} else {
			const bool extra = (a.red + a.green + a.blue) < (e.red + e.green + e.blue);
			diff.push_back(extra ? Rgb(255, 0, 0) : Rgb(0, 0, 255));
		}
	}
	WritePPM(base + ".diff.ppm", diff, w, h);
}

// The pixmap against an ASCII grid.
inline testing::AssertionResult
MatchesGrid(const YPixmap &pixmap, const std::string &expected, const std::string &tag = "")
{
	const std::string actual = GridOf(pixmap);
	if (actual == expected)
		return testing::AssertionSuccess();
	int w, h;
	std::vector<y_rgb_color> pixels = PixelsOf(pixmap, w, h);
	std::vector<y_rgb_color> wanted(pixels.size(), kWhite);
	for (size_t i = 0, x = 0, y = 0; i < expected.size(); i++) {
		if (expected[i] == '\n') {
			x = 0;
			y++;
			continue;
		}
		if (expected[i] == '#' && (int)x < w && (int)y < h)
			wanted[y * w + x] = kBlack;
		x++;
	}
	WriteFailure(tag, pixels, wanted, w, h);
	return testing::AssertionFailure() << "expected\n" << expected << "actual\n" << actual
		<< "(pictures in " << FailureBase(tag) << ".*.ppm)";
}

// Reads a P3 fixture from tests/render/; false when it is missing or malformed.
inline bool
ReadPPM(const std::string &name, std::vector<y_rgb_color> &pixels, int &w, int &h)
{
	std::ifstream in(std::string(YOLXX_TEST_SOURCE_DIR) + "/render/" + name);
	if (!in)
		return false;
	std::stringstream text;
	std::string line;
	while (std::getline(in, line)) {
		const size_t hash = line.find('#');
		text << (hash == std::string::npos ? line : line.substr(0, hash)) << "\n";
	}
	std::string magic;
	int maxValue = 0;
	text >> magic >> w >> h >> maxValue;
	if (magic != "P3" || w <= 0 || h <= 0 || maxValue != 255)
		return false;
	pixels.clear();
	for (int i = 0; i < w * h; i++) {
		int r, g, b;
		if (!(text >> r >> g >> b))
			return false;
		pixels.push_back(Rgb((uint8)r, (uint8)g, (uint8)b));
	}
	return true;
}

// A fixture painted into a fresh pixmap of its size in the given colour space.
inline void
LoadPPM(YPixmap &pixmap, const std::string &name, y_color_space cs = Y_RGB32)
{
	std::vector<y_rgb_color> pixels;
	int w, h;
	ASSERT_TRUE(ReadPPM(name, pixels, w, h)) << name;
	ASSERT_TRUE(pixmap.ResizeTo((uint32)w, (uint32)h, cs));
	for (int y = 0; y < h; y++) {
		for (int x = 0; x < w; x++)
			pixmap.PutPixel(x, y, pixels[y * w + x]);
	}
}

// The pixmap's red, green and blue against a fixture.
inline testing::AssertionResult
MatchesPPM(const YPixmap &pixmap, const std::string &name)
{
	std::vector<y_rgb_color> expected;
	int w, h;
	if (!ReadPPM(name, expected, w, h))
		return testing::AssertionFailure() << "cannot read fixture " << name;
	int aw, ah;
	std::vector<y_rgb_color> actual = PixelsOf(pixmap, aw, ah);
	if (aw != w || ah != h)
		return testing::AssertionFailure() << name << " is " << w << "x" << h
			<< ", the pixmap " << aw << "x" << ah;
	std::ostringstream where;
	for (int i = 0; i < w * h; i++) {
		const y_rgb_color &a = actual[i], &e = expected[i];
		if (a.red != e.red || a.green != e.green || a.blue != e.blue) {
			where << " (" << i % w << ", " << i / w << "): " << (int)a.red << " " << (int)a.green
				<< " " << (int)a.blue << " instead of " << (int)e.red << " " << (int)e.green
				<< " " << (int)e.blue << ";";
		}
	}
	if (where.str().empty())
		return testing::AssertionSuccess();
	std::string tag = name.substr(0, name.find('.'));
	WriteFailure(tag, actual, expected, w, h);
	return testing::AssertionFailure() << name << " differs at" << where.str()
		<< " (pictures in " << FailureBase(tag) << ".*.ppm)";
}

}
