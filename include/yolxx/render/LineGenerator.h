#pragma once

#include <yolxx/graphics/Point.h>
#include <yolxx/support/SupportDefs.h>

// Walks a line between two points as runs of pixels, one run per row (or per column). Pixel (i, j)
// covers [i, i + 1) x [j, j + 1); an end lying exactly on a pixel boundary leaves out the pixel
// beyond it. A plain value used by one thread; YRender draws lines and triangle edges with it.
//
// Start gives the first pixel and run; each Next gives the next row's (or column's) start on the
// minor axis and its run, and the caller moves the major coordinate by one itself (-1 when step < 1,
// +1 otherwise). A run r covers the pixels from the returned coordinate to coordinate + r
// inclusive; r may be negative, and r = 0 is one pixel.
//
// Direction codes, counter-clockwise from east on the screen (y grows downwards):
// | 0 | rightwards along a row, or start and end equal | 4 | leftwards along a row |
// | 1 | right and up                                   | 5 | left and down         |
// | 2 | straight up                                    | 6 | straight down         |
// | 3 | left and up                                    | 7 | right and down        |
class YOLXX_EXPORT YLineGenerator {
public:
	YLineGenerator(YPoint start, YPoint end);

	// False for a pixel size not above 0 and for ends that are not finite or lie more than 2^30
	// pixels from the origin (so every coordinate and distance fits an int32).
	bool Start(int32 &x, int32 &y, int32 &step, int32 &run, bool loop_x, float pixel_size);
	bool Next(int32 &x, int32 &run);

	uint8 Direction() const { return fDirection; }

private:
	void InitDirection();
	bool InTieSet() const;
	void WideStep(int32 &run);

	YPoint fStart;
	YPoint fEnd;
	uint8 fDirection;
	int32 fCount;
	int32 fRemaining;
	bool fLoopX;
	// The line's offset from the current pixel centre on the minor axis, and its size.
	float fDelta;
	float fAbsDelta;
	// The minor-axis change per major step, signed.
	float fSlope;
};
