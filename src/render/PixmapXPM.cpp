#include <yolxx/render/Pixmap.h>

#include <ctype.h>
#include <string.h>
#include <strings.h>

#include <algorithm>

#include <yolxx/support/String.h>

#include "support/Alloc.h"

namespace {

// The XPM reader's mark for "None": the red, green and blue of Y_TRANSPARENT_COLOR.
const uint32 kNone = 0xE9E9E9;
// No header field is longer than this when it is a number at all.
const size_t kFieldLimit = 64;

struct XpmColor {
	const char *key;
	uint32 rgb;
	uint32 order;
};

// The colours of one picture, keys pointing into its own lines. Grown as lines are read, so a
// header's colour count sizes nothing; sorted once for lookup, the first of equal keys winning.
class XpmTable {
public:
	explicit XpmTable(size_t keyLength)
		:
		fColors(NULL),
		fCount(0),
		fCapacity(0),
		fKeyLength(keyLength)
	{
	}

	~XpmTable() { yol_free(fColors); }

	size_t CountColors() const { return fCount; }

	bool AddColor(const char *key, uint32 rgb)
	{
		if (fCount == fCapacity) {
			const size_t capacity = fCapacity == 0 ? 16 : fCapacity * 2;
			void *grown = yol_realloc(fColors, capacity * sizeof(XpmColor));
			if (grown == NULL)
				return false;
			fColors = (XpmColor *)grown;
			fCapacity = capacity;
		}
		fColors[fCount] = XpmColor{key, rgb, (uint32)fCount};
		fCount++;
		return true;
	}

	void Sort()
	{
		const size_t n = fKeyLength;
		std::sort(fColors, fColors + fCount, [n](const XpmColor &a, const XpmColor &b) {
			const int c = memcmp(a.key, b.key, n);
			return c != 0 ? c < 0 : a.order < b.order;
		});
	}

	const XpmColor *FindColor(const char *key) const
	{
		const size_t n = fKeyLength;
		const XpmColor *begin = fColors, *end = fColors + fCount;
		const XpmColor *found = std::lower_bound(begin, end, key,
			[n](const XpmColor &a, const char *k) { return memcmp(a.key, k, n) < 0; });
		if (found == end || memcmp(found->key, key, n) != 0)
			return NULL;
		return found;
	}

private:
	XpmColor *fColors;
	size_t fCount;
	size_t fCapacity;
	size_t fKeyLength;
};


bool
ParseField(const char *text, size_t length, int32 &value)
{
	if (length > kFieldLimit)
		return false;
	int number = 0;
	if (!YString(text, (int)length).GetInteger(&number))
		return false;
	value = number;
	return true;
}


// "width height colours chars-per-pixel", single spaces, the last field running to the end.
bool
ParseHeader(const char *line, int32 fields[4])
{
	const char *p = line;
	for (int i = 0; i < 3; i++) {
		const char *space = strchr(p, ' ');
		if (space == NULL || !ParseField(p, (size_t)(space - p), fields[i]))
			return false;
		p = space + 1;
	}
	return ParseField(p, strlen(p), fields[3]);
}


int
HexDigit(char c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	return tolower((unsigned char)c) - 'a' + 10;
}


// "<key> c <value>": the value follows the last space (or, with none, the last tab), which must
// stand after the key and its class letter and not end the line.
bool
ParseColorLine(const char *line, size_t keyLength, uint32 &rgb)
{
	const char *separator = strrchr(line, ' ');
	if (separator == NULL)
		separator = strrchr(line, '\t');
	if (separator == NULL)
		return false;
	const size_t position = (size_t)(separator - line);
	const char *value = separator + 1;
	if (position < keyLength + 2 || *value == '\0')
		return false;

	if (strcasecmp(value, "None") == 0) {
		rgb = kNone;
		return true;
	}
	if (value[0] != '#' || strlen(value) != 7)
		return false;
	uint32 v = 0;
	for (int i = 1; i < 7; i++) {
		if (!isxdigit((unsigned char)value[i]))
			return false;
		v = v << 4 | (uint32)HexDigit(value[i]);
	}
	rgb = v == kNone ? 0xEAEAEA : v;
	return true;
}

}


bool
YPixmap::DrawXPM(const char **xpm, int32 dest_x, int32 dest_y, int32 src_x, int32 src_y,
	int32 w, int32 h, uint8 alpha)
{
	if (xpm == NULL || xpm[0] == NULL || InitCheck() != Y_OK)
		return false;
	if ((int64)dest_x >= fColumns || (int64)dest_y >= fRows || src_x < 0 || src_y < 0 || w == 0
			|| h == 0)
		return false;

	int32 header[4];
	if (!ParseHeader(xpm[0], header))
		return false;
	const int64 width = header[0], height = header[1], colorCount = header[2];
	const size_t keyLength = header[3] >= 1 ? (size_t)header[3] : 0;
	if (width < 1 || height < 1 || colorCount < 1 || keyLength < 1 || src_x >= width
			|| src_y >= height)
		return false;
	const int64 spanW = w < 0 ? width : w, spanH = h < 0 ? height : h;

	XpmTable table(keyLength);
	for (int64 i = 0; i < colorCount; i++) {
		const char *line = xpm[1 + i];
		uint32 rgb = 0;
		if (line == NULL || !ParseColorLine(line, keyLength, rgb))
			break;
		if (!table.AddColor(line, rgb))
			return false;
	}
	if ((int64)table.CountColors() != colorCount)
		return false;
	table.Sort();

	// Picture column c lands on x = dest_x + c - src_x; only columns from src_x that land in the
	// pixmap are read.
	const int64 firstColumn = std::max<int64>(src_x, (int64)src_x - dest_x);
	const int64 endColumn = std::min<int64>(std::min<int64>(width, (int64)src_x + spanW),
		(int64)fColumns - dest_x + src_x);
	const char **rows = xpm + 1 + colorCount;
	bool intact = true;
	for (int64 r = 0; r < height; r++) {
		const int64 y = (int64)dest_y + r - src_y;
		if (y >= fRows || r >= (int64)src_y + spanH)
			break;
		const char *line = rows[r];
		if (line == NULL) {
			intact = false;
			break;
		}
		if (r < src_y || y < 0)
			continue;

		const size_t length = strlen(line);
		for (int64 c = firstColumn; c < endColumn; c++) {
			const uint64 offset = (uint64)c * keyLength;
			if (offset > length || length - offset < keyLength) {
				intact = false;
				break;
			}
			const XpmColor *color = table.FindColor(line + offset);
			if (color == NULL) {
				intact = false;
				break;
			}
			if (color->rgb == kNone)
				continue;
			const int32 x = (int32)(dest_x + c - src_x);
			y_rgb_color pixel = {(uint8)(color->rgb >> 16), (uint8)(color->rgb >> 8),
				(uint8)color->rgb, 255};
			if (alpha != 255) {
				y_rgb_color current = {0, 0, 0, 0};
				GetPixel(x, (int32)y, current);
				pixel.alpha = alpha;
				pixel = current.mix(pixel);
			}
			PutPixel(x, (int32)y, pixel);
		}
	}
	return intact;
}
