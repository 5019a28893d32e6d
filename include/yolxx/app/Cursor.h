#pragma once
// YCursor: one cursor image as a self-describing block of bytes that the graphics engine takes
// unchanged. The library has three built-in cursors (the hand, the moving hand and the I-beam)
// and a system default that the engine supplies when the application starts its graphics
// (the hand when the engine cannot). The application owns the current cursor (YApplication::
// SetCursor, HideCursor, ShowCursor, ObscureCursor).
//
// Data block:
// | offset  | size | field                                                                 |
// | 0       | 1    | size: width and height in pixels                                      |
// | 1       | 1    | colour depth in bits per pixel, at most 32                            |
// | 2       | 2    | hot spot, two bytes passed on unchanged (Spot: byte 2 in the low half) |
// | 4       | P    | bits: size rows of (depth * size + 7) / 8 bytes, top row first        |
// | 4 + P   | P    | mask, the same layout                                                 |
// with P = size * ((depth * size + 7) / 8). A size of 0, a depth above 32 or P = 0 make the
// block invalid: no copy is kept and the cursor has no data.
//
// A plain value: copies copy the block. Not locked; one thread at a time. The built-in cursors
// are made when the library is loaded and may be read from any thread; the system default
// changes only while the application starts its graphics.

#include <yolxx/support/Archivable.h>
#include <yolxx/support/SupportDefs.h>

class YOLXX_EXPORT YCursor : public YArchivable {
public:
	// Copies a valid block; NULL or an invalid block give a cursor without data.
	explicit YCursor(const void *data);
	YCursor(const YCursor &other);
	virtual ~YCursor();

	YCursor &operator=(const YCursor &other);
	// Equal when neither has data, or both have blocks of equal length and bytes.
	bool operator==(const YCursor &other) const;
	bool operator!=(const YCursor &other) const;

	const void *Data() const;
	// 4 + 2 * P; 0 without data.
	uint32 DataLength() const;
	uint32 Width() const;
	uint32 Height() const;
	uint32 ColorDepth() const;
	uint16 Spot() const;
	const uint8 *Bits() const;
	const uint8 *Mask() const;

	// The length a block claims by its header (0 when invalid); for readers that must check a
	// block before copying it.
	static uint32 BlockLength(uint8 size, uint8 depth);

private:
	uint8 *fData;
};

extern YOLXX_EXPORT const YCursor *Y_CURSOR_HAND;
extern YOLXX_EXPORT const YCursor *Y_CURSOR_HAND_MOVE;
extern YOLXX_EXPORT const YCursor *Y_CURSOR_I_BEAM;
// Empty until the application starts its graphics engine.
extern YOLXX_EXPORT const YCursor *Y_CURSOR_SYSTEM_DEFAULT;
