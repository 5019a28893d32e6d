/*
 * Keeps a growable array of points together with the smallest rectangle that holds them.
 * Constructors and assignment fill the polygon through AddPoints(), which replaces the array with
 * a larger one and widens the frame as it copies. MapTo() moves the points in place and rebuilds
 * the frame.
 */
#include <yolxx/graphics/Polygon.h>

#include <limits.h>

#include <new>

#include "support/Alloc.h"

namespace {

void
grow_frame(YRect &frame, YPoint p)
{
	// An invalid frame means no point has been counted yet, so the first one becomes all four
	// edges.
	if (!frame.IsValid()) {
		frame = YRect(p.x, p.y, p.x, p.y);
		return;
	}
	if (p.x < frame.left)
		frame.left = p.x;
	if (p.x > frame.right)
		frame.right = p.x;
	if (p.y < frame.top)
		frame.top = p.y;
	if (p.y > frame.bottom)
		frame.bottom = p.y;
}

}

YPolygon::YPolygon()
	:
	fCount(0),
	fPoints(NULL)
{
}

YPolygon::YPolygon(const YPoint *points, int32 count)
	:
	fCount(0),
	fPoints(NULL)
{
	AddPoints(points, count);
}

YPolygon::YPolygon(const YPolygon *other)
	:
	fCount(0),
	fPoints(NULL)
{
	if (other != NULL)
		AddPoints(other->fPoints, other->fCount);
}

YPolygon::YPolygon(const YPolygon &other)
	:
	YPolygon(&other)
{
}

YPolygon::~YPolygon()
{
	delete[] fPoints;
}

void
YPolygon::Clear()
{
	delete[] fPoints;
	fPoints = NULL;
	fCount = 0;
	fFrame = YRect();
}

YPolygon &
YPolygon::operator=(const YPolygon &other)
{
	// Clearing first would free the very points a self-assignment copies.
	if (&other == this)
		return *this;
	Clear();
	AddPoints(other.fPoints, other.fCount);
	return *this;
}

bool
YPolygon::AddPoints(const YPoint *points, int32 count)
{
	if (points == NULL || count <= 0)
		return false;
	int32 have = fCount < 0 || fPoints == NULL ? 0 : fCount;
	// The count is positive here, so this subtraction can't overflow as have + count could. With
	// have at 10 and count at INT_MAX - 5, 5 < 10 refuses the call.
	if (INT_MAX - count < have)
		return false;

	// Allocated before any member changes, so a refusal leaves the points and frame as they were.
	YPoint *grown = yol_alloc_refused() ? NULL : new (std::nothrow) YPoint[have + count];
	if (grown == NULL)
		return false;
	for (int32 i = 0; i < have; i++)
		grown[i] = fPoints[i];
	// The new points may come from this polygon's own array: copy them before it goes.
	for (int32 i = 0; i < count; i++) {
		grown[have + i] = points[i];
		grow_frame(fFrame, points[i]);
	}
	delete[] fPoints;
	fPoints = grown;
	fCount = have + count;
	return true;
}

bool
YPolygon::MapTo(YRect from, YRect to)
{
	if (fCount <= 0 || fPoints == NULL || !from.IsValid() || !to.IsValid()
		|| from.Width() == 0 || from.Height() == 0)
		return false;

	float xScale = to.Width() / from.Width();
	float yScale = to.Height() / from.Height();
	fFrame = YRect();
	for (int32 i = 0; i < fCount; i++) {
		YPoint &p = fPoints[i];
		// Mapping 0..10 onto 100..200 gives a scale of 10, so 5 lands on 5 * 10 + 100 = 150.
		p.x = (p.x - from.left) * xScale + to.left;
		p.y = (p.y - from.top) * yScale + to.top;
		grow_frame(fFrame, p);
	}
	return true;
}

void
YPolygon::PrintToStream() const
{
	for (int32 i = 0; i < fCount; i++)
		fPoints[i].PrintToStream();
}
