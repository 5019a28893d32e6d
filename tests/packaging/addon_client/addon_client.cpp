// Loads an add-on from the system add-on directory of the libyolxx.so it runs with and prints
// that directory and the add-on's answer: "addons <directory>", then "answer <n>".

#include <yolxx/yolxx.h>

#include <stdio.h>

int
main(int argc, char **argv)
{
	if (argc != 2) {
		fprintf(stderr, "usage: %s <add-on file name>\n", argv[0]);
		return 2;
	}
	YPath directory;
	if (y_find_directory(Y_ADDONS_DIRECTORY, &directory) != Y_OK) {
		fprintf(stderr, "no add-on directory\n");
		return 1;
	}
	printf("addons %s\n", directory.Path());
	YPath path(directory.Path(), argv[1], false);
	yol_addon *addon = path.Path() != NULL ? yol_load_addon(path.Path()) : NULL;
	if (addon == NULL) {
		fprintf(stderr, "cannot load %s\n", path.Path() != NULL ? path.Path() : argv[1]);
		return 1;
	}
	void *answer = NULL;
	if (yol_get_image_symbol(addon, "yolxx_test_addon_answer", &answer) != Y_OK) {
		fprintf(stderr, "no answer in %s\n", path.Path());
		return 1;
	}
	printf("answer %d\n", reinterpret_cast<int (*)(void)>(answer)());
	yol_unload_addon(addon);
	return 0;
}
