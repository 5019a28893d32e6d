// YCursor and the built-in cursors.

#include <yolxx/app/Cursor.h>

#include <stdlib.h>
#include <string.h>

namespace {

constexpr uint32 kHeaderSize = 4;

// 16 by 16, depth 1: two bytes per row, the leftmost pixel in the top bit.
struct CursorImage {
	// Size in pixels, depth, then the two bytes that Spot() joins, low byte first.
	uint8 header[4];
	// 16 rows of 2 bytes make 32, the length PlaneSize(16, 1) gives. CopyBlock reads the struct as
	// one flat block, so the planes must follow the header in this order.
	uint8 bits[32];
	uint8 mask[32];
};

const CursorImage kHand = {
	{16, 1, 1, 3},
	{0x70, 0x00, 0x48, 0x00, 0x48, 0x00, 0x27, 0xc0, 0x24, 0xb8, 0x12, 0x54, 0x10, 0x02, 0x78, 0x02,
	 0x98, 0x02, 0x80, 0x02, 0x60, 0x02, 0x18, 0x02, 0x04, 0x00, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00},
	{0x70, 0x00, 0x78, 0x00, 0x78, 0x00, 0x3f, 0xc0, 0x3f, 0xf8, 0x1f, 0xfc, 0x1f, 0xfe, 0x7f, 0xfe,
	 0xff, 0xfe, 0xff, 0xfe, 0x7f, 0xfe, 0x1f, 0xfe, 0x07, 0xfc, 0x03, 0xf8, 0x01, 0xf0, 0x00, 0x00},
};

const CursorImage kHandMove = {
	{16, 1, 1, 3},
	{0x70, 0x00, 0x48, 0x00, 0x48, 0x00, 0x27, 0xc0, 0x24, 0xb8, 0x12, 0x54, 0x10, 0x02, 0x78, 0x42,
	 0x98, 0xe2, 0x81, 0x52, 0x63, 0xfa, 0x19, 0x52, 0x04, 0xe0, 0x02, 0x40, 0x01, 0x00, 0x00, 0x00},
	{0x70, 0x00, 0x78, 0x00, 0x78, 0x00, 0x3f, 0xc0, 0x3f, 0xf8, 0x1f, 0xfc, 0x1f, 0xfe, 0x7f, 0xfe,
	 0xff, 0xfe, 0xff, 0xfe, 0x7f, 0xfe, 0x1f, 0xfe, 0x07, 0xfc, 0x03, 0xf8, 0x01, 0xf0, 0x00, 0x00},
};

const CursorImage kIBeam = {
	{16, 1, 8, 8},
	{0x00, 0x00, 0x00, 0x00, 0x0f, 0xf0, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00,
	 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x0f, 0xf0, 0x00, 0x00, 0x00, 0x00},
	{0x00, 0x00, 0x1f, 0xf8, 0x1f, 0xf8, 0x1f, 0xf8, 0x03, 0x80, 0x03, 0x80, 0x03, 0x80, 0x03, 0x80,
	 0x03, 0x80, 0x03, 0x80, 0x03, 0x80, 0x03, 0x80, 0x1f, 0xf8, 0x1f, 0xf8, 0x1f, 0xf8, 0x00, 0x00},
};

// Bytes of one bits (or mask) plane; 0 for an invalid header.
uint32
PlaneSize(uint8 size, uint8 depth)
{
	// Depth 0 needs no test here: its rows come to 7 / 8 = 0 bytes below.
	if (size == 0 || depth > 32)
		return 0;
	// Rows are rounded up to whole bytes: size 10 at depth 1 takes 17 / 8 = 2 bytes a row, 20 in
	// all. The largest case, 255 at depth 32, gives 260100.
	return (uint32)size * (((uint32)depth * size + 7) / 8);
}

// The length comes from the first two bytes alone, so data must really hold that many. NULL, an
// invalid header or a failed malloc gives NULL, which the accessors treat as an empty cursor.
uint8 *
CopyBlock(const void *data)
{
	if (data == NULL)
		return NULL;
	const uint8 *bytes = static_cast<const uint8 *>(data);
	uint32 length = YCursor::BlockLength(bytes[0], bytes[1]);
	if (length == 0)
		return NULL;
	uint8 *copy = static_cast<uint8 *>(malloc(length));
	if (copy != NULL)
		memcpy(copy, bytes, length);
	return copy;
}

}	// namespace

uint32
YCursor::BlockLength(uint8 size, uint8 depth)
{
	uint32 plane = PlaneSize(size, depth);
	return plane == 0 ? 0 : kHeaderSize + 2 * plane;
}

YCursor::YCursor(const void *data)
	:
	fData(CopyBlock(data))
{
}

YCursor::YCursor(const YCursor &other)
	:
	YArchivable(),
	fData(CopyBlock(other.fData))
{
}

YCursor::~YCursor()
{
	free(fData);
}

YCursor &
YCursor::operator=(const YCursor &other)
{
	// Self-assignment would otherwise free the block it is about to copy.
	if (this != &other) {
		free(fData);
		fData = CopyBlock(other.fData);
	}
	return *this;
}

bool
YCursor::operator==(const YCursor &other) const
{
	uint32 length = DataLength();
	if (length != other.DataLength())
		return false;
	// Two empty cursors are equal, and memcmp is kept off their NULL blocks. The header is
	// compared too, so cursors that differ only in their spot are unequal.
	return length == 0 || memcmp(fData, other.fData, length) == 0;
}

bool
YCursor::operator!=(const YCursor &other) const
{
	return !(*this == other);
}

const void *
YCursor::Data() const
{
	return fData;
}

uint32
YCursor::DataLength() const
{
	return fData != NULL ? BlockLength(fData[0], fData[1]) : 0;
}

uint32
YCursor::Width() const
{
	return fData != NULL ? fData[0] : 0;
}

uint32
YCursor::Height() const
{
	return Width();
}

uint32
YCursor::ColorDepth() const
{
	return fData != NULL ? fData[1] : 0;
}

uint16
YCursor::Spot() const
{
	// Header bytes 1 and 3 give 1 + 3 * 256 = 769.
	return fData != NULL ? (uint16)(fData[2] | fData[3] << 8) : 0;
}

const uint8 *
YCursor::Bits() const
{
	return fData != NULL ? fData + kHeaderSize : NULL;
}

const uint8 *
YCursor::Mask() const
{
	// For size 16 at depth 1 the mask starts at 4 + 32 = 36.
	return fData != NULL ? fData + kHeaderSize + PlaneSize(fData[0], fData[1]) : NULL;
}

namespace {

// Made at load, never destroyed: the application and engines may read them during static
// destruction.
YCursor *const sHand = new YCursor(&kHand);
YCursor *const sHandMove = new YCursor(&kHandMove);
YCursor *const sIBeam = new YCursor(&kIBeam);
YCursor *const sSystemDefault = new YCursor(NULL);

}	// namespace

// Initialisers within one source file run top to bottom, so the cursors above must stay defined
// before these pointers.
const YCursor *Y_CURSOR_HAND = sHand;
const YCursor *Y_CURSOR_HAND_MOVE = sHandMove;
const YCursor *Y_CURSOR_I_BEAM = sIBeam;
const YCursor *Y_CURSOR_SYSTEM_DEFAULT = sSystemDefault;

// For the application, which fills the system default once it has an engine.
YCursor *
yol_system_default_cursor()
{
	return sSystemDefault;
}
