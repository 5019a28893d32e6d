// Unflatten on arbitrary bytes: it either refuses them, leaving the message as it was, or gives a
// message that prints, flattens, copies and reads back to the same bytes.

#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include <yolxx/app/Message.h>
#include <yolxx/kernel/Thread.h>

namespace {

std::string
Flat(const YMessage &message)
{
	std::string bytes(message.FlattenedSize(), '\0');
	if (bytes.empty() || !message.Flatten(&bytes[0], (uint32)bytes.size()))
		abort();
	return bytes;
}

// The print goes through standard output; here it is thrown away.
void
PrintQuietly(const YMessage &message)
{
	static const int null = open("/dev/null", O_WRONLY);
	static const int out = dup(STDOUT_FILENO);
	fflush(stdout);
	dup2(null, STDOUT_FILENO);
	message.PrintToStream();
	fflush(stdout);
	dup2(out, STDOUT_FILENO);
}

// Every typed read under the names the seed corpus uses; none may read outside the message.
void
ReadEverything(const YMessage &message)
{
	static const char *const kNames[] = {"", "a", "b", "p", "bool", "int8", "int16", "int32",
		"int64", "float", "double", "string", "point", "rect", "message", "inner", "nothing"};
	volatile uint64 sink = 0;
	for (const char *name : kNames) {
		for (int32 index = 0; index < 2; index++) {
			bool b;
			int8 i8;
			int16 i16;
			int32 i32;
			int64 i64;
			float f;
			double d;
			const char *text;
			YPoint point;
			YRect rect;
			void *pointer;
			if (message.FindBool(name, index, &b))
				sink = sink + b;
			if (message.FindInt8(name, index, &i8))
				sink = sink + (uint64)i8;
			if (message.FindInt16(name, index, &i16))
				sink = sink + (uint64)i16;
			if (message.FindInt32(name, index, &i32))
				sink = sink + (uint64)i32;
			if (message.FindInt64(name, index, &i64))
				sink = sink + (uint64)i64;
			if (message.FindFloat(name, index, &f))
				sink = sink + (f == f);
			if (message.FindDouble(name, index, &d))
				sink = sink + (d == d);
			if (message.FindString(name, index, &text))
				sink = sink + strlen(text);
			if (message.FindPoint(name, index, &point))
				sink = sink + (point.x == point.x);
			if (message.FindRect(name, index, &rect))
				sink = sink + (rect.left == rect.left);
			if (message.FindPointer(name, index, &pointer))
				sink = sink + (uintptr_t)pointer;
			YMessage inner;
			if (message.FindMessage(name, index, &inner))
				sink = sink + inner.what;
		}
	}
}

void
Check(const char *data, uint32 size)
{
	YMessage message(0x6b656570);
	message.AddString("kept", "before");
	const std::string before = Flat(message);
	if (!message.Unflatten(data, size)) {
		if (Flat(message) != before)
			abort();
		return;
	}

	PrintQuietly(message);
	ReadEverything(message);
	const std::string once = Flat(message);
	YMessage again;
	if (!again.Unflatten(once.data(), (uint32)once.size()) || Flat(again) != once)
		abort();
	YMessage copy(message);
	if (Flat(copy) != once)
		abort();
}

}	// namespace

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size > 0xffffffffu)
		return 0;
	Check(reinterpret_cast<const char *>(data), (uint32)size);
	// Again with the header's total made to fit, so mutations reach the records, not only the
	// length check.
	if (size >= 4) {
		std::string fitted(reinterpret_cast<const char *>(data), size);
		for (int i = 0; i < 4; i++)
			fitted[i] = (char)(size >> (8 * i));
		Check(fitted.data(), (uint32)size);
		// And as if written in this team, where addresses and kept pointers are read back.
		if (size >= 16) {
			const uint64 team = (uint64)yol_get_current_team_id();
			for (int i = 0; i < 8; i++)
				fitted[8 + i] = (char)(team >> (8 * i));
			Check(fitted.data(), (uint32)size);
		}
	}
	return 0;
}
