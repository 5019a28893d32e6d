// DrawXPM on arbitrary pictures. The first eight bytes choose the placement (destination, source,
// size), the alpha and the colour space; the rest, split at newlines, are the picture's lines,
// ended by a NULL entry. The pixmap is small, so clipping is exercised on every side.
#include <yolxx/render/Pixmap.h>

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size < 8)
		return 0;
	const int32 dest_x = (int8)data[0], dest_y = (int8)data[1];
	const int32 src_x = (int8)data[2], src_y = (int8)data[3];
	const int32 w = (int8)data[4], h = (int8)data[5];
	const uint8 alpha = data[6];
	const y_color_space cs = (y_color_space)(data[7] % 5);

	std::vector<std::string> text(1);
	for (size_t i = 8; i < size; i++) {
		if (data[i] == '\n')
			text.emplace_back();
		else
			text.back() += (char)data[i];
	}
	std::vector<const char *> lines;
	for (const std::string &line : text)
		lines.push_back(line.c_str());
	lines.push_back(NULL);

	YPixmap pixmap(12, 10, cs);
	pixmap.DrawXPM(lines.data(), dest_x, dest_y, src_x, src_y, w, h, alpha);
	return 0;
}
