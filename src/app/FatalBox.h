#pragma once
// The boxed fatal texts of the messaging classes: a blank line, a row of 74 asterisks, the
// title and the lines framed by "*" (each row 74 characters), optionally a blank framed row, the
// closing row, and two blank lines. Internal.

[[noreturn]] void yol_fatal_box(const char *title, const char *line1, const char *line2,
	bool blank_row);
