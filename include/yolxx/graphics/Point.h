#pragma once
// A point of the plane in float coordinates: x grows to the right, y downwards.
// A plain value, copied freely and passed by value; not locked: its holder guards it.

#include <yolxx/support/SupportDefs.h>

class YRect;

class YOLXX_EXPORT YPoint {
public:
	constexpr YPoint() : x(0), y(0) {}
	constexpr YPoint(float initialX, float initialY) : x(initialX), y(initialY) {}
	YPoint(const YPoint &other) = default;
	YPoint &operator=(const YPoint &other) = default;

	void Set(float newX, float newY) { x = newX; y = newY; }

	YPoint operator+(const YPoint &other) const { return YPoint(x + other.x, y + other.y); }
	YPoint operator-(const YPoint &other) const { return YPoint(x - other.x, y - other.y); }
	YPoint &operator+=(const YPoint &other) { x += other.x; y += other.y; return *this; }
	YPoint &operator-=(const YPoint &other) { x -= other.x; y -= other.y; return *this; }

	// Exact float comparison.
	bool operator==(const YPoint &other) const { return x == other.x && y == other.y; }
	bool operator!=(const YPoint &other) const { return !(*this == other); }

	// Round: halves go away from zero (2.5 gives 3, -2.5 gives -3); NaN stays NaN.
	void Round();
	YPoint &RoundSelf();
	YPoint RoundCopy() const;
	void Ceil();
	YPoint &CeilSelf();
	YPoint CeilCopy() const;
	void Floor();
	YPoint &FloorSelf();
	YPoint FloorCopy() const;

	// Moves the point, axis by axis, onto the nearer edge of the rectangle when it lies outside
	// (a tie, or a NaN coordinate, goes to the left or top edge). The rectangle is not checked.
	void ConstrainTo(YRect r);

	// Writes "YPoint(x, y)" through YOL_OUTPUT, without a newline.
	void PrintToStream() const;

	float x;
	float y;
};

// The point (0, 0).
extern YOLXX_EXPORT const YPoint Y_ORIGIN;
