/*
 * Builds a framed text in one stack buffer, appending each row at the running length, and logs it
 * with a single YOL_ERROR call so that the box stays in one piece.
 */
#include "app/FatalBox.h"

#include <stdio.h>

#include <yolxx/support/Log.h>

namespace {

constexpr int kWidth = 74;

int
Row(char *out, size_t size, const char *text)
{
	// Pads to 74 - 4 = 70 columns; a longer text is not cut.
	return snprintf(out, size, "* %-*s *\n", kWidth - 4, text);
}

}	// namespace

void
yol_fatal_box(const char *title, const char *line1, const char *line2, bool blank_row)
{
	char stars[kWidth + 1];
	for (int i = 0; i < kWidth; i++)
		stars[i] = '*';
	stars[kWidth] = '\0';

	char box[1024];
	size_t used = (size_t)snprintf(box, sizeof(box), "\n%s\n", stars);
	used += (size_t)Row(box + used, sizeof(box) - used, title);
	used += (size_t)Row(box + used, sizeof(box) - used, line1);
	used += (size_t)Row(box + used, sizeof(box) - used, line2);
	if (blank_row)
		used += (size_t)Row(box + used, sizeof(box) - used, "");
	snprintf(box + used, sizeof(box) - used, "%s\n\n", stars);
	YOL_ERROR("%s", box);
}
