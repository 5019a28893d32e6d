#pragma once
// How a view's frame follows a resize of its parent (or, for a top-level view, of its window)
// by its resizing mode. Internal.

#include <yolxx/graphics/Rect.h>
#include <yolxx/interface/View.h>

// The frame after the parent grew by dw and dh (new extent minus old). Each axis keeps the
// edges its bits name: the left (top) edge by default, the right (bottom) edge with
// Y_FOLLOW_RIGHT (BOTTOM), both with both bits; with the centre bit the view keeps its place
// relative to the parent's centre, which moves by half the growth. Modes 0 and 5 keep the frame.
// Computed in floating point, nothing rounded.
YRect yol_follow_resize(YRect frame, uint32 mode, float dw, float dh);
