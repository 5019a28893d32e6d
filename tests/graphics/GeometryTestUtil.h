#pragma once
// Printing of points and rectangles for test failures, and the pieces of a region as a vector.

#include <yolxx/graphics/Point.h>
#include <yolxx/graphics/Rect.h>
#include <yolxx/graphics/Region.h>

#include <stdio.h>

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Found by argument-dependent lookup: the graphics types live in the global namespace.
inline void
PrintTo(const YPoint &p, std::ostream *os)
{
	*os << "(" << p.x << ", " << p.y << ")";
}

inline void
PrintTo(const YRect &r, std::ostream *os)
{
	*os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

inline std::vector<YRect>
Pieces(const YRegion &region)
{
	std::vector<YRect> pieces;
	for (int32 i = 0; i < region.CountRects(); i++)
		pieces.push_back(region.RectAt(i));
	return pieces;
}

inline YRegion
RegionOf(const std::vector<YRect> &pieces)
{
	YRegion region;
	for (const YRect &piece : pieces)
		EXPECT_TRUE(region.Include(piece));
	return region;
}

// What a print call wrote to standard output.
template <typename Print>
std::string
CapturedOutput(Print print)
{
	testing::internal::CaptureStdout();
	print();
	fflush(stdout);
	return testing::internal::GetCapturedStdout();
}
