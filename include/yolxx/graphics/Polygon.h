#pragma once
// An ordered list of points, stroked and filled by views as a polygon, with its bounding frame
// kept up to date as points are added or mapped. Owns its point array. Not locked: one thread at
// a time, its holder guards it.

#include <yolxx/graphics/Point.h>
#include <yolxx/graphics/Rect.h>
#include <yolxx/support/SupportDefs.h>

class YOLXX_EXPORT YPolygon {
public:
	YPolygon();
	YPolygon(const YPoint *points, int32 count);
	// A copy of other's points; NULL gives an empty polygon.
	YPolygon(const YPolygon *other);
	YPolygon(const YPolygon &other);
	virtual ~YPolygon();

	YPolygon &operator=(const YPolygon &other);

	// Appends the points in order, growing the frame. False, with nothing changed, for NULL
	// points, a count of 0 or less, a total above the largest int32, or no memory.
	bool AddPoints(const YPoint *points, int32 count);
	// Maps every point linearly from one rectangle onto the other. False, with nothing changed,
	// without points, when either rectangle is invalid or from has zero width or height.
	bool MapTo(YRect from, YRect to);

	int32 CountPoints() const { return fCount; }
	// NULL while empty; moves when points are added.
	const YPoint *Points() const { return fPoints; }
	// The bounding rectangle of all points; (0, 0, -1, -1) while there are none.
	YRect Frame() const { return fFrame; }

	// YPoint::PrintToStream of each point in order.
	void PrintToStream() const;

private:
	void Clear();

	YRect fFrame;
	int32 fCount;
	YPoint *fPoints;
};
