/*
 * Lets a program exercise the library's drawing path against plain memory. MemoryApp plants the
 * add-on in a fresh home and then constructs the application; the add-on's maker hands over a
 * MemoryEngine, whose pixmaps and windows are both built on the MemoryDrawable template. Drawing
 * changes pixels through FillRect() and, when a pixmap is copied to a window, through CopyTo(),
 * which also raises gCopies, the state the drawables share. Widths and heights are extents, one
 * less than the pixel count.
 */
#pragma once
// The benchmarks' memory engine: pixmaps and windows in the library's renderer (fills keep to the
// context's clipping, a copy is a row-by-row memcpy counted in gCopies, every other drawing call
// does nothing), and an application that finds it through the engine search in a HOME of its
// own. A program that uses it defines yolxx_bench_memory_engine (the add-on's maker) and links the
// add-on engine/BenchAddon.cpp; MemoryEngine takes an optional font maker for programs that
// measure text.

#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <filesystem>
#include <functional>

#include <yolxx/app/Application.h>
#include <yolxx/graphics/GraphicsContext.h>
#include <yolxx/graphics/GraphicsDrawable.h>
#include <yolxx/graphics/GraphicsEngine.h>
#include <yolxx/graphics/GraphicsWindow.h>
#include <yolxx/graphics/Region.h>
#include <yolxx/render/Pixmap.h>

namespace bench_memory {

// Inline, so the source files of a program that include this header count in one variable.
// CopyTo() adds with release order after moving the rows, so a thread that reads the new count
// with acquire order also sees the copied pixels.
inline std::atomic<int64_t> gCopies(0);

// A drawable in memory: fills keep to the context's clipping, copies move rows.
template <class Base>
class MemoryDrawable : public Base {
public:
	// Arguments of 1023 by 767 allocate 1024 by 768 pixels. ResizeTo() has to add the same one, or
	// a resize to the current extents would shrink the pixmap.
	MemoryDrawable(uint32 w, uint32 h) : fPixels(w + 1, h + 1, Y_RGB32) {}

	y_status_t ResizeTo(uint32 w, uint32 h) override
	{
		return fPixels.ResizeTo(w + 1, h + 1, Y_RGB32) ? Y_OK : Y_ERROR;
	}
	// The unnamed arguments are ignored: the block lands in the window at the same x and y it has
	// in the source, unscaled.
	y_status_t CopyTo(YGraphicsDrawable *dst, int32 x, int32 y, uint32 w, uint32 h, int32,
		int32, uint32, uint32, uint8, const YRegion *) override
	{
		// Only a window of this engine passes the cast. Another pixmap or a null pointer gives
		// null, and the call then fails without being counted.
		MemoryDrawable<YGraphicsWindow> *window
			= dynamic_cast<MemoryDrawable<YGraphicsWindow> *>(dst);
		if (window == nullptr)
			return Y_ERROR;
		// Only what lies in both.
		YRect part = YRect((float)x, (float)y, (float)x + (float)w, (float)y + (float)h)
			& fPixels.Bounds() & window->fPixels.Bounds();
		if (part.IsValid()) {
			// Edges are inclusive and a Y_RGB32 pixel takes four bytes: left 10 and right 19 give
			// a Width() of 9, so ten pixels and 40 bytes.
			size_t bytes = ((size_t)part.Width() + 1) * 4;
			for (int32 row = (int32)part.top; row <= (int32)part.bottom; row++)
				memcpy(window->Row(row) + (size_t)part.left * 4, Row(row) + (size_t)part.left * 4,
					bytes);
		}
		// A copy whose visible part is empty counts too, so code that waits for a number of copies
		// is not held up by one that moved nothing.
		gCopies.fetch_add(1, std::memory_order_release);
		return Y_OK;
	}
	y_status_t FillRect(YGraphicsContext *context, int32 x, int32 y, uint32 w,
		uint32 h) override
	{
		const YRegion *clip = context->Clipping();
		YRect block((float)x, (float)y, (float)x + (float)w, (float)y + (float)h);
		// Each clipping rectangle is cut against the block and filled by itself, so an empty
		// region draws nothing. With x 0 and w 99, a clip from 50 to 200 leaves columns 50 to 99,
		// which is 49 + 1 = 50 pixels wide.
		for (int32 i = 0; i < clip->CountRects(); i++) {
			YRect part = clip->RectAt(i).FloorCopy() & block;
			if (part.IsValid()) {
				fPixels.PutRect((int32)part.left, (int32)part.top,
					(uint32)(part.right - part.left) + 1, (uint32)(part.bottom - part.top) + 1,
					context->HighColor());
			}
		}
		return Y_OK;
	}
	y_status_t DrawPixmap(YGraphicsContext *, const YPixmap *, int32, int32, uint32, uint32,
		int32, int32, uint32, uint32) override { return Y_OK; }
	y_status_t StrokePoint(YGraphicsContext *, int32, int32) override { return Y_OK; }
	y_status_t StrokePoints(YGraphicsContext *, const int32 *, int32) override { return Y_OK; }
	y_status_t StrokePoints_Colors(YGraphicsContext *, const YList *, int32,
		const y_rgb_color *) override { return Y_OK; }
	y_status_t StrokePoints_Alphas(YGraphicsContext *, const int32 *, const uint8 *,
		int32) override { return Y_OK; }
	y_status_t StrokeLine(YGraphicsContext *, int32, int32, int32, int32) override
	{
		return Y_OK;
	}
	y_status_t StrokePolygon(YGraphicsContext *, const int32 *, int32, bool) override
	{
		return Y_OK;
	}
	y_status_t FillPolygon(YGraphicsContext *, const int32 *, int32) override { return Y_OK; }
	y_status_t StrokeRect(YGraphicsContext *, int32, int32, uint32, uint32) override
	{
		return Y_OK;
	}
	y_status_t StrokeRects(YGraphicsContext *, const int32 *, int32) override { return Y_OK; }
	y_status_t FillRects(YGraphicsContext *, const int32 *, int32) override { return Y_OK; }
	y_status_t FillRegion(YGraphicsContext *, const YRegion &) override { return Y_OK; }
	y_status_t StrokeRoundRect(YGraphicsContext *, int32, int32, uint32, uint32, uint32,
		uint32) override { return Y_OK; }
	y_status_t FillRoundRect(YGraphicsContext *, int32, int32, uint32, uint32, uint32,
		uint32) override { return Y_OK; }
	y_status_t StrokeArc(YGraphicsContext *, int32, int32, uint32, uint32, float,
		float) override { return Y_OK; }
	y_status_t FillArc(YGraphicsContext *, int32, int32, uint32, uint32, float, float) override
	{
		return Y_OK;
	}

	// There is no range check: row must lie inside the pixmap, which CopyTo() ensures by
	// intersecting with both bounds first. Stepping by BytesPerRow() skips any padding at the end
	// of a row.
	uint8 *Row(int32 row) const
	{
		return (uint8 *)fPixels.Bits() + (size_t)row * fPixels.BytesPerRow();
	}

	// Public because CopyTo() of a pixmap reaches into the window's pixels, and the two
	// instantiations of the template are unrelated classes to the compiler.
	YPixmap fPixels;
};

// Requests report success without keeping anything: GetActivatedState() answers false even after
// Activate(true). The size limit and mouse queries return Y_ERROR and leave their out parameters
// untouched.
class MemoryWindow : public MemoryDrawable<YGraphicsWindow> {
public:
	MemoryWindow(uint32 w, uint32 h) : MemoryDrawable(w, h) {}

	y_status_t ContactTo(const YMessenger *) override { return Y_OK; }
	y_status_t SetFlags(uint32) override { return Y_OK; }
	y_status_t SetLook(y_window_look) override { return Y_OK; }
	y_status_t SetFeel(y_window_feel) override { return Y_OK; }
	y_status_t SetTitle(const char *) override { return Y_OK; }
	y_status_t SetWorkspaces(uint32) override { return Y_OK; }
	y_status_t GetWorkspaces(uint32 *workspaces) override
	{
		*workspaces = 1;
		return Y_OK;
	}
	y_status_t Iconify() override { return Y_OK; }
	y_status_t Show() override { return Y_OK; }
	y_status_t Hide() override { return Y_OK; }
	y_status_t Raise() override { return Y_OK; }
	y_status_t Lower(YGraphicsWindow *) override { return Y_OK; }
	y_status_t Activate(bool) override { return Y_OK; }
	y_status_t GetActivatedState(bool *state) const override
	{
		*state = false;
		return Y_OK;
	}
	y_status_t MoveTo(int32, int32) override { return Y_OK; }
	y_status_t MoveAndResizeTo(int32, int32, uint32, uint32) override { return Y_OK; }
	y_status_t SetSizeLimits(uint32, uint32, uint32, uint32) override { return Y_OK; }
	y_status_t GetSizeLimits(uint32 *, uint32 *, uint32 *, uint32 *) override { return Y_ERROR; }
	y_status_t GrabMouse() override { return Y_OK; }
	y_status_t UngrabMouse() override { return Y_OK; }
	y_status_t GrabKeyboard() override { return Y_OK; }
	y_status_t UngrabKeyboard() override { return Y_OK; }
	y_status_t QueryMouse(int32 *, int32 *, int32 *) override { return Y_ERROR; }
};

// The Create calls return new objects that the engine keeps no pointer to, so deleting them is up
// to the caller.
class MemoryEngine : public YGraphicsEngine {
public:
	// fonts, when given, registers the engine's fonts (UpdateFonts).
	explicit MemoryEngine(std::function<void()> fonts = nullptr) : fFonts(fonts) {}
	y_status_t Initalize() override { return Y_OK; }
	void Cancel() override {}
	YGraphicsContext *CreateContext() override { return new YGraphicsContext; }
	YGraphicsDrawable *CreatePixmap(uint32 w, uint32 h) override
	{
		return new MemoryDrawable<YGraphicsDrawable>(w, h);
	}
	YGraphicsWindow *CreateWindow(int32, int32, uint32 w, uint32 h) override
	{
		return new MemoryWindow(w, h);
	}
	y_status_t InitalizeFonts() override { return Y_OK; }
	void DestroyFonts() override {}
	y_status_t UpdateFonts(bool checkOnly) override
	{
		// An engine made without a font maker holds an empty function, which tests false here;
		// calling it would throw.
		if (!checkOnly && fFonts)
			fFonts();
		return Y_OK;
	}
	// Extents again: 1023 and 767 describe a desktop of 1024 by 768 pixels.
	y_status_t GetDesktopBounds(uint32 *w, uint32 *h) override
	{
		*w = 1023;
		*h = 767;
		return Y_OK;
	}
	y_status_t GetCurrentWorkspace(uint32 *workspace) override
	{
		*workspace = 1;
		return Y_OK;
	}
	y_status_t SetCursor(const void *) override { return Y_OK; }
	y_status_t GetDefaultCursor(YCursor *) override { return Y_ERROR; }

private:
	std::function<void()> fFonts;
};

// An application on the memory engine, found by the engine search in a HOME of its own.
class MemoryApp {
public:
	// The add-on must be in place and HOME set before the application is constructed, or the
	// engine search would look in the wrong home. The application is not run here.
	MemoryApp()
	{
		// mkdtemp() writes the unique name over the six X characters, so this has to be a writable
		// array and not a pointer to a literal.
		char home[] = "/tmp/yolxx-memory-bench-XXXXXX";
		fHome = mkdtemp(home);
		std::filesystem::path addons = fHome / ".local/lib/yolxx/graphics";
		std::filesystem::create_directories(addons);
		std::filesystem::copy_file(YOLXX_BENCH_ENGINE, addons / "memory.so");
		setenv("HOME", fHome.c_str(), 1);
		fApp = new YApplication("application/x-vnd.yolxx-memory-bench", true);
	}
	~MemoryApp()
	{
		// The application goes first, while the home its add-on was loaded from still exists.
		delete fApp;
		std::filesystem::remove_all(fHome);
	}

private:
	std::filesystem::path fHome;
	YApplication *fApp;
};

}	// namespace bench_memory
