#pragma once
// The bitmaps of the built-in engine's pixmaps that are alive, and the copy of one of them onto
// a native window (request 23 of the window request protocol).
//
// A pixmap's CopyTo to an engine window passes its bitmap to the window's native thread as a
// pointer in a message. That thread never takes the engine lock, so it trusts no pointer it is
// given: it looks the bitmap up here and draws it only while the registry says it is alive. A
// YBeLiveBitmap holds the registry's lock for its scope, so a pixmap being deleted
// (yol_be_bitmap_remove) waits until the copy reading its bitmap has ended.
//
// Lock order: the registry lock is the last lock taken. Whoever holds it takes no other lock
// (the native thread only draws); it may be taken with the engine lock and bitmap locks held.
//
// Any thread. Internal to the engine.

#include <yolxx/support/SupportDefs.h>

#include "platform/kit/Geometry.h"

#include "platform/kit/Region.h"

namespace yolkit {
class BBitmap;
class BMessage;
class BMessenger;
class BView;
}

class YRegion;

// Every rect of a library region, unchanged, as a kit region.
yolkit::BRegion yol_be_kit_region(const YRegion &region);

// The request message of the window request protocol: what 'yol_', int32 "yol:what" the code.
constexpr uint32 kYolBeRequestWhat = 'yol_';
constexpr int32 kYolBeCopyRequest = 23;

// False (nothing registered) when memory runs out.
bool yol_be_bitmap_add(const yolkit::BBitmap *bitmap);
// Waits for copies reading the bitmap; nothing for a bitmap not registered.
void yol_be_bitmap_remove(const yolkit::BBitmap *bitmap);
int32 yol_be_count_live_bitmaps();

// The bitmap a pointer names, while it is alive: the registry stays locked for the scope.
class YBeLiveBitmap {
public:
	explicit YBeLiveBitmap(const void *pointer);
	~YBeLiveBitmap();

	// NULL when the pointer names no live bitmap of a pixmap.
	const yolkit::BBitmap *Bitmap() const { return fBitmap; }

private:
	YBeLiveBitmap(const YBeLiveBitmap &) = delete;
	YBeLiveBitmap &operator=(const YBeLiveBitmap &) = delete;

	const yolkit::BBitmap *fBitmap;
	bool fLocked;
};

// What an engine window gives a pixmap that copies into it: the messenger of its native window
// (NULL or invalid once the native window is gone). YBeGraphicsWindow implements it.
class YBeCopyTarget {
public:
	virtual ~YBeCopyTarget() {}
	virtual const yolkit::BMessenger *CopyMessenger() const = 0;
};

// The sending side of request 23: pointer "bitmap", rect "src", rect "dest" and, when clipping
// is given, pointer "clipping" (the region, in the window's coordinates), sent synchronously.
// Y_OK once answered; Y_ERROR for an invalid messenger or no answer. The caller keeps the bitmap
// and the region alive and unchanged until it returns.
y_status_t yol_be_send_copy_request(const yolkit::BMessenger &window,
	const yolkit::BBitmap *bitmap, yolkit::BRect src, yolkit::BRect dest,
	const YRegion *clipping);

// The serving side, in the native window's thread with the window locked: draws the bitmap the
// request names onto the view, clipped to the request's region (else the view's bounds), when
// the bitmap is alive and both rectangles are valid; otherwise nothing. Answering is the
// caller's part.
void yol_be_serve_copy_request(yolkit::BView *view, const yolkit::BMessage *request);
