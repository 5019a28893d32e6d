// Unflatten on arbitrary bytes: it either refuses them, leaving the message as it was, or gives a
// message that prints, flattens, copies and reads back to the same bytes.

#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include <yolxx/app/Message.h>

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
	}
	return 0;
}
