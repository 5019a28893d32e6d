// Feeds arbitrary directory and leaf texts to the path expansion: it either refuses them or gives
// an absolute path without "//", "/../" or a trailing "/", whose parent can be taken.

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include <yolxx/storage/Path.h>
#include <yolxx/support/String.h>

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	// The first NUL byte, if any, separates the directory from the leaf.
	std::string input(reinterpret_cast<const char *>(data), size);
	size_t split = input.find('\0');
	std::string dir = input.substr(0, split);
	const char *leaf = NULL;
	std::string leafText;
	if (split != std::string::npos) {
		leafText = input.substr(split + 1);
		leaf = leafText.c_str();
	}

	YString path;
	bool changed = false;
	if (yol_path_expound(path, dir.c_str(), leaf, &changed) != Y_OK)
		return 0;
	const char *text = path.String();
	if (text == NULL || text[0] != '/' || strstr(text, "//") != NULL || strstr(text, "/../") != NULL)
		abort();
	size_t length = strlen(text);
	if (length > 1 && text[length - 1] == '/')
		abort();
	YString parent;
	y_status_t status = yol_path_get_parent(parent, text);
	if ((status == Y_ENTRY_NOT_FOUND) != (strcmp(text, "/") == 0))
		abort();
	if (status == Y_OK && (parent.String() == NULL || parent.String()[0] != '/'))
		abort();
	YPath holder;
	holder.SetTo(text);
	return 0;
}
