#pragma once
// YBitmap: an off-screen image of a fixed size held by the graphics engine, one engine pixmap
// that views draw into their window (YView::DrawBitmap). Made empty from a rectangle (the
// engine's first content, white with the built-in engine), as a copy of another bitmap, or from
// a software YPixmap. Views cannot be attached to a bitmap: asking for it leaves the bitmap
// invalid with a warning.
//
// Threads: a bitmap is not locked; one thread at a time uses it. Building one needs an
// application with a graphics engine (else a warning and an invalid bitmap).
//
// | state   | reached by                                      | IsValid | InitCheck |
// | invalid | a refused or failed construction                | false   | -1        |
// | valid   | a construction whose engine made the pixmap     | true    | 0         |

#include <yolxx/app/Archivable.h>
#include <yolxx/graphics/Rect.h>
#include <yolxx/support/SupportDefs.h>

class YGraphicsDrawable;
class YGraphicsEngine;
class YPixmap;
class YView;

class YOLXX_EXPORT YBitmap : public YArchivable {
public:
	// ceil(width) + 1 columns by ceil(height) + 1 rows; an invalid rect gives, silently, nothing.
	explicit YBitmap(YRect bounds, bool acceptsViews = false);
	// A copy of the pixels; nothing for NULL or an invalid source.
	explicit YBitmap(const YBitmap *bitmap, bool acceptsViews = false);
	// The pixmap's pixels; nothing for NULL or an invalid pixmap. Valid but with the engine's
	// first content when the engine cannot make the context for the copy.
	explicit YBitmap(const YPixmap *pixmap, bool acceptsViews = false);
	virtual ~YBitmap();

	// (0, 0, columns - 1, rows - 1).
	YRect Bounds() const;
	bool IsValid() const;
	// 0 (Y_OK) when valid, else -1 (Y_ERROR).
	y_status_t InitCheck() const;

private:
	friend class YView;
	friend class YBitmapInspector;	// tests

	YBitmap(const YBitmap &) = delete;
	YBitmap &operator=(const YBitmap &) = delete;

	// The engine, or NULL after the refusals (with their warnings).
	static YGraphicsEngine *EngineFor(bool acceptsViews);
	// The engine pixmap of the bitmap's size.
	void MakePixmap(YGraphicsEngine *engine);

	uint32 fRows;
	uint32 fColumns;
	YGraphicsDrawable *fPixmap;
};
