/*
 * Formats messages through y_strdup_vprintf and prints them by level: 0 drops the message, 1 is
 * plain text without a newline, 2 a green warning line, and 3 a red error line on stderr followed
 * by abort(). YOL_OUTPUT, YOL_WARNING and YOL_ERROR pass their arguments on with a fixed level,
 * while YOL_DEBUG prints nothing.
 */
#include <yolxx/support/Log.h>

#include <stdio.h>
#include <stdlib.h>

#include <yolxx/support/Printf.h>

#define YOL_GREEN_ON "\x1b[32m"
#define YOL_RED_ON "\x1b[31m"
#define YOL_COLOUR_OFF "\x1b[0m"

void
yol_debug_log(int level, const char *format, va_list args)
{
	if (level == 0)
		return;

	char *message = y_strdup_vprintf(format, args);
	// NULL stands for an empty message as well as for a failed one, so a warning still gets its
	// prefix and newline.
	const char *text = message != NULL ? message : "";

	if (level == 3) {
		// abort() does not flush stdio; lines already printed must not be lost.
		fflush(stdout);
		fprintf(stderr, YOL_RED_ON "%s%s" YOL_COLOUR_OFF "\n", "Error: ", text);
		free(message);
		abort();
	}

	bool warning = level == 2;
	fprintf(stdout, "%s%s%s%s%s",
		warning ? YOL_GREEN_ON : "",
		warning ? "Warning: " : "",
		text,
		warning ? YOL_COLOUR_OFF : "",
		level == 1 ? "" : "\n");
	free(message);
}

void
YOL_DEBUG(const char *, ...)
{
}

void
YOL_OUTPUT(const char *format, ...)
{
	va_list args;
	va_start(args, format);
	yol_debug_log(1, format, args);
	va_end(args);
}

void
YOL_WARNING(const char *format, ...)
{
	va_list args;
	va_start(args, format);
	yol_debug_log(2, format, args);
	va_end(args);
}

void
YOL_ERROR(const char *format, ...)
{
	va_list args;
	va_start(args, format);
	yol_debug_log(3, format, args);
	va_end(args);
	abort();
}
