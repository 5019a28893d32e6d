// The registry of live pixmap bitmaps and the two sides of the window copy request.

#include "engines/beos/BitmapRegistry.h"

#include <yolxx/graphics/Region.h>
#include <yolxx/kernel/Locker.h>
#include <yolxx/support/List.h>

#include "platform/kit/Bitmap.h"
#include "platform/kit/Message.h"
#include "platform/kit/Messenger.h"
#include "platform/kit/Region.h"
#include "platform/kit/View.h"

namespace {

// Keeps one process-wide list of bitmap addresses under one lock, and uses it to decide whether a
// pointer received in a message may be drawn. A bitmap has to be added before its address is sent
// and removed before it is deleted. The sender packs addresses into a request and blocks for the
// answer; the serving side checks the fields, then holds the lock through YBeLiveBitmap while it
// draws.
struct Registry {
	YLocker lock;
	YList bitmaps;
};

// Made at the first use and never destroyed: pixmaps may be deleted by static destructors.
Registry &
TheRegistry()
{
	static Registry *sRegistry = new Registry;
	return *sRegistry;
}

}	// namespace

bool
yol_be_bitmap_add(const yolkit::BBitmap *bitmap)
{
	if (bitmap == NULL)
		return false;
	Registry &registry = TheRegistry();
	if (!registry.lock.Lock())
		return false;
	// Adding a bitmap twice succeeds but keeps one entry, so a single remove ends its
	// registration.
	const bool added = registry.bitmaps.HasItem(const_cast<yolkit::BBitmap *>(bitmap))
		|| registry.bitmaps.AddItem(const_cast<yolkit::BBitmap *>(bitmap));
	registry.lock.Unlock();
	return added;
}

void
yol_be_bitmap_remove(const yolkit::BBitmap *bitmap)
{
	Registry &registry = TheRegistry();
	if (bitmap == NULL || !registry.lock.Lock())
		return;
	registry.bitmaps.RemoveItem(const_cast<yolkit::BBitmap *>(bitmap));
	registry.lock.Unlock();
}

int32
yol_be_count_live_bitmaps()
{
	Registry &registry = TheRegistry();
	// A failed lock also reads as 0.
	if (!registry.lock.Lock())
		return 0;
	const int32 count = registry.bitmaps.CountItems();
	registry.lock.Unlock();
	return count;
}

YBeLiveBitmap::YBeLiveBitmap(const void *pointer)
	:
	fBitmap(NULL),
	fLocked(TheRegistry().lock.Lock())
{
	// The address is only compared, not followed, until it is found in the list.
	if (fLocked && pointer != NULL
		&& TheRegistry().bitmaps.HasItem(const_cast<void *>(pointer)))
		fBitmap = static_cast<const yolkit::BBitmap *>(pointer);
}

YBeLiveBitmap::~YBeLiveBitmap()
{
	// Unlocks only what the constructor managed to lock.
	if (fLocked)
		TheRegistry().lock.Unlock();
}

yolkit::BRegion
yol_be_kit_region(const YRegion &region)
{
	yolkit::BRegion out;
	for (int32 i = 0; i < region.CountRects(); i++) {
		const YRect r = region.RectAt(i);
		out.Include(yolkit::BRect(r.left, r.top, r.right, r.bottom));
	}
	return out;
}

y_status_t
yol_be_send_copy_request(const yolkit::BMessenger &window, const yolkit::BBitmap *bitmap,
	yolkit::BRect src, yolkit::BRect dest, const YRegion *clipping)
{
	if (!window.IsValid())
		return Y_ERROR;
	yolkit::BMessage request(kYolBeRequestWhat);
	request.AddInt32("yol:what", kYolBeCopyRequest);
	request.AddPointer("bitmap", bitmap);
	request.AddRect("src", src);
	request.AddRect("dest", dest);
	if (clipping != NULL)
		request.AddPointer("clipping", clipping);
	window.SendMessage(&request, &request, yolkit::B_INFINITE_TIMEOUT,
		yolkit::B_INFINITE_TIMEOUT);
	return request.IsReply() ? Y_OK : Y_ERROR;
}

void
yol_be_serve_copy_request(yolkit::BView *view, const yolkit::BMessage *request)
{
	if (view == NULL || request == NULL)
		return;
	void *pointer = NULL;
	yolkit::BRect src, dest;
	if (request->FindPointer("bitmap", &pointer) != yolkit::B_OK || pointer == NULL)
		return;
	// Kit rects include their right and bottom edges, so (0, 0, 0, 0) is a valid single pixel.
	if (request->FindRect("src", &src) != yolkit::B_OK || !src.IsValid()
		|| request->FindRect("dest", &dest) != yolkit::B_OK || !dest.IsValid())
		return;
	void *region = NULL;
	yolkit::BRegion clip;
	// This follows the sender's own region, which stays alive because the sender is blocked until
	// the answer.
	if (request->FindPointer("clipping", &region) == yolkit::B_OK && region != NULL)
		clip = yol_be_kit_region(*static_cast<const YRegion *>(region));
	else
		clip.Set(view->Bounds());

	// Taken after the checks and the region conversion, so the lock covers little more than the
	// drawing.
	const YBeLiveBitmap live(pointer);
	if (live.Bitmap() == NULL)
		return;
	// Set for every copy, also without a region, so the clip of an earlier copy does not carry
	// over.
	view->ConstrainClippingRegion(&clip);
	view->SetDrawingMode(yolkit::B_OP_COPY);
	view->DrawBitmap(live.Bitmap(), src, dest);
}
