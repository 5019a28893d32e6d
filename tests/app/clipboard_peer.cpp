// The other process of the clipboard tests. "write TEXT" commits TEXT as "text/plain" and says
// "committed STATUS"; "read" says "text TEXT" (or "text" alone) for what the clipboard holds.
// It uses the kernel table it inherits through YOLXX_KERNEL_DIR.

#include <stdio.h>
#include <string.h>

#include <string>

#include <yolxx/app/Clipboard.h>
#include <yolxx/app/Message.h>
#include <yolxx/app/TypeConstants.h>

int
main(int argc, char **argv)
{
	if (argc < 2)
		return 2;
	YClipboard clipboard("system");
	if (!clipboard.Lock())
		return 3;
	if (strcmp(argv[1], "write") == 0 && argc > 2) {
		clipboard.Clear();
		clipboard.Data()->AddData("text/plain", Y_MIME_TYPE, argv[2], (uint32)strlen(argv[2]),
			true);
		printf("committed %d\n", (int)clipboard.Commit());
	} else if (strcmp(argv[1], "read") == 0) {
		const void *data = NULL;
		int32 size = 0;
		std::string text;
		if (clipboard.Data()->FindData("text/plain", Y_MIME_TYPE, &data, &size))
			text.assign(static_cast<const char *>(data), (size_t)size);
		printf("text %s\n", text.c_str());
	}
	fflush(stdout);
	clipboard.Unlock();
	return 0;
}
