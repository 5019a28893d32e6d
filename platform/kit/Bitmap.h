#pragma once
// A 32-bit bitmap (B_RGB32: blue, green, red, padding bytes per pixel, rows without padding),
// optionally accepting views that draw into it. New bitmaps are white.
//
// Locking: a recursive lock; views attached to the bitmap draw only while the drawing thread
// holds it. Any thread may lock it.
//
// States:
// | state   | made when                                              | calls            |
// | valid   | bounds give 1 .. 16384 pixels a side within the limit  | work             |
// | invalid | otherwise (bounds not valid, too large, no memory)     | each one a no-op |

#include <stddef.h>
#include <stdint.h>

#include <mutex>
#include <thread>
#include <vector>

#include "platform/kit/Canvas.h"
#include "platform/kit/Geometry.h"
#include "platform/kit/GraphicsDefs.h"
#include "platform/kit/KitDefs.h"

namespace yolkit {

class BView;

class BBitmap {
public:
	// (w + 1) x (h + 1) pixels for bounds (0, 0, w, h), fractions rounded up. Only B_RGB32 and
	// B_RGBA32 are made; other spaces give an invalid bitmap.
	BBitmap(BRect bounds, color_space space, bool accepts_views = false,
		bool needs_contiguous = false);
	~BBitmap();

	BBitmap(const BBitmap &) = delete;
	BBitmap &operator=(const BBitmap &) = delete;

	status_t InitCheck() const { return fBits.empty() ? B_NO_MEMORY : B_OK; }
	bool IsValid() const { return !fBits.empty(); }

	bool Lock();
	void Unlock();
	bool IsLocked() const;

	// (0, 0, w, h) as given; (0, 0, -1, -1) when invalid.
	BRect Bounds() const;
	void *Bits() const { return fBits.empty() ? NULL : (void *)fBits.data(); }
	int32_t BitsLength() const { return (int32_t)(fBits.size() * 4); }
	int32_t BytesPerRow() const { return fCanvas.width * 4; }
	color_space ColorSpace() const { return fSpace; }

	// With B_RGB32 data: three bytes per pixel, red, green, blue, row after row, from byte
	// offset `offset` of the bitmap's bits on, as far as length and the bitmap reach. Other
	// spaces are refused.
	void SetBits(const void *data, int32_t length, int32_t offset, color_space space);

	// Views draw into the bitmap's canvas; the bitmap deletes its views.
	void AddChild(BView *view);
	bool RemoveChild(BView *view);
	int32_t CountChildren() const { return (int32_t)fViews.size(); }
	BView *ChildAt(int32_t index) const;

	const Canvas &CanvasOf() const { return fCanvas; }

	// Bitmaps needing more than this many bytes are invalid; returns the old limit. A fault hook
	// for tests (default 256 MiB).
	static size_t SetByteLimit(size_t bytes);

private:
	std::vector<uint32_t> fBits;
	Canvas fCanvas;
	BRect fBounds;
	color_space fSpace;
	bool fAcceptsViews;
	std::vector<BView *> fViews;
	mutable std::recursive_mutex fLock;
	std::thread::id fOwner;
	int32_t fLockCount;
};

}  // namespace yolkit
